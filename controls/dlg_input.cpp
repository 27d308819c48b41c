/*
 * Shows one or two edit lines from a request record whose strText slots serve both ways:
 * OnInitDialog reads them as prompts and OnOK overwrites them with what was typed. To run the same
 * object again, the caller has to fill the prompts anew.
 */
#include "controls/dlg_input.h"

namespace {

// Find gives -1 for no match, so a match at position 0 counts as well.
bool AsksForPassword(const CString& prompt) { return prompt.Find("密码") >= 0; }

}  // namespace

dlg_input::dlg_input(CWnd* pParent) : CDialog(IDD, pParent) {}

BEGIN_MESSAGE_MAP(dlg_input, CDialog)
END_MESSAGE_MAP()

void dlg_input::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_INPUT_EDIT1, m_edit1);
  DDX_Control(pDX, IDC_INPUT_EDIT2, m_edit2);
}

BOOL dlg_input::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_request.strTitle);
  SetDlgItemText(IDC_INPUT_PROMPT1, m_request.strText[0]);
  if (!m_request.strText[1].IsEmpty()) {
    SetDlgItemText(IDC_INPUT_PROMPT2, m_request.strText[1]);
  } else {
    GetDlgItem(IDC_INPUT_PROMPT2)->ShowWindow(SW_HIDE);
    // The second line is only hidden: it still takes strValue[1] below, and OnOK reads that back,
    // trimmed, into strText[1].
    m_edit2.ShowWindow(SW_HIDE);
  }
  // Without an OK text of the caller's the template's stays.
  if (!m_request.strText[2].IsEmpty()) SetDlgItemText(IDOK, m_request.strText[2]);
  m_edit1.SetWindowText(m_request.strValue[0]);
  m_edit2.SetWindowText(m_request.strValue[1]);
  if (AsksForPassword(m_request.strText[0])) m_edit1.SetPasswordChar('*');
  if (AsksForPassword(m_request.strText[1])) m_edit2.SetPasswordChar('*');
  return TRUE;
}

void dlg_input::OnOK() {
  m_edit1.GetWindowText(m_request.strText[0]);
  m_edit2.GetWindowText(m_request.strText[1]);
  m_request.strText[0].Trim();
  m_request.strText[1].Trim();
  // Callers paste the texts into quoted SQL; '*' is the one character this
  // dialog refuses for all of them.
  if (m_request.strText[0].Find('*') >= 0 || m_request.strText[1].Find('*') >= 0) {
    MessageBox("输入非法，不允许包含 * ");
    return;
  }
  EndDialog(IDOK);
}
