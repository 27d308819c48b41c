/*
 * Builds the caption and the body text from the same title and database version, read afresh
 * whenever the dialog is initialised.
 */
#include "app/startup/about_dlg.h"

#include "app/app_globals.h"
#include "app/startup/tams_app.h"

CAboutDlg::CAboutDlg() : CDialog(IDD) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString caption;
  caption.Format("关于 %sV%s", kProductTitle, g_strDbVersion.GetString());
  SetWindowText(caption);
  CString text;
  text.Format("%sV%s版", kProductTitle, g_strDbVersion.GetString());
  SetDlgItemText(IDC_ABOUT_TEXT, text);
  return TRUE;
}
