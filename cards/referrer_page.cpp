/*
 * Runs the referrer list page: it sets up the list and its search strip, and turns double clicks
 * and the right-click menu into commands on the selected rows. A card travels between the list and
 * the edit dialog through the shared g_ColCard values, so editing fills them before the dialog
 * opens and reads them back after OK. The page publishes its list in g_pReferrerList once the list
 * is bound and withdraws it on destruction.
 */
#include "cards/referrer_page.h"

#include "app/app_api.h"
#include "app/card_levels.h"
#include "app/columns.h"
#include "app/db_manager.h"
#include "app/frame/print_hand_off.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/res/commands_ids.h"
#include "app/res/main_panel_ids.h"
#include "app/user_rights.h"
#include "cards/card_columns.h"
#include "cards/card_edit.h"
#include "cards/card_page.h"
#include "cards/referrer_search.h"
#include "controls/list_helpers.h"
#include "controls/page_helpers.h"

namespace {

// Height of the search strip under the list.
constexpr int kFindStripHeight = 65;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_tuijianren, SearchListPage)
ON_NOTIFY(TCN_SELCHANGE, IDC_MAIN_TABS, OnTabChanged)
ON_NOTIFY(NM_DBLCLK, IDC_TUIJIANREN_LIST, OnListDoubleClick)
ON_NOTIFY(NM_RCLICK, IDC_TUIJIANREN_LIST, OnListRightClick)
END_MESSAGE_MAP()

dlg_tuijianren::dlg_tuijianren(CWnd* pParent) : SearchListPage(IDD, pParent, kFindStripHeight) {}

dlg_tuijianren::~dlg_tuijianren() {
  // Another page may have published its list since, so the pointer is cleared only while it still
  // names this one.
  if (g_pReferrerList == &m_list) g_pReferrerList = nullptr;
  if (m_pFindDlg) {
    // The strip's window goes before its object, since a live window still sends messages to the
    // object.
    if (m_pFindDlg->GetSafeHwnd()) m_pFindDlg->DestroyWindow();
    delete m_pFindDlg;
    m_pFindDlg = nullptr;
  }
  if (GetSafeHwnd()) DestroyWindow();
}

void dlg_tuijianren::DoDataExchange(CDataExchange* pDX) {
  SearchListPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TUIJIANREN_LIST, m_list);
}

BOOL dlg_tuijianren::OnInitDialog() {
  SearchListPage::OnInitDialog();
  InsertTableColumns(&m_list, g_ColCard, kColCardCount, LVCFMT_LEFT);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  g_pReferrerList = &m_list;
  m_pFindDlg = new dlg_tuijianfind;
  // A failed creation leaves the pointer null, and SearchStrip then reports no strip.
  if (!m_pFindDlg->Create(dlg_tuijianfind::IDD, this)) {
    delete m_pFindDlg;
    m_pFindDlg = nullptr;
  } else {
    m_pFindDlg->ShowWindow(SW_HIDE);
  }
  m_list.SetFont(&g_Font12);
  return TRUE;
}

CWnd* dlg_tuijianren::SearchStrip() { return m_pFindDlg && m_pFindDlg->GetSafeHwnd() ? m_pFindDlg : nullptr; }

void dlg_tuijianren::OnTabChanged(NMHDR*, LRESULT* pResult) {
  LayoutControls();
  *pResult = 0;
}

void dlg_tuijianren::OnListDoubleClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  EditSelectedReferrer();
}

void dlg_tuijianren::OnListRightClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const UINT command = TrackCardListMenu(this, &m_list, true);
  switch (command) {
    case ID_LIST_NEW_RECORD: AddReferrer(); break;
    case ID_CARD_POINTS: ShowSelectedPoints(); break;
    case ID_LIST_EDIT: EditSelectedReferrer(); break;
    case ID_LIST_DELETE_SELECTED: DeleteSelectedReferrers(); break;
    case ID_LIST_ADD_TO_PRINT: AddSelectionToPrintList(&m_list, g_ColCard, kColCardCount); break;
    case ID_CARD_CONSUMPTION: ShowCardConsumption(&m_list, this); break;
    // Referrers receive no messages from here.
    case ID_LIST_ADD_TO_SMS: break;
    default: break;
  }
}

void dlg_tuijianren::AddReferrer() { AddCardToList(&m_list); }

void dlg_tuijianren::ShowSelectedPoints() { ShowSelectedCardPoints(&m_list, this); }

void dlg_tuijianren::EditSelectedReferrer() {
  if (m_list.GetSelectedCount() != 1 || !CanEditCards(&g_dwRights)) return;
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  m_list.SetSelectionMark(row);
  // The ID column goes along too: the dialog edits a card when that value is filled and adds one
  // when it is empty.
  for (int c = 0; c < kColCardCount; ++c) g_ColCard[c].strValue = m_list.GetItemText(row, c);
  dlg_kaedit dlg;
  dlg.m_pTargetList = &m_list;
  if (dlg.DoModal() != IDOK) return;
  if (g_ColCard[kCardColLevel].strValue != kReferrerLevel) {
    // The referrer became a member: its row moves to the card page.
    if (g_pCardList && g_pCardList->GetSafeHwnd()) {
      // The ID is the item's own text, so the loop below only sets the subitems from
      // kCardColHusband on.
      const int top = g_pCardList->InsertItem(0, g_ColCard[kCardColId].strValue);
      for (int c = kCardColHusband; c < kColCardCount; ++c) g_pCardList->SetItemText(top, c, g_ColCard[c].strValue);
      KeepListedDigest(g_pCardList, g_ColCard[kCardColId].strValue, dlg.m_storedRow);
    }
    // The row leaves this list even when no card page exists to receive it.
    m_list.DeleteItem(row);
  } else {
    for (int c = kCardColHusband; c < kColCardCount; ++c) m_list.SetItemText(row, c, g_ColCard[c].strValue);
  }
  Invalidate();
}

void dlg_tuijianren::DeleteSelectedReferrers() {
  if (m_list.GetSelectedCount() == 0 || !CanEditCards(&g_dwRights)) return;
  if (MessageBox("是否删除选定推荐人，并清除它们与新客资料的关联?", "确认删除", MB_OKCANCEL) != IDOK) return;
  // A referrer card's points history stays.
  const bool stored = DeleteCardsAsListed(this, &m_list, false);
  // Set before the outcome is looked at, because a partly failed deletion can already have removed
  // some cards.
  g_bReloadCustomers = 1;
  if (!stored) MessageBox("部分记录删除失败!");
}
