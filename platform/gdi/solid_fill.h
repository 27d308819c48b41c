// A rectangle filled with one colour, as an opaque text background fills it
// (ExtTextOut with ETO_OPAQUE and no text), in one call that leaves the
// DC's background colour as it was: the class library's solid fills.
#pragma once

#include "platform/gdi/gdidefs.h"

namespace platform {

// Fills the logical rectangle through the DC's clip; a fill that covers the
// pixels a reused buffer owes a clear (OweClear) settles them.
BOOL FillSolidColor(HDC hdc, const RECT& logical, COLORREF clr);

// One rectangle (logical) of a run of solid fills and its colour.
struct SolidFill {
  RECT rect;
  COLORREF color;
};

// The fills one after another, each as FillSolidColor makes it, under one
// hold of the DC: a background and its edges, a 3D frame.
BOOL FillSolidColors(HDC hdc, const SolidFill* fills, size_t count);

}  // namespace platform
