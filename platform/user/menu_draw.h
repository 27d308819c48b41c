// Laying out and painting menus in the classic look: popup menus (columns,
// check marks, bitmaps, accelerator texts after a tab, submenu arrows,
// owner-drawn items) and the rows of a menu bar.
#pragma once

#include "platform/user/menu_object.h"

namespace platform::user::menu {

// The popup's frame on each side.
constexpr int kPopupFrame = 3;

// The menu font (bold for default items); created once, never destroyed.
HFONT MenuFont(bool bold);

// Lays out a popup menu for `owner` (which measures owner-drawn items),
// stores the item rectangles (client coordinates of the popup window) and
// returns the window size, frame included.
SIZE LayoutPopup(HMENU h, HWND owner);
// Paints a laid-out popup into the client DC of its window.
void PaintPopup(HMENU h, HWND owner, HDC dc, bool showAccel);

// Lays out a menu bar `width` wide with its top-left corner at (left, top)
// in frame coordinates; stores the rectangles and returns the number of rows.
int LayoutBar(HMENU h, HWND owner, int left, int top, int width);
int BarRowHeight();
// Paints the bar's items; `open`: the selected item's popup is showing.
void PaintBar(HMENU h, HWND owner, HDC dc, const RECT& area, bool open, bool showAccel);

}  // namespace platform::user::menu
