// The appearance base: header and client geometry, tab height, the default
// layout and frame drawing (forwarded to the paint manager), the workspace
// parts, and the helpers every appearance draws with.
#include <algorithm>

#include "toolkit/tabs/tab_internal.h"

namespace {

// A tab is never lower than this, whatever the font.
constexpr int kMinButtonHeight = 18;
// Room a caption line needs beyond the text height.
constexpr int kCaptionPadding = 3;
// Room around an icon in a tab.
constexpr int kIconPadding = 4;

}  // namespace

// The colour set is fetched from the paint manager on each call and not kept, so a change of set
// shows at the next drawing. m_pPaintManager starts as null and must be set before any geometry or
// drawing method runs.
CKTTabPaintManager::CColorSet* CKTTabPaintManager::CAppearanceSet::Colors() const {
  return m_pPaintManager->GetColorSet();
}

int CKTTabPaintManager::CAppearanceSet::Position() const { return m_pPaintManager->GetPosition(); }

// Measures the font on a screen DC, so no window is needed. It has to run again whenever the font
// changes, because the height is stored. A text height of 13 gives 16 and is raised to 18; a
// height of 20 gives 23.
void CKTTabPaintManager::CAppearanceSet::RefreshMetrics() {
  CWindowDC dc(nullptr);
  CFont* pFont = m_pPaintManager->GetFont();
  // Without a font handle nothing is selected and the DC's default font is measured instead.
  CFont* pOld = pFont->GetSafeHandle() ? dc.SelectObject(pFont) : nullptr;
  int nText = dc.GetTextExtent(" ", 1).cy;
  if (pOld) dc.SelectObject(pOld);
  m_nButtonHeight = std::max(nText + kCaptionPadding, kMinButtonHeight);
}

// Adds up the strip's thickness across its rows. With margins of 3 and 0, a tab height of 21 and a
// spacing of -2, one row gives 3 + 21 = 24 and two rows give 3 + 42 - 2 = 43, because a negative
// spacing lets rows overlap.
int CKTTabPaintManager::CAppearanceSet::GetHeaderHeight(const CKTTabManager* pManager) {
  if (!m_pPaintManager->m_bShowTabs) return 0;
  int nRows = pManager->GetRowCount();
  int nItems = nRows * GetButtonHeight(pManager);
  // In the rotated layout a tab's length runs across the strip, so the longest tab sets the
  // thickness if it exceeds the height of the rows.
  if (m_pPaintManager->GetLayout() == ktTabLayoutRotated) {
    for (int i = 0; i < pManager->GetItemCount(); ++i)
      nItems = std::max(nItems, pManager->GetItem(i)->GetButtonLength());
  }
  CRect rcMargin = GetHeaderMargin();
  return rcMargin.top + rcMargin.bottom + nItems + (nRows - 1) * m_nButtonSpacing;
}

// Cuts the header off the edge the strip lies on. In a control 100 high with a bottom strip 24
// thick, the header runs from 76 to 100. The thickness is not limited to the control, so in a
// small control the rectangle can reach beyond it.
CRect CKTTabPaintManager::CAppearanceSet::GetHeaderRect(CRect rcControl, CKTTabManager* pManager) {
  int h = GetHeaderHeight(pManager);
  CRect rc = rcControl;
  switch (Position()) {
    case ktTabPositionLeft:
      rc.right = rc.left + h;
      break;
    case ktTabPositionBottom:
      rc.top = rc.bottom - h;
      break;
    case ktTabPositionRight:
      rc.left = rc.right - h;
      break;
    default:
      rc.bottom = rc.top + h;
      break;
  }
  return rc;
}

CRect CKTTabPaintManager::CAppearanceSet::GetHeaderClipBox(CDC* pDC, CKTTabManager* pManager) {
  CRect rcClip;
  pDC->GetClipBox(rcClip);
  // Uses the header rectangle held by the manager, so the layout must be current. The result is
  // empty when the area to repaint misses the header.
  rcClip.IntersectRect(rcClip, pManager->GetHeaderRect());
  return rcClip;
}

CRect CKTTabPaintManager::CAppearanceSet::GetClientRect(CRect rcControl, CKTTabManager* pManager) {
  // With hidden tabs the header has no thickness, and the one-pixel overlap below would push the
  // client outside the control; hence the early return.
  if (!m_pPaintManager->m_bShowTabs) return rcControl;
  CRect rcHeader = GetHeaderRect(rcControl, pManager);
  CRect rc = rcControl;
  switch (Position()) {
    case ktTabPositionLeft:
      // In each position the client overlaps the header by one pixel, so that frame line and tabs
      // share a row or column. A top header from 0 to 24 gives a client that starts at 23.
      rc.left = rcHeader.right - 1;
      break;
    case ktTabPositionBottom:
      rc.bottom = rcHeader.top + 1;
      break;
    case ktTabPositionRight:
      rc.right = rcHeader.left + 1;
      break;
    default:
      rc.top = rcHeader.bottom - 1;
      break;
  }
  return rc;
}

CRect CKTTabPaintManager::CAppearanceSet::GetClientMargin() { return m_pPaintManager->m_rcClientMargin; }

// Runs the paint manager's own drawing routine with FALSE for drawing, so the measured length and
// the drawn content come from the same code.
int CKTTabPaintManager::CAppearanceSet::GetButtonLength(CDC* pDC, CKTTabManagerItem* pItem) {
  return m_pPaintManager->DrawSingleButton(pDC, pItem, CRect(0, 0, 0, 0), FALSE);
}

// Gives the height of one row: the largest of the manager's minimum, the text height and the icon
// height. pManager may be null, in which case only the stored metrics count. The margins are read
// from the field, not from GetHeaderMargin, so an override of that method has no effect here.
int CKTTabPaintManager::CAppearanceSet::GetButtonHeight(const CKTTabManager* pManager) {
  int nMin = 0;
  if (pManager) {
    CSize szMin(0, 0);
    pManager->GetItemMetrics(nullptr, &szMin, nullptr);
    nMin = szMin.cy;
  }
  CRect rcMargin = m_rcHeaderMargin;
  int nHeight = std::max(nMin, (int)(rcMargin.top + rcMargin.bottom + m_nButtonHeight));
  if (m_pPaintManager->m_bShowIcons) {
    CSize szIcon = m_pPaintManager->m_szIcon;
    if (pManager) pManager->DrawIcon(nullptr, CPoint(0, 0), nullptr, FALSE, szIcon);
    // The longer icon side counts. With margins of 3 and 0, a 16 by 16 icon needs 3 + 16 + 4 = 23,
    // which beats 21 for a text height of 18.
    nHeight = std::max(nHeight, (int)(rcMargin.top + rcMargin.bottom + std::max(szIcon.cx, szIcon.cy) + kIconPadding));
  }
  return nHeight;
}

CRect CKTTabPaintManager::CAppearanceSet::GetButtonDrawRect(const CKTTabManagerItem* pItem) {
  // A tab's shape may reach slightly over its own rectangle, so the area to draw is two pixels
  // larger on each side.
  CRect rc = pItem->GetRect();
  rc.InflateRect(2, 2);
  return rc;
}

void CKTTabPaintManager::CAppearanceSet::DrawTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) {
  m_pPaintManager->DrawTabControlFrame(pManager, pDC, rcControl);
}

// The empty answer means that no header was filled; appearances with a background override this.
CRect CKTTabPaintManager::CAppearanceSet::FillTabControl(CKTTabManager*, CDC*, CRect) { return CRect(0, 0, 0, 0); }

void CKTTabPaintManager::CAppearanceSet::RepositionTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcClient) {
  m_pPaintManager->LayoutTabs(pManager, pDC, rcClient);
}

// Reduces the whole control's rectangle, in place, to the area left for the client. The order
// matters: the control margin goes first because GetClientRect places the header along the edges
// of what remains, and the client margin and frame lie inside that.
void CKTTabPaintManager::CAppearanceSet::AdjustClientRect(CKTTabManager* pManager, CRect& rcClient) {
  int nPosition = Position();
  DeflateRectEx(rcClient, m_pPaintManager->m_rcControlMargin, nPosition);
  rcClient = GetClientRect(rcClient, pManager);
  DeflateRectEx(rcClient, GetClientMargin(), nPosition);
  switch (m_pPaintManager->m_nClientFrame) {
    case ktTabClientFrameBorder:
      DeflateRectEx(rcClient, CRect(2, 2, 2, 2), nPosition);
      break;
    case ktTabClientFrameSingleLine:
      // Only the edge next to the tabs gives way, which is where DrawSingleLineBorder puts its
      // line. For a bottom strip the top margin of 2 is turned and takes 2 from rc.bottom.
      DeflateRectEx(rcClient, CRect(0, 2, 0, 0), nPosition);
      break;
    default:
      break;
  }
}

void CKTTabPaintManager::CAppearanceSet::DrawSingleButton(CDC*, CKTTabManagerItem*) {}

void CKTTabPaintManager::CAppearanceSet::DrawWorkspacePart(CDC* pDC, LPRECT lpRect, int nPart) {
  CColorSet* pColors = Colors();
  CRect rc(lpRect);
  // Without a static frame part 0 paints nothing, and part 1 enlarges the caller's rectangle by
  // two pixels on each side. Part 1 works on lpRect itself, since rc is only a copy.
  if (!m_pPaintManager->m_bStaticFrame) {
    if (nPart == 1) {
      ::InflateRect(lpRect, 2, 2);
    } else if (nPart == 2 || nPart == 3) {
      kttabs::FillSolid(pDC, rc, pColors->m_clrHeaderFace.clrStart);
    }
    return;
  }
  switch (nPart) {
    case 0: {
      // Only the size of lpRect is used; drawing starts at (0, 0), so the DC's origin must be the
      // frame's top left corner.
      int cx = rc.Width(), cy = rc.Height();
      COLORREF clrFace = ToolkitColor(ktSysButtonFace);
      // The frame drawn next covers the top line of this box. At 100 by 50 the face colour remains
      // at x = 1, x = 98 and y = 48, just inside the border.
      pDC->Draw3dRect(1, 0, cx - 2, cy - 1, clrFace, clrFace);
      kttabs::FrameRect(pDC, CRect(0, 0, cx, cy), pColors->m_clrFrameBorder);
      break;
    }
    case 1:
      lpRect->top -= 1;
      break;
    case 2:
      kttabs::FillSolid(pDC, rc, pColors->m_clrControlFace);
      // The line lies on the last column, rc.right - 1, because a rectangle's right edge is
      // exclusive. It is drawn after the fill, which would erase it.
      FillLine(pDC, pColors->m_clrFrameBorder, rc.right - 1, rc.top, 1, rc.Height());
      break;
    case 3:
      kttabs::FillSolid(pDC, rc, pColors->m_clrControlFace);
      FillLine(pDC, pColors->m_clrFrameBorder, rc.left, rc.bottom - 1, rc.Width(), 1);
      break;
    default:
      break;
  }
}

// The values are flags joined into one mask. An appearance that does not override this accepts all
// of those listed.
int CKTTabPaintManager::CAppearanceSet::GetSupportedColorSets() {
  return ktTabColorDefault | ktTabColorVisualStudio2003 | ktTabColorOffice2003 | ktTabColorWinNative |
         ktTabColorVisualStudio2005 | ktTabColorVisualStudio2008;
}

// Virtual so that an appearance can change how captions are drawn; this default hands the format
// on unchanged.
void CKTTabPaintManager::CAppearanceSet::DrawText(CDC* pDC, CKTTabManager*, const CString& strText, LPRECT lpRect,
                                                  UINT nFormat) {
  pDC->DrawText(strText, strText.GetLength(), lpRect, nFormat);
}

// ---- Helpers ----

void CKTTabPaintManager::CAppearanceSet::InflateRectEx(CRect& rc, CRect m, int nPosition) {
  // Margins are written for a top strip: top is the outer edge, bottom faces the client, left and
  // right are the strip's start and end. For a left strip (2, 3, 6, 0) therefore moves rc.top up
  // by 2, rc.left out by 3 and rc.bottom down by 6, and leaves rc.right alone.
  switch (nPosition) {
    case ktTabPositionLeft:
      rc.top -= m.left;
      rc.left -= m.top;
      rc.bottom += m.right;
      rc.right += m.bottom;
      break;
    case ktTabPositionBottom:
      rc.left -= m.left;
      rc.bottom += m.top;
      rc.right += m.right;
      rc.top -= m.bottom;
      break;
    case ktTabPositionRight:
      rc.top -= m.left;
      rc.right += m.top;
      rc.bottom += m.right;
      rc.left -= m.bottom;
      break;
    default:
      rc.left -= m.left;
      rc.top -= m.top;
      rc.right += m.right;
      rc.bottom += m.bottom;
      break;
  }
}

void CKTTabPaintManager::CAppearanceSet::DeflateRectEx(CRect& rc, CRect m, int nPosition) {
  // Negating all four margins lets one mapping of sides serve both directions, so inflating and
  // then deflating by the same margin restores the rectangle.
  InflateRectEx(rc, CRect(-m.left, -m.top, -m.right, -m.bottom), nPosition);
}

// The end point itself is not drawn, as usual for LineTo: from x = 0 to x = 10 the pixels 0 to 9
// are set. The old pen is selected back before the local one is destroyed.
void CKTTabPaintManager::CAppearanceSet::DrawLine(CDC* pDC, COLORREF clr, int x1, int y1, int x2, int y2) {
  if (clr == KT_COLOR_NONE) return;
  CPen pen(PS_SOLID, 1, clr);
  CPen* pOld = pDC->SelectObject(&pen);
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
  pDC->SelectObject(pOld);
}

void CKTTabPaintManager::CAppearanceSet::DrawPolyLine(CDC* pDC, COLORREF clr, const POINT* pts, int nCount) {
  if (clr == KT_COLOR_NONE || nCount < 1) return;
  CArray<POINT, POINT> absolute;
  POINT pt = pts[0];
  absolute.Add(pt);
  // Each step is added to the running point: (10, 10), (5, 0), (0, 3) becomes (10, 10), (15, 10),
  // (15, 13).
  for (int i = 1; i < nCount; ++i) {
    pt.x += pts[i].x;
    pt.y += pts[i].y;
    absolute.Add(pt);
  }
  DrawPolyLineAbsolute(pDC, clr, absolute.GetData(), nCount);
}

void CKTTabPaintManager::CAppearanceSet::DrawPolyLineAbsolute(CDC* pDC, COLORREF clr, const POINT* pts, int nCount) {
  if (clr == KT_COLOR_NONE || nCount < 1) return;
  CPen pen(PS_SOLID, 1, clr);
  CPen* pOld = pDC->SelectObject(&pen);
  pDC->Polyline(pts, nCount);
  pDC->SelectObject(pOld);
}

void CKTTabPaintManager::CAppearanceSet::FillLine(CDC* pDC, COLORREF clr, int x, int y, int cx, int cy) {
  if (clr == KT_COLOR_NONE || cx <= 0 || cy <= 0) return;
  pDC->FillSolidRect(x, y, cx, cy, clr);
}

// Draws one line along the client edge that touches the tabs. Left and top strips take clrTop,
// right and bottom strips clrBottom. Right and bottom edges are exclusive, hence the - 1.
void CKTTabPaintManager::CAppearanceSet::DrawSingleLineBorder(CDC* pDC, CRect rc, int nPosition, COLORREF clrTop,
                                                              COLORREF clrBottom) {
  switch (nPosition) {
    case ktTabPositionLeft:
      FillLine(pDC, clrTop, rc.left, rc.top, 1, rc.Height());
      break;
    case ktTabPositionBottom:
      FillLine(pDC, clrBottom, rc.left, rc.bottom - 1, rc.Width(), 1);
      break;
    case ktTabPositionRight:
      FillLine(pDC, clrBottom, rc.right - 1, rc.top, 1, rc.Height());
      break;
    default:
      FillLine(pDC, clrTop, rc.left, rc.top, rc.Width(), 1);
      break;
  }
}

// The face fills the polygon's bounding box with the polygon as clip.
COLORREF CKTTabPaintManager::CAppearanceSet::FillPolygon(CDC* pDC, CKTTabManagerItem* pItem, const POINT* pts,
                                                         int nCount, BOOL bAbsolute) {
  // pts must hold at least one point, since the first is read unconditionally. With bAbsolute
  // FALSE the further points are steps, as in DrawPolyLine.
  CArray<POINT, POINT> points;
  POINT pt = pts[0];
  points.Add(pt);
  for (int i = 1; i < nCount; ++i) {
    if (bAbsolute) {
      pt = pts[i];
    } else {
      pt.x += pts[i].x;
      pt.y += pts[i].y;
    }
    points.Add(pt);
  }
  CRect rcBounds(points[0].x, points[0].y, points[0].x, points[0].y);
  for (int i = 1; i < nCount; ++i) {
    rcBounds.left = std::min(rcBounds.left, points[i].x);
    rcBounds.top = std::min(rcBounds.top, points[i].y);
    rcBounds.right = std::max(rcBounds.right, points[i].x);
    rcBounds.bottom = std::max(rcBounds.bottom, points[i].y);
  }
  // Rectangles exclude their right and bottom edges, so one is added to take in the outermost
  // points: x from 10 to 15 gives a width of 6.
  rcBounds.right++;
  rcBounds.bottom++;

  CArray<POINT, POINT> device;
  // Clip regions are measured in device units, while the fill uses logical ones. Converting a copy
  // keeps the two apart when the DC has a shifted origin.
  device.Copy(points);
  pDC->LPtoDP(device.GetData(), nCount);
  int nSaved = pDC->SaveDC();
  CRgn rgn;
  rgn.CreatePolygonRgn(device.GetData(), nCount, WINDING);
  // RGN_AND narrows the clip already in force instead of replacing it, so the fill stays within
  // the area being repainted. The DC keeps its own copy of the region.
  pDC->SelectClipRgn(&rgn, RGN_AND);
  CKTTabPaintManager* pPaintManager = pItem->GetTabManager()->GetPaintManager();
  COLORREF clr = pPaintManager->GetColorSet()->FillPropertyButton(pDC, rcBounds, pItem);
  // Restoring the saved state removes the polygon clip; otherwise later drawing, such as the
  // outline or caption, would be cut to this shape.
  pDC->RestoreDC(nSaved);
  return clr;
}
