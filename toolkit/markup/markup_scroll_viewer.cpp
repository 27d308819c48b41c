// The scroll viewer: visibility rules, measure and arrange with its bars,
// the offsets, scroll commands and the wheel; and the gripper.
#include "toolkit/markup/markup_scroll_viewer.h"

#include <algorithm>
#include <climits>

#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_internal.h"

// Both stay null until RegisterProperties has run, and the visibility getters read through them.
CKTMarkupDependencyProperty* CKTMarkupScrollViewer::m_pVerticalScrollBarVisibilityProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupScrollViewer::m_pHorizontalScrollBarVisibilityProperty = nullptr;

namespace {

// The wheel moves this far a notch; a line command a sixth of it.
constexpr int kWheelStep = 48;
// Three line commands cover the distance of one wheel step, 3 * 16 = 48.
constexpr int kLineStep = 16;

}  // namespace

// ---- Gripper

void CKTMarkupScrollBarGripper::ArrangeLayout(const RECT& rc) {
  CKTMarkupUIElement::ArrangeLayout(rc);
  // Stores the corner as the visual offset, which is why OnDraw can paint from 0, 0.
  m_ptVisualOffset = {rc.left, rc.top};
}

void CKTMarkupScrollBarGripper::OnDraw(CKTMarkupDrawingContext* pDC) {
  pDC->FillSolidRect({0, 0, m_szRender.cx, m_szRender.cy}, ::GetSysColor(COLOR_BTNFACE));
}

// ---- Viewer

void CKTMarkupScrollViewer::RegisterProperties() {
  using DP = CKTMarkupDependencyProperty;
  using MD = CKTMarkupPropertyMetadata;
  // By default the vertical bar is shown and horizontal scrolling is off. A change of either value
  // calls for a new measure, since bars are created and dropped there.
  m_pVerticalScrollBarVisibilityProperty =
      DP::Register(u"VerticalScrollBarVisibility", CKTMarkupEnum::StaticType(), StaticType(),
                   new MD(CreateEnum(kScrollBarVisible), &KTConvertScrollBarVisibility, KT_MARKUP_AFFECTS_MEASURE));
  m_pHorizontalScrollBarVisibilityProperty =
      DP::Register(u"HorizontalScrollBarVisibility", CKTMarkupEnum::StaticType(), StaticType(),
                   new MD(CreateEnum(kScrollBarDisabled), &KTConvertScrollBarVisibility, KT_MARKUP_AFFECTS_MEASURE));
}

CKTMarkupScrollViewer::CKTMarkupScrollViewer() {
  // Content is arranged at its full size and shifted by the offsets, so without clipping it would
  // paint outside the viewer.
  SetValue(CKTMarkupUIElement::m_pClipToBoundsProperty, CreateBool(TRUE));
}

CKTMarkupScrollViewer::~CKTMarkupScrollViewer() {
  DropBar(kScrollVertical);
  DropBar(kScrollHorizontal);
  EnsureGripper(false);
}

int CKTMarkupScrollViewer::GetVerticalScrollBarVisibility() const {
  // The fallback matches the default registered for the property.
  return KTMarkupEnumValue(GetValue(m_pVerticalScrollBarVisibilityProperty), kScrollBarVisible);
}

int CKTMarkupScrollViewer::GetHorizontalScrollBarVisibility() const {
  return KTMarkupEnumValue(GetValue(m_pHorizontalScrollBarVisibilityProperty), kScrollBarDisabled);
}

// Must count the same children that GetVisualChildAt walks through.
int CKTMarkupScrollViewer::GetVisualChildCount() const {
  return (GetContent() ? 1 : 0) + (m_pVerticalBar ? 1 : 0) + (m_pHorizontalBar ? 1 : 0) + (m_pGripper ? 1 : 0);
}

CKTMarkupVisual* CKTMarkupScrollViewer::GetVisualChildAt(int nIndex) const {
  CKTMarkupVisual* const children[] = {GetContent(), m_pVerticalBar, m_pHorizontalBar, m_pGripper};
  for (CKTMarkupVisual* pChild : children) {
    if (!pChild) continue;
    // Only children that exist use up an index. With content and a horizontal bar but no vertical
    // one, index 1 is the horizontal bar.
    if (nIndex-- == 0) return pChild;
  }
  return nullptr;
}

CKTMarkupScrollBar* CKTMarkupScrollViewer::BarOf(int nOrientation) const {
  return nOrientation == kScrollVertical ? m_pVerticalBar : m_pHorizontalBar;
}

// Creates the bar on first need and returns the existing one later. The result is null when
// creation fails, and MeasureContent then goes on as if no bar were wanted.
CKTMarkupScrollBar* CKTMarkupScrollViewer::EnsureBar(int nOrientation) {
  // A reference to the member, so that replacing the child updates the viewer's own pointer.
  CKTMarkupScrollBar*& slot = nOrientation == kScrollVertical ? m_pVerticalBar : m_pHorizontalBar;
  if (!slot) {
    CKTMarkupAutoPtr<> bar(KTMarkupCreateInContextOf(this, CKTMarkupScrollBar::StaticType()));
    CKTMarkupScrollBar* pBar = MarkupDynamicCast<CKTMarkupScrollBar>(bar);
    if (!pBar) return nullptr;
    pBar->SetOrientation(nOrientation);
    KTMarkupReplaceChild<CKTMarkupScrollBar>(this, slot, pBar);
  }
  return slot;
}

// Also resets the offset, so content in a direction without a bar returns to its start.
// MeasureContent calls it even when there is no bar to drop.
void CKTMarkupScrollViewer::DropBar(int nOrientation) {
  CKTMarkupScrollBar*& slot = nOrientation == kScrollVertical ? m_pVerticalBar : m_pHorizontalBar;
  KTMarkupReplaceChild<CKTMarkupScrollBar>(this, slot, nullptr);
  (nOrientation == kScrollVertical ? m_nVerticalOffset : m_nHorizontalOffset) = 0;
}

void CKTMarkupScrollViewer::EnsureGripper(bool bWanted) {
  if (!bWanted) {
    KTMarkupReplaceChild<CKTMarkupScrollBarGripper>(this, m_pGripper, nullptr);
    return;
  }
  if (m_pGripper) return;
  CKTMarkupAutoPtr<> gripper(KTMarkupCreateInContextOf(this, CKTMarkupScrollBarGripper::StaticType()));
  KTMarkupReplaceChild<CKTMarkupScrollBarGripper>(this, m_pGripper,
                                                  MarkupDynamicCast<CKTMarkupScrollBarGripper>(gripper));
}

// Settles the vertical bar first, because its width reduces the room the horizontal decision is
// based on, and then measures the content under the final limits. Bars come and go only here and
// in the destructor.
SIZE CKTMarkupScrollViewer::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  CKTMarkupUIElement* pContent = GetContent();
  // Content may be as wide as it likes unless horizontal scrolling is disabled; then it has to fit
  // the given width.
  int cw = GetHorizontalScrollBarVisibility() != kScrollBarDisabled ? kKTMarkupUnbounded : cx;
  int ch = kKTMarkupUnbounded;
  int bw = 0, bh = 0;
  auto contentSize = [&](int w, int h) -> SIZE {
    if (!pContent) return {0, 0};
    pContent->Measure(pDC, w, h);
    return pContent->GetDesiredSize();
  };

  int nVertical = GetVerticalScrollBarVisibility();
  // Auto tries the content at unlimited height and asks for a bar only if it is taller than cy.
  // The -1 matches neither test below and so drops the bar.
  if (nVertical == kScrollBarAuto)
    nVertical = contentSize(cw, kKTMarkupUnbounded).cy > cy ? kScrollBarVisible : -1;
  if (nVertical == kScrollBarDisabled) {
    // With vertical scrolling disabled the content is held to the available height.
    ch = cy;
    DropBar(kScrollVertical);
  } else if (nVertical == kScrollBarVisible && EnsureBar(kScrollVertical)) {
    m_pVerticalBar->Measure(pDC, cx, cy);
    bw = m_pVerticalBar->GetDesiredSize().cx;
    // An unbounded width has nothing to take the bar from.
    if (cw != kKTMarkupUnbounded) cw = std::max(0, cw - bw);
  } else {
    DropBar(kScrollVertical);
  }

  int nHorizontal = GetHorizontalScrollBarVisibility();
  // The width is compared with what the vertical bar leaves: at 200 with a bar of 17, content
  // wider than 183 gets a horizontal bar.
  if (nHorizontal == kScrollBarAuto)
    nHorizontal = contentSize(cw, ch).cx > KTMarkupClampToInt((long long)cx - bw) ? kScrollBarVisible : -1;
  if (nHorizontal == kScrollBarVisible && EnsureBar(kScrollHorizontal)) {
    m_pHorizontalBar->Measure(pDC, cx, cy);
    bh = m_pHorizontalBar->GetDesiredSize().cy;
    if (ch != kKTMarkupUnbounded) ch = std::max(0, ch - bh);
  } else {
    DropBar(kScrollHorizontal);
  }
  // The gripper fills the corner where two bars meet, so it exists only with both.
  EnsureGripper(m_pVerticalBar && m_pHorizontalBar);

  // Measured again because the auto trials may have used other limits, and ArrangeContent reads
  // the desired size left by this last call.
  const SIZE content = contentSize(cw, ch);
  return {std::min(cx, KTMarkupSaturatingAdd(bw, content.cx)), std::min(cy, KTMarkupSaturatingAdd(bh, content.cy))};
}

// Places the bars and then the content, using the sizes from the last measure. The order matters:
// arranging a bar may correct the offset by which the content is shifted.
SIZE CKTMarkupScrollViewer::ArrangeContent(int cx, int cy) {
  CKTMarkupUIElement* pContent = GetContent();
  const SIZE content = pContent ? pContent->GetDesiredSize() : SIZE{0, 0};
  const int bw = m_pVerticalBar ? m_pVerticalBar->GetDesiredSize().cx : 0;
  const int bh = m_pHorizontalBar ? m_pHorizontalBar->GetDesiredSize().cy : 0;
  const int vw = std::max(0, cx - bw), vh = std::max(0, cy - bh);

  auto arrangeBar = [](CKTMarkupScrollBar* pBar, int& nOffset, int nContent, int nView, const RECT& rc) {
    // Pulls the offset back when the content has shrunk or the view has grown: content 500, view
    // 200 and offset 350 give 300.
    if (nOffset > 0 && nContent < (long long)nOffset + nView) nOffset = std::max(0, nContent - nView);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    si.nMin = 0;
    // nMax is the last unit, not the count. Content of 500 gives 499, and empty content gives -1,
    // which CanScroll reports as not scrollable.
    si.nMax = nContent - 1;
    si.nPage = (UINT)nView;
    si.nPos = nOffset;
    // Has to come before Arrange, which computes the thumb from these values.
    pBar->SetScrollInfo(si);
    pBar->Arrange(rc);
  };
  if (m_pVerticalBar) arrangeBar(m_pVerticalBar, m_nVerticalOffset, content.cy, vh, {cx - bw, 0, cx, vh});
  if (m_pHorizontalBar) arrangeBar(m_pHorizontalBar, m_nHorizontalOffset, content.cx, vw, {0, cy - bh, vw, cy});
  if (m_pGripper) m_pGripper->Arrange({cx - bw, cy - bh, cx, cy});
  if (pContent) {
    // Content smaller than the view is stretched to fill it; larger content keeps its size and is
    // moved left and up by the offsets.
    RECT rc = {0, 0, std::max(vw, content.cx), std::max(vh, content.cy)};
    ::OffsetRect(&rc, -m_nHorizontalOffset, -m_nVerticalOffset);
    pContent->Arrange(rc);
  }
  return {cx, cy};
}

int CKTMarkupScrollViewer::GetScrollOffset(int nOrientation) const {
  return nOrientation == kScrollVertical ? m_nVerticalOffset : m_nHorizontalOffset;
}

// Based on what the bar was last given, so it lags behind until the next arrange. With nMax 499
// and a page of 200 it is 499 - 199 = 300; without a bar it is 0.
int CKTMarkupScrollViewer::GetMaxScrollOffset(int nOrientation) const {
  const CKTMarkupScrollBar* pBar = BarOf(nOrientation);
  if (!pBar) return 0;
  SCROLLINFO si;
  pBar->GetScrollInfo(&si);
  return KTMarkupClampToInt(
      std::max<long long>(0, (long long)si.nMax - std::max<long long>((long long)si.nPage - 1, 0)));
}

// While the limit is unknown a too large offset is stored as it is, and ArrangeContent pulls it
// back if that direction has a bar.
void CKTMarkupScrollViewer::SetScrollOffset(int nOrientation, int nOffset) {
  // Before the first arrange, or with one pending, the limit is not known.
  if (!m_bNeverArranged && !m_bArrangeDirty) nOffset = std::min(nOffset, GetMaxScrollOffset(nOrientation));
  nOffset = std::max(nOffset, 0);
  int& stored = nOrientation == kScrollVertical ? m_nVerticalOffset : m_nHorizontalOffset;
  if (nOffset == stored) return;
  stored = nOffset;
  // Scrolling only moves content, so a new arrange is enough and nothing is measured again.
  InvalidateArrange();
}

// Turns a command into an offset, starting from the position the bar was last given. Without a bar
// in that direction the command does nothing.
void CKTMarkupScrollViewer::Scroll(int nOrientation, int nCommand, int nPosition) {
  const CKTMarkupScrollBar* pBar = BarOf(nOrientation);
  if (!pBar) return;
  SCROLLINFO si;
  pBar->GetScrollInfo(&si);
  // Held in 64 bits so that adding a step or a page to a large position cannot overflow.
  const long long pos = si.nPos, page = si.nPage, maxPos = GetMaxScrollOffset(nOrientation);
  long long next = pos;
  switch (nCommand) {
    case SB_LINEUP:
      next = std::max<long long>(pos - kLineStep, 0);
      break;
    case SB_LINEDOWN:
      next = std::min(pos + kLineStep, maxPos);
      break;
    case SB_PAGEUP:
      next = std::max<long long>(pos - page, 0);
      break;
    case SB_PAGEDOWN:
      next = std::min(pos + page, maxPos);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // Passed on as it is; SetScrollOffset applies the limits.
      next = nPosition;
      break;
    case SB_TOP:
      next = 0;
      break;
    case SB_BOTTOM:
      next = maxPos;
      break;
    default:
      break;
  }
  SetScrollOffset(nOrientation, KTMarkupClampToInt(next));
}

void CKTMarkupScrollViewer::OnMouseWheel(CKTMarkupMouseWheelEventArgs* pArgs) {
  // Only the sign of the delta counts, not its size: a negative one moves down by 48, anything
  // else up.
  const long long next = (long long)m_nVerticalOffset + (pArgs->m_nDelta < 0 ? kWheelStep : -kWheelStep);
  SetScrollOffset(kScrollVertical, KTMarkupClampToInt(next));
  // Set even when the offset did not change, so a viewer at its end still uses up the wheel.
  pArgs->m_bHandled = TRUE;
}
