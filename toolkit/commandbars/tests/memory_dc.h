// A 32-bit memory DC for painter tests: filled with a sentinel colour, its
// pixels read back.
#pragma once

#include "platform/afx/afx_dc.h"
#include "toolkit/foundation/bitmap_utils.h"

namespace painttest {

constexpr COLORREF kSentinel = RGB(1, 2, 3);

class MemoryDC {
 public:
  MemoryDC(int cx, int cy) : m_cx(cx), m_cy(cy) {
    m_dc.CreateCompatibleDC(nullptr);
    LPBYTE bits = nullptr;
    m_hBitmap = CreateBitmap32(nullptr, cx, cy, &bits);
    m_hOld = ::SelectObject(m_dc.m_hDC, m_hBitmap);
    m_dc.FillSolidRect(0, 0, cx, cy, kSentinel);
  }
  ~MemoryDC() {
    ::SelectObject(m_dc.m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;

  CDC* dc() { return &m_dc; }
  COLORREF At(int x, int y) { return ::GetPixel(m_dc.m_hDC, x, y); }
  // Pixels of the rectangle that are not the colour.
  int CountOther(COLORREF clr, CRect rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += At(x, y) != clr;
    return n;
  }
  int CountOther(COLORREF clr) { return CountOther(clr, CRect(0, 0, m_cx, m_cy)); }
  int CountOf(COLORREF clr, CRect rc) { return rc.Width() * rc.Height() - CountOther(clr, rc); }

 private:
  CDC m_dc;
  int m_cx, m_cy;
  HBITMAP m_hBitmap;
  HGDIOBJ m_hOld;
};

}  // namespace painttest
