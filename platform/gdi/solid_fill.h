// A rectangle filled with one colour, as an opaque text background fills it
// (ExtTextOut with ETO_OPAQUE and no text), in one call that leaves the
// DC's background colour as it was: the class library's solid fills.
#pragma once

#include "platform/gdi/gdidefs.h"

namespace platform {

// Fills the logical rectangle through the DC's clip; a fill that covers the
// pixels a reused buffer owes a clear (OweClear) settles them.
BOOL FillSolidColor(HDC hdc, const RECT& logical, COLORREF clr);

}  // namespace platform
