// Compacting the database from the menu while the SMS queue window holds a
// connection of its own to the file.
#include "app/frame/compact_database.h"

#include <gtest/gtest.h>

#include "app/frame/tests/main_panel_fixture.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"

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

}  // namespace
