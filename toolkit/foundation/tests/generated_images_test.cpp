/*
 * Runs the faded, shadow and disabled conversions at three levels: on raw premultiplied pixel
 * bytes, on whole icons and on a rectangle of a DC. The byte tests fix the arithmetic, including
 * how it rounds down; the icon tests then expect the same values for the pixels the mask leaves
 * visible. Bytes in memory run blue, green, red, alpha, while the DWORD form reads 0xAARRGGBB.
 */
#include "toolkit/foundation/generated_images.h"

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/foundation/bitmap_utils.h"

namespace {

// The vector is taken by value, so fn changes a copy. Its second argument counts pixels of four
// bytes, not bytes.
std::vector<BYTE> Apply(void (*fn)(LPBYTE, size_t), std::vector<BYTE> px) {
  fn(px.data(), px.size() / 4);
  return px;
}

TEST(GeneratedImages, FadedAlphaPixelsLightenInPremultipliedForm) {
  // White stays white, black opaque becomes 76, half-transparent black 0.3 * 128,
  // transparent pixels stay 0.
  EXPECT_EQ(Apply(FadeAlphaPixels, {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 128, 0, 0, 0, 0}),
            (std::vector<BYTE>{255, 255, 255, 255, 76, 76, 76, 255, 38, 38, 38, 128, 0, 0, 0, 0}));
}

TEST(GeneratedImages, ShadowTakesThreeQuartersOfTheBaseColour) {
  COLORREF shadow = ShadowColorFromBase(RGB(200, 100, 40));
  EXPECT_EQ(shadow, RGB(150, 75, 30));
  std::vector<BYTE> px = {1, 2, 3, 255, 9, 9, 9, 128, 0, 0, 0, 0};
  ShadowAlphaPixels(px.data(), 3, shadow);
  // The old colours do not matter, only alpha does. At alpha 128 the shadow is scaled by 128 /
  // 255: 30 gives 15, 75 gives 37 and 150 gives 75.
  EXPECT_EQ(px, (std::vector<BYTE>{30, 75, 150, 255, 15, 37, 75, 128, 0, 0, 0, 0}));
}

TEST(GeneratedImages, DisabledAlphaPixels) {
  // Grey: mid-grey becomes trunc(255 * sqrt(128 / 255)) = 180, scaled by alpha.
  std::vector<BYTE> grey = {128, 128, 128, 255, 64, 64, 64, 128, 7, 7, 7, 0};
  // The constant in place of the colours selects grey mode. The last pixel has alpha 0 and keeps
  // its 7s.
  DisableAlphaPixels(grey.data(), 3, KT_DISABLED_GREY, KT_DISABLED_GREY);
  // The second pixel un-premultiplies to 127: grey 179, times 128 / 255.
  EXPECT_EQ(grey, (std::vector<BYTE>{180, 180, 180, 255, 89, 89, 89, 128, 7, 7, 7, 0}));
  // Colour: black becomes the dark colour, white the light one.
  std::vector<BYTE> colour = {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 128};
  DisableAlphaPixels(colour.data(), 3, RGB(255, 255, 255), RGB(0, 0, 128));
  // The dark colour's blue of 128 comes first in memory. The half-transparent black gets 128 * 128
  // / 255 = 64.
  EXPECT_EQ(colour, (std::vector<BYTE>{128, 0, 0, 255, 255, 255, 255, 255, 64, 0, 0, 128}));
  // Only one colour given means grey mode.
  std::vector<BYTE> one = {128, 128, 128, 255};
  DisableAlphaPixels(one.data(), 1, RGB(255, 255, 255), KT_DISABLED_GREY);
  EXPECT_EQ(one, (std::vector<BYTE>{180, 180, 180, 255}));
}

// An icon of one colour whose left column is transparent by its mask.
HICON MakeIcon(DWORD colour) {
  const int w = 4, h = 2;
  LPBYTE bits = nullptr;
  HBITMAP c = CreateBitmap32(nullptr, w, h, &bits);
  // The colours passed in have a zero top byte, so no pixel carries alpha and the mask alone
  // decides what is transparent.
  for (int i = 0; i < w * h; ++i) reinterpret_cast<DWORD*>(bits)[i] = colour;
  HBITMAP m = CreateBitmap(w, h, 1, 1, nullptr);
  std::vector<BYTE> mask = {0x80, 0, 0x80, 0};  // word-aligned rows, leftmost bit set
  SetBitmapBits(m, (DWORD)mask.size(), mask.data());
  ICONINFO ii = {TRUE, 0, 0, m, c};
  // The icon gets its own copies of both bitmaps, so they are deleted here; the caller destroys
  // the icon.
  HICON icon = CreateIconIndirect(&ii);
  DeleteObject(c);
  DeleteObject(m);
  return icon;
}

// The icon's colour pixels, top row first.
std::vector<DWORD> IconPixels(HICON icon) {
  ICONINFO ii = {};
  // GetIconInfo creates two new bitmaps that belong to the caller, hence the two deletions below.
  if (!GetIconInfo(icon, &ii)) return {};
  BITMAP bm = {};
  ::GetObject(ii.hbmColor, sizeof bm, &bm);
  std::vector<DWORD> px((size_t)bm.bmWidth * bm.bmHeight);
  BITMAPINFO bmi = {};
  // The negative height asks for rows from the top down. Rows of 32-bit pixels need no padding, so
  // width * height elements are enough.
  bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB};
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, ii.hbmColor, 0, (UINT)bm.bmHeight, px.data(), &bmi, DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  return px;
}

TEST(GeneratedImages, IconHandlesChangeOnlyOpaquePixels) {
  HICON black = MakeIcon(0x000000);
  HICON grey = MakeIcon(0x808080);
  struct Case {
    const char* name;
    HICON made;
    DWORD opaque;
    DWORD transparent;
  } cases[] = {
      {"faded", CreateFadedIcon(black), 0x4C4C4C, 0x000000},
      {"shadow", CreateShadowIcon(black, RGB(150, 75, 30)), 0x964B1E, 0x000000},
      {"disabled grey", CreateDisabledIcon(grey, KT_DISABLED_GREY, KT_DISABLED_GREY), 0xB4B4B4, 0x808080},
      {"disabled colour", CreateDisabledIcon(black, RGB(255, 255, 255), RGB(0, 0, 128)), 0x000080, 0x000000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.made, nullptr);
    std::vector<DWORD> px = IconPixels(c.made);
    ASSERT_EQ(px.size(), 8u);
    // The icon is 4 wide and 2 high, so i % 4 == 0 picks the masked left column. The top byte is
    // left out of the comparison.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(px[i] & 0xFFFFFF, i % 4 == 0 ? c.transparent : c.opaque) << i;
    DestroyIcon(c.made);
  }
  EXPECT_EQ(CreateFadedIcon(nullptr), nullptr);
  DestroyIcon(black);
  DestroyIcon(grey);
}

TEST(GeneratedImages, DisableBitmapConvertsARectangleOfADc) {
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateBitmap32(nullptr, 3, 1, &bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, hbm);
  DWORD* px = reinterpret_cast<DWORD*>(bits);
  auto fill = [&] {
    // The alpha of 0x40 plays no part: 128 still becomes 180, as it does for an opaque pixel.
    px[0] = 0x40808080;
    px[1] = 0xFF000000;
    px[2] = 0xFFFFFFFF;
  };
  fill();
  // Only the first two pixels: the third stays as it was.
  ASSERT_TRUE(DisableBitmap(dc, CRect(0, 0, 2, 1)));
  // GDI may hold drawing back in a batch, so it is flushed before the bitmap's memory is read
  // directly.
  GdiFlush();
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xB4B4B4u);
  EXPECT_EQ(px[1] & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(px[2], 0xFFFFFFFFu);
  fill();
  // The third argument lightens the plain grey value: the first pixel starts from 128 here, not
  // from the 180 of the call above.
  ASSERT_TRUE(DisableBitmap(dc, CRect(0, 0, 3, 1), 128));
  GdiFlush();
  // y + (255 - y) * 128 / 255: 128 -> 191, 0 -> 128, 255 -> 255.
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xBFBFBFu);
  EXPECT_EQ(px[1] & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(px[2] & 0xFFFFFF, 0xFFFFFFu);
  fill();
  ASSERT_TRUE(DisableBitmap(dc, CRect(0, 0, 3, 1), RGB(255, 255, 255), RGB(0, 0, 128)));
  GdiFlush();
  EXPECT_EQ(px[1] & 0xFFFFFF, 0x000080u);
  EXPECT_EQ(px[2] & 0xFFFFFF, 0xFFFFFFu);
  // An empty rectangle is refused with FALSE.
  EXPECT_FALSE(DisableBitmap(dc, CRect(0, 0, 0, 0)));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(hbm);
}

}  // namespace
