// C run-time conversions and comparisons with the platform's results.
#include <atomic>
#include "platform/base/crt.h"

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/base/format.h"

namespace {

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c; }
inline char Upper(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 32) : c; }

// The digits come out lowest first, so they are gathered in tmp and copied back in reverse: 26 in
// base 16 gives 'a', then '1', and ends as "1a". The caller's buffer must hold the digits, a
// possible sign and the terminator, up to 65 characters for a 64-bit value in base 2.
template <typename C>
C* UToA(unsigned long long v, bool negative, C* buffer, int radix) {
  if (!buffer) return buffer;
  if (radix < 2 || radix > 36) {
    buffer[0] = 0;
    return buffer;
  }
  char tmp[72];
  int n = 0;
  do {
    int d = (int)(v % (unsigned)radix);
    tmp[n++] = (char)(d < 10 ? '0' + d : 'a' + d - 10);
    v /= (unsigned)radix;
  } while (v);
  int k = 0;
  if (negative) buffer[k++] = '-';
  while (n) buffer[k++] = (C)tmp[--n];
  buffer[k] = 0;
  return buffer;
}

// Significant digits and decimal point position of |value| rounded to
// `count` digits (count <= 0 rounds to nothing) the way the run time does:
// 17 digits, then half away from zero.
struct Cvt {
  char digits[400];
  int len;
  // The value is 0.DIGITS times ten to the power decpt: 123.45 has 3, 0.5 has 0 and 0.05 has -1.
  int decpt;
};

void Digits17(double value, Cvt* c) {
  char tmp[40];
  std::snprintf(tmp, sizeof tmp, "%.16e", std::fabs(value));
  int n = 0;
  for (const char* p = tmp; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') c->digits[n++] = *p;
  c->len = n;
  // The printed form has one digit before the point and decpt counts from in front of it, hence
  // the extra 1: an exponent of 2 gives 3.
  c->decpt = std::atoi(std::strchr(tmp, 'e') + 1) + 1;
  if (value == 0) c->decpt = 0;
}

void RoundTo(Cvt* c, int keep) {
  if (keep < 0) {
    c->len = 0;
    return;
  }
  if (keep >= c->len) {
    while (c->len < keep && c->len < 350) c->digits[c->len++] = '0';
    return;
  }
  // Only the first dropped digit decides. For 9996 kept to 3 digits it is 6, the carry runs
  // through all three nines, and the result is 100 with decpt one higher.
  bool up = c->digits[keep] >= '5';
  c->len = keep;
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && c->digits[i] == '9') c->digits[i--] = '0';
  if (i >= 0) {
    c->digits[i]++;
  } else {
    // All nines: 1 followed by zeros, one place further left.
    if (c->len > 0) {
      c->digits[0] = '1';
      for (int k = 1; k < c->len; ++k) c->digits[k] = '0';
    } else {
      c->digits[0] = '1';
      c->len = 1;
    }
    c->decpt++;
  }
}

// Shared by _ecvt and _fcvt, so a result from either lasts only until the next call to either one
// on the same thread.
thread_local char t_cvtBuf[400];

}  // namespace

// Here count is the total of significant digits: 123.456 with count 4 gives "1235" and a decimal
// position of 3.
char* _ecvt(double value, int count, int* dec, int* sign) {
  if (count < 1) count = 1;
  if (count > 340) count = 340;
  Cvt c;
  Digits17(value, &c);
  if (value == 0) {
    for (int i = 0; i < count; ++i) t_cvtBuf[i] = '0';
    t_cvtBuf[count] = 0;
  } else {
    RoundTo(&c, count);
    std::memcpy(t_cvtBuf, c.digits, (size_t)count);
    t_cvtBuf[count] = 0;
  }
  if (dec) *dec = c.decpt;
  if (sign) *sign = std::signbit(value) ? 1 : 0;
  return t_cvtBuf;
}

// Here count is the number of digits after the point, so the number kept depends on the size of
// the value: 3.14159 with count 2 has decpt 1, keeps 3 digits and gives "314".
char* _fcvt(double value, int count, int* dec, int* sign) {
  if (count < 0) count = 0;
  if (count > 300) count = 300;
  Cvt c;
  Digits17(value, &c);
  int keep = value == 0 ? 0 : c.decpt + count;
  if (value == 0) {
    c.len = 0;
    for (int i = 0; i < count; ++i) c.digits[c.len++] = '0';
  } else if (keep <= 0) {
    // Rounds to zero, or up to a single unit in the last place.
    bool up = keep == 0 && c.digits[0] >= '5';
    c.len = 0;
    if (up) {
      // 0.006 with count 2 has decpt -2, so keep is 0 and the leading 6 rounds up to "1" with
      // decpt -1, which is 0.01.
      c.digits[c.len++] = '1';
      c.decpt = -count + 1;
    } else {
      for (int i = 0; i < count; ++i) c.digits[c.len++] = '0';
      c.decpt = -count;
    }
  } else {
    RoundTo(&c, keep);
  }
  if (c.len > 399) c.len = 399;
  std::memcpy(t_cvtBuf, c.digits, (size_t)c.len);
  t_cvtBuf[c.len] = 0;
  if (dec) *dec = c.decpt;
  if (sign) *sign = std::signbit(value) ? 1 : 0;
  return t_cvtBuf;
}

namespace {
int Fmt(char* buf, size_t cap, const char* fmt, ...) {
  va_list a;
  va_start(a, fmt);
  int n = platform::VFormat(buf, cap, fmt, a);
  va_end(a);
  return n;
}
}  // namespace

char* _gcvt(double value, int digits, char* buffer) {
  if (!buffer) return buffer;
  if (digits < 1) digits = 1;
  if (digits > 40) digits = 40;
  char tmp[128];
  // Has to come before Digits17, which looks for an 'e' that the text of an infinity or NaN lacks.
  if (std::isnan(value) || std::isinf(value)) {
    std::strcpy(buffer, std::isnan(value) ? "1.#QNAN" : value < 0 ? "-1.#INF" : "1.#INF");
    return buffer;
  }
  Cvt c;
  Digits17(value, &c);
  // The exponent of the leading digit: 0.5 gives -1 and stays fixed, 0.05 gives -2 and takes the
  // exponent form, as does 1234 with 3 digits. Zero is given -1 so that it stays fixed.
  int magnitude = value == 0 ? -1 : c.decpt - 1;
  if (magnitude < -1 || magnitude > digits - 1)
    Fmt(tmp, sizeof tmp, "%.*e", digits - 1, value);
  else
    Fmt(tmp, sizeof tmp, "%.*f", digits - (value == 0 ? 0 : c.decpt), value);
  // Trailing zeros of the fraction go; the point itself stays ("100.").
  // With no fraction digits at all there is no point ("12" for 2 digits).
  char* dot = std::strchr(tmp, '.');
  if (dot) {
    char* e = std::strchr(dot, 'e');
    char* end = e ? e : dot + std::strlen(dot);
    char* q = end;
    while (q > dot + 1 && q[-1] == '0') --q;
    // Closes the gap by moving the exponent, or just the terminator, down over the zeros:
    // "1.500e+010" becomes "1.5e+010". The two ranges may overlap.
    std::memmove(q, end, std::strlen(end) + 1);
  }
  std::strcpy(buffer, tmp);
  return buffer;
}

// The magnitude is taken in 64-bit unsigned arithmetic, so the smallest int, whose positive
// counterpart does not fit an int, converts too.
char* _itoa(int value, char* buffer, int radix) {
  // Negative only in base 10; other bases show the two's complement.
  if (radix == 10 && value < 0) return UToA(0ULL - (unsigned long long)(long long)value, true, buffer, radix);
  // The cast to unsigned comes before the widening to 64 bits, so -1 in base 16 is the eight
  // digits "ffffffff".
  return UToA((unsigned)value, false, buffer, radix);
}

char* _ltoa(LONG value, char* buffer, int radix) { return _itoa(value, buffer, radix); }
char* _ultoa(ULONG value, char* buffer, int radix) { return UToA(value, false, buffer, radix); }

char* _i64toa(long long value, char* buffer, int radix) {
  if (radix == 10 && value < 0) return UToA(0ULL - (unsigned long long)value, true, buffer, radix);
  return UToA((unsigned long long)value, false, buffer, radix);
}

char* _ui64toa(unsigned long long value, char* buffer, int radix) { return UToA(value, false, buffer, radix); }

long long _atoi64(const char* str) { return str ? std::strtoll(str, nullptr, 10) : 0; }
long long _strtoi64(const char* str, char** endptr, int base) { return std::strtoll(str, endptr, base); }
unsigned long long _strtoui64(const char* str, char** endptr, int base) { return std::strtoull(str, endptr, base); }

int _stricmp(const char* a, const char* b) {
  // A null sorts before any string, even an empty one, and two nulls are equal.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  // Folds to lower case before comparing, so '_' sorts before letters.
  for (;; ++a, ++b) {
    unsigned char ca = (unsigned char)Lower(*a), cb = (unsigned char)Lower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

int _strnicmp(const char* a, const char* b, size_t count) {
  if (!count) return 0;
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  for (size_t i = 0; i < count; ++i) {
    unsigned char ca = (unsigned char)Lower(a[i]), cb = (unsigned char)Lower(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
  return 0;
}

int _strcmpi(const char* a, const char* b) { return _stricmp(a, b); }

// Unlike the string versions it does not stop at a zero byte; all count bytes are compared unless
// a difference ends it earlier.
int _memicmp(const void* a, const void* b, size_t count) {
  const char* x = (const char*)a;
  const char* y = (const char*)b;
  for (size_t i = 0; i < count; ++i) {
    unsigned char ca = (unsigned char)Lower(x[i]), cb = (unsigned char)Lower(y[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

char* _strupr(char* str) {
  for (char* p = str; p && *p; ++p) *p = Upper(*p);
  return str;
}

char* _strlwr(char* str) {
  for (char* p = str; p && *p; ++p) *p = Lower(*p);
  return str;
}

char* _strrev(char* str) {
  if (!str) return str;
  size_t n = std::strlen(str);
  for (size_t i = 0; i < n / 2; ++i) {
    char t = str[i];
    str[i] = str[n - 1 - i];
    str[n - 1 - i] = t;
  }
  return str;
}

char* _strdup(const char* str) { return str ? strdup(str) : nullptr; }

char* _strset(char* str, int c) {
  for (char* p = str; p && *p; ++p) *p = (char)c;
  return str;
}

char* _strnset(char* str, int c, size_t count) {
  for (size_t i = 0; str && i < count && str[i]; ++i) str[i] = (char)c;
  return str;
}

// ---- lstr* ------------------------------------------------------------------------

namespace {
template <typename C>
size_t Len(const C* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// A null counts as an empty string here, whereas _stricmp puts it before one. Characters are
// ordered by their unsigned value.
template <typename C>
int Cmp(const C* a, const C* b, bool fold) {
  static const C empty[1] = {0};
  if (!a) a = empty;
  if (!b) b = empty;
  for (;; ++a, ++b) {
    unsigned ca = (unsigned)(std::make_unsigned_t<C>)*a, cb = (unsigned)(std::make_unsigned_t<C>)*b;
    if (fold) {
      if (ca >= 'A' && ca <= 'Z') ca += 32;
      if (cb >= 'A' && cb <= 'Z') cb += 32;
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

template <typename C>
C* CopyN(C* dst, const C* src, int max) {
  if (!dst || !src || max <= 0) return dst;
  int i = 0;
  // max includes the terminator: "hello" with max 4 becomes "hel". The bound is tested before src
  // is read.
  for (; i < max - 1 && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}
}  // namespace

int lstrlenA(LPCSTR s) { return s ? (int)Len(s) : 0; }
int lstrlenW(LPCWSTR s) { return s ? (int)Len(s) : 0; }

LPSTR lstrcpyA(LPSTR d, LPCSTR s) {
  if (!d || !s) return nullptr;
  return std::strcpy(d, s);
}

LPWSTR lstrcpyW(LPWSTR d, LPCWSTR s) {
  if (!d || !s) return nullptr;
  size_t n = Len(s);
  std::memmove(d, s, (n + 1) * sizeof(WCHAR));
  return d;
}

LPSTR lstrcpynA(LPSTR d, LPCSTR s, int iMaxLength) { return CopyN(d, s, iMaxLength); }
LPWSTR lstrcpynW(LPWSTR d, LPCWSTR s, int iMaxLength) { return CopyN(d, s, iMaxLength); }

LPSTR lstrcatA(LPSTR d, LPCSTR s) {
  if (!d || !s) return nullptr;
  return std::strcat(d, s);
}

LPWSTR lstrcatW(LPWSTR d, LPCWSTR s) {
  if (!d || !s) return nullptr;
  lstrcpyW(d + Len(d), s);
  return d;
}

namespace {
// Null until SetStringCompare is called; the lstrcmp functions then fall back to CmpMb and Cmp.
std::atomic<platform::AnsiCompareFn> g_ansiCompare{nullptr};
std::atomic<platform::WideCompareFn> g_wideCompare{nullptr};

// Without the locale: whole characters in code-page order, ASCII letters
// folded when asked, so a trail byte that happens to be a letter never
// matches another character's.
int CmpMb(const char* a, const char* b, bool fold) {
  static const char empty[1] = {0};
  if (!a) a = empty;
  if (!b) b = empty;
  for (;;) {
    unsigned ca = (unsigned char)*a, cb = (unsigned char)*b;
    // A lead byte and its trail byte form one 16-bit value, so 0xB0 0x41 is 0xB041 and stays out
    // of the 'A' to 'Z' fold below. A lead byte right before the terminator counts as a single
    // byte, which keeps the walk from passing the end.
    if (ca >= 0x81 && ca <= 0xFE && a[1]) ca = ca << 8 | (unsigned char)a[1];
    if (cb >= 0x81 && cb <= 0xFE && b[1]) cb = cb << 8 | (unsigned char)b[1];
    if (fold) {
      if (ca >= 'A' && ca <= 'Z') ca += 32;
      if (cb >= 'A' && cb <= 'Z') cb += 32;
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
    // Both values are equal here, and folding only touches values below 0x5B, so the value still
    // tells the width.
    a += ca > 0xFF ? 2 : 1;
    b += cb > 0xFF ? 2 : 1;
  }
}
}  // namespace

namespace platform {
// Passing null brings back the built-in comparison.
void SetStringCompare(AnsiCompareFn ansi, WideCompareFn wide) {
  g_ansiCompare.store(ansi);
  g_wideCompare.store(wide);
}
}  // namespace platform

int lstrcmpA(LPCSTR a, LPCSTR b) {
  // Loaded once, so the test and the call see the same pointer even if it is replaced meanwhile.
  auto fn = g_ansiCompare.load();
  return fn ? fn(a, b, false) : CmpMb(a, b, false);
}
int lstrcmpW(LPCWSTR a, LPCWSTR b) {
  auto fn = g_wideCompare.load();
  return fn ? fn(a, b, false) : Cmp(a, b, false);
}
int lstrcmpiA(LPCSTR a, LPCSTR b) {
  auto fn = g_ansiCompare.load();
  return fn ? fn(a, b, true) : CmpMb(a, b, true);
}
int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  auto fn = g_wideCompare.load();
  return fn ? fn(a, b, true) : Cmp(a, b, true);
}
