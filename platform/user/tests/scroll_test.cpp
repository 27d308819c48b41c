// Window scroll bars: range, page and position rules, hiding and disabling,
// EnableScrollBar, and the tracking loop driven by injected mouse input.
#include "platform/kernel/clock.h"
#include "platform/user/scroll.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;
using platform::display::InjectMouseButton;
using platform::display::InjectMouseMove;
using platform::display::MouseButton;

namespace {

struct Scroll {
  WORD code;
  int pos;
  int trackPos;  // SIF_TRACKPOS read inside the handler
};

std::vector<Scroll>& Scrolls() {
  static std::vector<Scroll> s;
  return s;
}

// Records WM_VSCROLL and lands the thumb as applications do.
Handler Recorder(std::function<void(WORD)> also = nullptr) {
  return [also](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (m != WM_VSCROLL && m != WM_HSCROLL) return false;
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(h, m == WM_VSCROLL ? SB_VERT : SB_HORZ, &si);
    Scrolls().push_back({LOWORD(wp), static_cast<short>(HIWORD(wp)), si.nTrackPos});
    if (LOWORD(wp) == SB_THUMBPOSITION) SetScrollPos(h, SB_VERT, static_cast<short>(HIWORD(wp)), TRUE);
    if (also) also(LOWORD(wp));
    *r = 0;
    return true;
  };
}

class ScrollTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    Scrolls().clear();
  }
  // A 200x300 pop-up at (100,100) with a vertical bar along its right edge.
  HWND MakeScrolled(Handler h = Recorder()) {
    HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 100, 100, 200, 300, nullptr, h);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    Pump();
    return w;
  }
  static void Click(int x, int y) {
    InjectMouseButton(MouseButton::Left, true, x, y);
    InjectMouseButton(MouseButton::Left, false, x, y);
  }
};

TEST_F(ScrollTest, PositionAndPageAreClampedToTheRange) {
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VSCROLL, 0, 0, 100, 100);
  struct Case {
    int min, max;
    UINT page;
    int pos;
    UINT wantPage;
    int wantPos;
  } cases[] = {
      {0, 100, 10, 50, 10, 50},    // inside
      {0, 100, 10, 95, 10, 91},    // past max - (page - 1)
      {0, 100, 0, 150, 0, 100},    // no page: up to max
      {0, 100, 10, -5, 10, 0},     // below min
      {0, 9, 50, 3, 10, 0},        // a page larger than the range shrinks to it
      {-20, 20, 5, -30, 5, -20},   // negative ranges
  };
  for (const Case& c : cases) {
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, c.min, c.max, c.page, c.pos, 0};
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, FALSE), c.wantPos) << c.max << " " << c.page << " " << c.pos;
    SCROLLINFO got{sizeof(got), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
    EXPECT_EQ(got.nMin, c.min);
    EXPECT_EQ(got.nMax, c.max);
    EXPECT_EQ(got.nPage, c.wantPage);
    EXPECT_EQ(got.nPos, c.wantPos);
    EXPECT_EQ(got.nTrackPos, c.wantPos);  // not tracking: the position
  }
  // The old-style calls share the same state.
  EXPECT_TRUE(SetScrollRange(w, SB_VERT, 0, 40, FALSE));
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 30, FALSE), 0);
  int lo = -1, hi = -1;
  EXPECT_TRUE(GetScrollRange(w, SB_VERT, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 40);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 30);
  // A window without the bar has nothing to report.
  HWND plain = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10);
  SCROLLINFO none{sizeof(none), SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_FALSE(GetScrollInfo(plain, SB_HORZ, &none));
  EXPECT_FALSE(GetScrollInfo(w, 7, &none));
}

TEST_F(ScrollTest, AnUnneededBarHidesUnlessAskedToStayDisabled) {
  HWND w = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 100);
  RECT before;
  GetClientRect(w, &before);
  SCROLLINFO fits{sizeof(fits), SIF_RANGE | SIF_PAGE, 0, 9, 20, 0, 0};
  SetScrollInfo(w, SB_VERT, &fits, TRUE);
  EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
  RECT after;
  GetClientRect(w, &after);
  EXPECT_EQ(after.right, before.right + GetSystemMetrics(SM_CXVSCROLL));

  SCROLLINFO needs{sizeof(needs), SIF_RANGE | SIF_PAGE, 0, 99, 20, 0, 0};
  SetScrollInfo(w, SB_VERT, &needs, TRUE);
  EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);

  fits.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(w, SB_VERT, &fits, TRUE);
  EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VSCROLL);
  SCROLLBARINFO sbi{sizeof(sbi)};
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(sbi.xyThumbTop, sbi.xyThumbBottom);  // no thumb on a disabled bar

  ShowScrollBar(w, SB_BOTH, FALSE);
  EXPECT_FALSE(GetWindowLongW(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
  ShowScrollBar(w, SB_HORZ, TRUE);
  EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_HSCROLL);
}

TEST_F(ScrollTest, DraggingTheThumbTracksAndLandsIt) {
  int x = 0;
  HWND w = MakeScrolled(Recorder([&](WORD code) {
    // Input is routed when injected, and moves in a row merge: the rest of
    // the drag comes once the loop holds the mouse. It ends past the track.
    if (code == SB_THUMBTRACK && Scrolls().size() == 1) {
      InjectMouseMove(x, 1000);
      InjectMouseButton(MouseButton::Left, false, x, 1000);
    }
  }));
  SCROLLBARINFO sbi{sizeof(sbi)};
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  EXPECT_EQ(sbi.rcScrollBar.left, 300 - GetSystemMetrics(SM_CXVSCROLL));
  ASSERT_GT(sbi.xyThumbBottom, sbi.xyThumbTop);
  x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
  int y = sbi.rcScrollBar.top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
  InjectMouseButton(MouseButton::Left, true, x, y);
  InjectMouseMove(x, y + 60);
  Pump();
  ASSERT_GE(Scrolls().size(), 4u);
  EXPECT_EQ(Scrolls()[0].code, SB_THUMBTRACK);
  EXPECT_GT(Scrolls()[0].pos, 0);
  EXPECT_LT(Scrolls()[0].pos, 91);
  EXPECT_EQ(Scrolls()[0].trackPos, Scrolls()[0].pos);  // SIF_TRACKPOS follows the drag
  EXPECT_EQ(Scrolls()[1].code, SB_THUMBTRACK);
  EXPECT_EQ(Scrolls()[1].pos, 91);  // the bottom: max - (page - 1)
  EXPECT_EQ(Scrolls()[2].code, SB_THUMBPOSITION);
  EXPECT_EQ(Scrolls()[2].pos, 91);
  EXPECT_EQ(Scrolls()[3].code, SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 91);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollTest, ArrowsAndPageAreasSendTheirRequests) {
  HWND w = MakeScrolled();
  SCROLLBARINFO sbi{sizeof(sbi)};
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
  Click(x, sbi.rcScrollBar.bottom - 3);                               // down arrow
  Click(x, sbi.rcScrollBar.top + sbi.xyThumbBottom + 20);             // below the thumb
  Click(x, sbi.rcScrollBar.top + 3);                                  // up arrow
  Pump();
  std::vector<WORD> codes;
  for (const Scroll& s : Scrolls()) codes.push_back(s.code);
  EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL}));

  // A disabled arrow does nothing; enabling twice reports no change.
  Scrolls().clear();
  EXPECT_TRUE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_DOWN));
  EXPECT_FALSE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_DOWN));
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  EXPECT_TRUE(sbi.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_FALSE(sbi.rgstate[1] & STATE_SYSTEM_UNAVAILABLE);
  Click(x, sbi.rcScrollBar.bottom - 3);
  Pump();
  EXPECT_TRUE(Scrolls().empty());
  EXPECT_TRUE(EnableScrollBar(w, SB_VERT, ESB_ENABLE_BOTH));
}

TEST_F(ScrollTest, AHeldArrowRepeatsOnTheTimer) {
  SYSTEMTIME st{2024, 5, 0, 20, 9, 0, 0, 0};
  platform::FakeClock::Enable(st);
  HWND w = nullptr;
  int x = 0, y = 0;
  w = MakeScrolled(Recorder([&](WORD code) {
    if (code != SB_LINEDOWN) return;
    int downs = 0;
    for (const Scroll& s : Scrolls()) downs += s.code == SB_LINEDOWN;
    // The first press waits for the repeat delay; the third lets go.
    if (downs < 3) platform::FakeClock::Advance(400);
    else InjectMouseButton(MouseButton::Left, false, x, y);
  }));
  SCROLLBARINFO sbi{sizeof(sbi)};
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
  y = sbi.rcScrollBar.bottom - 3;
  InjectMouseButton(MouseButton::Left, true, x, y);
  Pump();
  std::vector<WORD> codes;
  for (const Scroll& s : Scrolls()) codes.push_back(s.code);
  EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
  platform::FakeClock::Disable();
}

}  // namespace
