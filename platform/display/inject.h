// Input as a user gives it, for tests and scripted checks: clicks at screen
// points, typed text, keys with modifiers. Thin helpers over the window
// manager's injection calls; the input reaches windows through the same
// queues as the desktop window's.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace platform::display {

// Modifier flags for PressKey.
enum KeyModifier : unsigned { kModShift = 1, kModControl = 2, kModAlt = 4 };

void MoveMouseTo(int x, int y);
// Moves there, then presses and releases the button (left by default).
void ClickAt(int x, int y, bool rightButton = false);
void DoubleClickAt(int x, int y);

// Presses and releases a virtual key, with the modifiers held around it.
void PressKey(UINT vk, unsigned modifiers = 0);

// Types narrow (GBK) text: ASCII characters as the keys of a US keyboard
// (Shift where needed), every other character as input-method text.
void TypeText(const std::string& gbk);
// Types UTF-16 text the same way.
void TypeTextW(const std::u16string& text);

}  // namespace platform::display
