// Date values as the database engine keeps them: a double counting days
// since 1899-12-30, the fraction being the time of day. This is the same
// serial date the automation types use, so a value read from a Date/Time
// column can be handed on unchanged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform::data {

struct DateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

// Serial range of the years 100 to 9999.
constexpr double kMinSerialDate = -657434.0;
constexpr double kMaxSerialDate = 2958465.99999;

bool IsValidDate(int year, int month, int day);
int DaysInMonth(int year, int month);

// Calendar parts <-> serial date. Both fail outside the years 100..9999 or
// on impossible fields.
bool PartsToSerial(const DateParts& p, double* serial);
bool SerialToParts(double serial, DateParts* p);

// Reads a date and/or time text the way the engine's date conversion does:
// "2024-3-5", "2024/03/05", "3/5/2024", "2024年3月5日", each optionally with a
// time "10:20[:30]" and AM/PM; a time alone; a plain number (a serial date).
// Two-digit years 0..29 are 20xx, 30..99 19xx. False for anything else.
bool ParseDateText(std::string_view text, double* serial);

// Whether the text is a whole date as stored, "yyyy-mm-dd" of the shape
// kFullDateShape (jetsql.h) gives, that names a real day: exactly the texts
// for which glob(kFullDateShape, text) holds and ParseDateText succeeds.
bool IsWholeDateText(std::string_view text);

// "%Y-%m-%d %H:%M:%S" with a four-digit year; into a caller buffer of at
// least 20 bytes, returning the length (0 when the date is out of range).
int FormatSerialDate(double serial, char* out);
std::string FormatSerialDate(double serial);

// Interval arithmetic with the interval codes "yyyy", "q", "m", "y", "d",
// "w", "ww", "h", "n", "s" (case-insensitive). DateDiff counts the interval
// boundaries crossed between the two dates; "ww" counts Sundays. Both fail
// on an unknown interval or an out-of-range result.
bool SerialDateAdd(std::string_view interval, double number, double date, double* result);
bool SerialDateDiff(std::string_view interval, double date1, double date2, long long* result);
// DatePart: the part of the date the interval names ("w" is the weekday,
// Sunday = 1; "ww" the week of the year; "y" the day of the year).
bool SerialDatePart(std::string_view interval, double date, long long* result);

// The clock behind now() and date(): the local time as a serial date. Tests
// and the platform's fake clock replace it.
double CurrentSerialDate();
void SetSerialDateClock(std::function<double()> clock);

}  // namespace platform::data
