// DrawEdge: the classic 3-D borders. Each border is a one-pixel ring whose
// top and left sides take the "light" colour and whose bottom and right
// sides take the "dark" one; the dark sides own the top-right and
// bottom-left corner pixels, as on the platform.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/userdraw.h"
#include "platform/gdi/userpaint.h"
#include "platform/kernel/replaceable.h"

namespace platform {
namespace {

struct EdgeColors {
  COLORREF tl, br;
};

COLORREF Sys(int i) { return original::GetSysColor(i); }

EdgeColors ColorsOf(bool outer, bool raised, UINT flags) {
  if (flags & BF_MONO) {
    COLORREF c = Sys(outer ? COLOR_WINDOWFRAME : COLOR_WINDOW);
    return {c, c};
  }
  if (flags & BF_FLAT) {
    COLORREF c = Sys(outer ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    return {c, c};
  }
  bool soft = (flags & BF_SOFT) != 0;
  if (outer) {
    if (raised) return {Sys(soft ? COLOR_3DHILIGHT : COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW)};
    return {Sys(soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT)};
  }
  if (raised) return {Sys(soft ? COLOR_3DLIGHT : COLOR_3DHILIGHT), Sys(COLOR_3DSHADOW)};
  return {Sys(soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT)};
}

// One ring on the sides named in `flags`; shrinks `r` past it.
void Ring(Canvas& cv, RECT& r, EdgeColors c, UINT flags) {
  if (RectEmpty(r)) return;
  if (flags & BF_LEFT) cv.Fill(Rc(r.left, r.top, r.left + 1, r.bottom - ((flags & BF_BOTTOM) ? 1 : 0)), c.tl);
  if (flags & BF_TOP) cv.Fill(Rc(r.left, r.top, r.right - ((flags & BF_RIGHT) ? 1 : 0), r.top + 1), c.tl);
  if (flags & BF_RIGHT) cv.Fill(Rc(r.right - 1, r.top, r.right, r.bottom), c.br);
  if (flags & BF_BOTTOM) cv.Fill(Rc(r.left, r.bottom - 1, r.right, r.bottom), c.br);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

// Diagonal borders: a line from one corner of the rectangle to the other,
// ending at the corner the flags name; the inner border runs beside it.
void Diagonal(Canvas& cv, RECT& rc, UINT edge, UINT flags) {
  RECT r = rc;
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  bool top = flags & BF_TOP, left = flags & BF_LEFT;
  // Start and end corners.
  POINT a, b;
  if (top && !left) a = {r.left, r.bottom - 1}, b = {r.right - 1, r.top};        // end top right
  else if (top && left) a = {r.right - 1, r.bottom - 1}, b = {r.left, r.top};     // end top left
  else if (!top && left) a = {r.right - 1, r.top}, b = {r.left, r.bottom - 1};    // end bottom left
  else a = {r.left, r.top}, b = {r.right - 1, r.bottom - 1};                      // end bottom right
  auto line = [&](POINT p0, POINT p1, COLORREF c) {
    int n = std::max(std::abs(p1.x - p0.x), std::abs(p1.y - p0.y));
    for (int i = 0; i <= n; ++i) {
      int x = p0.x + (n ? (p1.x - p0.x) * i / n : 0), y = p0.y + (n ? (p1.y - p0.y) * i / n : 0);
      cv.Pixel(x, y, c);
    }
  };
  // A "/" line bounds its shape on the lower right, so it takes the dark
  // colour; a "\\" line the light one.
  bool slash = (a.x < b.x) != (a.y < b.y);  // "/" shaped
  if (UINT o = edge & BDR_OUTER) {
    EdgeColors c = ColorsOf(true, (o & BDR_RAISEDOUTER) != 0, flags);
    line(a, b, slash ? c.br : c.tl);
  }
  if (UINT in = edge & BDR_INNER) {
    EdgeColors c = ColorsOf(false, (in & BDR_RAISEDINNER) != 0, flags);
    // One pixel to the right of the outer line.
    line(POINT{a.x + 1, a.y}, POINT{b.x + 1, b.y}, slash ? c.br : c.tl);
  }
  if (flags & BF_MIDDLE) {
    // The triangle to the right of the line.
    COLORREF face = Sys((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
    int skip = 1 + ((edge & BDR_INNER) ? 1 : 0);
    for (int y = r.top; y < r.bottom; ++y) {
      int t = h > 1 ? (slash ? r.bottom - 1 - y : y - r.top) * (w - 1) / (h - 1) : 0;
      int x0 = r.left + t + skip;
      if (x0 < r.right) cv.Fill(Rc(x0, y, r.right, y + 1), face);
    }
  }
  if (flags & BF_ADJUST) {
    int d = ((edge & BDR_OUTER) ? 1 : 0) + ((edge & BDR_INNER) ? 1 : 0);
    if (flags & BF_LEFT) rc.left += d;
    if (flags & BF_TOP) rc.top += d;
    if (flags & BF_RIGHT) rc.right -= d;
    if (flags & BF_BOTTOM) rc.bottom -= d;
  }
}

}  // namespace

namespace original {

BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
  if (!rc) return FALSE;
  DcLock dc(hdc);
  if (!dc) return FALSE;
  Canvas cv(dc);
  if (flags & BF_DIAGONAL) {
    Diagonal(cv, *rc, edge, flags);
    return TRUE;
  }
  RECT r = *rc;
  if (UINT o = edge & BDR_OUTER) Ring(cv, r, ColorsOf(true, (o & BDR_RAISEDOUTER) != 0, flags), flags);
  if (UINT in = edge & BDR_INNER) Ring(cv, r, ColorsOf(false, (in & BDR_RAISEDINNER) != 0, flags), flags);
  if ((flags & BF_MIDDLE) && !RectEmpty(r)) cv.Fill(r, Sys((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rc = r;
  return TRUE;
}

}  // namespace original
}  // namespace platform

PLATFORM_REPLACEABLE("USER32.dll", BOOL, DrawEdge, (HDC hdc, LPRECT rc, UINT edge, UINT flags),
                     (hdc, rc, edge, flags))
