// The edit box in which a user presses the keys of a new shortcut.
#include "toolkit/commandbars/shortcut_manager_internal.h"

namespace {

// lParam's bit of a key-down: the key was down already (a repeat).
constexpr LPARAM kRepeatBit = 1 << 30;

BOOL IsKeyMessage(UINT nMessage) {
  return nMessage == WM_KEYDOWN || nMessage == WM_KEYUP || nMessage == WM_SYSKEYDOWN || nMessage == WM_SYSKEYUP;
}

// Key messages carry these general codes for both the left and the right key.
BOOL IsModifierKey(WPARAM vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

// Asked separately because GetModifiers does not report the Windows key. A negative state means
// the key is down.
BOOL IsWindowsKeyDown() { return ::GetKeyState(VK_LWIN) < 0 || ::GetKeyState(VK_RWIN) < 0; }

}  // namespace

// The helper keeps the address of m_accel. The capture mode is copied once, so a later change of
// the manager's flag does not reach this box.
CKTShortcutManager::CKeyAssign::CKeyAssign(CKTShortcutManager* pManager)
    : m_accel(KT_SHORTCUTMANAGER_ACCEL{}),
      m_helper(&m_accel, pManager),
      m_pManager(pManager),
      m_bTwoKeyCapture(pManager ? pManager->m_bTwoKeyCapture : TRUE) {}

void CKTShortcutManager::CKeyAssign::SetAccel(const KT_SHORTCUTMANAGER_ACCEL& accel) {
  // Assigns only the struct part: the accelerator class has its own assignment deleted, and its
  // manager pointer stays as it is.
  static_cast<KT_SHORTCUTMANAGER_ACCEL&>(m_accel) = accel;
  // An empty first key counts as 0 keys even if the second is set.
  m_nKeyDefined = accel.key[0].key == 0 ? 0 : accel.key[1].key == 0 ? 1 : 2;
  ShowText();
}

void CKTShortcutManager::CKeyAssign::ResetKey() {
  static_cast<KT_SHORTCUTMANAGER_ACCEL&>(m_accel) = KT_SHORTCUTMANAGER_ACCEL{};
  m_nKeyDefined = 0;
  // The box may be reset before its window exists.
  if (m_hWnd) SetWindowText("");
}

void CKTShortcutManager::CKeyAssign::ShowText() {
  if (!m_hWnd) return;
  SetWindowText(m_pManager ? m_pManager->Format(&m_accel) : CString());
}

BOOL CKTShortcutManager::CKeyAssign::PreTranslateMessage(MSG* pMsg) {
  const UINT nMessage = pMsg->message;
  if (nMessage == WM_LBUTTONDOWN || nMessage == WM_RBUTTONDOWN || nMessage == WM_MBUTTONDOWN) {
    SetFocus();
    return TRUE;
  }
  if (!IsKeyMessage(nMessage)) return CEdit::PreTranslateMessage(pMsg);
  const BOOL bHandled = m_bTwoKeyCapture ? OnTwoKeyMessage(pMsg) : OnOneKeyMessage(pMsg);
  if (!bHandled) return CEdit::PreTranslateMessage(pMsg);
  // Checked after the key is stored, so a refusal has to clear the whole entry, including a first
  // key taken earlier.
  if (m_pManager && !m_pManager->IsValidShortcut(&m_accel)) {
    ResetKey();
    return TRUE;
  }
  ShowText();
  if (m_bTwoKeyCapture && m_hWnd) {
    // Puts the caret behind the text, so a long sequence shows its latest key.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(GetWindowTextLength()), GetWindowTextLength());
    SendMessage(EM_SCROLLCARET, 0, 0);
  }
  return TRUE;
}

// Ctrl+K and then C fills key[0] and key[1] and shows "Ctrl+K, C"; one more key starts a new
// entry. Key releases are not handled here.
BOOL CKTShortcutManager::CKeyAssign::OnTwoKeyMessage(MSG* pMsg) {
  if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN) return FALSE;
  const WPARAM vk = pMsg->wParam;
  const BYTE fModifiers = GetModifiers();
  // Plain Tab and Shift+Tab are left alone, so they can still move the focus.
  if (vk == VK_TAB && !(fModifiers & (FCONTROL | FALT))) return FALSE;
  if (vk == VK_BACK) {
    if (m_nKeyDefined == 2) {
      m_accel.key[1] = KT_SHORTCUTMANAGER_KEY{};
      m_nKeyDefined = 1;
    } else {
      ResetKey();
    }
    return TRUE;
  }
  if (IsModifierKey(vk)) return FALSE;
  // Keeps the index below within 0-1.
  if (m_nKeyDefined == 2) ResetKey();
  m_accel.key[m_nKeyDefined].fVirt = static_cast<BYTE>(FVIRTKEY | fModifiers);
  m_accel.key[m_nKeyDefined].key = static_cast<WORD>(vk);
  ++m_nKeyDefined;
  return TRUE;
}

// Pressing Ctrl shows "Ctrl", adding Shift shows "Ctrl+Shift", and A completes the entry.
BOOL CKTShortcutManager::CKeyAssign::OnOneKeyMessage(MSG* pMsg) {
  const BOOL bKeyDown = pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN;
  const WPARAM vk = pMsg->wParam;
  BYTE fModifiers = GetModifiers();
  if (vk == VK_TAB && !(fModifiers & (FCONTROL | FALT))) return FALSE;
  if (IsWindowsKeyDown()) fModifiers |= KT_FWINKEY;
  // A repeat must not clear the entry, or holding a key down would keep restarting it.
  if (bKeyDown && !(pMsg->lParam & kRepeatBit)) ResetKey();
  if (m_bModifiersOnly) {
    // Releases change nothing here, so the modifiers stay shown after the keys are let go.
    if (bKeyDown) m_accel.key[0].fVirt = fModifiers;
    return TRUE;
  }
  // Once a key is stored, releasing its modifiers no longer alters the entry. Before that, each
  // release updates the modifiers shown.
  if (m_nKeyDefined == 0) {
    m_accel.key[0].fVirt = fModifiers;
    if (bKeyDown && !IsModifierKey(vk) && vk != VK_LWIN && vk != VK_RWIN) {
      m_accel.key[0].fVirt |= FVIRTKEY;
      m_accel.key[0].key = static_cast<WORD>(vk);
      m_nKeyDefined = 1;
    }
  }
  return TRUE;
}
