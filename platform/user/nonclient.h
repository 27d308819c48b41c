// The layout of the default non-client area, shared by hit-testing,
// painting and the size computations.
#pragma once

#include "platform/user/core.h"

namespace platform::user {

// Rectangles in window coordinates; empty ones are absent.
struct NcLayout {
  int border;
  RECT caption, icon, text, close, max, min, help;
  RECT menu, clientEdge, vscroll, hscroll, sizeBox;
  RECT client;
};

NcLayout ComputeNcLayout(DWORD style, DWORD exStyle, int width, int height, bool hasMenu);
void NcPaintWith(HWND hwnd, HDC dc, bool active);
// The caption state last set by WM_NCACTIVATE.
bool NcActiveFlag(HWND hwnd);

}  // namespace platform::user
