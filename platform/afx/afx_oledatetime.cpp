/*
 * Converts between calendar fields, system time formats and the automation date, and does
 * arithmetic, formatting, parsing and archiving on dates and spans. Incoming fields pass through
 * SetDateTime and MakeDate, which check them and build the double; Split goes the other way for
 * the getters, Format and GetAsSystemTime. Comparison and arithmetic go through ToLinear, and
 * addition returns through FromLinear, because the stored double is not monotonic before day 0. A
 * status travels with each value, and in arithmetic invalid outranks null, which outranks valid.
 */
#include "platform/afx/afx_oledatetime.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/afx/afx_archive.h"
#include "platform/kernel/clock.h"
#include "platform/locale/dateparse.h"
#include "platform/locale/locale.h"

namespace {

constexpr double kMinDate = -657434.0;                 // 100-01-01
constexpr double kMaxDate = 2958465.99998842592592;    // 9999-12-31 23:59:59
// Subtracting this turns a Unix day into an automation day, and adding it goes back: 1970-01-01 is
// 0 - (-25569) = day 25569.
constexpr LONGLONG kUnixDayOfDateZero = -25569;        // 1899-12-30 in days since 1970

// The automation date counts the time of day forward even before day 0;
// the linear form is a plain number line that arithmetic can use.
double ToLinear(double dt) {
  if (dt >= 0) return dt;
  // Truncation keeps the stored day number, and the size of the fraction is the time after its
  // midnight: -1.25 gives -1 + 0.25 = -0.75.
  double day = std::trunc(dt);
  return day + std::fabs(dt - day);
}

// Inverse of ToLinear. Floor finds the midnight at or before the moment, so -0.75 splits into day
// -1 and time 0.25 and is stored as -1.25.
double FromLinear(double l) {
  if (l >= 0) return l;
  double day = std::floor(l);
  double time = l - day;
  return time == 0 ? day : day - time;
}

// The upper bound has half a second of slack, so the last second still passes after small
// floating-point errors. NaN fails the comparisons and counts as out of range.
bool InRange(double dt) { return dt >= kMinDate && dt <= kMaxDate + 1.0 / 86400 / 2; }

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, since m - 1 indexes the table.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool MakeDate(int y, int mo, int d, int h, int mi, int s, double* out) {
  // The month is tested before DaysInMonth is called, as a bad one would index outside its table.
  if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 ||
      mi < 0 || mi > 59 || s < 0 || s > 59)
    return false;
  LONGLONG days = platform::DaysFromCivil(y, mo, d) - kUnixDayOfDateZero;
  // Before day 0 the time is subtracted, so that its size still counts forward. 1899-12-29 06:00
  // has days = -1 and time = 0.25, which gives -1.25.
  double time = (h * 3600 + mi * 60 + s) / 86400.0;
  *out = days >= 0 ? (double)days + time : (double)days - time;
  return true;
}

struct Fields {
  int y, mo, d, h, mi, s, wday, yday;
};

// Splits a date into its fields, rounded to the nearest second.
bool Split(double dt, Fields* f) {
  if (!InRange(dt)) return false;
  double dayPart = std::trunc(dt);
  LONGLONG day = (LONGLONG)dayPart;
  // The fraction of a negative date is negative too, so its absolute value is the time of day on
  // either side of day 0.
  LONGLONG secs = llround(std::fabs(dt - dayPart) * 86400.0);
  // Rounding can reach a full 86400 seconds, which would read as hour 24. The carry moves 1.999999
  // (86399.91 seconds) to day 2 at 0:00:00, and it is also right for negative days because their
  // time runs forward.
  if (secs >= 86400) {
    secs -= 86400;
    ++day;
  }
  LONGLONG unixDay = day + kUnixDayOfDateZero;
  platform::CivilFromDays(unixDay, &f->y, &f->mo, &f->d);
  f->h = (int)(secs / 3600);
  f->mi = (int)(secs / 60 % 60);
  f->s = (int)(secs % 60);
  // Unix day 0 was a Thursday, so adding 4 makes Sunday 0. The second modulo lifts negative
  // remainders: for day -25569, -25565 % 7 is -1, which becomes 6, a Saturday.
  f->wday = (int)(((unixDay + 4) % 7 + 7) % 7);
  f->yday = (int)(unixDay - platform::DaysFromCivil(f->y, 1, 1)) + 1;
  return true;
}

const char kInvalidText[] = "无效的日期时间";

}  // namespace

// ---- COleDateTimeSpan

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept {
  // The parts are not range-checked but simply add up, so 30 hours become 1.25 days and negative
  // parts subtract.
  m_span = lDays + nHours / 24.0 + nMins / (24.0 * 60) + nSecs / (24.0 * 60 * 60);
  m_status = valid;
}

namespace {
// Rounds the whole span to seconds before it is cut into parts. Cutting the double directly could
// show an hour stored slightly short as 0:59:59.
LONGLONG SpanSeconds(double span) { return llround(span * 86400.0); }
}  // namespace

// Division and remainder truncate toward zero, so all parts of a negative span carry the sign:
// -1.25 is -108000 seconds, giving -1 day and -6 hours.
LONG COleDateTimeSpan::GetDays() const noexcept { return (LONG)(SpanSeconds(m_span) / 86400); }
LONG COleDateTimeSpan::GetHours() const noexcept { return (LONG)(SpanSeconds(m_span) % 86400 / 3600); }
LONG COleDateTimeSpan::GetMinutes() const noexcept { return (LONG)(SpanSeconds(m_span) % 3600 / 60); }
LONG COleDateTimeSpan::GetSeconds() const noexcept { return (LONG)(SpanSeconds(m_span) % 60); }

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& s) const noexcept {
  COleDateTimeSpan r;
  // Invalid is tested before null, so a mix of the two yields invalid. In both cases the result
  // keeps a span of 0.
  if (m_status == invalid || s.m_status == invalid) {
    r.m_status = invalid;
  } else if (m_status == null || s.m_status == null) {
    r.m_status = null;
  } else {
    r.m_span = m_span + s.m_span;
  }
  return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& s) const noexcept {
  // The negated copy keeps the status of s, so subtraction follows the same status rules as
  // addition.
  COleDateTimeSpan neg = -s;
  return *this + neg;
}

COleDateTimeSpan COleDateTimeSpan::operator-() const noexcept {
  COleDateTimeSpan r(-m_span);
  // The constructor marks its result valid, so the status has to be copied over afterwards.
  r.m_status = m_status;
  return r;
}

CString COleDateTimeSpan::Format(LPCSTR pFormat) const {
  CString out;
  if (m_status != valid || pFormat == nullptr) return out;
  char buf[32];
  for (const char* p = pFormat; *p; ++p) {
    // A lone percent at the end is copied as text. Without the test on p[1], the switch would step
    // onto the terminator and the loop would run past it.
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    switch (*++p) {
      case '%': out += '%'; break;
      case 'D': snprintf(buf, sizeof(buf), "%d", (int)GetDays()); out += buf; break;
      case 'H': snprintf(buf, sizeof(buf), "%02d", (int)GetHours()); out += buf; break;
      case 'M': snprintf(buf, sizeof(buf), "%02d", (int)GetMinutes()); out += buf; break;
      case 'S': snprintf(buf, sizeof(buf), "%02d", (int)GetSeconds()); out += buf; break;
      // An unknown code is kept with its percent sign.
      default: out += '%'; out += *p; break;
    }
  }
  return out;
}

// ---- COleDateTime

COleDateTime COleDateTime::GetCurrentTime() {
  SYSTEMTIME st;
  if (!platform::UnitsToSystemTime(platform::LocalNow(), &st)) {
    COleDateTime bad;
    bad.m_status = invalid;
    return bad;
  }
  return COleDateTime(st);
}

// The converting constructors start at 0 and valid because the assignments they call change only
// the status when they fail, leaving m_dt as it was.
COleDateTime::COleDateTime(time_t timeSrc) noexcept : m_dt(0), m_status(valid) { *this = timeSrc; }
COleDateTime::COleDateTime(const SYSTEMTIME& st) noexcept : m_dt(0), m_status(valid) { *this = st; }
COleDateTime::COleDateTime(const FILETIME& ft) noexcept : m_dt(0), m_status(valid) { *this = ft; }
COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept
    : m_dt(0), m_status(valid) {
  SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}
COleDateTime::COleDateTime(WORD wDosDate, WORD wDosTime) noexcept : m_dt(0), m_status(valid) {
  // The date word packs 7 bits of years since 1980, 4 of month and 5 of day; the time word has 5
  // bits of hour, 6 of minute and 5 of two-second units. 0x5821 unpacks to 44, 1, 1, which is
  // 2024-01-01. A month or day of 0 makes the value invalid.
  SetDateTime((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
              (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2);
}

COleDateTime& COleDateTime::operator=(DATE dtSrc) noexcept {
  // The number is taken without a range check. One outside the range is noticed only when Split
  // refuses it, and the getters then return the error value.
  m_dt = dtSrc;
  m_status = valid;
  return *this;
}

COleDateTime& COleDateTime::operator=(const time_t& timeSrc) noexcept {
  int64_t utcUnits = (int64_t)timeSrc * platform::kFileTimeUnitsPerSecond + platform::kFileTimeUnixEpoch;
  SYSTEMTIME st;
  // The offset is looked up for this very UTC instant, so the stored value is the local time in
  // force then. Times before 1970 are refused.
  if (timeSrc < 0 || !platform::UnitsToSystemTime(utcUnits + platform::UtcOffsetAtUtc(utcUnits), &st)) {
    m_status = invalid;
    return *this;
  }
  return *this = st;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st) noexcept {
  // The fields are taken as they are, with no time zone shift; the weekday and milliseconds are
  // ignored.
  SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& ft) noexcept {
  int64_t units = ((int64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
  SYSTEMTIME st;
  // A high word with its top bit set makes units negative and is refused. The file time is UTC and
  // is stored as local time.
  if (units < 0 || !platform::UnitsToSystemTime(units + platform::UtcOffsetAtUtc(units), &st)) {
    m_status = invalid;
    return *this;
  }
  return *this = st;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept {
  double dt;
  // The result goes to a local first, so a bad field leaves the old m_dt in place under an invalid
  // status.
  if (!MakeDate(nYear, nMonth, nDay, nHour, nMin, nSec, &dt)) {
    m_status = invalid;
    return 1;
  }
  m_dt = dt;
  m_status = valid;
  return 0;
}

// Raw doubles would misorder times before day 0: -1.75 (18:00) is less than -1.25 (06:00) but
// later. In linear form they are -0.25 and -0.75. The status plays no part in these four
// operators.
bool COleDateTime::operator<(const COleDateTime& d) const noexcept { return ToLinear(m_dt) < ToLinear(d.m_dt); }
bool COleDateTime::operator>(const COleDateTime& d) const noexcept { return ToLinear(m_dt) > ToLinear(d.m_dt); }
bool COleDateTime::operator<=(const COleDateTime& d) const noexcept { return ToLinear(m_dt) <= ToLinear(d.m_dt); }
bool COleDateTime::operator>=(const COleDateTime& d) const noexcept { return ToLinear(m_dt) >= ToLinear(d.m_dt); }

COleDateTime COleDateTime::operator+(COleDateTimeSpan dateSpan) const noexcept {
  COleDateTime r;
  if (m_status == invalid || dateSpan.GetStatus() == COleDateTimeSpan::invalid) {
    r.m_status = invalid;
    return r;
  }
  if (m_status == null || dateSpan.GetStatus() == COleDateTimeSpan::null) {
    r.m_status = null;
    return r;
  }
  // Adding 0.5 to -1.25 gives -0.75 + 0.5 = -0.25 in linear form, which is stored as -1.75, the
  // same day at 18:00. Adding to the raw double would give -0.75 instead.
  r.m_dt = FromLinear(ToLinear(m_dt) + dateSpan.m_span);
  if (!InRange(r.m_dt)) r.m_status = invalid;
  return r;
}

COleDateTime COleDateTime::operator-(COleDateTimeSpan dateSpan) const noexcept { return *this + (-dateSpan); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& date) const noexcept {
  COleDateTimeSpan r;
  if (m_status == invalid || date.m_status == invalid) {
    r.SetStatus(COleDateTimeSpan::invalid);
  } else if (m_status == null || date.m_status == null) {
    r.SetStatus(COleDateTimeSpan::null);
  } else {
    // The difference is in days, negative when date is the later one.
    r.m_span = ToLinear(m_dt) - ToLinear(date.m_dt);
  }
  return r;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const noexcept {
  Fields f;
  // st is written only after the split succeeds, so a failure leaves the caller's structure
  // untouched.
  if (m_status != valid || !Split(m_dt, &f)) return false;
  st.wYear = (WORD)f.y;
  st.wMonth = (WORD)f.mo;
  st.wDay = (WORD)f.d;
  st.wDayOfWeek = (WORD)f.wday;
  st.wHour = (WORD)f.h;
  st.wMinute = (WORD)f.mi;
  st.wSecond = (WORD)f.s;
  st.wMilliseconds = 0;
  return true;
}

bool COleDateTime::GetAsTime_t(time_t& timeOut) const noexcept {
  SYSTEMTIME st;
  if (!GetAsSystemTime(st) || st.wYear < 1900) return false;
  // This method is noexcept, so an exception escaping from CTime would end the program. It is
  // caught by pointer and must be freed with Delete.
  try {
    timeOut = CTime(st).GetTime();
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

// Each getter splits the date afresh with the same rounding, so the separate fields agree with
// each other, as when a carry moves both hour and day.
#define OLE_FIELD(name, expr)                           \
  int COleDateTime::name() const noexcept {             \
    Fields f;                                           \
    if (m_status != valid || !Split(m_dt, &f)) return AFX_OLE_DATETIME_ERROR; \
    return (expr);                                      \
  }
OLE_FIELD(GetYear, f.y)
OLE_FIELD(GetMonth, f.mo)
OLE_FIELD(GetDay, f.d)
OLE_FIELD(GetHour, f.h)
OLE_FIELD(GetMinute, f.mi)
OLE_FIELD(GetSecond, f.s)
OLE_FIELD(GetDayOfWeek, f.wday + 1)
OLE_FIELD(GetDayOfYear, f.yday)
#undef OLE_FIELD

CString COleDateTime::Format(LPCSTR lpszFormat) const {
  if (m_status == null) return CString();
  Fields f;
  if (m_status != valid || !Split(m_dt, &f)) return CString(kInvalidText);
  struct tm t;
  memset(&t, 0, sizeof(t));
  // struct tm counts years from 1900 and months and days of the year from 0, hence the shifts.
  t.tm_year = f.y - 1900;
  t.tm_mon = f.mo - 1;
  t.tm_mday = f.d;
  t.tm_hour = f.h;
  t.tm_min = f.mi;
  t.tm_sec = f.s;
  t.tm_wday = f.wday;
  t.tm_yday = f.yday - 1;
  return platform::AfxFormatTm(lpszFormat, t);
}

CString COleDateTime::Format(DWORD dwFlags, LCID lcid) const {
  if (m_status == null) return CString();
  Fields f;
  if (m_status != valid || !Split(m_dt, &f)) return CString(kInvalidText);
  bool hasTime = f.h != 0 || f.mi != 0 || f.s != 0;
  // A date part of 0 means a time alone, so 0.5 shows only the time, 45000.0 only the date and
  // 45000.5 both. With both VAR_ flags set neither part is shown and the text is empty.
  bool hasDate = std::trunc(m_dt) != 0 || (!hasTime);
  bool showDate = !(dwFlags & VAR_TIMEVALUEONLY) && (hasDate || (dwFlags & VAR_DATEVALUEONLY));
  bool showTime = !(dwFlags & VAR_DATEVALUEONLY) && (hasTime || (dwFlags & VAR_TIMEVALUEONLY));
  // Day 0 at midnight reads as the time 0:00:00.
  if (!hasTime && std::trunc(m_dt) == 0 && !(dwFlags & VAR_DATEVALUEONLY)) {
    showDate = false;
    showTime = true;
  }
  // In SYSTEMTIME the weekday comes before the day of the month, so this order matters.
  SYSTEMTIME st = {(WORD)f.y, (WORD)f.mo, (WORD)f.wday, (WORD)f.d, (WORD)f.h, (WORD)f.mi, (WORD)f.s, 0};
  // Only this bit may go on to the locale calls, where the VAR_ bits have other meanings.
  DWORD localeFlags = dwFlags & LOCALE_NOUSEROVERRIDE;
  char buf[128];
  CString out;
  if (showDate) {
    if (!GetDateFormatA(lcid, DATE_SHORTDATE | localeFlags, &st, nullptr, buf, (int)sizeof(buf)))
      return CString(kInvalidText);
    out += buf;
  }
  if (showTime) {
    if (!GetTimeFormatA(lcid, localeFlags, &st, nullptr, buf, (int)sizeof(buf))) return CString(kInvalidText);
    if (showDate) out += ' ';
    out += buf;
  }
  return out;
}

bool COleDateTime::ParseDateTime(LPCSTR lpszDate, DWORD dwFlags, LCID lcid) {
  platform::locale::DateFields f;
  // The tests run in order: SetDateTime sees the fields only once parsing has filled them, and it
  // still refuses impossible dates.
  if (lpszDate == nullptr || !platform::locale::ParseDate(std::string_view(lpszDate), lcid, dwFlags, &f) ||
      SetDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second) != 0) {
    // Unlike a failed SetDateTime, a failed parse also clears the old date.
    m_dt = 0;
    m_status = invalid;
    return false;
  }
  return true;
}

CArchive& operator<<(CArchive& ar, const COleDateTime& dateSrc) {
  // The reader expects the status first and then the double, so this order is part of the stored
  // format.
  ar << (LONG)dateSrc.m_status;
  return ar << dateSrc.m_dt;
}

CArchive& operator>>(CArchive& ar, COleDateTime& dateSrc) {
  // The status is read as a plain integer and checked before the cast. A stored error status (-1)
  // therefore comes back as invalid.
  LONG status = 0;
  ar >> status;
  // A damaged stream must not yield a status outside the enumeration.
  dateSrc.m_status = status >= COleDateTime::valid && status <= COleDateTime::null
                         ? (COleDateTime::DateTimeStatus)status
                         : COleDateTime::invalid;
  return ar >> dateSrc.m_dt;
}

CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& spanSrc) {
  ar << (LONG)spanSrc.m_status;
  return ar << spanSrc.m_span;
}

CArchive& operator>>(CArchive& ar, COleDateTimeSpan& spanSrc) {
  LONG status = 0;
  ar >> status;
  spanSrc.m_status = status >= COleDateTimeSpan::valid && status <= COleDateTimeSpan::null
                         ? (COleDateTimeSpan::DateTimeSpanStatus)status
                         : COleDateTimeSpan::invalid;
  return ar >> spanSrc.m_span;
}
