// A resend of thousands of failed messages: one user action, so one
// transaction, all of it stored or none; but the writes of thousands of
// rows and the disk's waits for their commit would hold the user up for
// longer than a click may wait. Such a resend (more rows than a part of a
// batch holds) is stored on a thread of its own, through a connection
// of its own to the same file: the rows back to waiting with a new time,
// read back as the table holds them, committed. Until it ends the failed
// list shows the rows as they were and the window writes nothing else
// (its other writes would only wait for the lock the resend holds); then
// the rows move to the top of the sending list, or the user hears that
// nothing was resent, and why.
#include <unordered_map>
#include <unordered_set>

#include "app/db_manager.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
#include "records/daily_reminders.h"

using namespace sms_queue;

void dlg_ShortMsgDengDai::StoreResend(Resend* resend) {
  CDbManager db;
  db.m_nCacheKb = kOwnConnectionCacheKb;
  const bool stored = db.Open(resend->path, resend->password) == 1 && SmsQueueTable(&db).Resend(resend->ids, &resend->rows);
  if (!stored) {
    resend->rows.clear();
    resend->failure = DbFailureMessage(&db, kResendFailedText);
  }
  resend->stored = stored;
  db.Close();
}

bool dlg_ShortMsgDengDai::ResendsApart(const std::vector<long>& ids) {
  return ids.size() > static_cast<size_t>(kPartRows);
}

void dlg_ShortMsgDengDai::StartResend(std::vector<long> ids) {
  if (m_resend || !m_pDb) return;
  m_resend = std::make_unique<Resend>();
  Resend* resend = m_resend.get();
  resend->ids = std::move(ids);
  resend->path = m_pDb->m_strPath;
  resend->password = m_pDb->m_strPassword;
  HWND window = m_hWnd;
  resend->thread = std::thread([resend, window] {
    StoreResend(resend);
    ::PostMessageA(window, kMsgSmsResendDone, 0, 0);
  });
}

void dlg_ShortMsgDengDai::FinishResend() {
  if (!m_resend) return;
  m_resend->thread.join();
  m_resend.reset();
}

LRESULT dlg_ShortMsgDengDai::OnResendDone(WPARAM, LPARAM) {
  if (!m_resend) return 0;
  std::unique_ptr<Resend> resend = std::move(m_resend);
  resend->thread.join();
  if (!resend->stored) {
    AfxMessageBox(resend->failure, MB_OK);
    return 0;
  }
  int taken = 0;
  {
    CSingleLock lock(&m_lock, TRUE);
    taken = ShowResent(resend->ids, std::move(resend->rows));
    if (taken) ReadListsAgain();
  }
  RefreshReminderSummary();
  TellTakenFirst(kTakenBeforeResend, taken);
  return 0;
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
