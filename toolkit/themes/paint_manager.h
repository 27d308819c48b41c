// CKTPaintManager: the one object that knows how command bars and their
// controls look. Bars and controls never draw themselves: they ask a paint
// manager to measure a control (its size for layout), to draw it, to fill a
// bar's background, to draw grippers, separators and borders, and they take
// fonts, colours and metrics from it. A theme is a class derived from it
// that overrides the drawing operations; this header holds what every theme
// shares: the palette, fonts, metrics and options, the theme factory and the
// process-wide current paint manager, and the virtual operations in the order
// every theme keeps (a theme adds its own after the last one).
//
// Reference counted through the command-target count, which starts at 1:
// whoever stores a pointer adds a reference and releases it. A new paint
// manager is usable only after RefreshMetrics (SetTheme and SetCustomTheme
// call it).
//
// Measuring and drawing share one operation with a drawing flag: FALSE
// measures without painting and without reading the control's rectangle,
// TRUE paints into the rectangle; both return a size. A colour argument
// from 0 to 62 is a palette index, anything larger a COLORREF used as it is.
//
// Where the code is: paint_manager_internal.h maps the files.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/themes/palette.h"

class CKTCommandBar;
class CKTCommandBarKeyboardTip;
class CKTCommandBars;
class CKTControl;
class CKTControlComboBox;
class CKTControlEdit;
class CKTDockBar;
class CKTImageManagerIcon;
class CKTMessageBar;
class CKTMessageBarButton;
class CKTShadowManager;
class CKTStatusBar;
class CKTStatusBarPane;
class CKTStatusBarSwitchPane;

// Theme ids; 10 marks a paint manager the application made itself.
enum KTPaintTheme {
  ktThemeDefault = 0,
  ktThemeOffice = 1,
  ktThemeOffice2003 = 2,
  ktThemeNativeXP = 3,
  ktThemeWhidbey = 4,
  ktThemeOffice2007 = 5,
  ktThemeRibbon = 6,
  ktThemeVisualStudio2008 = 7,
  ktThemeVisualStudio6 = 8,
  ktThemeVisualStudio2010 = 9,
  ktThemeCustom = 10,
};

// The kinds of DrawSpecialControl.
enum KTSpecialControl {
  ktSpecialExpandButton = 0,  // a toolbar's expand button
  ktSpecialExpandRow = 1,     // the expand row at the bottom of a popup menu
  ktSpecialCloseButton = 2,   // the close button of a floating caption
  ktSpecialOptionsButton = 3, // the options button of a floating caption
};

// What GetControlTextOrientation answers.
enum KTTextOrientation { ktTextVertical = 1, ktTextHorizontal = 2 };

// A font that a refresh rebuilds from the system metrics while it is
// standard; one the application set itself is left alone.
class CKTPaintManagerFont : public CFont {
 public:
  // Deletes the font and makes it again from the LOGFONT; nothing for a
  // null LOGFONT or for a font the application set.
  void SetStandardFont(const LOGFONT* pLogFont);
  // A font of the application's: refreshes leave it alone.
  void SetCustomFont(const LOGFONT* pLogFont);
  BOOL IsStandardFont() const { return m_bStandardFont; }

 private:
  BOOL m_bStandardFont = TRUE;
};

// The icon options the command-bars options read and write in place.
struct KTIconsInfo {
  BOOL bUseFadedIcons = FALSE;
  BOOL bUseDisabledIcons = FALSE;
  BOOL bIconsWithShadow = FALSE;
  BOOL bTintedDisabledIcons = FALSE;  // disabled images made from the disabled-icon colour pair
};

class CKTControlGalleryPaintManager;
class CKTSliderPaintManager;
class CKTProgressPaintManager;
class CKTFramePaintManager;

class CKTPaintManager : public CCmdTarget {
  DECLARE_DYNAMIC(CKTPaintManager)

 public:
  CKTPaintManager();
  ~CKTPaintManager() override;

  // ---- The theme factory and the current paint manager (paint_manager.cpp)
  // A new object of the theme's class, storing the id whatever it is: 1 the
  // Office theme, 2 Office 2003, 3 native XP, 4 Whidbey, 5 Office 2007,
  // 6 the ribbon theme, 7 Visual Studio 2008, 8 the Visual Studio 6 variant of the default theme, 9 Visual
  // Studio 2010; ids whose class is not built yet make the default theme.
  static CKTPaintManager* CreateTheme(int nTheme);
  // SetCustomTheme(CreateTheme(id)), then the id is stored in the new one.
  static void SetTheme(int nTheme);
  // Releases the current paint manager, makes the given one current (its
  // reference passes over), stores id 10 in it and refreshes its metrics.
  static void SetCustomTheme(CKTPaintManager* pPaintManager);
  // The current paint manager; the default theme is made when there is none.
  static CKTPaintManager* GetCurrent();
  // The current one without making one; null when none was asked for.
  static CKTPaintManager* GetCurrentIfAny();
  // Releases the current paint manager and leaves none (process exit).
  static void ReleaseInstance();
  // Removes the mnemonic ampersands; "&&" leaves one.
  static void StripMnemonics(CString& strText);
  // The regular command-bar font of a paint manager, or the stock GUI font.
  static CFont* GetRegularFont(CKTPaintManager* pPaintManager);

  int GetCurrentTheme() const { return m_nTheme; }
  void SetThemeId(int nTheme) { m_nTheme = nTheme; }

  // ---- Palette
  // The custom colour of an entry when set, else its standard one; values
  // above 62 come back unchanged.
  COLORREF GetPaletteColor(UINT nIndex) const;
  // Standard colours of listed entries (themes set theirs with it).
  void SetColors(int nCount, const int* pIndexes, const COLORREF* pColors);
  // The application's own colour for an entry; a refresh keeps it.
  void SetCustomColor(int nIndex, COLORREF clr);
  // The system colour scheme the Office 2003 family imitates.
  int GetCurrentSystemTheme() const;

  // ---- Settings that refresh (each stores, then RefreshMetrics)
  void SetLunaTheme(int nLunaTheme);
  void SetFontHeight(int nFontHeight);
  void UsePreferredFontFace(BOOL bUse);
  // Makes the four command-bar fonts from a LOGFONT (changed in place) and
  // measures the text height; see paint_manager.cpp.
  void SetCommandBarsFont(LOGFONT* pLogFont, BOOL bUseSystemFont = TRUE);

  // ---- Metrics (paint_manager.cpp)
  // The text height when it is 22 or more, else 22.
  int GetControlHeight() const;
  // The drop-down part of a split button with its caption below the icon.
  int GetSplitDropDownHeight() const;
  // 16 (32 large) without automatic icon sizes, else multiples of 8 that
  // follow the control height.
  CSize GetAutoIconSize(BOOL bLarge) const;
  int GetTextHeight() const { return m_nTextHeight; }
  int GetEditHeight() const { return m_nEditHeight; }
  void SetEditHeight(int nHeight) { m_nEditHeight = nHeight; }
  int GetFontHeight() const { return m_nFontHeight; }
  // The preferred face and whether it is in use (the frame painters' caption
  // font reads them).
  BOOL IsPreferredFaceInUse() const { return m_bPreferredFaceInUse; }
  const CString& GetPreferredFace() const { return m_strPreferredFace; }
  BOOL IsUseSystemFont() const { return m_bUseSystemFont; }
  KTIconsInfo* GetIconsInfo() { return &m_icons; }
  int GetShadowOptions() const;
  CKTShadowManager* GetShadowManager() const { return m_pShadowManager; }
  int GetToolbarSplitWidth() const { return m_nToolbarSplitWidth; }
  int GetPopupSplitWidth() const { return m_nPopupSplitWidth; }
  int GetPopupTextGap() const { return m_nPopupTextGap; }
  // The height a command-bar font takes from the menu font's height and the
  // font-height setting (0: none).
  static LONG GetCommandBarFontHeight(LONG lMenuFontHeight, int nFontHeight);

  // ---- Fonts
  CFont* GetRegularFont() { return &m_fontRegular; }
  CFont* GetRegularBoldFont() { return &m_fontRegularBold; }
  CFont* GetVerticalFont() { return &m_fontVertical; }
  CFont* GetVerticalBoldFont() { return &m_fontVerticalBold; }
  CFont* GetSmallCaptionFont() { return &m_fontSmallCaption; }
  CFont* GetIconFont() { return &m_fontIconTitle; }
  CFont* GetIconBoldFont() { return &m_fontIconTitleBold; }
  CFont* GetStatusFont() { return &m_fontStatus; }
  // The platform offers translucent (layered) windows.
  BOOL HasLayeredWindows() const { return m_pfnSetLayeredWindowAttributes != nullptr; }

  // ---- Layout and caption text, not virtual (paint_manager_layout.cpp,
  // paint_manager_text.cpp)
  // Edits and combo boxes to their operations, controls of popup bars to
  // DrawControlPopupParent, the others to DrawControlToolBarParent.
  CSize DrawControl(CDC* pDC, CKTControl* pControl, BOOL bDraw = TRUE);
  CSize DrawButtonCaption(CDC* pDC, CKTControl* pControl, CRect rcButton, BOOL bDraw, BOOL bTriangled,
                          CSize szButton, BOOL bImage);
  CSize DrawControlCaption(CDC* pDC, CKTControl* pControl, CRect rcCaption, BOOL bDraw, BOOL bVertical,
                           BOOL bCentered, BOOL bTriangled);
  CSize DrawControlTextTwoLines(CDC* pDC, CKTControl* pControl, CRect rcCaption, BOOL bDraw, BOOL bVertical,
                                BOOL bTriangled);
  static void SplitCaption(const CString& strCaption, CString& strLine1, CString& strLine2);
  void DrawTextWithMnemonic(CDC* pDC, CKTControl* pControl, const CString& strText, const CString& strStripped,
                            CRect rcText, BOOL bVertical, BOOL bCentered);
  static void DrawCompositedText(CDC* pDC, const CString& strText, CRect rcText, UINT nFormat, BOOL bComposited);
  CSize GetControlIconSize(CKTControl* pControl) const;
  static CSize GetStretchedImageSize(CKTImageManagerIcon* pImage, int cx, int cy);
  CSize AdjustControlSize(CKTControl* pControl, int cx, int cy, BOOL bVertical) const;
  // Whether a control on a toolbar or menu bar shows its icon (an icon id
  // and an image at the icon width).
  CKTImageManagerIcon* GetToolBarImage(CKTControl* pControl, int nWidth) const;
  // The height of a field control (edit or combo box) from the height of a
  // space in its font; the combo box's drop-down button from that height.
  int GetFieldControlHeight(int nSpaceHeight, BOOL bComboBox) const;
  static int GetComboDropDownWidth(int nHeight);

  // ---- Drawing primitives (paint_manager_primitives.cpp)
  static void Triangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr);
  static void HorizontalLine(CDC* pDC, int x0, int y, int x1, COLORREF clr);
  static void VerticalLine(CDC* pDC, int x, int y0, int y1, COLORREF clr);
  void Line(CDC* pDC, int x0, int y0, int x1, int y1, int nPen);
  static void LineStatic(CDC* pDC, int x0, int y0, int x1, int y1);
  void Draw3dRectByIndex(CDC* pDC, CRect rc, int nTopLeft, int nBottomRight);
  // Fills with the fill colour unless it is -1, then frames in the border
  // colour when that is neither -1 nor the fill.
  void Rectangle(CDC* pDC, CRect rc, int nBorder, int nFill);
  void Pixel(CDC* pDC, int x, int y, int nPen);
  static void GradientFill(CDC* pDC, CRect rc, COLORREF clrFrom, COLORREF clrTo, BOOL bHorz,
                           LPCRECT lpClip = nullptr);
  // Fills a square with an antialiased disc: clrB inside, blending from
  // clrA into the background over the edge; nothing for a rectangle that
  // is not square.
  static void FillAntialiasedCircle(CDC* pDC, CRect rc, COLORREF clrA, COLORREF clrB);
  // Sets a pixel to clr blended towards the pixel there (fFactor >= 0) or
  // towards clrB (fFactor < 0, by -fFactor).
  static void BlendPixel(CDC* pDC, int x, int y, COLORREF clr, COLORREF clrB, double fFactor);
  // Makes a rectangle's pixels opaque (alpha 255) before drawing on glass,
  // where GDI leaves alpha 0 (paint_manager_animation.cpp).
  static void SetRectAlphaOpaque(CDC* pDC, CRect rc);

  // ---- Virtual operations, in the order every theme keeps ----
  // Controls (paint_manager_layout.cpp): a control in a popup bar (the base
  // lays out caption, shortcut and description) and on a toolbar or menu
  // bar (no theme overrides it).
  virtual CSize DrawControlPopupParent(CDC* pDC, CKTControl* pControl, BOOL bDraw);
  virtual CSize DrawControlToolBarParent(CDC* pDC, CKTControl* pControl, BOOL bDraw);
  virtual void DrawSplitButtonFrame(CDC* pDC, CKTControl* pControl, CRect rcButton) = 0;
  // Combo boxes and edits measure and draw their labels here; both come
  // with their classes, until then (0, 0) (GetFieldControlHeight and
  // GetComboDropDownWidth hold the measuring arithmetic).
  virtual CSize DrawControlComboBox(CDC* pDC, CKTControlComboBox* pComboBox, BOOL bDraw);
  // Palette 5 for an enabled field, else 15.
  virtual COLORREF GetControlEditBackColor(CKTControl* pControl);
  virtual CSize DrawControlEdit(CDC* pDC, CKTControlEdit* pEdit, BOOL bDraw);
  // A control as an item of the customise commands list.
  virtual CSize DrawListBoxControl(CDC* pDC, CKTControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                                   CKTCommandBars* pCommandBars) = 0;
  virtual void FillCommandBarEntry(CDC* pDC, CKTCommandBar* pBar) = 0;
  // The control's state background through DrawRectangle.
  virtual void DrawControlEntry(CDC* pDC, CKTControl* pControl);
  // A control of a ribbon group offered to the ribbon painter, when one
  // exists: TRUE when it drew the control's background
  // (paint_manager_ribbon.cpp).
  BOOL DrawRibbonGroupEntry(CDC* pDC, CKTControl* pControl);
  virtual COLORREF GetControlTextColor(CKTControl* pControl);
  virtual COLORREF GetRectangleTextColor(int nSelected, int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped,
                                         int nBarType, int nBarPosition) = 0;
  virtual void DrawRectangle(CDC* pDC, CRect rc, int nSelected, int nPressed, BOOL bEnabled, int nChecked,
                             BOOL bPopuped, int nBarType, int nBarPosition) = 0;
  // Bar elements (paint_manager_draw.cpp): the base draws the floating
  // caption.
  virtual CSize DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw = TRUE);
  virtual CSize DrawCommandBarSeparator(CDC* pDC, CKTCommandBar* pBar, CKTControl* pControl, BOOL bDraw = TRUE) = 0;
  virtual void AdjustExcludeRect(CRect& rc, CKTControl* pControl, BOOL bVertical) = 0;
  // Status-bar panes (paint_manager_status.cpp): a pane's background,
  // button face, icon and text; the face of a button pane that is hot,
  // pressed or checked; the switches of a switch pane (measured without a
  // DC: every switch is given its width and the total is answered); a
  // pane's border (bGripperPane: the last visible pane, beside the
  // gripper); the separator left of a borderless pane that begins a group;
  // the size gripper at the right end of the client rectangle.
  virtual void DrawStatusBarPaneEntry(CDC* pDC, CRect rc, CKTStatusBarPane* pPane);
  virtual void DrawStatusBarButtonFace(CDC* pDC, CRect rc, CKTStatusBarPane* pPane);
  virtual int DrawStatusBarSwitches(CDC* pDC, CRect rc, CKTStatusBarSwitchPane* pPane);
  virtual void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane* pPane, BOOL bGripperPane);
  virtual void DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKTStatusBarPane* pPane);
  virtual void DrawStatusBarGripper(CDC* pDC, CRect rcClient);
  virtual void FillDockBar(CDC* pDC, CKTDockBar* pBar);
  // The message bar's background with its framed message field, and one of
  // its buttons by state (the close button as a cross); the status bar's
  // background (paint_manager_status.cpp).
  virtual void FillMessageBar(CDC* pDC, CKTMessageBar* pBar);
  virtual void DrawMessageBarButton(CDC* pDC, CKTMessageBarButton* pButton);
  virtual void FillStatusBar(CDC* pDC, CKTStatusBar* pBar);
  virtual void RefreshMetrics();
  virtual CSize DrawSpecialControl(CDC* pDC, int nKind, CKTControl* pControl, CKTCommandBar* pBar, BOOL bDraw,
                                   LPVOID pParam);
  // (2, 2, 2, 2) for every bar.
  virtual CRect GetCommandBarBorders(CKTCommandBar* pBar);
  virtual CSize DrawTearOffGripper(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) = 0;
  virtual void DrawPopupResizeGripper(CDC* pDC, CRect rc, int nKind) = 0;
  // An icon in a control's state at a point and size.
  virtual void DrawImage(CDC* pDC, CPoint pt, CSize sz, CKTImageManagerIcon* pImage, int nSelected, int nPressed,
                         BOOL bEnabled, int nChecked, BOOL bPopuped, BOOL bToolBarImage = TRUE) = 0;
  virtual CSize DrawDialogBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) = 0;
  // The rectangle of a split button's command part (paint_manager_layout.cpp).
  virtual CRect GetSplitButtonCommandRect(CKTControl* pControl);
  // Nothing in the base.
  virtual void SetCommandBarRegion(CKTCommandBar* pBar);
  // Always 13 by 13; drawn only when asked.
  virtual CSize DrawControlCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                                        BOOL bEnabled);
  virtual CSize DrawControlRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                           int nChecked, BOOL bEnabled);
  // The icon column of a popup bar; nothing in the base.
  virtual void DrawPopupBarGripper(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded = FALSE);
  // The theme the class implements (unlike the stored id).
  virtual int GetBaseTheme() = 0;
  // Fonts by control and bar (paint_manager.cpp).
  virtual CFont* GetControlFont(CKTControl* pControl);
  virtual CFont* GetCommandBarFont(CKTCommandBar* pBar);
  virtual int GetControlTextOrientation(CKTControl* pControl);
  virtual void RefreshFonts();
  virtual void RefreshStandardColors();
  // Marks and glyphs (paint_manager_draw.cpp).
  virtual void DrawCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr);
  virtual void DrawRadioCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr);
  virtual void DrawDropDownGlyph(CDC* pDC, CRect rc, COLORREF clr);
  virtual void DrawControlMDIButton(CDC* pDC, CKTControl* pControl);
  virtual void DrawControlPopupGlyph(CDC* pDC, CKTControl* pControl, CPoint pt, BOOL bSelected, BOOL bPopuped,
                                     BOOL bEnabled, BOOL bVertical);
  // Popup animations (paint_manager_animation.cpp): a popup appearing from
  // the animation DC's image onto the destination, kind 2 unfold, 3 slide,
  // 4 fade (others nothing); and a popup growing to show its rarely used
  // commands, answering the number of steps played.
  virtual void AnimatePopupBar(CDC* pDestDC, CDC* pAnimationDC, CRect rc, int nAnimationType);
  virtual int AnimateExpanding(CKTCommandBar* pBar, CDC* pDestDC, CDC* pAnimationDC, BOOL bExpandDown);
  // Nothing in the base.
  virtual void UpdateRTLCaption(CString& strCaption);
  virtual int GetPopupBarGripperWidth(CKTCommandBar* pBar);
  // The sub-painters made with the manager: galleries and scroll bars,
  // sliders, progress bars.
  virtual CKTControlGalleryPaintManager* GetGalleryPaintManager();
  virtual CKTSliderPaintManager* GetSliderPaintManager();
  virtual CKTProgressPaintManager* GetProgressPaintManager();
  // The painter of frames that a frame hook takes over, made on first call
  // (here the system-colour one; frame_paint_manager.h), refreshed with
  // the manager and deleted with it.
  virtual CKTFramePaintManager* GetFramePaintManager();
  virtual CCmdTarget* GetRibbonPaintManager();
  virtual void FillWorkspace(CDC* pDC, CRect rcClient, CRect rcExclude);
  // A keyboard tip's face through DrawKeyboardTipFace; nothing when asked
  // to set the tip's region (the base gives it no shape).
  virtual void DrawKeyboardTip(CDC* pDC, CKTCommandBarKeyboardTip* pWnd, BOOL bSetRegion);
  // A keyboard tip's face: palette 24 framed in the system button shadow,
  // the text centred in the status font, palette 23 (17 when disabled).
  void DrawKeyboardTipFace(CDC* pDC, CRect rc, const CString& strText, BOOL bEnabled);
  // The flat-menu-bar option for menu bars, the flat-toolbar one for others.
  virtual BOOL IsFlatToolBar(CKTCommandBar* pBar);
  virtual CSize GetPopupBarImageSize(CKTCommandBar* pBar);
  // One line of popup-row text: measured into rc, or drawn (returning the
  // height DrawText gives).
  virtual int DrawControlText(CDC* pDC, const CString& strText, CRect& rc, UINT nFormat, BOOL bDraw,
                              BOOL bSelected, BOOL bEnabled);
  // (The theme families add their own operations after this one.)

 public:
  // ---- Options and colours read and set by the themes and their users
  COLORREF m_clrStatusText = 0;
  COLORREF m_clrInfoText = 0;
  CKTPaintManagerColorGradient m_clrDisabledIconPair;  // tinted disabled icons are made from it
  CKTPaintManagerColor m_clrFloatingCaption;       // the caption strip of a floating toolbar
  CKTPaintManagerColor m_clrFloatingCaptionText;   // its text and glyphs
  BOOL m_bThickCheck = FALSE;       // check marks drawn twice, a pixel apart
  BOOL m_bPopupShadows = TRUE;            // popups and open popup controls cast shadows
  BOOL m_bStatusBarVisualStyles = FALSE;      // the "STATUS" visual-style class is opened
  BOOL m_bButtonVisualStyles = FALSE;       // the "BUTTON" visual-style class is opened
  BOOL m_bClearTypeText = FALSE; // fonts made here ask for ClearType
  BOOL m_bFlatToolbars = FALSE;
  BOOL m_bFlatMenuBars = FALSE;
  int m_nPopupTextGap = 4;       // between the icon column and a popup row's caption
  BOOL m_bPopupRowStyle = FALSE;  // the default family's second style of popup rows
  BOOL m_bAnimatedRedraw = FALSE;      // bars redraw changed areas animated
  BOOL m_bTextBesideIconSpacing = FALSE; // a caption beside an icon starts one pixel later
  BOOL m_bLabelIconColumn = TRUE;   // labels in popups keep the icon column without an icon
  BOOL m_bSplitTwoLineCaptions = TRUE;  // captions under large icons are split in two lines
  int m_nToolbarSplitWidth = 11; // on toolbars; the part is one pixel wider
  int m_nPopupSplitWidth = 20;    // in popup bars
  BOOL m_bAutomaticIconSize = FALSE;      // icon sizes follow the control height
  int m_nStatusBarMinimumHeight = 20;
  CRect m_rcStatusBarMargins = CRect(0, 0, 0, 0);
  BOOL m_bEmbossedDisabledText = TRUE;  // disabled captions get a highlight copy down-right
  int m_nAnimationSteps = 10;
  int m_nAnimationDuration = 100;           // milliseconds
  int m_nKeyboardCueOverride = -1;         // -1 as the bar says; 0 or 1 forces the underlines
  int m_nLunaSelection = 7;                 // 7: the colour manager's, 6: its detected one

 protected:
  // The floating caption strip and its title (the base gripper).
  CSize DrawFloatingCaption(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw);
  // A check or radio mark: the "BUTTON" visual style's part when the
  // options open it, else the classic frame control.
  void DrawButtonMark(CDC* pDC, CRect rc, int nPart, UINT nFrameKind, BOOL bSelected, BOOL bPressed, int nChecked,
                      BOOL bEnabled);
  // The "STATUS" visual style is open and the application themed.
  BOOL IsStatusBarThemed();
  // The "Marlett" font of the caption and MDI buttons.
  void CreateMarlettFont(CDC* pDC, CFont& font) const;

  CKTPaintManagerFont m_fontSmallCaption;
  CKTPaintManagerFont m_fontIconTitle;
  CKTPaintManagerFont m_fontIconTitleBold;
  CKTPaintManagerFont m_fontStatus;
  BOOL m_bPreferredFaceInUse = FALSE;        // the preferred face is in use
  CString m_strPreferredFace = "Tahoma";   // the preferred face
  int m_nTextHeight = 0;                // a space in the regular font plus 6
  CFont m_fontRegular;
  CFont m_fontRegularBold;
  CFont m_fontVertical;
  CFont m_fontVerticalBold;
  int m_nEditHeight = 0;                // above 0: the fixed height of edits and combo boxes
  int m_nFontHeight = 0;                // above 0: the size of the command-bar font
  BOOL m_bUseSystemFont = TRUE;         // the fonts follow the system menu font
  CKTWinThemeWrapper m_statusStyle;
  CKTWinThemeWrapper m_buttonStyle;
  int m_nTheme = ktThemeDefault;
  KTIconsInfo m_icons;
  CKTPaintManagerColor m_palette[KT_PALETTE_COUNT];
  CKTShadowManager* m_pShadowManager = nullptr;  // referenced
  CKTControlGalleryPaintManager* m_pGalleryPaintManager = nullptr;  // owned
  CKTSliderPaintManager* m_pSliderPaintManager = nullptr;           // owned
  CKTProgressPaintManager* m_pProgressPaintManager = nullptr;       // owned
  CKTFramePaintManager* m_pFramePaintManager = nullptr;             // owned, made on first request
  // The ribbon painter, made by the first GetRibbonPaintManager and
  // refreshed at the end of every RefreshMetrics; referenced.
  CCmdTarget* m_pRibbonPaintManager = nullptr;
  typedef BOOL(WINAPI* SetLayeredWindowAttributesFn)(HWND, COLORREF, BYTE, DWORD);
  SetLayeredWindowAttributesFn m_pfnSetLayeredWindowAttributes = nullptr;
};
