#include "contact/sms_queue_store.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_set>

#include "contact/sms_queue_text.h"
#include "contact/sms_queue_window_internal.h"
#include "platform/data/sqlquote.h"
#include "platform/kernel/program_presence.h"

using namespace sms_queue;

namespace {

// ---- the rows' states, as the conditions that name them ----
constexpr const char* kStatesWaiting = "已失败=0";
constexpr const char* kStatesHandedOver = "已失败=2";
// Handed over, or made unconfirmed meanwhile by a program that saw no other
// present (one whose presence could not be taken is not seen).
constexpr const char* kStatesOut = "(已失败=2 OR 已失败=3)";
constexpr const char* kStatesUnconfirmed = "已失败=3";
constexpr const char* kStatesFailedList = "(已失败=1 OR 已失败>=3)";

// A list's page is read a state at a time: the table's index on 已失败
// gives one state's rows below an ID newest first, so that a page reads
// about its own rows. A condition naming two states at once is answered
// by reading every row of both and sorting them, the whole list for each
// page, or by walking the table down past the other lists' rows.
struct PageState {
  const char* condition;
  // The index gives the state's rows in the order of their IDs: the read
  // is bounded by the oldest row of a page already full. (A range of
  // states is bounded on both sides and by `below` only, so that the
  // index finds its rows, and the engine sorts the few there are.)
  bool inIdOrder;
};
constexpr PageState kPageStatesSending[] = {{"已失败=0", true}, {"已失败=2", true}};
constexpr PageState kPageStatesUnconfirmed[] = {{kStatesUnconfirmed, true}};
// The refusals this version stores, each on its own, then any state above
// them (a later version's).
constexpr PageState kPageStatesFailed[] = {{"已失败=1", true},  {"已失败=4", true}, {"已失败=5", true},
                                           {"已失败=6", true},  {"已失败=7", true},
                                           {"(已失败>=8 AND 已失败<=2147483647)", false}};
static_assert(kSmsRefusedNotActivated == 7, "the failed list's page names each stored refusal");

// ---- the statements ----
constexpr const char* kSqlUnconfirmLeftovers = "UPDATE 短信发送队列 SET 已失败=3 WHERE 已失败=2";
constexpr const char* kSqlHandedOverIds = "SELECT ID FROM 短信发送队列 WHERE 已失败=2";
constexpr const char* kSqlOpenForAdd = "select top 1 * from 短信发送队列";
// A page of rows in a state (%s) between two IDs (%ld), newest first; of a
// range of states, below an ID.
constexpr const char* kSqlPage = "SELECT TOP %d * FROM 短信发送队列 WHERE %s AND ID<%ld AND ID>%ld ORDER BY ID DESC";
constexpr const char* kSqlPageOfRange = "SELECT TOP %d * FROM 短信发送队列 WHERE %s AND ID<%ld ORDER BY ID DESC";
constexpr const char* kSqlRow = "SELECT * FROM 短信发送队列 WHERE ID=%ld";
constexpr const char* kSqlNewestWaiting = "SELECT TOP 1 * FROM 短信发送队列 WHERE 已失败=0 ORDER BY ID DESC";
// Followed by the quoted text and kSqlNewestFirst.
constexpr const char* kSqlWaitingOfText = "SELECT TOP %d * FROM 短信发送队列 WHERE 已失败=0 AND ID<%ld AND 内容=";
constexpr const char* kSqlNewestFirst = " ORDER BY ID DESC";
constexpr const char* kSqlCountSending = "select count(*) as n from 短信发送队列 where 已失败=0 or 已失败=2";
constexpr const char* kSqlCountFailed = "select count(*) as n from 短信发送队列 where 已失败=1 or 已失败>=3";
// The heads of the statements on rows by ID: each followed by "ID IN (...)"
// (IdListStatements); those that change rows name the states they change
// them from, as Change reads them.
constexpr const char* kSqlRowsIn = "SELECT * FROM 短信发送队列 WHERE ";
constexpr const char* kSqlWaitingIn = "SELECT * FROM 短信发送队列 WHERE 已失败=0 AND ";
constexpr const char* kSqlIdsIn = "SELECT ID FROM 短信发送队列 WHERE ";  // + states + " AND "
constexpr const char* kSqlSetState = "UPDATE 短信发送队列 SET 已失败=";    // + state + " WHERE " + states + " AND "
constexpr const char* kSqlResend = "UPDATE 短信发送队列 SET 已失败=0,时间=now() WHERE ";
constexpr const char* kSqlDelete = "DELETE FROM 短信发送队列 WHERE ";

// The table's own names, in the order of the queue's columns: a save may
// store a row before the window has filled the queue's column table.
constexpr const char* const kQueueFields[kColSmsQueueCount] = {"ID", "先生", "小姐", "号码", "内容", "时间"};
// The row's state (SmsStoredState).
constexpr const char* kStateField = "已失败";
// The fields a new row is given: 先生, 小姐, 号码, 内容.
constexpr int kFirstWrittenField = 1;
constexpr int kWrittenFields = 4;

struct PageStates {
  const PageState* begin;
  const PageState* end;
};

PageStates PageStatesOf(SmsListRows rows) {
  switch (rows) {
    case SmsListRows::Sending: return {std::begin(kPageStatesSending), std::end(kPageStatesSending)};
    case SmsListRows::Unconfirmed: return {std::begin(kPageStatesUnconfirmed), std::end(kPageStatesUnconfirmed)};
    case SmsListRows::Failed: break;
  }
  return {std::begin(kPageStatesFailed), std::end(kPageStatesFailed)};
}

// The newest `count` of two runs of rows, each newest first, into *into.
void MergeNewest(std::vector<SmsQueueRow>&& a, std::vector<SmsQueueRow>&& b, size_t count,
                 std::vector<SmsQueueRow>* into) {
  into->clear();
  into->reserve(std::min(count, a.size() + b.size()));
  auto x = a.begin(), y = b.begin();
  while (into->size() < count && (x != a.end() || y != b.end())) {
    if (y == b.end() || (x != a.end() && x->id > y->id))
      into->push_back(std::move(*x++));
    else
      into->push_back(std::move(*y++));
  }
}

std::string SetState(int state, const char* from) {
  return kSqlSetState + std::to_string(state) + " WHERE " + from + " AND ";
}

std::string DeleteWhere(const char* states) {
  std::string sql = kSqlDelete;
  sql.append(states).append(" AND ");
  return sql;
}

// The IDs of the rows handed over, but for those of `own`.
bool HandedOverBut(CDbManager* db, const std::vector<long>& own, std::vector<long>* left) {
  left->clear();
  const std::unordered_set<long> mine(own.begin(), own.end());
  db->Query(kSqlHandedOverIds);
  if (!db->LastSucceeded()) return false;
  for (int rows = db->GetRecordCount(); rows > 0; --rows, db->MoveNext())
    if (const long id = db->GetFieldInt("ID"); !mine.count(id)) left->push_back(id);
  return true;
}

}  // namespace

bool StoreQueuedMessages(CDbManager* db, const std::vector<SmsRecipient>& recipients, const CString& content,
                         const std::function<bool(size_t stored)>& step, std::vector<SmsQueueRow>* rows) {
  if (!db) return false;
  char names[kWrittenFields][kSqlFieldNameSize] = {};
  for (int i = 0; i < kWrittenFields; ++i)
    std::strncpy(names[i], kQueueFields[kFirstWrittenField + i], kSqlFieldNameSize - 1);
  // The row set stands on each row it adds, as the table filled it in.
  db->Query(kSqlOpenForAdd);
  if (!db->LastSucceeded()) return false;
  for (const SmsRecipient& to : recipients) {
    const CString values[kWrittenFields] = {to.husband, to.wife, WithoutQuotes(to.number),
                                            WithoutQuotes(FillSmsGreeting(content, SmsGreeting(to.husband, to.wife)))};
    if (!db->AddRecord(names, values, kWrittenFields) || !db->LastSucceeded()) return false;
    SmsQueueRow row;
    for (int c = 0; c < kColSmsQueueCount; ++c) db->GetFieldString(kQueueFields[c], &row.cells[c]);
    if (!ParseRowId(row.cells[kQueueColId], &row.id)) return false;
    row.state = kSmsWaiting;
    rows->push_back(std::move(row));
    if (step && !step(rows->size())) return false;
  }
  return true;
}

bool StoreQueuedMessage(CDbManager* db, const CString& husband, const CString& wife, const CString& number,
                        const CString& content, long* id) {
  *id = 0;
  std::vector<SmsQueueRow> rows;
  if (!StoreQueuedMessages(db, {{husband, wife, number}}, content, {}, &rows)) return false;
  *id = rows.front().id;
  return true;
}

bool UnconfirmLeftoverSends(CDbManager* db, const platform::ProgramPresence* presence, const std::vector<long>& own,
                            long* changed) {
  if (changed) *changed = 0;
  if (!db) return false;
  // While another program runs, every row handed over may be one of its
  // own, out at the gateway now: they are left to it. Looked at first so
  // as not to wait for its lock in vain, and again under the lock.
  auto othersPresent = [presence] { return !presence || presence->OthersPresent(); };
  if (othersPresent()) return true;
  // Whether a row is left to mark is read first, which no other program's
  // write keeps out: the file's write lock is taken only when there is
  // one, so that a look that finds none (the rule once the start has
  // marked them) never waits for another program's lock.
  std::vector<long> left;
  if (!HandedOverBut(db, own, &left)) return false;
  if (left.empty()) return true;
  // The transaction takes the file's write lock as it begins: a program
  // that starts after the look below can hand nothing over before the
  // commit, as a hand-over needs the same lock.
  CDbTransaction transaction(db);
  if (!transaction.IsOpen()) return false;
  if (othersPresent()) return true;
  long n = 0;
  if (own.empty()) {
    n = db->ExecuteCounted(kSqlUnconfirmLeftovers);
    if (n < 0) return false;
  } else {
    // This program's rows that are out stay handed over.
    std::vector<long> moved;
    if (!HandedOverBut(db, own, &left) || !SmsQueueTable(db).Unconfirm(left, &moved)) return false;
    n = static_cast<long>(moved.size());
  }
  if (!transaction.Commit()) return false;
  if (changed) *changed = n;
  return true;
}

bool SmsQueueTable::ReadRows(const char* sql, std::vector<SmsQueueRow>* rows) {
  if (!db_) return false;
  db_->Query(sql);
  if (!db_->LastSucceeded()) return false;
  const int n = db_->GetRecordCount();
  rows->reserve(rows->size() + static_cast<size_t>(std::max(n, 0)));
  // Each cell is read into one text; a cell as the row before's shares that
  // row's text (a page of one batch's message, of one minute, of one
  // reason), so that only the cells that differ take memory of their own.
  CString text;
  int reasonState = -1;
  bool reasonNoNumber = false;
  for (int left = n; left > 0; --left) {
    const SmsQueueRow* before = rows->empty() ? nullptr : &rows->back();
    SmsQueueRow row;
    for (int c = 0; c < kColSmsQueueCount; ++c) {
      db_->GetFieldString(kQueueFields[c], &text);
      row.cells[c] = before && before->cells[c] == text ? before->cells[c] : text;
    }
    db_->GetFieldString(kStateField, &text);
    row.state = static_cast<int>(std::clamp<long long>(std::strtoll(text.GetString(), nullptr, 10), INT32_MIN, INT32_MAX));
    db_->MoveNext();
    if (!ParseRowId(row.cells[kQueueColId], &row.id)) continue;
    const bool noNumber = row.cells[kQueueColNumber].IsEmpty();
    if (before && row.state == reasonState && noNumber == reasonNoNumber)
      row.reason = before->reason;
    else if (row.state == kSmsHandedOver)
      row.reason = kStateSending;
    else if (row.state != kSmsWaiting)
      row.reason = SmsStoredStateText(row.state, row.cells[kQueueColNumber]);
    reasonState = row.state;
    reasonNoNumber = noNumber;
    rows->push_back(std::move(row));
  }
  return true;
}

bool SmsQueueTable::ReadListPage(SmsListRows rows, int count, long below, std::vector<SmsQueueRow>* page) {
  if (count <= 0) return true;
  // State by state, each read only above the oldest row the page holds
  // once it is full: what lies below it cannot make the page.
  const size_t wanted = static_cast<size_t>(count);
  std::vector<SmsQueueRow> newest, read, merged;
  long above = 0;
  const PageStates states = PageStatesOf(rows);
  for (const PageState* state = states.begin; state != states.end; ++state) {
    char sql[256];
    read.clear();
    const bool formatted =
        state->inIdOrder ? FormatSqlInto(sql, sizeof sql, kSqlPage, count, state->condition, below, above)
                         : FormatSqlInto(sql, sizeof sql, kSqlPageOfRange, count, state->condition, below);
    if (!formatted || !ReadRows(sql, &read)) return false;
    if (read.empty()) continue;
    if (newest.empty()) {
      newest.swap(read);
    } else {
      MergeNewest(std::move(newest), std::move(read), wanted, &merged);
      newest.swap(merged);
    }
    if (newest.size() >= wanted) above = newest.back().id;
  }
  page->reserve(page->size() + newest.size());
  std::move(newest.begin(), newest.end(), std::back_inserter(*page));
  return true;
}

bool SmsQueueTable::ReadRow(long id, SmsQueueRow* row, bool* found) {
  char sql[128];
  std::vector<SmsQueueRow> rows;
  if (!FormatSqlInto(sql, sizeof sql, kSqlRow, id) || !ReadRows(sql, &rows)) return false;
  *found = !rows.empty();
  if (*found) *row = std::move(rows.front());
  return true;
}

bool SmsQueueTable::ReadNewestWaiting(SmsQueueRow* row, bool* found) {
  std::vector<SmsQueueRow> rows;
  if (!ReadRows(kSqlNewestWaiting, &rows)) return false;
  *found = !rows.empty();
  if (*found) *row = std::move(rows.front());
  return true;
}

bool SmsQueueTable::ReadWaitingOfText(int count, long below, SmsBatchRows* rows, PageRead* read) {
  *read = PageRead{};
  if (!db_) return false;
  char head[256];
  if (!FormatSqlInto(head, sizeof head, kSqlWaitingOfText, count, below)) return false;
  const CString& text = rows->Text();
  const std::string sql = head + platform::data::SqlQuote(text.GetString()) + kSqlNewestFirst;
  db_->Query(sql.c_str());
  if (!db_->LastSucceeded()) return false;
  // Each column's cell is read into the same text row after row, and the
  // row kept goes onto the batch's store.
  CString cells[kColSmsQueueCount];
  for (int n = db_->GetRecordCount(); n > 0; --n, db_->MoveNext()) {
    for (int c = 0; c < kColSmsQueueCount; ++c) db_->GetFieldString(kQueueFields[c], &cells[c]);
    long id = 0;
    if (!ParseRowId(cells[kQueueColId], &id)) continue;
    ++read->rows;
    read->lowest = id;
    if (cells[kQueueColContent] == text) rows->Add(id, cells);
  }
  return true;
}

bool SmsQueueTable::ReadWaiting(const std::vector<long>& ids, std::vector<SmsQueueRow>* rows) {
  for (const std::string& statement : IdListStatements(kSqlWaitingIn, ids))
    if (!ReadRows(statement.c_str(), rows)) return false;
  return true;
}

bool SmsQueueTable::Count(int* sending, int* failed) {
  auto count = [&](const char* sql, int* n) {
    db_->Query(sql);
    if (!db_->LastSucceeded() || db_->GetRecordCount() < 1) return false;
    *n = db_->GetFieldInt("n");
    return true;
  };
  // After a refused count the other is not waited for as well.
  return db_ && count(kSqlCountSending, sending) && count(kSqlCountFailed, failed);
}

bool SmsQueueTable::Change(const std::vector<long>& ids, const char* states, const std::string& head,
                           std::vector<long>* changed) {
  changed->clear();
  if (!db_) return false;
  if (ids.empty()) return true;
  // The transaction holds the file's write lock from its start: the rows
  // read in the states stay so until the statement has changed them, and
  // the statement's own condition keeps it to them all the same.
  CDbTransaction transaction(db_);
  if (!transaction.IsOpen()) return false;
  std::unordered_set<long> found;
  for (const std::string& statement : IdListStatements(std::string(kSqlIdsIn) + states + " AND ", ids)) {
    db_->Query(statement.c_str());
    if (!db_->LastSucceeded()) return false;
    for (int n = db_->GetRecordCount(); n > 0; --n) {
      found.insert(db_->GetFieldInt("ID"));
      db_->MoveNext();
    }
  }
  for (long id : ids)
    if (found.count(id)) changed->push_back(id);
  long taken = 0;
  for (const std::string& statement : IdListStatements(head, *changed)) {
    const long n = db_->ExecuteCounted(statement.c_str());
    if (n < 0) return false;
    taken += n;
  }
  if (taken != static_cast<long>(changed->size()) || !transaction.Commit()) {
    changed->clear();
    return false;
  }
  return true;
}

bool SmsQueueTable::MarkHandedOver(const std::vector<long>& ids, std::vector<long>* changed) {
  return Change(ids, kStatesWaiting, SetState(kSmsHandedOver, kStatesWaiting), changed);
}

bool SmsQueueTable::FailWithoutNumber(const std::vector<long>& ids, std::vector<long>* changed) {
  return Change(ids, kStatesWaiting, SetState(kSmsFailed, kStatesWaiting), changed);
}

bool SmsQueueTable::StoreSent(const std::vector<long>& ids, std::vector<long>* changed) {
  return Change(ids, kStatesOut, DeleteWhere(kStatesOut), changed);
}

bool SmsQueueTable::StoreFailed(const std::vector<long>& ids, int state, std::vector<long>* changed) {
  return Change(ids, kStatesOut, SetState(state, kStatesOut), changed);
}

bool SmsQueueTable::BackToWaiting(const std::vector<long>& ids, std::vector<long>* changed) {
  return Change(ids, kStatesOut, SetState(kSmsWaiting, kStatesOut), changed);
}

bool SmsQueueTable::Unconfirm(const std::vector<long>& ids, std::vector<long>* changed) {
  return Change(ids, kStatesHandedOver, SetState(kSmsUnconfirmed, kStatesHandedOver), changed);
}

bool SmsQueueTable::Resend(const std::vector<long>& ids, std::vector<SmsQueueRow>* resent) {
  resent->clear();
  if (!db_) return false;
  // The resend and the read back are one transaction: told that the resend
  // failed, the user finds every row as it was.
  CDbTransaction transaction(db_);
  if (!transaction.IsOpen()) return false;
  std::vector<long> changed;
  if (!Change(ids, kStatesFailedList, std::string(kSqlResend) + kStatesFailedList + " AND ", &changed)) return false;
  for (const std::string& statement : IdListStatements(kSqlRowsIn, changed)) {
    if (!ReadRows(statement.c_str(), resent)) {
      resent->clear();
      return false;
    }
  }
  if (!transaction.Commit()) {
    resent->clear();
    return false;
  }
  return true;
}

bool SmsQueueTable::Cancel(const std::vector<long>& ids, std::vector<long>* changed) {
  return Change(ids, kStatesWaiting, DeleteWhere(kStatesWaiting), changed);
}

bool SmsQueueTable::DeleteFailed(const std::vector<long>& ids, std::vector<long>* changed) {
  return Change(ids, kStatesFailedList, DeleteWhere(kStatesFailedList), changed);
}
