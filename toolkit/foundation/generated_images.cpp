// Faded, shadow and disabled looks. The rules are stated in real numbers
// truncated toward zero; they are evaluated here in exact integers, so that
// white stays 255 instead of losing a unit to rounding in 0.7 * 255.
#include "toolkit/foundation/generated_images.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/user/user.h"

namespace {

// 1000 times the luminance numerator: L = Y / 255000.
inline int Luma1000(int r, int g, int b) { return 299 * r + 587 * g + 114 * b; }

// trunc(255 * sqrt(L)): the largest v with v * v * 1000 <= Y * 255.
int GreyFromLuma(int y1000) {
  // Squaring v <= 255 * sqrt(Y / 255000) gives v * v * 1000 <= Y * 255, so no square root is
  // needed. Mid grey 128 has Y = 128000 and a limit of 32640000, which yields 180; white meets the
  // limit exactly at 255.
  const long long limit = (long long)y1000 * 255;
  int v = 0;
  while (v < 255 && (long long)(v + 1) * (v + 1) * 1000 <= limit) ++v;
  return v;
}

// trunc(dark * (1 - L) + light * L) for one channel.
inline int MixChannel(int dark, int light, int y1000) {
  // The two weights add up to 255000, so the result stays between dark and light. With dark 100,
  // light 200 and y1000 = 127500 it is 150.
  return (int)(((long long)dark * (255000 - y1000) + (long long)light * y1000) / 255000);
}

struct Rgb {
  int r, g, b;
};

// Reduces the pixel to its luminance, then either turns that into a grey or uses it as the
// position between dark (black pixels) and light (white pixels). The original hue is lost in both
// modes.
Rgb DisabledColour(int r, int g, int b, COLORREF light, COLORREF dark, bool colourMode) {
  const int y = Luma1000(r, g, b);
  if (!colourMode) {
    int v = GreyFromLuma(y);
    return {v, v, v};
  }
  return {MixChannel(GetRValue(dark), GetRValue(light), y), MixChannel(GetGValue(dark), GetGValue(light), y),
          MixChannel(GetBValue(dark), GetBValue(light), y)};
}

// RGB() leaves the top byte zero, so no real colour, white included, equals the marker. One marker
// among the two colours is enough to select grey.
bool IsColourMode(COLORREF light, COLORREF dark) { return light != KT_DISABLED_GREY && dark != KT_DISABLED_GREY; }

inline BYTE Clamp255(int v) { return (BYTE)(v > 255 ? 255 : v < 0 ? 0 : v); }

bool IsLowColourScreen() {
  HDC dc = GetDC(nullptr);
  // Without a screen DC the depth is unknown and the full-colour path is taken.
  if (!dc) return false;
  int bpp = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  ReleaseDC(nullptr, dc);
  return bpp <= 8;
}

BITMAPINFO TopDown32(int w, int h) {
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = w;
  // A negative height puts the top row first. Rows of 32-bit pixels need no padding, so an image
  // is one run of w * h pixels.
  bmi.bmiHeader.biHeight = -h;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  return bmi;
}

// Applies fn(BYTE* bgra) to every opaque pixel of the icon's colour bitmap
// and makes a new icon of the result with the original mask.
template <class Fn>
HICON TransformIcon(HICON hIcon, Fn fn) {
  ICONINFO ii = {};
  if (!hIcon || !GetIconInfo(hIcon, &ii)) return nullptr;
  HICON result = nullptr;
  BITMAP bm = {};
  // A monochrome icon has no colour bitmap and ends up with a null result.
  if (ii.hbmColor && ii.hbmMask && ::GetObject(ii.hbmColor, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0) {
    const int w = bm.bmWidth, h = bm.bmHeight;
    std::vector<DWORD> colour((size_t)w * h), mask((size_t)w * h);
    BITMAPINFO bmi = TopDown32(w, h);
    HDC dc = GetDC(nullptr);
    bool read = GetDIBits(dc, ii.hbmColor, 0, (UINT)h, colour.data(), &bmi, DIB_RGB_COLORS) == h;
    // GetDIBits may write into the header it is given, so each call starts from a fresh one. The
    // mask is also read as 32-bit pixels, which lets one index address a pixel and its mask value.
    bmi = TopDown32(w, h);
    read = read && GetDIBits(dc, ii.hbmMask, 0, (UINT)h, mask.data(), &bmi, DIB_RGB_COLORS) == h;
    ReleaseDC(nullptr, dc);
    if (read) {
      for (size_t i = 0; i < colour.size(); ++i)
        if ((mask[i] & 0xFFFFFF) == 0) fn(reinterpret_cast<BYTE*>(&colour[i]));
      bmi = TopDown32(w, h);
      void* bits = nullptr;
      HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
      if (hbm && bits) {
        memcpy(bits, colour.data(), colour.size() * 4);
        ICONINFO made = ii;
        // Only the colour bitmap is replaced; mask, hotspot and the icon-or-cursor flag come from
        // the source.
        made.hbmColor = hbm;
        result = CreateIconIndirect(&made);
      }
      // CreateIconIndirect copies the bitmaps, so the section can go at once.
      if (hbm) DeleteObject(hbm);
    }
  }
  // GetIconInfo hands out its own copies of both bitmaps, which leak unless they are deleted here,
  // on success and failure alike.
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  return result;
}

}  // namespace

void FadeAlphaPixels(LPBYTE pBits, size_t nCount) {
  if (!pBits) return;
  for (size_t i = 0; i < nCount; ++i, pBits += 4) {
    const int a = pBits[3];
    if (a == 0) continue;
    // White in premultiplied form equals the alpha, so the blend is 70 % colour and 30 % alpha.
    // With alpha 128, a channel of 64 becomes (448 + 384) / 10 = 83.
    for (int c = 0; c < 3; ++c) pBits[c] = Clamp255((7 * pBits[c] + 3 * a) / 10);
  }
}

void ShadowAlphaPixels(LPBYTE pBits, size_t nCount, COLORREF clrShadow) {
  if (!pBits) return;
  for (size_t i = 0; i < nCount; ++i, pBits += 4) {
    const int a = pBits[3];
    // Only the alpha of the old pixel survives. A shadow channel of 200 at alpha 128 is stored as
    // 100, and a fully transparent pixel becomes all zero.
    pBits[0] = (BYTE)(GetBValue(clrShadow) * a / 255);
    pBits[1] = (BYTE)(GetGValue(clrShadow) * a / 255);
    pBits[2] = (BYTE)(GetRValue(clrShadow) * a / 255);
  }
}

void DisableAlphaPixels(LPBYTE pBits, size_t nCount, COLORREF clrLight, COLORREF clrDark) {
  if (!pBits) return;
  const bool colourMode = IsColourMode(clrLight, clrDark);
  for (size_t i = 0; i < nCount; ++i, pBits += 4) {
    const int a = pBits[3];
    // Skipping transparent pixels also avoids dividing by zero below.
    if (a == 0) continue;
    // Colour bytes above their alpha are malformed premultiplied data;
    // they are read as full intensity.
    const int r = Clamp255(pBits[2] * 255 / a), g = Clamp255(pBits[1] * 255 / a), b = Clamp255(pBits[0] * 255 / a);
    // The conversion needs straight colour, so the pixel was divided by its alpha above and is
    // multiplied by it again below.
    Rgb n = DisabledColour(r, g, b, clrLight, clrDark, colourMode);
    pBits[0] = (BYTE)(n.b * a / 255);
    pBits[1] = (BYTE)(n.g * a / 255);
    pBits[2] = (BYTE)(n.r * a / 255);
  }
}

HICON CreateFadedIcon(HICON hIcon) {
  if (!hIcon) return nullptr;
  // The copy is a new handle too, so the caller destroys the result in either case.
  if (IsLowColourScreen()) return CopyIcon(hIcon);
  return TransformIcon(hIcon, [](BYTE* p) {
    // These pixels are treated as straight colour, so white is 255 here and not the alpha: black
    // rises to 76 and white stays 255.
    for (int c = 0; c < 3; ++c) p[c] = Clamp255((7 * p[c] + 3 * 255) / 10);
  });
}

HICON CreateShadowIcon(HICON hIcon, COLORREF clrShadow) {
  return TransformIcon(hIcon, [clrShadow](BYTE* p) {
    p[0] = GetBValue(clrShadow);
    p[1] = GetGValue(clrShadow);
    p[2] = GetRValue(clrShadow);
  });
}

HICON CreateDisabledIcon(HICON hIcon, COLORREF clrLight, COLORREF clrDark) {
  const bool colourMode = IsColourMode(clrLight, clrDark);
  return TransformIcon(hIcon, [=](BYTE* p) {
    Rgb n = DisabledColour(p[2], p[1], p[0], clrLight, clrDark, colourMode);
    p[0] = (BYTE)n.b;
    p[1] = (BYTE)n.g;
    p[2] = (BYTE)n.r;
  });
}

COLORREF ShadowColorFromBase(COLORREF clrBase) {
  return RGB(GetRValue(clrBase) * 3 / 4, GetGValue(clrBase) * 3 / 4, GetBValue(clrBase) * 3 / 4);
}

namespace {

// Copies the rectangle into a 32-bit DIB, converts each pixel, copies back.
template <class Fn>
BOOL ConvertRect(HDC hDC, const RECT& rect, Fn fn) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (!hDC || w <= 0 || h <= 0) return FALSE;
  BITMAPINFO bmi = TopDown32(w, h);
  void* bits = nullptr;
  HBITMAP hbm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!hbm) return FALSE;
  DIBSECTION ds = {};
  BOOL ok = FALSE;
  HDC mem = nullptr;
  // The pixel loop steps four bytes at a time through the section's memory, so the format is
  // confirmed before anything is drawn.
  if (bits && ::GetObject(hbm, sizeof ds, &ds) == (int)sizeof ds && ds.dsBm.bmBitsPixel == 32 &&
      ds.dsBm.bmPlanes == 1 && (mem = CreateCompatibleDC(hDC)) != nullptr) {
    HGDIOBJ old = SelectObject(mem, hbm);
    if (BitBlt(mem, 0, 0, w, h, hDC, rect.left, rect.top, SRCCOPY)) {
      // GDI may batch the copy; flushing makes sure the pixels have arrived before they are read
      // directly.
      GdiFlush();
      BYTE* p = static_cast<BYTE*>(bits);
      for (size_t i = 0, n = (size_t)w * h; i < n; ++i, p += 4) fn(p);
      ok = BitBlt(hDC, rect.left, rect.top, w, h, mem, 0, 0, SRCCOPY);
    }
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  DeleteObject(hbm);
  return ok;
}

}  // namespace

BOOL DisableBitmap(HDC hDC, const RECT& rect, COLORREF clrLight, COLORREF clrDark) {
  // The literal -1 is an int and picks the brightness overload; the COLORREF marker would lead
  // straight back here.
  if (!IsColourMode(clrLight, clrDark)) return DisableBitmap(hDC, rect, -1);
  return ConvertRect(hDC, rect, [=](BYTE* p) {
    Rgb n = DisabledColour(p[2], p[1], p[0], clrLight, clrDark, true);
    p[0] = (BYTE)n.b;
    p[1] = (BYTE)n.g;
    p[2] = (BYTE)n.r;
  });
}

BOOL DisableBitmap(HDC hDC, const RECT& rect, int nBrightness) {
  return ConvertRect(hDC, rect, [=](BYTE* p) {
    int v;
    // Brightness 0 is not the same as -1. Grey 100 becomes 159 through the square root but stays
    // 100 at brightness 0, turns into 177 at 128 and into 255 at 255.
    if (nBrightness == -1) {
      v = GreyFromLuma(Luma1000(p[2], p[1], p[0]));
    } else {
      int y = (587 * p[1] + 114 * p[0] + 299 * p[2]) / 1000;
      v = y + (255 - y) * nBrightness / 255;
      // Matters only for a brightness outside 0..255.
      if (v > 255) v = 255;
      if (v < 0) v = 0;
    }
    p[0] = p[1] = p[2] = (BYTE)v;
  });
}
