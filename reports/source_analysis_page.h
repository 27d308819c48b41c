// The customer-source analysis page behind the main panel's tab
// 客户来源分析: the customer records of a picked year counted by source,
// drawn as two pies (the year, the picked month).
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

class dlg_laiyuanfenxi : public CDialog {
 public:
  enum { IDD = IDD_DLG_LAIYUANFENXI };
  explicit dlg_laiyuanfenxi(CWnd* pParent = nullptr);

  // Recounts the year's and the month's sources.
  void CountSources();
  // Redraws both pies from the counts.
  void UpdateCharts();

  CDateTimeCtrl m_date;  // year and month
  JB_CStatic m_dateLabel;
  MyPic m_chart;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
};
