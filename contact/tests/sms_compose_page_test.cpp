// The compose page: which numbers a customer adds by its 接收短信, trimming,
// no number twice (however the rows left the list, and without reading the
// list's rows), a closed page starting afresh, removing rows, the
// right-button menu, and where the page first shows.
#include "contact/sms_compose_page.h"

#include <gtest/gtest.h>

#include <functional>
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

// Counts the texts read out of a list control while it lives.
class ListReads {
 public:
  explicit ListReads(HWND list) : list_(list) {
    counting_ = this;
    previous_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListReads::Proc)));
  }
  ~ListReads() {
    ::SetWindowLongPtrA(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    counting_ = nullptr;
  }
  int Count() const { return count_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LVM_GETITEMTEXTA || message == LVM_GETITEMTEXTW || message == LVM_GETITEMA ||
        message == LVM_GETITEMW)
      ++counting_->count_;
    return ::CallWindowProcA(counting_->previous_, hwnd, message, wParam, lParam);
  }
  static inline ListReads* counting_ = nullptr;
  HWND list_;
  WNDPROC previous_ = nullptr;
  int count_ = 0;
};

TEST_F(ComposePageTest, ANumberIsFoundWithoutReadingTheListedRows) {
  for (int i = 0; i < 400; ++i) {
    CString husband, wife;
    husband.Format("138%08d", i);
    wife.Format("139%08d", i);
    page_.AddRecipients("张三", "李四", husband, wife, "都接收");
  }
  ASSERT_EQ(page_.m_list.GetItemCount(), 800);
  ListReads reads(page_.m_list.m_hWnd);
  // One number listed, one new: the list's rows are not read for either.
  Add("都接收", "13800000007", "13700000000");
  EXPECT_EQ(page_.m_list.GetItemCount(), 801);
  EXPECT_EQ(reads.Count(), 0);
}

TEST_F(ComposePageTest, ANumberIsListedOnceHoweverItsRowLeft) {
  struct Case {
    const char* how;
    std::function<void(dlg_msgsend&)> remove;  // takes 13900000002's row out, or not
    int rowsAfterAddingBack;
  };
  auto rowOf = [](dlg_msgsend& page, const char* number) {
    for (int r = 0; r < page.m_list.GetItemCount(); ++r)
      if (page.m_list.GetItemText(r, 2) == number) return r;
    return -1;
  };
  const Case cases[] = {
      {"removed as selected",
       [&](dlg_msgsend& page) {
         page.m_list.SetItemState(rowOf(page, "13900000002"), LVIS_SELECTED, LVIS_SELECTED);
         page.RemoveSelected();
       },
       3},
      {"its row deleted", [&](dlg_msgsend& page) { page.m_list.DeleteItem(rowOf(page, "13900000002")); }, 3},
      {"every row deleted", [](dlg_msgsend& page) { page.m_list.DeleteAllItems(); }, 1},
      {"a new list on the closed page", [](dlg_msgsend& page) { page.ShowWindow(SW_HIDE); }, 1},
      // Sorted, the rows change places and every number is still listed.
      {"sorted by number",
       [](dlg_msgsend& page) {
         NMLISTVIEW click{};
         click.hdr.hwndFrom = page.m_list.m_hWnd;
         click.hdr.idFrom = IDC_MSGSEND_LIST;
         click.hdr.code = LVN_COLUMNCLICK;
         click.iSubItem = 2;
         page.SendMessage(WM_NOTIFY, IDC_MSGSEND_LIST, reinterpret_cast<LPARAM>(&click));
       },
       3},
  };
  for (const Case& c : cases) {
    page_.m_list.DeleteAllItems();
    Add("都接收");
    Add("先生电话", "13500000005", "");
    ASSERT_EQ(page_.m_list.GetItemCount(), 3) << c.how;
    c.remove(page_);
    // The wife's number comes back once, whatever else the page holds.
    Add("小姐电话", "", "13900000002");
    Add("小姐电话", "", "13900000002");
    EXPECT_EQ(page_.m_list.GetItemCount(), c.rowsAfterAddingBack) << c.how << ": " << Rows();
    EXPECT_TRUE(page_.Lists("13900000002")) << c.how;
    EXPECT_EQ(rowOf(page_, "13900000002") >= 0, true) << c.how;
  }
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
