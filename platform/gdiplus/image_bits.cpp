// Pixel access of bitmaps and their exchange with GDI bitmaps.
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiobj.h"
#include "platform/gdiplus/imagedata.h"

namespace Gdiplus {

// Failure is reported through last_ and leaves data_ null, which the methods below test before
// touching pixels. data_ is therefore assigned only after the whole copy has succeeded. The
// palette argument is not used: ToColor of the source surface turns each stored value into a
// colour.
Bitmap::Bitmap(HBITMAP hbm, HPALETTE) {
  auto src = platform::SurfaceOfBitmap(hbm);
  if (!src || src->width <= 0 || src->height <= 0) {
    last_ = InvalidParameter;
    return;
  }
  auto d = std::make_shared<ImageData>(src->width, src->height);
  if (!d->ok()) {
    last_ = OutOfMemory;
    return;
  }
  for (int y = 0; y < src->height; ++y) {
    uint32_t* row = d->Row(y);
    for (int x = 0; x < src->width; ++x) {
      COLORREF c = src->ToColor(src->Get(x, y));
      // A COLORREF keeps red in its low byte, so the channels are reordered: 0x000000FF, pure red,
      // becomes 0xFFFF0000. With alpha at 255 the straight and premultiplied forms are the same,
      // so no conversion is needed.
      row[x] = 0xFF000000u | ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
    }
  }
  cairo_surface_mark_dirty(d->surf);
  // Only the label follows the source depth, since the pixels are held as 32 bits in every case.
  // SetPixel and UnlockBits consult it later to decide whether alpha may be stored. The 8-bit
  // answer also catches depths 1 and 4 until the next two lines narrow it.
  d->format = src->bpp <= 8 ? PixelFormat8bppIndexed : src->bpp == 16 ? PixelFormat16bppRGB565
                             : src->bpp == 24 ? PixelFormat24bppRGB : PixelFormat32bppRGB;
  if (src->bpp == 1) d->format = PixelFormat1bppIndexed;
  if (src->bpp == 4) d->format = PixelFormat4bppIndexed;
  data_ = d;
}

// Very low alpha loses colour on the way through storage: 0x01640000 is stored as 0x01000000,
// because (100 * 1 + 127) / 255 is 0, and reads back with red 0.
Status Bitmap::GetPixel(INT x, INT y, Color* color) {
  if (!data_ || !color) return SetStatus(InvalidParameter);
  std::lock_guard<std::recursive_mutex> g(data_->lock);
  if (x < 0 || y < 0 || x >= data_->width || y >= data_->height) return SetStatus(InvalidParameter);
  // Drawing that cairo still holds back must reach memory before the pixel is read directly.
  cairo_surface_flush(data_->surf);
  color->SetValue(Unpremultiply(data_->Row(y)[x]));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  if (!data_) return SetStatus(InvalidParameter);
  std::lock_guard<std::recursive_mutex> g(data_->lock);
  if (x < 0 || y < 0 || x >= data_->width || y >= data_->height) return SetStatus(InvalidParameter);
  // An open lock works on a copy of the pixels, and a write-back in UnlockBits would overwrite a
  // pixel set in the meantime.
  if (data_->locked) return SetStatus(WrongState);
  cairo_surface_flush(data_->surf);
  ARGB v = color.GetValue();
  // Alpha must be forced before premultiplying: 0x00102030 is then stored as 0xFF102030, whereas
  // Premultiply would turn it into 0.
  if (!IsAlphaPixelFormat(data_->format)) v |= 0xFF000000u;
  data_->Row(y)[x] = Premultiply(v);
  cairo_surface_mark_dirty_rectangle(data_->surf, x, y, 1, 1);
  return Ok;
}

namespace {

// Zero marks a format that cannot be locked. LockBits refuses it, so the two converters below only
// meet the four formats listed here.
int BytesPerPixel(PixelFormat f) {
  switch (f) {
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
    case PixelFormat32bppRGB:
      return 4;
    case PixelFormat24bppRGB:
      return 3;
  }
  return 0;
}

// One stored (premultiplied) pixel in a caller's format, and back.
void ToFormat(uint32_t p, PixelFormat f, uint8_t* out) {
  uint32_t v = p;
  if (f == PixelFormat32bppARGB) v = Unpremultiply(p);
  // Formats without alpha get the straight colour, not one blended with anything, so a fully
  // transparent pixel comes out as opaque black.
  if (f == PixelFormat32bppRGB || f == PixelFormat24bppRGB) v = Unpremultiply(p) | 0xFF000000u;
  if (f == PixelFormat24bppRGB) {
    out[0] = (uint8_t)v;
    out[1] = (uint8_t)(v >> 8);
    out[2] = (uint8_t)(v >> 16);
  } else {
    memcpy(out, &v, 4);
  }
}

uint32_t FromFormat(const uint8_t* in, PixelFormat f) {
  if (f == PixelFormat24bppRGB) return 0xFF000000u | in[0] | (in[1] << 8) | (in[2] << 16);
  uint32_t v;
  memcpy(&v, in, 4);
  if (f == PixelFormat32bppARGB) return Premultiply(v);
  // The fourth byte carries no meaning in this format and is overwritten with full alpha.
  if (f == PixelFormat32bppRGB) return v | 0xFF000000u;
  // Premultiplied input is taken as given, but a colour above its alpha is clamped.
  uint32_t a = v >> 24;
  // For example 0x80FF0000 becomes 0x80800000, because red may not exceed its alpha of 0x80 in
  // premultiplied form.
  uint32_t r = std::min((v >> 16) & 0xFF, a), g = std::min((v >> 8) & 0xFF, a), b = std::min(v & 0xFF, a);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

// Copies the rectangle out in the caller's format and records the lock in the image for UnlockBits
// to finish. The mutex is held only during this call; the locked flag is what spans the time
// between the two.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* bd) {
  if (!data_ || !bd) return SetStatus(InvalidParameter);
  std::lock_guard<std::recursive_mutex> g(data_->lock);
  ImageData& d = *data_;
  if (d.locked) return SetStatus(WrongState);
  Rect r = rect ? *rect : Rect(0, 0, d.width, d.height);
  if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X + r.Width > d.width || r.Y + r.Height > d.height)
    return SetStatus(InvalidParameter);
  int bpp = BytesPerPixel(format);
  if (!bpp || !(flags & (ImageLockModeRead | ImageLockModeWrite))) return SetStatus(InvalidParameter);
  uint8_t* base;
  int stride;
  if (flags & ImageLockModeUserInputBuf) {
    // The stride may be negative for a buffer whose rows run upwards in memory, so its size is
    // compared without the sign.
    if (!bd->Scan0 || std::abs(bd->Stride) < r.Width * bpp) return SetStatus(InvalidParameter);
    base = static_cast<uint8_t*>(bd->Scan0);
    stride = bd->Stride;
    d.lockBuf.clear();
  } else {
    // Rows are padded to four bytes: five 24-bit pixels take 15 bytes and get a stride of 16.
    stride = (r.Width * bpp + 3) & ~3;
    // The buffer starts as zeros, and a write-only lock hands it out that way. UnlockBits still
    // stores the whole rectangle, so the caller has to fill all of it.
    d.lockBuf.assign((size_t)stride * r.Height, 0);
    base = d.lockBuf.data();
  }
  if (flags & ImageLockModeRead) {
    cairo_surface_flush(d.surf);
    for (int y = 0; y < r.Height; ++y) {
      const uint32_t* src = d.Row(r.Y + y) + r.X;
      uint8_t* dst = base + (ptrdiff_t)y * stride;
      for (int x = 0; x < r.Width; ++x) ToFormat(src[x], format, dst + x * bpp);
    }
  }
  bd->Width = (UINT)r.Width;
  bd->Height = (UINT)r.Height;
  bd->Stride = stride;
  bd->PixelFormat = format;
  bd->Scan0 = base;
  bd->Reserved = 0;
  d.locked = true;
  d.lockRect = r;
  d.lockFlags = flags;
  d.lockFormat = format;
  return Ok;
}

// Rectangle, flags and format come from the recorded lock, but address and stride come from bd, so
// the caller must hand back the structure LockBits filled in.
Status Bitmap::UnlockBits(BitmapData* bd) {
  if (!data_ || !bd) return SetStatus(InvalidParameter);
  std::lock_guard<std::recursive_mutex> g(data_->lock);
  ImageData& d = *data_;
  if (!d.locked) return SetStatus(WrongState);
  if (d.lockFlags & ImageLockModeWrite) {
    const Rect& r = d.lockRect;
    int bpp = BytesPerPixel(d.lockFormat);
    const uint8_t* base = static_cast<const uint8_t*>(bd->Scan0);
    if (base) {
      cairo_surface_flush(d.surf);
      for (int y = 0; y < r.Height; ++y) {
        uint32_t* dst = d.Row(r.Y + y) + r.X;
        const uint8_t* src = base + (ptrdiff_t)y * bd->Stride;
        for (int x = 0; x < r.Width; ++x) {
          uint32_t v = FromFormat(src + x * bpp, d.lockFormat);
          // Alpha can only be forced on the straight colour: 0x80800000 is first undone to
          // 0x80FF0000 and then stored as 0xFFFF0000.
          if (!IsAlphaPixelFormat(d.format)) v = Premultiply(Unpremultiply(v) | 0xFF000000u);
          dst[x] = v;
        }
      }
      cairo_surface_mark_dirty_rectangle(d.surf, r.X, r.Y, r.Width, r.Height);
    }
  }
  d.locked = false;
  d.lockBuf.clear();
  // Clearing alone would keep the capacity for as long as the image lives.
  d.lockBuf.shrink_to_fit();
  bd->Scan0 = nullptr;
  return Ok;
}

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* out) {
  if (!data_ || !out) return SetStatus(InvalidParameter);
  std::lock_guard<std::recursive_mutex> g(data_->lock);
  ImageData& d = *data_;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = d.width;
  // A negative height makes the section top-down, so its row y matches row y of the image.
  bi.bmiHeader.biHeight = -d.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP hbm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!hbm || !bits) return SetStatus(OutOfMemory);
  // The image over the background, both premultiplied: the section keeps
  // the alpha that results, as layered windows and AlphaBlend read it.
  uint32_t bg = Premultiply(background.GetValue());
  cairo_surface_flush(d.surf);
  for (int y = 0; y < d.height; ++y) {
    const uint32_t* src = d.Row(y);
    // Rows of 32-bit pixels need no padding, so the width serves as the stride.
    uint32_t* dst = static_cast<uint32_t*>(bits) + (size_t)y * d.width;
    for (int x = 0; x < d.width; ++x) {
      uint32_t s = src[x], inv = 255 - (s >> 24), o = 0;
      for (int sh = 0; sh < 32; sh += 8) {
        // Half-transparent red 0x80800000 over opaque white has inv 127. Red gives 128 + 127 =
        // 255, green and blue 0 + 127, and alpha 128 + 127, so the result is 0xFFFF7F7F.
        uint32_t c = ((s >> sh) & 0xFF) + (((bg >> sh) & 0xFF) * inv + 127) / 255;
        o |= std::min<uint32_t>(c, 255) << sh;
      }
      dst[x] = o;
    }
  }
  *out = hbm;
  return Ok;
}

// The setters only record values for later use on pixels. The adjust type is ignored, so one key
// serves for all types and a later call replaces it.
Status ImageAttributes::SetColorKey(const Color& low, const Color& high, ColorAdjustType) {
  hasKey = true;
  keyLow = low;
  keyHigh = high;
  return Ok;
}

Status ImageAttributes::ClearColorKey(ColorAdjustType) {
  hasKey = false;
  return Ok;
}

Status ImageAttributes::SetColorMatrix(const ColorMatrix* m, ColorMatrixFlags, ColorAdjustType) {
  // A null matrix is refused and leaves an earlier one in force; ClearColorMatrix is the way to
  // drop it.
  if (!m) return InvalidParameter;
  hasMatrix = true;
  matrix = *m;
  return Ok;
}

Status ImageAttributes::ClearColorMatrix(ColorAdjustType) {
  hasMatrix = false;
  return Ok;
}

Status ImageAttributes::SetWrapMode(WrapMode w, const Color&, BOOL) {
  wrap = w;
  return Ok;
}

}  // namespace Gdiplus
