// An off-screen drawing surface: a device context compatible with a target
// with a bitmap of a given size selected into it. Self-drawn controls paint
// into one and copy it to the screen in one step, so they never flicker.
#pragma once

#include "platform/afx/afx_dc.h"
#include "platform/afx/afx_gdi.h"

class CMemoryDC : public CDC {
 public:
  CMemoryDC() = default;
  ~CMemoryDC() override;
  CMemoryDC(const CMemoryDC&) = delete;
  CMemoryDC& operator=(const CMemoryDC&) = delete;

  // Releases what exists, then creates a DC compatible with `target` holding
  // a cx by cy bitmap compatible with it. FALSE (nothing left created) when
  // either cannot be made.
  BOOL Create(CDC* target, int cx, int cy);
  // Selects the original bitmap back and deletes the DC and the bitmap.
  void Release();

  BOOL IsCreated() const { return m_bCreated != 0; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  CBitmap& Bitmap() { return m_bitmap; }

 protected:
  CBitmap m_bitmap;
  // Kept as a handle: the library's wrapper of what SelectObject returned is
  // a temporary that the idle clean-up may delete before we select it back.
  HGDIOBJ m_hPrevious = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_bCreated = 0;
};
