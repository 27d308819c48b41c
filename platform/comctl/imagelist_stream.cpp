/*
 * Saves an image list to an IStream and builds one back from it. ImageList_Write sends a fixed
 * 28-byte header, then the colour bitmap and, if there is one, the mask, each as a .bmp file;
 * ImageList_Read takes them in the same order, with ILC_MASK in the header's flags telling whether
 * a mask follows. The pixels are read into plain arrays first and then cut into images by
 * StoreImage, so the stored bitmap may have another depth or row width than the new list.
 */
#include <cstring>
#include <vector>

#include "platform/comctl/imagelist.h"
#include "platform/comctl/imagelist_store.h"
#include "platform/gdi/dib.h"

using namespace platform::imagelist;

namespace {

// The stream form of a list: this header, the colour bitmap as a .bmp file,
// then the mask as a monochrome .bmp file when the list has a mask.
#pragma pack(push, 2)
struct StreamHeader {
  WORD magic;
  WORD version;
  WORD count;
  WORD capacity;
  WORD grow;
  WORD cx;
  WORD cy;
  // With two-byte packing this follows the seven WORDs at offset 14. Default alignment would move
  // it to 16 and change the stream format.
  COLORREF bk;
  WORD flags;
  SHORT overlays[4];
};
#pragma pack(pop)
static_assert(sizeof(StreamHeader) == 28, "the stream header is 28 bytes");

constexpr WORD kMagic = 0x4C49;  // "IL"
constexpr WORD kVersion = 0x101;
constexpr WORD kBmpMagic = 0x4D42;  // "BM"
// Bitmaps larger than this in a stream are taken for damage.
constexpr size_t kMaxBits = 256u << 20;

bool WriteAll(IStream* s, const void* p, size_t n) {
  ULONG done = 0;
  return SUCCEEDED(s->Write(p, (ULONG)n, &done)) && done == n;
}

bool ReadAll(IStream* s, void* p, size_t n) {
  auto* b = static_cast<uint8_t*>(p);
  // A stream may deliver fewer bytes than asked for, so reading goes on until n is used up. A read
  // of zero bytes is the end of the stream and fails, or the loop would not finish.
  while (n) {
    ULONG got = 0;
    if (FAILED(s->Read(b, (ULONG)n, &got)) || got == 0) return false;
    b += got;
    n -= got;
  }
  return true;
}

// A surface as a bottom-up .bmp file of depth `bpp` (its own, or 1 for a mask).
bool WriteBmp(IStream* stm, const platform::Surface& s) {
  int bpp = s.bpp;
  // Depths 1, 4 and 8 get 2, 16 and 256 palette entries; deeper bitmaps have no table.
  int colors = bpp <= 8 ? (1 << bpp) : 0;
  int stride = platform::DibStride(s.width, bpp);
  size_t table = (size_t)colors * sizeof(RGBQUAD);
  size_t bits = (size_t)stride * s.height;
  BITMAPFILEHEADER fh{};
  fh.bfType = kBmpMagic;
  fh.bfOffBits = (DWORD)(sizeof fh + sizeof(BITMAPINFOHEADER) + table);
  fh.bfSize = (DWORD)(fh.bfOffBits + bits);
  BITMAPINFOHEADER ih{};
  ih.biSize = sizeof ih;
  ih.biWidth = s.width;
  ih.biHeight = s.height;
  ih.biPlanes = 1;
  ih.biBitCount = (WORD)bpp;
  ih.biCompression = BI_RGB;
  ih.biSizeImage = (DWORD)bits;
  ih.biClrUsed = (DWORD)colors;
  if (!WriteAll(stm, &fh, sizeof fh) || !WriteAll(stm, &ih, sizeof ih)) return false;
  std::vector<RGBQUAD> pal(colors);
  for (int i = 0; i < colors; ++i)
    if ((size_t)i < s.palette.size()) pal[i] = s.palette[i];
  if (colors && !WriteAll(stm, pal.data(), table)) return false;
  std::vector<uint8_t> row(stride);
  size_t copy = (size_t)(s.stride < stride ? s.stride : stride);
  // The positive biHeight announces a bottom-up bitmap, so the last row is written first.
  for (int y = s.height - 1; y >= 0; --y) {
    std::fill(row.begin(), row.end(), 0);
    memcpy(row.data(), s.Row(y), copy);
    if (!WriteAll(stm, row.data(), row.size())) return false;
  }
  return true;
}

// Reads one .bmp file from the stream into 32-bit pixels.
bool ReadBmp(IStream* stm, Pixels& out) {
  BITMAPFILEHEADER fh{};
  DWORD headerSize = 0;
  if (!ReadAll(stm, &fh, sizeof fh) || fh.bfType != kBmpMagic) return false;
  // The size comes first because it decides how much more header to read. The bounds also limit
  // the allocation below.
  if (!ReadAll(stm, &headerSize, 4) || headerSize < sizeof(BITMAPINFOHEADER) || headerSize > 256) return false;
  std::vector<uint8_t> info(headerSize);
  memcpy(info.data(), &headerSize, 4);
  if (!ReadAll(stm, info.data() + 4, headerSize - 4)) return false;
  BITMAPINFOHEADER ih;
  memcpy(&ih, info.data(), sizeof ih);
  if (ih.biCompression != BI_RGB && ih.biCompression != BI_BITFIELDS) return false;
  if (ih.biBitCount != 1 && ih.biBitCount != 4 && ih.biBitCount != 8 && ih.biBitCount != 16 &&
      ih.biBitCount != 24 && ih.biBitCount != 32)
    return false;
  // Sizes the drawing layer accepts, checked before any arithmetic on them.
  if (ih.biWidth <= 0 || ih.biWidth > 0x8000 || ih.biHeight == 0 || ih.biHeight < -0x8000 || ih.biHeight > 0x8000 ||
      ih.biClrUsed > 256)
    return false;
  // The three colour masks follow the header as 12 extra bytes only when it is the plain 40-byte
  // one; longer headers hold them inside.
  size_t extra = (ih.biCompression == BI_BITFIELDS && headerSize == sizeof ih ? 12 : 0) +
                 (size_t)platform::DibColorCount(ih) * sizeof(RGBQUAD);
  info.resize(headerSize + extra);
  if (extra && !ReadAll(stm, info.data() + headerSize, extra)) return false;
  size_t consumed = sizeof fh + info.size();
  // A gap before the pixels is read and dropped, since the stream is only ever read forwards here.
  if (fh.bfOffBits > consumed) {
    size_t skip = fh.bfOffBits - consumed;
    if (skip > 65536) return false;
    std::vector<uint8_t> gap(skip);
    if (!ReadAll(stm, gap.data(), skip)) return false;
  }
  long long height = ih.biHeight < 0 ? -(long long)ih.biHeight : ih.biHeight;
  size_t bytes = (size_t)platform::DibStride(ih.biWidth, ih.biBitCount) * (size_t)height;
  // Checked before the buffer is allocated, because the sizes come from the stream.
  if ((long long)ih.biWidth * height > (1LL << 26) || bytes > kMaxBits) return false;
  std::vector<uint8_t> bits(bytes);
  if (!ReadAll(stm, bits.data(), bytes)) return false;
  auto s = platform::SurfaceFromDib(reinterpret_cast<const BITMAPINFO*>(info.data()), bits.data(), DIB_RGB_COLORS);
  return s && ReadSurface(*s, out);
}

}  // namespace

BOOL ImageList_Write(HIMAGELIST himl, LPSTREAM pstm) {
  auto l = Find(himl);
  if (!l || !pstm) return FALSE;
  // Held until the end so that header, colours and mask describe the same state of the list.
  std::lock_guard<std::recursive_mutex> g(l->mu);
  // The header stores both sizes as WORDs, which would cut off larger values.
  if (l->cx > 0xFFFF || l->cy > 0xFFFF) return FALSE;
  StreamHeader h{};
  h.magic = kMagic;
  h.version = kVersion;
  h.count = (WORD)l->count;
  h.capacity = (WORD)l->capacity;
  h.grow = (WORD)l->grow;
  h.cx = (WORD)l->cx;
  h.cy = (WORD)l->cy;
  h.bk = l->bk;
  h.flags = (WORD)l->flags;
  for (int k = 0; k < 4; ++k) h.overlays[k] = (SHORT)l->overlays[k];
  if (!WriteAll(pstm, &h, sizeof h) || !WriteBmp(pstm, *l->img)) return FALSE;
  if (l->HasMask() && !WriteBmp(pstm, *l->msk)) return FALSE;
  return TRUE;
}

HIMAGELIST ImageList_Read(LPSTREAM pstm) {
  if (!pstm) return nullptr;
  StreamHeader h{};
  if (!ReadAll(pstm, &h, sizeof h) || h.magic != kMagic || h.version != kVersion || !h.cx || !h.cy) return nullptr;
  Pixels image, mask;
  if (!ReadBmp(pstm, image)) return nullptr;
  bool withMask = (h.flags & ILC_MASK) != 0;
  if (withMask && !ReadBmp(pstm, mask)) return nullptr;
  // With a stored width of 128 and cx 32 there are 4 columns, so image 5 is read from (32, 32).
  int columns = image.w / h.cx;
  if (h.count && columns <= 0) return nullptr;
  auto l = NewList(h.cx, h.cy, h.flags, h.capacity > h.count ? h.capacity : h.count, h.grow);
  if (!l) return nullptr;
  // NewList rounds the growth up to a multiple of four, so the stored value is put back; zero
  // keeps what NewList chose.
  l->grow = h.grow ? h.grow : l->grow;
  l->bk = h.bk;
  l->count = h.count;
  // Images sit in rows of the stored bitmap, however wide it was made.
  for (int i = 0; i < l->count; ++i)
    StoreImage(*l, i, image, (i % columns) * h.cx, (i / columns) * h.cy, withMask ? &mask : nullptr);
  // An overlay must name an image the list has: with a count of 3, a stored 5 becomes -1.
  for (int k = 0; k < 4; ++k) l->overlays[k] = h.overlays[k] >= 0 && h.overlays[k] < h.count ? h.overlays[k] : -1;
  // Registered last, so no other thread can find the list before it is filled.
  return Register(l);
}
