#include "platform/gdi/dib.h"

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

const BYTE kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                          {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                          {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                          {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// Expands RLE8/RLE4 data into a bottom-up 8 or 4 bpp surface.
void DecodeRle(const uint8_t* p, size_t size, Surface& s, bool rle4) {
  int x = 0, y = 0;  // y counts from the bottom
  size_t i = 0;
  auto put = [&](int v) {
    if (x < s.width && y < s.height) s.Put(x, s.height - 1 - y, (uint32_t)v);
    ++x;
  };
  while (i + 1 < size) {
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
      x += p[i];
      y += p[i + 1];
      i += 2;
    } else {
      int bytes = rle4 ? (v + 1) / 2 : v;
      if (i + bytes > size) return;
      for (int k = 0; k < v; ++k) put(rle4 ? ((k & 1) ? (p[i + k / 2] & 15) : (p[i + k / 2] >> 4)) : p[i + k]);
      i += (bytes + 1) & ~1;
    }
  }
}

}  // namespace

int DibColorCount(const BITMAPINFOHEADER& h) {
  if (h.biSize == sizeof(BITMAPCOREHEADER)) {
    auto& c = reinterpret_cast<const BITMAPCOREHEADER&>(h);
    return c.bcBitCount <= 8 ? 1 << c.bcBitCount : 0;
  }
  if (h.biBitCount <= 8) {
    int max = 1 << h.biBitCount;
    return h.biClrUsed && (int)h.biClrUsed < max ? (int)h.biClrUsed : max;
  }
  return (int)h.biClrUsed;
}

size_t DibHeaderSize(const BITMAPINFO* bmi, UINT usage) {
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize == sizeof(BITMAPCOREHEADER)) return 12 + DibColorCount(h) * 3;
  size_t size = h.biSize + (size_t)DibColorCount(h) * (usage == DIB_PAL_COLORS ? 2 : 4);
  if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) size += 12;
  return size;
}

bool DibFormat(const BITMAPINFO* bmi, UINT usage, Surface& s) {
  if (!bmi) return false;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  const uint8_t* table = reinterpret_cast<const uint8_t*>(bmi) + h.biSize;
  if (h.biSize == sizeof(BITMAPCOREHEADER)) {
    auto& c = reinterpret_cast<const BITMAPCOREHEADER&>(h);
    s.width = c.bcWidth;
    s.height = c.bcHeight;
    s.topDown = false;
    s.bpp = c.bcBitCount;
    s.palette.clear();
    for (int i = 0; i < DibColorCount(h); ++i)
      s.palette.push_back(RGBQUAD{table[i * 3], table[i * 3 + 1], table[i * 3 + 2], 0});
  } else {
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return false;
    if (h.biWidth < 0 || h.biWidth > 0x8000 || h.biHeight == 0 || std::abs(h.biHeight) > 0x8000) return false;
    s.width = h.biWidth;
    s.height = std::abs(h.biHeight);
    s.topDown = h.biHeight < 0;
    s.bpp = h.biBitCount;
    s.palette.clear();
    s.masks[0] = s.masks[1] = s.masks[2] = 0;
    const uint8_t* colors = table;
    if (h.biCompression == BI_BITFIELDS) {
      const uint8_t* m = h.biSize == sizeof(BITMAPINFOHEADER) ? table : reinterpret_cast<const uint8_t*>(bmi) + 40;
      memcpy(s.masks, m, 12);
      if (h.biSize == sizeof(BITMAPINFOHEADER)) colors += 12;
    }
    if (h.biBitCount <= 8) {
      int n = DibColorCount(h);
      for (int i = 0; i < n; ++i) {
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
      while ((int)s.palette.size() < (1 << h.biBitCount)) s.palette.push_back(RGBQUAD{0, 0, 0, 0});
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

std::shared_ptr<Surface> SurfaceFromDib(const BITMAPINFO* bmi, const void* bits, UINT usage) {
  Surface fmt;
  if (!DibFormat(bmi, usage, fmt) || !bits) return nullptr;
  auto s = NewSurface(fmt.width, fmt.height, fmt.bpp);
  s->topDown = fmt.topDown;
  s->palette = fmt.palette;
  memcpy(s->masks, fmt.masks, sizeof fmt.masks);
  s->dib = true;
  DWORD comp = bmi->bmiHeader.biSize == sizeof(BITMAPCOREHEADER) ? BI_RGB : bmi->bmiHeader.biCompression;
  if (comp == BI_RLE8 || comp == BI_RLE4) {
    s->topDown = false;
    size_t size = bmi->bmiHeader.biSizeImage ? bmi->bmiHeader.biSizeImage : (size_t)s->stride * s->height;
    DecodeRle(static_cast<const uint8_t*>(bits), size, *s, comp == BI_RLE4);
  } else {
    memcpy(s->bits, bits, (size_t)s->stride * s->height);
  }
  return s;
}

void CopyPixels(const Surface& src, int sx, int sy, Surface& dst, int dx, int dy, int w, int h) {
  bool same = src.bpp == dst.bpp && src.bpp >= 16 && src.masks[0] == dst.masks[0] && src.masks[1] == dst.masks[1];
  if (src.bpp == dst.bpp && src.bpp <= 8 && src.palette.size() == dst.palette.size() &&
      (src.palette.empty() || !memcmp(src.palette.data(), dst.palette.data(), src.palette.size() * 4)))
    same = true;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = src.Get(sx + x, sy + y);
      dst.Put(dx + x, dy + y, same ? v : dst.FromColor(src.ToColor(v)));
    }
}

}  // namespace platform
