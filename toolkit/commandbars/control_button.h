// The two workhorse controls: CKTControlButton, the push button of toolbars
// and the command item of menus (type 1), and CKTControlPopup, the control
// that owns a popup bar (a menu title, a sub-menu item, a drop-down button,
// a split button; types 2 to 4).
//
// control_button.cpp holds construction, the types, the popup's bar link (it
// holds one reference on its bar; copies share the bar, recursive copies
// clone it), its menu, copying and comparing; control_button_click.cpp the
// clicks, the press loop with auto-repeat, hover, keyboard activation,
// opening and closing the popup and its shadow.
#pragma once

#include "toolkit/commandbars/control.h"

class CKTControlButton : public CKTControl {
  DECLARE_SERIAL(CKTControlButton)

 public:
  CKTControlButton();
  // Disabled: nothing. Customise mode: the drag. A keyboard click executes;
  // a mouse press runs the press loop outside popup bars (in popup bars
  // the release executes).
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  // An enabled button of a popup bar executes.
  void OnLButtonUp(CPoint point) override;
  CKTControl* Clone(BOOL bRecursive) override;
  // The control's keys; stored before schema 18, "Style" (controls_persist.cpp).
  void DoPropExchange(CKTPropExchange* pPX) override;

  // The press loop over a rectangle (empty: the control's): pressed while
  // the mouse is over it, executed on a release inside, and with an
  // ExecuteOnPressInterval once at once and once per timer tick.
  void TrackPress(CRect rc = CRect(0, 0, 0, 0));

 protected:
  CWnd* GetOwnerSiteOfParent() const;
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
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  // The base comparison, the other a popup, and equal controls in both bars.
  BOOL Compare(CKTControl* pOther) override;
  CKTCommandBar* GetCommandBar() const override { return m_pCommandBar; }
  // With a popup bar the parent opens it with keyboard selection; without
  // one the control executes.
  void OnUnderlineActivate() override;
  BOOL GetPopuped() const override { return m_bPopup; }
  BOOL OnSetPopup(BOOL bPopup) override;
  void OnLButtonUp(CPoint point) override;
  BOOL OnLButtonDblClk(CPoint point) override;
  // The command and drop-down parts of a selected split button.
  void OnMouseMove(CPoint point) override;
  void OnMouseHover() override;
  BOOL SetSelected(int nSelected) override;
  void OnCustomizeDragOver(CKTControl* pDataObject, CPoint point, DROPEFFECT* pDropEffect) override;
  BOOL IsCustomizeDragOverAvail(CKTCommandBar* pCommandBar, CPoint point, DROPEFFECT* pDropEffect) override;
  void RestoreCommandBarList(CKTCommandBarList* pCommandBarList) override;
  // The control's keys, then "CommandBarId", the saved id of its popup bar
  // kept for the restore step (controls_persist.cpp).
  void DoPropExchange(CKTPropExchange* pPX) override;
  CKTControl* Clone(BOOL bRecursive) override;

  // The paint manager adjusts the rectangle the open popup must not cover.
  virtual void AdjustExcludeRect(CRect& rc, BOOL bVertical);
  // After the popup opened: the shadow it casts on the control.
  virtual void UpdateShadow();

  // The open popup bar shows its rarely used items.
  void ExpandPopup();
  void SetShadowCast(BOOL bShadow) { m_bShadow = bShadow; }

 protected:
  // Whether this bar or one reached through its popup controls is the bar.
  static BOOL BarContains(CKTCommandBar* pBar, CKTCommandBar* pTarget, int nDepth);

  BOOL m_bPopup = FALSE;                    // the popup bar is shown
  // The popup opened as the mouse came over the control while another one
  // of its bar was open: the click that follows keeps it open.
  BOOL m_bOpenedByHover = FALSE;
  CKTCommandBar* m_pCommandBar = nullptr;   // owned, referenced
  UINT m_nSavedBarId = 0;                   // bar id while a saved state is restored
  BOOL m_bShadow = TRUE;                    // the open popup may cast a shadow on the control
};
