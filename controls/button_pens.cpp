/*
 * Creates all the border pens up front, so that painting only has to select them, and deletes them
 * together. DrawBorder picks one set of four and strokes the edges in turn, then puts the caller's
 * pen back, so that no pen of this object stays selected in a DC.
 */
#include "controls/button_pens.h"

ButtonPens::ButtonPens() {
  outline.CreatePen(PS_INSIDEFRAME | PS_SOLID, 1, RGB(0, 0, 0));
  hoverLeft.CreatePen(PS_INSIDEFRAME | PS_SOLID, 3, RGB(250, 196, 88));
  hoverRight.CreatePen(PS_INSIDEFRAME | PS_SOLID, 3, RGB(251, 202, 106));
  hoverTop.CreatePen(PS_INSIDEFRAME | PS_SOLID, 2, RGB(252, 210, 121));
  hoverBottom.CreatePen(PS_INSIDEFRAME | PS_SOLID, 2, RGB(229, 151, 0));
  focusLeft.CreatePen(PS_INSIDEFRAME | PS_SOLID, 3, RGB(153, 198, 252));
  focusRight.CreatePen(PS_INSIDEFRAME | PS_SOLID, 3, RGB(162, 189, 252));
  focusTop.CreatePen(PS_INSIDEFRAME | PS_SOLID, 2, RGB(162, 201, 255));
  focusBottom.CreatePen(PS_INSIDEFRAME | PS_SOLID, 2, RGB(162, 201, 255));
}

ButtonPens::~ButtonPens() {
  for (CPen* pen : {&outline, &hoverLeft, &hoverRight, &hoverTop, &hoverBottom, &focusLeft, &focusRight, &focusTop,
                    &focusBottom})
    pen->DeleteObject();
}

void ButtonPens::DrawBorder(CDC* pDC, const CRect& rect, bool focusOnly) {
  CPen* left = focusOnly ? &focusLeft : &hoverLeft;
  CPen* right = focusOnly ? &focusRight : &hoverRight;
  CPen* top = focusOnly ? &focusTop : &hoverTop;
  CPen* bottom = focusOnly ? &focusBottom : &hoverBottom;
  const CPoint oldPos = pDC->GetCurrentPosition();
  const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;

  CPen* oldPen = pDC->SelectObject(left);
  pDC->MoveTo(l, b - 1);
  pDC->LineTo(l, t + 1);
  pDC->SelectObject(right);
  pDC->MoveTo(r - 1, b - 1);
  pDC->LineTo(r - 1, t);
  pDC->SelectObject(top);
  pDC->MoveTo(l - 1, t);
  pDC->LineTo(r - 1, t);
  pDC->SelectObject(bottom);
  pDC->MoveTo(l, b);
  pDC->LineTo(r - 1, b);
  // DrawFocusRect inverts pixels, so a second call on the same rectangle erases it; the face has
  // to be repainted between two calls.
  if (focusOnly) pDC->DrawFocusRect(&rect);

  pDC->SelectObject(oldPen);
  pDC->MoveTo(oldPos);
}

// A request is used up when its message arrives: after WM_MOUSELEAVE the button must call this
// again to hear of the next leave. Zero means the request failed.
int TrackHoverAndLeave(HWND hwnd) {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE | TME_HOVER;
  tme.hwndTrack = hwnd;
  tme.dwHoverTime = 1;
  return ::_TrackMouseEvent(&tme);
}
