// Helpers shared by the list, combo, scroll-bar and MDI controls.
#pragma once

#include <string>

#include "platform/user/user.h"

namespace platform::controls {

// Registers a built-in class whose procedure takes the multi-byte forms of
// its string messages (as a window made by CreateWindowExA does): strings in
// LB_/CB_ messages are GBK, stored as they came; a wide caller's strings are
// converted on the way in and out by the message path.
// With `wideProc`, the class keeps both forms: windows made by
// CreateWindowExW get `wideProc` and are wide windows (store UTF-16), those
// made by CreateWindowExA get wc.lpfnWndProc.
ATOM RegisterAnsiSystemClass(const WNDCLASSEXW& wc, WNDPROC wideProc = nullptr);

// Sends WM_COMMAND with a notification code to a control's parent.
void NotifyParent(HWND ctl, UINT code);

// The font a control draws with: WM_SETFONT's or the system font.
HFONT ControlFont(HFONT set);

// WM_CTLCOLOR* from the parent (or DefWindowProc's answer without one).
HBRUSH ControlColorBrush(HWND ctl, HDC dc, UINT msg);

}  // namespace platform::controls
