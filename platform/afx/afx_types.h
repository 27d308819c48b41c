// The class library's geometry values: CSize, CPoint and CRect, thin classes
// over SIZE, POINT and RECT that stay layout-compatible with them, so a CRect
// goes wherever a RECT* is expected and TopLeft/BottomRight are references
// into the rectangle itself. The rectangle set operations rest on the
// window manager's rectangle functions, so their edge cases (empty
// rectangles, partial subtraction) match what the rest of the system does.
#pragma once

#include "platform/base/wintypes.h"

class CSize;
class CPoint;
class CRect;

// may_alias: TopLeft/BottomRight view a RECT's storage as CPoints.
class __attribute__((may_alias)) CSize : public SIZE {
 public:
  CSize() noexcept { cx = cy = 0; }
  CSize(int initCX, int initCY) noexcept { cx = initCX, cy = initCY; }
  CSize(SIZE initSize) noexcept { cx = initSize.cx, cy = initSize.cy; }
  CSize(POINT initPt) noexcept { cx = initPt.x, cy = initPt.y; }
  // Low word cx, high word cy, both signed (the extent functions' DWORD).
  CSize(DWORD dwSize) noexcept { cx = (short)LOWORD(dwSize), cy = (short)HIWORD(dwSize); }

  BOOL operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
  BOOL operator!=(SIZE size) const noexcept { return !(*this == size); }
  void operator+=(SIZE size) noexcept { cx += size.cx, cy += size.cy; }
  void operator-=(SIZE size) noexcept { cx -= size.cx, cy -= size.cy; }
  void SetSize(int CX, int CY) noexcept { cx = CX, cy = CY; }

  CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
  CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
  CSize operator-() const noexcept { return CSize(-cx, -cy); }
  CPoint operator+(POINT point) const noexcept;
  CPoint operator-(POINT point) const noexcept;
  CRect operator+(const RECT* lpRect) const noexcept;
  CRect operator-(const RECT* lpRect) const noexcept;
};

class __attribute__((may_alias)) CPoint : public POINT {
 public:
  CPoint() noexcept { x = y = 0; }
  CPoint(int initX, int initY) noexcept { x = initX, y = initY; }
  CPoint(POINT initPt) noexcept { x = initPt.x, y = initPt.y; }
  CPoint(SIZE initSize) noexcept { x = initSize.cx, y = initSize.cy; }
  // A point packed in a message parameter: signed low and high words.
  CPoint(LPARAM dwPoint) noexcept { x = (short)LOWORD(dwPoint), y = (short)HIWORD(dwPoint); }

  void Offset(int xOffset, int yOffset) noexcept { x += xOffset, y += yOffset; }
  void Offset(POINT point) noexcept { Offset(point.x, point.y); }
  void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) noexcept { x = X, y = Y; }

  BOOL operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
  BOOL operator!=(POINT point) const noexcept { return !(*this == point); }
  void operator+=(SIZE size) noexcept { Offset(size); }
  void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
  void operator+=(POINT point) noexcept { Offset(point); }
  void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }

  CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator-() const noexcept { return CPoint(-x, -y); }
  CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
  CSize operator-(POINT point) const noexcept { return CSize(x - point.x, y - point.y); }
  CRect operator+(const RECT* lpRect) const noexcept;
  CRect operator-(const RECT* lpRect) const noexcept;
};

class CRect : public RECT {
 public:
  CRect() noexcept { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) noexcept { left = l, top = t, right = r, bottom = b; }
  CRect(const RECT& srcRect) noexcept : RECT(srcRect) {}
  // A null source gives the empty rectangle.
  CRect(LPCRECT lpSrcRect) noexcept : RECT{0, 0, 0, 0} {
    if (lpSrcRect) *static_cast<RECT*>(this) = *lpSrcRect;
  }
  // The far edges are worked out modulo 2^32, as the 32-bit platform's own
  // arithmetic does: an origin and size read from stored state can sum past
  // the int range, and then wrap rather than being undefined.
  CRect(POINT point, SIZE size) noexcept {
    left = point.x, top = point.y;
    right = static_cast<LONG>(static_cast<ULONG>(point.x) + static_cast<ULONG>(size.cx));
    bottom = static_cast<LONG>(static_cast<ULONG>(point.y) + static_cast<ULONG>(size.cy));
  }
  CRect(POINT topLeft, POINT bottomRight) noexcept {
    left = topLeft.x, top = topLeft.y, right = bottomRight.x, bottom = bottomRight.y;
  }

  int Width() const noexcept { return right - left; }
  int Height() const noexcept { return bottom - top; }
  CSize Size() const noexcept { return CSize(Width(), Height()); }
  CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(this); }
  CPoint& BottomRight() noexcept { return *(reinterpret_cast<CPoint*>(this) + 1); }
  const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(this); }
  const CPoint& BottomRight() const noexcept { return *(reinterpret_cast<const CPoint*>(this) + 1); }
  CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
  void SwapLeftRight() noexcept { SwapLeftRight(this); }
  static void SwapLeftRight(LPRECT lpRect) noexcept {
    LONG temp = lpRect->left;
    lpRect->left = lpRect->right;
    lpRect->right = temp;
  }

  operator LPRECT() noexcept { return this; }
  operator LPCRECT() const noexcept { return this; }

  BOOL IsRectEmpty() const noexcept;
  BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
  BOOL PtInRect(POINT point) const noexcept;

  void SetRect(int x1, int y1, int x2, int y2) noexcept;
  void SetRect(POINT topLeft, POINT bottomRight) noexcept { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() noexcept;
  void CopyRect(LPCRECT lpSrcRect) noexcept;
  BOOL EqualRect(LPCRECT lpRect) const noexcept;

  void InflateRect(int x, int y) noexcept;
  void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
  void InflateRect(LPCRECT lpRect) noexcept;
  void InflateRect(int l, int t, int r, int b) noexcept;
  void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) noexcept { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(LPCRECT lpRect) noexcept;
  void DeflateRect(int l, int t, int r, int b) noexcept;

  void OffsetRect(int x, int y) noexcept;
  void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
  void MoveToY(int y) noexcept { bottom = Height() + y, top = y; }
  void MoveToX(int x) noexcept { right = Width() + x, left = x; }
  void MoveToXY(int x, int y) noexcept { MoveToX(x), MoveToY(y); }
  void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }
  // Orders the edges so that Width and Height are not negative.
  void NormalizeRect() noexcept;

  // The set operations store into this rectangle; FALSE when the result is empty.
  BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept;
  BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept;
  BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) noexcept;

  void operator=(const RECT& srcRect) noexcept { CopyRect(&srcRect); }
  BOOL operator==(const RECT& rect) const noexcept { return EqualRect(&rect); }
  BOOL operator!=(const RECT& rect) const noexcept { return !EqualRect(&rect); }
  void operator+=(POINT point) noexcept { OffsetRect(point.x, point.y); }
  void operator+=(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
  void operator+=(LPCRECT lpRect) noexcept { InflateRect(lpRect); }
  void operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); }
  void operator-=(LPCRECT lpRect) noexcept { DeflateRect(lpRect); }
  void operator&=(const RECT& rect) noexcept { IntersectRect(this, &rect); }
  void operator|=(const RECT& rect) noexcept { UnionRect(this, &rect); }

  CRect operator+(POINT point) const noexcept;
  CRect operator-(POINT point) const noexcept;
  CRect operator+(LPCRECT lpRect) const noexcept;
  CRect operator+(SIZE size) const noexcept;
  CRect operator-(SIZE size) const noexcept;
  CRect operator-(LPCRECT lpRect) const noexcept;
  CRect operator&(const RECT& rect2) const noexcept;
  CRect operator|(const RECT& rect2) const noexcept;
  // Each edge scaled by nMultiplier / nDivisor, rounded as MulDiv rounds.
  CRect MulDiv(int nMultiplier, int nDivisor) const noexcept;
};

inline CPoint CSize::operator+(POINT point) const noexcept { return CPoint(cx + point.x, cy + point.y); }
inline CPoint CSize::operator-(POINT point) const noexcept { return CPoint(cx - point.x, cy - point.y); }
inline CRect CSize::operator+(const RECT* lpRect) const noexcept { return CRect(lpRect) + *this; }
inline CRect CSize::operator-(const RECT* lpRect) const noexcept { return CRect(lpRect) - *this; }
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept { return CRect(lpRect) + *this; }
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept { return CRect(lpRect) - *this; }
