// The image tabs (styles 10 and 11): their pictures come from the loaded
// resource images. Without images, style 10 draws no header, page or tab
// pictures and style 11 still fills its header and page and frames the
// page; both then show only the tabs' icons and captions. Side and bottom
// strips draw the top picture on a canvas and turn it into place.
#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/tabs/tab_internal.h"

namespace {

// Magenta is transparent in the tab pictures.
constexpr COLORREF kColorKey = RGB(255, 0, 255);

// The images object can be absent or present but not valid, so both are tested; the order keeps
// IsValid from being called through a null pointer.
BOOL ResourceImagesLoaded() { return GetResourceImages() && GetResourceImages()->IsValid(); }

// Answers null when no images are loaded, so a caller needs only one null test before it draws.
CKTResourceImage* LoadTabImage(LPCTSTR lpszName) {
  return ResourceImagesLoaded() ? GetResourceImages()->LoadImage(lpszName) : nullptr;
}

}  // namespace

// ---- Style 10 ----

CRect CKTTabPaintManager::CAppearanceSetPropertyPage2007::FillTabControl(CKTTabManager* pManager, CDC* pDC,
                                                                         CRect rcControl) {
  // The empty rectangle tells the caller that no header was painted. Once images are loaded the
  // answer is the header rectangle, whichever client frame is set.
  if (!ResourceImagesLoaded()) return CRect(0, 0, 0, 0);
  CColorSet* pColors = Colors();
  CRect rcHeader = GetHeaderRect(rcControl, pManager);
  kttabs::FillSolid(pDC, rcHeader, pColors->m_clrHeaderFace.clrStart);
  CRect rc = GetClientRect(rcControl, pManager);
  if (m_pPaintManager->m_nClientFrame == ktTabClientFrameBorder) {
    // The second picture stands in when the first cannot be loaded. If both fail, the page stays
    // unpainted but the header rectangle is still answered.
    CKTResourceImage* pImage = LoadTabImage("TABCONTROLPAGE");
    if (!pImage) pImage = LoadTabImage("RIBBONGROUPS");
    if (pImage) pImage->DrawImage(pDC, rc, pImage->GetSource(0, 1), CRect(8, 8, 8, 8));
  } else if (m_pPaintManager->m_nClientFrame == ktTabClientFrameSingleLine) {
    // Both colours are the same, so the line looks alike whichever edge of the client the strip
    // lies on.
    DrawSingleLineBorder(pDC, rc, Position(), pColors->m_clrButtonShadow, pColors->m_clrButtonShadow);
  }
  return rcHeader;
}

void CKTTabPaintManager::CAppearanceSetPropertyPage2007::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  if (!ResourceImagesLoaded()) {
    // Without pictures the tab shows only its icon and caption.
    m_pPaintManager->DrawSingleButton(pDC, pItem, pItem->GetRect(), TRUE);
    return;
  }
  CKTTabManager* pManager = pItem->GetTabManager();
  CRect rc = pItem->GetRect();
  // Only the selected and the highlighted tab get a picture; for the others the header face filled
  // by FillTabControl stays visible behind the caption.
  if (pManager->GetSelectedItem() == pItem || pManager->GetHighlightedItem() == pItem) {
    switch (Position()) {
      case ktTabPositionLeft:
        // No pre-transform is passed here, so the canvas starts out in the header face colour and
        // transparent pixels show that colour, not what was on the DC before.
        DrawRotatedButton(pDC, rc, pItem, TRUE, TransformNone, TransformLeft);
        break;
      case ktTabPositionBottom:
        DrawRotatedButton(pDC, rc, pItem, FALSE, TransformNone, TransformBottom);
        break;
      case ktTabPositionRight:
        DrawRotatedButton(pDC, rc, pItem, TRUE, TransformNone, TransformRight);
        break;
      default:
        DrawButtonImage(pDC, pItem, rc);
        break;
    }
  }
  // This comes after the picture, which would otherwise cover the icon and caption. It draws
  // straight to pDC with the tab's own rectangle, so the paint manager does not work on the turned
  // canvas.
  m_pPaintManager->DrawSingleButton(pDC, pItem, rc, TRUE);
}

void CKTTabPaintManager::CAppearanceSetPropertyPage2007::DrawButtonImage(CDC* pDC, CKTTabManagerItem* pItem, CRect rc) {
  CKTResourceImage* pImage = LoadTabImage("RIBBONTAB");
  if (!pImage) return;
  CKTTabManager* pManager = pItem->GetTabManager();
  BOOL bSelected = pManager->GetSelectedItem() == pItem;
  BOOL bHot = pManager->GetHighlightedItem() == pItem;
  // The first match wins, so the order is the priority: a selected tab in a focused strip takes 5
  // even when it is also hot, and a pressed tab that is not selected takes 2 before hot can give
  // 1. The index must stay below the 6 passed to GetSource.
  int nState = bSelected && pManager->HasFocus() ? 5
               : bSelected && bHot          ? 4
               : bSelected                  ? 3
               : pManager->GetPressedItem() == pItem ? 2
               : bHot                       ? 1
                                            : 0;
  pImage->DrawImageTransparentBlt(pDC, rc, pImage->GetSource(nState, 6), CRect(5, 5, 5, 5), kColorKey);
}

// Fills a cx by cy target by asking, for each target pixel, which source pixel lands there, so no
// target pixel is left out. cx and cy are the target's size and cxSource is the source's row
// width; rows count from the top in both. The two buffers must not overlap, since pixels are read
// after others have been written.
void CKTTabPaintManager::CAppearanceSetPropertyPage2007::TransformPixels(const DWORD* pSource, int cxSource,
                                                                        DWORD* pTarget, int cx, int cy, int nTransform) {
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x) {
      int sx, sy;
      switch (nTransform) {
        case TransformBottom:
          sx = x, sy = cy - 1 - y;
          break;
        // Swapping x and y puts the canvas's top row on the target's left edge: target (0, 7)
        // reads canvas (7, 0). The swap undoes itself, so the same value serves to read the
        // background and to write the result.
        case TransformLeft:
          sx = y, sy = x;
          break;
        // The canvas's top row lands on the target's right edge: with cx = 20, target (19, 7)
        // reads canvas (7, 0). Applying this twice does not give the start picture, hence the
        // separate inverse.
        case TransformRight:
          sx = y, sy = cx - 1 - x;
          break;
        case TransformRightInverse:
          // The inverse of the right turn: canvas(u, v) read back from a
          // target whose width is the canvas height.
          sx = cy - 1 - y, sy = x;
          break;
        default:
          sx = x, sy = y;
          break;
      }
      pTarget[y * cx + x] = pSource[sy * cxSource + sx];
    }
  }
}

// Draws the tab upright on a canvas, turns the pixels into a second bitmap of the tab's real size
// and puts that on pDC. With a pre-transform the canvas first receives the turned background; the
// pre-transform must then be the inverse of the post-transform, or the background comes back
// displaced.
void CKTTabPaintManager::CAppearanceSetPropertyPage2007::DrawRotatedButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem,
                                                                          BOOL bTransposed, int nPreTransform,
                                                                          int nPostTransform) {
  int W = rc.Width(), H = rc.Height();
  if (W <= 0 || H <= 0) return;
  // A side tab of 20 by 60 is drawn on a canvas of 60 by 20, so that the picture still has its
  // long side horizontal.
  int cxCanvas = bTransposed ? H : W, cyCanvas = bTransposed ? W : H;
  LPBYTE pCanvasBits = nullptr, pResultBits = nullptr;
  HBITMAP hCanvas = CreateBitmap32(nullptr, cxCanvas, cyCanvas, &pCanvasBits);
  HBITMAP hResult = CreateBitmap32(nullptr, W, H, &pResultBits);
  // Either bitmap may exist without the other, so each is released on its own before giving up;
  // the picture is then skipped, while the caller still draws the caption.
  if (!hCanvas || !hResult || !pCanvasBits || !pResultBits) {
    if (hCanvas) ::DeleteObject(hCanvas);
    if (hResult) ::DeleteObject(hResult);
    return;
  }
  // The bitmaps are bottom-up; the transforms count rows from the top, so
  // rows are addressed through these views.
  auto topDown = [](LPBYTE pBits, int cx, int cy) {
    // A 32-bit row needs no padding, so a row is exactly cx * 4 bytes. With cy = 20, top row 0 is
    // read from stored row 19.
    std::vector<DWORD> rows((size_t)cx * cy);
    for (int y = 0; y < cy; ++y)
      memcpy(&rows[(size_t)y * cx], pBits + (size_t)(cy - 1 - y) * cx * 4, (size_t)cx * 4);
    return rows;
  };
  auto store = [](const std::vector<DWORD>& rows, LPBYTE pBits, int cx, int cy) {
    for (int y = 0; y < cy; ++y)
      memcpy(pBits + (size_t)(cy - 1 - y) * cx * 4, &rows[(size_t)y * cx], (size_t)cx * 4);
  };

  CDC dcMem;
  dcMem.CreateCompatibleDC(pDC);
  HGDIOBJ hOld = ::SelectObject(dcMem.m_hDC, hResult);
  if (nPreTransform != TransformNone) {
    // The result bitmap serves first as a copy of what is already on pDC under the tab. The flush
    // that follows is needed because GDI may batch the copy, and the bits are read directly
    // afterwards.
    dcMem.BitBlt(0, 0, W, H, pDC, rc.left, rc.top, SRCCOPY);
    ::GdiFlush();
    std::vector<DWORD> result = topDown(pResultBits, W, H), canvas((size_t)cxCanvas * cyCanvas);
    TransformPixels(result.data(), W, canvas.data(), cxCanvas, cyCanvas, nPreTransform);
    store(canvas, pCanvasBits, cxCanvas, cyCanvas);
    ::SelectObject(dcMem.m_hDC, hCanvas);
  } else {
    ::SelectObject(dcMem.m_hDC, hCanvas);
    // The canvas must be filled before the picture is drawn, because pixels in the key colour are
    // left as they are and end up in the result.
    kttabs::FillSolid(&dcMem, CRect(0, 0, cxCanvas, cyCanvas), Colors()->m_clrHeaderFace.clrStart);
  }
  // The call is virtual, so a derived appearance has its own picture turned by this same code.
  DrawButtonImage(&dcMem, pItem, CRect(0, 0, cxCanvas, cyCanvas));
  ::GdiFlush();
  {
    // The result bitmap is no longer selected at this point; its bits are replaced as a whole,
    // including any background copied earlier.
    std::vector<DWORD> canvas = topDown(pCanvasBits, cxCanvas, cyCanvas), result((size_t)W * H);
    TransformPixels(canvas.data(), cxCanvas, result.data(), W, H, nPostTransform);
    store(result, pResultBits, W, H);
  }
  ::SelectObject(dcMem.m_hDC, hOld);
  dcMem.DeleteDC();
  // By now neither bitmap is selected into a DC, which GDI requires both for drawing a bitmap this
  // way and for deleting it.
  pDC->DrawState(rc.TopLeft(), rc.Size(), hResult, DST_BITMAP);
  ::DeleteObject(hCanvas);
  ::DeleteObject(hResult);
}

// ---- Style 11 ----

void CKTTabPaintManager::CAppearanceSetPropertyPageAccess2007::RefreshMetrics() {
  // The base has to run first, since it assigns the height anew from the font. A base result of 18
  // becomes 24 here, while 30 stays 30.
  CAppearanceSetPropertyPage2007::RefreshMetrics();
  const int kMinAccessHeight = 24;
  m_nButtonHeight = std::max(m_nButtonHeight, kMinAccessHeight);
}

CRect CKTTabPaintManager::CAppearanceSetPropertyPageAccess2007::GetHeaderMargin() {
  CRect rc = m_rcHeaderMargin;
  // Leaves room behind the last tab, whose picture reaches past its own rectangle. The header's
  // thickness uses only the top and bottom margins, so it is not changed by this.
  rc.right += m_nButtonHeight / 2;
  return rc;
}

CRect CKTTabPaintManager::CAppearanceSetPropertyPageAccess2007::GetButtonDrawRect(const CKTTabManagerItem* pItem) {
  CRect rc = pItem->GetRect();
  // The tab grows along the strip: to the right in top and bottom strips, downwards in side
  // strips. This must cover at least the extra length used in DrawSingleButton; at height 24 it is
  // 12 against 11.
  if (IsHorizontalTabPosition(Position()))
    rc.right += m_nButtonHeight / 2;
  else
    rc.bottom += m_nButtonHeight / 2;
  return rc;
}

CRect CKTTabPaintManager::CAppearanceSetPropertyPageAccess2007::FillTabControl(CKTTabManager* pManager, CDC* pDC,
                                                                               CRect rcControl) {
  CColorSet* pColors = Colors();
  CRect rcHeader = GetHeaderRect(rcControl, pManager);
  kttabs::FillSolid(pDC, rcHeader, pColors->m_clrHeaderFace.clrStart);
  CRect rc = GetClientRect(rcControl, pManager);
  if (m_pPaintManager->m_nClientFrame == ktTabClientFrameBorder) {
    // The fill comes before the frame, which would otherwise be painted over.
    pColors->FillClient(pDC, rc, pManager);
    kttabs::FrameRect(pDC, rc, pColors->m_clrFrameBorder);
  } else if (m_pPaintManager->m_nClientFrame == ktTabClientFrameSingleLine) {
    pColors->FillClient(pDC, rc, pManager);
    DrawSingleLineBorder(pDC, rc, Position(), pColors->m_clrFrameBorder, pColors->m_clrFrameBorder);
  }
  return rcHeader;
}

void CKTTabPaintManager::CAppearanceSetPropertyPageAccess2007::DrawSingleButton(CDC* pDC, CKTTabManagerItem* pItem) {
  if (ResourceImagesLoaded()) {
    CRect rc = pItem->GetRect();
    // The picture runs on over the start of the following tab by this much, for example 11 pixels
    // at a height of 24. RefreshMetrics must have set the height before.
    int nExtra = m_nButtonHeight / 2 - 1;
    switch (Position()) {
      case ktTabPositionLeft:
        rc.bottom += nExtra;
        // Since the picture overlaps its neighbour, the pre-transform brings the pixels already on
        // pDC to the canvas, and the key-coloured parts keep showing them.
        DrawRotatedButton(pDC, rc, pItem, TRUE, TransformLeft, TransformLeft);
        break;
      case ktTabPositionBottom:
        rc.right += nExtra;
        DrawRotatedButton(pDC, rc, pItem, FALSE, TransformBottom, TransformBottom);
        break;
      case ktTabPositionRight:
        rc.bottom += nExtra;
        // The right turn is the one case where background and result need different values,
        // because it is not its own inverse.
        DrawRotatedButton(pDC, rc, pItem, TRUE, TransformRightInverse, TransformRight);
        break;
      default:
        rc.right += nExtra;
        DrawButtonImage(pDC, pItem, rc);
        break;
    }
  }
  // The icon and caption use the tab's own rectangle, not the lengthened one, so they stay clear
  // of the overhang.
  m_pPaintManager->DrawSingleButton(pDC, pItem, pItem->GetRect(), TRUE);
}

void CKTTabPaintManager::CAppearanceSetPropertyPageAccess2007::DrawButtonImage(CDC* pDC, CKTTabManagerItem* pItem,
                                                                              CRect rc) {
  CKTResourceImage* pImage = LoadTabImage("ACCESSTAB");
  if (!pImage) return;
  CKTTabManager* pManager = pItem->GetTabManager();
  BOOL bSelected = pManager->GetSelectedItem() == pItem;
  BOOL bHot = pManager->GetHighlightedItem() == pItem;
  // Every tab gets a picture in this style, state 0 being the plain one. Pressed and focused tabs
  // have no state of their own, and selected together with hot ranks highest.
  int nState = bSelected && bHot ? 3 : bSelected ? 2 : bHot ? 1 : 0;
  pImage->DrawImageTransparentBlt(pDC, rc, pImage->GetSource(nState, 4), CRect(5, 10, 22, 10), kColorKey);
}
