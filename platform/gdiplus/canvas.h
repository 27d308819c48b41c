// What a Graphics draws on: a DC's surface or an image. A drawing call opens
// a session (locking the DC or the image), asks for a cairo context over the
// few surface pixels it touches, and ends it, which lands the pixels.
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/gdiplus/gdiplus_graphics.h"
#include "platform/gdiplus/imagedata.h"

namespace Gdiplus {

// The common part of two rectangles; false (and an empty result) when none.
inline bool IntersectRects(RECT* out, const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
         a.bottom < b.bottom ? a.bottom : b.bottom};
  if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
  *out = r;
  return r.right > r.left;
}

struct Session {
  virtual ~Session() = default;
  // Page pixels to surface pixels (the DC's mapping and origin).
  cairo_matrix_t base;
  // The surface pixels drawing may reach (the DC's clipping bounds).
  RECT limit{0, 0, 0, 0};
  // A context whose user space is surface pixels, clipped to `area` (within
  // limit and the DC's clip region); null when there is nothing to draw on.
  virtual cairo_t* Begin(const RECT& area) = 0;
  virtual void End(cairo_t* cr) = 0;
};

struct Canvas {
  virtual ~Canvas() = default;
  // Null, with the reason, when there is nothing to draw on now (a deleted
  // DC, an image whose bits are locked).
  virtual std::unique_ptr<Session> Open(Status* why) = 0;
  virtual REAL DpiX() const { return 96; }
  virtual REAL DpiY() const { return 96; }
  // One display page unit in pixels: 1 on screens and images, 1/100 inch on printers.
  virtual REAL DisplayUnit() const { return 1; }
  virtual HDC Dc() const { return nullptr; }
};

// Null when the handle is not a DC.
std::shared_ptr<Canvas> DcCanvas(HDC hdc);
std::shared_ptr<Canvas> ImageCanvas(std::shared_ptr<ImageData> image);

}  // namespace Gdiplus
