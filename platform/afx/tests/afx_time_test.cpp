// CTime, CTimeSpan, COleDateTime and COleDateTimeSpan: fields, arithmetic,
// formatting and invalid input, on the fake clock.
#include <gtest/gtest.h>

#include "platform/afx/afx.h"
#include "platform/kernel/clock.h"

namespace {

TEST(TimeTest, FieldsArithmeticAndCurrentTime) {
  CTime t(2024, 2, 28, 23, 30, 15);
  EXPECT_EQ(t.GetYear(), 2024);
  EXPECT_EQ(t.GetMonth(), 2);
  EXPECT_EQ(t.GetDay(), 28);
  EXPECT_EQ(t.GetHour(), 23);
  EXPECT_EQ(t.GetMinute(), 30);
  EXPECT_EQ(t.GetSecond(), 15);
  EXPECT_EQ(t.GetDayOfWeek(), 4);  // Wednesday
  // One day and one hour is 25 hours: 28 February 23:30:15 becomes 29 February 23:30:15, then 1
  // March 00:30:15.
  CTime next = t + CTimeSpan(1, 1, 0, 0);
  EXPECT_EQ(next.GetMonth(), 3);
  EXPECT_EQ(next.GetDay(), 1);  // 2024 is a leap year: Feb 29 is skipped by 25 hours
  EXPECT_EQ(next.GetHour(), 0);
  CTimeSpan d = next - t;
  EXPECT_EQ(d.GetTotalHours(), 25);
  // GetDays and GetHours split the span, 25 hours being 1 day and 1 hour, while GetTotalHours
  // gives the whole 25.
  EXPECT_EQ(d.GetDays(), 1);
  EXPECT_EQ(d.GetHours(), 1);
  EXPECT_STREQ(d.Format("%D days %H:%M:%S %%"), "1 days 01:00:00 %");
  // Day past the month's end rolls over.
  EXPECT_EQ(CTime(2023, 2, 30, 0, 0, 0).GetDay(), 2);

  // The fields run year, month, day of week, day, hour, minute, second, millisecond, so the third
  // value is the weekday and 15 is the day.
  SYSTEMTIME fake = {2030, 6, 0, 15, 8, 9, 10, 0};
  platform::FakeClock::Enable(fake);
  CTime now = CTime::GetCurrentTime();
  platform::FakeClock::Disable();
  EXPECT_EQ(now.GetYear(), 2030);
  EXPECT_EQ(now.GetHour(), 8);
  SYSTEMTIME st;
  ASSERT_TRUE(now.GetAsSystemTime(st));
  EXPECT_EQ(st.wDay, 15);
  EXPECT_EQ(st.wSecond, 10);
  EXPECT_TRUE(CTime(st) == now);
}

TEST(TimeTest, InvalidFieldsThrow) {
  struct Case {
    int y, mo, d, h, mi, s;
  };
  // Each row puts one field out of range: a year at either end, month 13, day 0, hour 24, minute
  // 60. Day 0 throws, whereas 30 February above rolls over.
  const Case bad[] = {{1899, 1, 1, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
                      {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {3001, 1, 2, 0, 0, 0}};
  for (const Case& c : bad) {
    bool thrown = false;
    // The try block sits inside the loop so that one row's exception does not keep the later rows
    // from running.
    try {
      CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    } catch (CInvalidArgException* e) {
      thrown = true;
      e->Delete();
    }
    EXPECT_TRUE(thrown) << c.y << "-" << c.mo << "-" << c.d;
  }
  // An unset SYSTEMTIME gives the zero time rather than an error.
  SYSTEMTIME zero = {};
  EXPECT_EQ(CTime(zero).GetTime(), 0);
}

TEST(TimeTest, FormatCodes) {
  // Single-digit day, month, minute and second make zero padding visible, and hour 13 tells the
  // 24-hour form from the 12-hour one.
  CTime t(2024, 1, 5, 13, 4, 5);
  struct Case {
    const char* fmt;
    const char* out;
  };
  const Case cases[] = {
      {"%Y-%m-%d %H:%M:%S", "2024-01-05 13:04:05"},
      {"%y/%#m/%#d", "24/1/5"},
      {"%a %A %b %B", "Fri Friday Jan January"},
      {"%I %p %j", "01 PM 005"},
      {"%x %X", "01/05/24 13:04:05"},
      {"%Y年%m月%d日", "2024年01月05日"},
      {"100%%", "100%"},
  };
  for (const Case& c : cases) EXPECT_STREQ(t.Format(c.fmt), c.out) << c.fmt;
  // The GMT form is used because local formatting of time zero would depend on the machine's time
  // zone.
  EXPECT_STREQ(CTime(0).FormatGmt("%Y-%m-%d %H:%M:%S"), "1970-01-01 00:00:00");
}

TEST(OleDateTimeTest, ValuesAndFields) {
  COleDateTime d(2024, 2, 29, 18, 0, 0);
  ASSERT_EQ(d.GetStatus(), COleDateTime::valid);
  // The whole part counts days from 30 December 1899 and the fraction is the time of day: 18 of 24
  // hours is 0.75.
  EXPECT_DOUBLE_EQ(d.m_dt, 45351.75);
  EXPECT_EQ(d.GetDayOfWeek(), 5);  // Thursday
  EXPECT_EQ(d.GetDayOfYear(), 60);
  // Before day 0 the fraction still counts forward.
  COleDateTime early(1899, 12, 29, 6, 0, 0);
  // The sign belongs to the day only: day -1 plus a quarter of a day forward is written -1.25, not
  // -0.75.
  EXPECT_DOUBLE_EQ(early.m_dt, -1.25);
  EXPECT_EQ(early.GetHour(), 6);
  EXPECT_EQ(early.GetDay(), 29);
  // 07:00 on that day is stored as about -1.29, which is numerically below -1.25, so comparing the
  // raw values would give the wrong order.
  EXPECT_TRUE(early < COleDateTime(1899, 12, 29, 7, 0, 0));
  EXPECT_TRUE(early < COleDateTime(0.0));

  COleDateTime t;
  EXPECT_EQ(t.SetTime(12, 0, 0), 0);
  EXPECT_DOUBLE_EQ(t.m_dt, 0.5);
  EXPECT_EQ(t.SetDate(1940, 1, 1), 0);
  EXPECT_EQ(t.GetYear(), 1940);
}

TEST(OleDateTimeTest, InvalidInputMarksInvalid) {
  struct Case {
    int y, mo, d, h, mi, s;
  };
  // Unlike CTime, a day past the month's end is refused here, as 31 April shows. The year must
  // also be neither 99 nor 10000.
  const Case bad[] = {{2023, 2, 29, 0, 0, 0}, {99, 1, 1, 0, 0, 0},   {10000, 1, 1, 0, 0, 0},
                      {2024, 0, 1, 0, 0, 0},  {2024, 4, 31, 0, 0, 0}, {2024, 1, 1, 0, 0, 60}};
  for (const Case& c : bad) {
    COleDateTime d;
    // Failure is reported by the return value 1 and the status, not by an exception.
    EXPECT_EQ(d.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1);
    EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(d.GetYear(), AFX_OLE_DATETIME_ERROR);
    // Arithmetic on an invalid date carries the invalid status into the result.
    COleDateTime later = d + COleDateTimeSpan(1.0);
    EXPECT_EQ(later.GetStatus(), COleDateTime::invalid);
  }
}

TEST(OleDateTimeTest, SpanArithmetic) {
  COleDateTime a(2024, 1, 31, 22, 0, 0);
  COleDateTime b = a + COleDateTimeSpan(0, 3, 0, 0);
  EXPECT_EQ(b.GetMonth(), 2);
  EXPECT_EQ(b.GetDay(), 1);
  EXPECT_EQ(b.GetHour(), 1);
  // From 1 February 12:30 to 1 March is 29 days less 12.5 hours in a leap year, which leaves 28
  // days, 11 hours and 30 minutes.
  COleDateTimeSpan s = COleDateTime(2024, 3, 1, 0, 0, 0) - COleDateTime(2024, 2, 1, 12, 30, 0);
  EXPECT_EQ(s.GetDays(), 28);
  EXPECT_EQ(s.GetHours(), 11);
  EXPECT_EQ(s.GetMinutes(), 30);
  EXPECT_NEAR(s.GetTotalHours(), 28 * 24 + 11.5, 1e-6);
  EXPECT_STREQ(s.Format("%D %H:%M:%S"), "28 11:30:00");
  // Across day 0, going backwards.
  COleDateTime c = COleDateTime(1899, 12, 30, 3, 0, 0) - COleDateTimeSpan(0, 6, 0, 0);
  // 03:00 on day 0 is 0.125; six hours earlier is 21:00 the day before. That is day -1 with a
  // fraction of 0.875, stored as -1.875.
  EXPECT_EQ(c.GetDay(), 29);
  EXPECT_EQ(c.GetHour(), 21);
  EXPECT_DOUBLE_EQ(c.m_dt, -1.875);
}

TEST(OleDateTimeTest, FormatAndParse) {
  COleDateTime d(2024, 1, 5, 13, 4, 5);
  EXPECT_STREQ(d.Format("%Y-%m-%d %H:%M:%S"), "2024-01-05 13:04:05");
  EXPECT_STREQ(d.Format(), "2024-1-5 13:04:05");
  EXPECT_STREQ(d.Format(VAR_DATEVALUEONLY), "2024-1-5");
  EXPECT_STREQ(d.Format(VAR_TIMEVALUEONLY), "13:04:05");
  // At midnight the default format leaves the time out altogether.
  EXPECT_STREQ(COleDateTime(2024, 1, 5, 0, 0, 0).Format(), "2024-1-5");
  COleDateTime invalid;
  invalid.SetStatus(COleDateTime::invalid);
  // An invalid date formats to some visible text, while a null one below formats to an empty
  // string.
  EXPECT_STRNE(invalid.Format("%Y"), "");
  COleDateTime null;
  null.SetStatus(COleDateTime::null);
  EXPECT_STREQ(null.Format("%Y"), "");

  struct Case {
    const char* text;
    bool ok;
    int y, mo, d, h, mi, s;
  };
  // Outer spaces and missing seconds are accepted; a date without separators or with trailing text
  // is not. Rows marked false carry zeros that are not compared.
  const Case cases[] = {
      {"2024-01-05", true, 2024, 1, 5, 0, 0, 0},
      {"2024/1/5", true, 2024, 1, 5, 0, 0, 0},
      {" 2024-1-5 13:04:05 ", true, 2024, 1, 5, 13, 4, 5},
      {"2024-01-05 13:04", true, 2024, 1, 5, 13, 4, 0},
      {"1940-01-01", true, 1940, 1, 1, 0, 0, 0},
      {"2023-02-29", false, 0, 0, 0, 0, 0, 0},
      {"2024-13-01", false, 0, 0, 0, 0, 0, 0},
      {"20240105", false, 0, 0, 0, 0, 0, 0},
      {"2024-01-05x", false, 0, 0, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    COleDateTime p;
    EXPECT_EQ(p.ParseDateTime(c.text), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(p.GetStatus(), COleDateTime::invalid) << c.text;
      continue;
    }
    EXPECT_TRUE(p == COleDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.text;
  }
}

TEST(OleDateTimeTest, ConversionsAndCurrentTime) {
  SYSTEMTIME fake = {2025, 12, 0, 31, 23, 59, 58, 0};
  platform::FakeClock::Enable(fake);
  COleDateTime now = COleDateTime::GetCurrentTime();
  // Both readings are taken while the fake clock is on, so they describe the same instant and can
  // be compared after it is off.
  time_t unixNow = platform::NowUnix();
  platform::FakeClock::Disable();
  EXPECT_TRUE(now == COleDateTime(2025, 12, 31, 23, 59, 58));
  time_t back = 0;
  ASSERT_TRUE(now.GetAsTime_t(back));
  EXPECT_EQ(back, unixNow);
  EXPECT_TRUE(COleDateTime(unixNow) == now);
  SYSTEMTIME st;
  ASSERT_TRUE(now.GetAsSystemTime(st));
  // SYSTEMTIME counts weekdays from Sunday as 0, so Wednesday is 3 here but 4 from GetDayOfWeek.
  // The fake time gave 0, so this value comes from the date.
  EXPECT_EQ(st.wDayOfWeek, 3);  // Wednesday
}

}  // namespace
