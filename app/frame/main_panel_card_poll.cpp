// The main panel's card poll: every 50 ms the reader is asked for a card;
// a card reported (once per presentation) brings up the customer records
// of a member card, or the card row of a referrer card or of a member card
// presented while the card page is shown. The poll rests while a dialog
// owns the reader (g_bCardIssuing), while a work that takes messages runs
// (controls/running_work.h: a load, a count, a store; the poll's own
// included, as its loads pump) and while the program's close waits for
// one: the card stays on the reader and is read at a tick after.
#include "app/columns.h"
#include "app/db_manager.h"
#include "app/frame/main_panel.h"
#include "app/frame/main_panel_internal.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "cards/card_reader.h"
#include "controls/running_work.h"
#include "platform/data/sqlquote.h"
#include "records/customer_page.h"

using namespace main_panel;

namespace {

// Sets the flag for the guard's life.
class BusyGuard {
 public:
  explicit BusyGuard(BYTE* flag) : flag_(flag) { *flag_ = 1; }
  ~BusyGuard() { *flag_ = 0; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  BYTE* flag_;
};

// The card number as it may stand between quotes in a statement.
std::string Quoted(const CString& number) { return platform::data::SqlEscape(number.GetString()); }

constexpr const char* kShowingCardsRecords = "正在打开会员卡的记录";

}  // namespace

HWND dlg_main::s_hwndQuietPoll = nullptr;

void dlg_main::OnTimer(UINT_PTR nIDEvent) {
  CDialog::OnTimer(nIDEvent);
  if (nIDEvent != kCardTimerId) return;
  s_hwndQuietPoll = nullptr;
  if (g_bTimerBusy || RunningWork::Any() || RunningWork::CloseWaiting()) return;
  BusyGuard busy(&g_bTimerBusy);
  if (!g_bCardIssuing && PollCardReader()) return;
  s_hwndQuietPoll = m_hWnd;
}

bool dlg_main::IsQuietCardPoll(const MSG& msg) {
  return msg.message == WM_TIMER && msg.wParam == kCardTimerId && msg.hwnd && msg.hwnd == s_hwndQuietPoll;
}

bool dlg_main::PollCardReader() {
  bool writable = false;
  bool referrer = false;
  CString number;
  if (!g_CardReader.ReadCard(&writable, &referrer, &number, true)) return false;
  // The record or card it opens is one work with its loads and dialog.
  RunningWork work(kShowingCardsRecords);
  g_CardReader.Beep();
  if (!referrer && m_tabs.GetCurSel() != kTabCards)
    ShowCustomerRecordsOfCard(number);
  else
    ShowCard(number, referrer);
  return true;
}

// The card's customer records, newest first, on the customer page, the
// newest one selected.
void dlg_main::ShowCustomerRecordsOfCard(const CString& number) {
  SelectTab(kTabCustomers);
  if (g_szSql) g_szSql[0] = '\0';
  if (!FormatSql("select * from list WHERE 卡号='%s' order by ID desc", Quoted(number).c_str())) return;
  const CString sql = g_szSql;
  LoadQueryIntoList(sql.GetString(), g_ColCustomer, kColCustomerCount, g_pCustomerList, false);
  CListCtrl* list = g_pCustomerList;
  if (!list || !list->GetSafeHwnd()) return;
  if (list->GetItemCount() == 0) {
    MessageBox("没有找到该会员的消费记录!");
    return;
  }
  // The newest record opens in the edit dialog, which holds the reader
  // while it lives and gives it back when it closes.
  g_bCardIssuing = 1;
  list->SetSelectionMark(0);
  list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->Invalidate(TRUE);
  dlg_clientdata* page = dlg_clientdata::InstancePtr();
  if (page) page->EditSelected();
  // No dialog opened (a user without the right to edit): the poll runs
  // again, and the remembered serial keeps a card left lying on the reader
  // from being reported on every tick.
  g_bCardIssuing = 0;
}

void dlg_main::ShowCard(const CString& number, bool referrer) {
  SelectTab(kTabCards);
  if (!FormatSql("select * from 会员卡 where 卡号='%s'", Quoted(number).c_str())) return;
  LoadCardPageList(false);
  if (g_pCardList && g_pCardList->GetSafeHwnd() && g_pCardList->GetItemCount() > 0) return;
  MessageBox(referrer ? "没有找到该推荐卡所属的会员卡信息!" : "没有找到该会员卡信息!");
}
