// The ribbon tab, its groups collection and the context-header records.
#include "toolkit/ribbon/ribbon_tab.h"

#include "toolkit/commandbars/control.h"
#include "toolkit/foundation/serial_classes.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"

// Builds a ribbon page around one reference-counted groups collection and keeps the records for
// the captioned bands above context tabs. The tab passes group creation, lookup, copying and
// removal on to its collection, which knows the tab as its parent. A band record takes its caption
// and colour from its first tab and links that tab back to itself, while the list of records only
// hit-tests and deletes them.
KT_IMPLEMENT_SERIAL(CKTRibbonTab, CKTTabManagerItem)

CKTRibbonTab::CKTRibbonTab() : m_pGroups(new CKTRibbonGroups) { m_pGroups->SetParentTab(this); }

CKTRibbonTab::~CKTRibbonTab() { m_pGroups->InternalRelease(); }

void CKTRibbonTab::SetVisible(BOOL bVisible) {
  if (bVisible == m_bVisible) return;
  CKTTabManagerItem::SetVisible(bVisible);
  CKTTabManager* pManager = GetTabManager();
  if (bVisible || !pManager || pManager->GetSelectedItem() != this) return;
  // Searching from -1 in steps of +1 makes index 0 the first candidate, so the first visible tab
  // wins, not the neighbour of the hidden one. If none is visible, no replacement is selected.
  if (CKTTabManagerItem* pNext = pManager->FindNextVisibleItem(-1, +1)) pManager->SetSelectedItem(pNext);
}

void CKTRibbonTab::OnRemoved() { m_pGroups->RemoveAll(); }

CKTRibbonGroup* CKTRibbonTab::AddGroup(LPCTSTR lpszCaption) { return m_pGroups->AddGroup(lpszCaption, -1); }

CKTRibbonGroup* CKTRibbonTab::AddGroupFromResource(UINT nIDString) {
  CString strText;
  // A missing string still yields a group, with an empty caption and the requested id.
  if (!GetResourceManager()->LoadString(&strText, nIDString)) strText.Empty();
  if (strText.Find('\n') != -1) {
    CString strCaption;
    // Fields count from 0, so "Paste text\nClipboard" gives "Clipboard". The separate output
    // string keeps the source intact while it is being read.
    AfxExtractSubString(strCaption, strText, 1, '\n');
    strText = strCaption;
  }
  return m_pGroups->AddGroup(strText, static_cast<int>(nIDString));
}

CKTRibbonGroup* CKTRibbonTab::FindGroup(int nId) const { return m_pGroups->FindGroup(nId); }

BOOL CKTRibbonTab::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nID == KT_CONTROL_REDRAW_ID && nCode == KT_CONTROL_REDRAW_CODE) {
    if (m_pRibbonBar) m_pRibbonBar->Redraw();
    // Handled even without a ribbon bar, so the redraw request never travels on to the base class.
    return TRUE;
  }
  return CKTTabManagerItem::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CKTRibbonTab::Copy(CKTRibbonTab* pOther) {
  if (!pOther || pOther == this) return;
  SetCaption(pOther->GetCaption());
  m_nContextColor = pOther->m_nContextColor;
  m_strContextCaption = pOther->m_strContextCaption;
  m_nId = pOther->m_nId;
  // Written directly, bypassing SetVisible, so copying a hidden state does not move the selection
  // to another tab.
  m_bVisible = pOther->m_bVisible;
  SetTooltip(pOther->GetStoredTooltip());
  CKTTabManager* pOtherManager = pOther->GetTabManager();
  // Both tabs must already be in a strip, so insert this one before calling Copy if the selection
  // is to carry over.
  if (GetTabManager() && pOtherManager && pOtherManager->GetSelectedItem() == pOther) Select();
  m_pGroups->Copy(pOther->m_pGroups);
}

// ---- Context headers

CKTRibbonTabContextHeader::CKTRibbonTabContextHeader(CKTRibbonTab* pTab)
    : m_pFirstTab(pTab),
      m_pLastTab(pTab),
      m_strCaption(pTab->GetContextCaption()),
      m_nColor(pTab->GetContextColor()) {
  pTab->SetContextHeader(this);
}

CKTRibbonTabContextHeader* CKTRibbonTabContextHeaders::HitTest(CPoint pt) const {
  // PtInRect leaves out the right and bottom edges, and a header still holding its initial empty
  // rectangle never matches.
  for (int i = 0; i < GetCount(); ++i)
    if (m_arrHeaders[i]->m_rcHeader.PtInRect(pt)) return m_arrHeaders[i];
  return nullptr;
}

void CKTRibbonTabContextHeaders::RemoveAll() {
  // Tabs keep their pointers to the deleted records, so callers must reset or rebuild those before
  // using them.
  for (int i = 0; i < GetCount(); ++i) delete m_arrHeaders[i];
  m_arrHeaders.RemoveAll();
}
