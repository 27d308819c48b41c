// The default theme (0): the classic three-dimensional look in the system
// colours. Toolbar buttons are flat until hot, then raised by a one-pixel
// light and dark frame, sunken when pressed or checked (a checked button
// gets a dithered face); popup rows are highlighted in the system
// highlight colour from the end of the icon box to the right edge, and the
// icon box itself behaves like a toolbar button. It is also every theme
// whose class is not built yet.
//
// CKTVisualStudio6Theme (8) is the same theme with a double gripper; it
// reports the default theme's run-time class.
//
// Below, Frame(a, b) is a one-pixel frame with palette a on the top and
// left edges and palette b on the bottom and right: Frame(20, 16) looks
// raised, Frame(16, 20) sunken.
#pragma once

#include "toolkit/themes/paint_manager.h"

class CKTDefaultTheme : public CKTPaintManager {
  DECLARE_DYNAMIC(CKTDefaultTheme)

 public:
  // The paint manager's construction; the icon options stay off.
  CKTDefaultTheme();

  // ---- Overrides, in the paint manager's order (default_theme.cpp,
  // default_theme_controls.cpp)
  CSize DrawControlPopupParent(CDC* pDC, CKTControl* pControl, BOOL bDraw) override;
  void DrawSplitButtonFrame(CDC* pDC, CKTControl* pControl, CRect rcButton) override;
  // The fields of combo boxes and edits come with their classes; the frame,
  // drop-down button and spin buttons are below.
  CSize DrawControlComboBox(CDC* pDC, CKTControlComboBox* pComboBox, BOOL bDraw) override;
  CSize DrawControlEdit(CDC* pDC, CKTControlEdit* pEdit, BOOL bDraw) override;
  CSize DrawListBoxControl(CDC* pDC, CKTControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                           CKTCommandBars* pCommandBars) override;
  void FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) override;
  COLORREF GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                                 int nBarType, int nBarPosition) override;
  void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                     int nBarType, int nBarPosition) override;
  CSize DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw = TRUE) override;
  CSize DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl, BOOL bDraw = TRUE) override;
  void AdjustExcludeRect(CRect& rc, CKTControl* pControl, BOOL bVertical) override;
  // Then the floating caption in the active caption's colours.
  void RefreshMetrics() override;
  CSize DrawSpecialControl(CDC* pDC, int nKind, CKTControl* pControl, CKTCommandBar* pBar, BOOL bDraw,
                           LPVOID pParam) override;
  // (3, 3, 3, 3) for popup bars.
  CRect GetCommandBarBorders(CKTCommandBar* pBar) override;
  CSize DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
  void DrawPopupResizeGripper(CDC* pDC, CRect rc, int nKind) override;
  void DrawImage(CDC* pDC, CPoint pt, CSize sz, CKTImageManagerIcon* pImage, int nSelected, int nPressed,
                 BOOL bEnabled, int nChecked, BOOL bPopuped, BOOL bToolBarImage = TRUE) override;
  CSize DrawDialogBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) override;
  int GetBaseTheme() override { return ktThemeDefault; }
  CSize GetPopupBarImageSize(CKTCommandBar* pBar) override;

  // ---- The default family's own operations, after the paint manager's
  // The frame of an edit or combo field.
  virtual void DrawControlEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected);
  // The drop-down button of a combo box.
  virtual void DrawComboBoxDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped);
  // The spin buttons of an edit; they come with the edit control, whose
  // rectangle and states DrawEditSpinButtons draws.
  virtual void DrawControlEditSpin(CDC* pDC, CKTControlEdit* pEdit);

  // The spin buttons in a rectangle: enabled, hot, and the part pressed (4
  // the upper, 5 the lower).
  void DrawEditSpinButtons(CDC* pDC, CRect rcSpin, BOOL bEnabled, BOOL bHot, int nPressedPart);
  // The checkerboard of palettes 15 and 20 of a checked, not hot button.
  void FillDither(CDC* pDC, CRect rc);

  // The palette index of normal text in popup bars and of check marks.
  int m_nPopupTextColorIndex = ktPaletteButtonText;

 protected:
  // One raised groove of a docked gripper.
  void DrawGripperBar(CDC* pDC, CRect rc) {
    Draw3dRectByIndex(pDC, rc, ktPaletteButtonHighlight, ktPaletteButtonShadow);
  }
  // The decoration of a popup row before its text (default_theme_controls.cpp).
  void DrawPopupRowDecoration(CDC* pDC, CKTControl* pControl);
};

class CKTVisualStudio6Theme : public CKTDefaultTheme {
 public:
  // Docked bars get two grooves.
  CSize DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw = TRUE) override;
};
