/*
 * Reads card dates and compares them as plain numbers to decide whether a free re-shoot is due.
 */
#include "cards/reshoot_rule.h"

#include <cstdio>

bool ParseCardDate(const CString& text, int* year, int* month, int* day) {
  if (text.IsEmpty() || text == kDateNotEntered) return false;
  const char* format = text.Find('-') >= 0 ? "%d-%d-%d" : "%d/%d/%d";
  int y = 0, m = 0, d = 0;
  if (std::sscanf(text.GetString(), format, &y, &m, &d) != 3) return false;
  // The outputs are written only after this test, so a refused text leaves them untouched.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  *year = y;
  *month = m;
  *day = d;
  return true;
}

bool FreeReshootDue(const CString& issueDate, const CString& reshootDate, const SYSTEMTIME& today) {
  int iy = 0, im = 0, id = 0;
  if (!ParseCardDate(issueDate, &iy, &im, &id)) return false;
  const int ty = today.wYear;
  const int todayMonthDay = today.wMonth * 100 + today.wDay;
  const int issueMonthDay = im * 100 + id;
  int ry = 0, rm = 0, rd = 0;
  if (!ParseCardDate(reshootDate, &ry, &rm, &rd))
    return ty - iy >= 2 || (ty - iy == 1 && todayMonthDay > issueMonthDay);
  // Dates compare as yyyymmdd: issued 2020-06-01 and re-shot 2021-03-01, in 2021 this gives
  // 20210601 > 20210301, so due.
  const int anniversary = ty * 10000 + issueMonthDay;
  return anniversary > ry * 10000 + rm * 100 + rd;
}
