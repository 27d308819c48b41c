// The auto-hide strip's window and the sliding out of its groups. A click
// on a tab slides that pane's group out beside the strip, a second click
// slides it in. The slide runs in steps on timer 2; timer 1 watches for
// the mouse leaving and timer 3 slides the group back in.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_node_wnd.h"

namespace {

constexpr UINT_PTR kLeaveTimer = 1;
constexpr UINT_PTR kSlideOutTimer = 2;
constexpr UINT_PTR kSlideInTimer = 3;
constexpr UINT kLeaveInterval = 100;
// Ticks outside the group and the strip before it slides in.
constexpr int kLeaveTicks = 6;
// A positive animation delay scales the steps by the extent.
constexpr double kDelayStepFactor = 50.0;

UINT SlideInterval() {
  int nInterval = 0;
  CKTDockingPaneManager::GetAnimationDelay(nullptr, &nInterval);
  return static_cast<UINT>(std::max(1, nInterval));
}

}  // namespace

int CKTDockingPaneAutoHidePanel::SlideStepCount(int nExtent) {
  int nDuration = 0, nInterval = 0;
  double dDelay = CKTDockingPaneManager::GetAnimationDelay(&nDuration, &nInterval);
  if (dDelay == 0.0 || nInterval <= 0) return 1;
  int nSteps = dDelay > 0 ? static_cast<int>(dDelay * nExtent * kDelayStepFactor / nInterval) : nDuration / nInterval;
  return std::max(1, nSteps);
}

CKTDockingPaneAutoHidePanel::~CKTDockingPaneAutoHidePanel() { DestroyNodeWindow(m_pWnd); }

HWND CKTDockingPaneAutoHidePanel::GetPaneHwnd() const { return m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr; }

void CKTDockingPaneAutoHidePanel::OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
  m_pDockingSite = pSite;
  m_rcArea = rect;
  m_rcWindow = TakeStrip(m_rcArea);
  if (pParams && !pParams->hDWP) return;
  if (GetLayout()->IsSnapshot() || !pSite || !pSite->GetSafeHwnd()) return;
  if (m_rcWindow.IsRectEmpty()) {
    DestroyNodeWindow(m_pWnd);
    return;
  }
  if (!m_pWnd) {
    m_pWnd = new CKTDockingPaneNodeWnd(this);
    if (!m_pWnd->CreateFor("KTDockingPaneAutoHidePanel", pSite, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                           m_rcWindow)) {
      DestroyNodeWindow(m_pWnd);
      return;
    }
  }
  m_pWnd->SetWindowPos(nullptr, m_rcWindow.left, m_rcWindow.top, m_rcWindow.Width(), m_rcWindow.Height(),
                       SWP_NOACTIVATE | SWP_NOZORDER);
  m_pWnd->Invalidate(FALSE);
  if (m_pSlidOut) PlaceForStep();
}

void CKTDockingPaneAutoHidePanel::PlaceForStep() {
  if (!m_pSlidOut) return;
  CRect rc = GetSlideRect(m_pSlidOut);
  BOOL bAcross = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  int nFull = bAcross ? rc.Width() : rc.Height();
  int nShown = (m_nSlideStep + 1) * nFull / std::max(1, m_nSlideSteps);
  switch (m_nDirection) {
    case KTDockLeft:
      rc.right = rc.left + nShown;
      break;
    case KTDockRight:
      rc.left = rc.right - nShown;
      break;
    case KTDockTop:
      rc.bottom = rc.top + nShown;
      break;
    default:
      rc.top = rc.bottom - nShown;
      break;
  }
  m_pSlidOut->OnSizeParent(m_pDockingSite, rc, nullptr);
  m_pSlidOut->ShowContainerWindow(TRUE);
  if (CWnd* pWnd = m_pSlidOut->GetWnd())
    pWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CKTDockingPaneAutoHidePanel::StopSlideTimers() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  m_pWnd->KillTimer(kLeaveTimer);
  m_pWnd->KillTimer(kSlideOutTimer);
  m_pWnd->KillTimer(kSlideInTimer);
}

void CKTDockingPaneAutoHidePanel::OnLeaveTimer() {
  CKTDockingPaneTabbedContainer* pGroup = m_pSlidOut;
  if (!pGroup) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect rcGroup(0, 0, 0, 0), rcStrip(0, 0, 0, 0);
  if (CWnd* pWnd = pGroup->GetWnd()) pWnd->GetWindowRect(&rcGroup);
  m_pWnd->GetWindowRect(&rcStrip);
  CWnd* pSite = GetDockingPaneManager()->GetSite();
  HWND hTop = pSite && pSite->GetSafeHwnd() ? ::GetAncestor(pSite->GetSafeHwnd(), GA_ROOT) : nullptr;
  BOOL bAppActive = hTop && ::GetActiveWindow() == hTop;
  HWND hGroup = pGroup->GetPaneHwnd();
  HWND hFocus = ::GetFocus();
  BOOL bFocusInside = hFocus && hGroup && (hFocus == hGroup || ::IsChild(hGroup, hFocus));
  if (!bFocusInside && !rcGroup.PtInRect(pt) && !rcStrip.PtInRect(pt) && !m_bSlidingIn && bAppActive) {
    if (--m_nLeaveCountdown > 0) return;
    if (GetDockingPaneManager()->NotifyAction(KTActionCollapsing, pGroup->GetSelected(), pGroup)) {
      m_nLeaveCountdown = kLeaveTicks;
      return;
    }
    m_bSlidingIn = TRUE;
    m_pWnd->SetTimer(kSlideInTimer, SlideInterval(), nullptr);
    return;
  }
  m_nLeaveCountdown = kLeaveTicks;
  if (m_bSlidingIn && (rcGroup.PtInRect(pt) || rcStrip.PtInRect(pt) || bFocusInside)) {
    // Coming back reverses the slide.
    m_bSlidingIn = FALSE;
    m_pWnd->KillTimer(kSlideInTimer);
    m_pWnd->SetTimer(kSlideOutTimer, SlideInterval(), nullptr);
  }
}

BOOL CKTDockingPaneAutoHidePanel::OnWindowMessage(CWnd*, UINT message, WPARAM wParam, LPARAM, LRESULT* pResult) {
  if (message != WM_TIMER) return FALSE;
  *pResult = 0;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  switch (wParam) {
    case kLeaveTimer:
      OnLeaveTimer();
      return TRUE;
    case kSlideOutTimer:
      if (m_bSlidingIn || !m_pSlidOut) return TRUE;
      if (++m_nSlideStep >= m_nSlideSteps) {
        m_nSlideStep = m_nSlideSteps - 1;
        m_pWnd->KillTimer(kSlideOutTimer);
        pManager->NotifyAction(KTActionExpanded, m_pSlidOut->GetSelected(), m_pSlidOut);
        return TRUE;
      }
      PlaceForStep();
      return TRUE;
    case kSlideInTimer: {
      CKTDockingPaneTabbedContainer* pGroup = m_pSlidOut;
      if (!pGroup) return TRUE;
      if (--m_nSlideStep >= 0) {
        PlaceForStep();
        return TRUE;
      }
      StopSlideTimers();
      m_bSlidingIn = FALSE;
      m_nSlideStep = 0;
      m_pSlidOut = nullptr;
      pGroup->ShowContainerWindow(FALSE);
      pManager->NotifyAction(KTActionCollapsed, pGroup->GetSelected(), pGroup);
      return TRUE;
    }
  }
  return FALSE;
}

CRect CKTDockingPaneAutoHidePanel::GetSlideRect(const CKTDockingPaneTabbedContainer* pGroup) const {
  CRect rc = m_rcArea;
  int nMin = GetDockingPaneManager()->m_nMinimumPaneSize;
  BOOL bVertical = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  int nExtent = bVertical ? rc.Width() : rc.Height();
  int nDepth = bVertical ? pGroup->m_szDocking.cx : pGroup->m_szDocking.cy;
  // At least the minimum pane size, and the minimum left uncovered.
  nDepth = std::max(nMin + 4, std::min(nDepth, nExtent - nMin));
  switch (m_nDirection) {
    case KTDockLeft:
      rc.right = rc.left + nDepth;
      break;
    case KTDockRight:
      rc.left = rc.right - nDepth;
      break;
    case KTDockTop:
      rc.bottom = rc.top + nDepth;
      break;
    default:
      rc.top = rc.bottom - nDepth;
      break;
  }
  return rc;
}

void CKTDockingPaneAutoHidePanel::SlideOut(CKTDockingPane* pPane) {
  CKTDockingPaneTabbedContainer* pGroup = pPane ? pPane->GetTabbedContainer() : nullptr;
  if (!pGroup || pGroup->GetContainer() != this) return;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  if (m_pSlidOut && m_pSlidOut != pGroup) SlideIn();
  if (!m_pSlidOut && pManager->NotifyAction(KTActionExpanding, pPane, pGroup)) return;
  pGroup->SelectPane(pPane, FALSE, FALSE);
  BOOL bAlreadyOut = m_pSlidOut == pGroup;
  m_pSlidOut = pGroup;
  pGroup->m_bShowCaption = TRUE;
  if (bAlreadyOut) {
    PlaceForStep();
    return;
  }
  CRect rcFull = GetSlideRect(pGroup);
  BOOL bAcross = m_nDirection == KTDockLeft || m_nDirection == KTDockRight;
  // The step count scales by the extent across the slide.
  m_nSlideSteps = m_pWnd && m_pWnd->GetSafeHwnd() ? SlideStepCount(bAcross ? rcFull.Height() : rcFull.Width()) : 1;
  m_nSlideStep = 0;
  m_bSlidingIn = FALSE;
  PlaceForStep();
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) {
    pManager->NotifyAction(KTActionExpanded, pPane, pGroup);
    return;
  }
  StopSlideTimers();
  if (m_nSlideSteps > 1)
    m_pWnd->SetTimer(kSlideOutTimer, SlideInterval(), nullptr);
  else
    pManager->NotifyAction(KTActionExpanded, pPane, pGroup);
  m_nLeaveCountdown = kLeaveTicks;
  m_pWnd->SetTimer(kLeaveTimer, kLeaveInterval, nullptr);
}

void CKTDockingPaneAutoHidePanel::SlideIn() {
  CKTDockingPaneTabbedContainer* pGroup = m_pSlidOut;
  if (!pGroup) return;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  if (pManager->NotifyAction(KTActionCollapsing, pGroup->GetSelected(), pGroup)) return;
  StopSlideTimers();
  m_bSlidingIn = FALSE;
  m_pSlidOut = nullptr;
  pGroup->ShowContainerWindow(FALSE);
  pManager->NotifyAction(KTActionCollapsed, pGroup->GetSelected(), pGroup);
}

void CKTDockingPaneAutoHidePanel::PaintWindow(CWnd*, CDC* pDC, CRect rcClient) {
  GetPaintManager()->DrawAutoHideStrip(pDC, this, rcClient);
}

CKTDockingPane* CKTDockingPaneAutoHidePanel::HitTestTab(CPoint pt) const {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return nullptr;
  CRect rc;
  m_pWnd->GetClientRect(&rc);
  std::vector<CRect> tabs = GetPaintManager()->GetAutoHideTabRects(this, rc);
  size_t n = 0;
  for (CKTDockingPaneBase* pGroup : m_children) {
    auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pGroup);
    for (int i = 0; i < pTabbed->GetCount() && n < tabs.size(); ++i, ++n)
      if (tabs[n].PtInRect(pt)) return pTabbed->GetPaneByTab(i);
  }
  return nullptr;
}

BOOL CKTDockingPaneAutoHidePanel::OnWindowMouse(CWnd*, UINT message, CPoint pt) {
  if (!m_pWnd) return FALSE;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  CKTDockingPane* pPane = HitTestTab(pt);
  BOOL bShown = pPane && m_pSlidOut && m_pSlidOut == pPane->GetTabbedContainer() && m_pSlidOut->GetSelected() == pPane;
  switch (message) {
    case WM_MOUSEMOVE:
      if (pPane) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_pWnd->GetSafeHwnd();
        tme.dwHoverTime = m_nPanelHoverTime < 0 ? HOVER_DEFAULT : static_cast<DWORD>(m_nPanelHoverTime);
        ::TrackMouseEvent(&tme);
      }
      return TRUE;
    case WM_MOUSEHOVER: {
      // Pointing at a tab slides its pane out, unless it asks for a click.
      CWnd* pSite = pManager->GetSite();
      HWND hTop = pSite && pSite->GetSafeHwnd() ? ::GetAncestor(pSite->GetSafeHwnd(), GA_ROOT) : nullptr;
      if (pPane && !bShown && !(pPane->GetOptions() & KTPaneSlideOutOnClick) && hTop && ::GetActiveWindow() == hTop)
        SlideOut(pPane);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      if (!pPane) return FALSE;
      if (!bShown) SlideOut(pPane);
      if (m_pSlidOut && m_pSlidOut->GetSelected() == pPane) pPane->SetFocus();
      return TRUE;
    case WM_RBUTTONDOWN:
      if (pPane) pManager->NotifyOwner(KTNotifyRClick, reinterpret_cast<LPARAM>(static_cast<CKTDockingPaneBase*>(pPane)));
      return TRUE;
    case WM_RBUTTONUP: {
      DockingPaneMenuRequest request{};
      request.pPane = pPane;
      request.pContainer = this;
      CPoint ptScreen = pt;
      m_pWnd->ClientToScreen(&ptScreen);
      request.pt = ptScreen;
      pManager->NotifyOwner(KTNotifyContextMenu, reinterpret_cast<LPARAM>(&request));
      return TRUE;
    }
  }
  return FALSE;
}
