// The pens of the flat buttons (CXPButton, ImageButton): the black outline
// and the warm hover and cool focus borders, one pen per edge, with the
// border drawing and hover tracking both buttons share.
#pragma once

#include "platform/afx/afx_win.h"

struct ButtonPens {
  ButtonPens();
  ~ButtonPens();
  ButtonPens(const ButtonPens&) = delete;
  ButtonPens& operator=(const ButtonPens&) = delete;

  // The border on a face rectangle (l, t, r, b): the focus pens when the
  // focus alone is the reason, the hover pens otherwise; with the focus
  // alone also the focus rectangle. Pen and current position are restored.
  void DrawBorder(CDC* pDC, const CRect& rect, bool focusOnly);

  CPen outline;
  CPen hoverLeft, hoverRight, hoverTop, hoverBottom;
  CPen focusLeft, focusRight, focusTop, focusBottom;
};

// Asks for WM_MOUSEHOVER (after 1 ms) and WM_MOUSELEAVE on a flat button;
// the result is the button's tracking flag.
int TrackHoverAndLeave(HWND hwnd);
