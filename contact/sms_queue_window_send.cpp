// The send cycle: on each tick of timer 0 the window reads again what a
// busy database kept its lists from, takes one batch (the text of the
// sending list's top waiting row, else the table's newest waiting row,
// with every waiting row of the table of the same text), hands it to the
// worker thread, stores what a busy database kept a result from, handles
// the results the worker delivered, and asks for the balance when one is
// wanted. Everything here runs on the user-interface thread as steps of
// the window's (sms_queue_window_steps.cpp), but for the writes: a
// hand-over's part and a result's part are jobs of the window's writer,
// whose follow-up goes on with the batch or the result. The worker thread
// is met only in the two rings. The statements are the queue table's
// (sms_queue_store.h); the window keeps the rows by ID, as numbers, from
// the table to the worker and back.
//
// A batch is taken from the table, so that every waiting message goes
// however many wait and whatever the lists hold; it names each number once
// (two messages of one text to one number reach it once). It is read a
// page a step and goes out once the last page is in, so that a greeting
// to thousands never holds the user up for long; a message cancelled
// meanwhile stays out. Such a batch is handed over a part a step, and
// given to the worker on the steps after; the rows a result moves change
// state a part at a time too. A part is a page's rows, stored in a
// transaction of its own, so that what a part did is whole.
//
// Only the rows this window marked go: a part marks just its rows that
// still wait, in a transaction that holds the file's write lock from the
// read to the mark, so another program on the same file that read the
// same rows finds them taken and leaves them out; a part the table refused
// ends the hand-over, its rows wait. Its rows move through the table's
// states: 0 -> 2 when the batch is handed over (before anything can reach
// the worker; the sending list shows them as being sent) -> deleted when
// the gateway took the text; 1 (failed list) when nothing reached it; 3
// (failed list, "未确认") when the request went out and no answer came; 4
// to 7 (failed list) when the gateway refused it, the state saying why
// (sms_queue_text.h). A result's part the table refused (another program
// held the file) is stored at a later tick; its rows stay being sent
// meanwhile. Rows of the batch without a number are not sent: they go to
// state 1 and the failed list at once. The failed list's state column
// shows the gateway's own answer for as long as the window lives, and what
// the stored state says after a restart.
//
// A program that stopped while it sent (a crash, a kill) leaves its rows
// handed over: at each tick when no other program is present on the file,
// the writer marks them unconfirmed, this window's own batches out left
// as they are.
//
// The worker posts kMsgSmsResultsReady after each mission, so a result is
// handled within moments of the gateway's answer, not at the next tick: a
// sent batch's rows are gone before anything could send them again. A sent
// batch asks for the new balance at once, unless a question already queued
// after it will answer with it.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/frame/main_panel.h"
#include "app/page_globals.h"
#include "app/startup_data.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_text.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
#include "platform/inet/wininet.h"
#include "platform/kernel/program_presence.h"
#include "records/daily_reminders.h"

using namespace sms_queue;

namespace {

// A snapshot of one of the batch's rows: its cells in the order of
// g_ColSmsQueue (the text shared with the batch's).
SmsRowSnapshot SnapshotOf(const SmsBatchRows& rows, size_t row) {
  SmsRowSnapshot snapshot = new ColumnDef[kColSmsQueueCount];
  for (int c = 0; c < kColSmsQueueCount; ++c) {
    if (c == kQueueColContent) {
      snapshot[c].strValue = rows.Text();
      continue;
    }
    const std::string_view cell = rows.Cell(row, c);
    snapshot[c].strValue.SetString(cell.data(), static_cast<int>(cell.size()));
  }
  return snapshot;
}

std::unordered_set<long> IdSetOf(const std::vector<long>& ids) { return {ids.begin(), ids.end()}; }

}  // namespace

// A part of a hand-over or of a result, as given to the writer and as it
// came back.
struct dlg_ShortMsgDengDai::PartStored {
  // The hand-over: the rows without a number, which fail, and the part's
  // rows, which are marked handed over. A result: its part's rows, which
  // leave the table (sent) or take `state`.
  std::vector<long> withoutNumber;
  std::vector<long> ids;
  bool sent = false;
  int state = 0;
  // What the table took.
  bool failedStored = false;
  bool stored = false;
  std::vector<long> failed;
  std::vector<long> changed;
};

void dlg_ShortMsgDengDai::ShowBalance(int balance) {
  if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr()) panel->SetSmsBalance(balance);
}

void dlg_ShortMsgDengDai::ShowBalanceFailed() {
  if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr()) panel->ShowSmsBalanceFailed();
}

void dlg_ShortMsgDengDai::RunSendCycle() {
  // Only what the worker delivered before the tick began: the answer to
  // the batch the tick sends is handled on its own step after it, so that
  // a tick's work does not depend on how soon the gateway answers.
  const uint32_t delivered = m_results.WriteIndex();
  // While another program keeps the file from being read, the tick's reads
  // and writes would only wait for it on the user's time: they are left to
  // the next tick. Its reads come before what it gives the writer, so
  // that none waits for the writer's commit.
  if (KeepUpWithDatabase()) {
    RetryFailedFills();
    // Without a worker thread nothing would ever take a mission: the rows
    // keep waiting instead of filling the ring.
    if (IsRunning()) BuildSendBatch();
    // A result's rows a swap of the connection or a busy database left
    // unstored go on.
    WriteResultPart();
  }
  DrainResults(&delivered);
  if (m_bBalancePending && IsRunning()) RequestBalance();
  UnconfirmStoppedProgramsSends();
}

void dlg_ShortMsgDengDai::UnconfirmStoppedProgramsSends() {
  // Once a tick, after what the tick gave the writer (the tick comes only
  // once the start's marking, the last tick's and their follow-ups are
  // done), and not while a resend is stored. Nor while a list's fill or a
  // batch goes on a step at a time: its next step would wait for the
  // marking; a later tick marks.
  if (!m_pDb || !m_writer.IsStarted() || m_resend) return;
  auto underWay = [](const ListFill& fill) { return fill.started && !fill.done && !fill.failed; };
  if (m_batch.stage != Batch::Stage::None || underWay(m_sendingFill) || underWay(m_failedFill)) return;
  // While another program runs, the rows handed over may be its own: the
  // look costs a call to the system, the writer is not troubled.
  if (!m_pPresence || m_pPresence->OthersPresent()) return;
  auto changed = std::make_shared<long>(0);
  const platform::ProgramPresence* presence = m_pPresence;
  m_writer.Submit(
      [presence, own = RowsOut(), changed](CDbManager* db) { UnconfirmLeftoverSends(db, presence, own, changed.get()); },
      [this, changed] {
        if (*changed == 0) return;
        // The writer's own changes do not move what the lists follow.
        ReadListsAgain();
        RefreshReminderSummary();
      });
}

std::vector<long> dlg_ShortMsgDengDai::RowsOut() const {
  // A batch's parts that the writer has not marked yet are named too: the
  // marking given to the writer after them runs after them.
  std::vector<long> ids = m_batch.marked;
  for (const std::vector<long>& part : m_batch.parts) ids.insert(ids.end(), part.begin(), part.end());
  for (const SendOut& out : m_sendsOut) ids.insert(ids.end(), out.ids.begin(), out.ids.end());
  for (const ResultPart& part : m_resultParts) ids.insert(ids.end(), part.ids.begin(), part.ids.end());
  return ids;
}

UINT dlg_ShortMsgDengDai::SendIntervalMs() {
  int seconds = g_nSmsInterval < kMinSmsIntervalSeconds ? kMinSmsIntervalSeconds : g_nSmsInterval;
  return static_cast<UINT>(seconds) * 1000u;
}

bool dlg_ShortMsgDengDai::LeadingText(CString* text) {
  // The listed rows that wait, from the top, a page of them at a time asked
  // of the table at once: the first the table holds waiting leads. Rows
  // being sent are passed over, and so are those another program took or
  // removed meanwhile, which the lists show so once they are read again.
  SmsQueueTable table(m_pDb);
  for (int at = 0; at < m_sending.Count();) {
    std::vector<long> listed;
    for (; at < m_sending.Count() && static_cast<int>(listed.size()) < kBatchPageRows; ++at)
      if (m_sending.At(at).state == kSmsWaiting) listed.push_back(m_sending.At(at).id);
    if (listed.empty()) break;
    std::vector<SmsQueueRow> rows;
    if (!table.ReadWaiting(listed, &rows)) return false;
    std::unordered_map<long, const SmsQueueRow*> waiting;
    for (const SmsQueueRow& row : rows) waiting.emplace(row.id, &row);
    for (long id : listed) {
      auto it = waiting.find(id);
      if (it == waiting.end()) continue;
      // The stored text is what goes out.
      *text = it->second->cells[kQueueColContent];
      return true;
    }
  }
  SmsQueueRow newest;
  bool found = false;
  if (!table.ReadNewestWaiting(&newest, &found) || !found) return false;
  *text = newest.cells[kQueueColContent];
  return true;
}

void dlg_ShortMsgDengDai::BuildSendBatch() {
  // A batch read whole whose step a compaction or a resend left waiting
  // goes on: its next part, or to the worker.
  if (m_batch.stage == Batch::Stage::HandingOver || m_batch.stage == Batch::Stage::Marked) {
    BatchStep();
    return;
  }
  // While a resend is stored the batch waits for the next tick.
  if (!m_pDb || m_batch.stage != Batch::Stage::None || m_resend) return;
  // The stored text is what goes out.
  CString text;
  if (!m_pDb->ReadableNow() || !LeadingText(&text)) return;
  m_batch = Batch{};
  m_batch.stage = Batch::Stage::Reading;
  m_batch.rows.SetText(text);
  BatchStep();
}

void dlg_ShortMsgDengDai::BatchStep() {
  CSingleLock lock(&m_lock, TRUE);
  switch (m_batch.stage) {
    case Batch::Stage::None:
      return;
    case Batch::Stage::Reading:
      ReadBatchPage();
      return;
    case Batch::Stage::HandingOver:
      // While the database is compacted, or a resend stored, the next tick
      // goes on with it; while a part is with the writer, its follow-up
      // does.
      if (!m_pDb || m_resend || m_batch.storing) return;
      HandOverNextPart();
      return;
    case Batch::Stage::Marked:
      QueueBatch();
      return;
  }
}

void dlg_ShortMsgDengDai::ReadBatchPage() {
  Batch& batch = m_batch;
  // Every waiting row of the text, byte for byte. While another program
  // keeps the file, the batch is begun again at a later tick.
  SmsQueueTable::PageRead page;
  if (!m_pDb || !m_pDb->ReadableNow() ||
      !SmsQueueTable(m_pDb).ReadWaitingOfText(kBatchPageRows, batch.below, &batch.rows, &page)) {
    m_batch = Batch{};
    return;
  }
  const bool last = page.rows < kBatchPageRows;
  const bool first = batch.below == kFillFromTop;
  if (page.rows > 0) batch.below = page.lowest;
  if (!last) {
    Queue(Step::Batch);
    return;
  }
  BeginHandOver();
  // One page is handed over at once; after a long read, the hand-over
  // begins on a step of its own.
  if (first) {
    HandOverNextPart();
    return;
  }
  Queue(Step::Batch);
}

void dlg_ShortMsgDengDai::BeginHandOver() {
  // In the list's order: the rows it shows first, as it shows them, then
  // the others newest first. Each row's place is looked up once; ties keep
  // the read order (the pairs compare the index second).
  Batch& batch = m_batch;
  SmsBatchRows& rows = batch.rows;
  std::unordered_map<long, int> listed;
  listed.reserve(static_cast<size_t>(m_sending.Count()));
  for (int i = 0; i < m_sending.Count(); ++i) listed[m_sending.At(i).id] = i;
  std::vector<std::pair<int, size_t>> places;
  places.reserve(rows.Size());
  for (size_t i = 0; i < rows.Size(); ++i) {
    auto it = listed.find(rows.Id(i));
    places.emplace_back(it == listed.end() ? INT_MAX : it->second, i);
  }
  std::sort(places.begin(), places.end());
  std::vector<size_t> order;
  order.reserve(places.size());
  for (const auto& place : places) order.push_back(place.second);
  rows.Reorder(order);
  // The rows without a number leave; the others close up, in order.
  std::vector<long> ids;
  ids.reserve(rows.Size());
  rows.KeepIf([&](size_t i) {
    if (rows.Cell(i, kQueueColNumber).empty()) {
      batch.withoutNumber.push_back(rows.Row(i));
      return false;
    }
    ids.push_back(rows.Id(i));
    return true;
  });
  batch.parts = IdParts(ids, kPartRows);
  batch.nextPart = 0;
  batch.stage = Batch::Stage::HandingOver;
}

void dlg_ShortMsgDengDai::HandOverNextPart() {
  Batch& batch = m_batch;
  if (batch.storing) return;
  // The writer marks the part's rows that still wait (and fails those
  // without a number, with the first part); its done goes on.
  auto part = std::make_shared<PartStored>();
  for (const SmsQueueRow& row : batch.withoutNumber) part->withoutNumber.push_back(row.id);
  if (batch.nextPart < batch.parts.size()) part->ids = batch.parts[batch.nextPart++];
  batch.storing = true;
  m_writer.Submit(
      [part](CDbManager* db) {
        SmsQueueTable table(db);
        if (!part->withoutNumber.empty()) part->failedStored = table.FailWithoutNumber(part->withoutNumber, &part->failed);
        part->stored = part->ids.empty() || table.MarkHandedOver(part->ids, &part->changed);
      },
      [this, part] { HandedOver(*part); });
}

void dlg_ShortMsgDengDai::HandedOver(const PartStored& part) {
  Batch& batch = m_batch;
  // The window's end, or a batch begun anew, took the batch away meanwhile.
  if (!batch.storing) return;
  batch.storing = false;
  if (!batch.withoutNumber.empty()) {
    // Rows without a number are not sent: they fail at once, once the
    // table says so.
    if (part.failedStored) {
      const std::unordered_set<long> moved = IdSetOf(part.failed);
      std::vector<SmsQueueRow> rows;
      for (SmsQueueRow& row : batch.withoutNumber) {
        if (!moved.count(row.id)) continue;
        row.state = kSmsFailed;
        row.reason = kSmsStateNoNumber;
        rows.push_back(std::move(row));
      }
      m_failed.PushTop(std::move(rows));
      m_sending.Remove(moved);
    }
    batch.withoutNumber.clear();
  }
  // Nothing goes out unless this window marked its rows as handed over:
  // rows of the part that no longer wait (another program took them, or
  // they went) leave the batch, and the lists show them as that program
  // left them once read again; the rows marked show as being sent until
  // their result.
  if (part.stored) {
    batch.marked.insert(batch.marked.end(), part.changed.begin(), part.changed.end());
    m_sending.SetState(IdSetOf(part.changed), kSmsHandedOver, kStateSending);
    if (batch.nextPart < batch.parts.size()) {
      Queue(Step::Batch);
      return;
    }
  }
  // Done, or ended by a refused part: the rows marked go, the others wait.
  const std::unordered_set<long> marked = IdSetOf(batch.marked);
  batch.rows.KeepIds([&](long id) { return marked.count(id) != 0; });
  if (batch.rows.Empty()) {
    m_batch = Batch{};
    // The reminders show the new queue counts once the batch is out.
    RefreshReminderSummary();
    return;
  }
  batch.stage = Batch::Stage::Marked;
  // A batch of one part goes at once; one of more parts goes to the worker
  // on a step of its own.
  if (batch.parts.size() > 1)
    Queue(Step::Batch);
  else
    QueueBatch();
}

void dlg_ShortMsgDengDai::QueueBatch() {
  // The mission is made a step of rows at a time: the snapshots of
  // thousands of rows, fresh memory as they are, would hold the user up
  // in one step. Each number is named once; the rows keep the list's
  // order, their IDs beside their snapshots.
  Batch& batch = m_batch;
  if (!batch.mission) {
    batch.mission.reset(new SMSAC_SEND_S);
    batch.mission->ids.reserve(batch.rows.Size());
    batch.named.reserve(batch.rows.Size());
  }
  SMSAC_SEND_S& mission = *batch.mission;
  const size_t end = std::min(batch.rows.Size(), batch.made + kMissionRowsPerStep);
  for (; batch.made < end; ++batch.made) {
    const std::string_view number = batch.rows.Cell(batch.made, kQueueColNumber);
    if (batch.named.emplace(number).second) {
      if (!mission.mobiles.empty()) mission.mobiles += ',';
      mission.mobiles += number;
    }
    mission.ids.push_back(batch.rows.Id(batch.made));
    mission.rows.push_back(SnapshotOf(batch.rows, batch.made));
  }
  if (batch.made < batch.rows.Size()) {
    Queue(Step::Batch);
    return;
  }
  SMSAC_SEND_S* made = batch.mission.release();
  made->number = m_nMissionsQueued + 1;
  made->content = batch.rows.Text().GetString();
  made->gateway = g_pSmsGateway;
  m_batch = Batch{};
  // Once queued the mission is the worker's.
  SendOut out{made->number, made->ids};
  QueueMission(made);
  m_sendsOut.push_back(std::move(out));
  // The reminders show the new queue counts.
  RefreshReminderSummary();
}

uint64_t dlg_ShortMsgDengDai::QueueMission(SMS_Mission_S* mission) {
  m_missions.m_writer.Slot() = mission;
  m_missions.m_writer.Commit();
  return ++m_nMissionsQueued;
}

void dlg_ShortMsgDengDai::DrainResults(const uint32_t* delivered) {
  while (!delivered || m_results.ReadIndex() != *delivered) {
    SMS_Mission_R** slot = m_results.m_reader.Peek();
    if (!slot) break;
    SMS_Mission_R* result = *slot;
    *slot = nullptr;
    m_results.m_reader.Advance();
    if (!result) continue;
    if (result->GetType() == kSmsMissionSend)
      OnSendResult(static_cast<SMSAC_SEND_R*>(result));
    else if (result->GetType() == kSmsMissionBalance)
      OnBalanceResult(static_cast<SMSAC_GetBalance_R*>(result));
    delete result;
  }
}

void dlg_ShortMsgDengDai::OnSendResult(SMSAC_SEND_R* result) {
  // The batch is no longer out; its number tells whether a balance
  // question was queued after it.
  for (auto it = m_sendsOut.begin(); it != m_sendsOut.end(); ++it) {
    if (it->number != result->number) continue;
    m_sendsOut.erase(it);
    break;
  }
  // The rows leave the table (the gateway took the text) or take the state
  // that says why not: no answer (the gateway may have the text), or what
  // the gateway answered; the table keeps a refusal's kind.
  const CString reply = result->reply.c_str();
  const int state = result->unconfirmed ? kSmsUnconfirmed : SmsRefusalStoredState(reply);
  const CString reason = result->unconfirmed ? CString(kSmsStateUnconfirmed) : SmsRefusalState(reply);
  // A failed batch's rows, beside their IDs, go on top of the failed list
  // with their part.
  std::vector<SmsQueueRow> rows;
  if (!result->success) {
    size_t i = 0;
    for (SmsRowSnapshot snapshot : result->rows) {
      if (i >= result->ids.size()) break;
      SmsQueueRow row;
      row.id = result->ids[i++];
      for (int c = 0; c < kColSmsQueueCount; ++c) row.cells[c] = snapshot[c].strValue;
      row.state = state;
      row.reason = reason;
      rows.push_back(std::move(row));
    }
  }
  FreeSmsRowSnapshots(result->rows);
  const size_t firstPart = m_resultParts.size();
  size_t next = 0;
  for (std::vector<long>& ids : IdParts(result->ids, kPartRows)) {
    ResultPart part;
    part.sent = result->success;
    part.state = state;
    for (size_t n = 0; n < ids.size() && next < rows.size(); ++n) part.failedRows.push_back(std::move(rows[next++]));
    part.ids = std::move(ids);
    m_resultParts.push_back(std::move(part));
  }
  // The first part now, the others once it is stored.
  if (m_resultParts.size() > firstPart) WriteResultPart();
  if (result->success) {
    m_bBalancePending = true;
    // A question queued before this batch went out may answer with the old
    // balance: ask now, in the same turn that deleted the rows.
    if (IsRunning() && m_nLastBalanceQuestion < result->number) QueueBalanceQuestion();
  }
}

void dlg_ShortMsgDengDai::WriteResultPart() {
  if (!m_pDb || m_resend || m_resultParts.empty() || m_bResultPartOut) return;
  const ResultPart& first = m_resultParts.front();
  auto part = std::make_shared<PartStored>();
  part->ids = first.ids;
  part->sent = first.sent;
  part->state = first.state;
  m_bResultPartOut = true;
  m_writer.Submit(
      [part](CDbManager* db) {
        SmsQueueTable table(db);
        part->stored = part->sent ? table.StoreSent(part->ids, &part->changed)
                                  : table.StoreFailed(part->ids, part->state, &part->changed);
      },
      [this, part] { ResultPartStored(*part); });
}

void dlg_ShortMsgDengDai::ResultPartStored(const PartStored& stored) {
  m_bResultPartOut = false;
  // A part the table refused (another program held the file) stays first:
  // its rows stay handed over, shown as being sent, until a later tick
  // stores it.
  if (!stored.stored || m_resultParts.empty()) return;
  ResultPart& part = m_resultParts.front();
  const std::unordered_set<long> moved = IdSetOf(stored.changed);
  m_sending.Remove(moved);
  if (!part.failedRows.empty()) {
    std::vector<SmsQueueRow> failed;
    for (SmsQueueRow& row : part.failedRows)
      if (moved.count(row.id)) failed.push_back(std::move(row));
    // Each on top in turn: the batch's last row ends on top.
    m_failed.PushTop(std::move(failed));
  }
  m_resultParts.pop_front();
  // The reminders show the counts once the last part is stored.
  if (m_resultParts.empty())
    RefreshReminderSummary();
  else
    Queue(Step::ResultPart);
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
  // No step runs from here on; a resend under way is stored, or not,
  // before anything else, its outcome dropped.
  m_bEnding = true;
  m_writer.WaitForWork();
  m_resend.reset();
  if (!IsRunning()) {
    StoreNow({});
    m_writer.Stop();
    return;
  }
  KillTimer(kSendTimer);
  // Missions not yet begun are not sent; the one under way is waited for.
  uint64_t begun = 0;
  StopWithin(StopWaitMs(), &begun);
  // A thread still finishing its mission no longer posts to this window.
  StopSignalling();
  CSingleLock lock(&m_lock, TRUE);
  // What the writer was given ends first: a part of the batch marked, a
  // result's part stored.
  StoreNow({});
  // A batch still being read has not been handed over: its rows wait. The
  // rows of one handed over, wholly or in part, and not yet given to the
  // worker wait again.
  if (!m_batch.marked.empty() && m_pDb) {
    const std::vector<long> marked = m_batch.marked;
    StoreNow([marked](CDbManager* db) {
      std::vector<long> changed;
      SmsQueueTable(db).BackToWaiting(marked, &changed);
    });
  }
  m_batch = Batch{};
  // The results delivered are handled, so that a batch the gateway has
  // taken is not sent again at the next start. Balance results are dropped.
  while (SMS_Mission_R** slot = m_results.m_reader.Peek()) {
    SMS_Mission_R* result = *slot;
    *slot = nullptr;
    m_results.m_reader.Advance();
    if (result && result->GetType() == kSmsMissionSend && m_pDb) OnSendResult(static_cast<SMSAC_SEND_R*>(result));
    DropSmsResult(result);
  }
  // Every result's rows are stored before the window goes, as far as the
  // table takes them: a part it refuses leaves its rows and those after
  // handed over, unconfirmed at the next start.
  while (m_pDb && !m_resultParts.empty()) {
    const size_t left = m_resultParts.size();
    WriteResultPart();
    StoreNow({});
    if (m_resultParts.size() == left) break;
  }
  // The batches left: never begun ones wait again; one begun and not
  // answered in time may have reached the gateway.
  if (m_pDb && !m_sendsOut.empty()) {
    std::vector<SendOut> out(m_sendsOut.begin(), m_sendsOut.end());
    StoreNow([out, begun](CDbManager* db) {
      SmsQueueTable table(db);
      std::vector<long> changed;
      for (const SendOut& send : out) {
        if (send.number > begun)
          table.BackToWaiting(send.ids, &changed);
        else
          table.Unconfirm(send.ids, &changed);
      }
    });
  }
  m_sendsOut.clear();
  m_writer.Stop();
}
