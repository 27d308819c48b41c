// The database manager over a real encrypted file: the calling idioms of
// the pages, the outcome of failed statements and writes, the bounded SQL
// buffer, the dialect statements the pages and the upgrade use, and
// compaction.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "app/ado_database.h"
#include "app/ado_recordset.h"
#include "app/db_manager.h"
#include "platform/data/database.h"
#include "platform/data/sqlquote.h"
#include "platform/data/tests/test_support.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/tests/store_testutil.h"

namespace {

const char* kPassword = "ferned372";

class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    char tmpl[] = "/tmp/tams-dbm-XXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = (dir_ + "/db.mdb").c_str();
    ASSERT_EQ(CreateJetDatabase(path_, kPassword), 1);
    ASSERT_EQ(db_.Open(path_, kPassword), 1);
    Run("create table list (ID COUNTER PRIMARY KEY, 客户编号 TEXT(20), 先生姓名 TEXT(10), 套系金额 LONG, "
        "已付 YESNO, 时间 DATETIME, 咨询日期 TEXT(10), 备注 MEMO)");
    AllocateSqlBuffer();
  }
  void TearDown() override {
    db_.Close();
    FreeSqlBuffer();
    std::filesystem::remove_all(dir_);
  }
  void Run(const char* sql) {
    db_.Execute(sql);
    ASSERT_TRUE(db_.LastSucceeded()) << sql << "\n" << db_.LastErrorText().GetString();
  }
  // Adds a row the way the pages do.
  CString Add(const char* number, const char* name, const char* date = "2024-01-05") {
    db_.Query("select top 1 * from list");
    std::strcpy(g_SqlFieldNames[0], "客户编号");
    std::strcpy(g_SqlFieldNames[1], "先生姓名");
    std::strcpy(g_SqlFieldNames[2], "咨询日期");
    g_SqlValues[0] = number;
    g_SqlValues[1] = name;
    g_SqlValues[2] = date;
    EXPECT_EQ(db_.AddRecord(g_SqlFieldNames, g_SqlValues, 3), 1);
    CString id;
    db_.GetFieldString("ID", &id);
    return id;
  }
  // The platform's fake clock at 2024-06-01 09:00 (now() follows it).
  static void FakeNowAt9OnJune1st() {
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 6;
    st.wDay = 1;
    st.wHour = 9;
    platform::FakeClock::Enable(st);
  }
  CString Field(const char* column) {
    CString v = "unchanged";
    db_.GetFieldString(column, &v);
    return v;
  }
  std::string Bytes() {
    std::ifstream f(path_.GetString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  bool Exists(const char* suffix) { return std::filesystem::exists(std::string(path_.GetString()) + suffix); }

  std::string dir_;
  CString path_;
  CDbManager db_;
};

TEST_F(Manager, AddOnEmptyAndFilledTableStandsOnTheNewId) {
  EXPECT_STREQ(Add("A1", "张三"), "1");
  EXPECT_TRUE(db_.LastSucceeded());
  EXPECT_STREQ(Add("A2", "李四"), "2");
  // n = 0 adds a row of defaults; an empty value is written as NULL.
  db_.Query("select top 1 * from list");
  EXPECT_EQ(db_.AddRecord(g_SqlFieldNames, g_SqlValues, 0), 1);
  EXPECT_STREQ(Field("ID"), "3");
  std::strcpy(g_SqlFieldNames[0], "先生姓名");
  g_SqlValues[0] = "";
  db_.Query("select top 1 * from list");
  db_.AddRecord(g_SqlFieldNames, g_SqlValues, 1);
  db_.Query("select count(*) as n from list where 先生姓名 is null");
  EXPECT_EQ(db_.GetFieldInt("n"), 2);
}

TEST_F(Manager, QueryCountReadMoveAndEdit) {
  Add("A1", "张三");
  Add("A2", "李四");
  Run("update list set 套系金额=0012, 已付=true, 时间=#2024-03-05 08:09:10# where 客户编号='A2'");
  db_.Query("select * from list order by ID");
  ASSERT_EQ(db_.GetRecordCount(), 2);
  EXPECT_STREQ(Field("先生姓名"), "张三");
  EXPECT_STREQ(Field("套系金额"), "");  // NULL
  EXPECT_STREQ(Field("已付"), "F");
  db_.MoveNext();
  EXPECT_EQ(db_.GetFieldInt("套系金额"), 12);
  EXPECT_STREQ(Field("已付"), "T");
  EXPECT_STREQ(Field("时间"), "2024-03-05 08:09:10");
  EXPECT_EQ(db_.GetFieldInt("咨询日期"), 2024);
  EXPECT_EQ(db_.GetFieldInt("先生姓名"), 0);
  EXPECT_STREQ(Field("没有这列"), "");
  db_.MoveNext();
  EXPECT_STREQ(Field("先生姓名"), "");  // past the last row
  db_.MoveNext();                       // harmless there

  db_.Query("SELECT * FROM list WHERE ID=2");
  std::strcpy(g_SqlFieldNames[0], "先生姓名");
  g_SqlValues[0] = "王五";
  EXPECT_EQ(db_.EditRecord(g_SqlFieldNames, g_SqlValues, 1), 1);
  EXPECT_TRUE(db_.LastSucceeded());
  db_.Query("SELECT * FROM list WHERE ID=99");
  EXPECT_EQ(db_.EditRecord(g_SqlFieldNames, g_SqlValues, 1), 1);
  EXPECT_FALSE(db_.LastSucceeded());  // no row to edit
  db_.Query("select 先生姓名 from list where ID=2");
  EXPECT_STREQ(Field("先生姓名"), "王五");
}

TEST_F(Manager, NestedQueryReplacesTheRowsBeingRead) {
  Add("A1", "张三");
  Add("A2", "李四");
  db_.Query("select * from list order by ID");
  ASSERT_EQ(db_.GetRecordCount(), 2);
  db_.Query("select * from list where ID=2");
  EXPECT_STREQ(Field("先生姓名"), "李四");
  EXPECT_EQ(db_.GetRecordCount(), 1);
  db_.Execute("update list set 套系金额=1");
  EXPECT_EQ(db_.GetRecordCount(), 0);
  EXPECT_STREQ(Field("先生姓名"), "unchanged");
}

TEST_F(Manager, FailuresAreToldApart) {
  db_.Execute("alter table list add 先生姓名 TEXT(4)");
  EXPECT_EQ(db_.LastFailure(), DbFailure::AlreadyExists);
  db_.Execute("create table list (ID COUNTER PRIMARY KEY)");
  EXPECT_EQ(db_.LastFailure(), DbFailure::AlreadyExists);
  db_.Execute("select nothing from nowhere");
  EXPECT_EQ(db_.LastFailure(), DbFailure::NotFound);
  EXPECT_NE(db_.LastErrorText().Find("CADORecordset Error"), -1);
  EXPECT_EQ(db_.LastErrorText().Find("Query = select nothing"), 0);
  EXPECT_EQ(db_.GetRecordCount(), 0);
  EXPECT_EQ(db_.AddRecord(g_SqlFieldNames, g_SqlValues, 0), 0);
  db_.Execute("selec * from list");
  EXPECT_EQ(db_.LastFailure(), DbFailure::Other);

  // A text too long for its column is refused, and nothing of the row is
  // stored: the caller's retry with a shorter text adds it once.
  db_.Query("select top 1 * from list");
  std::strcpy(g_SqlFieldNames[0], "客户编号");
  std::strcpy(g_SqlFieldNames[1], "先生姓名");
  g_SqlValues[0] = "B1";
  g_SqlValues[1] = "一二三四五六七八九十十一";
  EXPECT_EQ(db_.AddRecord(g_SqlFieldNames, g_SqlValues, 2), 1);
  EXPECT_EQ(db_.LastFailure(), DbFailure::TextTooLong);
  EXPECT_NE(db_.LastErrorText().Find("too small"), -1);
  db_.Query("select * from list where 客户编号='B1'");
  EXPECT_EQ(db_.GetRecordCount(), 0);
  g_SqlValues[1] = "张三";
  db_.Query("select top 1 * from list");
  db_.AddRecord(g_SqlFieldNames, g_SqlValues, 2);
  EXPECT_TRUE(db_.LastSucceeded());
  db_.Query("select * from list where 客户编号='B1'");
  EXPECT_EQ(db_.GetRecordCount(), 1);

  // An edit with a refused value leaves the whole row as it was.
  db_.Query("select * from list where 客户编号='B1'");
  g_SqlValues[0] = "B2";
  g_SqlValues[1] = "一二三四五六七八九十十一";
  EXPECT_EQ(db_.EditRecord(g_SqlFieldNames, g_SqlValues, 2), 1);
  EXPECT_EQ(db_.LastFailure(), DbFailure::TextTooLong);
  db_.Query("select * from list where 客户编号='B1'");
  EXPECT_EQ(db_.GetRecordCount(), 1);
  EXPECT_STREQ(Field("先生姓名"), "张三");
}

TEST_F(Manager, ValueWithQuoteRoundTrips) {
  const char* name = "O'Neil";
  Add("Q1", name);
  FormatSql("select * from list where 先生姓名='%s'", platform::data::SqlEscape(name).c_str());
  db_.Query(g_szSql);
  ASSERT_EQ(db_.GetRecordCount(), 1);
  EXPECT_STREQ(Field("先生姓名"), name);
}

TEST_F(Manager, StatementThatDoesNotFitFailsInsteadOfRunningCut) {
  Add("A1", "张三");
  Add("A2", "李四");
  std::string pad(kSqlBufferSize, ' ');
  // Cut at the buffer's end this would be a DELETE of every row.
  EXPECT_FALSE(FormatSql("delete from list%s where ID=1", pad.c_str()));
  db_.Execute(g_szSql);
  EXPECT_EQ(db_.LastFailure(), DbFailure::StatementTooLong);
  char own[64];
  EXPECT_FALSE(FormatSqlInto(own, sizeof own, "delete from list%s", pad.c_str()));
  EXPECT_STREQ(own, "");
  db_.Query("select count(*) as n from list");
  EXPECT_EQ(db_.GetFieldInt("n"), 2);
  // An empty statement never reopens the previous one.
  db_.Query("");
  EXPECT_FALSE(db_.LastSucceeded());
  EXPECT_EQ(db_.GetRecordCount(), 0);
}

// Statements as the pages and the upgrade write them.
TEST_F(Manager, DialectStatementsOfThePages) {
  Add("A1", "张三", "2024-01-05");
  Add("A2", "李四", "2024-02-20");
  Add("A3", "王五", "1940-01-01");
  db_.Query("select * from list where cdate(咨询日期)>=cdate('2024-01-01') and cdate(咨询日期)<=cdate('2024-01-31') "
            "and 先生姓名 like '%张%'");
  EXPECT_EQ(db_.GetRecordCount(), 1);
  db_.Query("select * from list where 咨询日期 like '%-02-20'");
  EXPECT_EQ(db_.GetRecordCount(), 1);
  db_.Query("select top 2 * from list order by ID desc");
  EXPECT_EQ(db_.GetRecordCount(), 2);
  EXPECT_EQ(db_.GetFieldInt("ID"), 3);

  Run("alter table list add 先生生日类型 TEXT(4)");
  Run("update list set 先生生日类型='公历'");
  Run("create table 短信发送队列 (ID COUNTER PRIMARY KEY, 号码 TEXT(50), 时间 DATETIME)");
  Run("insert into 短信发送队列 (号码) values ('139')");
  Run("ALTER TABLE 短信发送队列 ALTER COLUMN 号码 Memo");
  Run("create table 准顾客(ID COUNTER PRIMARY KEY,先生姓名 string(20),小姐姓名 string(20),先生手机 string(30),"
      "小姐手机 string(30))");
  // now() follows the platform's fake clock.
  FakeNowAt9OnJune1st();
  Run("update 短信发送队列 set 时间=now()");
  platform::FakeClock::Disable();
  db_.Query("select * from 短信发送队列");
  EXPECT_STREQ(Field("时间"), "2024-06-01 09:00:00");
  EXPECT_STREQ(Field("号码"), "139");
}

// A date expression reads back as the same text as a Date/Time column
// holding the same value.
TEST_F(Manager, DateExpressionsReadAsDateColumnsDo) {
  Add("A1", "张三");
  FakeNowAt9OnJune1st();
  struct Case {
    const char* expression;
    const char* text;
  } cases[] = {
      {"now()", "2024-06-01 09:00:00"},
      {"date()", "2024-06-01 00:00:00"},
      {"#2024-03-05#", "2024-03-05 00:00:00"},
      {"#2024-03-05 08:09:10#", "2024-03-05 08:09:10"},
      {"DateAdd('m', 1, #2024-01-31#)", "2024-02-29 00:00:00"},
      {"DateSerial(2024, 13, 1)", "2025-01-01 00:00:00"},
      {"CDate('2024-3-5')", "2024-03-05 00:00:00"},
  };
  for (const Case& c : cases) {
    CString sql;
    sql.Format("update list set 时间=%s", c.expression);
    Run(sql);
    sql.Format("select 时间, %s as 表达式 from list", c.expression);
    db_.Query(sql);
    ASSERT_TRUE(db_.LastSucceeded()) << c.expression;
    EXPECT_STREQ(Field("时间"), c.text) << c.expression;
    EXPECT_STREQ(Field("表达式"), c.text) << c.expression;
  }
  platform::FakeClock::Disable();
}

TEST_F(Manager, NothingHappensBeforeASuccessfulOpen) {
  CDbManager none;
  none.Query("select * from list");
  EXPECT_EQ(none.GetRecordCount(), 0);
  EXPECT_EQ(none.GetFieldInt("ID"), 0);
  none.MoveNext();
  EXPECT_EQ(none.AddRecord(g_SqlFieldNames, g_SqlValues, 1), 0);
  EXPECT_EQ(none.CompactAndReopen(), 0);
  EXPECT_EQ(none.Open(path_, "wrong"), 0);
  EXPECT_EQ(none.LastFailure(), DbFailure::WrongPassword);
  EXPECT_EQ(none.GetRecordCount(), 0);
}

TEST_F(Manager, CompactionKeepsDataAndPasswordAndWaitsForOtherConnections) {
  Add("A1", "张三");
  CDbManager other;
  ASSERT_EQ(other.Open(path_, kPassword), 1);
  EXPECT_EQ(db_.CompactAndReopen(), 0);
  other.Close();
  db_.Query("select count(*) as n from list");
  EXPECT_EQ(db_.GetFieldInt("n"), 1);  // reopened after the refusal

  // What a killed compaction left goes with the next one.
  std::ofstream(std::string(path_.GetString()) + ".bak") << "left";
  std::ofstream(std::string(path_.GetString()) + ".bak.compacting") << "left";
  EXPECT_EQ(db_.CompactAndReopen(), 1);
  EXPECT_FALSE(Exists(".bak"));
  EXPECT_FALSE(Exists(".bak.compacting"));
  // ... or with the next open, if that comes first.
  db_.Close();
  std::ofstream(std::string(path_.GetString()) + ".bak.compacting") << "left";
  ASSERT_EQ(db_.Open(path_, kPassword), 1);
  EXPECT_FALSE(Exists(".bak.compacting"));
  db_.Query("select * from list");
  EXPECT_STREQ(Field("先生姓名"), "张三");
  CDbManager check;
  EXPECT_EQ(check.Open(path_, "other"), 0);
  EXPECT_EQ(check.Open(path_, kPassword), 1);

  // A compaction that cannot complete leaves the file as it was.
  db_.Close();
  check.Close();
  auto before = std::filesystem::file_size(path_.GetString());
  EXPECT_EQ(CompactDatabase(path_, "wrong"), 0);
  EXPECT_EQ(std::filesystem::file_size(path_.GetString()), before);
  EXPECT_EQ(db_.Open(path_, kPassword), 1);
}

// A second process in a write transaction: the compaction is refused with
// the file untouched, the transaction commits into the file this process
// reads next, and a later compaction keeps the row.
TEST_F(Manager, CompactionWaitsForAnotherProcesssTransaction) {
  Add("A1", "张三");
  storetest::Child child([&](storetest::LinePipe& parent) {
    platform::data::DbError err;
    auto db = platform::data::Database::Open(path_.GetString(), kPassword, &err);
    if (!db || sqlite3_exec(db->Handle(), "BEGIN; INSERT INTO list (ID) VALUES (77)", nullptr, nullptr, nullptr) !=
                   SQLITE_OK)
      return 1;
    parent.Say("pending");
    std::string line;
    parent.Hear(&line);
    return sqlite3_exec(db->Handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 2;
  });
  ASSERT_TRUE(child.HearUntil("pending"));
  std::string before = Bytes();
  EXPECT_EQ(db_.CompactAndReopen(), 0);
  EXPECT_NE(db_.LastErrorText().Find("in use by another program"), -1) << db_.LastErrorText().GetString();
  EXPECT_TRUE(Bytes() == before);
  EXPECT_TRUE(db_.IsOpen());
  child.Tell("commit");
  ASSERT_EQ(child.Wait(), 0);
  db_.Query("select * from list where ID=77");
  EXPECT_EQ(db_.GetRecordCount(), 1);
  EXPECT_EQ(db_.CompactAndReopen(), 1);
  db_.Query("select * from list order by ID");
  EXPECT_EQ(db_.GetRecordCount(), 2);
}

// A writer killed at random moments, while adding rows or compacting: every
// row it was told was stored is there once, the file stays sound, and the
// next open removes what a killed compaction left.
TEST_F(Manager, KilledWriterLosesNoAcknowledgedRow) {
  db_.Close();
  std::set<std::string> stored;
  storetest::RunKillTrials(
      16, 3, 150000,
      [&](storetest::LinePipe& parent) {
        CDbManager writer;
        if (!writer.Open(path_, kPassword)) return 1;
        for (int i = 1;; ++i) {
          if (i % 3 == 0 && writer.CompactAndReopen() == 1) parent.Say("compacted");
          CString number;
          number.Format("K%d-%d", static_cast<int>(getpid()), i);
          writer.Query("select top 1 * from list");
          std::strcpy(g_SqlFieldNames[0], "客户编号");
          g_SqlValues[0] = number;
          writer.AddRecord(g_SqlFieldNames, g_SqlValues, 1);
          if (writer.LastSucceeded()) parent.Say(number.GetString());
        }
        return 0;
      },
      [&](const std::vector<std::string>& acked) {
        for (auto& a : acked)
          if (a != "compacted") stored.insert(a);
        CDbManager check;
        ASSERT_EQ(check.Open(path_, kPassword), 1) << check.LastErrorText().GetString();
        EXPECT_FALSE(Exists(".bak"));
        EXPECT_FALSE(Exists(".bak.compacting"));
        for (auto& number : stored) {
          FormatSql("select * from list where 客户编号='%s'", number.c_str());
          check.Query(g_szSql);
          ASSERT_EQ(check.GetRecordCount(), 1) << number;
        }
        check.Close();
        EXPECT_EQ(platform::data::test::IntegrityOf(path_.GetString(), kPassword), "ok");
      });
}

// Why an open failed is told apart: another process's lock held past the
// busy time-out, a wrong password, a file that is no database.
TEST_F(Manager, OpenFailuresAreToldApart) {
  db_.Close();
  CString empty = (dir_ + "/empty.mdb").c_str();
  { std::ofstream(empty.GetString()); }
  CDbManager m;
  EXPECT_EQ(m.Open(empty, kPassword), 0);
  EXPECT_EQ(m.LastFailure(), DbFailure::NotADatabase);
  EXPECT_NE(m.LastErrorText().Find("Unrecognized database format"), -1);
  EXPECT_EQ(m.Open(path_, "wrong"), 0);
  EXPECT_EQ(m.LastFailure(), DbFailure::WrongPassword);
  EXPECT_EQ(m.Open((dir_ + "/missing.mdb").c_str(), kPassword), 0);
  EXPECT_EQ(m.LastFailure(), DbFailure::NotOpen);

  storetest::Child child([&](storetest::LinePipe& parent) {
    platform::data::DbError err;
    auto db = platform::data::Database::Open(path_.GetString(), kPassword, &err);
    if (!db || sqlite3_exec(db->Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    parent.Say("locked");
    std::string line;
    parent.Hear(&line);
    return 0;
  });
  ASSERT_TRUE(child.HearUntil("locked"));
  EXPECT_EQ(m.Open(path_, kPassword), 0);  // after the busy time-out
  EXPECT_EQ(m.LastFailure(), DbFailure::Locked);
  EXPECT_NE(m.LastErrorText().Find("database is locked"), -1) << m.LastErrorText().GetString();
  child.Tell("done");
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(m.Open(path_, kPassword), 1);
}

// The data version moves with every change to the file, whoever made it:
// this manager's own writes, another manager's of the program (the SMS
// queue window's), another program's. Reads leave it, and so does a look
// while another program holds the file, which is then not readable at
// once: its commit moves it afterwards.
TEST_F(Manager, TheDataVersionFollowsEveryChangeToTheFile) {
  Add("A1", "张三");
  CDbManager second;
  ASSERT_EQ(second.Open(path_, kPassword), 1);
  auto otherProgram = [&](const char* sql) {
    EXPECT_TRUE(platform::data::test::RunInAnotherProcess(path_.GetString(), kPassword, sql)) << sql;
  };
  const struct {
    const char* what;
    std::function<void()> act;
    bool moves;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a read", [&] { db_.Query("select * from list"); }, false},
      {"its own write", [&] { Run("update list set 先生姓名='李四'"); }, true},
      {"a read of the second manager", [&] { second.Query("select * from list"); }, false},
      {"a write of the second manager", [&] { second.Execute("update list set 套系金额=5"); }, true},
      {"another program's write", [&] { otherProgram("UPDATE list SET 套系金额=6"); }, true},
      {"another program's read", [&] { otherProgram("SELECT * FROM list"); }, false},
  };
  unsigned last = db_.DataVersion();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    const unsigned now = db_.DataVersion();
    EXPECT_EQ(now != last, c.moves);
    EXPECT_EQ(db_.DataVersion(), now);
    last = now;
  }

  platform::data::test::ProcessHoldingFile holder(path_.GetString(), kPassword, "UPDATE list SET 套系金额=7");
  ASSERT_TRUE(holder.Held());
  EXPECT_FALSE(second.ReadableNow());
  EXPECT_EQ(db_.DataVersion(), last);
  ASSERT_TRUE(holder.Commit());
  EXPECT_TRUE(second.ReadableNow());
  EXPECT_NE(db_.DataVersion(), last);
}

// A statement of exactly the buffer's capacity (its size less the NUL) runs;
// one byte more cannot have come through the buffer and is refused.
TEST_F(Manager, StatementFillingTheBufferExactlyRuns) {
  Add("A1", "张三");
  std::string sql = "select count(*) as n from list";
  sql.resize(kSqlBufferSize - 1, ' ');
  ASSERT_TRUE(FormatSql("%s", sql.c_str()));
  ASSERT_EQ(std::strlen(g_szSql), static_cast<size_t>(kSqlBufferSize - 1));
  db_.Query(g_szSql);
  EXPECT_TRUE(db_.LastSucceeded()) << db_.LastErrorText().GetString();
  EXPECT_EQ(db_.GetFieldInt("n"), 1);

  sql.push_back(' ');
  EXPECT_FALSE(FormatSql("%s", sql.c_str()));
  db_.Query(sql.c_str());
  EXPECT_EQ(db_.LastFailure(), DbFailure::StatementTooLong);
  EXPECT_EQ(db_.GetRecordCount(), 0);
}

// The pinned run time's long has 32 bits: numbers beyond it clamp.
TEST_F(Manager, FieldIntConvertsAsThe32BitRunTimeDoes) {
  Add("A1", "张三");
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-2147483649", INT32_MIN},
      {"-99999999999999999999", INT32_MIN},
      {"  007", 7},
      {"12.5", 12},
      {"2024-01-05", 2024},
      {"abc", 0},
      {"", 0},
      {"+42x", 42},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(FormatSql("update list set 备注='%s'", c.text));
    Run(g_szSql);
    db_.Query("select 备注 from list");
    EXPECT_EQ(db_.GetFieldInt("备注"), c.expected) << "'" << c.text << "'";
  }
  // A NULL field reads as the empty text, so as 0: never as what an earlier
  // row or call held.
  ASSERT_TRUE(FormatSql("update list set 备注='77'"));
  Run(g_szSql);
  db_.Query("select 备注 from list");
  ASSERT_EQ(db_.GetFieldInt("备注"), 77);
  Run("update list set 备注=NULL");
  db_.Query("select 备注 from list");
  EXPECT_EQ(db_.GetFieldInt("备注"), 0);
}

TEST(ManagerProgramFolder, SameFolderHoweverTheCommandLineQuotesIt) {
  struct Case {
    const char* line;
    const char* folder;
  } cases[] = {
      {"\"C:\\Studio\\app.exe\"", "C:\\Studio"},
      {"\"C:\\Studio\\app.exe\" ", "C:\\Studio"},
      {"\"C:\\Studio\\app.exe\" --headless", "C:\\Studio"},
      {"\"C:\\Studio\\app.exe\" --screenshot Z:\\tmp\\out.png", "C:\\Studio"},
      {"C:\\Studio\\app.exe", "C:\\Studio"},
      {"\"Z:\\照相馆\\TAMS\"", "Z:\\照相馆"},
      // 0x5C as the second byte of a double-byte character is no separator.
      {"\"Z:\\\x95\x5C\\TAMS\"", "Z:\\\x95\x5C"},
      {"\"Z:\\\x95\x5C\"", "Z:"},
      {"app.exe", "app.exe"},
      {"", ""},
  };
  for (const auto& c : cases) {
    char buffer[500];
    std::memset(buffer, 'x', sizeof buffer);
    CDbManager::FolderOfCommandLine(c.line, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.folder) << c.line;
  }
  // The program's own command line gives the folder of the test program.
  char own[500];
  CDbManager db;
  db.GetProgramFolder(own, sizeof own);
  EXPECT_NE(own[0], '\0');
  EXPECT_EQ(std::strchr(own, '"'), nullptr);
  EXPECT_NE(own[std::strlen(own) - 1], '\\');
  // A short buffer is cut, never overrun.
  char small[8];
  CDbManager::FolderOfCommandLine("\"C:\\Studio\\app.exe\"", small, sizeof small);
  EXPECT_STREQ(small, "C:");
}

// Whether another thread can take the manager's lock right now.
bool LockFreeForAnotherThread(CDbManager& db) {
  bool got = false;
  std::thread other([&] {
    got = ::TryEnterCriticalSection(db.m_lock) != FALSE;
    if (got) ::LeaveCriticalSection(db.m_lock);
  });
  other.join();
  return got;
}

// The lock is re-entrant, so only another thread can tell that a call let it
// go: after every call, failing ones included, that thread gets it.
TEST_F(Manager, LockIsReleasedAfterEveryCall) {
  Add("A1", "张三");
  std::strcpy(g_SqlFieldNames[0], "先生姓名");
  std::strcpy(g_SqlFieldNames[1], "没有这一列");
  g_SqlValues[0] = "李四";
  g_SqlValues[1] = "x";
  struct Case {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"Query", [&] { db_.Query("select * from list"); }},
      {"GetRecordCount", [&] { db_.GetRecordCount(); }},
      {"GetFieldString", [&] { Field("先生姓名"); }},
      {"GetFieldString of a missing column", [&] { Field("没有这一列"); }},
      {"GetFieldInt", [&] { db_.GetFieldInt("ID"); }},
      {"EditRecord", [&] { db_.EditRecord(g_SqlFieldNames, g_SqlValues, 1); }},
      {"EditRecord of a missing column", [&] { db_.EditRecord(g_SqlFieldNames, g_SqlValues, 2); }},
      {"MoveNext", [&] { db_.MoveNext(); }},
      {"MoveNext past the end", [&] { db_.MoveNext(); }},
      {"Query that fails", [&] { db_.Query("select * from nowhere"); }},
      {"GetFieldInt without rows", [&] { db_.GetFieldInt("ID"); }},
      {"EditRecord without rows", [&] { db_.EditRecord(g_SqlFieldNames, g_SqlValues, 1); }},
      {"Execute", [&] { db_.Execute("update list set 备注='a'"); }},
      {"Query too long", [&] { db_.Query(CString(' ', kSqlBufferSize)); }},
      {"Query empty", [&] { db_.Query(""); }},
      {"AddRecord",
       [&] {
         db_.Query("select top 1 * from list");
         db_.AddRecord(g_SqlFieldNames, g_SqlValues, 1);
       }},
      {"InsertRecord of a missing column", [&] { db_.InsertRecord(g_SqlFieldNames, g_SqlValues, 2); }},
      {"AddRecord refused",
       [&] {
         std::strcpy(g_SqlFieldNames[2], "ID");
         g_SqlValues[2] = "not a number";
         db_.AddRecord(g_SqlFieldNames, g_SqlValues, 3);
       }},
  };
  for (const auto& c : cases) {
    c.call();
    EXPECT_TRUE(LockFreeForAnotherThread(db_)) << "after " << c.what;
  }
  // And the check itself can fail: held here, the other thread waits in vain.
  CSingleLock held(&db_.m_lock, TRUE);
  EXPECT_FALSE(LockFreeForAnotherThread(db_));
}

// ---- transactions ----

int Rows(CDbManager& db, const char* sql) {
  db.Query(sql);
  return db.GetRecordCount();
}

TEST_F(Manager, TransactionStoresAllOrNothing) {
  // Each row: what happens inside the transaction, and the rows stored.
  struct Case {
    const char* what;
    std::function<bool()> action;  // whether the commit should store it
    int rows;
  } cases[] = {
      {"committed", [&] { return true; }, 2},
      {"a failed statement in the middle",
       [&] {
         db_.Execute("insert into nowhere (a) values (1)");
         return true;
       },
       0},
      {"a refused value in the middle",
       [&] {
         std::strcpy(g_SqlFieldNames[0], "套系金额");
         g_SqlValues[0] = "not a number";
         db_.Query("select top 1 * from list");
         db_.AddRecord(g_SqlFieldNames, g_SqlValues, 1);
         return true;
       },
       0},
      {"the scope left without commit", [&] { return false; }, 0},
  };
  for (const Case& c : cases) {
    Run("delete from list");
    {
      CDbTransaction transaction(&db_);
      ASSERT_TRUE(transaction.IsOpen()) << c.what;
      Add("A1", "张三");
      // Reads inside see the transaction's own writes.
      EXPECT_EQ(Rows(db_, "select * from list"), 1) << c.what;
      const bool commit = c.action();
      Add("A2", "李四");
      if (commit) {
        EXPECT_EQ(transaction.Commit(), c.rows > 0) << c.what;
      }
    }
    EXPECT_EQ(Rows(db_, "select * from list"), c.rows) << c.what;
    EXPECT_EQ(db_.TransactionLevel(), 0) << c.what;
  }
  // The commit that undid its transaction reports the first failure.
  CDbTransaction transaction(&db_);
  db_.Execute("select * from nowhere");
  db_.Execute("update list set 备注='a'");
  EXPECT_FALSE(transaction.Commit());
  EXPECT_EQ(db_.LastFailure(), DbFailure::NotFound);
}

TEST_F(Manager, ACountedStatementTellsHowManyRowsItChanged) {
  Add("A1", "张三");
  Add("A2", "李四");
  Add("A3", "王五");
  Run("update list set 套系金额=100");
  // A condition on the value as read changes only rows still holding it.
  EXPECT_EQ(db_.ExecuteCounted("update list set 套系金额=套系金额-60 where 套系金额>=60"), 3);
  EXPECT_EQ(db_.ExecuteCounted("update list set 套系金额=套系金额-60 where 套系金额>=60"), 0);
  EXPECT_TRUE(db_.LastSucceeded());
  EXPECT_EQ(db_.ExecuteCounted("delete from list where 客户编号='A2'"), 1);
  EXPECT_EQ(Rows(db_, "select * from list"), 2);
  // A refused statement answers -1 and fails the transaction around it.
  {
    CDbTransaction transaction(&db_);
    EXPECT_EQ(db_.ExecuteCounted("delete from list where 客户编号='A1'"), 1);
    EXPECT_EQ(db_.ExecuteCounted("update nowhere set a=1"), -1);
    EXPECT_EQ(db_.LastFailure(), DbFailure::NotFound);
    EXPECT_FALSE(transaction.Commit());
  }
  EXPECT_EQ(Rows(db_, "select * from list"), 2);
  // The data version moves with a counted write as with any other.
  const unsigned before = db_.DataVersion();
  EXPECT_EQ(db_.ExecuteCounted("update list set 备注='x'"), 2);
  EXPECT_NE(db_.DataVersion(), before);
}

TEST_F(Manager, NestedTransactionUndoesOnlyItsOwnWrites) {
  CDbTransaction outer(&db_);
  Add("A1", "张三");
  {
    CDbTransaction inner(&db_);
    EXPECT_EQ(db_.TransactionLevel(), 2);
    Add("A2", "李四");
    db_.Execute("select * from nowhere");
    EXPECT_TRUE(db_.TransactionFailed());
    EXPECT_FALSE(inner.Commit());
  }
  // The inner failure is its caller's to pass on: the outer one goes on.
  EXPECT_FALSE(db_.TransactionFailed());
  {
    CDbTransaction inner(&db_);
    Add("A3", "王五");
    EXPECT_TRUE(inner.Commit());
  }
  EXPECT_TRUE(outer.Commit());
  EXPECT_EQ(Rows(db_, "select * from list"), 2);
  EXPECT_EQ(Rows(db_, "select * from list where 客户编号='A2'"), 0);
}

TEST_F(Manager, ExcusedFailureDoesNotFailTheTransaction) {
  CDbTransaction transaction(&db_);
  db_.Execute("alter table list add 客户编号 TEXT(20)");
  EXPECT_EQ(db_.LastFailure(), DbFailure::AlreadyExists);
  db_.ExcuseLastFailure();
  Add("A1", "张三");
  EXPECT_TRUE(transaction.Commit());
  EXPECT_EQ(Rows(db_, "select * from list"), 1);
}

TEST_F(Manager, TransactionKeepsTheLockFromAnotherThread) {
  CDbTransaction transaction(&db_);
  EXPECT_FALSE(LockFreeForAnotherThread(db_));
  Add("A1", "张三");
  EXPECT_FALSE(LockFreeForAnotherThread(db_));
  // A statement of another thread waits for the commit, then sees it whole.
  std::atomic<int> seen{-1};
  std::thread other([&] { seen = Rows(db_, "select * from list"); });
  Add("A2", "李四");
  EXPECT_EQ(seen, -1);
  EXPECT_TRUE(transaction.Commit());
  other.join();
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(LockFreeForAnotherThread(db_));
}

TEST_F(Manager, ClosingUndoesAnOpenTransactionAndFreesTheLock) {
  EXPECT_TRUE(db_.BeginTransaction());
  Add("A1", "张三");
  db_.Close();
  EXPECT_EQ(db_.TransactionLevel(), 0);
  EXPECT_TRUE(LockFreeForAnotherThread(db_));
  ASSERT_EQ(db_.Reopen(), 1);
  EXPECT_EQ(Rows(db_, "select * from list"), 0);
  EXPECT_FALSE(db_.CommitTransaction());
  CDbManager closed;
  CDbTransaction none(&closed);
  EXPECT_FALSE(none.IsOpen());
  EXPECT_FALSE(none.Commit());
}

}  // namespace
