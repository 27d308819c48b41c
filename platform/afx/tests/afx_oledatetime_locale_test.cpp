/*
 * Checks the text COleDateTime writes and reads for a locale: Format and ParseDateTime take a
 * locale id, and flags that keep only the date or only the time. The cases that parse run on a
 * fake clock, which is turned off before the round trip through both calls.
 */
#include <gtest/gtest.h>

#include "platform/afx/afx_oledatetime.h"
#include "platform/kernel/clock.h"
#include "platform/locale/locale.h"

namespace {

TEST(OleDateTimeLocaleTest, FormatThroughTheLocale) {
  COleDateTime d(2024, 1, 5, 13, 4, 5);
  EXPECT_STREQ(d.Format(0, 0x0804), "2024-1-5 13:04:05");
  EXPECT_STREQ(d.Format(LOCALE_NOUSEROVERRIDE, LOCALE_USER_DEFAULT), "2024-1-5 13:04:05");
  EXPECT_STREQ(d.Format(VAR_DATEVALUEONLY, 0x0804), "2024-1-5");
  EXPECT_STREQ(d.Format(VAR_TIMEVALUEONLY, 0x0804), "13:04:05");
  // Midnight drops the time from the text. In the next case the date is day zero of OLE dates, 30
  // December 1899, and drops out instead; when both are zero, the time is written.
  EXPECT_STREQ(COleDateTime(2024, 1, 5, 0, 0, 0).Format(0, 0x0804), "2024-1-5");
  EXPECT_STREQ(COleDateTime(1899, 12, 30, 9, 5, 0).Format(0, 0x0804), "9:05:00");
  EXPECT_STREQ(COleDateTime(0.0).Format(0, 0x0804), "0:00:00");
  EXPECT_STREQ(COleDateTime(1066, 10, 14, 0, 0, 0).Format(), "1066-10-14");
  EXPECT_STREQ(d.Format(0, 0x0409), "1/5/2024 1:04:05 PM");
}

TEST(OleDateTimeLocaleTest, ParseWhatTheLocaleWrites) {
  // Pins today to 15 June 2025, because text without a year, such as the third case, takes the
  // current one.
  platform::FakeClock::Enable({2025, 6, 0, 15, 10, 0, 0, 0});
  struct Case {
    const char* text;
    DWORD flags;
    COleDateTime expected;
  };
  const Case cases[] = {
      {"2024年1月5日", 0, COleDateTime(2024, 1, 5, 0, 0, 0)},
      {"2024-1-5 下午 1:04", 0, COleDateTime(2024, 1, 5, 13, 4, 0)},
      {"1月5日", 0, COleDateTime(2025, 1, 5, 0, 0, 0)},
      {"2024-1-5 13:04:05", VAR_DATEVALUEONLY, COleDateTime(2024, 1, 5, 0, 0, 0)},
      {"2024-1-5 13:04:05", VAR_TIMEVALUEONLY, COleDateTime(1899, 12, 30, 13, 4, 5)},
  };
  for (const Case& c : cases) {
    COleDateTime p;
    EXPECT_TRUE(p.ParseDateTime(c.text, c.flags, 0x0804)) << c.text;
    EXPECT_TRUE(p == c.expected) << c.text << " " << p.Format("%Y-%m-%d %H:%M:%S").GetString();
  }
  platform::FakeClock::Disable();
  // What Format writes reads back.
  COleDateTime d(2031, 12, 9, 23, 59, 1), back;
  ASSERT_TRUE(back.ParseDateTime(d.Format(0, 0x0804), 0, 0x0804));
  EXPECT_TRUE(back == d);
  EXPECT_FALSE(back.ParseDateTime("2024-02-30", 0, 0x0804));
  EXPECT_EQ(back.GetStatus(), COleDateTime::invalid);
  EXPECT_FALSE(back.ParseDateTime(nullptr));
}

}  // namespace
