// CTime and CTimeSpan: seconds since 1970 UTC, shown in local time. "Now"
// comes from the platform clock, so the fake clock drives it in tests.
// Format takes the C run time's strftime codes (in the run time's default
// "C" locale: English day and month names) and yields GBK text.
#pragma once

#include <ctime>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CArchive;

class CTimeSpan {
 public:
  CTimeSpan() noexcept : m_timeSpan(0) {}
  CTimeSpan(time_t time) noexcept : m_timeSpan(time) {}  // NOLINT: implicit as in the library
  CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

  LONGLONG GetDays() const noexcept { return m_timeSpan / (24 * 3600); }
  LONGLONG GetTotalHours() const noexcept { return m_timeSpan / 3600; }
  LONG GetHours() const noexcept { return (LONG)(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const noexcept { return m_timeSpan / 60; }
  LONG GetMinutes() const noexcept { return (LONG)(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const noexcept { return m_timeSpan; }
  LONG GetSeconds() const noexcept { return (LONG)(GetTotalSeconds() - GetTotalMinutes() * 60); }
  time_t GetTimeSpan() const noexcept { return m_timeSpan; }

  CTimeSpan operator+(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
  CTimeSpan operator-(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
  CTimeSpan& operator+=(CTimeSpan span) noexcept { m_timeSpan += span.m_timeSpan; return *this; }
  CTimeSpan& operator-=(CTimeSpan span) noexcept { m_timeSpan -= span.m_timeSpan; return *this; }
  bool operator==(CTimeSpan span) const noexcept { return m_timeSpan == span.m_timeSpan; }
  bool operator!=(CTimeSpan span) const noexcept { return m_timeSpan != span.m_timeSpan; }
  bool operator<(CTimeSpan span) const noexcept { return m_timeSpan < span.m_timeSpan; }
  bool operator>(CTimeSpan span) const noexcept { return m_timeSpan > span.m_timeSpan; }
  bool operator<=(CTimeSpan span) const noexcept { return m_timeSpan <= span.m_timeSpan; }
  bool operator>=(CTimeSpan span) const noexcept { return m_timeSpan >= span.m_timeSpan; }

  // %D total days, %H hours (00-23), %M minutes, %S seconds, %% a percent.
  CString Format(LPCSTR pFormat) const;

  CArchive& Serialize64(CArchive& ar);

 private:
  time_t m_timeSpan;
};

class CTime {
 public:
  static CTime GetCurrentTime();
  static BOOL IsValidFILETIME(const FILETIME& ft) noexcept;

  CTime() noexcept : m_time(0) {}
  CTime(time_t time) noexcept : m_time(time) {}  // NOLINT: implicit as in the library
  // Local date and time. Out-of-range fields (year before 1900, month 0, ...)
  // and instants before 1970 UTC or after 3000 throw CInvalidArgException;
  // a day past the month's end rolls over (Feb 30 -> Mar 2), as mktime does.
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
  CTime(WORD wDosDate, WORD wDosTime, int nDST = -1);
  CTime(const SYSTEMTIME& st, int nDST = -1);
  CTime(const FILETIME& ft, int nDST = -1);  // a UTC file time

  CTime& operator=(time_t time) noexcept { m_time = time; return *this; }
  CTime& operator+=(CTimeSpan span) noexcept { m_time += span.GetTimeSpan(); return *this; }
  CTime& operator-=(CTimeSpan span) noexcept { m_time -= span.GetTimeSpan(); return *this; }
  CTimeSpan operator-(CTime time) const noexcept { return CTimeSpan(m_time - time.m_time); }
  CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
  CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }
  bool operator==(CTime time) const noexcept { return m_time == time.m_time; }
  bool operator!=(CTime time) const noexcept { return m_time != time.m_time; }
  bool operator<(CTime time) const noexcept { return m_time < time.m_time; }
  bool operator>(CTime time) const noexcept { return m_time > time.m_time; }
  bool operator<=(CTime time) const noexcept { return m_time <= time.m_time; }
  bool operator>=(CTime time) const noexcept { return m_time >= time.m_time; }

  struct tm* GetGmtTm(struct tm* ptm) const;
  struct tm* GetLocalTm(struct tm* ptm) const;
  BOOL GetAsSystemTime(SYSTEMTIME& st) const;
  time_t GetTime() const noexcept { return m_time; }

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday

  CString Format(LPCSTR pszFormat) const;     // local time
  CString FormatGmt(LPCSTR pszFormat) const;  // UTC

  CArchive& Serialize64(CArchive& ar);

 private:
  time_t m_time;
};

// Archives hold both as 64-bit second counts.
CArchive& operator<<(CArchive& ar, CTime time);
CArchive& operator>>(CArchive& ar, CTime& rtime);
CArchive& operator<<(CArchive& ar, CTimeSpan span);
CArchive& operator>>(CArchive& ar, CTimeSpan& rspan);

namespace platform {
// The C run time's strftime in its default "C" locale, with the platform's
// '#' flag (%#d: no leading zero; %#c, %#x: long forms). %z and %Z give the
// zone's name. Unknown codes are copied as they are.
CString AfxFormatTm(LPCSTR pszFormat, const struct tm& t);
// Days since 1970-01-01 of a proleptic Gregorian date (any month/day, which
// are normalised), and back.
LONGLONG DaysFromCivil(LONGLONG y, int m, int d);
void CivilFromDays(LONGLONG days, int* y, int* m, int* d);
}  // namespace platform
