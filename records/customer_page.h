// The customer page behind the main panel's tab 客户资料: customer records
// of table list in a colour list, a totals line below it, and a skinned tab
// strip over three lower panes (daily reminders, customer search,
// follow-up status search). At its initialisation the page also fills the
// twelve staff and lookup lists and the photo-package store, whose life it
// owns. One page exists; other pages load query results into its list
// through g_pCustomerList.
//
// Files: customer_page.cpp (life, strip and panes, layout, fade-in, sort,
// totals), customer_page_records.cpp (the right-button menu and the record
// operations: deletion with the cards' recomputation, follow-ups, the print
// and SMS hand-offs).
#pragma once

#include <vector>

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
  // The texts of the tab strip and of the totals line, figures aside.
  static std::vector<CString> FixedTexts();
  // The sum of the leading numbers of one column's texts (32-bit, wrapping).
  int SumColumn(int column);
  // Shows the lower pane of the strip's current tab (recounting the
  // reminders for tab 0), then places list, totals line, tab strip and
  // panes; nothing before the first paint.
  void LayoutControls();
  // The page's first load, once: the newest records into the list. The
  // main panel asks for it before the main window first shows, so that the
  // page's first frame on screen has its columns, rows and totals; a page
  // nobody asks loads at the first timer tick after its initialisation.
  void LoadFirstRecords();

  // ---- record operations (customer_page_records.cpp) ----
  // Edit the selected record / add one in the record's edit dialog, then
  // show the saved values in the list (a new record on top).
  void EditSelected();
  void AddNewRecord();
  // Deletes the selected records with their follow-ups and arrived products
  // after one confirmation, then recomputes the cards they named (their own
  // and their referrers'). A record the database refused to delete keeps
  // its row, and one message says so at the end.
  void DeleteSelected();
  // Records a phone follow-up of the one selected record.
  void AddFollowUpForSelected();
  // Lists the follow-ups of the selected records on the follow-up page and
  // shows that page.
  void ShowFollowUpsOfSelected();
  // Hands the selected records' partners to the SMS compose page.
  void AddSelectionToSms();
  // The menu's commands, each greyed unless the selection and the rights
  // allow it.
  struct MenuState {
    bool add, edit, remove, print, followUp, showFollowUps, sms;
  };
  static MenuState MenuStateFor(int selected, DWORD rights);

  BYTE m_nFadeAlpha = 0;
  // The window refused its alpha once (a child window cannot be layered):
  // its later shows start no fade, which would change nothing on screen.
  bool m_bCannotFade = false;
  // The lower panes (tabs 1, 2 and 0 of the strip); null until they are
  // created with the strip's tabs.
  dlg_listfindok* m_pSearchPane = nullptr;
  dlg_listcallfind* m_pFollowUpPane = nullptr;
  dlg_meiritixing* m_pRemindersPane = nullptr;
  int m_nPainted = 0;
  bool m_bFirstLoadDone = false;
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
  afx_msg LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  void SetUpStrip();
  void CreatePanes();
  // The right-button menu at the cursor, then its command.
  void OnListContextMenu();
  // The record's ID in sub-item 0 of a row; empty unless it is a number.
  CString RowId(int row);
  // How a question names the record of a row: by its customer number where
  // the list shows one, else by its ID.
  CString RecordName(int row, const CString& id);
};
