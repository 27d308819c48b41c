#include "reports/individual_results_page.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/db_manager.h"
#include "app/page_globals.h"
#include "app/sql_fits.h"
#include "app/text_utils.h"
#include "controls/fit_to_text.h"
#include "platform/data/sqlquote.h"
#include "records/staff_lists.h"
#include "reports/line_chart.h"
#include "reports/staff_order_tally.h"
#include "controls/running_work.h"
#include "reports/tally_pass.h"
#include "reports/year_condition.h"

namespace {

constexpr char kDateField[] = "咨询日期";
// Between a role's caption and a name in the selector's entries.
constexpr char kEntrySeparator[] = "*->";
// An entry without the separator loses this many characters in front.
constexpr int kEntryCutWithoutSeparator = 2;
constexpr Gdiplus::ARGB kCanvasWhite = 0xFFFFFFFF;
// The chart's area starts this far down the picture.
constexpr int kChartTop = 20;
constexpr ChartNote kNote{kStaffOrdersNoteText, 380, 5};

std::u16string MonthLabel(int month) {
  const std::string digits = std::to_string(month);
  return std::u16string(digits.begin(), digits.end()) + u"月";
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_YingLouYeJi, StatisticsPage)
ON_NOTIFY(DTN_DATETIMECHANGE, IDC_STATS_DATE, OnDateChange)
ON_CBN_SELCHANGE(IDC_STATS_STAFF, OnStaffChange)
END_MESSAGE_MAP()

dlg_YingLouYeJi::dlg_YingLouYeJi(CWnd* pParent) : StatisticsPage(IDD, pParent) {}

void dlg_YingLouYeJi::DoDataExchange(CDataExchange* pDX) {
  StatisticsPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATS_YEAR_LABEL, m_yearLabel);
  DDX_Control(pDX, IDC_STATS_STAFF_LABEL, m_staffLabel);
  DDX_Control(pDX, IDC_STATS_STAFF, m_staff);
}

BOOL dlg_YingLouYeJi::OnInitDialog() {
  StatisticsPage::OnInitDialog();
  // The picker keeps today: it starts on the current year.
  m_date.SetFormat("yyyy");
  WhitenCaption(m_yearLabel);
  WhitenCaption(m_staffLabel);
  FillStaffSelector();
  ShareRowWith(m_date.m_hWnd, m_staff.m_hWnd);
  return TRUE;
}

std::vector<CString> dlg_YingLouYeJi::StaffEntries() {
  // Each list's names go in front of those of the lists before it, in
  // their stored order: the last role's names come first.
  std::vector<CString> entries;
  for (int k = 0; g_pStaffLists && k < kStaffRoleCount; ++k) {
    const StaffList& list = g_pStaffLists[k];
    std::vector<CString> names;
    for (int i = 0; i < list.nCount; ++i) {
      CString entry;
      entry.Format("%s%s%s", list.szCaption, kEntrySeparator, list.strNames[i].GetString());
      names.push_back(entry);
    }
    entries.insert(entries.begin(), names.begin(), names.end());
  }
  return entries;
}

void dlg_YingLouYeJi::FillStaffSelector() {
  if (!m_staff.GetSafeHwnd()) return;
  const std::vector<CString> entries = StaffEntries();
  std::vector<CString> shown;
  for (int i = 0; i < m_staff.GetCount(); ++i) {
    CString entry;
    m_staff.GetLBText(i, entry);
    shown.push_back(entry);
  }
  if (shown == entries) return;
  // The member picked before stays picked while the lists still hold them.
  CString picked;
  if (m_staff.GetCurSel() >= 0) m_staff.GetLBText(m_staff.GetCurSel(), picked);
  m_staff.ResetContent();
  int keep = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Inserting at a position does not sort.
    m_staff.InsertString(static_cast<int>(i), entries[i]);
    if (!picked.IsEmpty() && entries[i] == picked) keep = static_cast<int>(i);
  }
  m_staff.SetCurSel(entries.empty() ? -1 : keep);
}

void dlg_YingLouYeJi::OnDateChange(NMHDR*, LRESULT* pResult) {
  CountOrders();
  UpdateChart();
  if (pResult) *pResult = 0;
}

void dlg_YingLouYeJi::OnStaffChange() {
  CountOrders();
  UpdateChart();
}

void dlg_YingLouYeJi::CountOrders() {
  // The figures are held until the pass has added every row: a count let
  // in by a running work's pump must not reset them under it.
  RunningWork work(kCountingStatus);
  if (!work.AdmittedOrSaid(m_hWnd)) return;
  for (int& orders : m_nMonthOrders) orders = 0;
  const CString yearText = PickerText();
  CString entry;
  if (m_staff.GetSafeHwnd()) m_staff.GetWindowText(entry);

  CString role, name;
  const int separator = entry.Find(kEntrySeparator);
  if (separator >= 0) {
    role = entry.Left(separator);
    name = entry.Mid(separator + static_cast<int>(sizeof kEntrySeparator) - 1);
  } else if (entry.GetLength() > kEntryCutWithoutSeparator) {
    name = entry.Mid(kEntryCutWithoutSeparator);
  }
  m_title = AnsiToWide((name + " " + yearText).GetString());
  // A role without a caption matches no list.
  if (role.IsEmpty() || !g_pStaffLists) return;

  const int year = std::atoi(yearText.GetString());
  for (int k = 0; k < kStaffRoleCount; ++k) {
    const StaffList& list = g_pStaffLists[k];
    if (role != list.szCaption) continue;
    // Names come from lists the users type: quoted like every value.
    if (!SqlFits(FormatSql("SELECT 咨询日期 FROM list WHERE %s AND %s='%s'",
                           YearInDateCondition(kDateField, yearText.GetString(), true).c_str(), list.szTable,
                           platform::data::SqlEscape(name.GetString()).c_str())))
      return;
    RunTallyPass({kDateField}, [&](const TallyRow& row) {
      int y = 0, m = 0, d = 0;
      if (!ReadDateNumbers(row.Field(kDateField), &y, &m, &d)) return;
      if (y == year && m >= 1 && m <= kMonths) ++m_nMonthOrders[m - 1];
    });
  }
}

void dlg_YingLouYeJi::UpdateChart() {
  if (!m_chart.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  m_chart.MoveWindow(&client, TRUE);
  const int cw = client.Width(), ch = client.Height();
  m_chart.CreateCanvas(cw, ch);
  if (m_chart.m_pCanvasDC && cw > 0 && ch > 0) {
    Gdiplus::Graphics g(m_chart.m_pCanvasDC->GetSafeHdc());
    g.Clear(Gdiplus::Color(kCanvasWhite));
    CLineChart chart;
    chart.m_title = m_title;
    for (int month = 1; month <= kMonths; ++month)
      chart.AddItem(MonthLabel(month).c_str(), m_nMonthOrders[month - 1]);
    chart.Draw(&g, 0, kChartTop, cw, ch);
    DrawChartNote(g, kNote);
  }
  Invalidate(TRUE);
}
