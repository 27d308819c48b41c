// The individual results page behind the main panel's tab 个人业绩: one
// staff member's orders of a picked year, counted per month and drawn as a
// line chart titled with the name and the year.
//
// The selector lists "role*->name" for the names of the ten staff roles as
// they stand when the page is shown: the last role's names first, the
// first role's last; the member picked stays picked while listed. A record counts for the member when the name stands in
// that role's column, in the month its date gives; a date that does not
// read as three numbers, or whose month is not 1 to 12, counts nowhere.
#pragma once

#include <string>
#include <vector>

#include "app/res/reports_ids.h"
#include "reports/statistics_page.h"

class dlg_YingLouYeJi : public StatisticsPage {
 public:
  enum { IDD = IDD_DLG_YINGLOUYEJI };
  static constexpr int kMonths = 12;
  explicit dlg_YingLouYeJi(CWnd* pParent = nullptr);

  // Lists the staff as the lists hold them now, keeping the member picked
  // when still listed (else the first entry); an unchanged list is left
  // as it is.
  void FillStaffSelector();
  // Recounts the picked staff member's orders per month and sets the title.
  void CountOrders();
  // Moves the picture over the page and redraws the twelve-month chart.
  void UpdateChart();

  JB_CStatic m_yearLabel;
  JB_CStatic m_staffLabel;
  CComboBox m_staff;  // entries "role*->name"
  // Orders of months 1 to 12 (index 0 is January).
  int m_nMonthOrders[kMonths] = {};
  // The name, a blank and the year.
  std::u16string m_title;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The selector's entries the staff lists give, in the order shown.
  static std::vector<CString> StaffEntries();
  // Redraws on every resize, shown or not.
  void OnPageResized() override { UpdateChart(); }
  void RedrawCharts() override { UpdateChart(); }
  afx_msg void OnDateChange(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnStaffChange();
  DECLARE_MESSAGE_MAP()
};
