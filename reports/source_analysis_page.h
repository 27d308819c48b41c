// The customer-source analysis page behind the main panel's tab
// 客户来源分析: the customer records of a picked year counted by their
// sources, drawn as two pies (the year, the picked month).
//
// A record's 客户来源 holds its sources joined by "|"; a record with two
// sources counts once for each, and an empty choice between two separators (or
// before a leading one) counts as a source without a name. The year is
// chosen by the statement (the date contains the year and "-"); the month
// pie takes the rows whose date reads as three numbers with the picked
// month. The tallies list the sources in ascending GBK byte order, which
// also picks each source's colours.
#pragma once

#include <map>

#include "app/res/reports_ids.h"
#include "reports/statistics_page.h"

class dlg_laiyuanfenxi : public StatisticsPage {
 public:
  enum { IDD = IDD_DLG_LAIYUANFENXI };
  explicit dlg_laiyuanfenxi(CWnd* pParent = nullptr);

  // Recounts the year's and the month's sources from the database for the
  // picked year and month; a year before 1933 leaves both empty.
  void CountSources();
  // Redraws both pies from the counts.
  void UpdateCharts();

  JB_CStatic m_dateLabel;
  // Source name -> records, for the year and for the picked month.
  std::map<CString, int> m_yearTally;
  std::map<CString, int> m_monthTally;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void RedrawCharts() override { UpdateCharts(); }
  afx_msg void OnDateChange(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
