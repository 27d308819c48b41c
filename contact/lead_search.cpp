// Compiled alone: file-local names it shares with another file of its folder.
#include "contact/lead_search.h"

#include <cstring>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "platform/data/sqlquote.h"

namespace {

// Columns 1 to 4 of the prospect table are offered; the ID is not.
constexpr int kFirstSearchColumn = 1;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_zhun_gu_ke_find, CDialog)
ON_BN_CLICKED(IDOK, OnSearch)
ON_BN_CLICKED(IDC_PROSPECTFIND_RECENT, OnRecent)
END_MESSAGE_MAP()

dlg_zhun_gu_ke_find::dlg_zhun_gu_ke_find(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_zhun_gu_ke_find::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROSPECTFIND_KEYWORD, m_editKeyword);
  DDX_Control(pDX, IDC_PROSPECTFIND_FIELD, m_comboField);
}

BOOL dlg_zhun_gu_ke_find::OnInitDialog() {
  CDialog::OnInitDialog();
  // Search finds the column by its caption, not by its position in the box, so the order of the
  // entries does not matter.
  for (int c = kFirstSearchColumn; c < kColProspectCount; ++c) m_comboField.AddString(g_ColProspect[c].szCaption);
  m_comboField.SetCurSel(0);
  return TRUE;
}

// The message map sends IDOK to OnSearch before CDialog's handler is reached, so Enter searches
// too.
void dlg_zhun_gu_ke_find::OnOK() {}
void dlg_zhun_gu_ke_find::OnCancel() {}

// Only the keyword is escaped; the field is pasted in as it is and must be a column name from
// g_ColProspect. Field 先生姓名 with keyword 王 gives "( 先生姓名 like '%王%' )"; an empty keyword gives
// '%%', which matches any value except NULL.
std::string dlg_zhun_gu_ke_find::SearchQuery(const char* field, const char* keyword) {
  return std::string("select * from 准顾客 where ( ") + field + " like '%" + platform::data::SqlEscape(keyword) + "%' )";
}

void dlg_zhun_gu_ke_find::Search() {
  CString caption;
  m_comboField.GetWindowText(caption);
  const ColumnDef* column = nullptr;
  for (int c = kFirstSearchColumn; c < kColProspectCount && !column; ++c)
    if (std::strcmp(g_ColProspect[c].szCaption, caption.GetString()) == 0) column = &g_ColProspect[c];
  if (!column) return;
  CString keyword;
  m_editKeyword.GetWindowText(keyword);
  keyword.Trim();
  // The query goes in as an argument of "%s" because its own % signs would otherwise be read as
  // format directives. If it cannot be formatted, the list stays as it is.
  if (!FormatSql("%s", SearchQuery(column->szField, keyword.GetString()).c_str())) return;
  LoadProspectList(true);
}

void dlg_zhun_gu_ke_find::OnSearch() { Search(); }
void dlg_zhun_gu_ke_find::OnRecent() { ReloadProspectPage(); }
