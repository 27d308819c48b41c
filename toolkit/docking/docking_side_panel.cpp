// The side panel as a node: making it from a node's panes, moving it, its
// group, copies and stored values, its size limits, and the packing of one
// edge's panels.
#include "toolkit/docking/docking_side_panel.h"

#include <algorithm>

#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_node_wnd.h"

namespace {

// The frame around a panel's group, besides the caption.
constexpr int kPanelFrame = 6;

// How far from the docking area's corner a stored coordinate may lie.
constexpr LONG kFarCoordinate = 1 << 24;

// Panels on these edges have their length in x and their depth in y; on the left and right edges
// it is the other way round.
BOOL IsAlongX(int nSide) { return nSide == KTDockTop || nSide == KTDockBottom; }

}  // namespace

int CKTDockingPaneSidePanel::m_nPanelHoverTime = -1;

CKTDockingPaneSidePanel::CKTDockingPaneSidePanel(CKTDockingPaneLayout* pLayout)
    : CKTDockingPaneBaseContainer(KTNodeSidePanel, pLayout) {
  // The list and its buttons are freed by the base destructor.
  m_pCaptionButtons = new CKTDockingPaneCaptionButtons;
  for (int nId : {KTCaptionButtonClose, KTCaptionButtonPin})
    m_pCaptionButtons->push_back(new CKTDockingPaneCaptionButton(nId, this));
}

CKTDockingPaneSidePanel::~CKTDockingPaneSidePanel() {
  if (!m_pWnd) return;
  // The group's window goes back to the site before the panel's goes.
  if (HWND hWnd = m_pWnd->GetSafeHwnd()) {
    // Windows destroys child windows along with their parent, so the group's window has to leave
    // the panel first.
    CWnd* pSite = GetDockingPaneManager()->GetSite();
    HWND hChild = ::GetWindow(hWnd, GW_CHILD);
    while (hChild) {
      // The next sibling is read before SetParent, which takes the child out of this chain.
      HWND hNext = ::GetWindow(hChild, GW_HWNDNEXT);
      ::ShowWindow(hChild, SW_HIDE);
      if (pSite && pSite->GetSafeHwnd()) ::SetParent(hChild, pSite->GetSafeHwnd());
      hChild = hNext;
    }
  }
  DestroyNodeWindow(m_pWnd);
}

CRect CKTDockingPaneSidePanel::SaneRect(CRect rc) {
  // Keeps each coordinate within 16777216 of zero, so a width is at most 33554432 and cannot
  // overflow a LONG. Normalizing then swaps reversed edges: left 300 and right 100 become 100 and
  // 300.
  for (LONG* p : {&rc.left, &rc.top, &rc.right, &rc.bottom}) *p = std::max(-kFarCoordinate, std::min(*p, kFarCoordinate));
  rc.NormalizeRect();
  return rc;
}

int CKTDockingPaneSidePanel::RollInStepCount(int nDuration, int nInterval) {
  if (nInterval <= 0) return 1;
  // Whole steps only: 200 over 60 gives 3, and 10 over 50 gives 0, raised to 1 so that there is at
  // least one step.
  return std::max(1, nDuration / nInterval);
}

CKTDockingPaneTabbedContainer* CKTDockingPaneSidePanel::GetGroup() const {
  // The cast relies on AddContainer, which adds nothing but tabbed containers.
  return m_children.empty() ? nullptr : static_cast<CKTDockingPaneTabbedContainer*>(m_children.front());
}

CString CKTDockingPaneSidePanel::GetTitle() const {
  CKTDockingPaneTabbedContainer* pGroup = GetGroup();
  return pGroup ? pGroup->GetCaptionText() : CString();
}

CWnd* CKTDockingPaneSidePanel::GetWnd() const { return m_pWnd; }

CWnd* CKTDockingPaneSidePanel::GetDockingSite() const {
  // Until the panel's window exists, children are sited on the frame's site instead.
  return m_pWnd && m_pWnd->GetSafeHwnd() ? m_pWnd : m_pDockingSite;
}

HWND CKTDockingPaneSidePanel::GetPaneHwnd() const { return m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr; }

void CKTDockingPaneSidePanel::CreateContainer() {
  if (!m_pWnd) CreatePanelWindow();
}

void CKTDockingPaneSidePanel::CreatePanelWindow() {
  // A snapshot layout gets no windows, and a second call leaves the existing window alone.
  if (m_pWnd || GetLayout()->IsSnapshot()) return;
  CWnd* pSite = GetDockingPaneManager()->GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  // RecalcLayout returns at once while this is set, so messages sent during creation cannot lay
  // out a half-made window.
  m_bPositioning = TRUE;
  m_pWnd = new CKTDockingPaneNodeWnd(this);
  if (!m_pWnd->CreateFor("KTDockingPaneSidePanel", pSite, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                         CRect(0, 0, 0, 0))) {
    DestroyNodeWindow(m_pWnd);
  }
  m_bPositioning = FALSE;
  // A point outside the client area clears any hover state left from an earlier window.
  for (CKTDockingPaneCaptionButton* p : *m_pCaptionButtons) p->CheckForMouseOver(CPoint(-1, -1));
}

// ---- Making and moving ----

BOOL CKTDockingPaneSidePanel::InitSidePanel(CKTDockingPaneBase* pNode, int nSide, const CRect& rc) {
  // The panes are collected before anything changes, so a null node or one without panes returns
  // FALSE with the panel untouched.
  std::vector<CKTDockingPaneBase*> nodes;
  if (pNode) pNode->FindNodes(KTNodePane, nodes);
  if (nodes.empty()) return FALSE;
  m_rcPanel = SaneRect(rc);
  // The side is later used as an array index in LayoutSidePanels, so it is forced into range.
  m_nSide = std::max(0, std::min(nSide, kDockingSideCount - 1));
  // Comes before the group is filled, so that GetDockingSite() below can already give the panel's
  // own window.
  CreatePanelWindow();
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  auto* pGroup = static_cast<CKTDockingPaneTabbedContainer*>(pManager->CreateNode(KTNodeTabbedContainer, GetLayout()));
  for (size_t i = 0; i < nodes.size(); ++i) {
    auto* pPane = static_cast<CKTDockingPane*>(nodes[i]);
    // A pane may have only one parent, so it leaves the old one first. The node list is a separate
    // copy, and the removal does not disturb this loop.
    if (CKTDockingPaneBaseContainer* pOld = pPane->GetContainer()) pOld->RemovePane(pPane);
    if (i == 0)
      pGroup->InitFromPane(pPane, GetDockingSite());
    else
      pGroup->AddPane(pPane, FALSE);
  }
  AddContainer(pGroup);
  OnFocusChanged();
  return TRUE;
}

void CKTDockingPaneSidePanel::MoveSidePanel(int nSide, const CRect& rc) {
  m_nSide = std::max(0, std::min(nSide, kDockingSideCount - 1));
  m_rcPanel = SaneRect(rc);
  // Packing favours panels later in the node list, so the panel just moved keeps its place and the
  // others give way.
  GetLayout()->MoveNodeToEnd(this);
  RecalcLayout();
  if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->Invalidate(FALSE);
}

void CKTDockingPaneSidePanel::AddContainer(CKTDockingPaneTabbedContainer* pContainer) {
  if (!pContainer) return;
  // Here a window is made only for the manager's current layout, and only when the group already
  // has one of its own.
  if (!m_pWnd && GetLayout() == GetDockingPaneManager()->GetLayout() && pContainer->GetWnd()) CreatePanelWindow();
  m_children.push_back(pContainer);
  // The parent is set before the site and the notification, so the group's handler already sees
  // where it belongs.
  pContainer->SetParentContainer(this);
  pContainer->SetDockingSite(GetDockingSite());
  pContainer->OnParentContainerChanged(this);
  // The panel has the caption and its buttons, so the group's own caption is switched off.
  pContainer->m_bShowCaption = FALSE;
}

void CKTDockingPaneSidePanel::RemovePane(CKTDockingPaneBase* pNode) {
  auto it = std::find(m_children.begin(), m_children.end(), pNode);
  if (it == m_children.end()) return;
  m_children.erase(it);
  // The link is cleared both ways before OnChildChanged, which then finds the tree consistent.
  // When the last group leaves, that call removes the window but not the node.
  pNode->SetParentContainer(nullptr);
  OnChildChanged(TRUE);
}

void CKTDockingPaneSidePanel::OnChildChanged(BOOL) {
  // A change of children leaves the panel rolled in.
  m_bOpen = FALSE;
  m_nStep = 0;
  if (m_children.empty()) {
    if (m_pWnd) DestroyNodeWindow(m_pWnd);
  } else if (m_pWnd && m_pWnd->GetSafeHwnd()) {
    m_pWnd->Invalidate(FALSE);
    // The update is posted, not sent, so command states are refreshed after the present change has
    // finished.
    if (CWnd* pSite = GetDockingPaneManager()->GetSite(); pSite && pSite->GetSafeHwnd())
      pSite->PostMessage(WM_IDLEUPDATECMDUI, TRUE);
  }
  // A layout that is not the current one must not move the frame's windows.
  if (GetLayout() == GetDockingPaneManager()->GetLayout()) GetDockingPaneManager()->RecalcFrameLayout(nullptr, TRUE);
}

void CKTDockingPaneSidePanel::OnFocusChanged() {
  CKTDockingPaneTabbedContainer* pGroup = GetGroup();
  if (!pGroup) return;
  // The group is refreshed first because its active state is compared next; the panel repaints
  // only when that state differs.
  pGroup->OnFocusChanged();
  if (pGroup->IsActive() == m_bActive) return;
  m_bActive = pGroup->IsActive();
  if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->Invalidate(FALSE);
}

void CKTDockingPaneSidePanel::Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions) {
  ASSERT(pSource->GetType() == KTNodeSidePanel);
  const auto* pFrom = static_cast<const CKTDockingPaneSidePanel*>(pSource);
  m_szDocking = pFrom->m_szDocking;
  m_nSide = pFrom->m_nSide;
  m_rcPanel = pFrom->m_rcPanel;
  m_bRollIn = pFrom->m_bRollIn;
  // The copy is sited on its own manager's frame; the source's window and its open state are not
  // taken over.
  m_pDockingSite = GetDockingPaneManager()->GetSite();
  if (CKTDockingPaneTabbedContainer* pGroup = pFrom->GetGroup()) {
    if (CKTDockingPaneBase* pCopy = pGroup->Clone(GetLayout(), pMap, dwIgnoredOptions)) {
      // The window is made once the clone exists and before the group is added, so AddContainer
      // can pass it on as the site.
      CreatePanelWindow();
      AddContainer(static_cast<CKTDockingPaneTabbedContainer*>(pCopy));
    }
  }
}

BOOL CKTDockingPaneSidePanel::DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) {
  ExchangeDockingSize(pPX);
  // A local variable takes the loaded value, so an out-of-range side is rejected before it reaches
  // m_nSide.
  int nSide = m_nSide;
  PX_Int(pPX, "Direction", nSide);
  PX_Rect(pPX, "WindowRect", m_rcPanel, 0, 0, 0, 0);
  PX_Bool(pPX, "Collapsed", m_bRollIn, FALSE);
  // The stored key has always been spelt this way.
  int nTop = GetGroup() ? GetGroup()->m_nIndex : 0;
  // The group is stored by its node index. Index 0 is no node, so a record without a group is
  // refused on loading.
  PX_Int(pPX, "TopContaner", nTop, 0);
  if (!pPX->IsLoading()) return TRUE;
  if (nSide < 0 || nSide >= kDockingSideCount) return FALSE;
  m_nSide = nSide;
  m_rcPanel = SaneRect(m_rcPanel);
  CKTDockingPaneBase* pGroup = TakeLoadedChild(pContext, nTop, {KTNodeTabbedContainer});
  if (!pGroup) return FALSE;
  // Set before AddContainer, which hands the docking site on to the group.
  m_pDockingSite = GetDockingPaneManager()->GetSite();
  AddContainer(static_cast<CKTDockingPaneTabbedContainer*>(pGroup));
  return TRUE;
}

// ---- Size limits ----

void CKTDockingPaneSidePanel::GetMinMaxInfo(KTDockingMinMax* pInfo) const {
  CKTDockingPaneBaseContainer::GetMinMaxInfo(pInfo);
  if (!IsEmpty() && GetGroup()) GetGroup()->GetMinMaxInfo(pInfo);
  const int nCaption = GetPaintManager()->GetCaptionHeight();
  // The caption lies across the depth, so it adds to one direction only. With a caption of 20, a
  // left panel adds 26 to the width and 6 to the height: a group minimum of 100 by 50 becomes 126
  // by 56.
  const int cx = IsAlongX(m_nSide) ? kPanelFrame : nCaption + kPanelFrame;
  const int cy = IsAlongX(m_nSide) ? nCaption + kPanelFrame : kPanelFrame;
  pInfo->ptMinTrackSize.x += cx;
  pInfo->ptMaxTrackSize.x += cx;
  pInfo->ptMinTrackSize.y += cy;
  pInfo->ptMaxTrackSize.y += cy;
  // Neither minimum falls below twice the caption height.
  pInfo->ptMinTrackSize.x = std::max<LONG>(pInfo->ptMinTrackSize.x, 2 * nCaption);
  pInfo->ptMinTrackSize.y = std::max<LONG>(pInfo->ptMinTrackSize.y, 2 * nCaption);
}

int CKTDockingPaneSidePanel::GetCaptionExtent() const {
  CRect rc(0, 0, std::max(0, m_rcPanel.Width()), std::max(0, m_rcPanel.Height()));
  // A live window's client area takes the place of the stored size.
  if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->GetClientRect(&rc);
  const CRect rcCaption = GetPaintManager()->GetSidePanelCaptionRect(rc, m_nSide);
  // The caption's thickness across the edge. PositionSidePanel uses it as the depth of a rolled-in
  // panel and as the least depth of an open one.
  return (IsAlongX(m_nSide) ? rcCaption.Height() : rcCaption.Width()) + 2;
}

// ---- Layout ----

void CKTDockingPaneSidePanel::RecalcLayout() {
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  CKTDockingPaneBase* pClient = pManager->GetClientPane();
  CWnd* pSite = pManager->GetSite();
  if (m_bPositioning || !pClient || !pSite || !pSite->GetSafeHwnd()) return;
  CRect rcArea = pClient->GetWindowRect();
  // The panels are children of the site, so the area has to be in its client coordinates.
  pSite->ScreenToClient(&rcArea);
  LayoutSidePanels(pManager, pSite, rcArea);
}

void CKTDockingPaneSidePanel::LayoutSidePanels(CKTDockingPaneManager* pManager, CWnd*, CRect rcArea) {
  CKTDockingPaneLayout* pLayout = pManager ? pManager->GetLayout() : nullptr;
  if (!pLayout) return;
  const CRect& m = pManager->m_rcSideDockingMargins;
  rcArea.DeflateRect(m.left, m.top, m.right, m.bottom);
  std::vector<CKTDockingPaneSidePanel*> edges[kDockingSideCount];
  // The node list's order is kept within each edge, and PackSidePanels reads it as priority: later
  // wins.
  for (CKTDockingPaneBase* pNode : pLayout->GetNodes()) {
    if (pNode->GetType() != KTNodeSidePanel || pNode->IsEmpty()) continue;
    auto* pPanel = static_cast<CKTDockingPaneSidePanel*>(pNode);
    edges[pPanel->m_nSide].push_back(pPanel);
  }
  for (auto& panels : edges)
    if (!panels.empty()) PackSidePanels(panels, rcArea);
}

// Works in three stages: settle overlaps in favour of later panels, push the row into the edge,
// and shrink it if it is still too long. Take A at 0 to 100 and then B at 50 to 150 on an edge of
// 400: A is first pushed to -50, then moved back to 0, which moves B to 100.
void CKTDockingPaneSidePanel::PackSidePanels(std::vector<CKTDockingPaneSidePanel*>& panels, const CRect& rcArea) {
  if (panels.empty()) return;
  const BOOL bAlongX = IsAlongX(panels.front()->m_nSide);
  // Positions and lengths in 64 bits: stored rectangles are untrusted.
  struct Entry {
    long long pos, len, depth;
    int order;
    CKTDockingPaneSidePanel* pPanel;
  };
  const long long nAreaDepth = std::max(0, bAlongX ? rcArea.Height() : rcArea.Width());
  const long long nLimit = std::max(0, bAlongX ? rcArea.Width() : rcArea.Height());
  std::vector<Entry> entries;
  for (size_t i = 0; i < panels.size(); ++i) {
    CKTDockingPaneSidePanel* p = panels[i];
    // Works on a copy, so m_rcPanel keeps the wanted place and the panel can return to it when
    // there is room.
    CRect rc = SaneRect(p->m_rcPanel);
    // This hit code keeps the top left corner fixed, so only the size is fitted.
    p->ClampToMinMax(rc, HTBOTTOMRIGHT);
    long long nPos = bAlongX ? rc.left : rc.top;
    long long nLen = bAlongX ? static_cast<long long>(rc.right) - rc.left : static_cast<long long>(rc.bottom) - rc.top;
    long long nDepth = bAlongX ? static_cast<long long>(rc.bottom) - rc.top : static_cast<long long>(rc.right) - rc.left;
    entries.push_back({nPos, std::max(0LL, nLen), std::min(std::max(0LL, nDepth), nAreaDepth), static_cast<int>(i), p});
  }
  auto sortByPos = [&] {
    // The stable sort keeps panels at the same position in their present order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.pos < b.pos; });
  };
  // Sorting moves the entries, so a panel has to be found again by its order after each sort.
  auto indexOf = [&](int nOrder) {
    for (size_t k = 0; k < entries.size(); ++k)
      if (entries[k].order == nOrder) return k;
    return size_t{0};
  };
  sortByPos();
  // A later panel pushes earlier ones aside.
  for (int i = 1; i < static_cast<int>(entries.size()); ++i) {
    size_t k = indexOf(i);
    long long s = entries[k].pos, e = entries[k].pos + entries[k].len;
    // Walks back from the panel and stops at the first entry that ends at or before s; s moves
    // along, so one push carries on to the next neighbour.
    for (size_t j = k; j-- > 0 && entries[j].pos + entries[j].len > s;) {
      if (entries[j].order > i) continue;
      entries[j].pos = s - entries[j].len;
      s = entries[j].pos;
    }
    sortByPos();
    k = indexOf(i);
    for (size_t j = k + 1; j < entries.size() && entries[j].pos < e; ++j) {
      // A panel later in the list is passed over here; it pushes others in its own turn.
      if (entries[j].order > i) continue;
      entries[j].pos = e;
      e = entries[j].pos + entries[j].len;
    }
    sortByPos();
  }
  // Into the area's length: back from its far end, then on from 0.
  long long nEnd = nLimit;
  // The far end limits the last panel, and each panel's start then limits the one before it. This
  // may give negative positions, which the pass from 0 corrects.
  for (size_t j = entries.size(); j-- > 0;) {
    if (entries[j].pos + entries[j].len > nEnd) entries[j].pos = nEnd - entries[j].len;
    nEnd = entries[j].pos;
  }
  nEnd = 0;
  for (Entry& en : entries) {
    if (en.pos < nEnd) en.pos = nEnd;
    nEnd = en.pos + en.len;
  }
  // Too long for the edge: each gives up its share of the excess.
  if (!entries.empty() && entries.back().pos + entries.back().len > nLimit) {
    long long nExcess = entries.back().pos + entries.back().len - nLimit;
    long long nTotal = 0;
    for (const Entry& en : entries) nTotal += en.len;
    long long nPos = 0;
    long long nLeft = static_cast<long long>(entries.size());
    for (Entry& en : entries) {
      // Lengths 300 and 100 on an edge of 200 have an excess of 200: the first gives 300 * 200 /
      // 400 = 150, the second 100 * 50 / 100 = 50. Because the totals shrink as it goes, the last
      // panel absorbs the rounding. The count is the divisor only when no length is left, which
      // avoids dividing by zero.
      const long long nShare = nTotal > 0 ? en.len * nExcess / nTotal : nExcess / nLeft;
      nTotal -= en.len;
      nExcess -= nShare;
      --nLeft;
      en.len = std::max(0LL, en.len - nShare);
      en.pos = nPos;
      nPos = en.pos + en.len;
    }
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    Entry& en = entries[k];
    en.pPanel->m_nPackIndex = static_cast<int>(k);
    // The values are bounded while still 64 bits wide, before they are narrowed to int.
    auto clampInt = [](long long v) { return static_cast<int>(std::max(-kDockingMaxTrackSize * 64LL, std::min(v, kDockingMaxTrackSize * 64LL))); };
    en.pPanel->PositionSidePanel(rcArea, clampInt(en.pos), clampInt(en.len), clampInt(en.depth));
  }
}

void CKTDockingPaneSidePanel::ClampToMinMax(CRect& rc, int nHit) const {
  KTDockingMinMax mm;
  GetMinMaxInfo(&mm);
  // The edges the hit code moves give way; the others stay.
  const BOOL bMovesTop = nHit == HTTOP || nHit == HTTOPLEFT || nHit == HTTOPRIGHT;
  const BOOL bMovesLeft = nHit == HTLEFT || nHit == HTTOPLEFT || nHit == HTBOTTOMLEFT;
  // The minimum is applied last, so it wins if it exceeds the maximum.
  auto fit = [](LONG nSize, LONG nMin, LONG nMax) { return std::max(nMin, std::min(nSize, nMax)); };
  const LONG cy = fit(rc.Height(), mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y);
  const LONG cx = fit(rc.Width(), mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x);
  if (bMovesTop)
    rc.top = rc.bottom - cy;
  else
    rc.bottom = rc.top + cy;
  // Dragging the left edge of a panel from 0 to 50 with a minimum width of 120 keeps the right
  // edge at 50 and puts the left at -70.
  if (bMovesLeft)
    rc.left = rc.right - cx;
  else
    rc.right = rc.left + cx;
}

void CKTDockingPaneSidePanel::PositionSidePanel(const CRect& rcArea, int nPosition, int nLength, int nDepth) {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
  // Holds off RecalcLayout while the calls below send messages or notify handlers.
  m_bPositioning = TRUE;
  // A layout pass ends a roll in progress. The state is reset and the timer stopped before the
  // panes are told, and since the collapse has already happened, a refusal is ignored.
  if (m_bRolling) {
    m_bRolling = FALSE;
    m_bOpen = FALSE;
    m_nStep = 0;
    m_pWnd->KillTimer(3);
    GetGroup()->NotifyPanes(KTActionCollapsed);
  }
  const int nCaption = GetCaptionExtent();
  // A rolled-in panel shows just its caption; an open one is never shallower than that.
  if (m_bRollIn && !m_bOpen)
    nDepth = nCaption;
  else
    nDepth = std::max(nDepth, nCaption);
  const BOOL bAlongX = IsAlongX(m_nSide);
  const int cx = bAlongX ? nLength : nDepth, cy = bAlongX ? nDepth : nLength;
  CPoint pt;
  // Right and bottom panels are placed from the far edge, so they grow inwards: with the area's
  // right at 800 and a width of 200, x is 600.
  switch (m_nSide) {
    case KTDockLeft: pt = CPoint(rcArea.left, rcArea.top + nPosition); break;
    case KTDockRight: pt = CPoint(rcArea.right - cx, rcArea.top + nPosition); break;
    case KTDockTop: pt = CPoint(rcArea.left + nPosition, rcArea.top); break;
    default: pt = CPoint(rcArea.left + nPosition, rcArea.bottom - cy); break;
  }
  // Goes above its sibling windows, because a panel may overlap the client area, and does not take
  // the activation.
  m_pWnd->SetWindowPos(&CWnd::wndTop, pt.x, pt.y, cx, cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  CRect rcClient;
  // Read after the move, so the group is fitted to the new size, in the panel's own client
  // coordinates.
  m_pWnd->GetClientRect(&rcClient);
  GetPaintManager()->AdjustSidePanelClientRect(m_nSide, rcClient);
  if (CKTDockingPaneTabbedContainer* pGroup = GetGroup()) pGroup->OnSizeParent(m_pWnd, rcClient, nullptr);
  m_bPositioning = FALSE;
}
