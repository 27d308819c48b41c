// A side panel: one group shown in a child window of its own that lies over
// an edge of the docking area without taking space from the other panes.
// The panels of one edge are packed along it without overlapping, the one
// moved or sized last keeping its place. A panel has a caption with close
// and pin buttons, drags by its caption, sizes at its free edges, and with
// its pin off rolls in to its caption when the mouse leaves it.
#pragma once

#include <vector>

#include "toolkit/docking/docking_pane_base.h"

class CKTDockingPaneNodeWnd;
class CKTDockingPaneTabbedContainer;

class CKTDockingPaneSidePanel : public CCmdTarget, public CKTDockingPaneBaseContainer {
 public:
  explicit CKTDockingPaneSidePanel(CKTDockingPaneLayout* pLayout);
  ~CKTDockingPaneSidePanel() override;

  // ---- Making and moving ----
  // Wraps the node's panes into a new group of this panel; FALSE when the
  // node holds no pane.
  BOOL InitSidePanel(CKTDockingPaneBase* pNode, int nSide, const CRect& rc);
  void MoveSidePanel(int nSide, const CRect& rc);
  void AddContainer(CKTDockingPaneTabbedContainer* pContainer);
  CKTDockingPaneTabbedContainer* GetGroup() const;
  int GetSide() const { return m_nSide; }
  // The rectangle relative to the docking area's top-left corner.
  CRect GetPanelRect() const { return m_rcPanel; }
  // Stored rectangles are untrusted: each is brought into a range whose
  // sizes cannot overflow, and set upright.
  void SetPanelRect(const CRect& rc) { m_rcPanel = SaneRect(rc); }
  static CRect SaneRect(CRect rc);
  CString GetTitle() const;
  CWnd* GetWnd() const;

  // ---- Layout ----
  // Lays out every side panel of the manager's layout within the area
  // (site client coordinates; the side docking margins are taken off).
  static void LayoutSidePanels(CKTDockingPaneManager* pManager, CWnd* pSite, CRect rcArea);
  // One edge's panels, in node-list order, within the area.
  static void PackSidePanels(std::vector<CKTDockingPaneSidePanel*>& panels, const CRect& rcArea);
  void RecalcLayout();
  // The depth of the caption band plus 2.
  int GetCaptionExtent() const;
  // Whether the edge of a sizing hit code may be dragged.
  BOOL CanSizeEdge(int nHit) const;
  LRESULT HitTestSizing(CPoint ptScreen) const;
  int GetPackIndex() const { return m_nPackIndex; }

  // ---- Roll-in: with the pin off the panel rolls in to its caption ----
  BOOL IsRollIn() const { return m_bRollIn; }
  BOOL IsOpen() const { return m_bOpen; }
  BOOL IsRolling() const { return m_bRolling; }
  int GetStepCount() const { return m_nStepCount; }
  void SetPanelSize(BOOL bBringToTop);
  void ExpandPanel();
  void SetPanelRollIn(BOOL bKeepOpen);
  void TogglePanelPin();
  // The number of animation steps for a duration and interval; 1 for an
  // interval of 0 or less.
  static int RollInStepCount(int nDuration, int nInterval);
  // -1: the system's hover time.
  static int m_nPanelHoverTime;

  void StartPanelDrag(CPoint ptScreen);
  void ActivatePanel();
  void OnCaptionButtonClick(CKTDockingPaneCaptionButton* pButton);

  // Node overrides.
  void GetMinMaxInfo(KTDockingMinMax* pInfo) const override;
  HWND GetPaneHwnd() const override;
  CWnd* GetDockingSite() const override;
  void OnChildChanged(BOOL bReposition) override;
  void OnFocusChanged() override;
  void RemovePane(CKTDockingPaneBase* pNode) override;
  void Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions) override;
  BOOL IsCaptionButtonVisible(const CKTDockingPaneCaptionButton* pButton) const override;
  BOOL DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) override;
  void CreateContainer() override;
  void DeleteNode() override { InternalRelease(); }
  void PaintWindow(CWnd* pWnd, CDC* pDC, CRect rcClient) override;
  BOOL OnWindowMouse(CWnd* pWnd, UINT message, CPoint pt) override;
  BOOL OnWindowMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  INT_PTR OnToolHitTest(CWnd* pWnd, CPoint pt, TOOLINFOA* pTI) override;
  void OnWindowDestroyed(CWnd*) override { m_pWnd = nullptr; }

 private:
  void CreatePanelWindow();
  void PositionSidePanel(const CRect& rcArea, int nPosition, int nLength, int nDepth);
  void StopRolling();
  void OnLeaveTimer();
  void OnRollTimer();
  // The sizing loop of a press on the border.
  void TrackSizing(int nHit);
  CRect DockingAreaOnSite() const;
  void ClampToMinMax(CRect& rc, int nHit) const;

  CKTDockingPaneNodeWnd* m_pWnd = nullptr;
  int m_nSide = 0;
  CRect m_rcPanel;
  int m_nPackIndex = 0;
  int m_nStepCount = 1;
  int m_nStep = 0;
  int m_nLeaveCountdown = 0;
  BOOL m_bRollIn = FALSE;
  BOOL m_bOpen = FALSE;
  BOOL m_bRolling = FALSE;
  BOOL m_bPositioning = FALSE;
  BOOL m_bActive = FALSE;
  BOOL m_bHoverTracked = FALSE;
};
