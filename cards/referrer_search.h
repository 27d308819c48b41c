// The referrer search strip below the referrer page's list: a search by
// one column and three quick queries (with points, due for an upgrade, the
// latest referrers). Every query fills the referrer list through
// LoadReferrerList.
#pragma once

#include "app/res/cards_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

class dlg_tuijianfind : public CDialog {
 public:
  enum { IDD = IDD_DLG_TUIJIANFIND };
  explicit dlg_tuijianfind(CWnd* pParent = nullptr);

  MyEdit m_editKeyword;
  CComboBox m_comboField;
  CComboBox m_comboOperator;

  afx_msg void OnSearch();
  afx_msg void OnRedeemQuery();
  afx_msg void OnUpgradeQuery();
  afx_msg void OnRecent();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnFieldChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void AdaptKeywordArea();
};
