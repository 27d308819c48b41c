// The C run time's behaviours where the platform's differs from glibc:
// number <-> text conversions (_gcvt keeps the trailing '.', three-digit
// exponents), case-insensitive comparison and case mapping (ASCII only),
// and the lstr* family.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

char* _gcvt(double value, int digits, char* buffer);
// Digits only, no point or sign; the result lives in a per-thread buffer
// that the next call overwrites.
char* _ecvt(double value, int count, int* dec, int* sign);
char* _fcvt(double value, int count, int* dec, int* sign);
char* _itoa(int value, char* buffer, int radix);
char* _ltoa(LONG value, char* buffer, int radix);
char* _ultoa(ULONG value, char* buffer, int radix);
char* _i64toa(long long value, char* buffer, int radix);
char* _ui64toa(unsigned long long value, char* buffer, int radix);
long long _atoi64(const char* str);
long long _strtoi64(const char* str, char** endptr, int base);
unsigned long long _strtoui64(const char* str, char** endptr, int base);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
int _strcmpi(const char* a, const char* b);
int _memicmp(const void* a, const void* b, size_t count);
char* _strupr(char* str);
char* _strlwr(char* str);
char* _strrev(char* str);
char* _strdup(const char* str);
char* _strset(char* str, int c);
char* _strnset(char* str, int c, size_t count);
#define stricmp _stricmp
#define strnicmp _strnicmp
#define strcmpi _strcmpi
#define memicmp _memicmp
#define strupr _strupr
#define strlwr _strlwr
#define strrev _strrev
#define itoa _itoa
#define ltoa _ltoa
#define ultoa _ultoa

// lstr*: null pointers are tolerated (length 0, no copy) as the platform
// does. lstrcpyn copies at most iMaxLength-1 characters and always
// terminates. lstrcmpi compares ASCII letters without case.
int lstrlenA(LPCSTR lpString);
int lstrlenW(LPCWSTR lpString);
LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
LPWSTR lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2);
LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength);
LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2);
LPWSTR lstrcatW(LPWSTR lpString1, LPCWSTR lpString2);
int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2);
int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);
int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2);
#define lstrlen lstrlenA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
// lstrcmp and lstrcmpi order as the user's locale does once the locale
// library is linked (it installs its comparison here); without it they
// compare whole characters in code-page order.
namespace platform {
using AnsiCompareFn = int (*)(LPCSTR, LPCSTR, bool ignoreCase);
using WideCompareFn = int (*)(LPCWSTR, LPCWSTR, bool ignoreCase);
void SetStringCompare(AnsiCompareFn ansi, WideCompareFn wide);
}  // namespace platform

#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
