// The locale tables behind the national-language functions: which table an
// identifier selects and the text of each data type, kept as UTF-16 so the
// narrow and wide functions share them.
#pragma once

#include <string>
#include <string_view>

#include "platform/locale/locale.h"

namespace platform::locale {

constexpr LCID kChinese = 0x0804;
constexpr LCID kEnglish = 0x0409;

// The table an identifier selects: kChinese or kEnglish. The defaults and
// the neutral forms of the two languages select their own table; every other
// identifier the Chinese one.
LCID Resolve(LCID lcid);

// True for an identifier the system has installed: the two tables, the
// default and neutral forms, and the invariant locale.
bool IsKnownLocale(LCID lcid);

// The value of a data type (flags stripped), or false for a type the
// function does not know.
bool LookupInfo(LCID lcid, LCTYPE type, std::u16string_view* value);

// Whether LOCALE_RETURN_NUMBER applies to the type, and the number.
bool NumericInfo(LCID lcid, LCTYPE type, DWORD* number);

// Shorthands for the formatters; an unknown type gives an empty string.
std::u16string Info(LCID lcid, LCTYPE type);
int InfoNumber(LCID lcid, LCTYPE type);

}  // namespace platform::locale
