// Numbers and amounts given as text, in the locale's or the caller's format.
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/error.h"
#include "platform/kernel/modules.h"
#include "platform/locale/copyout.h"
#include "platform/locale/locale.h"
#include "platform/locale/locale_data.h"

namespace {

using platform::locale::BadBuffer;
using platform::locale::CopyOut;
using platform::locale::Info;
using platform::locale::InfoNumber;

// One description of a format, filled either from the locale tables or from a caller's structure,
// so that NumberText has a single path for both. The symbol and positiveOrder matter only for
// currency.
struct Layout {
  UINT digits = 2;
  UINT leadingZero = 1;
  std::vector<int> groups;  // from the decimal point leftwards
  bool repeatLast = true;
  std::u16string decimal, thousand, symbol;
  // Indexes into the pattern arrays in NumberText. The same negativeOrder means different things
  // for numbers and for currency: 1 is "-N" in one and "-$N" in the other.
  UINT negativeOrder = 1, positiveOrder = 0;
};

// "3;0" groups by three throughout; "3;2;0" three, then twos; without the
// final ";0" the last group is not repeated.
void GroupsFromText(const std::u16string& text, Layout* l) {
  // Semicolons match neither test and are skipped. "3;2" leaves the groups 3 and 2 without
  // repetition, so 123456789 becomes 1234,56,789.
  l->groups.clear();
  l->repeatLast = false;
  for (char16_t c : text) {
    if (c >= u'1' && c <= u'9') l->groups.push_back(c - u'0');
    if (c == u'0') l->repeatLast = true;
  }
}

// The structure's form: 3 is "3;0", 32 is "3;2;0", 0 no grouping.
void GroupsFromNumber(UINT n, Layout* l) {
  l->groups.clear();
  l->repeatLast = true;
  std::vector<int> rev;
  // The remainders come out last digit first, 32 as 2 then 3, so the list is walked backwards to
  // put the group nearest the decimal point first. For 0 the loop does not run and the empty list
  // switches grouping off in Digits.
  for (; n; n /= 10) rev.push_back((int)(n % 10));
  for (auto it = rev.rbegin(); it != rev.rend(); ++it)
    if (*it) l->groups.push_back(*it);
}

// Splits "-123.45" into sign, integer and fraction digits; false for any
// other text.
bool ParseValue(std::u16string_view v, bool* negative, std::string* whole, std::string* frac) {
  size_t i = 0;
  *negative = false;
  if (i < v.size() && v[i] == u'-') {
    *negative = true;
    ++i;
  }
  bool point = false, any = false;
  for (; i < v.size(); ++i) {
    char16_t c = v[i];
    if (c >= u'0' && c <= u'9') {
      (point ? frac : whole)->push_back((char)c);
      any = true;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // At least one digit is required, which is what turns away a lone sign or point.
  return any;
}

// The digits rounded half away from zero to the layout's decimals, grouped,
// with the decimal separator; the sign is left to the caller.
std::u16string Digits(std::string whole, std::string frac, const Layout& l, bool* isZero) {
  // Only the first dropped digit decides: with two decimals 0.4449 stays 0.44 and 1.995 goes up.
  // The sign is not known here, so rounding up means away from zero.
  if (frac.size() > l.digits) {
    bool up = frac[l.digits] >= '5';
    frac.resize(l.digits);
    if (up) {
      // Both parts are joined so that a carry can cross the decimal point. 1.995 gives "199",
      // whose nines turn to zeros before the 1 becomes 2, and "200" is split again into 2 and 00.
      std::string all = whole + frac;
      int k = (int)all.size() - 1;
      while (k >= 0 && all[k] == '9') all[k--] = '0';
      if (k >= 0) {
        ++all[k];
      } else {
        // All digits were nines, or there were none. 999.995 turns "99999" into "100000", and .5
        // with no decimals becomes 1. The split counts from the right, so the extra digit lands in
        // the integer part.
        all.insert(all.begin(), '1');
      }
      whole = all.substr(0, all.size() - frac.size());
      frac = all.substr(all.size() - frac.size());
    }
  }
  frac.resize(l.digits, '0');
  // Leading zeros go after rounding and before grouping, or "0001234" would get separators among
  // its zeros. Zero is detected while the integer part is still empty, before a single 0 may be
  // put back below.
  size_t nz = whole.find_first_not_of('0');
  whole = nz == std::string::npos ? std::string() : whole.substr(nz);
  *isZero = whole.empty() && frac.find_first_not_of('0') == std::string::npos;
  // Without a leading zero 0.5 prints as ".50", but with no decimals the 0 is kept regardless,
  // since the result would otherwise be empty.
  if (whole.empty() && (l.leadingZero || l.digits == 0)) whole.assign(1, '0');
  std::u16string grouped;
  if (!l.groups.empty()) {
    std::vector<size_t> cuts;  // digits from the right where a separator goes
    size_t pos = 0, gi = 0;
    // Collects separator positions counted from the right. Groups 3 and 2 with repetition give 3,
    // 5, 7 for 12345678, hence 1,23,45,678. The loop ends because each group is at least 1; both
    // functions that fill the list leave zeros out.
    for (;;) {
      if (gi >= l.groups.size() && !l.repeatLast) break;
      int g = l.groups[gi < l.groups.size() ? gi : l.groups.size() - 1];
      pos += (size_t)g;
      // Stopping at equality keeps a separator from standing before the first digit: 123456 is cut
      // at 3 but not at 6.
      if (pos >= whole.size()) break;
      cuts.push_back(pos);
      ++gi;
    }
    for (size_t k = 0; k < whole.size(); ++k) {
      size_t fromRight = whole.size() - k;
      for (size_t c : cuts)
        if (c == fromRight && k > 0) grouped += l.thousand;
      grouped += (char16_t)whole[k];
    }
  } else {
    for (char c : whole) grouped += (char16_t)c;
  }
  if (l.digits > 0) {
    grouped += l.decimal;
    for (char c : frac) grouped += (char16_t)c;
  }
  return grouped;
}

// Fills N and $ in a single pass over the pattern, so a symbol that itself contains one of these
// characters, such as "CNY", is not expanded again.
std::u16string Replace(std::u16string_view pattern, const std::u16string& number, const std::u16string& symbol) {
  std::u16string out;
  for (char16_t c : pattern) {
    if (c == u'N') {
      out += number;
    } else if (c == u'$') {
      out += symbol;
    } else {
      out += c;
    }
  }
  return out;
}

// Common core of the four exported functions. With a given layout the locale is not consulted;
// otherwise the layout is read from the tables, currency and plain numbers using different types.
// *out is written only on success, and each failure sets an error.
bool NumberText(LCID lcid, DWORD flags, const char16_t* value, const Layout* given, bool currency,
                std::u16string* out) {
  if (!value) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // LOCALE_NOUSEROVERRIDE is the only flag accepted, and not even that one together with a
  // caller's format.
  if ((flags & ~LOCALE_NOUSEROVERRIDE) || (given && flags)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return false;
  }
  Layout l;
  if (given) {
    l = *given;
  } else if (currency) {
    l.digits = (UINT)InfoNumber(lcid, LOCALE_ICURRDIGITS);
    l.leadingZero = (UINT)InfoNumber(lcid, LOCALE_ILZERO);
    GroupsFromText(Info(lcid, LOCALE_SMONGROUPING), &l);
    l.decimal = Info(lcid, LOCALE_SMONDECIMALSEP);
    l.thousand = Info(lcid, LOCALE_SMONTHOUSANDSEP);
    l.negativeOrder = (UINT)InfoNumber(lcid, LOCALE_INEGCURR);
    l.positiveOrder = (UINT)InfoNumber(lcid, LOCALE_ICURRENCY);
    l.symbol = Info(lcid, LOCALE_SCURRENCY);
  } else {
    l.digits = (UINT)InfoNumber(lcid, LOCALE_IDIGITS);
    l.leadingZero = (UINT)InfoNumber(lcid, LOCALE_ILZERO);
    GroupsFromText(Info(lcid, LOCALE_SGROUPING), &l);
    l.decimal = Info(lcid, LOCALE_SDECIMAL);
    l.thousand = Info(lcid, LOCALE_STHOUSAND);
    l.negativeOrder = (UINT)InfoNumber(lcid, LOCALE_INEGNUMBER);
  }
  // The orders index the arrays below, which hold 5 patterns for negative numbers, 16 for negative
  // and 4 for positive currency, so the limits must change along with the arrays. The fields are
  // unsigned, so a negative order arrives as a huge value and is refused too.
  if (l.digits > 9 || (currency ? l.negativeOrder > 15 || l.positiveOrder > 3 : l.negativeOrder > 4)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  bool negative, zero;
  std::string whole, frac;
  if (!ParseValue(value, &negative, &whole, &frac)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // With two decimals -0.004 comes back as "0.00" with zero set, so the sign can only be settled
  // after rounding.
  std::u16string n = Digits(whole, frac, l, &zero);
  // A value that rounds to zero shows no sign.
  if (zero) negative = false;
  if (!currency) {
    static const char16_t* const kNegative[] = {u"(N)", u"-N", u"- N", u"N-", u"N -"};
    *out = negative ? Replace(kNegative[l.negativeOrder], n, {}) : n;
    return true;
  }
  static const char16_t* const kPositive[] = {u"$N", u"N$", u"$ N", u"N $"};
  // The order -1234.5 gets depends on the table: Chinese has 2, giving ￥-1,234.50, and US English
  // 0, giving ($1,234.50).
  static const char16_t* const kNegative[] = {u"($N)",  u"-$N",  u"$-N",  u"$N-",  u"(N$)",   u"-N$",
                                              u"N-$",   u"N$-",  u"-N $", u"-$ N", u"N $-",   u"$ N-",
                                              u"$ -N",  u"N- $", u"($ N)", u"(N $)"};
  *out = Replace(negative ? kNegative[l.negativeOrder] : kPositive[l.positiveOrder], n, l.symbol);
  return true;
}

// Takes the fields that number and currency structures share. The separators come in already
// widened because the A and W structures hold different string types; currency callers add the
// positive order and the symbol afterwards.
template <class Fmt>
Layout FromStruct(const Fmt& f, std::u16string decimal, std::u16string thousand) {
  Layout l;
  l.digits = f.NumDigits;
  l.leadingZero = f.LeadingZero;
  GroupsFromNumber(f.Grouping, &l);
  l.decimal = std::move(decimal);
  l.thousand = std::move(thousand);
  l.negativeOrder = f.NegativeOrder;
  return l;
}

// A null string becomes an empty one, so a missing separator or symbol simply prints nothing. That
// also hides a null value, which is why the narrow functions test lpValue again.
std::u16string Wide(LPCSTR s) { return s ? platform::GbkToUtf16(s) : std::u16string(); }
std::u16string Wide(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

}  // namespace

int GetNumberFormatW(LCID Locale, DWORD dwFlags, LPCWSTR lpValue, const NUMBERFMTW* lpFormat, LPWSTR lpNumberStr,
                     int cchNumber) {
  if (BadBuffer(lpNumberStr, cchNumber)) return 0;
  Layout l;
  if (lpFormat) l = FromStruct(*lpFormat, Wide(lpFormat->lpDecimalSep), Wide(lpFormat->lpThousandSep));
  std::u16string s;
  // Passing null instead of the unfilled layout is what tells NumberText to read the locale's own
  // format.
  if (!NumberText(Locale, dwFlags, lpValue, lpFormat ? &l : nullptr, false, &s)) return 0;
  return CopyOut(s, lpNumberStr, cchNumber);
}

int GetNumberFormatA(LCID Locale, DWORD dwFlags, LPCSTR lpValue, const NUMBERFMTA* lpFormat, LPSTR lpNumberStr,
                     int cchNumber) {
  if (BadBuffer(lpNumberStr, cchNumber)) return 0;
  Layout l;
  if (lpFormat) l = FromStruct(*lpFormat, Wide(lpFormat->lpDecimalSep), Wide(lpFormat->lpThousandSep));
  // The converted text is kept in a local so that the pointer from c_str() stays valid during the
  // call to NumberText.
  std::u16string value = Wide(lpValue), s;
  if (!NumberText(Locale, dwFlags, lpValue ? value.c_str() : nullptr, lpFormat ? &l : nullptr, false, &s)) return 0;
  return CopyOut(platform::Utf16ToGbk(s), lpNumberStr, cchNumber);
}

int GetCurrencyFormatW(LCID Locale, DWORD dwFlags, LPCWSTR lpValue, const CURRENCYFMTW* lpFormat,
                       LPWSTR lpCurrencyStr, int cchCurrency) {
  if (BadBuffer(lpCurrencyStr, cchCurrency)) return 0;
  Layout l;
  if (lpFormat) {
    l = FromStruct(*lpFormat, Wide(lpFormat->lpDecimalSep), Wide(lpFormat->lpThousandSep));
    // These two fields exist only in the currency structure, so FromStruct cannot fill them.
    l.positiveOrder = lpFormat->PositiveOrder;
    l.symbol = Wide(lpFormat->lpCurrencySymbol);
  }
  std::u16string s;
  if (!NumberText(Locale, dwFlags, lpValue, lpFormat ? &l : nullptr, true, &s)) return 0;
  return CopyOut(s, lpCurrencyStr, cchCurrency);
}

int GetCurrencyFormatA(LCID Locale, DWORD dwFlags, LPCSTR lpValue, const CURRENCYFMTA* lpFormat,
                       LPSTR lpCurrencyStr, int cchCurrency) {
  if (BadBuffer(lpCurrencyStr, cchCurrency)) return 0;
  Layout l;
  if (lpFormat) {
    l = FromStruct(*lpFormat, Wide(lpFormat->lpDecimalSep), Wide(lpFormat->lpThousandSep));
    l.positiveOrder = lpFormat->PositiveOrder;
    l.symbol = Wide(lpFormat->lpCurrencySymbol);
  }
  std::u16string value = Wide(lpValue), s;
  if (!NumberText(Locale, dwFlags, lpValue ? value.c_str() : nullptr, lpFormat ? &l : nullptr, true, &s)) return 0;
  // The conversion to GBK comes last, so grouping and patterns work on UTF-16 and only the
  // finished text is narrowed.
  return CopyOut(platform::Utf16ToGbk(s), lpCurrencyStr, cchCurrency);
}

PLATFORM_EXPORT("KERNEL32.dll", "GetNumberFormatA", &GetNumberFormatA);
PLATFORM_EXPORT("KERNEL32.dll", "GetNumberFormatW", &GetNumberFormatW);
PLATFORM_EXPORT("KERNEL32.dll", "GetCurrencyFormatA", &GetCurrencyFormatA);
PLATFORM_EXPORT("KERNEL32.dll", "GetCurrencyFormatW", &GetCurrencyFormatW);
