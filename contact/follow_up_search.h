// The follow-up search, the lower strip of the follow-up page: the follow-ups
// whose chosen field holds a keyword, entered within a period (a date and a
// time at each end, both ends included), into the page's list with the
// number found; "(&R)最近录入" reloads the newest follow-ups. Enter and Esc
// leave the strip alone.
#pragma once

#include <string>

#include "app/res/contact_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

class dlg_dianhuafind : public CDialog {
 public:
  enum { IDD = IDD_DLG_DIANHUAFIND };
  explicit dlg_dianhuafind(CWnd* pParent = nullptr);

  // The search statement for a database field, a keyword (matched anywhere,
  // its % and _ keeping their meaning) and the period's bounds
  // ("yyyy-mm-dd h:mm:ss").
  static std::string SearchQuery(const char* field, const char* keyword, const char* from, const char* to);

  CString FromBound();
  CString ToBound();
  void Search();

  CDateTimeCtrl m_toTime;    // 1049
  CDateTimeCtrl m_fromTime;  // 1069
  CDateTimeCtrl m_toDate;    // 1048
  CDateTimeCtrl m_fromDate;  // 1067
  MyEdit m_editKeyword;      // 1057
  CComboBox m_comboField;    // 1068

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSearch();
  afx_msg void OnRecent();
  DECLARE_MESSAGE_MAP()
};
