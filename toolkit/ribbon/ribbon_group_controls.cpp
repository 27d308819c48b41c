// The two controls every group brings: the option button of its caption
// band and the popup button that stands for a collapsed group.
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/paint_manager.h"

// Supplies the two buttons that belong to each ribbon group. Both measure and draw through one
// paint manager call apiece, where the last argument is FALSE to measure and TRUE to draw, so size
// and picture come from the same code. The popup button brings its own popup bar and points at the
// group it shows without holding a reference. Its visibility follows that group's flag, and
// copying it decides again which group it points at.
KT_IMPLEMENT_SERIAL(CKTRibbonGroupOption, CKTControlButton)
KT_IMPLEMENT_SERIAL(CKTRibbonGroupControlPopup, CKTControlPopup)

namespace {

// The Flags words of the two controls.
constexpr DWORD kOptionFlags = 0x10;

template <class T>
CKTControl* CloneOf(T* pSource, BOOL bRecursive) {
  // The default constructor runs first, so a cloned popup button starts with its own popup bar and
  // no shown group until Copy fills that in.
  T* pControl = new T;
  pControl->Copy(pSource, bRecursive);
  return pControl;
}

}  // namespace

// ---- The option button

CKTRibbonGroupOption::CKTRibbonGroupOption() { m_dwFlags = kOptionFlags; }

CSize CKTRibbonGroupOption::GetSize(CDC* pDC) {
  CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(GetPaintManager());
  return pPainter ? pPainter->DrawGroupOptionButton(pDC, this, FALSE) : CKTControlButton::GetSize(pDC);
}

void CKTRibbonGroupOption::Draw(CDC* pDC) {
  CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(GetPaintManager());
  if (m_pRibbonGroup && pPainter)
    pPainter->DrawGroupOptionButton(pDC, this, TRUE);
  else
    CKTControlButton::Draw(pDC);
}

CKTControl* CKTRibbonGroupOption::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }

// ---- The collapsed group's button

CKTRibbonGroupControlPopup::CKTRibbonGroupControlPopup(CKTRibbonGroup* pGroup) : m_pShownGroup(pGroup) {
  m_pRibbonGroup = pGroup;
  m_dwFlags = kKTRibbonPopupFlags;
  m_nType = ktControlButtonPopup;
  m_nBuiltInStyle = ktButtonLarge;
  if (CKTCommandBar* pBar = CKTCommandBars::CreatePopupBar(nullptr)) {
    SetCommandBar(pBar);
    // Gives up the creation reference, which must wait until the bar has been handed to the
    // control.
    pBar->InternalRelease();
  }
}

BOOL CKTRibbonGroupControlPopup::IsVisible(DWORD dwSkip) const {
  if (!CKTControlPopup::IsVisible(dwSkip)) return FALSE;
  // Asks for the plain flag because the group's IsVisible also depends on the selected tab.
  return !m_pShownGroup || m_pShownGroup->GetVisibleFlag();
}

CSize CKTRibbonGroupControlPopup::GetSize(CDC* pDC) {
  CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(GetPaintManager());
  return pPainter ? pPainter->DrawReducedGroupButton(pDC, this, FALSE) : CKTControlPopup::GetSize(pDC);
}

void CKTRibbonGroupControlPopup::Draw(CDC* pDC) {
  if (CKTRibbonPaintManager* pPainter = KTGetRibbonPaintManager(GetPaintManager()))
    pPainter->DrawReducedGroupButton(pDC, this, TRUE);
}

void CKTRibbonGroupControlPopup::Copy(CKTControl* pControl, BOOL bRecursive) {
  CKTControlPopup::Copy(pControl, bRecursive);
  CKTRibbonGroupControlPopup* pSource = DYNAMIC_DOWNCAST(CKTRibbonGroupControlPopup, pControl);
  if (!pSource) return;
  CKTRibbonBar* pRibbon = m_pParent ? KTGetRibbonBar(m_pParent) : nullptr;
  CKTRibbonBar* pSourceRibbon = pSource->m_pParent ? KTGetRibbonBar(pSource->m_pParent) : nullptr;
  // The lookup in another ribbon goes by this button's id, so it must equal the group's id. If
  // either button has no parent yet, as with a fresh clone, the pointer is taken over unchanged.
  if (m_pParent && pSource->m_pParent && pRibbon != pSourceRibbon)
    m_pShownGroup = pRibbon ? pRibbon->FindGroup(GetID()) : nullptr;
  else
    m_pShownGroup = pSource->m_pShownGroup;
}

// OnSetPopup opens the group popup (ribbon_popups.cpp).

CKTControl* CKTRibbonGroupControlPopup::Clone(BOOL bRecursive) { return CloneOf(this, bRecursive); }
