// The leads page behind the main panel's tab 准顾客: couples who
// enquired but have not ordered yet (table 准顾客), with the prospect
// search strip below the list. One page exists; the loaders fill its list
// through g_pProspectList.
//
// The right-button menu adds, edits (also a double click), deletes and puts
// the selected couples' mobiles on the SMS compose page.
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

  void AddProspect();
  // Needs exactly one selected row.
  void EditSelected();
  // Asks first; needs a selection. The selected prospects go in one
  // transaction: when the database refuses any, none is deleted, every row
  // stays listed and "删除失败!" says so.
  void DeleteSelected();
  // Both mobiles of every selected prospect; the rows end deselected.
  void SendToComposePage();

  dlg_zhun_gu_ke_find* m_pFindDlg = nullptr;  // the search strip, created at initialisation
  CListCtrl m_list;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the page alone.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
