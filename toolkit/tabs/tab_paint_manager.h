// What decides how tab strips look and are laid out: the options, four
// fonts, one appearance set (the shape of the tabs and the geometry of the
// header) and one colour set (every colour, and the faces that depend on
// them). One paint manager serves one or more tab managers; hosts that
// share one register with AddAtom and are refreshed when an option changes.
//
// Files: tab_paint_manager.cpp (options, factories, fonts, hosts),
// tab_paint_manager_layout.cpp (laying out a strip),
// tab_paint_manager_draw.cpp (the drawing skeleton and one tab's content),
// tab_appearance_set.cpp (the appearance base and its helpers),
// tab_appearance_property_page*.cpp (the card-index tabs),
// tab_color_set*.cpp (the colour sets).
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/color_manager.h"

class CKTTabManager;
class CKTTabManagerItem;
class CKTTabManagerAtom;
class CKTTabManagerNavigateButton;

// Appearance styles (the appearance factory).
enum KTTabAppearance {
  ktTabAppearancePropertyPage = 0,
  ktTabAppearancePropertyPageSelected = 1,
  ktTabAppearancePropertyPageFlat = 2,
  ktTabAppearancePropertyPage2003 = 3,
  ktTabAppearanceStateButtons = 4,
  ktTabAppearanceVisualStudio = 5,
  ktTabAppearanceFlat = 6,
  ktTabAppearanceExcel = 7,
  ktTabAppearanceVisio = 8,
  ktTabAppearanceVisualStudio2005 = 9,
  ktTabAppearancePropertyPage2007 = 10,
  ktTabAppearancePropertyPageAccess2007 = 11
};

// Colour styles (the colour factory); single bits, so that an appearance can
// report the styles it supports as a mask.
enum KTTabColor {
  ktTabColorDefault = 1,
  ktTabColorVisualStudio2003 = 2,
  ktTabColorOffice2003 = 4,
  ktTabColorWinNative = 8,
  ktTabColorVisualStudio2005 = 16,
  ktTabColorOffice2007 = 32,
  ktTabColorVisualStudio2008 = 64,
  ktTabColorOffice2007Access = 128,
  ktTabColorVisualStudio2010 = 256
};

// Kinds of frame around the client area.
enum KTTabClientFrame { ktTabClientFrameBorder = 0, ktTabClientFrameSingleLine = 1, ktTabClientFrameNone = 2 };

// Tooltip modes.
enum KTTabToolTipMode { ktTabToolTipNever = 0, ktTabToolTipAlways = 1, ktTabToolTipTruncated = 2 };

// Text-drawing flags the tab drawing uses.
#define KT_TAB_DT_MEASURE (DT_SINGLELINE | DT_NOCLIP | DT_CALCRECT)  // 0x520

class CKTTabPaintManager : public CCmdTarget {
  DECLARE_DYNAMIC(CKTTabPaintManager)

 public:
  class CAppearanceSet;
  class CAppearanceSetPropertyPage;
  class CAppearanceSetPropertyPageSelected;
  class CAppearanceSetPropertyPage2003;
  class CAppearanceSetVisualStudio2005;
  class CAppearanceSetPropertyPage2007;
  class CAppearanceSetPropertyPageAccess2007;
  class CAppearanceSetStateButtons;
  class CAppearanceSetVisualStudio;
  class CAppearanceSetFlat;
  class CAppearanceSetPropertyPageFlat;
  class CAppearanceSetExcel;
  class CAppearanceSetVisio;

  class CColorSet;
  class CColorSetDefault;
  class CColorSetVisualStudio2003;
  class CColorSetWinNative;
  class CColorSetOffice2003;
  class CColorSetOffice2007;
  class CColorSetOffice2007Access;
  class CColorSetVisualStudio2005;
  class CColorSetVisualStudio2008;
  class CColorSetVisualStudio2010;

  CKTTabPaintManager();
  ~CKTTabPaintManager() override;

  // ---- Slots ----
  virtual void DrawTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl);
  virtual void AdjustClientRect(CKTTabManager* pManager, CRect& rcClient);
  virtual void RepositionTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcClient);
  virtual void DrawNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton, CRect& rc);
  // Measures (bDraw FALSE: answers the length) or draws one tab's content.
  virtual int DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem, CRect rcItem, BOOL bDraw);
  virtual void RefreshMetrics();
  virtual void OnPropertyChanged();
  virtual void DrawFocusRect(CDC* pDC, CKTTabManagerItem* pItem, CRect rc);

  // ---- Appearance and colours ----
  CAppearanceSet* SetAppearance(int nAppearance);
  CAppearanceSet* SetAppearanceSet(CAppearanceSet* pAppearanceSet);
  int GetAppearance() const { return m_nAppearance; }
  CAppearanceSet* GetAppearanceSet() const { return m_pAppearanceSet; }
  CColorSet* SetColor(int nColor);
  CColorSet* SetColorSet(CColorSet* pColorSet);
  int GetColor() const { return m_nColor; }
  CColorSet* GetColorSet() const { return m_pColorSet; }

  void SetPosition(int nPosition);
  int GetPosition() const { return m_nPosition; }
  void SetLayout(int nLayout);
  int GetLayout() const { return m_nLayout; }
  void DisableLunaColors(BOOL bDisable);
  BOOL IsLunaColorsDisabled() const;
  void EnableItemColors(BOOL bEnable);

  // ---- Fonts ----
  // Rebuilds the four fonts from a LOGFONT, which it changes in place.
  void SetFontIndirect(LOGFONT* pLogFont, BOOL bUseSystemFont = FALSE);
  CFont* GetFont(BOOL bVertical = FALSE) { return bVertical ? &m_fntVertical : &m_fntNormal; }
  CFont* GetBoldFont(BOOL bVertical = FALSE) { return bVertical ? &m_fntVerticalBold : &m_fntBold; }

  // ---- Hosts ----
  void AddAtom(CKTTabManagerAtom* pAtom);
  void RemoveAtom(CKTTabManagerAtom* pAtom);

  // ---- Helpers ----
  int ClampItemLength(int nLength, int nMin, int nMax) const;
  int GetTextWidth(CDC* pDC, const CString& strText, UINT nFormat) const;
  static void StripMnemonics(CString& strText);

  // ---- Layout (tab_paint_manager_layout.cpp) ----
  CRect AdjustHeaderRect(CKTTabManager* pManager, CRect rcControl);
  void LayoutTabs(CKTTabManager* pManager, CDC* pDC, CRect rcControl);
  void LayoutMultiRow(CKTTabManager* pManager, CDC* pDC, CRect rcControl);
  void CalcRows(CKTTabManager* pManager, CDC* pDC, int nLength);
  BOOL BalanceRows(CKTTabManager* pManager, int nMaximum, int nRow, int nRemaining);
  void SizeToFit(CKTTabManager* pManager, int nLength);
  void EnsureVisible(CKTTabManager* pManager, CKTTabManagerItem* pItem);

  // ---- Drawing (tab_paint_manager_draw.cpp) ----
  void DrawTabControlFrame(CKTTabManager* pManager, CDC* pDC, CRect rcControl);
  void DrawRow(CKTTabManager* pManager, CDC* pDC, CRect rcClip, int nRow);
  void DrawTextCentreEllipsis(CDC* pDC, CKTTabManager* pManager, const CString& strText, CRect rc, UINT nFormat);

  // The set-up the docking panes make on the paint managers of their tabbed
  // containers and of their auto-hide strips.
  static void SetUpForDockingPanes(CKTTabPaintManager* pContainerTabs, CKTTabPaintManager* pAutoHideTabs);

  // ---- Options (plain fields; owners set them directly) ----
  BOOL m_bHotTracking = FALSE;
  BOOL m_bShowIcons = TRUE;
  BOOL m_bBoldSelected = FALSE;        // the selected tab of an active manager in bold
  BOOL m_bBoldNormal = FALSE;          // the normal fonts bold too
  BOOL m_bDisableLunaColors = FALSE;
  BOOL m_bItemColors = FALSE;          // each tab filled in its own colour
  int m_nClientFrame = ktTabClientFrameBorder;
  BOOL m_bStaticFrame = FALSE;
  CRect m_rcClientMargin{0, 0, 0, 0};
  CRect m_rcControlMargin{0, 0, 0, 0};
  CRect m_rcItemInset{0, 0, 0, 0};
  CRect m_rcItemContentMargin{6, 0, 6, 0};
  BOOL m_bInvertGradient = FALSE;
  BOOL m_bFillBackground = TRUE;
  CSize m_szIcon{16, 16};
  BOOL m_bCentreEllipsis = FALSE;
  BOOL m_bEndEllipsis = TRUE;
  BOOL m_bNoPrefix = TRUE;
  BOOL m_bHidePrefix = FALSE;         // mnemonic underlines hidden (no keyboard cues)
  UINT m_nTextFormat = DT_VCENTER;
  BOOL m_bStripMnemonics = FALSE;
  BOOL m_bKeepSelectedRow = FALSE;
  BOOL m_bJustifyRows = TRUE;
  BOOL m_bFocusRect = TRUE;
  int m_nDragOverSwitching = 2;       // 0 never, 1 at once, 2 after a rest
  int m_nExtraItemLength = 0;
  BOOL m_bSelectOnButtonDown = TRUE;
  BOOL m_bClearType = FALSE;
  BOOL m_bRotateVerticalIcons = FALSE;
  BOOL m_bClipHeader = TRUE;
  CSize m_szNavigateButton{14, 15};
  BOOL m_bShowTabs = TRUE;
  int m_nMinTabLength = 0;   // 0 = none
  int m_nMaxTabLength = 0;   // 0 = none
  int m_nFixedTabLength = 70;
  int m_nToolTipMode = ktTabToolTipTruncated;
  BOOL m_bUseSystemFont = TRUE;
  int m_nItemCounter = 0;  // next predefined colour of a new tab

 protected:
  CAppearanceSet* m_pAppearanceSet = nullptr;
  CColorSet* m_pColorSet = nullptr;
  CArray<CKTTabManagerAtom*, CKTTabManagerAtom*> m_arrAtoms;
  int m_nAppearance = 0;
  int m_nColor = ktTabColorDefault;
  int m_nPosition = 0;  // top
  int m_nLayout = 0;
  CFont m_fntNormal;
  CFont m_fntBold;
  CFont m_fntVertical;
  CFont m_fntVerticalBold;
};
