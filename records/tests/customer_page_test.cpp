// The customer page on its template over a database the test fills: the
// first load 500 ms after initialisation, the fade-in on each show, the
// totals line, the column sort, the layout after the first paint, Enter and
// Esc; and the set of card pairs it collects.
#include "records/customer_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/app_api.h"
#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/package_store.h"
#include "app/page_globals.h"
#include "app/tests/global_db_fixture.h"
#include "controls/tests/page_test_support.h"
#include "platform/kernel/clock.h"
#include "records/staff_lists.h"
#include "records/string_pair_list.h"

namespace {

// Holds the alpha values the page asked for, in call order. Both fakes below append before they
// answer, so a refused call is recorded as well. It is shared by the tests, so SetUp empties it.
std::vector<int> g_alphas;
// As the platform answers for a child window, which cannot be layered.
BOOL WINAPI RefuseAlpha(HWND, COLORREF, BYTE alpha, DWORD) {
  g_alphas.push_back(alpha);
  return FALSE;
}
// Answers as if the alpha had been applied, which lets the fade run through to its last step.
BOOL WINAPI RecordAlpha(HWND, COLORREF, BYTE alpha, DWORD) {
  g_alphas.push_back(alpha);
  return TRUE;
}

// Sets up the globals the page works with before Open makes it, and takes them down only once the
// page is gone.
class CustomerPageTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    // From here time moves only when a test calls Advance, and Pump then lets the due timers be
    // handled.
    platform::FakeClock::Enable({2026, 5, 0, 7, 9, 0, 0, 0});
    FillCustomerColumns();
    CreateSharedFonts();
    g_pStaffLists = AllocateStaffLists();
    g_alphas.clear();
    // The function pointer is global, so the old value is kept for TearDown to put back.
    savedAlpha_ = g_pfnSetLayeredWindowAttributes;
    g_pfnSetLayeredWindowAttributes = RecordAlpha;
  }
  void TearDown() override {
    // The page goes first, while the staff lists, the alpha function and the database still exist.
    // Deleting null does nothing, so a test may delete the page itself as long as it clears page_.
    delete page_;
    page_ = nullptr;
    g_pfnSetLayeredWindowAttributes = savedAlpha_;
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    platform::FakeClock::Disable();
    GlobalDbTest::TearDown();
  }
  void Open() {
    // page_ is set before Create runs, so TearDown frees the object even when the window could not
    // be made.
    page_ = new dlg_clientdata;
    ASSERT_TRUE(page_->Create(dlg_clientdata::IDD, host_.Wnd()));
  }
  static void AddCustomers(int n) {
    for (int i = 1; i <= n; ++i) {
      CString sql;
      // The paid amount equals the running number, so a test can work out the sum of the rows it
      // expects.
      sql.Format("insert into list (客户编号,先生姓名,小姐姓名,订金) values ('%03d','先生%d','小姐%d',%d)", i, i, i, i);
      Run(sql);
    }
  }
  // The list column of a customer field with the default shown flags.
  static int ColumnOf(const char* field) {
    // Only shown entries take up a list column: with entry 0 shown, entry 1 hidden and entry 2
    // shown, entry 2 is column 1.
    int column = 0;
    for (int i = 0; i < kColCustomerCount; ++i) {
      if (!g_ColCustomer[i].bShown) continue;
      if (std::strcmp(g_ColCustomer[i].szField, field) == 0) return column;
      ++column;
    }
    // Reached for a hidden field as well as for one that has no entry.
    return -1;
  }
  std::string Totals() {
    CString text;
    page_->m_totals.GetWindowText(text);
    return text.GetString();
  }

  // The page's parent window. As a member it outlives TearDown, so the child page is deleted
  // before it.
  pagetest::PageHost host_{0, 0, 800, 500};
  dlg_clientdata* page_ = nullptr;
  PFN_SetLayeredWindowAttributes savedAlpha_ = nullptr;
};

TEST_F(CustomerPageTest, TheFirstLoadShowsTheNewestFiftyAtTheFirstTickAfterInitialisation) {
  // Five more than the load takes, so that the cut at fifty and the side it is made on both show.
  AddCustomers(55);
  Run("insert into 摄影师 (名字) values ('老王')");
  Open();
  EXPECT_EQ(g_pCustomerList, &page_->m_list);
  EXPECT_EQ(ZV_Common::Singleton<dlg_clientdata>::Instance(), page_);
  ASSERT_NE(g_pPackageStore, nullptr);
  EXPECT_STREQ(g_pStaffLists[3].szTable, "摄影师");
  ASSERT_EQ(g_pStaffLists[3].nCount, 1);
  EXPECT_STREQ(g_pStaffLists[3].strNames[0], "老王");
  EXPECT_STREQ(g_pStaffLists[kStaffListServices].szTable, "其它服务");

  EXPECT_EQ(page_->m_list.GetItemCount(), 0) << "not while the page is being made";
  // The shortest period a Windows timer can have, 10 ms, is already enough to bring the load.
  platform::FakeClock::Advance(USER_TIMER_MINIMUM);
  pagetest::Pump();
  ASSERT_EQ(page_->m_list.GetItemCount(), 50);
  const int groom = ColumnOf("先生姓名");
  EXPECT_EQ(std::string(page_->m_list.GetItemText(0, groom)), "先生55");
  // Newest first: row 0 holds number 55 and row 49 holds 55 - 49 = 6, so 1 to 5 are left out.
  EXPECT_EQ(std::string(page_->m_list.GetItemText(49, groom)), "先生6");
  // The totals follow every load: 6 + ... + 55 paid.
  EXPECT_EQ(Totals(), "记录总数:50      已付款总额:1525      套系金总额:0      后期总额:0      前后期总额:0");
  // Only once.
  page_->m_list.DeleteAllItems();
  // A load timer still running would fill the emptied list again within this second.
  platform::FakeClock::Advance(1000);
  pagetest::Pump();
  EXPECT_EQ(page_->m_list.GetItemCount(), 0);

  // Deleted here rather than in TearDown, to see that the page withdraws the globals it had set.
  delete page_;
  page_ = nullptr;
  EXPECT_EQ(g_pPackageStore, nullptr);
  EXPECT_EQ(g_pCustomerList, nullptr);
  EXPECT_EQ(ZV_Common::Singleton<dlg_clientdata>::Instance(), nullptr);
}

TEST_F(CustomerPageTest, EveryShowFadesInEveryHundredMilliseconds) {
  Open();
  // Each step adds 50. The sixth would be 300, more than a BYTE holds, so it ends at 255.
  const std::vector<int> steps = {50, 100, 150, 200, 250, 255};
  for (int show = 0; show < 2; ++show) {
    g_alphas.clear();
    // The first round watches the show that comes with Open; the second hides the page and shows
    // it again.
    if (show) {
      page_->ShowWindow(SW_HIDE);
      page_->ShowWindow(SW_SHOW);
    }
    // One millisecond short of the first tick. The loop then goes on from 99 to 199, 299 and so
    // on, passing one tick each turn.
    platform::FakeClock::Advance(99);
    pagetest::Pump();
    EXPECT_TRUE(g_alphas.empty());
    // Eight ticks for six steps: the two left over would record more values if the fade did not
    // stop at 255.
    for (int i = 0; i < 8; ++i) {
      platform::FakeClock::Advance(100);
      pagetest::Pump();
    }
    EXPECT_EQ(g_alphas, steps) << "show " << show;
  }
}

// A page whose window refuses its alpha stops fading at the first step,
// and its later shows run no fade timer at all.
TEST_F(CustomerPageTest, APageThatCannotFadeStopsTryingAfterItsFirstStep) {
  g_pfnSetLayeredWindowAttributes = RefuseAlpha;
  Open();
  for (int show = 0; show < 3; ++show) {
    if (show) {
      page_->ShowWindow(SW_HIDE);
      page_->ShowWindow(SW_SHOW);
    }
    for (int i = 0; i < 8; ++i) {
      platform::FakeClock::Advance(100);
      pagetest::Pump();
    }
    // The record is not cleared between shows, so a single further attempt in a later show would
    // add a second 50.
    EXPECT_EQ(g_alphas, std::vector<int>{50}) << "show " << show;
  }
}

TEST_F(CustomerPageTest, TotalsCountRowsAndSumTheShownMoneyColumns) {
  Open();
  ZV_List& list = page_->m_list;
  // The table is empty, so this gives the list its columns for the cells set below and a totals
  // line of zeros.
  LoadQueryIntoList("select * from list", g_ColCustomer, kColCustomerCount, &list, false);
  EXPECT_EQ(Totals(), "记录总数:0      已付款总额:0      套系金总额:0      后期总额:0      前后期总额:0");

  const char* const paid[] = {"1200.50", "", "300", "abc", "-100"};
  for (int r = 0; r < 5; ++r) {
    list.InsertItem(r, "1");
    list.SetItemText(r, ColumnOf("订金"), paid[r]);
    list.SetItemText(r, ColumnOf("套系金额"), "5000");
  }
  // 1200 + 300 - 100 = 1400: the empty cell and the text count as 0, and the half does not reach
  // the result.
  EXPECT_EQ(page_->SumColumn(ColumnOf("订金")), 1400);
  struct Case {
    std::vector<const char*> hidden;
    const char* totals;
  };
  const Case cases[] = {
      {{}, "记录总数:5      已付款总额:1400      套系金总额:25000      后期总额:0      前后期总额:0"},
      {{"订金"}, "记录总数:5      套系金总额:25000      后期总额:0      前后期总额:0"},
      {{"订金", "套系金额", "后期经额", "前后期总额"}, "记录总数:5"},
  };
  for (const Case& c : cases) {
    // Puts the default shown flags back, so that a case hides its own fields and not those of the
    // case before.
    FillCustomerColumns();
    // The cells stay where they are: the shown entries before the hidden
    // ones keep their columns, and only the counted columns move.
    for (const char* field : c.hidden)
      for (ColumnDef& e : g_ColCustomer)
        if (std::strcmp(e.szField, field) == 0) e.bShown = 0;
    page_->UpdateTotals();
    EXPECT_EQ(Totals(), c.totals);
  }
  FillCustomerColumns();
}

TEST_F(CustomerPageTest, ClickingAHeaderSortsAndTheSameHeaderAgainReverses) {
  Open();
  ZV_List& list = page_->m_list;
  // The clock has not moved, so no load has made columns yet; the test brings its own.
  list.InsertColumn(0, "ID", LVCFMT_LEFT, 40);
  // Sorted as text these would give 1 10 2, which neither accepted order allows, so the sort must
  // compare numbers.
  const char* const ids[] = {"2", "10", "1"};
  for (int r = 0; r < 3; ++r) list.InsertItem(r, ids[r]);
  // A column click carries -1 as its item and the column as its subitem.
  pagetest::Notify(list, LVN_COLUMNCLICK, -1, 0);
  const std::string first = pagetest::ColumnTexts(list, 0);
  pagetest::Notify(list, LVN_COLUMNCLICK, -1, 0);
  const std::string second = pagetest::ColumnTexts(list, 0);
  // Either direction may come first; what is fixed is that the second click gives the reverse.
  EXPECT_TRUE((first == "1 2 10 " && second == "10 2 1 ") || (first == "10 2 1 " && second == "1 2 10 "))
      << first << "/" << second;
  EXPECT_EQ(page_->m_nLastSortColumn, 0);
}

TEST_F(CustomerPageTest, TheFirstPaintLaysOutListTotalsAndStrip) {
  Open();
  page_->MoveWindow(0, 0, 700, 400);
  CRect before;
  page_->m_list.GetWindowRect(&before);
  page_->ScreenToClient(&before);
  EXPECT_EQ(page_->m_nPainted, 0);
  // Sends the pending WM_PAINT at once, without a message loop. Moving the page alone had not
  // painted it.
  page_->UpdateWindow();
  EXPECT_EQ(page_->m_nPainted, 1);
  auto placed = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    page_->ScreenToClient(&r);
    return r;
  };
  // The list ends 131 above the page's bottom edge: 400 - 131 = 269, and 300 - 131 = 169 after the
  // resize below. The totals take the next 20, and the strip the last 20 of the page.
  EXPECT_EQ(placed(page_->m_list), CRect(0, 0, 700, 269));
  EXPECT_EQ(placed(page_->m_totals), CRect(0, 269, 700, 289));
  EXPECT_EQ(placed(page_->m_tabs), CRect(0, 380, 700, 400));
  // Once the first paint is over, a change of size lays the page out by itself; no UpdateWindow is
  // needed.
  page_->MoveWindow(0, 0, 600, 300);
  EXPECT_EQ(placed(page_->m_list), CRect(0, 0, 600, 169));
}

TEST_F(CustomerPageTest, EnterAndEscLeaveThePageAlone) {
  Open();
  // Enter and Esc reach a dialog as these two commands. MFC's default handlers would end the
  // dialog, which hides a modeless one without destroying it, hence the check for visibility
  // besides the one for the window.
  page_->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  page_->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  pagetest::Pump();
  EXPECT_TRUE(::IsWindow(page_->m_hWnd));
  EXPECT_TRUE(page_->IsWindowVisible());
}

TEST_F(CustomerPageTest, ScreenshotOfTheLoadedList) {
  AddCustomers(12);
  // The real function, so the pixels read below come from the window as the platform shows it.
  g_pfnSetLayeredWindowAttributes = ::SetLayeredWindowAttributes;
  Open();
  page_->MoveWindow(0, 0, 800, 500);
  // Long enough for the first load and for the six fade steps, which take 600 ms.
  platform::FakeClock::Advance(1000);
  pagetest::Pump();
  page_->UpdateWindow();
  ASSERT_EQ(page_->m_list.GetItemCount(), 12);
  CRect row;
  page_->m_list.GetItemRect(1, &row, LVIR_BOUNDS);
  // The item's rectangle is in the list's client coordinates, while ScreenPixel reads the screen.
  // The totals' GetWindowRect below gives screen coordinates already.
  page_->m_list.ClientToScreen(&row);
  EXPECT_EQ(pagetest::ScreenPixel(row.right - 3, row.top + 2), RGB(0xE8, 0xE8, 0xE8));
  CRect totals;
  page_->m_totals.GetWindowRect(&totals);
  EXPECT_EQ(pagetest::ScreenPixel(totals.left + 4, totals.top + 10), RGB(0xE8, 0xDF, 0xD0));
  pagetest::SaveScreen("customer_page.png");
}

// ---- the set of card pairs ----

TEST(StringPairList, KeepsOnePairPerKeyNewestFirst) {
  StringPairList cards;
  cards.Add("000000001", "金卡");
  cards.Add("000000002", "银卡");
  cards.Add("000000001", "银卡");  // known already
  cards.Add("1", "普通卡");         // another text, another key
  // Four calls but three pairs: adding a known key neither changes its value nor moves it to the
  // front.
  EXPECT_EQ(cards.m_nCount, 3);
  std::string order;
  for (StringPairNode* n = cards.m_pHead; n; n = n->pNext) order += std::string(n->strKey.GetString()) + "=" + n->strValue.GetString() + " ";
  EXPECT_EQ(order, "1=普通卡 000000002=银卡 000000001=金卡 ");
  ASSERT_NE(cards.Find("000000001"), nullptr);
  EXPECT_STREQ(cards.Find("000000001")->strValue, "金卡");
  // One zero fewer than the stored key; keys are compared as whole texts, not as numbers.
  EXPECT_EQ(cards.Find("00000001"), nullptr);
  cards.Clear();
  EXPECT_EQ(cards.m_nCount, 0);
  EXPECT_EQ(cards.m_pHead, nullptr);
  EXPECT_EQ(cards.Find("1"), nullptr);
}

}  // namespace
