// A small 32-bit top-down DIB selected into a memory DC for the ribbon
// theme's pixel tests: cleared to a colour, read back as 0xRRGGBB values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/afx/afx_win.h"

namespace ribbontest {

// A background that no system colour of the tests is.
constexpr uint32_t kGrey = 0x606060;

// The 0xRRGGBB value of a COLORREF.
inline uint32_t Px(COLORREF clr) {
  return (static_cast<uint32_t>(GetRValue(clr)) << 16) | (static_cast<uint32_t>(GetGValue(clr)) << 8) |
         GetBValue(clr);
}

class DibCanvas {
 public:
  DibCanvas(int cx, int cy, uint32_t rgb) : w(cx), h(cy) {
    BITMAPINFO bi;
    std::memset(&bi, 0, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    m_hBitmap =
        ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    m_dc.Attach(m_hDC);
    Clear(rgb);
  }
  ~DibCanvas() {
    m_dc.Detach();
    if (m_hOld) ::SelectObject(m_hDC, m_hOld);
    ::DeleteDC(m_hDC);
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
  }
  DibCanvas(const DibCanvas&) = delete;
  DibCanvas& operator=(const DibCanvas&) = delete;

  CDC* Dc() { return &m_dc; }
  HDC Hdc() const { return m_hDC; }
  void Clear(uint32_t rgb) { std::fill(m_pBits, m_pBits + w * h, rgb); }
  void Set(int x, int y, uint32_t rgb) { m_pBits[y * w + x] = rgb; }
  uint32_t At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0xFFFFFFFF;
    return m_pBits[y * w + x] & 0xFFFFFF;
  }
  int CountNot(uint32_t rgb) const {
    int n = 0;
    for (int i = 0; i < w * h; ++i) n += (m_pBits[i] & 0xFFFFFF) != rgb ? 1 : 0;
    return n;
  }
  bool SameAs(const DibCanvas& other) const {
    if (other.w != w || other.h != h) return false;
    for (int i = 0; i < w * h; ++i)
      if ((m_pBits[i] & 0xFFFFFF) != (other.m_pBits[i] & 0xFFFFFF)) return false;
    return true;
  }
  // The bitmap, deselected; the caller deletes it and the canvas is spent.
  HBITMAP Detach() {
    ::SelectObject(m_hDC, m_hOld);
    m_hOld = nullptr;
    HBITMAP hBitmap = m_hBitmap;
    m_hBitmap = nullptr;
    return hBitmap;
  }

  const int w, h;

 private:
  HBITMAP m_hBitmap;
  uint32_t* m_pBits = nullptr;
  HDC m_hDC;
  HGDIOBJ m_hOld;
  CDC m_dc;
};

}  // namespace ribbontest
