// Lines, rectangles, ellipses, arcs, pies and polygons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdiplus/pathgeom.h"
#include "platform/gdiplus/render.h"

namespace Gdiplus {

namespace {

using Access = GraphicsAccess;

// Gives the same area with a positive size, moving the corner to the top left: X 10 with Width -4
// becomes X 6 with Width 4. The bounds, the empty-area tests and the winding of several rectangles
// count on this form.
RectF Norm(const RectF& r) {
  RectF o = r;
  if (o.Width < 0) o.X += o.Width, o.Width = -o.Width;
  if (o.Height < 0) o.Y += o.Height, o.Height = -o.Height;
  return o;
}

RectF F(const Rect& r) { return RectF((REAL)r.X, (REAL)r.Y, (REAL)r.Width, (REAL)r.Height); }

// Smallest box around n points. It reads p[0] before the loop, so n must be at least 1; the
// callers refuse shorter input first. A level or upright line gives a box with a side of zero.
RectF PointsBounds(const PointF* p, int n) {
  REAL x0 = p[0].X, y0 = p[0].Y, x1 = x0, y1 = y0;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, p[i].X), y0 = std::min(y0, p[i].Y);
    x1 = std::max(x1, p[i].X), y1 = std::max(y1, p[i].Y);
  }
  return RectF(x0, y0, x1 - x0, y1 - y0);
}

// Makes a copy that the caller must keep alive while the PointF overload draws from it. A null p
// gives an empty vector.
std::vector<PointF> ToF(const Point* p, int n) {
  std::vector<PointF> v;
  for (int i = 0; p && i < n; ++i) v.emplace_back((REAL)p[i].X, (REAL)p[i].Y);
  return v;
}

// Adds a unit circle in a space moved and stretched to r, so 200 by 100 gives radii 100 and 50.
// Neither side may be zero, since cairo refuses a scale that can't be inverted; FillEllipse and
// DrawEllipse return early for such rectangles.
void EllipsePath(cairo_t* cr, const RectF& r) {
  cairo_save(cr);
  cairo_translate(cr, r.X + r.Width / 2.0, r.Y + r.Height / 2.0);
  cairo_scale(cr, r.Width / 2.0, r.Height / 2.0);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // Cairo stores path points already transformed, so the ellipse stays put while the matrix goes
  // back. A later stroke then uses a pen that is not stretched by r.
  cairo_restore(cr);
}

// An arc (and, for a pie, the two radii) of the ellipse in r.
void ArcPath(cairo_t* cr, const RectF& r, double start, double sweep, bool pie) {
  // More than a full turn adds nothing: 720 becomes 360 and -400 becomes -360.
  sweep = std::clamp(sweep, -360.0, 360.0);
  double rx = r.Width / 2.0, ry = r.Height / 2.0;
  double t0 = EllipseParam(start, rx, ry), t1 = EllipseParam(start + sweep, rx, ry);
  // A full turn is set as exactly 2 pi from t0, since start and start + 360 are the same direction
  // and could otherwise give an arc of no length.
  if (std::fabs(sweep) >= 360) t1 = t0 + (sweep > 0 ? 2 * M_PI : -2 * M_PI);
  cairo_save(cr);
  cairo_translate(cr, r.X + rx, r.Y + ry);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  // The centre comes first: cairo_arc then adds the line from it to the start of the arc, and
  // closing the path adds the other radius.
  if (pie) cairo_move_to(cr, 0, 0);
  // A negative sweep needs cairo_arc_negative, because cairo_arc adds whole turns until the end
  // angle is past the start and would draw the rest of the ellipse instead.
  if (sweep >= 0)
    cairo_arc(cr, 0, 0, 1, t0, t1);
  else
    cairo_arc_negative(cr, 0, 0, 1, t0, t1);
  if (pie) cairo_close_path(cr);
  cairo_restore(cr);
}

// Extra room around a stroke's bounds. Pens thinner than 1 count as 1, so width 0.5 with joins 6
// gives 6, and width 3 gives 18. Callers pass 6 for shapes that may have sharp corners, where a
// mitre reaches far past the point, and 1 for rectangles, ellipses and open arcs.
double Pad(const Pen* pen, double joins) { return pen ? std::max<double>(pen->GetWidth(), 1) * joins : 0; }

InterpolationMode Interp(const Graphics& g) { return Access::State(g).interpolation; }

// GDI+ by default has pixel centres on whole coordinates, cairo on halves, hence the 0.5. The two
// half-pixel modes already agree with cairo.
double Shift(const Graphics& g) {
  PixelOffsetMode m = Access::State(g).pixelOffset;
  return m == PixelOffsetModeHalf || m == PixelOffsetModeHighQuality ? 0 : 0.5;
}

// Common end of the area calls. It rejects a null brush, so callers need that check only where
// they return before getting here. The path callbacks capture their caller's locals by reference
// and must not be kept after this call.
Status Fill(const Graphics& g, const Brush* brush, const RectF& bounds, cairo_fill_rule_t rule,
            const std::function<void(cairo_t*)>& path) {
  if (!brush) return Access::Fail(g, InvalidParameter);
  return Access::Run(g, &bounds, 0, true, [&](cairo_t* cr, const cairo_matrix_t&) {
    if (!SetBrushSource(cr, brush, Shift(g), Interp(g))) return false;
    path(cr);
    cairo_set_fill_rule(cr, rule);
    cairo_fill(cr);
    return true;
  });
}

// Counterpart of Fill for pens. The bounds passed in are those of the bare shape; Pad accounts for
// the thickness of the pen.
Status Stroke(const Graphics& g, const Pen* pen, const RectF& bounds, double joins,
              const std::function<void(cairo_t*)>& path) {
  if (!pen) return Access::Fail(g, InvalidParameter);
  return Access::Run(g, &bounds, Pad(pen, joins), true, [&](cairo_t* cr, const cairo_matrix_t&) {
    path(cr);
    return StrokeWithPen(cr, pen, Shift(g), Interp(g));
  });
}

}  // namespace

// Areas.

Status Graphics::FillRectangle(const Brush* brush, const RectF& rect) { return FillRectangles(brush, &rect, 1); }
Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  return FillRectangle(brush, RectF(x, y, w, h));
}
Status Graphics::FillRectangle(const Brush* brush, const Rect& rect) { return FillRectangle(brush, F(rect)); }
Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT w, INT h) {
  return FillRectangle(brush, RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h));
}

// All rectangles go into one path and one fill, so a half-transparent brush does not build up
// where they overlap. This takes the winding rule together with Norm: the rectangles all turn the
// same way and an overlap counts 2, where even-odd would leave a hole and a flipped rectangle
// would cancel to 0.
Status Graphics::FillRectangles(const Brush* brush, const RectF* rects, INT count) {
  if (!rects || count <= 0) return SetStatus(InvalidParameter);
  RectF b = Norm(rects[0]);
  for (int i = 1; i < count; ++i) RectF::Union(b, b, Norm(rects[i]));
  return Fill(*this, brush, b, CAIRO_FILL_RULE_WINDING, [&](cairo_t* cr) {
    for (int i = 0; i < count; ++i) {
      RectF r = Norm(rects[i]);
      cairo_rectangle(cr, r.X, r.Y, r.Width, r.Height);
    }
  });
}

Status Graphics::FillRectangles(const Brush* brush, const Rect* rects, INT count) {
  if (!rects || count <= 0) return SetStatus(InvalidParameter);
  std::vector<RectF> v;
  for (int i = 0; i < count; ++i) v.push_back(F(rects[i]));
  return FillRectangles(brush, v.data(), count);
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& rect) {
  RectF r = Norm(rect);
  // An empty ellipse is a success that draws nothing, but a null brush is still an error.
  if (r.IsEmptyArea()) return brush ? Ok : SetStatus(InvalidParameter);
  return Fill(*this, brush, r, CAIRO_FILL_RULE_WINDING, [&](cairo_t* cr) { EllipsePath(cr, r); });
}
Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h) {
  return FillEllipse(brush, RectF(x, y, w, h));
}
Status Graphics::FillEllipse(const Brush* brush, const Rect& rect) { return FillEllipse(brush, F(rect)); }
Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT w, INT h) {
  return FillEllipse(brush, RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h));
}

Status Graphics::FillPie(const Brush* brush, const RectF& rect, REAL start, REAL sweep) {
  RectF r = Norm(rect);
  if (r.IsEmptyArea() || sweep == 0) return brush ? Ok : SetStatus(InvalidParameter);
  // A NaN would pass through std::clamp in ArcPath and reach cairo as an angle, so such input
  // stops here.
  if (!std::isfinite(start) || !std::isfinite(sweep)) return SetStatus(InvalidParameter);
  return Fill(*this, brush, r, CAIRO_FILL_RULE_WINDING, [&](cairo_t* cr) { ArcPath(cr, r, start, sweep, true); });
}
Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  return FillPie(brush, RectF(x, y, w, h), start, sweep);
}
Status Graphics::FillPie(const Brush* brush, const Rect& rect, REAL start, REAL sweep) {
  return FillPie(brush, F(rect), start, sweep);
}
Status Graphics::FillPie(const Brush* brush, INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
  return FillPie(brush, RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h), start, sweep);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* pts, INT count, FillMode mode) {
  if (!pts || count < 0) return SetStatus(InvalidParameter);
  // Fewer than three points enclose no area, so there is nothing to fill and the call succeeds if
  // it has a brush.
  if (count < 3) return brush ? Ok : SetStatus(InvalidParameter);
  // A mode other than FillModeWinding means even-odd. In a five-pointed star drawn in one go,
  // even-odd leaves the middle empty and winding fills it.
  return Fill(*this, brush, PointsBounds(pts, count),
              mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD, [&](cairo_t* cr) {
                cairo_move_to(cr, pts[0].X, pts[0].Y);
                for (int i = 1; i < count; ++i) cairo_line_to(cr, pts[i].X, pts[i].Y);
                cairo_close_path(cr);
              });
}
Status Graphics::FillPolygon(const Brush* brush, const Point* pts, INT count, FillMode mode) {
  if (!pts || count < 0) return SetStatus(InvalidParameter);
  auto v = ToF(pts, count);
  return FillPolygon(brush, v.data(), count, mode);
}

// Lines.

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  PointF p[2] = {PointF(x1, y1), PointF(x2, y2)};
  return DrawLines(pen, p, 2);
}
Status Graphics::DrawLine(const Pen* pen, const PointF& p1, const PointF& p2) {
  return DrawLine(pen, p1.X, p1.Y, p2.X, p2.Y);
}
Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
  return DrawLine(pen, (REAL)x1, (REAL)y1, (REAL)x2, (REAL)y2);
}
Status Graphics::DrawLine(const Pen* pen, const Point& p1, const Point& p2) {
  return DrawLine(pen, p1.X, p1.Y, p2.X, p2.Y);
}

// The path is one open figure, so inner points get the pen's joins and only the two ends get caps.
Status Graphics::DrawLines(const Pen* pen, const PointF* pts, INT count) {
  if (!pts || count < 2) return SetStatus(InvalidParameter);
  return Stroke(*this, pen, PointsBounds(pts, count), 6, [&](cairo_t* cr) {
    cairo_move_to(cr, pts[0].X, pts[0].Y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, pts[i].X, pts[i].Y);
  });
}
Status Graphics::DrawLines(const Pen* pen, const Point* pts, INT count) {
  if (!pts || count < 2) return SetStatus(InvalidParameter);
  auto v = ToF(pts, count);
  return DrawLines(pen, v.data(), count);
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& rect) { return DrawRectangles(pen, &rect, 1); }
Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL w, REAL h) {
  return DrawRectangle(pen, RectF(x, y, w, h));
}
Status Graphics::DrawRectangle(const Pen* pen, const Rect& rect) { return DrawRectangle(pen, F(rect)); }
Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT w, INT h) {
  return DrawRectangle(pen, RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h));
}

Status Graphics::DrawRectangles(const Pen* pen, const RectF* rects, INT count) {
  if (!rects || count <= 0) return SetStatus(InvalidParameter);
  RectF b = Norm(rects[0]);
  for (int i = 1; i < count; ++i) RectF::Union(b, b, Norm(rects[i]));
  // A margin of 1 is enough for right angles: the mitre reaches half the width times 1.41 from the
  // corner, 2.83 for a pen of width 4, and Pad gives 4.
  return Stroke(*this, pen, b, 1, [&](cairo_t* cr) {
    for (int i = 0; i < count; ++i) {
      RectF r = Norm(rects[i]);
      cairo_rectangle(cr, r.X, r.Y, r.Width, r.Height);
    }
  });
}
Status Graphics::DrawRectangles(const Pen* pen, const Rect* rects, INT count) {
  if (!rects || count <= 0) return SetStatus(InvalidParameter);
  std::vector<RectF> v;
  for (int i = 0; i < count; ++i) v.push_back(F(rects[i]));
  return DrawRectangles(pen, v.data(), count);
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& rect) {
  RectF r = Norm(rect);
  if (r.IsEmptyArea()) return pen ? Ok : SetStatus(InvalidParameter);
  return Stroke(*this, pen, r, 1, [&](cairo_t* cr) { EllipsePath(cr, r); });
}
Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h) {
  return DrawEllipse(pen, RectF(x, y, w, h));
}
Status Graphics::DrawEllipse(const Pen* pen, const Rect& rect) { return DrawEllipse(pen, F(rect)); }
Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT w, INT h) {
  return DrawEllipse(pen, RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h));
}

Status Graphics::DrawArc(const Pen* pen, const RectF& rect, REAL start, REAL sweep) {
  RectF r = Norm(rect);
  if (r.IsEmptyArea() || sweep == 0) return pen ? Ok : SetStatus(InvalidParameter);
  if (!std::isfinite(start) || !std::isfinite(sweep)) return SetStatus(InvalidParameter);
  return Stroke(*this, pen, r, 1, [&](cairo_t* cr) { ArcPath(cr, r, start, sweep, false); });
}
Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  return DrawArc(pen, RectF(x, y, w, h), start, sweep);
}
Status Graphics::DrawArc(const Pen* pen, const Rect& rect, REAL start, REAL sweep) {
  return DrawArc(pen, F(rect), start, sweep);
}
Status Graphics::DrawArc(const Pen* pen, INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
  return DrawArc(pen, RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h), start, sweep);
}

Status Graphics::DrawPie(const Pen* pen, const RectF& rect, REAL start, REAL sweep) {
  RectF r = Norm(rect);
  if (r.IsEmptyArea() || sweep == 0) return pen ? Ok : SetStatus(InvalidParameter);
  if (!std::isfinite(start) || !std::isfinite(sweep)) return SetStatus(InvalidParameter);
  // Takes 6 where DrawArc takes 1, because the radii form corners, and a thin slice has a very
  // sharp one at the centre.
  return Stroke(*this, pen, r, 6, [&](cairo_t* cr) { ArcPath(cr, r, start, sweep, true); });
}
Status Graphics::DrawPie(const Pen* pen, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
  return DrawPie(pen, RectF(x, y, w, h), start, sweep);
}
Status Graphics::DrawPie(const Pen* pen, const Rect& rect, REAL start, REAL sweep) {
  return DrawPie(pen, F(rect), start, sweep);
}
Status Graphics::DrawPie(const Pen* pen, INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
  return DrawPie(pen, RectF((REAL)x, (REAL)y, (REAL)w, (REAL)h), start, sweep);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* pts, INT count) {
  if (!pts || count < 2) return SetStatus(InvalidParameter);
  return Stroke(*this, pen, PointsBounds(pts, count), 6, [&](cairo_t* cr) {
    cairo_move_to(cr, pts[0].X, pts[0].Y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, pts[i].X, pts[i].Y);
    // Closing gives the first point a join like the others; a plain line back to it would leave
    // two caps there.
    cairo_close_path(cr);
  });
}
Status Graphics::DrawPolygon(const Pen* pen, const Point* pts, INT count) {
  if (!pts || count < 2) return SetStatus(InvalidParameter);
  auto v = ToF(pts, count);
  return DrawPolygon(pen, v.data(), count);
}

// Paths.

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
  if (!brush || !path) return SetStatus(InvalidParameter);
  RectF b;
  // When PathBounds finds no box there is nothing to fill, and that counts as success.
  if (!PathBounds(path->points(), path->types(), &b)) return Ok;
  return Fill(*this, brush, b,
              path->GetFillMode() == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD,
              [&](cairo_t* cr) {
                // Filling closes every figure.
                AppendCairoPath(cr, path->points(), path->types());
              });
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
  if (!pen || !path) return SetStatus(InvalidParameter);
  RectF b;
  if (!PathBounds(path->points(), path->types(), &b)) return Ok;
  return Stroke(*this, pen, b, 6, [&](cairo_t* cr) { AppendCairoPath(cr, path->points(), path->types()); });
}

}  // namespace Gdiplus
