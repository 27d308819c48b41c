// Compiled alone: file-local names it shares with another file of its folder.
// Region: a tree of rectangles and paths under the combine modes, turned
// into pixels (centres inside) when a clip or a GDI region needs them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdiplus/pathgeom.h"
#include "platform/gdiplus/regiondata.h"
#include "platform/gdiplus/render.h"

namespace Gdiplus {

namespace {

// Keeps NaN and infinities out of the tree; the constructor and Combine both ask it before they
// build a box.
bool Finite(const RectF& r) {
  return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

// Moves the origin so that sizes are not negative: X = 10, Width = -4 becomes X = 6, Width = 4.
// Box nodes rely on this.
RectF Norm(const RectF& r) {
  RectF o = r;
  if (o.Width < 0) o.X += o.Width, o.Width = -o.Width;
  if (o.Height < 0) o.Y += o.Height, o.Height = -o.Height;
  return o;
}

RegionRef Leaf(RegionNode::Kind k) {
  auto n = std::make_shared<RegionNode>();
  n->kind = k;
  return n;
}

// Clamps before the cast, because converting an out-of-range double to LONG is undefined. At 1e9
// either way, the difference of two results still fits in 32 bits.
LONG Px(double v) { return (LONG)std::clamp(v, -1e9, 1e9); }

// The pixels whose centres lie in a path.
platform::Region PathPixels(const RegionNode& n, const RECT& limit) {
  platform::Region out;
  RectF b;
  if (!PathBounds(n.pts, n.types, &b)) return out;
  // One pixel of margin on each side, so that rounding at the path's edge cannot cut off a pixel.
  RECT want{Px(std::floor(b.X) - 1), Px(std::floor(b.Y) - 1), Px(std::ceil(b.GetRight()) + 1),
            Px(std::ceil(b.GetBottom()) + 1)};
  RECT a;
  // Only the overlap with limit is drawn, which keeps a huge path from needing a huge surface.
  if (!IntersectRects(&a, want, limit)) return out;
  int w = a.right - a.left;
  // Strips keep the coverage buffer small for tall paths.
  int strip = std::max(1, (1 << 22) / std::max(1, w));
  std::vector<std::array<int, 3>> spans;
  // Each pass draws up to `strip` rows: a width of 1024 gives 4194304 / 1024 = 4096 rows, and a
  // width above 4194304 gives a single row.
  for (int top = a.top; top < a.bottom; top += strip) {
    int h = std::min(strip, (int)a.bottom - top);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    // cairo hands back an object even on failure, so the status has to be asked and the object
    // still destroyed. The caller then gets an empty region.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return out;
    }
    cairo_t* cr = cairo_create(s);
    // Puts pixel (a.left, top) at the surface's origin; the spans below add the same offsets back.
    cairo_translate(cr, -a.left, -top);
    // Without antialiasing a pixel is either covered or not, so the test against 128 below is a
    // plain in or out.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    AppendCairoPath(cr, n.pts, n.types);
    cairo_set_fill_rule(cr, n.fill == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_destroy(cr);
    // cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    // Rows may be padded, so they are stepped by stride and not by w.
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = data + (size_t)y * stride;
      for (int x = 0; x < w;) {
        if (row[x] < 128) {
          ++x;
          continue;
        }
        int x0 = x;
        while (x < w && row[x] >= 128) ++x;
        // A span is row, left, right, with right exclusive. Spans come out top to bottom and left
        // to right, across strips as well.
        spans.push_back({top + y, (int)a.left + x0, (int)a.left + x});
      }
    }
    cairo_surface_destroy(s);
  }
  return platform::Region::FromSpans(spans);
}

}  // namespace

// The shared leaf is allocated once and never freed, so it stays valid even while other statics
// are destroyed at exit. Sharing works because nodes are const once published.
RegionRef EmptyRegion() {
  static const RegionRef* e = new RegionRef(Leaf(RegionNode::Empty));
  return *e;
}

RegionRef InfiniteRegion() {
  static const RegionRef* i = new RegionRef(Leaf(RegionNode::Infinite));
  return *i;
}

RegionRef RectRegion(const RectF& r) {
  RectF n = Norm(r);
  // A rectangle without area becomes the Empty leaf, which is what keeps each Box built here
  // positive in both sizes.
  if (n.Width == 0 || n.Height == 0) return EmptyRegion();
  auto node = std::make_shared<RegionNode>();
  node->kind = RegionNode::Box;
  node->rect = n;
  return node;
}

RegionRef PathRegion(const GraphicsPath& path) {
  if (path.points().empty()) return EmptyRegion();
  auto node = std::make_shared<RegionNode>();
  node->kind = RegionNode::Path;
  // The node holds its own copy of the points, so later edits to the path do not reach the region.
  node->pts = path.points();
  node->types = path.types();
  node->fill = path.GetFillMode();
  return node;
}

// Neither operand is modified. The result is one of them, a shared or new leaf, or a new node that
// refers to both, so subtrees may be shared between regions.
RegionRef CombineRegions(const RegionRef& a, const RegionRef& b, CombineMode mode) {
  using K = RegionNode;
  switch (mode) {
    case CombineModeReplace:
      return b;
    case CombineModeIntersect:
      if (a->kind == K::Empty || b->kind == K::Empty) return EmptyRegion();
      if (a->kind == K::Infinite) return b;
      if (b->kind == K::Infinite) return a;
      if (a->kind == K::Box && b->kind == K::Box) {
        RectF c;
        // Boxes that merely touch may intersect in a rectangle of no area; RectRegion folds that
        // to Empty.
        return RectF::Intersect(c, a->rect, b->rect) ? RectRegion(c) : EmptyRegion();
      }
      break;
    case CombineModeUnion:
      if (a->kind == K::Infinite || b->kind == K::Infinite) return InfiniteRegion();
      if (a->kind == K::Empty) return b;
      if (b->kind == K::Empty) return a;
      if (a->kind == K::Box && b->kind == K::Box) {
        // Two boxes fold only if one holds the other, since any other union might not be a
        // rectangle and needs a node.
        if (a->rect.Contains(b->rect)) return a;
        if (b->rect.Contains(a->rect)) return b;
      }
      break;
    case CombineModeXor:
      if (a->kind == K::Empty) return b;
      if (b->kind == K::Empty) return a;
      // An infinite operand is not folded here: the result is the inverse of the other operand,
      // and no leaf kind can express that.
      break;
    case CombineModeExclude:
      if (a->kind == K::Empty || b->kind == K::Infinite) return EmptyRegion();
      if (b->kind == K::Empty) return a;
      // Disjoint boxes leave a untouched. Overlapping ones become a node, even when b covers a.
      if (a->kind == K::Box && b->kind == K::Box && !a->rect.IntersectsWith(b->rect)) return a;
      break;
    case CombineModeComplement:
      // Complement is b minus a, so it is stored as an Exclude with the operands swapped and gets
      // the same folding. No Complement node is built here.
      return CombineRegions(b, a, CombineModeExclude);
  }
  auto n = std::make_shared<RegionNode>();
  n->kind = K::Combine;
  n->mode = mode;
  n->a = a;
  n->b = b;
  return n;
}

// Returns the same tree for the identity and otherwise builds new nodes, since the old ones may be
// shared with other regions.
RegionRef TransformRegion(const RegionRef& r, const cairo_matrix_t& m) {
  if (m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == 0 && m.y0 == 0) return r;
  switch (r->kind) {
    case RegionNode::Empty:
    case RegionNode::Infinite:
      return r;
    case RegionNode::Box: {
      // Scaling and moving keep a box a box. TransformBounds sorts out mirrored axes, and
      // RectRegion folds a scale of zero to Empty.
      if (m.xy == 0 && m.yx == 0) return RectRegion(TransformBounds(m, r->rect));
      const RectF& b = r->rect;
      GraphicsPath p;
      p.AddRectangle(b);
      // Rotation or shear turns the box into a general quadrilateral, so it goes on as a path. The
      // recursion ends there, because PathRegion never returns a Box.
      return TransformRegion(PathRegion(p), m);
    }
    case RegionNode::Path: {
      // Copies the node, then moves the points in place. Control points can be mapped like the
      // others because an affine map of a Bézier curve is the curve of the mapped points.
      auto n = std::make_shared<RegionNode>(*r);
      for (auto& p : n->pts) {
        double x = p.X, y = p.Y;
        cairo_matrix_transform_point(&m, &x, &y);
        p = PointF((REAL)x, (REAL)y);
      }
      return n;
    }
    case RegionNode::Combine: {
      // The combine mode carries over as it is; the node is not folded again, even if a child has
      // collapsed to Empty.
      auto n = std::make_shared<RegionNode>(*r);
      n->a = TransformRegion(r->a, m);
      n->b = TransformRegion(r->b, m);
      return n;
    }
  }
  return r;
}

bool RegionContains(const RegionRef& r, double x, double y) {
  switch (r->kind) {
    case RegionNode::Empty:
      return false;
    case RegionNode::Infinite:
      return true;
    case RegionNode::Box:
      // Left and top edges are inside, right and bottom are outside, so two adjoining boxes never
      // both claim a point on their shared edge.
      return x >= r->rect.X && x < r->rect.GetRight() && y >= r->rect.Y && y < r->rect.GetBottom();
    case RegionNode::Path:
      return PathContains(r->pts, r->types, r->fill, x, y);
    case RegionNode::Combine: {
      bool a = RegionContains(r->a, x, y), b = RegionContains(r->b, x, y);
      switch (r->mode) {
        case CombineModeIntersect:
          return a && b;
        case CombineModeUnion:
          return a || b;
        case CombineModeXor:
          return a != b;
        case CombineModeExclude:
          return a && !b;
        case CombineModeComplement:
          return b && !a;
        default:
          return b;
      }
    }
  }
  return false;
}

// Works from the bounds of the subtrees and not from the exact shape, so the result can be larger
// than the area. A box 10 wide with its right half excluded still reports 10.
RectF RegionBounds(const RegionRef& r, bool* infinite) {
  *infinite = false;
  switch (r->kind) {
    case RegionNode::Empty:
      return RectF();
    case RegionNode::Infinite:
      *infinite = true;
      return RectF(kInfiniteOrigin, kInfiniteOrigin, kInfiniteSize, kInfiniteSize);
    case RegionNode::Box:
      return r->rect;
    case RegionNode::Path: {
      RectF b;
      PathBounds(r->pts, r->types, &b);
      return b;
    }
    case RegionNode::Combine: {
      bool ia = false, ib = false;
      RectF a = RegionBounds(r->a, &ia), b = RegionBounds(r->b, &ib);
      auto none = [](const RectF& x) { return x.IsEmptyArea(); };
      switch (r->mode) {
        case CombineModeIntersect: {
          // An infinite a sets no limit, so the answer is b's bounds together with b's infinite
          // flag.
          if (ia) return *infinite = ib, b;
          if (ib) return a;
          RectF c;
          return RectF::Intersect(c, a, b) ? c : RectF();
        }
        case CombineModeExclude:
          *infinite = ia;
          return a;
        case CombineModeComplement:
          *infinite = ib;
          return b;
        case CombineModeUnion:
        case CombineModeXor: {
          *infinite = ia || ib;
          if (*infinite) return RectF(kInfiniteOrigin, kInfiniteOrigin, kInfiniteSize, kInfiniteSize);
          // An empty operand reports a zero rectangle at the origin. Merging that with a box at
          // (100, 100) would stretch the result back to (0, 0), so it is skipped.
          if (none(a)) return b;
          if (none(b)) return a;
          RectF c;
          RectF::Union(c, a, b);
          return c;
        }
        default:
          *infinite = ib;
          return b;
      }
    }
  }
  return RectF();
}

platform::Region RegionPixels(const RegionRef& r, const RECT& limit) {
  switch (r->kind) {
    case RegionNode::Empty:
      return platform::Region();
    case RegionNode::Infinite:
      return platform::Region(limit);
    case RegionNode::Box: {
      const RectF& b = r->rect;
      // Pixel p has its centre at p + 0.5 and belongs when that lies in [left, right). The first
      // is therefore ceil(left - 0.5), and ceil(right - 0.5) is the exclusive end. From 0.5 to 2.5
      // this gives 0 and 2, so pixels 0 and 1. RegionContains treats edges the same way.
      RECT want{Px(std::ceil(b.X - 0.5)), Px(std::ceil(b.Y - 0.5)), Px(std::ceil(b.GetRight() - 0.5)),
                Px(std::ceil(b.GetBottom() - 0.5))};
      RECT a;
      if (!IntersectRects(&a, want, limit)) return platform::Region();
      return platform::Region(a);
    }
    case RegionNode::Path:
      return PathPixels(*r, limit);
    case RegionNode::Combine: {
      if (r->mode == CombineModeReplace) return RegionPixels(r->b, limit);
      platform::Region a = RegionPixels(r->a, limit);
      if (r->mode == CombineModeIntersect) {
        // Nothing can survive the intersection, so the second subtree is not rasterised at all.
        if (a.Empty()) return a;
        // The second operand matters only where the first has pixels.
        RECT within = a.Bounds();
        return platform::Region::Combine(a, RegionPixels(r->b, within), RGN_AND);
      }
      // These modes evaluate b over the whole limit; for union and xor its pixels outside a count
      // too.
      platform::Region b = RegionPixels(r->b, limit);
      switch (r->mode) {
        case CombineModeUnion:
          return platform::Region::Combine(a, b, RGN_OR);
        case CombineModeXor:
          return platform::Region::Combine(a, b, RGN_XOR);
        case CombineModeExclude:
          return platform::Region::Combine(a, b, RGN_DIFF);
        default:
          // Complement: b without a.
          return platform::Region::Combine(b, a, RGN_DIFF);
      }
    }
  }
  return platform::Region();
}

// Region.

Region::Region() : root_(InfiniteRegion()) {}

// The region starts empty and stays so if the rectangle is rejected; the error waits in last_ for
// GetLastStatus.
Region::Region(const RectF& rect) : root_(EmptyRegion()) {
  if (!Finite(rect))
    last_ = InvalidParameter;
  else
    root_ = RectRegion(rect);
}

Region::Region(const Rect& rect)
    : Region(RectF((REAL)rect.X, (REAL)rect.Y, (REAL)rect.Width, (REAL)rect.Height)) {}

Region::Region(const GraphicsPath* path) : root_(EmptyRegion()) {
  if (!path)
    last_ = InvalidParameter;
  else
    root_ = PathRegion(*path);
}

Region::~Region() = default;

// Copies only the reference to the root. That is enough because trees are immutable and later
// calls replace root_ rather than edit it. The stored status is not carried over, and the caller
// owns the returned object.
Region* Region::Clone() const {
  auto* r = new Region();
  if (r) r->root_ = root_;
  return r;
}

// Ok is not recorded, so an earlier error remains until GetLastStatus fetches it.
Status Region::SetStatus(Status s) const {
  if (s != Ok) last_ = s;
  return s;
}

// Reading the status also resets it, so a second call in a row returns Ok.
Status Region::GetLastStatus() const {
  Status s = last_;
  last_ = Ok;
  return s;
}

Status Region::MakeInfinite() {
  root_ = InfiniteRegion();
  return Ok;
}

Status Region::MakeEmpty() {
  root_ = EmptyRegion();
  return Ok;
}

// On bad input the region keeps its old shape. In all three overloads the current area is operand
// a and the argument is b, which matters for Exclude and Complement.
Status Region::Combine(CombineMode mode, const RectF& rect) {
  if (!Finite(rect)) return SetStatus(InvalidParameter);
  root_ = CombineRegions(root_, RectRegion(rect), mode);
  return Ok;
}

Status Region::Combine(CombineMode mode, const GraphicsPath* path) {
  if (!path) return SetStatus(InvalidParameter);
  root_ = CombineRegions(root_, PathRegion(*path), mode);
  return Ok;
}

Status Region::Combine(CombineMode mode, const Region* region) {
  if (!region) return SetStatus(InvalidParameter);
  // Passing the region itself works, as root_ is assigned only after the new tree exists. Later
  // changes to the other region do not show here, since they give it a new root.
  root_ = CombineRegions(root_, region->root_, mode);
  return Ok;
}

namespace {
// REAL is a float, so integer coordinates beyond 16777216 in size may be rounded.
RectF F(const Rect& r) { return RectF((REAL)r.X, (REAL)r.Y, (REAL)r.Width, (REAL)r.Height); }
}  // namespace

Status Region::Intersect(const RectF& rect) { return Combine(CombineModeIntersect, rect); }
Status Region::Intersect(const Rect& rect) { return Combine(CombineModeIntersect, F(rect)); }
Status Region::Intersect(const GraphicsPath* path) { return Combine(CombineModeIntersect, path); }
Status Region::Intersect(const Region* region) { return Combine(CombineModeIntersect, region); }
Status Region::Union(const RectF& rect) { return Combine(CombineModeUnion, rect); }
Status Region::Union(const Rect& rect) { return Combine(CombineModeUnion, F(rect)); }
Status Region::Union(const GraphicsPath* path) { return Combine(CombineModeUnion, path); }
Status Region::Union(const Region* region) { return Combine(CombineModeUnion, region); }
Status Region::Xor(const RectF& rect) { return Combine(CombineModeXor, rect); }
Status Region::Xor(const Rect& rect) { return Combine(CombineModeXor, F(rect)); }
Status Region::Xor(const GraphicsPath* path) { return Combine(CombineModeXor, path); }
Status Region::Xor(const Region* region) { return Combine(CombineModeXor, region); }
Status Region::Exclude(const RectF& rect) { return Combine(CombineModeExclude, rect); }
Status Region::Exclude(const Rect& rect) { return Combine(CombineModeExclude, F(rect)); }
Status Region::Exclude(const GraphicsPath* path) { return Combine(CombineModeExclude, path); }
Status Region::Exclude(const Region* region) { return Combine(CombineModeExclude, region); }
// The mirror of Exclude: if the region spans 0 to 10 and the argument 5 to 20, what is left is 10
// to 20, while Exclude would leave 0 to 5.
Status Region::Complement(const RectF& rect) { return Combine(CombineModeComplement, rect); }
Status Region::Complement(const Rect& rect) { return Combine(CombineModeComplement, F(rect)); }
Status Region::Complement(const GraphicsPath* path) { return Combine(CombineModeComplement, path); }
Status Region::Complement(const Region* region) { return Combine(CombineModeComplement, region); }

Status Region::Translate(REAL dx, REAL dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return SetStatus(InvalidParameter);
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, dx, dy);
  root_ = TransformRegion(root_, m);
  return Ok;
}
Status Region::Translate(INT dx, INT dy) { return Translate((REAL)dx, (REAL)dy); }

Status Region::GetBounds(RectF* rect, const Graphics*) const {
  if (!rect) return SetStatus(InvalidParameter);
  bool inf = false;
  *rect = RegionBounds(root_, &inf);
  return Ok;
}

Status Region::GetBounds(Rect* rect, const Graphics* g) const {
  if (!rect) return SetStatus(InvalidParameter);
  RectF r;
  GetBounds(&r, g);
  // Rounds outwards so that the integer rectangle covers the whole area: 1.2 to 3.1 gives x = 1
  // and width 4 - 1 = 3.
  int x0 = (int)std::floor(r.X), y0 = (int)std::floor(r.Y);
  *rect = Rect(x0, y0, (int)std::ceil(r.GetRight()) - x0, (int)std::ceil(r.GetBottom()) - y0);
  return Ok;
}

namespace {

// The region's pixels on g's page (or in its own units without g).
platform::Region DevicePixels(const RegionRef& root, const Graphics* g) {
  RegionRef r = root;
  if (g) r = TransformRegion(root, GraphicsAccess::WorldToPage(*g));
  const LONG lo = (LONG)kInfiniteOrigin, hi = (LONG)(kInfiniteOrigin + kInfiniteSize);
  return RegionPixels(r, RECT{lo, lo, hi, hi});
}

}  // namespace

HRGN Region::GetHRGN(const Graphics* g) const {
  // Null stands for the infinite region here. It is also what a failed creation returns, and only
  // that case records OutOfMemory.
  if (root_->kind == RegionNode::Infinite) return nullptr;
  platform::Region px = DevicePixels(root_, g);
  std::vector<RECT> rects = px.Rects();
  // One block in RGNDATA layout: the header, followed directly by the rectangles.
  std::vector<char> buf(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER h{};
  h.dwSize = sizeof(RGNDATAHEADER);
  h.iType = RDH_RECTANGLES;
  h.nCount = (DWORD)rects.size();
  h.nRgnSize = (DWORD)(rects.size() * sizeof(RECT));
  h.rcBound = px.Empty() ? RECT{0, 0, 0, 0} : px.Bounds();
  memcpy(buf.data(), &h, sizeof h);
  // The data pointer of an empty vector may be null, which memcpy must not be given.
  if (!rects.empty()) memcpy(buf.data() + sizeof h, rects.data(), rects.size() * sizeof(RECT));
  // The handle belongs to the caller, who has to delete it.
  HRGN out = ExtCreateRegion(nullptr, (DWORD)buf.size(), reinterpret_cast<const RGNDATA*>(buf.data()));
  if (!out) SetStatus(OutOfMemory);
  return out;
}

// Anything but an Empty or Infinite root is rasterised, so this can be costly. It means "no
// pixels": a box from 0.6 to 1.4 on an axis covers no pixel centre and counts as empty.
BOOL Region::IsEmpty(const Graphics* g) const {
  if (root_->kind == RegionNode::Empty) return TRUE;
  if (root_->kind == RegionNode::Infinite) return FALSE;
  return DevicePixels(root_, g).Empty() ? TRUE : FALSE;
}

// Looks at the root alone: an infinite area with a box cut out is a Combine node and reports
// FALSE.
BOOL Region::IsInfinite(const Graphics*) const { return root_->kind == RegionNode::Infinite ? TRUE : FALSE; }

// Tests the exact shape in the region's own coordinates, without rasterising it to pixels.
BOOL Region::IsVisible(const PointF& p, const Graphics*) const {
  return RegionContains(root_, p.X, p.Y) ? TRUE : FALSE;
}
BOOL Region::IsVisible(REAL x, REAL y, const Graphics* g) const { return IsVisible(PointF(x, y), g); }
BOOL Region::IsVisible(const Point& p, const Graphics* g) const {
  return IsVisible(PointF((REAL)p.X, (REAL)p.Y), g);
}
BOOL Region::IsVisible(INT x, INT y, const Graphics* g) const {
  return IsVisible(PointF((REAL)x, (REAL)y), g);
}

}  // namespace Gdiplus
