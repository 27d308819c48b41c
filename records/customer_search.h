// The customer search, the lower pane of the customer page's tab 资料查询:
// records whose order date (咨询日期) or shooting date (拍摄日期) lies in a
// date range and whose chosen field matches a keyword, loaded into the
// customer list. With "在结果中查" ticked each search adds its field
// condition to those of the searches before it; unticked, a search starts
// again from its own condition. Number fields compare with an operator
// (=, >, <), text fields look for the keyword anywhere in the text.
#pragma once

#include <string>

#include "app/res/records_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"

// The field a caption of the field box searches.
struct SearchField {
  const char* field = nullptr;  // null: no such caption
  bool number = false;          // compared as a number with an operator
};

class dlg_listfindok : public CDialog {
 public:
  enum { IDD = IDD_DLG_LISTFINDOK };
  explicit dlg_listfindok(CWnd* pParent = nullptr);

  // The field behind a caption: the two pseudo fields "到件日期" (the package
  // content text) and "照片状态", then the customer columns 1 to 59.
  static SearchField FieldOfCaption(const char* caption);
  // Whether the field box offers a customer column's caption.
  static bool IsOffered(const char* caption);
  // The condition one search adds: " and field<op>number " or
  // " and field like '%keyword%' ", the keyword quoted safely.
  static std::string FieldCondition(const SearchField& field, char op, const char* keyword);

  // Runs the search of the pane's current controls into the customer list.
  void Search();

  // Conditions of the searches so far, each beginning " and ".
  CString m_strConditions;
  CComboBox m_operator;
  MyEdit m_keyword;
  CButton m_inResults;
  CButton m_dateGroup;
  CComboBox m_field;
  CDateTimeCtrl m_to;
  CDateTimeCtrl m_from;
  CButton m_byOrderDate;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // "(&F)查询" and Enter search; Esc does nothing.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnByOrderDate();
  afx_msg void OnByShootDate();
  afx_msg void OnRecent();
  afx_msg void OnFieldChanged();
  DECLARE_MESSAGE_MAP()

 private:
  // Moves the keyword box and shows the operator box as the field needs.
  void AdaptKeywordRow();
  // Stacks the two date radios apart from each other inside their group,
  // clear of its caption and its frame, which is lowered below them where
  // the template's does not leave room; the date row is centred on them.
  void StackDateRadios();
  // Moves the control so that its middle lies on the row `middle`.
  void CentreOnRow(CWnd* control, int middle);
};
