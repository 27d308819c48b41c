// Lines and outlines with the DC's pen: thin styled lines that leave out
// their end point, wide lines as filled outlines, and the paths that record
// figures between BeginPath and EndPath.
#pragma once

#include "platform/gdi/raster.h"

namespace platform {

struct PenInfo {
  bool none = true;
  bool wide = false;  // width > 1: drawn as an area
  int width = 1;      // device units
  int style = PS_SOLID;
  DWORD endcap = PS_ENDCAP_ROUND, join = PS_JOIN_ROUND;
  bool insideFrame = false;
  std::vector<int> dashes;  // on/off runs for styled thin pens, empty for solid
  Paint paint;
  Paint gap;  // the background in the gaps of styled lines (none when transparent)
};

PenInfo CurrentPen(const DcObj& dc);

// Draws a polyline in surface coordinates with the pen. A thin pen leaves
// out the last point; `closed` joins the last point to the first.
void StrokePolyline(DcLock& dc, const PenInfo& pen, const std::vector<POINT>& pts, bool closed,
                    const Region& clip);
// The area a wide pen covers along a polyline (surface coordinates).
Region WidePolylineRegion(const PenInfo& pen, const std::vector<POINT>& pts, bool closed);

// Adds a figure to an open path (device coordinates, surface offset removed).
void PathAdd(DcObj& dc, const std::vector<POINT>& pts, bool closed, bool moveFirst = true);

// Cubic Bézier flattening: appends the points after p0.
void FlattenBezier(POINT p0, POINT p1, POINT p2, POINT p3, std::vector<POINT>& out);

}  // namespace platform
