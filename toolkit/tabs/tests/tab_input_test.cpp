// The strip under the mouse and the keyboard: the scroll arrows' visibility
// and state, the press loop and its repeat on the fake clock, tab close
// buttons, drag reordering, keys and tooltips. Mouse input is injected into
// a host window that forwards it as a tab control would.
#include <gtest/gtest.h>

#include "platform/user/display_port.h"
#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {
namespace {

using platform::display::InjectKey;
using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

// Fixture for the pointer and keyboard tests. Down, Move and Up take points in the strip's client
// coordinates and only inject input; the tests then call wmtest::Pump, inside which the press and
// drag loops run. So a whole gesture is injected first and its outcome checked after the pump.
class TabInput : public TabFixture {
 protected:
  void SetUp() override {
    TabFixture::SetUp();
    // With this set a caption is the tab's length in pixels, so "100" makes a tab 100 long. A test
    // that needs ordinary captions must choose another appearance afterwards.
    pm->SetAppearanceSet(new NumberedTabs);
  }
  // Returns a strip that has its tabs, a host window and the focus, so injected keys have a window
  // to go to. The default window is 300 by 60, the size the scroll arithmetic in the tests below
  // counts on.
  TestStrip* HostedStrip(std::initializer_list<const char*> lengths, CRect rcWindow = CRect(20, 20, 320, 80)) {
    TestStrip* strip = MakeStrip();
    strip->Add(lengths);
    HWND hwnd = Host(strip, rcWindow);
    ::SetFocus(hwnd);
    ::UpdateWindow(hwnd);
    return strip;
  }
  CPoint Screen(TestStrip* strip, CPoint pt) {
    ::ClientToScreen(strip->hwnd, &pt);
    return pt;
  }
  // Presses far enough apart from the last that they are no double click.
  void Down(TestStrip* strip, CPoint pt) {
    platform::FakeClock::Advance(GetDoubleClickTime() + 1);
    CPoint s = Screen(strip, pt);
    InjectMouseMove(s.x, s.y);
    InjectMouseButton(MouseButton::Left, true, s.x, s.y);
  }
  // Does not move the pointer first, unlike Down. A test that lets go somewhere else calls Move
  // before it.
  void Up(TestStrip* strip, CPoint pt) {
    CPoint s = Screen(strip, pt);
    InjectMouseButton(MouseButton::Left, false, s.x, s.y);
  }
  void Move(TestStrip* strip, CPoint pt) {
    CPoint s = Screen(strip, pt);
    InjectMouseMove(s.x, s.y);
  }
  static CKTTabManagerNavigateButton* Arrow(TestStrip* strip, int id) { return strip->FindNavigateButton(id); }
};

// Four tabs of 100 overflow the 300 of the strip and bring the arrows out, while two fit. The
// layouts that squeeze or wrap the tabs keep the arrows away even with four.
TEST_F(TabInput, ScrollArrowsShowWhenTheTabsOverflowOrTheStripIsScrolled) {
  struct Case {
    const char* what;
    int layout;
    int tabs;  // of 100 pixels, in 300
    int offset;
    bool shown;
    bool leftEnabled, rightEnabled;
  };
  const Case cases[] = {
      {"fit", ktTabLayoutAutoSize, 2, 0, false, false, false},
      {"overflow", ktTabLayoutAutoSize, 4, 0, true, false, true},
      {"scrolled a little", ktTabLayoutAutoSize, 4, -40, true, true, true},
      {"scrolled to the end", ktTabLayoutAutoSize, 4, -400, true, true, false},
      {"size to fit", ktTabLayoutSizeToFit, 4, 0, false, false, true},
      {"multi-row", ktTabLayoutMultiRow, 4, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pm->SetLayout(c.layout);
    TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 60));
    for (int i = 0; i < c.tabs; ++i) strip->Add({"100"});
    strip->SetScrollOffset(c.offset);
    CKTTabManagerNavigateButton* left = Arrow(strip, ktNavigateButtonLeft);
    CKTTabManagerNavigateButton* right = Arrow(strip, ktNavigateButtonRight);
    // A hidden arrow is one with an empty rectangle. The enabled flags of a case are compared only
    // when its arrows are shown.
    EXPECT_EQ(!left->GetRect().IsRectEmpty(), c.shown);
    EXPECT_EQ(!right->GetRect().IsRectEmpty(), c.shown);
    if (c.shown) {
      EXPECT_EQ(left->IsEnabled(), (BOOL)c.leftEnabled);
      EXPECT_EQ(right->IsEnabled(), (BOOL)c.rightEnabled);
    }
  }
  // The paint manager is shared by the strips and still holds the multi-row layout of the last
  // case, in which no arrows would show.
  pm->SetLayout(ktTabLayoutAutoSize);
  // Shown, the arrows sit at the end of the header, 14 by 15, the right one last.
  TestStrip* strip = MakeStrip(pm, CRect(0, 0, 300, 60));
  strip->Add({"100", "100", "100", "100"});
  // The arrows are laid from the end inwards: the right one covers 271 + 14 = 285 to 299, the left
  // one 271 to 285, and the header for the tabs stops where the left one begins.
  EXPECT_EQ(Arrow(strip, ktNavigateButtonRight)->GetRect(), CRect(285, 5, 299, 20));
  EXPECT_EQ(Arrow(strip, ktNavigateButtonLeft)->GetRect(), CRect(271, 5, 285, 20));
  EXPECT_EQ(strip->GetHeaderRect().right, 271);
  // Arrows always shown take their room even in the size-to-fit layout.
  pm->SetLayout(ktTabLayoutSizeToFit);
  Arrow(strip, ktNavigateButtonLeft)->SetDisplayMode(ktNavigateButtonAlways);
  Arrow(strip, ktNavigateButtonRight)->SetDisplayMode(ktNavigateButtonAlways);
  strip->Reposition();
  EXPECT_FALSE(Arrow(strip, ktNavigateButtonRight)->GetRect().IsRectEmpty());
  int total = 0;
  for (int i = 0; i < 4; ++i) total += strip->GetItem(i)->GetButtonLength();
  // The four tabs no longer keep their 100 pixels but share what is left: 300 less 8 and less two
  // arrows of 14 makes 264.
  EXPECT_EQ(total, 300 - 8 - 28);
}

// Covers the whole press loop: the wait before each scroll, the distance scrolled, and the release
// that gives the capture back.
TEST_F(TabInput, AHeldArrowScrollsEveryTwentyMillisecondsOnTheFakeClock) {
  TestStrip* strip = HostedStrip({"100", "100", "100", "100", "100", "100"});
  CKTTabManagerNavigateButton* right = Arrow(strip, ktNavigateButtonRight);
  ASSERT_TRUE(right->IsEnabled());
  CPoint pt = right->GetRect().CenterPoint();
  // The loop runs inside the pump: the clock moves when the button shows
  // pressed and after each scroll, and the third scroll lets it go.
  bool pressed = false;
  // The flag lets the clock jump only once, on the first redraw that shows the button pressed. 21
  // milliseconds is just past the 20 of the repeat, so the first scroll falls due; from then on
  // onScroll drives the clock.
  strip->onRedraw = [&](BOOL bAnimate) {
    if (bAnimate && !pressed && right->IsPressed()) {
      pressed = true;
      platform::FakeClock::Advance(21);
    }
  };
  // The count already includes the scroll being reported: after the first and second the clock
  // moves on, and at the third the button is released, which ends the loop. Without that release
  // the pump would not come back from the press.
  strip->onScroll = [&] {
    if (strip->scrolls < 3)
      platform::FakeClock::Advance(21);
    else
      Up(strip, pt);
  };
  Down(strip, pt);
  wmtest::Pump();
  // The callbacks hold references to locals of this test, and the strip is not destroyed in its
  // body, so they must be taken off before those locals go away.
  strip->onRedraw = nullptr;
  strip->onScroll = nullptr;
  EXPECT_EQ(strip->scrolls, 3);
  // Three scrolls of 20 pixels each, negative because the tabs move toward the start.
  EXPECT_EQ(strip->GetScrollOffset(), -60);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_FALSE(right->IsPressed());
  // The left arrow is enabled now and scrolls back.
  EXPECT_TRUE(Arrow(strip, ktNavigateButtonLeft)->IsEnabled());
}

TEST_F(TabInput, HoldingTheRightArrowScrollsUntilTheLastTabShows) {
  TestStrip* strip = HostedStrip({"100", "100", "100", "100", "100", "100"});
  CKTTabManagerNavigateButton* right = Arrow(strip, ktNavigateButtonRight);
  CPoint pt = right->GetRect().CenterPoint();
  // Drives only the wait before the first scroll; once one has happened, onScroll below takes
  // over.
  strip->onRedraw = [&](BOOL bAnimate) {
    if (bAnimate && right->IsPressed() && strip->scrolls == 0) platform::FakeClock::Advance(21);
  };
  // The clock keeps moving while the arrow can scroll; once it turns
  // disabled the button is let go.
  strip->onScroll = [&] {
    // Relies on the arrow's state being brought up to date before the scroll is reported. A stale
    // state here would let the clock run on past the last useful scroll.
    if (right->IsEnabled())
      platform::FakeClock::Advance(21);
    else
      Up(strip, pt);
  };
  Down(strip, pt);
  wmtest::Pump();
  strip->onRedraw = nullptr;
  strip->onScroll = nullptr;
  EXPECT_FALSE(right->IsEnabled());
  // 600 pixels of tabs in 263: the last scroll goes no further than needed.
  EXPECT_EQ(strip->scrolls, 17);
  // 600 - 263 = 337 pixels have to go by. Sixteen scrolls of 20 cover 320, and the seventeenth is
  // cut to the remaining 17.
  EXPECT_EQ(strip->GetScrollOffset(), 263 - 600);
  EXPECT_LE(strip->GetItem(5)->GetRect().right, strip->GetHeaderRect().right);
}

// A press on the button decides nothing by itself: dragged off and released, it must neither close
// the tab nor report a click.
TEST_F(TabInput, ATabCloseButtonActsOnlyOnAReleaseInside) {
  TestStrip* strip = MakeStrip();
  strip->SetCloseButtonMode(ktNavigateButtonAlways);
  // Replaces the numbered set of the fixture, since these captions are words and not lengths.
  pm->SetAppearance(ktTabAppearancePropertyPage);
  strip->Add({"客户", "订单", "积分"});
  HWND hwnd = Host(strip, CRect(20, 20, 320, 80));
  ::UpdateWindow(hwnd);
  CKTTabManagerNavigateButton* close = strip->GetItem(1)->GetNavigateButtons()[0];
  CRect rc = close->GetRect();
  ASSERT_FALSE(rc.IsRectEmpty());
  // Inside the tab, at its end.
  EXPECT_TRUE(strip->GetItem(1)->GetRect().PtInRect(rc.CenterPoint()));

  Down(strip, rc.CenterPoint());
  Move(strip, CPoint(rc.left - 20, rc.top));
  Up(strip, CPoint(rc.left - 20, rc.top));
  wmtest::Pump();
  EXPECT_EQ(strip->GetItemCount(), 3);
  EXPECT_TRUE(strip->navigateClicks.empty());

  ::UpdateWindow(hwnd);
  // The rectangle is read again after the repaint instead of reusing the one from before the first
  // gesture.
  rc = strip->GetItem(1)->GetNavigateButtons()[0]->GetRect();
  Down(strip, rc.CenterPoint());
  Up(strip, rc.CenterPoint());
  wmtest::Pump();
  EXPECT_EQ(strip->Captions(), (std::vector<std::string>{"客户", "积分"}));
  EXPECT_EQ(strip->navigateClicks, (std::vector<int>{ktNavigateButtonClose}));

  // A tab that may not be closed shows no button in mode 2.
  ::UpdateWindow(hwnd);
  strip->GetItem(0)->SetClosable(FALSE);
  EXPECT_FALSE(strip->IsNavigateButtonVisible(strip->GetItem(0)->GetNavigateButtons()[0]));
  // In the automatic mode only the selected tab's button shows.
  strip->SetCloseButtonMode(ktNavigateButtonAutomatic);
  // Two tabs were left after the close, so the new one has index 2. Its button is hidden while tab
  // 1 is selected and appears once tab 2 is.
  strip->Add({"会员"});
  strip->SetCurSel(1);
  EXPECT_FALSE(strip->IsNavigateButtonVisible(strip->GetItem(2)->GetNavigateButtons()[0]));
  strip->SetCurSel(2);
  EXPECT_TRUE(strip->IsNavigateButtonVisible(strip->GetItem(2)->GetNavigateButtons()[0]));
}

// One long mouse move must still pass through each neighbour in turn. The lengths differ by a
// pixel so that each caption names one tab in the records.
TEST_F(TabInput, DraggingATabSwapsItStepByStepOverTheSnapshot) {
  TestStrip* strip = HostedStrip({"41", "42", "43", "44", "45"});
  // Another tab is selected at first, so the check at the end shows that the drag itself selected
  // the dragged one.
  strip->SetCurSel(4);
  CPoint from = strip->GetItem(0)->GetRect().CenterPoint();
  CPoint to = strip->GetItem(3)->GetRect().CenterPoint();
  Down(strip, from);
  Move(strip, to);
  // Escape comes before the release, so it is the key that ends the drag, and the release arrives
  // when there is no drag left.
  InjectKey(VK_ESCAPE, 1, true);
  InjectKey(VK_ESCAPE, 1, false);
  Up(strip, to);
  wmtest::Pump();
  EXPECT_EQ(strip->swaps, (std::vector<std::string>{"41<->42", "41<->43", "41<->44"}));
  // Escape ends the drag; the moves stay and are reported.
  EXPECT_EQ(strip->Captions(), (std::vector<std::string>{"42", "43", "44", "41", "45"}));
  // The three swaps are reported as a single move from the first index to the last.
  EXPECT_EQ(strip->moves, (std::vector<std::string>{"41:0->3"}));
  EXPECT_EQ(strip->GetSelectedItem()->GetCaption(), CString("41"));
  EXPECT_EQ(::GetCapture(), nullptr);
}

// Calls PerformClick directly, with no injected input. Reordering is off so that a click is not
// taken for the start of a drag.
TEST_F(TabInput, ClicksSelectAndDisabledTabsAndButtonsAreIgnored) {
  TestStrip* strip = HostedStrip({"50", "50", "50"});
  strip->SetAllowReorder(FALSE);
  CPoint pt = strip->GetItem(2)->GetRect().CenterPoint();
  EXPECT_TRUE(strip->PerformClick(strip->hwnd, pt));
  EXPECT_EQ(strip->GetCurSel(), 2);
  strip->GetItem(1)->SetEnabled(FALSE);
  EXPECT_FALSE(strip->PerformClick(strip->hwnd, strip->GetItem(1)->GetRect().CenterPoint()));
  EXPECT_EQ(strip->GetCurSel(), 2);
  EXPECT_FALSE(strip->PerformClick(strip->hwnd, pt, TRUE));  // buttons only
  // A disabled arrow is not found.
  strip->Add({"200", "200"});
  // 550 pixels of tabs now overflow the strip, and at offset 0 the left arrow is shown but
  // disabled. Its rectangle is checked first, so the null result below comes from the disabled
  // state and not from a missing button.
  CKTTabManagerNavigateButton* left = Arrow(strip, ktNavigateButtonLeft);
  ASSERT_FALSE(left->GetRect().IsRectEmpty());
  ASSERT_FALSE(left->IsEnabled());
  EXPECT_EQ(strip->HitTestNavigateButton(left->GetRect().CenterPoint(), TRUE), nullptr);
}

TEST_F(TabInput, ClickTrackingSelectsOnAReleaseOverTheTab) {
  TestStrip* strip = HostedStrip({"50", "50", "50"});
  strip->SetAllowReorder(FALSE);
  pm->m_bSelectOnButtonDown = FALSE;
  CPoint pt = strip->GetItem(1)->GetRect().CenterPoint();
  Down(strip, pt);
  // With tabs of 50, a point 100 right of the middle of tab 1 lies past the end of tab 2, so the
  // release hits no tab. Nothing was selected before, hence the -1, and the pressed tab must be
  // forgotten too.
  Move(strip, CPoint(pt.x + 100, pt.y));
  Up(strip, CPoint(pt.x + 100, pt.y));
  wmtest::Pump();
  EXPECT_EQ(strip->GetCurSel(), -1);
  EXPECT_EQ(strip->GetPressedItem(), nullptr);
  Down(strip, pt);
  Up(strip, pt);
  wmtest::Pump();
  EXPECT_EQ(strip->GetCurSel(), 1);
}

// Arrow keys across the strip's direction are handled but change nothing, such as down on a top
// strip. In a right-to-left window left and right trade places, and a key the strip has no use for
// is reported as not handled.
TEST_F(TabInput, KeysMoveAlongTheStripOnly) {
  struct Case {
    int position;
    bool rtl;
    UINT key;
    BOOL handled;
    int selected;  // after, from tab 2 of 5
  };
  const Case cases[] = {
      {ktTabPositionTop, false, VK_END, TRUE, 4},     {ktTabPositionTop, false, VK_HOME, TRUE, 0},
      {ktTabPositionTop, false, VK_RIGHT, TRUE, 3},   {ktTabPositionTop, false, VK_LEFT, TRUE, 1},
      {ktTabPositionTop, false, VK_DOWN, TRUE, 2},    {ktTabPositionBottom, false, VK_UP, TRUE, 2},
      {ktTabPositionLeft, false, VK_RIGHT, TRUE, 2},  {ktTabPositionLeft, false, VK_DOWN, TRUE, 3},
      {ktTabPositionRight, false, VK_UP, TRUE, 1},    {ktTabPositionTop, true, VK_RIGHT, TRUE, 1},
      {ktTabPositionTop, true, VK_LEFT, TRUE, 3},     {ktTabPositionTop, false, VK_F2, FALSE, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " rtl " << c.rtl << " key " << c.key);
    pm->SetPosition(c.position);
    // The window is square, 300 by 300, so that the five tabs of 40 fit along a vertical strip as
    // well.
    TestStrip* strip = HostedStrip({"40", "40", "40", "40", "40"}, CRect(20, 20, 320, 320));
    if (c.rtl) ::SetWindowLong(strip->hwnd, GWL_EXSTYLE, ::GetWindowLong(strip->hwnd, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    strip->SetCurSel(2);
    EXPECT_EQ(strip->PerformKeyDown(strip->hwnd, c.key), c.handled);
    EXPECT_EQ(strip->GetCurSel(), c.selected);
  }
  // At the ends the keys still count as handled; hidden tabs are skipped.
  pm->SetPosition(ktTabPositionTop);
  TestStrip* strip = HostedStrip({"40", "40", "40"});
  strip->SetCurSel(2);
  EXPECT_TRUE(strip->PerformKeyDown(strip->hwnd, VK_RIGHT));
  EXPECT_EQ(strip->GetCurSel(), 2);
  // With the middle tab hidden, left from tab 2 lands on tab 0.
  strip->GetItem(1)->SetVisible(FALSE);
  EXPECT_TRUE(strip->PerformKeyDown(strip->hwnd, VK_LEFT));
  EXPECT_EQ(strip->GetCurSel(), 0);
  // With no tabs there is nothing to move to, and even the navigation keys are reported as not
  // handled.
  TestStrip* empty = HostedStrip({});
  EXPECT_FALSE(empty->PerformKeyDown(empty->hwnd, VK_HOME));
  EXPECT_FALSE(empty->PerformKeyDown(empty->hwnd, VK_LEFT));
}

TEST_F(TabInput, TooltipsOfTruncatedTabsAndOfButtons) {
  pm->SetLayout(ktTabLayoutSizeToFit);
  // The tabs want 440 pixels in a window 208 wide. The short one keeps its full length and only
  // the long one is cut, which the first two checks depend on.
  TestStrip* strip = HostedStrip({"40", "400"}, CRect(20, 20, 228, 80));
  strip->GetItem(0)->SetTooltip("客户资料");
  strip->GetItem(1)->SetTooltip("订单");
  auto hit = [&](CPoint pt, std::string* text) {
    TOOLINFO ti{};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    INT_PTR id = strip->PerformToolHitTest(strip->hwnd, pt, &ti);
    if (text) *text = ti.lpszText ? ti.lpszText : "";
    // The text comes back as allocated memory that the caller frees; the callback marker is a
    // special value and not memory, so it must not be freed.
    if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACK) free(ti.lpszText);
    return id;
  };
  std::string text;
  // Mode 2: only the tab cut short has a tooltip.
  EXPECT_EQ(hit(strip->GetItem(0)->GetRect().CenterPoint(), &text), -1);
  EXPECT_EQ(hit(strip->GetItem(1)->GetRect().CenterPoint(), &text), 1);
  EXPECT_EQ(text, "订单");
  pm->m_nToolTipMode = ktTabToolTipAlways;
  EXPECT_EQ(hit(strip->GetItem(0)->GetRect().CenterPoint(), &text), 0);
  EXPECT_EQ(text, "客户资料");
  pm->m_nToolTipMode = ktTabToolTipNever;
  EXPECT_EQ(hit(strip->GetItem(1)->GetRect().CenterPoint(), nullptr), -1);

  // A button's tool id is its index in its collection.
  pm->SetLayout(ktTabLayoutAutoSize);
  // A strip at offset 0 has its left arrow disabled, and a disabled arrow is not found by the hit
  // test, so it would give no tooltip.
  strip->SetScrollOffset(-20);
  CKTTabManagerNavigateButton* left = Arrow(strip, ktNavigateButtonLeft);
  ASSERT_TRUE(left->IsEnabled());
  EXPECT_EQ(hit(left->GetRect().CenterPoint(), &text), 0);
  EXPECT_EQ(text, "向左滚动");
  EXPECT_EQ(hit(Arrow(strip, ktNavigateButtonRight)->GetRect().CenterPoint(), &text), 1);
  EXPECT_EQ(text, "向右滚动");
}

TEST_F(TabInput, HotTrackingFollowsThePointerAndLeavesWithIt) {
  pm->m_bHotTracking = TRUE;
  TestStrip* strip = HostedStrip({"50", "50"});
  strip->PerformMouseMove(strip->hwnd, strip->GetItem(1)->GetRect().CenterPoint());
  EXPECT_EQ(strip->GetHighlightedItem(), strip->GetItem(1));
  // A point outside the client area stands for the pointer leaving, and must clear the highlight
  // instead of keeping the last tab hot.
  strip->PerformMouseMove(strip->hwnd, CPoint(-1, -1));
  EXPECT_EQ(strip->GetHighlightedItem(), nullptr);
}

}  // namespace
}  // namespace tabtest
