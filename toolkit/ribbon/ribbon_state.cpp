// The ribbon's saved state and its copies.
//
// A ribbon's section holds "ShowQuickAccessBelow", "Minimized" (schemas
// above 18) and "Customizable" (above 23); a customisable ribbon then the
// menu bar's keys, section "SystemButton" (whether a button exists, and the
// button) and section "Tabs" (the "Tab" enumeration: each tab's keys and
// its groups); every ribbon then section "QuickAccessControls". A ribbon
// that is not customisable gets its tabs and system button from the
// application's code on every start; only its flags and quick access are
// kept.
//
// Loading goes into a bar of its own (the command bars' state makes one
// per stored bar) that the live ribbon then copies, so a load that fails
// half-way leaves the live ribbon as it was. A stored class that cannot be
// made raises the class library's archive exception (bad class); whatever
// was made before it is released on the way out, so nothing half-read
// stays referenced. A system button is replaced only by one that was read
// whole: a missing or unreadable one keeps the button the bar has.
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_state.h"
#include "toolkit/commandbars/exchange_section.h"
#include "toolkit/commandbars/self_reference.h"
#include "toolkit/commandbars/stored_counts.h"
#include "toolkit/foundation/prop_exchange.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"

namespace {

// The schemas that brought the ribbon's keys: above them.
constexpr UINT kSchemaMinimized = 18;
constexpr UINT kSchemaCustomizable = 23;

}  // namespace

// ---- The ribbon's section

void CKTRibbonBar::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  if (pPX->IsLoading())
    if (CKTCommandBarsExchangeParam* pParam = KTExchangeParam(pPX); pParam && pParam->pCommandBars)
      SetCommandBars(pParam->pCommandBars);
  const UINT nSchema = pPX->GetSchema();
  PX_Bool(pPX, "ShowQuickAccessBelow", m_bQuickAccessBelow, FALSE);
  if (nSchema > kSchemaMinimized) PX_Bool(pPX, "Minimized", m_bMinimized, FALSE);
  if (nSchema > kSchemaCustomizable) PX_Bool(pPX, "Customizable", m_bCustomizable, FALSE);

  if (IsCustomizable()) {
    // Reading the bar's controls empties them, the system button with
    // them; the button is held until the section says what replaces it.
    CKTSelfReference holdButton(pPX->IsLoading() ? m_pSystemButton : nullptr);
    CKTControlPopup* pLiveButton = pPX->IsLoading() ? m_pSystemButton : nullptr;
    auto keepLiveButton = [&] {
      if (!pLiveButton || m_pSystemButton) return;
      pLiveButton->InternalAddRef();
      m_pControls->InsertAt(pLiveButton, 0);
      m_pSystemButton = pLiveButton;
    };
    try {
      CKTMenuBar::DoPropExchange(pPX);
      ExchangeSystemButton(pPX);
    } catch (...) {
      keepLiveButton();
      throw;
    }
    keepLiveButton();
    KTSectionPtr pTabs(pPX->GetSection("Tabs"));
    m_pControlTab->DoPropExchange(pTabs.get());
  }
  KTSectionPtr pQuickAccess(pPX->GetSection("QuickAccessControls"));
  if (pPX->IsLoading()) m_pQuickAccessControls->SetCommandBars(GetCommandBars());
  m_pQuickAccessControls->DoPropExchange(pQuickAccess.get());
}

void CKTRibbonBar::ExchangeSystemButton(CKTPropExchange* pPX) {
  KTSectionPtr pSection(pPX->GetSection("SystemButton"));
  BOOL bButton = m_pSystemButton != nullptr;
  PX_Bool(pSection.get(), "SystemButton", bButton, TRUE);
  if (!bButton) return;
  if (!pSection->IsLoading()) {
    CObject* pObject = m_pSystemButton;
    pSection->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTRibbonControlSystemButton));
    m_pSystemButton->DoPropExchange(pSection.get());
    return;
  }
  // The new button is read whole before the old one goes.
  CObject* pObject = nullptr;
  if (!pSection->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTRibbonControlSystemButton)) || !pObject) {
    delete pObject;
    return;
  }
  CKTControlPopup* pButton = static_cast<CKTControlPopup*>(pObject);
  try {
    pButton->DoPropExchange(pSection.get());
  } catch (...) {
    pButton->InternalRelease();
    throw;
  }
  if (m_pSystemButton) m_pControls->Remove(m_pSystemButton);
  m_pControls->InsertAt(pButton, 0);
  m_pSystemButton = pButton;
}

// ---- The tabs' sections

void CKTRibbonControlTab::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  KTEnumeratorPtr pEnum(pPX->GetEnumerator("Tab"));
  if (!pPX->IsLoading()) {
    POSITION pos = pEnum->GetPosition(static_cast<DWORD>(GetItemCount()));
    for (int i = 0; pos && i < GetItemCount(); ++i) {
      KTSectionPtr pItem(pEnum->GetNext(pos));
      CObject* pObject = GetTab(i);
      pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTRibbonTab));
      GetTab(i)->DoPropExchange(pItem.get());
    }
    return;
  }
  // The ribbon's way drops its context headers with the tabs.
  if (CKTRibbonBar* pRibbonBar = GetRibbonBar())
    pRibbonBar->RemoveAllTabs();
  else
    DeleteAllItems();
  POSITION pos = pEnum->GetPosition(0);
  if (pEnum->GetCount() > kKTMaxStoredItems) AfxThrowArchiveException(CArchiveException::badIndex);
  while (pos) {
    KTSectionPtr pItem(pEnum->GetNext(pos));
    pItem->m_pCallerData2 = this;
    CObject* pObject = nullptr;
    if (!pItem->ExchangeObjectInstance(pObject, RUNTIME_CLASS(CKTRibbonTab)) || !pObject) {
      delete pObject;
      AfxThrowArchiveException(CArchiveException::badClass);
    }
    // The tab joins the strip first, so that its selection and its groups
    // find their bars; a tab that cannot be read whole leaves again.
    CKTRibbonTab* pTab = static_cast<CKTRibbonTab*>(pObject);
    CKTRibbonBar* pRibbonBar = GetRibbonBar();
    pTab->SetRibbonBar(pRibbonBar);
    pTab->SetParent(pRibbonBar);
    AddItem(GetItemCount(), pTab);
    try {
      pTab->DoPropExchange(pItem.get());
    } catch (...) {
      DeleteItem(GetItemCount() - 1);
      throw;
    }
  }
}

void CKTRibbonTab::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX) return;
  if (pPX->IsLoading()) {
    if (auto* pControlTab = static_cast<CKTRibbonControlTab*>(pPX->m_pCallerData2)) {
      m_pRibbonBar = pControlTab->GetRibbonBar();
      m_pParent = m_pRibbonBar;
    }
  }
  CString strCaption = GetCaption();
  CString strTooltip = GetStoredTooltip();
  PX_String(pPX, "Caption", strCaption, "");
  PX_String(pPX, "ToolTip", strTooltip, "");
  PX_Int(pPX, "ContextColor", m_nContextColor, 0);
  PX_String(pPX, "ContextCaption", m_strContextCaption, "");
  PX_Int(pPX, "Id", m_nId, 0);
  PX_Bool(pPX, "Visible", m_bVisible, TRUE);
  CKTTabManager* pManager = GetTabManager();
  BOOL bSelected = pManager && pManager->GetSelectedItem() == this;
  PX_Bool(pPX, "Selected", bSelected, FALSE);
  if (pPX->IsLoading()) {
    SetCaption(strCaption);
    SetTooltip(strTooltip);
    if (bSelected && pManager) Select();
  }
  KTSectionPtr pGroups(pPX->GetSection("Groups"));
  m_pGroups->DoPropExchange(pGroups.get());
}

// ---- Copies

void CKTRibbonBar::Copy(CKTCommandBar* pCommandBar, BOOL bRecursive) {
  CKTRibbonBar* pOther = KTGetRibbonBar(pCommandBar);
  if (!pOther || pOther == this) return;
  CKTSelfReference hold(this);
  m_bQuickAccessBelow = pOther->m_bQuickAccessBelow;
  m_bMinimized = pOther->m_bMinimized;
  if (m_bMinimized) m_pControlTab->CKTTabManager::SetSelectedItem(nullptr);

  if (pOther->IsCustomizable()) {
    CKTMenuBar::Copy(pOther, bRecursive);
    RemoveAllTabs();  // the context headers go with the tabs
    m_pControlTab->Copy(pOther->m_pControlTab, bRecursive);
    if (m_pSystemButton) m_pControls->Remove(m_pSystemButton);
    if (pOther->m_pSystemButton) {
      CKTControl* pCopy = m_pControls->AddCopy(pOther->m_pSystemButton, 0, bRecursive);
      m_pSystemButton = DYNAMIC_DOWNCAST(CKTControlPopup, pCopy);
    }
  }
  ShowTabGroups(GetSelectedTab());

  m_pQuickAccessControls->RemoveAll();
  for (int i = 0; i < pOther->m_pQuickAccessControls->GetCount(); ++i)
    m_pQuickAccessControls->AddCopy(pOther->m_pQuickAccessControls->GetAt(i), -1, FALSE);
}

CKTCommandBar* CKTRibbonBar::Clone(BOOL bRecursive) {
  CKTCommandBar* pClone = CKTCommandBars::CreateCommandBar(GetRuntimeClass());
  if (pClone) pClone->Copy(this, bRecursive);
  return pClone;
}

void CKTRibbonBar::MergeLoadedBar(CKTToolBar* pLoaded, BOOL) {
  Copy(pLoaded, FALSE);
  RecalcLayoutNow();
}

// ---- The lists of bars a save walks

void CKTRibbonBar::GenerateCommandBarList(DWORD& nID, CKTCommandBarList* pCommandBarList,
                                          CKTCommandBarsExchangeParam* pParam) {
  if (IsCustomizable()) {
    CKTMenuBar::GenerateCommandBarList(nID, pCommandBarList, pParam);
    return;
  }
  if (!pCommandBarList || pCommandBarList->Lookup(this)) return;
  InternalAddRef();
  pCommandBarList->Add(this);
  for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
    CKTControl* pControl = m_pQuickAccessControls->GetAt(i);
    if (!pControl->IsTemporary()) pControl->GenerateCommandBarList(nID, pCommandBarList, pParam);
  }
}

void CKTRibbonBar::RestoreCommandBarList(CKTCommandBarList* pCommandBarList) {
  if (IsCustomizable()) {
    CKTMenuBar::RestoreCommandBarList(pCommandBarList);
    return;
  }
  for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i)
    m_pQuickAccessControls->GetAt(i)->RestoreCommandBarList(pCommandBarList);
}

// ---- Reset

void CKTRibbonBar::Reset(BOOL) {
  CKTSelfReference hold(this);
  if (CWnd* pSite = GetSite(); pSite && pSite->GetSafeHwnd())
    pSite->SendMessage(WM_KT_BARRESET, 0, reinterpret_cast<LPARAM>(this));
  RefreshMenu();
  OnIdleUpdate(TRUE, 0);
  RecalcLayoutNow();
}
