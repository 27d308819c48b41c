// The shell suggestion-list watcher of combo boxes.
#include "toolkit/commandbars/combo_auto_complete.h"

#include "platform/kernel/modules.h"
#include "toolkit/commandbars/command_bar_edit_ctrl.h"
#include "toolkit/foundation/keyboard_manager.h"
#include "toolkit/foundation/mouse_manager.h"

namespace {

// The hook and its owner: one watcher at a time, on the thread that
// installed it.
HHOOK g_hHook = nullptr;
CKTControlComboBoxAutoCompleteWnd* g_pHookOwner = nullptr;
constexpr int kClassNameLength = 256;
// OnHookMessage's answer that passes the message on.
constexpr int kPassOn = 2;

}  // namespace

CKTControlComboBoxAutoCompleteWnd::~CKTControlComboBoxAutoCompleteWnd() {
  // Removing the hook already forgets the list. The second call serves a watcher that does not
  // hold the hook, and does nothing when the list is already null.
  if (g_pHookOwner == this) SetupMessageHook(FALSE);
  SetAutoSuggestWnd(nullptr);
}

CKTControlComboBoxAutoCompleteWnd* CKTControlComboBoxAutoCompleteWnd::GetHookOwner() { return g_pHookOwner; }

HRESULT CKTControlComboBoxAutoCompleteWnd::EnableShellAutoComplete(HWND hWndEdit, DWORD dwFlags) {
  // Kept even when the shell's function is not found, as OnWindowPosChanging posts to this window.
  m_hWndEdit = hWndEdit;
  HMODULE hShell = ::LoadLibraryA("shlwapi.dll");
  if (!hShell) return E_FAIL;
  using AutoCompleteFn = HRESULT (*)(HWND, DWORD);
  FARPROC pProc = ::GetProcAddress(hShell, "SHAutoComplete");
  HRESULT hr = E_FAIL;
  if (pProc) hr = reinterpret_cast<AutoCompleteFn>(reinterpret_cast<void (*)()>(pProc))(hWndEdit, dwFlags);
  ::FreeLibrary(hShell);
  return hr;
}

void CKTControlComboBoxAutoCompleteWnd::SetupMessageHook(BOOL bInstall) {
  if (bInstall) {
    // A hook that is already in place stays with its owner: a second watcher gets nothing here,
    // and GetHookOwner tells who holds it.
    if (g_hHook) return;
    g_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndProc, nullptr, ::GetCurrentThreadId());
    if (!g_hHook) return;
    g_pHookOwner = this;
    GetThreadKeyboardManager()->HookKeyboard(this);
    return;
  }
  // Only the owner may take the hook down; for another watcher the call just forgets its own list.
  if (g_pHookOwner == this) {
    ::UnhookWindowsHookEx(g_hHook);
    GetThreadKeyboardManager()->UnhookKeyboard(this);
    g_hHook = nullptr;
    g_pHookOwner = nullptr;
  }
  SetAutoSuggestWnd(nullptr);
}

LRESULT CALLBACK CKTControlComboBoxAutoCompleteWnd::CallWndProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPSTRUCT* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
  // The hook procedure has no object of its own, so it goes through g_pHookOwner. A negative code
  // must be passed on untouched.
  if (nCode >= 0 && g_pHookOwner && pMsg && pMsg->message == WM_WINDOWPOSCHANGING)
    g_pHookOwner->OnWindowPosChanging(pMsg->hwnd, reinterpret_cast<const WINDOWPOS*>(pMsg->lParam));
  return ::CallNextHookEx(g_hHook, nCode, wParam, lParam);
}

void CKTControlComboBoxAutoCompleteWnd::OnWindowPosChanging(HWND hWnd, const WINDOWPOS* pPos) {
  if (!pPos) return;
  // While a list is tracked only its hiding counts, and other windows being shown are not
  // examined.
  if (m_hWndAutoSuggest) {
    if (hWnd == m_hWndAutoSuggest && (pPos->flags & SWP_HIDEWINDOW)) SetAutoSuggestWnd(nullptr);
    return;
  }
  if (!(pPos->flags & SWP_SHOWWINDOW)) return;
  char szClass[kClassNameLength] = {};
  ::GetClassNameA(hWnd, szClass, kClassNameLength - 1);
  if (strcmp(szClass, KT_AUTOSUGGEST_CLASS) != 0) return;
  SetAutoSuggestWnd(hWnd);
  // Posted rather than sent, so the edit handles it after the list's position change and not
  // inside the hook.
  if (m_hWndEdit) ::PostMessageA(m_hWndEdit, WM_KT_AUTOSUGGESTSHOWN, 0, 0);
}

void CKTControlComboBoxAutoCompleteWnd::SetAutoSuggestWnd(HWND hWnd) {
  // Keeps the mouse manager in step with the member: the old list is withdrawn before the new one
  // is added, and the same handle again is not added twice.
  if (hWnd == m_hWndAutoSuggest) return;
  CKTMouseManager* pMouseManager = GetThreadMouseManager();
  if (m_hWndAutoSuggest) pMouseManager->RemoveTrustedWindow(m_hWndAutoSuggest);
  m_hWndAutoSuggest = hWnd;
  if (hWnd) pMouseManager->AddTrustedWindow(hWnd);
}

void CKTControlComboBoxAutoCompleteWnd::HideAutoSuggest() {
  // Only hides the window. While this watcher holds the hook, the position change that follows
  // clears m_hWndAutoSuggest.
  if (m_hWndAutoSuggest && ::IsWindow(m_hWndAutoSuggest)) ::ShowWindow(m_hWndAutoSuggest, SW_HIDE);
}

BOOL CKTControlComboBoxAutoCompleteWnd::PreTranslateKey(UINT nChar, LPARAM lParam) {
  // A negative key state means Alt is down; such keys are left to the caller.
  if (!m_hWndAutoSuggest || !::IsWindowVisible(m_hWndAutoSuggest) || ::GetKeyState(VK_MENU) < 0) return FALSE;
  if (nChar != VK_PRIOR && nChar != VK_NEXT && nChar != VK_UP && nChar != VK_DOWN) return FALSE;
  // The list itself is the suggestion list's last child.
  HWND hWndTarget = m_hWndAutoSuggest;
  for (HWND hChild = ::GetWindow(m_hWndAutoSuggest, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    hWndTarget = hChild;
  MSG msg{hWndTarget, WM_KEYDOWN, nChar, lParam, 0, {}};
  return ::IsDialogMessageA(m_hWndAutoSuggest, &msg);
}

int CKTControlComboBoxAutoCompleteWnd::OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) {
  // The handle alone tells that the list shows, as OnWindowPosChanging clears it when the list
  // hides.
  return nMessage == WM_MOUSEWHEEL && m_hWndAutoSuggest ? kPassOn : 0;
}
