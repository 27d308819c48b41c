// Shared pieces of the VARIANT conversions: the calendar arithmetic of DATE,
// the decimal arithmetic of DECIMAL and CY, and the locale's text forms.
// Internal to the COM library.
#pragma once

#include <string>

#include "platform/com/variant.h"

namespace platform::com::impl {

typedef unsigned __int128 u128;

// DATE <-> calendar. Rounds to the nearest second.
struct DateParts {
  int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};
bool DateToParts(DATE d, DateParts* out);
bool PartsToDate(int year, int month, int day, int hour, int minute, int second, DATE* out);
constexpr DATE kMinDate = -657434.0;          // 100-01-01
constexpr DATE kMaxDate = 2958465.99999999;   // 9999-12-31 23:59:59
// "2024-3-5 14:07:09" style for the pinned locale.
HRESULT FormatDate(DATE d, ULONG flags, std::u16string* out);
HRESULT ParseDate(std::u16string_view text, DATE* out);

// DECIMAL as magnitude/scale/sign.
struct Dec {
  u128 mag = 0;  // below 2^96
  int scale = 0;
  bool neg = false;
};
Dec FromDecimal(const DECIMAL& d);
// Reduces the scale (rounding half to even) until the magnitude fits;
// DISP_E_OVERFLOW when it cannot.
HRESULT ToDecimal(u128 mag, int scale, bool neg, DECIMAL* out);
double DecToDouble(const Dec& d);
// Rounds to an integer, half to even; false when it does not fit 127 bits.
bool DecToInteger(const Dec& d, __int128* out);
HRESULT DoubleToDecimal(double v, DECIMAL* out);
std::u16string FormatDec(const Dec& d);

// Parses a number in the locale's form (spaces, sign, grouping, point,
// exponent, &H/&O). ascii gets the normalised C text for strtod; dec the
// exact value when it fits DECIMAL.
struct ParsedNumber {
  std::string ascii;
  bool fitsDec = false;
  Dec dec;
};
HRESULT ParseNumber(std::u16string_view text, ParsedNumber* out);

std::u16string FormatDouble(double v, int digits);
std::u16string Ascii(const char* s);

}  // namespace platform::com::impl
