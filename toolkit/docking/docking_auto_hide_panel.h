// The strip along one side of the frame holding auto-hidden groups. Its
// groups are tabbed containers; it takes no space while it has none.
#pragma once

#include "toolkit/docking/docking_pane_base.h"

class CKTDockingPaneTabbedContainer;

class CKTDockingPaneAutoHidePanel : public CCmdTarget, public CKTDockingPaneBaseContainer {
 public:
  explicit CKTDockingPaneAutoHidePanel(CKTDockingPaneLayout* pLayout);

  int GetDirection() const { return m_nDirection; }
  void SetDirection(int nDirection);
  void AddGroup(CKTDockingPaneTabbedContainer* pGroup);

  // Node overrides.
  void RemovePane(CKTDockingPaneBase* pNode) override;
  void Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions) override;
  BOOL DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) override;
  void DeleteNode() override { InternalRelease(); }
  // The strip along its side, taken off the rectangle; none while empty.
  void OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) override;
  CRect TakeStrip(CRect& rcRemaining) const;

 private:
  int m_nDirection = KTDockLeft;
};
