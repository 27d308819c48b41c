// The customer list of the pages: FillListFromSql of 5,000 customer rows
// with the default shown columns into the owner-drawn ZV_List plus one
// paint of its visible rows, beside the same rows read through the SQLite C
// API on the same file into a plain list view and painted; and one paint
// of a screenful of the ZV_List beside the list view painting the same rows
// itself.
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "app/columns.h"
#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "bench/template_db.h"
#include "controls/zv_list.h"
#include "platform/afx/afx_dialog_template.h"
#include "platform/afx/afx_win.h"
#include "platform/base/codepage.h"
#include "platform/com/runtime.h"
#include "platform/comctl/commctrl.h"
#include "platform/data/cipher_key.h"

namespace {

constexpr int kRows = 5000;
constexpr WORD kListId = 1001;
constexpr int kScreenW = 1000, kScreenH = 700;

// 5,000 customers with the columns the list shows by default filled.
struct Customers : BenchTemplateDb {
  Customers() : BenchTemplateDb("pagelist") {
    InsertShownCustomers(db->Handle(), kRows, [](int i) { return "00000" + std::to_string(i); });
    db.reset();
  }
};

// The customer table's shown entries, as the page's list has its columns.
std::vector<ColumnDef> ShownCustomerColumns() {
  FillCustomerColumns();
  std::vector<ColumnDef> shown;
  for (const ColumnDef& e : g_ColCustomer)
    if (e.bShown) shown.push_back(e);
  return shown;
}

// A page with a report list, as the templates declare it, at screen size.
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
    page_.MoveWindow(0, 0, kScreenW, kScreenH);
    page_.GetDlgItem(kListId)->MoveWindow(0, 0, kScreenW, kScreenH);
  }
  ~ListPage() { page_.DestroyWindow(); }
  // Takes the template's list over with `list` and gives it the columns.
  void Attach(CListCtrl& list, const std::vector<ColumnDef>& columns) {
    list.SubclassDlgItem(kListId, &page_);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (size_t c = 0; c < columns.size(); ++c)
      list.InsertColumn(static_cast<int>(c), columns[c].szCaption, LVCFMT_LEFT, columns[c].nWidth);
  }

 private:
  CDialog page_;
};

void Paint(CListCtrl& list) { list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

// ---- (a) loading the list ----

void BM_FillCustomerList(benchmark::State& state) {
  Customers f;
  CoInitialize(nullptr);
  AllocateSqlBuffer();
  g_pDb = new CDbManager;
  if (!g_pDb->Open(f.path.c_str(), kDbPassword)) {
    state.SkipWithError("cannot open");
    return;
  }
  std::vector<ColumnDef> columns = ShownCustomerColumns();
  ListPage page;
  ZV_List list;
  page.Attach(list, columns);
  int loaded = 0;
  for (auto _ : state) {
    FormatSql("select * from list");
    loaded = FillListFromSql(false, columns.data(), static_cast<int>(columns.size()), &list, false);
    Paint(list);
  }
  if (loaded != kRows) state.SkipWithError("rows missing");
  state.counters["columns"] = static_cast<double>(columns.size());
  list.DestroyWindow();
  delete g_pDb;
  g_pDb = nullptr;
  FreeSqlBuffer();
}

// The same rows into a plain list view of the same page: the shown columns
// read through the SQLite C API as text, turned to the program's narrow
// text, each row inserted at the top as the loader does, then one paint.
void BM_FillCustomerList_Direct(benchmark::State& state) {
  Customers f;
  sqlite3* h = nullptr;
  sqlite3_open_v2(f.path.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
  platform::data::KeyConnection(h, kDbPassword);
  std::vector<ColumnDef> columns = ShownCustomerColumns();
  // The loader's statement reads every column; the list shows these.
  std::vector<int> fields;
  {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM \"list\"", -1, &st, nullptr);
    for (const ColumnDef& column : columns) {
      const std::string name = platform::GbkToUtf8(column.szField);
      int found = -1;
      for (int c = 0; c < sqlite3_column_count(st) && found < 0; ++c)
        if (sqlite3_stricmp(sqlite3_column_name(st, c), name.c_str()) == 0) found = c;
      fields.push_back(found);
    }
    sqlite3_finalize(st);
  }
  ListPage page;
  CListCtrl list;
  page.Attach(list, columns);
  const int nColumns = static_cast<int>(columns.size());
  int rows = 0;
  std::string text;
  for (auto _ : state) {
    list.DeleteAllItems();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT * FROM \"list\"", -1, &st, nullptr) != SQLITE_OK) {
      state.SkipWithError("cannot prepare");
      break;
    }
    list.ShowWindow(SW_HIDE);
    rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < nColumns; ++c) {
        const int field = fields[static_cast<size_t>(c)];
        const char* t = field < 0 ? nullptr : reinterpret_cast<const char*>(sqlite3_column_text(st, field));
        text =
            platform::Utf8ToGbk(t ? std::string_view(t, static_cast<size_t>(sqlite3_column_bytes(st, field)))
                                  : std::string_view());
        if (c == 0)
          list.InsertItem(0, text.c_str());
        else
          list.SetItemText(0, c, text.c_str());
      }
      ++rows;
    }
    sqlite3_finalize(st);
    list.ShowWindow(SW_SHOW);
    Paint(list);
  }
  if (rows != kRows || list.GetItemCount() != kRows) state.SkipWithError("rows missing");
  state.counters["columns"] = static_cast<double>(columns.size());
  list.DestroyWindow();
  sqlite3_close(h);
}

// ---- (b) painting a screenful ----

template <class List>
void PaintScreenful(benchmark::State& state) {
  std::vector<ColumnDef> columns = ShownCustomerColumns();
  ListPage page;
  List list;
  page.Attach(list, columns);
  for (int r = 0; r < 200; ++r) {
    std::string n = std::to_string(r);
    list.InsertItem(r, n.c_str());
    for (int c = 1; c < static_cast<int>(columns.size()); ++c)
      list.SetItemText(r, c, (std::string(columns[c].szCaption) + n).c_str());
  }
  list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  for (auto _ : state) Paint(list);
  state.counters["rows_visible"] = list.GetCountPerPage();
  list.DestroyWindow();
}

void BM_PaintScreenful_ZvList(benchmark::State& state) { PaintScreenful<ZV_List>(state); }
void BM_PaintScreenful_ListView(benchmark::State& state) { PaintScreenful<CListCtrl>(state); }

}  // namespace

BENCHMARK(BM_FillCustomerList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillCustomerList_Direct)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintScreenful_ZvList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintScreenful_ListView)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
