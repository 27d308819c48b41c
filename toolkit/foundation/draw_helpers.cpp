#include "toolkit/foundation/draw_helpers.h"

#include <algorithm>

#include "platform/base/mbcs.h"
#include "toolkit/foundation/version_helpers.h"

CKTDrawHelpers::CKTDrawHelpers() {
  m_imageLibrary = ::LoadLibraryA("msimg32.dll");
  if (m_imageLibrary) {
    m_gradientFill = reinterpret_cast<GradientFillFn>(
        reinterpret_cast<void*>(::GetProcAddress(m_imageLibrary, "GradientFill")));
    m_alphaBlend = reinterpret_cast<AlphaBlendFn>(
        reinterpret_cast<void*>(::GetProcAddress(m_imageLibrary, "AlphaBlend")));
    m_transparentBlt = reinterpret_cast<TransparentBltFn>(
        reinterpret_cast<void*>(::GetProcAddress(m_imageLibrary, "TransparentBlt")));
  }
}

CKTDrawHelpers* GetDrawHelpers() {
  static CKTDrawHelpers* helpers = new CKTDrawHelpers;
  return helpers;
}

BOOL CKTDrawHelpers::InvokeGradientFill(HDC hDC, PTRIVERTEX pVertices, ULONG nVertices, PVOID pMesh,
                                        ULONG nMeshElements, ULONG dwMode) {
  if (!m_gradientFill) return FALSE;
  return m_gradientFill(hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

void CKTDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz) {
  if (!lpRect || ::IsRectEmpty(lpRect)) return;
  if (IsLowColorDC(pDC->GetSafeHdc()) || crFrom == crTo) {
    pDC->FillSolidRect(lpRect, crFrom);
  } else if (!m_gradientFill || (IsDCRightToLeft(pDC) && GetSystemVersion()->IsWin9x())) {
    GradientFillSlow(pDC, lpRect, crFrom, crTo, bHorz);
  } else {
    GradientFillFast(pDC, lpRect, crFrom, crTo, bHorz);
  }
}

void CKTDrawHelpers::GradientFillFast(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz) {
  TRIVERTEX vert[2] = {};
  vert[0].x = lpRect->left;
  vert[0].y = lpRect->top;
  vert[0].Red = (COLOR16)(GetRValue(crFrom) << 8);
  vert[0].Green = (COLOR16)(GetGValue(crFrom) << 8);
  vert[0].Blue = (COLOR16)(GetBValue(crFrom) << 8);
  vert[1].x = lpRect->right;
  vert[1].y = lpRect->bottom;
  vert[1].Red = (COLOR16)(GetRValue(crTo) << 8);
  vert[1].Green = (COLOR16)(GetGValue(crTo) << 8);
  vert[1].Blue = (COLOR16)(GetBValue(crTo) << 8);
  GRADIENT_RECT rect = {0, 1};
  InvokeGradientFill(pDC->GetSafeHdc(), vert, 2, &rect, 1, bHorz ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void CKTDrawHelpers::GradientFillSlow(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz) {
  int cx = std::max((int)(lpRect->right - lpRect->left), 1);
  int cy = std::max((int)(lpRect->bottom - lpRect->top), 1);
  CRect rcClip;
  pDC->GetClipBox(&rcClip);
  CRect rcDraw(*lpRect);
  if (!rcClip.IsRectEmpty()) rcDraw.IntersectRect(rcDraw, rcClip);
  if (bHorz) {
    for (int x = rcDraw.left; x < rcDraw.right; ++x) {
      COLORREF clr = BlendColorsAlpha(crFrom, crTo, 1.0 - (double)(x - lpRect->left) / cx);
      pDC->FillSolidRect(x, rcDraw.top, 1, rcDraw.Height(), clr);
    }
  } else {
    for (int y = rcDraw.top; y < rcDraw.bottom; ++y) {
      COLORREF clr = BlendColorsAlpha(crFrom, crTo, 1.0 - (double)(y - lpRect->top) / cy);
      pDC->FillSolidRect(rcDraw.left, y, rcDraw.Width(), 1, clr);
    }
  }
}

void CKTDrawHelpers::GradientFillRegion(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz,
                                        LPCRECT lpClip) {
  if (!lpClip) {
    GradientFill(pDC, lpRect, crFrom, crTo, bHorz);
    return;
  }
  CRect rc(*lpRect);
  COLORREF from = crFrom, to = crTo;
  if (bHorz) {
    rc.top = std::max(rc.top, lpClip->top);
    rc.bottom = std::min(rc.bottom, lpClip->bottom);
    if (lpClip->right <= lpRect->left || lpClip->left >= lpRect->right) return;
    double width = lpRect->right - lpRect->left;
    if (lpClip->left > lpRect->left) {
      rc.left = lpClip->left;
      from = BlendColorsAlpha(crFrom, crTo, (lpRect->right - lpClip->left) / width);
    }
    if (lpClip->right < lpRect->right) {
      rc.right = lpClip->right;
      to = BlendColorsAlpha(crFrom, crTo, (lpRect->right - lpClip->right) / width);
    }
  } else {
    rc.left = std::max(rc.left, lpClip->left);
    rc.right = std::min(rc.right, lpClip->right);
    if (lpClip->bottom <= lpRect->top || lpClip->top >= lpRect->bottom) return;
    double height = lpRect->bottom - lpRect->top;
    if (lpClip->top > lpRect->top) {
      rc.top = lpClip->top;
      from = BlendColorsAlpha(crFrom, crTo, (lpRect->bottom - lpClip->top) / height);
    }
    if (lpClip->bottom < lpRect->bottom) {
      rc.bottom = lpClip->bottom;
      to = BlendColorsAlpha(crFrom, crTo, (lpRect->bottom - lpClip->bottom) / height);
    }
  }
  GradientFill(pDC, rc, from, to, bHorz);
}

void CKTDrawHelpers::GradientFillColor(CDC* pDC, LPCRECT lpRect, const CKTPaintManagerColorGradient* pGrc,
                                       BOOL bHorz, LPCRECT lpClip) {
  COLORREF from = pGrc->clrStart, to = pGrc->clrEnd;
  if (pGrc->fFactor == 0.5f) {
    GradientFillRegion(pDC, lpRect, from, to, bHorz, lpClip);
    return;
  }
  COLORREF mid = BlendColorsAlpha(from, to, pGrc->fFactor);
  CRect first(*lpRect), second(*lpRect);
  if (bHorz) {
    first.right = lpRect->right - (lpRect->right - lpRect->left) / 2;
    second.left = first.right;
  } else {
    first.bottom = lpRect->bottom - (lpRect->bottom - lpRect->top) / 2;
    second.top = first.bottom;
  }
  GradientFillRegion(pDC, first, from, mid, bHorz, lpClip);
  GradientFillRegion(pDC, second, mid, to, bHorz, lpClip);
}

void CKTDrawHelpers::ExcludeCorners(CDC* pDC, CRect rc) {
  pDC->ExcludeClipRect(rc.left, rc.top, rc.left + 1, rc.top + 1);
  pDC->ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
  pDC->ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
  pDC->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
}

// ---- Colour arithmetic ---------------------------------------------------

COLORREF BlendColorsAlpha(COLORREF clrA, COLORREF clrB, double dAlpha) {
  auto mix = [dAlpha](int a, int b) { return std::min((int)((1.0 - dAlpha) * b + dAlpha * a), 255); };
  return RGB(mix(GetRValue(clrA), GetRValue(clrB)), mix(GetGValue(clrA), GetGValue(clrB)),
             mix(GetBValue(clrA), GetBValue(clrB)));
}

COLORREF DarkenColor(long lScale, COLORREF clr) {
  int k = 255 - (int)lScale;
  return RGB(::MulDiv(GetRValue(clr), k, 255), ::MulDiv(GetGValue(clr), k, 255), ::MulDiv(GetBValue(clr), k, 255));
}

COLORREF LightenColor(long lScale, COLORREF clr) {
  auto up = [lScale](int c) { return c + ::MulDiv(255 - c, (int)lScale, 255); };
  return RGB(up(GetRValue(clr)), up(GetGValue(clr)), up(GetBValue(clr)));
}

DWORD RGBtoHSL(COLORREF clr) {
  int r = GetRValue(clr), g = GetGValue(clr), b = GetBValue(clr);
  int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  int sum = mx + mn;
  int l = (sum + 1) / 2;
  int h, s;
  if (mx == mn) {
    h = 255;
    s = 0;
  } else {
    int d = mx - mn;
    s = l < 127 ? ((d + 1) * 256) / sum : (d * 256) / (512 - sum);
    if (r == mx) h = ((g - b) * 256) / d;
    else if (g == mx) h = ((b - r) * 256) / d + 512;
    else h = ((r - g) * 256) / d + 1024;
    h /= 6;
    if (h < 0) h += 256;
  }
  h = std::min(h * 239 / 255, 239);
  s = std::min(s * 240 / 255, 240);
  l = std::min(l * 240 / 255, 240);
  return (DWORD)(h | (s << 8) | (l << 16));
}

int HueToRGB(int m1, int m2, int h) {
  if (h < 0) h += 255;
  if (h >= 256) h -= 255;
  int d = (m2 - m1) / 255;
  int value;
  if (6 * h < 255) value = m1 + h * d * 6;
  else if (2 * h < 255) value = m2;
  else if (3 * h < 510) value = m1 + d * (170 - h) * 6;
  else value = m1;
  return value / 255;
}

COLORREF HSLtoRGB(DWORD dwHSL) {
  int H = (int)(dwHSL & 0xFF) * 255 / 239;
  int S = (int)((dwHSL >> 8) & 0xFF) * 255 / 240;
  int L = (int)((dwHSL >> 16) & 0xFF) * 255 / 240;
  if (S == 0) return RGB(std::min(L, 255), std::min(L, 255), std::min(L, 255));
  int m2 = L <= 127 ? L * (S + 255) : (L + S - L * S / 255) * 255;
  int m1 = L * 510 - m2;
  int r = std::min(HueToRGB(m1, m2, H + 85), 255);
  int g = std::min(HueToRGB(m1, m2, H), 255);
  int b = std::min(HueToRGB(m1, m2, H - 85), 255);
  return RGB(std::max(r, 0), std::max(g, 0), std::max(b, 0));
}

void RGBtoHSLDouble(COLORREF clr, double* h, double* s, double* l) {
  double r = GetRValue(clr) / 255.0, g = GetGValue(clr) / 255.0, b = GetBValue(clr) / 255.0;
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  *l = (mx + mn) / 2;
  if (mx == mn) {
    *h = *s = 0;
    return;
  }
  double d = mx - mn;
  *s = *l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  double hue;
  if (r == mx) hue = (g - b) / d;
  else if (g == mx) hue = 2 + (b - r) / d;
  else hue = 4 + (r - g) / d;
  hue /= 6;
  if (hue < 0) hue += 1;
  *h = hue;
}

double HueToRGBDouble(double m1, double m2, double h) {
  if (h < 0) h += 1;
  if (h > 1) h -= 1;
  if (6 * h < 1) return m1 + (m2 - m1) * 6 * h;
  if (2 * h < 1) return m2;
  if (3 * h < 2) return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
  return m1;
}

COLORREF HSLtoRGBDouble(double h, double s, double l) {
  if (s == 0) {
    BYTE v = (BYTE)(int)(l * 255);
    return RGB(v, v, v);
  }
  double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
  double m1 = 2 * l - m2;
  auto ch = [&](double hue) { return (BYTE)(int)(HueToRGBDouble(m1, m2, hue) * 255); };
  return RGB(ch(h + 1.0 / 3.0), ch(h), ch(h - 1.0 / 3.0));
}

BOOL IsLowColorDC(HDC hDC) { return GetColorManager()->IsLowColor(hDC); }

// ---- Drawing -------------------------------------------------------------

void DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr) {
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, clr);
  CBrush brush;
  brush.CreateSolidBrush(clr);
  HGDIOBJ oldPen = ::SelectObject(pDC->GetSafeHdc(), pen.GetSafeHandle());
  HGDIOBJ oldBrush = ::SelectObject(pDC->GetSafeHdc(), brush.GetSafeHandle());
  DrawTriangle(pDC, pt0, pt1, pt2);
  ::SelectObject(pDC->GetSafeHdc(), oldBrush);
  ::SelectObject(pDC->GetSafeHdc(), oldPen);
}

void DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2) {
  POINT pts[3] = {pt0, pt1, pt2};
  pDC->Polygon(pts, 3);
}

BOOL DrawLine(CDC* pDC, int x, int y, int cx, int cy, COLORREF clr) {
  if (!pDC || !pDC->GetSafeHdc()) return FALSE;
  HPEN pen = ::CreatePen(PS_SOLID, 1, clr);
  HGDIOBJ old = ::SelectObject(pDC->GetSafeHdc(), pen);
  pDC->MoveTo(x, y);
  pDC->LineTo(x + cx, y + cy);
  ::SelectObject(pDC->GetSafeHdc(), old);
  ::DeleteObject(pen);
  return TRUE;
}

void AveragePixels(CDC* pDC, const POINT* pPoints, int nCount) {
  for (int i = 0; i + 1 < nCount; i += 2) {
    POINT pt = pPoints[i], off = pPoints[i + 1];
    COLORREF a = pDC->GetPixel(pt.x, pt.y);
    COLORREF b = pDC->GetPixel(pt.x + off.x, pt.y + off.y);
    pDC->SetPixel(pt.x, pt.y,
                  RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                      (GetBValue(a) + GetBValue(b)) / 2));
  }
}

namespace {

typedef DWORD(WINAPI* PFNGETLAYOUT)(HDC);
typedef DWORD(WINAPI* PFNSETLAYOUT)(HDC, DWORD);

// Looked up once; a failed lookup is not retried.
template <class F>
F LayoutEntry(LPCSTR name) {
  HMODULE hGdi = ::GetModuleHandleA("GDI32.DLL");
  return hGdi ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(hGdi, name))) : nullptr;
}

PFNGETLAYOUT GetLayoutEntry() {
  static PFNGETLAYOUT fn = LayoutEntry<PFNGETLAYOUT>("GetLayout");
  return fn;
}

PFNSETLAYOUT SetLayoutEntry() {
  static PFNSETLAYOUT fn = LayoutEntry<PFNSETLAYOUT>("SetLayout");
  return fn;
}

}  // namespace

BOOL IsDCRightToLeft(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc() || !GetLayoutEntry()) return FALSE;
  return GetLayoutEntry()(pDC->GetSafeHdc()) != 0;
}

void SetDCLayout(CDC* pDC, DWORD dwLayout) {
  if (pDC && pDC->GetSafeHdc() && SetLayoutEntry()) SetLayoutEntry()(pDC->GetSafeHdc(), dwLayout);
}

// ---- Fonts ---------------------------------------------------------------

namespace {

int CALLBACK FindFaceProc(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM lParam) {
  return _mbsicmp((const unsigned char*)lf->lfFaceName, (const unsigned char*)lParam) == 0 ? 0 : 1;
}

}  // namespace

BOOL FontExists(LPCSTR lpszFaceName) {
  if (!lpszFaceName || !*lpszFaceName) return FALSE;
  HWND hDesktop = ::GetDesktopWindow();
  HDC hDC = ::GetWindowDC(hDesktop);
  if (!hDC) return FALSE;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  int result = ::EnumFontFamiliesExA(hDC, &lf, (FONTENUMPROCA)FindFaceProc, (LPARAM)lpszFaceName, 0);
  ::ReleaseDC(hDesktop, hDC);
  return result == 0;
}

CString GetDefaultGuiFontFace() {
  LOGFONTA lf{};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  return lf.lfFaceName;
}

CString GetDefaultFontFaceName(BOOL bPreferTahoma) {
  LOGFONTA lf{};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  if (lf.lfCharSet > 2 && GetSystemVersion()->IsWin2000OrLater() && _stricmp(lf.lfFaceName, "MS Shell Dlg") != 0)
    return lf.lfFaceName;
  if (bPreferTahoma && FontExists("Tahoma")) return "Tahoma";
  if (!FontExists("Arial")) return lf.lfFaceName;
  return "Arial";
}
