// The docking theme: the metrics the pane tree lays itself out by (caption
// height, splitter size), the colour table, and the two tab paint managers
// (the tabs of tabbed containers and of auto-hide strips). Themes derive
// from it; CKTDockingPaneDefaultTheme is the one behind id 0 and, until the
// others come, every other id.
#pragma once

#include <vector>

#include "platform/afx/afx_win.h"
#include "toolkit/docking/docking_defs.h"
#include "toolkit/foundation/theme_wrapper.h"

class CKTTabPaintManager;
class CKTDockingPaneBase;
class CKTDockingPaneTabbedContainer;
class CKTDockingPaneMiniWnd;
class CKTDockingPaneAutoHidePanel;
class CKTDockingPaneCaptionButtons;
class CKTDockingPaneCaptionButton;

// nRatio/255 of a and the rest of b, channel by channel.
COLORREF BlendDockingColors(COLORREF a, COLORREF b, int nRatio);

// Entries of the colour table (0-30 system colours, 31-62 the toolkit's).
constexpr int kDockingColorCount = 63;

class CKTDockingPanePaintManager : public CCmdTarget {
 public:
  CKTDockingPanePaintManager();
  ~CKTDockingPanePaintManager() override;

  virtual void RefreshMetrics();
  // The caption strip of a container and the area left for its panes.
  virtual CRect GetCaptionRect(const CKTDockingPaneTabbedContainer* pContainer, CRect rcClient) const;
  // Takes the caption off the rectangle.
  virtual void AdjustCaptionRect(const CKTDockingPaneTabbedContainer* pContainer, CRect& rect) const;
  // Takes caption, tabs and borders off; with bApply the container's tab
  // strip is laid out in the rectangle (client coordinates of its window).
  virtual void AdjustClientRect(CKTDockingPaneTabbedContainer* pContainer, CRect& rect, BOOL bApply) const;

  // Drawing: a container (caption, tabs, background), a floating frame's
  // border and caption, an auto-hide strip's tabs, caption buttons.
  virtual void DrawPane(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc);
  virtual void DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) = 0;
  virtual void DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) { (void)pDC, (void)pFrame, (void)rc; }
  virtual void DrawAutoHideStrip(CDC* pDC, CKTDockingPaneAutoHidePanel* pPanel, CRect rc);
  // Places the visible buttons from the far end of the caption (its right,
  // or its bottom when vertical) and draws them; the caption's far edge
  // moves to the last button.
  virtual void DrawCaptionButtons(CDC* pDC, CKTDockingPaneCaptionButtons* pButtons, CRect& rc, COLORREF clrGlyph,
                                  int nSize, int nGap, BOOL bVertical = FALSE);
  // One button: its frame by the caption button style, then its glyph.
  virtual void DrawCaptionButton(CDC* pDC, CKTDockingPaneCaptionButton* pButton, COLORREF clrGlyph);
  virtual void DrawCaptionButtonGlyph(CDC* pDC, CKTDockingPaneCaptionButton* pButton, CPoint pt, COLORREF clr);
  // A splitter bar (bHorizontal: a bar between rows) in the window's rc.
  virtual void DrawSplitter(CDC* pDC, CWnd* pBar, BOOL bHorizontal, CRect rc);
  // Side panels: the panel's frame and its caption along its side (0 left,
  // 1 right, 2 top, 3 bottom; another value keeps the whole rectangle).
  virtual void DrawSidePanel(CDC* pDC, CKTDockingPaneBase* pPanel, int nSide, const CString& strTitle, BOOL bActive,
                             CRect rc);
  virtual CRect GetSidePanelCaptionRect(CRect rcPanel, int nSide) const;
  virtual int AdjustSidePanelCaptionRect(int nSide, CRect& rc) const;
  virtual void AdjustSidePanelClientRect(int nSide, CRect& rc) const;
  // The part of a caption that shows the size-all cursor (none here).
  virtual CRect GetCaptionGripperRect(const CKTDockingPaneTabbedContainer*) const { return CRect(0, 0, 0, 0); }
  // The tab rectangles of an auto-hide strip's panes, in order, shifted by
  // the strip's scroll offset (or by the offset given).
  std::vector<CRect> GetAutoHideTabRects(const CKTDockingPaneAutoHidePanel* pPanel, CRect rcStrip) const;
  std::vector<CRect> GetAutoHideTabRects(const CKTDockingPaneAutoHidePanel* pPanel, CRect rcStrip,
                                         int nOffset) const;
  // Text turned to run down from the top of rc, readable top to bottom,
  // centred across rc, at the turned font's natural advance; text longer
  // than rc ends with an ellipsis instead of being cut. The length drawn.
  // The turned font is the vertical caption font unless one is given.
  int DrawVerticalText(CDC* pDC, CRect rc, const CString& strText, CFont* pTurnedFont = nullptr) const;
  // The font of the auto-hide strips' tabs: the auto-hide tab paint
  // manager's, of the tabs' own weight, not the captions' (turned for a
  // left or right strip).
  CFont* GetAutoHideTabFont(BOOL bVertical) const;
  // The floating frame's caption band below its border.
  int GetFloatingCaptionHeight() const { return m_nCaptionHeight + 3; }

  void SetSplitterStyle(DWORD dwStyle);
  DWORD GetSplitterStyle() const { return m_dwSplitterStyle; }
  // The table entry for 0-62, the index itself above.
  COLORREF GetColor(int nIndex) const;
  void SetColors(int nCount, const int* pIndexes, const COLORREF* pValues);
  void SetCaptionFont(const LOGFONT* pLogFont, BOOL bUseOfficeFace);

  int GetCaptionHeight() const { return m_nCaptionHeight; }
  int GetSplitterSize() const { return m_nSplitterSize; }
  int GetTabHeight() const { return m_nTabHeight; }
  CKTTabPaintManager* GetPanelPaintManager() const { return m_pPanelTabs; }
  CKTTabPaintManager* GetAutoHidePanelPaintManager() const { return m_pAutoHideTabs; }
  // Replacements get the settings the constructor gives.
  void SetPanelPaintManager(CKTTabPaintManager* pTabs);
  void SetAutoHidePanelPaintManager(CKTTabPaintManager* pTabs);

  // Whether captions are drawn at all (every theme here does).
  virtual BOOL DrawsCaptions() const { return TRUE; }

  int m_nTheme = 0;  // the id SetTheme stored
  // The frame of caption buttons: 0 a push button, 1 a 3D rectangle when
  // hot or pressed, 2 filled faces, 3-6 visual styles (style 1 without).
  int m_nCaptionButtonStyle = 0;
  BOOL m_bBoldCaptions = TRUE;
  BOOL m_bHighlightActive = TRUE;
  BOOL m_bDrawCaptionIcon = FALSE;
  BOOL m_bSelectInAutoHideStrips = TRUE;
  BOOL m_bUseSystemCaptionFont = TRUE;
  int m_nCaptionSpacing = 5;
  int m_nSplitterOverlap = 0;
  CRect m_rcCaptionMargin{0, 2, 0, 1};
  // Splitter bars and borders: their colours and the splitter gradient.
  COLORREF m_clrSplitter = 0;
  COLORREF m_clrBorder = 0;
  COLORREF m_clrSplitterGradientStart = 0;
  COLORREF m_clrSplitterGradientEnd = 0;
  // The luna scheme the themes colour by: 7 follows the colour manager,
  // 6 takes its detected scheme, another value is a fixed scheme.
  int m_nSystemTheme = 7;
  int GetCurrentSystemTheme() const;
  void SetSystemTheme(int nSystemTheme);
  BOOL IsLunaColors() const { return m_bLunaColors; }
  CFont m_fntCaption;
  CFont m_fntCaptionVertical;

 protected:
  // The height of a space in the font (the caption and tab metrics).
  static int SpaceHeight(CFont* pFont);

  COLORREF m_clr[kDockingColorCount] = {};
  CKTTabPaintManager* m_pPanelTabs = nullptr;
  CKTTabPaintManager* m_pAutoHideTabs = nullptr;
  int m_nCaptionHeight = 18;
  int m_nSplitterSize = 4;
  int m_nTabHeight = 24;
  DWORD m_dwSplitterStyle = 0;
  BOOL m_bLunaColors = FALSE;
  CKTWinThemeWrapper m_themeToolbar;
  CKTWinThemeWrapper m_themeExplorer;
  CKTWinThemeWrapper m_themeButton;
  CKTWinThemeWrapper m_themeWindow;
};

class CKTDockingPaneDefaultTheme : public CKTDockingPanePaintManager {
 public:
  CKTDockingPaneDefaultTheme();
  void RefreshMetrics() override;
  void DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) override;
  void DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) override;
  void DrawSidePanel(CDC* pDC, CKTDockingPaneBase* pPanel, int nSide, const CString& strTitle, BOOL bActive,
                     CRect rc) override;
  // A caption's background, buttons and text; the text's width.
  virtual int DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, const CString& strTitle, BOOL bActive,
                              BOOL bVertical);
  // The caption's text colour: active, inactive, or grey for a disabled
  // pane; and its icon and title from the start of rc, the title's width.
  void SetCaptionTextColor(CDC* pDC, CKTDockingPaneBase* pNode, BOOL bActive) const;
  int DrawCaptionTitle(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc, const CString& strTitle, BOOL bVertical);

  COLORREF GetActiveCaptionColor() const { return m_clrActiveCaption; }
  COLORREF GetInactiveCaptionColor() const { return m_clrInactiveCaption; }
  COLORREF GetActiveCaptionTextColor() const { return m_clrActiveCaptionText; }
  COLORREF GetInactiveCaptionTextColor() const { return m_clrInactiveCaptionText; }
  COLORREF GetActiveCaptionEndColor() const { return m_clrActiveCaptionLight; }
  COLORREF GetInactiveCaptionEndColor() const { return m_clrInactiveCaptionLight; }

 protected:
  // The captions' text colours turned black or white where the theme's own
  // do not read on their caption: against the caption's colour and the
  // middle of its gradient, the half the title lies on.
  void MakeCaptionTextReadable();

  // The caption gradients' far colours (the near ones are the fields
  // below, which a solid caption fills with).
  COLORREF m_clrActiveCaptionLight = 0;
  COLORREF m_clrInactiveCaptionLight = 0;
  COLORREF m_clrActiveCaption = 0;
  COLORREF m_clrInactiveCaption = 0;
  COLORREF m_clrActiveCaptionText = 0;
  COLORREF m_clrInactiveCaptionText = 0;
};
