// Compiled alone: file-local names it shares with another file of its folder.
#include "contact/follow_up_search.h"

#include <cstring>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "contact/follow_up_period.h"
#include "controls/list_helpers.h"
#include "platform/data/sqlquote.h"
#include "records/date_texts.h"

namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd";
constexpr const char* kStartOfDay = "0:00:00";
constexpr const char* kEndOfDay = "23:59:59";
// Columns 1 to 7 of the follow-up table are offered; the ID is not.
constexpr int kFirstSearchColumn = 1;

CString TextOf(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_dianhuafind, CDialog)
ON_BN_CLICKED(IDC_CALLFIND_SEARCH, OnSearch)
ON_BN_CLICKED(IDC_CALLFIND_RECENT, OnRecent)
END_MESSAGE_MAP()

dlg_dianhuafind::dlg_dianhuafind(CWnd* pParent) : CDialog(IDD, pParent) {}

// The pickers, keyword box and field list can be used only after this exchange has tied them to
// their controls, so OnInitDialog calls its base first.
void dlg_dianhuafind::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CALLFIND_TO_TIME, m_toTime);
  DDX_Control(pDX, IDC_CALLFIND_FROM_TIME, m_fromTime);
  DDX_Control(pDX, IDC_CALLFIND_TO_DATE, m_toDate);
  DDX_Control(pDX, IDC_CALLFIND_FROM_DATE, m_fromDate);
  DDX_Control(pDX, IDC_CALLFIND_KEYWORD, m_editKeyword);
  DDX_Control(pDX, IDC_CALLFIND_FIELD, m_comboField);
}

BOOL dlg_dianhuafind::OnInitDialog() {
  CDialog::OnInitDialog();
  m_fromDate.SetFormat(kDateFormat);
  m_toDate.SetFormat(kDateFormat);
  // Only captions go into the list. Search finds the column again by comparing captions, so each
  // offered caption must be distinct.
  for (int c = kFirstSearchColumn; c < kColFollowUpCount; ++c) m_comboField.AddString(g_ColFollowUp[c].szCaption);
  m_comboField.SetCurSel(0);
  // From the same day a month back (the month's last day when it is
  // shorter) at midnight to today at the day's last second.
  SetDateCtrlText(&m_fromDate, DateOneMonthBefore(TextOf(m_toDate).GetString()));
  SetTimeCtrlText(&m_fromTime, kStartOfDay);
  SetTimeCtrlText(&m_toTime, kEndOfDay);
  FitPeriodRow(m_hWnd);
  return TRUE;
}

// The empty overrides keep Enter and Esc from CDialog's own handlers, which would end the dialog
// and hide the strip.
void dlg_dianhuafind::OnOK() {}
void dlg_dianhuafind::OnCancel() {}

// One space joins the two picker texts into a single text for cdate, such as "2000-12-31 0:00:00".
CString dlg_dianhuafind::FromBound() { return TextOf(m_fromDate) + " " + TextOf(m_fromTime); }
CString dlg_dianhuafind::ToBound() { return TextOf(m_toDate) + " " + TextOf(m_toTime); }

// The bounds take their quotes from SqlQuote, while the keyword is only escaped because the quotes
// stand outside its two % signs: "ab" gives like '%ab%'. An empty keyword gives '%%', which any
// text matches. The field is pasted in unchanged, so it must be a column name from the table's
// definition, as Search passes it.
std::string dlg_dianhuafind::SearchQuery(const char* field, const char* keyword, const char* from, const char* to) {
  using platform::data::SqlEscape;
  using platform::data::SqlQuote;
  return std::string("select * from 电话回访 where (cdate(回访时间)>=cdate(") + SqlQuote(from) +
         ")) and (cdate(回访时间)<=cdate(" + SqlQuote(to) + ")) and ( " + field + " like '%" + SqlEscape(keyword) +
         "%' )";
}

void dlg_dianhuafind::Search() {
  CString caption;
  m_comboField.GetWindowText(caption);
  const ColumnDef* column = nullptr;
  // The second condition ends the loop at the first matching caption. Without a match nothing is
  // queried and the list stays as it is.
  for (int c = kFirstSearchColumn; c < kColFollowUpCount && !column; ++c)
    if (std::strcmp(g_ColFollowUp[c].szCaption, caption.GetString()) == 0) column = &g_ColFollowUp[c];
  if (!column) return;
  CString keyword = TextOf(m_editKeyword);
  keyword.Trim();
  const std::string sql =
      SearchQuery(column->szField, keyword.GetString(), FromBound().GetString(), ToBound().GetString());
  // The statement goes in as an argument to "%s" because its own % signs would otherwise be read
  // as format directives. LoadFollowUpList is given no statement, so it may run only after
  // FormatSql has succeeded.
  if (!FormatSql("%s", sql.c_str())) return;
  LoadFollowUpList(true);
}

void dlg_dianhuafind::OnSearch() { Search(); }
void dlg_dianhuafind::OnRecent() { ReloadFollowUpPage(); }
