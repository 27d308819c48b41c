// The arrived-products query over a fresh copy of the template database,
// on the fake clock: the range it opens with, the first load, the search
// statement and its results, Enter in the keyword box, and the column table
// it fills.
#include "records/arrived_products_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/columns.h"
#include "app/tests/global_db_fixture.h"
#include "controls/list_helpers.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/clock.h"
#include "platform/user/display_port.h"
#include "records/date_texts.h"

namespace {

// The query driven by a script: each step runs when the modal loop next
// idles, so after everything the previous step set off is handled.
class ScriptedQuery : public dlg_chanpingfind {
 public:
  using dlg_chanpingfind::dlg_chanpingfind;
  // Runs in the order pushed, one step per idle. Push them before DoModal: the steps fire only
  // from the modal loop's WM_KICKIDLE, so a dialog opened with Create would not reach them.
  std::vector<std::function<void(ScriptedQuery*)>> steps;
  LRESULT OnKickIdle(WPARAM, LPARAM) {
    // The index moves on before the step's body runs, so a step that lets the loop idle again
    // starts the next step and not itself. Once the steps run out, idling does nothing.
    if (next_ < steps.size()) steps[next_++](this);
    // FALSE tells the modal loop that no idle work is left, so the next step waits until more
    // messages have been handled.
    return FALSE;
  }

 private:
  size_t next_ = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ScriptedQuery, dlg_chanpingfind)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

SYSTEMTIME Day(int y, int m, int d) {
  // Fields not set below stay zero, including wDayOfWeek, which is not worked out from the date.
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m);
  t.wDay = static_cast<WORD>(d);
  t.wHour = 9;
  return t;
}

std::string Text(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s.GetString();
}

class ArrivedProductsTest : public apptest::GlobalDbTest {
 protected:
  // The display, the common controls and the clock must be ready before a test creates the dialog.
  // A failed ASSERT here skips the test body, but gtest still calls TearDown.
  void SetUp() override {
    GlobalDbTest::SetUp();
    std::string error;
    platform::display::DisplayOptions options;
    options.headless = true;
    ASSERT_TRUE(platform::display::Start(options, &error)) << error;
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    // A dialog opened on this day gets the range 2009-02-15 to 2009-03-15 unless a test sets
    // another day first.
    platform::FakeClock::Enable(Day(2009, 3, 15));
  }
  void TearDown() override {
    // Tests that build their own dialog leave dlg_ without a window, hence the check. The window
    // goes before the base fixture takes down what it set up.
    if (dlg_.GetSafeHwnd()) dlg_.DestroyWindow();
    platform::FakeClock::Disable();
    GlobalDbTest::TearDown();
  }
  void Open() {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(dlg_.Create(dlg_chanpingfind::IDD, nullptr));
    dlg_.ShowWindow(SW_SHOW);
  }
  // A product row as the customer-record dialog writes it.
  static void Product(const char* name, const char* arrived, const char* state = "已到", int customer = 1,
                      const char* groom = "张三", const char* bride = "李四") {
    CString sql;
    // The values go between the quotes unescaped, so a caller must double a quote itself:
    // "O''Neil相册" is stored as O'Neil相册.
    sql.Format("insert into 已到产品 (产品,到件日期,产品状态,先生姓名,小姐姓名,客户资料ID) values "
               "('%s','%s','%s','%s','%s',%d)",
               name, arrived, state, groom, bride, customer);
    Run(sql);
  }
  // The products column of every row, top first.
  std::vector<std::string> Products() {
    std::vector<std::string> out;
    // Subitem 0 is the zero-width ID column, so the product is subitem 1.
    for (int i = 0; i < dlg_.m_list.GetItemCount(); ++i) out.push_back(dlg_.m_list.GetItemText(i, 1).GetString());
    return out;
  }
  std::set<std::string> ProductSet() {
    // A set drops order and duplicates; a test that cares about a repeated row must also check the
    // row count or the box's number.
    auto v = Products();
    return {v.begin(), v.end()};
  }
  void Search(const char* from, const char* to, const char* keyword, const char* column = "产品") {
    SetDateCtrlText(&dlg_.m_from, from);
    SetDateCtrlText(&dlg_.m_to, to);
    dlg_.m_keyword.SetWindowText(keyword);
    // SelectString matches by prefix, starting from the top when given -1. "产品" is also the start
    // of "产品状态", but picks the right entry because it comes first in the chooser.
    dlg_.m_field.SelectString(-1, column);
    // Cleared just before the search, so Texts() afterwards holds only the boxes this search
    // raised.
    boxes_.Clear();
    // Sent, not posted: the list is filled and the box recorded by the time Search returns.
    dlg_.SendMessage(WM_COMMAND, IDOK, 0);
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (auto& c : boxes_.Calls()) t.push_back(c.text);
    return t;
  }

  dlg_chanpingfind dlg_;
  // Records from the fixture's construction on, so boxes raised while the dialog opens are caught
  // too.
  platform::MessageBoxRecorder boxes_{IDOK};
};

TEST(ArrivedProductsRange, TheRangeStartsAMonthBefore) {
  struct Case {
    int y, m, d;
    const char* from;
  } cases[] = {
      {2009, 3, 15, "2009-2-15"},
      {2009, 1, 10, "2008-12-10"},
      {2009, 3, 31, "2009-2-28"},  // no 31 February: its last day
      {2008, 3, 30, "2008-2-29"},  // a leap year
      {2009, 5, 31, "2009-4-30"},
      {2009, 12, 31, "2009-11-30"},
      {2000, 3, 29, "2000-2-29"},
      {1900, 3, 29, "1900-2-28"},
  };
  for (const Case& c : cases) {
    // MonthBefore changes its arguments in place; working on copies keeps the case's own date for
    // the failure message.
    int y = c.y, m = c.m, d = c.d;
    MonthBefore(&y, &m, &d);
    char text[32];
    // Written without zero padding, which is why this table has "2009-2-15" where the dialog's
    // boxes read "2009-02-15".
    std::snprintf(text, sizeof text, "%d-%d-%d", y, m, d);
    EXPECT_STREQ(text, c.from) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST_F(ArrivedProductsTest, OpensOnTheMonthBeforeToday) {
  struct Case {
    SYSTEMTIME today;
    const char* from;
    const char* to;
  } cases[] = {
      {Day(2009, 3, 15), "2009-02-15", "2009-03-15"},
      {Day(2009, 1, 10), "2008-12-10", "2009-01-10"},
      {Day(2009, 3, 31), "2009-02-28", "2009-03-31"},
  };
  for (const Case& c : cases) {
    // Replaces the day set in SetUp, and must come before Create because the range is filled in as
    // the dialog opens.
    platform::FakeClock::Enable(c.today);
    dlg_chanpingfind dlg;
    ASSERT_TRUE(dlg.Create(dlg_chanpingfind::IDD, nullptr));
    EXPECT_EQ(Text(dlg.m_from), c.from);
    EXPECT_EQ(Text(dlg.m_to), c.to);
    dlg.DestroyWindow();
  }
}

TEST_F(ArrivedProductsTest, FirstLoadIsTheNewestFiftyWithoutAMessage) {
  // With the row added below there are 61 rows for 50 places. The p rows share one date, so only
  // the order of insertion can tell them apart.
  for (int i = 1; i <= 60; ++i) Product(("p" + std::to_string(i)).c_str(), "2009-03-01");
  Product("never", "1940-01-01");
  Open();
  EXPECT_TRUE(Texts().empty());
  ASSERT_EQ(dlg_.m_list.GetItemCount(), 50);
  std::set<std::string> shown = ProductSet();
  // The last row inserted is shown despite its 1940 date, so newest means last added, not latest
  // arrived. It takes one place and p60 down to p12 take the other 49, which leaves p11 as the
  // first one out.
  EXPECT_TRUE(shown.count("never"));
  EXPECT_TRUE(shown.count("p60"));
  EXPECT_TRUE(shown.count("p12"));
  EXPECT_FALSE(shown.count("p11"));
  // The never-entered date reads as such.
  int never = -1;
  for (int i = 0; i < dlg_.m_list.GetItemCount(); ++i)
    if (dlg_.m_list.GetItemText(i, 1) == "never") never = i;
  ASSERT_GE(never, 0);
  // A stored date of 1940-01-01 stands for no date entered, and the list shows words in its place.
  EXPECT_STREQ(dlg_.m_list.GetItemText(never, 2), "未填写");
}

TEST_F(ArrivedProductsTest, SearchBuildsTheStatementAndCountsItsRows) {
  Product("abc相册", "2009-01-05");
  // Dated on the last day of the range, to show that the end day is included; the keyword also
  // sits in the middle of the name.
  Product("xabcx", "2009-01-31");
  Product("abc框", "2009-02-01");  // after the range
  Product("abc晚", "2008-12-31");  // before it
  Product("相框", "2009-01-10");
  Open();
  // The blanks around the keyword are trimmed: the statement below has '%abc%'.
  Search("2009-01-01", "2009-01-31", " abc ");
  // Compared character for character, double blanks included, so any change to how the statement
  // is put together shows up here.
  EXPECT_STREQ(g_szSql,
               "select distinct  * from 已到产品 where (cdate(到件日期)>=cdate('2009-01-01')) and "
               "(cdate(到件日期)<=cdate('2009-01-31'))  and 产品 like '%abc%' ");
  EXPECT_EQ(ProductSet(), (std::set<std::string>{"abc相册", "xabcx"}));
  EXPECT_EQ(Texts(), std::vector<std::string>{"找到2条"});

  // An empty keyword still narrows by the bare pattern: the whole range.
  Search("2009-01-01", "2009-01-31", "");
  EXPECT_NE(std::strstr(g_szSql, "  and 产品 like '%%' "), nullptr) << g_szSql;
  EXPECT_EQ(ProductSet(), (std::set<std::string>{"abc相册", "xabcx", "相框"}));
  EXPECT_EQ(Texts(), std::vector<std::string>{"找到3条"});

  // A range the wrong way round finds nothing.
  Search("2009-02-01", "2009-01-01", "");
  // No date is both on or after 1 February and on or before 1 January. The search still runs and
  // reports a count of 0.
  EXPECT_TRUE(Products().empty());
  EXPECT_EQ(Texts(), std::vector<std::string>{"找到0条"});
}

TEST_F(ArrivedProductsTest, OtherColumnsAndWildcardsAndQuotes) {
  Product("O''Neil相册", "2009-03-01", "已取", 1, "王五", "赵六");
  Product("O_Neil", "2009-03-02", "已到", 2, "钱七", "孙八");
  Product("ONeil", "2009-03-03", "未到", 3, "周九", "吴十");
  Open();
  struct Case {
    const char* keyword;
    const char* column;
    std::set<std::string> found;
  } cases[] = {
      {"O'N", "产品", {"O'Neil相册"}},           // a quote is a character like any other
      {"O_N", "产品", {"O'Neil相册", "O_Neil"}},  // '_' is any one character
      {"O%l", "产品", {"O'Neil相册", "O_Neil", "ONeil"}},
      {"已取", "产品状态", {"O'Neil相册"}},
      {"钱", "先生姓名", {"O_Neil"}},
      {"吴", "小姐姓名", {"ONeil"}},
      {"'", "先生姓名", {}},
  };
  for (const Case& c : cases) {
    // Wildcards in the keyword keep their LIKE meaning: "O_N" needs exactly one character between
    // O and N, so it finds O'Neil相册 and O_Neil but not ONeil, while "O%l" finds all three.
    Search("2009-03-01", "2009-03-31", c.keyword, c.column);
    EXPECT_EQ(ProductSet(), c.found) << c.keyword << " in " << c.column;
    // The products' names differ, so the size of the expected set is also the number of rows the
    // box must report.
    EXPECT_EQ(Texts(), std::vector<std::string>{"找到" + std::to_string(c.found.size()) + "条"}) << c.keyword;
  }
}

TEST_F(ArrivedProductsTest, EnterInTheKeywordBoxSearchesAndEscCloses) {
  Product("abc", "2009-03-01");
  Product("xyz", "2009-03-02");
  // Uses its own dialog run by DoModal, as the key handling under test belongs to the modal loop.
  ScriptedQuery dlg;
  size_t firstRows = 0;
  std::vector<std::string> found;
  dlg.steps.push_back([&](ScriptedQuery* d) {
    firstRows = static_cast<size_t>(d->m_list.GetItemCount());
    d->m_keyword.SetWindowText("yz");
    d->m_keyword.SetFocus();
    // Posted so that the key passes through the modal loop, where a dialog turns Enter into its
    // default command. Sent directly, it would reach the edit box's window procedure and skip
    // that.
    d->m_keyword.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    d->m_keyword.PostMessage(WM_KEYUP, VK_RETURN, 0);
  });
  dlg.steps.push_back([&](ScriptedQuery* d) {
    for (int i = 0; i < d->m_list.GetItemCount(); ++i) found.push_back(d->m_list.GetItemText(i, 1).GetString());
    // Escape ends DoModal with IDCANCEL; without it the modal loop would go on waiting.
    d->m_keyword.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  });
  boxes_.Clear();
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(firstRows, 2u);
  EXPECT_EQ(found, std::vector<std::string>{"xyz"});
  EXPECT_EQ(Texts(), std::vector<std::string>{"找到1条"});
}

TEST_F(ArrivedProductsTest, TheColumnTableAndTheChooserAfterEveryOpening) {
  // The second round spoils the table again after the first dialog is gone, so filling it only
  // once per run would fail.
  for (int round = 0; round < 2; ++round) {
    // Whatever another window left in the table, opening fills it afresh.
    std::strcpy(g_ColProduct[1].szCaption, "x");
    g_ColProduct[3].nWidth = 7;
    g_ColProduct[2].strValue = "left over";
    dlg_chanpingfind dlg;
    ASSERT_TRUE(dlg.Create(dlg_chanpingfind::IDD, nullptr));
    const char* captions[] = {"ID", "产品", "到件日期", "产品状态", "先生姓名", "小姐姓名"};
    // Width 0 hides the ID while keeping its column, so the indexes still line up with
    // g_ColProduct.
    const int widths[] = {0, 80, 80, 80, 80, 80};
    const int kinds[] = {kColNumber, kColText, kColDate, kColText, kColText, kColText};
    // The three arrays above hold six entries each; if kColProductCount grows, extend them too or
    // this loop reads past their ends.
    for (int i = 0; i < kColProductCount; ++i) {
      EXPECT_EQ(g_ColProduct[i].nIndex, i);
      EXPECT_STREQ(g_ColProduct[i].szCaption, captions[i]);
      EXPECT_STREQ(g_ColProduct[i].szField, captions[i]);
      EXPECT_EQ(g_ColProduct[i].nWidth, widths[i]);
      EXPECT_EQ(g_ColProduct[i].nKind, kinds[i]);
      EXPECT_TRUE(g_ColProduct[i].strValue.IsEmpty());
      EXPECT_EQ(dlg.m_list.GetColumnWidth(i), widths[i]);
    }
    ASSERT_EQ(dlg.m_field.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
      CString item;
      dlg.m_field.GetLBText(i, item);
      // The chooser leaves out the ID, so its entry i is column i + 1.
      EXPECT_STREQ(item, captions[i + 1]);
    }
    EXPECT_EQ(Text(dlg.m_field), "产品");
    dlg.DestroyWindow();
  }
}

TEST_F(ArrivedProductsTest, TheListShowsTheRowsFound) {
  Product("水晶相册", "2009-03-01");
  Open();
  dlg_.UpdateWindow();
  CRect row;
  ASSERT_TRUE(dlg_.m_list.GetItemRect(0, &row, LVIR_BOUNDS));
  // The pixels are read from the whole screen's surface, so the row's rectangle has to be in
  // screen coordinates.
  dlg_.m_list.ClientToScreen(&row);
  // Larger than the screen, so that everything is drawn again before the pixels are read.
  platform::display::InvalidateScreen(RECT{0, 0, 4096, 4096});
  platform::display::ComposeScreen();
  EXPECT_TRUE(platform::SaveScreenForInspection("arrived_products.png"));
  auto s = platform::ScreenSurface();
  int dark = 0;
  for (int y = row.top; y < row.bottom; ++y)
    for (int x = row.left; x < row.right; ++x) {
      COLORREF c = s->ToColor(s->Get(x, y));
      // The channels add up to 765 for white and 0 for black; a mid grey of 128 each gives 384 and
      // is not counted, so pale backgrounds and lines stay out.
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) ++dark;
    }
  EXPECT_GT(dark, 40);  // the product, its date and the couple's names
}

// Two customer records with their products, as the edit dialog saves them;
// one product is found by its date range and keyword.
TEST_F(ArrivedProductsTest, FindsOneProductOfTwoSavedRecords) {
  Run("insert into list (客户编号,先生姓名,小姐姓名) values ('001','张三','李四')");
  Run("insert into list (客户编号,先生姓名,小姐姓名) values ('002','王五','赵六')");
  // The IDs are read back, not assumed, since the database assigns them.
  int first = std::stoi(Value("select * from list where 客户编号='001'", "ID"));
  int second = std::stoi(Value("select * from list where 客户编号='002'", "ID"));
  // Only this row passes both tests. Both 实木框 rows are in the range but lack the keyword, and the
  // other 水晶相册 arrived on 2009-01-20, before the range starts.
  Product("水晶相册", "2009-03-02", "已到", first, "张三", "李四");
  Product("实木框", "2009-03-02", "已到", first, "张三", "李四");
  Product("水晶相册", "2009-01-20", "已到", second, "王五", "赵六");
  Product("实木框", "2009-03-05", "未到", second, "王五", "赵六");
  Open();
  Search("2009-02-15", "2009-03-15", "相册");
  ASSERT_EQ(dlg_.m_list.GetItemCount(), 1);
  EXPECT_STREQ(dlg_.m_list.GetItemText(0, 1), "水晶相册");
  EXPECT_STREQ(dlg_.m_list.GetItemText(0, 2), "2009-03-02");
  EXPECT_STREQ(dlg_.m_list.GetItemText(0, 4), "张三");
  EXPECT_STREQ(dlg_.m_list.GetItemText(0, 5), "李四");
  EXPECT_EQ(Texts(), std::vector<std::string>{"找到1条"});
  // It only reads.
  EXPECT_EQ(GlobalDbTest::Rows("select * from 已到产品"), 4);
}

}  // namespace
