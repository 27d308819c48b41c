// The flat interface: each entry point checks its handles and hands the
// call to the class it maps onto, then reports the object's status. The
// module "GdiPlus.dll" exports them under their own names, with the
// library's start and shutdown.
#include "platform/gdiplus/gdiplus_flat.h"

#include "platform/kernel/modules.h"

namespace Gdiplus {

namespace {

// The status of a constructed object; a failed one is deleted.
template <class T>
GpStatus Hand(T* object, T** out) {
  // Takes ownership of the object: it ends up either with the caller through *out or deleted here.
  // *out is written only on success, so after a failure the caller's variable keeps its old value.
  if (!object) return OutOfMemory;
  // Read once and kept, because for brushes and pens the read itself resets the status to Ok.
  const Status s = object->GetLastStatus();
  if (s != Ok) {
    delete object;
    return s;
  }
  *out = object;
  return Ok;
}

}  // namespace

// ---- Graphics

GpStatus WINAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
  if (!hdc || !graphics) return InvalidParameter;
  return Hand(new Graphics(hdc), graphics);
}

GpStatus WINAPI GdipCreateFromHDC2(HDC hdc, HANDLE device, GpGraphics** graphics) {
  if (!hdc || !graphics) return InvalidParameter;
  return Hand(new Graphics(hdc, device), graphics);
}

GpStatus WINAPI GdipDeleteGraphics(GpGraphics* graphics) {
  // Deleting null would do nothing in C++, but callers of the flat interface are told that the
  // handle was bad. The other delete functions follow the same rule.
  if (!graphics) return InvalidParameter;
  delete graphics;
  return Ok;
}

GpStatus WINAPI GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode) {
  // The pattern for the simple setters: a null handle is refused here, while checking the value
  // itself is left to the class.
  return graphics ? graphics->SetPixelOffsetMode(mode) : InvalidParameter;
}

GpStatus WINAPI GdipSetPageUnit(GpGraphics* graphics, Unit unit) {
  return graphics ? graphics->SetPageUnit(unit) : InvalidParameter;
}

GpStatus WINAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
  return graphics ? graphics->SetSmoothingMode(mode) : InvalidParameter;
}

GpStatus WINAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, MatrixOrder order) {
  return graphics ? graphics->TranslateTransform(dx, dy, order) : InvalidParameter;
}

GpStatus WINAPI GdipGetDC(GpGraphics* graphics, HDC* hdc) {
  // Both pointers are checked before GetHDC is called, so no DC is obtained that couldn't be
  // handed back. A DC obtained here is given back through GdipReleaseDC.
  if (!graphics || !hdc) return InvalidParameter;
  *hdc = graphics->GetHDC();
  // A null DC is reported as InvalidParameter, and here, unlike in Hand, the output has already
  // been overwritten with null.
  return *hdc ? Ok : InvalidParameter;
}

GpStatus WINAPI GdipReleaseDC(GpGraphics* graphics, HDC hdc) {
  if (!graphics || !hdc) return InvalidParameter;
  graphics->ReleaseHDC(hdc);
  return Ok;
}

// ---- Brushes

GpStatus WINAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  if (!brush) return InvalidParameter;
  return Hand(new SolidBrush(Color(color)), brush);
}

GpStatus WINAPI GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                                    WrapMode wrap, GpLineGradient** brush) {
  if (!point1 || !point2 || !brush) return InvalidParameter;
  LinearGradientBrush* created = new LinearGradientBrush(*point1, *point2, Color(color1), Color(color2));
  if (created && created->GetLastStatus() == Ok) {
    // The constructor takes no wrap mode, so it is set afterwards. SetWrapMode refuses
    // WrapModeClamp, and then the new brush is deleted and *brush stays unwritten.
    const Status s = created->SetWrapMode(wrap);
    if (s != Ok) {
      delete created;
      return s;
    }
  }
  return Hand(created, brush);
}

GpStatus WINAPI GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions,
                                       INT count) {
  // The count must be checked before the vector is built, since a negative one would put the end
  // of the range before its start.
  if (!brush || !colors || !positions || count < 2) return InvalidParameter;
  // Converts each packed ARGB value to a Color. The temporary array may go when the call ends
  // because the brush copies the colours into its own stops; the order and range of the positions
  // are checked there.
  std::vector<Color> converted(colors, colors + count);
  return brush->SetInterpolationColors(converted.data(), positions, count);
}

GpStatus WINAPI GdipDeleteBrush(GpBrush* brush) {
  if (!brush) return InvalidParameter;
  // A pen made from this brush stays usable, as it holds a clone.
  delete brush;
  return Ok;
}

// ---- Pens

GpStatus WINAPI GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen) {
  if (!pen) return InvalidParameter;
  // Widths are supported in world units only. The test comes before the allocation, so there is
  // nothing to free and *pen is untouched.
  if (unit != UnitWorld) return NotImplemented;
  return Hand(new Pen(Color(color), width), pen);
}

GpStatus WINAPI GdipCreatePen2(GpBrush* brush, REAL width, Unit unit, GpPen** pen) {
  if (!brush || !pen) return InvalidParameter;
  if (unit != UnitWorld) return NotImplemented;
  // The pen clones the brush, so the caller still owns the handle passed in and must delete it
  // separately.
  return Hand(new Pen(brush, width), pen);
}

GpStatus WINAPI GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count) {
  if (!pen || !dashes || count <= 0) return InvalidParameter;
  // On success this also switches the pen to the custom dash style. A single entry that isn't
  // above zero makes the whole pattern fail, and the pen keeps its old one.
  return pen->SetDashPattern(dashes, count);
}

GpStatus WINAPI GdipSetPenLineJoin(GpPen* pen, LineJoin join) {
  return pen ? pen->SetLineJoin(join) : InvalidParameter;
}

GpStatus WINAPI GdipSetPenStartCap(GpPen* pen, LineCap cap) { return pen ? pen->SetStartCap(cap) : InvalidParameter; }

GpStatus WINAPI GdipSetPenEndCap(GpPen* pen, LineCap cap) { return pen ? pen->SetEndCap(cap) : InvalidParameter; }

GpStatus WINAPI GdipDeletePen(GpPen* pen) {
  if (!pen) return InvalidParameter;
  delete pen;
  return Ok;
}

// ---- Paths

GpStatus WINAPI GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, FillMode fill, GpPath** path) {
  // A count of 0 passes, but the two arrays must be non-null even then.
  if (!points || !types || count < 0 || !path) return InvalidParameter;
  return Hand(new GraphicsPath(points, types, count, fill), path);
}

GpStatus WINAPI GdipDeletePath(GpPath* path) {
  if (!path) return InvalidParameter;
  delete path;
  return Ok;
}

// ---- Drawing

GpStatus WINAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  if (!graphics || !pen) return InvalidParameter;
  return graphics->DrawEllipse(pen, x, y, width, height);
}

GpStatus WINAPI GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  // Only the pointers are checked here; the count goes on unchecked to the Graphics method, as it
  // does in the polygon functions.
  if (!graphics || !pen || !points) return InvalidParameter;
  return graphics->DrawLines(pen, points, count);
}

GpStatus WINAPI GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  if (!graphics || !pen || !points) return InvalidParameter;
  return graphics->DrawPolygon(pen, points, count);
}

GpStatus WINAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
  if (!graphics || !pen || !path) return InvalidParameter;
  return graphics->DrawPath(pen, path);
}

GpStatus WINAPI GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  if (!graphics || !pen) return InvalidParameter;
  return graphics->DrawLine(pen, x1, y1, x2, y2);
}

GpStatus WINAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  if (!graphics || !brush) return InvalidParameter;
  return graphics->FillEllipse(brush, x, y, width, height);
}

GpStatus WINAPI GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                                 FillMode fill) {
  if (!graphics || !brush || !points) return InvalidParameter;
  return graphics->FillPolygon(brush, points, count, fill);
}

GpStatus WINAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  if (!graphics || !brush) return InvalidParameter;
  return graphics->FillRectangle(brush, x, y, width, height);
}

GpStatus WINAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
  if (!graphics || !brush || !path) return InvalidParameter;
  return graphics->FillPath(brush, path);
}

// ---- Clipping

GpStatus WINAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode) {
  if (!graphics) return InvalidParameter;
  // The last two numbers are a size, not the far corner: x 10 with width 20 reaches to 30.
  return graphics->SetClip(Rect(x, y, width, height), mode);
}

GpStatus WINAPI GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode) {
  if (!graphics || !region) return InvalidParameter;
  return graphics->SetClip(region, mode);
}

GpStatus WINAPI GdipGetClip(GpGraphics* graphics, GpRegion* region) {
  // The caller supplies an existing region, for example from GdipCreateRegion, and goes on owning
  // it.
  if (!graphics || !region) return InvalidParameter;
  return graphics->GetClip(region);
}

GpStatus WINAPI GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect) {
  if (!graphics || !rect) return InvalidParameter;
  return graphics->GetClipBounds(rect);
}

GpStatus WINAPI GdipCreateRegion(GpRegion** region) {
  if (!region) return InvalidParameter;
  return Hand(new Region(), region);
}

GpStatus WINAPI GdipDeleteRegion(GpRegion* region) {
  if (!region) return InvalidParameter;
  delete region;
  return Ok;
}

// ---- Text

GpStatus WINAPI GdipCreateFontFromLogfontA(HDC hdc, const LOGFONTA* logfont, GpFont** font) {
  if (!hdc || !logfont || !font) return InvalidParameter;
  Font* created = new Font(hdc, logfont);
  // A font can be constructed with status Ok and still not be available. That case gets its own
  // result, NotTrueTypeFont, and the object is deleted because Hand would have passed it on as a
  // success.
  if (created && created->GetLastStatus() == Ok && !created->IsAvailable()) {
    delete created;
    return NotTrueTypeFont;
  }
  return Hand(created, font);
}

GpStatus WINAPI GdipDeleteFont(GpFont* font) {
  if (!font) return InvalidParameter;
  delete font;
  return Ok;
}

// Hands out a shared object instead of a new one; the const is cast away only to fit the handle
// type. It must not be changed through the handle: GdipSetStringFormatFlags refuses it and
// GdipDeleteStringFormat leaves it alone. To adjust it, call GdipCloneStringFormat and change the
// clone.
GpStatus WINAPI GdipStringFormatGetGenericTypographic(GpStringFormat** format) {
  if (!format) return InvalidParameter;
  *format = const_cast<StringFormat*>(StringFormat::GenericTypographic());
  return Ok;
}

GpStatus WINAPI GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone) {
  if (!format || !clone) return InvalidParameter;
  return Hand(format->Clone(), clone);
}

GpStatus WINAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags) {
  if (!format) return InvalidParameter;
  // The shared generic formats stay as they are.
  if (format == StringFormat::GenericTypographic() || format == StringFormat::GenericDefault())
    return InvalidParameter;
  return format->SetFormatFlags(flags);
}

GpStatus WINAPI GdipDeleteStringFormat(GpStringFormat* format) {
  if (!format) return InvalidParameter;
  // The shared formats are skipped but still report Ok, so callers can pair each format they were
  // given with a delete without knowing which kind it is.
  if (format != StringFormat::GenericTypographic() && format != StringFormat::GenericDefault()) delete format;
  return Ok;
}

GpStatus WINAPI GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                                  const RectF* layout, const GpStringFormat* format, RectF* box,
                                  INT* codepointsFitted, INT* linesFilled) {
  // The layout is dereferenced below, so it has to be refused here when null. The format and the
  // two counters are passed on unchecked, null included.
  if (!graphics || !text || !font || !layout || !box) return InvalidParameter;
  return graphics->MeasureString(text, length, font, *layout, format, box, codepointsFitted, linesFilled);
}

GpStatus WINAPI GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                               const RectF* layout, const GpStringFormat* format, const GpBrush* brush) {
  // As in GdipMeasureString, the format isn't checked and a null one reaches the Graphics method.
  if (!graphics || !text || !font || !layout || !brush) return InvalidParameter;
  return graphics->DrawString(text, length, font, *layout, format, brush);
}

}  // namespace Gdiplus

// ---- The module's exports, in the order its users' tables name them.
#define GDIPLUS_EXPORT(fn) PLATFORM_EXPORT("GdiPlus.dll", #fn, &Gdiplus::fn)
// Each line registers the function under its own identifier turned into a string, so renaming one
// of these functions also changes the name that the module exports.
GDIPLUS_EXPORT(GdiplusStartup);
GDIPLUS_EXPORT(GdiplusShutdown);
GDIPLUS_EXPORT(GdipSetPixelOffsetMode);
GDIPLUS_EXPORT(GdipSetPageUnit);
GDIPLUS_EXPORT(GdipSetSmoothingMode);
GDIPLUS_EXPORT(GdipSetLinePresetBlend);
GDIPLUS_EXPORT(GdipCreateFromHDC2);
GDIPLUS_EXPORT(GdipCreateFromHDC);
GDIPLUS_EXPORT(GdipCreatePath2);
GDIPLUS_EXPORT(GdipCreateSolidFill);
GDIPLUS_EXPORT(GdipCreateLineBrush);
GDIPLUS_EXPORT(GdipCreatePen1);
GDIPLUS_EXPORT(GdipCreatePen2);
GDIPLUS_EXPORT(GdipDeleteGraphics);
GDIPLUS_EXPORT(GdipDeleteBrush);
GDIPLUS_EXPORT(GdipDeletePen);
GDIPLUS_EXPORT(GdipDeletePath);
GDIPLUS_EXPORT(GdipDrawEllipse);
GDIPLUS_EXPORT(GdipDrawLinesI);
GDIPLUS_EXPORT(GdipDrawPolygonI);
GDIPLUS_EXPORT(GdipDrawPath);
GDIPLUS_EXPORT(GdipDrawLineI);
GDIPLUS_EXPORT(GdipFillEllipse);
GDIPLUS_EXPORT(GdipFillPolygonI);
GDIPLUS_EXPORT(GdipFillRectangleI);
GDIPLUS_EXPORT(GdipFillPath);
// Stands apart from the other clipping entries, which close the list: the order here is
// independent of the sections above, so don't regroup it by topic.
GDIPLUS_EXPORT(GdipGetClipBoundsI);
GDIPLUS_EXPORT(GdipCreateFontFromLogfontA);
GDIPLUS_EXPORT(GdipDeleteFont);
GDIPLUS_EXPORT(GdipMeasureString);
GDIPLUS_EXPORT(GdipTranslateWorldTransform);
GDIPLUS_EXPORT(GdipDeleteStringFormat);
GDIPLUS_EXPORT(GdipGetDC);
GDIPLUS_EXPORT(GdipReleaseDC);
GDIPLUS_EXPORT(GdipDrawString);
GDIPLUS_EXPORT(GdipStringFormatGetGenericTypographic);
GDIPLUS_EXPORT(GdipCloneStringFormat);
GDIPLUS_EXPORT(GdipSetStringFormatFlags);
GDIPLUS_EXPORT(GdipSetPenDashArray);
GDIPLUS_EXPORT(GdipSetPenLineJoin);
GDIPLUS_EXPORT(GdipSetPenStartCap);
GDIPLUS_EXPORT(GdipSetPenEndCap);
GDIPLUS_EXPORT(GdipCreateRegion);
GDIPLUS_EXPORT(GdipGetClip);
GDIPLUS_EXPORT(GdipSetClipRegion);
GDIPLUS_EXPORT(GdipDeleteRegion);
GDIPLUS_EXPORT(GdipSetClipRectI);
