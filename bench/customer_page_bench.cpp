// The customer page's two heavy lookups over 50,000 and 100,000 customer
// records whose dates spread over ten years: the daily reminders' recount
// (the eight counts of table list the pane has its counter make off the
// user's thread, from the ask to the counts shown; the two SMS queue
// counts need the main panel's queue window and are 0 here) and a
// customer search with two accumulated conditions loaded into the list
// (dlg_listfindok). Each beside the same statements translated by hand (dates
// compared as the stored yyyy-mm-dd texts) and run through the SQLite C API
// on the same file with the program's page cache, every row stepped through
// and, for the search, every column read as text.
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/columns.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "bench/template_db.h"
#include "controls/list_helpers.h"
#include "controls/zv_list.h"
#include "platform/afx/afx_dialog_template.h"
#include "platform/afx/afx_win.h"
#include "platform/com/runtime.h"
#include "platform/comctl/commctrl.h"
#include "platform/data/cipher_key.h"
#include "records/customer_search.h"
#include "records/daily_reminders.h"

namespace {

constexpr WORD kListId = 1001;
// The reminders' chosen date (in the past: the due-or-overdue forms).
constexpr const char* kReminderDate = "2024-03-05";
constexpr const char* kFrom = "2017-01-01";
constexpr const char* kTo = "2026-12-31";
// The two keywords, as the pane takes them (GBK) and as SQLite does (UTF-8).
constexpr const char* kShop = "门店42";
constexpr const char* kPhotographer = "摄影5";
constexpr const char8_t* kShopU8 = u8"门店42";
constexpr const char8_t* kPhotographerU8 = u8"摄影5";

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// A date of the ten years 2017 to 2026, spread by `i`.
std::string DateOf(unsigned i) {
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", 2017 + i % 10, 1 + (i / 10) % 12, 1 + (i / 120) % 28);
  return text;
}

struct Customers : BenchTemplateDb {
  explicit Customers(int rows) : BenchTemplateDb("custpage") {
    sqlite3* h = db->Handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       U8(u8"INSERT INTO list (客户编号,先生姓名,小姐姓名,门市,摄影师,咨询日期,拍摄日期,看样日期,"
                          u8"看版日期,取件日期,佳期,先生生日,小姐生日,宝宝生日,先生生日类型,小姐生日类型,宝宝生日类型,"
                          u8"新娘装,照片情况,件总数,到件数量,取件数量) VALUES "
                          u8"(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                       -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
      const unsigned u = static_cast<unsigned>(i) * 2654435761u;
      std::string n = std::to_string(i);
      int c = 1;
      sqlite3_bind_text(st, c++, ("K" + n).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, c++, (std::string(U8(u8"张先生")) + n).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, c++, (std::string(U8(u8"李小姐")) + n).c_str(), -1, SQLITE_TRANSIENT);
      // 50 shops and 7 photographers: the first search keeps 2% of the
      // records (within the loader's row cap), the second about 0.3%.
      sqlite3_bind_text(st, c++, (std::string(U8(u8"门店")) + std::to_string(i % 50)).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, c++, (std::string(U8(u8"摄影")) + std::to_string(i % 7)).c_str(), -1,
                        SQLITE_TRANSIENT);
      for (int k = 0; k < 9; ++k) {
        const std::string d = (u >> k) % 17 == 0 ? "1940-01-01" : DateOf(u + k * 7919u);
        sqlite3_bind_text(st, c++, d.c_str(), -1, SQLITE_TRANSIENT);
      }
      for (int k = 0; k < 3; ++k)
        sqlite3_bind_text(st, c++, (u >> (k + 3)) % 3 ? U8(u8"公历") : U8(u8"农历"), -1, SQLITE_STATIC);
      sqlite3_bind_text(st, c++, u % 5 ? U8(u8"否") : U8(u8"是"), -1, SQLITE_STATIC);
      sqlite3_bind_int(st, c++, static_cast<int>(u % 6));
      sqlite3_bind_int(st, c++, 3);
      sqlite3_bind_int(st, c++, 2 + static_cast<int>(u % 2));
      sqlite3_bind_int(st, c++, 1 + static_cast<int>((u >> 2) % 3));
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    db.reset();
  }
};

// The program's side: the global connection and a host for the panes and
// the customer list.
class ProgramSide {
 public:
  explicit ProgramSide(const std::string& path) {
    CoInitialize(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    AllocateSqlBuffer();
    FillCustomerColumns();
    g_pDb = new CDbManager;
    ok = g_pDb->Open(path.c_str(), kDbPassword) == 1;
    static platform::AfxDlgTemplateBuilder* t = [] {
      auto* b = new platform::AfxDlgTemplateBuilder(WS_POPUP | WS_VISIBLE, 0, 0, 0, 300, 200, "");
      b->AddItem(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 0, 280, 180, kListId, "SysListView32",
                 "");
      return b;
    }();
    host.CreateIndirect(t->Get(), nullptr);
    host.MoveWindow(0, 0, 1000, 600);
    list.SubclassDlgItem(kListId, &host);
    g_pCustomerList = &list;
  }
  ~ProgramSide() {
    g_pCustomerList = nullptr;
    list.DestroyWindow();
    host.DestroyWindow();
    delete g_pDb;
    g_pDb = nullptr;
    FreeSqlBuffer();
  }
  bool ok = false;
  CDialog host;
  ZV_List list;
};

void BM_Reminders_RefreshSummary(benchmark::State& state) {
  Customers f(static_cast<int>(state.range(0)));
  ProgramSide side(f.path);
  if (!side.ok) return state.SkipWithError("cannot open");
  dlg_meiritixing pane;
  if (!pane.Create(dlg_meiritixing::IDD, &side.host)) return state.SkipWithError("no template");
  SetDateCtrlText(&pane.m_date, kReminderDate);
  for (auto _ : state) {
    // A statement that may change data moves the data version: the counts
    // kept are no longer current, and the pane has them counted again.
    state.PauseTiming();
    g_pDb->Execute("delete from list where 1=0");
    state.ResumeTiming();
    pane.RefreshSummary();
    while (pane.CountingReminders()) std::this_thread::yield();
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
  }
  CString text;
  pane.m_btnShooting.GetWindowText(text);
  state.SetLabel(text.GetString());
  pane.DestroyWindow();
}

// The eight statements for 2024-03-05 (lunar 1-25), translated by hand.
std::vector<std::string> ReminderStatements() {
  const char8_t* const kDue[] = {
      u8"SELECT * FROM list WHERE 拍摄日期<='2024-03-05' AND 拍摄日期<>'1940-01-01' AND 照片情况=0",
      u8"SELECT * FROM list WHERE 看样日期<='2024-03-05' AND 看样日期<>'1940-01-01' AND 照片情况<2",
      u8"SELECT * FROM list WHERE 看版日期<='2024-03-05' AND 看版日期<>'1940-01-01' AND 照片情况<4",
      u8"SELECT * FROM list WHERE 到件数量=件总数 AND 取件数量<件总数 AND 取件日期<='2024-03-05' AND "
      u8"取件日期<>'1940-01-01'",
      u8"SELECT * FROM list WHERE 佳期='2024-03-05' AND 新娘装='是'",
      u8"SELECT * FROM list WHERE ((先生生日 LIKE '%-03-05' AND 先生生日<>'1940-01-01' AND 先生生日类型='公历') OR "
      u8"(小姐生日 LIKE '%-03-05' AND 小姐生日<>'1940-01-01' AND 小姐生日类型='公历')) OR "
      u8"((先生生日 LIKE '%-01-25' AND 先生生日<>'1940-01-01' AND 先生生日类型='农历') OR "
      u8"(小姐生日 LIKE '%-01-25' AND 小姐生日<>'1940-01-01' AND 小姐生日类型='农历'))",
      u8"SELECT * FROM list WHERE (宝宝生日 LIKE '%-03-05' AND 宝宝生日<>'1940-01-01' AND 宝宝生日类型='公历') OR "
      u8"(宝宝生日 LIKE '%-01-25' AND 宝宝生日<>'1940-01-01' AND 宝宝生日类型='农历')",
      u8"SELECT * FROM list WHERE 佳期 LIKE '%-03-05' AND 佳期<>'1940-01-01'",
  };
  std::vector<std::string> out;
  for (const char8_t* s : kDue) out.emplace_back(U8(s));
  return out;
}

sqlite3* OpenDirect(const std::string& path) {
  sqlite3* h = nullptr;
  sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
  platform::data::KeyConnection(h, kDbPassword);
  // The page cache the program's connection has, so that both read the
  // decrypted pages from memory after the first pass.
  sqlite3_exec(h, "PRAGMA cache_size=-16384", nullptr, nullptr, nullptr);
  return h;
}

// Steps through every row; with readAll every column is read as text.
int StepAll(sqlite3* h, const std::string& sql, bool readAll, size_t* bytes) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return -1;
  const int n = sqlite3_column_count(st);
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (readAll)
      for (int c = 0; c < n; ++c)
        if (sqlite3_column_text(st, c)) *bytes += static_cast<size_t>(sqlite3_column_bytes(st, c));
    ++rows;
  }
  sqlite3_finalize(st);
  return rows;
}

void BM_Reminders_Direct(benchmark::State& state) {
  Customers f(static_cast<int>(state.range(0)));
  sqlite3* h = OpenDirect(f.path);
  const std::vector<std::string> statements = ReminderStatements();
  size_t bytes = 0;
  int first = 0;
  for (auto _ : state)
    for (size_t i = 0; i < statements.size(); ++i) {
      const int rows = StepAll(h, statements[i], false, &bytes);
      if (i == 0) first = rows;
    }
  state.SetLabel(std::to_string(first) + " shootings");
  sqlite3_close(h);
}

void BM_Search_TwoConditions(benchmark::State& state) {
  Customers f(static_cast<int>(state.range(0)));
  ProgramSide side(f.path);
  if (!side.ok) return state.SkipWithError("cannot open");
  dlg_listfindok pane;
  if (!pane.Create(dlg_listfindok::IDD, &side.host)) return state.SkipWithError("no template");
  SetDateCtrlText(&pane.m_from, kFrom);
  SetDateCtrlText(&pane.m_to, kTo);
  pane.m_inResults.SetCheck(BST_CHECKED);
  auto search = [&](const char* caption, const char* keyword) {
    pane.m_field.SetCurSel(pane.m_field.FindStringExact(-1, caption));
    pane.m_keyword.SetWindowText(keyword);
    pane.Search();
  };
  for (auto _ : state) {
    state.PauseTiming();
    pane.m_strConditions.Empty();
    search("门市", kShop);
    state.ResumeTiming();
    search("摄影师", kPhotographer);
  }
  state.SetLabel(std::to_string(side.list.GetItemCount()) + " rows");
  pane.DestroyWindow();
}

void BM_Search_Direct(benchmark::State& state) {
  Customers f(static_cast<int>(state.range(0)));
  sqlite3* h = OpenDirect(f.path);
  const std::string sql = std::string(U8(u8"SELECT DISTINCT * FROM list WHERE 咨询日期>='")) + kFrom +
                          U8(u8"' AND 咨询日期<='") + kTo + U8(u8"' AND 门市 LIKE '%") + U8(kShopU8) +
                          U8(u8"%' AND 摄影师 LIKE '%") + U8(kPhotographerU8) + "%'";
  size_t bytes = 0;
  int rows = 0;
  for (auto _ : state) rows = StepAll(h, sql, true, &bytes);
  benchmark::DoNotOptimize(bytes);
  state.SetLabel(std::to_string(rows) + " rows");
  sqlite3_close(h);
}

}  // namespace

BENCHMARK(BM_Reminders_RefreshSummary)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Reminders_Direct)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Search_TwoConditions)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Search_Direct)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
