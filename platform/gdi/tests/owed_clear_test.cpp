// A memory DC's owed clear: pixels marked to start black are cleared before
// the first call that draws on or reads them, unless that call is a solid
// fill reaching every one of them. Whatever the first call, the pixels
// afterwards are those of clearing at once and then drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gdi/bitmap_blend.h"
#include "platform/gdi/bitmap_view.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/solid_fill.h"
#include "platform/gdi/tests/gdi_fixture.h"
#include "platform/gdi/userdraw.h"

namespace {

constexpr COLORREF kStale = RGB(9, 9, 9);  // what the reused bitmap held
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kWidth = 4, kHeight = 2;
// Columns 1 to 3 are owed; column 0 keeps what it held.
constexpr RECT kOwed{1, 0, kWidth, kHeight};

// One letter per pixel: s stale, k black, R red, ? anything else.
std::string Letters(const PixelSurface& s) {
  // Rows are joined with '/' and none follows the last, so two rows of four read like "skkk/skkR".
  std::string out;
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x) {
      const COLORREF c = s.At(x, y);
      out += c == kStale ? 's' : c == 0 ? 'k' : c == kRed ? 'R' : '?';
    }
    out += y + 1 < s.h ? "/" : "";
  }
  return out;
}

// The call that comes first after the clear is owed, and the letters the bitmap must show
// afterwards.
struct OwedCase {
  const char* what;
  std::function<void(HDC)> first;
  const char* expected;
};

// Each case starts from a stale bitmap with the clear owed, makes its call and compares all eight
// pixels. A clear that is skipped wrongly shows as 's' in columns 1 to 3, one that comes too late
// as 'k' over red, and one that reaches too far as 'k' in column 0.
TEST(OwedClear, TheFirstCallSeesTheOwedPixelsBlack) {
  const OwedCase cases[] = {
      {"a fill over the whole bitmap",
       [](HDC dc) { platform::FillSolidColor(dc, RECT{0, 0, kWidth, kHeight}, kRed); }, "RRRR/RRRR"},
      {"a fill over exactly the owed pixels", [](HDC dc) { platform::FillSolidColor(dc, kOwed, kRed); },
       "sRRR/sRRR"},
      {"a fill over part of them", [](HDC dc) { platform::FillSolidColor(dc, RECT{2, 0, kWidth, kHeight}, kRed); },
       "skRR/skRR"},
      {"a fill through a clip of two rectangles",
       [](HDC dc) {
         // The clip becomes columns 0 to 1 and column 3. The fill's rectangle covers the owed
         // pixels but its clipped area misses column 2, which must therefore end up black.
         ExcludeClipRect(dc, 2, 0, 3, kHeight);
         platform::FillSolidColor(dc, RECT{0, 0, kWidth, kHeight}, kRed);
       },
       "RRkR/RRkR"},
      {"a fill whose clip leaves one owed column out",
       [](HDC dc) {
         // The clip ends before column 3, so that owed column is not reached by the fill and has
         // to be cleared.
         IntersectClipRect(dc, 0, 0, kWidth - 1, kHeight);
         platform::FillSolidColor(dc, RECT{0, 0, kWidth, kHeight}, kRed);
       },
       "RRRk/RRRk"},
      {"a state change, then a covering fill",
       [](HDC dc) {
         // Neither call draws or reads a pixel, and the fill after them still covers the owed area
         // exactly. Column 0 must stay stale.
         SetBkColor(dc, RGB(1, 2, 3));
         SetViewportOrgEx(dc, 0, 0, nullptr);
         platform::FillSolidColor(dc, kOwed, kRed);
       },
       "sRRR/sRRR"},
      {"a run of fills whose first covers the owed pixels",
       [](HDC dc) {
         // The second fill touches only (0, 0), outside the owed area, so the first row ends
         // wholly red and the second keeps its stale first pixel.
         const platform::SolidFill run[] = {{kOwed, kRed}, {RECT{0, 0, 1, 1}, kRed}};
         platform::FillSolidColors(dc, run, 2);
       },
       "RRRR/sRRR"},
      {"a run of fills whose first covers part of them",
       [](HDC dc) {
         // Only column 3 is reached by the first fill; the second then covers the rest. A clear
         // put off until after the run would wipe out the red.
         const platform::SolidFill run[] = {{RECT{3, 0, kWidth, kHeight}, kRed}, {kOwed, kRed}};
         platform::FillSolidColors(dc, run, 2);
       },
       "sRRR/sRRR"},
      {"a run of fills through a clip of two rectangles",
       [](HDC dc) {
         ExcludeClipRect(dc, 2, 0, 3, kHeight);
         const platform::SolidFill run[] = {{RECT{0, 0, kWidth, kHeight}, kRed}};
         platform::FillSolidColors(dc, run, 1);
       },
       "RRkR/RRkR"},
      {"one pixel set", [](HDC dc) { SetPixel(dc, 3, 1, kRed); }, "skkk/skkR"},
      {"a pixel read", [](HDC dc) { EXPECT_EQ(GetPixel(dc, 2, 0), 0u); }, "skkk/skkk"},
      {"a brush fill over everything",
       [](HDC dc) {
         RECT all{0, 0, kWidth, kHeight};
         HBRUSH red = CreateSolidBrush(kRed);
         FillRect(dc, &all, red);
         DeleteObject(red);
       },
       "RRRR/RRRR"},
      {"the bitmap asked for", [](HDC dc) { GetCurrentObject(dc, OBJ_BITMAP); }, "skkk/skkk"},
  };
  for (const OwedCase& c : cases) {
    // Names the case in a failure message, since the checks are shared by the whole table.
    SCOPED_TRACE(c.what);
    PixelSurface s(kWidth, kHeight, kStale);
    ASSERT_TRUE(platform::OweClear(s.dc, kOwed));
    c.first(s.dc);
    EXPECT_EQ(Letters(s), c.expected);
  }
}

TEST(OwedClear, IsPaidWhenTheBitmapLeavesTheDcOrTheDcGoes) {
  {
    PixelSurface s(kWidth, kHeight, kStale);
    ASSERT_TRUE(platform::OweClear(s.dc, kOwed));
    HBITMAP other = CreateCompatibleBitmap(s.dc, 1, 1);
    // Selecting another bitmap takes the owed one out of the DC, and its pixels must be right from
    // then on because they can be reached without this DC.
    HGDIOBJ mine = SelectObject(s.dc, other);
    EXPECT_EQ(Letters(s), "skkk/skkk");
    // Puts the surface's bitmap back, which also frees the other one for deletion: GDI does not
    // delete a bitmap that is selected into a DC.
    SelectObject(s.dc, mine);
    DeleteObject(other);
  }
  {
    PixelSurface s(kWidth, kHeight, kStale);
    HDC second = CreateCompatibleDC(nullptr);
    // A bitmap can be selected into only one DC at a time, so the surface's DC lets go of it
    // before the second takes it.
    SelectObject(s.dc, s.old);
    SelectObject(second, s.bmp);
    ASSERT_TRUE(platform::OweClear(second, kOwed));
    // The bitmap is still selected here, so deleting the DC is the last moment at which the clear
    // can be paid through it.
    DeleteDC(second);
    EXPECT_EQ(Letters(s), "skkk/skkk");
    // Restores the surface to the state it was built in, with its bitmap selected and the previous
    // one kept in s.old.
    s.old = SelectObject(s.dc, s.bmp);
  }
}

TEST(OwedClear, IsPaidBeforeABlendReadsTheBitmapStraight) {
  PixelSurface s(kWidth, kHeight, kStale);
  ASSERT_TRUE(platform::OweClear(s.dc, kOwed));
  PixelSurface out(kWidth, kHeight, kRed);
  const BLENDFUNCTION copy{AC_SRC_OVER, 0, 255, 0};  // full constant alpha: the source as it is
  // The source is passed as a bitmap, not a DC, so no drawing call on s.dc comes first to settle
  // the clear. The target starts red, so a pixel the blend missed would read 'R'.
  ASSERT_TRUE(platform::AlphaBlendBitmap(out.dc, 0, 0, kWidth, kHeight, s.bmp, 0, 0, kWidth, kHeight, copy));
  EXPECT_EQ(Letters(out), "skkk/skkk");
  EXPECT_EQ(Letters(s), "skkk/skkk");
}

TEST(OwedClear, OnlyAMemoryDcOfA32BitBitmapOwesAClear) {
  HDC mono = CreateCompatibleDC(nullptr);  // its stock one-pixel bitmap
  EXPECT_FALSE(platform::OweClear(mono, kOwed));
  DeleteDC(mono);
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_FALSE(platform::OweClear(screen, kOwed));
  DeleteDC(screen);
}

}  // namespace
