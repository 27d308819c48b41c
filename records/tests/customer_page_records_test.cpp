// The customer page's strip with its panes and layout, and its right-button
// menu with the record operations: the greying by rights and selection, the
// deletion with the cards' recomputation, and the follow-up entry.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/card_levels.h"
#include "app/tests/held_database.h"
#include "app/tests/other_desk_at_begin.h"
#include "contact/follow_up_coverage.h"
#include "contact/follow_up_entry.h"
#include "controls/progress_dlg.h"
#include "platform/data/database.h"
#include "records/customer_search.h"
#include "records/daily_reminders.h"
#include "records/tests/customer_page_fixture.h"
#include "records/tests/reminders_counted.h"

namespace {

using recordtest::AddCustomer;
using recordtest::Count;
using recordtest::ModalScript;

class CustomerPageRecordsTest : public recordtest::PageTest {
 protected:
  CRect Placed(CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    page_->ScreenToClient(&r);
    return r;
  }
  // Which of the three panes are visible: reminders, search, coverage.
  std::string VisiblePanes() {
    std::string s;
    s += page_->m_pRemindersPane->IsWindowVisible() ? 'R' : '-';
    s += page_->m_pSearchPane->IsWindowVisible() ? 'S' : '-';
    s += page_->m_pFollowUpPane->IsWindowVisible() ? 'F' : '-';
    return s;
  }
  void ClickTab(int tab) {
    const int x = page_->m_tabs.TabLeft(tab) + 20;
    page_->m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
    page_->m_tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
    pagetest::Pump();
  }
  std::string Flag(const char* name) {
    return Value(CString("select 值 from dbset where 变量名='") + name + "'", "值");
  }
};

TEST_F(CustomerPageRecordsTest, LaysOutListTotalsStripAndTheCurrentPane) {
  Open();
  EXPECT_EQ(Placed(&List()), CRect(0, 0, 800, 469));
  EXPECT_EQ(Placed(&page_->m_totals), CRect(0, 469, 800, 489));
  EXPECT_EQ(Placed(&page_->m_tabs), CRect(0, 580, 800, 600));
  for (CWnd* pane : {static_cast<CWnd*>(page_->m_pRemindersPane), static_cast<CWnd*>(page_->m_pSearchPane),
                     static_cast<CWnd*>(page_->m_pFollowUpPane)})
    EXPECT_EQ(Placed(pane), CRect(10, 491, 790, 575));
  EXPECT_EQ(page_->m_tabs.GetItemCount(), 3);
  EXPECT_EQ(VisiblePanes(), "R--");
  // The strip is drawn from its skin: the current tab white, the others in
  // the normal face.
  CRect strip;
  page_->m_tabs.GetWindowRect(&strip);
  EXPECT_EQ(pagetest::ScreenPixel(strip.left + page_->m_tabs.TabLeft(0) + 60, strip.top + 1), RGB(255, 255, 255));
  const COLORREF normal = pagetest::ScreenPixel(strip.left + page_->m_tabs.TabLeft(1) + 60, strip.top + 1);
  EXPECT_NEAR(GetRValue(normal), 230, 1);
  EXPECT_NEAR(GetGValue(normal), 222, 1);
  EXPECT_NEAR(GetBValue(normal), 209, 1);
  pagetest::SaveScreen("customer_page_reminders.png");
}

TEST_F(CustomerPageRecordsTest, TheStripSwitchesPanesAndTabZeroRecounts) {
  Open();
  // The reminders are counted off the user's thread, and shown once counted.
  ASSERT_TRUE(recordtest::RemindersCounted(page_->m_pRemindersPane));
  CString text;
  page_->m_pRemindersPane->m_btnShooting.GetWindowText(text);
  EXPECT_STREQ(text, "有 0 个拍照客户 [察看]");

  ClickTab(1);
  EXPECT_EQ(page_->m_tabs.m_nCurrent, 1);
  EXPECT_EQ(VisiblePanes(), "-S-");
  pagetest::SaveScreen("customer_page_search.png");
  ClickTab(2);
  EXPECT_EQ(VisiblePanes(), "--F");
  pagetest::SaveScreen("customer_page_follow_up_coverage.png");
  EXPECT_EQ(page_->SendMessage(kDownTabChanged, 2, 0), 1);

  AddCustomer({{"拍摄日期", "2026-05-07"}, {"照片情况", "0"}});
  ClickTab(0);
  EXPECT_EQ(VisiblePanes(), "R--");
  ASSERT_TRUE(recordtest::RemindersCounted(page_->m_pRemindersPane));
  page_->m_pRemindersPane->m_btnShooting.GetWindowText(text);
  EXPECT_STREQ(text, "有 1 个拍照客户 [察看]");
}

TEST_F(CustomerPageRecordsTest, TheMenuGreysByRightsAndSelection) {
  for (int i = 0; i < 3; ++i) AddCustomer({{"客户编号", std::to_string(i)}});
  Open();
  const DWORD editOnly = kRightEditCustomers, exportOnly = kRightExportCustomers, both = 0x3F;
  struct Case {
    DWORD rights;
    std::vector<int> selected;
    std::set<UINT> enabled;
  };
  const Case cases[] = {
      {both, {}, {ID_LIST_NEW_RECORD}},
      {editOnly, {}, {ID_LIST_NEW_RECORD}},
      {exportOnly, {0}, {ID_LIST_ADD_TO_PRINT, ID_CUSTOMER_SHOW_FOLLOW_UPS, ID_LIST_ADD_TO_SMS}},
      {0, {0, 1}, {ID_CUSTOMER_SHOW_FOLLOW_UPS}},
      {both, {1},
       {ID_LIST_NEW_RECORD, ID_LIST_EDIT, ID_LIST_DELETE_SELECTED, ID_LIST_ADD_TO_PRINT, ID_CUSTOMER_FOLLOW_UP,
        ID_CUSTOMER_SHOW_FOLLOW_UPS, ID_LIST_ADD_TO_SMS}},
      {both, {0, 2},
       {ID_LIST_NEW_RECORD, ID_LIST_DELETE_SELECTED, ID_LIST_ADD_TO_PRINT, ID_CUSTOMER_SHOW_FOLLOW_UPS,
        ID_LIST_ADD_TO_SMS}},
  };
  for (const Case& c : cases) {
    g_dwRights = c.rights;
    Select({});
    for (int r : c.selected) List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    pagetest::MenuScript menu(page_->m_hWnd, 0);
    pagetest::Notify(List(), NM_RCLICK);
    ASSERT_EQ(menu.Items().size(), 7u);
    std::set<UINT> enabled;
    for (const auto& [id, item] : menu.Items())
      if (item.enabled) enabled.insert(id);
    EXPECT_EQ(enabled, c.enabled) << "rights " << c.rights << ", " << c.selected.size() << " selected";
  }
}

// The list's menu opens once for each way a user asks for it: the Menu
// key and Shift+F10 on the focused list, and a right click on a row or on
// the empty part of the list (the list's own WM_CONTEXTMENU after NM_RCLICK
// opens nothing more).
TEST_F(CustomerPageRecordsTest, TheKeyboardAndTheRightButtonOpenTheMenuOnce) {
  AddCustomer({{"客户编号", "1"}});
  Open();
  g_dwRights = 0x3F;
  host_.Wnd()->ShowWindow(SW_SHOW);
  host_.Wnd()->SetForegroundWindow();
  const auto key = [](UINT vk, bool down) { platform::display::InjectKey(vk, 0, down); };
  const auto rightClick = [this](CPoint client) {
    List().ClientToScreen(&client);
    platform::display::InjectMouseMove(client.x, client.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Right, true, client.x, client.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Right, false, client.x, client.y);
  };
  // The row's bounds run over every column, far past the list's right edge:
  // the clicks land on its visible start.
  CRect row;
  ASSERT_TRUE(List().GetItemRect(0, &row, LVIR_BOUNDS));
  struct Way {
    const char* name;
    std::function<void()> ask;
  } const ways[] = {
      {"Menu key", [&] { key(VK_APPS, true), key(VK_APPS, false); }},
      {"Shift+F10", [&] { key(VK_SHIFT, true), key(VK_F10, true), key(VK_F10, false), key(VK_SHIFT, false); }},
      {"right click on a row", [&] { rightClick(CPoint(row.left + 20, row.CenterPoint().y)); }},
      {"right click below the rows", [&] { rightClick(CPoint(row.left + 20, row.bottom + 60)); }},
  };
  for (const Way& way : ways) {
    Select({0});
    List().SetFocus();
    pagetest::MenuScript menu(page_->m_hWnd, 0);
    way.ask();
    pagetest::Pump();
    EXPECT_EQ(menu.Shown(), 1) << way.name;
    EXPECT_EQ(menu.Items().size(), 7u) << way.name;
  }
}

// What the deletion shows while it recomputes the cards: read when the
// progress bar first moves.
struct DuringRecompute {
  std::string mark = "<not read>";
  std::string status;
  bool cancelEnabled = true;
  bool progressVisible = false;
};
DuringRecompute* g_during = nullptr;
LRESULT CALLBACK ReadDuringRecompute(int code, WPARAM w, LPARAM l) {
  const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(l);
  if (code == HC_ACTION && g_during && ret->message == PBM_SETPOS && g_pProgressDlg &&
      ret->hwnd == g_pProgressDlg->m_progress.m_hWnd && g_during->status.empty()) {
    DuringRecompute* d = g_during;
    g_during = nullptr;  // the query below must not come back here
    g_pDb->Query("select 值 from dbset where 变量名='重新计算积分'");
    CString v;
    g_pDb->GetFieldString("值", &v);
    d->mark = v.GetString();
    CString text;
    g_pProgressDlg->m_status.GetWindowText(text);
    d->status = text.GetString();
    d->cancelEnabled = g_pProgressDlg->m_btnCancel.IsWindowEnabled();
    d->progressVisible = g_pProgressDlg->IsWindowVisible();
  }
  return ::CallNextHookEx(nullptr, code, w, l);
}

TEST_F(CustomerPageRecordsTest, DeletingRemovesRecordsWithTheirRowsAndRecomputesEachCardOnce) {
  // Two levels: a card with one referral is due for 钻石 unless it is a
  // 钻石 card already. The referrer card is a 金卡, the customers' 钻石.
  Run("delete from 升级需求");
  Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('钻石',9000,1,9000)");
  Run("insert into 升级需求 (卡名,累计积分,介绍对数,一次消费大于) values ('金卡',5000,100,5000)");
  g_CardLevels.Load();
  Run("insert into 会员卡 (卡号,卡名,积分,介绍对数,待升级) values ('000000001','钻石',99,99,1)");
  Run("insert into 会员卡 (卡号,卡名,积分,介绍对数,待升级) values ('000000900','金卡',99,99,0)");
  const int a = AddCustomer({{"客户编号", "A"}, {"卡号", "000000001"}, {"卡名称", "钻石"},
                             {"推荐人卡号", "000000900"}, {"套系金额", "5000"}});
  const int b = AddCustomer({{"客户编号", "B"}, {"卡号", "000000001"}, {"卡名称", "钻石"}});
  const int c = AddCustomer({{"客户编号", "C"}});
  const int keep = AddCustomer({{"客户编号", "D"}, {"推荐人卡号", "000000900"}});
  for (int id : {a, c, keep}) {
    Run(CString("insert into 电话回访 (客户id,回访内容) values (") + std::to_string(id).c_str() + ",'x')");
    Run(CString("insert into 已到产品 (产品,客户资料ID) values ('相册',") + std::to_string(id).c_str() + ")");
  }
  CreateProgressWindow(host_.Wnd());
  Open();
  ASSERT_EQ(List().GetItemCount(), 4);
  Select({RowOf(a), RowOf(b), RowOf(c)});
  // Another program's recomputation of every card failed and left its
  // mark for the next start: the deletion leaves it as stored.
  ASSERT_TRUE(
      apptest::OtherConnection(dir_.File("db.mdb")).Exec(u8"update dbset set 值='1' where 变量名='重新计算积分'"));
  DuringRecompute reader;
  g_during = &reader;
  HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, &ReadDuringRecompute, nullptr, ::GetCurrentThreadId());
  page_->DeleteSelected();
  ::UnhookWindowsHookEx(hook);
  g_during = nullptr;

  ASSERT_GE(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text, "是否删除选定记录,以及与它们相关的电话回访记录?");
  EXPECT_EQ(boxes_->Calls()[0].caption, "确认删除");
  EXPECT_EQ(boxes_->Calls()[0].type & 0xF, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(List().GetItemCount(), 1);
  EXPECT_EQ(RowOf(keep), 0);
  EXPECT_EQ(Count("select * from list"), 1);
  EXPECT_EQ(Count("select * from 电话回访"), 1);
  EXPECT_EQ(Count("select * from 已到产品"), 1);
  // Both cards recomputed: the own card has no record left, the referrer
  // card one referral (D).
  EXPECT_EQ(Value("select 积分 from 会员卡 where 卡号='000000001'", "积分"), "0");
  EXPECT_EQ(Value("select 介绍对数 from 会员卡 where 卡号='000000900'", "介绍对数"), "1");
  // Each with its own level: the 金卡 is due for 钻石, the 钻石 card not.
  EXPECT_EQ(Value("select 待升级 from 会员卡 where 卡号='000000900'", "待升级"), "1");
  EXPECT_EQ(Value("select 待升级 from 会员卡 where 卡号='000000001'", "待升级"), "0");
  EXPECT_EQ(reader.mark, "1");
  EXPECT_EQ(reader.status, "正在重算卡积分");
  EXPECT_FALSE(reader.cancelEnabled);
  EXPECT_TRUE(reader.progressVisible);
  EXPECT_FALSE(g_pProgressDlg->IsWindowVisible());
  EXPECT_EQ(Flag("重新计算积分"), "1");
  EXPECT_EQ(g_bReloadCards, 1);
  EXPECT_EQ(g_bReloadFollowUps, 1);
  EXPECT_EQ(Totals().rfind("记录总数:1", 0), 0u) << Totals();
  DestroyProgressWindow();
  Run("delete from 升级需求");
  g_CardLevels.Load();  // no levels for the tests after this one
}

int g_progressShows = 0;
LRESULT CALLBACK CountProgressShows(int code, WPARAM w, LPARAM l) {
  const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(l);
  if (code == HC_ACTION && ret->message == WM_SHOWWINDOW && g_pProgressDlg && ret->hwnd == g_pProgressDlg->m_hWnd &&
      ret->wParam)
    ++g_progressShows;
  return ::CallNextHookEx(nullptr, code, w, l);
}

TEST_F(CustomerPageRecordsTest, WithoutCardsTheProgressStillShowsAndTheCardsReload) {
  const int a = AddCustomer({{"客户编号", "A"}});
  CreateProgressWindow(host_.Wnd());
  Open();
  Select({RowOf(a)});
  // The progress window shows and hides once.
  g_progressShows = 0;
  HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, &CountProgressShows, nullptr, ::GetCurrentThreadId());
  page_->DeleteSelected();
  ::UnhookWindowsHookEx(hook);
  EXPECT_EQ(g_progressShows, 1);
  EXPECT_FALSE(g_pProgressDlg->IsWindowVisible());
  EXPECT_EQ(g_bReloadCards, 1);
  EXPECT_EQ(List().GetItemCount(), 0);
  DestroyProgressWindow();
}

TEST_F(CustomerPageRecordsTest, ARefusedDeleteKeepsItsRowAndSaysSoOnce) {
  const int a = AddCustomer({{"客户编号", "A"}});
  const int b = AddCustomer({{"客户编号", "B"}});
  Run(CString("insert into 电话回访 (客户id) values (") + std::to_string(a).c_str() + ")");
  Open();
  Select({RowOf(a), RowOf(b)});
  // A row whose key is no number cannot be deleted; the database refuses
  // the other.
  List().SetItemText(RowOf(a), 0, "1 or 1=1");
  {
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(raw->Handle(),
                           reinterpret_cast<const char*>(u8"CREATE TRIGGER keep_b BEFORE DELETE ON \"list\" "
                                                         u8"WHEN old.客户编号 = 'B' BEGIN SELECT RAISE(ABORT, 'kept'); END;"),
                           nullptr, nullptr, &message),
              SQLITE_OK)
        << (message ? message : "");
  }
  page_->DeleteSelected();
  EXPECT_EQ(List().GetItemCount(), 2);
  EXPECT_EQ(List().GetSelectedCount(), 0u);
  EXPECT_EQ(Count("select * from list"), 2);
  EXPECT_EQ(Count("select * from 电话回访"), 1);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"是否删除选定记录,以及与它们相关的电话回访记录?", "部分记录删除失败!"}));
}

TEST_F(CustomerPageRecordsTest, CancelledOrWithoutTheRightNothingIsDeleted) {
  const int a = AddCustomer({{"客户编号", "A"}});
  Open();
  Select({RowOf(a)});
  boxes_->QueueAnswer(IDCANCEL);
  page_->DeleteSelected();
  g_dwRights = kRightExportCustomers;
  page_->DeleteSelected();
  EXPECT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(Count("select * from list"), 1);
  EXPECT_EQ(List().GetItemCount(), 1);
}

}  // namespace

namespace {

// Another program's statement on the list table, run on a connection of its
// own between this page's read of the list and its delete.
void OtherDeskRuns(const std::string& file, const char8_t* sql) {
  ASSERT_TRUE(apptest::OtherConnection(file).Exec(sql));
}

}  // namespace

// The other desk changes and deletes records after this page's list read
// them: a delete confirmed here asks again about each changed record,
// naming what changed (是 deletes it anyway, 否 keeps it and shows it as
// stored), says the one already gone, and deletes the one unchanged.
TEST_F(CustomerPageRecordsTest, ADeleteAsksAgainAboutARecordTheOtherDeskChangedSinceTheListReadIt) {
  const int paid = AddCustomer({{"客户编号", "K001"}, {"先生姓名", "张"}, {"订金", "100"}});
  const int renamed = AddCustomer({{"客户编号", "K002"}, {"先生姓名", "李"}});
  const int gone = AddCustomer({{"客户编号", "K003"}});
  const int same = AddCustomer({{"客户编号", "K004"}});
  Run(CString("insert into 电话回访 (客户id) values (") + std::to_string(renamed).c_str() + ")");
  Open();
  ASSERT_EQ(List().GetItemCount(), 4);
  OtherDeskRuns(dir_.File("db.mdb"), u8"update list set 订金=600 where 客户编号='K001'");
  OtherDeskRuns(dir_.File("db.mdb"), u8"update list set 先生姓名='李四',小姐电话='139' where 客户编号='K002'");
  OtherDeskRuns(dir_.File("db.mdb"), u8"delete from list where 客户编号='K003'");
  Select({RowOf(paid), RowOf(renamed), RowOf(gone), RowOf(same)});
  // The list shows the newest first: K002 is asked about before K001.
  boxes_->QueueAnswer(IDOK);   // 是否删除选定记录…
  boxes_->QueueAnswer(IDNO);   // K002: keep it
  boxes_->QueueAnswer(IDYES);  // K001: delete it anyway
  page_->DeleteSelected();

  const auto& calls = boxes_->Calls();
  ASSERT_EQ(calls.size(), 4u) << ::testing::PrintToString(BoxTexts());
  EXPECT_EQ(calls[1].caption, "记录已被修改");
  EXPECT_NE(calls[1].text.find("客户K002的记录之后，另一程序修改了其中的：\n    先生姓名、小姐电话\n"), std::string::npos)
      << calls[1].text;
  EXPECT_EQ(calls[2].caption, "记录已被修改");
  EXPECT_EQ(calls[2].text,
            "在本程序读取客户K001的记录之后，另一程序修改了其中的：\n    累计付款\n\n"
            "是：仍然删除（另一程序对这一项的修改一并删除）\n否：不删除，显示另一程序保存的内容");
  EXPECT_EQ(calls[2].type & 0xF, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(calls[3].caption, "记录已被删除");
  EXPECT_EQ(calls[3].text, "在本程序读取客户K003的记录之后，另一程序已将它删除。");

  EXPECT_EQ(Count("select * from list"), 1);
  EXPECT_EQ(Count("select * from list where 客户编号='K002' and 先生姓名='李四'"), 1);
  EXPECT_EQ(Count("select * from 电话回访"), 1);
  // The kept record shows as stored, unselected; the others left the list.
  ASSERT_EQ(List().GetItemCount(), 1);
  EXPECT_EQ(RowOf(renamed), 0);
  EXPECT_STREQ(List().GetItemText(0, ColumnOf("先生姓名")).GetString(), "李四");
  EXPECT_STREQ(List().GetItemText(0, ColumnOf("小姐电话")).GetString(), "139");
  EXPECT_EQ(List().GetSelectedCount(), 0u);
  EXPECT_EQ(RowOf(same), -1);
}

namespace {

// The boxes of a delete whose question is answered while the other desk
// changes the record once more: the first 是 comes after that change.
struct AnsweredOverAChange {
  std::string file;
  std::vector<std::string> texts;
};
AnsweredOverAChange* g_answered = nullptr;

int AnswerAfterAnotherChange(HWND, const char* text, const char* caption, UINT) {
  g_answered->texts.push_back(text);
  if (std::string(caption) != "记录已被修改") return IDOK;
  if (g_answered->texts.size() == 2)
    OtherDeskRuns(g_answered->file, u8"update list set 先生电话='138' where 客户编号='K001'");
  return IDYES;
}

}  // namespace

// 是 deletes the record as the question showed it: when the other desk
// changes it once more while the question is open, the delete asks again,
// naming the new change. A date never entered, shown as such, is no change.
TEST_F(CustomerPageRecordsTest, AnAnswerGivenOverARecordChangedOnceMoreIsAskedAgain) {
  const int id = AddCustomer({{"客户编号", "K001"}, {"拍摄日期", "1940-01-01"}});
  Open();
  ASSERT_STREQ(List().GetItemText(RowOf(id), ColumnOf("拍摄日期")).GetString(), "未填写");
  OtherDeskRuns(dir_.File("db.mdb"), u8"update list set 先生姓名='王' where 客户编号='K001'");
  Select({RowOf(id)});
  AnsweredOverAChange answered{dir_.File("db.mdb"), {}};
  g_answered = &answered;
  const platform::MessageBoxHook previous = platform::SetMessageBoxHook(&AnswerAfterAnotherChange);
  page_->DeleteSelected();
  platform::SetMessageBoxHook(previous);
  g_answered = nullptr;
  ASSERT_EQ(answered.texts.size(), 3u);
  EXPECT_NE(answered.texts[1].find("\n    先生姓名\n"), std::string::npos) << answered.texts[1];
  EXPECT_NE(answered.texts[2].find("\n    先生电话\n"), std::string::npos) << answered.texts[2];
  EXPECT_EQ(Count("select * from list"), 0);
  EXPECT_EQ(List().GetItemCount(), 0);
}

namespace {

// The name the desk knows a column of the customer table by: its entry's
// caption, else the column's own name.
std::string CustomerCaption(const std::string& field) {
  for (int i = 0; i < kColCustomerCount; ++i)
    if (field == g_ColCustomer[i].szField) return g_ColCustomer[i].szCaption;
  return field;
}

}  // namespace

// The list shows some of a record's columns; a change the other desk
// stores to any column, shown or not, as this desk's delete begins its
// transaction is asked about by the name the desk knows it by, and 否
// keeps the record as stored, every column of it: the next change asks
// about that one alone.
TEST_F(CustomerPageRecordsTest, ADeleteAsksAboutAnyColumnTheOtherDeskChangedAsItBegan) {
  const int id = AddCustomer({{"客户编号", "K001"}, {"先生姓名", "张"}});
  Open();
  const std::vector<apptest::StoredColumn> columns = apptest::StoredColumns(dir_.File("db.mdb"), "list");
  ASSERT_GT(columns.size(), 50u);
  for (const apptest::StoredColumn& column : columns) {
    SCOPED_TRACE(column.name);
    Select({RowOf(id)});
    boxes_->Clear();
    boxes_->QueueAnswer(IDOK);
    boxes_->QueueAnswer(IDNO);
    {
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), apptest::ChangeOfColumn("list", column, id));
      page_->DeleteSelected();
      EXPECT_TRUE(other.Stored());
    }
    EXPECT_EQ(apptest::FieldsNamed(*boxes_, 1), CustomerCaption(column.name));
    ASSERT_EQ(Count("select * from list"), 1);
    const int shown = ColumnOf(column.name.c_str());
    if (shown < 0) continue;
    EXPECT_EQ(List().GetItemText(RowOf(id), shown).GetString(),
              Value(CString("select * from list where ID=") + std::to_string(id).c_str(), column.name.c_str()));
  }
}

// The other desk writes a note into 备注, which the list does not show,
// after this desk's list read the record: the delete asks, naming it; 否
// keeps the note, 是 deletes the record with it. This desk's own save of
// the record from its dialog is no other desk's change: the delete after
// it asks nothing.
TEST_F(CustomerPageRecordsTest, ANoteTheListDoesNotShowIsAskedAboutAndThisDesksOwnSaveIsNot) {
  ASSERT_EQ(ColumnOf("备注"), -1);
  const int id = AddCustomer({{"客户编号", "0000T2A01"}, {"先生姓名", "张"}, {"咨询日期", "2026-05-01"}});
  Open();
  OtherDeskRuns(dir_.File("db.mdb"), u8"update list set 备注='客人要求加洗10张' where 客户编号='0000T2A01'");
  Select({RowOf(id)});
  boxes_->QueueAnswer(IDOK);
  boxes_->QueueAnswer(IDNO);
  page_->DeleteSelected();
  EXPECT_EQ(apptest::FieldsNamed(*boxes_, 1), "备注");
  EXPECT_EQ(Count("select * from list where 备注='客人要求加洗10张'"), 1);

  ModalScript script;
  script.Queue([](CWnd* d) {
    d->SetDlgItemText(IDC_EDITLIST_REMARK, "客人要求加洗12张");
    ModalScript::Press(d, IDOK);
  });
  Select({RowOf(id)});
  page_->EditSelected();
  ASSERT_EQ(Count("select * from list where 备注='客人要求加洗12张'"), 1);
  Select({RowOf(id)});
  boxes_->Clear();
  page_->DeleteSelected();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"是否删除选定记录,以及与它们相关的电话回访记录?"});
  EXPECT_EQ(Count("select * from list"), 0);
}
