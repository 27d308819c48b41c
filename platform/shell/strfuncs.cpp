// The string helpers, stepping whole characters of code page 936 so a trail
// byte never matches an ASCII letter or separator.
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/format.h"
#include "platform/base/mbcs.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/registry.h"
#include "platform/locale/locale.h"
#include "platform/shell/shlwapi.h"

namespace {

using platform::MbCharLen;

// The character at p as lead << 8 | trail, or the byte.
unsigned CharAt(const char* p, size_t n) {
  // The casts keep bytes above 0x7F from being sign-extended. A character of bytes 0xB0 0xA1
  // becomes 0xB0A1, the form in which a caller packs wMatch for StrChrA.
  return n == 2 ? ((unsigned char)p[0] << 8 | (unsigned char)p[1]) : (unsigned char)p[0];
}

// Only A to Z change, so 'A' (0x41) becomes 0x61; accented and double-byte letters keep their
// case.
unsigned FoldAscii(unsigned c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Whether `needle` starts at `p`, comparing whole characters.
bool StartsWith(const char* p, const char* needle, bool fold) {
  // An empty needle would match anywhere; Find turns it away before calling here.
  while (*needle) {
    if (!*p) return false;
    size_t n = MbCharLen(p), m = MbCharLen(needle);
    // Characters of different lengths cannot be equal, and stepping on would put the two pointers
    // out of step.
    if (n != m) return false;
    unsigned a = CharAt(p, n), b = CharAt(needle, m);
    if (fold && n == 1) a = FoldAscii(a), b = FoldAscii(b);
    if (a != b) return false;
    p += n;
    needle += m;
  }
  return true;
}

LPSTR Find(LPCSTR hay, LPCSTR needle, bool fold) {
  // An empty needle finds nothing, rather than matching at the start of the text.
  if (!hay || !needle || !*needle) return nullptr;
  // Matches are tried at character starts only, so a trail byte 0x61 is never found as 'a'.
  for (const char* p = hay; *p; p += MbCharLen(p))
    if (StartsWith(p, needle, fold)) return const_cast<LPSTR>(p);
  return nullptr;
}

bool InSet(unsigned c, const char* set) {
  for (const char* s = set; *s; s += MbCharLen(s))
    if (CharAt(s, MbCharLen(s)) == c) return true;
  return false;
}

// Bytes taken by the first `count` characters of s.
int BytesOfChars(const char* s, int count) {
  const char* p = s;
  // Stops at the terminator, so a count past the end gives the whole length. Two characters of "a"
  // followed by a hanzi take 1 + 2 = 3 bytes.
  for (int i = 0; i < count && *p; ++i) p += MbCharLen(p);
  return (int)(p - s);
}

}  // namespace

int StrCmpIA(LPCSTR psz1, LPCSTR psz2) {
  // CompareStringA answers 1, 2 or 3 for less, equal or greater; taking off 2 gives -1, 0 or 1. A
  // null string compares as an empty one.
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, psz1 ? psz1 : "", -1, psz2 ? psz2 : "", -1) - 2;
}

int StrCmpNIA(LPCSTR psz1, LPCSTR psz2, int nChar) {
  if (nChar <= 0) return 0;
  const char* a = psz1 ? psz1 : "";
  const char* b = psz2 ? psz2 : "";
  // nChar counts characters but CompareStringA takes lengths in bytes, so each side is measured on
  // its own.
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, BytesOfChars(a, nChar), b, BytesOfChars(b, nChar)) -
         2;
}

// Case folding here covers ASCII only, while StrCmpIA leaves it to the locale's comparison.
LPSTR StrStrIA(LPCSTR pszFirst, LPCSTR pszSrch) { return Find(pszFirst, pszSrch, true); }
LPSTR StrStrA(LPCSTR pszFirst, LPCSTR pszSrch) { return Find(pszFirst, pszSrch, false); }

LPSTR StrChrA(LPCSTR pszStart, WORD wMatch) {
  if (!pszStart) return nullptr;
  // The loop ends at the terminator, so a wMatch of 0 is never found.
  for (const char* p = pszStart; *p; p += MbCharLen(p))
    if (CharAt(p, MbCharLen(p)) == wMatch) return const_cast<LPSTR>(p);
  return nullptr;
}

LPSTR StrRChrA(LPCSTR pszStart, LPCSTR pszEnd, WORD wMatch) {
  if (!pszStart) return nullptr;
  if (!pszEnd) pszEnd = pszStart + std::strlen(pszStart);
  const char* found = nullptr;
  // Scans forward and keeps the latest match, because stepping back through double-byte text
  // cannot tell a trail byte from a lead byte.
  for (const char* p = pszStart; p < pszEnd && *p; p += MbCharLen(p))
    if (CharAt(p, MbCharLen(p)) == wMatch) found = p;
  return const_cast<LPSTR>(found);
}

BOOL StrTrimA(LPSTR psz, LPCSTR pszTrimChars) {
  if (!psz || !pszTrimChars) return FALSE;
  char* start = psz;
  while (*start && InSet(CharAt(start, MbCharLen(start)), pszTrimChars)) start += MbCharLen(start);
  char* end = start;  // just after the last character kept
  // Only kept characters move `end`, so inner trim characters stay. Trimming spaces from "  a b "
  // leaves start at 2, end at 5 and 3 bytes to keep; a string made up of trim characters keeps 0.
  for (char* p = start; *p; p += MbCharLen(p))
    if (!InSet(CharAt(p, MbCharLen(p)), pszTrimChars)) end = p + MbCharLen(p);
  size_t keep = (size_t)(end - start);
  // Must be worked out before the move below overwrites the text it looks at.
  bool trimmed = start != psz || start[keep] != 0;
  // Source and target overlap, which memcpy does not allow.
  std::memmove(psz, start, keep);
  psz[keep] = 0;
  return trimmed ? TRUE : FALSE;
}

int StrToIntA(LPCSTR pszSrc) {
  if (!pszSrc) return 0;
  const char* p = pszSrc;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  unsigned v = 0;  // wraps as the platform's does
  while (*p >= '0' && *p <= '9') v = v * 10 + (unsigned)(*p++ - '0');
  // Negating as unsigned avoids signed overflow, so "-2147483648" comes out as the smallest int.
  return negative ? (int)(0u - v) : (int)v;
}

int wvnsprintfA(LPSTR pszDest, int cchDest, LPCSTR pszFmt, va_list arglist) {
  if (!pszDest || cchDest <= 0) return -1;
  if (!pszFmt) {
    pszDest[0] = 0;
    return -1;
  }
  int n = platform::VFormat(pszDest, (size_t)cchDest, pszFmt, arglist, platform::kFormatWsprintf);
  if (n < 0) {
    pszDest[0] = 0;
    return -1;
  }
  // The return value never exceeds what fits beside the terminator: with cchDest 8, a count of 12
  // is returned as 7.
  return n < cchDest ? n : cchDest - 1;
}

int wnsprintfA(LPSTR pszDest, int cchDest, LPCSTR pszFmt, ...) {
  va_list args;
  va_start(args, pszFmt);
  int n = wvnsprintfA(pszDest, cchDest, pszFmt, args);
  va_end(args);
  return n;
}

// The A names are published; the plain names in shlwapi.h are macros for them.
PLATFORM_EXPORT("shlwapi.dll", "StrCmpIA", &StrCmpIA);
PLATFORM_EXPORT("shlwapi.dll", "StrCmpNIA", &StrCmpNIA);
PLATFORM_EXPORT("shlwapi.dll", "StrStrIA", &StrStrIA);
PLATFORM_EXPORT("shlwapi.dll", "StrStrA", &StrStrA);
PLATFORM_EXPORT("shlwapi.dll", "StrChrA", &StrChrA);
PLATFORM_EXPORT("shlwapi.dll", "StrRChrA", &StrRChrA);
PLATFORM_EXPORT("shlwapi.dll", "StrTrimA", &StrTrimA);
PLATFORM_EXPORT("shlwapi.dll", "StrToIntA", &StrToIntA);
PLATFORM_EXPORT("shlwapi.dll", "wnsprintfA", &wnsprintfA);
PLATFORM_EXPORT("shlwapi.dll", "wvnsprintfA", &wvnsprintfA);
// The registry helper lives with the registry; the shell library publishes
// it under its own module.
PLATFORM_EXPORT("shlwapi.dll", "SHDeleteKeyA", &SHDeleteKeyA);
PLATFORM_EXPORT("shlwapi.dll", "SHDeleteKeyW", &SHDeleteKeyW);
