// Compiled alone: file-local names it shares with another file of its folder.
// The card-index tabs drawn with lines: the classic raised tab (style 0),
// the same on the selected and hot tab only (1), the slanted tab (3) and
// the slanted document tab drawn toward the selected one (9). Each stroke
// is skipped when its colour is -1. Lines are (x, y, width, height) boxes,
// polylines run through absolute points.
#include <algorithm>
#include <initializer_list>

#include "toolkit/tabs/tab_internal.h"

namespace {

using AppearanceSet = CKTTabPaintManager::CAppearanceSet;

// A stroke is a filled box: cx and cy are sizes, and a thickness of 1 gives a line that covers
// exactly cx or cy pixels.
void Line(CDC* pDC, COLORREF clr, int x, int y, int cx, int cy) { AppearanceSet::FillLine(pDC, clr, x, y, cx, cy); }
void Pixel(CDC* pDC, COLORREF clr, int x, int y) { AppearanceSet::FillLine(pDC, clr, x, y, 1, 1); }
// The list's array lives until the call returns, so the pointer passed on is valid for the drawing
// but must not be kept.
void Poly(CDC* pDC, COLORREF clr, std::initializer_list<POINT> pts) {
  AppearanceSet::DrawPolyLineAbsolute(pDC, clr, pts.begin(), (int)pts.size());
}
// Returns the face colour, with which the callers can later paint over the edge between a selected
// tab and its page.
COLORREF Face(CDC* pDC, CKTTabManagerItem* pItem, std::initializer_list<POINT> pts) {
  return AppearanceSet::FillPolygon(pDC, pItem, pts.begin(), (int)pts.size(), TRUE);
}

BOOL IsSelected(const CKTTabManagerItem* pItem) { return pItem->GetTabManager()->GetSelectedItem() == pItem; }

}  // namespace

// ---- Style 0: the raised tab ----

CRect CKTTabPaintManager::CAppearanceSetPropertyPage::GetHeaderClipBox(CDC* pDC, CKTTabManager* pManager) {
  CRect rcHeader = pManager->GetHeaderRect();
  int nPosition = Position();
  if (nPosition == ktTabPositionBottom || nPosition == ktTabPositionRight)
    InflateRectEx(rcHeader, CRect(0, 0, 0, 1), nPosition);
  CRect rcClip;
  pDC->GetClipBox(rcClip);
  // The result is empty when the header lies wholly outside the area being painted.
  rcClip.IntersectRect(rcClip, rcHeader);
  return rcClip;
}

CRect CKTTabPaintManager::CAppearanceSetPropertyPage::GetClientMargin() {
  // A copy, so the extra room below is not added to the stored margin again on each call.
  CRect rc = m_pPaintManager->m_rcClientMargin;
  if (Colors()->IsAppThemed() && m_pPaintManager->m_nClientFrame == ktTabClientFrameBorder) {
    rc.right += 2;
    if (Position() == ktTabPositionTop || Position() == ktTabPositionLeft) rc.bottom += 2;
  }
  return rc;
}

CRect CKTTabPaintManager::CAppearanceSetPropertyPage::FillTabControl(CKTTabManager* pManager, CDC* pDC,
                                                                     CRect rcControl) {
  CColorSet* pColors = Colors();
  int nPosition = Position();
  CRect rcHeader = GetHeaderRect(rcControl, pManager);
  CRect rcFill = rcHeader;
  // The header is filled one pixel beyond its own edge; the client is painted afterwards and
  // covers whatever part it shares with it.
  InflateRectEx(rcFill, CRect(0, 0, 0, 1), nPosition);
  pColors->FillHeader(pDC, rcFill, pManager);

  CRect rc = GetClientRect(rcControl, pManager);
  COLORREF hl = pColors->m_clrButtonHighlight, sh = pColors->m_clrButtonShadow, dk = pColors->m_clrDarkShadow;
  if (m_pPaintManager->m_nClientFrame == ktTabClientFrameBorder) {
    pColors->FillClient(pDC, rc, pManager);
    // Draw3dRect gives the outer ring, and the two shadow lines follow one pixel inside its right
    // and bottom sides. For a client (0, 0)-(200, 100) the dark lines are column 199 and row 99,
    // the shadow lines column 198 and row 98.
    if (hl != KT_COLOR_NONE && dk != KT_COLOR_NONE) pDC->Draw3dRect(rc, hl, dk);
    Line(pDC, sh, rc.left + 1, rc.bottom - 2, rc.Width() - 2, 1);
    Line(pDC, sh, rc.right - 2, rc.top + 1, 1, rc.Height() - 2);
  } else if (m_pPaintManager->m_nClientFrame == ktTabClientFrameSingleLine) {
    // Only the client's edge that faces the tabs is drawn. On the top and left it is one highlight
    // line; on the bottom and right it is a dark line with a shadow line on its inner side.
    switch (nPosition) {
      case ktTabPositionLeft:
        Line(pDC, hl, rc.left, rc.top, 1, rc.Height());
        break;
      case ktTabPositionBottom:
        Line(pDC, dk, rc.left, rc.bottom - 1, rc.Width(), 1);
        Line(pDC, sh, rc.left, rc.bottom - 2, rc.Width(), 1);
        break;
      case ktTabPositionRight:
        Line(pDC, dk, rc.right - 1, rc.top, 1, rc.Height());
        Line(pDC, sh, rc.right - 2, rc.top, 1, rc.Height());
        break;
      default:
        Line(pDC, hl, rc.left, rc.top, rc.Width(), 1);
        break;
    }
  }
  return rcHeader;
}

void CKTTabPaintManager::CAppearanceSetPropertyPage::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  CColorSet* pColors = Colors();
  COLORREF hl = pColors->m_clrButtonHighlight, sh = pColors->m_clrButtonShadow, dk = pColors->m_clrDarkShadow;
  BOOL bSelected = IsSelected(pItem);
  // With several rows only row 0 touches the page, so a selected tab in another row keeps its edge
  // line.
  BOOL bOpens = bSelected && pItem->GetRow() == 0;  // joins the page below
  CRect rc = pItem->GetRect();
  int nPosition = Position();
  switch (nPosition) {
    case ktTabPositionLeft:
      if (bSelected) rc.InflateRect(2, 2, 0, 2);
      break;
    case ktTabPositionBottom:
    case ktTabPositionRight:
      if (bSelected) rc.InflateRect(2, 2, 2, 2);
      break;
    default:
      // The selected tab grows by 2 pixels over its neighbours but not toward the page: (100,
      // 10)-(160, 30) becomes (98, 8)-(162, 30). The neighbours must therefore be drawn before it.
      if (bSelected) rc.InflateRect(2, 2, 2, 0);
      break;
  }
  int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  // The face stays one pixel inside the outline. It is filled before the strokes, and its colour
  // is kept for opening the tab toward the page.
  COLORREF face = pColors->FillPropertyButton(pDC, CRect(L + 1, T + 1, R - 1, B - 1), pItem);
  // Taken after the growth, so the caption of a selected tab moves a little with the raised shape.
  CRect rcContent = rc;

  switch (nPosition) {
    case ktTabPositionLeft:
      Line(pDC, hl, L + 2, T, R - L - 2, 1);
      Pixel(pDC, hl, L + 1, T + 1);
      Line(pDC, hl, L, T + 2, 1, B - T - 4);
      Line(pDC, sh, L + 1, B - 2, R - L - 2, 1);
      Line(pDC, dk, L + 2, B - 1, R - L - 3, 1);
      // These two pixels must follow the lines, as they overwrite a point on each: the shadow row
      // gets a dark pixel and the dark row a shadow pixel, which rounds the lower left corner.
      Pixel(pDC, dk, L + 2, B - 2);
      Pixel(pDC, sh, L + 2, B - 1);
      if (bOpens) Line(pDC, face, R - 1, T + 1, 1, B - T - 3);
      break;
    case ktTabPositionBottom:
      Line(pDC, hl, L, T + 1, 1, B - T - 2);
      Pixel(pDC, hl, L + 1, B - 1);
      Line(pDC, sh, L + 2, B - 1, R - L - 4, 1);
      // The dark line lies in row B, one past the rectangle, so the tab needs a pixel more than
      // its own height.
      Line(pDC, dk, L + 2, B, R - L - 4, 1);
      Pixel(pDC, dk, R - 2, B - 1);
      Line(pDC, dk, R - 1, T + 1, 1, B - T - 2);
      Line(pDC, sh, R - 2, T + 1, 1, B - T - 2);
      if (bOpens) {
        // Covers the row next to the page with the face colour, including the ends of the side
        // lines drawn just before.
        Line(pDC, face, L + 1, T + 1, R - L - 1, 1);
        rcContent.bottom += 2;
      }
      break;
    case ktTabPositionRight:
      Line(pDC, hl, L + 1, T, R - L - 2, 1);
      Pixel(pDC, hl, R - 1, T + 1);
      Line(pDC, sh, R - 1, T + 2, 1, B - T - 4);
      // As with the bottom tabs, the dark line lies one past the rectangle, here in column R.
      Line(pDC, dk, R, T + 2, 1, B - T - 4);
      Pixel(pDC, dk, R - 1, B - 2);
      Line(pDC, sh, L + 1, B - 2, R - L - 2, 1);
      Line(pDC, dk, L + 1, B - 1, R - L - 2, 1);
      if (bOpens) {
        Line(pDC, face, L + 1, T + 1, 1, B - T - 1);
        rcContent.right += 2;
      }
      break;
    default:
      // The lines stop two pixels short of the corners, and a single pixel on the diagonal joins
      // them, which gives the cut corners.
      Line(pDC, hl, L, T + 2, 1, B - T - 2);
      Pixel(pDC, hl, L + 1, T + 1);
      Line(pDC, hl, L + 2, T, R - L - 4, 1);
      Pixel(pDC, dk, R - 2, T + 1);
      Line(pDC, dk, R - 1, T + 2, 1, B - T - 3);
      Line(pDC, sh, R - 2, T + 2, 1, B - T - 3);
      // For the grown tab (98, 8)-(162, 30) this paints row 29 from x = 99 over 61 pixels. It
      // stops before the shadow column at 160, so the right edge stays whole down to the page.
      if (bOpens) Line(pDC, face, L + 1, B - 1, R - L - 3, 1);
      break;
  }
  m_pPaintManager->DrawSingleButton(pDC, pItem, rcContent, TRUE);
}

// ---- Style 1: the raised tab on the selected and hot tab only ----

void CKTTabPaintManager::CAppearanceSetPropertyPageSelected::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  CKTTabManager* pManager = pItem->GetTabManager();
  // The base class grows only the selected tab, so a hot one gets the raised edges in its normal
  // size. Other tabs show just icon and caption on the header.
  if (pManager->GetSelectedItem() == pItem || pManager->GetHighlightedItem() == pItem)
    CAppearanceSetPropertyPage::DrawSingleButton(pDC, pItem);
  else
    m_pPaintManager->DrawSingleButton(pDC, pItem, pItem->GetRect(), TRUE);
}

// ---- Style 3: the slanted tab ----

CRect CKTTabPaintManager::CAppearanceSetPropertyPage2003::GetHeaderMargin() {
  CRect rc = m_rcHeaderMargin;
  // The slant runs back from the tab's start by nearly its full height, so the first tab needs
  // that much free room before it.
  rc.left += m_nButtonHeight;
  return rc;
}

// The selected tab is drawn over the others, so its slant lies over the end
// of the tab before it: every tab keeps that much room after its caption,
// so that no caption is cut whichever tab is selected.
int CKTTabPaintManager::CAppearanceSetPropertyPage2003::GetButtonLength(CDC* pDC, CKTTabManagerItem* pItem) {
  // The plain length for icon and caption, before any room for the slant is added.
  int nLength = CAppearanceSet::GetButtonLength(pDC, pItem);
  const int nClearance = GetCaptionClearance();
  // A tab without length stays that way; adding the clearance would make it take up room.
  if (nClearance <= 0 || nLength <= 0) return nLength;
  CSize szMax(0, 0);
  pItem->GetTabManager()->GetItemMetrics(nullptr, nullptr, &szMax);
  nLength += nClearance;
  // The manager's largest width still holds after the addition, and 0 or less means no limit.
  // Example: 90 plus a clearance of 12 with a limit of 100 gives 100. The int template argument is
  // needed because cx is a LONG, and std::min cannot deduce one type from two.
  return szMax.cx > 0 ? std::min<int>(nLength, szMax.cx) : nLength;
}

CRect CKTTabPaintManager::CAppearanceSetPropertyPage2003::GetButtonDrawRect(const CKTTabManagerItem* pItem) {
  // DrawSingleButton leaves the item rectangle on both sides. At height 20 the top outline starts
  // 16 pixels before the item and its last column is R itself, so a full height before and 2
  // pixels after cover it.
  CRect rc = pItem->GetRect();
  if (IsHorizontalTabPosition(Position()))
    return CRect(rc.left - rc.Height(), rc.top, rc.right + 2, rc.bottom);
  return CRect(rc.left, rc.top - rc.Width(), rc.right, rc.bottom + 2);
}

CRect CKTTabPaintManager::CAppearanceSetPropertyPage2003::FillTabControl(CKTTabManager* pManager, CDC* pDC,
                                                                         CRect rcControl) {
  CColorSet* pColors = Colors();
  CRect rcHeader = GetHeaderRect(rcControl, pManager);
  pColors->FillHeader(pDC, rcHeader, pManager);
  CRect rc = GetClientRect(rcControl, pManager);
  COLORREF clrBorder = pColors->m_clrSelectedTabBorder;
  if (m_pPaintManager->m_nClientFrame == ktTabClientFrameBorder) {
    // Filled before the frame, which would vanish under it otherwise. The single line variant
    // leaves the client's inside alone.
    pColors->FillClient(pDC, rc, pManager);
    kttabs::FrameRect(pDC, rc, clrBorder);
  } else if (m_pPaintManager->m_nClientFrame == ktTabClientFrameSingleLine) {
    DrawSingleLineBorder(pDC, rc, Position(), clrBorder, clrBorder);
  }
  return rcHeader;
}

CKTTabPaintManager::CAppearanceSetPropertyPage2003::Outline
CKTTabPaintManager::CAppearanceSetPropertyPage2003::OutlineColors(CKTTabManagerItem* pItem, BOOL bHotColoring) {
  CColorSet* pColors = Colors();
  const COLORREF kWhite = RGB(255, 255, 255);
  // The selection is tested first, so a tab that is both selected and hot keeps the selected
  // colours.
  if (IsSelected(pItem)) return {pColors->m_clrSelectedTabBorder, kWhite, kWhite};
  if (bHotColoring && pItem->GetTabManager()->GetHighlightedItem() == pItem) {
    // A hot tab uses one colour for all three lines, so its border looks thicker instead of
    // bevelled.
    COLORREF clr = pColors->m_clrStateButtonBorder.clrEnd;
    return {clr, clr, clr};
  }
  return {pColors->m_clrTabBorder, pColors->m_clrInnerHighlight, pColors->m_clrInnerSecondLine};
}

void CKTTabPaintManager::CAppearanceSetPropertyPage2003::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  // The same hot setting covers the outline only; FillPolygon gets the item itself and chooses the
  // face.
  Outline c = OutlineColors(pItem, m_bHotColoring);
  BOOL bSelected = IsSelected(pItem);
  CRect rc = pItem->GetRect();
  // The slant rises at 45 degrees, so its run along the row follows the tab's thickness: H for
  // horizontal tabs, W for vertical ones. A change to the thickness moves the slant's foot with
  // it, and GetButtonDrawRect and GetHeaderMargin have to follow.
  int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom, H = B - T, W = R - L;
  COLORREF face;
  switch (Position()) {
    case ktTabPositionLeft:
      // The order is the same at each position: face, border, the two inner lines, and for the
      // selected tab a last line of face colour on the page's edge. Drawn earlier, that last line
      // would be crossed by the strokes that end there.
      face = Face(pDC, pItem, {{R - 1, B - 1}, {L + 2, B - 1}, {L + 2, T + 4}, {R - 1, T + 7 - W}});
      Poly(pDC, c.clrBorder, {{R - 2, B}, {L + 2, B}, {L, B - 2}, {L, T + 7}, {L + 2, T + 2}, {R - 2, T + 6 - W},
                              {R - 2, T + 4 - W}});
      Poly(pDC, c.clrInner1, {{R - 2, B - 1}, {L + 2, B - 1}, {L, B - 3}});
      Poly(pDC, c.clrInner2, {{L + 1, B - 3}, {L + 1, T + 6}, {L + 4, T + 1}, {R - 1, T + 6 - W}});
      // Covers the slant's foot as well as the tab. For T = 100, B = 180 and W = 20 it runs from y
      // = 85 over 96 pixels, down to row 180.
      if (bSelected) Line(pDC, face, R - 1, T + 5 - W, 1, B - T + W - 4);
      break;
    case ktTabPositionBottom:
      face = Face(pDC, pItem, {{R - 1, T}, {R - 1, B - 1}, {L + 4, B - 1}, {L + 7 - H, T + 1}});
      Poly(pDC, c.clrBorder, {{R, T + 1}, {R, B - 2}, {R - 2, B}, {L + 7, B}, {L + 2, B - 2}, {L + 5 - H, T + 1},
                              {L + 3 - H, T + 1}});
      Poly(pDC, c.clrInner1, {{R - 1, T + 1}, {R - 1, B - 2}, {R - 3, B}});
      Poly(pDC, c.clrInner2, {{R - 3, B - 1}, {L + 6, B - 1}, {L + 1, B - 4}, {L + 5 - H, T}});
      // The page lies above a bottom tab, so the opened edge is row T. For L = 100, R = 180 and H
      // = 20 the line runs from x = 84 to 180.
      if (bSelected) Line(pDC, face, L + 4 - H, T, R - L + H - 3, 1);
      break;
    case ktTabPositionRight:
      face = Face(pDC, pItem, {{L + 1, B - 1}, {R - 1, B - 1}, {R - 1, T + 4}, {L + 1, T + 6 - W}});
      Poly(pDC, c.clrBorder, {{L + 1, B}, {R - 2, B}, {R, B - 2}, {R, T + 7}, {R - 2, T + 2}, {L + 1, T + 5 - W},
                              {L + 1, T + 3 - W}});
      Poly(pDC, c.clrInner1, {{L + 1, B - 1}, {R - 2, B - 1}, {R, B - 3}});
      Poly(pDC, c.clrInner2, {{R - 1, B - 3}, {R - 1, T + 6}, {R - 4, T + 1}, {L, T + 5 - W}});
      if (bSelected) Line(pDC, face, L, T + 4 - W, 1, W + B - T - 3);
      break;
    default:
      face = Face(pDC, pItem, {{R - 1, B - 1}, {R - 1, T + 2}, {L + 4, T + 2}, {L + 8 - H, B - 2}});
      // For an item (100, 0)-(180, 20) the border goes from (180, 18) up to (180, 2), over (178,
      // 0) and (107, 0), to (102, 2) and down the slant to (86, 18). It ends at (84, 18), 16
      // pixels before the item.
      Poly(pDC, c.clrBorder, {{R, B - 2}, {R, T + 2}, {R - 2, T}, {L + 7, T}, {L + 2, T + 2}, {L + 6 - H, B - 2},
                              {L + 4 - H, B - 2}});
      Poly(pDC, c.clrInner1, {{R - 1, B - 2}, {R - 1, T + 2}, {R - 3, T}});
      Poly(pDC, c.clrInner2, {{R - 3, T + 1}, {L + 6, T + 1}, {L + 1, T + 4}, {L + 6 - H, B - 1}});
      // With the same item this is row 19 from x = 85 over 96 pixels, which ends at column 180,
      // the one the right border uses.
      if (bSelected) Line(pDC, face, L + 5 - H, B - 1, R - (L + 5 - H) + 1, 1);
      break;
  }
  // Icon and caption stay clear of the end the next tab's slant may cover.
  if (IsHorizontalTabPosition(Position()))
    rc.right -= std::min(GetCaptionClearance(), std::max(0, W / 2));
  else
    rc.bottom -= std::min(GetCaptionClearance(), std::max(0, H / 2));
  // The clearance taken off above is the one GetButtonLength added, so the caption gets its room
  // back unless the limit cut the length. At most half the tab is given up: a tab 30 wide with a
  // clearance of 20 loses 15.
  m_pPaintManager->DrawSingleButton(pDC, pItem, rc, TRUE);
}

// ---- Style 9: the document tab, stacked toward the selected one ----

CRect CKTTabPaintManager::CAppearanceSetVisualStudio2005::GetHeaderMargin() {
  CRect rc = m_rcHeaderMargin;
  // This slant reaches back only about half the thickness, so half a button height is enough here.
  rc.left += m_nButtonHeight / 2;
  return rc;
}

// Unlike style 3 the shape leans out at both ends, so both get half the thickness. For an item 20
// high from x = 100 to 180 that is 90 to 190, and the top outline runs from 94 to 186.
CRect CKTTabPaintManager::CAppearanceSetVisualStudio2005::GetButtonDrawRect(const CKTTabManagerItem* pItem) {
  CRect rc = pItem->GetRect();
  if (IsHorizontalTabPosition(Position()))
    return CRect(rc.left - rc.Height() / 2, rc.top, rc.right + rc.Height() / 2, rc.bottom);
  return CRect(rc.left, rc.top - rc.Width() / 2, rc.right, rc.bottom + rc.Width() / 2);
}

void CKTTabPaintManager::CAppearanceSetVisualStudio2005::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  // Passes FALSE, so a hot tab that is not selected keeps the normal tab border whatever the hot
  // setting says.
  Outline c = OutlineColors(pItem, FALSE);
  CRect rc = pItem->GetRect();
  int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  switch (Position()) {
    case ktTabPositionBottom: {
      // All positions work with 2 * g instead of the real thickness, so an odd one loses a pixel:
      // a height of 21 gives g = 10 and an outline based on 20.
      int g = rc.Height() / 2;
      // The named list keeps its points alive until the end of the case, so fill and border use
      // the very same shape. A change to a corner has to be repeated in the two inner lines, which
      // follow it one pixel further in.
      std::initializer_list<POINT> outline = {{R + g - 4, T}, {R - 1, T + 2 * g - 6}, {R - 5, T + 2 * g - 2},
                                              {R - 7, T + 2 * g - 1}, {L + 7, T + 2 * g - 1}, {L + 5, T + 2 * g - 2},
                                              {L + 2, T + 2 * g - 5}, {L + 4 - g, T - 1}};
      // The returned face colour is not needed: this style draws no line over the edge toward the
      // page.
      Face(pDC, pItem, outline);
      Poly(pDC, c.clrBorder, outline);
      Poly(pDC, c.clrInner1, {{R + g - 5, T}, {R - 2, T + 2 * g - 6}, {R - 5, T + 2 * g - 3}, {R - 7, T + 2 * g - 2}});
      Poly(pDC, c.clrInner2,
           {{L + 7, T + 2 * g - 2}, {L + 5, T + 2 * g - 3}, {L + 3, T + 2 * g - 5}, {L + 5 - g, T - 1}});
      break;
    }
    case ktTabPositionLeft: {
      // For vertical tabs the thickness is the width, and the slants run out beyond T and B
      // instead of L and R.
      int g = rc.Width() / 2;
      std::initializer_list<POINT> outline = {{R - 1, B + g - 4}, {R + 5 - 2 * g, B - 1}, {R + 1 - 2 * g, B - 5},
                                              {R - 2 * g, B - 8},  {R - 2 * g, T + 8},     {R + 1 - 2 * g, T + 5},
                                              {R + 4 - 2 * g, T + 2}, {R, T + 4 - g}};
      Face(pDC, pItem, outline);
      Poly(pDC, c.clrBorder, outline);
      Poly(pDC, c.clrInner1, {{R - 1, B + g - 5}, {R + 5 - 2 * g, B - 2}, {R + 2 - 2 * g, B - 5}, {R + 1 - 2 * g, B - 8}});
      Poly(pDC, c.clrInner2, {{R + 1 - 2 * g, B - 8}, {R + 1 - 2 * g, T + 8}, {R + 2 - 2 * g, T + 5},
                              {R + 4 - 2 * g, T + 3}, {R, T + 5 - g}});
      break;
    }
    case ktTabPositionRight: {
      int g = rc.Width() / 2;
      // Mirrors the left outline: the body is measured from L outward, and both ends lean out
      // along the column next to the page.
      std::initializer_list<POINT> outline = {{L, B + g - 4}, {L + 2 * g - 5, B - 1}, {L + 2 * g - 1, B - 5},
                                              {L + 2 * g, B - 8}, {L + 2 * g, T + 8},  {L + 2 * g - 1, T + 5},
                                              {L + 2 * g - 4, T + 2}, {L, T + 4 - g}};
      Face(pDC, pItem, outline);
      Poly(pDC, c.clrBorder, outline);
      Poly(pDC, c.clrInner1, {{L, B + g - 5}, {L + 2 * g - 5, B - 2}, {L + 2 * g - 2, B - 5}, {L + 2 * g - 1, B - 8},
                              {L + 2 * g - 1, T + 6}});
      Poly(pDC, c.clrInner2, {{L + 2 * g - 2, T + 5}, {L + 2 * g - 4, T + 3}, {L, T + 5 - g}});
      break;
    }
    default: {
      int g = rc.Height() / 2;
      // For (100, 0)-(180, 20), g is 10 and the outline runs through (186, 19), (179, 5), (175,
      // 1), (172, 0), (108, 0), (105, 1) and (102, 4) to (94, 20). The short steps near the top
      // round the shoulders, and the long first and last strokes are the slants.
      std::initializer_list<POINT> outline = {{R - 4 + g, B - 1}, {R - 1, B - 2 * g + 5}, {R - 5, B - 2 * g + 1},
                                              {R - 8, B - 2 * g},  {L + 8, B - 2 * g},     {L + 5, B - 2 * g + 1},
                                              {L + 2, B - 2 * g + 4}, {L + 4 - g, B}};
      Face(pDC, pItem, outline);
      Poly(pDC, c.clrBorder, outline);
      Poly(pDC, c.clrInner1, {{R - 5 + g, B - 1}, {R - 2, B - 2 * g + 5}, {R - 5, B - 2 * g + 2}, {R - 8, B - 2 * g + 1}});
      Poly(pDC, c.clrInner2, {{R - 7, B - 2 * g + 1}, {L + 8, B - 2 * g + 1}, {L + 5, B - 2 * g + 2},
                              {L + 3, B - 2 * g + 4}, {L + 5 - g, B}});
      break;
    }
  }
  // The caption uses the whole item rectangle, without the clearance that style 3 takes off at the
  // end.
  m_pPaintManager->DrawSingleButton(pDC, pItem, rc, TRUE);
}
