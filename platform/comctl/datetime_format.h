// The date picker's format pictures: a picture ("yyyy-MM-dd", "H:mm:ss",
// "yyyy'年'M'月'd'日'", callback fields "XX") split into literal runs and
// fields, each field's text for a date, and the ranges a field edits over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace platform::dtp {

enum class FieldKind {
  Literal,
  Day,        // d, dd
  DayName,    // ddd, dddd
  Month,      // M, MM
  MonthName,  // MMM, MMMM
  Year1,      // y: the last digit
  Year2,      // yy
  Year4,      // yyy, yyyy
  Hour12,     // h, hh
  Hour24,     // H, HH
  Minute,     // m, mm
  Second,     // s, ss
  AmPm,       // t, tt
  Callback,   // X, XX, ...: the owner formats it
};

struct Field {
  FieldKind kind = FieldKind::Literal;
  int count = 1;        // letters in the picture (2 = with a leading zero)
  std::u16string text;  // a literal's text, or a callback field's picture
  bool Editable() const { return kind != FieldKind::Literal; }
};

std::vector<Field> ParseFormat(std::u16string_view picture);

// The picture the locale gives the format bits of a style (DTS_LONGDATEFORMAT,
// DTS_TIMEFORMAT, ...).
std::u16string LocaleFormat(DWORD style);

// The text of a field other than a callback one.
std::u16string FieldText(const Field& f, const SYSTEMTIME& st);

// The smallest and largest value a numeric field edits over for `st`; false
// for fields without a numeric value (names count as their numbers).
bool FieldRange(const Field& f, const SYSTEMTIME& st, int* lo, int* hi);
int FieldValue(const Field& f, const SYSTEMTIME& st);
// Sets a field's value, the day clamped to the month's end when the month or
// year moved under it. False when the value is outside the field's range.
bool SetFieldValue(const Field& f, SYSTEMTIME* st, int value);
// How many typed digits fill the field (0: the field takes no digits).
int FieldDigits(const Field& f);

}  // namespace platform::dtp
