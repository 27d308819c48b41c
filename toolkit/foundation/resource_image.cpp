// The pixels of a style image and its nine-part drawing. Every image of an
// owner draws through the owner's one 512 x 512 layer bitmap and memory DC,
// so drawing allocates nothing; the owner's lock serialises it.
#include "toolkit/foundation/resource_image.h"

#include <cstring>
#include <new>

#include "platform/gdi/userdraw.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_images.h"

namespace {

// Must equal the size the owner passes to CreateBitmap32 for its layer, since DrawImage works out
// row addresses in the layer from it.
const int kLayerSize = 512;

// Holds the owner's critical section for one scope, so every early return in DrawImage after the
// lock also releases it.
class OwnerLock {
 public:
  explicit OwnerLock(CKTResourceImages* p) : cs_(p->GetLock()) { ::EnterCriticalSection(cs_); }
  ~OwnerLock() { ::LeaveCriticalSection(cs_); }
  OwnerLock(const OwnerLock&) = delete;
  OwnerLock& operator=(const OwnerLock&) = delete;

 private:
  CRITICAL_SECTION* cs_;
};

}  // namespace

CKTResourceImage::CKTResourceImage(CKTResourceImages* pImages) : m_pImages(pImages) {}

CKTResourceImage::~CKTResourceImage() { delete[] m_pBits; }

// The old pixels and size go first, so after a failed load the image is empty and its drawing
// methods return without painting.
BOOL CKTResourceImage::LoadFile(HMODULE hModule, LPCTSTR lpszName) {
  m_bAlpha = m_bPremultiplied = m_bMirrored = FALSE;
  delete[] m_pBits;
  m_pBits = nullptr;
  m_nWidth = m_nHeight = 0;
  if (!hModule) return FALSE;
  BOOL bAlpha = FALSE;
  HBITMAP hbm = LoadBitmapResource(hModule, lpszName, &bAlpha);
  if (!hbm) return FALSE;
  SetBitmap(hbm, bAlpha);
  return TRUE;
}

// An alpha bitmap is read with GetDIBits to keep its fourth byte; any other is redrawn into a
// 32-bit section, whatever its own depth. An alpha bitmap that is not 32 bits deep leaves the
// image without pixels.
void CKTResourceImage::SetBitmap(HBITMAP hBitmap, BOOL bAlpha) {
  m_bAlpha = bAlpha;
  m_bMirrored = m_bPremultiplied = FALSE;
  BITMAP bm = {};
  if (!hBitmap || !::GetObject(hBitmap, sizeof bm, &bm)) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return;
  }
  delete[] m_pBits;
  m_pBits = nullptr;
  m_nWidth = bm.bmWidth;
  m_nHeight = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  // Worked out in 64 bits before the limit is tested: 40000 x 40000 x 4 is 6,400,000,000, which
  // would wrap in 32 bits and could pass as a small size.
  const unsigned long long size = (unsigned long long)m_nWidth * (unsigned long long)m_nHeight * 4;
  if (m_nWidth > 0 && m_nHeight > 0 && size <= 0x7FFFFFFF) {
    if (bAlpha) {
      if (bm.bmBitsPixel == 32) {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = m_nWidth;
        // A positive height asks for bottom-up rows, the order that GetPixel relies on.
        bmi.bmiHeader.biHeight = m_nHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        m_pBits = new (std::nothrow) BYTE[(size_t)size];
        HDC dc = ::GetDC(nullptr);
        // GetDIBits returns the number of rows it copied; a partial copy is dropped rather than
        // kept.
        if (m_pBits && ::GetDIBits(dc, hBitmap, 0, (UINT)m_nHeight, m_pBits, &bmi, DIB_RGB_COLORS) != m_nHeight) {
          delete[] m_pBits;
          m_pBits = nullptr;
        }
        ::ReleaseDC(nullptr, dc);
      }
    } else {
      LPBYTE bits = nullptr;
      HBITMAP hbm32 = CreateBitmap32(nullptr, m_nWidth, m_nHeight, &bits);
      HDC mem = hbm32 ? ::CreateCompatibleDC(nullptr) : nullptr;
      if (mem) {
        HGDIOBJ old = ::SelectObject(mem, hbm32);
        ::DrawStateA(mem, nullptr, nullptr, (LPARAM)hBitmap, 0, 0, 0, m_nWidth, m_nHeight, DST_BITMAP);
        ::GdiFlush();
        // GDI may still hold the drawing in its batch, so the section's memory is read only after
        // the flush.
        m_pBits = new (std::nothrow) BYTE[(size_t)size];
        if (m_pBits) {
          memcpy(m_pBits, bits, (size_t)size);
          // Clears the fourth byte whatever the drawing left in it, so GetPixel returns a zero
          // high byte for a picture without alpha.
          for (size_t i = 3; i < (size_t)size; i += 4) m_pBits[i] = 0;
        }
        ::SelectObject(mem, old);
        ::DeleteDC(mem);
      }
      if (hbm32) ::DeleteObject(hbm32);
    }
  }
  ::DeleteObject(hBitmap);
}

// Scales each colour byte by its pixel's alpha, rounding down: 200 at alpha 128 becomes 200 * 128
// / 255 = 100. The flag stops a second pass, which would darken it again to 50.
void CKTResourceImage::Premultiply() {
  if (!m_bAlpha || !m_pBits || m_bPremultiplied) return;
  const size_t n = (size_t)m_nWidth * m_nHeight;
  for (size_t i = 0; i < n; ++i) {
    BYTE* p = m_pBits + i * 4;
    const int a = p[3];
    p[0] = (BYTE)(p[0] * a / 255);
    p[1] = (BYTE)(p[1] * a / 255);
    p[2] = (BYTE)(p[2] * a / 255);
  }
  m_bPremultiplied = TRUE;
}

// Mirrors the picture left to right by swapping whole pixels within each row; the order of the
// rows stays. Running it twice restores the picture, and in an odd width the middle pixel stays
// put.
void CKTResourceImage::ReverseRows() {
  if (!m_pBits) return;
  for (int y = 0; y < m_nHeight; ++y) {
    DWORD* row = reinterpret_cast<DWORD*>(m_pBits + (size_t)y * m_nWidth * 4);
    for (int l = 0, r = m_nWidth - 1; l < r; ++l, --r) {
      DWORD t = row[l];
      row[l] = row[r];
      row[r] = t;
    }
  }
}

void CKTResourceImage::SetRightToLeft(BOOL bRightToLeft) {
  // The negations compare truth values, so 1 and -1 count as the same setting. Without this test,
  // setting the same direction twice would turn the pixels back.
  if (!bRightToLeft == !m_bRightToLeft) return;
  m_bRightToLeft = bRightToLeft;
  ReverseRows();
}

BOOL CKTResourceImage::GetPixel(int x, int y, DWORD& dwPixel) const {
  if (!m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return FALSE;
  // Rows are stored bottom-up: in a picture 16 high, row 0 from the top is stored row 15.
  memcpy(&dwPixel, m_pBits + ((size_t)(m_nHeight - 1 - y) * m_nWidth + x) * 4, 4);
  return TRUE;
}

// The frame height is rounded down: 50 rows in 4 frames give 12 each, state 2 covers rows 24 to
// 36, and the last 2 rows belong to no frame. nState is not checked here; DrawImage rejects a
// rectangle that leaves the picture.
CRect CKTResourceImage::GetSource(int nState, int nCount) const {
  if (!m_pBits || nCount <= 0) return CRect(0, 0, 0, 0);
  const int h = m_nHeight / nCount;
  CRect rc(0, 0, m_nWidth, h);
  rc.OffsetRect(0, nState * h);
  return rc;
}

// Copies the source rows into the owner's layer, then paints from the layer's DC in one piece or
// in nine. The layer is shared by all images of the owner, so the lock must cover both the copy
// and the painting.
void CKTResourceImage::DrawImage(CDC* pDC, const CRect& rcDest, CRect rcSrc, CRect rcMargins) {
  if (!m_pBits || !m_pImages || !pDC || !pDC->GetSafeHdc()) return;
  if (rcSrc.Height() < rcMargins.top + rcMargins.bottom) return;
  OwnerLock lock(m_pImages);
  // An axis that keeps its size needs no cutting. With its margins at zero, the whole axis becomes
  // one middle part drawn at its own scale.
  if (rcDest.Width() == rcSrc.Width()) rcMargins.left = rcMargins.right = 0;
  if (rcDest.Height() == rcSrc.Height()) rcMargins.top = rcMargins.bottom = 0;
  pDC->SetStretchBltMode(COLORONCOLOR);
  if (rcDest.left >= rcDest.right || rcDest.top >= rcDest.bottom) return;
  const BOOL bRtl = IsDCRightToLeft(pDC);
  if (bRtl && m_bAlpha && m_bMirrorInRtl && !m_bMirrored != !bRtl) {
    ReverseRows();
    m_bMirrored = !m_bMirrored;
  }
  // The row copy below moves the full picture width into a layer row, so a wider picture would run
  // past the row's end.
  if (m_nWidth > kLayerSize || m_nHeight > kLayerSize) return;
  LPBYTE layer = m_pImages->GetLayerBits();
  CKTResourceImages::CBitmapDC& dc = m_pImages->GetLayerDC();
  if (!layer || !dc.GetSafeHdc()) return;
  // A source reaching outside the picture has no pixels to give.
  if (rcSrc.top < 0 || rcSrc.left < 0 || rcSrc.bottom > m_nHeight || rcSrc.right > m_nWidth) return;

  ::GdiFlush();
  // Only the frame's rows are copied, but at full picture width, so horizontal source positions
  // stay valid. The frame then starts at row 0: a source from 24 to 36 becomes 0 to 12.
  for (int i = 0; i < rcSrc.Height(); ++i)
    memcpy(KTDibRow(layer, kLayerSize, kLayerSize, FALSE, i),
           KTDibRow(m_pBits, m_nWidth, m_nHeight, FALSE, rcSrc.top + i), (size_t)m_nWidth * 4);
  rcSrc.OffsetRect(0, -rcSrc.top);
  dc.SelectBitmap(m_pImages->GetLayerBitmap());

  const int dw = rcDest.Width(), dh = rcDest.Height();
  int top = rcMargins.top, bottom = rcMargins.bottom, left = rcMargins.left, right = rcMargins.right;
  const int vm = rcMargins.top + rcMargins.bottom, hm = rcMargins.left + rcMargins.right;
  // The margins do not fit the destination, or leave no middle in the source, so the two edges
  // share the whole height in proportion. Margins 6 and 4 in a height of 5 give top 3 and bottom
  // 2.
  if (vm >= dh || rcSrc.Height() == vm) {
    // Both margins zero here means an empty source: nothing to spread.
    if (vm == 0) {
      dc.SelectBitmap(nullptr);
      return;
    }
    top = MulDiv(dh, rcMargins.top, vm);
    bottom = dh - top;
    // Keeps the bottom part odd or even like its margin, at the price of one row of overlap:
    // margins 6 and 4 in a height of 8 give top 5 and bottom 3, raised to 4. The middle then has
    // height -1 and is skipped by part.
    if (bottom > 0 && (bottom % 2) != (rcMargins.bottom % 2)) ++bottom;
  }
  if (hm >= dw || rcSrc.Width() == hm) {
    if (hm == 0) {
      dc.SelectBitmap(nullptr);
      return;
    }
    // Rounds down, unlike MulDiv above: margins 3 and 3 in a width of 5 give left 2 and right 3.
    left = dw * rcMargins.left / hm;
    right = dw - left;
  }

  HDC hDest = pDC->GetSafeHdc(), hSrc = dc.GetSafeHdc();
  // Paints one piece. Empty or inverted pieces are normal here, as when the margins use up the
  // whole destination, and are skipped.
  auto part = [&](const CRect& d, const CRect& s) {
    if (d.Width() <= 0 || d.Height() <= 0 || s.Width() <= 0 || s.Height() <= 0) return;
    if (m_bAlpha) {
      CKTImageManager::AlphaBlend(hDest, d, hSrc, s);
    } else if (d.Width() == s.Width() && d.Height() == s.Height()) {
      ::BitBlt(hDest, d.left, d.top, d.Width(), d.Height(), hSrc, s.left, s.top, SRCCOPY);
    } else {
      ::StretchBlt(hDest, d.left, d.top, d.Width(), d.Height(), hSrc, s.left, s.top, s.Width(), s.Height(), SRCCOPY);
    }
  };

  if (rcMargins.left == 0 && rcMargins.top == 0 && rcMargins.right == 0 && rcMargins.bottom == 0) {
    part(rcDest, rcSrc);
  } else {
    const CRect& S = rcSrc;
    const CRect& M = rcMargins;
    const CRect& D = rcDest;
    // Cut lines of the grid. A source 20 wide with margins of 5 is cut at 0, 5, 15 and 20; in a
    // destination 100 wide the outer columns keep 5 pixels and the middle 10 are stretched to 90.
    const int sx[4] = {S.left, S.left + M.left, S.right - M.right, S.right};
    const int sy[4] = {S.top, S.top + M.top, S.bottom - M.bottom, S.bottom};
    const int dy[4] = {D.top, D.top + top, D.bottom - bottom, D.bottom};
    int dxl[3], dxr[3];
    // The columns are laid out from the right: with left 10 and right 4 in a width of 100, the
    // source's left, middle and right columns go to 90-100, 4-90 and 0-4.
    if (m_bAlpha && bRtl) {
      dxl[0] = D.right - left, dxr[0] = D.right;
      dxl[1] = D.left + right, dxr[1] = D.right - left;
      dxl[2] = D.left, dxr[2] = D.left + right;
    } else {
      dxl[0] = D.left, dxr[0] = D.left + left;
      dxl[1] = D.left + left, dxr[1] = D.right - right;
      dxl[2] = D.right - right, dxr[2] = D.right;
    }
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        part(CRect(dxl[c], dy[r], dxr[c], dy[r + 1]), CRect(sx[c], sy[r], sx[c + 1], sy[r + 1]));
  }
  // The layer bitmap does not stay selected between draws; the two early exits after its selection
  // release it as well.
  dc.SelectBitmap(nullptr);
}

// Paints the picture over a temporary bitmap filled with the key colour, then copies that without
// the key pixels. Places the picture does not cover hold the key too, so the destination shows
// through there. Without a key, or with alpha, it is a plain DrawImage.
void CKTResourceImage::DrawImageTransparentBlt(CDC* pDC, const CRect& rcDest, CRect rcSrc, CRect rcMargins,
                                               COLORREF clrKey) {
  if (!m_pBits || !pDC || rcSrc.Height() < rcMargins.top + rcMargins.bottom) return;
  if (clrKey == (COLORREF)-1 || m_bAlpha) {
    DrawImage(pDC, rcDest, rcSrc, rcMargins);
    return;
  }
  const int w = rcDest.Width(), h = rcDest.Height();
  if (w <= 0 || h <= 0) return;
  HBITMAP hbm = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), w, h);
  if (!hbm) return;
  {
    // The inner block ends the DC before the bitmap is deleted, because GDI does not delete a
    // bitmap that is still selected into a DC.
    CKTCompatibleDC mem(pDC, hbm);
    CRect rc(0, 0, w, h);
    mem.FillSolidRect(rc, clrKey);
    DrawImage(&mem, rc, rcSrc, rcMargins);
    CKTImageManager::TransparentBlt(pDC->GetSafeHdc(), rcDest, mem.GetSafeHdc(), rc, clrKey);
  }
  ::DeleteObject(hbm);
}

// Bit 0 of dwFlags picks the method for a picture without alpha: clear, the key is left out by
// TransparentBlt; set, the key is turned into an alpha channel and the result is blended.
void CKTResourceImage::DrawImageTransparent(CDC* pDC, const CRect& rcDest, CRect rcSrc, CRect rcMargins,
                                            COLORREF clrKey, DWORD dwFlags) {
  if (!m_pBits || !pDC || rcSrc.Height() < rcMargins.top + rcMargins.bottom) return;
  if (!(dwFlags & 1)) {
    DrawImageTransparentBlt(pDC, rcDest, rcSrc, rcMargins, clrKey);
    return;
  }
  if (m_bAlpha) {
    DrawImage(pDC, rcDest, rcSrc, rcMargins);
    return;
  }
  const int w = rcDest.Width(), h = rcDest.Height();
  if (w <= 0 || h <= 0) return;
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateBitmap32(pDC->GetSafeHdc(), w, h, &bits);
  if (!hbm) return;
  {
    CKTCompatibleDC mem(pDC, hbm);
    CRect rc(0, 0, w, h);
    if (clrKey != (COLORREF)-1) mem.FillSolidRect(rc, clrKey);
    DrawImage(&mem, rc, rcSrc, rcMargins);
    ::GdiFlush();
    DWORD* px = reinterpret_cast<DWORD*>(bits);
    // A COLORREF has red in its low byte, a 32-bit DIB pixel has blue there, so the two are
    // exchanged: 0x8000FF becomes 0xFF0080.
    const DWORD key = RGB(GetBValue(clrKey), GetGValue(clrKey), GetRValue(clrKey));  // as BGR bytes in a DWORD
    for (size_t i = 0, n = (size_t)w * h; i < n; ++i) {
      // With no key, clrKey is all ones and key comes out as 0xFFFFFF, so the first test keeps
      // white pixels from vanishing. The mask ignores the fourth byte, which carries no meaning
      // until it is set here.
      if (clrKey != (COLORREF)-1 && (px[i] & 0xFFFFFF) == key)
        px[i] = 0;
      else
        px[i] |= 0xFF000000;
    }
    CKTImageManager::AlphaBlend(pDC->GetSafeHdc(), rcDest, mem.GetSafeHdc(), rc);
  }
  ::DeleteObject(hbm);
}
