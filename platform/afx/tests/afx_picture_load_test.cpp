// The picture loader by path: JPEG and GIF files become bitmap pictures of
// their size that draw upright, a GIF's transparent colour letting the
// background through; damaged files fail with the loader's own errors.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/afx/afx_commdlg.h"
#include "platform/com/ocidl_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/tests/gdi_fixture.h"
#include "platform/gdi/tests/picture_samples.h"
#include "platform/kernel/mathapi.h"
#include "platform/kernel/paths.h"

namespace picture_load_test {
namespace {

using picturetest::Bytes;
using picturetest::JpegKind;

class PictureLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/picture_load_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    host_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(host_, ec);
  }
  // The file's path as callers pass it: Windows form, wide.
  std::u16string Write(const char* name, const Bytes& bytes) {
    std::string path = host_ + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
      if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return platform::WindowsPathW(path);
  }
  HRESULT Load(std::u16string& path, IPicture** out) {
    return ::OleLoadPicturePath(path.data(), nullptr, 0, 0, IID_IPicture, reinterpret_cast<void**>(out));
  }

  std::string host_;
};

// The four quarters of a 16x16 picture in four colours, so that a flip or a
// mirror shows.
constexpr uint32_t kQuarters[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
uint8_t QuarterIndex(int x, int y) { return (uint8_t)((y >= 8 ? 2 : 0) + (x >= 8 ? 1 : 0)); }

COLORREF Ref(uint32_t rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST_F(PictureLoad, JpegAndGifDrawUprightAtTheirSize) {
  const std::vector<uint32_t> colours(std::begin(kQuarters), std::end(kQuarters));
  Bytes jpeg = picturetest::WriteJpeg(JpegKind::Baseline, 16, 16, [](int x, int y, int c) {
    return (uint8_t)(kQuarters[QuarterIndex(x, y)] >> (16 - 8 * c));
  });
  Bytes gif = picturetest::WriteGif(16, 16, colours, {picturetest::Frame(0, 0, 16, 16, QuarterIndex)});
  struct Case {
    const char* name;
    std::u16string path;
    int tolerance;
  } cases[] = {{"jpeg", Write("photo.jpg", jpeg), 24}, {"gif", Write("logo.gif", gif), 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    IPicture* pic = nullptr;
    ASSERT_EQ(Load(c.path, &pic), S_OK);
    ASSERT_NE(pic, nullptr);
    SHORT type = 0;
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    DWORD attributes = 7;
    OLE_HANDLE handle = 0;
    EXPECT_EQ(pic->get_Type(&type), S_OK);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    EXPECT_EQ(pic->get_Width(&hmWidth), S_OK);
    EXPECT_EQ(pic->get_Height(&hmHeight), S_OK);
    EXPECT_EQ(hmWidth, MulDiv(16, 2540, 96));  // 16 pixels of the 96-dpi screen
    EXPECT_EQ(hmHeight, MulDiv(16, 2540, 96));
    EXPECT_EQ(pic->get_Attributes(&attributes), S_OK);
    EXPECT_EQ(attributes, 0u);
    EXPECT_EQ(pic->get_Handle(&handle), S_OK);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA((HBITMAP)(uintptr_t)handle, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(bm.bmHeight, 16);
    // Drawn twice its size, upright as callers ask for it.
    PixelSurface s(40, 40, RGB(9, 9, 9));
    ASSERT_EQ(pic->Render(s.dc, 4, 4, 32, 32, 0, hmHeight, hmWidth, -hmHeight, nullptr), S_OK);
    EXPECT_EQ(s.At(2, 2), RGB(9, 9, 9));
    for (int q = 0; q < 4; ++q) {
      int x = 4 + (q % 2) * 16 + 8, y = 4 + (q / 2) * 16 + 8;
      EXPECT_TRUE(Near(s.At(x, y), Ref(kQuarters[q]), c.tolerance)) << "quarter " << q;
    }
    // A source of positive height runs up from the bottom: upside down.
    ASSERT_EQ(pic->Render(s.dc, 4, 4, 32, 32, 0, 0, hmWidth, hmHeight, nullptr), S_OK);
    EXPECT_TRUE(Near(s.At(12, 12), Ref(kQuarters[2]), c.tolerance));
    EXPECT_TRUE(Near(s.At(28, 28), Ref(kQuarters[1]), c.tolerance));
    // The right half of the picture alone, at its own size.
    ASSERT_EQ(pic->Render(s.dc, 0, 0, 8, 16, hmWidth / 2, hmHeight, hmWidth / 2, -hmHeight, nullptr), S_OK);
    EXPECT_TRUE(Near(s.At(4, 4), Ref(kQuarters[1]), c.tolerance));
    EXPECT_TRUE(Near(s.At(4, 12), Ref(kQuarters[3]), c.tolerance));
    EXPECT_EQ(pic->Render(nullptr, 0, 0, 8, 8, 0, hmHeight, hmWidth, -hmHeight, nullptr), E_INVALIDARG);
    EXPECT_EQ(pic->Release(), 0u);
  }
}

TEST_F(PictureLoad, AGifsTransparentColourLetsTheBackgroundThrough) {
  picturetest::GifFrame frame = picturetest::Frame(0, 0, 4, 4, [](int x, int) { return x < 2 ? 1 : 3; });
  frame.transparentIndex = 3;
  std::u16string path = Write("t.gif", picturetest::WriteGif(4, 4, {0, 0x00FF00, 0, 0xFF00FF}, {frame}));
  IPicture* pic = nullptr;
  ASSERT_EQ(Load(path, &pic), S_OK);
  DWORD attributes = 0;
  EXPECT_EQ(pic->get_Attributes(&attributes), S_OK);
  EXPECT_EQ(attributes, (DWORD)PICTURE_TRANSPARENT);
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  pic->get_Width(&w);
  pic->get_Height(&h);
  PixelSurface s(4, 4, RGB(200, 100, 50));
  SetTextColor(s.dc, RGB(1, 2, 3));
  SetBkColor(s.dc, RGB(4, 5, 6));
  ASSERT_EQ(pic->Render(s.dc, 0, 0, 4, 4, 0, h, w, -h, nullptr), S_OK);
  EXPECT_EQ(s.Picture(RGB(0, 255, 0)), "##..\n##..\n##..\n##..\n");
  EXPECT_EQ(s.Picture(RGB(200, 100, 50)), "..##\n..##\n..##\n..##\n");
  // The caller's colours are as they were.
  EXPECT_EQ(GetTextColor(s.dc), RGB(1, 2, 3));
  EXPECT_EQ(GetBkColor(s.dc), RGB(4, 5, 6));
  pic->Release();
}

TEST_F(PictureLoad, FilesThatHoldNoPictureFailWithTheLoadersErrors) {
  Bytes jpeg = picturetest::TwoColourJpeg(JpegKind::Progressive, 16, 16, 0xFF0000, 0x0000FF);
  Bytes gif = picturetest::WriteGif(8, 8, {0, 0xFFFFFF}, {picturetest::Frame(0, 0, 8, 8, [](int x, int) { return x % 2; })});
  // A screen and its frame of 4000 x 4000 (after the two colours) in a few
  // dozen bytes.
  Bytes bigFrame = gif;
  for (size_t at : {6, 13 + 6 + 5}) {
    bigFrame[at] = bigFrame[at + 2] = 0xA0;
    bigFrame[at + 1] = bigFrame[at + 3] = 0x0F;
  }
  struct Case {
    const char* name;
    std::u16string path;
    HRESULT want;
  } cases[] = {
      {"missing", platform::WindowsPathW(host_ + "/missing.jpg"), E_FAIL},
      {"a folder", platform::WindowsPathW(host_), E_FAIL},
      {"empty", Write("empty.gif", {}), CTL_E_INVALIDPICTURE},
      {"text", Write("a.txt", {'h', 'i'}), CTL_E_INVALIDPICTURE},
      {"a JPEG cut inside its headers", Write("cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + 60)), CTL_E_INVALIDPICTURE},
      {"a GIF cut inside its pixels", Write("cut.gif", Bytes(gif.begin(), gif.end() - 5)), CTL_E_INVALIDPICTURE},
      {"a GIF claiming more than it holds", Write("big.gif", bigFrame), CTL_E_INVALIDPICTURE},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    IPicture* pic = reinterpret_cast<IPicture*>(1);
    EXPECT_EQ(Load(c.path, &pic), c.want);
    EXPECT_EQ(pic, nullptr);
  }
  // A picture asked for by an interface it does not have.
  std::u16string good = Write("good.jpg", jpeg);
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(::OleLoadPicturePath(good.data(), nullptr, 0, 0, IID_IClassFactory, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  IUnknown* unknown = nullptr;
  ASSERT_EQ(::OleLoadPicturePath(good.data(), nullptr, 0, 0, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown->Release(), 0u);
}

// A GIF of a few bytes costs a few megabytes at the most, loaded or
// refused: its frame's one pixel on a screen of tens of millions buys no
// more.
TEST_F(PictureLoad, AGifOfAFewBytesTakesAFewMegabytesAtTheMost) {
  struct Case {
    const char* name;
    std::u16string path;
    HRESULT want;
    int side;
  } cases[] = {
      {"one pixel on 8192x8192", Write("tiny.gif", picturetest::TinyGifOnAHugeScreen()), S_OK, 1},
      {"one pixel on 8192x4096, then data the decoder refuses",
       Write("refused.gif", picturetest::TinyGifRefusedPastItsPixel()), CTL_E_INVALIDPICTURE, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    IPicture* pic = nullptr;
    HRESULT hr = E_FAIL;
    const picturetest::ReadCost cost = picturetest::CostOf([&] {
      if (pic) pic->Release();
      pic = nullptr;
      hr = Load(c.path, &pic);
    });
    EXPECT_EQ(hr, c.want);
    EXPECT_TRUE(picturetest::CostsLittle(cost));
    if (!pic) continue;
    // The frame is the picture: one pixel of black.
    OLE_HANDLE handle = 0;
    ASSERT_EQ(pic->get_Handle(&handle), S_OK);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle)), sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, c.side);
    EXPECT_EQ(bm.bmHeight, c.side);
    pic->Release();
  }
}

// A GIF of a frame of one colour on a screen of sixteen times its pixels
// loads as its frame, at what its frame costs.
TEST_F(PictureLoad, AGifOfOneColourOnAScreenFarLargerCostsItsFrame) {
  for (const picturetest::FrameOnAScreen& f : picturetest::kOneColourFramesOnLargerScreens) {
    SCOPED_TRACE(f.name);
    std::u16string path = Write("frame.gif", picturetest::OneColourFrameOnAScreen(f));
    IPicture* pic = nullptr;
    HRESULT hr = E_FAIL;
    const picturetest::ReadCost cost = picturetest::CostOf(
        [&] {
          if (pic) pic->Release();
          pic = nullptr;
          hr = Load(path, &pic);
        },
        picturetest::kFrameReadTime);
    EXPECT_EQ(hr, S_OK);
    EXPECT_TRUE(picturetest::CostsItsFrame(cost));
    if (!pic) continue;
    OLE_HANDLE handle = 0;
    ASSERT_EQ(pic->get_Handle(&handle), S_OK);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle)), sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, f.frameSide);
    EXPECT_EQ(bm.bmHeight, f.frameSide);
    pic->Release();
  }
}

}  // namespace
}  // namespace picture_load_test
