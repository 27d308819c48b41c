// Bitmap and alpha helpers every image-handling part of the toolkit uses:
// recognising PNG and 32-bit bitmaps, loading them from files and resources,
// copying, premultiplying, mirroring and splitting 32-bit bitmaps, scaling
// icons, and the own compositing paths used where the system's blending is
// missing or unreliable. A 32-bit bitmap is a one-plane BI_RGB DIB section
// with blue, green, red, alpha bytes; premultiplied colour bytes are
// colour * alpha / 255.
#pragma once

#include "platform/afx/afx_gdi.h"
#include "platform/resources/resources.h"

struct IPicture;

// Recognising.
BOOL IsPngFile(LPCTSTR lpszPath);
BOOL IsAlphaBitmapFile(LPCTSTR lpszPath);
BOOL IsPngResource(HMODULE hModule, LPCTSTR lpszName);
BOOL IsPngResource(UINT nIDResource);
BOOL IsAlphaBitmapResource(HMODULE hModule, LPCTSTR lpszName);
BOOL IsAlphaBitmapResource(UINT nIDResource);
BOOL IsComCtl6();
BOOL IsAlphaIcon(HICON hIcon);
CSize GetIconSize(HICON hIcon);

// Loading. Every HBITMAP returned belongs to the caller; null on failure.
HBITMAP LoadBitmapResource(LPCTSTR lpszName, BOOL* pbAlpha);
HBITMAP LoadBitmapResource(HMODULE hModule, LPCTSTR lpszName, BOOL* pbAlpha);
// PNG and BMP files, then whatever the system's picture loader decodes.
HBITMAP LoadBitmapFromFile(LPCTSTR lpszPath, BOOL* pbAlpha);
// A picture drawn upright into a 32-bit bitmap filled with the button face,
// its pixel size from its HIMETRIC size at the screen's resolution. Null for
// an empty picture or one that does not draw.
HBITMAP CreateBitmapFromPicture(IPicture* pPicture);
HBITMAP LoadAlphaBitmapResource(HMODULE hModule, LPCTSTR lpszName);
HBITMAP LoadAlphaBitmapResource(UINT nIDResource);
// The first 32-bit image of an .ico file whose width is nWidth (any width
// when 0), as a 32-bit bitmap.
HBITMAP LoadAlphaIconFile(LPCTSTR lpszPath, int nWidth);

// Creating and copying.
// A bottom-up 32-bit DIB section.
HBITMAP CreateBitmap32(HDC hDC, int nWidth, int nHeight, LPBYTE* ppBits);
// Tests only: while set, CreateBitmap32 asks the filter first and fails
// when it answers FALSE. Null restores plain creation.
using KTCreateBitmap32Filter = BOOL (*)(int nWidth, int nHeight);
void SetCreateBitmap32TestFilter(KTCreateBitmap32Filter pfnFilter);
// The pixels of a 32-bit DIB section, its size and its row order; FALSE for
// any other bitmap. Rows are read through KTDibRow, so callers need not care
// whether the section is top-down or bottom-up.
BOOL GetDibSection32(HBITMAP hBitmap, int* pWidth, int* pHeight, BOOL* pTopDown, LPBYTE* ppBits);
// Row y counted from the top of a width x height 32-bit pixel block.
inline LPBYTE KTDibRow(LPBYTE pBits, int nWidth, int nHeight, BOOL bTopDown, int y) {
  return pBits + (size_t)(bTopDown ? y : nHeight - 1 - y) * (size_t)nWidth * 4;
}
// A copy of a 32-bit bitmap's header (52 bytes: header and three masks) and
// pixels, both allocated with new[] for the caller to delete[].
BOOL GetBitmapBits32(HDC hDC, HBITMAP hBitmap, PBITMAPINFO* ppInfo, LPBYTE* ppBits, UINT* pnSize);
HBITMAP CopyAlphaBitmap(HBITMAP hBitmap, LPBYTE* ppBits = nullptr);
// A premultiplied copy. With pnDetect: start at -1 to learn whether the
// image has any alpha at all, at 0 to learn whether it has real
// translucency; when the answer is 0 the copy keeps the original pixels.
HBITMAP CreatePremultipliedBitmap(HBITMAP hBitmap, int* pnDetect = nullptr, LPBYTE* ppBits = nullptr);
HBITMAP CreateMirroredBitmap(HBITMAP hBitmap);
// Cuts a 32-bit bitmap into nCount parts of width / nCount; all or nothing.
BOOL SplitBitmap(HBITMAP hBitmap, int nCount, HBITMAP* pBitmaps);
HICON ScaleIcon(HICON hIcon, int nOldWidth, int nOldHeight, int nNewWidth);

// Blending.
// The own per-pixel compositing of premultiplied 32-bit pixels: each output
// colour is s + d * (255 - s.alpha) / 255, honouring right-to-left layouts.
BOOL AlphaBlendOwn(HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc);
// Colour-key copying with a mask, for systems without TransparentBlt.
BOOL TransparentBltOwn(HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc, COLORREF clrTransparent);
// Premultiplied per-pixel blending through the system's AlphaBlend.
BOOL AlphaBlendPremultiplied(HDC hdcDest, const RECT& rcDest, HDC hdcSrc, const RECT& rcSrc);
void DrawAlphaBitmap(HDC hDC, HBITMAP hBitmap, int x, int y, int cx, int cy, int xSrc = 0, int ySrc = 0,
                     int cxSrc = 0, int cySrc = 0);
void DrawIconScaled(HDC hDC, int x, int y, int cx, int cy, HICON hIcon);

// Single pixels and flattening.
COLORREF GetBitmapPixel(HBITMAP hBitmap, int x, int y);
COLORREF GetBitmapResourcePixel(UINT nIDResource, int x, int y);
// A 24-bit copy: pixels with alpha of at least 120 keep their colour (each
// byte * 255 >> 8), all others become clrBack.
HBITMAP FlattenAlphaBitmap(HBITMAP hBitmap, COLORREF clrBack);
HBITMAP LoadFlattenedBitmapResource(UINT nIDResource, COLORREF clrBack);
