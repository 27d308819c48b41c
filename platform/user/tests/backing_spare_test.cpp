// The spare backing surface a thread keeps from its last destroyed
// top-level window: a later window of a fitting size takes its memory, yet
// starts zero-filled as a fresh backing does and never shares bits with a
// window still alive; a surface something else still holds is not kept,
// nor one too small or too large, and an unused spare is let go.
#include <cstring>

#include "platform/gdi/surface.h"
#include "platform/kernel/clock.h"
#include "platform/user/core.h"
#include "platform/user/tests/backing_fixture.h"
#include "platform/user/tests/wm_fixture.h"

using namespace backingtest;
using namespace wmtest;

namespace {

constexpr COLORREF kScribble = RGB(0xAB, 0x12, 0xCD);
// Longer than a spare waits for a window.
constexpr uint64_t kLongIdleMs = 60000;

bool AllZero(const platform::Surface& s) {
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* row = s.Row(y);
    for (int x = 0; x < s.width * 4; ++x)
      if (row[x]) return false;
  }
  return true;
}

void Scribble(HWND h) {
  HDC dc = GetWindowDC(h);
  RECT r;
  GetWindowRect(h, &r);
  OffsetRect(&r, -r.left, -r.top);
  HBRUSH b = CreateSolidBrush(kScribble);
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(h, dc);
}

class BackingSpare : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    SYSTEMTIME st{2024, 5, 0, 20, 10, 0, 0, 0};
    platform::FakeClock::Enable(st);
    // Whatever an earlier test left is let go.
    platform::FakeClock::Advance(kLongIdleMs);
    DestroyWindow(Popup(1, 1));
    ASSERT_EQ(platform::user::SpareBackingBytes(), 0u);
  }
  void TearDown() override {
    WmTest::TearDown();
    platform::FakeClock::Disable();
  }
  HWND Popup(int cx, int cy) {
    HWND h = Make(0, u"WmTestW", WS_POPUP, 10, 10, 0, 0, nullptr, &PaintsNothing);
    SetWindowPos(h, HWND_TOP, 10, 10, cx, cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Pump();
    return h;
  }
  // A popup drawn on all over and destroyed.
  void ScribbledAndDestroyed(int cx, int cy) {
    HWND h = Popup(cx, cy);
    Scribble(h);
    ASSERT_EQ(PeekBacking(h)->Get(cx / 2, cy / 2) & 0xFFFFFF, PeekBacking(h)->FromColor(kScribble));
    DestroyWindow(h);
  }
};

struct SizeCase {
  const char* what;
  int firstWidth, firstHeight;   // scribbled on and destroyed
  int secondWidth, secondHeight; // made next
  bool takesSpare;
};

const SizeCase kSizeCases[] = {
    {"the same size again", 300, 200, 300, 200, true},
    {"a little smaller", 300, 200, 280, 190, true},
    {"another shape of as many bytes", 300, 200, 200, 300, true},
    {"larger than the spare", 300, 200, 310, 200, false},
    {"far smaller than the spare", 600, 400, 100, 100, false},
    {"near the screen's size again, on the same mapping", 1024, 768, 1000, 760, true},
    {"a heap-sized window after one near the screen's size", 1024, 768, 600, 500, true},
};

TEST_F(BackingSpare, AWindowMadeAfterAnotherWasDestroyedStartsZeroFilled) {
  for (const SizeCase& c : kSizeCases) {
    SCOPED_TRACE(c.what);
    ScribbledAndDestroyed(c.firstWidth, c.firstHeight);
    ASSERT_GE(platform::user::SpareBackingBytes(), size_t(c.firstWidth) * c.firstHeight * 4);
    HWND second = Popup(c.secondWidth, c.secondHeight);
    auto s = PeekBacking(second);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, c.secondWidth);
    EXPECT_EQ(s->height, c.secondHeight);
    EXPECT_GE(s->stride, c.secondWidth * 4);
    EXPECT_EQ(platform::user::SpareBackingBytes() == 0, c.takesSpare);
    EXPECT_TRUE(AllZero(*s));
    // Drawn on and shown as any window.
    Scribble(second);
    EXPECT_EQ(s->Get(c.secondWidth - 1, c.secondHeight - 1) & 0xFFFFFF, s->FromColor(kScribble));
    DestroyWindow(second);
    platform::FakeClock::Advance(kLongIdleMs);
    DestroyWindow(Popup(1, 1));
  }
}

TEST_F(BackingSpare, WindowsAliveTogetherNeverShareBits) {
  ScribbledAndDestroyed(300, 200);
  HWND a = Popup(300, 200);
  HWND b = Popup(300, 200);
  auto sa = PeekBacking(a), sb = PeekBacking(b);
  ASSERT_TRUE(sa && sb);
  const size_t bytes = size_t(sa->stride) * sa->height;
  EXPECT_TRUE(sa->bits + bytes <= sb->bits || sb->bits + bytes <= sa->bits);
  Scribble(a);
  EXPECT_TRUE(AllZero(*sb));
}

struct KeepCase {
  const char* what;
  int width, height;
  bool kept;
};

const KeepCase kKeepCases[] = {
    {"a popup", 300, 200, true},
    {"a small tooltip, left to the heap", 100, 60, false},
    {"a window larger than any spare", 1200, 1000, false},
    {"a window near the screen's size, on a mapping of its own", 1024, 768, true},
};

TEST_F(BackingSpare, OnlySurfacesOfAModerateSizeAreKept) {
  for (const KeepCase& c : kKeepCases) {
    SCOPED_TRACE(c.what);
    ScribbledAndDestroyed(c.width, c.height);
    EXPECT_EQ(platform::user::SpareBackingBytes() != 0, c.kept);
    platform::FakeClock::Advance(kLongIdleMs);
    DestroyWindow(Popup(1, 1));
  }
}

// A DC kept past the window's end still holds the surface: it is not handed
// to the next window, which drawing through that DC must never reach.
TEST_F(BackingSpare, ASurfaceStillHeldIsNotKept) {
  HWND h = Popup(300, 200);
  HDC stale = GetWindowDC(h);
  SetPixel(stale, 0, 0, kScribble);
  DestroyWindow(h);
  EXPECT_EQ(platform::user::SpareBackingBytes(), 0u);
  HWND next = Popup(300, 200);
  RECT r{0, 0, 300, 200};
  FillRect(stale, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(h, stale);
  EXPECT_TRUE(AllZero(*PeekBacking(next)));
}

TEST_F(BackingSpare, AnUnusedSpareIsLetGo) {
  ScribbledAndDestroyed(300, 200);
  platform::FakeClock::Advance(1000);
  DestroyWindow(Popup(1, 1));
  EXPECT_NE(platform::user::SpareBackingBytes(), 0u) << "a short wait keeps it";
  platform::FakeClock::Advance(kLongIdleMs);
  DestroyWindow(Popup(1, 1));
  EXPECT_EQ(platform::user::SpareBackingBytes(), 0u);
}

}  // namespace
