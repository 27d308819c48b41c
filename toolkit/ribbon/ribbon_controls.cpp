// The ribbon's two control collections.
//
// A quick-access control stands in both collections with a reference for
// each; its collection link, index and parent are the ribbon's. Removing it
// from either removes it from the other: the ribbon's removal handler takes
// it out of the quick-access collection after the base handling cleared
// the link, and the quick-access removal asks the ribbon's collection to
// remove it, which does nothing for a control whose link is gone.
#include "toolkit/ribbon/ribbon_controls.h"

#include "toolkit/commandbars/self_reference.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"

IMPLEMENT_DYNCREATE(CKTRibbonControls, CKTControls)

// ---- The ribbon's own controls

CKTRibbonBar* CKTRibbonControls::GetRibbonBar() const { return KTGetRibbonBar(m_pParent); }

BOOL CKTRibbonControls::IsFixedControl(CKTControl* pControl) const {
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  if (!pControl || !pRibbonBar) return FALSE;
  return pControl == pRibbonBar->GetControlTab() || pControl == pRibbonBar->GetQuickAccessPopup() ||
         pControl == pRibbonBar->GetQuickAccessMorePopup() || pControl == pRibbonBar->GetScrollLeftButton() ||
         pControl == pRibbonBar->GetScrollRightButton();
}

BOOL CKTRibbonControls::ShouldSerializeControl(CKTControl* pControl) const {
  if (!CKTControls::ShouldSerializeControl(pControl)) return FALSE;
  if (pControl->GetRibbonGroup()) return FALSE;  // the group saves its own
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  if (!pRibbonBar) return TRUE;
  if (pControl == pRibbonBar->GetSystemButton() || pControl == pRibbonBar->GetControlTab()) return FALSE;
  if (pControl == pRibbonBar->GetScrollLeftButton() || pControl == pRibbonBar->GetScrollRightButton()) return FALSE;
  return !pRibbonBar->IsQuickAccessControl(pControl);
}

void CKTRibbonControls::Copy(const CKTControls* pControls, BOOL bRecursive) {
  if (!pControls || pControls == this) return;
  RemoveAll();
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTControl* pControl = pControls->GetAt(i);
    if (pControls->ShouldSerializeControl(pControl)) AddCopy(pControl, -1, bRecursive);
  }
}

void CKTRibbonControls::OnControlRemoved(CKTControl* pControl) {
  CKTRibbonBar* pRibbonBar = GetRibbonBar();
  CKTControls::OnControlRemoved(pControl);
  if (!pRibbonBar) return;
  pRibbonBar->ForgetSystemButton(pControl);
  CKTRibbonQuickAccessControls* pQuickAccess = pRibbonBar->GetQuickAccessControls();
  if (pQuickAccess && pQuickAccess->IndexOf(pControl) != -1) pQuickAccess->Remove(pControl);
}

// ---- The quick-access controls

CKTRibbonQuickAccessControls::CKTRibbonQuickAccessControls(CKTRibbonBar* pRibbonBar) : m_pRibbonBar(pRibbonBar) {
  m_pParent = pRibbonBar;
}

CKTRibbonQuickAccessControls::~CKTRibbonQuickAccessControls() {
  for (int i = GetCount() - 1; i >= 0; --i)
    if (i < GetCount()) Remove(m_arrControls[i]);
}

void CKTRibbonQuickAccessControls::OnControlAdded(CKTControl* pControl) {
  const int nBefore = IndexOf(pControl) + (m_pRibbonBar->GetSystemButton() ? 1 : 0);
  pControl->InternalAddRef();
  m_pRibbonBar->GetControls()->InsertAt(pControl, nBefore);
  RefreshIndexes();
}

void CKTRibbonQuickAccessControls::Remove(CKTControl* pControl) {
  const int nIndex = IndexOf(pControl);
  if (nIndex == -1) return;
  CKTSelfReference hold(pControl);
  m_arrControls.RemoveAt(nIndex);
  OnControlRemoved(pControl);
  pControl->InternalRelease();
}

void CKTRibbonQuickAccessControls::OnControlRemoved(CKTControl* pControl) {
  m_pRibbonBar->GetControls()->Remove(pControl);
}

void CKTRibbonQuickAccessControls::RefreshIndexes() {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrControls[i]->GetParent() != m_pRibbonBar) m_arrControls[i]->SetParent(m_pRibbonBar);
}

CKTControl* CKTRibbonQuickAccessControls::FindCopy(CKTControl* pControl) const {
  if (!pControl) return nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    CKTControl* pCopy = m_arrControls[i];
    if (pCopy->GetID() == pControl->GetID() && pCopy->GetType() == pControl->GetType() &&
        pCopy->IsVisible(KT_HIDE_WRAP) && pCopy->GetRuntimeClass() == pControl->GetRuntimeClass())
      return pCopy;
  }
  return nullptr;
}

int CKTRibbonQuickAccessControls::IndexOf(CKTControl* pControl) const {
  for (int i = GetCount() - 1; i >= 0; --i)
    if (m_arrControls[i] == pControl) return i;
  return -1;
}

void CKTRibbonQuickAccessControls::Reset() {
  RemoveAll();
  if (CKTControls* pDefaults = GetOriginalControls()) {
    for (int i = 0; i < pDefaults->GetCount(); ++i) {
      CKTControl* pControl = pDefaults->GetAt(i);
      if (!pControl->IsTemporary()) AddCopy(pControl, -1, TRUE);
    }
  }
  m_pRibbonBar->OnRecalcLayout();
}
