// Date texts the searches and reminders build from the clock and from the
// date pickers: today as a stored date or as a month-day pattern, and the
// default start of a period one month back.
#pragma once

#include "platform/base/cstring.h"

// Today's local date as "yyyy-mm-dd"; with monthDay the LIKE pattern
// "%-mm-dd" that matches this month and day in any year.
void FormatTodayDate(CString& out, bool monthDay);

// The date one month before `ymd` ("y-m-d", as a picker shows it) as
// "y-m-d" without padding: the month goes back by one (January to December
// of the year before) and the day is clamped to that month's last day, so
// 31 March gives the last day of February. Empty when `ymd` is no date.
CString DateOneMonthBefore(const char* ymd);

// The same step on the date's fields: the year before for January, and the
// day cut to the earlier month's last day when that month is shorter.
void MonthBefore(int* year, int* month, int* day);

// Days of `month` (1..12) in `year` of the Gregorian calendar.
int DaysInMonth(int year, int month);
