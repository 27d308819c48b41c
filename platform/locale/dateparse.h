// Reading a date and time typed by a user, as the automation date
// conversion reads it for the locale: the locale's short and long forms
// ("2024-1-5", "2024/1/5", "2024年1月5日"), month names, times with colons or
// with 时/分/秒, 上午/下午 or AM/PM, a time alone or a date alone. Shared by
// the class library's date class and the object layer's conversions, so both
// accept the same text.
#pragma once

#include <string_view>

#include "platform/base/wintypes.h"

#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)
#endif

namespace platform::locale {

struct DateFields {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

// False for text that is no date or time, or names an impossible one (a
// 30th of February, hour 25, a year outside 100..9999). A date without a
// year takes the current year (from the platform clock); a time alone is on
// 1899-12-30. VAR_DATEVALUEONLY drops the time, VAR_TIMEVALUEONLY the date.
bool ParseDate(std::u16string_view text, LCID lcid, DWORD flags, DateFields* out);
bool ParseDate(std::string_view gbkText, LCID lcid, DWORD flags, DateFields* out);

// The same, as an automation date (days since 1899-12-30, the time of day as
// the fraction, counted forward also before that day).
bool ParseDate(std::u16string_view text, LCID lcid, DWORD flags, double* out);
bool ParseDate(std::string_view gbkText, LCID lcid, DWORD flags, double* out);

// The automation date of valid fields.
double DateFromFields(const DateFields& f);

}  // namespace platform::locale
