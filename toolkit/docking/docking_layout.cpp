// The layout: construction, clearing, copying, the collection of empty
// containers and the sizing pass.
#include "toolkit/docking/docking_internal.h"

#include <set>

// Builds the smallest tree, a root splitter set up with the client. The nodes are not pushed onto
// m_nodes here, because a node's construction adds it through AddNode(). The layout starts as a
// snapshot; one meant for the screen also needs SetLive().
CKTDockingPaneLayout::CKTDockingPaneLayout(CKTDockingPaneManager* pManager) : m_pManager(pManager) {
  m_pClient = static_cast<CKTDockingPaneClientContainer*>(pManager->CreateNode(KTNodeClientContainer, this));
  m_pTopContainer = static_cast<CKTDockingPaneSplitterContainer*>(pManager->CreateNode(KTNodeSplitterContainer, this));
  m_pTopContainer->Init(m_pClient, TRUE, pManager->GetSite());
}

CKTDockingPaneLayout::~CKTDockingPaneLayout() { Free(); }

// Empties the layout but keeps m_pManager and m_bSnapshot, so CopyFrom() and LoadFrom() can refill
// it. Until they set the top and client pointers again, IsValid() fails.
void CKTDockingPaneLayout::Free() {
  m_pTopContainer = nullptr;
  m_pClient = nullptr;
  // Nodes go from the end; each forgets nothing of the others, so nothing
  // walks the tree while it is taken down.
  while (!m_nodes.empty()) {
    CKTDockingPaneBase* pNode = m_nodes.back();
    m_nodes.pop_back();
    pNode->DeleteNode();
  }
  m_panes.clear();
  for (auto& p : m_pAutoHide) p = nullptr;
  DestroyMarginBars();
}

namespace {

// A bar of the client margin: drawn like a splitter, never dragged.
class CKTDockingMarginBar : public CWnd {
 public:
  CKTDockingMarginBar(CKTDockingPaneManager* pManager, BOOL bHorizontal)
      : m_pManager(pManager), m_bHorizontal(bHorizontal) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) return TRUE;
    if (message == WM_PAINT || message == WM_PRINTCLIENT) {
      PAINTSTRUCT ps{};
      HDC hdc = message == WM_PAINT ? ::BeginPaint(m_hWnd, &ps) : reinterpret_cast<HDC>(wParam);
      CRect rc;
      GetClientRect(&rc);
      m_pManager->GetPaintManager()->DrawSplitter(CDC::FromHandle(hdc), this, m_bHorizontal, rc);
      if (message == WM_PAINT) ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  void PostNcDestroy() override { delete this; }

 private:
  CKTDockingPaneManager* m_pManager;
  BOOL m_bHorizontal;
};

}  // namespace

void CKTDockingPaneLayout::DestroyMarginBars() {
  for (CWnd*& p : m_pMarginBars) {
    // The slot is cleared first, so nothing that runs while the window is destroyed finds the
    // dying bar in it.
    CWnd* pBar = p;
    p = nullptr;
    if (pBar && pBar->GetSafeHwnd())
      pBar->DestroyWindow();  // the bar deletes itself
    else
      delete pBar;
  }
}

void CKTDockingPaneLayout::PlaceMarginBars(CWnd* pSite, CRect& rect, int nMargin) {
  if (nMargin <= 0) {
    DestroyMarginBars();
    return;
  }
  // The side bars run the full height and the other two fit between them, so no corner is covered
  // twice. With rect (0, 0, 800, 600) and a margin of 4, the left bar is (0, 0, 4, 600), the top
  // bar is (4, 0, 796, 4), and rect ends as (4, 4, 796, 596).
  const CRect rcBars[kDockingSideCount] = {
      CRect(rect.left, rect.top, rect.left + nMargin, rect.bottom),
      CRect(rect.right - nMargin, rect.top, rect.right, rect.bottom),
      CRect(rect.left + nMargin, rect.top, rect.right - nMargin, rect.top + nMargin),
      CRect(rect.left + nMargin, rect.bottom - nMargin, rect.right - nMargin, rect.bottom),
  };
  for (int i = 0; i < kDockingSideCount; ++i) {
    if (!m_pMarginBars[i]) {
      auto* pBar = new CKTDockingMarginBar(m_pManager, i >= KTDockTop);
      if (!pBar->CreateEx(0, "KTDockingPaneSplitter", "Splitter", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
                          WS_CLIPCHILDREN, rcBars[i], pSite, 0)) {
        delete pBar;
        continue;
      }
      m_pMarginBars[i] = pBar;
    }
    m_pMarginBars[i]->SetWindowPos(nullptr, rcBars[i].left, rcBars[i].top, rcBars[i].Width(), rcBars[i].Height(),
                                   SWP_NOACTIVATE | SWP_NOZORDER);
    m_pMarginBars[i]->Invalidate(FALSE);
  }
  rect.DeflateRect(nMargin, nMargin);
}

BOOL CKTDockingPaneLayout::IsValid() const {
  return m_pTopContainer && m_pClient && m_pClient->GetType() == KTNodeClientContainer && m_pManager;
}

void CKTDockingPaneLayout::SetAutoHidePanel(int nSide, CKTDockingPaneAutoHidePanel* pPanel) {
  ASSERT(nSide >= 0 && nSide < kDockingSideCount);
  m_pAutoHide[nSide] = pPanel;
}

// The result points into m_panes, so adding or removing a record makes it invalid. Null means the
// pane has no record here.
KT_DOCKINGPANE_INFO* CKTDockingPaneLayout::FindRecord(const CKTDockingPane* pPane) {
  for (KT_DOCKINGPANE_INFO& info : m_panes)
    if (info.pPane == pPane) return &info;
  return nullptr;
}

void CKTDockingPaneLayout::RemoveRecord(CKTDockingPane* pPane) {
  m_panes.erase(std::remove_if(m_panes.begin(), m_panes.end(),
                               [pPane](const KT_DOCKINGPANE_INFO& info) { return info.pPane == pPane; }),
                m_panes.end());
}

void CKTDockingPaneLayout::RemoveFromList(CKTDockingPaneBase* pNode) {
  m_nodes.erase(std::remove(m_nodes.begin(), m_nodes.end(), pNode), m_nodes.end());
}

// List order matters: Free() deletes from the end, CollectEmptyContainers() searches from the
// front, and Store() numbers the nodes other than panes in this order.
void CKTDockingPaneLayout::MoveNodeToEnd(CKTDockingPaneBase* pNode) {
  RemoveFromList(pNode);
  m_nodes.push_back(pNode);
}

// Clones the source's trees and fills a map from source node to copy, which then translates the
// source's pointers. Free() runs first, so the source must be a different layout. m_bSnapshot is
// left alone: a live layout stays live after taking in a snapshot.
void CKTDockingPaneLayout::CopyFrom(const CKTDockingPaneLayout* pSource) {
  Free();
  CKTDockingNodeMap map;
  std::vector<CKTDockingPaneBase*> sourceNodes = pSource->m_nodes;
  // Cloning starts at nodes without a container and reaches the others through them; the map check
  // skips a node that an earlier clone already brought along.
  for (CKTDockingPaneBase* pNode : sourceNodes)
    if (!pNode->GetContainer() && map.find(pNode) == map.end()) pNode->Clone(this, &map, 0);
  auto copyOf = [&map](const CKTDockingPaneBase* p) -> CKTDockingPaneBase* {
    auto it = map.find(p);
    return it == map.end() ? nullptr : it->second;
  };
  // The copy lists its nodes in the source's order (a copy's record
  // numbers are the source's).
  std::vector<CKTDockingPaneBase*> ordered;
  for (CKTDockingPaneBase* pNode : sourceNodes)
    if (CKTDockingPaneBase* pCopy = copyOf(pNode)) ordered.push_back(pCopy);
  // Nodes the map does not know go to the end; left out of m_nodes, they would be missed by
  // Free().
  for (CKTDockingPaneBase* pNode : m_nodes)
    if (std::find(ordered.begin(), ordered.end(), pNode) == ordered.end()) ordered.push_back(pNode);
  m_nodes.swap(ordered);

  m_pClient = static_cast<CKTDockingPaneClientContainer*>(copyOf(pSource->m_pClient));
  m_pTopContainer = static_cast<CKTDockingPaneSplitterContainer*>(copyOf(pSource->m_pTopContainer));
  for (int i = 0; i < kDockingSideCount; ++i)
    m_pAutoHide[i] = static_cast<CKTDockingPaneAutoHidePanel*>(copyOf(pSource->m_pAutoHide[i]));
  for (const KT_DOCKINGPANE_INFO& info : pSource->m_panes) {
    KT_DOCKINGPANE_INFO copy;
    // A holder without a copy becomes null, but a record whose pane has no copy is dropped, since
    // CollectEmptyContainers() uses pPane unchecked.
    copy.pPane = static_cast<CKTDockingPane*>(copyOf(info.pPane));
    copy.pFloatingHolder = static_cast<CKTDockingPaneBaseContainer*>(copyOf(info.pFloatingHolder));
    copy.pDockingHolder = static_cast<CKTDockingPaneBaseContainer*>(copyOf(info.pDockingHolder));
    copy.pLastHolder = static_cast<CKTDockingPaneBaseContainer*>(copyOf(info.pLastHolder));
    if (copy.pPane) m_panes.push_back(copy);
  }
}

// Parent, records and list let go of the node before it is deleted. m_pAutoHide needs no clearing,
// because the collection does not pick auto-hide panels.
void CKTDockingPaneLayout::DeleteCollected(CKTDockingPaneBase* pNode) {
  if (CKTDockingPaneBaseContainer* pParent = pNode->GetContainer()) pParent->RemovePane(pNode);
  // No record keeps pointing at it.
  for (KT_DOCKINGPANE_INFO& info : m_panes) {
    if (info.pDockingHolder == pNode) info.pDockingHolder = nullptr;
    if (info.pFloatingHolder == pNode) info.pFloatingHolder = nullptr;
    if (info.pLastHolder == pNode) info.pLastHolder = nullptr;
  }
  RemoveFromList(pNode);
  pNode->DeleteNode();
}

void CKTDockingPaneLayout::CollectEmptyContainers() {
  // A tabbed container is kept while a record names it as docking or floating holder, even when
  // empty, so the pane's former place survives. pLastHolder alone does not keep one;
  // DeleteCollected() sets it to null.
  std::set<const CKTDockingPaneBase*> referenced;
  for (const KT_DOCKINGPANE_INFO& info : m_panes) {
    referenced.insert(info.pDockingHolder);
    referenced.insert(info.pFloatingHolder);
    referenced.insert(info.pPane->GetContainer());
  }
  BOOL bRemoved = TRUE;
  // Each pass removes at most one node and starts again with a fresh copy of the list, because a
  // removal makes the old copy stale and can empty the parent. A floating frame holding a splitter
  // that holds one unreferenced tabbed container goes in three passes, innermost first; a fourth
  // finds nothing.
  while (bRemoved) {
    bRemoved = FALSE;
    std::vector<CKTDockingPaneBase*> nodes = m_nodes;
    for (CKTDockingPaneBase* pNode : nodes) {
      switch (pNode->GetType()) {
        case KTNodeTabbedContainer:
          if (referenced.count(pNode)) continue;
          break;
        case KTNodeSplitterContainer: {
          auto* pSplitter = static_cast<CKTDockingPaneSplitterContainer*>(pNode);
          if (pSplitter->GetCount() == 0) {
            if (pNode == m_pTopContainer) continue;  // the root stays
            break;
          }
          CKTDockingPaneBaseContainer* pParent = pSplitter->GetContainer();
          // If P holds only S and S holds only T, T moves up into P and S is deleted. If P has
          // other children, S stays, even with a single child.
          if (pSplitter->GetCount() == 1 && pParent && pParent->GetType() == KTNodeSplitterContainer &&
              pParent->GetCount() == 1) {
            // The single child takes this wrapper's place.
            static_cast<CKTDockingPaneSplitterContainer*>(pParent)->ReplacePane(pSplitter, pSplitter->GetFirstChild());
            RemoveFromList(pSplitter);
            pSplitter->DeleteNode();
            bRemoved = TRUE;
            goto next_pass;
          }
          continue;
        }
        case KTNodeFloatingFrame:
          if (static_cast<CKTDockingPaneMiniWnd*>(pNode)->GetTopPane()) continue;
          break;
        case KTNodeSidePanel:
          if (static_cast<CKTDockingPaneSidePanel*>(pNode)->GetCount() > 0) continue;
          break;
        default:
          continue;
      }
      DeleteCollected(pNode);
      bRemoved = TRUE;
      goto next_pass;
    }
  next_pass:;
  }
}

void CKTDockingPaneLayout::Reposition(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
  for (CKTDockingPaneAutoHidePanel* pPanel : m_pAutoHide) {
    if (!pPanel) continue;
    pPanel->OnSizeParent(pSite, rect, pParams);
    rect = pPanel->GetArea();
  }
  int m = m_pManager->m_nClientMargin;
  // Windows are placed only for a live layout on a valid site with an hDWP; a size-parent pass
  // without one only measures. For a positive margin both branches leave the same rectangle, so
  // measuring and placing agree.
  if (pParams && pParams->hDWP && !m_bSnapshot && pSite && pSite->GetSafeHwnd())
    PlaceMarginBars(pSite, rect, m);
  else
    rect.DeflateRect(m, m);
  if (m_pClient) m_pClient->OnSizeParent(pSite, rect, pParams);
  if (m_pTopContainer) m_pTopContainer->OnSizeParent(pSite, rect, pParams);
  // Side panels lie over the view's place.
  if (pParams && pParams->hDWP && !m_bSnapshot && pSite && pSite->GetSafeHwnd())
    CKTDockingPaneSidePanel::LayoutSidePanels(m_pManager, pSite, pParams->rect);
}

// Climbs from the node until an ancestor settles the side. A floating frame, auto-hide panel or
// side panel answers directly; a splitter answers only if it contains the client, and other
// splitters are passed over. Reaching the root unanswered gives KTDockNone.
int CKTDockingPaneLayout::GetPaneDirection(const CKTDockingPaneBase* pNode) const {
  if (!pNode || pNode == m_pClient) return KTDockNone;
  for (const CKTDockingPaneBase* p = pNode; p; p = p->GetContainer()) {
    if (p->GetType() == KTNodeFloatingFrame) return KTDockFloating;
    const CKTDockingPaneBaseContainer* pParent = p->GetContainer();
    if (!pParent) return KTDockNone;
    if (pParent->GetType() == KTNodeAutoHidePanel)
      return static_cast<const CKTDockingPaneAutoHidePanel*>(pParent)->GetDirection();
    if (pParent->GetType() == KTNodeSidePanel) return static_cast<const CKTDockingPaneSidePanel*>(pParent)->GetSide();
    if (pParent->GetType() == KTNodeSplitterContainer && m_pClient && pParent->ContainsPane(m_pClient)) {
      const auto* pSplitter = static_cast<const CKTDockingPaneSplitterContainer*>(pParent);
      // The side follows from which comes first among the children, the node's branch or the
      // client's. In a horizontal splitter with children A, client, B, A gives KTDockLeft and B
      // gives KTDockRight; otherwise they give KTDockTop and KTDockBottom.
      BOOL bBefore = FALSE;
      for (CKTDockingPaneBase* pChild : pSplitter->GetChildren()) {
        if (pChild == p) {
          bBefore = TRUE;
          break;
        }
        if (pChild->ContainsPane(m_pClient)) break;
      }
      if (pSplitter->IsHorizontal()) return bBefore ? KTDockLeft : KTDockRight;
      return bBefore ? KTDockTop : KTDockBottom;
    }
  }
  return KTDockNone;
}
