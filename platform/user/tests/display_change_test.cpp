// A change of the screen's size: maximised top-level windows take the new
// screen's maximised place before the top-level windows hear
// WM_DISPLAYCHANGE; the others keep theirs.
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

// Each test runs on an 800 by 600 screen. The size belongs to the display rather than to a window,
// so TearDown sets 1280 by 800 again, after the base fixture's own teardown, and the next test
// does not inherit this one's size.
class DisplayChangeTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    platform::display::ResizeScreen(800, 600);
  }
  void TearDown() override {
    WmTest::TearDown();
    platform::display::ResizeScreen(1280, 800);
  }
  static RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
  }
};

::testing::AssertionResult SameRect(const RECT& got, const RECT& want) {
  if (EqualRect(&got, &want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.left << "," << got.top << ")-(" << got.right << ","
                                       << got.bottom << "), want (" << want.left << "," << want.top << ")-("
                                       << want.right << "," << want.bottom << ")";
}

TEST_F(DisplayChangeTest, MaximisedWindowsFollowTheScreenAndTheOthersStay) {
  struct Case {
    const char* what;
    DWORD style;
    int show;  // after creation
  } cases[] = {
      {"captioned, maximised", WS_OVERLAPPEDWINDOW | WS_VISIBLE, SW_MAXIMIZE},
      {"without a caption, maximised", WS_POPUP | WS_VISIBLE, SW_MAXIMIZE},
      {"maximised while hidden", WS_OVERLAPPEDWINDOW, SW_MAXIMIZE},
      {"restored", WS_OVERLAPPEDWINDOW | WS_VISIBLE, SW_SHOWNORMAL},
      {"minimised", WS_OVERLAPPEDWINDOW | WS_VISIBLE, SW_MINIMIZE},
  };
  // 400 by 300, which fits on both screen sizes, so the size change gives no reason to move a
  // restored window.
  const RECT normal{40, 30, 440, 330};
  std::vector<HWND> windows;
  std::vector<RECT> before;
  for (const Case& c : cases) {
    HWND w = Make(0, u"WmTestW", c.style, normal.left, normal.top, normal.right - normal.left,
                  normal.bottom - normal.top);
    ASSERT_NE(w, nullptr) << c.what;
    ShowWindow(w, c.show);
    // SW_MAXIMIZE also shows the window, so the case without WS_VISIBLE is hidden again here and
    // stays maximised while hidden.
    if (!(c.style & WS_VISIBLE)) ShowWindow(w, SW_HIDE);
    windows.push_back(w);
    // Taken after the show command, so the minimised case is compared with its minimised place,
    // not with normal.
    before.push_back(WindowRect(w));
  }
  Pump();
  // Drops the WM_SIZE messages of creation and maximising; the exact count of two below relies on
  // it.
  Log().clear();

  platform::display::ResizeScreen(1024, 768);
  Pump();

  for (size_t i = 0; i < windows.size(); ++i) {
    const Case& c = cases[i];
    HWND w = windows[i];
    if (c.show != SW_MAXIMIZE) {
      EXPECT_TRUE(SameRect(WindowRect(w), before[i])) << c.what;
      continue;
    }
    // Where a window of its kind maximised on the new screen lies.
    HWND fresh = Make(0, u"WmTestW", c.style & ~static_cast<DWORD>(WS_VISIBLE), normal.left, normal.top,
                      normal.right - normal.left, normal.bottom - normal.top);
    ShowWindow(fresh, SW_MAXIMIZE);
    const RECT want = WindowRect(fresh);
    // Shows that the new size is in use: a window maximised on the 800 wide screen would fall well
    // short of 1000, and then two equally stale rectangles could still match.
    EXPECT_GT(want.right - want.left, 1000) << c.what;
    EXPECT_TRUE(SameRect(WindowRect(w), want)) << c.what;
    EXPECT_TRUE(IsZoomed(w)) << c.what;
    // It heard its new size before the screen's change.
    if (!(c.style & WS_VISIBLE)) continue;
    const std::vector<UINT> heard = MessagesOf(w, {WM_SIZE, WM_DISPLAYCHANGE});
    // One of each: a second WM_SIZE would fail here too.
    ASSERT_EQ(heard.size(), 2u) << c.what;
    EXPECT_EQ(heard[0], static_cast<UINT>(WM_SIZE)) << c.what;
    EXPECT_EQ(heard[1], static_cast<UINT>(WM_DISPLAYCHANGE)) << c.what;
  }
  for (size_t i = 0; i < windows.size(); ++i) {
    if (cases[i].show != SW_MAXIMIZE) continue;
    HWND w = windows[i];
    const Case& c = cases[i];
    // Its normal place is kept for the restore.
    ShowWindow(w, SW_RESTORE);
    // Following the screen may change only the current place; the saved one must still be
    // (40,30)-(440,330).
    EXPECT_TRUE(SameRect(WindowRect(w), normal)) << c.what;
  }
}

}  // namespace
