// Compiled alone: file-local names it shares with another file of its folder.
#include "reports/source_analysis_page.h"

#include <list>
#include <string>

#include "app/db_manager.h"
#include "app/sql_fits.h"
#include "app/text_utils.h"
#include "controls/running_work.h"
#include "reports/tally_pass.h"
#include "reports/year_condition.h"

namespace {

constexpr char kSourceField[] = "客户来源";
constexpr char kDateField[] = "咨询日期";
constexpr char kSourceSeparator[] = "|";

PieItems ItemsOf(const std::map<CString, int>& tally) { return PieItems(tally.begin(), tally.end()); }

}  // namespace

BEGIN_MESSAGE_MAP(dlg_laiyuanfenxi, StatisticsPage)
ON_NOTIFY(DTN_DATETIMECHANGE, IDC_STATS_DATE, OnDateChange)
END_MESSAGE_MAP()

dlg_laiyuanfenxi::dlg_laiyuanfenxi(CWnd* pParent) : StatisticsPage(IDD, pParent) {}

void dlg_laiyuanfenxi::DoDataExchange(CDataExchange* pDX) {
  StatisticsPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_STATS_DATE_LABEL, m_dateLabel);
}

BOOL dlg_laiyuanfenxi::OnInitDialog() {
  StatisticsPage::OnInitDialog();
  StartPickerOnFirstOfMonth("yyyy-MM");
  WhitenCaption(m_dateLabel);
  return TRUE;
}

void dlg_laiyuanfenxi::OnDateChange(NMHDR*, LRESULT* pResult) {
  CountSources();
  UpdateCharts();
  if (pResult) *pResult = 0;
}

void dlg_laiyuanfenxi::CountSources() {
  // The figures are held until the pass has added every row: a count let
  // in by a running work's pump must not reset them under it.
  RunningWork work(kCountingStatus);
  if (!work.AdmittedOrSaid(m_hWnd)) return;
  m_yearTally.clear();
  m_monthTally.clear();
  PickedPeriod picked;
  if (!ReadPickedPeriod(PickerText(), &picked)) return;
  const std::string year = std::to_string(picked.year);
  if (!SqlFits(FormatSql("SELECT 客户来源,咨询日期 FROM list WHERE %s",
                         YearInDateCondition(kDateField, year.c_str(), false).c_str())))
    return;
  RunTallyPass({kSourceField, kDateField}, [&](const TallyRow& row) {
    std::list<CString> sources;
    SplitString(row.Field(kSourceField), kSourceSeparator, sources);
    // A date that does not read as three numbers has no month to compare:
    // such a row counts in the year only.
    int year = 0, month = 0, day = 0;
    const bool inMonth = ReadDateNumbers(row.Field(kDateField), &year, &month, &day) && month == picked.month;
    for (const CString& source : sources) {
      ++m_yearTally[source];
      if (inMonth) ++m_monthTally[source];
    }
  });
}

void dlg_laiyuanfenxi::UpdateCharts() {
  if (!m_chart.GetSafeHwnd()) return;
  DrawPiePair(*this, m_chart, ItemsOf(m_yearTally), ItemsOf(m_monthTally), nullptr);
}
