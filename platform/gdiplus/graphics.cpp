// Graphics: construction, options, coordinates, clipping, and the run of
// one drawing call.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi.h"
#include "platform/gdiplus/regiondata.h"
#include "platform/gdiplus/render.h"

namespace Gdiplus {

Graphics::Graphics(HDC hdc) {
  canvas_ = DcCanvas(hdc);
  if (!canvas_) last_ = OutOfMemory;
}

Graphics::Graphics(HDC hdc, HANDLE) : Graphics(hdc) {}

Graphics::Graphics(Image* image) {
  canvas_ = ImageCanvas(ImageAccess::Data(image));
  if (!canvas_) last_ = InvalidParameter;
}

Graphics::~Graphics() = default;

Status Graphics::SetStatus(Status s) const {
  if (s != Ok) last_ = s;
  return s;
}

Status Graphics::GetLastStatus() const {
  Status s = last_;
  last_ = Ok;
  return s;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return SetStatus(InvalidParameter);
  st_.smoothing = mode;
  return Ok;
}

Status Graphics::SetTextRenderingHint(TextRenderingHint hint) {
  if (hint < TextRenderingHintSystemDefault || hint > TextRenderingHintClearTypeGridFit)
    return SetStatus(InvalidParameter);
  st_.textHint = hint;
  return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode) {
  if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic)
    return SetStatus(InvalidParameter);
  st_.interpolation = mode == InterpolationModeDefault ? InterpolationModeBilinear : mode;
  return Ok;
}

Status Graphics::SetPixelOffsetMode(PixelOffsetMode mode) {
  if (mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) return SetStatus(InvalidParameter);
  st_.pixelOffset = mode;
  return Ok;
}

Status Graphics::SetCompositingMode(CompositingMode mode) {
  if (mode != CompositingModeSourceOver && mode != CompositingModeSourceCopy) return SetStatus(InvalidParameter);
  st_.compositing = mode;
  return Ok;
}

Status Graphics::SetCompositingQuality(CompositingQuality q) {
  if (q < CompositingQualityDefault || q > CompositingQualityAssumeLinear) return SetStatus(InvalidParameter);
  st_.compositingQuality = q;
  return Ok;
}

Status Graphics::SetTextContrast(UINT contrast) {
  if (contrast > 12) return SetStatus(InvalidParameter);
  st_.textContrast = contrast;
  return Ok;
}

Status Graphics::SetPageUnit(Unit unit) {
  if (unit <= UnitWorld || unit > UnitMillimeter) return SetStatus(InvalidParameter);
  st_.pageUnit = unit;
  return Ok;
}

Status Graphics::SetPageScale(REAL scale) {
  if (!(scale > 0) || !std::isfinite(scale)) return SetStatus(InvalidParameter);
  st_.pageScale = scale;
  return Ok;
}

REAL Graphics::GetDpiX() const { return canvas_ ? canvas_->DpiX() : 96; }
REAL Graphics::GetDpiY() const { return canvas_ ? canvas_->DpiY() : 96; }

namespace {

cairo_matrix_t ToCairo(const double w[6]) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, w[0], w[1], w[2], w[3], w[4], w[5]);
  return m;
}

void FromCairo(const cairo_matrix_t& m, double w[6]) {
  w[0] = m.xx, w[1] = m.yx, w[2] = m.xy, w[3] = m.yy, w[4] = m.x0, w[5] = m.y0;
}

// Applies t before (prepend) or after (append) the world transform.
void Combine(double world[6], const cairo_matrix_t& t, MatrixOrder order) {
  cairo_matrix_t w = ToCairo(world), r;
  if (order == MatrixOrderPrepend)
    cairo_matrix_multiply(&r, &t, &w);
  else
    cairo_matrix_multiply(&r, &w, &t);
  FromCairo(r, world);
}

// The current clip as a region in page coordinates.
RegionRef ClipNode(const Graphics::State& st) {
  if (!st.hasClip) return InfiniteRegion();
  if (st.clipShape) return st.clipShape;
  return RectRegion(st.clip);
}

}  // namespace

Status GraphicsAccess::SetClipNode(Graphics& g, const RegionRef& node, CombineMode mode) {
  g.SetClipShape(CombineRegions(ClipNode(g.st_), node, mode));
  return Ok;
}

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
  cairo_matrix_t t;
  cairo_matrix_init_translate(&t, dx, dy);
  Combine(st_.world, t, order);
  return Ok;
}

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) {
  cairo_matrix_t t;
  cairo_matrix_init_scale(&t, sx, sy);
  Combine(st_.world, t, order);
  return Ok;
}

Status Graphics::RotateTransform(REAL angle, MatrixOrder order) {
  cairo_matrix_t t;
  cairo_matrix_init_rotate(&t, angle * M_PI / 180.0);
  Combine(st_.world, t, order);
  return Ok;
}

Status Graphics::ResetTransform() {
  const double id[6] = {1, 0, 0, 1, 0, 0};
  std::copy(id, id + 6, st_.world);
  return Ok;
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode) {
  if (!std::isfinite(rect.X) || !std::isfinite(rect.Y) || !std::isfinite(rect.Width) ||
      !std::isfinite(rect.Height))
    return SetStatus(InvalidParameter);
  if (mode < CombineModeReplace || mode > CombineModeComplement) return SetStatus(InvalidParameter);
  cairo_matrix_t wp = GraphicsAccess::WorldToPage(*this);
  return GraphicsAccess::SetClipNode(*this, TransformRegion(RectRegion(rect), wp), mode);
}

Status Graphics::SetClip(const Region* region, CombineMode mode) {
  if (!region) return SetStatus(InvalidParameter);
  if (mode < CombineModeReplace || mode > CombineModeComplement) return SetStatus(InvalidParameter);
  cairo_matrix_t wp = GraphicsAccess::WorldToPage(*this);
  return GraphicsAccess::SetClipNode(*this, TransformRegion(RegionAccess::Root(*region), wp), mode);
}

Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode) {
  if (!path) return SetStatus(InvalidParameter);
  Region r(path);
  return SetClip(&r, mode);
}

Status Graphics::GetClip(Region* region) const {
  if (!region) return SetStatus(InvalidParameter);
  cairo_matrix_t pw = GraphicsAccess::WorldToPage(*this);
  if (cairo_matrix_invert(&pw) != CAIRO_STATUS_SUCCESS) return SetStatus(GenericError);
  RegionAccess::SetRoot(*region, TransformRegion(ClipNode(st_), pw));
  return Ok;
}

void Graphics::SetClipShape(std::shared_ptr<const RegionNode> shape) {
  st_.clipShape.reset();
  switch (shape->kind) {
    case RegionNode::Infinite:
      st_.hasClip = false;
      st_.clip = RectF();
      return;
    case RegionNode::Empty:
      st_.clip = RectF();
      break;
    case RegionNode::Box:
      st_.clip = shape->rect;
      break;
    default: {
      bool inf = false;
      st_.clip = RegionBounds(shape, &inf);
      st_.clipShape = std::move(shape);
    }
  }
  st_.hasClip = true;
}

Status Graphics::SetClip(const Rect& rect, CombineMode mode) {
  return SetClip(RectF((REAL)rect.X, (REAL)rect.Y, (REAL)rect.Width, (REAL)rect.Height), mode);
}

Status Graphics::ResetClip() {
  st_.hasClip = false;
  st_.clipShape.reset();
  return Ok;
}

Status Graphics::GetClipBounds(RectF* rect) const {
  if (!rect) return SetStatus(InvalidParameter);
  if (!canvas_) return SetStatus(InvalidParameter);
  Status why = Ok;
  auto s = canvas_->Open(&why);
  if (!s) return SetStatus(why);
  // The drawable surface in page pixels, then in world coordinates.
  cairo_matrix_t inv = s->base;
  if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return SetStatus(GenericError);
  RectF page = TransformBounds(
      inv, RectF((REAL)s->limit.left, (REAL)s->limit.top, (REAL)(s->limit.right - s->limit.left),
                 (REAL)(s->limit.bottom - s->limit.top)));
  if (st_.hasClip && !RectF::Intersect(page, page, st_.clip)) page = RectF(0, 0, 0, 0);
  cairo_matrix_t wp = GraphicsAccess::WorldToPage(*this);
  if (cairo_matrix_invert(&wp) != CAIRO_STATUS_SUCCESS) return SetStatus(GenericError);
  *rect = TransformBounds(wp, page);
  return Ok;
}

Status Graphics::GetClipBounds(Rect* rect) const {
  if (!rect) return SetStatus(InvalidParameter);
  RectF r;
  Status s = GetClipBounds(&r);
  if (s != Ok) return s;
  int x0 = (int)std::floor(r.X), y0 = (int)std::floor(r.Y);
  *rect = Rect(x0, y0, (int)std::ceil(r.GetRight()) - x0, (int)std::ceil(r.GetBottom()) - y0);
  return Ok;
}

BOOL Graphics::IsClipEmpty() const {
  if (!st_.hasClip) return FALSE;
  if (st_.clip.IsEmptyArea()) return TRUE;
  if (!st_.clipShape) return FALSE;
  // A shape may cover no pixel at all within its bounds.
  RectF b = st_.clip;
  auto px = [](double v) { return (LONG)std::clamp(v, -1e9, 1e9); };
  RECT within{px(std::floor(b.X)), px(std::floor(b.Y)), px(std::ceil(b.GetRight())),
              px(std::ceil(b.GetBottom()))};
  return RegionPixels(st_.clipShape, within).Empty() ? TRUE : FALSE;
}

GraphicsState Graphics::Save() {
  saved_.push_back(st_);
  return (GraphicsState)saved_.size();
}

Status Graphics::Restore(GraphicsState state) {
  if (state == 0 || state > saved_.size()) return SetStatus(InvalidParameter);
  st_ = saved_[state - 1];
  saved_.resize(state - 1);
  return Ok;
}

HDC Graphics::GetHDC() { return canvas_ ? canvas_->Dc() : nullptr; }
void Graphics::ReleaseHDC(HDC) {}
void Graphics::Flush(FlushIntention) {}

cairo_matrix_t GraphicsAccess::WorldToPage(const Graphics& g) {
  const Graphics::State& st = g.st_;
  REAL dpi = g.canvas_ ? g.canvas_->DpiX() : 96;
  REAL disp = g.canvas_ ? g.canvas_->DisplayUnit() : 1;
  double u = UnitPixels(st.pageUnit, dpi, disp) * st.pageScale;
  double uy = UnitPixels(st.pageUnit, g.canvas_ ? g.canvas_->DpiY() : 96, disp) * st.pageScale;
  cairo_matrix_t w = ToCairo(st.world), page, r;
  cairo_matrix_init_scale(&page, u, uy);
  cairo_matrix_multiply(&r, &w, &page);
  return r;
}

Status GraphicsAccess::Run(const Graphics& g, const RectF* bounds, double pad, bool shapes,
                           const std::function<bool(cairo_t*, const cairo_matrix_t&)>& draw) {
  if (!g.canvas_) return g.SetStatus(InvalidParameter);
  Status why = Ok;
  auto s = g.canvas_->Open(&why);
  if (!s) return g.SetStatus(why);
  const Graphics::State& st = g.st_;
  cairo_matrix_t wp = WorldToPage(g), full;
  cairo_matrix_multiply(&full, &wp, &s->base);
  if (shapes && st.pixelOffset != PixelOffsetModeHalf && st.pixelOffset != PixelOffsetModeHighQuality) {
    full.x0 += 0.5;
    full.y0 += 0.5;
  }
  RECT area = s->limit;
  if (bounds) {
    RectF b = *bounds;
    if (!std::isfinite(b.X) || !std::isfinite(b.Y) || !std::isfinite(b.Width) || !std::isfinite(b.Height) ||
        !std::isfinite(pad))
      return g.SetStatus(InvalidParameter);
    b.Inflate((REAL)pad, (REAL)pad);
    RectF d = TransformBounds(full, b);
    auto clampi = [](double v) { return (LONG)std::clamp(v, -1e8, 1e8); };
    RECT want{clampi(std::floor(d.X) - 1), clampi(std::floor(d.Y) - 1), clampi(std::ceil(d.GetRight()) + 1),
              clampi(std::ceil(d.GetBottom()) + 1)};
    if (!IntersectRects(&area, area, want)) return Ok;
  }
  RECT clipRect{0, 0, 0, 0};
  if (st.hasClip) {
    RectF c = TransformBounds(s->base, st.clip);
    if (st.clipShape)  // only a limit: the shape's own pixels decide
      clipRect = RECT{(LONG)std::floor(c.X), (LONG)std::floor(c.Y), (LONG)std::ceil(c.GetRight()),
                      (LONG)std::ceil(c.GetBottom())};
    else
      clipRect = RECT{(LONG)std::lround(c.X), (LONG)std::lround(c.Y), (LONG)std::lround(c.GetRight()),
                      (LONG)std::lround(c.GetBottom())};
    if (!IntersectRects(&area, area, clipRect)) return Ok;
  }
  std::vector<RECT> shape;
  if (st.clipShape) {
    // The shape's pixels, as rectangles cairo clips to without smoothing.
    shape = RegionPixels(TransformRegion(st.clipShape, s->base), area).Rects();
    if (shape.empty()) return Ok;
  }
  cairo_t* cr = s->Begin(area);
  if (!cr) return Ok;
  if (st.hasClip) {
    if (shape.empty()) {
      cairo_rectangle(cr, clipRect.left, clipRect.top, clipRect.right - clipRect.left,
                      clipRect.bottom - clipRect.top);
    } else {
      for (const RECT& r : shape) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_clip(cr);
  }
  cairo_set_matrix(cr, &full);
  bool smooth = st.smoothing == SmoothingModeAntiAlias || st.smoothing == SmoothingModeHighQuality;
  cairo_set_antialias(cr, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  if (st.compositing == CompositingModeSourceCopy) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  bool ok = draw(cr, full);
  s->End(cr);
  return ok ? Ok : g.SetStatus(InvalidParameter);
}

Status Graphics::Clear(const Color& color) {
  return GraphicsAccess::Run(*this, nullptr, 0, false, [&](cairo_t* cr, const cairo_matrix_t&) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                          color.GetA() / 255.0);
    cairo_paint(cr);
    return true;
  });
}

}  // namespace Gdiplus
