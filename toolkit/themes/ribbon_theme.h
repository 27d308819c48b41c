// The ribbon theme (6): the look that goes with the ribbon bar. It is the
// Office 2007 theme with the command bars themselves, the menus, the status
// bar and the edit, combo, check-box and split-button controls drawn from
// further named images of the resource-image package, a [Ribbon] section of
// colours, "Segoe UI" as the preferred face and larger metrics. It makes its
// image frame painter at once, with the status bar drawn into the frame, and
// steers two of that painter's options from the package ("GroupSpacing").
// The program selects the Office 2003 theme; this one is reached only when
// a caller asks the factory for it.
//
// Images are looked up by name through the Office 2007 theme; "frame i of
// n", sizing margins and the magenta colour key mean what they mean there.
// A missing image draws nothing for its element, unless the operation names
// a fallback (the Office 2003 rule for bar faces and the expand button, the
// Office theme's resize gripper, the base marks, DrawRectangle for
// switches). A part that lies on the composited glass caption of a ribbon is
// drawn with the colour key turned into alpha.
//
// Where the code is: ribbon_theme.cpp (construction, RefreshMetrics,
// RefreshFonts, text colours, the state rectangle, the popup region, the
// keyboard tip), ribbon_theme_controls.cpp (split buttons, combo boxes,
// edits, marks), ribbon_theme_bars.cpp (bar faces, popup rows, the icon
// column, separators, the resize gripper, the expand button),
// ribbon_theme_status.cpp (the status bar).
#pragma once

#include "toolkit/themes/office2007_theme.h"

class CKTRibbonTheme : public CKTOffice2007Theme {
  DECLARE_DYNAMIC(CKTRibbonTheme)

 public:
  // The Office 2007 construction; the frame painter made and refreshed with
  // the status bar in the frame; ClearType text, split widths 12 (toolbars)
  // and 26 (popups), status bars at least 22 high with a bottom margin of
  // 1, "Segoe UI" preferred and in use, labels without the icon column;
  // shadow option bits 1.
  CKTRibbonTheme();
  ~CKTRibbonTheme() override;

  // Releases the held ribbon painter, keeps the given one (its reference
  // passes over) and refreshes its metrics.
  void SetRibbonPaintManager(CCmdTarget* pPaintManager);

  // What RefreshFonts derives from the system menu font's height and the
  // font-height setting: the character size, the command-bar LOGFONT's
  // height, and the text height, edit height and toolbar split width.
  struct FontMetrics {
    int nSize;
    LONG lLogFontHeight;
    int nTextHeight;
    int nEditHeight;
    int nToolbarSplitWidth;
  };
  static FontMetrics CalcFontMetrics(LONG lMenuFontHeight, int nFontHeight);

  // ---- Overrides, in the paint manager's order
  void DrawSplitButtonFrame(CDC* pDC, CKTControl* pControl, CRect rcButton) override;
  CSize DrawControlComboBox(CDC* pDC, CKTControlComboBox* pComboBox, BOOL bDraw) override;
  COLORREF GetControlEditBackColor(CKTControl* pControl) override;
  CSize DrawControlEdit(CDC* pDC, CKTControlEdit* pEdit, BOOL bDraw) override;
  void FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) override;
  // The paint manager's own (no theme rectangle of the Office family).
  void DrawControlEntry(CDC* pDC, CKTControl* pControl) override;
  COLORREF GetControlTextColor(CKTControl* pControl) override;
  COLORREF GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                                 int nBarType, int nBarPosition) override;
  void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                     BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                BOOL bDraw = TRUE) override;
  // Nothing: no part of a popup's frame is left open towards its control.
  void AdjustExcludeRect(CRect&, CKTControl*, BOOL) override {}
  int DrawStatusBarSwitches(CDC* pDC, CRect rc, CKTStatusBarSwitchPane* pPane) override;
  void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane* pPane, BOOL bGripperPane) override;
  void DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKTStatusBarPane* pPane) override;
  void DrawStatusBarGripper(CDC* pDC, CRect rcClient) override;
  void FillStatusBar(CDC* pDC, CKTStatusBar* pBar) override;
  void RefreshMetrics() override;
  CSize DrawSpecialControl(CDC* pDC, int nKind, CKTControl* pControl, CKTCommandBar* pBar, BOOL bDraw,
                           LPVOID pParam) override;
  void DrawPopupResizeGripper(CDC* pDC, CRect rc, int nKind) override;
  // A popup bar (position 5) gets the popup region.
  void SetCommandBarRegion(CKTCommandBar* pBar) override;
  CSize DrawControlCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                BOOL bEnabled) override;
  CSize DrawControlRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                   int nChecked, BOOL bEnabled) override;
  void DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded = FALSE) override;
  int GetBaseTheme() override { return ktThemeRibbon; }
  void RefreshFonts() override;
  void DrawCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) override;
  void DrawRadioCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) override;
  void DrawControlPopupGlyph(CDC* pDC, CKTControl* pControl, CPoint pt, BOOL bSelected, BOOL bPopuped,
                             BOOL bEnabled, BOOL bVertical) override;
  void DrawKeyboardTip(CDC* pDC, CKTCommandBarKeyboardTip* pTip, BOOL bSetRegion) override;
  // The Office family's operations.
  void DrawPopupSplitPart(CDC* pDC, CKTControl* pControl) override;
  void DrawPopupArrow(CDC* pDC, CKTControl* pControl) override;
  void FillPopupLabel(CDC* pDC, CRect rc) override;

  // ---- Shapes and frames the drawing uses, open to the tests
  // The popup region of a window of w by h: one pixel cut from each corner
  // (three rectangles).
  static HRGN CreatePopupRegion(int w, int h);
  // The frame of a split button's command part (of 6) and drop-down part
  // (of 5) for its state; -1 draws nothing. nEnabled is the control's
  // enabled value (4: only the command part, 5: only the drop-down part).
  static int GetSplitCommandFrame(int nSelected, int nPressed, int nEnabled, int nChecked, BOOL bPopuped,
                                  BOOL bNoGroupSpacing);
  static int GetSplitDropDownFrame(int nSelected, int nPressed, int nEnabled, int nChecked, BOOL bPopuped,
                                   BOOL bNoGroupSpacing);
  // The column of a frame of "STATUSBARSWITCHES" for switch i of n: 0 the
  // first, 1 a middle one, 2 the last, 3 a single one; mirrored (3 - c)
  // right to left.
  static int GetSwitchColumn(int nIndex, int nCount, BOOL bRightToLeft);

  // ---- Colours and options, read by the drawing and the tests
  COLORREF m_clrEditNormal = (COLORREF)-1;                  // [Ribbon] "ControlEditNormal"
  COLORREF m_clrEditSelected = RGB(255, 255, 255);          // [Ribbon] "ControlEditSelected"
  COLORREF m_clrEditDisabledBorder = (COLORREF)-1;          // [Toolbar] "ControlEditDisabledBorder"
  COLORREF m_clrRibbonText = (COLORREF)-1;                  // [Ribbon] "RibbonText"
  COLORREF m_clrRibbonGrayText = RGB(0x8D, 0x8D, 0x8D);     // [Ribbon] "RibbonGrayText"
  COLORREF m_clrPopupSeparator = RGB(0xC5, 0xC5, 0xC5);     // [Ribbon] "MenuPopupSeparator"
  COLORREF m_clrPopupColumnShadow = RGB(0xC5, 0xC5, 0xC5);  // [Ribbon] "MenuPopupGripperShadow"
  BOOL m_bNoGroupSpacing = FALSE;                           // [Ribbon] "GroupSpacing" is 0

 protected:
  // Draws frame nFrame of nFrames of a named image into rc with sizing
  // margins; bKeyed drops the magenta colour key (turned into alpha with
  // bGlass). FALSE when the package has no such image.
  BOOL DrawNamedImage(CDC* pDC, LPCTSTR lpszName, CRect rc, int nFrame, int nFrames, CRect rcMargins,
                      BOOL bKeyed, BOOL bGlass = FALSE);
  // A colour of the package, else the default.
  COLORREF PackageColor(LPCTSTR lpszSection, LPCTSTR lpszKey, COLORREF clrDefault = (COLORREF)-1) const;
  // The field of an edit or combo box: fill and frame by state.
  void DrawFieldFrame(CDC* pDC, CRect rcField, BOOL bEnabled, int nSelected, COLORREF clrFill);
};
