// The window manager's side of the display port: the calls it makes to the
// cross-process provider, the overlay and the observers.
#pragma once

#include <string>

#include "platform/user/display_port.h"

namespace platform::display::internal {

HWND RemoteFind(const std::u16string* cls, const std::u16string* title);
bool RemoteIsWindow(HWND hwnd);
bool RemotePost(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
bool RemoteSetForeground(HWND hwnd);
bool RemoteSetActive(HWND hwnd);
bool RemoteShow(HWND hwnd, int cmd, BOOL* result);

ScreenOverlay* Overlay();
RECT Reservation();  // left, top, right, bottom strip sizes
// Something was drawn straight on the screen surface: the observers show
// that part without a composition.
void ScreenDrawn(const RECT& rc);

}  // namespace platform::display::internal
