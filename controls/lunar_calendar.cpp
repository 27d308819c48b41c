// Lunar calendar conversion over a table of packed year codes.
//
// A year code holds one bit per month in calendar order (first month in the
// highest bit, 1 = 30 days, 0 = 29 days) in bits 0..11, or 0..12 for a year
// with a leap month, whose number sits in bits 16..19. In a 13-month year
// the leap month's bit follows the ordinary month of the same number.
#include "controls/lunar_calendar.h"

#include <cstdint>

#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_time.h"

namespace {

constexpr int kFirstLunarYear = 1921;
constexpr int kLastLunarYear = 2099;
constexpr int kYearCount = kLastLunarYear - kFirstLunarYear + 1;

// Any code at or above this has 13 months.
constexpr uint32_t kThirteenMonthMark = 4095;

const uint32_t* YearCodes() {
  static constexpr uint32_t kCodes[kYearCount] = {
      0x00A4B, 0x5164B, 0x006A5, 0x006D4, 0x415B5, 0x002B6, 0x00957, 0x2092F, 0x00497, 0x60C96,  // 1921
      0x00D4A, 0x00EA5, 0x50DA9, 0x005AD, 0x002B6, 0x3126E, 0x0092E, 0x7192D, 0x00C95, 0x00D4A,  // 1931
      0x61B4A, 0x00B55, 0x0056A, 0x4155B, 0x0025D, 0x0092D, 0x2192B, 0x00A95, 0x71695, 0x006CA,  // 1941
      0x00B55, 0x50AB5, 0x004DA, 0x00A5B, 0x30A57, 0x0052B, 0x8152A, 0x00E95, 0x006AA, 0x615AA,  // 1951
      0x00AB5, 0x004B6, 0x414AE, 0x00A57, 0x00526, 0x31D26, 0x00D95, 0x70B55, 0x0056A, 0x0096D,  // 1961
      0x5095D, 0x004AD, 0x00A4D, 0x41A4D, 0x00D25, 0x81AA5, 0x00B54, 0x00B6A, 0x612DA, 0x0095B,  // 1971
      0x0049B, 0x41497, 0x00A4B, 0xA164B, 0x006A5, 0x006D4, 0x615B4, 0x00AB6, 0x00957, 0x5092F,  // 1981
      0x00497, 0x0064B, 0x30D4A, 0x00EA5, 0x80D65, 0x005AC, 0x00AB6, 0x5126D, 0x0092E, 0x00C96,  // 1991
      0x41A95, 0x00D4A, 0x00DA5, 0x20B55, 0x0056A, 0x7155B, 0x0025D, 0x0092D, 0x5192B, 0x00A95,  // 2001
      0x00B4A, 0x416AA, 0x00AD5, 0x90AB5, 0x004BA, 0x00A5B, 0x60A57, 0x0052B, 0x00A93, 0x40E95,  // 2011
      // 2025: the new moon of 28 April 2025 falls at 03:31 Beijing time, so
      // month 3 has 30 days and month 4 begins that day. The code often
      // copied for this year (0x612AE) swaps the two lengths and starts
      // month 4 on 27 April.
      0x006AA, 0x00AD5, 0x209B5, 0x004B6, 0x614AE, 0x00A4E, 0x00D26, 0x51D26, 0x00D53, 0x005AA,  // 2021
      0x30D6A, 0x0096D, 0xB095D, 0x004AD, 0x00A4D, 0x61A4B, 0x00D25, 0x00D52, 0x51B54, 0x00B5A,  // 2031
      0x0056D, 0x2095B, 0x0049B, 0x71497, 0x00A4B, 0x00AA5, 0x516A5, 0x006D2, 0x00ADA, 0x30AB6,  // 2041
      0x00937, 0x8092F, 0x00497, 0x0064B, 0x60D4A, 0x00EA5, 0x006B2, 0x4156C, 0x00AAE, 0x0092E,  // 2051
      0x3192E, 0x00C96, 0x71A95, 0x00D4A, 0x00DA5, 0x50B55, 0x0056A, 0x00A6D, 0x40A5D, 0x0052D,  // 2061
      0x8152B, 0x00A95, 0x00B4A, 0x616AA, 0x00AD5, 0x0055A, 0x414BA, 0x00A5B, 0x0052B, 0x31527,  // 2071
      0x00693, 0x70E53, 0x006AA, 0x00AD5, 0x509B5, 0x004B6, 0x00A57, 0x40A4E, 0x00D26, 0x81D26,  // 2081
      0x00D52, 0x00DAA, 0x60D6A, 0x0056D, 0x004AE, 0x4149D, 0x00A4D, 0x00D15, 0x21B25,           // 2091
  };
  return kCodes;
}

int MonthCount(uint32_t code) { return code >= kThirteenMonthMark ? 13 : 12; }
int LeapMonthOf(uint32_t code) { return static_cast<int>((code >> 16) & 0xF); }
// Length of the k-th month (0-based, calendar order) of a year.
int MonthLength(uint32_t code, int k) { return 29 + static_cast<int>((code >> (MonthCount(code) - 1 - k)) & 1); }

// Day numbers are days since 1970-01-01.
const LONGLONG kTableFirstDay = platform::DaysFromCivil(1921, 2, 8);
const LONGLONG kTableLastDay = platform::DaysFromCivil(2100, 2, 8);

bool IsGregorianLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int GregorianMonthDays(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsGregorianLeap(y)) ? 29 : kDays[m - 1];
}

bool IsValidGregorian(int y, int m, int d) {
  return m >= 1 && m <= 12 && d >= 1 && d <= GregorianMonthDays(y, m);
}

// 0 = Sunday .. 6 = Saturday; 1970-01-01 was a Thursday.
int DayOfWeek(LONGLONG dayNumber) { return static_cast<int>(((dayNumber % 7) + 7 + 4) % 7); }

struct LunarDate {
  int year, month, day;
  bool leap;
};

bool DayToLunar(LONGLONG dayNumber, LunarDate* out) {
  if (dayNumber < kTableFirstDay || dayNumber > kTableLastDay) return false;
  int n = static_cast<int>(dayNumber - kTableFirstDay) + 1;  // 1 on the first lunar new year
  const uint32_t* codes = YearCodes();
  for (int i = 0; i < kYearCount; ++i) {
    const uint32_t code = codes[i];
    const int months = MonthCount(code);
    for (int k = 0; k < months; ++k) {
      const int len = MonthLength(code, k);
      if (n > len) {
        n -= len;
        continue;
      }
      const int position = k + 1;
      const int leapMonth = LeapMonthOf(code);
      out->year = kFirstLunarYear + i;
      out->day = n;
      out->leap = false;
      if (months == 13 && position == leapMonth + 1) {
        out->month = leapMonth;
        out->leap = true;
      } else if (months == 13 && position > leapMonth + 1) {
        out->month = position - 1;
      } else {
        out->month = position;
      }
      return true;
    }
  }
  return false;
}

// Lunar dates never precede the Gregorian date with the same numbers, and
// lie at most 58 days after it (with the day lowered to 27).
constexpr int kLunarSearchDays = 60;

const char* const kStems[10] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
const char* const kBranches[12] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
const char* const kAnimals[12] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
const char* const kMonthNames[13] = {"*", "正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "腊"};
const char* const kDayNames[31] = {"*",    "初一", "初二", "初三", "初四", "初五", "初六", "初七",
                                   "初八", "初九", "初十", "十一", "十二", "十三", "十四", "十五",
                                   "十六", "十七", "十八", "十九", "二十", "廿一", "廿二", "廿三",
                                   "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

}  // namespace

BOOL SolarToLunar(const SYSTEMTIME* solar, SYSTEMTIME* lunar, BOOL* leap) {
  if (solar == nullptr || lunar == nullptr || leap == nullptr) return FALSE;
  if (!IsValidGregorian(solar->wYear, solar->wMonth, solar->wDay)) return FALSE;
  LunarDate date;
  if (!DayToLunar(platform::DaysFromCivil(solar->wYear, solar->wMonth, solar->wDay), &date)) return FALSE;
  *lunar = SYSTEMTIME{};
  lunar->wYear = static_cast<WORD>(date.year);
  lunar->wMonth = static_cast<WORD>(date.month);
  lunar->wDay = static_cast<WORD>(date.day);
  *leap = date.leap ? TRUE : FALSE;
  return TRUE;
}

BOOL LunarToSolar(SYSTEMTIME lunar, SYSTEMTIME* solar, BOOL leap) {
  if (solar == nullptr) return FALSE;
  const int guessDay = lunar.wDay > 27 ? 27 : lunar.wDay;
  if (!IsValidGregorian(lunar.wYear, lunar.wMonth, guessDay) || lunar.wHour > 23 || lunar.wMinute > 59 ||
      lunar.wSecond > 59)
    return FALSE;
  const bool wantLeap = leap != FALSE;
  LONGLONG dayNumber = platform::DaysFromCivil(lunar.wYear, lunar.wMonth, guessDay);
  for (int tries = 0; tries < kLunarSearchDays; ++tries, ++dayNumber) {
    LunarDate date;
    if (!DayToLunar(dayNumber, &date)) {
      // The guess for a date early in lunar 1921 lies before the table.
      if (dayNumber < kTableFirstDay) continue;
      return FALSE;
    }
    if (date.year != lunar.wYear || date.month != lunar.wMonth || date.day != lunar.wDay || date.leap != wantLeap)
      continue;
    int y, m, d;
    platform::CivilFromDays(dayNumber, &y, &m, &d);
    SYSTEMTIME found{};
    found.wYear = static_cast<WORD>(y);
    found.wMonth = static_cast<WORD>(m);
    found.wDay = static_cast<WORD>(d);
    found.wDayOfWeek = static_cast<WORD>(DayOfWeek(dayNumber));
    found.wHour = lunar.wHour;
    found.wMinute = lunar.wMinute;
    found.wSecond = lunar.wSecond;
    *solar = found;
    return TRUE;
  }
  return FALSE;
}

int ListLunarMonthDays(int year, int month, std::list<LunarDayEntry>& ordinary, std::list<LunarDayEntry>& leap) {
  if (year < kFirstLunarYear || year > kLastLunarYear || month < 1 || month > 12) return 1;
  // The lunar month starts on or after the Gregorian date with the same
  // numbers. Days before the table lie before every month of it and are
  // skipped; the table's end ends the last month (2099-12), which has no
  // later lunar date to close it.
  for (LONGLONG dayNumber = platform::DaysFromCivil(year, month, 1);; ++dayNumber) {
    LunarDate date;
    if (!DayToLunar(dayNumber, &date)) {
      if (dayNumber < kTableFirstDay) continue;
      break;
    }
    if (date.year < year || (date.year == year && date.month < month)) continue;
    if (date.year > year || date.month > month) break;
    const LunarDayEntry entry{DayOfWeek(dayNumber) + 1, date.day};
    (date.leap ? leap : ordinary).push_back(entry);
  }
  return 1;
}

int ListSolarMonthDays(int year, int month, std::list<LunarDayEntry>& days) {
  if (year < 1900 || month < 1 || month > 12) AfxThrowInvalidArgException();
  const LONGLONG first = platform::DaysFromCivil(year, month, 1);
  const int count = GregorianMonthDays(year, month);
  for (int d = 1; d <= count; ++d) days.push_back(LunarDayEntry{DayOfWeek(first + d - 1) + 1, d});
  return 1;
}

CString& FormatLunarDate(CString& out, const SYSTEMTIME* lunar, BOOL leap, BOOL full) {
  out.Empty();
  if (lunar == nullptr) return out;
  if (lunar->wYear < 4) {
    out = "Error Year";
    return out;
  }
  CString yearPart;
  if (full) {
    const int cycle = (lunar->wYear - 4) % 60;
    yearPart.Format("%s(%s%s)年", kAnimals[cycle % 12], kStems[cycle % 10], kBranches[cycle % 12]);
  }
  if (lunar->wMonth > 12) {
    out = "Error Month";
    return out;
  }
  CString monthText;
  if (leap)
    monthText.Format("闰%s", kMonthNames[lunar->wMonth]);
  else
    monthText = kMonthNames[lunar->wMonth];
  monthText += "月";
  if (lunar->wDay > 30) {
    out = "Error Day";
    return out;
  }
  if (full)
    out = yearPart + monthText + kDayNames[lunar->wDay];
  else
    out = lunar->wDay == 1 ? monthText : CString(kDayNames[lunar->wDay]);
  return out;
}
