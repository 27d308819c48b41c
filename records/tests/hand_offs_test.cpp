// The customer page inside the main panel: its rows handed to the
// follow-up page, the SMS compose page and the print list, the column
// chooser's effect on the print list, and the SMS queue's counts in the
// reminders.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/frame/tests/main_panel_fixture.h"
#include "app/tests/global_db_fixture.h"
#include "app/startup_data.h"
#include "contact/follow_up_page.h"
#include "contact/sms_compose_page.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "controls/fit_to_text.h"
#include "controls/list_helpers.h"
#include "controls/tests/page_test_support.h"
#include "records/column_chooser.h"
#include "records/customer_page.h"
#include "records/daily_reminders.h"
#include "records/tests/records_test_support.h"
#include "reports/print_list.h"

namespace paneltest {
BEGIN_MESSAGE_MAP(PanelTestApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_MENU_COLUMNS, OnColumns)
END_MESSAGE_MAP()
}  // namespace paneltest

namespace {

using recordtest::AddCustomer;
using recordtest::ModalScript;

class HandOffTest : public paneltest::MainPanelTest {
 protected:
  void OpenPanel() {
    OpenFrame(1000, 700);
    paneltest::RunClock(600);  // the customer page's first load
    page_ = panel_->m_pCustomers;
    ASSERT_NE(page_, nullptr);
  }
  int RowOf(int id) {
    for (int r = 0; r < page_->m_list.GetItemCount(); ++r)
      if (std::atoi(page_->m_list.GetItemText(r, 0).GetString()) == id) return r;
    return -1;
  }
  void Select(const std::vector<int>& ids) {
    CListCtrl& list = page_->m_list;
    for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, LVIS_SELECTED);
    for (int id : ids) list.SetItemState(RowOf(id), LVIS_SELECTED, LVIS_SELECTED);
  }
  static std::string Text(CWnd& w) {
    CString text;
    w.GetWindowText(text);
    return text.GetString();
  }
  // Polls `done` until it holds, at most 20 s of real time. The clock moves
  // on a little whenever `done` has not held for a moment, so that what
  // waits on the fake clock (the gateway client's time-outs) goes on.
  template <class Done>
  static bool WakeWorkerUntil(Done done) {
    using Clock = std::chrono::steady_clock;
    const auto limit = Clock::now() + std::chrono::seconds(20);
    auto nudged = Clock::now();
    while (!done()) {
      if (Clock::now() > limit) return false;
      if (Clock::now() - nudged > std::chrono::milliseconds(2)) {
        platform::FakeClock::Advance(50);
        nudged = Clock::now();
      }
      std::this_thread::yield();
    }
    return true;
  }
  dlg_clientdata* page_ = nullptr;
};

TEST_F(HandOffTest, FollowUpsOfTheSelectedRecordsShowOnTheirPageWithoutAReload) {
  const int a = AddCustomer({{"客户编号", "a"}});
  const int b = AddCustomer({{"客户编号", "b"}});
  const int c = AddCustomer({{"客户编号", "c"}});
  const int other = AddCustomer({{"客户编号", "x"}});
  for (int id : {a, a, b, c, other})
    Sql("insert into 电话回访 (客户id,回访内容) values (" + std::to_string(id) + ",'call')");
  OpenPanel();
  ASSERT_EQ(g_bReloadFollowUps, 1);
  Select({a, b, c});
  page_->ShowFollowUpsOfSelected();
  EXPECT_EQ(panel_->m_pFollowUps->m_list.GetItemCount(), 4);
  EXPECT_EQ(g_nCurrentTab, dlg_main::kTabFollowUps);
  EXPECT_TRUE(panel_->m_pFollowUps->IsWindowVisible());
  EXPECT_EQ(g_bReloadFollowUps, 0);
  EXPECT_EQ(page_->m_list.GetSelectedCount(), 0u);
}

TEST_F(HandOffTest, TheSmsHandOffPassesNamesTrimmedPhonesAndTheReceiver) {
  const int a = AddCustomer({{"先生姓名", "张三"}, {"小姐姓名", "李四"}, {"先生电话", " 13800000001 "},
                             {"小姐电话", "13900000002  "}, {"接收短信", "都接收"}});
  const int b = AddCustomer({{"先生姓名", "王五"}, {"小姐姓名", "赵六"}, {"先生电话", "13700000003"},
                             {"小姐电话", "13600000004"}, {"接收短信", "小姐电话"}});
  OpenPanel();
  Select({a, b});
  pagetest::MenuScript menu(page_->m_hWnd, ID_LIST_ADD_TO_SMS);
  pagetest::Notify(page_->m_list, NM_RCLICK);
  CListCtrl& rows = panel_->m_pComposePage->m_list;
  std::vector<std::string> got;
  for (int r = 0; r < rows.GetItemCount(); ++r)
    got.push_back(std::string(rows.GetItemText(r, 0)) + "/" + rows.GetItemText(r, 1).GetString() + "/" +
                  rows.GetItemText(r, 2).GetString());
  // One row per receiving number, with the name of its partner.
  std::vector<std::string> expected = {"张三//13800000001", "/李四/13900000002", "/赵六/13600000004"};
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(panel_->m_pComposePage->IsWindowVisible());
  EXPECT_EQ(page_->m_list.GetSelectedCount(), 0u);
}

TEST_F(HandOffTest, TheSmsHandOffReadsTheSelectedRecordsInAFewStatementsAndKeepsTheirOrder) {
  std::vector<int> ids;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(10 + i);
    ids.push_back(AddCustomer({{"先生姓名", "张" + n}, {"小姐姓名", "李" + n}, {"先生电话", "138000000" + n},
                               {"小姐电话", "139000000" + n}, {"接收短信", i % 4 ? "都接收" : "先生电话"}}));
  }
  OpenPanel();
  Select(ids);
  CListCtrl& list = page_->m_list;
  ASSERT_EQ(list.GetSelectedCount(), 40u);
  // The couple of the list's last row is added last: its numbers are on top.
  const int lastId = std::atoi(list.GetItemText(list.GetItemCount() - 1, 0).GetString());
  const int last = static_cast<int>(std::find(ids.begin(), ids.end(), lastId) - ids.begin());
  int reads = 0;
  {
    apptest::ScopedStatementGate gate([&](std::string_view statement) {
      reads += statement.find("FROM list") != std::string_view::npos;
      return true;
    });
    pagetest::MenuScript menu(page_->m_hWnd, ID_LIST_ADD_TO_SMS);
    pagetest::Notify(list, NM_RCLICK);
  }
  // Not a statement per record.
  EXPECT_LT(reads, 3);
  CListCtrl& rows = panel_->m_pComposePage->m_list;
  EXPECT_EQ(rows.GetItemCount(), 70);
  ASSERT_GT(rows.GetItemCount(), 0);
  EXPECT_EQ(std::string(rows.GetItemText(0, 2)),
            "1" + std::string(last % 4 ? "39" : "38") + "000000" + std::to_string(10 + last));
  EXPECT_EQ(list.GetSelectedCount(), 0u);
  EXPECT_TRUE(panel_->m_pComposePage->IsWindowVisible());
}

// Hundreds of couples take more than one statement to read: when the
// database refuses the second, none of them is added (not the first
// statement's), the rows stay selected for another try, and the user is
// told.
TEST_F(HandOffTest, TheSmsHandOffAddsEveryCoupleOrNoneAndSaysWhenTheDatabaseRefused) {
  constexpr int kCouples = 300;
  ASSERT_TRUE(g_pDb->BeginTransaction());
  for (int i = 0; i < kCouples; ++i) {
    // Long IDs, so that a statement holds fewer of them.
    const std::string n = std::to_string(100000001 + i);
    AddCustomer({{"ID", n}, {"先生姓名", "张"}, {"先生电话", "1" + n}, {"接收短信", "先生电话"}});
  }
  ASSERT_TRUE(g_pDb->CommitTransaction());
  OpenPanel();
  // All of them on the page, as a search shows them.
  LoadQueryIntoList("select * from list order by ID", g_ColCustomer, kColCustomerCount, &page_->m_list, false);
  CListCtrl& list = page_->m_list;
  ASSERT_EQ(list.GetItemCount(), kCouples);
  for (int r = 0; r < kCouples; ++r) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  boxes_->Clear();
  int reads = 0;
  {
    apptest::ScopedStatementGate gate([&](std::string_view statement) {
      if (statement.find("FROM list WHERE ID IN") == std::string_view::npos) return true;
      return ++reads != 2;
    });
    pagetest::MenuScript menu(page_->m_hWnd, ID_LIST_ADD_TO_SMS);
    pagetest::Notify(list, NM_RCLICK);
  }
  ASSERT_EQ(reads, 2) << "the couples take more than one statement";
  EXPECT_EQ(panel_->m_pComposePage->m_list.GetItemCount(), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"数据库正忙，读取记录失败，没有添加任何号码!\n"
                                                 "另一程序正在使用数据库，请稍后再试。"});
  EXPECT_EQ(list.GetSelectedCount(), static_cast<UINT>(kCouples));

  // Once the database answers, every couple is added.
  boxes_->Clear();
  {
    pagetest::MenuScript menu(page_->m_hWnd, ID_LIST_ADD_TO_SMS);
    pagetest::Notify(list, NM_RCLICK);
  }
  EXPECT_EQ(panel_->m_pComposePage->m_list.GetItemCount(), kCouples);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(list.GetSelectedCount(), 0u);
}

TEST_F(HandOffTest, PrintHandOffAndTheChoosersOkDetachesThePrintListsColumns) {
  const int a = AddCustomer({{"客户编号", "a"}});
  const int b = AddCustomer({{"客户编号", "b"}});
  OpenPanel();
  Select({a, b});
  {
    pagetest::MenuScript menu(page_->m_hWnd, ID_LIST_ADD_TO_PRINT);
    pagetest::Notify(page_->m_list, NM_RCLICK);
  }
  dlg_printdata* print = panel_->m_pPrintList;
  EXPECT_EQ(print->m_list.GetItemCount(), 2);
  EXPECT_TRUE(print->IsWindowVisible());
  EXPECT_EQ(print->m_pShownColumns, g_ColCustomer);

  ModalScript modal;
  modal.Queue([](CWnd* d) { ModalScript::Press(d, IDCANCEL); });
  RunColumnChooser();
  EXPECT_EQ(print->m_pShownColumns, g_ColCustomer);
  modal.Queue([](CWnd* d) { ModalScript::Press(d, IDOK); });
  RunColumnChooser();
  EXPECT_EQ(print->m_pShownColumns, nullptr);
}

TEST_F(HandOffTest, TheRemindersCountTheSmsQueueAndRecountAfterACancel) {
  OpenPanel();
  dlg_ShortMsgDengDai* queue = panel_->m_pQueueWindow;
  ASSERT_NE(queue, nullptr);
  for (const char* n : {"13800000001", "13800000002", "13800000003"}) ASSERT_TRUE(queue->EnqueueMessage("王", "", n, "$K您好"));
  dlg_meiritixing* pane = page_->m_pRemindersPane;
  pane->RefreshSummary();
  EXPECT_EQ(Text(pane->m_btnSmsWaiting), "3 条待发");
  EXPECT_TRUE(pane->m_btnSmsWaiting.GetHighlight());
  EXPECT_EQ(Text(pane->m_btnSmsFailed), "0 条失败");
  EXPECT_FALSE(pane->m_btnSmsFailed.GetHighlight());

  // Cancelling one queued message in the queue window recounts.
  Q(*queue).listSending().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  {
    pagetest::MenuScript menu(queue->m_hWnd, ID_SMSQUEUE_CANCEL);
    pagetest::Notify(Q(*queue).listSending(), NM_RCLICK);
  }
  EXPECT_EQ(Text(pane->m_btnSmsWaiting), "2 条待发");

  // 1171 shows the window on its failed tab.
  queue->ShowWindow(SW_HIDE);
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REMIND_SMS_FAILED, BN_CLICKED), 0);
  EXPECT_TRUE(queue->IsWindowVisible());
  EXPECT_EQ(Q(*queue).tabs().GetCurSel(), dlg_ShortMsgDengDai::kTabFailed);
}

TEST_F(HandOffTest, TheRemindersRecountAfterASendTickAndAgainWhenItsResultIsIn) {
  OpenPanel();
  dlg_ShortMsgDengDai* queue = panel_->m_pQueueWindow;
  ASSERT_NE(queue, nullptr);
  // One text to a number, then a newer text to two rows without one: the
  // first tick takes the newer text and fails both rows at once, sending
  // nothing; the second hands the first text over.
  ASSERT_TRUE(queue->EnqueueMessage("王", "", "13800000001", "$K您好"));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(queue->EnqueueMessage("李", "", "", "$K再会"));
  dlg_meiritixing* pane = page_->m_pRemindersPane;
  pane->RefreshSummary();
  ASSERT_EQ(Text(pane->m_btnSmsWaiting), "3 条待发");
  ASSERT_EQ(Text(pane->m_btnSmsFailed), "0 条失败");

  const int interval = std::max(g_nSmsInterval, kMinSmsIntervalSeconds) * 1000;
  paneltest::RunClock(interval);
  EXPECT_EQ(Q(*queue).listSending().GetItemCount(), 1);
  EXPECT_EQ(Text(pane->m_btnSmsWaiting), "1 条待发");
  EXPECT_EQ(Text(pane->m_btnSmsFailed), "2 条失败");
  EXPECT_TRUE(pane->m_btnSmsFailed.GetHighlight());

  // Nothing answers on the fixture's gateway port: once the refused
  // batch's result is handled, the reminders count it as failed, without
  // anything else asking them to recount.
  paneltest::RunClock(interval);
  EXPECT_TRUE(WakeWorkerUntil([&] {
    paneltest::Pump();
    return Text(pane->m_btnSmsFailed) == "3 条失败";
  })) << Text(pane->m_btnSmsFailed);
  EXPECT_EQ(Q(*queue).listSending().GetItemCount(), 0);
  EXPECT_EQ(Text(pane->m_btnSmsWaiting), "0 条待发");
  EXPECT_FALSE(pane->m_btnSmsWaiting.GetHighlight());
}

}  // namespace

namespace {

// Runs a statement on the main connection, expecting it to succeed.
void RunSql(const char* sql) {
  g_pDb->Execute(sql);
  ASSERT_TRUE(g_pDb->LastSucceeded()) << sql << ": " << g_pDb->LastErrorText().GetString();
}

// Copies a table's rows onto itself until it holds `rows` of them.
void GrowTo(const char* table, const char* columns, int rows) {
  for (int held = 1; held < rows;) {
    const int more = std::min(held, rows - held);
    const std::string sql = std::string("insert into ") + table + " (" + columns + ") select top " +
                            std::to_string(more) + " " + columns + " from " + table;
    RunSql(sql.c_str());
    held += more;
  }
}

}  // namespace

// A studio of a hundred thousand customers: 1318 records to pick up and
// 10000 failed messages. Every caption of the reminders' strip lies inside
// its button, 4 pixels clear of the face's edge or more; the quick
// queries and the SMS buttons stay inside their groups, the groups apart
// and inside the pane.
TEST_F(HandOffTest, TheRemindersStripHoldsTheCountsOfALargeStudio) {
  RunSql("insert into list (取件日期,件总数,到件数量,取件数量) values ('2026-05-07',3,3,2)");
  GrowTo("list", "取件日期,件总数,到件数量,取件数量", 1318);
  RunSql("insert into 短信发送队列 (先生,号码,内容,已失败) values ('王','13800000001','您好',1)");
  GrowTo("短信发送队列", "先生,号码,内容,已失败", 10000);
  OpenPanel();
  dlg_meiritixing* pane = page_->m_pRemindersPane;
  SetDateCtrlText(&pane->m_date, "2026-05-07");
  pane->RefreshSummary();
  ASSERT_EQ(Text(pane->m_btnPickup), "有 1318 个客户可以取件 [察看]");
  ASSERT_EQ(Text(pane->m_btnSmsFailed), "10000 条失败");
  pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pagetest::SaveScreen("reminders_large_studio.png");

  auto placed = [&](HWND w) {
    CRect r;
    ::GetWindowRect(w, &r);
    pane->ScreenToClient(&r);
    return r;
  };
  const CRect quick = placed(ChildWithText(pane->m_hWnd, "快速查询"));
  const CRect sms = placed(ChildWithText(pane->m_hWnd, "短信队列"));
  CRect client;
  pane->GetClientRect(&client);
  EXPECT_LT(quick.right, sms.left);
  EXPECT_LE(sms.right, client.right);
  const int clear = ::GetSystemMetrics(SM_CXEDGE) + 4;
  CXPButton* const buttons[] = {&pane->m_btnShooting, &pane->m_btnProof,       &pane->m_btnLayout,
                                &pane->m_btnPickup,   &pane->m_btnBridal,      &pane->m_btnBirthday,
                                &pane->m_btnBabyBirthday, &pane->m_btnAnniversary, &pane->m_btnSmsWaiting,
                                &pane->m_btnSmsFailed};
  for (CXPButton* button : buttons) {
    const std::string caption = Text(*button);
    SCOPED_TRACE(caption);
    const CRect r = placed(button->m_hWnd);
    EXPECT_GE(r.Width(), TextExtentIn(button->m_hWnd, caption.c_str()).cx + 2 * clear);
    const CRect& group = button == &pane->m_btnSmsWaiting || button == &pane->m_btnSmsFailed ? sms : quick;
    EXPECT_TRUE(r.left > group.left && r.right < group.right) << r.left << ".." << r.right;
  }
}
