// The operations that change where panes are: create, dock, float, attach,
// toggle, auto-hide, show, close, destroy; the pane records' holders; and
// the direction queries. Each structural change ends with the layout's
// collection of empty containers.
#include "toolkit/docking/docking_internal.h"

// Moves panes between the docked splitter tree, floating frames, hidden side groups and the closed
// state by editing one tree of nodes. A move takes a pane out of its container, or clones a group
// into a new node, then puts the result in its new place and drops the containers left empty.
// UpdateHolders then notes in the pane records which container a pane sits in, docked or floating.
// Toggling, showing and hiding read those records to find the way back, so a move has to refresh
// them once the tree is settled.
static BOOL IsHorizontalDirection(int nDirection) { return nDirection == KTDockLeft || nDirection == KTDockRight; }
static BOOL IsAfterDirection(int nDirection) { return nDirection == KTDockRight || nDirection == KTDockBottom; }

// Places the node beside the neighbour in a splitter that runs along the direction's axis. If the
// splitter already there has that axis, the node becomes one more child; otherwise a new splitter
// takes over the neighbour's place and holds both. For example, docking right of a vertical top
// container makes a horizontal splitter with the old top first and the node second, and that
// splitter becomes the new top.
void CKTDockingPaneManager::InsertDockedNode(CKTDockingPaneBase* pNode, int nDirection,
                                             CKTDockingPaneBase* pNeighbour) {
  // A hidden or closed pane has no place in the docked tree to dock beside, so the top container
  // stands in for it.
  if (pNeighbour && pNeighbour->GetType() == KTNodePane) {
    auto* pPane = static_cast<CKTDockingPane*>(pNeighbour);
    if (pPane->IsHidden() || pPane->IsClosed()) pNeighbour = nullptr;
  }
  if (!pNeighbour) pNeighbour = m_pLayout->GetTopContainer();
  if (!pNeighbour) return;

  CWnd* pSite = pNeighbour->GetDockingSite();
  BOOL bHorizontal = IsHorizontalDirection(nDirection);
  BOOL bAfter = IsAfterDirection(nDirection);

  // A bare pane is wrapped in a tabbed container first, because the code that looks for neighbours
  // expects splitters to hold groups, with panes one level further down.
  if (pNode->GetType() == KTNodePane) {
    auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(CreateNode(KTNodeTabbedContainer, m_pLayout));
    pTabbed->InitFromPane(static_cast<CKTDockingPane*>(pNode), pSite);
    pNode = pTabbed;
  }

  CKTDockingPaneSplitterContainer* pTop = m_pLayout->GetTopContainer();
  if (pNeighbour == pTop) {
    if (pTop->IsHorizontal() == bHorizontal) {
      pTop->Insert(pNode, nullptr, bAfter);
    } else {
      auto* pSplitter = static_cast<CKTDockingPaneSplitterContainer*>(CreateNode(KTNodeSplitterContainer, m_pLayout));
      pSplitter->Init(pTop, bHorizontal, pSite);
      pSplitter->Insert(pNode, nullptr, bAfter);
      m_pLayout->SetTopContainer(pSplitter);
    }
  } else {
    CKTDockingPaneBaseContainer* pParent = pNeighbour->GetContainer();
    if (!pParent) return;
    // A neighbour inside a tab group stands for the whole group: the split goes around the group,
    // so both pointers move up one level.
    if (pParent->GetType() == KTNodeTabbedContainer) {
      if (!pParent->GetContainer()) return;
      pNeighbour = pParent;
      pParent = pParent->GetContainer();
    }
    if (pParent->GetType() != KTNodeSplitterContainer) return;
    auto* pParentSplitter = static_cast<CKTDockingPaneSplitterContainer*>(pParent);
    if (pParentSplitter->IsHorizontal() == bHorizontal) {
      pParentSplitter->Insert(pNode, pNeighbour, bAfter);
    } else {
      auto* pSplitter = static_cast<CKTDockingPaneSplitterContainer*>(CreateNode(KTNodeSplitterContainer, m_pLayout));
      pSplitter->SetHorizontal(bHorizontal);
      // The new splitter takes the neighbour's slot while the neighbour is still a child of the
      // old parent. Only then does Init take the neighbour in, which lets the Insert below name it
      // as the reference child.
      pParentSplitter->ReplacePane(pNeighbour, pSplitter);
      pSplitter->Init(pNeighbour, bHorizontal, pSite);
      pSplitter->Insert(pNode, pNeighbour, bAfter);
    }
  }
  RecalcFrameLayout(pNeighbour, TRUE);
}

CKTDockingPane* CKTDockingPaneManager::CreatePane(int nId, CRect rc, int nDirection, CKTDockingPaneBase* pNeighbour) {
  if (!m_pLayout) return nullptr;
  auto* pPane = static_cast<CKTDockingPane*>(CreateNode(KTNodePane, m_pLayout));
  if (!pPane) return nullptr;
  pPane->SetId(nId);
  pPane->SetWindowRect(rc);
  KT_DOCKINGPANE_INFO info;
  info.pPane = pPane;
  // The record has to exist before UpdateHolders runs, since that walks the pane list; without it
  // the new pane would have no docking holder and FindPane would not see it.
  m_pLayout->GetPaneList().push_back(info);
  InsertDockedNode(pPane, nDirection, pNeighbour);
  UpdateHolders();
  return pPane;
}

// Callers must go on with the returned node, not the one they passed. A pane comes back as the
// same object, so pointers to it stay good, while a container comes back as a new node and the
// emptied original is left for CollectEmptyContainers.
CKTDockingPaneBase* CKTDockingPaneManager::DetachNode(CKTDockingPaneBase* pNode) {
  if (pNode->GetType() == KTNodePane) {
    if (CKTDockingPaneBaseContainer* pParent = pNode->GetContainer()) pParent->RemovePane(pNode);
    return pNode;
  }
  return pNode->Clone(m_pLayout, nullptr, 0);
}

void CKTDockingPaneManager::DockPane(CKTDockingPaneBase* pNode, int nDirection, CKTDockingPaneBase* pNeighbour) {
  if (!pNode || !m_pLayout) return;
  // A splitter with a single tab group is reduced to that group, so that the move does not carry a
  // needless splitter level along.
  if (pNode->GetType() == KTNodeSplitterContainer) {
    std::vector<CKTDockingPaneBase*> groups;
    pNode->FindNodes(KTNodeTabbedContainer, groups);
    if (groups.size() == 1) pNode = groups.front();
  }
  CKTDockingPaneBase* pMoved = DetachNode(pNode);
  if (!pMoved) return;
  InsertDockedNode(pMoved, nDirection, pNeighbour);
  m_pLayout->CollectEmptyContainers();
  UpdateHolders();
  m_hwndLastFocus = nullptr;
}

CKTDockingPaneMiniWnd* CKTDockingPaneManager::FloatPane(CKTDockingPaneBase* pNode, CRect rc) {
  if (!pNode || !m_pLayout) return nullptr;
  CKTDockingPaneBase* pMoved = DetachNode(pNode);
  if (!pMoved) return nullptr;
  // The frame is created only after the node has been detached, so a failed detach leaves no empty
  // frame in the layout.
  auto* pFrame = static_cast<CKTDockingPaneMiniWnd*>(CreateNode(KTNodeFloatingFrame, m_pLayout));
  pFrame->Init(pMoved, rc);
  m_pLayout->CollectEmptyContainers();
  UpdateHolders();
  m_hwndLastFocus = nullptr;
  return pFrame;
}

// Moves panes one by one into an existing tab group. A pane given as target stands for the group
// it is in; a target that leads to no tab group makes the call do nothing.
void CKTDockingPaneManager::AttachPane(CKTDockingPaneBase* pNode, CKTDockingPaneBase* pTarget) {
  if (!pNode || !pTarget || !m_pLayout) return;
  if (pTarget->GetType() == KTNodePane) pTarget = pTarget->GetContainer();
  if (!pTarget || pTarget->GetType() != KTNodeTabbedContainer) return;
  auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pTarget);
  std::vector<CKTDockingPane*> panes;
  if (pNode->GetType() == KTNodePane)
    panes.push_back(static_cast<CKTDockingPane*>(pNode));
  else if (pNode != pTarget)
    panes = static_cast<CKTDockingPaneBaseContainer*>(pNode)->GetPanes();
  // The loop runs over its own list of panes, so taking them out of their containers does not
  // disturb it. Panes already in the target group are passed over and keep their tab position.
  for (CKTDockingPane* pPane : panes) {
    if (pPane->GetContainer() == pTabbed) continue;
    if (CKTDockingPaneBaseContainer* pParent = pPane->GetContainer()) pParent->RemovePane(pPane);
    pTabbed->AddPane(pPane, FALSE);
  }
  m_pLayout->CollectEmptyContainers();
  m_hwndLastFocus = nullptr;
  UpdateHolders();
}

CKTDockingPaneBase* CKTDockingPaneManager::DockAsSidePanel(CKTDockingPaneBase* pNode, int nDirection, CRect rc) {
  if (!pNode || !m_pLayout) return nullptr;
  auto* pPanel = static_cast<CKTDockingPaneSidePanel*>(CreateNode(KTNodeSidePanel, m_pLayout));
  if (!pPanel->InitSidePanel(pNode, nDirection, rc)) {
    // The panel was entered in the layout when it was created, so it must leave the layout's list
    // before it is deleted, or the list would keep a dangling pointer.
    m_pLayout->RemoveFromList(pPanel);
    pPanel->DeleteNode();
    return nullptr;
  }
  m_pLayout->CollectEmptyContainers();
  UpdateHolders();
  m_hwndLastFocus = nullptr;
  RecalcFrameLayout(nullptr, TRUE);
  return pPanel;
}

// Switches one pane between docked and floating, or from hidden back to docked. The owner is asked
// first and told afterwards: hidden gives Pinning then Pinned, floating gives Docking then Docked,
// and docked gives Floating then Floated. FALSE means that an option or the owner refused and the
// pane was not moved. Both state flags are read before the move, because the closing notification
// depends on where the pane came from.
BOOL CKTDockingPaneManager::TogglePaneDocking(CKTDockingPane* pPane, CKTDockingPaneBase* pHolder) {
  BOOL bFloating = pPane->IsFloating();
  BOOL bHidden = pPane->IsHidden();
  int nAction;
  if (bFloating || bHidden) {
    // KTPaneNoDockable stops only a floating pane; a hidden one may still be pinned back.
    if (bFloating && (pPane->GetOptions() & KTPaneNoDockable)) return FALSE;
    nAction = bHidden ? KTActionPinning : KTActionDocking;
  } else {
    if (pPane->GetOptions() & KTPaneNoFloatable) return FALSE;
    nAction = KTActionFloating;
  }
  if (NotifyAction(nAction, pPane, pHolder)) return FALSE;
  if (pHolder) {
    m_bAttachInProgress = TRUE;
    AttachPane(pPane, pHolder);
    m_bAttachInProgress = FALSE;
  } else {
    // The rectangle is taken from the current container, so it has to be read before FloatPane
    // removes the pane from it.
    CRect rc = pPane->GetContainer() ? pPane->GetContainer()->GetWindowRect() : pPane->GetWindowRect();
    FloatPane(pPane, rc);
  }
  NotifyAction(bHidden ? KTActionPinned : !bFloating ? KTActionFloated : KTActionDocked, pPane, pHolder);
  return TRUE;
}

void CKTDockingPaneManager::ToggleDocking(CKTDockingPaneBase* pNode) {
  if (!pNode || !m_pLayout) return;
  BOOL bDocked = pNode->FindAncestorOfType(KTNodeFloatingFrame) == nullptr && !pNode->IsHidden();
  if (pNode->GetType() == KTNodePane) {
    auto* pPane = static_cast<CKTDockingPane*>(pNode);
    // bDocked serves as FindHolder's bFloating argument: a docked pane asks for its last floating
    // container, while a floating or hidden one asks for its last docked container.
    TogglePaneDocking(pPane, FindHolder(pPane, bDocked));
  } else if (pNode->GetType() == KTNodeTabbedContainer || pNode->GetType() == KTNodeSplitterContainer) {
    auto* pContainer = static_cast<CKTDockingPaneBaseContainer*>(pNode);
    std::vector<CKTDockingPane*> panes = pContainer->GetPanes();
    // Selection and focus are noted as ids before anything moves, because the toggles below empty
    // this container and may have it collected; pNode is not used after the loop starts.
    int nSelected = 0, nFocused = 0;
    if (pNode->GetType() == KTNodeTabbedContainer) {
      if (CKTDockingPane* p = static_cast<CKTDockingPaneTabbedContainer*>(pNode)->GetSelected()) nSelected = p->GetId();
    }
    for (CKTDockingPane* p : panes)
      if (p->IsFocus()) nFocused = p->GetId();
    CKTDockingPaneBase* pPrevious = nullptr;
    for (CKTDockingPane* pPane : panes) {
      CKTDockingPaneBase* pHolder = FindHolder(pPane, bDocked);
      // Keeps a group together when no former holder is known. With docked panes A, B and C that
      // never floated, A gets a new frame, and B and C then join the group that A landed in.
      if (!pHolder) pHolder = pPrevious;
      if (!TogglePaneDocking(pPane, pHolder)) {
        if (nSelected == pPane->GetId()) nSelected = 0;
        if (nFocused == pPane->GetId()) nFocused = 0;
      }
      pPrevious = pPane->GetContainer();
    }
    // The focused pane wins over the selected one, and a pane that refused to move has had its id
    // cleared. With 3 selected and 5 focused, pane 5 is shown; if 5 was refused, pane 3 is.
    int nShow = nFocused > 0 ? nFocused : nSelected;
    if (nShow > 0) ShowPane(FindPane(nShow), TRUE);
  }
  m_pLayout->CollectEmptyContainers();
  m_hwndLastFocus = nullptr;
}

// Sends a node to the auto-hide panel of its side. With m_bHideGroupOnButtonClick set, a single
// pane stands for its whole group. A node without a container, such as a closed pane, is left
// alone.
void CKTDockingPaneManager::HidePane(CKTDockingPaneBase* pNode) {
  if (pNode && pNode->GetType() == KTNodePane && m_bHideGroupOnButtonClick) pNode = pNode->GetContainer();
  if (!pNode || !pNode->GetContainer() || !m_pLayout) return;
  if (pNode->GetContainer()->GetType() == KTNodeAutoHidePanel) return;  // its window slides in by itself
  m_pLayout->HideToAutoHide(pNode);
  m_pLayout->CollectEmptyContainers();
  UpdateHolders();
  RecalcFrameLayout(nullptr, TRUE);
}

void CKTDockingPaneManager::ToggleAutoHide(CKTDockingPaneBase* pNode) {
  if (!pNode) return;
  if (pNode->IsHidden()) {
    // Widens to the group just as HidePane does, so that a group hidden in one step also comes
    // back in one step.
    if (pNode->GetType() == KTNodePane && m_bHideGroupOnButtonClick) pNode = pNode->GetContainer();
    ToggleDocking(pNode);
  } else {
    HidePane(pNode);
  }
}

// Moves the node's panes into the auto-hide panel of the side they are docked at, creating that
// panel on first use. They join an existing hidden group if they shared a docked container with
// it, and otherwise form a new group.
void CKTDockingPaneLayout::HideToAutoHide(CKTDockingPaneBase* pNode) {
  int nSide = GetPaneDirection(pNode);
  // The side indexes m_pAutoHide, so a direction that is not one of the sides is turned into the
  // left one.
  if (nSide < 0 || nSide >= kDockingSideCount) nSide = KTDockLeft;
  CKTDockingPaneManager* pManager = m_pManager;
  if (!m_pAutoHide[nSide]) {
    auto* pPanel = static_cast<CKTDockingPaneAutoHidePanel*>(pManager->CreateNode(KTNodeAutoHidePanel, this));
    pPanel->SetDirection(nSide);
    m_pAutoHide[nSide] = pPanel;
  }
  CKTDockingPaneAutoHidePanel* pPanel = m_pAutoHide[nSide];

  std::vector<CKTDockingPane*> panes;
  if (pNode->GetType() == KTNodePane)
    panes.push_back(static_cast<CKTDockingPane*>(pNode));
  else
    panes = static_cast<CKTDockingPaneBaseContainer*>(pNode)->GetPanes();
  if (panes.empty()) return;

  // Panes that were docked together go back into the same hidden group.
  KT_DOCKINGPANE_INFO* pRecord = FindRecord(panes.front());
  // The match works because UpdateHolders skips hidden containers, so a hidden pane's record still
  // names its old docked container. If A and B were tabs of H and A was hidden alone, hiding B
  // later finds A's group, as both records name H. A null holder is ruled out first, or panes that
  // were never docked would match each other.
  if (pRecord && pRecord->pDockingHolder) {
    for (CKTDockingPaneBase* pGroup : pPanel->GetChildren()) {
      auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pGroup);
      CKTDockingPane* pFirst = pTabbed->GetPaneByTab(0);
      KT_DOCKINGPANE_INFO* pOther = pFirst ? FindRecord(pFirst) : nullptr;
      if (!pOther || pOther->pDockingHolder != pRecord->pDockingHolder) continue;
      for (CKTDockingPane* pPane : panes) {
        // Panes marked as not hideable stay in their present container while the rest of the group
        // moves.
        if (pPane->GetOptions() & KTPaneNoHideable) continue;
        if (CKTDockingPaneBaseContainer* pParent = pPane->GetContainer()) pParent->RemovePane(pPane);
        pTabbed->AddPane(pPane, FALSE);
      }
      return;
    }
  }

  CKTDockingPaneTabbedContainer* pGroup = nullptr;
  if (pNode->GetType() == KTNodePane) {
    auto* pPane = static_cast<CKTDockingPane*>(pNode);
    if (CKTDockingPaneBaseContainer* pParent = pPane->GetContainer()) pParent->RemovePane(pPane);
    pGroup = static_cast<CKTDockingPaneTabbedContainer*>(pManager->CreateNode(KTNodeTabbedContainer, this));
    pGroup->InitFromPane(pPane, pManager->GetSite());
  } else if (pNode->GetType() == KTNodeTabbedContainer) {
    pGroup = static_cast<CKTDockingPaneTabbedContainer*>(pNode->Clone(this, nullptr, KTPaneNoHideable));
  }
  // A splitter container that matched no hidden group gets here without a new group, and nothing
  // is hidden.
  if (!pGroup) return;
  // The clone can turn out empty, for instance when no pane of the group may be hidden. It is then
  // unlisted and deleted, so that the side panel does not get a group without tabs.
  if (pGroup->IsEmpty()) {
    RemoveFromList(pGroup);
    pGroup->DeleteNode();
    return;
  }
  pPanel->AddGroup(pGroup);
}

// Brings a pane into view according to its state. One in a tab group is selected and its floating
// frame, if it has one, is expanded; a closed one is put back into the container it was last seen
// in.
void CKTDockingPaneManager::ShowPane(CKTDockingPane* pPane, BOOL bSetFocus) {
  if (!pPane || !m_pLayout) return;
  if (CKTDockingPaneTabbedContainer* pContainer = pPane->GetTabbedContainer()) {
    pContainer->SelectPane(pPane, FALSE, TRUE);
    if (auto* pFrame = static_cast<CKTDockingPaneMiniWnd*>(pContainer->FindAncestorOfType(KTNodeFloatingFrame)))
      pFrame->ExpandFrame();
  } else if (pPane->IsClosed()) {
    KT_DOCKINGPANE_INFO* pRecord = m_pLayout->FindRecord(pPane);
    // Without a tabbed container to return to, the closed pane stays closed and gets no focus
    // either.
    if (!pRecord || !pRecord->pLastHolder || pRecord->pLastHolder->GetType() != KTNodeTabbedContainer) return;
    static_cast<CKTDockingPaneTabbedContainer*>(pRecord->pLastHolder)->AddPane(pPane, FALSE);
    UpdateHolders();
  }
  if (bSetFocus) {
    if (m_bLayoutDone) pPane->ShowWindow(TRUE);
    pPane->SetFocus();
  }
}

// Asks the owner, who can keep the pane open by returning kKeepPaneOpen. Closing only takes the
// pane out of its container: its record stays in the pane list, so FindPane still finds it and
// ShowPane can bring it back.
void CKTDockingPaneManager::ClosePane(CKTDockingPane* pPane) {
  if (!pPane) return;
  // The extra reference keeps the pane alive while the owner handles the notification and while
  // its container lets go of it; either could otherwise drop the last one.
  pPane->InternalAddRef();
  if (NotifyOwner(KTNotifyPaneClosed, reinterpret_cast<LPARAM>(pPane)) != kKeepPaneOpen) {
    if (CKTDockingPaneBaseContainer* pParent = pPane->GetContainer()) pParent->RemovePane(pPane);
    if (m_pLayout) m_pLayout->CollectEmptyContainers();
  }
  pPane->InternalRelease();
}

// Removes a pane for good, without the question to the owner that ClosePane asks. The container,
// the active pane, the pane record and the node list must all let go of the pane before
// DeleteNode, or they would be left pointing at a deleted object.
void CKTDockingPaneManager::DestroyPane(CKTDockingPane* pPane) {
  if (!pPane || !m_pLayout) return;
  if (CKTDockingPaneBaseContainer* pParent = pPane->GetContainer()) pParent->RemovePane(pPane);
  if (m_pActivePane == pPane) SetActivePane(FALSE, pPane);
  m_pLayout->RemoveRecord(pPane);
  m_pLayout->RemoveFromList(pPane);
  pPane->DeleteNode();
  m_pLayout->CollectEmptyContainers();
  RecalcFrameLayout(nullptr, FALSE);
}

// Searches the pane records, not the tree, so closed and hidden panes are found too. If an id is
// used twice, the earlier record wins.
CKTDockingPane* CKTDockingPaneManager::FindPane(int nId) const {
  if (!m_pLayout) return nullptr;
  for (const KT_DOCKINGPANE_INFO& info : m_pLayout->GetPaneList())
    if (info.pPane->GetId() == nId) return info.pPane;
  return nullptr;
}

// Returns null when the pane has no record or has not yet been seen in that state; callers then
// have to choose a place themselves.
CKTDockingPaneBaseContainer* CKTDockingPaneManager::FindHolder(const CKTDockingPane* pPane, BOOL bFloating) const {
  if (!m_pLayout) return nullptr;
  KT_DOCKINGPANE_INFO* pRecord = m_pLayout->FindRecord(pPane);
  if (!pRecord) return nullptr;
  return bFloating ? pRecord->pFloatingHolder : pRecord->pDockingHolder;
}

// Records where the panes are now. Closed and hidden panes are skipped on purpose, so their
// records keep the last visible place. A pane moved from docked group G1 to floating group G2 ends
// with G1 as docking holder and G2 as floating and last holder, which is how a later toggle finds
// G1.
void CKTDockingPaneManager::UpdateHolders() {
  if (!m_pLayout) return;
  for (KT_DOCKINGPANE_INFO& info : m_pLayout->GetPaneList()) {
    CKTDockingPaneBaseContainer* pContainer = info.pPane->GetContainer();
    if (!pContainer || pContainer->IsHidden()) continue;
    info.pLastHolder = pContainer;
    if (pContainer->FindAncestorOfType(KTNodeFloatingFrame))
      info.pFloatingHolder = pContainer;
    else
      info.pDockingHolder = pContainer;
  }
}

// Shows the next pane in list order whose window is enabled. From B in A, B, C, going forward
// starts at index 2 and tries C, A, B; going backward reverses the list to C, B, A and tries A, C,
// B. With no pane given, the search starts at the first entry, or at the last when going backward.
// It can return TRUE for the given pane itself when no other one qualifies.
BOOL CKTDockingPaneManager::ActivateNextPane(CKTDockingPane* pPane, BOOL bForward) {
  if (!m_pLayout || m_pLayout->GetPaneList().empty()) return FALSE;
  std::vector<CKTDockingPane*> panes;
  for (const KT_DOCKINGPANE_INFO& info : m_pLayout->GetPaneList()) panes.push_back(info.pPane);
  if (!bForward) std::reverse(panes.begin(), panes.end());
  size_t nStart = 0, nSteps = panes.size();
  if (pPane) {
    auto it = std::find(panes.begin(), panes.end(), pPane);
    if (it != panes.end()) nStart = static_cast<size_t>(it - panes.begin()) + 1;
    nSteps = panes.size();  // wraps once, the given pane last
  }
  for (size_t i = 0; i < nSteps; ++i) {
    size_t nIndex = pPane ? (nStart + i) % panes.size() : i;
    if (panes[nIndex]->GetEnabled() & kPaneEnabledWindow) {
      ShowPane(panes[nIndex], TRUE);
      return TRUE;
    }
  }
  return FALSE;
}

int CKTDockingPaneManager::GetPaneDirection(const CKTDockingPaneBase* pNode) const {
  return m_pLayout ? m_pLayout->GetPaneDirection(pNode) : KTDockTop;
}

// ---- The drag's questions ----

int CKTDockingPaneManager::MirrorDirection(int nDirection) const {
  if (!m_pSite || !m_pSite->GetSafeHwnd() || !(m_pSite->GetExStyle() & WS_EX_LAYOUTRTL)) return nDirection;
  if (nDirection == KTDockLeft) return KTDockRight;
  if (nDirection == KTDockRight) return KTDockLeft;
  return nDirection;
}

// Works out the drop preview without touching the tree. It follows the choices of
// InsertDockedNode, splitting the target or joining its row, so a change to the rules there needs
// the same change here.
CRect CKTDockingPaneManager::GetDockingRect(CKTDockingPaneBase* pNode, int nDirection,
                                            CKTDockingPaneBase* pTarget) const {
  const CRect rcNone(0, 0, 0, 0);
  CKTDockingPaneSplitterContainer* pTop = m_pLayout ? m_pLayout->GetTopContainer() : nullptr;
  if (!pTarget) pTarget = pTop;
  if (!pTarget || !pNode) return rcNone;
  const BOOL bHorizontal = IsHorizontalDirection(nDirection);
  // Only the order is mirrored, since left and right share an axis. On a right-to-left site,
  // docking left becomes right, so the target is listed first and the node second.
  const BOOL bAfter = IsAfterDirection(MirrorDirection(nDirection));
  // Shares the rectangle of one neighbour between it and the node, and returns the node's part.
  auto splitRect = [&](CKTDockingPaneBase* pBeside) {
    std::vector<CKTDockingPaneBase*> list;
    if (bAfter)
      list = {pBeside, pNode};
    else
      list = {pNode, pBeside};
    return CKTDockingPaneSplitterContainer::CalcChildRect(bHorizontal, list, pBeside->GetWindowRect(), pNode);
  };
  if (pTarget == pTop) return splitRect(pTarget);
  CKTDockingPaneBaseContainer* pParent = pTarget->GetContainer();
  if (!pParent) return rcNone;
  if (pParent->GetType() == KTNodeTabbedContainer) {
    if (!pParent->GetContainer()) return rcNone;
    pTarget = pParent;
    pParent = pParent->GetContainer();
  }
  if (pParent->GetType() != KTNodeSplitterContainer) return splitRect(pTarget);
  auto* pSplitter = static_cast<CKTDockingPaneSplitterContainer*>(pParent);
  if (pSplitter->IsHorizontal() != bHorizontal) return splitRect(pTarget);
  // Beside the target in its own row: the others give way.
  std::vector<CKTDockingPaneBase*> list;
  for (CKTDockingPaneBase* p : pSplitter->GetNonEmptyChildren()) {
    // The node may already be in this row and must not be counted twice. Moving A to the right of
    // B in A, B, C gives the list B, A, C.
    if (p == pNode) continue;
    if (p == pTarget && !bAfter) list.push_back(pNode);
    list.push_back(p);
    if (p == pTarget && bAfter) list.push_back(pNode);
  }
  CRect rc = CKTDockingPaneSplitterContainer::CalcChildRect(bHorizontal, list, pSplitter->m_rcWindow, pNode);
  // The splitter's m_rcWindow is relative to the site, so this result needs converting to the
  // screen; splitRect starts from GetWindowRect and returns its result as it is.
  if (CWnd* pSite = pSplitter->GetDockingSite(); pSite && pSite->GetSafeHwnd()) pSite->ClientToScreen(&rc);
  return rc;
}

void CKTDockingPaneManager::BringPaneToFront(CKTDockingPaneBase* pNode) {
  if (!pNode) return;
  if (pNode->GetType() == KTNodePane) {
    // Selects the pane without giving it the focus, then goes on with its container, so that a
    // pane and a group share the steps below.
    ShowPane(static_cast<CKTDockingPane*>(pNode), FALSE);
    pNode = pNode->GetContainer();
    if (!pNode) return;
  }
  if (pNode->GetType() == KTNodeTabbedContainer) {
    auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pNode);
    CKTDockingPaneBaseContainer* pParent = pTabbed->GetContainer();
    if (pParent && pParent->GetType() == KTNodeAutoHidePanel && pTabbed->GetSelected())
      static_cast<CKTDockingPaneAutoHidePanel*>(pParent)->ShowAutoHideWindow(pTabbed->GetSelected(), FALSE);
    else if (auto* pFrame = static_cast<CKTDockingPaneMiniWnd*>(pTabbed->FindAncestorOfType(KTNodeFloatingFrame)))
      pFrame->ExpandFrame();
  }
  // Raises the frame above other windows without activating it, so the focus stays where it was.
  if (auto* pFrame = static_cast<CKTDockingPaneMiniWnd*>(pNode->FindAncestorOfType(KTNodeFloatingFrame))) {
    if (CWnd* pWnd = pFrame->GetWnd(); pWnd && pWnd->GetSafeHwnd())
      pWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}
