// The tabbed container's window: made when the first pane arrives in the
// live layout, moved by the sizing pass, painted by the theme; its presses
// on caption buttons, caption and tabs, the tab drag that reorders panes,
// double clicks, right clicks, help, the drag-over tab switching and the
// container's accessible object. A press on the caption, or a tab dragged
// off the strip, starts a docking drag.
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_node_wnd.h"

// Input arrives through OnWindowMouse and OnWindowMessage, is resolved by HitTestCaptionButton and
// HitTest, and ends in a selection, an owner notification or a docking drag. HitTest answers -2
// for the caption, -1 for nothing, and otherwise a tab index for GetPaneByTab. m_pDraggedPane and
// m_tabSnapshot carry a tab drag from the press to EndTabDrag. The mouse handlers rely on the
// window that CreateContainer makes. Accessible children are numbered in one sequence: 1 is the
// selected pane's window, then come the panes, then the caption buttons.
BEGIN_INTERFACE_MAP(CKTDockingPaneTabbedContainer, CCmdTarget)
  INTERFACE_PART(CKTDockingPaneTabbedContainer, IID_IAccessible, Accessible)
END_INTERFACE_MAP()

namespace {

// How long a drag must rest on a point before its tab is selected (mode 2).
constexpr DWORD kDragOverRestTime = 300;
// Help ids of panes are offset by this.
constexpr LRESULT kHelpIdBase = 0x20000;

}  // namespace

CKTDockingPaneTabbedContainer::~CKTDockingPaneTabbedContainer() { DestroyContainerWindow(); }

CWnd* CKTDockingPaneTabbedContainer::GetWnd() const { return m_pWnd; }

HWND CKTDockingPaneTabbedContainer::GetPaneHwnd() const { return m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr; }

void CKTDockingPaneTabbedContainer::CreateContainer() {
  CKTDockingPaneBase::CreateContainer();
  // A second call keeps the window already made, and a snapshot layout gets none, so the rest of
  // the class has to cope with a null m_pWnd.
  if (m_pWnd || GetLayout()->IsSnapshot()) return;
  // A container without a docking site of its own becomes a child of the manager's site.
  CWnd* pSite = m_pDockingSite ? m_pDockingSite : GetDockingPaneManager()->GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  m_pWnd = new CKTDockingPaneNodeWnd(this);
  if (!m_pWnd->CreateFor("KTDockingPaneTabbedContainer", pSite,
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, CRect(0, 0, 0, 0))) {
    DestroyNodeWindow(m_pWnd);
    return;
  }
  m_dropTarget.Register(m_pWnd);
}

void CKTDockingPaneTabbedContainer::DestroyContainerWindow() {
  if (!m_pWnd) return;
  // The drag ends while the window handle still exists, because EndTabDrag compares that handle
  // with the capture window before releasing it.
  EndTabDrag();
  // The drop registration belongs to the window handle, so it is revoked before the window goes.
  m_dropTarget.Revoke();
  // The panes' windows are the owner's: they are parked on the site, not
  // destroyed with the container's window.
  if (HWND hWnd = m_pWnd->GetSafeHwnd()) {
    CKTDockingPaneManager* pManager = GetDockingPaneManager();
    HWND hPark = pManager->GetSafeHwnd() ? pManager->GetSafeHwnd() : nullptr;
    HWND hChild = ::GetWindow(hWnd, GW_CHILD);
    while (hChild) {
      // The next sibling is fetched before SetParent, which takes the child out of this sibling
      // chain and would end the walk early.
      HWND hNext = ::GetWindow(hChild, GW_HWNDNEXT);
      ::ShowWindow(hChild, SW_HIDE);
      // With no manager window to park on, a child is only hidden and keeps its parent.
      if (hPark) ::SetParent(hChild, hPark);
      hChild = hNext;
    }
  }
  DestroyNodeWindow(m_pWnd);
}

void CKTDockingPaneTabbedContainer::ShowContainerWindow(BOOL bShow) {
  // SW_SHOWNA shows the window without activating it, so a layout pass does not steal the
  // activation.
  if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
}

void CKTDockingPaneTabbedContainer::PaintWindow(CWnd*, CDC* pDC, CRect rcClient) {
  GetDockingTheme()->DrawPane(pDC, this, rcClient);
}

// ---- Hit testing ----

int CKTDockingPaneTabbedContainer::HitTest(CPoint pt) const {
  // Points are in client coordinates. Until there is a window, the layout rectangle moved to the
  // origin stands in for the client area.
  CRect rc(0, 0, m_rcWindow.Width(), m_rcWindow.Height());
  if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->GetClientRect(&rc);
  if (HasCaption() && rc.PtInRect(pt)) {
    CRect rcRest = rc;
    // The theme cuts the caption off rcRest, so whatever lies in rc but outside rcRest counts as
    // caption. That includes borders the theme trims: the Visio look takes 3 pixels off the right
    // and bottom, and a point there also gives -2.
    GetDockingTheme()->AdjustCaptionRect(this, rcRest);
    if (!rcRest.PtInRect(pt)) return -2;
  }
  if (IsTabsVisible()) {
    if (CKTTabManagerItem* pItem = CKTTabManager::HitTest(pt)) return pItem->GetIndex();
  }
  return -1;
}

CKTDockingPaneCaptionButton* CKTDockingPaneTabbedContainer::HitTestCaptionButton(CPoint pt) const {
  // Without a caption the buttons are not drawn, so whatever rectangles they still hold must not
  // catch a press.
  if (!HasCaption() || !m_pCaptionButtons) return nullptr;
  for (CKTDockingPaneCaptionButton* p : *m_pCaptionButtons)
    if (p->IsVisible() && p->GetRect().PtInRect(pt)) return p;
  return nullptr;
}

// Tells whether a point lies on the caption or the tab strip. Both rc and pt are in screen
// coordinates, since rc is combined with the site's window rectangle. With a caption height of 16
// the strip is 19 deep, so a pane whose top is at 100 matches rows 100 to 118.
BOOL CKTDockingPaneTabbedContainer::IsPointInAttachArea(CRect rc, CPoint pt) const {
  BOOL bVertical = IsCaptionVertical();
  int nDepth = GetDockingTheme()->GetCaptionHeight() + 3;
  CRect rcStrip = rc;
  if (m_bShowCaption) {
    if (bVertical) {
      rcStrip.right = rcStrip.left + nDepth;
      rc.left = rcStrip.right;
    } else {
      rcStrip.bottom = rcStrip.top + nDepth;
      rc.top = rcStrip.bottom;
    }
  } else {
    // Without a caption, the part of the site's window before the pane, above it or to its left,
    // serves as the strip. If the site has no window, rcStrip starts as rc and is cut to zero
    // size, so it matches nothing.
    CWnd* pSite = GetDockingSite();
    if (pSite && pSite->GetSafeHwnd()) pSite->GetWindowRect(&rcStrip);
    if (bVertical)
      rcStrip.right = rc.left;
    else
      rcStrip.bottom = rc.top;
  }
  if (rcStrip.PtInRect(pt)) return TRUE;
  if (!IsTabsVisible()) return FALSE;
  CRect rcTabs = rc;
  // Tabs are measured up from the bottom edge: a bottom of 400 and a tab height of 20 give rows
  // 380 to 399.
  rcTabs.top = rcTabs.bottom - GetDockingTheme()->GetTabHeight();
  return rcTabs.PtInRect(pt);
}

LRESULT CKTDockingPaneTabbedContainer::GetHelpHitTest(CPoint pt) const {
  int nHit = HitTest(pt);
  // A point off the tabs asks for help on the selected pane, and 0 is returned when there is none.
  // A pane without a help id falls back on its own id, so id 5 gives 0x20005.
  CKTDockingPane* pPane = nHit >= 0 ? GetPaneByTab(nHit) : m_pSelectedPane;
  if (!pPane) return 0;
  return kHelpIdBase + (pPane->m_nHelpId ? pPane->m_nHelpId : pPane->GetId());
}

// ---- The mouse ----

void CKTDockingPaneTabbedContainer::SetFocusInside() {
  // Callers follow this with SyncActivePane, so the focus has to be inside the group by the time
  // it returns, even when the pane has no child window.
  if (m_pSelectedPane && m_pSelectedPane->GetChild())
    m_pSelectedPane->SetFocus();
  else if (m_pWnd && m_pWnd->GetSafeHwnd())
    m_pWnd->SetFocus();
}

// The order of the tests matters. Buttons lie inside the caption, so they are tried before HitTest
// could report -2, and PerformClick may consume a press before it is read as a tab.
void CKTDockingPaneTabbedContainer::OnLButtonDown(CPoint pt) {
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  if (CKTDockingPaneCaptionButton* pButton = HitTestCaptionButton(pt)) {
    SetFocusInside();
    pManager->SyncActivePane();
    if (!m_pSelectedPane) return;
    if (pButton->GetId() == KTCaptionButtonMenu) {
      // The flag stays set while the owner handles the notification, so the button is drawn
      // pressed for as long as a menu shown from that call is open.
      pButton->m_bPressed = TRUE;
      RedrawPane();
      CRect rcButton = pButton->GetRect();
      m_pWnd->ClientToScreen(&rcButton);
      BOOL bRightToLeft = (m_pWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
      // The request lives on the stack, so the owner has to be done with it before NotifyOwner
      // returns.
      DockingPaneMenuRequest request{};
      request.pPane = m_pSelectedPane;
      request.pContainer = this;
      // The menu hangs from the button's lower left corner, or the lower right one in a mirrored
      // window.
      request.pt = CPoint(bRightToLeft ? rcButton.right : rcButton.left, rcButton.bottom);
      request.rcExclude = rcButton;
      pManager->NotifyOwner(KTNotifyContextMenu, reinterpret_cast<LPARAM>(&request));
      pButton->m_bPressed = FALSE;
      RedrawPane();
      return;
    }
    // The selection is tested again here, after Click has run, instead of relying on the test
    // above.
    if (pButton->Click(m_pWnd, pt) && m_pSelectedPane) OnCaptionButtonClick(pButton);
    return;
  }
  if (IsTabsVisible() && PerformClick(m_pWnd->GetSafeHwnd(), pt, TRUE)) return;
  int nHit = HitTest(pt);
  if (nHit == -2 && !IsHidden()) {
    // The caption: activates, and a press still held drags the group.
    SetFocusInside();
    pManager->SyncActivePane();
    // The focus change can run other code first, so the button's state is read again: a press
    // already released only activates. A nonzero NotifyAction is the owner's refusal and also
    // prevents the drag.
    if ((::GetKeyState(VK_LBUTTON) & 0x8000) && m_pSelectedPane &&
        !pManager->NotifyAction(KTActionDragging, m_pSelectedPane, this)) {
      CPoint ptScreen = pt;
      m_pWnd->ClientToScreen(&ptScreen);
      if (CKTDockingPaneContext* pContext = pManager->GetDockingContext()) pContext->Drag(this, ptScreen.x, ptScreen.y);
    }
    return;
  }
  if (nHit >= 0) {
    CKTDockingPane* pPane = GetPaneByTab(nHit);
    // If the owner refuses the drag, the tab is still selected, but without m_pDraggedPane or the
    // capture later moves cannot reorder anything.
    if (pManager->NotifyAction(KTActionDragging, pPane, this)) {
      SelectPane(pPane, TRUE, FALSE);
    } else {
      // Tab rectangles are frozen before the selection changes anything. Say a narrow tab at 0-60
      // is dragged to x=70, over a wide one at 60-200. After the swap the wide tab covers 0-140,
      // so live rectangles would swap them back on the next move; the frozen ones keep x=70 in
      // slot 1, where the dragged pane now is.
      m_tabSnapshot.clear();
      for (int i = 0; i < GetItemCount(); ++i) m_tabSnapshot.push_back(GetItem(i)->GetRect());
      m_pDraggedPane = pPane;
      SelectPane(pPane, TRUE, FALSE);
      // The capture keeps moves coming after the pointer leaves the window, which the step from
      // reordering to a docking drag depends on.
      m_pWnd->SetCapture();
    }
    m_pWnd->Invalidate(FALSE);
    return;
  }
  SetFocusInside();
  pManager->SyncActivePane();
}

void CKTDockingPaneTabbedContainer::OnMouseMove(CPoint pt) {
  if (IsTabsVisible()) PerformMouseMove(m_pWnd->GetSafeHwnd(), pt);
  if (!m_pDraggedPane) {
    if (m_pCaptionButtons && m_pCaptionButtons->CheckForMouseOver(pt)) m_pWnd->Invalidate(FALSE);
    return;
  }
  int nDragged = -1, nOver = -1;
  // The pane's index is looked up on each move, because earlier swaps have changed it.
  for (int i = 0; i < GetCount(); ++i)
    if (m_children[i] == m_pDraggedPane) nDragged = i;
  for (size_t i = 0; i < m_tabSnapshot.size(); ++i)
    if (m_tabSnapshot[i].PtInRect(pt)) nOver = static_cast<int>(i);
  // Snapshot slot i stands for m_children[i]. The test against GetCount guards the swap in case
  // panes have left since the press.
  if (nOver >= 0 && nOver < GetCount()) {
    if (nOver != nDragged && nDragged >= 0) {
      // Only two panes trade places, so a jump from slot 0 to slot 2 turns A B C into C B A.
      std::swap(m_children[static_cast<size_t>(nOver)], m_children[static_cast<size_t>(nDragged)]);
      OnChildChanged(TRUE);
    }
    return;
  }
  // A slot past the current count is still on the strip, so it does not start a docking drag.
  if (nOver >= 0) return;
  // Off the strip: a docking drag of the pane takes over.
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  // A refusal leaves the tab drag running, and the owner is asked again on the next move off the
  // strip.
  if (pManager->NotifyAction(KTActionDetaching, m_pDraggedPane, this)) return;
  // The capture is given up before the docking drag begins. This also clears m_pDraggedPane, which
  // is why the drag below uses m_pSelectedPane, selected by the press.
  EndTabDrag();
  CPoint ptScreen = pt;
  m_pWnd->ClientToScreen(&ptScreen);
  if (CKTDockingPaneContext* pContext = pManager->GetDockingContext(); pContext && m_pSelectedPane)
    pContext->Drag(m_pSelectedPane, ptScreen.x, ptScreen.y);
}

void CKTDockingPaneTabbedContainer::EndTabDrag() {
  if (!m_pDraggedPane) return;
  // The state is cleared first because ReleaseCapture sends WM_CAPTURECHANGED back to this window.
  // That calls EndTabDrag again, and the null pointer makes the inner call return at once.
  m_pDraggedPane = nullptr;
  m_tabSnapshot.clear();
  if (m_pWnd && m_pWnd->GetSafeHwnd() && ::GetCapture() == m_pWnd->GetSafeHwnd()) ::ReleaseCapture();
}

BOOL CKTDockingPaneTabbedContainer::OnWindowMouse(CWnd*, UINT message, CPoint pt) {
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  switch (message) {
    case WM_LBUTTONDOWN:
      OnLButtonDown(pt);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(pt);
      return TRUE;
    case WM_MOUSELEAVE:
      // A leave is handled as a move to (-1, -1), a point outside the client area, so hover
      // highlights are dropped by the usual path.
      OnMouseMove(CPoint(-1, -1));
      return TRUE;
    case WM_LBUTTONUP:
    // Losing the capture to another window ends the drag just as releasing the button does.
    case WM_CAPTURECHANGED:
      EndTabDrag();
      return FALSE;
    case WM_LBUTTONDBLCLK: {
      // Buttons sit inside the caption, so without this test a quick second press on one would
      // count as a caption double click.
      if (HitTestCaptionButton(pt)) return TRUE;
      if (IsTabsVisible() && HitTestNavigateButton(pt, FALSE)) return TRUE;
      int nHit = HitTest(pt);
      if (nHit == -2)
        OnCaptionDoubleClick();
      else if (nHit >= 0)
        OnTabDoubleClick(GetPaneByTab(nHit));
      return TRUE;
    }
    case WM_RBUTTONDOWN: {
      int nHit = HitTest(pt);
      if (nHit >= 0) {
        // The tab under the pointer is selected before the owner is told, so the owner finds that
        // pane current.
        SelectPane(GetPaneByTab(nHit), TRUE, TRUE);
        pManager->RecalcFrameLayout(this, FALSE);
      }
      SetFocusInside();
      pManager->SyncActivePane();
      // The cast to the base comes before the conversion to LPARAM because a base subobject may
      // have a different address. The receiver has to cast back to CKTDockingPaneBase.
      pManager->NotifyOwner(KTNotifyRClick, reinterpret_cast<LPARAM>(static_cast<CKTDockingPaneBase*>(this)));
      return TRUE;
    }
    case WM_RBUTTONUP: {
      int nHit = HitTest(pt);
      DockingPaneMenuRequest request{};
      request.pPane = nHit >= 0 ? GetPaneByTab(nHit) : m_pSelectedPane;
      request.pContainer = this;
      CPoint ptScreen = pt;
      if (m_pWnd) m_pWnd->ClientToScreen(&ptScreen);
      request.pt = ptScreen;
      pManager->NotifyOwner(KTNotifyContextMenu, reinterpret_cast<LPARAM>(&request));
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CKTDockingPaneTabbedContainer::OnWindowMessage(CWnd*, UINT message, WPARAM wParam, LPARAM lParam,
                                                    LRESULT* pResult) {
  switch (message) {
    case WM_HELPHITTEST:
      *pResult = GetHelpHitTest(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return TRUE;
    case WM_GETOBJECT:
      // Object ids are negative 32-bit values, so lParam is cut to LONG to compare correctly in
      // 64-bit builds too.
      if (static_cast<LONG>(lParam) != OBJID_CLIENT) return FALSE;
      *pResult = LresultFromObject(IID_IAccessible, wParam, &m_xAccessible);
      return TRUE;
  }
  return FALSE;
}

INT_PTR CKTDockingPaneTabbedContainer::OnToolHitTest(CWnd* pWnd, CPoint pt, TOOLINFOA* pTI) {
  // Buttons are tested before the caption that contains them, or the caption's tip would hide
  // theirs. A result of -1 means there is no tool at the point.
  if (CKTDockingPaneCaptionButton* pButton = HitTestCaptionButton(pt)) {
    CString strTip = DockingResourceString(static_cast<UINT>(pButton->GetId()));
    if (strTip.IsEmpty()) return -1;
    CKTToolTipContext::FillInToolInfo(pTI, pWnd->GetSafeHwnd(), pButton->GetRect(), pButton->GetId(), strTip);
    return pButton->GetId();
  }
  if (HitTest(pt) == -2) {
    CString strTip = m_pSelectedPane ? m_pSelectedPane->GetTitleToolTip() : CString();
    if (strTip.IsEmpty()) return -1;
    CRect rc;
    pWnd->GetClientRect(&rc);
    constexpr int kCaptionToolId = 2;
    // The tool's rectangle is the caption, not the whole client area, so the tip ends when the
    // pointer moves off the caption.
    CKTToolTipContext::FillInToolInfo(pTI, pWnd->GetSafeHwnd(), GetDockingTheme()->GetCaptionRect(this, rc),
                                      kCaptionToolId, strTip);
    return kCaptionToolId;
  }
  return IsTabsVisible() ? PerformToolHitTest(pWnd->GetSafeHwnd(), pt, pTI) : -1;
}

// ---- Drag-over tab switching ----

DROPEFFECT CKTDockingPaneTabbedContainer::CContainerDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject,
                                                                           DWORD dwKeyState, CPoint point) {
  return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT CKTDockingPaneTabbedContainer::CContainerDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD,
                                                                          CPoint point) {
  // Mode 0 turns switching off, mode 2 waits for the pointer to rest, and other values switch at
  // once. Every path returns DROPEFFECT_NONE, so the container takes no drop itself.
  int nMode = m_pContainer->GetPaintManager()->m_nDragOverSwitching;
  if (nMode == 0) return DROPEFFECT_NONE;
  int nHit = m_pContainer->IsTabsVisible() ? m_pContainer->HitTest(point) : -1;
  if (nMode == 2) {
    DWORD dwNow = ::GetTickCount();
    // OLE keeps calling while the pointer is still, so time is counted only between calls at the
    // same point. With a rest starting at 1000, a call at 1300 still waits and one at 1301
    // selects. The unsigned subtraction stays right when the tick count wraps.
    if (point != m_ptLast || nHit < 0) {
      m_ptLast = point;
      m_dwRestStart = dwNow;
      return DROPEFFECT_NONE;
    }
    if (dwNow - m_dwRestStart <= kDragOverRestTime) return DROPEFFECT_NONE;
  }
  CKTDockingPane* pPane = nHit >= 0 ? m_pContainer->GetPaneByTab(nHit) : nullptr;
  if (pPane && pPane != m_pContainer->GetSelected()) m_pContainer->SelectPane(pPane, FALSE, FALSE);
  return DROPEFFECT_NONE;
}

void CKTDockingPaneTabbedContainer::CContainerDropTarget::OnDragLeave(CWnd*) {
  // The rest point is reset so that a later drag starts its wait afresh.
  m_dwRestStart = 0;
  m_ptLast = CPoint(-1, -1);
}

// ---- Accessibility ----

CKTDockingPaneCaptionButton* CKTDockingPaneTabbedContainer::AccessibleButton(LONG nChild) const {
  // Turns a child number into a button index. With 3 panes, child 1 is the window and 2 to 4 are
  // the panes, so child 5 is button 0; lower or higher numbers give null.
  LONG nButton = nChild - 2 - GetCount();
  if (!m_pCaptionButtons || nButton < 0 || nButton >= static_cast<LONG>(m_pCaptionButtons->size())) return nullptr;
  return (*m_pCaptionButtons)[static_cast<size_t>(nButton)];
}

HRESULT CKTDockingPaneTabbedContainer::get_accParent(IDispatch** ppdispParent) {
  if (!ppdispParent) return E_INVALIDARG;
  *ppdispParent = nullptr;
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return E_FAIL;
  return AccessibleObjectFromWindow(m_pWnd->GetSafeHwnd(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                    reinterpret_cast<void**>(ppdispParent));
}

HRESULT CKTDockingPaneTabbedContainer::get_accChildCount(LONG* pcountChildren) {
  // The extra 1 is the selected pane's window, counted even when no pane is selected: 3 panes and
  // 2 buttons make 6.
  if (!pcountChildren) return E_INVALIDARG;
  *pcountChildren = static_cast<LONG>(m_pCaptionButtons ? m_pCaptionButtons->size() : 0) + GetCount() + 1;
  return S_OK;
}

HRESULT CKTDockingPaneTabbedContainer::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
  if (!ppdispChild) return E_INVALIDARG;
  *ppdispChild = nullptr;
  LONG nChild = GetChildIndex(&varChild);
  if (nChild == 1) {
    CWnd* pChild = m_pSelectedPane ? m_pSelectedPane->GetChild() : nullptr;
    // The number is valid but there is no window to describe, hence S_FALSE and not an error.
    if (!pChild || !pChild->GetSafeHwnd()) return S_FALSE;
    return AccessibleObjectFromWindow(pChild->GetSafeHwnd(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(ppdispChild));
  }
  if (nChild >= 2 && nChild < 2 + GetCount()) {
    *ppdispChild = DockingAccessibleDispatch(GetPaneByTab(static_cast<int>(nChild - 2)));
    return S_OK;
  }
  // Buttons are simple children without an object of their own.
  return AccessibleButton(nChild) ? S_FALSE : E_INVALIDARG;
}

HRESULT CKTDockingPaneTabbedContainer::get_accName(VARIANT varChild, BSTR* pszName) {
  if (!pszName) return E_INVALIDARG;
  LONG nChild = GetChildIndex(&varChild);
  if (nChild == CHILDID_SELF) {
    *pszName = DockingAccessibleString(GetCaptionText());
    return S_OK;
  }
  CKTDockingPaneCaptionButton* pButton = AccessibleButton(nChild);
  // Child 1 and the panes end here too: get_accChild hands out objects for them, and those answer
  // for themselves.
  if (!pButton) return E_INVALIDARG;
  *pszName = DockingAccessibleString(DockingResourceString(static_cast<UINT>(pButton->GetId())));
  return S_OK;
}

HRESULT CKTDockingPaneTabbedContainer::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
  if (!pvarRole) return E_INVALIDARG;
  LONG nChild = GetChildIndex(&varChild);
  pvarRole->vt = VT_I4;
  if (nChild == CHILDID_SELF) {
    pvarRole->lVal = ROLE_SYSTEM_PAGETABLIST;
    return S_OK;
  }
  if (!AccessibleButton(nChild)) return E_INVALIDARG;
  pvarRole->lVal = ROLE_SYSTEM_PUSHBUTTON;
  return S_OK;
}

HRESULT CKTDockingPaneTabbedContainer::get_accState(VARIANT varChild, VARIANT* pvarState) {
  if (!pvarState) return E_INVALIDARG;
  LONG nChild = GetChildIndex(&varChild);
  pvarState->vt = VT_I4;
  pvarState->lVal = 0;
  if (nChild == CHILDID_SELF) return S_OK;
  CKTDockingPaneCaptionButton* pButton = AccessibleButton(nChild);
  if (!pButton) return E_INVALIDARG;
  if (HasCaption() && !pButton->IsVisible()) pvarState->lVal = STATE_SYSTEM_INVISIBLE;
  return S_OK;
}

HRESULT CKTDockingPaneTabbedContainer::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
  if (!pszDefaultAction) return E_INVALIDARG;
  if (!AccessibleButton(GetChildIndex(&varChild))) return S_FALSE;
  *pszDefaultAction = DockingAccessibleString("Press");
  return S_OK;
}

HRESULT CKTDockingPaneTabbedContainer::accDoDefaultAction(VARIANT varChild) {
  CKTDockingPaneCaptionButton* pButton = AccessibleButton(GetChildIndex(&varChild));
  if (!pButton) return S_FALSE;
  // The click is carried out directly, without the mouse tracking of OnLButtonDown.
  OnCaptionButtonClick(pButton);
  return S_OK;
}

HRESULT CKTDockingPaneTabbedContainer::accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                                   VARIANT varChild) {
  if (!pxLeft || !pyTop || !pcxWidth || !pcyHeight) return E_INVALIDARG;
  LONG nChild = GetChildIndex(&varChild);
  CRect rc = GetWindowRect();
  if (nChild != CHILDID_SELF) {
    CKTDockingPaneCaptionButton* pButton = AccessibleButton(nChild);
    if (!pButton) return E_INVALIDARG;
    CRect rcButton = pButton->GetRect();
    // Button rectangles are relative to the container's corner: with the corner at x=100, a button
    // at 80 is reported at 180.
    rcButton.OffsetRect(rc.TopLeft());
    rc = rcButton;
  }
  *pxLeft = rc.left;
  *pyTop = rc.top;
  *pcxWidth = rc.Width();
  *pcyHeight = rc.Height();
  return S_OK;
}

HRESULT CKTDockingPaneTabbedContainer::accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) {
  if (!pvarChild) return E_INVALIDARG;
  // The result is empty until something is found, so the S_FALSE returns leave a valid variant.
  pvarChild->vt = VT_EMPTY;
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return S_FALSE;
  CPoint pt(xLeft, yTop);
  m_pWnd->ScreenToClient(&pt);
  if (CKTDockingPaneCaptionButton* pButton = HitTestCaptionButton(pt)) {
    for (size_t i = 0; i < m_pCaptionButtons->size(); ++i) {
      if ((*m_pCaptionButtons)[i] != pButton) continue;
      pvarChild->vt = VT_I4;
      // The reverse of AccessibleButton: with 3 panes, button 0 becomes child 5.
      pvarChild->lVal = 2 + GetCount() + static_cast<LONG>(i);
      return S_OK;
    }
  }
  int nHit = HitTest(pt);
  if (nHit == -2) {
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    return S_OK;
  }
  if (nHit >= 0) {
    pvarChild->vt = VT_DISPATCH;
    pvarChild->pdispVal = DockingAccessibleDispatch(GetPaneByTab(nHit));
    return S_OK;
  }
  // A point on neither caption nor tabs belongs to the selected pane's window, whose own object is
  // returned.
  CWnd* pChild = m_pSelectedPane ? m_pSelectedPane->GetChild() : nullptr;
  if (!pChild || !pChild->GetSafeHwnd()) return S_FALSE;
  IDispatch* pDispatch = nullptr;
  if (FAILED(AccessibleObjectFromWindow(pChild->GetSafeHwnd(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                        reinterpret_cast<void**>(&pDispatch))))
    return S_FALSE;
  pvarChild->vt = VT_DISPATCH;
  pvarChild->pdispVal = pDispatch;
  return S_OK;
}
