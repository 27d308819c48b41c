// The About box of the help menu: the product title with the version of the
// open database, beside the program's picture. OK and Esc close it.
#pragma once

#include "app/res/frame_ids.h"
#include "platform/afx/afx_win.h"

class CAboutDlg : public CDialog {
 public:
  enum { IDD = IDD_ABOUTBOX };
  CAboutDlg();

 protected:
  // Caption "关于 <title>V<version>", text "<title>V<version>版".
  BOOL OnInitDialog() override;
};
