// Queuing messages, the counts, the connection swap, and the user's
// actions on the lists' rows: resending and removing them. Everything here
// runs on the window's own connection under the window lock (a resend on
// its writer's); without a connection nothing is read or changed. A user's send, cancel, delete or resend is one transaction: the
// lists change only when the table took it, and the user hears when it
// did not. None waits for the writer but a store or an action of the
// user's own, who waits for it anyway.
//
// A send to thousands of numbers is stored in one transaction that lets
// the screen repaint as it goes, behind the progress window once it takes
// more than a moment (controls/progress_pacer.h). The window's steps wait
// meanwhile (m_bStoringMessages), the window takes no input, and the
// counts answer what they last told, so that nothing reads, sends or
// changes rows of a batch that may still be undone; the writer, idle when
// the store begins, is given nothing, and nothing it does waits for this
// thread. The store is a running work (controls/running_work.h): the
// program's close that its pump lets in waits for its end, a compaction or
// a second send is refused; should the connection be taken away all the
// same, the store is undone whole.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/columns.h"
#include "app/db_manager.h"
#include "contact/sms_queue_store.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
#include "controls/progress_dlg.h"
#include "controls/progress_pacer.h"
#include "controls/running_work.h"
#include "records/daily_reminders.h"

using namespace sms_queue;

namespace sms_queue {

bool ParseRowId(const CString& text, long* id) {
  const char* s = text.GetString();
  if (!*s) return false;
  for (const char* p = s; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(s, &end, 10);
  if (errno || *end || value <= 0) return false;
  *id = value;
  return true;
}

std::vector<std::string> IdListStatements(const std::string& prefix, const std::vector<long>& ids) {
  // Room for the statement, its terminating NUL and the closing bracket.
  const size_t room = static_cast<size_t>(kSqlBufferSize) - 2;
  static const std::string kOpen = "ID IN (";
  std::vector<std::string> statements;
  std::string statement;
  for (long id : ids) {
    const std::string text = std::to_string(id);
    if (!statement.empty() && statement.size() + 1 + text.size() > room) {
      statements.push_back(statement + ")");
      statement.clear();
    }
    statement += statement.empty() ? prefix + kOpen + text : "," + text;
  }
  if (!statement.empty()) statements.push_back(statement + ")");
  return statements;
}

std::vector<std::vector<long>> IdParts(const std::vector<long>& ids, size_t size) {
  std::vector<std::vector<long>> parts;
  for (size_t at = 0; at < ids.size(); at += size)
    parts.emplace_back(ids.begin() + static_cast<std::ptrdiff_t>(at),
                       ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), at + size)));
  return parts;
}

}  // namespace sms_queue

namespace {

constexpr const char* kRemoveFailed = "删除失败!";
constexpr const char* kNotQueued = "短信提交失败!没有一条短信进入发送队列。";
constexpr const char* kStoringStatus = "正在提交短信到发送队列";
// The rows stored between two looks at the clock of the progress.
constexpr size_t kRowsPerProgressStep = 32;

std::unordered_set<long> IdSet(const std::vector<long>& ids) { return {ids.begin(), ids.end()}; }

}  // namespace

bool dlg_ShortMsgDengDai::EnqueueMessage(CString husband, CString wife, CString number, CString content) {
  CString failure;
  return m_pDb && EnqueueMessages({{husband, wife, number}}, content, &failure);
}

bool dlg_ShortMsgDengDai::EnqueueMessages(const std::vector<SmsRecipient>& recipients, const CString& content,
                                          CString* failure) {
  CSingleLock lock(&m_lock, TRUE);
  if (recipients.empty()) return true;
  // The window, its connection and the transaction are held to the end: a
  // close, a compaction or another send the progress's pump lets in waits
  // for the store or is refused (controls/running_work.h).
  RunningWork work(kStoringStatus);
  if (!work.Admitted()) {
    *failure = RunningWork::RefusalText();
    return false;
  }
  CDbManager* db = m_pDb;
  if (!db) {
    // Its connection is opened at a later tick, once the database lets it.
    failure->Format("%s%s\n%s", kDbBusyText, kNotQueued, kDbBusyAdvice);
    return false;
  }
  // One send at a time: a second one let in by the progress pump waits.
  if (m_bStoringMessages) {
    *failure = kNotQueued;
    return false;
  }
  // The list is filled (from the store's end on) before it takes the
  // rows, so that the rows stored before them come out below them.
  StartFill(kTabSending);
  // What the writer was given ends first: the user waits for the own
  // action anyway, and its jobs would wait for the store's lock.
  m_writer.WaitForWork();
  m_bStoringMessages = true;
  const BOOL wasEnabled = GetSafeHwnd() && IsWindowEnabled();
  if (wasEnabled) EnableWindow(FALSE);

  ProgressPacer pacer(kStoringStatus);
  const size_t total = recipients.size();
  // Stopping halfway would store nothing anyway: the window's Cancel is
  // off, as for the other writes that must not stop halfway.
  auto step = [&](size_t stored) {
    if (stored % kRowsPerProgressStep == 0) {
      const bool shown = pacer.Shown();
      pacer.Step(static_cast<int>(stored * 100 / total));
      if (!shown && pacer.Shown()) ShowProgress(kStoringStatus, false);
    }
    // A compaction that took the connection away ends the store.
    return m_pDb == db;
  };
  std::vector<SmsQueueRow> rows;
  bool stored = false;
  {
    CDbTransaction transaction(db);
    stored = transaction.IsOpen() && StoreQueuedMessages(db, recipients, content, step, &rows) &&
             m_pDb == db && transaction.Commit();
    if (!stored) *failure = DbFailureMessage(db, kNotQueued);
  }
  pacer.End();

  if (wasEnabled) EnableWindow(TRUE);
  m_bStoringMessages = false;
  Wake();
  if (!stored) return false;
  // Each on top in turn: the last recipient's row ends on top.
  m_sending.PushTop(std::move(rows));
  return true;
}

bool dlg_ShortMsgDengDai::ShowStoredMessage(long id) {
  if (!m_pDb) return false;
  // The list is filled before it takes the row, so that the rows stored
  // before this one come out below it.
  StartFill(kTabSending);
  m_storedToShow.push_back(id);
  Queue(Step::ShowStored);
  return true;
}

void dlg_ShortMsgDengDai::ShowStoredRows() {
  // Each is taken once, however it came there first (the fill, the same
  // hand-over twice); one a tick took meanwhile waits no more.
  std::vector<long> ids;
  ids.swap(m_storedToShow);
  for (long id : ids) {
    SmsQueueRow row;
    bool found = false;
    if (m_pDb && SmsQueueTable(m_pDb).ReadRow(id, &row, &found) && found && row.state == kSmsWaiting)
      m_sending.PushTop(std::move(row));
  }
}

bool dlg_ShortMsgDengDai::GetQueueCounts(int* sending, int* failed, bool* current) {
  int waiting = m_nCountedSending, failures = m_nCountedFailed;
  bool read = m_bCountsRead;
  // A batch that may still be undone is not counted, and a read now would
  // wait for the writer's commit: the counts last told stand, and are read
  // again once that work has ended (GoOn). Else (the first count too) they
  // are read, unless another program keeps the file from being read just
  // then; the next tick counts again.
  const bool kept = m_bStoringMessages || (m_bCountsRead && m_writer.Working());
  if (kept) {
    m_bRecountWanted = true;
  } else {
    CSingleLock lock(&m_lock, TRUE);
    read = m_pDb && m_pDb->ReadableNow() && SmsQueueTable(m_pDb).Count(&waiting, &failures);
    if (!read) waiting = failures = 0;
    m_nCountedSending = waiting;
    m_nCountedFailed = failures;
    m_bCountsRead = read;
  }
  if (sending) *sending = waiting;
  if (failed) *failed = failures;
  if (current) *current = !kept;
  return read;
}

CDbManager* dlg_ShortMsgDengDai::ExchangeDatabase(CDbManager* db) {
  CSingleLock lock(&m_lock, TRUE);
  CDbManager* previous = m_pDb;
  m_pDb = db;
  // The writer's connection is closed with the window's, once its jobs
  // ended, and opened again by its next job.
  if (!db) {
    m_writer.CloseConnection();
    m_listsLook = FileLook{};
  }
  return previous;
}

CString dlg_ShortMsgDengDai::TakenFirst(const char* text, int taken) {
  CString told;
  if (taken > 0) told.Format(text, taken);
  return told;
}

void dlg_ShortMsgDengDai::RemoveRows(int tab, const std::vector<long>& ids) {
  int taken = 0;
  {
    CSingleLock lock(&m_lock, TRUE);
    if (!m_pDb || ids.empty()) return;
    SmsQueueTable table(m_pDb);
    std::vector<long> removed;
    const bool stored = tab == kTabSending ? table.Cancel(ids, &removed) : table.DeleteFailed(ids, &removed);
    if (!stored) {
      AfxMessageBox(DbFailureMessage(m_pDb, kRemoveFailed), MB_OK);
      return;
    }
    const std::unordered_set<long> gone = IdSet(removed);
    RowsOf(tab).Remove(gone);
    // A message cancelled while its batch is being read stays out of it.
    m_batch.rows.KeepIds([&](long id) { return gone.count(id) == 0; });
    // Rows another program sent, resent, cancelled or deleted first are
    // left as it left them: the lists show them so once read again.
    taken = static_cast<int>(ids.size() - removed.size());
    if (taken) ReadListsAgain();
  }
  RefreshReminderSummary();
  const CString told = TakenFirst(tab == kTabSending ? kTakenBeforeCancel : kTakenBeforeDelete, taken);
  if (!told.IsEmpty()) AfxMessageBox(told, MB_OK | MB_ICONINFORMATION);
}

void dlg_ShortMsgDengDai::StartResend(std::vector<long> ids) {
  if (m_resend || !m_pDb || ids.empty()) return;
  m_resend = std::make_unique<Resend>();
  Resend* resend = m_resend.get();
  resend->ids = std::move(ids);
  m_writer.Submit(
      [resend](CDbManager* db) {
        resend->stored = SmsQueueTable(db).Resend(resend->ids, &resend->rows);
        if (!resend->stored) {
          resend->rows.clear();
          resend->failure = DbFailureMessage(db, kResendFailedText);
        }
      },
      [this] { ResendStored(); });
}

void dlg_ShortMsgDengDai::ResendStored() {
  if (!m_resend) return;
  std::unique_ptr<Resend> resend = std::move(m_resend);
  // What the user is told shows after the follow-ups of the writer's jobs
  // that ended with this one.
  CString told = resend->failure;
  if (resend->stored) {
    const int taken = ShowResent(resend->ids, std::move(resend->rows));
    if (taken) ReadListsAgain();
    RefreshReminderSummary();
    told = TakenFirst(kTakenBeforeResend, taken);
  }
  if (told.IsEmpty()) return;
  m_toTell.push_back(told);
  Queue(Step::Tell);
}

int dlg_ShortMsgDengDai::ShowResent(const std::vector<long>& ids, std::vector<SmsQueueRow> rows) {
  // Each goes on top in the order chosen, so that the last one ends on top.
  std::unordered_map<long, size_t> read;
  for (size_t i = 0; i < rows.size(); ++i) read[rows[i].id] = i;
  std::vector<SmsQueueRow> ordered;
  ordered.reserve(rows.size());
  for (long id : ids)
    if (auto it = read.find(id); it != read.end()) ordered.push_back(std::move(rows[it->second]));
  // Those not resent are no longer failed either: another program resent
  // or deleted them first.
  m_failed.Remove({ids.begin(), ids.end()});
  const int taken = static_cast<int>(ids.size() - ordered.size());
  m_sending.PushTop(std::move(ordered));
  return taken;
}
