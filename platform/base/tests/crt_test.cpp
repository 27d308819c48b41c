// C run-time conversions, comparisons and the lstr*/wcs* families.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>

#include "platform/base/crt.h"
#include "platform/base/widestr.h"

namespace {

// In these cases the decimal point stays at the end only while there are fewer integer digits than
// digits asked for: 100.0 at 10 digits gives "100.", but 12.0 at 2 digits gives "12". Exponents
// have at least three digits, and 0.01 already takes one while 0.1 does not.
TEST(Crt, Gcvt) {
  struct Case {
    double v;
    int digits;
    const char* want;
  } cases[] = {
      {100.0, 10, "100."},     {1.5, 10, "1.5"},          {-2.25, 10, "-2.25"},  {0.1, 10, "0.1"},
      {1e20, 10, "1.e+020"},   {1.5e-7, 5, "1.5e-007"},   {0.01, 10, "1.e-002"}, {123456.0, 3, "1.23e+005"},
      {99.99, 2, "100"},   {0.0, 10, "0."},           {12.0, 2, "12"},      {3.14159265358979, 6, "3.14159"}, {1e20, 1, "1e+020"}, {1e18, 20, "1000000000000000000."},
  };
  char buf[64];
  for (const Case& c : cases) EXPECT_STREQ(_gcvt(c.v, c.digits, buf), c.want) << c.v << " " << c.digits;
}

TEST(Crt, EcvtFcvt) {
  int dec = 0, sign = 0;
  EXPECT_STREQ(_ecvt(3.14159, 4, &dec, &sign), "3142");
  EXPECT_EQ(dec, 1);
  EXPECT_EQ(sign, 0);
  // The digits stand for 0.13 times ten to the power dec, so -2 means 0.0013. The minus shows up
  // in sign and not in the text.
  EXPECT_STREQ(_ecvt(-0.00125, 2, &dec, &sign), "13");
  EXPECT_EQ(dec, -2);
  EXPECT_EQ(sign, 1);
  // Rounding 999 to two digits carries into a new leading digit, so dec moves from 3 to 4 for
  // 1000.
  EXPECT_STREQ(_ecvt(999.0, 2, &dec, &sign), "10");
  EXPECT_EQ(dec, 4);
  // _fcvt counts places after the point, not significant digits: two places of 3.14159 give 3.14,
  // hence three digits.
  EXPECT_STREQ(_fcvt(3.14159, 2, &dec, &sign), "314");
  EXPECT_EQ(dec, 1);
  EXPECT_STREQ(_fcvt(1234.5, 0, &dec, &sign), "1235");
  EXPECT_EQ(dec, 4);
  EXPECT_STREQ(_fcvt(0.0001, 2, &dec, &sign), "00");
}

TEST(Crt, IntegerToText) {
  char buf[72];
  EXPECT_STREQ(_itoa(-123, buf, 10), "-123");
  EXPECT_STREQ(_itoa(-1, buf, 16), "ffffffff");  // negative only in base 10
  EXPECT_STREQ(_itoa(255, buf, 2), "11111111");
  EXPECT_STREQ(_itoa(35, buf, 36), "z");
  EXPECT_STREQ(_itoa(INT32_MIN, buf, 10), "-2147483648");
  // All 32 bits are set and octal takes three at a time, leaving two for the leading digit 3.
  EXPECT_STREQ(_ltoa(-1, buf, 8), "37777777777");
  EXPECT_STREQ(_ultoa(4000000000u, buf, 10), "4000000000");
  EXPECT_STREQ(_i64toa(INT64_MIN, buf, 10), "-9223372036854775808");
  EXPECT_STREQ(_i64toa(-1, buf, 16), "ffffffffffffffff");
  EXPECT_STREQ(_ui64toa(18446744073709551615ULL, buf, 10), "18446744073709551615");
  EXPECT_EQ(_atoi64("  -9000000000xyz"), -9000000000LL);
  WCHAR w[40];
  EXPECT_EQ(std::u16string(_itow(-42, w, 10)), u"-42");
  EXPECT_EQ(std::u16string(_i64tow(1LL << 40, w, 10)), u"1099511627776");
  EXPECT_EQ(_wtoi(u" 123abc"), 123);
  // Out of range clamps to the largest 32-bit value instead of wrapping.
  EXPECT_EQ(_wtol(u"99999999999"), INT32_MAX);
  EXPECT_EQ(_wtoi64(u"-5000000000"), -5000000000LL);
  WCHAR* end = nullptr;
  // The stop position must be one in the wide text: four units are consumed, so end lands on index
  // 4.
  EXPECT_EQ(wcstol(u"0x1F表", &end, 16), 31);
  EXPECT_EQ(*end, u'表');
}

TEST(Crt, CaseInsensitiveComparison) {
  EXPECT_EQ(_stricmp("Hello", "hELLO"), 0);
  EXPECT_LT(_stricmp("abc", "ABD"), 0);
  EXPECT_LT(_stricmp("_", "a"), 0);  // folds to lower case: '_' < 'a'
  EXPECT_EQ(_strnicmp("abcX", "ABCy", 3), 0);
  EXPECT_EQ(stricmp("A", "a"), 0);
  char s[] = "abc表Z";
  EXPECT_STREQ(_strupr(s), "ABC表Z");
  EXPECT_STREQ(_strlwr(s), "abc表z");
  char* d = _strdup("dup");
  EXPECT_STREQ(d, "dup");
  std::free(d);
  EXPECT_EQ(_wcsicmp(u"ÀbC", u"àBc"), 0);
  // Only the third pair decides: 'A' folds to 'a', which sorts before 'z'.
  EXPECT_LT(_wcsnicmp(u"abA", u"ABz", 3), 0);
  WCHAR w[] = u"aé";
  EXPECT_EQ(std::u16string(_wcsupr(w)), u"AÉ");
  EXPECT_EQ(towupper(u'ｚ'), u'Ｚ');
  EXPECT_EQ(towlower(L'A'), (wint_t)L'a');  // wchar_t still reaches the C library
  EXPECT_TRUE(iswspace(u'\u3000'));
}

TEST(Crt, Lstr) {
  char buf[8];
  EXPECT_EQ(lstrlenA("表a"), 3);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrlenW(u"表a"), 2);
  // The count includes the terminator, so 8 leaves room for seven characters.
  lstrcpynA(buf, "abcdefghij", sizeof buf);
  EXPECT_STREQ(buf, "abcdefg");  // always terminated
  lstrcpynA(buf, "xy", 1);
  EXPECT_STREQ(buf, "");
  lstrcpyA(buf, "ab");
  lstrcatA(buf, "cd");
  EXPECT_STREQ(buf, "abcd");
  EXPECT_LT(lstrcmpA("a", "b"), 0);
  EXPECT_EQ(lstrcmpiA("ABC", "abc"), 0);
  // Two different characters whose trail bytes are 'A' and 'a' differ even
  // without regard to case.
  EXPECT_NE(lstrcmpiA("\xC4\x41", "\xC4\x61"), 0);
  EXPECT_LT(lstrcmpiA("a\xC4\x41", "a\xC4\x61"), 0);
  WCHAR w[8];
  // Here the count is in WCHARs; sizeof w would be twice the room there is.
  lstrcpynW(w, u"abcdefghij", 8);
  EXPECT_EQ(std::u16string(w), u"abcdefg");
  lstrcpyW(w, u"表");
  lstrcatW(w, u"格");
  EXPECT_EQ(lstrcmpW(w, u"表格"), 0);
  EXPECT_EQ(lstrcmpiW(u"AbC", u"aBc"), 0);
}

TEST(Crt, WideStrings) {
  const WCHAR* s = u"a\\b\\c表";
  EXPECT_EQ(wcslen(s), 6u);
  EXPECT_EQ(wcschr(s, u'\\'), s + 1);
  EXPECT_EQ(wcsrchr(s, u'\\'), s + 3);
  EXPECT_EQ(wcsstr(s, u"b\\"), s + 2);
  EXPECT_EQ(wcsstr(s, u"zz"), nullptr);
  // Exactly -1 is expected, not just a negative value.
  EXPECT_EQ(wcscmp(u"a", u"b"), -1);
  EXPECT_EQ(wcsncmp(u"abc", u"abd", 2), 0);
  WCHAR d[10];
  wcsncpy(d, u"xyz", 10);
  // The rest of the count is filled with zeros, up to the last element.
  EXPECT_EQ(d[9], 0);
  wcscpy(d, u"ab");
  wcscat(d, u"cd");
  EXPECT_EQ(std::u16string(d), u"abcd");
  EXPECT_EQ(wcsspn(u"aab", u"a"), 2u);
  EXPECT_EQ(wcscspn(u"aab", u"b"), 2u);
  WCHAR* dup = _wcsdup(u"dup");
  EXPECT_EQ(std::u16string(dup), u"dup");
  std::free(dup);
}

}  // namespace
