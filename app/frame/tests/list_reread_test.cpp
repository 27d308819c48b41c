// The pages' lists read again under the user's hand, through the program's
// frame and panel: a click on a row, the list read again with rows come in
// above (another desk's), then Shift+End; and a chosen row another desk
// deleted, no longer chosen after the next read, Shift going on from the
// row below it. Another statement's rows (a search, 最近客户 after one)
// shown from their first row with nothing chosen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/frame/tests/main_panel_fixture.h"
#include "app/list_loaders.h"
#include "controls/list_helpers.h"
#include "controls/tests/list_input.h"
#include "records/customer_page.h"
#include "records/customer_search.h"

namespace {

using listinput::ChosenIds;
using listinput::MarkId;
using listinput::RowOfId;
using listinput::TopId;
using paneltest::MainPanelTest;
using paneltest::Pump;

// A page's list and how its rows come and go.
struct PageList {
  const char* name;
  int tab;
  CListCtrl** list;
  // Adds row number i to the page's table.
  const char* insert;
  const char* table;
  const char* idField;
  // What the page's 最近 buttons, a search and a shown tab run.
  void (*reload)();
};

const PageList kPageLists[] = {
    {"客户资料", dlg_main::kTabCustomers, &g_pCustomerList,
     "insert into list (客户编号,先生姓名) values ('C%d','先生%d')", "list", "id", ReloadCustomerPage},
    {"会员卡", dlg_main::kTabCards, &g_pCardList,
     "insert into 会员卡 (卡号,卡名,先生姓名) values ('%09d','金卡','王%d')", "会员卡", "id", ReloadCardPage},
    {"电话回访", dlg_main::kTabFollowUps, &g_pFollowUpList,
     "insert into 电话回访 (先生姓名,小姐姓名) values ('张%d','李%d')", "电话回访", "ID", ReloadFollowUpPage},
    {"准顾客", dlg_main::kTabProspects, &g_pProspectList,
     "insert into 准顾客 (先生姓名,小姐姓名) values ('赵%d','钱%d')", "准顾客", "ID", ReloadProspectPage},
};

constexpr int kFirstRows = 40;
constexpr int kRowsAbove = 5;
constexpr int kScrolledRows = 5;

class ListRereadTest : public MainPanelTest {
 protected:
  static void AddRows(const PageList& page, int from, int n) {
    for (int i = from; i < from + n; ++i) {
      char sql[256];
      std::snprintf(sql, sizeof sql, page.insert, i, i);
      Sql(sql);
    }
  }
  // The IDs of the rows from `id`'s down to the list's end.
  static std::string IdsFrom(const CListCtrl& list, const std::string& id) {
    std::string ids;
    for (int i = RowOfId(list, id); i >= 0 && i < list.GetItemCount(); ++i)
      ids += std::string(list.GetItemText(i, 0).GetString()) + " ";
    return ids;
  }
  static void ScrollDown(CListCtrl& list, int rows) {
    CRect r;
    ASSERT_TRUE(list.GetItemRect(0, &r, LVIR_BOUNDS));
    list.Scroll(CSize(0, rows * r.Height()));
  }
};

// The user clicks a row a few rows into the view; the list is read again
// with the other desk's new rows on top; Shift+End chooses from her row to
// the end, and what she saw stayed in place. A chosen row the other desk
// deletes is no longer chosen at the next read, the others stay.
TEST_F(ListRereadTest, ARereadKeepsTheClickedRowTheAnchorAndTheView) {
  for (const PageList& page : kPageLists) AddRows(page, 1, kFirstRows);
  OpenFrame();
  paneltest::RunClock(100);  // the customer page's first load
  for (const PageList& page : kPageLists) {
    SCOPED_TRACE(page.name);
    panel_->SelectTab(page.tab);
    Pump();
    CListCtrl& list = **page.list;
    ASSERT_EQ(list.GetItemCount(), kFirstRows);
    ScrollDown(list, kScrolledRows);
    const std::string top = TopId(list);
    const std::string clicked = listinput::IdAt(list, list.GetTopIndex() + 2);
    listinput::ClickRow(list, list.GetTopIndex() + 2);
    ASSERT_EQ(ChosenIds(list), clicked + " ");

    AddRows(page, kFirstRows + 1, kRowsAbove);
    page.reload();
    Pump();
    ASSERT_EQ(list.GetItemCount(), kFirstRows + kRowsAbove);
    EXPECT_EQ(TopId(list), top);
    EXPECT_EQ(ChosenIds(list), clicked + " ");
    EXPECT_EQ(MarkId(list), clicked);
    EXPECT_EQ(::GetFocus(), list.GetSafeHwnd());

    listinput::Key(VK_END, platform::display::kModShift);
    const std::string chosen = IdsFrom(list, clicked);
    EXPECT_EQ(ChosenIds(list), chosen);
    EXPECT_EQ(chosen.size() > clicked.size() + 1, true);

    // The other desk deletes the clicked row: the rest stay chosen, and
    // Shift goes on from the row below it.
    const std::string below = listinput::IdAt(list, RowOfId(list, clicked) + 1);
    Sql(std::string("delete from ") + page.table + " where " + page.idField + "=" + clicked);
    page.reload();
    Pump();
    EXPECT_EQ(ChosenIds(list), chosen.substr(clicked.size() + 1));
    EXPECT_EQ(MarkId(list), below);
  }
}

// The customers' list on 最近客户 or a search of the 资料查询 pane: she
// clicks a row far down (one the next statement lists too), then runs the
// other one. Its rows show from the first, nothing chosen; a click on the
// first row in view and Shift+End then choose every row listed.
TEST_F(ListRereadTest, AnotherStatementsRowsShowFromTheirTopWithNothingChosen) {
  constexpr int kCustomers = 60;
  for (int i = 1; i <= kCustomers; ++i)
    Sql("insert into list (客户编号,先生姓名,咨询日期) values ('C" + std::to_string(i) + "','先生" + std::to_string(i) +
        "','2026-05-01')");
  OpenFrame();
  paneltest::RunClock(100);  // the customer page's first load
  panel_->SelectTab(dlg_main::kTabCustomers);
  Pump();
  dlg_clientdata* page = dlg_clientdata::InstancePtr();
  ASSERT_NE(page, nullptr);
  dlg_listfindok* pane = page->m_pSearchPane;
  ASSERT_NE(pane, nullptr);
  auto press = [pane](int id) {
    pane->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(pane->m_hWnd, id)));
    Pump();
  };
  // Every customer: each 客户编号 holds a C.
  auto search = [&] {
    pane->m_field.SetCurSel(pane->m_field.FindStringExact(-1, "客户编号"));
    pane->m_keyword.SetWindowText("C");
    pane->m_inResults.SetCheck(BST_UNCHECKED);
    SetDateCtrlText(&pane->m_from, "2025-06-01");
    SetDateCtrlText(&pane->m_to, "2026-12-31");
    press(IDOK);
  };
  auto recent = [&] { press(IDC_LISTFIND_RECENT); };
  struct Case {
    const char* name;
    std::function<void()> first, then;
    int rows;  // what the second statement lists
  } const cases[] = {
      {"a search after 最近客户", recent, search, kCustomers},
      {"最近客户 after a search", search, recent, kPageReloadRows},
  };
  CListCtrl& list = *g_pCustomerList;
  // Each click a click of its own, not the second of a double one (which
  // would open the record).
  auto click = [&list](int row) {
    platform::FakeClock::Advance(1000);
    listinput::ClickRow(list, row);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.first();
    // A row both statements list, far down the first one's.
    const int row = RowOfId(list, "15");
    ASSERT_GE(row, 0);
    list.EnsureVisible(row, FALSE);
    Pump();
    click(row);
    ASSERT_EQ(ChosenIds(list), "15 ");

    c.then();
    ASSERT_EQ(list.GetItemCount(), c.rows);
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_EQ(ChosenIds(list), "");
    EXPECT_EQ(MarkId(list), "-");
    EXPECT_EQ(listinput::FocusedId(list), "-");

    click(list.GetTopIndex());
    listinput::Key(VK_END, platform::display::kModShift);
    EXPECT_EQ(list.GetSelectedCount(), static_cast<UINT>(c.rows));
  }
}

}  // namespace
