/*
 * Checks the conversions between Gregorian and lunar dates in both directions, the listing of a
 * month's days and the text of date labels. The conversions rest on a table that runs from 8
 * February 1921 to 8 February 2100, so cases sit on both edges and just beyond them. Fixed dates
 * pin the results first; then one walk over the days of the table and one over its months check
 * that neighbours follow each other and that the two directions agree. A lunar date is fully named
 * only with its leap flag, since a leap month repeats the number of the month before it.
 */
#include "controls/lunar_calendar.h"

#include <gtest/gtest.h>

#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_time.h"

namespace {

// The time of day and the day of the week stay zero. Nothing is validated, so the tests can also
// build dates that do not exist, such as month 13 or day 0.
SYSTEMTIME Date(int y, int m, int d) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  return st;
}

// The lunar year can lag behind the Gregorian one: 9 February 2024 is still the last day of lunar
// 2023.
struct SolarCase {
  int y, m, d;        // Gregorian
  int ly, lm, ld;     // lunar
  bool leap;
};

TEST(SolarToLunar, ConvertsKnownDates) {
  const SolarCase cases[] = {
      {1921, 2, 8, 1921, 1, 1, false},    // first day of the table
      {1949, 1, 29, 1949, 1, 1, false},
      {1976, 1, 31, 1976, 1, 1, false},
      {2000, 2, 5, 2000, 1, 1, false},
      {2000, 2, 29, 2000, 1, 25, false},
      {2000, 3, 1, 2000, 1, 26, false},
      {2020, 1, 25, 2020, 1, 1, false},
      {2023, 1, 22, 2023, 1, 1, false},
      {2023, 3, 22, 2023, 2, 1, true},
      {2023, 4, 19, 2023, 2, 29, true},
      {2023, 4, 20, 2023, 3, 1, false},
      {2024, 2, 9, 2023, 12, 30, false},
      {2024, 2, 10, 2024, 1, 1, false},
      // New moon at 03:31 on 28 April 2025 opens the fourth month.
      {2025, 4, 27, 2025, 3, 30, false},
      {2025, 4, 28, 2025, 4, 1, false},
      {2025, 5, 5, 2025, 4, 8, false},
      {2033, 1, 31, 2033, 1, 1, false},
      // 2033 has its leap month after the eleventh.
      {2033, 12, 22, 2033, 11, 1, true},
      {2034, 1, 20, 2033, 12, 1, false},
      {2050, 1, 23, 2050, 1, 1, false},
      {2099, 1, 21, 2099, 1, 1, false},
      {2100, 2, 8, 2099, 12, 30, false},  // last day of the table
  };
  for (const SolarCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    const SYSTEMTIME solar = Date(c.y, c.m, c.d);
    SYSTEMTIME lunar;
    // -1 would count as a leap month in the check below, so an ordinary month passes only if the
    // call really writes FALSE.
    BOOL leap = -1;
    ASSERT_TRUE(SolarToLunar(&solar, &lunar, &leap));
    EXPECT_EQ(lunar.wYear, c.ly);
    EXPECT_EQ(lunar.wMonth, c.lm);
    EXPECT_EQ(lunar.wDay, c.ld);
    EXPECT_EQ(leap != FALSE, c.leap);
    // The fields are unsigned, so a sum of 0 means that each of them is 0. The struct was left
    // uninitialised, which makes the call itself responsible for clearing them.
    EXPECT_EQ(lunar.wHour + lunar.wMinute + lunar.wSecond + lunar.wMilliseconds + lunar.wDayOfWeek, 0);
  }
}

TEST(SolarToLunar, RefusesDatesOutsideTheTableAndBadInput) {
  // The first two lie one day outside either end of the table, the next two far outside it. The
  // others have a year within the table but name no real day.
  const SYSTEMTIME refused[] = {Date(1921, 2, 7), Date(2100, 2, 9), Date(1900, 1, 1), Date(2200, 6, 1),
                                Date(2023, 2, 29), Date(2023, 0, 10), Date(2023, 13, 1), Date(2023, 4, 0)};
  for (const SYSTEMTIME& solar : refused) {
    SCOPED_TRACE(testing::Message() << solar.wYear << "-" << solar.wMonth << "-" << solar.wDay);
    // Marker values: a refused call must leave the caller's date and flag as they were.
    SYSTEMTIME lunar = Date(7, 7, 7);
    BOOL leap = 42;
    EXPECT_FALSE(SolarToLunar(&solar, &lunar, &leap));
    EXPECT_EQ(lunar.wYear, 7);
    EXPECT_EQ(leap, 42);
  }
  // A date that converts, so that the null pointer is the one reason for each refusal below.
  const SYSTEMTIME ok = Date(2023, 1, 22);
  SYSTEMTIME lunar;
  BOOL leap;
  EXPECT_FALSE(SolarToLunar(nullptr, &lunar, &leap));
  EXPECT_FALSE(SolarToLunar(&ok, nullptr, &leap));
  EXPECT_FALSE(SolarToLunar(&ok, &lunar, nullptr));
}

// Walks every day of the table: lunar days count up one by one, months
// follow in order with the leap month after its ordinary month, the month
// lengths are 29 or 30, and every lunar date lies within the reach of the
// reverse search.
TEST(SolarToLunar, WholeTableIsConsistent) {
  // Day numbers make the walk independent of Gregorian month lengths: adding 1 is the next day.
  const LONGLONG first = platform::DaysFromCivil(1921, 2, 8);
  const LONGLONG last = platform::DaysFromCivil(2100, 2, 8);
  SYSTEMTIME prev{};
  BOOL prevLeap = FALSE;
  int monthStarts = 0;
  for (LONGLONG dn = first; dn <= last; ++dn) {
    int y, m, d;
    platform::CivilFromDays(dn, &y, &m, &d);
    const SYSTEMTIME solar = Date(y, m, d);
    SYSTEMTIME lunar;
    BOOL leap;
    ASSERT_TRUE(SolarToLunar(&solar, &lunar, &leap)) << y << "-" << m << "-" << d;
    // The lunar numbers are read as if they were a Gregorian date, which then lies 0 to 59 days
    // before the true one. Day 27 is the cap because it exists in each Gregorian month. Lunar
    // 2023-12-30 reads as 27 December 2023, and the true date, 9 February 2024, is 44 days later.
    const int guessDay = lunar.wDay > 27 ? 27 : lunar.wDay;
    const LONGLONG offset = dn - platform::DaysFromCivil(lunar.wYear, lunar.wMonth, guessDay);
    ASSERT_GE(offset, 0);
    ASSERT_LT(offset, 60);
    if (dn == first) {
      // The first day has no predecessor to compare with, so it need only open a month.
      ASSERT_EQ(lunar.wDay, 1);
    } else if (lunar.wDay != 1) {
      // Inside a month only the day moves; the month number and the leap flag must hold.
      ASSERT_EQ(lunar.wDay, prev.wDay + 1);
      ASSERT_EQ(lunar.wMonth, prev.wMonth);
      ASSERT_EQ(leap, prevLeap);
    } else {
      // The first day of the table took the branch above, so its month is not counted; the
      // expected total is one less for that reason.
      ++monthStarts;
      ASSERT_GE(prev.wDay, 29);
      if (leap) {
        // A leap month carries the number of the month before it, which must be an ordinary one:
        // two leap months never follow each other.
        ASSERT_EQ(lunar.wMonth, prev.wMonth);
        ASSERT_FALSE(prevLeap);
      } else if (lunar.wMonth == 1) {
        ASSERT_EQ(prev.wMonth, 12);
        ASSERT_EQ(lunar.wYear, prev.wYear + 1);
      } else {
        // This holds after a leap month too: leap month 2 of 2023 is followed by month 3.
        ASSERT_EQ(lunar.wMonth, prev.wMonth + 1);
      }
    }
    prev = lunar;
    prevLeap = leap;
  }
  // Both end days belong to the table, hence the 1 added to the difference.
  EXPECT_EQ(last - first + 1, 65380);
  // 179 years of 12 months and 66 leap months, less the first month.
  EXPECT_EQ(monthStarts, 179 * 12 + 66 - 1);
}

// The leap flag chooses between two months of the same number: 2023-2-1 is 20 February as an
// ordinary date and 22 March as a leap one.
struct LunarCase {
  int ly, lm, ld;
  bool leap;
  int y, m, d, dow;  // Gregorian, day of the week (0 = Sunday)
};

TEST(LunarToSolar, FindsTheGregorianDate) {
  const LunarCase cases[] = {
      {2023, 2, 1, true, 2023, 3, 22, 3},
      {2023, 2, 1, false, 2023, 2, 20, 1},
      {2023, 2, 29, true, 2023, 4, 19, 3},
      {2023, 2, 30, false, 2023, 3, 21, 2},
      {1921, 1, 1, false, 1921, 2, 8, 2},
      {1938, 7, 30, true, 1938, 9, 23, 5},  // the farthest from its Gregorian namesake
      {2033, 11, 1, true, 2033, 12, 22, 4},
      {2099, 12, 30, false, 2100, 2, 8, 1},
  };
  for (const LunarCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ly << "-" << c.lm << "-" << c.ld << (c.leap ? " leap" : ""));
    SYSTEMTIME lunar = Date(c.ly, c.lm, c.ld);
    // A time of day goes in to show that hours, minutes and seconds are carried over, while the
    // milliseconds come back as 0. The weekday goes in as 0 and has to be worked out from the date
    // found.
    lunar.wHour = 13;
    lunar.wMinute = 4;
    lunar.wSecond = 5;
    lunar.wMilliseconds = 600;
    SYSTEMTIME solar;
    ASSERT_TRUE(LunarToSolar(lunar, &solar, c.leap));
    EXPECT_EQ(solar.wYear, c.y);
    EXPECT_EQ(solar.wMonth, c.m);
    EXPECT_EQ(solar.wDay, c.d);
    EXPECT_EQ(solar.wDayOfWeek, c.dow);
    EXPECT_EQ(solar.wHour, 13);
    EXPECT_EQ(solar.wMinute, 4);
    EXPECT_EQ(solar.wSecond, 5);
    EXPECT_EQ(solar.wMilliseconds, 0);
  }
}

TEST(LunarToSolar, RefusesDatesThatDoNotExist) {
  struct Refused {
    int ly, lm, ld;
    bool leap;
  } const refused[] = {
      {2023, 1, 30, false},   // the first month of 2023 has 29 days
      {2023, 3, 1, true},     // 2023 has no leap third month
      {2024, 2, 1, true},     // nor 2024 any leap month
      {2023, 2, 30, true},    // the leap second month has 29 days
      {1920, 12, 1, false},   // before the table
      {2100, 1, 1, false},    // after it
      {2023, 13, 1, false},
      {2023, 0, 1, false},
      {2023, 5, 0, false},
      {2023, 5, 31, false},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(testing::Message() << r.ly << "-" << r.lm << "-" << r.ld << (r.leap ? " leap" : ""));
    SYSTEMTIME solar = Date(1, 1, 1);
    EXPECT_FALSE(LunarToSolar(Date(r.ly, r.lm, r.ld), &solar, r.leap));
  }
  SYSTEMTIME badTime = Date(2023, 5, 1);
  // The date itself exists; hour 24 alone must cause the refusal.
  badTime.wHour = 24;
  SYSTEMTIME solar;
  EXPECT_FALSE(LunarToSolar(badTime, &solar, FALSE));
  EXPECT_FALSE(LunarToSolar(Date(2023, 5, 1), nullptr, FALSE));
}

// Every month of the table, ordinary and leap, converts back from its first
// and last day.
TEST(LunarToSolar, ReversesEveryMonthOfTheTable) {
  for (int year = 1921; year <= 2099; ++year) {
    for (int month = 1; month <= 12; ++month) {
      std::list<LunarDayEntry> ordinary, leap;
      // The list sizes serve as the month lengths, so the last day to convert comes from the
      // listing, not from a second source.
      ListLunarMonthDays(year, month, ordinary, leap);
      ASSERT_TRUE(ordinary.size() == 29 || ordinary.size() == 30) << year << "-" << month;
      for (int isLeap = 0; isLeap < 2; ++isLeap) {
        const std::list<LunarDayEntry>& days = isLeap ? leap : ordinary;
        // A month without a leap twin leaves the leap list empty.
        if (days.empty()) continue;
        for (int day : {1, static_cast<int>(days.size())}) {
          SYSTEMTIME solar;
          ASSERT_TRUE(LunarToSolar(Date(year, month, day), &solar, isLeap)) << year << "-" << month << "-" << day;
          SYSTEMTIME back;
          BOOL backLeap;
          ASSERT_TRUE(SolarToLunar(&solar, &back, &backLeap));
          EXPECT_EQ(back.wYear, year);
          EXPECT_EQ(back.wMonth, month);
          EXPECT_EQ(back.wDay, day);
          // The flag is compared with 0 or 1 exactly, so another nonzero value would not pass for
          // a leap month.
          EXPECT_EQ(backLeap, isLeap);
        }
      }
    }
  }
}

TEST(ListLunarMonthDays, ListsOrdinaryAndLeapMonth) {
  std::list<LunarDayEntry> ordinary, leap;
  EXPECT_EQ(ListLunarMonthDays(2023, 2, ordinary, leap), 1);
  ASSERT_EQ(ordinary.size(), 30u);
  ASSERT_EQ(leap.size(), 29u);
  // Lunar 2023-2-1 is Monday 20 February, the leap 2-1 Wednesday 22 March.
  EXPECT_EQ(ordinary.front().weekday, 2);
  // Weekdays in the entries count from Sunday = 1, one more than wDayOfWeek: Wednesday is 4 here
  // and 3 there.
  EXPECT_EQ(leap.front().weekday, 4);
  int expected = 1;
  for (const LunarDayEntry& e : ordinary) EXPECT_EQ(e.day, expected++);
  expected = 1;
  for (const LunarDayEntry& e : leap) EXPECT_EQ(e.day, expected++);
}

TEST(ListLunarMonthDays, EndsEveryMonthAtItsLastDay) {
  struct Case {
    int year, month;
    size_t days;
  } const cases[] = {
      {2023, 12, 30},
      {2023, 1, 29},
      {1921, 1, 30},   // the table begins with it: earlier days are not padded in
      {2099, 12, 30},  // the table ends with it
      {2099, 11, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
    std::list<LunarDayEntry> ordinary, leap;
    EXPECT_EQ(ListLunarMonthDays(c.year, c.month, ordinary, leap), 1);
    EXPECT_EQ(ordinary.size(), c.days);
    EXPECT_TRUE(leap.empty());
    ASSERT_FALSE(ordinary.empty());
    // The last entry's number equals the count, so the list neither stops early nor runs on into
    // the next month.
    EXPECT_EQ(ordinary.back().day, static_cast<int>(c.days));
  }
  // 8 February 2100, the last day, is a Monday.
  std::list<LunarDayEntry> ordinary, leap;
  ListLunarMonthDays(2099, 12, ordinary, leap);
  EXPECT_EQ(ordinary.back().weekday, 2);
}

TEST(ListLunarMonthDays, MonthsOutsideTheTableListNothing) {
  for (auto [year, month] : {std::pair{1920, 12}, std::pair{2100, 1}, std::pair{2023, 0}, std::pair{2023, 13}}) {
    std::list<LunarDayEntry> ordinary, leap;
    // The result is 1 here as well, so it does not tell a listed month from an absent one; the
    // empty lists do.
    EXPECT_EQ(ListLunarMonthDays(year, month, ordinary, leap), 1);
    EXPECT_TRUE(ordinary.empty());
    EXPECT_TRUE(leap.empty());
  }
}

TEST(ListSolarMonthDays, ListsGregorianMonths) {
  std::list<LunarDayEntry> days;
  EXPECT_EQ(ListSolarMonthDays(2000, 2, days), 1);
  ASSERT_EQ(days.size(), 29u);
  EXPECT_EQ(days.front().weekday, 3);  // 1 February 2000 was a Tuesday
  EXPECT_EQ(days.back().day, 29);
  // Emptied before reuse, so that the size below can only count February 1900, which has 28 days
  // because 1900 was no leap year, unlike 2000.
  days.clear();
  ListSolarMonthDays(1900, 2, days);
  EXPECT_EQ(days.size(), 28u);
  EXPECT_EQ(days.front().weekday, 5);  // 1 February 1900 was a Thursday
}

// Unlike the lunar listing, a bad month is an error here and not an empty result. 1900 is listed
// in the test above, while 1899 is refused.
TEST(ListSolarMonthDays, ThrowsOnBadYearOrMonth) {
  for (auto [year, month] : {std::pair{1899, 5}, std::pair{2023, 0}, std::pair{2023, 13}}) {
    std::list<LunarDayEntry> days;
    bool thrown = false;
    try {
      ListSolarMonthDays(year, month, days);
    } catch (CException* e) {
      // The exception arrives by pointer and the catcher has to release it, so its class is read
      // before Delete.
      thrown = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
      e->Delete();
    }
    EXPECT_TRUE(thrown) << year << "-" << month;
    EXPECT_TRUE(days.empty());
  }
}

// The short label names the month on its first day and the day otherwise; the full one gives year,
// month and day. The year names repeat every 60 years from year 4: 1984 is 33 rounds later and has
// the same name, and 2023 stands 39 years into its round. Year 3 is refused even for a short
// label, and a zero month or day shows an asterisk in one.
TEST(FormatLunarDate, MakesLabels) {
  struct Case {
    int y, m, d;
    bool leap, full;
    const char* text;
  } const cases[] = {
      {2023, 3, 1, false, false, "三月"},
      {2023, 3, 2, false, false, "初二"},
      {2023, 2, 1, true, false, "闰二月"},
      {2023, 2, 29, true, false, "廿九"},
      {2023, 1, 1, false, false, "正月"},
      {2023, 12, 1, false, false, "腊月"},
      {2023, 11, 30, false, false, "三十"},
      {2023, 2, 1, true, true, "兔(癸卯)年闰二月初一"},
      {1984, 1, 1, false, true, "鼠(甲子)年正月初一"},
      {2033, 11, 15, true, true, "牛(癸丑)年闰十一月十五"},
      {4, 10, 20, false, true, "鼠(甲子)年十月二十"},
      {2023, 0, 1, false, false, "*月"},
      {2023, 5, 0, false, false, "*"},
      {3, 1, 1, false, false, "Error Year"},
      {2023, 13, 1, false, true, "Error Month"},
      {2023, 5, 31, false, true, "Error Day"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    const SYSTEMTIME lunar = Date(c.y, c.m, c.d);
    // Old text in the output shows that the label replaces it and is not appended.
    CString out = "old";
    CString& result = FormatLunarDate(out, &lunar, c.leap, c.full);
    // The result is the caller's own string, so a call can be used directly in an expression.
    EXPECT_EQ(&result, &out);
    EXPECT_TRUE(out == c.text);
  }
  CString out = "old";
  // A null date also clears the old text.
  EXPECT_TRUE(FormatLunarDate(out, nullptr, FALSE, TRUE).IsEmpty());
}

}  // namespace
