/*
 * Saves image lists to an in-memory stream, reads them back and compares the rendered pixels, then
 * feeds damaged variants to the reader, and finally cuts a bitmap file written on the spot into
 * images. The stream wrapper exposes the raw bytes, so header fields can be checked and single
 * bytes altered. Writing leaves the position at the end, so it must be rewound before a read.
 * Rendering to a pixel vector lets two lists be compared without relying on their internal layout.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/comctl/tests/imagelist_fixture.h"

namespace {

// Owns a stream over global memory. TRUE makes the final release free that memory, so no separate
// GlobalFree is needed.
struct Stream {
  Stream() { EXPECT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &s)); }
  ~Stream() { s->Release(); }
  void Rewind() {
    LARGE_INTEGER zero{};
    s->Seek(zero, STREAM_SEEK_SET, nullptr);
  }
  // Takes the length from Stat, because the memory block may be larger than the stream it holds.
  // The result is a copy and stays valid when the stream is rewritten.
  std::vector<uint8_t> Bytes() {
    HGLOBAL h = nullptr;
    GetHGlobalFromStream(s, &h);
    STATSTG st{};
    s->Stat(&st, STATFLAG_NONAME);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    std::vector<uint8_t> v(p, p + st.cbSize.QuadPart);
    GlobalUnlock(h);
    return v;
  }
  // Truncates first, so that a shorter input leaves no tail of the previous one behind. SetSize
  // does not move the position, hence the rewind before the write; the one after it makes the next
  // read start at byte 0.
  void Replace(const std::vector<uint8_t>& bytes) {
    ULARGE_INTEGER zero{};
    s->SetSize(zero);
    Rewind();
    ULONG n = 0;
    s->Write(bytes.data(), (ULONG)bytes.size(), &n);
    Rewind();
  }
  IStream* s = nullptr;
};

// Draws every image of a list side by side, for comparing two lists.
std::vector<uint32_t> Render(HIMAGELIST il, UINT style) {
  int cx = 0, cy = 0, n = ImageList_GetImageCount(il);
  ImageList_GetIconSize(il, &cx, &cy);
  // Clear parts show as the same green in both renderings, so a difference in the mask shows up as
  // a difference in pixels.
  Canvas c(cx * n, cy, kGreen);
  for (int i = 0; i < n; ++i) ImageList_Draw(il, i, c.dc, i * cx, 0, style);
  // Copies the pixels out, since the canvas and its bitmap are destroyed on return. The top byte
  // of each pixel is compared too.
  return std::vector<uint32_t>(c.bits, c.bits + c.w * c.h);
}

TEST(ImageListStream, WriteThenReadGivesTheSameList) {
  for (UINT depth : {ILC_COLOR4, ILC_COLOR8, ILC_COLOR16, ILC_COLOR24, ILC_COLOR32}) {
    SCOPED_TRACE(depth);
    HIMAGELIST il = ImageList_Create(3, 2, depth | ILC_MASK, 2, 3);
    // Five images, so the bitmap has a second row; some alpha in image 0.
    HBITMAP strip = MakeBitmap(15, 2, [](int x, int y) {
      // This test has to come first: (0, 0) also satisfies the next condition and would otherwise
      // turn magenta.
      if (x == 0 && y == 0) return Argb(kBlue, 128);
      if ((x + y) % 4 == 0) return Argb(kMagenta);
      return Argb(RGB(x * 16, 128, y * 100));
    });
    // The strip is 15 pixels wide and an image 3, which gives images 0 to 4.
    ASSERT_EQ(0, ImageList_AddMasked(il, strip, kMagenta));
    ImageList_SetBkColor(il, RGB(1, 2, 3));
    // Image 4 goes into slot 1 and image 2 into slot 4. The overlay styles rendered below show
    // whether both assignments survive the round trip.
    ImageList_SetOverlayImage(il, 4, 1);
    ImageList_SetOverlayImage(il, 2, 4);

    Stream st;
    ASSERT_TRUE(ImageList_Write(il, st.s));
    std::vector<uint8_t> bytes = st.Bytes();
    ASSERT_GE(bytes.size(), 28u);
    // The header begins with three 16-bit fields. Copying them with memcpy avoids reading through
    // a pointer of the wrong type or alignment.
    WORD magic, version, count;
    memcpy(&magic, &bytes[0], 2);
    memcpy(&version, &bytes[2], 2);
    memcpy(&count, &bytes[4], 2);
    EXPECT_EQ(0x4C49, magic);
    EXPECT_EQ(0x101, version);
    EXPECT_EQ(5, count);
    EXPECT_EQ('B', bytes[28]);
    EXPECT_EQ('M', bytes[29]);

    st.Rewind();
    HIMAGELIST back = ImageList_Read(st.s);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(5, ImageList_GetImageCount(back));
    EXPECT_EQ(RGB(1, 2, 3), ImageList_GetBkColor(back));
    int cx = 0, cy = 0;
    ImageList_GetIconSize(back, &cx, &cy);
    EXPECT_EQ(3, cx);
    EXPECT_EQ(2, cy);
    for (UINT style : {(UINT)ILD_TRANSPARENT, (UINT)ILD_NORMAL, (UINT)ILD_MASK,
                       (UINT)(ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1)), (UINT)(ILD_TRANSPARENT | INDEXTOOVERLAYMASK(4))})
      EXPECT_EQ(Render(il, style), Render(back, style)) << style;
    ImageList_Destroy(back);
    ImageList_Destroy(il);
    DeleteObject(strip);
  }
}

TEST(ImageListStream, DamagedStreamsAreRefused) {
  HIMAGELIST il = ImageList_Create(4, 4, ILC_COLOR24 | ILC_MASK, 1, 1);
  // Eight pixels of width hold two 4x4 images, the count expected from the intact stream at the
  // end.
  HBITMAP b = SolidBitmap(8, 4, kRed);
  ImageList_Add(il, b, nullptr);
  Stream st;
  ASSERT_TRUE(ImageList_Write(il, st.s));
  const std::vector<uint8_t> good = st.Bytes();

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 28)},
      {"mask missing", std::vector<uint8_t>(good.begin(), good.end() - 40)},
      {"bad magic", good},
      {"bad version", good},
      {"zero width", good},
      {"bitmap not a bmp", good},
      {"absurd bitmap", good},
  };
  // These edits address the cases by position, so inserting or moving an entry in the table means
  // adjusting the indices.
  cases[3].bytes[0] = 'X';
  cases[4].bytes[2] = 0x02;
  // Bytes 10 and 11 together hold the 16-bit image width, so both are cleared.
  cases[5].bytes[10] = cases[5].bytes[11] = 0;
  cases[6].bytes[28] = 'Z';
  // biWidth of the colour bitmap: 28 (header) + 14 (file header) + 4.
  cases[7].bytes[28 + 18 + 3] = 0x7F;
  for (auto& c : cases) {
    st.Replace(c.bytes);
    EXPECT_EQ(nullptr, ImageList_Read(st.s)) << c.name;
  }
  // Reading the intact bytes through the same path shows that the refusals come from the damage
  // and not from the way the stream was refilled.
  st.Replace(good);
  HIMAGELIST back = ImageList_Read(st.s);
  EXPECT_NE(nullptr, back);
  EXPECT_EQ(2, ImageList_GetImageCount(back));
  ImageList_Destroy(back);
  EXPECT_FALSE(ImageList_Write(il, nullptr));
  EXPECT_EQ(nullptr, ImageList_Read(nullptr));
  ImageList_Destroy(il);
  DeleteObject(b);
}

// Writes a 24-bit uncompressed bitmap file. px holds w * h colours row by row from the top. The
// function returns void so that ASSERT can be used in it.
void WriteBmpFile(const std::string& path, int w, int h, const std::vector<COLORREF>& px) {
  // Rows are padded to a multiple of four bytes: 6 pixels take 18 bytes, and (18 + 3) & ~3 gives
  // 20.
  int stride = (w * 3 + 3) & ~3;
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = fh.bfOffBits + stride * h;
  ih.biSize = sizeof ih;
  ih.biWidth = w;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  fwrite(&fh, sizeof fh, 1, f);
  fwrite(&ih, sizeof ih, 1, f);
  // A positive biHeight means the rows are stored bottom-up, so the last row is written first.
  for (int y = h - 1; y >= 0; --y) {
    // A fresh vector per row keeps the padding bytes at zero.
    std::vector<uint8_t> row(stride);
    for (int x = 0; x < w; ++x) {
      COLORREF c = px[y * w + x];
      // The file stores blue, green, red, the reverse of the order in a COLORREF.
      row[x * 3] = GetBValue(c);
      row[x * 3 + 1] = GetGValue(c);
      row[x * 3 + 2] = GetRValue(c);
    }
    fwrite(row.data(), row.size(), 1, f);
  }
  fclose(f);
}

TEST(ImageListStream, LoadImageCutsAFileIntoImages) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("imagelist_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "strip.bmp").string();
  // Three 2x2 images: red, green, and blue with a magenta corner.
  std::vector<COLORREF> px(6 * 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) px[y * 6 + x] = x < 2 ? kRed : x < 4 ? kGreen : (x == 4 && y == 0 ? kMagenta : kBlue);
  WriteBmpFile(path, 6, 2, px);

  // Only the image width is passed; the height comes from the bitmap. Six columns cut at width 2
  // give three images.
  HIMAGELIST il = ImageList_LoadImage(nullptr, path.c_str(), 2, 1, kMagenta, IMAGE_BITMAP, LR_LOADFROMFILE);
  ASSERT_NE(nullptr, il);
  EXPECT_EQ(3, ImageList_GetImageCount(il));
  Canvas c(2, 2, kWhite);
  ASSERT_TRUE(ImageList_Draw(il, 2, c.dc, 0, 0, ILD_TRANSPARENT));
  // The magenta pixel at (4, 0) of the strip is the top-left pixel of image 2, so it must be
  // clear.
  EXPECT_EQ(kWhite, c.At(0, 0));
  EXPECT_EQ(kBlue, c.At(1, 0));
  ImageList_Destroy(il);

  il = ImageList_LoadBitmap(nullptr, path.c_str(), 2, 1, CLR_NONE);
  EXPECT_EQ(nullptr, il);  // no such resource: the name is not a file here
  std::u16string wide(path.begin(), path.end());
  // The same file cut at width 3 gives two images. CLR_NONE asks for no masking, which is why the
  // list has no mask bitmap.
  il = ImageList_LoadImageW(nullptr, wide.c_str(), 3, 1, CLR_NONE, IMAGE_BITMAP, LR_LOADFROMFILE);
  ASSERT_NE(nullptr, il);
  EXPECT_EQ(2, ImageList_GetImageCount(il));
  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(il, 0, &info));
  EXPECT_EQ(nullptr, info.hbmMask);
  ImageList_Destroy(il);
  EXPECT_EQ(nullptr, ImageList_LoadImage(nullptr, (dir / "missing.bmp").string().c_str(), 2, 1, CLR_NONE,
                                         IMAGE_BITMAP, LR_LOADFROMFILE));
  std::filesystem::remove_all(dir);
}

}  // namespace
