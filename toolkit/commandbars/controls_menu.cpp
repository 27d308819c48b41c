// Creating controls by type and importing menu items.
//
// A menu item becomes a control in these steps: the separators (and items
// without an id) before it only give it a group mark; an item with a
// sub-menu whose text ends in a tab and a non-zero number takes that number
// as its id; the site may fill the creation request itself (message
// 0x285E); otherwise a button, a popup or a list placeholder (recent files
// at 0xE110, the OLE verbs at 0xE210 marked by its text) is made; the control is bound to an action when the manager
// keeps actions (reserved ids too), else it takes the id and the item's
// text; the default item is marked; the site hears of the new control
// (0x285F). A menu break starts a new column (flag 0x80), a menu-bar break
// a group too; checked and grayed states are taken unless an action holds
// them.
//
// The site may do anything while it hears of a control, releasing the bar
// among it: the collection and its bar are held for the time.
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_custom.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/commandbars/control_extended.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/control_lists.h"
#include "toolkit/commandbars/controls_internal.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The MDI window list's items are never imported.
constexpr UINT kIdFirstMDIChild = KT_ID_FIRST_MDICHILD;

// The id a sub-menu item gives itself: the menu loader puts the sub-menu's
// handle there, which is no id.
int OwnItemId(const MENUITEMINFO& info) {
  if (info.hSubMenu && info.wID == static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.hSubMenu))) return 0;
  return static_cast<int>(info.wID);
}

}  // namespace

CWnd* CKTControls::GetCreateSite() const {
  if (CKTCommandBars* pCommandBars = GetCommandBars()) {
    if (CWnd* pSite = pCommandBars->GetSite()) return pSite;
  }
  return m_pParent ? m_pParent->GetOwnerSite() : nullptr;
}

CKTControl* CKTControls::CreatePopupControl(int nType, int nId, const CString& strCaption) {
  CKTControlPopup* pPopup = CKTControlPopup::CreateControlPopup(nType);
  CString strTitle = strCaption;
  CKTPaintManager::StripMnemonics(strTitle);
  KT_BAR_CREATE_REQUEST request;
  request.bPopupControl = TRUE;
  request.lpszCaption = strTitle;
  request.nId = nId;
  CKTCommandBar* pBar = nullptr;
  CWnd* pSite = GetCreateSite();
  if (pSite && pSite->GetSafeHwnd() &&
      pSite->SendMessage(WM_KT_CREATECOMMANDBAR, 0, reinterpret_cast<LPARAM>(&request)) && request.pCommandBar &&
      request.pCommandBar->IsPopupBar()) {
    pBar = request.pCommandBar;  // the site's reference passes with the request
  } else {
    pBar = CKTCommandBars::CreatePopupBar(GetCommandBars());
  }
  if (pBar) {
    pBar->SetTitle(strTitle);
    pPopup->SetCommandBar(pBar);
    pBar->InternalRelease();  // the popup holds the one reference
  }
  return pPopup;
}

CKTControl* CKTControls::CreateControlOfType(int nType, int nId, BOOL bTemporary, BOOL bFromMenu,
                                             const CString& strCaption) {
  if (KTIsPopupControlType(nType)) return CreatePopupControl(nType, nId, strCaption);
  switch (nType) {
    case ktControlComboBox:
      return new CKTControlComboBox(GetCommandBars());
    case ktControlEdit:
      return new CKTControlEdit;
    case ktControlCustom:
      // A custom control has no window to host when it comes from a menu.
      return bFromMenu ? nullptr : new CKTControlCustom;
    case ktControlLabel:
      return new CKTControlLabel;
    case ktControlCheckBox:
      return new CKTControlCheckBox;
    case ktControlRadioButton:
      return new CKTControlRadioButton;
    case ktControlGallery:
      return new CKTControlGallery;
    case ktControlButton:
      break;
    default:
      return nullptr;
  }
  // The list placeholders.
  if (nId == KT_ID_WINDOWLIST) return new CKTControlWindowList;
  if (nId == KT_ID_TABWORKSPACE) return new CKTControlWorkspaceActions;
  if (nId == KT_ID_TOOLBARS_LIST) return new CKTControlToolbars;
  if (nId == KT_ID_RECENTFILELIST && !bTemporary) return new CKTControlRecentFileList;
  if (bFromMenu && nId == KT_ID_FIRST_RECENT_FILE) return new CKTControlRecentFileList;
  if (bFromMenu && nId == KT_ID_FIRST_OLE_VERB && strCaption == KT_OLE_VERBS_MARKER) return new CKTControlOleItems;
  return new CKTControlButton;
}

CKTControl* CKTControls::AddByType(int nType, int nId, LPCTSTR lpszParameter, int nBefore, BOOL bTemporary) {
  if (nType < ktControlButton || nType > ktControlRadioButton) return nullptr;
  CKTSelfReference hold(this);
  CKTControl* pControl = nullptr;
  if (KTIsPopupControlType(nType)) {
    // A popup for a menu resource of its id takes the menu's first title and
    // its sub-menu.
    CString strCaption;
    CMenu menu;
    CMenu* pSubMenu = nullptr;
    if (nId > 0 && GetResourceManager()->LoadMenu(&menu, static_cast<UINT>(nId))) {
      GetResourceManager()->GetMenuString(&menu, 0, strCaption, MF_BYPOSITION);
      pSubMenu = menu.GetSubMenu(0);
    }
    pControl = CreatePopupControl(nType, nId, strCaption);
    pControl->SetCaption(strCaption);
    if (pSubMenu && pControl->GetCommandBar()) pControl->GetCommandBar()->LoadMenu(pSubMenu, TRUE);
    pControl->SetType(nType);
  } else {
    pControl = CreateControlOfType(nType, nId, bTemporary, FALSE, CString());
    if (!pControl) return nullptr;
  }
  return AddControl(pControl, nId, lpszParameter, nBefore, bTemporary);
}

CKTControl* CKTControls::AddMenuItem(CMenu* pMenu, int nIndex) {
  if (!pMenu || !::IsMenu(pMenu->GetSafeHmenu())) return nullptr;
  CKTSelfReference hold(this);
  CKTSelfReference holdBar(m_pParent);
  MENUITEMINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
  if (!pMenu->GetMenuItemInfo(static_cast<UINT>(nIndex), &info, TRUE)) return nullptr;
  if (!info.hSubMenu && info.wID == kIdFirstMDIChild) return nullptr;
  int nId = OwnItemId(info);
  CMenu* pSubMenu = info.hSubMenu ? CMenu::FromHandle(info.hSubMenu) : nullptr;
  const BOOL bDefault =
      ::GetMenuDefaultItem(pMenu->GetSafeHmenu(), TRUE, GMDI_USEDISABLED) == static_cast<UINT>(nIndex);
  CString strCaption;
  GetResourceManager()->GetMenuString(pMenu, static_cast<UINT>(nIndex), strCaption, MF_BYPOSITION);
  if (pSubMenu) {
    const int nTab = strCaption.Find('\t');
    if (nTab > 0) {
      const int nTabId = atoi(strCaption.Mid(nTab + 1));
      if (nTabId != 0) {
        nId = nTabId;
        strCaption = strCaption.Left(nTab);
      }
    }
  }

  KT_CONTROL_CREATE_REQUEST request;
  request.nId = nId;
  request.nIndex = nIndex;
  request.pMenu = pMenu;
  request.pCommandBar = m_pParent;
  request.strCaption = strCaption;
  request.nType = pSubMenu ? ktControlPopup : ktControlButton;
  CKTControl* pControl = nullptr;
  CWnd* pSite = GetCreateSite();
  if (pSite && pSite->GetSafeHwnd() &&
      pSite->SendMessage(WM_KT_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&request))) {
    nId = request.nId;
    strCaption = request.strCaption;
    pControl = request.pControl;  // the site's own control is used as it is
  }
  if (!pControl) {
    pControl = CreateControlOfType(request.nType, nId, FALSE, TRUE, strCaption);
    if (!pControl) return nullptr;
    if (KTIsPopupControlType(request.nType) && pControl->GetCommandBar()) {
      CMenu menu;
      if (pSubMenu) {
        pControl->GetCommandBar()->LoadMenu(pSubMenu, FALSE);
      } else if (nId > 0 && GetResourceManager()->LoadMenu(&menu, static_cast<UINT>(nId)) && menu.GetSubMenu(0)) {
        pControl->GetCommandBar()->LoadMenu(menu.GetSubMenu(0), FALSE);
      }
    }
    pControl->SetType(request.nType);
    if (request.nStyle != pControl->GetOwnStyle()) pControl->SetStyle(request.nStyle);
    pControl->SetTag(info.dwItemData);
  }

  // A menu binds every command id to an action when the manager keeps
  // actions, reserved ids too.
  CKTCommandBars* pCommandBars = GetCommandBars();
  CKTControlAction* pAction = CKTCommandBars::GetAction(pCommandBars, static_cast<UINT>(nId));
  if (!pAction && pCommandBars && pCommandBars->IsActionsEnabled() && KTIsActionId(nId))
    pAction = pCommandBars->CreateAction(static_cast<UINT>(nId));
  if (pAction) {
    pControl->SetAction(pAction);
    if (pAction->GetOwnCaption().IsEmpty()) pAction->SetCaption(strCaption);
  } else {
    pControl->SetID(nId);
    pControl->SetCaption(strCaption);
  }
  if (bDefault) pControl->SetDefaultItem(TRUE);
  InsertAt(pControl, -1);
  request.pControl = pControl;
  if (pSite && pSite->GetSafeHwnd())
    pSite->SendMessage(WM_KT_CONTROLCREATED, 0, reinterpret_cast<LPARAM>(&request));
  return pControl;
}

BOOL CKTControls::LoadMenu(CMenu* pMenu) {
  if (!pMenu || !::IsMenu(pMenu->GetSafeHmenu())) return FALSE;
  CKTSelfReference hold(this);
  BOOL bPendingGroup = FALSE;
  const int nCount = static_cast<int>(pMenu->GetMenuItemCount());
  for (int i = 0; i < nCount; ++i) {
    MENUITEMINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
    if (!pMenu->GetMenuItemInfo(static_cast<UINT>(i), &info, TRUE)) continue;
    if ((info.fType & MFT_SEPARATOR) || (!info.hSubMenu && info.wID == 0)) {
      bPendingGroup = TRUE;
      continue;
    }
    CKTControl* pControl = AddMenuItem(pMenu, i);
    if (!pControl) continue;
    CKTSelfReference holdControl(pControl);
    if (info.fType & (MFT_MENUBREAK | MFT_MENUBARBREAK)) {
      pControl->SetFlags(pControl->GetFlags() | KT_CONTROLFLAG_WRAP);
      pControl->SetBeginGroup((info.fType & MFT_MENUBARBREAK) != 0);
    }
    if (bPendingGroup) {
      pControl->SetBeginGroup(TRUE);
      bPendingGroup = FALSE;
    }
    if (!pControl->GetAction()) {
      if (info.fState & MFS_CHECKED) pControl->SetChecked(TRUE);
      if (info.fState & MFS_GRAYED) pControl->SetEnabled(FALSE);
    }
  }
  return TRUE;
}
