/*
 * Holds an image's pixels in a cairo surface it owns, and converts single pixels between straight
 * and premultiplied ARGB. A constructor either sets the surface, data pointer and sizes together
 * or leaves surf null, so ok() must be tested before Row is used. Pixels written directly are
 * followed by a mark-dirty call, so that cairo notices them.
 */
#include "platform/gdiplus/imagedata.h"

#include <algorithm>
#include <cstring>

namespace Gdiplus {

ImageData::ImageData(int w, int h) {
  if (w <= 0 || h <= 0) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return;
  }
  surf = s;
  width = w;
  height = h;
  stride = cairo_image_surface_get_stride(s);
  cairo_surface_flush(s);
  data = cairo_image_surface_get_data(s);
  memset(data, 0, (size_t)stride * h);
  cairo_surface_mark_dirty(s);
}

// Ownership passes even on failure: a rejected surface is destroyed here, and the caller must not
// release it again.
ImageData::ImageData(cairo_surface_t* adopt) {
  if (!adopt || cairo_surface_status(adopt) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_format(adopt) != CAIRO_FORMAT_ARGB32) {
    if (adopt) cairo_surface_destroy(adopt);
    return;
  }
  surf = adopt;
  cairo_surface_flush(surf);
  width = cairo_image_surface_get_width(surf);
  height = cairo_image_surface_get_height(surf);
  stride = cairo_image_surface_get_stride(surf);
  data = cairo_image_surface_get_data(surf);
}

ImageData::~ImageData() {
  if (surf) cairo_surface_destroy(surf);
}

std::shared_ptr<ImageData> ImageData::Copy(int x, int y, int w, int h) const {
  // Copying from x = -2 with width 5 gives columns 0 to 2, so the result is 3 wide.
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
  if (!surf || x0 >= x1 || y0 >= y1) return nullptr;
  auto out = std::make_shared<ImageData>(x1 - x0, y1 - y0);
  if (!out->ok()) return nullptr;
  for (int r = y0; r < y1; ++r) memcpy(out->Row(r - y0), Row(r) + x0, (size_t)(x1 - x0) * 4);
  cairo_surface_mark_dirty(out->surf);
  out->format = format;
  out->dpiX = dpiX;
  out->dpiY = dpiY;
  return out;
}

uint32_t Premultiply(ARGB c) {
  uint32_t a = c >> 24;
  if (a == 255) return c;
  if (a == 0) return 0;
  // Adding 127 rounds to nearest: 200 at alpha 128 gives 100.
  auto mul = [a](uint32_t v) { return (v * a + 127) / 255; };
  return (a << 24) | (mul((c >> 16) & 0xFF) << 16) | (mul((c >> 8) & 0xFF) << 8) | mul(c & 0xFF);
}

ARGB Unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  // Rounding can lose a step: 100 at alpha 128 returns 199, not 200. The cap handles colours above
  // their alpha.
  auto div = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
  return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}

}  // namespace Gdiplus
