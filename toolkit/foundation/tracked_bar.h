// What the keyboard and mouse managers need of a bar they track (a popup
// bar, a menu bar or a toolbar in tracking mode): the command bars implement
// it beside their window class.
#pragma once

#include "platform/afx/afx_win.h"

class CKTTrackedBar {
 public:
  CKTTrackedBar() = default;
  virtual ~CKTTrackedBar() = default;

  // The bar's window; null while it has none.
  virtual HWND GetTrackedHwnd() const = 0;
  // A screen point against the bar: 1 inside, 0 not inside (the bar's child
  // windows still count as inside), -2 definitely outside. This form answers
  // 1 inside the window rectangle, and only inside the window region when
  // the window has one.
  virtual int OnMouseHitTest(POINT ptScreen);
  // Leaves tracking mode, which takes the bar out of the tracked bars.
  virtual void OnTrackLost() = 0;
  // Sets the selected control to none.
  virtual void OnTrackedDeselect() = 0;
  // The bar's mouse-move handler (client coordinates), told of moves
  // outside every tracked bar so that it drops its hot control.
  virtual void OnTrackedMouseMove(UINT nFlags, POINT ptClient) = 0;

  // Above 0 while the bar is locked: it stays open while popups opened
  // above it close.
  int m_lockDepth = 0;
};
