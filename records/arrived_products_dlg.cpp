/*
 * Lists product rows and lets the user narrow them by a date range and one column. Opening the
 * dialog fills the shared table g_ColProduct before anything else uses it, because the list
 * headers, the field combo and the column lookup of a search all read it. The opening read and
 * each search follow the same path: FormatSql builds the statement, and FillListFromSql fills the
 * list by that column table.
 */
#include "records/arrived_products_dlg.h"

#include <cstdlib>
#include <string>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "controls/list_helpers.h"
#include "platform/data/sqlquote.h"
#include "records/date_texts.h"

namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd";
constexpr const char* kNewestRows = "select top 50 * from 已到产品 order by ID desc";
constexpr const char* kDateField = "到件日期";
// The entries of g_ColProduct the column chooser offers (all but the ID).
constexpr int kFirstChoice = 1;

}  // namespace

dlg_chanpingfind::dlg_chanpingfind(CWnd* pParent) : CDialog(IDD, pParent) {}

BEGIN_MESSAGE_MAP(dlg_chanpingfind, CDialog)
END_MESSAGE_MAP()

void dlg_chanpingfind::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CHANPINGFIND_LIST, m_list);
  DDX_Control(pDX, IDC_CHANPINGFIND_FIELD, m_field);
  DDX_Control(pDX, IDC_CHANPINGFIND_KEYWORD, m_keyword);
  DDX_Control(pDX, IDC_CHANPINGFIND_FROM, m_from);
  DDX_Control(pDX, IDC_CHANPINGFIND_TO, m_to);
}

BOOL dlg_chanpingfind::OnInitDialog() {
  CDialog::OnInitDialog();
  m_from.SetFormat(kDateFormat);
  m_to.SetFormat(kDateFormat);

  // The range opens as the month before today (the "to" picker's date).
  CString today;
  m_to.GetWindowText(today);
  const CString from = DateOneMonthBefore(today.GetString());
  // With an empty result the picker keeps the date it already shows.
  if (!from.IsEmpty()) SetDateCtrlText(&m_from, from);

  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // The table is this window's: filled afresh, with no current values.
  FillProductColumns();
  for (ColumnDef& column : g_ColProduct) column.strValue.Empty();
  InsertTableColumns(&m_list, g_ColProduct, kColProductCount, LVCFMT_LEFT);
  for (int i = kFirstChoice; i < kColProductCount; ++i) m_field.AddString(g_ColProduct[i].szCaption);
  m_field.SetCurSel(0);

  if (FormatSql("%s", kNewestRows)) FillListFromSql(false, g_ColProduct, kColProductCount, &m_list, false);
  CenterWindow();
  return TRUE;
}

// The base class's OnOK is not called, so the dialog stays open after a search.
void dlg_chanpingfind::OnOK() { OnSearch(); }

void dlg_chanpingfind::OnSearch() {
  CString caption;
  m_field.GetWindowText(caption);
  const ColumnDef* column = nullptr;
  // The column is found by its caption, not by the combo's index, which is not the table's: the
  // combo leaves out entry 0. Without a match the search ends and the list stays as it was.
  for (int i = kFirstChoice; i < kColProductCount && !column; ++i)
    if (caption == g_ColProduct[i].szCaption) column = &g_ColProduct[i];
  if (!column) return;

  CString keyword;
  m_keyword.GetWindowText(keyword);
  keyword.Trim();
  // Always added, also for an empty keyword. Quotes in the keyword are
  // doubled; '%' and '_' stay wildcards.
  CString condition;
  // A number column is compared for equality, and atoi reads only leading digits: "12" and "12a"
  // both give "=12". Text is matched anywhere in the field: "ab" becomes like '%ab%'.
  if (column->nKind == kColNumber)
    condition.Format(" and %s%c%d ", column->szField, '=', std::atoi(keyword.GetString()));
  else
    condition.Format(" and %s like '%%%s%%' ", column->szField,
                     platform::data::SqlEscape(keyword.GetString()).c_str());

  CString from, to;
  m_from.GetWindowText(from);
  m_to.GetWindowText(to);
  // Rows dated exactly at either end are included; a start later than the end matches nothing.
  if (!FormatSql("select distinct  * from 已到产品 where (cdate(%s)>=cdate('%s')) and (cdate(%s)<=cdate('%s')) %s",
                 kDateField, platform::data::SqlEscape(from.GetString()).c_str(), kDateField,
                 platform::data::SqlEscape(to.GetString()).c_str(), condition.GetString()))
    return;
  FillListFromSql(true, g_ColProduct, kColProductCount, &m_list, false);
}
