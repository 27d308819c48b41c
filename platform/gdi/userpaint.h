// Small drawing helpers for the user32 functions: they take a locked DC and
// logical rectangles, and fill through the DC's clip without touching its
// selected objects.
#pragma once

#include "platform/gdi/raster.h"

namespace platform {

// A logical rectangle in surface coordinates, normalised.
RECT SurfaceRect(const DcObj& dc, const RECT& logical);
// One logical unit in device pixels (1 in MM_TEXT).
int DeviceUnit(const DcObj& dc);

// Fills a logical rectangle with a colour, a brush, or a raw paint.
void FillColor(DcLock& dc, const RECT& logical, COLORREF c);
void FillPaint(DcLock& dc, const RECT& logical, const Paint& p);
// A surface-coordinate rectangle, already clipped by the caller's region.
void FillSurfaceRect(DcLock& dc, const RECT& surfaceRect, const Paint& p, const Region& clip);
// The same through a clip of one rectangle (empty: nothing is drawn).
void FillSurfaceRect(DcLock& dc, const RECT& surfaceRect, const Paint& p, const RECT& clipBox);

// Fills in logical coordinates with the clip computed once, for the
// functions that draw many small pieces.
class Canvas {
 public:
  explicit Canvas(DcLock& dc);
  bool Ok() const { return ok_; }
  void Fill(const RECT& logical, COLORREF c);
  void Fill(const RECT& logical, const Paint& p);
  void Pixel(int x, int y, COLORREF c) { Fill(RECT{x, y, x + 1, y + 1}, c); }
  Paint Solid(COLORREF c) const;
  DcLock& dc() { return dc_; }

 private:
  DcLock& dc_;
  // The clip as one rectangle when it is one (the usual case), so that the
  // pieces are filled without a region; otherwise as a region.
  bool simple_ = false;
  RECT box_{0, 0, 0, 0};
  Region clip_;
  bool ok_ = false;
};

inline RECT Rc(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace platform
