// The three statistics pages as they stand before their statistics: each
// on its template with its controls taken over, Enter and Esc swallowed,
// and the operations the main panel runs on each show callable.
#include <gtest/gtest.h>

#include "controls/tests/page_test_support.h"
#include "reports/individual_results_page.h"
#include "reports/source_analysis_page.h"
#include "reports/staff_comparison_page.h"

namespace {

template <class Page>
void ExpectAPageThatStaysOpen(Page& page, CWnd* parent) {
  ASSERT_TRUE(page.Create(Page::IDD, parent));
  EXPECT_EQ(page.GetDlgItem(IDC_STATS_CHART)->m_hWnd, page.m_chart.m_hWnd);
  EXPECT_EQ(page.GetDlgItem(IDC_STATS_DATE)->m_hWnd, page.m_date.m_hWnd);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(::IsWindow(page.m_hWnd));
  EXPECT_TRUE(page.IsWindowVisible());
  page.DestroyWindow();
}

TEST(StatisticsPages, StandOnTheirTemplatesWithTheirControls) {
  pagetest::PageHost host(0, 0, 800, 500);
  dlg_laiyuanfenxi sources;
  ExpectAPageThatStaysOpen(sources, host.Wnd());
  sources.CountSources();
  sources.UpdateCharts();

  dlg_YingLouYeJi results;
  ExpectAPageThatStaysOpen(results, host.Wnd());
  results.CountOrders();
  results.UpdateChart();

  Dlg_YuanGongYeJi staff;
  ExpectAPageThatStaysOpen(staff, host.Wnd());
  staff.CountStaffOrders();
  staff.UpdateCharts();
}

TEST(StatisticsPages, TheirLabelsAndSelectorsAreTheTemplatesControls) {
  pagetest::PageHost host(0, 0, 800, 500);
  dlg_YingLouYeJi results;
  ASSERT_TRUE(results.Create(dlg_YingLouYeJi::IDD, host.Wnd()));
  EXPECT_EQ(results.m_staff.m_hWnd, results.GetDlgItem(IDC_STATS_STAFF)->m_hWnd);
  CString text;
  results.m_yearLabel.GetWindowText(text);
  EXPECT_EQ(std::string(text), "选择年份");
  results.m_staffLabel.GetWindowText(text);
  EXPECT_EQ(std::string(text), "选择员工");

  Dlg_YuanGongYeJi staff;
  ASSERT_TRUE(staff.Create(Dlg_YuanGongYeJi::IDD, host.Wnd()));
  EXPECT_EQ(staff.m_role.m_hWnd, staff.GetDlgItem(IDC_STATS_ROLE)->m_hWnd);
  staff.m_roleLabel.GetWindowText(text);
  EXPECT_EQ(std::string(text), "选择职业");
  staff.m_dateLabel.GetWindowText(text);
  EXPECT_EQ(std::string(text), "选择年月");
}

}  // namespace
