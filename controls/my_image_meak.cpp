/*
 * Blends and copies images one pixel at a time through GetPixel and SetPixel, so the cost grows
 * with the rectangle's area. The rectangle is in destination coordinates and excludes its right
 * and bottom edges, while source and mask are read from their own origin. The blends limit the
 * percentage first and then mix each channel; the keyed variants skip only exact matches of the
 * key. Two further routines shape a layered window and build a GDI+ outline.
 */
#include "controls/my_image_meak.h"

#include <algorithm>

namespace {

// Integer weighted average, truncated: from 200 to 100 at 25 percent is (15000 + 2500) / 100 =
// 175. The percentage must already lie within 0..100, or the cast to BYTE could wrap.
BYTE Mix(int from, int to, int percent) { return (BYTE)((from * (100 - percent) + to * percent) / 100); }

COLORREF MixColor(COLORREF from, COLORREF to, int percent) {
  return RGB(Mix(GetRValue(from), GetRValue(to), percent), Mix(GetGValue(from), GetGValue(to), percent),
             Mix(GetBValue(from), GetBValue(to), percent));
}

int Clamp(int percent) { return std::clamp(percent, 0, 100); }

typedef BOOL(WINAPI* SetLayeredWindowAttributesFn)(HWND, COLORREF, BYTE, DWORD);

}  // namespace

void MyImageMeak::BlendColorMasked(CDC* pDC, const CRect& rect, COLORREF color, int percent, CDC* pMaskDC,
                                   COLORREF key) {
  percent = Clamp(percent);
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      // The mask only decides which pixels are touched; its own colours never enter the blend.
      if (pMaskDC->GetPixel(x - rect.left, y - rect.top) == key) continue;
      pDC->SetPixel(x, y, MixColor(pDC->GetPixel(x, y), color, percent));
    }
}

void MyImageMeak::BlendImage(CDC* pDC, const CRect& rect, CDC* pSrcDC, int percent) {
  percent = Clamp(percent);
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x)
      pDC->SetPixel(x, y, MixColor(pDC->GetPixel(x, y), pSrcDC->GetPixel(x - rect.left, y - rect.top), percent));
}

void MyImageMeak::BlendImageKeyed(CDC* pDC, const CRect& rect, CDC* pSrcDC, int percent, COLORREF key) {
  percent = Clamp(percent);
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const COLORREF src = pSrcDC->GetPixel(x - rect.left, y - rect.top);
      if (src == key) continue;
      pDC->SetPixel(x, y, MixColor(pDC->GetPixel(x, y), src, percent));
    }
}

void MyImageMeak::CopyImageKeyed(CDC* pDC, const CRect& rect, CDC* pSrcDC, COLORREF key) {
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const COLORREF src = pSrcDC->GetPixel(x - rect.left, y - rect.top);
      if (src != key) pDC->SetPixel(x, y, src);
    }
}

CRect MyImageMeak::GetScreenRect(CDC* pDC) {
  return CRect(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
}

BOOL MyImageMeak::ShapeWindowToBitmap(CWnd* pWnd, CBitmap* pBitmap) {
  BITMAP bm{};
  if (!pWnd || !pBitmap || !pBitmap->GetBitmap(&bm)) return FALSE;
  // Looked up at run time: older systems have no layered windows.
  auto setLayered = reinterpret_cast<SetLayeredWindowAttributesFn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetLayeredWindowAttributes")));
  if (!setLayered) return FALSE;
  pWnd->SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  CClientDC dc(pWnd);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(pBitmap);
  // Each pixel of exactly this colour turns transparent, not just the corner, so the colour must
  // not occur inside the visible shape.
  const COLORREF key = mem.GetPixel(0, 0);
  pWnd->ModifyStyleEx(0, WS_EX_LAYERED);
  // The alpha argument of 0 has no effect, because only LWA_COLORKEY is passed.
  setLayered(pWnd->m_hWnd, key, 0, LWA_COLORKEY);
  dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
  return TRUE;
}

Gdiplus::GraphicsPath* MyImageMeak::MakeRoundRect(const Gdiplus::Point& corner1,
                                                  const Gdiplus::Point& corner2, int percent) {
  const int left = std::min(corner1.X, corner2.X), right = std::max(corner1.X, corner2.X);
  const int top = std::min(corner1.Y, corner2.Y), bottom = std::max(corner1.Y, corner2.Y);
  percent = Clamp(percent);
  // The corner ellipse's size; at 100 the four arcs meet and make an ellipse.
  const int cx = (right - left) * percent / 100, cy = (bottom - top) * percent / 100;
  auto* path = new Gdiplus::GraphicsPath();
  if (!path) return nullptr;
  // This also catches sizes that truncate to zero: a width of 9 at 10 percent gives cx 0.
  if (cx <= 0 || cy <= 0) {
    path->AddRectangle(Gdiplus::Rect(left, top, right - left, bottom - top));
    return path;
  }
  // Clockwise from the top left; each arc is joined to the previous by the
  // straight edge between them.
  path->AddArc(left, top, cx, cy, 180, 90);
  // An arc is given by its ellipse's bounding box, so the box starts one ellipse width in: right
  // 100 and cx 20 put it at 80..100, touching the edge.
  path->AddArc(right - cx, top, cx, cy, 270, 90);
  path->AddArc(right - cx, bottom - cy, cx, cy, 0, 90);
  path->AddArc(left, bottom - cy, cx, cy, 90, 90);
  path->CloseFigure();
  return path;
}
