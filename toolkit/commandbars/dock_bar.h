// CKTDockBar: the child window along one edge of the site's client area
// that holds the docked toolbars of that edge in rows. Every site that
// enables docking has four (top, bottom, left, right). The site's layout
// pass (WM_SIZEPARENT) gives each dock bar a strip of the client area; the
// dock bar claims as much of it as its rows need.
//
// The row array is flat: entry 0 is always null, each row is a run of
// toolbars ended by one null (null, A, B, null, C, null holds the rows {A,
// B} and {C}). Rows are ordered from the frame's edge inward; inside a row
// the layout sorts the bars by their remembered places, and bars that do
// not fit wrap onto further visual rows while staying one row of the array.
// dock_bar.cpp holds the window and the strip it takes, dock_bar_rows.cpp
// the rows and their layout.
#pragma once

#include "platform/afx/afx_win.h"

class CKTCommandBars;
class CKTToolBar;

class CKTDockBar : public CWnd {
  DECLARE_DYNCREATE(CKTDockBar)

 public:
  // The row array holds its leading null; registers the window class
  // "KTDockBar" (harmless once it exists).
  CKTDockBar();
  ~CKTDockBar() override = default;

  // Keeps the style's CBRS_ bits (masked with CBRS_ALL) and creates the
  // window with the text of its position ("ktBarTop", "ktBarBottom",
  // "ktBarLeft", "ktBarRight"), the full style, an empty rectangle and the
  // id.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // 0 top, 1 bottom, 2 left, 3 right, from the alignment bits.
  int GetPosition() const;
  // Neither CBRS_ALIGN_TOP nor CBRS_ALIGN_BOTTOM.
  BOOL IsVerticalPosition() const;
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetCommandBars(CKTCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  CKTCommandBars* GetCommandBars() const { return m_pCommandBars; }
  // Entries of the row array, the leading null included.
  int GetRowEntryCount() const { return static_cast<int>(m_arrBars.GetSize()); }
  // Measures the rows for a length along the dock bar and a layout mode:
  // (32767, 0) or (0, 32767) when stretched, else (0, 0), with the sum of
  // the rows' thicknesses across. With a batch in the parameters the bars
  // are moved in one batch of the dock bar's own.
  CSize CalcDynamicLayout(int nLength, DWORD dwMode, AFX_SIZEPARENTPARAMS* pLayout);

  // ---- Rows (dock_bar_rows.cpp)
  // The working record of a bar in the row layout.
  struct DOCK_INFO {
    DOCK_INFO() = default;
    DOCK_INFO(CKTToolBar* pToolBar, const CRect& rc, int nBarIndex)
        : pBar(pToolBar), rcBar(rc), rcMRUPos(rc), nIndex(nBarIndex) {}
    CKTToolBar* pBar = nullptr;
    CRect rcBar;      // worked on; x and y swapped while a vertical row is laid out
    CRect rcMRUPos;   // the preferred place, never swapped
    int nIndex = 0;   // the bar's index in the row handed to the layout
    int nMinWidth = 0;
    int nTotalWidth = 0;
  };
  class CDockInfoArray : public CArray<DOCK_INFO, DOCK_INFO&> {
   public:
    // By rcBar.left, stable.
    void Sort();
    void InvertRects();
  };
  // Entry of the row array (null at a row end); an index outside throws.
  CKTToolBar* GetDockedCommandBar(int nIndex) const;
  int GetDockedCount() const;
  int GetDockedVisibleCount() const;
  // The first index holding the bar other than the skipped one; -1.
  int FindBar(CKTToolBar* pBar, int nIndexSkip = -1) const;
  // Inserts the bar by a drop point (client coordinates); its new index.
  int Insert(CKTToolBar* pBar, CRect rc, CPoint ptMid);
  // Docks here at a screen rectangle, or without one in a new last row.
  void DockCommandBar(CKTToolBar* pBar, LPCRECT lpRect);
  BOOL RemoveCommandBar(CKTToolBar* pBar, int nIndexSkip = -1);
  // A stored row entry (null for a row end) at an index, clamped to the
  // array; CompactRows then folds runs of row ends into one.
  void InsertRowEntry(int nIndex, CKTToolBar* pBar);
  void CompactRows();
  void AdjustStretchedBars();
  // The visible bars of the row holding the index, in screen order.
  void GetVisibleRow(int nIndex, CArray<CKTToolBar*, CKTToolBar*>& arrRow) const;
  DWORD GetDockMode(BOOL bHorz, CKTToolBar* pBar) const;
  // The thickness of one visual row; -1 with the index of the bar to carry
  // over when the row cannot keep its bars' minimum lengths.
  int LayoutRow(CArray<CKTToolBar*, CKTToolBar*>& arrRow, int x, int y, int nLength, BOOL bHorz,
                AFX_SIZEPARENTPARAMS* pLayout, int& nCarryIndex);
  // One logical row over as many visual rows as it needs; their thickness.
  int AdjustRow(CArray<CKTToolBar*, CKTToolBar*>& arrRow, int x, int y, int nLength, BOOL bHorz,
                AFX_SIZEPARENTPARAMS* pLayout);

  // The window text of a position.
  static LPCTSTR GetPositionText(int nPosition);

 protected:
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  // Fills the background through the manager's paint manager.
  void FillDockBar(CDC* pDC);

  DWORD m_dwStyle = 0;                         // CBRS_ bits given to Create
  CTypedPtrArray<CPtrArray, CKTToolBar*> m_arrBars;  // the rows
  CKTCommandBars* m_pCommandBars = nullptr;    // set before Create; not owned
};
