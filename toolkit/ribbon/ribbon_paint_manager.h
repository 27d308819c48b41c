// CKTRibbonPaintManager: the painter of every part of a ribbon (the face,
// the tab row and context tabs, groups, reduced-group buttons, the
// quick-access toolbar, the system button and its popup, the caption band).
// It owns no window: the ribbon bar, its tabs, groups, popups and controls
// ask it for each piece. Pictures and colours come from the process-wide
// resource images: each piece is a named image of frames stacked
// vertically, each colour a key of the images' INI text.
//
// The object is made only by a command-bar paint manager (its owner),
// through CKTPaintManager::GetRibbonPaintManager: the default themes make
// the system theme (CKTRibbonSystemTheme, below), which draws in the
// system's colours. The owner refreshes it after creation and at the end of
// each of its own metric refreshes, and releases it when it goes.
//
// The strip of tabs is an ordinary tab strip drawn by a tab paint manager of
// the ribbon's own (CreateTabPaintManager): its appearance set
// (CRibbonAppearanceSet) hands the drawing of each tab and of the context
// backgrounds back to this object, its colour set (CRibbonColorSet) follows
// the ribbon's tab states.
//
// Files: ribbon_paint_manager.cpp (construction, metrics, colour keys,
// images), ribbon_paint_tabs.cpp (tabs, context tabs and headers),
// ribbon_paint_groups.cpp (groups area, groups, their buttons, grouped
// rows), ribbon_paint_frame.cpp (face, caption band, frame edges, quick
// access, system button and popups), ribbon_paint_images.h (how a
// picture is drawn),
// ribbon_tab_appearance.cpp (the appearance and colour sets and the caption
// test), ribbon_system_theme.cpp.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/tabs/tab_appearance_set.h"
#include "toolkit/tabs/tab_color_set.h"
#include "toolkit/tabs/tab_paint_manager.h"
#include "toolkit/themes/paint_manager.h"

class CKTCommandBar;
class CKTControl;
class CKTMarkupContext;
class CKTRibbonMarkupCache;
class CKTResourceImage;
class CKTRibbonBar;
class CKTRibbonGroup;
class CKTRibbonTab;
class CKTRibbonTabContextHeaders;

// Context colours of ribbon tabs and their headers; 0 is no context.
enum KTRibbonContextColor {
  ktRibbonContextNone = 0,
  ktRibbonContextBlue = 1,
  ktRibbonContextYellow = 2,
  ktRibbonContextGreen = 3,
  ktRibbonContextRed = 4,
  ktRibbonContextPurple = 5,
  ktRibbonContextCyan = 6,
  ktRibbonContextOrange = 7,
};

class CKTRibbonPaintManager : public CCmdTarget {
  DECLARE_DYNAMIC(CKTRibbonPaintManager)

 public:
  class CRibbonAppearanceSet;
  class CRibbonColorSet;

  // Makes the tab paint manager and refreshes it; the creator then calls
  // RefreshMetrics.
  explicit CKTRibbonPaintManager(CKTPaintManager* pOwner);
  // Releases the tab paint manager and deletes the font.
  ~CKTRibbonPaintManager() override;

  // ---- Virtual operations, in this order. The drawing ones draw the
  // named pictures of the resource images; a missing picture draws
  // nothing.
  virtual void FillGroupsArea(CDC* pDC, CKTRibbonTab* pTab, CRect rcGroups);
  virtual void FillRibbonBar(CDC* pDC, CKTRibbonBar* pRibbonBar);
  virtual void RefreshMetrics();
  virtual void DrawGroup(CDC* pDC, CKTRibbonGroup* pGroup);
  virtual CSize DrawReducedGroupButton(CDC* pDC, CKTControl* pControl, BOOL bDraw);
  virtual CSize DrawGroupOptionButton(CDC* pDC, CKTControl* pControl, BOOL bDraw);
  virtual void DrawRibbonTab(CDC* pDC, CKTRibbonTab* pTab);
  virtual void FillContextTabs(CDC* pDC, CKTRibbonBar* pRibbonBar, CRect rcControl);
  virtual void FillGroupPopupBackground(CDC* pDC, CKTRibbonGroup* pGroup, CWnd* pWnd);
  virtual void DrawFrameCaptionBar(CDC* pDC, CKTRibbonBar* pRibbonBar, BOOL bActive);
  virtual void DrawCaptionBar(CDC* pDC, CKTRibbonBar* pRibbonBar);
  virtual void DrawFrameEdges(CDC* pDC, CKTCommandBar* pBar);
  virtual void DrawSystemButton(CDC* pDC, CKTControl* pControl, CRect rc);
  virtual void DrawContextHeaders(CDC* pDC, CKTRibbonBar* pRibbonBar, CKTRibbonTabContextHeaders* pHeaders);
  virtual void DrawQuickAccessCustomizeButton(CDC* pDC, CKTControl* pControl);
  virtual void DrawQuickAccessMoreButton(CDC* pDC, CKTControl* pControl);
  virtual void DrawGroupsScrollButton(CDC* pDC, CKTControl* pControl, BOOL bScrollLeft);
  virtual void FillMorePopupToolBar(CDC* pDC, CKTCommandBar* pBar);
  virtual void FillSystemPopupBar(CDC* pDC, CKTCommandBar* pBar);
  virtual CSize DrawSystemPopupBarButton(CDC* pDC, CKTControl* pControl);
  // TRUE when it drew the control (the command-bar painter then draws
  // nothing more for it).
  virtual BOOL DrawGroupedButton(CDC* pDC, CKTControl* pControl);
  // A new tab paint manager set up for the ribbon's strip; the caller owns
  // its reference.
  virtual CKTTabPaintManager* CreateTabPaintManager();

  // The background of a collapsed group's popup bar, for the group of the
  // bar's first control that belongs to one.
  void FillGroupPopupBackground(CDC* pDC, CKTCommandBar* pBar, CWnd* pWnd);
  // The window icon in the caption: on the composition frame scaled into
  // the rectangle (icons without alpha through the drawing helpers), else
  // DrawIconEx at the rectangle's size.
  void DrawCaptionIcon(CDC* pDC, CKTRibbonBar* pRibbonBar, int nLeft, int nTop, int nRight, int nBottom, HICON hIcon);
  // Caption text on the composition frame (the frame painter's caption
  // text in the window's active or inactive colour).
  void DrawDwmCaptionText(CDC* pDC, CRect rc, const CString& strText, CWnd* pSite, BOOL bActive);

  // ---- Metrics and options
  // The owner's control height, at least 22.
  int GetControlHeight() const;
  // The owner's font-height option; setting it refreshes the owner, which
  // refreshes this object.
  int GetFontHeight() const;
  void SetFontHeight(int nFontHeight);
  int GetTabHeight() const { return m_nTabHeight; }
  int GetGroupCaptionHeight() const { return m_nGroupCaptionHeight; }
  int GetGroupSpacing() const { return m_nGroupSpacing; }
  int GetCaptionHeight() const { return m_nCaptionHeight; }
  CRect GetFileButtonMargin() const { return m_rcFileButtonMargin; }
  int GetFileButtonImageCount() const { return m_nFileButtonImageCount; }
  BOOL IsFlatFrame() const { return m_bFlatFrame; }
  BOOL IsGroupHighlightEnabled() const { return m_bHotTrackingGroups; }
  void EnableGroupHighlight(BOOL bEnable) { m_bHotTrackingGroups = bEnable; }
  CKTTabPaintManager* GetTabPaintManager() const { return m_pTabPaintManager; }
  CKTPaintManager* GetOwner() const { return m_pOwner; }
  CFont* GetFont() { return &m_fontRibbon; }

  // ---- Colours, images and names
  COLORREF GetRibbonFace() const { return m_clrRibbonFace; }
  COLORREF GetRibbonInactiveFace() const { return m_clrRibbonInactiveFace; }
  COLORREF GetGroupCaptionText() const { return m_clrGroupCaptionText; }
  COLORREF GetFileButtonText() const { return m_clrFileButtonText; }
  COLORREF GetMinimizedFrameEdgeHighlight() const { return m_clrMinimizedFrameEdgeHighlight; }
  COLORREF GetMinimizedFrameEdgeShadow() const { return m_clrMinimizedFrameEdgeShadow; }
  COLORREF GetRecentFileListEdgeShadow() const { return m_clrRecentFileListEdgeShadow; }
  COLORREF GetRecentFileListEdgeHighlight() const { return m_clrRecentFileListEdgeHighlight; }
  // The named image of the resource images, or null.
  CKTResourceImage* LoadImage(LPCTSTR lpszName) const;
  // Fills the window's client rectangle with the ribbon face.
  void FillRibbonFace(CDC* pDC, CWnd* pWnd);
  // "BLUE" ... "ORANGE" for 1 to 7; empty for any other value.
  static CString GetContextColorName(int nColor);
  // The pattern with the colour's name in place of its %s ("" for a colour
  // without a name).
  static CString FormatImageName(LPCTSTR lpszPattern, int nColor);

 protected:
  // Steps of RefreshMetrics.
  void RefreshFont(LOGFONT& lf);
  void RefreshColorKeys(LOGFONT& lf);

  BOOL m_bHotTrackingGroups = TRUE;   // groups under the mouse are highlighted
  int m_nTabHeight = 0;
  CKTPaintManagerFont m_fontRibbon;   // group captions and reduced-group buttons
  COLORREF m_clrRecentFileListEdgeShadow = (COLORREF)-1;
  COLORREF m_clrRecentFileListEdgeHighlight = (COLORREF)-1;
  int m_nGroupSpacing = 0;
  int m_nGroupCaptionHeight = 0;
  CKTTabPaintManager* m_pTabPaintManager = nullptr;  // owned, referenced
  COLORREF m_clrRibbonFace = (COLORREF)-1;
  COLORREF m_clrGroupCaptionText = (COLORREF)-1;
  COLORREF m_clrFileButtonText = (COLORREF)-1;
  COLORREF m_clrMinimizedFrameEdgeHighlight = (COLORREF)-1;
  COLORREF m_clrMinimizedFrameEdgeShadow = (COLORREF)-1;
  CKTPaintManager* m_pOwner;          // not owned
  int m_nCaptionHeight = 0;
  COLORREF m_clrRibbonInactiveFace = (COLORREF)-1;
  CRect m_rcFileButtonMargin{0, 0, 0, 0};
  int m_nFileButtonImageCount = 3;
  BOOL m_bFlatFrame = FALSE;          // the tab row is drawn as part of the window frame
  HICON m_hCaptionIcon = nullptr;     // last icon drawn in the caption
  BOOL m_bCaptionIconAlpha = FALSE;
};

// The tab strip's appearance: flat property-page tabs whose faces and
// context backgrounds the ribbon paint manager draws.
class CKTRibbonPaintManager::CRibbonAppearanceSet : public CKTTabPaintManager::CAppearanceSetPropertyPageFlat {
 public:
  explicit CRibbonAppearanceSet(CKTRibbonPaintManager* pRibbonPaintManager);

  // The ribbon's tab height + 1, whatever the tab manager asks.
  int GetButtonHeight(const CKTTabManager* pManager) override;
  void DrawTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) override;
  void DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) override;
  // Measuring is the DC's own DrawText; drawing is composited in a ribbon
  // caption on the desktop-composition frame.
  void DrawText(CDC* pDC, CKTTabManager* pManager, const CString& strText, LPRECT lpRect, UINT nFormat) override;

  CKTRibbonPaintManager* m_pRibbonPaintManager;  // not owned
};

// The strip's colours: the Office 2003 set, whose caption colour follows
// the ribbon tab's own states. There is no inactive state.
class CKTRibbonPaintManager::CRibbonColorSet : public CKTTabPaintManager::CColorSetOffice2003 {
 public:
  void RefreshMetrics() override;
  void SetTextColor(CDC* pDC, CKTTabManagerItem* pItem) override;
};

// The ribbon painter of the themes that have no ribbon look of their own:
// the ribbon in the system's colours. Its pieces are small markup documents
// (ribbon_system_theme_templates.h) drawn in a markup context of its own,
// plus a few GDI glyphs; context tabs, frame edges and context headers are
// its base's. Files: ribbon_system_theme.cpp (context, metrics, markup
// rendering), ribbon_system_theme_draw.cpp (the pieces).
class CKTRibbonSystemTheme : public CKTRibbonPaintManager {
  DECLARE_DYNAMIC(CKTRibbonSystemTheme)

 public:
  explicit CKTRibbonSystemTheme(CKTPaintManager* pOwner);
  ~CKTRibbonSystemTheme() override;

  void FillGroupsArea(CDC* pDC, CKTRibbonTab* pTab, CRect rcGroups) override;
  void FillRibbonBar(CDC* pDC, CKTRibbonBar* pRibbonBar) override;
  // The base refresh, then the system colours.
  void RefreshMetrics() override;
  void DrawGroup(CDC* pDC, CKTRibbonGroup* pGroup) override;
  CSize DrawReducedGroupButton(CDC* pDC, CKTControl* pControl, BOOL bDraw) override;
  CSize DrawGroupOptionButton(CDC* pDC, CKTControl* pControl, BOOL bDraw) override;
  void DrawRibbonTab(CDC* pDC, CKTRibbonTab* pTab) override;
  void FillGroupPopupBackground(CDC* pDC, CKTRibbonGroup* pGroup, CWnd* pWnd) override;
  using CKTRibbonPaintManager::FillGroupPopupBackground;
  void DrawFrameCaptionBar(CDC* pDC, CKTRibbonBar* pRibbonBar, BOOL bActive) override;
  void DrawCaptionBar(CDC* pDC, CKTRibbonBar* pRibbonBar) override;
  void DrawSystemButton(CDC* pDC, CKTControl* pControl, CRect rc) override;
  void DrawQuickAccessCustomizeButton(CDC* pDC, CKTControl* pControl) override;
  void DrawQuickAccessMoreButton(CDC* pDC, CKTControl* pControl) override;
  void DrawGroupsScrollButton(CDC* pDC, CKTControl* pControl, BOOL bScrollLeft) override;
  void FillMorePopupToolBar(CDC* pDC, CKTCommandBar* pBar) override;
  void FillSystemPopupBar(CDC* pDC, CKTCommandBar* pBar) override;
  CSize DrawSystemPopupBarButton(CDC* pDC, CKTControl* pControl) override;
  // Draws the grouped-row face and answers FALSE: the command-bar painter
  // draws the control over it.
  BOOL DrawGroupedButton(CDC* pDC, CKTControl* pControl) override;

  CKTMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }

  // Renders the tree of the text, measured and arranged to the rectangle; a
  // text that does not parse draws nothing. A text is parsed once and its
  // tree kept for the next drawing until the colours are refreshed.
  virtual void RenderMarkup(CDC* pDC, CRect rc, LPCSTR lpszText);
  // The kept trees: how many texts were parsed, and emptying it.
  CKTRibbonMarkupCache* GetMarkupCache() const { return m_pMarkupCache; }

 protected:
  // Template n of the table, and the quick-access shape formatted for the
  // rectangle's size.
  void RenderTemplate(CDC* pDC, CRect rc, int nTemplate);
  void RenderQuickAccessShape(CDC* pDC, CRect rc);
  // The shape behind quick-access controls above the ribbon, when they
  // are shown and any is visible; nTop and nBottom bound it.
  void DrawQuickAccessShape(CDC* pDC, CKTRibbonBar* pRibbonBar, int nTop, int nBottom);

  CKTMarkupContext* m_pMarkupContext;    // owned
  CKTRibbonMarkupCache* m_pMarkupCache;  // owned; its trees live in m_pMarkupContext
};

// The tab states the ribbon draws by, shared by the tab drawing and the
// caption colour: the minimised ribbon and the backstage view change them.
struct KTRibbonTabState {
  BOOL bSelected;
  BOOL bHot;
  BOOL bFocused;
};
KTRibbonTabState KTGetRibbonTabState(CKTTabManagerItem* pItem);

// FALSE unless the bar is a ribbon that paints its caption on the
// desktop-composition frame; then whether the rectangle meets the caption
// (with the tab row too under a flat frame).
BOOL IsRectInRibbonCaption(CKTCommandBar* pBar, CRect rc);

// The ribbon painter of a command-bar paint manager; null for none.
CKTRibbonPaintManager* KTGetRibbonPaintManager(CKTPaintManager* pPaintManager);
