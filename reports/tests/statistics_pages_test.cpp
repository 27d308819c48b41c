// The three statistics pages over a test database: what each counts, the
// selectors, the charts they draw, and the frame they share (resize, Enter
// and Esc, the counting pass behind the progress window).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/text_utils.h"
#include "controls/fit_to_text.h"
#include "controls/list_helpers.h"
#include "controls/tests/page_test_support.h"
#include "platform/kernel/clock.h"
#include "reports/individual_results_page.h"
#include "reports/line_chart.h"
#include "reports/source_analysis_page.h"
#include "reports/staff_comparison_page.h"
#include "reports/tests/statistics_fixture.h"

namespace {

using statstest::Record;
using statstest::Tally;
using statstest::TallyOf;

// Creates a page, checks that its chart and date members are attached to the template's own
// controls, and sends the commands that Enter and Esc produce in a dialog. MFC's default handlers
// for these call EndDialog, which hides a modeless dialog but leaves its window in place. IsWindow
// alone would therefore not notice a page that had closed, so visibility is checked too.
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

// The pages share one host, one after another; the helper destroys each page's window before the
// next is created.
TEST(StatisticsPages, StandOnTheirTemplatesAndEnterAndEscKeepThemOpen) {
  pagetest::PageHost host(0, 0, 800, 500);
  dlg_laiyuanfenxi sources;
  ExpectAPageThatStaysOpen(sources, host.Wnd());
  dlg_YingLouYeJi results;
  ExpectAPageThatStaysOpen(results, host.Wnd());
  Dlg_YuanGongYeJi staff;
  ExpectAPageThatStaysOpen(staff, host.Wnd());
}

TEST(StatisticsPages, TheirLabelsAndSelectorsAreTheTemplatesControls) {
  pagetest::PageHost host(0, 0, 800, 500);
  dlg_YingLouYeJi results;
  ASSERT_TRUE(results.Create(dlg_YingLouYeJi::IDD, host.Wnd()));
  // Equal handles show that the member wraps the control from the template and not a second
  // window. The captions below are read through members in the same way.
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

// The month pickers show their longest month whole: the text, from the
// picker's left padding on, ends before the spin buttons in the picker's
// own font.
TEST(StatisticsPages, TheMonthPickersShowDecemberWhole) {
  pagetest::PageHost host(0, 0, 800, 500);
  dlg_laiyuanfenxi sources;
  ASSERT_TRUE(sources.Create(dlg_laiyuanfenxi::IDD, host.Wnd()));
  Dlg_YuanGongYeJi staff;
  ASSERT_TRUE(staff.Create(Dlg_YuanGongYeJi::IDD, host.Wnd()));
  for (CDateTimeCtrl* picker : {&sources.m_date, &staff.m_date}) {
    // The picker is given a full date but shows only year and month, so the text to be measured is
    // "2026-12".
    SetDateCtrlText(picker, "2026-12-01");
    CString text;
    picker->GetWindowText(text);
    EXPECT_EQ(std::string(text), "2026-12");
    CClientDC dc(picker);
    // A new device context starts with the system font. Without the picker's own font selected,
    // the measured width would belong to other letters than those on screen.
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), reinterpret_cast<HFONT>(picker->SendMessage(WM_GETFONT)));
    const int textWidth = dc.GetTextExtent(text).cx;
    ::SelectObject(dc.GetSafeHdc(), old);
    CRect client;
    picker->GetClientRect(&client);
    // The 2 is the left padding and SM_CXVSCROLL the width taken by the spin buttons. What remains
    // of the client area must hold the text.
    EXPECT_LE(2 + textWidth, client.Width() - ::GetSystemMetrics(SM_CXVSCROLL)) << "client " << client.Width();
  }
}

// A picker beside a selector shares its row: the same top and the same
// height, the picker left of the selector.
TEST(StatisticsPages, APickerAndTheSelectorBesideItShareTheirRow) {
  pagetest::PageHost host(0, 0, 800, 500);
  dlg_YingLouYeJi results;
  ASSERT_TRUE(results.Create(dlg_YingLouYeJi::IDD, host.Wnd()));
  Dlg_YuanGongYeJi staff;
  ASSERT_TRUE(staff.Create(Dlg_YuanGongYeJi::IDD, host.Wnd()));
  struct Row {
    const char* page;
    CWnd* picker;
    CWnd* selector;
  } rows[] = {{"个人业绩", &results.m_date, &results.m_staff}, {"员工比拼", &staff.m_date, &staff.m_role}};
  for (const Row& row : rows) {
    // Both rectangles are in screen coordinates, so they can be compared directly.
    CRect picker, selector;
    row.picker->GetWindowRect(&picker);
    row.selector->GetWindowRect(&selector);
    EXPECT_EQ(picker.top, selector.top) << row.page;
    EXPECT_EQ(picker.Height(), selector.Height()) << row.page;
    EXPECT_LT(picker.right, selector.left) << row.page;
  }
}

// ---- customer sources ----

class SourceAnalysisTest : public statstest::StatisticsTest {
 protected:
  // The base class comes first, since the page is created on its panel and counts from its
  // database. The size of 1000 x 500 is the one the fixture's pie coordinates are worked out for;
  // a test that resizes the page has to choose its points with that in mind.
  void SetUp() override {
    StatisticsTest::SetUp();
    ASSERT_TRUE(page_.Create(dlg_laiyuanfenxi::IDD, Panel()));
    page_.MoveWindow(0, 0, 1000, 500);
  }
  // The reverse of SetUp: the page goes while the staff lists and the database are still there.
  void TearDown() override {
    page_.DestroyWindow();
    StatisticsTest::TearDown();
  }
  // Runs the two steps of a picked date directly. Counting has to come first, because UpdateCharts
  // draws from the tallies that CountSources leaves in the page.
  void Pick(const char* date) {
    SetDateCtrlText(&page_.m_date, date);
    page_.CountSources();
    page_.UpdateCharts();
  }
  dlg_laiyuanfenxi page_;
};

TEST_F(SourceAnalysisTest, AYearIsCountedFromTheStatisticsIndexAlone) {
  Add({{"婚博会", "2024-05-02"}});
  // The plan check reads the statement left in g_szSql, so nothing that runs another page query
  // may come between this line and the next.
  Pick("2024-05-01");
  statstest::ExpectYearCountedFromTheIndexAlone();
}

TEST_F(SourceAnalysisTest, StartsOnTheCurrentMonth) {
  SYSTEMTIME now{}, shown{};
  ::GetLocalTime(&now);
  page_.m_date.GetTime(&shown);
  EXPECT_EQ(shown.wYear, now.wYear);
  EXPECT_EQ(shown.wMonth, now.wMonth);
  // The picker offers no day, so the page pins it to the first whatever today is. A day such as
  // the 31st would not exist in every month.
  EXPECT_EQ(shown.wDay, 1);
  CString text;
  page_.m_date.GetWindowText(text);
  EXPECT_EQ(text.GetLength(), 7) << text.GetString();  // yyyy-MM
}

TEST_F(SourceAnalysisTest, EachChoiceOfARecordCountsInTheYearAndItsMonth) {
  // Sources are separated by '|', and each one counts. An empty part in front of the bar counts as
  // a nameless source, while one behind the last bar counts for nothing.
  Add({
      {"朋友介绍|网络", "2024-05-10"},
      {"", "2024-05-11"},            // no source: counts nowhere
      {"|网络", "2024-05-12"},       // a source without a name, and 网络
      {"网络|", "2024-05-13"},       // 网络 only
      {"婚纱展会", "2024-03-01"},    // another month: the year only
      {"报纸杂志", "2024-5"},        // no month of its own: the year only
      {"老客户介绍", "2023-05-01"},  // another year
  });
  // 网络 reaches 3 from the first, third and fourth records. The month loses 婚纱展会, dated in March,
  // and 报纸杂志, whose date "2024-5" matches the year but not "2024-05".
  Pick("2024-05-01");
  // In GBK byte order: the nameless source first.
  EXPECT_EQ(TallyOf(page_.m_yearTally),
            (Tally{{"", 1}, {"报纸杂志", 1}, {"婚纱展会", 1}, {"朋友介绍", 1}, {"网络", 3}}));
  EXPECT_EQ(TallyOf(page_.m_monthTally), (Tally{{"", 1}, {"朋友介绍", 1}, {"网络", 3}}));
}

TEST_F(SourceAnalysisTest, TheNeverEnteredDateCountsOnlyIn1940) {
  Add({{"路过", "1940-01-01"}, {"网络", "2024-01-05"}});
  Pick("1940-01-01");
  EXPECT_EQ(TallyOf(page_.m_yearTally), (Tally{{"路过", 1}}));
  EXPECT_EQ(TallyOf(page_.m_monthTally), (Tally{{"路过", 1}}));
  // The date is matched like another: February keeps the year's one record but has none of its
  // own.
  Pick("1940-02-01");
  EXPECT_EQ(TallyOf(page_.m_yearTally), (Tally{{"路过", 1}}));
  EXPECT_TRUE(page_.m_monthTally.empty());
}

TEST_F(SourceAnalysisTest, AYearBefore1933CountsNothingAndShowsTwoEmptyPies) {
  // Records exist for the picked month, so empty tallies can only come from the limit on the year
  // and not from a lack of data.
  Add({{"网络", "1932-05-01"}, {"路过", "1932-05-02"}});
  // Watching starts just before the count, so the list of visible steps covers this count alone.
  progress_.Watch();
  Pick("1932-05-01");
  progress_.StopWatching();
  EXPECT_TRUE(page_.m_yearTally.empty());
  EXPECT_TRUE(page_.m_monthTally.empty());
  EXPECT_TRUE(progress_.VisibleSteps().empty());
  // An empty outlined face on each side.
  using namespace statstest;
  for (int x : {kYearPieX, kMonthPieX})
    for (int y : {kUpperFaceY, kLowerFaceY})
      EXPECT_EQ(CanvasRgb(page_.m_chart, x, y), kCanvas) << x << "," << y;
}

TEST_F(SourceAnalysisTest, TwoSourcesShareThePieInByteOrder) {
  // One record each gives two slices of 180 degrees. Both dates are in May, so the month's pie is
  // divided like the year's.
  Add({{"网络", "2024-05-01"}, {"朋友介绍", "2024-05-02"}});
  Pick("2024-05-01");
  // 朋友介绍 first: the lower half, from three o'clock round to nine.
  using namespace statstest;
  EXPECT_EQ(CanvasRgb(page_.m_chart, kYearPieX, kLowerFaceY), kFirstFace);
  EXPECT_EQ(CanvasRgb(page_.m_chart, kYearPieX, kUpperFaceY), kSecondFace);
  EXPECT_EQ(CanvasRgb(page_.m_chart, kMonthPieX, kUpperFaceY), kSecondFace);
}

TEST_F(SourceAnalysisTest, APickedDateCountsAndDrawsAtOnce) {
  Add({{"网络", "2024-05-01"}, {"路过", "2023-05-01"}});
  SetDateCtrlText(&page_.m_date, "2023-05-01");
  // Sends the page the notification a picker sends its parent when the user changes the date. The
  // test calls neither CountSources nor UpdateCharts, so the tally and the canvas must both come
  // from the page's handler.
  NMHDR changed{page_.m_date.m_hWnd, IDC_STATS_DATE, static_cast<UINT>(DTN_DATETIMECHANGE)};
  page_.SendMessage(WM_NOTIFY, IDC_STATS_DATE, reinterpret_cast<LPARAM>(&changed));
  EXPECT_EQ(TallyOf(page_.m_yearTally), (Tally{{"路过", 1}}));
  EXPECT_EQ(page_.m_chart.m_nCanvasWidth, 1000);
}

// At 800x600 the page is about 790 x 430: a year of two halves puts a
// label at twelve o'clock, under 全年情况, and a month of one source its
// label at nine o'clock, left of the right-hand pie. Neither reaches the
// headings' rows or the other half: the rows down to the headings' lowest
// ink show what they show without data, and the divider stays whole.
TEST_F(SourceAnalysisTest, TheLabelsKeepClearOfTheHeadingsAndOfTheOtherHalf) {
  const int cw = 790, ch = 430;
  page_.MoveWindow(0, 0, cw, ch);
  // Collects the canvas row by row from the top down to, but not including, `bottom`. Two such
  // lists are equal only if every pixel in those rows is.
  auto rows = [&](int bottom) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < bottom; ++y)
      for (int x = 0; x < cw; ++x) pixels.push_back(statstest::CanvasRgb(page_.m_chart, x, y));
    return pixels;
  };
  Pick("2023-05-01");  // nothing counted: the headings alone
  // Finds the row below the lowest black pixel: ink ending at y = 44 gives 45, and rows(45) then
  // covers rows 0 to 44. The search stops at 70 so that nothing further down the page is taken for
  // a heading.
  int inkBottom = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < cw; ++x)
      if (statstest::CanvasRgb(page_.m_chart, x, y) == 0) inkBottom = y + 1;
  // Without this check, a picture with no headings would give an empty or very short strip, and
  // the comparison below would pass without proving anything.
  ASSERT_GT(inkBottom, 40);
  const std::vector<uint32_t> headings = rows(inkBottom);

  // One record in May and one in January: the year gets two equal halves and May a single source,
  // the two cases that put labels closest to the headings and the divider.
  Add({{"网络", "2024-05-01"}, {"朋友介绍", "2024-01-02"}});
  Pick("2024-05-01");
  ASSERT_EQ(TallyOf(page_.m_yearTally), (Tally{{"朋友介绍", 1}, {"网络", 1}}));
  ASSERT_EQ(TallyOf(page_.m_monthTally), (Tally{{"网络", 1}}));
  // Compared inside EXPECT_TRUE, so a failure does not print tens of thousands of pixel values as
  // EXPECT_EQ might.
  EXPECT_TRUE(rows(inkBottom) == headings);
  // Counts the pixels in column 790 / 2 = 395 that are not the divider's grey, from y = 20 to 424.
  // A label reaching across from either half would show up here.
  int broken = 0;
  for (int y = 20; y < ch - 5; ++y) broken += statstest::CanvasRgb(page_.m_chart, cw / 2, y) != 0xC7C7C7;
  EXPECT_EQ(broken, 0);
}

// ---- the frame ----

TEST_F(SourceAnalysisTest, AResizeStretchesThePictureAndRedrawsWithoutCounting) {
  Add({{"网络", "2024-05-01"}, {"朋友介绍", "2024-05-02"}});
  Pick("2024-05-01");
  // With the records gone and a marker in g_szSql, a recount would give itself away twice: by
  // empty tallies and by an overwritten statement.
  Run("delete from list");
  std::strcpy(g_szSql, "untouched");
  page_.MoveWindow(0, 0, 1000, 520);
  CRect picture;
  page_.m_chart.GetWindowRect(&picture);
  // GetWindowRect gives screen coordinates; the expected rectangle is relative to the page.
  page_.ScreenToClient(&picture);
  EXPECT_EQ(picture, CRect(0, 0, 1000, 520));
  EXPECT_EQ(page_.m_chart.m_nCanvasWidth, 1000);
  EXPECT_EQ(page_.m_chart.m_nCanvasHeight, 520);
  EXPECT_STREQ(g_szSql, "untouched");
  EXPECT_EQ(TallyOf(page_.m_yearTally), (Tally{{"朋友介绍", 1}, {"网络", 1}}));
  // The picture was drawn again from the old tallies, so the second source still fills the upper
  // half.
  EXPECT_EQ(statstest::CanvasRgb(page_.m_chart, statstest::kYearPieX, statstest::kUpperFaceY),
            statstest::kSecondFace);
}

TEST_F(SourceAnalysisTest, ANarrowPageDrawsNoPie) {
  Add({{"网络", "2024-05-01"}});
  Pick("2024-05-01");
  // The widths shrink to nothing. At 0 there is no pixel to look at, and the step only shows that
  // drawing copes with an empty page.
  for (int width : {240, 200, 60, 0}) {
    page_.MoveWindow(0, 0, width, 300);
    page_.UpdateCharts();
    // Only the white canvas, the divider and the headings.
    if (width > 0) {
      // A month or year with one source is a full pie in the first colour, so that colour at this
      // point would mean a pie had been drawn.
      EXPECT_NE(statstest::CanvasRgb(page_.m_chart, 30, 150), statstest::kFirstFace) << width;
    }
  }
}

// A count done within a moment shows no progress window and handles no
// message meanwhile (tally_pass_test.cpp times a long one); the clock
// stands still here, so the count takes no time at all.
TEST_F(SourceAnalysisTest, AQuickCountShowsNoProgressWindow) {
  for (int i = 0; i < 30; ++i) Add({"网络", "2024-05-01"});
  // The destructor puts the real clock back even if the test leaves early, so that later tests do
  // not run with a clock that stands still.
  struct StillClock {
    StillClock() { platform::FakeClock::Enable({2024, 5, 3, 10, 9, 0, 0, 0}); }
    ~StillClock() { platform::FakeClock::Disable(); }
  } still;
  // Starts after the thirty records are in, so only the count itself is observed.
  progress_.Watch();
  Pick("2024-05-01");
  progress_.StopWatching();
  EXPECT_EQ(TallyOf(page_.m_yearTally), (Tally{{"网络", 30}}));
  EXPECT_EQ(TallyOf(page_.m_monthTally), (Tally{{"网络", 30}}));
  EXPECT_TRUE(progress_.VisibleSteps().empty());
  EXPECT_FALSE(progress_.Dialog()->IsWindowVisible());
  // The panel must still accept input after the count.
  EXPECT_TRUE(::IsWindowEnabled(progress_.Panel()));
}

// ---- staff comparison ----

class StaffComparisonTest : public statstest::StatisticsTest {
 protected:
  static constexpr int kShop = 0, kPhotographer = 3, kFitter = 9;
  // The page takes its roles from the staff lists when it is made.
  void Create() {
    page = std::make_unique<Dlg_YuanGongYeJi>();
    ASSERT_TRUE(page->Create(Dlg_YuanGongYeJi::IDD, Panel()));
    page->MoveWindow(0, 0, 1000, 500);
  }
  // The page may be missing if a test stopped before making it. It is destroyed before the base
  // class frees the staff lists.
  void TearDown() override {
    if (page) page->DestroyWindow();
    page.reset();
    StatisticsTest::TearDown();
  }
  // Counts and then draws, as choosing a month does; the picture shows the role currently
  // selected.
  void Count(const char* date) {
    SetDateCtrlText(&page->m_date, date);
    page->CountStaffOrders();
    page->UpdateCharts();
  }
  void PickRole(const char* caption) {
    // SelectString returns a negative value when no entry matches, and it does not send
    // CBN_SELCHANGE. The message is therefore sent by hand below, to reach the page's handler as a
    // user's choice would.
    ASSERT_GE(page->m_role.SelectString(-1, caption), 0);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STATS_ROLE, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(page->m_role.m_hWnd));
  }
  std::unique_ptr<Dlg_YuanGongYeJi> page;
};

TEST_F(StaffComparisonTest, ANameInTwoRolesCountsInBothAndBlankNamesNowhere) {
  Create();
  // The sources are empty throughout, which must not matter here: staff are counted by the names
  // in their role columns. A single blank counts as no name, just like an empty string.
  Add({
      {"", "2024-05-02", {{"门市", "张三"}, {"摄影师", "张三"}}},
      {"", "2024-05-03", {{"门市", " "}, {"摄影师", ""}}},
      {"", "2024-04-01", {{"门市", "李四"}}},
      {"", "2024-5", {{"门市", "王五"}}},  // no month of its own: the year only
      {"", "2023-05-01", {{"门市", "张三"}}},
  });
  Count("2024-05-01");
  auto names = [](const RoleTally& role) { return TallyOf(role.names); };
  // 王五 has the date "2024-5" and 李四 one in April, so both are in the year but not in the month. 张三
  // appears once in each of two roles, and the record from 2023 adds nothing.
  EXPECT_EQ(names(page->m_yearTally.roles[kShop]), (Tally{{"李四", 1}, {"王五", 1}, {"张三", 1}}));
  EXPECT_EQ(names(page->m_monthTally.roles[kShop]), (Tally{{"张三", 1}}));
  EXPECT_EQ(names(page->m_yearTally.roles[kPhotographer]), (Tally{{"张三", 1}}));
  EXPECT_EQ(names(page->m_monthTally.roles[kPhotographer]), (Tally{{"张三", 1}}));
  // The tally carries the name of its role's table, which confirms that index 3 is the
  // photographer.
  EXPECT_STREQ(page->m_yearTally.roles[kPhotographer].table.GetString(), "摄影师");
}

// Each count starts from nothing: a name counted in one period is counted
// afresh in the next.
TEST_F(StaffComparisonTest, EachCountStartsFromNothing) {
  Create();
  Add({
      {"", "2024-05-02", {{"门市", "张三"}}},
      {"", "2024-05-03", {{"门市", "张三"}, {"摄影师", "李四"}}},
      {"", "2023-04-01", {{"门市", "张三"}}},
  });
  // The first case comes back as the third. If counts were carried over, 张三 would read 3 in the
  // second case instead of 1.
  struct Case {
    const char* picked;
    Tally year, month, photographer;
  } cases[] = {
      {"2024-05-01", {{"张三", 2}}, {{"张三", 2}}, {{"李四", 1}}},
      {"2023-04-01", {{"张三", 1}}, {{"张三", 1}}, {}},
      {"2024-05-01", {{"张三", 2}}, {{"张三", 2}}, {{"李四", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked);
    Count(c.picked);
    EXPECT_EQ(TallyOf(page->m_yearTally.roles[kShop].names), c.year);
    EXPECT_EQ(TallyOf(page->m_monthTally.roles[kShop].names), c.month);
    EXPECT_EQ(TallyOf(page->m_yearTally.roles[kPhotographer].names), c.photographer);
  }
}

TEST_F(StaffComparisonTest, AYearIsCountedFromTheStatisticsIndexAlone) {
  Create();
  Add({{"", "2024-05-02", {{"门市", "张三"}}}});
  Count("2024-05-01");
  // Checks the result along with the plan, since an index that gave wrong counts would be no use.
  // The plan is that of the last statement run, so it has to be examined right after this count.
  EXPECT_EQ(TallyOf(page->m_yearTally.roles[kShop].names), (Tally{{"张三", 1}}));
  statstest::ExpectYearCountedFromTheIndexAlone();
}

TEST_F(StaffComparisonTest, TheSelectorSortsTheRolesAndARoleChangeOnlyRedraws) {
  Create();
  // One entry for each staff list. The selector is sorted, so its positions are not the role
  // indexes: 化妆师 stands at 0 there, while role 0 is 门市. The page has to translate the selection
  // before it looks up a tally.
  EXPECT_EQ(page->m_role.GetCount(), 10);
  EXPECT_EQ(page->m_role.GetCurSel(), 0);
  CString first;
  page->m_role.GetWindowText(first);
  EXPECT_STREQ(first.GetString(), "化妆师");

  Add({{"", "2024-05-01", {{"门市", "李四"}}}, {"", "2024-05-02", {{"门市", "张三"}, {"摄影师", "张三"}}}});
  Count("2024-05-01");
  // Removes the records and marks g_szSql, so a role change that counted again would find nothing
  // and overwrite the marker.
  Run("delete from list");
  std::strcpy(g_szSql, "untouched");
  using namespace statstest;
  progress_.Watch();
  PickRole("门市");
  // 李四 below, 张三 above.
  EXPECT_EQ(CanvasRgb(page->m_chart, kYearPieX, kLowerFaceY), kFirstFace);
  EXPECT_EQ(CanvasRgb(page->m_chart, kYearPieX, kUpperFaceY), kSecondFace);
  PickRole("摄影师");
  // 张三 is the only photographer, so one slice in the first colour fills the pie and the upper
  // point changes from the second colour to the first.
  EXPECT_EQ(CanvasRgb(page->m_chart, kYearPieX, kUpperFaceY), kFirstFace);
  progress_.StopWatching();
  EXPECT_TRUE(progress_.VisibleSteps().empty());
  EXPECT_STREQ(g_szSql, "untouched");
}

TEST_F(StaffComparisonTest, ARoleWithoutNamesShowsTwoEmptyPies) {
  Create();
  // Another role does have names in this month, so a pie that still showed them after the change
  // of role would be noticed.
  Add({{"", "2024-05-01", {{"门市", "李四"}}}, {"", "2024-05-02", {{"门市", "张三"}}}});
  Count("2024-05-01");
  PickRole("试装师");
  EXPECT_TRUE(page->m_yearTally.roles[kFitter].names.empty());
  using namespace statstest;
  for (int x : {kYearPieX, kMonthPieX})
    for (int y : {kUpperFaceY, kLowerFaceY})
      EXPECT_EQ(CanvasRgb(page->m_chart, x, y), kCanvas) << x << "," << y;
}

TEST_F(StaffComparisonTest, WithoutStaffListsThePageCountsNothing) {
  FreeStaffLists(g_pStaffLists);
  // Cleared so that the page finds no lists and TearDown does not free the same array twice.
  g_pStaffLists = nullptr;
  Create();
  Add({{"", "2024-05-01", {{"门市", "李四"}}}});
  // The database does hold a name for this month; without lists the page has no role to count it
  // under, and the call must still return normally.
  Count("2024-05-01");
  EXPECT_EQ(page->m_role.GetCount(), 0);
  for (const RoleTally& role : page->m_yearTally.roles) EXPECT_TRUE(role.names.empty());
}

// ---- individual results ----

class IndividualResultsTest : public statstest::StatisticsTest {
 protected:
  static constexpr int kShop = 0, kPhotographer = 3, kFitter = 9;
  void Create() {
    ASSERT_TRUE(page_.Create(dlg_YingLouYeJi::IDD, Panel()));
    page_.MoveWindow(0, 0, 1000, 500);
  }
  void TearDown() override {
    // A test that failed before Create() leaves no window to destroy.
    if (page_.GetSafeHwnd()) page_.DestroyWindow();
    StatisticsTest::TearDown();
  }
  // Picks the year and the entry, as the user does, and returns the counts.
  std::vector<int> Count(const char* date, const char* entry) {
    SetDateCtrlText(&page_.m_date, date);
    // A null entry leaves the selector as it is, for the test in which it has nothing to select.
    if (entry) {
      EXPECT_GE(page_.m_staff.SelectString(-1, entry), 0) << entry;
    }
    page_.CountOrders();
    page_.UpdateChart();
    // Copies the twelve counters, January first, so the result stays valid when the page counts
    // again.
    return std::vector<int>(page_.m_nMonthOrders, page_.m_nMonthOrders + 12);
  }
  static std::vector<int> Months(std::initializer_list<std::pair<int, int>> counts) {
    std::vector<int> v(12, 0);
    // Months are given from 1 and stored from 0: {{1, 2}, {3, 1}} becomes 2, 0, 1 and nine more
    // zeros.
    for (auto [month, n] : counts) v[month - 1] = n;
    return v;
  }
  dlg_YingLouYeJi page_;
};

TEST_F(IndividualResultsTest, TheSelectorListsTheLastRoleFirstAndSelectsTheFirstEntry) {
  SetNames(kShop, {"A1", "A2"});
  SetNames(kPhotographer, {"P1"});
  SetNames(kFitter, {"T1", "T2"});
  Create();
  std::string entries;
  for (int i = 0; i < page_.m_staff.GetCount(); ++i) {
    CString text;
    page_.m_staff.GetLBText(i, text);
    entries += std::string(text.GetString()) + " ";
  }
  // Roles run from the highest index down, 9, 3, 0, while the names within a role keep their
  // order. Roles without names add no entry.
  EXPECT_EQ(entries, "试装师*->T1 试装师*->T2 摄影师*->P1 门市*->A1 门市*->A2 ");
  EXPECT_EQ(page_.m_staff.GetCurSel(), 0);
}

// Staff added or removed after the page was made are offered when the page
// is shown again; the member picked stays picked while still listed.
TEST_F(IndividualResultsTest, TheSelectorFollowsTheStaffListsWhenShown) {
  SetNames(kPhotographer, {"P1", "P2"});
  Create();
  ASSERT_GE(page_.m_staff.SelectString(-1, "摄影师*->P2"), 0);
  auto entries = [&] {
    std::string all;
    for (int i = 0; i < page_.m_staff.GetCount(); ++i) {
      CString text;
      page_.m_staff.GetLBText(i, text);
      all += std::string(text.GetString()) + " ";
    }
    return all;
  };
  auto picked = [&] {
    CString text;
    page_.m_staff.GetWindowText(text);
    return std::string(text.GetString());
  };
  // The steps add up: SetNames replaces the names of one role, and the other lists stay as the
  // earlier steps left them.
  struct Step {
    const char* what;
    int list;
    std::vector<const char*> names;
    std::string entries, picked;
  } steps[] = {
      {"a shop assistant added", kShop, {"A1"}, "摄影师*->P1 摄影师*->P2 门市*->A1 ", "摄影师*->P2"},
      {"a fitter added", kFitter, {"T1"}, "试装师*->T1 摄影师*->P1 摄影师*->P2 门市*->A1 ", "摄影师*->P2"},
      {"the picked one removed", kPhotographer, {"P1"}, "试装师*->T1 摄影师*->P1 门市*->A1 ", "试装师*->T1"},
  };
  // P2 stands at position 1, then moves to 2 when the fitter is put in front, so the selection has
  // to be kept by its text and not by its position. Once P2 is gone, the first entry is selected
  // instead.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    SetNames(s.list, s.names);
    page_.FillStaffSelector();
    EXPECT_EQ(entries(), s.entries);
    EXPECT_EQ(picked(), s.picked);
  }
}

TEST_F(IndividualResultsTest, CountsTheNameInItsRolesColumnPerMonth) {
  // The same name in two roles: only the role in the chosen entry says which column is searched.
  // O'Neil brings a quote that must not end the SQL string.
  SetNames(kShop, {"张三"});
  SetNames(kPhotographer, {"张三", "O'Neil"});
  Create();
  Add({
      {"", "2024-01-05", {{"摄影师", "张三"}}},
      {"", "2024-01-20", {{"摄影师", "张三"}}},
      {"", "2024-03-01", {{"摄影师", "张三"}}},
      {"", "2024-13-01", {{"摄影师", "张三"}}},  // no such month
      {"", "2024-xx", {{"摄影师", "张三"}}},     // no date
      {"", "2023-05-01", {{"摄影师", "张三"}}},
      {"", "2024-02-01", {{"门市", "张三"}}},
      {"", "2024-06-01", {{"摄影师", "O'Neil"}}},
      {"", "2024-06-02", {{"摄影师", "O'Neil"}}},
  });
  // January has the 5th and the 20th, March one record. The impossible month 13 and the date
  // "2024-xx" belong to the picked year but are counted in no month, and the February record is
  // under 门市.
  EXPECT_EQ(Count("2024-01-01", "摄影师*->张三"), Months({{1, 2}, {3, 1}}));
  EXPECT_EQ(page_.m_title, AnsiToWide("张三 2024"));
  EXPECT_EQ(Count("2024-01-01", "门市*->张三"), Months({{2, 1}}));
  EXPECT_EQ(Count("2024-01-01", "摄影师*->O'Neil"), Months({{6, 2}}));
  EXPECT_EQ(Count("2023-01-01", "摄影师*->张三"), Months({{5, 1}}));
}

TEST_F(IndividualResultsTest, PickingAMemberOrAYearCountsAtOnce) {
  SetNames(kPhotographer, {"张三", "李四"});
  Create();
  Add({{"", "2024-03-05", {{"摄影师", "李四"}}}, {"", "2023-04-05", {{"摄影师", "李四"}}}});
  SetDateCtrlText(&page_.m_date, "2024-01-01");
  ASSERT_GE(page_.m_staff.SelectString(-1, "摄影师*->李四"), 0);
  // Selecting from code sends no CBN_SELCHANGE, so the message is sent here as the control would
  // send it. The count that follows has to come from the page's own handler.
  page_.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STATS_STAFF, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(page_.m_staff.m_hWnd));
  // Index 2 is March, the month of 李四's order in 2024.
  EXPECT_EQ(page_.m_nMonthOrders[2], 1);
  SetDateCtrlText(&page_.m_date, "2023-01-01");
  NMHDR changed{page_.m_date.m_hWnd, IDC_STATS_DATE, static_cast<UINT>(DTN_DATETIMECHANGE)};
  page_.SendMessage(WM_NOTIFY, IDC_STATS_DATE, reinterpret_cast<LPARAM>(&changed));
  // The new year's count replaces the old one: March falls back to 0, and April, at index 3, gets
  // the order from 2023.
  EXPECT_EQ(page_.m_nMonthOrders[2], 0);
  EXPECT_EQ(page_.m_nMonthOrders[3], 1);
  EXPECT_EQ(page_.m_title, AnsiToWide("李四 2023"));
}

TEST_F(IndividualResultsTest, TheNeverEnteredDateCountsInJanuaryOf1940) {
  SetNames(kPhotographer, {"张三"});
  Create();
  Add({{"", "1940-01-01", {{"摄影师", "张三"}}}});
  // June is picked but the order appears under January, because this page takes only the year from
  // its picker.
  EXPECT_EQ(Count("1940-06-01", "摄影师*->张三"), Months({{1, 1}}));
  EXPECT_EQ(Count("2024-06-01", "摄影师*->张三"), Months({}));
}

TEST_F(IndividualResultsTest, AnEmptySelectorCountsNothing) {
  Create();
  // A matching record exists, yet with no staff names listed there is no entry and so nobody to
  // count for.
  Add({{"", "2024-01-05", {{"摄影师", "张三"}}}});
  EXPECT_EQ(page_.m_staff.GetCount(), 0);
  progress_.Watch();
  EXPECT_EQ(Count("2024-01-01", nullptr), Months({}));
  progress_.StopWatching();
  EXPECT_TRUE(progress_.VisibleSteps().empty());
}

TEST_F(IndividualResultsTest, TheChartFollowsThePageEvenWhileHidden) {
  SetNames(kPhotographer, {"张三"});
  Create();
  Add({{"", "2024-01-05", {{"摄影师", "张三"}}}});
  Count("2024-01-01", "摄影师*->张三");
  // A hidden window is still resized, so the page has to redraw then and not wait until it is
  // shown.
  page_.ShowWindow(SW_HIDE);
  page_.MoveWindow(0, 0, 700, 400);
  EXPECT_EQ(page_.m_chart.m_nCanvasWidth, 700);
  EXPECT_EQ(page_.m_chart.m_nCanvasHeight, 400);
  // The January marker of the one order, at the top of a one-step scale.
  CLineChart chart;
  // Rebuilds the expected chart, with January at 1 and the other months at 0, to ask LayOut for
  // the marker's position instead of writing it down as fixed numbers. The last two arguments are
  // the page's new size; had the page kept its old picture, the marker would lie elsewhere.
  for (int m = 1; m <= 12; ++m) chart.AddItem(u"m", m == 1 ? 1 : 0);
  const LineChartLayout l = chart.LayOut(0, 20, 700, 400);
  EXPECT_EQ(statstest::CanvasRgb(page_.m_chart, static_cast<int>(l.pointX[0]), static_cast<int>(l.pointY[0])),
            0xFFB0B0u);
}

}  // namespace
