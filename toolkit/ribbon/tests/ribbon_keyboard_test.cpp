// The ribbon from the keyboard: Alt, the quick-access digits and the tabs'
// mnemonics, the keyboard tips of both levels, arrow navigation between
// controls by their place on screen, and F10.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/command_bar_internal.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/keyboard_tip.h"
#include "toolkit/foundation/keyboard_manager.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {
namespace {

// A button of fixed size, so that its layout does not depend on caption or font. Executing it only
// raises a counter; the base class is not called, so no command goes out.
class CountingButton : public CKTControlButton {
 public:
  explicit CountingButton(CSize size = CSize(20, 20)) : m_size(size) {}
  CSize GetSize(CDC*) override { return m_size; }
  void OnExecute() override { ++nExecuted; }
  int nExecuted = 0;

 private:
  CSize m_size;
};

// Starts with a ribbon without tabs, since some tests need it bare or with captions of their own.
// The others call AddTabs first.
class RibbonKeyboardTest : public RibbonFixture {
 protected:
  void SetUp() override {
    RibbonFixture::SetUp();
    pFrame = MakeRibbonFrame();
    ASSERT_NE(pFrame, nullptr);
    pRibbon = RibbonOf(pFrame);
    pBars = pFrame->GetCommandBars();
    pBars->GetCommandBarsOptions()->bShowKeyboardTips = TRUE;
  }
  void TearDown() override {
    // Tips and tracking are ended before the base class tears down, while the bars still exist.
    // The null checks cover a SetUp that stopped early and a test that removed its ribbon.
    if (pBars) pBars->HideKeyboardTips();
    if (pRibbon && pRibbon->GetTrackingMode()) pRibbon->SetTrackingMode(0, TRUE, FALSE);
    RibbonFixture::TearDown();
  }
  void AddTabs() {
    pHome = pRibbon->AddTab("开始(&H)", 1);
    pInsert = pRibbon->AddTab("插入(&N)", 2);
    for (CKTRibbonTab* pTab : {pHome, pInsert}) {
      CKTRibbonGroup* pGroup = pTab->AddGroup("组");
      // The ids follow from the tab's id: 510 to 512 on the first tab and 520 to 522 on the
      // second, so they do not collide.
      for (int i = 0; i < 3; ++i) pGroup->Add(ktControlButton, 500 + pTab->GetId() * 10 + i)->SetCaption("按钮");
    }
    // Controls need their rectangles before tips can be placed or hit by a key, so the layout runs
    // now and is not left for later.
    pRibbon->RecalcLayoutNow();
  }
  CountingButton* AddQuickAccess(int nId) {
    auto* pButton = new CountingButton;
    // The new button is handed to the quick-access collection; callers keep the pointer only to
    // read the counter.
    pRibbon->GetQuickAccessControls()->Append(pButton)->SetID(nId);
    return pButton;
  }
  // The tips whose owners are the controls of a group.
  std::vector<CKTCommandBarKeyboardTip*> TipsOf(CKTRibbonGroup* pGroup) const {
    std::vector<CKTCommandBarKeyboardTip*> tips;
    for (int i = 0; i < pBars->GetKeyboardTipCount(); ++i) {
      CKTCommandBarKeyboardTip* pTip = pBars->GetKeyboardTip(i);
      // A tip's owner can also be a tab. The cast then gives null and the tip is passed over.
      CKTControl* pControl = DYNAMIC_DOWNCAST(CKTControl, pTip->m_pOwner);
      // IndexOf is -1 for a control that names the group but is not among its counted controls, so
      // such tips are left out.
      if (pControl && pControl->GetRibbonGroup() == pGroup && pGroup->IndexOf(pControl) >= 0 &&
          pGroup->IndexOf(pControl) < pGroup->GetCount())
        tips.push_back(pTip);
    }
    return tips;
  }

  RibbonFrame* pFrame = nullptr;
  CKTRibbonBar* pRibbon = nullptr;
  CKTCommandBars* pBars = nullptr;
  CKTRibbonTab* pHome = nullptr;
  CKTRibbonTab* pInsert = nullptr;
};

TEST_F(RibbonKeyboardTest, AltAloneNeedsATabAndFocusesTheStrip) {
  // Without a tab there is nothing to focus: the key is refused and tracking does not start.
  EXPECT_FALSE(pRibbon->HandleFrameMnemonic(VK_MENU));
  EXPECT_EQ(pRibbon->GetTrackingMode(), 0);
  AddTabs();
  EXPECT_TRUE(pRibbon->HandleFrameMnemonic(VK_MENU));
  EXPECT_EQ(pRibbon->GetTrackingMode(), 1);
  // The selection goes to the tab strip as one control of the bar, not to a single tab.
  EXPECT_EQ(pRibbon->GetSelectedIndex(), pRibbon->GetControlTab()->GetIndex());
  EXPECT_TRUE(pRibbon->GetControlTab()->IsFocused());
  EXPECT_EQ(pBars->GetKeyboardTipsLevel(), 1);
  // The level-1 tips come on the tips timer: the two tabs and the
  // quick-access copies.
  wmtest::Pump();
  EXPECT_EQ(pBars->GetKeyboardTipsBar(), pRibbon);
  int nTabTips = 0;
  for (int i = 0; i < pBars->GetKeyboardTipCount(); ++i)
    if (DYNAMIC_DOWNCAST(CKTRibbonTab, pBars->GetKeyboardTip(i)->m_pOwner)) ++nTabTips;
  EXPECT_EQ(nTabTips, 2);
}

TEST_F(RibbonKeyboardTest, DigitsRunQuickAccessCopiesAndOtherwiseFallToTheMnemonics) {
  // This mnemonic is a digit on purpose, so that it competes with the numbers of the quick-access
  // copies.
  pHome = pRibbon->AddTab("开始(&1)", 1);
  pInsert = pRibbon->AddTab("插入", 2);
  // The second tab is selected first, so that a jump to the first one can be noticed.
  pRibbon->SelectTab(1);
  EXPECT_FALSE(pRibbon->HandleFrameMnemonic('0'));
  // No copy: '1' is the first tab's mnemonic.
  EXPECT_TRUE(pRibbon->HandleFrameMnemonic('1'));
  EXPECT_EQ(pRibbon->GetSelectedTab(), pHome);
  // Ends the tracking and the tips the mnemonic started, so that the next keys begin from the same
  // state.
  pRibbon->SetTrackingMode(0, TRUE, FALSE);
  pBars->HideKeyboardTips();

  pBars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;  // the copies have no handlers
  CountingButton* pFirst = AddQuickAccess(601);
  CountingButton* pSecond = AddQuickAccess(602);
  pRibbon->RecalcLayoutNow();
  pRibbon->SelectTab(1);
  // The digit counts positions and not ids: '2' is the second copy, whose id is 602.
  EXPECT_TRUE(pRibbon->HandleFrameMnemonic('2'));
  EXPECT_EQ(pSecond->nExecuted, 1);
  EXPECT_EQ(pFirst->nExecuted, 0);
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);  // a digit taken by a copy
  pRibbon->SetTrackingMode(0, TRUE, FALSE);
  // A disabled copy takes its digit and does nothing; '3' has no copy.
  pFirst->SetEnabled(FALSE);
  // Two copies exist and no caption has the mnemonic 3, so neither way takes the key.
  EXPECT_FALSE(pRibbon->HandleFrameMnemonic('3'));
  EXPECT_EQ(pFirst->nExecuted, 0);
  // With Ctrl down nothing is a mnemonic.
  BYTE keys[256];
  ::GetKeyboardState(keys);
  // The high bit of a key's entry means that the key is down.
  keys[VK_CONTROL] = 0x80;
  ::SetKeyboardState(keys);
  // The same digit ran the second copy above, so only the Ctrl key can be the reason for the
  // refusal.
  EXPECT_FALSE(pRibbon->HandleFrameMnemonic('2'));
  // The key state belongs to the thread and outlives the test, so Ctrl has to be released again
  // for the tests that follow.
  keys[VK_CONTROL] = 0;
  ::SetKeyboardState(keys);
}

TEST_F(RibbonKeyboardTest, QuickAccessTipsCountOneToNineThenZeroOneToZeroNine) {
  pRibbon->AddTab("开始", 1);
  std::vector<CountingButton*> buttons;
  // Nineteen buttons are one more than the eighteen texts available, 1 to 9 and 01 to 09.
  for (int i = 0; i < 19; ++i) buttons.push_back(AddQuickAccess(700 + i));
  pRibbon->RecalcLayoutNow();
  // Checked first, so that an empty text further down cannot come from a button that did not fit
  // on the bar.
  for (CountingButton* pButton : buttons) ASSERT_TRUE(pButton->IsVisible()) << pButton->GetID();
  pBars->ShowKeyboardTips(pRibbon, 1);
  // The texts start out empty, so a button without a tip and one whose tip is blank look the same.
  // The last button is expected to be one of these.
  std::vector<CString> texts(buttons.size());
  for (int i = 0; i < pBars->GetKeyboardTipCount(); ++i) {
    CKTCommandBarKeyboardTip* pTip = pBars->GetKeyboardTip(i);
    for (size_t b = 0; b < buttons.size(); ++b)
      if (pTip->m_pOwner == buttons[b]) texts[b] = pTip->m_strTip;
  }
  // Index 8 gets 9, index 9 starts again with 01, index 17 gets 09, and index 18 gets nothing.
  const char* expected[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "01",
                            "02", "03", "04", "05", "06", "07", "08", "09", ""};
  for (size_t b = 0; b < buttons.size(); ++b) EXPECT_EQ(texts[b], CString(expected[b])) << b;
}

TEST_F(RibbonKeyboardTest, AMnemonicSelectsItsTabAndShowsTheLevelTwoTips) {
  AddTabs();
  ASSERT_EQ(pRibbon->GetSelectedTab(), pHome);
  EXPECT_TRUE(pRibbon->HandleFrameMnemonic('N'));
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);
  EXPECT_EQ(pRibbon->GetTrackingMode(), 1);
  EXPECT_EQ(pBars->GetKeyboardTipsBar(), pRibbon);
  EXPECT_EQ(pBars->GetKeyboardTipsLevel(), 2);
  const std::vector<CKTCommandBarKeyboardTip*> tips = TipsOf(pInsert->GetGroups()->GetAt(0));
  EXPECT_EQ(tips.size(), 3u);
  // A visible tip must also have a window, not just the flag.
  for (CKTCommandBarKeyboardTip* pTip : tips) EXPECT_TRUE(pTip->m_bVisible && pTip->GetSafeHwnd());
  EXPECT_TRUE(TipsOf(pHome->GetGroups()->GetAt(0)).empty());
  // Neither caption has Q as its mnemonic, so the key is left to others.
  EXPECT_FALSE(pRibbon->HandleFrameMnemonic('Q'));
}

// A small button's tip stands on the button's icon column (a 16-pixel
// icon and its margins at the left), its caption to the right left clear
// to read; the three buttons stacked in rows get tips at three heights.
TEST_F(RibbonKeyboardTest, RowTipsStandOnTheIconColumnAndLeaveTheLabelsClear) {
  // The column is 3 + 16 + 3 = 22 pixels wide. For a button whose left edge is at 100, the tip has
  // to lie between 98 and 122.
  constexpr int kIconColumn = 3 + 16 + 3;
  AddTabs();
  pBars->ShowKeyboardTips(pRibbon, 2);
  const std::vector<CKTCommandBarKeyboardTip*> tips = TipsOf(pHome->GetGroups()->GetAt(0));
  ASSERT_EQ(tips.size(), 3u);
  std::vector<int> heights;
  for (CKTCommandBarKeyboardTip* pTip : tips) {
    auto* pControl = DYNAMIC_DOWNCAST(CKTControl, pTip->m_pOwner);
    ASSERT_TRUE(pTip->GetSafeHwnd());
    CRect rcTip, rc = pControl->GetRect();
    pTip->GetWindowRect(&rcTip);
    // GetWindowRect gives screen coordinates, while the control's rectangle is in the ribbon's
    // client area, so the two can be compared only after this.
    pRibbon->ScreenToClient(&rcTip);
    EXPECT_GE(rcTip.left, rc.left - 2) << "tip " << pTip->m_strTip;
    EXPECT_LE(rcTip.right, rc.left + kIconColumn) << "tip " << pTip->m_strTip;
    heights.push_back(rcTip.CenterPoint().y);
  }
  EXPECT_LT(heights[0], heights[1]);
  EXPECT_LT(heights[1], heights[2]);
}

TEST_F(RibbonKeyboardTest, ChoosingATabsTipSelectsItAndGoesToLevelTwo) {
  AddTabs();
  pBars->ShowKeyboardTips(pRibbon, 1);
  CKTCommandBarKeyboardTip* pInsertTip = nullptr;
  for (int i = 0; i < pBars->GetKeyboardTipCount(); ++i)
    if (pBars->GetKeyboardTip(i)->m_pOwner == pInsert) pInsertTip = pBars->GetKeyboardTip(i);
  ASSERT_NE(pInsertTip, nullptr);
  // A tab's tip stands under the tab's centre, on the screen.
  CPoint ptExpected(pInsert->GetRect().CenterPoint().x, pInsert->GetRect().bottom - 9);
  // The expected point is worked out in client coordinates, but m_pt is held in screen
  // coordinates.
  pRibbon->ClientToScreen(&ptExpected);
  // Must be checked before OnKeyboardTip, since the tip is gone after that call.
  EXPECT_EQ(pInsertTip->m_pt, ptExpected);
  pRibbon->OnKeyboardTip(pInsertTip);  // deletes the tip
  EXPECT_EQ(pRibbon->GetSelectedTab(), pInsert);
  EXPECT_EQ(pBars->GetKeyboardTipsLevel(), 2);
}

TEST_F(RibbonKeyboardTest, ArrowsMoveByPlaceWrapSidewaysAndStopVertically) {
  pRibbon->AddTab("开始", 1);
  pRibbon->RecalcLayoutNow();
  // Controls laid out by hand in a free part of the bar, read before any
  // layout runs again: A B C in a row (C a little lower), D under A.
  CKTControl* p[4];
  // C spans 152 to 172 and A spans 150 to 170, so they overlap in height and count as one row. D
  // starts at 180, below that row.
  const CRect rects[4] = {{10, 150, 40, 170}, {50, 150, 80, 170}, {90, 152, 120, 172}, {10, 180, 40, 200}};
  for (int i = 0; i < 4; ++i) {
    p[i] = pRibbon->GetControls()->AddControl(new CountingButton, 800 + i);
    p[i]->SetCaption("键");
  }
  pRibbon->RecalcLayoutNow();
  // The rectangles are set after the layout has run, because another layout would overwrite them.
  for (int i = 0; i < 4; ++i) p[i]->SetRect(rects[i]);
  pRibbon->SetTrackingMode(1, FALSE, TRUE);
  struct Row {
    int nFrom;
    int nCode;
    int nTo;
  } rows[] = {
      {0, ktNavRight, 1}, {1, ktNavRight, 2}, {2, ktNavRight, 0},  // wraps within the row
      {0, ktNavLeft, 2},                                            // and the other way
      {0, ktNavOpen, 3},  {3, ktNavBack, 0},
      {3, ktNavOpen, 3},                                            // nothing below: stays
  };
  for (const Row& row : rows) {
    // Each row sets its own starting control, so a wrong move in one does not carry over to the
    // next.
    pRibbon->SetSelected(p[row.nFrom]->GetIndex(), ktSelectedKeyForward);
    // The key counts as handled even when the selection stays where it is, as in the last row.
    EXPECT_TRUE(pRibbon->NavigateControls(row.nCode)) << row.nFrom << " " << row.nCode;
    EXPECT_EQ(pRibbon->GetSelectedIndex(), p[row.nTo]->GetIndex()) << row.nFrom << " " << row.nCode;
  }
  EXPECT_FALSE(pRibbon->NavigateControls(ktNavHome));
  // Enter acts on the selected control.
  pRibbon->SetSelected(p[1]->GetIndex(), ktSelectedKeyForward);
  EXPECT_TRUE(pRibbon->NavigateControls(ktNavReturn));
  EXPECT_EQ(static_cast<CountingButton*>(p[1])->nExecuted, 1);
}

TEST_F(RibbonKeyboardTest, TipsOfControlsScrolledOutOfTheGroupsAreHidden) {
  pHome = pRibbon->AddTab("开始", 1);
  // A frame 420 pixels wide cannot hold twelve groups, which forces the scroll buttons to appear.
  pFrame->SetWindowPos(nullptr, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int g = 0; g < 12; ++g) {
    CKTRibbonGroup* pGroup = pHome->AddGroup("很宽的一个组");
    pGroup->SetReductionLimit(0);
    for (int i = 0; i < 3; ++i) pGroup->Add(ktControlButton, 900 + g * 10 + i)->SetCaption("按钮");
  }
  pRibbon->RecalcLayoutNow();
  // If everything fitted there would be no scrolled-out controls, and the test would check
  // nothing.
  ASSERT_TRUE(pRibbon->GetScrollRightButton()->IsVisible());
  pBars->ShowKeyboardTips(pRibbon, 2);
  const CRect rcGroups = pRibbon->GetGroupsRect();
  int nHidden = 0, nShown = 0;
  for (int i = 0; i < pBars->GetKeyboardTipCount(); ++i) {
    CKTCommandBarKeyboardTip* pTip = pBars->GetKeyboardTip(i);
    CKTControl* pControl = DYNAMIC_DOWNCAST(CKTControl, pTip->m_pOwner);
    // The group buttons have the ids 900 to 1012. Tips of tabs and of other controls are skipped
    // here.
    if (!pControl || pControl->GetID() < 900) continue;
    CRect rcInside;
    // A control counts as inside only if its whole rectangle is. When its edge is cut off, the
    // intersection is smaller than the control, and the tip must be hidden.
    const BOOL bInside = rcInside.IntersectRect(pControl->GetRect(), rcGroups) && rcInside == pControl->GetRect();
    EXPECT_EQ(pTip->m_bVisible, bInside) << pControl->GetID();
    EXPECT_EQ(pTip->GetSafeHwnd() != nullptr, bInside != FALSE) << pControl->GetID();
    (bInside ? nShown : nHidden)++;
  }
  // Both counts must be above zero, or one of the two cases was not tested.
  EXPECT_GT(nShown, 0);
  EXPECT_GT(nHidden, 0);
}

TEST_F(RibbonKeyboardTest, ATypedTipWhoseCommandRemovesTheRibbonEndsSafely) {
  AddTabs();
  pBars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  CKTRibbonGroup* pGroup = pHome->GetGroups()->GetAt(0);
  // Q is no tab's mnemonic, so the key can only be meant for this button's tip.
  pGroup->GetAt(0)->SetKeyboardTip("Q");
  ASSERT_TRUE(pRibbon->HandleFrameMnemonic('H'));
  ASSERT_EQ(pBars->GetKeyboardTipsLevel(), 2);
  BOOL bRemoved = FALSE;
  pFrame->onNotify = [&](int nCode) {
    if (nCode != KT_CONTROL_NOTIFY_EXECUTE || bRemoved) return;
    // Set before the removal, so that a further execute notification raised during it does not
    // remove the ribbon a second time.
    bRemoved = TRUE;
    pBars->Remove(pRibbon);
  };
  pRibbon->ProcessKeyboardTipsKey('Q');
  // Lets messages still waiting after the removal be handled now, while the test can notice a call
  // into the removed ribbon.
  wmtest::Pump();
  // The callback refers to local variables, so it has to be dropped before the test returns.
  pFrame->onNotify = nullptr;
  // The ribbon has been removed, and TearDown would otherwise ask it for its tracking mode.
  pRibbon = nullptr;
  EXPECT_TRUE(bRemoved);
  EXPECT_EQ(pBars->GetMenuBar(), nullptr);
  EXPECT_EQ(pBars->GetKeyboardTipCount(), 0);
}

TEST_F(RibbonKeyboardTest, F10LeavesTracking) {
  AddTabs();
  ASSERT_TRUE(pRibbon->HandleFrameMnemonic(VK_MENU));
  ASSERT_EQ(pRibbon->GetTrackingMode(), 1);
  // The key goes through the keyboard manager, the way a hooked key press would, and a true result
  // says that it was used up.
  EXPECT_TRUE(pBars->GetKeyboardManager()->ProcessKeyboardHooks(WM_KEYDOWN, VK_F10, 0));
  EXPECT_EQ(pRibbon->GetTrackingMode(), 0);
}

}  // namespace
}  // namespace ribbontest
