// Areas of the plane made of rectangles and paths by union, intersection
// and the other combine modes: a Graphics' clipping, hit testing, and a GDI
// region when a window needs one. A new region is infinite.
#pragma once

#include <memory>

#include "platform/gdiplus/gdiplus_path.h"

namespace Gdiplus {

struct RegionNode;
struct RegionAccess;

class Region : public GdiplusBase {
 public:
  Region();
  explicit Region(const RectF& rect);
  explicit Region(const Rect& rect);
  explicit Region(const GraphicsPath* path);
  ~Region();
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  Region* Clone() const;

  Status MakeInfinite();
  Status MakeEmpty();
  Status Intersect(const RectF& rect);
  Status Intersect(const Rect& rect);
  Status Intersect(const GraphicsPath* path);
  Status Intersect(const Region* region);
  Status Union(const RectF& rect);
  Status Union(const Rect& rect);
  Status Union(const GraphicsPath* path);
  Status Union(const Region* region);
  Status Xor(const RectF& rect);
  Status Xor(const Rect& rect);
  Status Xor(const GraphicsPath* path);
  Status Xor(const Region* region);
  // What lies in this region but not in the argument.
  Status Exclude(const RectF& rect);
  Status Exclude(const Rect& rect);
  Status Exclude(const GraphicsPath* path);
  Status Exclude(const Region* region);
  // What lies in the argument but not in this region.
  Status Complement(const RectF& rect);
  Status Complement(const Rect& rect);
  Status Complement(const GraphicsPath* path);
  Status Complement(const Region* region);
  Status Translate(REAL dx, REAL dy);
  Status Translate(INT dx, INT dy);

  // The bounds, in the region's own coordinates; an infinite region gives
  // the library's huge square (-4194304, -4194304, 8388608, 8388608).
  Status GetBounds(RectF* rect, const Graphics* g) const;
  Status GetBounds(Rect* rect, const Graphics* g) const;
  // The region on g's device (through its world transform and page unit)
  // as a GDI region the caller deletes; null for an infinite region.
  HRGN GetHRGN(const Graphics* g) const;
  BOOL IsEmpty(const Graphics* g) const;
  BOOL IsInfinite(const Graphics* g) const;
  BOOL IsVisible(const PointF& p, const Graphics* g = nullptr) const;
  BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
  BOOL IsVisible(const Point& p, const Graphics* g = nullptr) const;
  BOOL IsVisible(INT x, INT y, const Graphics* g = nullptr) const;
  Status GetLastStatus() const;

 private:
  friend struct RegionAccess;
  Status SetStatus(Status s) const;
  Status Combine(CombineMode mode, const RectF& rect);
  Status Combine(CombineMode mode, const GraphicsPath* path);
  Status Combine(CombineMode mode, const Region* region);
  std::shared_ptr<const RegionNode> root_;
  mutable Status last_ = Ok;
};

}  // namespace Gdiplus
