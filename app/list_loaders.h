// Filling the pages' report lists from SQL: the general loaders over a
// column table, the reloads of the main pages with their newest or first 50
// rows, and the few list and settings operations that need the database or
// the pages' globals. The long loads (over 100 ms from their start, the
// statement included) show the progress window, handle waiting messages at
// paced steps and stop when the user cancels, keeping what they loaded.
// A fill by the statement the list was last filled by keeps the user's
// marks on the rows by their IDs (column 0): the selection, the focus, the
// selection mark and the first row in view; another statement's rows show
// from their top with nothing chosen (controls/list_marks.h).
// While a fill that handles messages runs, its list takes no click or key.
#pragma once

#include "platform/base/cstring.h"

class CDbManager;
class CListCtrl;
struct ColumnDef;

// Row caps: a larger result is refused with a message and adds no row.
constexpr int kFillListMaxRows = 5000;
constexpr int kLoadQueryMaxRows = 3000;
// Rows the main pages show after a reload.
constexpr int kPageReloadRows = 50;

// The SELECT statement `sql` asking the engine for its first `rows` rows
// only: "TOP rows" after SELECT (and after ALL, DISTINCT or DISTINCTROW).
// Empty, for the statement to run as it is, when it is no SELECT, names a
// TOP of its own, or would no longer fit the shared statement buffer. The
// loaders ask for one row more than their cap: a larger result is refused
// whole, so the rows past that one are never read.
CString StatementCappedAt(const char* sql, int rows);

// The text a list shows for an entry's value: a date that was never
// entered reads "未填写"; `text` itself otherwise.
const char* ListCellText(const ColumnDef& entry, const CString& text);

// Runs g_szSql and adds every row on top of the list (so the list ends in
// the reverse of the statement's order), one sub-item per table entry; a
// date entry that was never entered reads "未填写". Each row's digest of
// every column the statement read is kept for the list's delete
// (row_digest.h). keepRows adds to the rows already there. With
// showCount, reports the number of rows added.
// Returns the rows added.
int FillListFromSql(bool showCount, ColumnDef* columns, int count, CListCtrl* list, bool keepRows);
// The same without progress window, pumping, cancel, date texts or message.
int FillListFromSqlQuiet(ColumnDef* columns, int count, CListCtrl* list, bool keepRows);
// The same for the statement `sql` on the connection `db` (a window's own),
// g_szSql left alone.
int FillListFromQueryQuiet(CDbManager* db, const char* sql, ColumnDef* columns, int count, CListCtrl* list,
                           bool keepRows);
// Rebuilds the list's columns from the table's shown entries and fills them
// from sql in the statement's order; then the customer page, when it
// exists, recomputes its totals line. Returns the rows added.
// With runColumnChooser the customer columns' chooser runs first, and the
// load follows whatever the user answered there.
int LoadQueryIntoList(const char* sql, ColumnDef* columns, int count, CListCtrl* list, bool runColumnChooser);
// One column per entry of the table (shown or not), with the entry's caption
// and list width, in `format` (LVCFMT_LEFT, LVCFMT_CENTER).
void InsertTableColumns(CListCtrl* list, const ColumnDef* columns, int count, int format);

// The pages' loaders of the statement already in g_szSql.
void LoadCardPageList(bool showCount);
void LoadReferrerList(bool showCount);
void LoadFollowUpList(bool showCount);
void LoadProspectList(bool showCount);

// The main pages' reloads. The card page's search strip recounts its
// summary before the cards reload.
void ReloadCustomerPage();
// The statement ReloadCustomerPage runs: the newest kPageReloadRows records.
CString NewestCustomersStatement();
// The customer page's first load, which the program starts itself: never
// refused. One that comes in through a running work's pump (the cards'
// points recomputed at the start) waits for the work's end and runs then.
void LoadCustomerPageFirstTime();
void ReloadCardPage();
void ReloadFollowUpPage();
void ReloadProspectPage();
void ReloadReferrerPage();

// ReplaceColumnText on the customer list at the list column of customer
// entry `entry` (nothing shown when the entry is not); the rows as the list
// read them follow, shown or not.
void ReplaceCustomerColumnText(int entry, const CString& oldText, const CString& newText);
// Takes the cards of a level off the card page and has the customer page
// reload (their records showed the level).
void RemoveCardRowsOfLevel(CString levelName);
// Stores the four option flags and writes those that changed, so that a
// flag another program stored meanwhile keeps its value unless this one
// changes it too (each is a setting of its own: the last writer wins).
bool SaveOptionFlags(int printReceipt, int printOrder, int smsToReferrer, int printVoucher);
