// The blit engine: copies (and stretches) a source surface into a DC through
// a ternary raster operation, with the platform's colour conversions between
// monochrome and colour bitmaps.
#pragma once

#include "platform/gdi/raster.h"

namespace platform {

struct BlitSource {
  const Surface* surf = nullptr;
  COLORREF bkColor = RGB(255, 255, 255);  // the source DC's background (colour to mono)
  bool dibColors = false;                 // a monochrome DIB uses its colour table
};

// Destination rectangle in logical units; source rectangle in source pixels
// (y down). A null source means a pattern-only operation.
bool BlitCore(DcLock& dst, int x, int y, int w, int h, const BlitSource& src, int xs, int ys, int ws, int hs,
              DWORD rop);

// The raw destination value for a source raw value.
struct ColorConverter {
  ColorConverter(const Surface& src, const Surface& dst, const DcObj& dstDc, const BlitSource& info);
  uint32_t operator()(uint32_t v) const {
    if (identity) return v;
    if (table.size()) return table[v & 0xFF];
    return dst.FromColor(src.ToColor(v));
  }
  const Surface& src;
  const Surface& dst;
  bool identity = false;
  std::vector<uint32_t> table;
  bool toMono = false;
  COLORREF srcBk = 0;
};

// The pattern value of a paint at surface position (x, y).
inline uint32_t PaintAt(const Paint& p, int x, int y) {
  if (!p.pattern) return p.solid;
  int px = ((x - p.ox) % p.pw + p.pw) % p.pw, py = ((y - p.oy) % p.ph + p.ph) % p.ph;
  return p.pat[(size_t)py * p.pw + px];
}

}  // namespace platform
