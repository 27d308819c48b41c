// The progress bar: range and position answers, STEPIT wrapping, and the
// marquee moving on the fake clock.
#include <vector>

#include "platform/comctl/tests/treeview_fixture.h"
#include "platform/kernel/clock.h"

namespace {

using cctest::CcFixture;

// Checks the progress bar through its messages and its drawn pixels. MakeBar creates a 200 by 20
// bar and must run before Row, which paints that bar into a bitmap and returns its middle line for
// comparison. The marquee test compares such rows while it advances a fake clock by hand.
class ProgressTest : public CcFixture {
 protected:
  HWND MakeBar(DWORD style) {
    MakeParent();
    bar = MakeChild(PROGRESS_CLASSW, style, 10, 10, 200, 20);
    return bar;
  }
  // The bar as drawn through WM_PRINTCLIENT, one row across its middle.
  std::vector<COLORREF> Row() {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 20);
    SelectObject(mem, bmp);
    SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
    std::vector<COLORREF> out;
    for (int x = 0; x < 200; ++x) out.push_back(GetPixel(mem, x, 10));
    // The DC goes first, since the bitmap is still selected into it and could not be deleted
    // before.
    DeleteDC(mem);
    DeleteObject(bmp);
    ReleaseDC(nullptr, screen);
    return out;
  }
  HWND bar = nullptr;
};

TEST_F(ProgressTest, PositionsAnswerTheOldValueAndStayInRange) {
  MakeBar(PBS_SMOOTH);
  EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 30, 0), 0);
  // 500 is cut to the maximum of 100, while the answer is the position before the call.
  EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 500, 0), 30);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 100);
  EXPECT_EQ(SendMessageW(bar, PBM_DELTAPOS, static_cast<WPARAM>(-40), 0), 100);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 60);
  // The new range pulls the position from 60 down to 50, and the answer packs the old limits into
  // two words. Limits beyond 16 bits, such as 70000, need PBM_SETRANGE32.
  EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 50)), MAKELRESULT(0, 100));
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(-100), 70000), MAKELRESULT(10, 50));
  PBRANGE r{};
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r)), -100);
  EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 70000);
  EXPECT_EQ(r.iHigh, 70000);
  EXPECT_EQ(SendMessageW(bar, PBM_SETBARCOLOR, 0, RGB(0, 128, 0)), static_cast<LRESULT>(CLR_DEFAULT));
  // Half way is drawn half filled.
  SendMessageW(bar, PBM_SETRANGE32, 0, 100);
  // Half of 200 pixels fills to about x 100, so 40 lies inside and 160 outside. PBS_SMOOTH keeps
  // gaps between blocks out of the sample.
  SendMessageW(bar, PBM_SETPOS, 50, 0);
  auto row = Row();
  EXPECT_EQ(row[40], RGB(0, 128, 0));
  EXPECT_NE(row[160], RGB(0, 128, 0));
}

TEST_F(ProgressTest, StepItWrapsPastEitherEnd) {
  struct Case {
    // A step past an end carries on by the width of the range: 95 + 30 = 125 becomes 25, and 38 +
    // 5 = 43 in 20 to 40 becomes 23.
    int low, high, start, step, want;
  } cases[] = {
      {0, 100, 90, 10, 100},   // reaching the end is no wrap
      {0, 100, 100, 10, 10},   // past it starts over
      {0, 100, 95, 30, 25},
      {0, 100, 5, -10, 95},    // a negative step wraps from the other end
      {20, 40, 38, 5, 23},
  };
  MakeBar(0);
  EXPECT_EQ(SendMessageW(bar, PBM_SETSTEP, 7, 0), 10);
  for (const Case& c : cases) {
    // The range comes first, because the start position is cut to the range in force.
    SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(c.low), c.high);
    SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(c.start), 0);
    SendMessageW(bar, PBM_SETSTEP, static_cast<WPARAM>(c.step), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_STEPIT, 0, 0), c.start);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), c.want) << c.start << "+" << c.step;
  }
}

TEST_F(ProgressTest, MarqueeMovesOnTheFakeClock) {
  SYSTEMTIME st{2009, 3, 0, 14, 10, 0, 0, 0};
  platform::FakeClock::Enable(st);
  MakeBar(PBS_MARQUEE);
  auto idle = Row();
  EXPECT_TRUE(SendMessageW(bar, PBM_SETMARQUEE, TRUE, 50));
  auto first = Row();
  EXPECT_NE(first, idle);
  // One millisecond short of the 50 ms interval nothing may move; the next one completes it.
  platform::FakeClock::Advance(49);
  wmtest::Pump();
  EXPECT_EQ(Row(), first);
  platform::FakeClock::Advance(1);
  wmtest::Pump();
  auto second = Row();
  EXPECT_NE(second, first);
  SendMessageW(bar, PBM_SETMARQUEE, FALSE, 0);
  // Four intervals pass with the marquee off, and the bar must still look idle.
  platform::FakeClock::Advance(200);
  wmtest::Pump();
  EXPECT_EQ(Row(), idle);
  // The checks above are non-fatal, so this line is reached even when one fails and the fake clock
  // does not leak into later tests.
  platform::FakeClock::Disable();
}

}  // namespace
