// The scroll base's still parts: the geometry of arrows, track and thumb, the
// hit test and part rectangles that read it, the drawing style and the
// mapping of a thumb pixel to a position.
#include <algorithm>

#include "platform/kernel/mathapi.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// Base themes that draw their scroll bars in the 2007 look.
constexpr int kBaseThemeOffice2007 = 5;
constexpr int kBaseThemeRibbon = 6;
// The base theme that draws them flat.
constexpr int kBaseThemeDefault = 0;

// The coordinate along the scroll axis.
int AxisOf(const SCROLLBARPOSINFO& spi, int x, int y) { return spi.bVertical ? y : x; }

// A rectangle across the whole bar between two axis positions.
RECT AxisRect(const SCROLLBARPOSINFO& spi, int nFrom, int nTo) {
  if (spi.bVertical) return RECT{spi.nCrossStart, nFrom, spi.nCrossEnd, nTo};
  return RECT{nFrom, spi.nCrossStart, nTo, spi.nCrossEnd};
}

}  // namespace

// CalcScrollBarInfo reads the orientation but does not set it, so an owner with a horizontal bar
// must clear this flag before the geometry is computed.
CKTScrollBase::CKTScrollBase() { m_spi.bVertical = TRUE; }

CKTScrollBase::~CKTScrollBase() {
  delete m_pTracking;
  delete[] m_pTicks;
}

// The old array goes before the new values are copied, so pValues must not be the array that
// GetTicks returns. Null values or a count below 1 leave no ticks.
void CKTScrollBase::SetTicks(const double* pValues, int nCount) {
  delete[] m_pTicks;
  m_pTicks = nullptr;
  m_nTicks = 0;
  if (!pValues || nCount <= 0) return;
  m_pTicks = new double[static_cast<size_t>(nCount)];
  std::copy(pValues, pValues + nCount, m_pTicks);
  m_nTicks = nCount;
}

// Example with a vertical bar from 0 to 200, arrows of 17, range 0 to 99, page 10 and position 45:
// the arrow edges are 17 and 183, the thumb is MulDiv(166, 10, 100) = 17 long, the track length is
// 149 and the thumb starts at MulDiv(45, 149, 90) + 17 = 92.
void CKTScrollBase::CalcScrollBarInfo(const RECT* pRect, SCROLLBARPOSINFO* pSPI, const SCROLLINFO* pSI) {
  ASSERT(pRect && pSPI && pSI);
  SCROLLBARPOSINFO& g = *pSPI;
  const CKTScrollBarPaintManager* pPainter = GetScrollBarPaintManager();
  g.rcBar = *pRect;
  // Cleared on each calculation, so an owner with a popup button has to set the edge again after
  // this call.
  g.nPopupEdge = 0;
  int nArrow = 0;
  if (g.bVertical) {
    g.nBarStart = pRect->top;
    g.nBarEnd = pRect->bottom;
    g.nCrossStart = pRect->left;
    g.nCrossEnd = pRect->right;
    nArrow = pPainter ? pPainter->m_cyVScroll : ::GetSystemMetrics(SM_CYVSCROLL);
  } else {
    g.nBarStart = pRect->left;
    g.nBarEnd = pRect->right;
    g.nCrossStart = pRect->top;
    g.nCrossEnd = pRect->bottom;
    nArrow = pPainter ? pPainter->m_cxHScroll : ::GetSystemMetrics(SM_CXHSCROLL);
  }

  g.nMin = pSI->nMin;
  g.nMax = pSI->nMax;
  g.nPage = static_cast<int>(pSI->nPage);
  g.nPos = pSI->nPos;
  // The lower limit is applied last, so nMin wins if the range is reversed.
  if (g.nPos > g.nMax) g.nPos = g.nMax;
  if (g.nPos < g.nMin) g.nPos = g.nMin;

  // Arrows share a bar too short for both.
  const int a = std::min(nArrow, (g.nBarEnd - g.nBarStart) / 2);
  g.nFirstArrowEdge = g.nBarStart + a;
  g.nSecondArrowEdge = g.nBarEnd - a;

  // Both ends of the range count, so 0 to 99 makes 100 positions.
  const int nRange = g.nMax - g.nMin + 1;
  if (g.nPage && nRange) {
    // Half an arrow is the least length, which keeps the thumb of a very long range large enough
    // to grab.
    g.nThumbLength = std::max(::MulDiv(g.nSecondArrowEdge - g.nFirstArrowEdge, g.nPage, nRange), nArrow / 2);
  } else {
    g.nThumbLength = nArrow;
  }
  if (pPainter && pPainter->m_nThumbLength > 0) g.nThumbLength = pPainter->m_nThumbLength;

  g.nTrackStart = g.nFirstArrowEdge;
  // Negative when the thumb is longer than the space between the arrows; OnTrackThumb and
  // PosFromPixel allow for that.
  g.nTrackLength = g.nSecondArrowEdge - g.nThumbLength - g.nFirstArrowEdge;

  const int p = std::max(g.nPage, 1);
  // A page that covers the whole range would make the divisor below zero, so this case gets a
  // fixed thumb start.
  if (nRange == p)
    g.nThumbStart = g.nTrackStart - 1;
  else
    g.nThumbStart = ::MulDiv(g.nPos - g.nMin, g.nTrackLength, nRange - p) + g.nTrackStart;
  g.nThumbEnd = g.nThumbStart + g.nThumbLength;
}

void CKTScrollBase::UpdateScrollBar() {
  RECT rc = {};
  GetScrollBarRect(&rc);
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  GetScrollInfo(&si);
  CalcScrollBarInfo(&rc, &m_spi, &si);
}

// The order of the tests matters: the popup button lies beyond the second arrow's start and would
// be reported as that arrow if it were tested later.
int CKTScrollBase::HitTestScrollBar(int x, int y) const {
  const POINT pt = {x, y};
  if (!::PtInRect(&m_spi.rcBar, pt)) return ktScrollPartNone;
  const int c = AxisOf(m_spi, x, y);
  if (c < m_spi.nFirstArrowEdge) return ktScrollPartFirstArrow;
  if (m_spi.nPopupEdge > 0 && c > m_spi.nPopupEdge) return ktScrollPartPopup;
  if (c >= m_spi.nSecondArrowEdge) return ktScrollPartSecondArrow;
  if (c < m_spi.nThumbStart) return ktScrollPartTrackBefore;
  if (c < m_spi.nThumbEnd) return ktScrollPartThumb;
  return ktScrollPartTrackAfter;
}

void CKTScrollBase::GetPartRect(RECT* pRect, int nPart) const {
  if (!pRect) return;
  switch (nPart) {
    case ktScrollPartFirstArrow:
      *pRect = AxisRect(m_spi, m_spi.nBarStart, m_spi.nFirstArrowEdge);
      break;
    case ktScrollPartSecondArrow:
      *pRect = AxisRect(m_spi, m_spi.nSecondArrowEdge, m_spi.nBarEnd);
      break;
    case ktScrollPartTrackBefore:
      *pRect = AxisRect(m_spi, m_spi.nFirstArrowEdge, m_spi.nThumbStart);
      break;
    case ktScrollPartTrackAfter:
      *pRect = AxisRect(m_spi, m_spi.nThumbEnd, m_spi.nSecondArrowEdge);
      break;
    case ktScrollPartThumb:
      *pRect = AxisRect(m_spi, m_spi.nThumbStart, m_spi.nThumbEnd);
      break;
    default:
      *pRect = m_spi.rcBar;
      break;
  }
}

int CKTScrollBase::GetScrollBarStyle() const {
  if (m_nExplicitStyle != ktScrollStyleFromTheme) return m_nExplicitStyle;
  const CKTScrollBarPaintManager* pPainter = GetScrollBarPaintManager();
  // Without a painter or its owner the bar counts as base theme 0 and is drawn flat.
  const int nBaseTheme = pPainter && pPainter->m_pOwner ? pPainter->m_pOwner->GetBaseTheme() : kBaseThemeDefault;
  if (nBaseTheme == kBaseThemeDefault) return ktScrollStyleFlat;
  if (nBaseTheme == kBaseThemeOffice2007 || nBaseTheme == kBaseThemeRibbon) return ktScrollStyleOffice2007;
  return ktScrollStyleVisual;
}

// The inverse of the thumb formula in CalcScrollBarInfo. In the example there, pixel 92 gives
// MulDiv(90, 75, 149) = 45 again.
int CKTScrollBase::PosFromPixel(const SCROLLBARPOSINFO* pSPI, int nPixel) {
  const SCROLLBARPOSINFO& g = *pSPI;
  if (nPixel < g.nTrackStart) return g.nMin;
  // A track length of zero or less cannot enter this branch, so the division has a positive
  // divisor.
  if (nPixel < g.nTrackStart + g.nTrackLength) {
    const int nSpan = g.nMax - g.nMin - (g.nPage ? g.nPage - 1 : 0);
    return g.nMin + ::MulDiv(nSpan, nPixel - g.nTrackStart, g.nTrackLength);
  }
  // The last position that still shows a full page: 99 - 10 + 1 = 90.
  return g.nPage ? g.nMax - g.nPage + 1 : g.nMax;
}
