// The customer page behind the main panel's tab 客户资料: customer records
// of table list in a colour list, a totals line below it, and a skinned tab
// strip over three lower panes (daily reminders, customer search,
// follow-up status search). At its initialisation the page also fills the
// twelve staff and lookup lists and the photo-package store, whose life it
// owns. One page exists; other pages load query results into its list
// through g_pCustomerList.
//
// Here: the page with its list, totals and strip, the first load, the
// fade-in, the layout of list, totals and strip, and the column sort. The
// strip's skin and tabs, the lower panes, the context menu with the record
// operations and the double click come with the record operations.
#pragma once

#include "app/res/records_ids.h"
#include "app/singleton.h"
#include "controls/down_tab.h"
#include "controls/jb_static.h"
#include "controls/zv_list.h"
#include "platform/afx/afx_win.h"

class dlg_listfindok;
class dlg_listcallfind;
class dlg_meiritixing;

class dlg_clientdata : public CDialog, public ZV_Common::Singleton<dlg_clientdata> {
 public:
  enum { IDD = IDD_DLG_CLIENTDATA };
  explicit dlg_clientdata(CWnd* pParent = nullptr);
  ~dlg_clientdata() override;

  // Recomputes the totals line: the number of rows, and the sums of the
  // money columns the list shows. Called after every load of the list.
  void UpdateTotals();
  // The sum of the leading numbers of one column's texts (32-bit, wrapping).
  int SumColumn(int column);
  // Places list, totals line, tab strip and panes; nothing before the
  // first paint.
  void LayoutControls();

  BYTE m_nFadeAlpha = 0;
  // The lower panes (tabs 1, 2 and 0 of the strip); null until they are
  // created with the strip's tabs.
  dlg_listfindok* m_pSearchPane = nullptr;
  dlg_listcallfind* m_pFollowUpPane = nullptr;
  dlg_meiritixing* m_pRemindersPane = nullptr;
  int m_nPainted = 0;
  bool m_bSortAscending = false;
  int m_nLastSortColumn = -1;
  ZV_List m_list;
  DownTab m_tabs;
  JB_CStatic m_totals;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the page as it is.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
