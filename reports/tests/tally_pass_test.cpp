// The counting pass behind the statistics pages: its rows in order, and
// the progress window only for a long pass, moved at most every 50 ms of
// work, never per row. The rows take their time on the platform's clock,
// held still and moved by the rows themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "reports/tally_pass.h"
#include "reports/tests/statistics_fixture.h"

namespace {

class TallyPassTest : public statstest::StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    platform::FakeClock::Enable({2024, 5, 5, 6, 9, 0, 0, 0});
  }
  void TearDown() override {
    platform::FakeClock::Disable();
    StatisticsTest::TearDown();
  }
  // `rows` records with the sources s0, s1, ...
  static void AddRows(int rows) {
    for (int i = 0; i < rows; ++i) Add({("s" + std::to_string(i)).c_str(), "2024-05-01"});
  }
  // A pass over the sources in the order they were added, each row taking
  // `rowMs` of the clock; what the rows read.
  std::vector<std::string> Pass(int rowMs) {
    std::strcpy(g_szSql, "select 客户来源 from list order by ID");
    std::vector<std::string> seen;
    RunTallyPass({"客户来源"}, [&](const TallyRow& row) {
      seen.push_back(row.Field("客户来源").GetString());
      platform::FakeClock::Advance(static_cast<uint64_t>(rowMs));
    });
    return seen;
  }
  static std::vector<std::string> Sources(int rows) {
    std::vector<std::string> v;
    for (int i = 0; i < rows; ++i) v.push_back("s" + std::to_string(i));
    return v;
  }
};

TEST_F(TallyPassTest, AShortPassCountsEveryRowWithoutTheWindowOrAMessage) {
  AddRows(30);
  progress_.Watch();
  // 30 rows of 3 ms: 90 ms in all.
  EXPECT_EQ(Pass(3), Sources(30));
  progress_.StopWatching();
  EXPECT_TRUE(progress_.seen_.empty());
  EXPECT_FALSE(progress_.Dialog()->IsWindowVisible());
}

TEST_F(TallyPassTest, ALongPassShowsTheWindowAfter100MsAndStepsAtMostEvery50Ms) {
  AddRows(40);
  const uint64_t start = platform::TickNow();
  std::vector<uint64_t> stepTimes;
  int cancelAt = 0;
  progress_.Watch([&](int step) {
    const uint64_t at = platform::TickNow() - start;
    if (stepTimes.empty() || stepTimes.back() != at) stepTimes.push_back(at);
    // Cancel only asks: the count goes on and the window stays.
    if (stepTimes.size() == 2 && !cancelAt) {
      cancelAt = step;
      progress_.Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    // A handler that runs a statement while the pass handles messages.
    if (stepTimes.size() == 3) g_pDb->Query("select * from 会员卡");
  });
  // 40 rows of 10 ms: 400 ms in all.
  EXPECT_EQ(Pass(10), Sources(40));
  progress_.StopWatching();
  // Steps at 100, 150, ... 350 ms of work (and the end), none per row.
  ASSERT_GE(stepTimes.size(), 6u);
  EXPECT_GE(stepTimes.front(), 100u);
  for (size_t i = 1; i < stepTimes.size(); ++i) EXPECT_GE(stepTimes[i] - stepTimes[i - 1], 50u) << i;
  EXPECT_LE(stepTimes.size(), 7u);
  EXPECT_GT(cancelAt, 0);
  const auto steps = progress_.VisibleSteps();
  ASSERT_FALSE(steps.empty());
  int last = 0;
  for (const auto& s : steps) {
    EXPECT_EQ(s.status, kCountingStatus);
    EXPECT_FALSE(s.panelEnabled);
    EXPECT_GE(s.position, last);
    last = s.position;
  }
  EXPECT_GE(last, 75);
  EXPECT_FALSE(progress_.Dialog()->IsWindowVisible());
  EXPECT_TRUE(::IsWindowEnabled(progress_.Panel()));
}

}  // namespace
