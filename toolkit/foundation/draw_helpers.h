// Stateless drawing and window utilities shared by every painter: gradient
// fills (through msimg32 where present, else line by line), colour
// arithmetic, right-to-left layout, small shapes, fonts and window helpers.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/kernel/mathapi.h"
#include "toolkit/foundation/color_manager.h"

// The three function pointers share their parameter lists with AlphaBlend, TransparentBlt and
// GradientFill of the Windows image library. They start out null, so code that calls through one
// must first know that it was filled in.
class CKTDrawHelpers {
 public:
  CKTDrawHelpers();
  virtual ~CKTDrawHelpers() = default;

  // The parameters match GradientFillFn one for one, so the vertex array, mesh and mode can go on
  // to m_gradientFill unchanged.
  BOOL InvokeGradientFill(HDC hDC, PTRIVERTEX pVertices, ULONG nVertices, PVOID pMesh, ULONG nMeshElements,
                          ULONG dwMode);
  void GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz);
  void GradientFillRegion(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz, LPCRECT lpClip);
  void GradientFillColor(CDC* pDC, LPCRECT lpRect, const CKTPaintManagerColorGradient* pGrc, BOOL bHorz,
                         LPCRECT lpClip = nullptr);
  void GradientFillSlow(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz);
  void GradientFillFast(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz);
  static void ExcludeCorners(CDC* pDC, CRect rc);

  // These types must agree with the exported functions in both parameters and WINAPI calling
  // convention. An address looked up at run time is cast to them, and the compiler cannot check
  // that cast.
  typedef BOOL(WINAPI* AlphaBlendFn)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
  typedef BOOL(WINAPI* TransparentBltFn)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);
  typedef BOOL(WINAPI* GradientFillFn)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

  AlphaBlendFn m_alphaBlend = nullptr;
  TransparentBltFn m_transparentBlt = nullptr;
  GradientFillFn m_gradientFill = nullptr;
  // Function addresses taken from a module are valid only while it stays loaded, so this handle
  // must not be freed while the pointers above are in use.
  HMODULE m_imageLibrary = nullptr;
};

CKTDrawHelpers* GetDrawHelpers();

// Colour arithmetic.
COLORREF BlendColorsAlpha(COLORREF clrA, COLORREF clrB, double dAlpha);
COLORREF DarkenColor(long lScale, COLORREF clr);
COLORREF LightenColor(long lScale, COLORREF clr);
// Packed hue (low byte, 0..239), saturation and luminance (0..240).
DWORD RGBtoHSL(COLORREF clr);
// Expects the packed layout described above, with hue in the low byte, not a COLORREF, although
// both are plain 32-bit integers and the compiler accepts either.
COLORREF HSLtoRGB(DWORD dwHSL);
int HueToRGB(int m1, int m2, int h);
void RGBtoHSLDouble(COLORREF clr, double* h, double* s, double* l);
COLORREF HSLtoRGBDouble(double h, double s, double l);
double HueToRGBDouble(double m1, double m2, double h);
BOOL IsLowColorDC(HDC hDC);

// Drawing.
void DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr);
void DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2);
BOOL DrawLine(CDC* pDC, int x, int y, int cx, int cy, COLORREF clr);
void AveragePixels(CDC* pDC, const POINT* pPoints, int nCount);
BOOL IsDCRightToLeft(CDC* pDC);
void SetDCLayout(CDC* pDC, DWORD dwLayout);

// Windows and text.
BOOL IsTopLevelParentActive(HWND hWnd);
// TME_LEAVE asks for a single WM_MOUSELEAVE, after which tracking has to be requested again. The
// hover time matters only when TME_HOVER is among the flags.
BOOL TrackMouse(HWND hWnd, DWORD dwFlags = TME_LEAVE, DWORD dwHoverTime = HOVER_DEFAULT);
BOOL GetIconTitleLogFont(LOGFONT* pLogFont);
CSize DialogUnitsToPixels(int x, int y);
void MirrorArrowKey(CWnd* pWnd, UINT* pnChar);
void ScreenToWindowPoint(CWnd* pWnd, POINT* pPoint);
BOOL RegisterWndClass(HINSTANCE hInstance, LPCSTR lpszClassName, UINT nClassStyle, HICON hIcon = nullptr,
                      HBRUSH hbrBackground = nullptr);
void GetWindowTextString(HWND hWnd, CString& strText);
void StripAmpersands(CString& strText);
// Works in the caller's buffer, which must therefore be writable and not a string literal.
void StripAmpersands(LPSTR lpszText);
BOOL TakeParentSnapshot(CWnd* pWnd, CBitmap* pBitmap);
BOOL DrawParentBackground(CDC* pDC, CWnd* pWnd, CBitmap* pBitmap);
COLORREF GetBitmapTransparentColor(HBITMAP hBitmap);
HICON CreateIconFromBitmap(HBITMAP hBitmap);
void SetClickOutsideHook(CWnd* pWnd);

// The cursor position in a window's client coordinates.
class CKTClientCursorPos : public CPoint {
 public:
  // The object is an ordinary CPoint and does not follow later mouse movement; construct a new one
  // for a fresh position.
  explicit CKTClientCursorPos(CWnd* pWnd);
};

// Fonts.
BOOL FontExists(LPCSTR lpszFaceName);
CString GetDefaultGuiFontFace();
CString GetDefaultFontFaceName(BOOL bPreferTahoma = FALSE);

// Bar positions of the command bars.
inline BOOL IsVerticalBarPosition(int nPosition) { return nPosition == 2 || nPosition == 3; }
// Differs from the test above only for position 5, which counts as vertical here.
inline BOOL IsVerticalOrPopupBarPosition(int nPosition) {
  return nPosition == 2 || nPosition == 3 || nPosition == 5;
}
// Position 4 passes this test but fails the next one.
inline BOOL IsDockedOrFloatingBarPosition(int nPosition) { return nPosition != 0 && nPosition != 5; }
// Position 5 passes here although the previous test rejects it, so the two are not
// interchangeable: each leaves out 0 and one other value.
inline BOOL IsNotFloatingBarPosition(int nPosition) { return nPosition != 0 && nPosition != 4; }
