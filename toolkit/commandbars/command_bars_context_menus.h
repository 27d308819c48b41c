// The manager's registered context menus: popup bars made for the manager
// from menus or menu resources, shown later by their bar id. The menu forms
// make a bar of the manager's popup-bar class, so they answer null while
// that class is not registered.
#pragma once

#include "toolkit/commandbars/command_bar.h"

class CKTCommandBarsContextMenus : public CKTCommandBarList {
 public:
  explicit CKTCommandBarsContextMenus(CKTCommandBars* pCommandBars) : CKTCommandBarList(pCommandBars) {}

  // Appends the bar (the caller's reference passes to the list) and marks
  // it a context menu.
  void Add(CKTCommandBar* pCommandBar) override;
  // A popup bar for the manager filled from the menu, with the bar id and
  // title, appended. Null, and nothing kept, when the menu cannot be loaded
  // or no popup bar can be made.
  CKTCommandBar* Add(UINT nBarID, LPCTSTR lpszTitle, CMenu* pMenu);
  // The same from sub-menu nSubMenu of a menu resource, titled with that
  // sub-menu's text without its mnemonic. Null, and nothing kept, when the
  // resource or the sub-menu is missing.
  CKTCommandBar* Add(UINT nBarID, UINT nIDMenuResource, int nSubMenu);
  // Add(nID, nID, 0).
  CKTCommandBar* Add(UINT nID);
};
