// Narrow literals are GBK at run time and WCHAR literals are UTF-16.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/wintypes.h"

TEST(Charset, NarrowLiteralsAreGbk) {
  const char* s = "宋体";
  // Each of the two characters takes two bytes in GBK. A literal left in UTF-8 would have length 6
  // and stop the test here, before the byte checks.
  ASSERT_EQ(std::strlen(s), 4u);
  EXPECT_EQ((unsigned char)s[0], 0xCB);
  EXPECT_EQ((unsigned char)s[1], 0xCE);
  EXPECT_EQ((unsigned char)s[2], 0xCC);
  EXPECT_EQ((unsigned char)s[3], 0xE5);
}

TEST(Charset, Win32Widths) {
  static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(BOOL) == 4);
  static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));
  static_assert(sizeof(WCHAR) == 2);
  // Compiles only while WCHAR is char16_t.
  const WCHAR* w = u"宋体";
  EXPECT_EQ(w[0], 0x5B8B);
  EXPECT_EQ(w[1], 0x4F53);
}
