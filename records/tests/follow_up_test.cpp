// The follow-up entry run from the customer page, and the follow-up
// coverage pane: its default period, the chooser before each load, and
// who was and was not followed up.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/row_as_read.h"
#include "app/tests/held_database.h"
#include "contact/follow_up_coverage.h"
#include "contact/follow_up_entry.h"
#include "platform/data/database.h"
#include "records/tests/customer_page_fixture.h"

namespace {

using recordtest::AddCustomer;
using recordtest::Count;
using recordtest::ModalScript;

// The page is not opened in SetUp: tests that need it add their customers first and then call
// Open() themselves, so that RowOf and Select can find the rows.
class FollowUpTest : public recordtest::PageTest {
 protected:
  // A follow-up list as the follow-up page has it, holding two rows.
  void MakeFollowUpList() {
    // The list is a child of the host window, so that window must exist by now. Rows 901 and 902
    // are ready-made entries; a test tells an insertion on top from an append by where 901 ends
    // up.
    followUps_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 200), host_.Wnd(), 4000);
    // The columns come from the program's own table, so the subitem numbers the tests read (0, 2
    // and 6) mean what they mean to the code that inserts the row.
    for (int i = 0; i < kColFollowUpCount; ++i) followUps_.InsertColumn(i, g_ColFollowUp[i].szCaption, LVCFMT_LEFT, 60);
    followUps_.InsertItem(0, "901");
    followUps_.InsertItem(1, "902");
    // This global is how the entry under test reaches the list; without it the new call would have
    // no row to show here.
    g_pFollowUpList = &followUps_;
  }
  // Makes each later insert into 电话回访 fail while reads still work. The trigger is stored in the
  // test's database file, so it also binds the page's own connection after this one closes.
  void RefuseFollowUps() {
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    char* message = nullptr;
    // sqlite3_exec takes UTF-8 and gets the statement untranslated, hence the u8 literals and the
    // cast to plain char.
    ASSERT_EQ(sqlite3_exec(raw->Handle(),
                           reinterpret_cast<const char*>(u8"CREATE TRIGGER refuse BEFORE INSERT ON \"电话回访\" "
                                                         u8"BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
                           nullptr, nullptr, &message),
              SQLITE_OK)
        << (message ? message : "");
  }
  static std::string Text(CWnd* d, int id) {
    CString text;
    d->GetDlgItemText(id, text);
    return text.GetString();
  }
  // The 客户编号 of the listed rows, sorted, each followed by a blank.
  std::string Found() {
    // Sorting makes the result independent of the list's order. Duplicates stay, so a customer
    // listed twice gives "a a ", and an empty list gives "".
    std::vector<std::string> numbers;
    for (int r = 0; r < List().GetItemCount(); ++r) numbers.push_back(List().GetItemText(r, 1).GetString());
    std::sort(numbers.begin(), numbers.end());
    std::string s;
    for (const auto& n : numbers) s += n + " ";
    return s;
  }
  void AddCall(int customer, const char* time) {
    // The time goes into the literal unescaped, so it must not contain a quote.
    Run(CString("insert into 电话回访 (客户id,回访时间) values (") + std::to_string(customer).c_str() + ",'" + time +
        "')");
  }
  CListCtrl followUps_;
};

// The second customer is there so that a call stored for the wrong row would be noticed.
TEST_F(FollowUpTest, TheEntryStoresTheCallAndPutsItOnTopOfTheFollowUps) {
  const int id = AddCustomer({{"客户编号", "A"}, {"先生姓名", "张三"}, {"小姐姓名", "李四"}});
  AddCustomer({{"客户编号", "B"}, {"先生姓名", "王五"}, {"小姐姓名", "赵六"}});
  Open();
  MakeFollowUpList();
  Select({RowOf(id)});
  ModalScript modal;
  std::string husband, wife, caller;
  bool readOnly = true;
  // The step is queued before the entry is opened, because AddFollowUpForSelected returns only
  // when the dialog has closed. The fields must be read in here, while the controls exist.
  modal.Queue([&](CWnd* d) {
    husband = Text(d, IDC_DIANHUAINPUT_HUSBAND);
    wife = Text(d, IDC_DIANHUAINPUT_WIFE);
    caller = Text(d, IDC_DIANHUAINPUT_CALLER);
    // This id is a control's and hides the customer's id outside. The flag stays true only if all
    // three edits are read-only.
    for (int id : {IDC_DIANHUAINPUT_HUSBAND, IDC_DIANHUAINPUT_WIFE, IDC_DIANHUAINPUT_CALLER})
      readOnly &= (d->GetDlgItem(id)->GetStyle() & ES_READONLY) != 0;
    d->SetDlgItemText(IDC_DIANHUAINPUT_CONTENT, "问候");
    d->SetDlgItemText(IDC_DIANHUAINPUT_OPINION, "满意");
    d->SetDlgItemText(IDC_DIANHUAINPUT_REMARK, "再约");
    ModalScript::Press(d, IDOK);
  });
  page_->AddFollowUpForSelected();
  EXPECT_EQ(modal.Dialogs(), std::vector<std::string>{"录入电话回访信息"});
  EXPECT_EQ(husband, "张三");
  EXPECT_EQ(wife, "李四");
  EXPECT_EQ(caller, "小王");
  EXPECT_TRUE(readOnly);

  ASSERT_EQ(Count("select * from 电话回访"), 1);
  const CString where = CString("select * from 电话回访 where 客户id=") + std::to_string(id).c_str();
  const struct {
    const char* field;
    const char* value;
  } stored[] = {{"先生姓名", "张三"}, {"小姐姓名", "李四"}, {"回访工作员", "小王"}, {"回访内容", "问候"},
                {"客户意见", "满意"}, {"回访时间", "2026-05-07 09:05:03"}, {"备注", "再约"}};
  for (const auto& s : stored) EXPECT_EQ(Value(where, s.field), s.value) << s.field;

  // On top of what the follow-up list showed.
  ASSERT_EQ(followUps_.GetItemCount(), 3);
  // Two rows plus the new one make three: the stored record's ID is at row 0 and 901 has moved
  // down to row 1.
  EXPECT_EQ(followUps_.GetItemText(0, 0), CString(Value(where, "ID").c_str()));
  EXPECT_STREQ(followUps_.GetItemText(0, 6), "2026-05-07 09:05:03");
  EXPECT_STREQ(followUps_.GetItemText(1, 0), "901");
}

// Another program renames the couple while the entry is open: the call
// carries the names as stored. A customer another program deleted gets no
// call and the user is told, at the 添加 as when the entry opens.
TEST_F(FollowUpTest, TheCallCarriesTheCoupleAsStoredAndADeletedCustomerGetsNone) {
  const int id = AddCustomer({{"客户编号", "A"}, {"先生姓名", "张三"}, {"小姐姓名", "李四"}});
  Open();
  MakeFollowUpList();
  Select({RowOf(id)});
  // Both statements end in "ID=", where the customer's number is added. The connection is a
  // temporary, gone when the statement has run, so it holds no lock when OK is pressed.
  auto other = [this, id](const char8_t* sql) {
    apptest::OtherConnection(dir_.File("db.mdb")).Exec(apptest::WithNumber(sql, id).c_str());
  };
  ModalScript modal;
  // The rename falls between the dialog's opening and its OK. The dialog opened on 李四, so a stored
  // 李五 can only come from reading the customer again at the save.
  modal.Queue([&](CWnd* d) {
    other(u8"update list set 小姐姓名='李五' where ID=");
    d->SetDlgItemText(IDC_DIANHUAINPUT_CONTENT, "问候");
    ModalScript::Press(d, IDOK);
  });
  page_->AddFollowUpForSelected();
  CString sql;
  sql.Format("select * from 电话回访 where 客户id=%d and 先生姓名='张三' and 小姐姓名='李五'", id);
  EXPECT_EQ(Count(sql.GetString()), 1);
  EXPECT_STREQ(followUps_.GetItemText(0, 2), "李五");
  EXPECT_TRUE(BoxTexts().empty());

  bool open = false;
  modal.Queue([&](CWnd* d) {
    other(u8"delete from list where ID=");
    ModalScript::Press(d, IDOK);
    // ContinueModal reads a flag of the dialog object itself, so the permanent object is looked
    // up; a temporary wrapper would not carry that flag. It turns false once the dialog has been
    // told to end.
    CWnd* dialog = CWnd::FromHandlePermanent(d->m_hWnd);
    open = dialog && dialog->ContinueModal();
    // The refused OK left the dialog running; without this cancel the call below would not return.
    ModalScript::Press(d, IDCANCEL);
  });
  page_->AddFollowUpForSelected();
  EXPECT_TRUE(open);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{DeletedElsewhereText("这位客户的资料").GetString()});
  EXPECT_EQ(Count("select * from 电话回访"), 1);
  EXPECT_EQ(followUps_.GetItemCount(), 3);

  // The customer is already gone here, so the refusal comes before any dialog: the count of
  // dialogs stays at two, and the message is the variant for opening.
  boxes_->Clear();
  page_->AddFollowUpForSelected();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{DeletedElsewhereText("这位客户的资料", false).GetString()});
  EXPECT_EQ(modal.Dialogs().size(), 2u);
  EXPECT_EQ(Count("select * from 电话回访"), 1);
}

TEST_F(FollowUpTest, EnterInAMultiLineTextSubmits) {
  const int id = AddCustomer({{"客户编号", "A"}});
  Open();
  Select({RowOf(id)});
  ModalScript modal;
  modal.Queue([](CWnd* d) {
    CWnd* content = d->GetDlgItem(IDC_DIANHUAINPUT_OPINION);
    // The key goes to the focused edit and is posted, not sent, so that it passes through the
    // message loop, where a dialog can take Enter before the edit does.
    content->SetFocus();
    ::PostMessageA(content->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
  });
  page_->AddFollowUpForSelected();
  // Nothing was typed, so this also shows that a call with empty texts is stored.
  EXPECT_EQ(Count("select * from 电话回访"), 1);
}

TEST_F(FollowUpTest, ARefusedCallKeepsTheDialogOpenAndListsNothing) {
  const int id = AddCustomer({{"客户编号", "A"}});
  Open();
  MakeFollowUpList();
  RefuseFollowUps();
  Select({RowOf(id)});
  ModalScript modal;
  bool open = false;
  modal.Queue([&](CWnd* d) {
    ModalScript::Press(d, IDOK);
    CWnd* dialog = CWnd::FromHandlePermanent(d->m_hWnd);
    open = dialog && dialog->ContinueModal();
    ModalScript::Press(d, IDCANCEL);
  });
  page_->AddFollowUpForSelected();
  EXPECT_TRUE(open);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存失败!"});
  // Only the two ready-made rows remain: a row may be listed only after its insert has succeeded.
  EXPECT_EQ(followUps_.GetItemCount(), 2);
  EXPECT_EQ(Count("select * from 电话回访"), 0);
}

TEST_F(FollowUpTest, TheEntryNeedsOneSelectedRowAndTheEditRight) {
  AddCustomer({{"客户编号", "A"}});
  AddCustomer({{"客户编号", "B"}});
  Open();
  ModalScript modal;
  Select({0, 1});
  page_->AddFollowUpForSelected();
  // One row is selected now, so only the missing right can be what keeps the dialog away.
  Select({0});
  g_dwRights = kRightExportCustomers;
  page_->AddFollowUpForSelected();
  EXPECT_TRUE(modal.Dialogs().empty());
}

// ---- coverage ----

TEST_F(FollowUpTest, TheDefaultPeriodRunsFromAMonthBackAtMidnightToTheEndOfToday) {
  // The cases are a plain month, a step back over the new year, and 31 March, whose day February
  // lacks: the start falls back to 28 February.
  struct Case {
    SYSTEMTIME today;
    const char* from;
    const char* to;
  } cases[] = {
      {{2026, 3, 0, 15, 9, 0, 0, 0}, "2026-02-15 0:00:00", "2026-03-15 23:59:59"},
      {{2026, 1, 0, 10, 9, 0, 0, 0}, "2025-12-10 0:00:00", "2026-01-10 23:59:59"},
      {{2026, 3, 0, 31, 9, 0, 0, 0}, "2026-02-28 0:00:00", "2026-03-31 23:59:59"},
  };
  for (const Case& c : cases) {
    // The clock is set before Create, since the pane takes its default period from it.
    platform::FakeClock::Enable(c.today);
    dlg_listcallfind pane;
    ASSERT_TRUE(pane.Create(dlg_listcallfind::IDD, host_.Wnd()));
    EXPECT_STREQ(pane.FromBound(), c.from);
    EXPECT_STREQ(pane.ToBound(), c.to);
    pane.DestroyWindow();
  }
}

TEST_F(FollowUpTest, CoverageListsWhoWasAndWasNotFollowedUpAfterTheChooser) {
  const int a = AddCustomer({{"客户编号", "a"}});
  const int b = AddCustomer({{"客户编号", "b"}});
  AddCustomer({{"客户编号", "c"}});
  Open();
  dlg_listcallfind* pane = page_->m_pFollowUpPane;
  ASSERT_NE(pane, nullptr);
  ModalScript modal;  // cancels every chooser
  // The list is emptied first, so rows of an earlier press cannot pass for this one's. SendMessage
  // returns after the button's handler has run, chooser included.
  auto press = [&](int id) {
    List().DeleteAllItems();
    pane->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    return Found();
  };
  // Nobody followed up: button 3 lists nobody, button 4 everybody.
  EXPECT_EQ(press(IDC_CALLFIND_CALLED), "");
  EXPECT_EQ(press(IDC_CALLFIND_NOT_CALLED), "a b c ");
  // One chooser for each press, even the one that found nobody; cancelling it did not stop the
  // load.
  EXPECT_EQ(modal.Dialogs(), (std::vector<std::string>{"显示列和打印列控制", "显示列和打印列控制"}));

  AddCall(a, "2026-04-07 00:00:00");  // the period's first second
  AddCall(a, "2026-05-07 23:59:59");  // its last
  AddCall(b, "2026-04-06 23:59:59");  // before it
  // The list has a row for each call, not for each customer: both of a's calls count, as the two
  // bounds are inclusive.
  EXPECT_EQ(press(IDC_CALLFIND_CALLED), "a a ");
  // b's only call is one second before the period, so b still counts as not followed up.
  EXPECT_EQ(press(IDC_CALLFIND_NOT_CALLED), "b c ");

  AddCall(b, "2026-04-20 12:00:00");
  Run("delete from list where 客户编号='c'");
  // b now has a call inside the period and c is deleted, which leaves nobody.
  EXPECT_EQ(press(IDC_CALLFIND_NOT_CALLED), "");
  EXPECT_EQ(modal.Dialogs().size(), 5u);
}

TEST(FollowUpCoverageQueries, BoundsAreQuoted) {
  // The apostrophe in x'y comes out doubled, so a bound cannot end its literal early.
  EXPECT_EQ(dlg_listcallfind::NotCalledQuery("2026-04-07 0:00:00", "x'y"),
            "select * from list where ID not in (select 客户id from 电话回访 where "
            "(cdate(回访时间)>=cdate('2026-04-07 0:00:00')) and (cdate(回访时间)<=cdate('x''y')))");
}

}  // namespace
