// The track bar's skin object: layout of channel and thumb, ticks and
// selection marks, the custom-draw notifications of the three items, and
// the thumb's hot state.
//
// Ticks are drawn every n-th with the frequency TBM_SETTICFREQ stored; a
// caller's 0 or negative frequency is drawn as 1 (the control keeps what
// it got).
#include <algorithm>

#include "platform/comctl/ccnotify.h"
#include "platform/comctl/trackbar.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/userdraw.h"
#include "platform/kernel/globalmem.h"
#include "platform/kernel/mathapi.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_spin.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// Skins a track bar by taking over its painting and asking the control itself for range, ticks,
// selection, channel and thumb. OnWndMsg offers each message to the shared paint helper first,
// which calls Paint. Paint then tells the parent, fills the background, computes one Layout and
// draws ticks, channel and thumb in that order. Two fields link messages to painting: the tick
// frequency, copied when it is set, and the hot flag, kept by OnMouseAt. Geometry is worked out as
// if the bar were horizontal, and Oriented swaps the axes for a vertical one just before drawing.
constexpr int kTicksAboveOffset = 8;
constexpr int kTickLength = 3;
// State numbers handed to the skin class for the thumb part. Their order is not a priority; the
// chain of tests in DrawThumb decides which one wins.
enum { kThumbNormal = 1, kThumbHot = 2, kThumbPressed = 3, kThumbFocused = 4, kThumbDisabled = 5 };

// Focus alone is not enough: the window's UI state may ask for focus marks to stay hidden, usually
// until the keyboard is used.
bool ShowsFocusCues(HWND hwnd) {
  return ::GetFocus() == hwnd && !(::SendMessageA(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
}

// A rectangle of a horizontal bar's coordinates in the control's own.
RECT Oriented(const RECT& r, bool vertical) { return vertical ? RECT{r.top, r.left, r.bottom, r.right} : r; }

}  // namespace

CKTSkinObjectTrackBar::CKTSkinObjectTrackBar() { m_strClassName = "TRACKBAR"; }

BOOL CKTSkinObjectTrackBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT& r = *pResult;
  // A result of zero or more means the helper dealt with the message and is the return value; a
  // negative one lets the switch below see it.
  const int nPainted =
      KTSkinPaintWholeWindow(this, message, wParam, lParam, pResult, [this](CDC* pDC) { Paint(pDC); });
  if (nPainted >= 0) return nPainted;
  switch (message) {
    case TBM_SETTICFREQ:
      m_nTickFrequency = (int)wParam;
      r = DefWindowProc(message, wParam, lParam);
      return TRUE;
    case WM_MOUSEMOVE:
      // The casts to short keep the sign, since coordinates left of or above the client area are
      // negative while the mouse is captured.
      OnMouseAt(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)));
      r = DefWindowProc(message, wParam, lParam);
      return TRUE;
    case WM_MOUSELEAVE:
      OnMouseAt(CPoint(-1, -1));
      r = DefWindowProc(message, wParam, lParam);
      return TRUE;
    default:
      return CKTSkinObjectFrame::OnWndMsg(message, wParam, lParam, pResult);
  }
}

// Takes client coordinates, as TBM_GETTHUMBRECT does. Returns early when the hot state is
// unchanged, so ordinary mouse moves cause no repaint.
void CKTSkinObjectTrackBar::OnMouseAt(CPoint pt) {
  CRect thumb;
  ::SendMessageA(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  const BOOL hot = thumb.PtInRect(pt);
  if (hot == m_bThumbHot) return;
  m_bThumbHot = hot;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  // Windows posts WM_MOUSELEAVE only on request and once per request, so it is asked for each time
  // the thumb turns hot. Without it the thumb would stay hot after the pointer left the window.
  if (hot) {
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
}

// Works in horizontal coordinates, so for a vertical bar "height" is the client width. With
// SM_CYHSCROLL at 17 the thumb length starts as 17 * 4 / 3 = 22 and half becomes 11; a client 200
// wide then gives a channel from 13 to 187.
CKTSkinObjectTrackBar::Layout CKTSkinObjectTrackBar::CalcLayout() const {
  Layout l = {};
  l.style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  const bool vertical = (l.style & TBS_VERT) != 0;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const RECT rc = Oriented(client, vertical);
  const int height = rc.bottom - rc.top;
  const int cxEdge = ::GetSystemMetrics(SM_CXEDGE), cyEdge = ::GetSystemMetrics(SM_CYEDGE);
  const bool selRange = (l.style & TBS_ENABLESELRANGE) != 0, fixed = (l.style & TBS_FIXEDLENGTH) != 0;

  int length = fixed ? (int)::SendMessageA(m_hWnd, TBM_GETTHUMBLENGTH, 0, 0)
                     : ::GetSystemMetrics(SM_CYHSCROLL) * 4 / 3;
  // A thumb longer than the bar is thick is cut to fit. With height 20 and cyEdge 2 it becomes 20
  // - 6 = 14, or (60 - 18) / 4 = 10 with a selection range.
  const bool limited = length > 2 * cxEdge && length > height;
  if (limited) length = selRange ? (3 * height - 9 * cyEdge) / 4 : height - 3 * cyEdge;
  int half = 0;
  // The second pass matters for a limited bar with a selection range and no fixed length, where
  // each pass lengthens the thumb: 10 becomes 11, then 12.
  for (int pass = 0; pass < (limited ? 2 : 1); ++pass) {
    length = std::max(length, 2 * cxEdge);
    // Setting the lowest bit makes the half width odd: a length of 24 gives 12, then 13.
    half = (length / 2) | 1;
    if (selRange) {
      if (fixed)
        half = (length * 9 / 20) | 1;
      else
        length += (2 * half) / 9;
    }
  }
  // Ticks above the channel need room, so the whole layout moves down by kTicksAboveOffset, but
  // not when TBS_NOTICKS suppresses them.
  const bool ticksAbove = (l.style & (TBS_TOP | TBS_BOTH)) && !(l.style & TBS_NOTICKS);
  const int top = rc.top + (ticksAbove ? kTicksAboveOffset : 0);
  l.thumbLength = length;
  l.halfThumb = half;
  l.channelLeft = rc.left + half + 2;
  l.channelTop = top + 2;
  l.channelRight = rc.right - half - 2;
  l.channelBottom = top + length + 2;
  l.channelWidth = std::max(1, (int)(rc.right - rc.left) - 2 * half - 4);
  return l;
}

// Maps the range onto the channel's first to last pixel, hence the - 1 in span. With a channel
// from 13 to 187 and a range of 0 to 100, span is 173: value 100 lands on 186, and 50 on 13 + 87 =
// 100, as MulDiv rounds 86.5 up.
int CKTSkinObjectTrackBar::ValueToPixel(const Layout& layout, int value) const {
  const int min = (int)::SendMessageA(m_hWnd, TBM_GETRANGEMIN, 0, 0);
  const int max = (int)::SendMessageA(m_hWnd, TBM_GETRANGEMAX, 0, 0);
  // An empty range would make the divisor below zero.
  if (min == max) return layout.channelLeft;
  const int span = std::max(0, layout.channelRight - layout.channelLeft - 1);
  return layout.channelLeft + MulDiv(value - min, span, max - min);
}

// Returns the parent's answer to the notification, or 0, which equals CDRF_DODEFAULT, when there
// is no parent.
LRESULT CKTSkinObjectTrackBar::SendCustomDraw(DWORD stage, HDC hdc, const RECT& rc, DWORD_PTR item) {
  NMCUSTOMDRAW nm = {};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = (UINT_PTR)::GetDlgCtrlID(m_hWnd);
  nm.hdr.code = (UINT)NM_CUSTOMDRAW;
  nm.dwDrawStage = stage;
  nm.hdc = hdc;
  nm.rc = rc;
  nm.dwItemSpec = item;
  HWND parent = ::GetParent(m_hWnd);
  return parent ? ::SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) : 0;
}

void CKTSkinObjectTrackBar::Paint(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  CKTBufferDC buffer(pDC->GetSafeHdc(), client);
  if (!buffer.GetSafeHdc()) return;
  // Sent before anything is drawn. The answer decides which later notifications go out: those
  // around each item and the final CDDS_POSTPAINT.
  const LRESULT answer = SendCustomDraw(CDDS_PREPAINT, buffer.GetSafeHdc(), client, 0);
  FillBackground(buffer.GetSafeHdc(), client, WM_CTLCOLORSTATIC);
  if (ShowsFocusCues(m_hWnd)) {
    buffer.SetBkColor(GetColor(COLOR_BTNHIGHLIGHT));
    ::DrawFocusRect(buffer.GetSafeHdc(), &client);
  }
  const Layout layout = CalcLayout();
  const bool items = (answer & CDRF_NOTIFYITEMDRAW) != 0;
  // Brackets one item's drawing with its two notifications. Each carries the whole client
  // rectangle, not the item's own.
  auto item = [&](DWORD_PTR which, auto draw) {
    if (items) SendCustomDraw(CDDS_ITEMPREPAINT, buffer.GetSafeHdc(), client, which);
    draw();
    if (items) SendCustomDraw(CDDS_ITEMPOSTPAINT, buffer.GetSafeHdc(), client, which);
  };
  // The thumb comes last so that it lies over the channel.
  item(TBCD_TICS, [&] { DrawTicks(&buffer, layout); });
  item(TBCD_CHANNEL, [&] { DrawChannel(&buffer); });
  item(TBCD_THUMB, [&] { DrawThumb(&buffer); });
  if (answer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(CDDS_POSTPAINT, buffer.GetSafeHdc(), client, 0);
}

void CKTSkinObjectTrackBar::DrawTick(CDC* pDC, const Layout& layout, int pixel, int length, COLORREF color) {
  const bool vertical = (layout.style & TBS_VERT) != 0;
  // length > 0 grows downwards from below the channel, < 0 upwards from
  // above it.
  const int start = length > 0 ? layout.channelBottom + 1 : layout.channelTop - 2 - 1;
  // Upward ticks end at start: with channelTop 10 and length -3, start is 7 and from is 5, which
  // fills rows 5 to 7.
  const int from = length > 0 ? start : start + length + 1;
  const int count = length > 0 ? length : -length;
  const RECT r = Oriented(RECT{pixel, from, pixel + 1, from + count}, vertical);
  pDC->FillSolidRect(&r, color);
}

void CKTSkinObjectTrackBar::DrawTicks(CDC* pDC, const Layout& layout) {
  const DWORD style = layout.style;
  if (style & TBS_NOTICKS) return;
  const bool vertical = (style & TBS_VERT) != 0;
  CKTSkinManagerClass* skinClass = GetSkinClass();
  const COLORREF text = GetColor(COLOR_BTNTEXT);
  // Ticks still show without a skin class, in the button text colour; channel and thumb are then
  // not drawn.
  const COLORREF color = skinClass ? skinClass->GetThemeColor(vertical ? TKP_TICSVERT : TKP_TICS, 1, TMT_COLOR, text) : text;
  const bool below = !(style & TBS_TOP) || (style & TBS_BOTH);
  const bool above = (style & (TBS_TOP | TBS_BOTH)) != 0;
  const int min = (int)::SendMessageA(m_hWnd, TBM_GETRANGEMIN, 0, 0);
  const int max = (int)::SendMessageA(m_hWnd, TBM_GETRANGEMAX, 0, 0);
  const DWORD* tics = reinterpret_cast<const DWORD*>(::SendMessageA(m_hWnd, TBM_GETPTICS, 0, 0));
  // The number of ticks is derived from the size of the memory block; a null pointer gives 0,
  // leaving just the end ticks.
  const int count = tics ? (int)(::LocalSize((HLOCAL)tics) / sizeof(DWORD)) : 0;
  // A step of 0 would keep the loop below from ending. A step of 3 over 7 ticks draws entries 0, 3
  // and 6.
  const int every = std::max(1, m_nTickFrequency);
  for (int side : {1, -1}) {
    if ((side > 0 && !below) || (side < 0 && !above)) continue;
    // The end ticks, one pixel longer.
    for (int pixel : {ValueToPixel(layout, min), ValueToPixel(layout, max)}) {
      DrawTick(pDC, layout, pixel, side * kTickLength, color);
      DrawTick(pDC, layout, pixel, side * (kTickLength + 1), color);
    }
    for (int i = 0; i < count; i += every) DrawTick(pDC, layout, ValueToPixel(layout, (int)tics[i]), side * kTickLength, color);
  }
  if (!(style & TBS_ENABLESELRANGE)) return;
  const int selStart = (int)::SendMessageA(m_hWnd, TBM_GETSELSTART, 0, 0);
  const int selEnd = (int)::SendMessageA(m_hWnd, TBM_GETSELEND, 0, 0);
  if (selStart >= selEnd || selEnd < min) return;
  const int y = layout.channelBottom + 1;
  const int startPixel = ValueToPixel(layout, selStart), endPixel = ValueToPixel(layout, selEnd);
  // Widths of the three rows of each mark. The start mark extends left and ends on startPixel, the
  // end mark extends right from endPixel.
  const int startLengths[] = {3, 4, 5}, endLengths[] = {3, 2, 1};
  for (int i = 0; i < 3; ++i) {
    const RECT s = Oriented(RECT{startPixel - startLengths[i] + 1, y + i, startPixel + 1, y + i + 1}, vertical);
    const RECT e = Oriented(RECT{endPixel, y + i, endPixel + endLengths[i], y + i + 1}, vertical);
    pDC->FillSolidRect(&s, text);
    pDC->FillSolidRect(&e, text);
  }
}

void CKTSkinObjectTrackBar::DrawChannel(CDC* pDC) {
  CKTSkinManagerClass* skinClass = GetSkinClass();
  if (!skinClass) return;
  const bool vertical = ((DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE) & TBS_VERT) != 0;
  RECT channel = {};
  ::SendMessageA(m_hWnd, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  // The control reports the channel in horizontal coordinates even for a vertical bar, so it is
  // swapped here. The thumb rectangle in DrawThumb is already in the control's own coordinates and
  // is used as it comes.
  const RECT r = Oriented(channel, vertical);
  skinClass->DrawThemeBackground(pDC, vertical ? TKP_TRACKVERT : TKP_TRACK, 1, &r);
}

void CKTSkinObjectTrackBar::DrawThumb(CDC* pDC) {
  const DWORD style = (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE);
  CKTSkinManagerClass* skinClass = GetSkinClass();
  if ((style & TBS_NOTHUMB) || !skinClass) return;
  RECT thumb = {};
  ::SendMessageA(m_hWnd, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  const bool vertical = (style & TBS_VERT) != 0;
  int part;
  // TBS_BOTH is tested first because such a thumb points to neither side, whatever TBS_TOP or
  // TBS_LEFT say.
  if (style & TBS_BOTH)
    part = vertical ? TKP_THUMBVERT : TKP_THUMB;
  else if (vertical)
    part = (style & TBS_LEFT) ? TKP_THUMBLEFT : TKP_THUMBRIGHT;
  else
    part = (style & TBS_TOP) ? TKP_THUMBTOP : TKP_THUMBBOTTOM;
  int state = kThumbNormal;
  // The first match wins: disabled, pressed (the control holds the capture), focused, then hot. A
  // bar showing its focus mark therefore does not show the hot state.
  if (!::IsWindowEnabled(m_hWnd))
    state = kThumbDisabled;
  else if (::GetCapture() == m_hWnd)
    state = kThumbPressed;
  else if (ShowsFocusCues(m_hWnd))
    state = kThumbFocused;
  else if (m_bThumbHot)
    state = kThumbHot;
  skinClass->DrawThemeBackground(pDC, part, state, &thumb);
}
