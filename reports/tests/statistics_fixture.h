// A database in the global manager, the staff lists as start-up leaves
// them (tables and captions, names as a test gives them), the main panel
// with the shared progress window, and helpers that add customer records
// and read what a page drew.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/page_globals.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/progress_window_fixture.h"
#include "controls/list_helpers.h"
#include "controls/my_pic.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/data/database.h"
#include "platform/data/jetsql.h"
#include "platform/data/sqlquote.h"
#include "records/staff_lists.h"

namespace statstest {

// One customer record: its sources, its date, and names in role columns.
struct Record {
  const char* sources = "";
  const char* date = "";
  std::vector<std::pair<const char*, const char*>> staff;  // column, name
};

using Tally = std::vector<std::pair<std::string, int>>;

template <class Map>
Tally TallyOf(const Map& map) {
  Tally t;
  for (const auto& [name, count] : map) t.emplace_back(name.GetString(), count);
  return t;
}

class StatisticsTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    // As the application's start does; the pages register their pickers.
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    g_pStaffLists = AllocateStaffLists();
    ASSERT_NE(g_pStaffLists, nullptr);
    for (int i = 0; i < kStaffListCount; ++i) {
      std::strcpy(g_pStaffLists[i].szTable, kStaffListTables[i]);
      std::strcpy(g_pStaffLists[i].szCaption, kStaffListTables[i]);
    }
  }
  void TearDown() override {
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    GlobalDbTest::TearDown();
  }

  static void SetNames(int role, const std::vector<const char*>& names) {
    StaffList& list = g_pStaffLists[role];
    list.nCount = 0;
    for (const char* n : names) list.strNames[list.nCount++] = n;
  }
  static void Add(const Record& r) {
    std::string columns = "客户来源,咨询日期",
                values = platform::data::SqlQuote(r.sources) + "," + platform::data::SqlQuote(r.date);
    for (const auto& [column, name] : r.staff) {
      columns += std::string(",") + column;
      values += "," + platform::data::SqlQuote(name);
    }
    Run(("insert into list (" + columns + ") values (" + values + ")").c_str());
  }
  static void Add(std::initializer_list<Record> records) {
    for (const Record& r : records) Add(r);
  }
  CWnd* Panel() { return CWnd::FromHandle(progress_.Panel()); }

  apptest::ProgressWindowFixture progress_;
};

// How the engine answers the statement a page ran last (in g_szSql), as the
// data layer hands it over, one plan line each; "" when it does not prepare.
inline std::string PlanOfLastStatement() {
  platform::data::DbError err;
  auto db = platform::data::Database::Open(g_pDb->m_strPath.GetString(), kDbPassword, &err);
  if (!db || !g_szSql) return "";
  platform::data::TranslateOptions options;
  options.appendRowid = true;
  const platform::data::Translation t = platform::data::TranslateJetSql(platform::GbkToUtf8(g_szSql), options);
  std::string plan;
  sqlite3_stmt* st = nullptr;
  if (t.error.empty() &&
      sqlite3_prepare_v2(db->Handle(), ("EXPLAIN QUERY PLAN " + t.sql).c_str(), -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      plan += platform::Utf8ToGbk(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + "\n";
  sqlite3_finalize(st);
  return plan;
}

// A year's whole dates are counted from the date's statistics index alone,
// never from the records' own pages: the plan's line for them names that
// index as covering.
inline void ExpectYearCountedFromTheIndexAlone() {
  const std::string plan = PlanOfLastStatement();
  EXPECT_NE(plan.find("COVERING INDEX list_咨询日期_统计 (咨询日期>? AND 咨询日期<?)"), std::string::npos) << plan;
}

// The canvas pixel of a chart picture (0xRRGGBB).
inline uint32_t CanvasRgb(MyPic& chart, int x, int y) {
  COLORREF c = chart.m_pCanvasDC ? chart.m_pCanvasDC->GetPixel(x, y) : CLR_INVALID;
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The faces of the first colour pairs, and the canvas an empty pie's
// outlined face shows.
constexpr uint32_t kFirstFace = 0xFF1414;
constexpr uint32_t kSecondFace = 0x14FF14;
constexpr uint32_t kCanvas = 0xFFFFFF;

// On a page 1000 x 500 the pies are 380 x 253 at (30, 70) and (530, 70):
// points inside the faces above and below their centres, aside from the
// label lines of slices centred there.
constexpr int kYearPieX = 180, kMonthPieX = 680;
constexpr int kUpperFaceY = 120, kLowerFaceY = 260;

}  // namespace statstest
