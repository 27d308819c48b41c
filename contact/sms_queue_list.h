// The rows of one of the SMS queue window's lists, top first, behind a
// virtual list control (LVS_OWNERDATA): the control holds only the number of
// rows, their selection and focus, and asks for each cell it draws or is
// asked for (LVN_GETDISPINFO). A queue of tens of thousands of messages is
// shown without a control row per message, and a batch of thousands leaves
// or enters the list at once.
//
// A list holds each row of the table once: a row whose ID it holds already
// is not taken again, whichever way it comes (queued, handed over by a save,
// moved by a send or a resend, or read by the list's fill). When rows come
// and go, what the user made of the list stays on the rows she made it on,
// by their IDs: the selection, the focus, the selection mark (where
// Shift+click, Shift+End and Shift+arrows extend from) and the first row in
// view, placed again by the one rule every list keeps (controls/list_marks.h):
// a chosen row that leaves is no longer chosen; when the focused, the
// marked or the first row in view leaves, its mark passes to the first row
// below it that stays (else the nearest above it; the view, else the
// list's top). A list off screen that is at its top with nothing chosen,
// focused or marked (one not opened yet, above all) stays at its top: the
// rows that came in above show first when it is opened.
//
// A list is read again from the table when another program changed the
// file: its rows come in a page at a time while it goes on changing as
// always, and are put in place at the end. The rows it shows keep their
// places, as the table holds them now; those the table no longer holds in
// the list's states leave (but for those that came on top meanwhile);
// those it did not hold come on top, in the order read.
#pragma once

#include <deque>
#include <unordered_set>
#include <vector>

#include "app/columns.h"
#include "controls/list_marks.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/base/cstring.h"

// One queued message as a list shows it.
struct SmsQueueRow {
  long id = 0;
  // The cells in the order of g_ColSmsQueue: ID, 先生, 小姐, 号码, 内容, 时间.
  CString cells[kColSmsQueueCount];
  // The lists' last column: why a failed message is there, or that a
  // waiting one is being sent.
  CString reason;
  // 已失败 as the table holds it.
  int state = 0;
};

class SmsQueueList {
 public:
  // The list control the rows are shown in; made with LVS_OWNERDATA.
  void Attach(CListCtrl* list) { list_ = list; }
  bool IsAttached() const { return list_ && list_->GetSafeHwnd(); }

  int Count() const { return static_cast<int>(rows_.size()); }
  const SmsQueueRow& At(int index) const { return rows_[static_cast<size_t>(index)]; }
  bool Holds(long id) const { return ids_.count(id) != 0; }
  // The row's position from the top, or -1.
  int IndexOf(long id) const;
  // The text of a cell: column kColSmsQueueCount is the reason.
  const CString& Text(int index, int column) const;

  // Each row on top in turn (the last one ends on top), leaving out those
  // whose ID the list holds. The rows put on top.
  int PushTop(std::vector<SmsQueueRow> rows) { return Add(std::move(rows), true); }
  bool PushTop(SmsQueueRow row);
  // Below the rows there, in order (a fill's next page), leaving out those
  // whose ID the list holds. The rows added.
  int Append(std::vector<SmsQueueRow> rows) { return Add(std::move(rows), false); }
  // Takes out the rows with these IDs; the number taken out.
  int Remove(const std::unordered_set<long>& ids);
  // The rows with these IDs, where they stand, take the state and its
  // words; the number changed.
  int SetState(const std::unordered_set<long>& ids, int state, const CString& reason);

  // The selected rows' IDs, from the top; with a state, those of the rows
  // in it.
  static constexpr int kAnyState = -1;
  std::vector<long> SelectedIds(int state = kAnyState) const;

  // ---- reading the list again ----
  // Begins a read: rows taken out or changed meanwhile are taken out of, or
  // changed in, the rows read before; rows put on top meanwhile stay.
  void BeginRead();
  // The read's next rows, in the order read.
  void AddRead(std::vector<SmsQueueRow> rows);
  // Puts the rows read in place (see above); the rows that changed.
  int EndRead();
  bool Reading() const { return read_.active; }

 private:
  // The list's marks, by the rows' IDs (controls/list_marks.h).
  using Marks = RowMarks<long>;
  Marks ReadMarks() const;
  int Add(std::vector<SmsQueueRow> rows, bool onTop);
  // The control learns the new number of rows; the marks go back on their
  // rows by the keeper's rule, the other rows' stay clear.
  void Show(const Marks& marks);
  // Scrolls the control so that row `top` comes first in view.
  void KeepView(int top);
  long IdAt(int index) const { return index >= 0 && index < Count() ? At(index).id : 0; }

  CListCtrl* list_ = nullptr;
  std::deque<SmsQueueRow> rows_;
  std::unordered_set<long> ids_;
  // A read under way: the rows read so far, and those put on top since it
  // began.
  struct Read {
    bool active = false;
    std::vector<SmsQueueRow> rows;
    std::unordered_set<long> pushed;
  };
  Read read_;
};
