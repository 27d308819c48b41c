// The help window: one of the program's own help pages (the help folder
// beside the program) shown in the browser, which fills the window. Enter
// leaves it open; Esc and the close box end it.
#pragma once

#include "app/frame/browser_ctrl.h"
#include "app/res/frame_ids.h"
#include "platform/afx/afx_win.h"

// Longest address of a help page, with its terminator.
constexpr int kHelpAddressSize = 500;

class dlg_help : public CDialog {
 public:
  enum { IDD = IDD_DLG_HELP };
  dlg_help(CString title, CString page, CWnd* pParent = nullptr);

  // <program folder>\help\<page>, cut to kHelpAddressSize - 1 bytes.
  static CString PageAddress(const CString& page);

  CString m_strTitle;
  CString m_strPage;
  CExplorer1 m_browser;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter does nothing.
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};
