// Customise mode's thread hooks: the mouse hook lets only the customised
// bars (and windows outside the frame) take clicks, the keyboard hook keeps
// keys from the frame unless the sheet or an edit box of a bar has the
// focus, and the call-window-procedure hook gives the focus back to the
// sheet when the frame is activated.
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/customize_sheet_internal.h"
#include "toolkit/foundation/mouse_manager.h"

namespace ktcustomize {
namespace {

CustomizeHookState* g_pHookState = nullptr;

LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  CustomizeHookState* pState = g_pHookState;
  HHOOK hHook = pState ? pState->hMouse : nullptr;
  if (nCode < 0 || !pState || !pState->pMouseSheet) return ::CallNextHookEx(hHook, nCode, wParam, lParam);
  if (pState->pMouseSheet->FilterMouse(static_cast<UINT>(wParam), reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)))
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
  return 1;
}

LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  CustomizeHookState* pState = g_pHookState;
  HHOOK hHook = pState ? pState->hKeyboard : nullptr;
  if (nCode < 0 || !pState || !pState->pKeyboardSheet) return ::CallNextHookEx(hHook, nCode, wParam, lParam);
  if (pState->pKeyboardSheet->FilterKeyboard(wParam, lParam)) return ::CallNextHookEx(hHook, nCode, wParam, lParam);
  return 1;
}

LRESULT CALLBACK CallWndProcHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  CustomizeHookState* pState = g_pHookState;
  HHOOK hHook = pState ? pState->hCallWndProc : nullptr;
  if (nCode < 0 || !pState || !pState->pCallWndProcSheet) return ::CallNextHookEx(hHook, nCode, wParam, lParam);
  if (pState->pCallWndProcSheet->FilterCallWndProc(reinterpret_cast<CWPSTRUCT*>(lParam)))
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
  return 1;
}

}  // namespace

CustomizeHookState* CurrentHookState() { return g_pHookState; }

void InstallHooks(CustomizeHookState& state, CKTCustomizeSheet* pSheet, BOOL bHooks) {
  state.pMouseSheet = state.pKeyboardSheet = state.pCallWndProcSheet = pSheet;
  g_pHookState = &state;
  if (!bHooks) return;
  const DWORD dwThread = ::GetCurrentThreadId();
  state.hMouse = ::SetWindowsHookExA(WH_MOUSE, MouseHookProc, nullptr, dwThread);
  state.hKeyboard = ::SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, nullptr, dwThread);
  state.hCallWndProc = ::SetWindowsHookExA(WH_CALLWNDPROC, CallWndProcHookProc, nullptr, dwThread);
}

void RemoveHooks(CustomizeHookState& state) {
  for (HHOOK* pHook : {&state.hMouse, &state.hKeyboard, &state.hCallWndProc}) {
    if (*pHook) ::UnhookWindowsHookEx(*pHook);
    *pHook = nullptr;
  }
}

void ClearHookState(CustomizeHookState& state) {
  RemoveHooks(state);
  if (g_pHookState == &state) g_pHookState = nullptr;
}

}  // namespace ktcustomize

BOOL CKTCustomizeSheet::IsWindowOrDescendant(HWND hWnd, HWND hWndAncestor) {
  for (HWND h = hWnd; h;) {
    if (h == hWndAncestor) return TRUE;
    HWND hNext = ::GetParent(h);
    h = hNext ? hNext : ::GetWindow(h, GW_OWNER);
  }
  return FALSE;
}

BOOL CKTCustomizeSheet::FilterMouse(UINT nMessage, const MOUSEHOOKSTRUCT* pHook) {
  if (nMessage == WM_MOUSEMOVE || nMessage == WM_NCMOUSEMOVE) return TRUE;
  if (!pHook) return TRUE;
  // A window holding the capture (a drag, a resize) receives the message
  // wherever the mouse is.
  const HWND hWndTarget = ::GetCapture() ? ::GetCapture() : pHook->hwnd;
  const HWND hWndSite = m_pSite ? m_pSite->GetSafeHwnd() : nullptr;

  // Open popups: a bar of no command bars (the context menu) or a window
  // inside one passes; the mouse manager closes popups on clicks outside
  // them by its own hook.
  if (m_pCommandBars && m_pCommandBars->GetMouseManager()->GetTrackedBars().GetSize() > 0) {
    CKTCommandBar* pBar = CommandBarOfTarget(hWndTarget);
    if (pBar && !pBar->GetCommandBars()) return TRUE;
  }
  if (hWndSite && !(::GetWindowLongA(hWndSite, GWL_STYLE) & WS_CHILD)) {
    const HWND hWndForeground = ::GetForegroundWindow();
    if (!IsWindowOrDescendant(hWndForeground, hWndSite) && m_hWnd) {
      SetForegroundWindow();
      SetFocus();
    }
  }
  if (!hWndSite || !IsWindowOrDescendant(hWndTarget, hWndSite)) return TRUE;
  if (m_hWnd && IsWindowOrDescendant(hWndTarget, m_hWnd)) return TRUE;
  // A window in front that is not the frame itself (a message box, the
  // image editor) takes its clicks; the frame in front lets nothing but
  // its bars through, or every click inside it would pass.
  const HWND hWndForeground = ::GetForegroundWindow();
  if (hWndForeground && hWndForeground != hWndSite && IsWindowOrDescendant(hWndTarget, hWndForeground)) return TRUE;

  if (!CWnd::FromHandlePermanent(hWndTarget)) return FALSE;
  CKTCommandBar* pBar = CommandBarOfTarget(hWndTarget);
  return pBar && pBar->GetCommandBars() == m_pCommandBars;
}

CKTCommandBar* CKTCustomizeSheet::CommandBarOfTarget(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CKTCommandBar* pBar = DYNAMIC_DOWNCAST(CKTCommandBar, CWnd::FromHandlePermanent(hWnd))) return pBar;
  return DYNAMIC_DOWNCAST(CKTCommandBar, CWnd::FromHandlePermanent(::GetParent(hWnd)));
}

BOOL CKTCustomizeSheet::FilterKeyboard(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const HWND hWndFocus = ::GetFocus();
  if (m_hWnd && hWndFocus && IsWindowOrDescendant(hWndFocus, m_hWnd)) return TRUE;
  if (hWndFocus && DYNAMIC_DOWNCAST(CKTCommandBar, CWnd::FromHandlePermanent(::GetParent(hWndFocus)))) return TRUE;
  const HWND hWndForeground = ::GetForegroundWindow();
  const BOOL bCapture = ::GetCapture() != nullptr;
  if (!hWndForeground) return bCapture;
  return (hWndFocus && IsWindowOrDescendant(hWndFocus, hWndForeground)) || bCapture;
}

BOOL CKTCustomizeSheet::FilterCallWndProc(const CWPSTRUCT* pMessage) {
  if (pMessage && pMessage->message == WM_NCACTIVATE && pMessage->wParam != 0 && m_pSite &&
      pMessage->hwnd == m_pSite->GetSafeHwnd() && m_hWnd)
    PostMessage(WM_KT_CUSTOMIZE_RESTOREFOCUS);
  return TRUE;
}
