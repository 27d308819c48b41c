// The floating frame's roll-up: turned on by its pin, the frame rolls up
// to its caption once the mouse has been outside it (and the focus too)
// for a while, in animation steps, and opens in one step when the mouse
// moves over its caption again.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_node_wnd.h"

// Runs the roll-up of a floating frame and answers its window's sizing, closing and timer
// messages. Timer ticks arrive through OnWindowMessage: the leave timer counts down while the
// mouse is outside, then hands over to the roll timer, which lowers m_nStep to 0, and ExpandFrame
// sets it back to the full count. The height shown is m_nExpandedHeight times m_nStep over
// m_nStepCount. Panes are asked before a change and can refuse it, and are told again afterwards.
BOOL CKTDockingPaneMiniWnd::m_bShowRollUpButton = TRUE;

namespace {

// Timer 1 watches for the mouse leaving, every 100 ms; timer 3 steps the
// roll-up animation.
constexpr UINT_PTR kLeaveTimer = 1;
// UpdateThemedStyle stops both timers by the bare numbers 1 and 3, so a change of these ids must
// be made there too.
constexpr UINT_PTR kRollTimer = 3;
constexpr UINT kLeaveInterval = 100;
// Ticks outside before rolling up: after turning roll-up on, and after
// opening.
constexpr int kLeaveTicks = 6;
// At 100 ms a tick this is about 800 ms, against 600 ms for kLeaveTicks.
constexpr int kLeaveTicksAfterOpening = 8;
// The band along the frame's edges that sizes it, and its narrowest width.
constexpr int kSizingBorder = 3;
constexpr LONG kMinFrameWidth = 46;
// A rolled-up frame keeps its caption and this much more.
constexpr int kRolledUpExtra = 8;

int StepCount() {
  int nDuration = 0, nInterval = 0;
  CKTDockingPaneManager::GetAnimationDelay(&nDuration, &nInterval);
  return CKTDockingPaneMiniWnd::RollupStepCount(nDuration, nInterval);
}

// At least 1, since a negative interval would turn into a huge one in the cast to UINT.
UINT StepInterval() {
  int nInterval = 0;
  CKTDockingPaneManager::GetAnimationDelay(nullptr, &nInterval);
  return static_cast<UINT>(std::max(1, nInterval));
}

}  // namespace

// A frame without a tree has no pane to refuse, so the answer is FALSE and the action goes ahead.
BOOL CKTDockingPaneMiniWnd::NotifyFrameAction(int nAction) {
  CKTDockingPaneSplitterContainer* pTop = GetTopPane();
  return pTop ? pTop->NotifyPanes(nAction) : FALSE;
}

void CKTDockingPaneMiniWnd::ToggleRollUp() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  BOOL bTurnOff = m_bCollapsed;
  if (NotifyFrameAction(bTurnOff ? KTActionPinning : KTActionUnpinning)) return;
  if (bTurnOff) {
    // A frame that is partly or fully rolled up gets its full height back at once. One that is
    // fully open keeps the size it has now.
    if (m_nStep < m_nStepCount && m_nExpandedHeight > 0) {
      CRect rc;
      m_pWnd->GetWindowRect(&rc);
      m_pWnd->SetWindowPos(nullptr, 0, 0, rc.Width(), m_nExpandedHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The flags and both timers go together, or a late tick would go on shrinking a frame that is
    // no longer in roll-up mode.
    m_bCollapsed = FALSE;
    m_bOpen = FALSE;
    m_bRolling = FALSE;
    m_pWnd->KillTimer(kLeaveTimer);
    m_pWnd->KillTimer(kRollTimer);
  } else {
    SetRollUp(TRUE);
  }
  m_pWnd->Invalidate(FALSE);
  NotifyFrameAction(bTurnOff ? KTActionPinned : KTActionUnpinned);
}

void CKTDockingPaneMiniWnd::SetRollUp(BOOL bKeepOpen) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  // Equal step and count mean fully open.
  m_nStepCount = m_nStep = StepCount();
  CRect rc;
  m_pWnd->GetWindowRect(&rc);
  m_rcFrame = rc;
  // The present height becomes the full height, so the frame has to be open when this is called.
  m_nExpandedHeight = rc.Height();
  m_bCollapsed = TRUE;
  m_bOpen = TRUE;
  if (!bKeepOpen) {
    if (NotifyFrameAction(KTActionCollapsing)) return;
    // Step 0 gives a height of 0, which SetFrameHeight raises to the caption's.
    m_nStep = 0;
    SetFrameHeight(FALSE);
    m_bOpen = FALSE;
    m_pWnd->KillTimer(kLeaveTimer);
    m_pWnd->KillTimer(kRollTimer);
    NotifyFrameAction(KTActionCollapsed);
    return;
  }
  StopRolling();
  m_nLeaveCountdown = kLeaveTicks;
  m_pWnd->SetTimer(kLeaveTimer, kLeaveInterval, nullptr);
}

// Cuts the animation short at its present height. KTActionCollapsed is still sent, to match the
// KTActionCollapsing from when the roll began.
void CKTDockingPaneMiniWnd::StopRolling() {
  if (!m_bRolling) return;
  m_bRolling = FALSE;
  m_pWnd->KillTimer(kRollTimer);
  NotifyFrameAction(KTActionCollapsed);
}

void CKTDockingPaneMiniWnd::ExpandFrame() {
  // This is called on every mouse move over the caption, so it has to return quickly. A step above
  // 0 means that the frame is open or still on its way up, and then the mouse does not interrupt
  // it.
  if (!m_bCollapsed || m_nStep > 0 || !m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  // Step 0 can be reached with the animation's closing tick still to come, so rolling is ended
  // here first.
  StopRolling();
  if (NotifyFrameAction(KTActionExpanding)) return;
  m_bOpen = TRUE;
  m_nStepCount = m_nStep = StepCount();
  SetFrameHeight(TRUE);
  m_nLeaveCountdown = kLeaveTicksAfterOpening;
  m_pWnd->SetTimer(kLeaveTimer, kLeaveInterval, nullptr);
  NotifyFrameAction(KTActionExpanded);
}

void CKTDockingPaneMiniWnd::SetFrameHeight(BOOL bBringToTop) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  // Multiplying first keeps the precision: 300 at step 4 of 10 gives 120, while 4 / 10 in whole
  // numbers would be 0.
  int nHeight = m_nStepCount > 0 ? m_nExpandedHeight * m_nStep / m_nStepCount : m_nExpandedHeight;
  nHeight = std::max(nHeight, GetPaintManager()->GetCaptionHeight() + kRolledUpExtra);
  CRect rc;
  m_pWnd->GetWindowRect(&rc);
  m_pWnd->SetWindowPos(bBringToTop ? &CWnd::wndTop : nullptr, 0, 0, rc.Width(), nHeight,
                       SWP_NOMOVE | SWP_NOACTIVATE | (bBringToTop ? 0 : SWP_NOZORDER));
  m_pWnd->Invalidate(FALSE);
  // Paints at once, so that each step of the animation is seen.
  m_pWnd->UpdateWindow();
}

void CKTDockingPaneMiniWnd::OnLeaveTimer() {
  HWND hWnd = m_pWnd->GetSafeHwnd();
  HWND hFocus = ::GetFocus();
  // Focus inside the frame, a running roll, a mouse capture or the mouse over the frame only
  // pauses the countdown, which is not started again.
  if (hFocus && (hFocus == hWnd || ::IsChild(hWnd, hFocus))) return;
  if (m_bRolling || ::GetCapture()) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect rc;
  m_pWnd->GetWindowRect(&rc);
  if (rc.PtInRect(pt)) return;
  // From 6, five ticks return here and the sixth goes on.
  if (--m_nLeaveCountdown > 0) return;
  // After a refusal the panes are asked again once another full count has run out.
  if (NotifyFrameAction(KTActionCollapsing)) {
    m_nLeaveCountdown = kLeaveTicks;
    return;
  }
  // The open frame may have been resized since, so its height is read again. A partly rolled
  // height must not be stored as the full one.
  if (m_nStep >= m_nStepCount) m_nExpandedHeight = rc.Height();
  m_bRolling = TRUE;
  m_pWnd->SetTimer(kRollTimer, StepInterval(), nullptr);
  m_pWnd->KillTimer(kLeaveTimer);
}

void CKTDockingPaneMiniWnd::OnRollTimer() {
  // With 4 steps the ticks draw steps 3, 2, 1 and 0. A fifth takes the step to -1, draws nothing
  // and ends the roll, and the step is put back to 0 because ExpandFrame expects that.
  if (--m_nStep >= 0) {
    SetFrameHeight(FALSE);
    return;
  }
  m_nStep = 0;
  m_bRolling = FALSE;
  m_bOpen = FALSE;
  m_pWnd->KillTimer(kRollTimer);
  NotifyFrameAction(KTActionCollapsed);
}

void CKTDockingPaneMiniWnd::OnCaptionButtonClick(CKTDockingPaneCaptionButton* pButton) {
  switch (pButton->GetId()) {
    case KTCaptionButtonClose: {
      // Groups and panes are collected into separate lists first, because closing a pane changes
      // the tree being walked.
      std::vector<CKTDockingPaneBase*> groups;
      FindNodes(KTNodeTabbedContainer, groups);
      for (CKTDockingPaneBase* g : groups) {
        auto* pGroup = static_cast<CKTDockingPaneTabbedContainer*>(g);
        std::vector<CKTDockingPane*> panes = pGroup->GetPanes();
        for (CKTDockingPane* p : panes) pGroup->ClosePaneWithNotify(p);
      }
      return;
    }
    case KTCaptionButtonPin:
      ToggleRollUp();
      return;
  }
}

LRESULT CKTDockingPaneMiniWnd::HitTestBorder(CPoint ptScreen) const {
  // No sizing while the frame is rolled up or rolling, as its height is then not the full one.
  if (!m_pWnd || !m_pWnd->GetSafeHwnd() || (m_bCollapsed && !m_bOpen) || m_bRolling) return HTNOWHERE;
  CRect rc;
  m_pWnd->GetWindowRect(&rc);
  if (!rc.PtInRect(ptScreen)) return HTNOWHERE;
  // The right and bottom edges of a rectangle lie outside it: with a right of 200, the band is 197
  // to 199.
  BOOL bLeft = ptScreen.x < rc.left + kSizingBorder, bRight = ptScreen.x >= rc.right - kSizingBorder;
  if (ptScreen.y < rc.top + kSizingBorder) return bLeft ? HTTOPLEFT : bRight ? HTTOPRIGHT : HTTOP;
  if (ptScreen.y >= rc.bottom - kSizingBorder) return bLeft ? HTBOTTOMLEFT : bRight ? HTBOTTOMRIGHT : HTBOTTOM;
  if (bLeft) return HTLEFT;
  if (bRight) return HTRIGHT;
  return HTNOWHERE;
}

void CKTDockingPaneMiniWnd::GetFrameMinMaxInfo(MINMAXINFO* pInfo) const {
  pInfo->ptMinTrackSize.x = std::max<LONG>(pInfo->ptMinTrackSize.x, kMinFrameWidth);
  CKTDockingPaneSplitterContainer* pTop = GetTopPane();
  // Rolled up or rolling, only the least width applies. The tree's least height would keep the
  // frame from shrinking to its caption.
  if ((m_bCollapsed && !m_bOpen) || m_bRolling || !pTop || !m_pWnd) return;
  KTDockingMinMax mm;
  pTop->GetMinMaxInfo(&mm);
  // What border and caption take, drawn by the theme or by the system.
  CRect rc, rcWindow;
  m_pWnd->GetClientRect(&rc);
  m_pWnd->GetWindowRect(&rcWindow);
  CRect rcTree = GetTreeRect(rc);
  // With the themed border of 3 on each side and a client area as wide as the window, cx is 6, so
  // a tree minimum of 100 makes a frame minimum of 106.
  int cx = rcWindow.Width() - rcTree.Width(), cy = rcWindow.Height() - rcTree.Height();
  pInfo->ptMinTrackSize.x = std::max<LONG>(pInfo->ptMinTrackSize.x, mm.ptMinTrackSize.x + cx);
  pInfo->ptMinTrackSize.y = std::max<LONG>(pInfo->ptMinTrackSize.y, mm.ptMinTrackSize.y + cy);
  pInfo->ptMaxTrackSize.x = std::min<LONG>(pInfo->ptMaxTrackSize.x, mm.ptMaxTrackSize.x + cx);
  pInfo->ptMaxTrackSize.y = std::min<LONG>(pInfo->ptMaxTrackSize.y, mm.ptMaxTrackSize.y + cy);
}

BOOL CKTDockingPaneMiniWnd::OnWindowMessage(CWnd*, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)) {
    // Closing the frame closes its panes that may be closed; the frame
    // goes when its tree is empty.
    if (CKTDockingPaneCaptionButton* pClose = FindCaptionButton(KTCaptionButtonClose)) {
      // A point outside every button clears their hover state before the panes go.
      for (CKTDockingPaneCaptionButton* p : *m_pCaptionButtons) p->CheckForMouseOver(CPoint(-1, -1));
      OnCaptionButtonClick(pClose);
    }
    *pResult = 0;
    // Reported as handled, because the default WM_CLOSE would destroy the window even if panes
    // stay open.
    return TRUE;
  }
  // The casts to short keep the sign: left of the main monitor a low word of 0xFFF6 means x = -10.
  if (message == WM_NCHITTEST) {
    if (!IsThemed()) return FALSE;  // the system's frame answers
    *pResult = HitTestBorder(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    // Off the border the default answer applies, so the themed caption counts as client area and
    // its mouse messages reach OnWindowMouse.
    return *pResult != HTNOWHERE;
  }
  if (!IsThemed() && wParam == HTCAPTION &&
      (message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK || message == WM_NCRBUTTONUP)) {
    // The system caption starts the same drag, double click and menu as
    // the themed band.
    CPoint ptScreen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (message == WM_NCLBUTTONDOWN)
      OnCaptionPress(ptScreen);
    else if (message == WM_NCLBUTTONDBLCLK)
      OnCaptionDoubleClick();
    else
      OnCaptionMenu(ptScreen);
    *pResult = 0;
    return TRUE;
  }
  if (message == WM_SIZING) {
    // The edges being dragged snap to the frames around.
    *pResult = ::DefWindowProcA(m_pWnd->GetSafeHwnd(), message, wParam, lParam);
    // wParam names the edge being dragged, and lParam points to the proposed rectangle, which is
    // changed in place.
    if (CKTDockingPaneContext* pContext = GetDockingPaneManager()->GetDockingContext())
      pContext->SnapSizingRect(this, static_cast<int>(wParam), reinterpret_cast<LPRECT>(lParam));
    *pResult = TRUE;
    return TRUE;
  }
  if (message == WM_GETMINMAXINFO) {
    GetFrameMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
    *pResult = 0;
    return TRUE;
  }
  if (message != WM_TIMER) return FALSE;
  if (wParam == kLeaveTimer)
    OnLeaveTimer();
  else if (wParam == kRollTimer)
    OnRollTimer();
  else
    return FALSE;
  *pResult = 0;
  return TRUE;
}
