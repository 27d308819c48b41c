// The list loaders read every row of a result into memory before they touch
// the list: pumping messages per row lets handlers run, and a handler that
// queries would otherwise move the shared row set under the load. A load
// that pumps is a running work (controls/running_work.h) from its
// statement to its last row: the close its pump lets in waits for it, and
// another load, a page switch or a compaction is refused meanwhile, so
// that nothing empties or fills the list, or closes the connection, under
// it; the customer page's first load, the program's own, waits for it
// instead.
#include "app/list_loaders.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/page_globals.h"
#include "app/row_digest.h"
#include "app/sql_fits.h"
#include "cards/card_page.h"
#include "controls/list_helpers.h"
#include "controls/list_marks.h"
#include "controls/progress_dlg.h"
#include "controls/progress_pacer.h"
#include "controls/running_work.h"
#include "platform/afx/afx_win.h"
#include "records/column_chooser.h"
#include "records/customer_page.h"

namespace {

using Row = std::vector<CString>;

constexpr const char* kNeverEntered = "1940-01-01";
constexpr const char* kNotEntered = "未填写";
// The customer page's reload: its newest records.
constexpr const char* kNewestCustomersSql = "select top %d * from list order by ID desc";

void Message(CWnd* owner, const char* text) {
  ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, text, "消息", MB_OK);
}

bool Usable(CListCtrl* list) { return list && ::IsWindow(list->GetSafeHwnd()); }

// The customer page's totals line follows every load of a list into it.
void UpdateCustomerTotals() {
  if (dlg_clientdata* page = ZV_Common::Singleton<dlg_clientdata>::Instance()) page->UpdateTotals();
}

// The entries' texts of n rows of the shared row set (of `db`, by default
// the main connection), in its order; the entries taken are those whose
// index `take` lists. With `digests`, each row's digest of every column
// too (row_digest.h).
std::vector<Row> ReadRows(int n, const ColumnDef* columns, const std::vector<int>& take, CDbManager* db = g_pDb,
                          std::vector<RowDigest>* digests = nullptr) {
  std::vector<Row> rows(n);
  const RowFields fields = digests && n > 0 ? RowSetFields(db) : nullptr;
  // The digest takes the texts of the entries read here as they are.
  std::vector<int> takenAt(fields ? fields->size() : 0, -1);
  for (size_t f = 0; f < takenAt.size(); ++f)
    for (size_t k = 0; k < take.size() && takenAt[f] < 0; ++k)
      if (SameColumnName((*fields)[f].GetString(), columns[take[k]].szField)) takenAt[f] = static_cast<int>(k);
  std::vector<const CString*> known(takenAt.size());
  for (int r = 0; r < n; ++r) {
    rows[r].resize(take.size());
    for (size_t k = 0; k < take.size(); ++k) db->GetFieldString(columns[take[k]].szField, &rows[r][k]);
    if (fields) {
      for (size_t f = 0; f < takenAt.size(); ++f) known[f] = takenAt[f] >= 0 ? &rows[r][takenAt[f]] : nullptr;
      digests->push_back(DigestCurrentRow(db, fields, known));
    }
    db->MoveNext();
  }
  return rows;
}

std::vector<int> AllEntries(int count) {
  std::vector<int> take(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) take[i] = i;
  return take;
}

bool IsWordByte(char c) {
  const unsigned char b = static_cast<unsigned char>(c);
  return b >= 0x80 || b == '_' || (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
}

// Whether the word `word` (upper case) starts at `at`; its end into *end.
bool WordAt(const char* at, const char* word, const char** end) {
  size_t n = 0;
  for (; word[n]; ++n)
    if (!at[n] || (at[n] & ~0x20) != word[n]) return false;
  if (IsWordByte(at[n])) return false;
  *end = at + n;
  return true;
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  return p;
}

// Runs a statement whose result is refused whole above `cap` rows. The
// rows past the cap's first one would only be read to be thrown away, so
// a SELECT without a TOP of its own asks for TOP cap+1: the count still
// tells a refusal, and a result within the cap comes whole.
void QueryCapped(CDbManager* db, const char* sql, int cap) {
  const CString capped = StatementCappedAt(sql, cap + 1);
  db->Query(capped.IsEmpty() ? CString(sql) : capped);
}

// The statement `sql` (by default the one in g_szSql) on `db` (by default
// the main connection), with the list emptied unless keepRows; the number
// of rows, or -1 after refusing too many.
int QueryForFill(CListCtrl* list, bool keepRows, CDbManager* db = g_pDb, const char* sql = nullptr) {
  QueryCapped(db, sql ? sql : g_szSql ? g_szSql : "", kFillListMaxRows);
  if (!keepRows) list->DeleteAllItems();
  int n = db->GetRecordCount();
  if (n > kFillListMaxRows) {
    Message(list, "部分记录没显示，请缩减范围！");
    return -1;
  }
  return n < 0 ? 0 : n;
}

// The statement each list was last filled by: a fill by the same statement
// reads the list's rows again, and keeps the selection, the focus, the
// selection mark and the view on the same rows (by ID); another statement's
// rows are a new set, shown from their top with nothing chosen. Rows added
// to those listed come in keeping the marks and the view too.
RefillView ViewOfFill(CListCtrl* list, const char* sql, bool keepRows) {
  static std::unordered_map<HWND, std::string> lastStatements;
  for (auto it = lastStatements.begin(); it != lastStatements.end();)
    it = ::IsWindow(it->first) ? std::next(it) : lastStatements.erase(it);
  std::string& last = lastStatements[list->GetSafeHwnd()];
  const std::string statement = sql ? sql : "";
  const bool same = last == statement;
  last = statement;
  return keepRows || same ? RefillView::kSameRows : RefillView::kNewRows;
}

// The filling of a list is paced by time from the load's start, its
// statement and the reading of its rows included (progress_pacer.h): a
// statement that took most of the time leaves the rest of the 100 ms to the
// rows. The user's Cancel stops it, keeping the rows added.
constexpr const char* kFillStatus = "正在读取数据...";

// After the last row: a shown window is full, then hidden; either way the
// list's own messages (its paint once shown again) are handled, as after
// every fill.
void EndFill(ProgressPacer& pacer) {
  if (pacer.Shown()) {
    SetProgressPercent(100);
    pacer.End();
    return;
  }
  PeekAndPump();
  PeekAndPump();
}

// Before row i of n; false once the user cancelled.
bool FillStep(ProgressPacer& pacer, int i, int n) {
  return !pacer.Step(ProgressStepPercent(i, n)) || !ProgressCancelled();
}

}  // namespace

// ---- the general loaders ----

const char* ListCellText(const ColumnDef& entry, const CString& text) {
  if (entry.nKind == kColDate && std::strcmp(text.GetString(), kNeverEntered) == 0) return kNotEntered;
  return text.GetString();
}

CString StatementCappedAt(const char* sql, int rows) {
  if (!sql || rows <= 0) return CString();
  const char* p = SkipBlanks(sql);
  if (!WordAt(p, "SELECT", &p)) return CString();
  p = SkipBlanks(p);
  const char* after = p;
  if (WordAt(p, "ALL", &after) || WordAt(p, "DISTINCTROW", &after) || WordAt(p, "DISTINCT", &after))
    p = SkipBlanks(after);
  if (WordAt(p, "TOP", &after)) return CString();
  // A word before the TOP is parted from it ("select(ID)").
  const char* blank = SkipBlanks(p - 1) == p - 1 ? " " : "";
  CString capped;
  capped.Format("%.*s%sTOP %d %s", static_cast<int>(p - sql), sql, blank, rows, p);
  // One that would no longer fit the statement buffer runs as it is.
  if (capped.GetLength() >= kSqlBufferSize) return CString();
  return capped;
}

int FillListFromSql(bool showCount, ColumnDef* columns, int count, CListCtrl* list, bool keepRows) {
  if (!g_pDb || !columns || count <= 0 || !Usable(list)) return 0;
  RunningWork work(kFillStatus);
  if (!work.AdmittedOrSaid(list->GetSafeHwnd())) return 0;
  const DWORD start = ::GetTickCount();
  // The list takes no input while its rows go in: the fill lets messages
  // through; its marks are back before it does again.
  ReportListRefill refill(*list, ViewOfFill(list, g_szSql, keepRows), true);
  int n = QueryForFill(list, keepRows);
  if (!keepRows) ForgetListedDigests(list);
  if (n < 0) return 0;
  // The list keeps a digest of every column of each row, for its delete to
  // compare the whole row (the page lists show only some of a table's).
  std::vector<RowDigest> digests;
  std::vector<Row> rows = ReadRows(n, columns, AllEntries(count), g_pDb, &digests);

  ProgressPacer pacer(kFillStatus, start);
  int added = 0;
  for (int r = 0; r < n; ++r) {
    if (!FillStep(pacer, r, n)) break;
    // A handler run by the pump may have closed the page.
    if (!Usable(list)) break;
    const Row& row = rows[r];
    if (list->InsertItem(0, row[0].GetString()) < 0) break;
    for (int i = 1; i < count; ++i) list->SetItemText(0, i, ListCellText(columns[i], row[i]));
    KeepListedDigest(list, row[0], std::move(digests[r]));
    ++added;
  }
  refill.End();
  EndFill(pacer);

  if (showCount) {
    char text[64];
    std::snprintf(text, sizeof text, "找到%d条", added);
    Message(g_pCardList, text);
  }
  return added;
}

int FillListFromSqlQuiet(ColumnDef* columns, int count, CListCtrl* list, bool keepRows) {
  return FillListFromQueryQuiet(g_pDb, nullptr, columns, count, list, keepRows);
}

int FillListFromQueryQuiet(CDbManager* db, const char* sql, ColumnDef* columns, int count, CListCtrl* list,
                           bool keepRows) {
  if (!db || !columns || count <= 0 || !Usable(list)) return 0;
  ReportListRefill refill(*list, ViewOfFill(list, sql ? sql : g_szSql, keepRows));
  int n = QueryForFill(list, keepRows, db, sql);
  if (n < 0) return 0;
  std::vector<Row> rows = ReadRows(n, columns, AllEntries(count), db);
  int added = 0;
  for (const Row& row : rows) {
    if (list->InsertItem(0, row[0].GetString()) < 0) break;
    for (int i = 1; i < count; ++i) list->SetItemText(0, i, row[i].GetString());
    ++added;
  }
  return added;
}

int LoadQueryIntoList(const char* sql, ColumnDef* columns, int count, CListCtrl* list, bool runColumnChooser) {
  RunningWork work(kFillStatus);
  if (!work.AdmittedOrSaid(Usable(list) ? list->GetSafeHwnd() : nullptr)) return 0;
  // The chooser's answer does not matter: the load follows either way.
  if (runColumnChooser) RunColumnChooser();
  if (!columns || count <= 0 || !Usable(list)) return 0;
  const DWORD start = ::GetTickCount();

  // The list takes no input while its rows go in (see FillListFromSql);
  // the ID stays in column 0 whichever entries are shown.
  ReportListRefill refill(*list, ViewOfFill(list, sql, false), true);
  list->DeleteAllItems();
  ForgetListedDigests(list);
  CHeaderCtrl* header = list->GetHeaderCtrl();
  for (int c = header ? header->GetItemCount() : 0; c > 0; --c) list->DeleteColumn(c - 1);
  std::vector<int> shown;
  for (int i = 0; i < count; ++i) {
    if (!columns[i].bShown) continue;
    list->InsertColumn(static_cast<int>(shown.size()), columns[i].szCaption, LVCFMT_LEFT, columns[i].nWidth);
    shown.push_back(i);
  }

  int n = 0;
  if (g_pDb && sql) {
    QueryCapped(g_pDb, sql, kLoadQueryMaxRows);
    n = g_pDb->GetRecordCount();
  }
  if (n > kLoadQueryMaxRows) {
    refill.End();
    // The list is empty now: its totals say so before the box shows.
    UpdateCustomerTotals();
    Message(list, "部分记录没有显示,请缩减您的查询范围!");
    return 0;
  }
  if (n < 0 || shown.empty()) n = 0;
  // The list keeps a digest of every column of each row, shown or not,
  // for its delete to compare.
  std::vector<RowDigest> digests;
  std::vector<Row> rows = ReadRows(n, columns, shown, g_pDb, &digests);

  ProgressPacer pacer(kFillStatus, start);
  int added = 0;
  for (int r = 0; r < n; ++r) {
    if (!FillStep(pacer, r, n)) break;
    if (!Usable(list)) break;
    const Row& row = rows[r];
    int item = list->InsertItem(added, row[0].GetString());
    if (item < 0) break;
    for (size_t k = 1; k < shown.size(); ++k)
      list->SetItemText(item, static_cast<int>(k), ListCellText(columns[shown[k]], row[k]));
    KeepListedDigest(list, row[0], std::move(digests[r]));
    ++added;
  }
  refill.End();
  EndFill(pacer);
  UpdateCustomerTotals();
  return added;
}

void InsertTableColumns(CListCtrl* list, const ColumnDef* columns, int count, int format) {
  if (!columns || !Usable(list)) return;
  for (int i = 0; i < count; ++i) list->InsertColumn(i, columns[i].szCaption, format, columns[i].nWidth);
}

// ---- the pages ----

void LoadCardPageList(bool showCount) { FillListFromSql(showCount, g_ColCard, kColCardCount, g_pCardList, false); }

void LoadReferrerList(bool showCount) {
  FillListFromSql(showCount, g_ColCard, kColCardCount, g_pReferrerList, false);
}

void LoadFollowUpList(bool showCount) {
  FillListFromSql(showCount, g_ColFollowUp, kColFollowUpCount, g_pFollowUpList, false);
}

void LoadProspectList(bool showCount) {
  FillListFromSql(showCount, g_ColProspect, kColProspectCount, g_pProspectList, false);
}

void ReloadCustomerPage() {
  if (g_szSql) g_szSql[0] = '\0';
  if (!SqlFits(FormatSql(kNewestCustomersSql, kPageReloadRows))) return;
  // The statement is copied: the loader's own work must not rewrite it.
  CString sql = g_szSql ? g_szSql : "";
  LoadQueryIntoList(sql.GetString(), g_ColCustomer, kColCustomerCount, g_pCustomerList, false);
}

void LoadCustomerPageFirstTime() {
  if (RunningWork::InPump()) {
    RunningWork::AfterWork(Usable(g_pCustomerList) ? g_pCustomerList->GetSafeHwnd() : nullptr, ReloadCustomerPage);
    return;
  }
  ReloadCustomerPage();
}

CString NewestCustomersStatement() {
  CString sql;
  sql.Format(kNewestCustomersSql, kPageReloadRows);
  return sql;
}

void ReloadCardPage() {
  // The summary runs its own statements, so it comes before ours.
  if (dlg_kawnd* page = ZV_Common::Singleton<dlg_kawnd>::Instance()) page->UpdateFindSummary();
  if (!SqlFits(FormatSql("select top %d * from 会员卡 where 卡名<>'推荐人'", kPageReloadRows))) return;
  LoadCardPageList(false);
}

void ReloadFollowUpPage() {
  if (!SqlFits(FormatSql("select top %d * from 电话回访", kPageReloadRows))) return;
  LoadFollowUpList(false);
}

void ReloadProspectPage() {
  if (!SqlFits(FormatSql("select top %d * from 准顾客", kPageReloadRows))) return;
  LoadProspectList(false);
}

void ReloadReferrerPage() {
  if (!SqlFits(FormatSql("select top %d * from 会员卡 where 卡名='推荐人'", kPageReloadRows))) return;
  LoadReferrerList(false);
}

// ---- list and settings operations ----

void ReplaceCustomerColumnText(int entry, const CString& oldText, const CString& newText) {
  if (entry < 0 || entry >= kColCustomerCount) return;
  // The rows as the list read them follow this desk's write, shown or not.
  const char* field = g_ColCustomer[entry].szField;
  NoteListedFieldWritten(g_pCustomerList, field, oldText, field, newText);
  if (!g_ColCustomer[entry].bShown) return;
  // The list's columns are the shown entries in table order; the column is
  // found by field, as the list holds each field once.
  int column = 0;
  for (int i = 0; i < kColCustomerCount; ++i) {
    if (!g_ColCustomer[i].bShown) continue;
    if (std::strcmp(g_ColCustomer[i].szField, g_ColCustomer[entry].szField) == 0) break;
    ++column;
  }
  ReplaceColumnText(g_pCustomerList, column, oldText, newText);
}

void RemoveCardRowsOfLevel(CString levelName) {
  if (!Usable(g_pCardList)) return;
  {
    // The rows left keep what the user sees of them.
    ReportListRefill refill(*g_pCardList, RefillView::kSameRows);
    for (int r = g_pCardList->GetItemCount() - 1; r >= 0; --r)
      if (std::strcmp(g_pCardList->GetItemText(r, 3).GetString(), levelName.GetString()) == 0)
        g_pCardList->DeleteItem(r);
  }
  g_bReloadCustomers = 1;
}

bool SaveOptionFlags(int printReceipt, int printOrder, int smsToReferrer, int printVoucher) {
  // Only the flags the user changed are written: another program may have
  // stored a change of the others since this one read them.
  const struct {
    const char* name;
    int value;
    int held;
  } flags[] = {{"打印小票", printReceipt, g_bPrintReceipt},
               {"打印订单", printOrder, g_bPrintOrder},
               {"给推荐人短信", smsToReferrer, g_bSmsToReferrer},
               {"打印凭证", printVoucher, g_bPrintVoucher}};
  bool changed = false;
  for (const auto& flag : flags) changed |= flag.value != flag.held;
  if (!changed) return true;
  g_bPrintReceipt = printReceipt;
  g_bPrintOrder = printOrder;
  g_bSmsToReferrer = smsToReferrer;
  g_bPrintVoucher = printVoucher;
  if (!g_pDb) return true;
  CDbTransaction transaction(g_pDb);
  for (const auto& flag : flags) {
    if (flag.value == flag.held) continue;
    if (!FormatSql("UPDATE dbset SET 值='%d' WHERE 变量名='%s'", flag.value, flag.name)) return false;
    g_pDb->Query(g_szSql);
    if (!g_pDb->LastSucceeded()) return false;
  }
  return transaction.Commit();
}
