/*
 * Checks the bitmap helpers by building small images in memory, passing them through one helper
 * and comparing raw pixels. Make32 and Pixels are the two ends of most cases: one writes DWORDs
 * into a 32-bit section, the other reads them back in the same memory order. Files, icons and
 * resources are assembled byte by byte, so a case can also cut them short and expect a refusal.
 * Bmp owns the handles, and the BitmapFiles fixture owns the files on disk.
 */
#include "toolkit/foundation/bitmap_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "platform/kernel/modules.h"
#include "toolkit/foundation/tests/png_fixture.h"

namespace {

// A bottom-up 32-bit bitmap with the given pixels (0xAARRGGBB), memory order.
HBITMAP Make32(int w, int h, const std::vector<DWORD>& px) {
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateBitmap32(nullptr, w, h, &bits);
  // Copies px.size() pixels without looking at w and h, so px must not hold more than w * h. Rows
  // of 32-bit pixels need no padding, so the copy is one block.
  if (hbm) memcpy(bits, px.data(), px.size() * 4);
  return hbm;
}

std::vector<DWORD> Pixels(HBITMAP hbm) {
  DIBSECTION ds = {};
  // GetObject fills a whole DIBSECTION only for a DIB section; a null handle or a device bitmap
  // gives an empty vector, so a comparison fails instead of reading through a null pointer.
  if (::GetObject(hbm, sizeof ds, &ds) != (int)sizeof ds) return {};
  const DWORD* p = static_cast<const DWORD*>(ds.dsBm.bmBits);
  return std::vector<DWORD>(p, p + (size_t)ds.dsBm.bmWidth * ds.dsBm.bmHeight);
}

// Deletes its handle at the end of the scope. Two of them must not hold the same handle, and a
// bitmap has to be out of any DC by then.
struct Bmp {
  HBITMAP h;
  explicit Bmp(HBITMAP b) : h(b) {}
  ~Bmp() {
    if (h) DeleteObject(h);
  }
};

class BitmapFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template must be a writable array.
    char tmpl[] = "/tmp/tams_bmp_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // The files go first because rmdir removes only an empty directory.
    for (const auto& f : files_) unlink(f.c_str());
    rmdir(dir_.c_str());
  }
  std::string Write(const std::string& name, const std::vector<BYTE>& data) {
    std::string path = dir_ + "/" + name;
    // The temporary stream is closed at the end of this statement, so the data is on file before a
    // caller opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), (std::streamsize)data.size());
    files_.push_back(path);
    return path;
  }
  std::string dir_;
  std::vector<std::string> files_;
};

// A 40-byte BITMAPINFOHEADER: three DWORDs, two WORDs and six zero DWORDs, 12 + 4 + 24.
std::vector<BYTE> InfoHeader(int w, int h, int bpp) {
  std::vector<BYTE> v;
  pngtest::Put32(v, 40);
  pngtest::Put32(v, (DWORD)w);
  pngtest::Put32(v, (DWORD)h);
  pngtest::Put16(v, 1);
  pngtest::Put16(v, (WORD)bpp);
  for (int i = 0; i < 6; ++i) pngtest::Put32(v, 0);
  return v;
}

// The pixels start at 54, the 14-byte file header plus the 40-byte info header. Row padding is
// left to the caller: a 24-bit row one pixel wide needs a fourth byte.
std::vector<BYTE> BmpFile(int w, int h, int bpp, const std::vector<BYTE>& pixels) {
  std::vector<BYTE> v = {'B', 'M'};
  pngtest::Put32(v, (DWORD)(54 + pixels.size()));
  pngtest::Put32(v, 0);
  pngtest::Put32(v, 54);
  std::vector<BYTE> ih = InfoHeader(w, h, bpp);
  v.insert(v.end(), ih.begin(), ih.end());
  v.insert(v.end(), pixels.begin(), pixels.end());
  return v;
}

TEST(BitmapUtils, PremultiplyAndAlphaDetection) {
  // With 0 the function looks for alpha itself, and the order of pixels counts: {0, 255} is taken
  // as alpha, {255, 0} is not and is copied unchanged. With -1 the copy is converted in both rows,
  // and detect turns to 1 only where an alpha is non-zero.
  struct Case {
    int detectIn;
    std::vector<BYTE> alphas;
    int detectOut;
    bool converted;
  } cases[] = {
      {0, {255, 255}, 0, false}, {0, {0, 255}, 1, true},  {0, {255, 0}, 0, false},
      {0, {128, 255}, 1, true},  {-1, {255, 255}, 1, true}, {-1, {0, 0}, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.detectIn << " " << (int)c.alphas[0] << "," << (int)c.alphas[1]);
    std::vector<DWORD> px;
    for (BYTE a : c.alphas) px.push_back((DWORD)a << 24 | 0xC86432);  // r 200, g 100, b 50
    Bmp src(Make32(2, 1, px));
    int detect = c.detectIn;
    LPBYTE bits = nullptr;
    Bmp out(CreatePremultipliedBitmap(src.h, &detect, &bits));
    ASSERT_NE(out.h, nullptr);
    EXPECT_EQ(detect, c.detectOut);
    for (size_t i = 0; i < px.size(); ++i) {
      // For alpha 128 the divisions round down: 200 * 128 / 255 is 100, 100 gives 50 and 50 gives
      // 25, so the pixel is 0x80643219.
      int a = c.alphas[i];
      DWORD expect = c.converted ? ((DWORD)a << 24 | (DWORD)(200 * a / 255) << 16 | (DWORD)(100 * a / 255) << 8 |
                                    (DWORD)(50 * a / 255))
                                 : px[i];
      EXPECT_EQ(Pixels(out.h)[i], expect) << i;
    }
    EXPECT_EQ(bits[0], (BYTE)Pixels(out.h)[0]);
  }
  // Without detection the copy is always converted; 24-bit sources are refused.
  Bmp half(Make32(1, 1, {0x80FFFFFF}));
  Bmp conv(CreatePremultipliedBitmap(half.h));
  EXPECT_EQ(Pixels(conv.h), std::vector<DWORD>{0x80808080});
  Bmp ddb(CreateBitmap(2, 2, 1, 24, nullptr));
  EXPECT_EQ(CreatePremultipliedBitmap(ddb.h), nullptr);
  EXPECT_EQ(CopyAlphaBitmap(ddb.h), nullptr);
}

TEST(BitmapUtils, CopyMirrorSplit) {
  // Two rows of four: row-wise distinct values.
  std::vector<DWORD> px = {1, 2, 3, 4, 5, 6, 7, 8};
  Bmp src(Make32(4, 2, px));
  PBITMAPINFO info = nullptr;
  LPBYTE bits = nullptr;
  UINT size = 0;
  ASSERT_TRUE(GetBitmapBits32(nullptr, src.h, &info, &bits, &size));
  EXPECT_EQ(size, 32u);
  EXPECT_EQ(info->bmiHeader.biWidth, 4);
  EXPECT_EQ(info->bmiHeader.biHeight, 2);
  EXPECT_EQ(memcmp(bits, px.data(), 32), 0);
  // The caller owns both buffers. The info block is released as the BYTE array it is, hence the
  // cast.
  delete[] reinterpret_cast<BYTE*>(info);
  delete[] bits;

  Bmp copy(CopyAlphaBitmap(src.h));
  EXPECT_EQ(Pixels(copy.h), px);
  Bmp mirror(CreateMirroredBitmap(src.h));
  // Mirroring reverses the pixels within a row and keeps the order of the rows.
  EXPECT_EQ(Pixels(mirror.h), (std::vector<DWORD>{4, 3, 2, 1, 8, 7, 6, 5}));

  HBITMAP parts[2] = {};
  ASSERT_TRUE(SplitBitmap(src.h, 2, parts));
  // Each part is 4 / 2 = 2 columns wide and takes its columns from both rows, so the first gets 1,
  // 2 and 5, 6.
  EXPECT_EQ(Pixels(parts[0]), (std::vector<DWORD>{1, 2, 5, 6}));
  EXPECT_EQ(Pixels(parts[1]), (std::vector<DWORD>{3, 4, 7, 8}));
  DeleteObject(parts[0]);
  DeleteObject(parts[1]);
  HBITMAP many[5] = {};
  EXPECT_FALSE(SplitBitmap(src.h, 5, many));  // parts would be 0 wide
  EXPECT_EQ(many[0], nullptr);
}

TEST(BitmapUtils, FlattenKeepsOnlyMostlyOpaquePixels) {
  // The alphas are 200, 119 and 120, which puts the limit between the last two: 119 becomes
  // background and 120 is kept.
  Bmp src(Make32(3, 1, {0xC8FFFFFF, 0x77FFFFFF, 0x78102030}));
  Bmp flat(FlattenAlphaBitmap(src.h, RGB(1, 2, 3)));
  ASSERT_NE(flat.h, nullptr);
  DIBSECTION ds = {};
  ASSERT_EQ(::GetObject(flat.h, sizeof ds, &ds), (int)sizeof ds);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 24);
  const BYTE* p = static_cast<const BYTE*>(ds.dsBm.bmBits);
  // Bytes run blue, green, red. Kept pixels come out one lower per channel, 0xFF as 254 and 0x30
  // as 0x2F; the middle pixel is the background RGB(1, 2, 3).
  EXPECT_EQ(std::vector<BYTE>(p, p + 9), (std::vector<BYTE>{254, 254, 254, 3, 2, 1, 0x2F, 0x1F, 0x0F}));
}

TEST(BitmapUtils, OwnAlphaBlendComposites) {
  HDC dst = CreateCompatibleDC(nullptr);
  HDC src = CreateCompatibleDC(nullptr);
  Bmp dstBmp(Make32(2, 1, {0x00000000 | 0xC80000, 0x00FFFFFF}));  // red 200; white
  // Premultiplied source: half-transparent blue 100 and fully transparent.
  Bmp srcBmp(Make32(2, 1, {0x80000064, 0x00000000}));
  HGDIOBJ od = SelectObject(dst, dstBmp.h);
  HGDIOBJ os = SelectObject(src, srcBmp.h);
  ASSERT_TRUE(AlphaBlendOwn(dst, CRect(0, 0, 2, 1), src, CRect(0, 0, 2, 1)));
  // GDI may batch drawing, so it is flushed before the pixels are read directly from memory.
  GdiFlush();
  std::vector<DWORD> out = Pixels(dstBmp.h);
  // s + d * (255 - 128) / 255: red 200 * 127 / 255 = 99, blue 100.
  EXPECT_EQ(out[0] & 0xFFFFFF, 0x630064u);
  EXPECT_EQ(out[1] & 0xFFFFFF, 0xFFFFFFu);
  // A bitmap cannot be deleted while selected into a DC, so the old ones go back before the Bmp
  // destructors run.
  SelectObject(dst, od);
  SelectObject(src, os);
  DeleteDC(dst);
  DeleteDC(src);
}

TEST_F(BitmapFiles, RecognisesAndLoadsFiles) {
  std::string png = Write("a.png", pngtest::WritePng([] {
    pngtest::PngSpec s;
    s.colorType = PNG_COLOR_TYPE_RGBA;
    s.rows = {{9, 8, 7, 6}};
    return s;
  }()));
  std::string bmp32 = Write("a32.bmp", BmpFile(1, 1, 32, {1, 2, 3, 4}));
  std::string bmp24 = Write("a24.bmp", BmpFile(1, 1, 24, {1, 2, 3, 0}));
  std::string stub = Write("short.bmp", {'B', 'M', 0, 0});
  EXPECT_TRUE(IsPngFile(png.c_str()));
  EXPECT_FALSE(IsPngFile(bmp32.c_str()));
  EXPECT_FALSE(IsPngFile(stub.c_str()));
  EXPECT_FALSE(IsPngFile((dir_ + "/none").c_str()));
  EXPECT_TRUE(IsAlphaBitmapFile(bmp32.c_str()));
  EXPECT_FALSE(IsAlphaBitmapFile(bmp24.c_str()));
  EXPECT_FALSE(IsAlphaBitmapFile(stub.c_str()));

  BOOL alpha = FALSE;
  Bmp fromPng(LoadBitmapFromFile(png.c_str(), &alpha));
  ASSERT_NE(fromPng.h, nullptr);
  EXPECT_TRUE(alpha);
  // Alpha 6 over 9, 8, 7: the colours are larger than the alpha, so the loader has not
  // premultiplied them.
  EXPECT_EQ(Pixels(fromPng.h), std::vector<DWORD>{0x06090807});
  Bmp from24(LoadBitmapFromFile(bmp24.c_str(), &alpha));
  EXPECT_NE(from24.h, nullptr);
  EXPECT_FALSE(alpha);
  Bmp from32(LoadBitmapFromFile(bmp32.c_str(), &alpha));
  EXPECT_NE(from32.h, nullptr);
  EXPECT_TRUE(alpha);
  EXPECT_EQ(LoadBitmapFromFile(stub.c_str(), &alpha), nullptr);
}

TEST_F(BitmapFiles, LoadsAlphaIconImages) {
  // An .ico with a 24-bit 16-wide image first and a 32-bit 2-wide one second.
  std::vector<BYTE> ico;
  pngtest::Put16(ico, 0);
  pngtest::Put16(ico, 1);
  pngtest::Put16(ico, 2);
  // An icon's header gives twice the image height, 32 for 16 rows, to cover the AND mask. The
  // 24-bit data is 16 * 16 * 3 colour bytes plus 16 mask rows of 4 bytes.
  std::vector<BYTE> img24 = InfoHeader(16, 32, 24);
  img24.resize(img24.size() + 16 * 16 * 3 + 16 * 4, 0);
  std::vector<BYTE> img32 = InfoHeader(2, 2, 32);
  for (BYTE b : {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}) img32.push_back(b);
  img32.resize(img32.size() + 4, 0);  // the AND mask row
  // Image data starts after the 6-byte header and two 16-byte directory entries.
  DWORD off = 6 + 32;
  // Advances off by the image's size, so entries must be added in the order the images are
  // appended. The first image is 40 + 768 + 64 = 872 bytes, which puts the second at 38 + 872 =
  // 910.
  auto entry = [&](BYTE width, const std::vector<BYTE>& img, WORD bpp) {
    ico.insert(ico.end(), {width, width, 0, 0});
    pngtest::Put16(ico, 1);
    pngtest::Put16(ico, bpp);
    pngtest::Put32(ico, (DWORD)img.size());
    pngtest::Put32(ico, off);
    off += (DWORD)img.size();
  };
  entry(16, img24, 24);
  entry(2, img32, 32);
  ico.insert(ico.end(), img24.begin(), img24.end());
  ico.insert(ico.end(), img32.begin(), img32.end());
  std::string path = Write("a.ico", ico);
  Bmp any(LoadAlphaIconFile(path.c_str(), 0));
  ASSERT_NE(any.h, nullptr);
  EXPECT_EQ(Pixels(any.h), (std::vector<DWORD>{0x44332211, 0x88776655}));
  EXPECT_EQ(LoadAlphaIconFile(path.c_str(), 16), nullptr);  // 24-bit only
  // Drops the 4 mask bytes and 6 of the 8 colour bytes, while the directory still gives the full
  // size.
  ico.erase(ico.end() - 10, ico.end());
  std::string cut = Write("cut.ico", ico);
  EXPECT_EQ(LoadAlphaIconFile(cut.c_str(), 0), nullptr);
}

TEST(BitmapUtils, ResourcesByKind) {
  // A bitmap resource begins at the info header, without the 14-byte file header. Two 32-bit
  // pixels need 8 bytes; shortOne has 7 and must be refused.
  std::vector<BYTE> full = InfoHeader(1, 2, 32);
  for (BYTE b : {1, 2, 3, 4, 5, 6, 7, 8}) full.push_back(b);
  std::vector<BYTE> shortOne(full.begin(), full.end() - 1);
  std::vector<BYTE> png = pngtest::WritePng([] {
    pngtest::PngSpec s;
    s.rows = {{9, 8, 7}};
    return s;
  }());
  static const std::vector<BYTE>& res = pngtest::MakeRes({{u"", 2, 7201, full},
                                                          {u"", 2, 7202, shortOne},
                                                          {u"PNG", 0, 7203, png},
                                                          {u"PNG", 0, 7204, {'n', 'o', 't', 'p', 'n', 'g'}}});
  ASSERT_TRUE(platform::RegisterProgramResources(res.data(), res.size()));

  EXPECT_TRUE(IsAlphaBitmapResource(7201));
  EXPECT_FALSE(IsAlphaBitmapResource(7203));
  EXPECT_TRUE(IsPngResource(7203));
  EXPECT_FALSE(IsPngResource(7204));
  EXPECT_FALSE(IsPngResource(7201));

  Bmp alpha32(LoadAlphaBitmapResource(7201));
  ASSERT_NE(alpha32.h, nullptr);
  EXPECT_EQ(Pixels(alpha32.h), (std::vector<DWORD>{0x04030201, 0x08070605}));
  EXPECT_EQ(LoadAlphaBitmapResource(7202), nullptr);

  // Starts as TRUE so that the FALSE expected for a PNG without alpha proves the function writes
  // it.
  BOOL alpha = TRUE;
  Bmp fromPng(LoadBitmapResource(MAKEINTRESOURCE(7203), &alpha));
  ASSERT_NE(fromPng.h, nullptr);
  EXPECT_FALSE(alpha);
  EXPECT_EQ(Pixels(fromPng.h), std::vector<DWORD>{0x00090807});
  Bmp from32(LoadBitmapResource(MAKEINTRESOURCE(7201), &alpha));
  EXPECT_NE(from32.h, nullptr);
  EXPECT_TRUE(alpha);
  EXPECT_EQ(LoadBitmapResource(MAKEINTRESOURCE(7202), &alpha), nullptr);
}

HICON MakeIcon(int w, int h, DWORD colour) {
  std::vector<DWORD> px((size_t)w * h, colour);
  Bmp c(Make32(w, h, px));
  Bmp m(CreateBitmap(w, h, 1, 1, nullptr));
  // Mask rows are padded to 16 bits: a width of 4 takes 2 bytes and 32 takes 4. The zeros are
  // written explicitly because CreateBitmap without data leaves the contents undefined.
  std::vector<BYTE> zeros((size_t)((w + 15) / 16 * 2) * h, 0);
  SetBitmapBits(m.h, (DWORD)zeros.size(), zeros.data());
  ICONINFO ii = {TRUE, 0, 0, m.h, c.h};
  // CreateIconIndirect copies both bitmaps, so the Bmp owners may delete them on return.
  return CreateIconIndirect(&ii);
}

TEST(BitmapUtils, IconSizesScalingAndAlpha) {
  HICON i32 = MakeIcon(32, 32, 0xFF102030);
  HICON i16 = MakeIcon(16, 15, 0xFF102030);
  HICON translucent = MakeIcon(4, 4, 0x80102030);
  EXPECT_EQ(GetIconSize(i32), CSize(32, 32));
  EXPECT_EQ(GetIconSize(nullptr), CSize(0, 0));
  HICON s = ScaleIcon(i32, 32, 32, 16);
  EXPECT_EQ(GetIconSize(s), CSize(16, 16));
  HICON t = ScaleIcon(i16, 16, 15, 24);
  // The height follows the width's ratio and is rounded: 15 * 24 / 16 = 22.5 gives 23.
  EXPECT_EQ(GetIconSize(t), CSize(24, 23));
  EXPECT_EQ(ScaleIcon(i32, 32, 32, 0), nullptr);
  EXPECT_EQ(ScaleIcon(i32, 0, 0, 16), nullptr);
  EXPECT_TRUE(IsAlphaIcon(translucent));
  EXPECT_FALSE(IsAlphaIcon(nullptr));
  for (HICON h : {i32, i16, translucent, s, t}) DestroyIcon(h);
}

}  // namespace
