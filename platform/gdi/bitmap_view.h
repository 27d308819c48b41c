// Bitmaps that share another bitmap's bits: a view shows the top-left
// width x height pixels of a larger bitmap, row for row, so a caller that
// reuses one big off-screen bitmap can hand out bitmaps of the sizes asked
// for without making and zero-filling new bits each time. Drawing on the
// view draws on the larger bitmap; the view keeps those bits alive.
#pragma once

#include "platform/gdi/gdidefs.h"

namespace platform {

// A device-dependent bitmap over the top-left part of `whole`, or null when
// `whole` is not a bitmap or is smaller than asked. Delete it with
// DeleteObject like any bitmap.
HBITMAP CreateBitmapView(HBITMAP whole, int width, int height);

}  // namespace platform
