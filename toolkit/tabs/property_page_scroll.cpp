// Scrolling of a property page whose area is smaller than its template: the
// bars' state, scrolling the contents (and the resize items with them, so
// that later passes work on the scrolled positions), bar messages, the
// wheel, and bringing a control into view.
#include <climits>

#include "toolkit/tabs/property_page.h"

namespace {
// Lines one wheel notch scrolls.
constexpr int kWheelLines = 3;
// No action in that direction (the other byte of an OnScroll code).
constexpr UINT kNoAction = 0xFF;
}  // namespace

// A separate scroll bar control counts as present while it is enabled; without one, the window's
// style bit decides.
BOOL CKTPropertyPage::HasBar(int nBar) {
  if (CScrollBar* pBar = GetScrollBarCtrl(nBar)) return pBar->IsWindowEnabled();
  return (GetStyle() & (nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

// A direction served by a separate control gets size 0, since it takes no room from the page's own
// window frame.
void CKTPropertyPage::GetScrollBarSizes(CSize& sizeSb) {
  const int nBorder = (GetStyle() & WS_BORDER) ? 1 : 0;
  sizeSb = CSize(0, 0);
  if (!GetScrollBarCtrl(SB_VERT)) sizeSb.cx = ::GetSystemMetrics(SM_CXVSCROLL) - nBorder;
  if (!GetScrollBarCtrl(SB_HORZ)) sizeSb.cy = ::GetSystemMetrics(SM_CYHSCROLL) - nBorder;
}

// Gives the area the page would have with no bars shown, so that the decision about bars doesn't
// depend on those visible now. FALSE means the area is not larger than the bars themselves.
BOOL CKTPropertyPage::GetTrueClientSize(CSize& size, CSize& sizeSb) {
  CRect rc;
  GetClientRect(rc);
  size = rc.Size();
  GetScrollBarSizes(sizeSb);
  // The bars shown now count as client area.
  const DWORD dwStyle = GetStyle();
  if (sizeSb.cx && (dwStyle & WS_VSCROLL)) size.cx += sizeSb.cx;
  if (sizeSb.cy && (dwStyle & WS_HSCROLL)) size.cy += sizeSb.cy;
  return sizeSb.cx < size.cx && sizeSb.cy < size.cy;
}

// needSb.cx: the vertical bar is needed (it takes width); needSb.cy: the
// horizontal one.
void CKTPropertyPage::GetScrollBarState(CSize sizeClient, CSize& needSb, CSize& sizeRange, CPoint& ptMove,
                                        BOOL bInsideClient) {
  CSize sizeSb;
  GetScrollBarSizes(sizeSb);
  // A positive range is the part of the page that doesn't fit, and so the furthest scroll position
  // in that direction.
  sizeRange = m_szPage - sizeClient;
  ptMove = CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
  needSb = CSize(0, 0);
  needSb.cy = sizeRange.cx > 0;
  if (needSb.cy) {
    // With bInsideClient the bar lies within the measured area, so a horizontal bar hides that
    // much more of the height.
    if (bInsideClient) sizeRange.cy += sizeSb.cy;
  } else {
    ptMove.x = 0;
  }
  needSb.cx = sizeRange.cy > 0;
  if (needSb.cx) {
    if (bInsideClient) sizeRange.cx += sizeSb.cx;
  } else {
    ptMove.y = 0;
  }
  // The vertical bar can make the width too small after the horizontal bar was ruled out. Page 300
  // by 200, area 310 by 190, bars 17: the range starts at (-10, 10), the vertical bar makes it (7,
  // 10), and the horizontal bar then makes it (7, 27).
  if (needSb.cx && !needSb.cy && sizeRange.cx > 0) {
    needSb.cy = TRUE;
    if (bInsideClient) sizeRange.cy += sizeSb.cy;
  }
  // After the area has grown, the old position may lie beyond the new end and is pulled back to
  // it.
  if (sizeRange.cx > 0 && ptMove.x >= sizeRange.cx) ptMove.x = sizeRange.cx;
  if (sizeRange.cy > 0 && ptMove.y >= sizeRange.cy) ptMove.y = sizeRange.cy;
}

void CKTPropertyPage::UpdateBars() {
  // Nothing can be worked out before the page has a size and a window. The flag stops nested
  // calls, since showing or hiding a bar changes the client area and sends WM_SIZE.
  if (m_szPage == CSize(0, 0) || !m_bCreated || m_bInsideUpdate || !m_hWnd) return;
  m_bInsideUpdate = TRUE;
  CSize sizeClient, sizeSb;
  if (GetTrueClientSize(sizeClient, sizeSb)) {
    CSize needSb, sizeRange;
    CPoint ptMove;
    GetScrollBarState(sizeClient, needSb, sizeRange, ptMove, TRUE);
    if (needSb.cx) sizeClient.cx -= sizeSb.cx;
    if (needSb.cy) sizeClient.cy -= sizeSb.cy;
    // The contents move to the corrected position before the bars get their new ranges. A
    // direction that no longer needs a bar goes back to 0.
    ScrollToPosition(ptMove.x, ptMove.y);
    const struct {
      int nBar;
      BOOL bNeeded;
      int nPage, nClient, nRange;
    } bars[] = {{SB_HORZ, needSb.cy, m_szPage.cx, sizeClient.cx, sizeRange.cx},
                {SB_VERT, needSb.cx, m_szPage.cy, sizeClient.cy, sizeRange.cy}};
    for (const auto& bar : bars) {
      EnableScrollBarCtrl(bar.nBar, bar.bNeeded);
      if (!bar.bNeeded) continue;
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_PAGE | SIF_RANGE;
      info.nMin = 0;
      // Windows lets the thumb go no further than nMax - nPage + 1. For a page of 300 and a client
      // width of 293 that is 299 - 293 + 1 = 7, which equals nRange.
      info.nMax = bar.nPage - 1;
      info.nPage = (UINT)bar.nClient;
      if (!SetScrollInfo(bar.nBar, &info, TRUE)) SetScrollRange(bar.nBar, 0, bar.nRange, TRUE);
    }
  } else if (sizeClient.cx > 0 && sizeClient.cy > 0) {
    // Too small even for its bars.
    EnableScrollBarCtrl(SB_BOTH, FALSE);
  }
  m_bInsideUpdate = FALSE;
}

// Positive values move the contents right and down. The child windows and the resize items'
// rectangles must shift together, or the next resize pass would put the controls back at
// unscrolled places.
void CKTPropertyPage::ScrollContents(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  ScrollWindow(dx, dy);
  const CKTResizeRect offset((float)dx, (float)dy, (float)dx, (float)dy);
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->m_rcCurrent += offset;
}

void CKTPropertyPage::ScrollToPosition(int x, int y) {
  const int xOld = GetScrollPos(SB_HORZ), yOld = GetScrollPos(SB_VERT);
  SetScrollPos(SB_HORZ, x);
  SetScrollPos(SB_VERT, y);
  // The contents move against the position: going from 30 to 10 shifts them 20 pixels down.
  ScrollContents(xOld - x, yOld - y);
}

// Scrolls by a distance, limited to the range of each bar. Returns FALSE if nothing would move,
// for example at the end of the range; with bDoScroll FALSE it only tests this.
BOOL CKTPropertyPage::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
  if (!HasBar(SB_VERT)) sizeScroll.cy = 0;
  if (!HasBar(SB_HORZ)) sizeScroll.cx = 0;
  const int xOrig = GetScrollPos(SB_HORZ), yOrig = GetScrollPos(SB_VERT);
  int x = xOrig, y = yOrig;
  if (sizeScroll.cx) {
    const int xMax = GetScrollLimit(SB_HORZ);
    // The sum is made in 64 bits because SB_BOTTOM arrives here as a distance close to INT_MAX and
    // could overflow an int.
    x = (int)std::min<long long>(std::max<long long>((long long)x + sizeScroll.cx, 0), xMax);
  }
  if (sizeScroll.cy) {
    const int yMax = GetScrollLimit(SB_VERT);
    y = (int)std::min<long long>(std::max<long long>((long long)y + sizeScroll.cy, 0), yMax);
  }
  if (x == xOrig && y == yOrig) return FALSE;
  if (bDoScroll) {
    ScrollContents(xOrig - x, yOrig - y);
    if (x != xOrig) SetScrollPos(SB_HORZ, x);
    if (y != yOrig) SetScrollPos(SB_VERT, y);
  }
  return TRUE;
}

// nScrollCode holds two actions, the horizontal one in the low byte and the vertical one in the
// high byte. kNoAction matches no case in Target, so that direction keeps its position.
BOOL CKTPropertyPage::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
  CRect rcClient;
  GetClientRect(rcClient);
  const int xOrig = GetScrollPos(SB_HORZ), yOrig = GetScrollPos(SB_VERT);
  // The new position of one direction for an action.
  auto Target = [nPos](UINT nAction, int nOrig, int nLine, int nPage) -> long long {
    switch (nAction) {
      case SB_LINEUP: return (long long)nOrig - nLine;
      case SB_LINEDOWN: return (long long)nOrig + nLine;
      case SB_PAGEUP: return (long long)nOrig - nPage;
      case SB_PAGEDOWN: return (long long)nOrig + nPage;
      case SB_THUMBTRACK: return (long long)(int)nPos;
      case SB_TOP: return 0;
      // OnScrollBy cuts this down to the real limit.
      case SB_BOTTOM: return INT_MAX;
      default: return nOrig;
    }
  };
  const long long x = Target(LOBYTE(nScrollCode), xOrig, m_szLine.cx, rcClient.Width());
  const long long y = Target(HIBYTE(nScrollCode), yOrig, m_szLine.cy, rcClient.Height());
  const CSize sizeScroll((int)std::clamp<long long>(x - xOrig, INT_MIN, INT_MAX),
                         (int)std::clamp<long long>(y - yOrig, INT_MIN, INT_MAX));
  const BOOL bResult = OnScrollBy(sizeScroll, bDoScroll);
  // Repaints at once, so the contents keep up while the thumb is dragged.
  if (bResult && bDoScroll) UpdateWindow();
  return bResult;
}

void CKTPropertyPage::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // Only the page's own bar scrolls it.
  if (pScrollBar && pScrollBar->SendChildNotifyLastMsg()) return;
  // For a bar in the window's own frame pScrollBar is null, and so is the control
  // CWnd::GetScrollBarCtrl returns by default, so the two match.
  if (pScrollBar != GetScrollBarCtrl(SB_HORZ)) return;
  OnScroll(MAKEWORD(nSBCode, kNoAction), nPos, TRUE);
}

void CKTPropertyPage::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (pScrollBar && pScrollBar->SendChildNotifyLastMsg()) return;
  if (pScrollBar != GetScrollBarCtrl(SB_VERT)) return;
  OnScroll(MAKEWORD(kNoAction, nSBCode), nPos, TRUE);
}

BOOL CKTPropertyPage::OnMouseWheel(UINT nFlags, short zDelta, CPoint) {
  // With Shift or Ctrl held the wheel doesn't scroll the page.
  if (nFlags & (MK_SHIFT | MK_CONTROL)) return FALSE;
  return DoMouseWheel(zDelta);
}

BOOL CKTPropertyPage::DoMouseWheel(short zDelta) {
  const BOOL bVert = HasBar(SB_VERT), bHorz = HasBar(SB_HORZ);
  if (!bVert && !bHorz) return FALSE;
  const int nDirection = zDelta < 0 ? 1 : -1;
  // Only the sign of zDelta counts. With a line height of 10, turning the wheel away from the user
  // gives -30, which is up, or left if there is only a horizontal bar.
  const int nAmount = nDirection * m_szLine.cy * kWheelLines;
  const BOOL bResult = bVert ? OnScrollBy(CSize(0, nAmount), TRUE) : OnScrollBy(CSize(nAmount, 0), TRUE);
  if (bResult) UpdateWindow();
  return bResult;
}

void CKTPropertyPage::EnsureVisible(CWnd* pControl) {
  if (!(GetStyle() & (WS_HSCROLL | WS_VSCROLL)) || !pControl || !pControl->m_hWnd) return;
  CRect rc, rcClient;
  pControl->GetWindowRect(rc);
  ScreenToClient(rc);
  GetClientRect(rcClient);
  int dy = rc.bottom > rcClient.bottom ? rc.bottom - rcClient.bottom : 0;
  // The top edge wins over the bottom one. In a client height of 100, a control from 80 to 130
  // scrolls by 30; one from 80 to 230 would need 130, which pushes its top out of view, so it
  // scrolls by 80 and shows its start.
  if (rc.top - dy < rcClient.top) dy = rc.top - rcClient.top;
  int dx = rc.right > rcClient.right ? rc.right - rcClient.right : 0;
  if (rc.left - dx < rcClient.left) dx = rc.left - rcClient.left;
  if (dx || dy) OnScrollBy(CSize(dx, dy), TRUE);
}
