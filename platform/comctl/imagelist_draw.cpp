/*
 * Draws list images onto device contexts and turns them into icons. ImageList_Draw and
 * ImageList_DrawEx fill in a parameter record for ImageList_DrawIndirect, which locks the list and
 * calls DrawLocked. That copies the destination into a 32-bit TempDib, has Compose blend the image
 * and then any overlay over it, and copies the result back. With ILD_ROP the blending is skipped
 * and the raw pixels go out through the caller's raster operation. ImageList_GetIcon blends on its
 * own, without a destination, and builds the icon from a colour bitmap and a mask.
 */
#include <algorithm>
#include <vector>

#include "platform/comctl/imagelist.h"
#include "platform/comctl/imagelist_store.h"
#include "platform/gdi/syscolor.h"

using namespace platform::imagelist;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// One image drawn onto a 32-bit copy of the destination area.
struct DrawJob {
  int i = 0;
  // The first image pixel to draw; not used when scale is set.
  int xBitmap = 0, yBitmap = 0;
  int cx = 0, cy = 0;  // the destination area
  bool scale = false;
  COLORREF bk = CLR_NONE;  // a colour to fill the clear parts with, or none
  COLORREF fg = CLR_NONE;  // the blend colour, or none: the destination
  UINT style = 0;
  DWORD state = 0;
  // The opacity from 0 to 255 when state has ILS_ALPHA. Larger values count as 255.
  DWORD frame = 0;
};

// Weighted mean, rounded to the nearest by adding half the total: 10 and 13 at 50 of 100 give 12.
// weightA must not exceed total, or the unsigned subtraction wraps.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weightA, uint32_t total) {
  return (a * weightA + b * (total - weightA) + total / 2) / total;
}

COLORREF MixColor(COLORREF a, COLORREF b, uint32_t weightA, uint32_t total) {
  return RGB(Mix(GetRValue(a), GetRValue(b), weightA, total), Mix(GetGValue(a), GetGValue(b), weightA, total),
             Mix(GetBValue(a), GetBValue(b), weightA, total));
}

// The weights add up to 100, so white stays 255, while pure red becomes (7650 + 50) / 100 = 77.
COLORREF Grey(COLORREF c) {
  uint32_t g = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11 + 50) / 100;
  return RGB(g, g, g);
}

int BlendPercent(UINT style) {
  // If both blend bits are set, the 50 percent one wins.
  if (style & ILD_BLEND50) return 50;
  if (style & ILD_BLEND25) return 25;
  return 0;
}

// The colour of an opaque pixel after the state and blend effects.
COLORREF Effects(COLORREF c, const DrawJob& s, uint32_t dst) {
  // Grey comes before the blend, so the blend colour keeps its hue.
  if (s.state & ILS_SATURATE) c = Grey(c);
  if (int pct = BlendPercent(s.style)) {
    COLORREF toward = s.fg == CLR_NONE ? ColorOf(dst) : s.fg;
    c = MixColor(c, toward, (uint32_t)(100 - pct), 100);
  }
  return c;
}

// Works on dst in place and is called again for an overlay, which must leave the first result
// standing wherever it is clear. That is why the background colour is ignored when overlay is set.
void Compose(const ImageList& l, const DrawJob& s, std::vector<uint32_t>& dst, bool overlay) {
  bool alphaImage = l.HasAlpha(s.i) && !(s.style & ILD_IMAGE);
  uint32_t constAlpha = (s.state & ILS_ALPHA) ? (s.frame > 255 ? 255 : s.frame) : 255;
  for (int y = 0; y < s.cy; ++y)
    for (int x = 0; x < s.cx; ++x) {
      // Scaling takes the nearest source pixel at or before the spot: for 16 pixels drawn 32 wide,
      // x = 31 reads column 15. The 64-bit product cannot overflow.
      int sx = s.scale ? (int)((long long)x * l.cx / s.cx) : s.xBitmap + x;
      int sy = s.scale ? (int)((long long)y * l.cy / s.cy) : s.yBitmap + y;
      if (sx < 0 || sy < 0 || sx >= l.cx || sy >= l.cy) continue;
      uint32_t& d = dst[(size_t)y * s.cx + x];
      uint32_t dA = AlphaOf(d);
      uint32_t v = l.Get(s.i, sx, sy);
      // Where the list has a mask, the mask decides. Without one, zero alpha marks a clear pixel.
      bool clear = l.HasMask() ? l.Clear(s.i, sx, sy) : (alphaImage && AlphaOf(v) == 0);
      if (s.style & ILD_MASK) {
        // The mask itself: black where the image covers, white where clear.
        if (overlay && clear) continue;
        d = (dA << 24) | (clear ? 0xFFFFFFu : 0);
        continue;
      }
      COLORREF out;
      uint32_t outA = dA;
      if (alphaImage) {
        // The pixel's alpha and the constant one multiply: 128 with a frame of 128 gives 64.
        uint32_t a = AlphaOf(v) * constAlpha / 255;
        COLORREF under = (!overlay && s.bk != CLR_NONE) ? s.bk : ColorOf(d);
        out = MixColor(Effects(ColorOf(v), s, d), under, a, 255);
        // The usual rule for laying one layer over another: an alpha of 128 over an opaque 255
        // gives 128 + 127 = 255, so an opaque destination stays opaque.
        if (!(s.style & ILD_PRESERVEALPHA)) outA = a + dA * (255 - a) / 255;
      } else if (clear && !(s.style & ILD_IMAGE)) {
        if (!overlay && s.bk != CLR_NONE) {
          out = s.bk;
        } else {
          // Drawn through the mask: the destination kept, the image's bits
          // under the clear part (black after AddMasked) added on top.
          out = ColorOf(d) | ColorOf(v);
        }
        if (constAlpha < 255) out = MixColor(out, ColorOf(d), constAlpha, 255);
      } else {
        out = Effects(ColorOf(v), s, d);
        if (constAlpha < 255) out = MixColor(out, ColorOf(d), constAlpha, 255);
        if ((s.style & ILD_IMAGE) && l.alpha && !(s.style & ILD_PRESERVEALPHA)) outA = AlphaOf(v);
      }
      d = (outA << 24) | (Bgra(out) & 0xFFFFFFu);
    }
}

// A 32-bit bitmap selected into a memory device context, both released by the destructor. Check
// ok() before using bits, as creation can fail.
struct TempDib {
  TempDib(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // The negative height puts the top row first, so bits can be indexed like the pixel buffers
    // here.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint32_t*>(p);
    dc = CreateCompatibleDC(nullptr);
    if (bmp && dc) old = SelectObject(dc, bmp);
  }
  ~TempDib() {
    if (dc) {
      if (old) SelectObject(dc, old);
      DeleteDC(dc);
    }
    if (bmp) DeleteObject(bmp);
  }
  bool ok() const { return bmp && dc && bits; }
  HBITMAP bmp = nullptr;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* bits = nullptr;
};

// The caller must hold the list's lock. The state and frame fields are read when extended is set,
// because a shorter record does not contain them.
BOOL DrawLocked(ImageList& l, const IMAGELISTDRAWPARAMS& p, bool extended) {
  if (p.i < 0 || p.i >= l.count || !GetObjectType(p.hdcDst)) return FALSE;
  DrawJob s;
  s.i = p.i;
  s.style = p.fStyle;
  if (extended) {
    s.state = p.fState;
    s.frame = p.Frame;
  }
  s.scale = (p.fStyle & ILD_SCALE) != 0;
  if (s.scale) {
    s.cx = p.cx > 0 ? p.cx : l.cx;
    s.cy = p.cy > 0 ? p.cy : l.cy;
  } else {
    s.xBitmap = p.xBitmap < 0 ? 0 : p.xBitmap;
    s.yBitmap = p.yBitmap < 0 ? 0 : p.yBitmap;
    int restX = l.cx - s.xBitmap, restY = l.cy - s.yBitmap;
    // The area is held to what remains of the image: at offset 4 in a 16 pixel image, a width of
    // 20 or of 0 gives 12, and a width of 8 stays 8.
    s.cx = p.cx > 0 && p.cx < restX ? p.cx : restX;
    s.cy = p.cy > 0 && p.cy < restY ? p.cy : restY;
  }
  // An empty area counts as success, since there is nothing to draw.
  if (s.cx <= 0 || s.cy <= 0) return TRUE;
  // bk stays CLR_NONE for transparent drawing, and for lists with neither mask nor alpha, whose
  // images have no clear parts to fill.
  if (!(p.fStyle & ILD_TRANSPARENT) && (l.HasMask() || l.alpha))
    s.bk = p.rgbBk == CLR_DEFAULT ? l.bk : p.rgbBk;
  s.fg = p.rgbFg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : p.rgbFg;

  TempDib t(s.cx, s.cy);
  if (!t.ok()) return FALSE;
  std::vector<uint32_t> px((size_t)s.cx * s.cy);
  if (p.fStyle & ILD_ROP) {
    // The raster operation takes the image (or mask) straight from the list.
    bool mask = (p.fStyle & ILD_MASK) && l.HasMask();
    for (int y = 0; y < s.cy; ++y)
      for (int x = 0; x < s.cx; ++x) {
        int sx = s.scale ? (int)((long long)x * l.cx / s.cx) : s.xBitmap + x;
        int sy = s.scale ? (int)((long long)y * l.cy / s.cy) : s.yBitmap + y;
        px[(size_t)y * s.cx + x] = mask ? (l.Clear(s.i, sx, sy) ? 0xFFFFFFu : 0) : l.Get(s.i, sx, sy);
      }
    std::copy(px.begin(), px.end(), t.bits);
    return BitBlt(p.hdcDst, p.x, p.y, s.cx, s.cy, t.dc, 0, 0, p.dwRop);
  }
  // The blend needs the pixels already on the destination, so they are fetched first.
  BitBlt(t.dc, 0, 0, s.cx, s.cy, p.hdcDst, p.x, p.y, SRCCOPY);
  std::copy(t.bits, t.bits + px.size(), px.begin());
  Compose(l, s, px, false);
  if (int n = (int)((p.fStyle & ILD_OVERLAYMASK) >> 8)) {
    // The overlay number sits in the bits above the low byte and counts from 1, so 1 reads
    // overlays[0] and 0 means no overlay.
    int o = l.overlays[n - 1];
    if (o >= 0 && o < l.count) {
      DrawJob os = s;
      os.i = o;
      // ILD_IMAGE would draw the overlay's clear parts too and hide the image beneath.
      os.style &= ~ILD_IMAGE;
      Compose(l, os, px, true);
    }
  }
  std::copy(px.begin(), px.end(), t.bits);
  return BitBlt(p.hdcDst, p.x, p.y, s.cx, s.cy, t.dc, 0, 0, SRCCOPY);
}

}  // namespace

BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* pimldp) {
  if (!pimldp || pimldp->cbSize < IMAGELISTDRAWPARAMS_V3_SIZE) return FALSE;
  auto l = Find(pimldp->himl);
  if (!l) return FALSE;
  Lock g(l->mu);
  // The state fields come with the current form of the record (68 bytes).
  return DrawLocked(*l, *pimldp, pimldp->cbSize >= IMAGELISTDRAWPARAMS_V3_SIZE + 12);
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle) {
  IMAGELISTDRAWPARAMS p{};
  // The short record size leaves the state effects off.
  p.cbSize = IMAGELISTDRAWPARAMS_V3_SIZE;
  p.himl = himl;
  p.i = i;
  p.hdcDst = hdcDst;
  p.x = x;
  p.y = y;
  p.cx = dx;
  p.cy = dy;
  p.rgbBk = rgbBk;
  p.rgbFg = rgbFg;
  p.fStyle = fStyle;
  p.dwRop = SRCCOPY;
  return ImageList_DrawIndirect(&p);
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
  // Zero width and height mean the whole image. The default colours become the list's background
  // and the system highlight.
  return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags) {
  auto l = Find(himl);
  if (!l) return nullptr;
  Lock g(l->mu);
  if (i < 0 || i >= l->count) return nullptr;
  int w = l->cx, h = l->cy;
  bool alpha = l->HasAlpha(i);
  std::vector<uint32_t> color((size_t)w * h);
  std::vector<uint8_t> clear((size_t)w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t k = (size_t)y * w + x;
      color[k] = l->Get(i, x, y);
      clear[k] = l->HasMask() ? l->Clear(i, x, y) : (alpha && AlphaOf(color[k]) == 0);
    }
  if (int pct = BlendPercent(flags)) {
    COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    // Clear pixels are left out of the blend, and the alpha byte is kept.
    for (size_t k = 0; k < color.size(); ++k)
      if (!clear[k])
        color[k] = (color[k] & 0xFF000000u) | Bgra(MixColor(ColorOf(color[k]), hl, (uint32_t)(100 - pct), 100));
  }
  if (int n = (int)((flags & ILD_OVERLAYMASK) >> 8)) {
    int o = l->overlays[n - 1];
    if (o >= 0 && o < l->count) {
      bool oAlpha = l->HasAlpha(o);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          size_t k = (size_t)y * w + x;
          uint32_t v = l->Get(o, x, y);
          bool oClear = l->HasMask() ? l->Clear(o, x, y) : (oAlpha && AlphaOf(v) == 0);
          if (oClear) continue;
          uint32_t oa = oAlpha ? AlphaOf(v) : 255;
          // Without alpha, an image pixel counts as fully opaque or fully clear by its mask.
          uint32_t a = alpha ? AlphaOf(color[k]) : (clear[k] ? 0 : 255);
          uint32_t outA = oa + a * (255 - oa) / 255;
          // The overlay's share is its part of the combined alpha: 128 over an opaque pixel gives
          // outA 255 and a weight of 128. The test for zero avoids dividing by it.
          COLORREF c = outA ? MixColor(ColorOf(v), ColorOf(color[k]), oa * 255 / outA, 255) : 0;
          color[k] = ((alpha || oAlpha) ? outA << 24 : 0) | Bgra(c);
          clear[k] = 0;
        }
      // Set after the loop, because the pixels of the loop must be read by the image's own kind of
      // transparency.
      alpha = alpha || oAlpha;
    }
  }
  TempDib image(w, h);
  HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  auto ms = mask ? platform::SurfaceOfBitmap(mask) : nullptr;
  if (!image.ok() || !ms) {
    if (mask) DeleteObject(mask);
    return nullptr;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t k = (size_t)y * w + x;
      image.bits[k] = alpha ? color[k] : color[k] & 0xFFFFFFu;
      // A set bit in an icon's mask means transparent.
      ms->Put(x, y, clear[k] ? 1 : 0);
    }
  // The bitmap is taken out of the device context before the icon is made from it. Clearing old
  // keeps the destructor from selecting again.
  SelectObject(image.dc, image.old);
  image.old = nullptr;
  ICONINFO ii{};
  ii.fIcon = TRUE;
  ii.hbmColor = image.bmp;
  ii.hbmMask = mask;
  HICON icon = CreateIconIndirect(&ii);
  // CreateIconIndirect copies both bitmaps, so the mask is deleted here and the colour bitmap goes
  // with the TempDib.
  DeleteObject(mask);
  return icon;
}
