// The send cycle: on each tick of timer 0 the window takes one batch (the
// newest waiting text with every waiting row of the same text), hands it to
// the worker thread, handles every result the worker has delivered, and
// asks for the balance when one is wanted. Everything here runs on the
// user-interface thread under the window lock; the worker thread is met only
// in the two rings.
//
// A batch's rows move through the table's states: 0 (or 2 after a restart)
// -> 2 when the batch goes to the worker -> deleted when the gateway took
// the text, or 1 (failed list) when it did not. Rows of the batch without a
// number are not sent: they go to state 1 and the failed list at once.
#include <algorithm>
#include <string>
#include <vector>

#include "app/frame/main_panel.h"
#include "app/page_globals.h"
#include "app/startup_data.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
#include "records/daily_reminders.h"

using namespace sms_queue;

namespace {

// Set while a tick does its work: a tick that a nested message loop lets in
// does nothing.
bool g_bSmsTickBusy = false;

// "ID=9 OR ID=7" for the IDs, in order.
std::string ConditionOf(const std::vector<long>& ids) {
  std::string condition;
  for (long id : ids) condition += (condition.empty() ? "ID=" : " OR ID=") + std::to_string(id);
  return condition;
}

// A snapshot of one list row: its cells in the order of g_ColSmsQueue.
SmsRowSnapshot SnapshotOf(CListCtrl& list, int row) {
  SmsRowSnapshot snapshot = new ColumnDef[kColSmsQueueCount];
  for (int c = 0; c < kColSmsQueueCount; ++c) snapshot[c].strValue = list.GetItemText(row, c);
  return snapshot;
}

}  // namespace

void dlg_ShortMsgDengDai::ShowBalance(int balance) {
  if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr()) panel->SetSmsBalance(balance);
}

void dlg_ShortMsgDengDai::ShowBalanceFailed() {
  if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr()) panel->ShowSmsBalanceFailed();
}

void dlg_ShortMsgDengDai::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kSendTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kSendTimer);
  if (!g_bSmsTickBusy) {
    g_bSmsTickBusy = true;
    {
      CSingleLock lock(&m_lock, TRUE);
      // Without a worker thread nothing would ever take a mission: the rows
      // keep waiting instead of filling the ring.
      if (IsRunning()) BuildSendBatch();
      DrainResults();
      if (m_bBalancePending && IsRunning()) RequestBalance();
    }
    g_bSmsTickBusy = false;
  }
  // The interval is read anew at every re-arming: a new setting applies from
  // the next tick on.
  SetTimer(kSendTimer, SendIntervalMs(), nullptr);
}

UINT dlg_ShortMsgDengDai::SendIntervalMs() {
  int seconds = g_nSmsInterval < kMinSmsIntervalSeconds ? kMinSmsIntervalSeconds : g_nSmsInterval;
  return static_cast<UINT>(seconds) * 1000u;
}

bool dlg_ShortMsgDengDai::ReadStoredText(const CString& idText, CString* text) {
  long id = 0;
  char sql[128];
  if (!ParseRowId(idText, &id) || !FormatSqlInto(sql, sizeof sql, kSqlRowById, id)) return false;
  m_pDb->Query(sql);
  if (!m_pDb->LastSucceeded() || m_pDb->GetRecordCount() <= 0) return false;
  m_pDb->GetFieldString(g_ColSmsQueue[kQueueColContent].szField, text);
  return true;
}

void dlg_ShortMsgDengDai::BuildSendBatch() {
  if (!m_pDb || m_listSending.GetItemCount() == 0) return;

  // The stored text of the newest row is what goes out. A row that is no
  // longer in the table leaves the list.
  CString text;
  if (!ReadStoredText(m_listSending.GetItemText(0, kQueueColId), &text)) {
    if (m_pDb->LastSucceeded()) m_listSending.DeleteItem(0);
    return;
  }
  CString key = m_listSending.GetItemText(0, kQueueColContent);

  // Every row showing the same text, wherever it stands; those without a
  // number (or without a usable ID) are not sent.
  std::vector<int> sendRows, blankRows;
  std::vector<long> sendIds, blankIds;
  std::string mobiles;
  for (int i = 0; i < m_listSending.GetItemCount(); ++i) {
    if (m_listSending.GetItemText(i, kQueueColContent) != key) continue;
    long id = 0;
    if (!ParseRowId(m_listSending.GetItemText(i, kQueueColId), &id)) continue;
    CString number = m_listSending.GetItemText(i, kQueueColNumber);
    if (number.IsEmpty()) {
      blankRows.push_back(i);
      blankIds.push_back(id);
      continue;
    }
    mobiles += (mobiles.empty() ? "" : ",") + std::string(number.GetString());
    sendRows.push_back(i);
    sendIds.push_back(id);
  }

  // Rows without a number fail at once.
  std::vector<int> taken;
  if (!blankIds.empty()) {
    RunForCondition(kSqlMarkFailedPrefix, ConditionOf(blankIds));
    CopyRowsToFailed(blankRows);
    taken = blankRows;
  }

  // The batch's statements can be long: they are built in strings of their
  // own. Nothing goes out unless the rows were marked as handed over.
  std::string condition = ConditionOf(sendIds);
  if (!sendIds.empty() && RunForCondition(kSqlMarkHandedOverPrefix, condition)) {
    auto* mission = new SMSAC_SEND_S;
    for (int row : sendRows) mission->rows.push_back(SnapshotOf(m_listSending, row));
    mission->condition = condition;
    mission->mobiles = mobiles;
    mission->content = text.GetString();
    mission->gateway = g_pSmsGateway;
    m_missions.m_writer.Slot() = mission;
    m_missions.m_writer.Commit();
    taken.insert(taken.end(), sendRows.begin(), sendRows.end());
  }
  // The rows taken leave the list from the bottom up, so that the indices
  // stay valid.
  std::sort(taken.begin(), taken.end());
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) m_listSending.DeleteItem(*it);
  // The reminders show the new queue counts.
  RefreshReminderSummary();
}

void dlg_ShortMsgDengDai::CopyRowsToFailed(const std::vector<int>& rows) {
  // Each row goes on top of the failed list in the order the batch took it.
  for (int row : rows) {
    CString cells[kColSmsQueueCount];
    for (int c = 0; c < kColSmsQueueCount; ++c) cells[c] = m_listSending.GetItemText(row, c);
    InsertRowOnTop(m_listFailed, cells);
  }
}

bool dlg_ShortMsgDengDai::RunForCondition(const char* prefix, const std::string& condition) {
  // The database takes only so many terms in one expression: a long
  // condition runs in parts of kIdsPerStatement IDs each.
  static const std::string kOr = " OR ";
  bool ok = true;
  size_t start = 0;
  while (start < condition.size()) {
    // The end of the part: the kIdsPerStatement-th " OR " after its start,
    // or the end of the condition.
    size_t end = start;
    for (int ids = 1;; ++ids) {
      end = condition.find(kOr, end);
      if (end == std::string::npos || ids == kIdsPerStatement) break;
      end += kOr.size();
    }
    std::string part = condition.substr(start, end == std::string::npos ? std::string::npos : end - start);
    m_pDb->Execute((std::string(prefix) + part).c_str());
    ok = ok && m_pDb->LastSucceeded();
    start = end == std::string::npos ? condition.size() : end + kOr.size();
  }
  return ok;
}

void dlg_ShortMsgDengDai::DrainResults() {
  // Send results that waited for the connection come first.
  while (m_pDb && !m_deferredResults.empty()) {
    SMS_Mission_R* result = m_deferredResults.front();
    m_deferredResults.pop_front();
    OnSendResult(static_cast<SMSAC_SEND_R*>(result));
    delete result;
  }
  while (SMS_Mission_R** slot = m_results.m_reader.Peek()) {
    SMS_Mission_R* result = *slot;
    *slot = nullptr;
    m_results.m_reader.Advance();
    if (!result) continue;
    if (result->GetType() == kSmsMissionSend) {
      // Without a connection the rows cannot be changed: the result waits
      // for a tick that has one.
      if (!m_pDb) {
        m_deferredResults.push_back(result);
        continue;
      }
      OnSendResult(static_cast<SMSAC_SEND_R*>(result));
    } else if (result->GetType() == kSmsMissionBalance) {
      OnBalanceResult(static_cast<SMSAC_GetBalance_R*>(result));
    }
    delete result;
  }
}

void dlg_ShortMsgDengDai::OnSendResult(SMSAC_SEND_R* result) {
  if (result->success) {
    RunForCondition(kSqlRemoveBatchPrefix, result->condition);
    m_bBalancePending = true;
  } else {
    RunForCondition(kSqlMarkFailedPrefix, result->condition);
    if (m_listFailed.GetSafeHwnd()) {
      for (SmsRowSnapshot row : result->rows) {
        CString cells[kColSmsQueueCount];
        for (int c = 0; c < kColSmsQueueCount; ++c) cells[c] = row[c].strValue;
        InsertRowOnTop(m_listFailed, cells);
      }
    }
  }
  FreeSmsRowSnapshots(result->rows);
}

void dlg_ShortMsgDengDai::OnBalanceResult(SMSAC_GetBalance_R* result) {
  if (m_nBalanceRequests > 0) --m_nBalanceRequests;
  if (!result->success) {
    // Asked again at the next tick; "fetching" would stand for ever with a
    // gateway that cannot be reached.
    ShowBalanceFailed();
    return;
  }
  ShowBalance(result->balance);
  m_bBalancePending = false;
}

void dlg_ShortMsgDengDai::RequestBalance() {
  // One question at a time: while one waits in the ring or is being asked,
  // a slow gateway does not pile more up behind it.
  if (m_nBalanceRequests > 0) return;
  auto* mission = new SMSAC_GetBalance_S;
  mission->gateway = g_pSmsGateway;
  ++m_nBalanceRequests;
  m_missions.m_writer.Slot() = mission;
  m_missions.m_writer.Commit();
}

void dlg_ShortMsgDengDai::StopSending() {
  if (!IsRunning()) return;
  KillTimer(kSendTimer);
  // The worker carries out every mission still queued before it ends.
  Stop();
  // Their results are handled once, so that a batch the gateway has taken
  // is not sent again at the next start. Balance results are dropped.
  CSingleLock lock(&m_lock, TRUE);
  for (SMS_Mission_R* result : m_deferredResults) {
    if (m_pDb) OnSendResult(static_cast<SMSAC_SEND_R*>(result));
    FreeSmsRowSnapshots(static_cast<SMSAC_SEND_R*>(result)->rows);
    delete result;
  }
  m_deferredResults.clear();
  while (SMS_Mission_R** slot = m_results.m_reader.Peek()) {
    SMS_Mission_R* result = *slot;
    *slot = nullptr;
    m_results.m_reader.Advance();
    if (result && result->GetType() == kSmsMissionSend) {
      auto* send = static_cast<SMSAC_SEND_R*>(result);
      if (m_pDb) OnSendResult(send);
      FreeSmsRowSnapshots(send->rows);
    }
    delete result;
  }
}
