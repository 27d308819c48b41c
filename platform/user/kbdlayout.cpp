// The keyboard layout: a US layout under the Chinese (PRC) input locale.
// Virtual keys, scan codes, the characters keys produce, key names.
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "platform/user/core.h"

namespace {

// Answers keyboard queries from one constant table that ties a virtual key to its scan code,
// extended flag, characters and name. ByVk and ByScan search it, CharOf applies the modifier state
// to what ByVk finds, and the public functions build on these three or walk the table themselves.
// The short forms and the A forms mostly forward to a fuller version. HKL arguments select
// nothing, since kLayout is the single layout, and no state is kept between calls. Row order
// matters: searches stop at the first match, and several keys share a scan code.
struct KeyDef {
  BYTE vk;
  BYTE scan;
  // Tells apart keys that share a scan code: 0x35 is the slash key when false and keypad divide
  // when true.
  bool ext;
  // Zero in plain means the key gives no character; CharOf tests only plain for this.
  char plain, shifted;
  // Must stay ASCII, because GetKeyNameTextW widens it byte by byte without a code page.
  const char* name;
};

// Scan code set 1 of a 101-key keyboard.
const KeyDef kKeys[] = {
    {VK_ESCAPE, 0x01, false, 0x1B, 0x1B, "Esc"},
    {'1', 0x02, false, '1', '!', "1"},
    {'2', 0x03, false, '2', '@', "2"},
    {'3', 0x04, false, '3', '#', "3"},
    {'4', 0x05, false, '4', '$', "4"},
    {'5', 0x06, false, '5', '%', "5"},
    {'6', 0x07, false, '6', '^', "6"},
    {'7', 0x08, false, '7', '&', "7"},
    {'8', 0x09, false, '8', '*', "8"},
    {'9', 0x0A, false, '9', '(', "9"},
    {'0', 0x0B, false, '0', ')', "0"},
    {VK_OEM_MINUS, 0x0C, false, '-', '_', "-"},
    {VK_OEM_PLUS, 0x0D, false, '=', '+', "="},
    {VK_BACK, 0x0E, false, 0x08, 0x08, "Backspace"},
    {VK_TAB, 0x0F, false, 0x09, 0x09, "Tab"},
    {'Q', 0x10, false, 'q', 'Q', "Q"},
    {'W', 0x11, false, 'w', 'W', "W"},
    {'E', 0x12, false, 'e', 'E', "E"},
    {'R', 0x13, false, 'r', 'R', "R"},
    {'T', 0x14, false, 't', 'T', "T"},
    {'Y', 0x15, false, 'y', 'Y', "Y"},
    {'U', 0x16, false, 'u', 'U', "U"},
    {'I', 0x17, false, 'i', 'I', "I"},
    {'O', 0x18, false, 'o', 'O', "O"},
    {'P', 0x19, false, 'p', 'P', "P"},
    {VK_OEM_4, 0x1A, false, '[', '{', "["},
    {VK_OEM_6, 0x1B, false, ']', '}', "]"},
    {VK_RETURN, 0x1C, false, 0x0D, 0x0D, "Enter"},
    {VK_CONTROL, 0x1D, false, 0, 0, "Ctrl"},
    {'A', 0x1E, false, 'a', 'A', "A"},
    {'S', 0x1F, false, 's', 'S', "S"},
    {'D', 0x20, false, 'd', 'D', "D"},
    {'F', 0x21, false, 'f', 'F', "F"},
    {'G', 0x22, false, 'g', 'G', "G"},
    {'H', 0x23, false, 'h', 'H', "H"},
    {'J', 0x24, false, 'j', 'J', "J"},
    {'K', 0x25, false, 'k', 'K', "K"},
    {'L', 0x26, false, 'l', 'L', "L"},
    {VK_OEM_1, 0x27, false, ';', ':', ";"},
    {VK_OEM_7, 0x28, false, '\'', '"', "'"},
    {VK_OEM_3, 0x29, false, '`', '~', "`"},
    {VK_SHIFT, 0x2A, false, 0, 0, "Shift"},
    {VK_OEM_5, 0x2B, false, '\\', '|', "\\"},
    {'Z', 0x2C, false, 'z', 'Z', "Z"},
    {'X', 0x2D, false, 'x', 'X', "X"},
    {'C', 0x2E, false, 'c', 'C', "C"},
    {'V', 0x2F, false, 'v', 'V', "V"},
    {'B', 0x30, false, 'b', 'B', "B"},
    {'N', 0x31, false, 'n', 'N', "N"},
    {'M', 0x32, false, 'm', 'M', "M"},
    {VK_OEM_COMMA, 0x33, false, ',', '<', ","},
    {VK_OEM_PERIOD, 0x34, false, '.', '>', "."},
    {VK_OEM_2, 0x35, false, '/', '?', "/"},
    {VK_RSHIFT, 0x36, false, 0, 0, "Right Shift"},
    {VK_MULTIPLY, 0x37, false, '*', '*', "Num *"},
    {VK_MENU, 0x38, false, 0, 0, "Alt"},
    {VK_SPACE, 0x39, false, ' ', ' ', "Space"},
    {VK_CAPITAL, 0x3A, false, 0, 0, "Caps Lock"},
    {VK_F1, 0x3B, false, 0, 0, "F1"},
    {VK_F2, 0x3C, false, 0, 0, "F2"},
    {VK_F3, 0x3D, false, 0, 0, "F3"},
    {VK_F4, 0x3E, false, 0, 0, "F4"},
    {VK_F5, 0x3F, false, 0, 0, "F5"},
    {VK_F6, 0x40, false, 0, 0, "F6"},
    {VK_F7, 0x41, false, 0, 0, "F7"},
    {VK_F8, 0x42, false, 0, 0, "F8"},
    {VK_F9, 0x43, false, 0, 0, "F9"},
    {VK_F10, 0x44, false, 0, 0, "F10"},
    {VK_NUMLOCK, 0x45, true, 0, 0, "Num Lock"},
    {VK_SCROLL, 0x46, false, 0, 0, "Scroll Lock"},
    {VK_HOME, 0x47, true, 0, 0, "Home"},
    {VK_UP, 0x48, true, 0, 0, "Up"},
    {VK_PRIOR, 0x49, true, 0, 0, "Page Up"},
    {VK_SUBTRACT, 0x4A, false, '-', '-', "Num -"},
    {VK_LEFT, 0x4B, true, 0, 0, "Left"},
    {VK_CLEAR, 0x4C, false, 0, 0, "Num 5"},
    {VK_RIGHT, 0x4D, true, 0, 0, "Right"},
    {VK_ADD, 0x4E, false, '+', '+', "Num +"},
    {VK_END, 0x4F, true, 0, 0, "End"},
    {VK_DOWN, 0x50, true, 0, 0, "Down"},
    {VK_NEXT, 0x51, true, 0, 0, "Page Down"},
    {VK_INSERT, 0x52, true, 0, 0, "Insert"},
    {VK_DELETE, 0x53, true, 0, 0, "Delete"},
    {VK_OEM_102, 0x56, false, '\\', '|', "\\"},
    {VK_F11, 0x57, false, 0, 0, "F11"},
    {VK_F12, 0x58, false, 0, 0, "F12"},
    {VK_LWIN, 0x5B, true, 0, 0, "Left Windows"},
    {VK_RWIN, 0x5C, true, 0, 0, "Right Windows"},
    {VK_APPS, 0x5D, true, 0, 0, "Application"},
    {VK_DIVIDE, 0x35, true, '/', '/', "Num /"},
    {VK_NUMPAD0, 0x52, false, '0', '0', "Num 0"},
    {VK_NUMPAD1, 0x4F, false, '1', '1', "Num 1"},
    {VK_NUMPAD2, 0x50, false, '2', '2', "Num 2"},
    {VK_NUMPAD3, 0x51, false, '3', '3', "Num 3"},
    {VK_NUMPAD4, 0x4B, false, '4', '4', "Num 4"},
    {VK_NUMPAD5, 0x4C, false, '5', '5', "Num 5"},
    {VK_NUMPAD6, 0x4D, false, '6', '6', "Num 6"},
    {VK_NUMPAD7, 0x47, false, '7', '7', "Num 7"},
    {VK_NUMPAD8, 0x48, false, '8', '8', "Num 8"},
    {VK_NUMPAD9, 0x49, false, '9', '9', "Num 9"},
    {VK_DECIMAL, 0x53, false, '.', '.', "Num Del"},
    {VK_PAUSE, 0x45, false, 0, 0, "Pause"},
    {VK_SNAPSHOT, 0x37, true, 0, 0, "Prnt Scrn"},
    {VK_LSHIFT, 0x2A, false, 0, 0, "Shift"},
    {VK_LCONTROL, 0x1D, false, 0, 0, "Ctrl"},
    {VK_RCONTROL, 0x1D, true, 0, 0, "Right Ctrl"},
    {VK_LMENU, 0x38, false, 0, 0, "Alt"},
    {VK_RMENU, 0x38, true, 0, 0, "Right Alt"},
};

// Linear search by virtual key; null when the table has no such key, so callers must test the
// result.
const KeyDef* ByVk(UINT vk) {
  for (const KeyDef& k : kKeys)
    if (k.vk == vk) return &k;
  return nullptr;
}

// Finds a key by scan code in two passes, the exact one first. Null means that no row has the scan
// code at all.
const KeyDef* ByScan(UINT scan, bool ext) {
  // Side-specific modifiers and the OEM keys have codes from VK_LSHIFT up, so this pass skips
  // them. Left Shift's 0x2A therefore resolves to the generic VK_SHIFT, and extended 0x35 to
  // VK_DIVIDE.
  for (const KeyDef& k : kKeys)
    if (k.scan == scan && k.ext == ext && k.vk < VK_LSHIFT) return &k;
  // The fallback ignores ext and takes the earliest row. It serves the OEM keys and VK_RSHIFT, and
  // also keypad Enter: extended 0x1C has no row of its own and yields VK_RETURN. Plain 0x35 gives
  // VK_OEM_2 because that row comes before VK_DIVIDE.
  for (const KeyDef& k : kKeys)
    if (k.scan == scan) return &k;
  return nullptr;
}

// The low word of an HKL is the language identifier, here 0x0804 for Chinese (PRC).
const HKL kLayout = reinterpret_cast<HKL>(static_cast<ULONG_PTR>(0x08040804));

// The character a key gives with a key state, or 0.
WCHAR CharOf(UINT vk, const BYTE* state) {
  // In a key state array the high bit means held down and the low bit means toggled on, hence 0x80
  // for Shift, Ctrl and Alt but 0x01 for Caps Lock. A null state counts as no modifiers.
  bool shift = state && (state[VK_SHIFT] & 0x80);
  bool caps = state && (state[VK_CAPITAL] & 0x01);
  bool ctrl = state && (state[VK_CONTROL] & 0x80);
  bool alt = state && (state[VK_MENU] & 0x80);
  // Keypad digits are settled before the modifiers are looked at, so Shift and Caps Lock don't
  // alter them: VK_NUMPAD7 gives '7'.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<WCHAR>('0' + vk - VK_NUMPAD0);
  const KeyDef* k = ByVk(vk);
  if (!k || !k->plain) return 0;
  // Shift isn't consulted in this branch, so Ctrl+Shift+A gives 1 just as Ctrl+A does. Alt must be
  // up, since Ctrl with Alt is handled as AltGr below.
  if (ctrl && !alt) {
    // Control characters: Ctrl+letter, Ctrl+[ ] \ and Ctrl+Enter/Backspace.
    if (vk >= 'A' && vk <= 'Z') return static_cast<WCHAR>(vk - 'A' + 1);
    // These three follow the ASCII rule of keeping the low five bits: '[' is 0x5B, which gives
    // 0x1B.
    if (vk == VK_OEM_4) return 0x1B;
    if (vk == VK_OEM_6) return 0x1D;
    if (vk == VK_OEM_5) return 0x1C;
    if (vk == VK_RETURN) return 0x0A;
    if (vk == VK_BACK) return 0x7F;
    if (vk == VK_SPACE) return ' ';
    if (vk == VK_ESCAPE) return 0x1B;
    // Other keys, such as digits, give no character with Ctrl, rather than their plain one.
    return 0;
  }
  if (ctrl && alt) return 0;  // AltGr gives nothing on the US layout
  char c = shift ? k->shifted : k->plain;
  // Caps Lock reverses Shift for letters only: with both on, A gives 'a', while the 1 key with
  // Caps Lock alone still gives '1'.
  if (vk >= 'A' && vk <= 'Z' && caps) c = shift ? k->plain : k->shifted;
  return static_cast<WCHAR>(static_cast<unsigned char>(c));
}

}  // namespace

// Converts between virtual keys, scan codes and characters according to type. Zero means no
// translation, both for an unknown key and for a type not handled here.
UINT MapVirtualKeyExW(UINT code, UINT type, HKL) {
  switch (type) {
    case MAPVK_VK_TO_VSC: {
      if (code == VK_SHIFT) return 0x2A;
      if (code == VK_CONTROL) return 0x1D;
      if (code == VK_MENU) return 0x38;
      const KeyDef* k = ByVk(code);
      // The extended flag is not part of the result, so VK_HOME and VK_NUMPAD7 both give 0x47.
      return k ? k->scan : 0;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
      // Only the low byte is used and the key is looked up as non-extended, so a prefix in the
      // high byte has no effect.
      const KeyDef* k = ByScan(code & 0xFF, false);
      if (!k) return 0;
      UINT vk = k->vk;
      // The plain type must not reveal the side, while the EX type must name one. Scan code 0x36
      // is found as VK_RSHIFT: the plain type turns it into VK_SHIFT, and EX leaves it alone.
      if (type == MAPVK_VSC_TO_VK) {
        if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
        if (vk == VK_LCONTROL || vk == VK_RCONTROL) vk = VK_CONTROL;
        if (vk == VK_LMENU || vk == VK_RMENU) vk = VK_MENU;
      } else {
        // ByScan returns the generic code for the left-hand keys, so EX has to make it specific:
        // 0x2A becomes VK_LSHIFT.
        if (vk == VK_SHIFT) vk = VK_LSHIFT;
        if (vk == VK_CONTROL) vk = VK_LCONTROL;
        if (vk == VK_MENU) vk = VK_LMENU;
      }
      return vk;
    }
    case MAPVK_VK_TO_CHAR: {
      // Letters are reported in upper case. CharOf with no key state would give 'q' for Q, so they
      // have to be answered before it is called.
      if (code >= 'A' && code <= 'Z') return code;
      WCHAR c = CharOf(code, nullptr);
      return c;
    }
  }
  return 0;
}

UINT MapVirtualKeyExA(UINT code, UINT type, HKL hkl) { return MapVirtualKeyExW(code, type, hkl); }
UINT MapVirtualKeyA(UINT code, UINT type) { return MapVirtualKeyExW(code, type, kLayout); }
UINT MapVirtualKeyW(UINT code, UINT type) { return MapVirtualKeyExW(code, type, kLayout); }

// Writes at most one character and returns 1, or returns 0 and leaves buf untouched. There are no
// dead keys, so the result is never negative and no call affects the next.
int ToUnicodeEx(UINT vk, UINT scan, const BYTE* state, LPWSTR buf, int size, UINT, HKL) {
  if (scan & 0x8000) return 0;  // a key release
  WCHAR c = CharOf(vk, state);
  if (!c || !buf || size < 1) return 0;
  buf[0] = c;
  // The terminator is written only if there is room; with size 1 the caller must rely on the
  // returned count.
  if (size > 1) buf[1] = 0;
  return 1;
}

int ToUnicode(UINT vk, UINT scan, const BYTE* state, LPWSTR buf, int size, UINT flags) {
  return ToUnicodeEx(vk, scan, state, buf, size, flags, kLayout);
}

// Goes through ToUnicodeEx and needs no code page conversion, because the characters CharOf
// produces are all below 0x80. A null chars drops the character but still returns the count.
int ToAsciiEx(UINT vk, UINT scan, const BYTE* state, LPWORD chars, UINT flags, HKL hkl) {
  WCHAR c[2];
  int n = ToUnicodeEx(vk, scan, state, c, 2, flags, hkl);
  if (n > 0 && chars) chars[0] = c[0];
  return n;
}

int ToAscii(UINT vk, UINT scan, const BYTE* state, LPWORD chars, UINT flags) {
  return ToAsciiEx(vk, scan, state, chars, flags, kLayout);
}

// Takes lParam laid out as in a key message and returns the length without the terminator. A name
// that doesn't fit is cut short but still terminated.
int GetKeyNameTextW(LONG lParam, LPWSTR name, int size) {
  if (!name || size <= 0) return 0;
  // Bits 16 to 23 hold the scan code, bit 24 the extended flag, and bit 25 asks for left and right
  // not to be distinguished. 0x01450000 thus names Num Lock and 0x00450000 names Pause.
  UINT scan = (lParam >> 16) & 0xFF;
  bool ext = (lParam >> 24) & 1;
  bool noLR = (lParam >> 25) & 1;
  const KeyDef* k = ByScan(scan, ext);
  if (!k) {
    name[0] = 0;
    return 0;
  }
  const char* n = k->name;
  // With bit 25 set, 0x02360000 gives "Shift" where 0x00360000 gives "Right Shift".
  if (noLR) {
    if (!strcmp(n, "Right Shift")) n = "Shift";
    if (!strcmp(n, "Right Ctrl")) n = "Ctrl";
    if (!strcmp(n, "Right Alt")) n = "Alt";
  }
  int len = static_cast<int>(strlen(n));
  // One place is reserved for the terminator, so size 1 yields an empty string and 0.
  int c = std::min(len, size - 1);
  for (int i = 0; i < c; ++i) name[i] = static_cast<WCHAR>(n[i]);
  name[c] = 0;
  return c;
}

int GetKeyNameTextA(LONG lParam, LPSTR name, int size) {
  // Large enough for the longest name in the table, so only the caller's own size can shorten the
  // result.
  WCHAR w[64];
  int n = GetKeyNameTextW(lParam, w, 64);
  if (!name || size <= 0) return 0;
  int c = std::min(n, size - 1);
  for (int i = 0; i < c; ++i) name[i] = static_cast<char>(w[i]);
  name[c] = 0;
  return c;
}

// The reverse of CharOf: the low byte is the virtual key and the high byte the modifiers, 1 for
// Shift and 2 for Ctrl. 'a' gives 0x41, 'A' gives 0x141 and character 1 gives 0x241.
SHORT VkKeyScanExW(WCHAR ch, HKL) {
  if (ch >= 'a' && ch <= 'z') return static_cast<SHORT>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'Z') return static_cast<SHORT>(0x100 | ch);
  if (ch >= 1 && ch <= 26) return static_cast<SHORT>(0x200 | (ch - 1 + 'A'));
  for (const KeyDef& k : kKeys) {
    // Keypad keys are passed over so that digits and operators map to the main keyboard: '*' gives
    // 0x138, Shift+8, and not VK_MULTIPLY.
    if (k.vk >= VK_NUMPAD0 && k.vk <= VK_DIVIDE) continue;
    if (static_cast<unsigned char>(k.plain) == ch) return k.vk;
    if (static_cast<unsigned char>(k.shifted) == ch) return static_cast<SHORT>(0x100 | k.vk);
  }
  // No key gives this character, as for a Chinese one; both bytes are then 0xFF.
  return -1;
}

// The cast stops bytes from 0x80 up being sign-extended into unrelated wide characters.
SHORT VkKeyScanExA(CHAR ch, HKL hkl) { return VkKeyScanExW(static_cast<unsigned char>(ch), hkl); }
SHORT VkKeyScanW(WCHAR ch) { return VkKeyScanExW(ch, kLayout); }
SHORT VkKeyScanA(CHAR ch) { return VkKeyScanExA(ch, kLayout); }

HKL GetKeyboardLayout(DWORD) { return kLayout; }

// Returns the number of layouts even when nothing is stored, so a call with count 0 can be used to
// size the list.
int GetKeyboardLayoutList(int count, HKL* list) {
  if (count > 0 && list) list[0] = kLayout;
  return 1;
}

BOOL GetKeyboardLayoutNameW(LPWSTR name) {
  if (!name) return FALSE;
  const char* n = "00000804";
  // Nine covers the eight digits and the terminator; the caller's buffer must hold that many.
  for (int i = 0; i < 9; ++i) name[i] = static_cast<WCHAR>(n[i]);
  return TRUE;
}

BOOL GetKeyboardLayoutNameA(LPSTR name) {
  if (!name) return FALSE;
  memcpy(name, "00000804", 9);
  return TRUE;
}

// The layout can't change, so the one returned as previous is also the current one.
HKL ActivateKeyboardLayout(HKL, UINT) { return kLayout; }
HKL LoadKeyboardLayoutA(LPCSTR, UINT) { return kLayout; }

int GetKeyboardType(int type) {
  switch (type) {
    case 0:
      return 4;  // enhanced 101/102-key keyboard
    case 1:
      return 0;
    case 2:
      return 12;  // function keys
  }
  return 0;
}

// Code page 936 is Simplified Chinese, in keeping with the input locale.
UINT GetKBCodePage() { return 936; }

BOOL RegisterHotKey(HWND, int, UINT, UINT) { return TRUE; }
BOOL UnregisterHotKey(HWND, int) { return TRUE; }

// The names include the A or W suffix, and each must be paired with the function of the same
// character width.
PLATFORM_EXPORT("USER32.dll", "MapVirtualKeyA", &MapVirtualKeyA);
PLATFORM_EXPORT("USER32.dll", "MapVirtualKeyW", &MapVirtualKeyW);
PLATFORM_EXPORT("USER32.dll", "MapVirtualKeyExA", &MapVirtualKeyExA);
PLATFORM_EXPORT("USER32.dll", "MapVirtualKeyExW", &MapVirtualKeyExW);
PLATFORM_EXPORT("USER32.dll", "ToAscii", &ToAscii);
PLATFORM_EXPORT("USER32.dll", "ToAsciiEx", &ToAsciiEx);
PLATFORM_EXPORT("USER32.dll", "ToUnicode", &ToUnicode);
PLATFORM_EXPORT("USER32.dll", "ToUnicodeEx", &ToUnicodeEx);
PLATFORM_EXPORT("USER32.dll", "GetKeyNameTextA", &GetKeyNameTextA);
PLATFORM_EXPORT("USER32.dll", "GetKeyNameTextW", &GetKeyNameTextW);
PLATFORM_EXPORT("USER32.dll", "VkKeyScanA", &VkKeyScanA);
PLATFORM_EXPORT("USER32.dll", "VkKeyScanW", &VkKeyScanW);
PLATFORM_EXPORT("USER32.dll", "VkKeyScanExA", &VkKeyScanExA);
PLATFORM_EXPORT("USER32.dll", "VkKeyScanExW", &VkKeyScanExW);
PLATFORM_EXPORT("USER32.dll", "GetKeyboardLayout", &GetKeyboardLayout);
PLATFORM_EXPORT("USER32.dll", "GetKeyboardLayoutList", &GetKeyboardLayoutList);
PLATFORM_EXPORT("USER32.dll", "GetKeyboardLayoutNameA", &GetKeyboardLayoutNameA);
PLATFORM_EXPORT("USER32.dll", "GetKeyboardLayoutNameW", &GetKeyboardLayoutNameW);
PLATFORM_EXPORT("USER32.dll", "ActivateKeyboardLayout", &ActivateKeyboardLayout);
PLATFORM_EXPORT("USER32.dll", "LoadKeyboardLayoutA", &LoadKeyboardLayoutA);
PLATFORM_EXPORT("USER32.dll", "GetKeyboardType", &GetKeyboardType);
PLATFORM_EXPORT("USER32.dll", "GetKBCodePage", &GetKBCodePage);
PLATFORM_EXPORT("USER32.dll", "RegisterHotKey", &RegisterHotKey);
PLATFORM_EXPORT("USER32.dll", "UnregisterHotKey", &UnregisterHotKey);
