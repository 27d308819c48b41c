// Bitmap, icon and cursor files through LoadImage, icon and cursor images
// (packed DIBs) through CreateIconFromResourceEx, PNG files through both
// readers: the drawing layer's and the toolkit's, and JPEG and GIF files
// through the picture readers and the picture loader.
#include <gtest/gtest.h>

#include "mutation/mutation.h"
#include "platform/afx/afx_commdlg.h"
#include "platform/afx/afx_memfile.h"
#include "platform/com/ocidl_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/picture_readers.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tests/damaged_images.h"
#include "platform/gdi/tests/picture_samples.h"
#include "platform/kernel/paths.h"
#include "toolkit/foundation/png_loader.h"
#include "toolkit/foundation/tests/png_fixture.h"

namespace {

using damaged::operator+;
using damaged::InfoHeader;
using damaged::Masks;
using mutation::Bytes;

// A palette of n entries of grey steps.
Bytes Palette(int n) {
  Bytes b;
  // Blue and green climb by 40 an entry while red falls from 255. The casts wrap from entry 7 on,
  // where 280 is stored as 24, so a table of 16 entries still gets valid bytes.
  for (int i = 0; i < n; ++i) b.insert(b.end(), {(BYTE)(i * 40), (BYTE)(i * 40), (BYTE)(255 - i * 40), 0});
  return b;
}

// Bitmap files of every layout the loader reads.
std::vector<Bytes> BitmapSeeds() {
  std::vector<Bytes> s;
  s.push_back(mutation::ReadFile(mutation::SourcePath("platform/gdi/tests/data/test.bmp")));
  // Row one is a run of one pixel of index 1, then three literal pixels 2, 1, 2 with a pad byte to
  // keep the length even; 0, 0 ends the row. Row two skips two pixels with a delta and fills the
  // other two with index 2, and 0, 1 ends the bitmap.
  Bytes rle8 = {1, 1, 0, 3, 2, 1, 2, 0, 0, 0, 0, 2, 2, 0, 2, 2, 0, 1};
  // The last argument is the distance from the info header to the pixels: 40 bytes of header and 3
  // entries of 4 bytes make 52.
  s.push_back(damaged::BmpFile(InfoHeader(4, 2, 8, BI_RLE8, 3, (DWORD)rle8.size()) + Palette(3) + rle8, 52));
  // The first row is a run of four pixels alternating 1 and 2. In the second a delta skips one
  // pixel and a run of three (2, 1, 2) fills the rest of the four.
  Bytes rle4 = {4, 0x12, 0, 0, 0, 2, 1, 0, 3, 0x21, 0, 1};
  s.push_back(damaged::BmpFile(InfoHeader(4, 2, 4, BI_RLE4, 3, (DWORD)rle4.size()) + Palette(3) + rle4, 52));
  s.push_back(damaged::BmpFile(InfoHeader(8, 2, 1, BI_RGB, 2) + Palette(2) + Bytes{0xA5, 0, 0, 0, 0x5A, 0, 0, 0}, 48));
  s.push_back(damaged::BmpFile(InfoHeader(3, 3, 4) + Palette(6) + Bytes(12, 0x12), 40 + 64));
  s.push_back(damaged::BmpFile(InfoHeader(2, 2, 16, BI_BITFIELDS) + Masks(0xF800, 0x07E0, 0x001F) + Bytes(8, 0x3C), 52));
  // Three pixels of 3 bytes are padded from 9 to 12 bytes a row, hence 24 bytes for two rows.
  s.push_back(damaged::BmpFile(InfoHeader(3, 2, 24) + Bytes(24, 0x7E), 40));
  // A negative height means the rows are stored top down.
  s.push_back(damaged::BmpFile(InfoHeader(2, -2, 32) + Bytes(16, 0xC3), 40));
  // A later header of 124 bytes with its masks inside.
  Bytes v5 = InfoHeader(2, 2, 32, BI_BITFIELDS);
  // Changing the lowest byte is enough to turn the little-endian size 40 into 124. The masks then
  // go at offset 40, straight after the fields InfoHeader wrote, with alpha as the bytes 0, 0, 0,
  // 0xFF, that is 0xFF000000.
  v5[0] = 124;
  v5.resize(124, 0);
  Bytes m = Masks(0xFF0000, 0xFF00, 0xFF) + Bytes{0, 0, 0, 0xFF};
  std::copy(m.begin(), m.end(), v5.begin() + 40);
  s.push_back(damaged::BmpFile(v5 + Bytes(16, 0x99), 124));
  // A core header and its three-byte table.
  s.push_back(damaged::BmpFile(damaged::CoreHeader(2, 2, 8) + Bytes(768, 0x44) + Bytes(8, 1), 12 + 768));
  return s;
}

// Icon images (a DIB of twice the height, then the AND mask).
Bytes IconImage32(int side) {
  Bytes xorBits((size_t)side * side * 4);
  for (size_t i = 0; i < xorBits.size(); ++i) xorBits[i] = (BYTE)(i * 7);
  // The mask gets 4 bytes a row, which is the padded length of a one-bit row up to 32 pixels wide;
  // a larger side would need a longer mask.
  return InfoHeader(side, 2 * side, 32) + xorBits + Bytes((size_t)side * 4, 0x0F);
}
Bytes IconImage4(int side) {
  // Rows round up to whole 32-bit units: 16 pixels of 4 bits are 64 bits, and (64 + 31) / 32 * 4
  // gives 8 bytes.
  size_t stride = (size_t)((side * 4 + 31) / 32 * 4);
  return InfoHeader(side, 2 * side, 4) + Palette(16) + Bytes(stride * side, 0x31) + Bytes((size_t)side * 4, 0xF0);
}
Bytes MonoImage(int side) {
  // The colour bits and the mask are both one bit deep, so they have the same size and a single
  // fill covers the two, again for sides up to 32.
  return InfoHeader(side, 2 * side, 1) + Bytes{0, 0, 0, 0, 255, 255, 255, 0} + Bytes((size_t)side * 4 * 2, 0x66);
}

// An .ico (or, type 2, .cur) file of the given images.
Bytes IconFile(WORD type, const std::vector<Bytes>& images) {
  Bytes b;
  damaged::Put16(b, 0);
  damaged::Put16(b, type);
  damaged::Put16(b, (WORD)images.size());
  // Image data begins after the 6-byte header and 16 bytes per entry, at 54 for three images. Each
  // offset adds the sizes of the images before it, so the data must be appended below in the same
  // order as the entries.
  DWORD at = (DWORD)(6 + 16 * images.size());
  for (const Bytes& img : images) {
    // The width is read from offset 4 of the image's own header and written for the height too:
    // the images are square, and their stored height is doubled to count the mask.
    LONG w = (LONG)(img[4] | img[5] << 8);
    b.insert(b.end(), {(BYTE)w, (BYTE)w, 0, 0});
    damaged::Put16(b, type == 2 ? 3 : 1);  // planes, or the hot spot's x
    damaged::Put16(b, type == 2 ? 2 : 32);
    damaged::Put32(b, (DWORD)img.size());
    damaged::Put32(b, at);
    at += (DWORD)img.size();
  }
  for (const Bytes& img : images) b = b + img;
  return b;
}

std::vector<Bytes> IconImageSeeds() { return {IconImage32(8), IconImage4(16), MonoImage(16), IconImage32(3)}; }

std::vector<Bytes> IconFileSeeds() {
  return {mutation::ReadFile(mutation::SourcePath("platform/gdi/tests/data/test.ico")),
          mutation::ReadFile(mutation::SourcePath("platform/gdi/tests/data/test.cur")),
          IconFile(1, {IconImage32(8), IconImage4(16), MonoImage(16)}), IconFile(2, {MonoImage(16), IconImage32(8)})};
}

TEST(Mutation, BitmapFiles) {
  mutation::Target t;
  t.name = "bitmap files";
  t.fixed = {damaged::ColourTablePastTheEnd(), damaged::RleWithoutPixels(), damaged::BitmapHeightIntMin()};
  t.seeds = BitmapSeeds();
  // Size and flags follow from the input's length alone, so a reported input repeats the same
  // call. With 11 bytes, 11 % 4 is 3 and asks for 5 by 5, and 11 % 3 is 2 and picks the
  // monochrome, transparent flags.
  t.feed = [](const Bytes& b) {
    static const UINT kFlags[] = {0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS, LR_MONOCHROME | LR_LOADTRANSPARENT};
    std::string path = mutation::WriteTempFile("image.bmp", b);
    int size = b.size() % 4 == 3 ? 5 : 0;  // now and then resampled
    HANDLE h = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, size, size, LR_LOADFROMFILE | kFlags[b.size() % 3]);
    if (h) DeleteObject(h);
  };
  t.seed = 0xB1;
  // The largest bitmap read (64M pixels, at 32 bits when not a section) is
  // a legitimate allocation an RLE stream of a few bytes can ask for.
  t.maxAllocation = (256u << 20) + 4096;
  mutation::Run(t);
}

TEST(Mutation, IconAndCursorFiles) {
  mutation::Target t;
  t.name = "icon and cursor files";
  t.fixed = {damaged::IcoFile(1, damaged::IconColourCountWraps()), damaged::IconWidthIntMin(),
             damaged::IcoFile(1, damaged::IconHeightIntMin())};
  t.seeds = IconFileSeeds();
  t.feed = [](const Bytes& b) {
    static const int kSizes[] = {0, 16, 48};
    std::string path = mutation::WriteTempFile("image.ico", b);
    int size = kSizes[b.size() % 3];
    // Each file is asked for as both types, whatever type its header declares, so the mismatched
    // case is covered as well.
    for (UINT type : {(UINT)IMAGE_ICON, (UINT)IMAGE_CURSOR}) {
      HANDLE h = LoadImageA(nullptr, path.c_str(), type, size, size, LR_LOADFROMFILE);
      if (h) DestroyIcon(static_cast<HICON>(h));
    }
  };
  t.seed = 0x1C;
  mutation::Run(t);
}

TEST(Mutation, IconAndCursorImages) {
  mutation::Target t;
  t.name = "icon and cursor images";
  t.fixed = {damaged::IconColourCountWraps(), damaged::IconHeightIntMin()};
  t.seeds = IconImageSeeds();
  t.feed = [](const Bytes& b) {
    Bytes copy = b;  // the call takes a mutable pointer
    int size = b.size() % 2 ? 24 : 0;
    // The same bytes are offered as an icon and as a cursor. The Win32 cursor resource has two
    // hot-spot words ahead of its header, so the two calls start reading the header at different
    // places.
    for (BOOL icon : {TRUE, FALSE}) {
      HICON h = CreateIconFromResourceEx(copy.empty() ? nullptr : copy.data(), (DWORD)copy.size(), icon, 0x00030000,
                                         size, size, 0);
      if (h) DestroyIcon(h);
    }
  };
  t.seed = 0x1D;
  mutation::Run(t);
}

// ---- PNG

std::vector<Bytes> PngSeeds() {
  using pngtest::PngSpec;
  // The caller must pass the packed row length itself: 9 grey pixels of 1 bit take 2 bytes, 5
  // palette pixels of 4 bits take 3, and 2 grey-alpha pixels of 16 bits a channel take 8.
  auto spec = [](int type, int depth, int w, int h, size_t rowBytes) {
    PngSpec s;
    s.colorType = type;
    s.bitDepth = depth;
    s.width = w;
    s.height = h;
    for (int y = 0; y < h; ++y) {
      std::vector<png_byte> row(rowBytes);
      for (size_t x = 0; x < rowBytes; ++x) row[x] = (png_byte)(x * 31 + (size_t)y * 17);
      s.rows.push_back(row);
    }
    return s;
  };
  std::vector<PngSpec> specs = {spec(PNG_COLOR_TYPE_RGB, 8, 3, 2, 9), spec(PNG_COLOR_TYPE_RGBA, 8, 2, 2, 8),
                                spec(PNG_COLOR_TYPE_GRAY, 1, 9, 3, 2), spec(PNG_COLOR_TYPE_GRAY_ALPHA, 16, 2, 2, 8),
                                spec(PNG_COLOR_TYPE_PALETTE, 4, 5, 2, 3), spec(PNG_COLOR_TYPE_RGB, 8, 8, 8, 24)};
  specs[4].palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  // The mask keeps two bits of each nibble, so every index is 0 to 3 and stays inside the
  // four-entry palette. The byte 0x1F, for one, becomes 0x13, pixels 1 and 3.
  for (auto& row : specs[4].rows)
    for (auto& v : row) v &= 0x33;
  // Two alpha values for four entries: PNG treats the entries left over as opaque.
  specs[4].trnsAlpha = {0, 128};
  // At 8 by 8 each of the seven interlace passes holds at least one pixel.
  specs[5].interlaced = true;
  specs[0].hasBackground = true;
  specs[0].background.red = 100;
  std::vector<Bytes> out;
  for (const PngSpec& s : specs) out.push_back(pngtest::WritePng(s));
  return out;
}

// Every chunk's CRC recomputed, so that a mutant gets past the checksums
// to the code that reads what the chunks say.
void MendPngCrcs(Bytes& b) {
  // Chunks start after the 8-byte signature. Each has 12 bytes besides its data: length, type and
  // CRC.
  size_t at = 8;
  while (at + 12 <= b.size()) {
    size_t length = (size_t)b[at] << 24 | (size_t)b[at + 1] << 16 | (size_t)b[at + 2] << 8 | b[at + 3];
    // The loop condition keeps this subtraction from wrapping. Comparing this way round also
    // avoids adding a huge claimed length to the position. A chunk that claims more than is left
    // ends the walk, and the bytes from there on stay as they were.
    if (length > b.size() - at - 12) break;
    // The CRC covers the type and the data but not the length field, hence the start at 4 and the
    // 4 extra bytes. It is stored high byte first.
    DWORD crc = damaged::PngCrc(b.data() + at + 4, length + 4);
    for (int i = 0; i < 4; ++i) b[at + 8 + length + (size_t)i] = (BYTE)(crc >> (24 - 8 * i));
    at += length + 12;
  }
}

TEST(Mutation, PngFiles) {
  mutation::Target t;
  t.name = "PNG files";
  t.seeds = PngSeeds();
  const Bytes& rgb = t.seeds[0];
  // The first input loses its last 12 bytes, the size of the empty end chunk. At 4 bytes a pixel,
  // 0x8000 squared needs 2^32 bytes, one more than 32 bits can count, while 0x4000 squared needs
  // 2^30.
  t.fixed = {Bytes(rgb.begin(), rgb.end() - 12), damaged::PngClaimingSize(rgb, 0x8000, 0x8000),
             damaged::PngClaimingSize(rgb, 0x4000, 0x4000)};
  t.mutate = [seeds = t.seeds](mutation::Random& r) {
    Bytes m = mutation::Mutate(seeds, r);
    // Half the mutants keep their broken checksums, so the rejecting path is exercised too.
    if (r.OneIn(2)) MendPngCrcs(m);
    return m;
  };
  t.feed = [](const Bytes& b) {
    std::string path = mutation::WriteTempFile("image.png", b);
    if (HBITMAP h = platform::LoadPngBitmap(path.c_str())) DeleteObject(h);
    Bytes copy = b;
    // The file works on the copy's own buffer, so the copy is declared first and outlives it.
    CMemFile file(copy.empty() ? nullptr : copy.data(), (UINT)copy.size());
    CKTGraphicBitmapPng png;
    png.LoadFromStream(&file);
  };
  t.seed = 0x9E;
  mutation::Run(t);
}

// ---- JPEG and GIF

// Every few inputs also go through the picture loader by path, which reads
// the file and makes a bitmap picture of what the reader gave.
void LoadAsPicture(const char* name, const Bytes& b) {
  if (b.size() % 4) return;
  std::u16string path = platform::WindowsPathW(mutation::WriteTempFile(name, b));
  IPicture* picture = nullptr;
  if (SUCCEEDED(OleLoadPicturePath(path.data(), nullptr, 0, 0, IID_IPicture, reinterpret_cast<void**>(&picture))))
    picture->Release();
}

std::vector<Bytes> JpegSeeds() {
  using picturetest::JpegKind;
  // The sum wraps at 256: x 23, y 15 and c 0 give 282, stored as 26. The 13 by 9 and 9 by 8
  // pictures below do not fill whole 8-pixel blocks.
  auto ramp = [](int x, int y, int c) { return (uint8_t)(x * 9 + y * 5 + c * 70); };
  return {picturetest::WriteJpeg(JpegKind::Baseline, 24, 16, ramp, 90),
          picturetest::WriteJpeg(JpegKind::Progressive, 24, 16, ramp, 90),
          picturetest::WriteJpeg(JpegKind::Grey, 13, 9, ramp, 90),
          picturetest::WriteJpeg(JpegKind::Cmyk, 9, 8, ramp, 90)};
}

// The frame header's height and width rewritten.
Bytes JpegClaiming(Bytes b, int width, int height) {
  // This looks for the first baseline or progressive frame marker after the two-byte start marker.
  // The bound keeps i + 8 inside the data, and without a match the bytes come back unchanged.
  for (size_t i = 2; i + 9 < b.size(); ++i)
    if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
      // Two marker bytes, two of length and one of precision come before the height, and then the
      // width; both are stored high byte first.
      b[i + 5] = (uint8_t)(height >> 8);
      b[i + 6] = (uint8_t)height;
      b[i + 7] = (uint8_t)(width >> 8);
      b[i + 8] = (uint8_t)width;
      break;
    }
  return b;
}

TEST(Mutation, JpegFiles) {
  mutation::Target t;
  t.name = "JPEG files";
  t.seeds = JpegSeeds();
  // These inputs rely on the order of the seeds: 0 is baseline, 1 is progressive. 0xFFFF squared
  // is 4294836225 pixels, which just fits 32 bits until it is multiplied by a pixel's size. The
  // last input is the progressive file cut in half.
  t.fixed = {JpegClaiming(t.seeds[0], 0xFFFF, 0xFFFF), JpegClaiming(t.seeds[1], 4000, 4000),
             Bytes(t.seeds[1].begin(), t.seeds[1].begin() + (ptrdiff_t)t.seeds[1].size() / 2)};
  t.feed = [](const Bytes& b) {
    platform::DecodedPicture picture;
    platform::ReadJpeg(b.data(), b.size(), &picture);
    LoadAsPicture("image.jpg", b);
  };
  t.seed = 0x3E;
  mutation::Run(t);
}

std::vector<Bytes> GifSeeds() {
  using picturetest::Frame;
  const std::vector<uint32_t> colours = {0, 0xFF0000, 0x00FF00, 0x0000FF};
  auto diagonal = [](int x, int y) { return (uint8_t)((x + y) % 4); };
  // Eleven rows give each of the four interlace passes something to do: rows 0 and 8, then 4, then
  // 2, 6 and 10, then the odd ones.
  picturetest::GifFrame interlaced = Frame(0, 0, 7, 11, diagonal);
  interlaced.interlaced = true;
  picturetest::GifFrame transparent = Frame(1, 1, 5, 4, diagonal);
  transparent.transparentIndex = 3;
  return {picturetest::WriteGif(8, 8, colours, {Frame(0, 0, 8, 8, diagonal)}),
          picturetest::WriteGif(7, 11, colours, {interlaced}), picturetest::WriteGif(6, 6, colours, {transparent}),
          picturetest::WriteGif(4, 4, colours, {Frame(0, 0, 4, 4, diagonal), Frame(1, 1, 2, 2, diagonal)})};
}

// The logical screen's width and height rewritten.
Bytes GifClaiming(Bytes b, int width, int height) {
  // The size follows the 6-byte signature and is stored low byte first, the reverse of JPEG. The
  // input must have at least 10 bytes.
  b[6] = (uint8_t)width;
  b[7] = (uint8_t)(width >> 8);
  b[8] = (uint8_t)height;
  b[9] = (uint8_t)(height >> 8);
  return b;
}

TEST(Mutation, GifFiles) {
  mutation::Target t;
  t.name = "GIF files";
  t.seeds = GifSeeds();
  t.fixed = {GifClaiming(t.seeds[0], 0xFFFF, 0xFFFF), GifClaiming(t.seeds[2], 4000, 4000),
             Bytes(t.seeds[1].begin(), t.seeds[1].end() - 8)};
  t.feed = [](const Bytes& b) {
    platform::DecodedPicture picture;
    platform::ReadGif(b.data(), b.size(), &picture);
    LoadAsPicture("image.gif", b);
  };
  t.seed = 0x6F;
  mutation::Run(t);
}

}  // namespace

