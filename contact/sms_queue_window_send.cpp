// The send cycle: on each tick of timer 0 the window takes one batch (the
// newest waiting text with every waiting row of the same text), hands it to
// the worker thread, handles every result the worker has delivered, and
// asks for the balance when one is wanted. Everything here runs on the
// user-interface thread under the window lock; the worker thread is met only
// in the two rings.
//
// A batch's rows move through the table's states: 0 -> 2 when the batch goes
// to the worker -> deleted when the gateway took the text, 1 (failed list)
// when it refused it or nothing reached it, 3 (failed list, "未确认") when
// the request went out and no answer came. Rows of the batch without a
// number are not sent: they go to state 1 and the failed list at once.
// The failed list's state column says why a row is there for as long as
// the window lives (the table keeps only the state number).
//
// The worker posts kMsgSmsResultsReady after each mission, so a result is
// handled within moments of the gateway's answer, not at the next tick: a
// sent batch's rows are gone before anything could send them again. A sent
// batch asks for the new balance at once, unless a question already queued
// after it will answer with it.
#include <algorithm>
#include <string>
#include <vector>

#include "app/frame/main_panel.h"
#include "app/page_globals.h"
#include "app/startup_data.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_text.h"
#include "platform/inet/wininet.h"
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
      DrainResultsUntilSettled();
      if (m_bBalancePending && IsRunning()) RequestBalance();
    }
    g_bSmsTickBusy = false;
  }
  // The interval is read anew at every re-arming: a new setting applies from
  // the next tick on.
  SetTimer(kSendTimer, SendIntervalMs(), nullptr);
}

LRESULT dlg_ShortMsgDengDai::OnResultsReady(WPARAM, LPARAM) {
  // Inside a tick (a nested message loop) the tick drains once more when it
  // is done.
  if (g_bSmsTickBusy) {
    m_bResultsWaiting = true;
    return 0;
  }
  g_bSmsTickBusy = true;
  {
    CSingleLock lock(&m_lock, TRUE);
    DrainResultsUntilSettled();
  }
  g_bSmsTickBusy = false;
  return 0;
}

void dlg_ShortMsgDengDai::DrainResultsUntilSettled() {
  do {
    m_bResultsWaiting = false;
    DrainResults();
  } while (m_bResultsWaiting);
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
  EnsureListsFilled();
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
    CopyRowsToFailed(blankRows, kStateNoNumber);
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
    m_sendsOut.push_back({QueueMission(mission), condition});
    taken.insert(taken.end(), sendRows.begin(), sendRows.end());
  }
  // The rows taken leave the list from the bottom up, so that the indices
  // stay valid.
  std::sort(taken.begin(), taken.end());
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) m_listSending.DeleteItem(*it);
  // The reminders show the new queue counts.
  RefreshReminderSummary();
}

void dlg_ShortMsgDengDai::CopyRowsToFailed(const std::vector<int>& rows, const char* state) {
  // Each row goes on top of the failed list in the order the batch took it.
  for (int row : rows) {
    CString cells[kColSmsQueueCount];
    for (int c = 0; c < kColSmsQueueCount; ++c) cells[c] = m_listSending.GetItemText(row, c);
    InsertFailedRow(cells, state);
  }
}

void dlg_ShortMsgDengDai::InsertFailedRow(const CString* cells, const CString& state) {
  if (!m_listFailed.GetSafeHwnd()) return;
  if (!m_bFailedFilled) {
    m_failedBeforeFill.push_back({std::vector<CString>(cells, cells + kColSmsQueueCount), state});
    return;
  }
  InsertRowOnTop(m_listFailed, cells);
  if (!state.IsEmpty()) m_listFailed.SetItemText(0, kFailedColState, state.GetString());
}

uint64_t dlg_ShortMsgDengDai::QueueMission(SMS_Mission_S* mission) {
  m_missions.m_writer.Slot() = mission;
  m_missions.m_writer.Commit();
  return ++m_nMissionsQueued;
}

bool dlg_ShortMsgDengDai::RunForCondition(const char* prefix, const std::string& condition) {
  // The database takes only so many terms in one expression: a long
  // condition runs in parts of kIdsPerStatement IDs each, all of them in
  // one transaction, so that a batch's rows never end up half in one state
  // and half in another.
  static const std::string kOr = " OR ";
  CDbTransaction transaction(m_pDb);
  bool ok = transaction.IsOpen();
  size_t start = 0;
  while (ok && start < condition.size()) {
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
    ok = m_pDb->LastSucceeded();
    start = end == std::string::npos ? condition.size() : end + kOr.size();
  }
  return ok && transaction.Commit();
}

void dlg_ShortMsgDengDai::DrainResults() {
  // Rows left the queue or moved to the failed list: the reminders recount.
  bool rowsMoved = false;
  // Send results that waited for the connection come first.
  while (m_pDb && !m_deferredResults.empty()) {
    SMS_Mission_R* result = m_deferredResults.front();
    m_deferredResults.pop_front();
    OnSendResult(static_cast<SMSAC_SEND_R*>(result));
    rowsMoved = true;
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
      rowsMoved = true;
    } else if (result->GetType() == kSmsMissionBalance) {
      OnBalanceResult(static_cast<SMSAC_GetBalance_R*>(result));
    }
    delete result;
  }
  if (rowsMoved) RefreshReminderSummary();
}

void dlg_ShortMsgDengDai::OnSendResult(SMSAC_SEND_R* result) {
  EnsureListsFilled();
  // The batch is no longer out; its number tells whether a balance
  // question was queued after it.
  uint64_t number = 0;
  for (auto it = m_sendsOut.begin(); it != m_sendsOut.end(); ++it) {
    if (it->condition != result->condition) continue;
    number = it->number;
    m_sendsOut.erase(it);
    break;
  }
  if (result->success) {
    RunForCondition(kSqlRemoveBatchPrefix, result->condition);
    m_bBalancePending = true;
    // A question queued before this batch went out may answer with the old
    // balance: ask now, in the same turn that deleted the rows.
    if (IsRunning() && m_nLastBalanceQuestion < number) QueueBalanceQuestion();
  } else {
    RunForCondition(result->unconfirmed ? kSqlMarkUnconfirmedPrefix : kSqlMarkFailedPrefix, result->condition);
    // The state says why: no answer (the gateway may have the text), or
    // what the gateway answered.
    CString state = result->unconfirmed ? CString(kStateUnconfirmed) : SmsRefusalState(result->reply.c_str());
    for (SmsRowSnapshot row : result->rows) {
      CString cells[kColSmsQueueCount];
      for (int c = 0; c < kColSmsQueueCount; ++c) cells[c] = row[c].strValue;
      InsertFailedRow(cells, state);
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
  // A later question still out will bring a newer balance.
  if (m_nBalanceRequests == 0) m_bBalancePending = false;
}

void dlg_ShortMsgDengDai::RequestBalance() {
  // One question at a time: while one waits in the ring or is being asked,
  // a slow gateway does not pile more up behind it.
  if (m_nBalanceRequests > 0) return;
  QueueBalanceQuestion();
}

void dlg_ShortMsgDengDai::QueueBalanceQuestion() {
  auto* mission = new SMSAC_GetBalance_S;
  mission->gateway = g_pSmsGateway;
  ++m_nBalanceRequests;
  m_nLastBalanceQuestion = QueueMission(mission);
}

namespace {

// What the worker thread calls after each mission: results are waiting.
void PostResultsReady(void* window) {
  ::PostMessageA(static_cast<HWND>(window), kMsgSmsResultsReady, 0, 0);
}

// The window's end waits a few seconds at most, and never longer than the
// HTTP client's own connect time-out.
DWORD StopWaitMs() {
  DWORD connect = 0, size = sizeof connect;
  if (InternetQueryOptionA(nullptr, INTERNET_OPTION_CONNECT_TIMEOUT, &connect, &size) && connect < kSmsStopWaitMs)
    return connect;
  return kSmsStopWaitMs;
}

}  // namespace

// Timer 0 runs the send cycle; the worker thread runs from here to the
// window's end. Without a thread nothing is ever sent, and the user is told.
void dlg_ShortMsgDengDai::StartSending() {
  SetTimer(kSendTimer, SendIntervalMs(), nullptr);
  SetDisposers(&DropSmsMission, &DropSmsResult);
  SetMissionDoneSignal(&PostResultsReady, m_hWnd);
  if (!Start()) {
    AfxMessageBox(kMsgWorkerFailed, MB_OK);
    return;
  }
  RequestBalance();
}

void dlg_ShortMsgDengDai::StopSending() {
  if (!IsRunning()) return;
  KillTimer(kSendTimer);
  // Missions not yet begun are not sent; the one under way is waited for.
  uint64_t begun = 0;
  StopWithin(StopWaitMs(), &begun);
  // A thread still finishing its mission no longer posts to this window.
  StopSignalling();
  CSingleLock lock(&m_lock, TRUE);
  // The results delivered are handled, so that a batch the gateway has
  // taken is not sent again at the next start. Balance results are dropped.
  for (SMS_Mission_R* result : m_deferredResults) {
    if (m_pDb) OnSendResult(static_cast<SMSAC_SEND_R*>(result));
    DropSmsResult(result);
  }
  m_deferredResults.clear();
  while (SMS_Mission_R** slot = m_results.m_reader.Peek()) {
    SMS_Mission_R* result = *slot;
    *slot = nullptr;
    m_results.m_reader.Advance();
    if (result && result->GetType() == kSmsMissionSend && m_pDb) OnSendResult(static_cast<SMSAC_SEND_R*>(result));
    DropSmsResult(result);
  }
  // The batches left: never begun ones wait again; one begun and not
  // answered in time may have reached the gateway.
  if (m_pDb) {
    for (const SendOut& out : m_sendsOut)
      RunForCondition(out.number > begun ? kSqlBackToWaitingPrefix : kSqlMarkUnconfirmedPrefix, out.condition);
  }
  m_sendsOut.clear();
}
