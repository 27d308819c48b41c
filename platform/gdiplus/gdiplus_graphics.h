// A drawing surface: a DC (drawing lands in the DC's bitmap, through its
// origin and clipping) or an image. Coordinates go through the world
// transform and the page unit; pixel centres lie on whole coordinates.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdiplus/gdiplus_brush.h"
#include "platform/gdiplus/gdiplus_font.h"
#include "platform/gdiplus/gdiplus_image.h"
#include "platform/gdiplus/gdiplus_path.h"
#include "platform/gdiplus/gdiplus_region.h"

namespace Gdiplus {

// Declares a drawing interface whose calls work from one State value, holding the options, page
// unit and scale, world matrix and clip, and from a canvas held by shared pointer. The option
// getters read that State directly, and drawing depends on what it holds at the time of the call,
// so modes, transforms and clip must be set before the drawing they are meant to affect. A vector
// of State values backs Save and Restore, so whatever is put in State travels with them. Most
// calls return a Status, and a status is also kept in the object for GetLastStatus.
struct Canvas;
struct GraphicsAccess;
struct RegionNode;

// The VOID* it receives pairs with the data argument that follows the callback in the long
// DrawImage overloads; both default to null there.
typedef BOOL(CALLBACK* DrawImageAbort)(VOID*);

enum FlushIntention { FlushIntentionFlush = 0, FlushIntentionSync = 1 };

class Graphics : public GdiplusBase {
 public:
  // A constructor has no return value, so a caller learns of a failed start through GetLastStatus.
  // Being explicit, it keeps a bare HDC from turning into a temporary Graphics in a function call.
  explicit Graphics(HDC hdc);
  Graphics(HDC hdc, HANDLE device);
  explicit Graphics(Image* image);
  ~Graphics();
  // Copying is deleted because a copy would share canvas_ through the shared pointer while having
  // its own State, so two objects would draw on one surface with diverging transforms and clips.
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // The caller owns the returned object and must delete it. GdiplusBase's operator new gives null
  // when memory runs out, so test the pointer before asking it for GetLastStatus; a non-null
  // pointer says only that the allocation worked.
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  static Graphics* FromHDC(HDC hdc, HANDLE device) { return new Graphics(hdc, device); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }

  // Rendering options.
  Status SetSmoothingMode(SmoothingMode mode);
  // Returns the mode stored in State. A fresh object gives SmoothingModeNone (3), not
  // SmoothingModeDefault (0), so code that compares with the Default value does not recognise an
  // untouched graphics.
  SmoothingMode GetSmoothingMode() const { return st_.smoothing; }
  Status SetTextRenderingHint(TextRenderingHint hint);
  TextRenderingHint GetTextRenderingHint() const { return st_.textHint; }
  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const { return st_.interpolation; }
  Status SetPixelOffsetMode(PixelOffsetMode mode);
  PixelOffsetMode GetPixelOffsetMode() const { return st_.pixelOffset; }
  Status SetCompositingMode(CompositingMode mode);
  CompositingMode GetCompositingMode() const { return st_.compositing; }
  Status SetCompositingQuality(CompositingQuality q);
  CompositingQuality GetCompositingQuality() const { return st_.compositingQuality; }
  Status SetTextContrast(UINT contrast);
  UINT GetTextContrast() const { return st_.textContrast; }

  // Coordinates.
  Status SetPageUnit(Unit unit);
  // The unit and the scale are separate fields, so a caller that changes one for a while must put
  // back both if it changed both, or bracket the work with Save and Restore.
  Unit GetPageUnit() const { return st_.pageUnit; }
  Status SetPageScale(REAL scale);
  REAL GetPageScale() const { return st_.pageScale; }
  REAL GetDpiX() const;
  REAL GetDpiY() const;
  // With the default order the new step acts on coordinates before the transforms already set; see
  // MatrixOrder for a worked case.
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
  Status ResetTransform();

  // Clipping, on top of the DC's own.
  Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
  // The default mode drops the clip set earlier through this object. Pass another CombineMode, or
  // use IntersectClip or ExcludeClip, to build on it.
  Status SetClip(const Rect& rect, CombineMode mode = CombineModeReplace);
  // Can only narrow the clip, since it goes through SetClip with CombineModeIntersect. Paths have
  // no such shorthand: call SetClip with the path and that mode.
  Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }
  Status IntersectClip(const Rect& rect) { return SetClip(rect, CombineModeIntersect); }
  // A region or path is taken through the current world transform; the
  // clip keeps it in page coordinates (later transforms do not move it).
  Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
  Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
  Status IntersectClip(const Region* region) { return SetClip(region, CombineModeIntersect); }
  // Removes the rectangle from the current clip: with a clip spanning x 0 to 10, excluding 5 to 15
  // leaves 0 to 5. The result may not be one rectangle, which is what State::clipShape is for.
  Status ExcludeClip(const RectF& rect) { return SetClip(rect, CombineModeExclude); }
  Status ExcludeClip(const Rect& rect) { return SetClip(rect, CombineModeExclude); }
  Status ExcludeClip(const Region* region) { return SetClip(region, CombineModeExclude); }
  // The clip in world coordinates; infinite without one.
  Status GetClip(Region* region) const;
  Status ResetClip();
  Status GetClipBounds(RectF* rect) const;
  Status GetClipBounds(Rect* rect) const;
  BOOL IsClipEmpty() const;

  // The returned GraphicsState is a plain UINT, not an object to free. Keep it and hand it to
  // Restore on the same Graphics, as the saved states live in this object's own vector.
  GraphicsState Save();
  Status Restore(GraphicsState state);
  // The DC of a graphics made on one; null for an image.
  HDC GetHDC();
  void ReleaseHDC(HDC hdc);
  void Flush(FlushIntention intention = FlushIntentionFlush);
  Status GetLastStatus() const;

  // Areas.
  Status Clear(const Color& color);
  Status FillRectangle(const Brush* brush, const RectF& rect);
  // The REAL and INT overloads need arguments of one kind. Mixing them, as in (brush, 1, 2.5f, 3,
  // 4), is ambiguous and does not compile, and neither do double literals, which convert equally
  // well to both. The same holds for the other coordinate lists in this class.
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL w, REAL h);
  Status FillRectangle(const Brush* brush, const Rect& rect);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT w, INT h);
  // The count is the number of rectangles in the array, not of coordinates, and the array must
  // hold at least that many.
  Status FillRectangles(const Brush* brush, const RectF* rects, INT count);
  Status FillRectangles(const Brush* brush, const Rect* rects, INT count);
  Status FillEllipse(const Brush* brush, const RectF& rect);
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL w, REAL h);
  Status FillEllipse(const Brush* brush, const Rect& rect);
  Status FillEllipse(const Brush* brush, INT x, INT y, INT w, INT h);
  // Angles in degrees, clockwise from the x axis, measured on the ellipse itself.
  Status FillPie(const Brush* brush, const RectF& rect, REAL start, REAL sweep);
  Status FillPie(const Brush* brush, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  Status FillPie(const Brush* brush, const Rect& rect, REAL start, REAL sweep);
  Status FillPie(const Brush* brush, INT x, INT y, INT w, INT h, REAL start, REAL sweep);
  Status FillPolygon(const Brush* brush, const PointF* pts, INT count, FillMode mode = FillModeAlternate);
  Status FillPolygon(const Brush* brush, const Point* pts, INT count, FillMode mode = FillModeAlternate);
  Status FillPath(const Brush* brush, const GraphicsPath* path);

  // Lines.
  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLine(const Pen* pen, const PointF& p1, const PointF& p2);
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
  Status DrawLine(const Pen* pen, const Point& p1, const Point& p2);
  Status DrawLines(const Pen* pen, const PointF* pts, INT count);
  Status DrawLines(const Pen* pen, const Point* pts, INT count);
  Status DrawRectangle(const Pen* pen, const RectF& rect);
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL w, REAL h);
  Status DrawRectangle(const Pen* pen, const Rect& rect);
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT w, INT h);
  Status DrawRectangles(const Pen* pen, const RectF* rects, INT count);
  Status DrawRectangles(const Pen* pen, const Rect* rects, INT count);
  Status DrawEllipse(const Pen* pen, const RectF& rect);
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL w, REAL h);
  Status DrawEllipse(const Pen* pen, const Rect& rect);
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT w, INT h);
  Status DrawArc(const Pen* pen, const RectF& rect, REAL start, REAL sweep);
  Status DrawArc(const Pen* pen, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  Status DrawArc(const Pen* pen, const Rect& rect, REAL start, REAL sweep);
  Status DrawArc(const Pen* pen, INT x, INT y, INT w, INT h, REAL start, REAL sweep);
  Status DrawPie(const Pen* pen, const RectF& rect, REAL start, REAL sweep);
  Status DrawPie(const Pen* pen, REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep);
  Status DrawPie(const Pen* pen, const Rect& rect, REAL start, REAL sweep);
  Status DrawPie(const Pen* pen, INT x, INT y, INT w, INT h, REAL start, REAL sweep);
  Status DrawPolygon(const Pen* pen, const PointF* pts, INT count);
  Status DrawPolygon(const Pen* pen, const Point* pts, INT count);
  Status DrawPath(const Pen* pen, const GraphicsPath* path);

  // Images. Without a size an image is drawn at its pixel size; a source
  // rectangle is in pixels (UnitPixel).
  Status DrawImage(Image* image, const PointF& p);
  // Images are taken by non-const pointer, and Image's GetWidth and GetHeight are non-const
  // members, so making this parameter const would stop an implementation from asking the image for
  // its size.
  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, const Point& p);
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, const RectF& dest);
  Status DrawImage(Image* image, REAL x, REAL y, REAL w, REAL h);
  Status DrawImage(Image* image, const Rect& dest);
  Status DrawImage(Image* image, INT x, INT y, INT w, INT h);
  Status DrawImage(Image* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcw, REAL srch, Unit srcUnit);
  Status DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcw, INT srch, Unit srcUnit);
  // The four source numbers select part of the image and dest gives where it goes, so differing
  // sizes mean scaling: a 10 by 10 source in a 20 by 20 dest is doubled. A colour key or colour
  // matrix can be given only through these overloads with attrs.
  Status DrawImage(Image* image, const RectF& dest, REAL srcx, REAL srcy, REAL srcw, REAL srch, Unit srcUnit,
                   const ImageAttributes* attrs = nullptr, DrawImageAbort abort = nullptr, VOID* data = nullptr);
  Status DrawImage(Image* image, const Rect& dest, INT srcx, INT srcy, INT srcw, INT srch, Unit srcUnit,
                   const ImageAttributes* attrs = nullptr, DrawImageAbort abort = nullptr, VOID* data = nullptr);

  // Text. A length of -1 means up to the terminating NUL. A layout
  // rectangle of zero width (or height) does not wrap (or clip) that way.
  Status DrawString(const WCHAR* text, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                    const Brush* brush);
  // The brush comes last in each DrawString overload, after the format where there is one.
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin, const Brush* brush);
  Status DrawString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                    const StringFormat* format, const Brush* brush);
  // The result goes to box, while the two counts are optional and may be left null. As a const
  // method it leaves State alone, though it can still record a status in last_.
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout,
                       const StringFormat* format, RectF* box, INT* codepointsFitted = nullptr,
                       INT* linesFilled = nullptr) const;
  // The type of the result pointer matters here: a SizeF layout needs a SizeF result. With a
  // RectF* instead, the SizeF converts to PointF and the origin overload below is chosen.
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const SizeF& layoutSize,
                       const StringFormat* format, SizeF* size, INT* codepointsFitted = nullptr,
                       INT* linesFilled = nullptr) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin,
                       const StringFormat* format, RectF* box) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const RectF& layout, RectF* box) const;
  Status MeasureString(const WCHAR* text, INT length, const Font* font, const PointF& origin, RectF* box) const;

  // Everything that Save must keep belongs in this struct, held by value or as a shared pointer to
  // constant data, so that copying a State gives an independent snapshot.
  struct State {
    SmoothingMode smoothing = SmoothingModeNone;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    InterpolationMode interpolation = InterpolationModeBilinear;
    PixelOffsetMode pixelOffset = PixelOffsetModeNone;
    CompositingMode compositing = CompositingModeSourceOver;
    CompositingQuality compositingQuality = CompositingQualityDefault;
    UINT textContrast = 4;
    // Together with pageScale this governs the step from page coordinates to the device, after the
    // world matrix has been applied.
    Unit pageUnit = UnitDisplay;
    REAL pageScale = 1;
    // The starting values are the identity, ones at xx and yy, so world and page coordinates
    // coincide until a transform call. Doubles keep rounding small when many REAL steps are
    // accumulated.
    double world[6] = {1, 0, 0, 1, 0, 0};  // xx, yx, xy, yy, x0, y0
    // Read this before clip: when false there is no limit, and the zero rectangle in clip must not
    // be taken for an empty clip. When true, a null clipShape means that clip itself is the exact
    // area.
    bool hasClip = false;
    // With a shape, this rectangle can serve only for quick rejection. A point outside it is
    // clipped, but one inside may still fall in a hole or notch of the shape.
    RectF clip;  // page coordinates (after the world transform); with a shape, its bounds
    // The exact clip when it is not one rectangle, in page coordinates.
    std::shared_ptr<const RegionNode> clipShape;
  };

 private:
  friend struct GraphicsAccess;
  // Const so that const methods can report through it; the only field it can change is last_.
  Status SetStatus(Status s) const;
  void SetClipShape(std::shared_ptr<const RegionNode> shape);
  // Canvas is only declared here, which a shared_ptr member permits, so users of the header need
  // not see its definition.
  std::shared_ptr<Canvas> canvas_;
  State st_;
  // Copies held here share their clipShape nodes with st_. The nodes are const, so a clip change
  // must install a new shape rather than edit one that a saved state still uses.
  std::vector<State> saved_;
  // Mutable for the sake of const calls such as MeasureString. Two threads using one Graphics
  // therefore need a lock even when both make const calls.
  mutable Status last_ = Ok;
};

}  // namespace Gdiplus
