// The windows popup menus show in: class "#32768", top-most tool windows
// that are never activated, painted from their menu. They answer
// MN_GETHMENU with the menu they show.
#pragma once

#include "platform/user/menu_object.h"

namespace platform::user::menu {

// Creates and shows the window of a laid-out popup at a screen position.
HWND ShowPopupWindow(HMENU h, HWND owner, POINT at, SIZE size, bool showAccel);
void HidePopupWindow(HWND w);
// Repaints at once (the tracking loop changed the highlight).
void RedrawPopupWindow(HWND w);

}  // namespace platform::user::menu
