// Damaged bitmap, icon and PNG files: every table is checked against the
// bytes there are before it is read, counts and sizes from a file cannot
// overflow, and a refused file leaves nothing behind. The smallest inputs
// that once broke the loaders come from damaged_images.h.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "platform/base/tests/allocation_watch.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tests/damaged_images.h"
#include "platform/gdi/tests/gdi_fixture.h"

namespace {

using damaged::Bytes;
using damaged::operator+;

// A folder of its own for the files a test writes.
class DamagedImages : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/gdi_damaged_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    for (const std::string& f : files_) unlink(f.c_str());
    rmdir(dir_.c_str());
  }
  std::string Write(const Bytes& b, const char* name) {
    std::string path = dir_ + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
      if (!b.empty()) fwrite(b.data(), 1, b.size(), f);
      fclose(f);
    }
    files_.push_back(path);
    return path;
  }
  HANDLE Load(const Bytes& b, UINT type, UINT flags = 0) {
    std::string path = Write(b, type == IMAGE_BITMAP ? "image.bmp" : "image.ico");
    return LoadImageA(nullptr, path.c_str(), type, 0, 0, LR_LOADFROMFILE | flags);
  }
  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(DamagedImages, SmallestKnownBreakersAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
    UINT type;
  } cases[] = {
      {"colour table past the end", damaged::ColourTablePastTheEnd(), IMAGE_BITMAP},
      {"RLE bitmap without pixel bytes", damaged::RleWithoutPixels(), IMAGE_BITMAP},
      {"icon colour count wrapping the size check", damaged::IcoFile(1, damaged::IconColourCountWraps()),
       IMAGE_ICON},
      {"icon width INT_MIN", damaged::IconWidthIntMin(), IMAGE_ICON},
      {"bitmap height INT_MIN", damaged::BitmapHeightIntMin(), IMAGE_BITMAP},
      {"icon height INT_MIN", damaged::IcoFile(1, damaged::IconHeightIntMin()), IMAGE_ICON},
      {"1-bit RLE8 bitmap claiming 8000 x 8000", damaged::RleOnOneBitClaimingMillions(), IMAGE_BITMAP},
  };
  for (const Case& c : cases) {
    for (UINT flags : {0u, (UINT)LR_CREATEDIBSECTION, (UINT)LR_MONOCHROME})
      EXPECT_EQ(Load(c.bytes, c.type, flags), nullptr) << c.what;
  }
  // The icon images once more, as resource data.
  for (Bytes image : {damaged::IconColourCountWraps(), damaged::IconHeightIntMin()})
    EXPECT_EQ(CreateIconFromResourceEx(image.data(), (DWORD)image.size(), TRUE, 0x00030000, 0, 0, 0), nullptr);
}

// Masks and colour tables must lie inside the header's bytes: a header too
// short for its masks, or a core header cut inside its table, is refused,
// while the same images whole still load.
TEST_F(DamagedImages, TablesOutsideTheHeaderAreRefused) {
  Bytes pixel32 = {0x11, 0x22, 0x33, 0};
  Bytes masks = damaged::Masks(0xFF0000, 0xFF00, 0xFF);
  // A 44-byte header claims bit-field masks it has no room for.
  Bytes shortHeader = damaged::InfoHeader(1, 1, 32, BI_BITFIELDS);
  shortHeader[0] = 44;
  shortHeader.resize(44);
  Bytes core = damaged::CoreHeader(1, 1, 8);
  Bytes coreTable(256 * 3, 0x80);
  struct Case {
    const char* what;
    Bytes dib;
    size_t bitsAt;
    bool loads;
  } cases[] = {
      {"masks after a plain header", damaged::InfoHeader(1, 1, 32, BI_BITFIELDS) + masks + pixel32, 52, true},
      {"masks cut off", damaged::InfoHeader(1, 1, 32, BI_BITFIELDS) + Bytes{0xFF, 0, 0}, 40, false},
      {"masks in a header too short for them", shortHeader + masks + pixel32, 56, false},
      {"core header with its table", core + coreTable + pixel32, 12 + 768, true},
      {"core header cut inside its table", core + Bytes(100, 0), 12, false},
  };
  for (const Case& c : cases) {
    HBITMAP b = static_cast<HBITMAP>(Load(damaged::BmpFile(c.dib, c.bitsAt), IMAGE_BITMAP));
    EXPECT_EQ(b != nullptr, c.loads) << c.what;
    if (b) DeleteObject(b);
  }
}

// A compression must be one of the bitmap's depth, and a run-length stream
// long enough to write the picture it claims (255 pixels a run of two
// bytes); the pixel data of an uncompressed one must fill its rows.
TEST_F(DamagedImages, CompressionsFitTheDepthAndDataFillTheSize) {
  auto palette = [](int n) { return Bytes((size_t)n * 4, 0x40); };
  const Bytes rle8 = {1, 1, 0, 3, 2, 1, 2, 0, 0, 0, 0, 2, 2, 0, 2, 2, 0, 1};
  const Bytes rle4 = {4, 0x12, 0, 0, 0, 2, 1, 0, 3, 0x21, 0, 1};
  struct Case {
    const char* what;
    Bytes dib;
    size_t bitsAt;
    bool loads;
  } cases[] = {
      {"RLE8 at 8 bits", damaged::InfoHeader(4, 2, 8, BI_RLE8, 3) + palette(3) + rle8, 52, true},
      {"RLE4 at 4 bits", damaged::InfoHeader(4, 2, 4, BI_RLE4, 3) + palette(3) + rle4, 52, true},
      {"RLE8 at 4 bits", damaged::InfoHeader(4, 2, 4, BI_RLE8, 3) + palette(3) + rle8, 52, false},
      {"RLE8 at 1 bit", damaged::InfoHeader(4, 2, 1, BI_RLE8, 2) + palette(2) + rle8, 48, false},
      {"RLE4 at 8 bits", damaged::InfoHeader(4, 2, 8, BI_RLE4, 3) + palette(3) + rle4, 52, false},
      {"RLE8 at 24 bits", damaged::InfoHeader(4, 2, 24, BI_RLE8) + rle8 + Bytes(24, 0), 40, false},
      {"bit fields at 16 bits", damaged::InfoHeader(2, 2, 16, BI_BITFIELDS) + damaged::Masks(0xF800, 0x07E0, 0x1F) +
                                    Bytes(8, 0x3C),
       52, true},
      {"bit fields at 8 bits", damaged::InfoHeader(2, 2, 8, BI_BITFIELDS) + damaged::Masks(0xE0, 0x1C, 0x03) +
                                   palette(256) + Bytes(8, 0x3C),
       52 + 1024, false},
      {"bit fields at 24 bits", damaged::InfoHeader(2, 2, 24, BI_BITFIELDS) + damaged::Masks(0xFF0000, 0xFF00, 0xFF) +
                                    Bytes(16, 0x3C),
       52, false},
      {"a JPEG inside", damaged::InfoHeader(2, 2, 24, 4 /* BI_JPEG */) + Bytes(16, 0x3C), 40, false},
      {"runs of 255 reaching 300 pixels", damaged::InfoHeader(300, 1, 8, BI_RLE8, 2) + palette(2) +
                                              Bytes{255, 1, 45, 1, 0, 1},
       48, true},
      {"runs of 255 short of 1000 pixels", damaged::InfoHeader(1000, 1, 8, BI_RLE8, 2) + palette(2) +
                                               Bytes{255, 1, 0, 1},
       48, false},
      {"a line end for 8000 x 8000", damaged::InfoHeader(8000, 8000, 8, BI_RLE8, 2) + palette(2) + Bytes{0, 0, 0, 1},
       48, false},
      {"rows cut short", damaged::InfoHeader(8, 3, 8, BI_RGB, 2) + palette(2) + Bytes(16, 1), 48, false},
      {"rows whole", damaged::InfoHeader(8, 3, 8, BI_RGB, 2) + palette(2) + Bytes(24, 1), 48, true},
  };
  for (const Case& c : cases) {
    for (UINT flags : {0u, (UINT)LR_CREATEDIBSECTION, (UINT)LR_MONOCHROME}) {
      HBITMAP b = static_cast<HBITMAP>(Load(damaged::BmpFile(c.dib, c.bitsAt), IMAGE_BITMAP, flags));
      EXPECT_EQ(b != nullptr, c.loads) << c.what << " flags " << flags;
      if (b) DeleteObject(b);
    }
  }
}

// RLE streams decode from the bytes there are: a stream cut short keeps the
// pixels it reached. Rows run bottom up: the bottom row is a run of one red,
// then the literal green, red, green; the top row skips two pixels and runs
// two greens.
TEST_F(DamagedImages, RleStreamsDecodeOnlyTheBytesPresent) {
  Bytes palette = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};  // black, red, green
  Bytes stream = {1, 1, 0, 3, 2, 1, 2, 0, 0, 0, 0, 2, 2, 0, 2, 2, 0, 1};
  const COLORREF kGreen = RGB(0, 255, 0);
  struct Case {
    const char* what;
    size_t streamBytes;
    COLORREF top[4], bottom[4];
  } cases[] = {
      {"whole", stream.size(), {kBlack, kBlack, kGreen, kGreen}, {kRed, kGreen, kRed, kGreen}},
      {"cut after the bottom row", 10, {kBlack, kBlack, kBlack, kBlack}, {kRed, kGreen, kRed, kGreen}},
      {"cut inside the literal", 6, {kBlack, kBlack, kBlack, kBlack}, {kRed, kBlack, kBlack, kBlack}},
  };
  for (const Case& c : cases) {
    Bytes dib = damaged::InfoHeader(4, 2, 8, BI_RLE8, 3, (DWORD)stream.size()) + palette +
                Bytes(stream.begin(), stream.begin() + (long)c.streamBytes);
    HBITMAP b = static_cast<HBITMAP>(Load(damaged::BmpFile(dib, 40 + palette.size()), IMAGE_BITMAP,
                                          LR_CREATEDIBSECTION));
    ASSERT_NE(b, nullptr) << c.what;
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(BitmapPixel(b, x, 0), c.top[x]) << c.what << " top " << x;
      EXPECT_EQ(BitmapPixel(b, x, 1), c.bottom[x]) << c.what << " bottom " << x;
    }
    DeleteObject(b);
  }
}

// Sizes from an icon directory are any 32-bit values: the best entry is
// still the nearest sane one.
TEST_F(DamagedImages, HugeIconSizesDoNotOverflowTheChoice) {
  Bytes image = damaged::InfoHeader(16, 32, 1) + Bytes{0, 0, 0, 0, 255, 255, 255, 0} + Bytes(16 * 4 * 2, 0);
  Bytes bogus = damaged::InfoHeader(INT_MIN, 2, 1);
  Bytes ico = damaged::IcoFile(2, image);
  // The second entry points at a header of INT_MIN by 1 appended after the image.
  DWORD bogusAt = (DWORD)ico.size();
  ico = ico + bogus;
  for (int i = 0; i < 4; ++i) {
    ico[6 + 16 + 8 + i] = (BYTE)(bogus.size() >> (8 * i));
    ico[6 + 16 + 12 + i] = (BYTE)(bogusAt >> (8 * i));
  }
  HICON icon = static_cast<HICON>(Load(ico, IMAGE_ICON));
  ASSERT_NE(icon, nullptr);
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(icon, &ii));
  BITMAP bm{};
  GetObjectA(ii.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 16);
  DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  DestroyIcon(icon);
}

// PNG files: a file cut short fails and leaves nothing behind (the leak
// checker of the sanitizer build watches), and a header claiming more
// pixels than the file's data can hold is refused before memory is taken
// for them.
TEST_F(DamagedImages, PngFilesCutShortOrOverclaimingAreRefused) {
  PixelSurface src(40, 30, kRed);
  std::string whole = dir_ + "/whole.png";
  files_.push_back(whole);
  ASSERT_TRUE(platform::SaveSurfacePng(src.bmp, whole.c_str()));
  FILE* f = fopen(whole.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  Bytes png(4096);
  png.resize(fread(png.data(), 1, png.size(), f));
  fclose(f);
  ASSERT_GT(png.size(), 60u);

  HBITMAP back = platform::LoadPngBitmap(whole.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(BitmapPixel(back, 39, 29), kRed);
  DeleteObject(back);

  for (size_t keep : {png.size() - 12, png.size() / 2, (size_t)40}) {
    std::string cut = Write(Bytes(png.begin(), png.begin() + (long)keep), "cut.png");
    EXPECT_EQ(platform::LoadPngBitmap(cut.c_str()), nullptr) << keep;
  }
  std::string huge = Write(damaged::PngClaimingSize(png, 0x8000, 0x8000), "huge.png");
  {
    allocwatch::AllocationWatch watch;
    EXPECT_EQ(platform::LoadPngBitmap(huge.c_str()), nullptr);
    EXPECT_LE(watch.Largest(), 1u << 20);  // not the 4 GB the header claims
  }

  // A large image of one colour packs tightly, and still loads.
  PixelSurface plain(1000, 1000, kRed);
  std::string big = dir_ + "/plain.png";
  files_.push_back(big);
  ASSERT_TRUE(platform::SaveSurfacePng(plain.bmp, big.c_str()));
  back = platform::LoadPngBitmap(big.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(BitmapPixel(back, 999, 999), kRed);
  DeleteObject(back);
}

// Surfaces sized in 64 bits: a size whose rows or whole cannot be had is
// refused (null, or an empty surface where one must be given) instead of
// overflowing the stride; bitmaps of such sizes fail to be made.
TEST(SurfaceSizes, SizesBeyondTheAddressSpaceAreRefused) {
  EXPECT_EQ(platform::TryNewSurface(INT_MAX, INT_MAX, 32), nullptr);
  EXPECT_EQ(platform::TryNewSurface(INT_MAX, 1, 32), nullptr);  // the stride alone passes an int
  auto empty = platform::NewSurface(INT_MAX, INT_MAX, 32);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->width, 0);
  EXPECT_EQ(empty->height, 0);
  auto small = platform::TryNewSurface(3, 2, 24);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->stride, 12);
  SetLastError(0);
  EXPECT_EQ(CreateBitmap(0x40000000, 0x40000000, 1, 32, nullptr), nullptr);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = 0x7FFFFFFF;
  bmi.bmiHeader.biHeight = 0x7FFFFFFF;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  EXPECT_EQ(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
}

}  // namespace
