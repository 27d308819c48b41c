#include "toolkit/foundation/dc_wrappers.h"

#include <algorithm>

#include "toolkit/foundation/draw_helpers.h"

CKTBufferDC::CKTBufferDC(HDC hDestDC, const CRect& rcPaint) : m_hTargetDC(hDestDC), m_rect(rcPaint) {
  Create(rcPaint.right, rcPaint.bottom);
}

CKTBufferDC::CKTBufferDC(HDC hDestDC, const CRect& rcPaint, const CKTPaintManagerColorGradient& background,
                         BOOL bHorz)
    : m_hTargetDC(hDestDC), m_rect(rcPaint) {
  Create(rcPaint.right, rcPaint.bottom);
  if (!m_hDC || background.IsNull()) return;
  COLORREF from = background.clrStart, to = background.clrEnd;
  CRect rc(0, 0, m_rect.Width(), m_rect.Height());
  if (from == to) {
    ::SetBkColor(m_hDC, from);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  } else {
    GetDrawHelpers()->GradientFillColor(this, &rc, &background, bHorz, nullptr);
  }
}

CKTBufferDC::CKTBufferDC(CPaintDC& paintDC)
    : m_hTargetDC(paintDC.GetSafeHdc()), m_rect(paintDC.m_ps.rcPaint) {
  Create(std::max((int)m_rect.right, 1), std::max((int)m_rect.bottom, 1));
  if (m_hDC) {
    HRGN hRgn = ::CreateRectRgnIndirect(&m_rect);
    ::SelectClipRgn(m_hDC, hRgn);
    ::DeleteObject(hRgn);
  }
}

void CKTBufferDC::Create(int cx, int cy) {
  if (!CreateCompatibleDC(CDC::FromHandle(m_hTargetDC))) return;
  HBITMAP hBitmap = ::CreateCompatibleBitmap(m_hTargetDC, cx, cy);
  if (hBitmap) {
    m_bitmap.Attach(hBitmap);
    m_hPrevBitmap = ::SelectObject(m_hDC, hBitmap);
  }
}

CKTBufferDC::~CKTBufferDC() {
  if (!m_hDC) return;
  if (m_hTargetDC && m_bitmap.GetSafeHandle())
    ::BitBlt(m_hTargetDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left,
             m_rect.top, SRCCOPY);
  if (m_hPrevBitmap) ::SelectObject(m_hDC, m_hPrevBitmap);
  m_bitmap.DeleteObject();
  DeleteDC();
}

void CKTBufferDC::TakeSnapshot() {
  if (m_hDC && m_hTargetDC)
    ::BitBlt(m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hTargetDC, m_rect.left,
             m_rect.top, SRCCOPY);
}

CKTBufferDCEx::CKTBufferDCEx(HDC hDestDC, const CRect& rcPaint) : m_hTargetDC(hDestDC), m_rect(rcPaint) {
  if (!CreateCompatibleDC(CDC::FromHandle(hDestDC))) return;
  m_bitmap = ::CreateCompatibleBitmap(hDestDC, m_rect.Width(), m_rect.Height());
  m_hPrevBitmap = ::SelectObject(m_hDC, m_bitmap);
  SetViewportOrg(-m_rect.left, -m_rect.top);
}

CKTBufferDCEx::~CKTBufferDCEx() {
  if (!m_hDC) return;
  SetViewportOrg(0, 0);
  ::BitBlt(m_hTargetDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, 0, 0, SRCCOPY);
  ::SelectObject(m_hDC, m_hPrevBitmap);
  ::DeleteObject(m_bitmap);
  DeleteDC();
}

CKTBitmapDC::CKTBitmapDC(CDC* pDC, CBitmap* pBitmap)
    : CKTBitmapDC(pDC, pBitmap ? (HBITMAP)pBitmap->GetSafeHandle() : nullptr) {}

CKTBitmapDC::CKTBitmapDC(CDC* pDC, HBITMAP hBitmap) : m_hDC(pDC ? pDC->GetSafeHdc() : nullptr) {
  m_hPrevBitmap = m_hDC ? ::SelectObject(m_hDC, hBitmap) : nullptr;
}

CKTBitmapDC::~CKTBitmapDC() {
  if (m_hDC && m_hPrevBitmap) ::SelectObject(m_hDC, m_hPrevBitmap);
}

void CKTBitmapDC::SetBitmap(CBitmap* pBitmap) {
  if (!m_hDC) return;
  ::SelectObject(m_hDC, m_hPrevBitmap);
  m_hPrevBitmap = ::SelectObject(m_hDC, pBitmap ? pBitmap->GetSafeHandle() : nullptr);
}

CKTFontDC::CKTFontDC(CDC* pDC, CFont* pFont) : m_pDC(pDC) { SetFont(pFont); }

CKTFontDC::CKTFontDC(CDC* pDC, CFont* pFont, COLORREF clrTextColor) : m_pDC(pDC) {
  SetFont(pFont);
  SetColor(clrTextColor);
}

CKTFontDC::~CKTFontDC() {
  ReleaseFont();
  ReleaseColor();
}

CFont* CKTFontDC::SetFont(CFont* pFont) {
  if (!m_pDC || !m_pDC->GetSafeHdc() || !pFont) return nullptr;
  CFont* pOld = m_pDC->SelectObject(pFont);
  if (!m_pPrevFont) m_pPrevFont = pOld;
  return pOld;
}

void CKTFontDC::SetColor(COLORREF clrTextColor) {
  if (!m_pDC || !m_pDC->GetSafeHdc() || clrTextColor == (COLORREF)-1) return;
  COLORREF old = m_pDC->SetTextColor(clrTextColor);
  if (m_prevTextColor == (COLORREF)-1) m_prevTextColor = old;
}

void CKTFontDC::SetFontColor(CFont* pFont, COLORREF clrTextColor) {
  SetFont(pFont);
  SetColor(clrTextColor);
}

CFont* CKTFontDC::ReleaseFont() {
  CFont* pPrev = nullptr;
  if (m_pPrevFont && m_pDC && m_pDC->GetSafeHdc()) pPrev = m_pDC->SelectObject(m_pPrevFont);
  m_pPrevFont = nullptr;
  return pPrev;
}

void CKTFontDC::ReleaseColor() {
  if (m_prevTextColor != (COLORREF)-1 && m_pDC && m_pDC->GetSafeHdc()) m_pDC->SetTextColor(m_prevTextColor);
  m_prevTextColor = (COLORREF)-1;
}

CKTPenDC::CKTPenDC(HDC hDC, COLORREF crColor) : m_hDC(hDC) {
  m_pen.CreatePen(PS_SOLID, 1, crColor);
  m_hPrevPen = ::SelectObject(m_hDC, m_pen.GetSafeHandle());
}

CKTPenDC::CKTPenDC(CDC* pDC, CPen* pPen) : m_hDC(pDC ? pDC->GetSafeHdc() : nullptr) {
  m_hPrevPen = m_hDC && pPen ? ::SelectObject(m_hDC, pPen->GetSafeHandle()) : nullptr;
}

CKTPenDC::~CKTPenDC() {
  if (m_hDC && m_hPrevPen) ::SelectObject(m_hDC, m_hPrevPen);
  m_pen.DeleteObject();
}

void CKTPenDC::SetColor(COLORREF crColor) {
  if (m_hDC && m_hPrevPen) ::SelectObject(m_hDC, m_hPrevPen);
  m_pen.DeleteObject();
  m_pen.CreatePen(PS_SOLID, 1, crColor);
  HGDIOBJ old = ::SelectObject(m_hDC, m_pen.GetSafeHandle());
  if (!m_hPrevPen) m_hPrevPen = old;
}

COLORREF CKTPenDC::GetColor() {
  LOGPEN lp{};
  ::GetObjectA(m_pen.GetSafeHandle(), sizeof(lp), &lp);
  return lp.lopnColor;
}

CKTBrushDC::CKTBrushDC(HDC hDC, COLORREF crColor) : m_hDC(hDC) {
  m_brush.CreateSolidBrush(crColor);
  m_hPrevBrush = ::SelectObject(m_hDC, m_brush.GetSafeHandle());
}

CKTBrushDC::~CKTBrushDC() {
  if (m_hDC && m_hPrevBrush) ::SelectObject(m_hDC, m_hPrevBrush);
  m_brush.DeleteObject();
}

void CKTBrushDC::SetColor(COLORREF crColor) {
  if (m_hDC && m_hPrevBrush) ::SelectObject(m_hDC, m_hPrevBrush);
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(crColor);
  HGDIOBJ old = ::SelectObject(m_hDC, m_brush.GetSafeHandle());
  if (!m_hPrevBrush) m_hPrevBrush = old;
}

CKTCompatibleDC::CKTCompatibleDC(CDC* pDC, CBitmap* pBitmap)
    : CKTCompatibleDC(pDC, pBitmap ? (HBITMAP)pBitmap->GetSafeHandle() : nullptr) {}

CKTCompatibleDC::CKTCompatibleDC(CDC* pDC, HBITMAP hBitmap) {
  CreateCompatibleDC(pDC);
  if (m_hDC) m_hPrevBitmap = ::SelectObject(m_hDC, hBitmap);
}

CKTCompatibleDC::~CKTCompatibleDC() {
  if (m_hDC && m_hPrevBitmap) ::SelectObject(m_hDC, m_hPrevBitmap);
  DeleteDC();
}

CKTWndScreenRect::CKTWndScreenRect(HWND hWnd) : CRect(0, 0, 0, 0) {
  if (hWnd && ::IsWindow(hWnd)) ::GetWindowRect(hWnd, this);
}

CKTWndClientRect::CKTWndClientRect(HWND hWnd) : CRect(0, 0, 0, 0) {
  if (hWnd && ::IsWindow(hWnd)) ::GetClientRect(hWnd, this);
}

CKTRememberingBitmapDC::~CKTRememberingBitmapDC() {
  if (m_hPrevObject && m_hDC) ::SelectObject(m_hDC, m_hPrevObject);
  m_hPrevObject = nullptr;
}

void CKTRememberingBitmapDC::SelectBitmap(HBITMAP hBitmap) {
  if (!m_hDC) return;
  if (hBitmap) {
    HGDIOBJ prev = ::SelectObject(m_hDC, hBitmap);
    if (!m_hPrevObject) m_hPrevObject = prev;
  } else if (m_hPrevObject) {
    ::SelectObject(m_hDC, m_hPrevObject);
    m_hPrevObject = nullptr;
  }
}
