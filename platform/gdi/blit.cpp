/*
 * Draws rectangles of pixels into a device context: raster-operation copies and stretches, blends,
 * colour-keyed copies, device-independent bitmaps and gradients. The copy calls, from PatBlt to
 * SetDIBitsToDevice, end in BlitCore, while the blends, TransparentBlt and GradientFill run loops
 * of their own. The usual path turns the logical rectangle into surface pixels, cuts it by the
 * clip region, then uses a row routine for plain 32-bit surfaces or a slower per-pixel loop for
 * other formats. Calls that read from another DC lock it just long enough to map the source
 * rectangle and take a shared reference to its surface, then lock the destination. Drawing
 * finishes by passing the changed bounds to Touch.
 */
#include "platform/gdi/blit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/bitmap_blend.h"
#include "platform/gdi/blit_rows.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixelops.h"

namespace platform {

// Picks the cheapest conversion once, so the pixel loops need not repeat the choice: unchanged
// values, a lookup table, a test against one colour, or, when no field is set, a trip through
// COLORREF for each pixel. Both surfaces are held by reference and must outlive the converter.
ColorConverter::ColorConverter(const Surface& s, const Surface& d, const DcObj& dstDc, const BlitSource& info)
    : src(s), dst(d) {
  bool sameFormat = s.bpp == d.bpp && s.masks[0] == d.masks[0] && s.masks[1] == d.masks[1] &&
                    s.masks[2] == d.masks[2];
  // Equal depth is enough only from 16 bits up, where the value itself holds the colour. At 8 bits
  // and below it is an index, and two surfaces may give the same index different colours.
  if (sameFormat && s.bpp >= 16) {
    identity = true;
    return;
  }
  if (s.bpp == 1 && d.bpp == 1 && !info.dibColors && !s.dib) {
    identity = true;
    return;
  }
  if (s.bpp <= 8) {
    // Sized for 256 entries even when the source has 2 or 16 colours, because the lookup masks
    // with 0xFF and must stay inside the table. Entries past the source's depth stay zero.
    table.resize(256);
    for (uint32_t i = 0; i < (1u << s.bpp); ++i) {
      if (s.bpp == 1 && !s.dib && !info.dibColors && d.bpp != 1) {
        // Monochrome bitmaps take the destination's text (0) and background (1) colours.
        table[i] = d.FromColor(i ? dstDc.st.bkColor : dstDc.st.textColor);
      } else if (d.bpp == 1 && s.bpp != 1) {
        // Only palette entries that match the source background in their low 24 bits become 1.
        // With a white background, a white entry gives 1 and a light grey one gives 0.
        table[i] = s.ToColor(i) == (info.bkColor & 0xFFFFFF) ? 1 : 0;
      } else {
        table[i] = d.FromColor(s.ToColor(i));
      }
    }
    return;
  }
  if (d.bpp == 1) {
    // Colour to monochrome: the source background colour becomes 1, the rest 0.
    table.clear();
    // The converter's call operator does not look at this flag, so callers that may meet a
    // monochrome destination go through Convert.
    toMono = true;
    srcBk = info.bkColor & 0xFFFFFF;
  }
}

namespace {

uint32_t Convert(const ColorConverter& c, uint32_t v) {
  if (c.toMono) return c.src.ToColor(v) == c.srcBk ? 1u : 0u;
  return c(v);
}

// The average colour of a source box, for halftone shrinking.
uint32_t BoxAverage(const Surface& s, int x0, int x1, int y0, int y1) {
  // The result is packed as alpha, red, green, blue from the top byte down, whatever the source
  // format. Alpha stays 0 for formats read through ToColor. Each division truncates, so 10 and 11
  // average to 10, and an empty box gives 0 rather than a division by zero.
  uint32_t r = 0, g = 0, b = 0, a = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint32_t v = s.Get(x, y);
      if (s.bpp == 32 && !s.masks[0]) {
        a += v >> 24;
        r += (v >> 16) & 0xFF;
        g += (v >> 8) & 0xFF;
        b += v & 0xFF;
      } else {
        COLORREF c = s.ToColor(v);
        r += GetRValue(c);
        g += GetGValue(c);
        b += GetBValue(c);
      }
      ++n;
    }
  if (!n) return 0;
  return ((a / n) << 24) | ((r / n) << 16) | ((g / n) << 8) | (b / n);
}

}  // namespace

// The caller holds the destination lock and keeps the source surface alive for the whole call.
// False means no destination surface, or an operation that needs a source when none was given; a
// rectangle that is empty or clipped away counts as success. Source pixels are read while the
// destination is being written, which is why StretchBlt passes a snapshot when both are one
// surface.
bool BlitCore(DcLock& dc, int x, int y, int w, int h, const BlitSource& src, int xs, int ys, int ws, int hs,
              DWORD rop) {
  if (!dc->surf) return false;
  Surface& d = *dc->surf;
  // Both corners are mapped, not the size, so a mapping that reverses an axis shows up as a
  // negative extent and becomes a flip below.
  POINT a = dc->ToDeviceEdge(POINT{x, y}), b = dc->ToDeviceEdge(POINT{x + w, y + h});
  int dw = b.x - a.x, dh = b.y - a.y;
  bool mirrorAllowed = !(rop & NOMIRRORBITMAP) && !(dc->st.layout & LAYOUT_BITMAPORIENTATIONPRESERVED);
  // Edges mapped to 100 and 90 give an extent of -10, which would flip the image. Swapping them
  // gives 90 and 100 with extent 10, so the same pixels are covered without the flip.
  if (dc->Mirrored() && !mirrorAllowed && w != 0) {
    // Keep the bitmap's orientation: swap the device edges back.
    std::swap(a.x, b.x);
    dw = -dw;
    (void)mirrorAllowed;
  }
  bool flipX = dw < 0, flipY = dh < 0;
  // A negative source extent is made positive by moving the start: xs 10 with ws -4 becomes xs 6
  // with ws 4. The flag is toggled, not set, so negative extents on both source and destination
  // cancel out.
  if (ws < 0) {
    flipX = !flipX;
    xs += ws;
    ws = -ws;
  }
  if (hs < 0) {
    flipY = !flipY;
    ys += hs;
    hs = -hs;
  }
  RECT dr{std::min(a.x, b.x) + dc->origin.x, std::min(a.y, b.y) + dc->origin.y, std::max(a.x, b.x) + dc->origin.x,
          std::max(a.y, b.y) + dc->origin.y};
  int adw = dr.right - dr.left, adh = dr.bottom - dr.top;
  if (adw == 0 || adh == 0) return true;
  // The top byte carries flags such as NOMIRRORBITMAP, so it is dropped only after the mirroring
  // test has read it. The next byte is the operation's index: SRCCOPY, 0x00CC0020, gives 0xCC.
  rop &= 0x00FFFFFF;
  uint32_t idx = (rop >> 16) & 0xFF;
  bool usesSrc = RopUsesSource(rop), usesPat = RopUsesPattern(rop), usesDst = RopUsesDest(rop);
  if (usesSrc && !src.surf) return false;
  Paint pat;
  if (usesPat) pat = BrushPaint(*dc, dc->st.brush.get(), R2_COPYPEN);
  if (usesPat && pat.none) {
    pat.none = false;
    pat.solid = 0;  // a null brush as pattern reads as black
  }
  Region area = dc->ClipSurface();
  area.IntersectRect(dr);
  if (area.Empty()) return true;
  uint32_t mask = d.RawMask();
  const Surface* s = src.surf;
  std::unique_ptr<ColorConverter> conv;
  if (usesSrc) {
    conv = std::make_unique<ColorConverter>(*s, d, *dc, src);
    if (ws == 0 || hs == 0) return true;
  }
  // Averaging applies when at least one axis shrinks and both surfaces are deep enough. Other
  // cases take the nearest source pixel, so palette indices are never averaged.
  bool halftone = usesSrc && dc->st.stretchMode == HALFTONE && (ws > adw || hs > adh) && d.bpp >= 24 &&
                  s->bpp >= 16;
  // The row routines handle raw 32-bit values, so they need an identity conversion, no pattern,
  // and source and destination memory that do not overlap.
  bool fast = FastPathsEnabled() && usesSrc && !usesPat && conv->identity && d.bpp == 32 && s->bpp == 32 &&
              !SurfacesOverlap(d, *s);
  bool plainCopy = fast && idx == 0xCC && ws == adw && hs == adh && !flipX && !flipY;
  if (fast && !plainCopy) {
    StretchMap m{dr, xs, ys, ws, hs, flipX, flipY};
    if (!halftone) {
      StretchNearest32(d, *s, area, m, idx);
      dc.Touch(area.Bounds());
      return true;
    }
    // Surfaces with colour masks fall through to the general loop, which averages through
    // COLORREF.
    if (!s->masks[0] && !d.masks[0]) {
      StretchHalftone32(d, *s, area, m, idx);
      dc.Touch(area.Bounds());
      return true;
    }
  }
  for (auto& band : area.Bands()) {
    // The xs list holds pairs of start and end columns, the end excluded: 2, 5, 9, 12 covers
    // columns 2 to 4 and 9 to 11.
    for (size_t i = 0; i < band.xs.size(); i += 2) {
      int x0 = band.xs[i], x1 = band.xs[i + 1];
      for (int py = band.top; py < band.bottom; ++py) {
        int sy = 0;
        if (plainCopy) {
          sy = ys + (py - dr.top);  // what the scaled mapping below gives at equal sizes
          if (sy < 0 || sy >= s->height) continue;
        } else if (usesSrc) {
          int ry = py - dr.top;
          if (flipY) ry = adh - 1 - ry;
          // Samples at the centre of the destination pixel. Shrinking 4 rows to 2 picks rows 1 and
          // 3; enlarging 2 rows to 4 picks 0, 0, 1, 1. The 64-bit product keeps large sizes from
          // overflowing.
          sy = ys + (int)(((long long)ry * 2 + 1) * hs / (2LL * adh));
          // Rows the source does not have are skipped, so the destination keeps its pixels there.
          if (sy < 0 || sy >= s->height) continue;
        }
        if (plainCopy) {
          int sx0 = xs + (x0 - dr.left);
          // Narrows the span to columns the source really has. With dr.left 10 and xs -3, copying
          // starts at column 13, which reads source column 0. The span can end up empty, and the
          // test below keeps a negative length from reaching memcpy as a huge size.
          int lo = std::max(x0, dr.left + (0 - xs)), hi = std::min(x1, dr.left + (s->width - xs));
          (void)sx0;
          if (lo < hi)
            memcpy(d.Row(py) + (size_t)lo * 4, s->Row(sy) + (size_t)(xs + lo - dr.left) * 4, (size_t)(hi - lo) * 4);
          continue;
        }
        for (int px = x0; px < x1; ++px) {
          uint32_t sv = 0;
          if (usesSrc) {
            int rx = px - dr.left;
            if (flipX) rx = adw - 1 - rx;
            int sx = xs + (int)(((long long)rx * 2 + 1) * ws / (2LL * adw));
            if (sx < 0 || sx >= s->width) continue;
            if (halftone) {
              // Neighbouring boxes share their edges, so each source column is counted once when
              // shrinking: 5 columns into 2 gives 0 to 2 and 2 to 5, ends excluded.
              int bx0 = xs + (int)((long long)rx * ws / adw), bx1 = xs + (int)((long long)(rx + 1) * ws / adw);
              int ry = py - dr.top;
              if (flipY) ry = adh - 1 - ry;
              int by0 = ys + (int)((long long)ry * hs / adh), by1 = ys + (int)((long long)(ry + 1) * hs / adh);
              // An axis that is being enlarged can give an empty box, as 2 columns into 4 does for
              // the first pixel, so the box is widened to one pixel before it is cut to the
              // surface.
              bx1 = std::min(std::max(bx1, bx0 + 1), s->width);
              by1 = std::min(std::max(by1, by0 + 1), s->height);
              bx0 = std::max(bx0, 0);
              by0 = std::max(by0, 0);
              uint32_t avg = BoxAverage(*s, bx0, bx1, by0, by1);
              // The packed average already has the layout of an unmasked 32-bit pixel and keeps
              // its alpha that way. Other formats need the channels reordered, since COLORREF
              // holds red in the low byte.
              sv = d.bpp == 32 && !d.masks[0] ? avg : d.FromColor(RGB((avg >> 16) & 0xFF, (avg >> 8) & 0xFF, avg & 0xFF));
            } else {
              sv = Convert(*conv, s->Get(sx, sy));
            }
          }
          uint32_t pv = usesPat ? PaintAt(pat, px, py) : 0;
          uint32_t dv = usesDst ? d.Get(px, py) : 0;
          // An inverting operation also sets bits above the pixel's depth; the mask drops them
          // before the value is stored.
          d.Put(px, py, ApplyRop3(idx, pv, sv, dv) & mask);
        }
      }
    }
  }
  dc.Touch(area.Bounds());
  return true;
}

}  // namespace platform

using namespace platform;

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DcLock dc(hdc);
  if (!dc) return FALSE;
  // Operations that need a source are refused here, so the empty source and zero source sizes
  // passed on are not used.
  if (RopUsesSource(rop)) return FALSE;
  return BlitCore(dc, x, y, w, h, BlitSource{}, 0, 0, 0, 0, rop);
}

namespace {

// The source of a DC-to-DC blit. The source DC is locked while in use.
BlitSource SourceOf(DcObj& s) {
  BlitSource b;
  // A bare pointer: the caller must hold its own shared reference once the source DC's lock is
  // gone.
  b.surf = s.surf.get();
  b.bkColor = s.st.bkColor;
  return b;
}

// Source coordinates of a DC: logical to surface pixels.
void SourceRect(DcObj& s, int& xs, int& ys, int& ws, int& hs) {
  // Works in place and maps both corners, so the sizes come back in device pixels and may be
  // negative under a mirrored mapping.
  POINT a = s.ToDeviceEdge(POINT{xs, ys}), b = s.ToDeviceEdge(POINT{xs + ws, ys + hs});
  xs = a.x + s.origin.x;
  ys = a.y + s.origin.y;
  ws = b.x - a.x;
  hs = b.y - a.y;
}

}  // namespace

BOOL StretchBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, DWORD rop) {
  if (!RopUsesSource(rop)) return PatBlt(hdst, x, y, w, h, rop);
  auto srcObj = FindAs<DcObj>(hsrc);
  if (!srcObj) return FALSE;
  std::shared_ptr<Surface> keep;
  BlitSource bs;
  std::unique_ptr<Surface> copy;
  {
    // The lock ends with this block, before the destination is locked. This function therefore
    // does not hold both at once, and two threads copying in opposite directions through it do not
    // wait on each other.
    DcLock s(hsrc);
    if (!s || !s->surf) return FALSE;
    SourceRect(*s, xs, ys, ws, hs);
    bs = SourceOf(*s);
    keep = s->surf;
  }
  DcLock d(hdst);
  if (!d) return FALSE;
  if (keep == d->surf) {
    // Overlapping copy within one surface: read from a snapshot.
    copy = std::make_unique<Surface>(*keep);
    // The pixels are duplicated and the copy's bits pointer is moved to them. Without that move,
    // BlitCore could read pixels it has just overwritten, as when scrolling a window's contents by
    // a few rows.
    copy->storage.assign(keep->bits, keep->bits + (size_t)keep->stride * keep->height);
    copy->bits = copy->storage.data();
    bs.surf = copy.get();
  }
  return BlitCore(d, x, y, w, h, bs, xs, ys, ws, hs, rop);
}

BOOL BitBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, DWORD rop) {
  // Flag bits are masked off for the test only; the full value is passed on because BlitCore still
  // needs the mirroring flag.
  if (!RopUsesSource(rop & 0xFFFFFF)) return PatBlt(hdst, x, y, w, h, rop);
  return StretchBlt(hdst, x, y, w, h, hsrc, xs, ys, w, h, rop);
}

BOOL MaskBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, HBITMAP mask, int xm, int ym,
             DWORD rop) {
  if (!mask) return BitBlt(hdst, x, y, w, h, hsrc, xs, ys, rop & 0x00FFFFFF);
  auto mb = FindAs<BitmapObj>(mask);
  if (!mb || mb->surf->bpp != 1) return FALSE;
  DWORD fore = rop & 0x00FFFFFF;
  // The background operation sits in the top byte. 0xF0CC0020 splits into foreground 0x00CC0020
  // and background 0x00F00020, a source copy and a pattern copy; the low word is shared because
  // the index byte selects the operation.
  DWORD back = ((rop >> 8) & 0x00FF0000) | (fore & 0xFFFF);
  // Draw each half through the mask: save the destination, apply both
  // operations, then pick per pixel.
  DcLock d(hdst);
  if (!d || !d->surf) return FALSE;
  Surface& ds = *d->surf;
  POINT a = d->ToDevice(POINT{x, y});
  int ox = a.x + d->origin.x, oy = a.y + d->origin.y;
  // Positions outside the surface stay 0 in the copy, and the same bounds test on the way back
  // keeps those zeros from being written.
  auto snapshot = [&](std::vector<uint32_t>& v) {
    v.assign((size_t)std::max(w, 0) * std::max(h, 0), 0);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (ox + i >= 0 && oy + j >= 0 && ox + i < ds.width && oy + j < ds.height)
          v[(size_t)j * w + i] = ds.Get(ox + i, oy + j);
  };
  std::vector<uint32_t> orig, foreV;
  snapshot(orig);
  // BitBlt locks the destination again while d is held, so DcLock has to allow nested locking by
  // the same thread.
  if (!BitBlt(hdst, x, y, w, h, hsrc, xs, ys, fore)) return FALSE;
  snapshot(foreV);
  auto restore = [&](const std::vector<uint32_t>& v) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (ox + i >= 0 && oy + j >= 0 && ox + i < ds.width && oy + j < ds.height) ds.Put(ox + i, oy + j, v[(size_t)j * w + i]);
  };
  // The background operation may read the destination, so it has to start from the saved pixels
  // and not from the foreground result.
  restore(orig);
  if (!BitBlt(hdst, x, y, w, h, hsrc, xs, ys, back)) return FALSE;
  const Surface& m = *mb->surf;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int mx = xm + i, my = ym + j;
      // Positions beyond the mask's edges count as 0 and keep the background result.
      bool on = mx >= 0 && my >= 0 && mx < m.width && my < m.height && m.Get(mx, my);
      // Where clipping kept the first BitBlt out, foreV holds the untouched pixel, so writing it
      // back changes nothing outside the clip.
      if (on && ox + i >= 0 && oy + j >= 0 && ox + i < ds.width && oy + j < ds.height)
        ds.Put(ox + i, oy + j, foreV[(size_t)j * w + i]);
    }
  return TRUE;
}

namespace {

// Zero sizes pass, and BlendOnto later returns TRUE for them without drawing. Negative sizes set
// the last error, so flips cannot be requested this way.
bool BlendArgumentsValid(int w, int h, int ws, int hs, const BLENDFUNCTION& bf) {
  if (w < 0 || h < 0 || ws < 0 || hs < 0 || bf.BlendOp != AC_SRC_OVER) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// BlendOnto reads the source without testing each pixel's position, so this check has to come
// first, on coordinates already in source pixels.
bool SourceRectInside(const Surface& src, int xs, int ys, int ws, int hs) {
  if (xs < 0 || ys < 0 || xs + ws > src.width || ys + hs > src.height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// Source-over blend of `src` (source pixels xs, ys, ws, hs) onto the
// destination's logical rectangle.
BOOL BlendOnto(DcLock& d, int x, int y, int w, int h, const Surface& srcSurface, int xs, int ys, int ws, int hs,
               BLENDFUNCTION bf) {
  const Surface* src = &srcSurface;
  Surface& ds = *d->surf;
  POINT a = d->ToDeviceEdge(POINT{x, y}), b = d->ToDeviceEdge(POINT{x + w, y + h});
  RECT dr{std::min(a.x, b.x) + d->origin.x, std::min(a.y, b.y) + d->origin.y, std::max(a.x, b.x) + d->origin.x,
          std::max(a.y, b.y) + d->origin.y};
  int adw = dr.right - dr.left, adh = dr.bottom - dr.top;
  // Also protects the scaling divisions below from a zero divisor.
  if (!adw || !adh || !ws || !hs) return TRUE;
  uint32_t sca = bf.SourceConstantAlpha;
  // The per-pixel alpha request is ignored for sources that are not 32-bit, and the constant alpha
  // alone then sets the weight.
  bool perPixel = (bf.AlphaFormat & AC_SRC_ALPHA) && src->bpp == 32;
  const bool rows32 = FastPathsEnabled() && src->bpp == 32 && !src->masks[0] && ds.bpp == 32 && !ds.masks[0] &&
                      !SurfacesOverlap(ds, *src);
  RECT box;
  if (rows32 && adw == ws && adh == hs && d->ClipSurfaceRect(&box)) {
    // Unscaled through a clip of one rectangle (an icon into a buffer):
    // row for row, without building a region.
    const RECT on{std::max(box.left, dr.left), std::max(box.top, dr.top), std::min(box.right, dr.right),
                  std::min(box.bottom, dr.bottom)};
    if (on.left >= on.right || on.top >= on.bottom) return TRUE;
    // Both pointers start at the first visible pixel. If clipping moves the left edge from 10 to
    // 12 and xs is 4, reading starts at source column 6.
    BlendRect32(ds.Row32(on.top) + on.left, ds.RowStep32(),
                src->Row32(ys + (on.top - dr.top)) + xs + (on.left - dr.left), src->RowStep32(),
                on.right - on.left, on.bottom - on.top, sca, perPixel);
    d.Touch(on);
    return TRUE;
  }
  Region area = d->ClipSurface();
  area.IntersectRect(dr);
  if (rows32) {
    // The common case, 32-bit to 32-bit, straight on the rows.
    AlphaBlend32(ds, *src, area, StretchMap{dr, xs, ys, ws, hs, false, false}, sca, perPixel);
    d.Touch(area.Bounds());
    return TRUE;
  }
  for (auto& band : area.Bands())
    for (size_t i = 0; i < band.xs.size(); i += 2)
      for (int py = band.top; py < band.bottom; ++py) {
        int sy = ys + (int)(((long long)(py - dr.top) * 2 + 1) * hs / (2LL * adh));
        for (int px = band.xs[i]; px < band.xs[i + 1]; ++px) {
          int sx = xs + (int)(((long long)(px - dr.left) * 2 + 1) * ws / (2LL * adw));
          uint32_t sv = src->Get(sx, sy);
          uint32_t sr, sg, sb, sa;
          if (src->bpp == 32 && !src->masks[0]) {
            sa = sv >> 24;
            sr = (sv >> 16) & 0xFF;
            sg = (sv >> 8) & 0xFF;
            sb = sv & 0xFF;
          } else {
            COLORREF c = src->ToColor(sv);
            sr = GetRValue(c);
            sg = GetGValue(c);
            sb = GetBValue(c);
            // A format without alpha counts as fully opaque.
            sa = 255;
          }
          // Scale the (premultiplied) source by the constant alpha.
          sr = sr * sca / 255;
          sg = sg * sca / 255;
          sb = sb * sca / 255;
          sa = sa * sca / 255;
          // The colour is already multiplied by its own alpha, so only the destination still needs
          // a weight. Red 128 with alpha 128 and a constant of 128 gives red 64, alpha 64 and inv
          // 191; over a destination red of 200 that adds 150, for 214. Without per-pixel alpha,
          // inv would be 127.
          uint32_t inv = perPixel ? 255 - sa : 255 - sca;
          uint32_t dv = ds.Get(px, py);
          uint32_t dr_, dg, db, da;
          if (ds.bpp == 32 && !ds.masks[0]) {
            da = dv >> 24;
            dr_ = (dv >> 16) & 0xFF;
            dg = (dv >> 8) & 0xFF;
            db = dv & 0xFF;
          } else {
            COLORREF c = ds.ToColor(dv);
            dr_ = GetRValue(c);
            dg = GetGValue(c);
            db = GetBValue(c);
            da = 0;
          }
          // Adding 127 rounds the destination's share to nearest. The cap matters when a source
          // colour is larger than its alpha: red 255 with alpha 0 over 255 would sum to 510 and
          // spill into the next channel.
          uint32_t r = std::min<uint32_t>(255, sr + (dr_ * inv + 127) / 255);
          uint32_t g = std::min<uint32_t>(255, sg + (dg * inv + 127) / 255);
          uint32_t bl = std::min<uint32_t>(255, sb + (db * inv + 127) / 255);
          uint32_t al = std::min<uint32_t>(255, sa + (da * inv + 127) / 255);
          if (ds.bpp == 32 && !ds.masks[0])
            ds.Put(px, py, (al << 24) | (r << 16) | (g << 8) | bl);
          else
            ds.Put(px, py, ds.FromColor(RGB(r, g, bl)));
        }
      }
  d.Touch(area.Bounds());
  return TRUE;
}

}  // namespace

BOOL AlphaBlend(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs, BLENDFUNCTION bf) {
  if (!BlendArgumentsValid(w, h, ws, hs, bf)) return FALSE;
  std::shared_ptr<Surface> src;
  {
    DcLock s(hsrc);
    if (!s || !s->surf) return FALSE;
    SourceRect(*s, xs, ys, ws, hs);
    // This shared reference keeps the pixels alive after the source lock is released.
    src = s->surf;
  }
  if (!SourceRectInside(*src, xs, ys, ws, hs)) return FALSE;
  DcLock d(hdst);
  if (!d || !d->surf) return FALSE;
  return BlendOnto(d, x, y, w, h, *src, xs, ys, ws, hs, bf);
}

namespace platform {

BOOL AlphaBlendBitmap(HDC hdst, int x, int y, int w, int h, HBITMAP hsrc, int xs, int ys, int ws, int hs,
                      BLENDFUNCTION bf) {
  if (!BlendArgumentsValid(w, h, ws, hs, bf)) return FALSE;
  std::shared_ptr<Surface> src;
  {
    auto b = FindAs<BitmapObj>(hsrc);
    if (!b || !b->surf) return FALSE;
    // A bitmap selected into a DC that still owes its clear is read as
    // that DC would read it: cleared first.
    if (HDC hHolder = b->dc.load()) DcLock holder(hHolder);
    // The holder's lock is released at the end of its own statement, before the destination is
    // locked, so the surface is taken with no DC lock held here.
    src = b->surf;
  }
  if (!SourceRectInside(*src, xs, ys, ws, hs)) return FALSE;
  DcLock d(hdst);
  if (!d || !d->surf) return FALSE;
  return BlendOnto(d, x, y, w, h, *src, xs, ys, ws, hs, bf);
}

}  // namespace platform

BOOL TransparentBlt(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs,
                    UINT transparent) {
  // Stricter than AlphaBlend: zero sizes fail here as well as negative ones.
  if (w <= 0 || h <= 0 || ws <= 0 || hs <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<Surface> src;
  BlitSource bs;
  {
    DcLock s(hsrc);
    if (!s || !s->surf) return FALSE;
    SourceRect(*s, xs, ys, ws, hs);
    src = s->surf;
    bs = SourceOf(*s);
  }
  DcLock d(hdst);
  if (!d || !d->surf) return FALSE;
  Surface& ds = *d->surf;
  ColorConverter conv(*src, ds, *d, bs);
  POINT a = d->ToDeviceEdge(POINT{x, y}), b = d->ToDeviceEdge(POINT{x + w, y + h});
  RECT dr{std::min(a.x, b.x) + d->origin.x, std::min(a.y, b.y) + d->origin.y, std::max(a.x, b.x) + d->origin.x,
          std::max(a.y, b.y) + d->origin.y};
  int adw = dr.right - dr.left, adh = dr.bottom - dr.top;
  // A rectangle that maps to nothing leaves no bands, so the divisions by adw and adh are not
  // reached.
  Region area = d->ClipSurface();
  area.IntersectRect(dr);
  COLORREF key = transparent & 0xFFFFFF;
  if (FastPathsEnabled() && conv.identity && src->bpp == 32 && !src->masks[0] && ds.bpp == 32 && !ds.masks[0] &&
      !SurfacesOverlap(ds, *src)) {
    // Reorders the key to match raw pixels, whose red is in bits 16 to 23: RGB(255, 0, 128) is
    // 0x8000FF as a COLORREF and 0xFF0080 as a raw value.
    uint32_t rawKey = (GetRValue(key) << 16) | (GetGValue(key) << 8) | GetBValue(key);
    TransparentBlt32(ds, *src, area, StretchMap{dr, xs, ys, ws, hs, false, false}, rawKey);
    d.Touch(area.Bounds());
    return TRUE;
  }
  for (auto& band : area.Bands())
    for (size_t i = 0; i < band.xs.size(); i += 2)
      for (int py = band.top; py < band.bottom; ++py) {
        int sy = ys + (int)(((long long)(py - dr.top) * 2 + 1) * hs / (2LL * adh));
        if (sy < 0 || sy >= src->height) continue;
        for (int px = band.xs[i]; px < band.xs[i + 1]; ++px) {
          int sx = xs + (int)(((long long)(px - dr.left) * 2 + 1) * ws / (2LL * adw));
          if (sx < 0 || sx >= src->width) continue;
          uint32_t sv = src->Get(sx, sy);
          // Compared in the source's colours, before conversion, so a destination with fewer
          // colours cannot make a near match look equal to the key.
          if ((src->ToColor(sv) & 0xFFFFFF) == key) continue;
          ds.Put(px, py, Convert(conv, sv));
        }
      }
  d.Touch(area.Bounds());
  return TRUE;
}

namespace {

// Gives the surface row, counted from the top, where the source rectangle begins. In a bottom-up
// image 100 rows high, ySrc 10 with height 20 gives 70, so rows 70 to 89 are used.
int DibTopRow(const Surface& view, int ySrc, int hSrc) {
  // Bottom-up DIBs count source rows from the bottom.
  return view.topDown ? ySrc : view.height - ySrc - hSrc;
}

}  // namespace

int StretchDIBits(HDC hdc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  if (!bits || !bmi) return 0;
  auto s = SurfaceFromDib(bmi, bits, usage);
  if (!s) return 0;
  DcLock d(hdc);
  if (!d) return 0;
  BlitSource bs;
  bs.surf = s.get();
  // Makes a 1-bit image use its own colour table instead of the DC's text and background colours.
  // The background colour keeps its default of white, so on a monochrome destination white pixels
  // become 1.
  bs.dibColors = true;
  int top = DibTopRow(*s, ySrc, std::abs(hSrc));
  if (hSrc < 0) top = DibTopRow(*s, ySrc, 0);
  if (!BlitCore(d, xDest, yDest, wDest, hDest, bs, xSrc, top, wSrc, hSrc, rop)) return 0;
  // Success reports the height of the whole image, not the number of rows drawn.
  return s->height;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* bmi, UINT usage) {
  if (!bits || !bmi) return 0;
  Surface fmt;
  // Only the row size, height and direction are needed at this point; the real surface is built
  // once the rows are in place.
  if (!DibFormat(bmi, usage, fmt)) return 0;
  // The bits hold scan lines start .. start + lines; build the whole image
  // with only those rows present.
  std::vector<uint8_t> full((size_t)fmt.stride * fmt.height, 0);
  // Limits the copy to rows the image has: start 90 with 20 lines in an image 100 high copies 10,
  // and a start past the end copies none.
  size_t avail = std::min<size_t>(lines, fmt.height > (int)start ? fmt.height - start : 0);
  for (size_t i = 0; i < avail; ++i) {
    size_t scan = start + i;
    // The caller's buffer begins at scan line start, so its row 0 goes to row start of the full
    // image.
    memcpy(full.data() + scan * fmt.stride, static_cast<const uint8_t*>(bits) + i * fmt.stride, (size_t)fmt.stride);
  }
  if (!fmt.topDown) {
    // Scan lines count from the bottom in memory order already.
  }
  auto s = SurfaceFromDib(bmi, full.data(), usage);
  if (!s) return 0;
  DcLock d(hdc);
  if (!d) return 0;
  BlitSource bs;
  bs.surf = s.get();
  bs.dibColors = true;
  int top = DibTopRow(*s, ySrc, (int)h);
  if (!BlitCore(d, xDest, yDest, (int)w, (int)h, bs, xSrc, top, (int)w, (int)h, SRCCOPY)) return 0;
  return (int)avail;
}

BOOL GradientFill(HDC hdc, PTRIVERTEX v, ULONG nv, PVOID mesh, ULONG nm, ULONG mode) {
  DcLock dc(hdc);
  if (!dc || !v || !mesh || !dc->surf) return FALSE;
  Surface& s = *dc->surf;
  Region clip = dc->ClipSurface();
  auto dev = [&](const TRIVERTEX& t) {
    POINT p = dc->ToDeviceEdge(POINT{t.x, t.y});
    return POINT{p.x + dc->origin.x, p.y + dc->origin.y};
  };
  // Vertex channels are 16 bits wide with the 8-bit value in the high byte, so 0xFF00 becomes 255.
  // The clip is tested for each pixel, which lets the loops below walk whole shapes.
  auto put = [&](int x, int y, double r, double g, double b, double a) {
    if (!clip.Contains(x, y)) return;
    uint32_t R = (uint32_t)std::clamp(r / 256.0, 0.0, 255.0), G = (uint32_t)std::clamp(g / 256.0, 0.0, 255.0),
             B = (uint32_t)std::clamp(b / 256.0, 0.0, 255.0), A = (uint32_t)std::clamp(a / 256.0, 0.0, 255.0);
    if (s.bpp == 32 && !s.masks[0])
      s.Put(x, y, (A << 24) | (R << 16) | (G << 8) | B);
    else
      s.Put(x, y, s.FromColor(RGB(R, G, B)));
  };
  RECT touched{0, 0, 0, 0};
  if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
    auto* rects = static_cast<GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < nm; ++i) {
      // Mesh entries index the vertex array, so they are checked before use; a bad index ends the
      // call, though earlier entries have been drawn.
      if (rects[i].UpperLeft >= nv || rects[i].LowerRight >= nv) return FALSE;
      const TRIVERTEX& t0 = v[rects[i].UpperLeft];
      const TRIVERTEX& t1 = v[rects[i].LowerRight];
      POINT p0 = dev(t0), p1 = dev(t1);
      const TRIVERTEX* a = &t0;
      const TRIVERTEX* b = &t1;
      // After mapping, the first vertex may lie on the right or at the bottom. The swap makes a
      // the colour at the low edge, where f is 0.
      if (mode == GRADIENT_FILL_RECT_H && p0.x > p1.x) std::swap(a, b);
      if (mode == GRADIENT_FILL_RECT_V && p0.y > p1.y) std::swap(a, b);
      int l = std::min(p0.x, p1.x), r = std::max(p0.x, p1.x), t = std::min(p0.y, p1.y), bo = std::max(p0.y, p1.y);
      int span = mode == GRADIENT_FILL_RECT_H ? r - l : bo - t;
      for (int y = t; y < bo; ++y)
        for (int x = l; x < r; ++x) {
          // The far edge is excluded, so its exact colour is approached but not reached: a span of
          // 4 gives 0, 0.25, 0.5 and 0.75.
          double f = span > 0 ? (double)((mode == GRADIENT_FILL_RECT_H ? x - l : y - t)) / span : 0;
          put(x, y, a->Red + (b->Red - a->Red) * f, a->Green + (b->Green - a->Green) * f,
              a->Blue + (b->Blue - a->Blue) * f, a->Alpha + (b->Alpha - a->Alpha) * f);
        }
      UnionRect(&touched, RECT{l, t, r, bo});
    }
  } else if (mode == GRADIENT_FILL_TRIANGLE) {
    auto* tris = static_cast<GRADIENT_TRIANGLE*>(mesh);
    for (ULONG i = 0; i < nm; ++i) {
      if (tris[i].Vertex1 >= nv || tris[i].Vertex2 >= nv || tris[i].Vertex3 >= nv) return FALSE;
      const TRIVERTEX* t[3] = {&v[tris[i].Vertex1], &v[tris[i].Vertex2], &v[tris[i].Vertex3]};
      POINT p[3] = {dev(*t[0]), dev(*t[1]), dev(*t[2])};
      Region r = PolygonRegion({{p[0], p[1], p[2]}}, ALTERNATE);
      // Twice the triangle's signed area. It is zero when the corners lie on one line, and
      // skipping that case avoids dividing by it below.
      double den = (double)(p[1].y - p[2].y) * (p[0].x - p[2].x) + (double)(p[2].x - p[1].x) * (p[0].y - p[2].y);
      if (den == 0) continue;
      for (auto& band : r.Bands())
        for (size_t k = 0; k < band.xs.size(); k += 2)
          for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.xs[k]; x < band.xs[k + 1]; ++x) {
              // Each weight is 1 at its own corner and 0 along the opposite side, and the three
              // add up to 1. For corners (0,0), (4,0) and (0,4), den is 16 and the pixel (1,1)
              // gets 0.5, 0.25 and 0.25.
              double w0 = ((p[1].y - p[2].y) * (x - p[2].x) + (p[2].x - p[1].x) * (y - p[2].y)) / den;
              double w1 = ((p[2].y - p[0].y) * (x - p[2].x) + (p[0].x - p[2].x) * (y - p[2].y)) / den;
              double w2 = 1 - w0 - w1;
              put(x, y, t[0]->Red * w0 + t[1]->Red * w1 + t[2]->Red * w2,
                  t[0]->Green * w0 + t[1]->Green * w1 + t[2]->Green * w2,
                  t[0]->Blue * w0 + t[1]->Blue * w1 + t[2]->Blue * w2,
                  t[0]->Alpha * w0 + t[1]->Alpha * w1 + t[2]->Alpha * w2);
            }
      if (!r.Empty()) UnionRect(&touched, r.Bounds());
    }
  } else {
    return FALSE;
  }
  dc.Touch(touched);
  return TRUE;
}

// The drawing calls here write their pixels before returning, so no batch is left to flush.
BOOL GdiFlush() { return TRUE; }
