// The shared date input: a date picker with "today" and an optional extra
// button whose caption becomes the value (callers use it for "not filled
// in"). After IDOK the value is a zero-padded year-month-day text or the
// extra caption.
#pragma once

#include "controls/res/input_ids.h"
#include "platform/afx/afx_win.h"

struct DateInputRequest {
  CString strTitle;
  CString strPrompt;
  CString strExtra;  // caption of the extra button; empty hides it
  CString strOK;
  // In: the date shown, as year-month-day text (anything else shows today).
  // Out: the chosen date or the extra caption.
  CString strValue;
};

// The program asks only for the common controls of the first generation at
// start; the date dialogs make sure the picker's class is there.
void EnsureDatePickerClass();

class dlg_dateinput : public CDialog {
 public:
  enum { IDD = IDD_DATEINPUT };
  explicit dlg_dateinput(CWnd* pParent = nullptr);

  DateInputRequest m_request;
  CDateTimeCtrl m_picker;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnToday();
  afx_msg void OnExtra();

  DECLARE_MESSAGE_MAP()
};
