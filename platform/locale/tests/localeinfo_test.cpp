/*
 * Checks the locale tables and what is built on them: values by type, the default and thread
 * locale identifiers, and number and currency text. The value tests compare one Chinese table
 * under several identifiers, then look at English and at a locale that falls back to Chinese.
 * Further tests cover buffer sizes, numeric answers, error codes and finding the functions by name
 * in the kernel module. The thread locale is state that outlives a call, so its test puts the
 * default back at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/error.h"
#include "platform/kernel/modules.h"
#include "platform/locale/locale.h"

namespace {

// The returned count must include the terminator, so it is checked against the text itself. The
// zeroed buffer keeps the text readable even when the call fails.
std::string InfoA(LCID lcid, LCTYPE type) {
  char buf[128] = {};
  int n = GetLocaleInfoA(lcid, type, buf, (int)sizeof(buf));
  EXPECT_GT(n, 0) << std::hex << type;
  EXPECT_EQ(n, (int)strlen(buf) + 1);
  return buf;
}

TEST(LocaleInfoTest, ChineseValuesForEveryDefaultIdentifier) {
  struct Case {
    LCTYPE type;
    const char* value;  // GBK at run time
  };
  const Case cases[] = {
      {LOCALE_IMEASURE, "0"},
      {LOCALE_SSHORTDATE, "yyyy-M-d"},
      {LOCALE_SLONGDATE, "yyyy'年'M'月'd'日'"},
      {LOCALE_STIMEFORMAT, "H:mm:ss"},
      {LOCALE_SDATE, "-"},
      {LOCALE_STIME, ":"},
      {LOCALE_IDATE, "2"},
      {LOCALE_ITIME, "1"},
      {LOCALE_S1159, "上午"},
      {LOCALE_S2359, "下午"},
      {LOCALE_SDECIMAL, "."},
      {LOCALE_STHOUSAND, ","},
      {LOCALE_SGROUPING, "3;0"},
      {LOCALE_SCURRENCY, "￥"},
      {LOCALE_SDAYNAME1, "星期一"},
      {LOCALE_SDAYNAME7, "星期日"},
      {LOCALE_SMONTHNAME1, "一月"},
      {LOCALE_SMONTHNAME12, "十二月"},
      {LOCALE_SABBREVMONTHNAME11, "十一月"},
      {LOCALE_IFIRSTDAYOFWEEK, "0"},
      {LOCALE_SLANGUAGE, "中文(中国)"},
      {LOCALE_SENGLANGUAGE, "Chinese"},
      {LOCALE_SABBREVLANGNAME, "CHS"},
      {LOCALE_SISO639LANGNAME, "zh"},
      {LOCALE_SISO3166CTRYNAME, "CN"},
      {LOCALE_IDEFAULTANSICODEPAGE, "936"},
      {LOCALE_IDEFAULTCODEPAGE, "936"},
      {LOCALE_ILANGUAGE, "0804"},
      {LOCALE_SNATIVECTRYNAME, "中华人民共和国"},
  };
  // The explicit identifier, the user default, the system default and zero must all give the same
  // Chinese values.
  for (LCID lcid : {0x0804u, (LCID)LOCALE_USER_DEFAULT, (LCID)LOCALE_SYSTEM_DEFAULT, 0u}) {
    for (const Case& c : cases) EXPECT_EQ(InfoA(lcid, c.type), c.value) << std::hex << lcid << " " << c.type;
    EXPECT_EQ(InfoA(lcid | 0, LOCALE_IMEASURE | LOCALE_NOUSEROVERRIDE), "0");
  }
  WCHAR w[16];
  ASSERT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_S2359, w, 16), 3);
  EXPECT_EQ(std::u16string(w), u"下午");
  // English answers its own values; other locales answer the Chinese ones.
  EXPECT_EQ(InfoA(0x0409, LOCALE_IMEASURE), "1");
  EXPECT_EQ(InfoA(0x0409, LOCALE_SSHORTDATE), "M/d/yyyy");
  // 0x0411 is answered with Chinese values here, although IsValidLocale refuses it in a later
  // test.
  EXPECT_EQ(InfoA(0x0411, LOCALE_SSHORTDATE), "yyyy-M-d");
}

TEST(LocaleInfoTest, BufferRulesAndNumbers) {
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S1159, nullptr, 0), 5);  // two GBK characters
  // One byte less than the five needed, so the call must fail instead of cutting the text.
  char small[4];
  SetLastError(0);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S1159, small, 4), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  // An unknown type is reported as a flag error, not as a parameter error.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x7777, small, 4), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);

  // With LOCALE_RETURN_NUMBER the buffer receives a DWORD instead of text. Its size is still
  // counted in the units of the call: two WCHARs for the wide form, four bytes for the other.
  DWORD n = 0;
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                           reinterpret_cast<LPWSTR>(&n), 2),
            2);
  EXPECT_EQ(n, 936u);
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE | LOCALE_RETURN_NUMBER,
                           reinterpret_cast<LPSTR>(&n), 4),
            4);
  // The language text "0804" is hexadecimal, so the number is 0x0804 and not 804.
  EXPECT_EQ(n, 0x0804u);
  // A date picture has no numeric value, so asking for it as a number is a flag error.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE | LOCALE_RETURN_NUMBER,
                           reinterpret_cast<LPSTR>(&n), 4),
            0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
}

TEST(LocaleInfoTest, IdentityAndThreadLocale) {
  EXPECT_EQ(GetUserDefaultLCID(), 0x0804u);
  EXPECT_EQ(GetSystemDefaultLCID(), 0x0804u);
  EXPECT_EQ(GetUserDefaultLangID(), 0x0804);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0804);
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0804);
  EXPECT_EQ(ConvertDefaultLocale(LOCALE_USER_DEFAULT), 0x0804u);
  // A language with a neutral sublanguage resolves to a full locale: Chinese to 0x0804, English to
  // 0x0409.
  EXPECT_EQ(ConvertDefaultLocale(MAKELANGID(LANG_CHINESE, SUBLANG_NEUTRAL)), 0x0804u);
  EXPECT_EQ(ConvertDefaultLocale(MAKELANGID(LANG_ENGLISH, SUBLANG_NEUTRAL)), 0x0409u);
  EXPECT_TRUE(IsValidLocale(0x0804, LCID_INSTALLED));
  EXPECT_TRUE(IsValidLocale(0x0409, LCID_SUPPORTED));
  EXPECT_FALSE(IsValidLocale(0x0411, LCID_INSTALLED));

  EXPECT_EQ(GetThreadLocale(), 0x0804u);
  ASSERT_TRUE(SetThreadLocale(0x0409));
  EXPECT_EQ(GetThreadLocale(), 0x0409u);
  // A refused locale must leave the earlier setting in place, which the next line checks.
  EXPECT_FALSE(SetThreadLocale(0x0411));
  EXPECT_EQ(GetThreadLocale(), 0x0409u);
  // Setting the default identifier stores what it resolves to, so the thread reads 0x0804 again
  // and later tests on it start from there.
  ASSERT_TRUE(SetThreadLocale(LOCALE_USER_DEFAULT));
  EXPECT_EQ(GetThreadLocale(), 0x0804u);
}

TEST(LocaleInfoTest, RegisteredAsKernelExports) {
  HMODULE k = GetModuleHandleA("kernel32.dll");
  ASSERT_NE(k, nullptr);
  for (const char* name : {"GetLocaleInfoA", "GetDateFormatA", "GetTimeFormatW", "CompareStringA",
                           "GetNumberFormatA", "GetThreadLocale", "IsValidLocale", "GetStringTypeExA"})
    EXPECT_NE(GetProcAddress(k, name), nullptr) << name;
  // Calling through the address found by name shows that the entry leads to a working function,
  // not just that it is not null.
  auto get = reinterpret_cast<LCID (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(k, "GetUserDefaultLCID")));
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get(), 0x0804u);
}

TEST(NumberFormatTest, LocaleAndCallerFormats) {
  struct Case {
    const char* value;
    const char* number;
    const char* currency;
  };
  // Values round to two decimals with halves going up in size: 0.005 gives 0.01, and 999.995
  // carries into a new group as 1,000.00. A negative value that rounds to zero loses its sign, so
  // -0.001 gives 0.00.
  const Case cases[] = {
      {"1234567.891", "1,234,567.89", "￥1,234,567.89"},
      {"-1234.5", "-1,234.50", "￥-1,234.50"},
      {"0.005", "0.01", "￥0.01"},
      {"-0.001", "0.00", "￥0.00"},
      {"999.995", "1,000.00", "￥1,000.00"},
      {"12", "12.00", "￥12.00"},
  };
  char buf[64];
  for (const Case& c : cases) {
    ASSERT_GT(GetNumberFormatA(LOCALE_USER_DEFAULT, 0, c.value, nullptr, buf, sizeof(buf)), 0) << c.value;
    EXPECT_STREQ(buf, c.number);
    ASSERT_GT(GetCurrencyFormatA(LOCALE_USER_DEFAULT, 0, c.value, nullptr, buf, sizeof(buf)), 0) << c.value;
    EXPECT_STREQ(buf, c.currency);
  }
  char dec[] = ",", sep[] = " ";
  // The fields are one decimal, no leading zero, grouping 32, the two separators and negative form
  // 0, which uses parentheses. Grouping 32 takes three digits from the right and then twos, so
  // 123456789 becomes 12 34 56 789, and .25 rounds to ,3.
  NUMBERFMTA f = {1, 0, 32, dec, sep, 0};
  ASSERT_GT(GetNumberFormatA(LOCALE_USER_DEFAULT, 0, "-123456789.25", &f, buf, sizeof(buf)), 0);
  EXPECT_STREQ(buf, "(12 34 56 789,3)");
  // Zero turns grouping off. With no leading zero asked for, 0.25 begins with the separator.
  f.Grouping = 0;
  ASSERT_GT(GetNumberFormatA(LOCALE_USER_DEFAULT, 0, "0.25", &f, buf, sizeof(buf)), 0);
  EXPECT_STREQ(buf, ",3");
  // Only an optional minus, digits and one decimal point are accepted: exponents, a plus sign and
  // empty text are refused.
  for (const char* bad : {"", "1e5", "12a", "--1", "1.2.3", "+1"}) {
    SetLastError(0);
    EXPECT_EQ(GetNumberFormatA(LOCALE_USER_DEFAULT, 0, bad, nullptr, buf, sizeof(buf)), 0) << bad;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER) << bad;
  }
  // Flags cannot be combined with a format of the caller's own.
  EXPECT_EQ(GetNumberFormatA(LOCALE_USER_DEFAULT, LOCALE_NOUSEROVERRIDE, "1", &f, buf, sizeof(buf)), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
}

}  // namespace
