// The backing surface of an overlapped window made hidden: none is made
// until the window is shown or a DC is made on it, and then it holds what
// it would have held had it been made with the window: zeros, as drawing on
// a hidden window draws nothing.
#include "platform/gdi/surface.h"
#include "platform/user/core.h"
#include "platform/user/tests/backing_fixture.h"
#include "platform/user/tests/wm_fixture.h"

using namespace backingtest;
using namespace wmtest;

namespace {

constexpr COLORREF kScribble = RGB(0x12, 0xAB, 0x34);
constexpr int kLeft = 20, kTop = 20, kWidth = 300, kHeight = 200;

void ScribbleWindow(HWND h) {
  HDC dc = GetWindowDC(h);
  RECT r{0, 0, kWidth, kHeight};
  HBRUSH b = CreateSolidBrush(kScribble);
  FillRect(dc, &r, b);
  DeleteObject(b);
  ReleaseDC(h, dc);
}

using HiddenWindowBacking = WmTest;

// A point of the client area in the window's own coordinates (those of its
// backing).
POINT InClient(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  RECT r;
  GetWindowRect(h, &r);
  return POINT{p.x - r.left, p.y - r.top};
}

TEST_F(HiddenWindowBacking, MadeWhenShownAtTheShownSizeAndZeroFilled) {
  struct {
    const char* what;
    bool drawnWhileHidden;
    int show;
  } const cases[] = {
      {"shown maximized", false, SW_SHOWMAXIMIZED},
      {"drawn on, then shown maximized", true, SW_SHOWMAXIMIZED},
      {"shown at its size", false, SW_SHOWNORMAL},
      {"drawn on, then shown at its size", true, SW_SHOWNORMAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HWND h = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW, kLeft, kTop, kWidth, kHeight, nullptr, &PaintsNothing);
    ASSERT_NE(h, nullptr);
    // Moved while hidden, it still has none.
    SetWindowPos(h, nullptr, kLeft + 5, kTop + 5, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(PeekBacking(h), nullptr);
    if (c.drawnWhileHidden) {
      ScribbleWindow(h);
      auto s = PeekBacking(h);
      ASSERT_TRUE(s) << "a DC on the window makes its backing";
      EXPECT_EQ(s->width, kWidth);
      EXPECT_EQ(s->Get(kWidth / 2, kHeight / 2), 0u) << "nothing is drawn on a hidden window";
    }
    ShowWindow(h, c.show);
    UpdateWindow(h);
    Pump();
    auto s = PeekBacking(h);
    ASSERT_TRUE(s);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(s->width, r.right - r.left);
    EXPECT_EQ(s->height, r.bottom - r.top);
    RECT client;
    GetClientRect(h, &client);
    for (POINT p : {InClient(h, 0, 0), InClient(h, client.right / 2, client.bottom / 2),
                    InClient(h, client.right - 1, client.bottom - 1)})
      EXPECT_EQ(s->Get(p.x, p.y), 0u) << p.x << "," << p.y;
    DestroyWindow(h);
  }
}

}  // namespace
