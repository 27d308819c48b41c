// DrawState and GrayString: text, icons, bitmaps or caller-drawn images in
// their normal, monochrome, dithered or embossed (disabled) states. Other
// than the normal state, the image is first drawn black on white into a
// scratch bitmap; its non-white pixels are the shape that gets painted.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/userdraw.h"
#include "platform/gdi/userpaint.h"

using namespace platform;

namespace {

// Describes one image for the routines below: DrawStateCommon fills in a missing size with
// NaturalSize, then has Render draw it straight to the target or into a scratch bitmap whose
// non-white pixels are painted. `type` holds only the DST_ value, while `flags` keeps the caller's
// whole word for the DSS_ bits. `wide` tells whether `lData` is read as UTF-16 or GBK.
struct Image {
  UINT type;
  DRAWSTATEPROC proc;
  LPARAM lData;
  WPARAM wData;
  bool wide;
  UINT flags;
};

// A `wData` of 0 means the text is null-terminated. Otherwise it counts UTF-16 units in the wide
// form and bytes, before decoding, in the narrow one.
std::u16string TextOf(const Image& im) {
  if (!im.lData) return {};
  if (im.wide) {
    auto* s = reinterpret_cast<const char16_t*>(im.lData);
    size_t n = im.wData ? (size_t)im.wData : std::char_traits<char16_t>::length(s);
    return std::u16string(s, n);
  }
  auto* s = reinterpret_cast<const char*>(im.lData);
  size_t n = im.wData ? (size_t)im.wData : strlen(s);
  return GbkToUtf16(std::string_view(s, n));
}

UINT TextFormat(const Image& im) {
  UINT f = DT_NOCLIP | DT_SINGLELINE;
  if (im.type == DST_TEXT) f |= DT_NOPREFIX;
  if (im.flags & DSS_RIGHT) f |= DT_RIGHT;
  if (im.flags & DSS_HIDEPREFIX) f |= DT_HIDEPREFIX;
  if (im.flags & DSS_PREFIXONLY) f |= DT_PREFIXONLY;
  return f;
}

// The natural size of the image when the caller gave none.
SIZE NaturalSize(HDC hdc, const Image& im) {
  switch (im.type) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
      std::u16string t = TextOf(im);
      RECT r{0, 0, 0, 0};
      // The rectangle starts at 0,0, so the right and bottom that DT_CALCRECT writes back are the
      // width and height themselves.
      DrawTextW(hdc, t.c_str(), (int)t.size(), &r, (TextFormat(im) | DT_CALCRECT) & ~DT_RIGHT);
      return SIZE{r.right, r.bottom};
    }
    case DST_ICON: {
      auto d = FindIcon(reinterpret_cast<HICON>(im.lData));
      return d ? SIZE{d->width, d->height} : SIZE{0, 0};
    }
    case DST_BITMAP: {
      BITMAP bm{};
      if (GetObjectA(reinterpret_cast<HBITMAP>(im.lData), sizeof bm, &bm)) return SIZE{bm.bmWidth, bm.bmHeight};
      return SIZE{0, 0};
    }
  }
  return SIZE{0, 0};
}

// Draws the image itself at (x, y) with size (cx, cy) on `hdc`.
BOOL Render(HDC hdc, const Image& im, int x, int y, int cx, int cy, bool shapeOnly) {
  // With a callback, the text types are drawn by it too, and `lData` and `wData` reach it
  // uninterpreted.
  if (im.proc && (im.type == DST_COMPLEX || im.type == DST_TEXT || im.type == DST_PREFIXTEXT)) {
    POINT old{};
    // The callback draws as if the image began at 0,0; the old origin is put back afterwards
    // whatever it returns.
    OffsetViewportOrgEx(hdc, x, y, &old);
    BOOL ok = im.proc(hdc, im.lData, im.wData, cx, cy);
    SetViewportOrgEx(hdc, old.x, old.y, nullptr);
    return ok;
  }
  switch (im.type) {
    case DST_TEXT:
    case DST_PREFIXTEXT: {
      std::u16string t = TextOf(im);
      RECT r{x, y, x + cx, y + cy};
      DrawTextW(hdc, t.c_str(), (int)t.size(), &r, TextFormat(im));
      return TRUE;
    }
    case DST_ICON:
      return DrawIconEx(hdc, x, y, reinterpret_cast<HICON>(im.lData), cx, cy, 0, nullptr,
                        shapeOnly ? DI_MASK : DI_NORMAL);
    case DST_BITMAP: {
      HDC mem = CreateCompatibleDC(hdc);
      // A null result means the bitmap could not be selected, so nothing is copied and the call
      // fails.
      HGDIOBJ old = SelectObject(mem, reinterpret_cast<HBITMAP>(im.lData));
      BOOL ok = old != nullptr && BitBlt(hdc, x, y, cx, cy, mem, 0, 0, SRCCOPY);
      // The caller's bitmap must leave the DC before the DC is deleted.
      SelectObject(mem, old);
      DeleteDC(mem);
      return ok;
    }
  }
  return FALSE;
}

BOOL DrawStateCommon(HDC hdc, HBRUSH hbr, const Image& im, int x, int y, int cx, int cy) {
  if (im.type == DST_COMPLEX && !im.proc) return FALSE;
  // Each zero dimension is filled in on its own: cx = 0 with cy = 20 takes the natural width and
  // keeps the height of 20.
  if (cx == 0 || cy == 0) {
    SIZE s = NaturalSize(hdc, im);
    if (cx == 0) cx = s.cx;
    if (cy == 0) cy = s.cy;
  }
  UINT state = im.flags & (DSS_UNION | DSS_DISABLED | DSS_MONO);
  if (!state) return Render(hdc, im, x, y, cx, cy, false);
  if (cx <= 0 || cy <= 0) return TRUE;

  // The shape: the image black on white in a scratch bitmap.
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = cx;
  // A negative height makes the rows run top-down, so pixel (i, j) is at j * cx + i; 32 bpp rows
  // need no padding.
  bi.bmiHeader.biHeight = -cy;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP scratch = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!scratch) return FALSE;
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ oldBmp = SelectObject(mem, scratch);
  // The text must be drawn in the target's font, the one NaturalSize measured with.
  HGDIOBJ oldFont = SelectObject(mem, GetCurrentObject(hdc, OBJ_FONT));
  auto* px = static_cast<uint32_t*>(bits);
  std::fill(px, px + (size_t)cx * cy, 0x00FFFFFFu);
  SetTextColor(mem, 0);
  SetBkMode(mem, TRANSPARENT);
  // An icon's mask is enough for its shape, but the dithered state needs its real colours.
  Render(mem, im, 0, 0, cx, cy, im.type == DST_ICON && !(state & DSS_UNION));
  // `px` points into the bitmap's own memory, so the pixels are copied out before it is deleted.
  std::vector<uint32_t> image(px, px + (size_t)cx * cy);
  SelectObject(mem, oldFont);
  SelectObject(mem, oldBmp);
  DeleteDC(mem);
  DeleteObject(scratch);
  // The top byte is no part of the colour and is masked off before comparing with white.
  auto on = [&](int i, int j) { return (image[(size_t)j * cx + i] & 0xFFFFFF) != 0xFFFFFF; };

  if (state & DSS_UNION) {
    // Dithered: every other pixel of the image, in its own colours.
    DcLock dc(hdc);
    if (!dc) return FALSE;
    Canvas cv(dc);
    COLORREF ink = GetTextColor(hdc);
    for (int j = 0; j < cy; ++j)
      for (int i = 0; i < cx; ++i) {
        // Pixels with an even i + j are kept: (0,0) and (1,1) are painted, (1,0) is not.
        if (!on(i, j) || ((i + j) & 1)) continue;
        uint32_t v = image[(size_t)j * cx + i];
        // A DIB pixel is 0x00RRGGBB and a COLORREF 0x00BBGGRR, so 0x00FF8000 becomes 0x000080FF.
        // Text and callback images were drawn in black and take the target's text colour instead.
        COLORREF c = (im.type == DST_ICON || im.type == DST_BITMAP) ? RGB((v >> 16) & 255, (v >> 8) & 255, v & 255) : ink;
        cv.Pixel(x + i, y + j, c);
      }
    return TRUE;
  }
  DcLock dc(hdc);
  if (!dc) return FALSE;
  Canvas cv(dc);
  if (!cv.Ok()) return TRUE;
  // Paints each row as runs, one fill per run: with pixels 2 to 4 set, i = 2 and e = 5, and the
  // rectangle leaves out its right edge.
  auto paintShape = [&](int ox, int oy, const Paint& p) {
    for (int j = 0; j < cy; ++j) {
      int i = 0;
      while (i < cx) {
        if (!on(i, j)) {
          ++i;
          continue;
        }
        int e = i;
        while (e < cx && on(e, j)) ++e;
        cv.Fill(Rc(x + ox + i, y + oy + j, x + ox + e, y + oy + j + 1), p);
        i = e;
      }
    }
  };
  if (state & DSS_DISABLED) {
    // The highlight goes first, one pixel down and right; the shadow then covers it except along
    // the edges, which gives the embossed look.
    paintShape(1, 1, cv.Solid(original::GetSysColor(COLOR_3DHILIGHT)));
    paintShape(0, 0, cv.Solid(original::GetSysColor(COLOR_3DSHADOW)));
    return TRUE;
  }
  // Monochrome: the shape in the caller's brush (the text colour without one).
  auto brush = hbr ? ResolveBrush(hbr) : nullptr;
  Paint p = brush ? BrushPaint(*dc, brush.get(), R2_COPYPEN) : cv.Solid(GetTextColor(hdc));
  paintShape(0, 0, p);
  return TRUE;
}

}  // namespace

BOOL DrawStateW(HDC hdc, HBRUSH hbr, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y, int cx, int cy,
                UINT flags) {
  return DrawStateCommon(hdc, hbr, Image{flags & 0xF, proc, lData, wData, true, flags}, x, y, cx, cy);
}

BOOL DrawStateA(HDC hdc, HBRUSH hbr, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y, int cx, int cy,
                UINT flags) {
  return DrawStateCommon(hdc, hbr, Image{flags & 0xF, proc, lData, wData, false, flags}, x, y, cx, cy);
}

namespace {

// Lives on GrayCommon's stack, which is enough because the callback runs before DrawStateCommon
// returns.
struct GrayCall {
  GRAYSTRINGPROC proc;
  LPARAM data;
  int cch;
};

// Adapts the three-argument gray-string callback to the DrawState form, dropping the size.
BOOL CALLBACK GrayThunk(HDC hdc, LPARAM lData, WPARAM, int, int) {
  auto* g = reinterpret_cast<GrayCall*>(lData);
  return g->proc(hdc, g->data, g->cch);
}

BOOL GrayCommon(HDC hdc, HBRUSH hbr, GRAYSTRINGPROC proc, LPARAM data, int cch, int x, int y, int cx, int cy,
                bool wide) {
  // With this default the brush passed on is the gray text one when the caller gives none.
  HBRUSH gray = hbr ? hbr : original::GetSysColorBrush(COLOR_GRAYTEXT);
  if (!proc) {
    if (!data) return FALSE;
    // A count of zero or less becomes 0, which TextOf takes as null-terminated.
    Image im{DST_TEXT, nullptr, data, (WPARAM)(cch > 0 ? cch : 0), wide, DSS_MONO};
    return DrawStateCommon(hdc, gray, im, x, y, cx, cy);
  }
  if (cx == 0 || cy == 0) {
    // Measuring reads `data` as text, so it needs a pointer and a real count. When both sizes are
    // given, `data` may be anything the callback understands, even null.
    if (!data || cch < 0) return FALSE;
    SIZE s{};
    if (wide) GetTextExtentPoint32W(hdc, reinterpret_cast<LPCWSTR>(data), cch, &s);
    else GetTextExtentPoint32A(hdc, reinterpret_cast<LPCSTR>(data), cch, &s);
    if (cx == 0) cx = s.cx;
    if (cy == 0) cy = s.cy;
  }
  GrayCall call{proc, data, cch};
  Image im{DST_COMPLEX, GrayThunk, reinterpret_cast<LPARAM>(&call), 0, wide, DSS_MONO};
  return DrawStateCommon(hdc, gray, im, x, y, cx, cy);
}

}  // namespace

BOOL GrayStringA(HDC hdc, HBRUSH hbr, GRAYSTRINGPROC proc, LPARAM data, int cch, int x, int y, int cx, int cy) {
  return GrayCommon(hdc, hbr, proc, data, cch, x, y, cx, cy, false);
}

BOOL GrayStringW(HDC hdc, HBRUSH hbr, GRAYSTRINGPROC proc, LPARAM data, int cch, int x, int y, int cx, int cy) {
  return GrayCommon(hdc, hbr, proc, data, cch, x, y, cx, cy, true);
}
