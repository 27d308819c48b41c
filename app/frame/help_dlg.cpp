/*
 * Shows one help page in a browser control stretched over the dialog. The constructor stores title
 * and page name, and OnInitDialog uses them once the control is attached, building the address
 * from the program's folder.
 */
#include "app/frame/help_dlg.h"

#include <cstdio>
#include <string>

#include "app/db_manager.h"
#include "app/program_paths.h"

dlg_help::dlg_help(CString title, CString page, CWnd* pParent)
    : CDialog(IDD, pParent), m_strTitle(title), m_strPage(page) {}

BEGIN_MESSAGE_MAP(dlg_help, CDialog)
END_MESSAGE_MAP()

void dlg_help::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HELP_BROWSER, m_browser);
}

CString dlg_help::PageAddress(const CString& page) {
  char folder[kHelpAddressSize] = {};
  if (g_pDb)
    g_pDb->GetProgramFolder(folder, sizeof folder);
  else
    std::snprintf(folder, sizeof folder, "%s", ProgramFolder().GetString());
  std::string address = std::string(folder) + "\\help\\" + page.GetString();
  if (address.size() >= static_cast<size_t>(kHelpAddressSize)) address.resize(kHelpAddressSize - 1);
  return address.c_str();
}

BOOL dlg_help::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches m_browser; before it the handle tested below
  // would be null and no page would load.
  CDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  if (m_browser.GetSafeHwnd()) {
    CRect client;
    GetClientRect(&client);
    m_browser.MoveWindow(&client, TRUE);
    m_browser.Navigate(PageAddress(m_strPage));
  }
  return TRUE;
}

void dlg_help::OnOK() {}
