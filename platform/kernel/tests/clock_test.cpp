/*
 * Checks the Win32-style time calls: converting between SYSTEMTIME and FILETIME, local time in a
 * host zone, and sleeps and waits that time out. Conversions use fixed dates, zone tests switch TZ
 * through ScopedTimeZone, and FakeClockTest cases freeze the clock at a known instant and move it
 * by hand, so their expected values are exact. Timed waits run on a second thread that must be
 * seen blocked before the clock moves. TZ and the fake clock are shared by the whole process, so
 * both are put back when a test ends. The last test uses real time and checks only lower bounds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/tests/thread_testutil.h"
#include "platform/kernel/timeapi.h"

using threadtest::TestThread;

namespace {

// Fields are not range-checked, so the validation table can build month 13 or hour 24. wDayOfWeek
// stays 0 and has to be set by a caller that needs it.
SYSTEMTIME MakeTime(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = mo;
  st.wDay = d;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  st.wMilliseconds = ms;
  return st;
}

// Runs a test under a given host time zone and restores the previous one.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    // The text is copied before setenv runs, because changing the variable may invalidate the
    // pointer that getenv returned.
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    // The C library takes over a changed TZ only when it rereads it, so both the switch and the
    // restore end with tzset.
    tzset();
  }
  ~ScopedTimeZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Tells an unset TZ from an empty one; the two can select different zones, so restoring an empty
  // string would not undo the change.
  bool had_ = false;
  std::string old_;
};

class FakeClockTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::FakeClock::Enable(MakeTime(2009, 5, 20, 13, 45, 0, 0)); }
  void TearDown() override { platform::FakeClock::Disable(); }
};

}  // namespace

TEST(ClockConversion, SystemTimeValidation) {
  // Rows sit on the edges of each field. 2000 is a leap year because 400 divides it and 1900 is
  // not; the last day of 1600 fails while the first of 1601 passes. Second 60 is refused, so leap
  // seconds have no representation.
  struct Case {
    SYSTEMTIME st;
    bool ok;
  } cases[] = {
      {MakeTime(2008, 8, 8, 20, 8, 8, 8), true},
      {MakeTime(2000, 2, 29), true},
      {MakeTime(1900, 2, 29), false},
      {MakeTime(2009, 2, 29), false},
      {MakeTime(2009, 13, 1), false},
      {MakeTime(2009, 0, 1), false},
      {MakeTime(2009, 4, 31), false},
      {MakeTime(2009, 4, 0), false},
      {MakeTime(2009, 4, 1, 24), false},
      {MakeTime(2009, 4, 1, 23, 60), false},
      {MakeTime(2009, 4, 1, 23, 59, 60), false},
      {MakeTime(2009, 4, 1, 23, 59, 59, 1000), false},
      {MakeTime(1600, 12, 31), false},
      {MakeTime(1601, 1, 1), true},
      {MakeTime(30827, 12, 31, 23, 59, 59, 999), true},
  };
  for (const Case& c : cases) {
    FILETIME ft{};
    // Cleared for each row, so an error code left by an earlier row cannot satisfy the check
    // below.
    SetLastError(0);
    EXPECT_EQ(SystemTimeToFileTime(&c.st, &ft), c.ok ? TRUE : FALSE)
        << c.st.wYear << "-" << c.st.wMonth << "-" << c.st.wDay << " " << c.st.wHour;
    if (!c.ok) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
      continue;
    }
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, c.st.wYear);
    EXPECT_EQ(back.wMonth, c.st.wMonth);
    EXPECT_EQ(back.wDay, c.st.wDay);
    EXPECT_EQ(back.wHour, c.st.wHour);
    EXPECT_EQ(back.wMinute, c.st.wMinute);
    EXPECT_EQ(back.wSecond, c.st.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
  }
}

TEST(ClockConversion, KnownInstantsAndDayOfWeek) {
  // 1601-01-01 is FILETIME zero and a Monday; the Unix epoch a Thursday.
  FILETIME zero{0, 0};
  SYSTEMTIME st{};
  ASSERT_TRUE(FileTimeToSystemTime(&zero, &st));
  EXPECT_EQ(st.wYear, 1601);
  EXPECT_EQ(st.wDayOfWeek, 1);
  // FILETIME counts 100 ns units from 1601. The 134774 days to 1970 are 11644473600 seconds, times
  // 10000000, split here into low and high halves.
  FILETIME epoch{static_cast<DWORD>(116444736000000000ULL & 0xFFFFFFFF),
                 static_cast<DWORD>(116444736000000000ULL >> 32)};
  ASSERT_TRUE(FileTimeToSystemTime(&epoch, &st));
  EXPECT_EQ(st.wYear, 1970);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 1);
  EXPECT_EQ(st.wDayOfWeek, 4);
  SYSTEMTIME in = MakeTime(2008, 8, 8);
  in.wDayOfWeek = 3;  // ignored on input
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&in, &ft));
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
  EXPECT_EQ(st.wDayOfWeek, 5);  // a Friday
  // The top bit makes the 64-bit value negative when read as signed, and such times are refused.
  FILETIME huge{0, 0x80000000u};
  EXPECT_FALSE(FileTimeToSystemTime(&huge, &st));
  // As 64-bit numbers a is 1 and b is 2^32, so a comparison that looked at the low half first
  // would give the wrong order.
  FILETIME a{1, 0}, b{0, 1};
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&b, &a), 1);
  EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

TEST(ClockConversion, LocalFileTimeFollowsHostZone) {
  // POSIX zone strings count westward, so -8 means eight hours ahead of UTC. 20:30 on 31 December
  // 2010 becomes 04:30 on 1 January 2011, which carries through day, month and year.
  ScopedTimeZone tz("CST-8");
  SYSTEMTIME utc = MakeTime(2010, 12, 31, 20, 30);
  FILETIME ft, local, back;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  SYSTEMTIME st;
  ASSERT_TRUE(FileTimeToSystemTime(&local, &st));
  EXPECT_EQ(st.wYear, 2011);
  EXPECT_EQ(st.wDay, 1);
  EXPECT_EQ(st.wHour, 4);
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
  EXPECT_EQ(CompareFileTime(&ft, &back), 0);
  SYSTEMTIME viaTz;
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &viaTz));
  EXPECT_EQ(viaTz.wHour, 4);
  TIME_ZONE_INFORMATION tzi;
  EXPECT_EQ(GetTimeZoneInformation(&tzi), static_cast<DWORD>(TIME_ZONE_ID_UNKNOWN));
  // Bias is UTC minus local time in minutes, hence negative east of Greenwich.
  EXPECT_EQ(tzi.Bias, -480);
}

TEST(ClockConversion, DaylightRulesOfTheHostZone) {
  // M3.2.0 is the second Sunday of March and M11.1.0 the first Sunday of November, both at 02:00,
  // the default when no hour is given. In the transition dates wDay holds the week's number, not a
  // day of the month.
  ScopedTimeZone tz("EST5EDT,M3.2.0,M11.1.0");
  TIME_ZONE_INFORMATION tzi;
  DWORD id = GetTimeZoneInformation(&tzi);
  // The zone state depends on the day the test runs, so either answer is accepted.
  EXPECT_TRUE(id == TIME_ZONE_ID_STANDARD || id == TIME_ZONE_ID_DAYLIGHT);
  EXPECT_EQ(tzi.Bias, 300);
  EXPECT_EQ(tzi.DaylightBias, -60);
  EXPECT_EQ(tzi.DaylightDate.wMonth, 3);
  EXPECT_EQ(tzi.DaylightDate.wDay, 2);  // second Sunday
  EXPECT_EQ(tzi.DaylightDate.wDayOfWeek, 0);
  EXPECT_EQ(tzi.DaylightDate.wHour, 2);
  EXPECT_EQ(tzi.StandardDate.wMonth, 11);
  EXPECT_EQ(tzi.StandardDate.wDay, 1);
  EXPECT_EQ(tzi.StandardDate.wHour, 2);
}

TEST_F(FakeClockTest, LocalTimeAndTicksMoveOnlyWhenAdvanced) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  EXPECT_EQ(st.wYear, 2009);
  EXPECT_EQ(st.wHour, 13);
  EXPECT_EQ(st.wMinute, 45);
  EXPECT_EQ(st.wDayOfWeek, 3);  // a Wednesday
  DWORD tick = GetTickCount();
  LARGE_INTEGER q0, q1, f;
  QueryPerformanceCounter(&q0);
  QueryPerformanceFrequency(&f);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(GetTickCount(), tick);

  // 13:45 plus 10 h 15 min is midnight, and 1500 ms more gives 00:00:01.500 on Thursday the 21st:
  // 36000000 + 900000 + 1500 = 36901500 ms.
  platform::FakeClock::Advance(10 * 3600 * 1000 + 15 * 60 * 1000 + 1500);
  GetLocalTime(&st);
  EXPECT_EQ(st.wDay, 21);
  EXPECT_EQ(st.wHour, 0);
  EXPECT_EQ(st.wMinute, 0);
  EXPECT_EQ(st.wSecond, 1);
  EXPECT_EQ(st.wMilliseconds, 500);
  EXPECT_EQ(st.wDayOfWeek, 4);
  EXPECT_EQ(GetTickCount() - tick, 36901500u);
  QueryPerformanceCounter(&q1);
  // Multiplying before dividing keeps the milliseconds; the other order would cut the result to
  // whole seconds.
  EXPECT_EQ((q1.QuadPart - q0.QuadPart) * 1000 / f.QuadPart, 36901500);

  // Setting the wall clock does not move the tick counter.
  platform::FakeClock::Set(MakeTime(2001, 1, 1));
  GetLocalTime(&st);
  EXPECT_EQ(st.wYear, 2001);
  EXPECT_EQ(GetTickCount() - tick, 36901500u);
}

TEST_F(FakeClockTest, UtcIsLocalMinusHostOffset) {
  ScopedTimeZone tz("CST-8");
  // The fake clock holds local time, so 03:00 on the 20th in this zone is 19:00 UTC on the 19th.
  platform::FakeClock::Set(MakeTime(2009, 5, 20, 3, 0));
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  EXPECT_EQ(utc.wDay, 19);
  EXPECT_EQ(utc.wHour, 19);
  SYSTEMTIME epochDay = MakeTime(2009, 5, 19, 19, 0);
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&epochDay, &ft));
  int64_t units = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  EXPECT_EQ(platform::NowUnix(), (units - platform::kFileTimeUnixEpoch) / 10000000);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  EXPECT_EQ(CompareFileTime(&now, &ft), 0);
}

TEST_F(FakeClockTest, SleepWakesOnlyWhenTheClockPassesTheDeadline) {
  std::atomic<bool> woke{false};
  TestThread sleeper([&] {
    Sleep(5000);
    woke = true;
  });
  // The sleeper must be waiting before the clock moves; otherwise it could take its deadline from
  // the advanced time and never be woken by the steps below.
  ASSERT_TRUE(sleeper.Blocked());
  EXPECT_FALSE(woke);
  // A clock change wakes every timed waiter; one short of the deadline it
  // goes back to sleep.
  platform::FakeClock::Advance(4999);
  ASSERT_TRUE(sleeper.Blocked());
  EXPECT_FALSE(woke);
  platform::FakeClock::Advance(1);
  sleeper.Join();
  EXPECT_TRUE(woke);
}

TEST_F(FakeClockTest, WaitTimesOutOnTheFakeClock) {
  HANDLE ev = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // A marker that is neither WAIT_OBJECT_0 nor WAIT_TIMEOUT, so it shows that the wait has not
  // returned yet.
  std::atomic<DWORD> result{0xFFFF};
  {
    TestThread waiter([&] { result = WaitForSingleObject(ev, 1000); });
    ASSERT_TRUE(waiter.Blocked());
    EXPECT_EQ(result.load(), 0xFFFFu);
    platform::FakeClock::Advance(1000);
  }
  EXPECT_EQ(result.load(), WAIT_TIMEOUT);

  // Signalled before its deadline, the wait succeeds.
  result = 0xFFFF;
  {
    TestThread second([&] { result = WaitForSingleObject(ev, 1000); });
    ASSERT_TRUE(second.Blocked());
    // The clock is not advanced here, so only the signal can end this wait.
    SetEvent(ev);
  }
  EXPECT_EQ(result.load(), WAIT_OBJECT_0);
  CloseHandle(ev);
}

TEST(RealClock, TimedWaitLastsItsTimeOut) {
  HANDLE ev = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(ev, 60), WAIT_TIMEOUT);
  auto elapsed = std::chrono::steady_clock::now() - t0;
  // One millisecond of slack allows for rounding in the timer.
  EXPECT_GE(elapsed, std::chrono::milliseconds(59));
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  CloseHandle(ev);
  ULONGLONG a = GetTickCount64();
  Sleep(20);
  EXPECT_GE(GetTickCount64() - a, 19u);
}
