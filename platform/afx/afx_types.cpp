// CRect's operations over the window manager's rectangle functions.
#include "platform/afx/afx_types.h"

#include "platform/kernel/mathapi.h"
#include "platform/user/user.h"

// The leading :: matters in these wrappers: without it, the name would find the member itself
// instead of the global function.
BOOL CRect::IsRectEmpty() const noexcept { return ::IsRectEmpty(this); }
// The right and bottom edges are outside, so a rectangle with swapped edges contains no point.
BOOL CRect::PtInRect(POINT point) const noexcept { return ::PtInRect(this, point); }
void CRect::SetRect(int x1, int y1, int x2, int y2) noexcept { ::SetRect(this, x1, y1, x2, y2); }
void CRect::SetRectEmpty() noexcept { ::SetRectEmpty(this); }
void CRect::CopyRect(LPCRECT lpSrcRect) noexcept { ::CopyRect(this, lpSrcRect); }
BOOL CRect::EqualRect(LPCRECT lpRect) const noexcept { return ::EqualRect(this, lpRect); }
void CRect::InflateRect(int x, int y) noexcept { ::InflateRect(this, x, y); }

// The argument is four margins, not a position: {10,10,20,20} inflated by {1,2,3,4} becomes
// {9,8,23,24}. Null changes nothing.
void CRect::InflateRect(LPCRECT lpRect) noexcept {
  if (!lpRect) return;
  left -= lpRect->left;
  top -= lpRect->top;
  right += lpRect->right;
  bottom += lpRect->bottom;
}

void CRect::InflateRect(int l, int t, int r, int b) noexcept {
  left -= l;
  top -= t;
  right += r;
  bottom += b;
}

// Edges are not stopped from crossing: {0,0,4,4} deflated by 3 on each side becomes {3,3,1,1},
// with width -2.
void CRect::DeflateRect(LPCRECT lpRect) noexcept {
  if (!lpRect) return;
  left += lpRect->left;
  top += lpRect->top;
  right -= lpRect->right;
  bottom -= lpRect->bottom;
}

void CRect::DeflateRect(int l, int t, int r, int b) noexcept {
  left += l;
  top += t;
  right -= r;
  bottom -= b;
}

void CRect::OffsetRect(int x, int y) noexcept { ::OffsetRect(this, x, y); }

// Each axis is handled by itself: {5,1,2,9} becomes {2,1,5,9}.
void CRect::NormalizeRect() noexcept {
  if (left > right) SwapLeftRight();
  if (top > bottom) {
    LONG temp = top;
    top = bottom;
    bottom = temp;
  }
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
  // The sources may be this rectangle itself (operator&=).
  RECT a = lpRect1 ? *lpRect1 : RECT{0, 0, 0, 0};
  RECT b = lpRect2 ? *lpRect2 : RECT{0, 0, 0, 0};
  return ::IntersectRect(this, &a, &b);
}

// Copies the sources first because operator|= passes this rectangle as source and destination. A
// null source counts as empty and adds nothing.
BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
  RECT a = lpRect1 ? *lpRect1 : RECT{0, 0, 0, 0};
  RECT b = lpRect2 ? *lpRect2 : RECT{0, 0, 0, 0};
  return ::UnionRect(this, &a, &b);
}

// Cuts only where the second rectangle spans the first fully in one direction. {0,0,10,10} less
// {6,0,10,10} gives {0,0,6,10}; less {6,6,10,10} it stays whole.
BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) noexcept {
  RECT a = lpRectSrc1 ? *lpRectSrc1 : RECT{0, 0, 0, 0};
  RECT b = lpRectSrc2 ? *lpRectSrc2 : RECT{0, 0, 0, 0};
  return ::SubtractRect(this, &a, &b);
}

CRect CRect::operator+(POINT point) const noexcept {
  CRect rect(*this);
  rect.OffsetRect(point.x, point.y);
  return rect;
}

CRect CRect::operator-(POINT point) const noexcept {
  CRect rect(*this);
  rect.OffsetRect(-point.x, -point.y);
  return rect;
}

CRect CRect::operator+(SIZE size) const noexcept {
  CRect rect(*this);
  rect.OffsetRect(size.cx, size.cy);
  return rect;
}

CRect CRect::operator-(SIZE size) const noexcept {
  CRect rect(*this);
  rect.OffsetRect(-size.cx, -size.cy);
  return rect;
}

// Adding a rectangle grows the edges by its margins, unlike adding a point or size, which moves
// the rectangle.
CRect CRect::operator+(LPCRECT lpRect) const noexcept {
  CRect rect(*this);
  rect.InflateRect(lpRect);
  return rect;
}

CRect CRect::operator-(LPCRECT lpRect) const noexcept {
  CRect rect(*this);
  rect.DeflateRect(lpRect);
  return rect;
}

CRect CRect::operator&(const RECT& rect2) const noexcept {
  CRect rect;
  rect.IntersectRect(this, &rect2);
  return rect;
}

CRect CRect::operator|(const RECT& rect2) const noexcept {
  CRect rect;
  rect.UnionRect(this, &rect2);
  return rect;
}

// Edges are rounded separately, so the width may not scale exactly: edges 1 and 2 at 1/2 both
// become 1, giving width 0.
CRect CRect::MulDiv(int nMultiplier, int nDivisor) const noexcept {
  return CRect(::MulDiv(left, nMultiplier, nDivisor), ::MulDiv(top, nMultiplier, nDivisor),
               ::MulDiv(right, nMultiplier, nDivisor), ::MulDiv(bottom, nMultiplier, nDivisor));
}
