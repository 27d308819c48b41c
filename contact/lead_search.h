// The prospect search, the lower strip of the prospects page: the prospects
// whose chosen field holds a keyword (its % and _ keeping their meaning),
// into the page's list with the number found; "(&R)最近准顾客" reloads the
// newest prospects. Esc leaves the strip alone.
#pragma once

#include <string>

#include "app/res/contact_ids.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

class dlg_zhun_gu_ke_find : public CDialog {
 public:
  enum { IDD = IDD_DLG_ZHUN_GU_KE_FIND };
  explicit dlg_zhun_gu_ke_find(CWnd* pParent = nullptr);

  static std::string SearchQuery(const char* field, const char* keyword);
  void Search();

  CEdit m_editKeyword;     // 1057
  CComboBox m_comboField;  // 1068

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSearch();
  afx_msg void OnRecent();
  DECLARE_MESSAGE_MAP()
};
