// The queue's writes at a send tick and at a resend wait for the disk, and
// for another program's lock, on the writer's thread, never on the
// user-interface thread: a statement held in its transaction, or the file
// held by another program in each kind of lock, leaves the window's thread
// going on, and the work is done once the hold ends.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "contact/sms_queue_store.h"
#include "app/tests/held_database.h"
#include "contact/tests/sms_queue_lists_fixture.h"
#include "platform/data/database.h"
#include "records/reminder_counts.h"
#include "records/tests/reminders_counted.h"
#include "records/tests/whole_reminder_counts.h"

namespace smsqueue_test {
namespace {

// Holds every statement that changes the queue table at its start, as a
// slow disk holds a commit, until opened; notes the thread of each. A
// statement the user-interface thread runs itself is noted and let through
// at once (held there, it would hold the test too).
class QueueWriteGate {
 public:
  explicit QueueWriteGate(std::thread::id userThread) : user_(userThread) {
    platform::data::SetStatementGate([this](std::string_view sql) {
      if (sql.rfind("UPDATE 短信发送队列", 0) != 0 && sql.rfind("DELETE FROM 短信发送队列", 0) != 0) return true;
      std::unique_lock<std::mutex> lock(mutex_);
      const std::thread::id self = std::this_thread::get_id();
      if (self == user_) {
        ++onUserThread_;
        return true;
      }
      ++held_;
      changed_.notify_all();
      changed_.wait(lock, [&] { return open_; });
      return true;
    });
  }
  ~QueueWriteGate() {
    Open();
    platform::data::SetStatementGate({});
  }
  // A statement is held at the gate, or one ran on the user's thread.
  bool Seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_ > 0 || onUserThread_ > 0;
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  int OnUserThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    return onUserThread_;
  }

 private:
  const std::thread::id user_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  int held_ = 0;
  int onUserThread_ = 0;
};

// Holds the window's writer at a job of the test's, given behind what the
// window gave it before, until let go; a watchdog lets it go after a
// minute, so that a test whose user's thread waits for the writer fails
// instead of hanging.
class HeldWriter {
 public:
  explicit HeldWriter(dlg_ShortMsgDengDai& w) : state_(std::make_shared<State>()) {
    Q(w).Submit(
        [state = state_](CDbManager*) {
          std::unique_lock<std::mutex> lock(state->mutex);
          state->entered = true;
          state->changed.notify_all();
          state->changed.wait(lock, [&] { return state->letGo; });
        },
        {});
    watchdog_ = std::thread([state = state_] {
      std::unique_lock<std::mutex> lock(state->mutex);
      if (!state->changed.wait_for(lock, std::chrono::seconds(60), [&] { return state->letGo; }))
        state->letGo = state->byWatchdog = true;
      state->changed.notify_all();
    });
  }
  ~HeldWriter() {
    LetGo();
    watchdog_.join();
  }
  HeldWriter(const HeldWriter&) = delete;
  HeldWriter& operator=(const HeldWriter&) = delete;
  // The writer took the job: it is held.
  bool Entered() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::seconds(60), [&] { return state_->entered; });
  }
  void LetGo() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->letGo = true;
    state_->changed.notify_all();
  }
  // The watchdog had to let it go: the test's thread waited for it.
  bool LetGoByWatchdog() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->byWatchdog;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, letGo = false, byWatchdog = false;
  };
  std::shared_ptr<State> state_;
  std::thread watchdog_;
};

class SmsQueueWriterTest : public SmsQueueListsTest {
 protected:
  // The user's input while the queue's write is held: a key to the failed
  // list's tab and back, taken and handled by the window's thread.
  void UserGoesOn() {
    ScriptedQueueWindow& w = *window_;
    w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
    Pump();
    EXPECT_EQ(Q(w).tabs().GetCurSel(), dlg_ShortMsgDengDai::kTabFailed);
    w.ShowTab(dlg_ShortMsgDengDai::kTabSending);
    Pump();
    EXPECT_EQ(Q(w).tabs().GetCurSel(), dlg_ShortMsgDengDai::kTabSending);
  }
};

// A batch's hand-over, its result's rows, and a resend of failed messages:
// each write is held at its statement while the user's thread goes on;
// none ran on the user's thread; once let go, each is stored once.
TEST_F(SmsQueueWriterTest, TheQueuesWritesRunOffTheUsersThreadAndAreStoredOnceLetGo) {
  AddRowWithId(1, "13900000001", "A");
  AddRowWithId(2, "13900000002", "A");
  AddRowWithId(3, "13900000003", "B", 5);  // refused once: in the failed list
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  Pump();
  ASSERT_EQ(Ids(Q(w).listFailed()), std::vector<std::string>{"3"});
  w.ShowTab(dlg_ShortMsgDengDai::kTabSending);
  const std::thread::id user = std::this_thread::get_id();
  // The gateway holds its answer to the batch until the result's step.
  inetstub::Answer heldSend = inetstub::Answer::Text("ok");
  heldSend.hold = true;
  gateway_.Http().Script(heldSend);

  enum Step { kHandOver, kResult, kResend };
  for (Step step : {kHandOver, kResult, kResend}) {
    SCOPED_TRACE(step);
    QueueWriteGate gate(user);
    {
      WritersNotWaitedFor looking;
      switch (step) {
        case kHandOver:
          Tick();
          break;
        case kResult:
          ASSERT_TRUE(WakeWorkerUntil([&] { return gateway_.Http().Held() == 1; }));
          gateway_.Http().Release();
          ASSERT_TRUE(SettleAndPost());
          Pump();
          break;
        case kResend:
          w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
          Select(Q(w).listFailed(), {0});
          RightClick(Q(w).listFailed(), 0, Pick(u'r'));
          break;
      }
      // The window's messages run meanwhile, as its message loop runs them.
      ASSERT_TRUE(PumpUntil([&] { return gate.Seen(); }));
      EXPECT_EQ(gate.OnUserThread(), 0) << "the user's thread waited for the write";
      UserGoesOn();
    }
    gate.Open();
    Pump();
    switch (step) {
      case kHandOver:
        EXPECT_EQ(RowsInState(2), 2u);
        break;
      case kResult:
        EXPECT_EQ(Value("select count(*) as n from 短信发送队列 where ID<3", "n"), "0");
        break;
      case kResend:
        EXPECT_EQ(RowsInState(0), 1u);
        EXPECT_EQ(Ids(Q(w).listSending()), std::vector<std::string>{"3"});
        break;
    }
  }
  ASSERT_TRUE(SendEverything());
  // Every number reached the gateway once (the first answer was scripted).
  std::map<std::string, int> requested;
  for (const inetstub::Request& request : gateway_.Http().Requests()) {
    if (request.path != kSmsSendPath) continue;
    std::string mobiles = SmsGatewayStub::ParseForm(request.body)["mobile"];
    for (size_t at = 0; at <= mobiles.size();) {
      const size_t end = std::min(mobiles.find(',', at), mobiles.size());
      ++requested[mobiles.substr(at, end - at)];
      at = end + 1;
    }
  }
  EXPECT_EQ(requested, (std::map<std::string, int>{{"13900000001", 1}, {"13900000002", 1}, {"13900000003", 1}}));
}

// Another program holds the file while a tick comes with a result to store
// and a batch to hand over: in a write transaction (a reserved lock), at
// its commit while a third program still reads (a pending lock: no new
// reader gets in), or keeping every reader out (an exclusive lock, as its
// commit does). The tick never waits for it on the user's thread; once the
// lock goes, the result is stored and the batch sent, each message once.
TEST_F(SmsQueueWriterTest, ATickWaitsForNoLockAnotherProgramHoldsOnTheUsersThread) {
  enum Lock { kReserved, kPending, kExclusive };
  for (Lock lock : {kReserved, kPending, kExclusive}) {
    SCOPED_TRACE(lock);
    Run("delete from 短信发送队列");
    AddRowWithId(1, "13900000001", "A");
    AddRowWithId(2, "13900000002", "B");
    gateway_.SetAccount("qzj", "qzj", 100);
    CreateAndSettle();
    const size_t requestsBefore = gateway_.Http().RequestCount();
    inetstub::Answer held = inetstub::Answer::Text("ok");
    held.hold = true;
    gateway_.Http().Script(held);
    Tick();  // B goes, its answer held
    ASSERT_TRUE(WakeWorkerUntil([&] { return gateway_.Http().Held() == 1; }));

    platform::data::DbError err;
    auto other = platform::data::Database::Open(DbFile(), kDbPassword, &err);
    ASSERT_TRUE(other) << err.description;
    std::unique_ptr<platform::data::Database> reader;
    if (lock == kPending) {
      // A reader in a transaction keeps the writer's commit at the pending
      // lock, which it holds when the commit gives up at once.
      reader = platform::data::Database::Open(DbFile(), kDbPassword, &err);
      ASSERT_TRUE(reader) << err.description;
      ASSERT_EQ(sqlite3_exec(reader->Handle(), "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr),
                SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other->Handle(), "BEGIN IMMEDIATE; CREATE TABLE held_commit(x)",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      sqlite3_busy_handler(other->Handle(), nullptr, nullptr);
      ASSERT_EQ(sqlite3_exec(other->Handle(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_BUSY);
    } else {
      const char* begin = lock == kReserved ? "BEGIN IMMEDIATE" : "BEGIN EXCLUSIVE";
      ASSERT_EQ(sqlite3_exec(other->Handle(), begin, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Every wait of the user's thread for a lock is heard.
    std::atomic<int> userWaits{0};
    platform::data::SetBusyWaitListener([&](int) { ++userWaits; });
    {
      WritersNotWaitedFor looking;
      gateway_.Http().Release();
      ASSERT_TRUE(SettleAndPost());
      Tick();  // B's result, then A
      UserGoesOn();
    }
    platform::data::SetBusyWaitListener({});
    EXPECT_EQ(userWaits.load(), 0) << "the user's thread waited for the other program";
    ASSERT_EQ(sqlite3_exec(other->Handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    other.reset();
    if (reader) {
      ASSERT_EQ(sqlite3_exec(reader->Handle(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    reader.reset();
    Pump();
    ASSERT_TRUE(SendEverything());
    std::map<std::string, int> sent;
    std::vector<inetstub::Request> all = gateway_.Http().Requests();
    for (size_t i = requestsBefore; i < all.size(); ++i)
      if (all[i].path == kSmsSendPath) ++sent[SmsGatewayStub::ParseForm(all[i].body)["mobile"]];
    EXPECT_EQ(sent, (std::map<std::string, int>{{"13900000001", 1}, {"13900000002", 1}}));
    EXPECT_TRUE(TableRows().empty());
    window_.reset();
  }
}

// The queue writer's commits move the main connection's data version as
// any other connection's do: through a batch of several parts, its result,
// a resend and the tick that sends it, the user's thread counts nothing of
// the customers, and the reminders' counts kept are no longer current
// after it; counted again off the user's thread, they are as before when
// nothing but the queue changed, and take a customer another program
// added between two of the writer's jobs.
TEST_F(SmsQueueWriterTest, TheWritersCommitsHaveTheRemindersCountedOffTheUsersThread) {
  const ReminderChoice today = ChooseReminderDate(2026, 5, 7, {2026, 5, 7});
  for (bool otherProgram : {false, true}) {
    SCOPED_TRACE(otherProgram);
    Run("delete from 短信发送队列");
    if (!otherProgram) AddRowWithId(1, "13900000001", "B", 5);  // refused once: resent below
    ListMoreThanOnePage(otherProgram ? 40000000 : 30000000, "中秋快乐", 2);
    ScriptedQueueWindow& w = *window_;
    int before[kReminderKindCount];
    ASSERT_EQ(recordtest::CountedReminders(today, before), ReminderCountsRead::Current);
    recordtest::WholeCounts counted;
    if (otherProgram) {
      // The first part handed over, then another program queues a message
      // and adds a couple due for shooting today.
      w.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
      for (int step = 0; step < 3; ++step) ASSERT_TRUE(NextStep());
      AddRows(1, 50000000, 0, "国庆快乐");
      ASSERT_TRUE(apptest::OtherConnection(DbFile()).Exec(u8"insert into list (拍摄日期,照片情况) values ('2026-05-07',0)"));
    }
    ASSERT_TRUE(SendEverything(3));
    if (!otherProgram) {
      w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
      Pump();
      ASSERT_EQ(Ids(Q(w).listFailed()), std::vector<std::string>{"1"});
      Select(Q(w).listFailed(), {0});
      RightClick(Q(w).listFailed(), 0, Pick(u'r'));
      ASSERT_TRUE(PumpUntil([&] { return Q(w).listFailed().GetItemCount() == 0; }));
      ASSERT_TRUE(SendEverything(2));
    }
    ASSERT_TRUE(PumpUntil([] { return ScriptedQueueWindow::WritersIdle(); }));
    EXPECT_TRUE(TableRows().empty());
    int after[kReminderKindCount];
    EXPECT_EQ(KeptReminderCounts(today, after), ReminderCountsRead::Kept);
    EXPECT_EQ(recordtest::CountedReminders(today, after), ReminderCountsRead::Current);
    const int shooting = static_cast<int>(ReminderKind::Shooting);
    EXPECT_EQ(after[shooting], before[shooting] + (otherProgram ? 1 : 0));
    EXPECT_EQ(counted.Count(), 0) << "the customers counted on the user's thread";
    EXPECT_EQ(counted.Elsewhere(), 1);
  }
}

// The writer held at a job (another program's lock, a slow disk): a row
// another window stored (a customer record's save with its referrer's
// messages) is taken at once, and the counts answer at once, without a
// wait for the writer; the row shows on top of the sending list, and the
// counts are read again, once the writer is let go.
TEST_F(SmsQueueWriterTest, ARowStoredElsewhereAndTheCountsAreTakenAtOnceWhileTheWriterIsHeld) {
  AddRowWithId(1, "13900000001", "A");
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  int sending = -1, failed = -1;
  bool current = false;
  ASSERT_TRUE(w.GetQueueCounts(&sending, &failed, &current));
  ASSERT_TRUE(current);
  long id = 0;
  {
    CDbTransaction transaction(g_pDb);
    ASSERT_TRUE(StoreQueuedMessage(g_pDb, "王", "", "13900000002", "$K您好", &id));
    ASSERT_TRUE(transaction.Commit());
  }
  HeldWriter held(w);
  ASSERT_TRUE(held.Entered());
  {
    WritersNotWaitedFor looking;
    EXPECT_TRUE(w.ShowStoredMessage(id));
    EXPECT_TRUE(w.GetQueueCounts(&sending, &failed, &current));
    EXPECT_EQ(sending, 1) << "the counts last told";
    EXPECT_FALSE(current);
    EXPECT_FALSE(held.LetGoByWatchdog()) << "the user's thread waited for the writer";
  }
  held.LetGo();
  ASSERT_TRUE(PumpUntil([&] { return Q(w).listSending().GetItemCount() == 2; }));
  EXPECT_EQ(Ids(Q(w).listSending()), (std::vector<std::string>{std::to_string(id), "1"}));
  EXPECT_TRUE(w.GetQueueCounts(&sending, &failed, &current));
  EXPECT_EQ(sending, 2);
  EXPECT_TRUE(current);
}

// Two of the writer's jobs end before the window hears of either: the
// first a resend of which the other desk deleted a row first, which the
// user is told in a box; the second one of the test's. The follow-ups run
// in the order their jobs ended, and the box shows after both.
TEST_F(SmsQueueWriterTest, FollowUpsRunInTheOrderTheirJobsEndedAndTheirBoxShowsAfterThem) {
  AddRowWithId(1, "13900000001", "A", 5);
  AddRowWithId(2, "13900000002", "B", 5);
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  Pump();
  ASSERT_EQ(Ids(Q(w).listFailed()), (std::vector<std::string>{"2", "1"}));
  static std::vector<std::string>* s_order;
  static platform::MessageBoxHook s_previous;
  std::vector<std::string> order;
  s_order = &order;
  {
    HeldWriter held(w);
    ASSERT_TRUE(held.Entered());
    WritersNotWaitedFor looking;
    Select(Q(w).listFailed(), {0, 1});
    RightClick(Q(w).listFailed(), 0, Pick(u'r'));
    ASSERT_NE(Q(w).resend(), nullptr) << "the resend waits behind the held job";
    Run("delete from 短信发送队列 where ID=2");  // the other desk
    Q(w).Submit([](CDbManager*) {},
                [&] { order.push_back(Q(w).resend() ? "the second's before the resend's" : "the second's"); });
    s_previous = platform::SetMessageBoxHook([](HWND owner, const char* text, const char* caption, UINT type) {
      s_order->push_back(std::string("box: ") + text);
      return s_previous(owner, text, caption, type);
    });
    held.LetGo();
    // Both jobs end before the window hears of the first.
    Q(w).WaitForWriter();
    ASSERT_TRUE(PumpUntil([&] { return Q(w).resend() == nullptr && order.size() == 2; }));
    platform::SetMessageBoxHook(s_previous);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"the second's",
                                             "box: 选中的短信中有1条已被另一程序重发或删除，未再重发。"}));
  EXPECT_EQ(Ids(Q(w).listSending()), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace smsqueue_test
