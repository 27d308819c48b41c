// The arrived-products query: the rows of table 已到产品 (the products of
// the customer orders, written by the customer-record edit dialog), first
// the newest 50, then those whose arrival date lies in a chosen range,
// narrowed by a keyword in one chosen column. It only reads. Opening it
// also fills the column table g_ColProduct.
#pragma once

#include "app/res/records_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

class dlg_chanpingfind : public CDialog {
 public:
  enum { IDD = IDD_DLG_CHANPINGFIND };
  explicit dlg_chanpingfind(CWnd* pParent = nullptr);

  CListCtrl m_list;
  CComboBox m_field;
  MyEdit m_keyword;
  CDateTimeCtrl m_from;
  CDateTimeCtrl m_to;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The button "查询" and Enter: searches.
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 public:
  // Lists the rows of the chosen range and keyword, with the count message.
  void OnSearch();
};
