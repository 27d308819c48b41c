// A tab's groups collection, and the settings exchange of groups and of the
// collection.
//
// Loading hands the collection to each group's exchange through the
// section's second caller-data slot: a loaded group attaches itself (its
// bars, its buttons) before it reads its controls.
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"

// ---- The collection

CKTRibbonBar* CKTRibbonGroups::GetRibbonBar() const { return m_pParentTab ? m_pParentTab->GetRibbonBar() : nullptr; }

// A layout bar set on the collection itself wins over the tab's parent. The result is null when
// there is neither such a bar nor a parent tab.
CKTCommandBar* CKTRibbonGroups::GetLayoutBar() const {
  if (m_pLayoutBar) return m_pLayoutBar;
  return m_pParentTab ? m_pParentTab->GetParent() : nullptr;
}

// Keeps each group's index equal to its place in the array. Whatever changes the array must call
// this afterwards, as InsertAt, RemoveAt and the loading loop do.
void CKTRibbonGroups::RefreshIndexes() {
  for (int i = 0; i < GetCount(); ++i) m_arrGroups[i]->SetIndex(i);
}

// An index outside 0 to GetCount() appends: with three groups, both -1 and 7 become 3. The group
// knows its collection and bars before OnGroupAdded runs. The collection takes over the caller's
// reference, which RemoveAt releases later.
CKTRibbonGroup* CKTRibbonGroups::InsertAt(int nIndex, CKTRibbonGroup* pGroup) {
  if (!pGroup) return nullptr;
  if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
  pGroup->SetGroups(this);
  pGroup->SetBars(GetLayoutBar(), GetRibbonBar());
  m_arrGroups.InsertAt(nIndex, pGroup);
  RefreshIndexes();
  pGroup->OnGroupAdded();
  return pGroup;
}

// The id also names the toolbar resource that fills the group. LoadToolBar runs after InsertAt,
// when the group already has its bars.
CKTRibbonGroup* CKTRibbonGroups::InsertGroup(int nIndex, LPCTSTR lpszCaption, int nId) {
  CKTRibbonGroup* pGroup = new CKTRibbonGroup;
  pGroup->SetID(nId);
  pGroup->SetCaption(lpszCaption);
  InsertAt(nIndex, pGroup);
  pGroup->LoadToolBar(static_cast<UINT>(nId), TRUE);
  return pGroup;
}

void CKTRibbonGroups::RemoveAt(int nIndex) {
  CKTRibbonGroup* pGroup = GetAt(nIndex);
  if (!pGroup) return;
  // The group is told while it is still in the array, and its reference is released only after it
  // has left, because the release may destroy it.
  pGroup->OnGroupRemoved();
  m_arrGroups.RemoveAt(nIndex);
  pGroup->InternalRelease();
  RefreshIndexes();
}

void CKTRibbonGroups::RemoveGroup(CKTRibbonGroup* pGroup) {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrGroups[i] == pGroup) {
      // RemoveAt changes the array this loop walks, so the search ends with the first match.
      RemoveAt(i);
      return;
    }
}

void CKTRibbonGroups::RemoveAll() {
  // Going from the end keeps the indexes still to be visited valid while the array shrinks.
  for (int i = GetCount() - 1; i >= 0; --i) RemoveAt(i);
}

void CKTRibbonGroups::Copy(CKTRibbonGroups* pSource) {
  // Copying a collection onto itself has to stop here, since RemoveAll would empty the source
  // before it is read.
  if (!pSource || pSource == this) return;
  RemoveAll();
  for (int i = 0; i < pSource->GetCount(); ++i) {
    CKTRibbonGroup* pFrom = pSource->GetAt(i);
    // The new group is made from the source's runtime class, so a derived group is copied as its
    // own class.
    CObject* pObject = pFrom->GetRuntimeClass()->CreateObject();
    CKTRibbonGroup* pGroup = DYNAMIC_DOWNCAST(CKTRibbonGroup, pObject);
    if (!pGroup) {
      delete pObject;
      continue;
    }
    // After a skipped group, i may lie past the end and InsertAt then appends: if the second of
    // three is skipped, the third asks for 2 and lands at 1. Inserting first gives the group its
    // bars before its content is copied.
    InsertAt(i, pGroup);
    pGroup->Copy(pFrom);
  }
}

CKTRibbonGroup* CKTRibbonGroups::HitTest(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrGroups[i]->IsVisible() && m_arrGroups[i]->GetRect().PtInRect(point)) return m_arrGroups[i];
  return nullptr;
}

CKTRibbonGroup* CKTRibbonGroups::FindGroup(int nId) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrGroups[i]->GetID() == nId) return m_arrGroups[i];
  return nullptr;
}

// ---- Settings exchange

void CKTRibbonGroups::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  KTEnumeratorPtr pEnum(pPX->GetEnumerator("Group"));
  if (!pPX->IsLoading()) {
    POSITION pos = pEnum->GetPosition(static_cast<DWORD>(GetCount()));
    for (int i = 0; pos && i < GetCount(); ++i) {
      KTSectionPtr pItem(pEnum->GetNext(pos));
      CObject* pObject = m_arrGroups[i];
      // The object instance is exchanged before its properties, matching the loading branch, which
      // needs an object before it can read anything into it.
      pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTRibbonGroup));
      m_arrGroups[i]->DoPropExchange(pItem.get());
    }
    return;
  }
  RemoveAll();
  POSITION pos = pEnum->GetPosition(0);
  // The stored count is limited before any group is created. By this point the old groups are
  // gone, so a refused load leaves the collection empty.
  if (pEnum->GetCount() > kKTMaxStoredItems) AfxThrowArchiveException(CArchiveException::badIndex);
  while (pos) {
    KTSectionPtr pItem(pEnum->GetNext(pos));
    pItem->m_pCallerData2 = this;
    CObject* pObject = nullptr;
    if (!pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTRibbonGroup)) || !pObject) {
      delete pObject;
      AfxThrowArchiveException(CArchiveException::badClass);
    }
    CKTRibbonGroup* pGroup = static_cast<CKTRibbonGroup*>(pObject);
    try {
      pGroup->DoPropExchange(pItem.get());
    } catch (...) {
      // The group attached itself: it leaves the bar before it goes.
      pGroup->OnGroupRemoved();
      pGroup->InternalRelease();
      throw;
    }
    // The group goes straight into the array and not through InsertAt: its own exchange has
    // already set the collection and bars and called OnGroupAdded, which InsertAt would do a
    // second time.
    m_arrGroups.Add(pGroup);
    RefreshIndexes();
  }
}

void CKTRibbonGroup::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  PX_Int(pPX, "Id", m_nId, 0);
  PX_Int(pPX, "IconId", m_nIconId, 0);
  PX_Bool(pPX, "ShowOptionButton", m_bShowOptionButton, FALSE);
  PX_String(pPX, "Caption", m_strCaption, "");
  PX_Bool(pPX, "ControlsGrouping", m_bControlsGrouping, FALSE);
  PX_Bool(pPX, "ControlsCentering", m_bControlsCentering, FALSE);
  PX_Bool(pPX, "Visible", m_bVisible, TRUE);

  if (pPX->IsLoading()) {
    if (CKTRibbonGroups* pGroups = static_cast<CKTRibbonGroups*>(pPX->m_pCallerData2)) {
      m_pGroups = pGroups;
      CKTRibbonBar* pRibbonBar = pGroups->GetRibbonBar();
      SetBars(pRibbonBar, pRibbonBar);
    }
    OnGroupAdded();
    // Both helper buttons carry the group's id, so this has to follow the reading of m_nId above.
    m_pOptionButton->SetID(m_nId);
    m_pPopupControl->SetID(m_nId);
    RemoveAll();
    CKTControls* pControls = GetBarControls();
    KTSectionPtr pSection(pPX->GetSection("Controls"));
    KTEnumeratorPtr pEnum(pSection->GetEnumerator("Control"));
    POSITION pos = pEnum->GetPosition(0);
    if (pEnum->GetCount() > kKTMaxStoredItems) AfxThrowArchiveException(CArchiveException::badIndex);
    while (pos) {
      KTSectionPtr pItem(pEnum->GetNext(pos));
      CObject* pObject = nullptr;
      if (!pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTControl)) || !pObject) {
        delete pObject;
        AfxThrowArchiveException(CArchiveException::badClass);
      }
      CKTControl* pControl = static_cast<CKTControl*>(pObject);
      try {
        pControl->DoPropExchange(pItem.get());
      } catch (...) {
        // Neither the group nor the bar keeps a half-read control.
        pControl->InternalRelease();
        throw;
      }
      if (pControls) {
        pControls->InsertAt(pControl, BarIndexFor(-1));
        Attach(pControl, -1);
      } else {
        // Without a bar collection to hold it, the control is still read in full and then
        // released, so nothing keeps it.
        pControl->InternalRelease();
      }
    }
  } else {
    // Temporary controls are filtered out first because the enumerator is given the number of
    // items in advance: five controls with two temporary ones announce and write three.
    CArray<CKTControl*, CKTControl*> arrSaved;
    for (int i = 0; i < GetCount(); ++i)
      if (!m_arrControls[i]->IsTemporary()) arrSaved.Add(m_arrControls[i]);
    KTSectionPtr pSection(pPX->GetSection("Controls"));
    KTEnumeratorPtr pEnum(pSection->GetEnumerator("Control"));
    POSITION pos = pEnum->GetPosition(static_cast<DWORD>(arrSaved.GetSize()));
    for (INT_PTR i = 0; pos && i < arrSaved.GetSize(); ++i) {
      KTSectionPtr pItem(pEnum->GetNext(pos));
      CObject* pObject = arrSaved[i];
      pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTControl));
      arrSaved[i]->DoPropExchange(pItem.get());
    }
  }
  KTSectionPtr pOption(pPX->GetSection("ControlGroupOption"));
  m_pOptionButton->DoPropExchange(pOption.get());
  KTSectionPtr pPopup(pPX->GetSection("ControlGroupPopup"));
  m_pPopupControl->DoPropExchange(pPopup.get());
}
