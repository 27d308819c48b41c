/*
 * Gives a memory DC its own bitmap, and on destruction puts the earlier one back first, because
 * GDI cannot delete a bitmap still selected into a DC.
 */
#include "controls/buffer_dc.h"

#include "platform/user/user.h"

CBufferDC::CBufferDC(CDC* target, int cx, int cy) {
  CreateCompatibleDC(target);
  HDC reference = target ? target->GetSafeHdc() : nullptr;
  HDC screen = reference ? nullptr : ::GetDC(nullptr);
  // The fresh memory DC cannot serve as the reference: it still holds a one-pixel monochrome
  // bitmap, so the result would be monochrome too.
  HBITMAP bitmap = ::CreateCompatibleBitmap(reference ? reference : screen, cx, cy);
  if (screen) ::ReleaseDC(nullptr, screen);
  if (bitmap) m_bitmap.Attach(bitmap);
  if (GetSafeHdc() && bitmap) m_hPrevious = ::SelectObject(GetSafeHdc(), bitmap);
}

CBufferDC::~CBufferDC() {
  if (GetSafeHdc() && m_hPrevious) ::SelectObject(GetSafeHdc(), m_hPrevious);
  m_bitmap.DeleteObject();
  DeleteDC();
}
