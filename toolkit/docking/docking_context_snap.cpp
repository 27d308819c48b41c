// Snapping of floating rectangles: a moving frame jumps to the edges of
// the work area, of the site frame and of the other floating frames when
// it comes within the snap distance; a frame being sized moves only the
// edges being dragged.
#include <cstdlib>

#include "toolkit/docking/docking_context.h"
#include "toolkit/docking/docking_internal.h"

namespace {

// A minimized or maximized site frame offers no useful edges: the first lies off the desktop, the
// second fills its work area.
BOOL IsSnapTargetFrame(CWnd* pSite) {
  return pSite && pSite->GetSafeHwnd() && !pSite->IsIconic() && !pSite->IsZoomed();
}

// The visible floating frames' windows, but the one named.
std::vector<CRect> FloatingFrameRects(CKTDockingPaneManager* pManager, const CKTDockingPaneBase* pExcept) {
  std::vector<CRect> rects;
  CKTDockingPaneLayout* pLayout = pManager->GetLayout();
  if (!pLayout) return rects;
  for (CKTDockingPaneBase* pNode : pLayout->GetNodes()) {
    if (pNode->GetType() != KTNodeFloatingFrame || pNode == pExcept) continue;
    CWnd* pWnd = static_cast<CKTDockingPaneMiniWnd*>(pNode)->GetWnd();
    // Hidden frames are left out, so that nothing snaps to an edge the user cannot see.
    if (!pWnd || !pWnd->GetSafeHwnd() || !pWnd->IsWindowVisible()) continue;
    CRect rc;
    pWnd->GetWindowRect(&rc);
    rects.push_back(rc);
  }
  return rects;
}

}  // namespace

void CKTDockingPaneContext::SnapToRect(CRect& rc, const CRect& s, int nEdge) {
  const int d = m_pManager->m_nSnapDistance;
  // The edge tests below look at one axis each. Without this check a frame far to the right would
  // still snap to the top of s whenever the two tops were nearly level.
  if (rc.bottom < s.top - d || rc.top > s.bottom + d || rc.right < s.left - d || rc.left > s.right + d) return;
  // Each rule sees the rectangle as the rules before it left it, and offsets keep its size. With d
  // = 10 and s = (100, 100, 300, 200), a rectangle (304, 95, 404, 195) moves left by 4 to touch
  // the right side of s, then down by 5 to level the bottoms, and ends at (300, 100, 400, 200). A
  // gap of exactly d does not snap.
  if (nEdge == 0) {
    // The whole rectangle moves, each rule in turn.
    if (std::abs(rc.top - s.bottom) < d) rc.OffsetRect(0, s.bottom - rc.top);
    if (std::abs(rc.bottom - s.top) < d) rc.OffsetRect(0, s.top - rc.bottom);
    if (std::abs(rc.right - s.left) < d) rc.OffsetRect(s.left - rc.right, 0);
    if (std::abs(rc.left - s.right) < d) rc.OffsetRect(s.right - rc.left, 0);
    if (std::abs(rc.left - s.left) < d) rc.OffsetRect(s.left - rc.left, 0);
    if (std::abs(rc.right - s.right) < d) rc.OffsetRect(s.right - rc.right, 0);
    if (std::abs(rc.bottom - s.bottom) < d) rc.OffsetRect(0, s.bottom - rc.bottom);
    if (std::abs(rc.top - s.top) < d) rc.OffsetRect(0, s.top - rc.top);
    return;
  }
  // A corner code sets two of these flags. Only the dragged edges are assigned, so the opposite
  // ones stay put and the size changes.
  const BOOL bTop = nEdge == WMSZ_TOP || nEdge == WMSZ_TOPLEFT || nEdge == WMSZ_TOPRIGHT;
  const BOOL bBottom = nEdge == WMSZ_BOTTOM || nEdge == WMSZ_BOTTOMLEFT || nEdge == WMSZ_BOTTOMRIGHT;
  const BOOL bLeft = nEdge == WMSZ_LEFT || nEdge == WMSZ_TOPLEFT || nEdge == WMSZ_BOTTOMLEFT;
  const BOOL bRight = nEdge == WMSZ_RIGHT || nEdge == WMSZ_TOPRIGHT || nEdge == WMSZ_BOTTOMRIGHT;
  if (bTop && std::abs(rc.top - s.bottom) < d) rc.top = s.bottom;
  if (bBottom && std::abs(rc.bottom - s.top) < d) rc.bottom = s.top;
  if (bLeft) {
    if (std::abs(rc.left - s.left) < d) rc.left = s.left;
    if (std::abs(rc.left - s.right) < d) rc.left = s.right;
  }
  if (bRight) {
    if (std::abs(rc.right - s.left) < d) rc.right = s.left;
    if (std::abs(rc.right - s.right) < d) rc.right = s.right;
  }
}

void CKTDockingPaneContext::SnapFloatingRect(LPRECT lpRect) {
  if (!lpRect || !m_pManager) return;
  CRect rc(lpRect);
  const int d = m_pManager->m_nSnapDistance;
  const CRect w = WorkAreaOf(rc);
  // When both opposite edges are in range, the later test wins: the bottom over the top, the left
  // over the right. The site frame and the other frames come afterwards and can move the rectangle
  // again.
  if (std::abs(w.top - rc.top) < d) rc.OffsetRect(0, w.top - rc.top);
  if (std::abs(w.bottom - rc.bottom) < d) rc.OffsetRect(0, w.bottom - rc.bottom);
  if (std::abs(w.right - rc.right) < d) rc.OffsetRect(w.right - rc.right, 0);
  if (std::abs(w.left - rc.left) < d) rc.OffsetRect(w.left - rc.left, 0);
  CWnd* pSite = GetSiteFrame();
  if (IsSnapTargetFrame(pSite)) {
    CRect rcSite;
    pSite->GetWindowRect(&rcSite);
    SnapToRect(rc, rcSite, 0);
  }
  // The dragged node's own frame is left out, or the rectangle would be pulled back to where its
  // window still stands.
  const CKTDockingPaneBase* pOwn = m_pNode ? m_pNode->FindAncestorOfType(KTNodeFloatingFrame) : nullptr;
  for (const CRect& rcFrame : FloatingFrameRects(m_pManager, pOwn)) SnapToRect(rc, rcFrame, 0);
  *lpRect = rc;
}

void CKTDockingPaneContext::SnapSizingRect(CKTDockingPaneMiniWnd* pFrame, int nEdge, LPRECT lpRect) {
  // The range check also keeps out 0, which SnapToRect would take as a move of the whole
  // rectangle. Unlike SnapFloatingRect, this method tests the snapping option itself.
  if (!lpRect || !m_pManager || !m_pManager->m_bSnapFloatingFrames || nEdge < WMSZ_LEFT || nEdge > WMSZ_BOTTOMRIGHT)
    return;
  CRect rc(lpRect);
  CWnd* pSite = GetSiteFrame();
  if (IsSnapTargetFrame(pSite)) {
    CRect rcSite;
    pSite->GetWindowRect(&rcSite);
    SnapToRect(rc, rcSite, nEdge);
  }
  for (const CRect& rcFrame : FloatingFrameRects(m_pManager, pFrame)) SnapToRect(rc, rcFrame, nEdge);
  *lpRect = rc;
}
