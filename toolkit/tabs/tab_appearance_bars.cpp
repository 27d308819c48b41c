// Trapezoid sheet tabs (style 7) and stacked full-width bars (style 8).
#include <algorithm>

#include "toolkit/foundation/color_manager.h"
#include "toolkit/tabs/tab_internal.h"

namespace {

using AppearanceSet = CKTTabPaintManager::CAppearanceSet;

// The colour manager's entry for the grip dashes of a bar.
constexpr UINT kGripColorIndex = 38;
// The grip's column from the bar's right side, its first dash below the
// bar's top, and the room it leaves above the bar's bottom.
constexpr int kGripInset = 7;
constexpr int kGripTop = 4;
constexpr int kGripBottom = 3;
// A dash is 3 pixels wide and starts 7 pixels from the right side, so 4 columns stay free to its
// right.
constexpr int kGripDash = 3;

// Compares pointers, so with no selected item the answer is false for every tab.
BOOL IsSelected(const CKTTabManagerItem* pItem) { return pItem->GetTabManager()->GetSelectedItem() == pItem; }

// The last four arguments are two end points, not a corner and a size.
void Line(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2) { AppearanceSet::DrawLine(pDC, clr, x1, y1, x2, y2); }

}  // namespace

// ---- Style 7: sheet tabs ----

CRect CKTTabPaintManager::CAppearanceSetExcel::GetHeaderMargin() {
  // Changes a copy, so the stored margin does not grow from call to call. Half a button height is
  // added at both ends because DrawSingleButton draws its slants outside the item rectangle.
  CRect rc = m_rcHeaderMargin;
  rc.left += m_nButtonHeight / 2;
  rc.right += m_nButtonHeight / 2;
  return rc;
}

// The area the shape may touch, which is wider than the item. For a 20 high item from x = 100 to
// 180 this gives 90 to 190, while the shape drawn at the top position runs from 96 to 185.
CRect CKTTabPaintManager::CAppearanceSetExcel::GetButtonDrawRect(const CKTTabManagerItem* pItem) {
  CRect rc = pItem->GetRect();
  if (IsHorizontalTabPosition(Position()))
    rc.InflateRect(rc.Height() / 2, 0);
  else
    rc.InflateRect(0, rc.Width() / 2);
  return rc;
}

// The slants take a quarter of the tab's thickness from its start and give
// it to its end; c1..c6 are the sheet colours (outer edge, its end, outer
// end edge, inner edge, inner end edge, inner end).
void CKTTabPaintManager::CAppearanceSetExcel::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  CColorSet* pColors = Colors();
  BOOL bSelected = IsSelected(pItem);
  const CKTPaintManagerColor* sheet = bSelected ? pColors->m_sheetSelected : pColors->m_sheetOther;
  COLORREF c1 = sheet[0], c2 = sheet[1], c3 = sheet[2], c4 = sheet[3], c5 = sheet[4], c6 = sheet[5];
  // The shape is built from the copies L, T, R and B, which each case shifts. rcItem itself stays
  // as it is, because icon and caption go into the unshifted item rectangle.
  CRect rcItem = pItem->GetRect();
  int L = rcItem.left, T = rcItem.top, R = rcItem.right, B = rcItem.bottom;

  switch (Position()) {
    case ktTabPositionLeft: {
      int R1 = R - 1, s = (R1 - L) / 4, O = (R1 - L) / 2;
      // Both ends move by the same s, so the tab keeps its length. The far slant then adds O, and
      // the shape ends O - s past the item.
      T -= s, B -= s;
      const POINT face[] = {{R1, T}, {R1 - 2 * O, T + O}, {R1 - 2 * O, B}, {R1, B + O}};
      COLORREF clrFace = FillPolygon(pDC, pItem, face, 4, TRUE);
      // Inner lines come before the outer ones, so that the outer edge wins where the two meet.
      Line(pDC, c4, R1 - 1, T + 1, L, T + O + 1);
      Line(pDC, c4, L + 1, T + O, L + 1, B);
      Line(pDC, c5, L, B - 1, R1, B + O - 1);
      Line(pDC, c1, R1 - 1, T, L, T + O);
      Line(pDC, c1, L, T + O, L, B);
      Line(pDC, c3, L, B, R1, B + O);
      // Painted last and in the colour FillPolygon returned: it covers the line ends on the side
      // facing the page, so the selected tab runs into it.
      if (bSelected) FillLine(pDC, clrFace, R1, T, 1, B + O - T);
      break;
    }
    case ktTabPositionBottom: {
      int B1 = B - 1, s = (B1 - T) / 4, C = (B1 - T) / 2;
      L -= s, R -= s;
      // The face starts at T + 1 here, because row T faces the page and is painted over below when
      // the tab is selected.
      const POINT face[] = {{L, T + 1}, {L + C, T + 1 + 2 * C}, {R, T + 1 + 2 * C}, {R + C, T + 1}};
      COLORREF clrFace = FillPolygon(pDC, pItem, face, 4, TRUE);
      Line(pDC, c4, L + 1, T + 1, L + C + 1, B1);
      Line(pDC, c6, L + C, B1 - 1, R, B1 - 1);
      Line(pDC, c5, R - 1, B1, R + C - 1, T);
      Line(pDC, c1, L, T + 1, L + C, B1);
      Line(pDC, c2, L + C, B1, R, B1);
      Line(pDC, c3, R, B1, R + C, T);
      if (bSelected) FillLine(pDC, clrFace, L, T, R + C - L, 1);
      break;
    }
    case ktTabPositionRight: {
      int R1 = R - 1, s = (R1 - L) / 4, O = (R1 - L) / 2;
      T -= s, B -= s;
      const POINT face[] = {{L + 1, T}, {L + 1 + 2 * O, T + O}, {L + 1 + 2 * O, B}, {L + 1, B + O}};
      COLORREF clrFace = FillPolygon(pDC, pItem, face, 4, TRUE);
      Line(pDC, c4, L + 1, T + 1, R1, T + O + 1);
      Line(pDC, c4, R1 - 1, T + O, R1 - 1, B);
      Line(pDC, c5, R1, B - 1, L, B + O - 1);
      Line(pDC, c1, L + 1, T, R1, T + O);
      Line(pDC, c1, R1, T + O, R1, B);
      Line(pDC, c3, R1, B, L, B + O);
      if (bSelected) FillLine(pDC, clrFace, L, T, 1, B + O - T);
      break;
    }
    default: {
      // Example for an item (100, 0)-(180, 20): B1 = 19, s = 4 and C = 9, so L becomes 96 and R
      // becomes 176. The face runs through (96, 19), (105, 1), (176, 1) and (185, 19), and the
      // selected tab paints row 19 from x = 96 over a width of 89.
      int B1 = B - 1, s = (B1 - T) / 4, C = (B1 - T) / 2;
      L -= s, R -= s;
      const POINT face[] = {{L, B1}, {L + C, B1 - 2 * C}, {R, B1 - 2 * C}, {R + C, B1}};
      COLORREF clrFace = FillPolygon(pDC, pItem, face, 4, TRUE);
      Line(pDC, c4, L + 1, B1 - 1, L + C + 1, T);
      Line(pDC, c4, L + C, T + 1, R, T + 1);
      Line(pDC, c5, R - 1, T, R + C - 1, B1);
      Line(pDC, c1, L, B1 - 1, L + C, T);
      Line(pDC, c1, L + C, T, R, T);
      Line(pDC, c3, R, T, R + C, B1);
      if (bSelected) FillLine(pDC, clrFace, L, B1, R + C - L, 1);
      break;
    }
  }
  m_pPaintManager->DrawSingleButton(pDC, pItem, rcItem, TRUE);
}

// ---- Style 8: stacked bars ----

CRect CKTTabPaintManager::CAppearanceSetVisio::GetHeaderRect(CRect, CKTTabManager*) { return CRect(0, 0, 0, 0); }

// The page lies between the selected bar and the bars after it; without a selection it takes the
// whole rectangle. The formulas must agree with RepositionTabControl, which places the bars around
// the same gap.
CRect CKTTabPaintManager::CAppearanceSetVisio::GetClientRect(CRect rcControl, CKTTabManager* pManager) {
  CRect rc = rcControl;
  CKTTabManagerItem* pSelected = pManager->GetSelectedItem();
  BOOL bFrame = m_pPaintManager->m_nClientFrame != ktTabClientFrameNone;
  if (pSelected) {
    int h = GetButtonHeight(pManager);
    int i = pSelected->GetIndex(), n = pManager->GetItemCount();
    // Example for a control from 0 to 300 with h = 20, n = 5 and i = 1: three bars follow, so the
    // bottom is 240, and the top is 41, just where the selected bar ends. The extra 1 matches the
    // row left free above the first bar.
    rc.bottom = rcControl.bottom - h * (n - i - 1);
    rc.top = rcControl.top + h * (i + 1) + 1;
    // In a short control the bottom could end up above the top; the page keeps at least one bar's
    // height instead, even if it then reaches past the control.
    rc.bottom = std::max(rc.bottom, rc.top + h);
    // With the last bar selected nothing lies below the page but the frame, whose bottom row is
    // left free here.
    if (i == n - 1 && bFrame) rc.bottom -= 1;
  }
  if (bFrame) rc.DeflateRect(1, 0);
  return rc;
}

void CKTTabPaintManager::CAppearanceSetVisio::AdjustClientRect(CKTTabManager* pManager, CRect& rcClient) {
  int nPosition = Position();
  // The control margin has to come off before GetClientRect, since RepositionTabControl lays out
  // the bars inside the same reduced rectangle. The client margin comes last, as it applies to the
  // page alone.
  DeflateRectEx(rcClient, m_pPaintManager->m_rcControlMargin, nPosition);
  rcClient = GetClientRect(rcClient, pManager);
  DeflateRectEx(rcClient, GetClientMargin(), nPosition);
}

void CKTTabPaintManager::CAppearanceSetVisio::RepositionTabControl(CKTTabManager* pManager, CDC*, CRect rcClient) {
  CRect rc = rcClient;
  DeflateRectEx(rc, m_pPaintManager->m_rcControlMargin, Position());
  int n = pManager->GetItemCount();
  if (n == 0) return;
  if (m_pPaintManager->m_nClientFrame != ktTabClientFrameNone) rc.left += 1;
  int h = GetButtonHeight(pManager);
  CKTTabManagerItem* pSelected = pManager->GetSelectedItem();
  // The first row belongs to the frame or to the single line that DrawTabControl draws at the top.
  int y = rc.top + 1;
  for (int i = 0; i < n; ++i) {
    CKTTabManagerItem* pItem = pManager->GetItem(i);
    pItem->SetRect(CRect(rc.left, y, rc.right, y + h));
    int o = y + h;
    y = o;
    if (pItem == pSelected) {
      // The bars after the selected one are pushed to the bottom. From 0 to 300 with h = 20, n = 5
      // and i = 1, o is 41 and the next bar starts at 240. In a control only 50 high the page's
      // minimum asks for 61, and the limit rc.bottom - 1 makes it 49.
      int nNext = std::min(std::max(rc.bottom - h * (n - i - 1), o + h), rc.bottom - 1);
      // If even the limited position lies above the selected bar's end, y stays at o and the bars
      // follow each other without a gap, so none overlaps the selected one.
      if (nNext >= o) y = nNext;
    }
  }
}

void CKTTabPaintManager::CAppearanceSetVisio::DrawTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) {
  CColorSet* pColors = Colors();
  kttabs::FillSolid(pDC, rcControl, pColors->m_clrControlFace);
  CRect rc = rcControl;
  DeflateRectEx(rc, m_pPaintManager->m_rcControlMargin, Position());
  int nSaved = pDC->SaveDC();
  // Bars can be laid out past the bottom of a short control; the clip keeps them inside the
  // margin.
  pDC->IntersectClipRect(rc);
  int n = pManager->GetItemCount();
  if (m_pPaintManager->m_nClientFrame != ktTabClientFrameNone)
    kttabs::FrameRect(pDC, rc, pColors->m_clrFrameBorder);
  else if (n > 0)
    FillLine(pDC, pColors->m_clrFrameBorder, rc.left, rc.top, rc.Width(), 1);
  pDC->SetBkMode(TRANSPARENT);
  for (int i = n - 1; i >= 0; --i) {
    CKTTabManagerItem* pItem = pManager->GetItem(i);
    CRect rcMeet;
    // rcMeet is not used further; only the answer whether the bar meets the visible area counts.
    if (pItem->IsVisible() && rcMeet.IntersectRect(pItem->GetRect(), rc)) DrawSingleButton(pDC, pItem);
  }
  pDC->RestoreDC(nSaved);
}

void CKTTabPaintManager::CAppearanceSetVisio::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  CColorSet* pColors = Colors();
  CRect rc = pItem->GetRect();
  pColors->FillPropertyButton(pDC, rc, pItem);
  COLORREF hl = pColors->m_clrHighlight, border = pColors->m_clrFrameBorder;
  if (hl != KT_COLOR_NONE && border != KT_COLOR_NONE) pDC->Draw3dRect(rc, hl, border);
  COLORREF clrGrip = ToolkitColor(kGripColorIndex);
  // In a bar 20 high the dashes lie 4, 6, 8 and so on up to 16 rows below its top, with one free
  // row between them.
  for (int y = rc.top + kGripTop; y < rc.bottom - kGripBottom; y += 2)
    FillLine(pDC, clrGrip, rc.right - kGripInset, y, kGripDash, 1);
  // The caption's rectangle ends where the grip begins, so a long text does not run into the
  // dashes.
  m_pPaintManager->DrawSingleButton(pDC, pItem, CRect(rc.left, rc.top, rc.right - kGripInset, rc.bottom), TRUE);
}
