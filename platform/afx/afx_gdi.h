// The class library's drawing objects: CGdiObject owns one drawing-layer
// handle (deleted with the object unless detached), and CPen, CBrush, CFont,
// CBitmap, CRgn and CPalette add the typed creation and query calls.
// FromHandle finds the object that attached a handle, or a temporary wrapper
// that lives until the thread's temporaries are deleted (DeleteTempMap).
#pragma once

#include "platform/afx/afx_object.h"
#include "platform/afx/afx_types.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"

class CDC;

namespace platform {
// True when a member function was reached through a null pointer, which the
// library's GetSafe* members and handle conversions answer with null. The
// check is hidden from the optimiser, which would otherwise drop it.
inline bool AfxIsNullThis(const void* self) {
  asm("" : "+r"(self));
  return self == nullptr;
}
}  // namespace platform

#ifndef PLATFORM_COLORMAP_DEFINED
#define PLATFORM_COLORMAP_DEFINED
// One colour replacement of a mapped bitmap.
struct COLORMAP {
  COLORREF from;
  COLORREF to;
};
typedef COLORMAP* LPCOLORMAP;
#define CMB_MASKED 0x02
#endif

class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)
 public:
  CGdiObject() = default;
  ~CGdiObject() override;

  HGDIOBJ m_hObject = nullptr;

  operator HGDIOBJ() const { return platform::AfxIsNullThis(this) ? nullptr : m_hObject; }
  HGDIOBJ GetSafeHandle() const { return platform::AfxIsNullThis(this) ? nullptr : m_hObject; }

  // The wrapper of the handle's own kind (a CPen for a pen, ...).
  static CGdiObject* FromHandle(HGDIOBJ hObject);
  static void DeleteTempMap();
  // FALSE for a null handle, or when this object already holds one.
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();

  // Deletes the handle (stock objects survive, as the drawing layer keeps them).
  BOOL DeleteObject();

  int GetObject(int nCount, LPVOID lpObject) const;
  UINT GetObjectType() const;
  BOOL CreateStockObject(int nIndex);
  BOOL UnrealizeObject();
  BOOL operator==(const CGdiObject& obj) const { return obj.m_hObject == m_hObject; }
  BOOL operator!=(const CGdiObject& obj) const { return obj.m_hObject != m_hObject; }
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  static CPen* FromHandle(HPEN hPen);

  CPen() = default;
  // These throw CResourceException when the pen cannot be made.
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = nullptr);

  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
  BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                 const DWORD* lpStyle = nullptr);
  BOOL CreatePenIndirect(LPLOGPEN lpLogPen);

  operator HPEN() const { return (HPEN)(platform::AfxIsNullThis(this) ? nullptr : m_hObject); }
  int GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }
  int GetExtLogPen(EXTLOGPEN* pLogPen) { return GetObject(sizeof(EXTLOGPEN), pLogPen); }
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  static CBrush* FromHandle(HBRUSH hBrush);

  CBrush() = default;
  // These throw CResourceException when the brush cannot be made.
  explicit CBrush(COLORREF crColor);
  CBrush(int nIndex, COLORREF crColor);
  explicit CBrush(class CBitmap* pBitmap);

  BOOL CreateSolidBrush(COLORREF crColor);
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
  BOOL CreatePatternBrush(class CBitmap* pBitmap);
  BOOL CreateDIBPatternBrush(HGLOBAL hPackedDIB, UINT nUsage);
  BOOL CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage);
  // Attaches the shared system-colour brush (deleting it is harmless).
  BOOL CreateSysColorBrush(int nIndex);

  operator HBRUSH() const { return (HBRUSH)(platform::AfxIsNullThis(this) ? nullptr : m_hObject); }
  int GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  static CFont* FromHandle(HFONT hFont);

  BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
  // nPointSize in tenths of a point, converted through the DC's vertical
  // resolution and mapping (the screen's when pDC is null).
  BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
  // lfHeight in tenths of a point.
  BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);

  operator HFONT() const { return (HFONT)(platform::AfxIsNullThis(this) ? nullptr : m_hObject); }
  int GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  static CBitmap* FromHandle(HBITMAP hBitmap);

  // Bitmap resources of the program (see platform::SetAfxResourceFinder).
  BOOL LoadBitmap(LPCTSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource);
  // One of the system's OBM_ bitmaps.
  BOOL LoadOEMBitmap(UINT nIDBitmap);
  // A bitmap resource with its button colours (black, dark grey, light grey,
  // white) replaced by the current system colours, or by lpColorMap's pairs.
  BOOL LoadMappedBitmap(UINT nIDBitmap, UINT nFlags = 0, LPCOLORMAP lpColorMap = nullptr, int nMapSize = 0);
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap);
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);

  operator HBITMAP() const { return (HBITMAP)(platform::AfxIsNullThis(this) ? nullptr : m_hObject); }
  int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
  DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
  DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
  CSize SetBitmapDimension(int nWidth, int nHeight);
  CSize GetBitmapDimension() const;
};

class CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)
 public:
  static CPalette* FromHandle(HPALETTE hPalette);

  BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
  BOOL CreateHalftonePalette(CDC* pDC);

  operator HPALETTE() const { return (HPALETTE)(platform::AfxIsNullThis(this) ? nullptr : m_hObject); }
  int GetEntryCount();
  UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const;
  // The entry closest to crColor (squared distance in RGB), or CLR_INVALID.
  UINT GetNearestPaletteIndex(COLORREF crColor) const;
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  static CRgn* FromHandle(HRGN hRgn);

  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT lpRect);
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
  BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);
  BOOL CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode);
  BOOL CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode);
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
  BOOL CreateFromPath(CDC* pDC);
  BOOL CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData);

  void SetRectRgn(int x1, int y1, int x2, int y2);
  void SetRectRgn(LPCRECT lpRect);
  int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
  int CopyRgn(const CRgn* pRgnSrc);
  BOOL EqualRgn(const CRgn* pRgn) const;
  int OffsetRgn(int x, int y);
  int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
  int GetRgnBox(LPRECT lpRect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
  BOOL RectInRegion(LPCRECT lpRect) const;
  int GetRegionData(LPRGNDATA lpRgnData, int nCount) const;

  operator HRGN() const { return (HRGN)(platform::AfxIsNullThis(this) ? nullptr : m_hObject); }
};

namespace platform {
// Where the library looks for a program resource (the class library's
// resource-handle search, which the application object installs); by default
// the main module.
typedef HINSTANCE (*AfxResourceFinder)(LPCSTR lpszName, LPCSTR lpszType);
AfxResourceFinder SetAfxResourceFinder(AfxResourceFinder finder);
HINSTANCE AfxFindGdiResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
}  // namespace platform
