/*
 * Feeds injected mouse, keyboard and activation input to the calling thread's mouse and keyboard
 * managers, then checks who got it. Input goes in through the Inject calls and is dispatched by
 * Pump; what the managers let through ends in RecordingProc, which logs it, while TestBar counts
 * the callbacks it receives as a tracked popup. The managers and the log outlive a single test, so
 * the fixture clears the log after its setup messages, and tests undo the locks, selections and
 * clock changes they make. Bars are locals of the test body and so leave both managers before
 * TearDown runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/display_port.h"
#include "platform/user/tests/wm_fixture.h"
#include "toolkit/foundation/keyboard_manager.h"
#include "toolkit/foundation/mouse_manager.h"

namespace {

using platform::display::InjectAppActivation;
using platform::display::InjectKey;
using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

// Messages the windows of these tests receive.
struct Seen {
  HWND hWnd;
  UINT nMessage;
};
std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

// Logged messages still go on to DefWindowProc, so recording does not alter how a window behaves.
// Other messages pass unrecorded.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  switch (nMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSELEAVE:
      Log().push_back({hWnd, nMessage});
      break;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;  // clicks leave the focus where the test put it
  }
  return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
}

// hWnd null: on any window.
int Count(HWND hWnd, UINT nMessage) {
  int n = 0;
  // The comparison yields 0 or 1, so n grows by one per matching entry.
  for (const Seen& s : Log()) n += (!hWnd || s.hWnd == hWnd) && s.nMessage == nMessage;
  return n;
}

// Drains the queue and returns once it is empty instead of waiting. Messages posted by a handler
// during the loop are dispatched too.
void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

// WS_VISIBLE is added here because a hidden window would not be found under the cursor. For a
// child, x and y are relative to its parent.
HWND MakeWindow(LPCSTR lpszClass, DWORD dwStyle, int x, int y, int cx, int cy, HWND hWndParent = nullptr) {
  return ::CreateWindowExA(0, lpszClass, "", dwStyle | WS_VISIBLE, x, y, cx, cy, hWndParent, nullptr, nullptr,
                           nullptr);
}

// A popup bar as the command bars track one: leaving tracking mode takes it
// out of the mouse manager and its listener out of the keyboard manager.
class TestBar : public CKTTrackedBar, public CKTHookManagerHookAble {
 public:
  TestBar(int x, int y, int cx, int cy) { m_hWnd = MakeWindow("KTInputTest", WS_POPUP, x, y, cx, cy); }
  // Close comes first so that neither manager keeps a pointer to a bar that is going away.
  ~TestBar() override {
    Close();
    ::DestroyWindow(m_hWnd);
  }
  void Track() {
    // Set before registering: a loss reported from here on must find the flag on, or Close would
    // return early and leave the bar registered.
    m_bTracking = true;
    GetThreadMouseManager()->SetTrack(this);
    GetThreadKeyboardManager()->HookKeyboard(this);
  }
  void Close() {
    // Reached from OnTrackLost, from tests and from the destructor, so a second call has to do
    // nothing.
    if (!m_bTracking) return;
    m_bTracking = false;
    GetThreadMouseManager()->RemoveTrack(this);
    GetThreadKeyboardManager()->UnhookKeyboard(this);
  }
  HWND GetTrackedHwnd() const override { return m_hWnd; }
  void OnTrackLost() override {
    // Counts only losses reported through the callback; a test calling Close itself leaves the
    // number alone.
    ++m_nLost;
    Close();
  }
  void OnTrackedDeselect() override { ++m_nDeselected; }
  void OnTrackedMouseMove(UINT, POINT ptClient) override { m_moves.push_back(ptClient); }
  int OnHookMessage(HWND, UINT, WPARAM& wParam, LPARAM&, LRESULT&) override {
    m_keys.push_back(static_cast<UINT>(wParam));
    return m_nKeyAnswer;
  }

  HWND m_hWnd;
  bool m_bTracking = false;
  int m_nLost = 0;
  int m_nDeselected = 0;
  // What OnHookMessage returns: 1 takes the key, 0 passes it to the next older listener, 2 lets it
  // through to the application without asking further.
  int m_nKeyAnswer = 1;
  std::vector<POINT> m_moves;
  std::vector<UINT> m_keys;
};

class InputManagersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A class name can be registered only once in a process, so the static runs this for the first
    // test and the later ones check the stored result.
    static bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &RecordingProc;
      wc.lpszClassName = "KTInputTest";
      WNDCLASSA ime{};
      // CS_IME is the mark that tells this class from the plain one; the window procedure is the
      // same.
      ime.style = CS_IME;
      ime.lpfnWndProc = &RecordingProc;
      ime.lpszClassName = "KTInputTestIme";
      return ::RegisterClassA(&wc) != 0 && ::RegisterClassA(&ime) != 0;
    }();
    ASSERT_TRUE(registered);
    // The application's window under everything, with the keyboard focus.
    m_hWndBack = MakeWindow("KTInputTest", WS_POPUP, 0, 0, 600, 500);
    ::SetForegroundWindow(m_hWndBack);
    ::SetFocus(m_hWndBack);
    Pump();
    // Creating, activating and focusing the window may have logged messages that no test should
    // count.
    Log().clear();
  }
  void TearDown() override {
    ::DestroyWindow(m_hWndBack);
    Pump();
    // The request to ignore a button up lives in the thread's manager and would otherwise swallow
    // a click of the next test.
    GetThreadMouseManager()->IgnoreNextButtonUp(FALSE);
    wmtest::ExpectNothingHeld();
  }
  static void Click(int x, int y) {
    // Press and release are both injected before pumping, so the release is handled after whatever
    // the press closed.
    InjectMouseButton(MouseButton::Left, true, x, y);
    InjectMouseButton(MouseButton::Left, false, x, y);
    Pump();
  }
  // One call makes one message; calling it twice with down true imitates auto-repeat.
  // MapVirtualKey with 0 turns the virtual key into its scan code.
  static void Key(UINT vk, bool down = true) {
    InjectKey(vk, ::MapVirtualKeyA(vk, 0), down);
    Pump();
  }

  HWND m_hWndBack = nullptr;
};

TEST_F(InputManagersTest, AClickOutsideClosesThePopupAndStillReachesItsWindow) {
  TestBar bar(100, 100, 100, 80);
  HWND hWndChild = MakeWindow("KTInputTest", WS_CHILD, 10, 10, 30, 20, bar.m_hWnd);
  bar.Track();

  Click(150, 140);  // on the popup
  // The child covers 110 to 139 by 110 to 129 on the screen. It has a handle of its own, so
  // comparing the window hit with the bar's handle alone would count this as outside.
  Click(115, 115);  // on a child of the popup
  EXPECT_EQ(bar.m_nLost, 0);
  EXPECT_TRUE(bar.m_bTracking);

  Click(20, 20);  // outside
  EXPECT_EQ(bar.m_nLost, 1);
  EXPECT_FALSE(bar.m_bTracking);
  // Closing the popup does not eat the press: the window below gets it as well.
  EXPECT_EQ(Count(m_hWndBack, WM_LBUTTONDOWN), 1);
  EXPECT_TRUE(GetThreadMouseManager()->GetTrackedBars().GetSize() == 0);
  ::DestroyWindow(hWndChild);
}

TEST_F(InputManagersTest, TrustedAndInputMethodWindowsCountAsInside) {
  TestBar bar(100, 100, 100, 80);
  HWND hWndTrusted = MakeWindow("KTInputTest", WS_POPUP, 300, 100, 50, 50);
  HWND hWndIme = MakeWindow("KTInputTestIme", WS_POPUP, 300, 300, 50, 50);
  CKTMouseManager* pMouse = GetThreadMouseManager();
  pMouse->AddTrustedWindow(hWndTrusted);
  bar.Track();

  Click(320, 120);
  Click(320, 320);
  EXPECT_EQ(bar.m_nLost, 0);
  EXPECT_FALSE(pMouse->IsClickOutsideTrackedBars(&bar, WM_LBUTTONDOWN));

  // The same point as the first click, now without trust, is outside and closes the bar.
  pMouse->RemoveTrustedWindow(hWndTrusted);
  Click(320, 120);
  EXPECT_EQ(bar.m_nLost, 1);
  ::DestroyWindow(hWndTrusted);
  ::DestroyWindow(hWndIme);
}

TEST_F(InputManagersTest, AButtonUpOutsideClosesUnlessTheManagerIsLocked) {
  TestBar bar(100, 100, 100, 80);
  CKTMouseManager* pMouse = GetThreadMouseManager();
  bar.Track();
  pMouse->LockMouseMove();
  // A release without a press, as when a button held down since earlier is let go outside the
  // popup.
  InjectMouseButton(MouseButton::Left, false, 20, 20);
  Pump();
  EXPECT_EQ(bar.m_nLost, 0);
  pMouse->UnlockMouseMove();
  InjectMouseButton(MouseButton::Left, false, 20, 20);
  Pump();
  EXPECT_EQ(bar.m_nLost, 1);
}

TEST_F(InputManagersTest, TheButtonUpOfTheOpeningClickIsSwallowed) {
  TestBar bar(100, 100, 100, 80);
  bar.Track();
  GetThreadMouseManager()->IgnoreNextButtonUp();
  InjectMouseButton(MouseButton::Left, false, 150, 140);
  Pump();
  EXPECT_EQ(Count(bar.m_hWnd, WM_LBUTTONUP), 0);
  // The request covers one release only: the same event at the same place now arrives.
  InjectMouseButton(MouseButton::Left, false, 150, 140);
  Pump();
  EXPECT_EQ(Count(bar.m_hWnd, WM_LBUTTONUP), 1);
}

TEST_F(InputManagersTest, RepeatedMovesReachTrackedBarsOnce) {
  TestBar bar(100, 100, 100, 80);
  for (int i = 0; i < 2; ++i) {
    InjectMouseMove(30, 40);
    Pump();
  }
  EXPECT_EQ(Count(m_hWndBack, WM_MOUSEMOVE), 2);  // nothing tracked: both pass

  bar.Track();
  Log().clear();
  for (int i = 0; i < 2; ++i) {
    InjectMouseMove(50, 60);
    Pump();
  }
  EXPECT_EQ(Count(m_hWndBack, WM_MOUSEMOVE), 1);
  ASSERT_EQ(bar.m_moves.size(), 1u);
  // The bar's origin is 100,100, so the screen point 50,60 becomes 50 - 100 = -50 and 60 - 100 =
  // -40.
  EXPECT_EQ(bar.m_moves[0].x, -50);  // in the bar's client coordinates
  EXPECT_EQ(bar.m_moves[0].y, -40);

  // The last bar leaving forgets the position and puts the cursor where it
  // is: the popup tracked next gets a fresh move at the same place.
  TestBar next(100, 100, 100, 80);
  // Closing before next is tracked leaves the list empty for a moment, which is what makes the
  // manager forget the position.
  bar.Close();
  next.Track();
  Pump();
  ASSERT_EQ(next.m_moves.size(), 1u);
  EXPECT_EQ(next.m_moves[0].x, -50);
}

TEST_F(InputManagersTest, AClickIntoALockedBarClosesOnlyThePopupsAboveIt) {
  TestBar menu(100, 100, 100, 80), sub(200, 100, 100, 80);
  CKTMouseManager* pMouse = GetThreadMouseManager();
  menu.Track();
  // Locks the menu, the only bar tracked so far; sub is tracked afterwards and stays unlocked.
  pMouse->LockTracked(TRUE);
  sub.Track();
  EXPECT_TRUE(pMouse->IsTracked(&menu));   // locked: its own hot tracking waits
  EXPECT_FALSE(pMouse->IsTracked(&sub));
  // With the cursor over the locked menu, a press there is outside for the
  // popup above it only.
  InjectMouseMove(150, 140);
  Pump();
  EXPECT_TRUE(pMouse->IsClickOutsideTrackedBars(&sub, WM_LBUTTONDOWN));
  EXPECT_FALSE(pMouse->IsClickOutsideTrackedBars(&menu, WM_LBUTTONDOWN));
  // A mere move does not count as a click outside, wherever the cursor is.
  EXPECT_FALSE(pMouse->IsClickOutsideTrackedBars(&sub, WM_MOUSEMOVE));

  Click(150, 140);
  EXPECT_EQ(sub.m_nLost, 1);
  EXPECT_EQ(menu.m_nLost, 0);
  // The test makes no unlocking call, so the depth is reset by hand before the bar's destructor
  // runs.
  menu.m_lockDepth = 0;
}

TEST_F(InputManagersTest, KeysGoToTheNewestListenerFirst) {
  TestBar bar(100, 100, 100, 80);
  bar.Track();
  TestBar inner(200, 100, 100, 80);
  inner.Track();
  CKTKeyboardManager* pKeys = GetThreadKeyboardManager();
  EXPECT_TRUE(pKeys->IsKeyboardHooked());

  struct Case {
    int nInner, nOuter;
    bool swallowed;
    size_t nOuterAsked;
  } cases[] = {
      {1, 0, true, 0},   // the inner popup takes it
      {0, 0, true, 1},   // nobody takes it: keys belong to the open menus
      {2, 1, false, 0},  // let through to the application
      {0, 2, false, 1},
  };
  for (const Case& c : cases) {
    inner.m_nKeyAnswer = c.nInner;
    bar.m_nKeyAnswer = c.nOuter;
    inner.m_keys.clear();
    bar.m_keys.clear();
    Log().clear();
    Key(VK_DOWN);
    EXPECT_EQ(inner.m_keys, std::vector<UINT>{VK_DOWN});
    EXPECT_EQ(bar.m_keys.size(), c.nOuterAsked);
    EXPECT_EQ(Count(nullptr, WM_KEYDOWN), c.swallowed ? 0 : 1) << c.nInner << c.nOuter;
    // Released after the checks; whatever this adds to the lists is cleared at the start of the
    // next round.
    Key(VK_DOWN, false);
  }
  // Inner still answers 0 and bar 2, so the key is let through, which the manager reports as
  // FALSE.
  EXPECT_TRUE(pKeys->ProcessKeyboardHooks(WM_KEYDOWN, VK_UP, 0) == FALSE);  // answers as the last case

  inner.Close();
  bar.Close();
  EXPECT_FALSE(pKeys->IsKeyboardHooked());
  Log().clear();
  Key(VK_DOWN);
  EXPECT_EQ(Count(nullptr, WM_KEYDOWN), 1);
  Key(VK_DOWN, false);
}

TEST_F(InputManagersTest, AltClosesThePopupsOnceAndIsSwallowed) {
  TestBar bar(100, 100, 100, 80);
  bar.Track();
  Key(VK_MENU);
  EXPECT_EQ(bar.m_nLost, 1);
  EXPECT_EQ(Count(nullptr, WM_SYSKEYDOWN), 0);
  // Held down: the repeats of a popup opened meanwhile close nothing.
  TestBar next(100, 100, 100, 80);
  next.Track();
  // No release came in between, so this is a repeat of the same press.
  Key(VK_MENU);
  EXPECT_EQ(next.m_nLost, 0);
  Key(VK_MENU, false);
  next.Close();
}

TEST_F(InputManagersTest, WithTheMouseManagerLockedAltIsAnOrdinaryKey) {
  TestBar bar(100, 100, 100, 80);
  bar.m_nKeyAnswer = 2;
  bar.Track();
  GetThreadMouseManager()->LockMouseMove();
  Key(VK_MENU);
  GetThreadMouseManager()->UnlockMouseMove();
  EXPECT_EQ(bar.m_nLost, 0);
  // With the lock on, Alt goes to the listener like another key instead of closing the bar.
  EXPECT_EQ(bar.m_keys, std::vector<UINT>{VK_MENU});
  Key(VK_MENU, false);
}

TEST_F(InputManagersTest, LosingActivationClosesThePopups) {
  TestBar bar(100, 100, 100, 80);
  bar.Track();
  InjectAppActivation(false);
  Pump();
  EXPECT_EQ(bar.m_nLost, 1);
  // Gives activation back for the tests that follow.
  InjectAppActivation(true);
  Pump();
}

TEST_F(InputManagersTest, TrackingAfterASelectionClearsTheSelectedBar) {
  TestBar toolbar(0, 0, 200, 30), popup(100, 100, 100, 80);
  CKTMouseManager* pMouse = GetThreadMouseManager();
  pMouse->SetSelected(&toolbar);
  popup.Track();
  EXPECT_EQ(toolbar.m_nDeselected, 1);
  popup.Close();
  // The toolbar was never tracked, so its destructor's Close returns early and would not take a
  // selection out of the manager.
  pMouse->SetSelected(nullptr);
}

TEST_F(InputManagersTest, MouseLeaveIsReportedWhenTheCursorLeavesTheWindow) {
  SYSTEMTIME st{2024, 5, 0, 10, 9, 0, 0, 0};
  // The leave check depends on time; with the fake clock it comes due only when the test advances
  // it.
  platform::FakeClock::Enable(st);
  HWND hWndA = MakeWindow("KTInputTest", WS_CHILD, 10, 10, 50, 50, m_hWndBack);
  HWND hWndB = MakeWindow("KTInputTest", WS_CHILD, 100, 10, 50, 50, m_hWndBack);
  CKTMouseManager* pMouse = GetThreadMouseManager();
  // 20,20 lies in the first child, 10 to 59 both ways, and outside the second, which starts at x
  // 100.
  InjectMouseMove(20, 20);
  Pump();
  Log().clear();

  pMouse->TrackMouseLeave(hWndA);
  platform::FakeClock::Advance(60);
  Pump();
  EXPECT_EQ(Count(hWndA, WM_MOUSELEAVE), 0);  // still inside

  pMouse->TrackMouseLeave(hWndB);  // the window watched so far is told at once
  // No Pump in between: the message is delivered within the TrackMouseLeave call.
  EXPECT_EQ(Count(hWndA, WM_MOUSELEAVE), 1);
  platform::FakeClock::Advance(60);
  Pump();
  EXPECT_EQ(Count(hWndB, WM_MOUSELEAVE), 1);  // the cursor is not over it
  EXPECT_EQ(pMouse->GetMouseLeaveWnd(), nullptr);
  platform::FakeClock::Advance(60);
  Pump();
  EXPECT_EQ(Count(hWndB, WM_MOUSELEAVE), 1);  // once

  ::DestroyWindow(hWndA);
  ::DestroyWindow(hWndB);
  platform::FakeClock::Disable();
}

}  // namespace
