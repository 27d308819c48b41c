// The painting cache of a command bar and the fade of its redrawn parts.
//
// Every bar owns one. With animation and keep-cache both off (the defaults)
// it keeps no bitmap: each paint renders the paint rectangle through an
// off-screen buffer and each redraw only invalidates. Otherwise it keeps a
// copy of the bar's client area; a redraw with animation fades the changed
// rectangle from its old image to its new one in six steps, one per tick of
// the bar's fade timer.
#pragma once

#include <vector>

#include "platform/afx/afx_gdi.h"
#include "platform/afx/afx_dc.h"
#include "platform/afx/afx_win.h"

class CKTCommandBar;

class CKTCommandBarAnimation {
 public:
  static constexpr UINT kTimerID = 707907;    // the fade timer on the bar
  static constexpr UINT kTimerPeriod = 50;    // milliseconds between steps
  static constexpr int kStepCount = 6;        // step 6 shows the final image

  // One pending fade: both images of its rectangle (client coordinates),
  // the next step to draw, and the rectangles it must not paint over.
  struct CAnimateInfo {
    ~CAnimateInfo();
    HBITMAP hNew = nullptr;
    LPBYTE pNewBits = nullptr;
    HBITMAP hOld = nullptr;
    LPBYTE pOldBits = nullptr;
    CRect rc;
    int nStep = 1;
    std::vector<CRect> exclusions;
  };

  explicit CKTCommandBarAnimation(CKTCommandBar* pOwner);
  ~CKTCommandBarAnimation();
  CKTCommandBarAnimation(const CKTCommandBarAnimation&) = delete;
  CKTCommandBarAnimation& operator=(const CKTCommandBarAnimation&) = delete;

  // Renders rcPaint (client coordinates) of the bar onto the paint DC.
  void OnPaint(CDC* pPaintDC, CRect rcPaint);
  // The whole bar when lpRect is null.
  void RedrawRect(LPCRECT lpRect, BOOL bAnimate);
  void OnAnimationTimer();
  void OnDestroy();

  BOOL IsAnimationEnabled() const;
  void SetAnimate(BOOL bAnimate) { m_bAnimate = bAnimate; }
  BOOL GetAnimate() const { return m_bAnimate; }
  void SetKeepCache(BOOL bKeep) { m_bKeepCache = bKeep; }
  BOOL GetKeepCache() const { return m_bKeepCache; }

  // dst = (new * weight + old * (255 - weight)) >> 8 over all four bytes of
  // each of the width x height pixels.
  static void AlphaBlendBits(LPBYTE pDest, const BYTE* pOld, int nWidth, int nHeight, const BYTE* pNew,
                             int nWeight);

  // State, for the bar's owner and the tests.
  HBITMAP GetCache() const { return static_cast<HBITMAP>(m_bmpCache.GetSafeHandle()); }
  BOOL IsDirty() const { return m_bDirty; }
  UINT GetTimer() const { return m_nTimer; }
  int GetFadeCount() const { return static_cast<int>(m_fades.size()); }
  const CAnimateInfo* GetFade(int nIndex) const { return m_fades[static_cast<size_t>(nIndex)]; }

 private:
  void AddAnimation(CDC* pDC, CAnimateInfo* pInfo);
  void DrawStep(CDC* pDC, CAnimateInfo* pInfo);
  void ClipAnimations(const CRect& rc, BOOL bExclude);
  void RemoveAll();
  // The cache bitmap and the memory DC that keeps it selected go together.
  void DeleteCache();
  // The memory DC holding the cache bitmap, made on first use like pLike;
  // null when it cannot be made.
  CDC* CacheDC(CDC* pLike);
  // Renders rcPaint through an off-screen buffer, keeping no bitmap.
  void PaintBuffered(CDC* pPaintDC, const CRect& rcPaint);
  CRect GetOwnerClientRect() const;

  CKTCommandBar* m_pOwner;
  CBitmap m_bmpCache;        // the client area, when kept
  CSize m_szCache;           // its size, told without asking the bitmap
  CDC m_dcCache;             // keeps m_bmpCache selected between paints
  HGDIOBJ m_hOldCacheBitmap = nullptr;  // what m_dcCache held before it
  BOOL m_bDirty = FALSE;     // a redraw only invalidated: the next paint renders
  UINT m_nTimer = 0;         // the running fade timer, 0 none
  BOOL m_bAnimate = FALSE;   // the bar's own switch
  BOOL m_bKeepCache = FALSE; // paint through the cache even without animation
  std::vector<CAnimateInfo*> m_fades;  // owned, in queue order
};
