// The drawing functions of gdi32 and msimg32: objects, DCs, coordinates,
// clipping, lines and shapes, blits, bitmaps, regions and text.
#pragma once

#include "platform/gdi/gdidefs.h"

// Objects.
HGDIOBJ GetStockObject(int i);
// Returns the object that was selected before, which the caller keeps and selects again before
// deleting its own. For a region the result is a complexity code instead of a handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// An object should be out of every device context before it is deleted.
BOOL DeleteObject(HGDIOBJ h);
DWORD GetObjectType(HGDIOBJ h);
// The count is the buffer size in bytes. The A and W forms differ for fonts, where the result is a
// LOGFONTA or a LOGFONTW.
int GetObjectA(HGDIOBJ h, int c, LPVOID pv);
int GetObjectW(HGDIOBJ h, int c, LPVOID pv);
// Unsuffixed names map to the ANSI form here without checking UNICODE. As a plain macro it also
// renames any other identifier spelled GetObject in code that includes this header.
#define GetObject GetObjectA
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
BOOL UnrealizeObject(HGDIOBJ h);

// The width is in logical units, and 0 asks for a line one device pixel wide whatever the mapping.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
// The last two arguments are the count and the array of dash and gap lengths, and matter only with
// PS_USERSTYLE.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD cStyle, const DWORD* pstyle);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP hbm);
// A packed DIB is one block of memory with the header, colour table and pixels following each
// other. The usage value tells whether the table holds colours or palette indices.
HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
// The colour shows only while the stock DC_BRUSH is selected; the pen pair below works likewise
// with DC_PEN.
COLORREF SetDCBrushColor(HDC hdc, COLORREF c);
COLORREF GetDCBrushColor(HDC hdc);
COLORREF SetDCPenColor(HDC hdc, COLORREF c);
COLORREF GetDCPenColor(HDC hdc);

HPALETTE CreatePalette(const LOGPALETTE* plpal);
// Selecting a palette does not yet map its colours to the device. RealizePalette has to follow.
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pe);
UINT GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries, LPPALETTEENTRY pe);
COLORREF GetNearestColor(HDC hdc, COLORREF c);
HPALETTE CreateHalftonePalette(HDC hdc);

// DCs.
HDC CreateCompatibleDC(HDC hdc);
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devmode);
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const void* devmode);
#define CreateDC CreateDCA
// An information context answers queries about a device and is not meant for drawing.
HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devmode);
#define CreateIC CreateICA
// Meant for contexts made by the Create functions. Select the original objects back first, so that
// the caller's own can be deleted.
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
// A positive number names a level returned by SaveDC, and a negative one counts back from the
// latest. With three saved levels, -1 undoes the last save, while 1 returns to the first and drops
// the two above it.
BOOL RestoreDC(HDC hdc, int nSavedDC);
int GetDeviceCaps(HDC hdc, int index);
BOOL GetDCOrgEx(HDC hdc, LPPOINT ppt);

COLORREF SetBkColor(HDC hdc, COLORREF c);
COLORREF GetBkColor(HDC hdc);
// Decides whether the gaps in text cells, hatched brushes and dashed pens are filled with the
// background colour or left alone.
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF c);
COLORREF GetTextColor(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);
int SetArcDirection(HDC hdc, int dir);
int GetArcDirection(HDC hdc);
// Moves the point where brush patterns start tiling. Areas painted separately match at the seam
// only if they share this origin.
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT pt);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt);
DWORD SetLayout(HDC hdc, DWORD layout);
DWORD GetLayout(HDC hdc);

// Coordinates.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
// Extents take effect only in the MM_ISOTROPIC and MM_ANISOTROPIC modes. Their ratio to the window
// extents gives the scale.
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL GetViewportExtEx(HDC hdc, LPSIZE sz);
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL GetWindowExtEx(HDC hdc, LPSIZE sz);
// Multiplies before dividing: an extent of 100 with xn 3 and xd 2 becomes 150.
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old);
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old);
// Converts the array in place, so callers that still need the logical points must copy them first.
BOOL LPtoDP(HDC hdc, LPPOINT pts, int c);
BOOL DPtoLP(HDC hdc, LPPOINT pts, int c);

// Clipping.
int SelectClipRgn(HDC hdc, HRGN hrgn);
// With RGN_COPY a null region removes the clipping; the other modes need a real one.
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode);
int IntersectClipRect(HDC hdc, int l, int t, int r, int b);
int ExcludeClipRect(HDC hdc, int l, int t, int r, int b);
int OffsetClipRgn(HDC hdc, int x, int y);
int GetClipBox(HDC hdc, LPRECT rc);
// Copies into a region the caller has already created. The result is 1 for a region, 0 for no
// clipping and -1 for failure, not the complexity codes that GetClipBox returns.
int GetClipRgn(HDC hdc, HRGN hrgn);
int GetMetaRgn(HDC hdc, HRGN hrgn);
// Folds the current clip region into the meta region and then clears the clip, so later clip
// changes cannot reach outside it.
int SetMetaRgn(HDC hdc);
int GetRandomRgn(HDC hdc, HRGN hrgn, INT i);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rc);
int SelectClipPath(HDC hdc, int mode);

// Regions.
HRGN CreateRectRgn(int l, int t, int r, int b);
HRGN CreateRectRgnIndirect(const RECT* rc);
HRGN CreateEllipticRgn(int l, int t, int r, int b);
HRGN CreateEllipticRgnIndirect(const RECT* rc);
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h);
HRGN CreatePolygonRgn(const POINT* pts, int c, int mode);
HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polys, int mode);
// The destination must be an existing region and may be one of the sources. The result is a
// complexity code, so an empty outcome is NULLREGION and only ERROR means failure.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN hrgn, int x, int y);
BOOL PtInRegion(HRGN hrgn, int x, int y);
BOOL RectInRegion(HRGN hrgn, const RECT* rc);
int GetRgnBox(HRGN hrgn, LPRECT rc);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL SetRectRgn(HRGN hrgn, int l, int t, int r, int b);
// The size varies with the number of rectangles, so callers first pass a null buffer to learn how
// many bytes to allocate.
DWORD GetRegionData(HRGN hrgn, DWORD count, LPRGNDATA data);
HRGN ExtCreateRegion(const XFORM* xf, DWORD count, const RGNDATA* data);
BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h);
BOOL PaintRgn(HDC hdc, HRGN hrgn);
BOOL InvertRgn(HDC hdc, HRGN hrgn);

// Lines and shapes.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c);
// Reports only success, for callers that do not need the colour actually set.
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF c);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
// Draws up to but not including the end point, then makes that point the current position. Joined
// lines therefore do not paint the shared pixel twice.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* pts, int c);
// Starts at the current position and moves it to the last point, whereas Polyline neither reads
// nor changes it.
BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD c);
BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys);
BOOL Polygon(HDC hdc, const POINT* pts, int c);
BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys);
// Needs 3n + 1 points, so 7 points make two curves. PolyBezierTo starts from the current position
// and needs 3n.
BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD c);
BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD c);
// The right and bottom edges are excluded in the default graphics mode: 0 to 10 covers pixels 0 to
// 9.
BOOL Rectangle(HDC hdc, int l, int t, int r, int b);
BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h);
BOOL Ellipse(HDC hdc, int l, int t, int r, int b);
// The last four arguments are two points that set the directions of the start and end rays from
// the centre. They need not lie on the ellipse.
BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL ArcTo(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL AngleArc(HDC hdc, int x, int y, DWORD r, FLOAT start, FLOAT sweep);
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF c, UINT type);
BOOL FloodFill(HDC hdc, int x, int y, COLORREF c);

// Paths.
BOOL BeginPath(HDC hdc);
// The path has to be closed off here before it can be stroked, filled or turned into a region.
BOOL EndPath(HDC hdc);
BOOL AbortPath(HDC hdc);
BOOL CloseFigure(HDC hdc);
BOOL StrokePath(HDC hdc);
BOOL FillPath(HDC hdc);
// Stroking and filling each use up the path, so doing both needs this single call rather than the
// two above.
BOOL StrokeAndFillPath(HDC hdc);
BOOL FlattenPath(HDC hdc);
BOOL WidenPath(HDC hdc);
HRGN PathToRegion(HDC hdc);
int GetPath(HDC hdc, LPPOINT pts, LPBYTE types, int c);

// Bitmaps and blits.
HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
// The format follows what the context has selected. A fresh memory context holds a monochrome
// bitmap, so passing it here gives a monochrome result.
HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h);
HBITMAP CreateDiscardableBitmap(HDC hdc, int w, int h);
// Hands back a pointer to the pixels through bits. That memory goes away with the bitmap when no
// section handle was supplied.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* bih, DWORD init, const void* bits,
                       const BITMAPINFO* bmi, UINT usage);
LONG GetBitmapBits(HBITMAP hbm, LONG cb, LPVOID bits);
LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* bits);
BOOL SetBitmapDimensionEx(HBITMAP hbm, int w, int h, LPSIZE old);
BOOL GetBitmapDimensionEx(HBITMAP hbm, LPSIZE sz);
// A null bits pointer asks only for the bitmap's format in bmi. The bitmap should not be selected
// into a device context during the call.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO bmi, UINT usage);
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi,
              UINT usage);
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT start,
                      UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage);
int StretchDIBits(HDC hdc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                  int hSrc, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop);
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
// There is no source here, so only raster operations that use the pattern and destination make
// sense.
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop);
BOOL MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, HBITMAP mask, int xm, int ym,
             DWORD rop);
// With per-pixel alpha the source colours must already be multiplied by their alpha, or
// translucent edges come out too bright.
BOOL AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION bf);
BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                    UINT transparent);
BOOL GradientFill(HDC hdc, PTRIVERTEX verts, ULONG nVerts, PVOID mesh, ULONG nMesh, ULONG mode);
// Finishes batched drawing, which is needed before a program touches the pixels of a DIB section
// directly.
BOOL GdiFlush();

// Fonts and text.
HFONT CreateFontA(int h, int w, int esc, int orient, int weight, DWORD italic, DWORD underline,
                  DWORD strike, DWORD charset, DWORD outPrec, DWORD clipPrec, DWORD quality,
                  DWORD pitch, LPCSTR face);
HFONT CreateFontW(int h, int w, int esc, int orient, int weight, DWORD italic, DWORD underline,
                  DWORD strike, DWORD charset, DWORD outPrec, DWORD clipPrec, DWORD quality,
                  DWORD pitch, LPCWSTR face);
#define CreateFont CreateFontA
HFONT CreateFontIndirectA(const LOGFONTA* lf);
HFONT CreateFontIndirectW(const LOGFONTW* lf);
#define CreateFontIndirect CreateFontIndirectA
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR s, int c);
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR s, int c);
#define TextOut TextOutA
// The optional dx array gives the advance of each character in place of the font's own widths. The
// count is in characters, not bytes, for the W form.
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT opts, const RECT* rc, LPCSTR s, UINT c, const INT* dx);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT opts, const RECT* rc, LPCWSTR s, UINT c, const INT* dx);
#define ExtTextOut ExtTextOutA
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR s, int c, LPSIZE sz);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR s, int c, LPSIZE sz);
#define GetTextExtentPoint32 GetTextExtentPoint32A
BOOL GetTextExtentPointA(HDC hdc, LPCSTR s, int c, LPSIZE sz);
BOOL GetTextExtentPointW(HDC hdc, LPCWSTR s, int c, LPSIZE sz);
#define GetTextExtentPoint GetTextExtentPointA
// Reports through fit how many characters stay within maxExtent, and through dx the running width
// after each, so one call can find a line break.
BOOL GetTextExtentExPointA(HDC hdc, LPCSTR s, int c, int maxExtent, LPINT fit, LPINT dx, LPSIZE sz);
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR s, int c, int maxExtent, LPINT fit, LPINT dx, LPSIZE sz);
#define GetTextExtentExPoint GetTextExtentExPointA
BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm);
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm);
#define GetTextMetrics GetTextMetricsA
BOOL GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL GetCharWidthW(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths);
#define GetCharWidth GetCharWidthA
#define GetCharWidth32 GetCharWidth32A
BOOL GetCharABCWidthsA(HDC hdc, UINT first, UINT last, LPABC abc);
BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, LPABC abc);
#define GetCharABCWidths GetCharABCWidthsA
int GetTextFaceA(HDC hdc, int c, LPSTR name);
int GetTextFaceW(HDC hdc, int c, LPWSTR name);
#define GetTextFace GetTextFaceA
UINT GetTextCharset(HDC hdc);
// The callback stops the enumeration by returning 0, and its last value becomes the result of the
// call.
int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lf, FONTENUMPROCA proc, LPARAM lp, DWORD flags);
int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lf, FONTENUMPROCW proc, LPARAM lp, DWORD flags);
#define EnumFontFamiliesEx EnumFontFamiliesExA
int EnumFontFamiliesA(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lp);
int EnumFontFamiliesW(HDC hdc, LPCWSTR family, FONTENUMPROCW proc, LPARAM lp);
#define EnumFontFamilies EnumFontFamiliesA
