// The trackbar's geometry and its classic drawing, with custom draw for the
// tics, the channel and the thumb.
#include <algorithm>

#include "platform/comctl/headerctl_notify.h"
#include "platform/comctl/trackbar_internal.h"

namespace platform::trackbar {

namespace {

// Works out where the thumb, channel and tics lie, and draws them. The arithmetic is done as if
// the control were horizontal, and rectangles are flipped on the way in and out for a vertical
// one. The thumb's size comes from the client area, its place from PosToPixel, and the channel and
// tics are laid out from the thumb, so a change to the thumb moves them all. Paint calls the
// drawing helpers in back-to-front order and lets the parent replace or follow each part through
// custom draw.
constexpr int kMargin = 8;    // room for the focus rectangle and the thumb's ends
constexpr int kTicSpace = 4;  // a tic mark and its gap

// Swaps x and y so the vertical control shares the horizontal arithmetic.
RECT Flip(RECT r) { return RECT{r.top, r.left, r.bottom, r.right}; }

int TicSides(DWORD style) {
  if (style & TBS_NOTICKS) return 0;
  return (style & TBS_BOTH) ? 2 : 1;
}

}  // namespace

// A fixed length is used as set; otherwise the thumb shrinks to the room left by the tics. At 20
// pixels across with tics on one side that is 20 - 4 - 4 = 12, while at 30 the 22 is cut to the
// default 20.
int Track::ThumbLen() const {
  if (Style() & TBS_FIXEDLENGTH) return thumbLength;
  RECT rc;
  GetClientRect(hwnd, &rc);
  int across = Vertical() ? rc.right - rc.left : rc.bottom - rc.top;
  int room = across - kTicSpace * TicSides(Style()) - 4;
  return std::clamp(room, 4, thumbLength);
}

// A length of 20 gives 11, an odd breadth with a true middle pixel for the point.
int Track::ThumbBreadth() const { return ThumbLen() / 2 + 1; }

// The thumb's rectangle in the horizontal frame.
static RECT HorzThumb(const Track* t, int len, int breadth, int acrossTotal) {
  DWORD style = t->Style();
  int sides = TicSides(style);
  int total = len + kTicSpace * sides;
  // Centres thumb and tics together, and keeps the top at 0 when the control is too small. For 30
  // pixels across, a thumb of 20 and one row of tics, y0 is 3, so the thumb starts at 3, or at 7
  // with the tics before it.
  int y0 = std::max(0, (acrossTotal - total) / 2);
  bool ticsBefore = !(style & TBS_NOTICKS) && (style & (TBS_TOP | TBS_BOTH));
  int top = y0 + (ticsBefore ? kTicSpace : 0);
  int centre = t->PosToPixel(t->pos);
  return RECT{centre - breadth / 2, top, centre - breadth / 2 + breadth, top + len};
}

RECT Track::ChannelRect() const {
  RECT rc;
  GetClientRect(hwnd, &rc);
  if (Vertical()) rc = Flip(rc);
  int len = ThumbLen();
  RECT thumb = HorzThumb(this, len, ThumbBreadth(), rc.bottom - rc.top);
  // A selection range needs a channel high enough to show it: 10 for a thumb of 20, instead of 4.
  int h = (Style() & TBS_ENABLESELRANGE) ? std::max(4, len / 2) : 4;
  int mid = (thumb.top + thumb.bottom) / 2;
  RECT ch{rc.left + kMargin, mid - h / 2, rc.right - kMargin, mid - h / 2 + h};
  return Vertical() ? Flip(ch) : ch;
}

RECT Track::ThumbRect() const {
  RECT rc;
  GetClientRect(hwnd, &rc);
  if (Vertical()) rc = Flip(rc);
  RECT th = HorzThumb(this, ThumbLen(), ThumbBreadth(), rc.bottom - rc.top);
  return Vertical() ? Flip(th) : th;
}

int Track::PosToPixel(int p) const {
  RECT rc;
  GetClientRect(hwnd, &rc);
  int length = Vertical() ? rc.bottom - rc.top : rc.right - rc.left;
  int breadth = ThumbBreadth();
  // The thumb's centre at the minimum, so that its edge, not its centre, meets the margin. A
  // length of 200 and a breadth of 11 give first = 13 and span = 173; position 50 of 0..100 is
  // then 13 + 86 = 99.
  int first = kMargin + breadth / 2;
  int span = std::max(0, length - 2 * kMargin - breadth);
  // An empty range would divide by zero below.
  if (max <= min) return first;
  return first + static_cast<int>(static_cast<long long>(p - min) * span / (max - min));
}

int Track::PixelToPos(int px) const {
  RECT rc;
  GetClientRect(hwnd, &rc);
  int length = Vertical() ? rc.bottom - rc.top : rc.right - rc.left;
  int breadth = ThumbBreadth();
  int first = kMargin + breadth / 2;
  // At least 1, unlike in PosToPixel, because here the span is the divisor.
  int span = std::max(1, length - 2 * kMargin - breadth);
  // Half a span is added to round to the nearest position, so that pixels map back: with the
  // numbers of PosToPixel, pixel 99 gives (8600 + 86) / 173 = 50, where plain division would give
  // 49. Pixels beyond the ends are clamped below.
  long long v = min + (static_cast<long long>(px - first) * (max - min) + span / 2) / span;
  return static_cast<int>(std::clamp<long long>(v, min, max));
}

namespace {

LRESULT CustomDraw(Track* t, HDC dc, DWORD stage, DWORD_PTR spec, const RECT& rc, UINT state) {
  NMCUSTOMDRAW cd{};
  cd.dwDrawStage = stage;
  cd.hdc = dc;
  cd.rc = rc;
  cd.dwItemSpec = spec;
  cd.uItemState = state;
  return cc::SendNotify(t->hwnd, t->notify, NM_CUSTOMDRAW, &cd.hdr);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void DrawTics(Track* t, HDC dc) {
  DWORD style = t->Style();
  if (style & TBS_NOTICKS) return;
  RECT th = t->ThumbRect();
  bool vert = t->Vertical();
  if (vert) th = Flip(th);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  auto tic = [&](int p, int extra) {
    int x = t->PosToPixel(p);
    bool before = (style & (TBS_TOP | TBS_BOTH)) != 0;
    // TBS_TOP alone draws only before the thumb, neither style only after it, and TBS_BOTH on both
    // sides.
    bool after = !(style & TBS_TOP) || (style & TBS_BOTH);
    if (after) {
      // LineTo leaves out its last point, so a tic is one pixel of gap and three of line, filling
      // kTicSpace; the end tics are one longer.
      int y = th.bottom + 1;
      if (vert) Line(dc, y, x, y + 3 + extra, x);
      else Line(dc, x, y, x, y + 3 + extra);
    }
    if (before) {
      int y = th.top - 2;
      if (vert) Line(dc, y, x, y - 3 - extra, x);
      else Line(dc, x, y, x, y - 3 - extra);
    }
  };
  tic(t->min, 1);
  for (int p : t->tics) tic(p, 0);
  tic(t->max, 1);
  // A pen must be out of the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawChannel(Track* t, HDC dc) {
  RECT ch = t->ChannelRect();
  // BF_ADJUST shrinks ch to the inside of the edge, so the fills below do not paint over it.
  DrawEdge(dc, &ch, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &ch, GetSysColorBrush((t->Style() & TBS_ENABLESELRANGE) ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
  if ((t->Style() & TBS_ENABLESELRANGE) && t->selEnd > t->selStart) {
    RECT sel = ch;
    int a = t->PosToPixel(t->selStart), b = t->PosToPixel(t->selEnd);
    if (t->Vertical()) {
      sel.top = a;
      sel.bottom = b;
    } else {
      sel.left = a;
      sel.right = b;
    }
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
}

void DrawThumb(Track* t, HDC dc) {
  DWORD style = t->Style();
  RECT th = t->ThumbRect();
  bool pressed = t->mode == Track::Mode::Drag;
  HBRUSH face = GetSysColorBrush(pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE);
  // The thumb has a point only when the tics are on exactly one side.
  bool pointed = !(style & (TBS_BOTH | TBS_NOTICKS));
  if (!pointed) {
    FillRect(dc, &th, face);
    DrawEdge(dc, &th, EDGE_RAISED, BF_RECT | BF_SOFT);
    return;
  }
  // A thumb pointing to its tics: a raised body and a point of diagonals.
  bool vert = t->Vertical();
  RECT h = vert ? Flip(th) : th;
  // Half the breadth makes the point's sides diagonal: a thumb 11 by 20 has a point of 5 and a
  // body of 15.
  int pointLen = (h.right - h.left) / 2;
  bool toTop = (style & TBS_TOP) != 0;
  RECT body = h;
  if (toTop) body.top += pointLen;
  else body.bottom -= pointLen;
  RECT bodyReal = vert ? Flip(body) : body;
  FillRect(dc, &bodyReal, face);
  // Leaves out the side where the point joins the body. A vertical thumb with TBS_TOP points left,
  // so BF_LEFT is missing.
  UINT sides = vert ? (toTop ? (BF_TOP | BF_RIGHT | BF_BOTTOM) : (BF_LEFT | BF_TOP | BF_BOTTOM))
                    : (toTop ? (BF_LEFT | BF_RIGHT | BF_BOTTOM) : (BF_LEFT | BF_TOP | BF_RIGHT));
  DrawEdge(dc, &bodyReal, EDGE_RAISED, sides | BF_SOFT);
  int mid = (h.left + h.right) / 2;
  int baseY = toTop ? body.top : body.bottom - 1;
  int tipY = toTop ? h.top : h.bottom - 1;
  auto pt = [&](int x, int y) { return vert ? POINT{y, x} : POINT{x, y}; };
  POINT tri[3] = {pt(h.left, baseY), pt(mid, tipY), pt(h.right - 1, baseY)};
  HGDIOBJ oldBrush = SelectObject(dc, face);
  // No outline here, since the two slanted sides get their own light and dark pens below.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, tri, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
  HGDIOBJ keep = SelectObject(dc, light);
  POINT a = pt(h.left, baseY), tip = pt(mid, tipY), b = pt(h.right - 1, baseY);
  Line(dc, a.x, a.y, tip.x, tip.y);
  SelectObject(dc, dark);
  Line(dc, tip.x, tip.y, b.x, b.y);
  SelectObject(dc, keep);
  DeleteObject(light);
  DeleteObject(dark);
}

}  // namespace

void Track::Paint(HDC dc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  // The parent may choose the background as it does for a static control; with no parent or no
  // brush it is the button face.
  HBRUSH bk = notify ? reinterpret_cast<HBRUSH>(SendMessageW(notify, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(hwnd)))
                     : nullptr;
  FillRect(dc, &rc, bk ? bk : GetSysColorBrush(COLOR_BTNFACE));
  LRESULT want = CustomDraw(this, dc, CDDS_PREPAINT, 0, rc, hasFocus ? CDIS_FOCUS : 0);
  // The parent has drawn everything itself, so even the focus rectangle is skipped.
  if (want & CDRF_SKIPDEFAULT) return;
  bool items = (want & CDRF_NOTIFYITEMDRAW) != 0;
  auto part = [&](DWORD_PTR spec, RECT r, UINT state, void (*draw)(Track*, HDC)) {
    // Parts are announced only if the parent asked for it at CDDS_PREPAINT; otherwise each is
    // simply drawn.
    LRESULT got = items ? CustomDraw(this, dc, CDDS_ITEMPREPAINT, spec, r, state) : CDRF_DODEFAULT;
    if (!(got & CDRF_SKIPDEFAULT)) draw(this, dc);
    if (got & CDRF_NOTIFYPOSTPAINT) CustomDraw(this, dc, CDDS_ITEMPOSTPAINT, spec, r, state);
  };
  // The order matters: the thumb comes last so that it covers the channel.
  part(TBCD_TICS, rc, 0, &DrawTics);
  part(TBCD_CHANNEL, ChannelRect(), 0, &DrawChannel);
  if (!(Style() & TBS_NOTHUMB))
    part(TBCD_THUMB, ThumbRect(), mode == Mode::Drag ? CDIS_SELECTED : 0, &DrawThumb);
  // DrawFocusRect inverts pixels, so it relies on the background having been filled afresh above.
  if (hasFocus) DrawFocusRect(dc, &rc);
  if (want & CDRF_NOTIFYPOSTPAINT) CustomDraw(this, dc, CDDS_POSTPAINT, 0, rc, 0);
}

}  // namespace platform::trackbar
