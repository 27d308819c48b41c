// JPEG and GIF files through the toolkit's file loader: the system's
// picture loader decodes them, and they come back as bitmaps of their own
// size, a GIF's transparent colour on the button face.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/gdi/tests/picture_samples.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/tests/settings_fixture.h"

namespace jpeg_gif_files_test {
namespace {

using picturetest::Bytes;
using picturetest::JpegKind;

class JpegGifFiles : public settingstest::Fixture {
 protected:
  std::string Write(const char* name, const Bytes& data) {
    std::string path = Path(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), (std::streamsize)data.size());
    return path;
  }
};

COLORREF PixelAt(HBITMAP hbm, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, hbm);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

bool Near(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

TEST_F(JpegGifFiles, LoadAsBitmapsOfTheirSizeAndColours) {
  picturetest::GifFrame frame = picturetest::Frame(0, 0, 12, 6, [](int x, int) { return x < 6 ? 1 : 2; });
  picturetest::GifFrame seeThrough = frame;
  seeThrough.transparentIndex = 2;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  struct Case {
    const char* name;
    std::string path;
    int width, height;
    COLORREF left, right;
  } cases[] = {
      {"baseline jpeg", Write("a.jpg", picturetest::TwoColourJpeg(JpegKind::Baseline, 32, 16, 0xC02020, 0x2020C0)), 32,
       16, RGB(0xC0, 0x20, 0x20), RGB(0x20, 0x20, 0xC0)},
      {"progressive jpeg under another name",
       Write("b.jpeg.bak", picturetest::TwoColourJpeg(JpegKind::Progressive, 32, 16, 0x20C020, 0xF0F0F0)), 32, 16,
       RGB(0x20, 0xC0, 0x20), RGB(0xF0, 0xF0, 0xF0)},
      {"gif", Write("c.gif", picturetest::WriteGif(12, 6, {0, 0xFF0000, 0x0000FF, 0}, {frame})), 12, 6,
       RGB(255, 0, 0), RGB(0, 0, 255)},
      {"transparent gif", Write("d.gif", picturetest::WriteGif(12, 6, {0, 0xFF0000, 0x0000FF, 0}, {seeThrough})), 12,
       6, RGB(255, 0, 0), face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BOOL alpha = FALSE;
    HBITMAP hbm = LoadBitmapFromFile(c.path.c_str(), &alpha);
    ASSERT_NE(hbm, nullptr);
    EXPECT_FALSE(alpha);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(hbm, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, c.width);
    EXPECT_EQ(bm.bmHeight, c.height);
    for (int y : {1, c.height - 2}) {
      EXPECT_TRUE(Near(PixelAt(hbm, 2, y), c.left)) << std::hex << PixelAt(hbm, 2, y);
      EXPECT_TRUE(Near(PixelAt(hbm, c.width - 3, y), c.right)) << std::hex << PixelAt(hbm, c.width - 3, y);
    }
    DeleteObject(hbm);
  }
}

// A GIF of a few bytes costs a few megabytes at the most, loaded or
// refused: its frame's one pixel on a screen of tens of millions buys no
// more.
TEST_F(JpegGifFiles, AGifOfAFewBytesTakesAFewMegabytesAtTheMost) {
  struct Case {
    const char* name;
    std::string path;
    int side;  // 0: no bitmap
  } cases[] = {
      {"one pixel on 8192x8192", Write("tiny.gif", picturetest::TinyGifOnAHugeScreen()), 1},
      {"one pixel on 8192x4096, then data the decoder refuses",
       Write("refused.gif", picturetest::TinyGifRefusedPastItsPixel()), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HBITMAP hbm = nullptr;
    const picturetest::ReadCost cost = picturetest::CostOf([&] {
      if (hbm) DeleteObject(hbm);
      hbm = LoadBitmapFromFile(c.path.c_str(), nullptr);
    });
    EXPECT_TRUE(picturetest::CostsLittle(cost));
    if (!c.side) {
      EXPECT_EQ(hbm, nullptr);
      continue;
    }
    ASSERT_NE(hbm, nullptr);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(hbm, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, c.side);
    EXPECT_EQ(bm.bmHeight, c.side);
    DeleteObject(hbm);
  }
}

// A GIF of a frame of one colour on a screen of sixteen times its pixels
// loads as its frame, at what its frame costs.
TEST_F(JpegGifFiles, AGifOfOneColourOnAScreenFarLargerCostsItsFrame) {
  for (const picturetest::FrameOnAScreen& f : picturetest::kOneColourFramesOnLargerScreens) {
    SCOPED_TRACE(f.name);
    const std::string path = Write("frame.gif", picturetest::OneColourFrameOnAScreen(f));
    HBITMAP hbm = nullptr;
    const picturetest::ReadCost cost = picturetest::CostOf(
        [&] {
          if (hbm) DeleteObject(hbm);
          hbm = LoadBitmapFromFile(path.c_str(), nullptr);
        },
        picturetest::kFrameReadTime);
    EXPECT_TRUE(picturetest::CostsItsFrame(cost));
    ASSERT_NE(hbm, nullptr);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(hbm, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, f.frameSide);
    EXPECT_EQ(bm.bmHeight, f.frameSide);
    DeleteObject(hbm);
  }
}

}  // namespace
}  // namespace jpeg_gif_files_test
