// The popup toolbars that show ribbon content outside the ribbon bar:
// CKTRibbonTabPopupToolBar shows the groups of one tab while the ribbon is
// minimised, CKTRibbonGroupPopupToolBar the controls of one group that the
// layout collapsed into its button. Each works on a private copy of the tab
// or group (its controls live in the popup), so the ribbon's own objects
// keep their layout; both carry the scrollable base.
//
// Lifetime: the ribbon closes its popups and lets go of them before it goes
// (DetachRibbon); a popup whose ribbon went draws and lays out nothing and
// never reaches for it again. A popup's copies never point into the
// ribbon's own tabs or groups collections.
#pragma once

#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/ribbon/ribbon_scrollable_bar.h"

class CKTRibbonBar;
class CKTRibbonGroup;
class CKTRibbonTab;

class CKTRibbonTabPopupToolBar : public CKTPopupToolBar, public CKTRibbonScrollableBar {
  DECLARE_DYNAMIC(CKTRibbonTabPopupToolBar)

 public:
  explicit CKTRibbonTabPopupToolBar(CKTRibbonTab* pTab);
  // The copy removes its groups and is released.
  ~CKTRibbonTabPopupToolBar() override;

  CKTRibbonTab* GetTabCopy() const { return m_pTabCopy; }
  CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
  // The ribbon is going: forget it, and let the copy's group popups forget
  // it too.
  void DetachRibbon();

  // ---- The command bar's operations
  BOOL SetTrackingMode(int bMode, BOOL bSelection = TRUE, BOOL bKeyboard = FALSE) override;
  CSize GetIconSize() const override;
  CSize GetButtonSize() const override;
  BOOL IsKeyboardCuesVisible() const override;
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
  void EnsureVisible(CKTControl* pControl) override;
  void CreateKeyboardTips() override;
  void OnKeyboardTip(CKTCommandBarKeyboardTip* pTip) override;
  // Below the tab strip (above it near the work area's bottom), from the
  // ribbon's left to its right, 4 short of the work area's right edge.
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  BOOL HandleNavigationKey(int nKey) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
  // The place the layout computed, without a monitor adjustment.
  CRect FitPopupRect(CPoint pt, CSize size) override;

  // ---- The scrollable base
  void ScrollGroups(BOOL bScrollLeft) override;
  CRect GetGroupsRect() const override { return m_rcGroups; }
  CKTRibbonGroup* HitTestGroup(CPoint point) const override;
  CKTRibbonGroups* GetShownGroups() const override;

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CKTRibbonTab* m_pTabCopy = nullptr;     // owned, referenced
  CKTRibbonBar* m_pRibbonBar = nullptr;   // not referenced; null once it went
  CRect m_rcGroups{0, 0, 0, 0};
  CRect m_rcPlace{0, 0, 0, 0};            // screen rectangle of the last layout
};

class CKTRibbonGroupPopupToolBar : public CKTPopupToolBar, public CKTRibbonScrollableBar {
  DECLARE_SERIAL(CKTRibbonGroupPopupToolBar)

 public:
  // Without a group (dynamic creation) nothing is attached.
  explicit CKTRibbonGroupPopupToolBar(CKTRibbonGroup* pGroup = nullptr);
  // The copy removes its controls from this popup and is released.
  ~CKTRibbonGroupPopupToolBar() override;

  CKTRibbonGroup* GetGroupCopy() const { return m_pGroupCopy; }
  CKTRibbonGroup* GetSourceGroup() const { return m_pSourceGroup; }
  CKTRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
  void DetachRibbon();

  // ---- The command bar's operations
  BOOL SetTrackingMode(int bMode, BOOL bSelection = TRUE, BOOL bKeyboard = FALSE) override;
  CSize GetIconSize() const override;
  CSize GetButtonSize() const override;
  BOOL IsKeyboardCuesVisible() const override;
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
  void CreateKeyboardTips() override;
  // (borders + the copy's width, the ribbon's groups height - 7).
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  BOOL HandleNavigationKey(int nKey) override;
  // A new group popup without a group, copied from this one.
  CKTCommandBar* Clone(BOOL bRecursive) override;

  // ---- The scrollable base: no scrolling
  void ScrollGroups(BOOL) override {}
  CRect GetGroupsRect() const override;
  CKTRibbonGroup* HitTestGroup(CPoint point) const override;
  CKTRibbonGroups* GetShownGroups() const override { return nullptr; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CKTRibbonGroup* m_pGroupCopy = nullptr;    // owned, referenced
  CKTRibbonBar* m_pRibbonBar = nullptr;      // not referenced; null once it went
  CKTRibbonGroup* m_pSourceGroup = nullptr;  // the group that was copied; not referenced
};

// Lets every popup of a ribbon's tab strip and groups forget the ribbon
// and releases them (the ribbon is going).
void KTDetachRibbonPopups(CKTRibbonBar* pRibbonBar);
