// Behaviour every node shares, the base container, the client container
// and the caption-button records.
#include "toolkit/docking/docking_internal.h"

// ---- Caption buttons ----

void CKTDockingPaneCaptionButton::SetRect(const CRect& rc) {
  // The node is told only about a real change, so setting the same rectangle again costs nothing.
  if (rc == m_rcButton) return;
  m_rcButton = rc;
  m_pNode->OnCaptionButtonRectChanged(this);
}

BOOL CKTDockingPaneCaptionButton::IsVisible() const { return m_pNode->IsCaptionButtonVisible(this); }

BOOL CKTDockingPaneCaptionButton::CheckForMouseOver(CPoint pt) {
  // A hidden or disabled button cannot be hot, even with the mouse over it. PtInRect leaves out
  // the right and bottom edges.
  BOOL bHot = IsVisible() && IsEnabled() && m_rcButton.PtInRect(pt);
  if (bHot == m_bHot) return FALSE;
  m_bHot = bHot;
  return TRUE;
}

BOOL CKTDockingPaneCaptionButton::IsEnabled() const {
  CKTDockingPane* pPane = DockingCaptionPane(m_pNode);
  // Buttons of a node without a caption pane, such as a floating frame with two groups, count as
  // enabled.
  return !pPane || (pPane->GetEnabled() & kPaneEnabledActions);
}

// Runs its own message loop, so the caller waits until release, cancel or loss of capture while
// other messages are still dispatched. It refuses to start when another window of the thread holds
// the capture.
BOOL CKTDockingPaneCaptionButton::Click(CWnd* pWnd, CPoint pt, BOOL bClient) {
  HWND hWnd = pWnd->GetSafeHwnd();
  if (!hWnd || (::GetCapture() && ::GetCapture() != hWnd)) return FALSE;
  // Points of a window's non-client area count from its top-left corner.
  auto toButton = [&](HWND hFrom, CPoint p) {
    ::ClientToScreen(hFrom, &p);
    if (bClient) {
      ::ScreenToClient(hWnd, &p);
    } else {
      CRect rcWindow;
      ::GetWindowRect(hWnd, &rcWindow);
      // With the window at (100, 50), the screen point (110, 58) becomes (10, 8), the form
      // non-client button rectangles use.
      p.Offset(-rcWindow.left, -rcWindow.top);
    }
    return p;
  };
  ::SetCapture(hWnd);
  m_bPressed = TRUE;
  m_pNode->RedrawPane();
  BOOL bClicked = FALSE;
  while (::GetCapture() == hWnd) {
    MSG msg;
    // Zero means WM_QUIT. It is posted again so that the outer message loop sees it and ends as
    // well.
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      // The coordinates belong to the window that got the message, hence the conversion. The casts
      // to short keep points left of or above that window negative.
      pt = toButton(msg.hwnd, CPoint(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))));
    } else if (msg.message == WM_LBUTTONUP) {
      // The release counts only if the last tracked point was inside: dragging off the button and
      // letting go cancels it.
      bClicked = m_bPressed;
      break;
    } else if (msg.message == WM_CANCELMODE || msg.message == WM_RBUTTONDOWN ||
               (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)) {
      break;
    } else if (msg.message != WM_NCMOUSEMOVE) {
      ::DispatchMessageA(&msg);
      // The point has not moved, so the hit test below is skipped.
      continue;
    } else {
      continue;
    }
    BOOL bInside = m_rcButton.PtInRect(pt);
    // Redraws only when the point crosses the button's edge, not on each move.
    if (bInside != m_bPressed) {
      m_bPressed = bInside;
      m_pNode->RedrawPane();
    }
  }
  // The capture may already have gone to another window, which must keep it.
  if (::GetCapture() == hWnd) ::ReleaseCapture();
  m_bPressed = FALSE;
  // The loop kept mouse moves from the window, so the hover state is brought up to date from the
  // last point.
  CheckForMouseOver(pt);
  m_pNode->RedrawPane();
  return bClicked;
}

CKTDockingPaneCaptionButtons::~CKTDockingPaneCaptionButtons() {
  // The list owns its buttons, so a button must not be in two lists.
  for (CKTDockingPaneCaptionButton* p : *this) delete p;
}

BOOL CKTDockingPaneCaptionButtons::CheckForMouseOver(CPoint pt) {
  BOOL bChanged = FALSE;
  // Uses |= without a short cut, because moving from one button to the next changes both and each
  // must be updated.
  for (CKTDockingPaneCaptionButton* p : *this) bChanged |= p->CheckForMouseOver(pt);
  return bChanged;
}

// ---- Every node ----

CKTDockingPaneBase::CKTDockingPaneBase(int nType, CKTDockingPaneLayout* pLayout)
    : m_szDocking(0, 0), m_pLayout(pLayout), m_nType(nType) {
  ASSERT(pLayout);
  m_pDockingSite = pLayout->GetManager() ? pLayout->GetManager()->GetSite() : nullptr;
  // The node registers while its derived part is not yet built, so AddNode cannot reach the
  // derived class's overrides.
  pLayout->AddNode(this);
}

CKTDockingPaneBase::~CKTDockingPaneBase() { delete m_pCaptionButtons; }

void CKTDockingPaneBase::RedrawPane() {
  // Does nothing for a node without a window of its own, which is what the base GetPaneHwnd
  // reports.
  if (HWND hWnd = GetPaneHwnd()) ::InvalidateRect(hWnd, nullptr, FALSE);
}

int CKTDockingPaneBase::ContainsPane(const CKTDockingPaneBase* pNode) const { return pNode == this; }

void CKTDockingPaneBase::FindNodes(int nType, std::vector<CKTDockingPaneBase*>& list) {
  if (nType == m_nType) list.push_back(this);
}

void CKTDockingPaneBase::GetMinMaxInfo(KTDockingMinMax* pInfo) const {
  pInfo->ptMinTrackSize = CPoint(0, 0);
  pInfo->ptMaxTrackSize = CPoint(kDockingMaxTrackSize, kDockingMaxTrackSize);
}

void CKTDockingPaneBase::OnChildChanged(BOOL bReposition) {
  // The change climbs from parent to parent until an override handles it, as the side panel's
  // does.
  if (m_pParent) m_pParent->OnChildChanged(bReposition);
}

void CKTDockingPaneBase::OnSizeParent(CWnd*, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
  m_rcWindow = rect;
  if (pParams) pParams->rect = rect;
}

void CKTDockingPaneBase::ExchangeDockingSize(CKTPropExchange* pPX) {
  PX_Long(pPX, "DockingCX", m_szDocking.cx);
  PX_Long(pPX, "DockingCY", m_szDocking.cy);
}

BOOL CKTDockingPaneBase::DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext*) {
  ExchangeDockingSize(pPX);
  return TRUE;
}

CKTDockingPaneBase* CKTDockingPaneBase::Clone(CKTDockingPaneLayout* pLayout, CKTDockingNodeMap* pMap,
                                              DWORD dwIgnoredOptions) {
  CKTDockingPaneBase* pCopy = pLayout->GetManager()->CreateNode(m_nType, pLayout);
  if (!pCopy) return nullptr;
  pCopy->Copy(this, pMap, dwIgnoredOptions);
  // The pair is entered after Copy, so during Copy the map may hold descendants but not yet this
  // node.
  if (pMap) (*pMap)[this] = pCopy;
  return pCopy;
}

void CKTDockingPaneBase::Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap*, DWORD) {
  // Only the docking size is taken over; the parent, window rectangle and index stay the copy's
  // own.
  m_szDocking = pSource->m_szDocking;
}

void CKTDockingPaneBase::CreateContainer() {
  if (m_pParent) m_pParent->CreateContainer();
}

CKTDockingPaneManager* CKTDockingPaneBase::GetDockingPaneManager() const { return m_pLayout->GetManager(); }

CKTDockingPanePaintManager* CKTDockingPaneBase::GetPaintManager() const {
  return GetDockingPaneManager()->GetPaintManager();
}

CRect CKTDockingPaneBase::GetWindowRect() const {
  CRect rc = m_rcWindow;
  CWnd* pSite = GetDockingSite();
  // The stored rectangle is in the site's client coordinates. Without a site window it is returned
  // unconverted.
  if (pSite && pSite->GetSafeHwnd()) pSite->ClientToScreen(&rc);
  return rc;
}

CKTDockingPaneCaptionButton* CKTDockingPaneBase::FindCaptionButton(int nId) const {
  if (!m_pCaptionButtons) return nullptr;
  for (CKTDockingPaneCaptionButton* p : *m_pCaptionButtons)
    if (p->GetId() == nId) return p;
  return nullptr;
}

BOOL CKTDockingPaneBase::HasAncestor(const CKTDockingPaneBase* pNode) const {
  for (const CKTDockingPaneBase* p = m_pParent; p; p = p->m_pParent)
    if (p == pNode) return TRUE;
  return FALSE;
}

CKTDockingPaneBase* CKTDockingPaneBase::FindAncestorOfType(int nType) const {
  for (CKTDockingPaneBase* p = m_pParent; p; p = p->GetContainer())
    if (p->GetType() == nType) return p;
  return nullptr;
}

// ---- Containers ----

int CKTDockingPaneBaseContainer::ContainsPane(const CKTDockingPaneBase* pNode) const {
  if (pNode == this) return TRUE;
  // A node under the third child gives 3. The container itself and a node under its first child
  // both give 1, so the value alone does not tell them apart.
  for (size_t i = 0; i < m_children.size(); ++i)
    if (m_children[i]->ContainsPane(pNode)) return static_cast<int>(i) + 1;
  return FALSE;
}

void CKTDockingPaneBaseContainer::FindNodes(int nType, std::vector<CKTDockingPaneBase*>& list) {
  if (nType == GetType()) {
    // An empty container of the wanted type is left out and its children are not searched, while
    // one of another type is still searched.
    if (IsEmpty()) return;
    list.push_back(this);
  }
  for (CKTDockingPaneBase* p : m_children) p->FindNodes(nType, list);
}

BOOL CKTDockingPaneBaseContainer::IsEmpty() const {
  // A container without children is empty, and so is one whose children are all empty.
  for (CKTDockingPaneBase* p : m_children)
    if (!p->IsEmpty()) return FALSE;
  return TRUE;
}

std::vector<CKTDockingPane*> CKTDockingPaneBaseContainer::GetPanes() {
  std::vector<CKTDockingPaneBase*> nodes;
  FindNodes(KTNodePane, nodes);
  std::vector<CKTDockingPane*> panes;
  // A pane has CCmdTarget as its first base, so the cast shifts the pointer; static_cast must do
  // it, not a reinterpretation.
  for (CKTDockingPaneBase* p : nodes) panes.push_back(static_cast<CKTDockingPane*>(p));
  return panes;
}

BOOL CKTDockingPaneBaseContainer::NotifyPanes(int nAction) {
  // The list is built before the first notification, so a handler may rearrange the tree without
  // upsetting the loop, as long as the panes stay alive. Panes after a refusal are not asked.
  for (CKTDockingPane* pPane : GetPanes())
    if (GetDockingPaneManager()->NotifyAction(nAction, pPane, this)) return TRUE;
  return FALSE;
}

CKTDockingPaneBase* CKTDockingPaneBaseContainer::TakeLoadedChild(const CKTDockingLoadContext* pContext, int nIndex,
                                                                 std::initializer_list<int> types) {
  CKTDockingPaneBase* pNode = pContext ? pContext->Lookup(nIndex) : nullptr;
  if (!pNode) return nullptr;
  BOOL bTypeAccepted = FALSE;
  for (int nType : types) bTypeAccepted |= pNode->GetType() == nType;
  if (!bTypeAccepted || pNode->GetContainer() || pNode == this || HasAncestor(pNode)) return nullptr;
  // Catches a node listed here whose parent pointer is not set yet, which the check above would
  // let through.
  if (std::find(m_children.begin(), m_children.end(), pNode) != m_children.end()) return nullptr;
  return pNode;
}

// ---- The client container ----

CKTDockingPaneClientContainer::CKTDockingPaneClientContainer(CKTDockingPaneLayout* pLayout)
    : CKTDockingPaneBase(KTNodeClientContainer, pLayout) {}

void CKTDockingPaneClientContainer::GetMinMaxInfo(KTDockingMinMax* pInfo) const {
  CKTDockingPaneBase::GetMinMaxInfo(pInfo);
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  // A hidden client keeps the minimum of 0, so it reserves no room.
  if (!pManager->IsClientHidden())
    pInfo->ptMinTrackSize = CPoint(pManager->m_szClientMin.cx, pManager->m_szClientMin.cy);
}

BOOL CKTDockingPaneClientContainer::IsEmpty() const { return GetDockingPaneManager()->IsClientHidden(); }

CKTDockingPane* DockingCaptionPane(const CKTDockingPaneBase* pNode) {
  if (!pNode) return nullptr;
  if (pNode->GetType() == KTNodeTabbedContainer) return static_cast<const CKTDockingPaneTabbedContainer*>(pNode)->GetSelected();
  if (pNode->GetType() == KTNodeSidePanel) {
    CKTDockingPaneTabbedContainer* pGroup = static_cast<const CKTDockingPaneSidePanel*>(pNode)->GetGroup();
    return pGroup ? pGroup->GetSelected() : nullptr;
  }
  if (pNode->GetType() != KTNodeFloatingFrame) return nullptr;
  std::vector<CKTDockingPaneBase*> groups;
  const_cast<CKTDockingPaneBase*>(pNode)->FindNodes(KTNodeTabbedContainer, groups);
  // With several groups no single pane speaks for the frame, so the answer is null. The cast is
  // needed only because FindNodes is not const.
  return groups.size() == 1 ? static_cast<CKTDockingPaneTabbedContainer*>(groups.front())->GetSelected() : nullptr;
}
