// The border's layout and drawing: the child placed inside the border
// thickness and the padding; the frame drawn over the render size and the
// background filled inside it, both with the corner radii.
#include <algorithm>

#include "toolkit/markup/markup_border.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_drawing_context.h"

// Sizes, places, draws and hit-tests a border around its optional child. Measuring adds border
// thickness and padding to the child's desired size, and arranging takes the same two off the
// given area, so the two methods must change together. Drawing depends only on the render size and
// the properties, which are read afresh on each call.
SIZE CKTMarkupBorder::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  const CKTMarkupThickness* pBorder = GetBorderThickness();
  const CKTMarkupThickness* pPadding = GetPadding();
  // With a border of 1 and a padding of 4 on every side, ew is 2 + 8 = 10: a cx of 100 offers the
  // child 90, and a child 30 wide makes the border 40.
  const int ew = pBorder->HorizontalSum() + pPadding->HorizontalSum();
  const int eh = pBorder->VerticalSum() + pPadding->VerticalSum();
  CKTMarkupUIElement* pChild = GetChild();
  if (!pChild) return {ew, eh};
  // The clamp keeps the child from being offered a negative size: a cx of 6 with an ew of 10 gives
  // 0, not -4.
  pChild->Measure(pDC, std::max(0, KTMarkupSaturatingAdd(cx, -ew)), std::max(0, KTMarkupSaturatingAdd(cy, -eh)));
  const SIZE size = pChild->GetDesiredSize();
  return {KTMarkupSaturatingAdd(ew, size.cx), KTMarkupSaturatingAdd(eh, size.cy)};
}

SIZE CKTMarkupBorder::ArrangeContent(int cx, int cy) {
  if (CKTMarkupUIElement* pChild = GetChild()) {
    const RECT rcInside = DeflateRect(0, 0, cx, cy, GetBorderThickness());
    // The padding comes off the rectangle already reduced by the border, so the two insets nest.
    pChild->Arrange(DeflateRect(rcInside.left, rcInside.top, rcInside.right, rcInside.bottom, GetPadding()));
  }
  return {cx, cy};
}

void CKTMarkupBorder::OnDraw(CKTMarkupDrawingContext* pDC) {
  const int w = m_szRender.cx, h = m_szRender.cy;
  CKTMarkupBrush* pBorderBrush = GetBorderBrush();
  CKTMarkupBrush* pBackground = GetBackground();
  if (w <= 0 || h <= 0 || (!pBorderBrush && !pBackground)) return;

  // Each corner's value serves as both of its radii.
  const CKTMarkupThickness* pCorners = GetCornerRadius();
  MARKUP_CORNER_RADII radii;
  const bool bRounded = !pCorners->IsZero();
  if (bRounded)
    radii = {(double)pCorners->left,   (double)pCorners->left,  (double)pCorners->top,
             (double)pCorners->top,    (double)pCorners->right, (double)pCorners->right,
             (double)pCorners->bottom, (double)pCorners->bottom};

  const CKTMarkupThickness* pBorder = GetBorderThickness();
  if (!pBorder->IsZero() && pBorderBrush)
    pDC->DrawFrame({0, 0, w, h}, pBorderBrush, pBorder, bRounded ? &radii : nullptr);

  // The background is inset by the thickness even when no border brush is set, which leaves that
  // strip unpainted.
  const RECT rcInner = {pBorder->left, pBorder->top, w - pBorder->right, h - pBorder->bottom};
  if (!pBackground || rcInner.left >= rcInner.right || rcInner.top >= rcInner.bottom) return;
  if (bRounded) {
    // The background's corners follow the middle of the outline's pen.
    const double dInset = pBorder->left / 2.0;
    // Radii shrink in place, so the frame has to be drawn first. With a left thickness of 4, a
    // radius of 8 becomes 6 and a radius of 1 stops at 0.
    for (double* p : {&radii.dTopLeftVertical, &radii.dTopLeftHorizontal, &radii.dTopRightHorizontal,
                      &radii.dTopRightVertical, &radii.dBottomRightVertical, &radii.dBottomRightHorizontal,
                      &radii.dBottomLeftHorizontal, &radii.dBottomLeftVertical})
      *p = std::max(0.0, *p - dInset);
  }
  pDC->FillRectangle(rcInner, pBackground, bRounded ? &radii : nullptr);
}

CKTMarkupInputElement* CKTMarkupBorder::HitTestSelf(int /*x*/, int /*y*/) {
  return GetBackground() ? this : nullptr;
}
