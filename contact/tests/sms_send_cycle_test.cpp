// The send cycle on the real queue window and table against the gateway
// stub: batches of one text, their results, the balance, the interval, the
// window's end with a send in flight, and the user-interface thread never
// waiting for the gateway.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "contact/tests/sms_send_fixture.h"

namespace smsqueue_test {
namespace {

using inetstub::Answer;
using Rows = std::vector<std::string>;

TEST_F(SmsSendCycleTest, ABatchTakesTheNewestTextWithEveryRowOfTheSameText) {
  AddRowWithId(7, "13900000007", "A");
  AddRowWithId(8, "13900000008", "B");
  AddRowWithId(9, "13900000009", "A");
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  ASSERT_EQ(ListRows(Q(w).listSending()).size(), 3u);

  Tick();
  // Marked as handed over in the table, and shown so in the list.
  EXPECT_EQ(ListRows(Q(w).listSending()),
            (Rows{"9|||13900000009|A|2024-05-01 10:00:00", "8|||13900000008|B|2024-05-01 10:00:00",
                  "7|||13900000007|A|2024-05-01 10:00:00"}));
  EXPECT_EQ(SendingState(0), "发送中");
  EXPECT_EQ(SendingState(1), "");
  EXPECT_EQ(SendingState(2), "发送中");
  EXPECT_EQ(Value("select 已失败 from 短信发送队列 where ID=9", "已失败"), "2");
  EXPECT_EQ(Value("select 已失败 from 短信发送队列 where ID=7", "已失败"), "2");
  EXPECT_EQ(Value("select 已失败 from 短信发送队列 where ID=8", "已失败"), "0");
  ASSERT_TRUE(Requests(2));
  inetstub::Request send = gateway_.Http().RequestAt(1);
  EXPECT_EQ(send.path, kSmsSendPath);
  auto form = SmsGatewayStub::ParseForm(send.body);
  EXPECT_EQ(form["mobile"], "13900000009,13900000007");
  EXPECT_EQ(form["content"], "A");
  EXPECT_NE(send.body.find("mobile=13900000009%2C13900000007&"), std::string::npos);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gateway_.Http().RequestCount(), 2u);  // B waits for the next tick
}

TEST_F(SmsSendCycleTest, AFailedBatchMovesToTheFailedListWithItsLastRowOnTop) {
  AddRowWithId(7, "13900000007", "A");
  AddRowWithId(8, "13900000008", "B");
  AddRowWithId(9, "13900000009", "A");
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  gateway_.Http().Script(Answer::Text("-2"));
  Tick();
  ASSERT_TRUE(SettleAndPost());
  EXPECT_TRUE(Q(w).listFailed().GetItemCount() == 0);
  Tick();  // handles the result, then sends B
  EXPECT_EQ(ListRows(Q(w).listFailed()),
            (Rows{"7|||13900000007|A|2024-05-01 10:00:00", "9|||13900000009|A|2024-05-01 10:00:00"}));
  // Refused for want of balance: the table keeps that kind of refusal.
  EXPECT_EQ(TableRows(), (Rows{"7 13900000007 5 2024-05-01 10:00:00", "8 13900000008 2 2024-05-01 10:00:00",
                               "9 13900000009 5 2024-05-01 10:00:00"}));
  EXPECT_EQ(Counts(), std::make_pair(1, 2));
  EXPECT_EQ(FailedState(0), "余额不足");
  EXPECT_EQ(FailedState(1), "余额不足");
}

// A refused batch's rows say why they failed: what the gateway answered,
// in words where the answer is a known one; the table keeps the kind of
// refusal (another answer: 4, no balance: 5), a row without a number 1.
TEST_F(SmsSendCycleTest, ARefusedBatchShowsTheGatewaysAnswerAsItsState) {
  gateway_.SetAccount("qzj", "qzj", 0);  // nothing left on the account
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "", "B");
  AddRowWithId(3, "13900000003", "C");
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  Tick();  // C: refused, the balance is 0
  ASSERT_TRUE(SettleAndPost());
  ASSERT_TRUE(PumpUntil([&] { return Q(w).listFailed().GetItemCount() == 1; }));
  EXPECT_EQ(FailedState(0), "余额不足");
  Tick();  // B has no number
  ASSERT_TRUE(PumpUntil([&] { return Q(w).listFailed().GetItemCount() == 2; }));
  gateway_.Http().Script(Answer::Text("-77 参数错误"));
  Tick();  // A goes and gets an answer nobody knows
  ASSERT_TRUE(SettleAndPost());
  ASSERT_TRUE(PumpUntil([&] { return Q(w).listFailed().GetItemCount() == 3; }));
  EXPECT_EQ(ListRows(Q(w).listFailed()), (Rows{"1|||13900000001|A|2024-05-01 10:00:00", "2||||B|2024-05-01 10:00:00",
                                            "3|||13900000003|C|2024-05-01 10:00:00"}));
  EXPECT_EQ(FailedState(0), "-77 参数错误");
  EXPECT_EQ(FailedState(1), "无号码");
  EXPECT_EQ(FailedState(2), "余额不足");
  EXPECT_EQ(TableRows(), (Rows{"1 13900000001 4 2024-05-01 10:00:00", "2  1 2024-05-01 10:00:00",
                               "3 13900000003 5 2024-05-01 10:00:00"}));
}

// A window filled when first needed (the main panel's) leaves its failed
// list to its tab: until then the list holds only the rows a send moved
// there. Once filled, those come out on top with their states, as in a
// window whose lists were filled at creation.
TEST_F(SmsSendCycleTest, RowsThatFailBeforeTheFailedListIsFilledShowAsIfItHadBeen) {
  auto run = [&](bool whenNeeded) {
    Run("delete from 短信发送队列");
    gateway_.SetAccount("qzj", "qzj", 0);  // nothing left on the account
    AddRowWithId(1, "13900000001", "A");
    AddRowWithId(2, "", "B");
    AddRowWithId(3, "13900000003", "C");
    AddRowWithId(5, "13900000005", "E", 1);  // failed before the start
    AddRowWithId(6, "13900000006", "F", 3);  // unconfirmed before the start
    window_ = std::make_unique<RecordingQueueWindow>();
    window_->m_bFillListsWhenNeeded = whenNeeded;
    EXPECT_TRUE(window_->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
    UntilListsHoldTheirFirstPage(*window_);
    EXPECT_TRUE(Settle());
    ScriptedQueueWindow& w = *window_;
    // Rows stored in the failed list's states.
    auto failedRows = [] { return Value("select count(*) as n from 短信发送队列 where 已失败=1 or 已失败>=3", "n"); };
    Tick();  // C: refused, the balance is 0
    EXPECT_TRUE(PumpUntil([&] { return failedRows() == "3"; }));
    Tick();  // B has no number
    EXPECT_TRUE(PumpUntil([&] { return failedRows() == "4"; }));
    Tick();  // A: refused as C was
    EXPECT_TRUE(PumpUntil([&] { return failedRows() == "5"; }));
    if (whenNeeded) {
      EXPECT_EQ(Q(w).listFailed().GetItemCount(), 3) << "only the rows a send moved there, before its tab was chosen";
    }
    w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
    EXPECT_TRUE(PumpUntil([&] { return Q(w).failedFill().done; }));
    Rows rows;
    for (int row = 0; row < Q(w).listFailed().GetItemCount(); ++row)
      rows.push_back(std::string(Q(w).listFailed().GetItemText(row, 0)) + " " + FailedState(row));
    window_.reset();
    return rows;
  };
  const Rows atCreation = run(false);
  EXPECT_EQ(atCreation, (Rows{"1 余额不足", "2 无号码", "3 余额不足", "6 未确认", "5 "}));
  EXPECT_EQ(run(true), atCreation);
}

TEST_F(SmsSendCycleTest, ASentBatchIsDeletedAndTheBalanceAskedInTheSameTick) {
  AddRowWithId(7, "13900000007", "A");
  AddRowWithId(9, "13900000009", "A");
  CreateAndSettle();
  Tick();  // the batch goes; the first balance is shown
  EXPECT_EQ(g_shown, std::vector<int>{100});
  ASSERT_TRUE(SettleAndPost());
  Tick();
  EXPECT_EQ(TableRows(), Rows{});
  ASSERT_TRUE(SettleAndPost());
  EXPECT_EQ(Paths(), (std::vector<std::string>{"balance", "send", "balance"}));
  Tick();
  EXPECT_EQ(g_shown, (std::vector<int>{100, 98}));
  // Answered: no more questions until the next send.
  Tick();
  Tick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gateway_.Http().RequestCount(), 3u);
  EXPECT_EQ(gateway_.SentMessages().size(), 1u);
}

TEST_F(SmsSendCycleTest, NotActivatedIsShownOnceAndAFailedBalanceIsAskedAgainEveryTick) {
  gateway_.SetAccount("qzj", "qzj", SmsGatewayStub::kNotActivated);
  CreateAndSettle();
  Tick();
  EXPECT_EQ(g_shown, std::vector<int>{-900});
  Tick();
  Tick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gateway_.Http().RequestCount(), 1u);

  // An answer that is no balance keeps the question open, and says so as
  // soon as it is there; every tick asks again.
  EXPECT_EQ(g_failedShown, 0);
  gateway_.SetAccount("qzj", "wrong", 5);
  Q(*window_).WantBalance();
  for (int tick = 0; tick < 3; ++tick) {
    Tick();
    ASSERT_TRUE(PumpUntil([&] { return g_failedShown == tick + 1; }));
  }
  EXPECT_EQ(gateway_.Http().RequestCount(), 4u);
  EXPECT_EQ(g_shown, std::vector<int>{-900});
  EXPECT_EQ(g_failedShown, 3);
}

TEST_F(SmsSendCycleTest, ANewIntervalAppliesFromTheNextRearming) {
  gateway_.Http().SetResponder([](const inetstub::Request&) { return Answer::Text("", 500); });
  CreateAndSettle();
  size_t asked = gateway_.Http().RequestCount();
  g_nSmsInterval = 30;
  // The tick already due comes after the old 10 s.
  platform::FakeClock::Advance(10 * 1000);
  const DWORD rearmedAt = ::GetTickCount();
  Pump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gateway_.Http().RequestCount(), asked + 1);
  // The next one 30 s after it, not 10. Waking the worker may have moved
  // the clock on meanwhile.
  const DWORD waited = ::GetTickCount() - rearmedAt;
  ASSERT_LT(waited, 29u * 1000);
  platform::FakeClock::Advance(29 * 1000 - waited);
  Pump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gateway_.Http().RequestCount(), asked + 1);
  platform::FakeClock::Advance(1000);
  Pump();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(gateway_.Http().RequestCount(), asked + 2);
}

TEST_F(SmsSendCycleTest, ATickEnteredFromInsideTheHandlingOfResultsDoesNothing) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "B");
  // The first balance answer is held at the gateway, so that it is handled
  // in the tick below and not already while the window is made.
  Answer held = Answer::Text("ok100");
  held.hold = true;
  gateway_.Http().Script(held);
  CreateRecordingWindow();
  ASSERT_TRUE(WakeWorkerUntil([&] { return gateway_.Http().Held() == 1; }));
  ScriptedQueueWindow& w = *window_;
  // The balance answer's display runs a nested tick, as a message loop
  // inside the handling of results would.
  static HWND s_window;
  s_window = w.m_hWnd;
  static int nestedSending;
  nestedSending = -1;
  g_onBalance = [] {
    ::SendMessageA(s_window, WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
    nestedSending =
        static_cast<int>(::SendDlgItemMessageA(s_window, IDC_SMSQUEUE_SENDING, LVM_GETITEMCOUNT, 0, 0));
  };
  gateway_.Http().Release();
  ASSERT_TRUE(SettleAndPost());
  Tick();  // the first balance is handled, the nested tick inside it
  EXPECT_EQ(g_shown, std::vector<int>{100});
  // The nested tick took no batch.
  EXPECT_EQ(nestedSending, 2);
  g_onBalance = nullptr;
  // B's answer is held until the tick is done, so that the tick cannot
  // handle it however soon the worker runs.
  Answer heldSend = Answer::Text("ok");
  heldSend.hold = true;
  gateway_.Http().Script(heldSend);
  Tick();  // batch B
  ASSERT_TRUE(WakeWorkerUntil([&] { return gateway_.Http().Held() == 1; }));
  gateway_.Http().Release();
  // B's result waits, posted, before the next tick: the tick's timer
  // message comes after it.
  ASSERT_TRUE(SettleAndPost());
  EXPECT_EQ(Paths(), (std::vector<std::string>{"balance", "send"}));
  Tick();  // B's result, then batch A
  ASSERT_TRUE(Settle());
  // A's answer may come in time for the tick to handle it, and ask the
  // balance after it.
  std::vector<std::string> paths = Paths();
  if (paths.size() == 5 && paths.back() == "balance") paths.pop_back();
  EXPECT_EQ(paths, (std::vector<std::string>{"balance", "send", "balance", "send"}));
}

TEST_F(SmsSendCycleTest, RowsWithoutANumberFailAtOnceAndAGroupOfThemSendsNothing) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "", "A");
  AddRowWithId(3, "", "B");
  AddRowWithId(4, "13900000004", "A");
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  Tick();  // A: 4 and 1 go, 2 fails
  ASSERT_TRUE(Requests(2));
  EXPECT_EQ(SmsGatewayStub::ParseForm(gateway_.Http().RequestAt(1).body)["mobile"],
            "13900000004,13900000001");
  EXPECT_EQ(gateway_.Http().RequestAt(1).body.find("%2C%2C"), std::string::npos);
  ASSERT_TRUE(SettleAndPost());
  Tick();  // A's result, then B: no number at all
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Paths(), (std::vector<std::string>{"balance", "send", "balance"}));
  EXPECT_EQ(ListRows(Q(w).listFailed()), (Rows{"3||||B|2024-05-01 10:00:00", "2||||A|2024-05-01 10:00:00"}));
  EXPECT_EQ(TableRows(), (Rows{"2  1 2024-05-01 10:00:00", "3  1 2024-05-01 10:00:00"}));
  EXPECT_TRUE(PumpUntil([&] { return Q(w).listSending().GetItemCount() == 0; }));
}

TEST_F(SmsSendCycleTest, AThousandRowsOfOneTextMakeOneRequestAndDeleteExactlyThem) {
  constexpr int kRows = 1000;
  AddRowWithId(5000, "13700000000", "other");
  for (int i = 1; i <= kRows; ++i) AddRowWithId(i, ("139" + std::to_string(10000000 + i)).c_str(), "same");
  AddRowWithId(5001, "13800000000", "same");  // newest: its text goes first
  gateway_.SetAccount("qzj", "qzj", 5000);
  CreateAndSettle();
  Tick();
  ASSERT_TRUE(SettleAndPost());
  Tick();
  ASSERT_TRUE(Settle());
  // The big batch's result was handled as soon as it came (and the balance
  // asked), then the second tick sent "other".
  EXPECT_EQ(Paths(), (std::vector<std::string>{"balance", "send", "balance", "send"}));
  auto sent = gateway_.SentMessages();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].mobiles.size(), static_cast<size_t>(kRows + 1));
  EXPECT_EQ(sent[0].mobiles.front(), "13800000000");
  // "other" waits for its result in state 2.
  EXPECT_EQ(TableRows(), (Rows{"5000 13700000000 2 2024-05-01 10:00:00"}));
}

// A batch longer than a part (a page's rows) is handed over, and its rows
// leave the table, a part at a time, each part whole. A part the database
// refuses to mark ends the hand-over: the parts marked before it go in one
// request, its rows and the later ones wait, listed. A part whose deletion
// is refused after the gateway took it is not dropped: it and the parts
// after it stay handed over, shown as being sent, and a later tick stores
// them once the table takes them. Nothing is sent twice, and nothing is
// left unconfirmed.
TEST_F(SmsSendCycleTest, ABatchLongerThanOnePartChangesStateAPartAtATimeEachPartWhole) {
  constexpr int kRows = 1500;
  std::vector<long> newestFirst;
  for (int i = kRows; i >= 1; --i) newestFirst.push_back(i);
  const std::vector<std::vector<long>> parts = sms_queue::IdParts(newestFirst, sms_queue::kPartRows);
  ASSERT_EQ(parts.size(), 3u);
  const size_t first = parts[0].size();
  const size_t second = parts[1].size();
  const size_t last = parts[2].size();
  ASSERT_EQ(first + second + last, static_cast<size_t>(kRows));
  ASSERT_NE(std::find(parts[2].begin(), parts[2].end(), 10), parts[2].end());
  ASSERT_NE(std::find(parts[0].begin(), parts[0].end(), 1400), parts[0].end());
  for (int i = 1; i <= kRows; ++i) AddRowWithId(i, ("139" + std::to_string(10000000 + i)).c_str(), "same");
  gateway_.SetAccount("qzj", "qzj", 5000);
  RefuseOnRow("UPDATE", 10);
  RefuseOnRow("DELETE", 1400);
  CreateAndSettle();
  Tick();
  ASSERT_TRUE(PumpUntil([&] { return gateway_.SentMessages().size() == 1 && Q(*window_).sendsOut().empty(); }));
  EXPECT_EQ(gateway_.SentMessages()[0].mobiles.size(), first + second) << "the parts marked go";
  EXPECT_FALSE(Q(*window_).resultParts().empty()) << "the refused deletion waits";
  EXPECT_EQ(RowsInState(2), first + second) << "the parts the gateway took, their deletion refused";
  EXPECT_EQ(RowsInState(0), last) << "the part refused and after it";
  EXPECT_EQ(IdsAndStates(Q(*window_).listSending()).size(), static_cast<size_t>(kRows));
  EXPECT_EQ(SendingState(0), "发送中");
  EXPECT_EQ(Counts(), std::make_pair(kRows, 0));

  // The marking taken, the rows that waited go at the next tick; their
  // result waits behind the refused deletion.
  RefuseOnRow("UPDATE", 10, false);
  Tick();
  ASSERT_TRUE(PumpUntil([&] { return gateway_.SentMessages().size() == 2 && Q(*window_).sendsOut().empty(); }));
  EXPECT_EQ(gateway_.SentMessages()[1].mobiles.size(), last);
  EXPECT_EQ(RowsInState(2), static_cast<size_t>(kRows));
  // The deletion taken, the next tick stores every part.
  RefuseOnRow("DELETE", 1400, false);
  Tick();
  ASSERT_TRUE(PumpUntil([&] { return Q(*window_).resultParts().empty(); }));
  ASSERT_TRUE(Settle());
  std::map<std::string, int> sent;
  for (const auto& message : gateway_.SentMessages())
    for (const std::string& number : message.mobiles) ++sent[number];
  EXPECT_EQ(sent.size(), static_cast<size_t>(kRows));
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const auto& n) { return n.second != 1; }), 0);
  EXPECT_EQ(TableRows(), Rows{});
  EXPECT_EQ(Q(*window_).listSending().GetItemCount(), 0);

  window_.reset();
  CreateAndSettle();
  EXPECT_EQ(Q(*window_).listFailed().GetItemCount(), 0) << "nothing unconfirmed";
}

TEST_F(SmsSendCycleTest, AResultDuringTheConnectionSwapIsRecordedWhenTheConnectionIsBack) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "B");
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  Tick();  // B goes
  ASSERT_TRUE(Settle());
  CDbManager* own = w.ExchangeDatabase(nullptr);
  Q(w).WantBalance();
  gateway_.SetAccount("qzj", "qzj", 42);
  Tick();  // no batch, the send result waits, the balance is asked
  ASSERT_TRUE(SettleAndPost());
  Tick();  // the balance is handled meanwhile
  EXPECT_EQ(g_shown.back(), 42);
  EXPECT_EQ(Value("select 已失败 from 短信发送队列 where ID=2", "已失败"), "2");
  w.ExchangeDatabase(own);
  Tick();
  EXPECT_EQ(Value("select 已失败 from 短信发送队列 where ID=2", "已失败"), "<no row>");
  // A went in the same tick: handed over, or already answered by a worker
  // that took it at once.
  const std::string a = Value("select 已失败 from 短信发送队列 where ID=1", "已失败");
  EXPECT_TRUE(a == "2" || a == "<no row>") << a;
  ASSERT_TRUE(Settle());
  Tick();
  EXPECT_EQ(Value("select 已失败 from 短信发送队列 where ID=1", "已失败"), "<no row>");
  size_t toA = 0;
  for (const auto& message : gateway_.SentMessages())
    toA += static_cast<size_t>(std::count(message.mobiles.begin(), message.mobiles.end(), "13900000001"));
  EXPECT_EQ(toA, 1u);
}

TEST_F(SmsSendCycleTest, BalanceQuestionsDoNotPileUpBehindAGatewayThatHoldsEveryAnswer) {
  gateway_.Http().SetResponder([](const inetstub::Request&) {
    Answer a = Answer::Text("ok1");
    a.hold = true;
    return a;
  });
  CreateRecordingWindow();
  ASSERT_TRUE(Requests(1));
  for (int tick = 0; tick < 20; ++tick) Tick();
  // Only the question being asked is in the ring.
  EXPECT_EQ(window_->m_missions.WriteIndex() - window_->m_missions.ReadIndex(), 1u);
  EXPECT_EQ(gateway_.Http().RequestCount(), 1u);
  gateway_.Http().Release();
  ASSERT_TRUE(SettleAndPost());
  Tick();
  EXPECT_EQ(g_shown, std::vector<int>{1});
}

TEST_F(SmsSendCycleTest, TheUserInterfaceGoesOnWhileTheGatewayHoldsASend) {
  AddRowWithId(1, "13900000001", "A");
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  Answer held = Answer::Text("ok");
  held.hold = true;
  gateway_.Http().Script(held);
  Tick();
  ASSERT_TRUE(Requests(2));
  // Ticks run and queue, messages are handled, messages can be queued.
  EXPECT_TRUE(w.EnqueueMessage("王", "", "13900000002", "B"));
  Tick();
  EXPECT_EQ(IdsAndStates(Q(w).listSending()), (std::vector<std::string>{"2 发送中", "1 发送中"}));
  EXPECT_EQ(w.m_missions.WriteIndex() - w.m_missions.ReadIndex(), 2u);  // A being sent, B behind it
  EXPECT_TRUE(w.EnqueueMessage("", "李", "13900000003", "C"));
  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  Pump();
  EXPECT_EQ(Q(w).tabs().GetCurSel(), dlg_ShortMsgDengDai::kTabFailed);
  gateway_.Http().Release(true);
  ASSERT_TRUE(SettleAndPost());
  Tick();  // A's and B's results; C goes
  ASSERT_TRUE(SettleAndPost());
  // A's answer was the script's, B's and C's the gateway's; A's and B's
  // rows are gone, C's answer waits for the next messages.
  std::vector<std::string> texts;
  for (const SmsGatewayStub::Sent& sent : gateway_.SentMessages()) texts.push_back(sent.content);
  EXPECT_EQ(texts, (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(TableRows().size(), 1u);
}

// After a sent batch the new balance is asked at once: the rows go as soon
// as the answer is there, and a balance question follows the send within
// one interval, every time. Every other round a question asked before the
// send (its answer held until the send is queued behind it) must not count
// as the new balance.
TEST_F(SmsSendCycleTest, ASentBatchsRowsGoAtOnceAndItsBalanceIsAskedWithinOneInterval) {
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  Tick();
  const uint64_t interval = static_cast<uint64_t>(g_nSmsInterval) * 1000;
  constexpr int kRounds = 50;
  int timely = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    bool staleQuestion = round % 2 == 1;
    if (staleQuestion) {
      Answer held = Answer::Text("ok7");
      held.hold = true;
      gateway_.Http().Script(held);
      Q(w).AskBalance();
      ASSERT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
    }
    ASSERT_TRUE(w.EnqueueMessage("王", "", ("1390000" + std::to_string(1000 + round)).c_str(),
                                 ("第" + std::to_string(round) + "条").c_str()));
    const uint64_t sentAt = platform::TickNow();
    Tick();  // the batch goes
    if (staleQuestion) gateway_.Http().Release();
    ASSERT_TRUE(PumpUntil([&] { return TableRows().empty(); }));
    const uint64_t deletedAt = platform::TickNow();
    size_t send = LastRequestOf(kSmsSendPath);
    ASSERT_NE(send, static_cast<size_t>(-1));
    ASSERT_TRUE(PumpUntil([&] { return RequestsAfter(send, kSmsBalancePath) >= 1; }));
    const uint64_t askedAt = platform::TickNow();
    // The clock moved one interval for the tick itself.
    EXPECT_LT(deletedAt - sentAt, 2 * interval);
    if (askedAt - deletedAt < interval) ++timely;
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PumpUntil([&] { return Q(w).balanceRequests() == 0; }));
  }
  EXPECT_EQ(timely, kRounds);
  EXPECT_EQ(gateway_.SentMessages().size(), static_cast<size_t>(kRounds));
}

// No answer after the request went out: the gateway may have the text. The
// rows are listed as unconfirmed, and nothing sends them again, neither a
// tick nor the next start.
TEST_F(SmsSendCycleTest, ASendThatTimesOutIsUnconfirmedAndNotSentAgain) {
  AddRowWithId(1, "13900000001", "A");
  CreateAndSettle();
  DWORD shortWait = 2000;
  InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &shortWait, sizeof shortWait);
  Answer held = Answer::Text("ok");
  held.hold = true;
  gateway_.Http().Script(held);
  Tick();  // A goes and is held
  ASSERT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
  // The client's time-out passes on the clock.
  ASSERT_TRUE(PumpUntil([&] { return Q(*window_).listFailed().GetItemCount() == 1; }));
  EXPECT_EQ(ListRows(Q(*window_).listFailed()), (Rows{"1|||13900000001|A|2024-05-01 10:00:00"}));
  EXPECT_EQ(FailedState(0), "未确认");
  EXPECT_EQ(TableRows(), (Rows{"1 13900000001 3 2024-05-01 10:00:00"}));
  EXPECT_EQ(Counts(), std::make_pair(0, 1));
  gateway_.Http().Release(true);
  for (int tick = 0; tick < 3; ++tick) Tick();
  ASSERT_TRUE(Settle());

  window_.reset();
  CreateAndSettle();
  Tick();
  Tick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ListRows(Q(*window_).listFailed()), (Rows{"1|||13900000001|A|2024-05-01 10:00:00"}));
  EXPECT_EQ(FailedState(0), "未确认");
  size_t sends = 0;
  for (const std::string& path : Paths()) sends += path == "send";
  EXPECT_EQ(sends, 1u);
}

// Rows still handed over when the program stopped: the gateway may have
// them. At start they are unconfirmed, on top of the failed list, and only
// the user's resend sends them. However long the marking takes (held here
// at its statement), the lists never show them as being sent.
TEST_F(SmsSendCycleTest, RowsHandedOverWhenTheProgramStoppedAreUnconfirmedAtStart) {
  AddRowWithId(1, "13900000001", "A", 2);
  AddRowWithId(2, "13900000002", "B", 0);
  AddRowWithId(3, "13900000003", "C", 1);
  {
    StatementHold marking("UPDATE 短信发送队列 SET 已失败=3");
    WritersNotWaitedFor looking;
    window_ = std::make_unique<RecordingQueueWindow>();
    ASSERT_TRUE(window_->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
    ASSERT_TRUE(marking.Reached());
    for (int round = 0; round < 3; ++round) {
      Pump();
      platform::FakeClock::Advance(USER_TIMER_MINIMUM);
    }
    EXPECT_EQ(IdsAndStates(Q(*window_).listSending()), std::vector<std::string>{}) << "listed before the marking";
    EXPECT_EQ(Q(*window_).listFailed().GetItemCount(), 0) << "listed before the marking";
  }
  UntilListsHoldTheirFirstPage(*window_);
  ASSERT_TRUE(Settle());
  ScriptedQueueWindow& w = *window_;
  EXPECT_EQ(ListRows(Q(w).listSending()), (Rows{"2|||13900000002|B|2024-05-01 10:00:00"}));
  EXPECT_EQ(ListRows(Q(w).listFailed()),
            (Rows{"1|||13900000001|A|2024-05-01 10:00:00", "3|||13900000003|C|2024-05-01 10:00:00"}));
  EXPECT_EQ(FailedState(0), "未确认");
  EXPECT_EQ(FailedState(1), "");
  EXPECT_EQ(Value("select 已失败 from 短信发送队列 where ID=1", "已失败"), "3");
  EXPECT_EQ(Counts(), std::make_pair(1, 2));
  Tick();
  ASSERT_TRUE(Settle());
  Tick();
  Tick();
  ASSERT_TRUE(Settle());
  auto sent = gateway_.SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].content, "B");
  // The user decides: she resends it from the failed list, and answers
  // the warning that it may have gone.
  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  Select(Q(w).listFailed(), {0});
  boxes_->QueueAnswer(IDYES);
  RightClick(Q(w).listFailed(), 0, Pick(u'r'));
  ASSERT_TRUE(PumpUntil([&] { return Q(w).resend() == nullptr; }));
  Tick();
  ASSERT_TRUE(SettleAndPost());
  Tick();
  sent = gateway_.SentMessages();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].content, "A");
  EXPECT_EQ(TableRows(), (Rows{"3 13900000003 1 2024-05-01 10:00:00"}));
}

// The window goes while the gateway holds one batch's answer and a second
// batch waits behind it: the end waits a few seconds at most, the waiting
// batch is not sent and waits again, the held one is unconfirmed.
TEST_F(SmsSendCycleTest, ClosingWithASlowGatewayEndsWithinTheBoundAndSendsNothingMore) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "B");
  CreateAndSettle();
  Pump();
  Answer held = Answer::Text("ok");
  held.hold = true;
  gateway_.Http().Script(held);
  Tick();  // B goes and is held
  ASSERT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
  Tick();  // A waits behind it
  EXPECT_EQ(window_->m_missions.WriteIndex() - window_->m_missions.ReadIndex(), 2u);

  auto before = std::chrono::steady_clock::now();
  window_.reset();
  auto took = std::chrono::steady_clock::now() - before;
  EXPECT_LT(took, std::chrono::milliseconds(kSmsStopWaitMs + 1500));
  EXPECT_EQ(TableRows(), (Rows{"1 13900000001 0 2024-05-01 10:00:00", "2 13900000002 3 2024-05-01 10:00:00"}));
  gateway_.Http().Release(true);

  // The next start sends A once and leaves B to the user.
  CreateAndSettle();
  EXPECT_EQ(ListRows(Q(*window_).listSending()), (Rows{"1|||13900000001|A|2024-05-01 10:00:00"}));
  EXPECT_EQ(FailedState(0), "未确认");
  Tick();
  ASSERT_TRUE(Settle());
  size_t sends = 0;
  for (const std::string& path : Paths()) sends += path == "send";
  EXPECT_EQ(sends, 2u);
}

// The window goes while the gateway holds a send's answer; the answer then
// comes as `reply`.
class SmsSendAtExitTest : public SmsSendCycleTest,
                          public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(SmsSendAtExitTest, LeavesNothingToSendAgainAfterARestart) {
  const auto& [reply, rowsAfter] = GetParam();
  AddRowWithId(1, "13900000001", "A");
  CreateAndSettle();
  Answer held = Answer::Text(reply);
  held.hold = true;
  gateway_.Http().Script(held);
  Tick();
  ASSERT_TRUE(Requests(2));
  ASSERT_TRUE(gateway_.Http().WaitForHeld(1));
  // The answer comes while the window waits for its worker.
  std::thread gateway([this] {
    platform::FakeClock::Advance(kClockStepMs);
    gateway_.Http().Release(true);
  });
  window_.reset();
  gateway.join();
  EXPECT_EQ(TableRows().size(), std::string(rowsAfter).empty() ? 0u : 1u);
  if (*rowsAfter) {
    EXPECT_EQ(TableRows()[0], rowsAfter);
  }

  CreateAndSettle();
  EXPECT_EQ(Q(*window_).listSending().GetItemCount(), 0);
  Tick();
  Tick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Paths(), (std::vector<std::string>{"balance", "send", "balance"}));
}

INSTANTIATE_TEST_SUITE_P(Replies, SmsSendAtExitTest,
                         ::testing::Values(std::make_pair("ok", ""),
                                           std::make_pair("-2", "1 13900000001 5 2024-05-01 10:00:00")));

TEST(SmsSender, CarriesOutEachMissionIntoOneResultAndNullsTheSlot) {
  SmsGatewayStub gateway;
  gateway.SetAccount("qzj", "qzj", 9);
  CString host = g_strSmsHost;
  int port = g_nSmsPort;
  g_strSmsHost = "127.0.0.1";
  g_nSmsPort = gateway.Port();
  CSmsHttpClient client;
  ZV_Common::ThreadSafety::RingBuffer<SMS_Mission_R*> results(4);
  SMS_Sender sender;

  auto* send = new SMSAC_SEND_S;
  SmsRowSnapshot row = new ColumnDef[kColSmsQueueCount];
  send->rows.push_back(row);
  send->number = 5;
  send->ids = {3};
  send->mobiles = "1";
  send->content = "x";
  send->gateway = &client;
  SMS_Mission_S* slot = send;
  sender.Work(slot, results.m_writer);
  EXPECT_EQ(slot, nullptr);
  SMS_Mission_R* r = *results.m_reader.Peek();
  ASSERT_EQ(r->GetType(), kSmsMissionSend);
  auto* sent = static_cast<SMSAC_SEND_R*>(r);
  EXPECT_TRUE(sent->success);
  EXPECT_EQ(sent->rows, SmsRowList{row});
  EXPECT_EQ(sent->number, 5u);
  EXPECT_EQ(sent->ids, std::vector<long>{3});
  FreeSmsRowSnapshots(sent->rows);
  delete r;
  results.m_reader.Advance();

  struct BalanceCase {
    Answer answer;
    int balance;
    bool success;
  };
  const BalanceCase cases[] = {
      {Answer::Text("-900"), -900, true}, {Answer::Text(""), 0, false}, {Answer::Text("ok8"), 8, true}};
  for (const BalanceCase& c : cases) {
    gateway.Http().Script(c.answer);
    auto* ask = new SMSAC_GetBalance_S;
    ask->gateway = &client;
    slot = ask;
    sender.Work(slot, results.m_writer);
    EXPECT_EQ(slot, nullptr);
    SMS_Mission_R* b = *results.m_reader.Peek();
    ASSERT_EQ(b->GetType(), kSmsMissionBalance);
    EXPECT_EQ(static_cast<SMSAC_GetBalance_R*>(b)->balance, c.balance);
    EXPECT_EQ(static_cast<SMSAC_GetBalance_R*>(b)->success, c.success);
    delete b;
    results.m_reader.Advance();
  }
  g_strSmsHost = host;
  g_nSmsPort = port;
}

}  // namespace
}  // namespace smsqueue_test
