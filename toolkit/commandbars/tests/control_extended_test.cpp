// The simple extended controls: labels, check boxes and radio buttons,
// the hyperlink and the selector.
#include <gtest/gtest.h>

#include "toolkit/commandbars/control_extended.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/prop_exchange_archive.h"

namespace cbtest {
namespace {

class ExtendedControls : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    bar = MakeManagedBar(frame, CRect(0, 0, 400, 200));
    ASSERT_NE(bar, nullptr);
    UseTestTheme(bar);
  }
  // SetUp() may stop before the bar exists, hence the test for null. The bar is released while the
  // fixture it was made in is still up.
  void TearDown() override {
    if (bar) bar->InternalRelease();
    CommandBarsFixture::TearDown();
  }
  template <class T>
  T* Add(int nId = 100) {
    // The bar takes over the new control, so tests use the pointer without releasing it; the cast
    // brings back the type that AddControl() returns as its base.
    return static_cast<T*>(bar->GetControls()->AddControl(new T, nId));
  }

  TestFrame* frame = nullptr;
  TestBar* bar = nullptr;
};

TEST_F(ExtendedControls, LabelsAreNeverHotAndSpaceClicksAHotCheckBoxOrRadioButton) {
  CKTControlLabel* label = Add<CKTControlLabel>();
  EXPECT_EQ(label->GetType(), ktControlLabel);
  EXPECT_EQ(label->GetFlags(), 0x1Au);
  // The label turns the selection down, so it reads back as 0 right after being set.
  label->SetSelected(ktSelectedHot);
  EXPECT_EQ(label->GetSelected(), 0);
  label->OnClick(FALSE, CPoint(1, 1));  // outside customise mode: nothing
  EXPECT_TRUE(frame->m_commands.empty());

  for (bool radio : {false, true}) {
    SCOPED_TRACE(radio ? "radio button" : "check box");
    // Each kind gets a bar of its own, released at the end of the round; box must not be used
    // after that.
    TestBar* own = MakeManagedBar(frame, CRect(0, 30, 200, 56));
    ASSERT_NE(own, nullptr);
    CKTControl* box = radio ? static_cast<CKTControl*>(new CKTControlRadioButton)
                            : static_cast<CKTControl*>(new CKTControlCheckBox);
    own->GetControls()->AddControl(box, kFirstCommand);
    EXPECT_EQ(box->GetType(), radio ? ktControlRadioButton : ktControlCheckBox);
    frame->m_commands.clear();
    EXPECT_FALSE(box->IsFocused());
    // Selecting the control by keyboard is what makes it count as focused, and the key handling
    // below relies on that.
    box->SetSelected(ktSelectedKeyForward);
    EXPECT_TRUE(box->IsFocused());
    EXPECT_FALSE(box->OnKeyboardHookKeyDown('A', 0));
    EXPECT_TRUE(box->OnKeyboardHookKeyDown(VK_SPACE, 0));
    // Exactly one command shows that the letter A was not only refused but also executed nothing.
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{kFirstCommand});
    own->InternalRelease();
  }
}

TEST_F(ExtendedControls, TheHyperlinkIsBlueRedWhenHotGreyWhenDisabledAndSendsNoCommand) {
  CKTControlHyperlink* link = Add<CKTControlHyperlink>(kFirstCommand);
  link->SetCaption("官方网站");
  link->SetTooltip("http://localhost/");
  EXPECT_EQ(link->GetTextColor(), RGB(0, 0, 255));
  link->SetSelected(ktSelectedHot);
  EXPECT_EQ(link->GetTextColor(), RGB(255, 0, 0));
  // The hot selection is not cleared first: grey has to win over red.
  link->SetEnabled(FALSE);
  EXPECT_EQ(link->GetTextColor(), ToolkitColor(COLOR_GRAYTEXT));
  CClientDC dc(bar);
  const CSize size = link->GetSize(&dc);
  link->SetCaption("官方网站官方网站");
  EXPECT_GT(size.cx, 0);
  // Four characters become eight and the width doubles exactly, so GetSize() adds no margin to the
  // text's width.
  EXPECT_EQ(link->GetSize(&dc).cx, 2 * size.cx);  // the caption's text extent
  // Enabled again first, so that the missing command is not merely due to the disabled state.
  link->SetEnabled(TRUE);
  link->OnExecute();
  EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(ExtendedControls, TheMarkupLabelIsMeasuredThroughTheMarkupEngine) {
  CKTControlMarkupLabel* label = Add<CKTControlMarkupLabel>(0);
  CClientDC dc(bar);
  label->SetCaption("<TextBlock>纯文本</TextBlock>");
  ASSERT_NE(label->GetMarkupElement(), nullptr);
  const CSize plain = label->GetSize(&dc);
  label->SetCaption("<TextBlock><Bold>纯文本</Bold> 更多的字</TextBlock>");
  const CSize wider = label->GetSize(&dc);
  EXPECT_GT(plain.cx, 0);
  // Only the order of the widths is checked, since the exact values depend on the font.
  EXPECT_GT(wider.cx, plain.cx);
  // The element is never closed, so parsing fails and the element of the earlier caption must be
  // dropped too.
  label->SetCaption("<TextBlock>");  // not markup: measured as a plain control
  EXPECT_EQ(label->GetMarkupElement(), nullptr);
}

TEST_F(ExtendedControls, TheSelectorGrowsToItsMaximumNotifiesAndExecutesWithItsResult) {
  CKTControlSelector* selector = Add<CKTControlSelector>(kFirstCommand);
  selector->OnCalcDynamicSize(0);
  EXPECT_EQ(selector->GetGrid(), CSize(5, 4));
  CClientDC dc(bar);
  // Cells are 28 by 28, so a grid of 5 by 4 measures 140 by 112.
  EXPECT_EQ(selector->GetSize(&dc), CSize(5 * 28, 4 * 28));
  selector->SetRect(CRect(0, 0, 5 * 28, 4 * 28));

  // The mouse over the third column of the second row.
  frame->m_siteMessages.clear();
  // The point is (61, 33). 61 / 28 gives 2 and 33 / 28 gives 1, and as the selection counts from 1
  // this is column 3, row 2.
  selector->OnMouseMove(CPoint(2 * 28 + 5, 28 + 5));
  EXPECT_EQ(selector->GetSelection(), CSize(3, 2));

  // Dragged far beyond the right and bottom edges with the button held:
  // twelve columns and rows at most.
  CPoint far(560, 340);  // inside the frame, right of and below the selector
  // At 28 a cell, 560 across would ask for about 20 columns and 340 down for 13 rows, so both
  // directions run into the maximum of 12.
  bar->ClientToScreen(&far);
  platform::display::InjectMouseMove(far.x, far.y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, far.x, far.y);
  wmtest::Pump();
  // Going from hot to none while the button is down stands for the pointer leaving the selector
  // during a drag, so the button has to be pressed before this.
  selector->SetSelected(ktSelectedHot);
  selector->SetSelected(ktSelectedNone);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, far.x, far.y);
  wmtest::Pump();
  EXPECT_EQ(selector->GetGrid(), CSize(12, 12));

  // The grid has grown, so the rectangle is enlarged to match before the mouse is tried again.
  selector->SetRect(CRect(0, 0, 12 * 28, 12 * 28));
  selector->OnMouseMove(CPoint(3 * 28 + 1, 1 * 28 + 1));
  EXPECT_EQ(selector->GetSelection(), CSize(4, 2));
  frame->m_commands.clear();
  // The result comes from the last selection, 4 by 2, and not from the point of the release, which
  // lies in the first cell.
  selector->OnLButtonUp(CPoint(0, 0));
  EXPECT_EQ(selector->GetResult(), CSize(4, 2));
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{kFirstCommand});
}

// Stored sizes that would make drawing divide by zero or loop over
// millions of cells are put back in range.
TEST_F(ExtendedControls, DamagedSelectorStateIsPutBackInRange) {
  // The first three sizes are stored, the other three expected after loading. A count of 30 is cut
  // to the maximum of 12, a maximum of 5000 goes back to 12 and an item size of 0 to 28, while
  // valid values such as the 20 by 20 items stay.
  struct Row {
    SIZE count, max, item;
    CSize wantCount, wantMax, wantItem;
  } rows[] = {
      {{5, 4}, {12, 12}, {0, 0}, {5, 4}, {12, 12}, {28, 28}},        // zero item size
      {{30, 2}, {12, 12}, {20, 20}, {12, 2}, {12, 12}, {20, 20}},    // count above the maximum
      {{5, 4}, {5000, 5000}, {28, 28}, {5, 4}, {12, 12}, {28, 28}},  // a maximum beyond the limit
  };
  for (const Row& r : rows) {
    CMemFile file;
    {
      CKTControlSelector stored;
      stored.SetItemsCount(r.count);
      stored.SetItemsMax(r.max);
      stored.SetItemSize(r.item);
      // The archive buffers its writes; leaving this scope closes it, so the file is complete
      // before it is read back.
      CArchive ar(&file, CArchive::store);
      CKTPropExchangeArchive px(ar);
      stored.DoPropExchange(&px);
    }
    file.SeekToBegin();
    // A fresh selector, so that what is checked comes from loading and not from the setters used
    // above.
    CKTControlSelector selector;
    {
      CArchive ar(&file, CArchive::load);
      CKTPropExchangeArchive px(ar);
      selector.DoPropExchange(&px);
    }
    EXPECT_EQ(selector.GetItemsCount(), r.wantCount);
    EXPECT_EQ(selector.GetItemsMax(), r.wantMax);
    EXPECT_EQ(selector.GetItemSize(), r.wantItem);
  }
}

}  // namespace
}  // namespace cbtest
