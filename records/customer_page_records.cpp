// The customer page's record operations, reached from the list's
// right-button menu: deleting records with everything that hangs on them
// and recomputing the cards they named, recording and showing phone
// follow-ups, and handing rows to the order print list and to the SMS
// compose page. Adding and editing wait for the record's edit dialog.
#include <cstring>
#include <vector>

#include "app/card_levels.h"
#include "app/delete_as_read.h"
#include "app/columns.h"
#include "app/db_manager.h"
#include "app/frame/main_panel.h"
#include "app/frame/print_hand_off.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/row_digest.h"
#include "app/user_rights.h"
#include "contact/follow_up_entry.h"
#include "contact/sms_compose_page.h"
#include "controls/list_helpers.h"
#include "controls/page_helpers.h"
#include "controls/progress_dlg.h"
#include "controls/running_work.h"
#include "platform/data/sqlquote.h"
#include "records/customer_edit_dlg.h"
#include "records/customer_page.h"
#include "records/daily_reminders.h"
#include "records/string_pair_list.h"

namespace {

constexpr int kMenuPopup = 0;
constexpr const char* kDeletingRecords = "正在删除记录";
constexpr const char* kRecomputingCards = "正在重算卡积分";

struct CardPair {
  CString number;
  CString level;
};

// The cards a record names: its own card with the record's level, and its
// referrer's card with the referrer card's own level. Read before the
// record goes.
std::vector<CardPair> CardsOfRecord(const CString& id) {
  std::vector<CardPair> cards;
  if (!FormatSql("select list.卡号,list.卡名称,list.推荐人卡号,会员卡.卡名 from list,会员卡 where list.id=%s and "
                 "(会员卡.卡号=list.推荐人卡号 or 会员卡.卡号=list.卡号)",
                 id.GetString()))
    return cards;
  g_pDb->Query(g_szSql);
  if (g_pDb->GetRecordCount() <= 0) return cards;
  CString number, level, referrer;
  g_pDb->GetFieldString("卡号", &number);
  g_pDb->GetFieldString("卡名称", &level);
  g_pDb->GetFieldString("推荐人卡号", &referrer);
  if (!number.IsEmpty()) cards.push_back({number, level});
  if (referrer.IsEmpty()) return cards;
  const std::string quoted = platform::data::SqlQuote(referrer.GetString());
  if (!FormatSql("select 卡名 from 会员卡 where 卡号=%s", quoted.c_str())) return cards;
  g_pDb->Query(g_szSql);
  if (g_pDb->GetRecordCount() <= 0) return cards;
  CString referrerLevel;
  g_pDb->GetFieldString("卡名", &referrerLevel);
  cards.push_back({referrer, referrerLevel});
  return cards;
}

// Runs one statement about a record; true when the database took it.
bool RunForRecord(const char* format, const CString& id) {
  if (!FormatSql(format, id.GetString())) return false;
  g_pDb->Execute(g_szSql);
  return g_pDb->LastSucceeded();
}

// The recomputation of the collected cards, under the progress window,
// which cannot be cancelled; from the card added last to the first. It
// runs inside the deletion's transaction, stored whole or not at all, and
// leaves the studio's mark for a recomputation of every card (dbset
// 重新计算积分) as stored: one another program's failed recomputation left
// still asks the next start for it.
bool RecomputeCards(const StringPairList& cards) {
  ShowProgress(kRecomputingCards, false);
  const int n = cards.m_nCount;
  int i = 0;
  for (const StringPairNode* node = cards.m_pHead; node; node = node->pNext, ++i) {
    PeekAndPump();
    SetProgressPercent(i * 100 / n);
    RecomputeCardPoints(node->strKey, node->strValue);
  }
  HideProgress();
  g_bReloadCards = 1;
  return !g_pDb->TransactionFailed();
}

// Deletes one record with its follow-ups and arrived products; false, with
// all of them kept, when any was refused.
bool DeleteRecord(const CString& id) {
  CDbTransaction transaction(g_pDb);
  return transaction.IsOpen() && RunForRecord("DELETE FROM list WHERE id=%s", id) &&
         RunForRecord("DELETE FROM 电话回访 WHERE 客户id=%s", id) &&
         RunForRecord("DELETE FROM 已到产品 WHERE 客户资料ID=%s", id) && transaction.Commit();
}

}  // namespace

CString dlg_clientdata::RecordName(int row, const CString& id) {
  // By its customer number where the list shows it.
  CHeaderCtrl* header = m_list.GetHeaderCtrl();
  for (int c = 0, n = header ? header->GetItemCount() : 0; c < n; ++c) {
    char caption[32] = {};
    HDITEM item{};
    item.mask = HDI_TEXT;
    item.pszText = caption;
    item.cchTextMax = sizeof caption;
    if (!header->GetItem(c, &item) || std::strcmp(caption, "客户编号") != 0) continue;
    const CString number = m_list.GetItemText(row, c);
    if (!number.IsEmpty()) return "客户" + number + "的记录";
  }
  return "记录" + id;
}

dlg_clientdata::MenuState dlg_clientdata::MenuStateFor(int selected, DWORD rights) {
  const bool edit = CanEditCustomers(&rights) != 0;
  const bool exportRight = CanExportCustomers(&rights) != 0;
  MenuState s{};
  s.add = edit;
  s.edit = selected == 1 && edit;
  s.remove = selected > 0 && edit;
  s.print = selected > 0 && exportRight;
  s.followUp = selected == 1 && edit;
  s.showFollowUps = selected > 0;
  s.sms = selected > 0 && exportRight;
  return s;
}

CString dlg_clientdata::RowId(int row) {
  CString id = m_list.GetItemText(row, 0);
  // Only a number goes into the statements.
  if (id.IsEmpty() || !IsDigitsOnly(id.GetString())) return CString();
  return id;
}

void dlg_clientdata::OnListRightClick(NMHDR*, LRESULT* pResult) {
  OnListContextMenu();
  *pResult = 0;
}

// Shift+F10 and the Menu key open the list's menu as a right click does.
void dlg_clientdata::OnContextMenu(CWnd* pWnd, CPoint point) {
  if (!OpenKeyboardListMenu(&m_list, pWnd, point, [this] { OnListContextMenu(); }))
    CDialog::OnContextMenu(pWnd, point);
}

void dlg_clientdata::OnListDoubleClick(NMHDR*, LRESULT* pResult) {
  EditSelected();
  *pResult = 0;
}

void dlg_clientdata::OnListContextMenu() {
  const MenuState s = MenuStateFor(static_cast<int>(m_list.GetSelectedCount()), g_dwRights);
  const UINT command = TrackListMenu(this, IDR_CUSTOMER_MENU, kMenuPopup,
                                     {{ID_LIST_NEW_RECORD, s.add},
                                      {ID_LIST_EDIT, s.edit},
                                      {ID_LIST_DELETE_SELECTED, s.remove},
                                      {ID_LIST_ADD_TO_PRINT, s.print},
                                      {ID_CUSTOMER_FOLLOW_UP, s.followUp},
                                      {ID_CUSTOMER_SHOW_FOLLOW_UPS, s.showFollowUps},
                                      {ID_LIST_ADD_TO_SMS, s.sms}});
  switch (command) {
    case ID_LIST_NEW_RECORD:
      AddNewRecord();
      break;
    case ID_LIST_EDIT:
      EditSelected();
      break;
    case ID_LIST_DELETE_SELECTED:
      DeleteSelected();
      break;
    case ID_LIST_ADD_TO_PRINT:
      if (s.print) AddSelectionToPrintList(&m_list, g_ColCustomer, kColCustomerCount);
      break;
    case ID_CUSTOMER_FOLLOW_UP:
      AddFollowUpForSelected();
      break;
    case ID_CUSTOMER_SHOW_FOLLOW_UPS:
      ShowFollowUpsOfSelected();
      break;
    case ID_LIST_ADD_TO_SMS:
      if (s.sms) AddSelectionToSms();
      break;
    default:
      break;
  }
}

namespace {

// Writes the shown entries' current values into sub-items 1, 2, ... of a row.
void ShowCurrentValues(CListCtrl& list, int row) {
  int sub = 1;
  for (int c = 1; c < kColCustomerCount; ++c)
    if (g_ColCustomer[c].bShown) list.SetItemText(row, sub++, g_ColCustomer[c].strValue.GetString());
}

}  // namespace

void dlg_clientdata::EditSelected() {
  if (m_list.GetSelectedCount() != 1 || !CanEditCustomers(&g_dwRights)) return;
  const int row = m_list.GetSelectionMark();
  if (row < 0) return;
  const CString id = RowId(row);
  if (id.IsEmpty()) return;
  g_ColCustomer[0].strValue = id;
  const CString oldHusband = m_list.GetItemText(row, 2);
  const CString oldWife = m_list.GetItemText(row, 3);
  dlg_editlist* dialog = new dlg_editlist(nullptr);
  if (dialog->DoModal() == IDOK) {
    if (m_pRemindersPane) m_pRemindersPane->RefreshSummary();
    ShowCurrentValues(m_list, row);
    KeepListedDigest(&m_list, id, std::move(dialog->m_storedRow));
    const CString& husband = g_ColCustomer[2].strValue;
    const CString& wife = g_ColCustomer[3].strValue;
    // The save carried changed names into the record's follow-ups.
    if (husband != oldHusband || wife != oldWife) g_bReloadFollowUps = 1;
    UpdateTotals();
  }
  delete dialog;
  InvalidateMainPanel();
}

void dlg_clientdata::AddNewRecord() {
  if (!CanEditCustomers(&g_dwRights)) return;
  g_ColCustomer[0].strValue.Empty();
  dlg_editlist dialog(nullptr);
  if (dialog.DoModal() == IDOK) {
    if (m_pRemindersPane) m_pRemindersPane->RefreshSummary();
    m_list.InsertItem(0, g_ColCustomer[0].strValue.GetString());
    ShowCurrentValues(m_list, 0);
    KeepListedDigest(&m_list, g_ColCustomer[0].strValue, std::move(dialog.m_storedRow));
    UpdateTotals();
  }
  InvalidateMainPanel();
}

void dlg_clientdata::DeleteSelected() {
  if (!g_pDb || !CanEditCustomers(&g_dwRights) || m_list.GetSelectedCount() == 0) return;
  // From the question to the outcome told, the page, its list's rows and
  // the deletion's transaction are held: the close the recomputation's
  // pump lets in waits for the end, a second deletion is refused with a
  // word (controls/running_work.h).
  RunningWork work(kDeletingRecords);
  if (!work.AdmittedOrSaid(m_hWnd)) return;
  if (MessageBox("是否删除选定记录,以及与它们相关的电话回访记录?", "确认删除", MB_OKCANCEL) != IDOK) return;

  // Each record is deleted as the list shows it: one the other desk
  // changed since the list read it is asked about first, one it deleted
  // is told. The deletions and the recomputation of the cards they touched
  // are one transaction: a record the database refuses stays with
  // everything of it; the others go, and their cards' figures with them.
  StringPairList cards;
  ListDeletion deletion;
  deletion.list = &m_list;
  deletion.columns = g_ColCustomer;
  deletion.count = kColCustomerCount;
  deletion.table = "list";
  deletion.what = [this](int row) { return RecordName(row, RowId(row)); };
  deletion.remove = [&](int, const CString& id) {
    const std::vector<CardPair> rowCards = CardsOfRecord(id);
    // A record refused stays, and so do its follow-ups, products and cards.
    if (!DeleteRecord(id)) return false;
    g_bReloadFollowUps = 1;
    for (const CardPair& card : rowCards) cards.Add(card.number, card.level);
    return true;
  };
  deletion.after = [&] { return RecomputeCards(cards); };
  const bool stored = DeleteSelectedAsListed(this, deletion);
  UpdateTotals();
  if (m_pRemindersPane) m_pRemindersPane->RefreshSummary();
  if (!stored) MessageBox("部分记录删除失败!");
}

void dlg_clientdata::AddFollowUpForSelected() {
  if (m_list.GetSelectedCount() != 1 || !CanEditCustomers(&g_dwRights)) return;
  dlg_dianhuahuifanginput dlg;
  dlg.DoModal();
  InvalidateMainPanel();
}

void dlg_clientdata::ShowFollowUpsOfSelected() {
  if (m_list.GetSelectedCount() == 0) return;
  // The tab switch below must not reload over what is listed here.
  g_bReloadFollowUps = 0;
  if (g_pFollowUpList && ::IsWindow(g_pFollowUpList->GetSafeHwnd())) g_pFollowUpList->DeleteAllItems();
  for (bool more = true; more;) {
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    if (!pos) break;
    const int row = m_list.GetNextSelectedItem(pos);
    more = pos != nullptr;
    const CString id = RowId(row);
    if (!id.IsEmpty() && FormatSql("select * from 电话回访 where 客户id=%s", id.GetString()))
      FillListFromSql(false, g_ColFollowUp, kColFollowUpCount, g_pFollowUpList, true);
    DeselectRow(&m_list, row);
    m_list.SetFocus();
  }
  if (dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr()) panel->SelectTab(dlg_main::kTabFollowUps);
}

void dlg_clientdata::AddSelectionToSms() {
  AddSelectedToSmsPage(&m_list, 0, {"list", "先生电话", "小姐电话", "接收短信"});
}
