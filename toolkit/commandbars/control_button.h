// The two workhorse controls: CKTControlButton, the push button of toolbars
// and the command item of menus (type 1), and CKTControlPopup, the control
// that owns a popup bar (a menu title, a sub-menu item, a drop-down button,
// a split button; types 2 to 4).
//
// What is here: construction, the types, the popup's bar link (it holds one
// reference on its bar; copies share the bar, recursive copies clone it),
// its menu, copying and comparing. Clicks, the press loop, hover, opening
// and closing the popup and its shadow come with the popup bars; until then
// a popup has no bar of its own (no popup-bar class is registered) and is
// shown as its title.
#pragma once

#include "toolkit/commandbars/control.h"

class CKTControlButton : public CKTControl {
  DECLARE_SERIAL(CKTControlButton)

 public:
  CKTControlButton();
  CKTControl* Clone(BOOL bRecursive) override;
};

class CKTControlPopup : public CKTControlButton {
  DECLARE_SERIAL(CKTControlPopup)

 public:
  CKTControlPopup();
  // Releases the popup bar.
  ~CKTControlPopup() override;

  // A popup of a type (2, 3 or 4); the caller owns its reference.
  static CKTControlPopup* CreateControlPopup(int nType);

  // Takes a reference on the bar; the old one is released.
  void SetCommandBar(CKTCommandBar* pBar);
  // Makes the popup bar when there is none (null while no popup-bar class
  // is registered) and loads the menu into it, replacing its controls.
  BOOL LoadMenu(CMenu* pMenu);
  // Both have popup bars, and this one's bar is the other's or (through the
  // popups of this bar) contains it or is contained in it.
  BOOL IsContainedIn(CKTControlPopup* pOther) const;
  UINT GetSavedBarId() const { return m_nSavedBarId; }
  BOOL IsShadowCast() const { return m_bShadow; }

  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  // The base comparison, the other a popup, and equal controls in both bars.
  BOOL Compare(CKTControl* pOther) override;
  CKTCommandBar* GetCommandBar() const override { return m_pCommandBar; }
  BOOL GetPopuped() const override { return m_bPopup; }
  CKTControl* Clone(BOOL bRecursive) override;

 protected:
  // Whether this bar or one reached through its popup controls is the bar.
  static BOOL BarContains(CKTCommandBar* pBar, CKTCommandBar* pTarget, int nDepth);

  BOOL m_bPopup = FALSE;                    // the popup bar is shown
  CKTCommandBar* m_pCommandBar = nullptr;   // owned, referenced
  UINT m_nSavedBarId = 0;                   // bar id while a saved state is restored
  BOOL m_bShadow = TRUE;                    // the open popup may cast a shadow on the control
};
