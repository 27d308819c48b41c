// One costume line of a customer record: category, area and number, chosen
// in the costume picker, and the number of sets typed in. The caller sets
// the four strings (a new line: number empty, sets "1"), runs it and reads
// them back after IDOK. Duplicate numbers among the record's lines are the
// caller's to refuse.
#pragma once

#include "app/res/records_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

// The longest number of sets, in characters.
constexpr int kMaxCostumeSetsChars = 2;

class dlg_Edit_FuZhuangByI : public CDialog {
 public:
  enum { IDD = IDD_DLG_EDIT_FUZHUANGBYI };
  explicit dlg_Edit_FuZhuangByI(CWnd* pParent = nullptr);

  CString m_strCategory;
  CString m_strArea;
  CString m_strNumber;
  CString m_strSets;
  CString m_strSetsInput;  // the sets edit's text, bounded by data exchange
  MyEdit m_category;
  MyEdit m_area;
  MyEdit m_number;
  MyEdit m_sets;

  afx_msg void OnChangeCostume();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};
