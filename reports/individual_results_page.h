// The individual results page behind the main panel's tab 个人业绩: one
// staff member's orders of a picked year, counted per month and drawn as a
// line chart.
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

class dlg_YingLouYeJi : public CDialog {
 public:
  enum { IDD = IDD_DLG_YINGLOUYEJI };
  explicit dlg_YingLouYeJi(CWnd* pParent = nullptr);

  // Recounts the picked staff member's orders per month.
  void CountOrders();
  // Redraws the twelve-month chart.
  void UpdateChart();

  CDateTimeCtrl m_date;  // the year
  JB_CStatic m_yearLabel;
  JB_CStatic m_staffLabel;
  CComboBox m_staff;  // entries "role*->name"
  MyPic m_chart;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
};
