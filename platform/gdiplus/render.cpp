/*
 * Translates GDI+ brushes, pens, units and rectangles into cairo terms. StrokeWithPen first has
 * SetBrushSource install the paint, then derives line width, caps, joins and dashes and strokes
 * the current path. Callers must therefore set the matrix and build the path on cr beforehand.
 * State passes between the functions only through the cairo context.
 */
#include "platform/gdiplus/render.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus {

namespace {

void AddStop(cairo_pattern_t* p, double pos, const Color& c) {
  cairo_pattern_add_color_stop_rgba(p, pos, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}

cairo_filter_t Filter(InterpolationMode m) {
  switch (m) {
    case InterpolationModeNearestNeighbor:
      return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQuality:
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic:
    case InterpolationModeBicubic:
      return CAIRO_FILTER_GOOD;
    default:
      return CAIRO_FILTER_BILINEAR;
  }
}

}  // namespace

// False means there is nothing to paint with, and cr then keeps its previous source, so the caller
// must not go on to fill.
bool SetBrushSource(cairo_t* cr, const Brush* brush, double shift, InterpolationMode mode) {
  if (!brush) return false;
  switch (brush->GetType()) {
    case BrushTypeSolidColor: {
      Color c;
      static_cast<const SolidBrush*>(brush)->GetColor(&c);
      cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
      return true;
    }
    case BrushTypeLinearGradient: {
      auto* lg = static_cast<const LinearGradientBrush*>(brush);
      PointF a = lg->start(), b = lg->end();
      // A gradient whose end points coincide has no direction to run in.
      if (a.X == b.X && a.Y == b.Y) return false;
      cairo_pattern_t* p = cairo_pattern_create_linear(a.X, a.Y, b.X, b.Y);
      for (auto& s : lg->stops()) AddStop(p, s.first, s.second);
      WrapMode w = lg->GetWrapMode();
      cairo_pattern_set_extend(p, w == WrapModeTile ? CAIRO_EXTEND_REPEAT
                                  : w == WrapModeClamp ? CAIRO_EXTEND_PAD
                                                       : CAIRO_EXTEND_REFLECT);
      cairo_set_source(cr, p);
      // cairo_set_source takes its own reference, so the local one is released here.
      cairo_pattern_destroy(p);
      return true;
    }
    case BrushTypeTextureFill: {
      auto* tb = static_cast<const TextureBrush*>(brush);
      auto& px = tb->pixels();
      if (!px || !px->ok()) return false;
      cairo_pattern_t* p = cairo_pattern_create_for_surface(px->surf);
      cairo_matrix_t m;
      // A pattern matrix maps user space to texture space, hence the minus: with offset 10 and
      // shift 0, user x = 10 reads texture x = 0.
      cairo_matrix_init_translate(&m, shift - tb->offset().X, shift - tb->offset().Y);
      cairo_pattern_set_matrix(p, &m);
      WrapMode w = tb->GetWrapMode();
      cairo_pattern_set_extend(p, w == WrapModeTile ? CAIRO_EXTEND_REPEAT
                                  : w == WrapModeClamp ? CAIRO_EXTEND_NONE
                                                       : CAIRO_EXTEND_REFLECT);
      cairo_pattern_set_filter(p, Filter(mode));
      cairo_set_source(cr, p);
      cairo_pattern_destroy(p);
      return true;
    }
    default:
      return false;
  }
}

bool StrokeWithPen(cairo_t* cr, const Pen* pen, double shift, InterpolationMode mode) {
  if (!pen || !SetBrushSource(cr, pen->brush(), shift, mode)) {
    // cairo_stroke clears the path on success, so it is cleared here too; otherwise it would leak
    // into the next drawing call.
    cairo_new_path(cr);
    return false;
  }
  double ux = 1, uy = 0, vx = 0, vy = 1;
  cairo_user_to_device_distance(cr, &ux, &uy);
  cairo_user_to_device_distance(cr, &vx, &vy);
  // The root of the determinant is the mean scale of the two axes: 2 by 8 gives 4.
  double scale = std::sqrt(std::fabs(ux * vy - uy * vx));
  double w = pen->GetWidth();
  // Keeps lines at least one device pixel wide: width 0.1 at scale 4 covers 0.4 pixels, so w
  // becomes 0.25. A scale of zero is left alone to avoid dividing by it.
  if (scale > 0 && w * scale < 1) w = 1 / scale;
  cairo_set_line_width(cr, w);
  // cairo has one cap setting for both ends, and the pen's start cap decides it.
  switch (pen->startCap()) {
    case LineCapSquare:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
      break;
    case LineCapRound:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      break;
    default:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }
  switch (pen->GetLineJoin()) {
    case LineJoinBevel:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
      break;
    case LineJoinRound:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      break;
    default:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  }
  const auto& d = pen->dashes();
  if (!d.empty()) {
    std::vector<double> dd;
    // Dash lengths are multiples of the pen width, so 3 at width 2 gives 6. They use the widened
    // w, and negative entries become 0.
    for (REAL v : d) dd.push_back(std::max(0.0, (double)v * w));
    cairo_set_dash(cr, dd.data(), (int)dd.size(), 0);
  }
  cairo_stroke(cr);
  return true;
}

// Pixels per unit: at 96 dpi a point is 96 / 72, about 1.33. Units not listed count as one pixel.
double UnitPixels(Unit unit, REAL dpi, REAL displayUnit) {
  switch (unit) {
    case UnitDisplay:
      return displayUnit;
    case UnitPoint:
      return dpi / 72.0;
    case UnitInch:
      return dpi;
    case UnitDocument:
      return dpi / 300.0;
    case UnitMillimeter:
      return dpi / 25.4;
    default:
      return 1;
  }
}

// All four corners are mapped, since rotation can make any of them the extreme. Mirroring still
// gives a positive size: X = 2, Width = 3 scaled by -1 becomes X = -5, Width = 3.
RectF TransformBounds(const cairo_matrix_t& m, const RectF& r) {
  double xs[4] = {r.X, r.X + r.Width, r.X, r.X + r.Width};
  double ys[4] = {r.Y, r.Y, r.Y + r.Height, r.Y + r.Height};
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (int i = 0; i < 4; ++i) {
    double x = xs[i], y = ys[i];
    cairo_matrix_transform_point(&m, &x, &y);
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  return RectF((REAL)x0, (REAL)y0, (REAL)(x1 - x0), (REAL)(y1 - y0));
}

}  // namespace Gdiplus
