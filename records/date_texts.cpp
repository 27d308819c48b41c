/*
 * Does calendar arithmetic on plain year, month and day numbers and writes dates as text; the text
 * form of the one-month step parses its input, then hands the fields to the in-place form.
 */
#include "records/date_texts.h"

#include <cstdio>

#include "platform/kernel/timeapi.h"

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

void FormatTodayDate(CString& out, bool monthDay) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  // The doubled percent sign prints as one, so 5 March gives %-03-05.
  if (monthDay)
    out.Format("%%-%.2d-%.2d", now.wMonth, now.wDay);
  else
    out.Format("%.2d-%.2d-%.2d", now.wYear, now.wMonth, now.wDay);
}

CString DateOneMonthBefore(const char* ymd) {
  int year = 0, month = 0, day = 0;
  if (!ymd || std::sscanf(ymd, "%d-%d-%d", &year, &month, &day) != 3 || month < 1 || month > 12 || day < 1)
    return CString();
  MonthBefore(&year, &month, &day);
  CString out;
  out.Format("%d-%d-%d", year, month, day);
  return out;
}

void MonthBefore(int* year, int* month, int* day) {
  if (--*month < 1) {
    *month = 12;
    --*year;
  }
  // Uses the month and year already stepped back, so 2024-3-31 becomes 2024-2-29.
  const int last = DaysInMonth(*year, *month);
  if (*day > last) *day = last;
}
