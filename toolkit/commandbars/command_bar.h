// CKTCommandBar: the window every command bar derives from (menu bar,
// toolbars, popup bars, the combo box's drop-down bars, and in other parts
// of the toolkit the dialog bar and the ribbon). A bar is a reference-counted
// window object: whoever stores a pointer to it adds a reference, the last
// release destroys the window and deletes the object. It listens to the
// thread's keyboard hook while it tracks, is one of the bars the thread's
// mouse manager tracks, and carries the accessibility interface.
//
// A bar normally belongs to a command-bars manager (CKTCommandBars), found
// by walking up the parent bars, which supplies the site window, options,
// tooltip context and the customise drag tracker; a bar without one falls
// back on its own settings and on the process-wide defaults.
//
// A bar owns one controls collection (CKTControls), measures and draws its
// controls through the paint manager, runs the update-command-UI pass over
// them (CCommandBarCmdUI below), imports menus, and answers accessibility
// clients for itself and its controls. Tracking and selection of controls
// by mouse and keyboard, the customise drag's drop positions and the
// insertion marker come with the popup bars, menu bar and toolbars, which
// also lay out; the base lays nothing out. command_bar_internal.h maps the
// files.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/com/ole_dragdrop.h"
#include "toolkit/commandbars/command_bar_animation.h"
#include "toolkit/commandbars/command_bars_defs.h"
#include "toolkit/foundation/accessible.h"
#include "toolkit/foundation/hook_manager.h"
#include "toolkit/foundation/tracked_bar.h"

class CKTCommandBars;
class CKTCommandBarList;
class CKTCommandBarKeyboardTip;
class CKTControl;
class CKTControlPopup;
class CKTControls;
class CKTImageManager;
class CKTPaintManager;
class CKTPropExchange;
class CKTToolTipContext;
class CKTToolBar;
struct CKTCommandBarsExchangeParam;

class CKTCommandBar : public CWnd, public CKTHookManagerHookAble, public CKTAccessible, public CKTTrackedBar {
  DECLARE_SERIAL(CKTCommandBar)

 public:
  // Bits of the delayed work OnIdleUpdate carries out.
  enum DelayedWork { delayLayout = 1, delayRedraw = 2 };

  CKTCommandBar();
  ~CKTCommandBar() override;

  // ---- Hierarchy and services (command_bar.cpp)
  // The first manager found on this bar and up its parent bars, or null.
  CKTCommandBars* GetCommandBars() const;
  // The last bar of the parent chain (this bar when it has no parent).
  CKTCommandBar* GetRootParent() const;
  BOOL IsCustomizeMode() const;
  // The manager's site; without a manager the root bar's own site, else its
  // owner (or parent) window, else the thread's main window.
  CWnd* GetSite() const;
  // Up the parent chain: the first owner site set, or the owner window of a
  // bar that has one; at the top, the last bar's site.
  CWnd* GetOwnerSite() const;
  // The site when it is a frame window, else null.
  CFrameWnd* GetFrameSite() const;
  // The frame site is in Shift+F1 help mode.
  BOOL IsSiteHelpMode() const;
  // Relays one message of the bar's window to the tooltip context.
  void FilterToolTipMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Redraw(NULL, TRUE) on this bar and every bar up the parent chain.
  void RedrawParentBars();

  // ---- Paint and image managers (command_bar_paint.cpp)
  // Own, else the manager's, else the root bar's own, else the current one
  // (the default theme is made when there is none).
  CKTPaintManager* GetPaintManager() const;
  // Takes the caller's reference (the old one is released) and refreshes
  // its metrics.
  void SetPaintManager(CKTPaintManager* pPaintManager);
  // Own, else the manager's, else the root bar's own, else the process's.
  CKTImageManager* GetImageManager() const;
  // Takes the caller's reference (the old one is released).
  void SetImageManager(CKTImageManager* pImageManager);

  // ---- Controls (command_bar.cpp)
  // SetControls releases the old collection and becomes the new one's
  // parent (the caller's reference passes to the bar).
  void SetControls(CKTControls* pControls);
  int GetControlCount() const;
  // Null out of range.
  CKTControl* GetControl(int nIndex) const;
  // Closes the open popup (its control's OnSetPopup(FALSE)) and, for an
  // index, enters tracking mode 2, selects the control and opens its popup;
  // -1 only closes. FALSE for the index already open, a missing or disabled
  // control, or a popup that did not open.
  BOOL SetPopupControl(int nIndex, BOOL bKeyboard);
  // One button per id in order (0 marks that the next control begins a
  // group); the site hears 0x285E before and 0x285F after each. TRUE.
  BOOL SetButtons(const UINT* pIds, int nCount);
  // The control under a client point (visible controls only), or -1.
  int HitTestIndex(CPoint point) const;
  // A wheel turn at a screen point goes to the control under it, else to
  // the selected one; TRUE when that control scrolled.
  BOOL RouteMouseWheel(UINT nFlags, short zDelta, CPoint ptScreen);
  // The control whose command loop ran last (its status text is not shown
  // again when it is deselected).
  void SetLastExecuted(int nIndex) { m_nLastExecuted = nIndex; }
  BOOL IsTrackingByMouse() const { return m_bTrackingByMouse; }
  void SetTrackingByMouse(BOOL bByMouse) { m_bTrackingByMouse = bByMouse; }
  BOOL IsRightButtonSelect() const { return m_bRightButtonSelect; }
  void SetRightButtonSelect(BOOL bSelect) { m_bRightButtonSelect = bSelect; }
  void SetHoverTracking(BOOL bHover) { m_bHoverTracking = bHover; }
  BOOL IsCloseable() const { return m_bCloseable; }
  void SetCloseable(BOOL bCloseable) { m_bCloseable = bCloseable; }
  // A message sent with the status text of a control: the description
  // (WM_SETMESSAGESTRING) or, empty, the idle prompt (WM_POPMESSAGESTRING).
  void ShowStatusText(const CString& strText);
  // Typed characters while keyboard tips show; beeps until bars show tips.
  // Typing while the bar's keyboard tips show: tips whose next letter is
  // the key stay, the others go; a tip typed whole acts (command_bar_tips.cpp).
  void ProcessKeyboardTipsKey(UINT nChar);
  // The keyboard tips' timer: the last tracked bar without tips shown gets
  // them at level 1.
  void OnKeyboardTipsTimer();
  // The bar entered tracking by keyboard.
  BOOL IsTrackingByKeyboard() const { return m_nModeValue != 0; }
  // The mnemonic match from after the selected control: an explicit "&"
  // wins (a second explicit one sets *pDuplicate), else the first caption
  // letter (*pDuplicate when more than one); -1 for none.
  int FindMnemonicControl(UINT nChar, BOOL* pDuplicate);
  // Paints the customise insertion marker, when one is shown, with
  // PATINVERT strokes.
  void DrawInsertMarker(CDC* pDC);
  // The tooltip of the control under a point, for the tooltip context.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;

  // ---- Fields
  void SetCommandBars(CKTCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  // The site of a bar without a manager.
  void SetSite(CWnd* pSite) { m_pSite = pSite; }
  // The window that receives this bar's commands.
  void SetOwnerSite(CWnd* pOwnerSite) { m_pOwnerSite = pOwnerSite; }
  UINT GetBarID() const { return m_nBarID; }
  void SetBarID(UINT nBarID) { m_nBarID = nBarID; }
  int GetType() const { return m_nType; }
  int GetPosition() const { return m_nPosition; }
  // The position field alone; the manager's docking and floating move bars.
  void SetPositionField(int nPosition) { m_nPosition = nPosition; }
  DWORD GetFlags() const { return m_dwFlags; }
  // Flags = (Flags | dwAdd) & ~dwRemove.
  void SetFlags(DWORD dwAdd, DWORD dwRemove = 0) { m_dwFlags = (m_dwFlags | dwAdd) & ~dwRemove; }
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  CString GetTitle() const { return m_strTitle; }
  // Stores the title (null: empty) and redraws the whole bar; the text of
  // an existing window is left as it is.
  void SetTitle(LPCTSTR lpszTitle);
  int GetWidthLimit() const { return m_nWidthLimit; }
  void SetWidthLimit(int nWidthLimit) { m_nWidthLimit = nWidthLimit; }
  void ShowGripper(BOOL bShow);
  BOOL IsGripperVisible() const { return (m_dwStyle & CBRS_GRIPPER) != 0; }
  // The window is laid out right to left (WS_EX_LAYOUTRTL or WS_EX_RTLREADING).
  BOOL IsLayoutRTL() const;
  void SetCustomizable(BOOL bCustomizable) { m_bCustomizable = bCustomizable; }
  void SetIconSize(CSize size) { m_szIcons = size; }
  void SetButtonSize(CSize size) { m_szButtons = size; }
  int GetShowTextBelowIcons() const { return m_nShowTextBelowIcons; }
  void SetShowTextBelowIcons(int nShow) { m_nShowTextBelowIcons = nShow; }
  int GetDefaultButtonStyle() const { return m_nDefaultButtonStyle; }
  void SetDefaultButtonStyle(int nStyle) { m_nDefaultButtonStyle = nStyle; }
  // 0 no, 1 yes, 2 as the options say (no without a manager).
  BOOL IsTextBelowIcons() const;
  // The options' large icon size, else the paint manager's large default.
  CSize GetLargeIconSize() const;
  // The bar's own text orientation (1 vertical, 2 horizontal), 0 none.
  int GetTextOrientation() const { return m_nTextOrientation; }
  void SetTextOrientation(int nOrientation) { m_nTextOrientation = nOrientation; }
  // The gaps between controls within a row (cx) and between rows (cy).
  CSize GetControlSpacing() const { return m_szControlSpacing; }
  // The width the bar had last (toolbars keep it as they are resized).
  int GetMRUWidth() const { return m_nMRUWidth; }
  void SetMRUWidth(int nWidth) { m_nMRUWidth = nWidth; }
  BOOL IsWrappedLayout() const { return m_bWrappedLayout; }
  void SetWrappedLayout(BOOL bWrapped) { m_bWrappedLayout = bWrapped; }
  // Popup bars: the icon column is doubled, the columns wrapped.
  BOOL IsDoubleGripper() const { return m_bDoubleGripper; }
  void SetDoubleGripper(BOOL bDouble) { m_bDoubleGripper = bDouble; }
  BOOL IsMultiColumn() const { return m_bMultiColumn; }
  void SetMultiColumn(BOOL bMultiColumn) { m_bMultiColumn = bMultiColumn; }
  // The root bar of a popup menu shown to return the chosen command: where
  // the id goes instead of being sent.
  int* GetReturnCmd() const { return m_pReturnCmd; }
  void SetReturnCmd(int* pReturnCmd) { m_pReturnCmd = pReturnCmd; }
  BOOL IsRecursePopup() const { return m_bRecursePopup; }
  void SetRecursePopup(BOOL bRecurse) { m_bRecursePopup = bRecurse; }
  BOOL IsNoNotify() const { return m_bNoNotify; }
  void SetNoNotify(BOOL bNoNotify) { m_bNoNotify = bNoNotify; }
  int GetTrackingMode() const { return m_nTrackingMode; }
  // The window that gets the focus back when an edit control stops
  // editing; null until an edit control takes the focus.
  HWND GetFocusReturn() const { return m_hWndFocusReturn; }
  void SetFocusReturn(HWND hWnd) { m_hWndFocusReturn = hWnd; }
  int GetSelectedIndex() const { return m_nSelected; }
  int GetPopupedIndex() const { return m_nPopuped; }
  CKTControls* GetControls() const { return m_pControls; }
  CKTToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
  // A registered context menu (the popup bars of the manager's list).
  BOOL IsContextMenu() const { return m_bContextMenu; }
  void SetContextMenu(BOOL bContextMenu) { m_bContextMenu = bContextMenu; }
  // While the lock is above 0, Redraw only marks the redraw as pending; the
  // next idle update paints.
  void LockRedraw() { ++m_nLockRedraw; }
  void UnlockRedraw() { --m_nLockRedraw; }
  int GetRedrawLock() const { return m_nLockRedraw; }
  // The bar's own fade switch; turning it on or off redraws the whole bar.
  void EnableAnimation(BOOL bEnable = TRUE);
  BOOL IsAnimationEnabled() const { return m_pAnimation->GetAnimate(); }
  // Paint through the cache even while nothing fades.
  void SetAnimationOption(BOOL bKeepCache) { m_pAnimation->SetKeepCache(bKeepCache); }
  CKTCommandBarAnimation* GetAnimation() const { return m_pAnimation; }
  DWORD GetDelayedWork() const { return m_dwDelayed; }
  // How controls and collections ask for a later layout.
  void DelayLayout() { m_dwDelayed |= delayLayout; }

  // ---- Virtual operations, in this order after the window's own. The base
  // answers stand for a bar without controls.
  // Marks the bar for a redraw at the next idle update.
  virtual void DelayRedraw();
  // Enters (1 keyboard or menu mode, 2 a popup opened by the mouse) or
  // leaves (0) tracking; TRUE when the tracking state changed.
  virtual BOOL SetTrackingMode(int bMode, BOOL bSelection = TRUE, BOOL bKeyboard = FALSE);
  // FALSE for a null or invalid menu; otherwise (optionally after removing
  // the controls) the menu's items become controls, the frame is told to
  // lay out, and TRUE.
  virtual BOOL LoadMenu(CMenu* pMenu, BOOL bRemoveControls = TRUE);
  // Selects the control at an index (-1: none); FALSE when nothing changed
  // or there is no such control.
  virtual BOOL SetSelected(int nIndex, int nSelectMode = 0);
  // The controls from an RT_TOOLBAR resource (SetButtons) and, with
  // bLoadIcons, the icons of the bitmap of the same id; FALSE for id 0, a
  // missing resource or images that did not load.
  virtual BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE);
  // The bar's own icon size when set; else, with a manager, the options'
  // (popup, large or normal) falling back on the paint manager's defaults;
  // 16 by 16 without a manager.
  virtual CSize GetIconSize() const;
  // The bar's own button size when set, else the icon size plus 6 each way.
  virtual CSize GetButtonSize() const;
  // Popup bars show themselves; FALSE here.
  virtual BOOL Popup(CKTControlPopup* pControlPopup, BOOL bSelectFirst = FALSE);
  virtual void SetVisible(BOOL bVisible);
  virtual BOOL IsVisible() const;
  // Toolbars dock at 0-3 or float at 4 through the manager; FALSE here.
  virtual BOOL SetPosition(int nPosition);
  // Clears the insertion marker, then OnCustomizeDragOver.
  virtual DROPEFFECT OnCustomizeDragEnter(CKTControl* pDataObject, CPoint point);
  // Clears and redraws a marker that is shown.
  virtual void OnCustomizeDragLeave();
  // The drop effect over a point; 0 (no drop) for a bar without controls.
  virtual DROPEFFECT OnCustomizeDragOver(CKTControl* pDataObject, CPoint point);
  virtual void OnCustomizeDrop(CKTControl* pDataObject, DROPEFFECT* pDropEffect, CPoint ptDrop, CPoint ptDrag);
  virtual BOOL IsCustomizable() const { return m_bCustomizable; }
  // Subclasses lay out; nothing here.
  virtual void OnRecalcLayout();
  // Leaves tracking: SetTrackingMode(0, TRUE, FALSE).
  void OnTrackLost() override;
  // SetSelected(-1, 0).
  virtual void ClearSelection();
  virtual void OnControlSelected(BOOL bSelected, CKTControl* pControl);
  virtual CKTCommandBar* GetParentCommandBar() const;
  virtual BOOL IsDialogBar() const;
  virtual BOOL IsRibbonBar() const;
  virtual BOOL IsPopupBar() const;
  virtual void DoPropExchange(CKTPropExchange* pPX);
  // The manager's keyboard cues state; TRUE without a manager.
  virtual BOOL IsKeyboardCuesVisible() const;
  virtual void Redraw(LPCRECT lpRect = nullptr, BOOL bAnimate = TRUE);
  virtual void DrawCommandBar(CDC* pDC, CRect rcClipBox);
  virtual void EnsureVisible(CKTControl* pControl);
  virtual CRect GetBorders();
  // Fills the bar's background.
  virtual void FillCommandBarEntry(CDC* pDC);
  // 0; popup bars report the resize mode of their gripper.
  virtual int GetResizeMode() const;
  virtual void CreateKeyboardTips();
  virtual void OnKeyboardTip(CKTCommandBarKeyboardTip* pTip);
  // A key from the keyboard hook while the bar tracks: 0 not handled, 1
  // handled, 2 pass it on.
  virtual int OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam);
  virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
  virtual BOOL HandleNavigationKey(int nKey);
  // Sets the layout-pending bit and forgets the selected and popuped
  // controls.
  virtual void OnControlsChanged();
  // Takes the other bar's own fields (kind, position, ids, flags, style,
  // title, sizes, manager) and copies of its controls (recursive copies
  // clone the popup bars too).
  virtual void Copy(CKTCommandBar* pCommandBar, BOOL bRecursive = FALSE);
  // 1 when a screen point is on the bar, else 0 (a popup-position bar with a
  // window region answers 0 outside the region).
  virtual int MouseHitTest(CPoint point) const;
  virtual void UpdateShortcuts();
  virtual void GenerateCommandBarList(DWORD& nID, CKTCommandBarList* pCommandBarList,
                                      CKTCommandBarsExchangeParam* pParam);
  virtual void RestoreCommandBarList(CKTCommandBarList* pCommandBarList);
  // Leaves tracking, stops listening to hooks, and destroys the window: the
  // bar leaves its manager. The last release then deletes it.
  virtual void OnRemoved();
  // -1: no opinion on the control's enabled state.
  virtual int IsControlEnabled(const CKTControl* pControl) const;
  // Where a dragged control would drop: the index (-1 none), whether after
  // it, and the insertion marker in client coordinates.
  virtual void FindDropIndex(CKTControl* pDataObject, CPoint pt, CRect* pRect, int* pIndex, BOOL* pbAfter);
  // The idle work: with the window shown, the command-UI update, then a
  // pending redraw, then a pending layout. Returns 0.
  virtual LRESULT OnIdleUpdate(WPARAM wParam, LPARAM lParam);
  virtual BOOL PreviewMnemonicKey(UINT nKey);
  virtual void OnPopupRButtonUp(CKTCommandBar* pCommandBar, CPoint point);
  // A new bar of this one's class with Copy(this, bRecursive); the caller
  // owns its reference. Null when the class cannot be created.
  virtual CKTCommandBar* Clone(BOOL bRecursive);

  // ---- Not virtual: the update passes of OnIdleUpdate (command_bar_update.cpp)
  // Shows or hides controls by the active document template.
  void UpdateDocTemplateControls();
  // The update-command-UI pass over the controls.
  void OnUpdateCmdUI();

  // The command-UI object of the update pass: it sets the control's state.
  class CCommandBarCmdUI : public CCmdUI {
   public:
    // Linked to an action: enabled -1 (the action's) or 0. Otherwise the
    // value, and disabling unchecks unless SetCheck came in this update.
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(LPCTSTR lpszText) override;

    CKTControl* m_pControl = nullptr;
    BOOL m_bCheckChanged = FALSE;
  };

  // ---- Accessibility (command_bar_access.cpp): the controls are the
  // children, child id = index + 1.
  HRESULT get_accParent(IDispatch** ppdispParent) override;
  HRESULT get_accChildCount(LONG* pcountChildren) override;
  HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
  HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
  HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) override;
  HRESULT accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override;

  // ---- The window's overrides
  // Every message goes to the tooltip context first.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Holds a reference on the bar while one of its messages is handled, so
  // that a handler that removes the bar from its manager does not delete it
  // under the handler's feet.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Destroys the window when there is one, then deletes the bar.
  void OnFinalRelease() override;
  CCmdTarget* GetCmdTarget() override { return this; }

  // ---- Listener and tracked-bar answers (command_bar_keyboard.cpp, _mouse.cpp)
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  HWND GetTrackedHwnd() const override { return m_hWnd; }
  int OnMouseHitTest(POINT ptScreen) override { return MouseHitTest(ptScreen); }
  void OnTrackedDeselect() override { ClearSelection(); }
  void OnTrackedMouseMove(UINT nFlags, POINT ptClient) override;

 protected:
  // ---- Message handlers (command_bar_notify.cpp, command_bar_paint.cpp)
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  DECLARE_INTERFACE_MAP()

 protected:
  // Tracking steps (command_bar_keyboard.cpp).
  void EnterTracking(BOOL bSelection, BOOL bKeyboard);
  void LeaveTracking(BOOL bSelection);
  void HideFocusCaret();
  void ShowFocusCaret();
  // What the destructor and OnRemoved share: out of tracking, hooks and the
  // mouse manager's memory.
  void DetachFromInput();
  // The keys of the hook after the site heard of them.
  int HandleHookKey(UINT nChar, LPARAM lParam);
  // Arrow keys of a horizontal bar (top, bottom, floating, popup toolbar)
  // move along it.
  BOOL IsHorizontalForKeys() const;
  int GetArrowCode(UINT nChar) const;
  BOOL MoveBetweenRows(BOOL bForward);

  // ---- Mouse messages (command_bar_mouse.cpp)
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  // The mouse-move rule: whether the bar reacts to the mouse now.
  BOOL IsMouseMoveAccepted() const;
  // The Alt-drag of a control outside customise mode.
  void AltDragControl(CKTControl* pControl, CPoint point);

  BOOL m_bMouseLockExempt = FALSE;   // keeps reacting to the mouse while the mouse manager is locked
  BOOL m_bHoverTracking = TRUE;      // mouse moves count while one of its popups is open
  BOOL m_bHideCaret = TRUE;          // entering tracking hides the focus window's caret
  int m_nWidthLimit = 32767;         // widest the layout may make the bar
  int m_nSelected = -1;              // the hot control, -1 none
  int m_nPopuped = -1;               // the control whose popup is open, -1 none
  HWND m_hWndCaret = nullptr;        // whose caret was hidden when tracking began
  HWND m_hWndFocusReturn = nullptr;  // focus after an edit control's editing
  UINT m_nBarID = 0;
  BOOL m_bVisible = TRUE;            // shown state of a bar that can be hidden (toolbars)
  int m_nTrackingMode = 0;           // 0 none, 1 keyboard or menu mode, 2 a popup opened by the mouse
  CWnd* m_pSite = nullptr;           // site of a bar without a manager
  DWORD m_dwDelayed = 0;             // DelayedWork bits
  DWORD m_dwFlags = 0;
  DWORD m_dwStyle = CBRS_GRIPPER;    // control-bar style bits
  CString m_strTitle;
  int m_nType = ktBarTypeNormal;
  CKTControls* m_pControls = nullptr;  // owned, referenced
  int m_nPosition = ktBarNone;
  CKTCommandBars* m_pCommandBars = nullptr;  // not referenced
  CWnd* m_pOwnerSite = nullptr;
  CSize m_szIcons = CSize(0, 0);     // (0, 0): the options' or the default size
  CSize m_szButtons = CSize(0, 0);   // (0, 0): icon size plus 6 each way
  int m_nShowTextBelowIcons = 2;     // 0 no, 1 yes, 2 as the options say
  BOOL m_bRightButtonSelect = FALSE; // root of a popup menu shown with the right-button option
  BOOL m_bNoNotify = FALSE;          // root of a popup menu shown with the no-notify option
  BOOL m_bRecursePopup = FALSE;      // root of a popup menu shown with the recurse option
  int m_nModeValue = 0;              // last selection mode (non-zero: by keyboard)
  BOOL m_bCustomizable = TRUE;
  CRect m_rcMarker;                  // customise insertion marker, client coordinates
  BOOL m_bMarkerHorizontal = FALSE;
  int* m_pReturnCmd = nullptr;       // root of a popup menu shown with the return-command option
  BOOL m_bTrackingByMouse = FALSE;   // tracking began without keyboard and without selection
  int m_nLockRedraw = 0;
  CKTCommandBarAnimation* m_pAnimation = nullptr;  // owned; every paint goes through it
  CKTPaintManager* m_pPaintManager = nullptr;  // own, referenced; null: inherited
  CKTImageManager* m_pImageManager = nullptr;  // own, referenced; null: inherited
  BOOL m_bWrappedLayout = FALSE;     // the controls' layout wrapped rows or columns
  int m_nDefaultButtonStyle = 0;
  CKTToolTipContext* m_pToolTipContext = nullptr;  // the manager's, referenced
  int m_nLastExecuted = -1;          // control last executed from a pressed-button loop
  // Used by popup bars: the bar is a registered context menu, its icon
  // column is doubled, its controls stand in more than one column.
  BOOL m_bContextMenu = FALSE;
  BOOL m_bDoubleGripper = FALSE;
  BOOL m_bMultiColumn = FALSE;
  // Set by subclasses: the text orientation of their controls (0: by the
  // position), the gaps between controls and rows, the width last used.
  int m_nTextOrientation = 0;
  CSize m_szControlSpacing = CSize(0, 0);
  int m_nMRUWidth = 0;
  // Toolbars: the close button of a floating bar may hide it.
  BOOL m_bCloseable = FALSE;
};

// A list of bars holding one reference on each: the manager's context
// menus, and the bars gathered while state is saved or loaded.
class CKTCommandBarList : public CCmdTarget {
 public:
  explicit CKTCommandBarList(CKTCommandBars* pCommandBars = nullptr) : m_pCommandBars(pCommandBars) {}
  // Releases every bar.
  ~CKTCommandBarList() override;
  CKTCommandBarList(const CKTCommandBarList&) = delete;
  CKTCommandBarList& operator=(const CKTCommandBarList&) = delete;

  // Appends the bar; the caller's reference passes to the list.
  virtual void Add(CKTCommandBar* pCommandBar);
  // Null outside 0..count-1.
  CKTCommandBar* GetAt(int nIndex) const;
  int GetCount() const { return static_cast<int>(m_arrBars.GetSize()); }
  BOOL Lookup(const CKTCommandBar* pCommandBar) const;
  // Removes every occurrence, releasing each.
  void Remove(CKTCommandBar* pCommandBar);
  // The first bar with that bar id, or null.
  CKTCommandBar* FindCommandBar(UINT nBarID) const;
  void RemoveAll();
  CKTCommandBars* GetCommandBars() const { return m_pCommandBars; }

 protected:
  CKTCommandBars* m_pCommandBars;
  CArray<CKTCommandBar*, CKTCommandBar*> m_arrBars;
};
