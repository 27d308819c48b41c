// The printf engine with the platform's conventions, shared by CString,
// wsprintf and the C run time's _snprintf family: %ld/%lx are 32 bits, I64 /
// I32 / I prefixes, %s takes the function's own width and %S the other one,
// %hs/%ls pin the width, "(null)" for a null string, and floating output in
// the platform C run time's form (three-digit exponents, 17 significant
// digits then zeros, halves rounded away from zero). %n is refused.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/base/wintypes.h"

namespace platform {
enum FormatMode {
  kFormatCrt = 0,       // C run time: everything
  kFormatWsprintf = 1,  // wsprintf: no floating point, no %p width tricks
};
// Formats into buf (capacity `cap` characters including the terminator).
// Writes at most cap-1 characters and a terminator when cap > 0. Returns the
// length of the full output (without terminator), or -1 when the format is
// refused (%n).
int VFormat(char* buf, size_t cap, const char* fmt, va_list args, FormatMode mode = kFormatCrt);
int VFormat(WCHAR* buf, size_t cap, const WCHAR* fmt, va_list args, FormatMode mode = kFormatCrt);
}  // namespace platform

#define WSPRINTF_MAX 1024  // wsprintf's output cap, terminator included

int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...);
int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...);
int wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist);
int wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist);
#define wsprintf wsprintfA
#define wvsprintf wvsprintfA

// Truncated output: no terminator, result -1. Otherwise the length written;
// a terminator follows when there is room.
int _snprintf(char* buffer, size_t count, const char* format, ...);
int _vsnprintf(char* buffer, size_t count, const char* format, va_list argptr);
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list argptr);
// Length the output would need, without terminator.
int _scprintf(const char* format, ...);
int _vscprintf(const char* format, va_list argptr);
int _scwprintf(const WCHAR* format, ...);
// Secure forms: a too small buffer yields an empty string and -1.
int sprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, ...);
int vsprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, va_list argptr);
int swprintf_s(WCHAR* buffer, size_t sizeOfBuffer, const WCHAR* format, ...);
int vswprintf_s(WCHAR* buffer, size_t sizeOfBuffer, const WCHAR* format, va_list argptr);
// Count-limited wide sprintf on WCHAR, as the platform's swprintf with a
// count: -1 when the output does not fit (the buffer then holds a
// terminated prefix).
int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list argptr);
