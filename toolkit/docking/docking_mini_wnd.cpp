// The floating frame as a node: its splitter tree, rectangle, roll-up state
// and persisted values; and KeepRectOnScreen. The frame window itself comes
// with the floating window.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/monitor_helper.h"

// How much of a rectangle stays in the work area on each axis.
constexpr int kKeepOnScreen = 10;

// Shifts the rectangle without changing its size. With a work area ending at 1040 and a top of
// 1100, the first test finds -60, which is under 10, and moves the rectangle by -70 to a top of
// 1030, leaving 10 pixels in view.
void KeepRectOnScreen(LPRECT lpRect) {
  CRect rc(lpRect);
  // The nearest monitor is taken, so a rectangle that lies on no monitor still gets a work area to
  // return to.
  const CRect rcWork = GetMonitorHelper()->GetWorkArea(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST));
  if (rcWork.bottom - rc.top < kKeepOnScreen) rc.OffsetRect(0, rcWork.bottom - kKeepOnScreen - rc.top);
  if (rc.bottom - rcWork.top < kKeepOnScreen) rc.OffsetRect(0, rcWork.top + kKeepOnScreen - rc.bottom);
  if (rcWork.right - rc.left < kKeepOnScreen) rc.OffsetRect(rcWork.right - kKeepOnScreen - rc.left, 0);
  if (rc.right - rcWork.left < kKeepOnScreen) rc.OffsetRect(rcWork.left + kKeepOnScreen - rc.right, 0);
  *lpRect = rc;
}

CKTDockingPaneMiniWnd::CKTDockingPaneMiniWnd(CKTDockingPaneLayout* pLayout)
    : CKTDockingPaneBaseContainer(KTNodeFloatingFrame, pLayout) {
  // The buttons exist before any window does. Layout and painting use the close and pin buttons
  // found here without a null test, so both must stay in the list.
  m_pCaptionButtons = new CKTDockingPaneCaptionButtons;
  for (int nId : {KTCaptionButtonClose, KTCaptionButtonPin, KTCaptionButtonMenu})
    m_pCaptionButtons->push_back(new CKTDockingPaneCaptionButton(nId, this));
}

// Whole steps only: 200 over 50 gives 4, and 30 over 50 gives 0, which is raised to 1. The result
// is used as a divisor for the frame's height and must not be 0.
int CKTDockingPaneMiniWnd::RollupStepCount(int nDuration, int nInterval) {
  if (nInterval <= 0) return 1;
  return std::max(1, nDuration / nInterval);
}

// The cast relies on SetTopPane, which takes a splitter container and asserts that the list was
// empty.
CKTDockingPaneSplitterContainer* CKTDockingPaneMiniWnd::GetTopPane() const {
  return m_children.empty() ? nullptr : static_cast<CKTDockingPaneSplitterContainer*>(m_children.front());
}

// The container must be detached. It is linked both ways before OnWindowSize runs, since that
// finds the tree through GetTopPane.
void CKTDockingPaneMiniWnd::SetTopPane(CKTDockingPaneSplitterContainer* pTop) {
  ASSERT(m_children.empty() && !pTop->GetContainer());
  m_children.push_back(pTop);
  pTop->SetParentContainer(this);
  pTop->OnParentContainerChanged(this);
  OnWindowSize();
}

// Builds up whatever is missing between the node and the frame: a pane gets a group and then a
// splitter container, a group gets only the splitter container, and a splitter container is used
// as it is. The rectangle is set before the window is created from it, and the window exists
// before SetTopPane lays out the tree.
void CKTDockingPaneMiniWnd::Init(CKTDockingPaneBase* pNode, const CRect& rc) {
  m_rcFrame = rc;
  KeepRectOnScreen(&m_rcFrame);
  CreateFrameWindow();
  CKTDockingPaneLayout* pLayout = GetLayout();
  CKTDockingPaneBase* pGroup = pNode;
  if (pNode->GetType() == KTNodePane) {
    auto* pTabbed =
        static_cast<CKTDockingPaneTabbedContainer*>(GetDockingPaneManager()->CreateNode(KTNodeTabbedContainer, pLayout));
    pTabbed->InitFromPane(static_cast<CKTDockingPane*>(pNode), m_pDockingSite);
    pGroup = pTabbed;
  }
  CKTDockingPaneSplitterContainer* pTop = nullptr;
  if (pGroup->GetType() == KTNodeSplitterContainer) {
    pTop = static_cast<CKTDockingPaneSplitterContainer*>(pGroup);
  } else {
    pTop = static_cast<CKTDockingPaneSplitterContainer*>(
        GetDockingPaneManager()->CreateNode(KTNodeSplitterContainer, pLayout));
    pTop->Init(pGroup, TRUE, m_pDockingSite);
  }
  SetTopPane(pTop);
}

// Only unlinks the node: it is not released, and the frame stays even with no tree. A node that is
// not a child is ignored.
void CKTDockingPaneMiniWnd::RemovePane(CKTDockingPaneBase* pNode) {
  auto it = std::find(m_children.begin(), m_children.end(), pNode);
  if (it == m_children.end()) return;
  m_children.erase(it);
  pNode->SetParentContainer(nullptr);
}

// The open flag and animation step are not copied and keep their initial FALSE and 0, so a copy in
// roll-up mode counts as rolled up. The rectangle is copied before CreateFrameWindow reads it.
void CKTDockingPaneMiniWnd::Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions) {
  ASSERT(pSource->GetType() == KTNodeFloatingFrame);
  const auto* pFrom = static_cast<const CKTDockingPaneMiniWnd*>(pSource);
  m_szDocking = pFrom->m_szDocking;
  m_rcFrame = pFrom->m_rcFrame;
  m_bCollapsed = pFrom->m_bCollapsed;
  m_nExpandedHeight = pFrom->m_nExpandedHeight;
  CreateFrameWindow();
  if (CKTDockingPaneSplitterContainer* pTop = pFrom->GetTopPane()) {
    if (CKTDockingPaneBase* pCopy = pTop->Clone(GetLayout(), pMap, dwIgnoredOptions))
      SetTopPane(static_cast<CKTDockingPaneSplitterContainer*>(pCopy));
  }
}

// The same calls save and load. When saving, nTop is the index of the top container; when loading,
// it starts at 0 and is replaced by the stored index.
BOOL CKTDockingPaneMiniWnd::DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) {
  ExchangeDockingSize(pPX);
  PX_Long(pPX, "WindowRectTopPos", m_rcFrame.top);
  PX_Long(pPX, "WindowRectBottomPos", m_rcFrame.bottom);
  PX_Long(pPX, "WindowRectLeftPos", m_rcFrame.left);
  PX_Long(pPX, "WindowRectRightPos", m_rcFrame.right);
  PX_Bool(pPX, "Collapsed", m_bCollapsed, FALSE);
  PX_Int(pPX, "ExpandedHeight", m_nExpandedHeight, 0);
  // The stored key has always been spelt this way.
  int nTop = GetTopPane() ? GetTopPane()->m_nIndex : 0;
  PX_Int(pPX, "TopContaner", nTop, 0);
  if (!pPX->IsLoading()) return TRUE;
  // A missing top container, or a node of another type, fails the load before a window is made.
  CKTDockingPaneBase* pTop = TakeLoadedChild(pContext, nTop, {KTNodeSplitterContainer});
  if (!pTop) return FALSE;
  CreateFrameWindow();
  SetTopPane(static_cast<CKTDockingPaneSplitterContainer*>(pTop));
  return TRUE;
}
