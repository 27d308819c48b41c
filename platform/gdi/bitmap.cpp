// Bitmaps: device-dependent bitmaps, DIB sections and the DIB transfers.
#include <cstdlib>
#include <cstring>

#include "platform/gdi/bitmap_view.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"

using namespace platform;

namespace {

HBITMAP AddBitmap(std::shared_ptr<Surface> s, bool dib) {
  auto b = std::make_shared<BitmapObj>();
  b->surf = std::move(s);
  b->dib = dib;
  return reinterpret_cast<HBITMAP>(AddObject(b));
}

// The handle is read from a throwaway memory DC and used after that DC is gone, so it must be a
// bitmap the DC does not own. Zero-sized requests get this shared handle instead of a new object.
HBITMAP DefaultBitmapHandle() {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ h = GetCurrentObject(dc, OBJ_BITMAP);
  DeleteDC(dc);
  return reinterpret_cast<HBITMAP>(h);
}

// Whether a DC draws on a monochrome bitmap (its compatible bitmaps are mono).
bool MonoDc(HDC hdc) {
  // The DC's lock is held while its surface is looked at, because selecting another bitmap on a
  // different thread would replace it. A handle that is no DC counts as not mono.
  auto dc = FindAs<DcObj>(hdc);
  if (!dc) return false;
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  return dc->type == OBJ_MEMDC && dc->surf && dc->surf->bpp == 1;
}

// Entries are appended, so the palette must be empty on entry. Depths other than 4 and 8 are left
// without one; GetDIBits supplies its own black and white pair for 1 bit.
void SetDefaultPalette(Surface& s) {
  if (s.bpp == 4) {
    static const BYTE vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The table is written red, green, blue while RGBQUAD starts with blue, hence the reversed
    // indexes.
    for (auto& c : vga) s.palette.push_back(RGBQUAD{c[2], c[1], c[0], 0});
  } else if (s.bpp == 8) {
    for (int i = 0; i < 256; ++i) {
      // The index is split into 3 bits of red, 3 of green and 2 of blue, each stretched to 0..255.
      // Index 227 (binary 11100011) gives r = 7 * 255 / 7 = 255, g = 0 and b = 3 * 255 / 3 = 255.
      int r = (i >> 5) * 255 / 7, g = ((i >> 2) & 7) * 255 / 7, b = (i & 3) * 255 / 3;
      s.palette.push_back(RGBQUAD{(BYTE)b, (BYTE)g, (BYTE)r, 0});
    }
  }
}

// A view of a caller's DIB bits for `lines` scan lines starting at `start`.
// Rows run in memory order; `row(i)` below maps scan lines to rows.
bool DibView(const BITMAPINFO* bmi, UINT usage, const void* bits, int lines, Surface& v) {
  // The format comes from the header, but the height is replaced by the number of lines in the
  // buffer, which may be only a band of the picture. The view points straight into the caller's
  // memory, so it must not outlive it, and SetDIBits, whose bits are const, may only read through
  // it.
  if (!DibFormat(bmi, usage, v)) return false;
  v.height = lines;
  v.topDown = true;
  v.bits = static_cast<uint8_t*>(const_cast<void*>(bits));
  return true;
}

}  // namespace

HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits) {
  // Bounding both factors by 32 keeps their product at 1024 or less, so the depth below cannot
  // overflow.
  if (w < 0 || h < 0 || planes > 32 || bpp > 32) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (w == 0 || h == 0) return DefaultBitmapHandle();
  // The total is rounded up to the next supported depth: 1 plane of 15 bits becomes 16, 3 planes
  // of 8 become 24, and 0 becomes 1.
  int depth = (int)(planes * bpp);
  if (depth <= 1)
    depth = 1;
  else if (depth <= 4)
    depth = 4;
  else if (depth <= 8)
    depth = 8;
  else if (depth <= 16)
    depth = 16;
  else if (depth <= 24)
    depth = 24;
  else
    depth = 32;
  // w * h * depth > 2^31 bytes, without the product overflowing.
  if ((unsigned long long)w * (unsigned long long)h > 0x7FFFFFFFULL * 8 / (unsigned)depth) return nullptr;
  auto s = TryNewSurface(w, h, depth, 2);
  if (!s) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  SetDefaultPalette(*s);
  if (depth == 16) {
    s->masks[0] = 0xF800;
    s->masks[1] = 0x07E0;
    s->masks[2] = 0x001F;
  }
  // This reads stride * h bytes, so the caller's rows must be laid out with the same stride as the
  // new surface.
  if (bits) memcpy(s->bits, bits, (size_t)s->stride * h);
  return AddBitmap(s, false);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  // The structure's bmWidthBytes is not consulted; rows are taken to have the stride CreateBitmap
  // works out.
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h) {
  if (!GetObjectType(hdc)) return nullptr;
  if (w == 0 || h == 0) return DefaultBitmapHandle();
  if (w < 0 || h < 0) return nullptr;
  return CreateBitmap(w, h, 1, MonoDc(hdc) ? 1 : 32, nullptr);
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int w, int h) { return CreateCompatibleBitmap(hdc, w, h); }

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD offset) {
  // Cleared before any check, so every failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  Surface fmt;
  if (!bmi || !DibFormat(bmi, usage, fmt) || fmt.width == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A core header ends before biCompression, so reading that field would pick up whatever follows
  // the header; such DIBs are uncompressed.
  DWORD comp = bmi->bmiHeader.biSize == sizeof(BITMAPCOREHEADER) ? BI_RGB : bmi->bmiHeader.biCompression;
  if (comp != BI_RGB && comp != BI_BITFIELDS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto s = TryNewSurface(fmt.width, fmt.height, fmt.bpp);
  if (!s) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  s->topDown = fmt.topDown;
  s->palette = fmt.palette;
  memcpy(s->masks, fmt.masks, sizeof s->masks);
  s->dib = true;
  auto b = std::make_shared<BitmapObj>();
  b->surf = s;
  b->dib = true;
  if (bmi->bmiHeader.biSize >= sizeof(BITMAPINFOHEADER)) {
    b->bih = bmi->bmiHeader;
  } else {
    b->bih.biWidth = fmt.width;
    b->bih.biHeight = fmt.height;
    b->bih.biPlanes = 1;
    b->bih.biBitCount = (WORD)fmt.bpp;
  }
  b->section = section;
  b->offset = offset;
  // The caller gets the surface's own storage, not a copy: what it writes there is what drawing on
  // the bitmap sees.
  if (bits) *bits = s->bits;
  return reinterpret_cast<HBITMAP>(AddObject(b));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* bih, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT usage) {
  if (!bih) return nullptr;
  int w = bih->biWidth, h = bih->biHeight;
  // A core header keeps 16-bit sizes where the newer header has a 32-bit width. A 100 by 50 core
  // header read through biWidth would give 50 * 65536 + 100 = 3276900.
  if (bih->biSize == sizeof(BITMAPCOREHEADER)) {
    auto* c = reinterpret_cast<const BITMAPCOREHEADER*>(bih);
    w = c->bcWidth;
    h = c->bcHeight;
  }
  // A negative height only marks top-down rows, and CreateBitmap refuses negative sizes. The row
  // order itself is read from bmi by SetDIBits.
  h = std::abs(h);
  bool mono = (hdc && MonoDc(hdc)) || (!hdc && bih->biBitCount == 1);
  HBITMAP hbm = CreateBitmap(w, h, 1, mono ? 1 : 32, nullptr);
  if (hbm && (init & CBM_INIT) && bits && bmi) SetDIBits(hdc, hbm, 0, (UINT)h, bits, bmi, usage);
  return hbm;
}

LONG GetBitmapBits(HBITMAP hbm, LONG cb, LPVOID bits) {
  auto b = FindAs<BitmapObj>(hbm);
  if (!b) return 0;
  const Surface& s = *b->surf;
  // Rows are handed out padded to 16 bits, whatever the surface's stride. Ten pixels at 24 bits
  // take (240 + 15) / 16 * 2 = 30 bytes, where a DIB row would take 32.
  int rowBytes = ((s.width * s.bpp + 15) / 16) * 2;
  LONG total = rowBytes * s.height;
  if (!bits) return total;
  LONG n = 0;
  for (int y = 0; y < s.height && n < cb; ++y) {
    // The last row may be cut short: with 30-byte rows and cb = 50 the copy takes 30 bytes, then
    // 20. The smaller of this and the stride bounds the read from the surface.
    int k = std::min<LONG>(rowBytes, cb - n);
    memcpy(static_cast<uint8_t*>(bits) + n, s.Row(y), (size_t)std::min(k, s.stride));
    n += k;
  }
  return n;
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* bits) {
  auto b = FindAs<BitmapObj>(hbm);
  if (!b || !bits) return 0;
  Surface& s = *b->surf;
  int rowBytes = ((s.width * s.bpp + 15) / 16) * 2;
  LONG n = 0;
  // The same 16-bit row padding as in GetBitmapBits is expected of the input. Input beyond the
  // last row is ignored, and the result counts only the bytes consumed.
  for (int y = 0; y < s.height && (DWORD)n < cb; ++y) {
    int k = (int)std::min<DWORD>((DWORD)rowBytes, cb - (DWORD)n);
    memcpy(s.Row(y), static_cast<const uint8_t*>(bits) + n, (size_t)std::min(k, s.stride));
    n += k;
  }
  return n;
}

BOOL SetBitmapDimensionEx(HBITMAP hbm, int w, int h, LPSIZE old) {
  auto b = FindAs<BitmapObj>(hbm);
  if (!b) return FALSE;
  if (old) *old = b->dimension;
  b->dimension = SIZE{w, h};
  return TRUE;
}

BOOL GetBitmapDimensionEx(HBITMAP hbm, LPSIZE sz) {
  auto b = FindAs<BitmapObj>(hbm);
  if (!b || !sz) return FALSE;
  *sz = b->dimension;
  return TRUE;
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO bmi, UINT usage) {
  auto b = FindAs<BitmapObj>(hbm);
  // There are three ways through: a bit count of 0 only describes the bitmap, null bits fill in
  // the header and colour table, and otherwise pixels are converted too. The DC is merely checked
  // for being a valid handle.
  if (!b || !bmi || !GetObjectType(hdc)) return 0;
  const Surface& s = *b->surf;
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (h.biBitCount == 0) {
    // Describe the bitmap only.
    h.biWidth = s.width;
    h.biHeight = s.height;
    h.biPlanes = 1;
    h.biBitCount = (WORD)s.bpp;
    h.biCompression = s.bpp == 16 ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = (DWORD)(DibStride(s.width, s.bpp) * s.height);
    h.biXPelsPerMeter = h.biYPelsPerMeter = 0;
    h.biClrUsed = h.biClrImportant = 0;
    if (s.bpp == 16) memcpy(bmi->bmiColors, s.masks, 12);
    return 1;
  }
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return 0;
  // The colour table of the result.
  if (bpp <= 8 && h.biCompression == BI_RGB) {
    // This surface has no pixels; it only carries a palette. The table is written into bmi before
    // DibView reads its format from there, so pixels are matched against the colours the caller
    // receives. The caller must leave room for it, 1024 bytes for 256 entries.
    Surface tmp;
    tmp.bpp = bpp;
    if (s.bpp == bpp && !s.palette.empty())
      tmp.palette = s.palette;
    else if (bpp == 1)
      tmp.palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    else
      SetDefaultPalette(tmp);
    if (usage == DIB_RGB_COLORS)
      memcpy(bmi->bmiColors, tmp.palette.data(), tmp.palette.size() * 4);
    h.biClrUsed = 0;
  }
  if (bpp == 32 && h.biCompression == BI_BITFIELDS) {
    DWORD m[3] = {0xFF0000, 0xFF00, 0xFF};
    memcpy(bmi->bmiColors, m, 12);
  }
  if (bpp == 16 && h.biCompression == BI_BITFIELDS) {
    DWORD m[3] = {0x7C00, 0x03E0, 0x001F};
    memcpy(bmi->bmiColors, m, 12);
  }
  int height = std::abs(h.biHeight);
  if (!h.biSizeImage) h.biSizeImage = (DWORD)(DibStride(h.biWidth, bpp) * height);
  if (!bits) return (int)std::max<UINT>(lines, 1);
  if (h.biWidth != s.width) h.biWidth = s.width;
  if (start >= (UINT)s.height) return 0;
  // Subtracting from the height, after start is known to be below it, avoids the overflow that
  // start + lines could have.
  lines = std::min<UINT>(lines, (UINT)s.height - start);
  Surface v;
  if (!DibView(bmi, usage, bits, (int)lines, v)) return 0;
  bool topDown = h.biHeight < 0;
  // Raw values may be copied only when they mean the same colour on both sides. Depths 4, 8 and 16
  // always go through a colour, since their palettes or masks may differ.
  bool sameRaw = v.bpp == s.bpp && (s.bpp >= 24 || (s.bpp == 1 && v.palette.size() >= 2 && v.palette[0].rgbRed == 0 &&
                                                          v.palette[1].rgbRed == 255));
  if (s.bpp == 32 && s.masks[0]) sameRaw = false;
  for (UINT i = 0; i < lines; ++i) {
    int scan = (int)(start + i);
    // Scan lines of a bottom-up DIB count from the bottom. With a height of 100 and start 10, the
    // first line written is surface row 100 - 1 - 10 = 89.
    int srcRow = topDown ? scan : s.height - 1 - scan;
    int dstRow = (int)i;  // either way the buffer holds scan line `start` first
    if (sameRaw && v.bpp >= 8) {
      memcpy(v.Row(dstRow), s.Row(srcRow), (size_t)(s.width * s.bpp / 8));
      continue;
    }
    for (int x = 0; x < s.width; ++x) {
      uint32_t raw = s.Get(x, srcRow);
      v.Put(x, dstRow, sameRaw ? raw : v.FromColor(s.ToColor(raw)));
    }
  }
  return (int)lines;
}

int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  auto b = FindAs<BitmapObj>(hbm);
  if (!b || !bits || !bmi) return 0;
  Surface& s = *b->surf;
  Surface full;
  if (!DibFormat(bmi, usage, full)) return 0;
  DWORD comp = bmi->bmiHeader.biSize == sizeof(BITMAPCOREHEADER) ? BI_RGB : bmi->bmiHeader.biCompression;
  std::shared_ptr<Surface> decoded;
  Surface v;
  bool topDown = full.topDown;
  if (comp == BI_RLE8 || comp == BI_RLE4) {
    // Compressed rows have no fixed length, so a band cannot be addressed: the whole picture is
    // decoded, and the caller's start and lines are replaced.
    decoded = SurfaceFromDib(bmi, bits, usage);
    if (!decoded) return 0;
    start = 0;
    lines = (UINT)decoded->height;
  } else {
    if (!DibView(bmi, usage, bits, (int)lines, v)) return 0;
  }
  if (start >= (UINT)full.height) return 0;
  lines = std::min<UINT>(lines, (UINT)full.height - start);
  int w = std::min(full.width, s.width);
  for (UINT i = 0; i < lines; ++i) {
    int scan = (int)(start + i);
    // Rows are placed by the DIB's height, not the bitmap's, which lines up their top edges. For a
    // bottom-up DIB of 100 rows on a bitmap of 80, scan 0 maps to row 99 and is skipped, and scan
    // 20 lands on row 79. Skipped rows still count in the result.
    int dstRow = topDown ? scan : full.height - 1 - scan;
    if (dstRow < 0 || dstRow >= s.height) continue;
    for (int x = 0; x < w; ++x) {
      COLORREF c;
      // The decoded picture is complete and addressed by picture row, while the view holds just
      // the passed lines, in memory order.
      if (decoded)
        c = decoded->ToColor(decoded->Get(x, dstRow));
      else
        c = v.ToColor(v.Get(x, (int)i));
      if (s.bpp == 32 && !s.masks[0] && v.bpp == 32 && !decoded) {
        s.Put(x, dstRow, v.Get(x, (int)i));  // keeps the alpha byte
        continue;
      }
      s.Put(x, dstRow, s.FromColor(c));
    }
  }
  return (int)lines;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
  auto dc = FindAs<DcObj>(hdc);
  if (!dc || !colors) return 0;
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  if (!dc->surf || dc->surf->bpp > 8) return 0;
  UINT n = 0;
  for (UINT i = start; i < dc->surf->palette.size() && n < count; ++i) colors[n++] = dc->surf->palette[i];
  return n;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
  auto dc = FindAs<DcObj>(hdc);
  if (!dc || !colors) return 0;
  std::lock_guard<std::recursive_mutex> g(dc->lock);
  if (!dc->surf || dc->surf->bpp > 8) return 0;
  UINT n = 0;
  // Existing entries are replaced and the palette never grows: start 250 with count 10 on 256
  // entries sets 6 and returns 6.
  for (UINT i = start; i < dc->surf->palette.size() && n < count; ++i) dc->surf->palette[i] = colors[n++];
  return n;
}

namespace platform {

std::shared_ptr<Surface> SurfaceOfBitmap(HBITMAP bmp) {
  auto b = FindAs<BitmapObj>(bmp);
  // The caller shares ownership, so the surface stays alive even if the bitmap handle is deleted
  // meanwhile.
  return b ? b->surf : nullptr;
}

HBITMAP CreateBitmapView(HBITMAP whole, int width, int height) {
  auto b = FindAs<BitmapObj>(whole);
  if (!b || !b->surf || b->stock || width <= 0 || height <= 0) return nullptr;
  std::shared_ptr<Surface> parent = b->surf;
  // The view starts at the parent's first row in memory, which is the top row only for a top-down
  // surface.
  if (width > parent->width || height > parent->height || !parent->topDown) return nullptr;
  // The view's deleter holds the larger surface, whose storage the rows are.
  std::shared_ptr<Surface> view(new Surface, [parent](Surface* s) { delete s; });
  view->width = width;
  view->height = height;
  view->bpp = parent->bpp;
  // Keeping the parent's stride makes each row of the view start where the parent's does, so a
  // narrower view simply leaves out the right-hand part. Pixels are shared both ways; the palette
  // below is a copy and does not follow later changes.
  view->stride = parent->stride;
  view->topDown = true;
  view->bits = parent->bits;
  view->external = parent->bits;
  view->palette = parent->palette;
  memcpy(view->masks, parent->masks, sizeof view->masks);
  return AddBitmap(view, false);
}

}  // namespace platform
