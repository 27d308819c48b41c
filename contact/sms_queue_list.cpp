#include "contact/sms_queue_list.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

int SmsQueueList::IndexOf(long id) const {
  for (int i = 0; i < Count(); ++i)
    if (At(i).id == id) return i;
  return -1;
}

const CString& SmsQueueList::Text(int index, int column) const {
  static const CString kNone;
  if (index < 0 || index >= Count()) return kNone;
  const SmsQueueRow& row = At(index);
  if (column >= 0 && column < kColSmsQueueCount) return row.cells[column];
  return column == kColSmsQueueCount ? row.reason : kNone;
}

int SmsQueueList::Add(std::vector<SmsQueueRow> rows, bool onTop) {
  // Rows added below move none of those there: the control keeps their
  // states by place, and the marks need no reading (a fill's page).
  const Marks marks = onTop ? ReadMarks() : Marks();
  int added = 0;
  for (SmsQueueRow& row : rows) {
    if (!ids_.insert(row.id).second) continue;
    if (read_.active && onTop) read_.pushed.insert(row.id);
    if (onTop)
      rows_.push_front(std::move(row));
    else
      rows_.push_back(std::move(row));
    ++added;
  }
  if (added) Show(marks);
  return added;
}

bool SmsQueueList::PushTop(SmsQueueRow row) {
  std::vector<SmsQueueRow> one;
  one.push_back(std::move(row));
  return PushTop(std::move(one)) == 1;
}

int SmsQueueList::Remove(const std::unordered_set<long>& ids) {
  if (ids.empty()) return 0;
  Marks marks = ReadMarks();
  auto gone = std::remove_if(rows_.begin(), rows_.end(), [&](const SmsQueueRow& row) { return ids.count(row.id) != 0; });
  const int removed = static_cast<int>(rows_.end() - gone);
  rows_.erase(gone, rows_.end());
  for (long id : ids) ids_.erase(id);
  if (read_.active) {
    std::vector<SmsQueueRow>& read = read_.rows;
    read.erase(std::remove_if(read.begin(), read.end(), [&](const SmsQueueRow& row) { return ids.count(row.id) != 0; }),
               read.end());
    for (long id : ids) read_.pushed.erase(id);
  }
  if (removed) Show(marks);
  return removed;
}

int SmsQueueList::SetState(const std::unordered_set<long>& ids, int state, const CString& reason) {
  if (ids.empty()) return 0;
  for (SmsQueueRow& row : read_.rows) {
    if (!ids.count(row.id)) continue;
    row.state = state;
    row.reason = reason;
  }
  int changed = 0, first = Count(), last = -1;
  for (int i = 0; i < Count(); ++i) {
    SmsQueueRow& row = rows_[static_cast<size_t>(i)];
    if (!ids.count(row.id)) continue;
    row.state = state;
    row.reason = reason;
    ++changed;
    first = std::min(first, i);
    last = i;
  }
  // The control asks for the cells again as it draws them.
  if (changed && list_ && list_->GetSafeHwnd()) list_->RedrawItems(first, last);
  return changed;
}

std::vector<long> SmsQueueList::SelectedIds(int state) const {
  std::vector<long> ids;
  if (!list_ || !list_->GetSafeHwnd() || list_->GetSelectedCount() == 0) return ids;
  for (int i = list_->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list_->GetNextItem(i, LVNI_SELECTED))
    if (long id = IdAt(i); id && (state == kAnyState || At(i).state == state)) ids.push_back(id);
  return ids;
}

SmsQueueList::Marks SmsQueueList::ReadMarks() const {
  if (!list_ || !list_->GetSafeHwnd()) return Marks();
  std::vector<long> ids;
  ids.reserve(rows_.size());
  for (const SmsQueueRow& row : rows_) ids.push_back(row.id);
  MarkPlaces at;
  if (list_->GetSelectedCount() > 0)
    for (int i = list_->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list_->GetNextItem(i, LVNI_SELECTED))
      at.chosen.push_back(i);
  at.focus = list_->GetNextItem(-1, LVNI_FOCUSED);
  at.mark = list_->GetSelectionMark();
  at.top = list_->GetTopIndex();
  return Marks(std::move(ids), at);
}

void SmsQueueList::KeepView(int top) {
  const int at = list_->GetTopIndex();
  if (top == at) return;
  CRect row;
  if (!list_->GetItemRect(at, &row, LVIR_BOUNDS) || row.Height() <= 0) return;
  list_->Scroll(CSize(0, (top - at) * row.Height()));
}

void SmsQueueList::Show(const Marks& marks) {
  if (!list_ || !list_->GetSafeHwnd()) return;
  // The control keeps its states by position: rows that moved take theirs
  // along, the rest are cleared.
  list_->SetItemCountEx(Count(), LVSICF_NOSCROLL);
  if (Count() == 0 || marks.Empty()) return;
  std::unordered_map<long, int> now;
  now.reserve(rows_.size());
  for (int i = 0; i < Count(); ++i) now.emplace(At(i).id, i);
  const MarkPlaces at = marks.PlaceAmong(now);
  // A list off screen as it shows its rows afresh has no view of hers to
  // keep: rows that came in above show from its top when it is opened.
  if (!marks.AsFresh() || ::IsWindowVisible(list_->GetSafeHwnd())) KeepView(at.top);
  if (marks.Unmarked()) return;
  list_->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  for (int i : at.chosen) list_->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  if (at.focus >= 0) list_->SetItemState(at.focus, LVIS_FOCUSED, LVIS_FOCUSED);
  list_->SetSelectionMark(at.mark);
}

void SmsQueueList::BeginRead() { read_ = Read{true, {}, {}}; }

void SmsQueueList::AddRead(std::vector<SmsQueueRow> rows) {
  if (!read_.active) return;
  std::move(rows.begin(), rows.end(), std::back_inserter(read_.rows));
}

int SmsQueueList::EndRead() {
  if (!read_.active) return 0;
  Read read = std::move(read_);
  read_ = Read{};
  Marks marks = ReadMarks();
  // The rows read by ID; a row read twice (it moved from one page's states
  // to a later one's) counts once, as first read.
  std::unordered_map<long, SmsQueueRow*> found;
  for (SmsQueueRow& row : read.rows) found.emplace(row.id, &row);
  std::deque<SmsQueueRow> rows;
  std::unordered_set<long> ids;
  int changed = 0;
  // The rows shown keep their places, as read; those not read leave, but
  // for those put on top meanwhile.
  for (SmsQueueRow& shown : rows_) {
    auto it = found.find(shown.id);
    if (it == found.end()) {
      if (!read.pushed.count(shown.id)) {
        ++changed;
        continue;
      }
      ids.insert(shown.id);
      rows.push_back(std::move(shown));
      continue;
    }
    SmsQueueRow& now = *it->second;
    if (now.state != shown.state || now.reason != shown.reason) ++changed;
    ids.insert(shown.id);
    rows.push_back(std::move(now));
    found.erase(it);
  }
  // The rows the list did not hold come on top, in the order read.
  std::vector<SmsQueueRow> arrived;
  for (SmsQueueRow& row : read.rows) {
    if (!found.count(row.id) || !ids.insert(row.id).second) continue;
    arrived.push_back(std::move(row));
  }
  changed += static_cast<int>(arrived.size());
  for (auto it = arrived.rbegin(); it != arrived.rend(); ++it) rows.push_front(std::move(*it));
  rows_ = std::move(rows);
  ids_ = std::move(ids);
  // Cells of rows that kept their places may have changed too.
  Show(marks);
  if (list_ && list_->GetSafeHwnd()) list_->Invalidate(FALSE);
  return changed;
}
