// Clicks of buttons and popup controls: disabled buttons, the press loop
// with auto-repeat, a release outside, split buttons, double clicks, and a
// quit taken by the press loop.
#include <gtest/gtest.h>

#include "platform/user/display_port.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {
namespace {

// Drives toolbar buttons and popup controls with injected mouse input and direct calls of their
// click and key handlers, then compares the command ids the frame recorded. Dispatching a button
// press runs the control's own loop until it ends, so what should happen while the button is held
// must be queued beforehand or come from a handler running inside that loop. MakeToolBar prepares
// the frame for the toolbar tests, while the double click test uses a frame with a menu bar.
class ButtonClicks : public CommandBarsFixture {
 protected:
  // A frame with one toolbar of three buttons (41001-41003).
  CKTToolBar* MakeToolBar(TestFrame*& frame) {
    frame = MakeFrame();
    if (!frame) return nullptr;
    CKTCommandBars* bars = frame->GetCommandBars();
    UseTestTheme(bars);
    bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    CKTToolBar* toolBar = bars->Add("工具", 0xE850);
    if (!toolBar) return nullptr;
    const UINT ids[] = {kFirstCommand, kFirstCommand + 1, kFirstCommand + 2};
    toolBar->SetButtons(ids, 3);
    // The tests aim the mouse at the controls' rectangles, so the layout has to be done before
    // they ask for them.
    bars->RecalcFrameLayout(FALSE);
    frame->SetForegroundWindow();
    wmtest::Pump();
    return toolBar;
  }
};

TEST_F(ButtonClicks, ADisabledButtonIgnoresClicksAndKeys) {
  TestFrame* frame = nullptr;
  CKTToolBar* toolBar = MakeToolBar(frame);
  ASSERT_NE(toolBar, nullptr);
  CKTControl* button = toolBar->GetControl(0);
  // Takes the button out of the automatic command update, so that its enabled state is the one set
  // here.
  button->SetFlags(button->GetFlags() | KT_CONTROLFLAG_MANUAL_UPDATE);
  button->SetEnabled(FALSE);
  ClickControl(toolBar, 0);
  button->OnClick(TRUE);
  // The Return key acts on the selected control of a tracking toolbar, so both are set up before
  // the key is sent.
  toolBar->SetTrackingMode(1, FALSE, TRUE);
  toolBar->SetSelected(0, ktSelectedKeyForward);
  toolBar->OnKeyboardHookKeyDown(VK_RETURN, 0);
  EXPECT_TRUE(frame->m_commands.empty());
  // Enabled, the same click and key run the command.
  button->SetEnabled(TRUE);
  // This key relies on the tracking mode and the selection set above, so it is sent before the
  // mouse click. Each of the two adds one entry to the commands.
  toolBar->OnKeyboardHookKeyDown(VK_RETURN, 0);
  ClickControl(toolBar, 0);
  EXPECT_EQ(frame->m_commands, (std::vector<UINT>{kFirstCommand, kFirstCommand}));
}

TEST_F(ButtonClicks, AutoRepeatExecutesOnPressAndEachTickButNotOnRelease) {
  TestFrame* frame = nullptr;
  CKTToolBar* toolBar = MakeToolBar(frame);
  ASSERT_NE(toolBar, nullptr);
  const int kInterval = 100;
  toolBar->GetControl(1)->SetExecuteOnPressInterval(kInterval);
  // Inside the press loop each command moves the clock to the next tick;
  // after three ticks the button is released.
  HWND hWndTicker = Make(0, u"WmTestA", WS_POPUP, 0, 0, 1, 1, nullptr, [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    // The clock moves when the press loop dispatches this posted message, not inside the command
    // handler that posted it.
    if (m == WM_USER) platform::FakeClock::Advance(kInterval);
    return false;
  });
  CRect rc = ControlScreenRect(toolBar, 1);
  frame->m_onCommand = [&](UINT) {
    // The count already includes the current command: at 1, 2 and 3 another tick is asked for, and
    // at 4 the button is released. That makes one command for the press and three for the ticks.
    if (frame->m_commands.size() < 4) {
      ::PostMessage(hWndTicker, WM_USER, 0, 0);
    } else {
      // The release is over the button, where a fifth command would appear if releasing executed
      // too.
      platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, rc.CenterPoint().x,
                                           rc.CenterPoint().y);
    }
  };
  platform::display::InjectMouseMove(rc.CenterPoint().x, rc.CenterPoint().y);
  platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, rc.CenterPoint().x,
                                       rc.CenterPoint().y);
  wmtest::Pump();
  // The handler holds references to this test's locals, so it must not outlive them.
  frame->m_onCommand = nullptr;
  EXPECT_EQ(frame->m_commands, std::vector<UINT>(4, kFirstCommand + 1));
  EXPECT_EQ(toolBar->GetControl(1)->GetPressed(), 0);
}

TEST_F(ButtonClicks, AReleaseOutsideAPressedButtonExecutesNothing) {
  TestFrame* frame = nullptr;
  CKTToolBar* toolBar = MakeToolBar(frame);
  ASSERT_NE(toolBar, nullptr);
  CRect rc = ControlScreenRect(toolBar, 0);
  using platform::display::MouseButton;
  platform::display::InjectMouseMove(rc.CenterPoint().x, rc.CenterPoint().y);
  platform::display::InjectMouseButton(MouseButton::Left, true, rc.CenterPoint().x, rc.CenterPoint().y);
  // The move and the release are queued before the pump starts, so the press loop finds them
  // waiting once the press is dispatched. The point lies 40 pixels below the button's bottom edge.
  platform::display::InjectMouseMove(rc.CenterPoint().x, rc.bottom + 40);
  platform::display::InjectMouseButton(MouseButton::Left, false, rc.CenterPoint().x, rc.bottom + 40);
  wmtest::Pump();
  EXPECT_TRUE(frame->m_commands.empty());
  EXPECT_EQ(toolBar->GetControl(0)->GetPressed(), 0);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(ButtonClicks, AQuitTakenByThePressLoopIsPostedAgain) {
  TestFrame* frame = nullptr;
  CKTToolBar* toolBar = MakeToolBar(frame);
  ASSERT_NE(toolBar, nullptr);
  CRect rc = ControlScreenRect(toolBar, 0);
  using platform::display::MouseButton;
  platform::display::InjectMouseMove(rc.CenterPoint().x, rc.CenterPoint().y);
  platform::display::InjectMouseButton(MouseButton::Left, true, rc.CenterPoint().x, rc.CenterPoint().y);
  // The quit comes while the button is held: the loop ends, nothing runs.
  frame->m_onCommand = nullptr;
  HWND hWndQuitter = Make(0, u"WmTestA", WS_POPUP, 0, 0, 1, 1, nullptr, [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER) ::PostQuitMessage(9);
    return false;
  });
  // Posted messages come before input: the press must start first.
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    // The message is posted before the dispatch because dispatching the press enters the press
    // loop and returns only when that loop ends. Posted afterwards, the quit would come too late
    // to interrupt it.
    if (msg.message == WM_LBUTTONDOWN) ::PostMessage(hWndQuitter, WM_USER, 0, 0);
    ::DispatchMessage(&msg);
    // Another turn of this loop would remove the quit that was posted again, and the check below
    // would not find it.
    if (msg.message == WM_LBUTTONDOWN) break;
  }
  EXPECT_TRUE(frame->m_commands.empty());
  EXPECT_EQ(::GetCapture(), nullptr);
  ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The exit code must survive the second posting: 9 went in with PostQuitMessage and 9 comes out.
  EXPECT_EQ(msg.wParam, 9u);
  // The hand lets the button go; the release reaches nothing pressed.
  platform::display::InjectMouseButton(MouseButton::Left, false, rc.CenterPoint().x, rc.CenterPoint().y);
  wmtest::Pump();
  EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(ButtonClicks, SplitButtonsBy4And5) {
  TestFrame* frame = nullptr;
  CKTToolBar* toolBar = MakeToolBar(frame);
  ASSERT_NE(toolBar, nullptr);
  CKTControls* controls = toolBar->GetControls();
  CKTControl* split = controls->AddByType(ktControlSplitButtonPopup, kFirstCommand + 5);
  ASSERT_NE(split, nullptr);
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kCommandMenuResource));
  ASSERT_TRUE(static_cast<CKTControlPopup*>(split)->LoadMenu(menu.GetSubMenu(0)));
  // As with the disabled button, the values 4 and 5 set below must not be replaced by the
  // automatic update.
  split->SetFlags(split->GetFlags() | KT_CONTROLFLAG_MANUAL_UPDATE);
  toolBar->OnRecalcLayout();
  wmtest::Pump();
  // 4: never opens, not by keyboard nor by the drop-down part.
  split->SetEnabled(4);
  EXPECT_FALSE(split->OnSetPopup(TRUE));
  // The point is 2 pixels inside the right edge, which puts this mouse click on the drop-down
  // part.
  split->OnClick(FALSE, CPoint(split->GetRect().right - 2, split->GetRect().CenterPoint().y));
  EXPECT_FALSE(split->GetPopuped());
  // 5: a keyboard click opens the popup instead of executing.
  split->SetEnabled(5);
  split->OnClick(TRUE);
  EXPECT_TRUE(split->GetPopuped());
  EXPECT_TRUE(frame->m_commands.empty());
  // Leaving the tracking mode closes the popup, so the last case starts with it closed.
  toolBar->SetTrackingMode(0, TRUE, FALSE);
  EXPECT_FALSE(split->GetPopuped());
  // Enabled: a keyboard click executes.
  split->SetEnabled(TRUE);
  split->OnClick(TRUE);
  // The single entry covers the whole test: neither the calls under 4 nor the click under 5 left a
  // command.
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{kFirstCommand + 5});
}

TEST_F(ButtonClicks, ADoubleClickRunsTheDefaultItemOrExpands) {
  TestFrame* frame = MakeMenuFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  CKTMenuBar* menuBar = bars->GetMenuBar();
  CKTPopupBar* popup = DYNAMIC_DOWNCAST(CKTPopupBar, menuBar->GetControl(0)->GetCommandBar());
  ASSERT_NE(popup, nullptr);
  // The default is set by command id and read back by position: kFirstCommand + 1 is the popup's
  // control 1.
  popup->SetDefaultItem(kFirstCommand + 1, FALSE);
  EXPECT_EQ(popup->GetDefaultItem(0, TRUE), 1);
  CPoint pt = menuBar->GetControl(0)->GetRect().CenterPoint();
  EXPECT_TRUE(menuBar->GetControl(0)->OnLButtonDblClk(pt));
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{kFirstCommand + 1});
  EXPECT_EQ(menuBar->GetTrackingMode(), 0);
  // Without a default item a popup with hidden items expands.
  popup->GetControl(1)->SetDefaultItem(FALSE);
  // Both settings are needed for the popup to have hidden items: full menus are off and one of its
  // commands is hidden.
  bars->GetCommandBarsOptions()->AlwaysShowFullMenus = FALSE;
  bars->HideCommand(kFirstCommand + 2);
  EXPECT_TRUE(menuBar->GetControl(0)->OnLButtonDblClk(pt));
  EXPECT_TRUE(popup->IsExpanded());
  // Still the one command of the first double click, so expanding ran nothing.
  EXPECT_EQ(frame->m_commands.size(), 1u);
  menuBar->SetTrackingMode(0, TRUE, FALSE);
}

}  // namespace
}  // namespace cbtest
