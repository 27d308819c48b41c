// The printf engine. One template serves narrow and wide output; numbers
// are produced here rather than by glibc so that widths (%ld = 32 bits),
// pointers and floating text follow the platform's C run time.
#include "platform/base/format.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"

namespace {

// Collects output while counting it. n advances even when a character no longer fits, so it ends
// as the full length the text needed, which is how callers detect truncation or measure with no
// buffer. With cap 4 and terminate set, "abcde" stores "abc", leaves n at 5, and Finish puts the
// terminator in buf[3].
template <typename C>
struct Sink {
  C* buf;
  size_t cap;
  bool terminate = true;  // keep the last slot for the terminator
  size_t n = 0;
  void Put(C c) {
    // The reserve is added to n rather than subtracted from cap, because cap is unsigned and may
    // be 0.
    if (n + (terminate ? 1 : 0) < cap) buf[n] = c;
    ++n;
  }
  void Put(const char* s, size_t len) {
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended when C is
    // wider.
    for (size_t i = 0; i < len; ++i) Put((C)(unsigned char)s[i]);
  }
  void PutN(C c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  void Finish() {
    if (cap == 0 || !terminate) return;
    buf[n < cap ? n : cap - 1] = 0;
  }
};

// One parsed % directive. A prec of -1 means none was given, which differs from an explicit 0. The
// integer width lives in is64, apart from size, so 'l' can mark wide text without making integers
// 64 bits.
struct Directive {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  int prec = -1;
  enum Size { kDefault, kShort, kLong, kLongLong, kPtr, kWide } size = kDefault;
  bool is64 = false;
};

// Emits a number's text with its sign/prefix, padded to the width.
template <typename C>
void EmitNumber(Sink<C>& out, const Directive& sp, const char* prefix, const char* body, size_t bodyLen, bool zeroPadOk) {
  size_t plen = std::strlen(prefix);
  int total = (int)(plen + bodyLen);
  int pad = sp.width > total ? sp.width - total : 0;
  // Left alignment is tested first, so '-' overrides '0'.
  if (sp.left) {
    out.Put(prefix, plen);
    out.Put(body, bodyLen);
    out.PutN((C)' ', pad);
  } else if (sp.zero && zeroPadOk) {
    // The sign goes out before the zeros: -42 with "%06d" has a total of 3 and a pad of 3, giving
    // "-00042".
    out.Put(prefix, plen);
    out.PutN((C)'0', pad);
    out.Put(body, bodyLen);
  } else {
    out.PutN((C)' ', pad);
    out.Put(prefix, plen);
    out.Put(body, bodyLen);
  }
}

// Takes the magnitude and the sign separately, so the most negative 64-bit value needs no special
// case. The digits come out lowest first into tmp and are then copied in reverse behind the
// precision's leading zeros.
template <typename C>
void EmitInteger(Sink<C>& out, Directive sp, char conv, unsigned long long mag, bool negative) {
  char digits[80];
  int base = 10;
  const char* set = "0123456789abcdef";
  if (conv == 'x') base = 16;
  if (conv == 'X') base = 16, set = "0123456789ABCDEF";
  if (conv == 'o') base = 8;
  int nd = 0;
  char tmp[72];
  unsigned long long v = mag;
  // A zero value produces no digits here. The default minimum of one digit then supplies "0",
  // while an explicit precision of 0 prints no digits at all.
  while (v) {
    tmp[nd++] = set[v % base];
    v /= base;
  }
  int minDigits = sp.prec < 0 ? 1 : sp.prec;
  // Keeps the text inside digits[80]; a 64-bit value itself needs at most 22 digits, in octal.
  if (minDigits > 64) minDigits = 64;
  int len = 0;
  for (int i = nd; i < minDigits; ++i) digits[len++] = '0';
  for (int i = nd - 1; i >= 0; --i) digits[len++] = tmp[i];
  const char* prefix = "";
  if (conv == 'd' || conv == 'i') {
    prefix = negative ? "-" : sp.plus ? "+" : sp.space ? " " : "";
  } else if (sp.alt && mag != 0) {
    if (conv == 'x') prefix = "0x";
    if (conv == 'X') prefix = "0X";
    // For octal, '#' only guarantees a leading 0, so nothing is added when the precision has
    // already put one there.
    if (conv == 'o' && (len == 0 || digits[0] != '0')) prefix = "0";
  }
  // An explicit precision switches off zero padding: 7 with "%05.2d" gives three spaces and "07".
  EmitNumber(out, sp, prefix, digits, (size_t)len, sp.prec < 0);
}

// ---- floating point in the platform C run time's form ------------------------

// Significant digits of |v| (v finite, nonzero) as the run time produces
// them: 17 correctly rounded digits; decpt places the point (value =
// 0.DIGITS x 10^decpt).
struct Digits {
  char d[400];
  int len;
  int decpt;
};

// Lets snprintf do the exact conversion, one digit plus 16 decimals, then keeps only the digits
// and drops trailing zeros. 1234.5 becomes "12345" with decpt 4, since the point sits before the
// first digit here and after it in the printed form, hence the + 1.
void MakeDigits(double v, Digits* out) {
  char tmp[40];
  std::snprintf(tmp, sizeof tmp, "%.16e", std::fabs(v));
  int len = 0;
  for (const char* p = tmp; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') out->d[len++] = *p;
  const char* e = std::strchr(tmp, 'e');
  out->decpt = (e ? std::atoi(e + 1) : 0) + 1;
  while (len > 1 && out->d[len - 1] == '0') --len;
  out->len = len;
}

// Keeps `keep` significant digits, rounding half away from zero on the
// digit string.
void RoundDigits(Digits* g, int keep) {
  if (keep >= g->len) return;
  // The value is below a tenth of the last printed place, so it rounds to zero; DigitAt then reads
  // the empty string as zeros.
  if (keep < 0) {
    g->len = 0;
    return;
  }
  // Only the first dropped digit decides, so exact ties go up: 2.5 with "%.0f" holds "25", keeps
  // one digit and gives "3".
  bool up = g->d[keep] >= '5';
  g->len = keep;
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && g->d[i] == '9') g->len = i--;  // 9s roll over and drop
  if (i >= 0) {
    g->d[i]++;
  } else {
    // Reached when the kept digits were all 9s, or when none were kept. 9.996 to two decimals
    // keeps "999", which rolls over to "1" with decpt raised from 1 to 2, printing "10.00". 0.5 to
    // no decimals keeps nothing and becomes "1".
    g->d[0] = '1';
    g->len = 1;
    g->decpt++;
  }
}

// Positions outside the stored digits read as '0'. This supplies both the trimmed trailing zeros
// and, through negative indexes, the zeros after the point in small numbers.
inline char DigitAt(const Digits& g, int i) { return (i >= 0 && i < g.len) ? g.d[i] : '0'; }

// Prints decpt digits before the point, or a single 0 if there are none. For 0.05 with two
// decimals, decpt is -1, so the decimals read indexes -1 and 0, giving "0.05".
void AppendFixed(std::string& s, const Digits& g, int prec, bool alt) {
  if (g.decpt <= 0) {
    s += '0';
  } else {
    for (int i = 0; i < g.decpt; ++i) s += DigitAt(g, i);
  }
  if (prec > 0 || alt) s += '.';
  for (int j = 0; j < prec; ++j) s += DigitAt(g, g.decpt + j);
}

void AppendExp(std::string& s, const Digits& g, int prec, bool alt, char e, bool zero) {
  s += DigitAt(g, 0);
  if (prec > 0 || alt) s += '.';
  for (int j = 1; j <= prec; ++j) s += DigitAt(g, j);
  // One less than decpt, because the printed form has one digit ahead of the point. The exponent
  // shows at least three digits: 1234.5 with "%.2e" gives "1.23e+003".
  int x = zero ? 0 : g.decpt - 1;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%c%03d", e, x < 0 ? '-' : '+', x < 0 ? -x : x);
  s += buf;
}

// The exponent is set aside first so that its own zeros survive. Text without a point is left
// alone, so "100" does not shrink to "1".
void StripZeros(std::string& s) {
  size_t epos = s.find_first_of("eE");
  std::string tail = epos == std::string::npos ? "" : s.substr(epos);
  std::string head = epos == std::string::npos ? s : s.substr(0, epos);
  if (head.find('.') != std::string::npos) {
    while (!head.empty() && head.back() == '0') head.pop_back();
    if (!head.empty() && head.back() == '.') head.pop_back();
  }
  s = head + tail;
}

// Text of |v| for conversion f/e/g (upper case for E/G), without sign.
std::string FormatFloat(double v, char conv, int prec, bool alt) {
  bool upper = conv == 'E' || conv == 'G';
  char lc = (char)(conv | 0x20);
  if (prec < 0) prec = 6;
  std::string s;
  // Non-finite values print as "1." and a tag. For e and f the tag is treated like decimals:
  // infinity gives "1.#INF00" with "%f" and "1.#I" with "%.2f". A precision of 0 and the g forms
  // keep the whole tag.
  if (std::isinf(v) || std::isnan(v)) {
    const char* tag = std::isinf(v) ? "#INF" : std::signbit(v) ? "#IND" : "#QNAN";
    s = "1.";
    std::string frac = tag;
    if (lc != 'g') {
      if ((int)frac.size() < prec)
        frac.append((size_t)(prec - (int)frac.size()), '0');
      else if (prec > 0)
        frac.resize((size_t)prec);
    }
    s += frac;
    if (lc == 'e') s += upper ? "E+000" : "e+000";
    return s;
  }
  bool zero = v == 0;
  Digits g;
  if (zero) {
    g.d[0] = '0';
    g.len = 1;
    g.decpt = 1;
  } else {
    MakeDigits(v, &g);
  }
  if (lc == 'f') {
    // The digits to keep are those before the point plus the decimals; the sum can be zero or
    // negative for small values, which RoundDigits handles.
    if (!zero) RoundDigits(&g, g.decpt + prec);
    AppendFixed(s, g, prec, alt);
  } else if (lc == 'e') {
    if (!zero) RoundDigits(&g, prec + 1);
    AppendExp(s, g, prec, alt, upper ? 'E' : 'e', zero);
  } else {
    int p = prec == 0 ? 1 : prec;
    // Rounding must come before the exponent is examined, since it can change the form: 999999.5
    // with "%g" rounds to "1" with decpt 7, so x is 6, no longer below p, and the result is
    // "1e+006".
    if (!zero) RoundDigits(&g, p);
    int x = zero ? 0 : g.decpt - 1;
    if (x < -4 || x >= p)
      AppendExp(s, g, p - 1, alt, upper ? 'E' : 'e', zero);
    else
      AppendFixed(s, g, p - 1 - x, alt);
    if (!alt) StripZeros(s);
  }
  return s;
}

// ---- strings ----------------------------------------------------------------------

size_t NarrowLen(const char* s, int prec) {
  if (prec < 0) return std::strlen(s);
  // Bounded by the precision, and never ending inside a double-byte character.
  size_t i = 0, lim = (size_t)prec;
  while (i < lim && s[i]) {
    // The following byte is read only when it lies within the limit, so text without a terminator
    // works if the precision covers it. A lead byte directly before the terminator counts as a
    // single byte.
    if (platform::IsGbkLead((unsigned char)s[i]) && s[i + 1 < lim ? i + 1 : i] != 0) {
      // The character would straddle the limit, so it is left out whole: a precision of 3 over two
      // double-byte characters returns 2.
      if (i + 1 >= lim) break;
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

// Tests the precision before reading s[i], so text bounded by the precision needs no terminator.
size_t WideLen(const WCHAR* s, int prec) {
  size_t i = 0;
  while ((prec < 0 || i < (size_t)prec) && s[i]) ++i;
  return i;
}

// Width counts units of C, which are bytes in narrow output, so a double-byte character fills two
// columns. The zero flag applies to text too: "ab" with "%05s" gives "000ab".
template <typename C>
void EmitText(Sink<C>& out, const Directive& sp, const C* s, size_t len) {
  int pad = sp.width > (int)len ? sp.width - (int)len : 0;
  if (!sp.left) out.PutN(sp.zero ? (C)'0' : (C)' ', pad);
  for (size_t i = 0; i < len; ++i) out.Put(s[i]);
  if (sp.left) out.PutN((C)' ', pad);
}

template <typename C>
void EmitNarrow(Sink<C>& out, const Directive& sp, const char* s) {
  if (!s) s = "(null)";
  if constexpr (std::is_same_v<C, char>) {
    EmitText(out, sp, s, NarrowLen(s, sp.prec));
  } else {
    // In wide output the precision counts UTF-16 units. Up to twice as many bytes are taken, as a
    // GBK character can need two, and the converted text is cut afterwards: a precision of 3 over
    // "abcdef" converts six bytes and keeps "abc".
    std::u16string w = platform::GbkToUtf16(std::string_view(s, NarrowLen(s, sp.prec < 0 ? -1 : 2 * sp.prec)));
    size_t len = sp.prec >= 0 && w.size() > (size_t)sp.prec ? (size_t)sp.prec : w.size();
    EmitText(out, sp, w.data(), len);
  }
}

template <typename C>
void EmitWide(Sink<C>& out, const Directive& sp, const WCHAR* s) {
  if (!s) s = u"(null)";
  if constexpr (std::is_same_v<C, WCHAR>) {
    EmitText(out, sp, s, WideLen(s, sp.prec));
  } else {
    std::string n = platform::Utf16ToGbk(std::u16string_view(s, WideLen(s, sp.prec)));
    // In narrow output the precision counts bytes, so it is applied again after conversion: two
    // Chinese characters under a precision of 3 become four bytes and are cut to the first two.
    EmitText(out, sp, n.data(), NarrowLen(n.c_str(), sp.prec));
  }
}

// Walks the format once, copying plain characters and fetching arguments in directive order, so
// each argument must have the type its directive reads. Returns the length of the complete text
// without terminator, even if it did not fit, or -1 for %n. A null buf is fine with cap 0, since
// nothing is then stored.
template <typename C>
int Engine(C* buf, size_t cap, const C* fmt, va_list args, platform::FormatMode mode, bool terminate = true) {
  constexpr bool kWideOut = std::is_same_v<C, WCHAR>;
  Sink<C> out{buf, cap, terminate};
  if (!fmt) {
    out.Finish();
    return 0;
  }
  for (const C* p = fmt; *p;) {
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    const C* start = p++;
    Directive sp;
    // Flags may come in any order and repeat. Zeros met here are flags, so "%08d" reads as the
    // zero flag followed by width 8.
    for (;; ++p) {
      if (*p == '-') sp.left = true;
      else if (*p == '+') sp.plus = true;
      else if (*p == ' ') sp.space = true;
      else if (*p == '#') sp.alt = true;
      else if (*p == '0') sp.zero = true;
      else break;
    }
    if (*p == '*') {
      sp.width = va_arg(args, int);
      // A negative width from an argument means left alignment in its absolute value.
      if (sp.width < 0) sp.left = true, sp.width = -sp.width;
      ++p;
    } else {
      while (*p >= '0' && *p <= '9') sp.width = sp.width * 10 + (*p++ - '0');
    }
    if (*p == '.') {
      ++p;
      sp.prec = 0;
      if (*p == '*') {
        sp.prec = va_arg(args, int);
        // A negative precision from an argument counts as none given.
        if (sp.prec < 0) sp.prec = -1;
        ++p;
      } else {
        while (*p >= '0' && *p <= '9') sp.prec = sp.prec * 10 + (*p++ - '0');
      }
    }
    // Bounds the padding loops, and keeps the doubled precision in EmitNarrow within an int.
    if (sp.width > 100000) sp.width = 100000;
    if (sp.prec > 100000) sp.prec = 100000;
    // Size prefixes. 'l' is 32 bits for integers, as on the platform.
    for (bool more = true; more;) {
      switch (*p) {
        case 'h':
          sp.size = Directive::kShort;
          ++p;
          break;
        case 'l':
          if (p[1] == 'l') {
            sp.is64 = true;
            p += 2;
          } else {
            sp.size = Directive::kLong;
            ++p;
          }
          break;
        case 'w':
          sp.size = Directive::kWide;
          ++p;
          break;
        case 'L':
          // Consumed without effect: floating arguments are read as double regardless.
          ++p;
          break;
        case 'I':
          if (p[1] == '6' && p[2] == '4') {
            sp.is64 = true;
            p += 3;
          } else if (p[1] == '3' && p[2] == '2') {
            sp.is64 = false;
            p += 3;
          } else {
            // A bare 'I' means pointer width, as do 'z' and 't' below.
            sp.is64 = sizeof(void*) == 8;
            ++p;
          }
          break;
        case 'z':
        case 't':
          sp.is64 = sizeof(void*) == 8;
          ++p;
          break;
        default:
          more = false;
      }
    }
    C conv = *p;
    if (!conv) {
      // A lone '%' at the end prints nothing further.
      break;
    }
    ++p;
    switch (conv) {
      case 'd':
      case 'i': {
        long long v;
        if (sp.is64)
          v = va_arg(args, long long);
        else
          v = va_arg(args, int);
        // Only the low 16 bits count under 'h': 65537 prints as 1.
        if (!sp.is64 && sp.size == Directive::kShort) v = (short)v;
        // Negating in unsigned arithmetic avoids signed overflow for the most negative value.
        EmitInteger(out, sp, 'd', v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v, v < 0);
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        unsigned long long v;
        if (sp.is64)
          v = va_arg(args, unsigned long long);
        else
          v = va_arg(args, unsigned int);
        if (!sp.is64 && sp.size == Directive::kShort) v = (unsigned short)v;
        EmitInteger(out, sp, (char)conv, v, false);
        break;
      }
      case 'p': {
        void* v = va_arg(args, void*);
        Directive ps = sp;
        // Pads with zeros to the pointer's full size, 16 upper-case digits when pointers are 8
        // bytes. Clearing alt keeps "0X" off.
        ps.prec = (int)(2 * sizeof(void*));
        ps.alt = false;
        EmitInteger(out, ps, 'X', (unsigned long long)(uintptr_t)v, false);
        break;
      }
      case 'c':
      case 'C': {
        int v = va_arg(args, int);
        // In narrow output %c takes a narrow character and %C a wide one; in wide output the two
        // swap. An 'h', 'l' or 'w' prefix then overrides either choice.
        bool wideArg = (conv == 'C') != kWideOut;  // %C is the other width
        if (sp.size == Directive::kShort) wideArg = false;
        if (sp.size == Directive::kLong || sp.size == Directive::kWide) wideArg = true;
        Directive cs = sp;
        cs.prec = -1;
        if (wideArg) {
          WCHAR w[2] = {(WCHAR)v, 0};
          if constexpr (kWideOut) {
            EmitText(out, cs, w, 1);
          } else {
            std::string n = platform::Utf16ToGbk(std::u16string_view(w, 1));
            EmitText(out, cs, n.data(), n.size());
          }
        } else {
          char ch = (char)v;
          if constexpr (kWideOut) {
            std::u16string w = platform::GbkToUtf16(std::string_view(&ch, 1));
            EmitText(out, cs, w.data(), w.size());
          } else {
            // The length is passed explicitly, so a zero character is written and counted like
            // another.
            EmitText(out, cs, &ch, 1);
          }
        }
        break;
      }
      case 's':
      case 'S': {
        // Same rule as for characters. The choice must match what the caller passed, because it
        // decides how the pointer is read.
        bool wideArg = (conv == 'S') != kWideOut;
        if (sp.size == Directive::kShort) wideArg = false;
        if (sp.size == Directive::kLong || sp.size == Directive::kWide) wideArg = true;
        if (wideArg)
          EmitWide(out, sp, va_arg(args, const WCHAR*));
        else
          EmitNarrow(out, sp, va_arg(args, const char*));
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G': {
        if (mode == platform::kFormatWsprintf) {
          // No floating point in wsprintf: the letter is copied and the
          // argument left alone.
          out.Put(conv);
          break;
        }
        double v = va_arg(args, double);
        std::string body = FormatFloat(v, (char)conv, sp.prec, sp.alt);
        // Taken from the sign bit, so negative zero prints as "-0.000000". A NaN shows its sign
        // through the tag instead.
        bool neg = std::signbit(v) && !std::isnan(v);
        const char* prefix = neg ? "-" : sp.plus ? "+" : sp.space ? " " : "";
        // The last argument limits zero padding to finite values; "1.#INF" is padded with spaces
        // even under the zero flag.
        EmitNumber(out, sp, prefix, body.data(), body.size(), std::isfinite(v));
        break;
      }
      case 'n':
        // Writing through an argument pointer is refused outright.
        if (cap && terminate) buf[0] = 0;
        return -1;
      case '%':
        out.Put((C)'%');
        break;
      default:
        // Unknown conversions print the letter, as the run time does.
        (void)start;
        out.Put(conv);
        break;
    }
  }
  out.Finish();
  return (int)(out.n > 0x7FFFFFFF ? 0x7FFFFFFF : out.n);
}

}  // namespace

namespace platform {
// cap includes the terminator, and a result of cap or more means the stored text was cut.
int VFormat(char* buf, size_t cap, const char* fmt, va_list args, FormatMode mode) {
  return Engine<char>(buf, cap, fmt, args, mode);
}
int VFormat(WCHAR* buf, size_t cap, const WCHAR* fmt, va_list args, FormatMode mode) {
  return Engine<WCHAR>(buf, cap, fmt, args, mode);
}
}  // namespace platform

namespace {
// Bounded formatting with the _snprintf contract: -1 and no terminator when
// the output does not fit.
template <typename C>
int SnPrintf(C* buffer, size_t count, const C* format, va_list args) {
  if (!buffer) count = 0;  // a null buffer with no room asks for the length
  // Written straight into the caller's buffer, up to exactly `count`
  // characters, with no terminator of the engine's own.
  int n = Engine<C>(buffer, count, format, args, platform::kFormatCrt, false);
  if (n < 0) return -1;
  if (!buffer) return n;
  // With count 5, "abcd" is terminated and returns 4, "abcde" fills the buffer unterminated and
  // returns 5, and "abcdef" stores five characters and returns -1. Callers must not assume a
  // terminator in the last two cases.
  if ((size_t)n > count) return -1;
  if ((size_t)n < count) buffer[n] = 0;
  return n;
}

template <typename C>
int SPrintfS(C* buffer, size_t size, const C* format, va_list args) {
  if (!buffer || size == 0) return -1;
  int n = platform::VFormat(buffer, size, format, args);
  // The terminator must fit too, so five characters in a size of 5 already fail. Failure leaves an
  // empty string rather than a cut one.
  if (n < 0 || (size_t)n >= size) {
    buffer[0] = 0;
    return -1;
  }
  return n;
}
}  // namespace

// No size is passed in, so the caller's buffer must have room for the result, up to WSPRINTF_MAX
// characters with the terminator. Longer text is cut, and the return value is then the stored
// length, not the full one.
int wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) {
  if (!lpOut) return 0;
  int n = platform::VFormat(lpOut, WSPRINTF_MAX, lpFmt, arglist, platform::kFormatWsprintf);
  if (n < 0) return 0;
  return n < WSPRINTF_MAX ? n : WSPRINTF_MAX - 1;
}

// The same limit applies here, counted in WCHARs rather than bytes.
int wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist) {
  if (!lpOut) return 0;
  int n = platform::VFormat(lpOut, WSPRINTF_MAX, lpFmt, arglist, platform::kFormatWsprintf);
  if (n < 0) return 0;
  return n < WSPRINTF_MAX ? n : WSPRINTF_MAX - 1;
}

int wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) {
  va_list a;
  va_start(a, lpFmt);
  int n = wvsprintfA(lpOut, lpFmt, a);
  va_end(a);
  return n;
}

int wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
  va_list a;
  va_start(a, lpFmt);
  int n = wvsprintfW(lpOut, lpFmt, a);
  va_end(a);
  return n;
}

int _vsnprintf(char* buffer, size_t count, const char* format, va_list argptr) {
  return SnPrintf(buffer, count, format, argptr);
}

int _snprintf(char* buffer, size_t count, const char* format, ...) {
  va_list a;
  va_start(a, format);
  int n = SnPrintf(buffer, count, format, a);
  va_end(a);
  return n;
}

// count is in WCHARs, not bytes.
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list argptr) {
  return SnPrintf(buffer, count, format, argptr);
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
  va_list a;
  va_start(a, format);
  int n = SnPrintf(buffer, count, format, a);
  va_end(a);
  return n;
}

// Measures by formatting with no room: nothing is stored and the count comes back. It excludes the
// terminator, so a buffer for the text needs one more.
int _vscprintf(const char* format, va_list argptr) { return platform::VFormat((char*)nullptr, 0, format, argptr); }

int _scprintf(const char* format, ...) {
  va_list a;
  va_start(a, format);
  int n = _vscprintf(format, a);
  va_end(a);
  return n;
}

int _scwprintf(const WCHAR* format, ...) {
  va_list a;
  va_start(a, format);
  int n = platform::VFormat((WCHAR*)nullptr, 0, format, a);
  va_end(a);
  return n;
}

// sizeOfBuffer includes the terminator.
int vsprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, va_list argptr) {
  return SPrintfS(buffer, sizeOfBuffer, format, argptr);
}

int sprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, ...) {
  va_list a;
  va_start(a, format);
  int n = SPrintfS(buffer, sizeOfBuffer, format, a);
  va_end(a);
  return n;
}

int vswprintf_s(WCHAR* buffer, size_t sizeOfBuffer, const WCHAR* format, va_list argptr) {
  return SPrintfS(buffer, sizeOfBuffer, format, argptr);
}

int swprintf_s(WCHAR* buffer, size_t sizeOfBuffer, const WCHAR* format, ...) {
  va_list a;
  va_start(a, format);
  int n = SPrintfS(buffer, sizeOfBuffer, format, a);
  va_end(a);
  return n;
}

// Unlike vswprintf_s, text that does not fit stays in the buffer, cut and terminated: "abcdef"
// with a count of 4 leaves "abc" and returns -1.
int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list argptr) {
  if (!buffer || count == 0) return -1;
  int n = platform::VFormat(buffer, count, format, argptr);
  return (n < 0 || (size_t)n >= count) ? -1 : n;
}

int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
  va_list a;
  va_start(a, format);
  int n = vswprintf(buffer, count, format, a);
  va_end(a);
  return n;
}
