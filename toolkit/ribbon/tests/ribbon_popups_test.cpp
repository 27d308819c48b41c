// The ribbon's popups: the tab popup of a minimised ribbon (its place on a
// cut work area and near the bottom), the group popup of a collapsed group
// (its size, its tips), their copies that leave the ribbon's own groups
// alone, and the ribbon removed while they are open or while a control of
// theirs runs.
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/user/display_port.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/keyboard_tip.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_popups.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

// Gives each test a ribbon whose first tab has three groups of four buttons, with ids 1000 + 10 *
// group + index: 1000 to 1003, 1010 to 1013 and 1020 to 1023. The second tab has no groups. The
// helpers open a popup through the ribbon and pump messages before they return it; a test that
// removes the ribbon sets pRibbon to null.
class RibbonPopupTest : public RibbonFixture {
 protected:
  void SetUp() override {
    RibbonFixture::SetUp();
    pFrame = MakeRibbonFrame();
    ASSERT_NE(pFrame, nullptr);
    pRibbon = RibbonOf(pFrame);
    pBars = pFrame->GetCommandBars();
    pHome = pRibbon->AddTab("开始", 1);
    for (int g = 0; g < 3; ++g) {
      CKTRibbonGroup* pGroup = pHome->AddGroup("一个组");
      for (int i = 0; i < 4; ++i) pGroup->Add(ktControlButton, 1000 + g * 10 + i)->SetCaption("一个按钮");
    }
    pRibbon->AddTab("插入", 2);
    // Lays the ribbon out now, since some tests read the strip's rectangle before they do anything
    // else.
    pRibbon->RecalcLayoutNow();
  }
  void TearDown() override {
    // Two tests reserve part of the screen. Undoing it here also covers a test that stopped at a
    // failed ASSERT, so the next one starts with the full work area.
    platform::display::SetWorkAreaReservation(0, 0, 0, 0);
    RibbonFixture::TearDown();
  }
  // Minimises the ribbon first, since the selected tab's groups go into a popup only in that
  // state. The result is null when the strip has no command bar or one of another class, so
  // callers check it.
  CKTRibbonTabPopupToolBar* OpenTabPopup() {
    pRibbon->SetMinimized(TRUE);
    pRibbon->GetControlTab()->ShowSelectedTabPopup(FALSE);
    wmtest::Pump();
    return DYNAMIC_DOWNCAST(CKTRibbonTabPopupToolBar, pRibbon->GetControlTab()->GetCommandBar());
  }
  // Narrows the frame until a group collapses; that group, or null.
  CKTRibbonGroup* CollapseAGroup() {
    // Tries the widths 600, 580 and so on down to 260, with a fresh layout at each, and stops at
    // the first width that reduces a group. The frame keeps that width, so the group is still
    // collapsed when the caller opens its popup.
    for (int cx = 600; cx >= 260; cx -= 20) {
      pFrame->SetWindowPos(nullptr, 0, 0, cx, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      wmtest::Pump();
      pRibbon->RecalcLayoutNow();
      for (int g = 0; g < pHome->GetGroups()->GetCount(); ++g)
        if (pHome->GetGroups()->GetAt(g)->IsReduced()) return pHome->GetGroups()->GetAt(g);
    }
    return nullptr;
  }
  CKTRibbonGroupPopupToolBar* OpenGroupPopup(CKTRibbonGroup* pGroup) {
    CKTRibbonGroupControlPopup* pButton = pGroup->GetControlGroupPopup();
    pRibbon->SetPopupControl(pButton->GetIndex(), FALSE);
    wmtest::Pump();
    return DYNAMIC_DOWNCAST(CKTRibbonGroupPopupToolBar, pButton->GetCommandBar());
  }

  RibbonFrame* pFrame = nullptr;
  CKTRibbonBar* pRibbon = nullptr;
  CKTCommandBars* pBars = nullptr;
  CKTRibbonTab* pHome = nullptr;
};

TEST_F(RibbonPopupTest, TheTabPopupSpansTheRibbonBelowTheStrip) {
  CKTRibbonTabPopupToolBar* pPopup = OpenTabPopup();
  ASSERT_NE(pPopup, nullptr);
  ASSERT_TRUE(pPopup->GetSafeHwnd() && pPopup->IsWindowVisible());
  CRect rcPopup, rcRibbon, rcStrip = pRibbon->GetControlTab()->GetRect();
  pPopup->GetWindowRect(&rcPopup);
  pRibbon->GetWindowRect(&rcRibbon);
  // The strip's rectangle is in the ribbon's client coordinates and the window rectangles are in
  // screen coordinates, so it is converted before they are compared.
  pRibbon->ClientToScreen(&rcStrip);
  EXPECT_EQ(rcPopup.left, rcRibbon.left);
  EXPECT_EQ(rcPopup.right, rcRibbon.right);
  // A rectangle's bottom is exclusive, so the popup covers the strip's last pixel row: with a
  // strip bottom of 150 it starts at 149.
  EXPECT_EQ(rcPopup.top, rcStrip.bottom - 1);
  EXPECT_EQ(rcPopup.Height(), pRibbon->GetGroupsHeight());
  // The copy's groups and controls live in the popup.
  ASSERT_NE(pPopup->GetTabCopy(), nullptr);
  // The popup works on a copy of the tab, and the copied button keeps the id of its source, 1000
  // for the first one.
  EXPECT_NE(pPopup->GetTabCopy(), pHome);
  CKTRibbonGroup* pCopyGroup = pPopup->GetTabCopy()->GetGroups()->GetAt(0);
  ASSERT_NE(pCopyGroup, nullptr);
  EXPECT_EQ(pCopyGroup->GetParentBar(), pPopup);
  EXPECT_EQ(pCopyGroup->GetAt(0)->GetParent(), pPopup);
  EXPECT_EQ(pCopyGroup->GetAt(0)->GetID(), 1000);
}

TEST_F(RibbonPopupTest, AClickOnAMinimisedRibbonsTabOpensItsPopupAndAClickElsewhereClosesIt) {
  ::SetForegroundWindow(pFrame->m_hWnd);
  pRibbon->SetMinimized(TRUE);
  // The second tab, id 2, is not the selected one, so a single click has to select it as well as
  // open its popup.
  CKTRibbonTab* pInsert = pRibbon->GetTab(1);
  CPoint pt = pInsert->GetRect().CenterPoint();
  pRibbon->ClientToScreen(&pt);
  auto click = [&](CPoint ptScreen) {
    using platform::display::MouseButton;
    platform::display::InjectMouseMove(ptScreen.x, ptScreen.y);
    platform::display::InjectMouseButton(MouseButton::Left, true, ptScreen.x, ptScreen.y);
    platform::display::InjectMouseButton(MouseButton::Left, false, ptScreen.x, ptScreen.y);
    wmtest::Pump();
    // Moves the fake clock past the double-click time, so that the next click counts as a new one
    // and not as the second half of a double click.
    platform::FakeClock::Advance(::GetDoubleClickTime() + 1);
    wmtest::Pump();
  };
  click(pt);
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);
  auto* pPopup = DYNAMIC_DOWNCAST(CKTRibbonTabPopupToolBar, pRibbon->GetControlTab()->GetCommandBar());
  ASSERT_TRUE(pPopup && pPopup->GetSafeHwnd() && pPopup->IsWindowVisible());
  EXPECT_EQ(pPopup->GetTabCopy()->GetId(), 2);
  // A click in the frame's view, outside the popup: closed.
  CRect rcFrame;
  pFrame->GetWindowRect(&rcFrame);
  click(CPoint(rcFrame.left + 300, rcFrame.bottom - 20));
  EXPECT_FALSE(pPopup->GetSafeHwnd());
  // Closing the popup must not restore the ribbon.
  EXPECT_TRUE(pRibbon->IsMinimized());
}

TEST_F(RibbonPopupTest, OnACutWorkAreaTheTabPopupStopsFourPixelsShort) {
  CRect rcRibbon;
  pRibbon->GetWindowRect(&rcRibbon);
  const int nScreen = ::GetSystemMetrics(SM_CXSCREEN);
  // Reserves everything from 50 pixels inside the ribbon's right edge. With a screen 1024 wide and
  // a ribbon ending at 700, 374 pixels are reserved, the work area ends at 650 and the popup is
  // expected to end at 646.
  platform::display::SetWorkAreaReservation(0, 0, nScreen - (rcRibbon.right - 50), 0);
  CKTRibbonTabPopupToolBar* pPopup = OpenTabPopup();
  ASSERT_TRUE(pPopup && pPopup->GetSafeHwnd());
  CRect rcPopup;
  pPopup->GetWindowRect(&rcPopup);
  EXPECT_EQ(rcPopup.right, rcRibbon.right - 50 - 4);
  EXPECT_EQ(rcPopup.left, rcRibbon.left);
}

TEST_F(RibbonPopupTest, NearTheBottomTheTabPopupOpensAboveTheStrip) {
  CRect rcStrip = pRibbon->GetControlTab()->GetRect();
  pRibbon->ClientToScreen(&rcStrip);
  const int nScreen = ::GetSystemMetrics(SM_CYSCREEN);
  // Leaves 40 pixels of work area below the strip, too few for the groups: with a screen 768 high
  // and a strip bottom of 200, 528 pixels are reserved and the work area ends at 240.
  platform::display::SetWorkAreaReservation(0, 0, 0, nScreen - (rcStrip.bottom + 40));
  CKTRibbonTabPopupToolBar* pPopup = OpenTabPopup();
  ASSERT_TRUE(pPopup && pPopup->GetSafeHwnd());
  CRect rcPopup;
  pPopup->GetWindowRect(&rcPopup);
  // Read again because OpenTabPopup has minimised the ribbon since the first reading, which served
  // only to size the reservation.
  rcStrip = pRibbon->GetControlTab()->GetRect();
  pRibbon->ClientToScreen(&rcStrip);
  EXPECT_EQ(rcPopup.bottom, rcStrip.top);
  EXPECT_EQ(rcPopup.Height(), pRibbon->GetGroupsHeight());
}

TEST_F(RibbonPopupTest, TheGroupPopupMeasuresItsCopyAndLeavesTheRibbonsGroupAlone) {
  CKTRibbonGroup* pGroup = CollapseAGroup();
  ASSERT_NE(pGroup, nullptr);
  // Taken before the popup opens and compared both while it is open and after it closes, so a
  // layout of the copy that moved the source's controls would show.
  const CRect rcOwnControl = pGroup->GetAt(0)->GetRect();
  const int nBarControls = pRibbon->GetControlCount();
  CKTRibbonGroupPopupToolBar* pPopup = OpenGroupPopup(pGroup);
  ASSERT_TRUE(pPopup && pPopup->GetSafeHwnd() && pPopup->IsWindowVisible());
  CKTRibbonGroup* pCopy = pPopup->GetGroupCopy();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_EQ(pPopup->GetSourceGroup(), pGroup);
  EXPECT_FALSE(pCopy->IsReduced());
  CRect rcPopup;
  pPopup->GetWindowRect(&rcPopup);
  // Borders 2 and 3 around the copy's width w; the copy is w + 5 wide.
  EXPECT_EQ(rcPopup.Width(), pCopy->GetRect().Width());
  EXPECT_EQ(rcPopup.Height(), pRibbon->GetGroupsHeight() - 7);
  // The CRect holds four border widths, not a position. Left 2 and right 3 make up the 5 extra
  // pixels of width; with a caption height of 17 the bottom border is 18.
  EXPECT_EQ(pPopup->GetStoredBorders(), CRect(2, 2, 3, pRibbon->GetRibbonPaintManager()->GetGroupCaptionHeight() + 1));
  ASSERT_EQ(pCopy->GetCount(), 4);
  EXPECT_EQ(pCopy->GetAt(0)->GetParent(), pPopup);
  EXPECT_TRUE(pCopy->GetAt(0)->IsVisible());
  // The ribbon's own group: still collapsed, its controls where they were,
  // nothing added to the ribbon.
  EXPECT_TRUE(pGroup->IsReduced());
  EXPECT_EQ(pGroup->GetAt(0)->GetRect(), rcOwnControl);
  EXPECT_EQ(pRibbon->GetControlCount(), nBarControls);
  CKTCommandBars::ClosePopups(pBars);
  wmtest::Pump();
  EXPECT_FALSE(pPopup->GetSafeHwnd());
  EXPECT_EQ(pGroup->GetAt(0)->GetRect(), rcOwnControl);
}

TEST_F(RibbonPopupTest, TheGroupPopupsTipsShowOnlyForItsCopy) {
  CKTRibbonGroup* pGroup = CollapseAGroup();
  ASSERT_NE(pGroup, nullptr);
  CKTRibbonGroupPopupToolBar* pPopup = OpenGroupPopup(pGroup);
  ASSERT_TRUE(pPopup && pPopup->GetSafeHwnd());
  // Switched on before the tips are made for the popup. The loop then sorts them by owner: those
  // of the copy's controls must show, the others must exist but stay hidden.
  pBars->GetCommandBarsOptions()->bShowKeyboardTips = TRUE;
  pBars->ShowKeyboardTips(pPopup, 2);
  int nCopyTips = 0, nOtherTips = 0;
  for (int i = 0; i < pBars->GetKeyboardTipCount(); ++i) {
    CKTCommandBarKeyboardTip* pTip = pBars->GetKeyboardTip(i);
    CKTControl* pControl = DYNAMIC_DOWNCAST(CKTControl, pTip->m_pOwner);
    ASSERT_NE(pControl, nullptr);
    const BOOL bCopy = pControl->GetRibbonGroup() == pPopup->GetGroupCopy() &&
                       pPopup->GetGroupCopy()->IndexOf(pControl) < pPopup->GetGroupCopy()->GetCount();
    if (bCopy) {
      ++nCopyTips;
      EXPECT_TRUE(pTip->m_bVisible);
    } else {
      ++nOtherTips;
      EXPECT_FALSE(pTip->m_bVisible);
    }
  }
  EXPECT_EQ(nCopyTips, 4);
  // Without at least one such tip, the check that other tips are hidden would never have run.
  EXPECT_GT(nOtherTips, 0);
  pBars->HideKeyboardTips();
}

TEST_F(RibbonPopupTest, TheTipOfACollapsedGroupsControlOpensThePopupAndRunsTheCopy) {
  CKTRibbonGroup* pGroup = CollapseAGroup();
  ASSERT_NE(pGroup, nullptr);
  pBars->GetCommandBarsOptions()->bShowKeyboardTips = TRUE;
  pBars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  pBars->ShowKeyboardTips(pRibbon, 2);
  CKTCommandBarKeyboardTip* pTip = nullptr;
  for (int i = 0; i < pBars->GetKeyboardTipCount() && !pTip; ++i)
    if (pBars->GetKeyboardTip(i)->m_pOwner == pGroup->GetAt(1)) pTip = pBars->GetKeyboardTip(i);
  ASSERT_NE(pTip, nullptr);
  EXPECT_FALSE(pTip->m_bVisible);
  // Drops the notifications recorded so far, so that the search below sees only what the tip
  // causes.
  pFrame->notes.clear();
  pRibbon->OnKeyboardTip(pTip);
  wmtest::Pump();
  auto* pPopup = DYNAMIC_DOWNCAST(CKTRibbonGroupPopupToolBar, pGroup->GetControlGroupPopup()->GetCommandBar());
  ASSERT_NE(pPopup, nullptr);
  CKTControl* pCopy = pPopup->GetGroupCopy()->GetAt(1);
  BOOL bCopyRan = FALSE;
  // Compared by pointer, so an execute notification from the group's own button does not pass for
  // one from the copy.
  for (const RibbonFrame::Note& note : pFrame->notes)
    if (note.nCode == KT_CONTROL_NOTIFY_EXECUTE && note.pControl == pCopy) bCopyRan = TRUE;
  EXPECT_TRUE(bCopyRan);
  pBars->HideKeyboardTips();
}

TEST_F(RibbonPopupTest, RemovingTheRibbonClosesItsOpenTabPopupFirst) {
  CKTRibbonTabPopupToolBar* pPopup = OpenTabPopup();
  ASSERT_TRUE(pPopup && pPopup->GetSafeHwnd());
  // The handle is saved because the popup object may be gone after the removal; IsWindow can be
  // asked about a handle whose window no longer exists.
  const HWND hWndPopup = pPopup->m_hWnd;
  pBars->Remove(pRibbon);
  // The removed ribbon must not be reached through this member again.
  pRibbon = nullptr;
  wmtest::Pump();
  EXPECT_FALSE(::IsWindow(hWndPopup));
  EXPECT_EQ(pBars->GetMenuBar(), nullptr);
}

TEST_F(RibbonPopupTest, RemovingTheRibbonClosesItsOpenGroupPopupFirst) {
  CKTRibbonGroup* pGroup = CollapseAGroup();
  ASSERT_NE(pGroup, nullptr);
  CKTRibbonGroupPopupToolBar* pPopup = OpenGroupPopup(pGroup);
  ASSERT_TRUE(pPopup && pPopup->GetSafeHwnd());
  // Saved before the removal, as for the tab popup; here the popup hangs on a group's button and
  // not on the tab strip.
  const HWND hWndPopup = pPopup->m_hWnd;
  pBars->Remove(pRibbon);
  pRibbon = nullptr;
  wmtest::Pump();
  EXPECT_FALSE(::IsWindow(hWndPopup));
}

// Removes the ribbon from inside the execute notification of a control in its own popup, so the
// popup and the copied control are still in use further up the call stack when the removal
// happens.
TEST_F(RibbonPopupTest, AControlInATabPopupThatRemovesTheRibbonFinishesSafely) {
  CKTRibbonTabPopupToolBar* pPopup = OpenTabPopup();
  ASSERT_TRUE(pPopup && pPopup->GetSafeHwnd());
  CKTControl* pCopyControl = pPopup->GetTabCopy()->GetGroups()->GetAt(0)->GetAt(0);
  ASSERT_NE(pCopyControl, nullptr);
  BOOL bRemoved = FALSE;
  pFrame->onNotify = [&](int nCode) {
    if (nCode != KT_CONTROL_NOTIFY_EXECUTE || bRemoved) return;
    // Set before the call, so that an execute notification sent during the removal returns at once
    // and does not remove the ribbon a second time.
    bRemoved = TRUE;
    pBars->Remove(pRibbon);
  };
  // The key acts on the popup's selected control, so the copied button is selected first, by its
  // index in the popup.
  pPopup->SetSelected(pCopyControl->GetIndex(), ktSelectedKeyForward);
  pPopup->HandleNavigationKey(5);  // Enter
  wmtest::Pump();
  // The callback refers to locals of this test, so it is detached before they go out of scope and
  // the teardown runs.
  pFrame->onNotify = nullptr;
  pRibbon = nullptr;
  EXPECT_TRUE(bRemoved);
  EXPECT_EQ(pBars->GetMenuBar(), nullptr);
}

}  // namespace
}  // namespace ribbontest
