/*
 * Converts between DECIMAL, double and text through Dec, a 96-bit magnitude with a decimal scale
 * and a sign, so 1.25 is magnitude 125 at scale 2. Text enters through ParseNumber, which yields
 * normalised text for strtod and, where it fits, a Dec. DoubleToDecimal takes the same road by
 * printing the double and parsing the result. ToDecimal is the gate back to a DECIMAL: it lowers
 * the scale until the magnitude fits or reports overflow. No state is kept between calls.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/com/varimpl.h"

namespace platform::com::impl {

namespace {
const u128 kMax96 = (u128(1) << 96) - 1;

// 10^38 is the largest power of ten a u128 holds, so n must not exceed 38.
u128 pow10(int n) {
  u128 r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

// Divides by 10^n rounding half to even.
u128 divRound(u128 v, int n) {
  if (n <= 0) return v;
  u128 p = pow10(n);
  // The remainder decides the rounding, and an exact half goes to the even quotient: with n = 2,
  // 250 gives 2 and 350 gives 4.
  u128 q = v / p, r = v % p, half = p / 2;
  if (r > half || (r == half && (q & 1))) ++q;
  return q;
}
}  // namespace

std::u16string Ascii(const char* s) {
  // Going through unsigned char keeps a byte of 0x80 or above from being sign-extended into a
  // 0xFFxx code unit.
  std::u16string r;
  while (*s) r.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s++)));
  return r;
}

Dec FromDecimal(const DECIMAL& d) {
  Dec r;
  r.mag = (u128(d.Hi32) << 64) | d.Lo64;
  r.scale = d.scale;
  r.neg = (d.sign & DECIMAL_NEG) != 0;
  return r;
}

HRESULT ToDecimal(u128 mag, int scale, bool neg, DECIMAL* out) {
  // Digits are given up one at a time, and only while there is a fraction to lose. Magnitude 15 at
  // scale 29 becomes 2 at scale 28. An integer that is too large has no such digits and fails
  // below.
  while ((mag > kMax96 || scale > 28) && scale > 0) {
    mag = divRound(mag, 1);
    --scale;
  }
  if (mag > kMax96) return DISP_E_OVERFLOW;
  out->wReserved = 0;
  out->scale = static_cast<BYTE>(scale);
  // Zero is stored without a sign, even when rounding produced it from a negative value.
  out->sign = (neg && mag) ? DECIMAL_NEG : 0;
  out->Hi32 = static_cast<ULONG>(mag >> 64);
  out->Lo64 = static_cast<ULONGLONG>(mag);
  return S_OK;
}

double DecToDouble(const Dec& d) {
  long double v = static_cast<long double>(d.mag);
  for (int i = 0; i < d.scale; ++i) v /= 10;
  double r = static_cast<double>(v);
  return d.neg ? -r : r;
}

bool DecToInteger(const Dec& d, __int128* out) {
  // The magnitude is rounded before the sign is applied, so both signs round alike: 3.5 gives 4
  // and -3.5 gives -4. A magnitude below 2^96 always fits the result.
  u128 m = divRound(d.mag, d.scale);
  *out = d.neg ? -static_cast<__int128>(m) : static_cast<__int128>(m);
  return true;
}

HRESULT DoubleToDecimal(double v, DECIMAL* out) {
  // The limit is 2^96, one more than the largest DECIMAL magnitude. NaN and the infinities are
  // refused here too, before they are printed as text.
  if (!std::isfinite(v) || std::fabs(v) >= 79228162514264337593543950336.0) return DISP_E_OVERFLOW;
  // Fifteen significant digits, as the platform keeps from a double.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", v);
  ParsedNumber p;
  std::u16string t = Ascii(buf);
  if (FAILED(ParseNumber(t, &p)) || !p.fitsDec) return DISP_E_OVERFLOW;
  // Drop trailing zeros of the fraction so 0.5 has scale 1, not 14.
  Dec d = p.dec;
  // 2.5 prints as 2.50000000000000e+00 and parses to 250000000000000 at scale 14; dropping 13
  // zeros leaves 25 at scale 1.
  while (d.scale > 0 && d.mag % 10 == 0) {
    d.mag /= 10;
    --d.scale;
  }
  return ToDecimal(d.mag, d.scale, d.neg, out);
}

// Writes the magnitude's digits, pads with zeros so that one digit stands before the point, then
// trims the fraction. Magnitude 5 at scale 2 goes from 5 to 005 to 0.05, and 1200 at scale 2 ends
// as 12.
std::u16string FormatDec(const Dec& d) {
  std::string digits;
  u128 m = d.mag;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + int(m % 10)));
    m /= 10;
  } while (m);
  while (static_cast<int>(digits.size()) <= d.scale) digits.insert(digits.begin(), '0');
  if (d.scale > 0) {
    digits.insert(digits.end() - d.scale, '.');
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  if (d.neg && digits != "0") digits.insert(digits.begin(), '-');
  return Ascii(digits.c_str());
}

std::u16string FormatDouble(double v, int digits) {
  // Negative zero compares equal to 0 and so loses its sign here.
  if (v == 0) return u"0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", digits, v);
  return Ascii(buf);
}

HRESULT ParseNumber(std::u16string_view s, ParsedNumber* out) {
  size_t i = 0, n = s.size();
  auto isSpace = [](char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; };
  while (i < n && isSpace(s[i])) ++i;
  while (n > i && (isSpace(s[n - 1]) || s[n - 1] == 0)) --n;
  if (i >= n) return DISP_E_TYPEMISMATCH;
  bool neg = false;
  if (s[i] == u'+' || s[i] == u'-') {
    neg = s[i] == u'-';
    ++i;
  }
  // &H and &O: hexadecimal and octal integers.
  if (n - i > 2 && s[i] == u'&' && (s[i + 1] == u'H' || s[i + 1] == u'h' || s[i + 1] == u'O' || s[i + 1] == u'o')) {
    unsigned base = (s[i + 1] == u'H' || s[i + 1] == u'h') ? 16 : 8;
    u128 v = 0;
    for (size_t k = i + 2; k < n; ++k) {
      // Code units beyond ASCII are rejected before the cast, which could otherwise turn them into
      // a valid digit.
      int d = s[k] < 0x80 ? HexDigit(static_cast<char>(s[k])) : -1;
      if (d < 0 || unsigned(d) >= base) return DISP_E_TYPEMISMATCH;
      v = v * base + unsigned(d);
      // Checking after each digit keeps v below 2^96, so the next multiplication by 8 or 16 cannot
      // wrap the u128.
      if (v > kMax96) return DISP_E_OVERFLOW;
    }
    out->dec = Dec{v, 0, neg};
    out->fitsDec = true;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%.0Lf", neg ? "-" : "", static_cast<long double>(v));
    out->ascii = buf;
    return S_OK;
  }
  std::string a = neg ? "-" : "";
  u128 mag = 0;
  int scale = 0, sig = 0;
  bool anyDigit = false, point = false, overflowDigits = false;
  for (; i < n; ++i) {
    char16_t c = s[i];
    if (c >= u'0' && c <= u'9') {
      anyDigit = true;
      a.push_back(static_cast<char>(c));
      // Leading zeros are not significant, but those after the point still raise the scale: 0.001
      // ends as magnitude 1 at scale 3.
      if (mag || c != u'0') ++sig;
      if (sig <= 29) {
        mag = mag * 10 + unsigned(c - u'0');
        if (point) ++scale;
      } else if (!point) {
        overflowDigits = true;  // integer digits beyond what DECIMAL holds
      }
    } else if (c == u',' && !point) {
      continue;  // digit grouping
    } else if (c == u'.' && !point) {
      point = true;
      a.push_back('.');
    } else {
      break;
    }
  }
  if (!anyDigit) return DISP_E_TYPEMISMATCH;
  int exp = 0;
  if (i < n && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
    ++i;
    bool eneg = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) eneg = s[i++] == u'-';
    if (i >= n || s[i] < u'0' || s[i] > u'9') return DISP_E_TYPEMISMATCH;
    // Digits are still consumed once exp reaches 100000 but no longer added, so a very long
    // exponent cannot overflow the int.
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i)
      if (exp < 100000) exp = exp * 10 + (s[i] - u'0');
    if (eneg) exp = -exp;
    a += 'e';
    a += std::to_string(exp);
  }
  if (i != n) return DISP_E_TYPEMISMATCH;
  out->ascii = a;
  out->fitsDec = false;
  // Still a success: the caller has the text for strtod, and fitsDec stays false.
  if (overflowDigits) return S_OK;
  // Apply the exponent to the exact value where DECIMAL can still hold it.
  scale -= exp;
  while (scale < 0) {
    // Testing before the multiplication keeps the magnitude within 96 bits. For 12.5e3, magnitude
    // 125 at scale -2 becomes 12500 at scale 0.
    if (mag > kMax96 / 10) return S_OK;
    mag *= 10;
    ++scale;
  }
  if (scale > 28 + 29) return S_OK;
  Dec d{mag, scale, neg};
  DECIMAL tmp;
  // The value is read back from the DECIMAL so that dec carries the scale and rounding a DECIMAL
  // will really hold.
  if (SUCCEEDED(ToDecimal(mag, scale, neg, &tmp))) {
    out->dec = FromDecimal(tmp);
    out->fitsDec = true;
  } else {
    (void)d;
  }
  return S_OK;
}

}  // namespace platform::com::impl
