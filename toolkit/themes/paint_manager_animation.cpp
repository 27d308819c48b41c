// The paint manager's drawing over time and over alpha: the animations with
// which a popup bar appears (unfold, slide, fade) and expands to show its
// rarely used commands, the face of a keyboard tip, and the alpha fix-up of
// a rectangle before drawing on glass.
//
// Animations run on the user-interface thread and sleep T / n between their
// n steps (m_nAnimationSteps, m_nAnimationDuration); the last frame is left
// to the caller's normal paint. Nothing is drawn with n <= 0.
#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/themes/paint_manager_internal.h"

namespace {

constexpr int kAnimationUnfold = 2;
constexpr int kAnimationSlide = 3;
constexpr int kAnimationFade = 4;
constexpr BYTE kOpaque = 255;

// A top-down 32-bit DIB section of a size, its bits in *ppBits.
HBITMAP CreateTopDown32(int cx, int cy, LPBYTE* ppBits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = cx;
  info.bmiHeader.biHeight = -cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  *ppBits = static_cast<LPBYTE>(pBits);
  return hBitmap;
}

// A memory DC with a bitmap selected, both freed at the end of the scope.
class ScopedBitmapDC {
 public:
  ScopedBitmapDC(HDC hReference, HBITMAP hBitmap) : m_hBitmap(hBitmap) {
    m_hDC = ::CreateCompatibleDC(hReference);
    if (m_hDC && m_hBitmap) m_hOld = ::SelectObject(m_hDC, m_hBitmap);
  }
  ~ScopedBitmapDC() {
    if (m_hDC) {
      if (m_hOld) ::SelectObject(m_hDC, m_hOld);
      ::DeleteDC(m_hDC);
    }
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
  }
  ScopedBitmapDC(const ScopedBitmapDC&) = delete;
  ScopedBitmapDC& operator=(const ScopedBitmapDC&) = delete;
  HDC Get() const { return m_hDC; }
  bool Ok() const { return m_hDC && m_hBitmap && m_hOld; }

 private:
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
};

// One band of a popup's image: rows [top, bottom) of the source that are
// rarely used commands (stretched while expanding) or the rest (copied).
struct Band {
  int top;
  int bottom;
  BOOL bRarelyUsed;
};

// The bands of a popup bar, covering its image from 0 to cy: each starts
// at the top of the first control of a run of visible controls that share
// the rarely-used flag; the first starts at 0 and the last ends at cy.
std::vector<Band> BandsOf(CKTCommandBar* pBar, int cy) {
  std::vector<Band> bands;
  for (int i = 0; i < pBar->GetControlCount(); ++i) {
    CKTControl* pControl = pBar->GetControl(i);
    if (!pControl || !pControl->IsVisible()) continue;
    const BOOL bRarelyUsed = pControl->IsRarelyUsed() ? TRUE : FALSE;
    if (!bands.empty() && bands.back().bRarelyUsed == bRarelyUsed) continue;
    const int nTop =
        bands.empty() ? 0 : std::clamp(static_cast<int>(pControl->GetRect().top), bands.back().top, cy);
    if (!bands.empty()) bands.back().bottom = nTop;
    bands.push_back({nTop, cy, bRarelyUsed});
  }
  if (bands.empty()) bands.push_back({0, cy, FALSE});
  return bands;
}

}  // namespace

void CKTPaintManager::AnimatePopupBar(CDC* pDestDC, CDC* pAnimationDC, CRect rc, int nAnimationType) {
  const int n = m_nAnimationSteps;
  if (n <= 0 || !pDestDC || !pAnimationDC) return;
  const int cx = rc.Width(), cy = rc.Height();
  const DWORD dwStep = static_cast<DWORD>(std::max(m_nAnimationDuration, 0) / n);
  switch (nAnimationType) {
    case kAnimationUnfold:
      for (int i = 1; i <= n; ++i) {
        const int w = cx * i / n, h = cy * i / n;
        pDestDC->BitBlt(0, 0, w, h, pAnimationDC, rc.right - w, rc.bottom - h, SRCCOPY);
        ::Sleep(dwStep);
      }
      break;
    case kAnimationSlide:
      for (int i = 1; i <= n; ++i) {
        const int h = i * cy / n;
        pDestDC->BitBlt(0, 0, cx, h, pAnimationDC, 0, cy - h, SRCCOPY);
        ::Sleep(dwStep);
      }
      break;
    case kAnimationFade: {
      if (cx <= 0 || cy <= 0) return;
      LPBYTE pSource = nullptr, pDest = nullptr, pFrame = nullptr;
      ScopedBitmapDC source(pDestDC->GetSafeHdc(), CreateTopDown32(cx, cy, &pSource));
      ScopedBitmapDC dest(pDestDC->GetSafeHdc(), CreateTopDown32(cx, cy, &pDest));
      ScopedBitmapDC frame(pDestDC->GetSafeHdc(), CreateTopDown32(cx, cy, &pFrame));
      if (!source.Ok() || !dest.Ok() || !frame.Ok() || !pSource || !pDest || !pFrame) return;
      ::BitBlt(source.Get(), 0, 0, cx, cy, pAnimationDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
      ::BitBlt(dest.Get(), 0, 0, cx, cy, pDestDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
      ::GdiFlush();
      const size_t nPixels = static_cast<size_t>(cx) * static_cast<size_t>(cy);
      for (int k = 1; k < n; ++k) {
        const DWORD dwStart = ::GetTickCount();
        const int nAlpha = 255 * k / n;
        for (size_t p = 0; p < nPixels; ++p) {
          for (size_t c = 0; c < 3; ++c) {
            const size_t i = p * 4 + c;
            pFrame[i] = static_cast<BYTE>((pSource[i] * nAlpha + pDest[i] * (255 - nAlpha)) >> 8);
          }
        }
        ::BitBlt(pDestDC->GetSafeHdc(), rc.left, rc.top, cx, cy, frame.Get(), 0, 0, SRCCOPY);
        const DWORD dwTaken = ::GetTickCount() - dwStart;
        if (dwTaken < dwStep) ::Sleep(dwStep - dwTaken);
      }
      break;
    }
    default:
      break;
  }
}

int CKTPaintManager::AnimateExpanding(CKTCommandBar* pBar, CDC* pDestDC, CDC* pAnimationDC,
                                      BOOL bExpandDown) {
  const int n = m_nAnimationSteps;
  if (n <= 0 || !pBar || !pDestDC || !pAnimationDC || !pBar->GetSafeHwnd()) return 0;
  CRect rcClient;
  pBar->GetClientRect(&rcClient);
  const int cx = rcClient.Width(), cy = rcClient.Height();
  const std::vector<Band> bands = BandsOf(pBar, cy);
  const DWORD dwStep = static_cast<DWORD>(std::max(m_nAnimationDuration, 0) / n);
  int nSteps = 0;
  for (int i = 1; i <= n; ++i) {
    // Each band at its height for this step, stacked from the top edge
    // (from the bottom edge when the popup grows upwards).
    int y = bExpandDown ? 0 : cy;
    auto place = [&](const Band& band) {
      const int h = band.bottom - band.top;
      const int hNow = band.bRarelyUsed ? h * i / n : h;
      if (!bExpandDown) y -= hNow;
      if (hNow > 0) {
        if (band.bRarelyUsed)
          pDestDC->StretchBlt(0, y, cx, hNow, pAnimationDC, 0, band.top, cx, h, SRCCOPY);
        else
          pDestDC->BitBlt(0, y, cx, hNow, pAnimationDC, 0, band.top, SRCCOPY);
      }
      if (bExpandDown) y += hNow;
    };
    if (bExpandDown)
      for (const Band& band : bands) place(band);
    else
      for (auto it = bands.rbegin(); it != bands.rend(); ++it) place(*it);
    ++nSteps;
    ::Sleep(dwStep);
  }
  return nSteps;
}

void CKTPaintManager::DrawKeyboardTip(CDC* pDC, CKTCommandBarKeyboardTip* pTip, BOOL bSetRegion) {
  if (bSetRegion || !pDC || !pTip) return;
  // A keyboard tip is a window of its own: its text and enabled state are
  // the window's.
  CWnd* pWnd = reinterpret_cast<CWnd*>(pTip);
  if (!pWnd->GetSafeHwnd()) return;
  CRect rc;
  pWnd->GetClientRect(&rc);
  CString strText;
  pWnd->GetWindowText(strText);
  DrawKeyboardTipFace(pDC, rc, strText, pWnd->IsWindowEnabled());
}

void CKTPaintManager::DrawKeyboardTipFace(CDC* pDC, CRect rc, const CString& strText, BOOL bEnabled) {
  CKTFontDC font(pDC, &m_fontStatus);
  pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteInfoBackground));
  const COLORREF clrFrame = ::GetSysColor(COLOR_BTNSHADOW);
  pDC->Draw3dRect(rc, clrFrame, clrFrame);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld =
      pDC->SetTextColor(GetPaletteColor(bEnabled ? ktPaletteInfoText : ktPaletteGrayText));
  pDC->DrawText(strText, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
}

void CKTPaintManager::SetRectAlphaOpaque(CDC* pDC, CRect rc) {
  if (!pDC || rc.Width() <= 0 || rc.Height() <= 0) return;
  const int cx = rc.Width(), cy = rc.Height();
  LPBYTE pBits = nullptr;
  ScopedBitmapDC copy(pDC->GetSafeHdc(), CreateTopDown32(cx, cy, &pBits));
  if (!copy.Ok() || !pBits) return;
  ::BitBlt(copy.Get(), 0, 0, cx, cy, pDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
  ::GdiFlush();
  const size_t nPixels = static_cast<size_t>(cx) * static_cast<size_t>(cy);
  for (size_t p = 0; p < nPixels; ++p) pBits[p * 4 + 3] = kOpaque;
  ::BitBlt(pDC->GetSafeHdc(), rc.left, rc.top, cx, cy, copy.Get(), 0, 0, SRCCOPY);
}
