// Rectangles of user32: fills (also with the system-colour pseudo-brushes),
// frames, inversions and the dotted focus rectangle.
#include <algorithm>

#include "platform/gdi/solid_fill.h"
#include "platform/gdi/userdraw.h"
#include "platform/gdi/userpaint.h"
#include "platform/kernel/replaceable.h"

namespace platform {

// Goes from logical to device coordinates through the mapping, then adds the DC's origin on the
// surface; the surface fills below expect this second form.
RECT SurfaceRect(const DcObj& dc, const RECT& logical) {
  RECT d = dc.ToDeviceRect(logical);
  return RECT{d.left + dc.origin.x, d.top + dc.origin.y, d.right + dc.origin.x, d.bottom + dc.origin.y};
}

// The size of one logical unit in device pixels, taken from the horizontal scale. It is held at 1
// or more so that frames do not vanish when the mapping scales down.
int DeviceUnit(const DcObj& dc) {
  if (dc.st.mapMode == MM_TEXT) return 1;
  return std::max(1, std::abs(dc.ScaleX(1)));
}

// r must already be in surface coordinates. Touch is given only the part the clip let through,
// which can be empty.
void FillSurfaceRect(DcLock& dc, const RECT& r, const Paint& p, const Region& clip) {
  if (!dc->surf || RectEmpty(r)) return;
  RECT touched{0, 0, 0, 0};
  FillRectClipped(*dc->surf, r, clip, p, &touched);
  dc.Touch(touched);
}

void FillSurfaceRect(DcLock& dc, const RECT& r, const Paint& p, const RECT& clipBox) {
  if (!dc->surf || RectEmpty(r)) return;
  RECT touched{0, 0, 0, 0};
  FillRectClipped(*dc->surf, r, clipBox, p, &touched);
  dc.Touch(touched);
}

void FillPaint(DcLock& dc, const RECT& logical, const Paint& p) {
  if (!dc->surf) return;
  // A clip of one rectangle (the usual case) is used as it is, without
  // building a region for one fill.
  RECT box;
  if (dc->ClipSurfaceRect(&box))
    FillSurfaceRect(dc, SurfaceRect(*dc, logical), p, box);
  else
    FillSurfaceRect(dc, SurfaceRect(*dc, logical), p, dc->ClipSurface());
}

void FillColor(DcLock& dc, const RECT& logical, COLORREF c) {
  if (!dc->surf) return;
  FillPaint(dc, logical, SolidPaint(*dc->surf, c, R2_COPYPEN));
}

// The clip is fetched once here and reused by each Fill, so a later change to the DC's clip is not
// seen. Without a lock or a surface ok_ is not set and the fills do nothing.
Canvas::Canvas(DcLock& dc) : dc_(dc) {
  if (dc && dc->surf) {
    ok_ = true;
    simple_ = dc->ClipSurfaceRect(&box_);
    if (!simple_) clip_ = dc->ClipSurface();
  }
}

void Canvas::Fill(const RECT& logical, const Paint& p) {
  if (!ok_ || RectEmpty(logical)) return;
  if (simple_)
    FillSurfaceRect(dc_, SurfaceRect(*dc_, logical), p, box_);
  else
    FillSurfaceRect(dc_, SurfaceRect(*dc_, logical), p, clip_);
}

// Needs a surface and does not look at ok_; the colour overload of Fill tests ok_ before calling
// it.
Paint Canvas::Solid(COLORREF c) const { return SolidPaint(*dc_->surf, c, R2_COPYPEN); }

void Canvas::Fill(const RECT& logical, COLORREF c) {
  if (!ok_) return;
  Fill(logical, Solid(c));
}

BOOL FillSolidColor(HDC hdc, const RECT& logical, COLORREF clr) {
  const SolidFill fill{logical, clr};
  return FillSolidColors(hdc, &fill, 1);
}

namespace original {

// The brush becomes a Paint under the DC's lock, since its colours and pattern origin can come
// from the DC. A DC without a surface counts as success.
int FillRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
  if (!rc) return FALSE;
  auto brush = ResolveBrush(hbr);
  if (!brush) return FALSE;
  DcLock dc(hdc);
  if (!dc) return FALSE;
  if (!dc->surf) return TRUE;
  FillPaint(dc, *rc, BrushPaint(*dc, brush.get(), R2_COPYPEN));
  return TRUE;
}

}  // namespace original
}  // namespace platform

PLATFORM_REPLACEABLE("USER32.dll", int, FillRect, (HDC hdc, const RECT* rc, HBRUSH hbr), (hdc, rc, hbr))

using namespace platform;

int FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
  if (!rc) return FALSE;
  auto brush = ResolveBrush(hbr);
  if (!brush) return FALSE;
  DcLock dc(hdc);
  if (!dc) return FALSE;
  if (rc->right <= rc->left || rc->bottom <= rc->top || !dc->surf) return TRUE;
  Paint p = BrushPaint(*dc, brush.get(), R2_COPYPEN);
  RECT r = SurfaceRect(*dc, *rc);
  int u = DeviceUnit(*dc);
  Region clip = dc->ClipSurface();
  // Top and bottom strips take the full width and the sides only the rows between: at u 1 a frame
  // of rows 0 to 5 has sides in rows 1 to 4. min and max keep a strip inside a rectangle thinner
  // than u.
  FillSurfaceRect(dc, RECT{r.left, r.top, r.right, std::min(r.top + u, r.bottom)}, p, clip);
  FillSurfaceRect(dc, RECT{r.left, std::max(r.bottom - u, r.top), r.right, r.bottom}, p, clip);
  FillSurfaceRect(dc, RECT{r.left, r.top + u, std::min(r.left + u, r.right), r.bottom - u}, p, clip);
  FillSurfaceRect(dc, RECT{std::max(r.right - u, r.left), r.top + u, r.right, r.bottom - u}, p, clip);
  return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rc) {
  if (!rc) return FALSE;
  DcLock dc(hdc);
  if (!dc) return FALSE;
  if (!dc->surf) return TRUE;
  Paint p;
  // R2_NOT ignores the pen, so the solid value can stay at its default; a second call restores the
  // pixels.
  p.rop2 = R2_NOT;
  FillPaint(dc, *rc, p);
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
  if (!rc) return FALSE;
  DcLock dc(hdc);
  if (!dc) return FALSE;
  if (!dc->surf || rc->right <= rc->left || rc->bottom <= rc->top) return TRUE;
  // Every other pixel inverted, in a checkerboard fixed to the DC's device
  // origin, so drawing the same rectangle twice restores the pixels.
  Surface& s = *dc->surf;
  Paint p;
  p.rop2 = R2_XORPEN;
  p.pattern = true;
  p.pw = p.ph = 2;
  // On 32-bit surfaces the XOR leaves the top byte alone; a 0 cell of the pattern changes nothing.
  uint32_t on = s.bpp == 32 ? 0xFFFFFF : s.RawMask();
  p.pat = {on, 0, 0, on};
  p.ox = dc->origin.x;
  p.oy = dc->origin.y;
  RECT r = SurfaceRect(*dc, *rc);
  Region clip = dc->ClipSurface();
  FillSurfaceRect(dc, RECT{r.left, r.top, r.right, r.top + 1}, p, clip);
  // In a rectangle one pixel high the bottom row is the top row, and a second XOR would erase it.
  // The sides leave out the corners for the same reason.
  if (r.bottom - 1 > r.top) FillSurfaceRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p, clip);
  FillSurfaceRect(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, p, clip);
  if (r.right - 1 > r.left) FillSurfaceRect(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, p, clip);
  return TRUE;
}
