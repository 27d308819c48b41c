// CKTRibbonControlTab: the ribbon's strip of tabs. It is a command-bar
// control (a popup control, so that a minimised ribbon can open the
// selected tab's groups as a popup) and at the same time the tab manager
// whose items are the CKTRibbonTab objects. The ribbon places it in its tab
// row; the ribbon paint manager's tab paint manager lays it out and draws
// it. Selecting a tab goes through SetSelectedItem: the ribbon may veto
// (-552), the new tab's groups show, the site hears -551 and 100, and an
// accessibility focus event names the tab.
//
// Its IAccessible children are the tabs, numbered from 1; a child outside
// 1..count is refused with E_INVALIDARG by every operation.
//
// Files: ribbon_control_tab.cpp (control and tab-manager slots, selection,
// keys), ribbon_control_tab_access.cpp (accessibility).
#pragma once

#include "toolkit/commandbars/control_button.h"
#include "toolkit/tabs/tab_manager.h"

class CKTRibbonBar;
class CKTRibbonTab;

// The control tab's id in the ribbon's controls.
#define KT_ID_RIBBON_CONTROL_TAB 9604
// The notifications of a changing and a changed tab (message 0x2862).
#define KT_RIBBON_NOTIFY_TAB_CHANGING (-552)
#define KT_RIBBON_NOTIFY_TAB_CHANGED (-551)

// The record of the tab notifications: the control tab and the tab.
struct NMKTRIBBONTAB {
  NMKTCONTROL hdr;
  CKTRibbonTab* pTab;
};

class CKTRibbonControlTab : public CKTControlPopup, public CKTTabManager {
  DECLARE_SERIAL(CKTRibbonControlTab)

 public:
  CKTRibbonControlTab();
  // Deletes the tabs.
  ~CKTRibbonControlTab() override;

  CKTRibbonBar* GetRibbonBar() const;
  CKTRibbonTab* GetTab(int nIndex) const;
  CKTRibbonTab* FindTab(int nId) const;
  CKTRibbonTab* GetSelectedTab() const;
  // Opens the selected tab's groups as a popup (a minimised ribbon only).
  void ShowSelectedTabPopup(BOOL bKeyboard);
  // The strip owns a popup bar and it is open.
  BOOL IsTabPopupVisible() const;

  // ---- Control slots
  // The strip is never disabled.
  void SetEnabled(int) override {}
  void SetFocused(BOOL bFocused) override;
  BOOL IsFocused() const override { return m_bFocused; }
  // The ribbon draws the strip.
  void Draw(CDC*) override {}
  void DoPropExchange(CKTPropExchange* pPX) override;
  // Executing the strip focuses it.
  void OnExecute() override { SetFocused(TRUE); }
  void Copy(CKTControl* pControl, BOOL bRecursive = FALSE) override;
  // Clicks reach the tabs through the tab manager.
  void OnClick(BOOL = FALSE, CPoint = CPoint(0, 0)) override {}
  // A press on a tab selects it; moving over the strip makes its tabs hot.
  // (The ribbon bar's own handlers come first: the minimised ribbon's popup
  // and the double click are theirs, ribbon_bar_mouse.cpp.)
  BOOL OnLButtonDown(CPoint point) override;
  void OnMouseMove(CPoint point) override;
  BOOL IsFocusable() const override { return TRUE; }
  BOOL OnKeyboardHookKeyDown(UINT nChar, LPARAM lParam) override;
  // Opens the selected tab's groups in a tab popup while the ribbon is
  // minimised (ribbon_popups.cpp); closing ends the popup's tracking.
  BOOL OnSetPopup(BOOL bPopup) override;
  BOOL SetSelected(int nSelected) override;
  CKTControl* Clone(BOOL bRecursive) override;
  void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;

  // ---- Tab-manager slots
  // The ribbon lays itself out again at once.
  void Reposition() override;
  CString GetItemTooltip(const CKTTabManagerItem* pItem) const override;
  void SetSelectedItem(CKTTabManagerItem* pItem) override;
  CKTTabPaintManager* GetPaintManager() const override;
  void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
  BOOL DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
  void OnItemClick(CKTTabManagerItem* pItem) override;
  BOOL IsMouseLocked() const override;
  BOOL HasFocus() const override;

  // ---- Accessibility (ribbon_control_tab_access.cpp)
  HRESULT get_accChildCount(LONG* pcountChildren) override;
  HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
  HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
  HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
  HRESULT accSelect(LONG flagsSelect, VARIANT varChild) override;
  HRESULT accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) override;
  HRESULT accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override;
  HRESULT accDoDefaultAction(VARIANT varChild) override;

 protected:
  // The tab a child id names: 0 for the strip itself (*ppTab null), else
  // S_OK with the tab, or E_INVALIDARG outside 1..count.
  HRESULT ChildTab(const VARIANT& varChild, CKTRibbonTab** ppTab) const;
  // The site hears code 100, and accessibility the focus on the tab.
  void NotifySelected(CKTRibbonTab* pTab);

  BOOL m_bFocused = FALSE;  // the strip has the keyboard focus
};
