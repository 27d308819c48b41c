// The reminders' kept counts over the SMS queue writer's jobs and over
// another connection's lock: the writer's own commits leave them in use,
// every other connection's change has the table counted again, and a count
// asked while the file is held gives what was kept without a wait.
#include "records/reminder_counts.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/db_manager.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "platform/afx/afx_sync.h"
#include "platform/data/database.h"
#include "records/tests/whole_reminder_counts.h"

namespace {

using apptest::WaitsSeen;
using recordtest::WholeCounts;

// The fixture's date, today.
const ReminderChoice& Today() {
  static const ReminderChoice today = ChooseReminderDate(2026, 5, 7, {2026, 5, 7});
  return today;
}

// A lock held by a thread of its own for as long as this lives, as a
// statement of another thread holds its connection's manager.
class HeldByAnotherThread {
 public:
  explicit HeldByAnotherThread(CCriticalSection& lock) {
    std::unique_lock<std::mutex> guard(mutex_);
    thread_ = std::thread([this, &lock] {
      CSingleLock held(&lock, TRUE);
      std::unique_lock<std::mutex> inner(mutex_);
      taken_ = true;
      changed_.notify_all();
      changed_.wait(inner, [this] { return letGo_; });
    });
    changed_.wait(guard, [this] { return taken_; });
  }
  ~HeldByAnotherThread() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      letGo_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool taken_ = false, letGo_ = false;
  std::thread thread_;
};

class ReminderCountsTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    writer_ = OpenWriter();
  }
  void TearDown() override {
    writer_.reset();
    GlobalDbTest::TearDown();
  }
  std::string File() const { return dir_.File("db.mdb"); }
  // A connection as the queue's writer opens it.
  std::unique_ptr<CDbManager> OpenWriter() const {
    auto db = std::make_unique<CDbManager>();
    EXPECT_EQ(db->Open(File().c_str(), kDbPassword), 1);
    return db;
  }
  // One job of a writer, storing a queue row; `during` runs inside it, once
  // the row is stored.
  static void Job(CDbManager* writer, const std::function<void()>& during = {}) {
    ReminderCountsOverQueueJob job(writer);
    // Opened again by its next job once closed, as the writer opens it.
    if (!writer->IsOpen()) {
      ASSERT_EQ(writer->Reopen(), 1);
    }
    writer->Execute("insert into 短信发送队列 (先生,小姐,号码,内容) values ('王','李','13900000001','A')");
    ASSERT_TRUE(writer->LastSucceeded()) << writer->LastErrorText().GetString();
    if (during) during();
  }
  // A job of the writer whose end finds the main connection held by a
  // statement of another thread.
  void JobEndingWhileTheMainConnectionIsBusy() {
    std::optional<HeldByAnotherThread> held;
    Job(writer_.get(), [&] { held.emplace(g_pDb->m_lock); });
  }
  // A couple due for shooting today, stored by `db` (null: another program).
  void AddShooting(CDbManager* db = nullptr) {
    if (db) {
      db->Execute("insert into list (拍摄日期, 照片情况) values ('2026-05-07', 0)");
      ASSERT_TRUE(db->LastSucceeded());
    } else {
      apptest::OtherConnection(File()).Exec(u8"insert into list (拍摄日期, 照片情况) values ('2026-05-07', 0)");
    }
  }
  static ReminderCountsRead Shooting(int* shooting) {
    int counts[kReminderKindCount];
    const ReminderCountsRead read = CountReminders(Today(), counts);
    *shooting = counts[static_cast<int>(ReminderKind::Shooting)];
    return read;
  }
  std::unique_ptr<CDbManager> writer_;
};

// Between two counts of today's reminders, with the kept counts current at
// the end of a job of the writer's: what happened, whether the second count
// counts the table again, and the couples due for shooting it adds.
TEST_F(ReminderCountsTest, TheWritersJobsLeaveTheKeptCountsInUseEveryOtherChangeIsCounted) {
  struct Case {
    const char* what;
    std::function<void()> between;
    int wholeCounts;
    int added;
  };
  const Case cases[] = {
      {"the writer's jobs alone",
       [this] {
         for (int i = 0; i < 3; ++i) Job(writer_.get());
       },
       0, 0},
      {"another program's change between two jobs",
       [this] {
         Job(writer_.get());
         AddShooting();
         Job(writer_.get());
       },
       1, 1},
      {"another program's change during a job", [this] { Job(writer_.get(), [this] { AddShooting(); }); }, 1, 1},
      {"another program's change after the last job",
       [this] {
         Job(writer_.get());
         AddShooting();
       },
       1, 1},
      {"the main connection's own change",
       [this] {
         Job(writer_.get());
         AddShooting(g_pDb);
         Job(writer_.get());
       },
       1, 1},
      {"a job whose end finds the main connection busy on another thread",
       [this] { JobEndingWhileTheMainConnectionIsBusy(); },
       1, 0},
      {"a job whose end finds the main connection busy, and the writer's next job",
       [this] {
         JobEndingWhileTheMainConnectionIsBusy();
         Job(writer_.get());
       },
       0, 0},
      {"another program's change after a job whose end finds the main connection busy",
       [this] {
         JobEndingWhileTheMainConnectionIsBusy();
         AddShooting();
         Job(writer_.get());
       },
       1, 1},
      {"the main connection's own change, in its transaction open at a job's end",
       [this] {
         std::optional<CDbTransaction> transaction;
         Job(writer_.get(), [&] {
           transaction.emplace(g_pDb);
           AddShooting(g_pDb);
         });
         ASSERT_TRUE(transaction->Commit());
         transaction.reset();
         Job(writer_.get());
       },
       1, 1},
      {"another program's change while the writer's connection was closed",
       [this] {
         writer_->Close();
         AddShooting();
         Job(writer_.get());
       },
       1, 1},
      {"another program's change before another writer's job",
       [this] {
         AddShooting();
         Job(OpenWriter().get());
       },
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Job(writer_.get());
    int before = 0;
    ASSERT_EQ(Shooting(&before), ReminderCountsRead::Current);
    ASSERT_EQ(Shooting(&before), ReminderCountsRead::Current);
    c.between();
    WholeCounts counted;
    int after = 0;
    EXPECT_EQ(Shooting(&after), ReminderCountsRead::Current);
    EXPECT_EQ(counted.Count(), c.wholeCounts);
    EXPECT_EQ(after, before + c.added);
    // Current now, whatever came before.
    EXPECT_EQ(Shooting(&after), ReminderCountsRead::Current);
    EXPECT_EQ(counted.Count(), c.wholeCounts);
  }
}

// A count asked while a job of the writer's is under way, its commit
// having moved the data version, counts nothing and gives the kept counts;
// the job's end tells whether another program changed the file meanwhile.
TEST_F(ReminderCountsTest, ACountDuringAJobGivesTheKeptCountsTheJobsEndTellsWhetherTheyHold) {
  for (bool otherProgram : {false, true}) {
    SCOPED_TRACE(otherProgram);
    Job(writer_.get());
    int before = 0;
    ASSERT_EQ(Shooting(&before), ReminderCountsRead::Current);
    WholeCounts counted;
    Job(writer_.get(), [&] {
      if (otherProgram) AddShooting();
      int during = 0;
      EXPECT_EQ(Shooting(&during), ReminderCountsRead::Kept);
      EXPECT_EQ(during, before);
      EXPECT_EQ(counted.Count(), 0);
    });
    int after = 0;
    EXPECT_EQ(Shooting(&after), ReminderCountsRead::Current);
    EXPECT_EQ(after, before + (otherProgram ? 1 : 0));
    EXPECT_EQ(counted.Count(), otherProgram ? 1 : 0);
  }
}

// Another program holds the file (a commit on a slow disk) after it
// changed it: the count does not wait. It gives the counts kept of the
// same date, or none of a date not counted before, and counts once the
// file is free again.
TEST_F(ReminderCountsTest, ACountWhileTheFileIsHeldGivesWhatWasKeptWithoutAWait) {
  int before = 0;
  ASSERT_EQ(Shooting(&before), ReminderCountsRead::Current);
  AddShooting();
  // The main connection looked at the file since, as the pane does at a
  // tick: its data version moved.
  g_pDb->DataVersion();
  const ReminderChoice tomorrow = ChooseReminderDate(2026, 5, 8, {2026, 5, 7});
  apptest::OtherConnection holder(File());
  ASSERT_TRUE(holder.Exec(u8"BEGIN EXCLUSIVE"));
  {
    WaitsSeen waits;
    int shooting = -1;
    EXPECT_EQ(Shooting(&shooting), ReminderCountsRead::Kept);
    EXPECT_EQ(shooting, before);
    int counts[kReminderKindCount];
    EXPECT_EQ(CountReminders(tomorrow, counts), ReminderCountsRead::Unread);
    EXPECT_EQ(counts[0], 0);
    EXPECT_FALSE(waits.Waited()) << "the count waited for the other program's lock";
  }
  ASSERT_TRUE(holder.Exec(u8"ROLLBACK"));
  int after = 0;
  EXPECT_EQ(Shooting(&after), ReminderCountsRead::Current);
  EXPECT_EQ(after, before + 1);
}

}  // namespace
