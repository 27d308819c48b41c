// CKTCommandBarScrollBarCtrl: a standard scroll-bar window drawn by the
// toolkit. The window keeps its scroll state and its messages
// (SBM_SETSCROLLINFO, SBM_GETSCROLLINFO and the rest go to the default
// procedure); the scroll base hit-tests and tracks the mouse and sends the
// parent WM_VSCROLL or WM_HSCROLL, and the gallery painter of its command
// bars' paint manager (the current one when it has none) draws it. It never
// takes the focus.
#pragma once

#include "platform/afx/afx_ctrl_std.h"
#include "toolkit/commandbars/scroll_base.h"

class CKTCommandBars;

class CKTCommandBarScrollBarCtrl : public CScrollBar, public CKTScrollBase {
  DECLARE_DYNAMIC(CKTCommandBarScrollBarCtrl)

 public:
  CKTCommandBarScrollBarCtrl() = default;
  ~CKTCommandBarScrollBarCtrl() override = default;

  void SetCommandBars(CKTCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  CKTCommandBars* GetCommandBars() const { return m_pCommandBars; }

  // The default drawing, then the geometry (kept while the thumb is
  // dragged) and the painter.
  void DrawScrollBarCtrl(CDC* pDC);

  // ---- The scroll base's questions
  BOOL IsScrollBarEnabled() const override;
  CWnd* GetParentWindow() const override;
  void GetScrollBarRect(RECT* pRect) override;
  void GetScrollInfo(SCROLLINFO* pSI) override;
  void DoScroll(int nCommand, int nPos) override;
  void RedrawScrollBar() override;
  CKTScrollBarPaintManager* GetScrollBarPaintManager() const override;

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg LRESULT OnSetScrollInfo(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetScrollInfo(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  DECLARE_MESSAGE_MAP()

 private:
  // The hot part follows the cursor; leaving is watched while one is hot.
  void UpdateHotPart(CPoint point);

  CKTCommandBars* m_pCommandBars = nullptr;  // not owned
};
