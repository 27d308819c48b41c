// How a gallery paints itself in its bar's paint pass: the painter's
// background, the items clipped to the items area (those above it skipped,
// the scan ended below it), and the scroll bar or buttons. Items draw
// themselves by the gallery's style, in the state rectangles and text
// colours of the paint manager, so they look like the theme's buttons:
//   icon only (or no caption)   the icon centred in the state rectangle
//   style 4                     the icon at the top, the caption below it
//   styles 3 and 5              an icon column, the caption beside it (5:
//                               in bold, the description under it)
//   no icon                     the caption as a text button
#include <algorithm>

#include "toolkit/commandbars/control_gallery_internal.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// The state rectangles of items are those of toolbar buttons (bar type 1)
// or popup items (2), always as in a popup position.
constexpr int kIconBarType = ktBarTypeNormal;
constexpr int kTextBarType = ktBarTypePopup;
constexpr int kItemBarPosition = ktBarPopup;
// Gaps of the items' insides.
constexpr int kLargeIconTop = 2;
constexpr int kLargeCaptionGap = 4;  // below the icon
constexpr int kColumnInset = 2;      // of the icon column (and its checked frame)
constexpr int kColumnShrink = 4;     // the column is at least the item height less this
constexpr int kTextOnlyLeft = 3;
constexpr UINT kLargeCaptionFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
constexpr UINT kLineFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kBoldCaptionFormat = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kDescriptionFormat = DT_WORDBREAK | DT_NOPREFIX;

// Draws text in a font and colour, leaving the DC as it was.
void DrawItemText(CDC* pDC, CFont* pFont, COLORREF clr, const CString& strText, CRect rc, UINT nFormat) {
  CFont* pOldFont = pDC->SelectObject(pFont);
  const COLORREF clrOld = pDC->SetTextColor(clr);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(strText, rc, nFormat);
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
  pDC->SelectObject(pOldFont);
}

}  // namespace

// ---- The control

void CKTControlGallery::FillControl(CDC* pDC, CRect rc) {
  if (CKTControlGalleryPaintManager* pPainter = GetGalleryPaintManager()) pPainter->FillControl(pDC, this, rc);
}

void CKTControlGallery::Draw(CDC* pDC) {
  if (IsShowAsButton()) {
    CKTControlPopup::Draw(pDC);
    return;
  }
  FillControl(pDC, m_rcControl);
  DrawItems(pDC);
  if (m_bShowScrollBar) DrawScrollBar(pDC);
}

void CKTControlGallery::DrawScrollBar(CDC* pDC) {
  CKTControlGalleryPaintManager* pPainter = GetGalleryPaintManager();
  if (!pPainter) return;
  if (HasPopup())
    pPainter->DrawScrollButtons(pDC, this);
  else
    pPainter->DrawScrollBar(pDC, this);
}

void CKTControlGallery::DrawItems(CDC* pDC) {
  CKTControlGalleryItems* pItems = GetItems();
  if (!pItems) return;
  const CRect rcArea = GetItemsRect();
  const int nSaved = pDC->SaveDC();
  pDC->IntersectClipRect(rcArea);
  const int nShown = m_bHideSelection ? -1 : m_nSelectedItem;
  const BOOL bControlEnabled = GetEnabled();
  for (int i = 0; i < m_arrPositions.GetSize(); ++i) {
    const GALLERYITEM_POSITION& pos = m_arrPositions[i];
    CRect rc(pos.rcItem);
    rc.OffsetRect(0, -m_nScrollPos);
    if (rc.bottom < rcArea.top || !pos.pItem) continue;
    if (!rc.IsRectEmpty()) {
      const BOOL bEnabled = pos.pItem->IsEnabled() && bControlEnabled;
      const BOOL bSelected = i == nShown;
      const BOOL bPressed = bSelected && m_bPressed;
      const BOOL bChecked = IsItemChecked(pos.pItem);
      if (!pItems->PreDrawItem(pDC, this, pos.pItem, rc, bEnabled, bSelected, bPressed, bChecked))
        pos.pItem->Draw(pDC, this, rc, bEnabled, bSelected, bPressed, bChecked);
    }
    if (rc.top > rcArea.bottom) break;
  }
  pDC->RestoreDC(nSaved);
}

// ---- One item

void CKTControlGalleryItem::Draw(CDC* pDC, CKTControlGallery* pGallery, CRect rc, BOOL bEnabled, BOOL bSelected,
                                 BOOL bPressed, BOOL bChecked) {
  CKTPaintManager* pPaintManager = pGallery ? pGallery->GetPaintManager() : nullptr;
  if (!pPaintManager) return;
  if (m_bLabel) {
    if (CKTControlGalleryPaintManager* pPainter = pGallery->GetGalleryPaintManager())
      pPainter->DrawLabel(pDC, this, rc);
    return;
  }
  auto TextColor = [&](int nChecked) {
    return pPaintManager->GetPaletteColor(
        pPaintManager->GetRectangleTextColor(bSelected, FALSE, bEnabled, nChecked, FALSE, kTextBarType, kItemBarPosition));
  };
  CKTImageManagerIcon* pIcon = GetImage();
  const int nStyle = pGallery->GetStyle();
  if (!pIcon) {
    pPaintManager->DrawRectangle(pDC, rc, bSelected, FALSE, bEnabled, bChecked, FALSE, kTextBarType, kItemBarPosition);
    CRect rcText = rc;
    rcText.left += kTextOnlyLeft;
    DrawItemText(pDC, pPaintManager->GetRegularFont(), TextColor(bChecked), m_strCaption, rcText, kLineFormat);
    return;
  }
  CKTImageManagerIconImage& image = bEnabled ? pIcon->GetNormalImage() : pIcon->GetDisabledImage();
  const CSize szIcon = pIcon->GetExtent();
  const BOOL bBesideOrBelow =
      nStyle == ktButtonIconAndCaption || nStyle == ktButtonLarge || nStyle == ktButtonCaptionAndDescription;
  if (m_strCaption.IsEmpty() || !bBesideOrBelow) {
    pPaintManager->DrawRectangle(pDC, rc, bSelected, bPressed, bEnabled, bChecked, FALSE, kIconBarType,
                                 kItemBarPosition);
    pIcon->Draw(pDC, CPoint(rc.left + (rc.Width() - szIcon.cx) / 2, rc.top + (rc.Height() - szIcon.cy) / 2), image,
                szIcon);
    return;
  }
  if (nStyle == ktButtonLarge) {
    pPaintManager->DrawRectangle(pDC, rc, bSelected, bPressed, bEnabled, bChecked, FALSE, kIconBarType,
                                 kItemBarPosition);
    pIcon->Draw(pDC, CPoint(rc.left + (rc.Width() - szIcon.cx) / 2, rc.top + kLargeIconTop), image, szIcon);
    CRect rcText(rc.left, rc.top + szIcon.cy + kLargeCaptionGap, rc.right, rc.bottom);
    DrawItemText(pDC, pPaintManager->GetRegularFont(), TextColor(FALSE), m_strCaption, rcText, kLargeCaptionFormat);
    return;
  }
  // The caption beside an icon column.
  pPaintManager->DrawRectangle(pDC, rc, bSelected, FALSE, bEnabled, FALSE, FALSE, kTextBarType, kItemBarPosition);
  const int nColumn = std::max(static_cast<int>(szIcon.cx), rc.Height() - kColumnShrink);
  if (bChecked) {
    const CRect rcCheck(rc.left + kColumnInset, rc.top + kColumnInset, rc.left + kColumnInset + nColumn,
                        rc.bottom - kColumnInset);
    pPaintManager->DrawRectangle(pDC, rcCheck, FALSE, FALSE, bEnabled, TRUE, FALSE, kTextBarType, kItemBarPosition);
  }
  pIcon->Draw(pDC, CPoint((nColumn - szIcon.cx) / 2 + rc.left + kColumnInset, rc.top + (rc.Height() - szIcon.cy) / 2),
              image, szIcon);
  CRect rcText(rc.left + kColumnInset + nColumn + szIcon.cx / 3, rc.top, rc.right, rc.bottom);
  const COLORREF clrText = TextColor(FALSE);
  if (nStyle == ktButtonIconAndCaption) {
    DrawItemText(pDC, pPaintManager->GetRegularFont(), clrText, m_strCaption, rcText, kLineFormat);
    return;
  }
  DrawItemText(pDC, pPaintManager->GetRegularBoldFont(), clrText, m_strCaption, rcText, kBoldCaptionFormat);
  CFont* pOldFont = pDC->SelectObject(pPaintManager->GetRegularBoldFont());
  rcText.top += pDC->GetTextExtent("XXX").cy;
  pDC->SelectObject(pOldFont);
  DrawItemText(pDC, pPaintManager->GetRegularFont(), clrText, m_strDescription, rcText, kDescriptionFormat);
}
