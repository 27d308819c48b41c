#include "toolkit/foundation/dc_wrappers.h"

#include <algorithm>

#include "toolkit/foundation/draw_helpers.h"

CKTBufferDC::CKTBufferDC(HDC hDestDC, const CRect& rcPaint) : m_hDestDC(hDestDC), m_rect(rcPaint) {
  Create(rcPaint.right, rcPaint.bottom);
}

CKTBufferDC::CKTBufferDC(HDC hDestDC, const CRect& rcPaint, const CKTPaintManagerColorGradient& background, BOOL bHorz)
    : m_hDestDC(hDestDC), m_rect(rcPaint) {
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

CKTBufferDC::CKTBufferDC(CPaintDC& paintDC) : m_hDestDC(paintDC.GetSafeHdc()), m_rect(paintDC.m_ps.rcPaint) {
  Create(std::max((int)m_rect.right, 1), std::max((int)m_rect.bottom, 1));
  if (m_hDC) {
    HRGN hRgn = ::CreateRectRgnIndirect(&m_rect);
    ::SelectClipRgn(m_hDC, hRgn);
    ::DeleteObject(hRgn);
  }
}

void CKTBufferDC::Create(int cx, int cy) {
  if (!CreateCompatibleDC(CDC::FromHandle(m_hDestDC))) return;
  HBITMAP hBitmap = ::CreateCompatibleBitmap(m_hDestDC, cx, cy);
  if (hBitmap) {
    m_bitmap.Attach(hBitmap);
    m_hOldBitmap = ::SelectObject(m_hDC, hBitmap);
  }
}

CKTBufferDC::~CKTBufferDC() {
  if (!m_hDC) return;
  if (m_hDestDC && m_bitmap.GetSafeHandle())
    ::BitBlt(m_hDestDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left, m_rect.top,
             SRCCOPY);
  if (m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
  m_bitmap.DeleteObject();
  DeleteDC();
}

void CKTBufferDC::TakeSnapshot() {
  if (m_hDC && m_hDestDC)
    ::BitBlt(m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDestDC, m_rect.left, m_rect.top,
             SRCCOPY);
}

CKTBufferDCEx::CKTBufferDCEx(HDC hDestDC, const CRect& rcPaint) : m_hDestDC(hDestDC), m_rect(rcPaint) {
  if (!CreateCompatibleDC(CDC::FromHandle(hDestDC))) return;
  m_bitmap = ::CreateCompatibleBitmap(hDestDC, m_rect.Width(), m_rect.Height());
  m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap);
  SetViewportOrg(-m_rect.left, -m_rect.top);
}

CKTBufferDCEx::~CKTBufferDCEx() {
  if (!m_hDC) return;
  SetViewportOrg(0, 0);
  ::BitBlt(m_hDestDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, 0, 0, SRCCOPY);
  ::SelectObject(m_hDC, m_hOldBitmap);
  ::DeleteObject(m_bitmap);
  DeleteDC();
}

CKTBitmapDC::CKTBitmapDC(CDC* pDC, CBitmap* pBitmap)
    : CKTBitmapDC(pDC, pBitmap ? (HBITMAP)pBitmap->GetSafeHandle() : nullptr) {}

CKTBitmapDC::CKTBitmapDC(CDC* pDC, HBITMAP hBitmap) : m_hDC(pDC ? pDC->GetSafeHdc() : nullptr) {
  m_hOldBitmap = m_hDC ? ::SelectObject(m_hDC, hBitmap) : nullptr;
}

CKTBitmapDC::~CKTBitmapDC() {
  if (m_hDC && m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
}

void CKTBitmapDC::SetBitmap(CBitmap* pBitmap) {
  if (!m_hDC) return;
  ::SelectObject(m_hDC, m_hOldBitmap);
  m_hOldBitmap = ::SelectObject(m_hDC, pBitmap ? pBitmap->GetSafeHandle() : nullptr);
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
  if (!m_pOldFont) m_pOldFont = pOld;
  return pOld;
}

void CKTFontDC::SetColor(COLORREF clrTextColor) {
  if (!m_pDC || !m_pDC->GetSafeHdc() || clrTextColor == (COLORREF)-1) return;
  COLORREF old = m_pDC->SetTextColor(clrTextColor);
  if (m_clrOldTextColor == (COLORREF)-1) m_clrOldTextColor = old;
}

void CKTFontDC::SetFontColor(CFont* pFont, COLORREF clrTextColor) {
  SetFont(pFont);
  SetColor(clrTextColor);
}

CFont* CKTFontDC::ReleaseFont() {
  CFont* pPrev = nullptr;
  if (m_pOldFont && m_pDC && m_pDC->GetSafeHdc()) pPrev = m_pDC->SelectObject(m_pOldFont);
  m_pOldFont = nullptr;
  return pPrev;
}

void CKTFontDC::ReleaseColor() {
  if (m_clrOldTextColor != (COLORREF)-1 && m_pDC && m_pDC->GetSafeHdc()) m_pDC->SetTextColor(m_clrOldTextColor);
  m_clrOldTextColor = (COLORREF)-1;
}

CKTPenDC::CKTPenDC(HDC hDC, COLORREF crColor) : m_hDC(hDC) {
  m_pen.CreatePen(PS_SOLID, 1, crColor);
  m_hOldPen = ::SelectObject(m_hDC, m_pen.GetSafeHandle());
}

CKTPenDC::CKTPenDC(CDC* pDC, CPen* pPen) : m_hDC(pDC ? pDC->GetSafeHdc() : nullptr) {
  m_hOldPen = m_hDC && pPen ? ::SelectObject(m_hDC, pPen->GetSafeHandle()) : nullptr;
}

CKTPenDC::~CKTPenDC() {
  if (m_hDC && m_hOldPen) ::SelectObject(m_hDC, m_hOldPen);
  m_pen.DeleteObject();
}

void CKTPenDC::SetColor(COLORREF crColor) {
  if (m_hDC && m_hOldPen) ::SelectObject(m_hDC, m_hOldPen);
  m_pen.DeleteObject();
  m_pen.CreatePen(PS_SOLID, 1, crColor);
  HGDIOBJ old = ::SelectObject(m_hDC, m_pen.GetSafeHandle());
  if (!m_hOldPen) m_hOldPen = old;
}

COLORREF CKTPenDC::GetColor() {
  LOGPEN lp{};
  ::GetObjectA(m_pen.GetSafeHandle(), sizeof(lp), &lp);
  return lp.lopnColor;
}

CKTBrushDC::CKTBrushDC(HDC hDC, COLORREF crColor) : m_hDC(hDC) {
  m_brush.CreateSolidBrush(crColor);
  m_hOldBrush = ::SelectObject(m_hDC, m_brush.GetSafeHandle());
}

CKTBrushDC::~CKTBrushDC() {
  if (m_hDC && m_hOldBrush) ::SelectObject(m_hDC, m_hOldBrush);
  m_brush.DeleteObject();
}

void CKTBrushDC::SetColor(COLORREF crColor) {
  if (m_hDC && m_hOldBrush) ::SelectObject(m_hDC, m_hOldBrush);
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(crColor);
  HGDIOBJ old = ::SelectObject(m_hDC, m_brush.GetSafeHandle());
  if (!m_hOldBrush) m_hOldBrush = old;
}

CKTCompatibleDC::CKTCompatibleDC(CDC* pDC, CBitmap* pBitmap)
    : CKTCompatibleDC(pDC, pBitmap ? (HBITMAP)pBitmap->GetSafeHandle() : nullptr) {}

CKTCompatibleDC::CKTCompatibleDC(CDC* pDC, HBITMAP hBitmap) {
  CreateCompatibleDC(pDC);
  if (m_hDC) m_hOldBitmap = ::SelectObject(m_hDC, hBitmap);
}

CKTCompatibleDC::~CKTCompatibleDC() {
  if (m_hDC && m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
  DeleteDC();
}

CKTWndScreenRect::CKTWndScreenRect(HWND hWnd) : CRect(0, 0, 0, 0) {
  if (hWnd && ::IsWindow(hWnd)) ::GetWindowRect(hWnd, this);
}

CKTWndClientRect::CKTWndClientRect(HWND hWnd) : CRect(0, 0, 0, 0) {
  if (hWnd && ::IsWindow(hWnd)) ::GetClientRect(hWnd, this);
}

CKTRememberingBitmapDC::~CKTRememberingBitmapDC() {
  if (m_hOldObject && m_hDC) ::SelectObject(m_hDC, m_hOldObject);
  m_hOldObject = nullptr;
}

void CKTRememberingBitmapDC::SelectBitmap(HBITMAP hBitmap) {
  if (!m_hDC) return;
  if (hBitmap) {
    HGDIOBJ prev = ::SelectObject(m_hDC, hBitmap);
    if (!m_hOldObject) m_hOldObject = prev;
  } else if (m_hOldObject) {
    ::SelectObject(m_hDC, m_hOldObject);
    m_hOldObject = nullptr;
  }
}
