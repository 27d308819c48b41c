// The rows of a batch the queue window sends: the waiting rows of one text,
// tens of thousands of them at times, read a page a step. Their cells are
// kept one after another in one store of text, which grows a few times over
// a whole batch, and the text itself once for all of them: reading a page
// takes no memory of its own per row, nor does a row once read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/columns.h"
#include "contact/sms_queue_list.h"
#include "platform/base/cstring.h"

class SmsBatchRows {
 public:
  // The batch's text: every row's 内容.
  void SetText(const CString& text) { text_ = text; }
  const CString& Text() const { return text_; }

  size_t Size() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  long Id(size_t row) const { return rows_[row].id; }
  // A cell, in the order of g_ColSmsQueue.
  std::string_view Cell(size_t row, int column) const;
  // The row as the lists show a waiting one.
  SmsQueueRow Row(size_t row) const;

  // A row read: its ID and its cells in the order of g_ColSmsQueue (its
  // 内容 is the batch's text and is not kept again).
  void Add(long id, const CString* cells);
  // Row k becomes the row that was at order[k] (order names each row once).
  void Reorder(const std::vector<size_t>& order);
  // Keeps the rows `keep` answers true for, in order.
  template <class Keep>
  void KeepIf(Keep keep) {
    size_t kept = 0;
    for (size_t i = 0; i < rows_.size(); ++i)
      if (keep(i)) rows_[kept++] = rows_[i];
    rows_.resize(kept);
  }
  // Keeps the rows whose IDs `keep` answers true for.
  template <class Keep>
  void KeepIds(Keep keep) {
    KeepIf([&](size_t i) { return keep(rows_[i].id); });
  }

 private:
  struct Entry {
    long id;
    size_t at;  // the first cell's place in texts_; the others follow it
    uint32_t length[kColSmsQueueCount];
  };
  CString text_;
  std::vector<Entry> rows_;
  std::string texts_;
};
