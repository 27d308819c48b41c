// The three statistics pages as the panel shows them, over a database of a
// few hundred customer records spread over two years: the screens are saved
// in TAMS_SCREENSHOT_DIR for a person to look at, and their pixels checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "controls/tests/page_test_support.h"
#include "reports/individual_results_page.h"
#include "reports/source_analysis_page.h"
#include "reports/staff_comparison_page.h"
#include "reports/tests/statistics_fixture.h"

namespace {

constexpr int kRecords = 360;
const char* const kSources[] = {"朋友介绍", "老客户介绍", "网络", "报纸杂志", "婚纱展会", "路过"};
const char* const kShopStaff[] = {"张三", "李四", "王五", "赵六"};
const char* const kPhotographers[] = {"陈摄影", "刘摄影", "张三"};
const char* const kMakeUp[] = {"小美", "小丽"};

int YearOf(int i) { return 2023 + i % 2; }
int MonthOf(int i) { return 1 + (i * 7 + i / 11) % 12; }
int PhotographerOf(int i) { return (i + i / 5) % 3; }

class StatisticsScreensTest : public statstest::StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    SetNames(0, {"张三", "李四", "王五", "赵六"});
    SetNames(1, {"小美", "小丽"});
    SetNames(3, {"陈摄影", "刘摄影", "张三"});
    SetNames(kStaffListSources, {"朋友介绍", "老客户介绍", "网络", "报纸杂志", "婚纱展会", "路过"});
    for (int i = 0; i < kRecords; ++i) {
      // Two years, the months filling unevenly; some records with two
      // sources, some without any.
      const int year = YearOf(i);
      const int month = MonthOf(i);
      char date[16];
      std::snprintf(date, sizeof date, "%d-%02d-%02d", year, month, 1 + i % 28);
      std::string sources = i % 9 == 0 ? "" : kSources[(i * 5 + i / 12) % 6];
      if (i % 5 == 0) sources += std::string("|") + kSources[(i / 5) % 6];
      Add({sources.c_str(),
           date,
           {{"门市", kShopStaff[(i / 2 + i / 7) % 4]},
            {"摄影师", kPhotographers[PhotographerOf(i)]},
            {"化妆师", kMakeUp[i % 2]}}});
    }
  }
  // The page over the panel's client area, as the panel lays out a tab's page.
  void ShowOnPanel(CWnd& page) {
    ::MoveWindow(progress_.Panel(), 0, 0, 1000, 600, TRUE);
    CRect client;
    Panel()->GetClientRect(&client);
    page.MoveWindow(&client);
  }
  // The distinct colours of a row of the picture's canvas.
  static size_t ColoursAlong(MyPic& chart, int y, int from, int to) {
    std::set<uint32_t> seen;
    for (int x = from; x < to; ++x) seen.insert(statstest::CanvasRgb(chart, x, y));
    return seen.size();
  }
};

TEST_F(StatisticsScreensTest, TheSourcePiesOfAYearAndAMonth) {
  dlg_laiyuanfenxi page;
  ASSERT_TRUE(page.Create(dlg_laiyuanfenxi::IDD, Panel()));
  ShowOnPanel(page);
  SetDateCtrlText(&page.m_date, "2024-05-01");
  page.CountSources();
  page.UpdateCharts();
  // The six sources and the nameless one of "|网络" and the like.
  EXPECT_EQ(page.m_yearTally.size(), 7u);
  pagetest::SaveScreen("statistics_sources.png");
  EXPECT_GE(ColoursAlong(page.m_chart, 150, 30, 410), 3u);
  EXPECT_GE(ColoursAlong(page.m_chart, 150, 530, 910), 2u);
  page.DestroyWindow();
}

// At 800x600 the panel leaves a page of about 790 x 430: each pie's labels
// stay in its own half, so the divider between them stays whole.
TEST_F(StatisticsScreensTest, TheSourcePiesOnASmallScreen) {
  dlg_laiyuanfenxi page;
  ASSERT_TRUE(page.Create(dlg_laiyuanfenxi::IDD, Panel()));
  ::MoveWindow(progress_.Panel(), 0, 0, 790, 430, TRUE);
  CRect client;
  Panel()->GetClientRect(&client);
  page.MoveWindow(&client);
  SetDateCtrlText(&page.m_date, "2024-05-01");
  page.CountSources();
  page.UpdateCharts();
  pagetest::SaveScreen("statistics_sources_small.png");
  const int cw = page.m_chart.m_nCanvasWidth, ch = page.m_chart.m_nCanvasHeight;
  int broken = 0;
  for (int y = 20; y < ch - 5; ++y) broken += statstest::CanvasRgb(page.m_chart, cw / 2, y) != 0xC7C7C7;
  EXPECT_EQ(broken, 0);
  page.DestroyWindow();
}

TEST_F(StatisticsScreensTest, TheStaffPiesOfTheShop) {
  Dlg_YuanGongYeJi page;
  ASSERT_TRUE(page.Create(Dlg_YuanGongYeJi::IDD, Panel()));
  ShowOnPanel(page);
  SetDateCtrlText(&page.m_date, "2023-03-01");
  page.CountStaffOrders();
  ASSERT_GE(page.m_role.SelectString(-1, "门市"), 0);
  page.UpdateCharts();
  EXPECT_EQ(page.m_yearTally.roles[0].names.size(), 4u);
  pagetest::SaveScreen("statistics_staff.png");
  EXPECT_GE(ColoursAlong(page.m_chart, 150, 30, 410), 3u);
  page.DestroyWindow();
}

TEST_F(StatisticsScreensTest, TheLineChartOfOnePhotographer) {
  dlg_YingLouYeJi page;
  ASSERT_TRUE(page.Create(dlg_YingLouYeJi::IDD, Panel()));
  ShowOnPanel(page);
  SetDateCtrlText(&page.m_date, "2024-01-01");
  ASSERT_GE(page.m_staff.SelectString(-1, "摄影师*->陈摄影"), 0);
  page.CountOrders();
  page.UpdateChart();
  int orders = 0;
  for (int n : page.m_nMonthOrders) orders += n;
  int expected = 0;
  for (int i = 0; i < kRecords; ++i) expected += YearOf(i) == 2024 && PhotographerOf(i) == 0;
  EXPECT_EQ(orders, expected);
  pagetest::SaveScreen("statistics_results.png");
  bool marker = false;
  for (int y = 0; y < page.m_chart.m_nCanvasHeight && !marker; ++y)
    for (int x = 0; x < page.m_chart.m_nCanvasWidth && !marker; ++x)
      marker = statstest::CanvasRgb(page.m_chart, x, y) == 0xFFB0B0;
  EXPECT_TRUE(marker);
  page.DestroyWindow();
}

}  // namespace
