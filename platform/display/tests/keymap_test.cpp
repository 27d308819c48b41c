/*
 * Pins down the keyboard mapping in three ways: SDL scancodes to virtual key, scan code and
 * extended flag; scancodes that must give no key; and characters to US-layout keys and back. The
 * first is driven by a table of expected rows, the last by a round trip through the two character
 * functions, so neither direction can drift from the other unnoticed. The cases share no state and
 * need no display, window or running SDL; only SDL's scancode constants are used.
 */
#include "platform/display/keymap.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

namespace platform::display {
namespace {

// One row: the first two fields are the input, the other three the expected result. Rows are
// filled by position, so a field added or moved here shifts the meaning of every row below.
struct Case {
  int scancode;
  // Decides the result for the keypad keys listed twice: 7 gives 0x67 with it and 0x24 without,
  // under the same scan code 0x47. Keypad minus and plus are listed with it off and still give
  // their operator keys.
  bool numLock;
  UINT vk;
  UINT scan;
  // Tells apart keys that agree in everything else: Return and keypad Enter are both 0x0D with
  // scan code 0x1C, and only this flag differs.
  bool extended;
};

TEST(KeyMap, SdlScancodesGiveUsLayoutKeys) {
  const Case cases[] = {
      {SDL_SCANCODE_A, true, 'A', 0x1E, false},
      {SDL_SCANCODE_Q, true, 'Q', 0x10, false},
      {SDL_SCANCODE_Z, true, 'Z', 0x2C, false},
      {SDL_SCANCODE_M, true, 'M', 0x32, false},
      {SDL_SCANCODE_1, true, '1', 0x02, false},
      {SDL_SCANCODE_9, true, '9', 0x0A, false},
      {SDL_SCANCODE_0, true, '0', 0x0B, false},
      {SDL_SCANCODE_F1, true, 0x70, 0x3B, false},
      {SDL_SCANCODE_F10, true, 0x79, 0x44, false},
      {SDL_SCANCODE_F11, true, 0x7A, 0x57, false},
      {SDL_SCANCODE_F12, true, 0x7B, 0x58, false},
      {SDL_SCANCODE_RETURN, true, 0x0D, 0x1C, false},
      {SDL_SCANCODE_KP_ENTER, true, 0x0D, 0x1C, true},
      {SDL_SCANCODE_ESCAPE, true, 0x1B, 0x01, false},
      {SDL_SCANCODE_BACKSPACE, true, 0x08, 0x0E, false},
      {SDL_SCANCODE_TAB, true, 0x09, 0x0F, false},
      {SDL_SCANCODE_SPACE, true, 0x20, 0x39, false},
      // Modifiers are the generic keys; left and right differ in scan code
      // or the extended flag, as in the platform's key messages.
      {SDL_SCANCODE_LSHIFT, true, 0x10, 0x2A, false},
      {SDL_SCANCODE_RSHIFT, true, 0x10, 0x36, false},
      {SDL_SCANCODE_LCTRL, true, 0x11, 0x1D, false},
      {SDL_SCANCODE_RCTRL, true, 0x11, 0x1D, true},
      {SDL_SCANCODE_LALT, true, 0x12, 0x38, false},
      {SDL_SCANCODE_RALT, true, 0x12, 0x38, true},
      {SDL_SCANCODE_CAPSLOCK, true, 0x14, 0x3A, false},
      // The arrow and navigation block is extended.
      {SDL_SCANCODE_UP, true, 0x26, 0x48, true},
      {SDL_SCANCODE_DOWN, true, 0x28, 0x50, true},
      {SDL_SCANCODE_LEFT, true, 0x25, 0x4B, true},
      {SDL_SCANCODE_RIGHT, true, 0x27, 0x4D, true},
      {SDL_SCANCODE_HOME, true, 0x24, 0x47, true},
      {SDL_SCANCODE_END, true, 0x23, 0x4F, true},
      {SDL_SCANCODE_PAGEUP, true, 0x21, 0x49, true},
      {SDL_SCANCODE_PAGEDOWN, true, 0x22, 0x51, true},
      {SDL_SCANCODE_INSERT, true, 0x2D, 0x52, true},
      {SDL_SCANCODE_DELETE, true, 0x2E, 0x53, true},
      // Keypad: digits with Num Lock, the navigation keys (not extended)
      // without it.
      {SDL_SCANCODE_KP_7, true, 0x67, 0x47, false},
      {SDL_SCANCODE_KP_7, false, 0x24, 0x47, false},
      {SDL_SCANCODE_KP_0, true, 0x60, 0x52, false},
      {SDL_SCANCODE_KP_0, false, 0x2D, 0x52, false},
      {SDL_SCANCODE_KP_5, false, 0x0C, 0x4C, false},
      {SDL_SCANCODE_KP_PERIOD, true, 0x6E, 0x53, false},
      {SDL_SCANCODE_KP_PERIOD, false, 0x2E, 0x53, false},
      {SDL_SCANCODE_KP_DIVIDE, true, 0x6F, 0x35, true},
      {SDL_SCANCODE_KP_MULTIPLY, true, 0x6A, 0x37, false},
      {SDL_SCANCODE_KP_MINUS, false, 0x6D, 0x4A, false},
      {SDL_SCANCODE_KP_PLUS, false, 0x6B, 0x4E, false},
      {SDL_SCANCODE_NUMLOCKCLEAR, true, 0x90, 0x45, true},
      // Punctuation of the US layout.
      {SDL_SCANCODE_SEMICOLON, true, 0xBA, 0x27, false},
      {SDL_SCANCODE_EQUALS, true, 0xBB, 0x0D, false},
      {SDL_SCANCODE_COMMA, true, 0xBC, 0x33, false},
      {SDL_SCANCODE_MINUS, true, 0xBD, 0x0C, false},
      {SDL_SCANCODE_PERIOD, true, 0xBE, 0x34, false},
      {SDL_SCANCODE_SLASH, true, 0xBF, 0x35, false},
      {SDL_SCANCODE_GRAVE, true, 0xC0, 0x29, false},
      {SDL_SCANCODE_LEFTBRACKET, true, 0xDB, 0x1A, false},
      {SDL_SCANCODE_BACKSLASH, true, 0xDC, 0x2B, false},
      {SDL_SCANCODE_RIGHTBRACKET, true, 0xDD, 0x1B, false},
      {SDL_SCANCODE_APOSTROPHE, true, 0xDE, 0x28, false},
      {SDL_SCANCODE_LGUI, true, 0x5B, 0x5B, true},
      {SDL_SCANCODE_APPLICATION, true, 0x5D, 0x5D, true},
      {SDL_SCANCODE_PRINTSCREEN, true, 0x2C, 0x37, true},
      {SDL_SCANCODE_PAUSE, true, 0x13, 0x45, false},
  };
  for (const Case& c : cases) {
    // The checks below don't stop the loop, so one run reports every wrong row; the scancode in
    // the message is what leads back to it.
    KeyMapping m = MapSdlScancode(c.scancode, c.numLock);
    EXPECT_EQ(m.vk, c.vk) << "scancode " << c.scancode;
    EXPECT_EQ(m.scan, c.scan) << "scancode " << c.scancode;
    EXPECT_EQ(m.extended, c.extended) << "scancode " << c.scancode;
  }
}

// A virtual key of 0 is how the mapping says "no key". The last two values lie below and above
// SDL's scancode range, so both ends must be handled.
TEST(KeyMap, KeysWithoutVirtualKeyAreIgnored) {
  EXPECT_EQ(MapSdlScancode(SDL_SCANCODE_UNKNOWN, true).vk, 0u);
  EXPECT_EQ(MapSdlScancode(SDL_SCANCODE_AUDIOPLAY, true).vk, 0u);
  EXPECT_EQ(MapSdlScancode(-1, true).vk, 0u);
  EXPECT_EQ(MapSdlScancode(100000, true).vk, 0u);
}

TEST(KeyMap, UsLayoutCharacters) {
  // The second argument is Shift, the third Caps Lock. For letters they cancel out: either alone
  // gives 'A', both together give 'a'.
  EXPECT_EQ(UsLayoutChar('A', false, false), u'a');
  EXPECT_EQ(UsLayoutChar('A', true, false), u'A');
  EXPECT_EQ(UsLayoutChar('A', false, true), u'A');
  EXPECT_EQ(UsLayoutChar('A', true, true), u'a');
  EXPECT_EQ(UsLayoutChar('1', true, true), u'!');  // Caps Lock leaves digits alone
  EXPECT_EQ(UsLayoutChar(0xBA, false, false), u';');
  EXPECT_EQ(UsLayoutChar(0xDE, true, false), u'"');
  EXPECT_EQ(UsLayoutChar(0x25, false, false), 0);  // an arrow types nothing

  // Every printable ASCII character has its key, and that key types it.
  for (char ch = 0x20; ch < 0x7F; ++ch) {
    KeyMapping k;
    bool shift = false;
    // Stops at the first character without a key, since the checks after it need the key and Shift
    // state filled in here.
    ASSERT_TRUE(UsLayoutKeyForChar(ch, &k, &shift)) << ch;
    // Caps Lock is passed as off, so capitals must come from Shift: 'A' has to return key 'A' with
    // shift set, which then types 'A' again.
    EXPECT_EQ(UsLayoutChar(k.vk, shift, false), static_cast<WCHAR>(ch)) << ch;
    EXPECT_NE(k.scan, 0u) << ch;
  }
  KeyMapping k;
  bool shift;
  EXPECT_FALSE(UsLayoutKeyForChar('\x01', &k, &shift));
  // Where char is signed this byte arrives as -80, so the refusal has to hold for negative values
  // too, not just for those past '~'.
  EXPECT_FALSE(UsLayoutKeyForChar(static_cast<char>(0xB0), &k, &shift));
}

}  // namespace
}  // namespace platform::display
