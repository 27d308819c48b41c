// The follow-up page behind the main panel's tab 电话回访记录: the phone
// follow-ups of table 电话回访, with the follow-up search strip below the
// list. The loaders fill its list through g_pFollowUpList.
//
// Here: the page with its list, layout, sort, and the right-button menu
// with deletion. The search strip comes with the SMS composer's issue (the
// strip stays empty until then), and "(&P)添加到打印" with the main panel's
// hand-off to the print list.
#pragma once

#include "app/res/contact_ids.h"
#include "platform/afx/afx_win.h"
#include "platform/afx/afx_ctrl_common.h"

class dlg_dianhuafind;

class dlg_dianhuahuifang : public CDialog {
 public:
  enum { IDD = IDD_DLG_DIANHUAHUIFANG };
  explicit dlg_dianhuahuifang(CWnd* pParent = nullptr);
  ~dlg_dianhuahuifang() override;

  // Deletes the selected follow-ups after one confirmation; needs the right
  // to edit cards. A row whose deletion the database refused stays, and
  // "部分记录删除失败!" says so once at the end.
  void DeleteSelected();
  // List over the client area less 100 pixels, the search strip below it;
  // nothing before the first paint.
  void LayoutControls();

  dlg_dianhuafind* m_pFindDlg = nullptr;  // the search strip, null until created
  BYTE m_bLaidOut = 0;
  bool m_bSortAscending = true;
  int m_nSortColumn = -1;
  CListCtrl m_list;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the page alone.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
