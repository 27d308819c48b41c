#include "app/frame/compact_database.h"

#include "app/db_manager.h"
#include "app/frame/main_panel.h"
#include "contact/sms_queue_window.h"
#include "controls/progress_dlg.h"
#include "controls/running_work.h"
#include "records/reminder_counts.h"

namespace {

constexpr const char* kCompacting = "正在压缩数据库";

void Say(dlg_main* panel, const char* text) {
  if (panel && panel->GetSafeHwnd())
    panel->MessageBox(text);
  else
    AfxMessageBox(text);
}

// Takes the queue window's connection away; the wait for its writer's job
// under way shows what it is for. Nothing is dispatched during the wait
// itself: the window is painted before it.
CDbManager* TakeQueueConnection(dlg_ShortMsgDengDai* queue) {
  if (!queue) return nullptr;
  const bool waits = queue->WriterWorking();
  if (waits) {
    ShowProgress(kCompactionWaitsForQueue, false);
    if (g_pProgressDlg && g_pProgressDlg->GetSafeHwnd()) g_pProgressDlg->UpdateWindow();
  }
  CDbManager* db = queue->ExchangeDatabase(nullptr);
  if (waits) HideProgress();
  return db;
}

}  // namespace

int CompactProgramDatabase() {
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  if (RunningWork::Any()) {
    // Through a work's pump the box would stop the work until answered:
    // it is said once the work has ended.
    if (!RunningWork::InPump()) {
      Say(panel, RunningWork::RefusalText());
      return 0;
    }
    const CString text = RunningWork::RefusalText();
    RunningWork::AfterWork(panel ? panel->GetSafeHwnd() : nullptr,
                           [text] { Say(ZV_Common::Singleton<dlg_main>::InstancePtr(), text.GetString()); });
    return 0;
  }
  RunningWork work(kCompacting);
  dlg_ShortMsgDengDai* queue = panel ? panel->m_pQueueWindow : nullptr;
  // From here on the queue window finds no connection and does no
  // database work.
  CDbManager* queueDb = TakeQueueConnection(queue);
  if (queueDb) queueDb->Close();
  int compacted = 0;
  {
    // Nor does a count of the reminders open a connection meanwhile.
    ReminderCountsPaused noCounts;
    compacted = g_pDb ? g_pDb->CompactAndReopen() : 0;
  }
  Say(panel, compacted == 1 ? "成功压缩数据库" : "压缩数据库失败!");
  if (queueDb) {
    queueDb->Reopen();
    queue->ExchangeDatabase(queueDb);
  }
  return compacted;
}
