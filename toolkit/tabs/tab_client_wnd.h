// The MDI tab workspace: one tab per visible child window of an MDI frame.
// The object subclasses the frame's MDI client window and keeps the tabs in
// workspaces, each a tab manager whose tabs stand for child windows. A
// workspace lives in one of three hosts:
// - grouping off: one strip window (CSingleWorkspace) beside the client;
// - grouping on: the client draws one or more groups side by side or
//   stacked, with splitters between them, and moves each child into the
//   client area of its group;
// - a command bar: the tabs live in a control (CKTControlTabWorkspace) and
//   the client makes no workspace of its own.
//
// A child decides its own tab through four messages (text, tooltip, icon,
// colour, below); the frame hears of every new tab and may take mouse
// presses over the tabs first.
//
// Files (map in tab_client_internal.h): tab_client_wnd.cpp (model, child
// tracking, settings), tab_client_workspace.cpp (the workspace slots, the
// strip window), tab_client_layout.cpp (placement, painting, MDI messages),
// tab_client_mouse.cpp (presses, tab drag and drop, splitters, popups),
// tab_client_groups.cpp (group commands, theme following),
// tab_client_control.cpp (the command-bar control).
#pragma once

#include "platform/afx/afx_mdi.h"
#include "platform/afx/afx_oledrop.h"
#include "toolkit/tabs/tab_manager.h"
#include "toolkit/tabs/tab_paint_manager.h"

class CKTCommandBars;
class CKTPopupBar;
class CKTMarkupContext;
class CKTToolTipContext;
class CKTControlTabWorkspace;

// What a child window is asked for its tab, and what the frame hears.
#define WM_KT_GETTABCAPTION 0x2869    // -> LPCTSTR or 0
#define WM_KT_GETTABTOOLTIP 0x286B    // wParam the tab -> LPCTSTR or 0
#define WM_KT_GETTABICON 0x2860       // -> HICON or 0
#define WM_KT_GETTABCOLOR 0x28B9      // -> COLORREF, 0 for the default
#define WM_KT_TABITEMCREATED 0x286C   // to the frame; wParam the new tab
#define WM_KT_TABMOUSEPRESS 0x2868    // to the frame; wParam the mouse message, lParam its point;
                                      // non-zero: the frame took the press

// The group commands.
#define KT_ID_WORKSPACE_MOVEPREVIOUS 9155
#define KT_ID_WORKSPACE_MOVENEXT 9156
#define KT_ID_WORKSPACE_NEWHORIZONTAL 9157
#define KT_ID_WORKSPACE_NEWVERTICAL 9158
#define KT_ID_WORKSPACE_CANCEL 9159
// Toolkit resources of the workspace.
#define KT_IDB_WORKSPACE_ICONS 9104      // icons of 9157 and 9158
#define KT_CURSOR_TAB_OVER_CLIENT 9108   // a tab dragged over the client: it can drop
#define KT_CURSOR_TAB_OUTSIDE_CLIENT 9109        // a tab dragged outside the client
#define KT_CURSOR_SPLITTER_BETWEEN_COLUMNS 9970  // between groups side by side
#define KT_CURSOR_SPLITTER_BETWEEN_ROWS 9971     // between stacked groups
#define KT_IDS_TAB_ACTIVEFILES 9185      // tooltip of the active-files button

// SetFlags: which strip buttons show.
enum KTWorkspaceFlags {
  ktWorkspaceArrowsWhenNeeded = 0x1,          // scroll arrows only when the tabs overflow
  ktWorkspaceNoCloseButton = 0x2,             // no close button at the strip's end
  ktWorkspaceActiveFilesButton = 0x4,         // the active-files button, always
  ktWorkspaceNoArrows = 0x8,                  // with 0x1: no scroll arrows at all
  ktWorkspaceCloseButtonOnEveryTab = 0x10,    // every tab its own close button
  ktWorkspaceCloseButtonOnSelectedTab = 0x20  // the selected tab its own close button
};

// Where a tab dragged off its strip is dropped.
enum KTWorkspaceDropKind {
  ktDropNone = 0,        // outside the client
  ktDropNowhere = 1,     // inside, on no target: the actions popup
  ktDropIntoGroup = 2,
  ktDropNewBelow = 3,    // a new group after the target, stacked
  ktDropNewRight = 4     // a new group after the target, side by side
};

// Where a new tab goes.
enum KTWorkspaceNewItemPosition { ktNewItemLast = 0, ktNewItemFirst = 1, ktNewItemAfterSelected = 2 };

class CKTTabClientWnd : public CWnd, public CKTTabManagerAtom {
  DECLARE_DYNAMIC(CKTTabClientWnd)

 public:
  class CWorkspace;
  class CSingleWorkspace;
  class CNavigateButtonActiveFiles;
  class CTabClientDropTarget;

  CKTTabClientWnd();
  ~CKTTabClientWnd() override;

  // The tab client on a site's MDI client window, or null (a site that is
  // not an MDI frame, or whose client has none). The command bars find the
  // workspace through it.
  static CKTTabClientWnd* FindTabClient(CWnd* pSite);

  // ---- Attaching ----
  BOOL Attach(CMDIFrameWnd* pFrame, BOOL bEnableGroups = FALSE);
  BOOL Detach();
  BOOL IsAttached() const { return m_pFrame != nullptr; }
  // The frame calls this after changes of its children.
  void UpdateContents(BOOL bRecalcFrame = FALSE);

  // ---- Overridables ----
  virtual void RefreshWorkspaces();
  virtual CWorkspace* NewWorkspace();
  virtual void FillBackground(CDC* pDC, CRect rc);
  virtual void DrawWorkspaces(CDC* pDC, CRect rc);
  virtual CKTCommandBars* GetCommandBars() const;
  virtual void UpdateTheme();
  virtual CString GetItemText(HWND hWnd) const;
  virtual COLORREF GetItemColor(const CKTTabManagerItem* pItem) const;
  virtual HICON GetItemIcon(const CKTTabManagerItem* pItem) const;
  virtual CString GetItemTooltip(const CKTTabManagerItem* pItem) const;
  virtual CWorkspace* AddWorkspace(int nIndex = -1);
  virtual CKTTabManagerItem* AddItem(HWND hWnd);
  virtual void ApplyFlags(CWorkspace* pWorkspace);
  virtual BOOL OnBeforeItemClick(CKTTabManagerItem*) { return TRUE; }

  // ---- CWnd ----
  void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // ---- The atom ----
  void Reposition() override;

  // ---- Settings ----
  void SetFlags(DWORD dwFlags);
  DWORD GetFlags() const { return m_dwFlags; }
  void ShowWorkspace(BOOL bShow);
  BOOL IsWorkspaceShown() const { return m_bShowTabs; }
  void SetLayoutRTL(BOOL bRightToLeft);
  BOOL IsLayoutRTL() const;
  void SetPaintManager(CKTTabPaintManager* pPaintManager);
  CKTTabPaintManager* GetPaintManager() const { return m_pPaintManager; }
  void EnableMarkup(BOOL bEnable = TRUE);
  CKTMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
  void SetToolTipMode(int nMode) { m_pPaintManager->m_nToolTipMode = nMode; }
  void SetAutoTheme(BOOL bAutoTheme) { m_bAutoTheme = bAutoTheme; }
  BOOL GetAutoTheme() const { return m_bAutoTheme; }
  void SetAllowReorder(BOOL bAllow) { m_bAllowReorder = bAllow; }
  BOOL IsAllowReorder() const { return m_bAllowReorder; }
  void ShowNewWindowTab(BOOL bShow = TRUE, UINT nCommand = 57600);
  void AttachControlWorkspace(CKTControlTabWorkspace* pControl);
  CKTControlTabWorkspace* GetControlWorkspace() const { return m_pControlWorkspace; }
  void SetNewItemPosition(int nPosition) { m_nNewItemPosition = nPosition; }
  void SetKeepActivationOnClose(BOOL bKeep) { m_bKeepActivationOnClose = bKeep; }
  void SetUpdateCaptions(BOOL bUpdate) { m_bUpdateCaptions = bUpdate; }
  void SetTrackerSplitter(BOOL bTracker) { m_bTrackerSplitter = bTracker; }
  void SetOwnBackground(BOOL bOwn) { m_bOwnBackground = bOwn; }
  void SetFlickerMode(BOOL bFlicker) { m_bFlickerMode = bFlicker; }
  BOOL IsGrouping() const { return m_bGrouping; }
  BOOL IsStacked() const { return m_bStacked; }
  int GetSplitterWidth() const { return m_nSplitterWidth; }
  int GetAppliedTheme() const { return m_nAppliedTheme; }
  CMDIFrameWnd* GetFrame() const { return m_pFrame; }
  UINT GetUpdateStateMessage() const { return m_nMsgUpdateState; }
  UINT GetQueryStateMessage() const { return m_nMsgQueryState; }

  // ---- Queries ----
  CKTTabManagerItem* GetSelectedItem() const;
  HWND MDIGetActive() const;
  CKTTabManagerItem* FindItem(HWND hWnd) const;
  int FindWorkspace(const CWorkspace* pWorkspace) const;
  int GetWorkspaceCount() const { return (int)m_arrWorkspaces.GetSize(); }
  CWorkspace* GetWorkspace(int nIndex) const {
    return nIndex >= 0 && nIndex < GetWorkspaceCount() ? m_arrWorkspaces[nIndex] : nullptr;
  }
  int GetItemCount() const;
  CKTTabManagerItem* GetItem(int nIndex) const;
  void SetActiveWorkspace(CWorkspace* pWorkspace);
  CWorkspace* GetActiveWorkspace() const { return m_pActiveWorkspace; }
  CTabClientDropTarget* GetDropTarget() const { return m_pDropTarget; }
  CKTToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
  BOOL IsRefreshSuspended() const { return m_bRefreshSuspended; }

  // ---- Group commands and operations (tab_client_groups.cpp) ----
  BOOL GetWorkspaceCommandState(UINT nID, CKTTabManagerItem** ppItem = nullptr) const;
  void MoveItemToGroup(CKTTabManagerItem* pItem, CWorkspace* pTarget, int nKind);
  void TileGroups(BOOL bStacked);

  // ---- Mouse (tab_client_mouse.cpp) ----
  void TrackSplitter(int nSplitter, CPoint pt);
  void ResizeGroups(CRect rcSplitter, CRect rcBounds, CWorkspace* pFirst, CWorkspace* pSecond);
  void UpdateDropTarget(CPoint pt, CKTTabManagerItem* pItem);
  void BeginDragFeedback();
  void DrawDragFeedback(BOOL bErase);
  void EndDragFeedback();
  void ShowWorkspaceActionsPopup(CPoint pt);
  CKTTabManagerItem* HitTestItem(CPoint pt) const;
  void ActivateChild(HWND hWnd);
  void ClientToScreenPoint(CPoint& pt) const;
  void ScreenToClientPoint(CPoint& pt) const;
  int GetDropKind() const { return m_nDropKind; }
  CWorkspace* GetDropWorkspace() const { return m_pDropWorkspace; }
  CRect GetDropMarker() const { return m_rcDropMarker; }
  BOOL IsDragFeedbackShown() const { return m_pDesktopDC != nullptr; }

  // ---- Handlers the message map reaches ----
  void OnWorkspaceCommand(UINT nID);
  void OnUpdateWorkspaceCommand(CCmdUI* pCmdUI);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg LRESULT OnMDIActivate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMDINext(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMDICreate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMDIDestroy(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnNcPaint();
  afx_msg LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnSysColorChange();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CWorkspace;
  friend class CSingleWorkspace;
  friend class CNavigateButtonActiveFiles;
  friend class CTabClientDropTarget;
  friend class CKTControlTabWorkspace;

  // Layout helpers (tab_client_layout.cpp).
  void CalcGroupsRect(CRect rc);
  void CalcSingleRect(CRect& rc);
  void PaintInto(CDC* pDC);
  BOOL ArrangeWithFrameHooks(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Model helpers (tab_client_wnd.cpp).
  void RemoveEmptyWorkspace(int nIndex);
  void DeleteWorkspaces();
  CWorkspace* GetWorkspaceOf(const CKTTabManagerItem* pItem) const;
  // Every group's weight becomes its present length in pixels.
  void WeightsFromLengths();
  // The frame's active document, through the active child.
  CDocument* GetActiveDocument() const;

  BOOL m_bClickPending = FALSE;
  BOOL m_bRefreshSuspended = FALSE;
  BOOL m_bRepositionPending = FALSE;
  BOOL m_bInUpdate = FALSE;
  CArray<CWorkspace*, CWorkspace*> m_arrWorkspaces;
  CKTControlTabWorkspace* m_pControlWorkspace = nullptr;
  BOOL m_bHosted = FALSE;
  CMDIFrameWnd* m_pFrame = nullptr;
  BOOL m_bInContents = FALSE;
  CKTTabPaintManager* m_pPaintManager;
  int m_nAppliedTheme = 0;
  BOOL m_bAutoTheme = TRUE;
  CWorkspace* m_pActiveWorkspace = nullptr;
  BOOL m_bStacked = TRUE;
  HCURSOR m_hCursorSideBySide = nullptr;
  HCURSOR m_hCursorStacked = nullptr;
  HCURSOR m_hCursorDragClient = nullptr;
  HCURSOR m_hCursorDragOutside = nullptr;
  BOOL m_bOwnBackground = TRUE;
  BOOL m_bGrouping = FALSE;
  DWORD m_dwFlags = 0;
  BOOL m_bAllowReorder = TRUE;
  BOOL m_bShowTabs = TRUE;
  BOOL m_bInRefresh = FALSE;
  CKTToolTipContext* m_pToolTipContext;
  BOOL m_bTrackerSplitter = TRUE;
  int m_nSplitterWidth = 5;
  int m_nNewItemPosition = ktNewItemLast;
  BOOL m_bKeepActivationOnClose = TRUE;
  BOOL m_bUpdateCaptions = TRUE;
  CKTMarkupContext* m_pMarkupContext = nullptr;
  BOOL m_bNewWindowTab = FALSE;
  UINT m_nNewWindowCommand = 57600;
  // The drag state.
  CRect m_rcDropMarker{0, 0, 0, 0};
  CWorkspace* m_pDropWorkspace = nullptr;
  int m_nDropKind = ktDropNone;
  CRect m_rcFeedbackShown{0, 0, 0, 0};
  CSize m_szFeedbackShown{0, 0};
  CDC* m_pDesktopDC = nullptr;
  BOOL m_bDesktopLocked = FALSE;
  CTabClientDropTarget* m_pDropTarget;
  BOOL m_bFlickerMode = FALSE;
  BOOL m_bRightToLeft = FALSE;
  UINT m_nMsgUpdateState;
  UINT m_nMsgQueryState;
  // The item created last in a refresh, scrolled into view at its end.
  CKTTabManagerItem* m_pLastCreated = nullptr;
};

// One tab group: a tab manager whose tabs stand for MDI child windows.
class CKTTabClientWnd::CWorkspace : public CKTTabManager {
 public:
  CWorkspace() = default;
  ~CWorkspace() override;

  // ---- Tab manager slots ----
  void Reposition() override;
  DWORD_PTR GetItemIcon(const CKTTabManagerItem* pItem) const override;
  COLORREF GetItemColor(const CKTTabManagerItem* pItem) const override;
  CString GetItemTooltip(const CKTTabManagerItem* pItem) const override;
  void SetSelectedItem(CKTTabManagerItem* pItem) override;
  CKTTabPaintManager* GetPaintManager() const override;
  void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
  BOOL IsAllowReorder() const override;
  void SetAllowReorder(BOOL bAllow) override;
  BOOL IsStaticFrame() const override;
  BOOL DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
  BOOL DrawParentBackground(CDC* pDC, CRect rc) override;
  CKTMarkupContext* GetMarkupContext() const override;
  void OnItemClick(CKTTabManagerItem* pItem) override;
  BOOL OnBeforeItemClick(CKTTabManagerItem* pItem) override;
  void ReOrder(HWND hWnd, CPoint pt, CKTTabManagerItem* pItem) override;
  void OnNavigateButtonClick(CKTTabManagerNavigateButton* pButton) override;
  BOOL IsMouseLocked() const override;

  // ---- Own slots ----
  virtual HWND GetWindow() const;
  virtual void RepositionControl() {}
  virtual void AddNewWindowItem();

  void InsertNavigateButton(int nIndex, CKTTabManagerNavigateButton* pButton) { m_buttons.InsertAt(nIndex, pButton); }
  // Inserts a tab taken from another group at the end (before the
  // new-window tab), keeping its colour.
  void InsertMovedItem(CKTTabManagerItem* pItem);
  // Tabs that stand for windows (the new-window tab not counted).
  int GetRealItemCount() const { return GetItemCount() - (m_pNewWindowItem ? 1 : 0); }

  CKTTabClientWnd* m_pClient = nullptr;
  double m_dHeight = 100.0;  // the group's share of the client's length
  CRect m_rcSplitter{0, 0, 0, 0};
  CKTTabManagerItem* m_pNewWindowItem = nullptr;
  BOOL m_bRelayout = FALSE;
};

// The strip window used without grouping.
class CKTTabClientWnd::CSingleWorkspace : public CWnd, public CKTTabClientWnd::CWorkspace {
 public:
  CSingleWorkspace() = default;
  ~CSingleWorkspace() override;

  HWND GetWindow() const override { return m_hWnd; }
  void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void PaintInto(CDC* pDC);
};

// The strip button that lists the group's windows in a popup.
class CKTTabClientWnd::CNavigateButtonActiveFiles : public CKTTabManagerNavigateButton {
 public:
  CNavigateButtonActiveFiles(CKTTabManager* pManager, CKTTabClientWnd* pClient);
  void PerformClick(HWND hWnd, CPoint pt) override;
  void Reposition(CRect& rcHeader) override;
  void DrawEntry(CDC* pDC, CRect rc) override;
  BOOL IsOverflowing() const { return m_bOverflow; }
  // Fills a popup bar with a button per window of the strip (ids from 1),
  // their icons in an image manager of its own; the active child's checked.
  void FillPopup(CKTPopupBar* pPopup) const;

 private:
  BOOL m_bOverflow = FALSE;
  CKTTabClientWnd* m_pClient;
};

// Switches tabs while something is dragged over them; never takes a drop.
class CKTTabClientWnd::CTabClientDropTarget : public COleDropTarget {
 public:
  explicit CTabClientDropTarget(CKTTabClientWnd* pClient) : m_pClient(pClient) {}
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;

  static constexpr DWORD kSwitchNow = (DWORD)-1;
  static constexpr DWORD kRestTime = 300;
  DWORD m_dwHoverStart = 0;
  CPoint m_ptHover{-1, -1};

 private:
  CKTTabClientWnd* m_pClient;
};
