// The strip along one side of the frame holding auto-hidden groups. Its
// groups are tabbed containers; it takes no space while it has none.
#pragma once

#include "platform/afx/afx_oledrop.h"
#include "toolkit/docking/docking_node_wnd.h"
#include "toolkit/docking/docking_pane_base.h"

class CKTDockingPaneTabbedContainer;
class CKTDockingPane;
class CKTDockingPaneAutoHidePanel;

// The window beside a slid-out group: it spans the group's inner sizing
// edge, sizes the group there and paints that edge (the theme's colour 51
// with the edge lines facing the docking area).
class CKTDockingPaneAutoHideWnd : public CKTDockingPaneNodeWnd {
 public:
  explicit CKTDockingPaneAutoHideWnd(CKTDockingPaneAutoHidePanel* pPanel);
  CKTDockingPaneAutoHidePanel* GetPanel() const { return m_pPanel; }
  // The group it shows, none once it is closing.
  CKTDockingPaneTabbedContainer* GetContainer() const;
  int GetSide() const;
  void Paint(CDC* pDC, CRect rcClient);

 private:
  CKTDockingPaneAutoHidePanel* m_pPanel;
};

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
  // Slides the pane's group out (the focus into it when asked); a pane
  // already out only takes the focus, or turns a slide-in round.
  void ShowAutoHideWindow(CKTDockingPane* pPane, BOOL bSetFocus);
  // Slides the group out at once; nothing while windows do not slide in by
  // themselves (they then stay until clicked away).
  void CloseActiveWindow(BOOL bDelayed = FALSE);
  // CloseActiveWindow on each of the layout's four panels.
  void CloseAllActiveWindows();
  // The window of the slid-out group, none while nothing is out.
  CKTDockingPaneAutoHideWnd* GetActiveWnd() const;
  // Whether slid-out groups slide in by themselves when the mouse leaves
  // them (process-wide; on). Off, a group stays out until a click lands
  // outside it and its strip, or another tab is clicked.
  static BOOL m_bSlideInAutomatically;
  // Whether a screen point lies on the slid-out group, its edge or the strip.
  BOOL IsOverGroupOrStrip(CPoint ptScreen) const;
  // A press elsewhere while groups do not slide in by themselves.
  void OnClickAway(CPoint ptScreen);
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
  // Ends a live resize and gives the group the size it had before the press.
  void CancelResize();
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

  // Scrolling strips (the manager's ScrollableAutoHideStrips): when the
  // tabs do not fit, two scroll buttons take the strip's far end and the
  // tabs shift by the scroll offset (0 or less). Client coordinates.
  void RepositionTabs(CRect rcStrip);
  BOOL IsScrollButtonsVisible() const { return m_bScrollButtons; }
  // 0 the button back towards the start, 1 the one towards the end.
  CRect GetScrollButtonRect(int nButton) const { return m_rcScrollButtons[nButton ? 1 : 0]; }
  // The part of the strip the tabs show in.
  CRect GetTabArea() const { return m_rcTabArea; }
  int GetScrollOffset() const { return m_nScrollOffset; }
  int GetTotalLength() const { return m_nTotalLength; }
  // Scrolls by one tab towards the end (nDirection 1) or the start (-1).
  void Scroll(int nDirection);

  // Dragging something over a tab slides that pane out, by the auto-hide
  // tab paint manager's drag-over mode: 0 never, 1 at once, 2 once the
  // point has rested more than 300 ms. Nothing is ever dropped.
  class CPanelDropTarget : public COleDropTarget {
   public:
    explicit CPanelDropTarget(CKTDockingPaneAutoHidePanel* pPanel) : m_pPanel(pPanel) {}
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    static constexpr DWORD kRestTime = 300;
    DWORD m_dwLastTime = 0;
    CPoint m_ptLast{-1, -1};
    BOOL m_bElapsed = FALSE;

   private:
    CKTDockingPaneAutoHidePanel* m_pPanel;
  };
  CPanelDropTarget* GetDropTarget() { return &m_dropTarget; }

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
  CSize m_szResizeBefore[2];  // the group's and its selected pane's, at the press
  void EndResize(BOOL bRestore);
  // A click outside the group and the strip closes it while groups do not
  // slide in by themselves.
  void WatchClicksAway(BOOL bWatch);
  // The strip's scrolling.
  BOOL m_bScrollButtons = FALSE;
  CRect m_rcScrollButtons[2];
  CRect m_rcTabArea;
  int m_nScrollOffset = 0;
  int m_nTotalLength = 0;
  CPanelDropTarget m_dropTarget{this};
};
