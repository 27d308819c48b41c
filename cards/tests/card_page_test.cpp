// The card page on its template over a database the test fills: the cards
// the page reload shows, the search strip's summary before each reload,
// the layout, the sort, Enter and Esc.
#include "cards/card_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_api.h"
#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/tests/global_db_fixture.h"
#include "controls/tests/page_test_support.h"

namespace {

// A page that counts the summary requests and notes the rows it had then.
class CountingCardPage : public dlg_kawnd {
 public:
  void UpdateFindSummary() override {
    ++summaries;
    rowsAtSummary.push_back(m_list.GetItemCount());
  }
  int summaries = 0;
  std::vector<int> rowsAtSummary;
};

class CardPageTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    FillCardColumns();
    CreateSharedFonts();
  }
  void TearDown() override {
    delete page_;
    page_ = nullptr;
    GlobalDbTest::TearDown();
  }
  template <class Page = dlg_kawnd>
  Page* Open() {
    auto* page = new Page;
    page_ = page;
    EXPECT_TRUE(page->Create(dlg_kawnd::IDD, host_.Wnd()));
    return page;
  }
  static void AddCards(int n, const char* level) {
    for (int i = 1; i <= n; ++i) {
      CString sql;
      sql.Format("insert into 会员卡 (先生姓名,小姐姓名,卡名,卡号,积分,发卡日期) values ('先生%d','小姐%d','%s','%09d',%d,'1940-01-01')",
                 i, i, level, i, i * 10);
      Run(sql);
    }
  }

  pagetest::PageHost host_{0, 0, 800, 500};
  dlg_kawnd* page_ = nullptr;
};

TEST_F(CardPageTest, AReloadShowsFiftyCardsWithoutReferrerCardsInTheirThirteenColumns) {
  AddCards(3, "推荐人");
  AddCards(55, "金卡");
  dlg_kawnd* page = Open();
  EXPECT_EQ(g_pCardList, &page->m_list);
  ASSERT_EQ(page->m_list.GetHeaderCtrl()->GetItemCount(), kColCardCount);
  const char* const captions[kColCardCount] = {"id",   "先生姓名", "小姐姓名", "卡名",     "卡号",     "积分",      "总积分",
                                               "介绍对数", "编号",     "先生电话", "小姐电话", "发卡日期", "重消费日期"};
  for (int c = 0; c < kColCardCount; ++c) {
    EXPECT_EQ(pagetest::Column(page->m_list, c).caption, captions[c]);
    EXPECT_EQ(pagetest::Column(page->m_list, c).width, g_ColCard[c].nWidth);
  }

  ReloadCardPage();
  ASSERT_EQ(page->m_list.GetItemCount(), kPageReloadRows);
  for (int r = 0; r < page->m_list.GetItemCount(); ++r) EXPECT_EQ(std::string(page->m_list.GetItemText(r, 3)), "金卡");
  // Sub-items 3 and 4 are the level and the number, 5 the points; a date
  // never entered reads as such.
  const int row = page->m_list.GetItemCount() - 1;
  EXPECT_EQ(std::string(page->m_list.GetItemText(row, 4)).size(), 9u);
  EXPECT_EQ(std::string(page->m_list.GetItemText(row, 1)), "先生" + std::to_string(std::stoi(std::string(page->m_list.GetItemText(row, 4)))));
  EXPECT_EQ(std::string(page->m_list.GetItemText(row, 11)), "未填写");

  delete page_;
  page_ = nullptr;
  EXPECT_EQ(g_pCardList, nullptr);
  EXPECT_EQ(ZV_Common::Singleton<dlg_kawnd>::Instance(), nullptr);
}

TEST_F(CardPageTest, TheSummaryRunsOnceBeforeEachReload) {
  AddCards(2, "金卡");
  CountingCardPage* page = Open<CountingCardPage>();
  ReloadCardPage();
  EXPECT_EQ(page->summaries, 1);
  ReloadCardPage();
  EXPECT_EQ(page->summaries, 2);
  // Before the cards came in: none the first time, the earlier load's then.
  EXPECT_EQ(page->rowsAtSummary, (std::vector<int>{0, 2}));
  // Loads other than the page reload ask for no summary.
  FormatSql("select * from 会员卡");
  LoadCardPageList(false);
  EXPECT_EQ(page->summaries, 2);
}

TEST_F(CardPageTest, TheListTakesThePageLessOneHundredPixelsOnceLaidOut) {
  dlg_kawnd* page = Open();
  page->MoveWindow(0, 0, 600, 300);
  EXPECT_EQ(page->m_bLaidOut, 0);
  page->UpdateWindow();
  EXPECT_EQ(page->m_bLaidOut, 1);
  CRect list;
  page->m_list.GetWindowRect(&list);
  page->ScreenToClient(&list);
  EXPECT_EQ(list, CRect(0, 0, 600, 200));
  page->MoveWindow(0, 0, 500, 400);
  page->m_list.GetWindowRect(&list);
  page->ScreenToClient(&list);
  EXPECT_EQ(list, CRect(0, 0, 500, 300));
}

TEST_F(CardPageTest, SortingEnterAndEsc) {
  AddCards(3, "金卡");
  dlg_kawnd* page = Open();
  ReloadCardPage();
  pagetest::Notify(page->m_list, LVN_COLUMNCLICK, -1, 5);
  const std::string first = pagetest::ColumnTexts(page->m_list, 5);
  pagetest::Notify(page->m_list, LVN_COLUMNCLICK, -1, 5);
  const std::string second = pagetest::ColumnTexts(page->m_list, 5);
  EXPECT_TRUE((first == "10 20 30 " && second == "30 20 10 ") || (first == "30 20 10 " && second == "10 20 30 "))
      << first << "/" << second;
  page->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  page->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(::IsWindow(page->m_hWnd));
  EXPECT_TRUE(page->IsWindowVisible());
}

TEST_F(CardPageTest, ScreenshotOfTheCards) {
  AddCards(9, "金卡");
  dlg_kawnd* page = Open();
  page->MoveWindow(0, 0, 800, 500);
  page->UpdateWindow();
  ReloadCardPage();
  page->UpdateWindow();
  CRect row;
  page->m_list.GetItemRect(1, &row, LVIR_BOUNDS);
  page->m_list.ClientToScreen(&row);
  // In the empty column 编号: the odd row's grey.
  EXPECT_EQ(pagetest::ScreenPixel(row.left + 500, row.top + 2), RGB(0xE8, 0xE8, 0xE8));
  pagetest::SaveScreen("card_page.png");
}

}  // namespace
