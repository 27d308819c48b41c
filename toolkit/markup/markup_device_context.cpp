// The GDI device context: extents and viewport origin; solid fills and
// frames, ellipses, lines, polylines, polygons, paths and rounded outlines
// with a solid pen and brush made for each primitive (dash arrays, caps and
// joins have no GDI form); text measuring, fonts, text colour and the clip
// region. The gradient fill is in markup_device_gradient.cpp, DrawString in
// markup_device_text.cpp.
#include "toolkit/markup/markup_device_context.h"

#include <cstdlib>

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_path_geometry.h"

CKTMarkupDeviceContext::CKTMarkupDeviceContext(HDC hOutputDC, HDC hAttributeDC)
    : m_hOutputDC(hOutputDC), m_hAttributeDC(hAttributeDC ? hAttributeDC : hOutputDC) {
  m_szWindowExt = {1, 1};
  m_szViewportExt = {1, 1};
  if (hOutputDC) {
    SIZE szWindow = {0, 0}, szViewport = {0, 0};
    ::GetWindowExtEx(hOutputDC, &szWindow);
    ::GetViewportExtEx(hOutputDC, &szViewport);
    if (szWindow.cx && szWindow.cy) {
      m_szWindowExt = szWindow;
      m_szViewportExt = szViewport;
    }
  }
  m_szWindowExt = {std::abs(m_szWindowExt.cx), std::abs(m_szWindowExt.cy)};
  m_szViewportExt = {std::abs(m_szViewportExt.cx), std::abs(m_szViewportExt.cy)};
}

CKTMarkupDeviceContext::~CKTMarkupDeviceContext() = default;

void CKTMarkupDeviceContext::OffsetViewportOrg(POINT pt) {
  if (!m_hOutputDC) return;
  ::OffsetViewportOrgEx(m_hOutputDC, pt.x * m_szViewportExt.cx / m_szWindowExt.cx,
                        pt.y * m_szViewportExt.cy / m_szWindowExt.cy, nullptr);
}

// ---- Pens and brushes of one primitive

namespace {

// The pen and fill brush of one GDI primitive, selected for its life and
// put back (and the created ones deleted) at its end. Without a pen the
// stock null pen is selected, without a fill the stock null brush.
class GdiPenAndBrush {
 public:
  GdiPenAndBrush(HDC hDC, const MARKUP_STROKE_STYLE* pStroke, CKTMarkupBrush* pFill) : m_hDC(hDC) {
    if (pStroke && pStroke->nThickness > 0 && pStroke->pBrush)
      m_hPen = ::CreatePen(PS_SOLID, pStroke->nThickness, pStroke->pBrush->GetColor());
    if (pFill) m_hBrush = ::CreateSolidBrush(pFill->GetColor());
    m_hOldPen = ::SelectObject(hDC, m_hPen ? (HGDIOBJ)m_hPen : ::GetStockObject(NULL_PEN));
    m_hOldBrush = ::SelectObject(hDC, m_hBrush ? (HGDIOBJ)m_hBrush : ::GetStockObject(NULL_BRUSH));
  }
  ~GdiPenAndBrush() {
    ::SelectObject(m_hDC, m_hOldPen);
    ::SelectObject(m_hDC, m_hOldBrush);
    if (m_hPen) ::DeleteObject(m_hPen);
    if (m_hBrush) ::DeleteObject(m_hBrush);
  }
  GdiPenAndBrush(const GdiPenAndBrush&) = delete;
  GdiPenAndBrush& operator=(const GdiPenAndBrush&) = delete;
  BOOL HasPen() const { return m_hPen != nullptr; }
  BOOL HasFill() const { return m_hBrush != nullptr; }

 private:
  HDC m_hDC;
  HPEN m_hPen = nullptr;
  HBRUSH m_hBrush = nullptr;
  HGDIOBJ m_hOldPen, m_hOldBrush;
};

}  // namespace

// ---- Rectangles and frames

void CKTMarkupDeviceContext::FillRectangle(const RECT& rc, CKTMarkupBrush* pBrush) {
  if (!m_hOutputDC || !pBrush) return;
  if (CKTMarkupSolidColorBrush* pSolid = MarkupDynamicCast<CKTMarkupSolidColorBrush>(pBrush)) {
    if (pSolid->GetColorObject()) FillSolid(rc, pSolid->GetColor());
    return;
  }
  if (CKTMarkupLinearGradientBrush* pGradient = MarkupDynamicCast<CKTMarkupLinearGradientBrush>(pBrush))
    FillGradient(rc, pGradient);
}

void CKTMarkupDeviceContext::FillSolid(const RECT& rc, COLORREF clr) {
  const COLORREF clrOld = ::SetBkColor(m_hOutputDC, KT_MARKUP_RGB(clr));
  ::ExtTextOutA(m_hOutputDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  ::SetBkColor(m_hOutputDC, clrOld);
}

void CKTMarkupDeviceContext::DrawFrame(const RECT& rc, CKTMarkupBrush* pBrush, const CKTMarkupThickness* pThickness) {
  if (!pThickness) return;
  const CKTMarkupThickness& t = *pThickness;
  if (t.left > 0) FillRectangle({rc.left, rc.top, rc.left + t.left, rc.bottom}, pBrush);
  if (t.right > 0) FillRectangle({rc.right - t.right, rc.top, rc.right, rc.bottom}, pBrush);
  if (t.top > 0) FillRectangle({rc.left, rc.top, rc.right, rc.top + t.top}, pBrush);
  if (t.bottom > 0) FillRectangle({rc.left, rc.bottom - t.bottom, rc.right, rc.bottom}, pBrush);
}

// ---- Shapes

void CKTMarkupDeviceContext::DrawEllipse(const RECT& rc, const MARKUP_STROKE_STYLE* pStroke, CKTMarkupBrush* pFill) {
  if (!m_hOutputDC) return;
  GdiPenAndBrush objects(m_hOutputDC, pStroke, pFill);
  ::Ellipse(m_hOutputDC, rc.left, rc.top, rc.right, rc.bottom);
}

void CKTMarkupDeviceContext::DrawLine(int x1, int y1, int x2, int y2, const MARKUP_STROKE_STYLE* pStroke) {
  if (!m_hOutputDC) return;
  GdiPenAndBrush objects(m_hOutputDC, pStroke, nullptr);
  ::MoveToEx(m_hOutputDC, x1, y1, nullptr);
  ::LineTo(m_hOutputDC, x2, y2);
}

void CKTMarkupDeviceContext::Polyline(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke) {
  if (!m_hOutputDC || !pPoints || nCount <= 0) return;
  GdiPenAndBrush objects(m_hOutputDC, pStroke, nullptr);
  ::Polyline(m_hOutputDC, pPoints, nCount);
}

void CKTMarkupDeviceContext::Polygon(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke,
                                     CKTMarkupBrush* pFill) {
  if (!m_hOutputDC || !pPoints || nCount <= 0) return;
  GdiPenAndBrush objects(m_hOutputDC, pStroke, pFill);
  ::Polygon(m_hOutputDC, pPoints, nCount);
}

// ---- Paths and rounded outlines

void CKTMarkupDeviceContext::DrawPath(const CKTMarkupPathGeometry* pGeometry, const MARKUP_STROKE_STYLE* pStroke,
                                      CKTMarkupBrush* pFill) {
  if (!m_hOutputDC || !pGeometry || pGeometry->GetCount() == 0) return;
  const int nCount = pGeometry->GetCount();
  const MARKUP_POINTF* pPoints = pGeometry->GetPoints();
  const BYTE* pTypes = pGeometry->GetTypes();
  const auto pointAt = [&](int i) { return POINT{(LONG)pPoints[i].x, (LONG)pPoints[i].y}; };
  ::BeginPath(m_hOutputDC);
  for (int i = 0; i < nCount; ++i) {
    switch (pTypes[i] & kPathPointKindMask) {
      case kPathPointStart:
        ::MoveToEx(m_hOutputDC, (int)pPoints[i].x, (int)pPoints[i].y, nullptr);
        break;
      case kPathPointLine:
        ::LineTo(m_hOutputDC, (int)pPoints[i].x, (int)pPoints[i].y);
        break;
      case kPathPointBezier:
        if (i + 2 < nCount) {
          const POINT bezier[3] = {pointAt(i), pointAt(i + 1), pointAt(i + 2)};
          ::PolyBezierTo(m_hOutputDC, bezier, 3);
          i += 2;  // the segment's other two points
        }
        break;
    }
    if (pTypes[i] & kPathPointClose) ::CloseFigure(m_hOutputDC);
  }
  ::EndPath(m_hOutputDC);
  GdiPenAndBrush objects(m_hOutputDC, pStroke, pFill);
  if (objects.HasFill() && objects.HasPen())
    ::StrokeAndFillPath(m_hOutputDC);
  else if (objects.HasFill())
    ::FillPath(m_hOutputDC);
  else if (objects.HasPen())
    ::StrokePath(m_hOutputDC);
  else
    ::AbortPath(m_hOutputDC);
}

CKTMarkupPathGeometry* CKTMarkupDeviceContext::CreateRoundOutline(double left, double top, double right,
                                                                  double bottom, const MARKUP_CORNER_RADII& r) {
  const float l = (float)left, t = (float)top, rt = (float)right, b = (float)bottom;
  const float r0 = (float)r.dTopLeftVertical, r1 = (float)r.dTopLeftHorizontal;
  const float r2 = (float)r.dTopRightHorizontal, r3 = (float)r.dTopRightVertical;
  const float r4 = (float)r.dBottomRightVertical, r5 = (float)r.dBottomRightHorizontal;
  const float r6 = (float)r.dBottomLeftHorizontal, r7 = (float)r.dBottomLeftVertical;
  CKTMarkupPathBuilder builder;
  builder.BeginFigure(l, t + r0);
  builder.BezierTo(l, t, l + r1, t, l + r1, t);
  builder.LineTo(rt - r2, t);
  builder.BezierTo(rt, t, rt, t + r3, rt, t + r3);
  builder.LineTo(rt, b - r4);
  builder.BezierTo(rt, b, rt - r5, b, rt - r5, b);
  builder.LineTo(l + r6, b);
  builder.BezierTo(l, b, l, b - r7, l, b - r7);
  builder.CloseFigure();
  return builder.CreateGeometry();
}

void CKTMarkupDeviceContext::FillRoundRectangle(const RECT& rc, CKTMarkupBrush* pBrush,
                                                const MARKUP_CORNER_RADII* pRadii) {
  if (!pRadii) {
    FillRectangle(rc, pBrush);
    return;
  }
  CKTMarkupAutoPtr<CKTMarkupPathGeometry> outline(CreateRoundOutline(rc.left, rc.top, rc.right, rc.bottom, *pRadii));
  const MARKUP_STROKE_STYLE noStroke = {};
  DrawPath(outline, &noStroke, pBrush);
}

void CKTMarkupDeviceContext::DrawRoundFrame(const RECT& rc, CKTMarkupBrush* pBrush,
                                            const CKTMarkupThickness* pThickness, const MARKUP_CORNER_RADII* pRadii) {
  if (!pRadii) {
    DrawFrame(rc, pBrush, pThickness);
    return;
  }
  if (!pThickness) return;
  const double inset = pThickness->left / 2.0;
  CKTMarkupAutoPtr<CKTMarkupPathGeometry> outline(
      CreateRoundOutline(rc.left + inset, rc.top + inset, rc.right - inset, rc.bottom - inset, *pRadii));
  MARKUP_STROKE_STYLE stroke = {};
  stroke.nThickness = pThickness->left;
  stroke.pBrush = pBrush;
  DrawPath(outline, &stroke, nullptr);
}

// ---- Text

SIZE CKTMarkupDeviceContext::MeasureString(LPCWSTR lpszText, int nLength) {
  SIZE size = {0, 0};
  if (m_hAttributeDC && lpszText && nLength >= 0) ::GetTextExtentPoint32W(m_hAttributeDC, lpszText, nLength, &size);
  return size;
}

void CKTMarkupDeviceContext::SetTextColor(CKTMarkupBrush* pBrush) {
  if (m_hOutputDC) ::SetTextColor(m_hOutputDC, pBrush ? pBrush->GetColor() : RGB(0, 0, 0));
}

void CKTMarkupDeviceContext::SetTextFont(CKTMarkupFont* pFont) {
  if (!m_hOutputDC) return;
  if (!pFont) {
    if (!m_hSavedFont) return;
    if (m_hAttributeDC != m_hOutputDC) ::SelectObject(m_hOutputDC, m_hSavedFont);
    ::SelectObject(m_hAttributeDC, m_hSavedFont);
    m_hSavedFont = nullptr;
    return;
  }
  if (m_hAttributeDC != m_hOutputDC) ::SelectObject(m_hOutputDC, pFont->GetFont());
  HGDIOBJ hPrevious = ::SelectObject(m_hAttributeDC, pFont->GetFont());
  if (!m_hSavedFont) m_hSavedFont = hPrevious;
}

// ---- Clipping

void CKTMarkupDeviceContext::IntersectClipRect(const RECT& rc) {
  if (m_hOutputDC) ::IntersectClipRect(m_hOutputDC, rc.left, rc.top, rc.right, rc.bottom);
}

void CKTMarkupDeviceContext::GetClipBox(RECT* pRect) {
  if (!pRect) return;
  ::SetRectEmpty(pRect);
  if (m_hOutputDC) ::GetClipBox(m_hOutputDC, pRect);
}

HRGN CKTMarkupDeviceContext::SaveClipRegion() {
  if (!m_hOutputDC) return nullptr;
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  if (::GetClipRgn(m_hOutputDC, hRgn) != 1) {
    ::DeleteObject(hRgn);
    return kNoClipRegion;
  }
  return hRgn;
}

void CKTMarkupDeviceContext::RestoreClipRegion(HRGN hRgn) {
  if (!hRgn || !m_hOutputDC) return;
  if (hRgn == kNoClipRegion) {
    ::ExtSelectClipRgn(m_hOutputDC, nullptr, RGN_COPY);
    return;
  }
  ::ExtSelectClipRgn(m_hOutputDC, hRgn, RGN_COPY);
  ::DeleteObject(hRgn);
}

HDC CKTMarkupDeviceContext::GetDC() { return m_hOutputDC; }

void CKTMarkupDeviceContext::ReleaseDC(HDC /*hDC*/) {}
