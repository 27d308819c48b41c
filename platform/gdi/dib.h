// Device-independent bitmaps: reading a BITMAPINFO and its bits into a
// surface, and writing a surface back in a caller's DIB layout.
#pragma once

#include <memory>

#include "platform/gdi/surface.h"

namespace platform {

// Bytes of a DIB's header and tables, or of its bits, when nothing says how
// many there are: the structures a program hands to the API, taken on trust
// as the platform takes them. Data from files and resources always carry
// their size.
constexpr size_t kDibSizeUnknown = static_cast<size_t>(-1);

// Colour-table entries of a palette image of `bpp` bits (1..8): the declared
// count when it is smaller than the depth allows, else the depth's.
UINT PaletteEntries(WORD bpp, DWORD clrUsed);
// Colour-table entries a header declares (0 for 16/24/32 bpp without
// BI_BITFIELDS), and the bytes of header plus table.
UINT DibColorCount(const BITMAPINFOHEADER& h);
size_t DibHeaderSize(const BITMAPINFO* bmi, UINT usage);
// Row stride of a DIB of this width and depth.
inline int DibStride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

// A surface with the DIB's own format (depth, colour table, masks, row
// order) that copies the bits; null on a malformed header, or when the
// header's tables need more than `infoBytes` bytes or the bits more than
// `bitsBytes`. RLE bitmaps are expanded to 8 or 4 bpp from the bytes there
// are.
std::shared_ptr<Surface> SurfaceFromDib(const BITMAPINFO* bmi, const void* bits, UINT usage,
                                        size_t infoBytes = kDibSizeUnknown, size_t bitsBytes = kDibSizeUnknown);
// Fills a surface's format fields from a header (no bits); false on a
// malformed header or one whose masks and colour table need more than
// `infoBytes` bytes.
bool DibFormat(const BITMAPINFO* bmi, UINT usage, Surface& s, size_t infoBytes = kDibSizeUnknown);

// Copies the colour of each pixel of `src` into `dst` (any formats) at the
// given offsets; no raster operation.
void CopyPixels(const Surface& src, int sx, int sy, Surface& dst, int dx, int dy, int w, int h);

}  // namespace platform
