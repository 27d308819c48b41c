/*
 * Converts between DATE values, calendar fields, text, and the system and DOS time formats. A DATE
 * counts days from 1899-12-30 with the time as a fraction, and DateToParts and PartsToDate are the
 * two gates through which the other conversions pass, so range checks and the rule for negative
 * dates live there. Both rest on a pair of day-count functions based on 1970-01-01, shifted by
 * kEpoch. Text is first cut into tokens, then sorted into date and time numbers, and PartsToDate
 * gives the final verdict. The resolution is one second.
 */
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/com/varimpl.h"

namespace platform::com::impl {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years start in March here, so January and February belong to the year before and the leap day
  // falls last.
  y -= m <= 2;
  // Rounds the 400-year era down for negative years, which plain division would round towards
  // zero.
  long long era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  // (153 * mp + 2) / 5 is the number of days before month mp, with March as 0: April gives 155 / 5
  // = 31.
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil, with the same March-based years.
void civilFromDays(long long z, int* y, int* m, int* d) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365; otherwise the last day of a leap year would
  // spill into the next year.
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long yy = static_cast<long long>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yy + (*m <= 2));
}

// Day zero of a DATE, equal to -25569; adding it turns a DATE day into days since 1970-01-01.
const long long kEpoch = daysFromCivil(1899, 12, 30);

// month must be 1 to 12, as it indexes the table; PartsToDate tests it before calling.
int daysInMonth(int y, int m) {
  static const int dm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return dm[m - 1];
}

}  // namespace

bool DateToParts(DATE d, DateParts* out) {
  // Rejects NaN and values too large to cast. The day of slack at each end is settled by the year
  // check below.
  if (!(d >= kMinDate - 1 && d <= kMaxDate + 1)) return false;
  // The integer part counts days; the fraction is the time of that day even
  // for dates before 1899-12-30 (-1.25 is 1899-12-29 06:00).
  double whole = std::trunc(d);
  double frac = std::fabs(d - whole);
  long long day = static_cast<long long>(whole);
  long long secs = std::llround(frac * 86400.0);
  // Rounding can reach the next midnight: 1.999999 gives 86400 seconds, which becomes day 2 at
  // 00:00:00.
  if (secs >= 86400) {
    secs -= 86400;
    day += 1;
  }
  long long z = kEpoch + day;
  civilFromDays(z, &out->year, &out->month, &out->day);
  if (out->year < 100 || out->year > 9999) return false;
  out->hour = static_cast<int>(secs / 3600);
  out->minute = static_cast<int>(secs / 60 % 60);
  out->second = static_cast<int>(secs % 60);
  long long w = (z + 4) % 7;  // 1970-01-01 was a Thursday
  // Sunday is 0. The remainder is negative for dates well before 1970, hence the 7: day zero gives
  // -1, so 6, a Saturday.
  out->dayOfWeek = static_cast<int>(w < 0 ? w + 7 : w);
  out->dayOfYear = static_cast<int>(z - daysFromCivil(out->year, 1, 1) + 1);
  return true;
}

// Accepts years 100 to 9999 and real calendar days, and leaves out unwritten when it returns
// false.
bool PartsToDate(int year, int month, int day, int hour, int minute, int second, DATE* out) {
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return false;
  long long days = daysFromCivil(year, month, day) - kEpoch;
  // Before day zero the time is subtracted, as the fraction counts forward within its day:
  // 1899-12-29 06:00 is -1 - 0.25 = -1.25.
  double t = (hour * 3600 + minute * 60 + second) / 86400.0;
  *out = days >= 0 ? days + t : days - t;
  return true;
}

HRESULT FormatDate(DATE d, ULONG flags, std::u16string* out) {
  DateParts p;
  if (!DateToParts(d, &p)) return E_INVALIDARG;
  bool hasTime = p.hour || p.minute || p.second;
  bool dateZero = p.year == 1899 && p.month == 12 && p.day == 30;
  // Midnight shows the date alone; the day zero shows the time alone.
  bool showDate = !dateZero, showTime = hasTime || dateZero;
  if (flags & VAR_DATEVALUEONLY) showDate = true, showTime = false;
  // Comes second, so the time wins if both flags are set. At least one part is shown in each case,
  // so buf gets written.
  if (flags & VAR_TIMEVALUEONLY) showDate = false, showTime = true;
  char buf[64];
  // Length of the date part; it places the time after it and decides on the space between them.
  int n = 0;
  if (showDate) n = std::snprintf(buf, sizeof buf, "%d-%d-%d", p.year, p.month, p.day);
  if (showTime)
    std::snprintf(buf + n, sizeof buf - n, "%s%d:%02d:%02d", n ? " " : "", p.hour, p.minute, p.second);
  *out = Ascii(buf);
  return S_OK;
}

namespace {

// value and digits matter for Number alone; digits tells a short year such as "24" from one
// written out.
struct Token {
  enum Kind { Number, Sep, Colon, Am, Pm, Year, Month, Day, T } kind;
  int value = 0;
  int digits = 0;
};

// fold raises only the letters of s, so w must be given in capitals. i must not exceed the size of
// s.
bool startsWith(std::u16string_view s, size_t i, std::u16string_view w, bool fold) {
  if (s.size() - i < w.size()) return false;
  for (size_t k = 0; k < w.size(); ++k) {
    char16_t a = s[i + k], b = w[k];
    if (fold && a >= u'a' && a <= u'z') a = a - u'a' + u'A';
    if (a != b) return false;
  }
  return true;
}

bool tokenize(std::u16string_view s, std::vector<Token>* toks) {
  size_t i = 0;
  while (i < s.size()) {
    char16_t c = s[i];
    if (c == u' ' || c == u'\t' || c == u',') {
      ++i;
    } else if (c >= u'0' && c <= u'9') {
      Token t{Token::Number};
      while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        // Stops adding after six digits, so a long run cannot overflow value before it is rejected
        // below.
        if (t.digits < 6) t.value = t.value * 10 + (s[i] - u'0');
        ++t.digits;
        ++i;
      }
      if (t.digits > 5) return false;
      toks->push_back(t);
    } else if (c == u'-' || c == u'/' || c == u'.') {
      toks->push_back({Token::Sep});
      ++i;
    } else if (c == u':') {
      toks->push_back({Token::Colon});
      ++i;
    } else if (c == u'年') {
      toks->push_back({Token::Year});
      ++i;
    } else if (c == u'月') {
      toks->push_back({Token::Month});
      ++i;
    } else if (c == u'日' || c == u'号') {
      toks->push_back({Token::Day});
      ++i;
    } else if (c == u'时' || c == u'点' || c == u'分') {
      // Hour and minute marks act as colons, so 10时30分 reads like 10:30. The second mark can be
      // dropped, as the colon before its number already ties it to the time.
      toks->push_back({Token::Colon});
      ++i;
    } else if (c == u'秒') {
      ++i;
    } else if (startsWith(s, i, u"上午", false)) {
      toks->push_back({Token::Am});
      i += 2;
    } else if (startsWith(s, i, u"下午", false)) {
      toks->push_back({Token::Pm});
      i += 2;
    } else if (startsWith(s, i, u"AM", true) || startsWith(s, i, u"PM", true)) {
      toks->push_back({(c == u'A' || c == u'a') ? Token::Am : Token::Pm});
      i += 2;
    } else if ((c == u'T' || c == u't') && !toks->empty()) {
      toks->push_back({Token::T});
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

HRESULT ParseDate(std::u16string_view text, DATE* out) {
  std::vector<Token> toks;
  if (!tokenize(text, &toks) || toks.empty()) return DISP_E_TYPEMISMATCH;
  std::vector<Token> dateNums, timeNums;
  int ampm = 0;
  // A number followed by a colon starts the time; numbers after it (joined
  // by colons) belong to the time.
  bool inTime = false;
  for (size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    switch (t.kind) {
      case Token::Number: {
        bool colonNext = i + 1 < toks.size() && toks[i + 1].kind == Token::Colon;
        bool colonPrev = i > 0 && toks[i - 1].kind == Token::Colon;
        if (colonNext || colonPrev) {
          // Refuses a second time after a plain number, as in "10:30 5 11:00".
          if (!inTime && !timeNums.empty()) return DISP_E_TYPEMISMATCH;
          inTime = true;
          timeNums.push_back(t);
        } else {
          inTime = false;
          dateNums.push_back(t);
        }
        break;
      }
      case Token::Am:
      case Token::Pm:
        if (ampm) return DISP_E_TYPEMISMATCH;
        ampm = t.kind == Token::Am ? 1 : 2;
        break;
      case Token::Sep:
        if (inTime) return DISP_E_TYPEMISMATCH;
        break;
      default:
        break;
    }
  }
  // Day zero, so a text with just a time yields a pure fraction.
  int year = 1899, month = 12, day = 30;
  if (dateNums.size() == 3) {
    const Token &a = dateNums[0], &b = dateNums[1], &c = dateNums[2];
    auto fullYear = [](const Token& t) {
      // Short years below 30 fall in the 2000s: "29" is 2029, "30" is 1930.
      if (t.digits <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
      return t.value;
    };
    if (a.digits >= 3 || a.value > 31) {
      year = fullYear(a), month = b.value, day = c.value;
    } else if (c.digits >= 3 || c.value > 31) {
      year = fullYear(c);
      month = a.value, day = b.value;
      // Month first unless that is impossible: 25/12/2024 is swapped to 25 December, while
      // 3/4/2024 stays 4 March.
      if (month > 12 && day <= 12) std::swap(month, day);
    } else {
      // Nothing marks the year, so it is taken to come first: 01/02/03 is 3 February 2001.
      year = fullYear(a), month = b.value, day = c.value;
    }
  } else if (!dateNums.empty()) {
    return DISP_E_TYPEMISMATCH;
  }
  int hour = 0, minute = 0, second = 0;
  if (!timeNums.empty()) {
    if (timeNums.size() > 3) return DISP_E_TYPEMISMATCH;
    hour = timeNums[0].value;
    if (timeNums.size() > 1) minute = timeNums[1].value;
    if (timeNums.size() > 2) second = timeNums[2].value;
    if (ampm) {
      if (hour < 1 || hour > 12) return DISP_E_TYPEMISMATCH;
      // 12 AM is hour 0, and 12 PM stays 12.
      if (ampm == 1 && hour == 12) hour = 0;
      if (ampm == 2 && hour != 12) hour += 12;
    }
  } else if (ampm) {
    return DISP_E_TYPEMISMATCH;
  }
  if (!PartsToDate(year, month, day, hour, minute, second, out)) return DISP_E_TYPEMISMATCH;
  return S_OK;
}

}  // namespace platform::com::impl

using namespace platform::com::impl;

// Milliseconds are dropped and wDayOfWeek is not consulted.
INT SystemTimeToVariantTime(LPSYSTEMTIME st, DOUBLE* pvtime) {
  if (!st || !pvtime) return FALSE;
  DATE d;
  if (!PartsToDate(st->wYear, st->wMonth, st->wDay, st->wHour, st->wMinute, st->wSecond, &d)) return FALSE;
  *pvtime = d;
  return TRUE;
}

INT VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME st) {
  DateParts p;
  if (!st || !DateToParts(vtime, &p)) return FALSE;
  st->wYear = static_cast<WORD>(p.year);
  st->wMonth = static_cast<WORD>(p.month);
  st->wDay = static_cast<WORD>(p.day);
  st->wDayOfWeek = static_cast<WORD>(p.dayOfWeek);
  st->wHour = static_cast<WORD>(p.hour);
  st->wMinute = static_cast<WORD>(p.minute);
  st->wSecond = static_cast<WORD>(p.second);
  st->wMilliseconds = 0;
  return TRUE;
}

HRESULT VarUdateFromDate(DATE dateIn, ULONG, UDATE* pudateOut) {
  if (!pudateOut) return E_INVALIDARG;
  DateParts p;
  if (!DateToParts(dateIn, &p)) return E_INVALIDARG;
  // Cannot fail here, as the same date has just been decoded.
  VariantTimeToSystemTime(dateIn, &pudateOut->st);
  pudateOut->wDayOfYear = static_cast<USHORT>(p.dayOfYear);
  return S_OK;
}

HRESULT VarDateFromUdate(UDATE* pudateIn, ULONG, DATE* pdateOut) {
  if (!pudateIn || !pdateOut) return E_INVALIDARG;
  // wDayOfYear is ignored; month and day decide the date.
  return SystemTimeToVariantTime(&pudateIn->st, pdateOut) ? S_OK : E_INVALIDARG;
}

INT DosDateTimeToVariantTime(USHORT wDosDate, USHORT wDosTime, DOUBLE* pvtime) {
  if (!pvtime) return FALSE;
  // The date packs years since 1980, month and day in 7, 4 and 5 bits: 0x21 is 1980-01-01. Seconds
  // are stored halved; PartsToDate refuses fields out of range, such as month 0.
  return PartsToDate(1980 + (wDosDate >> 9), (wDosDate >> 5) & 0xF, wDosDate & 0x1F, wDosTime >> 11,
                     (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2, pvtime);
}

INT VariantTimeToDosDateTime(DOUBLE vtime, USHORT* pwDosDate, USHORT* pwDosTime) {
  DateParts p;
  // Seven bits of year reach 1980 + 127 = 2107. Odd seconds lose one: 59 is stored as 29 and reads
  // back as 58.
  if (!pwDosDate || !pwDosTime || !DateToParts(vtime, &p) || p.year < 1980 || p.year > 2107) return FALSE;
  *pwDosDate = static_cast<USHORT>(((p.year - 1980) << 9) | (p.month << 5) | p.day);
  *pwDosTime = static_cast<USHORT>((p.hour << 11) | (p.minute << 5) | (p.second / 2));
  return TRUE;
}
