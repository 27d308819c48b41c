// The main panel with another program on its database file: the counts it
// keeps (the card page's quick queries, the reminders, the SMS queue's on
// the reminders' buttons) follow the other program's writes at the next
// page shown or the next tick of the queue window, and are not counted
// again while nothing changed; a database another program holds while the
// panel is made leaves the SMS queue working from the next tick on.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "app/frame/tests/main_panel_fixture.h"
#include "app/startup_data.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "cards/card_page.h"
#include "cards/card_search.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "records/customer_page.h"
#include "records/daily_reminders.h"

namespace {

using paneltest::MainPanelTest;
using paneltest::Pump;

class SharedDatabaseTest : public MainPanelTest {
 protected:
  std::string File() const { return root_ + "/prog/data/db.mdb"; }
  // One tick of the queue window's timer.
  void Tick() {
    platform::FakeClock::Advance(static_cast<uint64_t>(std::max(g_nSmsInterval, kMinSmsIntervalSeconds)) * 1000);
    Pump();
  }
  dlg_meiritixing* Reminders() {
    dlg_clientdata* page = ZV_Common::Singleton<dlg_clientdata>::InstancePtr();
    return page ? page->m_pRemindersPane : nullptr;
  }
  static std::string TextOf(CWnd& w) {
    CString text;
    w.GetWindowText(text);
    return text.GetString();
  }
  // The reminders' shooting count and the SMS buttons, as they read.
  std::string RemindersRead() {
    dlg_meiritixing* pane = Reminders();
    return TextOf(pane->m_btnShooting) + "|" + TextOf(pane->m_btnSmsWaiting) + "|" + TextOf(pane->m_btnSmsFailed);
  }
  std::string RedeemRead() { return TextOf(panel_->m_pCards->m_pFindDlg->m_btnRedeem); }
};

// Counts run by the statements they are made of: the reminders', the
// queue's and the card page's quick queries.
class CountStatements : public apptest::CountedStatements {
 public:
  CountStatements()
      : CountedStatements([](std::string_view statement) {
          return statement.substr(0, 15) == "select count(*)" || statement.find(" as n0") != std::string_view::npos;
        }) {}
};

// Another program adds customers due for shooting today, cards with points
// and messages it is sending, then has them sent: this program's card tab,
// shown next, counts its cards; the customer page, shown next, its
// customers and messages; and the queue window's next tick the messages
// gone. Shown again or ticking with nothing changed, nothing is counted.
TEST_F(SharedDatabaseTest, TheKeptCountsFollowAnotherProgramAtTheNextPageShownOrTick) {
  OpenFrame();
  Pump();
  panel_->SelectTab(dlg_main::kTabCards);
  panel_->SelectTab(dlg_main::kTabCustomers);
  ASSERT_NE(Reminders(), nullptr);
  ASSERT_TRUE(Reminders()->IsWindowVisible());
  EXPECT_EQ(RemindersRead(), "有 0 个拍照客户 [察看]|0 条待发|0 条失败");
  EXPECT_EQ(RedeemRead(), "有 0 张卡可以回馈 [察看]");

  apptest::OtherConnection other(File());
  other.Exec(u8"insert into list (客户编号,拍摄日期,照片情况) values ('000000701','2026-05-07',0),"
            u8"('000000702','2026-05-07',0)");
  other.Exec(u8"insert into 会员卡 (卡名,卡号,编号,积分) values ('银卡','000000701','1',5),('银卡','000000702','2',8)");
  // Two handed to the gateway by the other program, one that failed there.
  other.Exec(u8"insert into 短信发送队列 (先生,小姐,号码,内容,已失败) values ('','','13900000001','A',2),"
            u8"('','','13900000002','A',2),('','','13900000003','A',1)");
  panel_->SelectTab(dlg_main::kTabCards);
  EXPECT_EQ(RedeemRead(), "有 2 张卡可以回馈 [察看]");
  panel_->SelectTab(dlg_main::kTabCustomers);
  // The customers are counted off the user's thread, and shown once counted.
  Pump();
  EXPECT_EQ(RemindersRead(), "有 2 个拍照客户 [察看]|2 条待发|1 条失败");

  {
    CountStatements counts;
    panel_->SelectTab(dlg_main::kTabCards);
    panel_->SelectTab(dlg_main::kTabCustomers);
    Tick();
    EXPECT_EQ(counts.Count(), 0) << "nothing changed";
  }

  // The gateway took the other program's messages: the next tick shows it.
  other.Exec(u8"delete from 短信发送队列 where 已失败=2");
  Tick();
  EXPECT_EQ(RemindersRead(), "有 2 个拍照客户 [察看]|0 条待发|1 条失败");
}

// The queue's writer at work when the customer page is shown after another
// program queued messages: the reminders show at once the queue's counts
// last told, without waiting for the writer, and count the queue again once
// its work has ended, though nothing changed in the file since.
TEST_F(SharedDatabaseTest, QueueCountsToldWhileTheWriterWorksAreCountedAgainOnceItIsDone) {
  OpenFrame();
  Pump();
  panel_->SelectTab(dlg_main::kTabCustomers);
  ASSERT_NE(Reminders(), nullptr);
  ASSERT_EQ(TextOf(Reminders()->m_btnSmsWaiting), "0 条待发");
  apptest::OtherConnection other(File());
  other.Exec(u8"insert into 短信发送队列 (先生,小姐,号码,内容,已失败) values ('','','13900000001','A',2),"
            u8"('','','13900000002','A',2)");

  // The writer held at a job until the test lets it go.
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false, letGo = false;
  auto release = [&] {
    std::lock_guard<std::mutex> guard(mutex);
    letGo = true;
    changed.notify_all();
  };
  std::shared_ptr<void> releaseAtEnd(nullptr, [&](void*) { release(); });
  Q(*panel_->m_pQueueWindow)
      .Submit(
          [&](CDbManager*) {
            std::unique_lock<std::mutex> lock(mutex);
            entered = true;
            changed.notify_all();
            changed.wait(lock, [&] { return letGo; });
          },
          {});
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return entered; }));
  }
  panel_->SelectTab(dlg_main::kTabCards);
  panel_->SelectTab(dlg_main::kTabCustomers);
  EXPECT_EQ(TextOf(Reminders()->m_btnSmsWaiting), "0 条待发") << "the counts last told, at once";
  EXPECT_FALSE(Reminders()->ShowsCurrentCounts());

  release();
  Pump();
  EXPECT_EQ(TextOf(Reminders()->m_btnSmsWaiting), "2 条待发");
  EXPECT_TRUE(Reminders()->ShowsCurrentCounts());
}

// Another program holds the database while the panel is made: no box says
// that SMS will not work; the reminders' SMS buttons say that they could
// not be read. The first tick after the lock reads them, and the queue
// window works on its own connection again.
TEST_F(SharedDatabaseTest, ABusyDatabaseWhileThePanelIsMadeLeavesTheQueueWorkingFromTheNextTick) {
  // Two another program is sending, one that failed.
  Sql("insert into 短信发送队列 (先生,小姐,号码,内容,已失败) values ('','','13900000001','A',2)");
  Sql("insert into 短信发送队列 (先生,小姐,号码,内容,已失败) values ('','','13900000002','B',2)");
  Sql("insert into 短信发送队列 (先生,小姐,号码,内容,已失败) values ('','','13900000003','C',1)");
  {
    apptest::HeldDatabase held(File());
    OpenFrame();
    Pump();
    for (const std::string& box : BoxTexts()) EXPECT_EQ(box.find("短信"), std::string::npos) << box;
    ASSERT_NE(panel_->m_pQueueWindow, nullptr);
    EXPECT_EQ(Q(*panel_->m_pQueueWindow).db(), nullptr);
    ASSERT_NE(Reminders(), nullptr);
    EXPECT_EQ(TextOf(Reminders()->m_btnSmsWaiting), "? 条待发");
    EXPECT_EQ(TextOf(Reminders()->m_btnSmsFailed), "? 条失败");
  }
  Tick();
  EXPECT_NE(Q(*panel_->m_pQueueWindow).db(), nullptr);
  EXPECT_EQ(TextOf(Reminders()->m_btnSmsWaiting), "2 条待发");
  EXPECT_EQ(TextOf(Reminders()->m_btnSmsFailed), "1 条失败");
}

}  // namespace
