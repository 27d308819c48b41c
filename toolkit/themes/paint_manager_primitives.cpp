// The drawing primitives every theme shares. The static ones take real
// colours; the members take palette indexes (or colours above 62).
#include <cmath>

#include "platform/gdi/shapes.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/themes/paint_manager_internal.h"

namespace {

// The colour bits a pen or a brush keeps of a COLORREF.
constexpr COLORREF kTriangleColorBits = 0x00FFFFFF;

}  // namespace

void CKTPaintManager::Triangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr) {
  // Outlined and filled in one colour, as a one-pixel solid pen and a solid
  // brush of that colour draw it, without touching the DC's own pen and
  // brush.
  const POINT points[3] = {pt0, pt1, pt2};
  platform::PolygonInColor(pDC->GetSafeHdc(), points, 3, clr & kTriangleColorBits);
}

void CKTPaintManager::HorizontalLine(CDC* pDC, int x0, int y, int x1, COLORREF clr) {
  pDC->FillSolidRect(x0, y, x1 - x0, 1, clr);
}

void CKTPaintManager::VerticalLine(CDC* pDC, int x, int y0, int y1, COLORREF clr) {
  pDC->FillSolidRect(x, y0, 1, y1 - y0, clr);
}

void CKTPaintManager::Line(CDC* pDC, int x0, int y0, int x1, int y1, int nPen) {
  CKTPenDC pen(pDC->GetSafeHdc(), GetPaletteColor(static_cast<UINT>(nPen)));
  LineStatic(pDC, x0, y0, x1, y1);
}

void CKTPaintManager::LineStatic(CDC* pDC, int x0, int y0, int x1, int y1) {
  pDC->MoveTo(x0, y0);
  pDC->LineTo(x1, y1);
}

void CKTPaintManager::Draw3dRectByIndex(CDC* pDC, CRect rc, int nTopLeft, int nBottomRight) {
  pDC->Draw3dRect(rc, GetPaletteColor(static_cast<UINT>(nTopLeft)), GetPaletteColor(static_cast<UINT>(nBottomRight)));
}

void CKTPaintManager::Rectangle(CDC* pDC, CRect rc, int nBorder, int nFill) {
  if (nFill != -1) pDC->FillSolidRect(rc, GetPaletteColor(static_cast<UINT>(nFill)));
  if (nBorder != -1 && nBorder != nFill) Draw3dRectByIndex(pDC, rc, nBorder, nBorder);
}

void CKTPaintManager::Pixel(CDC* pDC, int x, int y, int nPen) {
  pDC->SetPixel(x, y, GetPaletteColor(static_cast<UINT>(nPen)));
}

void CKTPaintManager::GradientFill(CDC* pDC, CRect rc, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz, LPCRECT lpClip) {
  GetDrawHelpers()->GradientFillRegion(pDC, rc, clrFrom, clrTo, bHorz, lpClip);
}

void CKTPaintManager::FillAntialiasedCircle(CDC* pDC, CRect rc, COLORREF clrA, COLORREF clrB) {
  if (rc.Width() != rc.Height() || rc.Width() <= 0) return;
  const double r = (rc.Width() - 1) * 0.5 - 0.25;
  const double cx = (rc.left + rc.right - 1) / 2.0, cy = (rc.top + rc.bottom - 1) / 2.0;
  for (int y = rc.top; y < rc.bottom; ++y) {
    for (int x = rc.left; x < rc.right; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d < r - 1)
        pDC->SetPixel(x, y, clrB);
      else if (d <= r + 1)
        BlendPixel(pDC, x, y, clrA, clrB, d - r);
    }
  }
}

void CKTPaintManager::BlendPixel(CDC* pDC, int x, int y, COLORREF clr, COLORREF clrB, double fFactor) {
  COLORREF clrRef = clrB;
  if (fFactor >= 0)
    clrRef = pDC->GetPixel(x, y);
  else
    fFactor = -fFactor;
  auto channel = [fFactor](int c, int ref) { return static_cast<int>(c + fFactor * (ref - c)); };
  pDC->SetPixel(x, y,
                RGB(channel(GetRValue(clr), GetRValue(clrRef)), channel(GetGValue(clr), GetGValue(clrRef)),
                    channel(GetBValue(clr), GetBValue(clrRef))));
}
