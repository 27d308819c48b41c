// The auto-hide strip's window and the sliding out of its groups. A click
// on a tab slides that pane's group out beside the strip, a second click
// slides it in. The group shows at once: the slide animation and the
// timers that slide a group in when the mouse leaves come with the
// sliding window.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_node_wnd.h"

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
  if (m_pSlidOut) m_pSlidOut->OnSizeParent(pSite, GetSlideRect(m_pSlidOut), nullptr);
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
  m_pSlidOut = pGroup;
  pGroup->m_bShowCaption = TRUE;
  pGroup->OnSizeParent(m_pDockingSite, GetSlideRect(pGroup), nullptr);
  pGroup->ShowContainerWindow(TRUE);
  if (CWnd* pWnd = pGroup->GetWnd()) pWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pManager->NotifyAction(KTActionExpanded, pPane, pGroup);
}

void CKTDockingPaneAutoHidePanel::SlideIn() {
  CKTDockingPaneTabbedContainer* pGroup = m_pSlidOut;
  if (!pGroup) return;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  if (pManager->NotifyAction(KTActionCollapsing, pGroup->GetSelected(), pGroup)) return;
  m_pSlidOut = nullptr;
  pGroup->ShowContainerWindow(FALSE);
  pManager->NotifyAction(KTActionCollapsed, pGroup->GetSelected(), pGroup);
}

void CKTDockingPaneAutoHidePanel::PaintWindow(CDC* pDC, CRect rcClient) {
  GetPaintManager()->DrawAutoHideStrip(pDC, this, rcClient);
}

BOOL CKTDockingPaneAutoHidePanel::OnWindowMouse(CWnd*, UINT message, CPoint pt) {
  if (message != WM_LBUTTONDOWN || !m_pWnd) return FALSE;
  CRect rc;
  m_pWnd->GetClientRect(&rc);
  std::vector<CRect> tabs = GetPaintManager()->GetAutoHideTabRects(this, rc);
  size_t n = 0;
  for (CKTDockingPaneBase* pGroup : m_children) {
    auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pGroup);
    for (int i = 0; i < pTabbed->GetCount() && n < tabs.size(); ++i, ++n) {
      if (!tabs[n].PtInRect(pt)) continue;
      CKTDockingPane* pPane = pTabbed->GetPaneByTab(i);
      if (m_pSlidOut == pTabbed && pTabbed->GetSelected() == pPane)
        SlideIn();
      else
        SlideOut(pPane);
      return TRUE;
    }
  }
  return FALSE;
}
