// Pens, brushes and palettes.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiobj.h"

using namespace platform;

// Creates pens, brushes and palettes as shared objects and hands out the handles AddObject returns
// for them. The Indirect forms unpack a caller's structure and pass it to the matching plain
// function, so the checks stay in one place. Invalid input gives a null handle, in many cases with
// a last error set, though CreatePen replaces an unknown style instead. Pixel patterns, dash lists
// and palette entries are stored with the object, and colours are cut to their low 24 bits.
HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) {
    // Unknown styles draw solid, as the platform does.
    style = PS_SOLID;
  }
  auto p = std::make_shared<PenObj>();
  p->style = (DWORD)style;
  if (style == PS_NULL) {
    // An invisible pen reads back as a one-unit black one.
    p->width = 1;
    p->color = 0;
  } else {
    // A negative width is taken by its size.
    p->width = width == INT_MIN ? INT_MAX : std::abs(width);
    p->color = color & 0xFFFFFF;
  }
  return reinterpret_cast<HPEN>(AddObject(p));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  // Only the x part of the width is used.
  return CreatePen((int)lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD cStyle, const DWORD* pstyle) {
  if (!lb) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD type = style & PS_TYPE_MASK;
  int st = (int)(style & PS_STYLE_MASK);
  // Cosmetic pens must be one unit wide and solid; anything else needs a geometric pen.
  if (type == PS_COSMETIC && (width != 1 || lb->lbStyle != BS_SOLID)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (st == PS_ALTERNATE && type != PS_COSMETIC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (st == PS_USERSTYLE) {
    // A user style needs between 1 and 16 dash lengths; the branch below refuses a dash list given
    // with any other style.
    if (!pstyle || cStyle == 0 || cStyle > 16) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  } else if (cStyle != 0 || pstyle) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The object type matters later: CurrentPen scales the width of an OBJ_EXTPEN only if its style
  // is geometric.
  auto p = std::make_shared<PenObj>(OBJ_EXTPEN);
  p->style = style;
  p->width = (int)width;
  p->color = lb->lbColor & 0xFFFFFF;
  p->brushStyle = lb->lbStyle;
  p->hatch = lb->lbHatch;
  // Copied, so the caller's array need not outlive this call.
  if (st == PS_USERSTYLE) p->user.assign(pstyle, pstyle + cStyle);
  // A null brush makes the pen invisible: the style becomes PS_NULL while the type, cap and join
  // bits stay, and CurrentPen then draws nothing.
  if (lb->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  return reinterpret_cast<HPEN>(AddObject(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto b = std::make_shared<BrushObj>();
  b->style = BS_SOLID;
  b->color = color & 0xFFFFFF;
  return reinterpret_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_shared<BrushObj>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color & 0xFFFFFF;
  return reinterpret_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
  auto bm = FindAs<BitmapObj>(hbm);
  if (!bm) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto b = std::make_shared<BrushObj>();
  b->style = BS_PATTERN;
  // Keeps the caller's handle value only as a number; the pattern's pixels come from the copy
  // below.
  b->lbHatch = reinterpret_cast<ULONG_PTR>(hbm);
  // The brush keeps a copy: the bitmap may be deleted afterwards.
  const Surface& s = *bm->surf;
  auto copy = NewSurface(s.width, s.height, s.bpp);
  // Get and Put move raw pixel values, so the copy needs the same depth, palette and masks for
  // them to mean the same colours.
  copy->palette = s.palette;
  memcpy(copy->masks, s.masks, sizeof s.masks);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) copy->Put(x, y, s.Get(x, y));
  b->pattern = copy;
  // True for a one-bit bitmap that isn't a DIB; a one-bit DIB is left out.
  b->monoPattern = s.bpp == 1 && !bm->dib;
  return reinterpret_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreateDIBPatternBrushPt(const void* packed, UINT usage) {
  if (!packed) return nullptr;
  auto* bmi = static_cast<const BITMAPINFO*>(packed);
  // The packed form has its pixels straight after the header and colour table, whose size depends
  // on usage.
  size_t hs = DibHeaderSize(bmi, usage);
  auto s = SurfaceFromDib(bmi, static_cast<const uint8_t*>(packed) + hs, usage);
  if (!s) return nullptr;
  auto b = std::make_shared<BrushObj>();
  b->style = BS_DIBPATTERNPT;
  b->lbHatch = reinterpret_cast<ULONG_PTR>(packed);
  // Stores the usage rather than a colour, in the same field from which CreateBrushIndirect takes
  // it for these styles.
  b->color = usage;
  b->pattern = s;
  return reinterpret_cast<HBRUSH>(AddObject(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
      // Returns the shared stock brush instead of making a new object.
      return reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    case BS_HATCHED:
      return CreateHatchBrush((int)lb->lbHatch, lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERNPT:
    case BS_DIBPATTERN8X8:
      // Here lbHatch holds a pointer to the packed DIB, and the low 16 bits of lbColor hold its
      // usage.
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), lb->lbColor & 0xFFFF);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palVersion != 0x300) return nullptr;
  auto p = std::make_shared<PaletteObj>();
  // Reads palNumEntries entries from behind the header, so the caller's block must really hold
  // that many.
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return reinterpret_cast<HPALETTE>(AddObject(p));
}

HPALETTE CreateHalftonePalette(HDC) {
  // LOGPALETTE declares a single entry, so a byte buffer provides room for the rest; 216 of them
  // are filled.
  std::vector<uint8_t> buf(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(buf.data());
  lp->palVersion = 0x300;
  // A 6 by 6 by 6 colour cube with levels 0, 51, 102 up to 255. Blue changes fastest, so levels 1,
  // 2, 3 land at index 36 + 12 + 3 = 51.
  lp->palNumEntries = 216;
  int i = 0;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        lp->palPalEntry[i++] = PALETTEENTRY{(BYTE)(r * 51), (BYTE)(g * 51), (BYTE)(b * 51), 0};
  return CreatePalette(lp);
}

// A true-colour display has no palette to realise: selection is recorded and
// realisation maps nothing.
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL) {
  // Refuses other object types, which SelectObject could otherwise put into the DC through this
  // call.
  if (GetObjectType(pal) != OBJ_PAL) return nullptr;
  return reinterpret_cast<HPALETTE>(SelectObject(hdc, pal));
}

UINT RealizePalette(HDC hdc) { return GetObjectType(hdc) ? 0 : GDI_ERROR; }

UINT GetPaletteEntries(HPALETTE h, UINT start, UINT count, LPPALETTEENTRY pe) {
  auto p = FindAs<PaletteObj>(h);
  if (!p) return 0;
  // Without a buffer the call reports the palette's size, whatever start and count say.
  if (!pe) return (UINT)p->entries.size();
  UINT n = 0;
  // Stops at the end of the palette: with 216 entries, start 210 and count 10 copy 6. A start past
  // the end copies none.
  for (UINT i = start; i < p->entries.size() && n < count; ++i) pe[n++] = p->entries[i];
  return n;
}

UINT GetSystemPaletteEntries(HDC, UINT, UINT, LPPALETTEENTRY) { return 0; }

COLORREF GetNearestColor(HDC hdc, COLORREF c) {
  if (!GetObjectType(hdc)) return CLR_INVALID;
  // Each 24-bit colour counts as available, so only the high byte is dropped.
  return c & 0xFFFFFF;
}
