// The full points recomputation over a database made from the template
// schema (with its indexes on the card numbers), for a number of cards and
// customer records; each card costs four row-returning statements and one
// update through the database manager.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/card_levels.h"
#include "app/columns.h"
#include "cards/points_store.h"
#include "bench/template_db.h"
#include "app/db/jet_script.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "platform/com/runtime.h"

namespace {

// The engine's own names are UTF-8; these statements go to it directly.
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

std::string CardNumber(int i) {
  char buf[16];
  snprintf(buf, sizeof buf, "K%08d", i);
  return buf;
}

struct Fixture : BenchTemplateDb {
  Fixture(int cards, int customers) : BenchTemplateDb("points") {
    sqlite3* h = db->Handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    // Cards: the template's three levels and referrer cards; a few carry
    // manual points and redemptions.
    const char8_t* levels[] = {u8"银卡", u8"金卡", u8"钻石卡", u8"推荐人"};
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, U8(u8"INSERT INTO 会员卡 (卡号,卡名,先生姓名,小姐姓名,手动加减,已回馈积分) VALUES (?,?,?,?,?,?)"),
                       -1, &st, nullptr);
    for (int i = 0; i < cards; ++i) {
      std::string number = CardNumber(i);
      sqlite3_bind_text(st, 1, number.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, U8(levels[i % 4]), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, U8(u8"张先生"), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 4, U8(u8"李小姐"), -1, SQLITE_STATIC);
      sqlite3_bind_int(st, 5, i % 7 == 0 ? 50 : 0);
      sqlite3_bind_int(st, 6, i % 11 == 0 ? 30 : 0);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // Customers: each holds a card, every third was referred by another one.
    sqlite3_prepare_v2(h,
                       U8(u8"INSERT INTO list (客户编号,先生姓名,小姐姓名,先生电话,咨询日期,套系,套系金额,卡号,推荐人卡号,卡名称) "
                          u8"VALUES (?,?,?,?,?,?,?,?,?,?)"),
                       -1, &st, nullptr);
    for (int i = 0; i < customers; ++i) {
      char no[16];
      snprintf(no, sizeof no, "C%d", i);
      std::string card = CardNumber(i % cards);
      std::string referrer = i % 3 == 0 ? CardNumber((i * 7 + 1) % cards) : "";
      sqlite3_bind_text(st, 1, no, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, U8(u8"王先生"), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, U8(u8"赵小姐"), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 4, "13800000000", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 5, "2024-05-01", -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 6, U8(u8"婚纱A套"), -1, SQLITE_STATIC);
      sqlite3_bind_int(st, 7, 1000 + i % 9000);
      sqlite3_bind_text(st, 8, card.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 9, referrer.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 10, U8(levels[(i % cards) % 4]), -1, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    db.reset();
  }
};

void BM_RecalculateAllCardPoints(benchmark::State& state) {
  int cards = static_cast<int>(state.range(0)), customers = static_cast<int>(state.range(1));
  Fixture f(cards, customers);
  CoInitialize(nullptr);
  AllocateSqlBuffer();
  g_pDb = new CDbManager;
  if (!g_pDb->Open(f.path.c_str(), kDbPassword)) {
    state.SkipWithError("cannot open");
    return;
  }
  g_CardLevels = CCardLevelTable();
  g_CardLevels.Load();
  for (auto _ : state) RecalculateAllCardPoints();
  state.counters["per_card"] =
      benchmark::Counter(static_cast<double>(cards), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  delete g_pDb;
  g_pDb = nullptr;
  FreeSqlBuffer();
}

// One manual add of points to a card: the history row, the card's figures
// and its recomputation, stored in one transaction (range(1) 1) or, as
// before actions had transactions, each statement by itself (0).
void BM_AddPoints(benchmark::State& state) {
  const int cards = 5000, customers = static_cast<int>(state.range(0));
  Fixture f(cards, customers);
  CoInitialize(nullptr);
  AllocateSqlBuffer();
  FillPointsDetailColumns();
  g_pDb = new CDbManager;
  if (!g_pDb->Open(f.path.c_str(), kDbPassword)) {
    state.SkipWithError("cannot open");
    return;
  }
  g_pDb->m_bWithoutTransactions = state.range(1) == 0;
  g_CardLevels = CCardLevelTable();
  g_CardLevels.Load();
  int i = 0;
  for (auto _ : state) {
    const std::string number = CardNumber(i++ % cards);
    SetPointsEntry(kPointsAdded, "2026-05-07", "bench", "5", "admin");
    if (StorePointsAdjustment(number.c_str(), "金卡", 5).result != PointsResult::Stored)
      return state.SkipWithError("not stored");
  }
  delete g_pDb;
  g_pDb = nullptr;
  FreeSqlBuffer();
}

}  // namespace

BENCHMARK(BM_AddPoints)
    ->ArgNames({"customers", "transaction"})
    ->Args({50000, 1})
    ->Args({50000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_RecalculateAllCardPoints)
    ->Args({5000, 50000})
    ->Args({10000, 50000})
    ->Args({5000, 100000})
    ->Args({10000, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
