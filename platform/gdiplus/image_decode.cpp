// Decoding image files: PNG through cairo's reader, BMP through the DIB
// code of the drawing layer, JPEG and GIF through the drawing layer's
// picture readers. Anything else is an unknown format.
#include <cstring>

#include "platform/gdi/dib.h"
#include "platform/gdi/picture_readers.h"
#include "platform/gdiplus/imagedata.h"

namespace Gdiplus {

namespace {

// A cursor over bytes owned by the caller. Both fields move together, so p plus left stays at the
// end of the data.
struct Reader {
  const uint8_t* p;
  size_t left;
};

// Cairo expects exactly n bytes or an error. With 3 bytes left and 8 wanted, the read fails and
// the cursor stays where it is.
cairo_status_t ReadBytes(void* closure, unsigned char* out, unsigned int n) {
  auto* r = static_cast<Reader*>(closure);
  if (n > r->left) return CAIRO_STATUS_READ_ERROR;
  memcpy(out, r->p, n);
  r->p += n;
  r->left -= n;
  return CAIRO_STATUS_SUCCESS;
}

// Larger images than this are refused as out of memory rather than tried.
constexpr long long kMaxPixels = 1LL << 26;

Status DecodePng(const uint8_t* bytes, size_t size, std::shared_ptr<ImageData>* out) {
  Reader r{bytes, size};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadBytes, &r);
  cairo_status_t st = cairo_surface_status(s);
  // Cairo reports failure through the status of the surface it returns, not through a null
  // pointer. Apart from lack of memory, every failure, such as a truncated file, counts as an
  // unknown format.
  if (st != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return st == CAIRO_STATUS_NO_MEMORY ? OutOfMemory : UnknownImageFormat;
  }
  cairo_format_t fmt = cairo_image_surface_get_format(s);
  std::shared_ptr<ImageData> img;
  if (fmt == CAIRO_FORMAT_ARGB32) {
    // The surface is adopted without copying the pixels, and the ImageData now owns it. This
    // branch must not destroy it, unlike the one below, which copies and then releases it.
    img = std::make_shared<ImageData>(s);
    if (img->ok()) img->format = PixelFormat32bppARGB;
  } else {
    // Opaque images come back without a meaningful top byte.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    img = std::make_shared<ImageData>(w, h);
    if (img->ok()) {
      const uint8_t* src = cairo_image_surface_get_data(s);
      int ss = cairo_image_surface_get_stride(s);
      for (int y = 0; y < h; ++y) {
        if (fmt == CAIRO_FORMAT_RGB24) {
          const uint32_t* row = reinterpret_cast<const uint32_t*>(src + (size_t)y * ss);
          for (int x = 0; x < w; ++x) img->Row(y)[x] = row[x] | 0xFF000000u;
        } else if (fmt == CAIRO_FORMAT_A8) {
          // A mask has alpha only, so it becomes premultiplied black: 0x40 turns into 0x40000000.
          for (int x = 0; x < w; ++x) img->Row(y)[x] = (uint32_t)src[(size_t)y * ss + x] << 24;
        }
      }
      cairo_surface_mark_dirty(img->surf);
      img->format = fmt == CAIRO_FORMAT_RGB24 ? PixelFormat24bppRGB : PixelFormat32bppARGB;
    }
    cairo_surface_destroy(s);
  }
  if (!img->ok()) return OutOfMemory;
  *out = img;
  return Ok;
}

// Copying through memcpy allows any alignment, which a cast pointer would not. The bytes are taken
// in the machine's own order, so the result is right on little-endian hosts.
template <class T>
T ReadLe(const uint8_t* p) {
  T v;
  memcpy(&v, p, sizeof v);
  return v;
}

// Everything read from the headers is checked before SurfaceFromDib, which receives bare pointers
// without a length. Later checks rely on earlier ones, so their order matters.
Status DecodeBmp(const uint8_t* bytes, size_t size, std::shared_ptr<ImageData>* out) {
  if (size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return UnknownImageFormat;
  DWORD offBits = ReadLe<DWORD>(bytes + 10);
  const uint8_t* info = bytes + sizeof(BITMAPFILEHEADER);
  size_t infoRoom = size - sizeof(BITMAPFILEHEADER);
  BITMAPINFOHEADER h;
  memcpy(&h, info, sizeof h);
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > infoRoom) return UnknownImageFormat;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return UnknownImageFormat;
  // A negative height means the rows are stored top-down, and ht below is the plain row count.
  // INT32_MIN is refused because it has no positive 32-bit counterpart.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return UnknownImageFormat;
  long long w = h.biWidth, ht = h.biHeight < 0 ? -(long long)h.biHeight : h.biHeight;
  // Multiplying as long long keeps the product from overflowing. An image of 8192 by 8192 is
  // exactly 1 << 26 pixels and still passes.
  if (w * ht > kMaxPixels) return OutOfMemory;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return UnknownImageFormat;
  // The header, its colour table and the bits must all lie inside the file.
  std::vector<uint8_t> bmiBuf(infoRoom);
  // The copy also gives the header an aligned address, since in the file it follows a 14-byte file
  // header.
  memcpy(bmiBuf.data(), info, infoRoom);
  const BITMAPINFO* bmi = reinterpret_cast<const BITMAPINFO*>(bmiBuf.data());
  size_t head = platform::DibHeaderSize(bmi, DIB_RGB_COLORS);
  size_t need = (size_t)platform::DibStride((int)w, bpp) * (size_t)ht;
  // The test offBits > size must come before the subtraction, which is unsigned and would
  // otherwise wrap to a huge value.
  if (head > infoRoom || offBits < sizeof(BITMAPFILEHEADER) || offBits > size || size - offBits < need)
    return UnknownImageFormat;
  auto surf = platform::SurfaceFromDib(bmi, bytes + offBits, DIB_RGB_COLORS);
  if (!surf) return UnknownImageFormat;
  auto img = std::make_shared<ImageData>(surf->width, surf->height);
  if (!img->ok()) return OutOfMemory;
  for (int y = 0; y < surf->height; ++y)
    for (int x = 0; x < surf->width; ++x) {
      COLORREF c = surf->ToColor(surf->Get(x, y));
      // Pixels are stored opaque at every depth, including 32 bits, whose fourth byte is dropped.
      // That agrees with the format without alpha chosen below.
      img->Row(y)[x] = 0xFF000000u | ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
    }
  cairo_surface_mark_dirty(img->surf);
  img->format = bpp <= 8 ? (bpp == 8 ? PixelFormat8bppIndexed : bpp == 4 ? PixelFormat4bppIndexed : PixelFormat1bppIndexed)
                : bpp == 32 ? PixelFormat32bppRGB
                : bpp == 16 ? PixelFormat16bppRGB555
                            : PixelFormat24bppRGB;
  *out = img;
  return Ok;
}

// A JPEG comes in as 24-bit colour, a GIF as its palette's 8 bits.
Status DecodePicture(platform::PictureRead (*read)(const uint8_t*, size_t, platform::DecodedPicture*),
                     const uint8_t* bytes, size_t size, PixelFormat format, std::shared_ptr<ImageData>* out) {
  platform::DecodedPicture pic;
  // The reader delivers rows packed without padding. They are copied one at a time further down
  // because the surface has a stride of its own. Any result other than Ok or Damaged is reported
  // as lack of memory.
  switch (read(bytes, size, &pic)) {
    case platform::PictureRead::Ok: break;
    case platform::PictureRead::Damaged: return UnknownImageFormat;
    default: return OutOfMemory;
  }
  auto img = std::make_shared<ImageData>(pic.width, pic.height);
  if (!img->ok()) return OutOfMemory;
  // The pixels are opaque or zero, so they are premultiplied as they are.
  for (int y = 0; y < pic.height; ++y)
    memcpy(img->Row(y), pic.pixels.data() + (size_t)y * pic.width, (size_t)pic.width * 4);
  cairo_surface_mark_dirty(img->surf);
  img->format = format;
  *out = img;
  return Ok;
}

}  // namespace

// The decoder is chosen from the leading bytes alone. The size test comes first so that the
// comparisons below stay inside the data. On failure *out is left untouched, so callers must look
// at the status.
Status DecodeImage(const uint8_t* bytes, size_t size, std::shared_ptr<ImageData>* out) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (!bytes || size < 8) return UnknownImageFormat;
  if (!memcmp(bytes, kPng, 8)) return DecodePng(bytes, size, out);
  if (bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, size, out);
  if (platform::IsJpegData(bytes, size)) return DecodePicture(platform::ReadJpeg, bytes, size, PixelFormat24bppRGB, out);
  if (platform::IsGifData(bytes, size)) return DecodePicture(platform::ReadGif, bytes, size, PixelFormat8bppIndexed, out);
  return UnknownImageFormat;
}

}  // namespace Gdiplus
