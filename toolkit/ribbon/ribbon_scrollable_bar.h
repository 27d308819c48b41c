// CKTRibbonScrollableBar: the second base of every bar that shows ribbon
// groups (the ribbon bar, and later its popups). It holds the groups'
// scroll offset, the two scroll buttons and the highlighted group; each bar
// implements the three operations. The group layout that decides which
// buttons show, and the highlight, come with the groups.
#pragma once

#include "toolkit/commandbars/control_button.h"

class CKTCommandBar;
class CKTRibbonGroup;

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

 protected:
  int m_nGroupsScrollPos = 0;
  CKTCommandBar* m_pOwnerBar = nullptr;
  CControlGroupsScroll* m_pScrollLeft = nullptr;   // in the bar's controls
  CControlGroupsScroll* m_pScrollRight = nullptr;  // in the bar's controls
  CKTRibbonGroup* m_pHighlightedGroup = nullptr;
};
