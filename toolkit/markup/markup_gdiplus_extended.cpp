// The extended GDI+ device context: origin, clipping, fonts and text on
// the creator's graphics object.
#include <cmath>

#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_gdiplus_device_context.h"

using namespace Gdiplus;

namespace {

// The format of every string: generic typographic, without wrapping or
// clipping, trailing spaces measured.
constexpr INT kStringFormatFlags =
    StringFormatFlagsNoWrap | StringFormatFlagsNoClip | StringFormatFlagsMeasureTrailingSpaces;
// Pins the combined value: no wrap 0x1000, no clip 0x4000 and trailing spaces 0x0800 add up to
// 0x5800.
static_assert(kStringFormatFlags == 0x5800);

}  // namespace

CKTMarkupGdiPlusExtendedDeviceContext::CKTMarkupGdiPlusExtendedDeviceContext(GpGraphics* pGraphics)
    : CKTMarkupGdiPlusDeviceContext(nullptr, nullptr), m_pGraphics(pGraphics) {
  CKTMarkupGdiPlusApi& api = Api();
  GpStringFormat* pGeneric = nullptr;
  // GDI+ shares the generic format, so a clone is changed and owned instead. If getting or cloning
  // it fails, m_pFormat stays null; if only the flag setter is missing, the clone keeps the
  // generic flags.
  if (api.GdipStringFormatGetGenericTypographic() && api.GdipCloneStringFormat() &&
      api.GdipStringFormatGetGenericTypographic()(&pGeneric) == Ok &&
      api.GdipCloneStringFormat()(pGeneric, &m_pFormat) == Ok && api.GdipSetStringFormatFlags())
    api.GdipSetStringFormatFlags()(m_pFormat, kStringFormatFlags);
}

CKTMarkupGdiPlusExtendedDeviceContext::~CKTMarkupGdiPlusExtendedDeviceContext() {
  CKTMarkupGdiPlusApi& api = Api();
  if (m_pFont && api.GdipDeleteFont()) api.GdipDeleteFont()(m_pFont);
  DeleteBrush(m_pTextBrush);
  if (m_pFormat && api.GdipDeleteStringFormat()) api.GdipDeleteStringFormat()(m_pFormat);
}

void CKTMarkupGdiPlusExtendedDeviceContext::OffsetViewportOrg(POINT pt) {
  // Prepending applies the shift before the existing transform, so offsets add up in current
  // coordinates: without scaling, (10,0) and then (5,3) move the origin by (15,3).
  if (m_pGraphics && Api().GdipTranslateWorldTransform())
    Api().GdipTranslateWorldTransform()(m_pGraphics, (REAL)pt.x, (REAL)pt.y, MatrixOrderPrepend);
}

// ---- Text

void CKTMarkupGdiPlusExtendedDeviceContext::SetTextFont(CKTMarkupFont* pFont) {
  CKTMarkupGdiPlusApi& api = Api();
  // The old font goes first and the pointer is cleared before the early returns below, so a
  // failure leaves no font rather than a deleted one.
  if (m_pFont && api.GdipDeleteFont()) api.GdipDeleteFont()(m_pFont);
  m_pFont = nullptr;
  if (!pFont || !m_pGraphics || !api.GdipCreateFontFromLogfontA()) return;
  // The LOGFONT is resolved against a DC borrowed from the graphics object. GDI+ refuses other
  // work on that object while the DC is out, so it goes back right after the call.
  HDC hDC = GetDC();
  if (!hDC) return;
  api.GdipCreateFontFromLogfontA()(hDC, &pFont->GetLogFont(), &m_pFont);
  ReleaseDC(hDC);
}

void CKTMarkupGdiPlusExtendedDeviceContext::SetTextColor(CKTMarkupBrush* pBrush) {
  DeleteBrush(m_pTextBrush);
  // The extent of the text is not known here, so a gradient is laid over the unit square at the
  // origin; a solid colour ignores the bounds.
  m_pTextBrush = pBrush ? CreateBrush(pBrush, {0, 0, 1, 1}) : nullptr;
}

void CKTMarkupGdiPlusExtendedDeviceContext::DrawString(const MARKUP_TEXT_RUN& run) {
  // A null font or brush fails in the call and draws nothing.
  if (!m_pGraphics || !Api().GdipDrawString()) return;
  const RectF layout((REAL)run.rc.left, (REAL)run.rc.top, (REAL)(run.rc.right - run.rc.left),
                     (REAL)(run.rc.bottom - run.rc.top));
  Api().GdipDrawString()(m_pGraphics, run.lpszText, run.nLength, m_pFont, &layout, m_pFormat, m_pTextBrush);
}

SIZE CKTMarkupGdiPlusExtendedDeviceContext::MeasureString(LPCWSTR lpszText, int nLength) {
  SIZE size = {0, 0};
  if (!m_pGraphics || !Api().GdipMeasureString()) return size;
  const RectF empty(0, 0, 0, 0);
  RectF box;
  // The empty layout box sets no limit, so the text is measured in full. A width of 20.2 is
  // reported as 21, and a failure as 0, 0.
  if (Api().GdipMeasureString()(m_pGraphics, lpszText, nLength, m_pFont, &empty, m_pFormat, &box, nullptr,
                                nullptr) == Ok)
    size = {(LONG)std::ceil(box.Width), (LONG)std::ceil(box.Height)};
  return size;
}

// ---- Clipping

void CKTMarkupGdiPlusExtendedDeviceContext::IntersectClipRect(const RECT& rc) {
  if (m_pGraphics && Api().GdipSetClipRectI())
    Api().GdipSetClipRectI()(m_pGraphics, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                             CombineModeIntersect);
}

void CKTMarkupGdiPlusExtendedDeviceContext::GetClipBox(RECT* pRect) {
  if (!pRect) return;
  ::SetRectEmpty(pRect);
  GpRect bounds;
  if (m_pGraphics && Api().GdipGetClipBoundsI() && Api().GdipGetClipBoundsI()(m_pGraphics, &bounds) == Ok)
    *pRect = {bounds.X, bounds.Y, bounds.X + bounds.Width, bounds.Y + bounds.Height};
}

HRGN CKTMarkupGdiPlusExtendedDeviceContext::SaveClipRegion() {
  CKTMarkupGdiPlusApi& api = Api();
  GpRegion* pRegion = nullptr;
  if (!m_pGraphics || !api.GdipCreateRegion() || !api.GdipGetClip() || !api.GdipDeleteRegion() ||
      api.GdipCreateRegion()(&pRegion) != Ok)
    return nullptr;
  if (api.GdipGetClip()(m_pGraphics, pRegion) != Ok) {
    api.GdipDeleteRegion()(pRegion);
    return nullptr;
  }
  // The result is no GDI handle. It belongs to the caller until it goes to RestoreClipRegion of
  // this class, which deletes it.
  return reinterpret_cast<HRGN>(pRegion);
}

void CKTMarkupGdiPlusExtendedDeviceContext::RestoreClipRegion(HRGN hRgn) {
  // Neither value is a region made by SaveClipRegion, so neither may be cast and deleted.
  if (!hRgn || hRgn == kNoClipRegion) return;
  CKTMarkupGdiPlusApi& api = Api();
  GpRegion* pRegion = reinterpret_cast<GpRegion*>(hRgn);
  if (m_pGraphics && api.GdipSetClipRegion()) api.GdipSetClipRegion()(m_pGraphics, pRegion, CombineModeReplace);
  // The region is deleted even when the clip could not be set, so a token can be used only once.
  if (api.GdipDeleteRegion()) api.GdipDeleteRegion()(pRegion);
}

// ---- Plain GDI

HDC CKTMarkupGdiPlusExtendedDeviceContext::GetDC() {
  HDC hDC = nullptr;
  if (m_pGraphics && Api().GdipGetDC() && Api().GdipGetDC()(m_pGraphics, &hDC) != Ok) hDC = nullptr;
  return hDC;
}

void CKTMarkupGdiPlusExtendedDeviceContext::ReleaseDC(HDC hDC) {
  if (m_pGraphics && hDC && Api().GdipReleaseDC()) Api().GdipReleaseDC()(m_pGraphics, hDC);
}
