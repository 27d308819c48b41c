// The card search strip on 20,000 cards: its summary (the three quick-query
// counts, the free re-shoot statement with its date functions included) and
// a text search loaded into the card list; beside each, the same statements
// as the data layer translates them, run through the SQLite C API on the
// same file with the same date functions, reading every column as text.
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "app/columns.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "bench/template_db.h"
#include "cards/card_search.h"
#include "controls/zv_list.h"
#include "platform/afx/afx_dialog_template.h"
#include "platform/afx/afx_win.h"
#include "platform/com/runtime.h"
#include "platform/comctl/commctrl.h"
#include "platform/data/cipher_key.h"
#include "platform/data/jetfunctions.h"
#include "platform/data/jetsql.h"

namespace {

constexpr int kCards = 20000;
constexpr WORD kListId = 1001;

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The search the strip builds for 先生姓名 and the keyword 张12.
const char8_t kTextSearch[] = u8"select * from 会员卡 where ( 先生姓名 like '%张12%' ) and 卡名<>'推荐人'";
// The quick queries as the program writes them (UTF-8 here).
const char8_t* const kSummaryStatements[] = {
    u8"select * from 会员卡 where 待升级<>0 and 卡名<>'推荐人'",
    u8"select * from 会员卡 where 积分>0 and 卡名<>'推荐人'",
    u8"select * from 会员卡 where (cdate(重消费日期)<DateAdd('yyyy', int(DateDiff('m',cdate(发卡日期),now())/12) "
    u8",cdate(发卡日期)) AND 重消费日期<>'1940-01-01') or (重消费日期='1940-01-01' AND "
    u8"DateDiff('yyyy',cdate(发卡日期),now())>0)",
};

struct Cards : BenchTemplateDb {
  Cards() : BenchTemplateDb("cardsearch") {
    sqlite3* h = db->Handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       U8(u8"INSERT INTO 会员卡 (先生姓名,小姐姓名,先生电话,小姐电话,卡名,卡号,编号,积分,总积分,"
                          u8"待升级,发卡日期,重消费日期) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                       -1, &st, nullptr);
    for (int i = 0; i < kCards; ++i) {
      const std::string n = std::to_string(i);
      char number[16], issued[16], reshoot[16];
      std::snprintf(number, sizeof number, "%09d", i);
      std::snprintf(issued, sizeof issued, "%04d-%02d-%02d", 2018 + i % 8, 1 + i % 12, 1 + i % 28);
      std::snprintf(reshoot, sizeof reshoot, "%04d-%02d-%02d", 2019 + i % 7, 1 + (i / 12) % 12, 1 + i % 28);
      sqlite3_bind_text(st, 1, (std::string(U8(u8"张")) + n).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, (std::string(U8(u8"李")) + n).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 3, ("138" + n).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 4, ("139" + n).c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 5, i % 20 == 0 ? U8(u8"推荐人") : i % 2 ? U8(u8"银卡") : U8(u8"金卡"), -1,
                        SQLITE_STATIC);
      sqlite3_bind_text(st, 6, number, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 7, number, -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 8, i % 3 ? i % 500 : 0);
      sqlite3_bind_int(st, 9, i % 2000);
      sqlite3_bind_int(st, 10, i % 7 == 0 ? 1 : 0);
      sqlite3_bind_text(st, 11, issued, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 12, i % 2 ? "1940-01-01" : reshoot, -1, SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    db.reset();
  }
};

// A plain window standing for the card page, with the card list on it.
class Host {
 public:
  Host() {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    static platform::AfxDlgTemplateBuilder* t = [] {
      auto* b = new platform::AfxDlgTemplateBuilder(WS_POPUP | WS_VISIBLE, 0, 0, 0, 300, 200, "");
      b->AddItem(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 0, 280, 180, kListId, "SysListView32",
                 "");
      return b;
    }();
    page_.CreateIndirect(t->Get(), nullptr);
    page_.MoveWindow(0, 0, 1000, 600);
  }
  ~Host() { page_.DestroyWindow(); }
  CDialog& Page() { return page_; }
  void Attach(CListCtrl& list) { list.SubclassDlgItem(kListId, &page_); }

 private:
  CDialog page_;
};

// The program's side: the global manager on the file.
struct ProgramDb {
  explicit ProgramDb(const std::string& path) {
    CoInitialize(nullptr);
    AllocateSqlBuffer();
    FillCardColumns();
    g_pDb = new CDbManager;
    ok = g_pDb->Open(path.c_str(), kDbPassword) == 1;
  }
  ~ProgramDb() {
    delete g_pDb;
    g_pDb = nullptr;
    FreeSqlBuffer();
  }
  bool ok = false;
};

// The direct side: a connection with the dialect's functions, and each
// statement as the data layer translates it.
struct Direct {
  explicit Direct(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
    platform::data::KeyConnection(h, kDbPassword);
    platform::data::RegisterJetFunctions(h);
  }
  ~Direct() { sqlite3_close(h); }
  static std::string Translated(const char8_t* jet) { return platform::data::TranslateJetSql(U8(jet)).sql; }
  // Steps every row, reading every column as text; the rows.
  int Run(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < n; ++c)
        if (sqlite3_column_text(st, c)) bytes += static_cast<size_t>(sqlite3_column_bytes(st, c));
      ++rows;
    }
    sqlite3_finalize(st);
    return rows;
  }
  sqlite3* h = nullptr;
  size_t bytes = 0;
};

void BM_CardSummary_UpdateSummary(benchmark::State& state) {
  Cards f;
  ProgramDb program(f.path);
  if (!program.ok) return state.SkipWithError("cannot open");
  Host host;
  dlg_kafind strip;
  if (!strip.Create(dlg_kafind::IDD, &host.Page())) return state.SkipWithError("no strip template");
  for (auto _ : state) strip.UpdateSummary();
  CString caption;
  strip.GetDlgItemText(IDC_KAFIND_RESHOOT, caption);
  state.SetLabel(caption.GetString());
  strip.DestroyWindow();
}

void BM_CardSummary_Direct(benchmark::State& state) {
  Cards f;
  Direct direct(f.path);
  std::vector<std::string> sql;
  for (const char8_t* s : kSummaryStatements) sql.push_back(Direct::Translated(s));
  int counts[3] = {};
  for (auto _ : state)
    for (int i = 0; i < 3; ++i) counts[i] = direct.Run(sql[static_cast<size_t>(i)]);
  benchmark::DoNotOptimize(direct.bytes);
  state.SetLabel(std::to_string(counts[0]) + "/" + std::to_string(counts[1]) + "/" + std::to_string(counts[2]));
}

void BM_CardTextSearch_LoadCardPageList(benchmark::State& state) {
  Cards f;
  ProgramDb program(f.path);
  if (!program.ok) return state.SkipWithError("cannot open");
  Host host;
  ZV_List list;
  host.Attach(list);
  InsertTableColumns(&list, g_ColCard, kColCardCount, LVCFMT_LEFT);
  g_pCardList = &list;
  // The statement as the strip formats it, GBK at run time.
  const std::string condition = dlg_kafind::SearchCondition("先生姓名", '=', "张12").GetString();
  for (auto _ : state) {
    FormatSql("select * from 会员卡 where (%s) and 卡名<>'推荐人'", condition.c_str());
    LoadCardPageList(false);
  }
  state.SetLabel(std::to_string(list.GetItemCount()) + " rows");
  g_pCardList = nullptr;
  list.DestroyWindow();
}

void BM_CardTextSearch_Direct(benchmark::State& state) {
  Cards f;
  Direct direct(f.path);
  const std::string sql = Direct::Translated(kTextSearch);
  int rows = 0;
  for (auto _ : state) rows = direct.Run(sql);
  benchmark::DoNotOptimize(direct.bytes);
  state.SetLabel(std::to_string(rows) + " rows");
}

}  // namespace

BENCHMARK(BM_CardSummary_UpdateSummary)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardSummary_Direct)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardTextSearch_LoadCardPageList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardTextSearch_Direct)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
