// Compiled alone: file-local names it shares with another file of its folder.
// The card list's right-button menu and its commands. Each command tests
// its conditions again, so a command that arrives otherwise than through
// the greyed menu (a double click) does nothing it may not.
#include <string>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/delete_as_read.h"
#include "app/frame/main_panel.h"
#include "app/frame/print_hand_off.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/sql_fits.h"
#include "app/user_rights.h"
#include "cards/card_columns.h"
#include "cards/card_edit.h"
#include "cards/card_page.h"
#include "cards/card_search.h"
#include "cards/points_history.h"
#include "contact/sms_compose_page.h"
#include "controls/list_helpers.h"
#include "controls/page_helpers.h"
#include "platform/data/sqlquote.h"

using platform::data::SqlEscape;

namespace {

bool Run(bool formatted) {
  // A statement that did not fit is told to the user and fails the action.
  if (!SqlFits(formatted) || !g_pDb) return false;
  g_pDb->Execute(g_szSql);
  return g_pDb->LastSucceeded();
}

void UpdateSummaryOf(dlg_kawnd* page) {
  if (page) page->UpdateFindSummary();
}

}  // namespace

bool DeleteCardAndLinks(int id, bool withHistory) {
  if (id <= 0 || !g_pDb) return false;
  // The card and its links go together or not at all.
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen() || !SqlFits(FormatSql("SELECT 卡号 FROM 会员卡 WHERE id=%d", id))) return false;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return false;
  // Deleted by another program already: nothing is left to do.
  if (g_pDb->GetRecordCount() <= 0) return true;
  // The links follow the number as stored now, not as the list read it.
  CString number;
  g_pDb->GetFieldString("卡号", &number);
  if (!Run(FormatSql("DELETE FROM 会员卡 WHERE id=%d", id))) return false;
  if (!number.IsEmpty()) {  // nobody holds an empty number
    const std::string n = SqlEscape(number.GetString());
    if (!Run(FormatSql("update  list set 卡号='',卡名称='' WHERE 卡号='%s'", n.c_str())) ||
        !Run(FormatSql("update  list set 推荐人卡号='' WHERE 推荐人卡号='%s'", n.c_str())) ||
        (withHistory && !Run(FormatSql("DELETE FROM 会员卡积分详情 WHERE 所属会员卡='%s'", n.c_str()))))
      return false;
  }
  return transaction.Commit();
}

bool DeleteCardsAsListed(CWnd* owner, CListCtrl* list, bool withHistory) {
  // Each card as the list shows it: one the other desk changed since (its
  // points, its holders) is asked about first, one it deleted is told.
  ListDeletion deletion;
  deletion.list = list;
  deletion.columns = g_ColCard;
  deletion.count = kColCardCount;
  deletion.table = "会员卡";
  deletion.what = [list](int row) { return "会员卡" + list->GetItemText(row, kCardColNumber); };
  deletion.remove = [withHistory](int, const CString& id) { return DeleteCardAndLinks(atoi(id.GetString()), withHistory); };
  return DeleteSelectedAsListed(owner, deletion);
}

bool AddCardToList(CListCtrl* list) {
  if (!CanEditCards(&g_dwRights) || !list || !list->GetSafeHwnd()) return false;
  g_ColCard[kCardColId].strValue.Empty();
  dlg_kaedit dlg;
  dlg.m_pTargetList = list;
  if (dlg.DoModal() != IDOK) return false;
  const int row = list->InsertItem(0, g_ColCard[kCardColId].strValue);
  for (int c = kCardColHusband; c < kColCardCount; ++c) list->SetItemText(row, c, g_ColCard[c].strValue);
  if (CWnd* parent = list->GetParent()) parent->Invalidate();
  return true;
}

UINT TrackCardListMenu(CWnd* page, CListCtrl* list, bool smsEnabled) {
  const UINT selected = list->GetSelectedCount();
  const bool edit = CanEditCards(&g_dwRights) != 0;
  const bool exportable = CanExportCards(&g_dwRights) != 0;
  return TrackListMenu(page, IDR_CARD_MENU, 0,
                       {{ID_LIST_NEW_RECORD, edit},
                        {ID_CARD_POINTS, selected == 1 && edit},
                        {ID_LIST_EDIT, selected == 1 && edit},
                        {ID_LIST_DELETE_SELECTED, selected > 0 && edit},
                        {ID_LIST_ADD_TO_PRINT, selected > 0 && exportable},
                        {ID_CARD_CONSUMPTION, selected == 1},
                        {ID_LIST_ADD_TO_SMS, smsEnabled}});
}

void ShowSelectedCardPoints(CListCtrl* list, CWnd* page) {
  if (list->GetSelectedCount() != 1 || !CanEditCards(&g_dwRights)) return;
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  list->SetSelectionMark(row);
  dlg_ka_zengjian_jifen dlg(page);
  dlg.m_pCardList = list;
  dlg.DoModal();
}

// The customer page shows the customer table's shown columns, as its own
// loads build them; the records are loaded the same way, so that each value
// stands under its caption.
void ShowCardConsumption(CListCtrl* list, CWnd*) {
  if (!list || list->GetSelectedCount() == 0) return;
  g_bReloadCustomers = 0;
  CListCtrl* customers = g_pCustomerList;
  if (customers && customers->GetSafeHwnd()) customers->DeleteAllItems();
  std::string condition;
  for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED)) {
    const CString number = list->GetItemText(row, kCardColNumber);
    condition += (condition.empty() ? "卡号='" : " or 卡号='") + SqlEscape(number.GetString()) + "'";
    DeselectRow(list, row);
    list->SetFocus();
  }
  if (customers && customers->GetSafeHwnd() && FormatSql("select * from list where %s", condition.c_str())) {
    const CString sql = g_szSql;
    LoadQueryIntoList(sql.GetString(), g_ColCustomer, kColCustomerCount, customers, false);
  }
  if (dlg_main* panel = dlg_main::Instance()) panel->SelectTab(dlg_main::kTabCustomers);
}

void dlg_kawnd::OnListDoubleClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  EditSelectedCard();
}

void dlg_kawnd::OnListRightClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const bool sms = m_list.GetSelectedCount() > 0 && CanExportCards(&g_dwRights) != 0;
  const UINT command = TrackCardListMenu(this, &m_list, sms);
  switch (command) {
    case ID_LIST_NEW_RECORD: AddCard(); break;
    case ID_CARD_POINTS: ShowSelectedPoints(); break;
    case ID_LIST_EDIT: EditSelectedCard(); break;
    case ID_LIST_DELETE_SELECTED: DeleteSelectedCards(); break;
    case ID_LIST_ADD_TO_PRINT: AddSelectionToPrintList(&m_list, g_ColCard, kColCardCount); break;
    case ID_CARD_CONSUMPTION: ShowCardConsumption(&m_list, this); break;
    case ID_LIST_ADD_TO_SMS: AddSelectedToSms(); break;
    default: break;
  }
}

// Shift+F10 and the Menu key open the list's menu as a right click does.
void dlg_kawnd::OnContextMenu(CWnd* pWnd, CPoint point) {
  if (!OpenKeyboardListMenu(&m_list, pWnd, point, [this] { LRESULT result = 0; OnListRightClick(nullptr, &result); }))
    SearchListPage::OnContextMenu(pWnd, point);
}

void dlg_kawnd::AddCard() {
  AddCardToList(&m_list);
  UpdateSummaryOf(this);
}

void dlg_kawnd::EditSelectedCard() {
  if (m_list.GetSelectedCount() != 1 || !CanEditCards(&g_dwRights)) return;
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  // The dialog reads the edited row at the selection mark.
  m_list.SetSelectionMark(row);
  for (int c = 0; c < kColCardCount; ++c) g_ColCard[c].strValue = m_list.GetItemText(row, c);
  dlg_kaedit dlg;
  dlg.m_pTargetList = &m_list;
  if (dlg.DoModal() != IDOK) return;
  for (int c = kCardColHusband; c < kColCardCount; ++c) m_list.SetItemText(row, c, g_ColCard[c].strValue);
  m_list.Invalidate();
  UpdateSummaryOf(this);
}

void dlg_kawnd::DeleteSelectedCards() {
  if (m_list.GetSelectedCount() == 0 || !CanEditCards(&g_dwRights)) return;
  if (MessageBox("是否删除选定会员卡，并清除它们与新客资料的关联?", "确认删除", MB_OKCANCEL) != IDOK) return;
  const bool stored = DeleteCardsAsListed(this, &m_list, true);
  g_bReloadCustomers = 1;
  if (!stored) MessageBox("部分记录删除失败!");
  UpdateSummaryOf(this);
}

void dlg_kawnd::ShowSelectedPoints() {
  if (m_list.GetSelectedCount() != 1 || !CanEditCards(&g_dwRights)) return;
  ShowSelectedCardPoints(&m_list, this);
  UpdateSummaryOf(this);
}

void dlg_kawnd::AddSelectedToSms() {
  AddSelectedToSmsPage(&m_list, kCardColId, {"会员卡", "先生电话", "小姐电话", nullptr});
}
