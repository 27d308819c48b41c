// The date and time picker ("SysDateTimePick32"): a date or time shown in
// the locale's or a custom format, edited field by field from the keyboard,
// with a drop-down month calendar or spin buttons, and optionally a check
// box that says whether there is a date at all.
#pragma once

#include "platform/comctl/ccnotify.h"
#include "platform/comctl/monthcal.h"

#define DATETIMEPICK_CLASSA "SysDateTimePick32"
#define DATETIMEPICK_CLASSW u"SysDateTimePick32"
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSA

// Styles. The format bits (mask 0x000C) pick the locale's format; the time
// format implies the spin buttons.
#define DTS_UPDOWN 0x0001
// Only with this style can the picker be set to GDT_NONE; without it a date is always present.
#define DTS_SHOWNONE 0x0002
#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_LONGDATEFORMAT 0x0004
// Both format bits together, 0x0004 | 0x0008. A test for 0x0004 alone matches this style as well
// as the long date, so compare the whole mask.
#define DTS_SHORTDATECENTURYFORMAT 0x000C
// This is format bit 0x0008 plus DTS_UPDOWN (0x0001).
#define DTS_TIMEFORMAT 0x0009
// The typed text is not parsed here: it goes to the owner in DTN_USERSTRING, and the owner answers
// with the date.
#define DTS_APPCANPARSE 0x0010
#define DTS_RIGHTALIGN 0x0020

// Messages.
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)
// Both range messages use an array of two SYSTEMTIMEs, minimum first.
#define DTM_GETRANGE (DTM_FIRST + 3)
#define DTM_SETRANGE (DTM_FIRST + 4)
#define DTM_SETFORMATA (DTM_FIRST + 5)
#define DTM_SETFORMATW (DTM_FIRST + 50)
// The names without a suffix mean the A forms, so DateTime_SetFormat expects a char string.
#define DTM_SETFORMAT DTM_SETFORMATA
#define DTM_SETMCCOLOR (DTM_FIRST + 6)
#define DTM_GETMCCOLOR (DTM_FIRST + 7)
#define DTM_GETMONTHCAL (DTM_FIRST + 8)
#define DTM_SETMCFONT (DTM_FIRST + 9)
#define DTM_GETMCFONT (DTM_FIRST + 10)

// Notifications.
#define DTN_DATETIMECHANGE (DTN_FIRST + 1)
// Each text notification has an A and a W code, 13 apart. The picker sends one of the two,
// depending on whether its parent takes Unicode, so an owner must handle the one that suits it.
#define DTN_USERSTRINGA (DTN_FIRST + 2)
#define DTN_USERSTRINGW (DTN_FIRST + 15)
#define DTN_USERSTRING DTN_USERSTRINGA
#define DTN_WMKEYDOWNA (DTN_FIRST + 3)
#define DTN_WMKEYDOWNW (DTN_FIRST + 16)
#define DTN_WMKEYDOWN DTN_WMKEYDOWNA
#define DTN_FORMATA (DTN_FIRST + 4)
#define DTN_FORMATW (DTN_FIRST + 17)
#define DTN_FORMAT DTN_FORMATA
#define DTN_FORMATQUERYA (DTN_FIRST + 5)
#define DTN_FORMATQUERYW (DTN_FIRST + 18)
#define DTN_FORMATQUERY DTN_FORMATQUERYA
#define DTN_DROPDOWN (DTN_FIRST + 6)
#define DTN_CLOSEUP (DTN_FIRST + 7)

// st is meaningful only with GDT_VALID; otherwise it is zero.
struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;  // GDT_VALID or GDT_NONE
  SYSTEMTIME st;
};
typedef NMDATETIMECHANGE* LPNMDATETIMECHANGE;

// Travels both ways: st and dwFlags arrive holding the current value, and whatever the owner
// leaves in them is read back as its answer. pszUserString is valid only during the notification.
struct NMDATETIMESTRINGA {
  NMHDR nmhdr;
  LPCSTR pszUserString;
  SYSTEMTIME st;
  DWORD dwFlags;
};
struct NMDATETIMESTRINGW {
  NMHDR nmhdr;
  LPCWSTR pszUserString;
  SYSTEMTIME st;
  DWORD dwFlags;
};
typedef NMDATETIMESTRINGA NMDATETIMESTRING;
typedef NMDATETIMESTRINGA* LPNMDATETIMESTRINGA;
typedef NMDATETIMESTRINGW* LPNMDATETIMESTRINGW;
typedef LPNMDATETIMESTRINGA LPNMDATETIMESTRING;

struct NMDATETIMEWMKEYDOWNA {
  NMHDR nmhdr;
  int nVirtKey;
  LPCSTR pszFormat;
  SYSTEMTIME st;
};
struct NMDATETIMEWMKEYDOWNW {
  NMHDR nmhdr;
  int nVirtKey;
  LPCWSTR pszFormat;
  SYSTEMTIME st;
};
typedef NMDATETIMEWMKEYDOWNA NMDATETIMEWMKEYDOWN;
typedef NMDATETIMEWMKEYDOWNA* LPNMDATETIMEWMKEYDOWNA;
typedef NMDATETIMEWMKEYDOWNW* LPNMDATETIMEWMKEYDOWNW;
typedef LPNMDATETIMEWMKEYDOWNA LPNMDATETIMEWMKEYDOWN;

// On arrival pszDisplay points at szDisplay. The owner fills that buffer or redirects the pointer
// to a string that must outlast the notification, as it is copied only afterwards. The buffer
// holds 63 bytes and a terminator; in GBK, where a Chinese character takes two bytes, that is 31
// such characters.
struct NMDATETIMEFORMATA {
  NMHDR nmhdr;
  LPCSTR pszFormat;
  SYSTEMTIME st;
  LPCSTR pszDisplay;
  CHAR szDisplay[64];
};
// The same exchange in UTF-16, with room for 63 units and a terminator.
struct NMDATETIMEFORMATW {
  NMHDR nmhdr;
  LPCWSTR pszFormat;
  SYSTEMTIME st;
  LPCWSTR pszDisplay;
  WCHAR szDisplay[64];
};
typedef NMDATETIMEFORMATA NMDATETIMEFORMAT;
typedef NMDATETIMEFORMATA* LPNMDATETIMEFORMATA;
typedef NMDATETIMEFORMATW* LPNMDATETIMEFORMATW;
typedef LPNMDATETIMEFORMATA LPNMDATETIMEFORMAT;

// The owner answers in szMax with the largest size the callback field's text can take.
struct NMDATETIMEFORMATQUERYA {
  NMHDR nmhdr;
  LPCSTR pszFormat;
  SIZE szMax;
};
struct NMDATETIMEFORMATQUERYW {
  NMHDR nmhdr;
  LPCWSTR pszFormat;
  SIZE szMax;
};
typedef NMDATETIMEFORMATQUERYA NMDATETIMEFORMATQUERY;
typedef NMDATETIMEFORMATQUERYA* LPNMDATETIMEFORMATQUERYA;
typedef NMDATETIMEFORMATQUERYW* LPNMDATETIMEFORMATQUERYW;
typedef LPNMDATETIMEFORMATQUERYA LPNMDATETIMEFORMATQUERY;

// Check the result before using *pst, which is filled in only for GDT_VALID.
#define DateTime_GetSystemtime(hdp, pst) (DWORD) SendMessage((hdp), DTM_GETSYSTEMTIME, 0, (LPARAM)(pst))
// pst may be null when gd is GDT_NONE.
#define DateTime_SetSystemtime(hdp, gd, pst) \
  (BOOL) SendMessage((hdp), DTM_SETSYSTEMTIME, (WPARAM)(gd), (LPARAM)(pst))
#define DateTime_GetRange(hdp, rgst) (DWORD) SendMessage((hdp), DTM_GETRANGE, 0, (LPARAM)(rgst))
// gd combines GDTR_MIN and GDTR_MAX; 0 removes the limits.
#define DateTime_SetRange(hdp, gd, rgst) (BOOL) SendMessage((hdp), DTM_SETRANGE, (WPARAM)(gd), (LPARAM)(rgst))
#define DateTime_SetFormat(hdp, sz) (BOOL) SendMessage((hdp), DTM_SETFORMAT, 0, (LPARAM)(sz))
// Returns the previous colour, or -1 for an index out of range.
#define DateTime_SetMonthCalColor(hdp, iColor, clr) \
  SendMessage((hdp), DTM_SETMCCOLOR, (WPARAM)(iColor), (LPARAM)(clr))
#define DateTime_GetMonthCalColor(hdp, iColor) SendMessage((hdp), DTM_GETMCCOLOR, (WPARAM)(iColor), 0)
// Null while no calendar is dropped down, and the handle dies when the calendar closes.
#define DateTime_GetMonthCal(hdp) (HWND) SendMessage((hdp), DTM_GETMONTHCAL, 0, 0)
#define DateTime_SetMonthCalFont(hdp, hfont, fRedraw) \
  SendMessage((hdp), DTM_SETMCFONT, (WPARAM)(hfont), (LPARAM)(fRedraw))
// Gives a plain LRESULT, so the caller casts it to HFONT.
#define DateTime_GetMonthCalFont(hdp) SendMessage((hdp), DTM_GETMCFONT, 0, 0)

namespace platform {
// Registers "SysDateTimePick32" (and the month calendar it drops down);
// InitCommonControlsEx with ICC_DATE_CLASSES does it too.
void RegisterDateTimePickClass();
}  // namespace platform
