// The ten staff lists on tabs, one list editor per tab; the opener sets
// the tab to start on.
#pragma once

#include "app/res/records_ids.h"
#include "platform/afx/afx_ctrl_common.h"
#include "platform/afx/afx_win.h"
#include "records/staff_list_dlg.h"

// The staff roles come first in the lists; the tabs show these many.
constexpr int kStaffTabCount = 10;

class dlg_bumenmain : public CDialog {
 public:
  enum { IDD = IDD_DLG_BUMENMAIN };
  explicit dlg_bumenmain(CWnd* pParent = nullptr);
  ~dlg_bumenmain() override;

  dlg_menshi* m_pEditors[kStaffTabCount] = {};
  int m_nCurrentTab = 0;  // set by the opener before DoModal
  CTabCtrl m_tabs;

  // Shows the current tab's editor and hides the others.
  void ShowCurrentTab();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CRect EditorArea();
  CRect InsetArea();
};
