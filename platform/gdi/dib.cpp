#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The three colour masks of a BI_BITFIELDS header.
constexpr size_t kMaskBytes = 3 * sizeof(DWORD);
// The widest and tallest DIB read.
constexpr LONG kMaxDibSide = 0x8000;

const BYTE kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                          {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                          {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                          {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Expands RLE8/RLE4 data into a bottom-up 8 or 4 bpp surface, reading no
// more than `size` bytes. Positions stop at the surface's edges: what lies
// beyond is never drawn.
void DecodeRle(const uint8_t* p, size_t size, Surface& s, bool rle4) {
  int x = 0, y = 0;  // y counts from the bottom
  size_t i = 0;
  auto put = [&](int v) {
    if (x >= s.width) return;
    s.Put(x, s.height - 1 - y, (uint32_t)v);
    ++x;
  };
  while (i + 1 < size && y < s.height) {
    int n = p[i], v = p[i + 1];
    i += 2;
    if (n > 0) {
      for (int k = 0; k < n; ++k) put(rle4 ? ((k & 1) ? (v & 15) : (v >> 4)) : v);
      continue;
    }
    if (v == 0) {
      x = 0;
      ++y;
    } else if (v == 1) {
      return;
    } else if (v == 2) {
      if (i + 1 >= size) return;
      x = std::min(x + p[i], s.width);
      y += p[i + 1];
      i += 2;
    } else {
      size_t bytes = rle4 ? ((size_t)v + 1) / 2 : (size_t)v;
      if (bytes > size - i) return;
      for (int k = 0; k < v; ++k) put(rle4 ? ((k & 1) ? (p[i + k / 2] & 15) : (p[i + k / 2] >> 4)) : p[i + k]);
      i += (bytes + 1) & ~(size_t)1;
    }
  }
}

// Whether a compression is one of the depth's: run lengths of 8-bit or
// 4-bit indices, or masks of 16-bit or 32-bit pixels; no compression fits
// every depth.
bool CompressionFits(DWORD comp, int bpp) {
  switch (comp) {
    case BI_RGB: return true;
    case BI_RLE8: return bpp == 8;
    case BI_RLE4: return bpp == 4;
    case BI_BITFIELDS: return bpp == 16 || bpp == 32;
    default: return false;
  }
}

// The most pixels a run-length stream of `bytes` bytes writes: two bytes
// make a run of at most 255. (A stream may also skip pixels, but none is
// made to leave most of its picture unwritten.)
uint64_t RlePixelsAtMost(size_t bytes) { return (uint64_t)(bytes / 2) * 255; }

// One row of raw pixel values, n of them from x0, read and written whole.
void ReadRow(const Surface& s, int x0, int y, int n, uint32_t* out) {
  const uint8_t* r = s.Row(y);
  switch (s.bpp) {
    case 32: memcpy(out, r + (size_t)x0 * 4, (size_t)n * 4); break;
    case 24:
      for (const uint8_t* p = r + (size_t)x0 * 3; n-- > 0; p += 3) *out++ = p[0] | (p[1] << 8) | (p[2] << 16);
      break;
    case 16:
      for (const uint8_t* p = r + (size_t)x0 * 2; n-- > 0; p += 2) *out++ = p[0] | (p[1] << 8);
      break;
    case 8:
      for (const uint8_t* p = r + x0; n-- > 0;) *out++ = *p++;
      break;
    case 4:
      for (int x = x0; n-- > 0; ++x) *out++ = (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4);
      break;
    case 1:
      for (int x = x0; n-- > 0; ++x) *out++ = (r[x >> 3] >> (7 - (x & 7))) & 1;
      break;
  }
}

void WriteRow(Surface& s, int x0, int y, int n, const uint32_t* in) {
  uint8_t* r = s.Row(y);
  switch (s.bpp) {
    case 32: memcpy(r + (size_t)x0 * 4, in, (size_t)n * 4); break;
    case 24:
      for (uint8_t* p = r + (size_t)x0 * 3; n-- > 0; p += 3, ++in) {
        p[0] = (uint8_t)*in;
        p[1] = (uint8_t)(*in >> 8);
        p[2] = (uint8_t)(*in >> 16);
      }
      break;
    case 16:
      for (uint8_t* p = r + (size_t)x0 * 2; n-- > 0; p += 2, ++in) {
        p[0] = (uint8_t)*in;
        p[1] = (uint8_t)(*in >> 8);
      }
      break;
    case 8:
      for (uint8_t* p = r + x0; n-- > 0;) *p++ = (uint8_t)*in++;
      break;
    case 4:
      for (int x = x0; n-- > 0; ++x, ++in) {
        uint8_t& b = r[x >> 1];
        b = (x & 1) ? (uint8_t)((b & 0xF0) | (*in & 0x0F)) : (uint8_t)((b & 0x0F) | ((*in & 0x0F) << 4));
      }
      break;
    case 1:
      for (int x = x0; n-- > 0; ++x, ++in) {
        uint8_t bit = (uint8_t)(0x80 >> (x & 7));
        r[x >> 3] = (*in & 1) ? (uint8_t)(r[x >> 3] | bit) : (uint8_t)(r[x >> 3] & ~bit);
      }
      break;
  }
}

// Bytes from the start of a BITMAPINFO that DibFormat reads: the header,
// the masks and the colour table of a palette image. 0 when the header
// cannot hold its own masks.
size_t DibFormatBytes(const BITMAPINFOHEADER& h, UINT usage) {
  if (h.biSize == sizeof(BITMAPCOREHEADER)) return sizeof(BITMAPCOREHEADER) + (size_t)DibColorCount(h) * 3;
  size_t n = h.biSize;
  if (h.biCompression == BI_BITFIELDS) {
    // The masks follow a plain header and sit inside every later one.
    if (h.biSize == sizeof(BITMAPINFOHEADER)) n += kMaskBytes;
    else if (h.biSize < sizeof(BITMAPINFOHEADER) + kMaskBytes) return 0;
  }
  if (h.biBitCount <= 8) n += (size_t)DibColorCount(h) * (usage == DIB_PAL_COLORS ? 2 : 4);
  return n;
}

}  // namespace

UINT PaletteEntries(WORD bpp, DWORD clrUsed) {
  UINT max = 1u << bpp;
  return clrUsed && clrUsed < max ? (UINT)clrUsed : max;
}

UINT DibColorCount(const BITMAPINFOHEADER& h) {
  if (h.biSize == sizeof(BITMAPCOREHEADER)) {
    auto& c = reinterpret_cast<const BITMAPCOREHEADER&>(h);
    return c.bcBitCount <= 8 ? 1u << c.bcBitCount : 0;
  }
  if (h.biBitCount <= 8) return PaletteEntries(h.biBitCount, h.biClrUsed);
  return (UINT)h.biClrUsed;
}

size_t DibHeaderSize(const BITMAPINFO* bmi, UINT usage) {
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize == sizeof(BITMAPCOREHEADER)) return sizeof(BITMAPCOREHEADER) + (size_t)DibColorCount(h) * 3;
  size_t size = h.biSize + (size_t)DibColorCount(h) * (usage == DIB_PAL_COLORS ? 2 : 4);
  if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) size += kMaskBytes;
  return size;
}

bool DibFormat(const BITMAPINFO* bmi, UINT usage, Surface& s, size_t infoBytes) {
  if (!bmi || infoBytes < sizeof(DWORD)) return false;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  bool core = h.biSize == sizeof(BITMAPCOREHEADER);
  if (core ? infoBytes < sizeof(BITMAPCOREHEADER)
           : h.biSize < sizeof(BITMAPINFOHEADER) || infoBytes < sizeof(BITMAPINFOHEADER))
    return false;
  // Every table is checked against the bytes there are before it is read.
  size_t need = DibFormatBytes(h, usage);
  if (need == 0 || need > infoBytes) return false;
  const uint8_t* table = reinterpret_cast<const uint8_t*>(bmi) + h.biSize;
  if (core) {
    auto& c = reinterpret_cast<const BITMAPCOREHEADER&>(h);
    s.width = c.bcWidth;
    s.height = c.bcHeight;
    s.topDown = false;
    s.bpp = c.bcBitCount;
    s.palette.clear();
    for (UINT i = 0; i < DibColorCount(h); ++i)
      s.palette.push_back(RGBQUAD{table[i * 3], table[i * 3 + 1], table[i * 3 + 2], 0});
  } else {
    // Heights count either way from zero; INT_MIN has no positive twin.
    if (h.biWidth < 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 || h.biHeight < -kMaxDibSide ||
        h.biHeight > kMaxDibSide)
      return false;
    s.width = h.biWidth;
    s.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    s.topDown = h.biHeight < 0;
    s.bpp = h.biBitCount;
    s.palette.clear();
    s.masks[0] = s.masks[1] = s.masks[2] = 0;
    const uint8_t* colors = table;
    if (h.biCompression == BI_BITFIELDS) {
      const uint8_t* m = h.biSize == sizeof(BITMAPINFOHEADER) ? table : reinterpret_cast<const uint8_t*>(bmi) + 40;
      memcpy(s.masks, m, kMaskBytes);
      if (h.biSize == sizeof(BITMAPINFOHEADER)) colors += kMaskBytes;
    }
    if (h.biBitCount <= 8) {
      UINT n = DibColorCount(h);
      for (UINT i = 0; i < n; ++i) {
        if (usage == DIB_PAL_COLORS) {
          WORD idx;
          memcpy(&idx, colors + i * 2, 2);
          const BYTE* c = kVga[idx & 15];
          s.palette.push_back(RGBQUAD{c[2], c[1], c[0], 0});
        } else {
          RGBQUAD q;
          memcpy(&q, colors + i * 4, 4);
          q.rgbReserved = 0;
          s.palette.push_back(q);
        }
      }
      while (s.palette.size() < (1u << h.biBitCount)) s.palette.push_back(RGBQUAD{0, 0, 0, 0});
    }
    if (s.bpp == 16 && !s.masks[0]) {
      s.masks[0] = 0x7C00;
      s.masks[1] = 0x03E0;
      s.masks[2] = 0x001F;
    }
    if (s.bpp == 32 && s.masks[0] == 0xFF0000 && s.masks[1] == 0xFF00 && s.masks[2] == 0xFF) s.masks[0] = s.masks[1] = s.masks[2] = 0;
  }
  if (s.bpp != 1 && s.bpp != 4 && s.bpp != 8 && s.bpp != 16 && s.bpp != 24 && s.bpp != 32) return false;
  s.stride = DibStride(s.width, s.bpp);
  s.dib = true;
  return true;
}

std::shared_ptr<Surface> SurfaceFromDib(const BITMAPINFO* bmi, const void* bits, UINT usage, size_t infoBytes,
                                        size_t bitsBytes) {
  Surface fmt;
  if (!DibFormat(bmi, usage, fmt, infoBytes) || !bits) return nullptr;
  DWORD comp = bmi->bmiHeader.biSize == sizeof(BITMAPCOREHEADER) ? BI_RGB : bmi->bmiHeader.biCompression;
  if (!CompressionFits(comp, fmt.bpp)) return nullptr;
  bool rle = comp == BI_RLE8 || comp == BI_RLE4;
  size_t pixelBytes = (size_t)fmt.stride * fmt.height;
  if (!rle && pixelBytes > bitsBytes) return nullptr;
  // The stream's own size where the header gives it, never more than there
  // is; a stream too short to write the picture it claims is refused.
  DWORD declared = bmi->bmiHeader.biSizeImage;
  size_t rleBytes = declared ? std::min((size_t)declared, bitsBytes)
                             : (bitsBytes != kDibSizeUnknown ? bitsBytes : pixelBytes);
  if (rle && (uint64_t)fmt.width * (uint64_t)fmt.height > RlePixelsAtMost(rleBytes)) return nullptr;
  auto s = NewSurface(fmt.width, fmt.height, fmt.bpp);
  s->topDown = fmt.topDown;
  s->palette = fmt.palette;
  memcpy(s->masks, fmt.masks, sizeof fmt.masks);
  s->dib = true;
  if (rle) {
    s->topDown = false;
    DecodeRle(static_cast<const uint8_t*>(bits), rleBytes, *s, comp == BI_RLE4);
  } else {
    memcpy(s->bits, bits, pixelBytes);
  }
  return s;
}

void CopyPixels(const Surface& src, int sx, int sy, Surface& dst, int dx, int dy, int w, int h) {
  if (w <= 0 || h <= 0) return;
  bool same = src.bpp == dst.bpp && src.bpp >= 16 && src.masks[0] == dst.masks[0] && src.masks[1] == dst.masks[1];
  if (src.bpp == dst.bpp && src.bpp <= 8 && src.palette.size() == dst.palette.size() &&
      (src.palette.empty() || !memcmp(src.palette.data(), dst.palette.data(), src.palette.size() * 4)))
    same = true;
  // Whole bytes of the same format are copied as they are.
  if (same && src.bpp >= 8) {
    const size_t bytes = (size_t)w * (size_t)(src.bpp / 8);
    for (int y = 0; y < h; ++y)
      memmove(dst.Row(dy + y) + (size_t)dx * (dst.bpp / 8), src.Row(sy + y) + (size_t)sx * (src.bpp / 8), bytes);
    return;
  }
  // Otherwise a row at a time: its raw values read, each converted (a
  // palette's through a table of its entries made once), and written.
  std::vector<uint32_t> row((size_t)w);
  std::vector<uint32_t> table;
  if (!same && src.bpp <= 8) {
    table.resize((size_t)1 << src.bpp);
    for (uint32_t i = 0; i < table.size(); ++i) table[i] = dst.FromColor(src.ToColor(i));
  }
  for (int y = 0; y < h; ++y) {
    ReadRow(src, sx, sy + y, w, row.data());
    if (!table.empty()) {
      for (uint32_t& v : row) v = table[v];
    } else if (!same) {
      uint32_t from = row[0], to = dst.FromColor(src.ToColor(row[0]));
      for (uint32_t& v : row) {
        if (v != from) {
          from = v;
          to = dst.FromColor(src.ToColor(v));
        }
        v = to;
      }
    }
    WriteRow(dst, dx, dy + y, w, row.data());
  }
}

}  // namespace platform
