// The queue window's lists against the table as it is: messages a save
// hands over before the lists were first filled, a fill the database
// refuses, why a message failed after a restart, and a studio's queue of
// ten thousand waiting and ten thousand failed messages.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/global_db_fixture.h"
#include "contact/sms_queue_store.h"
#include "contact/tests/sms_queue_lists_fixture.h"
#include "platform/user/display_port.h"

namespace smsqueue_test {
namespace {

using inetstub::Answer;
using Rows = std::vector<std::string>;
using Stage = SmsQueueWindowTestView::Stage;

// A record's save stores its messages to the referrer couple on the main
// connection, in its own transaction, and hands their IDs to the window
// once it is committed. Whenever the window's lists are first filled,
// before, between or after the hand-overs, each message is listed once and
// each number reaches the gateway once.
TEST_F(SmsQueueListsTest, MessagesHandedOverAroundTheFirstFillAreListedAndSentOnce) {
  enum FirstFill { kBeforeTheSave, kBetweenTheHandOvers, kAtTheFirstTick };
  for (FirstFill first : {kBeforeTheSave, kBetweenTheHandOvers, kAtTheFirstTick}) {
    SCOPED_TRACE(first);
    Run("delete from 短信发送队列");
    AddRowWithId(1, "13900000001", "A");  // waiting since before the start
    CreateFilledWhenNeeded();
    if (first == kBeforeTheSave) window_->ShowWindow(SW_SHOW);
    std::vector<long> ids;
    {
      CDbTransaction save(g_pDb);
      for (const char* phone : {"13600000000", "13600000001"}) {
        long id = 0;
        ASSERT_TRUE(StoreQueuedMessage(g_pDb, "", "钱", phone, std::string("积分").append(phone).c_str(), &id));
        ids.push_back(id);
      }
      ASSERT_TRUE(save.Commit());
    }
    for (long id : ids) {
      EXPECT_TRUE(window_->ShowStoredMessage(id));
      if (first == kBetweenTheHandOvers) window_->ShowWindow(SW_SHOW);
    }
    window_->ShowWindow(SW_SHOW);
    Pump();
    std::vector<std::string> listed = Ids(Q(*window_).listSending());
    EXPECT_EQ(listed, (std::vector<std::string>{std::to_string(ids[1]), std::to_string(ids[0]), "1"}));
    window_->ShowWindow(SW_HIDE);

    const size_t sentBefore = gateway_.SentMessages().size();
    ASSERT_TRUE(SendEverything());
    std::map<std::string, int> seen;
    auto sent = gateway_.SentMessages();
    for (size_t i = sentBefore; i < sent.size(); ++i)
      for (const std::string& mobile : sent[i].mobiles) ++seen[mobile];
    EXPECT_EQ(seen, (std::map<std::string, int>{{"13600000000", 1}, {"13600000001", 1}, {"13900000001", 1}}));
    window_.reset();
  }
}

// Two waiting messages of one text to one number (the same greeting queued
// twice for a couple): one request names the number once, and both rows
// leave the queue.
TEST_F(SmsQueueListsTest, ABatchNamesEachNumberOnce) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "A");
  AddRowWithId(3, "13900000001", "A");
  CreateAndSettle();
  ASSERT_TRUE(SendEverything());
  auto sent = gateway_.SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].mobiles, (std::vector<std::string>{"13900000001", "13900000002"}));
  EXPECT_EQ(TableRows(), Rows{});
}

// Another program holds the file when a tick comes: the tick waits for
// nothing (its reads and writes would all wait out the lock on the user's
// time) and sends nothing; the tick after the lock sends every message once.
TEST_F(SmsQueueListsTest, ATickWhileAnotherProgramHoldsTheFileWaitsForNothing) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "B");
  CreateAndSettle();
  Hold();
  int waits = 0;
  platform::data::SetBusyWaitListener([&](int) { ++waits; });
  Tick();
  platform::data::SetBusyWaitListener(nullptr);
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(gateway_.SentMessages().empty());
  LetGo();
  ASSERT_TRUE(SendEverything());
  EXPECT_EQ(NumbersSent(), (std::map<std::string, int>{{"13900000001", 1}, {"13900000002", 1}}));
  EXPECT_EQ(TableRows(), Rows{});
}

// Another program holds the database when the window first needs its
// lists: nothing is lost by it. Opened meanwhile, the window says under the
// list that it could not be read, and no box comes; the next tick reads it
// again, and every message waiting goes.
TEST_F(SmsQueueListsTest, AListTheDatabaseKeptBackIsSaidUnderItAndReadAgainAtTheNextTick) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "B");
  AddRowWithId(3, "13900000003", "C");
  CreateFilledWhenNeeded();
  Hold();
  Tick();  // the first tick meets the lock
  window_->ShowWindow(SW_SHOW);
  Pump();
  CWnd* note = window_->GetDlgItem(IDC_SMSQUEUE_NOTE);
  ASSERT_NE(note, nullptr);
  CString text;
  note->GetWindowText(text);
  EXPECT_EQ(std::string(text), "数据库正忙，正在发送未能全部读取，稍后自动重试");
  EXPECT_TRUE(note->IsWindowVisible());
  EXPECT_EQ(Q(*window_).listSending().GetItemCount(), 0);
  window_->ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  Pump();
  note->GetWindowText(text);
  EXPECT_EQ(std::string(text), "数据库正忙，失败队列未能全部读取，稍后自动重试");
  window_->ShowTab(dlg_ShortMsgDengDai::kTabSending);
  LetGo();

  Tick();  // the lists are read, C goes
  EXPECT_FALSE(note->IsWindowVisible());
  std::vector<std::string> waiting = IdsAndStates(Q(*window_).listSending());
  waiting.erase(std::remove(waiting.begin(), waiting.end(), "3 发送中"), waiting.end());
  EXPECT_EQ(waiting, (std::vector<std::string>{"2 ", "1 "}));
  ASSERT_TRUE(SendEverything());
  EXPECT_EQ(NumbersSent(),
            (std::map<std::string, int>{{"13900000001", 1}, {"13900000002", 1}, {"13900000003", 1}}));
  EXPECT_TRUE(boxes_->Calls().empty());
}

// Another program holds the database while the window is made: the window
// is made all the same, without a box, and says under its list that the
// queue could not be opened and nothing is sent meanwhile; the counts it
// gives the reminders say they were not read. The first tick after the
// lock opens its connection, the counts are read, and every message
// waiting goes once.
TEST_F(SmsQueueListsTest, AWindowMadeWhileTheDatabaseIsBusyOpensItsConnectionAtTheNextTick) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "B");
  AddRowWithId(3, "13900000003", "C");
  AddRowWithId(4, "13900000004", "D", 1);
  Hold();
  CreateFilledWhenNeeded();
  EXPECT_TRUE(boxes_->Calls().empty());
  EXPECT_EQ(Q(*window_).db(), nullptr);
  window_->ShowWindow(SW_SHOW);
  CWnd* note = window_->GetDlgItem(IDC_SMSQUEUE_NOTE);
  ASSERT_NE(note, nullptr);
  CString text;
  note->GetWindowText(text);
  EXPECT_EQ(std::string(text), "数据库正忙，短信发送队列未能打开，暂停发送，稍后自动重试");
  EXPECT_TRUE(note->IsWindowVisible());
  int sending = -1, failed = -1;
  EXPECT_FALSE(window_->GetQueueCounts(&sending, &failed));
  // While the file is held the tick does not wait for it to open the
  // connection or to count again.
  int waits = 0;
  platform::data::SetBusyWaitListener([&](int) { ++waits; });
  Q(*window_).KeepUpWithDatabase();
  platform::data::SetBusyWaitListener(nullptr);
  EXPECT_EQ(waits, 0);
  Tick();  // still held: still without its connection
  EXPECT_EQ(Q(*window_).db(), nullptr);
  EXPECT_TRUE(gateway_.SentMessages().empty());
  LetGo();

  Tick();
  ASSERT_NE(Q(*window_).db(), nullptr);
  EXPECT_FALSE(note->IsWindowVisible());
  EXPECT_TRUE(window_->GetQueueCounts(&sending, &failed));
  EXPECT_EQ(failed, 1);
  ASSERT_TRUE(SendEverything());
  EXPECT_EQ(NumbersSent(),
            (std::map<std::string, int>{{"13900000001", 1}, {"13900000002", 1}, {"13900000003", 1}}));
  EXPECT_TRUE(boxes_->Calls().empty());
}

// A cancel, delete or resend the database refuses (another program holds
// it) changes neither the table nor the lists, and the user hears why.
TEST_F(SmsQueueListsTest, AnActionTheDatabaseRefusedLeavesTheRowsAndSaysWhy) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "B", 1);
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  struct Case {
    bool failedList;
    char16_t pick;
    const char* refused;
  } cases[] = {{false, u'q', "删除失败!"}, {true, u'd', "删除失败!"}, {true, u'r', "重发失败!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    w.ShowTab(c.failedList ? dlg_ShortMsgDengDai::kTabFailed : dlg_ShortMsgDengDai::kTabSending);
    CListCtrl& list = c.failedList ? Q(w).listFailed() : Q(w).listSending();
    Select(list, {0});
    boxes_->Clear();
    Hold();
    RightClick(list, 0, Pick(c.pick));
    LetGo();
    ASSERT_EQ(boxes_->Calls().size(), 2u);  // the question, then why nothing changed
    EXPECT_EQ(boxes_->Calls()[1].text, std::string("数据库正忙，") + c.refused + "\n另一程序正在使用数据库，请稍后再试。");
    EXPECT_EQ(Ids(Q(w).listSending()), std::vector<std::string>{"1"});
    EXPECT_EQ(Ids(Q(w).listFailed()), std::vector<std::string>{"2"});
    EXPECT_EQ(TableRows(), (Rows{"1 13900000001 0 2024-05-01 10:00:00", "2 13900000002 1 2024-05-01 10:00:00"}));
  }
}

// The lists are virtual and keep their selection by position: it stays on
// the message chosen when messages come on top or leave above it, so that
// a cancel takes the message the user chose.
TEST_F(SmsQueueListsTest, ASelectionStaysOnItsMessageWhenRowsComeAndGoAboveIt) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "B");
  AddRowWithId(3, "13900000003", "C");
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  CListCtrl& list = Q(w).listSending();
  auto chosen = [&] {
    std::vector<std::string> ids;
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
      ids.push_back(std::string(list.GetItemText(i, 0)));
    ids.push_back("mark " + std::string(list.GetItemText(list.GetSelectionMark(), 0)));
    return ids;
  };
  Select(list, {1});  // message 2 of 3, 2, 1
  ASSERT_TRUE(w.EnqueueMessage("王", "", "13900000004", "D"));
  EXPECT_EQ(chosen(), (std::vector<std::string>{"2", "mark 2"})) << "a message came on top";
  Tick();  // D leaves from the top
  ASSERT_TRUE(PumpUntil([&] { return Q(w).sendsOut().empty(); }));
  ASSERT_EQ(Ids(list), (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(chosen(), (std::vector<std::string>{"2", "mark 2"})) << "a message left above it";
  RightClick(list, 1, Pick(u'q'));
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"3", "1"}));
  EXPECT_EQ(Value("select count(*) as n from 短信发送队列 where ID=2", "n"), "0");
  EXPECT_EQ(Value("select count(*) as n from 短信发送队列 where ID=3 or ID=1", "n"), "2");
}

// A message the gateway refused goes to the failed list; resent, it waits
// again, and refused again it is back among the failed: a list takes back
// a message that once left it, however often it comes and goes.
TEST_F(SmsQueueListsTest, AMessageResentAfterARefusalIsListedEachTimeItMoves) {
  gateway_.SetAccount("qzj", "qzj", 0);  // every send is refused: nothing left on the account
  AddRowWithId(1, "13900000001", "A");
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  const std::vector<std::string> none, one{"1"};
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(SendEverything());
    EXPECT_EQ(Ids(Q(w).listSending()), none);
    EXPECT_EQ(Ids(Q(w).listFailed()), one);
    w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
    Select(Q(w).listFailed(), {0});
    RightClick(Q(w).listFailed(), 0, Pick(u'r'));
    EXPECT_EQ(Ids(Q(w).listSending()), one);
    EXPECT_EQ(Ids(Q(w).listFailed()), none);
    EXPECT_EQ(TableRows().size(), 1u);
    w.ShowTab(dlg_ShortMsgDengDai::kTabSending);
  }
}

// Why a message failed, after the program was started again: the
// gateway's refusal in words where it is a known one, else that the
// gateway refused it; a message without a number says so; one that went
// out without an answer stays unconfirmed.
TEST_F(SmsQueueListsTest, AFailedMessageSaysWhyAfterARestart) {
  gateway_.SetAccount("qzj", "qzj", 0);  // nothing left on the account
  AddRowWithId(1, "", "A");
  AddRowWithId(2, "13900000002", "B");
  AddRowWithId(3, "13900000003", "C");
  AddRowWithId(4, "13900000004", "D", 3);  // unconfirmed before the start
  CreateAndSettle();
  auto states = [&] {
    std::map<std::string, std::string> byId;
    for (int row = 0; row < Q(*window_).listFailed().GetItemCount(); ++row)
      byId[std::string(Q(*window_).listFailed().GetItemText(row, 0))] = FailedState(row);
    return byId;
  };
  // C goes first (the newest), then B; A has no number.
  gateway_.Http().Script(Answer::Text("-2"));             // C: the balance is spent
  gateway_.Http().Script(Answer::Text("-77 参数错误"));  // B: an answer nobody knows
  ASSERT_TRUE(SendEverything());
  window_->ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  EXPECT_EQ(states(), (std::map<std::string, std::string>{
                          {"1", "无号码"}, {"2", "-77 参数错误"}, {"3", "余额不足"}, {"4", "未确认"}}));

  window_.reset();
  CreateAndSettle();
  window_->ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  EXPECT_EQ(states(), (std::map<std::string, std::string>{
                          {"1", "无号码"}, {"2", "网关拒绝"}, {"3", "余额不足"}, {"4", "未确认"}}));
}

// A text more messages wait with than one page holds: the tick reads the
// first page and the window goes on handling its messages; the batch goes
// out once the last page is read, in one request naming every number, and
// a message the user cancels between two pages stays out of it.
TEST_F(SmsQueueListsTest, ABatchOfManyPagesIsReadBetweenTheUsersMessagesAndLeavesACancelledOneOut) {
  constexpr int kRows = 2 * sms_queue::kBatchPageRows + 10;
  AddRows(kRows, 10000000, 0, "新年快乐");
  gateway_.SetAccount("qzj", "qzj", 100000);
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  ASSERT_TRUE(PumpUntil([&] { return Q(w).listSending().GetItemCount() == kRows; }));

  w.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
  EXPECT_EQ(Q(w).batch().stage, Stage::Reading);
  EXPECT_EQ(Q(w).batch().rows.Size(), static_cast<size_t>(sms_queue::kBatchPageRows));
  EXPECT_EQ(RowsInState(0), static_cast<size_t>(kRows)) << "nothing handed over before the last page";
  // The next page waits behind the user's cancel of the newest message,
  // which the first page read.
  MSG next;
  ASSERT_TRUE(::PeekMessageA(&next, w.m_hWnd, kMsgSmsGoOn, kMsgSmsGoOn, PM_REMOVE));
  const std::string cancelled = std::string(Q(w).listSending().GetItemText(0, sms_queue::kQueueColNumber));
  Select(Q(w).listSending(), {0});
  RightClick(Q(w).listSending(), 0, Pick(u'q'));
  ASSERT_EQ(Q(w).listSending().GetItemCount(), kRows - 1);
  w.PostMessage(kMsgSmsGoOn, 0, 0);

  ASSERT_TRUE(PumpUntil([&] { return Q(w).batch().stage == Stage::None && Q(w).sendsOut().empty(); }));
  auto sent = gateway_.SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].mobiles.size(), static_cast<size_t>(kRows - 1));
  EXPECT_EQ(std::count(sent[0].mobiles.begin(), sent[0].mobiles.end(), cancelled), 0);
  EXPECT_EQ(Counts(), std::make_pair(0, 0));
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 0);
}

// The last page in, the batch is put in order and sent on the next message:
// a message the user cancels in between stays out, and nothing is handed
// over before.
TEST_F(SmsQueueListsTest, ABatchReadWholeGoesOnTheNextMessageWithoutOneCancelledMeanwhile) {
  const int kRows = ListMoreThanOnePage(20000000, "端午安康");
  ScriptedQueueWindow& w = *window_;

  w.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
  ASSERT_TRUE(NextStep());
  ASSERT_EQ(Q(w).batch().stage, Stage::HandingOver);
  EXPECT_EQ(Q(w).batch().rows.Size(), static_cast<size_t>(kRows));
  EXPECT_EQ(RowsInState(0), static_cast<size_t>(kRows)) << "nothing handed over before the send";
  MSG next;
  ASSERT_TRUE(::PeekMessageA(&next, w.m_hWnd, kMsgSmsGoOn, kMsgSmsGoOn, PM_REMOVE));
  const std::string cancelled = std::string(Q(w).listSending().GetItemText(5, sms_queue::kQueueColNumber));
  std::vector<std::string> listed;
  for (int i = 0; i < kRows; ++i)
    if (i != 5) listed.push_back(std::string(Q(w).listSending().GetItemText(i, sms_queue::kQueueColNumber)));
  Select(Q(w).listSending(), {5});
  RightClick(Q(w).listSending(), 5, Pick(u'q'));
  ASSERT_EQ(Q(w).listSending().GetItemCount(), kRows - 1);
  w.PostMessage(kMsgSmsGoOn, 0, 0);

  ASSERT_TRUE(PumpUntil([&] { return Q(w).batch().stage == Stage::None && Q(w).sendsOut().empty(); }));
  auto sent = gateway_.SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].mobiles, listed) << "in the list's order";
  EXPECT_EQ(std::count(sent[0].mobiles.begin(), sent[0].mobiles.end(), cancelled), 0);
  EXPECT_EQ(Counts(), std::make_pair(0, 0));
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 0);
}

// A batch of several pages is handed over a part per message (a part's
// rows marked in the table and shown as being sent, nothing out yet) and
// given to the worker on the message after the last part, so that a
// greeting to thousands never marks its rows and makes its mission in one
// step. The window's end between two parts sets the rows marked waiting
// again: none is lost, none unconfirmed, and the next window sends each
// once.
TEST_F(SmsQueueListsTest, ABatchOfManyPagesIsHandedOverAPartPerMessageAndGoesToTheWorkerAfter) {
  const int kRows = ListMoreThanOnePage(30000000, "中秋快乐", 2);
  ScriptedQueueWindow& w = *window_;

  w.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
  ASSERT_TRUE(NextStep());
  ASSERT_TRUE(NextStep());  // the last page
  ASSERT_EQ(Q(w).batch().stage, Stage::HandingOver);
  EXPECT_EQ(RowsInState(0), static_cast<size_t>(kRows));
  ASSERT_TRUE(NextStep());  // the first part
  ASSERT_EQ(Q(w).batch().parts.size(), 3u);
  const size_t marked = Q(w).batch().parts[0].size();
  EXPECT_EQ(RowsInState(2), marked);
  EXPECT_EQ(RowsInState(0), kRows - marked);
  const std::vector<std::string> shown = IdsAndStates(Q(w).listSending());
  EXPECT_EQ(shown.size(), static_cast<size_t>(kRows));
  EXPECT_EQ(static_cast<size_t>(std::count_if(shown.begin(), shown.end(),
                                              [](const std::string& row) { return row.find("发送中") != std::string::npos; })),
            marked);
  EXPECT_EQ(Q(w).batch().stage, Stage::HandingOver);
  EXPECT_TRUE(Q(w).sendsOut().empty()) << "the mission is made after the last part";

  // The window goes before the second part.
  window_.reset();
  EXPECT_EQ(RowsInState(0), static_cast<size_t>(kRows));
  EXPECT_TRUE(gateway_.SentMessages().empty());

  CreateAndSettle();
  ASSERT_TRUE(SendEverything(2));
  const std::map<std::string, int> sent = NumbersSent();
  EXPECT_EQ(sent.size(), static_cast<size_t>(kRows));
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const auto& n) { return n.second != 1; }), 0);
  EXPECT_EQ(Counts(), std::make_pair(0, 0));
}

// The mission of a batch of thousands is made a step of rows at a time
// after its last part, each a step of its own, and goes to the
// worker with the last: no step makes the snapshots of every row. The
// window's end between two steps sets the rows marked waiting again and
// drops what was made; the next window sends each number once.
TEST_F(SmsQueueListsTest, ALargeBatchsMissionIsMadeAStepOfRowsAtATime) {
  const int kPages = 5;
  static_assert(kPages * sms_queue::kBatchPageRows + 10 > static_cast<int>(sms_queue::kMissionRowsPerStep));
  for (bool endMidway : {true, false}) {
    SCOPED_TRACE(endMidway);
    Run("delete from 短信发送队列");
    const int kRows = ListMoreThanOnePage(endMidway ? 60000000 : 70000000, "元旦快乐", kPages);
    // More than one step's worth, the last one short.
    const size_t kSteps =
        (static_cast<size_t>(kRows) + sms_queue::kMissionRowsPerStep - 1) / sms_queue::kMissionRowsPerStep;
    ASSERT_GT(kSteps, 1u);
    ScriptedQueueWindow& w = *window_;
    const size_t requestsBefore = gateway_.Http().RequestCount();
    w.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
    // The pages, then the parts, each a message.
    while (Q(w).batch().stage != Stage::Marked) ASSERT_TRUE(NextStep());
    EXPECT_EQ(RowsInState(2), static_cast<size_t>(kRows));
    for (size_t step = 1; step < kSteps; ++step) {
      ASSERT_TRUE(NextStep());
      EXPECT_EQ(Q(w).batch().stage, Stage::Marked);
      EXPECT_EQ(Q(w).batch().made, step * sms_queue::kMissionRowsPerStep);
      EXPECT_TRUE(Q(w).sendsOut().empty()) << "the mission was made whole in one step";
    }
    if (endMidway) {
      window_.reset();
      EXPECT_EQ(RowsInState(0), static_cast<size_t>(kRows));
      CreateAndSettle();
    } else {
      ASSERT_TRUE(NextStep());
      EXPECT_EQ(Q(w).batch().stage, Stage::None);
      ASSERT_EQ(Q(w).sendsOut().size(), 1u);
      EXPECT_EQ(Q(w).sendsOut().front().ids.size(), static_cast<size_t>(kRows));
    }
    ASSERT_TRUE(SendEverything(2));
    std::map<std::string, int> sent;
    std::vector<inetstub::Request> all = gateway_.Http().Requests();
    for (size_t i = requestsBefore; i < all.size(); ++i) {
      if (all[i].path != kSmsSendPath) continue;
      const std::string mobiles = SmsGatewayStub::ParseForm(all[i].body)["mobile"];
      for (size_t at = 0; at <= mobiles.size();) {
        const size_t comma = std::min(mobiles.find(',', at), mobiles.size());
        ++sent[mobiles.substr(at, comma - at)];
        at = comma + 1;
      }
    }
    EXPECT_EQ(sent.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const auto& n) { return n.second != 1; }), 0);
    EXPECT_TRUE(TableRows().empty());
  }
}

// Two programs on one database file, each with its queue window, both
// begin a batch of the same waiting messages: the second begins as the
// first has taken none, some or all of the steps of its batch (pages read,
// parts handed over, the mission made), so that their reads and their
// hand-overs interleave in each way the message loop allows. Each window
// marks only what still waits and sends only what it marked: every number
// reaches the gateway once, every message goes, and neither window lists
// a message the other took.
TEST_F(SmsQueueListsTest, TwoWindowsOnOneFileSendEachMessageOnceHoweverTheirStepsInterleave) {
  constexpr int kRows = 2 * sms_queue::kBatchPageRows + 10;  // three pages, more than one part
  gateway_.SetAccount("qzj", "qzj", 1000000);
  // The steps a window's batch takes after its tick (two pages, the parts,
  // the mission) that the first window has taken when the second begins;
  // the last lead, all of them.
  bool allTaken = false;
  for (int lead = 0; !allTaken; ++lead) {
    SCOPED_TRACE(lead);
    Run("delete from 短信发送队列");
    const long firstNumber = 10000000 + 10000L * lead;
    AddRows(kRows, firstNumber, 0, "新年快乐");
    const size_t sentBefore = gateway_.SentMessages().size();
    CreateAndSettle();
    auto other = std::make_unique<RecordingQueueWindow>();
    Q(*other).SetPresence(OtherDesksPresence());
    ASSERT_TRUE(other->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
    ASSERT_TRUE(PumpUntil([&] {
      return Q(*other).listSending().GetItemCount() == kRows && other->m_missions.ReadIndex() == other->m_missions.WriteIndex();
    }));
    ScriptedQueueWindow& first = *window_;

    first.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
    for (int step = 0; step < lead && !allTaken; ++step) allTaken = !NextStep();
    ASSERT_LT(lead, 10) << "a batch of three pages takes fewer steps";
    other->SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
    auto settled = [&] {
      return Q(first).batch().stage == Stage::None && Q(*other).batch().stage == Stage::None && Q(first).sendsOut().empty() &&
             Q(*other).sendsOut().empty() && Q(first).resultParts().empty() && Q(*other).resultParts().empty();
    };
    ASSERT_TRUE(PumpUntil(settled));
    // Whatever is left goes at the next ticks, of either window; at the
    // tick after, neither lists a message the other sent.
    for (int tick = 0; tick < 3 && Value("select count(*) as n from 短信发送队列", "n") != "0"; ++tick) {
      Tick();
      ASSERT_TRUE(PumpUntil(settled));
    }
    Tick();
    ASSERT_TRUE(PumpUntil(settled));

    std::map<std::string, int> seen;
    auto sent = gateway_.SentMessages();
    for (size_t i = sentBefore; i < sent.size(); ++i)
      for (const std::string& mobile : sent[i].mobiles) ++seen[mobile];
    EXPECT_EQ(seen.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const auto& n) { return n.second != 1; }), 0)
        << "numbers sent twice";
    EXPECT_EQ(TableRows(), Rows{});
    EXPECT_EQ(Q(first).listSending().GetItemCount(), 0);
    EXPECT_EQ(Q(*other).listSending().GetItemCount(), 0);
    other.reset();
    window_.reset();
  }
}

// What the marking of a batch rests on: from the read of which rows still
// wait to their marking, the window holds the file's write lock, so
// another program that tries to take the same rows in between is kept
// out, and takes none of them.
TEST_F(SmsQueueListsTest, AnotherProgramCannotTakeTheRowsBetweenTheReadAndTheMark) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "A");
  CreateAndSettle();
  platform::data::DbError err;
  auto raw = platform::data::Database::Open(DbFile(), kDbPassword, &err);
  ASSERT_TRUE(raw) << err.description;
  platform::data::SetBusyTimeout(kHeldBusyMs);
  int tried = 0, took = 0;
  const std::string mark = "UPDATE 短信发送队列 SET 已失败=2 WHERE 已失败=0 AND ";
  platform::data::SetStatementGate([&](std::string_view statement) {
    if (statement.substr(0, mark.size()) != mark) return true;
    // The window has read which rows wait, and is about to mark them.
    ++tried;
    const char* take = reinterpret_cast<const char*>(u8"UPDATE \"短信发送队列\" SET \"已失败\"=2 WHERE \"已失败\"=0");
    if (sqlite3_exec(raw->Handle(), take, nullptr, nullptr, nullptr) == SQLITE_OK) took += sqlite3_changes(raw->Handle());
    return true;
  });
  Tick();
  platform::data::SetStatementGate(nullptr);
  platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
  EXPECT_EQ(tried, 1);
  EXPECT_EQ(took, 0) << "the other program took rows the window had read as waiting";
  ASSERT_TRUE(PumpUntil([&] { return Q(*window_).sendsOut().empty() && gateway_.SentMessages().size() == 1; }));
  EXPECT_EQ(gateway_.SentMessages()[0].mobiles, (std::vector<std::string>{"13900000002", "13900000001"}));
}

// With the gateway slow to answer, the sending list shows what its tab's
// count counts: the messages handed over stay in it, shown as being sent,
// until their answer moves them, whether the list was filled before they
// went or first shown while they are out (the main panel's window), and
// through the ticks that send more meanwhile. They cannot be cancelled:
// the gateway may have them.
TEST_F(SmsQueueListsTest, TheSendingListShowsWhatItsCountCountsWhileABatchIsOut) {
  for (bool whenShown : {false, true}) {
    SCOPED_TRACE(whenShown ? "filled when first shown" : "filled at creation");
    Run("delete from 短信发送队列");
    AddRowWithId(1, "13900000001", "A");
    AddRowWithId(2, "13900000002", "B");
    AddRowWithId(3, "13900000003", "A");
    AddRowWithId(4, "13900000004", "C");
    if (whenShown)
      CreateFilledWhenNeeded();
    else
      CreateAndSettle();
    ScriptedQueueWindow& w = *window_;
    Answer held = Answer::Text("-2");  // refused in the end: the balance is spent
    held.hold = true;
    gateway_.Http().Script(held);
    gateway_.Http().Script(held);
    Tick();  // C goes, and the gateway holds its answer
    ASSERT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
    if (whenShown) {
      EXPECT_EQ(Q(w).listSending().GetItemCount(), 0);
      w.ShowWindow(SW_SHOW);
      ASSERT_TRUE(PumpUntil([&] { return Q(w).sendingFill().done; }));
    }
    EXPECT_EQ(Counts(), std::make_pair(4, 0));
    EXPECT_EQ(IdsAndStates(Q(w).listSending()), (std::vector<std::string>{"4 发送中", "3 ", "2 ", "1 "}));
    Tick();  // A goes behind it
    EXPECT_EQ(Counts(), std::make_pair(4, 0));
    EXPECT_EQ(IdsAndStates(Q(w).listSending()), (std::vector<std::string>{"4 发送中", "3 发送中", "2 ", "1 发送中"}));

    // The messages being sent chosen: cancel is greyed, nothing is asked or
    // deleted. With the waiting one among them, only it is cancelled.
    Select(Q(w).listSending(), {0, 1, 3});
    RightClick(Q(w).listSending(), 0, Pick(u'q'));
    EXPECT_TRUE(w.seen.Grayed(ID_SMSQUEUE_CANCEL));
    EXPECT_TRUE(boxes_->Calls().empty());
    Select(Q(w).listSending(), {0, 1, 2, 3});
    RightClick(Q(w).listSending(), 2, Pick(u'q'));
    EXPECT_EQ(IdsAndStates(Q(w).listSending()), (std::vector<std::string>{"4 发送中", "3 发送中", "1 发送中"}));
    EXPECT_EQ(Counts(), std::make_pair(3, 0));
    EXPECT_EQ(Value("select count(*) as n from 短信发送队列 where 已失败=2", "n"), "3");

    gateway_.Http().Release();  // C's answer; A's is held next
    ASSERT_TRUE(PumpUntil([&] { return Q(w).listFailed().GetItemCount() == 1 && gateway_.Http().Held() == 1; }));
    gateway_.Http().Release();
    ASSERT_TRUE(PumpUntil([&] { return Q(w).listFailed().GetItemCount() == 3; }));
    EXPECT_EQ(Q(w).listSending().GetItemCount(), 0);
    EXPECT_EQ(Counts(), std::make_pair(0, 3));
    boxes_->Clear();
    window_.reset();
  }
}

// The gateway takes a batch while another program holds the database: the
// result's rows cannot be stored then, and are not dropped. They stay
// shown as being sent, and once the database is free the next tick (or the
// window's end) stores them: the rows are gone, none is unconfirmed after
// a restart, and nothing is sent twice.
TEST_F(SmsQueueListsTest, AResultTheDatabaseRefusedIsStoredOnceItIsFree) {
  enum Then { kNextTick, kWindowsEnd };
  for (Then then : {kNextTick, kWindowsEnd}) {
    SCOPED_TRACE(then);
    Run("delete from 短信发送队列");
    AddRowWithId(1, "13900000001", "A");
    AddRowWithId(2, "13900000002", "A");
    CreateAndSettle();
    auto sends = [&] {
      const std::vector<std::string> paths = Paths();
      return std::count(paths.begin(), paths.end(), "send");
    };
    const auto sentBefore = sends();
    Answer held = Answer::Text("ok");
    held.hold = true;
    gateway_.Http().Script(held);
    Tick();
    ASSERT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
    Hold();
    gateway_.Http().Release();
    ASSERT_TRUE(PumpUntil([&] { return Q(*window_).sendsOut().empty(); }));
    EXPECT_EQ(Q(*window_).resultParts().size(), 1u);
    EXPECT_EQ(IdsAndStates(Q(*window_).listSending()), (std::vector<std::string>{"2 发送中", "1 发送中"}));
    LetGo();
    if (then == kNextTick) {
      Tick();
      EXPECT_TRUE(Q(*window_).resultParts().empty());
      EXPECT_EQ(Q(*window_).listSending().GetItemCount(), 0);
      EXPECT_EQ(Q(*window_).listFailed().GetItemCount(), 0);
    }
    window_.reset();
    EXPECT_EQ(TableRows(), Rows{});
    CreateAndSettle();
    EXPECT_EQ(Q(*window_).listFailed().GetItemCount(), 0) << "none unconfirmed";
    Tick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(sends(), sentBefore + 1);
    window_.reset();
  }
}

// A resend of a thousand failed messages is one transaction, stored apart
// from the user's work: while another program holds the database the
// window goes on answering, the failed list shows the messages as they
// were and its commands wait. Once the database is free every message is
// waiting again, on top of the sending list; refused for good, at its
// first statement or at its last (the read back after every row was set
// waiting), none is resent and the user hears why.
TEST_F(SmsQueueListsTest, AResendOfAThousandIsStoredApartAllOrNone) {
  constexpr int kRows = 1000;
  enum Then { kFreed, kHeldForGood, kReadBackRefused };
  for (Then then : {kFreed, kHeldForGood, kReadBackRefused}) {
    SCOPED_TRACE(then);
    Run("delete from 短信发送队列");
    AddRows(kRows, 10000000, 5, "生日快乐");  // refused: the balance was spent
    CreateAndSettle();
    ScriptedQueueWindow& w = *window_;
    w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
    ASSERT_TRUE(PumpUntil([&] { return Q(w).listFailed().GetItemCount() == kRows; }));
    std::vector<int> all(kRows);
    for (int i = 0; i < kRows; ++i) all[i] = i;
    Select(Q(w).listFailed(), all);
    boxes_->Clear();
    std::optional<apptest::RefusedStatements> readBack;
    if (then == kReadBackRefused) {
      readBack.emplace(kResendReadBack);
    } else {
      Hold();
      // The resend waits for the database as long as any statement does,
      // until the other program lets it go or the wait is cut short.
      platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
    }
    std::optional<WritersNotWaitedFor> looking;
    if (then != kReadBackRefused) looking.emplace();
    RightClick(Q(w).listFailed(), 0, Pick(u'r'));
    if (then != kReadBackRefused) {
      EXPECT_EQ(boxes_->Calls().size(), 1u) << "the question only";
      EXPECT_TRUE(Q(w).resend() != nullptr);
      EXPECT_EQ(Q(w).listFailed().GetItemCount(), kRows);
      EXPECT_EQ(Q(w).listSending().GetItemCount(), 0);
      RightClick(Q(w).listFailed(), 0, nullptr);
      EXPECT_TRUE(w.seen.Grayed(ID_SMSQUEUE_DELETE)) << "the failed list's commands wait";
      if (then == kFreed)
        LetGo();
      else
        platform::data::SetBusyTimeout(kHeldBusyMs);
    }
    looking.reset();
    ASSERT_TRUE(PumpUntil([&] { return Q(w).resend() == nullptr; }));
    LetGo();
    if (then == kFreed) {
      EXPECT_EQ(Q(w).listFailed().GetItemCount(), 0);
      EXPECT_EQ(Q(w).listSending().GetItemCount(), kRows);
      EXPECT_EQ(RowsInState(0), static_cast<size_t>(kRows));
      EXPECT_EQ(boxes_->Calls().size(), 1u);
    } else {
      if (readBack) {
        EXPECT_GE(readBack->Refused(), 1);
      }
      EXPECT_EQ(Q(w).listFailed().GetItemCount(), kRows);
      EXPECT_EQ(Q(w).listSending().GetItemCount(), 0);
      EXPECT_EQ(RowsInState(5), static_cast<size_t>(kRows)) << "told it failed, none may wait again";
      ASSERT_EQ(boxes_->Calls().size(), 2u);
      EXPECT_EQ(boxes_->Calls()[1].text, std::string("数据库正忙，重发失败!\n另一程序正在使用数据库，请稍后再试。"));
    }
    readBack.reset();
    window_.reset();
  }
}

// Long work goes a step per message; the user's input that comes while it
// runs is taken before the next step, not after the last: a list's fill of
// many pages, a large batch's pages and parts, and the storing of its
// result's parts.
TEST_F(SmsQueueListsTest, TheUsersInputIsTakenBetweenTheStepsOfLongWork) {
  struct Case {
    const char* work;
    bool listedFirst;  // the sending list is filled (and shown) before
    std::function<void(ScriptedQueueWindow&)> begin;  // starts it: its first step done, the next posted
    std::function<bool(ScriptedQueueWindow&)> busy;   // it has steps left
  };
  const Case cases[] = {
      {"a list's fill", false, [](ScriptedQueueWindow& w) { w.ShowWindow(SW_SHOW); },
       [](ScriptedQueueWindow& w) { return !Q(w).sendingFill().done; }},
      {"a batch's pages and parts", true,
       [](ScriptedQueueWindow& w) { w.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0); },
       [](ScriptedQueueWindow& w) { return Q(w).batch().stage != Stage::None; }},
      {"a result's parts", true,
       [this](ScriptedQueueWindow& w) {
         w.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
         // The batch's steps run until it is with the worker; the message
         // its result sends stays queued, however soon the stub answers, so
         // that the result's parts begin below and not inside the pump.
         PumpKeepingResults(true);
         ASSERT_EQ(Q(w).batch().stage, Stage::None);
         ASSERT_TRUE(SettleAndPost());
         MSG m;
         ASSERT_TRUE(::PeekMessageA(&m, w.m_hWnd, kMsgSmsResultsReady, kMsgSmsResultsReady, PM_REMOVE));
         ::DispatchMessageA(&m);
         ASSERT_TRUE(NextStep());  // the results handled: the first part with the writer
       },
       [](ScriptedQueueWindow& w) { return !Q(w).resultParts().empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    Run("delete from 短信发送队列");
    AddRows(4 * sms_queue::kBatchPageRows + 10, 10000000, 0, "元旦快乐");
    gateway_.SetAccount("qzj", "qzj", 100000);
    CreateFilledWhenNeeded();
    ScriptedQueueWindow& w = *window_;
    if (c.listedFirst) {
      w.ShowWindow(SW_SHOW);
      ASSERT_TRUE(PumpUntil([&] { return Q(w).sendingFill().done; }));
    }
    c.begin(w);
    ASSERT_TRUE(c.busy(w));
    CRect list;
    Q(w).listSending().GetWindowRect(&list);
    platform::display::InjectMouseMove(list.CenterPoint().x, list.CenterPoint().y);
    bool taken = false, busyWhenTaken = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((c.busy(w) || !taken) && std::chrono::steady_clock::now() < limit) {
      MSG m;
      if (!::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        platform::FakeClock::Advance(USER_TIMER_MINIMUM);  // the timer a step held back waits on
        continue;
      }
      if (m.message == WM_MOUSEMOVE && !taken) {
        taken = true;
        busyWhenTaken = c.busy(w);
      }
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
    EXPECT_TRUE(taken);
    EXPECT_TRUE(busyWhenTaken) << "the input waited for the last step";
    EXPECT_FALSE(c.busy(w)) << "the work ended";
    Pump();
    window_.reset();
  }
}

// Two kinds of long work at once, both held back by the user's input: the
// sending list's first fill and a batch of four pages and more. The input
// is taken while both wait, then each goes on to its end: the list holds
// every message and the batch goes out, naming every number once.
TEST_F(SmsQueueListsTest, TwoKindsOfLongWorkHeldForTheUsersInputAtOnceBothGoOn) {
  const int kRows = 4 * sms_queue::kBatchPageRows + 10;
  AddRows(kRows, 10000000, 0, "元旦快乐");
  gateway_.SetAccount("qzj", "qzj", 100000);
  CreateFilledWhenNeeded();
  ScriptedQueueWindow& w = *window_;
  w.ShowWindow(SW_SHOW);
  ASSERT_TRUE(NextStep());                                      // the fill's first page; the next is queued
  w.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);  // the batch's likewise
  ASSERT_FALSE(Q(w).sendingFill().done);
  ASSERT_EQ(Q(w).batch().stage, Stage::Reading);
  CRect list;
  Q(w).listSending().GetWindowRect(&list);
  platform::display::InjectMouseMove(list.CenterPoint().x, list.CenterPoint().y);
  auto busy = [&] {
    return !Q(w).sendingFill().done || Q(w).batch().stage != Stage::None || !Q(w).sendsOut().empty() || !Q(w).resultParts().empty();
  };
  bool bothHeldWhenTaken = false;
  bool taken = false;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((busy() || !taken) && std::chrono::steady_clock::now() < limit) {
    MSG m;
    if (!::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      platform::FakeClock::Advance(USER_TIMER_MINIMUM);  // the timer the held steps wait on
      std::this_thread::yield();
      continue;
    }
    if (m.message == WM_MOUSEMOVE && !taken) {
      taken = true;
      // A balance answer's step may wait too on a loaded machine.
      bothHeldWhenTaken = Q(w).Waits(SmsQueueWindowTestView::Step::FillSending) &&
                          Q(w).Waits(SmsQueueWindowTestView::Step::Batch);
    }
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
  EXPECT_TRUE(taken);
  EXPECT_TRUE(bothHeldWhenTaken) << "the fill's step and the batch's, held at once";
  EXPECT_TRUE(Q(w).sendingFill().done);
  EXPECT_EQ(Q(w).batch().stage, Stage::None) << "the batch went on after the input";
  ASSERT_EQ(gateway_.SentMessages().size(), 1u);
  EXPECT_EQ(gateway_.SentMessages()[0].mobiles.size(), static_cast<size_t>(kRows));
  EXPECT_EQ(Q(w).listSending().GetItemCount(), 0);
}

// The user moves the mouse without a pause: input waits each time the
// window's step timer comes. The list's fill goes on a page a timer all
// the same: the input slows it, and never stops it.
TEST_F(SmsQueueListsTest, AStreamOfInputSlowsTheListsFillWithoutStoppingIt) {
  const int kRows = 4 * sms_queue::kBatchPageRows + 10;
  AddRows(kRows, 10000000, 0, "元旦快乐");
  CreateFilledWhenNeeded();
  ScriptedQueueWindow& w = *window_;
  w.ShowWindow(SW_SHOW);
  CRect list;
  Q(w).listSending().GetWindowRect(&list);
  int moves = 0;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Q(w).sendingFill().done && std::chrono::steady_clock::now() < limit) {
    MSG m;
    if (!::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      platform::FakeClock::Advance(USER_TIMER_MINIMUM);
      std::this_thread::yield();
      continue;
    }
    // Input waits whenever the window would take a step.
    const bool stepTimer = m.message == WM_TIMER && m.wParam == dlg_ShortMsgDengDai::kStepTimer;
    if (m.hwnd == w.m_hWnd && (m.message == kMsgSmsGoOn || stepTimer))
      platform::display::InjectMouseMove(list.CenterPoint().x + (++moves % 2), list.CenterPoint().y);
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
  EXPECT_TRUE(Q(w).sendingFill().done) << "the fill stopped under the input";
  EXPECT_EQ(Q(w).listSending().GetItemCount(), kRows);
}

// A studio whose gateway was down for a while: ten thousand messages of one
// greeting wait and ten thousand failed. The window lists them all, says
// nothing the user did not ask for, and one tick sends every waiting one,
// each number once.
TEST_F(SmsQueueListsTest, TenThousandWaitingAreListedAndSentAndTenThousandFailedListed) {
  constexpr int kRows = 10000;
  AddRows(kRows, 10000000, 1, "旧的");
  AddRows(kRows, 20000000, 0, "新年快乐");
  gateway_.SetAccount("qzj", "qzj", 100000);
  CreateFilledWhenNeeded();
  window_->ShowTab(dlg_ShortMsgDengDai::kTabSending);
  window_->ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Q(*window_).listSending().GetItemCount() == kRows; }));
  window_->ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  ASSERT_TRUE(PumpUntil([&] { return Q(*window_).listFailed().GetItemCount() == kRows; }));
  EXPECT_TRUE(boxes_->Calls().empty());
  EXPECT_EQ(Counts(), std::make_pair(kRows, kRows));

  ASSERT_TRUE(SendEverything(2));
  auto sent = gateway_.SentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].mobiles.size(), static_cast<size_t>(kRows));
  EXPECT_EQ(std::set<std::string>(sent[0].mobiles.begin(), sent[0].mobiles.end()).size(),
            static_cast<size_t>(kRows));
  EXPECT_EQ(Q(*window_).listSending().GetItemCount(), 0);
  EXPECT_EQ(Q(*window_).listFailed().GetItemCount(), kRows);
  EXPECT_EQ(Counts(), std::make_pair(0, kRows));
  EXPECT_TRUE(boxes_->Calls().empty());
}

}  // namespace
}  // namespace smsqueue_test
