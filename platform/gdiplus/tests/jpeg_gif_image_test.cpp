// JPEG and GIF images: decoded from files with their pixels and formats, a
// GIF's transparent colour as see-through pixels; damage gives an image
// that reports its status.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/gdi/tests/picture_samples.h"
#include "platform/gdiplus/tests/gdiplus_fixture.h"

using namespace Gdiplus;
using namespace gdiplus_test;

namespace jpeg_gif_image_test {
namespace {

using picturetest::Bytes;
using picturetest::JpegKind;

class JpegGifImage : public GdiplusTest {
 protected:
  std::string Write(const char* name, const Bytes& bytes) {
    std::string path = dir_.File(name);
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
      if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
      fclose(f);
    }
    return path;
  }
  TempDir dir_;
};

bool Near(const Color& c, ARGB want) {
  return c.GetA() == 0xFF && std::abs(c.GetR() - (int)(want >> 16 & 0xFF)) <= 6 &&
         std::abs(c.GetG() - (int)(want >> 8 & 0xFF)) <= 6 && std::abs(c.GetB() - (int)(want & 0xFF)) <= 6;
}

TEST_F(JpegGifImage, FilesDecodeWithTheirPixelsAndFormat) {
  picturetest::GifFrame frame = picturetest::Frame(0, 0, 8, 4, [](int x, int) { return x < 4 ? 1 : 2; });
  frame.transparentIndex = 2;
  frame.interlaced = true;
  struct Case {
    const char* name;
    std::string path;
    UINT width, height;
    PixelFormat format;
    ARGB left, right;  // right 0: see-through
  } cases[] = {
      {"baseline", Write("a.jpg", picturetest::TwoColourJpeg(JpegKind::Baseline, 32, 16, 0xD03030, 0x3030D0)), 32, 16,
       PixelFormat24bppRGB, 0xFFD03030, 0xFF3030D0},
      {"progressive", Write("b.jpg", picturetest::TwoColourJpeg(JpegKind::Progressive, 32, 16, 0x30D030, 0x303030)),
       32, 16, PixelFormat24bppRGB, 0xFF30D030, 0xFF303030},
      {"transparent gif", Write("c.gif", picturetest::WriteGif(8, 4, {0, 0xFFCC00, 0x123456, 0}, {frame})), 8, 4,
       PixelFormat8bppIndexed, 0xFFFFCC00, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b(U16(c.path).c_str());
    ASSERT_EQ(b.GetLastStatus(), Ok);
    EXPECT_EQ(b.GetWidth(), c.width);
    EXPECT_EQ(b.GetHeight(), c.height);
    EXPECT_EQ(b.GetPixelFormat(), c.format);
    Color left, right;
    for (UINT y : {1u, c.height - 1}) {
      ASSERT_EQ(b.GetPixel(1, (INT)y, &left), Ok);
      ASSERT_EQ(b.GetPixel((INT)c.width - 2, (INT)y, &right), Ok);
      EXPECT_TRUE(Near(left, c.left)) << std::hex << left.GetValue();
      if (c.right)
        EXPECT_TRUE(Near(right, c.right)) << std::hex << right.GetValue();
      else
        EXPECT_EQ(right.GetA(), 0) << std::hex << right.GetValue();
    }
  }
}

TEST_F(JpegGifImage, DamagedFilesAreUnknownAndImpossibleOnesRefused) {
  Bytes jpeg = picturetest::TwoColourJpeg(JpegKind::Baseline, 16, 16, 0xFF0000, 0x0000FF);
  Bytes gif = picturetest::WriteGif(4, 4, {0, 0xFFFFFF}, {picturetest::Frame(0, 0, 4, 4, [](int x, int) { return x % 2; })});
  // A screen 0x9000 wide, more than any image read, over a frame whose
  // data could fill it.
  Bytes wide = picturetest::WriteGif(
      32, 32, {0, 0xFFFFFF}, {picturetest::Frame(0, 0, 32, 32, [](int x, int y) { return (x * x + y * 3) % 2; })});
  wide[6] = 0x00;
  wide[7] = 0x90;
  wide[8] = 1;
  wide[9] = 0;
  struct Case {
    const char* name;
    std::string path;
    Status want;
  } cases[] = {
      {"jpeg cut inside its headers", Write("cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + 40)), UnknownImageFormat},
      {"gif cut inside its pixels", Write("cut.gif", Bytes(gif.begin(), gif.end() - 4)), UnknownImageFormat},
      {"gif wider than any image", Write("wide.gif", wide), OutOfMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b(U16(c.path).c_str());
    EXPECT_EQ(b.GetLastStatus(), c.want);
    EXPECT_EQ(b.GetWidth(), 0u);
  }
}

// A GIF of a few bytes costs a few megabytes at the most, read or refused:
// its frame's one pixel on a screen of tens of millions buys no more.
TEST_F(JpegGifImage, AGifOfAFewBytesTakesAFewMegabytesAtTheMost) {
  struct Case {
    const char* name;
    std::string path;
    Status want;
    UINT side;
  } cases[] = {
      {"one pixel on 8192x8192", Write("tiny.gif", picturetest::TinyGifOnAHugeScreen()), Ok, 1},
      {"one pixel on 8192x4096, then data the decoder refuses",
       Write("refused.gif", picturetest::TinyGifRefusedPastItsPixel()), UnknownImageFormat, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Bitmap> b;
    const picturetest::ReadCost cost =
        picturetest::CostOf([&] { b = std::make_unique<Bitmap>(U16(c.path).c_str()); });
    EXPECT_EQ(b->GetLastStatus(), c.want);
    EXPECT_EQ(b->GetWidth(), c.side);
    EXPECT_EQ(b->GetHeight(), c.side);
    EXPECT_TRUE(picturetest::CostsLittle(cost));
  }
}

// A GIF of a frame of one colour on a screen of sixteen times its pixels
// reads as its frame, at what its frame costs.
TEST_F(JpegGifImage, AGifOfOneColourOnAScreenFarLargerCostsItsFrame) {
  for (const picturetest::FrameOnAScreen& f : picturetest::kOneColourFramesOnLargerScreens) {
    SCOPED_TRACE(f.name);
    const std::string path = Write("frame.gif", picturetest::OneColourFrameOnAScreen(f));
    std::unique_ptr<Bitmap> b;
    const picturetest::ReadCost cost = picturetest::CostOf(
        [&] {
          b.reset();
          b = std::make_unique<Bitmap>(U16(path).c_str());
        },
        picturetest::kFrameReadTime);
    EXPECT_EQ(b->GetLastStatus(), Ok);
    EXPECT_TRUE(picturetest::CostsItsFrame(cost));
    EXPECT_EQ(b->GetWidth(), static_cast<UINT>(f.frameSide));
    EXPECT_EQ(b->GetHeight(), static_cast<UINT>(f.frameSide));
  }
}

}  // namespace
}  // namespace jpeg_gif_image_test
