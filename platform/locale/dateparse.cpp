/*
 * Turns date and time text, Chinese or English, into calendar fields or into a day count from 30
 * December 1899. Tokenize first cuts the text into numbers, separators, markers and names, using
 * the month and AM/PM words of the locale. ParseDate then gives each number a role, by its marker
 * or colon if it has one and otherwise by its position, size and locale, and checks the ranges.
 * The other overloads all lead to that one, the narrow ones after conversion from GBK, and those
 * giving a double finish with DateFromFields. On failure they return false and leave *out as it
 * was.
 */
#include "platform/locale/dateparse.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/kernel/clock.h"
#include "platform/locale/locale.h"
#include "platform/locale/locale_data.h"

namespace platform::locale {
namespace {

// For a Number, value and digits hold what was read, and digits counts leading zeros; for a
// MonthName, value is the month from 1 to 12. The other kinds leave both at 0.
struct Token {
  enum Kind { Number, DateSep, TimeSep, YearMark, MonthMark, DayMark, HourMark, MinuteMark, SecondMark, Am, Pm,
              MonthName, IsoT } kind;
  int value = 0;
  int digits = 0;
};

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? (char16_t)(c - u'A' + u'a') : c; }

bool StartsWith(std::u16string_view s, size_t i, std::u16string_view w, bool fold) {
  // An empty word does not match; otherwise a locale string that is empty would match everywhere
  // without moving the position on. The index must not be past the end, as the subtraction is
  // unsigned.
  if (w.empty() || s.size() - i < w.size()) return false;
  for (size_t k = 0; k < w.size(); ++k) {
    char16_t a = s[i + k], b = w[k];
    if (fold) a = Lower(a), b = Lower(b);
    if (a != b) return false;
  }
  return true;
}

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

const char16_t* const kEnglishMonths[] = {u"january", u"february", u"march",     u"april",   u"may",      u"june",
                                          u"july",    u"august",   u"september", u"october", u"november", u"december"};
const char16_t* const kEnglishDays[] = {u"monday", u"tuesday", u"wednesday", u"thursday",
                                        u"friday", u"saturday", u"sunday"};

// An English month or day name, whole or cut to three letters or more, at
// s[i]; the length matched, or 0.
size_t EnglishWord(std::u16string_view s, size_t i, const char16_t* const* words, size_t count, int* index) {
  // The whole run of letters has to match, so "wed" gives 3 with index 2, while "wedx" gives 0.
  size_t j = i;
  while (j < s.size() && IsLetter(s[j])) ++j;
  size_t len = j - i;
  if (len < 3) return 0;
  for (size_t w = 0; w < count; ++w) {
    std::u16string_view word = words[w];
    if (len <= word.size() && StartsWith(word, 0, s.substr(i, len), true)) {
      *index = (int)w;
      return len;
    }
  }
  return 0;
}

bool Tokenize(std::u16string_view s, LCID lcid, std::vector<Token>* toks) {
  // The locale's month names, longest first so "十一月" is not read as "一月".
  std::vector<std::pair<std::u16string, int>> months;
  for (int m = 0; m < 12; ++m) {
    months.emplace_back(Info(lcid, LOCALE_SMONTHNAME1 + m), m + 1);
    months.emplace_back(Info(lcid, LOCALE_SABBREVMONTHNAME1 + m), m + 1);
  }
  std::stable_sort(months.begin(), months.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  std::u16string am = Info(lcid, LOCALE_S1159), pm = Info(lcid, LOCALE_S2359);
  size_t i = 0;
  while (i < s.size()) {
    char16_t c = s[i];
    // Full-width digits are read like plain ones, here and in the loop below.
    if (c >= 0xFF10 && c <= 0xFF19) c = (char16_t)(c - 0xFF10 + u'0');
    // Blanks and commas leave no token, so "2024 5 6" yields three numbers in a row.
    if (c == u' ' || c == u'\t' || c == u',' || c == 0x3000 || c == 0xFF0C || c == 0x3001) {
      ++i;
      continue;
    }
    if (c >= u'0' && c <= u'9') {
      Token t{Token::Number};
      while (i < s.size()) {
        char16_t d = s[i];
        if (d >= 0xFF10 && d <= 0xFF19) d = (char16_t)(d - 0xFF10 + u'0');
        if (d < u'0' || d > u'9') break;
        // Five digits or more are refused, so "20240506" does not parse; the limit also keeps
        // value small.
        if (++t.digits > 4) return false;
        t.value = t.value * 10 + (d - u'0');
        ++i;
      }
      toks->push_back(t);
      continue;
    }
    bool matched = false;
    // Digits were handled above, so "5月" arrives as a number and a marker, not as a month name.
    for (const auto& [name, m] : months) {
      if (StartsWith(s, i, name, true)) {
        toks->push_back({Token::MonthName, m});
        i += name.size();
        matched = true;
        break;
      }
    }
    if (matched) continue;
    // Day names say nothing the date does not.
    if (StartsWith(s, i, u"星期", false) || StartsWith(s, i, u"礼拜", false) || c == u'周') {
      size_t j = i + (c == u'周' ? 1 : 2);
      if (j < s.size() && std::u16string_view(u"一二三四五六日天").find(s[j]) != std::u16string_view::npos) {
        i = j + 1;
        continue;
      }
      return false;
    }
    if (StartsWith(s, i, am, true) || StartsWith(s, i, u"上午", false) || StartsWith(s, i, u"AM", true)) {
      toks->push_back({Token::Am});
      // The locale's own word may have any length; the fixed alternatives are all two units long.
      i += StartsWith(s, i, am, true) ? am.size() : 2;
      continue;
    }
    if (StartsWith(s, i, pm, true) || StartsWith(s, i, u"下午", false) || StartsWith(s, i, u"PM", true)) {
      toks->push_back({Token::Pm});
      i += StartsWith(s, i, pm, true) ? pm.size() : 2;
      continue;
    }
    int index = 0;
    if (size_t n = EnglishWord(s, i, kEnglishMonths, 12, &index)) {
      toks->push_back({Token::MonthName, index + 1});
      i += n;
      continue;
    }
    // Matched only to be passed over: a day name adds no token.
    if (size_t n = EnglishWord(s, i, kEnglishDays, 7, &index)) {
      i += n;
      continue;
    }
    Token::Kind kind;
    switch (c) {
      case u'-': case u'/': case u'.': case 0xFF0D: case 0xFF0F: case 0xFF0E: kind = Token::DateSep; break;
      case u':': case 0xFF1A: kind = Token::TimeSep; break;
      case u'年': kind = Token::YearMark; break;
      case u'月': kind = Token::MonthMark; break;
      case u'日': case u'号': kind = Token::DayMark; break;
      case u'时': case u'点': kind = Token::HourMark; break;
      case u'分': kind = Token::MinuteMark; break;
      case u'秒': kind = Token::SecondMark; break;
      case u'T': case u't':
        // The letter is accepted as the divider of "2024-05-06T10:30", so it must come right after
        // a number.
        if (toks->empty() || toks->back().kind != Token::Number) return false;
        kind = Token::IsoT;
        break;
      default: return false;
    }
    toks->push_back({kind});
    ++i;
  }
  return true;
}

// Short years turn at 30: "29" is 2029 and "30" is 1930. With three digits or more the value
// stands as written, so "029" is the year 29, which ValidDay later refuses.
int FullYear(const Token& t) {
  if (t.digits <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
  return t.value;
}

// Three digits, or a value above 31, can be neither a day nor a month.
bool YearLike(const Token& t) { return t.digits >= 3 || t.value > 31; }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The month is checked before DaysInMonth is called, which uses it as an array index.
bool ValidDay(int y, int m, int d) { return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m); }

int CurrentYear() {
  SYSTEMTIME st;
  // Supplies the year for dates written without one; 2000 stands in if the clock reading cannot be
  // converted.
  return platform::UnitsToSystemTime(platform::LocalNow(), &st) ? st.wYear : 2000;
}

// Days since 1970-01-01 of a Gregorian date.
long long DaysFromCivil(long long y, int m, int d) {
  // January and February count as the end of the year before, which puts the leap day last.
  // 1970-01-01 becomes year 1969: era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 -
  // 719468 = 0.
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

bool ParseDate(std::u16string_view text, LCID lcid, DWORD flags, DateFields* out) {
  std::vector<Token> toks;
  if (!Tokenize(text, lcid, &toks) || toks.empty()) return false;
  // -1 means not given yet, which differs from a real 0 such as midnight.
  int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
  int ampm = 0, monthName = 0;
  std::vector<Token> dateNums, timeNums;
  bool timeClosed = false;  // a colon group has ended; another one is refused
  bool anyDate = false;
  auto set = [](int* slot, int v) {
    // A second value for the same field fails, so "5月6月" is refused.
    if (*slot >= 0) return false;
    *slot = v;
    return true;
  };
  for (size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    // IsoT is only a filler at either end of the list; hasNext and hasPrev tell whether there is a
    // real neighbour.
    Token::Kind next = i + 1 < toks.size() ? toks[i + 1].kind : Token::IsoT;
    Token::Kind prev = i > 0 ? toks[i - 1].kind : Token::IsoT;
    bool hasNext = i + 1 < toks.size(), hasPrev = i > 0;
    switch (t.kind) {
      case Token::Number:
        if (hasNext && next == Token::YearMark) {
          if (!set(&year, FullYear(t))) return false;
          anyDate = true;
          // Steps over the marker as well, so a marker that reaches the switch itself has no
          // number before it and fails there.
          ++i;
        } else if (hasNext && next == Token::MonthMark) {
          if (!set(&month, t.value)) return false;
          anyDate = true;
          ++i;
        } else if (hasNext && next == Token::DayMark) {
          if (!set(&day, t.value)) return false;
          anyDate = true;
          ++i;
        } else if (hasNext && next == Token::HourMark) {
          if (!set(&hour, t.value)) return false;
          ++i;
        } else if (hasNext && next == Token::MinuteMark) {
          if (!set(&minute, t.value)) return false;
          ++i;
        } else if (hasNext && next == Token::SecondMark) {
          if (!set(&second, t.value)) return false;
          ++i;
        } else if ((hasNext && next == Token::TimeSep) || (hasPrev && prev == Token::TimeSep)) {
          // A number next to a colon belongs to the time, and one without a colon after it ends
          // the group. In "10:30 5" the 5 is therefore a date number, while "10:30 11:45" fails.
          if (timeClosed || timeNums.size() >= 3) return false;
          timeNums.push_back(t);
          if (!(hasNext && next == Token::TimeSep)) timeClosed = true;
        } else {
          dateNums.push_back(t);
          anyDate = true;
        }
        break;
      case Token::MonthName:
        if (monthName) return false;
        monthName = t.value;
        anyDate = true;
        break;
      case Token::Am:
      case Token::Pm:
        if (ampm) return false;
        ampm = t.kind == Token::Am ? 1 : 2;
        break;
      case Token::TimeSep:
        if (!hasPrev || prev != Token::Number) return false;
        break;
      // Separators carry no meaning of their own: "2024-5-6", "2024/5/6" and "2024.5.6" give the
      // same three numbers.
      case Token::DateSep:
      case Token::IsoT:
        break;
      default:
        // A marker without its number.
        return false;
    }
  }
  // The date.
  if (monthName && !set(&month, monthName)) return false;
  size_t n = dateNums.size();
  if (n > 3) return false;
  bool english = Resolve(lcid) == kEnglish;
  if (n == 3) {
    if (year >= 0 || month >= 0 || day >= 0) return false;
    const Token &a = dateNums[0], &b = dateNums[1], &c = dateNums[2];
    // The year comes first if the first number looks like one, or if the last does not and the
    // locale is not English. "04-05-06" is 5 April 2006 in English and 6 May 2004 otherwise.
    if (YearLike(a) || (!YearLike(c) && !english)) {
      year = FullYear(a), month = b.value, day = c.value;
    } else {
      year = FullYear(c), month = a.value, day = b.value;
      // "13/5/2024" cannot be month first, so it is read as 13 May.
      if (month > 12 && day <= 12) std::swap(month, day);
    }
  } else if (n == 2) {
    const Token &a = dateNums[0], &b = dateNums[1];
    if (month >= 0) {
      // A month name with two numbers: the year and the day.
      if (year >= 0 || day >= 0) return false;
      // "May 6 24" gives day 6 and year 2024; "2024 May 6" takes the other branch.
      if (YearLike(b) || !YearLike(a)) {
        day = a.value, year = FullYear(b);
      } else {
        year = FullYear(a), day = b.value;
      }
    } else if (year >= 0 || day >= 0) {
      return false;
    } else if (YearLike(a)) {
      year = FullYear(a), month = b.value, day = 1;
    } else if (YearLike(b)) {
      month = a.value, year = FullYear(b), day = 1;
    } else {
      month = a.value, day = b.value;
      if (month > 12 && day <= 12) std::swap(month, day);
    }
  } else if (n == 1) {
    const Token& a = dateNums[0];
    // One loose number fills what is missing: the year in "May 2024", the day in "May 6", and the
    // year in "5月6日 24", where 24 becomes 2024.
    if (YearLike(a) && year < 0) {
      year = FullYear(a);
    } else if (day < 0 && month >= 0) {
      day = a.value;
    } else if (year < 0 && month >= 0 && day >= 0) {
      year = FullYear(a);
    } else {
      return false;
    }
  }
  if (anyDate) {
    // A year or a day alone is not a date; a missing year or day is filled in, but not a missing
    // month.
    if (month < 0) return false;
    if (year < 0) year = CurrentYear();
    if (day < 0) day = 1;
    if (!ValidDay(year, month, day)) return false;
  } else {
    // The day that DateFromFields counts as 0, so a time alone becomes a bare fraction.
    year = 1899, month = 12, day = 30;
  }
  // The time.
  bool anyTime = !timeNums.empty() || hour >= 0 || minute >= 0 || second >= 0;
  if (!timeNums.empty()) {
    // A colon time and marked parts such as "10点" cannot be mixed.
    if (hour >= 0 || minute >= 0 || second >= 0) return false;
    hour = timeNums[0].value;
    minute = timeNums.size() > 1 ? timeNums[1].value : 0;
    second = timeNums.size() > 2 ? timeNums[2].value : 0;
  } else if (anyTime) {
    // Minutes or seconds need an hour, while "10点" alone means 10:00:00.
    if (hour < 0) return false;
    if (minute < 0) minute = 0;
    if (second < 0) second = 0;
  } else if (ampm) {
    return false;
  } else {
    hour = minute = second = 0;
  }
  // Reached with nothing but separators, as in "-".
  if (!anyDate && !anyTime) return false;
  if (ampm) {
    // The 12-hour clock runs from 1 to 12: "12:30 AM" becomes 0:30 and "3:00 PM" 15:00, while
    // "15:00 PM" is refused.
    if (hour < 1 || hour > 12) return false;
    if (ampm == 1 && hour == 12) hour = 0;
    if (ampm == 2 && hour != 12) hour += 12;
  }
  if (hour > 23 || minute > 59 || second > 59) return false;
  DateFields f{year, month, day, hour, minute, second};
  // Applied after all checks, so an invalid time fails even when only the date is wanted. With
  // both flags set, the result is midnight of day 0.
  if (flags & VAR_TIMEVALUEONLY) f.year = 1899, f.month = 12, f.day = 30;
  if (flags & VAR_DATEVALUEONLY) f.hour = f.minute = f.second = 0;
  *out = f;
  return true;
}

bool ParseDate(std::string_view gbkText, LCID lcid, DWORD flags, DateFields* out) {
  return ParseDate(std::u16string_view(platform::GbkToUtf16(gbkText)), lcid, flags, out);
}

double DateFromFields(const DateFields& f) {
  long long days = DaysFromCivil(f.year, f.month, f.day) - DaysFromCivil(1899, 12, 30);
  double time = (f.hour * 3600 + f.minute * 60 + f.second) / 86400.0;
  // Before day 0 the time is subtracted, because the fraction counts away from zero: 29 December
  // 1899 at 06:00 is -1.25, and 31 December at 06:00 is 1.25.
  return days >= 0 ? (double)days + time : (double)days - time;
}

bool ParseDate(std::u16string_view text, LCID lcid, DWORD flags, double* out) {
  DateFields f;
  if (!ParseDate(text, lcid, flags, &f)) return false;
  *out = DateFromFields(f);
  return true;
}

bool ParseDate(std::string_view gbkText, LCID lcid, DWORD flags, double* out) {
  return ParseDate(std::u16string_view(platform::GbkToUtf16(gbkText)), lcid, flags, out);
}

}  // namespace platform::locale
