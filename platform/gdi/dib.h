// Device-independent bitmaps: reading a BITMAPINFO and its bits into a
// surface, and writing a surface back in a caller's DIB layout.
#pragma once

#include <memory>

#include "platform/gdi/surface.h"

namespace platform {

// Colour-table entries a header declares (0 for 16/24/32 bpp without
// BI_BITFIELDS), and the bytes of header plus table.
int DibColorCount(const BITMAPINFOHEADER& h);
size_t DibHeaderSize(const BITMAPINFO* bmi, UINT usage);
// Row stride of a DIB of this width and depth.
inline int DibStride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

// A surface with the DIB's own format (depth, colour table, masks, row
// order) that copies the bits; null on a malformed header. RLE bitmaps are
// expanded to 8 or 4 bpp.
std::shared_ptr<Surface> SurfaceFromDib(const BITMAPINFO* bmi, const void* bits, UINT usage);
// Fills a surface's format fields from a header (no bits).
bool DibFormat(const BITMAPINFO* bmi, UINT usage, Surface& s);

// Copies the colour of each pixel of `src` into `dst` (any formats) at the
// given offsets; no raster operation.
void CopyPixels(const Surface& src, int sx, int sy, Surface& dst, int dx, int dy, int w, int h);

}  // namespace platform
