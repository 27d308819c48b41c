// Closed shapes: the pen draws the outline, the brush fills the inside.
#include "platform/gdi/shapes.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/gdi/draw.h"
#include "platform/gdi/gdi.h"

using namespace platform;

namespace {

// Turns logical boxes, arcs and point lists into surface pixels, or into path points while a path
// is open. Boxed shapes become an outer and an inner region: the brush fills the inner one and the
// pen the difference. Arcs, pies and chords share ArcShape, which samples the ellipse into points,
// and polygons with few points can skip region building. Surface coordinates are device
// coordinates plus the DC's origin, so the origin is subtracted again before points go to the path
// or back to logical units.
constexpr double kPi = 3.14159265358979323846;

// The device box of a shape in surface coordinates, normalised.
RECT SurfaceBox(DcObj& dc, int l, int t, int r, int b) {
  RECT d = dc.ToDeviceRect(RECT{l, t, r, b});
  d.left += dc.origin.x;
  d.right += dc.origin.x;
  d.top += dc.origin.y;
  d.bottom += dc.origin.y;
  return d;
}

// Outer box of the pen's outline and the inner box the brush fills.
void PenBoxes(const PenInfo& pen, const RECT& box, RECT& outer, RECT& inner) {
  if (pen.none) {
    // Without a pen the filled area loses its right and bottom row.
    outer = RECT{box.left, box.top, box.right - 1, box.bottom - 1};
    inner = outer;
    return;
  }
  int w = pen.width;
  // These outlines stay within the box. A wider pen is centred on the edge pixels instead: with
  // width 3 and a box from 10 to 20, outer runs from 9 to 21 and inner from 12 to 18, so the pen
  // covers columns 9 to 11 and 18 to 20, around 10 and 19.
  if (pen.insideFrame || w <= 1) {
    outer = box;
  } else {
    outer = RECT{box.left - w / 2, box.top - w / 2, box.right - 1 + (w - w / 2), box.bottom - 1 + (w - w / 2)};
  }
  inner = RECT{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
}

// The pen gets only what lies outside the inner region, so no pixel is painted by both brush and
// pen. That matters for raster operations that read the destination, such as XOR. Both fills share
// one touched rectangle, reported once at the end.
void PaintShape(DcLock& dc, const PenInfo& pen, const Region& outer, const Region& inner) {
  Region clip = dc->ClipSurface();
  RECT touched{0, 0, 0, 0};
  Surface& s = *dc->surf;
  FillRegion(s, inner, clip, DcBrushPaint(*dc), &touched);
  if (!pen.none) FillRegion(s, Region::Combine(outer, inner, RGN_DIFF), clip, pen.paint, &touched);
  dc.Touch(touched);
}

// A thin dashed pen can't be painted as a ring between two regions, because a ring has no
// direction along which to lay the dashes. Such outlines must be stroked point to point.
bool StyledThin(const PenInfo& pen) { return !pen.none && !pen.wide && !pen.dashes.empty(); }

// Takes a box in surface coordinates and uses its right and bottom as corner points as they are,
// so a caller that wants the last pixel must subtract 1 first.
void PathRect(DcObj& dc, const RECT& b) {
  RECT d{b.left - dc.origin.x, b.top - dc.origin.y, b.right - dc.origin.x, b.bottom - dc.origin.y};
  PathAdd(dc, {{d.left, d.top}, {d.right, d.top}, {d.right, d.bottom}, {d.left, d.bottom}}, true);
}

// Points of the ellipse inscribed in a box, counter-clockwise from angle a0
// through `sweep` radians (y grows downwards).
std::vector<POINT> EllipsePoints(const RECT& b, double a0, double sweep) {
  // Centre and radii run between the first and last pixel, not the exclusive edges: a box from 0
  // to 11 has centre 5 and radius 5, so its points span 0 to 10.
  double cx = (b.left + b.right - 1) / 2.0, cy = (b.top + b.bottom - 1) / 2.0;
  double rx = (b.right - b.left - 1) / 2.0, ry = (b.bottom - b.top - 1) / 2.0;
  // About one step for every two pixels of arc: a full circle of radius 100 gives 314 steps. The
  // lower bound keeps tiny arcs from collapsing, and the upper one limits the work for huge ones.
  int steps = std::clamp((int)(std::fabs(sweep) * std::max(rx, ry) / 2), 4, 720);
  std::vector<POINT> out;
  // Both ends are included, giving steps + 1 points, so a full turn repeats its first point at the
  // end.
  for (int i = 0; i <= steps; ++i) {
    double a = a0 + sweep * i / steps;
    out.push_back(POINT{(LONG)std::lround(cx + rx * std::cos(a)), (LONG)std::lround(cy - ry * std::sin(a))});
  }
  return out;
}

// Only the direction from the centre counts, so the point need not lie on the ellipse. The
// vertical difference is negated to make angles grow counter-clockwise on screen: a point straight
// above the centre gives pi / 2.
double AngleOf(const RECT& b, POINT p) {
  double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
  return std::atan2(-(p.y - cy), p.x - cx);
}

// Region pixels whose angle lies within the arc from a0 sweeping `sweep` (ccw).
Region SectorFilter(const Region& r, const RECT& b, double a0, double sweep) {
  std::vector<std::array<int, 3>> spans;
  double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
  // Walking bands downwards and intervals from left to right yields the spans in the sorted order
  // that FromSpans needs.
  for (auto& band : r.Bands())
    for (int y = band.top; y < band.bottom; ++y)
      for (size_t i = 0; i < band.xs.size(); i += 2)
        for (int x = band.xs[i]; x < band.xs[i + 1]; ++x) {
          double a = std::atan2(-(y + 0.5 - cy), x + 0.5 - cx);
          // Adding two full turns keeps the dividend positive, since fmod keeps the sign of its
          // input. With a at -135 degrees and a0 at 135, -270 + 720 = 450 leaves 90, the true
          // counter-clockwise distance. The small tolerance below keeps pixels that fall exactly
          // on the end angle.
          double d = std::fmod(a - a0 + 4 * kPi, 2 * kPi);
          if (d <= sweep + 1e-9) spans.push_back({y, x, x + 1});
        }
  return Region::FromSpans(spans);
}

// ---- Small polygons

// The most points a polygon filled straight from its edges may have.
constexpr int kSmallPolygonPoints = 8;

// Read with relaxed ordering because the flag guards no other data; either value gives a usable
// drawing path.
std::atomic<bool> g_smallPolygons{true};

// One side of a thin solid outline, a to b leaving out b, stepped as the
// pen's thin lines step, cut by a clip rectangle.
void OutlineSide(Surface& s, POINT a, POINT b, const RECT& clip, const Paint& p, RECT* touched) {
  // Leaving out b means that consecutive sides of a closed outline paint their shared corner once.
  // Painted twice, it would cancel itself under an XOR pen.
  StepThinLine(a, b, [&](int x, int y) {
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
      FillSpan(s, y, x, x + 1, p);
      UnionRect(touched, RECT{x, y, x + 1, y + 1});
    }
  });
}

// Whether DrawSmallPolygon takes a polygon of `count` points on this DC
// now; its clip rectangle (surface coordinates) when it does.
bool TakesSmallPolygon(DcObj& dc, int count, RECT* clip) {
  // An open path must record the points instead of drawing them, and the fast path clips by plain
  // comparisons, so it needs a clip that is a single rectangle. The clip is asked for last, after
  // the cheap tests.
  return g_smallPolygons.load(std::memory_order_relaxed) && count >= 2 && count <= kSmallPolygonPoints &&
         !dc.pathOpen && dc.ClipSurfaceRect(clip);
}

// Fills and outlines one small polygon (points in logical units) as the
// general path does: the pixels whose top-left corner lies inside by the
// DC's fill mode, then the thin pen's outline (none, or one not wider than
// a pixel).
void DrawSmallPolygon(DcLock& dc, const POINT* pts, int count, const RECT& clip, const PenInfo& pen,
                      const Paint& brush) {
  // The fixed arrays rely on TakesSmallPolygon having accepted the count; a larger one would run
  // past them.
  POINT dev[kSmallPolygonPoints];
  for (int k = 0; k < count; ++k) {
    const POINT d = dc->ToDevice(pts[k]);
    dev[k] = POINT{d.x + dc->origin.x, d.y + dc->origin.y};
  }
  // Edges run downwards; horizontal ones cross no row.
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  Edge edges[kSmallPolygonPoints];
  int nEdges = 0;
  double minY = 1e18, maxY = -1e18;
  for (int i = 0; i < count; ++i) {
    double a[2] = {(double)dev[i].x, (double)dev[i].y};
    double b[2] = {(double)dev[(i + 1) % count].x, (double)dev[(i + 1) % count].y};
    // Dropping level edges also keeps the slope division below from dividing by zero.
    if (a[1] == b[1]) continue;
    // The direction is noted before the swap, because the winding rule needs to know which way the
    // side originally ran.
    const int dir = a[1] < b[1] ? 1 : -1;
    if (dir < 0) std::swap(a, b);
    edges[nEdges++] = Edge{a[0], a[1], b[0], b[1], dir};
    minY = std::min(minY, a[1]);
    maxY = std::max(maxY, b[1]);
  }

  RECT touched{0, 0, 0, 0};
  if (nEdges && !brush.none) {
    Surface& s = *dc->surf;
    const bool winding = dc->st.polyFill == WINDING;
    // Rounding up finds the first row whose sample line is at or below minY, and the same rule on
    // maxY gives an exclusive end. Polygons that share a level edge therefore never both claim a
    // row there.
    const int yStart = std::max<int>((int)std::ceil(minY - kSampleAtCorner), clip.top);
    const int yEnd = std::min<int>((int)std::ceil(maxY - kSampleAtCorner), clip.bottom);
    std::pair<double, int> xs[kSmallPolygonPoints];
    for (int y = yStart; y < yEnd; ++y) {
      const double yc = y + kSampleAtCorner;
      int nXs = 0;
      for (int i = 0; i < nEdges; ++i) {
        const Edge& e = edges[i];
        // The top end counts and the bottom end does not. A vertex the outline passes straight
        // through is thus crossed once, while a peak is crossed twice and a lowest point not at
        // all, which keeps the crossings paired.
        if (yc < e.y0 || yc >= e.y1) continue;
        xs[nXs++] = {e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir};
      }
      for (int i = 1; i < nXs; ++i) {  // a few crossings: insertion sort
        const std::pair<double, int> v = xs[i];
        int j = i;
        for (; j > 0 && xs[j - 1].first > v.first; --j) xs[j] = xs[j - 1];
        xs[j] = v;
      }
      int wind = 0;
      bool in = false;
      double start = 0;
      // Crossings at 2, 5, 8 and 12 fill 2 to 5 and 8 to 12 under the alternate rule. Under
      // winding, with directions 1, 1, -1, -1, the sum stays above zero until 12 and the whole
      // stretch is filled.
      for (int i = 0; i < nXs; ++i) {
        wind += winding ? xs[i].second : 1;
        const bool now = winding ? wind != 0 : (wind & 1) != 0;
        if (now && !in) {
          start = xs[i].first;
        } else if (!now && in) {
          // Both ends round by the same rule as the rows, so spans that meet at one crossing
          // neither overlap nor leave a gap. A span clipped away to nothing is skipped.
          const int x0 = std::max<int>((int)std::ceil(start - kSampleAtCorner), clip.left);
          const int x1 = std::min<int>((int)std::ceil(xs[i].first - kSampleAtCorner), clip.right);
          if (x0 < x1) {
            FillSpan(s, y, x0, x1, brush);
            UnionRect(&touched, RECT{x0, y, x1, y + 1});
          }
        }
        in = now;
      }
    }
  }
  if (!pen.none && pen.dashes.empty() && !pen.paint.none) {
    // A solid one-pixel outline: each side from its first point up to,
    // not including, its last, cut by the clip rectangle.
    Surface& s = *dc->surf;
    for (int i = 0; i < count; ++i) OutlineSide(s, dev[i], dev[(i + 1) % count], clip, pen.paint, &touched);
  }
  dc.Touch(touched);
  // Dashed pens go to the general stroker; only here is the full clip region needed.
  if (!pen.none && !pen.dashes.empty())
    StrokePolyline(dc, pen, std::vector<POINT>(dev, dev + count), true, dc->ClipSurface());
}

enum class ArcKind { Arc, Pie, Chord };

// Shared body of the arc calls. The two radial points give a start angle and a signed sweep,
// positive for counter-clockwise; the sweep is then sampled into points for paths and strokes, and
// used as an angle filter for fills.
BOOL ArcShape(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, ArcKind kind, bool arcTo) {
  DcLock dc(hdc);
  if (!dc || !dc->surf) return FALSE;
  RECT box = SurfaceBox(*dc, l, t, r, b);
  POINT ps = dc->ToDevice(POINT{xs, ys}), pe = dc->ToDevice(POINT{xe, ye});
  ps.x += dc->origin.x;
  ps.y += dc->origin.y;
  pe.x += dc->origin.x;
  pe.y += dc->origin.y;
  double a0 = AngleOf(box, ps), a1 = AngleOf(box, pe);
  bool ccw = dc->st.arcDirection == AD_COUNTERCLOCKWISE;
  // A mirrored DC flips x, which reverses the turning direction seen on the surface.
  if (dc->Mirrored()) ccw = !ccw;
  // From 90 degrees to 0, the counter-clockwise sweep is -90 + 720 modulo 360 = 270, and the
  // clockwise one is -(90 + 720 modulo 360) = -90.
  double sweep = ccw ? std::fmod(a1 - a0 + 4 * kPi, 2 * kPi) : -std::fmod(a0 - a1 + 4 * kPi, 2 * kPi);
  // Equal start and end directions mean the whole ellipse, not an empty arc.
  if (std::fabs(sweep) < 1e-9) sweep = ccw ? 2 * kPi : -2 * kPi;
  std::vector<POINT> arc = EllipsePoints(box, a0, sweep);
  if (dc->pathOpen) {
    for (auto& p : arc) {
      p.x -= dc->origin.x;
      p.y -= dc->origin.y;
    }
    PathAdd(*dc, arc, kind != ArcKind::Arc, !arcTo);
    return TRUE;
  }
  PenInfo pen = CurrentPen(*dc);
  Region clip = dc->ClipSurface();
  // First joins the current position to the start of the arc, then moves the current position to
  // the arc's end, converted back to logical units.
  if (arcTo) {
    POINT cur = dc->ToDevice(dc->st.cur);
    StrokePolyline(dc, pen, {POINT{cur.x + dc->origin.x, cur.y + dc->origin.y}, arc.front()}, false, clip);
    POINT last = dc->ToLogical(POINT{arc.back().x - dc->origin.x, arc.back().y - dc->origin.y});
    dc->st.cur = last;
  }
  // SectorFilter sweeps counter-clockwise only, so a clockwise arc is described from its far end:
  // start 90 with sweep -90 becomes start 0 with sweep 90.
  double s0 = ccw ? a0 : a0 + sweep, sw = std::fabs(sweep);
  if (kind == ArcKind::Arc) {
    if (pen.wide || !pen.dashes.empty()) {
      StrokePolyline(dc, pen, arc, false, clip);
    } else {
      RECT outer, inner;
      PenBoxes(pen, box, outer, inner);
      // A thin solid arc is cut from the same ring that Ellipse paints, so its pixels match that
      // outline. Without a pen, outer and inner are equal and the ring is empty.
      Region ring = Region::Combine(EllipseRegion(outer.left, outer.top, outer.right, outer.bottom),
                                    EllipseRegion(inner.left, inner.top, inner.right, inner.bottom), RGN_DIFF);
      RECT touched{0, 0, 0, 0};
      FillRegion(*dc->surf, SectorFilter(ring, box, s0, sw), clip, pen.paint, &touched);
      dc.Touch(touched);
    }
    return TRUE;
  }
  RECT outer, inner;
  PenBoxes(pen, box, outer, inner);
  Region fill = EllipseRegion(inner.left, inner.top, inner.right, inner.bottom);
  std::vector<POINT> outline = arc;
  if (kind == ArcKind::Pie) {
    fill = SectorFilter(fill, box, s0, sw);
    // With the centre as an extra point, closing the outline draws both radii of the pie.
    outline.push_back(POINT{(box.left + box.right - 1) / 2, (box.top + box.bottom - 1) / 2});
  } else {
    // Chord: the side of the chord line the arc bulges to.
    std::vector<POINT> poly = arc;
    // Closing the sampled arc from its last point to its first makes the chord line. Intersecting
    // with the inner ellipse keeps the fill within the area the brush may cover.
    fill = Region::Combine(fill, PolygonRegion({poly}, ALTERNATE), RGN_AND);
  }
  RECT touched{0, 0, 0, 0};
  FillRegion(*dc->surf, fill, clip, DcBrushPaint(*dc), &touched);
  dc.Touch(touched);
  // Stroked after the fill, so the outline lies on top where the two meet.
  StrokePolyline(dc, pen, outline, true, clip);
  return TRUE;
}

}  // namespace

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
  DcLock dc(hdc);
  if (!dc || !dc->surf) return FALSE;
  RECT box = SurfaceBox(*dc, l, t, r, b);
  if (dc->pathOpen) {
    // The right and bottom edges are exclusive, so the path corners move in by one to land on the
    // last pixels.
    PathRect(*dc, RECT{box.left, box.top, box.right - 1, box.bottom - 1});
    return TRUE;
  }
  PenInfo pen = CurrentPen(*dc);
  RECT outer, inner;
  PenBoxes(pen, box, outer, inner);
  if (StyledThin(pen)) {
    // The empty outer region leaves no ring to paint, so this call only fills; the dashed outline
    // follows as a stroke through the corner pixels.
    PaintShape(dc, PenInfo{}, Region(), Region(inner));
    StrokePolyline(dc, pen, {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1}, {box.left, box.bottom - 1}},
                   true, dc->ClipSurface());
    return TRUE;
  }
  PaintShape(dc, pen, Region(outer), Region(inner));
  return TRUE;
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
  DcLock dc(hdc);
  if (!dc || !dc->surf) return FALSE;
  RECT box = SurfaceBox(*dc, l, t, r, b);
  if (dc->pathOpen) {
    auto pts = EllipsePoints(box, 0, 2 * kPi);
    for (auto& p : pts) {
      p.x -= dc->origin.x;
      p.y -= dc->origin.y;
    }
    PathAdd(*dc, pts, true);
    return TRUE;
  }
  PenInfo pen = CurrentPen(*dc);
  RECT outer, inner;
  PenBoxes(pen, box, outer, inner);
  PaintShape(dc, pen, EllipseRegion(outer.left, outer.top, outer.right, outer.bottom),
             EllipseRegion(inner.left, inner.top, inner.right, inner.bottom));
  return TRUE;
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
  DcLock dc(hdc);
  if (!dc || !dc->surf) return FALSE;
  RECT box = SurfaceBox(*dc, l, t, r, b);
  int ew = dc->ScaleX(std::abs(w)), eh = dc->ScaleY(std::abs(h));
  if (dc->pathOpen) {
    PathRect(*dc, box);
    return TRUE;
  }
  PenInfo pen = CurrentPen(*dc);
  RECT outer, inner;
  PenBoxes(pen, box, outer, inner);
  // The inner corner ellipse loses the pen's width on both sides: a corner 20 wide with a pen of 3
  // becomes 14, which follows the inner box.
  int pw = pen.none ? 0 : pen.width;
  PaintShape(dc, pen, RoundRectRegion(outer.left, outer.top, outer.right, outer.bottom, ew, eh),
             RoundRectRegion(inner.left, inner.top, inner.right, inner.bottom, ew - 2 * pw, eh - 2 * pw));
  return TRUE;
}

// Switching this off sends every polygon through the general region path; PolygonInColor then
// draws with the stock DC pen and brush.
void platform::SetSmallPolygonFastPath(bool on) { g_smallPolygons.store(on); }

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int n) {
  DcLock dc(hdc);
  if (!dc || !dc->surf || !pts || !counts || n <= 0) return FALSE;
  RECT smallClip;
  if (n == 1 && TakesSmallPolygon(*dc, counts[0], &smallClip)) {
    const PenInfo pen = CurrentPen(*dc);
    // A wide pen needs its outline built as a region, so such polygons fall through to the general
    // path.
    if (!pen.wide) {
      DrawSmallPolygon(dc, pts, counts[0], smallClip, pen, DcBrushPaint(*dc));
      return TRUE;
    }
  }
  std::vector<std::vector<POINT>> polys;
  for (int i = 0; i < n; ++i) {
    // One polygon with fewer than two points rejects the whole call. This runs before anything is
    // painted or added to a path, so no partial drawing remains.
    if (counts[i] < 2) return FALSE;
    polys.emplace_back();
    for (int k = 0; k < counts[i]; ++k) {
      POINT d = dc->ToDevice(pts[k]);
      polys.back().push_back(POINT{d.x + dc->origin.x, d.y + dc->origin.y});
    }
    pts += counts[i];
  }
  if (dc->pathOpen) {
    for (auto& p : polys) {
      for (auto& q : p) {
        q.x -= dc->origin.x;
        q.y -= dc->origin.y;
      }
      PathAdd(*dc, p, true);
    }
    return TRUE;
  }
  Region clip = dc->ClipSurface();
  RECT touched{0, 0, 0, 0};
  // All polygons are filled as one region, so the fill mode applies across them: under the
  // alternate rule, a polygon nested in another leaves a hole.
  FillRegion(*dc->surf, PolygonRegion(polys, dc->st.polyFill), clip, DcBrushPaint(*dc), &touched);
  dc.Touch(touched);
  PenInfo pen = CurrentPen(*dc);
  if (pen.wide) {
    // The wide outlines are united before painting, so pixels where they cross get the raster
    // operation once.
    Region all;
    for (auto& p : polys) all = Region::Combine(all, WidePolylineRegion(pen, p, true), RGN_OR);
    RECT t2{0, 0, 0, 0};
    FillRegion(*dc->surf, all, clip, pen.paint, &t2);
    dc.Touch(t2);
  } else {
    for (auto& p : polys) StrokePolyline(dc, pen, p, true, clip);
  }
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int c) {
  if (c < 2) return FALSE;
  INT counts[1] = {c};
  return PolyPolygon(hdc, pts, counts, 1);
}

BOOL platform::PolygonInColor(HDC hdc, const POINT* pts, int count, COLORREF clr) {
  if (!pts || count < 2) return FALSE;
  {
    // The inner block ends this lock before the fallback below, whose calls take the DC by its
    // handle again.
    DcLock dc(hdc);
    if (!dc || !dc->surf) return FALSE;
    RECT clip;
    if (TakesSmallPolygon(*dc, count, &clip)) {
      // The pixels of DC_PEN and DC_BRUSH in that colour: a one-pixel
      // solid outline and a solid fill through the DC's raster operation.
      PenInfo pen;
      pen.none = false;
      pen.paint = SolidPaint(*dc->surf, clr, dc->st.rop2);
      DrawSmallPolygon(dc, pts, count, clip, pen, SolidPaint(*dc->surf, clr, dc->st.rop2));
      return TRUE;
    }
  }
  // The fallback borrows the stock DC pen and brush, and keeps the previous objects and colours so
  // that the DC is left as it was found. Only the low 24 bits of the colour are passed on.
  const HGDIOBJ hOldPen = SelectObject(hdc, GetStockObject(DC_PEN));
  const HGDIOBJ hOldBrush = SelectObject(hdc, GetStockObject(DC_BRUSH));
  const COLORREF clrOldPen = SetDCPenColor(hdc, clr & 0xFFFFFF);
  const COLORREF clrOldBrush = SetDCBrushColor(hdc, clr & 0xFFFFFF);
  const BOOL bDone = Polygon(hdc, pts, count);
  SetDCBrushColor(hdc, clrOldBrush);
  SetDCPenColor(hdc, clrOldPen);
  // A null old object means the selection failed, so there is nothing to put back.
  if (hOldBrush) SelectObject(hdc, hOldBrush);
  if (hOldPen) SelectObject(hdc, hOldPen);
  return bDone;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Arc, false);
}
BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Arc, true);
}
BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Pie, false);
}
BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Chord, false);
}

// Works in logical units and leaves the mapping to the line calls. With centre (100, 100), radius
// 50, start 0 and sweep 90 it takes 39 steps from (150, 100) to (100, 50).
BOOL AngleArc(HDC hdc, int x, int y, DWORD r, FLOAT start, FLOAT sweep) {
  std::vector<POINT> pts;
  double a0 = start * kPi / 180, sw = sweep * kPi / 180;
  int steps = std::clamp((int)(std::fabs(sw) * r / 2), 4, 720);
  for (int i = 0; i <= steps; ++i) {
    double a = a0 + sw * i / steps;
    pts.push_back(POINT{(LONG)std::lround(x + r * std::cos(a)), (LONG)std::lround(y - r * std::sin(a))});
  }
  // LineTo joins the current position to the arc's first point and leaves the position there, so
  // PolylineTo continues from the second point. At least four steps are taken, so both points
  // exist.
  if (!LineTo(hdc, pts.front().x, pts.front().y)) return FALSE;
  return PolylineTo(hdc, pts.data() + 1, (DWORD)(pts.size() - 1));
}
