// Blending straight from a bitmap: what AlphaBlend does with a memory DC
// that holds the bitmap, without selecting it into one. A painter that
// draws many small images out of one strip (icons) saves selecting and
// deselecting the strip around every image.
#pragma once

#include "platform/gdi/gdidefs.h"

namespace platform {

// As AlphaBlend, with the source rectangle in the bitmap's pixels. False,
// with nothing drawn, for a handle that is not a bitmap or a source
// rectangle outside it.
BOOL AlphaBlendBitmap(HDC hdst, int x, int y, int w, int h, HBITMAP hsrc, int xs, int ys, int ws, int hs,
                      BLENDFUNCTION bf);

}  // namespace platform
