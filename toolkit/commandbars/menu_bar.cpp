// The menu bar: loading its menu, taking over the frame's menu, the frame
// hook (Alt and F10, the frame's destruction, MDI changes), the MDI child's
// buttons and system menu, the per-document-type menus, reset and copies.
#include "toolkit/commandbars/menu_bar.h"

#include "toolkit/commandbars/tool_bar_internal.h"
#include "toolkit/foundation/hook_manager.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/mouse_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The MDI buttons and the system-menu icon measure 16 by 16.
constexpr int kMDIControlSize = 16;
// Flags added to the MDI buttons and to the system-menu control.
constexpr DWORD kMDIButtonFlags = 0x1B;
constexpr DWORD kMDISysMenuFlags = 0x18;
// Flags of the menu bar that suppress an MDI button, show the icon, or
// keep the bar's menu when the frame sets another.
constexpr DWORD kNoMinimizeButton = 0x100;
constexpr DWORD kNoRestoreButton = 0x200;
constexpr DWORD kNoCloseButton = 0x1000;
constexpr DWORD kShowSysMenuIcon = 0x2000;
constexpr DWORD kKeepMenuOnMDISetMenu = 0x400;
// The system commands of an MDI child's menu.
constexpr UINT kFirstSysCommand = 0xF000;
constexpr UINT kLastSysCommand = 0xF1EF;
// Their prompts: string 0xEF00 + (id - 0xF000) / 16.
constexpr UINT kSysCommandPromptBase = 0xEF00;
// Control flags of a system command's button.
constexpr DWORD kSysCommandFlags = KT_CONTROLFLAG_MANUAL_UPDATE;
// The document template strings read for an entry.
constexpr int kDocNameIndex = 1;
constexpr int kFileTypeIndex = 6;

// One row serves both ends of a button's life: RefreshSysButtons reads the glyph and the
// conditions to add it, and OnExecute finds the system command to send through the same id.
struct MDIButtonDefinition {
  int nId;
  LPCTSTR lpszGlyph;  // the Marlett letter
  UINT nSysCommand;
  DWORD dwBoxStyle;   // the child's style bit the button needs (0: none)
  DWORD dwSuppress;   // the bar's flag that leaves it out
};
// The restore button depends on the child's maximize box. The close button has no box style of its
// own and needs only the system-menu style that RefreshSysButtons asks of all three.
const MDIButtonDefinition kMDIButtons[] = {
    {KT_ID_MDI_MINIMIZE, "0", SC_MINIMIZE, WS_MINIMIZEBOX, kNoMinimizeButton},
    {KT_ID_MDI_RESTORE, "2", SC_RESTORE, WS_MAXIMIZEBOX, kNoRestoreButton},
    {KT_ID_MDI_CLOSE, "r", SC_CLOSE, 0, kNoCloseButton},
};

const MDIButtonDefinition* FindMDIButton(int nId) {
  for (const MDIButtonDefinition& def : kMDIButtons)
    if (def.nId == nId) return &def;
  return nullptr;
}

}  // namespace

KT_IMPLEMENT_SERIAL(CKTMenuBar, CKTToolBar)
KT_IMPLEMENT_NESTED_DYNCREATE(CKTMenuBar, CControlMDIButton, CKTControlButton)
KT_IMPLEMENT_NESTED_DYNCREATE(CKTMenuBar, CControlMDISysMenuPopup, CKTControlPopup)
KT_IMPLEMENT_NESTED_DYNCREATE(CKTMenuBar::CControlMDISysMenuPopup, CKTSysMenuPopupBar, CKTPopupBar)

BEGIN_MESSAGE_MAP(CKTMenuBar, CKTToolBar)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// ---- Per-document-type menus

CKTMenuBarMDIMenuInfo::CKTMenuBarMDIMenuInfo(CKTCommandBars* pCommandBars, UINT nIDResource)
    : m_nIDResource(nIDResource) {
  // An entry starts with an empty control list and owns one reference to it. SwitchMDIMenu and
  // Copy may replace the list, and must then release this one and add a reference for the new one.
  m_pControls = static_cast<CKTControls*>(RUNTIME_CLASS(CKTControls)->CreateObject());
  m_pControls->SetCommandBars(pCommandBars);
  if (CWinApp* pApp = AfxGetApp()) {
    for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos;) {
      CDocTemplate* pTemplate = pApp->GetNextDocTemplate(pos);
      CMultiDocTemplate* pMulti = DYNAMIC_DOWNCAST(CMultiDocTemplate, pTemplate);
      // The first multi-document template with this resource id supplies the names. If there is
      // none, both strings stay empty.
      if (!pMulti || pMulti->m_nIDResource != nIDResource) continue;
      pTemplate->GetDocString(m_strDocName, static_cast<CDocTemplate::DocStringIndex>(kDocNameIndex));
      pTemplate->GetDocString(m_strFileType, static_cast<CDocTemplate::DocStringIndex>(kFileTypeIndex));
      break;
    }
  }
  // The icon shares its id with the menu and the template. Icons from LoadIcon are shared by the
  // system, so the destructor does not destroy it; a missing resource leaves a null handle.
  m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

// Drops the entry's reference only. A list that the bar shows at this moment lives on through the
// bar's own reference.
CKTMenuBarMDIMenuInfo::~CKTMenuBarMDIMenuInfo() { m_pControls->InternalRelease(); }

// The pointer returned carries no reference; a caller that keeps it beyond the entry's life must
// add one.
CKTMenuBarMDIMenuInfo* CKTMenuBarMDIMenus::Lookup(UINT nIDResource) const {
  void* pValue = nullptr;
  return m_map.Lookup(nIDResource, pValue) ? static_cast<CKTMenuBarMDIMenuInfo*>(pValue) : nullptr;
}

// The map takes over the caller's reference to pInfo. A caller that shares an entry, as Copy does,
// has to add a reference first.
void CKTMenuBarMDIMenus::SetAt(UINT nIDResource, CKTMenuBarMDIMenuInfo* pInfo) {
  CKTMenuBarMDIMenuInfo* pOld = Lookup(nIDResource);
  // Setting the same entry again must stop here, since the release below would drop the reference
  // the map still relies on.
  if (pOld == pInfo) return;
  m_map.SetAt(nIDResource, pInfo);
  if (pOld) pOld->InternalRelease();
}

void CKTMenuBarMDIMenus::Remove(UINT nIDResource) {
  CKTMenuBarMDIMenuInfo* pInfo = Lookup(nIDResource);
  if (!pInfo) return;
  // The key goes before the reference does, so the map does not hold a pointer to an entry that
  // may already be deleted.
  m_map.RemoveKey(nIDResource);
  pInfo->InternalRelease();
}

void CKTMenuBarMDIMenus::RemoveAll() {
  // The entries are collected first and the map emptied before any is released. Code that runs
  // during a release and looks into the map then finds it empty, not half torn down.
  CArray<CKTMenuBarMDIMenuInfo*, CKTMenuBarMDIMenuInfo*> entries;
  for (POSITION pos = m_map.GetStartPosition(); pos;) {
    UINT nID;
    void* pValue;
    m_map.GetNextAssoc(pos, nID, pValue);
    entries.Add(static_cast<CKTMenuBarMDIMenuInfo*>(pValue));
  }
  m_map.RemoveAll();
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) entries[i]->InternalRelease();
}

// ---- Construction

CKTMenuBar::CKTMenuBar() {
  m_nType = ktBarTypeMenuBar;
  m_nBarID = KT_MENUBAR_ID;
  m_dwFlags = kKTMenuBarFlags;
  m_bCloseable = FALSE;
  m_pMDIMenus = new CKTMenuBarMDIMenus(this);
}

CKTMenuBar::~CKTMenuBar() {
  // Emptied explicitly, because releasing the collection alone would leave the entries in place if
  // someone else still held a reference to it.
  m_pMDIMenus->RemoveAll();
  m_pMDIMenus->InternalRelease();
}

// ---- Loading and the frame's menu

BOOL CKTMenuBar::LoadMenuBar(UINT nIDMenu) {
  // Id 0 skips the loading and still takes over the frame's menu. If a real id fails to load, the
  // function returns before the frame is touched, so the frame keeps its menu.
  if (nIDMenu != 0) {
    CMenu menu;
    if (!menu.LoadMenu(nIDMenu)) return FALSE;
    if (!LoadMenu(&menu, TRUE)) return FALSE;
    // The default id stands for the frame's own menu and the current id for the one shown.
    // SwitchMDIMenu refuses to work while the current id is 0.
    m_nIDDefaultMenu = m_nIDCurrentMenu = nIDMenu;
  }
  TakeOverFrameMenu();
  return TRUE;
}

void CKTMenuBar::TakeOverFrameMenu() {
  SetupFrameHook();
  static const UINT kFrameCommands[] = {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
  GetImageManager()->SetIconsById(KT_IDB_FRAME_COMMANDS, kFrameCommands, 4, CSize(16, 16), 0);
  // On a repeated call the frame has no menu any more; without this test GetMenu would overwrite
  // the saved handle with null and the menu would be lost.
  if (m_hMenuSaved) return;
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  // SetMenu detaches the menu without destroying it, so the saved handle stays usable until
  // RestoreFrameMenu puts it back.
  m_hMenuSaved = ::GetMenu(pSite->GetSafeHwnd());
  ::SetMenu(pSite->GetSafeHwnd(), nullptr);
}

void CKTMenuBar::SetupFrameHook() {
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  CMDIFrameWnd* pMDIFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, pSite);
  m_bMDIApp = pMDIFrame != nullptr;
  GetHookManager()->SetHook(pSite->GetSafeHwnd(), this);
  // The MDI messages handled in OnHookMessage go to the client window, not to the frame, so the
  // client needs a hook of its own.
  if (pMDIFrame && pMDIFrame->m_hWndMDIClient) GetHookManager()->SetHook(pMDIFrame->m_hWndMDIClient, this);
}

// Windows destroys a menu together with the window it is attached to, so giving it back also
// settles who frees it. Both OnDestroy and the frame's WM_DESTROY come here; clearing the handle
// makes the second call do nothing.
void CKTMenuBar::RestoreFrameMenu() {
  if (!m_hMenuSaved) return;
  CWnd* pSite = GetSite();
  if (pSite && pSite->GetSafeHwnd()) ::SetMenu(pSite->GetSafeHwnd(), m_hMenuSaved);
  m_hMenuSaved = nullptr;
}

void CKTMenuBar::OnDestroy() {
  RestoreFrameMenu();
  CKTToolBar::OnDestroy();
}

void CKTMenuBar::OnTimer(UINT_PTR nIDEvent) {
  // The event usually arrives as a WM_TIMER posted by OnHookMessage, without a running timer;
  // KillTimer then simply fails.
  if (nIDEvent == KT_TIMER_REFRESH_MENU) {
    KillTimer(KT_TIMER_REFRESH_MENU);
    RefreshMenu();
  }
  CKTToolBar::OnTimer(nIDEvent);
}

// ---- The frame hook

// Alt and a character that no window on the way used (a dialog inside the
// frame finds no control of that letter and passes it on as SC_KEYMENU):
// the bars' own mnemonics, as when the frame sees the key first. A space
// stays the system menu's.
int CKTMenuBar::OnKeyMenuCharacter(UINT nChar, LRESULT& lResult) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (nChar == ' ' || !pCommandBars || !m_hWnd || !IsWindowVisible() || IsCustomizeMode() ||
      CKTCommandBars::GetMouseManager(pCommandBars)->GetLockCount() > 0)
    return 0;
  // The low byte is the virtual key and the high byte the shift state, which is dropped. The
  // result is -1 when no key of the current layout produces the character.
  const SHORT scan = ::VkKeyScanA(static_cast<CHAR>(nChar));
  if (scan == -1) return 0;
  // A mnemonic can run a command that lets go of this bar; the reference keeps it alive until the
  // function returns.
  CKTSelfReference hold(this);
  if (!pCommandBars->ProcessMnemonic(LOBYTE(scan))) return 0;
  lResult = 0;
  return 1;
}

// One handler serves the frame, the MDI client and the hooked child, so cases that concern one of
// them compare hWnd. A message is reported as handled by returning 1 with lResult set.
int CKTMenuBar::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  if (!hWnd) return CKTToolBar::OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
  CWnd* pSite = GetSite();
  const HWND hWndSite = pSite ? pSite->GetSafeHwnd() : nullptr;
  switch (nMessage) {
    case WM_DESTROY:
      if (hWnd == hWndSite) RestoreFrameMenu();
      return 0;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      // Maximizing or restoring the child shows up as a size change. The refresh is posted, not
      // called, so that it sees the child's state after the change is complete.
      if (hWnd == m_hWndHookedChild && m_hWnd) PostMessage(WM_TIMER, KT_TIMER_REFRESH_MENU);
      return 0;
    case WM_MDICREATE:
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
      // Posted for the same reason: the client has not yet carried out the message, and asking it
      // now would give the previous active child.
      if (m_hWnd) PostMessage(WM_TIMER, KT_TIMER_REFRESH_MENU);
      return 0;
    case WM_SYSCOMMAND: {
      // The low four bits of wParam are used internally by Windows and have to be masked off
      // before comparing.
      if ((wParam & 0xFFF0) != SC_KEYMENU) return 0;
      // A nonzero lParam is the character typed with Alt. Zero means Alt or F10 alone, which moves
      // the focus to the bar below.
      if (lParam != 0) return OnKeyMenuCharacter(static_cast<UINT>(lParam), lResult);
      CRect rc(0, 0, 0, 0);
      if (m_hWnd) GetWindowRect(&rc);
      CKTCommandBars* pCommandBars = GetCommandBars();
      if (!m_hWnd || !IsWindowVisible() || rc.IsRectEmpty() ||
          CKTCommandBars::GetMouseManager(pCommandBars)->GetLockCount() > 0 || ::GetKeyState(VK_SHIFT) < 0 ||
          IsCustomizeMode())
        return 0;
      CKTSelfReference hold(this);
      if (!PreviewMnemonicKey(VK_MENU) && pCommandBars) pCommandBars->SetToolBarFocus(this, 0);
      lResult = 0;
      return 1;
    }
    case WM_MDISETMENU: {
      // With the bar hidden, a frame that shows a menu of its own is left to handle the message.
      // Otherwise it is answered here, so that the frame does not gain a menu the bar has taken
      // away.
      if (!m_hWnd || !IsWindowVisible()) {
        if (hWndSite && ::GetMenu(hWndSite)) return 0;
        lResult = 0;
        return 1;
      }
      CKTSelfReference hold(this);
      if (IsCustomizeMode()) {
        if (hWndSite) ::SetMenu(hWndSite, nullptr);
      } else {
        // The flag stops only the switch of the bar's contents; the frame's menu is still removed
        // and the buttons are still refreshed.
        if (!(m_dwFlags & kKeepMenuOnMDISetMenu)) {
          // No handle in wParam means the frame's own menu, which SwitchMDIMenuByHandle maps back
          // to the default id.
          HMENU hMenu = wParam ? reinterpret_cast<HMENU>(wParam) : m_hMenuSaved;
          SwitchMDIMenuByHandle(hMenu);
        }
        if (hWndSite) ::SetMenu(hWndSite, nullptr);
        RefreshMenu();
      }
      // wParam is a reference, so whoever sees the message after this finds no menu to set. The
      // result stands for the frame's previous menu, and 0 says there was none.
      wParam = 0;
      lResult = 0;
      return 1;
    }
    default:
      return 0;
  }
}

// ---- MDI

CMDIChildWnd* CKTMenuBar::GetActiveMDIChild(BOOL* pbMaximized) const {
  // Cleared up front, so every early return leaves the caller's flag at FALSE.
  if (pbMaximized) *pbMaximized = FALSE;
  if (!m_bMDIApp) return nullptr;
  CMDIFrameWnd* pFrame = DYNAMIC_DOWNCAST(CMDIFrameWnd, GetSite());
  if (!pFrame || !pFrame->m_hWndMDIClient) return nullptr;
  BOOL bMaximized = FALSE;
  HWND hWndChild = reinterpret_cast<HWND>(
      ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
  if (!hWndChild) return nullptr;
  if (pbMaximized) *pbMaximized = bMaximized;
  // A child window without a permanent CMDIChildWnd object yields null here although the flag may
  // already be TRUE. Callers therefore have to test the pointer as well as the flag.
  return DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandle(hWndChild));
}

// Keeps at most one child hooked. The handle is compared first, so repeated refreshes do not stack
// hooks, and the old child is released before the new one is taken.
void CKTMenuBar::HookActiveMDIChild() {
  CMDIChildWnd* pChild = GetActiveMDIChild();
  HWND hWndChild = pChild ? pChild->GetSafeHwnd() : nullptr;
  if (hWndChild == m_hWndHookedChild) return;
  if (m_hWndHookedChild) GetHookManager()->RemoveHook(m_hWndHookedChild, this);
  m_hWndHookedChild = hWndChild;
  if (hWndChild) GetHookManager()->SetHook(hWndChild, this);
}

void CKTMenuBar::RefreshMenu() {
  HookActiveMDIChild();
  // The hook follows the active child even while the bar is hidden; only the buttons wait until it
  // is visible.
  if (IsVisible()) RefreshSysButtons();
}

void CKTMenuBar::AddMDIButton(int nId, LPCTSTR lpszGlyph) {
  CControlMDIButton* pButton = new CControlMDIButton;
  m_pControls->AddControl(pButton, nId, lpszGlyph, -1, TRUE);
}

// Compares the controls the active child calls for with those present and lays the bar out again
// only if one was added or removed. They exist only while a child is maximized, since otherwise
// the child has a caption with its own buttons.
void CKTMenuBar::RefreshSysButtons() {
  BOOL bMaximized = FALSE;
  CMDIChildWnd* pChild = GetActiveMDIChild(&bMaximized);
  const DWORD dwChildStyle = pChild ? pChild->GetStyle() : 0;
  BOOL bChanged = FALSE;
  // The system-menu control.
  CControlMDISysMenuPopup* pSysMenu = DYNAMIC_DOWNCAST(CControlMDISysMenuPopup, FindControlById(KT_ID_MDI_SYSMENU));
  HMENU hSysMenu = pChild && bMaximized && (m_dwFlags & kShowSysMenuIcon)
                       ? ::GetSystemMenu(pChild->GetSafeHwnd(), FALSE)
                       : nullptr;
  if (hSysMenu && ::IsMenu(hSysMenu)) {
    if (!pSysMenu) {
      pSysMenu = new CControlMDISysMenuPopup;
      m_pControls->AddControl(pSysMenu, KT_ID_MDI_SYSMENU, "", 0, TRUE);
      pSysMenu->SetMDISysMenu(pChild->GetSafeHwnd(), hSysMenu);
      bChanged = TRUE;
    } else if (pSysMenu->GetSysMenu() != hSysMenu) {
      // Another maximized child became active. The control keeps its size of 16 by 16, so a redraw
      // is enough and no layout is needed.
      pSysMenu->SetMDISysMenu(pChild->GetSafeHwnd(), hSysMenu);
      DelayRedraw();
    }
  } else if (pSysMenu) {
    m_pControls->Remove(pSysMenu);
    bChanged = TRUE;
  }
  // Minimise, restore and close.
  for (const MDIButtonDefinition& def : kMDIButtons) {
    CKTControl* pButton = FindControlById(def.nId);
    if (pButton) {
      if (!bMaximized || !pChild) {
        m_pControls->Remove(pButton);
        bChanged = TRUE;
      }
      continue;
    }
    // A maximized child with a system menu and a maximize box but no minimize box gets restore and
    // close. Without WS_SYSMENU it gets none of the three.
    if (pChild && bMaximized && (dwChildStyle & WS_SYSMENU) && (!def.dwBoxStyle || (dwChildStyle & def.dwBoxStyle)) &&
        !(m_dwFlags & def.dwSuppress)) {
      AddMDIButton(def.nId, def.lpszGlyph);
      bChanged = TRUE;
    }
  }
  if (bChanged) OnRecalcLayout();
}

void CKTMenuBar::SwitchMDIMenuByHandle(HMENU hMenu) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  // The saved frame menu maps to the default id. For another handle the command bars name the
  // resource id of the active menu, and 0 ends the switch without a change.
  UINT nID = hMenu && hMenu == m_hMenuSaved ? m_nIDDefaultMenu : (pCommandBars ? pCommandBars->GetActiveMenuResourceId() : 0);
  if (nID == 0 || nID == m_nIDCurrentMenu) return;
  if (hMenu && ::IsMenu(hMenu) && ::GetMenuItemCount(hMenu) > 0) {
    CMenu* pMenu = CMenu::FromHandle(hMenu);
    SwitchMDIMenu(nID, pMenu);
  }
}

// Shows another menu by exchanging whole control lists, so that each menu keeps its customization.
// With default menu 128, going to 129 parks the list of 128 in an entry and creates one for 129;
// going back takes the parked list and removes the entry of 128. Without customization and without
// an entry the menu is simply loaded into the present list.
void CKTMenuBar::SwitchMDIMenu(UINT nIDMenu, CMenu* pMenu) {
  if (nIDMenu == 0 || m_nIDCurrentMenu == 0 || nIDMenu == m_nIDCurrentMenu) return;
  CKTSelfReference hold(this);
  CKTCommandBars* pCommandBars = GetCommandBars();
  const BOOL bCustomizable = pCommandBars && pCommandBars->IsCustomizeAvail();
  CKTMenuBarMDIMenuInfo* pInfo = m_pMDIMenus->Lookup(nIDMenu);
  if (bCustomizable || pInfo) {
    if (!pMenu && !pInfo) return;
    // Park the current menu's controls.
    if (!m_pMDIMenus->Lookup(m_nIDCurrentMenu)) {
      CKTMenuBarMDIMenuInfo* pCurrent = new CKTMenuBarMDIMenuInfo(pCommandBars, m_nIDCurrentMenu);
      // The entry's fresh, empty list is given up and replaced by the bar's. Bar and entry then
      // hold one reference each, which is what lets the bar release its own further down.
      pCurrent->m_pControls->InternalRelease();
      pCurrent->m_pControls = m_pControls;
      m_pControls->InternalAddRef();
      m_pMDIMenus->SetAt(m_nIDCurrentMenu, pCurrent);
    }
    CKTControls* pNew = nullptr;
    if (pInfo) {
      pNew = pInfo->m_pControls;
      // A list that has no originals yet gets a snapshot made from the menu resource; Reset
      // depends on having one.
      if (!pNew->GetOriginalControls() && pMenu) {
        CKTControls* pSnapshot = static_cast<CKTControls*>(RUNTIME_CLASS(CKTOriginalControls)->CreateObject());
        pSnapshot->SetCommandBars(pCommandBars);
        pSnapshot->LoadMenu(pMenu);
        pNew->SetOriginalControls(pSnapshot);
      }
    } else {
      pInfo = new CKTMenuBarMDIMenuInfo(pCommandBars, nIDMenu);
      pNew = pInfo->m_pControls;
      m_pMDIMenus->SetAt(nIDMenu, pInfo);
    }
    // The bar lets the parked controls go (the entry keeps them) and takes
    // the new ones, shared with the entry.
    CKTControls* pOld = m_pControls;
    pOld->SetParent(nullptr);
    // The bar needs its own reference, because the entry that supplied the list may be removed a
    // few lines below.
    pNew->InternalAddRef();
    m_pControls = pNew;
    pNew->SetParent(this);
    pOld->InternalRelease();
    // Filled on the first visit only. A list that already has controls may hold the user's changes
    // and is not loaded again.
    if (pNew->GetCount() == 0 && pMenu) {
      pNew->LoadMenu(pMenu);
      pNew->CreateOriginalControls();
    }
    // The default menu has no entry while it is shown; its controls then belong to the bar alone
    // and are compared as the bar's own in ShouldSaveControls.
    if (nIDMenu == m_nIDDefaultMenu) m_pMDIMenus->Remove(nIDMenu);
  } else if (pMenu) {
    LoadMenu(pMenu, TRUE);
  }
  OnControlsChanged();
  OnRecalcLayout();
  m_nIDCurrentMenu = nIDMenu;
}

// Creates the entry on demand, without switching the bar to it. If the menu resource cannot be
// loaded the entry stays in the map with an empty list, which SwitchMDIMenu can still fill from a
// menu handle.
CKTMenuBarMDIMenuInfo* CKTMenuBar::GetMDIMenuInfo(UINT nID) {
  if (CKTMenuBarMDIMenuInfo* pInfo = m_pMDIMenus->Lookup(nID)) return pInfo;
  CKTMenuBarMDIMenuInfo* pInfo = new CKTMenuBarMDIMenuInfo(GetCommandBars(), nID);
  m_pMDIMenus->SetAt(nID, pInfo);
  CMenu menu;
  if (menu.LoadMenu(nID)) {
    pInfo->m_pControls->LoadMenu(&menu);
    pInfo->m_pControls->CreateOriginalControls();
  }
  return pInfo;
}

// ---- Reset, saving, copies

void CKTMenuBar::Reset(BOOL bShowWarning) {
  CKTSelfReference hold(this);
  // With originals at hand the base class restores them. Otherwise the menu is read again from its
  // resource, which needs a current id other than 0.
  if (m_pControls->GetOriginalControls()) {
    CKTToolBar::Reset(bShowWarning);
  } else if (m_nIDCurrentMenu) {
    if (bShowWarning) {
      CString strText;
      strText.Format("%s", m_strTitle.GetString());
      // Cancelling leaves at once, with the controls as they were and without the refresh at the
      // end.
      if (::MessageBoxA(nullptr, strText, m_strTitle, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
    }
    CMenu menu;
    if (menu.LoadMenu(m_nIDCurrentMenu)) LoadMenu(&menu, TRUE);
    if (CWnd* pSite = GetSite())
      if (pSite->GetSafeHwnd()) pSite->SendMessage(WM_KT_BARRESET, 0, reinterpret_cast<LPARAM>(this));
  }
  // Adds the MDI buttons of a maximized child that the restored controls lack, before the final
  // layout.
  RefreshMenu();
  OnIdleUpdate(TRUE, 0);
  OnRecalcLayout();
}

// More than a question: it may switch the bar to the default menu, records that in
// m_bSwitchedForSave and marks each entry as changed or not. It has to run before code that relies
// on those marks.
BOOL CKTMenuBar::ShouldSaveControls() {
  if (!IsCustomizable()) return FALSE;
  if (m_pMDIMenus->GetCount() > 0) {
    // Called without a menu, so it can only bring back a parked list. If the default menu is
    // already shown it does nothing, though the flag below is set either way.
    SwitchMDIMenu(m_nIDDefaultMenu);
    m_bSwitchedForSave = TRUE;
  }
  BOOL bChanged = FALSE;
  // Does not stop at the first changed entry, because m_bChanged must be brought up to date in all
  // of them.
  for (POSITION pos = m_pMDIMenus->GetStartPosition(); pos;) {
    UINT nID;
    CKTMenuBarMDIMenuInfo* pInfo;
    m_pMDIMenus->GetNextAssoc(pos, nID, pInfo);
    pInfo->m_bChanged = pInfo->m_pControls->IsChanged();
    if (pInfo->m_bChanged) bChanged = TRUE;
  }
  return bChanged || m_pControls->IsChanged();
}

void CKTMenuBar::Copy(CKTCommandBar* pCommandBar, BOOL bRecursive) {
  CKTToolBar::Copy(pCommandBar, bRecursive);
  CKTMenuBar* pSource = DYNAMIC_DOWNCAST(CKTMenuBar, pCommandBar);
  if (!pSource || pSource == this) return;
  m_nIDDefaultMenu = pSource->m_nIDDefaultMenu;
  // Entries are shared with the source, not duplicated: a known id takes over the source's control
  // list, an unknown one the whole entry. Later changes to a shared list are seen by both bars.
  for (POSITION pos = pSource->m_pMDIMenus->GetStartPosition(); pos;) {
    UINT nID;
    CKTMenuBarMDIMenuInfo* pInfo;
    pSource->m_pMDIMenus->GetNextAssoc(pos, nID, pInfo);
    if (CKTMenuBarMDIMenuInfo* pOwn = m_pMDIMenus->Lookup(nID)) {
      // Originals that the source list lacks are supplied from this bar before its own list is
      // released; afterwards they could be gone. Note that this writes to the source's list.
      if (pOwn->m_pControls->GetOriginalControls() && !pInfo->m_pControls->GetOriginalControls())
        pInfo->m_pControls->SetOriginalControls(pOwn->m_pControls->GetOriginalControls()->Duplicate(TRUE));
      // Added before the release, so that the list survives even if both entries already share it.
      pInfo->m_pControls->InternalAddRef();
      pOwn->m_pControls->InternalRelease();
      pOwn->m_pControls = pInfo->m_pControls;
    } else {
      // SetAt takes over a reference, and the source's map keeps its own.
      pInfo->InternalAddRef();
      m_pMDIMenus->SetAt(nID, pInfo);
    }
  }
}

CKTCommandBar* CKTMenuBar::Clone(BOOL bRecursive) { return CKTToolBar::Clone(bRecursive); }

// ---- The MDI buttons

CKTMenuBar::CControlMDIButton::CControlMDIButton() { m_dwFlags |= kMDIButtonFlags; }

void CKTMenuBar::CControlMDIButton::OnExecute() {
  CKTMenuBar* pMenuBar = DYNAMIC_DOWNCAST(CKTMenuBar, m_pParent);
  const MDIButtonDefinition* pDef = FindMDIButton(m_nId);
  if (!pMenuBar || !pDef) return;
  // Open popups are closed first, so that none stays up while the child is closed or resized.
  CKTCommandBars::ClosePopups(GetCommandBars());
  // Posted, so that the command runs after this method has returned. Closing or restoring the
  // child leads to the removal of this very button in RefreshSysButtons.
  if (CMDIChildWnd* pChild = pMenuBar->GetActiveMDIChild()) pChild->PostMessage(WM_SYSCOMMAND, pDef->nSysCommand);
}

CSize CKTMenuBar::CControlMDIButton::GetSize(CDC*) { return CSize(kMDIControlSize, kMDIControlSize); }

void CKTMenuBar::CControlMDIButton::Draw(CDC* pDC) { GetPaintManager()->DrawControlMDIButton(pDC, this); }

CKTMenuBar::CControlMDISysMenuPopup::CControlMDISysMenuPopup() {
  m_nType = ktControlPopup;
  m_dwFlags |= kMDISysMenuFlags;
  m_strCaption = "-";
  m_nId = KT_ID_MDI_SYSMENU;
  m_bShadow = FALSE;
}

// m_hIcon is a copy made by SetMDISysMenu and belongs to this control.
CKTMenuBar::CControlMDISysMenuPopup::~CControlMDISysMenuPopup() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

// Called for a new control and again when another child's system menu is to be shown. It takes the
// child's icon and rebuilds the popup's controls from the menu as it is at this moment.
void CKTMenuBar::CControlMDISysMenuPopup::SetMDISysMenu(HWND hWndChild, HMENU hSysMenu) {
  m_hSysMenu = hSysMenu;
  // The toolkit's own message gives the child the first say. After it come the small and the big
  // window icon, the class's small icon and finally a system icon, each tried only if the one
  // before gave null.
  HICON hIcon = reinterpret_cast<HICON>(::SendMessage(hWndChild, WM_KT_MDICHILDICON, 0, 0));
  if (!hIcon) hIcon = reinterpret_cast<HICON>(::SendMessage(hWndChild, WM_GETICON, ICON_SMALL, 0));
  if (!hIcon) hIcon = reinterpret_cast<HICON>(::SendMessage(hWndChild, WM_GETICON, ICON_BIG, 0));
  if (!hIcon) hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hWndChild, GCLP_HICONSM));
  if (!hIcon) hIcon = ::LoadIconA(nullptr, IDI_WINLOGO);
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  // The icons found above belong to the child, its class or the system and must not be destroyed
  // here. The 16 by 16 copy is the control's own and can be.
  m_hIcon = hIcon ? static_cast<HICON>(::CopyImage(hIcon, IMAGE_ICON, kMDIControlSize, kMDIControlSize, 0)) : nullptr;
  // The popup bar is created once and reused for later children. After SetCommandBar the control
  // keeps it, so the creator's reference is released.
  if (!m_pCommandBar) {
    CKTCommandBar* pBar = CKTCommandBars::CreateCommandBar(RUNTIME_CLASS(CKTSysMenuPopupBar));
    if (!pBar) return;
    pBar->SetCommandBars(GetCommandBars());
    SetCommandBar(pBar);
    pBar->InternalRelease();
  }
  CKTControls* pControls = m_pCommandBar->GetControls();
  pControls->RemoveAll();
  CMenu* pMenu = CMenu::FromHandle(hSysMenu);
  // Asked by position, to be compared with i; the answer is -1, which matches no item, if there is
  // no default. The flag lets a disabled item count as well.
  const int nDefault = static_cast<int>(::GetMenuDefaultItem(hSysMenu, TRUE, GMDI_USEDISABLED));
  BOOL bBeginGroup = FALSE;
  const int nCount = ::GetMenuItemCount(hSysMenu);
  for (int i = 0; i < nCount; ++i) {
    const UINT nID = ::GetMenuItemID(hSysMenu, i);
    // Separators have the id 0. They become a group start on the next control, so several in a row
    // count as one and a trailing one has no effect.
    if (nID == 0) {
      bBeginGroup = TRUE;
      continue;
    }
    CKTControl* pControl = nullptr;
    // Also catches submenus, for which GetMenuItemID returns -1, the largest UINT. These and the
    // application's own items are taken over by AddMenuItem.
    if (nID < kFirstSysCommand || nID > kLastSysCommand) {
      pControl = pControls->AddMenuItem(pMenu, i);
    } else {
      pControl = pControls->AddByType(ktControlButton, static_cast<int>(nID), nullptr, -1, FALSE);
      if (!pControl) continue;
      pControl->SetFlags(pControl->GetFlags() | kSysCommandFlags);
      char szText[256] = {};
      ::GetMenuStringA(hSysMenu, i, szText, sizeof(szText), MF_BYPOSITION);
      pControl->SetCaption(szText);
      CString strPrompt;
      // SC_CLOSE is 0xF060: minus 0xF000 and shifted right by 4 it gives 6, so its prompt is
      // string 0xEF06. A missing string leaves the description unset.
      if (strPrompt.LoadString(kSysCommandPromptBase + ((nID - kFirstSysCommand) >> 4)))
        pControl->SetDescription(strPrompt);
      if (i == nDefault) pControl->SetDefaultItem(TRUE);
      if (::GetMenuState(hSysMenu, i, MF_BYPOSITION) & MF_DISABLED) pControl->SetEnabled(FALSE);
    }
    if (pControl && bBeginGroup) pControl->SetBeginGroup(TRUE);
    // Cleared after each item, so that a separator marks only the one directly behind it.
    bBeginGroup = FALSE;
  }
}

CSize CKTMenuBar::CControlMDISysMenuPopup::GetSize(CDC*) { return CSize(kMDIControlSize, kMDIControlSize); }

// Draws nothing if no icon could be copied; the control still takes up its 16 by 16.
void CKTMenuBar::CControlMDISysMenuPopup::Draw(CDC* pDC) {
  if (m_hIcon)
    ::DrawStateA(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(m_hIcon), 0, m_rcControl.left,
                 m_rcControl.top, kMDIControlSize, kMDIControlSize, DST_ICON);
}

// Widens the rectangle by one pixel on each side, so one of 16 by 16 becomes 18 by 18.
void CKTMenuBar::CControlMDISysMenuPopup::AdjustExcludeRect(CRect& rc, BOOL) { rc.InflateRect(1, 1); }
