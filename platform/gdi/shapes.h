// Closed shapes (Rectangle, Ellipse, RoundRect, Polygon and the arcs) live
// in shapes.cpp behind the GDI entry points; this header holds what the
// tests reach besides them.
#pragma once

#include "platform/gdi/gdidefs.h"

namespace platform {

// A polygon filled and outlined in one colour, the pixels Polygon gives
// with DC_PEN and DC_BRUSH set to it, in one DC call: the arrows and
// triangles of bars and menus. The DC's pen, brush and their colours stay
// as they were.
BOOL PolygonInColor(HDC hdc, const POINT* pts, int count, COLORREF clr);

// Small polygons (one figure of a few points, a clip of one rectangle, a
// pen no wider than a pixel) are filled straight from their edges, without
// building a region; the same pixels come out either way. On by default;
// the tests turn it off to draw the general way for comparison.
void SetSmallPolygonFastPath(bool on);

}  // namespace platform
