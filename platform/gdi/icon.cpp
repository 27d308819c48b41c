// The icon object: creation from bitmaps and from the resource image form,
// GetIconInfo, copies, destruction and drawing.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon_internal.h"
#include "platform/gdi/userdraw.h"
#include "platform/gdi/userpaint.h"

namespace platform {

namespace {

// Icons share the GDI handle table under a type GetObjectType does not
// report, so their handles never collide with other objects.
struct IconObj : GdiObject {
  IconObj() : GdiObject(kObjIcon) {}
  // Const once registered, so readers share it without copying. A caller that got it from FindIcon
  // can keep using it after DestroyIcon has removed the handle.
  std::shared_ptr<const IconData> data;
};

}  // namespace

std::shared_ptr<const IconData> FindIcon(HICON icon) {
  auto o = FindObject(icon);
  // The type check is what makes the downcast below valid, because the table also holds bitmaps
  // and other objects.
  if (!o || o->type != kObjIcon) return nullptr;
  return static_cast<IconObj&>(*o).data;
}

// Null data gives a null handle, so the result of a failed creation can be passed straight in.
HICON AddIcon(std::shared_ptr<IconData> data) {
  if (!data) return nullptr;
  auto o = std::make_shared<IconObj>();
  o->data = std::move(data);
  return reinterpret_cast<HICON>(AddObject(o));
}

// Makes a deep copy: the pixels go into the clone's own storage, wherever the source keeps its
// bits.
std::shared_ptr<Surface> CloneSurface(const Surface& s) {
  auto c = std::make_shared<Surface>();
  c->width = s.width;
  c->height = s.height;
  c->bpp = s.bpp;
  c->stride = s.stride;
  c->topDown = s.topDown;
  c->dib = s.dib;
  c->palette = s.palette;
  memcpy(c->masks, s.masks, sizeof c->masks);
  c->storage.assign(s.bits, s.bits + (size_t)s.stride * s.height);
  // Growing the vector may move it, so bits is taken only after this line.
  c->storage.resize(c->storage.size() + 4);
  c->bits = c->storage.data();
  return c;
}

// Nearest-neighbour scaling on raw pixel values, which is why palette and masks are carried over
// unchanged. Going from 32 to 16 rows, row 5 reads source row 5 * 32 / 16 = 10.
std::shared_ptr<Surface> Resample(const Surface& s, int w, int h) {
  if (w == s.width && h == s.height) return CloneSurface(s);
  auto d = NewSurface(w, h, s.bpp, s.bpp == 1 ? 2 : 4);
  d->palette = s.palette;
  memcpy(d->masks, s.masks, sizeof d->masks);
  d->dib = s.dib;
  for (int y = 0; y < h; ++y) {
    int sy = (int)((long long)y * s.height / h);
    for (int x = 0; x < w; ++x) d->Put(x, y, s.Get((int)((long long)x * s.width / w), sy));
  }
  return d;
}

std::shared_ptr<Surface> To32(const Surface& s) {
  auto d = NewSurface(s.width, s.height, 32);
  // Without masks the layouts match, so whole rows are copied and the fourth byte, a possible
  // alpha, survives. Going row by row allows for different strides or row order.
  if (s.bpp == 32 && !s.masks[0]) {
    for (int y = 0; y < s.height; ++y) memcpy(d->Row(y), s.Row(y), (size_t)s.width * 4);
    return d;
  }
  CopyPixels(s, 0, 0, *d, 0, 0, s.width, s.height);
  return d;
}

// Takes over the surface and may set its dib flag, so a caller that still needs its own surface
// passes a clone.
HBITMAP BitmapFromSurface(std::shared_ptr<Surface> s, bool dib) {
  auto b = std::make_shared<BitmapObj>();
  b->dib = dib;
  if (dib) {
    s->dib = true;
    b->bih.biSize = sizeof(BITMAPINFOHEADER);
    b->bih.biWidth = s->width;
    // A negative height marks a top-down DIB, as in any BITMAPINFOHEADER.
    b->bih.biHeight = s->topDown ? -s->height : s->height;
    b->bih.biPlanes = 1;
    b->bih.biBitCount = (WORD)s->bpp;
    b->bih.biClrUsed = s->bpp <= 8 ? (DWORD)s->palette.size() : 0;
  }
  b->surf = std::move(s);
  return reinterpret_cast<HBITMAP>(AddObject(b));
}

// The struct copy first shares both surfaces with the source; each path then replaces them with
// new ones. A size that is not positive on either axis means a plain copy at the same size.
std::shared_ptr<IconData> ResizeIcon(const IconData& d, int w, int h) {
  auto n = std::make_shared<IconData>(d);
  // The copy belongs to its caller, so DestroyIcon must be able to remove it even if the source
  // was shared.
  n->shared = false;
  if (w <= 0 || h <= 0 || (w == d.width && h == d.height)) {
    if (d.color) n->color = CloneSurface(*d.color);
    if (d.mask) n->mask = CloneSurface(*d.mask);
    return n;
  }
  // The hot spot scales with the image: x = 8 in a 32 wide cursor becomes 8 * 48 / 32 = 12 at
  // width 48.
  n->hotSpot = POINT{(LONG)((long long)d.hotSpot.x * w / d.width), (LONG)((long long)d.hotSpot.y * h / d.height)};
  n->width = w;
  n->height = h;
  if (d.color) n->color = Resample(*d.color, w, h);
  // A monochrome mask holds two stacked halves. Scaling it to 2 * h keeps the seam in place, as
  // new row h reads exactly old row d.height.
  if (d.mask) n->mask = Resample(*d.mask, w, d.color ? h : 2 * h);
  return n;
}

// The largest icon or cursor image read.
constexpr int kMaxIconSide = 1024;

// Parses a header, colour table, XOR image and AND mask lying one after another from data[0].
// Malformed or truncated input gives null. A cx or cy that is not positive keeps the natural size
// on that axis.
std::shared_ptr<IconData> IconFromDib(const BYTE* data, size_t size, bool icon, int cx, int cy, UINT flags) {
  if (!data || size < sizeof(BITMAPCOREHEADER)) return nullptr;
  BITMAPINFOHEADER h{};
  DWORD hs;
  memcpy(&hs, data, 4);
  if (hs == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER c;
    memcpy(&c, data, sizeof c);
    h.biSize = hs;
    h.biWidth = c.bcWidth;
    h.biHeight = c.bcHeight;
    h.biBitCount = c.bcBitCount;
    h.biPlanes = 1;
  } else if (hs >= sizeof(BITMAPINFOHEADER) && size >= hs) {
    memcpy(&h, data, sizeof h);
  } else {
    return nullptr;
  }
  // The height counts both bitmaps; INT_MIN has no positive twin.
  if (h.biHeight == INT_MIN) return nullptr;
  int w = h.biWidth, fullH = std::abs(h.biHeight), bpp = h.biBitCount;
  int ih = fullH / 2;
  // Bounding both sides here also keeps the stride and offset sums below small.
  if (w <= 0 || w > kMaxIconSide || ih <= 0 || ih > kMaxIconSide) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  if (hs != sizeof(BITMAPCOREHEADER) && h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
  // At most the entries the depth allows: the table is then checked against
  // the bytes there are with the bitmaps.
  UINT colors = bpp <= 8 ? PaletteEntries((WORD)bpp, h.biClrUsed) : 0;
  // Core headers are followed by three-byte entries, later ones by four-byte entries.
  size_t entry = hs == sizeof(BITMAPCOREHEADER) ? 3 : 4;
  // Only the 40-byte header has its three DWORD channel masks behind it; longer headers contain
  // them.
  size_t tableBytes = (size_t)colors * entry + ((h.biCompression == BI_BITFIELDS && hs == 40) ? 12 : 0);
  size_t xorStride = (size_t)DibStride(w, bpp), andStride = (size_t)DibStride(w, 1);
  // For a 32x32 image at 4 bpp with a 40-byte header and 16 colours, the XOR image starts at 40 +
  // 64 = 104 and the AND mask at 104 + 16 * 32 = 616.
  size_t xorAt = hs + tableBytes, andAt = xorAt + xorStride * ih;
  // The XOR image must be complete, but a missing or short AND mask is accepted and simply not
  // read.
  if (andAt > size) return nullptr;
  bool haveAnd = andAt + andStride * ih <= size;

  // The colour table in RGBQUAD form.
  std::vector<RGBQUAD> table(colors);
  for (UINT i = 0; i < colors; ++i) {
    const BYTE* e = data + hs + (size_t)i * entry;
    // The table stores blue, green, red, which is also the member order of RGBQUAD.
    table[(size_t)i] = RGBQUAD{e[0], e[1], e[2], 0};
  }
  auto d = std::make_shared<IconData>();
  d->icon = icon;
  d->width = w;
  d->height = ih;
  d->hotSpot = icon ? POINT{w / 2, ih / 2} : POINT{0, 0};
  // Copies a 1 bpp plane into dst starting at row0. Stored rows run bottom-up, hence the flip, and
  // the leftmost pixel is the top bit: x = 10 is bit 5 of byte 1.
  auto readMono = [&](size_t at, Surface& dst, int row0) {
    for (int y = 0; y < ih; ++y) {
      const BYTE* src = data + at + (size_t)(ih - 1 - y) * ((at == andAt) ? andStride : xorStride);
      for (int x = 0; x < w; ++x) dst.Put(x, row0 + y, (src[x >> 3] >> (7 - (x & 7))) & 1);
    }
  };
  // A 1 bpp image counts as monochrome only with a black, white table in that order, with fewer
  // than two entries, or on request. Other two-colour images take the colour path. The count is
  // tested first, so table[0] and table[1] exist when read.
  bool monochrome = bpp == 1 && (flags & LR_MONOCHROME || colors < 2 ||
                                 (table[0].rgbRed == 0 && table[0].rgbGreen == 0 && table[0].rgbBlue == 0 &&
                                  table[1].rgbRed == 255 && table[1].rgbGreen == 255 && table[1].rgbBlue == 255));
  if (monochrome) {
    // AND half on top, XOR half below, the layout drawing expects when there is no colour surface.
    d->mask = NewSurface(w, 2 * ih, 1, 2);
    if (haveAnd) readMono(andAt, *d->mask, 0);
    readMono(xorAt, *d->mask, ih);
  } else {
    // The XOR image through the DIB reader, as 32 bpp.
    std::vector<BYTE> info(hs + tableBytes);
    // Works on a copy because the height has to be patched. The range was checked above, since the
    // table ends where the XOR image starts.
    memcpy(info.data(), data, info.size());
    if (hs == sizeof(BITMAPCOREHEADER)) {
      WORD hh = (WORD)ih;
      // Offset 6 is bcHeight. It is halved so that the reader sees the XOR image alone.
      memcpy(info.data() + 6, &hh, 2);
    } else {
      // Offset 8 is biHeight; its sign is kept because it gives the row order.
      LONG hh = h.biHeight < 0 ? -ih : ih;
      memcpy(info.data() + 8, &hh, 4);
      DWORD img = 0;
      // Offset 20 is biSizeImage, which may count both bitmaps; zero is valid for uncompressed
      // images.
      memcpy(info.data() + 20, &img, 4);
    }
    auto src = SurfaceFromDib(reinterpret_cast<const BITMAPINFO*>(info.data()), data + xorAt, DIB_RGB_COLORS,
                              info.size(), andAt - xorAt);
    if (!src) return nullptr;
    d->color = To32(*src);
    d->mask = NewSurface(w, ih, 1, 2);
    if (haveAnd) readMono(andAt, *d->mask, 0);
    // One non-zero alpha byte is enough to turn on blending. If all are zero the channel is taken
    // as unused and the mask decides; otherwise such an icon would be invisible.
    if (bpp == 32) {
      for (int y = 0; y < ih && !d->alpha; ++y)
        for (int x = 0; x < w; ++x)
          if (d->color->Row(y)[x * 4 + 3]) {
            d->alpha = true;
            break;
          }
    }
  }
  if ((cx > 0 && cx != w) || (cy > 0 && cy != ih)) {
    auto r = ResizeIcon(*d, cx > 0 ? cx : w, cy > 0 ? cy : ih);
    r->icon = icon;
    return r;
  }
  return d;
}

namespace {

// Returns the bitmap's own surface, not a copy, so callers convert or clone it before keeping the
// pixels.
std::shared_ptr<Surface> SurfaceOf(HBITMAP h) {
  auto b = FindAs<BitmapObj>(h);
  return b ? b->surf : nullptr;
}

// Reads a mask bitmap of any depth as 1 bpp (white: transparent).
std::shared_ptr<Surface> MaskFrom(const Surface& s, int w, int h) {
  auto m = NewSurface(w, h, 1, 2);
  for (int y = 0; y < h && y < s.height; ++y)
    for (int x = 0; x < w && x < s.width; ++x) {
      COLORREF c = s.ToColor(s.Get(x, y));
      // The limit is 3 * 128: grey 128 sums to 384 and becomes transparent, grey 127 sums to 381
      // and stays opaque.
      m->Put(x, y, (GetRValue(c) + GetGValue(c) + GetBValue(c)) >= 384 ? 1 : 0);
    }
  return m;
}

}  // namespace

}  // namespace platform

using namespace platform;

// Converts the pixels into new surfaces, so the caller keeps its bitmaps. The mask is required
// even when there is a colour bitmap.
HICON CreateIconIndirect(PICONINFO info) {
  if (!info) return nullptr;
  auto mask = SurfaceOf(info->hbmMask);
  if (!mask) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto d = std::make_shared<IconData>();
  d->icon = info->fIcon != FALSE;
  auto color = SurfaceOf(info->hbmColor);
  if (color) {
    d->width = color->width;
    d->height = color->height;
    d->color = To32(*color);
    d->mask = MaskFrom(*mask, d->width, d->height);
    // Tests the source depth, since d->color is 32 bpp whatever it came from.
    if (color->bpp == 32)
      for (int y = 0; y < d->height && !d->alpha; ++y)
        for (int x = 0; x < d->width; ++x)
          if (d->color->Row(y)[x * 4 + 3]) {
            d->alpha = true;
            break;
          }
  } else {
    d->width = mask->width;
    // Without a colour bitmap the mask stacks AND over XOR, so the icon is half as high. An odd
    // last row is dropped.
    d->height = mask->height / 2;
    if (d->height <= 0) return nullptr;
    d->mask = MaskFrom(*mask, d->width, 2 * d->height);
  }
  // Icons get their centre as hot spot and ignore the caller's values; only cursors use them.
  d->hotSpot = d->icon ? POINT{d->width / 2, d->height / 2} : POINT{(LONG)info->xHotspot, (LONG)info->yHotspot};
  return AddIcon(d);
}

namespace {

// Builds an icon from raw bit planes whose rows run top-down, unlike the bottom-up rows
// IconFromDib reads. It never sets alpha, so the mask alone decides transparency.
HICON FromPlanes(bool icon, int hx, int hy, int w, int h, int bpp, const void* andBits, const void* xorBits) {
  if (w <= 0 || h <= 0 || !andBits || !xorBits) return nullptr;
  auto d = std::make_shared<IconData>();
  d->icon = icon;
  d->width = w;
  d->height = h;
  d->hotSpot = icon ? POINT{w / 2, h / 2} : POINT{hx, hy};
  // Rows are padded to 16 bits, not to 32 as in a DIB: width 20 takes 4 bytes, width 16 takes 2.
  int andStride = ((w + 15) / 16) * 2;
  auto readRows = [&](const BYTE* src, int stride, Surface& dst, int row0) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) dst.Put(x, row0 + y, (src[(size_t)y * stride + (x >> 3)] >> (7 - (x & 7))) & 1);
  };
  if (bpp == 1) {
    d->mask = NewSurface(w, 2 * h, 1, 2);
    readRows(static_cast<const BYTE*>(andBits), andStride, *d->mask, 0);
    readRows(static_cast<const BYTE*>(xorBits), andStride, *d->mask, h);
  } else {
    d->mask = NewSurface(w, h, 1, 2);
    readRows(static_cast<const BYTE*>(andBits), andStride, *d->mask, 0);
    // A temporary bitmap interprets the colour bits. To32 copies them out before it is deleted.
    HBITMAP b = CreateBitmap(w, h, 1, (UINT)bpp, xorBits);
    auto s = SurfaceOf(b);
    if (!s) return nullptr;
    d->color = To32(*s);
    DeleteObject(b);
  }
  return AddIcon(d);
}

}  // namespace

HICON CreateIcon(HINSTANCE, int w, int h, BYTE planes, BYTE bitsPixel, const BYTE* andBits, const BYTE* xorBits) {
  return FromPlanes(true, 0, 0, w, h, planes * bitsPixel, andBits, xorBits);
}

HCURSOR CreateCursor(HINSTANCE, int hx, int hy, int w, int h, const void* andPlane, const void* xorPlane) {
  return FromPlanes(false, hx, hy, w, h, 1, andPlane, xorPlane);
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
  auto d = FindIcon(icon);
  if (!d || !info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->fIcon = d->icon;
  info->xHotspot = (DWORD)d->hotSpot.x;
  info->yHotspot = (DWORD)d->hotSpot.y;
  // The caller owns (and deletes) both bitmaps.
  info->hbmMask = BitmapFromSurface(CloneSurface(*d->mask), false);
  // A null colour bitmap marks a monochrome icon, whose mask is then twice the icon height.
  // CreateIconIndirect accepts the same form back.
  info->hbmColor = d->color ? BitmapFromSurface(CloneSurface(*d->color), false) : nullptr;
  return TRUE;
}

HICON CopyIcon(HICON icon) {
  auto d = FindIcon(icon);
  if (!d) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Size 0, 0 asks ResizeIcon for a same-size copy, which is never shared even if the source is.
  return AddIcon(ResizeIcon(*d, 0, 0));
}

BOOL DestroyIcon(HICON icon) {
  auto d = FindIcon(icon);
  if (!d) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Shared icons belong to the system for the life of the process.
  if (!d->shared) RemoveObject(icon);
  return TRUE;
}

// Cursors and icons are one object type, told apart only by IconData::icon.
BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// Draws pixel by pixel over the clipped target, mapping each pixel back to the image, so scaling,
// mirroring and clipping take a single pass. The local reference to the data keeps it alive
// throughout.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flickerFree, UINT flags) {
  auto d = FindIcon(icon);
  if (!d) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // With neither the mask nor the image bit set, both are drawn.
  if (!(flags & DI_NORMAL)) flags |= DI_NORMAL;
  bool mirror = cx < 0;
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? (d->icon ? kIconSize : kCursorSize) : d->width;
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? (d->icon ? kIconSize : kCursorSize) : d->height;
  // Puts the edges in order for a negative width: x = 100, cx = -32 covers 68 to 100 and draws
  // mirrored. A negative height below only moves the rectangle and does not flip the image.
  RECT logical = mirror ? RECT{x + cx, y, x, y + cy} : RECT{x, y, x + cx, y + cy};
  if (cy < 0) logical = RECT{logical.left, y + cy, logical.right, y};
  // Must come before the icon's pixels, because the XOR and alpha cases read what is already on
  // the surface.
  if (flickerFree) original::FillRect(hdc, &logical, flickerFree);
  DcLock dc(hdc);
  if (!dc) return FALSE;
  if (!dc->surf) return TRUE;
  Surface& s = *dc->surf;
  RECT r = SurfaceRect(*dc, logical);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return TRUE;
  // A mirrored DC and a negative width cancel each other out.
  if (dc->Mirrored()) mirror = !mirror;
  Region clip = dc->ClipSurface();
  clip.IntersectRect(r);
  const Surface& mask = *d->mask;
  const Surface* color = d->color.get();
  bool drawMask = flags & DI_MASK, drawImage = flags & DI_IMAGE;
  uint32_t white = s.FromColor(RGB(255, 255, 255)), black = s.FromColor(0);
  uint32_t rawMask = s.RawMask();
  // In this format the top byte is not colour, so the destination's value is put back after each
  // pixel is computed.
  bool direct32 = s.bpp == 32 && !s.masks[0];
  for (auto& band : clip.Bands()) {
    for (int py = band.top; py < band.bottom; ++py) {
      // Measured from the full rectangle, not the band, so clipped pieces line up. A 32 high icon
      // drawn 48 high maps offset 47 to row 31, the last one.
      int sy = (int)((long long)(py - r.top) * d->height / h);
      // xs holds start and end pairs, with the end excluded.
      for (size_t k = 0; k < band.xs.size(); k += 2) {
        for (int px = band.xs[k]; px < band.xs[k + 1]; ++px) {
          int sx = (int)((long long)(px - r.left) * d->width / w);
          if (mirror) sx = d->width - 1 - sx;
          bool transparent = mask.Get(sx, sy) != 0;
          uint32_t dst = s.Get(px, py);
          uint32_t out = dst;
          // Blending replaces the AND mask, and only when both mask and image are requested.
          if (color && d->alpha && drawImage && drawMask) {
            const uint8_t* c = color->Row(sy) + sx * 4;
            uint32_t a = c[3];
            if (a == 0) continue;
            COLORREF dcol = s.ToColor(dst);
            // Non-premultiplied blend, with 127 added for rounding: fg 200 over bg 100 at alpha
            // 128 gives (25600 + 12700 + 127) / 255 = 150.
            auto mix = [&](uint32_t fg, uint32_t bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
            COLORREF m = RGB(mix(c[2], GetRValue(dcol)), mix(c[1], GetGValue(dcol)), mix(c[0], GetBValue(dcol)));
            out = s.FromColor(m);
            if (direct32) out |= dst & 0xFF000000u;
          } else {
            uint32_t img;
            if (color) {
              const uint8_t* c = color->Row(sy) + sx * 4;
              img = s.FromColor(RGB(c[2], c[1], c[0]));
            } else {
              // The XOR half starts d->height rows down in the same mask.
              img = mask.Get(sx, sy + d->height) ? white : black;
            }
            if (drawMask && drawImage) {
              // Where the mask is set, the image is XORed in: black leaves the destination alone
              // and white inverts it. Elsewhere the image replaces it.
              out = transparent ? (dst ^ img) & rawMask : img;
            } else if (drawMask) {
              out = transparent ? white : black;
            } else {
              out = img;
            }
            if (direct32) out = (out & 0xFFFFFF) | (dst & 0xFF000000u);
          }
          s.Put(px, py, out);
        }
      }
    }
  }
  // Nothing outside the clipped region was written, so its bounds are enough.
  dc.Touch(clip.Bounds());
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  // Zero sizes together with DI_DEFAULTSIZE select the standard icon or cursor size, not the
  // image's own.
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT | DI_DEFAULTSIZE);
}
