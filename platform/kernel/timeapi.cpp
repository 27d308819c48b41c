/*
 * Converts between FILETIME, SYSTEMTIME and a signed 64-bit count of FILETIME units, and answers
 * the clock, tick and time zone calls. Local and UTC conversions turn the input into that count,
 * add or subtract the UTC offset, and split the result into fields again. GetTimeZoneInformation
 * works from the C library's zone data instead, sampling localtime_r through the current year to
 * find the daylight switches. Functions returning BOOL set the last error whenever they return
 * FALSE.
 */
#include "platform/kernel/timeapi.h"

#include <cstring>
#include <ctime>

#include "platform/base/error.h"
#include "platform/kernel/clock.h"

namespace {

using platform::kFileTimeUnitsPerSecond;
using platform::kFileTimeUnixEpoch;

// The high half holds the upper 32 bits: high 1 and low 0 give 4294967296. A set top bit would
// come out negative, so callers check InRange first.
int64_t FromFileTime(const FILETIME& ft) {
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

void ToFileTime(int64_t units, FILETIME* ft) {
  uint64_t u = static_cast<uint64_t>(units);
  ft->dwLowDateTime = static_cast<DWORD>(u & 0xFFFFFFFFu);
  ft->dwHighDateTime = static_cast<DWORD>(u >> 32);
}

// Leaves an all-zero SYSTEMTIME when the conversion fails, for callers that return no status.
void UnitsToSystemTimeOrZero(int64_t units, SYSTEMTIME* st) {
  if (!platform::UnitsToSystemTime(units, st)) std::memset(st, 0, sizeof(*st));
}

// FILETIME values with the top bit set are outside the platform's range.
bool InRange(const FILETIME* ft) { return (ft->dwHighDateTime & 0x80000000u) == 0; }

struct ZoneSample {
  bool dst;
  int64_t offset;  // FILETIME units, local minus UTC
};

ZoneSample SampleAt(time_t t) {
  tm out{};
  localtime_r(&t, &out);
  return {out.tm_isdst > 0, static_cast<int64_t>(out.tm_gmtoff) * kFileTimeUnitsPerSecond};
}

// The first second in (lo, hi] whose daylight flag differs from lo's.
time_t FindTransition(time_t lo, time_t hi) {
  bool start = SampleAt(lo).dst;
  // lo keeps the starting flag and hi the other one, which the caller must ensure for the first
  // pair. A one-day range narrows to one second in about 17 halvings.
  while (hi - lo > 1) {
    time_t mid = lo + (hi - lo) / 2;
    if (SampleAt(mid).dst == start)
      lo = mid;
    else
      hi = mid;
  }
  return hi;
}

// A transition in the platform's yearly form: month, weekday and the
// occurrence of that weekday in the month (5 = the last one).
void ToRuleDate(int64_t localUnits, SYSTEMTIME* rule) {
  SYSTEMTIME st{};
  UnitsToSystemTimeOrZero(localUnits, &st);
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int dim = kDays[st.wMonth - 1];
  if (st.wMonth == 2 && ((st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0)) dim = 29;
  WORD occurrence = static_cast<WORD>((st.wDay - 1) / 7 + 1);
  // A day with no same weekday left in its month counts as the last. In a 31-day month, day 24
  // stays occurrence 4 since 24 + 7 is 31, while day 25 becomes 5.
  if (st.wDay + 7 > dim) occurrence = 5;
  *rule = SYSTEMTIME{};
  rule->wMonth = st.wMonth;
  rule->wDayOfWeek = st.wDayOfWeek;
  rule->wDay = occurrence;
  rule->wHour = st.wHour;
  rule->wMinute = st.wMinute;
  rule->wSecond = st.wSecond;
}

// Cuts the name at 31 characters plus the terminator; a null name gives an empty one. The unsigned
// char cast keeps bytes above 127 from being sign-extended.
void CopyZoneName(const char* name, WCHAR* out) {
  size_t i = 0;
  for (; name && name[i] && i < 31; ++i) out[i] = static_cast<unsigned char>(name[i]);
  out[i] = 0;
}

}  // namespace

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  if (lpSystemTime) UnitsToSystemTimeOrZero(platform::LocalNow(), lpSystemTime);
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  if (lpSystemTime) UnitsToSystemTimeOrZero(platform::UtcNow(), lpSystemTime);
}

void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
  if (lpSystemTimeAsFileTime) ToFileTime(platform::UtcNow(), lpSystemTimeAsFileTime);
}

// Keeps the low 32 bits, so the count goes back to 0 after 4294967295; GetTickCount64 is not cut.
DWORD GetTickCount() { return static_cast<DWORD>(platform::TickNow()); }
ULONGLONG GetTickCount64() { return platform::TickNow(); }
DWORD timeGetTime() { return static_cast<DWORD>(platform::TickNow()); }
MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  if (!lpPerformanceCount) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  lpPerformanceCount->QuadPart = static_cast<LONGLONG>(platform::PerfCounterNow());
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (!lpFrequency) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  lpFrequency->QuadPart = platform::kPerfCounterFrequency;
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  int64_t units;
  if (!lpSystemTime || !lpFileTime || !platform::SystemTimeToUnits(*lpSystemTime, &units)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ToFileTime(units, lpFileTime);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  if (!lpFileTime || !lpSystemTime || !InRange(lpFileTime) ||
      !platform::UnitsToSystemTime(FromFileTime(*lpFileTime), lpSystemTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  if (!lpFileTime || !lpLocalFileTime || !InRange(lpFileTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t utc = FromFileTime(*lpFileTime);
  int64_t local = utc + platform::UtcOffsetAtUtc(utc);
  // Near the start of the range a zone behind UTC gives a negative count, which would be stored as
  // a huge unsigned value; it stops at 0 instead.
  if (local < 0) local = 0;
  ToFileTime(local, lpLocalFileTime);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  if (!lpLocalFileTime || !lpFileTime || !InRange(lpLocalFileTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t local = FromFileTime(*lpLocalFileTime);
  // The offset is looked up by local time, since UTC is what is being computed.
  int64_t utc = local - platform::UtcOffsetAtLocal(local);
  if (utc < 0) utc = 0;
  ToFileTime(utc, lpFileTime);
  return TRUE;
}

// Compares unsigned, so values with the top bit set sort above the others. A null pointer gives 0,
// the same as equal times.
LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
  if (!lpFileTime1 || !lpFileTime2) return 0;
  uint64_t a = (static_cast<uint64_t>(lpFileTime1->dwHighDateTime) << 32) | lpFileTime1->dwLowDateTime;
  uint64_t b = (static_cast<uint64_t>(lpFileTime2->dwHighDateTime) << 32) | lpFileTime2->dwLowDateTime;
  return a < b ? -1 : (a > b ? 1 : 0);
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                     const SYSTEMTIME* lpUniversalTime, LPSYSTEMTIME lpLocalTime) {
  int64_t utc;
  // An explicit zone is refused; only null is accepted. The tests run left to right, so the
  // pointers are checked before the time is read.
  if (lpTimeZoneInformation || !lpUniversalTime || !lpLocalTime ||
      !platform::SystemTimeToUnits(*lpUniversalTime, &utc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!platform::UnitsToSystemTime(utc + platform::UtcOffsetAtUtc(utc), lpLocalTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION* lpTimeZoneInformation,
                                     const SYSTEMTIME* lpLocalTime, LPSYSTEMTIME lpUniversalTime) {
  int64_t local;
  if (lpTimeZoneInformation || !lpLocalTime || !lpUniversalTime ||
      !platform::SystemTimeToUnits(*lpLocalTime, &local)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!platform::UnitsToSystemTime(local - platform::UtcOffsetAtLocal(local), lpUniversalTime)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION tzi) {
  if (!tzi) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  tzset();
  std::memset(tzi, 0, sizeof(*tzi));
  time_t now = platform::NowUnix();
  tm local{};
  localtime_r(&now, &local);
  // The year's two halves tell whether the zone observes daylight time.
  tm jan{};
  jan.tm_year = local.tm_year;
  jan.tm_mon = 0;
  jan.tm_mday = 1;
  time_t yearStart = timegm(&jan);
  tm next{};
  next.tm_year = local.tm_year + 1;
  next.tm_mon = 0;
  next.tm_mday = 1;
  time_t yearEnd = timegm(&next);
  ZoneSample first = SampleAt(yearStart);
  time_t toggles[2] = {0, 0};
  int count = 0;
  bool dst = first.dst;
  // Goes through the year a day at a time and hands the day in which the flag flips to
  // FindTransition, stopping after two switches.
  for (time_t day = yearStart; day < yearEnd && count < 2; day += 86400) {
    time_t end = day + 86400 < yearEnd ? day + 86400 : yearEnd;
    if (SampleAt(end).dst != dst) {
      toggles[count++] = FindTransition(day, end);
      dst = !dst;
    }
  }
  ZoneSample standard = first;
  ZoneSample daylight = first;
  if (count > 0) {
    ZoneSample after = SampleAt(toggles[0]);
    // A zone that begins the year in daylight time, as in the southern hemisphere, shows its
    // standard offset only after the first switch.
    if (first.dst) standard = after; else daylight = after;
  }
  // Bias is UTC minus local time in minutes: a zone one hour ahead gives -60.
  tzi->Bias = static_cast<LONG>(-standard.offset / (60 * kFileTimeUnitsPerSecond));
  CopyZoneName(tzname[0], tzi->StandardName);
  CopyZoneName(tzname[1], tzi->DaylightName);
  // Without two switches there is no yearly rule to report, so the dates and DaylightBias stay
  // zero from the memset.
  if (count < 2 || !daylight.dst) return TIME_ZONE_ID_UNKNOWN;
  tzi->DaylightBias = static_cast<LONG>(-(daylight.offset - standard.offset) / (60 * kFileTimeUnitsPerSecond));
  for (int i = 0; i < 2; ++i) {
    // A zone one hour ahead that switches at 01:00 UTC gets 02:00 for the change to daylight time
    // and 03:00 for the change back.
    int64_t utc = kFileTimeUnixEpoch + static_cast<int64_t>(toggles[i]) * kFileTimeUnitsPerSecond;
    bool toDaylight = SampleAt(toggles[i]).dst;
    // The switch is given in the local time in force before it.
    if (toDaylight)
      ToRuleDate(utc + standard.offset, &tzi->DaylightDate);
    else
      ToRuleDate(utc + daylight.offset, &tzi->StandardDate);
  }
  return local.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}
