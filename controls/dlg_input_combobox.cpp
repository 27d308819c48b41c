/*
 * Offers the texts of m_items in a combo box and hands back the box's text on OK.
 */
#include "controls/dlg_input_combobox.h"

dlg_Input_ComboBox::dlg_Input_ComboBox(CWnd* pParent) : CDialog(IDD, pParent) {}

BEGIN_MESSAGE_MAP(dlg_Input_ComboBox, CDialog)
END_MESSAGE_MAP()

BOOL dlg_Input_ComboBox::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  if (!m_strOK.IsEmpty()) SetDlgItemText(IDOK, m_strOK);
  SetDlgItemText(IDC_INPUT_COMBOBOX_PROMPT, m_strPrompt);
  CComboBox* combo = static_cast<CComboBox*>(GetDlgItem(IDC_INPUT_COMBOBOX_LIST));
  int index = 0;
  // InsertString does not sort, even in a box with the sort style, so m_nInitialSel counts
  // positions in m_items.
  for (const CString& item : m_items) combo->InsertString(index++, item);
  combo->SetCurSel(m_nInitialSel);
  return TRUE;
}

void dlg_Input_ComboBox::OnOK() {
  GetDlgItemText(IDC_INPUT_COMBOBOX_LIST, m_strResult);
  EndDialog(IDOK);
}
