// Row kernels on contiguous 32-bit pixels: the inner loops of fills, blits
// and blends, written once so the common cases run over whole rows instead of
// pixel by pixel. Each kernel gives exactly the result of the per-pixel code
// it stands for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// n copies of v from p on.
void Fill32(uint32_t* p, int n, uint32_t v);
// The same over h rows of n pixels, each next row `stride` pixels on: the
// way is chosen once for the rectangle, and a narrow one (a frame's edge)
// is stored pixel by pixel without a call per row.
void FillRect32(uint32_t* p, ptrdiff_t stride, int n, int h, uint32_t v);

// d[i] = s[i] with the top byte cleared: pixels that may carry alpha onto
// a surface whose pixels carry none (a window's onto the screen).
void CopyColor32(uint32_t* d, const uint32_t* s, int n);

// Source-over of premultiplied 32-bit pixels, channel by channel:
//   s' = s * sca / 255 (truncated; skipped when sca is 255)
//   d  = min(255, s' + (d * inv + 127) / 255)
// with inv = 255 - s'.alpha when perPixel, else 255 - sca.
void BlendRow32(uint32_t* d, const uint32_t* s, int n, uint32_t sca, bool perPixel);
// The same over h rows of n pixels: each next row `dStride` destination
// and `sStride` source pixels on (an image's rows into a bitmap's).
void BlendRect32(uint32_t* d, ptrdiff_t dStride, const uint32_t* s, ptrdiff_t sStride, int n, int h, uint32_t sca,
                 bool perPixel);

// A weighted mix of two byte runs, byte by byte (a cross-fade between two
// images of the same size): d[i] = (b[i] * w + a[i] * (255 - w)) >> 8 for
// a weight w of 0..255. d may be a or b.
void MixBytes(uint8_t* d, const uint8_t* a, const uint8_t* b, size_t n, uint32_t w);

// sums[i] += src[i] for n bytes: a box's column sums over the rows of a
// halftone shrink, sixteen bits holding up to kByteRowsIn16 rows of bytes.
constexpr int kByteRowsIn16 = 257;
void AddBytesTo16(uint16_t* sums, const uint8_t* src, size_t n);

// out[i] = src[cols[i]] for a row of n pixels; every column in [0, srcWidth)
// and the columns not decreasing (a nearest-neighbour stretch's table).
void GatherRow32(uint32_t* out, const uint32_t* src, int srcWidth, const int* cols, int n);

// Text colour c = 0x00RRGGBB over a row by coverage (0..255), channel by
// channel: d += (c - d) * a / 255 truncated toward zero, the alpha byte
// cleared; pixels with no coverage stay as they are.
void CoverageRow32(uint32_t* d, const uint8_t* cov, int n, uint32_t c);
// The same over h rows of w pixels: each next row of pixels `stride`
// pixels on, of coverage `covStride` bytes on.
void CoverageRect32(uint32_t* d, ptrdiff_t stride, const uint8_t* cov, ptrdiff_t covStride, int w, int h, uint32_t c);

// Whether the drawing layer may take its row-wise fast paths. Always on in
// the program; tests switch it off to compare against the general paths.
bool FastPathsEnabled();
void SetFastPathsEnabled(bool on);
// Whether the kernels may take the processor's 256-bit vectors where it has
// them. Always on in the program; tests switch it off to run the paths a
// processor without them takes.
void SetWideVectorsEnabled(bool on);

}  // namespace platform
