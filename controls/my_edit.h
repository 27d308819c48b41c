// The program's text box: a standard edit control whose right-button press
// opens a small menu of its own (copy, cut, paste) working on the selection
// through the clipboard's plain-text format. Dialogs declare their edit boxes
// as MyEdit members and subclass the template controls with them.
#pragma once

#include "platform/afx/afx_win.h"

class MyEdit : public CEdit {
 public:
  MyEdit() = default;
  ~MyEdit() override = default;

 protected:
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
