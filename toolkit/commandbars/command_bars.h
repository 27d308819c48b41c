// CKTCommandBars: the manager one frame window (its site) owns for all its
// command bars. It holds the toolbars and the menu bar, the four dock bars
// along the site's edges, the registered context menus, the options, the
// shortcut manager, the tooltip context the bars share and the customise
// drag tracker; it sees every message of the site first (OnFrameWndMsg) and
// every queued message after the site's own pre-translation
// (PreTranslateFrameMessage). Reference counted: whoever stores a pointer
// adds a reference; the last release deletes it.
//
// It selects the paint manager its bars draw with (its own, else the
// process-wide current one) and keeps the actions the controls of one
// command share.
//
// The bar classes it makes bars of are process-wide and replaceable:
// CKTToolBar, CKTMenuBar, CKTPopupBar, CKTPopupToolBar and CKTDockBar by
// default. command_bars_internal.h maps the files.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/commandbars/command_bars_defs.h"

class CKTCommandBar;
class CKTCommandBarList;
class CKTCommandBarKeyboardTip;
class CKTCommandBarsContextMenus;
class CKTCommandBarsOptions;
class CKTControl;
class CKTControlAction;
class CKTControlActions;
class CKTControls;
class CKTDockBar;
class CKTDockState;
class CKTImageManager;
class CKTKeyboardManager;
class CKTMenuBar;
class CKTMouseManager;
class CKTPaintManager;
class CKTPopupBar;
class CKTPropExchange;
class CKTShortcutManager;
class CKTStatusBar;
class CKTToolBar;
class CKTToolTipContext;
class CommandBarDragTracker;
struct CKTCommandBarsExchangeParam;

class CKTCommandBars : public CCmdTarget {
  DECLARE_DYNCREATE(CKTCommandBars)

 public:
  // Constructs in this order: the keyboard-tips array, the menu id, the
  // controls file name, the bars array, site, dock-bar slots, drag control
  // and customise flags, the drag tracker, paint and image managers, the
  // input-manager caches, the options, automation, the tooltip context
  // (without TTS_NOPREFIX), the cues, the shortcut manager, keyboard-tips
  // state, preview mode, actions, context menus, the menu-sound player, and
  // last the options' keyboard-cues mode 2 (follow the system).
  CKTCommandBars();
  // Releases and destroys what it owns, in the reverse spirit: drag control,
  // context menus, bars, dock bars, drag tracker, managers, options; stops
  // the menu-sound thread.
  ~CKTCommandBars() override;

  // ---- The process-wide bar classes every creation goes through; a class
  // may be replaced by a derived one. Null: that kind cannot be made yet.
  static CRuntimeClass* m_pToolBarClass;
  static CRuntimeClass* m_pMenuBarClass;
  static CRuntimeClass* m_pPopupBarClass;
  static CRuntimeClass* m_pPopupToolBarClass;
  static CRuntimeClass* m_pDockBarClass;
  // An object of the class when it makes a command bar, else null (an
  // object of another kind is deleted).
  static CKTCommandBar* CreateCommandBar(CRuntimeClass* pClass);
  // A new popup bar of the popup-bar class for a manager (null allowed);
  // null when the class makes none. The caller owns it.
  static CKTCommandBar* CreatePopupBar(CKTCommandBars* pCommandBars);
  // The same of the popup-toolbar class.
  static CKTCommandBar* CreatePopupToolBar(CKTCommandBars* pCommandBars);

  // ---- Virtual operations, in this order after the command target's own
  // (command_bars.cpp unless stated).
  // The bar with the menu bar's id when it is a menu bar, else null.
  virtual CKTMenuBar* GetMenuBar() const;
  // Lays out the site now, or at its next idle time (command_bars_layout.cpp).
  virtual void RecalcFrameLayout(BOOL bDelay = FALSE);
  // The id is hidden and has not been used.
  virtual BOOL IsCommandHidden(UINT nID);
  // Hidden by its command; or a popup all of whose items are hidden (by
  // this same rule) while the options hide unused popups.
  virtual BOOL IsControlHidden(CKTControl* pControl);
  // The menu resource of the active document type of an MDI site: the
  // active child's own id, or the id of the template whose shared menu it
  // shows; SetMenu's id without an active child; 0 for any other site.
  virtual UINT GetActiveMenuResourceId();
  // The toolbars context menu at a screen point (nothing in customise mode).
  virtual void ContextMenu(CKTToolBar* pToolBar, CPoint point);
  virtual CKTPopupBar* GetToolbarsPopup();
  virtual void GetHiddenControls(CKTToolBar* pViewToolBar, CKTPopupBar* pExpandBar);
  virtual void GetAddOrRemovePopup(CKTToolBar* pToolBar, CKTPopupBar* pExpandBar);
  // The toolbar goes into, or out of, the site's rebar when it has one.
  virtual void OnToolBarAdded(CKTToolBar* pToolBar);
  virtual void OnToolBarRemoved(CKTToolBar* pToolBar);
  virtual void OnTrackingModeChanged(CKTCommandBar* pCommandBar, int bMode);
  // A new toolbar docked at the top (or floating when torn off); null when
  // the toolbar class makes none.
  virtual CKTToolBar* Add(LPCTSTR lpszName, UINT nBarID, BOOL bTearOff = FALSE);
  virtual BOOL SaveCommandBarList(CKTPropExchange* pPX, CKTCommandBarList* pCommandBarList);
  virtual BOOL LoadCommandBarList(CKTPropExchange* pPX, CKTCommandBarList* pCommandBarList);
  virtual void GenerateCommandBarList(CKTCommandBarList* pCommandBarList, CKTCommandBarsExchangeParam* pParam);
  virtual void RestoreCommandBarList(CKTCommandBarList* pCommandBarList, BOOL bSilent);
  virtual void CreateKeyboardTips(CKTCommandBar* pCommandBar);

  // ---- Creation and site (command_bars.cpp, command_bars_layout.cpp)
  // Stores the site; asks its own command map whether it handles the
  // Customize command and notes whether it is laid out right to left.
  void SetSite(CWnd* pFrame);
  CWnd* GetSite() const { return m_pFrame; }
  // Creates the four dock bars as children of the site; a dock bar that
  // cannot be created throws the resource exception.
  void EnableDocking();
  // The dock bar of position 0-3, null otherwise.
  CKTDockBar* GetDockBar(int nPosition) const;
  // The dock bar that takes a screen point (20 pixels of tolerance): the
  // preferred one first, then top, bottom, left, right; null for none.
  CKTDockBar* CanDock(CPoint pt, CKTDockBar* pDockBarPreferred = nullptr) const;
  // Runs a pending idle layout of a frame site now.
  void FlushDelayedLayout();
  // The menu bar made from a menu resource; null when it cannot be made.
  CKTMenuBar* SetMenu(LPCTSTR lpszName, UINT nID);
  CKTToolBar* AddToolBarOfClass(LPCTSTR lpszName, DWORD dwFlags, CRuntimeClass* pToolBarClass);
  int GetCount() const { return static_cast<int>(m_arrBars.GetSize()); }
  // Null outside 0..count-1.
  CKTToolBar* GetAt(int nIndex) const;
  // Removes every bar, then one delayed frame layout.
  void RemoveAll();
  // Hides the bar, takes it off its dock bar, removes and releases it;
  // nothing for a bar not in the array.
  void Remove(CKTToolBar* pToolBar);
  int IndexOf(const CKTCommandBar* pBar) const;
  // The first bar with the id; null for id 0.
  CKTToolBar* GetToolBar(UINT nBarID) const;
  // The next bar with a visible window from an index in a direction (+1 or
  // -1), wrapping once; -1 for none.
  int GetNextVisibleBar(int nIndex, int nDirection) const;
  void ToggleVisible(int nIndex);
  // The first control found asking the bars from the last to the first.
  CKTControl* FindControl(int nType, UINT nId, BOOL bVisible, BOOL bRecursive) const;
  // Docks the bar into a dock bar (at a screen rectangle, or a new last
  // row); FALSE without dock bar or window.
  BOOL DockCommandBar(CKTToolBar* pToolBar, LPCRECT lpRect, CKTDockBar* pDockBar);
  BOOL DockCommandBar(CKTToolBar* pToolBar, int nPosition);
  BOOL FloatCommandBar(CKTToolBar* pToolBar);
  // Puts a bar (or, with a direction, the next visible one) into keyboard
  // tracking with its first control selected.
  BOOL SetToolBarFocus(CKTToolBar* pToolBar, int nDirection = 0);

  // ---- Popup menus (command_bars_popups.cpp). TPM_ flags; the answer is
  // 1 (0 when the popup could not show), or with TPM_RETURNCMD the id
  // chosen (0 when cancelled).
  static int TrackPopupMenu(CKTPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pSite, LPCRECT rcExclude = nullptr,
                            CWnd* pNotifyWnd = nullptr);
  int TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pNotifyWnd = nullptr,
                     LPCRECT rcExclude = nullptr);
  static int TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pSite, LPCRECT rcExclude,
                            CWnd* pNotifyWnd, CKTCommandBars* pCommandBars);
  // The registered context menu of that bar id; 0 when there is none.
  int TrackPopupMenu(UINT nContextMenuId, UINT nFlags, int x, int y, LPCRECT rcExclude = nullptr);
  // The loop that runs while a popup is open: it ends when the bar leaves
  // tracking, on a press outside the tracked bars (left queued), or on
  // WM_QUIT (posted again).
  static void RunPopupLoop(CKTCommandBar* pPopup);
  // The site's rebar child (0xE804) when it is the toolkit's rebar, else
  // null.
  CWnd* GetReBar() const;
  // The site's status-bar child (0xE801) when it is the toolkit's status
  // bar, else null.
  CKTStatusBar* GetStatusBar() const;

  // ---- Paint manager and actions (command_bars_themes.cpp)
  // The own paint manager, else the current one (the default theme is made
  // when there is none).
  CKTPaintManager* GetPaintManager() const;
  // Takes the caller's reference (the old own one is released), refreshes
  // its metrics, the image manager, and redraws every bar.
  void SetPaintManager(CKTPaintManager* pPaintManager);
  // SetPaintManager with a new paint manager of the theme.
  void SetTheme(int nTheme);
  // The action of an id, made when missing.
  CKTControlAction* CreateAction(UINT nId);
  // The existing action of an id, else null; also null for no manager.
  CKTControlAction* GetAction(UINT nId) const;
  static CKTControlAction* GetAction(const CKTCommandBars* pCommandBars, UINT nId);
  CKTControlActions* GetActions() const { return m_pActions; }
  // The redraw step of one bar after a theme or system change: every
  // control hears OnThemeChanged, a visible bar lays out again.
  static void RedrawBarControls(CKTCommandBar* pBar);

  // ---- Resources and the thread's input managers
  // The own image manager, else the process-wide one.
  CKTImageManager* GetImageManager() const;
  // Takes the caller's reference (the old one is released) and refreshes it.
  void SetImageManager(CKTImageManager* pImageManager);
  CKTToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }
  CKTShortcutManager* GetShortcutManager() const { return m_pShortcutManager; }
  // Takes the caller's reference; the old manager is released.
  void SetShortcutManager(CKTShortcutManager* pShortcutManager);
  CKTCommandBarsOptions* GetCommandBarsOptions() const { return m_pOptions; }
  CKTCommandBarsContextMenus* GetContextMenus() const { return m_pContextMenus; }
  CommandBarDragTracker* GetDragTracker() const { return m_pDropSource; }
  // The thread's managers, cached on first use; the static forms also
  // answer for no manager at all.
  CKTKeyboardManager* GetKeyboardManager();
  CKTMouseManager* GetMouseManager();
  static CKTKeyboardManager* GetKeyboardManager(CKTCommandBars* pCommandBars);
  static CKTMouseManager* GetMouseManager(CKTCommandBars* pCommandBars);

  // ---- Redrawing and layout direction (command_bars_layout.cpp)
  // Lays the bars out again and repaints the site after a theme or system
  // change.
  void RedrawCommandBars();
  void DelayRedrawCommandBars();
  // The command-UI update of every bar.
  void UpdateCommandBars();
  // Mirrors the dock bars, floating bars and the status bar when the system
  // supports mirrored layouts and the value changes.
  void SetLayoutRTL(BOOL bRightToLeft);
  BOOL IsLayoutRTL() const;
  // Print preview on or off: shortcuts are off while it shows.
  void OnSetPreviewMode(BOOL bPreview);

  // ---- Hidden and used commands (command_bars.cpp)
  void HideCommand(UINT nID);
  void HideCommands(const UINT* pCommands, int nCount);
  // Marks a hidden command as used (it shows from then on).
  void SetCommandUsed(UINT nID);
  void ResetUsageData();

  // ---- Popups and input (command_bars_notify.cpp, command_bars_keyboard.cpp)
  // Closes every popup the thread's mouse manager tracks.
  void ClosePopups();
  static void ClosePopups(CKTCommandBars* pCommandBars);
  // The manager's look at a message of the site before the site handles it;
  // TRUE when consumed (*pResult then holds the answer).
  BOOL OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The manager's look at a queued message after the site's own
  // pre-translation; TRUE when handled.
  BOOL PreTranslateFrameMessage(MSG* pMsg);
  // Shows or hides the mnemonic underlines while they are automatic.
  void ShowKeyboardCues(BOOL bShow);
  // Alt+key: the control whose mnemonic the key is executes or opens; TRUE
  // when a bar took the key.
  BOOL ProcessMnemonic(UINT nChar);

  // ---- The saved state under a profile name (command_bars_persist.cpp).
  // "%s-Options": cleared, then the user options.
  void SaveOptions(LPCTSTR lpszProfileName);
  void LoadOptions(LPCTSTR lpszProfileName);
  // The toolbars' places ("%s-Bar%d", "%s-Summary", "%s-DockBar%d") and,
  // for a site that handles the Customize command, the customised bars and
  // context menus in "%s-Controls": a blob, or above 16000 bytes a hidden
  // file the profile names. A failed list save deletes "%s-Controls"; a
  // failed file write keeps the old file and the old values.
  void SaveBarState(LPCTSTR lpszProfileName, BOOL bOnlyCustomized = TRUE);
  // Loads the bars (a failed list load leaves the live bars as they are),
  // then the places, scaled to the current screen.
  void LoadBarState(LPCTSTR lpszProfileName, BOOL bSilent = FALSE);
  // The preset controls file, else the profile name ("\" made "_") in the
  // application's folder under the application-data folder, else
  // "%s-%s" of the program file and that name. Always TRUE.
  BOOL GetControlsFileName(CString& strPath, LPCTSTR lpszProfileName);
  // The exchange form (command_bars_exchange.cpp), schema 38: the parts the
  // parameter switches on (null: layout and baselines only); a failed list
  // load stops the load before the layout.
  void DoPropExchange(CKTPropExchange* pPX, CKTCommandBarsExchangeParam* pParam);
  // The exchange over an archive with those three switches, baselines and
  // layout on.
  void SerializeBars(CArchive& ar, BOOL bSerializeControls, BOOL bOnlyCustomized, BOOL bSilent);
  // Every bar goes, then everything but silence is loaded; memory and
  // archive exceptions are dropped.
  void LoadDesignerBars(CKTPropExchange* pPX);
  void LoadDesignerBars(CArchive& ar);
  CKTControls* GetDesignerControls() const { return m_pDesignerControls; }
  // The dock state of the live toolbars, and applying one.
  void GetDockState(CKTDockState& state) const;
  void SetDockState(const CKTDockState& state);

  // ---- Keyboard tips (command_bars_tips.cpp)
  // Drops the tips shown now; then, with the options' keyboard tips on and
  // a bar with a window, builds the bar's tips (CreateKeyboardTips), labels
  // them, creates their windows and shows them.
  void ShowKeyboardTips(CKTCommandBar* pCommandBar, int nLevel);
  // Destroys every tip window; no tips bar, level 0, nothing typed.
  void HideKeyboardTips();
  // A tip the bar adds while its tips are built; the manager owns it.
  void AddKeyboardTip(CKTCommandBarKeyboardTip* pTip);
  // Destroys one tip (typing narrows the tips).
  void RemoveKeyboardTip(int nIndex);
  int GetKeyboardTipCount() const { return static_cast<int>(m_arrKeyboardTips.GetSize()); }
  CKTCommandBarKeyboardTip* GetKeyboardTip(int nIndex) const { return m_arrKeyboardTips[nIndex]; }

  // ---- Customise mode (command_bars_notify.cpp)
  void SetCustomizeMode(BOOL bMode);
  void SetQuickCustomizeMode(BOOL bMode);
  BOOL IsCustomizeMode() const { return m_bCustomizeMode; }
  BOOL IsQuickCustomizeMode() const { return m_bQuickCustomizeMode; }
  BOOL IsCustomizeAvail() const { return m_bCustomizeAvail; }
  void SetDragControl(CKTControl* pControl);
  CKTControl* GetDragControl() const { return m_pDragControl; }

  // ---- Plain accessors
  BOOL IsKeyboardCuesVisible() const { return m_bKeyboardCuesVisible; }
  void SetKeyboardCuesVisible(BOOL bVisible) { m_bKeyboardCuesVisible = bVisible; }
  BOOL IsKeyboardCuesAuto() const { return m_bKeyboardCuesAuto; }
  void SetKeyboardCuesAuto(BOOL bAuto) { m_bKeyboardCuesAuto = bAuto; }
  BOOL IsIgnoreShiftMenuKey() const { return m_bIgnoreShiftMenuKey; }
  void SetIgnoreShiftMenuKey(BOOL bIgnore) { m_bIgnoreShiftMenuKey = bIgnore; }
  UINT GetHelpId() const { return m_nHelpId; }
  void SetHelpId(UINT nHelpId) { m_nHelpId = nHelpId; }
  UINT GetMenuId() const { return m_nIDMenu; }
  BOOL IsActionsEnabled() const { return m_bActionsEnabled; }
  void EnableActions(BOOL bEnable = TRUE) { m_bActionsEnabled = bEnable; }
  BOOL IsLayoutLocked() const { return m_bLockLayout; }
  void LockLayout(BOOL bLock) { m_bLockLayout = bLock; }
  BOOL IsPreviewMode() const { return m_bPreviewMode; }
  int GetKeyboardTipsLevel() const { return m_nKeyboardTipsLevel; }
  void SetKeyboardTipsLevel(int nLevel) { m_nKeyboardTipsLevel = nLevel; }
  int GetKeyboardTipsCount() const { return m_nKeyboardTipsCount; }
  void SetKeyboardTipsCount(int nCount) { m_nKeyboardTipsCount = nCount; }
  CKTCommandBar* GetKeyboardTipsBar() const { return m_pKeyboardTipsBar; }
  const CString& GetControlsFileName() const { return m_strControlsFileName; }
  void SetControlsFileName(LPCTSTR lpszFileName) { m_strControlsFileName = lpszFileName ? lpszFileName : ""; }

 protected:
  // Steps of OnFrameWndMsg (command_bars_notify.cpp).
  BOOL OnFrameCommand(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL OnFrameSysCommand(WPARAM wParam);
  // IsControlHidden at a depth of popup bars.
  BOOL IsControlHidden(CKTControl* pControl, int nDepth);
  // Step 5 of the pre-translation: the shortcut keys.
  BOOL TranslateShortcut(MSG* pMsg);
  // A wheel turn while no bar tracks: to the bar of these under the cursor.
  BOOL RouteMouseWheel(const MSG* pMsg);
  // The site's top-level window is the foreground's last active popup.
  BOOL IsSiteInFront() const;
  // The removal steps of one bar, out of the array already.
  void DetachBar(CKTToolBar* pToolBar, BOOL bLayout);
  // The mnemonic walk across the controls of a bar (and, with KeyboardCuesUse
  // bit 0, the next visible bars).
  CKTControl* FindMnemonicControl(CKTCommandBar* pBar, UINT nChar, BOOL* pAmbiguous);
  CKTControl* GetNextMnemonicControl(CKTCommandBar*& pBar, int nIndex);
  // Measures, places and creates the windows of the labelled tips.
  void CreateKeyboardTipWindows(CKTCommandBar* pCommandBar);
  // Steps of the profile form (command_bars_persist.cpp).
  void SaveDockBars(LPCTSTR lpszProfileName) const;
  void LoadDockBars(LPCTSTR lpszProfileName);
  void MoveToDockBar(CKTToolBar* pBar, CKTDockBar* pDock);
  void SaveControls(LPCTSTR lpszProfileName, BOOL bOnlyCustomized);
  void LoadControls(LPCTSTR lpszProfileName, CKTCommandBarsExchangeParam* pParam);
  void LoadControlsFrom(CFile* pFile, CKTCommandBarsExchangeParam* pParam);
  // Parts of the exchange form (command_bars_exchange.cpp).
  void ExchangeActions(CKTPropExchange* pPX);
  void ExchangeLayout(CKTPropExchange* pPX);
  void ExchangeDockBars(CKTPropExchange* pPX);
  // Sets or clears WS_EX_LAYOUTRTL on a window and its descendants
  // (command_bars_layout.cpp).
  static void MirrorWindowTree(HWND hWnd, BOOL bRightToLeft);

  CKTControls* m_pDesignerControls = nullptr;  // the designer's palette, referenced
  BOOL m_bIgnoreShiftMenuKey = FALSE;          // Alt+Shift+key is no mnemonic
  CTypedPtrArray<CPtrArray, CKTCommandBarKeyboardTip*> m_arrKeyboardTips;  // shown now, owned
  CKTCommandBar* m_pKeyboardTipsBar = nullptr;
  int m_nKeyboardTipsLevel = 0;  // 0 none, 1 after a bar was opened by keyboard, else the tips' level
  int m_nKeyboardTipsCount = 0;  // characters typed while tips show
  CommandBarDragTracker* m_pDropSource = nullptr;  // owned
  CKTPaintManager* m_pPaintManager = nullptr;      // own, referenced; null: the process-wide one
  CKTImageManager* m_pImageManager = nullptr;      // own, referenced; null: the process-wide one
  CKTControl* m_pDragControl = nullptr;            // selected in customise mode, referenced
  BOOL m_bCustomizeMode = FALSE;
  BOOL m_bCustomizeAvail = FALSE;  // the site handles KT_ID_CUSTOMIZE
  UINT m_nIDMenu = 0;              // SetMenu's resource id
  BOOL m_bActionsEnabled = FALSE;
  BOOL m_bQuickCustomizeMode = FALSE;  // customise mode entered by an Alt-drag
  CString m_strControlsFileName;
  CKTCommandBarsOptions* m_pOptions = nullptr;             // owned
  CKTCommandBarsContextMenus* m_pContextMenus = nullptr;   // owned
  CTypedPtrArray<CPtrArray, CKTToolBar*> m_arrBars;            // each referenced
  CKTDockBar* m_pDocks[4] = {};                            // owned; null until EnableDocking
  CWnd* m_pFrame = nullptr;                                // the site, not owned
  CKTToolTipContext* m_pToolTipContext = nullptr;          // owned
  CKTMouseManager* m_pMouseManager = nullptr;              // the thread's, cached
  CKTKeyboardManager* m_pKeyboardManager = nullptr;        // the thread's, cached
  BOOL m_bKeyboardCuesVisible = TRUE;
  CKTShortcutManager* m_pShortcutManager = nullptr;        // owned
  UINT m_nHelpId = 0;                                      // help id of the control selected last
  CKTControlActions* m_pActions = nullptr;                 // owned
  BOOL m_bLockLayout = FALSE;                              // RecalcFrameLayout does nothing
  BOOL m_bKeyboardCuesAuto = FALSE;                        // underlines hidden until Alt
  BOOL m_bRightToLeft = FALSE;
  BOOL m_bPreviewMode = FALSE;
};
