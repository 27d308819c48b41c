// Pixel tests of the device contexts: a small 32-bit top-down DIB in a
// memory DC filled white, read back as 0xRRGGBB values, and brush makers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_device_context.h"
#include "toolkit/markup/markup_gdiplus_device_context.h"
#include "toolkit/markup/markup_path_geometry.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"

namespace markuptest {

// The top byte is zero, as in the values that At returns, so the two can be compared directly.
constexpr uint32_t kWhite = 0xFFFFFF;

// Owns a bitmap and the memory DC it is selected into. Tests draw through dc and read the result
// from bits, which points into the bitmap's own memory and is valid only as long as the bitmap.
struct PixelDib {
  PixelDib(int cx, int cy) : w(cx), h(cy) {
    BITMAPINFO bi;
    memset(&bi, 0, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cx;
    // A negative height puts the top row first. With 32 bits a pixel the rows have no padding, so
    // pixel (x, y) is at bits[y * w + x].
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bmp = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    dc = ::CreateCompatibleDC(nullptr);
    // The DC's first bitmap is kept because the destructor must select it back: a bitmap cannot be
    // deleted while a DC holds it.
    old = ::SelectObject(dc, bmp);
    Clear();
  }
  ~PixelDib() {
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bmp);
  }
  // A copy would release the same handles a second time.
  PixelDib(const PixelDib&) = delete;
  PixelDib& operator=(const PixelDib&) = delete;
  void Clear(uint32_t rgb = kWhite) { std::fill(bits, bits + w * h, rgb); }
  // The mask drops the fourth byte, which holds no colour. The coordinates are not checked against
  // the size.
  uint32_t At(int x, int y) const { return bits[y * w + x] & 0xFFFFFF; }
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out(w * h);
    for (int i = 0; i < w * h; ++i) out[i] = bits[i] & 0xFFFFFF;
    return out;
  }
  // The bounding box of the pixels that are not white.
  RECT Inked() const {
    // The box starts inside out, so an all-white picture returns {w, h, 0, 0}. Right and bottom
    // are exclusive: a single pixel at (3, 4) gives 3,4,4,5.
    RECT rc = {w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y) != kWhite) {
          rc.left = std::min<LONG>(rc.left, x), rc.top = std::min<LONG>(rc.top, y);
          rc.right = std::max<LONG>(rc.right, x + 1), rc.bottom = std::max<LONG>(rc.bottom, y + 1);
        }
    return rc;
  }
  std::set<uint32_t> Colors() const {
    std::set<uint32_t> out;
    for (int i = 0; i < w * h; ++i) out.insert(bits[i] & 0xFFFFFF);
    return out;
  }
  int w, h;
  uint32_t* bits = nullptr;
  HBITMAP bmp;
  HDC dc;
  HGDIOBJ old;
};

// A DIB pixel value of a COLORREF.
inline uint32_t Px(COLORREF clr) { return ((uint32_t)GetRValue(clr) << 16) | ((uint32_t)GetGValue(clr) << 8) | GetBValue(clr); }

inline CKTMarkupSolidColorBrush* Solid(COLORREF clr, BYTE alpha = 255) {
  return new CKTMarkupSolidColorBrush(alpha, clr);
}

struct StopSpec {
  COLORREF clr;
  double offset;
};
inline CKTMarkupLinearGradientBrush* Gradient(double sx, double sy, double ex, double ey,
                                              std::initializer_list<StopSpec> stops) {
  CKTMarkupLinearGradientBrush* pBrush = new CKTMarkupLinearGradientBrush;
  pBrush->SetStartPoint(sx, sy);
  pBrush->SetEndPoint(ex, ey);
  // Stops are added in the order given, without sorting them or checking their offsets.
  for (const StopSpec& stop : stops) {
    CKTMarkupAutoPtr<CKTMarkupGradientStop> pStop(new CKTMarkupGradientStop(stop.clr, stop.offset));
    pBrush->GetGradientStops()->SetContentObject(nullptr, pStop);
  }
  return pBrush;
}

// Writes each point as x,y:type with spaces between: (0,0) of type 0 and (10,5) of type 1 give
// "0,0:0 10,5:1". %g keeps six significant digits, so smaller differences do not show.
inline std::string PointsText(const CKTMarkupPathGeometry* pGeometry) {
  std::string out;
  char sz[64];
  for (int i = 0; i < pGeometry->GetCount(); ++i) {
    snprintf(sz, sizeof(sz), "%s%g,%g:%d", i ? " " : "", pGeometry->GetPoints()[i].x, pGeometry->GetPoints()[i].y,
             pGeometry->GetTypes()[i]);
    out += sz;
  }
  return out;
}

}  // namespace markuptest
