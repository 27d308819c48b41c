// The auto-hide panel as a node: its side, its groups, the strip it takes
// off the frame's area and its persisted values. The strip's tabs and the
// sliding window come with the panel's window.
#include "toolkit/docking/docking_internal.h"

// Holds the strip's node data: which groups belong to it, which side it lies on, and how it is
// copied, saved and loaded. Copy and loading both bring groups in through AddGroup, so the parent
// link and the frame's recalculation are handled in one place. TakeStrip is the layout step: it
// cuts the strip off the rectangle it is given and leaves the rest for whatever is laid out next.
int CKTDockingPaneAutoHidePanel::m_nPanelHoverTime = -1;

CKTDockingPaneAutoHidePanel::CKTDockingPaneAutoHidePanel(CKTDockingPaneLayout* pLayout)
    : CKTDockingPaneBaseContainer(KTNodeAutoHidePanel, pLayout) {}

void CKTDockingPaneAutoHidePanel::SetDirection(int nDirection) {
  ASSERT(nDirection >= 0 && nDirection < kDockingSideCount);
  m_nDirection = nDirection;
}

void CKTDockingPaneAutoHidePanel::AddGroup(CKTDockingPaneTabbedContainer* pGroup) {
  ASSERT(!pGroup->GetContainer());
  m_children.push_back(pGroup);
  pGroup->SetParentContainer(this);
  pGroup->OnParentContainerChanged(this);
  GetDockingPaneManager()->RecalcFrameLayout(this, TRUE);
}

void CKTDockingPaneAutoHidePanel::RemovePane(CKTDockingPaneBase* pNode) {
  auto it = std::find(m_children.begin(), m_children.end(), pNode);
  if (it == m_children.end()) return;
  // The slide state must go before the group does, or the timers and the edge window would work on
  // a node that no longer belongs here. Unlike SlideIn, this neither asks nor tells the owner.
  if (pNode == m_pSlidOut) {
    StopSlideTimers();
    m_bSlidingIn = FALSE;
    m_pSlidOut = nullptr;
    HideEdge();
  }
  m_children.erase(it);
  pNode->SetParentContainer(nullptr);
  GetDockingPaneManager()->RecalcFrameLayout(this, TRUE);
}

CRect CKTDockingPaneAutoHidePanel::TakeStrip(CRect& rcRemaining) const {
  if (IsEmpty()) return CRect(0, 0, 0, 0);
  // The strip is as deep as one tab. With a depth of 22 on the left, a remaining rectangle from 0
  // to 800 gives a strip from 0 to 22 and leaves 22 to 800.
  int nDepth = GetPaintManager()->GetTabHeight();
  CRect rc = rcRemaining;
  switch (m_nDirection) {
    case KTDockLeft:
      rc.right = rc.left + nDepth;
      rcRemaining.left = rc.right;
      break;
    case KTDockRight:
      rc.left = rc.right - nDepth;
      rcRemaining.right = rc.left;
      break;
    case KTDockTop:
      rc.bottom = rc.top + nDepth;
      rcRemaining.top = rc.bottom;
      break;
    default:
      rc.top = rc.bottom - nDepth;
      rcRemaining.bottom = rc.top;
      break;
  }
  return rc;
}

void CKTDockingPaneAutoHidePanel::Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap,
                                       DWORD dwIgnoredOptions) {
  ASSERT(pSource->GetType() == KTNodeAutoHidePanel);
  const auto* pFrom = static_cast<const CKTDockingPaneAutoHidePanel*>(pSource);
  m_szDocking = pFrom->m_szDocking;
  m_nDirection = pFrom->m_nDirection;
  std::vector<CKTDockingPaneBase*> groups = pFrom->m_children;
  for (CKTDockingPaneBase* p : groups) {
    if (CKTDockingPaneBase* pCopy = p->Clone(GetLayout(), pMap, dwIgnoredOptions))
      AddGroup(static_cast<CKTDockingPaneTabbedContainer*>(pCopy));
  }
}

BOOL CKTDockingPaneAutoHidePanel::DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) {
  ExchangeDockingSize(pPX);
  PX_Int(pPX, "Direction", m_nDirection);
  int nCount = GetCount();
  PX_Int(pPX, "Panes", nCount, 0);
  // Saving writes each group's m_nIndex under keys counted from 1, so the indices must be assigned
  // before this runs.
  if (!pPX->IsLoading()) {
    for (int k = 0; k < nCount; ++k) {
      CString strKey;
      strKey.Format("Pane-%d", k + 1);
      int nIndex = m_children[k]->m_nIndex;
      PX_Int(pPX, strKey, nIndex, 0);
    }
    return TRUE;
  }
  // A stored side outside the four would index past the layout's slots.
  if (m_nDirection < 0 || m_nDirection >= kDockingSideCount) return FALSE;
  // The count must stay below the number of loaded nodes: with 5 nodes, at most 4 groups are
  // accepted.
  if (nCount < 0 || !pContext || nCount >= static_cast<int>(pContext->nodes.size())) return FALSE;
  for (int k = 0; k < nCount; ++k) {
    CString strKey;
    strKey.Format("Pane-%d", k + 1);
    int nIndex = 0;
    PX_Int(pPX, strKey, nIndex, 0);
    // Only tabbed containers are accepted, which the cast below relies on.
    CKTDockingPaneBase* pNode = TakeLoadedChild(pContext, nIndex, {KTNodeTabbedContainer});
    if (!pNode) return FALSE;
    AddGroup(static_cast<CKTDockingPaneTabbedContainer*>(pNode));
  }
  // The layout's slot is filled last, so a load that fails earlier leaves it untouched.
  GetLayout()->SetAutoHidePanel(m_nDirection, this);
  return TRUE;
}
