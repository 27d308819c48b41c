// Chinese lunar calendar for the lunar years 1921 to 2099: Gregorian <->
// lunar conversion, the day lists of a lunar month that the calendar grid
// lays out, and the Chinese labels of lunar dates. Stateless functions over
// constant tables; nothing here allocates except the list appends.
//
// A lunar date travels in a SYSTEMTIME (wYear = lunar year, wMonth = 1..12,
// wDay = 1..30, other fields 0) with a separate leap flag, true for the
// intercalary month that follows the ordinary month of the same number.
#pragma once

#include <list>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

// One day of a listed month.
struct LunarDayEntry {
  int weekday;  // 1 = Sunday .. 7 = Saturday
  int day;      // lunar day (or day of the month for a Gregorian list)
};

// Gregorian -> lunar for 8 February 1921 to 8 February 2100. FALSE (outputs
// untouched) for a null pointer, a date that does not exist or one outside
// that range.
BOOL SolarToLunar(const SYSTEMTIME* solar, SYSTEMTIME* lunar, BOOL* leap);

// Lunar -> Gregorian. On success *solar is the full date (day of the week
// filled, time of day taken from `lunar`). FALSE for a null pointer or a
// lunar date that does not exist (day 30 of a short month, a leap month the
// year lacks, a year outside the table).
BOOL LunarToSolar(SYSTEMTIME lunar, SYSTEMTIME* solar, BOOL leap);

// Appends one entry per day of lunar month `month` of lunar year `year` to
// `ordinary`, and one per day of that year's leap month of the same number
// (if any) to `leap`. A month outside the table lists nothing. Returns 1.
int ListLunarMonthDays(int year, int month, std::list<LunarDayEntry>& ordinary, std::list<LunarDayEntry>& leap);

// Appends one entry per day of a Gregorian month. A year below 1900 or a
// month outside 1..12 throws CInvalidArgException. Returns 1.
int ListSolarMonthDays(int year, int month, std::list<LunarDayEntry>& days);

// The Chinese label of a lunar date. Full: 兔(癸卯)年闰二月初一. Short (the
// calendar grid's cells): the month text on day 1 (三月, 闰二月), otherwise the
// day name (初二). Values outside the name tables give "Error Year",
// "Error Month" or "Error Day"; month or day 0 gives "*".
CString& FormatLunarDate(CString& out, const SYSTEMTIME* lunar, BOOL leap, BOOL full);
