// CKTCommandBarEditCtrl: the edit window of a command-bar edit or combo-box
// control. The frame site recognises it by its run-time class: while it has
// the focus, keys go to it rather than to the frame's accelerators and the
// shortcut manager, and a WM_COMMAND it takes is the frame's answer. Its
// behaviour comes with the combo-box control.
#pragma once

#include "platform/afx/afx_win.h"

class CKTCommandBarEditCtrl : public CEdit {
  DECLARE_DYNAMIC(CKTCommandBarEditCtrl)

 public:
  CKTCommandBarEditCtrl() = default;
  ~CKTCommandBarEditCtrl() override = default;

  // The window with the focus when it is one of these, else null.
  static CKTCommandBarEditCtrl* GetFocusedEdit();
};
