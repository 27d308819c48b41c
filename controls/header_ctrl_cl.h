// A list header painted as a blue shading, its captions in a font of their
// own, aligned per column by a format string, and its height scaled by a
// factor. Kept for lists that want it; none uses it yet.
#pragma once

#include "platform/afx/afx_win.h"

class CHeaderCtrlCl : public CHeaderCtrl {
 public:
  CHeaderCtrlCl() = default;
  ~CHeaderCtrlCl() override = default;

  // One character per column: '0' left (3 pixels margin), '1' centred,
  // '2' right (3 pixels margin). Columns beyond it are centred.
  CString m_strFormat;
  // The header's height as a multiple of the default layout's.
  double m_dHeightFactor = 1.0;
  int m_nFontHeight = 15;
  int m_nFontWidth = 0;
  COLORREF m_clrText = RGB(0, 0, 0);

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // Rows of one pixel from the start colour, each darker by the step.
  void FillShading(CDC* pDC, const CRect& rect);
};
