// Row-wise blits between 32-bit surfaces: nearest-neighbour and halftone
// stretching and alpha blending, for the cases where source and destination
// share the raw format. Each one yields exactly what the per-pixel loops in
// blit.cpp yield for the same arguments; the callers decide when they apply.
#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace platform {

// Where a destination rectangle (surface pixels) takes its source from.
struct StretchMap {
  RECT dr;                  // destination, normalised
  int xs, ys, ws, hs;       // source rectangle, ws and hs positive
  bool flipX, flipY;
};

// Whether two surfaces' bits share memory (a blit would read what it writes).
bool SurfacesOverlap(const Surface& a, const Surface& b);

// Nearest-neighbour stretch through a ternary operation that reads no
// pattern (`rop` the index byte). Both surfaces 32 bpp with the same raw format.
void StretchNearest32(Surface& d, const Surface& s, const Region& area, const StretchMap& m, uint32_t rop);

// Halftone shrink: each destination pixel the truncated average of its source
// box (alpha included). Both surfaces 32 bpp without channel masks.
void StretchHalftone32(Surface& d, const Surface& s, const Region& area, const StretchMap& m, uint32_t rop);

// Source-over blend of a premultiplied source (see BlendRow32), scaled by
// nearest neighbour when the sizes differ. No flipping.
void AlphaBlend32(Surface& d, const Surface& s, const Region& area, const StretchMap& m, uint32_t sca,
                  bool perPixel);

// Nearest-neighbour copy that leaves out source pixels whose colour bits
// equal `rawKey`. Both surfaces 32 bpp without channel masks; no flipping.
void TransparentBlt32(Surface& d, const Surface& s, const Region& area, const StretchMap& m, uint32_t rawKey);

}  // namespace platform
