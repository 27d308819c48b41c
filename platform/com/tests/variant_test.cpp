/*
 * Checks the automation value layer: BSTR layout, conversions between VARIANT types, dates,
 * currency, decimals, copying and SAFEARRAY. Most conversions go through VariantChangeType, with
 * tables pairing an input with the text, number or error code expected; the typed Var functions
 * are called directly where a locale, a flag or an exact bit layout matters. The tests free what
 * they own by hand, so it matters at each step which variant holds a string or an array.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/com/com.h"

namespace {

// Goes by the stored length, not the terminator, so embedded zeros are kept.
std::u16string text(const VARIANT& v) { return std::u16string(v.bstrVal, SysStringLen(v.bstrVal)); }

// The result owns a new BSTR; the caller has to clear it, or pass it to something that does.
VARIANT bstr(const char16_t* s) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(s);
  return v;
}

VARIANT r8(double d) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = d;
  return v;
}

// Converts src to text and clears it. The parameter is a bitwise copy, so a caller passing a
// variant that owns a string gives that string up. Numbers and booleans own nothing and may be
// passed again.
std::u16string toText(VARIANT src, USHORT flags = 0) {
  VARIANT out;
  VariantInit(&out);
  HRESULT hr = VariantChangeType(&out, &src, flags, VT_BSTR);
  EXPECT_EQ(hr, S_OK);
  std::u16string t = SUCCEEDED(hr) ? text(out) : u"<failed>";
  VariantClear(&out);
  VariantClear(&src);
  return t;
}

}  // namespace

TEST(Bstr, LengthPrefixAndEmbeddedZeros) {
  const char16_t raw[] = {u'a', 0, u'b'};
  BSTR b = SysAllocStringLen(raw, 3);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(SysStringByteLen(b), 6u);
  DWORD prefix;
  // The four bytes before the text hold its length in bytes: 3 units of 2 bytes make 6. The
  // terminator is not counted.
  std::memcpy(&prefix, reinterpret_cast<char*>(b) - 4, 4);
  EXPECT_EQ(prefix, 6u);
  EXPECT_EQ(b[3], 0);
  // The new text lies inside the string being replaced, so it has to be copied before the old
  // storage is let go.
  EXPECT_TRUE(SysReAllocStringLen(&b, b + 2, 1));  // from its own text
  EXPECT_EQ(std::u16string(b, 1), u"b");
  SysFreeString(b);
  BSTR bytes = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(bytes), 3u);
  // Three bytes hold one whole 16-bit unit, 3 / 2 = 1; the odd byte shows only in the byte length.
  EXPECT_EQ(SysStringLen(bytes), 1u);
  SysFreeString(bytes);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(VariantConvert, NumbersToText) {
  struct Case {
    VARIANT v;
    const char16_t* want;
  };
  VARIANT i4;
  VariantInit(&i4);
  i4.vt = VT_I4;
  i4.lVal = -123456;
  VARIANT r4;
  VariantInit(&r4);
  r4.vt = VT_R4;
  // Must print as "0.1". Widened to double, the same float is about 0.10000000149 and would show
  // extra digits at 15 places.
  r4.fltVal = 0.1f;
  VARIANT cy;
  VariantInit(&cy);
  cy.vt = VT_CY;
  // Currency is an integer scaled by 10000: 15000 / 10000 = 1.5.
  cy.cyVal.int64 = 15000;  // 1.5
  VARIANT ui8;
  VariantInit(&ui8);
  ui8.vt = VT_UI8;
  // The largest unsigned 64-bit value fits neither a signed integer nor, exactly, a double, so its
  // digits must come from the unsigned value itself.
  ui8.ullVal = 18446744073709551615ull;
  VARIANT empty;
  VariantInit(&empty);
  // Doubles print with at most 15 significant digits, so 1/3 stops after fifteen threes. Large
  // values turn to exponent form, and negative zero loses its sign.
  Case cases[] = {
      {r8(100.0), u"100"},          {r8(0.5), u"0.5"},      {r8(1e20), u"1E+20"},
      {r8(-2.25), u"-2.25"},        {r8(1.0 / 3), u"0.333333333333333"},
      {r8(123456789012345678.0), u"1.23456789012346E+17"},  {r8(0.0001), u"0.0001"},
      {r8(-0.0), u"0"},             {i4, u"-123456"},       {r4, u"0.1"},
      {cy, u"1.5"},                 {ui8, u"18446744073709551615"},
      {empty, u""},
  };
  for (auto& c : cases) EXPECT_EQ(toText(c.v), c.want);
}

TEST(VariantConvert, TextToNumbers) {
  struct Case {
    const char16_t* in;
    VARTYPE vt;
    HRESULT hr;
    double value;
  };
  // Number text may carry outer spaces, thousands commas or a &H prefix. Well-formed text outside
  // the target's range is an overflow; text that is not a number, empty or blank included, is a
  // type mismatch.
  const Case cases[] = {
      {u"42", VT_I4, S_OK, 42},
      {u"  -17 ", VT_I2, S_OK, -17},
      {u"1,234", VT_I4, S_OK, 1234},
      {u"2.5", VT_I4, S_OK, 2},  // half to even
      {u"3.5", VT_I4, S_OK, 4},
      {u"&HFF", VT_I4, S_OK, 255},
      {u"1e3", VT_R8, S_OK, 1000},
      {u"0.1", VT_R8, S_OK, 0.1},
      {u"255", VT_UI1, S_OK, 255},
      {u"256", VT_UI1, DISP_E_OVERFLOW, 0},
      {u"-1", VT_UI4, DISP_E_OVERFLOW, 0},
      {u"32768", VT_I2, DISP_E_OVERFLOW, 0},
      {u"2147483648", VT_I4, DISP_E_OVERFLOW, 0},
      {u"9223372036854775807", VT_I8, S_OK, 9223372036854775807.0},
      {u"1e400", VT_R8, DISP_E_OVERFLOW, 0},
      {u"abc", VT_I4, DISP_E_TYPEMISMATCH, 0},
      {u"12abc", VT_R8, DISP_E_TYPEMISMATCH, 0},
      {u"", VT_I4, DISP_E_TYPEMISMATCH, 0},
      {u"   ", VT_R8, DISP_E_TYPEMISMATCH, 0},
      {u"1.2.3", VT_R8, DISP_E_TYPEMISMATCH, 0},
  };
  for (const Case& c : cases) {
    VARIANT src = bstr(c.in), out;
    VariantInit(&out);
    HRESULT hr = VariantChangeType(&out, &src, 0, c.vt);
    EXPECT_EQ(hr, c.hr) << std::string(c.in, c.in + std::char_traits<char16_t>::length(c.in)).size();
    if (SUCCEEDED(hr)) {
      VARIANT r;
      VariantInit(&r);
      // Brought back to a double so that one column can check every target type.
      ASSERT_EQ(VariantChangeType(&r, &out, 0, VT_R8), S_OK);
      EXPECT_DOUBLE_EQ(r.dblVal, c.value);
      EXPECT_EQ(out.vt, c.vt);
    } else {
      // A failed conversion must leave the destination as it was initialized.
      EXPECT_EQ(out.vt, VT_EMPTY);
    }
    VariantClear(&src);
    VariantClear(&out);
  }
}

TEST(VariantConvert, NumericRangesAndRounding) {
  VARIANT out;
  VariantInit(&out);
  VARIANT src = r8(70000);
  // 70000 is above 32767, the largest VT_I2.
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_I2), DISP_E_OVERFLOW);
  src = r8(-0.5);
  ASSERT_EQ(VariantChangeType(&out, &src, 0, VT_I4), S_OK);
  // Halfway between -1 and 0, it rounds to the even neighbour, 0.
  EXPECT_EQ(out.lVal, 0);
  src = r8(NAN);
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_I4), DISP_E_OVERFLOW);
  // The largest float is about 3.4e38.
  src = r8(1e39);
  EXPECT_EQ(VariantChangeType(&out, &src, 0, VT_R4), DISP_E_OVERFLOW);

  VARIANT b;
  VariantInit(&b);
  b.vt = VT_BOOL;
  b.boolVal = VARIANT_TRUE;
  ASSERT_EQ(VariantChangeType(&out, &b, 0, VT_I4), S_OK);
  // VARIANT_TRUE is -1, and the integer keeps that value. As an unsigned byte the same bits are
  // 255, with no overflow reported.
  EXPECT_EQ(out.lVal, -1);
  ASSERT_EQ(VariantChangeType(&out, &b, 0, VT_UI1), S_OK);
  EXPECT_EQ(out.bVal, 255);

  VARIANT e;
  VariantInit(&e);
  // An empty variant converts as zero, unlike VT_NULL, which the next test shows being refused.
  ASSERT_EQ(VariantChangeType(&out, &e, 0, VT_R8), S_OK);
  EXPECT_EQ(out.dblVal, 0);
}

TEST(VariantConvert, NullAndObjectsMismatch) {
  VARIANT null, out;
  VariantInit(&null);
  VariantInit(&out);
  null.vt = VT_NULL;
  for (VARTYPE t : {VT_I4, VT_BSTR, VT_R8, VT_BOOL, VT_DATE})
    EXPECT_EQ(VariantChangeType(&out, &null, 0, t), DISP_E_TYPEMISMATCH) << t;
  // The one conversion a null allows is to its own type.
  EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_NULL), S_OK);
  EXPECT_EQ(out.vt, VT_NULL);
  VARIANT bad;
  VariantInit(&bad);
  // A tag that names no type has its own error, and clearing such a variant reports it too.
  bad.vt = 0x7F;
  EXPECT_EQ(VariantChangeType(&out, &bad, 0, VT_I4), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
}

TEST(VariantConvert, Booleans) {
  VARIANT b;
  VariantInit(&b);
  b.vt = VT_BOOL;
  b.boolVal = VARIANT_TRUE;
  // Without a flag a boolean prints as its number; the flags choose the English or the local word.
  EXPECT_EQ(toText(b), u"-1");
  EXPECT_EQ(toText(b, VARIANT_ALPHABOOL), u"True");
  EXPECT_EQ(toText(b, VARIANT_LOCALBOOL), u"真");
  b.boolVal = VARIANT_FALSE;
  EXPECT_EQ(toText(b, VARIANT_ALPHABOOL), u"False");
  BSTR t = nullptr;
  // Called directly with no flags, this gives the word, where VariantChangeType gave "-1".
  ASSERT_EQ(VarBstrFromBool(VARIANT_TRUE, 0x0804, 0, &t), S_OK);
  EXPECT_EQ(std::u16string(t), u"True");
  SysFreeString(t);

  for (auto [in, want] : {std::pair{u"true", VARIANT_TRUE}, {u"False", VARIANT_FALSE}, {u"假", VARIANT_FALSE},
                          {u"0", VARIANT_FALSE}, {u"-5", VARIANT_TRUE}}) {
    // Neither of the two boolean values, so the comparison fails if nothing is stored.
    VARIANT_BOOL got = 7;
    ASSERT_EQ(VarBoolFromStr(in, 0, 0, &got), S_OK);
    EXPECT_EQ(got, want);
  }
  VARIANT_BOOL got;
  EXPECT_EQ(VarBoolFromStr(u"yes", 0, 0, &got), DISP_E_TYPEMISMATCH);
}

TEST(VariantConvert, DatesToAndFromText) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  // The output is year-month-day without padding and with a 24-hour clock, so 2:07 in the
  // afternoon becomes 14:07. A date at midnight prints no time, and a bare time prints no date.
  // With slashes and the year last, the month comes first.
  const Case cases[] = {
      {u"2024-3-5", u"2024-3-5"},
      {u"2024-03-05 14:07:09", u"2024-3-5 14:07:09"},
      {u"2024/3/5 9:05", u"2024-3-5 9:05:00"},
      {u"2024年3月5日", u"2024-3-5"},
      {u"2024-3-5 下午 2:07", u"2024-3-5 14:07:00"},
      {u"3/5/2024 2:07 PM", u"2024-3-5 14:07:00"},
      {u"14:07:09", u"14:07:09"},
      {u"1899-12-29 06:00", u"1899-12-29 6:00:00"},
      {u"2000-2-29", u"2000-2-29"},
  };
  for (const Case& c : cases) {
    DATE d = 0;
    ASSERT_EQ(VarDateFromStr(c.in, 0x0804, 0, &d), S_OK);
    BSTR b = nullptr;
    ASSERT_EQ(VarBstrFromDate(d, 0x0804, 0, &b), S_OK);
    EXPECT_EQ(std::u16string(b), c.out);
    SysFreeString(b);
  }
  DATE d;
  // In turn: a leap day in a common year, month 13, hour 25, a plain word, a date without a day,
  // and two times.
  for (const char16_t* bad : {u"2023-2-29", u"2024-13-1", u"25:00", u"hello", u"2024-3", u"2024-3-5 12:00 13:00"})
    EXPECT_EQ(VarDateFromStr(bad, 0x0804, 0, &d), DISP_E_TYPEMISMATCH);

  ASSERT_EQ(VarDateFromStr(u"1899-12-29 06:00", 0, 0, &d), S_OK);
  // Days count from 1899-12-30 and the fraction is the time of day by magnitude. One day earlier
  // at 06:00 is therefore -1 with .25 attached, -1.25, not -0.75.
  EXPECT_DOUBLE_EQ(d, -1.25);
  // The third field is the weekday. It is passed as 0 and comes back as 2, worked out from the
  // date.
  SYSTEMTIME st = {2024, 3, 0, 5, 14, 7, 9, 0};
  ASSERT_TRUE(SystemTimeToVariantTime(&st, &d));
  SYSTEMTIME back{};
  ASSERT_TRUE(VariantTimeToSystemTime(d, &back));
  EXPECT_EQ(back.wYear, 2024);
  EXPECT_EQ(back.wDay, 5);
  EXPECT_EQ(back.wDayOfWeek, 2);  // a Tuesday
  EXPECT_EQ(back.wSecond, 9);
  UDATE ud;
  ASSERT_EQ(VarUdateFromDate(d, 0, &ud), S_OK);
  // 31 days of January, 29 of February in a leap year, and 5 of March make 65.
  EXPECT_EQ(ud.wDayOfYear, 65);

  BSTR b = nullptr;
  ASSERT_EQ(VarBstrFromDate(0.0, 0, 0, &b), S_OK);
  // Day zero prints no date, so midnight must still be written out or the text would be empty.
  EXPECT_EQ(std::u16string(b), u"0:00:00");
  SysFreeString(b);
  // Three million days from 1899 lies beyond the year 9999, where the date range ends.
  EXPECT_EQ(VarDateFromR8(3e6, &d), DISP_E_OVERFLOW);
}

TEST(VariantConvert, CurrencyAndDecimal) {
  CY cy;
  ASSERT_EQ(VarCyFromStr(u"12.34565", 0, 0, &cy), S_OK);
  // 12.34565 scaled by 10000 is 123456.5, a tie that goes to the even 123456.
  EXPECT_EQ(cy.int64, 123456);  // four places, half to even
  BSTR b = nullptr;
  ASSERT_EQ(VarBstrFromCy(cy, 0, 0, &b), S_OK);
  EXPECT_EQ(std::u16string(b), u"12.3456");
  SysFreeString(b);

  DECIMAL dec;
  // The magnitude is 2^96 - 1, the most a DECIMAL's 96 bits can hold; one more, below, overflows.
  ASSERT_EQ(VarDecFromStr(u"-79228162514264337593543950335", 0, 0, &dec), S_OK);
  EXPECT_EQ(dec.sign, DECIMAL_NEG);
  ASSERT_EQ(VarBstrFromDec(&dec, 0, 0, &b), S_OK);
  EXPECT_EQ(std::u16string(b), u"-79228162514264337593543950335");
  SysFreeString(b);
  EXPECT_EQ(VarDecFromStr(u"79228162514264337593543950336", 0, 0, &dec), DISP_E_OVERFLOW);

  ASSERT_EQ(VarDecFromR8(0.1, &dec), S_OK);
  // Stored as 1 with one decimal place, the short decimal form rather than the long expansion of
  // the binary double.
  EXPECT_EQ(dec.scale, 1);
  EXPECT_EQ(dec.Lo64, 1u);
  double d;
  ASSERT_EQ(VarR8FromDec(&dec, &d), S_OK);
  EXPECT_DOUBLE_EQ(d, 0.1);
  ASSERT_EQ(VarDecFromStr(u"2.50", 0, 0, &dec), S_OK);
  LONG l;
  ASSERT_EQ(VarI4FromDec(&dec, &l), S_OK);
  // 2.50 is a tie between 2 and 3 and rounds to even. The text form below drops the trailing zero.
  EXPECT_EQ(l, 2);
  ASSERT_EQ(VarBstrFromDec(&dec, 0, 0, &b), S_OK);
  EXPECT_EQ(std::u16string(b), u"2.5");
  SysFreeString(b);
}

TEST(VariantCopy, DeepCopiesAndByRef) {
  VARIANT a = bstr(u"宋体"), c;
  VariantInit(&c);
  ASSERT_EQ(VariantCopy(&c, &a), S_OK);
  EXPECT_NE(c.bstrVal, a.bstrVal);
  EXPECT_EQ(text(c), u"宋体");

  VARIANT ref;
  VariantInit(&ref);
  // The variant holds the address of a's BSTR pointer. VariantCopyInd follows it and makes a
  // string of its own, so ind has to be cleared separately.
  ref.vt = VT_BYREF | VT_BSTR;
  ref.pbstrVal = &a.bstrVal;
  VARIANT ind;
  VariantInit(&ind);
  ASSERT_EQ(VariantCopyInd(&ind, &ref), S_OK);
  EXPECT_EQ(ind.vt, VT_BSTR);
  EXPECT_NE(ind.bstrVal, a.bstrVal);
  LONG n = 7;
  // ref can be overwritten without clearing because it owned nothing.
  ref.vt = VT_BYREF | VT_I4;
  ref.plVal = &n;
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_BSTR), S_OK);
  EXPECT_EQ(text(out), u"7");
  EXPECT_EQ(VariantClear(&ref), S_OK);  // a reference owns nothing
  EXPECT_EQ(n, 7);
  for (VARIANT* v : {&a, &c, &ind, &out}) VariantClear(v);

  // Converting in place replaces the source.
  VARIANT x = bstr(u"12");
  // Source and destination are one variant, so the old string has to be read before it is
  // replaced.
  ASSERT_EQ(VariantChangeType(&x, &x, 0, VT_I4), S_OK);
  EXPECT_EQ(x.vt, VT_I4);
  EXPECT_EQ(x.lVal, 12);
}

TEST(SafeArray, BytesVectorAndBstrConversion) {
  SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, 4);
  ASSERT_NE(sa, nullptr);
  EXPECT_EQ(SafeArrayGetDim(sa), 1u);
  EXPECT_EQ(SafeArrayGetElemsize(sa), 1u);
  BYTE* p = nullptr;
  ASSERT_EQ(SafeArrayAccessData(sa, reinterpret_cast<void**>(&p)), S_OK);
  std::memcpy(p, "abcd", 4);
  // Access holds a lock until SafeArrayUnaccessData, and a locked array refuses to be destroyed; p
  // would otherwise dangle.
  EXPECT_EQ(SafeArrayDestroy(sa), DISP_E_ARRAYISLOCKED);
  SafeArrayUnaccessData(sa);
  LONG lb, ub;
  SafeArrayGetLBound(sa, 1, &lb);
  SafeArrayGetUBound(sa, 1, &ub);
  EXPECT_EQ(lb, 0);
  // The upper bound is inclusive: 0 + 4 - 1 = 3. Index 4 below is therefore out of range.
  EXPECT_EQ(ub, 3);
  EXPECT_EQ(SafeArrayGetUBound(sa, 2, &ub), DISP_E_BADINDEX);
  LONG idx = 4;
  BYTE v = 'z';
  EXPECT_EQ(SafeArrayPutElement(sa, &idx, &v), DISP_E_BADINDEX);
  idx = 1;
  ASSERT_EQ(SafeArrayPutElement(sa, &idx, &v), S_OK);
  // Count first, then lower bound: grows from 4 to 6 elements, with the new ones zero. got starts
  // at 1 so that reading 0 proves it was written.
  SAFEARRAYBOUND nb = {6, 0};
  ASSERT_EQ(SafeArrayRedim(sa, &nb), S_OK);
  idx = 5;
  BYTE got = 1;
  ASSERT_EQ(SafeArrayGetElement(sa, &idx, &got), S_OK);
  EXPECT_EQ(got, 0);

  VARIANT arr;
  VariantInit(&arr);
  arr.vt = VT_ARRAY | VT_UI1;
  // The variant now owns sa, and clearing it destroys the array, so there is no SafeArrayDestroy
  // here.
  arr.parray = sa;
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &arr), S_OK);
  EXPECT_NE(copy.parray, sa);
  // "abcd" with 'z' put at index 1, then the two zero bytes added by the resize.
  EXPECT_EQ(std::memcmp(copy.parray->pvData, "azcd\0\0", 6), 0);
  VariantClear(&copy);
  VariantClear(&arr);
}

TEST(SafeArray, OwnedElementsAndTwoDimensions) {
  SAFEARRAY* sa = SafeArrayCreateVector(VT_BSTR, 1, 2);
  LONG i = 1;
  BSTR s = SysAllocString(u"一");
  // A BSTR element is passed as the string itself, while reading one takes the address of a BSTR.
  ASSERT_EQ(SafeArrayPutElement(sa, &i, s), S_OK);
  SysFreeString(s);  // the array keeps its own copy
  BSTR out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(sa, &i, &out), S_OK);
  EXPECT_EQ(std::u16string(out), u"一");
  SysFreeString(out);
  SAFEARRAY* c = nullptr;
  ASSERT_EQ(SafeArrayCopy(sa, &c), S_OK);
  // The original goes first, so reading from the copy proves that it has its own strings.
  SafeArrayDestroy(sa);
  ASSERT_EQ(SafeArrayGetElement(c, &i, &out), S_OK);
  EXPECT_EQ(std::u16string(out), u"一");
  SysFreeString(out);
  SafeArrayDestroy(c);

  // Two elements from index 0, then three from index 10. The index pair {1, 12} used below is the
  // last element of the six.
  SAFEARRAYBOUND b[2] = {{2, 0}, {3, 10}};
  SAFEARRAY* m = SafeArrayCreate(VT_I4, 2, b);
  LONG at[2] = {1, 12};
  LONG val = 99;
  ASSERT_EQ(SafeArrayPutElement(m, at, &val), S_OK);
  // The first index varies fastest: (1, 12) is element 1 + 2*2.
  EXPECT_EQ(static_cast<LONG*>(m->pvData)[5], 99);
  LONG lb;
  // Dimension 2 is the second one given, with lower bound 10, whatever order the bounds are stored
  // in.
  SafeArrayGetLBound(m, 2, &lb);
  EXPECT_EQ(lb, 10);
  SafeArrayDestroy(m);
}
