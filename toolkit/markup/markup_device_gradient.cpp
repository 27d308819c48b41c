// Linear gradients: the sorted table of stops both device contexts build,
// and the GDI device context's software fill. The fill computes colours
// into a 32-bit DIB of the rectangle's size, but only over the part the
// DC's clip box shows, one colour per row for a vertical gradient and one
// row in total for a horizontal one, and copies that part to the DC.
#include <algorithm>

#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_device_context.h"
#include "toolkit/markup/markup_internal.h"

std::vector<KTMarkupGradientEntry> KTMarkupSortedStops(const CKTMarkupLinearGradientBrush* pBrush) {
  std::vector<KTMarkupGradientEntry> stops;
  const CKTMarkupGradientStops* pStops = pBrush ? pBrush->GetGradientStops() : nullptr;
  if (!pStops) return stops;
  for (int i = 0; i < pStops->GetCount(); ++i)
    if (const CKTMarkupGradientStop* pStop = MarkupDynamicCast<CKTMarkupGradientStop>(pStops->GetItem(i)))
      stops.push_back({pStop->GetColor(), pStop->GetOffset(), i});
  std::stable_sort(stops.begin(), stops.end(),
                   [](const KTMarkupGradientEntry& a, const KTMarkupGradientEntry& b) { return a.offset < b.offset; });
  return stops;
}

void KTMarkupGradientPoints(const CKTMarkupLinearGradientBrush* pBrush, double* pStartX, double* pStartY,
                            double* pEndX, double* pEndY) {
  *pStartX = *pStartY = 0;
  *pEndX = *pEndY = 1;
  if (const CKTMarkupPoint* pStart =
          MarkupDynamicCast<CKTMarkupPoint>(pBrush->GetValue(CKTMarkupLinearGradientBrush::m_pStartPointProperty))) {
    *pStartX = pStart->GetX();
    *pStartY = pStart->GetY();
  }
  if (const CKTMarkupPoint* pEnd =
          MarkupDynamicCast<CKTMarkupPoint>(pBrush->GetValue(CKTMarkupLinearGradientBrush::m_pEndPointProperty))) {
    *pEndX = pEnd->GetX();
    *pEndY = pEnd->GetY();
  }
}

namespace {

// The colour of the gradient parameter t as a DIB pixel (0x00RRGGBB).
DWORD ColorAt(const std::vector<KTMarkupGradientEntry>& stops, double t) {
  COLORREF clr;
  if (t <= stops.front().offset) {
    clr = KT_MARKUP_RGB(stops.front().clr);
  } else if (t >= stops.back().offset) {
    clr = KT_MARKUP_RGB(stops.back().clr);
  } else {
    size_t i = 1;
    while (i < stops.size() && !(stops[i].offset > t && stops[i].offset != stops[i - 1].offset)) ++i;
    assert(i < stops.size() && "a parameter inside the stops lies between two of them");
    const KTMarkupGradientEntry& prev = stops[i - 1];
    const KTMarkupGradientEntry& cur = stops[i];
    const double r = (cur.offset - t) / (cur.offset - prev.offset);
    const auto mix = [r](int a, int b) { return (int)(r * a + (1 - r) * b); };
    clr = RGB(mix(GetRValue(prev.clr), GetRValue(cur.clr)), mix(GetGValue(prev.clr), GetGValue(cur.clr)),
              mix(GetBValue(prev.clr), GetBValue(cur.clr)));
  }
  return ((DWORD)GetRValue(clr) << 16) | ((DWORD)GetGValue(clr) << 8) | GetBValue(clr);
}

}  // namespace

void CKTMarkupDeviceContext::FillGradient(const RECT& rc, const CKTMarkupLinearGradientBrush* pBrush) {
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  if (cx < 1 || cy < 1) return;
  std::vector<KTMarkupGradientEntry> stops = KTMarkupSortedStops(pBrush);
  if (stops.empty()) return;
  if (stops.size() == 1) {
    FillSolid(rc, KT_MARKUP_RGB(stops.front().clr));
    return;
  }

  // 1. The points scaled to the rectangle.
  double sx, sy, ex, ey;
  KTMarkupGradientPoints(pBrush, &sx, &sy, &ex, &ey);
  sx *= cx, sy *= cy, ex *= cx, ey *= cy;
  if (sx == ex && sy == ey) return;

  // 2. The visible part, in the rectangle's coordinates.
  RECT rcClip = {0, 0, 0, 0};
  ::GetClipBox(m_hOutputDC, &rcClip);
  ::OffsetRect(&rcClip, -rc.left, -rc.top);
  RECT rcVisible;
  const RECT rcWhole = {0, 0, cx, cy};
  if (!::IntersectRect(&rcVisible, &rcClip, &rcWhole)) return;

  // 3. The bitmap.
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(m_hOutputDC, cx, cy, &pBits);
  if (!hBitmap || !pBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return;
  }

  // 4.-6. The colours of the visible part.
  const double dx = ex - sx, dy = ey - sy, lengthSquared = dx * dx + dy * dy;
  const auto parameter = [&](int x, int y) { return ((x - sx) * dx + (y + 1 - sy) * dy) / lengthSquared; };
  const auto row = [&](int y) { return reinterpret_cast<DWORD*>(KTDibRow(pBits, cx, cy, FALSE, y)); };
  const int nVisibleWidth = rcVisible.right - rcVisible.left;
  if (sx == ex) {
    for (int y = rcVisible.top; y < rcVisible.bottom; ++y)
      std::fill_n(row(y) + rcVisible.left, nVisibleWidth, ColorAt(stops, parameter(0, y)));
  } else if (sy == ey) {
    DWORD* pFirst = row(rcVisible.top) + rcVisible.left;
    for (int x = rcVisible.left; x < rcVisible.right; ++x)
      pFirst[x - rcVisible.left] = ColorAt(stops, parameter(x, rcVisible.top));
    for (int y = rcVisible.top + 1; y < rcVisible.bottom; ++y)
      std::copy_n(pFirst, nVisibleWidth, row(y) + rcVisible.left);
  } else {
    for (int y = rcVisible.top; y < rcVisible.bottom; ++y) {
      DWORD* pRow = row(y);
      for (int x = rcVisible.left; x < rcVisible.right; ++x) pRow[x] = ColorAt(stops, parameter(x, y));
    }
  }

  // 7. The visible part onto the DC.
  HDC hMemDC = ::CreateCompatibleDC(m_hOutputDC);
  HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
  ::BitBlt(m_hOutputDC, rc.left + rcVisible.left, rc.top + rcVisible.top, nVisibleWidth,
           rcVisible.bottom - rcVisible.top, hMemDC, rcVisible.left, rcVisible.top, SRCCOPY);
  ::SelectObject(hMemDC, hOld);
  ::DeleteDC(hMemDC);
  ::DeleteObject(hBitmap);
}
