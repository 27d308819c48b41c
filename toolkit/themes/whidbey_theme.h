// The Whidbey theme (4) and the two Visual Studio themes (7 and 9): the
// Office 2003 theme's drawing with the colours of development
// environments. The Whidbey theme only recolours; the Visual Studio 2008
// theme (derived from it) and the Visual Studio 2010 theme (derived from
// the Office 2003 theme directly) also draw hot menu-bar items and popup
// rows with a rounded, antialiased frame, and change separators and
// borders.
//
// Colour schemes: the Whidbey and Visual Studio 2008 sets follow the colour
// manager's current system theme (not the paint manager's Luna colour
// selection, which the Whidbey theme sets to 0 so that the Office 2003
// scheme sets never apply). Without a scheme, as on the pinned system, they
// keep the neutral set with flat highlights. The Visual Studio 2010 set is
// fixed, with a pre-Vista variant; its gradient highlights are on from
// Vista on.
//
// Run-time classes: the Visual Studio 2008 theme reports the Whidbey
// theme's, the Visual Studio 2010 theme the Office 2003 theme's.
//
// Where the code is: whidbey_theme.cpp (construction and the colour sets of
// the three), visual_studio_theme_draw.cpp (the rounded frame and the
// drawing of the two Visual Studio themes).
#pragma once

#include "toolkit/themes/office2003_theme.h"

class CKTWhidbeyTheme : public CKTOffice2003Theme {
  DECLARE_DYNAMIC(CKTWhidbeyTheme)

 public:
  // The Office 2003 construction with no scheme set and single-line
  // separators.
  CKTWhidbeyTheme();

  void RefreshMetrics() override;
  int GetBaseTheme() override { return ktThemeWhidbey; }

  // The rounded highlight frame of the Visual Studio themes over rc in clr:
  // one-pixel lines three pixels short of each corner and five blended
  // pixels at each corner (opaque on the diagonal, 60 and 120 of 255 beside
  // it). Shown for the tests.
  static void DrawRoundedFrame(CDC* pDC, CRect rc, COLORREF clr);
  // new = clr x a / 255 + old x (255 - a) / 255 per channel.
  static void BlendOver(CDC* pDC, int x, int y, COLORREF clr, int nAlpha);
};

class CKTVisualStudio2008Theme : public CKTWhidbeyTheme {
 public:
  // Then a popup text gap of 10 and shadows whatever the system says,
  // not clipped at the control that opened the popup.
  CKTVisualStudio2008Theme();

  // ---- Overrides, in the paint manager's order
  COLORREF GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                                 int nBarType, int nBarPosition) override;
  void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                     BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                BOOL bDraw = TRUE) override;
  // One pixel wider on either side on popup bars.
  void AdjustExcludeRect(CRect& rc, CKTControl* pControl, BOOL bVertical) override;
  void RefreshMetrics() override;
  // (4, 3, 4, 3) for popups.
  CRect GetCommandBarBorders(CKTCommandBar* pBar) override;
  // The icon column with a double line along its right edge.
  void DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded = FALSE) override;
  int GetBaseTheme() override { return ktThemeVisualStudio2008; }

  CKTPaintManagerColorGradient m_menuHighlightGradient;  // a selected popup row
  CKTPaintManagerColor m_menuHighlightBorderColor;       // its rounded frame
  CKTPaintManagerColor m_menuHighlightTextColor;         // its text
};

// Its text colours, exclude rectangles and popup gripper are the Office
// family's.
class CKTVisualStudio2010Theme : public CKTOffice2003Theme {
 public:
  // Then a popup text gap of 10, unclipped shadows whatever the system
  // says, plain
  // grippers, single-line separators inset by 2, and no "STATUS" style.
  CKTVisualStudio2010Theme();

  // ---- Overrides, in the paint manager's order
  void FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) override;
  void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                     BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                BOOL bDraw = TRUE) override;
  // The status bar's client rectangle in the dark blue of the frame.
  void FillStatusBar(CDC* pDC, CKTStatusBar* pBar) override;
  void RefreshMetrics() override;
  // (3, 3, 3, 3) for popups.
  CRect GetCommandBarBorders(CKTCommandBar* pBar) override;
  int GetBaseTheme() override { return ktThemeVisualStudio2010; }

  CKTPaintManagerColor m_popupSeparatorColor;  // the one line of a popup's separator
};
