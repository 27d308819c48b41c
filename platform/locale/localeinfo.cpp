// Locale identity and locale data.
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/modules.h"
#include "platform/locale/copyout.h"
#include "platform/locale/locale.h"
#include "platform/locale/locale_data.h"

namespace {

using platform::locale::CopyOut;
using platform::locale::kChinese;

// Each thread starts in the user's locale; SetThreadLocale changes only the
// calling thread.
thread_local LCID t_threadLocale = kChinese;

// Shared body of the narrow and wide calls, with C as the buffer's character type and cch counted
// in units of C. The identifier is not validated, so an unknown one is answered from the table
// Resolve picks.
template <class C>
int GetInfo(LCID lcid, LCTYPE type, C* buf, int cch) {
  // A null buffer is accepted only with a count of zero, which asks for the size needed.
  if (cch < 0 || (cch > 0 && !buf)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The type is passed on with its flags still set, since NumericInfo strips them itself. A type
  // that is not a number is refused here even if it has text.
  if (type & LOCALE_RETURN_NUMBER) {
    DWORD n = 0;
    if (!platform::locale::NumericInfo(lcid, type, &n)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    // The size of a DWORD in characters: 4 for a narrow buffer, 2 for a wide one.
    int need = (int)(sizeof(DWORD) / sizeof(C));
    if (cch == 0) return need;
    if (cch < need) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    // The number goes in as raw bytes without a terminator. memcpy is used because a character
    // buffer need not be aligned for a DWORD.
    std::memcpy(buf, &n, sizeof(n));
    return need;
  }
  std::u16string_view v;
  if (!platform::locale::LookupInfo(lcid, type, &v)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // Decided at compile time, as each buffer type fits only one branch. Narrow text is converted
  // first so that CopyOut works on GBK bytes, where a hanzi takes two.
  if constexpr (sizeof(C) == 1) {
    return CopyOut(platform::Utf16ToGbk(v), buf, cch);
  } else {
    return CopyOut(std::u16string(v), buf, cch);
  }
}

}  // namespace

LCID GetUserDefaultLCID() { return kChinese; }
LCID GetSystemDefaultLCID() { return kChinese; }
LANGID GetUserDefaultLangID() { return (LANGID)kChinese; }
LANGID GetSystemDefaultLangID() { return (LANGID)kChinese; }
LANGID GetUserDefaultUILanguage() { return (LANGID)kChinese; }
LANGID GetSystemDefaultUILanguage() { return (LANGID)kChinese; }
LCID GetThreadLocale() { return t_threadLocale; }

// The thread's locale changes only once the identifier has been accepted; a failed call leaves the
// old one in place.
BOOL SetThreadLocale(LCID Locale) {
  if (Locale == LOCALE_USER_DEFAULT || Locale == LOCALE_SYSTEM_DEFAULT) Locale = kChinese;
  if (!IsValidLocale(Locale, LCID_SUPPORTED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Storing the converted form means GetThreadLocale reports a concrete locale: after setting
  // 0x0009 it returns 0x0409.
  t_threadLocale = ConvertDefaultLocale(Locale);
  return TRUE;
}

// Both flags get the same answer. Any other value, including zero or the two combined, gives FALSE
// without setting an error.
BOOL IsValidLocale(LCID Locale, DWORD dwFlags) {
  if (dwFlags != LCID_INSTALLED && dwFlags != LCID_SUPPORTED) return FALSE;
  return platform::locale::IsKnownLocale(Locale) ? TRUE : FALSE;
}

LCID ConvertDefaultLocale(LCID Locale) {
  LANGID lang = LANGIDFROMLCID(Locale);
  // Must precede the neutral test: the invariant identifier has zero sublanguage bits and would
  // otherwise be expanded like a neutral language.
  if (Locale == LOCALE_INVARIANT) return Locale;
  if (lang == LOCALE_NEUTRAL || lang == LANG_USER_DEFAULT || lang == LANG_SYSTEM_DEFAULT) return kChinese;
  if (SUBLANGID(lang) == SUBLANG_NEUTRAL) {
    // Chinese is handled apart because SUBLANG_DEFAULT would turn 0x0004 into 0x0404, the Taiwan
    // locale, instead of 0x0804. The sort order in the high word is carried over.
    if (PRIMARYLANGID(lang) == LANG_CHINESE) return MAKELCID(kChinese, Locale >> 16);
    return MAKELCID(MAKELANGID(PRIMARYLANGID(lang), SUBLANG_DEFAULT), Locale >> 16);
  }
  return Locale;
}

int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData) {
  return GetInfo(Locale, LCType, lpLCData, cchData);
}

int GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
  return GetInfo(Locale, LCType, lpLCData, cchData);
}

PLATFORM_EXPORT("KERNEL32.dll", "GetUserDefaultLCID", &GetUserDefaultLCID);
PLATFORM_EXPORT("KERNEL32.dll", "GetSystemDefaultLCID", &GetSystemDefaultLCID);
PLATFORM_EXPORT("KERNEL32.dll", "GetUserDefaultLangID", &GetUserDefaultLangID);
PLATFORM_EXPORT("KERNEL32.dll", "GetSystemDefaultLangID", &GetSystemDefaultLangID);
PLATFORM_EXPORT("KERNEL32.dll", "GetUserDefaultUILanguage", &GetUserDefaultUILanguage);
PLATFORM_EXPORT("KERNEL32.dll", "GetSystemDefaultUILanguage", &GetSystemDefaultUILanguage);
PLATFORM_EXPORT("KERNEL32.dll", "GetThreadLocale", &GetThreadLocale);
PLATFORM_EXPORT("KERNEL32.dll", "SetThreadLocale", &SetThreadLocale);
PLATFORM_EXPORT("KERNEL32.dll", "IsValidLocale", &IsValidLocale);
PLATFORM_EXPORT("KERNEL32.dll", "ConvertDefaultLocale", &ConvertDefaultLocale);
PLATFORM_EXPORT("KERNEL32.dll", "GetLocaleInfoA", &GetLocaleInfoA);
PLATFORM_EXPORT("KERNEL32.dll", "GetLocaleInfoW", &GetLocaleInfoW);
