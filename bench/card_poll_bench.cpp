// A card laid on the reader: its customer's records loaded through
// LoadQueryIntoList ("select * from list WHERE 卡号='%s' order by ID desc")
// from 100,000 customer records, five per card, into the customer page's
// list with the default shown columns; beside the same statement run
// through the SQLite C API on the same file, reading every column as text.
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "app/columns.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "bench/template_db.h"
#include "controls/zv_list.h"
#include "platform/afx/afx_dialog_template.h"
#include "platform/afx/afx_win.h"
#include "platform/com/runtime.h"
#include "platform/comctl/commctrl.h"
#include "platform/data/cipher_key.h"

namespace {

constexpr int kRows = 100000;
constexpr int kRecordsPerCard = 5;
constexpr WORD kListId = 1001;
// A card in the middle of the table.
constexpr const char* kCardNumber = "000010000";

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

std::string CardNumberOf(int row) {
  char number[16];
  std::snprintf(number, sizeof number, "%09d", row / kRecordsPerCard);
  return number;
}

struct Customers : BenchTemplateDb {
  Customers() : BenchTemplateDb("cardpoll") {
    InsertShownCustomers(db->Handle(), kRows, CardNumberOf);
    db.reset();
  }
};

// The customer page's list on a page of its own.
class ListPage {
 public:
  ListPage() {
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
    page_.GetDlgItem(kListId)->MoveWindow(0, 0, 1000, 600);
  }
  ~ListPage() { page_.DestroyWindow(); }
  void Attach(CListCtrl& list) { list.SubclassDlgItem(kListId, &page_); }

 private:
  CDialog page_;
};

void BM_CardRecords_LoadQueryIntoList(benchmark::State& state) {
  Customers f;
  CoInitialize(nullptr);
  AllocateSqlBuffer();
  FillCustomerColumns();
  g_pDb = new CDbManager;
  if (!g_pDb->Open(f.path.c_str(), kDbPassword)) {
    state.SkipWithError("cannot open");
    return;
  }
  ListPage page;
  ZV_List list;
  page.Attach(list);
  int loaded = 0;
  for (auto _ : state) {
    FormatSql("select * from list WHERE 卡号='%s' order by ID desc", kCardNumber);
    const CString sql = g_szSql;
    loaded = LoadQueryIntoList(sql.GetString(), g_ColCustomer, kColCustomerCount, &list, false);
  }
  if (loaded != kRecordsPerCard) state.SkipWithError("rows missing");
  list.DestroyWindow();
  delete g_pDb;
  g_pDb = nullptr;
  FreeSqlBuffer();
}

void BM_CardRecords_Direct(benchmark::State& state) {
  Customers f;
  sqlite3* h = nullptr;
  sqlite3_open_v2(f.path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
  platform::data::KeyConnection(h, kDbPassword);
  const std::string sql = std::string(U8(u8"SELECT * FROM \"list\" WHERE \"卡号\"='")) + kCardNumber +
                          "' ORDER BY \"ID\" DESC";
  size_t bytes = 0;
  int rows = 0;
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < n; ++c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        if (t) bytes += static_cast<size_t>(sqlite3_column_bytes(st, c));
      }
      ++rows;
    }
    sqlite3_finalize(st);
  }
  benchmark::DoNotOptimize(bytes);
  if (rows != kRecordsPerCard) state.SkipWithError("rows missing");
  sqlite3_close(h);
}

}  // namespace

BENCHMARK(BM_CardRecords_LoadQueryIntoList)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CardRecords_Direct)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
