// The shared one- or two-line text input: the caller fills the request block
// (caption, prompts, OK text, initial values), runs it modally and, after
// IDOK, reads the texts back from the prompt slots. A prompt that mentions a
// password masks its line. Texts come back trimmed; a '*' is refused.
#pragma once

#include "controls/res/input_ids.h"
#include "controls/my_edit.h"
#include "platform/afx/afx_win.h"

struct InputRequest {
  CString strTitle;
  // [0] first prompt, [1] second prompt (empty: one line only), [2] OK text.
  // After IDOK [0] and [1] hold the texts entered.
  CString strText[3];
  // Initial texts of the two lines.
  CString strValue[2];
};

class dlg_input : public CDialog {
 public:
  enum { IDD = IDD_INPUT };
  explicit dlg_input(CWnd* pParent = nullptr);

  InputRequest m_request;
  MyEdit m_edit1;
  MyEdit m_edit2;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  DECLARE_MESSAGE_MAP()
};
