// Date conditions on stored date texts: written so that an index answers
// them, they select exactly the rows they selected as written, whatever the
// texts hold.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/data/jetfunctions.h"
#include "platform/data/jetsql.h"
#include "platform/data/tests/test_support.h"

namespace platform::data::test {
namespace {

// Texts a date column may hold: whole dates, the never-entered date, dates
// written otherwise, dates with a time, texts of the date's shape that are
// no date, and no dates at all.
const char* const kTexts[] = {
    "2024-03-04", "2024-03-05", "2024-03-06", "2024-03-31", "2024-04-01", "2023-12-31", "1940-01-01",
    "2999-12-31", "1000-01-01",
    "2024-3-5", "2024/03/05", "3/5/2024", "2024年3月5日", "24-3-5", "45356", "2024-03", " 2024-03-05",
    "2024-03-05 10:00:00", "2024-03-05 00:00:00", "2024-03-05 0:00",
    "2024-02-30", "2024-13-01", "2024-00-10", "2023-02-29", "0999-01-01", "9999-99-99",
    "", "未填写", "abc", "-",
};

// Numbers a column may hold: a date typed as #date# (a whole day, stored as
// an integer in a column of dates), Now() and other times of day, days
// around the literals below, and numbers that are no date. A text column
// stores them as their texts.
const char* const kNumbers[] = {
    "#2024-03-05#", "#2024-03-05 10:00:00#", "45356", "45356.5", "45355.999", "45357", "45383", "45352.25",
    "1", "0", "-1", "2958465", "1e10", "-1e10",
};

// Conditions as the application writes them; each runs over every value.
const char* const kConditions[] = {
    "cdate(d)=cdate('2024-03-05')",
    "cdate(d)<>cdate('2024-03-05')",
    "cdate(d)<cdate('2024-03-05')",
    "cdate(d)<=cdate('2024-03-05')",
    "cdate(d)>cdate('2024-03-05')",
    "cdate(d)>=cdate('2024-03-05')",
    "cdate('2024-03-05')>=cdate(d)",
    "(cdate(d)<=cdate('2024-03-05')) and (cdate(d)<>cdate('1940-01-01')) and n=0",
    "(cdate(d)>=cdate('2024-03-01')) and (cdate(d)<=cdate('2024-03-31'))",
    "cdate(d) between cdate('2024-03-01') and cdate('2024-03-31')",
    "cdate(t.d)>=cdate('2024-3-1') and cdate(t.d)<cdate('2024-4-1')",
    "cdate(d)>=cdate('2024-03-05 0:00:00')",
    "cdate(d)>=cdate('2024-03-05 10:00:00')",
    "cdate(d)=cdate('1940-01-01') or n=1",
    "n=1 or (cdate(d)>cdate('2024-03-05') and n=0)",
    "not (cdate(d)=cdate('2024-03-05'))",
    "not cdate(d)>=cdate('2024-03-05')",
    "iif(cdate(d)=cdate('2024-03-05'), 1, 0)=0",
    "n between 0 and cdate(d)>=cdate('2024-03-05')",
    "(cdate(d)=cdate('2024-03-05'))=0",
    // Bounded from above only, beside a status: the status goes with them.
    "n=0 and cdate(d)<cdate('2024-03-05')",
    "cdate(d)<=cdate('2024-03-05') and n=1 and cdate(d)<>cdate('1940-01-01')",
    "cdate(d)<=cdate('2024-03-05') and n between 0 and 1 and 1=n",
    "cdate(d)<=cdate('2024-03-05') and (n=0 or d='abc') and n=0",
    "cdate(d)<>cdate('1940-01-01') and n=0 order by ID",
    "cdate(d)<=cdate('2024-03-05') and n=0 and d in (select d from t where n=1)",
};

class DateConditions : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("dates.mdb");
    DbError err;
    ASSERT_TRUE(Database::Create(path_, "pw", &err)) << err.description;
    db_ = Database::Open(path_, "pw", &err);
    ASSERT_TRUE(db_) << err.description;
    MakeTable("TEXT(30)");
  }
  // The table t of the dates in column d of the given type, and a status n.
  void MakeTable(const std::string& type) {
    DbError err;
    long level = 0;
    ASSERT_TRUE(db_->BeginTransaction(&level, &err)) << err.description;
    if (made_) Exec("drop table t");
    made_ = true;
    Exec("create table t (ID COUNTER PRIMARY KEY, d " + type + ", n LONG DEFAULT 0)");
    Exec("create index t_d on t(d)");
    Exec("create index t_d_odd on t(d) where not glob('" + std::string(kFullDateShape) + "', d)");
    Exec("create index t_n_d on t(n, d)");
    int i = 0;
    for (const char* text : kTexts) Exec("insert into t (d, n) values ('" + G(text) + "', " + std::to_string(i++ % 2) + ")");
    for (const char* number : kNumbers)
      Exec("insert into t (d, n) values (" + std::string(number) + ", " + std::to_string(i++ % 2) + ")");
    Exec("insert into t (d, n) values (NULL, 0)");
    Exec("insert into t (d, n) values (NULL, 1)");
    ASSERT_TRUE(db_->CommitTransaction(&err)) << err.description;
  }
  // The storage classes column d holds, as the engine names them.
  std::string StoredKinds() {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_->Handle(), "select distinct typeof(d) from t order by 1", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " ";
    sqlite3_finalize(st);
    return out;
  }
  void Exec(const std::string& gbk) {
    DbError err;
    ASSERT_TRUE(db_->Execute(gbk, nullptr, &err)) << gbk << ": " << err.description;
  }
  // The IDs a translated statement selects, or "<error>".
  std::string Ids(const std::string& sqliteSql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_->Handle(), sqliteSql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      return "<error> " + std::string(sqlite3_errmsg(db_->Handle()));
    std::vector<int> ids;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) ids.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return "<error> " + std::string(sqlite3_errmsg(db_->Handle()));
    std::sort(ids.begin(), ids.end());
    std::string out;
    for (int id : ids) out += std::to_string(id) + ",";
    return out;
  }
  std::string PlanText(const std::string& sqliteSql) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_->Handle(), ("EXPLAIN QUERY PLAN " + sqliteSql).c_str(), -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + "\n";
    sqlite3_finalize(st);
    return out;
  }
  // As the connection translates its statements, or (indexDates false)
  // with the date conditions as written.
  std::string Translate(const std::string& where, bool indexDates) {
    TranslateOptions options;
    options.indexDates = indexDates;
    options.oddTextsIndexed = [this](std::string_view table, std::string_view column) {
      return db_->OddTextsIndexed(table, column);
    };
    options.holdsTexts = [this](std::string_view table, std::string_view column) {
      return db_->HoldsTexts(table, column);
    };
    Translation t = TranslateJetSql("select ID, d from t where " + where, options);
    EXPECT_EQ(t.error, "") << where;
    return t.sql;
  }

  TempDir dir_;
  std::string path_;
  std::unique_ptr<Database> db_;
  bool made_ = false;
};

TEST_F(DateConditions, SelectTheRowsTheyDidAsWritten) {
  // A text column (numbers stored as their texts), a column of dates (the
  // numbers stay numbers, the texts texts) and a column of no type.
  for (const char* type : {"TEXT(30)", "DATETIME", "LONGTEXT", "DOUBLE", "LONGBINARY"}) {
    SCOPED_TRACE(type);
    MakeTable(type);
    for (const char* condition : kConditions) {
      SCOPED_TRACE(condition);
      std::string before = Ids(Translate(condition, false));
      std::string after = Ids(Translate(condition, true));
      ASSERT_EQ(before.find("<error>"), std::string::npos) << before;
      EXPECT_EQ(after, before);
    }
  }
}

// Where the column holds texts only the rewrite stays as it was: two
// branches; elsewhere a third passes the numbers to the comparison.
TEST_F(DateConditions, PassNumbersToTheComparisonWhereTheColumnMayHoldThem) {
  struct Case {
    const char* type;
    const char* kinds;  // the storage classes the column holds
    bool numbersBranch;
  } cases[] = {
      {"TEXT(30)", "null text ", false},
      {"LONGTEXT", "null text ", false},
      {"DATETIME", "integer null real text ", true},
      {"DOUBLE", "null real text ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    MakeTable(c.type);
    EXPECT_EQ(StoredKinds(), c.kinds);
    for (const char* condition : {"cdate(d)>=cdate('2024-03-01')", "cdate(t.d)>=cdate('2024-3-1')",
                                  "(cdate(d)<=cdate('2024-03-05')) and (cdate(d)<>cdate('1940-01-01')) and n=0"}) {
      std::string sql = Translate(condition, true);
      EXPECT_NE(sql.find("glob"), std::string::npos) << sql;
      EXPECT_EQ(sql.find("< ''") != std::string::npos, c.numbersBranch) << sql;
    }
  }
  // A qualifier the FROM does not name (an outer query's, a mistake) tells
  // nothing of the column.
  TranslateOptions options;
  options.holdsTexts = [](std::string_view, std::string_view) { return true; };
  for (const char* statement : {"select ID from t where cdate(d)>=cdate('2024-03-01')",
                                "select ID from t as x where cdate(x.d)>=cdate('2024-03-01')",
                                "select t.ID from t, u where cdate(t.d)>=cdate('2024-03-01')",
                                "select x.ID from t x inner join u on x.ID=u.ID where cdate(x.d)>=cdate('2024-03-01')"})
    EXPECT_EQ(TranslateJetSql(statement, options).sql.find("< ''"), std::string::npos) << statement;
  for (const char* statement : {"select ID from t as x where cdate(t.d)>=cdate('2024-03-01')",
                                "select t.ID from t, u where cdate(d)>=cdate('2024-03-01')",
                                "select ID from t where cdate(v.d)>=cdate('2024-03-01')",
                                "select ID from (select * from t) where cdate(d)>=cdate('2024-03-01')"})
    EXPECT_NE(TranslateJetSql(statement, options).sql.find("< ''"), std::string::npos) << statement;
}

TEST_F(DateConditions, AreAnsweredFromTheIndexWhereTheyFilter) {
  struct Case {
    const char* condition;
    bool rewritten;
    const char* plan;  // a part of the engine's plan
  } cases[] = {
      {"cdate(d)=cdate('2024-03-05')", true, "INDEX t_d (d=?)"},
      {"(cdate(d)>=cdate('2024-03-01')) and (cdate(d)<=cdate('2024-03-31'))", true, "INDEX t_d (d>? AND d<?)"},
      {"cdate(d) between cdate('2024-03-01') and cdate('2024-03-31')", true, "INDEX t_d (d>? AND d<?)"},
      {"cdate(d)>=cdate('2024-03-01')", true, "INDEX t_d_odd (d>?)"},
      {"cdate(d)<=cdate('2024-03-01') and cdate(d)<>cdate('1940-01-01')", false, ""},
      {"(cdate(d)<=cdate('2024-03-05')) and (cdate(d)<>cdate('1940-01-01')) and n=0", true, "INDEX t_n_d (n=? AND d<?)"},
      {"cdate(d)<=cdate('2024-03-05') and n<1", false, ""},
      {"cdate(d)<=cdate('2024-03-05') or n=0", false, ""},
      {"cdate(d)>=cdate('2024-03-05 10:00:00')", false, ""},
      {"not (cdate(d)=cdate('2024-03-05'))", false, ""},
      {"iif(cdate(d)=cdate('2024-03-05'), 1, 0)=0", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    std::string sql = Translate(c.condition, true);
    EXPECT_EQ(sql != Translate(c.condition, false), c.rewritten) << sql;
    if (*c.plan) {
      EXPECT_NE(PlanText(sql).find(c.plan), std::string::npos) << PlanText(sql);
    }
  }
}

// The rewrite above takes a status into a date condition's branches only
// where the table has the partial index of the column's odd texts.
TEST_F(DateConditions, KnowWhichColumnsHaveTheirOddTextsIndexed) {
  const std::string shape(kFullDateShape);
  Exec("create table u (ID COUNTER PRIMARY KEY, 日期 TEXT(30), e TEXT(30), f TEXT(30), n LONG DEFAULT 0)");
  Exec("create index u_日期_odd on u(日期) where not glob('" + shape + "', [日期])");
  Exec("create index u_e_other on u(e) where glob('" + shape + "', e)");
  Exec("create index u_f_odd on u(f, n) where not glob('" + shape + "', f) and n = 0");
  // Names as the translator passes them, in UTF-8 (the literals here are GBK).
  struct Case {
    const char* table;
    const char* column;
    bool indexed;
  } cases[] = {
      {"t", "d", true},        {"T", "D", true},     {"t", "n", false},    {"u", "日期", true},
      {"u", "e", false},       {"u", "f", false},    {"u", "d", false},    {"nosuch", "d", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(db_->OddTextsIndexed(c.table, platform::GbkToUtf8(c.column)), c.indexed) << c.table << "." << c.column;
  // Without the index the status stays where it was written.
  std::string where = platform::GbkToUtf8("cdate(日期)<=cdate('2024-03-05') and n=0");
  TranslateOptions options;
  options.oddTextsIndexed = [this](std::string_view table, std::string_view column) {
    return db_->OddTextsIndexed(table, column);
  };
  EXPECT_NE(TranslateJetSql("select ID from u where " + where, options).sql.find("CASE WHEN"), std::string::npos);
  EXPECT_EQ(TranslateJetSql("select ID from u where " + std::string("cdate(f)<=cdate('2024-03-05') and n=0"), options)
                .sql.find("CASE WHEN"),
            std::string::npos);
}

}  // namespace
}  // namespace platform::data::test
