// The desktop window's keyboard as the program expects it: SDL scan codes
// become the virtual keys and set-1 scan codes of a US keyboard, as the
// platform reports them in WM_KEYDOWN (generic VK_SHIFT/VK_CONTROL/VK_MENU;
// the right-hand Ctrl and Alt, the arrow block, the keypad's Enter and slash
// carry the extended flag).
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

namespace platform::display {

struct KeyMapping {
  UINT vk = 0;    // 0: the key has no virtual key (ignored)
  UINT scan = 0;  // set-1 make code, without the E0 prefix
  bool extended = false;
};

// `scancode` is an SDL_Scancode, `numLock` whether Num Lock is on: with it
// off the keypad's digits are the navigation keys, as on the platform.
KeyMapping MapSdlScancode(int scancode, bool numLock);

// The character a key of the US layout types (0 for none): letters follow
// Shift and Caps Lock, the other keys Shift only. Keypad keys are not
// included.
WCHAR UsLayoutChar(UINT vk, bool shift, bool capsLock);

// The key that types an ASCII character on the US layout, with whether Shift
// is needed; false for a character no key types (controls other than
// Tab, Enter and Backspace, non-ASCII).
bool UsLayoutKeyForChar(char ch, KeyMapping* key, bool* shift);

// The scan code and extended flag of a virtual key on the US layout (vk 0
// when the key is unknown). Generic VK_SHIFT/VK_CONTROL/VK_MENU give the
// left-hand key.
KeyMapping UsLayoutKey(UINT vk);

}  // namespace platform::display
