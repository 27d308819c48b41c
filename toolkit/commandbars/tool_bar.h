// CKTToolBar: a command bar of type 1 that the manager docks into one of
// the frame's dock bars or floats in a small popup window with a caption
// strip. It lays its controls out in rows, ends in the expand button (a
// chevron whose popup lists what did not fit, and the add-or-remove lists)
// when docked, offers a close button while floating, may be filled from an
// RT_TOOLBAR resource, reset to the snapshot of its controls, and tells the
// site when it is shown or hidden. The menu bar derives from it.
//
// Dragging by the gripper, resizing at the floating borders and double-click
// toggling belong to the toolbar's dock context. The toolbar keeps what the
// context remembers: the rectangle it was last docked at (dock-bar client
// coordinates, empty without one), the dock position and the floating
// point. tool_bar_internal.h maps the files.
#pragma once

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control_button.h"

class CKTDockBar;
class CKTPopupBar;

// The toolkit's own command ids of the toolbar's buttons and lists.
#define KT_ID_ADDORREMOVE 9122
#define KT_ID_RESETTOOLBAR 9123
#define KT_ID_TOOLBAR_EXPAND 9148
#define KT_ID_TOOLBAR_CLOSE 9149

class CKTDockContext;

class CKTToolBar : public CKTCommandBar {
  DECLARE_SERIAL(CKTToolBar)

 public:
  // The chevron at the end of a docked toolbar (a popup control).
  class CControlExpandButton : public CKTControlPopup {
    DECLARE_DYNCREATE(CControlExpandButton)

   public:
    CControlExpandButton();
    // Fills its popup with what did not fit and the add-or-remove lists.
    BOOL OnSetPopup(BOOL bPopup) override;
    void Draw(CDC* pDC) override;
  };
  // The close button of a floating toolbar's caption: hides the bar.
  class CControlCloseButton : public CKTControlButton {
    DECLARE_DYNCREATE(CControlCloseButton)

   public:
    CControlCloseButton();
    void OnExecute() override;
    void Draw(CDC* pDC) override;
  };
  // An entry of the add-or-remove list: the control it stands for, or the
  // toolbar it resets.
  class CControlButtonCustomize : public CKTControlButton {
    DECLARE_DYNCREATE(CControlButtonCustomize)

   public:
    void OnExecute() override;
    CKTControl* m_pControl = nullptr;  // referenced
    CKTToolBar* m_pToolBar = nullptr;  // not referenced
    ~CControlButtonCustomize() override;
  };

  CKTToolBar();
  ~CKTToolBar() override;

  // ---- The command bar's operations
  // Makes the id the bar id and, on success, the controls' snapshot.
  BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE) override;
  void SetVisible(BOOL bVisible) override;
  BOOL IsVisible() const override { return m_bVisible; }
  // 0-3 dock through the manager, 4 floats.
  BOOL SetPosition(int nPosition) override;
  void OnRecalcLayout() override;
  CRect GetBorders() override;
  int OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  // The floating layout (caption strip, close and expand buttons).
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  void Copy(CKTCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTCommandBar* Clone(BOOL bRecursive) override;
  // The command bar's keys, then "BuiltIn", "TearOff", "Closeable",
  // "ContextMenuPresent" and "CustomizeDialogPresent" (command_bar_persist.cpp).
  void DoPropExchange(CKTPropExchange* pPX) override;

  // ---- Its own virtual operations
  virtual CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0);
  virtual void Reset(BOOL bShowWarning);
  // Creates the window when needed and gives it the floating or docked
  // style; FALSE when it cannot be created.
  virtual BOOL PrepareWindow(CWnd* pSite, BOOL bFloating);
  virtual void OnPaintManagerChanged();
  virtual BOOL ShouldSaveControls();
  virtual void MergeLoadedBar(CKTToolBar* pLoaded, BOOL bSilent);
  virtual void PrepareCustomizeEntry(CKTControl* pControl);
  // A bar that sizes itself to a frame stretched at a border (hit code 10
  // to 17, screen coordinates): the dialog bar. A plain toolbar is
  // stretched through its layout and ignores it.
  virtual void MoveResize(const CRect& rcFrame, int nHitTest);

  // ---- Not virtual
  // A plain child toolbar of a window, outside any dock bar.
  BOOL CreateToolBar(DWORD dwStyle, CWnd* pParent, UINT nID = AFX_IDW_TOOLBAR);
  void SetPreviewMode(BOOL bPreview);
  // The add-or-remove list of this toolbar's controls.
  void FillAddOrRemoveList(CKTPopupBar* pPopup);
  CKTDockBar* GetDockBar() const { return m_pDockBar; }
  void SetDockBar(CKTDockBar* pDockBar) { m_pDockBar = pDockBar; }
  BOOL IsBuiltIn() const { return m_bBuiltIn; }
  void SetBuiltIn(BOOL bBuiltIn) { m_bBuiltIn = bBuiltIn; }
  BOOL IsTearOff() const { return m_bTearOff; }
  void SetTearOff(BOOL bTearOff) { m_bTearOff = bTearOff; }
  BOOL IsShowExpandButton() const { return m_bShowExpandButton; }
  void ShowExpandButton(BOOL bShow) { m_bShowExpandButton = bShow; }
  BOOL IsContextMenuPresent() const { return m_bContextMenuPresent; }
  void SetContextMenuPresent(BOOL bPresent) { m_bContextMenuPresent = bPresent; }
  // What a dock context keeps.
  BOOL HasDockContext() const { return m_pDockContext != nullptr; }
  CKTDockContext* GetDockContext() const { return m_pDockContext; }
  CRect GetMRUDockRect() const { return m_rcMRUDock; }
  void SetMRUDockRect(const CRect& rc) { m_rcMRUDock = rc; }
  int GetMRUDockPosition() const { return m_nMRUDockPosition; }
  void SetMRUDockPosition(int nPosition) { m_nMRUDockPosition = nPosition; }
  CPoint GetMRUFloatPoint() const { return m_ptMRUFloat; }
  void SetMRUFloatPoint(CPoint pt) { m_ptMRUFloat = pt; }
  CKTControl* FindControlById(int nId) const;
  // Clears the visible flag without hiding anything (the manager's removal).
  void ForgetVisible() { m_bVisible = FALSE; }
  // Sets the visible flag alone (a restored dock state).
  void SetVisibleFlag(BOOL bVisible) { m_bVisible = bVisible; }

 protected:
  // ---- Window messages (tool_bar_mouse.cpp)
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnClose();
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  // The gripper strip of a docked bar, client coordinates; empty when none.
  CRect GetGripperRect();
  CKTControl* EnsureButton(int nId);
  // A control hidden by wrapping (hide flags exactly 2).
  BOOL HasWrappedControl() const;

  CKTDockBar* m_pDockBar = nullptr;   // not owned
  CKTDockContext* m_pDockContext = nullptr;  // owned; null for a plain child toolbar
  BOOL m_bBuiltIn = TRUE;
  BOOL m_bTearOff = FALSE;
  BOOL m_bVisibleBeforePreview = FALSE;
  BOOL m_bInPreview = FALSE;
  BOOL m_bShowExpandButton = TRUE;
  BOOL m_bContextMenuPresent = TRUE;
  BOOL m_bCustomizeDialogPresent = TRUE;  // the bar is offered in the customise dialog
  BOOL m_bInRecalcLayout = FALSE;
  HWND m_hWndLostFocus = nullptr;
  CRect m_rcMRUDock;                  // dock-bar client coordinates; empty: docked without one
  int m_nMRUDockPosition = ktBarTop;
  CPoint m_ptMRUFloat = CPoint(100, 100);
};
