// The version check as start-up runs it: through the global manager.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>

#include "app/app_globals.h"
#include "app/db_manager.h"
#include "app/db_schema.h"
#include "app/tests/db_test_support.h"
#include "platform/base/codepage.h"

namespace {

using apptest::QueryText;

class ManagerVersionCheck : public ::testing::Test {
 protected:
  void SetUp() override { g_strDbVersion = "未知版本"; }
  void TearDown() override {
    delete g_pDb;
    g_pDb = nullptr;
    g_strDbVersion = "未知版本";
  }
  // Builds a database from a script, opens it in the global manager.
  std::string Open(const char* script, const char* version) {
    std::string file = dir_.File("db.mdb");
    EXPECT_TRUE(apptest::CopyOfScriptDatabase(script, file));
    g_pDb = new CDbManager;
    EXPECT_EQ(g_pDb->Open(file.c_str(), kDbPassword), 1);
    g_pDb->Execute(CString("UPDATE dbset SET 值='") + version + "' WHERE 变量名='版本'");
    EXPECT_TRUE(g_pDb->LastSucceeded());
    return file;
  }
  static std::string VersionRow(const std::string& file) {
    platform::data::DbError err;
    auto db = platform::data::Database::Open(file, kDbPassword, &err);
    return db ? QueryText(*db, "select * from dbset where 变量名='版本'", "值") : "<cannot open>";
  }

  apptest::TempDir dir_;
};

TEST_F(ManagerVersionCheck, UpgradesAnOldDatabase) {
  std::string file = Open("schema-6.7.1.jet.sql", "6.7.1");
  EXPECT_EQ(CheckDatabaseVersion(), "");
  EXPECT_STREQ(g_strDbVersion, "7.0.2.2");
  delete g_pDb;
  g_pDb = nullptr;
  EXPECT_EQ(VersionRow(file), "7.0.2.2");
}

// The names of the indexes a database file holds (those made by a statement).
std::set<std::string> IndexesOf(const std::string& file) {
  platform::data::DbError err;
  auto db = platform::data::Database::Open(file, kDbPassword, &err);
  std::set<std::string> names;
  sqlite3_stmt* st = nullptr;
  if (!db || sqlite3_prepare_v2(db->Handle(), "select name from sqlite_master where type='index' and sql is not null",
                                -1, &st, nullptr) != SQLITE_OK)
    return names;
  while (sqlite3_step(st) == SQLITE_ROW) names.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return names;
}

// An old database gains, in the upgrade, every index the schema has gained
// since; start-up makes those an upgraded database still lacks.
TEST_F(ManagerVersionCheck, TheUpgradeMakesTheIndexesTheSchemaGained) {
  const std::string old = dir_.File("old.mdb"), current = dir_.File("current.mdb");
  ASSERT_TRUE(apptest::CopyOfScriptDatabase("schema-6.7.1.jet.sql", old));
  ASSERT_TRUE(apptest::CopyOfScriptDatabase("schema.jet.sql", current));
  std::set<std::string> gained;
  const std::set<std::string> before = IndexesOf(old), wanted = IndexesOf(current);
  std::set_difference(wanted.begin(), wanted.end(), before.begin(), before.end(), std::inserter(gained, gained.end()));
  ASSERT_FALSE(gained.empty());

  std::string file = Open("schema-6.7.1.jet.sql", "6.7.1");
  EXPECT_EQ(CheckDatabaseVersion(), "");
  std::set<std::string> after = IndexesOf(file);
  for (const std::string& name : gained) EXPECT_EQ(after.count(name), 1u) << name;

  // One lost later is made again at the next start; the others are found
  // in place.
  g_pDb->Execute(CString("drop index ") + platform::Utf8ToGbk(*gained.begin()).c_str() + " on list");
  ASSERT_TRUE(g_pDb->LastSucceeded()) << g_pDb->LastErrorText().GetString();
  ASSERT_EQ(IndexesOf(file).count(*gained.begin()), 0u);
  EnsureFilterIndexes();
  after = IndexesOf(file);
  for (const std::string& name : gained) EXPECT_EQ(after.count(name), 1u) << name;
}

// The current schema with an old version row: every statement finds its
// column or table in place, and the upgrade still completes.
TEST_F(ManagerVersionCheck, ExistingColumnsCountAsDone) {
  std::string file = Open("schema.jet.sql", "6.7.1");
  EXPECT_EQ(CheckDatabaseVersion(), "");
  delete g_pDb;
  g_pDb = nullptr;
  EXPECT_EQ(VersionRow(file), "7.0.2.2");
}

TEST_F(ManagerVersionCheck, RefusedStepKeepsTheVersion) {
  std::string file = Open("schema-6.7.1.jet.sql", "6.7.1");
  g_pDb->Execute("DROP TABLE 短信发送队列");
  EXPECT_EQ(CheckDatabaseVersion(), "数据库升级失败!");
  delete g_pDb;
  g_pDb = nullptr;
  EXPECT_EQ(VersionRow(file), "6.7.2.0");
}

TEST_F(ManagerVersionCheck, NoManager) {
  EXPECT_EQ(CheckDatabaseVersion(), "数据库版本不匹配！");
  EXPECT_FALSE(WriteDatabaseVersion("7.0.2.2"));
}

}  // namespace
