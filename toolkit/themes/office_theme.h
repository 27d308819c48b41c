// The Office theme (1): the flat office look. A hot, pushed or checked
// control is a flat rectangle with a one-pixel frame, popup menus carry a
// coloured icon column down their left side, and every colour comes from
// the paint manager's palette. It is the base of the Office 2003 family,
// which keeps this theme's popup rows, split buttons, fields, list-box
// items, text colours, icons and marks.
//
// The roles of the derived palette entries in this family are named in
// palette.h (ktPaletteOffice...). Rectangle(b, f) below is the paint
// manager's rectangle: fill f (none for -1), then a frame in b when b is
// neither -1 nor f.
//
// The fields of combo boxes and edits are drawn on rectangles here
// (DrawComboBoxField, DrawEditField, DrawEditSpinButtons); the control
// classes that call them come later, and until then DrawControlComboBox and
// DrawControlEdit measure and draw as the paint manager does.
//
// Where the code is: office_theme.cpp (text colours, the state rectangle,
// bars, grippers, separators, tear-off and resize grippers, marks),
// office_theme_controls.cpp (popup rows, split buttons, icons, fields and
// list-box items).
#pragma once

#include "toolkit/themes/paint_manager.h"

class CKTOfficeTheme : public CKTPaintManager {
  DECLARE_DYNAMIC(CKTOfficeTheme)

 public:
  // The paint manager's construction, then a flat menu bar, faded, disabled,
  // shadowed and tinted icons, no embossed disabled text, a popup text gap
  // of 8 and shadows whatever the system says (shadow options 3).
  CKTOfficeTheme();

  // ---- Overrides, in the paint manager's order
  CSize DrawControlPopupParent(CDC* pDC, CKTControl* pControl, BOOL bDraw) override;
  void DrawSplitButtonFrame(CDC* pDC, CKTControl* pControl, CRect rcButton) override;
  CSize DrawControlComboBox(CDC* pDC, CKTControlComboBox* pComboBox, BOOL bDraw) override;
  CSize DrawControlEdit(CDC* pDC, CKTControlEdit* pEdit, BOOL bDraw) override;
  CSize DrawListBoxControl(CDC* pDC, CKTControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                           CKTCommandBars* pCommandBars) override;
  void FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) override;
  COLORREF GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                                 int nBarType, int nBarPosition) override;
  void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                     BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw = TRUE) override;
  CSize DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                BOOL bDraw = TRUE) override;
  void AdjustExcludeRect(CRect& rc, CKTControl* pControl, BOOL bVertical) override;
  // A pane's frame in palette 16; a separator as one palette-39 line two
  // pixels left of the pane (office_theme.cpp).
  void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane* pPane, BOOL bGripperPane) override;
  void DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKTStatusBarPane* pPane) override;
  CSize DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
  void DrawPopupResizeGripper(CDC* pDC, CRect rc, int nKind) override;
  void DrawImage(CDC* pDC, CPoint pt, CSize sz, CKTImageManagerIcon* pImage, int nSelected, int nPressed,
                 BOOL bEnabled, int nChecked, BOOL bPopuped, BOOL bToolBarImage = TRUE) override;
  CSize DrawDialogBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) override;
  CSize DrawControlCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                BOOL bEnabled) override;
  CSize DrawControlRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                   int nChecked, BOOL bEnabled) override;
  void DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded = FALSE) override;
  int GetBaseTheme() override { return ktThemeOffice; }

  // ---- The Office family's own operations, after the paint manager's
  // The drop-down part of a split-button popup row.
  virtual void DrawPopupSplitPart(CDC* pDC, CKTControl* pControl);
  // The submenu arrow of a popup row.
  virtual void DrawPopupArrow(CDC* pDC, CKTControl* pControl);
  // The background of a label row in a popup bar.
  virtual void FillPopupLabel(CDC* pDC, CRect rc);

  // ---- Fields on rectangles (office_theme_controls.cpp)
  // A combo box's field and drop-down button: rc the control, nLabel the
  // width of its label, nButton the drop-down button's width. Returns the
  // rectangle the combo box paints its text into.
  CRect DrawComboBoxField(CDC* pDC, CRect rc, int nLabel, int nButton, BOOL bEnabled, int nSelected,
                          BOOL bDropped, int nBarType, int nBarPosition);
  // An edit's field: rc the control, nLabel its label's width; bSpin makes
  // room for spin buttons. Returns the rectangle of its text.
  CRect DrawEditField(CDC* pDC, CRect rc, int nLabel, BOOL bEnabled, int nSelected, BOOL bSpin, int nBarType);
  // The spin buttons of an edit in s: enabled, hot, and the part pressed
  // (4 the upper, 5 the lower).
  void DrawEditSpinButtons(CDC* pDC, CRect s, BOOL bEnabled, BOOL bHot, int nPressedPart);

 protected:
  // The frame, fill and corners of a floating bar in a border colour.
  void DrawFloatingFrame(CDC* pDC, CRect rc, int nBorder, int nFill);
  // Keeps a popup's frame open towards the control that opened it: the
  // overlap of that control and the popup, filled in nColor.
  void DrawPopupJoint(CDC* pDC, CKTCommandBar* pBar, int nColor);
  // The mark colour of a checked popup row without an icon.
  COLORREF PopupMarkColor(BOOL bEnabled) const;
};
