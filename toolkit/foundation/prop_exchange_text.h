// The text form of settings values, shared by the INI and XML back ends:
// integers in decimal, floating values with "%g", rectangles and sizes as
// comma-separated numbers, strings with backslash escapes, and dates in the
// fixed form year-day-month (the day before the month), which stored files
// rely on.
#pragma once

#include "toolkit/foundation/prop_exchange.h"

// FALSE for a code without a text form (currency, BSTR) or a variant that
// does not convert.
BOOL KTPropValueToText(WORD vtProp, const void* pvProp, CString& strText);
// FALSE when the text does not give a value; rectangles and sizes then take
// the default (and answer whether there was one).
BOOL KTPropTextToValue(WORD vtProp, LPCSTR pszText, void* pvProp, const void* pvDefault);

// Backslash, line feed, carriage return and tab as \\, \n, \r and \t.
CString KTEscapePropText(LPCSTR pszText);
void KTUnescapePropText(CString& strText);
CStringW KTEscapePropText(LPCWSTR pszText);
void KTUnescapePropText(CStringW& strText);

// Dates in the process-wide date locale (the fixed form when it is -1).
CString KTFormatPropDate(const COleDateTime& dt);
BOOL KTParsePropDate(LPCSTR pszText, COleDateTime& dt);
