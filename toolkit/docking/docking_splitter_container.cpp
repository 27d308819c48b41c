// The splitter container: structure changes, the space-sharing rule, the
// sizing pass and its persisted values. Its bar windows come with the
// splitter window.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/splitter_tracker.h"
#include "toolkit/docking/docking_node_wnd.h"

// Lays out child nodes in a row or column, keeps a bar window in the gap between neighbours and
// turns a bar drag into new child sizes. A layout pass enters at OnSizeParent: AdjustPaneLengths
// settles the lengths of the non-empty children in m_nLength, CalcChildRects turns them into
// rectangles, then bars and children are placed. The wish a child brings is its m_szDocking along
// the axis; MoveSplitter rewrites the same field during a drag. Bar i stands between entries i and
// i + 1 of GetNonEmptyChildren, so bar numbers hold until that list changes.
CKTDockingPaneSplitterContainer::CKTDockingPaneSplitterContainer(CKTDockingPaneLayout* pLayout)
    : CKTDockingPaneBaseContainer(KTNodeSplitterContainer, pLayout) {}

static int SplitterSize(const CKTDockingPaneBase* pNode) { return pNode->GetPaintManager()->GetSplitterSize(); }
static int SplitterOverlap(const CKTDockingPaneBase* pNode) {
  return std::max(0, pNode->GetPaintManager()->m_nSplitterOverlap);
}

// ---- Structure ----

void CKTDockingPaneSplitterContainer::Init(CKTDockingPaneBase* pFirstChild, BOOL bHorizontal, CWnd* pSite) {
  if (!pFirstChild) return;
  m_pDockingSite = pSite;
  m_bHorizontal = bHorizontal;
  AppendChild(pFirstChild);
  m_szDocking = pFirstChild->m_szDocking;
}

void CKTDockingPaneSplitterContainer::AppendChild(CKTDockingPaneBase* pNode) {
  // A node has one parent at a time, and taking in itself or an ancestor would make a loop that
  // the recursive calls down the tree could not leave.
  ASSERT(!pNode->GetContainer() && pNode != this && !HasAncestor(pNode));
  m_children.push_back(pNode);
  pNode->SetParentContainer(this);
}

void CKTDockingPaneSplitterContainer::Insert(CKTDockingPaneBase* pNode, CKTDockingPaneBase* pRelative, BOOL bAfter) {
  ASSERT(!pNode->GetContainer());
  auto it = std::find(m_children.begin(), m_children.end(), pRelative);
  if (bAfter)
    m_children.insert(it == m_children.end() ? m_children.end() : it + 1, pNode);
  else
    m_children.insert(it == m_children.end() ? m_children.begin() : it, pNode);
  pNode->SetParentContainer(this);
  pNode->SetDockingSite(m_pDockingSite);
  GetDockingPaneManager()->RecalcFrameLayout(this, TRUE);
  if (m_pParent) m_pParent->OnChildContainerChanged(this);
  pNode->OnParentContainerChanged(this);
}

// pNew takes the slot of pOld, so the order of the siblings holds. Unlike Insert, this neither
// recalculates this container's layout itself nor gives pNew the docking site.
void CKTDockingPaneSplitterContainer::ReplacePane(CKTDockingPaneBase* pOld, CKTDockingPaneBase* pNew) {
  auto it = std::find(m_children.begin(), m_children.end(), pOld);
  if (it == m_children.end()) return;
  *it = pNew;
  pOld->SetParentContainer(nullptr);
  pNew->SetParentContainer(this);
  if (m_pParent) m_pParent->OnChildContainerChanged(this);
}

void CKTDockingPaneSplitterContainer::RemovePane(CKTDockingPaneBase* pNode) {
  auto it = std::find(m_children.begin(), m_children.end(), pNode);
  if (it == m_children.end()) return;
  m_children.erase(it);
  GetDockingPaneManager()->RecalcFrameLayout(this, TRUE);
  if (m_pParent) {
    m_pParent->OnChildContainerChanged(this);
    // An emptied container takes itself out of its parent, and a splitter parent emptied by this
    // does the same in turn; a root without a parent stays, empty.
    if (m_children.empty()) m_pParent->RemovePane(this);
  }
  pNode->SetParentContainer(nullptr);
}

// The parent goes first, so with nested splitter containers the outermost recalculates before the
// inner ones, whose space depends on it.
void CKTDockingPaneSplitterContainer::OnChildContainerChanged(CKTDockingPaneBase*) {
  if (m_pParent) m_pParent->OnChildContainerChanged(this);
  GetDockingPaneManager()->RecalcFrameLayout(this, TRUE);
}

void CKTDockingPaneSplitterContainer::OnParentContainerChanged(CKTDockingPaneBase* pParent) {
  m_pDockingSite = pParent->GetDockingSite();
  for (CKTDockingPaneBase* p : m_children) p->OnParentContainerChanged(pParent);
}

std::vector<CKTDockingPaneBase*> CKTDockingPaneSplitterContainer::GetNonEmptyChildren() const {
  std::vector<CKTDockingPaneBase*> list;
  // Empty children keep their place in m_children but take no space and get no bar. An index into
  // this list is therefore not an index into m_children.
  for (CKTDockingPaneBase* p : m_children)
    if (!p->IsEmpty()) list.push_back(p);
  return list;
}

// Replaces the wishes by the sizes on screen, along the axis only; the size across stays. A drag
// starts with this, so that MoveSplitter can turn a position into a size without scaling.
void CKTDockingPaneSplitterContainer::TakeCurrentSizes() {
  if (m_bHorizontal)
    m_szDocking.cx = m_rcWindow.Width();
  else
    m_szDocking.cy = m_rcWindow.Height();
  for (CKTDockingPaneBase* p : GetNonEmptyChildren()) {
    if (m_bHorizontal)
      p->m_szDocking.cx = p->m_rcWindow.Width();
    else
      p->m_szDocking.cy = p->m_rcWindow.Height();
  }
}

// ---- Sizes ----

void CKTDockingPaneSplitterContainer::GetMinMaxInfo(KTDockingMinMax* pInfo) const {
  CKTDockingPaneBase::GetMinMaxInfo(pInfo);
  std::vector<CKTDockingPaneBase*> children = GetNonEmptyChildren();
  if (children.empty()) return;
  for (size_t i = 0; i < children.size(); ++i) {
    KTDockingMinMax mm;
    children[i]->GetMinMaxInfo(&mm);
    if (i == 0) {
      *pInfo = mm;
      continue;
    }
    // Along the axis the limits add up; across it the children share one extent, so the tightest
    // limits count. In a row, minimum widths 50 and 80 with a splitter of 4 give 134, while
    // minimum heights 30 and 60 give 60.
    LONG& minAlong = m_bHorizontal ? pInfo->ptMinTrackSize.x : pInfo->ptMinTrackSize.y;
    LONG& maxAlong = m_bHorizontal ? pInfo->ptMaxTrackSize.x : pInfo->ptMaxTrackSize.y;
    LONG& minAcross = m_bHorizontal ? pInfo->ptMinTrackSize.y : pInfo->ptMinTrackSize.x;
    LONG& maxAcross = m_bHorizontal ? pInfo->ptMaxTrackSize.y : pInfo->ptMaxTrackSize.x;
    minAlong += m_bHorizontal ? mm.ptMinTrackSize.x : mm.ptMinTrackSize.y;
    maxAlong += m_bHorizontal ? mm.ptMaxTrackSize.x : mm.ptMaxTrackSize.y;
    minAcross = std::max(minAcross, m_bHorizontal ? mm.ptMinTrackSize.y : mm.ptMinTrackSize.x);
    maxAcross = std::min(maxAcross, m_bHorizontal ? mm.ptMaxTrackSize.y : mm.ptMaxTrackSize.x);
  }
  int nSplitters = (static_cast<int>(children.size()) - 1) * SplitterSize(this);
  (m_bHorizontal ? pInfo->ptMinTrackSize.x : pInfo->ptMinTrackSize.y) += nSplitters;
  (m_bHorizontal ? pInfo->ptMaxTrackSize.x : pInfo->ptMaxTrackSize.y) += nSplitters;
}

void CKTDockingPaneSplitterContainer::AdjustPaneLengths(const std::vector<CKTDockingPaneBase*>& children, CRect rect,
                                                        BOOL bHorizontal, BOOL bApply, int& nTotal,
                                                        int& nAvailable) {
  nTotal = 0;
  if (children.empty()) {
    nAvailable = 0;
    return;
  }
  CKTDockingPaneLayout* pLayout = children.front()->GetLayout();
  CKTDockingPaneManager* pManager = pLayout->GetManager();
  const CKTDockingPaneBase* pClient = pLayout->GetClientContainer();
  auto minOf = [bHorizontal](const KTDockingMinMax& mm) {
    return static_cast<int>(bHorizontal ? mm.ptMinTrackSize.x : mm.ptMinTrackSize.y);
  };
  auto maxOf = [bHorizontal](const KTDockingMinMax& mm) {
    return static_cast<int>(bHorizontal ? mm.ptMaxTrackSize.x : mm.ptMaxTrackSize.y);
  };

  // 1. Wishes clamped into the limits; the filler holds the client.
  CKTDockingPaneBase* pFiller = nullptr;
  std::vector<KTDockingMinMax> limits(children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    CKTDockingPaneBase* p = children[i];
    p->GetMinMaxInfo(&limits[i]);
    int nLength = bHorizontal ? p->m_szDocking.cx : p->m_szDocking.cy;
    // The minimum is applied last and so wins over a smaller maximum: a wish of 70 with limits 100
    // to 80 becomes 100.
    nLength = std::max(std::min(nLength, maxOf(limits[i])), minOf(limits[i]));
    // The first child containing the client becomes the filler. While the client is hidden it does
    // so only with a docking size of zero; with any other size it shares the space like the rest.
    if (!pFiller && pClient && p->ContainsPane(pClient) &&
        !(pManager->IsClientHidden() && p->m_szDocking != CSize(0, 0))) {
      pFiller = p;
      // The filler's wish counts as zero, so the others get theirs first. If they already use up
      // the space, step 4 can still lift it to its minimum.
      nLength = 0;
      if (bApply) p->m_szDocking = CSize(0, 0);
    }
    p->m_nLength = nLength;
    nTotal += nLength;
  }

  // 2. What the gaps leave.
  int nSplitter = SplitterSize(children.front());
  nAvailable = (bHorizontal ? rect.Width() : rect.Height()) - (static_cast<int>(children.size()) - 1) * nSplitter;

  // 3. The filler takes the slack.
  if (pFiller && nTotal < nAvailable) {
    // In a width of 1000 with gaps of 4, wishes of 200 and 150 around the filler leave 992 - 350 =
    // 642 for it. The total then equals the available space, so each share comes out as the wish
    // itself.
    pFiller->m_nLength = nAvailable - nTotal;
    if (bApply) (bHorizontal ? pFiller->m_szDocking.cx : pFiller->m_szDocking.cy) = pFiller->m_nLength;
    nTotal = nAvailable;
  }

  // 4. Children whose proportional share breaks a limit are fixed at it,
  // and the walk starts again.
  if (nAvailable <= 0) return;
  // With 300 available and wishes of 100, 100 and 200, the first share is 75. If that child's
  // minimum is 90 it is fixed at 90, and 210 is left for wishes of 300, giving the others 70 and
  // 140. This changes shares that had already passed, so the walk restarts; a fixed child is
  // skipped, so it ends.
  for (size_t i = 0; i < children.size();) {
    CKTDockingPaneBase* p = children[i];
    if (p->m_nLength < 0 || nTotal == 0) {
      ++i;
      continue;
    }
    int nShare = static_cast<int>(static_cast<long long>(nAvailable) * p->m_nLength / nTotal);
    int nFixed = 0;
    if (nShare < minOf(limits[i]))
      nFixed = minOf(limits[i]);
    else if (nShare > maxOf(limits[i]))
      nFixed = maxOf(limits[i]);
    else {
      ++i;
      continue;
    }
    nAvailable -= nFixed;
    nTotal -= p->m_nLength;
    // When the fixed size needs more than is left, the child gets just the rest: a minimum of 50
    // with 30 left gives 30. Nothing remains for the children still holding wishes, whose size
    // comes out as zero in CalcChildRects.
    if (nAvailable < 0) {
      nFixed += nAvailable;  // the deficit comes off the fixed size
      nAvailable = 0;
      p->m_nLength = -nFixed;
      return;
    }
    p->m_nLength = -nFixed;
    i = 0;
  }
}

std::vector<CRect> CKTDockingPaneSplitterContainer::CalcChildRects(const std::vector<CKTDockingPaneBase*>& children,
                                                                  CRect rect, BOOL bHorizontal, BOOL bApply) {
  std::vector<CRect> rects;
  if (children.empty()) return rects;
  int nTotal = 0, nAvailable = 0;
  AdjustPaneLengths(children, rect, bHorizontal, bApply, nTotal, nAvailable);
  int nSplitter = SplitterSize(children.front());
  int nPos = bHorizontal ? rect.left : rect.top;
  int nEnd = bHorizontal ? rect.right : rect.bottom;
  for (size_t i = 0; i < children.size(); ++i) {
    CKTDockingPaneBase* p = children[i];
    int nSize;
    // Each wish takes its share of what is still left, so rounding is passed on and not lost.
    // Three wishes of 100 in 200 pixels get 66, 67 and 67.
    if (p->m_nLength > 0) {
      nSize = nTotal != 0 ? static_cast<int>(static_cast<long long>(p->m_nLength) * nAvailable / nTotal) : 0;
      nTotal -= p->m_nLength;
      nAvailable -= nSize;
      if (nAvailable < 1) nAvailable = 0;
    } else {
      nSize = -p->m_nLength;
    }
    // The last child ends at the container's edge whatever its own size, so it takes any
    // remainder, even past its maximum, when all are fixed.
    int nFar = i + 1 == children.size() ? nEnd : nPos + nSize;
    rects.push_back(bHorizontal ? CRect(nPos, rect.top, nFar, rect.bottom) : CRect(rect.left, nPos, rect.right, nFar));
    nPos = nFar + nSplitter;
  }
  return rects;
}

CRect CKTDockingPaneSplitterContainer::CalcChildRect(BOOL bHorizontal,
                                                     const std::vector<CKTDockingPaneBase*>& children, CRect rect,
                                                     const CKTDockingPaneBase* pTarget) {
  // The docking sizes are put back after the trial, so asking for a rectangle leaves the wishes as
  // they were. m_nLength is not put back; CalcChildRects sets it anew before reading it.
  std::vector<CSize> sizes;
  for (CKTDockingPaneBase* p : children) sizes.push_back(p->m_szDocking);
  std::vector<CRect> rects = CalcChildRects(children, rect, bHorizontal, FALSE);
  for (size_t i = 0; i < children.size(); ++i) children[i]->m_szDocking = sizes[i];
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i] == pTarget) return rects[i];
  return CRect(0, 0, 0, 0);
}

void CKTDockingPaneSplitterContainer::OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) {
  m_pDockingSite = pSite;
  m_rcWindow = rect;
  std::vector<CKTDockingPaneBase*> children = GetNonEmptyChildren();
  CKTDockingPaneBase* pClient = GetLayout()->GetClientContainer();
  if (GetDockingPaneManager()->IsClientHidden() && pClient) {
    for (CKTDockingPaneBase* p : m_children)
      if (p->ContainsPane(pClient)) pClient->OnSizeParent(pSite, CRect(0, 0, 0, 0), nullptr);
  }
  // MFC passes a null hDWP when RepositionBars only queries the layout; the bar windows must not
  // move then. m_rcWindow and the filler's docking size are updated in either case.
  BOOL bRealPass = !pParams || pParams->hDWP;
  if (children.size() <= 1) {
    if (bRealPass) PlaceSplitters({});
    if (!children.empty()) children.front()->OnSizeParent(pSite, rect, pParams);
    return;
  }
  // Moving the windows below can lead back into this method; the flag drops such a nested call,
  // which would otherwise rewrite the lengths and bars in the middle of the pass.
  if (m_bInLayout) return;
  m_bInLayout = TRUE;
  std::vector<CRect> rects = CalcChildRects(children, rect, m_bHorizontal, TRUE);
  if (bRealPass) {
    // The theme's overlap widens each bar over its neighbours on both sides,
    // within the container.
    const int nOverlap = SplitterOverlap(this);
    std::vector<CRect> gaps;
    for (size_t i = 0; i + 1 < rects.size(); ++i) {
      CRect rcGap = m_bHorizontal ? CRect(rects[i].right - nOverlap, rect.top, rects[i + 1].left + nOverlap, rect.bottom)
                                  : CRect(rect.left, rects[i].bottom - nOverlap, rect.right, rects[i + 1].top + nOverlap);
      rcGap.IntersectRect(rcGap, rect);
      gaps.push_back(rcGap);
    }
    PlaceSplitters(gaps);
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->OnSizeParent(pSite, rects[i], pParams);
  // Bars reaching over their neighbours stay above them.
  if (bRealPass && SplitterOverlap(this) > 0)
    for (CKTDockingPaneNodeWnd* pBar : m_splitters)
      pBar->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_bInLayout = FALSE;
}

// ---- Copying and persistence ----

void CKTDockingPaneSplitterContainer::Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD) {
  ASSERT(pSource->GetType() == KTNodeSplitterContainer);
  const auto* pFrom = static_cast<const CKTDockingPaneSplitterContainer*>(pSource);
  m_bHorizontal = pFrom->m_bHorizontal;
  m_pDockingSite = GetDockingPaneManager()->GetSite();
  std::vector<CKTDockingPaneBase*> children = pFrom->m_children;
  for (CKTDockingPaneBase* p : children) {
    // Without a map, empty children are left out of the copy; with one they are cloned too.
    // AppendChild is used so that the half-built copy sets off no layout passes.
    if (!pMap && p->IsEmpty()) continue;
    if (CKTDockingPaneBase* pCopy = p->Clone(GetLayout(), pMap, 0)) AppendChild(pCopy);
  }
  m_szDocking = pFrom->m_szDocking;
  m_rcWindow = pFrom->m_rcWindow;
}

BOOL CKTDockingPaneSplitterContainer::DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) {
  ExchangeDockingSize(pPX);
  PX_Bool(pPX, "Horiz", m_bHorizontal, FALSE);
  int nCount = GetCount();
  PX_Int(pPX, "Panes", nCount, 0);
  if (!pPX->IsLoading()) {
    for (int k = 0; k < nCount; ++k) {
      CString strKey;
      strKey.Format("Pane-%d", k + 1);
      int nIndex = m_children[k]->m_nIndex;
      PX_Int(pPX, strKey, nIndex, 0);
    }
    return TRUE;
  }
  // The count comes from stored data and is checked before it drives the loop. It must stay below
  // the size of the node table: a table of five allows at most four children.
  if (nCount < 0 || !pContext || nCount >= static_cast<int>(pContext->nodes.size())) return FALSE;
  for (int k = 0; k < nCount; ++k) {
    CString strKey;
    strKey.Format("Pane-%d", k + 1);
    int nIndex = 0;
    PX_Int(pPX, strKey, nIndex, 0);
    CKTDockingPaneBase* pNode =
        TakeLoadedChild(pContext, nIndex, {KTNodeTabbedContainer, KTNodeSplitterContainer, KTNodeClientContainer});
    if (!pNode) return FALSE;
    AppendChild(pNode);
  }
  return TRUE;
}

// ---- Bar windows ----

namespace {

// The container whose bar is being dragged live on this thread; Escape
// reaches it through a keyboard hook while the bar holds the capture.
thread_local CKTDockingPaneSplitterContainer* t_pLiveDrag = nullptr;
thread_local HHOOK t_hLiveDragHook = nullptr;

LRESULT CALLBACK LiveDragKeyHook(int nCode, WPARAM wParam, LPARAM lParam) {
  // Bit 31 of lParam is clear while a key goes down and set on its release, so the release of
  // Escape is passed on.
  const BOOL bKeyDown = (lParam & (static_cast<LPARAM>(1) << 31)) == 0;
  if (nCode == HC_ACTION && wParam == VK_ESCAPE && bKeyDown && t_pLiveDrag) {
    t_pLiveDrag->CancelDrag();
    return 1;  // swallowed
  }
  return ::CallNextHookEx(t_hLiveDragHook, nCode, wParam, lParam);
}

void EndLiveDragHook() {
  if (t_hLiveDragHook) ::UnhookWindowsHookEx(t_hLiveDragHook);
  t_hLiveDragHook = nullptr;
  t_pLiveDrag = nullptr;
}

}  // namespace

CKTDockingPaneSplitterContainer::~CKTDockingPaneSplitterContainer() {
  if (t_pLiveDrag == this) EndLiveDragHook();
  while (!m_splitters.empty()) {
    CKTDockingPaneNodeWnd* p = m_splitters.back();
    // The entry leaves the vector before the window is destroyed, because OnWindowDestroyed edits
    // the same vector.
    m_splitters.pop_back();
    DestroyNodeWindow(p);
  }
}

void CKTDockingPaneSplitterContainer::PlaceSplitters(const std::vector<CRect>& gaps) {
  while (m_splitters.size() > gaps.size()) {
    CKTDockingPaneNodeWnd* p = m_splitters.back();
    m_splitters.pop_back();
    DestroyNodeWindow(p);
  }
  // Surplus bars are already gone here; a snapshot layout or one without a site window creates
  // none.
  if (GetLayout()->IsSnapshot() || !m_pDockingSite || !m_pDockingSite->GetSafeHwnd()) return;
  for (size_t i = 0; i < gaps.size(); ++i) {
    if (i == m_splitters.size()) {
      auto* pWnd = new CKTDockingPaneNodeWnd(this);
      if (!pWnd->CreateFor("KTDockingPaneSplitter", m_pDockingSite, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0,
                           gaps[i])) {
        DestroyNodeWindow(pWnd);
        return;
      }
      m_splitters.push_back(pWnd);
    }
    CKTDockingPaneNodeWnd* pWnd = m_splitters[i];
    // This must come before the move, as the coordinates of a child window count from its parent.
    if (::GetParent(pWnd->GetSafeHwnd()) != m_pDockingSite->GetSafeHwnd())
      ::SetParent(pWnd->GetSafeHwnd(), m_pDockingSite->GetSafeHwnd());
    // Bars reaching over their neighbours lie above them.
    const BOOL bOver = SplitterOverlap(this) > 0;
    pWnd->SetWindowPos(bOver ? &CWnd::wndTop : nullptr, gaps[i].left, gaps[i].top, gaps[i].Width(), gaps[i].Height(),
                       SWP_NOACTIVATE | (bOver ? 0 : SWP_NOZORDER));
    pWnd->Invalidate(FALSE);
  }
}

void CKTDockingPaneSplitterContainer::PaintWindow(CWnd* pWnd, CDC* pDC, CRect rcClient) {
  // A vertical container's bars run horizontally between its rows.
  GetPaintManager()->DrawSplitter(pDC, pWnd, !m_bHorizontal, rcClient);
}

void CKTDockingPaneSplitterContainer::OnWindowDestroyed(CWnd* pWnd) {
  m_splitters.erase(std::remove(m_splitters.begin(), m_splitters.end(), pWnd), m_splitters.end());
}

// ---- Dragging a bar ----

BOOL CKTDockingPaneSplitterContainer::GetTrackRange(int nBar, int& nMin, int& nMax) const {
  std::vector<CKTDockingPaneBase*> children = GetNonEmptyChildren();
  if (nBar < 0 || nBar + 1 >= static_cast<int>(children.size())) return FALSE;
  const CKTDockingPaneBase* pBefore = children[nBar];
  const CKTDockingPaneBase* pAfter = children[nBar + 1];
  CRect u;
  u.UnionRect(pBefore->GetClientRect(), pAfter->GetClientRect());
  KTDockingMinMax mmBefore, mmAfter;
  pBefore->GetMinMaxInfo(&mmBefore);
  pAfter->GetMinMaxInfo(&mmAfter);
  int m = GetDockingPaneManager()->m_nMinimumPaneSize;
  int nSplitter = SplitterSize(this);
  int uStart = m_bHorizontal ? u.left : u.top, uEnd = m_bHorizontal ? u.right : u.bottom;
  int minBefore = m_bHorizontal ? mmBefore.ptMinTrackSize.x : mmBefore.ptMinTrackSize.y;
  int maxBefore = m_bHorizontal ? mmBefore.ptMaxTrackSize.x : mmBefore.ptMaxTrackSize.y;
  int minAfter = m_bHorizontal ? mmAfter.ptMinTrackSize.x : mmAfter.ptMinTrackSize.y;
  int maxAfter = m_bHorizontal ? mmAfter.ptMaxTrackSize.x : mmAfter.ptMaxTrackSize.y;
  // The positions mean the bar's near edge, so the far side must also leave room for the bar. With
  // neighbours spanning 0 to 504, a splitter of 4, a smallest pane size of 20 and minimums of 50
  // and 80, the range is 50 to 504 - 84 = 420.
  nMin = uStart + std::max(m, minBefore);
  nMax = uEnd - std::max(m, minAfter + nSplitter);
  if (maxBefore < uEnd - uStart) nMax = std::min(nMax, uStart + maxBefore);
  if (maxAfter < uEnd - uStart) nMin = std::max(nMin, uEnd - maxAfter - nSplitter);
  return nMin <= nMax;
}

void CKTDockingPaneSplitterContainer::MoveSplitter(int nBar, int nPos) {
  std::vector<CKTDockingPaneBase*> children = GetNonEmptyChildren();
  if (nBar < 0 || nBar + 1 >= static_cast<int>(children.size())) return;
  CKTDockingPaneBase* pBefore = children[nBar];
  CKTDockingPaneBase* pAfter = children[nBar + 1];
  CRect u;
  u.UnionRect(pBefore->GetClientRect(), pAfter->GetClientRect());
  LONG& before = m_bHorizontal ? pBefore->m_szDocking.cx : pBefore->m_szDocking.cy;
  LONG& after = m_bHorizontal ? pAfter->m_szDocking.cx : pAfter->m_szDocking.cy;
  int nExtent = m_bHorizontal ? u.Width() : u.Height();
  if (nExtent <= 0) return;
  long long total = static_cast<long long>(before) + after;
  int nOffset = nPos - (m_bHorizontal ? u.left : u.top);
  // With sizes as on screen, the total plus the splitter equals the extent and the result is
  // simply the offset: 200 and 296 with a splitter of 4, moved to 300, become 500 * 300 / 500 =
  // 300 and 196. Giving the second the remainder keeps the total, so the pair's weight among the
  // other children does not change. The position is not limited here; the callers clamp it to
  // GetTrackRange.
  before = static_cast<LONG>((total + SplitterSize(this)) * nOffset / nExtent);
  after = static_cast<LONG>(total - before);
}


void CKTDockingPaneSplitterContainer::EndDrag(BOOL bRestore) {
  if (m_nDragBar < 0) return;
  const int nBar = m_nDragBar;
  // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED at once; OnWindowMouse then
  // finds no drag and does not end it a second time.
  m_nDragBar = -1;
  if (t_pLiveDrag == this) EndLiveDragHook();
  if (bRestore) {
    // The sizes from before the drag come back.
    std::vector<CKTDockingPaneBase*> children = GetNonEmptyChildren();
    if (nBar + 1 < static_cast<int>(children.size())) {
      children[nBar]->m_szDocking = m_szDragBefore[0];
      children[nBar + 1]->m_szDocking = m_szDragBefore[1];
    }
    GetDockingPaneManager()->RecalcFrameLayout(this, FALSE);
  }
  if (nBar < static_cast<int>(m_splitters.size())) {
    HWND hBar = m_splitters[nBar]->GetSafeHwnd();
    if (hBar && ::GetCapture() == hBar) ::ReleaseCapture();
  }
  NotifyPanes(KTActionSplitterResized);
}

void CKTDockingPaneSplitterContainer::CancelDrag() { EndDrag(TRUE); }

BOOL CKTDockingPaneSplitterContainer::OnWindowMouse(CWnd* pWnd, UINT message, CPoint pt) {
  CKTDockingPaneManager* pManager = GetDockingPaneManager();
  int nBar = -1;
  for (size_t i = 0; i < m_splitters.size(); ++i)
    if (m_splitters[i] == pWnd) nBar = static_cast<int>(i);
  if (nBar < 0) return FALSE;
  CPoint ptSite = pt;
  pWnd->ClientToScreen(&ptSite);
  if (m_pDockingSite && m_pDockingSite->GetSafeHwnd()) m_pDockingSite->ScreenToClient(&ptSite);
  int nAlong = m_bHorizontal ? ptSite.x : ptSite.y;
  // The bar window reaches the overlap beyond the gap it stands for.
  const int nOverlap = SplitterOverlap(this);
  switch (message) {
    case WM_LBUTTONDOWN: {
      int nMin = 0, nMax = 0;
      if (pManager->IsLockSplitters() || !GetTrackRange(nBar, nMin, nMax)) return TRUE;
      if (NotifyPanes(KTActionSplitterResizing)) return TRUE;
      // Comes after the refusals above, so a press that starts no drag leaves the wishes alone.
      TakeCurrentSizes();
      CRect rcBar;
      pWnd->GetWindowRect(&rcBar);
      if (pManager->m_bSplitterTracker) {
        // A tracking bar follows the mouse; the split changes on release.
        CPoint ptOrigin(0, 0);
        if (m_pDockingSite && m_pDockingSite->GetSafeHwnd()) m_pDockingSite->ClientToScreen(&ptOrigin);
        CRect rcAvail = rcBar;
        if (m_bHorizontal) {
          rcAvail.left = nMin - nOverlap + ptOrigin.x;
          rcAvail.right = nMax + nOverlap + ptOrigin.x;
        } else {
          rcAvail.top = nMin - nOverlap + ptOrigin.y;
          rcAvail.bottom = nMax + nOverlap + ptOrigin.y;
        }
        CPoint ptScreen = pt;
        pWnd->ClientToScreen(&ptScreen);
        CKTSplitterDragTracker tracker;
        if (tracker.Track(pWnd, rcAvail, rcBar, ptScreen, m_bHorizontal)) {
          // Undoes both shifts: a bar left at 698 on screen, with the origin at 400 and an overlap
          // of 2, gives 300. The result is clamped again before it is used.
          int nPos = (m_bHorizontal ? rcBar.left - ptOrigin.x : rcBar.top - ptOrigin.y) + nOverlap;
          MoveSplitter(nBar, std::max(nMin, std::min(nPos, nMax)));
          pManager->RecalcFrameLayout(this, TRUE);
        }
        NotifyPanes(KTActionSplitterResized);
        return TRUE;
      }
      if (m_pDockingSite && m_pDockingSite->GetSafeHwnd()) m_pDockingSite->ScreenToClient(&rcBar);
      std::vector<CKTDockingPaneBase*> children = GetNonEmptyChildren();
      // Saved after TakeCurrentSizes, so Escape brings back the sizes seen at the press, not older
      // wishes.
      m_szDragBefore[0] = children[nBar]->m_szDocking;
      m_szDragBefore[1] = children[nBar + 1]->m_szDocking;
      m_nDragBar = nBar;
      // The distance from the cursor to the gap's near edge, kept so that the bar does not jump at
      // the first move. Pressed at 301 with the gap at 300 it is -1, and a cursor at 351 then
      // means 350.
      m_nDragOffset = (m_bHorizontal ? rcBar.left : rcBar.top) + nOverlap - nAlong;
      pWnd->SetCapture();
      // Escape goes to the window with the focus; the hook catches it.
      EndLiveDragHook();
      t_pLiveDrag = this;
      t_hLiveDragHook = ::SetWindowsHookExA(WH_KEYBOARD, LiveDragKeyHook, nullptr, ::GetCurrentThreadId());
      return TRUE;
    }
    case WM_MOUSEMOVE: {
      if (m_nDragBar != nBar) return FALSE;
      int nMin = 0, nMax = 0;
      if (!GetTrackRange(nBar, nMin, nMax)) return TRUE;
      MoveSplitter(nBar, std::max(nMin, std::min(nAlong + m_nDragOffset, nMax)));
      pManager->RecalcFrameLayout(this, FALSE);
      return TRUE;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (m_nDragBar != nBar) return FALSE;
      // Losing the capture keeps the sizes reached, just as a release does; the last move has
      // already laid them out.
      EndDrag(FALSE);
      return TRUE;
  }
  return FALSE;
}
