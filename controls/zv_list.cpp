/*
 * Gives a list's rows alternating colours, starting with white at row 0.
 */
#include "controls/zv_list.h"

Gdiplus::Color ZV_List::GetRowColor(int nRow) {
  return Gdiplus::Color(nRow % 2 == 0 ? kZvListEvenRow : kZvListOddRow);
}
