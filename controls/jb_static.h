// A label on a horizontal colour gradient with a short vertical bar at its
// left edge (the totals bar of the customer page, the headings of the
// statistics pages). Used as a subclassed dialog static.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/gdiplus/gdiplus.h"

class JB_CStatic : public CStatic {
 public:
  JB_CStatic();
  ~JB_CStatic() override = default;

  // Sets the text and repaints without erasing (the gradient covers all).
  void SetText(LPCSTR lpszText);
  // An icon drawn left of the text at the given size; the text moves right
  // by its width + 2.
  void SetIcon(HICON hIcon, int nWidth, int nHeight);
  // The gradient's left and right colours (ARGB) and the text colour; the
  // owner sets them while it initialises, before the label paints.
  void SetColors(Gdiplus::ARGB left, Gdiplus::ARGB right, COLORREF text);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  HICON m_hIcon = nullptr;
  int m_nIconWidth = 0;
  int m_nIconHeight = 0;
  Gdiplus::ARGB m_clrLeft = 0xFFF7C0C0;
  Gdiplus::ARGB m_clrRight = 0;
  COLORREF m_clrText = RGB(0, 0, 0);
};
