// The tabbed container: its panes, the selected one, its tabs, caption
// buttons, maximizing and its persisted values. Its window and mouse
// handling are in docking_tabbed_container_wnd.cpp.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_node_wnd.h"

CKTDockingPaneTabbedContainer::CKTDockingPaneTabbedContainer(CKTDockingPaneLayout* pLayout)
    : CKTDockingPaneBaseContainer(KTNodeTabbedContainer, pLayout) {
  // All five buttons exist from the start. IsCaptionButtonVisible decides at each moment which of
  // them apply, so Maximize and Restore are both in the list though at most one of them is
  // visible.
  m_pCaptionButtons = new CKTDockingPaneCaptionButtons;
  for (int nId : {KTCaptionButtonClose, KTCaptionButtonMaximize, KTCaptionButtonRestore, KTCaptionButtonPin,
                  KTCaptionButtonMenu})
    m_pCaptionButtons->push_back(new CKTDockingPaneCaptionButton(nId, this));
  // Tabs are reordered by the container's own tab drag.
  SetAllowReorder(FALSE);
}

// ---- Panes ----

void CKTDockingPaneTabbedContainer::AddPane(CKTDockingPane* pPane, BOOL bSetFocus) {
  // A pane has one parent at a time. Code that moves a pane between groups must call RemovePane on
  // the old one first, as Copy does.
  ASSERT(pPane && !pPane->GetContainer());
  // The window is made with the first pane that needs it. A snapshot layout has none, which is one
  // reason why the methods below test m_pWnd before using it.
  if (!m_pWnd && !GetLayout()->IsSnapshot()) CreateContainer();
  m_children.push_back(pPane);
  pPane->SetParentContainer(this);
  pPane->SetDockingSite(m_pDockingSite);
  // A new pane need not change the container's rectangle, so without this flag OnSizeParent would
  // see an unchanged rectangle and skip placing and redrawing the window.
  m_bRepositionPending = TRUE;
  GetDockingPaneManager()->RecalcFrameLayout(this, TRUE);
  // Each added pane becomes the selected one. A caller that adds several ends up on the last and
  // has to select another itself, as DoPropExchange does after its loop.
  SelectPane(pPane, bSetFocus, TRUE);
  if (m_pParent) m_pParent->OnChildContainerChanged(this);
}

void CKTDockingPaneTabbedContainer::InitFromPane(CKTDockingPane* pPane, CWnd* pSite) {
  // The site is set before AddPane, because AddPane hands m_pDockingSite on to the pane.
  m_pDockingSite = pSite;
  m_szDocking = pPane->m_szDocking;
  m_rcWindow = pPane->m_rcWindow;
  AddPane(pPane, FALSE);
  // AddPane has already selected the pane, so this call only gives it the focus.
  SelectPane(pPane, TRUE, TRUE);
}

// Changes the selection and, separately, moves the focus; the focus part also runs when pPane is
// already selected. A null pPane clears the selection and never takes the focus.
void CKTDockingPaneTabbedContainer::SelectPane(CKTDockingPane* pPane, BOOL bSetFocus, BOOL bDelayed) {
  if (pPane != m_pSelectedPane) {
    m_pSelectedPane = pPane;
    // The delayed way only sets flags and asks for a layout; OnSizeParent later rebuilds the tabs,
    // sizes the panes and clears the flags. The immediate way does that work now, inside the
    // current m_rcWindow.
    if (bDelayed) {
      m_bEnsureVisiblePending = TRUE;
      m_bRepositionPending = TRUE;
      GetDockingPaneManager()->RecalcFrameLayout(this, TRUE);
      if (m_pParent) m_pParent->OnChildContainerChanged(this);
    } else {
      OnChildChanged(TRUE);
      EnsureSelectedVisible();
    }
    if (m_pWnd && m_pWnd->GetSafeHwnd() && pPane) m_pWnd->SetWindowText(GetCaptionText());
  }
  if (!bSetFocus || !pPane) return;
  // An inactive container skips this. OnFocusChanged reports the pane once the focus is found
  // inside the window.
  if (m_bActive) GetDockingPaneManager()->SetActivePane(TRUE, pPane);
  pPane->SetFocus();
}

// Tab n stands for m_children[n], because UpdateTabs adds the tabs in child order. The negative
// results of HitTest, -1 and -2, give null here.
CKTDockingPane* CKTDockingPaneTabbedContainer::GetPaneByTab(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? static_cast<CKTDockingPane*>(m_children[nIndex]) : nullptr;
}

BOOL CKTDockingPaneTabbedContainer::IsTabsVisible() const {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
  // A group slid out of an auto-hide strip shows the strip's tab only.
  if (IsHidden()) return FALSE;
  return GetCount() > 1;
}

BOOL CKTDockingPaneTabbedContainer::HasCaption() const {
  return m_bShowCaption && m_pSelectedPane && !(m_pSelectedPane->GetOptions() & KTPaneNoCaption) &&
         GetDockingTheme()->DrawsCaptions();
}

// Mode 1 is vertical everywhere, mode 2 only when docked at the top or bottom, and mode 3 when the
// container is wider than tall: 400 by 150 gives TRUE, while 150 by 400 or a square gives FALSE.
// Other values give FALSE.
BOOL CKTDockingPaneTabbedContainer::IsCaptionVertical() const {
  switch (GetDockingPaneManager()->m_nCaptionDirection) {
    case 1:
      return TRUE;
    case 2: {
      int nDirection = GetDockingPaneManager()->GetPaneDirection(this);
      return nDirection == KTDockTop || nDirection == KTDockBottom;
    }
    case 3:
      return m_rcWindow.Width() > m_rcWindow.Height();
  }
  return FALSE;
}

CKTTabManagerItem* CKTDockingPaneTabbedContainer::FindTab(const CKTDockingPane* pPane) const {
  // Both counts are checked because the strip can lag behind the panes: AddPane extends m_children
  // at once, but the new tab appears only with the next UpdateTabs.
  for (int i = 0; i < GetItemCount() && i < GetCount(); ++i)
    if (m_children[i] == pPane) return GetItem(i);
  return nullptr;
}

// ---- Tabs ----

void CKTDockingPaneTabbedContainer::UpdateTabs() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  // While the depth is above zero, Reposition, RedrawControl and OnChildChanged do nothing, so
  // changes to the strip can't start another rebuild from inside this one. It is a counter, not a
  // flag, because OnSizeParent and OnChildChanged already hold it when they call here.
  ++m_nRefreshDepth;
  DeleteAllItems();
  SetCloseButtonMode(GetDockingPaneManager()->m_nTabCloseButtons);
  CKTTabManagerItem* pSelected = nullptr;
  for (CKTDockingPaneBase* p : m_children) {
    auto* pPane = static_cast<CKTDockingPane*>(p);
    CKTTabManagerItem* pItem = AddItem(GetItemCount());
    pItem->SetCaption(pPane->GetTabCaption());
    pItem->SetColor(pPane->GetItemColor());
    pItem->SetTooltip(pPane->GetTitle());
    pItem->SetEnabled((pPane->GetEnabled() & kPaneEnabledWindow) != 0);
    pItem->SetClosable(!(pPane->GetOptions() & KTPaneNoCloseable));
    if (pPane == m_pSelectedPane) pSelected = pItem;
  }
  // The base version only marks the tab. The override serves choices made on the strip and would
  // look up the pane again. With no selected pane, pSelected is null.
  CKTTabManager::SetSelectedItem(pSelected);
  if (m_pCaptionButtons) m_pCaptionButtons->CheckForMouseOver(CPoint(-1, -1));
  --m_nRefreshDepth;
}

void CKTDockingPaneTabbedContainer::EnsureSelectedVisible() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  ++m_nRefreshDepth;
  // The theme works in the window's own coordinates, so m_rcWindow is moved to the origin:
  // (200,50)-(500,350) becomes (0,0)-(300,300). This comes before EnsureVisible so that the tab is
  // scrolled against the current layout.
  GetPaneArea(m_rcWindow.IsRectEmpty() ? m_rcWindow : CRect(0, 0, m_rcWindow.Width(), m_rcWindow.Height()), TRUE);
  if (CKTTabManagerItem* pItem = FindTab(m_pSelectedPane)) EnsureVisible(pItem);
  m_pWnd->Invalidate(FALSE);
  --m_nRefreshDepth;
}

void CKTDockingPaneTabbedContainer::Reposition() {
  if (m_nRefreshDepth == 0) OnChildChanged(FALSE);
}

// Both bases have a method of this name. This one answers for the tab strip; the node's paint
// manager is reached through GetDockingTheme.
CKTTabPaintManager* CKTDockingPaneTabbedContainer::GetPaintManager() const {
  return GetDockingTheme()->GetPanelPaintManager();
}

void CKTDockingPaneTabbedContainer::RedrawControl(LPCRECT lpRect, BOOL) {
  if (m_nRefreshDepth == 0 && m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->InvalidateRect(lpRect, FALSE);
}

BOOL CKTDockingPaneTabbedContainer::DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw,
                                             CSize& szIcon) const {
  // With no item, the question is whether the strip shows icons at all. With an item, the result
  // tells whether its pane has an icon of the width in szIcon, and bDraw decides if it is also
  // drawn.
  if (!pItem) return GetPaintManager()->m_bShowIcons;
  CKTDockingPane* pPane = GetPaneByTab(pItem->GetIndex());
  CKTImageManagerIcon* pIcon = pPane ? pPane->GetIcon(szIcon.cx) : nullptr;
  if (!pIcon) return FALSE;
  if (bDraw) pItem->DrawImage(pDC, CRect(pt, szIcon), pIcon);
  return TRUE;
}

void CKTDockingPaneTabbedContainer::OnNavigateButtonClick(CKTTabManagerNavigateButton* pButton) {
  // A close button that belongs to a tab is handled here in full, so a click on a tab that isn't
  // closable has no effect. Other buttons, including a close button without an item, go to the
  // strip's own handling.
  if (pButton->GetID() == ktNavigateButtonClose && pButton->GetItem()) {
    if (pButton->GetItem()->IsClosable()) ClosePaneWithNotify(GetPaneByTab(pButton->GetItem()->GetIndex()));
    return;
  }
  CKTTabManager::OnNavigateButtonClick(pButton);
}

void CKTDockingPaneTabbedContainer::SetSelectedItem(CKTTabManagerItem* pItem) {
  // A tab chosen on the strip selects its pane, which updates the strip.
  CKTDockingPane* pPane = pItem ? GetPaneByTab(pItem->GetIndex()) : nullptr;
  // SelectPane can reach UpdateTabs, which deletes all the items, so pItem must not be used after
  // that call. The base call serves a null item and the pane already selected.
  if (pPane && pPane != m_pSelectedPane)
    SelectPane(pPane, TRUE, FALSE);
  else
    CKTTabManager::SetSelectedItem(pItem);
}

CString CKTDockingPaneTabbedContainer::GetCaptionText() const {
  return m_pSelectedPane ? m_pSelectedPane->GetTitle() : CString();
}

void CKTDockingPaneTabbedContainer::RemovePane(CKTDockingPaneBase* pNode) {
  auto it = std::find(m_children.begin(), m_children.end(), pNode);
  // A node that isn't a direct child is ignored.
  if (it == m_children.end()) return;
  ASSERT(pNode->GetType() == KTNodePane);
  CKTDockingPane* pPane = static_cast<CKTDockingPane*>(pNode);
  if (pPane == m_pDraggedPane) EndTabDrag();
  m_children.erase(it);
  // The tabs are rebuilt straight after the erase, so tab and child indexes agree again before the
  // parent is told.
  UpdateTabs();
  pPane->SetParentContainer(nullptr);
  if (m_pParent) m_pParent->OnChildContainerChanged(this);
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  if (m_children.empty()) {
    // OnFocusChanged returns early for an empty container, so the active state is ended here by
    // hand. The focus goes to the site first, before the window that may hold it is destroyed.
    if (m_bActive) {
      CWnd* pSite = pManager->GetSite();
      if (pSite && pSite->GetSafeHwnd()) pSite->SetFocus();
      m_bActive = FALSE;
      if (pManager->GetActivePane() == pPane) pManager->SetActivePane(FALSE, pPane);
    }
    DestroyContainerWindow();
  }
  m_bRepositionPending = TRUE;
  pManager->RecalcFrameLayout(this, TRUE);
  // Removing an unselected pane leaves the selection alone. Otherwise the last pane follows, not
  // the neighbour: with A, B and C, removing a selected A selects C. With no pane left, SelectPane
  // finds null already selected and returns.
  if (pPane == m_pSelectedPane) {
    m_pSelectedPane = nullptr;
    SelectPane(m_children.empty() ? nullptr : static_cast<CKTDockingPane*>(m_children.back()), TRUE, TRUE);
  }
}

// ---- Layout ----

BOOL CKTDockingPaneTabbedContainer::IsHidden() const {
  return m_pParent && m_pParent->GetType() == KTNodeAutoHidePanel;
}

void CKTDockingPaneTabbedContainer::GetMinMaxInfo(KTDockingMinMax* pInfo) const {
  CKTDockingPaneBase::GetMinMaxInfo(pInfo);
  if (IsEmpty()) return;
  if (IsOtherMaximized()) {
    // The cast holds because IsOtherMaximized is TRUE only when the parent is a splitter. The
    // maximum along the splitter's axis drops to 0, which makes room for the maximized group; the
    // decoration is still added below.
    const CKTDockingPaneSplitterContainer* pSplitter = static_cast<const CKTDockingPaneSplitterContainer*>(m_pParent);
    if (pSplitter->IsHorizontal())
      pInfo->ptMaxTrackSize.x = 0;
    else
      pInfo->ptMaxTrackSize.y = 0;
  } else {
    // All panes count, not just the selected one, so switching tabs doesn't change the limits. The
    // strictest wins: minimums of 100 and 150 give 150, maximums of 400 and 300 give 300.
    for (CKTDockingPaneBase* p : m_children) {
      KTDockingMinMax mm;
      p->GetMinMaxInfo(&mm);
      pInfo->ptMinTrackSize.x = std::max(pInfo->ptMinTrackSize.x, mm.ptMinTrackSize.x);
      pInfo->ptMinTrackSize.y = std::max(pInfo->ptMinTrackSize.y, mm.ptMinTrackSize.y);
      pInfo->ptMaxTrackSize.x = std::min(pInfo->ptMaxTrackSize.x, mm.ptMaxTrackSize.x);
      pInfo->ptMaxTrackSize.y = std::min(pInfo->ptMaxTrackSize.y, mm.ptMaxTrackSize.y);
    }
  }
  // The theme's decoration: what it takes off a large rectangle.
  constexpr int kProbe = 1000;
  // If the theme leaves 990 by 950 of the probe, cx is 10 and cy is 50, and a pane minimum of 100
  // by 100 becomes 110 by 150 for the container. The const GetPaneArea is used, which passes
  // bApply as FALSE.
  CRect rcProbe(0, 0, kProbe, kProbe);
  CRect rcArea = GetPaneArea(rcProbe);
  int cx = kProbe - rcArea.Width(), cy = kProbe - rcArea.Height();
  pInfo->ptMinTrackSize.x += cx;
  pInfo->ptMinTrackSize.y += cy;
  pInfo->ptMaxTrackSize.x += cx;
  pInfo->ptMaxTrackSize.y += cy;
}

CRect CKTDockingPaneTabbedContainer::GetPaneArea(CRect rc) const {
  GetDockingTheme()->AdjustClientRect(const_cast<CKTDockingPaneTabbedContainer*>(this), rc, FALSE);
  return rc;
}

CRect CKTDockingPaneTabbedContainer::GetPaneArea(CRect rc, BOOL bApply) {
  GetDockingTheme()->AdjustClientRect(this, rc, bApply);
  return rc;
}

void CKTDockingPaneTabbedContainer::SizePanes(CRect rcArea, AFX_SIZEPARENTPARAMS* pParams) {
  // Unselected panes are called too, with an empty rectangle, so that they give up the area they
  // had while selected.
  for (CKTDockingPaneBase* p : m_children)
    p->OnSizeParent(m_pDockingSite, p == m_pSelectedPane ? rcArea : CRect(0, 0, 0, 0), pParams);
}

void CKTDockingPaneTabbedContainer::OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
  m_pDockingSite = pSite;
  m_rcWindow = rect;
  // A null hDWP marks MFC's query pass, which only measures: the site and rectangle are recorded
  // but no window is touched. Having no pParams at all is not a query and goes on.
  if (pParams && !pParams->hDWP) return;
  if (m_pWnd && m_pWnd->GetSafeHwnd()) {
    CRect rcNow;
    m_pWnd->GetWindowRect(&rcNow);
    // GetWindowRect gives screen coordinates, while rect is relative to the parent, so they can be
    // compared only after this conversion.
    if (CWnd* pParent = m_pWnd->GetParent()) pParent->ScreenToClient(&rcNow);
    if (rcNow != rect || m_bRepositionPending) {
      m_pWnd->SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
      m_pWnd->Invalidate(FALSE);
      m_bRepositionPending = FALSE;
    }
  }
  ++m_nRefreshDepth;
  UpdateTabs();
  --m_nRefreshDepth;
  // The pin shows while docked (1) or auto-hidden (3), never floating (0).
  if (CKTDockingPaneCaptionButton* pPin = FindCaptionButton(KTCaptionButtonPin))
    pPin->m_dwState = IsHidden() ? 3 : FindAncestorOfType(KTNodeFloatingFrame) ? 0 : 1;
  ++m_nRefreshDepth;
  CRect rcArea = GetPaneArea(CRect(0, 0, rect.Width(), rect.Height()), TRUE);
  --m_nRefreshDepth;
  // The theme's result is relative to the window, but panes are placed in the same coordinates as
  // rect. With rect at (100,200), an area starting at (2,20) moves to (102,220).
  rcArea.OffsetRect(rect.TopLeft());
  SizePanes(rcArea, pParams);
  if (m_bEnsureVisiblePending) {
    m_bEnsureVisiblePending = FALSE;
    EnsureSelectedVisible();
  }
}

void CKTDockingPaneTabbedContainer::OnChildChanged(BOOL bReposition) {
  // A call made during a rebuild is dropped, not queued; the method that raised the depth finishes
  // the work itself.
  if (!m_pWnd || !m_pWnd->GetSafeHwnd() || !m_pParent || m_nRefreshDepth) return;
  ++m_nRefreshDepth;
  UpdateTabs();
  CRect rcArea = GetPaneArea(CRect(0, 0, m_rcWindow.Width(), m_rcWindow.Height()), TRUE);
  --m_nRefreshDepth;
  rcArea.OffsetRect(m_rcWindow.TopLeft());
  // A change of the strip alone, as from Reposition, needs only new tabs and a redraw. TRUE also
  // gives the panes their rectangles again, which a changed selection needs.
  if (bReposition) SizePanes(rcArea, nullptr);
  m_pWnd->Invalidate(FALSE);
  m_pParent->OnChildChanged(bReposition);
}

void CKTDockingPaneTabbedContainer::OnFocusChanged() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd() || IsEmpty()) return;
  HWND hWnd = m_pWnd->GetSafeHwnd();
  HWND hFocus = ::GetFocus();
  // A focused window whose owner lies inside the container also counts as focus inside, so the
  // group stays active meanwhile. Only one step of ownership is followed.
  HWND hOwner = hFocus ? ::GetWindow(hFocus, GW_OWNER) : nullptr;
  BOOL bFocus = hFocus && (hFocus == hWnd || ::IsChild(hWnd, hFocus) || (hOwner && ::IsChild(hWnd, hOwner)));
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  // The manager hears only of changes. The second branch covers focus that stayed inside while the
  // selected pane changed, where m_bActive alone would show no difference.
  if (bFocus != m_bActive) {
    m_bActive = bFocus;
    pManager->SetActivePane(bFocus, m_pSelectedPane);
    m_pWnd->Invalidate(FALSE);
  } else if (m_bActive && pManager->GetActivePane() != m_pSelectedPane) {
    pManager->SetActivePane(TRUE, m_pSelectedPane);
  }
}

void CKTDockingPaneTabbedContainer::SetDockingSite(CWnd* pSite) {
  m_pDockingSite = pSite;
  // The window is reparented only when its parent really differs. Without a window, the site is
  // just recorded and passed on to the panes.
  if (m_pWnd && m_pWnd->GetSafeHwnd() && pSite && pSite->GetSafeHwnd() && ::GetParent(m_pWnd->GetSafeHwnd()) != pSite->GetSafeHwnd())
    ::SetParent(m_pWnd->GetSafeHwnd(), pSite->GetSafeHwnd());
  for (CKTDockingPaneBase* p : m_children) p->SetDockingSite(pSite);
}

void CKTDockingPaneTabbedContainer::OnParentContainerChanged(CKTDockingPaneBase* pParent) {
  SetDockingSite(pParent->GetDockingSite());
  m_bShowCaption = TRUE;
  if (pParent->GetType() == KTNodeAutoHidePanel) ShowContainerWindow(FALSE);
}

// ---- Maximizing ----

// The parent splitter when the maximize option applies to it.
static const CKTDockingPaneSplitterContainer* MaximizableParent(const CKTDockingPaneTabbedContainer* pContainer) {
  const CKTDockingPaneBaseContainer* pParent = pContainer->GetContainer();
  if (!pParent || pParent->GetType() != KTNodeSplitterContainer) return nullptr;
  if (!pContainer->GetDockingPaneManager()->m_bShowMaximizeButton) return nullptr;
  return static_cast<const CKTDockingPaneSplitterContainer*>(pParent);
}

BOOL CKTDockingPaneTabbedContainer::IsMaximizable() const {
  const CKTDockingPaneSplitterContainer* pParent = MaximizableParent(this);
  if (!pParent) return FALSE;
  // Counts the groups that share the splitter. Empty children are skipped, a client container
  // rules maximizing out, and a nested splitter neither counts nor forbids: two groups beside one
  // give TRUE, a single group gives FALSE.
  int nGroups = 0;
  for (CKTDockingPaneBase* p : pParent->GetChildren()) {
    if (p->IsEmpty()) continue;
    if (p->GetType() == KTNodeClientContainer) return FALSE;
    if (p->GetType() == KTNodeTabbedContainer) ++nGroups;
  }
  return nGroups > 1;
}

BOOL CKTDockingPaneTabbedContainer::IsOtherMaximized() const {
  const CKTDockingPaneSplitterContainer* pParent = MaximizableParent(this);
  if (m_bMaximized || !pParent) return FALSE;
  for (CKTDockingPaneBase* p : pParent->GetChildren())
    if (p->GetType() == KTNodeTabbedContainer && !p->IsEmpty() &&
        static_cast<CKTDockingPaneTabbedContainer*>(p)->IsMaximized())
      return TRUE;
  return FALSE;
}

void CKTDockingPaneTabbedContainer::Maximize() {
  if (!m_pDockingSite || !m_pParent) return;
  // One pass sets this group's flag and clears its siblings', so at most one filled group per
  // splitter is maximized. Empty groups are passed over here and ignored by IsOtherMaximized too.
  for (CKTDockingPaneBase* p : m_pParent->GetChildren())
    if (p->GetType() == KTNodeTabbedContainer && !p->IsEmpty())
      static_cast<CKTDockingPaneTabbedContainer*>(p)->m_bMaximized = (p == this);
  GetDockingPaneManager()->RecalcFrameLayout(this, FALSE);
}

void CKTDockingPaneTabbedContainer::Restore() {
  if (!m_pDockingSite || !m_pParent) return;
  m_bMaximized = FALSE;
  GetDockingPaneManager()->RecalcFrameLayout(this, FALSE);
}

void CKTDockingPaneTabbedContainer::StoreDockingSize() {
  int nDirection = GetLayout()->GetPaneDirection(this);
  // Only the size across the docked edge is kept. A group docked left at 250 by 600 stores 250 in
  // cx, for itself and its non-empty panes, and leaves cy as it was.
  BOOL bWidth = nDirection == KTDockLeft || nDirection == KTDockRight;
  if (bWidth)
    m_szDocking.cx = m_rcWindow.Width();
  else
    m_szDocking.cy = m_rcWindow.Height();
  for (CKTDockingPaneBase* p : m_children) {
    if (p->IsEmpty()) continue;
    if (bWidth)
      p->m_szDocking.cx = m_rcWindow.Width();
    else
      p->m_szDocking.cy = m_rcWindow.Height();
  }
}

// ---- Caption buttons and double clicks ----

BOOL CKTDockingPaneTabbedContainer::IsCaptionButtonVisible(const CKTDockingPaneCaptionButton* pButton) const {
  DWORD dwOptions = m_pSelectedPane ? m_pSelectedPane->GetOptions() : 0;
  switch (pButton->GetId()) {
    case KTCaptionButtonClose:
      return m_pSelectedPane && !(dwOptions & KTPaneNoCloseable);
    case KTCaptionButtonPin:
      // OnSizeParent sets the state: 1 and 3 have the low bit and show the pin, 0 hides it.
      return m_pSelectedPane && !(dwOptions & KTPaneNoHideable) && (pButton->m_dwState & 1);
    case KTCaptionButtonMaximize:
      return IsMaximizable() && !m_bMaximized;
    case KTCaptionButtonRestore:
      return IsMaximizable() && m_bMaximized;
    case KTCaptionButtonMenu:
      return m_pSelectedPane && (dwOptions & KTPaneHasMenuButton);
  }
  return TRUE;
}

void CKTDockingPaneTabbedContainer::ClosePaneWithNotify(CKTDockingPane* pPane) {
  if (!pPane || (pPane->GetOptions() & KTPaneNoCloseable)) return;
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  // The extra reference keeps the pane alive through the closing, since it is still passed to the
  // second notification. A nonzero answer to the first one refuses the close.
  pPane->InternalAddRef();
  if (!pManager->NotifyAction(KTActionClosing, pPane, this)) {
    pManager->ClosePane(pPane);
    pManager->NotifyAction(KTActionClosed, pPane, this);
  }
  pPane->InternalRelease();
}

void CKTDockingPaneTabbedContainer::OnCaptionButtonClick(CKTDockingPaneCaptionButton* pButton) {
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  switch (pButton->GetId()) {
    case KTCaptionButtonPin:
      // For an auto-hidden group the pin docks it again, whole or just the selected pane by the
      // manager's option. Otherwise it sends the selected pane into hiding.
      if (IsHidden()) {
        pManager->ToggleDocking(pManager->m_bHideGroupOnButtonClick ? static_cast<CKTDockingPaneBase*>(this)
                                                                    : m_pSelectedPane);
        return;
      }
      if (!m_pSelectedPane || pManager->NotifyAction(KTActionUnpinning, m_pSelectedPane, this)) return;
      {
        // The pane is held in a local because hiding it can make another pane the selected one.
        // The size is stored before HidePane, while m_rcWindow is the docked rectangle and the
        // pane still a child.
        CKTDockingPane* pPane = m_pSelectedPane;
        pPane->InternalAddRef();
        StoreDockingSize();
        pManager->HidePane(pPane);
        pManager->NotifyAction(KTActionUnpinned, pPane, this);
        pPane->InternalRelease();
      }
      return;
    case KTCaptionButtonClose:
      if (pManager->m_bCloseGroupOnButtonClick) {
        // Last to first; a refused pane stays, the others close.
        std::vector<CKTDockingPaneBase*> panes = m_children;
        for (auto it = panes.rbegin(); it != panes.rend(); ++it) {
          // Closing a pane can change m_children, hence the loop over a copy. The test skips panes
          // that left the group while an earlier one was being closed.
          if (ContainsPane(*it)) ClosePaneWithNotify(static_cast<CKTDockingPane*>(*it));
        }
      } else {
        ClosePaneWithNotify(m_pSelectedPane);
      }
      return;
    case KTCaptionButtonMaximize:
      Maximize();
      return;
    case KTCaptionButtonRestore:
      Restore();
      return;
  }
}

void CKTDockingPaneTabbedContainer::OnCaptionDoubleClick() {
  DWORD dwOptions = m_pSelectedPane ? m_pSelectedPane->GetOptions() : 0;
  // Each state has its own veto: the hideable option while auto-hidden, the double-click option
  // otherwise. With no selected pane the options are 0 and nothing is vetoed.
  if (IsHidden() ? (dwOptions & KTPaneNoHideable) : (dwOptions & KTPaneNoCaptionDoubleClick)) return;
  GetDockingPaneManager()->ToggleDocking(this);
}

void CKTDockingPaneTabbedContainer::OnTabDoubleClick(CKTDockingPane* pPane) {
  if (!pPane || (pPane->GetOptions() & KTPaneNoTabDoubleClick)) return;
  GetDockingPaneManager()->ToggleDocking(pPane);
}

// ---- Copying and persistence ----

void CKTDockingPaneTabbedContainer::Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap,
                                         DWORD dwIgnoredOptions) {
  ASSERT(pSource->GetType() == KTNodeTabbedContainer);
  auto* pFrom = const_cast<CKTDockingPaneTabbedContainer*>(static_cast<const CKTDockingPaneTabbedContainer*>(pSource));
  m_bActive = FALSE;
  m_pSelectedPane = nullptr;
  m_pDockingSite = GetDockingPaneManager()->GetSite();
  m_rcWindow = pFrom->m_rcWindow;
  m_szDocking = pFrom->m_szDocking;
  m_bShowCaption = TRUE;
  // The maximized state is carried over only into another layout. Within the same layout the new
  // group keeps its own value.
  if (pFrom->GetLayout() != GetLayout()) m_bMaximized = pFrom->m_bMaximized;

  CKTDockingPane* pSelected = nullptr;
  std::vector<CKTDockingPaneBase*> panes = pFrom->m_children;
  for (CKTDockingPaneBase* p : panes) {
    CKTDockingPane* pPane = static_cast<CKTDockingPane*>(p);
    CKTDockingPane* pAdded = nullptr;
    // With a map the panes are cloned and the source keeps its own. Without one they are moved,
    // and panes with an ignored option stay behind. The loop runs over a copy of the list because
    // RemovePane erases from the source.
    if (pMap) {
      pAdded = static_cast<CKTDockingPane*>(pPane->Clone(GetLayout(), pMap, 0));
    } else if (!(pPane->GetOptions() & dwIgnoredOptions)) {
      pFrom->RemovePane(pPane);
      pAdded = pPane;
    }
    if (!pAdded) continue;
    AddPane(pAdded, FALSE);
    if (pPane == pFrom->m_pSelectedPane) pSelected = pAdded;
  }
  if (pSelected) SelectPane(pSelected, FALSE, TRUE);
}

BOOL CKTDockingPaneTabbedContainer::DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) {
  ExchangeDockingSize(pPX);
  int nCount = GetCount();
  PX_Int(pPX, "Panes", nCount);
  int nSelected = m_pSelectedPane ? m_pSelectedPane->m_nIndex : 0;
  PX_Int(pPX, "Selected", nSelected, 0);
  constexpr UINT kSchemaWithMaximized = 32;
  // The test is strict: schema 32 has no such value and m_bMaximized stays as it is, while schema
  // 33 carries it.
  if (pPX->GetSchema() > kSchemaWithMaximized) PX_Bool(pPX, "Maximized", m_bMaximized, FALSE);

  if (!pPX->IsLoading()) {
    for (int k = 0; k < nCount; ++k) {
      CString strKey;
      // The keys count from 1, so m_children[0] is stored as Pane-1. Loading below must build the
      // same names.
      strKey.Format("Pane-%d", k + 1);
      int nIndex = m_children[k]->m_nIndex;
      PX_Int(pPX, strKey, nIndex, 0);
    }
    return TRUE;
  }
  // The count comes from stored data and is checked before any pane is taken: with 5 entries in
  // nodes, at most 4 panes are accepted.
  if (nCount < 0 || !pContext || nCount >= static_cast<int>(pContext->nodes.size())) return FALSE;
  for (int k = 0; k < nCount; ++k) {
    CString strKey;
    strKey.Format("Pane-%d", k + 1);
    int nIndex = 0;
    PX_Int(pPX, strKey, nIndex, 0);
    CKTDockingPaneBase* pNode = TakeLoadedChild(pContext, nIndex, {KTNodePane});
    // Loading stops at the first index that yields no pane. Those added in earlier turns stay in
    // the container.
    if (!pNode) return FALSE;
    AddPane(static_cast<CKTDockingPane*>(pNode), FALSE);
  }
  // AddPane has left the last pane selected, so the stored one is found again by its index. A
  // stored 0 means none, and the last pane stays selected.
  for (CKTDockingPaneBase* p : m_children)
    if (p->m_nIndex == nSelected && nSelected > 0) SelectPane(static_cast<CKTDockingPane*>(p), FALSE, TRUE);
  return TRUE;
}
