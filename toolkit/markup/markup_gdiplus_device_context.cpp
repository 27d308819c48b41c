// The GDI+ device context: graphics objects per primitive, brushes and
// pens made from markup brushes and strokes, and the primitives with their
// smoothing and pixel-offset choices. Every brush, pen and path made for a
// primitive is deleted before it returns; error statuses of the drawing
// calls are not acted on (a failed call leaves its pixels undrawn).
#include "toolkit/markup/markup_gdiplus_device_context.h"

#include <algorithm>
#include <vector>

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_path_geometry.h"

using namespace Gdiplus;

namespace {

// Erases the signature of an entry point so that pointers of different types fit one list for
// BeginPrimitive, which only tests them for null.
template <class Fn>
void* EntryOf(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

// An entry point a primitive needs only in some cases: when it is not
// needed, any non-null stand-in.
char g_notNeeded;
template <class Fn>
void* EntryIf(bool bNeeded, Fn fn) {
  return bNeeded ? EntryOf(fn) : &g_notNeeded;
}

// The pixel offset for a stroke: none for an odd width (its centre line
// then falls on pixel centres), half a pixel for an even one.
PixelOffsetMode StrokeOffset(int nThickness) {
  // Width 1 or 3 gives the default offset; width 2, and also 0 for a missing stroke, gives half a
  // pixel.
  return nThickness % 2 ? PixelOffsetModeDefault : PixelOffsetModeHalf;
}

RECT BoundsOf(const POINT* pPoints, int nCount) {
  // Reads the first point unconditionally, so nCount must be at least 1; Polyline and Polygon
  // return early otherwise. Right and bottom are the largest coordinates themselves, not one past
  // them: points (2,5) and (8,1) give 2, 1, 8, 5.
  RECT rc = {pPoints[0].x, pPoints[0].y, pPoints[0].x, pPoints[0].y};
  for (int i = 1; i < nCount; ++i) {
    rc.left = std::min(rc.left, pPoints[i].x);
    rc.top = std::min(rc.top, pPoints[i].y);
    rc.right = std::max(rc.right, pPoints[i].x);
    rc.bottom = std::max(rc.bottom, pPoints[i].y);
  }
  return rc;
}

}  // namespace

CKTMarkupGdiPlusDeviceContext::CKTMarkupGdiPlusDeviceContext(HDC hOutputDC, HDC hAttributeDC)
    : CKTMarkupDeviceContext(hOutputDC, hAttributeDC) {}

ARGB CKTMarkupGdiPlusDeviceContext::ToArgb(DWORD clr) {
  // For example 0x800000FF, a half-transparent red with red in the low byte, becomes 0x80FF0000.
  return Color::MakeARGB(KT_MARKUP_ALPHA(clr), GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

// ---- Graphics objects

GpGraphics* CKTMarkupGdiPlusDeviceContext::GetGraphics() {
  CKTMarkupGdiPlusApi& api = Api();
  // The extended context hands null DCs to this class, which is why it overrides this method with
  // its own graphics object.
  if (!api.IsStarted() || !m_hOutputDC) return nullptr;
  // All six are checked before anything is made, so a graphics object that exists can always be
  // configured and deleted.
  if (!api.GdipCreateFromHDC() || !api.GdipCreateFromHDC2() || !api.GdipDeleteGraphics() || !api.GdipSetPageUnit() ||
      !api.GdipSetSmoothingMode() || !api.GdipSetPixelOffsetMode())
    return nullptr;
  GpGraphics* pGraphics = nullptr;
  const Status status = m_hOutputDC == m_hAttributeDC
                            ? api.GdipCreateFromHDC()(m_hOutputDC, &pGraphics)
                            : api.GdipCreateFromHDC2()(m_hOutputDC, m_hAttributeDC, &pGraphics);
  if (status != Ok || !pGraphics) return nullptr;
  api.GdipSetPageUnit()(pGraphics, UnitPixel);
  api.GdipSetSmoothingMode()(pGraphics, SmoothingModeHighQuality);
  api.GdipSetPixelOffsetMode()(pGraphics, PixelOffsetModeHalf);
  return pGraphics;
}

void CKTMarkupGdiPlusDeviceContext::ReleaseGraphics(GpGraphics* pGraphics) {
  if (pGraphics && Api().GdipDeleteGraphics()) Api().GdipDeleteGraphics()(pGraphics);
}

GpGraphics* CKTMarkupGdiPlusDeviceContext::BeginPrimitive(std::initializer_list<void*> entries) {
  // Null stands for a function the module lacks. The check comes before GetGraphics, so nothing
  // has to be released on this path.
  for (void* pEntry : entries)
    if (!pEntry) return nullptr;
  // Tested here although GetGraphics tests them too: the extended override returns the creator's
  // object without any check, and the primitives call both functions directly.
  if (!Api().GdipSetSmoothingMode() || !Api().GdipSetPixelOffsetMode()) return nullptr;
  return GetGraphics();
}

// ---- Brushes and pens

GpBrush* CKTMarkupGdiPlusDeviceContext::CreateBrush(CKTMarkupBrush* pBrush, const RECT& rcBounds) {
  CKTMarkupGdiPlusApi& api = Api();
  if (CKTMarkupSolidColorBrush* pSolid = MarkupDynamicCast<CKTMarkupSolidColorBrush>(pBrush)) {
    const CKTMarkupColor* pColor = pSolid->GetColorObject();
    GpSolidFill* pFill = nullptr;
    if (!pColor || !api.GdipCreateSolidFill() || api.GdipCreateSolidFill()(ToArgb(pColor->GetValue()), &pFill) != Ok)
      return nullptr;
    return pFill;
  }
  CKTMarkupLinearGradientBrush* pGradient = MarkupDynamicCast<CKTMarkupLinearGradientBrush>(pBrush);
  // A brush that is neither solid nor a linear gradient gives null, which the callers take as
  // nothing to paint.
  if (!pGradient || !api.GdipCreateLineBrush() || !api.GdipSetLinePresetBlend()) return nullptr;
  const std::vector<KTMarkupGradientEntry> stops = KTMarkupSortedStops(pGradient);
  if (stops.empty()) return nullptr;
  double sx, sy, ex, ey;
  KTMarkupGradientPoints(pGradient, &sx, &sy, &ex, &ey);
  const double cx = rcBounds.right - rcBounds.left, cy = rcBounds.bottom - rcBounds.top;
  // Start and end are fractions of the bounds. With bounds 10, 20, 110, 70 and a start of 0.5, 0
  // the point is 10 + 100 * 0.5 = 60 and 20 + 50 * 0 = 20.
  const GpPointF pt1((REAL)(rcBounds.left + cx * sx), (REAL)(rcBounds.top + cy * sy));
  const GpPointF pt2((REAL)(rcBounds.left + cx * ex), (REAL)(rcBounds.top + cy * ey));
  const ARGB first = ToArgb(stops.front().clr), last = ToArgb(stops.back().clr);
  GpLineGradient* pLine = nullptr;
  // Beyond the two points the gradient repeats mirrored, so there is no hard edge where it starts
  // again.
  if (api.GdipCreateLineBrush()(&pt1, &pt2, first, last, WrapModeTileFlipXY, &pLine) != Ok) return nullptr;
  // The blend: the first colour at 0, every stop at its offset, the last
  // colour at 1.
  std::vector<ARGB> colors;
  std::vector<REAL> positions;
  // GDI+ requires preset positions that begin at 0 and end at 1, whatever the stops are. Stops A
  // at 0.25 and B at 0.75 give the colours A, A, B, B at 0, 0.25, 0.75, 1, so both ends are flat.
  colors.push_back(first);
  positions.push_back(0);
  for (const KTMarkupGradientEntry& stop : stops) {
    colors.push_back(ToArgb(stop.clr));
    positions.push_back((REAL)stop.offset);
  }
  colors.push_back(last);
  positions.push_back(1);
  api.GdipSetLinePresetBlend()(pLine, colors.data(), positions.data(), (INT)colors.size());
  return pLine;
}

GpPen* CKTMarkupGdiPlusDeviceContext::CreatePen(const MARKUP_STROKE_STYLE* pStroke, const RECT& rcBounds) {
  // Null means no stroke, so callers can pass a missing stroke or a zero width without checking
  // first.
  if (!pStroke || pStroke->nThickness <= 0 || !pStroke->pBrush) return nullptr;
  CKTMarkupGdiPlusApi& api = Api();
  GpPen* pPen = nullptr;
  const REAL width = (REAL)pStroke->nThickness;
  CKTMarkupSolidColorBrush* pSolid = MarkupDynamicCast<CKTMarkupSolidColorBrush>(pStroke->pBrush);
  // A solid colour goes straight into the pen. A solid brush without a colour object takes the
  // other branch, where CreateBrush answers null and no pen is made.
  if (pSolid && pSolid->GetColorObject()) {
    if (!api.GdipCreatePen1() ||
        api.GdipCreatePen1()(ToArgb(pSolid->GetColorObject()->GetValue()), width, UnitWorld, &pPen) != Ok)
      return nullptr;
  } else {
    GpBrush* pBrush = CreateBrush(pStroke->pBrush, rcBounds);
    if (!pBrush) return nullptr;
    const Status status = api.GdipCreatePen2() ? api.GdipCreatePen2()(pBrush, width, UnitWorld, &pPen) : NotImplemented;
    // The pen does not need the brush once it is made, so the brush goes before the status is
    // looked at and neither outcome leaks it.
    DeleteBrush(pBrush);
    if (status != Ok) return nullptr;
  }
  // From here on the pen exists and the rest is optional: a missing setter leaves the pen's
  // default, and the stroke is still drawn.
  if (pStroke->pDashArray && pStroke->pDashArray->GetCount() > 0 && api.GdipSetPenDashArray()) {
    std::vector<REAL> dashes;
    for (int i = 0; i < pStroke->pDashArray->GetCount(); ++i) dashes.push_back(pStroke->pDashArray->GetAt(i));
    // A single value serves as both dash and gap: 3 becomes 3, 3. GDI+ counts these in pen widths,
    // so a pen of width 2 draws 6 and skips 6.
    if (dashes.size() == 1) dashes.push_back(dashes.front());
    api.GdipSetPenDashArray()(pPen, dashes.data(), (INT)dashes.size());
  }
  // Zero is the miter join and the flat cap, the defaults of a new pen, so zero values need no
  // call.
  if (pStroke->nLineJoin && api.GdipSetPenLineJoin()) api.GdipSetPenLineJoin()(pPen, (LineJoin)pStroke->nLineJoin);
  if (pStroke->nStartCap && api.GdipSetPenStartCap()) api.GdipSetPenStartCap()(pPen, (LineCap)pStroke->nStartCap);
  if (pStroke->nEndCap && api.GdipSetPenEndCap()) api.GdipSetPenEndCap()(pPen, (LineCap)pStroke->nEndCap);
  return pPen;
}

void CKTMarkupGdiPlusDeviceContext::DeleteBrush(GpBrush* pBrush) {
  if (pBrush && Api().GdipDeleteBrush()) Api().GdipDeleteBrush()(pBrush);
}

void CKTMarkupGdiPlusDeviceContext::DeletePen(GpPen* pPen) {
  if (pPen && Api().GdipDeletePen()) Api().GdipDeletePen()(pPen);
}

// ---- Fills and frames

BOOL CKTMarkupGdiPlusDeviceContext::DrawsOpaqueWithGdi(CKTMarkupBrush* pBrush) const {
  // Without an output DC plain GDI has nothing to draw on, so the extended context sends even
  // opaque fills through GDI+.
  if (!m_hOutputDC) return FALSE;
  if (!pBrush) return TRUE;
  const CKTMarkupSolidColorBrush* pSolid = MarkupDynamicCast<CKTMarkupSolidColorBrush>(pBrush);
  return pSolid && pSolid->GetColorObject() && pSolid->GetColorObject()->GetAlpha() == 255;
}

void CKTMarkupGdiPlusDeviceContext::FillRectangle(const RECT& rc, CKTMarkupBrush* pBrush) {
  if (DrawsOpaqueWithGdi(pBrush)) {
    CKTMarkupDeviceContext::FillRectangle(rc, pBrush);
    return;
  }
  CKTMarkupGdiPlusApi& api = Api();
  GpGraphics* pGraphics = BeginPrimitive({EntryOf(api.GdipFillRectangleI())});
  if (!pGraphics) {
    CKTMarkupDeviceContext::FillRectangle(rc, pBrush);
    return;
  }
  // High speed turns antialiasing off: the edges lie on whole pixels and need no smoothing.
  api.GdipSetSmoothingMode()(pGraphics, SmoothingModeHighSpeed);
  api.GdipSetPixelOffsetMode()(pGraphics, PixelOffsetModeHalf);
  // A brush that cannot be made leaves the rectangle unpainted; the way back to GDI is open only
  // before a graphics object exists.
  if (GpBrush* pFill = CreateBrush(pBrush, rc)) {
    api.GdipFillRectangleI()(pGraphics, pFill, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    DeleteBrush(pFill);
  }
  ReleaseGraphics(pGraphics);
}

void CKTMarkupGdiPlusDeviceContext::DrawFrame(const RECT& rc, CKTMarkupBrush* pBrush,
                                              const CKTMarkupThickness* pThickness) {
  if (DrawsOpaqueWithGdi(pBrush) || !pThickness) {
    CKTMarkupDeviceContext::DrawFrame(rc, pBrush, pThickness);
    return;
  }
  CKTMarkupGdiPlusApi& api = Api();
  GpGraphics* pGraphics = BeginPrimitive({EntryOf(api.GdipFillRectangleI())});
  if (!pGraphics) {
    CKTMarkupDeviceContext::DrawFrame(rc, pBrush, pThickness);
    return;
  }
  api.GdipSetSmoothingMode()(pGraphics, SmoothingModeHighSpeed);
  // The brush is made over the whole frame, so a gradient runs on across the four strips instead
  // of starting anew in each.
  if (GpBrush* pFill = CreateBrush(pBrush, rc)) {
    const CKTMarkupThickness& t = *pThickness;
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    const auto fill = [&](int x, int y, int w, int h) { api.GdipFillRectangleI()(pGraphics, pFill, x, y, w, h); };
    // The sides take the corners; top and bottom run between them, so a
    // translucent corner is painted once.
    if (t.left > 0) fill(rc.left, rc.top, t.left, cy);
    if (t.right > 0) fill(rc.right - t.right, rc.top, t.right, cy);
    // Negative sides count as zero. A frame 100 wide with left 2 and right 3 leaves 95 for the top
    // and bottom strips, which start 2 in from the left.
    const int nInner = cx - std::max(t.left, 0) - std::max(t.right, 0);
    if (t.top > 0) fill(rc.left + std::max(t.left, 0), rc.top, nInner, t.top);
    if (t.bottom > 0) fill(rc.left + std::max(t.left, 0), rc.bottom - t.bottom, nInner, t.bottom);
    DeleteBrush(pFill);
  }
  ReleaseGraphics(pGraphics);
}

// ---- Shapes

void CKTMarkupGdiPlusDeviceContext::DrawEllipse(const RECT& rc, const MARKUP_STROKE_STYLE* pStroke,
                                                CKTMarkupBrush* pFill) {
  CKTMarkupGdiPlusApi& api = Api();
  const int nThickness = pStroke ? pStroke->nThickness : 0;
  // Only the functions this call will use must exist: an ellipse with a stroke and no fill does
  // not fall back because GdipFillEllipse is missing.
  GpGraphics* pGraphics = BeginPrimitive(
      {EntryIf(pFill != nullptr, api.GdipFillEllipse()), EntryIf(nThickness > 0, api.GdipDrawEllipse())});
  if (!pGraphics) {
    CKTMarkupDeviceContext::DrawEllipse(rc, pStroke, pFill);
    return;
  }
  api.GdipSetSmoothingMode()(pGraphics, SmoothingModeHighQuality);
  api.GdipSetPixelOffsetMode()(pGraphics, PixelOffsetModeHalf);
  // Moves the outline inwards by half the stroke, which GDI+ centres on it, so the stroke stays
  // within rc. For a side from 0 to 10 and thickness 3 the inset is 1.5 and the size 7, and the
  // outer edge is back at 0 and 10.
  const REAL inset = nThickness > 0 ? nThickness / 2.0f : 0;
  const REAL x = rc.left + inset, y = rc.top + inset;
  const REAL w = rc.right - rc.left - 2 * inset, h = rc.bottom - rc.top - 2 * inset;
  if (GpBrush* pBrush = pFill ? CreateBrush(pFill, rc) : nullptr) {
    api.GdipFillEllipse()(pGraphics, pBrush, x, y, w, h);
    DeleteBrush(pBrush);
  }
  if (GpPen* pPen = nThickness > 0 ? CreatePen(pStroke, rc) : nullptr) {
    api.GdipDrawEllipse()(pGraphics, pPen, x, y, w, h);
    DeletePen(pPen);
  }
  ReleaseGraphics(pGraphics);
}

void CKTMarkupGdiPlusDeviceContext::DrawLine(int x1, int y1, int x2, int y2, const MARKUP_STROKE_STYLE* pStroke) {
  CKTMarkupGdiPlusApi& api = Api();
  GpGraphics* pGraphics = BeginPrimitive({EntryOf(api.GdipDrawLineI())});
  if (!pGraphics) {
    CKTMarkupDeviceContext::DrawLine(x1, y1, x2, y2, pStroke);
    return;
  }
  const int nThickness = pStroke ? pStroke->nThickness : 0;
  // Horizontal and vertical lines are drawn without antialiasing to stay sharp; slanted ones need
  // it against visible steps.
  api.GdipSetSmoothingMode()(pGraphics,
                             x1 == x2 || y1 == y2 ? SmoothingModeHighSpeed : SmoothingModeHighQuality);
  api.GdipSetPixelOffsetMode()(pGraphics, StrokeOffset(nThickness));
  const RECT rcBounds = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  if (GpPen* pPen = CreatePen(pStroke, rcBounds)) {
    api.GdipDrawLineI()(pGraphics, pPen, x1, y1, x2, y2);
    DeletePen(pPen);
  }
  ReleaseGraphics(pGraphics);
}

void CKTMarkupGdiPlusDeviceContext::Polyline(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke) {
  if (!pPoints || nCount <= 0) return;
  CKTMarkupGdiPlusApi& api = Api();
  GpGraphics* pGraphics = BeginPrimitive({EntryOf(api.GdipDrawLinesI())});
  if (!pGraphics) {
    CKTMarkupDeviceContext::Polyline(pPoints, nCount, pStroke);
    return;
  }
  api.GdipSetSmoothingMode()(pGraphics, SmoothingModeHighQuality);
  api.GdipSetPixelOffsetMode()(pGraphics, StrokeOffset(pStroke ? pStroke->nThickness : 0));
  std::vector<GpPoint> points;
  for (int i = 0; i < nCount; ++i) points.emplace_back(pPoints[i].x, pPoints[i].y);
  if (GpPen* pPen = CreatePen(pStroke, BoundsOf(pPoints, nCount))) {
    api.GdipDrawLinesI()(pGraphics, pPen, points.data(), nCount);
    DeletePen(pPen);
  }
  ReleaseGraphics(pGraphics);
}

void CKTMarkupGdiPlusDeviceContext::Polygon(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke,
                                            CKTMarkupBrush* pFill) {
  if (!pPoints || nCount <= 0) return;
  CKTMarkupGdiPlusApi& api = Api();
  const int nThickness = pStroke ? pStroke->nThickness : 0;
  GpGraphics* pGraphics = BeginPrimitive(
      {EntryIf(pFill != nullptr, api.GdipFillPolygonI()), EntryIf(nThickness > 0, api.GdipDrawPolygonI())});
  if (!pGraphics) {
    CKTMarkupDeviceContext::Polygon(pPoints, nCount, pStroke, pFill);
    return;
  }
  api.GdipSetSmoothingMode()(pGraphics, SmoothingModeHighQuality);
  std::vector<GpPoint> points;
  for (int i = 0; i < nCount; ++i) points.emplace_back(pPoints[i].x, pPoints[i].y);
  const RECT rcBounds = BoundsOf(pPoints, nCount);
  if (GpBrush* pBrush = pFill ? CreateBrush(pFill, rcBounds) : nullptr) {
    // The offset is set for each part, since the fill wants half a pixel while the stroke goes by
    // its width. The stroke comes last so that it lies on top of the fill's edge.
    api.GdipSetPixelOffsetMode()(pGraphics, PixelOffsetModeHalf);
    api.GdipFillPolygonI()(pGraphics, pBrush, points.data(), nCount, FillModeAlternate);
    DeleteBrush(pBrush);
  }
  if (GpPen* pPen = nThickness > 0 ? CreatePen(pStroke, rcBounds) : nullptr) {
    api.GdipSetPixelOffsetMode()(pGraphics, StrokeOffset(nThickness));
    api.GdipDrawPolygonI()(pGraphics, pPen, points.data(), nCount);
    DeletePen(pPen);
  }
  ReleaseGraphics(pGraphics);
}

void CKTMarkupGdiPlusDeviceContext::DrawPath(const CKTMarkupPathGeometry* pGeometry,
                                             const MARKUP_STROKE_STYLE* pStroke, CKTMarkupBrush* pFill) {
  if (!pGeometry || pGeometry->GetCount() == 0) return;
  CKTMarkupGdiPlusApi& api = Api();
  const bool bStroke = pStroke && pStroke->nThickness > 0;
  // GdipDeletePath is demanded up front, so a path that gets created can also be deleted.
  GpGraphics* pGraphics =
      BeginPrimitive({EntryOf(api.GdipCreatePath2()), EntryOf(api.GdipDeletePath()),
                      EntryIf(pFill != nullptr, api.GdipFillPath()), EntryIf(bStroke, api.GdipDrawPath())});
  if (!pGraphics) {
    CKTMarkupDeviceContext::DrawPath(pGeometry, pStroke, pFill);
    return;
  }
  api.GdipSetSmoothingMode()(pGraphics, SmoothingModeHighQuality);
  // Unlike lines and polygons, a path keeps the half-pixel offset for its stroke too, whatever the
  // width.
  api.GdipSetPixelOffsetMode()(pGraphics, PixelOffsetModeHalf);
  static_assert(sizeof(MARKUP_POINTF) == sizeof(GpPointF), "path points go to GDI+ as they are");
  std::vector<GpPointF> points;
  for (int i = 0; i < pGeometry->GetCount(); ++i)
    points.emplace_back(pGeometry->GetPoints()[i].x, pGeometry->GetPoints()[i].y);
  GpPath* pPath = nullptr;
  // Points and types are parallel arrays of GetCount elements: each type byte tells GDI+ how to
  // use the point of the same index.
  if (api.GdipCreatePath2()(points.data(), pGeometry->GetTypes(), pGeometry->GetCount(), FillModeAlternate, &pPath) ==
      Ok) {
    if (GpBrush* pBrush = pFill ? CreateBrush(pFill, pGeometry->GetBounds()) : nullptr) {
      api.GdipFillPath()(pGraphics, pBrush, pPath);
      DeleteBrush(pBrush);
    }
    if (GpPen* pPen = bStroke ? CreatePen(pStroke, pGeometry->GetBounds()) : nullptr) {
      api.GdipDrawPath()(pGraphics, pPen, pPath);
      DeletePen(pPen);
    }
    api.GdipDeletePath()(pPath);
  }
  ReleaseGraphics(pGraphics);
}
