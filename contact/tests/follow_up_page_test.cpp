// The follow-up and prospect pages over a database the test fills: their
// columns and loads, the follow-up menu by rights and selection, deleting
// exactly the selected follow-ups (a refused deletion keeps them all and is
// reported), and the layout.
#include "contact/follow_up_page.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "app/app_api.h"
#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/tests/global_db_fixture.h"
#include "app/user_rights.h"
#include "app/tests/held_database.h"
#include "app/tests/other_desk_at_begin.h"
#include "contact/follow_up_coverage.h"
#include "contact/follow_up_search.h"
#include "contact/lead_page.h"
#include "controls/fit_to_text.h"
#include "controls/tests/page_test_support.h"
#include "platform/controls/msgbox.h"
#include "platform/data/sqlquote.h"
#include "platform/kernel/clock.h"

namespace {

// Holds what the page tests share: a seeded database, a host window, the rights mask and at most
// one page of each kind. A test inserts rows with SQL, opens the page on the host, reloads it,
// then drives it through the list's menu or a direct call. It then compares two sides, the table
// as queried and the list as shown, because a delete can be right in one and wrong in the other.
// The order matters: rows another connection changes after the reload are what the page must
// notice when it deletes.
class ContactPagesTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    // The tests compare the pages' captions and widths with these tables, so they are filled
    // before a page is created.
    FillFollowUpColumns();
    FillProspectColumns();
    CreateSharedFonts();
    // g_dwRights is global and tests overwrite it, so the value found here is put back in
    // TearDown.
    savedRights_ = g_dwRights;
    g_dwRights = kRightLoggedIn | kRightEditCards;
  }
  void TearDown() override {
    // The pages go before the base class takes its database down. Deleting null does nothing, so a
    // test may delete its page itself as long as it also nulls the member; otherwise the page
    // would be deleted twice.
    delete followUps_;
    delete prospects_;
    followUps_ = nullptr;
    prospects_ = nullptr;
    g_dwRights = savedRights_;
    GlobalDbTest::TearDown();
  }
  // Call this once per test: a second call would overwrite the pointer and leak the first page.
  // Creation is checked with EXPECT because gtest's ASSERT macros cannot be used in a function
  // that returns a value.
  dlg_dianhuahuifang* OpenFollowUps() {
    followUps_ = new dlg_dianhuahuifang;
    EXPECT_TRUE(followUps_->Create(dlg_dianhuahuifang::IDD, host_.Wnd()));
    return followUps_;
  }
  // Row i carries its number in each text, so i=2 gives 客户id 2, 先生2, 小姐2 and 谈了2. The tests count
  // on the new rows getting the IDs 1 to n.
  static void AddFollowUps(int n) {
    for (int i = 1; i <= n; ++i) {
      CString sql;
      sql.Format("insert into 电话回访 (客户id,先生姓名,小姐姓名,回访内容) values (%d,'先生%d','小姐%d','谈了%d')", i, i, i, i);
      Run(sql);
    }
  }
  // Reads the table and not the list, one space after each ID: three rows give "1 2 3 ", an empty
  // table gives an empty string.
  static std::string Ids() {
    std::string ids;
    g_pDb->Query("select ID from 电话回访 order by ID");
    for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
      CString id;
      g_pDb->GetFieldString("ID", &id);
      ids += std::string(id) + " ";
      g_pDb->MoveNext();
    }
    return ids;
  }
  // Selects the rows whose ID cell is one of `ids`.
  void Select(std::initializer_list<const char*> ids) {
    // This adds to the present selection and clears nothing. Rows are matched by the text of the
    // zero-wide column 0, and an ID that is not listed is passed over without a failure.
    CListCtrl& list = followUps_->m_list;
    for (int r = 0; r < list.GetItemCount(); ++r)
      for (const char* id : ids)
        if (list.GetItemText(r, 0) == id) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Runs the list's menu, choosing `command`; the items offered.
  std::map<UINT, pagetest::MenuScript::Item> RunMenu(UINT command) {
    // The script must exist before the right-click, because the menu opens while that notification
    // is being handled. With command 0 the tests only look at the items offered.
    pagetest::MenuScript menu(followUps_->m_hWnd, command);
    pagetest::Notify(followUps_->m_list, NM_RCLICK);
    EXPECT_EQ(menu.Shown(), 1);
    return menu.Items();
  }

  // As a member of the fixture the host is destroyed after TearDown has run, so it outlives the
  // pages created as its children.
  pagetest::PageHost host_{0, 0, 800, 500};
  dlg_dianhuahuifang* followUps_ = nullptr;
  dlg_zhun_gu_ke* prospects_ = nullptr;
  DWORD savedRights_ = 0;
};

TEST_F(ContactPagesTest, TheFollowUpPageLoadsFiftyWithTheKeyColumnZeroWide) {
  // More rows than one reload brings, so the count checked below shows the limit at work; with
  // fifty or fewer it would pass without any limit.
  AddFollowUps(55);
  dlg_dianhuahuifang* page = OpenFollowUps();
  EXPECT_EQ(g_pFollowUpList, &page->m_list);
  ASSERT_EQ(page->m_list.GetHeaderCtrl()->GetItemCount(), kColFollowUpCount);
  // The column is hidden by its width alone: its cells still hold the IDs by which rows are
  // selected here.
  EXPECT_EQ(page->m_list.GetColumnWidth(0), 0);
  EXPECT_EQ(page->m_list.GetColumnWidth(4), g_ColFollowUp[4].nWidth);
  ReloadFollowUpPage();
  EXPECT_EQ(page->m_list.GetItemCount(), kPageReloadRows);
  // Deleted inside the test to see the global list pointer reset; the member is nulled so that
  // TearDown does not delete the page again.
  delete followUps_;
  followUps_ = nullptr;
  EXPECT_EQ(g_pFollowUpList, nullptr);
}

TEST_F(ContactPagesTest, TheMenuNeedsTheCardRightAndASelection) {
  AddFollowUps(3);
  OpenFollowUps();
  ReloadFollowUpPage();
  struct Case {
    const char* what;
    DWORD rights;
    bool select;
    bool enabled;
  };
  // The last case grants several other rights bits with a selection present, so enabled items
  // there would mean the wrong bit is being tested.
  const Case cases[] = {
      {"right and selection", kRightEditCards, true, true},
      {"no selection", kRightEditCards, false, false},
      {"selection without 卡编", kRightEditCustomers | kRightExportCards | kRightExportCustomers, true, false},
  };
  for (const Case& c : cases) {
    g_dwRights = kRightLoggedIn | c.rights;
    // Index -1 addresses every item, which drops the selection left by the case before.
    followUps_->m_list.SetItemState(-1, 0, LVIS_SELECTED);
    if (c.select) Select({"1", "2"});
    auto items = RunMenu(0);
    // The size is asserted first because operator[] on the map would insert an empty item for a
    // missing command.
    ASSERT_EQ(items.size(), 2u) << c.what;
    EXPECT_EQ(items[ID_LIST_DELETE_SELECTED].text, "(&D)删除所选");
    EXPECT_EQ(items[ID_FOLLOW_UP_ADD_TO_PRINT].text, "(&P)添加到打印");
    EXPECT_EQ(items[ID_LIST_DELETE_SELECTED].enabled, c.enabled) << c.what;
    EXPECT_EQ(items[ID_FOLLOW_UP_ADD_TO_PRINT].enabled, c.enabled) << c.what;
  }
  EXPECT_EQ(Ids(), "1 2 3 ");
}

TEST_F(ContactPagesTest, DeletingAsksOnceAndDeletesExactlyTheSelectedFollowUps) {
  AddFollowUps(5);
  OpenFollowUps();
  ReloadFollowUpPage();
  Select({"1", "3", "4"});
  {
    // This recorder answers Cancel and lives only in this block, so the IDOK recorder below takes
    // over for the second attempt.
    platform::MessageBoxRecorder boxes(IDCANCEL);
    RunMenu(ID_LIST_DELETE_SELECTED);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "是否删除选定记录?");
    EXPECT_EQ(boxes.Calls()[0].caption, "确认删除");
    EXPECT_EQ(boxes.Calls()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(Ids(), "1 2 3 4 5 ");
  }
  platform::MessageBoxRecorder boxes(IDOK);
  // The rows are not selected again: the cancelled attempt has to leave the selection standing for
  // this one to delete 1, 3 and 4.
  RunMenu(ID_LIST_DELETE_SELECTED);
  EXPECT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(Ids(), "2 5 ");
  // The list runs from the newest ID down, so follow-up 5 comes before 2.
  EXPECT_EQ(pagetest::ColumnTexts(followUps_->m_list, 1), "先生5 先生2 ");
  EXPECT_TRUE(followUps_->m_list.IsWindowVisible());
  // Without the right nothing happens, asked or not.
  g_dwRights = kRightLoggedIn | kRightEditCustomers;
  Select({"2"});
  // Called directly, since the menu would offer the command disabled. The method has to check the
  // right itself; the box count stays at the 1 from the delete above.
  followUps_->DeleteSelected();
  EXPECT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(Ids(), "2 5 ");
}

// The other desk changed one listed follow-up and deleted another after
// this list read them: the delete asks about the changed one, naming what
// changed (否 keeps it, shown as stored), says the one gone, and deletes
// the rest.
TEST_F(ContactPagesTest, ADeleteAsksAboutAFollowUpTheOtherDeskChangedAndSaysOneItDeleted) {
  AddFollowUps(3);
  OpenFollowUps();
  ReloadFollowUpPage();
  // Written through a second connection after the reload, so the list still holds the old values
  // when the delete starts.
  ASSERT_TRUE(apptest::OtherConnection(dir_.File("db.mdb"))
                  .Exec(u8"update 电话回访 set 回访内容='改约周六' where 先生姓名='先生1';"
                        u8"delete from 电话回访 where 先生姓名='先生2'"));
  Select({"1", "2", "3"});
  platform::MessageBoxRecorder boxes(IDOK);
  // Answers are used in the order the boxes appear: OK to the confirmation, No to the question
  // about follow-up 1. The notice about follow-up 2 gets the recorder's default, IDOK.
  boxes.QueueAnswer(IDOK);
  boxes.QueueAnswer(IDNO);
  RunMenu(ID_LIST_DELETE_SELECTED);
  ASSERT_EQ(boxes.Calls().size(), 3u);
  EXPECT_EQ(boxes.Calls()[1].caption, "记录已被修改");
  EXPECT_EQ(boxes.Calls()[1].text,
            "在本程序读取先生1、小姐1的回访记录之后，另一程序修改了其中的：\n    回访内容\n\n"
            "是：仍然删除（另一程序对这一项的修改一并删除）\n否：不删除，显示另一程序保存的内容");
  EXPECT_EQ(boxes.Calls()[2].caption, "记录已被删除");
  EXPECT_EQ(boxes.Calls()[2].text, "在本程序读取先生2、小姐2的回访记录之后，另一程序已将它删除。");
  // Follow-up 1 was kept by the No, 2 was already gone, and 3 was deleted although the other two
  // were not.
  EXPECT_EQ(Ids(), "1 ");
  CListCtrl& list = followUps_->m_list;
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_STREQ(list.GetItemText(0, 4).GetString(), "改约周六");
  EXPECT_EQ(list.GetSelectedCount(), 0u);
}

// Every column the follow-up list shows, changed by the other desk as this
// desk's delete begins its transaction, is asked about by its name; 否
// keeps the follow-up as stored, so that the next change is asked about
// alone.
TEST_F(ContactPagesTest, AFollowUpDeleteAsksAboutEveryListedColumnTheOtherDeskChangedAsItBegan) {
  AddFollowUps(1);
  OpenFollowUps();
  ReloadFollowUpPage();
  const std::vector<apptest::StoredColumn> columns =
      apptest::ListedColumns(dir_.File("db.mdb"), "电话回访", g_ColFollowUp, kColFollowUpCount);
  // One less than the list's columns, as the ID column is not among those to change. A shorter
  // vector would let the loop skip columns unnoticed.
  ASSERT_EQ(columns.size(), static_cast<size_t>(kColFollowUpCount - 1));
  platform::MessageBoxRecorder boxes(IDOK);
  for (const apptest::StoredColumn& column : columns) {
    SCOPED_TRACE(column.name);
    Select({"1"});
    // Clearing the recorded calls keeps index 0 the confirmation and index 1 the question in each
    // round.
    boxes.Clear();
    boxes.QueueAnswer(IDOK);
    boxes.QueueAnswer(IDNO);
    {
      // The object must live across the menu command, since its change is made when the delete's
      // transaction begins, after the list was read.
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), apptest::ChangeOfColumn("电话回访", column, 1));
      RunMenu(ID_LIST_DELETE_SELECTED);
      // Without this check a change that was never written would make the round meaningless.
      EXPECT_TRUE(other.Stored());
    }
    EXPECT_EQ(apptest::FieldsNamed(boxes, 1), column.caption);
    // Asserted, because the following rounds work on this same row.
    ASSERT_EQ(Ids(), "1 ");
    EXPECT_EQ(followUps_->m_list.GetItemText(0, column.entry).GetString(),
              Value("select * from 电话回访", column.name.c_str()));
  }
}

// The follow-up list does not show whose follow-up it is (客户id): the
// other desk moving it to another couple as this desk's delete begins is
// asked about by that name, and with a shown column changed too, both are
// named; 否 keeps it as stored.
TEST_F(ContactPagesTest, AFollowUpDeleteAsksAboutTheCoupleItBelongsToAndNamesEveryChange) {
  AddFollowUps(1);
  OpenFollowUps();
  ReloadFollowUpPage();
  // The changes build on each other because No keeps what is stored: 客户id starts at 1, becomes 2
  // in the first case and 3 in the second. Adding 1 makes each a real change. The expected names
  // put the listed column before the one not shown.
  const struct {
    const char* change;
    const char* named;
  } cases[] = {
      {"update 电话回访 set 客户id=客户id+1 where ID=1", "客户id"},
      {"update 电话回访 set 客户id=客户id+1,备注='已改约' where ID=1", "备注、客户id"},
  };
  platform::MessageBoxRecorder boxes(IDOK);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Select({"1"});
    boxes.Clear();
    boxes.QueueAnswer(IDOK);
    boxes.QueueAnswer(IDNO);
    {
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), c.change);
      RunMenu(ID_LIST_DELETE_SELECTED);
      EXPECT_TRUE(other.Stored());
    }
    EXPECT_EQ(apptest::FieldsNamed(boxes, 1), c.named);
    ASSERT_EQ(Ids(), "1 ");
  }
}

// The selected follow-ups go together or not at all: one the database
// refuses half-way, or a row whose ID cell is no number (never pasted into
// a statement), keeps every one of them, listed, and says so once.
TEST_F(ContactPagesTest, ARefusedDeletionKeepsEveryRowAndIsReportedOnce) {
  AddFollowUps(4);
  // The database refuses to delete follow-up 2.
  {
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    char* message = nullptr;
    // RAISE(ABORT) fails the DELETE statement for ID 2 and lets other IDs through. The trigger is
    // stored in the database file, so it stays in force for both cases and for the final delete.
    ASSERT_EQ(sqlite3_exec(raw->Handle(),
                           reinterpret_cast<const char*>(u8"CREATE TRIGGER keep_two BEFORE DELETE ON \"电话回访\" "
                                                         u8"WHEN old.ID = 2 BEGIN SELECT RAISE(ABORT, 'kept'); END;"),
                           nullptr, nullptr, &message),
              SQLITE_OK)
        << (message ? message : "");
  }
  OpenFollowUps();
  const struct {
    const char* what;
    const char* junkCellOfOne;  // the text put into follow-up 1's ID cell, when given
    bool selectTwo;
  } cases[] = {
      {"follow-up 2 refused after 3 went", nullptr, true},
      {"an ID cell that is no number after 3 went", "1 or 1=1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReloadFollowUpPage();
    CListCtrl& list = followUps_->m_list;
    // This order is what the cases rest on: row 3 is follow-up 1, and follow-up 3 stands above
    // both 2 and 1, so it is deleted before the failure comes.
    ASSERT_EQ(pagetest::ColumnTexts(list, 0), "4 3 2 1 ");
    // Pasted into a condition on ID, this text would read "ID=1 or 1=1" and match the whole table.
    // The reload at the start of a round replaces such a cell.
    if (c.junkCellOfOne) list.SetItemText(3, 0, c.junkCellOfOne);
    // In the second case the row has to be selected by the junk text, since its ID cell no longer
    // reads "1".
    if (c.selectTwo)
      Select({"1", "2", "3"});
    else
      Select({"3", c.junkCellOfOne});
    platform::MessageBoxRecorder boxes(IDOK);
    followUps_->DeleteSelected();
    // The confirmation and one failure message; a message for each row would raise the count.
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, "删除失败!");
    EXPECT_EQ(boxes.Calls()[1].owner, followUps_->m_hWnd);
    // Follow-up 3 is back although its own delete had succeeded, which shows that the whole
    // transaction was rolled back.
    EXPECT_EQ(Ids(), "1 2 3 4 ");
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_TRUE(list.IsWindowVisible());
  }
  // Without the refused one the rest go together.
  ReloadFollowUpPage();
  // The trigger is still there, so this also shows that the failed attempts left the page able to
  // delete.
  Select({"1", "3"});
  platform::MessageBoxRecorder boxes(IDOK);
  followUps_->DeleteSelected();
  EXPECT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(Ids(), "2 4 ");
  EXPECT_EQ(pagetest::ColumnTexts(followUps_->m_list, 0), "4 2 ");
}

TEST_F(ContactPagesTest, AFollowUpPageThreeHundredHighHasAListTwoHundredHigh) {
  AddFollowUps(8);
  OpenFollowUps();
  followUps_->MoveWindow(0, 0, 640, 300);
  followUps_->UpdateWindow();
  CRect list;
  followUps_->m_list.GetWindowRect(&list);
  // GetWindowRect gives screen coordinates; they are converted to the page's own before the
  // comparison.
  followUps_->ScreenToClient(&list);
  EXPECT_EQ(list, CRect(0, 0, 640, 200));
  ReloadFollowUpPage();
  followUps_->m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // Enter and Escape reach a dialog as IDOK and IDCANCEL, and the stock CDialog handlers would end
  // it, which hides the window. An embedded page has to stay visible after both.
  followUps_->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  followUps_->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(followUps_->IsWindowVisible());
  pagetest::SaveScreen("follow_up_page.png");
}

TEST_F(ContactPagesTest, TheProspectPageShowsFiveCentredColumnsReachedByItsReload) {
  for (int i = 1; i <= 3; ++i) {
    CString sql;
    // Ten fixed digits and i make an eleven-digit mobile, 13800000003 for i=3; from i=10 on it
    // would be too long.
    sql.Format("insert into 准顾客 (先生姓名,小姐姓名,先生手机,小姐手机) values ('先生%d','小姐%d','1380000000%d','1390000000%d')", i,
               i, i, i);
    Run(sql);
  }
  prospects_ = new dlg_zhun_gu_ke;
  ASSERT_TRUE(prospects_->Create(dlg_zhun_gu_ke::IDD, host_.Wnd()));
  EXPECT_EQ(ZV_Common::Singleton<dlg_zhun_gu_ke>::Instance(), prospects_);
  CListCtrl& list = prospects_->m_list;
  ASSERT_EQ(list.GetHeaderCtrl()->GetItemCount(), kColProspectCount);
  for (int c = 0; c < kColProspectCount; ++c) {
    const pagetest::ColumnInfo column = pagetest::Column(list, c);
    EXPECT_EQ(column.caption, g_ColProspect[c].szCaption);
    EXPECT_EQ(column.width, c == 0 ? 0 : 100);
    // Column 0 is left-aligned whatever it asks, as in every report list.
    if (c > 0) {
      EXPECT_EQ(column.format & LVCFMT_JUSTIFYMASK, LVCFMT_CENTER);
    }
  }
  ReloadProspectPage();
  EXPECT_EQ(list.GetItemCount(), 3);
  // Column 3 holds 先生手机, again with the newest row first.
  EXPECT_EQ(pagetest::ColumnTexts(list, 3), "13800000003 13800000002 13800000001 ");
  prospects_->MoveWindow(0, 0, 640, 300);
  CRect placed;
  list.GetWindowRect(&placed);
  prospects_->ScreenToClient(&placed);
  EXPECT_EQ(placed, CRect(0, 0, 640, 200));
  prospects_->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  prospects_->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(prospects_->IsWindowVisible());
  pagetest::SaveScreen("lead_page.png");
  // Both ways of reaching the page, the global list pointer and the singleton, must be empty once
  // it is gone, or a later reload could use a dead window.
  delete prospects_;
  prospects_ = nullptr;
  EXPECT_EQ(g_pProspectList, nullptr);
  EXPECT_EQ(ZV_Common::Singleton<dlg_zhun_gu_ke>::Instance(), nullptr);
}

}  // namespace

// ---- the follow-up search strip ----

class FollowUpSearchTest : public ContactPagesTest {
 protected:
  void TearDown() override {
    // Disabled even for tests that did not set it, so that a fixed date cannot leak into the next
    // test.
    platform::FakeClock::Disable();
    ContactPagesTest::TearDown();
  }
  static void AddCall(const char* content, const char* time) {
    // An empty content stays without a value.
    const std::string value = *content ? platform::data::SqlQuote(content) : "NULL";
    CString sql;
    // The content has no quotes in the format, because SqlQuote supplies them and NULL must stand
    // bare. The time is pasted as given, so callers pass plain date text.
    sql.Format("insert into 电话回访 (客户id,先生姓名,回访内容,回访时间) values (1,'先生',%s,'%s')", value.c_str(), time);
    Run(sql);
  }
  // Valid only after OpenFollowUps, as the strip is reached through the page.
  dlg_dianhuafind* Strip() { return followUps_->m_pFindDlg; }
  std::string Search(const char* field, const char* keyword) {
    dlg_dianhuafind* strip = Strip();
    // A caption that is not in the box gives -1, and SetCurSel(-1) then leaves no field selected.
    strip->m_comboField.SetCurSel(strip->m_comboField.FindStringExact(-1, field));
    strip->m_editKeyword.SetWindowText(keyword);
    // Emptied first, so that the rows returned can only come from this search.
    followUps_->m_list.DeleteAllItems();
    strip->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CALLFIND_SEARCH, BN_CLICKED), 0);
    // Column 4, 回访内容, is returned whichever field was searched.
    return pagetest::ColumnTexts(followUps_->m_list, 4);
  }
};

TEST_F(FollowUpSearchTest, TheDefaultPeriodStartsAMonthBackOnTheLastDayThatExists) {
  struct Case {
    SYSTEMTIME today;
    const char* from;
    const char* to;
  } cases[] = {
      {{2026, 3, 0, 15, 9, 0, 0, 0}, "2026-02-15 0:00:00", "2026-03-15 23:59:59"},
      {{2026, 1, 0, 10, 9, 0, 0, 0}, "2025-12-10 0:00:00", "2026-01-10 23:59:59"},
      {{2026, 3, 0, 31, 9, 0, 0, 0}, "2026-02-28 0:00:00", "2026-03-31 23:59:59"},
      {{2024, 3, 0, 31, 9, 0, 0, 0}, "2024-02-29 0:00:00", "2024-03-31 23:59:59"},
  };
  // SYSTEMTIME holds year, month, weekday, day. For 2026-03-31 a month back would be February 31,
  // so the start falls on the 28th; in the leap year 2024 it falls on the 29th. January 10 goes
  // back into December of the year before.
  for (const Case& c : cases) {
    // Set before the strip is created, because the period checked is the one it starts with.
    platform::FakeClock::Enable(c.today);
    dlg_dianhuafind strip;
    ASSERT_TRUE(strip.Create(dlg_dianhuafind::IDD, host_.Wnd()));
    EXPECT_STREQ(strip.FromBound(), c.from);
    EXPECT_STREQ(strip.ToBound(), c.to);
    strip.DestroyWindow();
  }
}

// In the program's font both strips show the period's widest date and time
// whole beside the pickers' buttons; the row keeps its order without
// overlap and stays inside its group, which stays clear of what follows.
TEST_F(FollowUpSearchTest, ThePeriodPickersShowTheirWidestTextsWhole) {
  dlg_dianhuafind search;
  ASSERT_TRUE(search.Create(dlg_dianhuafind::IDD, host_.Wnd()));
  dlg_listcallfind coverage;
  ASSERT_TRUE(coverage.Create(dlg_listcallfind::IDD, host_.Wnd()));
  for (CDialog* strip : {static_cast<CDialog*>(&search), static_cast<CDialog*>(&coverage)}) {
    // Gives a window's rectangle in the strip's coordinates, so that all the edges compared below
    // share one origin.
    auto placed = [&](HWND w) {
      CRect r;
      ::GetWindowRect(w, &r);
      strip->ScreenToClient(&r);
      return r;
    };
    std::vector<CRect> row;
    // Checked before the labels are measured: with a null window the rectangle would be left
    // unset.
    for (const char* label : {"从", "到"}) ASSERT_NE(ChildWithText(strip->m_hWnd, label), nullptr) << label;
    struct Picker {
      int id;
      const char* widest;
    } const pickers[] = {{IDC_CALLFIND_FROM_DATE, "2000-12-31"},
                         {IDC_CALLFIND_FROM_TIME, "23:59:59"},
                         {IDC_CALLFIND_TO_DATE, "2000-12-31"},
                         {IDC_CALLFIND_TO_TIME, "23:59:59"}};
    row.push_back(placed(ChildWithText(strip->m_hWnd, "从")));
    for (const Picker& p : pickers) {
      HWND picker = ::GetDlgItem(strip->m_hWnd, p.id);
      CRect client;
      ::GetClientRect(picker, &client);
      const int text = TextExtentIn(picker, WidestDigits(picker, p.widest)).cx;
      // Two pixels of margin and a button as wide as a scroll bar are set aside. With a client
      // width of 100 and a bar of 17, for example, the text may take up to 81.
      EXPECT_LE(2 + text, client.Width() - ::GetSystemMetrics(SM_CXVSCROLL)) << p.widest;
      row.push_back(placed(picker));
      // 到 stands between the two pairs, so the row reads 从, date, time, 到, date, time, and the
      // loop below can compare neighbours.
      if (p.id == IDC_CALLFIND_FROM_TIME) row.push_back(placed(ChildWithText(strip->m_hWnd, "到")));
    }
    // Equal edges pass, since a rectangle's right edge lies just outside the window.
    for (size_t i = 1; i < row.size(); ++i) EXPECT_GE(row[i].left, row[i - 1].right) << i;
    const CRect group = placed(ChildWithText(strip->m_hWnd, "回访时间段"));
    EXPECT_LT(row.back().right, group.right - 1);
    for (CWnd* w = strip->GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
      const CRect r = placed(w->m_hWnd);
      // Only visible controls that start right of the last picker and share some height with the
      // group are checked. The group box itself starts further left and is passed over.
      if (w->IsWindowVisible() && r.left >= row.back().right && r.top < group.bottom &&
          r.bottom > group.top) {
        EXPECT_GT(r.left, group.right) << "clear of the group";
      }
    }
  }
  search.DestroyWindow();
  coverage.DestroyWindow();
}

TEST_F(FollowUpSearchTest, TheFieldBoxOffersTheSevenCaptionsWithTheFirstSelected) {
  OpenFollowUps();
  ASSERT_NE(Strip(), nullptr);
  // The strip is still hidden here; the layout test below finds it visible once the page has been
  // given a size.
  EXPECT_FALSE(Strip()->IsWindowVisible());
  CComboBox& box = Strip()->m_comboField;
  ASSERT_EQ(box.GetCount(), kColFollowUpCount - 1);
  EXPECT_EQ(box.GetCurSel(), 0);
  // A set, so the order of the entries is left open. Together with the count above, finding each
  // caption means the box holds nothing else.
  std::set<std::string> offered;
  for (int i = 0; i < box.GetCount(); ++i) {
    CString t;
    box.GetLBText(i, t);
    offered.insert(t.GetString());
  }
  for (int c = 1; c < kColFollowUpCount; ++c) EXPECT_EQ(offered.count(g_ColFollowUp[c].szCaption), 1u) << c;
}

TEST_F(FollowUpSearchTest, AKeywordFindsTheRowsOfThePeriodBothEndsIncluded) {
  // Fixed before the page opens, so the strip's period runs from 2026-02-15 0:00:00 to 2026-03-15
  // 23:59:59.
  platform::FakeClock::Enable({2026, 3, 0, 15, 9, 0, 0, 0});
  AddCall("谈了价格", "2026-02-15 00:00:00");  // the first second
  AddCall("谈了时间", "2026-03-15 23:59:59");  // the last
  AddCall("谈了价格", "2026-02-14 23:59:59");  // before
  AddCall("它's 价格", "2026-03-01 10:00:00");
  AddCall("", "2026-03-02 10:00:00");
  OpenFollowUps();
  platform::MessageBoxRecorder boxes(IDOK);
  // The spaces around the keyword must be ignored. The rows on the first and last second match,
  // newest first; the one a second before the period does not.
  EXPECT_EQ(Search("回访内容", " 谈了 "), "谈了时间 谈了价格 ");
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, "找到2条");
  // An apostrophe in the keyword has to be matched as text and must not end the SQL string.
  EXPECT_EQ(Search("回访内容", "'s"), "它's 价格 ");
  // An empty keyword: every row of the period whose field holds a value.
  Search("回访内容", "");
  // Three of the five: the row before the period and the one without a content are left out.
  EXPECT_EQ(followUps_->m_list.GetItemCount(), 3);
  // "(&R)最近录入" brings the newest rows back.
  followUps_->m_list.DeleteAllItems();
  Strip()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CALLFIND_RECENT, BN_CLICKED), 0);
  // All five are back, as this button applies neither the period nor the field.
  EXPECT_EQ(followUps_->m_list.GetItemCount(), 5);
}

TEST_F(FollowUpSearchTest, OnAPageThreeHundredHighTheStripSitsNinetyAboveTheBottom) {
  OpenFollowUps();
  followUps_->MoveWindow(0, 0, 640, 300);
  followUps_->UpdateWindow();
  CRect strip;
  Strip()->GetWindowRect(&strip);
  followUps_->ScreenToClient(&strip);
  // 300 less 90. The list above ends at 200 on a page of this height, which leaves ten pixels
  // between them.
  EXPECT_EQ(strip.top, 210);
  EXPECT_TRUE(Strip()->IsWindowVisible());
  pagetest::SaveScreen("follow_up_search.png");
}
