// Compiled alone: file-local names it shares with another file of its folder.
// The side panel's window: painting by the theme, the mouse on its caption
// and buttons, the drag from the caption, sizing at the edges that face
// the docking area, tooltips, and the roll-in machine (pin off: the panel
// rolls in to its caption once the mouse has left it, and opens on hover
// or click).
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_node_wnd.h"
#include "toolkit/docking/docking_side_panel.h"
#include "toolkit/foundation/draw_helpers.h"

namespace {

// Timer 1 watches for the mouse leaving, every 100 ms; timer 3 steps the
// roll-in animation.
constexpr UINT_PTR kLeaveTimer = 1;
constexpr UINT_PTR kRollTimer = 3;
constexpr UINT kLeaveInterval = 100;
// Ticks of the leave timer spent outside the panel before it rolls in: 6 at 100 ms is about 0.6 s.
// Ticks that OnLeaveTimer turns away early are not counted and do not restart the count.
constexpr int kLeaveTicks = 6;
constexpr int kLeaveTicksAfterOpening = 8;
// The sizing band along the edges, and the depth of its corner zones
// beyond it.
constexpr int kSizingBorder = 3;
constexpr int kSizingCorner = 8;
// A border point whose edge may not size.
constexpr LRESULT kNoSizing = HTSIZE;

int StepCount() {
  int nDuration = 0, nInterval = 0;
  CKTDockingPaneManager::GetAnimationDelay(&nDuration, &nInterval);
  return CKTDockingPaneSidePanel::RollInStepCount(nDuration, nInterval);
}

UINT StepInterval() {
  int nInterval = 0;
  CKTDockingPaneManager::GetAnimationDelay(nullptr, &nInterval);
  // SetTimer takes an unsigned interval, so a negative one would turn into a huge delay; 0 and
  // below become 1 ms.
  return static_cast<UINT>(std::max(1, nInterval));
}

}  // namespace

void CKTDockingPaneSidePanel::PaintWindow(CWnd*, CDC* pDC, CRect rcClient) {
  CKTDockingPaneCaptionButton* pPin = FindCaptionButton(KTCaptionButtonPin);
  const BOOL bPressed = pPin->m_bPressed;
  // The pin is drawn pressed while roll-in is on. The button's own flag is put back after
  // painting, so the drawn look does not leak into its real state.
  pPin->m_bPressed = bPressed || m_bRollIn;
  GetPaintManager()->DrawSidePanel(pDC, this, m_nSide, GetTitle(), m_bActive, rcClient);
  pPin->m_bPressed = bPressed;
}

// The selected pane's options decide for the whole group, so the buttons can change with the
// selected tab. Without a group or a selected pane no button shows.
BOOL CKTDockingPaneSidePanel::IsCaptionButtonVisible(const CKTDockingPaneCaptionButton* pButton) const {
  CKTDockingPane* pPane = GetGroup() ? GetGroup()->GetSelected() : nullptr;
  if (!pPane) return FALSE;
  if (pButton->GetId() == KTCaptionButtonClose) return !(pPane->GetOptions() & KTPaneNoCloseable);
  if (pButton->GetId() == KTCaptionButtonPin) return !(pPane->GetOptions() & KTPaneNoHideable);
  return TRUE;
}

void CKTDockingPaneSidePanel::ActivatePanel() {
  CKTDockingPaneTabbedContainer* pGroup = GetGroup();
  if (!pGroup) return;
  if (CKTDockingPane* pPane = pGroup->GetSelected())
    pPane->SetFocus();
  else if (CWnd* pWnd = pGroup->GetWnd())
    pWnd->SetFocus();
  GetDockingPaneManager()->SyncActivePane();
}

// The caller has just run ActivatePanel, whose focus change can run other code, so the button must
// still be down here or no drag starts. A nonzero answer from the panes to KTActionDragging also
// stops it.
void CKTDockingPaneSidePanel::StartPanelDrag(CPoint ptScreen) {
  CKTDockingPaneTabbedContainer* pGroup = GetGroup();
  if (!pGroup || !(::GetKeyState(VK_LBUTTON) & 0x8000) || !m_pWnd) return;
  if (pGroup->NotifyPanes(KTActionDragging)) return;
  CRect rc;
  m_pWnd->GetWindowRect(&rc);
  if (CKTDockingPaneContext* pContext = GetDockingPaneManager()->GetDockingContext())
    pContext->BeginDrag(pGroup, ptScreen.x, ptScreen.y, rc);
}

void CKTDockingPaneSidePanel::OnCaptionButtonClick(CKTDockingPaneCaptionButton* pButton) {
  if (pButton->GetId() == KTCaptionButtonPin) {
    TogglePanelPin();
    return;
  }
  if (pButton->GetId() != KTCaptionButtonClose || !GetGroup()) return;
  // The panes are asked from the last to the first.
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  // A copy of the list, since closing a pane can take it out of the group while the loop runs.
  std::vector<CKTDockingPane*> panes = GetGroup()->GetPanes();
  for (auto it = panes.rbegin(); it != panes.rend(); ++it) {
    CKTDockingPane* pPane = *it;
    if (pPane->GetOptions() & KTPaneNoCloseable) continue;
    // The reference keeps the pane alive through ClosePane, so that it can still be passed with
    // KTActionClosed.
    pPane->InternalAddRef();
    // A nonzero answer keeps this pane open; the loop still goes on to the others.
    if (!pManager->NotifyAction(KTActionClosing, pPane, this)) {
      pManager->ClosePane(pPane);
      pManager->NotifyAction(KTActionClosed, pPane, this);
    }
    pPane->InternalRelease();
  }
}

// ---- The mouse ----

BOOL CKTDockingPaneSidePanel::OnWindowMouse(CWnd*, UINT message, CPoint pt) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
  CRect rcClient;
  m_pWnd->GetClientRect(&rcClient);
  const CRect rcCaption = GetPaintManager()->GetSidePanelCaptionRect(rcClient, m_nSide);
  CKTDockingPaneCaptionButton* pButton = nullptr;
  for (CKTDockingPaneCaptionButton* p : *m_pCaptionButtons)
    if (p->IsVisible() && p->GetRect().PtInRect(pt)) pButton = p;
  switch (message) {
    case WM_LBUTTONDOWN: {
      // A press on a rolled-in panel opens it first, then acts on what lies under the mouse in the
      // opened window. A right-hand panel growing from 24 to 200 moves its client origin 176 to
      // the left, so x 10 becomes 186. That is why both the point and the button are looked up
      // again.
      if (m_bRollIn && !m_bOpen) {
        ExpandPanel();
        CPoint ptNow;
        ::GetCursorPos(&ptNow);
        m_pWnd->ScreenToClient(&ptNow);
        pt = ptNow;
        m_pWnd->UpdateWindow();
        pButton = nullptr;
        for (CKTDockingPaneCaptionButton* p : *m_pCaptionButtons)
          if (p->IsVisible() && p->GetRect().PtInRect(pt)) pButton = p;
      }
      ActivatePanel();
      if (pButton) {
        if (pButton->IsEnabled() && pButton->Click(m_pWnd, pt)) OnCaptionButtonClick(pButton);
        return TRUE;
      }
      if (rcCaption.PtInRect(pt)) {
        CPoint ptScreen = pt;
        m_pWnd->ClientToScreen(&ptScreen);
        StartPanelDrag(ptScreen);
      }
      return TRUE;
    }
    case WM_LBUTTONDBLCLK:
      // A double click on a button or below the caption is left to the default handling; on the
      // caption it toggles docking for the whole group.
      if (pButton || !rcCaption.PtInRect(pt) || !GetGroup()) return FALSE;
      GetDockingPaneManager()->ToggleDocking(GetGroup());
      return TRUE;
    case WM_RBUTTONUP: {
      // The request lives on the stack and is passed by address, so the pointer is good only
      // during the NotifyOwner call. Its pane is null when nothing is selected.
      DockingPaneMenuRequest request{};
      request.pPane = GetGroup() ? GetGroup()->GetSelected() : nullptr;
      request.pContainer = this;
      CPoint ptScreen = pt;
      m_pWnd->ClientToScreen(&ptScreen);
      request.pt = ptScreen;
      GetDockingPaneManager()->NotifyOwner(KTNotifyContextMenu, reinterpret_cast<LPARAM>(&request));
      return TRUE;
    }
    case WM_MOUSEMOVE:
      if (m_pCaptionButtons->CheckForMouseOver(pt)) m_pWnd->Invalidate(FALSE);
      if (m_bRollIn && !m_bOpen) {
        // Windows drops the tracking once it has sent the hover or leave message, so it is asked
        // for again on mouse moves while the panel is closed.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, m_pWnd->GetSafeHwnd(),
                            static_cast<DWORD>(m_nPanelHoverTime < 0 ? HOVER_DEFAULT : m_nPanelHoverTime)};
        ::TrackMouseEvent(&tme);
      }
      return FALSE;
    case WM_MOUSELEAVE:
      // No button contains (-1, -1), so this clears the highlight.
      if (m_pCaptionButtons->CheckForMouseOver(CPoint(-1, -1))) m_pWnd->Invalidate(FALSE);
      return FALSE;
    case WM_MOUSEHOVER:
      // Hovering opens the panel only while its top-level window is active, so a mouse resting
      // over a background window does not make panels spring open.
      if (m_bRollIn && !m_bOpen && IsTopLevelParentActive(m_pWnd->GetSafeHwnd())) ExpandPanel();
      return TRUE;
  }
  return FALSE;
}

INT_PTR CKTDockingPaneSidePanel::OnToolHitTest(CWnd* pWnd, CPoint pt, TOOLINFOA* pTI) {
  for (CKTDockingPaneCaptionButton* pButton : *m_pCaptionButtons) {
    if (!pButton->IsVisible() || !pButton->GetRect().PtInRect(pt)) continue;
    CString strTip = DockingResourceString(pButton->GetId());
    if (strTip.IsEmpty()) return -1;
    CKTToolTipContext::FillInToolInfo(pTI, pWnd->GetSafeHwnd(), pButton->GetRect(), pButton->GetId(), strTip);
    return pButton->GetId();
  }
  return -1;
}

// ---- Sizing ----

BOOL CKTDockingPaneSidePanel::CanSizeEdge(int nHit) const {
  // A panel sizes at both ends along its edge and at the side facing the area, but not at the side
  // on the edge itself. A left panel has top, bottom and right. Corner codes give FALSE here;
  // HitTestSizing builds corners from two single edges.
  const BOOL bAlongX = m_nSide == KTDockTop || m_nSide == KTDockBottom;
  switch (nHit) {
    case HTLEFT: return bAlongX || m_nSide == KTDockRight;
    case HTRIGHT: return bAlongX || m_nSide == KTDockLeft;
    case HTTOP: return !bAlongX || m_nSide == KTDockBottom;
    case HTBOTTOM: return !bAlongX || m_nSide == KTDockTop;
  }
  return FALSE;
}

// Works in screen coordinates. Take a left panel of 200 by 300 at the origin: (198, 295) is in the
// 3-pixel band and past 189 and 289, so it gives HTBOTTOMRIGHT. (1, 150) is on the fixed left edge
// and gives kNoSizing, while (1, 5) gives HTTOP because only the row may size. A closed panel has
// no sizing border.
LRESULT CKTDockingPaneSidePanel::HitTestSizing(CPoint ptScreen) const {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd() || (m_bRollIn && !m_bOpen)) return HTCLIENT;
  CRect rc;
  m_pWnd->GetWindowRect(&rc);
  CRect rcBand = rc;
  rcBand.DeflateRect(kSizingBorder, kSizingBorder);
  if (!rc.PtInRect(ptScreen) || rcBand.PtInRect(ptScreen)) return HTCLIENT;
  CRect rcInner = rcBand;
  rcInner.DeflateRect(kSizingCorner, kSizingCorner);
  // 0 top, 1 middle, 2 bottom; then left, middle, right.
  int nRow = 1;
  if (ptScreen.y < rcInner.top && CanSizeEdge(HTTOP)) nRow = 0;
  if (ptScreen.y >= rcInner.bottom && CanSizeEdge(HTBOTTOM)) nRow = 2;
  static const LRESULT kCodes[3][3] = {{HTTOPLEFT, HTTOP, HTTOPRIGHT},
                                       {HTLEFT, kNoSizing, HTRIGHT},
                                       {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT}};
  if (ptScreen.x < rcInner.left && CanSizeEdge(HTLEFT)) return kCodes[nRow][0];
  if (ptScreen.x >= rcInner.right && CanSizeEdge(HTRIGHT)) return kCodes[nRow][2];
  return kCodes[nRow][1];
}

CRect CKTDockingPaneSidePanel::DockingAreaOnSite() const {
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  CKTDockingPaneBase* pClient = pManager->GetClientPane();
  if (!pClient) return CRect(0, 0, 0, 0);
  CRect rc = pClient->GetWindowRect();
  const CRect& m = pManager->m_rcSideDockingMargins;
  rc.DeflateRect(m.left, m.top, m.right, m.bottom);
  return rc;
}

// Runs its own message loop until the button is released, Escape is pressed or the capture is
// lost. It does not start while another window of the thread has the capture.
void CKTDockingPaneSidePanel::TrackSizing(int nHit) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd() || ::GetCapture()) return;
  ActivatePanel();
  // A rolled-in panel is brought to full depth first, so that the start rectangle read below is
  // the open one.
  ExpandPanel();
  HWND hWnd = m_pWnd->GetSafeHwnd();
  ::SetCapture(hWnd);
  // Panels are packed in node-list order; moving this one to the end marks it as the one sized
  // last.
  GetLayout()->MoveNodeToEnd(this);
  const CRect rcArea = DockingAreaOnSite();
  CRect rcStart;
  m_pWnd->GetWindowRect(&rcStart);
  // Made relative to the area's corner, as m_rcPanel is.
  rcStart.OffsetRect(-rcArea.left, -rcArea.top);
  CPoint ptLast;
  ::GetCursorPos(&ptLast);
  const BOOL bLeft = nHit == HTLEFT || nHit == HTTOPLEFT || nHit == HTBOTTOMLEFT;
  const BOOL bRight = nHit == HTRIGHT || nHit == HTTOPRIGHT || nHit == HTBOTTOMRIGHT;
  const BOOL bTop = nHit == HTTOP || nHit == HTTOPLEFT || nHit == HTTOPRIGHT;
  const BOOL bBottom = nHit == HTBOTTOM || nHit == HTBOTTOMLEFT || nHit == HTBOTTOMRIGHT;
  CRect rc = rcStart;
  while (::GetCapture() == hWnd) {
    MSG msg;
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      // The quit goes on to the loop that waits for it.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) break;
    // Other messages are still dispatched, so painting and timers go on during the drag. Their
    // handlers may also take the capture away, which ends the loop.
    if (msg.message != WM_MOUSEMOVE) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
      continue;
    }
    // The casts to short keep negative coordinates, which occur when the mouse is left of or above
    // the window. Steps are measured in screen coordinates because the window itself can move
    // while it is sized.
    CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
    ::ClientToScreen(msg.hwnd, &pt);
    const CSize step = pt - ptLast;
    ptLast = pt;
    if (bLeft) rc.left += step.cx;
    if (bRight) rc.right += step.cx;
    if (bTop) rc.top += step.cy;
    if (bBottom) rc.bottom += step.cy;
    // Only the copy is clamped; rc follows the mouse freely. With a minimum width of 100, dragging
    // from 120 by -50 leaves rc at 70 and the panel at 100, and the edge moves again only once the
    // mouse has come back past 100.
    CRect rcNew = rc;
    ClampToMinMax(rcNew, nHit);
    m_rcPanel = rcNew;
    RecalcLayout();
    // OnWindowDestroyed clears m_pWnd, so the loop ends if the window went away during the layout.
    if (!m_pWnd) break;
  }
  if (::GetCapture() == hWnd) ::ReleaseCapture();
}

BOOL CKTDockingPaneSidePanel::OnWindowMessage(CWnd*, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_NCHITTEST: {
      const LRESULT nHit =
          HitTestSizing(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      *pResult = nHit;
      return TRUE;
    }
    case WM_NCLBUTTONDOWN:
      // The eight sizing codes from HTLEFT to HTBOTTOMRIGHT are consecutive, so one range test
      // covers edges and corners.
      if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT) {
        TrackSizing(static_cast<int>(wParam));
        *pResult = 0;
        return TRUE;
      }
      // A press on a border that may not size is swallowed, so the default handling does not act
      // on it.
      if (wParam == static_cast<WPARAM>(kNoSizing)) {
        *pResult = 0;
        return TRUE;
      }
      return FALSE;
    case WM_SIZE:
      if (m_pWnd) m_pWnd->Invalidate(FALSE);
      return FALSE;
    case WM_TIMER:
      if (wParam == kLeaveTimer)
        OnLeaveTimer();
      else if (wParam == kRollTimer)
        OnRollTimer();
      else
        return FALSE;
      *pResult = 0;
      return TRUE;
  }
  return FALSE;
}

// ---- Roll-in ----

void CKTDockingPaneSidePanel::SetPanelSize(BOOL bBringToTop) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  const BOOL bAlongX = m_nSide == KTDockTop || m_nSide == KTDockBottom;
  const long long nStored = bAlongX ? m_rcPanel.Height() : m_rcPanel.Width();
  const int nDepth = static_cast<int>(std::max<long long>(
      GetCaptionExtent(), m_nStepCount > 0 ? nStored * m_nStep / m_nStepCount : nStored));
  CRect rc;
  m_pWnd->GetWindowRect(&rc);
  m_pWnd->GetParent()->ScreenToClient(&rc);
  // The side on the docking edge stays where it is and the opposite side moves.
  switch (m_nSide) {
    case KTDockLeft: rc.right = rc.left + nDepth; break;
    case KTDockRight: rc.left = rc.right - nDepth; break;
    case KTDockTop: rc.bottom = rc.top + nDepth; break;
    default: rc.top = rc.bottom - nDepth; break;
  }
  m_pWnd->SetWindowPos(bBringToTop ? &CWnd::wndTop : nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOACTIVATE | (bBringToTop ? 0 : SWP_NOZORDER));
  m_pWnd->Invalidate(FALSE);
  // Painted at once, so that each animation step becomes visible.
  m_pWnd->UpdateWindow();
  CRect rcClient;
  m_pWnd->GetClientRect(&rcClient);
  GetPaintManager()->AdjustSidePanelClientRect(m_nSide, rcClient);
  if (CKTDockingPaneTabbedContainer* pGroup = GetGroup()) pGroup->OnSizeParent(m_pWnd, rcClient, nullptr);
}

void CKTDockingPaneSidePanel::StopRolling() {
  if (!m_bRolling) return;
  // Cleared before the panes are told, so a nested call from a handler returns at once.
  // KTActionCollapsed closes the KTActionCollapsing that OnLeaveTimer sent when the roll began.
  m_bRolling = FALSE;
  if (m_pWnd) m_pWnd->KillTimer(kRollTimer);
  if (GetGroup()) GetGroup()->NotifyPanes(KTActionCollapsed);
}

// Does nothing for a pinned panel. A roll under way is stopped first, so its timer cannot shrink
// the panel again after it has opened.
void CKTDockingPaneSidePanel::ExpandPanel() {
  if (!m_bRollIn || !m_pWnd || !m_pWnd->GetSafeHwnd() || !GetGroup()) return;
  StopRolling();
  if (GetGroup()->NotifyPanes(KTActionExpanding)) return;
  m_bOpen = TRUE;
  m_nStep = m_nStepCount;
  SetPanelSize(TRUE);
  m_nLeaveCountdown = kLeaveTicksAfterOpening;
  m_pWnd->SetTimer(kLeaveTimer, kLeaveInterval, nullptr);
  GetGroup()->NotifyPanes(KTActionExpanded);
}

void CKTDockingPaneSidePanel::SetPanelRollIn(BOOL bKeepOpen) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd() || !GetGroup()) return;
  // Step equal to step count means fully open; the count is read anew from the manager's animation
  // settings.
  m_nStepCount = m_nStep = StepCount();
  m_bRollIn = TRUE;
  m_bOpen = TRUE;
  // With bKeepOpen the panes are not asked. Then, or when they refuse, the panel stays open and
  // the leave timer rolls it in later; otherwise it closes in one go, without animation.
  if (bKeepOpen || GetGroup()->NotifyPanes(KTActionCollapsing)) {
    StopRolling();
    m_nLeaveCountdown = kLeaveTicks;
    m_pWnd->SetTimer(kLeaveTimer, kLeaveInterval, nullptr);
    return;
  }
  m_bOpen = FALSE;
  m_nStep = 0;
  SetPanelSize(FALSE);
  m_pWnd->KillTimer(kRollTimer);
  m_pWnd->KillTimer(kLeaveTimer);
  GetGroup()->NotifyPanes(KTActionCollapsed);
}

void CKTDockingPaneSidePanel::TogglePanelPin() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd() || !GetGroup()) return;
  // TRUE when roll-in is being switched off, that is, when the panel is pinned again.
  const BOOL bLeaving = m_bRollIn;
  if (GetGroup()->NotifyPanes(bLeaving ? KTActionPinning : KTActionUnpinning)) return;
  if (!bLeaving) {
    SetPanelRollIn(TRUE);
  } else {
    // A closed or half-rolled window is smaller than m_rcPanel, so it gets its full size back
    // before the layout runs.
    if (m_nStep < m_nStepCount)
      m_pWnd->SetWindowPos(nullptr, 0, 0, m_rcPanel.Width(), m_rcPanel.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bRollIn = FALSE;
    m_bOpen = FALSE;
    m_bRolling = FALSE;
    m_pWnd->KillTimer(kLeaveTimer);
    m_pWnd->KillTimer(kRollTimer);
    RecalcLayout();
  }
  if (m_pWnd) m_pWnd->Invalidate(FALSE);
  GetGroup()->NotifyPanes(bLeaving ? KTActionPinned : KTActionUnpinned);
}

void CKTDockingPaneSidePanel::OnLeaveTimer() {
  HWND hWnd = m_pWnd->GetSafeHwnd();
  HWND hFocus = ::GetFocus();
  // The panel stays open while it or a child has the focus, while any window of the thread has the
  // capture, or while the mouse is over it.
  if (hFocus && (hFocus == hWnd || ::IsChild(hWnd, hFocus))) return;
  if (m_bRolling || ::GetCapture()) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect rc;
  m_pWnd->GetWindowRect(&rc);
  if (rc.PtInRect(pt)) return;
  // Starting from 6, five ticks outside only count down and the sixth starts the roll.
  if (--m_nLeaveCountdown > 0) return;
  if (GetGroup()->NotifyPanes(KTActionCollapsing)) {
    // After a refusal the panes are asked again once a full countdown has passed.
    m_nLeaveCountdown = kLeaveTicks;
    return;
  }
  // m_bOpen stays TRUE until the roll ends in OnRollTimer, so a half-rolled panel still counts as
  // open.
  m_bRolling = TRUE;
  m_pWnd->SetTimer(kRollTimer, StepInterval(), nullptr);
  m_pWnd->KillTimer(kLeaveTimer);
}

void CKTDockingPaneSidePanel::OnRollTimer() {
  // With 5 steps the ticks show steps 4, 3, 2, 1 and 0; the sixth brings m_nStep to -1 and ends
  // the roll, after which it is set back to 0.
  if (--m_nStep >= 0) {
    SetPanelSize(FALSE);
    return;
  }
  m_nStep = 0;
  m_bRolling = FALSE;
  m_bOpen = FALSE;
  m_pWnd->KillTimer(kRollTimer);
  GetGroup()->NotifyPanes(KTActionCollapsed);
}
