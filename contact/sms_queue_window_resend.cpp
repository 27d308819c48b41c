// The window's writer (sms_queue_window_writer.h), and the user's resend
// from the failed list: one user action, so one transaction, all of it
// stored or none; stored by the writer, so that neither the writes of
// thousands of rows nor the disk's waits for their commit hold the user
// up. Until it ends the failed list shows the rows as they were and the
// window changes nothing else; then the rows move to the top of the
// sending list, or the user hears that nothing was resent, and why.
#include <unordered_map>
#include <unordered_set>

#include "app/db_manager.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
#include "records/daily_reminders.h"

using namespace sms_queue;

LRESULT dlg_ShortMsgDengDai::OnStored(WPARAM, LPARAM) {
  CSingleLock lock(&m_lock, TRUE);
  m_writer.RunDone();
  // The reads left while the writer's job ran are made now, unless another
  // job runs already.
  if (m_writer.Busy()) return 0;
  const AfterStores after = m_afterStores;
  m_afterStores = AfterStores{};
  if (after.tick) {
    WorkScope work(this);
    if (work.Entered()) TickReads();
  }
  for (int tab : {kTabSending, kTabFailed})
    if (after.fill[tab]) PostStep(kMsgSmsFillPage, static_cast<WPARAM>(tab));
  if (after.batchPage) PostStep(kMsgSmsBatchPage);
  if (after.batch) {
    WorkScope work(this);
    if (work.Entered() && IsRunning()) BuildSendBatch();
  }
  return 0;
}

bool dlg_ShortMsgDengDai::MayReadNow(SmsQueueWriter::AccessLock* access, bool* after) {
  // The rows a stopped run left are marked before the lists are read.
  if (!m_bLeftoversMarked) {
    *after = true;
    return false;
  }
  *access = m_writer.TryAccess();
  if (!access->owns_lock()) {
    *after = true;
    return false;
  }
  CDbManager* db = m_pDb ? m_pDb : g_pDb;
  return db && db->ReadableNow();
}

void dlg_ShortMsgDengDai::StoreNow(SmsQueueWriter::Work work) {
  if (work) m_writer.Submit(std::move(work), {});
  m_writer.WaitForWork();
  m_writer.RunDone();
}

void dlg_ShortMsgDengDai::StartResend(std::vector<long> ids) {
  if (m_resend || !m_pDb) return;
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

void dlg_ShortMsgDengDai::FinishResend() {
  if (!m_resend) return;
  m_writer.WaitForWork();
  m_resend.reset();
}

void dlg_ShortMsgDengDai::ResendStored() {
  if (!m_resend) return;
  std::unique_ptr<Resend> resend = std::move(m_resend);
  if (!resend->stored) {
    AfxMessageBox(resend->failure, MB_OK);
    return;
  }
  int taken = 0;
  {
    CSingleLock lock(&m_lock, TRUE);
    taken = ShowResent(resend->ids, std::move(resend->rows));
    if (taken) ReadListsAgain();
  }
  RecountAfterStores();
  TellTakenFirst(kTakenBeforeResend, taken);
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
