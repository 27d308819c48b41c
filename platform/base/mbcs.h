// Multi-byte (double-byte) text in the ANSI code page 936: lead bytes are
// 0x81..0xFE, and a trail byte (0x40..0xFE) may look like an ASCII letter or
// a backslash, so every walk through narrow text steps whole characters.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

namespace platform {
inline bool IsGbkLead(unsigned char c) noexcept { return c >= 0x81 && c <= 0xFE; }
inline bool IsGbkTrail(unsigned char c) noexcept { return c >= 0x40 && c <= 0xFE && c != 0x7F; }
// Bytes of the character at p (0 at the terminator); a lead byte followed by
// the terminator counts as one byte so nothing walks past the end.
inline size_t MbCharLen(const char* p) noexcept {
  unsigned char c = (unsigned char)*p;
  if (c == 0) return 0;
  if (IsGbkLead(c) && p[1] != 0) return 2;
  return 1;
}
// Start of the character that contains byte index `pos` of s, scanning from
// the start (the only reliable way in a double-byte string).
size_t MbCharStart(const char* s, size_t pos) noexcept;
// Case mapping of one UTF-16 unit (ASCII, Latin, Greek, Cyrillic, full-width).
WCHAR WideToUpper(WCHAR c);
WCHAR WideToLower(WCHAR c);
}  // namespace platform

BOOL IsDBCSLeadByte(BYTE TestChar);
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);
LPSTR CharNextA(LPCSTR lpsz);
LPSTR CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent);
LPSTR CharNextExA(WORD CodePage, LPCSTR lpCurrentChar, DWORD dwFlags);
LPSTR CharPrevExA(WORD CodePage, LPCSTR lpStart, LPCSTR lpCurrentChar, DWORD dwFlags);
LPWSTR CharNextW(LPCWSTR lpsz);
LPWSTR CharPrevW(LPCWSTR lpszStart, LPCWSTR lpszCurrent);
// A pointer whose high bits are zero is a single character (in the low
// word), converted and returned the same way, as the platform does.
LPSTR CharUpperA(LPSTR lpsz);
LPSTR CharLowerA(LPSTR lpsz);
DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength);
DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength);
LPWSTR CharUpperW(LPWSTR lpsz);
LPWSTR CharLowerW(LPWSTR lpsz);
DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength);
DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength);
BOOL IsCharAlphaA(CHAR ch);
BOOL IsCharAlphaNumericA(CHAR ch);
BOOL IsCharUpperA(CHAR ch);
BOOL IsCharLowerA(CHAR ch);
BOOL IsCharAlphaW(WCHAR ch);
BOOL IsCharAlphaNumericW(WCHAR ch);
BOOL IsCharUpperW(WCHAR ch);
BOOL IsCharLowerW(WCHAR ch);

#define CharNext CharNextA
#define CharPrev CharPrevA
#define CharNextEx CharNextExA
#define CharPrevEx CharPrevExA
#define CharUpper CharUpperA
#define CharLower CharLowerA
#define CharUpperBuff CharUpperBuffA
#define CharLowerBuff CharLowerBuffA
#define IsCharAlpha IsCharAlphaA
#define IsCharAlphaNumeric IsCharAlphaNumericA
#define IsCharUpper IsCharUpperA
#define IsCharLower IsCharLowerA

// The C run time's multi-byte string functions (code page 936). A multi-byte
// character value is lead << 8 | trail.
int _ismbblead(unsigned int c);
int _ismbbtrail(unsigned int c);
int _ismbslead(const unsigned char* str, const unsigned char* current);
int _ismbstrail(const unsigned char* str, const unsigned char* current);
size_t _mbclen(const unsigned char* c);
unsigned int _mbsnextc(const unsigned char* str);
void _mbccpy(unsigned char* dest, const unsigned char* src);
unsigned char* _mbsinc(const unsigned char* current);
unsigned char* _mbsdec(const unsigned char* start, const unsigned char* current);
unsigned char* _mbsninc(const unsigned char* str, size_t count);
size_t _mbslen(const unsigned char* str);
size_t _mbsnbcnt(const unsigned char* str, size_t count);
size_t _mbsnccnt(const unsigned char* str, size_t nbytes);
unsigned char* _mbschr(const unsigned char* str, unsigned int c);
unsigned char* _mbsrchr(const unsigned char* str, unsigned int c);
unsigned char* _mbsstr(const unsigned char* str, const unsigned char* sub);
unsigned char* _mbspbrk(const unsigned char* str, const unsigned char* set);
size_t _mbsspn(const unsigned char* str, const unsigned char* set);
size_t _mbscspn(const unsigned char* str, const unsigned char* set);
unsigned char* _mbstok(unsigned char* str, const unsigned char* delim);
int _mbscmp(const unsigned char* a, const unsigned char* b);
int _mbsicmp(const unsigned char* a, const unsigned char* b);
int _mbsncmp(const unsigned char* a, const unsigned char* b, size_t count);  // count in characters
int _mbsnicmp(const unsigned char* a, const unsigned char* b, size_t count);
int _mbsnbcmp(const unsigned char* a, const unsigned char* b, size_t count);  // count in bytes
int _mbsnbicmp(const unsigned char* a, const unsigned char* b, size_t count);
unsigned char* _mbsupr(unsigned char* str);
unsigned char* _mbslwr(unsigned char* str);
unsigned char* _mbsrev(unsigned char* str);
// Copies at most count bytes, never the first half of a character; pads
// with NULs like strncpy.
unsigned char* _mbsnbcpy(unsigned char* dest, const unsigned char* src, size_t count);
unsigned char* _mbsnbcat(unsigned char* dest, const unsigned char* src, size_t count);
unsigned char* _mbsncpy(unsigned char* dest, const unsigned char* src, size_t count);  // count in characters
unsigned char* _mbscpy(unsigned char* dest, const unsigned char* src);
unsigned char* _mbscat(unsigned char* dest, const unsigned char* src);
unsigned char* _mbsdup(const unsigned char* str);
unsigned int _mbctoupper(unsigned int c);
unsigned int _mbctolower(unsigned int c);
int _ismbcspace(unsigned int c);
int _ismbcdigit(unsigned int c);
int _ismbcalpha(unsigned int c);
