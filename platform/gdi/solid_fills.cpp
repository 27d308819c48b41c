// Runs of solid fills through one hold of the DC: a background with its
// edges, the four sides of a 3D frame.
#include "platform/gdi/solid_fill.h"
#include "platform/gdi/userdraw.h"
#include "platform/gdi/userpaint.h"

namespace platform {

BOOL FillSolidColors(HDC hdc, const SolidFill* fills, size_t count) {
  if (!fills && count) return FALSE;
  DcLock dc(hdc, DcLock::kCover);
  if (!dc) return FALSE;
  if (!dc->surf) return FALSE;
  RECT box;
  if (dc->ClipSurfaceRect(&box)) {
    // A clip of one rectangle (or nothing): each fill is cut by it without
    // building a region.
    for (size_t i = 0; i < count; ++i) {
      const RECT r = SurfaceRect(*dc, fills[i].rect);
      SettleOwedClear(*dc, r, box);
      FillSurfaceRect(dc, r, SolidPaint(*dc->surf, fills[i].color, R2_COPYPEN), box);
    }
    return TRUE;
  }
  const Region clip = dc->ClipSurface();
  for (size_t i = 0; i < count; ++i) {
    const RECT r = SurfaceRect(*dc, fills[i].rect);
    SettleOwedClear(*dc, r, clip);
    FillSurfaceRect(dc, r, SolidPaint(*dc->surf, fills[i].color, R2_COPYPEN), clip);
  }
  return TRUE;
}

}  // namespace platform
