/*
 * Packs a batch's cells into one string: Add appends them, Cell finds them by summing lengths, and
 * Reorder moves only the entries, whose offsets stay valid.
 */
#include "contact/sms_queue_batch_rows.h"

#include "contact/sms_queue_window_internal.h"

using namespace sms_queue;

// The view points into this object's own text, so a later Add or SetText can invalidate it.
std::string_view SmsBatchRows::Cell(size_t row, int column) const {
  if (column == kQueueColContent) return {text_.GetString(), static_cast<size_t>(text_.GetLength())};
  const Entry& entry = rows_[row];
  size_t at = entry.at;
  // The content column's length stays 0 from Add, so it shifts nothing; with lengths 2, 3, 4,
  // column 2 starts 5 past the row's offset.
  for (int c = 0; c < column; ++c) at += entry.length[c];
  return {texts_.data() + at, entry.length[column]};
}

SmsQueueRow SmsBatchRows::Row(size_t row) const {
  SmsQueueRow shown;
  shown.id = Id(row);
  for (int c = 0; c < kColSmsQueueCount; ++c) {
    if (c == kQueueColContent) {
      shown.cells[c] = text_;
      continue;
    }
    const std::string_view cell = Cell(row, c);
    shown.cells[c] = CString(cell.data(), static_cast<int>(cell.size()));
  }
  shown.state = kSmsWaiting;
  return shown;
}

void SmsBatchRows::Add(long id, const CString* cells) {
  Entry entry{id, texts_.size(), {}};
  for (int c = 0; c < kColSmsQueueCount; ++c) {
    if (c == kQueueColContent) continue;
    entry.length[c] = static_cast<uint32_t>(cells[c].GetLength());
    texts_.append(cells[c].GetString(), entry.length[c]);
  }
  rows_.push_back(entry);
}

void SmsBatchRows::Reorder(const std::vector<size_t>& order) {
  // Each cycle of the permutation moves its entries round once, in place:
  // the texts stay where they are.
  std::vector<bool> placed(rows_.size(), false);
  for (size_t start = 0; start < rows_.size(); ++start) {
    if (placed[start]) continue;
    // Saved because the cycle's first move overwrites it: order {2, 0, 1} turns A B C into C A B,
    // A being put back last.
    const Entry first = rows_[start];
    for (size_t at = start;;) {
      placed[at] = true;
      const size_t from = order[at];
      if (from == start) {
        rows_[at] = first;
        break;
      }
      rows_[at] = rows_[from];
      at = from;
    }
  }
}
