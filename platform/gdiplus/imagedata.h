// The pixels behind an image: a cairo image surface in 32-bit premultiplied
// ARGB (the byte order of a 32-bit DIB), with the image's own lock.
#pragma once

#include <cairo.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/gdiplus/gdiplus_image.h"

namespace Gdiplus {

struct ImageData {
  // A transparent image; surf stays null when it cannot be allocated.
  ImageData(int w, int h);
  // Takes over a surface made elsewhere (it must be ARGB32).
  explicit ImageData(cairo_surface_t* adopt);
  ~ImageData();
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  bool ok() const { return surf != nullptr; }
  uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(data + (size_t)y * stride); }
  // A copy of a rectangle clipped to the image; null when nothing is left.
  std::shared_ptr<ImageData> Copy(int x, int y, int w, int h) const;

  std::recursive_mutex lock;
  cairo_surface_t* surf = nullptr;
  uint8_t* data = nullptr;
  int width = 0, height = 0, stride = 0;
  PixelFormat format = PixelFormat32bppARGB;
  float dpiX = 96, dpiY = 96;

  // An open LockBits.
  bool locked = false;
  Rect lockRect;
  UINT lockFlags = 0;
  PixelFormat lockFormat = 0;
  std::vector<uint8_t> lockBuf;
};

// Reaches the data of the public classes.
struct ImageAccess {
  static std::shared_ptr<ImageData> Data(const Image* image) { return image ? image->data_ : nullptr; }
  static void Set(Image* image, std::shared_ptr<ImageData> d) { image->data_ = std::move(d); }
  static Status SetStatus(const Image* image, Status s) { return image->SetStatus(s); }
};

// Premultiplied pixel <-> ARGB.
uint32_t Premultiply(ARGB c);
ARGB Unpremultiply(uint32_t p);

// Applies the colour key and colour matrix of attributes to the pixels.
void ApplyImageAttributes(ImageData& d, const ImageAttributes& a);

// Decodes a PNG, BMP, JPEG or GIF file image.
Status DecodeImage(const uint8_t* bytes, size_t size, std::shared_ptr<ImageData>* out);

}  // namespace Gdiplus
