// CKTStatusBar: the toolkit's status bar, a control bar at the bottom of a
// frame whose cells are CKTStatusBarPane objects. A pane carries a text (or
// markup when the bar has a markup context), an icon, colours, a font,
// padding and margins; it may act as a button, host a child window, and be
// hidden by the application, for lack of room or by the user. The special
// panes (switches, scroll bar, slider, progress) are in
// status_bar_panes.h.
//
// Every change of a width, an icon, the stretch style, a visibility or the
// pane set lays the bar out again (RecalcLayout); a new text only redraws
// unless the automatic width changes. The paint manager draws everything
// (FillStatusBar, DrawStatusBarPaneBorder, ...); the bar only decides what
// is drawn where and in which order.
//
// Window text: WM_GETTEXT, WM_GETTEXTLENGTH and WM_SETTEXT work on the pane
// with id 0. WM_GETTEXT answers the number of characters copied (0 for a
// buffer of 0); WM_SETTEXT answers 0 when the pane took the text and -1
// when there is no such pane (the class library's status-bar convention).
//
// Where the code is: status_bar_internal.h maps the files.
#pragma once

#include "platform/afx/afx_bars.h"
#include "platform/afx/afx_bars_std.h"

class CKTCommandBars;
class CKTImageManager;
class CKTImageManagerIcon;
class CKTMarkupContext;
class CKTMarkupUIElement;
class CKTPaintManager;
class CKTPopupBar;
class CKTPropExchange;
class CKTStatusBar;
class CKTToolTipContext;

// Why a pane is hidden; a pane shows only while none is set.
enum KTStatusPaneHidden {
  ktPaneHiddenByApplication = 0x1,
  ktPaneHiddenNoRoom = 0x2,  // set and cleared by the layout
  ktPaneHiddenByUser = 0x10,
};

// Text alignment of a pane.
enum KTStatusPaneAlign { ktPaneAlignLeft = 0, ktPaneAlignCenter = 1, ktPaneAlignRight = 2 };

// The title of the customisation popup (a string of the toolkit's own).
#define KT_IDS_STATUSBAR_CUSTOMIZE 9186

class CKTStatusBarPane : public CCmdTarget {
  DECLARE_DYNAMIC(CKTStatusBarPane)

 public:
  CKTStatusBarPane();
  ~CKTStatusBarPane() override;

  // ---- Virtual operations, in this order
  // The set width when above 0, else CalcBestWidth.
  virtual int GetWidth();
  // The own font when there is one, else the bar's.
  virtual CFont* GetTextFont();
  // The image of the icon index from the bar's image manager; null for -1.
  virtual CKTImageManagerIcon* GetIcon();
  // The paint manager's DrawStatusBarPaneEntry.
  virtual void Draw(CDC* pDC, CRect rcItem);
  // A button pane runs its press loop and clicks the bar's OnPaneClick.
  virtual void OnLButtonDown(CPoint point);
  // Nothing here.
  virtual void OnMouseMove(CPoint point);
  // -1 here.
  virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI);

  // ---- Operations (status_bar_pane.cpp)
  // Nothing for byte-wise the same text; else stored (and parsed as markup
  // when the bar has a context); a visible pane redraws, or the bar lays
  // out again when its automatic width changes.
  void SetText(LPCTSTR lpszText);
  void SetStyle(UINT nStyle);
  void SetEnabled(BOOL bEnabled);
  void SetChecked(BOOL bChecked);
  void ShowBorders(BOOL bShow);
  void SetButton(BOOL bButton = TRUE);
  void SetWidth(int nWidth);
  void BestFit();
  void SetVisible(BOOL bVisible, BOOL bRecalcLayout = TRUE);
  void SetCustomizationVisible(BOOL bVisible);
  void SetTextColor(COLORREF clr);
  void SetBackgroundColor(COLORREF clr);
  void SetTextFont(const LOGFONT* pLogFont);
  void SetTextFont(CFont* pFont);
  void SetTextAlignment(int nAlign);
  void SetIconIndex(int nIconIndex);
  void SetPadding(int cxLeft, int cyTop, int cxRight, int cyBottom) { m_rcPadding.SetRect(cxLeft, cyTop, cxRight, cyBottom); }
  void SetMargins(int cxLeft, int cyTop, int cxRight, int cyBottom) { m_rcMargins.SetRect(cxLeft, cyTop, cxRight, cyBottom); }
  void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : ""; }
  void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption ? lpszCaption : ""; }
  void SetValueText(LPCTSTR lpszValue) { m_strValue = lpszValue ? lpszValue : ""; }
  // The bar's group gap before this pane; the bar lays out again.
  void SetBeginGroup(BOOL bBeginGroup);
  void SetCustomizable(BOOL bCustomizable) { m_bCustomizable = bCustomizable; }
  // Invalidates the pane rectangle (erasing) when the bar has a window and
  // the pane shows.
  void Redraw();
  // Padding + text (or markup) + padding, and the icon with 2 pixels
  // before the text, or the icon alone for an empty text.
  int CalcBestWidth();

  // ---- Getters
  UINT GetID() const { return m_nID; }
  const CString& GetText() const { return m_strText; }
  const CString& GetTooltip() const { return m_strTooltip; }
  const CString& GetCaption() const { return m_strCaption; }
  const CString& GetValueText() const { return m_strValue; }
  CRect GetRect() const { return m_rcPane; }
  CRect GetPadding() const { return m_rcPadding; }
  CRect GetMargins() const { return m_rcMargins; }
  int GetIndex() const { return m_nIndex; }
  CKTStatusBar* GetStatusBar() const { return m_pStatusBar; }
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBackgroundColor() const { return m_clrBackground; }
  int GetTextAlignment() const { return m_nAlign; }
  int GetIconIndex() const { return m_nIconIndex; }
  UINT GetStyle() const { return m_nStyle; }
  UINT GetHideFlags() const { return m_nHideFlags; }
  BOOL IsEnabled() const { return (m_nStyle & SBPS_DISABLED) == 0; }
  BOOL IsChecked() const { return (m_nStyle & SBPS_POPOUT) != 0; }
  BOOL IsButton() const { return m_bButton; }
  BOOL IsPressed() const { return m_bPressed; }
  BOOL IsVisible() const { return m_nHideFlags == 0; }
  BOOL IsCustomizationVisible() const { return (m_nHideFlags & ktPaneHiddenByUser) == 0; }
  BOOL IsBeginGroup() const { return m_bBeginGroup; }
  BOOL IsCustomizable() const { return m_bCustomizable; }
  int GetLastWidth() const { return m_nLastWidth; }
  HWND GetChildWindow() const { return m_hWndChild; }
  CKTMarkupUIElement* GetMarkupUIElement() const { return m_pMarkupElement; }

 protected:
  friend class CKTStatusBar;

  // Changes the style and returns whether the stretch bit flipped.
  BOOL ChangeStyle(UINT nStyle);
  void ReleaseMarkup();

  UINT m_nID = 0;
  int m_nWidth = 0;              // 0 or less: automatic (best width)
  UINT m_nStyle = 0;             // SBPS_ bits
  CString m_strText;
  UINT m_nHideFlags = 0;         // KTStatusPaneHidden bits
  COLORREF m_clrText = (COLORREF)-1;
  COLORREF m_clrBackground = (COLORREF)-1;
  CString m_strTooltip;
  CRect m_rcPane = CRect(0, 0, 0, 0);  // given by the layout, bar client coordinates
  HWND m_hWndChild = nullptr;
  BOOL m_bOwnsChild = FALSE;     // the child's window object goes with the pane
  int m_nAlign = ktPaneAlignLeft;
  CKTStatusBar* m_pStatusBar = nullptr;
  int m_nIndex = -1;             // set by every layout
  CFont m_fontOwn;
  int m_nIconIndex = -1;
  CRect m_rcPadding = CRect(3, 1, 3, 1);
  CRect m_rcMargins = CRect(0, 0, 0, 0);
  BOOL m_bButton = FALSE;
  BOOL m_bPressed = FALSE;       // inside the press loop
  CKTMarkupUIElement* m_pMarkupElement = nullptr;
  BOOL m_bBeginGroup = TRUE;
  CString m_strCaption;          // the pane's name in the customisation popup
  CString m_strValue;            // shown at the right of that entry
  int m_nLastWidth = 0;          // the width of the last layout
  BOOL m_bCustomizable = TRUE;
};

class CKTStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CKTStatusBar)

 public:
  class CStatusCmdUI;
  class CControlCustomization;

  CKTStatusBar();
  ~CKTStatusBar() override;

  // ---- Creation (status_bar.cpp)
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                      UINT nID = AFX_IDW_STATUS_BAR);
  virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);

  // ---- Virtual operations the bar adds, in this order
  // "Visible" and "Panes" (status_bar_persist.cpp).
  virtual void DoPropExchange(CKTPropExchange* pPX);
  // The pane's Draw.
  virtual void DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem);
  virtual void RecalcLayout();
  // The paint manager's DrawStatusBarGripper.
  virtual void DrawGripper(CDC* pDC, CRect rcClient);
  // WM_COMMAND with the pane id to the parent window.
  virtual void OnPaneClick(CKTStatusBarPane* pPane);
  // WM_COMMAND with the switch id to the parent window.
  virtual void OnSwitchCommand(CKTStatusBarPane* pPane, UINT nID);
  virtual CKTPopupBar* CreateCustomizationPopup();

  // ---- Panes (status_bar.cpp)
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  CKTStatusBarPane* AddIndicator(UINT nID, int nIndex = -1);
  // Inserts a pane object the caller made (the bar takes its reference);
  // null, and the object released, when a pane with its id exists.
  CKTStatusBarPane* AddIndicator(CKTStatusBarPane* pPane, UINT nID, int nIndex = -1);
  BOOL RemoveAt(int nIndex);
  BOOL RemoveIndicator(UINT nID);
  void RemoveAll();
  CKTStatusBarPane* GetPane(int nIndex) const;
  CKTStatusBarPane* FindPane(UINT nID) const;
  int CommandToIndex(UINT nID) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  int GetPaneCount() const { return static_cast<int>(m_arrPanes.GetSize()); }
  int GetVisiblePaneCount() const;
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);
  void SetPaneWidth(int nIndex, int cxWidth);
  // Zeros for an index outside the panes.
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  // Nothing for an index outside the panes.
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  CString GetPaneText(int nIndex) const;
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText);
  // The pane with the id hosts the window; FALSE when there is none.
  BOOL AddControl(CWnd* pWnd, UINT nID, BOOL bAutoDelete = TRUE);
  void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
  // The visible pane under a client point, with its rectangle; null for none.
  CKTStatusBarPane* HitTest(CPoint pt, CRect* pRect = nullptr) const;

  // ---- Services (status_bar.cpp)
  CKTPaintManager* GetPaintManager() const;
  CKTImageManager* GetImageManager() const;
  // The own font when it has a handle, else the paint manager's status-bar
  // font.
  CFont* GetFont() const;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  void EnableMarkup(BOOL bEnable = TRUE);
  CKTMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
  void SetCommandBars(CKTCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  CKTCommandBars* GetCommandBars() const { return m_pCommandBars; }
  CKTToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
  void SetDrawDisabledText(BOOL bDraw) { m_bDrawDisabledText = bDraw; }
  BOOL GetDrawDisabledText() const { return m_bDrawDisabledText; }
  void EnableCustomization(BOOL bEnable = TRUE) { m_bCustomizable = bEnable; }
  BOOL IsCustomizationEnabled() const { return m_bCustomizable; }
  CKTStatusBarPane* GetHotPane() const { return m_pHotPane; }
  BOOL HasGripper() const { return m_bGripper; }
  int GetGroupGap() const { return m_nGroupGap; }
  int GetMinHeight() const { return m_nMinHeight; }
  // The panes up to this index form the light part of a ribbon-style
  // status bar, the rest its dark part (the ribbon theme draws them).
  int GetLastLightPane() const { return m_nLastLightPane; }
  void SetLastLightPane(int nIndex) { m_nLastLightPane = nIndex; }

  // ---- Layout (status_bar_layout.cpp)
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
  // Puts every hosted window over its pane, or hides it.
  void PositionControls();

  // ---- Drawing and input (status_bar_paint.cpp, status_bar_mouse.cpp)
  void DrawPanes(CDC* pDC);
  // The hot pane at a client point ((-1, -1): none).
  void UpdateHotPane(int x, int y);
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  // ---- Persistence (status_bar_persist.cpp)
  void SaveState(LPCTSTR lpszProfileName);
  void LoadState(LPCTSTR lpszProfileName);
  // "id=1;id=0;..." of every pane.
  CString GetPaneListText() const;
  // Applies a pane list; newlines separate items too when asked.
  void ApplyPaneListText(const CString& strList, BOOL bNewlines);

  // ---- Overrides
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  // Whether the parent window is maximised (it then has no gripper).
  BOOL IsParentMaximized() const;
  // Hides the bar window without moving it and delays the hide.
  void HideBar();
  CKTStatusBarPane* InsertPane(CKTStatusBarPane* pPane, int nIndex);

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpWndPos);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpWndPos);
  afx_msg LRESULT OnSetMinHeight(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

  CArray<CKTStatusBarPane*, CKTStatusBarPane*> m_arrPanes;  // each held by one reference
  int m_nMinHeight = 20;
  CFont m_font;                       // the bar's own text font, when it has a handle
  BOOL m_bDrawDisabledText = TRUE;
  CKTStatusBarPane* m_pHotPane = nullptr;
  BOOL m_bGripper = FALSE;            // set at creation for a parent with a sizing frame
  CKTMarkupContext* m_pMarkupContext = nullptr;
  int m_nGroupGap = 2;
  BOOL m_bCustomizable = FALSE;
  CKTCommandBars* m_pCommandBars = nullptr;
  CKTToolTipContext* m_pToolTipContext = nullptr;  // own
  int m_nLastLightPane = 0;

  DECLARE_MESSAGE_MAP()
};

// The command-UI record of one pane.
class CKTStatusBar::CStatusCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn = TRUE) override;
  void SetCheck(int nCheck = 1) override;
  void SetText(LPCTSTR lpszText) override;
};
