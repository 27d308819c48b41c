// Loading a report list from SQL: FillListFromSql of the card table's 13
// columns into a list control, at the loader's cap of 5,000 rows and at half
// of it, so the growth per row shows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/columns.h"
#include "bench/template_db.h"
#include "app/db/jet_script.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "platform/afx/afx_win.h"
#include "platform/com/runtime.h"

namespace {

// The engine's own names are UTF-8; these statements go to it directly.
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Inserts `cards` rows through the connection of BenchTemplateDb and drops that connection at the
// end, so the benchmark later opens the finished file by its path.
struct Fixture : BenchTemplateDb {
  explicit Fixture(int cards) : BenchTemplateDb("list") {
    sqlite3* h = db->Handle();
    // One transaction spans the inserts; without it SQLite would commit after each row and the
    // setup would be far slower.
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       U8(u8"INSERT INTO 会员卡 (卡号,卡名,先生姓名,小姐姓名,积分,总积分,发卡日期) "
                          u8"VALUES (?,?,?,?,?,?,?)"),
                       -1, &st, nullptr);
    for (int i = 0; i < cards; ++i) {
      char number[16];
      snprintf(number, sizeof number, "%09d", i);
      // The binding outlasts `number`, since a reset keeps bindings, so SQLite takes its own copy;
      // the literals below live as long as the program and need none.
      sqlite3_bind_text(st, 1, number, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, U8(u8"金卡"), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 3, U8(u8"张先生"), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, 4, U8(u8"李小姐"), -1, SQLITE_STATIC);
      sqlite3_bind_int(st, 5, i % 500);
      sqlite3_bind_int(st, 6, i % 900);
      // Rows 0, 5, 10 and so on get the 1940 date: 1,000 of 5,000 rows.
      sqlite3_bind_text(st, 7, i % 5 ? "2024-05-01" : "1940-01-01", -1, SQLITE_STATIC);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    db.reset();
  }
};

void BM_FillListFromSql(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  Fixture f(rows);
  CoInitialize(nullptr);
  AllocateSqlBuffer();
  g_pDb = new CDbManager;
  if (!g_pDb->Open(f.path.c_str(), kDbPassword)) {
    state.SkipWithError("cannot open");
    return;
  }
  FillCardColumns();
  InitCommonControls();
  CWnd host;
  host.Attach(::CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                nullptr, nullptr, nullptr));
  CListCtrl list;
  list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 800, 600), &host, 1);
  for (int c = 0; c < kColCardCount; ++c) list.InsertColumn(c, g_ColCard[c].szCaption, LVCFMT_LEFT, 60);
  int loaded = 0;
  for (auto _ : state) {
    // The loader is passed no statement, so the text is set anew before each load and its
    // formatting is part of the time.
    FormatSql("select * from 会员卡");
    loaded = FillListFromSql(false, g_ColCard, kColCardCount, &list, false);
  }
  if (loaded != rows) state.SkipWithError("rows missing");
  // Inverted rate, so seconds per row: a 50 ms load of 5,000 rows gives 10 microseconds. Equal
  // figures at both sizes mean the cost grows linearly.
  state.counters["per_row"] = benchmark::Counter(
      static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // The list goes before its parent, whose destruction would take the child window with it.
  list.DestroyWindow();
  ::DestroyWindow(host.Detach());
  delete g_pDb;
  g_pDb = nullptr;
  FreeSqlBuffer();
}

}  // namespace

BENCHMARK(BM_FillListFromSql)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
