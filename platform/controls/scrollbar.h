// The scroll-bar control ("ScrollBar"): a horizontal or vertical bar, or a
// size box / size grip, that reports to its parent with WM_HSCROLL or
// WM_VSCROLL carrying the control's handle. Its constants and the
// SetScrollInfo family come from the window manager's scroll-bar header.
#pragma once

#include "platform/user/scroll.h"
#include "platform/user/user.h"

namespace platform::controls {
// Registers the class (done on first use of the library; callable again).
void EnsureScrollBarClass();
}  // namespace platform::controls
