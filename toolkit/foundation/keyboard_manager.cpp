/*
 * Gives registered listeners the first look at a thread's key presses through two hooks owned by a
 * per-thread manager. HookKeyboard installs the hooks and records a listener; KeyboardProc then
 * passes key presses to ProcessKeyboardHooks, whose answer decides whether the window sees them.
 * CallWndProc watches sent messages for the application losing activation and tells the mouse
 * manager. The hook procedures are static, so they reach the listeners through the thread's
 * manager.
 */
#include "toolkit/foundation/keyboard_manager.h"

#include "toolkit/foundation/mouse_manager.h"

namespace {

CThreadLocal<CKTKeyboardManager> g_threadKeyboardManager;

constexpr LPARAM kKeyReleased = static_cast<LPARAM>(1) << 31;
constexpr LPARAM kKeyRepeated = static_cast<LPARAM>(1) << 30;
constexpr LPARAM kAltContext = static_cast<LPARAM>(1) << 29;

}  // namespace

CKTKeyboardManager* GetThreadKeyboardManager() { return g_threadKeyboardManager.GetData(); }

CKTKeyboardManager::~CKTKeyboardManager() { RemoveHooks(); }

void CKTKeyboardManager::RemoveHooks() {
  if (m_sentMessageHook) ::UnhookWindowsHookEx(m_sentMessageHook);
  if (m_keyboardHook) ::UnhookWindowsHookEx(m_keyboardHook);
  // Cleared so that HookKeyboard can install the hooks again and a second removal does nothing.
  m_sentMessageHook = nullptr;
  m_keyboardHook = nullptr;
}

void CKTKeyboardManager::HookKeyboard(CKTHookManagerHookAble* pHook) {
  HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
  if (!m_keyboardHook)
    m_keyboardHook = ::SetWindowsHookExA(WH_KEYBOARD, &KeyboardProc, hInstance, ::GetCurrentThreadId());
  if (!m_sentMessageHook)
    m_sentMessageHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CallWndProc, hInstance, ::GetCurrentThreadId());
  if (!pHook) return;
  for (INT_PTR i = 0; i < m_listeners.GetSize(); ++i)
    if (m_listeners[i] == pHook) return;
  m_listeners.Add(pHook);
}

void CKTKeyboardManager::UnhookKeyboard(CKTHookManagerHookAble* pHook) {
  for (INT_PTR i = 0; i < m_listeners.GetSize(); ++i) {
    if (m_listeners[i] != pHook) continue;
    m_listeners.RemoveAt(i);
    break;
  }
  if (m_listeners.GetSize() == 0) RemoveHooks();
}

BOOL CKTKeyboardManager::ProcessKeyboardHooks(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // A listener may close its popup, and so unhook listeners, while asked.
  for (INT_PTR i = m_listeners.GetSize() - 1; i >= 0; --i) {
    // If the list shrank from five to two while listener 4 was asked, i is 3 here; it is set to 2
    // and the loop steps to 1, the newest one left.
    if (i >= m_listeners.GetSize()) {
      i = m_listeners.GetSize();
      continue;
    }
    LRESULT lResult = 0;
    // Fresh copies keep one listener's changes from reaching the next.
    WPARAM wp = wParam;
    LPARAM lp = lParam;
    int nAnswer = m_listeners[i]->OnHookMessage(nullptr, nMessage, wp, lp, lResult);
    if (nAnswer == 1) return TRUE;
    if (nAnswer == 2) return FALSE;
  }
  return TRUE;
}

LRESULT CALLBACK CKTKeyboardManager::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
  CKTKeyboardManager* pManager = g_threadKeyboardManager.GetDataNA();
  HHOOK hHook = pManager ? pManager->m_keyboardHook : nullptr;
  if (nCode != HC_ACTION || !pManager || pManager->m_listeners.GetSize() == 0 || (lParam & kKeyReleased))
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);

  if ((lParam & kAltContext) && wParam == VK_MENU) {
    CKTMouseManager* pMouse = GetThreadMouseManager();
    // Unless tracking is locked, Alt never reaches the listeners: the first press closes the bars
    // and is swallowed, and its repeats pass on.
    if (pMouse->GetLockCount() <= 0) {
      if (lParam & kKeyRepeated) return ::CallNextHookEx(hHook, nCode, wParam, lParam);
      pMouse->SendTrackLost();
      return 1;
    }
  }
  if (pManager->ProcessKeyboardHooks(WM_KEYDOWN, wParam, lParam)) return 1;
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CKTKeyboardManager::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam) {
  CKTKeyboardManager* pManager = g_threadKeyboardManager.GetDataNA();
  HHOOK hHook = pManager ? pManager->m_sentMessageHook : nullptr;
  if (nCode == HC_ACTION && lParam) {
    const CWPSTRUCT* pcwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (pcwp->message == WM_ACTIVATEAPP && pcwp->wParam == 0) GetThreadMouseManager()->SendTrackLost();
  }
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}
