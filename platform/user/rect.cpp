// Rectangle helpers of user32.
#include <algorithm>

#include "platform/kernel/modules.h"
#include "platform/user/user.h"

BOOL SetRect(LPRECT rc, int l, int t, int r, int b) {
  if (!rc) return FALSE;
  *rc = RECT{l, t, r, b};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rc) { return SetRect(rc, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}

// Negative amounts shrink, and nothing stops the edges crossing: {0,0,10,10} inflated by -6
// becomes {6,6,4,4}, which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT rc, int dx, int dy) {
  if (!rc) return FALSE;
  rc->left -= dx;
  rc->top -= dy;
  rc->right += dx;
  rc->bottom += dy;
  return TRUE;
}

BOOL OffsetRect(LPRECT rc, int dx, int dy) {
  if (!rc) return FALSE;
  rc->left += dx;
  rc->right += dx;
  rc->top += dy;
  rc->bottom += dy;
  return TRUE;
}

// Null and inverted rectangles count as empty too, not only those of zero size.
BOOL IsRectEmpty(const RECT* rc) { return !rc || rc->left >= rc->right || rc->top >= rc->bottom; }

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

// The right and bottom edges lie outside, so a point on the border of two adjoining rectangles
// belongs to just one of them.
BOOL PtInRect(const RECT* rc, POINT pt) {
  return rc && pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Rectangles that only share an edge do not intersect; dst is then zeroed rather than left with
  // crossed edges.
  if (IsRectEmpty(a) || IsRectEmpty(b) || a->left >= b->right || b->left >= a->right || a->top >= b->bottom ||
      b->top >= a->bottom) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = RECT{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
              std::min(a->bottom, b->bottom)};
  return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // An empty operand is ignored, so its coordinates cannot stretch the union. When both are empty,
  // dst is zeroed.
  if (IsRectEmpty(a)) {
    if (IsRectEmpty(b)) {
      SetRectEmpty(dst);
      return FALSE;
    }
    *dst = *b;
    return TRUE;
  }
  if (IsRectEmpty(b)) {
    *dst = *a;
    return TRUE;
  }
  *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Working on a copy and writing dst last lets dst be the same rectangle as a or b. For a
  // {0,0,10,10} and b {6,0,20,10}, i is {6,0,10,10} and the result {0,0,6,10}. If b covers a, left
  // moves to right and the result is empty; if b cuts only a corner or the middle, a comes back
  // whole.
  RECT r = *a, i;
  if (IntersectRect(&i, a, b)) {
    // Only a whole side can be cut away.
    if (i.top == r.top && i.bottom == r.bottom) {
      if (i.left == r.left) r.left = i.right;
      else if (i.right == r.right) r.right = i.left;
    } else if (i.left == r.left && i.right == r.right) {
      if (i.top == r.top) r.top = i.bottom;
      else if (i.bottom == r.bottom) r.bottom = i.top;
    }
  }
  *dst = r;
  return !IsRectEmpty(dst);
}

PLATFORM_EXPORT("USER32.dll", "SetRect", &SetRect);
PLATFORM_EXPORT("USER32.dll", "SetRectEmpty", &SetRectEmpty);
PLATFORM_EXPORT("USER32.dll", "CopyRect", &CopyRect);
PLATFORM_EXPORT("USER32.dll", "InflateRect", &InflateRect);
PLATFORM_EXPORT("USER32.dll", "OffsetRect", &OffsetRect);
PLATFORM_EXPORT("USER32.dll", "IsRectEmpty", &IsRectEmpty);
PLATFORM_EXPORT("USER32.dll", "EqualRect", &EqualRect);
PLATFORM_EXPORT("USER32.dll", "PtInRect", &PtInRect);
PLATFORM_EXPORT("USER32.dll", "IntersectRect", &IntersectRect);
PLATFORM_EXPORT("USER32.dll", "UnionRect", &UnionRect);
PLATFORM_EXPORT("USER32.dll", "SubtractRect", &SubtractRect);
