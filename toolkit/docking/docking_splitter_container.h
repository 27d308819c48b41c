// Children in a row (horizontal) or a column, separated by splitter gaps.
// Each child wants its docking size within its limits; the child holding
// the client container takes the slack; the rest is shared in proportion
// to the wishes, children fixed at a limit the proportional share breaks.
#pragma once

#include "toolkit/docking/docking_pane_base.h"

class CKTDockingPaneNodeWnd;

class CKTDockingPaneSplitterContainer : public CCmdTarget, public CKTDockingPaneBaseContainer {
 public:
  explicit CKTDockingPaneSplitterContainer(CKTDockingPaneLayout* pLayout);

  void Init(CKTDockingPaneBase* pFirstChild, BOOL bHorizontal, CWnd* pSite);
  // After pRelative (the end when none) or before it (the start when none).
  void Insert(CKTDockingPaneBase* pNode, CKTDockingPaneBase* pRelative, BOOL bAfter);
  void ReplacePane(CKTDockingPaneBase* pOld, CKTDockingPaneBase* pNew);
  BOOL IsHorizontal() const { return m_bHorizontal; }
  void SetHorizontal(BOOL bHorizontal) { m_bHorizontal = bHorizontal; }
  void TakeCurrentSizes();

  // The distribution: each child's length (positive a wish, negative a fixed
  // size); answers the total of wishes and the space available. With
  // bApply the filler's docking size is rewritten.
  static void AdjustPaneLengths(const std::vector<CKTDockingPaneBase*>& children, CRect rect, BOOL bHorizontal,
                                BOOL bApply, int& nTotal, int& nAvailable);
  // Each child's rectangle by the distribution.
  static std::vector<CRect> CalcChildRects(const std::vector<CKTDockingPaneBase*>& children, CRect rect,
                                           BOOL bHorizontal, BOOL bApply);
  static CRect CalcChildRect(BOOL bHorizontal, const std::vector<CKTDockingPaneBase*>& children, CRect rect,
                             const CKTDockingPaneBase* pTarget);
  std::vector<CKTDockingPaneBase*> GetNonEmptyChildren() const;

  // Node overrides.
  void GetMinMaxInfo(KTDockingMinMax* pInfo) const override;
  void OnSizeParent(CWnd* pSite, CRect rect, AFX_SIZEPARENTPARAMS* pParams) override;
  void RemovePane(CKTDockingPaneBase* pNode) override;
  void OnChildContainerChanged(CKTDockingPaneBase* pChild) override;
  void OnParentContainerChanged(CKTDockingPaneBase* pParent) override;
  void Copy(const CKTDockingPaneBase* pSource, CKTDockingNodeMap* pMap, DWORD dwIgnoredOptions) override;
  BOOL DoPropExchange(CKTPropExchange* pPX, const CKTDockingLoadContext* pContext) override;
  void DeleteNode() override { InternalRelease(); }

  // Appends without the notifications Insert makes (loading, copying).
  void AppendChild(CKTDockingPaneBase* pNode);

  // The bar windows filling the gaps between children (live layouts).
  ~CKTDockingPaneSplitterContainer() override;
  void PaintWindow(CWnd* pWnd, CDC* pDC, CRect rcClient) override;
  void OnWindowDestroyed(CWnd* pWnd) override;
  // Dragging a bar: press, moves, release (the bar holds the capture).
  BOOL OnWindowMouse(CWnd* pWnd, UINT message, CPoint pt) override;
  // The range a bar between two neighbours may move in (site coordinates,
  // along the axis); empty when they cannot give way.
  BOOL GetTrackRange(int nBar, int& nMin, int& nMax) const;
  // Puts bar nBar's near edge at nPos (site coordinates): the two
  // neighbours' docking sizes share their total by it.
  void MoveSplitter(int nBar, int nPos);
  // Ends a live drag; Escape restores the sizes from before it.
  void CancelDrag();
  BOOL IsDragging() const { return m_nDragBar >= 0; }

 private:
  // Places a bar window in each gap; removes the rest.
  void PlaceSplitters(const std::vector<CRect>& gaps);
  void EndDrag(BOOL bRestore);

  std::vector<CKTDockingPaneNodeWnd*> m_splitters;
  int m_nDragBar = -1;
  int m_nDragOffset = 0;
  CSize m_szDragBefore[2];  // the two neighbours' sizes when the drag began
  BOOL m_bHorizontal = FALSE;
  BOOL m_bInLayout = FALSE;
};
