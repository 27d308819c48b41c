// The button and popup controls: types, the popup's bar, copies and
// comparison.
#include "toolkit/commandbars/control_button.h"

#include "toolkit/commandbars/control_internal.h"
#include "toolkit/foundation/serial_classes.h"

namespace {

// How deep IsContainedIn follows popup bars: far beyond any real menu, and
// a bound for bars that contain themselves.
constexpr int kMaxPopupDepth = 32;

}  // namespace

KT_IMPLEMENT_SERIAL(CKTControlButton, CKTControl)
KT_IMPLEMENT_SERIAL(CKTControlPopup, CKTControlButton)

CKTControlButton::CKTControlButton() { m_nType = ktControlButton; }

CKTControl* CKTControlButton::Clone(BOOL bRecursive) { return CKTControl::Clone(bRecursive); }

CKTControlPopup::CKTControlPopup() { m_nType = ktControlPopup; }

CKTControlPopup::~CKTControlPopup() { SetCommandBar(nullptr); }

CKTControlPopup* CKTControlPopup::CreateControlPopup(int nType) {
  CKTControlPopup* pPopup = new CKTControlPopup;
  pPopup->m_nType = nType;
  return pPopup;
}

void CKTControlPopup::SetCommandBar(CKTCommandBar* pBar) {
  // Setting the bar it already has does nothing. Otherwise the new bar is referenced and stored
  // before the old one is released, so if that release destroys the old bar, the popup no longer
  // points at it.
  if (pBar == m_pCommandBar) return;
  if (pBar) pBar->InternalAddRef();
  CKTCommandBar* pOld = m_pCommandBar;
  m_pCommandBar = pBar;
  if (pOld) pOld->InternalRelease();
}

BOOL CKTControlPopup::LoadMenu(CMenu* pMenu) {
  if (!m_pCommandBar) {
    CKTCommandBar* pBar = CKTCommandBars::CreatePopupBar(GetCommandBars());
    if (!pBar) return FALSE;
    SetCommandBar(pBar);
    pBar->InternalRelease();  // the popup holds the one reference
  }
  return m_pCommandBar->LoadMenu(pMenu, TRUE);
}

// Searches depth first through the bars of the controls. The starting bar has depth 0 and a bar at
// depth 32 is still compared, but its controls are not followed.
BOOL CKTControlPopup::BarContains(CKTCommandBar* pBar, CKTCommandBar* pTarget, int nDepth) {
  if (pBar == pTarget) return TRUE;
  if (nDepth >= kMaxPopupDepth) return FALSE;
  for (int i = 0; i < pBar->GetControlCount(); ++i) {
    CKTCommandBar* pChild = pBar->GetControl(i)->GetCommandBar();
    if (pChild && BarContains(pChild, pTarget, nDepth + 1)) return TRUE;
  }
  return FALSE;
}

BOOL CKTControlPopup::IsContainedIn(CKTControlPopup* pOther) const {
  if (!pOther || !m_pCommandBar || !pOther->m_pCommandBar) return FALSE;
  // Both directions are searched, so swapping the two popups gives the same answer.
  return BarContains(m_pCommandBar, pOther->m_pCommandBar, 0) || BarContains(pOther->m_pCommandBar, m_pCommandBar, 0);
}

void CKTControlPopup::Copy(CKTControl* pControl, BOOL bRecursive) {
  if (!pControl || pControl == this) return;
  CKTControlButton::Copy(pControl, bRecursive);
  CKTCommandBar* pSourceBar = pControl->GetCommandBar();
  if (!pSourceBar) {
    SetCommandBar(nullptr);
  } else if (bRecursive) {
    // The clone is made before the old bar is let go. If cloning gives null, the popup ends
    // without a bar.
    CKTCommandBar* pClone = pSourceBar->Clone(TRUE);
    SetCommandBar(pClone);
    if (pClone) pClone->InternalRelease();  // the popup holds the one reference
  } else {
    // A plain copy shares the source's bar, so later changes to that bar show in both popups.
    SetCommandBar(pSourceBar);
  }
}

BOOL CKTControlPopup::Compare(CKTControl* pOther) {
  if (!CKTControlButton::Compare(pOther) || !pOther->IsKindOf(RUNTIME_CLASS(CKTControlPopup))) return FALSE;
  CKTCommandBar* pOtherBar = pOther->GetCommandBar();
  // A missing bar on either side counts as a match: a popup without a bar equals one whose bar has
  // ten controls, once the base comparison agrees.
  if (!m_pCommandBar || !pOtherBar) return TRUE;
  return m_pCommandBar->GetControls()->Compare(pOtherBar->GetControls());
}

CKTControl* CKTControlPopup::Clone(BOOL bRecursive) { return CKTControlButton::Clone(bRecursive); }
