// Window DCs: DCs over a top-level window's backing surface with the
// window's origin and visible region, kept current as windows move.
#pragma once

#include "platform/user/core.h"

namespace platform::user {

// The DC BeginPaint hands out: the client area clipped to `paint` (client
// coordinates).
HDC GetPaintDC(HWND hwnd, const Region& paint);
// Any geometry change: every open window DC recomputes its origin and clip
// before its next drawing call.
void BumpGeometry();

}  // namespace platform::user
