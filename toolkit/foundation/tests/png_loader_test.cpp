/*
 * Checks the PNG loader by encoding small images with libpng, loading them from memory, a file or
 * a resource, and comparing the resulting 32-bit DIB section pixel by pixel. Make describes an
 * image, WritePng turns it into bytes, DecodeBytes loads those through an in-memory file, and
 * Inspect copies out the size, alpha flag and pixels. Damaged data must also leave the loader
 * object empty, even when it held a good image before.
 */
#include "toolkit/foundation/png_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/afx/afx_memfile.h"
#include "platform/kernel/modules.h"
#include "platform/base/tests/allocation_watch.h"
#include "platform/gdi/tests/damaged_images.h"
#include "toolkit/foundation/tests/png_fixture.h"

namespace {

using pngtest::PngSpec;
using pngtest::WritePng;

struct Decoded {
  bool ok = false;
  bool alpha = false;
  int width = 0;
  int height = 0;  // as the DIB section states it
  std::vector<DWORD> px;  // 0xAARRGGBB in memory order
};

// Copies the pixels out, so the result stays valid after the bitmap is gone; DecodeBytes relies on
// this, since its bitmap dies on return. After a failed load there is no handle, and the size
// stays 0 with no pixels.
Decoded Inspect(CKTGraphicBitmapPng& bmp, bool ok) {
  Decoded d;
  d.ok = ok;
  d.alpha = bmp.IsAlpha();
  if (!bmp.m_hObject) return d;
  DIBSECTION ds = {};
  // GetObject returns the size of the full DIBSECTION only for a DIB section; a plain bitmap would
  // fill just the BITMAP part.
  EXPECT_EQ(::GetObject(bmp.m_hObject, sizeof ds, &ds), (int)sizeof ds);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
  d.width = ds.dsBmih.biWidth;
  d.height = ds.dsBmih.biHeight;
  const DWORD* bits = static_cast<const DWORD*>(ds.dsBm.bmBits);
  // At 32 bits a pixel the rows need no padding, so width times height DWORDs are contiguous. The
  // height is negative for a top-down bitmap and has to be made positive first.
  d.px.assign(bits, bits + (size_t)d.width * (d.height < 0 ? -d.height : d.height));
  return d;
}

Decoded DecodeBytes(const std::vector<BYTE>& png) {
  CKTGraphicBitmapPng bmp;
  // The file attaches to the caller's buffer instead of copying it, so png must outlive it. A grow
  // size of 0 keeps the buffer at its length.
  CMemFile file(const_cast<BYTE*>(png.data()), (UINT)png.size(), 0);
  bool ok = bmp.LoadFromStream(&file);
  return Inspect(bmp, ok);
}

PngSpec Make(int colorType, int depth, int w, int h, std::vector<std::vector<png_byte>> rows) {
  PngSpec s;
  s.colorType = colorType;
  s.bitDepth = depth;
  s.width = w;
  s.height = h;
  s.rows = std::move(rows);
  return s;
}

TEST(PngLoader, DecodesEachColourTypeToStraightBgra) {
  PngSpec palette = Make(PNG_COLOR_TYPE_PALETTE, 8, 2, 1, {{0, 1}});
  palette.palette = {{255, 0, 0}, {0, 0, 255}};
  palette.trnsAlpha = {0x40, 0xFF};
  // The byte 0x10 holds two 4-bit indexes, high half first: entry 1 (40, 50, 60) gives 0x28323C,
  // then entry 0 gives 0x0A141E.
  PngSpec palette4 = Make(PNG_COLOR_TYPE_PALETTE, 4, 2, 1, {{0x10}});
  palette4.palette = {{10, 20, 30}, {40, 50, 60}};
  PngSpec greyTrns = Make(PNG_COLOR_TYPE_GRAY, 8, 2, 1, {{7, 100}});
  greyTrns.greyTrns = true;
  // The pixel of value 7 becomes fully transparent but keeps its colour, 0x00070707; the pixel of
  // 100 becomes opaque, 0xFF646464.
  greyTrns.greyTrnsValue = 7;

  struct Case {
    const char* name;
    PngSpec spec;
    bool alpha;
    // The top byte is the alpha, and 0 for images without any. Samples of 16 bits keep their high
    // byte: 0x1234, 0xABCD, 0x00FF with alpha 0x8001 give 0x8012AB00.
    std::vector<DWORD> px;
  } cases[] = {
      {"rgba", Make(PNG_COLOR_TYPE_RGBA, 8, 2, 1, {{255, 0, 0, 128, 10, 20, 30, 255}}), true,
       {0x80FF0000, 0xFF0A141E}},  // straight colours, not premultiplied
      {"rgb", Make(PNG_COLOR_TYPE_RGB, 8, 2, 1, {{255, 0, 0, 10, 20, 30}}), false, {0x00FF0000, 0x000A141E}},
      {"grey", Make(PNG_COLOR_TYPE_GRAY, 8, 2, 1, {{0, 100}}), false, {0x00000000, 0x00646464}},
      {"grey 1-bit", Make(PNG_COLOR_TYPE_GRAY, 1, 2, 1, {{0x40}}), false, {0x00000000, 0x00FFFFFF}},
      {"grey+alpha", Make(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 1, 1, {{100, 50}}), true, {0x32646464}},
      {"palette+tRNS", palette, true, {0x40FF0000, 0xFF0000FF}},
      {"palette 4-bit", palette4, false, {0x0028323C, 0x000A141E}},
      {"grey+tRNS", greyTrns, true, {0x00070707, 0xFF646464}},
      {"rgba 16-bit", Make(PNG_COLOR_TYPE_RGBA, 16, 1, 1, {{0x12, 0x34, 0xAB, 0xCD, 0x00, 0xFF, 0x80, 0x01}}), true,
       {0x8012AB00}},
      {"grey 16-bit", Make(PNG_COLOR_TYPE_GRAY, 16, 1, 1, {{0xC3, 0x99}}), false, {0x00C3C3C3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = DecodeBytes(WritePng(c.spec));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.alpha, c.alpha);
    EXPECT_EQ(d.width, c.spec.width);
    EXPECT_EQ(d.height, -c.spec.height);
    EXPECT_EQ(d.px, c.px);
  }
}

TEST(PngLoader, RowsAreTopDownAndInterlacedImagesComplete) {
  // 5 by 5 so that every Adam7 pass has pixels; each pixel is distinct.
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced);
    PngSpec s = Make(PNG_COLOR_TYPE_RGB, 8, 5, 5, {});
    s.interlaced = interlaced;
    std::vector<DWORD> expect;
    for (int y = 0; y < 5; ++y) {
      std::vector<png_byte> row;
      for (int x = 0; x < 5; ++x) {
        // Red follows the row and green the column, so swapped axes, channels or rows change the
        // result. The largest values, 160, 200 and 8, fit a byte. For x = 2, y = 1 the pixel is
        // 0x00286403.
        png_byte r = (png_byte)(y * 40), g = (png_byte)(x * 50), b = (png_byte)(x + y);
        row.insert(row.end(), {r, g, b});
        expect.push_back((DWORD)r << 16 | (DWORD)g << 8 | b);
      }
      s.rows.push_back(row);
    }
    Decoded d = DecodeBytes(WritePng(s));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.px, expect);
  }
}

TEST(PngLoader, BackgroundChunkCompositesAndDropsAlpha) {
  PngSpec s = Make(PNG_COLOR_TYPE_RGBA, 8, 2, 1, {{255, 0, 0, 0, 255, 0, 0, 255}});
  s.hasBackground = true;
  s.background.red = 0;
  s.background.green = 0;
  s.background.blue = 255;
  Decoded d = DecodeBytes(WritePng(s));
  ASSERT_TRUE(d.ok);
  EXPECT_FALSE(d.alpha);
  // The first pixel has alpha 0 and takes the blue background; the second is opaque and stays red.
  // The top byte is 0 in both because the alpha is used up.
  EXPECT_EQ(d.px, (std::vector<DWORD>{0x000000FF, 0x00FF0000}));
}

TEST(PngLoader, DamagedDataFailsCleanly) {
  std::vector<BYTE> good = WritePng(Make(PNG_COLOR_TYPE_RGBA, 8, 4, 4, std::vector<std::vector<png_byte>>(4, std::vector<png_byte>(16, 0x5A))));
  ASSERT_GT(good.size(), 60u);
  std::vector<std::vector<BYTE>> bad;
  // The cuts fall at places that matter: nothing at all, inside the signature, right after its 8
  // bytes, inside the header chunk, right after that chunk (8 + 25 = 33), halfway, before the
  // 12-byte end chunk, and one byte short of the end.
  for (size_t cut : {size_t(0), size_t(5), size_t(8), size_t(20), size_t(33), good.size() / 2, good.size() - 12,
                     good.size() - 1})
    bad.emplace_back(good.begin(), good.begin() + (long)cut);
  std::vector<BYTE> sig = good;
  sig[1] = 'Q';
  bad.push_back(sig);
  std::vector<BYTE> crc = good;
  crc[40] ^= 0xFF;  // inside the image data: the chunk's checksum no longer matches
  bad.push_back(crc);
  std::vector<BYTE> ihdr = good;
  // Byte 16 is the top byte of the width: 8 for the signature, 4 for the chunk length and 4 for
  // its type come before it. The width becomes 0x7F000004.
  ihdr[16] = 0x7F;  // width beyond the library's limits, header checksum wrong too
  bad.push_back(ihdr);

  // One object serves the whole loop, so each damaged load meets a bitmap that it has to clear.
  CKTGraphicBitmapPng bmp;
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    // A previous good load must not survive a failed one.
    CMemFile okFile(good.data(), (UINT)good.size(), 0);
    ASSERT_TRUE(bmp.LoadFromStream(&okFile));
    ASSERT_NE(bmp.m_hObject, nullptr);
    CMemFile file(bad[i].data(), (UINT)bad[i].size(), 0);
    EXPECT_FALSE(bmp.LoadFromStream(&file));
    EXPECT_EQ(bmp.m_hObject, nullptr);
    EXPECT_FALSE(bmp.IsAlpha());
  }
}

// A header claiming far more pixels than the file's data can hold is
// refused before memory is taken for them (1 GB here, from under 100 bytes).
TEST(PngLoader, HeaderClaimingMorePixelsThanItsDataIsRefused) {
  std::vector<BYTE> good = WritePng(Make(PNG_COLOR_TYPE_RGBA, 8, 2, 2, std::vector<std::vector<png_byte>>(2, std::vector<png_byte>(8, 1))));
  // Starts after the good image is encoded, so the encoder's allocations do not count.
  allocwatch::AllocationWatch watch;
  Decoded d = DecodeBytes(damaged::PngClaimingSize(good, 0x4000, 0x4000));
  EXPECT_FALSE(d.ok);
  // 0x4000 * 0x4000 pixels of 4 bytes make 1 GB; a largest block of at most 1 MB shows that the
  // bitmap was never allocated.
  EXPECT_LE(watch.Largest(), 1u << 20);
}

TEST(PngLoader, LoadsFromFileAndResource) {
  std::vector<BYTE> png = WritePng(Make(PNG_COLOR_TYPE_RGBA, 8, 1, 1, {{1, 2, 3, 4}}));
  // mkdtemp writes the directory's unique name over the X characters, so this must be a writable
  // array.
  char tmpl[] = "/tmp/tams_png_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string path = std::string(tmpl) + "/icon.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), (std::streamsize)png.size());
  CKTGraphicBitmapPng bmp;
  EXPECT_TRUE(bmp.LoadFromFile(path.c_str()));
  EXPECT_EQ(Inspect(bmp, true).px, std::vector<DWORD>{0x04010203});
  // bmp still holds the image just loaded, so the null handle below shows that a missing file
  // clears it too.
  EXPECT_FALSE(bmp.LoadFromFile((std::string(tmpl) + "/missing.png").c_str()));
  EXPECT_EQ(bmp.m_hObject, nullptr);
  // The file goes first, because rmdir removes only an empty directory.
  unlink(path.c_str());
  rmdir(tmpl);

  // The second resource is the same image cut to nine bytes, one more than the PNG signature.
  static const std::vector<BYTE>& res = pngtest::MakeRes({{u"PNG", 0, 7101, png},
                                                          {u"PNG", 0, 7102, std::vector<BYTE>(png.begin(), png.begin() + 9)}});
  ASSERT_TRUE(platform::RegisterProgramResources(res.data(), res.size()));
  HRSRC full = FindResourceA(nullptr, MAKEINTRESOURCE(7101), "PNG");
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(bmp.LoadFromResource(nullptr, full));
  EXPECT_EQ(Inspect(bmp, true).px, std::vector<DWORD>{0x04010203});
  EXPECT_TRUE(bmp.IsAlpha());
  // Nine bytes cannot be a PNG: refused before decoding.
  HRSRC shortRes = FindResourceA(nullptr, MAKEINTRESOURCE(7102), "PNG");
  ASSERT_NE(shortRes, nullptr);
  EXPECT_FALSE(bmp.LoadFromResource(nullptr, shortRes));
  EXPECT_FALSE(bmp.LoadFromResource(nullptr, nullptr));
}

}  // namespace
