// The reminders' kept counts: current while the main connection's data
// version stays the one they were counted at, whoever moved it (the SMS
// queue's writer, another program, the main connection itself); the
// user's thread only reads them, and a count on the counter's thread,
// which never waits for another program's lock, makes them current again.
#include "records/reminder_counts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/db_manager.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "platform/data/database.h"
#include "records/tests/reminders_counted.h"
#include "records/tests/whole_reminder_counts.h"

namespace {

using apptest::WaitsSeen;
using recordtest::CountEnded;
using recordtest::CountedReminders;
using recordtest::WholeCounts;

// The fixture's date, today.
const ReminderChoice& Today() {
  static const ReminderChoice today = ChooseReminderDate(2026, 5, 7, {2026, 5, 7});
  return today;
}

int ShootingOf(const int counts[kReminderKindCount]) { return counts[static_cast<int>(ReminderKind::Shooting)]; }

class ReminderCountsTest : public apptest::GlobalDbTest {
 protected:
  std::string File() const { return dir_.File("db.mdb"); }
  // A couple due for shooting today, stored by `db` (null: another program).
  void AddShooting(CDbManager* db = nullptr) {
    if (db) {
      db->Execute("insert into list (拍摄日期, 照片情况) values ('2026-05-07', 0)");
      ASSERT_TRUE(db->LastSucceeded());
    } else {
      ASSERT_TRUE(apptest::OtherConnection(File()).Exec(u8"insert into list (拍摄日期, 照片情况) values ('2026-05-07', 0)"));
    }
  }
  // A row of the SMS queue, stored through a connection of this program's
  // other than the main one, as the queue's writer stores it.
  void AddQueueRow() {
    CDbManager writer;
    ASSERT_EQ(writer.Open(File().c_str(), kDbPassword), 1);
    writer.Execute("insert into 短信发送队列 (先生,小姐,号码,内容) values ('王','李','13900000001','A')");
    ASSERT_TRUE(writer.LastSucceeded()) << writer.LastErrorText().GetString();
  }
  // Asks `asks` times for today's counts and waits for the count's end.
  static void AskAndWait(ReminderCounter& counter, int asks = 1) {
    for (int i = 0; i < asks; ++i) counter.Ask(Today(), nullptr, 0);
    ASSERT_TRUE(CountEnded([&] { return counter.Counting(); }));
  }
};

// Between two looks at today's counts, current at the first: what changed
// the file, what the user's thread reads at once (counting nothing), and
// what the counter's count makes of it.
TEST_F(ReminderCountsTest, TheUsersThreadReadsTheKeptCountsTheCounterCountsAnyChange) {
  struct Case {
    const char* what;
    std::function<void()> between;
    int asks;         // how often the counts are asked before the count ends
    int countsMade;   // the counts of the table made off the user's thread
    int added;        // the couples due for shooting it adds
  };
  const Case cases[] = {
      {"nothing", [] {}, 1, 0, 0},
      {"a row of the queue's writer", [this] { AddQueueRow(); }, 1, 1, 0},
      {"another program's change", [this] { AddShooting(); }, 1, 1, 1},
      {"the main connection's own change", [this] { AddShooting(g_pDb); }, 1, 1, 1},
      {"two changes, the counts asked three times",
       [this] {
         AddShooting();
         AddQueueRow();
       },
       3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int before[kReminderKindCount];
    ASSERT_EQ(CountedReminders(Today(), before), ReminderCountsRead::Current);
    c.between();
    WholeCounts counted;
    int shown[kReminderKindCount];
    EXPECT_EQ(KeptReminderCounts(Today(), shown), c.countsMade ? ReminderCountsRead::Kept : ReminderCountsRead::Current);
    EXPECT_EQ(ShootingOf(shown), ShootingOf(before));
    ReminderCounter counter;
    AskAndWait(counter, c.asks);
    int after[kReminderKindCount];
    EXPECT_EQ(KeptReminderCounts(Today(), after), ReminderCountsRead::Current);
    EXPECT_EQ(ShootingOf(after), ShootingOf(before) + c.added);
    EXPECT_EQ(counted.Count(), 0) << "counted on the user's thread";
    EXPECT_EQ(counted.Elsewhere(), c.countsMade);
  }
}

// Another program holds the file (a commit on a slow disk) after it
// changed it: the user's thread reads the counts kept of the same date, or
// none of a date not counted before, without a wait; the counter's count
// fails at once, leaving them as they were, and the next one asked once the
// file is free counts.
TEST_F(ReminderCountsTest, WhileTheFileIsHeldTheKeptCountsStandAndTheNextAskCounts) {
  int before[kReminderKindCount];
  ASSERT_EQ(CountedReminders(Today(), before), ReminderCountsRead::Current);
  AddShooting();
  // The main connection looked at the file since, as the pane does at a
  // tick: its data version moved.
  g_pDb->DataVersion();
  const ReminderChoice tomorrow = ChooseReminderDate(2026, 5, 8, {2026, 5, 7});
  apptest::OtherConnection holder(File());
  ASSERT_TRUE(holder.Exec(u8"BEGIN EXCLUSIVE"));
  ReminderCounter counter;
  {
    WaitsSeen waits;
    int shown[kReminderKindCount];
    EXPECT_EQ(KeptReminderCounts(Today(), shown), ReminderCountsRead::Kept);
    EXPECT_EQ(ShootingOf(shown), ShootingOf(before));
    EXPECT_EQ(KeptReminderCounts(tomorrow, shown), ReminderCountsRead::Unread);
    EXPECT_EQ(ShootingOf(shown), 0);
    AskAndWait(counter);
    EXPECT_EQ(KeptReminderCounts(Today(), shown), ReminderCountsRead::Kept);
    EXPECT_EQ(ShootingOf(shown), ShootingOf(before));
    EXPECT_FALSE(waits.Waited()) << "the user's thread waited for the other program's lock";
  }
  ASSERT_TRUE(holder.Exec(u8"ROLLBACK"));
  AskAndWait(counter);
  int after[kReminderKindCount];
  EXPECT_EQ(KeptReminderCounts(Today(), after), ReminderCountsRead::Current);
  EXPECT_EQ(ShootingOf(after), ShootingOf(before) + 1);
}

}  // namespace
