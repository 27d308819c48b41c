// The queue table and the lists' rows: queuing a message, the counts, the
// connection swap, resending and removing rows. Everything here runs on the
// window's own connection under the window lock; without a connection
// nothing is read or changed. A statement the database refuses changes the
// lists all the same (the manager keeps the failure).
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "app/columns.h"
#include "contact/sms_queue_store.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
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

}  // namespace sms_queue

namespace {

// Runs a statement about one row, by the row's ID cell; a cell that is no
// ID runs nothing.
void RunForRow(CDbManager* db, const char* format, const CString& idText) {
  long id = 0;
  char sql[128];
  if (ParseRowId(idText, &id) && FormatSqlInto(sql, sizeof sql, format, id)) db->Execute(sql);
}

// Opens the row with that ID on the connection; true when it is there.
bool OpenRow(CDbManager* db, const CString& idText) {
  long id = 0;
  char sql[128];
  if (!ParseRowId(idText, &id) || !FormatSqlInto(sql, sizeof sql, kSqlRowById, id)) return false;
  db->Query(sql);
  return db->GetRecordCount() > 0;
}

}  // namespace

void dlg_ShortMsgDengDai::InsertRowOnTop(CListCtrl& list, const CString* cells) {
  if (list.InsertItem(0, cells[0].GetString()) < 0) return;
  for (int i = 1; i < kColSmsQueueCount; ++i) list.SetItemText(0, i, cells[i].GetString());
}

bool dlg_ShortMsgDengDai::EnqueueMessage(CString husband, CString wife, CString number, CString content) {
  CSingleLock lock(&m_lock, TRUE);
  long id = 0;
  return m_pDb && StoreQueuedMessage(m_pDb, husband, wife, number, content, &id) && ShowStoredMessage(id);
}

bool dlg_ShortMsgDengDai::ShowStoredMessage(long id) {
  CSingleLock lock(&m_lock, TRUE);
  CString idText;
  idText.Format("%ld", id);
  if (!m_pDb || !OpenRow(m_pDb, idText)) return false;
  // Lists filled only now take the row in with the others, on top.
  if (!m_bListsFilled) {
    EnsureListsFilled();
    return true;
  }
  CString cells[kColSmsQueueCount];
  for (int i = 0; i < kColSmsQueueCount; ++i) m_pDb->GetFieldString(g_ColSmsQueue[i].szField, &cells[i]);
  InsertRowOnTop(m_listSending, cells);
  return true;
}

void dlg_ShortMsgDengDai::GetQueueCounts(int* sending, int* failed) {
  int waiting = 0, failures = 0;
  {
    CSingleLock lock(&m_lock, TRUE);
    // A count that failed shows 0.
    auto count = [&](const char* sql) {
      m_pDb->Query(sql);
      return m_pDb->LastSucceeded() && m_pDb->GetRecordCount() > 0 ? m_pDb->GetFieldInt("n") : 0;
    };
    if (m_pDb) {
      waiting = count(kSqlCountSending);
      failures = count(kSqlCountFailed);
    }
  }
  if (sending) *sending = waiting;
  if (failed) *failed = failures;
}

CDbManager* dlg_ShortMsgDengDai::ExchangeDatabase(CDbManager* db) {
  CSingleLock lock(&m_lock, TRUE);
  CDbManager* previous = m_pDb;
  m_pDb = db;
  return previous;
}

void dlg_ShortMsgDengDai::ResendRow(int row) {
  EnsureListsFilled();
  EnsureFailedFilled();
  CSingleLock lock(&m_lock, TRUE);
  if (!m_pDb || row < 0 || row >= m_listFailed.GetItemCount()) return;
  CString id = m_listFailed.GetItemText(row, kQueueColId);
  RunForRow(m_pDb, kSqlResend, id);
  m_listFailed.DeleteItem(row);
  if (!OpenRow(m_pDb, id)) return;
  CString cells[kColSmsQueueCount];
  for (int i = 0; i < kColSmsQueueCount; ++i) m_pDb->GetFieldString(g_ColSmsQueue[i].szField, &cells[i]);
  InsertRowOnTop(m_listSending, cells);
}

// Takes the first selected row until none was left behind it: each is
// deleted from the table by its ID and then from the list.
void dlg_ShortMsgDengDai::RemoveSelectedRows(CListCtrl& list) {
  list.ShowWindow(SW_HIDE);
  {
    CSingleLock lock(&m_lock, TRUE);
    // The rows go from the table in one transaction.
    CDbTransaction transaction(m_pDb);
    for (bool more = m_pDb != nullptr; more;) {
      POSITION pos = list.GetFirstSelectedItemPosition();
      if (!pos) break;
      int row = list.GetNextSelectedItem(pos);
      more = pos != nullptr;
      RunForRow(m_pDb, kSqlRemove, list.GetItemText(row, kQueueColId));
      list.DeleteItem(row);
    }
    transaction.Commit();
  }
  ShowSelectedList();
  RefreshReminderSummary();
}

void dlg_ShortMsgDengDai::ResendSelectedRows() {
  // Each resent row leaves the failed list, so the first selected row is
  // always the next one; the count bounds the walk all the same.
  for (int left = static_cast<int>(m_listFailed.GetSelectedCount()); left > 0 && m_pDb; --left) {
    POSITION pos = m_listFailed.GetFirstSelectedItemPosition();
    if (!pos) break;
    int row = m_listFailed.GetNextSelectedItem(pos);
    ResendRow(row);
    if (!pos) break;
  }
  RefreshReminderSummary();
}
