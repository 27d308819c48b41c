/*
 * Converts arcs to cubic curves and replays GDI+ point and type arrays into cairo, then measures
 * or hit-tests them. ArcBeziers gets its end angles from EllipseParam, and PathContains asks cairo
 * about the path that AppendCairoPath builds, while PathBounds walks the arrays itself and leaves
 * curve extremes to CubicRange. No state is kept between calls. Points and types pair up by index,
 * and the shorter array sets the length walked.
 */
#include "platform/gdiplus/pathgeom.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

// atan2 loses whole turns, so only the nearest signed difference is added back to th. With rx =
// 200 and ry = 100, 45 degrees gives about 63.4, and 405 gives 423.4 rather than 63.4.
double EllipseParam(double deg, double rx, double ry) {
  double th = deg * M_PI / 180.0;
  double t = std::atan2(rx * std::sin(th), ry * std::cos(th));
  double d = std::remainder(t - th, 2 * M_PI);
  return th + d;
}

std::vector<PointF> ArcBeziers(const RectF& r, double start, double sweep) {
  sweep = std::clamp(sweep, -360.0, 360.0);
  double rx = r.Width / 2.0, ry = r.Height / 2.0, cx = r.X + rx, cy = r.Y + ry;
  double t0 = EllipseParam(start, rx, ry), t1 = EllipseParam(start + sweep, rx, ry);
  // A full turn is set from t0 directly, so rounding in the two conversions cannot change its
  // length.
  if (std::fabs(sweep) >= 360) t1 = t0 + (sweep > 0 ? 2 * M_PI : -2 * M_PI);
  // The parameters must run the way the sweep does.
  if (sweep > 0 && t1 < t0) t1 += 2 * M_PI;
  if (sweep < 0 && t1 > t0) t1 -= 2 * M_PI;
  // The 1e-9 stops a quarter turn that rounding pushed just over 1 from splitting in two. A zero
  // sweep still yields one segment, all at the start point.
  int n = std::max(1, (int)std::ceil(std::fabs(t1 - t0) / (M_PI / 2) - 1e-9));
  double step = (t1 - t0) / n;
  // Handle length for one segment, about 0.5523 for a quarter turn. It takes the sign of step, so
  // the handles turn round with a negative sweep.
  double k = 4.0 / 3.0 * std::tan(step / 4);
  auto at = [&](double x, double y) { return PointF((REAL)(cx + rx * x), (REAL)(cy + ry * y)); };
  std::vector<PointF> out;
  out.push_back(at(std::cos(t0), std::sin(t0)));
  for (int i = 0; i < n; ++i) {
    double a = t0 + step * i, b = a + step;
    double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    out.push_back(at(ca - k * sa, sa + k * ca));
    out.push_back(at(cb + k * sb, sb - k * cb));
    out.push_back(at(cb, sb));
  }
  return out;
}

void AppendCairoPath(cairo_t* cr, const std::vector<PointF>& pts, const std::vector<BYTE>& types) {
  size_t n = std::min(pts.size(), types.size());
  bool open = false;
  for (size_t i = 0; i < n; ++i) {
    BYTE kind = types[i] & PathPointTypePathTypeMask;
    bool close = (types[i] & PathPointTypeCloseSubpath) != 0;
    size_t last = i;
    // After a close, the next point begins a new figure whatever its type says.
    if (!open || kind == PathPointTypeStart) {
      cairo_new_sub_path(cr);
      cairo_move_to(cr, pts[i].X, pts[i].Y);
      open = true;
    } else if (kind == PathPointTypeBezier && i + 2 < n &&
               (types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeBezier &&
               (types[i + 2] & PathPointTypePathTypeMask) == PathPointTypeBezier) {
      cairo_curve_to(cr, pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y, pts[i + 2].X, pts[i + 2].Y);
      last = i + 2;
      // A curve's close flag is read from its end point, not from its first control point.
      close = (types[last] & PathPointTypeCloseSubpath) != 0;
    } else {
      cairo_line_to(cr, pts[i].X, pts[i].Y);
    }
    i = last;
    if (close) {
      cairo_close_path(cr);
      open = false;
    }
  }
}

namespace {

// Extremes of one coordinate of a cubic segment.
void CubicRange(double p0, double p1, double p2, double p3, double* lo, double* hi) {
  *lo = std::min(*lo, std::min(p0, p3));
  *hi = std::max(*hi, std::max(p0, p3));
  // The segment lies within the range of its four points: with the inner
  // two inside the range so far, it reaches no further.
  if (p1 >= *lo && p1 <= *hi && p2 >= *lo && p2 <= *hi) return;
  // Roots of the derivative a t^2 + b t + c.
  double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
  double ts[2];
  int nt = 0;
  if (std::fabs(a) < 1e-12) {
    // With no cubic term the derivative is linear. For 0, 10, 10, 0: a = 0, b = -20, c = 10, so t
    // = 0.5 and the extreme is 7.5, not 10.
    if (std::fabs(b) > 1e-12) ts[nt++] = -c / b;
  } else {
    double d = b * b - 4 * a * c;
    if (d >= 0) {
      double s = std::sqrt(d);
      ts[nt++] = (-b + s) / (2 * a);
      ts[nt++] = (-b - s) / (2 * a);
    }
  }
  for (int i = 0; i < nt; ++i) {
    double t = ts[i];
    // Roots at 0 or 1 are the end points, already counted; the negated test also drops NaN.
    if (!(t > 0 && t < 1)) continue;
    double u = 1 - t;
    double v = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    *lo = std::min(*lo, v);
    *hi = std::max(*hi, v);
  }
}

}  // namespace

bool PathBounds(const std::vector<PointF>& pts, const std::vector<BYTE>& types, RectF* out) {
  size_t n = std::min(pts.size(), types.size());
  if (n == 0) return false;
  double x0 = pts[0].X, x1 = x0, y0 = pts[0].Y, y1 = y0;
  for (size_t i = 1; i < n; ++i) {
    // A curve starts at the point before it, so one that follows a closed figure has no start and
    // its points count singly.
    if ((types[i] & PathPointTypePathTypeMask) == PathPointTypeBezier && i + 2 < n &&
        (types[i - 1] & PathPointTypeCloseSubpath) == 0) {
      const PointF &a = pts[i - 1], &b = pts[i], &c = pts[i + 1], &d = pts[i + 2];
      CubicRange(a.X, b.X, c.X, d.X, &x0, &x1);
      CubicRange(a.Y, b.Y, c.Y, d.Y, &y0, &y1);
      i += 2;
      continue;
    }
    x0 = std::min<double>(x0, pts[i].X), x1 = std::max<double>(x1, pts[i].X);
    y0 = std::min<double>(y0, pts[i].Y), y1 = std::max<double>(y1, pts[i].Y);
  }
  *out = RectF((REAL)x0, (REAL)y0, (REAL)(x1 - x0), (REAL)(y1 - y0));
  return true;
}

bool PathContains(const std::vector<PointF>& pts, const std::vector<BYTE>& types, FillMode mode, double x,
                  double y) {
  if (pts.empty()) return false;
  // cairo needs some target to make a context; cairo_in_fill ignores the surface's size, so one
  // pixel is enough.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(s);
  AppendCairoPath(cr, pts, types);
  cairo_set_fill_rule(cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  bool in = cairo_in_fill(cr, x, y);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return in;
}

}  // namespace Gdiplus
