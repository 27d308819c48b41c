// The zoom slider: a horizontal scroll bar drawn as a track line with tick
// marks, round minus and plus buttons for its arrows and a pentagon thumb.
#include <cmath>

#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

constexpr int kSliderButton = 16;    // arrow width and bar height
constexpr int kSliderThumb = 11;     // fixed thumb length
constexpr int kTickInset = 6;        // ticks keep off the track's ends
constexpr int kTickRise = 3;         // a mark starts this far above the track line
constexpr int kThumbWidth = 8;
constexpr int kThumbHeight = 13;
constexpr int kThumbShoulder = 9;    // where the pentagon's sides turn to its point
constexpr int kSignLength = 8;
constexpr int kSignThickness = 2;

COLORREF SysColor(int nIndex) { return ToolkitColor(static_cast<UINT>(nIndex)); }

// Without a fill colour the stock null brush is selected, so only the outline is drawn. The old
// pen and brush go back before the local ones are destroyed, because a GDI object must not be
// deleted while it is selected.
void Polygon(CDC* pDC, const POINT* pts, int nCount, COLORREF clrPen, const COLORREF* pclrFill) {
  CPen pen(PS_SOLID, 1, clrPen);
  CPen* pOldPen = pDC->SelectObject(&pen);
  CBrush brush;
  if (pclrFill) brush.CreateSolidBrush(*pclrFill);
  CBrush* pOldBrush =
      pDC->SelectObject(pclrFill ? &brush : CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH))));
  pDC->Polygon(pts, nCount);
  pDC->SelectObject(pOldBrush);
  pDC->SelectObject(pOldPen);
}

}  // namespace

// The base class sets its metrics first; the slider's fixed sizes then replace them. In the other
// order they would be lost.
void CKTSliderPaintManager::RefreshMetrics() {
  CKTScrollBarPaintManager::RefreshMetrics();
  m_cxHScroll = kSliderButton;
  m_cyHScroll = kSliderButton;
  m_nThumbLength = kSliderThumb;
}

// Paints from back to front: track, ticks, buttons, then the thumb over the track. A vertical bar
// is not drawn at all.
void CKTSliderPaintManager::DrawScrollBar(CDC* pDC, CKTScrollBase* pScrollBar) {
  const SCROLLBARPOSINFO& spi = pScrollBar->GetGeometry();
  if (spi.bVertical) return;
  int nPressed = 0, nHot = 0;
  GetPressedAndHot(pScrollBar, nPressed, nHot);
  // There is something to scroll only when the range holds more positions than one page: 0 to 100
  // is 101 positions. The result decides only whether the thumb is drawn.
  const BOOL bEnabled = spi.nMax - spi.nMin + 1 > spi.nPage && pScrollBar->IsScrollBarEnabled();
  const COLORREF clrFace = SysColor(COLOR_BTNFACE);
  const COLORREF clrShadow = SysColor(COLOR_BTNSHADOW);
  const COLORREF clrHighlight = SysColor(COLOR_BTNHIGHLIGHT);
  const int nTop = spi.nCrossStart, nBottom = spi.nCrossEnd;

  // The track line.
  const int yTrack = (nTop + nBottom - 2) / 2;
  const int nTrackLeft = spi.nFirstArrowEdge, nTrackRight = spi.nSecondArrowEdge;
  pDC->FillSolidRect(nTrackLeft, yTrack, nTrackRight - nTrackLeft, 1, clrShadow);
  pDC->FillSolidRect(nTrackLeft, yTrack + 1, nTrackRight - nTrackLeft, 1, clrHighlight);

  // Tick marks.
  auto mark = [&](int x) {
    // With the track at y 10, u is 7: the shadow column covers rows 7 to 10 and 12 to 13, leaving
    // out row 11, the track's highlight line. The highlight column to its right covers rows 8 to
    // 14.
    const int u = yTrack - kTickRise;
    pDC->FillSolidRect(x, u, 1, 4, clrShadow);
    pDC->FillSolidRect(x, u + 5, 1, 2, clrShadow);
    pDC->FillSolidRect(x + 1, u + 1, 1, 7, clrHighlight);
  };
  // The range test also keeps the division below from dividing by zero.
  if (pScrollBar->GetTicks() && spi.nMin < spi.nMax) {
    const int nLeft = nTrackLeft + kTickInset;
    const int nWidth = nTrackRight - kTickInset - nLeft;
    for (int i = 0; i < pScrollBar->GetTickCount(); ++i) {
      // Scales the tick's value to pixels, multiplying before dividing: for a width of 100 and a
      // range of 0 to 200, a tick at 50 lands at offset 25.
      const double dOffset = nWidth * (pScrollBar->GetTicks()[i] - spi.nMin) / (spi.nMax - spi.nMin);
      // Ticks outside the range are skipped. The mark is two pixels wide, so it starts one pixel
      // to the left and straddles the position.
      if (dOffset >= 0 && dOffset <= nWidth) mark(static_cast<int>(dOffset) + nLeft - 1);
    }
  } else {
    // Without ticks, or with an empty range, a single mark shows the middle of the track.
    mark((nTrackLeft + nTrackRight - 2) / 2);
  }

  // The minus and plus buttons.
  struct Button {
    int nStart, nEnd, nPart;
  } buttons[] = {{spi.nBarStart, spi.nFirstArrowEdge, ktScrollPartFirstArrow},
                 {spi.nSecondArrowEdge, spi.nBarEnd, ktScrollPartSecondArrow}};
  for (const Button& b : buttons) {
    const int nSide = b.nEnd - b.nStart;
    // A square as high as the arrow is wide, centred across the bar: with a side of 16 in a bar
    // from 0 to 20 it runs from 2 to 18.
    CRect rc(b.nStart, (nTop + nBottom - nSide) / 2, b.nEnd, (nTop + nBottom - nSide) / 2 + nSide);
    const COLORREF clrFill = nHot == b.nPart ? clrHighlight : clrFace;
    CKTPaintManager::FillAntialiasedCircle(pDC, rc, clrShadow, clrFill);
    // The highlight ring, one pixel shorter at the right and bottom, leaves the shadow showing
    // there and makes the button look raised. A pressed button goes without it and looks flat.
    if (nPressed != b.nPart) {
      CRect rcInner = rc;
      rcInner.DeflateRect(0, 0, 1, 1);
      CKTPaintManager::FillAntialiasedCircle(pDC, rcInner, clrHighlight, clrFill);
    }
    const CPoint ptCentre = rc.CenterPoint();
    // Both buttons get the horizontal stroke; the second arrow's extra vertical stroke turns the
    // minus into a plus.
    pDC->FillSolidRect(ptCentre.x - kSignLength / 2, ptCentre.y - kSignThickness / 2, kSignLength, kSignThickness,
                       RGB(0, 0, 0));
    if (b.nPart == ktScrollPartSecondArrow)
      pDC->FillSolidRect(ptCentre.x - kSignThickness / 2, ptCentre.y - kSignLength / 2, kSignThickness, kSignLength,
                         RGB(0, 0, 0));
  }

  // The thumb.
  if (!bEnabled) return;
  // Centres the 8-pixel pentagon in the thumb's extent: for 40 to 51, u is (91 - 8) / 2 = 41.
  const int u = (spi.nThumbStart + spi.nThumbEnd - kThumbWidth) / 2;
  const int v = (nTop + nBottom - kThumbHeight) / 2;
  const POINT outer[] = {{u, v},
                         {u + kThumbWidth, v},
                         {u + kThumbWidth, v + kThumbShoulder},
                         {u + kThumbWidth / 2, v + kThumbHeight},
                         {u, v + kThumbShoulder}};
  const COLORREF clrThumb = nHot == ktScrollPartThumb ? clrHighlight : clrFace;
  // The first pass fills the shape with a pen of the same colour; the second draws just the shadow
  // outline over it.
  Polygon(pDC, outer, 5, clrThumb, &clrThumb);
  Polygon(pDC, outer, 5, clrShadow, nullptr);
  // As with the buttons, the inner highlight is what makes the thumb look raised, so it is left
  // out while pressed.
  if (nPressed != ktScrollPartThumb) {
    const POINT inner[] = {{u + 1, v + 1},
                           {u + kThumbWidth - 1, v + 1},
                           {u + kThumbWidth - 1, v + kThumbShoulder},
                           {u + kThumbWidth / 2, v + kThumbHeight - 1},
                           {u + 1, v + kThumbShoulder}};
    Polygon(pDC, inner, 5, clrHighlight, nullptr);
  }
}
