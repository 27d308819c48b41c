// The ribbon's context menu: for the quick-access customise button the
// toolkit's menu 9601, for any other control menu 9602, each with the
// toolbars list. Every item the ribbon knows is shown, hidden, checked or
// enabled for the control the menu is about, carries that control in its
// Tag, and stays usable while the backstage view is open. The menu's items
// notify the ribbon itself (the popup's owner site): OnCustomizeCommand
// (ribbon_quick_access_commands.cpp) carries them out.
//
// Without a quick-access toolbar the menu is the command bars' plain
// toolbars menu. Before any menu is returned the site hears 0x285C and may
// change it.
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/control_lists.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"

namespace {

// The toolbars list's place in each menu.
constexpr int kToolbarsListInQuickAccessMenu = 0;
constexpr int kToolbarsListInControlMenu = 2;
// Flags of the menu's items: usable while the backstage view is open (the
// command-UI pass leaves them as the menu set them).
constexpr DWORD kItemBackstageFlag = KT_CONTROLFLAG_MANUAL_UPDATE;
// Flags of the default commands' heading.
constexpr DWORD kHeadingFlags = KT_CONTROLFLAG_SKIP_FOCUS;

// The menu resource's items that stand for the customise and position
// commands in the customise button's menu.
struct ItemRename {
  int nFrom;
  int nTo;
};
constexpr ItemRename kRenames[] = {
    {KT_ID_RIBBON_QUICKACCESS_MORE_COMMANDS, KT_ID_RIBBON_QUICKACCESS_CUSTOMIZE},
    {KT_ID_RIBBON_QUICKACCESS_SHOW_BELOW, KT_ID_RIBBON_QUICKACCESS_BELOW},
    {KT_ID_RIBBON_QUICKACCESS_SHOW_ABOVE, KT_ID_RIBBON_QUICKACCESS_ABOVE},
};

void TellSite(CKTCommandBars* pCommandBars, CKTRibbonBar* pRibbonBar, CKTPopupBar* pPopup) {
  CWnd* pSite = pCommandBars ? pCommandBars->GetSite() : nullptr;
  if (pSite && pSite->GetSafeHwnd())
    pSite->SendMessage(WM_KT_TOOLBARSCONTEXTMENU, reinterpret_cast<WPARAM>(pRibbonBar),
                       reinterpret_cast<LPARAM>(pPopup));
}

// A gallery shown inline in a popup bar stands for the popup's control.
CKTControl* ContextControlOf(CKTControl* pControl) {
  if (pControl->GetType() != ktControlGallery) return pControl;
  CKTPopupBar* pPopup = DYNAMIC_DOWNCAST(CKTPopupBar, pControl->GetParent());
  CKTControl* pOwner = pPopup ? pPopup->GetControlPopup() : nullptr;
  return pOwner ? pOwner : pControl;
}

}  // namespace

CKTPopupBar* CKTRibbonBar::CreateContextMenu(CKTControl* pControl) {
  CKTCommandBars* pCommandBars = GetCommandBars();
  if (!m_bQuickAccessVisible) {
    CKTPopupBar* pPopup = pCommandBars ? pCommandBars->GetToolbarsPopup() : nullptr;
    if (pPopup) TellSite(pCommandBars, this, pPopup);
    return pPopup;
  }
  if (!pControl) return nullptr;
  pControl = ContextControlOf(pControl);

  const BOOL bQuickAccessMenu = pControl->GetID() == KT_ID_RIBBON_QUICKACCESS;
  CMenu menu;
  if (!GetResourceManager()->LoadMenu(&menu, bQuickAccessMenu ? KT_IDR_RIBBON_QUICKACCESS_MENU
                                                               : KT_IDR_RIBBON_CONTROL_MENU))
    return nullptr;
  CMenu* pSubMenu = menu.GetSubMenu(0);
  if (!pSubMenu) return nullptr;
  CKTCommandBar* pBar = CKTCommandBars::CreatePopupBar(pCommandBars);
  CKTPopupBar* pPopup = pBar ? DYNAMIC_DOWNCAST(CKTPopupBar, pBar) : nullptr;
  if (!pPopup) {
    if (pBar) pBar->InternalRelease();
    return nullptr;
  }
  pPopup->SetOwnerSite(this);
  pPopup->LoadMenu(pSubMenu, TRUE);
  CKTControls* pItems = pPopup->GetControls();
  if (CKTControl* pList = pItems->AddControl(
          new CKTControlToolbars, KT_ID_TOOLBARS_LIST, nullptr,
          bQuickAccessMenu ? kToolbarsListInQuickAccessMenu : kToolbarsListInControlMenu, TRUE))
    pList->SetBeginGroup(TRUE);

  const BOOL bOnToolBar = IsQuickAccessControl(pControl);
  const BOOL bAllowed = IsAllowQuickAccessControl(pControl);
  const BOOL bLocked =
      ((pControl->GetFlags() & KT_CONTROLFLAG_NO_MOVABLE) && !bAllowed) || pControl->IsTemporary();
  const BOOL bCustomize = m_bAllowQuickAccessCustomization;
  CKTControls* pDefaults = m_pQuickAccessControls->GetOriginalControls();
  const BOOL bDefaultsList = bCustomize && pDefaults != nullptr;

  for (int i = 0; i < pItems->GetCount(); ++i) {
    CKTControl* pItem = pItems->GetAt(i);
    for (const ItemRename& rename : kRenames)
      if (pItem->GetID() == rename.nFrom) pItem->SetID(rename.nTo);
    switch (pItem->GetID()) {
      case KT_ID_RIBBON_QUICKACCESS_REMOVE:
        pItem->SetVisible(bOnToolBar && !bLocked && bCustomize);
        pItem->SetTag(reinterpret_cast<DWORD_PTR>(pControl));
        break;
      case KT_ID_RIBBON_QUICKACCESS_ADD:
        pItem->SetVisible(!bOnToolBar && !bLocked && bCustomize);
        pItem->SetEnabled(bAllowed);
        pItem->SetTag(reinterpret_cast<DWORD_PTR>(pControl));
        break;
      case KT_ID_RIBBON_QUICKACCESS_CUSTOMIZE:
        if (!bCustomize) {
          if (pCommandBars && pCommandBars->IsCustomizeAvail())
            pItem->SetCaption(GetResourceManager()->LoadString(KT_IDS_RIBBON_CUSTOMIZE));
          else
            pItem->SetVisible(FALSE);
        }
        break;
      case KT_ID_RIBBON_QUICKACCESS_BELOW:
        pItem->SetVisible(m_bQuickAccessVisible && !m_bQuickAccessBelow);
        break;
      case KT_ID_RIBBON_QUICKACCESS_ABOVE:
        pItem->SetVisible(m_bQuickAccessVisible && m_bQuickAccessBelow);
        break;
      case KT_ID_RIBBON_MINIMIZE:
        pItem->SetVisible(m_bAllowMinimize);
        pItem->SetChecked(m_bMinimized);
        pItem->SetEnabled(GetTabCount() > 0);
        break;
      case KT_ID_RIBBON_QUICKACCESS_COMMANDS:
        pItem->SetVisible(FALSE);
        if (bDefaultsList) {
          // One check item per default command, where the placeholder stands.
          const int nAt = i;
          for (int j = 0; j < pDefaults->GetCount(); ++j) {
            CKTControl* pDefault = pDefaults->GetAt(j);
            auto* pCommand = new CControlQuickAccessCommand(m_pQuickAccessControls, pDefault);
            pItems->InsertAt(pCommand, nAt + j);
            pCommand->SetCaption(pDefault->GetCaption());
            pCommand->SetChecked(pCommand->GetPresentCopy() != nullptr);
            pCommand->SetFlags(pCommand->GetFlags() | kItemBackstageFlag);
          }
          i += pDefaults->GetCount();
          pItem = pItems->GetAt(i);
        }
        break;
      case KT_ID_RIBBON_QUICKACCESS_HEADING:
        if (CKTControl* pLabel = pItems->SetControlType(i, ktControlLabel)) pItem = pLabel;
        pItem->SetFlags(pItem->GetFlags() | kHeadingFlags);
        pItem->SetDefaultItem(TRUE);
        pItem->SetVisible(bDefaultsList);
        break;
      default:
        continue;  // left as the menu made it
    }
    pItem->SetFlags(pItem->GetFlags() | kItemBackstageFlag);
  }
  TellSite(pCommandBars, this, pPopup);
  return pPopup;
}
