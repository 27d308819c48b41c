// The C run time's wide-string functions over WCHAR (UTF-16), as overloads
// beside glibc's wchar_t ones (wchar_t is 32 bits here). Case mapping covers
// ASCII and the Latin-1 / full-width letters.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/base/wintypes.h"

size_t wcslen(const WCHAR* s);
size_t wcsnlen(const WCHAR* s, size_t maxlen);
WCHAR* wcscpy(WCHAR* dest, const WCHAR* src);
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, size_t count);
WCHAR* wcscat(WCHAR* dest, const WCHAR* src);
WCHAR* wcsncat(WCHAR* dest, const WCHAR* src, size_t count);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count);
WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub);
WCHAR* wcspbrk(const WCHAR* s, const WCHAR* set);
size_t wcsspn(const WCHAR* s, const WCHAR* set);
size_t wcscspn(const WCHAR* s, const WCHAR* set);
LONG wcstol(const WCHAR* s, WCHAR** end, int base);
ULONG wcstoul(const WCHAR* s, WCHAR** end, int base);
double wcstod(const WCHAR* s, WCHAR** end);
namespace platform {
WCHAR WideToUpper(WCHAR c);
WCHAR WideToLower(WCHAR c);
bool IsWideSpace(WCHAR c);
bool IsWideDigit(WCHAR c);
bool IsWideAlpha(WCHAR c);
template <typename T>
using IfWchar = std::enable_if_t<std::is_same_v<T, WCHAR>, int>;
}  // namespace platform
// Templates so that only a WCHAR argument picks them: int and wchar_t
// arguments keep going to the C library's wint_t forms without ambiguity.
template <typename T, platform::IfWchar<T> = 0>
inline WCHAR towupper(T c) { return platform::WideToUpper(c); }
template <typename T, platform::IfWchar<T> = 0>
inline WCHAR towlower(T c) { return platform::WideToLower(c); }
template <typename T, platform::IfWchar<T> = 0>
inline int iswspace(T c) { return platform::IsWideSpace(c) ? 1 : 0; }
template <typename T, platform::IfWchar<T> = 0>
inline int iswdigit(T c) { return platform::IsWideDigit(c) ? 1 : 0; }
template <typename T, platform::IfWchar<T> = 0>
inline int iswalpha(T c) { return platform::IsWideAlpha(c) ? 1 : 0; }
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);
WCHAR* _wcsupr(WCHAR* s);
WCHAR* _wcslwr(WCHAR* s);
WCHAR* _wcsrev(WCHAR* s);
WCHAR* _wcsdup(const WCHAR* s);
int _wtoi(const WCHAR* s);
LONG _wtol(const WCHAR* s);
long long _wtoi64(const WCHAR* s);
double _wtof(const WCHAR* s);
WCHAR* _itow(int value, WCHAR* buffer, int radix);
WCHAR* _ltow(LONG value, WCHAR* buffer, int radix);
WCHAR* _ultow(ULONG value, WCHAR* buffer, int radix);
WCHAR* _i64tow(long long value, WCHAR* buffer, int radix);
WCHAR* _ui64tow(unsigned long long value, WCHAR* buffer, int radix);
#define wcsicmp _wcsicmp
#define wcsnicmp _wcsnicmp
#define wcsupr _wcsupr
#define wcslwr _wcslwr
