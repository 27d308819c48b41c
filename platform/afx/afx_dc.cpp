// CDC and the window DCs over the drawing layer and the window manager.
#include "platform/afx/afx_dc.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_handlemap.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/solid_fill.h"
#include "platform/kernel/mathapi.h"
#include "platform/user/user.h"

// CDC forwards its calls to GDI through two handles: m_hDC receives the drawing, and m_hAttribDC
// answers most questions about state and text size. Attach makes them equal, but SetOutputDC and
// SetAttribDC can split them, so most state changes go to both handles and the attribute DC's
// answer is returned. A handle map links DC handles to CDC objects for FromHandle. The window DCs
// acquire their handle in the constructor through Attach and must detach it in the destructor,
// before the base class would delete it.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

namespace platform {
namespace {

// Callback for the handle map. Once both handles are null, the CDC destructor has nothing to
// delete, so a wrapper can be dropped without destroying the DC it stood for.
void DetachDC(CObject* p) {
  auto* dc = static_cast<CDC*>(p);
  dc->m_hDC = dc->m_hAttribDC = nullptr;
}
AfxHandleMap g_dcMap(&DetachDC);

CObject* NewDC() { return new CDC; }

// Null until SetAfxWndFromHandle installs a function, and CDC::GetWindow returns null for as long
// as it is.
std::atomic<AfxWndFromHandle> g_wndFromHandle{nullptr};

// These two turn a null object pointer into a null handle, so that optional arguments such as a
// region or a source DC can be passed straight on to GDI.
HGDIOBJ Handle(const CGdiObject* p) { return p ? p->m_hObject : nullptr; }
HDC Hdc(const CDC* p) { return p ? p->m_hDC : nullptr; }

// HIMETRIC units in an inch.
constexpr int kHimetricInch = 2540;

}  // namespace

// Returns the function that was installed before, so the caller can put it back.
AfxWndFromHandle SetAfxWndFromHandle(AfxWndFromHandle pfn) { return g_wndFromHandle.exchange(pfn); }

int AfxExcludeUpdateRgn(HDC hDC, HWND hWnd) { return ::ExcludeUpdateRgn(hDC, hWnd); }

}  // namespace platform

using platform::Handle;
using platform::Hdc;

namespace {
// A state change applied to the output DC (when it is a separate one) and
// to the attribute DC, answering with the attribute DC's result.
template <class R, class F>
R OnBoth(HDC hDC, HDC hAttribDC, R fail, F call) {
  // The attribute DC is called last so that its result wins, and fail comes back only when both
  // handles are null. Equal handles get one call: a second would return the value just set instead
  // of the former one, and would apply relative changes twice.
  R result = fail;
  if (hDC && hDC != hAttribDC) result = call(hDC);
  if (hAttribDC) result = call(hAttribDC);
  return result;
}
}  // namespace

// ---- Handles

CDC::~CDC() {
  // Detach runs before the deletion, so the map entry is gone by the time the handle becomes
  // invalid. The window DC classes have already detached in their own destructors, which keeps
  // DeleteDC away from handles that must be released in another way.
  if (m_hDC) ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const {
  platform::AfxWndFromHandle pfn = platform::g_wndFromHandle.load();
  if (!m_hDC || !pfn) return nullptr;
  return pfn(::WindowFromDC(m_hDC));
}

CDC* CDC::FromHandle(HDC hDC) {
  auto* pDC = static_cast<CDC*>(platform::g_dcMap.FromHandle(hDC, RUNTIME_CLASS(CDC), &platform::NewDC));
  // A wrapper without a handle is given the same one for output and attributes. An object that
  // already has its handle is left alone, so a split pair stays split.
  if (pDC && !pDC->m_hDC) pDC->m_hDC = pDC->m_hAttribDC = hDC;
  return pDC;
}

// Pointers that FromHandle gave out for temporary wrappers must not be used after this.
void CDC::DeleteTempMap() { platform::g_dcMap.DeleteTemp(); }

BOOL CDC::Attach(HDC hDC) {
  ASSERT(m_hDC == nullptr);
  // A null handle gives FALSE, so the Create functions and the window DC constructors can pass a
  // GDI result straight in and test only the outcome. An object that already holds a DC refuses
  // another one.
  if (!hDC || m_hDC) return FALSE;
  m_hDC = hDC;
  platform::g_dcMap.SetPermanent(hDC, this);
  SetAttribDC(m_hDC);
  return TRUE;
}

HDC CDC::Detach() {
  // The handle is copied first because ReleaseOutputDC clears the member. From here on the caller
  // owns the returned DC; a separate attribute DC is only forgotten, neither freed nor returned.
  HDC hDC = m_hDC;
  if (hDC) platform::g_dcMap.RemovePermanent(hDC, this);
  ReleaseAttribDC();
  ReleaseOutputDC();
  return hDC;
}

// These four change the members and nothing else: no DC is created or freed, and the handle map is
// not told. Whoever splits the pair stays responsible for the handle that was replaced.
void CDC::SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
void CDC::SetOutputDC(HDC hDC) { m_hDC = hDC; }
void CDC::ReleaseAttribDC() { m_hAttribDC = nullptr; }
void CDC::ReleaseOutputDC() { m_hDC = nullptr; }

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
  return Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData));
}

BOOL CDC::CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
  return Attach(::CreateICA(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData));
}

// A null pDC asks GDI for a memory DC that is compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(Hdc(pDC))); }

BOOL CDC::DeleteDC() {
  // Returns FALSE when nothing is attached, so a second call is harmless. As in the destructor,
  // the handle is detached before it is deleted.
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

// ---- State

int CDC::SaveDC() {
  int nRetVal = 0;
  // With a single DC the answer is its save level, for example 1 for the first save, and 0 reports
  // a failure.
  if (m_hAttribDC) nRetVal = ::SaveDC(m_hAttribDC);
  // Two DCs saved separately can only be restored together with -1.
  if (m_hDC && m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0) nRetVal = -1;
  return nRetVal;
}

BOOL CDC::RestoreDC(int nSavedDC) {
  BOOL bRetVal = TRUE;
  if (m_hDC && m_hDC != m_hAttribDC) bRetVal = ::RestoreDC(m_hDC, nSavedDC);
  // The call stands to the left of && so that the attribute DC is restored even when the output
  // DC's restore has failed.
  if (m_hAttribDC) bRetVal = ::RestoreDC(m_hAttribDC, nSavedDC) && bRetVal;
  return bRetVal;
}

int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

CPoint CDC::GetBrushOrg() const {
  // The brush origin matters only where patterns are painted, so it is read from and set on the
  // output DC alone.
  POINT point = {0, 0};
  ::GetBrushOrgEx(m_hDC, &point);
  return point;
}

CPoint CDC::SetBrushOrg(int x, int y) {
  POINT point = {0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &point);
  return point;
}

// ---- Objects

namespace {
// The counterpart of OnBoth for GDI objects. It returns what the attribute DC had selected before,
// or null on failure, and the HGDI_ERROR check keeps that special value from being wrapped as an
// object.
HGDIOBJ SelectBoth(HDC hDC, HDC hAttribDC, HGDIOBJ hObject) {
  HGDIOBJ hOld = nullptr;
  if (hDC && hDC != hAttribDC) hOld = ::SelectObject(hDC, hObject);
  if (hAttribDC) hOld = ::SelectObject(hAttribDC, hObject);
  return hOld == HGDI_ERROR ? nullptr : hOld;
}
}  // namespace

CGdiObject* CDC::SelectStockObject(int nIndex) {
  HGDIOBJ hObject = ::GetStockObject(nIndex);
  if (!hObject) return nullptr;
  return CGdiObject::FromHandle(SelectBoth(m_hDC, m_hAttribDC, hObject));
}

CPen* CDC::SelectObject(CPen* pPen) {
  // A null or empty pen leaves both DCs as they are and returns null. The brush, font and bitmap
  // overloads follow the same rule, so handing back a null "old" object does nothing.
  if (!pPen || !pPen->m_hObject) return nullptr;
  return CPen::FromHandle((HPEN)SelectBoth(m_hDC, m_hAttribDC, pPen->m_hObject));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  if (!pBrush || !pBrush->m_hObject) return nullptr;
  return CBrush::FromHandle((HBRUSH)SelectBoth(m_hDC, m_hAttribDC, pBrush->m_hObject));
}

CFont* CDC::SelectObject(CFont* pFont) {
  if (!pFont || !pFont->m_hObject) return nullptr;
  return CFont::FromHandle((HFONT)SelectBoth(m_hDC, m_hAttribDC, pFont->m_hObject));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  if (!pBitmap || !pBitmap->m_hObject) return nullptr;
  return CBitmap::FromHandle((HBITMAP)SelectBoth(m_hDC, m_hAttribDC, pBitmap->m_hObject));
}

int CDC::SelectObject(CRgn* pRgn) {
  // Selecting a region returns a complexity code such as SIMPLEREGION instead of the former
  // object. That is why this overload answers with an int and does not go through SelectBoth and
  // FromHandle.
  if (!pRgn || !pRgn->m_hObject) return ERROR;
  int nRetVal = ERROR;
  if (m_hDC && m_hDC != m_hAttribDC) nRetVal = (int)(INT_PTR)::SelectObject(m_hDC, pRgn->m_hObject);
  if (m_hAttribDC) nRetVal = (int)(INT_PTR)::SelectObject(m_hAttribDC, pRgn->m_hObject);
  return nRetVal;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  if (!pObject || !pObject->m_hObject) return nullptr;
  return CGdiObject::FromHandle(SelectBoth(m_hDC, m_hAttribDC, pObject->m_hObject));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
  if (!hObject) return nullptr;
  return SelectBoth(m_hDC, m_hAttribDC, hObject);
}

// The current-object getters ask the output DC, unlike the colour and mode getters below, which
// read the attribute DC.
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CPalette* CDC::GetCurrentPalette() const {
  return CPalette::FromHandle((HPALETTE)::GetCurrentObject(m_hDC, OBJ_PAL));
}
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP));
}

// ---- Colours and modes

COLORREF CDC::GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hAttribDC, crColor); }

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
  // Only the output DC gets the palette, and its colours take effect with a following
  // RealizePalette, which works on the same handle.
  if (!pPalette || !pPalette->m_hObject) return nullptr;
  return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)pPalette->m_hObject, bForceBackground));
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

// Reading from the attribute DC matches the setters, whose returned former value also comes from
// there.
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }

COLORREF CDC::SetBkColor(COLORREF crColor) {
  // Black is the colour value 0 and so a valid former colour; failure therefore needs CLR_INVALID.
  // The other colour setters do the same.
  return OnBoth(m_hDC, m_hAttribDC, (COLORREF)CLR_INVALID, [&](HDC h) { return ::SetBkColor(h, crColor); });
}

int CDC::SetBkMode(int nBkMode) {
  // For this mode and the next three, 0 is not a valid setting, so it can stand for failure.
  return OnBoth(m_hDC, m_hAttribDC, 0, [&](HDC h) { return ::SetBkMode(h, nBkMode); });
}
int CDC::SetPolyFillMode(int nPolyFillMode) {
  return OnBoth(m_hDC, m_hAttribDC, 0, [&](HDC h) { return ::SetPolyFillMode(h, nPolyFillMode); });
}
int CDC::SetROP2(int nDrawMode) {
  return OnBoth(m_hDC, m_hAttribDC, 0, [&](HDC h) { return ::SetROP2(h, nDrawMode); });
}
int CDC::SetStretchBltMode(int nStretchMode) {
  return OnBoth(m_hDC, m_hAttribDC, 0, [&](HDC h) { return ::SetStretchBltMode(h, nStretchMode); });
}
COLORREF CDC::SetTextColor(COLORREF crColor) {
  return OnBoth(m_hDC, m_hAttribDC, (COLORREF)CLR_INVALID, [&](HDC h) { return ::SetTextColor(h, crColor); });
}
COLORREF CDC::GetDCBrushColor() const { return ::GetDCBrushColor(m_hAttribDC); }
COLORREF CDC::SetDCBrushColor(COLORREF crColor) {
  return OnBoth(m_hDC, m_hAttribDC, (COLORREF)CLR_INVALID, [&](HDC h) { return ::SetDCBrushColor(h, crColor); });
}
COLORREF CDC::GetDCPenColor() const { return ::GetDCPenColor(m_hAttribDC); }
COLORREF CDC::SetDCPenColor(COLORREF crColor) {
  return OnBoth(m_hDC, m_hAttribDC, (COLORREF)CLR_INVALID, [&](HDC h) { return ::SetDCPenColor(h, crColor); });
}
DWORD CDC::SetLayout(DWORD dwLayout) {
  // A layout of 0 is the ordinary left-to-right one, so failure is reported as GDI_ERROR.
  return OnBoth(m_hDC, m_hAttribDC, (DWORD)GDI_ERROR, [&](HDC h) { return ::SetLayout(h, dwLayout); });
}
DWORD CDC::GetLayout() const { return ::GetLayout(m_hAttribDC); }

// ---- Mapping

int CDC::GetMapMode() const { return ::GetMapMode(m_hAttribDC); }

CPoint CDC::GetViewportOrg() const {
  POINT point = {0, 0};
  ::GetViewportOrgEx(m_hAttribDC, &point);
  return point;
}

int CDC::SetMapMode(int nMapMode) {
  // No mapping mode has the value 0; HIMETRICtoDP and DPtoHIMETRIC rely on this when they use 0
  // for "no attribute DC".
  return OnBoth(m_hDC, m_hAttribDC, 0, [&](HDC h) { return ::SetMapMode(h, nMapMode); });
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT point = {0, 0};
  // The lambda writes to the same point for each DC. Since the attribute DC comes last, its former
  // origin is what remains; without any DC the result stays (0, 0). The other origin and extent
  // setters work alike.
  OnBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC h) { return ::SetViewportOrgEx(h, x, y, &point); });
  return point;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  POINT point = {0, 0};
  // The offset is relative, so it depends on OnBoth calling a shared handle just once: an offset
  // of 10 applied twice would move the origin by 20.
  OnBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC h) { return ::OffsetViewportOrgEx(h, nWidth, nHeight, &point); });
  return point;
}

CSize CDC::GetViewportExt() const {
  SIZE size = {0, 0};
  ::GetViewportExtEx(m_hAttribDC, &size);
  return size;
}

CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE size = {0, 0};
  // GDI takes new extents only in MM_ISOTROPIC and MM_ANISOTROPIC. In the isotropic mode the
  // window extent should be set before the viewport extent, because GDI adjusts the viewport to
  // keep both axes in scale.
  OnBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC h) { return ::SetViewportExtEx(h, cx, cy, &size); });
  return size;
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
  SIZE size = {0, 0};
  // Each extent is multiplied by its numerator and then divided by its denominator: 100 with 3 and
  // 2 becomes 150. The returned size is the one from before the scaling.
  OnBoth(m_hDC, m_hAttribDC, FALSE,
         [&](HDC h) { return ::ScaleViewportExtEx(h, xNum, xDenom, yNum, yDenom, &size); });
  return size;
}

CPoint CDC::GetWindowOrg() const {
  POINT point = {0, 0};
  ::GetWindowOrgEx(m_hAttribDC, &point);
  return point;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT point = {0, 0};
  OnBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC h) { return ::SetWindowOrgEx(h, x, y, &point); });
  return point;
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
  POINT point = {0, 0};
  // Moving the window origin shifts the output the other way: with x growing to the right, an
  // offset of 10 makes later drawing appear 10 logical units further left.
  OnBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC h) { return ::OffsetWindowOrgEx(h, nWidth, nHeight, &point); });
  return point;
}

CSize CDC::GetWindowExt() const {
  SIZE size = {0, 0};
  ::GetWindowExtEx(m_hAttribDC, &size);
  return size;
}

CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE size = {0, 0};
  OnBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC h) { return ::SetWindowExtEx(h, cx, cy, &size); });
  return size;
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
  SIZE size = {0, 0};
  OnBoth(m_hDC, m_hAttribDC, FALSE, [&](HDC h) { return ::ScaleWindowExtEx(h, xNum, xDenom, yNum, yDenom, &size); });
  return size;
}

// ---- Coordinate conversion

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
// A RECT is laid out like two POINTs, left/top and right/bottom, so both corners are converted in
// one call. If an axis is flipped by the mapping, the result can have its top below its bottom.
void CDC::DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
void CDC::LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

void CDC::DPtoLP(LPSIZE lpSize) const {
  if (!lpSize) return;
  // A size has no position, so only the ratio of the extents counts and the origins are left out.
  // Taking absolute values keeps the sign of the size in modes where y grows upwards. With a
  // window extent of 1000 and a viewport extent of 200, 50 device units become 250 logical ones.
  CSize sizeWinExt = GetWindowExt();
  CSize sizeVpExt = GetViewportExt();
  // Guards the divisions below. The extents also stay zero when there is no attribute DC, and the
  // size is then left unconverted.
  if (sizeVpExt.cx == 0 || sizeVpExt.cy == 0) return;
  lpSize->cx = ::MulDiv(lpSize->cx, abs((int)sizeWinExt.cx), abs((int)sizeVpExt.cx));
  lpSize->cy = ::MulDiv(lpSize->cy, abs((int)sizeWinExt.cy), abs((int)sizeVpExt.cy));
}

void CDC::LPtoDP(LPSIZE lpSize) const {
  if (!lpSize) return;
  CSize sizeWinExt = GetWindowExt();
  CSize sizeVpExt = GetViewportExt();
  // The same ratio the other way round, so here the window extents are the divisors: with 1000 and
  // 200, 250 logical units become 50 device units.
  if (sizeWinExt.cx == 0 || sizeWinExt.cy == 0) return;
  lpSize->cx = ::MulDiv(lpSize->cx, abs((int)sizeVpExt.cx), abs((int)sizeWinExt.cx));
  lpSize->cy = ::MulDiv(lpSize->cy, abs((int)sizeVpExt.cy), abs((int)sizeWinExt.cy));
}

void CDC::HIMETRICtoDP(LPSIZE lpSize) const {
  if (!lpSize) return;
  // Without an attribute DC the mode counts as 0, which leads to the second branch and its default
  // of 96 pixels per inch.
  int nMapMode = m_hAttribDC ? GetMapMode() : 0;
  // The metric, English and twips modes lie between MM_TEXT and MM_ISOTROPIC, and this test
  // selects just those.
  if (m_hAttribDC && nMapMode < MM_ISOTROPIC && nMapMode != MM_TEXT) {
    // A fixed mapping maps against the physical inch.
    CDC* self = const_cast<CDC*>(this);
    // The mode is switched for a moment so that LPtoDP computes with the extents of MM_HIMETRIC,
    // then set back. The cast is needed because SetMapMode is not const, although the DC ends up
    // in its former mode.
    self->SetMapMode(MM_HIMETRIC);
    LPtoDP(lpSize);
    self->SetMapMode(nMapMode);
  } else {
    // Otherwise against the logical inch.
    int cxPerInch = m_hAttribDC ? GetDeviceCaps(LOGPIXELSX) : 96;
    int cyPerInch = m_hAttribDC ? GetDeviceCaps(LOGPIXELSY) : 96;
    // One inch is 2540 units, so at 96 pixels per inch a width of 1270 gives 1270 * 96 / 2540 = 48
    // pixels. MulDiv rounds the result and does not overflow in the multiplication.
    lpSize->cx = ::MulDiv(lpSize->cx, cxPerInch, platform::kHimetricInch);
    lpSize->cy = ::MulDiv(lpSize->cy, cyPerInch, platform::kHimetricInch);
  }
}

void CDC::DPtoHIMETRIC(LPSIZE lpSize) const {
  if (!lpSize) return;
  int nMapMode = m_hAttribDC ? GetMapMode() : 0;
  // The same choice of branch as in HIMETRICtoDP; both must agree for the two conversions to undo
  // each other, apart from rounding.
  if (m_hAttribDC && nMapMode < MM_ISOTROPIC && nMapMode != MM_TEXT) {
    CDC* self = const_cast<CDC*>(this);
    self->SetMapMode(MM_HIMETRIC);
    DPtoLP(lpSize);
    self->SetMapMode(nMapMode);
  } else {
    int cxPerInch = m_hAttribDC ? GetDeviceCaps(LOGPIXELSX) : 96;
    int cyPerInch = m_hAttribDC ? GetDeviceCaps(LOGPIXELSY) : 96;
    // The resolutions are divisors here, so an unusable value leaves the size unchanged. Otherwise
    // 48 pixels at 96 per inch give back 1270 units.
    if (cxPerInch <= 0 || cyPerInch <= 0) return;
    lpSize->cx = ::MulDiv(lpSize->cx, platform::kHimetricInch, cxPerInch);
    lpSize->cy = ::MulDiv(lpSize->cy, platform::kHimetricInch, cyPerInch);
  }
}

void CDC::LPtoHIMETRIC(LPSIZE lpSize) const {
  // The conversion goes through device units and rounds in both steps, so a round trip can differ
  // slightly. Each step ignores a null size.
  LPtoDP(lpSize);
  DPtoHIMETRIC(lpSize);
}

void CDC::HIMETRICtoLP(LPSIZE lpSize) const {
  // HIMETRICtoDP puts the mapping mode back before it returns, which DPtoLP needs because it reads
  // the extents of the DC's own mode.
  HIMETRICtoDP(lpSize);
  DPtoLP(lpSize);
}

// ---- Regions and clipping

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
  return ::FillRgn(m_hDC, (HRGN)Handle(pRgn), (HBRUSH)Handle(pBrush));
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
  return ::FrameRgn(m_hDC, (HRGN)Handle(pRgn), (HBRUSH)Handle(pBrush), nWidth, nHeight);
}

BOOL CDC::InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, (HRGN)Handle(pRgn)); }
BOOL CDC::PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, (HRGN)Handle(pRgn)); }

int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

int CDC::SelectClipRgn(CRgn* pRgn) {
  // A null region removes the clip. GDI works with a copy of the region, so the caller keeps its
  // CRgn and may delete it afterwards.
  HRGN hRgn = (HRGN)Handle(pRgn);
  return OnBoth(m_hDC, m_hAttribDC, (int)ERROR, [&](HDC h) { return ::SelectClipRgn(h, hRgn); });
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
  HRGN hRgn = (HRGN)Handle(pRgn);
  // nMode tells how the region is combined with the present clip. A null region is accepted only
  // with RGN_COPY, where it removes the clip.
  return OnBoth(m_hDC, m_hAttribDC, (int)ERROR, [&](HDC h) { return ::ExtSelectClipRgn(h, hRgn, nMode); });
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
  return OnBoth(m_hDC, m_hAttribDC, (int)ERROR, [&](HDC h) { return ::ExcludeClipRect(h, x1, y1, x2, y2); });
}

int CDC::ExcludeClipRect(LPCRECT lpRect) {
  // A null rectangle is answered with ERROR and leaves the clip as it was.
  if (!lpRect) return ERROR;
  return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  return OnBoth(m_hDC, m_hAttribDC, (int)ERROR, [&](HDC h) { return ::IntersectClipRect(h, x1, y1, x2, y2); });
}

int CDC::IntersectClipRect(LPCRECT lpRect) {
  if (!lpRect) return ERROR;
  return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::OffsetClipRgn(int x, int y) {
  return OnBoth(m_hDC, m_hAttribDC, (int)ERROR, [&](HDC h) { return ::OffsetClipRgn(h, x, y); });
}

BOOL CDC::SelectClipPath(int nMode) {
  // The path lives in the attribute DC; the output DC gets it as a region.
  if (m_hDC && m_hDC != m_hAttribDC) {
    HRGN hRgn = ::PathToRegion(m_hAttribDC);
    if (!hRgn) return FALSE;
    BOOL ok = ::ExtSelectClipRgn(m_hDC, hRgn, nMode) != ERROR;
    ::DeleteObject(hRgn);
    return ok;
  }
  return ::SelectClipPath(m_hDC, nMode);
}

// ---- Lines

CPoint CDC::GetCurrentPosition() const {
  POINT point = {0, 0};
  ::GetCurrentPositionEx(m_hAttribDC, &point);
  return point;
}

CPoint CDC::MoveTo(int x, int y) {
  POINT point = {0, 0};
  // Both positions are moved, and the returned point is the attribute DC's former position, the
  // one GetCurrentPosition would have given.
  if (m_hDC && m_hDC != m_hAttribDC) ::MoveToEx(m_hDC, x, y, &point);
  if (m_hAttribDC) ::MoveToEx(m_hAttribDC, x, y, &point);
  return point;
}

BOOL CDC::LineTo(int x, int y) {
  // The line itself is drawn on the output DC only, so a separate attribute DC has its position
  // moved by hand. Otherwise GetCurrentPosition would still report the start of the line.
  if (m_hAttribDC && m_hDC != m_hAttribDC) ::MoveToEx(m_hAttribDC, x, y, nullptr);
  return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
  // A null rectangle gives FALSE and draws nothing. The rectangle overloads of ArcTo, Chord,
  // Ellipse, Pie, Rectangle and RoundRect behave the same way.
  return lpRect && Arc(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                       ptEnd.y);
}

BOOL CDC::ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  BOOL ok = ::ArcTo(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  // The arc ends where the line towards (x4, y4) meets the ellipse, which is usually not that
  // point itself. The end is therefore read back from the output DC and copied to the attribute
  // DC.
  if (m_hAttribDC && m_hDC != m_hAttribDC) {
    CPoint pt;
    ::GetCurrentPositionEx(m_hDC, &pt);
    ::MoveToEx(m_hAttribDC, pt.x, pt.y, nullptr);
  }
  return ok;
}

BOOL CDC::ArcTo(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
  return lpRect && ArcTo(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                         ptEnd.y);
}

BOOL CDC::AngleArc(int x, int y, int nRadius, float fStartAngle, float fSweepAngle) {
  // Checked before the cast to DWORD, which would turn a negative radius into a huge one.
  if (nRadius < 0) return FALSE;
  BOOL ok = ::AngleArc(m_hDC, x, y, (DWORD)nRadius, fStartAngle, fSweepAngle);
  if (m_hAttribDC && m_hDC != m_hAttribDC) {
    CPoint pt;
    ::GetCurrentPositionEx(m_hDC, &pt);
    ::MoveToEx(m_hAttribDC, pt.x, pt.y, nullptr);
  }
  return ok;
}

int CDC::GetArcDirection() const { return ::GetArcDirection(m_hAttribDC); }

int CDC::SetArcDirection(int nArcDirection) {
  return OnBoth(m_hDC, m_hAttribDC, 0, [&](HDC h) { return ::SetArcDirection(h, nArcDirection); });
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }

BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount) {
  // A negative count would become a very large one in the cast to DWORD: -1 would ask for
  // 4294967295 points.
  if (nCount < 0) return FALSE;
  BOOL ok = ::PolylineTo(m_hDC, lpPoints, (DWORD)nCount);
  // On success the output DC's position is the last point, so a separate attribute DC is moved
  // there. The nCount > 0 test keeps the index from becoming -1.
  if (ok && nCount > 0 && m_hAttribDC && m_hDC != m_hAttribDC)
    ::MoveToEx(m_hAttribDC, lpPoints[nCount - 1].x, lpPoints[nCount - 1].y, nullptr);
  return ok;
}

BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount) {
  // nCount is the number of polylines, not of points; lpPolyPoints holds the point count of each
  // one.
  return nCount >= 0 && ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, (DWORD)nCount);
}

BOOL CDC::PolyBezier(const POINT* lpPoints, int nCount) {
  // One curve takes four points and each further one three more, since it starts at the end of the
  // curve before: two curves need seven.
  return nCount >= 0 && ::PolyBezier(m_hDC, lpPoints, (DWORD)nCount);
}

BOOL CDC::PolyBezierTo(const POINT* lpPoints, int nCount) {
  // Here the first curve starts at the current position, so each curve takes three points. The
  // last of them is the end of the drawing and becomes the attribute DC's position as well.
  if (nCount < 0) return FALSE;
  BOOL ok = ::PolyBezierTo(m_hDC, lpPoints, (DWORD)nCount);
  if (ok && nCount > 0 && m_hAttribDC && m_hDC != m_hAttribDC)
    ::MoveToEx(m_hAttribDC, lpPoints[nCount - 1].x, lpPoints[nCount - 1].y, nullptr);
  return ok;
}

// ---- Simple drawing

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, (HBRUSH)Handle(pBrush)); }
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, (HBRUSH)Handle(pBrush)); }
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush) {
  // The DrawState overloads differ mainly in the DST_ flag added here, which tells the system how
  // to read the data argument: as a bitmap, an icon, a text or a value for a callback. The CBrush
  // versions unwrap the brush and call the HBRUSH ones.
  return ::DrawStateA(m_hDC, hBrush, nullptr, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy,
                      nFlags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, (HBITMAP)Handle(pBitmap), nFlags, (HBRUSH)Handle(pBrush));
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush) {
  return ::DrawStateA(m_hDC, hBrush, nullptr, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, hIcon, nFlags, (HBRUSH)Handle(pBrush));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush) {
  // DST_PREFIXTEXT treats an ampersand as the mark for an underlined letter, while DST_TEXT draws
  // it as it is.
  return ::DrawStateA(m_hDC, hBrush, nullptr, (LPARAM)lpszText, (WPARAM)nTextLen, pt.x, pt.y, size.cx, size.cy,
                      nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    CBrush* pBrush) {
  return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen, (HBRUSH)Handle(pBrush));
}

BOOL CDC::DrawState(CPoint pt, CSize size, const CString& str, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    HBRUSH hBrush) {
  // A length of 0 stands for the whole string and is replaced by its real length; another value is
  // passed on unchanged.
  return DrawState(pt, size, str.GetString(), nFlags, bPrefixText, nTextLen ? nTextLen : str.GetLength(), hBrush);
}

BOOL CDC::DrawState(CPoint pt, CSize size, const CString& str, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    CBrush* pBrush) {
  return DrawState(pt, size, str, nFlags, bPrefixText, nTextLen, (HBRUSH)Handle(pBrush));
}

BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags, HBRUSH hBrush) {
  // The system cannot measure what a callback draws, so the caller has to give a real size here.
  return ::DrawStateA(m_hDC, hBrush, lpDrawProc, lData, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_COMPLEX);
}

BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags, CBrush* pBrush) {
  return DrawState(pt, size, lpDrawProc, lData, nFlags, (HBRUSH)Handle(pBrush));
}

// With BF_ADJUST in nFlags the rectangle is shrunk to the area inside the edge, which is why
// lpRect is not const.
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
  return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}

// ---- Shapes

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Chord(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
  return lpRect && Chord(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                         ptEnd.y);
}

// The focus rectangle is drawn by XOR, so a second call with the same rectangle removes it again.
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }

BOOL CDC::Ellipse(LPCRECT lpRect) {
  return lpRect && Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Pie(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
  return lpRect && Pie(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                       ptEnd.y);
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
  return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }

BOOL CDC::Rectangle(LPCRECT lpRect) {
  return lpRect && Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  // x3 and y3 are the width and height of the ellipse that rounds the corners, not a third point;
  // the overload below passes its POINT in that meaning.
  return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point) {
  return lpRect && RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}

// ---- Bitmaps and blits

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
  // Paints with the brush selected in the output DC. DrawDragRect relies on that with PATINVERT,
  // where painting the same area twice restores it.
  return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
  // pSrcDC may be null for raster operations that use no source, such as PATCOPY.
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, Hdc(pSrcDC), xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
  return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, Hdc(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                  int xMask, int yMask, DWORD dwRop) {
  // dwRop carries two raster operations, as built by MAKEROP4: one for the set pixels of the mask
  // and one for the others.
  return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, Hdc(pSrcDC), xSrc, ySrc, (HBITMAP)maskBitmap.m_hObject, xMask,
                   yMask, dwRop);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
  return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, Hdc(pSrcDC), xSrc, ySrc, nSrcWidth,
                          nSrcHeight, clrTransparent);
}

BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend) {
  return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, Hdc(pSrcDC), xSrc, ySrc, nSrcWidth,
                      nSrcHeight, blend);
}

BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode) {
  return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
// Reports only success, whereas SetPixel returns the colour that was really set, which can differ
// from the one asked for.
BOOL CDC::SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
BOOL CDC::FloodFill(int x, int y, COLORREF crColor) { return ::FloodFill(m_hDC, x, y, crColor); }

BOOL CDC::ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType) {
  // nFillType decides what crColor means: the border at which the fill stops, or the colour of the
  // area to be filled.
  return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType);
}

// ---- Text

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
  return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
  return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
  return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), (UINT)str.GetLength(), lpDxWidths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions,
                         LPINT lpnTabStopPositions, int nTabOrigin) {
  LONG extent = ::TabbedTextOutA(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
  // The extent is packed with the width in the low word and the height in the high word, and CSize
  // splits it: 0x00100050 is 80 wide and 16 high.
  return CSize((DWORD)extent);
}

CSize CDC::TabbedTextOut(int x, int y, const CString& str, int nTabPositions, LPINT lpnTabStopPositions,
                         int nTabOrigin) {
  return TabbedTextOut(x, y, str.GetString(), str.GetLength(), nTabPositions, lpnTabStopPositions, nTabOrigin);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
  // With DT_MODIFYSTRING the caller's buffer must have room for four more
  // characters, as for the drawing layer's own function.
  return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

// A string that may be changed goes to the overload that honours DT_MODIFYSTRING; the const
// version below ends in the one that removes the flag.
int CDC::DrawText(CString& str, LPRECT lpRect, UINT nFormat) { return DrawTextEx(str, lpRect, nFormat, nullptr); }

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
  return DrawTextEx(str, lpRect, nFormat, nullptr);
}

int CDC::DrawTextEx(LPTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams) {
  // DT_MODIFYSTRING is honoured here: the caller promises room for four
  // more characters, as the drawing layer requires.
  return ::DrawTextExA(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
}

int CDC::DrawTextEx(CString& str, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams) {
  // The cast selects the const overload. Without it this function would call itself without end.
  if (!(nFormat & DT_MODIFYSTRING)) return DrawTextEx(static_cast<const CString&>(str), lpRect, nFormat, lpDTParams);
  // The ellipsis may make the text up to four characters longer.
  int nLength = str.GetLength();
  // For a text of 10 characters this reserves room for 14. The draw call below is still given the
  // real length of 10, not the size of the buffer.
  LPSTR buffer = str.GetBuffer(nLength + 4);
  int nResult = ::DrawTextExA(m_hDC, buffer, nLength, lpRect, nFormat, lpDTParams);
  // Without an argument this finds the new length by looking for the terminator, so that the
  // string fits the text that was perhaps shortened. It must come before any other use of str.
  str.ReleaseBuffer();
  return nResult;
}

int CDC::DrawTextEx(const CString& str, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams) {
  // Removing DT_MODIFYSTRING is what makes the const_cast acceptable: without the flag the text is
  // only read.
  return ::DrawTextExA(m_hDC, const_cast<LPSTR>(str.GetString()), str.GetLength(), lpRect,
                       nFormat & ~(UINT)DT_MODIFYSTRING, lpDTParams);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  // Measures with the font of the attribute DC. GetOutputTextExtent asks the output DC instead,
  // and the two can differ when the handles are split.
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
  return size;
}

CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }

CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
  return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const {
  return GetOutputTextExtent(str.GetString(), str.GetLength());
}

CSize CDC::GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions,
                               LPINT lpnTabStopPositions) const {
  // The packed result is split by CSize as in TabbedTextOut, so width and height are limited to 16
  // bits each.
  return CSize(::GetTabbedTextExtentA(m_hAttribDC, lpszString, nCount, nTabPositions, lpnTabStopPositions));
}

CSize CDC::GetTabbedTextExtent(const CString& str, int nTabPositions, LPINT lpnTabStopPositions) const {
  return GetTabbedTextExtent(str.GetString(), str.GetLength(), nTabPositions, lpnTabStopPositions);
}

CSize CDC::GetOutputTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions,
                                     LPINT lpnTabStopPositions) const {
  return CSize(::GetTabbedTextExtentA(m_hDC, lpszString, nCount, nTabPositions, lpnTabStopPositions));
}

CSize CDC::GetOutputTabbedTextExtent(const CString& str, int nTabPositions, LPINT lpnTabStopPositions) const {
  return GetOutputTabbedTextExtent(str.GetString(), str.GetLength(), nTabPositions, lpnTabStopPositions);
}

BOOL CDC::GetTextExtentExPoint(LPCTSTR lpszString, int nCount, int nMaxExtent, LPINT lpnFit, LPINT alpDx,
                               LPSIZE lpSize) const {
  // lpnFit receives how many characters fit into nMaxExtent. alpDx, when given, needs room for
  // nCount entries.
  return ::GetTextExtentExPointA(m_hAttribDC, lpszString, nCount, nMaxExtent, lpnFit, alpDx, lpSize);
}

BOOL CDC::GrayString(CBrush* pBrush, BOOL(CALLBACK* lpfnOutput)(HDC, LPARAM, int), LPARAM lpData, int nCount,
                     int x, int y, int nWidth, int nHeight) {
  return ::GrayStringA(m_hDC, (HBRUSH)Handle(pBrush), lpfnOutput, lpData, nCount, x, y, nWidth, nHeight);
}

UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }

UINT CDC::SetTextAlign(UINT nFlags) {
  // An alignment of 0 is valid, meaning left and top, so failure is reported as GDI_ERROR.
  return OnBoth(m_hDC, m_hAttribDC, (UINT)GDI_ERROR, [&](HDC h) { return ::SetTextAlign(h, nFlags); });
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const { return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename); }

int CDC::GetTextFace(CString& rString) const {
  // LF_FACESIZE includes the terminator. ReleaseBuffer then cuts the string to the name that was
  // written.
  int nResult = ::GetTextFaceA(m_hAttribDC, LF_FACESIZE, rString.GetBuffer(LF_FACESIZE));
  rString.ReleaseBuffer();
  return nResult;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hAttribDC, lpMetrics); }
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }
int CDC::GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }

int CDC::SetTextCharacterExtra(int nCharExtra) {
  // Spacing may be zero or negative, so neither 0 nor -1 could mark a failure; GDI uses this
  // extreme value for it.
  return OnBoth(m_hDC, m_hAttribDC, (int)0x80000000, [&](HDC h) { return ::SetTextCharacterExtra(h, nCharExtra); });
}

BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
  // The buffer needs an entry for each character, both ends included: 'A' to 'Z' takes 26.
  return ::GetCharWidthA(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}

BOOL CDC::GetOutputCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
  return ::GetCharWidthA(m_hDC, nFirstChar, nLastChar, lpBuffer);
}

BOOL CDC::GetCharABCWidths(UINT nFirstChar, UINT nLastChar, LPABC lpabc) const {
  // This works for TrueType fonts only and, as above, needs one entry for each character of the
  // range.
  return ::GetCharABCWidthsA(m_hAttribDC, nFirstChar, nLastChar, lpabc);
}

BOOL CDC::ScrollDC(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* pRgnUpdate,
                   LPRECT lpRectUpdate) {
  return ::ScrollDC(m_hDC, dx, dy, lpRectScroll, lpRectClip, (HRGN)Handle(pRgnUpdate), lpRectUpdate);
}

// ---- Paths

BOOL CDC::AbortPath() { return ::AbortPath(m_hDC); }
// Path calls go to the output DC and depend on their order: BeginPath, the drawing, EndPath, then
// one of the fill or stroke calls, which uses the path up. FlattenPath and WidenPath change the
// finished path but keep it.
BOOL CDC::BeginPath() { return ::BeginPath(m_hDC); }
BOOL CDC::CloseFigure() { return ::CloseFigure(m_hDC); }
BOOL CDC::EndPath() { return ::EndPath(m_hDC); }
BOOL CDC::FillPath() { return ::FillPath(m_hDC); }
BOOL CDC::FlattenPath() { return ::FlattenPath(m_hDC); }
BOOL CDC::StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }
BOOL CDC::StrokePath() { return ::StrokePath(m_hDC); }
BOOL CDC::WidenPath() { return ::WidenPath(m_hDC); }
int CDC::GetPath(LPPOINT lpPoints, LPBYTE lpTypes, int nCount) const {
  // A count of 0 returns the number of points without writing any, so a caller can size both
  // arrays before the real call.
  return ::GetPath(m_hDC, lpPoints, lpTypes, nCount);
}

// ---- The library's helpers

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  if (!lpRect) return;
  CRect rect(lpRect);
  // Puts the edges in order, so that a rectangle given with a negative width or height covers the
  // expected area.
  rect.NormalizeRect();
  platform::FillSolidColor(m_hDC, rect, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // A negative size extends to the left or upwards: x = 50 with cx = -10 gives the edges 50 and
  // 40, which the overload above turns into 40 to 50.
  CRect rect(x, y, x + cx, y + cy);
  FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  if (!lpRect) return;
  // Turns edges into position and size: left 10 and right 110 become x = 10 and cx = 100.
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  // Top, left, right and bottom edges, in that order, in one DC call.
  auto edge = [](int l, int t, int w, int h, COLORREF clr) {
    CRect rect(l, t, l + w, t + h);
    // Needed for the right and bottom edges, which are given a thickness of -1 so that they lie
    // inside the rectangle.
    rect.NormalizeRect();
    return platform::SolidFill{rect, clr};
  };
  // With x = 10 and cx = 100 the right edge covers 109 to 110, and the top edge stops at 109. The
  // top right and bottom left corners therefore take the second colour.
  const platform::SolidFill edges[] = {edge(x, y, cx - 1, 1, clrTopLeft), edge(x, y, 1, cy - 1, clrTopLeft),
                                       edge(x + cx, y, -1, cy, clrBottomRight),
                                       edge(x, y + cy, cx, -1, clrBottomRight)};
  platform::FillSolidColors(m_hDC, edges, sizeof(edges) / sizeof(edges[0]));
}

namespace {
// The frame of a drag rectangle: lpRect less its inside shrunk by size.
void FrameRegion(CRgn& frame, LPCRECT lpRect, SIZE size) {
  CRgn outside, inside;
  outside.CreateRectRgnIndirect(lpRect);
  CRect rect(lpRect);
  rect.InflateRect(-size.cx, -size.cy);
  // Keeps the inside within the outer rectangle even if size is negative. If size is too large and
  // the edges cross, the inside becomes empty and the frame is the whole rectangle.
  rect.IntersectRect(rect, lpRect);
  inside.CreateRectRgnIndirect(rect);
  // CombineRgn needs a region that already exists as its target, so an empty one is created first.
  frame.CreateRectRgn(0, 0, 0, 0);
  // Since the inside lies completely within the outside, XOR leaves just the border. A rectangle
  // of 100 by 80 with a size of 2 by 2 loses the part from (2, 2) to (98, 78).
  frame.CombineRgn(&outside, &inside, RGN_XOR);
}
}  // namespace

void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast) {
  // The caller keeps the rectangle and size of the last call and passes them in the next one, so
  // that the old frame can be erased. The first call of a drag passes null for lpRectLast.
  if (!lpRect) return;
  CRgn rgnNew;
  FrameRegion(rgnNew, lpRect, size);
  if (!pBrush) pBrush = GetHalftoneBrush();
  if (!pBrushLast) pBrushLast = pBrush;

  CRgn rgnLast, rgnUpdate;
  // The handles are compared, not the pointers, so two CBrush objects for the same GDI brush still
  // count as one.
  bool sameBrush = pBrush->m_hObject == pBrushLast->m_hObject;
  if (lpRectLast) {
    FrameRegion(rgnLast, lpRectLast, sizeLast);
    // With one brush, inverting the difference of the two frames erases the
    // old one and draws the new one in a single pass.
    if (sameBrush) {
      rgnUpdate.CreateRectRgn(0, 0, 0, 0);
      // Where the two frames overlap, the screen already shows the right pixels, and XOR leaves
      // that part out. Inverting it again would erase it.
      rgnUpdate.CombineRgn(&rgnLast, &rgnNew, RGN_XOR);
    }
  }
  CRect rect;
  if (lpRectLast && !sameBrush) {
    // With different brushes the old frame must be inverted with the brush that drew it, so it is
    // erased in a pass of its own. The clip limits the PatBlt over the bounding box to the frame.
    SelectClipRgn(&rgnLast);
    GetClipBox(&rect);
    CBrush* pBrushOld = SelectObject(pBrushLast);
    PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    SelectObject(pBrushOld);
  }
  // rgnUpdate has a handle only if there was an old frame drawn with the same brush. In the other
  // cases the new frame is drawn complete.
  SelectClipRgn(rgnUpdate.m_hObject ? &rgnUpdate : &rgnNew);
  GetClipBox(&rect);
  CBrush* pBrushOld = SelectObject(pBrush);
  PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
  if (pBrushOld) SelectObject(pBrushOld);
  // This removes the clip instead of bringing back an earlier one, so a caller that had its own
  // clip must select it again.
  SelectClipRgn(nullptr);
}

HBRUSH AfxGetHalftoneBrush() {
  // Made on the first call and shared from then on, so callers must not delete it. If the creation
  // fails, later calls get the same null.
  static HBRUSH hBrush = [] {
    // Rows of alternating bits, shifted by one on every other row.
    WORD pattern[8];
    // Even rows get 0x5555 and odd rows 0xAAAA, which together form a checkerboard. Each row takes
    // a whole WORD because bitmap rows are aligned to 16 bits, though only 8 of them are used.
    for (int i = 0; i < 8; ++i) pattern[i] = (WORD)(0x5555 << (i & 1));
    HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
    HBRUSH h = hBitmap ? ::CreatePatternBrush(hBitmap) : nullptr;
    // The pattern brush has its own copy of the bitmap, so the bitmap can go.
    if (hBitmap) ::DeleteObject(hBitmap);
    return h;
  }();
  return hBrush;
}

CBrush* CDC::GetHalftoneBrush() {
  static CBrush* pBrush = [] {
    // Created once and not deleted, so the returned pointer stays usable. Callers share it and
    // must neither delete nor detach it.
    auto* p = new CBrush;
    p->Attach(AfxGetHalftoneBrush());
    return p;
  }();
  return pBrush;
}

// ---- Window DCs

CPaintDC::CPaintDC(HWND hWnd) : m_hWnd(hWnd) {
  memset(&m_ps, 0, sizeof(m_ps));
  // If BeginPaint fails, Attach refuses the null handle and the constructor throws. The destructor
  // below does not run then, so EndPaint is called only after a successful BeginPaint.
  if (!Attach(::BeginPaint(m_hWnd, &m_ps))) AfxThrowResourceException();
}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  // EndPaint has released the DC already. Detaching clears the handle, so the base destructor does
  // not try to delete it.
  Detach();
}

CClientDC::CClientDC(HWND hWnd) : m_hWnd(hWnd) {
  // A null window asks for the DC of the whole screen.
  if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}

// Detach runs first, as an argument, and supplies the handle. The DC thus leaves the map before it
// is released, and the base destructor finds nothing to delete.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(HWND hWnd) : m_hWnd(hWnd) {
  // Unlike CClientDC, this DC covers the entire window, frame and caption included, with its
  // origin at the window's upper left corner.
  if (!Attach(::GetWindowDC(m_hWnd))) AfxThrowResourceException();
}

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
