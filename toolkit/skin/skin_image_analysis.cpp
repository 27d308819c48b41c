// Skin images: the once-per-image work that makes later draws cheap or
// right. The solid-area analysis records the single-colour pieces of each
// frame, so a draw of such a piece becomes a rectangle fill (and the
// single-colour columns of a narrow edge, a fill per column); the colour
// filtering passes every pixel through the skin manager's filters; the
// mirroring flips alpha images for right-to-left contexts.
//
// Each step works on a copy and replaces the bitmap only when the copy is
// complete: when memory runs out, the image keeps its original bitmap and
// goes on drawing it.
#include <cstring>

#include "platform/gdi/gdi.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_manager.h"

namespace {

constexpr COLORREF kNoColor = (COLORREF)-1;
constexpr DWORD kRgbMask = 0x00FFFFFF;

DWORD PixelAt(const BYTE* row, int x) {
  DWORD v;
  std::memcpy(&v, row + (size_t)x * 4, 4);
  return v;
}

// A blue, green, red, alpha pixel as a COLORREF (red in the low byte).
COLORREF PixelColor(DWORD v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

DWORD ColorPixel(COLORREF c, DWORD alphaByte) {
  return ((DWORD)GetRValue(c) << 16) | ((DWORD)GetGValue(c) << 8) | GetBValue(c) | (alphaByte << 24);
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A new 32-bit (bottom-up) copy of a bitmap of any depth; null when it
// cannot be made.
HBITMAP Copy32(HBITMAP bitmap, int width, int height, LPBYTE* bits) {
  HBITMAP copy = CreateBitmap32(nullptr, width, height, bits);
  if (!copy) return nullptr;
  HDC src = CreateCompatibleDC(nullptr);
  HDC dst = CreateCompatibleDC(nullptr);
  bool ok = src && dst;
  if (ok) {
    HGDIOBJ oldSrc = SelectObject(src, bitmap);
    HGDIOBJ oldDst = SelectObject(dst, copy);
    ok = BitBlt(dst, 0, 0, width, height, src, 0, 0, SRCCOPY) != FALSE;
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
    GdiFlush();
  }
  if (src) DeleteDC(src);
  if (dst) DeleteDC(dst);
  if (!ok) {
    DeleteObject(copy);
    return nullptr;
  }
  return copy;
}

}  // namespace

// ---- Solid areas ----

void CKTSkinImage::CheckSolidRect(const BYTE* pixels, BOOL topDown, const RECT& area) {
  if (area.right <= area.left || area.bottom <= area.top) return;
  if (area.left < 0 || area.top < 0 || area.right > m_nWidth || area.bottom > m_nHeight) return;
  const DWORD mask = m_bAlpha ? 0xFFFFFFFF : kRgbMask;
  const DWORD first = PixelAt(KTDibRow(const_cast<LPBYTE>(pixels), m_nWidth, m_nHeight, topDown, area.top),
                              area.left) & mask;
  for (int y = area.top; y < area.bottom; ++y) {
    const BYTE* row = KTDibRow(const_cast<LPBYTE>(pixels), m_nWidth, m_nHeight, topDown, y);
    for (int x = area.left; x < area.right; ++x)
      if ((PixelAt(row, x) & mask) != first) return;
  }
  COLORREF color = PixelColor(first);
  if (m_bAlpha) color |= first & 0xFF000000;
  m_arrSolidRects.push_back(SOLIDRECT{area, color});
}

void CKTSkinImage::CheckSolidColumns(const BYTE* pixels, BOOL topDown, const RECT& edge) {
  const int width = edge.right - edge.left;
  if (!m_bAlpha || m_bMirrored || width <= 0 || width > kSolidColumnsMax) return;
  const size_t whole = m_arrSolidRects.size();
  for (int x = edge.left; x < edge.right; ++x) {
    CheckSolidRect(pixels, topDown, RECT{x, edge.top, x + 1, edge.bottom});
    if (m_arrSolidRects.size() == whole) continue;
    m_arrSolidColumns.push_back(m_arrSolidRects.back());
    m_arrSolidRects.pop_back();
  }
}

void CKTSkinImage::CreateSolidRectArray(int frameCount, BOOL horizontalLayout, const RECT& margins) {
  if (!m_hBitmap || frameCount < 1 || m_bAnalysed || m_bFiltered) return;
  m_bAnalysed = TRUE;
  m_arrSolidRects.clear();
  m_arrSolidColumns.clear();
  // Frames side by side are not analysed.
  if (frameCount != 1 && horizontalLayout) return;

  HBITMAP copy = nullptr;
  LPBYTE pixels = nullptr;
  int w = 0, h = 0;
  BOOL topDown = FALSE;
  if (m_bAlpha) {
    if (!GetDibSection32(m_hBitmap, &w, &h, &topDown, &pixels)) return;
  } else {
    copy = Copy32(m_hBitmap, m_nWidth, m_nHeight, &pixels);
    if (!copy) return;
  }
  if (m_bAlpha && (w != m_nWidth || h != m_nHeight)) return;

  const int frameHeight = m_nHeight / frameCount;
  const bool hasMargins = margins.left || margins.top || margins.right || margins.bottom;
  for (int i = 0; i < frameCount; ++i) {
    const int top = i * frameHeight, bottom = (i + 1) * frameHeight;
    const size_t before = m_arrSolidRects.size();
    CheckSolidRect(pixels, topDown, RECT{0, top, m_nWidth, bottom});
    if (m_arrSolidRects.size() != before || !hasMargins) continue;
    const int innerLeft = margins.left, innerRight = m_nWidth - margins.right;
    const int innerTop = top + margins.top, innerBottom = bottom - margins.bottom;
    // Left and right edges not one colour as a whole may still be columns
    // of one colour each.
    auto checkSideEdge = [&](const RECT& edge) {
      const size_t whole = m_arrSolidRects.size();
      CheckSolidRect(pixels, topDown, edge);
      if (m_arrSolidRects.size() == whole) CheckSolidColumns(pixels, topDown, edge);
    };
    checkSideEdge(RECT{0, innerTop, innerLeft, innerBottom});                                    // left edge
    CheckSolidRect(pixels, topDown, RECT{innerLeft, top, innerRight, innerTop});               // top edge
    checkSideEdge(RECT{innerRight, innerTop, m_nWidth, innerBottom});                            // right edge
    CheckSolidRect(pixels, topDown, RECT{innerLeft, innerBottom, innerRight, bottom});         // bottom edge
    CheckSolidRect(pixels, topDown, RECT{innerLeft, innerTop, innerRight, innerBottom});       // centre
  }
  if (copy) DeleteObject(copy);
}

const SOLIDRECT* CKTSkinImage::FindSolidRect(const RECT& src) const {
  for (const SOLIDRECT& solid : m_arrSolidRects)
    if (Contains(solid.rc, src)) return &solid;
  return nullptr;
}

COLORREF CKTSkinImage::FilteredSolidColor(const SOLIDRECT& solid, COLORREF transparent) const {
  COLORREF c = solid.clr & kRgbMask;
  if (c != transparent && m_pManager) m_pManager->ApplyColorFilter(c);
  return c;
}

// ---- Colour filtering ----

void CKTSkinImage::FilterImage(COLORREF protectedColor) {
  if (!m_hBitmap || m_bFiltered) return;
  m_bFiltered = TRUE;
  if (!m_pManager || !m_pManager->HasColorFilters()) return;

  LPBYTE bits = nullptr;
  HBITMAP copy = m_bAlpha ? CopyAlphaBitmap(m_hBitmap, &bits) : Copy32(m_hBitmap, m_nWidth, m_nHeight, &bits);
  if (!copy || !bits) {
    if (copy) DeleteObject(copy);
    return;
  }
  const size_t count = (size_t)m_nWidth * (size_t)m_nHeight;
  for (size_t i = 0; i < count; ++i) {
    BYTE* p = bits + i * 4;
    DWORD v;
    std::memcpy(&v, p, 4);
    COLORREF c = PixelColor(v);
    if (protectedColor != kNoColor && c == (protectedColor & kRgbMask)) continue;
    m_pManager->ApplyColorFilter(c);
    v = ColorPixel(c, v >> 24);
    std::memcpy(p, &v, 4);
  }
  ReplaceBitmap(copy);
}

// ---- Mirroring ----

void CKTSkinImage::Mirror() {
  if (!m_bAlpha || !m_hBitmap) return;
  HBITMAP flipped = CreateMirroredBitmap(m_hBitmap);
  if (!flipped) return;
  ReplaceBitmap(flipped);
  m_bMirrored = !m_bMirrored;
}
