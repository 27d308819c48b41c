// The skin's DrawEdge and DrawFrameControl (see skin_edge.h). Colours and
// line widths come from the current schema's metrics; without a loaded
// skin they are the system's, so the functions draw the platform's look.
#include "toolkit/skin/skin_edge.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/syscolor.h"
#include "platform/gdi/userdraw.h"
#include "platform/user/user.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// The state bits a skinned push button may carry.
constexpr UINT kPushButtonStates = DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_ADJUSTRECT;
// The low four bits of a DFC_SCROLL state hold the kind of control; flags such as DFCS_PUSHED and
// DFCS_INACTIVE lie above them.
constexpr UINT kScrollKindMask = 0xF;
// Positions of a state within one direction's group of arrow images, counted from 1.
constexpr int kArrowPressed = 3, kArrowInactive = 4, kArrowNormal = 1;

// Without metrics each value falls back to the system's, so the drawing code below need not ask
// whether a skin is loaded. The pointer is borrowed from the manager for the length of one call.
struct EdgeColors {
  CKTSkinManagerMetrics* metrics;
  COLORREF Get(int index) const { return metrics ? metrics->GetColor(index) : GetSysColor(index); }
  int BorderWidth() const { return metrics ? metrics->m_cxBorder : GetSystemMetrics(SM_CXBORDER); }
  int BorderHeight() const { return metrics ? metrics->m_cyBorder : GetSystemMetrics(SM_CYBORDER); }
};

// The colours of one pass of an edge: top-left and bottom-right.
struct PassColors {
  // These are COLOR_ indexes, not colour values; EdgeColors::Get turns them into a COLORREF.
  int topLeft, bottomRight;
};

// Picks the colours for one pass from the single outer or inner bit that is set. Two bits of the
// same pass together, such as BDR_RAISEDOUTER with BDR_SUNKENOUTER, match no case and answer
// false, which makes KTSkinDrawEdge fail. BF_SOFT changes only the shades; raised and sunken keep
// their light and dark sides.
bool PassColorsOf(UINT bits, bool outer, UINT flags, PassColors* out) {
  const bool soft = (flags & BF_SOFT) != 0;
  switch (bits) {
    case BDR_RAISEDOUTER: *out = soft ? PassColors{COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW} : PassColors{COLOR_3DLIGHT, COLOR_3DDKSHADOW}; break;
    case BDR_SUNKENOUTER: *out = soft ? PassColors{COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT} : PassColors{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}; break;
    case BDR_RAISEDINNER: *out = soft ? PassColors{COLOR_3DLIGHT, COLOR_BTNSHADOW} : PassColors{COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}; break;
    case BDR_SUNKENINNER: *out = soft ? PassColors{COLOR_BTNSHADOW, COLOR_3DLIGHT} : PassColors{COLOR_3DDKSHADOW, COLOR_3DLIGHT}; break;
    default: return false;
  }
  // BF_MONO has to be tested before BF_FLAT, because KTSkinDrawEdge adds BF_FLAT to every BF_MONO
  // call. Either one replaces the pair chosen above by a single colour.
  if (flags & BF_MONO) {
    const int one = outer ? COLOR_WINDOWFRAME : COLOR_WINDOW;
    *out = PassColors{one, one};
  } else if (flags & BF_FLAT) {
    const int one = outer ? COLOR_BTNSHADOW : COLOR_3DFACE;
    *out = PassColors{one, one};
  }
  return true;
}

// Steps of sx by sy along a diagonal of r; answers the step.
SIZE DrawDiagonalLine(HDC hdc, const RECT& r, int direction, COLORREF color, const EdgeColors& edge) {
  // The longer side is divided by the shorter so that the line is a staircase of equal blocks.
  // With one-pixel borders a 40 by 10 rectangle gives steps of 4 by 1, and ten of them cross it.
  // The height must not be zero here; DrawDiagonalEdge turns empty rectangles away first.
  const int w = r.right - r.left, h = r.bottom - r.top;
  SIZE step;
  if (h < w) {
    step.cx = w / h * edge.BorderHeight();
    step.cy = edge.BorderHeight();
  } else {
    step.cy = h / w * edge.BorderHeight();
    step.cx = edge.BorderWidth();
  }
  // If both steps were zero, the loop below would never move and never end.
  if (step.cx <= 0 || step.cy <= 0) return step;
  int x = r.left;
  // A positive direction climbs from the bottom left corner, the other one descends from the top
  // left.
  int y = direction > 0 ? r.bottom - step.cy : r.top;
  while (x <= r.right - step.cx && y >= r.top && y + step.cy <= r.bottom) {
    FillSolidRectDC(hdc, x, y, step.cx, step.cy, color);
    x += step.cx;
    y += direction > 0 ? -step.cy : step.cy;
  }
  return step;
}

// Draws one pass of a diagonal and shrinks r for the next one. An empty rectangle counts as drawn.
BOOL DrawDiagonalEdge(HDC hdc, RECT& r, COLORREF topLeft, COLORREF bottomRight, UINT flags, const EdgeColors& edge) {
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  // The other flags, such as BF_SOFT or BF_ADJUST, must be masked off, or the comparison with the
  // complete end-point values would fail.
  const UINT ends = flags & (BF_DIAGONAL | BF_RECT);
  const int direction = (ends == BF_DIAGONAL_ENDTOPLEFT || ends == BF_DIAGONAL_ENDBOTTOMRIGHT) ? -1 : 1;
  const COLORREF color = (flags & BF_BOTTOM) ? bottomRight : topLeft;
  const SIZE step = DrawDiagonalLine(hdc, r, direction, color, edge);
  // Moves the rectangle by one step so that the inner pass lies beside the outer line. With BF_TOP
  // and BF_RIGHT, a 40 by 10 rectangle at 0,0 and a step of 4 by 1, the next pass gets left 4 and
  // top 1.
  if (flags & BF_TOP)
    r.left += step.cx;
  else
    r.right -= step.cx;
  if (flags & BF_RIGHT)
    r.top += step.cy;
  else
    r.bottom -= step.cy;
  return TRUE;
}

}  // namespace

void FillSolidRectDC(HDC hdc, const RECT* rect, COLORREF color) {
  if (!hdc || !rect) return;
  const COLORREF old = SetBkColor(hdc, color);
  ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
  SetBkColor(hdc, old);
}

void FillSolidRectDC(HDC hdc, int x, int y, int cx, int cy, COLORREF color) {
  const RECT r = {x, y, x + cx, y + cy};
  FillSolidRectDC(hdc, &r, color);
}

void FillRectBrush(HDC hdc, int x, int y, int cx, int cy, HBRUSH brush) {
  const RECT r = {x, y, x + cx, y + cy};
  FillRect(hdc, &r, brush);
}

BOOL GetPaintClipBox(HWND hwnd, HDC hdc, RECT* box) {
  if (!box || GetClipBox(hdc, box) == NULLREGION) return FALSE;
  if (hwnd && (GetClassLongA(hwnd, GCL_STYLE) & CS_PARENTDC)) {
    RECT client;
    GetClientRect(hwnd, &client);
    // IntersectRect empties the box and answers FALSE when the two do not meet, which is this
    // function's own answer for nothing to paint.
    return IntersectRect(box, box, &client);
  }
  return TRUE;
}

BOOL KTSkinDrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags) {
  if (!hdc || !rect) return FALSE;
  if (flags & BF_MONO) flags |= BF_FLAT;
  const EdgeColors colors{KTSkinManager()->GetMetrics()};
  RECT r = *rect;
  BOOL result = TRUE;
  // The outer pass runs first and leaves r smaller, so the inner pass falls just inside it.
  // EDGE_RAISED and EDGE_SUNKEN have a bit in both; a pass without bits is skipped and takes no
  // space.
  const UINT passes[2] = {edge & BDR_OUTER, edge & BDR_INNER};
  for (int i = 0; i < 2; ++i) {
    if (passes[i] == 0) continue;
    PassColors pass;
    if (!PassColorsOf(passes[i], i == 0, flags, &pass)) return FALSE;
    const COLORREF topLeft = colors.Get(pass.topLeft), bottomRight = colors.Get(pass.bottomRight);
    if (flags & BF_DIAGONAL) {
      result = DrawDiagonalEdge(hdc, r, topLeft, bottomRight, flags, colors);
      continue;
    }
    const int cx = colors.BorderWidth(), cy = colors.BorderHeight();
    // The order of the four sides decides who owns the corners, since each strip shrinks r before
    // the next is drawn. In a 10 by 10 rectangle with one-pixel borders the right strip takes x 9
    // over the full height, the bottom one y 9 from x 0 to 8, the left one x 0 down to y 8, and
    // the top one y 0 from x 1 to 8. Both shared corners so get the bottom-right colour.
    if (flags & BF_RIGHT) {
      r.right -= cx;
      FillSolidRectDC(hdc, r.right, r.top, cx, r.bottom - r.top, bottomRight);
    }
    if (flags & BF_BOTTOM) {
      r.bottom -= cy;
      FillSolidRectDC(hdc, r.left, r.bottom, r.right - r.left, cy, bottomRight);
    }
    if (flags & BF_LEFT) {
      FillSolidRectDC(hdc, r.left, r.top, cx, r.bottom - r.top, topLeft);
      r.left += cx;
    }
    if (flags & BF_TOP) {
      FillSolidRectDC(hdc, r.left, r.top, r.right - r.left, cy, topLeft);
      r.top += cy;
    }
  }
  // By now r is only what the passes have left over, so the fill does not touch the edges.
  if (flags & BF_MIDDLE) {
    if (flags & BF_DIAGONAL)
      result = FALSE;
    else
      FillSolidRectDC(hdc, &r, colors.Get((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE));
  }
  // The caller's rectangle changes only on request. With one-pixel borders, EDGE_RAISED and
  // BF_RECT, a 20 by 20 rectangle comes back as 16 by 16.
  if (flags & BF_ADJUST) *rect = r;
  return result;
}

BOOL KTSkinDrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
  if (!hdc || !rect) return FALSE;
  CKTSkinManager* manager = KTSkinManager();
  const EdgeColors colors{manager->GetMetrics()};
  if (type == DFC_SCROLL && state == DFCS_SCROLLSIZEGRIP) {
    CKTSkinManagerClass* scrollBar = manager->GetSkinClass("SCROLLBAR");
    if (!scrollBar) return FALSE;
    FillSolidRectDC(hdc, rect, colors.Get(COLOR_3DFACE));
    scrollBar->DrawThemeBackground(CDC::FromHandle(hdc), SBP_SIZEBOX, ktSkinSizeBoxRightAlign, rect);
    return TRUE;
  }
  if (type == DFC_BUTTON) {
    // Any state bit outside the allowed set, DFCS_CHECKED for example, makes the first test fail
    // and the call is declined before anything is drawn.
    if ((state | kPushButtonStates) != kPushButtonStates || !(state & DFCS_BUTTONPUSH)) return FALSE;
    RECT inside = *rect;
    KTSkinDrawEdge(hdc, &inside, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    FillSolidRectDC(hdc, &inside, colors.Get(COLOR_3DFACE));
    if (state & DFCS_ADJUSTRECT) *rect = inside;
    return TRUE;
  }
  if (type == DFC_SCROLL && (state & kScrollKindMask) <= DFCS_SCROLLRIGHT) {
    CKTSkinManagerClass* scrollBar = manager->GetSkinClass("SCROLLBAR");
    if (!scrollBar) return FALSE;
    // DFCS_INACTIVE is tested last and so wins over DFCS_PUSHED.
    int base = kArrowNormal;
    if (state & DFCS_PUSHED) base = kArrowPressed;
    if (state & DFCS_INACTIVE) base = kArrowInactive;
    // The images stand in groups, one for each direction, in the order up, down, left, right of
    // the DFCS_SCROLL values. A pushed right arrow is 3 plus three times
    // kSkinArrowStatesPerDirection.
    const int arrowState = base + kSkinArrowStatesPerDirection * (int)(state & kScrollKindMask);
    scrollBar->DrawThemeBackground(CDC::FromHandle(hdc), SBP_ARROWBTN, arrowState, rect);
    return TRUE;
  }
  return FALSE;
}
