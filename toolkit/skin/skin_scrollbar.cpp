// Scroll-bar layout, hit test, thumb positions and repainting, shared by the
// frame's non-client bars and the scroll-bar control; and the control's
// skin object.
#include "toolkit/skin/skin_scrollbar.h"

#include <algorithm>
#include <cassert>

#include "platform/gdi/gdi.h"
#include "platform/kernel/mathapi.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"

// ---- Layout ----

void KTSkinCalcScrollBarLayout(SCROLLBARPOSINFO& bar, const RECT& rect, const SCROLLINFO& info, int arrow) {
  bar.rcBar = rect;
  if (bar.vertical) {
    bar.pxTop = rect.top;
    bar.pxBottom = rect.bottom;
    bar.pxLeft = rect.left;
    bar.pxRight = rect.right;
  } else {
    bar.pxTop = rect.left;
    bar.pxBottom = rect.right;
    bar.pxLeft = rect.top;
    bar.pxRight = rect.bottom;
  }
  // This arrow-long thumb stands when the page or the range is zero; otherwise the proportional
  // length below replaces it.
  bar.cpxThumb = arrow;
  bar.posMin = info.nMin;
  bar.posMax = info.nMax;
  bar.page = (int)info.nPage;
  bar.pos = info.nPos;

  // A bar shorter than two arrows gives each half of it.
  const int f = std::max(0, std::min(arrow, (bar.pxBottom - bar.pxTop) / 2));
  bar.pxUpArrow = bar.pxTop + f;
  bar.pxDownArrow = bar.pxBottom - f;

  // Both ends count: 0 to 99 is a range of 100.
  const int range = bar.posMax - bar.posMin + 1;
  // The thumb takes the page's share of the track, but no less than the minimum. A vertical bar
  // from 0 to 134 with 17-pixel arrows has a track of 100; a page of 10 in a range of 100 asks for
  // 10 pixels and gets 16. The zero tests also keep MulDiv from dividing by zero.
  if (bar.page != 0 && range != 0)
    bar.cpxThumb = std::max(MulDiv(bar.pxDownArrow - bar.pxUpArrow, bar.page, range),
                            std::max(kSkinScrollMinThumb, arrow / 2));
  bar.pxMin = bar.pxUpArrow;
  // Travel is what the arrows and thumb leave over, 134 - 17 - 17 - 16 = 84 in the example above.
  // It is held at zero when the minimum thumb is longer than the track.
  bar.cpx = std::max(0, bar.pxBottom - bar.pxMin - f - bar.cpxThumb);

  // Without a page the last position is posMax itself, so the scroll span is range - 1.
  const int p = bar.page ? bar.page : 1;
  // Taking this case apart also keeps range - p, the divisor below, from being zero.
  if (range == p) {
    // The page holds everything: the thumb starts one pixel early.
    bar.pxThumbTop = bar.pxMin - 1;
    bar.pxThumbBottom = bar.pxMin + bar.cpxThumb - 1;
  } else {
    // Position 45 in the same example gives 17 + 45 * 84 / 90 = 59, so the thumb covers pixels 59
    // to 74. KTSkinScrollPosFromPixel turns 59 back into 45.
    bar.pxThumbTop = bar.pxMin + MulDiv(bar.pos - bar.posMin, bar.cpx, range - p);
    bar.pxThumbBottom = bar.pxThumbTop + bar.cpxThumb;
  }
}

// Parts are tested in order along the axis, each ending just before its end pixel. Arrows come
// before the thumb, so when the page holds everything and the thumb starts one pixel early, that
// pixel still counts as the arrow.
int KTSkinHitTestScrollBar(const SCROLLBARPOSINFO& bar, POINT pt) {
  if (!bar.visible || !::PtInRect(&bar.rcBar, pt)) return ktSkinScrollHitNone;
  const int along = bar.vertical ? pt.y : pt.x;
  if (along < bar.pxUpArrow) return ktSkinScrollHitFirstArrow;
  if (along >= bar.pxDownArrow) return ktSkinScrollHitSecondArrow;
  if (along < bar.pxThumbTop) return ktSkinScrollHitTrackBefore;
  if (along < bar.pxThumbBottom) return ktSkinScrollHitThumb;
  return ktSkinScrollHitTrackAfter;
}

int KTSkinScrollPosFromPixel(const SCROLLBARPOSINFO& bar, int px) {
  if (px < bar.pxMin) return bar.posMin;
  // With no travel (cpx of 0) this test fails for every pixel that gets here, so MulDiv is not
  // reached with a zero divisor.
  if (px < bar.pxMin + bar.cpx) {
    const int span = bar.posMax - bar.posMin - (bar.page > 0 ? bar.page - 1 : 0);
    return bar.posMin + MulDiv(span, px - bar.pxMin, bar.cpx);
  }
  // Pixels at or past the end of the travel give the last position that still shows a full page:
  // 99 - 10 + 1 = 90 for 0 to 99 with a page of 10.
  return bar.page == 0 ? bar.posMax : bar.posMax - bar.page + 1;
}

// ---- The frame's share ----

CRect CKTSkinObjectFrame::GetScrollBarRect(int kind) {
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  // The control's bar is its whole client area, in client coordinates. The two frame bars below
  // are returned in window coordinates, to match the window DC they are painted through.
  if (kind == SB_CTL) return client;
  CKTSkinManagerMetrics* metrics = GetMetrics();
  const int cxV = metrics ? metrics->m_cxVScroll : ::GetSystemMetrics(SM_CXVSCROLL);
  const int cyH = metrics ? metrics->m_cyHScroll : ::GetSystemMetrics(SM_CYHSCROLL);
  ::MapWindowPoints(m_hWnd, nullptr, (POINT*)&client, 2);
  const CPoint topLeft = ScreenToWindowPoint(client.TopLeft());
  client = CRect(topLeft, client.Size());
  if (kind == SB_VERT) {
    // The client area does not include the bars, so each one is placed just outside its edge: to
    // the left with WS_EX_LEFTSCROLLBAR, otherwise to the right.
    if (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR)
      return CRect(client.left - cxV, client.top, client.left, client.bottom);
    return CRect(client.right, client.top, client.right + cxV, client.bottom);
  }
  return CRect(client.left, client.bottom, client.right, client.bottom + cyH);
}

void CKTSkinObjectFrame::CalcScrollBarLayout(SCROLLBARPOSINFO* bar, const CRect& rect, const SCROLLINFO& info) {
  CKTSkinManagerMetrics* metrics = GetMetrics();
  int arrow;
  // The arrow length is measured along the bar, hence a height for a vertical bar and a width for
  // a horizontal one.
  if (bar->vertical)
    arrow = metrics ? metrics->m_cyVScroll : ::GetSystemMetrics(SM_CYVSCROLL);
  else
    arrow = metrics ? metrics->m_cxHScroll : ::GetSystemMetrics(SM_CXHSCROLL);
  KTSkinCalcScrollBarLayout(*bar, rect, info, arrow);
}

// Rebuilds the layout from the window's current size and scroll values. This overwrites the thumb
// pixels, so the painting callers skip it while the thumb of this bar is dragged.
void CKTSkinObjectFrame::RecalcScrollBar(SCROLLBARPOSINFO* bar) {
  if (!bar) return;
  const CRect rect = GetScrollBarRect(bar->barKind);
  SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  ::GetScrollInfo(m_hWnd, bar->barKind, &info);
  CalcScrollBarLayout(bar, rect, info);
}

int CKTSkinObjectFrame::HitTestScrollBar(const SCROLLBARPOSINFO* bar, CPoint pt) const {
  return bar ? KTSkinHitTestScrollBar(*bar, pt) : ktSkinScrollHitNone;
}

int CKTSkinObjectFrame::PosFromPixel(const SCROLLBARPOSINFO* bar, int px) const {
  return bar ? KTSkinScrollPosFromPixel(*bar, px) : 0;
}

void CKTSkinObjectFrame::DrawScrollBar(CDC* pDC, SCROLLBARPOSINFO* bar) {
  CKTSkinManagerSchema* schema = GetSchema();
  if (!schema) return;
  KTSkinScrollBarDrawState state = KTSkinScrollBarStateOf(*bar, m_pSBTrack);
  // Disabling matters for the control alone; a frame bar is not drawn disabled because its window
  // is.
  state.windowDisabled = bar->barKind == SB_CTL && !::IsWindowEnabled(m_hWnd);
  state.scrollBarClass = m_pManager ? m_pManager->GetSkinClass(this, "SCROLLBAR") : nullptr;
  schema->DrawThemeScrollBar(pDC, state, bar);
}

void CKTSkinObjectFrame::RedrawScrollBar(SCROLLBARPOSINFO* bar) {
  if (!bar || !bar->visible || !::IsWindow(m_hWnd)) return;
  const bool control = bar->barKind == SB_CTL;
  // The DC has to share the coordinates of rcBar: client for the control, window for a frame bar.
  HDC dc = control ? ::GetDC(m_hWnd) : ::GetWindowDC(m_hWnd);
  if (!dc) return;
  // During a drag MoveThumb sets the thumb pixels, and the window's own position may lag behind.
  // Laying the bar out again would pull the thumb away from the cursor.
  if (!(m_pSBTrack && m_pSBTrack->bar == bar && m_pSBTrack->draggingThumb)) RecalcScrollBar(bar);
  {
    // The inner block ends the buffer's life before its DC is released.
    CKTBufferDC buffer(dc, CRect(bar->rcBar));
    if (buffer.GetSafeHdc()) DrawScrollBar(&buffer, bar);
  }
  ::ReleaseDC(m_hWnd, dc);
}

void CKTSkinObjectFrame::RedrawScrollBar(int index) {
  // The kind doubles as the index into m_spi, so other values, SB_CTL among them, are turned away.
  if (index != SB_HORZ && index != SB_VERT) return;
  RedrawScrollBar(&m_spi[index]);
}

// ---- The scroll-bar control ----

CKTSkinObjectScrollBar::CKTSkinObjectScrollBar() {
  m_strClassName = "SCROLLBAR";
  m_spiCtl.barKind = SB_CTL;
  // Hit testing and RedrawScrollBar ignore a bar that is not marked visible.
  m_spiCtl.visible = TRUE;
}

BOOL CKTSkinObjectScrollBar::OnHookAttached(CREATESTRUCTA* cs, BOOL fromCreationHook) {
  // During creation the style comes from the creation record, otherwise from the existing window.
  const DWORD style = cs ? (DWORD)cs->style : (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  m_spiCtl.vertical = (style & SBS_VERT) != 0;
  return CKTSkinObjectFrame::OnHookAttached(cs, fromCreationHook);
}

bool CKTSkinObjectScrollBar::IsSizeBox() const {
  return ((DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0;
}

BOOL CKTSkinObjectScrollBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT& r = *pResult;
  switch (message) {
    case WM_CREATE:
      r = CKTSkinObjectFrame::OnCreate(wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return TRUE;
    case WM_ENABLE:
      r = DefWindowProc(message, wParam, lParam);
      ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return TRUE;
    case WM_SETFOCUS:
      r = 0;
      return TRUE;
    case WM_ERASEBKGND:
      // Reports the background as erased; Paint covers the whole client area through a buffer,
      // which avoids flicker.
      r = 1;
      return TRUE;
    case WM_PAINT: {
      CKTSkinObjectPaintDC dc(this);
      Paint(&dc);
      r = 0;
      return TRUE;
    }
    case WM_PRINTCLIENT:
      Paint(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
      r = 0;
      return TRUE;
    case WM_MOUSEMOVE:
      if (IsSizeBox()) return FALSE;
      // The casts to short keep coordinates left of or above the client area negative.
      OnMouseAt(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
      r = 0;
      return TRUE;
    case WM_MOUSELEAVE:
      if (IsSizeBox()) return FALSE;
      // A point outside the client area hits no part, so this clears the hot one.
      OnMouseAt(CPoint(-1, -1));
      r = 0;
      return TRUE;
    case WM_LBUTTONDOWN:
    // A double click counts as another press, so quick clicking loses no steps. TrackScrollBar
    // runs its own message loop and returns when the press is over.
    case WM_LBUTTONDBLCLK:
      if (IsSizeBox()) return FALSE;
      TrackScrollBar((short)LOWORD(lParam), (short)HIWORD(lParam), &m_spiCtl, ::GetKeyState(VK_SHIFT) < 0);
      r = 0;
      return TRUE;
    case SBM_SETSCROLLINFO:
      // The redraw flag is in wParam here, but in lParam for SBM_SETPOS.
      r = SetAndRepaint(message, wParam, lParam, (BOOL)wParam);
      return TRUE;
    case SBM_SETPOS:
      r = SetAndRepaint(message, wParam, lParam, (BOOL)lParam);
      return TRUE;
    case SBM_GETSCROLLINFO: {
      r = DefWindowProc(message, wParam, lParam);
      SCROLLINFO* info = reinterpret_cast<SCROLLINFO*>(lParam);
      // The skin's loop runs the drag, so the position being tracked is filled in from its record
      // over the control's own answer.
      if (info && (info->fMask & SIF_TRACKPOS) && m_pSBTrack && m_pSBTrack->draggingThumb &&
          m_pSBTrack->bar == &m_spiCtl)
        info->nTrackPos = m_pSBTrack->newPos;
      return TRUE;
    }
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

LRESULT CKTSkinObjectScrollBar::SetAndRepaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL redraw) {
  // The control sets its values without painting; the skin paints them.
  const LRESULT result = msg == SBM_SETSCROLLINFO ? DefWindowProc(msg, FALSE, lParam) : DefWindowProc(msg, wParam, FALSE);
  // Painting directly instead of invalidating shows the new values before the sender gets its
  // answer.
  if (redraw && ::IsWindowVisible(m_hWnd)) {
    HDC dc = ::GetDC(m_hWnd);
    if (dc) {
      Paint(CDC::FromHandle(dc));
      ::ReleaseDC(m_hWnd, dc);
    }
  }
  return result;
}

void CKTSkinObjectScrollBar::Paint(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  CKTBufferDC buffer(pDC->GetSafeHdc(), rc);
  if (!buffer.GetSafeHdc()) return;
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  // A size box has no arrows or thumb: it gets a plain background, plus the grip picture when
  // SBS_SIZEGRIP is set.
  if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
    FillBackground(buffer.GetSafeHdc(), rc, WM_CTLCOLORSTATIC);
    if (style & SBS_SIZEGRIP)
      if (CKTSkinManagerClass* skinClass = GetSkinClass())
        skinClass->DrawThemeBackground(&buffer, SBP_SIZEBOX, ktSkinSizeBoxRightAlign, &rc);
    return;
  }
  // A parent that sets the position while handling SB_THUMBTRACK brings control here in mid-drag;
  // the thumb then stays where the drag put it.
  if (!(m_pSBTrack && m_pSBTrack->bar == &m_spiCtl && m_pSBTrack->draggingThumb)) RecalcScrollBar(&m_spiCtl);
  DrawScrollBar(&buffer, &m_spiCtl);
}

void CKTSkinObjectScrollBar::OnMouseAt(CPoint pt) {
  const int hot = HitTestScrollBar(&m_spiCtl, pt);
  if (hot == m_spiCtl.hotPart) return;
  m_spiCtl.hotPart = hot;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  // Windows drops a leave request once WM_MOUSELEAVE is sent, so it is made again whenever a new
  // part becomes hot.
  if (hot) {
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}
