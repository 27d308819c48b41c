// The queue table and the lists' rows: queuing messages, the counts, the
// connection swap, resending and removing rows. Everything here runs on the
// window's own connection under the window lock (a resend from the menu on
// its writer's, sms_queue_window_resend.cpp), after the writer's job under
// way; without a connection nothing is read or changed. A user's send, cancel, delete or resend is
// one transaction: the lists change only when the table took it, and the
// user hears when it did not.
//
// A send to thousands of numbers is stored in one transaction that lets
// the screen repaint as it goes, behind the progress window once it takes
// more than a moment (controls/progress_pacer.h). The lock is re-entrant,
// so it cannot keep out the messages handled meanwhile: the window holds
// its own work (the send tick, results, the lists' fills, a batch's
// pages) and takes no input until the rows are committed or undone, and
// answers the counts it last told, so that nothing reads, sends or changes
// rows of a batch that may still be undone.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/columns.h"
#include "app/db_manager.h"
#include "contact/sms_queue_store.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
#include "controls/progress_dlg.h"
#include "controls/progress_pacer.h"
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
  // The list is filled before it takes the rows, so that the rows stored
  // before them come out below them, and no fill page reads them while
  // they may still be undone.
  StartFill(kTabSending);
  m_bStoringMessages = true;
  m_held = HeldWork{};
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
    // The writer's job under way ends first: the user waits for the own
    // action anyway, and the writer's next job waits for this one.
    SmsQueueWriter::AccessLock access = m_writer.Access();
    CDbTransaction transaction(db);
    stored = transaction.IsOpen() && StoreQueuedMessages(db, recipients, content, step, &rows) &&
             m_pDb == db && transaction.Commit();
    if (!stored) *failure = DbFailureMessage(db, kNotQueued);
  }
  pacer.End();

  if (wasEnabled) EnableWindow(TRUE);
  m_bStoringMessages = false;
  HeldWorkGoesOn();
  if (!stored) return false;
  // Each on top in turn: the last recipient's row ends on top.
  m_sending.PushTop(std::move(rows));
  return true;
}

LRESULT dlg_ShortMsgDengDai::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_bStoringMessages && HoldWhileStoring(message, wParam)) return 0;
  return CDialog::WindowProc(message, wParam, lParam);
}

bool dlg_ShortMsgDengDai::HoldWhileStoring(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kSendTimer) return false;
      m_held.tick = true;
      return true;
    case kMsgSmsResultsReady: m_held.results = true; return true;
    case kMsgSmsBatchPage: ++m_held.batchPages; return true;
    case kMsgSmsResultPart: ++m_held.resultParts; return true;
    case kMsgSmsStored: m_held.stored = true; return true;
    case kMsgSmsFillPage: m_held.fill[wParam == kTabFailed ? kTabFailed : kTabSending] = true; return true;
    default: return false;
  }
}

void dlg_ShortMsgDengDai::HeldWorkGoesOn() {
  const HeldWork held = m_held;
  m_held = HeldWork{};
  if (!GetSafeHwnd()) return;
  for (int tab : {kTabSending, kTabFailed})
    if (held.fill[tab]) PostMessage(kMsgSmsFillPage, static_cast<WPARAM>(tab), 0);
  for (int i = 0; i < held.batchPages; ++i) PostMessage(kMsgSmsBatchPage, 0, 0);
  for (int i = 0; i < held.resultParts; ++i) PostMessage(kMsgSmsResultPart, 0, 0);
  if (held.results) PostMessage(kMsgSmsResultsReady, 0, 0);
  if (held.stored) PostMessage(kMsgSmsStored, 0, 0);
  // The tick that was due runs now; it sets its timer again itself.
  if (held.tick) PostMessage(WM_TIMER, kSendTimer, 0);
}

bool dlg_ShortMsgDengDai::ShowStoredMessage(long id) {
  CSingleLock lock(&m_lock, TRUE);
  SmsQueueRow row;
  bool found = false;
  SmsQueueWriter::AccessLock access = m_writer.Access();
  if (!m_pDb || !SmsQueueTable(m_pDb).ReadRow(id, &row, &found) || !found) return false;
  access.unlock();
  // The list is filled before it takes the row, so that the rows stored
  // before this one come out below it; it takes the row once, however it
  // came there first (the fill, the same hand-over twice). A row a tick
  // took meanwhile waits no more.
  StartFill(kTabSending);
  if (row.state == kSmsWaiting) m_sending.PushTop(std::move(row));
  return true;
}

bool dlg_ShortMsgDengDai::GetQueueCounts(int* sending, int* failed) {
  int waiting = 0, failures = 0;
  bool read = false;
  if (m_bStoringMessages) {
    // A batch that may still be undone is not counted: the counts stay as
    // they were last told.
    waiting = m_nCountedSending;
    failures = m_nCountedFailed;
    read = m_bCountsRead;
  } else {
    CSingleLock lock(&m_lock, TRUE);
    // While a job of the writer runs the counts last told stand (its done
    // has the reminders count again); the first count waits for the job.
    // While another program keeps the file from being read, they could not
    // be read.
    SmsQueueWriter::AccessLock access = m_writer.TryAccess();
    if (!access.owns_lock() && m_bCountsRead) {
      if (sending) *sending = m_nCountedSending;
      if (failed) *failed = m_nCountedFailed;
      return true;
    }
    if (!access.owns_lock()) access = m_writer.Access();
    read = m_pDb && m_pDb->ReadableNow() && SmsQueueTable(m_pDb).Count(&waiting, &failures);
    if (!read) waiting = failures = 0;
    m_nCountedSending = waiting;
    m_nCountedFailed = failures;
    m_bCountsRead = read;
  }
  if (sending) *sending = waiting;
  if (failed) *failed = failures;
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
    m_bFileVersionKnown = false;
  }
  return previous;
}

bool dlg_ShortMsgDengDai::ResendRow(int row) {
  CSingleLock lock(&m_lock, TRUE);
  if (!m_pDb || row < 0 || row >= m_failed.Count()) return false;
  int taken = 0;
  return ResendIds({m_failed.At(row).id}, &taken) && taken == 0;
}

bool dlg_ShortMsgDengDai::ResendIds(const std::vector<long>& ids, int* taken) {
  CSingleLock lock(&m_lock, TRUE);
  *taken = 0;
  if (!m_pDb || ids.empty()) return false;
  std::vector<SmsQueueRow> rows;
  SmsQueueWriter::AccessLock access = m_writer.Access();
  if (!SmsQueueTable(m_pDb).Resend(ids, &rows)) return false;
  access.unlock();
  *taken = ShowResent(ids, std::move(rows));
  if (*taken) ReadListsAgain();
  return true;
}

void dlg_ShortMsgDengDai::TellTakenFirst(const char* text, int taken) {
  if (taken <= 0) return;
  CString told;
  told.Format(text, taken);
  AfxMessageBox(told, MB_OK | MB_ICONINFORMATION);
}

void dlg_ShortMsgDengDai::RemoveRows(int tab, const std::vector<long>& ids) {
  int taken = 0;
  {
    CSingleLock lock(&m_lock, TRUE);
    if (!m_pDb || ids.empty()) return;
    SmsQueueTable table(m_pDb);
    std::vector<long> removed;
    SmsQueueWriter::AccessLock access = m_writer.Access();
    const bool stored = tab == kTabSending ? table.Cancel(ids, &removed) : table.DeleteFailed(ids, &removed);
    access.unlock();
    if (!stored) {
      AfxMessageBox(DbFailureMessage(m_pDb, kRemoveFailed), MB_OK);
      return;
    }
    const std::unordered_set<long> gone = IdSet(removed);
    RowsOf(tab).Remove(gone);
    // A message cancelled while its batch is being read stays out of it.
    std::vector<SmsQueueRow>& reading = m_batch.rows;
    reading.erase(std::remove_if(reading.begin(), reading.end(),
                                 [&](const SmsQueueRow& row) { return gone.count(row.id) != 0; }),
                  reading.end());
    // Rows another program sent, resent, cancelled or deleted first are
    // left as it left them: the lists show them so once read again.
    taken = static_cast<int>(ids.size() - removed.size());
    if (taken) ReadListsAgain();
  }
  RefreshReminderSummary();
  TellTakenFirst(tab == kTabSending ? kTakenBeforeCancel : kTakenBeforeDelete, taken);
}
