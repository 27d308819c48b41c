// The staff comparison page behind the main panel's tab 员工比拼: for a
// picked year and month, the orders (customer records) of every staff
// member of every role, drawn as two pies for the role picked in the
// selector (the year, the month). The counts hold all roles, so picking
// another role only redraws.
#pragma once

#include "app/res/reports_ids.h"
#include "reports/staff_order_tally.h"
#include "reports/statistics_page.h"

class Dlg_YuanGongYeJi : public StatisticsPage {
 public:
  enum { IDD = IDD_DLG_YUANGONGYEJI };
  // Takes the roles from the staff lists, which start-up has filled.
  explicit Dlg_YuanGongYeJi(CWnd* pParent = nullptr);

  // Recounts the orders per staff member of every role, for the picked
  // year and for its month; a year before 1933 leaves both empty.
  void CountStaffOrders();
  // Redraws both pies for the picked role.
  void UpdateCharts();

  JB_CStatic m_dateLabel;
  JB_CStatic m_roleLabel;
  CComboBox m_role;
  StaffOrderTally m_yearTally;
  StaffOrderTally m_monthTally;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void RedrawCharts() override { UpdateCharts(); }
  afx_msg void OnDateChange(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnRoleChange();
  DECLARE_MESSAGE_MAP()
};
