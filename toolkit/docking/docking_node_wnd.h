// The window a node owns (a tabbed container's, a floating frame's, an
// auto-hide strip's): it hands painting and mouse input to its node. The
// object ends with its window; a node ends its window with
// DestroyNodeWindow, and a window destroyed from outside (its parent going)
// tells its node first. Nodes of snapshot layouts make none.
#pragma once

#include "platform/afx/afx_win.h"

class CKTDockingPaneBase;

class CKTDockingPaneNodeWnd : public CWnd {
 public:
  explicit CKTDockingPaneNodeWnd(CKTDockingPaneBase* pNode) : m_pNode(pNode) {}

  BOOL CreateFor(LPCSTR lpszClass, CWnd* pParent, DWORD dwStyle, DWORD dwExStyle, const CRect& rc);

 protected:
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  friend void DestroyNodeWindow(CKTDockingPaneNodeWnd*& pWnd);
  CKTDockingPaneBase* m_pNode;
};

// Ends a node's window (the pointer is cleared first).
void DestroyNodeWindow(CKTDockingPaneNodeWnd*& pWnd);
