// CKTProgressBase: a range and a position that the progress painter draws
// (scroll_bar_paint_manager.h). The progress control of the command bars
// (control_progress.h) and the status bar's progress pane are its owners;
// they give the rectangle, the redraw and the painter.
#pragma once

#include "platform/afx/afx_win.h"

class CKTProgressPaintManager;

class CKTProgressBase {
 public:
  CKTProgressBase() = default;
  virtual ~CKTProgressBase() = default;
  CKTProgressBase(const CKTProgressBase&) = delete;
  CKTProgressBase& operator=(const CKTProgressBase&) = delete;

  // ---- Virtual operations, in this order
  virtual CRect GetProgressRect() = 0;
  virtual void RedrawProgress() {}
  virtual CKTProgressPaintManager* GetProgressPaintManager() { return nullptr; }

  // Stores and redraws unless both bounds are unchanged. The position is
  // not clamped again: it stays until the next SetPos.
  void SetRange(int nLower, int nUpper);
  // Clamps into the range (the lower bound first, then the upper one),
  // stores and redraws unless unchanged.
  void SetPos(int nPos);
  void GetRange(int* pLower, int* pUpper) const {
    if (pLower) *pLower = m_nLower;
    if (pUpper) *pUpper = m_nUpper;
  }
  int GetPos() const { return m_nPos; }

 protected:
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nPos = 0;
};
