// Lets the user drag a splitter bar with the mouse: a halftone, inverted or
// semi-transparent bar follows the cursor inside bounds until the button is
// released (accepted) or Escape is pressed (cancelled).
#pragma once

#include "platform/afx/afx_win.h"

class CKTSplitterDragTracker {
 public:
  CKTSplitterDragTracker(BOOL bInvert = FALSE, BOOL bDesktopDC = TRUE);
  virtual ~CKTSplitterDragTracker() = default;

  // Bounds and bar are in screen coordinates; on acceptance the bar holds
  // the final position.
  BOOL Track(CWnd* pTrackWnd, CRect rcAvail, CRect& rectTracker, CPoint point, BOOL bHoriz);
  void SetBoundRect(const CRect& rc) { m_bounds = rc; }

 private:
  void OnInvertTracker(CRect rect);

  CDC* m_pDC = nullptr;
  BOOL m_bInvert;
  CRect m_bounds;
  CWnd* m_pWnd = nullptr;
  BOOL m_bScreenDC;
  CWnd* m_pBarWnd = nullptr;
  BOOL(WINAPI* m_setLayeredWindowAttributes)(HWND, COLORREF, BYTE, DWORD) = nullptr;
};
