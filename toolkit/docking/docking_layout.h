// A whole pane tree: every node, the pane records with their holders, the
// top and client containers and the four auto-hide panels. The manager owns
// one live layout; other layouts are snapshots (copies or read back) that
// make no windows. Layouts save to and load from the settings exchange.
#pragma once

#include <vector>

#include "platform/xml/xmldom.h"
#include "toolkit/docking/docking_pane_base.h"

class CKTDockingPane;
class CKTDockingPaneAutoHidePanel;
class CKTDockingPaneSplitterContainer;
class CKTDockingPaneClientContainer;
class CKTDockingPaneTabbedContainer;

// One per pane: where it was last docked, last floated, last of all.
struct KT_DOCKINGPANE_INFO {
  CKTDockingPane* pPane = nullptr;
  CKTDockingPaneBaseContainer* pFloatingHolder = nullptr;
  CKTDockingPaneBaseContainer* pDockingHolder = nullptr;
  CKTDockingPaneBaseContainer* pLastHolder = nullptr;
};

class CKTDockingPaneLayout : public CCmdTarget {
 public:
  explicit CKTDockingPaneLayout(CKTDockingPaneManager* pManager);
  ~CKTDockingPaneLayout() override;

  void Free();
  BOOL IsValid() const;
  void CopyFrom(const CKTDockingPaneLayout* pSource);
  void CollectEmptyContainers();
  KT_DOCKINGPANE_INFO* FindRecord(const CKTDockingPane* pPane);
  void MoveNodeToEnd(CKTDockingPaneBase* pNode);
  void Reposition(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams);
  BOOL IsSnapshot() const { return m_bSnapshot; }
  void SetLive() { m_bSnapshot = FALSE; }

  // Persistence.
  BOOL DoPropExchange(CKTPropExchange* pPX);
  void Save(LPCSTR lpszName);
  BOOL Load(LPCSTR lpszName);
  void Serialize(CArchive& ar) override;
  void SaveToNode(IXMLDOMNode* pNode, LPCSTR lpszName);
  BOOL LoadFromNode(IXMLDOMNode* pNode, LPCSTR lpszName);
  void SaveToFile(LPCSTR lpszPath, LPCSTR lpszName);
  BOOL LoadFromFile(LPCSTR lpszPath, LPCSTR lpszName);

  // Operations on panes (docking operations).
  void HideToAutoHide(CKTDockingPaneBase* pNode);
  int GetPaneDirection(const CKTDockingPaneBase* pNode) const;
  void RemoveRecord(CKTDockingPane* pPane);
  // Takes the node out of the node list (it is not deleted).
  void RemoveFromList(CKTDockingPaneBase* pNode);

  CKTDockingPaneManager* GetManager() const { return m_pManager; }
  CKTDockingPaneSplitterContainer* GetTopContainer() const { return m_pTopContainer; }
  void SetTopContainer(CKTDockingPaneSplitterContainer* pTop) { m_pTopContainer = pTop; }
  CKTDockingPaneClientContainer* GetClientContainer() const { return m_pClient; }
  std::vector<KT_DOCKINGPANE_INFO>& GetPaneList() { return m_panes; }
  const std::vector<KT_DOCKINGPANE_INFO>& GetPaneList() const { return m_panes; }
  const std::vector<CKTDockingPaneBase*>& GetNodes() const { return m_nodes; }
  CKTDockingPaneAutoHidePanel* GetAutoHidePanel(int nSide) const {
    return nSide >= 0 && nSide < kDockingSideCount ? m_pAutoHide[nSide] : nullptr;
  }
  void SetAutoHidePanel(int nSide, CKTDockingPaneAutoHidePanel* pPanel);

  // Called by node construction.
  void AddNode(CKTDockingPaneBase* pNode) { m_nodes.push_back(pNode); }

 private:
  BOOL Store(CKTPropExchange* pPX);
  BOOL LoadFrom(CKTPropExchange* pPX);
  // Deletes a node the collection removed: out of its parent and the list.
  void DeleteCollected(CKTDockingPaneBase* pNode);

  CKTDockingPaneManager* m_pManager;
  CKTDockingPaneSplitterContainer* m_pTopContainer = nullptr;
  CKTDockingPaneClientContainer* m_pClient = nullptr;
  std::vector<KT_DOCKINGPANE_INFO> m_panes;
  std::vector<CKTDockingPaneBase*> m_nodes;
  CKTDockingPaneAutoHidePanel* m_pAutoHide[kDockingSideCount] = {};
  BOOL m_bSnapshot = TRUE;

  // The four bars filling the manager's client margin (left, right, top,
  // bottom); none while the margin is 0. Placing them shrinks the rectangle.
  void PlaceMarginBars(CWnd* pSite, CRect& rect, int nMargin);
  void DestroyMarginBars();
  CWnd* m_pMarginBars[kDockingSideCount] = {};
};
