#include "app/frame/compact_database.h"

#include "app/db_manager.h"
#include "app/frame/main_panel.h"
#include "contact/sms_queue_window.h"

int CompactProgramDatabase() {
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  dlg_ShortMsgDengDai* queue = panel ? panel->m_pQueueWindow : nullptr;
  // From here on the queue window finds no connection and does no
  // database work.
  CDbManager* queueDb = queue ? queue->ExchangeDatabase(nullptr) : nullptr;
  if (queueDb) queueDb->Close();
  const int compacted = g_pDb ? g_pDb->CompactAndReopen() : 0;
  const char* text = compacted == 1 ? "成功压缩数据库" : "压缩数据库失败!";
  if (panel && panel->GetSafeHwnd())
    panel->MessageBox(text);
  else
    AfxMessageBox(text);
  if (queueDb) {
    queueDb->Reopen();
    queue->ExchangeDatabase(queueDb);
  }
  return compacted;
}
