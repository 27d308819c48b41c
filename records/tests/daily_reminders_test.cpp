// The daily reminders: the due and overdue rules of the four kinds of work,
// the photo-status thresholds, pick-ups, solar and lunar birthdays,
// anniversaries and bridal make-up, the button texts with their tint, what
// each button lists, and dates without a lunar day.
#include "records/daily_reminders.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/db_file.h"
#include "controls/fit_to_text.h"
#include "controls/list_helpers.h"
#include "platform/base/codepage.h"
#include "platform/data/database.h"
#include "platform/data/jetsql.h"
#include "records/customer_edit_dlg.h"
#include "records/tests/customer_page_fixture.h"
#include "records/tests/reminders_counted.h"
#include "records/tests/whole_reminder_counts.h"

namespace {

using recordtest::AddCustomer;
using recordtest::RemindersCounted;
using recordtest::WholeCounts;

// Reads the tint a button was given.
struct TintOf {
  static bool Of(const CXPButton& b) { return b.GetHighlight(); }
};

class DailyRemindersTest : public recordtest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Open();
    pane_ = page_->m_pRemindersPane;
    ASSERT_NE(pane_, nullptr);
  }
  // The count each button shows for date `d` (empty: the picker's default),
  // once the count it asked for has ended.
  std::vector<int> Counts(const char* d = nullptr) {
    if (d) SetDateCtrlText(&pane_->m_date, d);
    pane_->RefreshSummary();
    EXPECT_TRUE(RemindersCounted(pane_));
    return Shown();
  }
  // The count each button shows now.
  std::vector<int> Shown() {
    std::vector<int> counts;
    for (CXPButton* b : Buttons()) {
      CString text;
      b->GetWindowText(text);
      int n = -1;
      std::sscanf(text.GetString(), "有 %d", &n);
      counts.push_back(n);
    }
    return counts;
  }
  std::vector<CXPButton*> Buttons() {
    return {&pane_->m_btnShooting, &pane_->m_btnProof,    &pane_->m_btnLayout,        &pane_->m_btnPickup,
            &pane_->m_btnBridal,   &pane_->m_btnBirthday, &pane_->m_btnBabyBirthday, &pane_->m_btnAnniversary};
  }
  void Click(CXPButton& b) {
    pane_->SendMessage(WM_COMMAND, MAKEWPARAM(b.GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(b.m_hWnd));
  }
  dlg_meiritixing* pane_ = nullptr;
};

// Order of Counts(): shooting, proof, layout, pick-up, bridal, birthdays,
// babies, anniversaries.
TEST_F(DailyRemindersTest, WorkIsDueOnItsDayOrOverdueUpToToday) {
  AddCustomer({{"拍摄日期", "2026-05-07"}, {"照片情况", "0"}});
  AddCustomer({{"拍摄日期", "2026-05-01"}, {"照片情况", "0"}});
  AddCustomer({{"拍摄日期", "1940-01-01"}, {"照片情况", "0"}});
  AddCustomer({{"拍摄日期", "2026-05-10"}, {"照片情况", "0"}});
  AddCustomer({{"拍摄日期", "2026-05-02"}, {"照片情况", "1"}});
  EXPECT_EQ(Counts("2026-05-07")[0], 2);  // today: due and overdue
  EXPECT_EQ(Counts("2026-05-10")[0], 1);  // the future: that day alone
  EXPECT_EQ(Counts("2026-05-09")[0], 0);
  EXPECT_EQ(Counts("2026-05-01")[0], 1);  // the past: due up to that day
}

TEST_F(DailyRemindersTest, ThePhotoStatusEndsShootingProofAndLayout) {
  const struct {
    int status;
    int shooting, proof, layout;
  } cases[] = {{0, 1, 1, 1}, {1, 0, 1, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}, {4, 0, 0, 0}, {5, 0, 0, 0}};
  for (const auto& c : cases) {
    Run("delete from list");
    AddCustomer({{"拍摄日期", "2026-05-01"}, {"看样日期", "2026-05-01"}, {"看版日期", "2026-05-01"},
                 {"照片情况", std::to_string(c.status)}});
    const std::vector<int> n = Counts("2026-05-07");
    EXPECT_EQ(std::vector<int>(n.begin(), n.begin() + 3), (std::vector<int>{c.shooting, c.proof, c.layout}))
        << "照片情况 " << c.status;
  }
}

TEST_F(DailyRemindersTest, APickUpIsDueOnceAllArrivedAndNotAllPickedUp) {
  const struct {
    const char* total;
    const char* arrived;
    const char* picked;
    int due;
  } cases[] = {{"3", "3", "2", 1}, {"3", "3", "3", 0}, {"3", "2", "2", 0}};
  for (const auto& c : cases) {
    Run("delete from list");
    AddCustomer({{"取件日期", "2026-05-07"}, {"件总数", c.total}, {"到件数量", c.arrived}, {"取件数量", c.picked}});
    EXPECT_EQ(Counts("2026-05-07")[3], c.due) << c.total << "/" << c.arrived << "/" << c.picked;
  }
}

TEST_F(DailyRemindersTest, BirthdaysAnniversariesAndBridalMakeUp) {
  AddCustomer({{"先生生日", "1980-03-05"}, {"先生生日类型", "公历"}, {"小姐生日", "1940-01-01"}, {"小姐生日类型", "公历"}});
  // On 22 March 2023 the lunar date is the first day of the leap second month.
  AddCustomer({{"小姐生日", "1990-02-01"}, {"小姐生日类型", "农历"}, {"先生生日", "1940-01-01"}});
  AddCustomer({{"宝宝生日", "2015-03-05"}, {"宝宝生日类型", "公历"}});
  AddCustomer({{"佳期", "2010-03-05"}, {"新娘装", "是"}});
  AddCustomer({{"佳期", "2010-03-05"}, {"新娘装", "否"}});
  AddCustomer({{"佳期", "1940-01-01"}, {"新娘装", "是"}});
  const struct {
    const char* day;
    int bridal, birthdays, babies, anniversaries;
  } cases[] = {
      {"2010-03-05", 1, 1, 1, 2}, {"2026-03-05", 0, 1, 1, 2}, {"1999-03-05", 0, 1, 1, 2},
      {"2023-03-22", 0, 1, 0, 0}, {"2026-03-06", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::vector<int> n = Counts(c.day);
    EXPECT_EQ(std::vector<int>(n.begin() + 4, n.end()),
              (std::vector<int>{c.bridal, c.birthdays, c.babies, c.anniversaries}))
        << c.day;
  }
}

TEST_F(DailyRemindersTest, TextsTintAboveZeroAndEachButtonListsWhatItCounted) {
  AddCustomer({{"客户编号", "s1"}, {"拍摄日期", "2026-05-07"}, {"照片情况", "0"}});
  AddCustomer({{"客户编号", "s2"}, {"拍摄日期", "2026-05-06"}, {"照片情况", "0"}, {"佳期", "2020-05-07"}});
  AddCustomer({{"客户编号", "b"}, {"先生生日", "1988-05-07"}, {"先生生日类型", "公历"}});
  const std::vector<int> n = Counts("2026-05-07");
  ASSERT_EQ(n, (std::vector<int>{2, 0, 0, 0, 0, 1, 0, 1}));
  CString text;
  pane_->m_btnShooting.GetWindowText(text);
  EXPECT_STREQ(text, "有 2 个拍照客户 [察看]");
  pane_->m_btnPickup.GetWindowText(text);
  EXPECT_STREQ(text, "有 0 个客户可以取件 [察看]");
  pane_->m_btnAnniversary.GetWindowText(text);
  EXPECT_STREQ(text, "有 1 个客户结婚或周年庆 [察看]");
  // Without the queue window nothing waits or failed.
  pane_->m_btnSmsWaiting.GetWindowText(text);
  EXPECT_STREQ(text, "0 条待发");
  pane_->m_btnSmsFailed.GetWindowText(text);
  EXPECT_STREQ(text, "0 条失败");
  EXPECT_FALSE(TintOf::Of(pane_->m_btnSmsWaiting));

  const std::vector<CXPButton*> buttons = Buttons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(TintOf::Of(*buttons[i]), n[i] > 0) << i;
    List().DeleteAllItems();
    Click(*buttons[i]);
    EXPECT_EQ(List().GetItemCount(), n[i]) << i;
  }
  EXPECT_TRUE(boxes_->Calls().empty());
  // 最近客户: the newest records.
  List().DeleteAllItems();
  pane_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REMIND_RECENT, BN_CLICKED), 0);
  EXPECT_EQ(List().GetItemCount(), 3);
}

// The quick queries in the program's font: each caption, with a
// three-digit count, lies inside its button clear of the face's edges; the
// buttons keep their rows, do not overlap, and stay inside their group.
TEST_F(DailyRemindersTest, TheQuickQueriesHoldTheirCaptionsInsideTheirGroup) {
  const ReminderKind kinds[] = {ReminderKind::Shooting,     ReminderKind::Proof,      ReminderKind::Layout,
                                ReminderKind::Pickup,       ReminderKind::Bridal,     ReminderKind::Birthday,
                                ReminderKind::BabyBirthday, ReminderKind::Anniversary};
  const std::vector<CXPButton*> buttons = Buttons();
  CWnd* recent = pane_->GetDlgItem(IDC_REMIND_RECENT);
  ASSERT_NE(recent, nullptr);
  auto placed = [&](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    pane_->ScreenToClient(&r);
    return r;
  };
  CRect group;
  for (CWnd* w = pane_->GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
    CString text;
    w->GetWindowText(text);
    if (text == "快速查询") group = placed(w);
  }
  ASSERT_FALSE(group.IsRectEmpty());
  const int edge = ::GetSystemMetrics(SM_CXEDGE);
  std::vector<CRect> rects;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const CString widest = dlg_meiritixing::CountText(kinds[i], 999);
    const CRect r = placed(buttons[i]);
    EXPECT_GE(r.Width(), TextExtentIn(buttons[i]->m_hWnd, widest).cx + 2 * (edge + 2)) << widest.GetString();
    rects.push_back(r);
  }
  rects.push_back(placed(recent));
  for (size_t i = 0; i < rects.size(); ++i) {
    const CRect& r = rects[i];
    EXPECT_TRUE(r.left > group.left && r.right < group.right && r.top > group.top && r.bottom < group.bottom)
        << i;
    for (size_t k = i + 1; k < rects.size(); ++k) {
      CRect both;
      EXPECT_FALSE(both.IntersectRect(&r, &rects[k])) << i << "/" << k;
    }
  }
  // The rows as the template has them: three buttons in each.
  EXPECT_EQ(rects[0].top, rects[1].top);
  EXPECT_EQ(rects[3].top, rects[4].top);
  EXPECT_EQ(rects[6].top, rects[7].top);
  EXPECT_EQ(rects[7].top, rects[8].top);
}

TEST_F(DailyRemindersTest, ADateWithoutALunarDayStopsOnlyTheBirthdayButtons) {
  AddCustomer({{"先生生日", "1988-03-01"}, {"先生生日类型", "公历"}, {"佳期", "2000-03-01"}});
  const std::vector<int> n = Counts("2101-03-01");
  EXPECT_EQ(n[5], 1);  // the recount falls back on the solar day
  EXPECT_EQ(n[7], 1);
  EXPECT_TRUE(boxes_->Calls().empty());
  Click(pane_->m_btnBirthday);
  Click(pane_->m_btnBabyBirthday);
  Click(pane_->m_btnAnniversary);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"错误日期!", "错误日期!"}));
  EXPECT_EQ(List().GetItemCount(), 1);  // the anniversary's record
}

// The counts of one pass are those of the kinds' own statements; a recount
// for the same date reuses them while nothing has changed the file, and
// counts anew after a write (another program's or a save) or for another
// date.
TEST_F(DailyRemindersTest, CountsAreReusedOnlyWhileNothingChanged) {
  AddCustomer({{"拍摄日期", "2026-05-07"}, {"看样日期", "2026-05-01"}, {"照片情况", "0"}, {"佳期", "2026-05-07"},
               {"新娘装", "是"}});
  AddCustomer({{"取件日期", "2026-05-02"}, {"件总数", "2"}, {"到件数量", "2"}, {"取件数量", "1"},
               {"先生生日", "1980-05-07"}, {"先生生日类型", "公历"}, {"佳期", "2010-05-07"}});
  AddCustomer({{"看版日期", "2026-05-08"}, {"照片情况", "3"}, {"宝宝生日", "2020-05-08"}, {"宝宝生日类型", "公历"}});
  for (const char* d : {"2026-05-07", "2026-05-08", "2026-05-01"}) {
    SCOPED_TRACE(d);
    const std::vector<int> counts = Counts(d);
    const std::vector<CXPButton*> buttons = Buttons();
    for (int k = 0; k < kReminderKindCount; ++k) {
      int year = 0, month = 0, day = 0;
      std::sscanf(d, "%d-%d-%d", &year, &month, &day);
      const ReminderDate date{year, month, day};
      // The fixture's today is 7 May 2026: a later date lists the work due
      // on that day alone, today and the past what is due or overdue.
      const bool afterToday = std::string(d) > "2026-05-07";
      // No record here has a lunar birthday: the solar day stands in.
      EXPECT_EQ(counts[k], recordtest::Count(dlg_meiritixing::Query(static_cast<ReminderKind>(k), date, afterToday,
                                                                     nullptr)))
          << k;
      // What the button lists is what it counted.
      List().DeleteAllItems();
      Click(*buttons[k]);
      EXPECT_EQ(List().GetItemCount(), counts[k]) << k;
    }
  }

  const int before = Counts("2026-05-07")[0];
  // Asked again with nothing changed: no statement counts.
  {
    WholeCounts counted;
    EXPECT_EQ(Counts()[0], before);
    EXPECT_EQ(Counts("2026-05-07")[0], before);
    EXPECT_EQ(counted.Count(), 0);
    EXPECT_EQ(counted.Elsewhere(), 0);
  }
  // A row another program writes changes the file: the counts follow.
  {
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    ASSERT_TRUE(raw->Execute("insert into list (拍摄日期, 照片情况) values ('2026-05-07', 0)", nullptr, &err))
        << err.description;
  }
  EXPECT_EQ(Counts()[0], before + 1);
  // Another date counts anew, and so does the first date again, each off
  // the user's thread.
  {
    WholeCounts counted;
    EXPECT_EQ(Counts("2026-05-06")[0], 0);
    EXPECT_EQ(Counts("2026-05-07")[0], before + 1);
    EXPECT_EQ(counted.Count(), 0);
    EXPECT_EQ(counted.Elsewhere(), 2);
  }
  // A save through the manager counts anew.
  AddCustomer({{"拍摄日期", "2026-05-07"}, {"照片情况", "0"}});
  EXPECT_EQ(Counts()[0], before + 2);
}

// A record saved in its edit dialog shows on the pane at once: the counts
// take the record's change, read from that record alone, where the save
// used to count the whole table again.
TEST_F(DailyRemindersTest, ASavedRecordShowsOnThePaneWithoutACountOfTheTable) {
  const int edited = AddCustomer({{"客户编号", "000000001"}, {"咨询日期", "2026-05-01"}, {"套系金额", "3000"},
                                  {"拍摄日期", "2026-05-07"}, {"照片情况", "0"}});
  AddCustomer({{"客户编号", "000000002"}, {"拍摄日期", "2026-05-01"}, {"看样日期", "2026-05-01"}, {"照片情况", "0"}});
  ASSERT_EQ(Counts("2026-05-07"), (std::vector<int>{2, 1, 0, 0, 0, 0, 0, 0}));
  Click(pane_->m_btnShooting);
  ASSERT_EQ(List().GetItemCount(), 2);
  int wholeTableCounts = 0;
  const ReminderChoice today = ChooseReminderDate(2026, 5, 7, {2026, 5, 7});
  const std::string wholeTable = dlg_meiritixing::CountsQuery(today.date, today.afterToday, &today.lunar);
  apptest::ScopedStatementGate gate([&](std::string_view statement) {
    if (statement == wholeTable) ++wholeTableCounts;
    return true;
  });
  recordtest::ModalScript script;
  script.Queue([](CWnd* d) {
    d->SetDlgItemText(IDC_EDITLIST_SHOOT_DATE, "2026-05-09");
    d->SetDlgItemText(IDC_EDITLIST_PROOF_DATE, "2026-05-06");
    recordtest::ModalScript::Press(d, IDOK);
  });
  Select({RowOf(edited)});
  page_->EditSelected();
  EXPECT_EQ(script.Dialogs(), std::vector<std::string>{"修改新客资料"});
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(wholeTableCounts, 0);
}

// The start-up counts today's reminders behind the splash: the pane shows
// those counts without counting again while the data stays, and counts anew
// once another program changed the file, or the file is opened again.
TEST_F(DailyRemindersTest, TodaysCountsMadeAtStartAreThoseThePaneShows) {
  AddCustomer({{"拍摄日期", "2026-05-07"}, {"照片情况", "0"}});
  CountTodaysReminders();
  {
    WholeCounts counted;
    EXPECT_EQ(Counts("2026-05-07")[0], 1);
    EXPECT_EQ(counted.Count(), 0);
    EXPECT_EQ(counted.Elsewhere(), 0);
  }
  {
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    ASSERT_TRUE(raw->Execute("insert into list (拍摄日期, 照片情况) values ('2026-05-06', 0)", nullptr, &err))
        << err.description;
  }
  EXPECT_EQ(Counts("2026-05-07")[0], 2);
  ASSERT_EQ(g_pDb->Reopen(), 1);
  WholeCounts counted;
  EXPECT_EQ(Counts("2026-05-07")[0], 2);
  EXPECT_EQ(counted.Count(), 0);
  EXPECT_EQ(counted.Elsewhere(), 1);
}

// A date chosen while another program holds the file (its commit on a
// slow disk): neither the pane nor its count waits for it. Its counts show
// marked, not current, and are counted once the file is free.
TEST_F(DailyRemindersTest, ADateChosenWhileTheFileIsHeldShowsMarksUntilItCanBeCounted) {
  AddCustomer({{"拍摄日期", "2026-05-08"}, {"照片情况", "0"}});
  ASSERT_EQ(Counts("2026-05-07")[0], 0);
  platform::data::DbError err;
  auto holder = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
  ASSERT_TRUE(holder) << err.description;
  ASSERT_TRUE(holder->Execute("BEGIN EXCLUSIVE", nullptr, &err)) << err.description;
  bool waited = false;
  platform::data::SetBusyWaitListener([&](int) { waited = true; });
  Counts("2026-05-08");
  platform::data::SetBusyWaitListener(nullptr);
  EXPECT_FALSE(waited) << "the pane waited for the other program's lock";
  CString text;
  pane_->m_btnShooting.GetWindowText(text);
  EXPECT_STREQ(text, "有 ? 个拍照客户 [察看]");
  EXPECT_FALSE(pane_->ShowsCurrentCounts());
  ASSERT_TRUE(holder->Execute("ROLLBACK", nullptr, &err)) << err.description;
  pane_->RefreshSummary();
  ASSERT_TRUE(RemindersCounted(pane_));
  EXPECT_EQ(Shown()[0], 1);
  EXPECT_TRUE(pane_->ShowsCurrentCounts());
}

// Another program changes a customer while the pane shows current counts;
// the pane looks again, as at the queue window's tick: the user's thread
// counts nothing of the customer table. The counts kept show, not current,
// until the count off the user's thread has ended; then the new ones.
TEST_F(DailyRemindersTest, AnotherProgramsWriteIsCountedOffTheUsersThread) {
  AddCustomer({{"拍摄日期", "2026-05-07"}, {"照片情况", "0"}});
  ASSERT_EQ(Counts("2026-05-07")[0], 1);
  ASSERT_TRUE(pane_->ShowsCurrentCounts());
  page_->ShowWindow(SW_SHOW);
  for (int write = 0; write < 3; ++write) {
    SCOPED_TRACE(write);
    {
      platform::data::DbError err;
      auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
      ASSERT_TRUE(raw) << err.description;
      ASSERT_TRUE(raw->Execute("insert into list (拍摄日期, 照片情况) values ('2026-05-07', 0)", nullptr, &err))
          << err.description;
    }
    WholeCounts counted;
    RefreshShownReminders();
    EXPECT_EQ(counted.Count(), 0) << "the customers counted on the user's thread";
    // Shown as kept until the count's end is dispatched.
    EXPECT_EQ(Shown()[0], write + 1) << "the counts kept";
    EXPECT_FALSE(pane_->ShowsCurrentCounts());
    ASSERT_TRUE(RemindersCounted(pane_));
    EXPECT_EQ(Shown()[0], write + 2);
    EXPECT_TRUE(pane_->ShowsCurrentCounts());
    EXPECT_EQ(counted.Count(), 0);
    EXPECT_EQ(counted.Elsewhere(), 1);
  }
}

// The counts read the reminders' indexes, never the table's wide rows:
// every scan the engine plans is one of a covering index. The counts of
// one record (a save's) find that record by its key and scan nothing.
TEST_F(DailyRemindersTest, TheCountsReadOnlyIndexes) {
  platform::data::DbError err;
  auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
  ASSERT_TRUE(raw) << err.description;
  auto planOf = [&](const std::string& jet) {
    const platform::data::Translation t = platform::data::TranslateJetSql(platform::GbkToUtf8(jet));
    EXPECT_EQ(t.error, "");
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw->Handle(), ("EXPLAIN QUERY PLAN " + t.sql).c_str(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(raw->Handle());
    std::vector<std::string> lines;
    while (st && sqlite3_step(st) == SQLITE_ROW) lines.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return lines;
  };
  const ReminderDate lunar{2026, 3, 21};
  for (bool afterToday : {false, true}) {
    SCOPED_TRACE(afterToday);
    for (const std::string& line : planOf(dlg_meiritixing::CountsQuery({2026, 5, 7}, afterToday, &lunar)))
      if (line.find("SCAN") != std::string::npos) {
        EXPECT_NE(line.find("COVERING INDEX"), std::string::npos) << line;
      }
    int byKey = 0;
    for (const std::string& line : planOf(ReminderRowCountsQuery(42, {2026, 5, 7}, afterToday, &lunar))) {
      EXPECT_EQ(line.find("SCAN"), std::string::npos) << line;
      if (line.find("SEARCH") == std::string::npos) continue;
      EXPECT_NE(line.find("INTEGER PRIMARY KEY"), std::string::npos) << line;
      ++byKey;
    }
    EXPECT_EQ(byKey, kReminderKindCount);
  }
}

TEST(ReminderQueries, TheStatementsOfTheDueWork) {
  const ReminderDate d{2026, 5, 7};
  EXPECT_EQ(dlg_meiritixing::Query(ReminderKind::Shooting, d, true, nullptr),
            "select * from list where (cdate(拍摄日期)=cdate('2026-05-07')) and 照片情况=0");
  EXPECT_EQ(dlg_meiritixing::Query(ReminderKind::Pickup, d, false, nullptr),
            "select * from list where 到件数量=件总数 AND 取件数量<件总数 AND (cdate(取件日期)<=cdate('2026-05-07')) and "
            "(cdate(取件日期)<>cdate('1940-01-01'))");
  const ReminderDate lunar{2026, 3, 21};
  EXPECT_EQ(dlg_meiritixing::Query(ReminderKind::BabyBirthday, d, false, &lunar),
            "select * from list where ((substr(宝宝生日, -6)='-05-07') AND 宝宝生日<>'1940-01-01' AND 宝宝生日类型='公历') or "
            "((substr(宝宝生日, -6)='-03-21') AND 宝宝生日<>'1940-01-01' AND 宝宝生日类型='农历')");
}

// Birthdays and anniversaries are found by the month and day that end the
// date, from an index of those six characters: the rows are those the
// pattern '%-mm-dd' selects, whatever the column holds.
TEST_F(DailyRemindersTest, TheMonthAndDayIndexFindsTheRowsOfThePattern) {
  const char* const texts[] = {"1988-05-07", "2000-05-07", "1988-05-17", "1988-5-7", "05-07", "-05-07", "5-07",
                               "1988-05-07 ", " 1988-05-07", "1988-05-07 10:00:00", "生日-05-07", "1988/05/07",
                               "x-05-07", "1988-05-077", "", "1940-01-01", "1988-03-21", "19880507"};
  for (const char* text : texts) AddCustomer({{"先生生日", text}, {"佳期", text}});
  AddCustomer({{"客户编号", "K0"}});  // nothing entered
  for (const char* end : {"-05-07", "-03-21", "-01-01"}) {
    for (const char* column : {"先生生日", "佳期"}) {
      SCOPED_TRACE(std::string(column) + end);
      auto ids = [](const std::string& condition) {
        g_pDb->Query(("select ID from list where " + condition + " order by ID").c_str());
        std::string out;
        for (int r = 0, n = g_pDb->GetRecordCount(); r < n; ++r, g_pDb->MoveNext())
          out += std::to_string(g_pDb->GetFieldInt("ID")) + ",";
        return out;
      };
      const std::string pattern = ids(std::string(column) + " like '%" + end + "'");
      EXPECT_FALSE(pattern.empty());
      EXPECT_EQ(ids("substr(" + std::string(column) + ", -6)='" + end + "'"), pattern);
    }
  }
}

}  // namespace
