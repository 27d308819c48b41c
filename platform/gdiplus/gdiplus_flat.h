// The library's flat interface: the C entry points "GdiPlus.dll" exports,
// for callers that load the module at run time and look the functions up
// by name. Each handle is one of the library's own objects (a graphics is a
// Graphics, a solid fill a SolidBrush, a line gradient a
// LinearGradientBrush...), so a flat call and the class it maps onto share
// one implementation; the caller treats the handles as opaque and frees
// them with the matching Delete function.
//
// Every function answers a Status. Null handles and null out-pointers
// answer InvalidParameter and change nothing.
#pragma once

#include "platform/gdiplus/gdiplus.h"

namespace Gdiplus {

typedef Status GpStatus;
typedef Graphics GpGraphics;
typedef Brush GpBrush;
typedef SolidBrush GpSolidFill;
typedef LinearGradientBrush GpLineGradient;
typedef Pen GpPen;
typedef GraphicsPath GpPath;
typedef Font GpFont;
typedef StringFormat GpStringFormat;
typedef Region GpRegion;
typedef PointF GpPointF;
typedef Point GpPoint;
typedef Rect GpRect;
typedef RectF GpRectF;

// ---- Graphics
GpStatus WINAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
GpStatus WINAPI GdipCreateFromHDC2(HDC hdc, HANDLE device, GpGraphics** graphics);
GpStatus WINAPI GdipDeleteGraphics(GpGraphics* graphics);
GpStatus WINAPI GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode);
GpStatus WINAPI GdipSetPageUnit(GpGraphics* graphics, Unit unit);
GpStatus WINAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode);
GpStatus WINAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, MatrixOrder order);
GpStatus WINAPI GdipGetDC(GpGraphics* graphics, HDC* hdc);
GpStatus WINAPI GdipReleaseDC(GpGraphics* graphics, HDC hdc);

// ---- Brushes
GpStatus WINAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
GpStatus WINAPI GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                                    WrapMode wrap, GpLineGradient** brush);
// Colours at positions 0..1 along the line, replacing its two end colours.
GpStatus WINAPI GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions,
                                       INT count);
GpStatus WINAPI GdipDeleteBrush(GpBrush* brush);

// ---- Pens. Widths are in world units; UnitWorld is the only unit taken.
GpStatus WINAPI GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen);
// The brush is copied; the caller may delete it at once.
GpStatus WINAPI GdipCreatePen2(GpBrush* brush, REAL width, Unit unit, GpPen** pen);
GpStatus WINAPI GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count);
GpStatus WINAPI GdipSetPenLineJoin(GpPen* pen, LineJoin join);
GpStatus WINAPI GdipSetPenStartCap(GpPen* pen, LineCap cap);
GpStatus WINAPI GdipSetPenEndCap(GpPen* pen, LineCap cap);
GpStatus WINAPI GdipDeletePen(GpPen* pen);

// ---- Paths
GpStatus WINAPI GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, FillMode fill, GpPath** path);
GpStatus WINAPI GdipDeletePath(GpPath* path);

// ---- Drawing
GpStatus WINAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height);
GpStatus WINAPI GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
GpStatus WINAPI GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count);
GpStatus WINAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
GpStatus WINAPI GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
GpStatus WINAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus WINAPI GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                                 FillMode fill);
GpStatus WINAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus WINAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);

// ---- Clipping
GpStatus WINAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode);
GpStatus WINAPI GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode);
// Replaces the region with the graphics' clip.
GpStatus WINAPI GdipGetClip(GpGraphics* graphics, GpRegion* region);
GpStatus WINAPI GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect);
// An infinite region.
GpStatus WINAPI GdipCreateRegion(GpRegion** region);
GpStatus WINAPI GdipDeleteRegion(GpRegion* region);

// ---- Text
// The font GDI would make of the record on the DC (same face mapping).
GpStatus WINAPI GdipCreateFontFromLogfontA(HDC hdc, const LOGFONTA* logfont, GpFont** font);
GpStatus WINAPI GdipDeleteFont(GpFont* font);
// The shared generic typographic format; deleting it does nothing.
GpStatus WINAPI GdipStringFormatGetGenericTypographic(GpStringFormat** format);
GpStatus WINAPI GdipCloneStringFormat(const GpStringFormat* format, GpStringFormat** clone);
GpStatus WINAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
GpStatus WINAPI GdipDeleteStringFormat(GpStringFormat* format);
// A layout rectangle of zero width or height does not wrap or clip that way.
GpStatus WINAPI GdipMeasureString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                                  const RectF* layout, const GpStringFormat* format, RectF* box,
                                  INT* codepointsFitted, INT* linesFilled);
GpStatus WINAPI GdipDrawString(GpGraphics* graphics, const WCHAR* text, INT length, const GpFont* font,
                               const RectF* layout, const GpStringFormat* format, const GpBrush* brush);

}  // namespace Gdiplus
