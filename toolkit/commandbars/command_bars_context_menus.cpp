// The registered context menus. A menu that cannot be loaded leaves the
// list as it was: no empty bar without id or title is kept.
#include "toolkit/commandbars/command_bars_context_menus.h"

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_manager.h"

namespace {

// The longest title taken from a menu item.
constexpr int kMaxTitleLength = 1024;

}  // namespace

void CKTCommandBarsContextMenus::Add(CKTCommandBar* pCommandBar) {
  if (!pCommandBar) return;
  CKTCommandBarList::Add(pCommandBar);
  pCommandBar->SetContextMenu(TRUE);
}

CKTCommandBar* CKTCommandBarsContextMenus::Add(UINT nBarID, LPCTSTR lpszTitle, CMenu* pMenu) {
  if (!pMenu || !::IsMenu(pMenu->GetSafeHmenu())) return nullptr;
  CKTCommandBar* pBar = CKTCommandBars::CreateCommandBar(CKTCommandBars::m_pPopupBarClass);
  if (!pBar) return nullptr;
  pBar->SetCommandBars(m_pCommandBars);
  if (!pBar->LoadMenu(pMenu, TRUE)) {
    pBar->InternalRelease();
    return nullptr;
  }
  pBar->SetBarID(nBarID);
  pBar->SetTitle(lpszTitle);
  pBar->Redraw(nullptr, TRUE);
  // The menu as the application defined it: a saved state holds the menu
  // only once it differs from this.
  pBar->GetControls()->CreateOriginalControls();
  Add(pBar);
  return pBar;
}

CKTCommandBar* CKTCommandBarsContextMenus::Add(UINT nBarID, UINT nIDMenuResource, int nSubMenu) {
  CMenu menu;
  if (!menu.LoadMenu(nIDMenuResource)) return nullptr;
  CMenu* pSubMenu = menu.GetSubMenu(nSubMenu);
  if (!pSubMenu) return nullptr;
  CString strTitle;
  GetResourceManager()->GetMenuString(&menu, static_cast<UINT>(nSubMenu), strTitle, MF_BYPOSITION);
  if (strTitle.GetLength() > kMaxTitleLength) strTitle = strTitle.Left(kMaxTitleLength);
  StripAmpersands(strTitle);
  return Add(nBarID, strTitle, pSubMenu);
}

CKTCommandBar* CKTCommandBarsContextMenus::Add(UINT nID) { return Add(nID, nID, 0); }
