// The flat tab looks: push buttons (style 4), the flat strip with a raised
// selected tab (5), flat rectangles (6) and flat tabs with rounded or blended
// corners (2). Each draws its shape and then the paint manager's icon and
// caption in the item rectangle.
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/tabs/tab_internal.h"

namespace {

using AppearanceSet = CKTTabPaintManager::CAppearanceSet;

// Alphas of the blended corner pixels: the two edge pixels, the diagonal
// one and its two inner neighbours.
constexpr int kEdgeAlpha = 120;
// 180 of 255, so about 71 percent of the border colour covers the diagonal pixel.
constexpr int kDiagonalAlpha = 180;
// 60 of 255 lets about three quarters of the drawn pixel show through.
constexpr int kInnerAlpha = 60;
// Corner size of the rounded outline.
constexpr int kRoundCorner = 6;

BOOL IsSelected(const CKTTabManagerItem* pItem) { return pItem->GetTabManager()->GetSelectedItem() == pItem; }
// Hot means the manager's highlighted item; a tab can be hot and selected at once, so callers that
// treat the two differently test the selection first.
BOOL IsHot(const CKTTabManagerItem* pItem) { return pItem->GetTabManager()->GetHighlightedItem() == pItem; }
// Lets the separator mode leave out the line after the final tab.
BOOL IsLast(const CKTTabManagerItem* pItem) {
  return pItem->GetIndex() == pItem->GetTabManager()->GetItemCount() - 1;
}

// Draws nothing when either colour is missing, since Draw3dRect needs both.
void Frame3D(CDC* pDC, const CRect& rc, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  if (clrTopLeft == KT_COLOR_NONE || clrBottomRight == KT_COLOR_NONE) return;
  pDC->Draw3dRect(rc, clrTopLeft, clrBottomRight);
}

// A weighted mean of two values from 0 to 255 stays in that range, so the cast to BYTE loses
// nothing. Example: colour 200 over pixel 100 at alpha 120 gives (24000 + 13500) / 255 = 147.
BYTE BlendChannel(int nColor, int nPixel, int nAlpha) { return (BYTE)((nColor * nAlpha + nPixel * (255 - nAlpha)) / 255); }

}  // namespace

// The colour over the pixel at alpha / 255.
static void BlendPixel(CDC* pDC, int x, int y, COLORREF clr, int nAlpha) {
  COLORREF px = pDC->GetPixel(x, y);
  // GetPixel returns CLR_INVALID for a point outside the clipping region; there is nothing to
  // blend with then, and the pixel is left alone.
  if (px == CLR_INVALID || clr == KT_COLOR_NONE) return;
  pDC->SetPixel(x, y,
                RGB(BlendChannel(GetRValue(clr), GetRValue(px), nAlpha),
                    BlendChannel(GetGValue(clr), GetGValue(px), nAlpha),
                    BlendChannel(GetBValue(clr), GetBValue(px), nAlpha)));
}

// ---- Style 4: push buttons ----

CRect CKTTabPaintManager::CAppearanceSetStateButtons::FillTabControl(CKTTabManager* pManager, CDC*,
                                                                     CRect rcControl) {
  // Paints nothing: this style has neither header fill nor client frame of its own here, and only
  // hands back the header rectangle.
  return GetHeaderRect(rcControl, pManager);
}

void CKTTabPaintManager::CAppearanceSetStateButtons::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  CRect rc = pItem->GetRect();
  Colors()->FillStateButton(pDC, rc, pItem);
  m_pPaintManager->DrawSingleButton(pDC, pItem, rc, TRUE);
}

// ---- Style 5: flat strip, raised selected tab ----

CRect CKTTabPaintManager::CAppearanceSetVisualStudio::FillTabControl(CKTTabManager* pManager, CDC* pDC,
                                                                     CRect rcControl) {
  CColorSet* pColors = Colors();
  CRect rcHeader = GetHeaderRect(rcControl, pManager);
  // The header is painted before the client, so the client's fill and frame win wherever the two
  // rectangles touch.
  pColors->FillHeader(pDC, rcHeader, pManager);
  CRect rcClient = GetClientRect(rcControl, pManager);
  if (m_pPaintManager->m_nClientFrame == ktTabClientFrameBorder) {
    // The fill has to precede the frame, which lies inside the same rectangle and would be covered
    // otherwise. The single line variant below draws its line without filling the client.
    pColors->FillClient(pDC, rcClient, pManager);
    Frame3D(pDC, rcClient, pColors->m_clrHighlight, pColors->m_clrSelectedText);
  } else if (m_pPaintManager->m_nClientFrame == ktTabClientFrameSingleLine) {
    DrawSingleLineBorder(pDC, rcClient, Position(), pColors->m_clrHighlight, pColors->m_clrSelectedText);
  }
  return rcHeader;
}

void CKTTabPaintManager::CAppearanceSetVisualStudio::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  CColorSet* pColors = Colors();
  int nPosition = Position();
  CRect rc = pItem->GetRect();
  if (IsSelected(pItem)) {
    pColors->FillPropertyButton(pDC, rc, pItem);
    // Only the frame grows by this pixel; the face was filled before and keeps the item's size.
    InflateRectEx(rc, CRect(0, 0, 0, 1), nPosition);
    Frame3D(pDC, rc, pColors->m_clrHighlight, pColors->m_clrSelectedText);
  } else if (IsHorizontalTabPosition(nPosition)) {
    // A tab that is not selected gets just a separator. It lies in the column right after the item
    // and is 2 pixels shorter at both ends: 16 rows for an item 20 high.
    FillLine(pDC, pColors->m_clrFrameBorder, rc.right, rc.top + 2, 1, rc.Height() - 4);
  } else {
    FillLine(pDC, pColors->m_clrFrameBorder, rc.left + 2, rc.bottom, rc.Width() - 4, 1);
  }
  // Reads the item rectangle again because rc may have grown, so the caption does not move when
  // the tab is selected.
  m_pPaintManager->DrawSingleButton(pDC, pItem, pItem->GetRect(), TRUE);
}

// ---- Style 6: flat rectangles ----

CRect CKTTabPaintManager::CAppearanceSetFlat::FillTabControl(CKTTabManager* pManager, CDC* pDC, CRect rcControl) {
  CColorSet* pColors = Colors();
  CRect rcHeader = GetHeaderRect(rcControl, pManager);
  pColors->FillHeader(pDC, rcHeader, pManager);
  CRect rcClient = GetClientRect(rcControl, pManager);
  if (m_pPaintManager->m_nClientFrame == ktTabClientFrameBorder) {
    pColors->FillClient(pDC, rcClient, pManager);
    kttabs::FrameRect(pDC, rcClient, pColors->m_clrFrameBorder);
  } else if (m_pPaintManager->m_nClientFrame == ktTabClientFrameSingleLine) {
    // Unlike style 5, the client is filled for the single line frame as well, again before the
    // line is drawn.
    pColors->FillClient(pDC, rcClient, pManager);
    DrawSingleLineBorder(pDC, rcClient, Position(), pColors->m_clrFrameBorder, pColors->m_clrFrameBorder);
  }
  return rcHeader;
}

void CKTTabPaintManager::CAppearanceSetFlat::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  CColorSet* pColors = Colors();
  int nPosition = Position();
  CRect rc = pItem->GetRect();
  // One pixel more along the row makes neighbours share a border. At the top position, a tab from
  // 0 to 50 is framed from 0 to 51, and column 50 is also the first column of a tab that starts
  // there.
  InflateRectEx(rc, CRect(0, 0, 1, 0), nPosition);
  pColors->FillPropertyButton(pDC, rc, pItem);
  // The selected tab grows after its face is filled, so the added pixel is taken up by the frame
  // alone.
  if (IsSelected(pItem)) InflateRectEx(rc, CRect(0, 0, 0, 1), nPosition);
  kttabs::FrameRect(pDC, rc, pColors->m_clrFrameBorder);
  m_pPaintManager->DrawSingleButton(pDC, pItem, pItem->GetRect(), TRUE);
}

// ---- Style 2: flat tabs with rounded or blended corners ----

void CKTTabPaintManager::CAppearanceSetPropertyPageFlat::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  CColorSet* pColors = Colors();
  COLORREF clrBorder = pColors->m_clrFrameBorder;
  int nPosition = Position();
  BOOL bSelected = IsSelected(pItem);

  CRect rc = pItem->GetRect();
  InflateRectEx(rc, CRect(0, 0, 1, 0), nPosition);
  CRect rcClip = rc;
  InflateRectEx(rcClip, CRect(0, 0, 0, 1), nPosition);
  // The corner exclusion belongs to the device context's clipping and must not outlast this tab;
  // RestoreDC below takes it back.
  int nSaved = pDC->SaveDC();
  CKTDrawHelpers::ExcludeCorners(pDC, rcClip);

  CRect rcFace = rc;
  // The face leaves one pixel for the border on three sides and none on the fourth, where the
  // margin is 0.
  DeflateRectEx(rcFace, CRect(1, 1, 1, 0), nPosition);

  if (m_bShapeOnEveryTab || bSelected || IsHot(pItem)) {
    BOOL bOutline = FALSE;
    if (m_bSeparatorMode) {
      // In separator mode a tab that is not selected gets no face, only a line in its own last
      // column (or row), 3 pixels shorter at both ends. The last tab has no neighbour to be
      // separated from.
      if (!bSelected) {
        if (!IsLast(pItem)) {
          CRect r = pItem->GetRect();
          if (IsHorizontalTabPosition(nPosition))
            FillLine(pDC, clrBorder, r.right - 1, r.top + 3, 1, r.Height() - 6);
          else
            FillLine(pDC, clrBorder, r.left + 3, r.bottom - 1, r.Width() - 6, 1);
        }
      } else {
        pColors->FillPropertyButton(pDC, rcFace, pItem);
        InflateRectEx(rc, CRect(0, 0, 0, 2), nPosition);
        bOutline = TRUE;
      }
    } else {
      pColors->FillPropertyButton(pDC, rcFace, pItem);
      if (m_bSmoothCorners) {
        // A square frame is enough here, because SoftenCorners blends its outer corners
        // afterwards.
        if (bSelected) InflateRectEx(rc, CRect(0, 0, 0, 1), nPosition);
        kttabs::FrameRect(pDC, rc, clrBorder);
      } else {
        // The rounded outline is about to grow on this side, so its own edge no longer marks the
        // tab's end. A tab that is not selected therefore gets a straight line here, provided the
        // client has a frame to continue it.
        if (!bSelected && m_pPaintManager->m_nClientFrame != ktTabClientFrameNone) {
          CRect r = rc;
          switch (nPosition) {
            case ktTabPositionLeft:
              FillLine(pDC, clrBorder, r.right - 1, r.top, 1, r.Height());
              break;
            case ktTabPositionBottom:
              FillLine(pDC, clrBorder, r.left, r.top, r.Width(), 1);
              break;
            case ktTabPositionRight:
              FillLine(pDC, clrBorder, r.left, r.top, 1, r.Height());
              break;
            default:
              FillLine(pDC, clrBorder, r.left, r.bottom - 1, r.Width(), 1);
              break;
          }
        }
        // Must come after the line above, which is placed by the size rc had before.
        InflateRectEx(rc, CRect(0, 0, 0, 2), nPosition);
        bOutline = TRUE;
      }
    }
    if (bOutline && clrBorder != KT_COLOR_NONE) {
      CPen pen(PS_SOLID, 1, clrBorder);
      CPen* pOldPen = pDC->SelectObject(&pen);
      // RoundRect fills its inside with the current brush; the null brush keeps the face just
      // painted.
      CBrush* pOldBrush = (CBrush*)pDC->SelectStockObject(NULL_BRUSH);
      pDC->RoundRect(rc, CPoint(kRoundCorner, kRoundCorner));
      // Both old objects go back before pen leaves its scope, because a GDI pen must not be
      // deleted while it is selected.
      pDC->SelectObject(pOldBrush);
      pDC->SelectObject(pOldPen);
    }
  }

  pDC->RestoreDC(nSaved);
  // Runs after RestoreDC, since reading and setting pixels obeys the clipping, and the corners
  // were excluded until then. It also has to follow the drawing, because it blends with the pixels
  // already there.
  if (m_bSmoothCorners) SoftenCorners(pDC, rcClip, nPosition);
  m_pPaintManager->DrawSingleButton(pDC, pItem, pItem->GetRect(), TRUE);
}

// Blends the two outer corners of the clip rectangle. A corner is given by
// its pixel and the directions toward the inside.
void CKTTabPaintManager::CAppearanceSetPropertyPageFlat::SoftenCorners(CDC* pDC, CRect rcClip, int nPosition) {
  COLORREF clrEdge = Colors()->m_clrHeaderFace.clrEnd;
  COLORREF clrBorder = Colors()->m_clrFrameBorder;
  struct Corner {
    int x, y, dx, dy;
  };
  const Corner topLeft{rcClip.left, rcClip.top, 1, 1};
  // The right and bottom sides of a CRect lie outside it, so the last pixel is at right - 1 and
  // bottom - 1.
  const Corner topRight{rcClip.right - 1, rcClip.top, -1, 1};
  const Corner bottomLeft{rcClip.left, rcClip.bottom - 1, 1, -1};
  const Corner bottomRight{rcClip.right - 1, rcClip.bottom - 1, -1, -1};
  Corner corners[2];
  // Only the two corners away from the page are blended, for example the left ones when the tabs
  // stand on the left.
  switch (nPosition) {
    case ktTabPositionLeft:
      corners[0] = topLeft, corners[1] = bottomLeft;
      break;
    case ktTabPositionBottom:
      corners[0] = bottomLeft, corners[1] = bottomRight;
      break;
    case ktTabPositionRight:
      corners[0] = topRight, corners[1] = bottomRight;
      break;
    default:
      corners[0] = topLeft, corners[1] = topRight;
      break;
  }
  // Example for the top right corner of (0, 0)-(51, 21): c is (50, 0) with directions -1 and 1.
  // The edge pixels are (50, 1) and (49, 0), the diagonal one is (49, 1) and the inner ones are
  // (48, 1) and (49, 2). The corner pixel itself is not touched, and no pixel is blended twice for
  // one corner.
  for (const Corner& c : corners) {
    BlendPixel(pDC, c.x, c.y + c.dy, clrEdge, kEdgeAlpha);
    BlendPixel(pDC, c.x + c.dx, c.y, clrEdge, kEdgeAlpha);
    BlendPixel(pDC, c.x + c.dx, c.y + c.dy, clrBorder, kDiagonalAlpha);
    BlendPixel(pDC, c.x + 2 * c.dx, c.y + c.dy, clrBorder, kInnerAlpha);
    BlendPixel(pDC, c.x + c.dx, c.y + 2 * c.dy, clrBorder, kInnerAlpha);
  }
}
