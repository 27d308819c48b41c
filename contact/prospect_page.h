// The prospects page behind the main panel's tab 准顾客: couples who
// enquired but have not ordered yet (table 准顾客), with the prospect
// search strip below the list. One page exists; the loaders fill its list
// through g_pProspectList.
//
// Here: the page with its list of five centred columns and the layout. The
// commands (right-button menu, double click), the entry dialog and the
// search strip come with the SMS composer's issue.
#pragma once

#include "app/res/contact_ids.h"
#include "app/singleton.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"

class dlg_zhun_gu_ke_find;

class dlg_zhun_gu_ke : public CDialog, public ZV_Common::Singleton<dlg_zhun_gu_ke> {
 public:
  enum { IDD = IDD_DLG_ZHUN_GU_KE };
  explicit dlg_zhun_gu_ke(CWnd* pParent = nullptr);
  ~dlg_zhun_gu_ke() override;

  // List over the client area less 100 pixels, the search strip below it.
  void LayoutControls();

  dlg_zhun_gu_ke_find* m_pFindDlg = nullptr;  // the search strip, null until created
  CListCtrl m_list;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the page alone.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
