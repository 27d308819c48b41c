// The GDI device context: extents, viewport origin, text measuring, fonts,
// text colour and the clip region. The primitives are declared so that the
// drawing context and the elements call them in their final form; they
// draw nothing until the rendering stage gives them their pixels.
#include "toolkit/markup/markup_device_context.h"

#include <cstdlib>

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_context.h"

CKTMarkupDeviceContext::CKTMarkupDeviceContext(HDC hOutputDC, HDC hAttributeDC)
    : m_hOutputDC(hOutputDC), m_hAttributeDC(hAttributeDC ? hAttributeDC : hOutputDC) {
  m_szWindowExt = {1, 1};
  m_szViewportExt = {1, 1};
  if (hOutputDC) {
    SIZE szWindow = {0, 0}, szViewport = {0, 0};
    ::GetWindowExtEx(hOutputDC, &szWindow);
    ::GetViewportExtEx(hOutputDC, &szViewport);
    if (szWindow.cx && szWindow.cy) {
      m_szWindowExt = szWindow;
      m_szViewportExt = szViewport;
    }
  }
  m_szWindowExt = {std::abs(m_szWindowExt.cx), std::abs(m_szWindowExt.cy)};
  m_szViewportExt = {std::abs(m_szViewportExt.cx), std::abs(m_szViewportExt.cy)};
}

CKTMarkupDeviceContext::~CKTMarkupDeviceContext() = default;

void CKTMarkupDeviceContext::OffsetViewportOrg(POINT pt) {
  if (!m_hOutputDC) return;
  ::OffsetViewportOrgEx(m_hOutputDC, pt.x * m_szViewportExt.cx / m_szWindowExt.cx,
                        pt.y * m_szViewportExt.cy / m_szWindowExt.cy, nullptr);
}

// ---- Primitives: drawn by the rendering stage.

void CKTMarkupDeviceContext::DrawEllipse(const RECT&, const MARKUP_STROKE_STYLE*, CKTMarkupBrush*) {}
void CKTMarkupDeviceContext::DrawFrame(const RECT&, CKTMarkupBrush*, const CKTMarkupThickness*) {}
void CKTMarkupDeviceContext::FillRectangle(const RECT&, CKTMarkupBrush*) {}
void CKTMarkupDeviceContext::DrawLine(int, int, int, int, const MARKUP_STROKE_STYLE*) {}
void CKTMarkupDeviceContext::Polyline(const POINT*, int, const MARKUP_STROKE_STYLE*) {}
void CKTMarkupDeviceContext::Polygon(const POINT*, int, const MARKUP_STROKE_STYLE*, CKTMarkupBrush*) {}
void CKTMarkupDeviceContext::DrawPath(const CKTMarkupPathGeometry*, const MARKUP_STROKE_STYLE*,
                                      CKTMarkupBrush*) {}
void CKTMarkupDeviceContext::FillRoundRectangle(const RECT&, CKTMarkupBrush*, const MARKUP_CORNER_RADII*) {}
void CKTMarkupDeviceContext::DrawRoundFrame(const RECT&, CKTMarkupBrush*, const CKTMarkupThickness*,
                                            const MARKUP_CORNER_RADII*) {}
void CKTMarkupDeviceContext::DrawString(const MARKUP_TEXT_RUN&) {}

// ---- Text

SIZE CKTMarkupDeviceContext::MeasureString(LPCWSTR lpszText, int nLength) {
  SIZE size = {0, 0};
  if (m_hAttributeDC && lpszText && nLength >= 0) ::GetTextExtentPoint32W(m_hAttributeDC, lpszText, nLength, &size);
  return size;
}

void CKTMarkupDeviceContext::SetTextColor(CKTMarkupBrush* pBrush) {
  if (m_hOutputDC) ::SetTextColor(m_hOutputDC, pBrush ? pBrush->GetColor() : RGB(0, 0, 0));
}

void CKTMarkupDeviceContext::SetTextFont(CKTMarkupFont* pFont) {
  if (!m_hOutputDC) return;
  if (!pFont) {
    if (!m_hSavedFont) return;
    if (m_hAttributeDC != m_hOutputDC) ::SelectObject(m_hOutputDC, m_hSavedFont);
    ::SelectObject(m_hAttributeDC, m_hSavedFont);
    m_hSavedFont = nullptr;
    return;
  }
  if (m_hAttributeDC != m_hOutputDC) ::SelectObject(m_hOutputDC, pFont->GetFont());
  HGDIOBJ hPrevious = ::SelectObject(m_hAttributeDC, pFont->GetFont());
  if (!m_hSavedFont) m_hSavedFont = hPrevious;
}

// ---- Clipping

void CKTMarkupDeviceContext::IntersectClipRect(const RECT& rc) {
  if (m_hOutputDC) ::IntersectClipRect(m_hOutputDC, rc.left, rc.top, rc.right, rc.bottom);
}

void CKTMarkupDeviceContext::GetClipBox(RECT* pRect) {
  if (!pRect) return;
  ::SetRectEmpty(pRect);
  if (m_hOutputDC) ::GetClipBox(m_hOutputDC, pRect);
}

HRGN CKTMarkupDeviceContext::SaveClipRegion() {
  if (!m_hOutputDC) return nullptr;
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  if (::GetClipRgn(m_hOutputDC, hRgn) != 1) {
    ::DeleteObject(hRgn);
    return kNoClipRegion;
  }
  return hRgn;
}

void CKTMarkupDeviceContext::RestoreClipRegion(HRGN hRgn) {
  if (!hRgn || !m_hOutputDC) return;
  if (hRgn == kNoClipRegion) {
    ::ExtSelectClipRgn(m_hOutputDC, nullptr, RGN_COPY);
    return;
  }
  ::ExtSelectClipRgn(m_hOutputDC, hRgn, RGN_COPY);
  ::DeleteObject(hRgn);
}

HDC CKTMarkupDeviceContext::GetDC() { return m_hOutputDC; }

void CKTMarkupDeviceContext::ReleaseDC(HDC /*hDC*/) {}
