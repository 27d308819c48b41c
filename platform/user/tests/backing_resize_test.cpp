// A top-level window's backing resized: what was drawn on it is kept at the
// top left of the new one; one nothing drew on is replaced by a new
// zero-filled surface without a copy, its pages left untouched until
// something draws on them.
#include <sys/resource.h>

#include "platform/gdi/surface.h"
#include "platform/user/core.h"
#include "platform/user/tests/backing_fixture.h"
#include "platform/user/tests/wm_fixture.h"

using namespace backingtest;
using namespace wmtest;

namespace {

constexpr COLORREF kResizedInk = RGB(0x21, 0x43, 0x65);
// Large enough that touching its pages shows, placed so that little of it
// lies on the screen (composition reads only that part).
constexpr int kResizedLeft = 1200, kResizedTop = 700, kResizedWidth = 2400, kResizedHeight = 1600;
constexpr long kResizedBackingPages = long(kResizedWidth) * kResizedHeight * 4 / 4096;

long PagesTakenByThread() {
  struct rusage use {};
  getrusage(RUSAGE_THREAD, &use);
  return use.ru_minflt + use.ru_majflt;
}

using BackingResize = WmTest;

TEST_F(BackingResize, KeepsWhatWasDrawnAndCopiesNothingWhereNothingWas) {
  const struct {
    const char* what;
    bool drawnOn;
  } cases[] = {
      {"drawn on: the drawing is kept", true},
      {"never drawn on: nothing copied", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND h = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, kResizedLeft, kResizedTop, kResizedWidth, kResizedHeight,
                  nullptr, &PaintsNothing);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(PeekBacking(h));
    if (c.drawnOn) {
      HDC dc = GetWindowDC(h);
      RECT r{0, 0, 8, 8};
      HBRUSH b = CreateSolidBrush(kResizedInk);
      FillRect(dc, &r, b);
      DeleteObject(b);
      ReleaseDC(h, dc);
    }
    const long before = PagesTakenByThread();
    SetWindowPos(h, nullptr, kResizedLeft, kResizedTop, kResizedWidth, kResizedHeight - 1,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    const long taken = PagesTakenByThread() - before;
    auto s = PeekBacking(h);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->height, kResizedHeight - 1);
    if (c.drawnOn) {
      EXPECT_EQ(s->ToColor(s->Get(4, 4)), kResizedInk);
    } else {
      // Bookkeeping (under the address sanitizer the shadows of the old
      // and the new surface, an eighth of each), where a copy would touch
      // every page of both.
      EXPECT_LT(taken, kResizedBackingPages / 3) << "of " << kResizedBackingPages;
      EXPECT_EQ(s->Get(4, 4), 0u);
      EXPECT_EQ(s->Get(kResizedWidth - 1, kResizedHeight - 2), 0u);
    }
    DestroyWindow(h);
  }
}

}  // namespace
