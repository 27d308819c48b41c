// The strip along one side of the frame holding auto-hidden groups. Its
// groups are tabbed containers; it takes no space while it has none.
#pragma once

#include "toolkit/docking/docking_pane_base.h"

class CKTDockingPaneTabbedContainer;
class CKTDockingPaneNodeWnd;
class CKTDockingPane;

class CKTDockingPaneAutoHidePanel : public CCmdTarget, public CKTDockingPaneBaseContainer {
 public:
  explicit CKTDockingPaneAutoHidePanel(CKTDockingPaneLayout* pLayout);
  ~CKTDockingPaneAutoHidePanel() override;

  // Slides the pane's group out beside the strip (at once), or back in.
  void SlideOut(CKTDockingPane* pPane);
  void SlideIn();
  CKTDockingPaneTabbedContainer* GetSlidOut() const { return m_pSlidOut; }
  // The rectangle a group slides out to.
  CRect GetSlideRect(const CKTDockingPaneTabbedContainer* pGroup) const;
  void PaintWindow(CDC* pDC, CRect rcClient) override;
  BOOL OnWindowMouse(CWnd* pWnd, UINT message, CPoint pt) override;
  HWND GetPaneHwnd() const override;

  int GetDirection() const { return m_nDirection; }
  void SetDirection(int nDirection);
  void AddGroup(CKTDockingPaneTabbedContainer* pGroup);

  // Node overrides.
  void OnWindowDestroyed(CWnd*) override { m_pWnd = nullptr; }
  void RemovePane(CKTDockingPaneBase* pNode) override;
  void Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions) override;
  BOOL DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) override;
  void DeleteNode() override { InternalRelease(); }
  // The strip along its side, taken off the rectangle; none while empty.
  void OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) override;
  CRect TakeStrip(CRect& rcRemaining) const;
  // What the last sizing pass left beside the strip.
  CRect GetArea() const { return m_rcArea; }

 private:
  int m_nDirection = KTDockLeft;
  CKTDockingPaneNodeWnd* m_pWnd = nullptr;
  CKTDockingPaneTabbedContainer* m_pSlidOut = nullptr;
  CRect m_rcArea;  // what the frame had left beside the strip
};
