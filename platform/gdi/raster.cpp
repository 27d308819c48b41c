/*
 * Turns brushes, colours and shapes into pixels on a Surface. A Paint is made first and holds raw
 * values in the format of the surface it was made for; shapes become Regions of half-open spans.
 * The fills cut these by the clip and hand the pieces to FillSpan, which checks no bounds; only a
 * solid 32-bit copy of a rectangle bypasses it. The clipped fills widen the caller's touched
 * rectangle, which may be null, by the area they covered.
 */
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/pixelops.h"

namespace platform {

// Works on all 32 bits, so ~ also sets bits above a narrower surface's depth; FillSpan masks them
// off before storing there. A code not listed acts as R2_COPYPEN.
uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
  switch (rop2) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(p | d);
    case R2_MASKNOTPEN: return ~p & d;
    case R2_NOTCOPYPEN: return ~p;
    case R2_MASKPENNOT: return p & ~d;
    case R2_NOT: return ~d;
    case R2_XORPEN: return p ^ d;
    case R2_NOTMASKPEN: return ~(p & d);
    case R2_MASKPEN: return p & d;
    case R2_NOTXORPEN: return ~(p ^ d);
    case R2_NOP: return d;
    case R2_MERGENOTPEN: return ~p | d;
    case R2_COPYPEN: return p;
    case R2_MERGEPENNOT: return p | ~d;
    case R2_MERGEPEN: return p | d;
    case R2_WHITE: return 0xFFFFFFFFu;
  }
  return p;
}

// The cases are shortcuts for the bit loop below, which handles any index. Only the low byte
// counts here, while the RopUses functions take the whole code and shift the index down
// themselves.
uint32_t ApplyRop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop & 0xFF) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x33: return ~s;
    case 0x55: return ~d;
    case 0x5A: return p ^ d;
    case 0xC0: return p & s;
    case 0xBB: return ~s | d;
    case 0x44: return s & ~d;
    case 0x11: return ~(s | d);
    case 0xAA: return d;
    case 0xB8: return ((p ^ d) & s) ^ p;  // PSDPxax: pattern where the mask is clear
    case 0xE2: return ((p ^ d) & s) ^ d;  // DSPDxax
  }
  // Bit i of the index is the result for p, s, d equal to bits 2, 1, 0 of i, so the set bits
  // select terms that are ORed together. 0xCA has bits 1, 3, 6 and 7: where p is 0 the result is
  // d, and where p is 1 it is s.
  uint32_t r = 0;
  rop &= 0xFF;
  for (int i = 0; i < 8; ++i) {
    if (!((rop >> i) & 1)) continue;
    uint32_t t = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= t;
  }
  return r;
}

// The high nibble holds the results for a pattern bit of 1, the low nibble those for 0; if they
// are equal the pattern cannot matter. Index 0xCC compares C with C and reads no pattern, 0xF0
// compares F with 0 and needs one.
bool RopUsesPattern(uint32_t rop) {
  rop = (rop >> 16) & 0xFF;
  return ((rop >> 4) & 0x0F) != (rop & 0x0F);
}
bool RopUsesSource(uint32_t rop) {
  rop = (rop >> 16) & 0xFF;
  return ((rop >> 2) & 0x33) != (rop & 0x33);
}
bool RopUsesDest(uint32_t rop) {
  rop = (rop >> 16) & 0xFF;
  return ((rop >> 1) & 0x55) != (rop & 0x55);
}

Paint SolidPaint(const Surface& s, COLORREF c, int rop2) {
  Paint p;
  p.rop2 = rop2;
  p.solid = s.FromColor(c & 0xFFFFFF);
  return p;
}

namespace {

bool HatchBit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 3;
    case HS_VERTICAL: return x == 3;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 3 || y == 3;
    case HS_DIAGCROSS: return x == y || x + y == 7;
  }
  return false;
}

}  // namespace

// Reads the DC's colours and brush origin now, so a Paint must be made anew after they change. A
// missing brush, a missing surface and BS_NULL all give a Paint that writes nothing.
Paint BrushPaint(const DcObj& dc, const BrushObj* b, int rop2) {
  Paint p;
  p.rop2 = rop2;
  const Surface* s = dc.surf.get();
  if (!b || !s || b->style == BS_NULL) {
    p.none = true;
    return p;
  }
  p.ox = dc.origin.x + dc.st.brushOrg.x;
  p.oy = dc.origin.y + dc.st.brushOrg.y;
  switch (b->style) {
    case BS_SOLID:
      p.solid = s->FromColor(b->dcBrush ? dc.st.dcBrushColor : b->color);
      return p;
    case BS_HATCHED: {
      p.pattern = true;
      p.pw = p.ph = 8;
      p.pat.resize(64);
      uint32_t fg = s->FromColor(b->color), bg = s->FromColor(dc.st.bkColor);
      bool opaque = dc.st.bkMode == OPAQUE;
      // An empty mask means the whole cell is drawn, so one is filled only for a transparent
      // background, where pixels off the lines must stay as they are.
      if (!opaque) p.patMask.resize(64);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          bool on = HatchBit(b->hatch, x, y);
          p.pat[y * 8 + x] = on ? fg : bg;
          if (!opaque) p.patMask[y * 8 + x] = on;
        }
      return p;
    }
    default: {
      const Surface* ps = b->pattern.get();
      if (!ps || ps->width <= 0 || ps->height <= 0) {
        p.none = true;
        return p;
      }
      p.pattern = true;
      p.pw = ps->width;
      p.ph = ps->height;
      p.pat.resize((size_t)p.pw * p.ph);
      uint32_t fg = s->FromColor(dc.st.textColor), bg = s->FromColor(dc.st.bkColor);
      for (int y = 0; y < p.ph; ++y)
        for (int x = 0; x < p.pw; ++x) {
          uint32_t v = ps->Get(x, y);
          // In a monochrome pattern set bits take the background colour and clear bits the text
          // colour. Raw values are copied only between unmasked surfaces of the same depth, 16
          // bits or more; others go through a COLORREF, since their raw values may mean different
          // colours.
          if (b->monoPattern)
            p.pat[y * p.pw + x] = v ? bg : fg;
          else if (ps->bpp == s->bpp && ps->bpp >= 16 && !ps->masks[0] && !s->masks[0])
            p.pat[y * p.pw + x] = v;
          else
            p.pat[y * p.pw + x] = s->FromColor(ps->ToColor(v));
        }
      return p;
    }
  }
}

Paint DcBrushPaint(const DcObj& dc) { return BrushPaint(dc, dc.st.brush.get(), dc.st.rop2); }

// The caller must have cut y, x0 and x1 to the surface. An empty or reversed span writes nothing.
void FillSpan(Surface& s, int y, int x0, int x1, const Paint& p) {
  if (p.none || x0 >= x1) return;
  if (!p.pattern) {
    if (s.bpp == 32) {
      uint32_t* row = s.Row32(y);
      switch (p.rop2) {
        case R2_COPYPEN:
          Fill32(row + x0, x1 - x0, p.solid);
          return;
        case R2_NOP:
          return;
        case R2_XORPEN:
          for (int x = x0; x < x1; ++x) row[x] ^= p.solid;
          return;
        case R2_NOT:
          for (int x = x0; x < x1; ++x) row[x] = ~row[x];
          return;
        default:
          for (int x = x0; x < x1; ++x) row[x] = ApplyRop2(p.rop2, p.solid, row[x]);
          return;
      }
    }
    uint32_t mask = s.RawMask();
    for (int x = x0; x < x1; ++x) {
      uint32_t d = p.rop2 == R2_COPYPEN ? 0 : s.Get(x, y);
      s.Put(x, y, ApplyRop2(p.rop2, p.solid, d) & mask);
    }
    return;
  }
  // % keeps the sign of its left side, so the size is added and % taken again to bring positions
  // above or left of the origin into range: y 2, oy 5 and ph 8 give -3, then 5.
  int py = ((y - p.oy) % p.ph + p.ph) % p.ph;
  const uint32_t* prow = p.pat.data() + (size_t)py * p.pw;
  const uint8_t* mrow = p.patMask.empty() ? nullptr : p.patMask.data() + (size_t)py * p.pw;
  int px = ((x0 - p.ox) % p.pw + p.pw) % p.pw;
  uint32_t mask = s.RawMask();
  for (int x = x0; x < x1; ++x) {
    if (!mrow || mrow[px]) {
      uint32_t d = (p.rop2 == R2_COPYPEN) ? 0 : s.Get(x, y);
      s.Put(x, y, ApplyRop2(p.rop2, prow[px], d) & mask);
    }
    if (++px == p.pw) px = 0;
  }
}

// An accumulator without area is replaced, not merged, so one that starts as {0, 0, 0, 0} does not
// stretch the result to the surface's corner.
void UnionRect(RECT* acc, const RECT& r) {
  if (!acc || r.left >= r.right || r.top >= r.bottom) return;
  if (acc->left >= acc->right || acc->top >= acc->bottom) {
    *acc = r;
    return;
  }
  acc->left = std::min(acc->left, r.left);
  acc->top = std::min(acc->top, r.top);
  acc->right = std::max(acc->right, r.right);
  acc->bottom = std::max(acc->bottom, r.bottom);
}

void FillRectClipped(Surface& s, RECT r, const RECT& clip, const Paint& p, RECT* touched) {
  if (p.none) return;
  int y0 = std::max<int>(clip.top, r.top), y1 = std::min<int>(clip.bottom, r.bottom);
  int x0 = std::max<int>(clip.left, r.left), x1 = std::min<int>(clip.right, r.right);
  if (y0 >= y1 || x0 >= x1) return;
  if (s.bpp == 32 && !p.pattern && p.rop2 == R2_COPYPEN) {
    FillRect32(s.Row32(y0) + x0, s.RowStep32(), x1 - x0, y1 - y0, p.solid);
  } else {
    for (int y = y0; y < y1; ++y) FillSpan(s, y, x0, x1, p);
  }
  UnionRect(touched, RECT{x0, y0, x1, y1});
}

void FillRectClipped(Surface& s, RECT r, const Region& clip, const Paint& p, RECT* touched) {
  if (p.none) return;
  for (auto& b : clip.Bands())
    for (size_t i = 0; i < b.xs.size(); i += 2) FillRectClipped(s, r, RECT{b.xs[i], b.top, b.xs[i + 1], b.bottom}, p, touched);
}

void FillRegion(Surface& s, const Region& shape, const Region& clip, const Paint& p, RECT* touched) {
  if (p.none || shape.Empty()) return;
  if (clip.Kind() == SIMPLEREGION) {
    // Each span of the shape cut by the clip's rectangle, without building
    // their common region.
    const RECT c = clip.Bounds();
    RECT drawn{0, 0, 0, 0};
    for (auto& b : shape.Bands()) {
      const int y0 = std::max<int>(b.top, c.top), y1 = std::min<int>(b.bottom, c.bottom);
      if (y0 >= y1) continue;
      for (size_t i = 0; i < b.xs.size(); i += 2) {
        const int x0 = std::max<int>(b.xs[i], c.left), x1 = std::min<int>(b.xs[i + 1], c.right);
        if (x0 >= x1) continue;
        for (int y = y0; y < y1; ++y) FillSpan(s, y, x0, x1, p);
        UnionRect(&drawn, RECT{x0, y0, x1, y1});
      }
    }
    if (drawn.left < drawn.right) UnionRect(touched, drawn);
    return;
  }
  // An empty clip also comes here; the common region then has no bands, and nothing is drawn or
  // reported.
  Region r = Region::Combine(shape, clip, RGN_AND);
  for (auto& b : r.Bands())
    for (size_t i = 0; i < b.xs.size(); i += 2) {
      for (int y = b.top; y < b.bottom; ++y) FillSpan(s, y, b.xs[i], b.xs[i + 1], p);
    }
  if (!r.Empty()) UnionRect(touched, r.Bounds());
}

void PlotClipped(Surface& s, int x, int y, const Region& clip, const Paint& p, RECT* touched) {
  if (p.none || !clip.Contains(x, y)) return;
  FillSpan(s, y, x, x + 1, p);
  UnionRect(touched, RECT{x, y, x + 1, y + 1});
}

// Uses one edge list for all polygons, so a contour inside another can cut a hole. On each row the
// crossings are sorted by x and walked from left to right under the fill mode.
Region PolygonRegionF(const std::vector<std::vector<std::array<double, 2>>>& polys, int fillMode, double sample) {
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  double minY = 1e18, maxY = -1e18;
  for (auto& poly : polys) {
    size_t n = poly.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      auto a = poly[i], b = poly[(i + 1) % n];
      // A horizontal edge crosses no sample row, and it would make the division for x below divide
      // by zero.
      if (a[1] == b[1]) continue;
      int dir = a[1] < b[1] ? 1 : -1;
      if (dir < 0) std::swap(a, b);
      edges.push_back({a[0], a[1], b[0], b[1], dir});
      minY = std::min(minY, a[1]);
      maxY = std::max(maxY, b[1]);
    }
  }
  std::vector<std::array<int, 3>> spans;
  // Without edges minY and maxY still hold 1e18 and -1e18, which do not fit an int.
  if (edges.empty()) return Region();
  // Pixel (x, y) is inside when its sample point (x + sample, y + sample)
  // is: an edge through the point counts on the left and top, not on the
  // right and bottom.
  int yStart = (int)std::ceil(minY - sample), yEnd = (int)std::ceil(maxY - sample);
  std::vector<std::pair<double, int>> xs;
  for (int y = yStart; y < yEnd; ++y) {
    double yc = y + sample;
    xs.clear();
    for (auto& e : edges) {
      // The top end counts and the bottom end does not, so a vertex where one edge runs down into
      // the next is counted once, not twice.
      if (yc < e.y0 || yc >= e.y1) continue;
      double x = e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
      xs.push_back({x, e.dir});
    }
    std::sort(xs.begin(), xs.end(), [](auto& a, auto& b) { return a.first < b.first; });
    int wind = 0;
    bool in = false;
    double start = 0;
    for (auto& [x, dir] : xs) {
      wind += fillMode == WINDING ? dir : 1;
      bool now = fillMode == WINDING ? wind != 0 : (wind & 1) != 0;
      if (now && !in) {
        start = x;
      } else if (!now && in) {
        // With sample 0.5, crossings at 2.5 and 5.5 give ceil(2.0) = 2 and ceil(5.0) = 5: pixels
        // 2, 3 and 4. A span that holds no sample point is dropped.
        int x0 = (int)std::ceil(start - sample), x1 = (int)std::ceil(x - sample);
        if (x0 < x1) spans.push_back({y, x0, x1});
      }
      in = now;
    }
  }
  return Region::FromSpans(spans);
}

Region PolygonRegion(const std::vector<std::vector<POINT>>& polys, int fillMode) {
  std::vector<std::vector<std::array<double, 2>>> f;
  for (auto& p : polys) {
    f.emplace_back();
    for (auto& pt : p) f.back().push_back({(double)pt.x, (double)pt.y});
  }
  return PolygonRegionF(f, fillMode, kSampleAtCorner);
}

Region EllipseRegion(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  std::vector<std::array<int, 3>> spans;
  double cx = (l + r) / 2.0, cy = (t + b) / 2.0, rx = (r - l) / 2.0, ry = (b - t) / 2.0;
  if (rx <= 0 || ry <= 0) return Region();
  for (int y = t; y < b; ++y) {
    double dy = (y + 0.5 - cy) / ry;
    double q = 1 - dy * dy;
    if (q < 0) q = 0;
    double half = rx * std::sqrt(q);
    // Takes the pixels whose centre lies within half of cx. In a 4 x 4 box at 0, row 0 has half
    // about 1.32 and gets [1, 3); row 1 has about 1.94 and gets [0, 4).
    int x0 = (int)std::ceil(cx - half - 0.5), x1 = (int)std::floor(cx + half - 0.5) + 1;
    if (x0 >= x1) {
      // A sliver row keeps the pixel next to the centre so the shape touches its box.
      x0 = (int)std::floor(cx - 0.5);
      // An even width has its centre between two pixels and keeps both: cx 5 gives [4, 6). An odd
      // width keeps one: cx 4.5 gives [4, 5).
      x1 = (int)std::ceil(cx + 0.5);
      if (x0 < l) x0 = l;
      if (x1 > r) x1 = r;
    }
    spans.push_back({y, x0, x1});
  }
  return Region::FromSpans(spans);
}

Region RoundRectRegion(int l, int t, int r, int b, int ew, int eh) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  ew = std::min(std::abs(ew), r - l);
  eh = std::min(std::abs(eh), b - t);
  if (ew < 2 || eh < 2) return Region(RECT{l, t, r, b});
  // A full-height bar and a full-width bar form a cross, and an ellipse in each corner adds the
  // rounded parts. cx and cy below are the left and top edges of the ellipse boxes, not centres.
  Region out(RECT{l + ew / 2, t, r - ew / 2, b});
  out = Region::Combine(out, Region(RECT{l, t + eh / 2, r, b - eh / 2}), RGN_OR);
  const int cx[2] = {l, r - ew}, cy[2] = {t, b - eh};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      out = Region::Combine(out, EllipseRegion(cx[i], cy[j], cx[i] + ew, cy[j] + eh), RGN_OR);
  return out;
}

}  // namespace platform
