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
  if (m_hHookCallWndProc) ::UnhookWindowsHookEx(m_hHookCallWndProc);
  if (m_hHookKeyboard) ::UnhookWindowsHookEx(m_hHookKeyboard);
  m_hHookCallWndProc = nullptr;
  m_hHookKeyboard = nullptr;
}

void CKTKeyboardManager::HookKeyboard(CKTHookManagerHookAble* pHook) {
  HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
  if (!m_hHookKeyboard)
    m_hHookKeyboard = ::SetWindowsHookExA(WH_KEYBOARD, &KeyboardProc, hInstance, ::GetCurrentThreadId());
  if (!m_hHookCallWndProc)
    m_hHookCallWndProc = ::SetWindowsHookExA(WH_CALLWNDPROC, &CallWndProc, hInstance, ::GetCurrentThreadId());
  if (!pHook) return;
  for (INT_PTR i = 0; i < m_arrListeners.GetSize(); ++i)
    if (m_arrListeners[i] == pHook) return;
  m_arrListeners.Add(pHook);
}

void CKTKeyboardManager::UnhookKeyboard(CKTHookManagerHookAble* pHook) {
  for (INT_PTR i = 0; i < m_arrListeners.GetSize(); ++i) {
    if (m_arrListeners[i] != pHook) continue;
    m_arrListeners.RemoveAt(i);
    break;
  }
  if (m_arrListeners.GetSize() == 0) RemoveHooks();
}

BOOL CKTKeyboardManager::ProcessKeyboardHooks(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // A listener may close its popup, and so unhook listeners, while asked.
  for (INT_PTR i = m_arrListeners.GetSize() - 1; i >= 0; --i) {
    if (i >= m_arrListeners.GetSize()) {
      i = m_arrListeners.GetSize();
      continue;
    }
    LRESULT lResult = 0;
    WPARAM wp = wParam;
    LPARAM lp = lParam;
    int nAnswer = m_arrListeners[i]->OnHookMessage(nullptr, nMessage, wp, lp, lResult);
    if (nAnswer == 1) return TRUE;
    if (nAnswer == 2) return FALSE;
  }
  return TRUE;
}

LRESULT CALLBACK CKTKeyboardManager::KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam) {
  CKTKeyboardManager* pManager = g_threadKeyboardManager.GetDataNA();
  HHOOK hHook = pManager ? pManager->m_hHookKeyboard : nullptr;
  if (nCode != HC_ACTION || !pManager || pManager->m_arrListeners.GetSize() == 0 || (lParam & kKeyReleased))
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);

  if ((lParam & kAltContext) && wParam == VK_MENU) {
    CKTMouseManager* pMouse = GetThreadMouseManager();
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
  HHOOK hHook = pManager ? pManager->m_hHookCallWndProc : nullptr;
  if (nCode == HC_ACTION && lParam) {
    const CWPSTRUCT* pcwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (pcwp->message == WM_ACTIVATEAPP && pcwp->wParam == 0) GetThreadMouseManager()->SendTrackLost();
  }
  return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}
