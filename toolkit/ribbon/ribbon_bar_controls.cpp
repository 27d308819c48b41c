// The ribbon's own popup controls as far as the bar makes them: the two
// quick-access buttons, the system button and its popup bar. Their menus
// and popups come with the quick-access toolbar and the system popup.
#include <algorithm>

#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"

KT_IMPLEMENT_SERIAL(CKTRibbonBarControlQuickAccessPopup, CKTControlPopup)
KT_IMPLEMENT_SERIAL(CKTRibbonControlSystemButton, CKTControlPopup)
KT_IMPLEMENT_SERIAL(CKTRibbonSystemPopupBar, CKTPopupBar)

namespace {

CKTRibbonPaintManager* PainterOf(const CKTControl* pControl) { return KTGetRibbonPaintManager(pControl->GetPaintManager()); }

// (control height × 13 / 22, control height) of the ribbon painter.
CSize QuickAccessButtonSize(const CKTControl* pControl) {
  CKTRibbonPaintManager* pPainter = PainterOf(pControl);
  const int nHeight = pPainter ? pPainter->GetControlHeight() : kKTRibbonMinControlHeight;
  return CSize(nHeight * kKTQuickAccessWidthNumerator / kKTQuickAccessWidthDenominator, nHeight);
}

}  // namespace

// ---- The customise button

CKTRibbonBarControlQuickAccessPopup::CKTRibbonBarControlQuickAccessPopup() {
  m_bTemporary = TRUE;
  m_dwFlags = kKTRibbonPopupFlags;
}

CSize CKTRibbonBarControlQuickAccessPopup::GetSize(CDC*) { return QuickAccessButtonSize(this); }

void CKTRibbonBarControlQuickAccessPopup::Draw(CDC* pDC) {
  if (CKTRibbonPaintManager* pPainter = PainterOf(this)) pPainter->DrawQuickAccessCustomizeButton(pDC, this);
}

CKTControl* CKTRibbonBarControlQuickAccessPopup::Clone(BOOL bRecursive) {
  CKTRibbonBarControlQuickAccessPopup* pClone = new CKTRibbonBarControlQuickAccessPopup;
  pClone->Copy(this, bRecursive);
  return pClone;
}

// ---- The more button

CKTRibbonBar::CControlQuickAccessMorePopup::CControlQuickAccessMorePopup() {
  m_bTemporary = TRUE;
  m_dwFlags = kKTRibbonPopupFlags;
}

CSize CKTRibbonBar::CControlQuickAccessMorePopup::GetSize(CDC*) { return QuickAccessButtonSize(this); }

void CKTRibbonBar::CControlQuickAccessMorePopup::Draw(CDC* pDC) {
  if (CKTRibbonPaintManager* pPainter = PainterOf(this)) pPainter->DrawQuickAccessMoreButton(pDC, this);
}

// ---- The system button and its popup

CKTRibbonControlSystemButton::CKTRibbonControlSystemButton() {
  m_dwFlags = kKTRibbonPopupFlags;
  m_bPopup = FALSE;
}

CSize CKTRibbonControlSystemButton::GetSize(CDC* pDC) {
  CSize sz = CKTControlPopup::GetSize(pDC);
  if (GetStyle() != ktButtonAutomatic) {
    sz.cx = std::max<int>(sz.cx, kKTSystemButtonMinSize.cx);
    sz.cy = std::max<int>(sz.cy, kKTSystemButtonMinSize.cy);
  }
  return sz;
}

void CKTRibbonControlSystemButton::Draw(CDC* pDC) {
  if (CKTRibbonPaintManager* pPainter = PainterOf(this)) pPainter->DrawSystemButton(pDC, this, m_rcControl);
}

CKTRibbonSystemPopupBar::CKTRibbonSystemPopupBar() {
  SetBorders(CRect(kKTSystemPopupBorders));
  ShowGripper(FALSE);
}
