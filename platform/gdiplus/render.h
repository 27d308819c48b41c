// Shared pieces of the drawing calls: brushes and pens as cairo sources and
// strokes, and the run of one drawing call through a canvas session.
#pragma once

#include <cairo.h>

#include <functional>

#include "platform/gdiplus/canvas.h"

namespace Gdiplus {

// Sets a brush as the source in the current user space (world coordinates).
// `shift` is added to texture coordinates so texels line up with pixel
// centres. False for an unusable brush.
bool SetBrushSource(cairo_t* cr, const Brush* brush, double shift, InterpolationMode mode);
// Strokes the current path with a pen; a width below one device pixel
// draws one pixel wide.
bool StrokeWithPen(cairo_t* cr, const Pen* pen, double shift, InterpolationMode mode);

// Page pixels per unit.
double UnitPixels(Unit unit, REAL dpi, REAL displayUnit);

struct GraphicsAccess {
  // World to page pixels (world transform, page unit and scale).
  static cairo_matrix_t WorldToPage(const Graphics& g);
  static const Graphics::State& State(const Graphics& g) { return g.st_; }
  static Canvas* GetCanvas(const Graphics& g) { return g.canvas_.get(); }
  static Status Fail(const Graphics& g, Status s) { return g.SetStatus(s); }
  // Combines the clip with a region in page coordinates.
  static Status SetClipNode(Graphics& g, const std::shared_ptr<const RegionNode>& node, CombineMode mode);

  // One drawing call. `bounds` (world coordinates) holds what the drawing
  // may touch, `pad` widens it by pen widths (world units). `shapes` puts
  // pixel centres on whole coordinates (the default pixel offset).
  // `draw` gets a context in world coordinates and the world-to-surface matrix.
  // A null `bounds` means all the graphics may reach (Clear).
  static Status Run(const Graphics& g, const RectF* bounds, double pad, bool shapes,
                    const std::function<bool(cairo_t*, const cairo_matrix_t&)>& draw);
};

// The bounds of a rectangle after a transform.
RectF TransformBounds(const cairo_matrix_t& m, const RectF& r);

}  // namespace Gdiplus
