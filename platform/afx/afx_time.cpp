/*
 * Converts between UTC second counts, calendar fields, file and DOS times, archive data and text.
 * Field input goes through DaysFromCivil to a local second count, then loses the zone offset to
 * become the stored UTC value. Output runs the other way: the offset is added for local time,
 * FillTm splits the seconds with CivilFromDays, and AfxFormatTm turns the resulting tm into text.
 * The objects hold just the second count, so fields are worked out afresh on each request.
 */
#include "platform/afx/afx_time.h"

#include <cstring>

#include "platform/afx/afx_archive.h"
#include "platform/afx/afx_exception.h"
#include "platform/base/codepage.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/timeapi.h"

namespace platform {

// Counts years from March, so a leap day falls at the end of its year and needs no special case.
// For 1970-01-01 the shifted year is 1969: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
// 135080 - 719468 = 0.
LONGLONG DaysFromCivil(LONGLONG y, int m, int d) {
  // Normalise the month first so callers may pass month 13 or 0.
  LONGLONG mm = m - 1;
  y += mm / 12;
  mm %= 12;
  // The remainder of a negative month is negative in C++. Month 0 gives mm = -1, which becomes 11
  // with the year one lower: December of the year before.
  if (mm < 0) {
    mm += 12;
    --y;
  }
  int month = (int)mm + 1;
  y -= month <= 2;
  // Subtracting 399 makes the division round down for negative years, which keeps yoe within
  // 0..399. Year -1 gives era -1 and yoe 399.
  const LONGLONG era = (y >= 0 ? y : y - 399) / 400;
  const LONGLONG yoe = y - era * 400;
  const LONGLONG mp = (month + 9) % 12;
  const LONGLONG doy = (153 * mp + 2) / 5;  // day 1 of the month
  const LONGLONG doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The day is simply added, so a day past the month's end runs on into the next month.
  return era * 146097 + doe - 719468 + (d - 1);
}

// Inverse of DaysFromCivil, using the same March-based years and 400-year eras of 146097 days.
void CivilFromDays(LONGLONG z, int* py, int* pm, int* pd) {
  z += 719468;
  const LONGLONG era = (z >= 0 ? z : z - 146096) / 146097;
  const LONGLONG doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. Without that, day 1460, the leap day closing
  // the fourth year, would give year 4; with it, 1459 / 365 = 3.
  const LONGLONG yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const LONGLONG doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const LONGLONG mp = (5 * doy + 2) / 153;
  const int d = (int)(doy - (153 * mp + 2) / 5 + 1);
  const int m = (int)(mp < 10 ? mp + 3 : mp - 9);
  *py = (int)(yoe + era * 400 + (m <= 2));
  *pm = m;
  *pd = d;
}

namespace {

const char* const kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayLong[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};

// The width is a minimum: 5 at width 2 gives "05", or "5" with noPad.
void AppendNum(CString& out, int value, int width, bool noPad) {
  char buf[16];
  if (noPad)
    snprintf(buf, sizeof(buf), "%d", value);
  else
    snprintf(buf, sizeof(buf), "%0*d", width, value);
  out += buf;
}

// Takes the standard name whatever the season, since the call's result is not looked at. The
// structure is zeroed first so that the name is terminated even if nothing is written to it.
CString ZoneName() {
  TIME_ZONE_INFORMATION tzi;
  memset(&tzi, 0, sizeof(tzi));
  GetTimeZoneInformation(&tzi);
  return CString(Utf16ToGbk(tzi.StandardName).c_str());
}

}  // namespace

CString AfxFormatTm(LPCSTR pszFormat, const struct tm& t) {
  CString out;
  if (pszFormat == nullptr) return out;
  // Wrapped into 0..6, and the month into 0..11, so that the name tables are never indexed out of
  // range; -1 becomes Saturday. The numeric %m prints the field unwrapped.
  int wday = (t.tm_wday % 7 + 7) % 7;
  int mon = (t.tm_mon % 12 + 12) % 12;
  for (const char* p = pszFormat; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    // Kept so that an unknown code can be copied whole, with its '%' and any '#'.
    const char* start = p;
    bool alt = false;
    if (p[1] == '#') {
      alt = true;
      ++p;
    }
    char c = p[1];
    if (c == '\0') {
      out += start;  // a lone '%' at the end stays as written
      break;
    }
    ++p;
    // Hours 0 and 12 both show as 12, and 13 as 1.
    int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    switch (c) {
      case 'a': out += kDayShort[wday]; break;
      case 'A': out += kDayLong[wday]; break;
      case 'b': out += kMonShort[mon]; break;
      case 'B': out += kMonLong[mon]; break;
      case 'c':
        out += alt ? AfxFormatTm("%A, %B %#d, %Y %H:%M:%S", t) : AfxFormatTm("%m/%d/%y %H:%M:%S", t);
        break;
      case 'd': AppendNum(out, t.tm_mday, 2, alt); break;
      case 'H': AppendNum(out, t.tm_hour, 2, alt); break;
      case 'I': AppendNum(out, hour12, 2, alt); break;
      case 'j': AppendNum(out, t.tm_yday + 1, 3, alt); break;
      case 'm': AppendNum(out, t.tm_mon + 1, 2, alt); break;
      case 'M': AppendNum(out, t.tm_min, 2, alt); break;
      case 'p': out += t.tm_hour < 12 ? "AM" : "PM"; break;
      case 'S': AppendNum(out, t.tm_sec, 2, alt); break;
      // Weeks start on Sunday, and days before the first Sunday are week 0. If January 1 is a
      // Wednesday, it gives (0 + 7 - 3) / 7 = 0, and Sunday the 5th gives (4 + 7 - 0) / 7 = 1.
      case 'U': AppendNum(out, (t.tm_yday + 7 - wday) / 7, 2, alt); break;
      case 'w': AppendNum(out, wday, 1, alt); break;
      // The same count with Monday as day 0, which (wday + 6) % 7 provides.
      case 'W': AppendNum(out, (t.tm_yday + 7 - (wday + 6) % 7) / 7, 2, alt); break;
      case 'x': out += alt ? AfxFormatTm("%A, %B %#d, %Y", t) : AfxFormatTm("%m/%d/%y", t); break;
      case 'X': out += AfxFormatTm("%H:%M:%S", t); break;
      case 'y': AppendNum(out, ((t.tm_year + 1900) % 100 + 100) % 100, 2, alt); break;
      case 'Y': AppendNum(out, t.tm_year + 1900, 4, alt); break;
      case 'z':
      case 'Z': out += ZoneName(); break;
      case '%': out += '%'; break;
      default: out.Append(start, (int)(p - start + 1)); break;
    }
  }
  return out;
}

}  // namespace platform

namespace {

constexpr time_t kMaxTime = 32535215999LL;  // 3000-12-31 23:59:59 UTC

int64_t ToUnits(time_t t) { return (int64_t)t * platform::kFileTimeUnitsPerSecond + platform::kFileTimeUnixEpoch; }

// Seconds since 1970 in local wall-clock terms.
LONGLONG LocalSeconds(time_t t) {
  return t + platform::UtcOffsetAtUtc(ToUnits(t)) / platform::kFileTimeUnitsPerSecond;
}

// Splits a second count that already includes any zone offset, so it serves UTC and local time
// alike. Days round down for negative counts: -1 gives day -1 and remainder 86399, which is
// 23:59:59 on 1969-12-31.
void FillTm(LONGLONG secs, struct tm* ptm) {
  LONGLONG days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  LONGLONG rem = secs - days * 86400;
  int y, m, d;
  platform::CivilFromDays(days, &y, &m, &d);
  memset(ptm, 0, sizeof(*ptm));
  ptm->tm_year = y - 1900;
  ptm->tm_mon = m - 1;
  ptm->tm_mday = d;
  ptm->tm_hour = (int)(rem / 3600);
  ptm->tm_min = (int)(rem / 60 % 60);
  ptm->tm_sec = (int)(rem % 60);
  ptm->tm_wday = (int)(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
  ptm->tm_yday = (int)(days - platform::DaysFromCivil(y, 1, 1));
  ptm->tm_isdst = 0;
}

}  // namespace

// ---- CTimeSpan

CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
    : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + (time_t)24 * lDays))) {}

// Hours, minutes and seconds are what remains after the larger unit, while %D is the whole day
// count. 93784 seconds under "%D %H:%M:%S" gives "1 02:03:04". A null format gives an empty
// string.
CString CTimeSpan::Format(LPCSTR pFormat) const {
  CString out;
  if (pFormat == nullptr) return out;
  char buf[32];
  for (const char* p = pFormat; *p; ++p) {
    // A '%' at the very end is copied as text, so the ++p below cannot step onto the terminator
    // and let the loop run past it.
    if (*p != '%' || p[1] == '\0') {
      out += *p;
      continue;
    }
    switch (*++p) {
      case '%': out += '%'; break;
      case 'D': snprintf(buf, sizeof(buf), "%lld", (long long)GetDays()); out += buf; break;
      case 'H': snprintf(buf, sizeof(buf), "%02d", (int)GetHours()); out += buf; break;
      case 'M': snprintf(buf, sizeof(buf), "%02d", (int)GetMinutes()); out += buf; break;
      case 'S': snprintf(buf, sizeof(buf), "%02d", (int)GetSeconds()); out += buf; break;
      default: out += '%'; out += *p; break;
    }
  }
  return out;
}

// Reads through a local variable, so the span keeps its old value if the archive throws.
CArchive& CTimeSpan::Serialize64(CArchive& ar) {
  if (ar.IsStoring()) return ar << (LONGLONG)m_timeSpan;
  LONGLONG v = 0;
  ar >> v;
  m_timeSpan = (time_t)v;
  return ar;
}

// ---- CTime

CTime CTime::GetCurrentTime() { return CTime(platform::NowUnix()); }

// Checks the year in local time, but the limits of 1970 and 3000 in UTC.
BOOL CTime::IsValidFILETIME(const FILETIME& ft) noexcept {
  int64_t units = ((int64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
  if (units < 0) return FALSE;
  int64_t local = units + platform::UtcOffsetAtUtc(units);
  SYSTEMTIME st;
  if (!platform::UnitsToSystemTime(local, &st) || st.wYear < 1900) return FALSE;
  time_t t = (time_t)((units - platform::kFileTimeUnixEpoch) / platform::kFileTimeUnitsPerSecond);
  // Compares units with the epoch instead of testing t: the division truncates toward zero, so
  // half a second before 1970 would also give t = 0.
  return units >= platform::kFileTimeUnixEpoch && t <= kMaxTime;
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int) {
  // Tests fixed ranges only, so April 31 passes and becomes May 1. The unnamed last argument has
  // no effect.
  if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 ||
      nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
    AfxThrowInvalidArgException();
  LONGLONG local = platform::DaysFromCivil(nYear, nMonth, nDay) * 86400 + nHour * 3600 + nMin * 60 + nSec;
  int64_t localUnits = local * platform::kFileTimeUnitsPerSecond + platform::kFileTimeUnixEpoch;
  // The offset is looked up by local time because the UTC instant is not known yet. At eight hours
  // ahead of UTC, 1970-01-01 08:00 gives 0, and one second earlier gives -1, which throws.
  LONGLONG utc = local - platform::UtcOffsetAtLocal(localUnits) / platform::kFileTimeUnitsPerSecond;
  if (utc < 0 || utc > kMaxTime) AfxThrowInvalidArgException();
  m_time = (time_t)utc;
}

// The date packs years since 1980, month and day in 7, 4 and 5 bits; the time counts seconds in
// twos. 0x5821 is 2024-01-01. A zero date has month 0 and throws.
CTime::CTime(WORD wDosDate, WORD wDosTime, int nDST)
    : CTime((wDosDate >> 9) + 1980, (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
            (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2, nDST) {}

CTime::CTime(const SYSTEMTIME& st, int nDST) : m_time(0) {
  // Dates before 1900 (an unset SYSTEMTIME) give the zero time.
  if (st.wYear < 1900) return;
  *this = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST);
}

// Goes through local fields and drops fractions of a second. Local years before 1900 that convert
// give the zero time, while later dates before 1970 UTC throw.
CTime::CTime(const FILETIME& ft, int nDST) : m_time(0) {
  int64_t units = ((int64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
  SYSTEMTIME st;
  if (units < 0 || !platform::UnitsToSystemTime(units + platform::UtcOffsetAtUtc(units), &st))
    AfxThrowInvalidArgException();
  *this = CTime(st, nDST);
}

// Fills and returns the caller's buffer, so no static storage is shared between calls.
struct tm* CTime::GetGmtTm(struct tm* ptm) const {
  if (ptm == nullptr) return nullptr;
  FillTm(m_time, ptm);
  return ptm;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
  if (ptm == nullptr) return nullptr;
  FillTm(LocalSeconds(m_time), ptm);
  return ptm;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  struct tm t;
  GetLocalTm(&t);
  st.wYear = (WORD)(t.tm_year + 1900);
  st.wMonth = (WORD)(t.tm_mon + 1);
  st.wDayOfWeek = (WORD)t.tm_wday;
  st.wDay = (WORD)t.tm_mday;
  st.wHour = (WORD)t.tm_hour;
  st.wMinute = (WORD)t.tm_min;
  st.wSecond = (WORD)t.tm_sec;
  st.wMilliseconds = 0;
  return TRUE;
}

// Each getter repeats the full conversion; for several fields, one GetLocalTm call does the work
// once. The additions undo tm's bases: years from 1900, months and weekdays from 0.
int CTime::GetYear() const { struct tm t; return GetLocalTm(&t)->tm_year + 1900; }
int CTime::GetMonth() const { struct tm t; return GetLocalTm(&t)->tm_mon + 1; }
int CTime::GetDay() const { struct tm t; return GetLocalTm(&t)->tm_mday; }
int CTime::GetHour() const { struct tm t; return GetLocalTm(&t)->tm_hour; }
int CTime::GetMinute() const { struct tm t; return GetLocalTm(&t)->tm_min; }
int CTime::GetSecond() const { struct tm t; return GetLocalTm(&t)->tm_sec; }
int CTime::GetDayOfWeek() const { struct tm t; return GetLocalTm(&t)->tm_wday + 1; }

CString CTime::Format(LPCSTR pszFormat) const {
  struct tm t;
  return platform::AfxFormatTm(pszFormat, *GetLocalTm(&t));
}

CString CTime::FormatGmt(LPCSTR pszFormat) const {
  struct tm t;
  return platform::AfxFormatTm(pszFormat, *GetGmtTm(&t));
}

CArchive& CTime::Serialize64(CArchive& ar) {
  if (ar.IsStoring()) return ar << (LONGLONG)m_time;
  LONGLONG v = 0;
  ar >> v;
  m_time = (time_t)v;
  return ar;
}

// The archive's mode decides the direction, not the operator: << on a loading archive would read
// into the by-value copy and leave the caller's object unchanged.
CArchive& operator<<(CArchive& ar, CTime time) { return time.Serialize64(ar); }
CArchive& operator>>(CArchive& ar, CTime& rtime) { return rtime.Serialize64(ar); }
CArchive& operator<<(CArchive& ar, CTimeSpan span) { return span.Serialize64(ar); }
CArchive& operator>>(CArchive& ar, CTimeSpan& rspan) { return rspan.Serialize64(ar); }
