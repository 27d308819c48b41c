// The taskbar strip: a classic grey strip along the bottom of the screen with
// a button per application window and, at its right end, the notification
// area and a clock. It is the window
// manager's top-most layer: drawn over every window, taking the mouse input
// inside it, and reserved out of the work area, so maximised windows stop
// above it.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace platform::display {

constexpr int kTaskbarHeight = 30;

// Puts the strip up (idempotent) / takes it down again.
void InstallTaskbar();
void RemoveTaskbar();
bool TaskbarInstalled();

// The strip's rectangle on the current screen (empty when not installed).
RECT TaskbarRect();
// The icon cell of a notification-area icon, in screen coordinates; empty
// when the icon is not shown.
RECT NotifyIconRect(HWND hwnd, UINT id);

// The button of a top-level window (shown, unowned, not a tool window), in
// screen coordinates; empty when it has none. Clicking it brings the window
// to the front, or minimises it when it is the active one.
RECT TaskbarButtonRect(HWND hwnd);

// Follows time and the cursor: redraws the clock when its minute changed
// and drops the tip when the cursor left the icon. The back ends call it
// about once a second.
void TaskbarTick();

// The tip shown now (empty when none); for tests.
std::u16string TaskbarTipText();

}  // namespace platform::display
