// Popup bars: where they go on the monitors (FitPopupRect), the rarely used
// commands behind the expand row, scrolling, shortcut texts, the animation
// kind, and TrackPopupMenu with its modal loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/wait.h"
#include "platform/user/display_port.h"
#include "platform/user/test_monitors.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/mouse_manager.h"

namespace cbtest {
namespace {

using PopupBar = CommandBarsFixture;
using platform::user::ScopedTestMonitors;
using platform::user::TestMonitor;

// A primary monitor with its taskbar at the bottom, and a second one right
// of it.
const std::vector<TestMonitor> kMonitors = {
    {RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 738}},
    {RECT{1024, 0, 2304, 720}, RECT{1024, 0, 2304, 720}},
};

// Moves the fake clock on while the test's thread sleeps, so that a popup's
// animation, which sleeps between its frames, comes to its end.
class ClockMover {
 public:
  // Members are initialised in the order they are declared, so the test thread's id and the stop
  // flag are ready before the worker starts. m_thread has to stay the last member, because Run
  // reads the other two at once.
  ClockMover() : m_threadId(::GetCurrentThreadId()), m_thread([this] { Run(); }) {}
  // The join keeps the object alive until Run has seen the flag and returned; without it the
  // thread would read destroyed members.
  ~ClockMover() {
    m_bStop = true;
    m_thread.join();
  }

 private:
  static constexpr uint64_t kStepMs = 10;
  void Run() {
    while (!m_bStop) {
      // Time moves only while the test's thread is blocked, 10 ms a round. While that thread is
      // running the worker merely yields, so the clock does not run ahead of code that is still
      // working.
      if (platform::IsThreadBlocked(m_threadId))
        platform::FakeClock::Advance(kStepMs);
      else
        std::this_thread::yield();
    }
  }
  DWORD m_threadId;
  std::atomic<bool> m_bStop{false};
  std::thread m_thread;
};

// A popup bar whose exclude rectangle and direction a test sets.
class FitBar : public CKTPopupBar {
 public:
  // Sets the two inputs that FitPopupRect takes from the bar itself, so the fit can be tested
  // without opening a popup from a real control.
  void Place(const CRect& rcExclude, DWORD dwFlags) {
    m_rcExclude = rcExclude;
    m_dwPopupFlags = dwFlags;
  }
};

// Every row calls FitPopupRect with a point and a size and checks three results: the returned
// rectangle, the direction flags and the scrolling state. The rows cover fitting as asked,
// flipping to the other side of the exclude rectangle, sliding along the edge and cutting the
// height.
TEST_F(PopupBar, FitPopupRectOverTheMonitors) {
  ScopedTestMonitors monitors(kMonitors);
  struct Row {
    const char* name;
    CRect rcExclude;
    DWORD dwFlags;
    CPoint pt;
    CSize size;
    // A flip sets the popup against the other side of rcExclude. With no room on the right, 1000 +
    // 150 passes the monitor's 1024, so the popup ends at the item's left edge: 900 - 150 = 750.
    CRect expected;
    // The direction the bar holds after the fit, which may differ from the one asked for. In the
    // right-aligned row 2250 + 150 passes 2304, the left edge becomes 2304 - 150 = 2154, and the
    // flags come back as 3.
    DWORD dwFlagsAfter;
    // True where neither side holds the full height. In "cut above" 700 pixels are wanted; below
    // 620 only 113 are left up to 733, above 600 there are 600, so the popup runs from 0 to 600
    // and scrolls.
    BOOL bScrolling;
  } rows[] = {
      {"below its title", {100, 20, 140, 40}, KT_POPUP_BELOW, {100, 40}, {150, 200}, {100, 40, 250, 240}, 2, FALSE},
      {"above a title at the bottom", {100, 700, 140, 720}, KT_POPUP_BELOW, {100, 720}, {150, 200},
       {100, 500, 250, 700}, 2, FALSE},
      // Neither fits: the item's centre (610) is past (738 - 5 - 0) / 2.
      {"cut above", {100, 600, 140, 620}, KT_POPUP_BELOW, {100, 620}, {150, 700}, {100, 0, 250, 600}, 2, TRUE},
      {"cut below", {100, 100, 140, 120}, KT_POPUP_BELOW, {100, 120}, {150, 700}, {100, 120, 250, 733}, 2, TRUE},
      {"a sub-menu of a left-opening popup", {300, 100, 400, 120}, KT_POPUP_LEFT, {400, 100}, {150, 200},
       {150, 100, 300, 300}, 1, FALSE},
      {"no room on the right", {900, 100, 1000, 120}, 0, {1000, 100}, {150, 200}, {750, 100, 900, 300}, 1, FALSE},
      // On the taskbar the monitor area is the work area: no move up.
      {"a point on the taskbar", {500, 745, 500, 745}, KT_POPUP_BELOW, {500, 745}, {150, 10},
       {500, 745, 650, 755}, 2, FALSE},
      {"below a title on the second monitor", {1100, 20, 1140, 40}, KT_POPUP_BELOW, {1100, 40}, {150, 200},
       {1100, 40, 1250, 240}, 2, FALSE},
      {"right-aligned at the second monitor's edge", {2250, 20, 2290, 40}, KT_POPUP_BELOW, {2250, 40}, {150, 200},
       {2154, 40, 2304, 240}, 3, FALSE},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new bar for each row, so that flags or a scrolling state from the row before cannot reach
    // this one.
    FitBar bar;
    bar.Place(r.rcExclude, r.dwFlags);
    // This call has to come first: the two checks after it read the state that the fit leaves in
    // the bar.
    EXPECT_EQ(bar.FitPopupRect(r.pt, r.size), r.expected);
    EXPECT_EQ(bar.GetPopupFlags(), r.dwFlagsAfter);
    EXPECT_EQ(bar.IsScrolling(), r.bScrolling);
  }
}

// Two commands of the first menu are marked as hidden before the popup opens, so its layout leaves
// them out and adds the expand row. The popup is then expanded twice, first by the keyboard and,
// after reopening, by hovering.
TEST_F(PopupBar, RarelyUsedCommandsHideBehindTheExpandRow) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTCommandBarsOptions* options = bars->GetCommandBarsOptions();
  options->AlwaysShowFullMenus = FALSE;
  options->ShowFullAfterDelay = FALSE;
  bars->HideCommand(kFirstCommand + 2);
  bars->HideCommand(kFirstCommand + 3);
  CKTMenuBar* menuBar = bars->GetMenuBar();
  ClickControl(menuBar, 0);
  CKTPopupBar* popup = OpenPopup(menuBar, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShowExpandRow());
  EXPECT_FALSE(popup->IsExpanded());
  EXPECT_EQ(popup->GetControl(2)->GetHideFlags(), static_cast<DWORD>(KT_HIDE_RARELY_USED));
  EXPECT_EQ(popup->GetControl(3)->GetHideFlags(), static_cast<DWORD>(KT_HIDE_RARELY_USED));
  EXPECT_TRUE(popup->GetControl(1)->IsVisible());
  CKTControl* row = popup->FindExpandButton();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetID(), KT_ID_POPUP_EXPAND);
  EXPECT_EQ(row->GetRect().Height(), 12);
  // Without ShowFullAfterDelay, hovering over the row never expands.
  popup->SetSelected(row->GetIndex(), 0);
  // Longer than the 900 ms delay tested further down, so a hover timer started in spite of the
  // option would have fired by now.
  Wait(1000);
  EXPECT_FALSE(popup->IsExpanded());
  // Down from the last command wraps: the popup expands.
  popup->SetSelected(popup->GetControls()->GetNext(popup->GetControlCount(), -1), ktSelectedKeyForward);
  // The selection stands on the last command, found by stepping back from one past the end. One
  // more step down has nowhere to go but round to the top, and that wrap is what expands the
  // popup.
  popup->OnKeyboardHookKeyDown(VK_DOWN, 0);
  EXPECT_TRUE(popup->IsExpanded());
  EXPECT_TRUE(popup->GetControl(2)->IsVisible());
  // The expanded state is also held by the thread's mouse manager, outside the popup. Ending the
  // tracking has to clear it, or the popup reopened below would not start collapsed.
  EXPECT_TRUE(GetThreadMouseManager()->IsForceExpanded());
  menuBar->SetTrackingMode(0, TRUE, FALSE);
  EXPECT_FALSE(GetThreadMouseManager()->IsForceExpanded());

  // With ShowFullAfterDelay the row expands after 900 ms of hovering.
  options->ShowFullAfterDelay = TRUE;
  ClickControl(menuBar, 0);
  popup = OpenPopup(menuBar, 0);
  ASSERT_NE(popup, nullptr);
  ASSERT_FALSE(popup->IsExpanded());
  popup->SetSelected(popup->FindExpandButton()->GetIndex(), 0);
  // 899 ms and then 2 more bracket the 900 ms delay: a shorter delay fails the first check, a
  // longer one the second.
  Wait(899);
  EXPECT_FALSE(popup->IsExpanded());
  Wait(2);
  EXPECT_TRUE(popup->IsExpanded());
  menuBar->SetTrackingMode(0, TRUE, FALSE);
}

// Hiding gives way when it would leave nothing to show: the single command of "Sort" is marked as
// hidden, yet it stays visible and no expand row is added.
TEST_F(PopupBar, APopupOfOnlyHiddenCommandsShowsThemAllWithoutTheRow) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  bars->GetCommandBarsOptions()->AlwaysShowFullMenus = FALSE;
  bars->HideCommand(41201);  // the only item of "Sort"
  CKTMenuBar* menuBar = bars->GetMenuBar();
  const int nSort = 2;
  // Ties the index to the caption, so that a reordered menu resource stops the test here instead
  // of letting it check another popup.
  ASSERT_STREQ(menuBar->GetControl(nSort)->GetCaption(), "Sort");
  ASSERT_TRUE(menuBar->SetPopupControl(nSort, FALSE));
  CKTPopupBar* popup = OpenPopup(menuBar, nSort);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsShowExpandRow());
  EXPECT_TRUE(popup->GetControl(0)->IsVisible());
  menuBar->SetTrackingMode(0, TRUE, FALSE);
}

// The popup's rows stand as measuring them afresh gives: each visible row
// as tall as its measure, the popup as wide as its widest row.
void ExpectRowsAsMeasuredNow(CKTPopupBar* popup, const char* step) {
  CClientDC dc(popup);
  // The rows are measured with the font the paint manager gives for this popup now, so a popup
  // that kept sizes from an earlier font disagrees with the result.
  CKTFontDC font(&dc, popup->GetPaintManager()->GetCommandBarFont(popup));
  int nWidest = 0, nRows = 0;
  for (int i = 0; i < popup->GetControlCount(); ++i) {
    CKTControl* control = popup->GetControl(i);
    // Controls with another parent and hidden ones take no place among the popup's rows, so they
    // must not count towards the widest row.
    if (control->GetParent() != popup || !control->IsVisible()) continue;
    const CSize size = control->GetSize(&dc);
    EXPECT_EQ(control->GetRect().Height(), size.cy) << step << ", row " << i;
    nWidest = std::max(nWidest, static_cast<int>(size.cx));
    ++nRows;
  }
  // Without a single visible row the loop checks nothing and the width check compares the borders
  // alone, so an empty popup has to fail here.
  EXPECT_GT(nRows, 0) << step;
  CRect rc;
  popup->GetWindowRect(&rc);
  const CRect borders = popup->GetBorders();
  // GetBorders gives a thickness for each side, not a position, so left and right are added: a
  // widest row of 180 with borders of 3 makes 186.
  EXPECT_EQ(rc.Width(), nWidest + borders.left + borders.right) << step;
}

// Reduces a difference to its direction: 7 gives 1 - 0 = 1, -3 gives 0 - 1 = -1, and 0 gives 0.
int Sign(int n) { return (n > 0) - (n < 0); }

// The popup is closed, something that affects its layout is changed, and it is opened again. Each
// time the rows must match a fresh measurement and the window must have grown or shrunk in the
// expected direction, so sizes kept from the previous opening are noticed.
TEST_F(PopupBar, AReopenedPopupIsLaidOutAfreshForWhatChangedWhileItWasClosed) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTMenuBar* menuBar = bars->GetMenuBar();
  // A first opening and closing before any change, so that every step below tests a popup that has
  // already been laid out once.
  ASSERT_TRUE(menuBar->SetPopupControl(0, FALSE));
  CKTPopupBar* popup = OpenPopup(menuBar, 0);
  ASSERT_NE(popup, nullptr);
  ASSERT_GE(popup->GetControlCount(), 3);
  menuBar->SetTrackingMode(0, TRUE, FALSE);
  // Lies outside the -1 to 1 that Sign returns, so it cannot be mistaken for a direction.
  constexpr int kAny = 2;  // the size may move either way
  LOGFONT lfLarge{};
  // A negative height asks for the character height without the internal leading, here 20 units.
  lfLarge.lfHeight = -20;
  lfLarge.lfCharSet = ANSI_CHARSET;
  strcpy(lfLarge.lfFaceName, "TamsTest");
  struct Step {
    const char* name;
    // Runs while the popup is closed. The lambdas capture the popup pointer by reference, so they
    // act on whatever the last OpenPopup returned.
    std::function<void()> change;
    // The steps build on one another: the long caption and the long shortcut both widen row 0, so
    // removing that row later makes the popup narrower as well as shorter. A step moved or left
    // out changes what the following ones should expect.
    int nWider;  // how the popup's width and height move: -1, 0, 1 or kAny
    int nTaller;
  } steps[] = {
      {"nothing", [] {}, 0, 0},
      {"a longer caption", [&] { popup->GetControl(0)->SetCaption("一个比其他各行都长得多的命令标题(&L)"); }, 1, 0},
      {"a longer shortcut", [&] { popup->GetControl(0)->SetShortcutText("Ctrl+Shift+Alt+F12"); }, 1, 0},
      {"a row added", [&] { popup->GetControls()->AddByType(ktControlButton, kFirstCommand + 40)->SetCaption("新行"); }, 0, 1},
      {"a row hidden", [&] { popup->GetControl(popup->GetControlCount() - 1)->SetVisible(FALSE); }, 0, -1},
      {"the long caption's row removed", [&] { popup->GetControls()->RemoveAt(0); }, -1, -1},
      {"a larger font", [&] { bars->GetPaintManager()->SetCommandBarsFont(&lfLarge, FALSE); }, 1, 1},
      {"another theme", [&] { UseTestTheme(bars); }, -1, -1},
      {"a theme of another kind", [&] { bars->SetTheme(ktThemeOffice2003); }, kAny, kAny},
  };
  CRect rcBefore;
  ASSERT_TRUE(menuBar->SetPopupControl(0, FALSE));
  OpenPopup(menuBar, 0)->GetWindowRect(&rcBefore);
  menuBar->SetTrackingMode(0, TRUE, FALSE);
  for (const Step& step : steps) {
    step.change();
    ASSERT_TRUE(menuBar->SetPopupControl(0, FALSE)) << step.name;
    popup = OpenPopup(menuBar, 0);
    ASSERT_NE(popup, nullptr) << step.name;
    ExpectRowsAsMeasuredNow(popup, step.name);
    CRect rc;
    popup->GetWindowRect(&rc);
    if (step.nWider != kAny) {
      EXPECT_EQ(Sign(rc.Width() - rcBefore.Width()), step.nWider) << step.name;
    }
    if (step.nTaller != kAny) {
      EXPECT_EQ(Sign(rc.Height() - rcBefore.Height()), step.nTaller) << step.name;
    }
    // Each step is compared with the one before it, not with the first opening.
    rcBefore = rc;
    menuBar->SetTrackingMode(0, TRUE, FALSE);
  }
}

// The long list does not fit the monitor set up here, so the popup shows a window of rows between
// two arrow areas. The test checks that window at the top, after a jump to the last row, and after
// a step back to row 1.
TEST_F(PopupBar, ATallPopupScrollsBetweenItsArrows) {
  ScopedTestMonitors monitors(kMonitors);
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  ASSERT_TRUE(menuBar->SetPopupControl(1, FALSE));  // the long list
  CKTPopupBar* popup = OpenPopup(menuBar, 1);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsScrolling());
  EXPECT_EQ(popup->GetFirstVisible(), 0);
  // At the top there is nothing to scroll up to, so the upper arrow takes no room and only the
  // lower one has its 16 pixels.
  EXPECT_TRUE(popup->GetScrollArea(TRUE).rc.IsRectEmpty());
  EXPECT_EQ(popup->GetScrollArea(FALSE).rc.Height(), 16);
  // One past the last visible row: the control at this index is itself hidden, and at the end of
  // the list the value equals the control count.
  const int nEnd = popup->GetEndVisible();
  EXPECT_LT(nEnd, popup->GetControlCount());
  // Masked because a control can carry several hide reasons at once; only the one set by scrolling
  // matters here.
  EXPECT_EQ(popup->GetControl(nEnd)->GetHideFlags() & KT_HIDE_SCROLL, static_cast<DWORD>(KT_HIDE_SCROLL));
  // Selecting the last item scrolls it into view from the bottom.
  const int nLast = popup->GetControlCount() - 1;
  popup->SetSelected(nLast, ktSelectedKeyForward);
  EXPECT_EQ(popup->GetEndVisible(), popup->GetControlCount());
  EXPECT_GT(popup->GetFirstVisible(), 1);
  EXPECT_EQ(popup->GetScrollArea(TRUE).rc.Height(), 16);
  EXPECT_TRUE(popup->GetControl(nLast)->IsVisible());
  // A window of one hidden row at the top is not kept: 1 becomes 0.
  popup->SetSelected(1, ktSelectedKeyBackward);
  EXPECT_EQ(popup->GetFirstVisible(), 0);
  EXPECT_TRUE(popup->GetScrollArea(TRUE).rc.IsRectEmpty());
  menuBar->SetTrackingMode(0, TRUE, FALSE);
}

// The same automatic shortcut text is asked for in three settings: a popup of the menu bar, a
// context menu, and a context menu with bContextMenuShortcuts set.
TEST_F(PopupBar, MenuBarPopupsShowTheFrameShortcutsAndContextMenusNone) {
  TestFrame* frame = MakeFrame(RUNTIME_CLASS(CKTCommandBars), true);
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  CKTMenuBar* menuBar = bars->SetMenu("Menu Bar", kFrameResource);
  ASSERT_NE(menuBar, nullptr);
  ASSERT_TRUE(menuBar->SetPopupControl(0, FALSE));
  CKTPopupBar* popup = OpenPopup(menuBar, 0);
  ASSERT_NE(popup, nullptr);
  EXPECT_STREQ(popup->GetControl(0)->GetShortcutTextAuto(), "Ctrl+N");
  menuBar->SetTrackingMode(0, TRUE, FALSE);

  // A command without an accelerator loses its menu's text.
  CMenu commands;
  ASSERT_TRUE(commands.LoadMenu(kCommandMenuResource));
  CKTCommandBar* bar = CKTCommandBars::CreatePopupBar(bars);
  CKTPopupBar* context = DYNAMIC_DOWNCAST(CKTPopupBar, bar);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(context->LoadMenu(commands.GetSubMenu(0)));
  // Before the popup is shown the text is still there, so the empty text found after Popup is the
  // effect of showing it as a context menu, not of loading the menu.
  EXPECT_STREQ(context->GetControl(0)->GetShortcutTextAuto(), "Ctrl+N");
  ASSERT_TRUE(context->Popup(200, 200, nullptr));
  // As a context menu: no automatic shortcut texts at all.
  EXPECT_STREQ(context->GetControl(0)->GetShortcutTextAuto(), "");
  context->SetTrackingMode(0, TRUE, FALSE);
  bars->GetCommandBarsOptions()->bContextMenuShortcuts = 1;
  CMenu file;
  ASSERT_TRUE(file.LoadMenu(kFrameResource));
  // The bar is filled again, now from the frame's own menu. With the option set its first command
  // shows Ctrl+N, while the fourth still ends up empty.
  ASSERT_TRUE(context->LoadMenu(file.GetSubMenu(0)));
  ASSERT_TRUE(context->Popup(200, 200, nullptr));
  EXPECT_STREQ(context->GetControl(0)->GetShortcutTextAuto(), "Ctrl+N");
  EXPECT_STREQ(context->GetControl(3)->GetShortcutTextAuto(), "");  // 退出
  context->SetTrackingMode(0, TRUE, FALSE);
  // CreatePopupBar leaves the test holding a reference, which is given back here once the tracking
  // has ended.
  context->InternalRelease();
}

TEST_F(PopupBar, TheAnimationKindAndWhichPopupAnimates) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTCommandBarsOptions* options = bars->GetCommandBarsOptions();
  CKTPopupBar* probe = DYNAMIC_DOWNCAST(CKTPopupBar, CKTCommandBars::CreatePopupBar(bars));
  ASSERT_NE(probe, nullptr);
  // 0 follows the system, which reports menu animation off.
  options->Animation = 0;
  EXPECT_EQ(probe->GetAnimationType(), 5);
  for (int nKind = 2; nKind <= 5; ++nKind) {
    options->Animation = nKind;
    EXPECT_EQ(probe->GetAnimationType(), nKind);
  }
  options->Animation = 1;
  // With 1 the kind may change from call to call, so it is asked for twenty times and only the
  // range is checked. The 5 that 0 gave above must not turn up.
  for (int i = 0; i < 20; ++i) {
    const int nKind = probe->GetAnimationType();
    EXPECT_TRUE(nKind >= 2 && nKind <= 4) << nKind;
  }
  probe->InternalRelease();

  // Only the first popup of a loop the mouse started animates.
  ClockMover clockMover;
  // From here on popups do animate and sleep on the fake clock between frames; the clock mover
  // started above is what lets those sleeps end.
  options->Animation = 3;
  CKTMenuBar* menuBar = bars->GetMenuBar();
  ClickControl(menuBar, 0);
  CKTPopupBar* first = OpenPopup(menuBar, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetLastAnimation(), 3);
  CRect rc = menuBar->GetControl(1)->GetRect();
  // Moving to the next title while the first popup is open switches popups inside the same loop,
  // which is how the second one comes up without a click of its own.
  MoveTo(menuBar->GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
  CKTPopupBar* second = OpenPopup(menuBar, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetLastAnimation(), 0);
  menuBar->SetTrackingMode(0, TRUE, FALSE);
  // Opened by the keyboard: none.
  CKTPopupBar* third = DYNAMIC_DOWNCAST(CKTPopupBar, menuBar->GetControl(2)->GetCommandBar());
  ASSERT_NE(third, nullptr);
  menuBar->SetTrackingMode(1, FALSE, TRUE);
  ASSERT_TRUE(menuBar->SetPopupControl(2, TRUE));
  EXPECT_EQ(third->GetLastAnimation(), 0);
  menuBar->SetTrackingMode(0, TRUE, FALSE);
}

// One drag leaves the popup three times and comes back near it twice before the button is released
// outside. If every exit made a toolbar, three would be left; the test allows one, floating, with
// copies of the popup's commands.
TEST_F(PopupBar, TearingOffOutAndBackMakesNoSecondToolBar) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTMenuBar* menuBar = bars->GetMenuBar();
  CKTPopupBar* popup = DYNAMIC_DOWNCAST(CKTPopupBar, menuBar->GetControl(0)->GetCommandBar());
  ASSERT_NE(popup, nullptr);
  const UINT kTornOffId = 0xE880;
  // Set before the popup opens, because the gripper's rectangle is read from the opened popup just
  // below.
  popup->SetTearOffPopup("客户", kTornOffId, 300);
  ASSERT_TRUE(menuBar->SetPopupControl(0, FALSE));
  ASSERT_FALSE(popup->GetTearOffRect().IsRectEmpty());
  CRect rcGripper = popup->GetTearOffRect();
  // The gripper is given in client coordinates, while injected mouse events use screen
  // coordinates.
  popup->ClientToScreen(&rcGripper);
  const CPoint ptIn = rcGripper.CenterPoint();
  const CPoint ptOut(ptIn.x + 200, ptIn.y + 200);
  const CPoint ptNear(ptIn.x, rcGripper.bottom + 5);  // within the 10 pixels
  using platform::display::MouseButton;
  // The press, the moves and the release are all injected before the pump, so a loop that starts
  // on the press finds its release waiting instead of blocking the test.
  platform::display::InjectMouseMove(ptIn.x, ptIn.y);
  platform::display::InjectMouseButton(MouseButton::Left, true, ptIn.x, ptIn.y);
  for (const CPoint& pt : {ptOut, ptNear, ptOut, ptNear, ptOut})
    platform::display::InjectMouseMove(pt.x, pt.y);
  platform::display::InjectMouseButton(MouseButton::Left, false, ptOut.x, ptOut.y);
  wmtest::Pump();
  int nTornOff = 0;
  // Counted over all bars, because looking the toolbar up by its id returns a single bar and would
  // not reveal a second one.
  for (int i = 0; i < bars->GetCount(); ++i)
    if (bars->GetAt(i)->GetBarID() == kTornOffId) ++nTornOff;
  EXPECT_EQ(nTornOff, 1);
  CKTToolBar* toolBar = bars->GetToolBar(kTornOffId);
  ASSERT_NE(toolBar, nullptr);
  EXPECT_TRUE(toolBar->IsVisible());
  EXPECT_TRUE(toolBar->IsTearOff());
  EXPECT_EQ(toolBar->GetPosition(), ktBarFloating);
  EXPECT_STREQ(toolBar->GetTitle(), "客户");
  // Copies of the popup's items, then the toolbar's close and expand buttons.
  ASSERT_EQ(toolBar->GetControlCount(), popup->GetControlCount() + 2);
  for (int i = 0; i < popup->GetControlCount(); ++i)
    EXPECT_EQ(toolBar->GetControl(i)->GetID(), popup->GetControl(i)->GetID()) << i;
  // The popups closed behind the new toolbar.
  EXPECT_EQ(menuBar->GetTrackingMode(), 0);
  // The drag must have let go of the mouse as well, or later mouse input would still go to its
  // window.
  EXPECT_EQ(::GetCapture(), nullptr);
}

// ---- TrackPopupMenu

// A popup bar that cannot make its window.
class WindowlessPopupBar : public CKTPopupBar {
 public:
  // Makes showing the popup fail in a controlled way, for the case below where TrackPopupMenu has
  // to answer 0.
  BOOL Create() override { return FALSE; }
};

TEST_F(PopupBar, TrackPopupMenuAnswersAsTheFlagsAsk) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kCommandMenuResource));
  CMenu* pItems = menu.GetSubMenu(0);
  struct Row {
    const char* name;
    UINT nFlags;
    std::vector<UINT> keys;
    // Without TPM_RETURNCMD the answer is 1 whether a command was chosen or not, and the frame
    // receives the command. With the flag the answer is the chosen id, or 0 after a cancel, and
    // the frame receives nothing.
    int expected;
    std::vector<UINT> commands;
  } rows[] = {
      {"cancelled", 0, {VK_ESCAPE}, 1, {}},
      {"a command", 0, {VK_DOWN, VK_RETURN}, 1, {kFirstCommand}},
      {"the id returned", TPM_RETURNCMD, {VK_DOWN, VK_DOWN, VK_RETURN}, static_cast<int>(kFirstCommand + 1), {}},
      {"cancelled, nothing returned", TPM_RETURNCMD, {VK_ESCAPE}, 0, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    frame->m_commands.clear();
    // The keys are queued before the call because TrackPopupMenu runs its own loop on this thread;
    // each row ends in Escape or Return, without which it would not return.
    for (UINT vk : r.keys) {
      platform::display::InjectKey(vk, 0, true);
      platform::display::InjectKey(vk, 0, false);
    }
    EXPECT_EQ(bars->TrackPopupMenu(pItems, r.nFlags, 300, 300, frame), r.expected);
    // Gives a command that was posted rather than sent time to reach the frame before the list is
    // compared.
    wmtest::Pump();
    EXPECT_EQ(frame->m_commands, r.commands);
    // However the loop ended, no popup may stay registered with the mouse manager, or the next row
    // would start inside an old loop.
    EXPECT_EQ(GetThreadMouseManager()->GetTrackedBars().GetSize(), 0);
  }
  // A popup that cannot show: 0.
  WindowlessPopupBar* windowless = new WindowlessPopupBar;
  // This bar comes from new and not from CreatePopupBar, so it is tied to its command bars by
  // hand, before the menu is loaded.
  windowless->SetCommandBars(bars);
  windowless->LoadMenu(pItems);
  EXPECT_EQ(CKTCommandBars::TrackPopupMenu(windowless, 0, 300, 300, frame), 0);
  windowless->InternalRelease();
  // The cast picks the overload that takes a popup bar; a bare nullptr would fit the CMenu one
  // too.
  EXPECT_EQ(CKTCommandBars::TrackPopupMenu(static_cast<CKTPopupBar*>(nullptr), 0, 300, 300, frame), 0);
}

TEST_F(PopupBar, ARightAlignedSiteOpensPopupsToTheLeft) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  // The style goes on the frame that is later passed as the site, not on the popup, whose
  // direction has to follow from it.
  frame->ModifyStyleEx(0, WS_EX_RIGHT);
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kCommandMenuResource));
  CKTPopupBar* popup = DYNAMIC_DOWNCAST(CKTPopupBar, CKTCommandBars::CreatePopupBar(bars));
  ASSERT_NE(popup, nullptr);
  popup->LoadMenu(menu.GetSubMenu(0));
  platform::display::InjectKey(VK_ESCAPE, 0, true);
  platform::display::InjectKey(VK_ESCAPE, 0, false);
  EXPECT_EQ(CKTCommandBars::TrackPopupMenu(popup, 0, 600, 300, frame), 1);
  // Right aligned: the popup ended at the point.
  EXPECT_EQ(popup->GetPopupFlags() & KT_POPUP_LEFT, static_cast<DWORD>(KT_POPUP_LEFT));
  popup->InternalRelease();
}

TEST_F(PopupBar, AQuitWhileAPopupIsOpenEndsTheLoopAndStillQuits) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kCommandMenuResource));
  ::PostQuitMessage(7);
  // The quit message is already pending when the loop starts, so the loop meets it without any key
  // and answers 0, as for a cancel.
  EXPECT_EQ(frame->GetCommandBars()->TrackPopupMenu(menu.GetSubMenu(0), TPM_RETURNCMD, 300, 300, frame), 0);
  EXPECT_EQ(GetThreadMouseManager()->GetTrackedBars().GetSize(), 0);
  MSG msg;
  // The popup's loop must pass the quit on for the application's main loop to see. Removing it
  // here also keeps it from ending a loop of a later test.
  ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The exit code has to survive being passed on, so a value other than 0 is used.
  EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
}  // namespace cbtest
