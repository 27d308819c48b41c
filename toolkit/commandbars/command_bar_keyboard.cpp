// Tracking mode and selection: the state in which a bar owns the keyboard
// (menu mode) and the thread's mouse manager watches for clicks outside it.
// Mode 1 is entered by the keyboard or a subclass, mode 2 by a popup opened
// with the mouse; the two replace each other without leaving tracking.
//
// Selecting and navigating controls, the keys of the keyboard hook, and
// mnemonics join here with the controls; a bar without controls selects
// nothing and lets every key pass.
#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/foundation/keyboard_manager.h"
#include "toolkit/foundation/mouse_manager.h"

BOOL CKTCommandBar::SetTrackingMode(int bMode, BOOL bSelection, BOOL bKeyboard) {
  if ((m_nTrackingMode && bMode) || bMode == m_nTrackingMode) {
    m_nTrackingMode = bMode;
    return FALSE;
  }
  m_nTrackingMode = bMode;
  if (bMode)
    EnterTracking(bSelection, bKeyboard);
  else
    LeaveTracking(bSelection);
  if (CKTCommandBars* pCommandBars = GetCommandBars()) pCommandBars->OnTrackingModeChanged(this, bMode);
  return TRUE;
}

void CKTCommandBar::EnterTracking(BOOL bSelection, BOOL bKeyboard) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (m_nType == ktBarTypeMenuBar) {
    // The site may do anything with the bar while it hears of it.
    CKTSelfReference hold(this);
    if (CWnd* pSite = GetSite()) pSite->SendMessage(WM_KT_TRACKINGMODECHANGED, reinterpret_cast<WPARAM>(this), 0);
  }
  m_bTrackingByMouse = !bSelection && !bKeyboard;
  m_nModeValue = bKeyboard;
  if (m_bHideCaret) HideFocusCaret();
  CKTCommandBars::GetMouseManager(pCommandBars)->SetTrack(this);
  CKTCommandBars::GetKeyboardManager(pCommandBars)->HookKeyboard(this);
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  // With bSelection the first control keyboard navigation reaches is
  // selected; a bar without controls has none.
}

void CKTCommandBar::LeaveTracking(BOOL bSelection) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  m_bTrackingByMouse = FALSE;
  m_nModeValue = 0;
  CKTCommandBars::GetMouseManager(pCommandBars)->RemoveTrack(this);
  CKTCommandBars::GetKeyboardManager(pCommandBars)->UnhookKeyboard(this);
  if (bSelection) SetSelected(-1, 0);
  ShowFocusCaret();
  Redraw(nullptr, TRUE);
  if (m_hWnd && ::GetFocus() == m_hWnd) {
    if (HWND hWndParent = ::GetParent(m_hWnd)) {
      if (HWND hWndNext = ::GetNextDlgTabItem(hWndParent, m_hWnd, FALSE)) ::SetFocus(hWndNext);
    }
  }
  m_lockDepth = 0;
}

void CKTCommandBar::HideFocusCaret() {
  if (m_hWndCaret) return;
  HWND hWnd = ::GetFocus();
  if (!hWnd) {
    CWnd* pSite = GetSite();
    hWnd = pSite ? pSite->GetSafeHwnd() : nullptr;
  }
  if (!hWnd) return;
  m_hWndCaret = hWnd;
  ::HideCaret(hWnd);
}

void CKTCommandBar::ShowFocusCaret() {
  if (!m_hWndCaret) return;
  ::ShowCaret(m_hWndCaret);
  m_hWndCaret = nullptr;
}

void CKTCommandBar::DetachFromInput() {
  if (m_nTrackingMode) SetTrackingMode(0, TRUE, FALSE);
  // The thread's managers directly: a bar may outlive its manager.
  CKTMouseManager* pMouseManager = GetThreadMouseManager();
  // A subclass may have put the bar among the tracked bars itself.
  if (pMouseManager->GetTrackedBars().Find(this) >= 0) pMouseManager->RemoveTrack(this);
  if (pMouseManager->GetSelected() == this) pMouseManager->SetSelected(nullptr);
  GetThreadKeyboardManager()->UnhookKeyboard(this);
  GetHookManager()->RemoveAll(this);
}

void CKTCommandBar::OnTrackLost() { SetTrackingMode(0, TRUE, FALSE); }

BOOL CKTCommandBar::SetSelected(int nIndex, int nSelectMode) {
  if (nIndex == m_nSelected) return FALSE;
  m_nModeValue = nSelectMode;
  if (!m_hWnd) return FALSE;
  m_nSelected = nIndex;
  if (nIndex == -1) {
    KillTimer(KT_TIMER_HOVER);
    return TRUE;
  }
  return FALSE;  // no control at the index
}

void CKTCommandBar::ClearSelection() { SetSelected(-1, 0); }

int CKTCommandBar::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT&) {
  // The keyboard manager's keys come without a window.
  if (!hWnd && (nMessage == WM_KEYDOWN || nMessage == WM_SYSKEYDOWN))
    return OnKeyboardHookKeyDown(static_cast<UINT>(wParam), lParam);
  return 0;
}

// Nothing to navigate without controls: the key goes on.
int CKTCommandBar::OnKeyboardHookKeyDown(UINT, LPARAM) { return 2; }

BOOL CKTCommandBar::HandleNavigationKey(int) { return FALSE; }
