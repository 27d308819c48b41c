// CKTMenuBar: the toolbar of bar type 0 that replaces a frame window's own
// menu. It shows the items of a menu resource as controls, docks at the
// top, takes the frame's menu away while it lives and gives it back when it
// goes (on WM_DESTROY of either window). A window hook on the frame makes
// Alt or F10 alone enter keyboard tracking; in an MDI frame it follows the
// active child: the child's system-menu icon and its minimise, restore and
// close buttons while it is maximised, and a menu per document type when
// the frame changes its menu (WM_MDISETMENU).
#pragma once

#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/tool_bar.h"

class CKTMenuBar;

// The MDI child's buttons and its system-menu control.
#define KT_ID_MDI_CLOSE 9151
#define KT_ID_MDI_RESTORE 9152
#define KT_ID_MDI_MINIMIZE 9153
#define KT_ID_MDI_SYSMENU 9154
// The images of the frame commands SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE
// and SC_CLOSE in the toolkit's resources.
#define KT_IDB_FRAME_COMMANDS 9102
// The timer that refreshes the bar after MDI changes.
#define KT_TIMER_REFRESH_MENU 12223

// One document type's menu: its controls and what its template says.
class CKTMenuBarMDIMenuInfo : public CCmdTarget {
 public:
  CKTMenuBarMDIMenuInfo(CKTCommandBars* pCommandBars, UINT nIDResource);
  ~CKTMenuBarMDIMenuInfo() override;
  CKTControls* m_pControls;  // referenced
  CString m_strDocName;
  CString m_strFileType;
  HICON m_hIcon = nullptr;
  UINT m_nIDResource;
  BOOL m_bChanged = FALSE;
};

// The per-document-type menus of a menu bar, by resource id; each entry
// holds one reference.
class CKTMenuBarMDIMenus : public CCmdTarget {
 public:
  explicit CKTMenuBarMDIMenus(CKTMenuBar* pMenuBar) : m_pMenuBar(pMenuBar) {}
  ~CKTMenuBarMDIMenus() override { RemoveAll(); }
  CKTMenuBarMDIMenuInfo* Lookup(UINT nIDResource) const;
  // Takes the caller's reference; an entry of the same id is released.
  void SetAt(UINT nIDResource, CKTMenuBarMDIMenuInfo* pInfo);
  void Remove(UINT nIDResource);
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_map.GetCount()); }
  POSITION GetStartPosition() const { return m_map.GetStartPosition(); }
  void GetNextAssoc(POSITION& pos, UINT& nID, CKTMenuBarMDIMenuInfo*& pInfo) const {
    void* pValue = nullptr;
    m_map.GetNextAssoc(pos, nID, pValue);
    pInfo = static_cast<CKTMenuBarMDIMenuInfo*>(pValue);
  }

 private:
  CKTMenuBar* m_pMenuBar;
  CMap<UINT, UINT, void*, void*> m_map;
};

class CKTMenuBar : public CKTToolBar {
  DECLARE_SERIAL(CKTMenuBar)

 public:
  // A minimise, restore or close button of a maximised MDI child.
  class CControlMDIButton : public CKTControlButton {
    DECLARE_DYNCREATE(CControlMDIButton)

   public:
    CControlMDIButton();
    void SetBeginGroup(BOOL) override {}
    // WM_SYSCOMMAND to the active child.
    void OnExecute() override;
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
  };
  // The maximised child's system-menu icon and its popup.
  class CControlMDISysMenuPopup : public CKTControlPopup {
    DECLARE_DYNCREATE(CControlMDISysMenuPopup)

   public:
    // The popup of the system menu: not customisable, and its shortcut
    // texts are the system menu's own.
    class CKTSysMenuPopupBar : public CKTPopupBar {
      DECLARE_DYNCREATE(CKTSysMenuPopupBar)

     public:
      CKTSysMenuPopupBar() { m_bCustomizable = FALSE; }
      void UpdateShortcuts() override {}
    };

    CControlMDISysMenuPopup();
    ~CControlMDISysMenuPopup() override;
    // Remembers the menu, takes the child's icon and rebuilds the popup.
    void SetMDISysMenu(HWND hWndChild, HMENU hSysMenu);
    HMENU GetSysMenu() const { return m_hSysMenu; }
    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

   protected:
    HMENU m_hSysMenu = nullptr;
    HICON m_hIcon = nullptr;
  };

  CKTMenuBar();
  ~CKTMenuBar() override;

  // ---- Frame and keyboard hook
  // The site, its MDI client and the hooked child; keys of the keyboard
  // hook (null window) go to the command bar.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  int OnKeyMenuCharacter(UINT nChar, LRESULT& lResult);

  void Copy(CKTCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;
  CKTCommandBar* Clone(BOOL bRecursive) override;
  void Reset(BOOL bShowWarning) override;
  BOOL ShouldSaveControls() override;
  // The toolbar's keys (after switching back to its own menu), then
  // "ResourceId" and the changed MDI menus (command_bar_persist.cpp).
  void DoPropExchange(CKTPropExchange* pPX) override;

  // ---- Its own virtual operations
  // Loads the menu resource into the bar and takes over the frame; FALSE
  // when the menu cannot be loaded or imported.
  virtual BOOL LoadMenuBar(UINT nIDMenu);
  virtual void SwitchMDIMenu(UINT nIDMenu, CMenu* pMenu = nullptr);
  virtual void RefreshSysButtons();

  // ---- Not virtual
  void TakeOverFrameMenu();
  // After a save switched the bar to its own menu: the site shows its
  // active menu again.
  void RestoreActiveMenu();
  void SetupFrameHook();
  void RefreshMenu();
  // The active MDI child of an MDI site, else null.
  CMDIChildWnd* GetActiveMDIChild(BOOL* pbMaximized = nullptr) const;
  void HookActiveMDIChild();
  void SwitchMDIMenuByHandle(HMENU hMenu);
  // The entry of an id, made (with its menu's controls) when missing.
  CKTMenuBarMDIMenuInfo* GetMDIMenuInfo(UINT nID);
  CKTMenuBarMDIMenus* GetMDIMenus() const { return m_pMDIMenus; }
  UINT GetDefaultMenuId() const { return m_nIDDefaultMenu; }
  UINT GetCurrentMenuId() const { return m_nIDCurrentMenu; }
  HMENU GetSavedFrameMenu() const { return m_hMenuSaved; }
  BOOL IsMDISite() const { return m_bMDIApp; }

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  // Gives the saved frame menu back to the site window.
  void RestoreFrameMenu();
  void AddMDIButton(int nId, LPCTSTR lpszGlyph);

  BOOL m_bMDIApp = FALSE;
  HWND m_hWndHookedChild = nullptr;
  HMENU m_hMenuSaved = nullptr;
  UINT m_nIDDefaultMenu = 0;
  UINT m_nIDCurrentMenu = 0;
  CKTMenuBarMDIMenus* m_pMDIMenus;  // owned
  BOOL m_bSwitchedForSave = FALSE;
};
