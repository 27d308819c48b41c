// Keys into commands, and the mnemonic helpers the bars share.
#include <cstring>

#include "platform/base/mbcs.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/shortcut_manager_internal.h"
#include "toolkit/foundation/resource_manager.h"

namespace {

// The keypad digits match the digit 48 below them ('0' is VK_NUMPAD0 - 48).
constexpr UINT kKeypadDigitOffset = VK_NUMPAD0 - '0';
// A key state with Shift held, for the layouts' shifted characters.
constexpr BYTE kKeyDown = 0x81;
// Enough for the keyboard layouts a system installs.
constexpr int kMaxLayouts = 32;
// The prompt while the second key of a sequence is awaited.
constexpr UINT kIdsWaitingForSecondKey = 9187;

TCHAR UpperOf(TCHAR ch) {
  // CharUpperA gets a terminated string, so letters beyond ASCII are raised by the system's rules
  // too.
  char sz[2] = {ch, 0};
  ::CharUpperA(sz);
  return sz[0];
}

}  // namespace

BYTE CKTShortcutManager::GetModifiers() {
  BYTE fVirt = 0;
  // AltGr is right Alt with left Control: neither counts as a modifier.
  const BOOL bAltGr = ::GetKeyState(VK_RMENU) < 0 && ::GetKeyState(VK_LCONTROL) < 0;
  // While AltGr is held only the other Control and Alt keys count, so right Control with AltGr
  // still gives FCONTROL.
  const BOOL bControl = bAltGr ? ::GetKeyState(VK_RCONTROL) < 0 : ::GetKeyState(VK_CONTROL) < 0;
  const BOOL bAlt = bAltGr ? ::GetKeyState(VK_LMENU) < 0 : ::GetKeyState(VK_MENU) < 0;
  if (bControl) fVirt |= FCONTROL;
  if (bAlt) fVirt |= FALT;
  if (::GetKeyState(VK_SHIFT) < 0) fVirt |= FSHIFT;
  return fVirt;
}

BOOL CKTShortcutManager::KeyMatches(const KT_SHORTCUTMANAGER_KEY& key, BYTE fModifiers, UINT nMessage, WPARAM wParam) {
  if (key.key == 0 || key.key != wParam) return FALSE;
  const BOOL bKeyDown = nMessage == WM_KEYDOWN || nMessage == WM_SYSKEYDOWN;
  // A virtual key matches only key-down messages and a character only character messages, so one
  // press cannot match the same entry twice.
  if (!(key.fVirt & FVIRTKEY) != !bKeyDown) return FALSE;
  // Characters skip this test because Shift and Control are already part of the character typed.
  // For virtual keys the match is exact: Ctrl+S does not match Ctrl+Shift+S.
  if (bKeyDown && (key.fVirt & (FSHIFT | FCONTROL)) != (fModifiers & (FSHIFT | FCONTROL))) return FALSE;
  return (key.fVirt & FALT) == (fModifiers & FALT);
}

BOOL CKTShortcutManager::TranslateAccelerator(MSG* pMsg) {
  if (!pMsg || !m_pCommandBars || m_pCommandBars->IsCustomizeMode() || m_nDisableCount > 0 ||
      m_pAccelTable->GetCount() == 0)
    return FALSE;
  const UINT nMessage = pMsg->message;
  if (nMessage != WM_KEYDOWN && nMessage != WM_CHAR && nMessage != WM_SYSKEYDOWN && nMessage != WM_SYSCHAR)
    return FALSE;
  const BYTE fModifiers = GetModifiers();
  CKTShortcutManagerAccel* pAccel = nullptr;
  // The first match decides: a one-key Ctrl+K listed before "Ctrl+K, C" keeps that sequence from
  // starting.
  for (int i = 0; i < m_pAccelTable->GetCount() && !pAccel; ++i)
    if (KeyMatches(m_pAccelTable->GetAt(i)->key[0], fModifiers, nMessage, pMsg->wParam)) pAccel = m_pAccelTable->GetAt(i);
  if (!pAccel) return FALSE;

  CWnd* pSite = m_pCommandBars->GetSite();
  if (!pSite || !pSite->GetSafeHwnd() || !pSite->IsWindowEnabled() || pSite->IsIconic() || pAccel->cmd == 0 ||
      (m_bIgnoreWhileCaptured && ::GetCapture()))
    return TRUE;
  int nCmd = pAccel->cmd;
  if (pAccel->key[1].key != 0) {
    // A copy, because messages dispatched during the wait may change the list.
    const KT_SHORTCUTMANAGER_KEY first = pAccel->key[0];
    nCmd = WaitForSecondKey(pSite, first);
    if (nCmd == 0) return TRUE;
  }
  // A high word and lParam of 0 give the command the form of a menu choice.
  pSite->SendMessage(WM_COMMAND, static_cast<WPARAM>(static_cast<UINT>(nCmd)), 0);
  return TRUE;
}

// Runs a message loop for as long as the site holds the mouse capture, so losing the capture also
// ends the wait. Other messages are still dispatched, which keeps windows painting.
int CKTShortcutManager::WaitForSecondKey(CWnd* pSite, const KT_SHORTCUTMANAGER_KEY& first) {
  CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pSite);
  if (pFrame) {
    KT_SHORTCUTMANAGER_ACCEL shown{};
    shown.key[0] = first;
    CString strFormat = GetResourceManager()->LoadString(kIdsWaitingForSecondKey);
    CString strText;
    // Falls back to the bare key text when the prompt string is empty.
    strText.Format(strFormat.IsEmpty() ? "%s" : strFormat.GetString(),
                   CKeyHelper(&shown, this).FormatKey(0).GetString());
    pFrame->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(strText.GetString()));
  }
  // Keeps TranslateAccelerator from starting a second wait while messages are dispatched below.
  // Each path out of the loop must reach the matching decrement.
  ++m_nDisableCount;
  const HWND hWndSite = pSite->GetSafeHwnd();
  ::SetCapture(hWndSite);
  int nCmd = 0;
  while (::GetCapture() == hWndSite) {
    MSG msg{};
    const BOOL bGot = ::GetMessage(&msg, nullptr, 0, 0);
    if (bGot <= 0) {
      // The program is ending: its quit message goes back on the queue.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      // Modifiers may be pressed on the way to the second key, so they do not end the wait.
      if (msg.wParam == VK_SHIFT || msg.wParam == VK_CONTROL || msg.wParam == VK_MENU) continue;
      const BYTE fModifiers = GetModifiers();
      BOOL bFound = FALSE;
      for (int i = 0; i < m_pAccelTable->GetCount() && !bFound; ++i) {
        const CKTShortcutManagerAccel* pAccel = m_pAccelTable->GetAt(i);
        // Only accelerators that start with the same key and the same flags take part; a one-key
        // entry among them fails KeyMatches through its empty second key.
        if (pAccel->key[0].fVirt != first.fVirt || pAccel->key[0].key != first.key) continue;
        if (!KeyMatches(pAccel->key[1], fModifiers, msg.message, msg.wParam)) continue;
        nCmd = pAccel->cmd;
        bFound = TRUE;
      }
      if (!bFound) ::MessageBeep(MB_ICONEXCLAMATION);
      // Any other key ends the wait, matched or not, and is not dispatched, so it types nothing.
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    // These messages end the wait only after they have been dispatched, so the click or command
    // still takes effect.
    if (msg.message == WM_ACTIVATE || msg.message == WM_CLOSE || msg.message == WM_NCACTIVATE ||
        msg.message == WM_COMMAND || msg.message == WM_SYSCOMMAND || msg.message == WM_LBUTTONDOWN)
      break;
  }
  // Another window may have taken the capture by now, and that one must not be released.
  if (::GetCapture() == hWndSite) ::ReleaseCapture();
  --m_nDisableCount;
  if (pFrame && ::IsWindow(pFrame->m_hWnd)) pFrame->SendMessage(WM_SETMESSAGESTRING, 0, 0);
  return nCmd;
}

// The result is a byte index: "R&&D &Run" gives 5. An "&" at the very end also counts, so the
// character after the index can be the terminator.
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
  // '5' is 53, and 53 + 48 = 101 is VK_NUMPAD5. The cast through BYTE keeps characters above 127
  // from turning negative.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return vk == static_cast<UINT>(static_cast<BYTE>(ch)) + kKeypadDigitOffset;
  // Keys that type nothing must go first, since their codes overlap characters: VK_F5 is 0x74, the
  // same value as 't'.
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
      // A fresh copy for each try, so the Shift set for one layout does not carry into the next.
      memcpy(keys, state, sizeof(keys));
      if (bShift) keys[VK_SHIFT] = kKeyDown;
      WORD chars[2] = {};
      // Only a result of 1 is a single typed character; dead keys, untranslated keys and pairs
      // give other values.
      if (::ToAsciiEx(vk, ::MapVirtualKeyExA(vk, MAPVK_VK_TO_VSC, layouts[i]), keys, chars, 0, layouts[i]) != 1)
        continue;
      TCHAR chTyped = static_cast<TCHAR>(chars[0]);
      if (chTyped == ch || chTyped == chUpper) return TRUE;
    }
  }
  return FALSE;
}
