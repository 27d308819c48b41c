// The status bar's drawing order and input: the paint manager's operations
// in order (fill, border or group separator, entry, gripper), hot button
// panes, the press of a button pane with queued input (leaving and coming
// back, Escape, a right click, other keys, a quit), double clicks the owner
// leaves alone, the gripper's hit test, pane tooltips, and the gripper and a
// pane border by pixels.
#include <gtest/gtest.h>

#include "platform/user/display_port.h"
#include "toolkit/commandbars/tests/status_bar_fixture.h"
#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

using platform::display::MouseButton;

// Sends injected mouse and keyboard input to a status bar, or calls it directly, and checks what
// is left behind: recorded theme calls, the hot pane, commands sent to the parent, hit-test codes
// and pixels. Press tests start from MakeButtonBar, get a screen point from PaneCenter and queue a
// gesture with Down, Up and Key before messages are dispatched. The commands, notes and answer
// members are inherited, so a loop clears its records between cases. Tests about the gripper use
// MakeFrameBar, since a plain parent gives none.
class StatusBarInput : public StatusBarFixture {
 protected:
  // The screen point at the centre of a pane, and a point well outside it.
  CPoint PaneCenter(CKTStatusBarPane* pPane) {
    // Pane rectangles are in the bar's client coordinates but injected input takes screen points.
    // The result goes stale once the bar moves or is laid out again.
    CPoint pt = pPane->GetRect().CenterPoint();
    bar->ClientToScreen(&pt);
    return pt;
  }
  void Down(CPoint pt) {
    platform::display::InjectMouseMove(pt.x, pt.y);
    platform::display::InjectMouseButton(MouseButton::Left, true, pt.x, pt.y);
  }
  void Up(CPoint pt) {
    // The move decides where a release counts. In the "left and back" case it is what brings the
    // pointer home before the button goes up.
    platform::display::InjectMouseMove(pt.x, pt.y);
    platform::display::InjectMouseButton(MouseButton::Left, false, pt.x, pt.y);
  }
  void Key(UINT vk) {
    // Both halves are queued, so no key is still down when the next case starts.
    platform::display::InjectKey(vk, 0, true);
    platform::display::InjectKey(vk, 0, false);
  }
  // A bar with a button pane 100 between two text panes.
  CKTStatusBarPane* MakeButtonBar() {
    if (!MakeBar(300)) return nullptr;
    // Id 0 in first place becomes the stretch pane and takes the spare width, which pushes 100 and
    // 200 to the right end.
    bar->AddIndicator(0);
    CKTStatusBarPane* pButton = bar->AddIndicator(100);
    pButton->SetText("Go");
    pButton->SetButton();
    bar->AddIndicator(200)->SetText("Text");
    ::SetForegroundWindow(parent);
    ::SetFocus(bar->GetSafeHwnd());
    // Drains what creation, activation and focus have queued, so that later pumps deal with the
    // test's own input.
    wmtest::Pump();
    return pButton;
  }
};

TEST_F(StatusBarInput, PanesAreDrawnInOrderWithBordersSeparatorsAndTheGripper) {
  StatusRecordingTheme* pTheme = UseRecordingTheme();
  TestFrame* pFrame = nullptr;
  ASSERT_TRUE(MakeFrameBar(&pFrame));
  ASSERT_TRUE(bar->HasGripper());
  bar->AddIndicator(0);
  bar->AddIndicator(100)->SetText("A");
  CKTStatusBarPane* pBorderless = bar->AddIndicator(200);
  pBorderless->SetText("B");
  pBorderless->ShowBorders(FALSE);
  bar->AddIndicator(300)->SetText("C");
  bar->AddIndicator(400)->SetVisible(FALSE);
  CClientDC dc(bar.get());
  // Earlier painting may already have gone through the theme. Clearing leaves just the one pass
  // made by the direct DrawPanes call.
  pTheme->calls.clear();
  bar->DrawPanes(&dc);
  // Pane 0 is borderless but stands first, and no separator is expected for it; borderless 200
  // follows another pane and gets one. Pane 300 carries the "last" mark because hidden 400 is
  // passed over. The gripper is drawn after the panes.
  const std::vector<std::string> want = {"Fill",         "Entry(0)",     "Border(100)",      "Entry(100)", "Separator(200)",
                                         "Entry(200)",   "Border(300,last)", "Entry(300)", "Gripper"};
  EXPECT_EQ(pTheme->calls, want);

  // A maximized frame shows no gripper, so the pass now ends with the entry of the last visible
  // pane.
  pFrame->ShowWindow(SW_MAXIMIZE);
  wmtest::Pump();
  pTheme->calls.clear();
  bar->DrawPanes(&dc);
  EXPECT_EQ(pTheme->calls.back(), "Entry(300)");
}

TEST_F(StatusBarInput, ADisabledButtonPaneIsNeverHot) {
  CKTStatusBarPane* pButton = MakeButtonBar();
  ASSERT_TRUE(pButton);
  const CPoint pt = PaneCenter(pButton);
  platform::display::InjectMouseMove(pt.x, pt.y);
  wmtest::Pump();
  EXPECT_EQ(bar->GetHotPane(), pButton);
  pButton->SetEnabled(FALSE);
  bar->RecalcLayout();
  // One pixel further on, so that the pointer really moves and the bar looks for its hot pane
  // again after the change.
  platform::display::InjectMouseMove(pt.x + 1, pt.y);
  wmtest::Pump();
  EXPECT_EQ(bar->GetHotPane(), nullptr);
  Down(pt);
  Up(pt);
  wmtest::Pump();
  EXPECT_TRUE(commands.empty());
}

TEST_F(StatusBarInput, APressSendsItsCommandOnlyWhenReleasedOverThePane) {
  CKTStatusBarPane* pButton = MakeButtonBar();
  ASSERT_TRUE(pButton);
  const CPoint in = PaneCenter(pButton);
  const CPoint out(in.x, in.y + 100);  // over the parent, off the bar
  struct Case {
    const char* name;
    std::function<void()> input;
    bool click;
  };
  // Two things decide the outcome: where the pointer is at the release, and whether something
  // ended the press before it. Escape and the right button end it, so the later Up finds nothing
  // to click; an ordinary key leaves it running.
  const Case cases[] = {
      {"released inside", [&] { Down(in); Up(in); }, true},
      {"left and released outside", [&] { Down(in); platform::display::InjectMouseMove(out.x, out.y); Up(out); },
       false},
      {"left and back", [&] { Down(in); platform::display::InjectMouseMove(out.x, out.y); Up(in); }, true},
      {"Escape", [&] { Down(in); Key(VK_ESCAPE); Up(in); }, false},
      {"a right click", [&] {
         Down(in);
         platform::display::InjectMouseButton(MouseButton::Right, true, in.x, in.y);
         platform::display::InjectMouseButton(MouseButton::Right, false, in.x, in.y);
         Up(in);
       }, false},
      {"another key", [&] { Down(in); Key('A'); Up(in); }, true},
  };
  for (const Case& c : cases) {
    commands.clear();
    c.input();
    wmtest::Pump();
    // Steps past the double-click time. Otherwise the next case's press, at the same point, would
    // count as the second half of a double click.
    platform::FakeClock::Advance(GetDoubleClickTime() + 1);
    EXPECT_EQ(commands.size(), c.click ? 1u : 0u) << c.name;
    if (c.click && !commands.empty()) {
      EXPECT_EQ(commands[0], 100u) << c.name;
    }
    // Holds for completed and cancelled presses alike. A leftover capture would send the next
    // case's mouse input to the wrong window.
    EXPECT_FALSE(pButton->IsPressed()) << c.name;
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
  }
}

TEST_F(StatusBarInput, AQuitDuringThePressIsPostedAgainAndEndsIt) {
  CKTStatusBarPane* pButton = MakeButtonBar();
  ASSERT_TRUE(pButton);
  Down(PaneCenter(pButton));
  // This window turns WM_USER into a quit. The exit code 7 identifies that quit when it is read
  // back at the end.
  HWND hWndQuitter = Make(0, u"WmTestA", WS_POPUP, 0, 0, 1, 1, nullptr, [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER) ::PostQuitMessage(7);
    return false;
  });
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    // Posted before the dispatch because handling the button press runs a message loop of its own
    // inside DispatchMessage. The WM_USER must already be waiting there, as no button release has
    // been queued to end the press.
    if (msg.message == WM_LBUTTONDOWN) ::PostMessage(hWndQuitter, WM_USER, 0, 0);
    ::DispatchMessage(&msg);
    // Stops before this loop can take the WM_QUIT that the press has put back, which the check
    // below looks for.
    if (msg.message == WM_LBUTTONDOWN) break;
  }
  EXPECT_TRUE(commands.empty());
  EXPECT_FALSE(pButton->IsPressed());
  EXPECT_EQ(::GetCapture(), nullptr);
  ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  // The hand lets the button go: later moves are made with no button held.
  Up(PaneCenter(pButton));
  wmtest::Pump();
  EXPECT_EQ(::GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
}

TEST_F(StatusBarInput, ADoubleClickTheOwnerLeavesAloneClicksThePaneOnceMore) {
  CKTStatusBarPane* pButton = MakeButtonBar();
  ASSERT_TRUE(pButton);
  const CPoint pt = PaneCenter(pButton);
  for (bool bHandled : {false, true}) {
    commands.clear();
    notes.clear();
    DWORD_PTR nItem = 0;
    answer = [bHandled, &nItem](NMHDR* pHdr) -> LRESULT {
      if (pHdr->code == static_cast<UINT>(NM_DBLCLK)) nItem = reinterpret_cast<NMMOUSE*>(pHdr)->dwItemSpec;
      return bHandled ? 1 : 0;
    };
    // Both clicks are queued at one point without moving the clock, so the second press arrives as
    // a double click.
    Down(pt);
    Up(pt);
    Down(pt);
    Up(pt);
    wmtest::Pump();
    platform::FakeClock::Advance(GetDoubleClickTime() + 1);
    ASSERT_EQ(Of(static_cast<UINT>(NM_DBLCLK)).size(), 1u) << bHandled;
    // The notification names the pane by its index, here 1, and not by its id 100.
    EXPECT_EQ(nItem, static_cast<DWORD_PTR>(pButton->GetIndex()));
    // The first click gives one command in both rounds. The second adds another when the owner
    // answers 0, making 2, and none when it answers 1.
    EXPECT_EQ(commands.size(), bHandled ? 1u : 2u) << bHandled;
  }
}

TEST_F(StatusBarInput, TheGripperSizesTheFrameFromItsCorner) {
  TestFrame* pFrame = nullptr;
  ASSERT_TRUE(MakeFrameBar(&pFrame));
  CRect rc;
  bar->GetWindowRect(&rc);
  // Width of the gripper's zone. With a 17-pixel scroll bar and 1-pixel borders it would be 19, so
  // right - 18 is inside and right - 20 is outside.
  const int w = ::GetSystemMetrics(SM_CXVSCROLL) + 2 * ::GetSystemMetrics(SM_CXBORDER);
  auto hit = [&](int x, int y) { return bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
  EXPECT_EQ(hit(rc.right - 2, rc.bottom - 2), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(rc.right - w + 1, rc.top + 1), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(rc.right - w - 1, rc.bottom - 1), HTCLIENT);
  EXPECT_EQ(hit(rc.left + 5, rc.top + 2), HTCLIENT);
  bar->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  EXPECT_EQ(hit(rc.left + 2, rc.bottom - 2), HTBOTTOMLEFT);
  EXPECT_EQ(hit(rc.right - 2, rc.bottom - 2), HTCLIENT);
  bar->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
  pFrame->ShowWindow(SW_MAXIMIZE);
  wmtest::Pump();
  // Maximizing moves the bar with its frame, so the rectangle is read again before probing the
  // corner.
  bar->GetWindowRect(&rc);
  EXPECT_EQ(hit(rc.right - 2, rc.bottom - 2), HTCLIENT);
}

TEST_F(StatusBarInput, APaneTooltipComesThroughTheBarsHitTest) {
  CKTStatusBarPane* pButton = MakeButtonBar();
  ASSERT_TRUE(pButton);
  TOOLINFO ti = {};
  ti.cbSize = sizeof(TOOLINFO);
  // OnToolHitTest takes client coordinates, so the pane's rectangle serves without conversion.
  const CPoint pt = pButton->GetRect().CenterPoint();
  EXPECT_EQ(bar->OnToolHitTest(pt, &ti), -1);
  pButton->SetTooltip("Run it");
  EXPECT_EQ(bar->OnToolHitTest(pt, &ti), 100);
  EXPECT_EQ(ti.hwnd, bar->GetSafeHwnd());
  EXPECT_EQ(CRect(ti.rect), pButton->GetRect());
  ASSERT_NE(ti.lpszText, nullptr);
  EXPECT_STREQ(ti.lpszText, "Run it");
  // The text handed back is a heap copy that belongs to the caller.
  free(ti.lpszText);
  EXPECT_EQ(bar->OnToolHitTest(CPoint(-5, -5), &ti), -1);
}

TEST_F(StatusBarInput, TheClassicGripperAndAPaneBorderByPixels) {
  ASSERT_TRUE(MakeFrameBar());
  bar->AddIndicator(0);
  CKTStatusBarPane* pPane = bar->AddIndicator(100);
  pPane->SetWidth(40);
  CRect rcClient;
  bar->GetClientRect(&rcClient);
  // Invalidate with UpdateWindow paints at once, so the pixels are there to be read.
  bar->Invalidate();
  bar->UpdateWindow();
  CClientDC dc(bar.get());
  CKTPaintManager* pPaintManager = bar->GetPaintManager();
  const COLORREF shadow = pPaintManager->GetPaletteColor(16), light = pPaintManager->GetPaletteColor(20),
                 face = pPaintManager->GetPaletteColor(15);
  const int w = rcClient.right, h = rcClient.bottom;
  // The first dark pair and the light line of the gripper's outer step.
  EXPECT_EQ(dc.GetPixel(w - 3, h - 2), shadow);
  EXPECT_EQ(dc.GetPixel(w - 4, h - 2), shadow);
  EXPECT_EQ(dc.GetPixel(w - 5, h - 2), light);
  EXPECT_EQ(dc.GetPixel(w - 6, h - 2), face);
  // The pane's sunken frame: dark top-left, light bottom-right.
  const CRect rc = pPane->GetRect();
  // Right and bottom are exclusive, hence the - 1 below. The offsets of 3 keep the samples away
  // from the corners, where dark and light edges meet.
  EXPECT_EQ(dc.GetPixel(rc.left, rc.top + 3), shadow);
  EXPECT_EQ(dc.GetPixel(rc.left + 3, rc.top), shadow);
  EXPECT_EQ(dc.GetPixel(rc.right - 1, rc.top + 3), light);
  EXPECT_EQ(dc.GetPixel(rc.left + 3, rc.bottom - 1), light);
  EXPECT_EQ(dc.GetPixel(rc.left + 3, rc.top + 3), face);
}

}  // namespace
}  // namespace cbtest
