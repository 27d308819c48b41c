// The queue window's reads a page at a time, at the size of a studio's
// queue: a list's page found through the states' index in the order of the
// IDs (the open reads its first page, not the whole queue), and a batch's
// pages read without memory of their own per row.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "contact/tests/sms_queue_lists_fixture.h"
#include "platform/base/codepage.h"
#include "platform/base/tests/allocation_watch.h"
#include "platform/data/database.h"
#include "platform/data/jetsql.h"

namespace smsqueue_test {
namespace {

using Stage = SmsQueueWindowTestView::Stage;

// ---- the statements a list's pages run, and how the engine answers them ----

// The text of each statement of the queue table's pages, as run.
class PageStatements {
 public:
  PageStatements() {
    platform::data::SetStatementGate([this](std::string_view sql) {
      if (sql.find("SELECT TOP") != std::string_view::npos && sql.find("短信发送队列") != std::string_view::npos) {
        std::lock_guard<std::mutex> hold(lock_);
        seen_.emplace_back(sql);
      }
      return true;
    });
  }
  ~PageStatements() { platform::data::SetStatementGate({}); }
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> hold(lock_);
    return seen_;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> seen_;
};

// The engine's plan of a statement (GBK, as the program runs it), a line
// per step.
std::vector<std::string> PlanOf(sqlite3* db, const std::string& gbk) {
  const platform::data::Translation t = platform::data::TranslateJetSql(platform::GbkToUtf8(gbk));
  EXPECT_TRUE(t.error.empty()) << t.error;
  std::vector<std::string> plan;
  sqlite3_stmt* stmt = nullptr;
  const std::string explain = "EXPLAIN QUERY PLAN " + t.sql;
  EXPECT_EQ(sqlite3_prepare_v2(db, explain.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
    plan.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
  sqlite3_finalize(stmt);
  return plan;
}

bool AnyHolds(const std::vector<std::string>& lines, const char* text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> IdsOf(sqlite3* db, const char* utf8Sql) {
  std::vector<std::string> ids;
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, utf8Sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
    ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  return ids;
}

// Both lists over a queue whose states lie in runs, older failed ones below
// newer waiting and sending ones, and some failed again on top, so that
// each list's pages cross from state to state: the window, made hidden as
// the panel makes it, is opened on the failed list, then on the sending
// list. Each list shows its rows newest first as the table holds them
// (the unconfirmed first in the failed list), and every page is found
// through the index of the states in the order of the IDs: the engine
// neither reads and sorts a list's rows whole for a page nor walks the
// table down past the other list's rows (but for a range of states this
// version never stores, whose few rows it sorts).
TEST_F(SmsQueueListsTest, EachListsPagesAreReadThroughTheStatesIndexNewestFirstAcrossItsStates) {
  const std::pair<int, int> runs[] = {  // rows, state, in the order of their IDs
      {60, 1},  {30, 4},  {40, 1},  {20, 9}, {25, 5},  {30, 3}, {15, 6}, {10, 7}, {35, 1}, {20, 3},
      {90, 0},  {40, 2},  {120, 0}, {30, 2}, {100, 0}, {30, 1}, {10, 4}, {5, 3},  {50, 0}};
  long number = 10000000;
  for (const auto& [rows, state] : runs) {
    AddRows(rows, number, state, "新年快乐");
    number += rows;
  }
  // Another desk's program is present: the rows handed over stay so.
  ASSERT_TRUE(OtherDesksPresence());
  PageStatements statements;
  CreateFilledWhenNeeded();
  platform::data::DbError err;
  auto raw = platform::data::Database::Open(DbFile(), kDbPassword, &err);
  ASSERT_TRUE(raw) << err.description;
  const std::vector<std::string> sending = IdsOf(
      raw->Handle(),
      reinterpret_cast<const char*>(u8"SELECT ID FROM 短信发送队列 WHERE 已失败 IN (0,2) ORDER BY ID DESC"));
  const std::vector<std::string> failed = IdsOf(
      raw->Handle(), reinterpret_cast<const char*>(u8"SELECT ID FROM 短信发送队列 WHERE 已失败=1 OR 已失败>=3 "
                                                   u8"ORDER BY 已失败<>3, ID DESC"));
  ASSERT_GT(sending.size(), 2u * sms_queue::kFillPageRows);
  ASSERT_GT(failed.size(), static_cast<size_t>(sms_queue::kFillPageRows));

  ScriptedQueueWindow& w = *window_;
  w.ShowTab(dlg_ShortMsgDengDai::kTabFailed);
  w.ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return Q(w).listFailed().GetItemCount() == static_cast<int>(failed.size()); }));
  w.ShowTab(dlg_ShortMsgDengDai::kTabSending);
  ASSERT_TRUE(PumpUntil([&] { return Q(w).listSending().GetItemCount() == static_cast<int>(sending.size()); }));
  Pump();
  EXPECT_EQ(Ids(Q(w).listFailed()), failed);
  EXPECT_EQ(Ids(Q(w).listSending()), sending);

  const std::vector<std::string> seen = statements.Seen();
  ASSERT_FALSE(seen.empty());
  for (const std::string& sql : seen) {
    SCOPED_TRACE(platform::GbkToUtf8(sql));
    const std::vector<std::string> plan = PlanOf(raw->Handle(), sql);
    EXPECT_TRUE(AnyHolds(plan, "USING INDEX")) << "found through the states' index";
    EXPECT_FALSE(AnyHolds(plan, "SCAN TABLE")) << "not by walking the table";
    EXPECT_FALSE(AnyHolds(plan, "INTEGER PRIMARY KEY")) << "not by walking the table down its IDs";
    if (AnyHolds(plan, "TEMP B-TREE")) {
      EXPECT_TRUE(AnyHolds(plan, reinterpret_cast<const char*>(u8"已失败>? AND 已失败<?")))
          << "the rows of a state sorted whole for one page";
    }
  }
}

// ---- the memory a batch's page takes ----

// A greeting to a few thousand couples, each with names and a number of
// their own: each of the batch's pages, a step of the window's, reads its
// rows into storage the batch reuses and grows a few times over, not into
// memory of their own per row and per cell. The batch then goes out
// whole, each number once.
TEST_F(SmsQueueListsTest, ABatchsPageReadsItsRowsWithoutMemoryOfTheirOwnPerRow) {
  if (!allocwatch::AllocationWatch::Available()) GTEST_SKIP() << "allocations are counted through the sanitizer's hooks";
  constexpr int kPages = 4;
  const int kRows = kPages * sms_queue::kBatchPageRows + 10;
  AddRows(kRows, 10000000, 0, "新年快乐", "张", "李");
  gateway_.SetAccount("qzj", "qzj", 100000);
  CreateAndSettle();
  ScriptedQueueWindow& w = *window_;
  ASSERT_TRUE(PumpUntil([&] { return Q(w).listSending().GetItemCount() == kRows; }));

  w.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
  ASSERT_EQ(Q(w).batch().stage, Stage::Reading);
  // The pages after the first, each a step that reads a whole page.
  for (int page = 2; page <= kPages; ++page) {
    SCOPED_TRACE(page);
    RunStored();
    MSG next;
    ASSERT_TRUE(::PeekMessageA(&next, w.m_hWnd, kMsgSmsGoOn, kMsgSmsGoOn, PM_REMOVE));
    size_t made = 0;
    {
      allocwatch::AllocationWatch count;
      ::DispatchMessageA(&next);
      made = count.Made();
    }
    ASSERT_EQ(Q(w).batch().stage, Stage::Reading);
    EXPECT_EQ(Q(w).batch().rows.Size(), static_cast<size_t>(page * sms_queue::kBatchPageRows));
    EXPECT_LT(made, static_cast<size_t>(sms_queue::kBatchPageRows)) << "allocations while a page of rows was read";
  }
  ASSERT_TRUE(PumpUntil([&] { return Q(w).batch().stage == Stage::None && Q(w).sendsOut().empty(); }));
  const std::map<std::string, int> sent = NumbersSent();
  EXPECT_EQ(sent.size(), static_cast<size_t>(kRows));
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const auto& n) { return n.second != 1; }), 0);
}

}  // namespace
}  // namespace smsqueue_test
