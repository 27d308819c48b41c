// One costume of the catalogue: its number and style under the category
// and area shown as its path. The costume manager opens it to add or to
// edit a costume and reads the two values after IDOK.
#pragma once

#include "app/res/records_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

// A costume number is at least this many bytes (GBK) long, and at most ...
constexpr int kMinCostumeNumberBytes = 2;
constexpr int kMaxCostumeNumberBytes = 20;

class dlg_editfuzhuang : public CDialog {
 public:
  enum { IDD = IDD_DLG_EDITFUZHUANG };
  explicit dlg_editfuzhuang(CWnd* pParent = nullptr);

  int m_nStyle = 0;  // 服式: 0 男式, 1 女式, 2 男女通用
  CString m_strNumber;
  int m_bAdd = 1;     // 1 add, 0 edit
  CString m_strPath;  // "category -> area"
  CComboBox m_style;
  MyEdit m_number;

  // The refusal for an entered number, or null: its length, then the
  // characters a customer record's costume field cannot hold.
  static const char* CheckNumber(const CString& number);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
