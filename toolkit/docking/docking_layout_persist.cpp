// Saving and loading a layout through the settings exchange, and the four
// places it goes: the application profile, an archive, an XML node, an XML
// file. Every node is a numbered record "Pane-%d"; references between
// records are those numbers, 0 for none.
//
// A stored layout is untrusted: a record naming a node that already has a
// parent, naming itself or an ancestor, or a side outside the four fails
// the load, as do the failures the format has always had.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/prop_exchange_archive.h"
#include "toolkit/foundation/prop_exchange_ini.h"
#include "toolkit/foundation/prop_exchange_registry.h"
#include "toolkit/foundation/prop_exchange_xml.h"
#include "platform/kernel/registry.h"

static const char kLayoutsSection[] = "DockingPaneLayouts";
static const char kSummarySection[] = "Summary";

static CString RecordName(int nIndex) {
  CString str;
  str.Format("Pane-%d", nIndex);
  return str;
}

// A child section with its reference given back at the end of the scope.
class ScopedSection {
 public:
  ScopedSection(CKTPropExchange* pPX, LPCSTR lpszName) : m_p(pPX->GetSection(lpszName)) {}
  ~ScopedSection() {
    if (m_p) m_p->InternalRelease();
  }
  CKTPropExchange* get() const { return m_p; }

 private:
  CKTPropExchange* m_p;
};

BOOL CKTDockingPaneLayout::DoPropExchange(CKTPropExchange* pPX) {
  if (!pPX->IsLoading()) return Store(pPX);
  // A damaged archive ends early or names impossible lengths: the load
  // fails like any other.
  try {
    return LoadFrom(pPX);
  } catch (CArchiveException* e) {
    e->Delete();
  } catch (COleException* e) {
    e->Delete();
  }
  return FALSE;
}

BOOL CKTDockingPaneLayout::Store(CKTPropExchange* pPX) {
  pPX->ClearSection();
  CollectEmptyContainers();

  // Panes first, in record order, then every other node in list order.
  std::vector<CKTDockingPaneBase*> order;
  for (const KT_DOCKINGPANE_INFO& info : m_panes) order.push_back(info.pPane);
  for (CKTDockingPaneBase* pNode : m_nodes)
    if (pNode->GetType() != KTNodePane) order.push_back(pNode);
  for (size_t i = 0; i < order.size(); ++i) order[i]->m_nIndex = static_cast<int>(i) + 1;

  int nCount = static_cast<int>(order.size());
  {
    ScopedSection summary(pPX, kSummarySection);
    PX_Int(summary.get(), "Panes", nCount);
  }
  pPX->ExchangeCurrentSchema();
  for (CKTDockingPaneBase* pNode : order) {
    ScopedSection record(pPX, RecordName(pNode->m_nIndex));
    int nType = pNode->GetType();
    PX_Int(record.get(), "Type", nType, -1);
  }
  for (CKTDockingPaneBase* pNode : order) {
    ScopedSection record(pPX, RecordName(pNode->m_nIndex));
    pNode->DoPropExchange(record.get(), nullptr);
  }

  ScopedSection summary(pPX, kSummarySection);
  int nTop = m_pTopContainer ? m_pTopContainer->m_nIndex : 0;
  int nClient = m_pClient ? m_pClient->m_nIndex : 0;
  PX_Int(summary.get(), "TopContainer", nTop);
  PX_Int(summary.get(), "Client", nClient);
  return TRUE;
}

BOOL CKTDockingPaneLayout::LoadFrom(CKTPropExchange* pPX) {
  if (!pPX->PrepareExchange()) return FALSE;
  Free();

  int nCount = 0;
  {
    ScopedSection summary(pPX, kSummarySection);
    if (!summary.get()) return FALSE;
    PX_Int(summary.get(), "Panes", nCount);
  }
  if (nCount <= 1) return FALSE;
  pPX->ExchangeCurrentSchema();
  CKTDockingLoadContext context;
  context.nodes.push_back(nullptr);
  for (int i = 1; i <= nCount; ++i) {
    ScopedSection record(pPX, RecordName(i));
    if (!record.get()) return FALSE;
    int nType = -1;
    PX_Int(record.get(), "Type", nType, -1);
    CKTDockingPaneBase* pNode = m_pManager->CreateNode(nType, this);
    if (!pNode) return FALSE;
    pNode->m_nIndex = i;
    context.nodes.push_back(pNode);
  }
  std::vector<CKTDockingPaneBase*> nodes = m_nodes;
  for (CKTDockingPaneBase* pNode : nodes) {
    ScopedSection record(pPX, RecordName(pNode->m_nIndex));
    if (!record.get() || !pNode->DoPropExchange(record.get(), &context)) return FALSE;
  }

  ScopedSection summary(pPX, kSummarySection);
  int nTop = 0, nClient = 0;
  PX_Int(summary.get(), "TopContainer", nTop);
  PX_Int(summary.get(), "Client", nClient);
  CKTDockingPaneBase* pTop = context.Lookup(nTop);
  CKTDockingPaneBase* pClient = context.Lookup(nClient);
  // The root is a splitter of its own; the view's node is the client.
  if (!pTop || pTop->GetType() != KTNodeSplitterContainer || pTop->GetContainer()) return FALSE;
  if (!pClient || pClient->GetType() != KTNodeClientContainer) return FALSE;
  m_pTopContainer = static_cast<CKTDockingPaneSplitterContainer*>(pTop);
  m_pClient = static_cast<CKTDockingPaneClientContainer*>(pClient);
  return TRUE;
}

// ---- Where layouts are kept ----

void CKTDockingPaneLayout::Save(LPCSTR lpszName) {
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp->m_pszRegistryKey) {
    // The layout's sections and values: one write of the registry.
    platform::RegistryWriteBatch batch;
    CKTPropExchangeRegistry px(FALSE, nullptr, kLayoutsSection);
    ScopedSection section(&px, lpszName);
    if (section.get()) DoPropExchange(section.get());
  } else if (pApp && pApp->m_pszProfileName) {
    CKTPropExchangeIniFile px(FALSE, nullptr, kLayoutsSection);
    px.AssignFile(pApp->m_pszProfileName);
    ScopedSection section(&px, lpszName);
    if (section.get()) DoPropExchange(section.get());
  }
}

BOOL CKTDockingPaneLayout::Load(LPCSTR lpszName) {
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp->m_pszRegistryKey) {
    CKTPropExchangeRegistry px(TRUE, nullptr, kLayoutsSection);
    ScopedSection section(&px, lpszName);
    return section.get() && DoPropExchange(section.get());
  }
  if (pApp && pApp->m_pszProfileName) {
    CKTPropExchangeIniFile px(TRUE, nullptr, kLayoutsSection);
    px.AssignFile(pApp->m_pszProfileName);
    ScopedSection section(&px, lpszName);
    return section.get() && DoPropExchange(section.get());
  }
  return FALSE;
}

void CKTDockingPaneLayout::Serialize(CArchive& ar) {
  CKTPropExchangeArchive px(ar);
  DoPropExchange(&px);
}

void CKTDockingPaneLayout::SaveToNode(IXMLDOMNode* pNode, LPCSTR lpszName) {
  if (!pNode) return;
  CKTPropExchangeXMLNode px(FALSE, pNode, lpszName);
  DoPropExchange(&px);
}

BOOL CKTDockingPaneLayout::LoadFromNode(IXMLDOMNode* pNode, LPCSTR lpszName) {
  if (!pNode) return FALSE;
  CKTPropExchangeXMLNode px(TRUE, pNode, lpszName);
  return DoPropExchange(&px);
}

void CKTDockingPaneLayout::SaveToFile(LPCSTR lpszPath, LPCSTR lpszName) {
  CKTPropExchangeXMLNode px(FALSE, nullptr, kLayoutsSection);
  ScopedSection section(&px, lpszName);
  if (section.get()) DoPropExchange(section.get());
  px.SaveToFile(lpszPath, TRUE);
}

BOOL CKTDockingPaneLayout::LoadFromFile(LPCSTR lpszPath, LPCSTR lpszName) {
  CKTPropExchangeXMLNode px(TRUE, nullptr, kLayoutsSection);
  if (!px.LoadFromFile(lpszPath)) return FALSE;
  ScopedSection section(&px, lpszName);
  if (!section.get() || !section.get()->PrepareExchange()) return FALSE;
  return DoPropExchange(section.get());
}
