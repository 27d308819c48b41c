// The list loaders over a real database: row caps, row order, the text of
// dates never entered, rebuilding columns, cancelling a load, the page
// reloads and the option flags; a fill's progress window paced by time.
#include "app/list_loaders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/columns.h"
#include "app/page_globals.h"
#include "app/row_digest.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/test_list.h"
#include "app/tests/progress_window_fixture.h"
#include "controls/tests/list_input.h"
#include "platform/afx/afx_win.h"
#include "platform/controls/msgbox.h"
#include "platform/kernel/clock.h"

namespace {

ColumnDef Entry(const char* field, int kind = kColText, int shown = 1, int width = 60) {
  ColumnDef d;
  std::strncpy(d.szField, field, sizeof d.szField - 1);
  std::strncpy(d.szCaption, field, sizeof d.szCaption - 1);
  d.nKind = kind;
  d.bShown = shown;
  d.nWidth = width;
  return d;
}

class ListLoaders : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    FillCustomerColumns();
    FillCardColumns();
    FillFollowUpColumns();
    FillProspectColumns();
    // Follow-ups 张1..张n: 先生姓名 and 小姐姓名 carry the row number.
    columns_ = {Entry("先生姓名"), Entry("小姐姓名"), Entry("备注", kColDate)};
  }
  void TearDown() override {
    g_pCustomerList = g_pCardList = g_pReferrerList = g_pFollowUpList = g_pProspectList = nullptr;
    GlobalDbTest::TearDown();
  }
  static void AddFollowUps(int n, const char* note = "") {
    for (int i = 1; i <= n; ++i) {
      CString sql;
      sql.Format("insert into 电话回访 (先生姓名,小姐姓名,备注) values ('张%d','李%d','%s')", i, i, note);
      Run(sql);
    }
  }
  // At least n rows, by doubling the table.
  static void GrowFollowUps(int n) {
    AddFollowUps(1);
    while (Rows("select * from 电话回访") < n)
      Run("insert into 电话回访 (先生姓名,小姐姓名,备注) select 先生姓名,小姐姓名,备注 from 电话回访");
  }
  static void SetSql(const char* sql) { std::snprintf(g_szSql, kSqlBufferSize, "%s", sql); }

  std::vector<ColumnDef> columns_;
};

TEST_F(ListLoaders, FillAddsRowsOnTopAndKeepsOnRequest) {
  AddFollowUps(3, "1940-01-01");
  TestList list(3);
  list.InsertItem(0, "old");
  SetSql("select * from 电话回访 order by ID");
  EXPECT_EQ(FillListFromSql(false, columns_.data(), 3, &list, false), 3);
  // The statement's order reversed; the old row is gone.
  EXPECT_EQ(list.Column(0), "张3 张2 张1 ");
  EXPECT_EQ(list.Column(1), "李3 李2 李1 ");
  EXPECT_EQ(list.Column(2), "未填写 未填写 未填写 ");
  EXPECT_TRUE(list.IsWindowVisible());

  SetSql("select * from 电话回访 where 先生姓名='张1'");
  EXPECT_EQ(FillListFromSql(false, columns_.data(), 3, &list, true), 1);
  EXPECT_EQ(list.Column(0), "张1 张3 张2 张1 ");

  // The quiet loader shows the stored text as it is.
  SetSql("select * from 电话回访 order by ID");
  EXPECT_EQ(FillListFromSqlQuiet(columns_.data(), 3, &list, false), 3);
  EXPECT_EQ(list.Column(0), "张3 张2 张1 ");
  EXPECT_EQ(list.Column(2), "1940-01-01 1940-01-01 1940-01-01 ");

  // The first column is the row's key: never replaced.
  std::vector<ColumnDef> dateFirst = {Entry("备注", kColDate), Entry("备注", kColDate)};
  EXPECT_EQ(FillListFromSql(false, dateFirst.data(), 2, &list, false), 3);
  EXPECT_EQ(list.Column(0), "1940-01-01 1940-01-01 1940-01-01 ");
  EXPECT_EQ(list.Column(1), "未填写 未填写 未填写 ");
}

// A fill keeps, for the list's delete, a digest of every column of each
// row it read, shown or not; the digests go with the list's window, so
// that none is left for a window that later takes its handle, and the
// list takes its messages as before meanwhile.
TEST_F(ListLoaders, AFillKeepsEveryColumnsDigestUntilItsListGoes) {
  AddFollowUps(2);
  const int before = ListsKeepingDigests();
  SetSql("select * from 电话回访 order by ID");
  {
    TestList list(3);
    ASSERT_EQ(FillListFromSql(false, columns_.data(), 3, &list, false), 2);
    EXPECT_EQ(ListsKeepingDigests(), before + 1);
    const RowDigest* kept = FindListedDigest(&list, "张1");
    ASSERT_NE(kept, nullptr);
    EXPECT_GE(kept->Find("客户id"), 0);
    EXPECT_GE(kept->Find("回访时间"), 0);
    list.InsertItem(0, "新");
    EXPECT_EQ(list.Column(0), "新 张2 张1 ");
    // Another statement's rows: the digests of the rows gone go too.
    SetSql("select * from 电话回访 where 先生姓名='张2'");
    ASSERT_EQ(FillListFromSql(false, columns_.data(), 3, &list, false), 1);
    EXPECT_EQ(FindListedDigest(&list, "张1"), nullptr);
    EXPECT_NE(FindListedDigest(&list, "张2"), nullptr);
  }
  EXPECT_EQ(ListsKeepingDigests(), before);
  TestList next(3);
  EXPECT_EQ(FindListedDigest(&next, "张2"), nullptr);
}

TEST_F(ListLoaders, FillCapsAtFiveThousandRows) {
  GrowFollowUps(5001);
  TestList list(3);
  list.InsertItem(0, "old");
  platform::MessageBoxRecorder boxes;
  SetSql("select top 5001 * from 电话回访");
  EXPECT_EQ(FillListFromSql(true, columns_.data(), 3, &list, false), 0);
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, "部分记录没显示，请缩减范围！");
  EXPECT_EQ(boxes.Calls()[0].caption, "消息");
  EXPECT_EQ(boxes.Calls()[0].owner, list.m_hWnd);
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_TRUE(list.IsWindowVisible());
  EXPECT_EQ(FillListFromSqlQuiet(columns_.data(), 3, &list, false), 0);
  EXPECT_EQ(boxes.Calls().size(), 2u);

  SetSql("select top 5000 * from 电话回访");
  EXPECT_EQ(FillListFromSql(true, columns_.data(), 3, &list, false), 5000);
  EXPECT_EQ(list.GetItemCount(), 5000);
  ASSERT_EQ(boxes.Calls().size(), 3u);
  EXPECT_EQ(boxes.Calls()[2].text, "找到5000条");
  EXPECT_EQ(boxes.Calls()[2].caption, "消息");
}

// A result over the cap is refused whole: the statement stops one row past
// the cap instead of reading every row, and one within the cap comes whole.
TEST_F(ListLoaders, AStatementOverTheCapIsReadOnlyOneRowPastIt) {
  GrowFollowUps(8000);
  const int stored = Rows("select * from 电话回访");
  ASSERT_GT(stored, 8000);
  TestList list(3);
  platform::MessageBoxRecorder boxes;
  SetSql("select * from 电话回访 order by ID");
  EXPECT_EQ(FillListFromSql(false, columns_.data(), 3, &list, false), 0);
  EXPECT_EQ(g_pDb->GetRecordCount(), kFillListMaxRows + 1);
  EXPECT_EQ(FillListFromSqlQuiet(columns_.data(), 3, &list, false), 0);
  EXPECT_EQ(g_pDb->GetRecordCount(), kFillListMaxRows + 1);
  EXPECT_EQ(LoadQueryIntoList("SELECT DISTINCT 先生姓名,ID FROM 电话回访", columns_.data(), 2, &list, false), 0);
  EXPECT_EQ(g_pDb->GetRecordCount(), kLoadQueryMaxRows + 1);
  ASSERT_EQ(boxes.Calls().size(), 3u);
  EXPECT_EQ(boxes.Calls()[0].text, "部分记录没显示，请缩减范围！");
  EXPECT_EQ(boxes.Calls()[2].text, "部分记录没有显示,请缩减您的查询范围!");
  EXPECT_EQ(list.GetItemCount(), 0);

  // Exactly the cap: every row, in the statement's order (reversed).
  Run("delete from 电话回访 where ID > (select min(ID) + 4999 from 电话回访)");
  const std::string first = Value("select min(ID) as n from 电话回访", "n");
  const std::string last = Value("select max(ID) as n from 电话回访", "n");
  std::vector<ColumnDef> ids = {Entry("ID", kColNumber), Entry("先生姓名")};
  SetSql("select * from 电话回访 order by ID desc");
  EXPECT_EQ(FillListFromSql(false, ids.data(), 2, &list, false), kFillListMaxRows);
  ASSERT_EQ(list.GetItemCount(), kFillListMaxRows);
  EXPECT_EQ(list.GetItemText(0, 0).GetString(), first);
  EXPECT_EQ(list.GetItemText(kFillListMaxRows - 1, 0).GetString(), last);
  EXPECT_EQ(boxes.Calls().size(), 3u);
}

TEST(StatementCap, TopGoesAfterSelectAndItsQuantifierUnlessTheStatementHasOne) {
  const struct {
    const char* sql;
    const char* capped;  // "" : runs as it is
  } cases[] = {
      {"select * from 会员卡 where 积分>0", "select TOP 11 * from 会员卡 where 积分>0"},
      {"  SELECT ID from list", "  SELECT TOP 11 ID from list"},
      {"Select\tDISTINCT 卡名 from 会员卡", "Select\tDISTINCT TOP 11 卡名 from 会员卡"},
      {"select distinctrow * from list", "select distinctrow TOP 11 * from list"},
      {"select all * from list", "select all TOP 11 * from list"},
      {"select alltogether from list", "select TOP 11 alltogether from list"},
      {"select(ID) from list", "select TOP 11 (ID) from list"},
      {"select a from x union select a from y", "select TOP 11 a from x union select a from y"},
      // A TOP of the statement's own stays as it is.
      {"select top 50 * from 会员卡", ""},
      {"select distinct top 5 卡名 from 会员卡", ""},
      // No SELECT.
      {"selected * from list", ""},
      {"update list set 卡号=''", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(StatementCappedAt(c.sql, 11).GetString(), c.capped) << c.sql;
  EXPECT_STREQ(StatementCappedAt(nullptr, 11).GetString(), "");

  // A statement that would no longer fit the buffer runs as it is.
  std::string longest = "select * from list where 备注='" + std::string(kSqlBufferSize - 40, 'x') + "'";
  ASSERT_LT(static_cast<int>(longest.size()), kSqlBufferSize);
  EXPECT_STREQ(StatementCappedAt(longest.c_str(), 5001).GetString(), "");
}

TEST_F(ListLoaders, LoadQueryRebuildsColumnsAndKeepsOrder) {
  AddFollowUps(3, "1940-01-01");
  TestList list(7);
  list.InsertItem(0, "old");
  std::vector<ColumnDef> table = {Entry("ID", kColNumber, 0), Entry("先生姓名", kColText, 1, 90),
                                  Entry("小姐姓名", kColText, 0), Entry("备注", kColDate, 1, 120)};
  std::strcpy(table[3].szCaption, "备注说明");
  EXPECT_EQ(LoadQueryIntoList("select * from 电话回访 order by ID", table.data(), 4, &list, false), 3);
  ASSERT_EQ(list.Columns(), 2);
  char caption[32] = {};
  LVCOLUMN col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.pszText = caption;
  col.cchTextMax = sizeof caption;
  list.GetColumn(1, &col);
  EXPECT_STREQ(caption, "备注说明");
  EXPECT_EQ(col.cx, 120);
  EXPECT_EQ(list.Column(0), "张1 张2 张3 ");
  EXPECT_EQ(list.Column(1), "未填写 未填写 未填写 ");
}

TEST_F(ListLoaders, LoadQueryCapsAtThreeThousandRows) {
  GrowFollowUps(3001);
  TestList list(2);
  std::vector<ColumnDef> table = {Entry("先生姓名"), Entry("小姐姓名")};
  platform::MessageBoxRecorder boxes;
  EXPECT_EQ(LoadQueryIntoList("select top 3001 * from 电话回访", table.data(), 2, &list, false), 0);
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, "部分记录没有显示,请缩减您的查询范围!");
  EXPECT_EQ(boxes.Calls()[0].caption, "消息");
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.Columns(), 2);
  EXPECT_TRUE(list.IsWindowVisible());
  EXPECT_EQ(LoadQueryIntoList("select top 3000 * from 电话回访", table.data(), 2, &list, false), 3000);
}

// A list on which every row put in takes `rowMs` of the platform's clock.
class SlowList : public TestList {
 public:
  SlowList(int cols, int rowMs) : TestList(cols), rowMs_(rowMs) {}

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == LVM_INSERTITEMA || msg == LVM_INSERTITEMW)
      platform::FakeClock::Advance(static_cast<uint64_t>(rowMs_));
    return TestList::WindowProc(msg, wp, lp);
  }

 private:
  int rowMs_;
};

class PacedLoads : public ListLoaders {
 protected:
  void SetUp() override {
    ListLoaders::SetUp();
    platform::FakeClock::Enable({2024, 5, 5, 6, 9, 0, 0, 0});
  }
  void TearDown() override {
    platform::FakeClock::Disable();
    ListLoaders::TearDown();
  }
};

// A fill done within 100 ms shows no progress window and handles messages
// only after its last row (two, as after every fill): every row goes in.
TEST_F(PacedLoads, AShortFillShowsNoWindowAndHandlesMessagesOnlyAtItsEnd) {
  AddFollowUps(8);
  SlowList list(3, 10);
  apptest::ProgressWindowFixture progress;
  ASSERT_NE(progress.Dialog(), nullptr);
  progress.Watch();
  SetSql("select * from 电话回访 order by ID");
  EXPECT_EQ(FillListFromSql(false, columns_.data(), 3, &list, false), 8);
  EXPECT_EQ(LoadQueryIntoList("select * from 电话回访 order by ID", columns_.data(), 3, &list, false), 8);
  progress.StopWatching();
  EXPECT_TRUE(progress.VisibleSteps().empty());
  EXPECT_LE(progress.seen_.size(), 4u);  // two fills, two messages each
  EXPECT_FALSE(progress.Dialog()->IsWindowVisible());
  EXPECT_TRUE(list.IsWindowVisible());
}

// A longer fill shows the window once it has run 100 ms, with the list
// held (not drawn, as a hidden one) and the panel disabled; Cancel, seen at the next step, keeps the
// rows loaded so far.
TEST_F(PacedLoads, ALongFillShowsTheWindowAndCancelKeepsTheRowsLoaded) {
  AddFollowUps(8);
  SlowList list(3, 30);
  apptest::ProgressWindowFixture progress;
  ASSERT_NE(progress.Dialog(), nullptr);
  bool listHidden = false;
  auto cancelAt = [&](int rows) {
    return [&, rows](int) {
      if (list.GetItemCount() != rows || !progress.Dialog()->IsWindowVisible() || ProgressCancelled()) return;
      listHidden = !list.IsWindowVisible();
      ::SendMessageA(progress.Dialog()->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     (LPARAM)progress.Dialog()->m_btnCancel.m_hWnd);
    };
  };
  // 30 ms a row: the window shows before the fifth row, and Cancel is
  // pressed there.
  progress.Watch(cancelAt(4));
  SetSql("select * from 电话回访 order by ID");
  EXPECT_EQ(FillListFromSql(false, columns_.data(), 3, &list, false), 4);
  progress.StopWatching();
  EXPECT_EQ(list.Column(0), "张4 张3 张2 张1 ");
  EXPECT_TRUE(listHidden);
  EXPECT_TRUE(list.IsWindowVisible());
  ASSERT_FALSE(progress.VisibleSteps().empty());
  for (const auto& s : progress.VisibleSteps()) {
    EXPECT_EQ(s.status, "正在读取数据...");
    EXPECT_TRUE(s.cancelEnabled);
    EXPECT_FALSE(s.panelEnabled);
  }
  EXPECT_FALSE(progress.Dialog()->IsWindowVisible());
  EXPECT_TRUE(::IsWindowEnabled(progress.Panel()));

  // The next load starts afresh and runs to the end, its bar full.
  progress.Watch();
  EXPECT_EQ(FillListFromSql(false, columns_.data(), 3, &list, false), 8);
  progress.StopWatching();
  EXPECT_EQ(progress.Dialog()->m_progress.GetPos(), 100);

  // The same for the column-building loader, which keeps the statement's order.
  progress.Watch(cancelAt(4));
  EXPECT_EQ(LoadQueryIntoList("select * from 电话回访 order by ID", columns_.data(), 3, &list, false), 4);
  progress.StopWatching();
  EXPECT_EQ(list.Column(0), "张1 张2 张3 张4 ");
}

// A slow list on the main panel, the progress window's owner, as the
// pages' lists lie.
class SlowPanelList : public CListCtrl {
 public:
  SlowPanelList(HWND panel, int cols, int rowMs) : rowMs_(rowMs) {
    Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 400, 300), CWnd::FromHandle(panel), 1);
    for (int c = 0; c < cols; ++c) InsertColumn(c, "c", LVCFMT_LEFT, 60);
  }
  ~SlowPanelList() override { DestroyWindow(); }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == LVM_INSERTITEMA || msg == LVM_INSERTITEMW)
      platform::FakeClock::Advance(static_cast<uint64_t>(rowMs_));
    return CListCtrl::WindowProc(msg, wp, lp);
  }

 private:
  int rowMs_;
};

// A long fill reads the list again under the user's hand: while it lets
// messages through, the list takes no click and no key (it shows the rows
// it had, a click falls through it); when it ends, the rows, her chosen
// row and its selection mark are in place before anything else is
// handled.
TEST_F(PacedLoads, ALongFillTakesNoInputUntilItsRowsAndMarksAreInPlace) {
  AddFollowUps(8);
  apptest::ProgressWindowFixture progress;
  ASSERT_NE(progress.Dialog(), nullptr);
  SlowPanelList list(progress.Panel(), 3, 30);
  ::SetForegroundWindow(progress.Panel());
  SetSql("select * from 电话回访 order by ID");
  ASSERT_EQ(FillListFromSql(false, columns_.data(), 3, &list, false), 8);
  listinput::ClickRow(list, listinput::RowOfId(list, "张5"));
  ASSERT_EQ(listinput::ChosenIds(list), "张5 ");
  for (int i = 1; i <= 4; ++i)
    Run(CString("insert into 电话回访 (先生姓名,小姐姓名) values ('新") + std::to_string(i).c_str() + "','李')");

  bool injected = false, enabledWhileRead = true;
  std::string chosenWhileRead;
  progress.Watch([&](int) {
    if (!progress.Dialog()->IsWindowVisible()) return;
    if (!injected) {
      // Queued, not handled here: the fill's next steps handle it.
      injected = true;
      enabledWhileRead = list.IsWindowEnabled() != FALSE;
      CRect r;
      list.GetItemRect(0, &r, LVIR_LABEL);
      CPoint at(r.left + 4, r.CenterPoint().y);
      list.ClientToScreen(&at);
      platform::display::ClickAt(at.x, at.y);
      return;
    }
    if (!list.IsWindowEnabled()) chosenWhileRead += listinput::ChosenIds(list);
  });
  EXPECT_EQ(FillListFromSql(false, columns_.data(), 3, &list, false), 12);
  progress.StopWatching();
  listinput::Pump();
  EXPECT_TRUE(injected);
  EXPECT_FALSE(enabledWhileRead);
  EXPECT_EQ(chosenWhileRead, "");
  EXPECT_EQ(listinput::ChosenIds(list), "张5 ");
  EXPECT_EQ(listinput::MarkId(list), "张5");
  EXPECT_TRUE(list.IsWindowVisible());
  EXPECT_TRUE(list.IsWindowEnabled());
}

// The 100 ms run from the load's start: a statement that took 70 ms of
// them leaves 30 ms to the rows, after which the window shows and waiting
// messages are handled, instead of the rows having 100 ms of their own.
TEST_F(PacedLoads, TheStatementsTimeCountsTowardTheWindow) {
  AddFollowUps(8);
  SlowList list(3, 10);
  apptest::ProgressWindowFixture progress;
  ASSERT_NE(progress.Dialog(), nullptr);
  // Each statement of the list's table takes 70 ms of the platform's clock.
  apptest::ScopedStatementGate slow([](std::string_view statement) {
    if (statement.find("电话回访") != std::string_view::npos) platform::FakeClock::Advance(70);
    return true;
  });
  struct Load {
    const char* name;
    std::function<int()> run;
  } const loads[] = {
      {"FillListFromSql",
       [&] {
         SetSql("select * from 电话回访 order by ID");
         return FillListFromSql(false, columns_.data(), 3, &list, false);
       }},
      {"LoadQueryIntoList",
       [&] { return LoadQueryIntoList("select * from 电话回访 order by ID", columns_.data(), 3, &list, false); }},
  };
  for (const Load& load : loads) {
    int rowsWhenShown = -1;
    progress.Watch([&](int) {
      if (rowsWhenShown < 0 && progress.Dialog()->IsWindowVisible()) rowsWhenShown = list.GetItemCount();
    });
    EXPECT_EQ(load.run(), 8) << load.name;
    progress.StopWatching();
    // 70 ms, then three rows of 10 ms: the window shows before the fourth.
    EXPECT_EQ(rowsWhenShown, 3) << load.name;
    EXPECT_FALSE(progress.Dialog()->IsWindowVisible()) << load.name;
  }
}

TEST_F(ListLoaders, PageReloadsShowFiftyRows) {
  for (int i = 1; i <= 55; ++i) {
    CString sql;
    sql.Format("insert into list (先生姓名) values ('客%d')", i);
    Run(sql);
  }
  AddFollowUps(55);
  Run("insert into 会员卡 (卡号,卡名) values ('001','金卡')");
  Run("insert into 会员卡 (卡号,卡名) values ('002','推荐人')");
  Run("insert into 准顾客 (先生姓名) values ('王')");

  // Pages that do not exist yet: nothing to fill, nothing breaks.
  ReloadCustomerPage();
  ReloadCardPage();
  ReloadFollowUpPage();
  ReloadProspectPage();
  ReloadReferrerPage();

  TestList customers(1), cards(kColCardCount), referrers(kColCardCount), followUps(kColFollowUpCount),
      prospects(kColProspectCount);
  g_pCustomerList = &customers;
  g_pCardList = &cards;
  g_pReferrerList = &referrers;
  g_pFollowUpList = &followUps;
  g_pProspectList = &prospects;
  ReloadCustomerPage();
  EXPECT_EQ(customers.GetItemCount(), 50);
  int shown = 0, groom = -1;
  for (int i = 0; i < kColCustomerCount; ++i) {
    if (!g_ColCustomer[i].bShown) continue;
    if (std::strcmp(g_ColCustomer[i].szField, "先生姓名") == 0) groom = shown;
    ++shown;
  }
  EXPECT_EQ(customers.Columns(), shown);
  ASSERT_GE(groom, 0);
  EXPECT_EQ(std::string(customers.GetItemText(0, groom)), "客55");  // newest first
  EXPECT_EQ(std::string(customers.GetItemText(49, groom)), "客6");

  ReloadCardPage();
  ASSERT_EQ(cards.GetItemCount(), 1);
  ReloadReferrerPage();
  ASSERT_EQ(referrers.GetItemCount(), 1);
  EXPECT_EQ(std::string(referrers.GetItemText(0, 3)), "推荐人");
  EXPECT_EQ(std::string(cards.GetItemText(0, 3)), "金卡");

  ReloadFollowUpPage();
  EXPECT_EQ(followUps.GetItemCount(), 50);
  ReloadProspectPage();
  EXPECT_EQ(prospects.GetItemCount(), 1);
}

// Each flag is written only when this program changed it: a value another
// program stored for a flag left as it was is kept.
TEST_F(ListLoaders, OptionFlagsAreWrittenOnlyWhenChanged) {
  auto flag = [](const char* key) { return Value(CString("select * from dbset where 变量名='") + key + "'", "值"); };
  g_bPrintReceipt = g_bPrintOrder = g_bSmsToReferrer = g_bPrintVoucher = 0;
  // A stored value that differs from the cache shows whether anything was written.
  Run("update dbset set 值='7' where 变量名='打印小票'");
  SaveOptionFlags(0, 0, 0, 0);
  EXPECT_EQ(flag("打印小票"), "7");

  SaveOptionFlags(0, 1, 0, 1);
  EXPECT_EQ(flag("打印小票"), "7");
  EXPECT_EQ(flag("打印订单"), "1");
  EXPECT_EQ(flag("给推荐人短信"), "0");
  EXPECT_EQ(flag("打印凭证"), "1");
  EXPECT_EQ(g_bPrintOrder, 1);
  EXPECT_EQ(g_bPrintVoucher, 1);
  EXPECT_EQ(g_bPrintReceipt, 0);
  g_bPrintReceipt = g_bPrintOrder = g_bSmsToReferrer = g_bPrintVoucher = 0;
}

}  // namespace
