// A pick-from-list input: the caller fills the items and the texts, runs it
// modally and after IDOK reads the chosen item's text.
#pragma once

#include <list>

#include "controls/res/input_ids.h"
#include "platform/afx/afx_win.h"

class dlg_Input_ComboBox : public CDialog {
 public:
  enum { IDD = IDD_INPUT_COMBOBOX };
  explicit dlg_Input_ComboBox(CWnd* pParent = nullptr);

  int m_nInitialSel = 0;
  CString m_strTitle;
  CString m_strOK;
  CString m_strPrompt;
  CString m_strResult;  // after IDOK
  std::list<CString> m_items;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  DECLARE_MESSAGE_MAP()
};
