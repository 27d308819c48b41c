// The drag context's loop: starting a drag, the loop on the site frame's
// capture with its threshold and keys, each move (clamping, snapping, the
// target search, the stickers) and the drop.
#include "toolkit/docking/docking_context.h"

#include <cmath>

#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_sticker_wnd.h"
#include "toolkit/foundation/monitor_helper.h"

namespace {

// How far the cursor must move before a drag begins.
constexpr int kDragThreshold = 4;
// Keyboard mode: the cursor sits this far below the rectangle's top, and
// each arrow moves it this far.
constexpr int kKeyboardCursorDepth = 15;
constexpr int kKeyboardStep = 10;
// A point outside the rectangle moves it this much beyond the distance.
constexpr int kPointInsideMargin = 6;
// The band outside a rectangle that still docks at its side.
constexpr int kOutsideReach = 20;
// Stands in for kOutsideReach when the drag can't float, so that a point deep inside a target
// still finds a side.
constexpr double kInsideReach = 32000.0;
// The docking area's edges catch a drag rectangle within this distance.
constexpr int kEdgeDockingReach = 10;

// The docking actions carry the direction in the slot of the second node.
CKTDockingPaneBase* DirectionAsNode(int nDirection) {
  // The direction is widened to pointer size and never points at a node, so a receiver of the
  // docking actions must cast it back and not dereference it.
  return reinterpret_cast<CKTDockingPaneBase*>(static_cast<INT_PTR>(nDirection));
}

// The high bit of the state means the key is down; the low bit is only the toggle, so it is masked
// off.
BOOL IsKeyHeld(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

// A null node gives an empty list, so loops over the result simply do nothing. The search is
// limited to KTNodePane, which is what makes the cast valid.
std::vector<CKTDockingPane*> PanesOf(CKTDockingPaneBase* pNode) {
  std::vector<CKTDockingPane*> panes;
  if (!pNode) return panes;
  std::vector<CKTDockingPaneBase*> nodes;
  pNode->FindNodes(KTNodePane, nodes);
  for (CKTDockingPaneBase* p : nodes) panes.push_back(static_cast<CKTDockingPane*>(p));
  return panes;
}

// TRUE when top-level window hA lies below hB in the z-order.
BOOL IsWindowBelow(HWND hA, HWND hB) {
  // Docked groups have no frame window and pass null here. They then count as not below, so among
  // them the later candidate replaces the earlier one.
  if (!hA || !hB || hA == hB) return FALSE;
  for (HWND h = ::GetWindow(hB, GW_HWNDNEXT); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (h == hA) return TRUE;
  return FALSE;
}

HWND FrameWindowOf(CKTDockingPaneBase* pNode) {
  auto* pFrame = pNode ? static_cast<CKTDockingPaneMiniWnd*>(pNode->FindAncestorOfType(KTNodeFloatingFrame)) : nullptr;
  return pFrame && pFrame->GetWnd() ? pFrame->GetWnd()->GetSafeHwnd() : nullptr;
}

}  // namespace

CKTDockingPaneContext::CKTDockingPaneContext() {
  // The function is looked up at run time, and BeginDrag tests the pointer before it turns on
  // alpha drawing and, with it, the stickers.
  if (HMODULE hUser = ::GetModuleHandleA("USER32"))
    m_pfnSetLayeredAttributes =
        reinterpret_cast<LayeredAttributesProc>(reinterpret_cast<void*>(::GetProcAddress(hUser, "SetLayeredWindowAttributes")));
}

CKTDockingPaneContext::~CKTDockingPaneContext() {
  DestroyStickers();
  // The map owns its regions, so they are deleted before the entries are cleared.
  for (auto& entry : m_regions) delete entry.second;
  m_regions.clear();
  if (m_wndPreview.GetSafeHwnd()) m_wndPreview.DestroyWindow();
  if (m_wndTabMarker.GetSafeHwnd()) m_wndTabMarker.DestroyWindow();
}

CWnd* CKTDockingPaneContext::GetSiteFrame() const { return m_pManager ? m_pManager->GetSite() : nullptr; }

CRect CKTDockingPaneContext::WorkAreaOf(const CRect& rc) const {
  // MONITOR_DEFAULTTONEAREST yields a monitor even when the rectangle lies off every screen, so
  // there is a work area to clamp to.
  return CRect(GetMonitorHelper()->GetWorkArea(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST)));
}

CRect CKTDockingPaneContext::WorkAreaOf(CPoint pt) const {
  return CRect(GetMonitorHelper()->GetWorkArea(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST)));
}

// The client pane's rectangle less the side margins, or an empty rectangle without a client.
// CalcEdgeDocking compares against it in the same coordinates as the drag rectangle, and Drop
// subtracts its origin.
CRect CKTDockingPaneContext::DockingArea() const {
  CKTDockingPaneBase* pClient = m_pManager ? m_pManager->GetClientPane() : nullptr;
  if (!pClient) return CRect(0, 0, 0, 0);
  CRect rc = pClient->GetWindowRect();
  const CRect& m = m_pManager->m_rcSideDockingMargins;
  rc.DeflateRect(m.left, m.top, m.right, m.bottom);
  return rc;
}

// ---- Starting ----

void CKTDockingPaneContext::Drag(CKTDockingPaneBase* pNode, int x, int y) {
  if (!pNode || !m_pManager) return;
  CRect rc = pNode->GetWindowRect();
  const int nType = pNode->GetType();
  // Only a pane or group outside a floating frame needs another size here; other nodes are dragged
  // at their present rectangle.
  if ((nType == KTNodePane || nType == KTNodeTabbedContainer) && !pNode->FindAncestorOfType(KTNodeFloatingFrame)) {
    CKTDockingPane* pPane = nType == KTNodePane ? static_cast<CKTDockingPane*>(pNode)
                                                : static_cast<CKTDockingPaneTabbedContainer*>(pNode)->GetSelected();
    if (pPane) {
      // Without a holder the drag takes the pane's docking size. A holder in a floating frame
      // lends that frame's size, read from the live window if there is one. Both cases keep the
      // node's current top left corner.
      CKTDockingPaneBaseContainer* pHolder = m_pManager->FindHolder(pPane, TRUE);
      if (!pHolder) {
        rc = CRect(rc.TopLeft(), CSize(pPane->m_szDocking.cx, pPane->m_szDocking.cy));
      } else if (auto* pFrame = static_cast<CKTDockingPaneMiniWnd*>(pHolder->FindAncestorOfType(KTNodeFloatingFrame))) {
        CRect rcFrame = pFrame->GetFrameRect();
        if (CWnd* pWnd = pFrame->GetWnd(); pWnd && pWnd->GetSafeHwnd()) pWnd->GetWindowRect(&rcFrame);
        rc = CRect(rc.TopLeft(), rcFrame.Size());
      }
    }
  }
  BeginDrag(pNode, x, y, rc);
}

// Sets up the state of one drag and runs it to the end: Track returns only when the drag is over.
// A position of (-1, -1) selects keyboard mode.
void CKTDockingPaneContext::BeginDrag(CKTDockingPaneBase* pNode, int x, int y, CRect rc) {
  if (!pNode || !m_pManager) return;
  CPoint pt(x, y);
  m_bKeyboard = x == -1 && y == -1;
  if (m_bKeyboard) {
    // For a rectangle from (100, 100) to (300, 250) the cursor goes to (200, 115).
    pt = CPoint(rc.left + rc.Width() / 2, rc.top + kKeyboardCursorDepth);
    ::SetCursorPos(pt.x, pt.y);
  }
  m_ptCurrent = m_ptPress = pt;
  // Shifts the rectangle until it holds the cursor. With left at 100 and the cursor at 80 the
  // offset is 80 - 100 - 6 = -26, so left becomes 74 and the cursor sits 6 inside.
  if (pt.x < rc.left) rc.OffsetRect(pt.x - rc.left - kPointInsideMargin, 0);
  if (pt.x > rc.right) rc.OffsetRect(pt.x - rc.right + kPointInsideMargin, 0);
  if (pt.y < rc.top) rc.OffsetRect(0, pt.y - rc.top - kPointInsideMargin);
  if (pt.y > rc.bottom) rc.OffsetRect(0, pt.y - rc.bottom + kPointInsideMargin);
  // m_rcRaw follows the cursor exactly, while m_rcDrag is the copy that Move clamps and snaps.
  m_rcDrag = m_rcRaw = rc;
  m_pNode = pNode;
  m_pDC = nullptr;
  m_pTarget = nullptr;
  m_rcPreview.SetRectEmpty();
  m_nDirection = KTDockNone;
  m_pStickerTarget = m_pLastStickerTarget = nullptr;
  m_rcStickerTarget.SetRectEmpty();
  m_bAttach = m_bSide = m_bLive = FALSE;
  m_bCanFloat = m_bCanDock = TRUE;
  m_bUseAlpha = m_pManager->m_bAlphaDragPreview && m_pfnSetLayeredAttributes;
  m_bUseStickers = m_pManager->m_bShowDragStickers && m_bUseAlpha;

  // A nonzero answer to the floating action, or an option on a single pane, restricts the whole
  // dragged node.
  for (CKTDockingPane* pPane : PanesOf(pNode)) {
    if (m_pManager->NotifyAction(KTActionFloating, pPane, pNode)) m_bCanFloat = FALSE;
    DWORD dwOptions = pPane->GetOptions();
    if (dwOptions & KTPaneNoFloatable) m_bCanFloat = FALSE;
    if (dwOptions & KTPaneNoDockable) m_bCanDock = FALSE;
  }
  if (m_pManager->m_bDragSizeAllCursor) ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
  InitLoop();
  Track();
}

// ---- The loop ----

void CKTDockingPaneContext::Track() {
  CWnd* pSite = GetSiteFrame();
  // A capture already held elsewhere means another operation owns the mouse, so the drag is given
  // up before its loop starts. InitLoop has run by now, hence the CancelLoop.
  if (::GetCapture() || !pSite || !pSite->GetSafeHwnd()) {
    CancelLoop();
    return;
  }
  HWND hSite = pSite->GetSafeHwnd();
  ::SetCapture(hSite);
  BOOL bDrop = FALSE;
  // Losing the capture for whatever reason ends the loop with bDrop still FALSE, so nothing is
  // moved.
  while (::GetCapture() == hSite) {
    MSG msg;
    // Zero means WM_QUIT has been taken from the queue. It is posted again so that the outer
    // message loop sees it too.
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP) {
      bDrop = TRUE;
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      // The coordinates are signed and relative to msg.hwnd. Without the cast to short, a point 10
      // left of the window would read as 65526 instead of -10.
      CPoint pt(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
      ::ClientToScreen(msg.hwnd, &pt);
      // A move of 4 is still ignored and 5 starts the drag.
      if (std::abs(pt.x - m_ptPress.x) > kDragThreshold || std::abs(pt.y - m_ptPress.y) > kDragThreshold) {
        Move(pt.x, pt.y);
        // From here on (0, 0) marks a drag that has begun; the test after the loop requires it
        // before dropping.
        m_ptPress = CPoint(0, 0);
      }
      continue;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
      const UINT nKey = static_cast<UINT>(msg.wParam);
      if (m_bKeyboard && msg.message == WM_KEYDOWN) {
        if (nKey == VK_RETURN) {
          bDrop = TRUE;
          break;
        }
        CPoint step(0, 0);
        if (nKey == VK_LEFT) step.x = -kKeyboardStep;
        if (nKey == VK_RIGHT) step.x = kKeyboardStep;
        if (nKey == VK_UP) step.y = -kKeyboardStep;
        if (nKey == VK_DOWN) step.y = kKeyboardStep;
        if (step != CPoint(0, 0)) {
          CPoint pt = m_ptCurrent + step;
          // The work area is that of the monitor nearest the new point, so an arrow step can cross
          // to a neighbouring monitor. With a single monitor ending at 1920, a step from 1915 to
          // 1925 is held at 1920.
          const CRect rcWork = WorkAreaOf(pt);
          pt.x = std::max(rcWork.left, std::min(pt.x, rcWork.right));
          pt.y = std::max(rcWork.top, std::min(pt.y, rcWork.bottom));
          ::SetCursorPos(pt.x, pt.y);
          Move(pt.x, pt.y);
          m_ptPress = CPoint(0, 0);
        }
      }
      // Move reads the state of Ctrl, so pressing or releasing it repeats the move at the same
      // point. The docking target then disappears or returns without the mouse moving.
      if (nKey == VK_CONTROL) {
        Move(m_ptCurrent.x, m_ptCurrent.y);
        m_ptPress = CPoint(0, 0);
      }
      // Leaves with bDrop still FALSE, which cancels the drag.
      if (nKey == VK_ESCAPE) break;
      continue;
    }
    // Keyboard messages are swallowed during the drag so that no window acts on them; the rest,
    // such as painting, is still dispatched.
    if (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  // Drop runs after the loop is closed but reads the target, direction and rectangles of the last
  // Move, so CancelLoop must leave those members alone.
  CancelLoop();
  if (bDrop && m_ptPress == CPoint(0, 0)) Drop();
  m_pNode = nullptr;
}

void CKTDockingPaneContext::Move(int x, int y) {
  const CPoint pt(x, y);
  // The shift is relative to the previous cursor position, so m_ptCurrent may be updated only
  // after this line. As snapping never touches m_rcRaw, its corrections don't add up: if raw left
  // 103 snaps to 100 and the cursor moves 5, the next start is 108, not 105.
  m_rcRaw.OffsetRect(pt - m_ptCurrent);
  CRect rcCommon;
  // Once the raw rectangle has left the work area of the monitor that m_rcDrag is on, m_rcDrag
  // keeps its last place instead of following.
  if (rcCommon.IntersectRect(m_rcRaw, WorkAreaOf(m_rcDrag))) m_rcDrag = m_rcRaw;
  KeepRectOnScreen(&m_rcDrag);
  if (!m_rcDrag.IsRectEmpty() && m_pManager->m_bSnapFloatingFrames) SnapFloatingRect(&m_rcDrag);
  // The previous target is forgotten first, so a move that finds nothing can't drop on an old one.
  m_pTarget = nullptr;
  m_bAttach = FALSE;
  m_pStickerTarget = nullptr;
  m_rcStickerTarget.SetRectEmpty();
  m_bSide = FALSE;
  // Holding Ctrl skips the search, which leaves no target from it.
  if (!IsKeyHeld(VK_CONTROL) && m_bCanDock) FindDockingTarget(x, y);
  m_ptCurrent = pt;
  // Must follow the search, which chooses the rectangle and target that the stickers belong to.
  if (m_bUseStickers) HitTestStickers(pt);
  DrawFocusRect(FALSE);
}

// ---- Finding the target ----

void CKTDockingPaneContext::FindDockingTarget(int x, int y) {
  CKTDockingPaneLayout* pLayout = m_pManager->GetLayout();
  if (!pLayout) return;
  const CPoint pt(x, y);
  // Keeps a node from being docked to itself or to something it contains.
  auto insideDragged = [this](CKTDockingPaneBase* p) { return p == m_pNode || p->HasAncestor(m_pNode); };
  auto windowOf = [](CKTDockingPaneBaseContainer* p) -> CWnd* {
    return p->GetType() == KTNodeTabbedContainer ? static_cast<CKTDockingPaneTabbedContainer*>(p)->GetWnd() : nullptr;
  };
  auto visible = [&](CKTDockingPaneBaseContainer* p) {
    CWnd* pWnd = windowOf(p);
    return pWnd && pWnd->GetSafeHwnd() && pWnd->IsWindowVisible();
  };

  // 1. The floating frame under the cursor, the highest of several.
  CKTDockingPaneBaseContainer* pFloating = nullptr;
  for (const KT_DOCKINGPANE_INFO& info : pLayout->GetPaneList()) {
    CKTDockingPane* pPane = info.pPane;
    CKTDockingPaneBaseContainer* pParent = pPane->GetContainer();
    if (!pParent || !pParent->GetContainer() || pParent->GetContainer()->GetType() != KTNodeSplitterContainer) continue;
    if (!visible(pParent) || insideDragged(pParent) || !pParent->GetWindowRect().PtInRect(pt)) continue;
    if (pPane->IsHidden() || !pPane->IsFloating()) continue;
    if (pFloating && IsWindowBelow(FrameWindowOf(pParent), FrameWindowOf(pFloating))) continue;
    pFloating = pParent;
  }

  // 2. The groups: attach areas, the cross of stickers, their sides.
  for (const KT_DOCKINGPANE_INFO& info : pLayout->GetPaneList()) {
    CKTDockingPane* pPane = info.pPane;
    CKTDockingPaneBaseContainer* pParent = pPane->GetContainer();
    if ((pPane->GetOptions() & KTPaneNoDockable) || !pParent) continue;
    // A floating frame under the cursor hides the groups behind it, so only its own group remains
    // a candidate.
    if (pFloating && pParent != pFloating) continue;
    CKTDockingPaneBaseContainer* pGrand = pParent->GetContainer();
    if (!pGrand || (pGrand->GetType() != KTNodeSplitterContainer && pGrand->GetType() != KTNodeSidePanel)) continue;
    if (pParent->GetType() != KTNodeTabbedContainer || !visible(pParent)) continue;
    const CRect rc = pParent->GetWindowRect();
    m_rcPreview = rc;
    if (insideDragged(pParent)) continue;
    auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pParent);
    // Attaching wins over docking at a side. It also clears a sticker target left by an earlier
    // group in this loop.
    if (pTabbed->IsPointInAttachArea(rc, pt) && CanAttach(pTabbed)) {
      m_pTarget = pTabbed;
      m_bAttach = TRUE;
      m_pStickerTarget = nullptr;
      m_rcStickerTarget.SetRectEmpty();
      return;
    }
    // A group in a side panel accepts attached panes but offers no sides to dock at.
    if (pGrand->GetType() == KTNodeSidePanel) continue;
    // With stickers the search only records which group is under the cursor, preferring the higher
    // window. Without them the distance to the group's edges decides at once.
    if (m_bUseStickers) {
      if (rc.PtInRect(pt) &&
          !(m_pStickerTarget && IsWindowBelow(FrameWindowOf(pParent), FrameWindowOf(m_pStickerTarget)))) {
        m_pStickerTarget = pParent;
        m_rcStickerTarget = rc;
      }
    } else if (CalcDockingSide(rc, pt, pParent, TRUE)) {
      return;
    }
  }

  CKTDockingPaneBase* pClient = m_pManager->GetClientPane();
  CKTDockingPaneBase* pTop = m_pManager->GetTopPane();
  if (!pFloating) {
    // 3. The docking area: side panels, the client's cross, the frame.
    if (m_pManager->m_bSidePanelDocking && pClient && CalcEdgeDocking(pClient)) {
      m_bSide = TRUE;
      return;
    }
    if (m_bUseStickers) {
      if (m_pStickerTarget || !m_rcStickerTarget.IsRectEmpty()) return;
      if (pClient && pClient->GetWindowRect().PtInRect(pt)) {
        m_pStickerTarget = pClient;
        m_rcStickerTarget = pClient->GetWindowRect();
      } else if (pTop && pTop->GetWindowRect().PtInRect(pt)) {
        // m_pStickerTarget stays null while the rectangle is set: there is no group or client to
        // dock beside, only the frame as a whole.
        m_rcStickerTarget = pTop->GetWindowRect();
      }
      return;
    }
    if (pClient) {
      m_rcPreview = pClient->GetWindowRect();
      // The client is tested from its inside, the top pane below from the band around it.
      if (CalcDockingSide(m_rcPreview, pt, pClient, TRUE)) return;
    }
    if (pTop) {
      m_rcPreview = pTop->GetWindowRect();
      CalcDockingSide(m_rcPreview, pt, pTop, FALSE);
    }
    return;
  }
  // 4. Over a floating frame the four outer stickers stay.
  if (m_bUseStickers && !m_pStickerTarget && m_rcStickerTarget.IsRectEmpty() && pTop &&
      pTop->GetWindowRect().PtInRect(pt))
    m_rcStickerTarget = pTop->GetWindowRect();
}

// Finds the nearest side of rc within reach and, if the panes may dock there, stores target,
// direction and preview. On FALSE these members are left as they were.
BOOL CKTDockingPaneContext::CalcDockingSide(CRect rc, CPoint pt, CKTDockingPaneBase* pTarget, BOOL bInside) {
  double dRatio = 1.0, dReach = kOutsideReach;
  if (bInside && !m_bCanFloat) {
    dReach = kInsideReach;
    // Scales horizontal distances so that the sides share the rectangle along its diagonals. At
    // 400 by 200 the ratio is 0.5: a point 80 from the left counts as 40 and beats a top edge 50
    // away.
    if (rc.Width() > 1 && rc.Height() > 1) dRatio = static_cast<double>(rc.Height()) / rc.Width();
  }
  if (rc.Width() <= 0 || rc.Height() <= 0) return FALSE;
  CRect rcTest = rc;
  if (!bInside) rcTest.InflateRect(kOutsideReach, kOutsideReach);
  if (!rcTest.PtInRect(pt)) return FALSE;
  const int nSign = bInside ? 1 : -1;
  int nDirection = KTDockNone;
  double dBest = dReach;
  auto consider = [&](double dDistance, int nOffset, int nSide) {
    // Offsets are positive towards the inside, and nSign flips the test for the outer band. A
    // point 10 above the top has offset -10, which passes only when bInside is FALSE. The strict
    // comparison lets the earlier side win a tie, in the order top, bottom, left, right.
    if (nOffset * nSign < 0 || !(dDistance < dBest)) return;
    dBest = dDistance;
    nDirection = nSide;
  };
  consider(std::abs(pt.y - rc.top), pt.y - rc.top, KTDockTop);
  consider(std::abs(rc.bottom - pt.y), rc.bottom - pt.y, KTDockBottom);
  consider(std::abs(pt.x - rc.left) * dRatio, pt.x - rc.left, KTDockLeft);
  consider(std::abs(rc.right - pt.x) * dRatio, rc.right - pt.x, KTDockRight);
  if (nDirection == KTDockNone || !CanDock(pTarget, nDirection)) return FALSE;
  m_rcPreview = m_pManager->GetDockingRect(m_pNode, nDirection, pTarget);
  m_pTarget = pTarget;
  m_nDirection = nDirection;
  return TRUE;
}

// Compares each edge of the drag rectangle with the same edge of the docking area and aligns the
// closest one. With the area's top at 100 and the rectangle's at 107, the preview is the rectangle
// moved up by 7. A distance of exactly 10 no longer catches.
BOOL CKTDockingPaneContext::CalcEdgeDocking(CKTDockingPaneBase* pClient) {
  if (!pClient) return FALSE;
  const CRect rcArea = DockingArea();
  CRect rcCommon;
  if (rcArea.IsRectEmpty() || m_rcDrag.IsRectEmpty() || !rcCommon.IntersectRect(m_rcDrag, rcArea)) return FALSE;
  int nBest = kEdgeDockingReach;
  int nDirection = KTDockNone;
  CRect rcCandidate;
  auto consider = [&](int nDistance, int nSide, CSize offset) {
    if (nDistance >= nBest) return;
    nBest = nDistance;
    nDirection = nSide;
    rcCandidate = m_rcDrag;
    rcCandidate.OffsetRect(offset);
  };
  consider(std::abs(m_rcDrag.top - rcArea.top), KTDockTop, CSize(0, rcArea.top - m_rcDrag.top));
  consider(std::abs(m_rcDrag.bottom - rcArea.bottom), KTDockBottom, CSize(0, rcArea.bottom - m_rcDrag.bottom));
  consider(std::abs(m_rcDrag.left - rcArea.left), KTDockLeft, CSize(rcArea.left - m_rcDrag.left, 0));
  consider(std::abs(m_rcDrag.right - rcArea.right), KTDockRight, CSize(rcArea.right - m_rcDrag.right, 0));
  if (nDirection == KTDockNone || !CanDock(pClient, nDirection)) return FALSE;
  m_rcPreview = rcCandidate;
  m_pTarget = pClient;
  m_nDirection = nDirection;
  return TRUE;
}

// Asks once for each dragged pane; a single nonzero answer refuses the docking for all of them.
BOOL CKTDockingPaneContext::CanDock(CKTDockingPaneBase* pTarget, int nDirection) {
  for (CKTDockingPane* pPane : PanesOf(m_pNode))
    if (m_pManager->NotifyAction(KTActionDocking, pPane, pTarget, DirectionAsNode(nDirection))) return FALSE;
  return TRUE;
}

BOOL CKTDockingPaneContext::CanAttach(CKTDockingPaneBase* pTarget) {
  for (CKTDockingPane* pPane : PanesOf(m_pNode))
    if (m_pManager->NotifyAction(KTActionAttaching, pPane, pTarget)) return FALSE;
  return TRUE;
}

// ---- The drop ----

void CKTDockingPaneContext::Drop() {
  CKTDockingPaneBase* pNode = m_pNode;
  if (!pNode) return;
  std::vector<CKTDockingPane*> panes = PanesOf(pNode);
  // Rearranging the tree may drop references to the panes, so each is held until its closing
  // notification. The list is taken now because the node's place and contents may change below.
  for (CKTDockingPane* pPane : panes) pPane->InternalAddRef();
  int nAction = KTActionFloated;
  if (m_bAttach && m_pTarget) {
    m_pManager->AttachPane(pNode, m_pTarget);
    nAction = KTActionAttached;
  } else if (m_bSide && m_pTarget && m_pTarget == m_pManager->GetClientPane()) {
    CRect rc = m_rcPreview;
    const CRect rcArea = DockingArea();
    // The side panel calls get a rectangle relative to the docking area: with the area at (200,
    // 100), a preview at (200, 150) becomes (0, 50).
    rc.OffsetRect(-rcArea.left, -rcArea.top);
    CKTDockingPaneBaseContainer* pParent = pNode->GetContainer();
    // A node already in a side panel is moved along with its panel rather than docked a second
    // time.
    if (pParent && pParent->GetType() == KTNodeSidePanel)
      static_cast<CKTDockingPaneSidePanel*>(pParent)->MoveSidePanel(m_nDirection, rc);
    else
      m_pManager->DockAsSidePanel(pNode, m_nDirection, rc);
    nAction = KTActionDocked;
  } else if (m_pTarget) {
    // Only this branch mirrors the direction; the side panel calls and the notification pass it
    // unchanged.
    m_pManager->DockPane(pNode, m_pManager->MirrorDirection(m_nDirection), m_pTarget);
    m_pManager->BringPaneToFront(m_pTarget);
    nAction = KTActionDocked;
  } else if (m_bCanFloat) {
    CRect rc = m_rcDrag;
    const CRect rcWork = WorkAreaOf(rc);
    // Only the top is corrected, so the upper edge can't end up above the work area while the
    // other sides may still reach beyond it.
    if (rc.top < rcWork.top) rc.OffsetRect(0, rcWork.top - rc.top);
    // A splitter stands for the whole content of a floating frame, so the existing frame is moved
    // instead of floating the node anew.
    if (pNode->GetType() == KTNodeSplitterContainer) {
      if (auto* pFrame = static_cast<CKTDockingPaneMiniWnd*>(pNode->FindAncestorOfType(KTNodeFloatingFrame))) {
        pFrame->SetFrameRect(rc);
        if (CWnd* pWnd = pFrame->GetWnd()) pWnd->MoveWindow(rc, TRUE);
      }
    } else {
      m_pManager->FloatPane(pNode, rc);
    }
  } else {
    // Neither docking nor floating is possible, so the node stays where it was and no closing
    // action is sent. The references taken above must still be given back.
    for (CKTDockingPane* pPane : panes) pPane->InternalRelease();
    return;
  }
  for (CKTDockingPane* pPane : panes) {
    // The notification comes before the release, so the pane is still alive while its handler
    // runs.
    m_pManager->NotifyAction(nAction, pPane, m_pTarget, DirectionAsNode(m_nDirection));
    pPane->InternalRelease();
  }
}
