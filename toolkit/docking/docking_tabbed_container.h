// The node that shows a group of panes one at a time: the selected pane
// gets the container's area, the others an empty rectangle. Its caption
// buttons act on the selected pane or, by the manager's options, on the
// whole group; a group may be maximized inside its splitter.
#pragma once

#include "toolkit/docking/docking_pane_base.h"

class CKTDockingPane;
class CKTDockingPaneNodeWnd;

class CKTDockingPaneTabbedContainer : public CCmdTarget, public CKTDockingPaneBaseContainer {
 public:
  explicit CKTDockingPaneTabbedContainer(CKTDockingPaneLayout* pLayout);
  ~CKTDockingPaneTabbedContainer() override;

  void AddPane(CKTDockingPane* pPane, BOOL bSetFocus = FALSE);
  void InitFromPane(CKTDockingPane* pPane, CWnd* pSite);
  virtual void SelectPane(CKTDockingPane* pPane, BOOL bSetFocus = TRUE, BOOL bDelayed = TRUE);
  CKTDockingPane* GetSelected() const { return m_pSelectedPane; }
  CKTDockingPane* GetPaneByTab(int nIndex) const;
  // One pane shows no tab strip, two or more show one.
  virtual BOOL IsTabsVisible() const;
  BOOL HasCaption() const;
  CString GetCaptionText() const;
  BOOL IsActive() const { return m_bActive; }

  BOOL IsMaximizable() const;
  BOOL IsMaximized() const { return m_bMaximized; }
  BOOL IsOtherMaximized() const;
  void Maximize();
  void Restore();
  void StoreDockingSize();

  // What the caption buttons and double clicks do.
  virtual void OnCaptionButtonClick(CKTDockingPaneCaptionButton* pButton);
  void OnCaptionDoubleClick();
  void OnTabDoubleClick(CKTDockingPane* pPane);
  // Closes a pane as its close button does: actions 2 and 3 around it.
  void ClosePaneWithNotify(CKTDockingPane* pPane);

  // The tab under a point of the window, or -1; -2 on the caption.
  int HitTest(CPoint pt) const;
  CWnd* GetWnd() const;
  void ShowContainerWindow(BOOL bShow);

  // Node overrides.
  void OnWindowDestroyed(CWnd*) override { m_pWnd = nullptr; }
  void CreateContainer() override;
  HWND GetPaneHwnd() const override;
  void PaintWindow(CDC* pDC, CRect rcClient) override;
  BOOL OnWindowMouse(CWnd* pWnd, UINT message, CPoint pt) override;
  BOOL IsHidden() const override;
  void GetMinMaxInfo(KTDockingMinMax* pInfo) const override;
  void OnChildChanged(BOOL bReposition) override;
  void OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) override;
  void OnFocusChanged() override;
  void SetDockingSite(CWnd* pSite) override;
  void OnParentContainerChanged(CKTDockingPaneBase* pParent) override;
  void RemovePane(CKTDockingPaneBase* pNode) override;
  void Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions) override;
  BOOL IsCaptionButtonVisible(const CKTDockingPaneCaptionButton* pButton) const override;
  BOOL DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) override;
  void DeleteNode() override { InternalRelease(); }

  BOOL m_bShowCaption = TRUE;

 private:
  // The area left to the selected pane inside the container's rectangle.
  CRect GetPaneArea(CRect rc) const;
  void SizePanes(CRect rcArea, AFX_SIZEPARENTPARAMS* pParams);

  void DestroyContainerWindow();

  CKTDockingPaneNodeWnd* m_pWnd = nullptr;
  CKTDockingPane* m_pSelectedPane = nullptr;
  BOOL m_bActive = FALSE;
  BOOL m_bMaximized = FALSE;
};
