// A statement too long for the SQL buffer: the user is told, the failure is
// the manager's last outcome, and an action's transaction stores nothing.
#include "app/sql_fits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/card_levels.h"
#include "app/tests/global_db_fixture.h"
#include "platform/controls/msgbox.h"

namespace {

class SqlFitsTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
  }
  void TearDown() override {
    boxes_.reset();
    GlobalDbTest::TearDown();
  }
  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
};

TEST_F(SqlFitsTest, AStatementThatDoesNotFitIsToldAndFailsTheTransaction) {
  const std::string huge(kSqlBufferSize, 'x');
  EXPECT_TRUE(SqlFits(FormatSql("select * from 外景地 where 景点='%s'", "x")));
  EXPECT_TRUE(boxes_->Calls().empty());
  {
    CDbTransaction transaction(g_pDb);
    ASSERT_TRUE(transaction.IsOpen());
    Run("insert into 外景地 (景点) values ('古镇')");
    EXPECT_FALSE(SqlFits(FormatSql("delete from 外景地 where 景点='%s'", huge.c_str())));
    EXPECT_EQ(g_pDb->LastFailure(), DbFailure::StatementTooLong);
    EXPECT_FALSE(transaction.Commit());
  }
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "SQL语句过长，操作已取消!");
  EXPECT_EQ(Rows("select * from 外景地 where 景点='古镇'"), 0);
}

// The recount of a card whose number makes its statements too long stops
// before anything is written, and says why.
TEST_F(SqlFitsTest, ACardRecountWithAStatementTooLongWritesNothing) {
  const std::string number(kSqlBufferSize, '1');
  Run("insert into 会员卡 (卡号,卡名,积分) values ('1',  '金卡', 7)");
  RecomputeCardPoints(number.c_str(), "金卡");
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "SQL语句过长，操作已取消!");
  EXPECT_EQ(Value("select 积分 from 会员卡 where 卡号='1'", "积分"), "7");
}

}  // namespace
