// CKTDockBar: the child window along one edge of the site's client area
// that holds the docked toolbars of that edge in rows. Every site that
// enables docking has four (top, bottom, left, right). The site's layout
// pass (WM_SIZEPARENT) gives each dock bar a strip of the client area; the
// dock bar claims as much of it as its rows need.
//
// The row array is flat: entry 0 is always null, each row is a run of
// toolbars ended by one null (null, A, B, null, C, null holds the rows {A,
// B} and {C}). So far no toolbar docks: the array holds its leading null,
// and a dock bar claims no space. Rows, docking and their layout come with
// the toolbars.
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
  // Measures the rows for a length along the dock bar and a layout mode;
  // without rows (32767, 0) or (0, 32767) when stretched, else (0, 0).
  CSize CalcDynamicLayout(int nLength, DWORD dwMode, AFX_SIZEPARENTPARAMS* pLayout);

  // The window text of a position.
  static LPCTSTR GetPositionText(int nPosition);

 protected:
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 protected:
  // Fills the background through the manager's paint manager.
  void FillDockBar(CDC* pDC);

  DWORD m_dwStyle = 0;                         // CBRS_ bits given to Create
  CTypedPtrArray<CPtrArray, CKTToolBar*> m_arrBars;  // the rows
  CKTCommandBars* m_pCommandBars = nullptr;    // set before Create; not owned
};
