// Dates and times in the locale's formats or in a caller's picture.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/locale/copyout.h"
#include "platform/locale/locale.h"
#include "platform/locale/locale_data.h"

namespace {

using platform::locale::BadBuffer;
using platform::locale::CopyOut;
using platform::locale::Info;

// Century years are leap only when divisible by 400: 1900 has 365 days, 2000 has 366.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Needs m in 1..12, since kDays is indexed with m - 1 and nothing is checked here.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The month range is tested before the day so that && stops before DaysInMonth can index its table
// with a bad month.
bool ValidDate(const SYSTEMTIME& st) {
  return st.wYear >= 1 && st.wYear <= 9999 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
         st.wDay <= DaysInMonth(st.wYear, st.wMonth);
}

// Second 60 is refused, so a leap second can't be formatted.
bool ValidTime(const SYSTEMTIME& st) {
  return st.wHour <= 23 && st.wMinute <= 59 && st.wSecond <= 59 && st.wMilliseconds <= 999;
}

// 0 = Sunday; the caller's wDayOfWeek is not trusted, as on the platform.
int DayOfWeek(int y, int m, int d) {
  // One weekday shift per month. January and February are counted with the year before, which puts
  // the leap day at the end of the counted year. For 2024-01-05, y becomes 2023 and the sum is
  // 2023 + 505 - 20 + 5 + 0 + 5 = 2518, which leaves 5, a Friday.
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) --y;
  return (y + y / 4 - y / 100 + y / 400 + kOffsets[m - 1] + d) % 7;
}

// Local time, as the formatters print the fields without any zone conversion.
bool Now(SYSTEMTIME* st) { return platform::UnitsToSystemTime(platform::LocalNow(), st); }

// minDigits pads with zeros but doesn't cut: 5 with 2 gives "05", 2024 with 1 gives "2024". The
// 16-byte buffer suits the small calendar values passed here.
void AppendNumber(std::u16string& out, int value, int minDigits) {
  char buf[16];
  snprintf(buf, sizeof(buf), "%0*d", minDigits, value);
  for (const char* p = buf; *p; ++p) out += (char16_t)*p;
}

// Needs i inside s. The result is then at least 1, which is what keeps the picture loops moving
// forward.
size_t RunLength(std::u16string_view s, size_t i) {
  size_t j = i;
  while (j < s.size() && s[j] == s[i]) ++j;
  return j - i;
}

// A quoted run starting at s[i] == '\''; appends its text and returns the
// index after it. Two quotes in a row stand for one quote.
size_t Quoted(std::u16string_view s, size_t i, std::u16string& out) {
  // Tested before a run is opened, so '' outside quotes prints a quote instead of opening an empty
  // run.
  if (i + 1 < s.size() && s[i + 1] == u'\'') {
    out += u'\'';
    return i + 2;
  }
  ++i;
  while (i < s.size()) {
    if (s[i] == u'\'') {
      // A doubled quote inside the run doesn't close it: 'o''clock' prints o'clock.
      if (i + 1 < s.size() && s[i + 1] == u'\'') {
        out += u'\'';
        i += 2;
        continue;
      }
      return i + 1;
    }
    out += s[i++];
  }
  // Without a closing quote the rest of the picture is literal, and the returned index ends the
  // caller's loop.
  return i;
}

// Expects fields that passed ValidDate, because month and weekday are turned into offsets for name
// lookups. Characters other than the four field letters and quotes are copied as they stand, so
// time letters in a date picture come out unchanged.
std::u16string FormatDatePicture(LCID lcid, const SYSTEMTIME& st, std::u16string_view pic) {
  std::u16string out;
  bool english = platform::locale::Resolve(lcid) == platform::locale::kEnglish;
  size_t i = 0;
  while (i < pic.size()) {
    char16_t c = pic[i];
    if (c == u'\'') {
      i = Quoted(pic, i, out);
      continue;
    }
    if (c != u'd' && c != u'M' && c != u'y' && c != u'g') {
      out += c;
      ++i;
      continue;
    }
    size_t n = RunLength(pic, i);
    i += n;
    switch (c) {
      case u'd':
        if (n <= 2) {
          AppendNumber(out, st.wDay, (int)n);
        } else {
          // DayOfWeek counts from Sunday, the locale's day names from Monday. Friday is 5, so (5 +
          // 6) % 7 = 4 selects LOCALE_SDAYNAME5; Sunday, 0, becomes 6 and selects the seventh
          // name.
          int monday0 = (DayOfWeek(st.wYear, st.wMonth, st.wDay) + 6) % 7;
          out += Info(lcid, (n == 3 ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + monday0);
        }
        break;
      case u'M':
        if (n <= 2) {
          AppendNumber(out, st.wMonth, (int)n);
        } else {
          // Works only while the twelve name constants stay consecutive: month 1 adds 0, month 12
          // adds 11.
          out += Info(lcid, (n == 3 ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + st.wMonth - 1);
        }
        break;
      case u'y':
        if (n <= 2) {
          // For 2005, "yy" gives "05" and "y" gives "5".
          AppendNumber(out, st.wYear % 100, (int)n);
        } else {
          // Three or more letters print the whole year without padding, so year 800 stays "800".
          AppendNumber(out, st.wYear, 1);
        }
        break;
      case u'g':
        out += english ? u"A.D." : u"公元";
        break;
    }
  }
  return out;
}

// Punctuation and spaces only, no word.
bool IsSeparator(const std::u16string& text) {
  for (char16_t c : text) {
    // From 0x80 up a character counts as a letter, as 时 must, except the CJK punctuation block and
    // the full-width punctuation ranges. ASCII digits and empty text pass as separators.
    bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                  (c >= 0x80 && !(c >= 0x3000 && c <= 0x303F) && !(c >= 0xFF01 && c <= 0xFF0F) &&
                   !(c >= 0xFF1A && c <= 0xFF20));
    if (letter) return false;
  }
  return true;
}

// One piece of a time picture: a run of a field letter with its count, or literal text. Pieces are
// marked dropped, not erased, so the indexes of their neighbours hold while later pieces are
// judged.
struct TimeToken {
  char16_t field;  // 0 for literal text
  size_t count;
  std::u16string text;
  bool dropped;
};

std::u16string FormatTimePicture(LCID lcid, DWORD flags, const SYSTEMTIME& st, std::u16string_view pic) {
  std::vector<TimeToken> toks;
  size_t i = 0;
  while (i < pic.size()) {
    char16_t c = pic[i];
    if (c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u't') {
      size_t n = RunLength(pic, i);
      // Only the hour changes. A marker in the picture still prints unless TIME_NOTIMEMARKER is
      // also set.
      if (c == u'h' && (flags & TIME_FORCE24HOURFORMAT)) c = u'H';
      toks.push_back({c, n, {}, false});
      i += n;
      continue;
    }
    // Quoted and plain text in a row share one token, so two literal tokens are never adjacent.
    // The neighbour tests below rely on this when they look just one token away.
    if (toks.empty() || toks.back().field != 0) toks.push_back({0, 0, {}, false});
    if (c == u'\'') {
      i = Quoted(pic, i, toks.back().text);
    } else {
      toks.back().text += c;
      ++i;
    }
  }
  // A part left out takes one piece of text next to it along: the separator
  // before it ("H:mm:ss" without seconds reads "H:mm"), or, when the text
  // before it is a word belonging to the part before ("HH'时'mm'分'ss'秒'")
  // or there is no part before it, the text after it.
  for (size_t k = 0; k < toks.size(); ++k) {
    TimeToken& t = toks[k];
    // TIME_NOMINUTESORSECONDS removes the seconds as well, whether or not TIME_NOSECONDS is set.
    bool drop = (t.field == u'm' && (flags & TIME_NOMINUTESORSECONDS)) ||
                (t.field == u's' && (flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS))) ||
                (t.field == u't' && (flags & TIME_NOTIMEMARKER));
    if (!drop) continue;
    t.dropped = true;
    bool fieldBefore = false;
    // Looks for a kept field anywhere earlier. In "tt h:mm" without the marker there is none, so
    // the space after it goes and the result has no leading blank.
    for (size_t j = 0; j < k; ++j)
      if (toks[j].field != 0 && !toks[j].dropped) fieldBefore = true;
    TimeToken* before = k > 0 && toks[k - 1].field == 0 && !toks[k - 1].dropped && fieldBefore ? &toks[k - 1] : nullptr;
    TimeToken* after = k + 1 < toks.size() && toks[k + 1].field == 0 ? &toks[k + 1] : nullptr;
    // With both minutes and seconds left out, "H:mm:ss" loses each colon with the field behind it
    // and reads "H". In the quoted Chinese picture without seconds, 分 is a word and stays, and 秒
    // goes. A word before is taken only when no text follows.
    if (before && IsSeparator(before->text)) {
      before->dropped = true;
    } else if (after) {
      after->dropped = true;
    } else if (before) {
      before->dropped = true;
    }
  }
  // Noon already takes the afternoon marker; midnight takes the morning one.
  std::u16string marker = Info(lcid, st.wHour < 12 ? LOCALE_S1159 : LOCALE_S2359);
  std::u16string out;
  for (const TimeToken& t : toks) {
    if (t.dropped) continue;
    // Longer runs are held at two digits: "HHH" prints like "HH".
    int digits = t.count >= 2 ? 2 : 1;
    switch (t.field) {
      case 0: out += t.text; break;
      case u'H': AppendNumber(out, st.wHour, digits); break;
      // Hours 0 and 12 both read 12, and 13 reads 1.
      case u'h': AppendNumber(out, st.wHour % 12 == 0 ? 12 : st.wHour % 12, digits); break;
      case u'm': AppendNumber(out, st.wMinute, digits); break;
      case u's': AppendNumber(out, st.wSecond, digits); break;
      case u't':
        if (t.count == 1) {
          if (!marker.empty()) out += marker[0];
        } else {
          out += marker;
        }
        break;
    }
  }
  return out;
}

// The shared body of the date functions, in UTF-16; false with the last
// error set on a bad argument.
bool DateText(LCID lcid, DWORD flags, const SYSTEMTIME* date, const char16_t* picture, std::u16string* out) {
  const DWORD kKnown = DATE_SHORTDATE | DATE_LONGDATE | DATE_USE_ALT_CALENDAR | DATE_YEARMONTH |
                       DATE_LTRREADING | DATE_RTLREADING | LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
  DWORD kinds = flags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
  // kinds & (kinds - 1) clears the lowest set bit, so anything left means two kinds at once: short
  // and long give 3 & 2 = 2. A picture already fixes the layout and therefore excludes a kind.
  if ((flags & ~kKnown) || (kinds & (kinds - 1)) || (picture && kinds)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return false;
  }
  SYSTEMTIME st;
  if (date) {
    st = *date;
  } else if (!Now(&st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!ValidDate(st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::u16string pic;
  // An empty picture is still a picture and gives empty text; only null selects the locale's own.
  if (picture) {
    pic = picture;
  } else {
    // No kind flag at all means the short date.
    pic = Info(lcid, kinds == DATE_LONGDATE    ? LOCALE_SLONGDATE
                     : kinds == DATE_YEARMONTH ? LOCALE_SYEARMONTH
                                               : LOCALE_SSHORTDATE);
  }
  *out = FormatDatePicture(lcid, st, pic);
  return true;
}

// Unlike DateText, flags may accompany a picture, since they only remove parts from it or change
// its hour form.
bool TimeText(LCID lcid, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, std::u16string* out) {
  const DWORD kKnown = TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT |
                       LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP;
  if (flags & ~kKnown) {
    SetLastError(ERROR_INVALID_FLAGS);
    return false;
  }
  SYSTEMTIME st;
  if (time) {
    st = *time;
  } else if (!Now(&st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Only the time fields are checked, so the date part of the structure may hold anything.
  if (!ValidTime(st)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::u16string pic = picture ? std::u16string(picture) : Info(lcid, LOCALE_STIMEFORMAT);
  *out = FormatTimePicture(lcid, flags, st, pic);
  return true;
}

}  // namespace

int GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat, LPWSTR lpDateStr,
                   int cchDate) {
  std::u16string s;
  // The buffer is checked first, so a bad one ends the call before the date or flags are examined.
  if (BadBuffer(lpDateStr, cchDate) || !DateText(Locale, dwFlags, lpDate, lpFormat, &s)) return 0;
  return CopyOut(s, lpDateStr, cchDate);
}

int GetDateFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCSTR lpFormat, LPSTR lpDateStr,
                   int cchDate) {
  std::u16string s;
  // Null is passed on as null further down, because an empty string would ask for an empty picture
  // and not for the locale's format.
  std::u16string pic = lpFormat ? platform::GbkToUtf16(lpFormat) : std::u16string();
  if (BadBuffer(lpDateStr, cchDate) || !DateText(Locale, dwFlags, lpDate, lpFormat ? pic.c_str() : nullptr, &s))
    return 0;
  // Converted before copying, so the length is measured in GBK bytes: 年 counts as two here and as
  // one in the W form.
  return CopyOut(platform::Utf16ToGbk(s), lpDateStr, cchDate);
}

int GetTimeFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat, LPWSTR lpTimeStr,
                   int cchTime) {
  std::u16string s;
  if (BadBuffer(lpTimeStr, cchTime) || !TimeText(Locale, dwFlags, lpTime, lpFormat, &s)) return 0;
  return CopyOut(s, lpTimeStr, cchTime);
}

int GetTimeFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCSTR lpFormat, LPSTR lpTimeStr,
                   int cchTime) {
  std::u16string s;
  std::u16string pic = lpFormat ? platform::GbkToUtf16(lpFormat) : std::u16string();
  if (BadBuffer(lpTimeStr, cchTime) || !TimeText(Locale, dwFlags, lpTime, lpFormat ? pic.c_str() : nullptr, &s))
    return 0;
  return CopyOut(platform::Utf16ToGbk(s), lpTimeStr, cchTime);
}

// The unsuffixed names are macros in the header and need no export of their own.
PLATFORM_EXPORT("KERNEL32.dll", "GetDateFormatA", &GetDateFormatA);
PLATFORM_EXPORT("KERNEL32.dll", "GetDateFormatW", &GetDateFormatW);
PLATFORM_EXPORT("KERNEL32.dll", "GetTimeFormatA", &GetTimeFormatA);
PLATFORM_EXPORT("KERNEL32.dll", "GetTimeFormatW", &GetTimeFormatW);
