// Calendar arithmetic shared by the date picker and the month calendar:
// proleptic Gregorian days, the limits of a SYSTEMTIME, and comparisons of
// dates with or without their time of day.
#pragma once

#include "platform/base/wintypes.h"

namespace platform::dtcal {

// The earliest and latest instants either control accepts.
constexpr int kMinYear = 1601;
constexpr int kMaxYear = 9999;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// A running day count (any fixed origin) and back.
long DayNumber(int year, int month, int day);
void FromDayNumber(long n, int* year, int* month, int* day);
// 0 = Sunday ... 6 = Saturday, as in SYSTEMTIME::wDayOfWeek.
int DayOfWeek(int year, int month, int day);

// Field checks: a real day of a year the controls handle, a real time of day.
bool IsValidDate(const SYSTEMTIME& st);
bool IsValidTime(const SYSTEMTIME& st);

// A date with its weekday filled in and the time of day zero.
SYSTEMTIME MakeDate(int year, int month, int day);
// Fills in wDayOfWeek from the date fields.
void FixDayOfWeek(SYSTEMTIME* st);
// The date moved by whole days; the time of day is kept.
SYSTEMTIME AddDays(const SYSTEMTIME& st, long days);
// The date moved by whole months, its day clamped to the new month's end.
SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months);

// <0, 0, >0 by the date alone, or by the date and the time of day (to the
// second).
int CompareDate(const SYSTEMTIME& a, const SYSTEMTIME& b);
int CompareDateTime(const SYSTEMTIME& a, const SYSTEMTIME& b);

// Months counted from year 0, for stepping through months.
inline int MonthIndex(int year, int month) { return year * 12 + (month - 1); }
inline int YearOfIndex(int index) { return index / 12; }
inline int MonthOfIndex(int index) { return index % 12 + 1; }

}  // namespace platform::dtcal
