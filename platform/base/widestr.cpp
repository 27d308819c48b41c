// Wide-string functions over WCHAR. Numbers parse through the narrow
// routines after an ASCII copy, which is all a number can contain.
#include "platform/base/widestr.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/base/crt.h"
#include "platform/base/mbcs.h"

size_t wcslen(const WCHAR* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

size_t wcsnlen(const WCHAR* s, size_t maxlen) {
  size_t n = 0;
  while (n < maxlen && s[n]) ++n;
  return n;
}

WCHAR* wcscpy(WCHAR* dest, const WCHAR* src) {
  // The length is taken before anything moves and memmove allows overlap, so src may lie inside
  // dest; wcscat(s, s) depends on this.
  std::memmove(dest, src, (wcslen(src) + 1) * sizeof(WCHAR));
  return dest;
}

// Fills exactly count units: a short source is padded with zeros, and one of count units or more
// leaves dest without a terminator.
WCHAR* wcsncpy(WCHAR* dest, const WCHAR* src, size_t count) {
  size_t i = 0;
  for (; i < count && src[i]; ++i) dest[i] = src[i];
  for (; i < count; ++i) dest[i] = 0;
  return dest;
}

WCHAR* wcscat(WCHAR* dest, const WCHAR* src) {
  wcscpy(dest + wcslen(dest), src);
  return dest;
}

WCHAR* wcsncat(WCHAR* dest, const WCHAR* src, size_t count) {
  WCHAR* d = dest + wcslen(dest);
  size_t i = 0;
  for (; i < count && src[i]; ++i) d[i] = src[i];
  // Written on every path, so dest needs room for count + 1 units after its current text.
  d[i] = 0;
  return dest;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b ? 0 : (*a < *b ? -1 : 1);
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    // Both strings end here; going on would read past their terminators.
    if (!a[i]) return 0;
  }
  return 0;
}

WCHAR* wcschr(const WCHAR* s, WCHAR c) {
  for (;; ++s) {
    // Tested before the terminator check, so looking for 0 returns the terminator's position.
    if (*s == c) return (WCHAR*)s;
    if (!*s) return nullptr;
  }
}

WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
  const WCHAR* r = nullptr;
  for (;; ++s) {
    if (*s == c) r = s;
    if (!*s) return (WCHAR*)r;
  }
}

WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub) {
  if (!*sub) return (WCHAR*)s;
  size_t n = wcslen(sub);
  for (; *s; ++s)
    if (*s == *sub && wcsncmp(s, sub, n) == 0) return (WCHAR*)s;
  return nullptr;
}

WCHAR* wcspbrk(const WCHAR* s, const WCHAR* set) {
  for (; *s; ++s)
    for (const WCHAR* t = set; *t; ++t)
      if (*s == *t) return (WCHAR*)s;
  return nullptr;
}

size_t wcsspn(const WCHAR* s, const WCHAR* set) {
  size_t n = 0;
  for (; s[n]; ++n) {
    const WCHAR* t = set;
    while (*t && *t != s[n]) ++t;
    // t reached the end of the set, so s[n] is not in it.
    if (!*t) break;
  }
  return n;
}

size_t wcscspn(const WCHAR* s, const WCHAR* set) {
  size_t n = 0;
  for (; s[n]; ++n) {
    const WCHAR* t = set;
    while (*t && *t != s[n]) ++t;
    if (*t) break;
  }
  return n;
}

namespace {
// ASCII copy of the leading part of s that a number could use, with the
// map back to WCHAR positions (one to one).
size_t AsciiPrefix(const WCHAR* s, char* buf, size_t cap) {
  size_t i = 0;
  // Keeps one place for the terminator, so a 128-byte buffer takes at most 127 characters.
  // Stopping at the first non-ASCII unit is what makes offsets in the copy equal offsets in s.
  while (i + 1 < cap && s[i] && s[i] < 0x80) {
    buf[i] = (char)s[i];
    ++i;
  }
  buf[i] = 0;
  return i;
}
}  // namespace

LONG wcstol(const WCHAR* s, WCHAR** end, int base) {
  char buf[128];
  AsciiPrefix(s, buf, sizeof buf);
  char* e = nullptr;
  long long v = std::strtoll(buf, &e, base);
  // "0x1F" followed by a non-ASCII character stops at offset 4 in the copy, which is also offset 4
  // in s.
  if (end) *end = (WCHAR*)s + (e - buf);
  // LONG has 32 bits although strtoll yields 64, and LONG_MAX may be the wider one of the host, so
  // the clamp rests on INT32_MAX. 99999999999 becomes 2147483647.
  if (v > LONG_MAX || v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return (LONG)v;
}

ULONG wcstoul(const WCHAR* s, WCHAR** end, int base) {
  char buf[128];
  AsciiPrefix(s, buf, sizeof buf);
  char* e = nullptr;
  unsigned long long v = std::strtoull(buf, &e, base);
  if (end) *end = (WCHAR*)s + (e - buf);
  // strtoull accepts a minus sign and negates, so "-1" arrives as 2^64 - 1 and would pass for an
  // overflow. The sign is found again here, past the same white space that strtoull skips.
  const char* p = buf;
  while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
  bool neg = *p == '-';
  if (!neg && v > UINT32_MAX) return UINT32_MAX;
  if (neg && (long long)v < INT32_MIN) return UINT32_MAX;
  // For "-1" the low 32 bits give 0xFFFFFFFF.
  return (ULONG)v;
}

double wcstod(const WCHAR* s, WCHAR** end) {
  char buf[128];
  AsciiPrefix(s, buf, sizeof buf);
  char* e = nullptr;
  double v = std::strtod(buf, &e);
  if (end) *end = (WCHAR*)s + (e - buf);
  return v;
}

namespace platform {
bool IsWideSpace(WCHAR c) { return c == ' ' || (c >= 9 && c <= 13) || c == 0xA0 || c == 0x3000; }
bool IsWideDigit(WCHAR c) { return c >= '0' && c <= '9'; }
bool IsWideAlpha(WCHAR c) { return IsCharAlphaW(c) != FALSE; }
}  // namespace platform

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
  // Folds to lower case, as the run time does.
  for (;; ++a, ++b) {
    // Folding down and not up matters for order: '_' (0x5F) sorts before 'a' but would sort after
    // 'A'.
    WCHAR ca = platform::WideToLower(*a), cb = platform::WideToLower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    WCHAR ca = platform::WideToLower(a[i]), cb = platform::WideToLower(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
  return 0;
}

WCHAR* _wcsupr(WCHAR* s) {
  // A null s skips the loop and comes back as null.
  for (WCHAR* p = s; p && *p; ++p) *p = platform::WideToUpper(*p);
  return s;
}

WCHAR* _wcslwr(WCHAR* s) {
  for (WCHAR* p = s; p && *p; ++p) *p = platform::WideToLower(*p);
  return s;
}

WCHAR* _wcsrev(WCHAR* s) {
  if (!s) return s;
  size_t n = wcslen(s);
  for (size_t i = 0; i < n / 2; ++i) {
    WCHAR t = s[i];
    s[i] = s[n - 1 - i];
    s[n - 1 - i] = t;
  }
  return s;
}

WCHAR* _wcsdup(const WCHAR* s) {
  if (!s) return nullptr;
  size_t n = (wcslen(s) + 1) * sizeof(WCHAR);
  // The caller releases the copy with free.
  auto* d = (WCHAR*)std::malloc(n);
  if (d) std::memcpy(d, s, n);
  return d;
}

// Values outside 32 bits clamp in wcstol; null gives 0.
int _wtoi(const WCHAR* s) { return s ? (int)wcstol(s, nullptr, 10) : 0; }
LONG _wtol(const WCHAR* s) { return s ? wcstol(s, nullptr, 10) : 0; }

long long _wtoi64(const WCHAR* s) {
  if (!s) return 0;
  char buf[128];
  AsciiPrefix(s, buf, sizeof buf);
  // Clamps at the 64-bit limits, which strtoll does itself.
  return std::strtoll(buf, nullptr, 10);
}

double _wtof(const WCHAR* s) { return s ? wcstod(s, nullptr) : 0; }

namespace {
WCHAR* Widen(const char* src, WCHAR* dst) {
  size_t i = 0;
  // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended.
  for (; src[i]; ++i) dst[i] = (WCHAR)(unsigned char)src[i];
  dst[i] = 0;
  return dst;
}
}  // namespace

WCHAR* _itow(int value, WCHAR* buffer, int radix) {
  // Enough for 64 binary digits, a sign and the terminator, which covers the 64-bit versions below
  // as well.
  char tmp[72];
  // A null buffer comes back without any conversion.
  return buffer ? Widen(_itoa(value, tmp, radix), buffer) : buffer;
}
WCHAR* _ltow(LONG value, WCHAR* buffer, int radix) {
  char tmp[72];
  return buffer ? Widen(_ltoa(value, tmp, radix), buffer) : buffer;
}
WCHAR* _ultow(ULONG value, WCHAR* buffer, int radix) {
  char tmp[72];
  return buffer ? Widen(_ultoa(value, tmp, radix), buffer) : buffer;
}
WCHAR* _i64tow(long long value, WCHAR* buffer, int radix) {
  char tmp[72];
  return buffer ? Widen(_i64toa(value, tmp, radix), buffer) : buffer;
}
WCHAR* _ui64tow(unsigned long long value, WCHAR* buffer, int radix) {
  char tmp[72];
  return buffer ? Widen(_ui64toa(value, tmp, radix), buffer) : buffer;
}
