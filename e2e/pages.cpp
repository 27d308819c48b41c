#include "e2e/pages.h"

namespace e2e {

void ClickStripTab(HWND strip, int index) {
  // The strip's tabs: 90, 90 and 140 pixels wide from x 5, each overlapping
  // the one before by 8, 18 pixels high.
  constexpr int kWidths[] = {90, 90, 140};
  int left = 5;
  for (int i = 0; i < index; ++i) left += kWidths[i] - 8;
  POINT p{left + kWidths[index] / 2, 9};
  ::ClientToScreen(strip, &p);
  ClickAt(p);
}

}  // namespace e2e
