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

}  // namespace platform::display
