// The compose page: which numbers a customer adds by its 接收短信, trimming,
// no number twice, a closed page starting afresh, removing rows, the
// right-button menu, and where the page first shows.
#include "contact/sms_compose_page.h"

#include <gtest/gtest.h>

#include <string>

#include "app/page_globals.h"
#include "app/res/reports_ids.h"
#include "controls/tests/page_test_support.h"
#include "platform/controls/msgbox.h"

namespace {

class ComposePageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(page_.Create(dlg_msgsend::IDD, host_.Wnd())); }

  // Rows as "husband/wife/number" from the top.
  std::string Rows() {
    std::string s;
    for (int r = 0; r < page_.m_list.GetItemCount(); ++r)
      s += std::string(page_.m_list.GetItemText(r, 0)) + "/" + std::string(page_.m_list.GetItemText(r, 1)) + "/" +
           std::string(page_.m_list.GetItemText(r, 2)) + " ";
    return s;
  }
  void Add(const char* receiver, CString husbandPhone = "13800000001", CString wifePhone = "13900000002") {
    page_.AddRecipients("张三", "李四", husbandPhone, wifePhone, receiver);
  }

  pagetest::PageHost host_{100, 100, 700, 500};
  dlg_msgsend page_;
};

TEST_F(ComposePageTest, TheChoiceOfTheRecordDecidesTheNumbers) {
  EXPECT_EQ(g_pSmsComposePage, &page_);
  struct Case {
    const char* receiver;
    const char* husband;
    const char* wife;
    const char* rows;
  };
  const Case cases[] = {
      {"都接收", "13800000001", "13900000002", "/李四/13900000002 张三//13800000001 "},
      {"都接收", "13800000001", "13800000001", "张三//13800000001 "},
      {"都接收", "", "13900000002", "/李四/13900000002 "},
      {"小姐电话", "13800000001", "13900000002", "/李四/13900000002 "},
      {"先生电话", "13800000001", "13900000002", "张三//13800000001 "},
      {"", "13800000001", "13900000002", ""},
      {"不接收", "13800000001", "13900000002", ""},
  };
  for (const Case& c : cases) {
    page_.ShowWindow(SW_HIDE);
    Add(c.receiver, c.husband, c.wife);
    EXPECT_EQ(Rows(), c.rows) << c.receiver << " " << c.husband << " " << c.wife;
    EXPECT_TRUE(page_.IsWindowVisible()) << c.receiver;
  }
}

TEST_F(ComposePageTest, NumbersAreTrimmedAndNeverListedTwice) {
  CString husband = "  13800000001 ", wife = "\t1390000 0002  ";
  page_.AddRecipients("张三", "李四", husband, wife, "都接收");
  EXPECT_EQ(std::string(husband), "13800000001");
  EXPECT_EQ(std::string(wife), "1390000 0002");
  EXPECT_EQ(Rows(), "/李四/1390000 0002 张三//13800000001 ");
  // The same customer again: no row, the page still shown.
  Add("都接收", "13800000001", "1390000 0002");
  EXPECT_EQ(page_.m_list.GetItemCount(), 2);
  EXPECT_TRUE(page_.IsWindowVisible());
  // A number differing by an inner blank is another recipient.
  Add("小姐电话", "", "13900000002");
  EXPECT_EQ(page_.m_list.GetItemCount(), 3);

  // Closed with the close box: the rows stay until the next addition,
  // which starts a new list.
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(page_.IsWindowVisible());
  EXPECT_EQ(page_.m_list.GetItemCount(), 3);
  Add("先生电话", "13700000000", "");
  EXPECT_EQ(Rows(), "张三//13700000000 ");
}

TEST_F(ComposePageTest, RemovingNeedsASelectionAndTakesEverySelectedRow) {
  Add("都接收");
  Add("都接收", "13500000005", "13600000006");
  ASSERT_EQ(page_.m_list.GetItemCount(), 4);
  {
    platform::MessageBoxRecorder boxes;
    page_.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MSGSEND_DELETE, BN_CLICKED),
                      reinterpret_cast<LPARAM>(page_.GetDlgItem(IDC_MSGSEND_DELETE)->m_hWnd));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "没有选定记录!");
    EXPECT_EQ(page_.m_list.GetItemCount(), 4);
  }
  {
    // The menu's only item is grey without a selection.
    pagetest::MenuScript menu(page_.m_hWnd, ID_LIST_REMOVE_SELECTED);
    pagetest::Notify(page_.m_list, NM_RCLICK);
    EXPECT_EQ(menu.Shown(), 1);
    EXPECT_EQ(menu.Items().at(ID_LIST_REMOVE_SELECTED).text, "(&M)移除选定");
    EXPECT_FALSE(menu.Enabled(ID_LIST_REMOVE_SELECTED));
    EXPECT_EQ(page_.m_list.GetItemCount(), 4);
  }
  page_.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  page_.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  const std::string kept = std::string(page_.m_list.GetItemText(1, 2)) + " " + std::string(page_.m_list.GetItemText(3, 2)) + " ";
  {
    pagetest::MenuScript menu(page_.m_hWnd, ID_LIST_REMOVE_SELECTED);
    pagetest::Notify(page_.m_list, NM_RCLICK);
    EXPECT_TRUE(menu.Enabled(ID_LIST_REMOVE_SELECTED));
  }
  EXPECT_EQ(pagetest::ColumnTexts(page_.m_list, 2), kept);
  EXPECT_TRUE(page_.m_list.IsWindowVisible());
}

TEST_F(ComposePageTest, TheFirstShowingPlacesThePageBesideThePanelsRightEdge) {
  CRect own;
  page_.GetWindowRect(&own);
  Add("都接收");
  CRect placed, panel;
  page_.GetWindowRect(&placed);
  ::GetWindowRect(host_.Hwnd(), &panel);
  EXPECT_EQ(placed.right, panel.right - 30);
  EXPECT_EQ(placed.top, panel.bottom / 2 + own.Height() / 2 - own.Height());
  EXPECT_EQ(placed.Size(), own.Size());
  pagetest::SaveScreen("sms_compose_page.png");
  // Moved by hand, hidden and shown again: it stays where the user left it.
  page_.MoveWindow(10, 20, own.Width(), own.Height());
  page_.ShowWindow(SW_HIDE);
  Add("都接收");
  page_.GetWindowRect(&placed);
  EXPECT_EQ(placed.TopLeft(), CPoint(10, 20));
}

}  // namespace
