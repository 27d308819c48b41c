// The status bar's size and the layout that gives every pane its rectangle.
//
// The layout runs in two passes over the panes. The first measures the
// visible ones (width, margins, the 2-pixel border of a bordered pane and
// the group gap a pane owes) and counts the stretch panes; the second
// places them from the left, sharing what is left among the stretch panes
// (integer halves, the last takes the rest). The first pane that does not
// fit, and every pane after it, is hidden for lack of room; a stretch pane
// is cut at the right edge instead.
#include <algorithm>

#include "toolkit/commandbars/status_bar_internal.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The 2-pixel border a bordered pane adds.
int BorderWidth(const CKTStatusBarPane* pPane) {
  return (pPane->GetStyle() & SBPS_NOBORDERS) ? 0 : kKTPaneBorderWidth;
}

}  // namespace

CSize CKTStatusBar::CalcFixedLayout(BOOL, BOOL) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  int nTextHeight = 0;
  {
    CWnd* pWnd = GetSafeHwnd() ? this : nullptr;
    CClientDC dc(pWnd);
    CKTFontDC font(&dc, GetFont());
    nTextHeight = dc.GetTextExtent("X", 1).cy;
  }
  int nHeight = nTextHeight + 2 * ::GetSystemMetrics(SM_CYBORDER) + pPaintManager->m_rcStatusBarMargins.top +
                pPaintManager->m_rcStatusBarMargins.bottom + m_cyTopBorder + m_cyBottomBorder;
  nHeight = std::max({nHeight, m_nMinHeight, pPaintManager->m_nStatusBarMinimumHeight});
  return CSize(32767, nHeight);
}

void CKTStatusBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  CControlBar::CalcInsideRect(rect, bHorz);
  const CRect rcMargins = GetPaintManager()->m_rcStatusBarMargins;
  rect.left += rcMargins.left;
  rect.top += rcMargins.top;
  rect.right -= rcMargins.right;
  rect.bottom -= rcMargins.bottom;
  if (m_bGripper && !IsParentMaximized())
    rect.right -= 2 * ::GetSystemMetrics(SM_CXBORDER) + m_cxRightBorder + ::GetSystemMetrics(SM_CXVSCROLL);
}

void CKTStatusBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  // The outer insets of the control bar only: the gripper and the theme's
  // margins stay in the client area, where the panes and the gripper are
  // drawn.
  CRect rcInsets(0, 0, 0, 0);
  CControlBar::CalcInsideRect(rcInsets, TRUE);
  RECT& rc = lpncsp->rgrc[0];
  rc.left += rcInsets.left;
  rc.top += rcInsets.top - 2;
  rc.right += rcInsets.right;
  rc.bottom += rcInsets.bottom;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  if (rc.right < rc.left) rc.right = rc.left;
}

void CKTStatusBar::RecalcLayout() {
  if (!GetSafeHwnd()) return;
  CRect R;
  GetWindowRect(&R);
  R.OffsetRect(-R.left, -R.top);
  CalcInsideRect(R, TRUE);
  int nRemaining = R.Width();
  int nStretchCount = 0;

  // First pass: measure.
  BOOL bSeenVisible = FALSE, bGapOwed = FALSE;
  for (int i = 0; i < GetPaneCount(); ++i) {
    CKTStatusBarPane* pPane = m_arrPanes[i];
    pPane->m_nHideFlags &= ~ktPaneHiddenNoRoom;
    pPane->m_nIndex = i;
    if (bSeenVisible && pPane->m_bBeginGroup) bGapOwed = TRUE;
    if (!pPane->IsVisible()) continue;
    const int w = pPane->GetWidth();
    pPane->m_nLastWidth = w;
    if (pPane->m_nStyle & SBPS_STRETCH) ++nStretchCount;
    nRemaining -= pPane->m_rcMargins.left + w + BorderWidth(pPane) + pPane->m_rcMargins.right;
    if (bGapOwed) nRemaining -= m_nGroupGap;
    bGapOwed = FALSE;
    bSeenVisible = TRUE;
  }

  // Second pass: place.
  int x = m_cxLeftBorder;
  BOOL bCut = FALSE;
  bSeenVisible = FALSE;
  bGapOwed = FALSE;
  for (int i = 0; i < GetPaneCount(); ++i) {
    CKTStatusBarPane* pPane = m_arrPanes[i];
    if (bSeenVisible && pPane->m_bBeginGroup) bGapOwed = TRUE;
    if (bCut) pPane->m_nHideFlags |= ktPaneHiddenNoRoom;
    if (!pPane->IsVisible()) {
      pPane->m_rcPane.SetRectEmpty();
      continue;
    }
    if (bGapOwed) x += m_nGroupGap;
    bGapOwed = FALSE;
    bSeenVisible = TRUE;
    int nRight = x + pPane->m_rcMargins.left + pPane->m_nLastWidth + BorderWidth(pPane);
    const BOOL bStretch = (pPane->m_nStyle & SBPS_STRETCH) != 0;
    if (bStretch && nRemaining > 0 && nStretchCount > 0) {
      const int nShare = nRemaining / nStretchCount;
      nRight += nShare;
      nRemaining -= nShare;
      --nStretchCount;
    }
    if (nRight > R.right) {
      if (bStretch) {
        nRight = R.right;
      } else {
        bCut = TRUE;
        pPane->m_nHideFlags |= ktPaneHiddenNoRoom;
        pPane->m_rcPane.SetRectEmpty();
        continue;
      }
    }
    pPane->m_rcPane.SetRect(x, R.top + pPane->m_rcMargins.top, nRight, R.bottom - pPane->m_rcMargins.bottom);
    x = nRight + pPane->m_rcMargins.right;
  }

  m_pHotPane = nullptr;
  Invalidate(FALSE);
  PositionControls();
  POINT pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  CRect rcClient;
  GetClientRect(&rcClient);
  if (rcClient.PtInRect(pt)) UpdateHotPane(pt.x, pt.y);
}

void CKTStatusBar::PositionControls() {
  for (int i = 0; i < GetPaneCount(); ++i) {
    CKTStatusBarPane* pPane = m_arrPanes[i];
    const HWND hWndChild = pPane->m_hWndChild;
    if (!hWndChild || !::IsWindow(hWndChild)) continue;
    if (!pPane->IsVisible() || pPane->m_rcPane.IsRectEmpty()) {
      ::ShowWindow(hWndChild, SW_HIDE);
      continue;
    }
    CRect rc = pPane->m_rcPane;
    if (!(pPane->m_nStyle & SBPS_NOBORDERS)) rc.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CXEDGE));
    ::SetWindowPos(hWndChild, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(hWndChild, nullptr, FALSE);
  }
}
