// How the ribbon paint manager's drawing files draw a named picture: frame
// i of n frames stacked vertically, stretched into a rectangle keeping
// sizing margins, optionally through the colour key (magenta is not drawn)
// and composited for a caption on the desktop-composition frame. A missing
// picture draws nothing.
#pragma once

#include "toolkit/foundation/resource_image.h"

// The colour the pictures leave out where they are drawn keyed.
inline constexpr COLORREF kKTRibbonColorKey = RGB(255, 0, 255);

struct KTRibbonImageDraw {
  int nFrame = 0;
  int nFrames = 1;
  CRect rcMargins{0, 0, 0, 0};
  BOOL bColorKey = FALSE;
  BOOL bComposited = FALSE;
};

// Draws one frame of the picture into rc; FALSE when there is no picture.
inline BOOL KTDrawRibbonImage(CDC* pDC, CKTResourceImage* pImage, const CRect& rc,
                              const KTRibbonImageDraw& how) {
  if (!pImage || !pDC) return FALSE;
  const CRect rcSrc = pImage->GetSource(how.nFrame, how.nFrames);
  if (how.bColorKey || how.bComposited)
    pImage->DrawImageTransparent(pDC, rc, rcSrc, how.rcMargins,
                                 how.bColorKey ? kKTRibbonColorKey : (COLORREF)-1, how.bComposited ? 1 : 0);
  else
    pImage->DrawImage(pDC, rc, rcSrc, how.rcMargins);
  return TRUE;
}

// Margins of m pixels on every side.
inline CRect KTRibbonMargins(int m) { return CRect(m, m, m, m); }

// The size of one frame of the picture.
inline CSize KTRibbonFrameSize(CKTResourceImage* pImage, int nFrames) {
  return pImage ? pImage->GetSource(0, nFrames).Size() : CSize(0, 0);
}

// A rectangle of the size centred in rc.
inline CRect KTRibbonCentred(const CRect& rc, CSize sz) {
  const int x = rc.left + (rc.Width() - sz.cx) / 2;
  const int y = rc.top + (rc.Height() - sz.cy) / 2;
  return CRect(x, y, x + sz.cx, y + sz.cy);
}
