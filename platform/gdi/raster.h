// The raster core: what a fill writes (a solid value or a tiled pattern,
// combined with the destination by a binary raster operation) and the span
// and region fills every primitive ends in.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/dc.h"

namespace platform {

struct Paint {
  bool none = false;  // a null pen or brush: nothing is written
  int rop2 = R2_COPYPEN;
  uint32_t solid = 0;
  bool pattern = false;
  std::vector<uint32_t> pat;     // raw values, pw x ph
  std::vector<uint8_t> patMask;  // empty, or 1 where the pattern draws (hatch on a transparent background)
  int pw = 0, ph = 0;
  int ox = 0, oy = 0;  // surface position of pattern cell (0,0)
};

uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dst);
// The ternary operation `rop` (the index byte) on pattern, source, destination.
uint32_t ApplyRop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d);
// Whether a ternary operation reads the pattern, the source or the destination.
bool RopUsesPattern(uint32_t rop);
bool RopUsesSource(uint32_t rop);
bool RopUsesDest(uint32_t rop);

Paint SolidPaint(const Surface& s, COLORREF c, int rop2);
// The paint of a brush in a DC (pattern origin from the brush origin).
Paint BrushPaint(const DcObj& dc, const BrushObj* brush, int rop2);
Paint DcBrushPaint(const DcObj& dc);

// One span [x0, x1) of row y, unclipped.
void FillSpan(Surface& s, int y, int x0, int x1, const Paint& p);
// Fills `shape` (surface coordinates) within `clip`; adds the touched area.
void FillRegion(Surface& s, const Region& shape, const Region& clip, const Paint& p, RECT* touched);
void FillRectClipped(Surface& s, RECT r, const Region& clip, const Paint& p, RECT* touched);
// The same within one rectangle (surface coordinates).
void FillRectClipped(Surface& s, RECT r, const RECT& clip, const Paint& p, RECT* touched);
// Puts one pixel through the paint, if inside the clip.
void PlotClipped(Surface& s, int x, int y, const Region& clip, const Paint& p, RECT* touched);

void UnionRect(RECT* acc, const RECT& r);

// Steps a thin line from a to b, leaving out b, calling plot(x, y) for each
// of its pixels in order.
template <class Plot>
void StepThinLine(POINT a, POINT b, Plot&& plot) {
  const int dx = a.x < b.x ? b.x - a.x : a.x - b.x, dy = a.y < b.y ? b.y - a.y : a.y - b.y;
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  const int n = dx > dy ? dx : dy;
  int err = (dx > dy ? dx : -dy) / 2;
  int x = a.x, y = a.y;
  for (int i = 0; i < n; ++i) {
    plot(x, y);
    const int e2 = err;
    if (e2 > -dx) {
      err -= dy;
      x += sx;
    }
    if (e2 < dy) {
      err += dx;
      y += sy;
    }
  }
}

// Shapes to regions, in the coordinates of the points given.
// A pixel is inside a shape when its sample point is: its top-left corner
// for polygons of whole points (as GDI's polygon fill: a slanted edge
// leaves no gap next to the outline a one-pixel pen draws), its centre
// for the outlines of wide pens.
constexpr double kSampleAtCorner = 0.0;
constexpr double kSampleAtCentre = 0.5;
// Polygons of whole points sample at pixel corners: the left and top edges
// are in, the right and bottom edges stay out.
Region PolygonRegion(const std::vector<std::vector<POINT>>& polys, int fillMode);
Region PolygonRegionF(const std::vector<std::vector<std::array<double, 2>>>& polys, int fillMode,
                      double sample = kSampleAtCentre);
// The ellipse inscribed in [l, r) x [t, b).
Region EllipseRegion(int l, int t, int r, int b);
Region RoundRectRegion(int l, int t, int r, int b, int ew, int eh);

}  // namespace platform
