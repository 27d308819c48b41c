// The popup animations step by step on the fake clock (each runs on a
// thread of its own that sleeps T / n between frames, while the test reads
// the frame and moves the clock), the keyboard tip's face, and the alpha
// fix-up of a rectangle.
#include <cstring>

#include "platform/kernel/clock.h"
#include "platform/kernel/tests/thread_testutil.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/themes/tests/themes_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

// A 32-bit image in a memory DC whose bytes a test reads and writes.
struct Image {
  CDC dc;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  LPBYTE bits = nullptr;
  int cx, cy;
  Image(int w, int h) : cx(w), cy(h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap32(nullptr, w, h, &bits);
    old = ::SelectObject(dc.m_hDC, bitmap);
  }
  ~Image() {
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(bitmap);
  }
  // The bytes of (x, y): blue, green, red, alpha (rows bottom-up).
  LPBYTE Pixel(int x, int y) { return bits + ((cy - 1 - y) * cx + x) * 4; }
  void Set(int x, int y, COLORREF clr, BYTE alpha) {
    LPBYTE p = Pixel(x, y);
    p[0] = GetBValue(clr);
    p[1] = GetGValue(clr);
    p[2] = GetRValue(clr);
    p[3] = alpha;
  }
  COLORREF At(int x, int y) { return ::GetPixel(dc.m_hDC, x, y); }
};

// Each pixel of the source tells where it came from.
COLORREF SourceColor(int x, int y) { return RGB(x * 5, y * 4, 100); }

using PaintManagerAnimation = ThemeFixture;
using threadtest::TestThread;

TEST_F(PaintManagerAnimation, UnfoldAndSlideSleepTenMillisecondsPerStep) {
  ASSERT_EQ(theme->m_nAnimationSteps, 10);
  ASSERT_EQ(theme->m_nAnimationDuration, 100);
  Image source(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) source.Set(x, y, SourceColor(x, y), 255);
  for (int nType : {2, 3}) {
    Clear(kWhite);
    const uint64_t nStart = platform::TickNow();
    TestThread animation([&] { theme->AnimatePopupBar(&dc, &source.dc, CRect(0, 0, 40, 20), nType); });
    for (int i = 1; i <= 10; ++i) {
      ASSERT_TRUE(animation.Blocked()) << nType << " step " << i;
      // Unfold shows the source's bottom-right w x h corner at the top
      // left; slide the bottom h rows across the full width.
      const int w = nType == 2 ? 4 * i : 40, h = 2 * i;
      EXPECT_EQ(At(w - 1, h - 1), SourceColor(39, 19)) << nType << " step " << i;
      EXPECT_EQ(At(0, 0), SourceColor(40 - w, 20 - h)) << nType << " step " << i;
      if (h < 20) {
        EXPECT_EQ(At(0, h), kWhite) << nType << " step " << i;
      }
      if (i == 10) break;
      // One millisecond short of the step nothing more is drawn.
      platform::FakeClock::Advance(9);
      ASSERT_TRUE(animation.Blocked());
      EXPECT_EQ(At(0, h), kWhite) << nType << " step " << i;
      platform::FakeClock::Advance(1);
    }
    platform::FakeClock::Advance(10);
    animation.Join();
    EXPECT_EQ(platform::TickNow() - nStart, 100u);
  }
}

TEST_F(PaintManagerAnimation, FadeBlendsEachChannelAndLeavesTheFourthByte) {
  Image source(8, 4), dest(8, 4);
  const COLORREF s = RGB(200, 100, 0), d = RGB(0, 60, 220);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      source.Set(x, y, s, 255);
      dest.Set(x, y, d, 0x80);
    }
  TestThread animation([&] { theme->AnimatePopupBar(&dest.dc, &source.dc, CRect(0, 0, 8, 4), 4); });
  // Frames 1 to n - 1; the last one is the caller's paint.
  for (int k = 1; k < 10; ++k) {
    ASSERT_TRUE(animation.Blocked()) << k;
    const int a = 255 * k / 10;
    auto blend = [a](int cs, int cd) { return (cs * a + cd * (255 - a)) >> 8; };
    LPBYTE p = dest.Pixel(3, 2);
    EXPECT_EQ(p[2], blend(GetRValue(s), GetRValue(d))) << k;
    EXPECT_EQ(p[1], blend(GetGValue(s), GetGValue(d))) << k;
    EXPECT_EQ(p[0], blend(GetBValue(s), GetBValue(d))) << k;
    // The fourth byte is not blended: the frame's own arrives.
    EXPECT_EQ(p[3], 0) << k;
    platform::FakeClock::Advance(10);
  }
  animation.Join();
}

TEST_F(PaintManagerAnimation, NoStepsOrAnUnknownKindDrawNothing) {
  Image source(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) source.Set(x, y, RGB(1, 2, 3), 255);
  // None of these sleeps: on the fake clock a sleep would never end here.
  theme->m_nAnimationSteps = 0;
  for (int nType : {2, 3, 4}) theme->AnimatePopupBar(&dc, &source.dc, CRect(0, 0, 10, 10), nType);
  theme->m_nAnimationSteps = -3;
  theme->AnimatePopupBar(&dc, &source.dc, CRect(0, 0, 10, 10), 2);
  ThemeBar* pBar = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 10, 10));
  EXPECT_EQ(theme->AnimateExpanding(pBar, &dc, &source.dc, TRUE), 0);
  theme->m_nAnimationSteps = 10;
  theme->AnimatePopupBar(&dc, &source.dc, CRect(0, 0, 10, 10), 5);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(At(x, y), kWhite) << x << "," << y;
}

TEST_F(PaintManagerAnimation, ExpandingStretchesTheBandOfHiddenCommands) {
  // Rows 0-20 and 40-60 are commands in use, 20-40 rarely used ones.
  ThemeBar* pBar = MakeBar(ktBarTypePopup, ktBarPopup, CRect(0, 0, 40, 60));
  const char* captions[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    CKTControl* pControl = AddControl(pBar, ktControlButton, 401 + i, captions[i]);
    pControl->SetRect(CRect(0, 20 * i, 40, 20 * i + 20));
    if (i == 1) pControl->SetRarelyUsed(TRUE);
  }
  Image source(40, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 40; ++x) source.Set(x, y, SourceColor(x, y), 255);
  for (BOOL bDown : {TRUE, FALSE}) {
    Clear(kWhite);
    int nSteps = -1;
    TestThread animation([&] { nSteps = theme->AnimateExpanding(pBar, &dc, &source.dc, bDown); });
    for (int i = 1; i <= 10; ++i) {
      ASSERT_TRUE(animation.Blocked()) << bDown << " step " << i;
      const int h = 2 * i;  // the hidden band's height now
      if (bDown) {
        // Stacked from the top: the first band whole, the hidden one
        // squeezed, the last band right after it.
        EXPECT_EQ(At(5, 19), SourceColor(5, 19)) << i;
        EXPECT_EQ(At(5, 20 + h), SourceColor(5, 40)) << i;
        EXPECT_EQ(At(5, 20 + h + 19), SourceColor(5, 59)) << i;
        // The squeezed band shows rows of the hidden commands.
        const int g = GetGValue(At(5, 20 + h / 2));
        EXPECT_GE(g, 20 * 4) << i;
        EXPECT_LT(g, 40 * 4) << i;
      } else {
        // Stacked from the bottom.
        EXPECT_EQ(At(5, 40), SourceColor(5, 40)) << i;
        EXPECT_EQ(At(5, 59), SourceColor(5, 59)) << i;
        EXPECT_EQ(At(5, 40 - h - 1), SourceColor(5, 19)) << i;
        EXPECT_EQ(At(5, 40 - h - 20), SourceColor(5, 0)) << i;
      }
      platform::FakeClock::Advance(10);
    }
    animation.Join();
    EXPECT_EQ(nSteps, 10);
  }
}

// The status font in the test face, so the letters are solid pixels.
class TipTheme : public CKTDefaultTheme {
 public:
  void UseTestStatusFont() {
    const LOGFONT lf = TestFont();
    m_fontStatus.SetCustomFont(&lf);
  }
};

TEST_F(PaintManagerAnimation, TheKeyboardTipIsFilledFramedAndLettered) {
  TipTheme* pTheme = new TipTheme;
  UseTestFont(pTheme);
  pTheme->RefreshMetrics();
  pTheme->UseTestStatusFont();
  SetTheme(pTheme);
  LPCSTR lpszClass = AfxRegisterWndClass(0);
  CWnd tip;
  ASSERT_TRUE(tip.CreateEx(0, lpszClass, "K", WS_POPUP, 0, 0, 24, 18, parent, nullptr));
  auto* pTip = reinterpret_cast<CKTCommandBarKeyboardTip*>(&tip);
  auto count = [&](COLORREF clr) {
    int n = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 24; ++x) n += At(x, y) == clr;
    return n;
  };
  // Asked for a region, the base draws nothing.
  theme->DrawKeyboardTip(&dc, pTip, TRUE);
  EXPECT_EQ(count(kWhite), 24 * 18);

  theme->SetCustomColor(23, RGB(10, 20, 30));
  theme->SetCustomColor(17, RGB(90, 80, 70));
  theme->SetCustomColor(24, RGB(250, 240, 200));
  theme->DrawKeyboardTip(&dc, pTip, FALSE);
  EXPECT_EQ(At(0, 0), ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(At(23, 17), ::GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(At(1, 1), RGB(250, 240, 200));
  EXPECT_GT(count(RGB(10, 20, 30)), 0);
  EXPECT_EQ(count(RGB(90, 80, 70)), 0);
  EXPECT_EQ(At(24, 5), kWhite);

  tip.EnableWindow(FALSE);
  theme->DrawKeyboardTip(&dc, pTip, FALSE);
  EXPECT_EQ(count(RGB(10, 20, 30)), 0);
  EXPECT_GT(count(RGB(90, 80, 70)), 0);
  tip.DestroyWindow();
}

TEST_F(PaintManagerAnimation, SetRectAlphaOpaqueSetsAlphaOnlyInsideTheRectangle) {
  Image image(10, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) image.Set(x, y, RGB(x * 20, y * 30, 7), 0);
  CKTPaintManager::SetRectAlphaOpaque(&image.dc, CRect(2, 1, 8, 5));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 8 && y >= 1 && y < 5;
      EXPECT_EQ(image.Pixel(x, y)[3], inside ? 255 : 0) << x << "," << y;
      EXPECT_EQ(image.At(x, y), RGB(x * 20, y * 30, 7)) << x << "," << y;
    }
}

}  // namespace
}  // namespace themetest
