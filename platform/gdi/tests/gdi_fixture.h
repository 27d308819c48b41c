// A small 32-bit top-down DIB section in a memory DC, with pixel access and
// an ASCII picture of the pixels that match a colour (for readable failures).
#pragma once

#include <string>

#include "platform/gdi/gdi.h"

struct PixelSurface {
  PixelSurface(int w, int h, COLORREF fill = RGB(255, 255, 255)) : w(w), h(h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bmp);
    Fill(fill);
  }
  ~PixelSurface() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  void Fill(COLORREF c) {
    for (int i = 0; i < w * h; ++i) bits[i] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  COLORREF At(int x, int y) const {
    uint32_t v = bits[y * w + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // Rows of '#' where the pixel equals c, '.' elsewhere.
  std::string Picture(COLORREF c) const {
    std::string s;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) s += At(x, y) == c ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += At(x, y) == c;
    return n;
  }
  int w, h;
  uint32_t* bits = nullptr;
  HBITMAP bmp;
  HDC dc;
  HGDIOBJ old;
};

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The colour of one pixel of a bitmap, read through a memory DC.
inline COLORREF BitmapPixel(HBITMAP bmp, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}
