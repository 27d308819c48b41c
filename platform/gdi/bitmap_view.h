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

// Marks `rc` of a memory DC's 32-bit bitmap (its pixel coordinates) as
// zero-filled, without writing it yet: the pixels are cleared before the
// first call that draws on or reads them, or never, when that call is an
// opaque fill covering them all (FillSolidColor). Any bitmap selected
// instead, the bitmap asked for (GetCurrentObject), or the DC deleted pays
// first. False, with nothing owed, for any other DC or bitmap.
bool OweClear(HDC hdc, const RECT& rc);

}  // namespace platform
