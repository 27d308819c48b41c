// The card page behind the main panel's tab 会员卡: membership cards (rows
// of 会员卡 that are no referrer cards) in a colour list, with the card
// search strip below it. One page exists; the loaders fill its list through
// g_pCardList and reach the page itself for the strip's summary.
//
// Here: the page with its list, the layout and the column sort. The search
// strip, the context menu with the card commands and the double click come
// with the card commands.
#pragma once

#include "app/res/cards_ids.h"
#include "app/singleton.h"
#include "controls/search_list_page.h"
#include "controls/zv_list.h"

class dlg_kafind;

class dlg_kawnd : public SearchListPage, public ZV_Common::Singleton<dlg_kawnd> {
 public:
  enum { IDD = IDD_DLG_KAWND };
  explicit dlg_kawnd(CWnd* pParent = nullptr);
  ~dlg_kawnd() override;

  // Has the search strip recount its quick-query figures (cards due for an
  // upgrade, with points, due for a free re-shoot); nothing while the strip
  // does not exist. ReloadCardPage calls it before each reload.
  virtual void UpdateFindSummary();

  dlg_kafind* m_pFindDlg = nullptr;  // the search strip, null until created
  ZV_List m_list;

 protected:
  CListCtrl& PageList() override { return m_list; }
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The main panel's tab control changed its tab.
  afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
};
