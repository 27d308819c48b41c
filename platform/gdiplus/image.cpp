/*
 * Loads images from files and streams, creates blank ones and answers questions about them. The
 * loading constructors read the whole source into memory, let DecodeImage turn it into data_, and
 * keep the outcome in last_, since a constructor cannot return a Status. The queries and copies
 * test data_ first and report InvalidParameter when there is none. An error stays in last_ until a
 * later one replaces it or GetLastStatus collects it, so callers should ask for it right after
 * construction.
 */
#include <cstdio>
#include <vector>

#include "platform/gdiplus/gdiplus_graphics.h"
#include "platform/gdiplus/imagedata.h"
#include "platform/kernel/paths.h"

namespace Gdiplus {

namespace {

// A name with no host path and a file that can't be opened both give FileNotFound. Bytes read
// before a failure remain in out, so only the status tells whether the data is complete.
Status ReadFileBytes(const WCHAR* filename, std::vector<uint8_t>* out) {
  if (!filename || !*filename) return InvalidParameter;
  std::string path = platform::HostPath(filename);
  if (path.empty()) return FileNotFound;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return FileNotFound;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  // fread returns 0 for an error just as for the end of the file, so ferror decides, and it must
  // be asked before fclose.
  bool bad = ferror(f);
  fclose(f);
  return bad ? Win32Error : Ok;
}

// From the stream's current position to its end.
Status ReadStreamBytes(IStream* stream, std::vector<uint8_t>* out) {
  if (!stream) return InvalidParameter;
  uint8_t buf[65536];
  for (;;) {
    ULONG got = 0;
    HRESULT hr = stream->Read(buf, sizeof buf, &got);
    if (FAILED(hr)) return Win32Error;
    out->insert(out->end(), buf, buf + got);
    // The end shows either as 0 bytes or as S_FALSE for a short read; bytes that came with S_FALSE
    // have already been added.
    if (got == 0 || hr == S_FALSE) break;
  }
  return Ok;
}

}  // namespace

Image::Image() = default;

Image::Image(const WCHAR* filename, BOOL) {
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(filename, &bytes);
  if (s == Ok) s = DecodeImage(bytes.data(), bytes.size(), &data_);
  last_ = s;
}

Image::Image(IStream* stream, BOOL) {
  std::vector<uint8_t> bytes;
  Status s = ReadStreamBytes(stream, &bytes);
  if (s == Ok) s = DecodeImage(bytes.data(), bytes.size(), &data_);
  last_ = s;
}

Image::~Image() = default;

Image* Image::FromFile(const WCHAR* filename, BOOL icm) { return new Bitmap(filename, icm); }
Image* Image::FromStream(IStream* stream, BOOL icm) { return new Bitmap(stream, icm); }

// Hands s back so that it can end a return statement. Ok leaves an earlier error in place.
Status Image::SetStatus(Status s) const {
  if (s != Ok) last_ = s;
  return s;
}

// Reading the status clears it, so a second call in a row gives Ok.
Status Image::GetLastStatus() const {
  Status s = last_;
  last_ = Ok;
  return s;
}

// A failure comes back as a Bitmap whose own last status tells why, unlike the cropping
// Bitmap::Clone, which returns null. The caller owns the result.
Image* Image::Clone() {
  auto* b = new Bitmap();
  if (!b) return nullptr;
  if (data_) {
    std::lock_guard<std::recursive_mutex> g(data_->lock);
    ImageAccess::Set(b, data_->Copy(0, 0, data_->width, data_->height));
    if (!ImageAccess::Data(b)) ImageAccess::SetStatus(b, OutOfMemory);
  } else {
    ImageAccess::SetStatus(b, InvalidParameter);
  }
  return b;
}

UINT Image::GetWidth() {
  if (!data_) return SetStatus(InvalidParameter), 0;
  return (UINT)data_->width;
}

UINT Image::GetHeight() {
  if (!data_) return SetStatus(InvalidParameter), 0;
  return (UINT)data_->height;
}

PixelFormat Image::GetPixelFormat() {
  if (!data_) return SetStatus(InvalidParameter), PixelFormatUndefined;
  return data_->format;
}

ImageType Image::GetType() const { return data_ ? ImageTypeBitmap : ImageTypeUnknown; }

REAL Image::GetHorizontalResolution() {
  if (!data_) return SetStatus(InvalidParameter), 0;
  return data_->dpiX;
}

REAL Image::GetVerticalResolution() {
  if (!data_) return SetStatus(InvalidParameter), 0;
  return data_->dpiY;
}

Status Image::GetPhysicalDimension(SizeF* size) {
  if (!size || !data_) return SetStatus(InvalidParameter);
  size->Width = (REAL)data_->width;
  size->Height = (REAL)data_->height;
  return Ok;
}

Status Image::GetBounds(RectF* rect, Unit* unit) {
  if (!rect || !unit || !data_) return SetStatus(InvalidParameter);
  *rect = RectF(0, 0, (REAL)data_->width, (REAL)data_->height);
  *unit = UnitPixel;
  return Ok;
}

Bitmap::Bitmap(const WCHAR* filename, BOOL icm) : Image(filename, icm) {}
Bitmap::Bitmap(IStream* stream, BOOL icm) : Image(stream, icm) {}

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  // The product is taken in long long so that large sides cannot overflow. 16384 by 16384 is
  // exactly the limit of 268,435,456 pixels and is still accepted.
  if (width <= 0 || height <= 0 || (long long)width * height > (1LL << 28)) {
    last_ = InvalidParameter;
    return;
  }
  if (format != PixelFormat32bppARGB && format != PixelFormat32bppPARGB && format != PixelFormat32bppRGB &&
      format != PixelFormat24bppRGB) {
    // Other layouts are kept as 32-bit pixels; only the reported format differs.
    if (GetPixelFormatSize(format) == 0) {
      last_ = InvalidParameter;
      return;
    }
  }
  auto d = std::make_shared<ImageData>(width, height);
  if (!d->ok()) {
    last_ = OutOfMemory;
    return;
  }
  d->format = format;
  if (!IsAlphaPixelFormat(format)) {
    // Formats without alpha start opaque black.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) d->Row(y)[x] = 0xFF000000u;
    // The pixels were written directly, so cairo has to be told that they changed.
    cairo_surface_mark_dirty(d->surf);
  }
  // Set last, so that each early return above leaves the bitmap without data_.
  data_ = d;
}

Bitmap::Bitmap(INT width, INT height, Graphics* target) : Bitmap(width, height, PixelFormat32bppPARGB) {
  // data_ is null if the other constructor failed. Without a target the resolution is left as
  // ImageData set it.
  if (data_ && target) {
    data_->dpiX = target->GetDpiX();
    data_->dpiY = target->GetDpiY();
  }
}

Bitmap* Bitmap::FromFile(const WCHAR* filename, BOOL icm) { return new Bitmap(filename, icm); }
Bitmap* Bitmap::FromStream(IStream* stream, BOOL icm) { return new Bitmap(stream, icm); }
Bitmap* Bitmap::FromHBITMAP(HBITMAP hbm, HPALETTE hpal) { return new Bitmap(hbm, hpal); }

Image* Bitmap::Clone() { return Image::Clone(); }

Bitmap* Bitmap::Clone(const Rect& r, PixelFormat format) { return Clone(r.X, r.Y, r.Width, r.Height, format); }

Bitmap* Bitmap::Clone(INT x, INT y, INT width, INT height, PixelFormat format) {
  if (!data_ || width <= 0 || height <= 0 || x < 0 || y < 0) return SetStatus(InvalidParameter), nullptr;
  std::lock_guard<std::recursive_mutex> g(data_->lock);
  if (x + width > data_->width || y + height > data_->height) return SetStatus(InvalidParameter), nullptr;
  auto* b = new Bitmap();
  if (!b) return nullptr;
  auto d = data_->Copy(x, y, width, height);
  if (!d) {
    delete b;
    return SetStatus(OutOfMemory), nullptr;
  }
  // Changes the reported format only; the copied pixels are not converted.
  if (format != PixelFormatDontCare) d->format = format;
  ImageAccess::Set(b, d);
  return b;
}

// Changes the stored dpi and leaves the pixels alone. Zero and negative values are refused.
Status Bitmap::SetResolution(REAL dpiX, REAL dpiY) {
  if (!data_ || dpiX <= 0 || dpiY <= 0) return SetStatus(InvalidParameter);
  data_->dpiX = dpiX;
  data_->dpiY = dpiY;
  return Ok;
}

}  // namespace Gdiplus
