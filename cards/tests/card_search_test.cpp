// The card search strip under the card page: searching by a column, the
// three quick queries with their counts and tints, and the recomputation of
// stale upgrade marks behind the upgrade button.
#include "cards/card_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cards/card_columns.h"
#include "cards/tests/cards_fixture.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "controls/fit_to_text.h"
#include "controls/progress_dlg.h"

namespace cardtest {
namespace {

class CardSearchTest : public CardPageFixture {
 protected:
  dlg_kafind* Strip() { return page_->m_pFindDlg; }
  void Command(int id) { Strip()->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  void Search(const char* caption, const char* op, const char* keyword) {
    CComboBox& field = Strip()->m_comboField;
    field.SetCurSel(field.FindStringExact(-1, caption));
    Strip()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KAFIND_FIELD, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(field.GetSafeHwnd()));
    Strip()->m_comboOperator.SetCurSel(Strip()->m_comboOperator.FindStringExact(-1, op));
    Strip()->m_editKeyword.SetWindowText(keyword);
    boxes_->Clear();
    Command(IDOK);
  }
  // The husbands' names of the page's rows in byte order, each followed by a blank.
  std::string Husbands() {
    std::vector<std::string> names;
    for (int r = 0; r < page_->m_list.GetItemCount(); ++r)
      names.push_back(page_->m_list.GetItemText(r, kCardColHusband).GetString());
    std::sort(names.begin(), names.end());
    std::string s;
    for (const auto& n : names) s += n + " ";
    return s;
  }
  std::string Captions() {
    return TextOf(Strip(), IDC_KAFIND_UPGRADE) + "|" + TextOf(Strip(), IDC_KAFIND_REDEEM) + "|" +
           TextOf(Strip(), IDC_KAFIND_RESHOOT);
  }
};

TEST_F(CardSearchTest, SearchesByAColumn) {
  AddCardRow("张三", "李四", "银卡", "000000001", "1", 50);
  AddCardRow("王张", "赵六", "银卡", "000000002", "2", 150);
  AddCardRow("O''Brien", "孙八", "银卡", "000000003", "3", 300);
  AddCardRow("推荐张", "某", "推荐人", "000000004", "4", 500);
  Run("insert into 会员卡 (小姐姓名,卡名,卡号,编号,积分) values ('无名','银卡','000000005','5',0)");
  struct Case {
    const char* caption;
    const char* op;
    const char* keyword;
    const char* husbands;
    const char* message;
  } const cases[] = {
      {"积分", ">", "100", "O'Brien 王张 ", "找到2条|"},
      {"积分", "<", "100", " 张三 ", "找到2条|"},
      {"积分", "=", "abc", " ", "找到1条|"},  // no number: 0
      {"先生姓名", "=", "张", "王张 张三 ", "找到2条|"},
      {"先生姓名", "=", "  O'Brien ", "O'Brien ", "找到1条|"},
      {"先生姓名", "=", "", "O'Brien 王张 张三 ", "找到3条|"},  // not the card without a name
      {"先生姓名", "=", "张_", "张三 ", "找到1条|"},             // '_' stands for any one character
      {"卡号", "=", "%3", "O'Brien ", "找到1条|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + c.op + c.keyword);
    Search(c.caption, c.op, c.keyword);
    EXPECT_EQ(Husbands(), c.husbands);
    EXPECT_EQ(Boxes(), c.message);
  }
}

TEST_F(CardSearchTest, TheKeywordAreaFollowsTheColumnsKind) {
  struct Case {
    const char* caption;
    bool numeric;
  } const cases[] = {{"积分", true}, {"先生姓名", false}, {"介绍对数", true}, {"发卡日期", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Search(c.caption, "=", "");
    CRect edit;
    Strip()->m_editKeyword.GetWindowRect(&edit);
    Strip()->ScreenToClient(&edit);
    EXPECT_EQ(edit, c.numeric ? CRect(87, 14, 179, 34) : CRect(55, 14, 179, 34));
    EXPECT_EQ(Strip()->m_comboOperator.IsWindowVisible() != FALSE, c.numeric);
  }
  // Twelve columns to choose from, the ID not among them.
  EXPECT_EQ(Strip()->m_comboField.GetCount(), 12);
}

TEST_F(CardSearchTest, TheQuickQueriesCountAndTintTheirButtons) {
  platform::FakeClock::Enable(Day(2021, 1, 1));
  const int due = AddCardRow("到期", "乙", "银卡", "000000001", "1", 0, "2020-12-31");
  AddCardRow("未到", "乙", "银卡", "000000002", "2", 20, "2020-06-01", "2020-12-01");
  AddCardRow("推荐", "乙", "推荐人", "000000003", "3", 30, "2019-06-01");
  Run(("update 会员卡 set 待升级=1 where ID=" + std::to_string(due)).c_str());
  Run("update 会员卡 set 待升级=1 where 卡名='推荐人'");
  page_->UpdateFindSummary();
  EXPECT_EQ(Captions(), "有 1 张卡可以升级 [察看]|有 1 张卡可以回馈 [察看]|有 2 张卡可免费拍摄 [察看]");
  Command(IDC_KAFIND_RESHOOT);
  EXPECT_EQ(Husbands(), "到期 推荐 ");
  Command(IDC_KAFIND_REDEEM);
  EXPECT_EQ(Husbands(), "未到 ");
  Command(IDC_KAFIND_UPGRADE);
  EXPECT_EQ(Husbands(), "到期 ");
  EXPECT_EQ(Boxes(), "");

  // The tint is drawn: the alert face while a count is above 0. (The test's
  // stand-in panel paints over its children; the page draws afresh on it.)
  auto face = [&](int id) {
    page_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    CRect r;
    Strip()->GetDlgItem(id)->GetWindowRect(&r);
    return pagetest::ScreenPixel(r.right - 6, r.top + r.Height() / 2);
  };
  EXPECT_EQ(face(IDC_KAFIND_REDEEM), RGB(255, 196, 196));
  pagetest::SaveScreen("card_search_strip.png");
  Run("update 会员卡 set 积分=0");
  page_->UpdateFindSummary();
  EXPECT_EQ(TextOf(Strip(), IDC_KAFIND_REDEEM), "有 0 张卡可以回馈 [察看]");
  EXPECT_EQ(face(IDC_KAFIND_REDEEM), RGB(240, 240, 240));
}

// Notes what the progress window shows when the recomputation pumps: it
// looks again at each pumped message until the window is up.
class ProgressProbe : public CWnd {
 public:
  static constexpr UINT kLook = WM_APP + 7;
  bool visible = false;
  bool cancelEnabled = true;
  std::string status;
  int looks = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kLook && g_pProgressDlg) {
      ++looks;
      visible = g_pProgressDlg->IsWindowVisible() != FALSE;
      cancelEnabled = g_pProgressDlg->m_btnCancel.IsWindowEnabled() != FALSE;
      CString text;
      g_pProgressDlg->m_status.GetWindowText(text);
      status = text.GetString();
      if (!visible && looks < 20) PostMessage(kLook);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The counts are the rows the quick queries' own statements select,
// whatever the dates hold: every issue text against every re-shoot text at
// their edges (leap days, the anniversary's month and day, the turn of the
// year, issues to come, the never-re-shot mark written otherwise, other
// forms of dates, no date), at several todays.
TEST_F(CardSearchTest, TheCountsAreTheRowsTheQuickQueriesSelect) {
  const char* const issues[] = {
      "2020-02-29", "2021-05-06", "2021-05-07", "2021-05-08", "2021-06-01", "2024-12-31", "2025-01-01",
      "2025-05-07", "2025-12-31", "2026-01-01", "2026-05-07", "2026-06-01", "2027-03-01", "2024/5/7",
      "2025-5-8",   "5-7",        "12-31",      "2023-02-30", "abc",        "",           nullptr,
      "2024-05-07 10:00:00"};
  const char* const reshoots[] = {
      "1940-01-01", "1940-1-1",   "1940-01-01 00:00:01", "0999-12-31", "1939-12-31", "1940-01-02",
      "2019-12-31", "2024-12-31", "2025-01-01",          "2025-05-06", "2025-05-07", "2025-05-08",
      "2025-12-31", "2026-01-01", "2026-02-28",          "2026-05-06", "2026-05-07", "2026-05-08",
      "2027-01-01", "2025/5/7",   "2024/12/31",          "5-7",        "12-31",      "2023-02-30",
      "2025-13-01", "abc",        "",                    nullptr,      "2025-05-07 10:00:00"};
  auto quoted = [](const char* text) { return text ? "'" + std::string(text) + "'" : std::string("null"); };
  int n = 0;
  CDbTransaction inserts(g_pDb);
  for (const char* issue : issues) {
    for (const char* reshoot : reshoots) {
      ++n;
      const std::string sql = "insert into 会员卡 (卡名,卡号,编号,积分,待升级,发卡日期,重消费日期) values ('" +
                              std::string(n % 4 ? "银卡" : "推荐人") + "','" + std::to_string(n) + "','" +
                              std::to_string(n) + "'," + std::to_string(n % 5 - 1) + "," + std::to_string(n % 3) +
                              "," + quoted(issue) + "," + quoted(reshoot) + ")";
      Run(sql.c_str());
    }
  }
  ASSERT_TRUE(inserts.Commit());
  auto selected = [](const char* sql) {
    g_pDb->Query(sql);
    EXPECT_TRUE(g_pDb->LastSucceeded()) << g_pDb->LastErrorText().GetString();
    return g_pDb->GetRecordCount();
  };
  for (const SYSTEMTIME& today : {Day(2026, 5, 7), Day(2026, 1, 1), Day(2026, 12, 31), Day(2024, 2, 29),
                                  Day(2025, 5, 7), Day(2027, 3, 1)}) {
    SCOPED_TRACE(std::to_string(today.wYear) + "-" + std::to_string(today.wMonth) + "-" + std::to_string(today.wDay));
    platform::FakeClock::Set(today);
    const QuickQueryCounts counts = CountQuickQueries();
    EXPECT_EQ(counts.nUpgrade, selected(kCardsDueUpgradeSql));
    EXPECT_EQ(counts.nPoints, selected(kCardsWithPointsSql));
    const int due = selected(kCardsDueReshootSql);
    EXPECT_EQ(counts.nReshoot, due);
    EXPECT_GT(due, 0);
  }
}

// The counts are kept while nothing could have changed them: asked again
// on the same day with no write of this program between, they are given
// without a statement. A write of this program, the turn of the day and
// (R)最近录入, which shows what another program stored meanwhile, count
// again; a count that could not run is not kept.
TEST_F(CardSearchTest, TheCountsAreKeptUntilTheDataOrTheDayChanges) {
  platform::FakeClock::Set(Day(2025, 12, 31));
  // Due for a re-shoot from the new year on: never re-shot, issued this year.
  AddCardRow("新卡", "乙", "银卡", "000000001", "1", 10, "2025-06-01");
  auto counted = [] {
    const QuickQueryCounts c = CountQuickQueries();
    return std::to_string(c.nUpgrade) + " " + std::to_string(c.nPoints) + " " + std::to_string(c.nReshoot);
  };
  int statements = 0;
  auto keptWithoutAStatement = [&] {
    statements = 0;
    apptest::ScopedStatementGate gate([&](std::string_view) {
      ++statements;
      return false;
    });
    return counted();
  };
  EXPECT_EQ(counted(), "0 1 0");
  EXPECT_EQ(keptWithoutAStatement(), "0 1 0");
  EXPECT_EQ(statements, 0);

  // This program's write counts again.
  Run("update 会员卡 set 积分=0");
  EXPECT_EQ(counted(), "0 0 0");
  // So does the next day.
  platform::FakeClock::Set(Day(2026, 1, 1));
  EXPECT_EQ(counted(), "0 0 1");
  EXPECT_EQ(keptWithoutAStatement(), "0 0 1");

  // Another program stores a card with points: (R)最近录入 shows it.
  {
    platform::data::DbError err;
    auto other = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(other) << err.description;
    const auto* sql = reinterpret_cast<const char*>(
        u8"insert into 会员卡 (卡名,卡号,编号,积分,待升级,发卡日期,重消费日期) "
        u8"values ('银卡','000000002','2',5,1,'2025-03-01','1940-01-01')");
    ASSERT_EQ(sqlite3_exec(other->Handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
  }
  Command(IDC_KAFIND_RECENT);
  EXPECT_EQ(Captions(), "有 1 张卡可以升级 [察看]|有 1 张卡可以回馈 [察看]|有 2 张卡可免费拍摄 [察看]");
  EXPECT_EQ(page_->m_list.GetItemCount(), 2);

  // A count the database refused shows 0 and is not kept.
  ForgetQuickQueryCounts();
  {
    apptest::RefusedStatements refused("select count(*) as n from 会员卡 where 积分");
    EXPECT_EQ(counted(), "1 0 2");
    EXPECT_EQ(refused.Refused(), 1);
  }
  EXPECT_EQ(counted(), "1 1 2");
}

// Another program's writes count again at the next count, whichever card
// they change; with nothing changed since, the counts are given without a
// statement.
TEST_F(CardSearchTest, TheCountsFollowAnotherProgramsWrites) {
  platform::FakeClock::Set(Day(2026, 5, 7));
  platform::data::DbError err;
  auto other = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
  ASSERT_TRUE(other) << err.description;
  auto counted = [] {
    const QuickQueryCounts c = CountQuickQueries();
    return std::to_string(c.nUpgrade) + " " + std::to_string(c.nPoints) + " " + std::to_string(c.nReshoot);
  };
  EXPECT_EQ(counted(), "0 0 0");
  const struct {
    const char* what;
    const char8_t* sql;
    const char* counts;
  } cases[] = {
      {"two cards with points", u8"insert into 会员卡 (卡名,卡号,编号,积分,发卡日期,重消费日期) values "
                                u8"('银卡','000000001','1',5,'2026-03-01','1940-01-01'),"
                                u8"('银卡','000000002','2',8,'2026-03-01','1940-01-01')",
       "0 2 0"},
      {"one due for an upgrade", u8"update 会员卡 set 待升级=1 where 卡号='000000001'", "1 2 0"},
      {"one due for a re-shoot", u8"update 会员卡 set 发卡日期='2024-03-01' where 卡号='000000002'", "1 2 1"},
      {"one gone", u8"delete from 会员卡 where 卡号='000000001'", "0 1 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(sqlite3_exec(other->Handle(), reinterpret_cast<const char*>(c.sql), nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(counted(), c.counts);
    int statements = 0;
    apptest::ScopedStatementGate gate([&](std::string_view) {
      ++statements;
      return false;
    });
    EXPECT_EQ(counted(), c.counts);
    EXPECT_EQ(statements, 0);
  }
}

TEST_F(CardSearchTest, TheUpgradeButtonRecomputesStaleMarksOnce) {
  ASSERT_NE(CreateProgressWindow(host_.Wnd()), nullptr);
  const int rich = AddCardRow("富", "乙", "银卡", "000000001", "1");
  const int poor = AddCardRow("穷", "乙", "银卡", "000000002", "2");
  Run(("update 会员卡 set 总积分=2000 where ID=" + std::to_string(rich)).c_str());
  Run(("update 会员卡 set 待升级=1 where ID=" + std::to_string(poor)).c_str());
  SetLevelRecalcFlag(1);
  ProgressProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, AfxRegisterWndClass(0), "probe", WS_POPUP, 0, 0, 1, 1, nullptr, 0));
  probe.PostMessage(ProgressProbe::kLook);
  Command(IDC_KAFIND_UPGRADE);
  EXPECT_TRUE(probe.visible);
  EXPECT_FALSE(probe.cancelEnabled);
  EXPECT_EQ(probe.status, "正在重算升级条件");
  EXPECT_FALSE(g_pProgressDlg->IsWindowVisible());
  EXPECT_EQ(g_bLevelsNeedRecalc, 0);
  EXPECT_EQ(Value("select * from dbset where 变量名='需要重算升级'", "值"), "0");
  EXPECT_EQ(Husbands(), "富 ");

  // Marks stale again, but the levels did not change: nothing recomputes.
  Run(("update 会员卡 set 待升级=0 where ID=" + std::to_string(rich)).c_str());
  Command(IDC_KAFIND_UPGRADE);
  EXPECT_EQ(page_->m_list.GetItemCount(), 0);
  EXPECT_FALSE(RecalcAllUpgradeFlags());
  probe.DestroyWindow();
  DestroyProgressWindow();
}

// Another program on the same file lowered a level's threshold and asked
// for the marks to be recomputed: the upgrade button here recomputes them
// by the stored levels, although this program read others at its start.
TEST_F(CardSearchTest, TheUpgradeMarksFollowTheLevelsAnotherProgramChanged) {
  ASSERT_NE(CreateProgressWindow(host_.Wnd()), nullptr);
  AddCardRow("甲", "乙", "银卡", "000000001", "1");
  Run("update 会员卡 set 总积分=800");
  SetLevelRecalcFlag(0);
  apptest::OtherConnection other(dir_.File("db.mdb"));
  ASSERT_TRUE(other.Exec(u8"UPDATE 升级需求 SET 累计积分=500 WHERE 卡名='金卡';"
                         u8" UPDATE dbset SET 值='1' WHERE 变量名='需要重算升级';"));
  Command(IDC_KAFIND_UPGRADE);
  EXPECT_EQ(Husbands(), "甲 ");
  EXPECT_EQ(Value("select * from dbset where 变量名='需要重算升级'", "值"), "0");
  EXPECT_EQ(g_CardLevels.FindRuleByName("金卡")->nPoints, 500);
  DestroyProgressWindow();
}

TEST_F(CardSearchTest, TheStripShowsBelowTheListAndRecentReloadsTheDefaultView) {
  for (int i = 0; i < 3; ++i) AddCardRow("甲" + std::to_string(i), "乙", "银卡", "00000000" + std::to_string(i), std::to_string(i));
  EXPECT_TRUE(Strip()->IsWindowVisible());
  CRect strip;
  Strip()->GetWindowRect(&strip);
  page_->ScreenToClient(&strip);
  EXPECT_EQ(strip, CRect(10, 410, 790, 475));
  Command(IDC_KAFIND_RECENT);
  EXPECT_EQ(page_->m_list.GetItemCount(), 3);
  // Enter and Esc inside the strip leave it open.
  Strip()->SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(Strip()->IsWindowVisible());
}

// In the program's font the search buttons and the quick queries (with a
// three-digit count) hold their captions clear of their faces' edges, and
// stay apart from each other and from the quick queries' group frame.
TEST_F(CardSearchTest, TheButtonsHoldTheirCaptionsBesideTheGroupFrame) {
  const int edge = ::GetSystemMetrics(SM_CXEDGE);
  auto placed = [&](int id) {
    CRect r;
    Strip()->GetDlgItem(id)->GetWindowRect(&r);
    Strip()->ScreenToClient(&r);
    return r;
  };
  struct Case {
    int id;
    const char* widest;
  } const cases[] = {
      {IDOK, "(F)查询"},
      {IDC_KAFIND_RECENT, "(R)最近录入"},
      {IDC_KAFIND_UPGRADE, "有 999 张卡可以升级 [察看]"},
      {IDC_KAFIND_REDEEM, "有 999 张卡可以回馈 [察看]"},
      {IDC_KAFIND_RESHOOT, "有 999 张卡可免费拍摄 [察看]"},
  };
  CRect group;
  for (CWnd* w = Strip()->GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
    CString text;
    w->GetWindowText(text);
    if (text != "快速查询") continue;
    w->GetWindowRect(&group);
    Strip()->ScreenToClient(&group);
  }
  ASSERT_FALSE(group.IsRectEmpty());
  for (const Case& c : cases) {
    const CRect r = placed(c.id);
    EXPECT_GE(r.Width(), TextExtentIn(Strip()->GetDlgItem(c.id)->m_hWnd, c.widest).cx + 2 * (edge + 2))
        << c.widest;
    const bool quick = c.id != IDOK && c.id != IDC_KAFIND_RECENT;
    if (quick)
      EXPECT_TRUE(r.left > group.left && r.right < group.right - 1) << c.widest;
    else
      EXPECT_LT(r.right, group.left) << c.widest;
  }
  CRect both;
  EXPECT_FALSE(both.IntersectRect(placed(IDC_KAFIND_UPGRADE), placed(IDC_KAFIND_RESHOOT)));
}

// A studio of a hundred thousand customers: 12345 cards hold points. The
// quick queries' captions with their five-digit counts lie inside their
// buttons, 4 pixels clear of the faces' edges or more, the buttons inside
// their group and the group inside the strip.
TEST_F(CardSearchTest, TheQuickQueriesHoldTheCountsOfALargeStudio) {
  AddCardRow("甲", "乙", "银卡", "000000001", "1", 10);
  for (int held = 1; held < 12345;) {
    const int more = std::min(held, 12345 - held);
    Run(CString("insert into 会员卡 (先生姓名,小姐姓名,卡名,积分,发卡日期,重消费日期) select top ") +
        std::to_string(more).c_str() + " 先生姓名,小姐姓名,卡名,积分,发卡日期,重消费日期 from 会员卡");
    held += more;
  }
  page_->UpdateFindSummary();
  ASSERT_EQ(TextOf(Strip(), IDC_KAFIND_REDEEM), "有 12345 张卡可以回馈 [察看]");
  page_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pagetest::SaveScreen("card_search_large_studio.png");
  auto placed = [&](HWND w) {
    CRect r;
    ::GetWindowRect(w, &r);
    Strip()->ScreenToClient(&r);
    return r;
  };
  const CRect group = placed(ChildWithText(Strip()->m_hWnd, "快速查询"));
  CRect strip;
  Strip()->GetClientRect(&strip);
  EXPECT_LE(group.right, strip.right);
  const int clear = ::GetSystemMetrics(SM_CXEDGE) + 4;
  for (int id : {IDC_KAFIND_UPGRADE, IDC_KAFIND_REDEEM, IDC_KAFIND_RESHOOT}) {
    const std::string caption = TextOf(Strip(), id);
    SCOPED_TRACE(caption);
    HWND button = Strip()->GetDlgItem(id)->m_hWnd;
    const CRect r = placed(button);
    EXPECT_GE(r.Width(), TextExtentIn(button, caption.c_str()).cx + 2 * clear);
    EXPECT_TRUE(r.left > group.left && r.right < group.right) << r.left << ".." << r.right;
  }
}

}  // namespace
}  // namespace cardtest
