// The month calendar ("SysMonthCal32"): one or more months as day grids,
// with a selected day or range, today's mark, bold days the owner supplies,
// a navigable title and a limiting range. It is also the date picker's
// drop-down part.
#pragma once

#include "platform/comctl/ccnotify.h"
#include "platform/kernel/timeapi.h"

#define MONTHCAL_CLASSA "SysMonthCal32"
#define MONTHCAL_CLASSW u"SysMonthCal32"
#define MONTHCAL_CLASS MONTHCAL_CLASSA

// Styles.
#define MCS_DAYSTATE 0x0001
#define MCS_MULTISELECT 0x0002
#define MCS_WEEKNUMBERS 0x0004
#define MCS_NOTODAYCIRCLE 0x0008
#define MCS_NOTODAY 0x0010

// Messages.
#define MCM_FIRST 0x1000
#define MCM_GETCURSEL (MCM_FIRST + 1)
#define MCM_SETCURSEL (MCM_FIRST + 2)
#define MCM_GETMAXSELCOUNT (MCM_FIRST + 3)
#define MCM_SETMAXSELCOUNT (MCM_FIRST + 4)
#define MCM_GETSELRANGE (MCM_FIRST + 5)
#define MCM_SETSELRANGE (MCM_FIRST + 6)
#define MCM_GETMONTHRANGE (MCM_FIRST + 7)
#define MCM_SETDAYSTATE (MCM_FIRST + 8)
#define MCM_GETMINREQRECT (MCM_FIRST + 9)
#define MCM_SETCOLOR (MCM_FIRST + 10)
#define MCM_GETCOLOR (MCM_FIRST + 11)
#define MCM_SETTODAY (MCM_FIRST + 12)
#define MCM_GETTODAY (MCM_FIRST + 13)
#define MCM_HITTEST (MCM_FIRST + 14)
#define MCM_SETFIRSTDAYOFWEEK (MCM_FIRST + 15)
#define MCM_GETFIRSTDAYOFWEEK (MCM_FIRST + 16)
#define MCM_GETRANGE (MCM_FIRST + 17)
#define MCM_SETRANGE (MCM_FIRST + 18)
#define MCM_GETMONTHDELTA (MCM_FIRST + 19)
#define MCM_SETMONTHDELTA (MCM_FIRST + 20)
#define MCM_GETMAXTODAYWIDTH (MCM_FIRST + 21)
#define MCM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define MCM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT

// Colour slots of MCM_SETCOLOR / MCM_GETCOLOR.
#define MCSC_BACKGROUND 0
#define MCSC_TEXT 1
#define MCSC_TITLEBK 2
#define MCSC_TITLETEXT 3
#define MCSC_MONTHBK 4
#define MCSC_TRAILINGTEXT 5

// Which limits a range message carries or reports (shared with the date
// picker).
#ifndef GDTR_MIN
#define GDTR_MIN 0x0001
#define GDTR_MAX 0x0002
#endif
#ifndef GDT_ERROR
#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1
#endif

// MCM_GETMONTHRANGE: the fully shown months, or every month with a day shown.
#define GMR_VISIBLE 0
#define GMR_DAYSTATE 1

// Hit-test answers.
#define MCHT_TITLE 0x00010000
#define MCHT_CALENDAR 0x00020000
#define MCHT_TODAYLINK 0x00030000
#define MCHT_NEXT 0x01000000
#define MCHT_PREV 0x02000000
#define MCHT_NOWHERE 0x00000000
#define MCHT_TITLEBK (MCHT_TITLE)
#define MCHT_TITLEMONTH (MCHT_TITLE | 0x0001)
#define MCHT_TITLEYEAR (MCHT_TITLE | 0x0002)
#define MCHT_TITLEBTNNEXT (MCHT_TITLE | MCHT_NEXT | 0x0003)
#define MCHT_TITLEBTNPREV (MCHT_TITLE | MCHT_PREV | 0x0003)
#define MCHT_CALENDARBK (MCHT_CALENDAR)
#define MCHT_CALENDARDATE (MCHT_CALENDAR | 0x0001)
#define MCHT_CALENDARDATENEXT (MCHT_CALENDARDATE | MCHT_NEXT)
#define MCHT_CALENDARDATEPREV (MCHT_CALENDARDATE | MCHT_PREV)
#define MCHT_CALENDARDAY (MCHT_CALENDAR | 0x0002)
#define MCHT_CALENDARWEEKNUM (MCHT_CALENDAR | 0x0003)

struct MCHITTESTINFO {
  UINT cbSize;
  POINT pt;
  UINT uHit;
  SYSTEMTIME st;
};
typedef MCHITTESTINFO* PMCHITTESTINFO;

// One bit per day of a month (bit 0 is the 1st): the days shown in bold.
typedef DWORD MONTHDAYSTATE;
typedef MONTHDAYSTATE* LPMONTHDAYSTATE;

// Notifications (the same record for both character sets).
#define MCN_SELCHANGE (MCN_FIRST + 1)
#define MCN_GETDAYSTATE (MCN_FIRST + 3)
#define MCN_SELECT (MCN_FIRST + 4)

struct NMSELCHANGE {
  NMHDR nmhdr;
  SYSTEMTIME stSelStart;
  SYSTEMTIME stSelEnd;
};
typedef NMSELCHANGE* LPNMSELCHANGE;
typedef NMSELCHANGE NMSELECT;
typedef NMSELCHANGE* LPNMSELECT;

struct NMDAYSTATE {
  NMHDR nmhdr;
  SYSTEMTIME stStart;
  int cDayState;
  LPMONTHDAYSTATE prgDayState;
};
typedef NMDAYSTATE* LPNMDAYSTATE;

#define MonthCal_GetCurSel(hmc, pst) (BOOL) SendMessage((hmc), MCM_GETCURSEL, 0, (LPARAM)(pst))
#define MonthCal_SetCurSel(hmc, pst) (BOOL) SendMessage((hmc), MCM_SETCURSEL, 0, (LPARAM)(pst))
#define MonthCal_GetMaxSelCount(hmc) (DWORD) SendMessage((hmc), MCM_GETMAXSELCOUNT, 0, 0)
#define MonthCal_SetMaxSelCount(hmc, n) (BOOL) SendMessage((hmc), MCM_SETMAXSELCOUNT, (WPARAM)(n), 0)
#define MonthCal_GetSelRange(hmc, rgst) SendMessage((hmc), MCM_GETSELRANGE, 0, (LPARAM)(rgst))
#define MonthCal_SetSelRange(hmc, rgst) SendMessage((hmc), MCM_SETSELRANGE, 0, (LPARAM)(rgst))
#define MonthCal_GetMonthRange(hmc, gmr, rgst) \
  (DWORD) SendMessage((hmc), MCM_GETMONTHRANGE, (WPARAM)(gmr), (LPARAM)(rgst))
#define MonthCal_SetDayState(hmc, cbds, rgds) SendMessage((hmc), MCM_SETDAYSTATE, (WPARAM)(cbds), (LPARAM)(rgds))
#define MonthCal_GetMinReqRect(hmc, prc) SendMessage((hmc), MCM_GETMINREQRECT, 0, (LPARAM)(prc))
#define MonthCal_SetColor(hmc, iColor, clr) SendMessage((hmc), MCM_SETCOLOR, (WPARAM)(iColor), (LPARAM)(clr))
#define MonthCal_GetColor(hmc, iColor) SendMessage((hmc), MCM_GETCOLOR, (WPARAM)(iColor), 0)
#define MonthCal_SetToday(hmc, pst) SendMessage((hmc), MCM_SETTODAY, 0, (LPARAM)(pst))
#define MonthCal_GetToday(hmc, pst) (BOOL) SendMessage((hmc), MCM_GETTODAY, 0, (LPARAM)(pst))
#define MonthCal_HitTest(hmc, pinfo) SendMessage((hmc), MCM_HITTEST, 0, (LPARAM)(PMCHITTESTINFO)(pinfo))
#define MonthCal_SetFirstDayOfWeek(hmc, iDay) SendMessage((hmc), MCM_SETFIRSTDAYOFWEEK, 0, (LPARAM)(iDay))
#define MonthCal_GetFirstDayOfWeek(hmc) (DWORD) SendMessage((hmc), MCM_GETFIRSTDAYOFWEEK, 0, 0)
#define MonthCal_GetRange(hmc, rgst) (DWORD) SendMessage((hmc), MCM_GETRANGE, 0, (LPARAM)(rgst))
#define MonthCal_SetRange(hmc, gd, rgst) (BOOL) SendMessage((hmc), MCM_SETRANGE, (WPARAM)(gd), (LPARAM)(rgst))
#define MonthCal_GetMonthDelta(hmc) (int)SendMessage((hmc), MCM_GETMONTHDELTA, 0, 0)
#define MonthCal_SetMonthDelta(hmc, n) (int)SendMessage((hmc), MCM_SETMONTHDELTA, (WPARAM)(n), 0)
#define MonthCal_GetMaxTodayWidth(hmc) (DWORD) SendMessage((hmc), MCM_GETMAXTODAYWIDTH, 0, 0)

namespace platform {
// Registers "SysMonthCal32" (InitCommonControlsEx with ICC_DATE_CLASSES
// does it too).
void RegisterMonthCalClass();
}  // namespace platform
