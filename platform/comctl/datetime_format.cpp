/*
 * Turns a format picture into a list of fields and answers questions about each: its text for a
 * date, its range, its value, and the date after a change. The functions keep no state; callers
 * hold the field list and the SYSTEMTIME and pass them in. A picture comes from the caller or from
 * the locale, is parsed once into fields, and from then on a field's kind and letter count decide
 * everything. The switches over the kind must agree, since setting a value relies on the range,
 * and keyboard entry relies on every kind with a digit count having a range too.
 */
#include "platform/comctl/datetime_format.h"

#include <algorithm>
#include <cstdio>

#include "platform/comctl/datetime_days.h"
#include "platform/locale/locale.h"

namespace platform::dtp {

namespace {

// A failed lookup gives an empty string, so callers need no error path.
std::u16string LocaleString(LCTYPE type) {
  WCHAR buf[128] = {};
  int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buf, 128);
  return n > 0 ? std::u16string(buf) : std::u16string();
}

// Pads to two digits at most: 7 gives "07" for a width of 2 or more and "7" for 1. The digits are
// ASCII, so widening them one by one is enough.
std::u16string Number(int v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, width >= 2 ? "%02d" : "%d", v);
  std::u16string out;
  for (const char* p = buf; *p; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

// Joins neighbouring literal text into one field, so two literals never stand side by side and
// none is empty. MoveField and the separator test in OnChar thus meet a separator as a single
// field.
void AddLiteral(std::vector<Field>& out, std::u16string_view text) {
  if (text.empty()) return;
  if (!out.empty() && out.back().kind == FieldKind::Literal) {
    out.back().text.append(text);
    return;
  }
  Field f;
  f.kind = FieldKind::Literal;
  f.text = std::u16string(text);
  out.push_back(std::move(f));
}

}  // namespace

// Reads the picture left to right, taking a quoted text or a run of one repeated letter at a time.
// "yyyy-MM-dd" gives five fields: year, "-", month, "-", day. Letter case matters, as M is the
// month and m the minute.
std::vector<Field> ParseFormat(std::u16string_view p) {
  std::vector<Field> out;
  size_t i = 0;
  while (i < p.size()) {
    char16_t c = p[i];
    if (c == u'\'') {
      // Quoted text; two quotes stand for one.
      std::u16string lit;
      ++i;
      // An unclosed quote takes the rest of the picture as text. In 'o''clock' the inner pair adds
      // one quote and reading goes on, giving o'clock.
      while (i < p.size()) {
        if (p[i] == u'\'') {
          if (i + 1 < p.size() && p[i + 1] == u'\'') {
            lit.push_back(u'\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        lit.push_back(p[i++]);
      }
      // A pair of quotes outside quoted text looks like an empty quotation to the loop above: the
      // first opens it and the second closes it. The two characters just read show this case, and
      // it becomes one quote.
      if (lit.empty() && i >= 2 && p[i - 2] == u'\'' && p[i - 1] == u'\'') lit.assign(1, u'\'');
      AddLiteral(out, lit);
      continue;
    }
    size_t j = i;
    while (j < p.size() && p[j] == c) ++j;
    int n = static_cast<int>(j - i);
    Field f;
    f.count = n;
    switch (c) {
      case u'd':
        f.kind = n <= 2 ? FieldKind::Day : FieldKind::DayName;
        break;
      case u'M':
        f.kind = n <= 2 ? FieldKind::Month : FieldKind::MonthName;
        break;
      case u'y':
        f.kind = n == 1 ? FieldKind::Year1 : (n == 2 ? FieldKind::Year2 : FieldKind::Year4);
        break;
      case u'h':
        f.kind = FieldKind::Hour12;
        break;
      case u'H':
        f.kind = FieldKind::Hour24;
        break;
      case u'm':
        f.kind = FieldKind::Minute;
        break;
      case u's':
        f.kind = FieldKind::Second;
        break;
      case u't':
        f.kind = FieldKind::AmPm;
        break;
      case u'X':
        f.kind = FieldKind::Callback;
        // The picture is kept because it tells the owner which field is meant, and its measured
        // width is stored under it.
        f.text = std::u16string(p.substr(i, static_cast<size_t>(n)));
        break;
      default:
        // Letters without a meaning and punctuation are shown as they stand.
        AddLiteral(out, p.substr(i, static_cast<size_t>(n)));
        i = j;
        continue;
    }
    // Numbers need only know one letter from two. Names keep their count because FieldText tells
    // three letters from four, and callback fields keep their full length.
    if (f.kind != FieldKind::Callback && f.kind != FieldKind::DayName && f.kind != FieldKind::MonthName)
      f.count = std::min(f.count, 2);
    out.push_back(std::move(f));
    i = j;
  }
  return out;
}

std::u16string LocaleFormat(DWORD style) {
  // The two bits are compared as one value, because both together are a choice of their own and
  // not a mix of the other two.
  switch (style & 0x000C) {
    case 0x0004:
      return LocaleString(LOCALE_SLONGDATE);
    case 0x0008:
      return LocaleString(LOCALE_STIMEFORMAT);
    case 0x000C: {
      // The short date with its year always in four digits.
      std::u16string f = LocaleString(LOCALE_SSHORTDATE), out;
      for (size_t i = 0; i < f.size();) {
        if (f[i] == u'y') {
          size_t j = i;
          while (j < f.size() && f[j] == u'y') ++j;
          // Each run of y, whatever its length, is replaced by four: "yy/M/d" becomes "yyyy/M/d".
          out += u"yyyy";
          i = j;
        } else {
          out.push_back(f[i++]);
        }
      }
      return out;
    }
    default:
      return LocaleString(LOCALE_SSHORTDATE);
  }
}

// A callback field gives back its picture here, not the owner's text.
std::u16string FieldText(const Field& f, const SYSTEMTIME& st) {
  switch (f.kind) {
    case FieldKind::Literal:
    case FieldKind::Callback:
      return f.text;
    case FieldKind::Day:
      return Number(st.wDay, f.count);
    case FieldKind::DayName: {
      // The locale numbers its day names from Monday.
      int dow = dtcal::DayOfWeek(st.wYear, st.wMonth, st.wDay);
      // Sunday is 0 in dow and becomes 6, the last name; Monday, 1, becomes 0. The name constants
      // are consecutive, so the index is simply added.
      int idx = (dow + 6) % 7;
      return LocaleString(static_cast<LCTYPE>((f.count == 3 ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1) + idx));
    }
    case FieldKind::Month:
      return Number(st.wMonth, f.count);
    case FieldKind::MonthName:
      return LocaleString(
          static_cast<LCTYPE>((f.count == 3 ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1) + st.wMonth - 1));
    case FieldKind::Year1:
      return Number(st.wYear % 10, 1);
    case FieldKind::Year2:
      return Number(st.wYear % 100, 2);
    case FieldKind::Year4:
      return Number(st.wYear, 1);
    case FieldKind::Hour12: {
      // Hours 0 and 12 both show as 12, and 15 shows as 3.
      int h = st.wHour % 12;
      return Number(h == 0 ? 12 : h, f.count);
    }
    case FieldKind::Hour24:
      return Number(st.wHour, f.count);
    case FieldKind::Minute:
      return Number(st.wMinute, f.count);
    case FieldKind::Second:
      return Number(st.wSecond, f.count);
    case FieldKind::AmPm: {
      std::u16string s = LocaleString(st.wHour < 12 ? LOCALE_S1159 : LOCALE_S2359);
      // A single t shows only the first character, "A" for "AM".
      if (f.count == 1 && s.size() > 1) s.resize(1);
      return s;
    }
  }
  return {};
}

// The day's upper end depends on the month and year in st, 29 for February 2024. The outputs are
// written only when the result is true.
bool FieldRange(const Field& f, const SYSTEMTIME& st, int* lo, int* hi) {
  switch (f.kind) {
    case FieldKind::Day:
      *lo = 1;
      *hi = dtcal::DaysInMonth(st.wYear, st.wMonth);
      return true;
    case FieldKind::Month:
    case FieldKind::MonthName:
      *lo = 1;
      *hi = 12;
      return true;
    case FieldKind::Year1:
      *lo = 0;
      *hi = 9;
      return true;
    case FieldKind::Year2:
      *lo = 0;
      *hi = 99;
      return true;
    case FieldKind::Year4:
      *lo = dtcal::kMinYear;
      *hi = dtcal::kMaxYear;
      return true;
    case FieldKind::Hour12:
      *lo = 1;
      *hi = 12;
      return true;
    case FieldKind::Hour24:
      *lo = 0;
      *hi = 23;
      return true;
    case FieldKind::Minute:
    case FieldKind::Second:
      *lo = 0;
      *hi = 59;
      return true;
    case FieldKind::AmPm:
      *lo = 0;
      *hi = 1;
      return true;
    default:
      return false;
  }
}

// Gives the value on the same scale as FieldRange, so stepping can add to it and compare with the
// ends: midnight counts as 12 in a 12-hour field, not 0. Kinds without a value give 0.
int FieldValue(const Field& f, const SYSTEMTIME& st) {
  switch (f.kind) {
    case FieldKind::Day:
      return st.wDay;
    case FieldKind::Month:
    case FieldKind::MonthName:
      return st.wMonth;
    case FieldKind::Year1:
      return st.wYear % 10;
    case FieldKind::Year2:
      return st.wYear % 100;
    case FieldKind::Year4:
      return st.wYear;
    case FieldKind::Hour12: {
      int h = st.wHour % 12;
      return h == 0 ? 12 : h;
    }
    case FieldKind::Hour24:
      return st.wHour;
    case FieldKind::Minute:
      return st.wMinute;
    case FieldKind::Second:
      return st.wSecond;
    case FieldKind::AmPm:
      return st.wHour >= 12 ? 1 : 0;
    default:
      return 0;
  }
}

bool SetFieldValue(const Field& f, SYSTEMTIME* st, int v) {
  int lo = 0, hi = 0;
  if (!FieldRange(f, *st, &lo, &hi) || v < lo || v > hi) return false;
  // All changes are made on a copy, so *st is untouched when the result is false.
  SYSTEMTIME r = *st;
  switch (f.kind) {
    case FieldKind::Day:
      r.wDay = static_cast<WORD>(v);
      break;
    case FieldKind::Month:
    case FieldKind::MonthName:
      r.wMonth = static_cast<WORD>(v);
      break;
    case FieldKind::Year1:
      // Only the last digit changes: 2024 with 7 becomes 2020 + 7 = 2027. The two-digit case keeps
      // the century in the same way.
      r.wYear = static_cast<WORD>(r.wYear - r.wYear % 10 + v);
      break;
    case FieldKind::Year2:
      r.wYear = static_cast<WORD>(r.wYear - r.wYear % 100 + v);
      break;
    case FieldKind::Year4:
      r.wYear = static_cast<WORD>(v);
      break;
    case FieldKind::Hour12:
      // Keeps the half of the day. At 15:00, 3 gives 3 + 12 = 15 and 12 gives 0 + 12, noon; in the
      // morning 12 gives 0, midnight.
      r.wHour = static_cast<WORD>(v % 12 + (r.wHour >= 12 ? 12 : 0));
      break;
    case FieldKind::Hour24:
      r.wHour = static_cast<WORD>(v);
      break;
    case FieldKind::Minute:
      r.wMinute = static_cast<WORD>(v);
      break;
    case FieldKind::Second:
      r.wSecond = static_cast<WORD>(v);
      break;
    case FieldKind::AmPm:
      // Moves the same clock hour to the other half: 15 becomes 3 for AM, and 0 becomes 12 for PM.
      r.wHour = static_cast<WORD>(r.wHour % 12 + (v ? 12 : 0));
      break;
    default:
      return false;
  }
  // The ranges of the short year fields cover only their digits, so the complete year is checked
  // here.
  if (r.wYear < dtcal::kMinYear || r.wYear > dtcal::kMaxYear) return false;
  int dim = dtcal::DaysInMonth(r.wYear, r.wMonth);
  // 31 March set to month 4 becomes 30 April. The weekday is worked out afterwards, since it
  // depends on the final day.
  if (r.wDay > dim) r.wDay = static_cast<WORD>(dim);
  dtcal::FixDayOfWeek(&r);
  *st = r;
  return true;
}

// TypeDigit uses this to turn digits away from fields that can't take them, such as day names and
// AM/PM.
int FieldDigits(const Field& f) {
  switch (f.kind) {
    case FieldKind::Day:
    case FieldKind::Month:
    case FieldKind::MonthName:
    case FieldKind::Year2:
    case FieldKind::Hour12:
    case FieldKind::Hour24:
    case FieldKind::Minute:
    case FieldKind::Second:
      return 2;
    case FieldKind::Year1:
      return 1;
    case FieldKind::Year4:
      return 4;
    default:
      return 0;
  }
}

}  // namespace platform::dtp
