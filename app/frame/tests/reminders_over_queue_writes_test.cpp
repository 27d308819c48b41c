// The customer page's reminders while the SMS queue's writer stores on a
// slow disk: with its commit held, the reminders shown again count nothing
// of the customers on the user's thread and wait for nothing; the counts
// kept show until the count off the user's thread has read the file, with
// a change another program made to the customers meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "app/frame/tests/main_panel_fixture.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "platform/data/database.h"
#include "records/customer_page.h"
#include "records/daily_reminders.h"
#include "records/tests/whole_reminder_counts.h"

namespace {

using apptest::WaitsSeen;
using recordtest::WholeCounts;

using paneltest::MainPanelTest;
using paneltest::Pump;

// Holds the queue's writer at a job of the test's: it stores a queue row
// through the writer's connection, then holds the file as its next commit
// does on a slow disk (no other connection reads it meanwhile), until let
// go. Each step waits for the test's word, so that the main connection can
// look at the file between the row's commit and the hold.
class HeldCommit {
 public:
  HeldCommit(dlg_ShortMsgDengDai& window, std::string file) : state_(std::make_shared<State>()) {
    state_->file = std::move(file);
    Q(window).Submit(
        [state = state_](CDbManager* db) {
          db->Execute("insert into 短信发送队列 (先生,小姐,号码,内容) values ('王','李','13900000009','A')");
          state->Reach(State::kStored);
          state->WaitFor(State::kHoldWanted);
          apptest::OtherConnection disk(state->file);
          disk.Exec(u8"BEGIN EXCLUSIVE");
          state->Reach(State::kHeld);
          state->WaitFor(State::kLetGo);
          disk.Exec(u8"ROLLBACK");
        },
        {});
  }
  ~HeldCommit() { state_->Reach(State::kLetGo); }
  HeldCommit(const HeldCommit&) = delete;
  HeldCommit& operator=(const HeldCommit&) = delete;

  // The row is stored; the writer waits before holding the file.
  bool Stored() { return state_->WaitFor(State::kStored); }
  // The file is held once this returns true.
  bool Hold() {
    state_->Reach(State::kHoldWanted);
    return state_->WaitFor(State::kHeld);
  }
  void LetGo() { state_->Reach(State::kLetGo); }

 private:
  struct State {
    enum Stage { kNone, kStored, kHoldWanted, kHeld, kLetGo };
    std::string file;
    std::mutex mutex;
    std::condition_variable changed;
    Stage stage = kNone;
    void Reach(Stage s) {
      std::lock_guard<std::mutex> guard(mutex);
      if (stage < s) stage = s;
      changed.notify_all();
    }
    // Bounded, so that a user's thread that waited fails the test instead
    // of hanging it.
    bool WaitFor(Stage s) {
      std::unique_lock<std::mutex> lock(mutex);
      return changed.wait_for(lock, std::chrono::seconds(60), [&] { return stage >= s; });
    }
  };
  std::shared_ptr<State> state_;
};

class RemindersOverQueueWritesTest : public MainPanelTest {
 protected:
  std::string File() const { return root_ + "/prog/data/db.mdb"; }
  dlg_meiritixing* Reminders() {
    dlg_clientdata* page = ZV_Common::Singleton<dlg_clientdata>::InstancePtr();
    return page ? page->m_pRemindersPane : nullptr;
  }
  std::string Shooting() {
    CString text;
    Reminders()->m_btnShooting.GetWindowText(text);
    return text.GetString();
  }
  // Every job given to the queue's writer has ended, its end looked at
  // while this thread held nothing of the main connection. (A job that
  // ends while the user's thread runs a statement cannot look: the next
  // job's counts are then read again, on the safe side.)
  void WriterEndsAlone() {
    Q(*panel_->m_pQueueWindow).WaitForWriter();
    Pump();
  }
  // A job of its own ended alone, and the pane shows its counts current
  // from there, counted again off the user's thread where they were not.
  void WriterSettled() {
    Q(*panel_->m_pQueueWindow).Submit({}, {});
    WriterEndsAlone();
    panel_->SelectTab(dlg_main::kTabCustomers);
    Pump();
  }
};

// The writer's commit held after a row of the queue it stored, with or
// without another program's change to the customers before: the customer
// page shown again shows the counts kept, without a wait and without a
// count of the customers on the user's thread; once the writer's job has
// ended, the page shown again has them counted off the user's thread, and
// shows them current, with the other program's change.
TEST_F(RemindersOverQueueWritesTest, TheWritersHeldCommitLeavesTheRemindersShownWithoutAWait) {
  OpenFrame();
  Pump();
  panel_->SelectTab(dlg_main::kTabCustomers);
  ASSERT_NE(Reminders(), nullptr);
  ASSERT_TRUE(Reminders()->IsWindowVisible());
  ASSERT_NE(panel_->m_pQueueWindow, nullptr);
  int added = 0;
  for (bool otherProgram : {false, true}) {
    SCOPED_TRACE(otherProgram);
    WriterSettled();
    ASSERT_TRUE(Reminders()->ShowsCurrentCounts());
    const std::string before = Shooting();
    WholeCounts counted;
    {
      WaitsSeen waits;
      if (otherProgram) {
        apptest::OtherConnection(File()).Exec(u8"insert into list (拍摄日期,照片情况) values ('2026-05-07',0)");
        ++added;
      }
      HeldCommit held(*panel_->m_pQueueWindow, File());
      ASSERT_TRUE(held.Stored());
      // The main connection looks at the file, as at the window's tick:
      // its data version moved.
      g_pDb->DataVersion();
      ASSERT_TRUE(held.Hold());
      panel_->SelectTab(dlg_main::kTabCustomers);
      EXPECT_EQ(Shooting(), before) << "the counts kept";
      EXPECT_FALSE(Reminders()->ShowsCurrentCounts());
      EXPECT_EQ(counted.Count(), 0);
      EXPECT_FALSE(waits.Waited()) << "the user's thread waited for the writer's commit";
      held.LetGo();
    }
    WriterSettled();
    EXPECT_TRUE(Reminders()->ShowsCurrentCounts());
    EXPECT_EQ(counted.Count(), 0) << "the customers counted on the user's thread";
    EXPECT_EQ(Shooting(), "有 " + std::to_string(added) + " 个拍照客户 [察看]");
  }
}

}  // namespace
