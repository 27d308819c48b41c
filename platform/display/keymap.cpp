/*
 * Translates between SDL scan codes, the platform's virtual keys with their set-1 codes, and the
 * characters of a US keyboard. MapSdlScancode holds the forward mapping, by arithmetic for the
 * regular runs of keys and by table for the rest. UsLayoutKey inverts it by searching through it,
 * and UsLayoutKeyForChar goes from a character to a virtual key through kChars and then asks
 * UsLayoutKey. A change to the forward mapping therefore changes the reverse one too. All the data
 * is constant, so the functions need no lock.
 */
#include "platform/display/keymap.h"

#include <SDL2/SDL_scancode.h>

namespace platform::display {
namespace {

// Virtual keys, by their platform numbers.
enum : UINT {
  // Letters and digits are absent because their virtual keys equal the ASCII codes of 'A'..'Z' and
  // '0'..'9'. The keypad digits and function keys are reached by adding to kNumpad0 and kF1.
  kBack = 0x08, kTab = 0x09, kClear = 0x0C, kReturn = 0x0D, kShift = 0x10, kControl = 0x11,
  kMenu = 0x12, kPause = 0x13, kCapital = 0x14, kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21,
  kNext = 0x22, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28,
  kSnapshot = 0x2C, kInsert = 0x2D, kDelete = 0x2E, kLWin = 0x5B, kRWin = 0x5C, kApps = 0x5D,
  kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B, kSubtract = 0x6D, kDecimal = 0x6E,
  kDivide = 0x6F, kF1 = 0x70, kNumLock = 0x90, kScroll = 0x91, kOem1 = 0xBA, kOemPlus = 0xBB,
  kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE, kOem2 = 0xBF, kOem3 = 0xC0,
  kOem4 = 0xDB, kOem5 = 0xDC, kOem6 = 0xDD, kOem7 = 0xDE, kOem102 = 0xE2,
};

// The extended flag separates keys that share a set-1 code: 0x1C is the main Enter without it and
// the keypad's Enter with it.
struct Entry {
  int scancode;
  UINT vk;
  UINT scan;
  bool extended;
};

// The keys whose mapping does not depend on Num Lock.
constexpr Entry kTable[] = {
    {SDL_SCANCODE_ESCAPE, kEscape, 0x01, false},
    {SDL_SCANCODE_MINUS, kOemMinus, 0x0C, false},
    {SDL_SCANCODE_EQUALS, kOemPlus, 0x0D, false},
    {SDL_SCANCODE_BACKSPACE, kBack, 0x0E, false},
    {SDL_SCANCODE_TAB, kTab, 0x0F, false},
    {SDL_SCANCODE_LEFTBRACKET, kOem4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, kOem6, 0x1B, false},
    {SDL_SCANCODE_RETURN, kReturn, 0x1C, false},
    {SDL_SCANCODE_LCTRL, kControl, 0x1D, false},
    {SDL_SCANCODE_SEMICOLON, kOem1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, kOem7, 0x28, false},
    {SDL_SCANCODE_GRAVE, kOem3, 0x29, false},
    {SDL_SCANCODE_LSHIFT, kShift, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, kOem5, 0x2B, false},
    {SDL_SCANCODE_COMMA, kOemComma, 0x33, false},
    {SDL_SCANCODE_PERIOD, kOemPeriod, 0x34, false},
    {SDL_SCANCODE_SLASH, kOem2, 0x35, false},
    {SDL_SCANCODE_RSHIFT, kShift, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, kMultiply, 0x37, false},
    {SDL_SCANCODE_LALT, kMenu, 0x38, false},
    {SDL_SCANCODE_SPACE, kSpace, 0x39, false},
    {SDL_SCANCODE_CAPSLOCK, kCapital, 0x3A, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, kNumLock, 0x45, true},
    {SDL_SCANCODE_SCROLLLOCK, kScroll, 0x46, false},
    {SDL_SCANCODE_KP_MINUS, kSubtract, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, kAdd, 0x4E, false},
    {SDL_SCANCODE_NONUSBACKSLASH, kOem102, 0x56, false},
    {SDL_SCANCODE_F11, kF1 + 10, 0x57, false},
    {SDL_SCANCODE_F12, kF1 + 11, 0x58, false},
    {SDL_SCANCODE_KP_ENTER, kReturn, 0x1C, true},
    {SDL_SCANCODE_RCTRL, kControl, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, kDivide, 0x35, true},
    {SDL_SCANCODE_PRINTSCREEN, kSnapshot, 0x37, true},
    {SDL_SCANCODE_RALT, kMenu, 0x38, true},
    {SDL_SCANCODE_PAUSE, kPause, 0x45, false},
    {SDL_SCANCODE_HOME, kHome, 0x47, true},
    {SDL_SCANCODE_UP, kUp, 0x48, true},
    {SDL_SCANCODE_PAGEUP, kPrior, 0x49, true},
    {SDL_SCANCODE_LEFT, kLeft, 0x4B, true},
    {SDL_SCANCODE_RIGHT, kRight, 0x4D, true},
    {SDL_SCANCODE_END, kEnd, 0x4F, true},
    {SDL_SCANCODE_DOWN, kDown, 0x50, true},
    {SDL_SCANCODE_PAGEDOWN, kNext, 0x51, true},
    {SDL_SCANCODE_INSERT, kInsert, 0x52, true},
    {SDL_SCANCODE_DELETE, kDelete, 0x53, true},
    {SDL_SCANCODE_LGUI, kLWin, 0x5B, true},
    {SDL_SCANCODE_RGUI, kRWin, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, kApps, 0x5D, true},
};

// Keypad digits and point: (scancode, digit vk, navigation vk, scan code).
struct PadEntry {
  int scancode;
  UINT withNumLock;
  UINT withoutNumLock;
  UINT scan;
};
// These codes are also those of the navigation block: 0x47 is both keypad 7 and Home. Pad keys
// leave the extended flag false, which tells them apart even when Num Lock is off and both give
// kHome.
constexpr PadEntry kPad[] = {
    {SDL_SCANCODE_KP_7, kNumpad0 + 7, kHome, 0x47},   {SDL_SCANCODE_KP_8, kNumpad0 + 8, kUp, 0x48},
    {SDL_SCANCODE_KP_9, kNumpad0 + 9, kPrior, 0x49},  {SDL_SCANCODE_KP_4, kNumpad0 + 4, kLeft, 0x4B},
    {SDL_SCANCODE_KP_5, kNumpad0 + 5, kClear, 0x4C},  {SDL_SCANCODE_KP_6, kNumpad0 + 6, kRight, 0x4D},
    {SDL_SCANCODE_KP_1, kNumpad0 + 1, kEnd, 0x4F},    {SDL_SCANCODE_KP_2, kNumpad0 + 2, kDown, 0x50},
    {SDL_SCANCODE_KP_3, kNumpad0 + 3, kNext, 0x51},   {SDL_SCANCODE_KP_0, kNumpad0 + 0, kInsert, 0x52},
    {SDL_SCANCODE_KP_PERIOD, kDecimal, kDelete, 0x53},
};

// Letter rows of the US layout, by set-1 code.
constexpr UINT kLetterScan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N..Z
};

// The punctuation keys: vk, unshifted and shifted character.
struct CharEntry {
  UINT vk;
  char plain;
  char shifted;
};
// Each character stands in one row only, so the search by character does not depend on the order.
// Keys that Shift does not change repeat the same character.
constexpr CharEntry kChars[] = {
    {'1', '1', '!'},         {'2', '2', '@'},        {'3', '3', '#'},        {'4', '4', '$'},
    {'5', '5', '%'},         {'6', '6', '^'},        {'7', '7', '&'},        {'8', '8', '*'},
    {'9', '9', '('},         {'0', '0', ')'},        {kOemMinus, '-', '_'},  {kOemPlus, '=', '+'},
    {kOem4, '[', '{'},       {kOem6, ']', '}'},      {kOem5, '\\', '|'},    {kOem1, ';', ':'},
    {kOem7, '\'', '"'},      {kOem3, '`', '~'},      {kOemComma, ',', '<'},  {kOemPeriod, '.', '>'},
    {kOem2, '/', '?'},       {kSpace, ' ', ' '},     {kTab, '\t', '\t'},     {kReturn, '\r', '\r'},
    {kBack, '\b', '\b'},
};

}  // namespace

// The range tests rely on SDL numbering these runs without gaps. A scan code found nowhere returns
// the default mapping, with vk 0.
KeyMapping MapSdlScancode(int scancode, bool numLock) {
  KeyMapping m;
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    int i = scancode - SDL_SCANCODE_A;
    // For B, i is 1: the virtual key is 0x42 and the scan code 0x30.
    m.vk = 'A' + i;
    m.scan = kLetterScan[i];
    return m;
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // SDL orders the digit row 1..9, 0 as the keyboard does (codes 0x02..0x0B).
    int i = scancode - SDL_SCANCODE_1;
    // The tenth key is 0, which comes before '1' in ASCII: i = 9 gives vk '0' with scan code 0x0B.
    m.vk = i == 9 ? '0' : '1' + i;
    m.scan = 0x02 + i;
    return m;
  }
  // Stops at F10, where i = 9 gives scan code 0x44. F11 and F12 have 0x57 and 0x58, outside the
  // run, and so come from kTable.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    int i = scancode - SDL_SCANCODE_F1;
    m.vk = kF1 + i;
    m.scan = 0x3B + i;
    return m;
  }
  for (const PadEntry& p : kPad) {
    if (p.scancode == scancode) {
      // Num Lock changes the virtual key only; the scan code belongs to the physical key.
      m.vk = numLock ? p.withNumLock : p.withoutNumLock;
      m.scan = p.scan;
      return m;
    }
  }
  for (const Entry& e : kTable) {
    if (e.scancode == scancode) {
      m.vk = e.vk;
      m.scan = e.scan;
      m.extended = e.extended;
      return m;
    }
  }
  return m;
}

WCHAR UsLayoutChar(UINT vk, bool shift, bool capsLock) {
  // Shift and Caps Lock cancel each other: with both on, 'A' (65) becomes 'a' (97), as with
  // neither.
  if (vk >= 'A' && vk <= 'Z') return static_cast<WCHAR>((shift != capsLock) ? vk : vk + 32);
  for (const CharEntry& c : kChars) {
    if (c.vk == vk) return static_cast<WCHAR>(shift ? c.shifted : c.plain);
  }
  // Keys that type nothing, such as arrows and function keys, end here.
  return 0;
}

KeyMapping UsLayoutKey(UINT vk) {
  // The lowest SDL code that matches wins, so the order of SDL's numbers decides between twins:
  // kReturn gives the main Enter (40) before the keypad's (88), and kControl the left Ctrl (224)
  // before the right (228). Num Lock is taken as on so that the keypad digits can be found.
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    KeyMapping m = MapSdlScancode(sc, true);
    if (m.vk == vk) return m;
  }
  return KeyMapping{};
}

bool UsLayoutKeyForChar(char ch, KeyMapping* key, bool* shift) {
  // Capitals come before small letters in ASCII, so within these ranges ch <= 'Z' means Shift.
  // Clearing bit 0x20 turns 's' (0x73) into its virtual key 0x53. Caps Lock is assumed off.
  if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
    *shift = ch <= 'Z';
    *key = UsLayoutKey(static_cast<UINT>(ch & ~0x20));
    return true;
  }
  // A line feed counts as Enter, whose row holds the carriage return.
  if (ch == '\n') ch = '\r';
  for (const CharEntry& c : kChars) {
    // '!' matches the shifted side of the '1' row, giving that key with Shift. Space matches both
    // sides, and the plain one decides: no Shift.
    if (c.plain == ch || c.shifted == ch) {
      *shift = c.plain != ch;
      *key = UsLayoutKey(c.vk);
      return key->vk != 0;
    }
  }
  // No row matched, so neither output has been written.
  return false;
}

}  // namespace platform::display
