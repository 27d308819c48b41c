/*
 * Builds, copies and configures the brushes and pens that drawing later reads; nothing is drawn
 * here. A linear gradient is reduced to two end points and a list of colour stops, a texture to
 * pixels cut from an image, and a pen to a brush of its own plus its line settings. Constructors
 * can't return a status, so they leave a failure in last_, which GetLastStatus hands out once and
 * resets. Setters check their input before changing anything, so a refused call leaves the object
 * as it was.
 */
#include <algorithm>
#include <cmath>

#include "platform/gdiplus/imagedata.h"
#include "platform/gdiplus/gdiplus_brush.h"

namespace Gdiplus {

// A success doesn't erase an earlier failure: last_ keeps the most recent error until
// GetLastStatus reads it. Being const, it can be used by the getters too.
Status Brush::SetStatus(Status s) const {
  if (s != Ok) last_ = s;
  return s;
}

// Reading clears the error, so a second call returns Ok; keep the result if it is needed twice.
Status Brush::GetLastStatus() const {
  Status s = last_;
  last_ = Ok;
  return s;
}

Status SolidBrush::GetColor(Color* color) const {
  if (!color) return SetStatus(InvalidParameter);
  *color = color_;
  return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
  color_ = color;
  return Ok;
}

// Linear gradients.

LinearGradientBrush::LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2)
    : Brush(BrushTypeLinearGradient), p1_(p1), p2_(p2) {
  // The rectangle spans the two points in whichever order they come, and may be flat: (0,0) to
  // (0,10) gives width 0, which is valid here, unlike in FromAngle.
  rect_ = RectF(std::min(p1.X, p2.X), std::min(p1.Y, p2.Y), std::fabs(p2.X - p1.X), std::fabs(p2.Y - p1.Y));
  stops_ = {{0.0f, c1}, {1.0f, c2}};
  // Coinciding points give no direction for the colours to run along.
  if (p1.X == p2.X && p1.Y == p2.Y) last_ = OutOfMemory;
}

LinearGradientBrush::LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2)
    : LinearGradientBrush(PointF((REAL)p1.X, (REAL)p1.Y), PointF((REAL)p2.X, (REAL)p2.Y), c1, c2) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient) {
  stops_ = {{0.0f, c1}, {1.0f, c2}};
  // A mode that matches none of the three named ones falls through to angle 0, left to right.
  REAL angle = mode == LinearGradientModeVertical          ? 90
               : mode == LinearGradientModeForwardDiagonal  ? 45
               : mode == LinearGradientModeBackwardDiagonal ? 135
                                                            : 0;
  FromAngle(rect, angle);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, LinearGradientMode mode)
    : LinearGradientBrush(RectF((REAL)rect.X, (REAL)rect.Y, (REAL)rect.Width, (REAL)rect.Height), c1, c2, mode) {}

LinearGradientBrush::LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, REAL angle, BOOL)
    : Brush(BrushTypeLinearGradient) {
  stops_ = {{0.0f, c1}, {1.0f, c2}};
  FromAngle(rect, angle);
}

LinearGradientBrush::LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, REAL angle, BOOL s)
    : LinearGradientBrush(RectF((REAL)rect.X, (REAL)rect.Y, (REAL)rect.Width, (REAL)rect.Height), c1, c2, angle, s) {}

void LinearGradientBrush::FromAngle(const RectF& rect, REAL angle) {
  rect_ = rect;
  // A flat rectangle or an infinite or NaN angle gives no usable axis; both end points are still
  // set, to the same corner, so that they hold defined values.
  if (rect.Width == 0 || rect.Height == 0 || !std::isfinite(angle)) {
    last_ = OutOfMemory;
    p1_ = p2_ = PointF(rect.X, rect.Y);
    return;
  }
  double a = angle * M_PI / 180.0, dx = std::cos(a), dy = std::sin(a);
  // The colour runs along the direction, from the corner that comes first
  // to the one that comes last.
  PointF corners[4] = {PointF(rect.X, rect.Y), PointF(rect.GetRight(), rect.Y), PointF(rect.X, rect.GetBottom()),
                       PointF(rect.GetRight(), rect.GetBottom())};
  // Projects each corner on the direction to find where the colours begin and how far they run.
  // For a 100 by 50 rectangle at 45 degrees the projections are 0, 70.7, 35.4 and 106.1, so the
  // axis starts at (0,0).
  double lo = 1e30, hi = -1e30;
  int first = 0;
  for (int i = 0; i < 4; ++i) {
    double p = corners[i].X * dx + corners[i].Y * dy;
    // The tolerance keeps the earlier corner on a tie. At 270 degrees the cosine is a tiny
    // non-zero number, and without it that residue would move the start from the bottom left to
    // the bottom right corner.
    if (p < lo - 1e-9) lo = p, first = i;
    hi = std::max(hi, p);
  }
  p1_ = corners[first];
  // The end lies on the axis, not necessarily on a corner: in the 100 by 50 example it is (75,75),
  // level with the far corner (100,50) across the axis, since 75 + 75 = 100 + 50.
  p2_ = PointF((REAL)(p1_.X + dx * (hi - lo)), (REAL)(p1_.Y + dy * (hi - lo)));
}

Brush* LinearGradientBrush::Clone() const {
  auto* b = new LinearGradientBrush();
  if (!b) return nullptr;
  b->p1_ = p1_;
  b->p2_ = p2_;
  b->rect_ = rect_;
  b->stops_ = stops_;
  b->wrap_ = wrap_;
  return b;
}

Status LinearGradientBrush::SetLinearColors(const Color& c1, const Color& c2) {
  // Drops a blend set by SetInterpolationColors, however many stops it had.
  stops_ = {{0.0f, c1}, {1.0f, c2}};
  return Ok;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const {
  // The caller's array must have room for two colours; of a longer blend only the first and last
  // are returned.
  if (!colors || stops_.empty()) return SetStatus(InvalidParameter);
  colors[0] = stops_.front().second;
  colors[1] = stops_.back().second;
  return Ok;
}

Status LinearGradientBrush::GetRectangle(RectF* rect) const {
  if (!rect) return SetStatus(InvalidParameter);
  *rect = rect_;
  return Ok;
}

Status LinearGradientBrush::GetRectangle(Rect* rect) const {
  // Position and size are rounded separately, halves away from zero: X 0.5 and Width 10.5 become 1
  // and 11.
  if (!rect) return SetStatus(InvalidParameter);
  *rect = Rect((INT)std::lround(rect_.X), (INT)std::lround(rect_.Y), (INT)std::lround(rect_.Width),
               (INT)std::lround(rect_.Height));
  return Ok;
}

Status LinearGradientBrush::SetWrapMode(WrapMode mode) {
  // A gradient has no clamped form.
  if (mode < WrapModeTile || mode >= WrapModeClamp) return SetStatus(InvalidParameter);
  wrap_ = mode;
  return Ok;
}

Status LinearGradientBrush::SetInterpolationColors(const Color* colors, const REAL* positions, INT count) {
  if (!colors || !positions || count < 2) return SetStatus(InvalidParameter);
  // Positions run from 0 to 1 in order.
  if (positions[0] != 0 || positions[count - 1] != 1) return SetStatus(InvalidParameter);
  // Equal neighbours are allowed and make a hard colour change, as in 0, 0.5, 0.5, 1.
  for (int i = 1; i < count; ++i)
    if (positions[i] < positions[i - 1]) return SetStatus(InvalidParameter);
  stops_.clear();
  for (int i = 0; i < count; ++i) stops_.push_back({positions[i], colors[i]});
  return Ok;
}

// Textures.

void TextureBrush::Init(Image* image, WrapMode wrap, RectF src) {
  wrap_ = wrap;
  auto img = ImageAccess::Data(image);
  if (!img || !img->ok()) {
    last_ = InvalidParameter;
    return;
  }
  // The lock is held until the pixels are copied. It is recursive, so a thread already holding it,
  // for instance through an open drawing session on the image, doesn't block itself.
  std::lock_guard<std::recursive_mutex> g(img->lock);
  // An empty source means the whole image; the constructor without a rectangle relies on this by
  // passing RectF().
  if (src.Width <= 0 || src.Height <= 0) src = RectF(0, 0, (REAL)img->width, (REAL)img->height);
  int x = (int)std::lround(src.X), y = (int)std::lround(src.Y);
  int w = (int)std::lround(src.Width), h = (int)std::lround(src.Height);
  // The check uses the rounded numbers: with an image 100 wide and X 10, a width of 90.4 becomes
  // 90 and fits, while 90.5 becomes 91 and is refused.
  if (x < 0 || y < 0 || x + w > img->width || y + h > img->height) {
    last_ = OutOfMemory;
    return;
  }
  // Cairo may still hold drawing back, so it has to be flushed before the pixels are read.
  cairo_surface_flush(img->surf);
  pixels_ = img->Copy(x, y, w, h);
  if (!pixels_) last_ = OutOfMemory;
}

TextureBrush::TextureBrush(Image* image, WrapMode wrap) : Brush(BrushTypeTextureFill) { Init(image, wrap, RectF()); }
TextureBrush::TextureBrush(Image* image, WrapMode wrap, const RectF& src) : Brush(BrushTypeTextureFill) {
  Init(image, wrap, src);
}
TextureBrush::TextureBrush(Image* image, WrapMode wrap, const Rect& src) : Brush(BrushTypeTextureFill) {
  Init(image, wrap, RectF((REAL)src.X, (REAL)src.Y, (REAL)src.Width, (REAL)src.Height));
}
TextureBrush::TextureBrush(Image* image, WrapMode wrap, REAL x, REAL y, REAL w, REAL h)
    : Brush(BrushTypeTextureFill) {
  Init(image, wrap, RectF(x, y, w, h));
}
TextureBrush::TextureBrush(Image* image, const RectF& src, const ImageAttributes* attrs)
    : Brush(BrushTypeTextureFill) {
  // Without attributes the texture tiles; a clamp mode in them is turned into tiling too, and
  // other modes are kept.
  Init(image, attrs ? attrs->wrap == WrapModeClamp ? WrapModeTile : attrs->wrap : WrapModeTile, src);
  // The attributes are worked into the pixels once, so changing them afterwards doesn't affect
  // this brush. It has to happen during construction because clones share the pixels.
  if (pixels_ && attrs && (attrs->hasKey || attrs->hasMatrix)) ApplyImageAttributes(*pixels_, *attrs);
}
TextureBrush::TextureBrush(Image* image, const Rect& src, const ImageAttributes* attrs)
    : TextureBrush(image, RectF((REAL)src.X, (REAL)src.Y, (REAL)src.Width, (REAL)src.Height), attrs) {}

Brush* TextureBrush::Clone() const {
  auto* b = new TextureBrush();
  if (!b) return nullptr;
  b->pixels_ = pixels_;  // never written after construction, so shared
  b->wrap_ = wrap_;
  b->offset_ = offset_;
  return b;
}

Status TextureBrush::SetWrapMode(WrapMode mode) {
  if (mode < WrapModeTile || mode > WrapModeClamp) return SetStatus(InvalidParameter);
  wrap_ = mode;
  return Ok;
}

// The matrix order can be ignored because the transform is only an offset, and translations add up
// to the same sum in either order.
Status TextureBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder) {
  offset_.X += dx;
  offset_.Y += dy;
  return Ok;
}

Status TextureBrush::ResetTransform() {
  offset_ = PointF();
  return Ok;
}

// Pens.

Pen::Pen(const Color& color, REAL width) : brush_(new SolidBrush(color)), width_(width) {
  if (!brush_) last_ = OutOfMemory;
}

Pen::Pen(const Brush* brush, REAL width) : width_(width) {
  // The pen keeps a clone, so the caller may change or delete its brush afterwards. A null brush
  // leaves brush_ empty, which the next line reports.
  if (brush) brush_.reset(brush->Clone());
  if (!brush_) last_ = InvalidParameter;
}

Pen::~Pen() = default;

Pen* Pen::Clone() const {
  auto* p = new Pen();
  if (!p) return nullptr;
  // The brush is cloned again rather than shared, so recolouring one pen leaves the other alone.
  if (brush_) p->brush_.reset(brush_->Clone());
  p->width_ = width_;
  p->dash_ = dash_;
  p->dashes_ = dashes_;
  p->startCap_ = startCap_;
  p->endCap_ = endCap_;
  p->join_ = join_;
  p->align_ = align_;
  return p;
}

Status Pen::GetLastStatus() const {
  Status s = last_;
  last_ = Ok;
  return s;
}

Status Pen::SetWidth(REAL width) {
  width_ = width;
  return Ok;
}

Status Pen::SetColor(const Color& color) {
  brush_.reset(new SolidBrush(color));
  return brush_ ? Ok : (last_ = OutOfMemory);
}

Status Pen::GetColor(Color* color) const {
  // Only a solid brush has one colour to give; a pen made from a gradient or texture is refused.
  if (!color || !brush_ || brush_->GetType() != BrushTypeSolidColor) return last_ = InvalidParameter;
  return static_cast<const SolidBrush*>(brush_.get())->GetColor(color);
}

Status Pen::SetBrush(const Brush* brush) {
  if (!brush) return last_ = InvalidParameter;
  brush_.reset(brush->Clone());
  return brush_ ? Ok : (last_ = OutOfMemory);
}

Status Pen::SetDashStyle(DashStyle style) {
  switch (style) {
    case DashStyleSolid:
      dashes_.clear();
      break;
    case DashStyleDash:
      // Entries alternate dash and gap, so {3, 1} is a dash three times as long as its gap.
      dashes_ = {3, 1};
      break;
    case DashStyleDot:
      dashes_ = {1, 1};
      break;
    case DashStyleDashDot:
      dashes_ = {3, 1, 1, 1};
      break;
    case DashStyleDashDotDot:
      dashes_ = {3, 1, 1, 1, 1, 1};
      break;
    case DashStyleCustom:
      // Custom keeps the pattern already there: after DashStyleDash it stays {3, 1}. Only a solid
      // pen, with no pattern, gets {1, 1}.
      if (dashes_.empty()) dashes_ = {1, 1};
      break;
    default:
      return last_ = InvalidParameter;
  }
  dash_ = style;
  return Ok;
}

Status Pen::SetDashPattern(const REAL* pattern, INT count) {
  if (!pattern || count <= 0) return last_ = InvalidParameter;
  // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
  for (int i = 0; i < count; ++i)
    if (!(pattern[i] > 0)) return last_ = InvalidParameter;
  dashes_.assign(pattern, pattern + count);
  dash_ = DashStyleCustom;
  return Ok;
}

Status Pen::SetStartCap(LineCap cap) {
  startCap_ = cap;
  return Ok;
}

Status Pen::SetEndCap(LineCap cap) {
  endCap_ = cap;
  return Ok;
}

Status Pen::SetLineCap(LineCap start, LineCap end, INT) {
  startCap_ = start;
  endCap_ = end;
  return Ok;
}

Status Pen::SetLineJoin(LineJoin join) {
  join_ = join;
  return Ok;
}

Status Pen::SetAlignment(PenAlignment a) {
  align_ = a;
  return Ok;
}

}  // namespace Gdiplus
