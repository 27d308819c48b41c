#include "app/db_schema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/tests/db_test_support.h"
#include "platform/data/database.h"
#include "platform/kernel/clock.h"

namespace {

using apptest::BuildDatabase;
using apptest::EngineConnection;
using apptest::Exec;
using apptest::QueryText;
using apptest::SchemaOf;

TEST(DbVersion, ParseAndPack) {
  struct Case {
    const char* text;
    int count;
    uint32_t packed;
  } cases[] = {{"7.0.2.2", 4, 0x07000202}, {"6.7.1", 3, 0x06070100}, {"07.0.2.2", 4, 0x07000202},
               {"7.0", 2, 0x07000000},     {"", 0, 0},               {"abc", 0, 0},
               {"255.1.0.300", 4, 0xFF01002C}, {"6.7.2.0", 4, 0x06070200}};
  for (const auto& c : cases) {
    int parts[4];
    EXPECT_EQ(ParseVersion(c.text, parts), c.count) << c.text;
    EXPECT_EQ(PackVersion(parts), c.packed) << c.text;
  }
  const int a[4] = {6, 7, 2, 0}, b[4] = {7, 0, 2, 1};
  EXPECT_LT(PackVersion(a), PackVersion(b));
}

// Records the statements that ran and can refuse one of them.
class RecordingConnection : public EngineConnection {
 public:
  using EngineConnection::EngineConnection;
  SchemaExec Execute(const CString& sql) override {
    statements.emplace_back(sql.GetString());
    if (!failOn.empty() && statements.back().find(failOn) != std::string::npos) return SchemaExec::Failed;
    return EngineConnection::Execute(sql);
  }
  // The versions written, in order.
  std::vector<std::string> VersionWrites() const {
    const std::string prefix = "UPDATE dbset SET 值='";
    std::vector<std::string> v;
    for (const auto& s : statements)
      if (s.rfind(prefix, 0) == 0) v.push_back(s.substr(prefix.size(), s.find('\'', prefix.size()) - prefix.size()));
    return v;
  }
  std::vector<std::string> statements;
  std::string failOn;
};

class DbUpgrade : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    apptest::TempDir dir;
    std::string file = dir.File("current.db");
    ASSERT_TRUE(apptest::CopyOfScriptDatabase("schema.jet.sql", file));
    platform::data::DbError err;
    auto db = platform::data::Database::Open(file, kDbPassword, &err);
    ASSERT_TRUE(db);
    currentSchema_ = new std::string(SchemaOf(*db));
    // The comparison sees columns with their types, and the indexes.
    ASSERT_NE(currentSchema_->find(" 号码 LONGTEXT"), std::string::npos) << *currentSchema_;
    ASSERT_NE(currentSchema_->find(" 宝宝生日类型 TEXT(4)"), std::string::npos);
    ASSERT_NE(currentSchema_->find("index list_推荐人卡号 on list: 推荐人卡号"), std::string::npos);
  }
  static void TearDownTestSuite() { delete currentSchema_; }
  void SetUp() override { g_strDbVersion = "未知版本"; }
  void TearDown() override { g_strDbVersion = "未知版本"; }

  static const std::string& TemplateSchema() { return *currentSchema_; }
  // A copy of a script's database with the version row set to `version`,
  // or without one when it is null.
  std::unique_ptr<platform::data::Database> Make(const char* script, const char* version) {
    std::string file = dir_.File("db" + std::to_string(++n_) + ".db");
    EXPECT_TRUE(apptest::CopyOfScriptDatabase(script, file));
    platform::data::DbError err;
    auto db = platform::data::Database::Open(file, kDbPassword, &err);
    EXPECT_TRUE(db) << err.description;
    if (db && version) Exec(*db, std::string("UPDATE dbset SET 值='") + version + "' WHERE 变量名='版本'");
    if (db && !version) Exec(*db, "DELETE FROM dbset WHERE 变量名='版本'");
    return db;
  }
  static std::string Version(platform::data::Database& db) {
    return QueryText(db, "select * from dbset where 变量名='版本'", "值");
  }

  static std::string* currentSchema_;
  apptest::TempDir dir_;
  int n_ = 0;
};
std::string* DbUpgrade::currentSchema_ = nullptr;

// Versions that are refused or need nothing: no statement runs.
TEST_F(DbUpgrade, VersionsWithoutUpgrade) {
  struct Case {
    const char* version;  // null: no 版本 row
    const char* message;
    const char* dbVersionAfter;
  } cases[] = {
      {"7.0.2.2", "", "7.0.2.2"},
      {"07.0.2.2", "", "未知版本"},  // equal in value, written differently
      {"6.7.0", "数据库版本不匹配！", "未知版本"},
      {"7.0", "数据库版本不匹配！", "未知版本"},
      {"", "数据库版本不匹配！", "未知版本"},
      {"abc", "数据库版本不匹配！", "未知版本"},
      {nullptr, "数据库版本不匹配！", "未知版本"},
      {"7.0.3.0", "软件版本过低！", "未知版本"},
      {"8.0.0.0", "软件版本过低！", "未知版本"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version ? c.version : "(no row)");
    g_strDbVersion = "未知版本";
    auto db = Make("schema.jet.sql", c.version);
    ASSERT_TRUE(db);
    RecordingConnection conn(*db);
    EXPECT_EQ(CheckDatabaseVersion(conn), c.message);
    EXPECT_TRUE(conn.statements.empty());
    EXPECT_STREQ(g_strDbVersion, c.dbVersionAfter);
    EXPECT_EQ(Version(*db), c.version ? c.version : "<no row>");
  }
}

TEST_F(DbUpgrade, MissingSettingsTable) {
  auto db = Make("schema.jet.sql", "7.0.2.2");
  Exec(*db, "DROP TABLE dbset");
  EngineConnection conn(*db);
  EXPECT_EQ(CheckDatabaseVersion(conn), "数据库版本不匹配！");
}

// A 6.7.1 database with data: every step runs, in order, and the result is
// the current schema with the rows kept.
TEST_F(DbUpgrade, From671ToCurrent) {
  auto db = Make("schema-6.7.1.jet.sql", "6.7.1");
  ASSERT_TRUE(db);
  Exec(*db, "insert into list (客户编号,先生姓名,小姐姓名) values ('A001','张三','李四')");
  Exec(*db, "insert into list (客户编号,先生姓名,小姐姓名) values ('A002','王五','赵六')");
  Exec(*db, "insert into 短信发送队列 (先生,小姐,号码,内容,已失败) values ('张三','李四','13800000000','hi',0)");
  RecordingConnection conn(*db);
  EXPECT_EQ(CheckDatabaseVersion(conn), "");
  EXPECT_EQ(conn.VersionWrites(), (std::vector<std::string>{"6.7.2.0", "7.0.2.1", "7.0.2.2"}));
  EXPECT_EQ(Version(*db), "7.0.2.2");
  EXPECT_STREQ(g_strDbVersion, "7.0.2.2");
  EXPECT_EQ(SchemaOf(*db), TemplateSchema());

  EXPECT_EQ(QueryText(*db, "select count(*) as n from list where 先生生日类型='公历' and 小姐生日类型='公历' and 宝宝生日类型='公历'", "n"), "2");
  EXPECT_EQ(QueryText(*db, "select * from 短信发送队列", "号码"), "13800000000");
  EXPECT_EQ(QueryText(*db, "select * from 短信发送队列", "ID"), "1");
  // The numbers column now takes a long list of numbers.
  std::string many;
  for (int i = 0; i < 40; ++i) many += (i ? "," : "") + std::string("13800000000");
  Exec(*db, "insert into 短信发送队列 (号码) values ('" + many + "')");
  Exec(*db, "insert into 准顾客 (先生姓名,小姐姓名,先生手机,小姐手机) values ('甲','乙','1','2')");
  // The queue's time still comes from the table, at the clock's now.
  platform::FakeClock::Enable({2024, 5, 3, 10, 9, 30, 15, 0});
  Exec(*db, "insert into 短信发送队列 (号码,内容) values ('13900000000','x')");
  EXPECT_EQ(QueryText(*db, "select * from 短信发送队列 where 号码='13900000000'", "时间"), "2024-05-10 09:30:15");
  platform::FakeClock::Disable();

  // A second start finds the current version and changes nothing.
  RecordingConnection again(*db);
  EXPECT_EQ(CheckDatabaseVersion(again), "");
  EXPECT_TRUE(again.statements.empty());
}

// Databases part-way: only the missing steps run.
TEST_F(DbUpgrade, FromIntermediateVersions) {
  struct Case {
    const char* version;
    std::vector<std::string> writes;
  } cases[] = {{"6.7.2.0", {"7.0.2.1", "7.0.2.2"}},
               {"6.8.0.0", {"7.0.2.1", "7.0.2.2"}},
               {"7.0.2.1", {"7.0.2.2"}},
               {"7.0.2.0", {"7.0.2.1", "7.0.2.2"}}};
  const std::string& current = TemplateSchema();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // The birthday kinds are in place from 6.7.2.0 on; the numbers are memo
    // from 7.0.2.1 on; the prospects table comes with 7.0.2.2.
    auto db = Make("schema.jet.sql", c.version);
    ASSERT_TRUE(db);
    Exec(*db, "DROP TABLE 准顾客");
    if (c.writes.size() == 2) Exec(*db, "ALTER TABLE 短信发送队列 ALTER COLUMN 号码 TEXT(255)");
    Exec(*db, "insert into list (客户编号,先生生日类型) values ('B1','农历')");
    RecordingConnection conn(*db);
    EXPECT_EQ(CheckDatabaseVersion(conn), "");
    EXPECT_EQ(conn.VersionWrites(), c.writes);
    for (const auto& s : conn.statements) EXPECT_EQ(s.find("alter table list"), std::string::npos) << s;
    EXPECT_EQ(Version(*db), "7.0.2.2");
    EXPECT_EQ(SchemaOf(*db), current);
    EXPECT_EQ(QueryText(*db, "select * from list where 客户编号='B1'", "先生生日类型"), "农历");
  }
}

// A statement that finds its column or table already there counts as done.
TEST_F(DbUpgrade, AlreadyExistingCountsAsDone) {
  auto db = Make("schema.jet.sql", "6.7.1");  // current schema, old version row
  ASSERT_TRUE(db);
  RecordingConnection conn(*db);
  EXPECT_EQ(CheckDatabaseVersion(conn), "");
  EXPECT_EQ(conn.VersionWrites(), (std::vector<std::string>{"6.7.2.0", "7.0.2.1", "7.0.2.2"}));
  EXPECT_EQ(Version(*db), "7.0.2.2");
}

// Any other refusal stops the upgrade before the step's version is written;
// the next start resumes from the last version written and completes.
TEST_F(DbUpgrade, RefusedStatementStopsWithoutWritingItsVersion) {
  struct Case {
    const char* failOn;
    const char* versionLeft;
    const char* dbVersionLeft;
  } cases[] = {{"小姐生日类型 TEXT(4)", "6.7.1", "未知版本"},
               {"update list set", "6.7.1", "未知版本"},
               {"ALTER COLUMN", "6.7.2.0", "6.7.2.0"},
               {"create table 准顾客", "7.0.2.1", "7.0.2.1"},
               {"UPDATE dbset SET 值='7.0.2.1'", "6.7.2.0", "7.0.2.1"}};
  const std::string& current = TemplateSchema();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failOn);
    g_strDbVersion = "未知版本";
    auto db = Make("schema-6.7.1.jet.sql", "6.7.1");
    ASSERT_TRUE(db);
    RecordingConnection failing(*db);
    failing.failOn = c.failOn;
    EXPECT_EQ(CheckDatabaseVersion(failing), "数据库升级失败!");
    EXPECT_EQ(Version(*db), c.versionLeft);
    EXPECT_STREQ(g_strDbVersion, c.dbVersionLeft);

    RecordingConnection retry(*db);
    EXPECT_EQ(CheckDatabaseVersion(retry), "");
    EXPECT_EQ(Version(*db), "7.0.2.2");
    EXPECT_EQ(SchemaOf(*db), current);
  }
}

// Two programs start on one old file at once: the other one upgrades it
// whole, and its user enters a lunar birthday, after this one read the
// version and before its first step. This one makes no step again, so the
// step that sets every birthday type to 公历 does not undo the entry.
TEST_F(DbUpgrade, AStepAnotherProgramMadeMeanwhileIsNotMadeAgain) {
  auto db = Make("schema-6.7.1.jet.sql", "6.7.1");
  ASSERT_TRUE(db);
  platform::data::DbError err;
  auto other = platform::data::Database::Open(dir_.File("db" + std::to_string(n_) + ".db"), kDbPassword, &err);
  ASSERT_TRUE(other) << err.description;
  class OtherFirst : public RecordingConnection {
   public:
    OtherFirst(platform::data::Database& own, platform::data::Database& other)
        : RecordingConnection(own), other_(other) {}
    bool BeginStep() override {
      if (!otherDone_) {
        otherDone_ = true;
        EngineConnection theirs(other_);
        EXPECT_EQ(CheckDatabaseVersion(theirs), "");
        Exec(other_, "insert into list (客户编号,先生生日类型) values ('B1','农历')");
      }
      return RecordingConnection::BeginStep();
    }

   private:
    platform::data::Database& other_;
    bool otherDone_ = false;
  } conn(*db, *other);
  EXPECT_EQ(CheckDatabaseVersion(conn), "");
  EXPECT_TRUE(conn.VersionWrites().empty());
  EXPECT_EQ(Version(*db), "7.0.2.2");
  EXPECT_STREQ(g_strDbVersion, "7.0.2.2");
  EXPECT_EQ(QueryText(*db, "select * from list where 客户编号='B1'", "先生生日类型"), "农历");
}

// A database the engine cannot upgrade (here: no customer table) ends the
// start instead of being marked current.
TEST_F(DbUpgrade, RealRefusalFromTheEngine) {
  auto db = Make("schema-6.7.1.jet.sql", "6.7.1");
  ASSERT_TRUE(db);
  Exec(*db, "DROP TABLE list");
  EngineConnection conn(*db);
  EXPECT_EQ(CheckDatabaseVersion(conn), "数据库升级失败!");
  EXPECT_EQ(Version(*db), "6.7.1");
}

// The template carries the rows the program reads at start and later.
TEST_F(DbUpgrade, TemplateRows) {
  auto db = Make("schema.jet.sql", "7.0.2.2");
  ASSERT_TRUE(db);
  struct Row {
    const char* key;
    const char* value;  // null: any value
  } rows[] = {{"版本", "7.0.2.2"}, {"打印小票", nullptr},    {"打印凭证", nullptr},
              {"打印订单", nullptr}, {"给推荐人短信", nullptr}, {"重新计算积分", "0"},
              {"需要重算升级", nullptr}, {"比率", nullptr}};
  for (const auto& r : rows) {
    std::string v = QueryText(*db, std::string("select * from dbset where 变量名='") + r.key + "'", "值");
    EXPECT_NE(v, "<no row>") << r.key;
    if (r.value) {
      EXPECT_EQ(v, r.value) << r.key;
    }
  }
  EXPECT_GT(std::atoi(QueryText(*db, "select * from dbset where 变量名='比率'", "值").c_str()), 0);
  EXPECT_EQ(QueryText(*db, "select * from dbset where 变量名='短信发送速度'", "值"), "<no row>");
  EXPECT_EQ(QueryText(*db, "select * from admin where user='admin' and pass='ptkq5140'", "权限"), "31");
  // Card levels never include the reserved referrer name.
  EXPECT_EQ(QueryText(*db, "select count(*) as n from 升级需求 where 卡名='推荐人'", "n"), "0");
  EngineConnection conn(*db);
  EXPECT_EQ(CheckDatabaseVersion(conn), "");
}

}  // namespace
