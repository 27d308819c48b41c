/*
 * Checks how date and time text is read into separate fields or into one automation date number,
 * in the Chinese (0x0804) and English (0x0409) locales. A table of accepted texts, a list of
 * refused ones and a few flag and number cases go through ParseDate. The fixture holds the
 * platform clock at a fixed day around each test, because a text without a year is expected to
 * take the year from it.
 */
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/locale/dateparse.h"

namespace {

using platform::locale::DateFields;
using platform::locale::ParseDate;

class DateParseTest : public ::testing::Test {
 protected:
  // The fields run year, month, weekday, day, then the time, so the clock stands at 15 June 2025,
  // 10:00. The 2025 expected for "1-5" depends on it.
  void SetUp() override { platform::FakeClock::Enable({2025, 6, 0, 15, 10, 0, 0, 0}); }
  void TearDown() override { platform::FakeClock::Disable(); }
};

TEST_F(DateParseTest, ChineseLocaleForms) {
  struct Case {
    const char* text;  // GBK at run time
    int y, mo, d, h, mi, s;
  };
  // A missing day becomes 1, and a text with only a time falls on 1899-12-30, day zero of the
  // automation date. Two-digit years land in different centuries: 24 gives 2024, 99 gives 1999.
  const Case cases[] = {
      {"2024-1-5", 2024, 1, 5, 0, 0, 0},
      {"2024-01-05 13:04:05", 2024, 1, 5, 13, 4, 5},
      {" 2024/1/5 9:05 ", 2024, 1, 5, 9, 5, 0},
      {"2024.1.5", 2024, 1, 5, 0, 0, 0},
      {"2024年1月5日", 2024, 1, 5, 0, 0, 0},
      {"2024年1月5日 星期五 13:04", 2024, 1, 5, 13, 4, 0},
      {"2024年11月", 2024, 11, 1, 0, 0, 0},
      {"1月5日", 2025, 1, 5, 0, 0, 0},
      {"1-5", 2025, 1, 5, 0, 0, 0},
      {"2024-3", 2024, 3, 1, 0, 0, 0},
      {"24-3-5", 2024, 3, 5, 0, 0, 0},
      {"99-3-5", 1999, 3, 5, 0, 0, 0},
      {"3/5/2024 2:07 PM", 2024, 3, 5, 14, 7, 0},
      {"2024-3-5 下午 2:07", 2024, 3, 5, 14, 7, 0},
      {"上午12:30", 1899, 12, 30, 0, 30, 0},
      {"13:04:05", 1899, 12, 30, 13, 4, 5},
      {"13时4分5秒", 1899, 12, 30, 13, 4, 5},
      {"下午3点", 1899, 12, 30, 15, 0, 0},
      {"2024-01-05T13:04:05", 2024, 1, 5, 13, 4, 5},
      {"十一月 5, 2024", 2024, 11, 5, 0, 0, 0},
      {"5 Jan 2024", 2024, 1, 5, 0, 0, 0},
      {"January 5, 2024", 2024, 1, 5, 0, 0, 0},
      {"２０２４－１－５", 2024, 1, 5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DateFields f;
    if (!ParseDate(std::string_view(c.text), 0x0804, 0, &f)) {
      ADD_FAILURE() << "not read: " << c.text;
      continue;
    }
    EXPECT_EQ(f.year, c.y) << c.text;
    EXPECT_EQ(f.month, c.mo) << c.text;
    EXPECT_EQ(f.day, c.d) << c.text;
    EXPECT_EQ(f.hour, c.h) << c.text;
    EXPECT_EQ(f.minute, c.mi) << c.text;
    EXPECT_EQ(f.second, c.s) << c.text;
  }
}

TEST_F(DateParseTest, RefusesWhatIsNoDate) {
  for (const char* bad : {"", "   ", "2023-2-29", "2024-13-1", "25:00", "hello", "20240105", "2024-01-05x",
                          "2024-3-5 12:00 13:00", "13:00 下午", "年", "1-2-3-4", "5", "下午", "0099-1-1",
                          "12:60", "星期八"}) {
    DateFields f;
    EXPECT_FALSE(ParseDate(std::string_view(bad), 0x0804, 0, &f)) << bad;
  }
}

TEST_F(DateParseTest, FlagsAndAutomationDate) {
  DateFields f;
  ASSERT_TRUE(ParseDate(std::u16string_view(u"2024-1-5 13:04:05"), 0x0804, VAR_DATEVALUEONLY, &f));
  EXPECT_EQ(f.hour, 0);
  EXPECT_EQ(f.day, 5);
  ASSERT_TRUE(ParseDate(std::u16string_view(u"2024-1-5 13:04:05"), 0x0804, VAR_TIMEVALUEONLY, &f));
  EXPECT_EQ(f.year, 1899);
  EXPECT_EQ(f.hour, 13);
  double d = 0;
  // 1899-12-29 is day -1, and the time of day adds to the size of the number, not to its value:
  // 06:00 is 0.25, so the result is -1.25 and not -0.75.
  ASSERT_TRUE(ParseDate(std::u16string_view(u"1899-12-29 06:00"), 0x0804, 0, &d));
  EXPECT_DOUBLE_EQ(d, -1.25);
  ASSERT_TRUE(ParseDate(std::u16string_view(u"2024-1-5 12:00"), 0x0804, 0, &d));
  EXPECT_DOUBLE_EQ(d, 45296.5);
  // The English locale reads three small numbers month first.
  ASSERT_TRUE(ParseDate(std::u16string_view(u"3/5/24"), 0x0409, 0, &f));
  EXPECT_EQ(f.month, 3);
  EXPECT_EQ(f.day, 5);
  EXPECT_EQ(f.year, 2024);
  // The Chinese locale reads the same text as year, month, day: 3 becomes 2003 and 24 the day.
  ASSERT_TRUE(ParseDate(std::u16string_view(u"3/5/24"), 0x0804, 0, &f));
  EXPECT_EQ(f.year, 2003);
  EXPECT_EQ(f.month, 5);
  EXPECT_EQ(f.day, 24);
}

}  // namespace
