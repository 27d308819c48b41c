// Code page 936 / UTF-8 / UTF-16 conversions with the platform's buffer and
// error conventions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/error.h"

namespace {

TEST(CodePage, GbkRoundTripsThroughUtf16AndUtf8) {
  // "乗" is 0x81 0x5C: its trail byte is a backslash.
  const std::string gbk = "客户\x81\x5C" "abc\\表" "\x80";
  std::u16string w = platform::GbkToUtf16(gbk);
  EXPECT_EQ(w, u"客户乗abc\\表€");
  EXPECT_EQ(platform::Utf16ToGbk(w), gbk);
  std::string u8 = platform::GbkToUtf8(gbk);
  EXPECT_EQ(u8, std::string((const char*)u8"客户乗abc\\表€"));
  EXPECT_EQ(platform::Utf8ToGbk(u8), gbk);
  EXPECT_EQ(platform::Utf16ToUtf8(w), u8);
  EXPECT_EQ(platform::Utf8ToUtf16(u8), w);
}

TEST(CodePage, HelpersReplaceWhatTheyCannotConvert) {
  EXPECT_EQ(platform::Utf16ToGbk(u"a\U0001F600b"), "a??b");  // each surrogate half
  EXPECT_EQ(platform::Utf8ToGbk("a\xF0\x9F\x98\x80" "b"), "a?b");
  EXPECT_EQ(platform::Utf8ToUtf16("a\xC3(b"), u"a?(b");  // broken sequence
  EXPECT_EQ(platform::GbkToUtf16("a\xB1"), u"a?");       // lead byte at the end
  EXPECT_EQ(platform::GbkToUtf16("\xB1 a"), u"? a");      // lead without a trail
  EXPECT_EQ(platform::Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(1, (char16_t)0xD800)), "?");
}

TEST(CodePage, MultiByteToWideCharConventions) {
  WCHAR buf[16];
  // -1: terminated input, the count includes the terminator.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "表a", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "表a", -1, buf, 16), 3);
  EXPECT_EQ(std::u16string(buf), u"表a");
  // Explicit length: no terminator counted or written.
  EXPECT_EQ(MultiByteToWideChar(CP_OEMCP, 0, "表a", 3, buf, 16), 2);
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "表a", -1, buf, 2), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "x", 0, buf, 16), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "x", -1, buf, 16), 0);
  // Invalid input: '?' by default, failure when asked to be strict.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xB1", 1, buf, 16), 1);
  EXPECT_EQ(buf[0], u'?');
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\xB1", 1, buf, 16), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3", 1, buf, 16), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE8\xA1\xA8", 3, buf, 16), 1);
  EXPECT_EQ(buf[0], u'表');
}

TEST(CodePage, WideCharToMultiByteConventions) {
  char buf[16];
  BOOL used = -1;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"表a", -1, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"表a", -1, buf, 16, nullptr, &used), 4);
  EXPECT_STREQ(buf, "表a");
  EXPECT_FALSE(used);
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"表a", -1, buf, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  // Unmappable: the default character, and the caller is told.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u0E01b", 3, buf, 16, nullptr, &used), 3);
  EXPECT_EQ(std::string(buf, 3), "a?b");
  EXPECT_TRUE(used);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0E01", 1, buf, 16, "*", &used), 1);
  EXPECT_EQ(buf[0], '*');
  // UTF-8 takes no default character.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, buf, 16, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"表", -1, buf, 16, nullptr, nullptr), 4);
  EXPECT_STREQ(buf, "\xE8\xA1\xA8");
}

TEST(CodePage, CodePageInformation) {
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(GetOEMCP(), 936u);
  CPINFO info;
  ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
  EXPECT_EQ(info.LeadByte[0], 0x81);
  EXPECT_EQ(info.LeadByte[1], 0xFE);
  EXPECT_EQ(info.LeadByte[2], 0);
  EXPECT_EQ(info.DefaultChar[0], '?');
  EXPECT_TRUE(IsValidCodePage(936));
  EXPECT_TRUE(IsValidCodePage(CP_UTF8));
  EXPECT_FALSE(IsValidCodePage(932));
}

}  // namespace
