// The customer search pane: its field box, the keyword row, the default
// range, the statement it runs and the accumulation of conditions; and the
// date texts it and the coverage search build on.
#include "records/customer_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/db_manager.h"
#include "controls/fit_to_text.h"
#include "controls/list_helpers.h"
#include "records/date_texts.h"
#include "records/tests/customer_page_fixture.h"

namespace {

using recordtest::AddCustomer;

// Drives the search pane the way a user would: the helpers fill its controls and send it the
// WM_COMMAND messages those controls would send, and the tests then read the statement, the
// conditions, the list and the boxes.
class CustomerSearchTest : public recordtest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Open();
    pane_ = page_->m_pSearchPane;
    // A fatal failure in SetUp skips the test body, so tests and helpers use pane_ without
    // checking it.
    ASSERT_NE(pane_, nullptr);
  }
  // SetCurSel sends no CBN_SELCHANGE, so the message is sent by hand; without it the pane would
  // not lay out its keyword row for the new field.
  void Choose(const char* caption) {
    const int i = pane_->m_field.FindStringExact(-1, caption);
    ASSERT_GE(i, 0) << caption;
    pane_->m_field.SetCurSel(i);
    pane_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LISTFIND_FIELD, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pane_->m_field.m_hWnd));
  }
  // Leaves the date range alone: a test that doesn't call Range searches the range the pane opened
  // with, so its rows need a date inside that. The field is chosen first, as its handler may
  // change the keyword row.
  void Search(const char* caption, const char* keyword, bool inResults = false, const char* op = "=") {
    Choose(caption);
    pane_->m_keyword.SetWindowText(keyword);
    pane_->m_inResults.SetCheck(inResults ? BST_CHECKED : BST_UNCHECKED);
    pane_->m_operator.SetCurSel(pane_->m_operator.FindStringExact(-1, op));
    ModalPress(IDOK);
  }
  // SendMessage returns only after the handler has run, so results can be checked on the next
  // line.
  void ModalPress(int id) {
    pane_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(pane_->m_hWnd, id)));
  }
  void Range(const char* from, const char* to) {
    SetDateCtrlText(&pane_->m_from, from);
    SetDateCtrlText(&pane_->m_to, to);
  }
  // The 客户编号 of the listed rows, each followed by a blank, sorted.
  std::string Found() {
    // The statement has no order by, so sorting makes the result independent of row order. It is a
    // byte sort: digits, then capitals, then small letters. An empty list gives an empty string.
    std::vector<std::string> numbers;
    for (int r = 0; r < List().GetItemCount(); ++r) numbers.push_back(List().GetItemText(r, 1).GetString());
    std::sort(numbers.begin(), numbers.end());
    std::string s;
    for (const auto& n : numbers) s += n + " ";
    return s;
  }
  // In the pane's client coordinates, so the result doesn't depend on where the page stands on the
  // screen.
  CRect Placed(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    pane_->ScreenToClient(&r);
    return r;
  }
  dlg_listfindok* pane_ = nullptr;
};

TEST_F(CustomerSearchTest, TheStatementTakesTheRangeWithBothEndsAndFindsTheKeywordAnywhere) {
  // One row on each end of the range, then one inside it whose number has 1 and 2 but not 12
  // together, then one that matches but lies a day too early.
  for (const auto& [number, date] : std::vector<std::pair<const char*, const char*>>{
           {"A120", "2026-04-07"}, {"312", "2026-05-07"}, {"1-2", "2026-05-01"}, {"120", "2026-04-06"}})
    AddCustomer({{"客户编号", number}, {"咨询日期", date}, {"拍摄日期", "2026-01-01"}});
  Range("2026-04-07", "2026-05-07");
  // The blanks around the keyword must not reach the statement, which looks for '%12%'.
  Search("客户编号", " 12 ");
  EXPECT_STREQ(g_szSql,
               "select distinct  * from list where (cdate(咨询日期)>=cdate('2026-04-07')) and "
               "(cdate(咨询日期)<=cdate('2026-05-07'))  and 客户编号 like '%12%' ");
  EXPECT_EQ(Found(), "312 A120 ");
  // By shooting date the same range finds nobody.
  pane_->CheckRadioButton(IDC_LISTFIND_BY_ORDER_DATE, IDC_LISTFIND_BY_SHOOT_DATE, IDC_LISTFIND_BY_SHOOT_DATE);
  // CheckRadioButton only moves the mark; the click message makes the pane change the group's
  // caption.
  ModalPress(IDC_LISTFIND_BY_SHOOT_DATE);
  CString group;
  pane_->m_dateGroup.GetWindowText(group);
  EXPECT_STREQ(group, "拍摄日期");
  // The keyword and range still stand from the search above, but both matching rows have the
  // shooting date 2026-01-01, before the range.
  ModalPress(IDOK);
  EXPECT_EQ(Found(), "");
}

TEST_F(CustomerSearchTest, NumberFieldsCompareWithTheOperatorAndAnApostropheIsFound) {
  AddCustomer({{"客户编号", "big"}, {"咨询日期", "2026-05-01"}, {"前后期总额", "6000"}});
  AddCustomer({{"客户编号", "small"}, {"咨询日期", "2026-05-01"}, {"前后期总额", "0"}});
  // The doubled apostrophe is SQL's way of writing one inside a text; the stored value is O'Neil,
  // as the searches below show.
  AddCustomer({{"客户编号", "O''Neil"}, {"咨询日期", "2026-05-01"}, {"先生姓名", "O''Neil"}});
  Search("前后期总额", "5000", false, ">");
  EXPECT_NE(std::string(g_szSql).find(" and 前后期总额>5000 "), std::string::npos) << g_szSql;
  EXPECT_EQ(Found(), "big ");
  // A keyword that is no number is compared as 0. That finds the row with 0 and also the O'Neil
  // row, which was added without an amount.
  Search("前后期总额", "abc", false, "=");
  EXPECT_NE(std::string(g_szSql).find(" and 前后期总额=0 "), std::string::npos) << g_szSql;
  EXPECT_EQ(Found(), "O'Neil small ");
  Search("先生姓名", "O'Neil");
  EXPECT_EQ(Found(), "O'Neil ");
}

TEST_F(CustomerSearchTest, InResultsNarrowsAndASearchWithoutItForgets) {
  const struct {
    const char* number;
    const char* shop;
    const char* photographer;
  } rows[] = {{"both", "东店", "老王"}, {"shop", "东店", "小李"}, {"photo", "西店", "老王"}};
  for (const auto& r : rows)
    AddCustomer({{"客户编号", r.number}, {"咨询日期", "2026-05-01"}, {"门市", r.shop}, {"摄影师", r.photographer}});
  // With no earlier conditions, searching in the results is the same as a plain search.
  Search("门市", "东店", true);
  EXPECT_EQ(Found(), "both shop ");
  Search("摄影师", "老王", true);
  EXPECT_EQ(Found(), "both ");
  // The row "photo" comes back although the shop condition had excluded it: without the check mark
  // the new condition replaces the collected ones.
  Search("摄影师", "老王", false);
  EXPECT_EQ(Found(), "both photo ");
  EXPECT_STREQ(pane_->m_strConditions, " and 摄影师 like '%老王%' ");
}

// A search over the list's cap leaves the list empty after its box: the
// totals line says so, not the previous list's count and sums.
TEST_F(CustomerSearchTest, AfterTheCapsBoxTheTotalsSayWhatTheEmptyListShows) {
  AddCustomer({{"客户编号", "k"}, {"咨询日期", "2026-05-01"}, {"订金", "100"}});
  Search("客户编号", "k");
  ASSERT_EQ(List().GetItemCount(), 1);
  ASSERT_EQ(Totals(), "记录总数:1      已付款总额:100      套系金总额:0      后期总额:0      前后期总额:0");
  // Each pass doubles the table, and rows keeps step with its size. The loop ends at the first
  // power of two above the cap: a cap of 4 would give 1, 2, 4, 8.
  for (int rows = 1; rows <= kLoadQueryMaxRows; rows *= 2) {
    g_pDb->Execute("insert into list (客户编号,咨询日期,订金) select 客户编号,咨询日期,订金 from list");
    ASSERT_TRUE(g_pDb->LastSucceeded());
  }
  Search("客户编号", "k");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"部分记录没有显示,请缩减您的查询范围!"});
  EXPECT_EQ(List().GetItemCount(), 0);
  EXPECT_EQ(Totals(), "记录总数:0      已付款总额:0      套系金总额:0      后期总额:0      前后期总额:0");
}

TEST_F(CustomerSearchTest, AStatementTooLongIsRefusedAndKeepsTheConditions) {
  AddCustomer({{"客户编号", "a"}, {"咨询日期", "2026-05-01"}, {"门市", "东店"}});
  Search("门市", "东店", true);
  EXPECT_EQ(Found(), "a ");
  Search("先生姓名", std::string(3000, 'x').c_str(), true);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"查询条件太长,请减少条件后再查!"});
  // The refused condition is not added, so the next search in the results still narrows from the
  // shop alone.
  EXPECT_STREQ(pane_->m_strConditions, " and 门市 like '%东店%' ");
  EXPECT_EQ(Found(), "a ");
}

TEST_F(CustomerSearchTest, TheFieldBoxAndTheKeywordRow) {
  EXPECT_GE(pane_->m_field.FindStringExact(-1, "到件日期"), 0);
  EXPECT_GE(pane_->m_field.FindStringExact(-1, "照片状态"), 0);
  for (const char* excluded : {"卡名称", "1.5次", "家庭地址", "婚期", "套系金额", "套系内容", "宝宝生日", "先生QQ"})
    EXPECT_LT(pane_->m_field.FindStringExact(-1, excluded), 0) << excluded;
  EXPECT_EQ(pane_->m_field.GetCurSel(), 0);
  EXPECT_TRUE(pane_->m_byOrderDate.GetCheck() == BST_CHECKED);

  // A number field shows the operator, and the keyword box gives up 32 pixels on its left for it:
  // it starts at 87 instead of 55, and its right edge stays at 179 (87 + 92 = 55 + 124).
  Choose("前后期总额");
  EXPECT_EQ(Placed(pane_->m_keyword), CRect(87, 14, 87 + 92, 14 + 20));
  // The style bit is the control's own, whether or not its parent window is on show.
  EXPECT_TRUE(pane_->m_operator.GetStyle() & WS_VISIBLE);
  // The pseudo fields leave the row as it was.
  Choose("到件日期");
  EXPECT_EQ(Placed(pane_->m_keyword), CRect(87, 14, 87 + 92, 14 + 20));
  EXPECT_TRUE(pane_->m_operator.GetStyle() & WS_VISIBLE);
  Choose("先生姓名");
  EXPECT_EQ(Placed(pane_->m_keyword), CRect(55, 14, 55 + 124, 14 + 20));
  EXPECT_FALSE(pane_->m_operator.GetStyle() & WS_VISIBLE);
  Choose("照片状态");
  EXPECT_EQ(Placed(pane_->m_keyword), CRect(55, 14, 55 + 124, 14 + 20));
}

// The two date radios in the program's font: each at least as high as the
// skin's radio mark (13 pixels) and its text, apart from each other and
// from the group's caption and lower frame line by a gap, the frame still
// shown by the page; the pickers are level with the middle of the two.
TEST_F(CustomerSearchTest, TheDateRadiosStackInsideTheirGroupWithRoomAround) {
  constexpr int kGap = 3;
  auto placed = [&](int id) {
    CRect r;
    pane_->GetDlgItem(id)->GetWindowRect(&r);
    pane_->ScreenToClient(&r);
    return r;
  };
  const CRect first = placed(IDC_LISTFIND_BY_ORDER_DATE), second = placed(IDC_LISTFIND_BY_SHOOT_DATE);
  const CRect group = placed(IDC_LISTFIND_DATE_GROUP);
  CString caption;
  pane_->m_dateGroup.GetWindowText(caption);
  const int line = TextExtentIn(pane_->m_dateGroup.m_hWnd, caption).cy;
  for (const CRect& r : {first, second}) {
    EXPECT_GE(r.Height(), 13);
    EXPECT_GE(r.Height(), TextExtentIn(pane_->m_byOrderDate.m_hWnd, "按咨询日期").cy);
  }
  EXPECT_GE(first.top, group.top + line + kGap) << "clear of the caption";
  EXPECT_GE(second.top, first.bottom + kGap) << "apart from each other";
  // A rectangle's bottom is one past its last pixel row, so the frame line lies at bottom - 1.
  EXPECT_LE(second.bottom + kGap, group.bottom - 1) << "clear of the frame line";
  CRect client;
  pane_->GetClientRect(&client);
  EXPECT_LE(group.bottom, client.bottom) << "the page shows the frame";
  // The halves are rounded to whole pixels, hence the tolerance of 1 below.
  const int middle = (first.top + second.bottom) / 2;
  for (int id : {IDC_LISTFIND_FROM, IDC_LISTFIND_TO}) EXPECT_NEAR(placed(id).CenterPoint().y, middle, 1) << id;
}

TEST_F(CustomerSearchTest, ThePseudoFieldsSearchTheirTextColumns) {
  AddCustomer({{"客户编号", "a"}, {"咨询日期", "2026-05-01"}, {"套系内容", "相册 2026-04-30"}, {"照片状态", "已看样"}});
  AddCustomer({{"客户编号", "b"}, {"咨询日期", "2026-05-01"}, {"套系内容", "相框"}, {"照片状态", "未拍摄"}});
  // The day is found inside the free text of 套系内容; no other value of either row contains 04-30.
  Search("到件日期", "04-30");
  EXPECT_EQ(Found(), "a ");
  Search("照片状态", "未拍");
  EXPECT_EQ(Found(), "b ");
}

// ---- date texts ----

TEST(DateTexts, OneMonthBackClampsToTheEarlierMonthsLastDay) {
  // January goes back to December of the year before, and a day the earlier month lacks becomes
  // its last: 03-31 gives 2-29 in 2024 but 2-28 in 2023. The month comes out without a leading
  // zero; text that is no date gives an empty string.
  struct Case {
    const char* today;
    const char* monthBack;
  } cases[] = {
      {"2009-03-15", "2009-2-15"},  {"2009-01-10", "2008-12-10"}, {"2024-03-31", "2024-2-29"},
      {"2023-03-31", "2023-2-28"},  {"2026-05-31", "2026-4-30"},  {"2026-12-31", "2026-11-30"},
      {"2026-1-31", "2025-12-31"},  {"nonsense", ""},             {"2026-13-01", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(DateOneMonthBefore(c.today), c.monthBack) << c.today;
}

TEST(DateTexts, TodayAsADateAndAsAMonthDayPattern) {
  // SYSTEMTIME has the weekday between month and day, so the 0 is the weekday and the 5 is the
  // day.
  platform::FakeClock::Enable({2009, 3, 0, 5, 8, 0, 0, 0});
  CString text;
  FormatTodayDate(text, false);
  EXPECT_STREQ(text, "2009-03-05");
  // As a LIKE pattern this matches the same month and day in whatever year.
  FormatTodayDate(text, true);
  EXPECT_STREQ(text, "%-03-05");
  platform::FakeClock::Disable();
}

// The search pane's default range on three days, a leap day among them.
TEST(CustomerSearchRange, StartsOneMonthBeforeToday) {
  struct Case {
    SYSTEMTIME today;
    const char* from;
  } cases[] = {
      {{2009, 3, 0, 15, 9, 0, 0, 0}, "2009-02-15"},
      {{2009, 1, 0, 10, 9, 0, 0, 0}, "2008-12-10"},
      {{2024, 3, 0, 31, 9, 0, 0, 0}, "2024-02-29"},
  };
  apptest::TempDir dir;
  for (const Case& c : cases) {
    // The clock is set before the pane exists, because the pane takes its default range from today
    // when it is created.
    platform::FakeClock::Enable(c.today);
    FillCustomerColumns();
    pagetest::PageHost host(0, 0, 800, 200);
    dlg_listfindok pane;
    ASSERT_TRUE(pane.Create(dlg_listfindok::IDD, host.Wnd()));
    CString from;
    pane.m_from.GetWindowText(from);
    // The picker shows the month with two digits, unlike the text DateOneMonthBefore returns.
    EXPECT_STREQ(from, c.from);
    pane.DestroyWindow();
    platform::FakeClock::Disable();
  }
}

}  // namespace
