// Scroll bars drawn from their geometry: arrows, track and thumb in the
// visual styles, flat or classic.
#include "toolkit/commandbars/scroll_bar_paint_manager.h"

#include <algorithm>

#include "toolkit/foundation/color_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// Visual-style parts and states of class SCROLLBAR.
constexpr int kPartArrow = 1;
constexpr int kPartThumbHorz = 2;
constexpr int kPartThumbVert = 3;
constexpr int kPartTrackBeforeHorz = 4;
constexpr int kPartTrackAfterHorz = 5;
constexpr int kPartTrackBeforeVert = 6;
constexpr int kPartTrackAfterVert = 7;
constexpr int kPartGripperHorz = 8;
constexpr int kPartGripperVert = 9;
constexpr int kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4;
// First state of each arrow: up, down, left, right; four states apiece.
constexpr int kArrowUp = 1, kArrowDown = 5, kArrowLeft = 9, kArrowRight = 13;
// A thumb carries its gripper only when longer than this.
constexpr int kGripperMinThumb = 13;

constexpr int kMinGlyphSide = 6;
constexpr int kGlyphInset = 4;   // font height = smaller side - this
constexpr int kGlyphOffset = 2;  // added to both coordinates

COLORREF SysColor(int nIndex) { return ToolkitColor(static_cast<UINT>(nIndex)); }

// The order sets the rank: disabled wins over pressed, and pressed over hot.
int StateOf(int nPart, int nPressed, int nHot, BOOL bEnabled) {
  if (!bEnabled) return kStateDisabled;
  if (nPressed == nPart) return kStatePressed;
  if (nHot == nPart) return kStateHot;
  return kStateNormal;
}

// The rectangle from a to b along the axis, over the bar's cross extent.
CRect AxisRect(const SCROLLBARPOSINFO& spi, int a, int b) {
  // Lets the drawing code place the parts once for both directions: a vertical bar takes a and b
  // as top and bottom, a horizontal one as left and right.
  return spi.bVertical ? CRect(spi.nCrossStart, a, spi.nCrossEnd, b) : CRect(a, spi.nCrossStart, b, spi.nCrossEnd);
}

}  // namespace

CKTScrollBarPaintManager::CKTScrollBarPaintManager(CKTPaintManager* pOwner)
    : m_cxHScroll(::GetSystemMetrics(SM_CXHSCROLL)),
      m_cyHScroll(::GetSystemMetrics(SM_CYHSCROLL)),
      m_cyVScroll(::GetSystemMetrics(SM_CYVSCROLL)),
      m_cxVScroll(::GetSystemMetrics(SM_CXVSCROLL)),
      m_nThumbLength(0),
      m_pOwner(pOwner) {}

CKTScrollBarPaintManager::~CKTScrollBarPaintManager() { m_themeScrollBar.CloseThemeData(); }

// Has to run again after a change of visual style or system metrics, as both are kept between
// paints.
void CKTScrollBarPaintManager::RefreshMetrics() {
  m_cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
  m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
  m_cyVScroll = ::GetSystemMetrics(SM_CYVSCROLL);
  m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  m_themeScrollBar.CloseThemeData();
  m_themeScrollBar.OpenThemeData(nullptr, u"SCROLLBAR");
}

void CKTScrollBarPaintManager::GetPressedAndHot(const CKTScrollBase* pScrollBar, int& nPressed, int& nHot) {
  const int nHotPart = pScrollBar->GetGeometry().nHotPart;
  if (const SCROLLBARTRACKINFO* pTracking = pScrollBar->GetTracking()) {
    // During tracking the part counts as pressed only while bInside holds, but a dragged thumb
    // stays pressed wherever the cursor goes. Nothing is hot meanwhile.
    nPressed = pTracking->bDragging || pTracking->bInside ? nHotPart : ktScrollPartNone;
    nHot = ktScrollPartNone;
  } else {
    nPressed = ktScrollPartNone;
    nHot = nHotPart;
  }
}

void CKTScrollBarPaintManager::DrawScrollBar(CDC* pDC, CKTScrollBase* pScrollBar) {
  int nPressed = 0, nHot = 0;
  GetPressedAndHot(pScrollBar, nPressed, nHot);
  const SCROLLBARPOSINFO& spi = pScrollBar->GetGeometry();
  const BOOL bVert = spi.bVertical;
  if (spi.nCrossEnd - spi.nCrossStart < 1) return;

  // The bar needs more units than one page shows: a range of 0 to 99 has 100 units, so a page of
  // 100 disables it and a page of 99 does not.
  const BOOL bEnabled = spi.nMax - spi.nMin + 1 > spi.nPage && pScrollBar->IsScrollBarEnabled();
  int nThumbStart = spi.nThumbStart;
  int nThumbLength = spi.nThumbLength;
  if (!bEnabled || nThumbStart + nThumbLength > spi.nSecondArrowEdge) {
    // No thumb, and nothing of the track before it.
    nThumbLength = 0;
    nThumbStart = spi.nFirstArrowEdge;
  }
  const CRect rcFirst = AxisRect(spi, spi.nBarStart, spi.nFirstArrowEdge);
  const CRect rcSecond = AxisRect(spi, spi.nSecondArrowEdge, spi.nBarEnd);
  const CRect rcTrack = AxisRect(spi, spi.nFirstArrowEdge, spi.nSecondArrowEdge);
  const CRect rcBefore = AxisRect(spi, spi.nFirstArrowEdge, nThumbStart);
  const CRect rcThumb = AxisRect(spi, nThumbStart, nThumbStart + nThumbLength);
  // The three pieces share their edges: with arrow edges at 17 and 183 and a thumb at 60 of length
  // 30, they cover 17 to 60, 60 to 90 and 90 to 183. With no thumb this last one covers the whole
  // track.
  const CRect rcAfter = AxisRect(spi, nThumbStart + nThumbLength, spi.nSecondArrowEdge);

  int nStyle = pScrollBar->GetScrollBarStyle();
  // Without an active visual style the bar falls back to style 0 and the drawing below, which
  // needs no theme data.
  if (nStyle == ktScrollStyleVisual && !m_themeScrollBar.IsAppThemed()) nStyle = 0;

  if (nStyle == ktScrollStyleVisual) {
    // States run in blocks of four from 1, hence the minus 1: a hot right arrow is 13 + 2 - 1 =
    // 14, a disabled up arrow 1 + 4 - 1 = 4.
    auto arrowState = [&](int nFirst, int nPart) { return nFirst + StateOf(nPart, nPressed, nHot, bEnabled) - 1; };
    m_themeScrollBar.DrawThemeBackground(pDC->m_hDC, kPartArrow,
                                         arrowState(bVert ? kArrowUp : kArrowLeft, ktScrollPartFirstArrow),
                                         rcFirst, nullptr);
    m_themeScrollBar.DrawThemeBackground(pDC->m_hDC, kPartArrow,
                                         arrowState(bVert ? kArrowDown : kArrowRight, ktScrollPartSecondArrow),
                                         rcSecond, nullptr);
    if (rcTrack.IsRectEmpty()) return;
    m_themeScrollBar.DrawThemeBackground(pDC->m_hDC, bVert ? kPartTrackBeforeVert : kPartTrackBeforeHorz,
                                         StateOf(ktScrollPartTrackBefore, nPressed, nHot, bEnabled), rcBefore,
                                         nullptr);
    m_themeScrollBar.DrawThemeBackground(pDC->m_hDC, bVert ? kPartTrackAfterVert : kPartTrackAfterHorz,
                                         StateOf(ktScrollPartTrackAfter, nPressed, nHot, bEnabled), rcAfter,
                                         nullptr);
    if (!rcThumb.IsRectEmpty()) {
      const int nState = StateOf(ktScrollPartThumb, nPressed, nHot, bEnabled);
      m_themeScrollBar.DrawThemeBackground(pDC->m_hDC, bVert ? kPartThumbVert : kPartThumbHorz, nState, rcThumb,
                                           nullptr);
      if (nThumbLength > kGripperMinThumb)
        m_themeScrollBar.DrawThemeBackground(pDC->m_hDC, bVert ? kPartGripperVert : kPartGripperHorz, nState,
                                             rcThumb, nullptr);
    }
    return;
  }

  const COLORREF clrFace = SysColor(COLOR_BTNFACE);
  const COLORREF clrShadow = SysColor(COLOR_BTNSHADOW);
  const COLORREF clrHighlight = SysColor(COLOR_BTNHIGHLIGHT);
  struct Arrow {
    CRect rc;
    int nPart;
    BOOL bBackward;
  } arrows[] = {{rcFirst, ktScrollPartFirstArrow, TRUE}, {rcSecond, ktScrollPartSecondArrow, FALSE}};
  for (const Arrow& a : arrows) {
    const BOOL bPressed = nPressed == a.nPart;
    if (nStyle == ktScrollStyleFlat) {
      pDC->FillSolidRect(a.rc, clrFace);
      const BOOL bSunken = bEnabled && bPressed;
      pDC->Draw3dRect(a.rc, bSunken ? clrShadow : clrHighlight, bSunken ? clrHighlight : clrShadow);
      DrawArrowGlyph(pDC, a.rc.left, a.rc.top, a.rc.right, a.rc.bottom, !bVert, a.bBackward, bEnabled);
    } else {
      UINT nState = bVert ? (a.bBackward ? DFCS_SCROLLUP : DFCS_SCROLLDOWN)
                          : (a.bBackward ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT);
      if (!bEnabled) nState |= DFCS_INACTIVE;
      if (bPressed) nState |= DFCS_PUSHED;
      CRect rc = a.rc;
      ::DrawFrameControl(pDC->m_hDC, &rc, DFC_SCROLL, nState);
    }
  }

  // DefWindowProc is called directly, so the parent's own handler for the message is not asked for
  // a brush. Both this brush and the fallback belong to the system and must not be deleted.
  CWnd* pParent = pScrollBar->GetParentWindow();
  HBRUSH hTrack = pParent ? reinterpret_cast<HBRUSH>(::DefWindowProc(pParent->GetSafeHwnd(), WM_CTLCOLORSCROLLBAR,
                                                                     reinterpret_cast<WPARAM>(pDC->m_hDC), 0))
                          : nullptr;
  if (!hTrack) hTrack = ::GetSysColorBrush(COLOR_SCROLLBAR);
  ::FillRect(pDC->m_hDC, &rcTrack, hTrack);
  // Inverting works on what the fill above has just painted, so it has to follow it; the part
  // after the thumb gets the same treatment at the end.
  if (nPressed == ktScrollPartTrackBefore) pDC->InvertRect(rcBefore);
  if (!rcTrack.IsRectEmpty() && !rcThumb.IsRectEmpty()) {
    pDC->FillSolidRect(rcThumb, clrFace);
    if (nStyle == ktScrollStyleFlat) {
      pDC->Draw3dRect(rcThumb, clrHighlight, clrShadow);
    } else {
      // BF_ADJUST makes DrawEdge shrink the rectangle it is given, so it works on a copy.
      CRect rc = rcThumb;
      ::DrawEdge(pDC->m_hDC, &rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
  }
  if (nPressed == ktScrollPartTrackAfter) pDC->InvertRect(rcAfter);
}

void CKTScrollBarPaintManager::DrawArrowGlyph(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom,
                                              BOOL bHorizontal, BOOL bBackward, BOOL bEnabled) {
  const int nWidth = nRight - nLeft;
  const int nHeight = nBottom - nTop;
  const int nSide = std::min(nWidth, nHeight);
  // The font height is the smaller side less 4. At a side of 4 it would be 0, which CreateFont
  // takes as a request for a default size, so small buttons get no glyph.
  if (nSide < kMinGlyphSide) return;
  CFont font;
  if (!font.CreateFont(nSide - kGlyphInset, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "MARLETT"))
    return;
  CFont* pOldFont = pDC->SelectObject(&font);
  const COLORREF clrOld = pDC->SetTextColor(bEnabled ? RGB(0, 0, 0) : SysColor(COLOR_BTNSHADOW));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  // Marlett is a symbol font whose characters 3, 4, 5 and 6 are the left, right, up and down
  // arrows, which is why the font is created with the symbol character set.
  const char* pszGlyph = bHorizontal ? (bBackward ? "3" : "4") : (bBackward ? "5" : "6");
  // Centres a square of the smaller side: in a button 30 wide and 17 high, the text starts at
  // nLeft + 6 + 2 and nTop + 0 + 2.
  pDC->TextOut((nWidth - nSide) / 2 + nLeft + kGlyphOffset, (nHeight - nSide) / 2 + nTop + kGlyphOffset, pszGlyph,
               1);
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
  // The old font goes back before the local font's destructor runs, since GDI does not delete a
  // font that is still selected.
  pDC->SelectObject(pOldFont);
}
