#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_globals.h"
#include "app/card_levels.h"
#include "app/costume_tree.h"
#include "app/db_presence.h"
#include "app/page_globals.h"
#include "app/startup/init_thread.h"
#include "app/startup_data.h"
#include "app/startup/startup_dlg.h"
#include "app/startup/tests/startup_fixture.h"
#include "contact/sms_http_client.h"
#include "platform/kernel/program_presence.h"
#include "platform/kernel/tests/store_testutil.h"
#include "records/staff_lists.h"

namespace {

// Runs the thread's body on the test's thread (no splash: statuses go
// nowhere) and tidies the shared data it made.
class InitThreadTest : public startuptest::ProgramFolderTest {
 protected:
  void TearDown() override {
    delete g_pSmsGateway;
    g_pSmsGateway = nullptr;
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    g_ScenicSpots.clear();
    DropProgramPresence();
    ProgramFolderTest::TearDown();
  }
  // true when the thread finished without a failure.
  bool RunThread() {
    auto vars = std::make_shared<ThreadVariables>();
    TaMS_InitThread(vars).run();
    EXPECT_TRUE(vars->isCanceled()) << "the thread always ends done";
    return !vars->m_bAbort;
  }
  std::string Value(const char* sql, const char* column) {
    g_pDb->Query(sql);
    if (g_pDb->GetRecordCount() < 1) return "<no row>";
    CString v;
    g_pDb->GetFieldString(column, &v);
    return v.GetString();
  }
};

TEST_F(InitThreadTest, FreshFolderIsSeededFromTheTemplateAndLoaded) {
  AddTemplate();
  ASSERT_TRUE(RunThread());
  EXPECT_TRUE(std::filesystem::exists(File("data/db.mdb")));
  ASSERT_NE(g_pDb, nullptr);
  EXPECT_TRUE(g_pDb->IsOpen());
  EXPECT_NE(g_szSql, nullptr);
  EXPECT_STREQ(g_strDbVersion, "7.0.2.2");
  ASSERT_NE(g_pStaffLists, nullptr);
  EXPECT_EQ(g_pStaffLists[0].nCount, 0);  // filled later by the customer page
  ASSERT_NE(g_pCostumeTree, nullptr);
  ASSERT_NE(g_pSmsGateway, nullptr);
  EXPECT_EQ(g_nSmsModemPort, -1);
  EXPECT_NE(g_hHandCursor, nullptr);
  EXPECT_EQ(g_CardLevels.m_nCount, 3);
}

TEST_F(InitThreadTest, ExistingDatabaseIsNeverOverwritten) {
  AddTemplate();
  ASSERT_TRUE(RunThread());
  g_pDb->Execute("insert into 外景地 (景点) values ('海边')");
  ASSERT_TRUE(g_pDb->LastSucceeded()) << g_pDb->LastErrorText().GetString();
  delete g_pDb;
  g_pDb = nullptr;
  TearDown();
  SetProgramFolderForTesting(folder_.c_str());
  ASSERT_TRUE(RunThread());
  ASSERT_EQ(g_ScenicSpots.size(), 1u);
  EXPECT_STREQ(g_ScenicSpots.front(), "海边");
}

TEST_F(InitThreadTest, SmsIntervalRowIsInsertedOnceWithTen) {
  AddTemplate();
  ASSERT_TRUE(RunThread());
  EXPECT_EQ(g_nSmsInterval, 10);
  EXPECT_EQ(Value("select * from dbset where 变量名='短信发送速度'", "值"), "10");
  g_pDb->Execute("update dbset set 值='10' where 变量名='短信发送速度'");
  g_nSmsInterval = 0;
  delete g_pDb;
  g_pDb = nullptr;
  TearDown();
  SetProgramFolderForTesting(folder_.c_str());
  ASSERT_TRUE(RunThread());
  EXPECT_EQ(g_nSmsInterval, 10);
  g_pDb->Query("select * from dbset where 变量名='短信发送速度'");
  EXPECT_EQ(g_pDb->GetRecordCount(), 1);
}

TEST_F(InitThreadTest, OptionFlagsReadTheirRowsAndZeroWhenMissing) {
  AddTemplate();
  ASSERT_TRUE(RunThread());
  g_pDb->Execute("update dbset set 值='1' where 变量名='打印凭证'");
  g_pDb->Execute("update dbset set 值='1' where 变量名='给推荐人短信'");
  g_pDb->Execute("delete from dbset where 变量名='打印小票'");
  g_bPrintReceipt = g_bPrintVoucher = g_bPrintOrder = g_bSmsToReferrer = 7;
  delete g_pDb;
  g_pDb = nullptr;
  TearDown();
  SetProgramFolderForTesting(folder_.c_str());
  ASSERT_TRUE(RunThread());
  EXPECT_EQ(g_bPrintReceipt, 0);
  EXPECT_EQ(g_bPrintVoucher, 1);
  EXPECT_EQ(g_bPrintOrder, 0);
  EXPECT_EQ(g_bSmsToReferrer, 1);
}

// Messages a stopped program had handed over to the gateway are marked
// unconfirmed behind the splash, so that the queue window made with the main
// window has none to mark; waiting and failed rows keep their states. While
// another program runs on the file they may be its own, out at the gateway
// now: a start then leaves them, and the start after it, alone, marks them.
TEST_F(InitThreadTest, MessagesHandedOverWhenTheProgramStoppedAreUnconfirmedAtStart) {
  AddTemplate();
  ASSERT_TRUE(RunThread());
  for (int state : {0, 1, 2, 2})
    g_pDb->Execute(("insert into 短信发送队列 (号码,内容,已失败) values ('13900000001','A'," + std::to_string(state) + ")").c_str());
  auto restart = [&] {
    delete g_pDb;
    g_pDb = nullptr;
    TearDown();
    SetProgramFolderForTesting(folder_.c_str());
    return RunThread();
  };
  {
    platform::ProgramPresence otherDesk(File("data/db.mdb"));
    ASSERT_TRUE(restart());
    EXPECT_EQ(Value("select count(*) as n from 短信发送队列 where 已失败=2", "n"), "2");
    // This start is present from its open on.
    EXPECT_TRUE(otherDesk.OthersPresent());
  }
  ASSERT_TRUE(restart());
  EXPECT_EQ(Value("select count(*) as n from 短信发送队列 where 已失败=2", "n"), "0");
  EXPECT_EQ(Value("select count(*) as n from 短信发送队列 where 已失败=3", "n"), "2");
  EXPECT_EQ(Value("select count(*) as n from 短信发送队列 where 已失败 in (0,1)", "n"), "2");
}

TEST_F(InitThreadTest, DatabaseThatCannotBeOpenedFails) {
  // No template, so nothing to seed from: the database is missing.
  startuptest::ClockPusher clock;
  EXPECT_FALSE(RunThread());
  EXPECT_GE(clock.Elapsed(), 3000u);
  EXPECT_FALSE(std::filesystem::exists(File("data/db.mdb")));
}

TEST_F(InitThreadTest, NewerDatabaseIsRefused) {
  AddTemplate();
  ASSERT_TRUE(RunThread());
  g_pDb->Execute("update dbset set 值='9.0.0.0' where 变量名='版本'");
  delete g_pDb;
  g_pDb = nullptr;
  TearDown();
  SetProgramFolderForTesting(folder_.c_str());
  startuptest::ClockPusher clock;
  EXPECT_FALSE(RunThread());
  EXPECT_GE(clock.Elapsed(), 3000u);
}

// A database file cut to nothing (or to a byte) is no database: the start
// fails at the open, which says so, instead of reading it as an empty
// database of the wrong version; the file is left for the user.
TEST_F(InitThreadTest, EmptyDatabaseFileFailsAtTheOpen) {
  AddTemplate();
  std::filesystem::create_directories(File("data"));
  for (const char* contents : {"", "S"}) {
    SCOPED_TRACE(std::string("bytes: ") + contents);
    std::ofstream(File("data/db.mdb"), std::ios::binary | std::ios::trunc) << contents;
    {
      startuptest::ClockPusher clock;
      EXPECT_FALSE(RunThread());
    }
    ASSERT_NE(g_pDb, nullptr);
    EXPECT_FALSE(g_pDb->IsOpen());
    EXPECT_EQ(g_pDb->LastFailure(), DbFailure::NotADatabase);
    EXPECT_EQ(std::filesystem::file_size(File("data/db.mdb")), std::strlen(contents));
    TearDown();
    SetProgramFolderForTesting(folder_.c_str());
  }
}

// The seed copy appears whole or not at all; what a start killed during
// the copy left is removed by the next start, with or without a database.
TEST_F(InitThreadTest, SeedingRemovesWhatAKilledStartLeft) {
  AddTemplate();
  std::filesystem::create_directories(File("data"));
  auto bytes = [](const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  for (bool databaseThere : {false, true}) {
    SCOPED_TRACE(databaseThere ? "database there" : "no database yet");
    std::string leftover = File("data/db.mdb.tmp." + std::to_string(storetest::DeadPid()));
    std::ofstream(leftover) << "half a copy";
    SeedDatabase();
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(bytes(File("data/db.mdb")) == bytes(File(kDbTemplateFile)));
  }
}

}  // namespace
