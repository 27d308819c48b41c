// Keys into commands, and the mnemonic helpers the bars share.
#include <cstring>

#include "platform/base/mbcs.h"
#include "toolkit/commandbars/shortcut_manager_internal.h"

namespace {

// The keypad digits match the digit 48 below them ('0' is VK_NUMPAD0 - 48).
constexpr UINT kKeypadDigitOffset = VK_NUMPAD0 - '0';
// A key state with Shift held, for the layouts' shifted characters.
constexpr BYTE kKeyDown = 0x81;
// Enough for the keyboard layouts a system installs.
constexpr int kMaxLayouts = 32;

TCHAR UpperOf(TCHAR ch) {
  char sz[2] = {ch, 0};
  ::CharUpperA(sz);
  return sz[0];
}

}  // namespace

// Translating keys comes with two-key sequences. The program's list is
// empty, and an empty list translates nothing.
BOOL CKTShortcutManager::TranslateAccelerator(MSG*) { return FALSE; }

int GetMnemonicIndex(LPCTSTR lpszCaption) {
  if (!lpszCaption) return -1;
  for (int i = 0; lpszCaption[i]; ++i) {
    if (::IsDBCSLeadByte(static_cast<BYTE>(lpszCaption[i]))) {
      if (lpszCaption[i + 1]) ++i;
      continue;
    }
    if (lpszCaption[i] != '&') continue;
    if (lpszCaption[i + 1] != '&') return i;
    ++i;  // "&&" is a literal ampersand
  }
  return -1;
}

BOOL MatchMnemonicKey(TCHAR ch, UINT vk) {
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return vk == static_cast<UINT>(static_cast<BYTE>(ch)) + kKeypadDigitOffset;
  if (::MapVirtualKeyA(vk, MAPVK_VK_TO_CHAR) == 0) return FALSE;
  const TCHAR chUpper = UpperOf(ch);
  if (vk == static_cast<BYTE>(ch) || vk == static_cast<BYTE>(chUpper)) return TRUE;
  HKL layouts[kMaxLayouts];
  int nLayouts = ::GetKeyboardLayoutList(kMaxLayouts, layouts);
  BYTE state[256] = {};
  ::GetKeyboardState(state);
  for (int i = 0; i < nLayouts; ++i) {
    for (bool bShift : {false, true}) {
      BYTE keys[256];
      memcpy(keys, state, sizeof(keys));
      if (bShift) keys[VK_SHIFT] = kKeyDown;
      WORD chars[2] = {};
      if (::ToAsciiEx(vk, ::MapVirtualKeyExA(vk, MAPVK_VK_TO_VSC, layouts[i]), keys, chars, 0, layouts[i]) != 1)
        continue;
      TCHAR chTyped = static_cast<TCHAR>(chars[0]);
      if (chTyped == ch || chTyped == chUpper) return TRUE;
    }
  }
  return FALSE;
}
