// The drawing context: construction over a DC, a memory DC, a caller's
// GDI+ graphics or a device context, with the choice of device context; the clip-box bookkeeping; the verbs handed to the device
// context; the font held while it is current.
#include "toolkit/markup/markup_drawing_context.h"

#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_gdiplus_device_context.h"

// Forwards drawing, clipping and text calls to one device context, which is set when the object is
// built and deleted with it. Constructors that start from a DC go through Init, which stores the
// DCs, picks the GDI or GDI+ device and reads the first clip box; the other two set their device
// up themselves. Methods that move the origin or change the clip read the clip box again
// afterwards, so the cached copy follows them. The current font stays referenced until SetFont
// replaces it; the destructor and DetachDC both clear it that way.
CKTMarkupDrawingContext::CKTMarkupDrawingContext(CKTMarkupContext* pContext, HDC hDC, HDC hAttributeDC) {
  Init(pContext, hDC, hAttributeDC, FALSE);
}

CKTMarkupDrawingContext::CKTMarkupDrawingContext(CKTMarkupContext* pContext) {
  Init(pContext, ::CreateCompatibleDC(nullptr), nullptr, TRUE);
}

CKTMarkupDrawingContext::CKTMarkupDrawingContext(HDC hDC) { Init(nullptr, hDC, nullptr, FALSE); }

CKTMarkupDrawingContext::CKTMarkupDrawingContext() { Init(nullptr, ::CreateCompatibleDC(nullptr), nullptr, TRUE); }

// The device already holds its DCs, so they are only copied here for GetAttributeDC and DetachDC.
// m_bOwnsDC stays FALSE, so the destructor deletes the device but makes no DeleteDC call of its
// own.
CKTMarkupDrawingContext::CKTMarkupDrawingContext(CKTMarkupDeviceContext* pDevice) {
  assert(pDevice && "a drawing context needs its device context");
  m_pDevice = pDevice;
  m_hDC = pDevice->GetOutputDC();
  m_hAttributeDC = pDevice->GetAttributeDC();
  if (m_hDC) ::SetBkMode(m_hDC, TRANSPARENT);
  RefreshClipBox();
}

// Both DC members stay null on this path, so GetAttributeDC and DetachDC return null for such a
// context.
CKTMarkupDrawingContext::CKTMarkupDrawingContext(Gdiplus::GpGraphics* pGraphics) {
  m_pDevice = new CKTMarkupGdiPlusExtendedDeviceContext(pGraphics);
  RefreshClipBox();
}

void CKTMarkupDrawingContext::Init(CKTMarkupContext* pContext, HDC hDC, HDC hAttributeDC, BOOL bOwnsDC) {
  m_hDC = hDC;
  m_hAttributeDC = hAttributeDC ? hAttributeDC : hDC;
  m_bOwnsDC = bOwnsDC;
  // Transparent mode keeps GDI text from painting the background colour behind its characters.
  if (m_hDC) ::SetBkMode(m_hDC, TRANSPARENT);
  // GDI+ unless the markup context has switched it off.
  if (pContext && !pContext->IsGdiPlusEnabled())
    m_pDevice = new CKTMarkupDeviceContext(m_hDC, m_hAttributeDC);
  else
    m_pDevice = new CKTMarkupGdiPlusDeviceContext(m_hDC, m_hAttributeDC);
  // Has to come after the device is chosen, because the clip box is read through m_pDevice.
  RefreshClipBox();
}

CKTMarkupDrawingContext::~CKTMarkupDrawingContext() {
  // The font goes first, while the device it was set on still exists. The device goes next and an
  // owned DC last, since the device was built over that DC.
  SetFont(nullptr);
  delete m_pDevice;
  if (m_bOwnsDC && m_hDC) ::DeleteDC(m_hDC);
}

// A clip changed straight on the DC or through GetDeviceContext leaves m_rcClip as it was until
// the next call here.
void CKTMarkupDrawingContext::RefreshClipBox() { m_pDevice->GetClipBox(&m_rcClip); }

// ---- Origin and clipping

void CKTMarkupDrawingContext::OffsetViewportOrg(POINT pt) {
  m_pDevice->OffsetViewportOrg(pt);
  RefreshClipBox();
}

void CKTMarkupDrawingContext::IntersectClipRect(const RECT& rc) {
  m_pDevice->IntersectClipRect(rc);
  RefreshClipBox();
}

HRGN CKTMarkupDrawingContext::SaveClipRegion() { return m_pDevice->SaveClipRegion(); }

void CKTMarkupDrawingContext::RestoreClipRegion(HRGN hToken) {
  if (!hToken) return;
  m_pDevice->RestoreClipRegion(hToken);
  RefreshClipBox();
}

// ---- Drawing

void CKTMarkupDrawingContext::FillRectangle(const RECT& rc, CKTMarkupBrush* pBrush,
                                            const MARKUP_CORNER_RADII* pRadii) {
  if (pRadii)
    m_pDevice->FillRoundRectangle(rc, pBrush, pRadii);
  else
    m_pDevice->FillRectangle(rc, pBrush);
}

void CKTMarkupDrawingContext::FillSolidRect(const RECT& rc, COLORREF clr) {
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> brush(new CKTMarkupSolidColorBrush(clr));
  m_pDevice->FillRectangle(rc, brush);
}

void CKTMarkupDrawingContext::DrawFrame(const RECT& rc, CKTMarkupBrush* pBrush,
                                        const CKTMarkupThickness* pThickness,
                                        const MARKUP_CORNER_RADII* pRadii) {
  if (!pBrush || !pThickness) return;
  if (pRadii)
    m_pDevice->DrawRoundFrame(rc, pBrush, pThickness, pRadii);
  else
    m_pDevice->DrawFrame(rc, pBrush, pThickness);
}

void CKTMarkupDrawingContext::DrawRectangleFrame(const RECT& rc, CKTMarkupBrush* pBrush) {
  const CKTMarkupAutoPtr<CKTMarkupThickness> one(new CKTMarkupThickness(1, 1, 1, 1));
  DrawFrame(rc, pBrush, one);
}

void CKTMarkupDrawingContext::DrawEllipse(const RECT& rc, const MARKUP_STROKE_STYLE* pStroke,
                                          CKTMarkupBrush* pFill) {
  m_pDevice->DrawEllipse(rc, pStroke, pFill);
}

void CKTMarkupDrawingContext::DrawLine(int x1, int y1, int x2, int y2, const MARKUP_STROKE_STYLE* pStroke) {
  // A null stroke or a thickness of 0 or less stops here; the other stroke verbs pass theirs on to
  // the device unchecked.
  if (pStroke && pStroke->nThickness > 0) m_pDevice->DrawLine(x1, y1, x2, y2, pStroke);
}

void CKTMarkupDrawingContext::Polyline(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke) {
  m_pDevice->Polyline(pPoints, nCount, pStroke);
}

void CKTMarkupDrawingContext::Polygon(const POINT* pPoints, int nCount, const MARKUP_STROKE_STYLE* pStroke,
                                      CKTMarkupBrush* pFill) {
  m_pDevice->Polygon(pPoints, nCount, pStroke, pFill);
}

void CKTMarkupDrawingContext::DrawPath(const CKTMarkupPathGeometry* pGeometry, const MARKUP_STROKE_STYLE* pStroke,
                                       CKTMarkupBrush* pFill) {
  m_pDevice->DrawPath(pGeometry, pStroke, pFill);
}

// ---- Text

void CKTMarkupDrawingContext::SetFont(CKTMarkupFont* pFont) {
  if (pFont == m_pFont) return;
  // The device is switched before the old font's reference is dropped, so the old font cannot be
  // freed by that Release while it is still the device's font.
  m_pDevice->SetTextFont(pFont);
  if (pFont) pFont->AddRef();
  if (m_pFont) m_pFont->Release();
  m_pFont = pFont;
}

SIZE CKTMarkupDrawingContext::MeasureString(LPCWSTR lpszText, int nLength) {
  return m_pDevice->MeasureString(lpszText, nLength);
}

void CKTMarkupDrawingContext::DrawString(const MARKUP_TEXT_RUN& run) { m_pDevice->DrawString(run); }

void CKTMarkupDrawingContext::SetTextColor(CKTMarkupBrush* pBrush) { m_pDevice->SetTextColor(pBrush); }

// ---- Plain GDI

HDC CKTMarkupDrawingContext::GetDC() { return m_pDevice->GetDC(); }

void CKTMarkupDrawingContext::ReleaseDC(HDC hDC) { m_pDevice->ReleaseDC(hDC); }

HDC CKTMarkupDrawingContext::DetachDC() {
  SetFont(nullptr);
  // With the flag and the handle cleared the destructor has no DC to delete, so a memory DC made
  // by this class becomes the caller's to delete. The device context is kept and still goes with
  // the destructor.
  m_bOwnsDC = FALSE;
  return std::exchange(m_hDC, nullptr);
}

// ---- Printing

CKTMarkupPrintingContext::CKTMarkupPrintingContext(CKTMarkupContext* pContext, HDC hDC, HDC hAttributeDC)
    : CKTMarkupDrawingContext(pContext, hDC, hAttributeDC) {}

// With no markup context to ask, Init takes the GDI+ device.
CKTMarkupPrintingContext::CKTMarkupPrintingContext(HDC hDC, HDC hAttributeDC)
    : CKTMarkupDrawingContext(nullptr, hDC, hAttributeDC) {}
