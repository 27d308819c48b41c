// Path geometry shared by paths, regions and the shape calls: arcs as
// cubic curves, path points as a cairo path, and the tight bounds of a path.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/gdiplus/gdiplus_path.h"

namespace Gdiplus {

// The parameter on the unit circle of the point of the ellipse that lies at
// `deg` degrees from the centre: angles are measured on the ellipse.
double EllipseParam(double deg, double rx, double ry);

// The arc of the ellipse in r from `start` over `sweep` degrees (clamped to
// a full turn): its start point, then three points per cubic segment, each
// segment at most a quarter turn.
std::vector<PointF> ArcBeziers(const RectF& r, double start, double sweep);

// Adds the figures of a path to cr's current path. A figure's first point
// moves; a Bézier point without its two partners counts as a line.
void AppendCairoPath(cairo_t* cr, const std::vector<PointF>& pts, const std::vector<BYTE>& types);

// The bounds of the outline, curves by their true extremes; false when the
// path has no points.
bool PathBounds(const std::vector<PointF>& pts, const std::vector<BYTE>& types, RectF* out);

// Whether (x, y) lies inside the filled path.
bool PathContains(const std::vector<PointF>& pts, const std::vector<BYTE>& types, FillMode mode, double x,
                  double y);

}  // namespace Gdiplus
