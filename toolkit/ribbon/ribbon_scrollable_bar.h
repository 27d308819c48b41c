// CKTRibbonScrollableBar: the second base of every bar that shows ribbon
// groups (the ribbon bar, its tab popup and its group popup). It holds the
// groups' scroll offset, the two scroll buttons and the highlighted group;
// each bar implements the three operations (and names the groups it
// shows). The group layout decides which buttons show; a held button
// repeats its scroll on timer 17821. The bars share its keyboard part: the
// arrow navigation by place and the group controls' keyboard tips.
#pragma once

#include "toolkit/commandbars/control_button.h"

class CKTCommandBar;
class CKTRibbonGroup;
class CKTRibbonGroups;
class CKTRibbonTab;

class CKTRibbonScrollableBar {
 public:
  // A scroll button of the groups area: Flags 0x12, direction 0 right, 1
  // left.
  class CControlGroupsScroll : public CKTControlButton {
   public:
    explicit CControlGroupsScroll(BOOL bScrollLeft = FALSE);
    void Draw(CDC* pDC) override;
    BOOL IsCustomizeMovable() const override { return FALSE; }
    BOOL IsScrollLeft() const { return m_bScrollLeft; }
    // One scroll, then auto-repeat while the left mouse button is held.
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    BOOL OnLButtonDblClk(CPoint point) override;

   protected:
    BOOL m_bScrollLeft;
  };

  CKTRibbonScrollableBar() = default;
  virtual ~CKTRibbonScrollableBar() = default;
  CKTRibbonScrollableBar(const CKTRibbonScrollableBar&) = delete;
  CKTRibbonScrollableBar& operator=(const CKTRibbonScrollableBar&) = delete;

  virtual void ScrollGroups(BOOL bScrollLeft) = 0;
  virtual CRect GetGroupsRect() const = 0;
  virtual CKTRibbonGroup* HitTestGroup(CPoint point) const = 0;

  // Appends the scroll-right and then the scroll-left button to the bar's
  // controls; offset 0.
  void InitScrollButtons(CKTCommandBar* pBar);
  int GetGroupsScrollPos() const { return m_nGroupsScrollPos; }
  CKTCommandBar* GetOwnerBar() const { return m_pOwnerBar; }
  CControlGroupsScroll* GetScrollLeftButton() const { return m_pScrollLeft; }
  CControlGroupsScroll* GetScrollRightButton() const { return m_pScrollRight; }
  CKTRibbonGroup* GetHighlightedGroup() const { return m_pHighlightedGroup; }
  // A group leaving the bar stops being highlighted, without a redraw.
  void ClearHighlightedGroup() { m_pHighlightedGroup = nullptr; }
  // Shows or hides (flag 8) the two buttons at the edges of the groups
  // rectangle.
  void ShowScrollButtons(BOOL bScrollLeft, BOOL bScrollRight);
  // Scrolls so that a rectangle of a control in the groups is visible.
  void EnsureVisibleRect(int nLeft, int nTop, int nRight, int nBottom);
  // Redraws the old and the new highlighted group.
  void HighlightGroup(CKTRibbonGroup* pGroup);
  // The offset the next layout is asked to apply.
  void SetGroupsScrollPos(int nPos) { m_nGroupsScrollPos = nPos; }
  // The groups the bar shows: the ribbon's selected tab's; null when none.
  virtual CKTRibbonGroups* GetShownGroups() const = 0;

  // ---- Keyboard (ribbon_scrollable_bar_keyboard.cpp)
  // Enter and Space act on the selected control; the arrows move to the
  // nearest control on screen (Left and Right wrap within the row). TRUE
  // for those codes even when nothing was found.
  BOOL NavigateControls(int nCode);
  // The rectangle a control stands for in the navigation.
  CRect GetNavigationRect(CKTControl* pControl, BOOL bCurrent, int nCode) const;
  // The tips of a tab's group controls, option buttons and collapsed-group
  // buttons (prefix "Z").
  void CreateGroupKeyboardTips(CKTRibbonTab* pTab);
  void CreateControlKeyboardTip(CKTControl* pControl, LPCTSTR lpszPrefix, BOOL bGroupShown);

 protected:
  int m_nGroupsScrollPos = 0;
  CKTCommandBar* m_pOwnerBar = nullptr;
  CControlGroupsScroll* m_pScrollLeft = nullptr;   // in the bar's controls
  CControlGroupsScroll* m_pScrollRight = nullptr;  // in the bar's controls
  CKTRibbonGroup* m_pHighlightedGroup = nullptr;
};

// The scrollable part of a bar that shows groups, or null.
CKTRibbonScrollableBar* KTGetScrollableBar(CKTCommandBar* pBar);
