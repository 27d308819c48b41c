// The native XP theme (3): command bars drawn with the system's visual
// styles, so that toolbars, rebars, menus, combo boxes, spin buttons and
// floating frames look like the system's own controls. It derives from the
// default theme and overrides only what a visual style can draw; each
// override first tests whether the classes it needs are open and otherwise
// takes the default theme's operation (or the paint manager's, where the
// default theme has none).
//
// Themed (IsThemed) means the "REBAR" and "TOOLBAR" classes are both open;
// a class is open when its wrapper answers IsAppThemed. Marks, the popup
// gripper and its width and the popup row text need only "MENU"; fields
// only "COMBOBOX"; MDI buttons only "WINDOW"; the floating caption's
// buttons only "TOOLBAR". "MENU" is kept open only when the style has the
// popup-menu parts (a border size for the popup background), otherwise
// popups are classic while toolbars follow the style.
//
// On the pinned system there are no visual styles: no class opens, and the
// theme draws as the default theme under its own settings (faded icons,
// menu-text colour for popup rows, the popup row style and thick check
// marks), with every dock bar in button face.
//
// Where the code is: native_xp_theme.cpp (construction, RefreshMetrics,
// the rebar background, text colours, state rectangles, bar and dock-bar
// fills), native_xp_theme_parts.cpp (grippers, separators, split buttons,
// fields and spin buttons, MDI buttons, marks, the floating caption's
// buttons, exclude rectangles).
#pragma once

#include "toolkit/themes/default_theme.h"

class CKTNativeXPTheme : public CKTDefaultTheme {
  DECLARE_DYNAMIC(CKTNativeXPTheme)

 public:
  // The default theme's construction, then faded unshadowed icons, popup
  // rows in the menu-text colour, flat menus until the first refresh says
  // otherwise, the "STATUS" and "BUTTON" styles, the popup row style and
  // thick check marks. Nothing is opened before the first RefreshMetrics.
  CKTNativeXPTheme();
  ~CKTNativeXPTheme() override;

  // ---- Overrides, in the paint manager's order
  void DrawSplitButtonFrame(CDC* pDC, CKTControl* pControl, CRect rcButton) override;
  void FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) override;
  void DrawControlEntry(CDC* pDC, CKTControl* pControl) override;
  COLORREF GetControlTextColor(CKTControl* pControl) override;
  COLORREF GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                                 int nBarType, int nBarPosition) override;
  void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                     BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw = TRUE) override;
  CSize DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl,
                                BOOL bDraw = TRUE) override;
  void AdjustExcludeRect(CRect& rc, CKTControl* pControl, BOOL bVertical) override;
  // The top dock bar in the rebar background its toolbars continue; the
  // others in button face.
  void FillDockBar(CDC* pDC, CKTDockBar* pBar) override;
  void RefreshMetrics() override;
  CSize DrawSpecialControl(CDC* pDC, int nKind, CKTControl* pControl, CKTCommandBar* pBar, BOOL bDraw,
                           LPVOID pParam) override;
  CSize DrawDialogBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) override;
  void DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded = FALSE) override;
  int GetBaseTheme() override { return ktThemeNativeXP; }
  // The colour argument is not used with the "MENU" style.
  void DrawCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) override;
  void DrawRadioCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) override;
  void DrawControlMDIButton(CDC* pDC, CKTControl* pControl) override;
  // The paint manager's width, 3 more with the "MENU" style.
  int GetPopupBarGripperWidth(CKTCommandBar* pBar) override;
  void DrawControlEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected) override;
  void DrawComboBoxDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped) override;
  // The edit control calls DrawThemedEditSpin with its spin rectangle and
  // states once it exists; until then this is the default theme's.
  void DrawControlEditSpin(CDC* pDC, CKTControlEdit* pEdit) override;

  // ---- Own members
  // Both "REBAR" and "TOOLBAR" are open.
  BOOL IsThemed();
  // The "REBAR" background of pWnd aligned to pReferenceWnd (pWnd itself
  // when null), clipped to pWnd's client rectangle; button face unthemed.
  void FillRebarBackground(CDC* pDC, CWnd* pWnd, CWnd* pReferenceWnd);
  // The spin buttons of an edit over s: the upper one above the integer
  // middle, the lower one below. nSelected names the hot button and
  // nPressed the pressed one (4 the upper, 5 the lower). FALSE when the
  // style is not there, so that the caller draws the classic buttons.
  BOOL DrawThemedEditSpin(CDC* pDC, CRect s, BOOL bEnabled, int nSelected, int nPressed);

  // Read by the tests.
  BOOL IsFlatMenus() const { return m_bFlatMenus; }
  COLORREF GetEdgeShadowColor() const { return m_clrEdgeShadowColor; }
  COLORREF GetEdgeHighlightColor() const { return m_clrEdgeHighLightColor; }
  COLORREF GetSelectedTextColor() const { return m_clrSelectedText; }
  COLORREF GetPressedTextColor() const { return m_clrPressedText; }

 protected:
  // A class is open.
  static BOOL IsOpen(CKTWinThemeWrapper& style) { return style.IsAppThemed(); }
  // Draws a part over rc (no clip rectangle); TRUE when the style drew it.
  static BOOL DrawPart(CKTWinThemeWrapper& style, CDC* pDC, int nPart, int nState, const CRect& rc,
                       const CRect* pClip = nullptr);
  // The classic popup frame of the flat-menu setting.
  void FillClassicPopup(CDC* pDC, CRect rc);
  // A popup control on a flat menu bar that the theme paints itself.
  BOOL IsThemedMenuBarPopup(CKTControl* pControl);

  CKTWinThemeWrapper m_themeRebar{TRUE};
  CKTWinThemeWrapper m_themeToolbar{TRUE};
  CKTWinThemeWrapper m_themeComboBox{TRUE};
  CKTWinThemeWrapper m_themeWindow{TRUE};
  CKTWinThemeWrapper m_themeSpin{TRUE};
  CKTWinThemeWrapper m_themeMenu{TRUE};  // open only with the popup-menu parts
  COLORREF m_clrEdgeShadowColor = 0;     // a docked bar's frame, bottom and right
  COLORREF m_clrEdgeHighLightColor = 0;  // and top and left
  BOOL m_bFlatMenus = TRUE;              // the system draws flat menus
  COLORREF m_clrSelectedText = 0;        // a hot toolbar button's text
  COLORREF m_clrPressedText = 0;         // a pressed one's
};
