// COleDateTime and COleDateTimeSpan: the automation date, a double counting
// days since 1899-12-30 with the time of day as its fraction (before that
// day the fraction still counts forward: -1.25 is 1899-12-29 06:00), plus
// a status. Setting a date out of range (years 100..9999) or a field out of
// range marks the value invalid; arithmetic on an invalid value stays
// invalid.
#pragma once

#include <ctime>

#include "platform/afx/afx_time.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

typedef double DATE;
class CArchive;

#ifndef VAR_TIMEVALUEONLY
#define VAR_TIMEVALUEONLY ((DWORD)0x00000001)
#define VAR_DATEVALUEONLY ((DWORD)0x00000002)
#endif

class COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTimeSpan() noexcept : m_span(0), m_status(valid) {}
  COleDateTimeSpan(double dblSpanSrc) noexcept : m_span(dblSpanSrc), m_status(valid) {}  // NOLINT
  COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept { SetDateTimeSpan(lDays, nHours, nMins, nSecs); }

  void SetStatus(DateTimeSpanStatus status) noexcept { m_status = status; }
  DateTimeSpanStatus GetStatus() const noexcept { return m_status; }
  void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept;

  double GetTotalDays() const noexcept { return m_span; }
  double GetTotalHours() const noexcept { return m_span * 24; }
  double GetTotalMinutes() const noexcept { return m_span * 24 * 60; }
  double GetTotalSeconds() const noexcept { return m_span * 24 * 60 * 60; }
  LONG GetDays() const noexcept;
  LONG GetHours() const noexcept;
  LONG GetMinutes() const noexcept;
  LONG GetSeconds() const noexcept;

  COleDateTimeSpan& operator=(double dblSpanSrc) noexcept {
    m_span = dblSpanSrc;
    m_status = valid;
    return *this;
  }
  bool operator==(const COleDateTimeSpan& s) const noexcept { return m_status == s.m_status && m_span == s.m_span; }
  bool operator!=(const COleDateTimeSpan& s) const noexcept { return !(*this == s); }
  bool operator<(const COleDateTimeSpan& s) const noexcept { return m_span < s.m_span; }
  bool operator>(const COleDateTimeSpan& s) const noexcept { return m_span > s.m_span; }
  bool operator<=(const COleDateTimeSpan& s) const noexcept { return m_span <= s.m_span; }
  bool operator>=(const COleDateTimeSpan& s) const noexcept { return m_span >= s.m_span; }
  COleDateTimeSpan operator+(const COleDateTimeSpan& s) const noexcept;
  COleDateTimeSpan operator-(const COleDateTimeSpan& s) const noexcept;
  COleDateTimeSpan& operator+=(const COleDateTimeSpan& s) noexcept { return *this = *this + s; }
  COleDateTimeSpan& operator-=(const COleDateTimeSpan& s) noexcept { return *this = *this - s; }
  COleDateTimeSpan operator-() const noexcept;
  operator double() const noexcept { return m_span; }

  // %D days, %H hours, %M minutes, %S seconds (two digits), %% a percent;
  // empty for an invalid or null span.
  CString Format(LPCSTR pFormat) const;

  double m_span;
  DateTimeSpanStatus m_status;
};

class COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  static COleDateTime GetCurrentTime();

  COleDateTime() noexcept : m_dt(0), m_status(valid) {}
  COleDateTime(DATE dtSrc) noexcept : m_dt(dtSrc), m_status(valid) {}  // NOLINT
  COleDateTime(time_t timeSrc) noexcept;  // NOLINT
  COleDateTime(const SYSTEMTIME& systimeSrc) noexcept;  // NOLINT
  COleDateTime(const FILETIME& filetimeSrc) noexcept;  // NOLINT
  COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept;
  COleDateTime(WORD wDosDate, WORD wDosTime) noexcept;

  COleDateTime& operator=(DATE dtSrc) noexcept;
  COleDateTime& operator=(const time_t& timeSrc) noexcept;
  COleDateTime& operator=(const SYSTEMTIME& systimeSrc) noexcept;
  COleDateTime& operator=(const FILETIME& filetimeSrc) noexcept;

  bool operator==(const COleDateTime& d) const noexcept { return m_status == d.m_status && m_dt == d.m_dt; }
  bool operator!=(const COleDateTime& d) const noexcept { return !(*this == d); }
  bool operator<(const COleDateTime& d) const noexcept;
  bool operator>(const COleDateTime& d) const noexcept;
  bool operator<=(const COleDateTime& d) const noexcept;
  bool operator>=(const COleDateTime& d) const noexcept;

  COleDateTime operator+(COleDateTimeSpan dateSpan) const noexcept;
  COleDateTime operator-(COleDateTimeSpan dateSpan) const noexcept;
  COleDateTime& operator+=(COleDateTimeSpan dateSpan) noexcept { return *this = *this + dateSpan; }
  COleDateTime& operator-=(COleDateTimeSpan dateSpan) noexcept { return *this = *this - dateSpan; }
  COleDateTimeSpan operator-(const COleDateTime& date) const noexcept;

  operator DATE() const noexcept { return m_dt; }

  void SetStatus(DateTimeStatus status) noexcept { m_status = status; }
  DateTimeStatus GetStatus() const noexcept { return m_status; }

  // 0 on success; 1 (and the value marked invalid) on a bad field.
  int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) noexcept;
  int SetDate(int nYear, int nMonth, int nDay) noexcept { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
  int SetTime(int nHour, int nMin, int nSec) noexcept { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

  bool GetAsSystemTime(SYSTEMTIME& sysTime) const noexcept;
  bool GetAsUDATE(SYSTEMTIME& st) const noexcept { return GetAsSystemTime(st); }
  bool GetAsTime_t(time_t& timeOut) const noexcept;  // local time -> seconds since 1970 UTC

  // -1 (AFX_OLE_DATETIME_ERROR) for an invalid value.
  int GetYear() const noexcept;
  int GetMonth() const noexcept;
  int GetDay() const noexcept;
  int GetHour() const noexcept;
  int GetMinute() const noexcept;
  int GetSecond() const noexcept;
  int GetDayOfWeek() const noexcept;  // 1 = Sunday
  int GetDayOfYear() const noexcept;  // 1 = January 1

  // strftime codes (as CTime::Format).
  CString Format(LPCSTR lpszFormat) const;
  // The locale's short date and time ("2024-1-5 13:04:05" for the pinned
  // Chinese locale); midnight shows the date only, day 0 the time only.
  // VAR_DATEVALUEONLY / VAR_TIMEVALUEONLY pick one part;
  // LOCALE_NOUSEROVERRIDE is passed on to the locale.
  CString Format(DWORD dwFlags = 0, LCID lcid = 0x0400 /* LANG_USER_DEFAULT */) const;

  // Reads what the automation date conversion reads for the locale:
  // "2024-1-5", "2024/1/5", "2024年1月5日", with or without a time
  // ("13:04[:05]", "下午 1:04", "13时4分"), or a time alone.
  // VAR_DATEVALUEONLY / VAR_TIMEVALUEONLY keep one part. FALSE (and the value
  // invalid) for other text.
  bool ParseDateTime(LPCSTR lpszDate, DWORD dwFlags = 0, LCID lcid = 0x0400);

  DATE m_dt;
  DateTimeStatus m_status;
};

#define AFX_OLE_DATETIME_ERROR (-1)
#define AFX_OLE_DATETIME_HALFSECOND (1.0 / (2.0 * (60.0 * 60.0 * 24.0)))

// Archives: the status as a 32-bit integer, then the double.
CArchive& operator<<(CArchive& ar, const COleDateTime& dateSrc);
CArchive& operator>>(CArchive& ar, COleDateTime& dateSrc);
CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& spanSrc);
CArchive& operator>>(CArchive& ar, COleDateTimeSpan& spanSrc);
