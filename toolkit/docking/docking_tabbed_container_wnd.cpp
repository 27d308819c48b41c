// The tabbed container's window: made when the first pane arrives in the
// live layout, moved by the sizing pass, painted by the theme, and its
// clicks on caption buttons, caption and tabs. Presses start no drag (the
// drag context comes later).
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_node_wnd.h"

CKTDockingPaneTabbedContainer::~CKTDockingPaneTabbedContainer() { DestroyContainerWindow(); }

CWnd* CKTDockingPaneTabbedContainer::GetWnd() const { return m_pWnd; }

HWND CKTDockingPaneTabbedContainer::GetPaneHwnd() const { return m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr; }

void CKTDockingPaneTabbedContainer::CreateContainer() {
  CKTDockingPaneBase::CreateContainer();
  if (m_pWnd || GetLayout()->IsSnapshot()) return;
  CWnd* pSite = m_pDockingSite ? m_pDockingSite : GetDockingPaneManager()->GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  m_pWnd = new CKTDockingPaneNodeWnd(this);
  if (!m_pWnd->CreateFor("KTDockingPaneTabbedContainer", pSite,
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, CRect(0, 0, 0, 0)))
    DestroyNodeWindow(m_pWnd);
}

void CKTDockingPaneTabbedContainer::DestroyContainerWindow() {
  if (!m_pWnd) return;
  // The panes' windows are the owner's: they are parked on the site, not
  // destroyed with the container's window.
  if (HWND hWnd = m_pWnd->GetSafeHwnd()) {
    CKTDockingPaneManager* pManager = GetDockingPaneManager();
    HWND hPark = pManager->GetSafeHwnd() ? pManager->GetSafeHwnd() : nullptr;
    HWND hChild = ::GetWindow(hWnd, GW_CHILD);
    while (hChild) {
      HWND hNext = ::GetWindow(hChild, GW_HWNDNEXT);
      ::ShowWindow(hChild, SW_HIDE);
      if (hPark) ::SetParent(hChild, hPark);
      hChild = hNext;
    }
  }
  DestroyNodeWindow(m_pWnd);
}

void CKTDockingPaneTabbedContainer::ShowContainerWindow(BOOL bShow) {
  if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
}

void CKTDockingPaneTabbedContainer::PaintWindow(CDC* pDC, CRect rcClient) {
  GetPaintManager()->DrawPane(pDC, this, rcClient);
}

int CKTDockingPaneTabbedContainer::HitTest(CPoint pt) const {
  CRect rc(0, 0, m_rcWindow.Width(), m_rcWindow.Height());
  if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->GetClientRect(&rc);
  if (HasCaption() && GetPaintManager()->GetCaptionRect(this, rc).PtInRect(pt)) return -2;
  if (IsTabsVisible()) {
    std::vector<CRect> tabs = GetPaintManager()->GetTabRects(this, rc);
    for (size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i].PtInRect(pt)) return static_cast<int>(i);
  }
  return -1;
}

BOOL CKTDockingPaneTabbedContainer::OnWindowMouse(CWnd*, UINT message, CPoint pt) {
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  CKTDockingPaneCaptionButton* pButton = nullptr;
  if (HasCaption() && m_pCaptionButtons) {
    for (CKTDockingPaneCaptionButton* p : *m_pCaptionButtons)
      if (p->IsVisible() && p->GetRect().PtInRect(pt)) pButton = p;
  }
  int nHit = HitTest(pt);
  switch (message) {
    case WM_LBUTTONDOWN:
      if (pButton) {
        if (m_pSelectedPane) OnCaptionButtonClick(pButton);
        return TRUE;
      }
      if (nHit >= 0) {
        SelectPane(GetPaneByTab(nHit), TRUE, FALSE);
      } else if (m_pSelectedPane) {
        m_pSelectedPane->SetFocus();
      }
      pManager->SyncActivePane();
      return TRUE;
    case WM_LBUTTONDBLCLK:
      if (pButton) return TRUE;
      if (nHit == -2)
        OnCaptionDoubleClick();
      else if (nHit >= 0)
        OnTabDoubleClick(GetPaneByTab(nHit));
      return TRUE;
    case WM_RBUTTONDOWN:
      if (nHit >= 0) SelectPane(GetPaneByTab(nHit), TRUE, TRUE);
      pManager->NotifyOwner(KTNotifyRClick, reinterpret_cast<LPARAM>(static_cast<CKTDockingPaneBase*>(this)));
      return TRUE;
    case WM_RBUTTONUP: {
      DockingPaneMenuRequest request{};
      request.pPane = nHit >= 0 ? GetPaneByTab(nHit) : m_pSelectedPane;
      request.pContainer = this;
      CPoint ptScreen = pt;
      if (m_pWnd) m_pWnd->ClientToScreen(&ptScreen);
      request.pt = ptScreen;
      pManager->NotifyOwner(KTNotifyContextMenu, reinterpret_cast<LPARAM>(&request));
      return TRUE;
    }
    case WM_MOUSEMOVE:
      if (m_pCaptionButtons && m_pCaptionButtons->CheckForMouseOver(pt) && m_pWnd) m_pWnd->Invalidate(FALSE);
      return FALSE;
  }
  return FALSE;
}
