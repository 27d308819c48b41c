/*
 * Checks the text that GetDateFormat and GetTimeFormat make from a SYSTEMTIME, by locale form, by
 * flag and by a picture the caller gives. Two fixed times, one in the afternoon and one in the
 * morning, run through small helpers that turn a failed call into a marker text, so that tables
 * can compare plain strings. Other cases call the functions directly to check returned lengths,
 * error codes, the wide forms and a null time, which is read from the platform clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/error.h"
#include "platform/kernel/clock.h"
#include "platform/locale/locale.h"

namespace {

// The third field is the weekday, not the day: this is 5 January 2024. The weekday is left at 0,
// yet the tests expect Friday, so it must be worked out from the date.
const SYSTEMTIME kAfternoon = {2024, 1, 0, 5, 13, 4, 5, 0};  // a Friday
const SYSTEMTIME kMorning = {2009, 11, 6, 28, 9, 7, 3, 0};   // wDayOfWeek is wrong on purpose: a Saturday

// Zero is the failure result, and "<error>" matches no expected text, so a refused call shows up
// as a plain mismatch in the comparison.
std::string Date(DWORD flags, const SYSTEMTIME& st, const char* pic = nullptr, LCID lcid = LOCALE_USER_DEFAULT) {
  char buf[128];
  int n = GetDateFormatA(lcid, flags, &st, pic, buf, (int)sizeof(buf));
  return n > 0 ? std::string(buf) : "<error>";
}

std::string Time(DWORD flags, const SYSTEMTIME& st, const char* pic = nullptr, LCID lcid = LOCALE_USER_DEFAULT) {
  char buf[128];
  int n = GetTimeFormatA(lcid, flags, &st, pic, buf, (int)sizeof(buf));
  return n > 0 ? std::string(buf) : "<error>";
}

TEST(DateFormatTest, LocaleFormsAndPictures) {
  EXPECT_EQ(Date(DATE_SHORTDATE, kAfternoon), "2024-1-5");
  EXPECT_EQ(Date(0, kAfternoon), "2024-1-5");
  EXPECT_EQ(Date(DATE_LONGDATE, kAfternoon), "2024年1月5日");
  EXPECT_EQ(Date(DATE_YEARMONTH, kAfternoon), "2024年1月");
  EXPECT_EQ(Date(DATE_SHORTDATE | LOCALE_NOUSEROVERRIDE, kMorning), "2009-11-28");
  struct Case {
    const char* pic;
    const char* out;
  };
  // Quotes enclose plain text, and a doubled quote inside them stands for one quote: 'd''M' d
  // gives d'M 5. The three-letter and four-letter forms give the same Chinese names.
  const Case cases[] = {
      {"d dd ddd dddd", "5 05 星期五 星期五"},
      {"M MM MMM MMMM", "1 01 一月 一月"},
      {"y yy yyyy", "24 24 2024"},
      {"gg yyyy", "公元 2024"},
      {"yyyy'年'MM'月'dd'日' dddd", "2024年01月05日 星期五"},
      {"'d''M' d", "d'M 5"},
      {"''d''", "'5'"},
      {"hh:mm", "hh:mm"},  // time letters are plain text in a date
  };
  for (const Case& c : cases) EXPECT_EQ(Date(0, kAfternoon, c.pic), c.out) << c.pic;
  EXPECT_EQ(Date(0, kMorning, "dddd"), "星期六");
  // A single y drops the leading zero of the two-digit year and yy keeps it, so 2001 gives 1 and
  // 01.
  EXPECT_EQ(Date(0, {2001, 1, 0, 9, 0, 0, 0, 0}, "y/yy"), "1/01");
  EXPECT_EQ(Date(DATE_LONGDATE, kAfternoon, nullptr, 0x0409), "Friday, January 05, 2024");
  EXPECT_EQ(Date(DATE_SHORTDATE, kAfternoon, nullptr, 0x0409), "1/5/2024");

  WCHAR w[32];
  // The wide form counts characters: nine for the text and one for the terminator.
  ASSERT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &kAfternoon, nullptr, w, 32), 10);
  EXPECT_EQ(std::u16string(w), u"2024年1月5日");
}

TEST(DateFormatTest, ErrorsAndBuffer) {
  char buf[8];
  // 2023 is not a leap year, so 29 February must be refused as a parameter, not rolled over into
  // March.
  SYSTEMTIME bad = {2023, 2, 0, 29, 0, 0, 0, 0};
  SetLastError(0);
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &bad, nullptr, buf, 8), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  // The short and long forms exclude each other, and a form flag cannot go with a picture either.
  // Both count as flag errors.
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE | DATE_LONGDATE, &kAfternoon, nullptr, buf, 8), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &kAfternoon, "yyyy", buf, 8), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
  // The size query counts the terminator; one byte short fails.
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &kAfternoon, nullptr, nullptr, 0), 13);
  // In GBK the long date takes 12 bytes, six digits and three characters of two bytes each, so 13
  // with the terminator is the smallest size that works.
  char exact[13];
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &kAfternoon, nullptr, exact, 12), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, &kAfternoon, nullptr, exact, 13), 13);
}

TEST(DateFormatTest, NullTimeIsNowOnThePlatformClock) {
  platform::FakeClock::Enable({2025, 12, 0, 31, 23, 59, 58, 0});
  char d[32], t[32];
  int nd = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, d, 32);
  int nt = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, t, 32);
  // The clock is released before the ASSERT lines, since a failed ASSERT leaves the test at once
  // and would keep the fake time for later tests.
  platform::FakeClock::Disable();
  ASSERT_GT(nd, 0);
  ASSERT_GT(nt, 0);
  EXPECT_STREQ(d, "2025年12月31日");
  EXPECT_STREQ(t, "23:59:58");
}

TEST(TimeFormatTest, FlagsAndPictures) {
  struct Case {
    DWORD flags;
    const char* pic;
    const SYSTEMTIME* st;
    const char* out;
  };
  // Leaving out a part also removes the text tied to it: without seconds, both the ':' before ss
  // and the quoted 秒 after it go. Leaving out the marker removes the blank beside it, whether tt
  // comes first or last.
  const Case cases[] = {
      {0, nullptr, &kAfternoon, "13:04:05"},
      {0, nullptr, &kMorning, "9:07:03"},
      {TIME_NOSECONDS, nullptr, &kAfternoon, "13:04"},
      {TIME_NOMINUTESORSECONDS, nullptr, &kAfternoon, "13"},
      {0, "tt h:mm:ss", &kAfternoon, "下午 1:04:05"},
      {0, "tt hh:mm", &kMorning, "上午 09:07"},
      {TIME_NOTIMEMARKER, "tt h:mm:ss", &kAfternoon, "1:04:05"},
      {TIME_NOTIMEMARKER, "h:mm:ss tt", &kAfternoon, "1:04:05"},
      {TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, "tt hh:mm:ss", &kAfternoon, "13:04:05"},
      {TIME_NOSECONDS, "HH'时'mm'分'ss'秒'", &kMorning, "09时07分"},
      {TIME_NOMINUTESORSECONDS, "HH'时'mm'分'ss'秒'", &kMorning, "09时"},
      {TIME_NOSECONDS, "h:mm:ss tt", &kAfternoon, "1:04 下午"},
      {0, "H 'o''clock'", &kMorning, "9 o'clock"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Time(c.flags, *c.st, c.pic), c.out) << (c.pic ? c.pic : "(locale)") << " " << c.flags;
  // A one-letter marker is the first character of the marker.
  WCHAR w[16];
  ASSERT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &kMorning, u"t h", w, 16), 0);
  EXPECT_EQ(std::u16string(w), u"上 9");
  EXPECT_EQ(Time(0, kAfternoon, nullptr, 0x0409), "1:04:05 PM");
  EXPECT_EQ(Time(TIME_NOTIMEMARKER | TIME_NOSECONDS, kAfternoon, nullptr, 0x0409), "1:04");
  // Hour 0 on the twelve-hour clock is written as 12, not 0.
  EXPECT_EQ(Time(0, {2024, 1, 0, 5, 0, 0, 0, 0}, "h tt", 0x0409), "12 AM");

  SYSTEMTIME bad = kAfternoon;
  // Hours end at 23; 24 is not taken as midnight of the next day.
  bad.wHour = 24;
  char buf[16];
  SetLastError(0);
  EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &bad, nullptr, buf, 16), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetTimeFormatA(LOCALE_USER_DEFAULT, 0x100, &kAfternoon, nullptr, buf, 16), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
}

}  // namespace
