// The counts of the statistics pages over 100,000 customer records of one
// year: the staff comparison page's CountStaffOrders and the source page's
// CountSources as the pages run them (the counting pass with its progress
// window and one pumped message per row, through the database manager),
// beside the same SELECT read through the SQLite C API on the same
// encrypted file, keeping the same counts in plain maps, in the same run.
// Literals here are GBK, as in the program; the engine takes UTF-8.
//
//   build/bench/bench_statistics_bench    (TMPDIR=/dev/shm leaves the disk
//                                          out of the figures)
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/page_globals.h"
#include "bench/template_db.h"
#include "controls/list_helpers.h"
#include "controls/progress_dlg.h"
#include "platform/base/codepage.h"
#include "platform/comctl/commctrl.h"
#include "platform/data/cipher_key.h"
#include "records/staff_lists.h"
#include "reports/source_analysis_page.h"
#include "reports/staff_comparison_page.h"

namespace {

constexpr int kRecords = 100000;
constexpr int kRoles = 10;
constexpr int kNamesPerRole = 8;
constexpr int kPickedMonth = 5;
constexpr char kPicked[] = "2024-05-01";

std::string U8(const char* gbk) { return platform::GbkToUtf8(gbk); }

const char* const kSources[] = {"朋友介绍", "老客户介绍", "网络", "报纸杂志", "婚纱展会", "路过"};

// The role columns in the order of the staff lists.
const char* Role(int r) { return kStaffListTables[r]; }

// 100,000 records spread over the months of 2024, each with a source (one
// in seven with two), a name in every role (one in ten left empty or a
// blank), and an amount.
struct Customers : BenchTemplateDb {
  Customers() : BenchTemplateDb("stats") {
    sqlite3* h = db->Handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    std::string sql = U8("INSERT INTO list (客户来源,咨询日期,前后期总额");
    for (int r = 0; r < kRoles; ++r) sql.append(",").append(U8(Role(r)));
    sql += ") VALUES (?,?,?";
    for (int r = 0; r < kRoles; ++r) sql += ",?";
    sql += ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    std::vector<std::string> names[kRoles];
    for (int r = 0; r < kRoles; ++r)
      for (int n = 0; n < kNamesPerRole; ++n) names[r].push_back(U8(Role(r)) + std::to_string(n));
    for (int i = 0; i < kRecords; ++i) {
      std::string sources = U8(kSources[i % 6]);
      if (i % 7 == 0) sources.append("|").append(U8(kSources[(i / 7) % 6]));
      char date[16];
      std::snprintf(date, sizeof date, "2024-%02d-%02d", 1 + i % 12, 1 + i % 28);
      sqlite3_bind_text(st, 1, sources.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, date, -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 3, 3000 + i % 5000);
      for (int r = 0; r < kRoles; ++r) {
        const int k = (i / 3 + r) % 10;
        const char* name = k == 8 ? "" : k == 9 ? " " : names[r][(i + r) % kNamesPerRole].c_str();
        sqlite3_bind_text(st, 4 + r, name, -1, SQLITE_TRANSIENT);
      }
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    db.reset();
  }
};

// The program's side: the database manager on the file, the staff lists,
// a main panel with the shared progress window, and a page on it.
class ProgramSide {
 public:
  explicit ProgramSide(const std::string& path) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    AllocateSqlBuffer();
    g_pDb = new CDbManager;
    opened_ = g_pDb->Open(path.c_str(), kDbPassword) == 1;
    g_pStaffLists = AllocateStaffLists();
    for (int r = 0; r < kStaffListCount; ++r) {
      std::strcpy(g_pStaffLists[r].szTable, kStaffListTables[r]);
      std::strcpy(g_pStaffLists[r].szCaption, kStaffListTables[r]);
    }
    panel_ = ::CreateWindowExA(0, "STATIC", "main panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 600,
                               nullptr, nullptr, nullptr, nullptr);
    panelWnd_.Attach(panel_);
    CreateProgressWindow(&panelWnd_);
  }
  ~ProgramSide() {
    DestroyProgressWindow();
    panelWnd_.Detach();
    ::DestroyWindow(panel_);
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    delete g_pDb;
    g_pDb = nullptr;
    FreeSqlBuffer();
  }
  bool Ready() const { return opened_ && g_pProgressDlg; }
  CWnd* Panel() { return &panelWnd_; }

 private:
  bool opened_ = false;
  HWND panel_ = nullptr;
  CWnd panelWnd_;
};

sqlite3* OpenDirect(const std::string& path) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
  platform::data::KeyConnection(h, kDbPassword);
  return h;
}

std::string Text(sqlite3_stmt* st, int column) {
  const unsigned char* t = sqlite3_column_text(st, column);
  return t ? std::string(reinterpret_cast<const char*>(t),
                         static_cast<size_t>(sqlite3_column_bytes(st, column)))
           : std::string();
}

bool InPickedMonth(const std::string& date) {
  int y = 0, m = 0, d = 0;
  return std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) == 3 && m == kPickedMonth;
}

// ---- staff orders ----

void BM_CountStaffOrders(benchmark::State& state) {
  Customers f;
  ProgramSide program(f.path);
  if (!program.Ready()) {
    state.SkipWithError("cannot open");
    return;
  }
  Dlg_YuanGongYeJi page;
  page.Create(Dlg_YuanGongYeJi::IDD, program.Panel());
  SetDateCtrlText(&page.m_date, kPicked);
  for (auto _ : state) page.CountStaffOrders();
  int orders = 0;
  for (const auto& [name, count] : page.m_yearTally.roles[0].names) orders += count;
  state.counters["shop_orders"] = orders;
  page.DestroyWindow();
}

void BM_CountStaffOrders_Direct(benchmark::State& state) {
  Customers f;
  sqlite3* h = OpenDirect(f.path);
  std::string sql = U8(
      "SELECT 咨询日期,前后期总额,门市,化妆师,礼服师,摄影师,看样师,数码修片师,客户经理,取件师,看版师,试装师 "
      "FROM list WHERE 咨询日期 like '%2024-%'");
  std::map<std::string, int> year[kRoles], month[kRoles];
  int orders = 0;
  for (auto _ : state) {
    for (int r = 0; r < kRoles; ++r) year[r].clear(), month[r].clear();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const bool inMonth = InPickedMonth(Text(st, 0));
      for (int r = 0; r < kRoles; ++r) {
        const std::string name = Text(st, 2 + r);
        if (name.empty() || name == " ") continue;
        ++year[r][name];
        if (inMonth) ++month[r][name];
      }
    }
    sqlite3_finalize(st);
  }
  orders = 0;
  for (const auto& [name, n] : year[0]) orders += n;
  state.counters["shop_orders"] = orders;
  sqlite3_close(h);
}

// ---- customer sources ----

void BM_CountSources(benchmark::State& state) {
  Customers f;
  ProgramSide program(f.path);
  if (!program.Ready()) {
    state.SkipWithError("cannot open");
    return;
  }
  dlg_laiyuanfenxi page;
  page.Create(dlg_laiyuanfenxi::IDD, program.Panel());
  SetDateCtrlText(&page.m_date, kPicked);
  for (auto _ : state) page.CountSources();
  int counted = 0;
  for (const auto& [name, n] : page.m_yearTally) counted += n;
  state.counters["source_counts"] = counted;
  page.DestroyWindow();
}

void BM_CountSources_Direct(benchmark::State& state) {
  Customers f;
  sqlite3* h = OpenDirect(f.path);
  std::string sql = U8("SELECT 客户来源,咨询日期 FROM list WHERE 咨询日期 like '%2024-%'");
  std::map<std::string, int> year, month;
  for (auto _ : state) {
    year.clear();
    month.clear();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const std::string sources = Text(st, 0);
      const bool inMonth = InPickedMonth(Text(st, 1));
      // The choices between "|": empty ones count, a trailing one does not.
      size_t from = 0;
      while (from < sources.size()) {
        size_t bar = sources.find('|', from);
        const std::string choice =
            sources.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        ++year[choice];
        if (inMonth) ++month[choice];
        if (bar == std::string::npos) break;
        from = bar + 1;
      }
    }
    sqlite3_finalize(st);
  }
  int counted = 0;
  for (const auto& [name, n] : year) counted += n;
  state.counters["source_counts"] = counted;
  sqlite3_close(h);
}

}  // namespace

BENCHMARK(BM_CountStaffOrders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountStaffOrders_Direct)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountSources)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CountSources_Direct)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
