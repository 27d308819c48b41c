// The caption text of a tool window (a floating palette) reads against its
// caption in either state: every colour scheme's inactive caption text is
// pale on a grey caption, which a palette shows whenever its owner is the
// active window.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/color_contrast.h"
#include "platform/gdi/syscolor.h"
#include "platform/user/nonclient.h"
#include "platform/user/tests/wm_fixture.h"

namespace {

using wmtest::WmTest;

using platform::ContrastRatio;

// The best contrast any pixel of the caption's text has against the caption
// behind it (the gradient runs across, so a column's top row, above the
// text, is its face).
double TextContrast(HWND w, bool active) {
  RECT wr;
  GetWindowRect(w, &wr);
  const int width = wr.right - wr.left, height = wr.bottom - wr.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bm = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(dc, bm);
  platform::user::NcPaintWith(w, dc, active);
  const platform::user::NcLayout l = platform::user::ComputeNcLayout(
      GetWindowLongW(w, GWL_STYLE), GetWindowLongW(w, GWL_EXSTYLE), width, height, false);
  double best = 0;
  for (int x = l.text.left; x < l.text.right; ++x) {
    const COLORREF face = GetPixel(dc, x, l.caption.top);
    for (int y = l.caption.top + 1; y < l.caption.bottom; ++y)
      best = std::max(best, ContrastRatio(GetPixel(dc, x, y), face));
  }
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return best;
}

TEST_F(WmTest, AToolWindowsCaptionTextReadsInEitherState) {
  HWND w = Make(WS_EX_TOOLWINDOW, u"WmTestW", WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 40, 220, 120, nullptr,
                nullptr, u"浮动窗格 Pane");
  ASSERT_TRUE(w);
  for (bool active : {true, false})
    EXPECT_GE(TextContrast(w, active), platform::kReadableContrast) << (active ? "active" : "inactive");
}

}  // namespace
