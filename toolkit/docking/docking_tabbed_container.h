// The node that shows a group of panes one at a time: the selected pane
// gets the container's area, the others an empty rectangle. Its caption
// buttons act on the selected pane or, by the manager's options, on the
// whole group; a group may be maximized inside its splitter. It is its own
// tab strip (one tab per pane, laid out and drawn by the theme's panel tab
// paint manager), reorders its panes when a tab is dragged along the strip,
// and switches tabs while something is dragged over it without accepting
// the drop.
#pragma once

#include <vector>

#include "platform/afx/afx_oledrop.h"
#include "toolkit/docking/docking_pane_base.h"
#include "toolkit/foundation/accessible.h"
#include "toolkit/tabs/tab_manager.h"

class CKTDockingPane;
class CKTDockingPaneNodeWnd;

class CKTDockingPaneTabbedContainer : public CCmdTarget,
                                      public CKTDockingPaneBaseContainer,
                                      public CKTTabManager,
                                      public CKTAccessible {
 public:
  // Selects the tab under a drag without taking the drop.
  class CContainerDropTarget : public COleDropTarget {
   public:
    explicit CContainerDropTarget(CKTDockingPaneTabbedContainer* pContainer) : m_pContainer(pContainer) {}
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;

   private:
    CKTDockingPaneTabbedContainer* m_pContainer;
    DWORD m_dwRestStart = 0;
    CPoint m_ptLast{-1, -1};
  };

  explicit CKTDockingPaneTabbedContainer(CKTDockingPaneLayout* pLayout);
  ~CKTDockingPaneTabbedContainer() override;

  // The names both bases have: the node's meaning wins.
  using CKTDockingPaneBase::GetClientRect;
  using CKTDockingPaneBase::GetLayout;
  CKTDockingPanePaintManager* GetDockingTheme() const { return CKTDockingPaneBase::GetPaintManager(); }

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
  CKTDockingPaneCaptionButton* HitTestCaptionButton(CPoint pt) const;
  // Rebuilds the tabs from the panes.
  virtual void UpdateTabs();
  void EnsureSelectedVisible();
  CKTTabManagerItem* FindTab(const CKTDockingPane* pPane) const;
  BOOL IsCaptionVertical() const;
  BOOL IsPointInAttachArea(CRect rc, CPoint pt) const;
  CKTDockingPane* GetDraggedPane() const { return m_pDraggedPane; }
  CContainerDropTarget* GetDropTarget() { return &m_dropTarget; }
  // Help: 0x20000 plus the help id (else the id) of the pane under the
  // point (else the selected pane); 0 with no pane.
  LRESULT GetHelpHitTest(CPoint pt) const;

  // ---- The tab strip's host slots ----
  void Reposition() override;
  CKTTabPaintManager* GetPaintManager() const override;
  void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
  BOOL DrawIcon(CDC* pDC, CPoint pt, CKTTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
  void OnNavigateButtonClick(CKTTabManagerNavigateButton* pButton) override;
  void SetSelectedItem(CKTTabManagerItem* pItem) override;

  // ---- Accessibility: the selected pane's window, the panes, the
  //      caption buttons ----
  CCmdTarget* GetCmdTarget() override { return this; }
  HRESULT get_accParent(IDispatch** ppdispParent) override;
  HRESULT get_accChildCount(LONG* pcountChildren) override;
  HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
  HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
  HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
  HRESULT accDoDefaultAction(VARIANT varChild) override;
  HRESULT accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight, VARIANT varChild) override;
  HRESULT accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override;
  CWnd* GetWnd() const;
  void ShowContainerWindow(BOOL bShow);

  // Node overrides.
  void OnWindowDestroyed(CWnd*) override { m_pWnd = nullptr; }
  void CreateContainer() override;
  HWND GetPaneHwnd() const override;
  void PaintWindow(CWnd* pWnd, CDC* pDC, CRect rcClient) override;
  BOOL OnWindowMouse(CWnd* pWnd, UINT message, CPoint pt) override;
  BOOL OnWindowMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  INT_PTR OnToolHitTest(CWnd* pWnd, CPoint pt, TOOLINFOA* pTI) override;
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

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  // The area left to the selected pane inside the container's rectangle.
  CRect GetPaneArea(CRect rc, BOOL bApply = FALSE);
  CRect GetPaneArea(CRect rc) const;
  void SizePanes(CRect rcArea, AFX_SIZEPARENTPARAMS* pParams);
  // The mouse: presses, moves (tab drags), button ends.
  void OnLButtonDown(CPoint pt);
  void OnMouseMove(CPoint pt);
  void EndTabDrag();
  void SetFocusInside();
  // The accessible child a number names: 1 the window, then the tabs,
  // then the caption buttons.
  CKTDockingPaneCaptionButton* AccessibleButton(LONG nChild) const;

  void DestroyContainerWindow();

  CKTDockingPaneNodeWnd* m_pWnd = nullptr;
  CKTDockingPane* m_pSelectedPane = nullptr;
  BOOL m_bActive = FALSE;
  BOOL m_bMaximized = FALSE;
  BOOL m_bRepositionPending = FALSE;
  BOOL m_bEnsureVisiblePending = FALSE;
  int m_nRefreshDepth = 0;
  CKTDockingPane* m_pDraggedPane = nullptr;
  std::vector<CRect> m_tabSnapshot;
  CContainerDropTarget m_dropTarget{this};

  friend class CContainerDropTarget;
};
