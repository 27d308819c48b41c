// The object a frame owns to carry docking panes: an invisible child window
// of the frame (the site) that owns the live layout, the theme, the pane
// icons and the active pane, takes part in the frame's control-bar layout
// through the size-parent message, and tells its owner about panes through
// WM_DOCKING_NOTIFY (several events the owner may refuse).
//
// Not here yet: the Office 2003 and 2007, native, explorer and Visual
// Studio 2005 to 2010 themes (their numbers give the default one).
#pragma once

#include "toolkit/docking/docking_layout.h"
#include "toolkit/docking/docking_pane.h"
#include "toolkit/foundation/accessible.h"

class CKTImageManager;
class CKTToolTipContext;
class CKTImageManagerIcon;
class CKTDockingPaneMiniWnd;
class CKTDockingPaneTabbedContainer;
class CKTDockingPaneContext;

// The window id of the manager window.
constexpr UINT kDockingManagerId = 1300;
// The custom theme's id.
constexpr int kDockingCustomTheme = 19;

class CKTDockingPaneManager : public CWnd, public CKTAccessible {
 public:
  CKTDockingPaneManager();
  ~CKTDockingPaneManager() override;

  BOOL InstallDockingPanes(CWnd* pSite, BOOL bClipChildren = TRUE);

  virtual CKTDockingPaneLayout* CreateLayout();
  virtual void SyncActivePane();
  virtual LRESULT NotifyOwner(WPARAM nCode, LPARAM lParam);
  virtual CKTDockingPaneBase* CreateNode(int nType, CKTDockingPaneLayout* pLayout);
  virtual void SetActivePane(BOOL bActive, CKTDockingPane* pPane);

  // TRUE when the owner refused the action.
  BOOL NotifyAction(int nAction, CKTDockingPane* pPane, CKTDockingPaneBase* pContainer = nullptr,
                    CKTDockingPaneBase* pOther = nullptr);

  CWnd* GetSite() const { return m_pSite; }
  CKTDockingPaneLayout* GetLayout() const { return m_pLayout; }
  CKTDockingPanePaintManager* GetPaintManager() const { return m_pPaintManager; }
  CKTDockingPane* GetActivePane() const { return m_pActivePane; }
  CKTImageManager* GetImageManager() const { return m_pImageManager; }
  // The drag context; a replacement is bound to this manager (the old one
  // is deleted).
  CKTDockingPaneContext* GetDockingContext() const { return m_pDockingContext; }
  void SetDockingContext(CKTDockingPaneContext* pContext);
  // The tooltips of the containers' and frames' windows.
  CKTToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
  std::vector<KT_DOCKINGPANE_INFO>& GetPaneList() { return m_pLayout->GetPaneList(); }
  CKTDockingPaneBaseContainer* GetTopPane() const;
  CKTDockingPaneBase* GetClientPane() const;

  // Whole layouts.
  void GetLayout(CKTDockingPaneLayout* pLayout) const;
  void SetLayout(const CKTDockingPaneLayout* pLayout);
  void HideAllPanes(BOOL bHide);
  void ResetLayout();
  BOOL ExchangeLayout(CKTPropExchange* pPX);

  // Themes.
  void SetTheme(int nTheme);
  void SetCustomTheme(CKTDockingPanePaintManager* pPaintManager);
  int GetCurrentTheme() const;

  // Icons.
  void SetImageManager(CKTImageManager* pImageManager);
  void SetIcon(int nPaneId, HICON hIcon);
  // The 16x16 images of a bitmap resource become the icons of the panes
  // listed (ids of 0 or less skip their image); FALSE, storing nothing,
  // when the bitmap does not hold exactly nCount images.
  BOOL SetIcons(UINT nIDBitmap, const int* pPaneIds, int nCount, COLORREF clrMask);
  CKTImageManagerIcon* GetIcon(int nIconId, int nWidth) const;
  void ClearIcons();

  // Options.
  void SetHideClient(BOOL bHide);
  BOOL IsClientHidden() const { return m_bHideClient; }
  void SetLockSplitters(BOOL bLock);
  // Floating frames: their opacity while they do not hold the focus,
  // activation together with the site frame, the themed look.
  void SetFloatingFramesOpacity(int nOpacity);
  void SetSyncActiveFloatingFrames(BOOL bSync);
  void SetThemedFloatingFrames(BOOL bThemed);
  // Registers with the thread's keyboard hook (flags 0 drops it).
  void EnableKeyboardNavigation(DWORD dwFlags);
  static void SetAnimationDelay(double dDelay, int nDuration, int nInterval);
  static double GetAnimationDelay(int* pDuration = nullptr, int* pInterval = nullptr);

  void RecalcFrameLayout(const CKTDockingPaneBase* pNode, BOOL bDelay = FALSE);
  void RedrawPanes();
  void NormalizeSplitters();

  // ---- Docking operations ----
  CKTDockingPane* CreatePane(int nId, CRect rc, int nDirection, CKTDockingPaneBase* pNeighbour = nullptr);
  void DockPane(CKTDockingPaneBase* pNode, int nDirection, CKTDockingPaneBase* pNeighbour = nullptr);
  CKTDockingPaneMiniWnd* FloatPane(CKTDockingPaneBase* pNode, CRect rc);
  void AttachPane(CKTDockingPaneBase* pNode, CKTDockingPaneBase* pTarget);
  // A new side panel holding the node's panes at the side and rectangle
  // (relative to the docking area); none when the node holds no pane.
  CKTDockingPaneBase* DockAsSidePanel(CKTDockingPaneBase* pNode, int nDirection, CRect rc);
  void ToggleDocking(CKTDockingPaneBase* pNode);
  BOOL TogglePaneDocking(CKTDockingPane* pPane, CKTDockingPaneBase* pHolder);
  void HidePane(CKTDockingPaneBase* pNode);
  void ToggleAutoHide(CKTDockingPaneBase* pNode);
  void ShowPane(CKTDockingPane* pPane, BOOL bSetFocus = TRUE);
  void ShowPane(int nId, BOOL bSetFocus = TRUE) { ShowPane(FindPane(nId), bSetFocus); }
  void ClosePane(CKTDockingPane* pPane);
  void DestroyPane(CKTDockingPane* pPane);
  CKTDockingPane* FindPane(int nId) const;
  CKTDockingPaneBaseContainer* FindHolder(const CKTDockingPane* pPane, BOOL bFloating) const;
  void UpdateHolders();
  BOOL ActivateNextPane(CKTDockingPane* pPane, BOOL bForward);
  // The pane menu: one item, the move command, at the pane's caption.
  void ShowPaneMenu(CKTDockingPane* pPane);
  int GetPaneDirection(const CKTDockingPaneBase* pNode) const;
  // Where the node would lie docked beside the target (the top container
  // when none) in the direction, on the screen; empty when it cannot.
  CRect GetDockingRect(CKTDockingPaneBase* pNode, int nDirection, CKTDockingPaneBase* pTarget) const;
  // Left and right exchanged when the site lays out right to left.
  int MirrorDirection(int nDirection) const;
  // Shows a node after a drop: its group's pane, its sliding window or
  // its frame.
  void BringPaneToFront(CKTDockingPaneBase* pNode);

  // ---- Options (plain fields) ----
  DWORD m_dwDefaultPaneOptions = 0;
  CSize m_szClientMin{60, 60};
  BOOL m_bCloseGroupOnButtonClick = FALSE;
  BOOL m_bHideGroupOnButtonClick = TRUE;
  BOOL m_bShowMaximizeButton = FALSE;
  int m_nTabCloseButtons = 0;
  int m_nCaptionDirection = 0;
  BOOL m_bSplitterTracker = TRUE;
  BOOL m_bSendInitialUpdate = TRUE;
  BOOL m_bSyncActiveFloatingFrames = TRUE;
  BOOL m_bThemedFloatingFrames = FALSE;
  int m_nFloatingFramesOpacity = 255;
  int m_nClientMargin = 0;
  BOOL m_bScrollableAutoHideStrips = FALSE;
  int m_nMinimumPaneSize = 22;
  BOOL m_bAlphaDragPreview = FALSE;
  BOOL m_bShowDragStickers = FALSE;
  BOOL m_bLiveFloatingDrag = FALSE;
  BOOL m_bSnapFloatingFrames = FALSE;
  int m_nSnapDistance = 15;
  BOOL m_bSidePanelDocking = FALSE;
  CRect m_rcSideDockingMargins{0, 0, 0, 0};
  int m_nStickerStyle = 1;
  BOOL m_bDragSizeAllCursor = FALSE;
  // The caption of a floating frame holding more than one group.
  CString m_strDefaultFrameTitle;
  // The class the window selector is made from.
  CRuntimeClass* m_pWindowSelectClass = nullptr;

  BOOL IsLockSplitters() const { return m_bLockSplitters; }
  DWORD GetKeyboardNavigation() const { return m_dwKeyboardNavigation; }
  BOOL IsLayoutDone() const { return m_bLayoutDone; }
  BOOL IsInitialUpdateDone() const { return m_bInitialUpdateDone; }
  const CString& GetMoveText() const { return m_strMove; }

  // Accessibility: the manager lists the panes as its children.
  CCmdTarget* GetCmdTarget() override { return this; }
  HRESULT get_accParent(IDispatch** ppdispParent) override;
  HRESULT get_accChildCount(LONG* pcountChildren) override;
  HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
  HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
  HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) override;
  HRESULT accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override;

 protected:
  // System commands (next/previous window, Alt+'-') and destruction.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The size-parent pass: lays the tree out around the view.
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  LRESULT OnInitialUpdate(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysColorChange();
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  DECLARE_MESSAGE_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  // Takes a pane out of its container, or makes a fresh copy of another
  // node (containers move their panes into it).
  CKTDockingPaneBase* DetachNode(CKTDockingPaneBase* pNode);
  void InsertDockedNode(CKTDockingPaneBase* pNode, int nDirection, CKTDockingPaneBase* pNeighbour);

  CWnd* m_pSite = nullptr;
  CKTDockingPaneLayout* m_pLayout = nullptr;
  CKTDockingPanePaintManager* m_pPaintManager = nullptr;
  CKTDockingPane* m_pActivePane = nullptr;
  CKTImageManager* m_pImageManager = nullptr;
  CKTToolTipContext* m_pToolTipContext = nullptr;
  CKTDockingPaneContext* m_pDockingContext = nullptr;
  BOOL m_bOleInitialized = FALSE;
  CKTDockingPaneLayout* m_pSavedLayout = nullptr;
  HWND m_hwndLastFocus = nullptr;
  BOOL m_bAttachInProgress = FALSE;
  BOOL m_bLayoutDone = FALSE;
  BOOL m_bInitialUpdateDone = FALSE;
  BOOL m_bLockSplitters = FALSE;
  BOOL m_bHideClient = FALSE;
  DWORD m_dwKeyboardNavigation = 0;
  CString m_strMove;
};
