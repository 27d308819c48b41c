// An off-screen device context for the lifetime of one scope: a context
// compatible with the target (the screen without one) holding a bitmap of
// the requested size, both released when the scope ends.
#pragma once

#include "platform/afx/afx_dc.h"
#include "platform/afx/afx_gdi.h"

class CBufferDC : public CDC {
 public:
  CBufferDC(CDC* target, int cx, int cy);
  ~CBufferDC() override;
  CBufferDC(const CBufferDC&) = delete;
  CBufferDC& operator=(const CBufferDC&) = delete;

  CBitmap& Bitmap() { return m_bitmap; }

 private:
  CBitmap m_bitmap;
  HGDIOBJ m_hPrevious = nullptr;
};
