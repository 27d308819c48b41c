// ScrollWindowEx: what it gives to be painted again (what the move
// uncovers, and what moved in from where the window cannot be seen), and
// when the moved pixels reach the screen (with the paint of what they
// uncovered, never before).
#include <string>

#include "platform/user/tests/frame_grabber.h"
#include "platform/user/tests/screen_pixels.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

using ScrollWindowTest = WmTest;

// The rectangles of a region, for messages.
std::string Rects(HRGN rgn) {
  std::string out;
  const DWORD size = GetRegionData(rgn, 0, nullptr);
  std::vector<char> buf(size);
  auto* data = reinterpret_cast<RGNDATA*>(buf.data());
  if (!size || !GetRegionData(rgn, size, data)) return "?";
  const RECT* r = reinterpret_cast<const RECT*>(data->Buffer);
  for (DWORD i = 0; i < data->rdh.nCount; ++i)
    out += "(" + std::to_string(r[i].left) + "," + std::to_string(r[i].top) + ")-(" + std::to_string(r[i].right) +
           "," + std::to_string(r[i].bottom) + ") ";
  return out;
}

TEST_F(ScrollWindowTest, WhatMovesInFromOutOfSightIsPaintedAgain) {
  struct Case {
    const char* name;
    DWORD parentStyle;
    RECT child;        // in the parent's client area
    bool scrollChild;  // else the parent scrolls
    int dx, dy;
    RECT expected[2];  // the update region, in the scrolled window's client area
  };
  const Case cases[] = {
      // The child's right half lies beyond the parent's edge: what moves in
      // from there is not its picture.
      {"beyond the parent's edge", 0, {100, 0, 300, 100}, true, -50, 0, {{50, 0, 200, 100}, {}}},
      // Nothing hidden: only what the move uncovers.
      {"all in sight", 0, {0, 0, 200, 100}, true, -50, 0, {{150, 0, 200, 100}, {}}},
      // A parent clipping its child: what lay under the child moves up into
      // sight.
      {"under a child it clips", WS_CLIPCHILDREN, {0, 100, 200, 150}, false, 0, -50,
       {{0, 50, 200, 100}, {0, 150, 200, 200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND parent = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE | c.parentStyle, 100, 100, 200, 200);
    HWND child = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, c.child.left, c.child.top, c.child.right - c.child.left,
                      c.child.bottom - c.child.top, parent);
    Pump();
    HWND scrolled = c.scrollChild ? child : parent;
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ScrollWindowEx(scrolled, c.dx, c.dy, nullptr, nullptr, update, nullptr, 0), ERROR);
    HRGN want = CreateRectRgnIndirect(&c.expected[0]);
    if (!IsRectEmpty(&c.expected[1])) {
      HRGN more = CreateRectRgnIndirect(&c.expected[1]);
      CombineRgn(want, want, more, RGN_OR);
      DeleteObject(more);
    }
    EXPECT_TRUE(EqualRgn(update, want)) << "got " << Rects(update) << "want " << Rects(want);
    DeleteObject(want);
    DeleteObject(update);
    DestroyWindow(parent);
    Pump();
  }
}

// Stripes scrolled by one stripe: no frame shows the moved stripes before
// the uncovered one is painted (a stripe twice, or one missing).
TEST_F(ScrollWindowTest, MovedPixelsShowWithThePaintOfWhatTheyUncover) {
  constexpr int kStripe = 20, kStripes = 8;
  int first = 0;  // the stripe shown at the top
  auto colourOf = [](int stripe) { return RGB(30 * (stripe % 8), 255 - 20 * stripe, 60); };
  HWND w = Make(0, u"WmTestW", WS_POPUP, 400, 100, 100, kStripe * kStripes, nullptr,
                [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
                  if (m != WM_PAINT) return false;
                  PAINTSTRUCT ps;
                  HDC dc = BeginPaint(h, &ps);
                  for (int i = 0; i < kStripes; ++i) {
                    HBRUSH b = CreateSolidBrush(colourOf(first + i));
                    RECT rc{0, i * kStripe, 100, (i + 1) * kStripe};
                    FillRect(dc, &rc, b);
                    DeleteObject(b);
                  }
                  EndPaint(h, &ps);
                  *r = 0;
                  return true;
                });
  ShowWindow(w, SW_SHOWNA);
  Pump();
  platform::display::ComposeCommitted();
  // The stripes on the screen, as the first one's number; -1 when they do
  // not follow on from it.
  auto shownFirst = [&] {
    const COLORREF top = screentest::Pixel(450, 100 + kStripe / 2);
    int at = -1;
    for (int s = 0; s < kStripes + 4; ++s)
      if (colourOf(s) == top) at = s;
    if (at < 0) return -1;
    for (int i = 1; i < kStripes; ++i)
      if (screentest::Pixel(450, 100 + i * kStripe + kStripe / 2) != colourOf(at + i)) return -1;
    return at;
  };
  ASSERT_EQ(shownFirst(), 0);
  int broken = 0, frames = 0;
  FrameGrabber grabber([&](const RECT&) {
    ++frames;
    if (shownFirst() < 0) ++broken;
  });
  for (int step = 1; step <= 4; ++step) {
    first = step;
    ScrollWindowEx(w, 0, -kStripe, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    platform::display::ComposeCommitted();
    EXPECT_EQ(shownFirst(), step - 1) << "the scroll shows before its paint";
    UpdateWindow(w);
    platform::display::ComposeCommitted();
    EXPECT_EQ(shownFirst(), step);
  }
  EXPECT_GT(frames, 0);
  EXPECT_EQ(broken, 0) << "frames with stripes out of order, of " << frames;
}

}  // namespace
