// The inside of a Region: an immutable tree whose leaves are the empty and
// the infinite area, rectangles and paths, and whose inner nodes combine
// two subtrees. Graphics keeps its clip as such a tree in page pixels.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdiplus/gdiplus_region.h"

namespace Gdiplus {

struct RegionNode {
  enum Kind { Empty, Infinite, Box, Path, Combine } kind = Empty;
  RectF rect;               // Box: width and height positive
  std::vector<PointF> pts;  // Path
  std::vector<BYTE> types;
  FillMode fill = FillModeAlternate;
  CombineMode mode = CombineModeReplace;  // Combine: a `mode` b
  std::shared_ptr<const RegionNode> a, b;
};
typedef std::shared_ptr<const RegionNode> RegionRef;

RegionRef EmptyRegion();
RegionRef InfiniteRegion();
RegionRef RectRegion(const RectF& r);
RegionRef PathRegion(const GraphicsPath& path);
// a combined with b; the easy cases fold to leaves.
RegionRef CombineRegions(const RegionRef& a, const RegionRef& b, CombineMode mode);
RegionRef TransformRegion(const RegionRef& r, const cairo_matrix_t& m);

bool RegionContains(const RegionRef& r, double x, double y);
// Bounds in the region's coordinates; *infinite when unbounded.
RectF RegionBounds(const RegionRef& r, bool* infinite);
// The pixels (centres inside) of a region in pixel coordinates, within limit.
platform::Region RegionPixels(const RegionRef& r, const RECT& limit);

// The library's stand-in for the infinite plane.
constexpr REAL kInfiniteOrigin = -4194304.0f;
constexpr REAL kInfiniteSize = 8388608.0f;

struct RegionAccess {
  static const RegionRef& Root(const Region& r) { return r.root_; }
  static void SetRoot(Region& r, RegionRef root) { r.root_ = std::move(root); }
};

}  // namespace Gdiplus
