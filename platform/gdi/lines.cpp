// Pixels, lines, polylines and Bézier curves with the DC's pen.
#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/gdi/draw.h"
#include "platform/gdi/gdi.h"

namespace platform {

// Draws pixels, lines, curves and flood fills on the DC's surface, or records lines in its path
// while one is open. The line and curve calls turn their input into a list of logical points,
// which DrawPolyline maps to the surface and either hands to StrokePolyline or stores through
// PathAdd. CurrentPen turns the selected pen into the PenInfo that stroking works from, and
// StrokePolyline then fills one region for a wide pen or steps pixel by pixel for a thin one.
// LineTo, PolylineTo and PolyBezierTo start at the current position, which they and MoveToEx
// update in the DC.
PenInfo CurrentPen(const DcObj& dc) {
  PenInfo p;
  const PenObj* pen = dc.st.pen.get();
  if (!pen || !dc.surf || pen->Style() == PS_NULL) return p;
  p.none = false;
  p.style = pen->Style();
  // A plain pen of width 0 or 1 stays one pixel wide at any scale. Wider plain pens and geometric
  // ones have their width scaled to device units.
  bool geometric = (pen->style & PS_TYPE_MASK) == PS_GEOMETRIC || (pen->type == OBJ_PEN && pen->width > 1);
  p.width = geometric ? std::max(1, dc.ScaleX(pen->width)) : 1;
  p.wide = p.width > 1;
  p.endcap = pen->style & PS_ENDCAP_MASK;
  p.join = pen->style & PS_JOIN_MASK;
  p.insideFrame = p.style == PS_INSIDEFRAME;
  p.paint = SolidPaint(*dc.surf, PenColor(dc), dc.st.rop2);
  if (dc.st.bkMode == OPAQUE)
    p.gap = SolidPaint(*dc.surf, dc.st.bkColor, dc.st.rop2);
  else
    p.gap.none = true;
  // Dash lists alternate drawn and skipped pixel counts, starting with a drawn run. ThinLine walks
  // them, while WidePolylineRegion takes no notice of them.
  if (!p.wide) {
    switch (p.style) {
      case PS_DASH: p.dashes = {18, 6}; break;
      case PS_DOT: p.dashes = {3, 3}; break;
      case PS_DASHDOT: p.dashes = {9, 6, 3, 6}; break;
      case PS_DASHDOTDOT: p.dashes = {9, 3, 3, 3, 3, 3}; break;
      case PS_ALTERNATE: p.dashes = {1, 1}; break;
      case PS_USERSTYLE:
        // Entries are raised to at least 1, so a user style of zeros still gives ThinLine a period
        // it can divide by.
        for (DWORD d : pen->user) p.dashes.push_back(std::max<int>(1, (int)d));
        // The list must have an even length so that each period starts with a dash: {5, 3, 2}
        // becomes {5, 3, 2, 2}.
        if (p.dashes.size() & 1) p.dashes.push_back(p.dashes.back());
        break;
    }
  } else if (p.style != PS_SOLID && p.style != PS_INSIDEFRAME && p.style != PS_USERSTYLE) {
    p.style = PS_SOLID;  // wide cosmetic-style pens draw solid
  }
  return p;
}

namespace {

// A solid thin line along a row or a column: the pixels StepThinLine would
// plot one by one, [a, b) in either direction, filled as the rectangle
// they make, through the clip.
void StraightThinLine(Surface& s, const Paint& paint, POINT a, POINT b, const Region& clip, RECT* touched) {
  RECT line{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // b is left out: the far end of a line drawn left or up is its first pixel.
  if (a.x == b.x) {
    line.right = line.left + 1;
    // Going from y 9 up to y 5, the rectangle 5 to 9 moves to 6 to 10, so rows 6 to 9 are filled
    // and row 5, the end point, is not.
    if (a.y > b.y) ++line.top, ++line.bottom;
  } else {
    line.bottom = line.top + 1;
    // From x 6 to x 2 this fills columns 3 to 6; from x 2 to x 6 it would be columns 2 to 5.
    if (a.x > b.x) ++line.left, ++line.right;
  }
  FillRectClipped(s, line, clip, paint, touched);
}

// Thin line from a to b, leaving out b; `phase` carries the style position.
void ThinLine(Surface& s, const PenInfo& pen, POINT a, POINT b, const Region& clip, int& phase, RECT* touched) {
  int period = 0;
  for (int d : pen.dashes) period += d;
  // Exactly one coordinate must match. Diagonals and zero-length segments fail this test and go to
  // StepThinLine, as do all dashed lines.
  if (!period && (a.x == b.x) != (a.y == b.y)) {
    StraightThinLine(s, pen.paint, a, b, clip, touched);
    return;
  }
  StepThinLine(a, b, [&](int x, int y) {
    bool on = true;
    if (period) {
      // Finds the run that the phase falls in; an even k is a dash, an odd one a gap. With {18, 6}
      // and phase 20, pos drops to 2 and k becomes 1, so the pixel is a gap.
      int pos = phase % period, k = 0;
      while (pos >= pen.dashes[k]) pos -= pen.dashes[k++];
      on = (k & 1) == 0;
      // Counted before clipping, so a clipped pixel still uses up its place in the pattern and the
      // visible dashes don't shift with the clip.
      ++phase;
    }
    PlotClipped(s, x, y, clip, on ? pen.paint : pen.gap, touched);
  });
}

// The disc is centred on the middle of the pixel, hence the added 0.5. For cx 10 and w 3 the box
// runs from 9 to 12, covering pixels 9, 10 and 11.
Region Disc(double cx, double cy, int w) {
  int l = (int)std::floor(cx + 0.5 - w / 2.0);
  int t = (int)std::floor(cy + 0.5 - w / 2.0);
  return EllipseRegion(l, t, l + w, t + w);
}

}  // namespace

// Builds the stroke as a union: a rectangle for each segment, then a disc or corner triangles at
// each point that needs them. The result is in the coordinates of pts, so StrokePolyline passes
// surface points and WidenPath passes path points.
Region WidePolylineRegion(const PenInfo& pen, const std::vector<POINT>& pts, bool closed) {
  std::vector<std::vector<std::array<double, 2>>> quads;
  double h = pen.width / 2.0;
  size_t n = pts.size();
  Region out;
  // A closed figure has one more segment, from the last point back to the first. The test of n
  // keeps n - 1 from wrapping round on an empty list.
  size_t segs = closed ? n : (n ? n - 1 : 0);
  for (size_t i = 0; i < segs; ++i) {
    POINT a = pts[i], b = pts[(i + 1) % n];
    double ax = a.x + 0.5, ay = a.y + 0.5, bx = b.x + 0.5, by = b.y + 0.5;
    double vx = bx - ax, vy = by - ay, len = std::sqrt(vx * vx + vy * vy);
    // Repeated points have no direction, and the divisions by len below need one.
    if (len == 0) continue;
    // The normal is scaled to half the pen width: a segment from (0, 0) to (10, 0) with width 4
    // gives (0, 2), so the quad reaches 2 to either side of the centre line.
    double nx = -vy / len * h, ny = vx / len * h;
    double ex = 0, ey = 0;
    // Only the outer ends of an open line are lengthened for square caps; inner points get joins
    // instead.
    bool first = i == 0 && !closed, last = i + 1 == segs && !closed;
    if (pen.endcap == PS_ENDCAP_SQUARE) {
      ex = vx / len * h;
      ey = vy / len * h;
    }
    double sax = ax - (first ? ex : 0), say = ay - (first ? ey : 0);
    double sbx = bx + (last ? ex : 0), sby = by + (last ? ey : 0);
    quads.push_back({{sax + nx, say + ny}, {sbx + nx, sby + ny}, {sbx - nx, sby - ny}, {sax - nx, say - ny}});
  }
  if (!quads.empty()) {
    // Each quad is made into a region by itself and then merged, so segments that cross or overlap
    // can't cancel each other out.
    for (auto& q : quads) out = Region::Combine(out, PolygonRegionF({q}, WINDING), RGN_OR);
  }
  // Round joins and caps.
  for (size_t i = 0; i < n; ++i) {
    // The two ends of an open line follow the cap style, all other points the join style.
    bool end = !closed && (i == 0 || i + 1 == n);
    if (end ? pen.endcap == PS_ENDCAP_ROUND : pen.join == PS_JOIN_ROUND)
      out = Region::Combine(out, Disc(pts[i].x, pts[i].y, pen.width), RGN_OR);
    else if (!end && pen.join != PS_JOIN_ROUND) {
      // Bevel (and miter, drawn as bevel): fill the corner triangle.
      size_t ip = (i + n - 1) % n, in = (i + 1) % n;
      if (!closed && (i == 0 || i + 1 == n)) continue;
      // The same half-width normal as for the quads, on the side chosen by sgn. A zero-length
      // neighbour gives a zero vector, which makes the corner triangle empty.
      auto norm = [&](POINT a, POINT b, double sgn) {
        double vx = b.x - a.x, vy = b.y - a.y, len = std::sqrt(vx * vx + vy * vy);
        if (len == 0) return std::array<double, 2>{0, 0};
        return std::array<double, 2>{-vy / len * h * sgn, vx / len * h * sgn};
      };
      double cx = pts[i].x + 0.5, cy = pts[i].y + 0.5;
      // Which side is the outside of the corner depends on the way the line turns, so both sides
      // are filled rather than testing for it.
      for (double sgn : {1.0, -1.0}) {
        auto n1 = norm(pts[ip], pts[i], sgn), n2 = norm(pts[i], pts[in], sgn);
        out = Region::Combine(out, PolygonRegionF({{{cx, cy}, {cx + n1[0], cy + n1[1]}, {cx + n2[0], cy + n2[1]}}}, WINDING),
                              RGN_OR);
      }
    }
  }
  // A lone point has no segment to give it a shape, so it becomes a disc whatever the cap style.
  if (n == 1 || (n == 2 && pts[0].x == pts[1].x && pts[0].y == pts[1].y && pen.endcap == PS_ENDCAP_ROUND))
    out = Region::Combine(out, Disc(pts[0].x, pts[0].y, pen.width), RGN_OR);
  return out;
}

// Expects surface coordinates. A wide stroke is gathered into one region before it is filled, so
// overlapping segments don't apply the raster operation twice to the same pixels.
void StrokePolyline(DcLock& dc, const PenInfo& pen, const std::vector<POINT>& pts, bool closed, const Region& clip) {
  if (pen.none || pts.empty()) return;
  Surface& s = *dc->surf;
  RECT touched{0, 0, 0, 0};
  if (pen.wide) {
    FillRegion(s, WidePolylineRegion(pen, pts, closed), clip, pen.paint, &touched);
  } else {
    // One phase runs through all segments, so the dash pattern carries on round corners instead of
    // starting again at each point.
    int phase = 0;
    // ThinLine leaves out each segment's end, which the next segment plots as its start, so a
    // joint isn't drawn twice. That matters for operations such as XOR.
    for (size_t i = 0; i + 1 < pts.size(); ++i) ThinLine(s, pen, pts[i], pts[i + 1], clip, phase, &touched);
    if (closed && pts.size() > 1) ThinLine(s, pen, pts.back(), pts.front(), clip, phase, &touched);
  }
  dc.Touch(touched);
}

// Appends points along the curve but not p0 itself, so callers put the start into out first and
// pass out.back() as p0 for each further curve.
void FlattenBezier(POINT p0, POINT p1, POINT p2, POINT p3, std::vector<POINT>& out) {
  double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
               std::hypot(p3.x - p2.x, p3.y - p2.y);
  // About one step for every 3 units of the control polygon's length: 90 gives 30 steps, while
  // very short and very long curves are held to 2 and 256.
  int steps = std::clamp((int)(len / 3), 2, 256);
  for (int i = 1; i <= steps; ++i) {
    // At the last step t is exactly 1 and u is 0, so the curve ends on p3 without rounding drift.
    double t = (double)i / steps, u = 1 - t;
    double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
    double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
    POINT p{(LONG)std::lround(x), (LONG)std::lround(y)};
    // Steps that round to the same point are dropped, so a curve whose points all coincide adds
    // nothing to a list that ends in its start.
    if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
  }
}

// Adds to two parallel arrays, which must keep equal lengths because Figures reads both with the
// same index. Without moveFirst the points extend the figure already there.
void PathAdd(DcObj& dc, const std::vector<POINT>& pts, bool closed, bool moveFirst) {
  for (size_t i = 0; i < pts.size(); ++i) {
    dc.path.pts.push_back(pts[i]);
    dc.path.types.push_back(i == 0 && moveFirst ? PT_MOVETO : PT_LINETO);
  }
  if (closed && !dc.path.types.empty()) dc.path.types.back() |= PT_CLOSEFIGURE;
}

}  // namespace platform

using namespace platform;

namespace {

// Device coordinates are relative to the DC; adding its origin gives positions on the surface.
POINT ToSurface(DcObj& dc, POINT p) {
  POINT d = dc.ToDevice(p);
  return POINT{d.x + dc.origin.x, d.y + dc.origin.y};
}

// Draws a polyline given in logical units; records it when a path is open.
BOOL DrawPolyline(DcLock& dc, const POINT* pts, size_t n, bool continuePath) {
  std::vector<POINT> dev;
  dev.reserve(n);
  for (size_t i = 0; i < n; ++i) dev.push_back(ToSurface(*dc, pts[i]));
  if (dc->pathOpen) {
    // The path stores device coordinates without the origin, which Fill and Stroke add when they
    // draw, so it is taken off again here.
    for (auto& p : dev) {
      p.x -= dc->origin.x;
      p.y -= dc->origin.y;
    }
    // A continued figure starts at the point the path already ends in.
    if (continuePath && !dc->path.pts.empty() && !dev.empty() && dev[0].x == dc->path.pts.back().x &&
        dev[0].y == dc->path.pts.back().y)
      dev.erase(dev.begin());
    // After a move to (10, 10), a LineTo to (20, 10) arrives here with only its end left and adds
    // a single PT_LINETO.
    PathAdd(*dc, dev, false, !continuePath);
    return TRUE;
  }
  // Without a surface CurrentPen returns its default PenInfo; that must count as none, since
  // StrokePolyline checks only pen.none before it uses the surface.
  StrokePolyline(dc, CurrentPen(*dc), dev, false, dc->ClipSurface());
  return TRUE;
}

}  // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
  DcLock dc(hdc);
  if (!dc || !dc->surf) return CLR_INVALID;
  POINT p = ToSurface(*dc, POINT{x, y});
  if (!dc->ClipSurface().Contains(p.x, p.y)) return CLR_INVALID;
  Surface& s = *dc->surf;
  uint32_t raw = s.FromColor(c & 0xFFFFFF);
  s.Put(p.x, p.y, raw);
  dc.Touch(RECT{p.x, p.y, p.x + 1, p.y + 1});
  // Returns the colour read back from the raw value, which can differ from c where the surface's
  // format can't hold it exactly.
  return s.ToColor(raw);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c) { return SetPixel(hdc, x, y, c) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  DcLock dc(hdc);
  if (!dc || !dc->surf) return CLR_INVALID;
  POINT p = ToSurface(*dc, POINT{x, y});
  if (!dc->ClipSurface().Contains(p.x, p.y)) return CLR_INVALID;
  return dc->surf->ToColor(dc->surf->Get(p.x, p.y)) & 0xFFFFFF;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  DcLock dc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.cur;
  dc->st.cur = POINT{x, y};
  if (dc->pathOpen) {
    POINT d = dc->ToDevice(dc->st.cur);
    // Each move starts a figure, even if no line follows. Such one-point figures are passed over
    // by Stroke and PathRegion.
    dc->path.pts.push_back(d);
    dc->path.types.push_back(PT_MOVETO);
  }
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DcLock dc(hdc);
  if (!dc) return FALSE;
  POINT pts[2] = {dc->st.cur, POINT{x, y}};
  // The old position is already saved in pts, so it can be replaced before drawing.
  dc->st.cur = pts[1];
  // When the path is still empty, the current position is recorded as its first PT_MOVETO;
  // otherwise the line continues the figure.
  return DrawPolyline(dc, pts, 2, dc->pathOpen && !dc->path.pts.empty());
}

BOOL Polyline(HDC hdc, const POINT* pts, int c) {
  DcLock dc(hdc);
  if (!dc || !pts || c < 2) return FALSE;
  return DrawPolyline(dc, pts, (size_t)c, false);
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD c) {
  DcLock dc(hdc);
  if (!dc || !pts) return FALSE;
  std::vector<POINT> v{dc->st.cur};
  v.insert(v.end(), pts, pts + c);
  if (c) dc->st.cur = pts[c - 1];
  return DrawPolyline(dc, v.data(), v.size(), dc->pathOpen && !dc->path.pts.empty());
}

BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD n) {
  DcLock dc(hdc);
  if (!dc || !pts || !counts) return FALSE;
  for (DWORD i = 0; i < n; ++i) {
    // Counts are checked as the loop reaches them, so polylines before a short count have already
    // been drawn.
    if (counts[i] < 2) return FALSE;
    DrawPolyline(dc, pts, counts[i], false);
    pts += counts[i];
  }
  return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD c) {
  DcLock dc(hdc);
  // One start point and three more for each curve: 4, 7, 10 and so on.
  if (!dc || !pts || c < 4 || (c - 1) % 3) return FALSE;
  std::vector<POINT> flat{pts[0]};
  for (DWORD i = 1; i + 2 < c; i += 3) FlattenBezier(flat.back(), pts[i], pts[i + 1], pts[i + 2], flat);
  // A curve includes its last point.
  BOOL ok = DrawPolyline(dc, flat.data(), flat.size(), false);
  if (!dc->pathOpen && flat.size() > 1) {
    PenInfo pen = CurrentPen(*dc);
    if (!pen.wide) StrokePolyline(dc, pen, {ToSurface(*dc, flat.back())}, false, dc->ClipSurface());
  }
  return ok;
}

BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD c) {
  DcLock dc(hdc);
  // The current position serves as the start, so the count is a plain multiple of three.
  if (!dc || !pts || c < 3 || c % 3) return FALSE;
  std::vector<POINT> flat{dc->st.cur};
  for (DWORD i = 0; i + 2 < c; i += 3) FlattenBezier(flat.back(), pts[i], pts[i + 1], pts[i + 2], flat);
  // Set only after flattening, which needed the old position as the start of the first curve.
  dc->st.cur = pts[c - 1];
  return DrawPolyline(dc, flat.data(), flat.size(), dc->pathOpen && !dc->path.pts.empty());
}

// Fills by horizontal runs: each point taken from the queue grows left and right into a span, and
// the rows above and below it supply new starting points. Painting waits until the search is over.
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF c, UINT type) {
  DcLock dc(hdc);
  if (!dc || !dc->surf) return FALSE;
  Surface& s = *dc->surf;
  POINT p = ToSurface(*dc, POINT{x, y});
  Region clip = dc->ClipSurface();
  if (!clip.Contains(p.x, p.y)) return FALSE;
  uint32_t key = s.FromColor(c & 0xFFFFFF);
  auto fillable = [&](int px, int py) {
    uint32_t v = s.Get(px, py);
    // A surface fill spreads over pixels of the given colour; a border fill spreads until it meets
    // that colour.
    return type == FLOODFILLSURFACE ? v == key : v != key;
  };
  if (!fillable(p.x, p.y)) return FALSE;
  // Marks visited pixels, since nothing is painted during the search and the colours alone can't
  // show what is done.
  std::vector<uint8_t> seen((size_t)s.width * s.height, 0);
  std::vector<std::array<int, 3>> spans;
  std::deque<POINT> todo{p};
  while (!todo.empty()) {
    POINT q = todo.front();
    todo.pop_front();
    // A run is queued once for each of its pixels; the first one taken marks the whole run and the
    // rest end here.
    if (seen[(size_t)q.y * s.width + q.x]) continue;
    int l = q.x, r = q.x;
    while (l > 0 && !seen[(size_t)q.y * s.width + l - 1] && clip.Contains(l - 1, q.y) && fillable(l - 1, q.y)) --l;
    while (r + 1 < s.width && !seen[(size_t)q.y * s.width + r + 1] && clip.Contains(r + 1, q.y) && fillable(r + 1, q.y)) ++r;
    for (int i = l; i <= r; ++i) seen[(size_t)q.y * s.width + i] = 1;
    // The right edge is exclusive, so a run from 3 to 7 is stored as 3, 8.
    spans.push_back({q.y, l, r + 1});
    for (int ny : {q.y - 1, q.y + 1}) {
      if (ny < 0 || ny >= s.height) continue;
      for (int i = l; i <= r; ++i)
        if (!seen[(size_t)ny * s.width + i] && clip.Contains(i, ny) && fillable(i, ny)) todo.push_back(POINT{i, ny});
    }
  }
  RECT touched{0, 0, 0, 0};
  // Painting at the end keeps the brush's own colours from affecting the fillable test.
  FillRegion(s, Region::FromSpans(spans), clip, DcBrushPaint(*dc), &touched);
  dc.Touch(touched);
  return TRUE;
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF c) { return ExtFloodFill(hdc, x, y, c, FLOODFILLBORDER); }
