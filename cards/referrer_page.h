// The referrer page: the rows of 会员卡 whose level is 推荐人, in a list
// with the referrer search strip below it, managed like the card page. No
// tab hosts it; the page publishes its list through g_pReferrerList while
// it exists.
//
// Files: referrer_page.cpp (the page, its menu and commands),
// referrer_search.cpp (the strip).
#pragma once

#include "app/res/cards_ids.h"
#include "controls/search_list_page.h"

class dlg_tuijianfind;

class dlg_tuijianren : public SearchListPage {
 public:
  enum { IDD = IDD_DLG_TUIJIANREN };
  explicit dlg_tuijianren(CWnd* pParent = nullptr);
  ~dlg_tuijianren() override;

  // The commands of the list's menu.
  void AddReferrer();
  void ShowSelectedPoints();
  void EditSelectedReferrer();
  void DeleteSelectedReferrers();

  dlg_tuijianfind* m_pFindDlg = nullptr;  // the search strip, null until created
  CListCtrl m_list;

 protected:
  CListCtrl& PageList() override { return m_list; }
  CWnd* SearchStrip() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
