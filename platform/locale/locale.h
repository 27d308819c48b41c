// The national-language functions of the pinned system: one user and system
// locale, Chinese (PRC) 0x0804 with code page 936, answering locale data,
// date, time, number and currency formats and string comparison as that
// system does. US English (0x0409) answers its own values too, so code that
// asks for English on purpose gets it; any other locale is answered with the
// Chinese values (IsValidLocale still says it is not installed).
#pragma once

#include "platform/base/wintypes.h"

// Locale identifiers.
#ifndef LOCALE_USER_DEFAULT
#define LOCALE_USER_DEFAULT 0x0400
#endif
#ifndef LOCALE_SYSTEM_DEFAULT
// A locale identifier holds the primary language in its low ten bits and the sublanguage above
// them. This one is the neutral language with sublanguage 2, and 0x0804 is Chinese with the same
// sublanguage: (2 << 10) | 4.
#define LOCALE_SYSTEM_DEFAULT 0x0800
#endif
#ifndef LOCALE_NEUTRAL
#define LOCALE_NEUTRAL 0x0000
#endif
#define LOCALE_INVARIANT 0x007F
// Primary languages, only the low ten bits of a language identifier. They can't be compared with a
// whole one: US English is 0x0409, not 0x09.
#define LANG_NEUTRAL 0x00
#define LANG_INVARIANT 0x7f
#define LANG_CHINESE 0x04
#define LANG_ENGLISH 0x09
// A sublanguage has meaning only beside its primary language: 0x01 is Traditional for Chinese but
// US for English.
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_CHINESE_TRADITIONAL 0x01
#define SUBLANG_CHINESE_SIMPLIFIED 0x02
#define SUBLANG_ENGLISH_US 0x01
#define SORT_DEFAULT 0x0
// Already complete language identifiers despite the prefix, so they must not be combined with a
// sublanguage again.
#define LANG_SYSTEM_DEFAULT 0x0800
#define LANG_USER_DEFAULT 0x0400

// Flags of the locale-data request.
#ifndef LOCALE_NOUSEROVERRIDE
#define LOCALE_NOUSEROVERRIDE 0x80000000
#endif
// This and its two neighbours are high bits added to a data type, so they must be masked off
// before the type is compared. The date and time functions accept this one and
// LOCALE_NOUSEROVERRIDE among their own flags.
#define LOCALE_USE_CP_ACP 0x40000000
#define LOCALE_RETURN_NUMBER 0x20000000

// Locale data types.
#define LOCALE_ILANGUAGE 0x00000001
#define LOCALE_SLANGUAGE 0x00000002
// The 0x1000 values are types of their own, not a lower type with a flag: clearing the bit here
// would ask for LOCALE_ILANGUAGE.
#define LOCALE_SENGLANGUAGE 0x00001001
#define LOCALE_SABBREVLANGNAME 0x00000003
#define LOCALE_SNATIVELANGNAME 0x00000004
#define LOCALE_ICOUNTRY 0x00000005
#define LOCALE_SCOUNTRY 0x00000006
#define LOCALE_SENGCOUNTRY 0x00001002
#define LOCALE_SABBREVCTRYNAME 0x00000007
#define LOCALE_SNATIVECTRYNAME 0x00000008
#define LOCALE_IDEFAULTLANGUAGE 0x00000009
#define LOCALE_IDEFAULTCOUNTRY 0x0000000A
// The OEM code page; the ANSI one is the separate type on the next line.
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004
#define LOCALE_IDEFAULTMACCODEPAGE 0x00001011
#define LOCALE_IDEFAULTEBCDICCODEPAGE 0x00001012
#define LOCALE_SLIST 0x0000000C
#define LOCALE_IMEASURE 0x0000000D
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
// Grouping as text, with sizes separated by semicolons, while the Grouping member of the format
// structures is a plain number. One must be converted to fill the other.
#define LOCALE_SGROUPING 0x00000010
#define LOCALE_IDIGITS 0x00000011
#define LOCALE_ILZERO 0x00000012
#define LOCALE_INEGNUMBER 0x00001010
#define LOCALE_SNATIVEDIGITS 0x00000013
#define LOCALE_IDIGITSUBSTITUTION 0x00001014
#define LOCALE_SCURRENCY 0x00000014
#define LOCALE_SINTLSYMBOL 0x00000015
// Amounts have separators and grouping of their own, so changing the number types doesn't change
// currency text.
#define LOCALE_SMONDECIMALSEP 0x00000016
#define LOCALE_SMONTHOUSANDSEP 0x00000017
#define LOCALE_SMONGROUPING 0x00000018
#define LOCALE_ICURRDIGITS 0x00000019
#define LOCALE_IINTLCURRDIGITS 0x0000001A
#define LOCALE_ICURRENCY 0x0000001B
#define LOCALE_INEGCURR 0x0000001C
#define LOCALE_SENGCURRNAME 0x00001007
#define LOCALE_SNATIVECURRNAME 0x00001008
#define LOCALE_SDATE 0x0000001D
#define LOCALE_STIME 0x0000001E
// The three date pictures are written in the same letters a caller's picture uses, and DateText
// picks one of them when no picture is given.
#define LOCALE_SSHORTDATE 0x0000001F
#define LOCALE_SLONGDATE 0x00000020
#define LOCALE_SYEARMONTH 0x00001006
// The picture used by the time functions when the caller gives none; the TIME_ flags then remove
// parts from it.
#define LOCALE_STIMEFORMAT 0x00001003
#define LOCALE_IDATE 0x00000021
#define LOCALE_ILDATE 0x00000022
#define LOCALE_ITIME 0x00000023
#define LOCALE_ITIMEMARKPOSN 0x00001005
#define LOCALE_ICENTURY 0x00000024
#define LOCALE_ITLZERO 0x00000025
#define LOCALE_IDAYLZERO 0x00000026
#define LOCALE_IMONLZERO 0x00000027
// The marker for hours 0 to 11; the next one serves 12 to 23.
#define LOCALE_S1159 0x00000028
#define LOCALE_S2359 0x00000029
#define LOCALE_ICALENDARTYPE 0x00001009
#define LOCALE_IOPTIONALCALENDAR 0x0000100B
#define LOCALE_IFIRSTDAYOFWEEK 0x0000100C
#define LOCALE_IFIRSTWEEKOFYEAR 0x0000100D
// Day names start with Monday, unlike wDayOfWeek, where 0 is Sunday. The seven values must stay
// consecutive because the date formatter adds 0 to 6 to the first.
#define LOCALE_SDAYNAME1 0x0000002A
#define LOCALE_SDAYNAME2 0x0000002B
#define LOCALE_SDAYNAME3 0x0000002C
#define LOCALE_SDAYNAME4 0x0000002D
#define LOCALE_SDAYNAME5 0x0000002E
#define LOCALE_SDAYNAME6 0x0000002F
#define LOCALE_SDAYNAME7 0x00000030
// Same order and same need for consecutive values as the full names.
#define LOCALE_SABBREVDAYNAME1 0x00000031
#define LOCALE_SABBREVDAYNAME2 0x00000032
#define LOCALE_SABBREVDAYNAME3 0x00000033
#define LOCALE_SABBREVDAYNAME4 0x00000034
#define LOCALE_SABBREVDAYNAME5 0x00000035
#define LOCALE_SABBREVDAYNAME6 0x00000036
#define LOCALE_SABBREVDAYNAME7 0x00000037
// Month names are reached by adding the month minus 1, so December is 0x38 + 11 = 0x43.
#define LOCALE_SMONTHNAME1 0x00000038
#define LOCALE_SMONTHNAME2 0x00000039
#define LOCALE_SMONTHNAME3 0x0000003A
#define LOCALE_SMONTHNAME4 0x0000003B
#define LOCALE_SMONTHNAME5 0x0000003C
#define LOCALE_SMONTHNAME6 0x0000003D
#define LOCALE_SMONTHNAME7 0x0000003E
#define LOCALE_SMONTHNAME8 0x0000003F
#define LOCALE_SMONTHNAME9 0x00000040
#define LOCALE_SMONTHNAME10 0x00000041
#define LOCALE_SMONTHNAME11 0x00000042
#define LOCALE_SMONTHNAME12 0x00000043
// The thirteenth month stands outside the run. Adding 12 to the first name would give 0x44, which
// is the abbreviated January.
#define LOCALE_SMONTHNAME13 0x0000100E
// Also reached by offset, and again only up to twelve: 0x44 + 12 is 0x50, the positive sign.
#define LOCALE_SABBREVMONTHNAME1 0x00000044
#define LOCALE_SABBREVMONTHNAME2 0x00000045
#define LOCALE_SABBREVMONTHNAME3 0x00000046
#define LOCALE_SABBREVMONTHNAME4 0x00000047
#define LOCALE_SABBREVMONTHNAME5 0x00000048
#define LOCALE_SABBREVMONTHNAME6 0x00000049
#define LOCALE_SABBREVMONTHNAME7 0x0000004A
#define LOCALE_SABBREVMONTHNAME8 0x0000004B
#define LOCALE_SABBREVMONTHNAME9 0x0000004C
#define LOCALE_SABBREVMONTHNAME10 0x0000004D
#define LOCALE_SABBREVMONTHNAME11 0x0000004E
#define LOCALE_SABBREVMONTHNAME12 0x0000004F
#define LOCALE_SABBREVMONTHNAME13 0x0000100F
#define LOCALE_SPOSITIVESIGN 0x00000050
#define LOCALE_SNEGATIVESIGN 0x00000051
#define LOCALE_IPOSSIGNPOSN 0x00000052
#define LOCALE_INEGSIGNPOSN 0x00000053
#define LOCALE_IPOSSYMPRECEDES 0x00000054
#define LOCALE_IPOSSEPBYSPACE 0x00000055
#define LOCALE_INEGSYMPRECEDES 0x00000056
#define LOCALE_INEGSEPBYSPACE 0x00000057
#define LOCALE_SISO639LANGNAME 0x00000059
#define LOCALE_SISO3166CTRYNAME 0x0000005A
#define LOCALE_IPAPERSIZE 0x0000100A
#define LOCALE_SSORTNAME 0x00001013

// Date and time formats.
#define DATE_SHORTDATE 0x00000001
#define DATE_LONGDATE 0x00000002
#define DATE_USE_ALT_CALENDAR 0x00000004
// Short, long and year-month exclude one another, and none of them may accompany a caller's
// picture; either mistake fails with ERROR_INVALID_FLAGS.
#define DATE_YEARMONTH 0x00000008
// The reading-order flags pass the flag check and leave the formatted text as it is.
#define DATE_LTRREADING 0x00000010
#define DATE_RTLREADING 0x00000020
// These bits repeat the values of the DATE_ flags, so a mix-up isn't detected: DATE_LONGDATE given
// to a time function acts as TIME_NOSECONDS.
#define TIME_NOMINUTESORSECONDS 0x00000001
#define TIME_NOSECONDS 0x00000002
#define TIME_NOTIMEMARKER 0x00000004
// Turns h into H but keeps the marker; add TIME_NOTIMEMARKER for a plain 24-hour time.
#define TIME_FORCE24HOURFORMAT 0x00000008

// String comparison.
#define NORM_IGNORECASE 0x00000001
#define NORM_IGNORENONSPACE 0x00000002
#define NORM_IGNORESYMBOLS 0x00000004
#define NORM_IGNOREKANATYPE 0x00010000
#define NORM_IGNOREWIDTH 0x00020000
#define SORT_STRINGSORT 0x00001000
// Subtracting 2 from a result gives the usual negative, zero or positive order. Test for 0 first,
// since a failure would otherwise read as less than.
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

// Locale validity.
#define LCID_INSTALLED 0x00000001
#define LCID_SUPPORTED 0x00000002

// Character types.
#define CT_CTYPE1 0x00000001
#define CT_CTYPE2 0x00000002
#define CT_CTYPE3 0x00000004
// These bits combine within one character's word: "A" is upper case, alphabetic and a hexadecimal
// digit, 0x0001 | 0x0100 | 0x0080 = 0x0181. Test with a mask, not for equality.
#define C1_UPPER 0x0001
#define C1_LOWER 0x0002
#define C1_DIGIT 0x0004
#define C1_SPACE 0x0008
#define C1_PUNCT 0x0010
#define C1_CNTRL 0x0020
#define C1_BLANK 0x0040
#define C1_XDIGIT 0x0080
#define C1_ALPHA 0x0100
#define C1_DEFINED 0x0200

// Folding.
#define MAP_FOLDCZONE 0x00000010
// Opposite directions, joining accents to their letters or splitting them off, so the two don't
// belong in one call.
#define MAP_PRECOMPOSED 0x00000020
#define MAP_COMPOSITE 0x00000040
#define MAP_FOLDDIGITS 0x00000080

// Only another name for DWORD, so the compiler won't notice a locale and a data type passed in the
// wrong order.
typedef DWORD LCTYPE;
typedef DWORD CALID;

// The structure holds bare pointers and owns nothing, so the separator strings must outlive the
// call that uses it.
struct NUMBERFMTA {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;  // 3 means groups of three, 32 means 3 then 2
  LPSTR lpDecimalSep;
  LPSTR lpThousandSep;
  // Numbered like LOCALE_INEGNUMBER, not like the currency order.
  UINT NegativeOrder;
};
// The members match the A form in order and meaning; only the string type differs, so keep both in
// step.
struct NUMBERFMTW {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;
  LPWSTR lpDecimalSep;
  LPWSTR lpThousandSep;
  UINT NegativeOrder;
};
struct CURRENCYFMTA {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;
  LPSTR lpDecimalSep;
  LPSTR lpThousandSep;
  // Follows LOCALE_INEGCURR, a different numbering from the negative order of plain numbers,
  // because the symbol's place is part of it.
  UINT NegativeOrder;
  // Follows LOCALE_ICURRENCY.
  UINT PositiveOrder;
  LPSTR lpCurrencySymbol;
};
struct CURRENCYFMTW {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;
  LPWSTR lpDecimalSep;
  LPWSTR lpThousandSep;
  UINT NegativeOrder;
  UINT PositiveOrder;
  LPWSTR lpCurrencySymbol;
};
// The plain names stand for the A structures, matching the function macros at the end of the
// header. Switching one side alone would pair a structure with the wrong function.
typedef NUMBERFMTA NUMBERFMT;
typedef CURRENCYFMTA CURRENCYFMT;

// Locale identity.
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
// A language identifier is 16 bits wide and lacks the sort order that a full locale identifier
// carries above it.
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
LANGID GetUserDefaultUILanguage();
LANGID GetSystemDefaultUILanguage();
LCID GetThreadLocale();
BOOL SetThreadLocale(LCID Locale);
BOOL IsValidLocale(LCID Locale, DWORD dwFlags);
LCID ConvertDefaultLocale(LCID Locale);

// Locale data: the count written including the terminator, or with cchData
// 0 the count needed; LOCALE_RETURN_NUMBER writes a DWORD instead.
int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData);
// Sizes are in UTF-16 units here and in bytes in the A form, so a DWORD occupies two units here
// and four there.
int GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData);

// Dates and times; a null time means now, a null format the locale's.
int GetDateFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCSTR lpFormat, LPSTR lpDateStr,
                   int cchDate);
// cchDate counts UTF-16 units, so a size worked out for the A form doesn't carry over where hanzi
// take two bytes.
int GetDateFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCWSTR lpFormat, LPWSTR lpDateStr,
                   int cchDate);
// Only the time fields of lpTime are checked, while the date functions check only the date fields.
int GetTimeFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCSTR lpFormat, LPSTR lpTimeStr,
                   int cchTime);
int GetTimeFormatW(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpTime, LPCWSTR lpFormat, LPWSTR lpTimeStr,
                   int cchTime);

// Numbers and amounts given as text ("-1234.5").
int GetNumberFormatA(LCID Locale, DWORD dwFlags, LPCSTR lpValue, const NUMBERFMTA* lpFormat, LPSTR lpNumberStr,
                     int cchNumber);
int GetNumberFormatW(LCID Locale, DWORD dwFlags, LPCWSTR lpValue, const NUMBERFMTW* lpFormat,
                     LPWSTR lpNumberStr, int cchNumber);
int GetCurrencyFormatA(LCID Locale, DWORD dwFlags, LPCSTR lpValue, const CURRENCYFMTA* lpFormat,
                       LPSTR lpCurrencyStr, int cchCurrency);
int GetCurrencyFormatW(LCID Locale, DWORD dwFlags, LPCWSTR lpValue, const CURRENCYFMTW* lpFormat,
                       LPWSTR lpCurrencyStr, int cchCurrency);

// Comparison in the order a Chinese user expects: code-page 936 order (pinyin
// order for the common hanzi), letters before or after by their codes.
// CSTR_LESS_THAN / CSTR_EQUAL / CSTR_GREATER_THAN, or 0 on a bad argument.
int CompareStringA(LCID Locale, DWORD dwCmpFlags, LPCSTR lpString1, int cchCount1, LPCSTR lpString2,
                   int cchCount2);
// Each string has its own count, in UTF-16 units here and in bytes in the A form.
int CompareStringW(LCID Locale, DWORD dwCmpFlags, LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2,
                   int cchCount2);

// Character classification (CT_CTYPE1) and folding.
BOOL GetStringTypeA(LCID Locale, DWORD dwInfoType, LPCSTR lpSrcStr, int cchSrc, LPWORD lpCharType);
// Takes no locale, unlike its A form, so the two can't be exchanged by changing the suffix. That
// is why the macros below have no plain GetStringType, only the Ex name, whose two forms agree.
BOOL GetStringTypeW(DWORD dwInfoType, LPCWSTR lpSrcStr, int cchSrc, LPWORD lpCharType);
BOOL GetStringTypeExA(LCID Locale, DWORD dwInfoType, LPCSTR lpSrcStr, int cchSrc, LPWORD lpCharType);
BOOL GetStringTypeExW(LCID Locale, DWORD dwInfoType, LPCWSTR lpSrcStr, int cchSrc, LPWORD lpCharType);
int FoldStringA(DWORD dwMapFlags, LPCSTR lpSrcStr, int cchSrc, LPSTR lpDestStr, int cchDest);
int FoldStringW(DWORD dwMapFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr, int cchDest);

// These replace the bare word wherever this header is included, so a class method with the same
// name is renamed too.
#define GetLocaleInfo GetLocaleInfoA
#define GetDateFormat GetDateFormatA
#define GetTimeFormat GetTimeFormatA
#define GetNumberFormat GetNumberFormatA
#define GetCurrencyFormat GetCurrencyFormatA
#define CompareString CompareStringA
#define GetStringTypeEx GetStringTypeExA
#define FoldString FoldStringA
