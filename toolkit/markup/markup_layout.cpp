// The layout core: measuring and arranging with their caches, the
// invalidations, the framework element's margins, alignment, limits and
// clip, the render pass and hit testing.
#include <algorithm>
#include <climits>

#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_internal.h"

namespace {

// Lengths above this count as unbounded when a margin is added.
constexpr int kLargestBoundedLength = (1 << 30) - 1;

// True only when the rectangles share some area: touching edges or an empty rectangle do not
// count.
bool Meets(const RECT& a, const RECT& b) {
  RECT rc;
  return ::IntersectRect(&rc, &a, &b) != FALSE;
}

}  // namespace

// Keeps an unbounded length unbounded when a margin is taken off: 1073741824 and -10 give
// kKTMarkupUnbounded, not 1073741814. Two lengths at the limit still fit an int, so the clamp
// matters only for very negative sums.
int KTMarkupSaturatingAdd(int a, int b) {
  if (a > kLargestBoundedLength || b > kLargestBoundedLength) return kKTMarkupUnbounded;
  return KTMarkupClampToInt((long long)a + b);
}

// ---- Visual

BOOL CKTMarkupVisual::GetClipRect(RECT* /*pRect*/) const { return FALSE; }

void CKTMarkupVisual::OnDraw(CKTMarkupDrawingContext* /*pDC*/) {}

void CKTMarkupVisual::OnDrawFocus(CKTMarkupDrawingContext* /*pDC*/) {}

CKTMarkupInputElement* CKTMarkupVisual::HitTestSelf(int /*x*/, int /*y*/) { return this; }

// The base draws nothing and only passes the call down, so that descendants hear of it when Render
// leaves out a whole subtree.
void CKTMarkupVisual::OnDrawSkipped(CKTMarkupDrawingContext* pDC) {
  const int nCount = GetVisualChildCount();
  for (int i = 0; i < nCount; ++i)
    if (CKTMarkupVisual* pChild = GetVisualChildAt(i)) pChild->OnDrawSkipped(pDC);
}

// Bounds are in the visual's own coordinates and cover its box and its children's bounds, which is
// what lets Render and HitTestPoint reject a subtree with one test. A 100 by 50 visual with an 80
// by 20 child at (40, 10) gets (0, 0, 120, 50).
void CKTMarkupVisual::UpdateBounds() {
  RECT rc = {0, 0, m_szRender.cx, m_szRender.cy};
  const int nCount = GetVisualChildCount();
  for (int i = 0; i < nCount; ++i) {
    CKTMarkupVisual* pChild = GetVisualChildAt(i);
    if (!pChild) continue;
    assert(pChild->GetVisualParent() == this && "a visual child must lead back to its parent");
    pChild->UpdateBounds();
    // Shifted as a copy, because the child's own bounds must stay in the child's coordinates.
    RECT rcChild = pChild->m_rcBounds;
    ::OffsetRect(&rcChild, pChild->m_ptVisualOffset.x, pChild->m_ptVisualOffset.y);
    ::UnionRect(&rc, &rc, &rcChild);
  }
  m_rcBounds = rc;
}

void CKTMarkupVisual::Render(CKTMarkupDrawingContext* pDC) {
  // The clip box in local coordinates; a subtree outside it is skipped
  // before any drawing call.
  RECT rcClip = pDC->GetClipBox();
  ::OffsetRect(&rcClip, -m_ptVisualOffset.x, -m_ptVisualOffset.y);
  // Both early returns come before the origin or clip is changed, so they have nothing to restore.
  if (!Meets(m_rcBounds, rcClip)) {
    OnDrawSkipped(pDC);
    return;
  }
  RECT rcLayout;
  const BOOL bLayoutClip = GetClipRect(&rcLayout);
  if (bLayoutClip) {
    // An empty layout clip is how a hidden or collapsed element, children included, is kept off
    // the surface.
    if (::IsRectEmpty(&rcLayout) || !::IntersectRect(&rcClip, &rcClip, &rcLayout) ||
        !Meets(m_rcBounds, rcClip)) {
      OnDrawSkipped(pDC);
      return;
    }
  }

  // The origin moves first because the layout clip and the drawing steps use local coordinates.
  pDC->OffsetViewportOrg(m_ptVisualOffset);
  HRGN hSaved = nullptr;
  if (bLayoutClip) {
    hSaved = pDC->SaveClipRegion();
    pDC->IntersectClipRect(rcLayout);
  }
  OnDraw(pDC);
  // Children are drawn over their parent, later ones on top; HitTestPoint runs backwards to match
  // this order.
  const int nCount = GetVisualChildCount();
  for (int i = 0; i < nCount; ++i)
    if (CKTMarkupVisual* pChild = GetVisualChildAt(i)) pChild->Render(pDC);
  // Drawn after the children so that they do not cover it, and still inside the layout clip.
  if (IsKeyboardFocused()) OnDrawFocus(pDC);
  pDC->RestoreClipRegion(hSaved);
  pDC->OffsetViewportOrg({-m_ptVisualOffset.x, -m_ptVisualOffset.y});
}

// The point arrives in the parent's coordinates. The bounds test includes children, so a child
// reaching outside this visual's box can still be hit. Right and bottom edges are outside: in a
// box 100 wide, x = 99 hits and x = 100 does not.
CKTMarkupInputElement* CKTMarkupVisual::HitTestPoint(int x, int y) {
  const POINT pt = {x - m_ptVisualOffset.x, y - m_ptVisualOffset.y};
  if (!::PtInRect(&m_rcBounds, pt)) return nullptr;
  RECT rcClip;
  if (GetClipRect(&rcClip) && !::PtInRect(&rcClip, pt)) return nullptr;
  // The child painted on top answers first.
  for (int i = GetVisualChildCount() - 1; i >= 0; --i) {
    CKTMarkupVisual* pChild = GetVisualChildAt(i);
    if (!pChild) continue;
    if (CKTMarkupInputElement* pHit = pChild->HitTestPoint(pt.x, pt.y)) return pHit;
  }
  const RECT rcSelf = {0, 0, m_szRender.cx, m_szRender.cy};
  return ::PtInRect(&rcSelf, pt) ? HitTestSelf(pt.x, pt.y) : nullptr;
}

// ---- UI element: the passes

BOOL CKTMarkupUIElement::Measure(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  assert(pDC && "measuring needs a drawing context");
  if (GetVisibility() == kVisibilityCollapsed) {
    // Dirty, so that the first measure after it shows again runs in full.
    m_szPreviousAvailable = {cx, cy};
    m_bMeasureDirty = TRUE;
    // Counts as measured, so a later InvalidateMeasureIn does not return early and can bring the
    // element back.
    m_bNeverMeasured = FALSE;
    m_szDesired = {0, 0};
    return FALSE;
  }
  const BOOL bPrinting = pDC->IsPrinting();
  // The last result is reused only for the same available size, a clean element and a context that
  // is not printing.
  if (!m_bMeasureDirty && !m_bNeverMeasured && cx == m_szPreviousAvailable.cx &&
      cy == m_szPreviousAvailable.cy && !bPrinting)
    return FALSE;
  // A new measure can move the contents even when the final rectangle stays the same, so the next
  // Arrange must not be skipped.
  m_bArrangeDirty = TRUE;
  // While this is set, InvalidateMeasure calls made by the element's own measuring return at once
  // instead of recursing.
  m_bInMeasure = TRUE;
  m_bNeverMeasured = FALSE;
  m_szDesired = MeasureLayout(pDC, cx, cy);
  m_szPreviousAvailable = {cx, cy};
  m_bInMeasure = FALSE;
  // A print measure leaves the element dirty, so its sizes are not reused by the next measure.
  m_bMeasureDirty = bPrinting;
  return bPrinting;
}

void CKTMarkupUIElement::Arrange(const RECT& rc) {
  if (GetVisibility() == kVisibilityCollapsed) {
    // The render size and offset stay as they were.
    m_rcFinal = rc;
    m_bNeverArranged = FALSE;
    m_bArrangeDirty = FALSE;
    return;
  }
  // The arrange step builds on the desired size, so an element that was never measured is measured
  // now with the rectangle's size.
  if (m_bNeverMeasured) {
    CKTMarkupDrawingContext dc(GetMarkupContext());
    Measure(&dc, rc.right - rc.left, rc.bottom - rc.top);
  }
  if (m_bArrangeDirty || m_bNeverArranged || !::EqualRect(&rc, &m_rcFinal)) {
    m_bNeverArranged = FALSE;
    m_bInArrange = TRUE;
    ArrangeLayout(rc);
    m_bInArrange = FALSE;
    // Has to follow ArrangeLayout, which sets the render size the bounds are built from.
    UpdateBounds();
  }
  // Kept for the invalidations, which arrange again in this same rectangle.
  m_rcFinal = rc;
  m_bArrangeDirty = FALSE;
}

void CKTMarkupUIElement::ArrangeLayout(const RECT& rc) {
  m_szRender = {rc.right - rc.left, rc.bottom - rc.top};
}

SIZE CKTMarkupUIElement::MeasureLayout(CKTMarkupDrawingContext* /*pDC*/, int /*cx*/, int /*cy*/) {
  return {0, 0};
}

// An empty clip hides the element from both drawing and hit testing. A hidden one keeps its space,
// since Measure gives a zero size only to a collapsed one.
BOOL CKTMarkupUIElement::GetClipRect(RECT* pRect) const {
  const int nVisibility = GetVisibility();
  if (nVisibility != kVisibilityHidden && nVisibility != kVisibilityCollapsed) return FALSE;
  ::SetRectEmpty(pRect);
  return TRUE;
}

// ---- UI element: invalidation

void CKTMarkupUIElement::InvalidateArrange() {
  if (m_bInArrange || m_bNeverArranged) return;
  // Without the flag, Arrange would see an unchanged rectangle and do nothing.
  m_bArrangeDirty = TRUE;
  Arrange(m_rcFinal);
  InvalidateVisual();
}

void CKTMarkupUIElement::InvalidateVisual() {
  if (CKTMarkupContext* pContext = GetMarkupContext()) pContext->OnInvalidateVisual(this);
}

void CKTMarkupUIElement::InvalidateMeasure() {
  // An element not measured yet, or measuring now, measures nothing again
  // (see InvalidateMeasureIn): no drawing context is made for it. Building
  // a tree sets many properties on elements never measured.
  if (m_bInMeasure || m_bNeverMeasured) {
    InvalidateMeasureIn(nullptr);
    return;
  }
  // This context serves the whole chain of parents that InvalidateMeasureIn may climb.
  CKTMarkupDrawingContext dc(GetMarkupContext());
  InvalidateMeasureIn(&dc);
}

void CKTMarkupUIElement::InvalidateMeasureIn(CKTMarkupDrawingContext* pDC) {
  if (m_bInMeasure || m_bNeverMeasured) return;
  // Both values are copied because Measure overwrites them.
  const SIZE szOld = m_szDesired;
  const SIZE szAvailable = m_szPreviousAvailable;
  m_bMeasureDirty = TRUE;
  m_bArrangeDirty = TRUE;
  Measure(pDC, szAvailable.cx, szAvailable.cy);
  // An unchanged size cannot affect the parent's layout, so the climb stops here and the element
  // is arranged again in its old place.
  if (m_szDesired.cx == szOld.cx && m_szDesired.cy == szOld.cy) {
    Arrange(m_rcFinal);
    InvalidateVisual();
    return;
  }
  // The parent measures again with this new size; a root asks its host.
  m_bMeasureDirty = TRUE;
  // Measure has just cleared the measure flag; with both flags set, the parent's pass runs this
  // element in full instead of using the cached result.
  m_bArrangeDirty = TRUE;
  if (CKTMarkupUIElement* pParent = MarkupDynamicCast<CKTMarkupUIElement>(GetVisualParent()))
    pParent->InvalidateMeasureIn(pDC);
  else if (CKTMarkupContext* pContext = GetMarkupContext())
    pContext->OnInvalidateArrange(this);
}

// ---- Framework element

KTMarkupMinMax CKTMarkupFrameworkElement::ComputeMinMax() const {
  KTMarkupMinMax mm;
  // The maximum is worked out first because the minimum depends on it, and nMin wins every
  // conflict. A size of 50 with limits 80 and 200 gives 80 for both; an unset size with limits 20
  // and 100 gives 20 to 100.
  auto limits = [](int nSize, int nMin, int nMax, int* pMax, int* pMin) {
    const bool bSet = nSize != kKTMarkupUnbounded;
    *pMax = std::max(std::min(bSet ? nSize : kKTMarkupUnbounded, nMax), nMin);
    *pMin = std::max(std::min(*pMax, bSet ? nSize : 0), nMin);
  };
  limits(GetHeight(), GetMinHeight(), GetMaxHeight(), &mm.nMaxHeight, &mm.nMinHeight);
  limits(GetWidth(), GetMinWidth(), GetMaxWidth(), &mm.nMaxWidth, &mm.nMinWidth);
  return mm;
}

SIZE CKTMarkupFrameworkElement::MeasureContent(CKTMarkupDrawingContext* /*pDC*/, int /*cx*/, int /*cy*/) {
  return {0, 0};
}

SIZE CKTMarkupFrameworkElement::ArrangeContent(int cx, int cy) { return {cx, cy}; }

// Measures the content without the margins, then adds them back and cuts the result to the space
// offered. With 100 offered, side margins totalling 20 and content wanting 120, the content is
// offered 80, the desired width is 100 and 120 is kept as the unclipped width.
SIZE CKTMarkupFrameworkElement::MeasureLayout(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  const CKTMarkupThickness* pMargin = GetMargin();
  const int nMarginW = pMargin->HorizontalSum(), nMarginH = pMargin->VerticalSum();
  int fw = std::max(0, KTMarkupSaturatingAdd(cx, -nMarginW));
  int fh = std::max(0, KTMarkupSaturatingAdd(cy, -nMarginH));
  m_minMax = ComputeMinMax();
  fw = std::max(m_minMax.nMinWidth, std::min(fw, m_minMax.nMaxWidth));
  fh = std::max(m_minMax.nMinHeight, std::min(fh, m_minMax.nMaxHeight));

  const SIZE size = MeasureContent(pDC, fw, fh);
  const int uw = std::max((int)size.cx, m_minMax.nMinWidth);
  const int uh = std::max((int)size.cy, m_minMax.nMinHeight);
  m_bClipNeeded = FALSE;
  m_bUnclippedValid = FALSE;

  int cw = std::min(uw, m_minMax.nMaxWidth), ch = std::min(uh, m_minMax.nMaxHeight);
  bool bClipped = cw < uw || ch < uh;
  cw = KTMarkupClampToInt((long long)cw + nMarginW);
  ch = KTMarkupClampToInt((long long)ch + nMarginH);
  if (cw > cx) {
    cw = cx;
    bClipped = true;
  }
  if (ch > cy) {
    ch = cy;
    bClipped = true;
  }
  // Negative margins can push a sum below zero, which the return raises to 0.
  if (bClipped || cw < 0 || ch < 0) {
    m_bClipNeeded = TRUE;
    m_bUnclippedValid = TRUE;
    // Stored without margins, for ArrangeLayout, which could not recover the content's wish from
    // the cut desired size.
    m_szUnclipped = {uw, uh};
  }
  return {std::max(cw, 0), std::max(ch, 0)};
}

POINT CKTMarkupFrameworkElement::ComputeAlignmentOffset(int cw, int ch, int iw, int ih) const {
  int nHorizontal = GetHorizontalAlignment(), nVertical = GetVerticalAlignment();
  // Stretched ink larger than its box starts at the left or top.
  if (nHorizontal == kAlignStretch && iw > cw) nHorizontal = kAlignLeftOrTop;
  if (nVertical == kAlignStretch && ih > ch) nVertical = kAlignLeftOrTop;
  auto offset = [](int nAlignment, int nClient, int nInk) {
    switch (nAlignment) {
      case kAlignCenter:
      case kAlignStretch:
        // Stretch is centred when a maximum keeps the ink smaller than its box: 60 in 100 starts
        // at 20. Centred ink that is too large gets a negative offset, 120 in 80 giving -20.
        return (nClient - nInk) / 2;
      case kAlignRightOrBottom:
        return nClient - nInk;
      default:
        return 0;
    }
  };
  return {offset(nHorizontal, cw, iw), offset(nVertical, ch, ih)};
}

void CKTMarkupFrameworkElement::ArrangeLayout(const RECT& rc) {
  const CKTMarkupThickness* pMargin = GetMargin();
  const int nMarginW = pMargin->HorizontalSum(), nMarginH = pMargin->VerticalSum();
  const int nRectW = rc.right - rc.left, nRectH = rc.bottom - rc.top;
  int sw = std::max(0, nRectW - nMarginW), sh = std::max(0, nRectH - nMarginH);

  const int bw = m_bUnclippedValid ? m_szUnclipped.cx : m_szDesired.cx - nMarginW;
  const int bh = m_bUnclippedValid ? m_szUnclipped.cy : m_szDesired.cy - nMarginH;
  // Content is not arranged smaller than it asked for; the excess is clipped instead. In a slot of
  // 80 after margins, content that wanted 120 is still arranged at 120.
  if (sw < bw) {
    m_bClipNeeded = TRUE;
    sw = bw;
  }
  if (sh < bh) {
    m_bClipNeeded = TRUE;
    sh = bh;
  }
  // Only stretched content takes up spare room; other alignments get the size they asked for.
  if (GetHorizontalAlignment() != kAlignStretch) sw = bw;
  if (GetVerticalAlignment() != kAlignStretch) sh = bh;

  // The limit is not allowed below bw, so content larger than its maximum is laid out whole and
  // clipped to the maximum.
  const int nEffMaxW = std::max(bw, m_minMax.nMaxWidth);
  if (sw > nEffMaxW) {
    m_bClipNeeded = TRUE;
    sw = nEffMaxW;
  }
  const int nEffMaxH = std::max(bh, m_minMax.nMaxHeight);
  if (sh > nEffMaxH) {
    m_bClipNeeded = TRUE;
    sh = nEffMaxH;
  }

  m_szRender = ArrangeContent(sw, sh);

  const int iw = std::min((int)m_szRender.cx, m_minMax.nMaxWidth);
  const int ih = std::min((int)m_szRender.cy, m_minMax.nMaxHeight);
  if (iw < m_szRender.cx || ih < m_szRender.cy) m_bClipNeeded = TRUE;
  // Computed afresh because sw and sh may have grown past the slot; alignment needs the real slot.
  const int cw = std::max(0, nRectW - nMarginW), ch = std::max(0, nRectH - nMarginH);
  if (cw < iw || ch < ih) m_bClipNeeded = TRUE;

  const POINT offset = ComputeAlignmentOffset(cw, ch, iw, ih);
  m_ptVisualOffset = {rc.left + pMargin->left + offset.x, rc.top + pMargin->top + offset.y};
}

BOOL CKTMarkupFrameworkElement::GetClipRect(RECT* pRect) const {
  if (CKTMarkupUIElement::GetClipRect(pRect)) return TRUE;
  const BOOL bClipToBounds = GetClipToBounds();
  // The flag only says that a clip may be needed; the sizes below decide whether there is one and
  // where.
  if (!bClipToBounds && !m_bClipNeeded) return FALSE;

  const int nRenderW = m_szRender.cx, nRenderH = m_szRender.cy;
  // An unbounded maximum is replaced by the render size, which keeps rcLimit a finite rectangle.
  const int nMaxW = m_minMax.nMaxWidth != kKTMarkupUnbounded ? m_minMax.nMaxWidth : nRenderW;
  const int nMaxH = m_minMax.nMaxHeight != kKTMarkupUnbounded ? m_minMax.nMaxHeight : nRenderH;
  const bool bLimitClip = bClipToBounds || nMaxW < nRenderW || nMaxH < nRenderH;

  const int iw = std::min(nRenderW, m_minMax.nMaxWidth), ih = std::min(nRenderH, m_minMax.nMaxHeight);
  const CKTMarkupThickness* pMargin = GetMargin();
  const int cw = std::max(0, (int)(m_rcFinal.right - m_rcFinal.left) - pMargin->HorizontalSum());
  const int ch = std::max(0, (int)(m_rcFinal.bottom - m_rcFinal.top) - pMargin->VerticalSum());
  const bool bSlotClip = bClipToBounds || cw < iw || ch < ih;

  const RECT rcLimit = {0, 0, nMaxW, nMaxH};
  if (!bSlotClip) {
    if (!bLimitClip) return FALSE;
    *pRect = rcLimit;
    return TRUE;
  }
  // The same offset as in ArrangeLayout, negated, puts the slot into local coordinates. Ink of 120
  // centred in a slot of 80 has offset -20, so the visible part runs from 20 to 100.
  const POINT offset = ComputeAlignmentOffset(cw, ch, iw, ih);
  *pRect = {-offset.x, -offset.y, cw - offset.x, ch - offset.y};
  if (bLimitClip) ::IntersectRect(pRect, pRect, &rcLimit);
  return TRUE;
}
