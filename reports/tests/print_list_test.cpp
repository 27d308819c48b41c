// The order print list over lists the test loads from its database: rows
// arriving, refreshed and removed, columns rebuilt for another table and
// their widths written back, Cancel, the menu, where the window first
// shows and the repaint of the panel when it hides.
#include "reports/print_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/list_loaders.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/progress_window_fixture.h"
#include "app/tests/test_list.h"
#include "controls/tests/page_test_support.h"
#include "platform/user/display_port.h"

namespace {

class PrintListTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    FillCustomerColumns();
    FillCardColumns();
    for (int i = 1; i <= 4; ++i) {
      CString sql;
      sql.Format("insert into list (客户编号,先生姓名,小姐姓名) values ('%03d','先生%d','小姐%d')", i, i, i);
      Run(sql);
      sql.Format("insert into 会员卡 (先生姓名,卡名,卡号) values ('持卡%d','金卡','%09d')", i, i);
      Run(sql);
    }
    LoadQueryIntoList("select * from list order by ID", g_ColCustomer, kColCustomerCount, &customers_, false);
    FormatSql("select * from 会员卡 order by ID");
    FillListFromSqlQuiet(g_ColCard, kColCardCount, &cards_, false);
    // The panel is the progress window's parent, as in the program.
    ASSERT_TRUE(page_.Create(dlg_printdata::IDD, CWnd::FromHandle(progress_.Panel())));
  }
  void TearDown() override {
    page_.DestroyWindow();
    GlobalDbTest::TearDown();
  }
  static void Select(CListCtrl& list, std::initializer_list<int> rows) {
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  std::string Captions() { return pagetest::Captions(page_.m_list); }
  // Column of the print list showing a caption.
  int ColumnOf(const char* caption) {
    for (int c = 0; c < page_.m_list.GetHeaderCtrl()->GetItemCount(); ++c)
      if (pagetest::Column(page_.m_list, c).caption == caption) return c;
    return -1;
  }
  void AddCustomers(std::initializer_list<int> rows) {
    Select(customers_, rows);
    page_.AddSelectedRows(&customers_, g_ColCustomer, kColCustomerCount);
  }

  apptest::ProgressWindowFixture progress_;
  TestList customers_{1};
  TestList cards_{kColCardCount};
  dlg_printdata page_;
};

TEST_F(PrintListTest, SelectedRowsArriveOnTopInReverseOrderAndLeaveTheSourceDeselected) {
  EXPECT_EQ(g_pPrintDataDlg, &page_);
  EXPECT_EQ(ZV_Common::Singleton<dlg_printdata>::Instance(), &page_);
  AddCustomers({0, 1, 3});
  EXPECT_EQ(pagetest::ColumnTexts(page_.m_list, 0), "4 2 1 ");
  EXPECT_EQ(customers_.GetSelectedCount(), 0u);
  // The columns: the hidden ID, then the shown entries with their print widths.
  EXPECT_EQ(Captions().substr(0, std::strlen("ID 客户编号 先生姓名 小姐姓名 ")), "ID 客户编号 先生姓名 小姐姓名 ");
  EXPECT_EQ(page_.m_list.GetColumnWidth(0), 0);
  EXPECT_EQ(page_.m_list.GetColumnWidth(2), g_ColCustomer[2].nPrintWidth);
  EXPECT_EQ(pagetest::ColumnTexts(page_.m_list, ColumnOf("先生姓名")), "先生4 先生2 先生1 ");
  // Nothing selected: nothing arrives.
  page_.AddSelectedRows(&customers_, g_ColCustomer, kColCustomerCount);
  EXPECT_EQ(page_.m_list.GetItemCount(), 3);
}

TEST_F(PrintListTest, TheSameCustomerTwiceLeavesOneRefreshedRow) {
  AddCustomers({1});
  customers_.SetItemText(1, 2, "先生二");
  AddCustomers({1, 2});
  EXPECT_EQ(pagetest::ColumnTexts(page_.m_list, 0), "3 2 ");
  EXPECT_EQ(pagetest::ColumnTexts(page_.m_list, ColumnOf("先生姓名")), "先生3 先生二 ");
}

TEST_F(PrintListTest, CardsAfterCustomersRebuildTheColumnsAndDropTheCustomers) {
  AddCustomers({0, 1});
  Select(cards_, {2});
  page_.AddSelectedRows(&cards_, g_ColCard, kColCardCount);
  EXPECT_EQ(Captions(), "ID 先生姓名 小姐姓名 卡名 卡号 积分 总积分 介绍对数 编号 先生电话 小姐电话 发卡日期 重消费日期 ");
  EXPECT_EQ(pagetest::ColumnTexts(page_.m_list, 0), "2 ");
  EXPECT_EQ(pagetest::ColumnTexts(page_.m_list, 4), "000000002 ");
}

TEST_F(PrintListTest, CancelEmptiesTheRowsAndKeepsTheColumns) {
  AddCustomers({0});
  page_.ShowWindow(SW_SHOW);
  page_.m_list.SetColumnWidth(1, 123);
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(page_.IsWindowVisible());
  EXPECT_EQ(page_.m_list.GetItemCount(), 0);
  // The same table again: the columns stay as they are.
  AddCustomers({2});
  EXPECT_EQ(page_.m_list.GetColumnWidth(1), 123);
  EXPECT_EQ(pagetest::ColumnTexts(page_.m_list, 0), "3 ");
  // Detached, the next rows rebuild them from the table, where the width
  // was kept.
  page_.DetachColumns();
  AddCustomers({3});
  EXPECT_EQ(pagetest::ColumnTexts(page_.m_list, 0), "4 ");
  EXPECT_EQ(page_.m_list.GetColumnWidth(1), 123);
}

TEST_F(PrintListTest, WidthsGoBackToTheEntryWithTheSameCaption) {
  Select(cards_, {0});
  page_.AddSelectedRows(&cards_, g_ColCard, kColCardCount);
  g_ColCard[0].nPrintWidth = 7;
  page_.m_list.SetColumnWidth(0, 50);  // "ID": the entry is captioned "id"
  page_.m_list.SetColumnWidth(4, 99);  // "卡号"
  page_.SaveColumnWidths();
  EXPECT_EQ(g_ColCard[0].nPrintWidth, 7);
  EXPECT_EQ(g_ColCard[4].nPrintWidth, 99);
  EXPECT_EQ(g_ColCard[3].nPrintWidth, 60);
  FillCardColumns();
}

TEST_F(PrintListTest, TheMenuRemovesTheSelectedRowsAndIsGreyWithoutOne) {
  AddCustomers({0, 1, 2, 3});
  page_.ShowWindow(SW_SHOW);
  {
    pagetest::MenuScript menu(page_.m_hWnd, ID_LIST_REMOVE_SELECTED,
                              [] { pagetest::SaveScreen("print_list_menu.png", false); });
    pagetest::Notify(page_.m_list, NM_RCLICK);
    ASSERT_EQ(menu.Shown(), 1);
    EXPECT_EQ(menu.Items().at(ID_LIST_REMOVE_SELECTED).text, "(&M)移除选定");
    EXPECT_FALSE(menu.Enabled(ID_LIST_REMOVE_SELECTED));
  }
  EXPECT_EQ(page_.m_list.GetItemCount(), 4);
  Select(page_.m_list, {1, 3});
  {
    pagetest::MenuScript menu(page_.m_hWnd, ID_LIST_REMOVE_SELECTED);
    pagetest::Notify(page_.m_list, NM_RCLICK);
    EXPECT_TRUE(menu.Enabled(ID_LIST_REMOVE_SELECTED));
  }
  EXPECT_EQ(pagetest::ColumnTexts(page_.m_list, 0), "4 2 ");
  EXPECT_TRUE(page_.m_list.IsWindowVisible());
}

TEST_F(PrintListTest, TheFirstShowingPlacesItAndHidingRepaintsThePanel) {
  CRect own, panel;
  page_.GetWindowRect(&own);
  ::GetWindowRect(progress_.Panel(), &panel);
  AddCustomers({0});
  page_.ShowWindow(SW_SHOW);
  CRect placed;
  page_.GetWindowRect(&placed);
  EXPECT_EQ(placed.left, panel.right - own.Width() - 30);
  EXPECT_EQ(placed.top, own.Height() / 2 + panel.bottom / 2 - own.Height());
  EXPECT_EQ(placed.Size(), own.Size());

  ::ValidateRect(progress_.Panel(), nullptr);
  RECT dirty;
  EXPECT_FALSE(::GetUpdateRect(progress_.Panel(), &dirty, FALSE));
  page_.ShowWindow(SW_HIDE);
  EXPECT_TRUE(::GetUpdateRect(progress_.Panel(), &dirty, FALSE));
  // Shown again after the user moved it: it stays there.
  page_.MoveWindow(5, 6, own.Width(), own.Height());
  page_.ShowWindow(SW_SHOW);
  page_.GetWindowRect(&placed);
  EXPECT_EQ(placed.TopLeft(), CPoint(5, 6));
  // The preview's print dialog cancelled: the preview ends, the list stays.
  ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    platform::display::InjectKey(VK_ESCAPE, 0x01, true);
    platform::display::InjectKey(VK_ESCAPE, 0x01, false);
  });
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(page_.IsWindowVisible());
}

}  // namespace
