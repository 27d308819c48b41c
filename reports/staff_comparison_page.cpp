// Compiled alone: file-local names it shares with another file of its folder.
#include "reports/staff_comparison_page.h"

#include <string>
#include <vector>

#include "app/db_manager.h"
#include "app/page_globals.h"
#include "app/sql_fits.h"
#include "controls/fit_to_text.h"
#include "controls/running_work.h"
#include "reports/tally_pass.h"
#include "reports/year_condition.h"

namespace {

constexpr char kDateField[] = "咨询日期";
constexpr int kOneOrder = 1;
constexpr ChartNote kNote{kStaffOrdersNoteText, 300, 1};

PieItems ItemsOf(const RoleTally& role) { return PieItems(role.names.begin(), role.names.end()); }

}  // namespace

BEGIN_MESSAGE_MAP(Dlg_YuanGongYeJi, StatisticsPage)
ON_NOTIFY(DTN_DATETIMECHANGE, IDC_STATS_DATE, OnDateChange)
ON_CBN_SELCHANGE(IDC_STATS_ROLE, OnRoleChange)
END_MESSAGE_MAP()

Dlg_YuanGongYeJi::Dlg_YuanGongYeJi(CWnd* pParent) : StatisticsPage(IDD, pParent) {
  m_yearTally.TakeRoles(g_pStaffLists);
  m_monthTally.TakeRoles(g_pStaffLists);
}

void Dlg_YuanGongYeJi::DoDataExchange(CDataExchange* pDX) {
  StatisticsPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATS_DATE_LABEL, m_dateLabel);
  DDX_Control(pDX, IDC_STATS_ROLE_LABEL, m_roleLabel);
  DDX_Control(pDX, IDC_STATS_ROLE, m_role);
}

BOOL Dlg_YuanGongYeJi::OnInitDialog() {
  StatisticsPage::OnInitDialog();
  StartPickerOnFirstOfMonth("yyyy-MM");
  WhitenCaption(m_dateLabel);
  WhitenCaption(m_roleLabel);
  // The selector sorts the captions.
  for (const RoleTally& role : m_yearTally.roles)
    if (!role.caption.IsEmpty()) m_role.AddString(role.caption);
  m_role.SetCurSel(0);
  ShareRowWith(m_date.m_hWnd, m_role.m_hWnd);
  return TRUE;
}

void Dlg_YuanGongYeJi::OnDateChange(NMHDR*, LRESULT* pResult) {
  CountStaffOrders();
  UpdateCharts();
  if (pResult) *pResult = 0;
}

void Dlg_YuanGongYeJi::OnRoleChange() { UpdateCharts(); }

void Dlg_YuanGongYeJi::CountStaffOrders() {
  // The figures are held until the pass has added every row: a count let
  // in by a running work's pump must not reset them under it.
  RunningWork work(kCountingStatus);
  if (!work.AdmittedOrSaid(m_hWnd)) return;
  m_yearTally.Clear();
  m_monthTally.Clear();
  PickedPeriod picked;
  if (!ReadPickedPeriod(PickerText(), &picked)) return;
  const std::string year = std::to_string(picked.year);
  if (!SqlFits(FormatSql(
          "SELECT 咨询日期,门市,化妆师,礼服师,摄影师,看样师,数码修片师,客户经理,取件师,看版师,试装师 "
          "FROM list WHERE %s",
          YearInDateCondition(kDateField, year.c_str(), false).c_str())))
    return;
  // Every record is one order: no amount is read. The columns read are
  // those of the date's statistics index, which answers the statement alone.
  std::vector<const char*> fields{kDateField};
  for (const RoleTally& role : m_yearTally.roles)
    if (!role.table.IsEmpty()) fields.push_back(role.table.GetString());
  RunTallyPass(fields, [&](const TallyRow& row) {
    m_yearTally.AddRecord(row, kOneOrder);
    // A date that does not read as three numbers counts in the year only.
    int year = 0, month = 0, day = 0;
    if (ReadDateNumbers(row.Field(kDateField), &year, &month, &day) && month == picked.month)
      m_monthTally.AddRecord(row, kOneOrder);
  });
}

void Dlg_YuanGongYeJi::UpdateCharts() {
  if (!m_chart.GetSafeHwnd()) return;
  CString picked;
  if (m_role.GetSafeHwnd()) m_role.GetWindowText(picked);
  int role = 0;
  for (int r = 0; r < kStaffRoleCount; ++r) {
    if (m_yearTally.roles[r].caption == picked) {
      role = r;
      break;
    }
  }
  DrawPiePair(*this, m_chart, ItemsOf(m_yearTally.roles[role]), ItemsOf(m_monthTally.roles[role]), &kNote);
}
