// The drawing-object wrappers and their handle map.
#include "platform/afx/afx_gdi.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <vector>

#include "platform/afx/afx_dc.h"
#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_handlemap.h"
#include "platform/kernel/globalmem.h"
#include "platform/kernel/mathapi.h"
#include "platform/kernel/modules.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"

// CGdiObject alone can be created through its runtime class. The derived kinds register type
// information only, so GdiFromHandle hands the map its own maker, New<T>.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace platform {
namespace {

// Clears the field directly instead of calling Detach, because a temporary wrapper is made without
// an entry in the permanent map. With the field null, the DeleteObject call in the destructor
// returns at once and the system handle survives.
void DetachGdi(CObject* p) { static_cast<CGdiObject*>(p)->m_hObject = nullptr; }
// The constructor is constexpr, so the map is ready before any dynamic initialisation, and static
// drawing objects can attach handles during start-up.
AfxHandleMap g_gdiMap(&DetachGdi);

template <class T>
CObject* New() {
  return new T;
}

template <class T>
T* GdiFromHandle(HGDIOBJ h) {
  auto* p = static_cast<T*>(g_gdiMap.FromHandle(h, T::GetThisClass(), &New<T>));
  // A wrapper just made by New<T> has no handle yet and gets it here; one that already holds a
  // handle is left alone.
  if (p && !p->m_hObject) p->m_hObject = h;
  return p;
}

std::atomic<AfxResourceFinder> g_finder{nullptr};

}  // namespace

AfxResourceFinder SetAfxResourceFinder(AfxResourceFinder finder) { return g_finder.exchange(finder); }

HINSTANCE AfxFindGdiResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
  // Loads the pointer once, so the test and the call use the same finder even if another thread
  // swaps it in between.
  AfxResourceFinder finder = g_finder.load();
  if (finder) return finder(lpszName, lpszType);
  return GetModuleHandleA(nullptr);
}

}  // namespace platform

// ---- CGdiObject

CGdiObject::~CGdiObject() { DeleteObject(); }

// Picks the wrapper class from the system's own view of the handle, not from the object that
// attached it. If a plain CGdiObject attached a pen, the look-up asks for a CPen, the permanent
// object is not one, and the caller gets a temporary CPen instead.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
  using platform::GdiFromHandle;
  if (!hObject) return nullptr;
  switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return GdiFromHandle<CPen>(hObject);
    case OBJ_BRUSH: return GdiFromHandle<CBrush>(hObject);
    case OBJ_FONT: return GdiFromHandle<CFont>(hObject);
    case OBJ_BITMAP: return GdiFromHandle<CBitmap>(hObject);
    case OBJ_PAL: return GdiFromHandle<CPalette>(hObject);
    case OBJ_REGION: return GdiFromHandle<CRgn>(hObject);
    default: return GdiFromHandle<CGdiObject>(hObject);
  }
}

void CGdiObject::DeleteTempMap() { platform::g_gdiMap.DeleteTemp(); }

// Takes ownership only when it returns TRUE. The creation methods pass their system call's result
// straight in, so a failed call arrives as null and comes back as FALSE.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  ASSERT(m_hObject == nullptr);
  if (!hObject || m_hObject) return FALSE;
  m_hObject = hObject;
  // If another object later attaches the same handle, as can happen with stock objects, its entry
  // replaces this one, and RemovePermanent leaves the newer entry alone when this object detaches.
  platform::g_gdiMap.SetPermanent(hObject, this);
  return TRUE;
}

// Gives the handle to the caller, who becomes responsible for deleting it. The object is empty
// afterwards and can attach again.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) platform::g_gdiMap.RemovePermanent(h, this);
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detaching first removes the map entry while the handle is still valid. The other way round,
  // the system could reuse the value for a new object and a look-up would find this one. The
  // object ends up empty even if the system call fails.
  return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
  if (!m_hObject) return 0;
  return ::GetObjectA(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const { return m_hObject ? (UINT)::GetObjectType(m_hObject) : 0; }

BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

BOOL CGdiObject::UnrealizeObject() { return m_hObject && ::UnrealizeObject(m_hObject); }

// ---- CPen

CPen* CPen::FromHandle(HPEN hPen) { return platform::GdiFromHandle<CPen>(hPen); }

// A constructor cannot report failure by value, so it throws. The base part is already built with
// a null handle, and its destructor then has nothing to delete.
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
  if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}

CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle) {
  if (!CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle)) AfxThrowResourceException();
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle) {
  return Attach(::ExtCreatePen((DWORD)nPenStyle, (DWORD)nWidth, pLogBrush, (DWORD)nStyleCount, lpStyle));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }

// ---- CBrush

CBrush* CBrush::FromHandle(HBRUSH hBrush) { return platform::GdiFromHandle<CBrush>(hBrush); }

CBrush::CBrush(COLORREF crColor) {
  if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}

CBrush::CBrush(int nIndex, COLORREF crColor) {
  if (!CreateHatchBrush(nIndex, crColor)) AfxThrowResourceException();
}

CBrush::CBrush(CBitmap* pBitmap) {
  if (!CreatePatternBrush(pBitmap)) AfxThrowResourceException();
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
  return lpLogBrush && Attach(::CreateBrushIndirect(lpLogBrush));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
  HBITMAP hbm = (HBITMAP)(pBitmap ? pBitmap->m_hObject : nullptr);
  return hbm && Attach(::CreatePatternBrush(hbm));
}

BOOL CBrush::CreateDIBPatternBrush(HGLOBAL hPackedDIB, UINT nUsage) {
  if (!hPackedDIB) return FALSE;
  const void* p = ::GlobalLock(hPackedDIB);
  if (!p) return FALSE;
  // Keeps the result instead of returning it, so the memory is unlocked on success and failure
  // alike.
  BOOL ok = Attach(::CreateDIBPatternBrushPt(p, nUsage));
  ::GlobalUnlock(hPackedDIB);
  return ok;
}

BOOL CBrush::CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage) {
  return lpPackedDIB && Attach(::CreateDIBPatternBrushPt(lpPackedDIB, nUsage));
}

BOOL CBrush::CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }

// ---- CFont

CFont* CFont::FromHandle(HFONT hFont) { return platform::GdiFromHandle<CFont>(hFont); }

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
  return lpLogFont && Attach(::CreateFontIndirectA(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
  return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                              nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
  LOGFONT logFont;
  memset(&logFont, 0, sizeof(logFont));
  // The zeroed structure would select ANSI_CHARSET, whose value is 0, so the default set is chosen
  // explicitly.
  logFont.lfCharSet = DEFAULT_CHARSET;
  logFont.lfHeight = nPointSize;
  if (lpszFaceName) {
    strncpy(logFont.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  }
  return CreatePointFontIndirect(&logFont, pDC);
}

// For 12 points at 96 dpi with the default mapping, lfHeight 120 becomes MulDiv(96, 120, 720) = 16
// pixels and the font is made with height -16. The caller's structure is untouched because a copy
// is changed.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
  if (!lpLogFont) return FALSE;
  HDC hDC = pDC ? pDC->m_hAttribDC : ::GetDC(nullptr);
  LOGFONT logFont = *lpLogFont;
  // Tenths of a point (720 to the inch) to device pixels, then to logical
  // units through the DC's mapping, measured from the logical origin.
  POINT pt = {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), logFont.lfHeight, 720)};
  ::DPtoLP(hDC, &pt, 1);
  // Subtracting the mapped origin removes any offset in the mapping. If it shifts y by 100, the
  // two points give 116 and 100, and the height is still 16.
  POINT ptOrg = {0, 0};
  ::DPtoLP(hDC, &ptOrg, 1);
  // A negative height asks for character height rather than cell height. The abs keeps the sign
  // right in mappings whose y axis points up.
  logFont.lfHeight = -abs(pt.y - ptOrg.y);
  if (!pDC) ::ReleaseDC(nullptr, hDC);
  return CreateFontIndirect(&logFont);
}

// ---- CBitmap

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) { return platform::GdiFromHandle<CBitmap>(hBitmap); }

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
  if (!lpszResourceName) return FALSE;
  HINSTANCE hInst = platform::AfxFindGdiResourceHandle(lpszResourceName, RT_BITMAP);
  return Attach(::LoadBitmapA(hInst, lpszResourceName));
}

// The id travels in the pointer value, so id 0 becomes a null name and is refused by the other
// overload.
BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }

BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCE(nIDBitmap))); }

// Reads the resource as 32-bit pixels, swaps matching colours and writes the result to a new
// screen-compatible bitmap. Only that one is attached; the loaded original is deleted once its
// pixels are read.
BOOL CBitmap::LoadMappedBitmap(UINT nIDBitmap, UINT /*nFlags*/, LPCOLORMAP lpColorMap, int nMapSize) {
  LPCSTR name = MAKEINTRESOURCE(nIDBitmap);
  HINSTANCE hInst = platform::AfxFindGdiResourceHandle(name, RT_BITMAP);
  HBITMAP hbmSrc = ::LoadBitmapA(hInst, name);
  if (!hbmSrc) return FALSE;
  BITMAP bm;
  if (!::GetObjectA(hbmSrc, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) {
    ::DeleteObject(hbmSrc);
    return FALSE;
  }
  COLORMAP standard[] = {
      {RGB(0, 0, 0), ::GetSysColor(COLOR_BTNTEXT)},
      {RGB(128, 128, 128), ::GetSysColor(COLOR_BTNSHADOW)},
      {RGB(192, 192, 192), ::GetSysColor(COLOR_BTNFACE)},
      {RGB(255, 255, 255), ::GetSysColor(COLOR_BTNHIGHLIGHT)},
  };
  if (!lpColorMap || nMapSize <= 0) {
    lpColorMap = standard;
    nMapSize = (int)(sizeof(standard) / sizeof(standard[0]));
  }

  BITMAPINFO bmi;
  memset(&bmi, 0, sizeof(bmi));
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = bm.bmWidth;
  // A negative height asks for rows from the top down. The same header serves the read and the
  // write, so the rows go back where they came from.
  bmi.bmiHeader.biHeight = -bm.bmHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  // At 32 bits a pixel no row needs padding, so width times height RGBQUADs hold the image
  // exactly: 16 by 15 gives 240 elements, or 960 bytes.
  std::vector<RGBQUAD> bits((size_t)bm.bmWidth * (size_t)bm.bmHeight);
  HDC hScreen = ::GetDC(nullptr);
  BOOL ok = ::GetDIBits(hScreen, hbmSrc, 0, (UINT)bm.bmHeight, bits.data(), &bmi, DIB_RGB_COLORS) != 0;
  ::DeleteObject(hbmSrc);
  if (ok) {
    for (RGBQUAD& q : bits) {
      COLORREF c = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
      for (int i = 0; i < nMapSize; ++i) {
        if ((lpColorMap[i].from & 0xFFFFFF) == c) {
          q.rgbRed = GetRValue(lpColorMap[i].to);
          q.rgbGreen = GetGValue(lpColorMap[i].to);
          q.rgbBlue = GetBValue(lpColorMap[i].to);
          // The first matching pair wins; a later pair with the same from colour is ignored.
          break;
        }
      }
    }
    HBITMAP hbm = ::CreateCompatibleBitmap(hScreen, bm.bmWidth, bm.bmHeight);
    ok = hbm && ::SetDIBits(hScreen, hbm, 0, (UINT)bm.bmHeight, bits.data(), &bmi, DIB_RGB_COLORS) != 0;
    if (ok) ok = Attach(hbm);
    // Attach leaves a refused handle with its caller, so the new bitmap is freed here if writing
    // or attaching failed.
    if (!ok && hbm) ::DeleteObject(hbm);
  }
  ::ReleaseDC(nullptr, hScreen);
  return ok;
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
  return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) {
  return lpBitmap && Attach(::CreateBitmapIndirect(lpBitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
  return Attach(::CreateDiscardableBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits) {
  return m_hObject ? (DWORD)::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits) : 0;
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
  return m_hObject ? (DWORD)::GetBitmapBits((HBITMAP)m_hObject, (LONG)dwCount, lpBits) : 0;
}

CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight) {
  SIZE size = {0, 0};
  if (m_hObject) ::SetBitmapDimensionEx((HBITMAP)m_hObject, nWidth, nHeight, &size);
  return size;
}

CSize CBitmap::GetBitmapDimension() const {
  SIZE size = {0, 0};
  if (m_hObject) ::GetBitmapDimensionEx((HBITMAP)m_hObject, &size);
  return size;
}

// ---- CPalette

CPalette* CPalette::FromHandle(HPALETTE hPalette) { return platform::GdiFromHandle<CPalette>(hPalette); }

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) {
  return lpLogPalette && Attach(::CreatePalette(lpLogPalette));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC) {
  return Attach(::CreateHalftonePalette(pDC ? pDC->m_hDC : nullptr));
}

int CPalette::GetEntryCount() {
  WORD nEntries = 0;
  if (!GetObject(sizeof(WORD), &nEntries)) return 0;
  return nEntries;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
  return m_hObject ? ::GetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors) : 0;
}

// Compares the palette's entries one by one. For RGB(250, 0, 0) against pure reds of 255 and 192,
// the distances are 25 and 3364, so the first is chosen.
UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const {
  if (!m_hObject) return CLR_INVALID;
  // With no buffer the call returns just the number of entries, which sizes the vector.
  UINT n = ::GetPaletteEntries((HPALETTE)m_hObject, 0, 0, nullptr);
  if (n == 0) return CLR_INVALID;
  std::vector<PALETTEENTRY> entries(n);
  n = ::GetPaletteEntries((HPALETTE)m_hObject, 0, n, entries.data());
  UINT best = CLR_INVALID;
  long bestDistance = 0;
  for (UINT i = 0; i < n; ++i) {
    long dr = (long)entries[i].peRed - GetRValue(crColor);
    long dg = (long)entries[i].peGreen - GetGValue(crColor);
    long db = (long)entries[i].peBlue - GetBValue(crColor);
    long d = dr * dr + dg * dg + db * db;
    // The first entry is taken unconditionally, and the strict comparison keeps the lower index on
    // a tie.
    if (best == CLR_INVALID || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// ---- CRgn

CRgn* CRgn::FromHandle(HRGN hRgn) { return platform::GdiFromHandle<CRgn>(hRgn); }

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return lpRect && Attach(::CreateRectRgnIndirect(lpRect)); }

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect) {
  return lpRect && Attach(::CreateEllipticRgnIndirect(lpRect));
}

BOOL CRgn::CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode) {
  return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

BOOL CRgn::CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode) {
  return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
  return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

BOOL CRgn::CreateFromPath(CDC* pDC) { return pDC && Attach(::PathToRegion(pDC->m_hDC)); }

BOOL CRgn::CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData) {
  // The nCount test also keeps a negative value from turning into a huge size in the DWORD cast.
  return pRgnData && nCount > 0 && Attach(::ExtCreateRegion(lpXForm, (DWORD)nCount, pRgnData));
}

// Changes the attached region in place, so the handle and its map entry stay the same. With no
// region attached it does nothing.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
  if (m_hObject) ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT lpRect) {
  if (lpRect) SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// Stores the result in this object's own region, which must already exist, since nothing is
// created or attached here. The return value is the system's region kind, or ERROR.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
  return ::CombineRgn((HRGN)m_hObject, (HRGN)(pRgn1 ? pRgn1->m_hObject : nullptr),
                      (HRGN)(pRgn2 ? pRgn2->m_hObject : nullptr), nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc) {
  return ::CombineRgn((HRGN)m_hObject, (HRGN)(pRgnSrc ? pRgnSrc->m_hObject : nullptr), nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const {
  return pRgn && ::EqualRgn((HRGN)m_hObject, (HRGN)pRgn->m_hObject);
}

int CRgn::OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }

int CRgn::GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox((HRGN)m_hObject, lpRect); }

BOOL CRgn::PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }

BOOL CRgn::RectInRegion(LPCRECT lpRect) const { return lpRect && ::RectInRegion((HRGN)m_hObject, lpRect); }

// A null lpRgnData asks for the size needed, so a caller can allocate a buffer and call again.
int CRgn::GetRegionData(LPRGNDATA lpRgnData, int nCount) const {
  return (int)::GetRegionData((HRGN)m_hObject, (DWORD)nCount, lpRgnData);
}
