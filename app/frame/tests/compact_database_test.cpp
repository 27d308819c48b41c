// Compacting the database from the menu while the SMS queue window holds a
// connection of its own to the file, and while its writer has a job under
// way.
#include "app/frame/compact_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/frame/tests/main_panel_fixture.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "controls/progress_dlg.h"

namespace {

using paneltest::MainPanelTest;

TEST_F(MainPanelTest, CompactionTakesTheQueueWindowsConnectionAwayAndGivesItBack) {
  Sql("insert into list (客户编号,先生姓名) values ('001','张三')");
  OpenFrame();
  dlg_ShortMsgDengDai* queue = panel_->m_pQueueWindow;
  CDbManager* queueDb = Q(*queue).db();
  ASSERT_NE(queueDb, nullptr);

  EXPECT_EQ(CompactProgramDatabase(), 1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"成功压缩数据库"});
  EXPECT_EQ(boxes_->Calls()[0].owner, panel_->m_hWnd);
  EXPECT_EQ(Q(*queue).db(), queueDb);
  EXPECT_TRUE(queueDb->IsOpen());
  EXPECT_EQ(Value("select * from list", "先生姓名"), "张三");

  // Another connection to the file: the compaction is refused, the file
  // stays as it was and both connections work again.
  boxes_->Clear();
  {
    CDbManager other;
    ASSERT_EQ(other.Open((root_ + "/prog/data/db.mdb").c_str(), kDbPassword), 1);
    EXPECT_EQ(CompactProgramDatabase(), 0);
  }
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"压缩数据库失败!"});
  EXPECT_EQ(Q(*queue).db(), queueDb);
  EXPECT_TRUE(queueDb->IsOpen());
  EXPECT_TRUE(g_pDb->IsOpen());
  EXPECT_EQ(Value("select * from list", "先生姓名"), "张三");
  EXPECT_TRUE(queue->EnqueueMessage("张三", "", "13800000000", "你好"));
}

// A job of the queue's writer under way (its commit on a slow disk): the
// compaction waits for it on the user's thread, and meanwhile the progress
// window says what it waits for. The job lasts until the window says so
// (10 s at most), as a slow commit would.
TEST_F(MainPanelTest, ACompactionWaitingForTheQueuesWriterSaysWhatItWaitsFor) {
  OpenFrame();
  dlg_ShortMsgDengDai* queue = panel_->m_pQueueWindow;
  paneltest::Pump();
  ASSERT_TRUE(g_pProgressDlg);
  const HWND window = g_pProgressDlg->m_hWnd, status = g_pProgressDlg->m_status.m_hWnd;
  const std::u16string waits = u"正在等待短信队列保存数据，之后压缩数据库";
  std::atomic<bool> started{false}, said{false};
  Q(*queue).Submit(
      [&](CDbManager*) {
        started = true;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!said && std::chrono::steady_clock::now() < limit) {
          WCHAR text[128] = {};
          ::InternalGetWindowText(status, text, 128);
          said = ::IsWindowVisible(window) && std::u16string(text) == waits;
          std::this_thread::yield();
        }
      },
      {});
  ASSERT_TRUE(queue->WriterWorking());
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!started && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
  ASSERT_TRUE(started);

  EXPECT_EQ(CompactProgramDatabase(), 1);
  EXPECT_TRUE(said) << "the compaction waited without saying what for";
  EXPECT_FALSE(g_pProgressDlg->IsWindowVisible());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"成功压缩数据库"});
  EXPECT_TRUE(Q(*queue).db()->IsOpen());
}

}  // namespace
