// Two desks of a studio on one database file, each with its queue window
// on a connection of its own: a resend, cancel or delete changes only the
// messages still in the state the desk's list showed, whatever the other
// desk did in between; the desk that came second is told how many the
// other had taken, and each desk's lists follow what the other changed.
// The messages a desk has out at the gateway are marked unconfirmed only
// once it has stopped and no desk runs but the one that marks them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/db_presence.h"
#include "contact/sms_queue_store.h"
#include "contact/tests/sms_queue_lists_fixture.h"
#include "platform/controls/msgbox.h"
#include "platform/data/database.h"
#include "platform/kernel/program_presence.h"

namespace smsqueue_test {
namespace {

using inetstub::Answer;
using Desk = ScriptedQueueWindow;
using Rows = std::vector<std::string>;
using Stage = SmsQueueWindowTestView::Stage;

// Runs `meanwhile` inside the next message box, before the recorder
// answers it: the moment between a question and its answer.
class WhileAsked {
 public:
  explicit WhileAsked(std::function<void()> meanwhile) {
    Meanwhile() = std::move(meanwhile);
    Previous() = platform::SetMessageBoxHook(&Ask);
  }
  ~WhileAsked() {
    platform::SetMessageBoxHook(Previous());
    Meanwhile() = nullptr;
  }
  WhileAsked(const WhileAsked&) = delete;
  WhileAsked& operator=(const WhileAsked&) = delete;

 private:
  static std::function<void()>& Meanwhile() {
    static std::function<void()> meanwhile;
    return meanwhile;
  }
  static platform::MessageBoxHook& Previous() {
    static platform::MessageBoxHook previous;
    return previous;
  }
  static int Ask(HWND owner, const char* text, const char* caption, UINT type) {
    if (std::function<void()> meanwhile = std::exchange(Meanwhile(), nullptr)) meanwhile();
    return Previous()(owner, text, caption, type);
  }
};

class SmsQueueDesksTest : public SmsQueueListsTest {
 protected:
  void TearDown() override {
    gateway_.Http().Release(true);  // a send held at the gateway ends
    other_.reset();
    SmsQueueListsTest::TearDown();
  }

  // Desk A (window_) and desk B (other_), made as the main panel makes the
  // window but filled at once, with the rows already in the file listed
  // and their first balance question answered.
  void OpenDesks(int listed) {
    CreateAndSettle();
    other_ = std::make_unique<RecordingQueueWindow>();
    Q(*other_).SetPresence(OtherDesksPresence());
    ASSERT_TRUE(other_->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
    auto filled = [&](Desk& d) {
      return Q(d).listSending().GetItemCount() + Q(d).listFailed().GetItemCount() == listed &&
             Q(d).sendingFill().done && Q(d).failedFill().done;
    };
    ASSERT_TRUE(PumpUntil([&] {
      return filled(*window_) && filled(*other_) &&
             other_->m_missions.ReadIndex() == other_->m_missions.WriteIndex();
    }));
    boxes_->Clear();
  }
  Desk& A() { return *window_; }
  Desk& B() { return *other_; }

  // Until no list of either desk is being read again (its pages may wait
  // behind the user's input, on the step timer).
  void ReadsDone() {
    EXPECT_TRUE(PumpUntil([&] {
      for (Desk* d : std::initializer_list<Desk*>{window_.get(), other_.get()})
        if (d && (Q(*d).sending().Reading() || Q(*d).failed().Reading())) return false;
      return true;
    })) << "A: " << Q(A()).Holds() << "\nB: " << (other_ ? Q(B()).Holds() : "");
  }
  // The desk's send tick, as its timer gives it, and its messages after.
  void TickOf(Desk& desk) {
    desk.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
    Pump();
    ReadsDone();
  }
  // The desk hidden and shown again, as the reminders' buttons show it.
  void ShowAgain(Desk& desk) {
    desk.ShowWindow(SW_HIDE);
    desk.ShowWindow(SW_SHOW);
    Pump();
    ReadsDone();
  }
  // Until neither desk has a batch being made, at the gateway or stored.
  bool Settled() {
    return PumpUntil([&] {
      for (Desk* d : std::initializer_list<Desk*>{window_.get(), other_.get()})
        if (d && (Q(*d).batch().stage != Stage::None || !Q(*d).sendsOut().empty() || !Q(*d).resultParts().empty()))
          return false;
      return true;
    });
  }
  // Both desks tick until nothing waits or is out.
  bool SendEverything() {
    for (int round = 0; round < 3; ++round) {
      TickOf(A());
      if (!Settled()) return false;
      TickOf(B());
      if (!Settled()) return false;
    }
    return Value("select count(*) as n from 短信发送队列 where 已失败=0 or 已失败=2", "n") == "0";
  }
  // The desk's next step, posted and not yet taken, kept out of the queue
  // while the other desk acts (its menus and boxes run the messages of
  // every window), and put back after.
  std::vector<MSG> KeepSteps(Desk& desk) {
    std::vector<MSG> kept;
    MSG m;
    while (::PeekMessageA(&m, desk.m_hWnd, kMsgSmsGoOn, kMsgSmsGoOn, PM_REMOVE)) kept.push_back(m);
    return kept;
  }
  static void PutBack(const std::vector<MSG>& kept) {
    for (const MSG& m : kept) ::PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
  }
  // The desk chooses every row of a list and picks a command of its menu.
  void ChooseAllAndPick(Desk& desk, CListCtrl& list, char16_t command) {
    std::vector<int> all(static_cast<size_t>(list.GetItemCount()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    Select(list, all);
    RightClickIn(desk, list, 0, Pick(command));
    ReadsDone();
  }
  // The boxes that told a desk that the other had taken messages first.
  std::vector<std::string> ToldTakenFirst() {
    std::vector<std::string> told;
    for (const auto& call : boxes_->Calls())
      if (call.text.find("另一程序") != std::string::npos) told.push_back(call.text);
    return told;
  }
  // How often each number reached the gateway in the send requests after
  // the first `after` requests, whatever the gateway answered.
  std::map<std::string, int> NumbersRequested(size_t after) {
    std::map<std::string, int> seen;
    const std::vector<inetstub::Request> all = gateway_.Http().Requests();
    for (size_t i = after; i < all.size(); ++i) {
      if (all[i].path != kSmsSendPath) continue;
      const std::string mobiles = SmsGatewayStub::ParseForm(all[i].body)["mobile"];
      for (size_t at = 0; at <= mobiles.size();) {
        const size_t comma = std::min(mobiles.find(',', at), mobiles.size());
        if (comma > at) ++seen[mobiles.substr(at, comma - at)];
        at = comma + 1;
      }
    }
    return seen;
  }
  // A held answer for the next request, until Release.
  void HoldNextAnswer() {
    Answer held = Answer::Text("ok");
    held.hold = true;
    gateway_.Http().Script(held);
  }
  static std::string Taken(const char* text, int count) {
    char told[256];
    std::snprintf(told, sizeof told, text, count);
    return told;
  }

  // The desk's lists hold what the table holds in their states, each row
  // in its state, and agree with the counts its buttons show.
  void ExpectListsAsTable(Desk& desk) {
    std::map<long, int> stored;
    g_pDb->Query("select ID, 已失败 from 短信发送队列");
    for (int n = g_pDb->GetRecordCount(); n > 0; --n, g_pDb->MoveNext())
      stored[g_pDb->GetFieldInt("ID")] = g_pDb->GetFieldInt("已失败");
    std::map<long, int> sending, failed, listedSending, listedFailed;
    for (const auto& [id, state] : stored) (state == 0 || state == 2 ? sending : failed)[id] = state;
    for (int i = 0; i < Q(desk).sending().Count(); ++i) listedSending[Q(desk).sending().At(i).id] = Q(desk).sending().At(i).state;
    for (int i = 0; i < Q(desk).failed().Count(); ++i) listedFailed[Q(desk).failed().At(i).id] = Q(desk).failed().At(i).state;
    EXPECT_EQ(listedSending, sending) << "正在发送";
    EXPECT_EQ(listedFailed, failed) << "失败队列";
    int waiting = -1, failures = -1;
    EXPECT_TRUE(desk.GetQueueCounts(&waiting, &failures));
    EXPECT_EQ(waiting, Q(desk).listSending().GetItemCount());
    EXPECT_EQ(failures, Q(desk).listFailed().GetItemCount());
  }

  static size_t Waiting() { return RowsInState(0); }

  std::unique_ptr<RecordingQueueWindow> other_;
};

// Both desks list the same failed messages. Desk A resends and sends them;
// desk B resends them too, or deletes them, at each point of A's work:
// before A's resend, after it, while A's batch waits for the gateway, and
// after its answer. Only messages still failed are resent or deleted:
// every number reaches the gateway once (none when B deleted them before
// A's resend), the desk that came second is told in one box how many the
// other had taken, and its lists show them as the table holds them. More
// than a part of them are resent on a thread of their own, alike.
TEST_F(SmsQueueDesksTest, AResendOrDeleteTakesOnlyMessagesStillFailedHoweverTheDesksInterleave) {
  enum Point { kBeforeAsResend, kAfterAsResend, kWhileAsBatchIsOut, kAfterItsAnswer };
  struct Case {
    char16_t second;  // B's command: r resends, d deletes
    int point;
    int rows;
  };
  std::vector<Case> cases;
  for (char16_t second : {u'r', u'd'})
    for (int point : {kBeforeAsResend, kAfterAsResend, kWhileAsBatchIsOut, kAfterItsAnswer})
      cases.push_back({second, point, 3});
  cases.push_back({u'r', kAfterAsResend, sms_queue::kPartRows + 1});
  cases.push_back({u'r', kWhileAsBatchIsOut, sms_queue::kPartRows + 1});
  gateway_.SetAccount("qzj", "qzj", 100000);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.second == u'r' ? "B resends" : "B deletes") + " at point " + std::to_string(c.point) +
                 ", " + std::to_string(c.rows) + " messages");
    Run("delete from 短信发送队列");
    AddRows(c.rows, 10000000, 5, "生日快乐");  // refused: the balance was spent
    OpenDesks(c.rows);
    const size_t requestsBefore = gateway_.Http().RequestCount();
    A().ShowTab(dlg_ShortMsgDengDai::kTabFailed);
    B().ShowTab(dlg_ShortMsgDengDai::kTabFailed);
    auto at = [&](int point) {
      if (point != c.point) return;
      ChooseAllAndPick(B(), Q(B()).listFailed(), c.second);
      ASSERT_TRUE(PumpUntil([&] { return Q(B()).resend() == nullptr; }));
      // Told or not, B's lists show what the table holds.
      ExpectListsAsTable(B());
    };

    at(kBeforeAsResend);
    ChooseAllAndPick(A(), Q(A()).listFailed(), u'r');
    ASSERT_TRUE(PumpUntil([&] { return Q(A()).resend() == nullptr; }));
    ReadsDone();
    at(kAfterAsResend);
    const bool sends = Value("select count(*) as n from 短信发送队列 where 已失败=0", "n") != "0";
    if (sends) HoldNextAnswer();
    TickOf(A());
    if (sends) {
      ASSERT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
    }
    at(kWhileAsBatchIsOut);
    gateway_.Http().Release();
    ASSERT_TRUE(Settled());
    at(kAfterItsAnswer);
    ASSERT_TRUE(SendEverything());

    const std::map<std::string, int> sent = NumbersRequested(requestsBefore);
    const bool deletedFirst = c.second == u'd' && c.point == kBeforeAsResend;
    EXPECT_EQ(sent.size(), deletedFirst ? 0u : static_cast<size_t>(c.rows));
    for (const auto& [number, times] : sent) EXPECT_EQ(times, 1) << number << " sent twice";
    // The desk that came second is told, once.
    const char* told = c.point == kBeforeAsResend || c.second == u'r' ? sms_queue::kTakenBeforeResend
                                                                      : sms_queue::kTakenBeforeDelete;
    EXPECT_EQ(ToldTakenFirst(), std::vector<std::string>{Taken(told, c.rows)});
    EXPECT_EQ(TableRows(), Rows{});
    TickOf(A());
    TickOf(B());
    ExpectListsAsTable(A());
    ExpectListsAsTable(B());
    other_.reset();
    window_.reset();
  }
}

// A desk's cancel, resend or delete acts on the messages it chose as its
// menu opened. The other desk takes some or all of them before the answer
// to the question (sends, cancels, resends or deletes them), while the
// menu is open or while the question is, and the desk's lists follow the
// file meanwhile (the reminders' button shows the window again): the desk
// is told in one box how many it could not act on, a choice wholly gone
// included, acts on the others, and what it cancels is never sent.
TEST_F(SmsQueueDesksTest, ACommandActsOnTheRowsChosenAsItsMenuOpenedAndTellsWhatTheOtherDeskTookMeanwhile) {
  enum Other { kSends, kCancels, kResends, kDeletes };
  struct Case {
    char16_t command;  // q cancels (the sending list), r resends, d deletes (the failed list)
    Other other;
    int taken;  // of the three chosen
    const char* told;
    int waitingAfter;  // messages waiting once both desks are done
  };
  const Case cases[] = {
      {u'q', kSends, 3, sms_queue::kTakenBeforeCancel, 0},
      {u'q', kCancels, 2, sms_queue::kTakenBeforeCancel, 0},
      {u'r', kResends, 2, sms_queue::kTakenBeforeResend, 3},
      {u'r', kDeletes, 3, sms_queue::kTakenBeforeResend, 0},
      {u'd', kResends, 3, sms_queue::kTakenBeforeDelete, 3},
      {u'd', kDeletes, 2, sms_queue::kTakenBeforeDelete, 0},
  };
  gateway_.SetAccount("qzj", "qzj", 100000);
  for (bool inQuestion : {false, true}) {
    for (const Case& c : cases) {
      const char* others[] = {"sends", "cancels", "resends", "deletes"};
      SCOPED_TRACE(std::string(inQuestion ? "while asked, " : "while the menu is open, ") + "the other desk " +
                   others[c.other] + "; then " + char(c.command));
      const bool failedList = c.command != u'q';
      Run("delete from 短信发送队列");
      AddRows(3, 10000000, failedList ? 5 : 0, "生日快乐");
      OpenDesks(3);
      const size_t requestsBefore = gateway_.Http().RequestCount();
      const int tab = failedList ? dlg_ShortMsgDengDai::kTabFailed : dlg_ShortMsgDengDai::kTabSending;
      B().ShowTab(tab);
      CListCtrl& list = failedList ? Q(B()).listFailed() : Q(B()).listSending();
      // The other desk's work on the chosen messages (the newest first, as
      // listed), then this desk's lists follow the file.
      auto otherDeskActs = [&] {
        std::vector<long> ids;
        for (int row = 0; row < c.taken; ++row) ids.push_back(std::atol(list.GetItemText(row, 0)));
        std::vector<long> changed;
        std::vector<SmsQueueRow> resent;
        SmsQueueTable table(Q(A()).db());
        switch (c.other) {
          case kSends:
            HoldNextAnswer();
            A().SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
            EXPECT_TRUE(PumpUntil([&] { return RowsInState(2) == 3u; }));
            // Out at the gateway, its answer held: no result of A's moves
            // the rows while B acts on them.
            EXPECT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
            break;
          case kCancels: EXPECT_TRUE(table.Cancel(ids, &changed)); break;
          case kResends: EXPECT_TRUE(table.Resend(ids, &resent)); break;
          case kDeletes: EXPECT_TRUE(table.DeleteFailed(ids, &changed)); break;
        }
        // Every message runs meanwhile, as the menu's or the question's
        // loop runs them: the desk's own steps too, which would read its
        // lists again.
        B().ShowTab(tab);
        Pump();
      };
      std::optional<WhileAsked> asked;
      if (inQuestion) asked.emplace(otherDeskActs);
      Select(list, {0, 1, 2});
      RightClickIn(B(), list, 0, [&] {
        if (!inQuestion) otherDeskActs();
        Pick(c.command)();
      });
      asked.reset();
      ASSERT_TRUE(PumpUntil([&] { return Q(B()).resend() == nullptr; }));
      ReadsDone();
      EXPECT_EQ(ToldTakenFirst(), std::vector<std::string>{Taken(c.told, c.taken)});
      EXPECT_EQ(Value("select count(*) as n from 短信发送队列 where 已失败=0", "n"), std::to_string(c.waitingAfter));
      // Only the answer held now: a release for ever would let every
      // later case's held answer go at once.
      gateway_.Http().Release();
      ASSERT_TRUE(SendEverything());
      const std::map<std::string, int> sent = NumbersRequested(requestsBefore);
      EXPECT_EQ(sent.size(), c.other == kSends || c.waitingAfter ? 3u : 0u) << "sent what was cancelled";
      for (const auto& [number, times] : sent) EXPECT_EQ(times, 1) << number << " sent twice";
      TickOf(B());
      ExpectListsAsTable(B());
      other_.reset();
      window_.reset();
    }
  }
}

// The window's own steps wait while one of its handlers runs a nested
// message loop (here its question before a cancel): another program adds
// messages and the list is shown again under the question, with every
// message let through, and the list reads nothing until the question is
// answered; then it follows the file.
TEST_F(SmsQueueDesksTest, TheWindowsStepsWaitUnderItsQuestionAndGoOnAfter) {
  AddRows(3, 10000000, 0, "新年快乐");
  CreateAndSettle();
  ASSERT_TRUE(PumpUntil([&] { return Q(A()).sending().Count() == 3; }));
  CListCtrl& list = Q(A()).listSending();
  int listedUnder = -1;
  bool readUnder = true;
  {
    WhileAsked asked([&] {
      AddRows(3, 20000000, 0, "生日快乐");
      A().ShowTab(dlg_ShortMsgDengDai::kTabSending);
      for (int round = 0; round < 5; ++round) {
        Pump();
        platform::FakeClock::Advance(USER_TIMER_MINIMUM);
      }
      listedUnder = Q(A()).sending().Count();
      readUnder = Q(A()).sending().Reading();
    });
    Select(list, {0});
    boxes_->QueueAnswer(IDCANCEL);
    RightClickIn(A(), list, 0, Pick(u'q'));
  }
  EXPECT_EQ(listedUnder, 3) << "the list was read under the question";
  EXPECT_FALSE(readUnder) << "a read of the list began under the question";
  ASSERT_TRUE(PumpUntil([&] { return Q(A()).sending().Count() == 6 && !Q(A()).sending().Reading(); }))
      << Q(A()).Holds();
  EXPECT_EQ(RowsInState(0), 6u) << "cancelled";
}

// Both desks list the same waiting messages, more than a part of a batch.
// Desk A sends them a step at a time; desk B cancels every message its list
// shows waiting, at each step of A's batch: before its tick, between its
// pages, between its parts, while it waits for the gateway and after the
// answer. Only messages still waiting are cancelled: those A marked go out
// once, the others never; B is told in one box how many were already on
// their way, and its lists show them being sent.
TEST_F(SmsQueueDesksTest, ACancelTakesOnlyMessagesStillWaitingAtEveryStepOfTheOtherDesksBatch) {
  constexpr int kRows = sms_queue::kPartRows + 10;  // two pages, two parts
  // What A has marked when B cancels after that many of its steps: its
  // tick (the first page), the second page, the first part, the second
  // part, the mission (held at the gateway), the answer.
  const int markedAfter[] = {0, 0, 0, sms_queue::kPartRows, kRows, kRows, kRows};
  constexpr int kAnswered = 6;
  for (int point = 0; point < static_cast<int>(std::size(markedAfter)); ++point) {
    SCOPED_TRACE("B cancels after step " + std::to_string(point));
    Run("delete from 短信发送队列");
    AddRows(kRows, 10000000 + 10000L * point, 0, "新年快乐");
    gateway_.SetAccount("qzj", "qzj", 100000);
    OpenDesks(kRows);
    const size_t requestsBefore = gateway_.Http().RequestCount();
    auto at = [&](int step) {
      if (step != point) return;
      const std::vector<MSG> aSteps = KeepSteps(A());
      ChooseAllAndPick(B(), Q(B()).listSending(), u'q');
      EXPECT_EQ(RowsInState(2), static_cast<size_t>(point == kAnswered ? 0 : markedAfter[point]))
          << "the messages on their way stay";
      ExpectListsAsTable(B());
      PutBack(aSteps);
    };

    at(0);
    A().SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
    at(1);
    for (int step = 2; step <= 5; ++step) {
      if (Q(A()).batch().stage == Stage::Marked) HoldNextAnswer();
      if (Q(A()).batch().stage != Stage::None) {
        ASSERT_TRUE(NextStep());
      }
      if (step == 5 && !Q(A()).sendsOut().empty()) {
        ASSERT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
      }
      at(step);
    }
    gateway_.Http().Release();
    ASSERT_TRUE(Settled());
    at(kAnswered);
    ASSERT_TRUE(SendEverything());

    const std::map<std::string, int> sent = NumbersRequested(requestsBefore);
    EXPECT_EQ(sent.size(), static_cast<size_t>(markedAfter[point])) << "the messages on their way, and no other";
    for (const auto& [number, times] : sent) EXPECT_EQ(times, 1) << number << " sent twice";
    const std::vector<std::string> told = ToldTakenFirst();
    if (markedAfter[point]) {
      EXPECT_EQ(told, std::vector<std::string>{Taken(sms_queue::kTakenBeforeCancel, markedAfter[point])});
    } else {
      EXPECT_TRUE(told.empty());
    }
    EXPECT_EQ(TableRows(), Rows{});
    TickOf(B());
    ExpectListsAsTable(A());
    ExpectListsAsTable(B());
    other_.reset();
    window_.reset();
  }
}

// The sequence a desk met with the other desk sending: 40 messages wait;
// desk A chooses them all (a click on the first row, Shift+End) and picks
// (Q)取消发送, and while its question is open desk B's tick hands them to
// the gateway: A is told that all 40 were taken, and lists them being sent.
// B's gateway answers (they leave the file) and another program queues 40
// new ones; A shows its sending list again (the reminders' button), and
// once it is read again she chooses them as before and cancels. Her click
// lands on the top row she sees, and Shift+End chooses from there: every
// one of the 40 is chosen and cancelled, none sent, and she is told
// nothing more. The same when the list's new rows come in while her click
// waits, or between Shift+End and the right click: what she cancels is
// what was chosen as the menu opened, and nothing else.
TEST_F(SmsQueueDesksTest, AChoiceMadeAsTheListIsReadAgainCoversTheRowsSheSees) {
  enum Lands { kBeforeHerClick, kWithHerClick, kBeforeTheRightClick };
  const char* const lands[] = {"before her click", "with her click", "before the right click"};
  gateway_.SetAccount("qzj", "qzj", 100000);
  for (int when : {kBeforeHerClick, kWithHerClick, kBeforeTheRightClick}) {
    SCOPED_TRACE(std::string("the new rows land ") + lands[when]);
    Run("delete from 短信发送队列");
    AddRows(40, 10000000 + 1000L * when, 0, "新年快乐");
    OpenDesks(40);
    const size_t requestsBefore = gateway_.Http().RequestCount();
    A().ShowWindow(SW_SHOW);
    Pump();
    CListCtrl& list = Q(A()).listSending();
    ASSERT_LT(list.GetCountPerPage(), 40) << "the list shows them all";

    // 1. All 40 chosen and asked about; B takes them meanwhile.
    HoldNextAnswer();
    {
      WhileAsked asked([&] {
        TickOf(B());
        EXPECT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
      });
      QueueClick(list, 0);
      QueueKey(VK_END, true);
      QueueMenuCommand(A(), list, u'q');
      Pump();
    }
    ReadsDone();
    ASSERT_EQ(ToldTakenFirst(), std::vector<std::string>{Taken(sms_queue::kTakenBeforeCancel, 40)});
    ASSERT_EQ(RowsInState(2), 40u);
    ASSERT_EQ(Q(A()).sending().Count(), 40);

    // 2. B's gateway answers; another program queues 40 more.
    gateway_.Http().Release();
    ASSERT_TRUE(Settled());
    ASSERT_EQ(RowsInState(2), 0u);
    AddRows(40, 20000000 + 1000L * when, 0, "生日快乐");
    boxes_->Clear();

    // 3. A shows its sending list again; she chooses and cancels.
    A().ShowTab(dlg_ShortMsgDengDai::kTabSending);
    auto readAgain = [&] {
      // The list's pages come on the step timer once her input has gone.
      ASSERT_TRUE(PumpUntil([&] {
        const SmsQueueList& rows = Q(A()).sending();
        return !rows.Reading() && rows.Count() == 40 && rows.At(0).state == 0;
      })) << Q(A()).Holds();
    };
    // Else the look at the file is in, and its read of the list begins as
    // her input waits.
    if (when == kBeforeHerClick)
      readAgain();
    else
      Q(A()).WaitForWriter();
    QueueClick(list, -1);
    if (when == kBeforeTheRightClick) QueueKey(VK_END, true);
    Pump();
    if (when == kWithHerClick) readAgain();
    if (when != kBeforeTheRightClick) {
      QueueKey(VK_END, true);
      Pump();
    }
    if (when == kBeforeTheRightClick) readAgain();
    std::vector<long> chosen;
    {
      WhileAsked asked([&] { chosen = SelectedIds(list); });
      QueueMenuCommand(A(), list, u'q');
      Pump();
    }
    ReadsDone();
    ASSERT_EQ(Q(A()).sending().Count(), static_cast<int>(Waiting()));
    if (when == kBeforeHerClick) {
      EXPECT_EQ(chosen.size(), 40u) << "she chose every row from the top she saw";
      EXPECT_EQ(Waiting(), 0u);
    }
    // What she cancelled is what she had chosen, and she was told nothing.
    EXPECT_EQ(Waiting(), 40u - chosen.size());
    for (long id : chosen)
      EXPECT_EQ(Value(("select count(*) as n from 短信发送队列 where ID=" + std::to_string(id)).c_str(), "n"), "0");
    EXPECT_TRUE(ToldTakenFirst().empty());
    ASSERT_TRUE(SendEverything());
    EXPECT_EQ(NumbersRequested(requestsBefore).size(), 80u - chosen.size()) << "sent what was cancelled";
    other_.reset();
    window_.reset();
  }
}

// Each desk's lists follow what the other desk does to the file, at its
// next tick or when it is shown again: messages queued, sent, failed,
// deleted and resent on one desk show so on the other, and its lists agree
// with its buttons' counts after every step.
TEST_F(SmsQueueDesksTest, EachDesksListsFollowTheOtherDeskAtItsNextTickOrWhenShown) {
  OpenDesks(0);
  auto refused = [&] { gateway_.Http().Script(Answer::Text("-2")); };  // the balance is spent
  struct Step {
    const char* what;
    bool byA;
    std::function<void()> run;
    bool followByTick;  // else by being shown again
  };
  const Step steps[] = {
      {"A queues three messages", true,
       [&] {
         for (const char* number : {"13900000001", "13900000002", "13900000003"})
           ASSERT_TRUE(A().EnqueueMessage("王", "", number, "生日快乐"));
       },
       false},
      {"A sends them, and the gateway refuses them", true,
       [&] {
         refused();
         TickOf(A());
         ASSERT_TRUE(Settled());
       },
       true},
      {"B deletes one of them", false,
       [&] {
         B().ShowTab(dlg_ShortMsgDengDai::kTabFailed);
         Select(Q(B()).listFailed(), {0});
         RightClickIn(B(), Q(B()).listFailed(), 0, Pick(u'd'));
         ReadsDone();
       },
       true},
      {"B resends the others", false,
       [&] { ChooseAllAndPick(B(), Q(B()).listFailed(), u'r'); },
       false},
      {"A sends them", true,
       [&] {
         TickOf(A());
         ASSERT_TRUE(Settled());
       },
       true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    Desk& follower = step.byA ? B() : A();
    if (step.followByTick)
      TickOf(follower);
    else
      ShowAgain(follower);
    ExpectListsAsTable(follower);
    ExpectListsAsTable(step.byA ? A() : B());
  }
  // Refused, then resent and sent, but for the one B deleted: the top of
  // its failed list, read newest first.
  EXPECT_EQ(NumbersRequested(0), (std::map<std::string, int>{{"13900000001", 2}, {"13900000002", 2}, {"13900000003", 1}}));
  EXPECT_EQ(TableRows(), Rows{});
  EXPECT_TRUE(ToldTakenFirst().empty());
}

// A desk's queue window made while the file's write lock is held lists its
// rows at once, before the lock goes: held by the other desk in a long
// write, its messages out at the gateway listed as being sent (they are
// its own), or by a program that shows no presence while no message is
// left handed over. The window's start waits for no lock with its lists
// empty: a statement that waited for the lock here would wait past the
// test's bound.
TEST_F(SmsQueueDesksTest, AWindowMadeWhileTheFileIsHeldForWritingListsItsRowsAtOnce) {
  struct Case {
    const char* holder;
    bool otherDesk;
    Rows sending;
  } cases[] = {
      {"the other desk", true, {"30000002 发送中", "30000001 发送中", "30000000 发送中", "10000001 ", "10000000 "}},
      {"a program not present", false, {"10000001 ", "10000000 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    Run("delete from 短信发送队列");
    AddRows(2, 10000000, 0, "新年快乐");
    AddRows(1, 20000000, 5, "生日快乐");  // refused earlier: the balance was spent
    otherPresence_.reset();
    if (c.otherDesk) {
      AddRows(3, 30000000, 2, "元旦快乐");  // the other desk's, out at the gateway
      OtherDesksPresence();
    }
    platform::data::DbError err;
    auto holder = platform::data::Database::Open(DbFile(), kDbPassword, &err);
    ASSERT_TRUE(holder) << err.description;
    ASSERT_EQ(sqlite3_exec(holder->Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    platform::data::SetBusyTimeout(60000);
    {
      WritersNotWaitedFor looking;
      window_ = std::make_unique<RecordingQueueWindow>();
      ASSERT_TRUE(window_->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
      EXPECT_TRUE(PumpUntil([&] {
        return ListsHoldTheirFirstPage(A()) && Q(A()).listSending().GetItemCount() == static_cast<int>(c.sending.size());
      })) << "the lists waited for the lock";
      auto numberAndState = [&](int row) {
        return std::string(Q(A()).listSending().GetItemText(row, sms_queue::kQueueColNumber)).substr(3) + " " +
               std::string(Q(A()).listSending().GetItemText(row, kColSmsQueueCount));
      };
      Rows shown;
      for (int row = 0; row < Q(A()).listSending().GetItemCount(); ++row) shown.push_back(numberAndState(row));
      EXPECT_EQ(shown, c.sending);
      EXPECT_EQ(Q(A()).listFailed().GetItemCount(), 1);
    }
    ASSERT_EQ(sqlite3_exec(holder->Handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    holder.reset();
    platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
    Pump();
    EXPECT_EQ(RowsInState(2), c.otherDesk ? 3u : 0u) << "the other desk's messages are its own";
    window_.reset();
  }
}

// Desk A hands a batch over to a gateway slow to answer; desk B starts
// meanwhile (its start marks the messages a stopped program left handed
// over, and so does its queue window when it is made), ticks, and resends
// its failed list. A runs: the messages it has out at the gateway are not
// B's to mark. B's lists show them being sent, B's resend sends only what
// had failed, and once A's answer comes every number has gone once.
TEST_F(SmsQueueDesksTest, ADeskThatStartsWhileTheOtherSendsLeavesTheOthersMessagesBeingSent) {
  AddRows(3, 10000000, 0, "新年快乐");
  AddRows(1, 20000000, 5, "生日快乐");  // refused earlier: the balance was spent
  gateway_.SetAccount("qzj", "qzj", 100000);
  CreateAndSettle();
  ASSERT_TRUE(PumpUntil([&] { return Q(A()).sendingFill().done && Q(A()).failedFill().done; }));
  const size_t requestsBefore = gateway_.Http().RequestCount();
  HoldNextAnswer();
  TickOf(A());
  ASSERT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
  ASSERT_EQ(RowsInState(2), 3u);

  // B's start: its presence as it opens the file, the start's marking on
  // its main connection, then its queue window.
  platform::ProgramPresence* presence = OtherDesksPresence();
  {
    CDbManager mainConnection;
    ASSERT_EQ(mainConnection.Open(DbFile().c_str(), kDbPassword), 1);
    long changed = -1;
    EXPECT_TRUE(UnconfirmLeftoverSends(&mainConnection, presence, {}, &changed));
    EXPECT_EQ(changed, 0);
  }
  other_ = std::make_unique<RecordingQueueWindow>();
  Q(*other_).SetPresence(presence);
  ASSERT_TRUE(other_->Create(dlg_ShortMsgDengDai::IDD, &ownerWnd_));
  ASSERT_TRUE(PumpUntil([&] {
    return Q(B()).sendingFill().done && Q(B()).failedFill().done && B().m_missions.ReadIndex() == B().m_missions.WriteIndex();
  }));
  EXPECT_EQ(RowsInState(2), 3u) << "A's messages out at the gateway";
  TickOf(B());
  EXPECT_EQ(RowsInState(2), 3u) << "A's messages out at the gateway";
  ExpectListsAsTable(B());
  EXPECT_EQ(Q(B()).listFailed().GetItemCount(), 1);

  B().ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  ChooseAllAndPick(B(), Q(B()).listFailed(), u'r');
  ASSERT_TRUE(PumpUntil([&] { return Q(B()).resend() == nullptr; }));
  gateway_.Http().Release();
  ASSERT_TRUE(Settled());
  ASSERT_TRUE(SendEverything());
  EXPECT_EQ(NumbersRequested(requestsBefore),
            (std::map<std::string, int>{
                {"13910000000", 1}, {"13910000001", 1}, {"13910000002", 1}, {"13920000000", 1}}));
  EXPECT_EQ(TableRows(), Rows{});
  EXPECT_TRUE(ToldTakenFirst().empty());
}

// The other desk is killed while three of its messages are out at the
// gateway: they stay handed over, and its presence goes with it. This desk,
// started while the other ran, leaves them as long as the other runs, with
// a batch of its own out at the gateway meanwhile; at its first tick alone
// it marks the other's messages unconfirmed, in its failed list as in the
// table, and never its own batch out, which goes once. The other's are not
// sent again unless the user resends them.
TEST_F(SmsQueueDesksTest, AKilledDesksMessagesAreUnconfirmedAtTheOtherDesksNextTickButNotItsOwn) {
  auto killed = std::make_unique<platform::ProgramPresence>(DbFile());
  AddRows(3, 10000000, 2, "新年快乐");  // the other desk's, out at the gateway
  AddRows(2, 20000000, 0, "生日快乐");
  gateway_.SetAccount("qzj", "qzj", 100000);
  // This desk's start, then its queue window.
  EXPECT_TRUE(UnconfirmLeftoverSends(g_pDb, g_pPresence));
  CreateAndSettle();
  Desk& desk = *window_;
  ASSERT_TRUE(PumpUntil([&] { return Q(desk).sendingFill().done && Q(desk).failedFill().done; }));
  EXPECT_EQ(RowsInState(2), 3u);
  const size_t requestsBefore = gateway_.Http().RequestCount();
  HoldNextAnswer();
  TickOf(desk);
  ASSERT_TRUE(PumpUntil([&] { return gateway_.Http().Held() == 1; }));
  TickOf(desk);
  EXPECT_EQ(RowsInState(2), 5u) << "the other desk runs: its messages may be out";

  killed.reset();  // the kernel lets a killed program's lock go
  TickOf(desk);
  EXPECT_EQ(RowsInState(3), 3u) << "the killed desk's messages";
  EXPECT_EQ(RowsInState(2), 2u) << "this desk's own batch, out at the gateway";
  ExpectListsAsTable(desk);
  ASSERT_EQ(Q(desk).listFailed().GetItemCount(), 3);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(FailedState(row), "未确认");

  gateway_.Http().Release();
  ASSERT_TRUE(Settled());
  TickOf(desk);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(NumbersRequested(requestsBefore), (std::map<std::string, int>{{"13920000000", 1}, {"13920000001", 1}}));
  EXPECT_EQ(RowsInState(3), 3u);
  EXPECT_EQ(TableRows().size(), 3u);
  ExpectListsAsTable(desk);
}

}  // namespace
}  // namespace smsqueue_test
