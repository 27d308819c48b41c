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

// With `menuWnd`, the menu bar takes the rows that window's menu needs.
NcLayout ComputeNcLayout(DWORD style, DWORD exStyle, int width, int height, bool hasMenu, HWND menuWnd = nullptr);
// DefaultClientRect with the menu bar's rows of `hwnd`.
RECT DefaultClientRectFor(HWND hwnd, DWORD style, DWORD exStyle, const RECT& window, bool hasMenu);
void NcPaintWith(HWND hwnd, HDC dc, bool active);
// The caption state last set by WM_NCACTIVATE.
bool NcActiveFlag(HWND hwnd);

}  // namespace platform::user
