// The staff comparison page behind the main panel's tab 员工比拼: for a
// picked year and month, the orders of every staff member per role, drawn
// as two pies for the picked role (the year, the month).
//
// Here: the page on its template with its controls, Enter and Esc
// swallowed, and the two operations the main panel runs on each show,
// which do nothing until the statistics come.
#pragma once

#include "app/res/reports_ids.h"
#include "controls/jb_static.h"
#include "controls/my_pic.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"

class Dlg_YuanGongYeJi : public CDialog {
 public:
  enum { IDD = IDD_DLG_YUANGONGYEJI };
  explicit Dlg_YuanGongYeJi(CWnd* pParent = nullptr);

  // Recounts the orders per staff member of every role, for the year and
  // for the month.
  void CountStaffOrders();
  // Redraws both pies for the picked role.
  void UpdateCharts();

  CDateTimeCtrl m_date;  // year and month
  JB_CStatic m_dateLabel;
  JB_CStatic m_roleLabel;
  CComboBox m_role;
  MyPic m_chart;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
};
