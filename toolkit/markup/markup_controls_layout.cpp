// Layout of the control base, the page and the window container, and the
// window container's placing of its window.
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_controls.h"
#include "toolkit/markup/markup_drawing_context.h"

namespace {

// Hands layout on to a single child and places a real window where its element is drawn. Control
// and page pass the available size to the child, take its desired size as their own, and later
// give it their whole area. The window container reports its stored size, then moves its window
// during drawing or hides it when drawing is skipped.
constexpr UINT kShowAtElement = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER;
constexpr UINT kHideInPlace =
    SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// Null also when the first child is a visual but no UI element; callers then treat the control as
// empty.
CKTMarkupUIElement* FirstVisualChild(const CKTMarkupVisual* pVisual) {
  return pVisual->GetVisualChildCount() > 0 ? MarkupDynamicCast<CKTMarkupUIElement>(pVisual->GetVisualChildAt(0))
                                            : nullptr;
}

}  // namespace

// ---- Control

SIZE CKTMarkupControl::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  CKTMarkupUIElement* pChild = FirstVisualChild(this);
  if (!pChild) return {0, 0};
  // Measure must come first, as it works out the desired size read next.
  pChild->Measure(pDC, cx, cy);
  return pChild->GetDesiredSize();
}

SIZE CKTMarkupControl::ArrangeContent(int cx, int cy) {
  if (CKTMarkupUIElement* pChild = FirstVisualChild(this)) pChild->Arrange({0, 0, cx, cy});
  return {cx, cy};
}

// ---- Page

SIZE CKTMarkupPage::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  if (!m_pChild) return {0, 0};
  m_pChild->Measure(pDC, cx, cy);
  return m_pChild->GetDesiredSize();
}

SIZE CKTMarkupPage::ArrangeContent(int cx, int cy) {
  if (m_pChild) m_pChild->Arrange({0, 0, cx, cy});
  return {cx, cy};
}

CKTMarkupInputElement* CKTMarkupPage::HitTestSelf(int /*x*/, int /*y*/) { return nullptr; }

// ---- Window container

SIZE CKTMarkupWindowContainer::MeasureContent(CKTMarkupDrawingContext* /*pDC*/, int /*cx*/, int /*cy*/) {
  return {m_nWidth, m_nHeight};
}

SIZE CKTMarkupWindowContainer::ArrangeContent(int cx, int cy) { return {cx, cy}; }

void CKTMarkupWindowContainer::OnDraw(CKTMarkupDrawingContext* pDC) {
  if (!m_hWnd) return;
  CKTMarkupContext* pContext = GetMarkupContext();
  RECT rc = pContext ? pContext->GetElementBounds(this) : GetBoundingRect();
  // Without a context the offsets of the ancestors are not added; the element's own offset is all
  // that is applied.
  if (!pContext) ::OffsetRect(&rc, m_ptVisualOffset.x, m_ptVisualOffset.y);
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  // DeferWindowPos may return a different handle, or null on failure, so its result must replace
  // the stored one. After a null, a later container takes the SetWindowPos branch.
  if (HDWP hDwp = pDC->GetDeferWindowPos())
    pDC->SetDeferWindowPos(::DeferWindowPos(hDwp, m_hWnd, nullptr, rc.left, rc.top, cx, cy, kShowAtElement));
  else
    ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, cx, cy, kShowAtElement);
}

void CKTMarkupWindowContainer::OnDrawSkipped(CKTMarkupDrawingContext* /*pDC*/) {
  // The flags keep position and size, so the zeros are ignored.
  if (m_hWnd) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kHideInPlace);
}
