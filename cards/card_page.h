// The card page behind the main panel's tab 会员卡: membership cards (rows
// of 会员卡 that are no referrer cards) in a colour list, with the card
// search strip below it. One page exists; the loaders fill its list through
// g_pCardList and reach the page itself for the strip's summary.
//
// The list's right-button menu offers the card commands: add, points, edit
// (also a double click), delete, add to the print list, the holders'
// customer records, and the holders as SMS recipients.
//
// Files: card_page.cpp (the page, its strip and layout), card_page_commands.cpp
// (the menu and its commands).
#pragma once

#include "app/res/cards_ids.h"
#include "app/singleton.h"
#include "controls/search_list_page.h"
#include "controls/zv_list.h"

class dlg_kafind;

// Runs the card edit dialog in add mode for `list` (the card page's or the
// referrer page's) and puts the new card on top of it. Nothing without the
// right to edit cards. True when a card was added.
bool AddCardToList(CListCtrl* list);
// Deletes the card whose row ID is `id` and unlinks it, in one transaction:
// its customers lose number and level, the customers it referred lose
// their referrer number, and with `withHistory` its points history goes.
// The links follow the number the card holds as stored, which another
// program may have changed since a list read it. True when the card is
// gone (also when another program deleted it first); false, with
// everything kept, when the database refused.
bool DeleteCardAndLinks(int id, bool withHistory);
// Deletes the selected cards of a card list (the card page's, the
// referrer page's) as the list shows them, with their links (and their
// points history with `withHistory`): a card the other desk changed since
// the list read it is asked about first, one it deleted is told, and the
// list follows. False when the database refused one (it stays listed).
bool DeleteCardsAsListed(CWnd* owner, CListCtrl* list, bool withHistory);
// Shows the customer records of the selected cards on the customer page and
// makes that page current.
void ShowCardConsumption(CListCtrl* list, CWnd* page);
// Shows the card menu over `page` for the selection of `list`, each command
// greyed as the user's rights and the selection allow, and returns the
// chosen command (0 for none). `smsEnabled` greys the SMS command.
UINT TrackCardListMenu(CWnd* page, CListCtrl* list, bool smsEnabled);
// Runs the points dialog for the one selected card of `list`; nothing
// without the right to edit cards or with another selection.
void ShowSelectedCardPoints(CListCtrl* list, CWnd* page);

class dlg_kawnd : public SearchListPage, public ZV_Common::Singleton<dlg_kawnd> {
 public:
  enum { IDD = IDD_DLG_KAWND };
  explicit dlg_kawnd(CWnd* pParent = nullptr);
  ~dlg_kawnd() override;

  // Has the search strip recount its quick-query figures (cards due for an
  // upgrade, with points, due for a free re-shoot); nothing while the strip
  // does not exist. ReloadCardPage calls it before each reload.
  virtual void UpdateFindSummary();

  // The commands of the list's menu.
  void AddCard();
  void EditSelectedCard();
  void DeleteSelectedCards();
  // The points history of the selected card, with its adjustments.
  void ShowSelectedPoints();
  void AddSelectedToSms();

  dlg_kafind* m_pFindDlg = nullptr;  // the search strip, null until created
  ZV_List m_list;

 protected:
  CListCtrl& PageList() override { return m_list; }
  CWnd* SearchStrip() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The main panel's tab control changed its tab.
  afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()
};
