// A twin of the flat button whose face is a band shading or, when given,
// state bitmaps (normal, hover, pressed, disabled resource ids), the button
// taking the normal bitmap's size. Kept for pages that want picture buttons.
#pragma once

#include "controls/button_pens.h"
#include "platform/afx/afx_win.h"

class ImageButton : public CButton {
 public:
  ImageButton() = default;
  ~ImageButton() override = default;

  // Bitmap resource ids per state, 0 = none (the normal one stands in for a
  // missing state). The button resizes itself to the normal bitmap.
  void SetBitmaps(UINT nNormal, UINT nHover = 0, UINT nPressed = 0, UINT nDisabled = 0);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  // Copies the state's bitmap onto the face; false when there is none.
  bool DrawBitmap(CDC* pDC, const CRect& rect, UINT state);
  void DrawBands(CDC* pDC, const CRect& rect);

  ButtonPens m_pens;
  int m_nHover = 0;
  int m_nTracking = 0;
  int m_nFocused = 0;
  UINT m_nNormal = 0, m_nHoverBitmap = 0, m_nPressed = 0, m_nDisabled = 0;
};
