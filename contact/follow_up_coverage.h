// The follow-up coverage search, the lower pane of the customer page's tab
// 电话回访情况查询: within a period of entry times (a date and a time at each
// end, both ends included), the customers who were followed up (once per
// follow-up) or those who were not, loaded into the customer list after the
// column chooser.
#pragma once

#include <string>

#include "app/res/contact_ids.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

class dlg_listcallfind : public CDialog {
 public:
  enum { IDD = IDD_DLG_LISTCALLFIND };
  explicit dlg_listcallfind(CWnd* pParent = nullptr);

  // The statements of the two buttons for a period's bounds
  // ("yyyy-mm-dd h:mm:ss").
  static std::string CalledQuery(const char* from, const char* to);
  static std::string NotCalledQuery(const char* from, const char* to);

  // The period's bounds as the pickers show them.
  CString FromBound();
  CString ToBound();

  CDateTimeCtrl m_toTime;    // 1049
  CDateTimeCtrl m_toDate;    // 1048
  CDateTimeCtrl m_fromTime;  // 1069
  CDateTimeCtrl m_fromDate;  // 1067

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the pane alone.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnCalled();
  afx_msg void OnNotCalled();
  DECLARE_MESSAGE_MAP()

 private:
  void Load(const std::string& sql);
};
