// The statistics' year condition on the order date: the rows it selects are
// those of the plain text comparison, whatever the column holds, and the
// date's indexes find them.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "app/db_file.h"
#include "app/tests/global_db_fixture.h"
#include "platform/base/codepage.h"
#include "platform/data/database.h"
#include "platform/data/jetsql.h"
#include "platform/data/sqlquote.h"
#include "reports/tally_pass.h"
#include "reports/year_condition.h"

namespace {

// Fills the order date column with ordinary and odd texts, then holds YearInDateCondition to two
// rules: it selects the same IDs as a plain LIKE for each year tried, and SQLite answers it
// through indexes. The fixture adds one record per text and one without a date. The first test
// runs both conditions through g_pDb and compares the ID lists; the second opens the same database
// file again and reads the query plan.
constexpr char kColumn[] = "咨询日期";

// Texts an order date may hold.
const char* const kTexts[] = {
    "2025-01-01", "2025-12-31", "2025-05-07", "2024-12-31", "2026-01-01", "1940-01-01", "2025-13-45",
    "2025-5-7",   "2025-05",    "2025-",      "2025",       "12025-01-01", "x2025-01-01", "2024-2025-01",
    "2025/05/07", " 2025-05-07", "2025-05-07 10:00:00", "20250-01-01", "2025年5月7日", "",
    "未填写",      "-",
};

class YearCondition : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    for (const char* text : kTexts)
      Run(CString("insert into list (咨询日期) values (") + platform::data::SqlQuote(text).c_str() + ")");
    Run("insert into list (客户编号) values ('K1')");  // no date at all
  }
  // The IDs the condition selects, in order.
  static std::string Ids(const std::string& condition) {
    // The fixed order makes two lists comparable as strings, whichever index each condition walks.
    g_pDb->Query(("select ID from list where " + condition + " order by ID").c_str());
    // Two failed statements would both give an empty list and compare equal, so success is checked
    // here.
    EXPECT_TRUE(g_pDb->LastSucceeded()) << condition;
    std::string ids;
    for (int r = 0, n = g_pDb->GetRecordCount(); r < n; ++r, g_pDb->MoveNext())
      ids += std::to_string(g_pDb->GetFieldInt("ID")) + ",";
    return ids;
  }
};

TEST_F(YearCondition, SelectsTheRowsOfTheTextComparison) {
  // Both branches are tried: "2025", "1940" and "2024" become a range, while "0999" (first digit
  // below 1), "202", "20250", "" and "2_25" keep the LIKE. "12025-01-01" must come back for "2025"
  // anywhere but not at the start.
  struct Case {
    const char* year;
    bool atStart;
  } cases[] = {
      {"2025", false}, {"2025", true}, {"1940", false}, {"1940", true}, {"2024", false},
      {"0999", false}, {"202", false}, {"20250", true}, {"", true},     {"2_25", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.year) + (c.atStart ? " at the start" : " anywhere"));
    const std::string plain = std::string(kColumn) + " like '" + (c.atStart ? "" : "%") +
                              platform::data::SqlEscape(c.year) + "-%'";
    const std::string before = Ids(plain);
    EXPECT_EQ(Ids(YearInDateCondition(kColumn, c.year, c.atStart)), before);
  }
}

TEST_F(YearCondition, IsAnsweredFromTheDatesIndexes) {
  platform::data::DbError err;
  auto db = platform::data::Database::Open(g_pDb->m_strPath.GetString(), kDbPassword, &err);
  ASSERT_TRUE(db) << err.description;
  auto plan = [&](bool atStart) {
    const std::string jet = "select ID from list where " + YearInDateCondition(kColumn, "2025", atStart);
    platform::data::Translation t = platform::data::TranslateJetSql(platform::GbkToUtf8(jet));
    EXPECT_EQ(t.error, "");
    sqlite3_stmt* st = nullptr;
    std::string out;
    // Column 3 of the plan is its readable detail. A statement that does not prepare leaves the
    // text empty, which only the searches for an index name below notice.
    if (sqlite3_prepare_v2(db->Handle(), ("EXPLAIN QUERY PLAN " + t.sql).c_str(), -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + std::string("\n");
    sqlite3_finalize(st);
    return out;
  };
  const std::string start = plan(true), anywhere = plan(false);
  EXPECT_EQ(start.find("SCAN"), std::string::npos) << start;
  EXPECT_NE(start.find(platform::GbkToUtf8("list_咨询日期")), std::string::npos) << start;
  EXPECT_EQ(anywhere.find("SCAN"), std::string::npos) << anywhere;
  // The anywhere form joins two branches with OR; this index serves the texts not shaped as a
  // whole date.
  EXPECT_NE(anywhere.find(platform::GbkToUtf8("list_咨询日期_其它")), std::string::npos) << anywhere;
}

}  // namespace
