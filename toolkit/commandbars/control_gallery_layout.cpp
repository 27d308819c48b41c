// The gallery's geometry: its borders and items area, the layout of the
// items into rows (labels take a row of their own, items wrap at the
// area's right edge), its size in the bar, and scrolling: at once, animated
// on timer 23346 of the parent bar's window, and to keep an item in view.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/commandbars/control_gallery_internal.h"
#include "toolkit/commandbars/popup_bar.h"

// ---- Borders and the items area

CRect CKTControlGallery::GetBorders() const {
  // The four members are used as widths to take off each side, not as a position.
  CRect rc(0, 0, 0, 0);
  if (m_bShowBorders) rc.SetRect(kKTGalleryBorder, kKTGalleryBorder, kKTGalleryBorder, kKTGalleryBorder);
  if (GetParent() && m_bShowScrollBar) {
    if (CKTControlGalleryPaintManager* pPainter = GetGalleryPaintManager())
      rc.right += HasPopup() ? pPainter->m_cxScrollButtons : pPainter->m_cxVScroll;
  }
  // This replaces the border's bottom width instead of adding to it, so it must come before the
  // margins: with a bottom margin of 3 the result is 5.
  if (IsItemsInPopup()) rc.bottom = kKTGalleryFollowedBottom;
  rc.left += m_rcMargin.left;
  rc.top += m_rcMargin.top;
  rc.right += m_rcMargin.right;
  rc.bottom += m_rcMargin.bottom;
  return rc;
}

CRect CKTControlGallery::GetItemsRect() const {
  const CRect rcBorders = GetBorders();
  CRect rc = GetRect();
  rc.left += rcBorders.left;
  rc.top += rcBorders.top;
  rc.right -= rcBorders.right;
  rc.bottom -= rcBorders.bottom;
  return rc;
}

BOOL CKTControlGallery::IsItemChecked(CKTControlGalleryItem* pItem) const {
  // The comparison is by id, not by index, so items that share the id all show as checked.
  return pItem && pItem->GetID() == m_nCheckedItem;
}

BOOL CKTControlGallery::IsScrollButtonEnabled(int nPart) const {
  if (!GetEnabled()) return FALSE;
  // Without a popup the arrows stay enabled even at the ends. With one, they follow the offset:
  // for content 100 high in an area of 40, the first is enabled above 0 and the second below 60.
  if (!HasPopup()) return TRUE;
  if (nPart == ktScrollPartFirstArrow) return m_nScrollPos > 0;
  if (nPart == ktScrollPartSecondArrow) return m_nScrollPos < m_nContentHeight - GetItemsRect().Height();
  return TRUE;
}

// ---- Layout

void CKTControlGallery::RepositionItems() {
  if (!GetParent() || IsShowAsButton()) return;
  CKTControlGalleryItems* pItems = GetItems();
  const int nCount = pItems ? pItems->GetItemCount() : 0;
  const CRect rcArea = GetItemsRect();
  // Positions are laid out as if the offset were 0. GetItemDrawRect subtracts the offset later, so
  // code that compares them with the visible area must do the same.
  int x = rcArea.left, y = rcArea.top, nRowHeight = 0;
  BOOL bRowStart = TRUE;
  // Hidden labels get an entry too, so that a position's index is also the item's index. The
  // keyboard searches and EnsureVisible rely on this.
  m_arrPositions.SetSize(nCount);
  for (int i = 0; i < nCount; ++i) {
    CKTControlGalleryItem* pItem = pItems->GetItem(i);
    GALLERYITEM_POSITION& pos = m_arrPositions[i];
    pos.pItem = pItem;
    pos.bBeginRow = FALSE;
    pos.rcItem = RECT{0, 0, 0, 0};
    if (pItem->IsLabel()) {
      // A hidden label leaves x and y alone, so the items before and after it can share a row.
      if (!m_bShowLabels) continue;
      // A label closes a row that is still open. After another label, or at the top, y already
      // stands at a free row.
      if (!bRowStart) y += nRowHeight;
      pos.rcItem = RECT{rcArea.left, y, rcArea.right, y + kKTGalleryLabelHeight};
      pos.bBeginRow = TRUE;
      y += kKTGalleryLabelStep;
      nRowHeight = 0;
      bRowStart = TRUE;
      x = rcArea.left;
      continue;
    }
    CSize sz = pItem->GetSize();
    // An item of width 0 takes the full width of the area and so ends up in a row of its own.
    if (sz.cx == 0) sz.cx = rcArea.Width();
    // The first item of a row is placed without a width test; otherwise an item wider than the
    // area would leave an empty row above it.
    if (bRowStart) {
      pos.bBeginRow = TRUE;
    } else if (x + sz.cx > rcArea.right) {
      y += nRowHeight;
      x = rcArea.left;
      nRowHeight = 0;
      pos.bBeginRow = TRUE;
    }
    pos.rcItem = RECT{x, y, x + sz.cx, y + sz.cy};
    // A row is as high as its tallest item, and lower items sit at its top.
    nRowHeight = std::max(nRowHeight, static_cast<int>(sz.cy));
    bRowStart = FALSE;
    x += sz.cx;
  }
  // The last row is still open when the loop ends, and its height belongs to the content.
  if (!bRowStart) y += nRowHeight;
  m_nContentHeight = y - rcArea.top;
  // If the content shrinks or the area grows, the offset is pulled back to the new limit: content
  // 100 high in an area of 60 turns an offset of 50 into 40. Content that fits gives 0.
  if (y - rcArea.bottom < m_nScrollPos) m_nScrollPos = std::max(y - rcArea.bottom, 0);
  UpdateScrollBar();
}

CRect CKTControlGallery::GetItemDrawRect(int nIndex) const {
  // The empty rectangle for an index outside the list lets RedrawItem be called with -1, for no
  // item.
  if (nIndex < 0 || nIndex >= m_arrPositions.GetSize()) return CRect(0, 0, 0, 0);
  CRect rc(m_arrPositions[nIndex].rcItem);
  rc.OffsetRect(0, -m_nScrollPos);
  CRect rcDraw;
  rcDraw.IntersectRect(rc, GetItemsRect());
  return rcDraw;
}

void CKTControlGallery::SetRect(CRect rcControl) {
  if (rcControl == m_rcControl) return;
  m_rcControl = rcControl;
  RepositionItems();
}

// ---- Sizes

CSize CKTControlGallery::GetSize(CDC* pDC) {
  if (IsShowAsButton()) {
    const int nWidth = m_nWidth, nHeight = m_nHeight;
    // The gallery's own size is taken out while the base measures the button and put back
    // afterwards, because it applies again once the items are shown.
    m_nWidth = m_nHeight = 0;
    const CSize sz = CKTControlPopup::GetSize(pDC);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return sz;
  }
  int cx = m_nWidth;
  if (m_nResizable && GetItemCount() > 0) cx = std::max(cx, GetCustomizeMinWidth());
  return CSize(cx, m_nHeight);
}

int CKTControlGallery::GetResizable() const {
  if (IsShowAsButton() || GetItemCount() == 0) return 0;
  return m_nResizable;
}

int CKTControlGallery::GetCustomizeMinWidth() const {
  CKTCommandBar* pParent = GetParent();
  CKTControlGalleryItems* pItems = GetItems();
  if (!pParent || !pItems || pItems->GetItemCount() == 0) return 0;
  // In the drop-down of a gallery the minimum is that gallery's width, not one worked out from the
  // items.
  if (CKTControlComboBoxPopupBar* pCombo = DYNAMIC_DOWNCAST(CKTControlComboBoxPopupBar, pParent)) {
    CKTControlPopup* pOwner = pCombo->GetControlPopup();
    if (pOwner && pOwner->GetType() == ktControlGallery) return pOwner->GetWidth();
  }
  const CRect rcBorders = GetBorders();
  // The floor applies to the item before the borders are added: items 10 wide with borders of 1 on
  // both sides give 18.
  return std::max(kKTGalleryMinWidth, static_cast<int>(pItems->GetItemSize().cx)) + rcBorders.left + rcBorders.right;
}

int CKTControlGallery::GetCustomizeMinHeight() const {
  CKTControlGalleryItems* pItems = GetItems();
  if (!GetParent() || !pItems || pItems->GetItemCount() == 0) return 0;
  const CRect rcBorders = GetBorders();
  // Here the floor covers the borders as well: an item 20 high with borders of 1 gives 32, not 34.
  return std::max(kKTGalleryMinHeight, static_cast<int>(pItems->GetItemSize().cy) + rcBorders.top + rcBorders.bottom);
}

// ---- Scrolling

int CKTControlGallery::GetMaxScrollPos() const { return m_nContentHeight - GetItemsRect().Height(); }

HWND CKTControlGallery::GetBarHwnd() const {
  CKTCommandBar* pParent = GetParent();
  return pParent ? pParent->GetSafeHwnd() : nullptr;
}

void CKTControlGallery::StopAnimation() {
  if (!m_bAnimating) return;
  // The flag is cleared before the window is looked up, so the animation ends even when there is
  // no window to hold a timer.
  m_bAnimating = FALSE;
  HWND hWnd = GetBarHwnd();
  if (!hWnd) return;
  // The timer is the bar's: another gallery of the bar may still need it.
  if (CKTControls* pControls = GetParent()->GetControls()) {
    for (int i = 0; i < pControls->GetCount(); ++i) {
      CKTControlGallery* pOther = DYNAMIC_DOWNCAST(CKTControlGallery, pControls->GetAt(i));
      if (pOther && pOther != this && pOther->IsAnimating()) return;
    }
  }
  ::KillTimer(hWnd, KT_SCROLL_ANIMATION_TIMER);
}

BOOL CKTControlGallery::StepBarAnimations(CKTCommandBar* pBar) {
  CKTControls* pControls = pBar ? pBar->GetControls() : nullptr;
  if (!pControls) return FALSE;
  // A step repaints the bar at once and can run other code, so the collection is held while the
  // loop walks it.
  CKTSelfReference hold(pControls);
  BOOL bAny = FALSE;
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTControlGallery* pGallery = DYNAMIC_DOWNCAST(CKTControlGallery, pControls->GetAt(i));
    if (!pGallery || !pGallery->IsAnimating() || pGallery->GetParent() != pBar) continue;
    // Set before the step, so a gallery that reaches its target in this very tick still counts as
    // animated.
    bAny = TRUE;
    pGallery->OnScrollBarAnimationStep();
  }
  return bAny;
}

void CKTControlGallery::StopBarAnimations(CKTCommandBar* pBar) {
  CKTControls* pControls = pBar ? pBar->GetControls() : nullptr;
  if (!pControls) return;
  for (int i = 0; i < pControls->GetCount(); ++i)
    if (CKTControlGallery* pGallery = DYNAMIC_DOWNCAST(CKTControlGallery, pControls->GetAt(i)))
      pGallery->StopAnimation();
}

void CKTControlGallery::ScrollTo(int nOffset) {
  // The limit is negative when the content is lower than the area, so the cut at 0 must come last:
  // content of 40 in an area of 60 gives -20, then 0.
  nOffset = std::max(std::min(nOffset, GetMaxScrollPos()), 0);
  BOOL bForce = FALSE;
  if (m_bAnimating) {
    StopAnimation();
    // Halting an animation redraws the gallery even if the offset asked for is the one it has just
    // reached.
    bForce = TRUE;
  }
  if (nOffset == m_nScrollPos && !bForce) return;
  m_nScrollPos = nOffset;
  RepositionItems();
  UpdateScrollBar();
  RedrawGallery(nullptr, FALSE);
}

void CKTControlGallery::AnimateScrollTo(int nOffset) {
  nOffset = std::max(std::min(nOffset, GetMaxScrollPos()), 0);
  // While an animation runs, the request is compared with its target, so asking again for the same
  // place does not restart it.
  if (m_bAnimating ? nOffset == m_nTargetPos : nOffset == m_nScrollPos) return;
  HWND hWnd = GetBarHwnd();
  if (!hWnd) {
    // No window to carry the timer: the offset is reached at once.
    ScrollTo(nOffset);
    return;
  }
  m_bAnimating = TRUE;
  m_nTargetPos = nOffset;
  const double dDivisor = m_nRepeatInterval <= kKTGalleryFastRepeat ? kKTGalleryFastDivisor : kKTGallerySlowDivisor;
  // The step is worked out once and stays the same for the whole way: 60 pixels take steps of 20
  // at the fast rate and of 7.5 at the slow one.
  double dStep = (m_nTargetPos - m_nScrollPos) / dDivisor;
  // The offset is an integer, so a step below one pixel would be cut off and never move it
  // forward.
  if (dStep > 0 && dStep < 1) dStep = 1;
  if (dStep < 0 && dStep > -1) dStep = -1;
  m_dAnimationStep = dStep;
  ::SetTimer(hWnd, KT_SCROLL_ANIMATION_TIMER, kKTGalleryAnimationInterval, nullptr);
  // The first step is taken now, so the gallery moves without waiting for the first tick.
  OnScrollBarAnimationStep();
}

void CKTControlGallery::OnScrollBarAnimationStep() {
  if (!m_bAnimating) return;
  CKTSelfReference hold(this);
  // A step that would reach or pass the target lands on it and ends the animation: with a step of
  // 20 towards 60 the offsets are 20, 40 and 60.
  if (std::fabs(m_dAnimationStep) < std::abs(m_nTargetPos - m_nScrollPos)) {
    m_nScrollPos = static_cast<int>(m_nScrollPos + m_dAnimationStep);
  } else {
    m_nScrollPos = m_nTargetPos;
    StopAnimation();
  }
  RepositionItems();
  UpdateScrollBar();
  RedrawGallery(nullptr, FALSE);
  // Paints at once, so that each tick becomes visible instead of several merging into one repaint.
  if (HWND hWnd = GetBarHwnd()) ::UpdateWindow(hWnd);
}

void CKTControlGallery::EnsureVisible(int nIndex) {
  if (!GetBarHwnd() || GetItemCount() == 0) return;
  if (nIndex < 0 || nIndex >= GetItemCount() || nIndex >= m_arrPositions.GetSize()) return;
  const CRect rcItem(m_arrPositions[nIndex].rcItem);
  CRect r = rcItem;
  r.OffsetRect(0, -m_nScrollPos);
  const CRect rcArea = GetItemsRect();
  // The room left beside the item. A label above is brought along only if its distance is at most
  // this: with an area of 100 and an item of 20, up to 80.
  const int h = rcArea.Height() - r.Height();
  int nOffset = m_nScrollPos;
  if (r.top < rcArea.top) {
    nOffset = rcItem.top - rcArea.top;
    if (m_bShowLabels) {
      // A label just above the item comes into view with it.
      for (int i = nIndex - 1; i >= 0; --i) {
        const GALLERYITEM_POSITION& pos = m_arrPositions[i];
        if (rcItem.top - pos.rcItem.top > h) break;
        if (pos.pItem && pos.pItem->IsLabel()) {
          nOffset = pos.rcItem.top - rcArea.top;
          break;
        }
      }
    }
  } else if (r.bottom > rcArea.bottom) {
    // An item below the area is moved just far enough to touch its bottom edge: for an item ending
    // at 100 in an area from 0 to 60, the offset becomes 40.
    nOffset = rcItem.bottom - rcArea.bottom;
  } else {
    // An item in full view changes nothing and leaves a running animation alone.
    return;
  }
  ScrollTo(nOffset);
}

int CKTControlGallery::ScrollItemToTop(int nIndex) {
  if (nIndex < 0 || nIndex >= GetItemCount() || nIndex >= m_arrPositions.GetSize()) return -1;
  // ScrollTo limits the offset, so an item near the end may stop below the top. The result is 0
  // even then; -1 only means an index without a position.
  ScrollTo(m_arrPositions[nIndex].rcItem.top - GetItemsRect().top);
  return 0;
}

// ---- Redraws

void CKTControlGallery::RedrawGallery(const CRect* pRect, BOOL bAnimate) {
  CKTCommandBar* pParent = GetParent();
  if (!pParent || !IsVisible()) return;
  const CRect rc = pRect ? *pRect : m_rcControl;
  pParent->Redraw(&rc, bAnimate);
}

void CKTControlGallery::RedrawItem(int nIndex, BOOL bAnimate) {
  CKTControlGalleryItems* pItems = GetItems();
  if (pItems && !pItems->IsRedrawItems()) {
    RedrawGallery(nullptr, bAnimate);
    return;
  }
  const CRect rc = GetItemDrawRect(nIndex);
  // An item scrolled out of the area has an empty rectangle and needs no redraw. It must not be
  // passed on as null, which would redraw the whole gallery.
  if (!rc.IsRectEmpty()) RedrawGallery(&rc, bAnimate);
}
