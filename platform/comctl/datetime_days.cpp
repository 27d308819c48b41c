/*
 * Turns dates into a running day count and back, and builds weekdays and date stepping on that.
 * Days are moved through DayNumber and FromDayNumber, months through a month index with the day
 * cut to fit. The functions that build or move a date finish with FixDayOfWeek, so the weekday
 * always follows the date. Nothing here keeps state, and moved dates are not checked against the
 * year limits.
 */
#include "platform/comctl/datetime_days.h"

#include <algorithm>

namespace platform::dtcal {

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An impossible month has no days, and kDays is not indexed with it.
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from the civil date, counted so that 1970-01-01 is 0.
long DayNumber(int y, int m, int d) {
  // Years are counted from March, which puts the leap day at the very end of a year.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // For 1970-01-01 y is now 1969 and doy is 306. With era 4 and yoe 369, doe is 135080, and 584388
  // + 135080 - 719468 gives 0.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void FromDayNumber(long z, int* year, int* month, int* day) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // The corrections take the leap days out before dividing, so the last day of a leap year stays
  // in its own year.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yoe + era * 400 + (m <= 2));
  *month = m;
  *day = d;
}

int DayOfWeek(int y, int m, int d) {
  long n = DayNumber(y, m, d);  // 1970-01-01 was a Thursday
  // Adding 7 keeps the remainder positive before 1970: n = -1 gives (-1 + 7 + 4) % 7 = 3, a
  // Wednesday.
  return static_cast<int>(((n % 7) + 7 + 4) % 7);
}

bool IsValidDate(const SYSTEMTIME& st) {
  if (st.wYear < kMinYear || st.wYear > kMaxYear) return false;
  if (st.wMonth < 1 || st.wMonth > 12) return false;
  return st.wDay >= 1 && st.wDay <= DaysInMonth(st.wYear, st.wMonth);
}

bool IsValidTime(const SYSTEMTIME& st) {
  return st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 && st.wMilliseconds < 1000;
}

SYSTEMTIME MakeDate(int y, int m, int d) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  FixDayOfWeek(&st);
  return st;
}

void FixDayOfWeek(SYSTEMTIME* st) {
  if (st->wMonth >= 1 && st->wMonth <= 12)
    st->wDayOfWeek = static_cast<WORD>(DayOfWeek(st->wYear, st->wMonth, st->wDay));
}

SYSTEMTIME AddDays(const SYSTEMTIME& st, long days) {
  SYSTEMTIME r = st;
  int y, m, d;
  FromDayNumber(DayNumber(st.wYear, st.wMonth, st.wDay) + days, &y, &m, &d);
  r.wYear = static_cast<WORD>(y);
  r.wMonth = static_cast<WORD>(m);
  r.wDay = static_cast<WORD>(d);
  FixDayOfWeek(&r);
  return r;
}

SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months) {
  SYSTEMTIME r = st;
  int idx = MonthIndex(st.wYear, st.wMonth) + months;
  r.wYear = static_cast<WORD>(YearOfIndex(idx));
  r.wMonth = static_cast<WORD>(MonthOfIndex(idx));
  // 31 January 2024 plus one month becomes 29 February.
  r.wDay = static_cast<WORD>(std::min<int>(st.wDay, DaysInMonth(r.wYear, r.wMonth)));
  FixDayOfWeek(&r);
  return r;
}

int CompareDate(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  if (a.wYear != b.wYear) return a.wYear < b.wYear ? -1 : 1;
  if (a.wMonth != b.wMonth) return a.wMonth < b.wMonth ? -1 : 1;
  if (a.wDay != b.wDay) return a.wDay < b.wDay ? -1 : 1;
  return 0;
}

int CompareDateTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  int c = CompareDate(a, b);
  if (c) return c;
  long ta = a.wHour * 3600L + a.wMinute * 60L + a.wSecond;
  long tb = b.wHour * 3600L + b.wMinute * 60L + b.wSecond;
  return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

}  // namespace platform::dtcal
