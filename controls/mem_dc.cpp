/*
 * Pairs a memory DC with its bitmap and sets m_bCreated only once both exist, so a second Release
 * does nothing.
 */
#include "controls/mem_dc.h"

CMemoryDC::~CMemoryDC() { Release(); }

BOOL CMemoryDC::Create(CDC* target, int cx, int cy) {
  Release();
  m_nWidth = cx;
  m_nHeight = cy;
  if (target == nullptr || target->GetSafeHdc() == nullptr) return FALSE;
  if (!CreateCompatibleDC(target)) return FALSE;
  if (!m_bitmap.CreateCompatibleBitmap(target, cx, cy)) {
    DeleteDC();
    return FALSE;
  }
  m_hPrevious = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
  m_bCreated = 1;
  return TRUE;
}

void CMemoryDC::Release() {
  if (!m_bCreated) return;
  // GDI will not delete a bitmap still selected into a DC, so it comes out first.
  if (m_hPrevious != nullptr) ::SelectObject(m_hDC, m_hPrevious);
  m_hPrevious = nullptr;
  DeleteDC();
  m_bitmap.DeleteObject();
  m_bCreated = 0;
}
