// The rows of the system popup's lists: the plain row with its number
// column, the row with a pin at its right end, and the caption row.
#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/ribbon/ribbon_system_popup.h"
#include "toolkit/themes/paint_manager.h"

// Measures and paints the rows of a popup list and handles the mouse on those with a pin. Sizes
// are set in the constructors and handed back by GetSize, so the device context plays no part in
// measuring. Both item rows paint a background, then the text through the shared DrawCaption; the
// pin row adds its image last. That row keeps two separate states: m_nSelected, set in SetSelected
// and adjusted by OnMouseMove, tells which part is hot, while the check state, toggled by
// OnLButtonUp, picks the image. Hit tests and hot painting share GetPinRect, so they agree on the
// area.
KT_IMPLEMENT_SERIAL(CKTRibbonControlSystemPopupBarListItem, CKTControlButton)
KT_IMPLEMENT_SERIAL(CKTRibbonControlSystemPopupBarPinableListItem, CKTRibbonControlSystemPopupBarListItem)
KT_IMPLEMENT_SERIAL(CKTRibbonControlSystemPopupBarListCaption, CKTControl)

namespace {

// Rows and caption rows are this wide; rows 21 high, caption rows 27.
constexpr int kListWidth = 300;
constexpr int kRowHeight = 21;
constexpr int kCaptionRowHeight = 27;
// Text starts this far in; the number column is "0" wide plus this gap.
constexpr int kTextIndent = 7;
constexpr int kNumberGap = 7;
// The caption row's text band and its two lines above the bottom.
constexpr int kCaptionTop = 4;
constexpr int kCaptionBottom = 5;
constexpr int kShadowLine = 6;
constexpr int kHighlightLine = 5;
// The pin: 16 pixels, 22 in from the row's right edge.
constexpr int kPinSize = 16;
// With a pin area 28 wide this leaves 6 pixels free on either side of the 16-pixel image.
constexpr int kPinRight = 22;
// The pin images' ids.
constexpr UINT kPinnedImage = 0;
constexpr UINT kUnpinnedImage = 1;
constexpr DWORD kCaptionRowFlags = 0x9A;

}  // namespace

// ---- The plain row

CKTRibbonControlSystemPopupBarListItem::CKTRibbonControlSystemPopupBarListItem() {
  m_nWidth = kListWidth;
  m_nHeight = kRowHeight;
}

CSize CKTRibbonControlSystemPopupBarListItem::GetSize(CDC*) { return CSize(m_nWidth, m_nHeight); }

void CKTRibbonControlSystemPopupBarListItem::Copy(CKTControl* pControl, BOOL bRecursive) {
  CKTControlButton::Copy(pControl, bRecursive);
  // A source of another class has no number flag to give, so this row then keeps its own.
  if (auto* pSource = DYNAMIC_DOWNCAST(CKTRibbonControlSystemPopupBarListItem, pControl))
    m_bNumbered = pSource->m_bNumbered;
}

void CKTRibbonControlSystemPopupBarListItem::DrawCaption(CDC* pDC, CRect rcText) const {
  CString strCaption = GetCaption();
  if (m_bNumbered) {
    // "&N name": the mnemonic digit in its own column.
    if (strCaption.GetLength() > 2 && strCaption[0] == '&' && strCaption[2] == ' ') {
      // "&1 name" is split into "&1", which DrawText shows as an underlined 1, and "name". "&10
      // name" has no blank at index 2, so it stays whole and is drawn in the name column.
      CRect rcNumber = rcText;
      pDC->DrawText(strCaption.Left(2), &rcNumber, DT_SINGLELINE | DT_VCENTER);
      strCaption = strCaption.Mid(3);
    }
    // Numbered rows shift the text even when no digit was split off, so names line up down the
    // list.
    rcText.left += pDC->GetTextExtent("0", 1).cx + kNumberGap;
  }
  pDC->DrawText(strCaption, &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void CKTRibbonControlSystemPopupBarListItem::Draw(CDC* pDC) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  pPaintManager->DrawControlEntry(pDC, this);
  const COLORREF clrOld = pDC->SetTextColor(pPaintManager->GetControlTextColor(this));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  DrawCaption(pDC, CRect(m_rcControl.left + kTextIndent, m_rcControl.top, m_rcControl.right, m_rcControl.bottom));
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
}

// ---- The row with a pin

CKTRibbonControlSystemPopupBarPinableListItem::CKTRibbonControlSystemPopupBarPinableListItem()
    : m_pPinImages(new CKTImageManager) {
  m_pPinImages->SetIconsById(KT_IDB_RIBBON_PINS, nullptr, 2, CSize(0, 0), 0);
}

CKTRibbonControlSystemPopupBarPinableListItem::~CKTRibbonControlSystemPopupBarPinableListItem() {
  if (m_pPinImages) m_pPinImages->InternalRelease();
}

CRect CKTRibbonControlSystemPopupBarPinableListItem::GetPinRect() const {
  return CRect(m_rcControl.right - kPinWidth, m_rcControl.top, m_rcControl.right, m_rcControl.bottom);
}

// Asks the system for the cursor, because SetSelected is given no point. Without a parent window
// there is nothing to convert the position with, and the answer is no.
BOOL CKTRibbonControlSystemPopupBarPinableListItem::IsCursorOverPin() const {
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return FALSE;
  CPoint pt;
  ::GetCursorPos(&pt);
  m_pParent->ScreenToClient(&pt);
  return GetPinRect().PtInRect(pt);
}

void CKTRibbonControlSystemPopupBarPinableListItem::OnMouseMove(CPoint point) {
  // A row that is not selected stays so: moving the mouse here switches between the hot states but
  // does not start one.
  if (m_nSelected == ktSelectedNone) return;
  if (GetPinRect().PtInRect(point)) {
    if (m_nSelected != kSelectedPin) {
      m_nSelected = kSelectedPin;
      RedrawParent(FALSE);
    }
  } else if (m_nSelected == kSelectedPin && m_rcControl.PtInRect(point)) {
    // Back from the pin onto the rest of the row. A point outside the row leaves the state alone.
    m_nSelected = ktSelectedHot;
    RedrawParent(FALSE);
  }
}

BOOL CKTRibbonControlSystemPopupBarPinableListItem::SetSelected(int nSelected) {
  CKTSelfReference hold(this);
  if (!CKTRibbonControlSystemPopupBarListItem::SetSelected(nSelected)) return FALSE;
  // A row that turns hot with the cursor already on its pin starts in the pin state, without
  // waiting for a mouse move. The base call comes first, since the override refines the state it
  // has accepted.
  if (nSelected == ktSelectedHot && IsCursorOverPin()) m_nSelected = kSelectedPin;
  return TRUE;
}

void CKTRibbonControlSystemPopupBarPinableListItem::OnLButtonUp(CPoint point) {
  // Off the pin the base class handles the click; on the pin it is not called, so the toggle does
  // not also execute the row.
  if (!GetPinRect().PtInRect(point)) {
    CKTRibbonControlSystemPopupBarListItem::OnLButtonUp(point);
    return;
  }
  CKTSelfReference hold(this);
  // A check value of -1 defers to the action, so the action's state is toggled; otherwise the
  // row's own is.
  if (m_nChecked == -1 && m_pAction)
    m_pAction->SetChecked(m_pAction->GetChecked() ? FALSE : TRUE);
  else
    SetChecked(GetChecked() ? FALSE : TRUE);
}

void CKTRibbonControlSystemPopupBarPinableListItem::Draw(CDC* pDC) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  if (m_nSelected == kSelectedPin) {
    // Only the pin is hot: its area gets the hot button background.
    const CRect rcPin = GetPinRect();
    pPaintManager->DrawRectangle(pDC, rcPin, ktSelectedHot, FALSE, GetEnabled(), FALSE, FALSE,
                                 m_pParent ? m_pParent->GetType() : ktBarTypePopup,
                                 m_pParent ? m_pParent->GetPosition() : ktBarPopup);
  } else {
    pPaintManager->DrawControlEntry(pDC, this);
  }
  const COLORREF clrOld = pDC->SetTextColor(pPaintManager->GetControlTextColor(this));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  // The text stops where the pin area begins, so a long caption gets its ellipsis before the pin.
  DrawCaption(pDC, CRect(m_rcControl.left + kTextIndent, m_rcControl.top, m_rcControl.right - kPinWidth,
                         m_rcControl.bottom));
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
  if (CKTImageManagerIcon* pPin = m_pPinImages->GetImage(GetChecked() ? kPinnedImage : kUnpinnedImage, kPinSize)) {
    // Centred vertically: in a row from 0 to 21 the pin's top is 10 - 8 = 2. With the right edge
    // at 300 it covers 278 to 294.
    const CPoint pt(m_rcControl.right - kPinRight, (m_rcControl.top + m_rcControl.bottom) / 2 - kPinSize / 2);
    pPin->DrawAtSize(pDC, pt, CSize(kPinSize, kPinSize));
  }
}

// ---- The caption row

CKTRibbonControlSystemPopupBarListCaption::CKTRibbonControlSystemPopupBarListCaption() {
  m_dwFlags = kCaptionRowFlags;
  m_nWidth = kListWidth;
  m_nHeight = kCaptionRowHeight;
}

CSize CKTRibbonControlSystemPopupBarListCaption::GetSize(CDC*) { return CSize(m_nWidth, m_nHeight); }

void CKTRibbonControlSystemPopupBarListCaption::Draw(CDC* pDC) {
  CKTPaintManager* pPaintManager = GetPaintManager();
  {
    // The block ends the bold font's scope before the lines are drawn.
    CKTFontDC font(pDC, pPaintManager->GetRegularBoldFont(), pPaintManager->GetControlTextColor(this));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rcText(m_rcControl.left + kTextIndent, m_rcControl.top + kCaptionTop, m_rcControl.right,
                 m_rcControl.bottom - kCaptionBottom);
    pDC->DrawText(GetCaption(), &rcText, DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
  }
  CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(pPaintManager);
  // Without a ribbon painter the caption keeps its text and goes without the two lines.
  if (!pPainter) return;
  const COLORREF clrShadow = pPainter->GetRecentFileListEdgeShadow();
  const COLORREF clrHighlight = pPainter->GetRecentFileListEdgeHighlight();
  // A colour of -1 means that this line is left out; the two are tested separately. In a row from
  // 0 to 27 the shadow lies at 21 and the highlight just below it at 22.
  if (clrShadow != (COLORREF)-1)
    CKTPaintManager::HorizontalLine(pDC, m_rcControl.left, m_rcControl.bottom - kShadowLine, m_rcControl.right,
                                    clrShadow);
  if (clrHighlight != (COLORREF)-1)
    CKTPaintManager::HorizontalLine(pDC, m_rcControl.left, m_rcControl.bottom - kHighlightLine, m_rcControl.right,
                                    clrHighlight);
}
