// Serial dates: calendar conversion, text parsing, interval arithmetic.
#include "platform/data/jetdate.h"

#include "platform/kernel/clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace platform::data {
namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's method).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int* y, int* m, int* d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yy + (*m <= 2));
}

constexpr long long kSerialEpochFromUnix = 25569;  // 1970-01-01 is serial day 25569

// A serial date split into a calendar day number and seconds of the day. The
// fraction of a negative serial still counts forward from midnight.
bool SplitSerial(double serial, long long* dayNumber, long long* seconds) {
  if (!std::isfinite(serial) || serial < kMinSerialDate - 1 || serial > kMaxSerialDate + 1)
    return false;
  double whole = std::trunc(serial);
  long long secs = std::llround(std::fabs(serial - whole) * 86400.0);
  long long day = static_cast<long long>(whole);
  if (secs >= 86400) {
    secs -= 86400;
    day += 1;
  }
  *dayNumber = day;
  *seconds = secs;
  return true;
}

double JoinSerial(long long dayNumber, long long seconds) {
  double frac = static_cast<double>(seconds) / 86400.0;
  return dayNumber >= 0 ? static_cast<double>(dayNumber) + frac
                        : static_cast<double>(dayNumber) - frac;
}

bool InRange(double serial) {
  return std::isfinite(serial) && serial >= kMinSerialDate && serial <= kMaxSerialDate;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool IntervalIs(std::string_view interval, const char* code) {
  size_t n = 0;
  for (; code[n]; ++n)
    if (n >= interval.size() || Lower(interval[n]) != code[n]) return false;
  return n == interval.size();
}

// A small cursor over the text being parsed as a date.
struct Scanner {
  std::string_view s;
  size_t i = 0;
  void SkipBlanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  bool AtEnd() const { return i >= s.size(); }
  bool Number(int* value, int* digits) {
    long long v = 0;
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 9) {
      v = v * 10 + (s[i] - '0');
      ++i;
      ++n;
    }
    if (n == 0) return false;
    *value = static_cast<int>(v);
    if (digits) *digits = n;
    return true;
  }
  bool Literal(std::string_view lit) {
    if (s.substr(i, lit.size()) == lit) {
      i += lit.size();
      return true;
    }
    return false;
  }
  bool LiteralNoCase(std::string_view lit) {
    if (i + lit.size() > s.size()) return false;
    for (size_t k = 0; k < lit.size(); ++k)
      if (Lower(s[i + k]) != lit[k]) return false;
    i += lit.size();
    return true;
  }
};

// The Chinese date words, spelled in both encodings because dates are read
// from SQLite (UTF-8) and from the program (GBK).
constexpr std::string_view kYearUtf8 = "\xE5\xB9\xB4", kYearGbk = "\xC4\xEA";
constexpr std::string_view kMonthUtf8 = "\xE6\x9C\x88", kMonthGbk = "\xD4\xC2";
constexpr std::string_view kDayUtf8 = "\xE6\x97\xA5", kDayGbk = "\xC8\xD5";
constexpr std::string_view kAmUtf8 = "\xE4\xB8\x8A\xE5\x8D\x88", kAmGbk = "\xC9\xCF\xCE\xE7";
constexpr std::string_view kPmUtf8 = "\xE4\xB8\x8B\xE5\x8D\x88", kPmGbk = "\xCF\xC2\xCE\xE7";

int ExpandYear(int year, int digits) {
  if (digits <= 2) return year < 30 ? 2000 + year : 1900 + year;
  return year;
}

// "h:m[:s] [AM|PM|上午|下午]" at the scanner; false when nothing time-like is there.
bool ScanTime(Scanner& sc, int* h, int* m, int* s) {
  size_t start = sc.i;
  int hh = 0, mm = 0, ss = 0;
  sc.SkipBlanks();
  bool pm = false, am = false;
  // The Chinese locale writes the half-day marker before the time.
  if (sc.Literal(kAmUtf8) || sc.Literal(kAmGbk)) am = true;
  else if (sc.Literal(kPmUtf8) || sc.Literal(kPmGbk)) pm = true;
  sc.SkipBlanks();
  if (!sc.Number(&hh, nullptr) || !sc.Literal(":") || !sc.Number(&mm, nullptr)) {
    sc.i = start;
    return false;
  }
  if (sc.Literal(":") && !sc.Number(&ss, nullptr)) {
    sc.i = start;
    return false;
  }
  sc.SkipBlanks();
  if (sc.LiteralNoCase("am")) am = true;
  else if (sc.LiteralNoCase("pm")) pm = true;
  if (am || pm) {
    if (hh < 1 || hh > 12) return false;
    if (pm && hh != 12) hh += 12;
    if (am && hh == 12) hh = 0;
  }
  if (hh > 23 || mm > 59 || ss > 59) return false;
  *h = hh;
  *m = mm;
  *s = ss;
  return true;
}

bool ScanPlainNumber(std::string_view text, double* value) {
  std::string buf(text);
  char* end = nullptr;
  double v = std::strtod(buf.c_str(), &end);
  if (end == buf.c_str()) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  *value = v;
  return true;
}

std::mutex& ClockLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::function<double()>& ClockSlot() {
  static auto* f = new std::function<double()>;
  return *f;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

bool PartsToSerial(const DateParts& p, double* serial) {
  if (!IsValidDate(p.year, p.month, p.day)) return false;
  if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 ||
      p.second > 59)
    return false;
  long long day = DaysFromCivil(p.year, static_cast<unsigned>(p.month),
                                static_cast<unsigned>(p.day)) +
                  kSerialEpochFromUnix;
  *serial = JoinSerial(day, p.hour * 3600LL + p.minute * 60LL + p.second);
  return true;
}

bool SerialToParts(double serial, DateParts* p) {
  long long day, secs;
  if (!InRange(serial) || !SplitSerial(serial, &day, &secs)) return false;
  CivilFromDays(day - kSerialEpochFromUnix, &p->year, &p->month, &p->day);
  p->hour = static_cast<int>(secs / 3600);
  p->minute = static_cast<int>(secs / 60 % 60);
  p->second = static_cast<int>(secs % 60);
  return p->year >= 100 && p->year <= 9999;
}

// The form every stored date takes, "yyyy-mm-dd" and nothing else, read
// without the scanner: the same day the general reading gives, or false
// when it is no day. `*handled` is false for any other text.
static bool ParseStoredDay(std::string_view t, double* serial, bool* handled) {
  *handled = false;
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
  auto digit = [&](size_t i) { return static_cast<unsigned>(t[i] - '0'); };
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (digit(i) > 9) return false;
  *handled = true;
  int year = static_cast<int>(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3));
  int month = static_cast<int>(digit(5) * 10 + digit(6));
  int day = static_cast<int>(digit(8) * 10 + digit(9));
  if (!IsValidDate(year, month, day)) return false;
  *serial = JoinSerial(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                           kSerialEpochFromUnix,
                       0);
  return true;
}

bool IsWholeDateText(std::string_view t) {
  if (t.size() != 10 || t[0] < '1' || t[0] > '9' || t[5] < '0' || t[5] > '1' || t[8] < '0' || t[8] > '3')
    return false;
  double serial;
  bool handled;
  return ParseStoredDay(t, &serial, &handled);
}

bool ParseDateText(std::string_view text, double* serial) {
  bool handled;
  bool day = ParseStoredDay(text, serial, &handled);
  if (handled) return day;
  Scanner sc{text};
  sc.SkipBlanks();
  size_t end = text.size();
  while (end > sc.i && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  sc.s = text.substr(0, end);
  if (sc.AtEnd()) return false;

  DateParts p;
  int h = 0, mi = 0, se = 0;
  size_t start = sc.i;
  // A time alone gives that time on day 0.
  if (ScanTime(sc, &h, &mi, &se) && (sc.SkipBlanks(), sc.AtEnd())) {
    *serial = (h * 3600.0 + mi * 60.0 + se) / 86400.0;
    return true;
  }
  sc.i = start;

  int f[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
  int count = 0;
  bool chinese = false;
  char separator = 0;
  if (!sc.Number(&f[0], &digits[0])) return false;
  count = 1;
  if (sc.Literal(kYearUtf8) || sc.Literal(kYearGbk)) {
    chinese = true;
    if (!sc.Number(&f[1], &digits[1]) || !(sc.Literal(kMonthUtf8) || sc.Literal(kMonthGbk)))
      return false;
    count = 2;
    if (sc.Number(&f[2], &digits[2])) {
      if (!(sc.Literal(kDayUtf8) || sc.Literal(kDayGbk))) return false;
      count = 3;
    }
  } else {
    char sep = sc.AtEnd() ? 0 : sc.s[sc.i];
    separator = sep;
    if (sep != '-' && sep != '/' && sep != '.') {
      double v;
      if (ScanPlainNumber(sc.s.substr(start), &v) && InRange(v)) {
        *serial = v;
        return true;
      }
      return false;
    }
    while (count < 3 && !sc.AtEnd() && sc.s[sc.i] == sep) {
      ++sc.i;
      if (!sc.Number(&f[count], &digits[count])) return false;
      ++count;
    }
    if (count < 2) {
      double v;
      if (ScanPlainNumber(sc.s.substr(start), &v) && InRange(v)) {
        *serial = v;
        return true;
      }
      return false;
    }
  }

  // The locale writes dates year first with hyphens; slashes may also be
  // month/day/year.
  if (chinese || digits[0] >= 3 || f[0] > 31 || (count == 3 && separator == '-')) {
    // Year first.
    p.year = ExpandYear(f[0], digits[0]);
    p.month = f[1];
    p.day = count == 3 ? f[2] : 1;
  } else if (count == 3) {
    // Month/day/year, or day/month/year when the month cannot be one.
    p.year = ExpandYear(f[2], digits[2]);
    p.month = f[0];
    p.day = f[1];
    if (p.month > 12 && p.day <= 12) std::swap(p.month, p.day);
  } else {
    // Month and day of the current year.
    DateParts now;
    SerialToParts(CurrentSerialDate(), &now);
    p.year = now.year;
    p.month = f[0];
    p.day = f[1];
  }
  if (!sc.AtEnd()) {
    if (!ScanTime(sc, &h, &mi, &se)) return false;
    sc.SkipBlanks();
    if (!sc.AtEnd()) return false;
  }
  p.hour = h;
  p.minute = mi;
  p.second = se;
  return PartsToSerial(p, serial);
}

int FormatSerialDate(double serial, char* out) {
  DateParts p;
  if (!SerialToParts(serial, &p)) {
    out[0] = 0;
    return 0;
  }
  // Each field is bounded by SerialToParts (years 100 to 9999), so the text
  // is exactly 19 bytes: "yyyy-mm-dd hh:nn:ss", written digit by digit.
  auto put = [&](int at, int value, int digits) {
    for (int k = digits - 1; k >= 0; --k, value /= 10) out[at + k] = static_cast<char>('0' + value % 10);
  };
  put(0, p.year, 4);
  out[4] = '-';
  put(5, p.month, 2);
  out[7] = '-';
  put(8, p.day, 2);
  out[10] = ' ';
  put(11, p.hour, 2);
  out[13] = ':';
  put(14, p.minute, 2);
  out[16] = ':';
  put(17, p.second, 2);
  out[19] = 0;
  return 19;
}

std::string FormatSerialDate(double serial) {
  char buf[32];
  int n = FormatSerialDate(serial, buf);
  return std::string(buf, static_cast<size_t>(n));
}

bool SerialDateAdd(std::string_view interval, double number, double date, double* result) {
  long long day, secs;
  if (!std::isfinite(number) || !SplitSerial(date, &day, &secs)) return false;
  long long n = std::llround(std::nearbyint(number));
  if (std::fabs(number) > 1e9) return false;
  auto addMonths = [&](long long months) -> bool {
    DateParts p;
    if (!SerialToParts(date, &p)) return false;
    long long total = p.year * 12LL + (p.month - 1) + months;
    if (total < 100 * 12LL || total > 9999 * 12LL + 11) return false;
    p.year = static_cast<int>(total / 12);
    p.month = static_cast<int>(total % 12) + 1;
    if (p.day > DaysInMonth(p.year, p.month)) p.day = DaysInMonth(p.year, p.month);
    return PartsToSerial(p, result);
  };
  auto addSeconds = [&](long long delta) -> bool {
    long long total = day * 86400 + secs + delta;
    long long d = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    double r = JoinSerial(d, total - d * 86400);
    if (!InRange(r)) return false;
    *result = r;
    return true;
  };
  if (IntervalIs(interval, "yyyy")) return addMonths(n * 12);
  if (IntervalIs(interval, "q")) return addMonths(n * 3);
  if (IntervalIs(interval, "m")) return addMonths(n);
  if (IntervalIs(interval, "d") || IntervalIs(interval, "y") || IntervalIs(interval, "w"))
    return addSeconds(n * 86400);
  if (IntervalIs(interval, "ww")) return addSeconds(n * 7 * 86400);
  if (IntervalIs(interval, "h")) return addSeconds(n * 3600);
  if (IntervalIs(interval, "n")) return addSeconds(n * 60);
  if (IntervalIs(interval, "s")) return addSeconds(n);
  return false;
}

namespace {
long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
}  // namespace

bool SerialDateDiff(std::string_view interval, double date1, double date2, long long* result) {
  DateParts a, b;
  long long day1, secs1, day2, secs2;
  if (!SerialToParts(date1, &a) || !SerialToParts(date2, &b) ||
      !SplitSerial(date1, &day1, &secs1) || !SplitSerial(date2, &day2, &secs2))
    return false;
  long long t1 = day1 * 86400 + secs1, t2 = day2 * 86400 + secs2;
  if (IntervalIs(interval, "yyyy")) *result = b.year - a.year;
  else if (IntervalIs(interval, "q"))
    *result = (b.year * 4LL + (b.month - 1) / 3) - (a.year * 4LL + (a.month - 1) / 3);
  else if (IntervalIs(interval, "m")) *result = (b.year * 12LL + b.month) - (a.year * 12LL + a.month);
  else if (IntervalIs(interval, "d") || IntervalIs(interval, "y")) *result = day2 - day1;
  else if (IntervalIs(interval, "w")) *result = (day2 - day1) / 7;
  // Serial day 1 (1899-12-31) is a Sunday.
  else if (IntervalIs(interval, "ww")) *result = FloorDiv(day2 - 1, 7) - FloorDiv(day1 - 1, 7);
  else if (IntervalIs(interval, "h")) *result = FloorDiv(t2, 3600) - FloorDiv(t1, 3600);
  else if (IntervalIs(interval, "n")) *result = FloorDiv(t2, 60) - FloorDiv(t1, 60);
  else if (IntervalIs(interval, "s")) *result = t2 - t1;
  else return false;
  return true;
}

bool SerialDatePart(std::string_view interval, double date, long long* result) {
  DateParts p;
  long long day, secs;
  if (!SerialToParts(date, &p) || !SplitSerial(date, &day, &secs)) return false;
  DateParts jan1{p.year, 1, 1};
  double jan1Serial = 0;
  PartsToSerial(jan1, &jan1Serial);
  long long jan1Day = static_cast<long long>(jan1Serial);
  if (IntervalIs(interval, "yyyy")) *result = p.year;
  else if (IntervalIs(interval, "q")) *result = (p.month - 1) / 3 + 1;
  else if (IntervalIs(interval, "m")) *result = p.month;
  else if (IntervalIs(interval, "y")) *result = day - jan1Day + 1;
  else if (IntervalIs(interval, "d")) *result = p.day;
  else if (IntervalIs(interval, "w")) *result = ((day - 1) % 7 + 7) % 7 + 1;
  else if (IntervalIs(interval, "ww"))
    *result = FloorDiv(day - 1, 7) - FloorDiv(jan1Day - 1, 7) + 1;
  else if (IntervalIs(interval, "h")) *result = p.hour;
  else if (IntervalIs(interval, "n")) *result = p.minute;
  else if (IntervalIs(interval, "s")) *result = p.second;
  else return false;
  return true;
}

double CurrentSerialDate() {
  {
    std::lock_guard<std::mutex> lock(ClockLock());
    if (ClockSlot()) return ClockSlot()();
  }
  // The platform's clock, so that now() follows the fake clock in tests;
  // whole seconds, as the engine's dates carry no fractions of a second.
  int64_t local = platform::LocalNow();
  int64_t seconds = local / platform::kFileTimeUnitsPerSecond;
  constexpr int64_t kSecondsTo1899 = 109205LL * 86400;  // 1601-01-01 .. 1899-12-30
  int64_t s = seconds - kSecondsTo1899;
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rest = s - days * 86400;
  return static_cast<double>(days) + static_cast<double>(rest) / 86400.0;
}

void SetSerialDateClock(std::function<double()> clock) {
  std::lock_guard<std::mutex> lock(ClockLock());
  ClockSlot() = std::move(clock);
}

}  // namespace platform::data
