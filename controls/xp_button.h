// An owner-drawn push button that announces pending work with an alert
// tint. Under a skin it looks like the skin's push buttons, with a red
// caption for the alert; without one it is flat with a rounded outline, a
// coloured border while the mouse rests over it or while it has the focus,
// and a red face for the alert. Used as a subclassed dialog
// control or created directly; either way it makes itself owner-drawn.
#pragma once

#include "controls/button_pens.h"
#include "platform/afx/afx_win.h"

class CXPButton : public CButton {
 public:
  CXPButton();
  ~CXPButton() override;

  // Turns the alert tint on or off. No repaint of its own: callers change
  // the caption at the same time, which repaints the button.
  void SetHighlight(bool bAlert) { m_bAlert = bAlert; }
  bool GetHighlight() const { return m_bAlert; }
  // An icon left of the caption: the disabled one while the button is
  // disabled, the enabled one otherwise (icon resource ids).
  void SetIcons(bool bIcons, int nDisabledIcon, int nEnabledIcon);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  void PreSubclassWindow() override;
  // Under a skin: the face the skin gives push buttons (as it draws the
  // plain buttons beside this one), the caption centred inside its edges,
  // red while the alert is on. False, drawing nothing, without a skin.
  bool DrawSkinned(CDC* pDC, const CRect& rect, UINT state);
  // The face inside the outline.
  virtual void DrawFace(CDC* pDC, const CRect& rect);
  // The hover or focus border inside the outline, with the focus rectangle
  // when the focus alone is the reason.
  virtual void DrawBorder(CDC* pDC, const CRect& rect);

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnMouseHover(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

  bool m_bIcons = false;
  int m_nDisabledIcon = 0;
  int m_nEnabledIcon = 0;
  ButtonPens m_pens;  // made with the button, deleted with it
  int m_nHover = 0;
  int m_nTracking = 0;
  int m_nFocused = 0;
  bool m_bAlert = false;
};
