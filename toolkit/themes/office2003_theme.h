// The Office 2003 theme (2), the theme the program's frame selects:
// gradient toolbars with blunted corners and a shadow line, a dock-bar
// gradient that runs across the whole frame, gradient highlights for hot,
// pushed and checked controls, dotted grippers, and colour sets that follow
// the system colour scheme (blue, olive or silver). Without a scheme (the
// pinned system reports none) the colours are the neutral set derived from
// the system colours and highlights stay flat, as the Office theme draws
// them. Popup rows, icons, text colours, fields and marks are the Office
// theme's.
//
// The colour scheme comes from the paint manager's Luna colour selection
// (GetCurrentSystemTheme): 1, 4 and 5 take the blue set, 2 the olive set, 3
// the silver set; palette entries a set changes keep a custom value.
//
// Where the code is: office2003_theme.cpp (construction, RefreshMetrics and
// the colour sets, the expand-glyph image), office2003_theme_draw.cpp (bar
// and dock-bar fills, the gradient highlights, grippers, separators, the
// expand button and row, tear-off strips, the icon column),
// office2003_theme_bitmaps.cpp (toolbar bitmaps in the theme's colours).
#pragma once

#include "toolkit/themes/office_theme.h"

class CKTOffice2003Theme : public CKTOfficeTheme {
  DECLARE_DYNAMIC(CKTOffice2003Theme)

 public:
  // The Office theme's construction, then the three highlight gradients,
  // plain and unshadowed icons (disabled and tinted ones stay on), the
  // status bar's visual style, double separators and grippers with their
  // highlight, and a separator inset of 4.
  CKTOffice2003Theme();
  ~CKTOffice2003Theme() override;

  // ---- Overrides, in the paint manager's order
  void FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) override;
  void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                     BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw = TRUE) override;
  CSize DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                BOOL bDraw = TRUE) override;
  // The "STATUS" style's pane when it is in force, else a frame in the
  // pane-border colour; the gripper as the style's part or three steps of
  // diagonal lines (office2003_theme_draw.cpp).
  void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane* pPane, BOOL bGripperPane) override;
  void DrawStatusBarGripper(CDC* pDC, CRect rcClient) override;
  void FillDockBar(CDC* pDC, CKTDockBar* pBar) override;
  // The dock-bar gradient, the message field framed in the toolbar shadow.
  void FillMessageBar(CDC* pDC, CKTMessageBar* pBar) override;
  void RefreshMetrics() override;
  CSize DrawSpecialControl(CDC* pDC, int nKind, CKTControl* pControl, CKTCommandBar* pBar, BOOL bDraw,
                           LPVOID pParam) override;
  // (4, 2, 2, 2) for bars docked at the top or bottom.
  CRect GetCommandBarBorders(CKTCommandBar* pBar) override;
  CSize DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) override;
  // The caption band of a dialog bar, in the checked colours while the
  // keyboard focus is inside the bar, with a column of dots.
  CSize DrawDialogBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) override;
  void DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded = FALSE) override;
  int GetBaseTheme() override { return ktThemeOffice2003; }

  // ---- The family's own operation, after the Office theme's
  // A bar that is not flat and may dock at some side has a gradient body.
  virtual BOOL IsDockableBarWithBody(CKTCommandBar* pBar);

  // ---- Toolbar bitmaps in the theme's colours (office2003_theme_bitmaps.cpp)
  // A 16-colour bitmap resource with nine of its colours replaced by the
  // theme's (the image manager's mask colour is kept); NULL for an id with
  // low word 0, a missing resource, or one that is not a well-formed
  // 16-colour bitmap.
  static HBITMAP LoadRecolouredBitmap(UINT nID);
  // The recoloured bitmap of nID with the toolbar resource of the same id
  // into the current image manager.
  static BOOL LoadToolBarIcons(UINT nID);
  // The recoloured bitmap with its command ids and icon size into the
  // current image manager.
  static BOOL LoadBitmapIcons(UINT nIDBitmap, const UINT* pIds, int nCount, CSize szIcon);

  // ---- Colours, read by the derived themes and the tests
  CKTPaintManagerColorGradient m_dockBarGradient;         // dock bars, flat bars; left to right
  CKTPaintManagerColorGradient m_toolBarGradient;         // a toolbar's body across its thickness
  CKTPaintManagerColorGradient m_expandButtonGradient;    // an expand button at rest
  CKTPaintManagerColorGradient m_expandGlyphGradient;     // the bubble behind the expand row's chevrons
  CKTPaintManagerColorGradient m_expandedColumnGradient;  // the icon column beside rarely used commands
  CKTPaintManagerColorGradient m_iconColumnGradient;      // the icon column of popups
  CKTPaintManagerColorGradient m_poppedGradient;          // a control whose popup is open
  CKTPaintManagerColor m_toolBarShadowColor;              // the shadow line of docked toolbars
  CKTPaintManagerColor m_paneBorderColor;                 // a status-bar pane's frame
  CKTPaintManagerColor m_tearOffColor;                    // a popup's tear-off strip at rest
  BOOL m_bLunaColors = FALSE;                             // a scheme's set is in force: gradient highlights
  BOOL m_bSingleLineSeparators = FALSE;                   // separators without their highlight line
  BOOL m_bPlainGrippers = FALSE;                          // gripper dots without their highlight dot
  int m_nSeparatorInset = 4;                              // a toolbar separator from the ends of its row
  CImageList m_expandGlyphImages;                         // one 16x16 image: the expand row's bubble
  CKTPaintManagerColorGradient m_checkedGradient;         // a checked control
  CKTPaintManagerColorGradient m_pushedGradient;          // pushed, or hot and checked
  CKTPaintManagerColorGradient m_hotGradient;             // a hot control

 protected:
  // The neutral set from the system colours, then a scheme's set over it.
  void RefreshNeutralColors();
  void ApplyScheme(int nScheme);
  // The expand row's bubble from the intensity table and the glyph gradient.
  void RebuildExpandGlyph();
  // The rectangle the dock-bar gradient spans for a window: its client
  // rectangle (or rc) widened to half the full-screen width.
  static CRect DockGradientRect(CRect rc);
  // Fills rc with the parent window's dock-bar gradient over the parent's
  // span; with bPlainRightDockBar, the plain end colour behind the right
  // dock bar.
  void FillParentBackground(CDC* pDC, CKTCommandBar* pBar, CRect rc, BOOL bPlainRightDockBar);
  // The body of a floating toolbar, a gradient band per row.
  void FillFloatingBody(CDC* pDC, CKTCommandBar* pBar, CRect rcBody);
  // A gradient as a plain two-colour fill (its factor not used).
  void FillPlainGradient(CDC* pDC, CRect rc, const CKTPaintManagerColorGradient& gradient, BOOL bHorz);
  // The expand button's glyph in rc: a bar over a triangle, and two
  // chevrons when hidden commands exist.
  void DrawExpandButtonGlyph(CDC* pDC, CRect rc, BOOL bVertical, BOOL bHidden, COLORREF clr);
  // A 2x2 dot of a palette colour.
  void Dot(CDC* pDC, int x, int y, int nColor);
};
