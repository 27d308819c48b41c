// Brushes (solid, two-colour linear gradient, image texture) and pens.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdiplus/gdiplus_image.h"

namespace Gdiplus {

// What fills an area: the base of the brush kinds.
class Brush : public GdiplusBase {
 public:
  virtual ~Brush() = default;
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  virtual Brush* Clone() const = 0;
  BrushType GetType() const { return type_; }
  Status GetLastStatus() const;

 protected:
  explicit Brush(BrushType t) : type_(t) {}
  Status SetStatus(Status s) const;
  BrushType type_;
  mutable Status last_ = Ok;
};

// One colour everywhere.
class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : Brush(BrushTypeSolidColor), color_(color) {}
  Brush* Clone() const override { return new SolidBrush(color_); }
  Status GetColor(Color* color) const;
  Status SetColor(const Color& color);

 private:
  Color color_;
};

// Colours blended along a line; beyond its ends the blend repeats (tile) or
// mirrors, as the wrap mode says.
class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2);
  LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2);
  LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
  LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
  // Angle in degrees clockwise from the x axis: the first colour lies on
  // the rectangle's corner that comes first in that direction.
  LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, REAL angle, BOOL isAngleScalable = FALSE);
  LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, REAL angle, BOOL isAngleScalable = FALSE);
  Brush* Clone() const override;

  Status SetLinearColors(const Color& c1, const Color& c2);
  Status GetLinearColors(Color* colors) const;
  Status GetRectangle(RectF* rect) const;
  Status GetRectangle(Rect* rect) const;
  Status SetWrapMode(WrapMode mode);
  WrapMode GetWrapMode() const { return wrap_; }
  // Colours at positions 0..1 along the line, replacing the two end colours.
  Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count);
  Status SetGammaCorrection(BOOL) { return Ok; }

  // Read by the drawing code.
  PointF start() const { return p1_; }
  PointF end() const { return p2_; }
  // (position, colour) pairs in order.
  const std::vector<std::pair<REAL, Color>>& stops() const { return stops_; }

 private:
  LinearGradientBrush() : Brush(BrushTypeLinearGradient) {}
  void FromAngle(const RectF& rect, REAL angle);
  PointF p1_, p2_;
  RectF rect_;
  std::vector<std::pair<REAL, Color>> stops_;
  WrapMode wrap_ = WrapModeTile;
};

// An image (or part of it) repeated over the area, anchored at the world origin.
class TextureBrush : public Brush {
 public:
  explicit TextureBrush(Image* image, WrapMode wrap = WrapModeTile);
  TextureBrush(Image* image, WrapMode wrap, const RectF& src);
  TextureBrush(Image* image, WrapMode wrap, const Rect& src);
  TextureBrush(Image* image, WrapMode wrap, REAL x, REAL y, REAL w, REAL h);
  TextureBrush(Image* image, const RectF& src, const ImageAttributes* attrs = nullptr);
  TextureBrush(Image* image, const Rect& src, const ImageAttributes* attrs = nullptr);
  Brush* Clone() const override;
  Status SetWrapMode(WrapMode mode);
  WrapMode GetWrapMode() const { return wrap_; }
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status ResetTransform();

  // Read by the drawing code: the copied pixels and where they start.
  const std::shared_ptr<ImageData>& pixels() const { return pixels_; }
  PointF offset() const { return offset_; }

 private:
  TextureBrush() : Brush(BrushTypeTextureFill) {}
  void Init(Image* image, WrapMode wrap, RectF src);
  std::shared_ptr<ImageData> pixels_;
  WrapMode wrap_ = WrapModeTile;
  PointF offset_;
};

// How lines are stroked: a colour (or a brush), a width in world units, dashes, caps and joins.
class Pen : public GdiplusBase {
 public:
  Pen(const Color& color, REAL width = 1.0f);
  Pen(const Brush* brush, REAL width = 1.0f);
  ~Pen();
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  Pen* Clone() const;

  Status SetWidth(REAL width);
  REAL GetWidth() const { return width_; }
  Status SetColor(const Color& color);
  Status GetColor(Color* color) const;
  Status SetBrush(const Brush* brush);
  Status SetDashStyle(DashStyle style);
  DashStyle GetDashStyle() const { return dash_; }
  Status SetDashPattern(const REAL* pattern, INT count);
  Status SetStartCap(LineCap cap);
  Status SetEndCap(LineCap cap);
  Status SetLineCap(LineCap start, LineCap end, INT dashCap);
  Status SetLineJoin(LineJoin join);
  LineJoin GetLineJoin() const { return join_; }
  Status SetAlignment(PenAlignment a);
  PenAlignment GetAlignment() const { return align_; }
  Status GetLastStatus() const;

  // Read by the drawing code.
  const Brush* brush() const { return brush_.get(); }
  const std::vector<REAL>& dashes() const { return dashes_; }
  LineCap startCap() const { return startCap_; }
  LineCap endCap() const { return endCap_; }

 private:
  Pen() = default;
  std::unique_ptr<Brush> brush_;
  REAL width_ = 1;
  DashStyle dash_ = DashStyleSolid;
  std::vector<REAL> dashes_;  // in multiples of the width
  LineCap startCap_ = LineCapFlat, endCap_ = LineCapFlat;
  LineJoin join_ = LineJoinMiter;
  PenAlignment align_ = PenAlignmentCenter;
  mutable Status last_ = Ok;
};

}  // namespace Gdiplus
