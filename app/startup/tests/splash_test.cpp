#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/costume_tree.h"
#include "app/db_schema.h"
#include "app/page_globals.h"
#include "app/app_api.h"
#include "app/startup/database_wait.h"
#include "app/startup/init_thread.h"
#include "app/startup_data.h"
#include "app/startup/startup_dlg.h"
#include "app/startup/tests/startup_fixture.h"
#include "contact/sms_http_client.h"
#include "platform/base/codepage.h"
#include "platform/data/cipher_key.h"
#include "platform/data/database.h"
#include "platform/data/page_cache.h"
#include "platform/display/display.h"
#include "platform/user/core.h"
#include "records/staff_lists.h"

namespace {

class SplashTest : public startuptest::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    std::string error;
    platform::display::DisplayOptions options;
    options.headless = true;
    ASSERT_TRUE(platform::display::Start(options, &error)) << error;
    LoadLayeredWindowApi();
    CreateSharedFonts();
    // What an earlier test left in this thread's queue (a quit message
    // from an ended run among them) must not end the next splash.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CTAMSDlg::s_alpha = 0;
    CTAMSDlg::s_ticks = 0;
    CTAMSDlg::s_statusObserver = [this](const char* text) {
      std::lock_guard<std::mutex> g(lock_);
      statuses_.push_back(text);
    };
  }
  void TearDown() override {
    CTAMSDlg::s_statusObserver = nullptr;
    CTAMSDlg::s_startThread = true;
    EndStart();
    ProgramFolderTest::TearDown();
  }
  // What a start made, let go as the program's end lets go of it.
  void EndStart() {
    delete g_pSmsGateway;
    g_pSmsGateway = nullptr;
    FreeStaffLists(g_pStaffLists);
    g_pStaffLists = nullptr;
    delete g_pCostumeTree;
    g_pCostumeTree = nullptr;
    g_ScenicSpots.clear();
    delete g_pDb;
    g_pDb = nullptr;
  }
  std::vector<std::string> Statuses() {
    std::lock_guard<std::mutex> g(lock_);
    return statuses_;
  }
  // The main connection's page cache once the splash has gone, at two
  // starts in a row; `afterEach` looks at the file after each start.
  void PageCacheAtTwoStarts(int64_t (&held)[2], const std::function<void()>& afterEach = {}) {
    startuptest::ClockPusher clock;
    for (int64_t& bytes : held) {
      CTAMSDlg splash(nullptr);
      ASSERT_EQ(splash.DoModal(), IDOK);
      ASSERT_NE(g_pDb, nullptr);
      bytes = platform::data::EnginePageCacheBytes();
      EndStart();
      if (afterEach) afterEach();
    }
  }

  std::mutex lock_;
  std::vector<std::string> statuses_;
};

TEST_F(SplashTest, SuccessfulStartShowsEachStatusAndLastsThreeSecondsFullyFadedIn) {
  AddTemplate();
  startuptest::ClockPusher clock;
  // The thread's first statuses come before the window has its picture; the
  // window must keep the picture's size all the same.
  class SizedSplash : public CTAMSDlg {
   public:
    SIZE lastSize = {};

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_DESTROY) {
        RECT r;
        ::GetWindowRect(m_hWnd, &r);
        lastSize = {r.right - r.left, r.bottom - r.top};
      }
      return CTAMSDlg::WindowProc(message, wParam, lParam);
    }
  } splash;
  EXPECT_EQ(splash.DoModal(), IDOK);
  EXPECT_GE(clock.Elapsed(), 3000u);
  EXPECT_EQ(CTAMSDlg::s_alpha.load(), 255);
  EXPECT_EQ(Statuses(), (std::vector<std::string>{kStatusEnvironment, kStatusDataStructures, kStatusUpgrade,
                                                  kStatusSettings, kStatusSms}));
  EXPECT_STREQ(splash.GetStatus(), kStatusSms);
  EXPECT_EQ(splash.lastSize.cx, 432);
  EXPECT_EQ(splash.lastSize.cy, 421);
  EXPECT_NE(g_pDb, nullptr);
}

TEST_F(SplashTest, DatabaseFailureStaysOnTheSplashForThreeSecondsThenCancels) {
  // No template: the database cannot be opened.
  startuptest::ClockPusher clock;
  uint64_t shownAt = 0;
  CTAMSDlg::s_statusObserver = [&](const char* text) {
    std::lock_guard<std::mutex> g(lock_);
    statuses_.push_back(text);
    if (std::string(text) == kStatusOpenFailed) shownAt = clock.Elapsed();
  };
  CTAMSDlg splash(nullptr);
  EXPECT_EQ(splash.DoModal(), IDCANCEL);
  auto seen = Statuses();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), kStatusOpenFailed);
  EXPECT_GE(clock.Elapsed() - shownAt, 3000u);
}

// Another program holds the database when the program starts: the splash
// says that the start waits for it; held past the busy time-out, the start
// ends saying that another program uses the database; let go while the
// start waits, the start goes on.
TEST_F(SplashTest, ADatabaseAnotherProgramHoldsIsWaitedForOnTheSplash) {
  AddTemplate();
  SeedDatabase();
  const struct {
    const char* name;
    bool letGoWhileWaiting;
    INT_PTR result;
    const char* last;
  } cases[] = {
      {"held throughout", false, IDCANCEL, kStatusOpenBusy},
      {"let go while the start waits", true, IDOK, kStatusSms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard<std::mutex> g(lock_);
      statuses_.clear();
    }
    delete g_pDb;
    g_pDb = nullptr;
    CTAMSDlg::s_alpha = 0;
    CTAMSDlg::s_ticks = 0;
    platform::data::DbError err;
    auto other = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(other) << err.description;
    ASSERT_EQ(sqlite3_exec(other->Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    platform::data::SetBusyTimeout(2000);
    std::atomic<bool> waiting{false};
    CTAMSDlg::s_statusObserver = [&](const char* text) {
      std::lock_guard<std::mutex> g(lock_);
      statuses_.push_back(text);
      if (std::string(text) == kWaitingForDatabaseText) waiting = true;
    };
    // The other program lets go once the splash says that the start waits.
    std::thread letGo([&] {
      while (c.letGoWhileWaiting && !waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (c.letGoWhileWaiting) sqlite3_exec(other->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    });
    INT_PTR result = 0;
    {
      startuptest::ClockPusher clock;
      CTAMSDlg splash(nullptr);
      result = splash.DoModal();
    }
    letGo.join();
    platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
    other.reset();
    EXPECT_EQ(result, c.result);
    const std::vector<std::string> seen = Statuses();
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(std::find(seen.begin(), seen.end(), kWaitingForDatabaseText), seen.end());
    EXPECT_EQ(seen.back(), c.last);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), kStatusOpenFailed), seen.end());
  }
}

using startuptest::U8;
using startuptest::WriteEarlierFormatDatabase;

// Whether the database file holds the index `name`, read on a connection
// of its own.
bool HasIndex(const std::string& file, const char* name) {
  platform::data::DbError err;
  auto db = platform::data::Database::Open(file, kDbPassword, &err);
  sqlite3_stmt* st = nullptr;
  if (!db || sqlite3_prepare_v2(db->Handle(), "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?",
                                -1, &st, nullptr) != SQLITE_OK)
    return false;
  sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
  const bool found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
  sqlite3_finalize(st);
  return found;
}

// How many rows each table of the database file holds, read on a
// connection of its own (-1: the table could not be counted).
std::map<std::string, long long> RowsOfEveryTable(const std::string& file) {
  std::map<std::string, long long> rows;
  platform::data::DbError err;
  auto db = platform::data::Database::Open(file, kDbPassword, &err);
  if (!db) return rows;
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db->Handle(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1,
                         &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  for (const std::string& table : tables) {
    st = nullptr;
    const std::string count = "SELECT count(*) FROM \"" + table + "\"";
    long long n = -1;
    if (sqlite3_prepare_v2(db->Handle(), count.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    rows[table] = n;
  }
  return rows;
}

// A database of the earlier format is converted behind the splash, which
// shows how far: "自动升级数据库 N%" up to "... 100%", each once and in
// order, between the statuses it always shows; every table keeps its rows.
// The filter indexes the database lacked are made before 100% is shown.
// The conversion runs from the start's first step on, so the first
// percentage shown is the one it has reached by the plain status: 0 only
// when it has not got far yet, anything up to its share (95) when the
// statuses before took longer than the copy.
TEST_F(SplashTest, EarlierFormatIsConvertedWithItsPercentageOnTheSplash) {
  AddTemplate();
  std::filesystem::create_directories(File("data"));
  constexpr int kCustomers = 3000;
  WriteEarlierFormatDatabase(File(kDbTemplateFile), File("data/db.mdb"), kCustomers);
  const char* const kLacking[] = {U8(u8"list_照片情况"), U8(u8"list_先生生日_月日")};
  {
    platform::data::DbError err;
    auto earlier = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(earlier) << err.description;
    for (const char* name : kLacking)
      ASSERT_EQ(sqlite3_exec(earlier->Handle(), ("DROP INDEX \"" + std::string(name) + "\"").c_str(), nullptr,
                             nullptr, nullptr),
                SQLITE_OK)
          << sqlite3_errmsg(earlier->Handle());
  }
  const std::map<std::string, long long> rowsBefore = RowsOfEveryTable(File("data/db.mdb"));
  ASSERT_EQ(rowsBefore.at("list"), kCustomers);
  int indexesAtHundred = -1;
  CTAMSDlg::s_statusObserver = [&](const char* text) {
    if (std::string(text) == std::string(kStatusUpgrade) + " 100%") {
      indexesAtHundred = 0;
      for (const char* name : kLacking) indexesAtHundred += HasIndex(File("data/db.mdb"), name);
    }
    std::lock_guard<std::mutex> g(lock_);
    statuses_.push_back(text);
  };
  startuptest::ClockPusher clock;
  CTAMSDlg splash(nullptr);
  EXPECT_EQ(splash.DoModal(), IDOK);

  std::vector<std::string> seen = Statuses();
  std::vector<int> percents;
  const std::string upgrade = kStatusUpgrade;
  for (const std::string& text : seen) {
    int percent = -1;
    char rest = 0;
    if (text.rfind(upgrade + " ", 0) == 0 &&
        std::sscanf(text.c_str() + upgrade.size(), " %d%%%c", &percent, &rest) == 1)
      percents.push_back(percent);
  }
  ASSERT_GE(percents.size(), 2u);
  EXPECT_LE(percents.front(), 95);
  EXPECT_EQ(percents.back(), 100);
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()) &&
              std::adjacent_find(percents.begin(), percents.end()) == percents.end());
  // The plain status comes before the percentages, the settings after.
  auto first = std::find(seen.begin(), seen.end(), upgrade);
  auto settings = std::find(seen.begin(), seen.end(), std::string(kStatusSettings));
  ASSERT_NE(first, seen.end());
  ASSERT_NE(settings, seen.end());
  EXPECT_EQ(static_cast<size_t>(settings - first), percents.size() + 1);
  EXPECT_EQ(indexesAtHundred, 2) << "100% is shown once the indexes are made";

  ASSERT_NE(g_pDb, nullptr);
  g_pDb->Query("select count(*) as n from list");
  EXPECT_EQ(g_pDb->GetFieldInt("n"), kCustomers);
  delete g_pDb;
  g_pDb = nullptr;
  platform::data::DbError err;
  auto converted = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
  ASSERT_TRUE(converted) << err.description;
  EXPECT_EQ(converted->PageSize(), platform::data::kFilePageSize);
  converted.reset();
  // Every table keeps its rows; the start adds its own settings (the
  // database's version among them) after the conversion.
  std::map<std::string, long long> rowsAfter = RowsOfEveryTable(File("data/db.mdb"));
  ASSERT_EQ(rowsAfter.size(), rowsBefore.size());
  for (const auto& [table, rows] : rowsBefore) {
    if (table == "dbset")
      EXPECT_GE(rowsAfter[table], rows) << table;
    else
      EXPECT_EQ(rowsAfter[table], rows) << table;
  }
}

// A conversion takes seconds at a studio's size: it goes on from the
// start's first step, while the splash shows the statuses that come before
// the database's, rather than after them. Held at its first statuses (the
// observer, on the splash's thread, keeps the thread's next status from
// being taken), the start has the conversion under way (its copy made
// beside the file) or done (the file replaced by the copy); its percentage
// still shows only from the status "自动升级数据库" on.
TEST_F(SplashTest, TheConversionGoesOnWhileTheFirstStatusesShow) {
  AddTemplate();
  std::filesystem::create_directories(File("data"));
  WriteEarlierFormatDatabase(File(kDbTemplateFile), File("data/db.mdb"), 300);
  struct stat original {};
  ASSERT_EQ(::stat(File("data/db.mdb").c_str(), &original), 0);
  auto underWayOrDone = [&] {
    struct stat now {};
    return std::filesystem::exists(File("data/db.mdb.compacting")) ||
           (::stat(File("data/db.mdb").c_str(), &now) == 0 && now.st_ino != original.st_ino);
  };
  std::atomic<bool> seen{false};
  CTAMSDlg::s_statusObserver = [&](const char* text) {
    if (std::string(text) == kStatusEnvironment) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!underWayOrDone() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      seen = underWayOrDone();
    }
    std::lock_guard<std::mutex> g(lock_);
    statuses_.push_back(text);
  };
  {
    startuptest::ClockPusher clock;
    CTAMSDlg splash(nullptr);
    EXPECT_EQ(splash.DoModal(), IDOK);
  }
  EXPECT_TRUE(seen) << "the conversion waited for the statuses before the database's";
  // Its percentage shows from the plain status on, as had it begun there.
  const std::vector<std::string> shown = Statuses();
  auto plain = std::find(shown.begin(), shown.end(), std::string(kStatusUpgrade));
  ASSERT_NE(plain, shown.end());
  EXPECT_EQ(std::vector<std::string>(shown.begin(), plain + 1),
            (std::vector<std::string>{kStatusEnvironment, kStatusDataStructures, kStatusUpgrade}));
  EndStart();
  platform::data::DbError err;
  auto converted = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
  ASSERT_TRUE(converted) << err.description;
  EXPECT_EQ(converted->PageSize(), platform::data::kFilePageSize);
}

// Who draws the splash, seen where it updates its layered window: the
// threads, and how many draw at once. A draw by a thread other than the
// window's is held until a second such thread draws too (a guard's time at
// the most), so that two threads that draw would be seen drawing at once.
struct SplashDraws {
  std::mutex lock;
  std::condition_variable changed;
  DWORD windowThread = 0;
  std::set<DWORD> threads;
  int inside = 0, most = 0, othersInside = 0;
  PFN_UpdateLayeredWindow original = nullptr;
};
SplashDraws* g_splashDraws = nullptr;

BOOL WINAPI RecordSplashDraw(HWND hwnd, HDC dst, POINT* ptDst, SIZE* size, HDC src, POINT* ptSrc, COLORREF key,
                             BLENDFUNCTION* blend, DWORD flags) {
  SplashDraws& d = *g_splashDraws;
  const DWORD self = ::GetCurrentThreadId();
  {
    std::unique_lock<std::mutex> g(d.lock);
    d.threads.insert(self);
    d.most = std::max(d.most, ++d.inside);
    if (self != d.windowThread) {
      ++d.othersInside;
      d.changed.notify_all();
      d.changed.wait_for(g, std::chrono::seconds(10), [&] { return d.othersInside >= 2; });
      d.most = std::max(d.most, d.inside);
    }
  }
  const BOOL updated = d.original ? d.original(hwnd, dst, ptDst, size, src, ptSrc, key, blend, flags) : TRUE;
  std::lock_guard<std::mutex> g(d.lock);
  --d.inside;
  if (self != d.windowThread) --d.othersInside;
  return updated;
}

// Another program holds a file of the earlier format when the program
// starts: the conversion's thread says on the splash that the start waits
// while the initialisation thread shows its first statuses. The splash is
// drawn by its window's thread alone, one picture at a time, and the
// statuses are told on that thread too (this observer takes no lock).
TEST_F(SplashTest, OnlyTheWindowsThreadDrawsTheSplashAndTellsItsStatuses) {
  AddTemplate();
  std::filesystem::create_directories(File("data"));
  WriteEarlierFormatDatabase(File(kDbTemplateFile), File("data/db.mdb"), 300);
  platform::data::DbError err;
  auto other = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
  ASSERT_TRUE(other) << err.description;
  ASSERT_EQ(sqlite3_exec(other->Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  SplashDraws draws;
  draws.windowThread = ::GetCurrentThreadId();
  draws.original = g_pfnUpdateLayeredWindow;
  g_splashDraws = &draws;
  g_pfnUpdateLayeredWindow = &RecordSplashDraw;
  std::vector<std::string> told;
  std::set<DWORD> tellingThreads;
  std::atomic<bool> waiting{false};
  CTAMSDlg::s_statusObserver = [&](const char* text) {
    told.push_back(text);
    tellingThreads.insert(::GetCurrentThreadId());
    if (std::string(text) == kWaitingForDatabaseText) waiting = true;
  };
  // The other program lets go once the splash says that the start waits.
  std::thread letGo([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!waiting && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sqlite3_exec(other->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  });
  INT_PTR result = 0;
  {
    startuptest::ClockPusher clock;
    CTAMSDlg splash(nullptr);
    result = splash.DoModal();
  }
  letGo.join();
  g_pfnUpdateLayeredWindow = draws.original;
  g_splashDraws = nullptr;
  CTAMSDlg::s_statusObserver = nullptr;
  other.reset();
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(waiting);
  EXPECT_EQ(draws.threads, std::set<DWORD>{draws.windowThread}) << "the splash was drawn by other threads";
  EXPECT_EQ(draws.most, 1) << "threads drew the splash at once";
  EXPECT_EQ(tellingThreads, std::set<DWORD>{draws.windowThread}) << "statuses were told on other threads";
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), kStatusSms);
}

// The watches of a wait for the database nest on one thread: the inner one
// tells the waits while it lives, the outer one again once it has ended;
// a wait the inner one told counts as waited for the outer one.
TEST_F(SplashTest, WaitWatchesOfOneThreadNest) {
  AddTemplate();
  SeedDatabase();
  platform::data::DbError err;
  auto mine = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
  ASSERT_TRUE(mine) << err.description;
  auto other = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
  ASSERT_TRUE(other) << err.description;
  ASSERT_EQ(sqlite3_exec(other->Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Long enough for the wait to be told, then the statement gives up.
  platform::data::SetBusyTimeout(kDatabaseWaitNoticeMs + 100);
  const auto aStatementWaits = [&] { EXPECT_FALSE(mine->Query("select * from dbset", &err)); };
  int outerTold = 0, innerTold = 0;
  {
    DatabaseWaitWatch outer([&] { ++outerTold; });
    {
      DatabaseWaitWatch inner([&] { ++innerTold; });
      aStatementWaits();
      EXPECT_EQ(innerTold, 1);
      EXPECT_EQ(outerTold, 0);
      EXPECT_TRUE(inner.Waited());
      EXPECT_TRUE(outer.Waited()) << "the inner watch's wait is the outer one's";
    }
    aStatementWaits();
    EXPECT_EQ(innerTold, 1);
    EXPECT_EQ(outerTold, 1) << "the outer watch tells again once the inner one has ended";
  }
  aStatementWaits();
  EXPECT_EQ(outerTold, 1);
  platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
  sqlite3_exec(other->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// The first start on a file of the earlier format, which lacks every
// filter index, holds no more pages in memory once the splash has gone
// than a later start on the converted file: what the conversion read stays
// with the conversion.
TEST_F(SplashTest, TheStartThatConvertsHoldsNoMorePagesThanALaterStart) {
  AddTemplate();
  std::filesystem::create_directories(File("data"));
  WriteEarlierFormatDatabase(File(kDbTemplateFile), File("data/db.mdb"), 3000);
  {
    platform::data::DbError err;
    auto earlier = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(earlier) << err.description;
    for (const std::string& name : FilterIndexNames())
      ASSERT_TRUE(earlier->Execute("DROP INDEX " + name, nullptr, &err)) << err.description;
  }
  int64_t held[2] = {};
  ASSERT_NO_FATAL_FAILURE(PageCacheAtTwoStarts(held));
  EXPECT_TRUE(HasIndex(File("data/db.mdb"), U8(u8"list_照片情况")));
  EXPECT_LE(held[0], held[1]) << "after the conversion " << held[0] << " bytes, at a later start " << held[1];
}

// The start marks the messages a stopped program left handed over (each
// on one of the queue table's pages) through a connection of its own: the
// pages it changes do not stay in the main connection's cache, which keeps
// what it reads for the whole run. Once the splash has gone, the first
// start, which marks thousands, holds no more pages than a later start,
// which finds none left.
TEST_F(SplashTest, TheStartThatMarksLeftoverSendsHoldsNoMorePagesThanALaterStart) {
  AddTemplate();
  std::filesystem::create_directories(File("data"));
  std::filesystem::copy_file(File(kDbTemplateFile), File("data/db.mdb"));
  constexpr int kRows = 9000;  // a third of them handed over
  const auto handedOver = [&] {
    platform::data::DbError err;
    auto db = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
    sqlite3_stmt* st = nullptr;
    int n = -1;
    if (db && sqlite3_prepare_v2(db->Handle(), U8(u8"SELECT COUNT(*) FROM 短信发送队列 WHERE 已失败=2"), -1, &st,
                                 nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
  };
  {
    platform::data::DbError err;
    auto db = platform::data::Database::Open(File("data/db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(db) << err.description;
    const std::string fill =
        std::string(U8(u8"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ")) +
        std::to_string(kRows) +
        U8(u8") INSERT INTO 短信发送队列 (先生,小姐,号码,内容,时间,已失败) SELECT '张' || i, '李' || i, "
           u8"'1380000' || i, printf('%.100c', 'x'), 45000.0, i % 3 FROM n");
    ASSERT_EQ(sqlite3_exec(db->Handle(), fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db->Handle());
  }
  ASSERT_EQ(handedOver(), kRows / 3);
  int64_t held[2] = {};
  ASSERT_NO_FATAL_FAILURE(PageCacheAtTwoStarts(held, [&] { EXPECT_EQ(handedOver(), 0); }));
  EXPECT_LE(held[0], held[1]) << "after the marking " << held[0] << " bytes, at a later start " << held[1];
}

// Enter and Esc reach the dialog as IDOK / IDCANCEL commands; neither may end
// it. Without the thread the splash waits for its state, which the test
// then sets.
class KeyedSplash : public CTAMSDlg {
 protected:
  BOOL OnInitDialog() override {
    BOOL r = CTAMSDlg::OnInitDialog();
    PostMessage(WM_APP);
    return r;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_APP) return CTAMSDlg::WindowProc(message, wParam, lParam);
    SendMessage(WM_COMMAND, IDOK);
    SendMessage(WM_COMMAND, IDCANCEL);
    aliveAfterKeys = ::IsWindow(m_hWnd) && ContinueModal();
    m_vars->m_bAbort = true;
    m_vars->cancel();
    return 0;
  }

 public:
  bool aliveAfterKeys = false;
};

TEST_F(SplashTest, EnterAndEscDoNothing) {
  CTAMSDlg::s_startThread = false;
  startuptest::ClockPusher clock;
  KeyedSplash splash;
  EXPECT_EQ(splash.DoModal(), IDCANCEL);  // the abort set by the test ends it
  EXPECT_TRUE(splash.aliveAfterKeys);
}

// A splash that ends before its thread does (here a quit message ends the
// modal loop) waits for the thread before it goes: the thread never hands
// a status to a splash that is gone. The clock stands still until the
// modal loop has ended, so that the thread, at the pause after its first
// status, surely still runs when the splash goes; the statuses it shows
// after are told to no one.
TEST_F(SplashTest, ASplashEndedEarlyWaitsForItsThread) {
  startuptest::ClockPusher clock(20, startuptest::ClockPusher::kHeld);
  bool ended = false;
  int toldAfterTheEnd = 0;
  CTAMSDlg::s_statusObserver = [&](const char*) { toldAfterTheEnd += ended; };
  std::shared_ptr<ThreadVariables> vars;
  {
    CTAMSDlg splash(nullptr);
    vars = splash.m_vars;
    ::PostQuitMessage(0);
    splash.DoModal();
    ended = true;
    EXPECT_FALSE(vars->isFinished());
    clock.Release();
  }
  EXPECT_TRUE(vars->isFinished());
  EXPECT_EQ(toldAfterTheEnd, 0);
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

// The splash's drawings as its layered window is given them: whether each
// handed over a picture, and its alpha.
struct SplashPictures {
  struct Given {
    bool picture;
    BYTE alpha;
  };
  std::mutex lock;
  std::vector<Given> given;
  PFN_UpdateLayeredWindow original = nullptr;
  size_t Count() {
    std::lock_guard<std::mutex> g(lock);
    return given.size();
  }
  // The alpha of the last picture handed over (0 before any).
  BYTE LastAlpha() {
    std::lock_guard<std::mutex> g(lock);
    return given.empty() ? 0 : given.back().alpha;
  }
};
SplashPictures* g_splashPictures = nullptr;

BOOL WINAPI RecordSplashPicture(HWND hwnd, HDC dst, POINT* ptDst, SIZE* size, HDC src, POINT* ptSrc, COLORREF key,
                                BLENDFUNCTION* blend, DWORD flags) {
  {
    std::lock_guard<std::mutex> g(g_splashPictures->lock);
    g_splashPictures->given.push_back({src != nullptr, blend ? blend->SourceConstantAlpha : BYTE(0)});
  }
  return g_splashPictures->original(hwnd, dst, ptDst, size, src, ptSrc, key, blend, flags);
}

// The pixel of a layered window's picture at x, y (0 without a picture).
uint32_t LayeredPixel(HWND hwnd, int x, int y) {
  platform::user::UserGuard g(platform::user::UserLock());
  platform::user::Wnd* w = platform::user::PeekWnd(hwnd);
  if (!w || !w->layeredBits || x >= w->layeredBits->width || y >= w->layeredBits->height) return 0;
  return w->layeredBits->Get(x, y);
}

// Waits (real time, up to a bound) for `condition`.
bool WaitFor(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The splash hands its layered window the picture with the status text
// written over it when it first shows and whenever the text changes, and
// otherwise only the fade's next alpha; once faded in, with no new text,
// it draws nothing. On the screen: the picture whole, transparent where it
// is transparent, opaque where it is, the text over it.
TEST_F(SplashTest, ThePictureIsHandedOverAnewOnlyForANewText) {
  CTAMSDlg::s_startThread = false;
  SplashPictures pictures;
  pictures.original = g_pfnUpdateLayeredWindow;
  g_splashPictures = &pictures;
  g_pfnUpdateLayeredWindow = &RecordSplashPicture;
  startuptest::ClockPusher clock;
  CTAMSDlg splash(nullptr);
  size_t fadedIn = 0, atRest = 0;
  bool faded = false;
  uint32_t corner = 0, middle = 0;
  int textPixels = 0;
  std::thread driver([&] {
    // The fade's last step handed over, not only counted: the splash takes
    // its alpha before it hands the window the step.
    faded = WaitFor([&] { return CTAMSDlg::s_alpha.load() == 255 && pictures.LastAlpha() == 255; });
    fadedIn = pictures.Count();
    // A second of the splash's ticks at rest.
    const uint64_t from = clock.Elapsed();
    WaitFor([&] { return clock.Elapsed() >= from + 1000; });
    atRest = pictures.Count();
    splash.SetStatus(kStatusSms);
    corner = LayeredPixel(splash.m_hWnd, 0, 0);
    middle = LayeredPixel(splash.m_hWnd, 216, 210);
    // The text's light green over the picture's dark red below it.
    constexpr uint32_t kHalf = 0x80;
    for (int y = 375; y < 395; ++y)
      for (int x = 32; x < 200; ++x) {
        const uint32_t p = LayeredPixel(splash.m_hWnd, x, y);
        const uint32_t red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF;
        textPixels += green > kHalf && green > red;
      }
    splash.m_vars->cancel();
  });
  EXPECT_EQ(splash.DoModal(), IDOK);
  driver.join();
  g_pfnUpdateLayeredWindow = pictures.original;
  g_splashPictures = nullptr;

  ASSERT_TRUE(faded);
  ASSERT_GE(pictures.given.size(), 2u);
  EXPECT_TRUE(pictures.given.front().picture) << "the first showing came without the picture";
  for (size_t i = 1; i < fadedIn; ++i) {
    EXPECT_FALSE(pictures.given[i].picture) << "a fade step handed the picture over again, step " << i;
    EXPECT_GT(pictures.given[i].alpha, pictures.given[i - 1].alpha) << "step " << i;
  }
  EXPECT_EQ(atRest, fadedIn) << "drawn at rest";
  ASSERT_EQ(pictures.given.size(), atRest + 1);
  EXPECT_TRUE(pictures.given.back().picture);
  EXPECT_EQ(pictures.given.back().alpha, 255);
  EXPECT_EQ(corner, 0u) << "the picture's transparent corner";
  EXPECT_EQ(middle, 0xFFF1C6D4u) << "the picture's opaque middle";
  EXPECT_GT(textPixels, 20) << "no status text";
}

}  // namespace
