// A report list that paints its own rows: each row gets its background from
// GetRowColor, so a derived list colours its rows by position or content
// without touching the painting; selected rows take the system highlight.
// Used as a subclassed dialog control; the owner fills it through the
// ordinary list operations. Nothing but backgrounds and cell texts is drawn:
// no focus rectangle, grid lines or images, and every column's text starts
// at the cell's left, whatever the column's alignment, on one line, cut
// with an ellipsis where it is wider than its cell.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/gdiplus/gdiplus.h"

class ColorCListCtrlCl : public CListCtrl {
  DECLARE_DYNAMIC(ColorCListCtrlCl)
 public:
  ColorCListCtrlCl();
  ~ColorCListCtrlCl() override;

  // Paints one row: background, then each column's text in its cell.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // The background of an unselected row (ARGB); called once each time the
  // row is drawn, with its items in place. Opaque white here.
  virtual Gdiplus::Color GetRowColor(int nRow);

  // When positive, the row height the list is told when it measures its
  // rows; 0 keeps the list view's own.
  int m_nRowHeight = 0;

 protected:
  // Switches owner drawing on: templates declare plain report lists.
  void PreSubclassWindow() override;
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  // The measure request the parent reflects back to the list.
  afx_msg void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  DECLARE_MESSAGE_MAP()

 private:
  // The cell texts' font for the device's resolution, made once.
  HFONT CellFont(HDC dc);
  HFONT m_hCellFont = nullptr;
  int m_nCellFontPixels = 0;
};
