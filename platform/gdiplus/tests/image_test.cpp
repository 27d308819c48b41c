// Images: decoding files and streams, pixel access, and exchange with GDI bitmaps.
#include <cstring>

#include "platform/com/stream.h"
#include "platform/gdiplus/tests/gdiplus_fixture.h"

using namespace Gdiplus;
using namespace gdiplus_test;

namespace {

// 3x2: opaque red, half-transparent green, transparent; opaque blue, white, 25% grey.
const std::vector<uint32_t> kPixels = {0xFFFF0000, 0x8000FF00, 0x00000000, 0xFF0000FF, 0xFFFFFFFF, 0x40808080};

// Writes the 3x2 PNG afresh for each test, in a folder of its own, so a test may rely on the file
// being unchanged.
class ImageTest : public GdiplusTest {
 protected:
  void SetUp() override {
    GdiplusTest::SetUp();
    png_ = dir_.File("fixture.png");
    ASSERT_TRUE(WritePng(png_, 3, 2, kPixels));
  }
  // A failed ASSERT in here leaves only this helper; the calling test goes on.
  void ExpectFixture(Bitmap& b) {
    ASSERT_EQ(b.GetLastStatus(), Ok);
    EXPECT_EQ(b.GetWidth(), 3u);
    EXPECT_EQ(b.GetHeight(), 2u);
    EXPECT_EQ(b.GetPixelFormat(), PixelFormat32bppARGB);
    for (int i = 0; i < 6; ++i) {
      Color c;
      // Index i runs row by row over three columns: i = 4 is pixel (1, 1), the white one.
      ASSERT_EQ(b.GetPixel(i % 3, i / 3, &c), Ok);
      uint32_t want = kPixels[i];
      // Premultiplied storage keeps opaque pixels exact and the others within rounding.
      EXPECT_EQ(c.GetA(), want >> 24) << i;
      if ((want >> 24) == 255) {
        EXPECT_EQ(c.GetValue(), want) << i;
      }
      // Colour gets coarser as alpha falls. At alpha 64 one stored step is worth about 255 / 64,
      // or 4, straight steps, so rounding by half a step is off by up to 2. The fully transparent
      // pixel has no colour left to compare.
      if ((want >> 24) >= 64) {
        EXPECT_NEAR(c.GetR(), (want >> 16) & 0xFF, 2) << i;
        EXPECT_NEAR(c.GetG(), (want >> 8) & 0xFF, 2) << i;
        EXPECT_NEAR(c.GetB(), want & 0xFF, 2) << i;
      }
    }
  }
  TempDir dir_;
  std::string png_;
};

TEST_F(ImageTest, DecodesPngFromFileInEitherPathForm) {
  Bitmap plain(U16(png_).c_str());
  ExpectFixture(plain);
  // Windows form: the Linux root is drive Z: with backslashes.
  std::string win = "Z:" + png_;
  // Turns /tmp/a/fixture.png into Z:\tmp\a\fixture.png, which must reach the same file.
  for (auto& ch : win)
    if (ch == '/') ch = '\\';
  std::unique_ptr<Bitmap> viaStatic(Bitmap::FromFile(U16(win).c_str()));
  ExpectFixture(*viaStatic);
}

TEST_F(ImageTest, DecodesPngFromGlobalMemoryStream) {
  // As a resource is turned into an image: a fixed block, a stream that
  // does not free it, the block kept while the image lives.
  std::vector<uint8_t> bytes = ReadAll(png_);
  HGLOBAL mem = GlobalAlloc(GMEM_FIXED, bytes.size());
  memcpy(GlobalLock(mem), bytes.data(), bytes.size());
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(mem, FALSE, &stream), S_OK);
  std::unique_ptr<Bitmap> b(Bitmap::FromStream(stream));
  // The test gives up its reference before it looks at the image, so the bitmap can't depend on
  // the caller keeping the stream.
  stream->Release();
  GlobalUnlock(mem);
  ExpectFixture(*b);
  GlobalFree(mem);
  // The pixels were read at once: the image outlives the block.
  Color c;
  EXPECT_EQ(b->GetPixel(0, 0, &c), Ok);
  EXPECT_EQ(c.GetValue(), 0xFFFF0000u);
}

TEST_F(ImageTest, BadSourcesGiveAnImageThatDrawsNothing) {
  std::string junk = dir_.File("junk.png");
  FILE* f = fopen(junk.c_str(), "wb");
  fputs("not an image at all", f);
  fclose(f);
  std::vector<uint8_t> bytes = ReadAll(png_);
  std::string cut = dir_.File("cut.png");
  f = fopen(cut.c_str(), "wb");
  // Half of a real PNG still begins with a valid signature, unlike the junk file, so this failure
  // has to come from decoding and not from recognising the format.
  fwrite(bytes.data(), 1, bytes.size() / 2, f);
  fclose(f);
  struct Case {
    std::string path;
    Status want;
  } cases[] = {{dir_.File("missing.png"), FileNotFound}, {junk, UnknownImageFormat}, {cut, UnknownImageFormat}};
  Dib target(4, 4, 0x00FFFFFF);
  Graphics g(target.dc);
  for (const Case& c : cases) {
    Bitmap b(U16(c.path).c_str());
    EXPECT_EQ(b.GetLastStatus(), c.want) << c.path;
    EXPECT_EQ(b.GetWidth(), 0u);
    // The failed image is refused when drawn as well, and the graphics stays in use for the next
    // case.
    EXPECT_EQ(g.DrawImage(&b, 0, 0, 4, 4), InvalidParameter);
  }
  RECT none = target.Changed(0xFFFFFF);
  // Changed() returns left at or beyond right when no pixel differs, so this says the target is
  // untouched.
  EXPECT_GE(none.left, none.right);
}

TEST_F(ImageTest, BmpStreamDecodesBottomUpRows) {
  // A 2x2 24-bit BMP, bottom-up: the first row in the file is the image's last.
  uint8_t file[14 + 40 + 16] = {};
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfSize = sizeof file;
  // The pixels follow both headers: 14 + 40 = 54.
  fh.bfOffBits = 54;
  memcpy(file, &fh, 14);
  BITMAPINFOHEADER ih{};
  ih.biSize = 40;
  ih.biWidth = 2;
  ih.biHeight = 2;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  memcpy(file + 14, &ih, 40);
  // Pixels are stored as blue, green, red, so 0, 0, 255 is red. Two of them take 6 bytes, and each
  // row is padded to 8 because BMP rows end on a multiple of four.
  const uint8_t rows[16] = {0, 0, 255, 0, 255, 0, 0, 0,   // bottom: red, green
                            255, 0, 0, 255, 255, 255, 0, 0};  // top: blue, white
  memcpy(file + 54, rows, 16);
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof file);
  memcpy(GlobalLock(mem), file, sizeof file);
  GlobalUnlock(mem);
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, which frees it on its last release, so the test must not
  // call GlobalFree.
  ASSERT_EQ(CreateStreamOnHGlobal(mem, TRUE, &stream), S_OK);
  Bitmap b(stream);
  stream->Release();
  ASSERT_EQ(b.GetLastStatus(), Ok);
  Color c;
  // Indexes count from the image's top left, so 0 and 1 come from the second row in the file.
  const std::pair<int, ARGB> want[] = {{0, 0xFF0000FF}, {1, 0xFFFFFFFF}, {2, 0xFFFF0000}, {3, 0xFF00FF00}};
  for (auto [i, argb] : want) {
    b.GetPixel(i % 2, i / 2, &c);
    EXPECT_EQ(c.GetValue(), argb) << i;
  }
}

TEST_F(ImageTest, HbitmapRoundTripIsOpaqueAndKeepsColours) {
  // A bottom-up section whose alpha bytes are noise: the library ignores them.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 4;
  bi.bmiHeader.biHeight = 3;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  uint32_t* bits = nullptr;
  HBITMAP src = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  ASSERT_TRUE(src);
  // The colours stay within 24 bits (0x6F2AE4 at i = 11) and never spill into the alpha byte. The
  // alphas run from 0 to 220, so an expected 0xFF can't have come from the source.
  for (int i = 0; i < 12; ++i) bits[i] = ((uint32_t)(i * 20) << 24) | (uint32_t)(i * 0x0A1B2C);
  std::unique_ptr<Bitmap> b(Bitmap::FromHBITMAP(src, nullptr));
  ASSERT_EQ(b->GetLastStatus(), Ok);
  EXPECT_EQ(b->GetPixelFormat(), PixelFormat32bppRGB);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      Color c;
      b->GetPixel(x, y, &c);
      // Row y of the image is memory row 2 - y of a bottom-up section.
      EXPECT_EQ(c.GetValue(), 0xFF000000u | (bits[(2 - y) * 4 + x] & 0xFFFFFF)) << x << "," << y;
    }
  HBITMAP back = nullptr;
  ASSERT_EQ(b->GetHBITMAP(Color(0, 0, 0, 0), &back), Ok);
  DIBSECTION ds{};
  // The full DIBSECTION size comes back only for a DIB section, and that is what makes bmBits
  // below a usable pointer to the pixels.
  ASSERT_EQ(GetObject(back, sizeof ds, &ds), (int)sizeof ds);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
  const uint32_t* out = static_cast<const uint32_t*>(ds.dsBm.bmBits);
  // The result is read top row first while the source is still indexed from the bottom, so the
  // round trip also flips the memory order.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out[y * 4 + x], 0xFF000000u | (bits[(2 - y) * 4 + x] & 0xFFFFFF));
  DeleteObject(back);
  DeleteObject(src);
}

TEST_F(ImageTest, GetHbitmapLaysTranslucentPixelsOverTheBackground) {
  Bitmap b(2, 1);
  b.SetPixel(0, 0, Color(128, 255, 0, 0));
  b.SetPixel(1, 0, Color(0, 0, 0, 0));
  HBITMAP h = nullptr;
  ASSERT_EQ(b.GetHBITMAP(Color(255, 255, 255, 255), &h), Ok);
  DIBSECTION ds{};
  GetObject(h, sizeof ds, &ds);
  const uint32_t* px = static_cast<const uint32_t*>(ds.dsBm.bmBits);
  // Red stays 255 in both layers. Green and blue are white showing through: 255 * (255 - 128) /
  // 255 = 127, or 0x7F. The result is opaque.
  EXPECT_EQ(px[0], 0xFFFF7F7Fu);
  EXPECT_EQ(px[1], 0xFFFFFFFFu);
  DeleteObject(h);
}

TEST_F(ImageTest, LockBitsReadsAndWritesStraightArgb) {
  Bitmap b(U16(png_).c_str());
  BitmapData d;
  Rect r(1, 0, 2, 2);
  ASSERT_EQ(b.LockBits(&r, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &d), Ok);
  EXPECT_EQ(d.Width, 2u);
  EXPECT_EQ(d.Height, 2u);
  // Coordinates are relative to the locked rectangle, which starts at (1, 0): at(1, 1) is image
  // pixel (2, 1), the grey one with alpha 0x40. Stride counts bytes, hence the division by 4.
  auto at = [&](int x, int y) { return static_cast<uint32_t*>(d.Scan0) + y * d.Stride / 4 + x; };
  EXPECT_EQ(*at(1, 1) >> 24, 0x40u);
  EXPECT_EQ(*at(0, 1), 0xFFFFFFFFu);
  // A second lock, or pixel writes, wait for the first to end.
  BitmapData d2;
  EXPECT_EQ(b.LockBits(nullptr, ImageLockModeRead, PixelFormat32bppARGB, &d2), WrongState);
  EXPECT_EQ(b.SetPixel(0, 0, Color(1, 2, 3)), WrongState);
  *at(0, 0) = 0xFF123456;
  // Ending the lock makes the write visible: at(0, 0) is image pixel (1, 0), read back below.
  ASSERT_EQ(b.UnlockBits(&d), Ok);
  Color c;
  b.GetPixel(1, 0, &c);
  EXPECT_EQ(c.GetValue(), 0xFF123456u);
  b.GetPixel(0, 0, &c);
  EXPECT_EQ(c.GetValue(), 0xFFFF0000u);  // outside the locked part

  // One starts left of the image, one reaches x = 4 in an image 3 wide, and one has no width.
  const Rect bad[] = {Rect(-1, 0, 1, 1), Rect(2, 1, 2, 1), Rect(0, 0, 0, 1)};
  for (const Rect& rr : bad) EXPECT_EQ(b.LockBits(&rr, ImageLockModeRead, PixelFormat32bppARGB, &d), InvalidParameter);
  EXPECT_EQ(b.LockBits(nullptr, ImageLockModeRead, PixelFormat8bppIndexed, &d), InvalidParameter);
  // None of the refused locks took hold, so there is nothing to unlock.
  EXPECT_EQ(b.UnlockBits(&d), WrongState);
}

TEST_F(ImageTest, StartupChecksVersionAndOutput) {
  ULONG_PTR t = 0;
  GdiplusStartupInput in;
  in.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&t, &in, nullptr), UnsupportedGdiplusVersion);
  // Suppressing the background thread requires an output structure for the hooks, so the same
  // input fails without one and succeeds with one.
  GdiplusStartupInput quiet(nullptr, TRUE);
  EXPECT_EQ(GdiplusStartup(&t, &quiet, nullptr), InvalidParameter);
  // The fixture already holds a start of its own, so the counts are compared with this value and
  // not with zero.
  int before = GdiplusActiveStarts();
  GdiplusStartupOutput out{};
  ASSERT_EQ(GdiplusStartup(&t, &quiet, &out), Ok);
  EXPECT_TRUE(out.NotificationHook && out.NotificationUnhook);
  EXPECT_EQ(GdiplusActiveStarts(), before + 1);
  GdiplusShutdown(t);
  // The second call finds no such token and must not take the fixture's start away.
  GdiplusShutdown(t);  // a token ends once
  EXPECT_EQ(GdiplusActiveStarts(), before);
}

}  // namespace
