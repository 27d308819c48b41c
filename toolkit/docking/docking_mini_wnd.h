// A floating frame: a tool window of its own holding a splitter tree of
// groups (its top container), drawn by the theme (border, caption band and
// its buttons), sized at its border. With its pin off it rolls up to its
// caption when the mouse leaves it and opens when the mouse comes back to
// the caption; it fades while the focus is elsewhere.
#pragma once

#include "toolkit/docking/docking_pane_base.h"

class CKTDockingPaneSplitterContainer;
class CKTDockingPaneNodeWnd;

// Moves the rectangle so that at least 10 pixels of it stay inside the
// work area of its monitor on each axis.
void KeepRectOnScreen(LPRECT lpRect);

class CKTDockingPaneMiniWnd : public CCmdTarget, public CKTDockingPaneBaseContainer {
 public:
  explicit CKTDockingPaneMiniWnd(CKTDockingPaneLayout* pLayout);
  ~CKTDockingPaneMiniWnd() override;

  // The frame's window (live layouts): a popup owned by the site.
  void CreateFrameWindow();
  // Lays the tree out in the frame again.
  void RecalcLayout() { OnWindowSize(); }
  CWnd* GetWnd() const;
  // One group's title, else the manager's default title.
  CString GetTitle() const;
  // The area its tree gets inside border and caption.
  CRect GetTreeRect(CRect rcClient) const;

  // Wraps the node into this frame's own splitter tree at the rectangle.
  void Init(CKTDockingPaneBase* pNode, const CRect& rc);
  CKTDockingPaneSplitterContainer* GetTopPane() const;
  void SetTopPane(CKTDockingPaneSplitterContainer* pTop);
  CRect GetFrameRect() const { return m_rcFrame; }
  void SetFrameRect(const CRect& rc) { m_rcFrame = rc; }

  // ---- Roll-up: with the pin off the frame rolls up to its caption when
  //      the mouse has left it for a while, and opens when the mouse comes
  //      back to the caption ----
  BOOL IsCollapsed() const { return m_bCollapsed; }
  BOOL IsOpen() const { return m_bOpen; }
  BOOL IsRolling() const { return m_bRolling; }
  void ToggleRollUp();
  void SetRollUp(BOOL bKeepOpen);
  void ExpandFrame();
  void SetFrameHeight(BOOL bBringToTop);
  // Every pane of the frame is asked; TRUE when one refused.
  BOOL NotifyFrameAction(int nAction);
  void OnCaptionButtonClick(CKTDockingPaneCaptionButton* pButton);
  BOOL OnWindowMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  INT_PTR OnToolHitTest(CWnd* pWnd, CPoint pt, TOOLINFOA* pTI) override;
  // The sizing codes of the frame's border band (HTNOWHERE elsewhere),
  // and its size limits: its tree's plus border and caption.
  LRESULT HitTestBorder(CPoint ptScreen) const;
  void GetFrameMinMaxInfo(MINMAXINFO* pInfo) const;
  // Translucent (the manager's opacity) while the focus is elsewhere.
  void UpdateAlpha();
  // Themed frames (the manager's option) draw their own border and caption;
  // the others have the system's. Switching keeps the window's rectangle;
  // leaving the themed look turns roll-up off.
  BOOL IsThemed() const;
  void UpdateThemedStyle();
  BOOL IsActive() const { return m_bActive; }
  void OnFocusChanged() override;
  // Whether frames show the pin that turns roll-up on (process-wide).
  static BOOL m_bShowRollUpButton;

  // The number of roll-up animation steps for a duration and interval; at
  // least 1, also for an interval of 0 or less.
  static int RollupStepCount(int nDuration, int nInterval);

  // Node overrides.
  void OnWindowDestroyed(CWnd*) override;
  CWnd* GetDockingSite() const override;
  HWND GetPaneHwnd() const override;
  void PaintWindow(CWnd* pWnd, CDC* pDC, CRect rcClient) override;
  BOOL OnWindowMouse(CWnd* pWnd, UINT message, CPoint pt) override;
  void OnWindowSize() override;
  BOOL IsCaptionButtonVisible(const CKTDockingPaneCaptionButton* pButton) const override;
  void RemovePane(CKTDockingPaneBase* pNode) override;
  void Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions) override;
  BOOL DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) override;
  void DeleteNode() override { InternalRelease(); }

 private:
  void OnLeaveTimer();
  void OnRollTimer();
  void StopRolling();
  // The caption's actions, from the themed band or the system caption.
  void OnCaptionPress(CPoint ptScreen);
  void OnCaptionDoubleClick();
  void OnCaptionMenu(CPoint ptScreen);

  CKTDockingPaneNodeWnd* m_pWnd = nullptr;
  CRect m_rcFrame;
  BOOL m_bCollapsed = FALSE;  // roll-up mode (the pin off)
  int m_nExpandedHeight = 0;  // the height fully open
  BOOL m_bOpen = FALSE;
  BOOL m_bRolling = FALSE;
  int m_nStepCount = 1;
  int m_nStep = 0;
  int m_nLeaveCountdown = 0;
  BOOL m_bActive = FALSE;
};
