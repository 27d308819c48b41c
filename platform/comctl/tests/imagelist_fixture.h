// Small drawing fixtures for image-list tests: 32-bit top-down bitmaps built
// from a pixel function, and a canvas (a DIB section in a memory DC) to draw
// on and read back.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/comctl/commctrl.h"
#include "platform/gdi/syscolor.h"

// A pixel as 0xAARRGGBB.
inline uint32_t Argb(COLORREF c, uint32_t a = 0) {
  return (a << 24) | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

inline HBITMAP MakeBitmap(int w, int h, const std::function<uint32_t(int, int)>& px) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* p = static_cast<uint32_t*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[y * w + x] = px(x, y);
  return b;
}

inline HBITMAP SolidBitmap(int w, int h, COLORREF c) {
  return MakeBitmap(w, h, [c](int, int) { return Argb(c); });
}

struct Canvas {
  Canvas(int w, int h, COLORREF fill) : w(w), h(h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint32_t*>(p);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bmp);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  void Fill(COLORREF c, uint32_t a = 0) {
    for (int i = 0; i < w * h; ++i) bits[i] = Argb(c, a);
  }
  COLORREF At(int x, int y) const {
    uint32_t v = bits[y * w + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  uint32_t Alpha(int x, int y) const { return bits[y * w + x] >> 24; }
  int w, h;
  uint32_t* bits = nullptr;
  HBITMAP bmp;
  HDC dc;
  HGDIOBJ old;
};

// The colour of one pixel of a bitmap (selected briefly into a memory DC).
inline COLORREF PixelOf(HBITMAP b, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
