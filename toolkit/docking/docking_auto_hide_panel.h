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

  // Slides the pane's group out beside the strip in animation steps, or
  // back in at once. Once out, the group slides in by itself when the mouse
  // has left it and the strip for a while (the focus outside it and the
  // application active), and comes back if the mouse returns meanwhile.
  void SlideOut(CKTDockingPane* pPane);
  void SlideIn();
  // The number of animation steps for a slide over an extent.
  static int SlideStepCount(int nExtent);
  int GetSlideSteps() const { return m_nSlideSteps; }
  int GetSlideStep() const { return m_nSlideStep; }
  BOOL IsSlidingIn() const { return m_bSlidingIn; }
  BOOL OnWindowMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The slid-out group is sized at the 4-pixel edge beside it (site
  // coordinates): the range the edge's near side may take along the slide
  // axis, FALSE when there is no room; applying an edge position makes the
  // group that deep.
  BOOL GetResizeLimits(int& nMin, int& nMax) const;
  void ApplyResize(int nEdge);
  CWnd* GetEdgeWnd() const;
  BOOL IsResizing() const { return m_bResizing; }
  CKTDockingPaneTabbedContainer* GetSlidOut() const { return m_pSlidOut; }
  // The rectangle a group slides out to.
  CRect GetSlideRect(const CKTDockingPaneTabbedContainer* pGroup) const;
  void PaintWindow(CWnd* pWnd, CDC* pDC, CRect rcClient) override;
  BOOL OnWindowMouse(CWnd* pWnd, UINT message, CPoint pt) override;
  // The pane whose tab lies under a point of the strip.
  CKTDockingPane* HitTestTab(CPoint pt) const;
  // How long the mouse rests on a tab before its pane slides out; -1 the
  // system's hover time (process-wide).
  static int m_nPanelHoverTime;
  HWND GetPaneHwnd() const override;

  int GetDirection() const { return m_nDirection; }
  void SetDirection(int nDirection);
  void AddGroup(CKTDockingPaneTabbedContainer* pGroup);

  // Node overrides.
  void OnWindowDestroyed(CWnd* pWnd) override;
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

  // The slide: its steps, the current one (steps - 1 is fully out), the
  // leave countdown in 100 ms ticks.
  void PlaceForStep();
  void OnLeaveTimer();
  void StopSlideTimers();
  int m_nSlideSteps = 1;
  int m_nSlideStep = 0;
  BOOL m_bSlidingIn = FALSE;
  int m_nLeaveCountdown = 0;
  // The sizing edge and a live resize in progress.
  BOOL OnEdgeMouse(UINT message, CPoint pt);
  void PaintEdge(CDC* pDC, CRect rc);
  void HideEdge();
  CKTDockingPaneNodeWnd* m_pEdgeWnd = nullptr;
  BOOL m_bResizing = FALSE;
  int m_nResizeOffset = 0;
};
