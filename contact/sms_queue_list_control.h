// The control each of the SMS queue window's lists is shown in: a list view
// (sms_queue_list.h keeps its rows) with two habits of its own. Ctrl+A
// chooses every row. While the window reads the list's rows again from the
// table (another program changed them), the rows under the mouse are about
// to be replaced: the list takes no click meanwhile (a press and its
// release go unanswered, the cursor shows the work going on) and the note
// under the lists says that it is being read. Keys still act on the rows
// shown, whose selection, mark and view follow their rows by ID when the
// read is put in place.
#pragma once

#include "platform/afx/afx_ctrl_common.h"

class SmsQueueListControl : public CListCtrl {
 public:
  // Begins or ends the time the list takes no click.
  void SetBeingRead(bool reading) { reading_ = reading; }
  bool BeingRead() const { return reading_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool reading_ = false;
  // A press refused, by button (left, right): its release goes too.
  bool refused_[2] = {false, false};
};
