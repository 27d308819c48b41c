// The follow-up page behind the main panel's tab 电话回访记录: the phone
// follow-ups of table 电话回访, with the follow-up search strip below the
// list. The loaders fill its list through g_pFollowUpList.
//
// The page has its list, layout, sort, and the right-button menu with
// deletion; "(&P)添加到打印" hands the selected rows to the print list.
#pragma once

#include "app/res/contact_ids.h"
#include "controls/search_list_page.h"

class dlg_dianhuafind;

class dlg_dianhuahuifang : public SearchListPage {
 public:
  enum { IDD = IDD_DLG_DIANHUAHUIFANG };
  explicit dlg_dianhuahuifang(CWnd* pParent = nullptr);
  ~dlg_dianhuahuifang() override;

  // Deletes the selected follow-ups after one confirmation; needs the right
  // to edit cards. All of them go in one transaction: when the database
  // refuses any (or a row's ID is no number), none is deleted, every row
  // stays listed and "删除失败!" says so.
  void DeleteSelected();

  dlg_dianhuafind* m_pFindDlg = nullptr;  // the search strip, created hidden at initialisation
  CListCtrl m_list;

 protected:
  CListCtrl& PageList() override { return m_list; }
  CWnd* SearchStrip() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()
};
