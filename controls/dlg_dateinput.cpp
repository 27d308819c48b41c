/*
 * Runs a modal date prompt around one request record. OnInitDialog copies the record's texts into
 * the controls. OK, today and the extra button each write strValue and end with IDOK, so the
 * caller can tell them apart only by that text. Cancelling leaves strValue as it came in.
 */
#include "controls/dlg_dateinput.h"

#include <cstdio>

#include "controls/list_helpers.h"
#include "platform/comctl/commctrl.h"

void EnsureDatePickerClass() {
  const INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
  InitCommonControlsEx(&icc);
}

// The class is registered this early because creating the dialog fails if its template names a
// window class that is still unknown.
dlg_dateinput::dlg_dateinput(CWnd* pParent) : CDialog(IDD, pParent) { EnsureDatePickerClass(); }

BEGIN_MESSAGE_MAP(dlg_dateinput, CDialog)
  ON_BN_CLICKED(IDC_DATEINPUT_TODAY, OnToday)
  ON_BN_CLICKED(IDC_DATEINPUT_EXTRA, OnExtra)
END_MESSAGE_MAP()

void dlg_dateinput::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DATEINPUT_PICKER, m_picker);
}

BOOL dlg_dateinput::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_request.strTitle);
  SetDlgItemText(IDC_DATEINPUT_PROMPT, m_request.strPrompt);
  if (m_request.strExtra.IsEmpty())
    GetDlgItem(IDC_DATEINPUT_EXTRA)->ShowWindow(SW_HIDE);
  else
    SetDlgItemText(IDC_DATEINPUT_EXTRA, m_request.strExtra);
  if (!m_request.strOK.IsEmpty()) SetDlgItemText(IDOK, m_request.strOK);
  m_picker.SetFormat("yyyy-MM-dd");
  // A text that is no date leaves the picker on today.
  SetDateCtrlText(&m_picker, m_request.strValue);
  return TRUE;
}

void dlg_dateinput::OnOK() {
  char text[50] = {};
  m_picker.GetWindowText(text, static_cast<int>(sizeof text));
  int year = 0, month = 0, day = 0;
  // The picker's text follows the format set in OnInitDialog, so "2024-03-05" scans as 2024, 3 and
  // 5 and is padded back to the same text.
  std::sscanf(text, "%d-%d-%d", &year, &month, &day);
  m_request.strValue.Format("%.2d-%.2d-%.2d", year, month, day);
  EndDialog(IDOK);
}

void dlg_dateinput::OnToday() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  m_request.strValue.Format("%.2d-%.2d-%.2d", now.wYear, now.wMonth, now.wDay);
  EndDialog(IDOK);
}

void dlg_dateinput::OnExtra() {
  m_request.strValue = m_request.strExtra;
  EndDialog(IDOK);
}
