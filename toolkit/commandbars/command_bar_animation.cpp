// The bar's painting cache and fades. Everything runs on the thread that
// owns the bar: paints, redraws and ticks of the fade timer.
#include "toolkit/commandbars/command_bar_animation.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/pixelops.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The weight of the new image in a blend runs from 0 to this value; the old image gets the rest.
constexpr int kMaxWeight = 255;

// Copies a 32-bit DIB section onto a DC at a point.
void CopyImage(CDC* pDest, int x, int y, int cx, int cy, HBITMAP hImage) {
  CDC dc;
  // Without a memory DC nothing is drawn and the caller is not told.
  if (!dc.CreateCompatibleDC(pDest)) return;
  // The bitmap is selected only for the copy. It has to be out of the DC again before its owner
  // can delete it.
  HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hImage);
  pDest->BitBlt(x, y, cx, cy, &dc, 0, 0, SRCCOPY);
  ::SelectObject(dc.m_hDC, hOld);
}

// Copies a rectangle of a DC into a 32-bit DIB section at its origin.
void CaptureImage(HBITMAP hImage, CDC* pSource, const CRect& rc) {
  CDC dc;
  if (!dc.CreateCompatibleDC(pSource)) return;
  HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hImage);
  // GDI may batch this copy. The flush at the end makes the pixels really present in the section,
  // because RedrawRect and AlphaBlendBits read the bits directly through their pointers.
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), pSource, rc.left, rc.top, SRCCOPY);
  ::SelectObject(dc.m_hDC, hOld);
  ::GdiFlush();
}

}  // namespace

// The bit pointers belong to the DIB sections and become invalid with them, so they are not freed
// separately.
CKTCommandBarAnimation::CAnimateInfo::~CAnimateInfo() {
  if (hNew) ::DeleteObject(hNew);
  if (hOld) ::DeleteObject(hOld);
}

CKTCommandBarAnimation::CKTCommandBarAnimation(CKTCommandBar* pOwner) : m_pOwner(pOwner) { ASSERT(pOwner); }

CKTCommandBarAnimation::~CKTCommandBarAnimation() {
  // Stopping the timer goes through m_pOwner, so the bar must still be a valid object when this
  // destructor runs.
  RemoveAll();
  DeleteCache();
}

BOOL CKTCommandBarAnimation::IsAnimationEnabled() const {
  // Either switch is enough: the bar's own one, or the paint manager's, which applies to the bars
  // that use it.
  if (m_bAnimate) return TRUE;
  CKTPaintManager* pPaintManager = m_pOwner->GetPaintManager();
  return pPaintManager && pPaintManager->m_bAnimatedRedraw;
}

CRect CKTCommandBarAnimation::GetOwnerClientRect() const {
  CRect rc(0, 0, 0, 0);
  if (m_pOwner->GetSafeHwnd()) m_pOwner->GetClientRect(&rc);
  return rc;
}

// ---- Painting

void CKTCommandBarAnimation::OnPaint(CDC* pPaintDC, CRect rcPaint) {
  const CRect rcClient = GetOwnerClientRect();
  // A cache made for another client size is useless after a resize. Dropping it here leads to a
  // full rendering below.
  if (GetCache() && m_szCache != rcClient.Size()) DeleteCache();

  if (!m_bKeepCache && !IsAnimationEnabled()) {
    DeleteCache();
    PaintBuffered(pPaintDC, rcPaint);
    return;
  }

  // A clean cache is copied whole without drawing any control. Running fades are left alone:
  // RedrawRect has already put their final image into the cache.
  if (!m_bDirty && GetCache()) {
    if (CDC* pCache = CacheDC(pPaintDC))
      pPaintDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), pCache, 0, 0, SRCCOPY);
    m_bDirty = FALSE;
    return;
  }

  if (!GetCache()) {
    // Without a cache the bar is still painted, only through a buffer.
    if (!m_bmpCache.CreateCompatibleBitmap(pPaintDC, rcClient.Width(), rcClient.Height())) {
      PaintBuffered(pPaintDC, rcPaint);
      return;
    }
    m_szCache = rcClient.Size();
    // The new bitmap has undefined content, so the whole client area is rendered even if the paint
    // asked for a small part.
    rcPaint = rcClient;
  }
  CDC* pCache = CacheDC(pPaintDC);
  if (!pCache) {
    PaintBuffered(pPaintDC, rcPaint);
    return;
  }
  // Each rendering starts from the state a new memory DC has.
  const int nSaved = pCache->SaveDC();
  // The clip would otherwise stay on m_dcCache, which lives on between paints. The saved state is
  // restored after drawing for that reason.
  pCache->IntersectClipRect(rcPaint);
  m_pOwner->DrawCommandBar(pCache, rcPaint);
  pCache->RestoreDC(nSaved);
  pPaintDC->BitBlt(rcPaint.left, rcPaint.top, rcPaint.Width(), rcPaint.Height(), pCache, rcPaint.left, rcPaint.top,
                   SRCCOPY);
  // The pending fades hold images from before this rendering and would paint old content over it,
  // so they are dropped.
  RemoveAll();
  m_bDirty = FALSE;
}

CDC* CKTCommandBarAnimation::CacheDC(CDC* pLike) {
  if (!GetCache()) return nullptr;
  if (m_dcCache.GetSafeHdc()) return &m_dcCache;
  if (!m_dcCache.CreateCompatibleDC(pLike)) return nullptr;
  m_hOldCacheBitmap = ::SelectObject(m_dcCache.m_hDC, m_bmpCache.GetSafeHandle());
  // A DC without the cache bitmap would show only its default bitmap. It is deleted so that the
  // next call tries again from the start.
  if (!m_hOldCacheBitmap) {
    m_dcCache.DeleteDC();
    return nullptr;
  }
  return &m_dcCache;
}

void CKTCommandBarAnimation::DeleteCache() {
  // The order matters: GDI does not delete a bitmap that is still selected, so the former one goes
  // back first, then the DC goes, then the bitmap.
  if (m_dcCache.GetSafeHdc()) {
    ::SelectObject(m_dcCache.m_hDC, m_hOldCacheBitmap);
    m_dcCache.DeleteDC();
    m_hOldCacheBitmap = nullptr;
  }
  m_bmpCache.DeleteObject();
  m_szCache = CSize(0, 0);
}

void CKTCommandBarAnimation::PaintBuffered(CDC* pPaintDC, const CRect& rcPaint) {
  {
    // There is no explicit copy to the paint DC. The buffer passes its image on itself when the
    // block ends, which is why RedrawRect has to call Discard on its own buffer.
    CKTBufferDC buffer(pPaintDC->m_hDC, rcPaint);
    buffer.IntersectClipRect(rcPaint);
    m_pOwner->DrawCommandBar(&buffer, rcPaint);
    RemoveAll();
  }
  m_bDirty = FALSE;
}

// ---- Redrawing

void CKTCommandBarAnimation::RedrawRect(LPCRECT lpRect, BOOL bAnimate) {
  // Null asks for the whole bar. Nothing fades in this case: the cache goes away and the next
  // paint renders everything anew.
  if (!lpRect) {
    DeleteCache();
    m_bDirty = TRUE;
    m_pOwner->InvalidateRect(nullptr, FALSE);
    return;
  }
  // Without a cache there is no old image to fade from. The dirty flag makes the next paint render
  // instead of copying the stale cache.
  if (!GetCache() || !IsAnimationEnabled()) {
    m_bDirty = TRUE;
    m_pOwner->InvalidateRect(lpRect, FALSE);
    return;
  }

  const CRect rc(lpRect);
  const CRect rcClient = GetOwnerClientRect();
  CClientDC dcClient(m_pOwner);

  // The scratch image is the thread's reused off-screen bitmap; nothing of
  // it goes to the window by itself.
  CKTBufferDC dcScratch(dcClient.m_hDC, rcClient);
  dcScratch.Discard();
  if (!dcScratch.GetSafeHdc() || !dcScratch.GetCurrentBitmap()) return;
  // Only the changed rectangle is drawn. The rest of the scratch bitmap may hold anything and is
  // not read below.
  dcScratch.IntersectClipRect(rc);
  m_pOwner->DrawCommandBar(&dcScratch, rc);
  dcScratch.SelectClipRgn(nullptr);

  CDC* pCache = CacheDC(&dcClient);
  if (!pCache) return;
  CDC& dcCache = *pCache;

  CAnimateInfo* pInfo = nullptr;
  // An empty rectangle gets no fade, since there would be no bitmap to create for it.
  if (bAnimate && rc.Width() > 0 && rc.Height() > 0) {
    pInfo = new CAnimateInfo;
    pInfo->rc = rc;
    pInfo->hNew = CreateBitmap32(dcClient.m_hDC, rc.Width(), rc.Height(), &pInfo->pNewBits);
    pInfo->hOld = CreateBitmap32(dcClient.m_hDC, rc.Width(), rc.Height(), &pInfo->pOldBits);
    // A fade needs both images; without them the rectangle is redrawn
    // at once below.
    if (!pInfo->hNew || !pInfo->hOld) {
      delete pInfo;
      pInfo = nullptr;
      bAnimate = FALSE;
    }
  }

  if (pInfo) {
    CaptureImage(pInfo->hNew, &dcScratch, rc);
    // The old image has to be taken before the next line overwrites the same place in the cache.
    // From then on the cache holds the final state, while the window is still to catch up.
    CaptureImage(pInfo->hOld, &dcCache, rc);
    CopyImage(&dcCache, rc.left, rc.top, rc.Width(), rc.Height(), pInfo->hNew);
    // Four bytes per pixel and no row padding: a rectangle of 24 by 22 pixels compares 2112 bytes.
    const size_t nBytes = static_cast<size_t>(rc.Width()) * static_cast<size_t>(rc.Height()) * 4;
    // A redraw that changed no pixel starts no fade. Older fades over this place may go on,
    // because they end with a copy from the cache.
    if (std::memcmp(pInfo->pNewBits, pInfo->pOldBits, nBytes) == 0)
      delete pInfo;
    else
      AddAnimation(&dcClient, pInfo);
  } else {
    // With TRUE, fades that only partly overlap are kept but may no longer paint inside this
    // rectangle, where they would cover the new image.
    ClipAnimations(rc, TRUE);
    dcCache.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcScratch, rc.left, rc.top, SRCCOPY);
    dcClient.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcScratch, rc.left, rc.top, SRCCOPY);
  }
}

// ---- Fades

void CKTCommandBarAnimation::AddAnimation(CDC* pDC, CAnimateInfo* pInfo) {
  // Fades wholly inside the new one are dropped. Those that partly overlap need no exclusion,
  // because the new fade is queued behind them and draws over them on each tick.
  ClipAnimations(pInfo->rc, FALSE);
  m_fades.push_back(pInfo);
  // One timer serves all fades, so it is started only when none is running.
  if (!m_nTimer) m_nTimer = static_cast<UINT>(m_pOwner->SetTimer(kTimerID, kTimerPeriod, nullptr));
  // Step 1 is drawn at once, so a fade needs only five further ticks, about 250 milliseconds, to
  // reach step 6.
  DrawStep(pDC, pInfo);
}

void CKTCommandBarAnimation::ClipAnimations(const CRect& rc, BOOL bExclude) {
  for (size_t i = 0; i < m_fades.size();) {
    CAnimateInfo* pFade = m_fades[i];
    CRect rcMeet;
    if (rcMeet.IntersectRect(pFade->rc, rc)) {
      // The overlap equals the fade's rectangle only if rc covers it fully. A fade from x 0 to 20
      // meets an rc from 10 to 40 in 10 to 20, and therefore stays.
      if (rcMeet == pFade->rc) {
        m_fades.erase(m_fades.begin() + static_cast<std::ptrdiff_t>(i));
        delete pFade;
        // The index is not advanced, since erasing moved the next fade into this slot.
        continue;
      }
      if (bExclude) pFade->exclusions.push_back(rc);
    }
    ++i;
  }
}

void CKTCommandBarAnimation::DrawStep(CDC* pDC, CAnimateInfo* pInfo) {
  const CRect& rc = pInfo->rc;
  // The last step copies from the cache and not from pNewBits, so it is exact and also shows what
  // was redrawn there in the meantime.
  if (pInfo->nStep >= kStepCount) {
    if (CDC* pCache = CacheDC(pDC))
      pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), pCache, rc.left, rc.top, SRCCOPY);
  } else {
    // Integer division gives the weights 42, 85, 127, 170 and 212 for steps 1 to 5.
    const int nWeight = pInfo->nStep * kMaxWeight / kStepCount;
    LPBYTE pBits = nullptr;
    if (HBITMAP hStep = CreateBitmap32(pDC->m_hDC, rc.Width(), rc.Height(), &pBits)) {
      AlphaBlendBits(pBits, pInfo->pOldBits, rc.Width(), rc.Height(), pInfo->pNewBits, nWeight);
      CopyImage(pDC, rc.left, rc.top, rc.Width(), rc.Height(), hStep);
      ::DeleteObject(hStep);
    }
  }
  // The step advances even if no bitmap could be made, so a fade ends on time under low memory
  // too.
  ++pInfo->nStep;
}

void CKTCommandBarAnimation::AlphaBlendBits(LPBYTE pDest, const BYTE* pOld, int nWidth, int nHeight,
                                            const BYTE* pNew, int nWeight) {
  ASSERT(nWeight >= 0 && nWeight <= kMaxWeight);
  // Negative sizes count as 0; converted to size_t directly they would become huge.
  const size_t nBytes = static_cast<size_t>(std::max(nWidth, 0)) * static_cast<size_t>(std::max(nHeight, 0)) * 4;
  platform::MixBytes(pDest, pOld, pNew, nBytes, static_cast<uint32_t>(nWeight));
}

void CKTCommandBarAnimation::OnAnimationTimer() {
  if (!m_pOwner->GetSafeHwnd()) return;
  CClientDC dc(m_pOwner);
  for (size_t i = 0; i < m_fades.size();) {
    CAnimateInfo* pFade = m_fades[i];
    // The exclusions belong to this fade alone, so the clip is reset after its step and before the
    // next fade draws.
    for (const CRect& rcOut : pFade->exclusions) dc.ExcludeClipRect(rcOut);
    DrawStep(&dc, pFade);
    dc.SelectClipRgn(nullptr);
    // DrawStep has already advanced the counter: a value of 7 means that step 6, the final image,
    // has been shown.
    if (pFade->nStep > kStepCount) {
      m_fades.erase(m_fades.begin() + static_cast<std::ptrdiff_t>(i));
      delete pFade;
      continue;
    }
    ++i;
  }
  if (m_fades.empty() && m_nTimer) {
    m_pOwner->KillTimer(kTimerID);
    m_nTimer = 0;
  }
}

void CKTCommandBarAnimation::RemoveAll() {
  for (CAnimateInfo* pFade : m_fades) delete pFade;
  m_fades.clear();
  // Without a window there is nothing to kill, because Windows removes a window's timers with it.
  // The id is cleared either way so that a later fade starts a new timer.
  if (m_nTimer && m_pOwner->GetSafeHwnd()) m_pOwner->KillTimer(kTimerID);
  m_nTimer = 0;
}

void CKTCommandBarAnimation::OnDestroy() {
  DeleteCache();
  RemoveAll();
}
