// One bitmap of a bitmap style, held as 32-bit pixels, and the nine-part
// drawing with which the styles paint every scalable surface: a source
// rectangle (usually one state frame of several stacked vertically) is drawn
// into a destination of any size with its corners kept and its edges and
// centre stretched according to sizing margins.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/afx_win.h"

class CKTResourceImages;

class CKTResourceImage : public CCmdTarget {
 public:
  explicit CKTResourceImage(CKTResourceImages* pImages);
  ~CKTResourceImage() override;

  BOOL LoadFile(HMODULE hModule, LPCTSTR lpszName);
  // Takes the bitmap: its pixels are copied and the bitmap deleted.
  void SetBitmap(HBITMAP hBitmap, BOOL bAlpha);
  void Premultiply();
  void SetRightToLeft(BOOL bRightToLeft);
  // The pixel of column x and row y counted from the top.
  BOOL GetPixel(int x, int y, DWORD& dwPixel) const;

  CSize GetExtent() const { return CSize(m_nWidth, m_nHeight); }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  BOOL IsAlphaImage() const { return m_bAlpha; }
  BOOL IsPremultiplied() const { return m_bPremultiplied; }
  // Frame nState of nCount frames stacked vertically.
  CRect GetSource(int nState = 0, int nCount = 1) const;

  void DrawImage(CDC* pDC, const CRect& rcDest, CRect rcSrc, CRect rcSizingMargins = CRect(0, 0, 0, 0));
  void DrawImageSimple(CDC* pDC, const CRect& rcDest, CRect rcSrc) { DrawImage(pDC, rcDest, rcSrc, CRect(0, 0, 0, 0)); }
  void DrawImageTransparentBlt(CDC* pDC, const CRect& rcDest, CRect rcSrc, CRect rcSizingMargins, COLORREF clrKey);
  void DrawImageTransparent(CDC* pDC, const CRect& rcDest, CRect rcSrc, CRect rcSizingMargins, COLORREF clrKey,
                            DWORD dwFlags);

  BOOL m_bMirrorInRtl = FALSE;

 protected:
  void ReverseRows();

  BYTE* m_pBits = nullptr;  // bottom-up rows
  BOOL m_bAlpha = FALSE;
  BOOL m_bPremultiplied = FALSE;
  BOOL m_bMirrored = FALSE;
  int m_nWidth = 0;
  int m_nHeight = 0;
  BOOL m_bRightToLeft = FALSE;
  CKTResourceImages* m_pImages;
};
