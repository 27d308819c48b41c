// The customer list of the customer page (also the card page's list): a
// colour list whose rows alternate white and light grey.
#pragma once

#include "controls/color_list_ctrl.h"

class ZV_List : public ColorCListCtrlCl {
 public:
  // Even rows white, odd rows light grey.
  Gdiplus::Color GetRowColor(int nRow) override;
};

inline constexpr Gdiplus::ARGB kZvListEvenRow = 0xFFFFFFFF;
inline constexpr Gdiplus::ARGB kZvListOddRow = 0xFFE8E8E8;
