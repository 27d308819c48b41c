#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/crt.h"
#include "platform/base/error.h"
#include "platform/locale/locale.h"

namespace {

int Cmp(DWORD flags, const char* a, const char* b) { return CompareStringA(LOCALE_USER_DEFAULT, flags, a, -1, b, -1); }

TEST(CompareStringTest, IgnoreCaseOnMixedText) {
  struct Case {
    const char* a;
    const char* b;
    int plain;
    int folded;
  };
  const Case cases[] = {
      {"张三abc", "张三ABC", CSTR_LESS_THAN, CSTR_EQUAL},
      {"ABC张三", "abc张三", CSTR_GREATER_THAN, CSTR_EQUAL},
      {"apple", "Banana", CSTR_LESS_THAN, CSTR_LESS_THAN},
      {"阿", "吧", CSTR_LESS_THAN, CSTR_LESS_THAN},     // a before ba in pinyin
      {"王五", "李四", CSTR_GREATER_THAN, CSTR_GREATER_THAN},  // wang after li
      {"abc", "abcd", CSTR_LESS_THAN, CSTR_LESS_THAN},
      {"z", "中", CSTR_LESS_THAN, CSTR_LESS_THAN},       // ASCII before hanzi
      {"", "", CSTR_EQUAL, CSTR_EQUAL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cmp(0, c.a, c.b), c.plain) << c.a << " / " << c.b;
    EXPECT_EQ(Cmp(NORM_IGNORECASE, c.a, c.b), c.folded) << c.a << " / " << c.b;
    // The wide form orders the same way.
    std::u16string wa = platform::GbkToUtf16(c.a), wb = platform::GbkToUtf16(c.b);
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wa.c_str(), -1, wb.c_str(), -1), c.folded);
    // lstrcmpi agrees in sign.
    int l = lstrcmpiA(c.a, c.b);
    EXPECT_EQ(l < 0 ? CSTR_LESS_THAN : l > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL, c.folded) << c.a << " / " << c.b;
  }
}

TEST(CompareStringTest, TrailBytesAreNotLetters) {
  // 0xC4 0x41 is a hanzi whose trail byte is 'A'; 0xC4 0x61 one whose trail is
  // 'a'. Folding must not make them the same character.
  const char a[] = "\xC4\x41", b[] = "\xC4\x61";
  EXPECT_NE(Cmp(NORM_IGNORECASE, a, b), CSTR_EQUAL);
}

TEST(CompareStringTest, CountsWidthAndSymbols) {
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "abcX", 3, "abcY", 3), CSTR_EQUAL);
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "ab\0z", 4, "ab", 2), CSTR_EQUAL);
  EXPECT_EQ(Cmp(0, "ＡＢＣ", "ABC"), CSTR_GREATER_THAN);
  EXPECT_EQ(Cmp(NORM_IGNOREWIDTH, "ＡＢＣ", "ABC"), CSTR_EQUAL);
  EXPECT_EQ(Cmp(NORM_IGNOREWIDTH | NORM_IGNORECASE, "ａｂｃ", "ABC"), CSTR_EQUAL);
  EXPECT_EQ(Cmp(NORM_IGNORESYMBOLS, "a-b c", "abc"), CSTR_EQUAL);
  EXPECT_EQ(Cmp(NORM_IGNORESYMBOLS, "张，三", "张三"), CSTR_EQUAL);
  EXPECT_EQ(Cmp(SORT_STRINGSORT, "a-b", "ab"), CSTR_LESS_THAN);

  SetLastError(0);
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, nullptr, -1, "a", -1), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0x40000000 >> 1, "a", -1, "a", -1), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
}

TEST(CompareStringTest, SortsNamesByPinyin) {
  std::vector<std::string> names = {"赵六", "Lucy", "李四", "张三", "lily", "王五", "陈七"};
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return Cmp(NORM_IGNORECASE, a.c_str(), b.c_str()) == CSTR_LESS_THAN; });
  const std::vector<std::string> expected = {"lily", "Lucy", "陈七", "李四", "王五", "张三", "赵六"};
  EXPECT_EQ(names, expected);
}

TEST(StringTypeTest, ClassifiesAndFolds) {
  const char text[] = "aZ5 中，";
  WORD t[sizeof(text)];
  ASSERT_TRUE(GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, text, -1, t));
  EXPECT_EQ(t[0] & (C1_LOWER | C1_ALPHA | C1_XDIGIT), C1_LOWER | C1_ALPHA | C1_XDIGIT);
  EXPECT_EQ(t[1] & (C1_UPPER | C1_ALPHA), C1_UPPER | C1_ALPHA);
  EXPECT_TRUE(t[2] & C1_DIGIT);
  EXPECT_TRUE(t[3] & C1_BLANK);
  EXPECT_EQ(t[4], t[5]);  // both bytes of 中
  EXPECT_TRUE(t[4] & C1_ALPHA);
  EXPECT_FALSE(t[4] & (C1_UPPER | C1_LOWER));
  EXPECT_TRUE(t[6] & C1_PUNCT);
  EXPECT_TRUE(t[8] & C1_CNTRL);  // the terminator, counted with -1

  char out[32];
  ASSERT_GT(FoldStringA(MAP_FOLDCZONE, "ＡＢＣ１２３　中", -1, out, sizeof(out)), 0);
  EXPECT_STREQ(out, "ABC123 中");
  WCHAR w[8];
  ASSERT_EQ(FoldStringW(MAP_FOLDDIGITS, u"Ａ１", 2, w, 8), 2);
  EXPECT_EQ(w[0], u'Ａ');
  EXPECT_EQ(w[1], u'1');
  EXPECT_EQ(FoldStringW(0, u"a", -1, w, 8), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_FLAGS);
}

// lstrcmp(i) follow the locale's order once it is linked: letters without
// regard to case first, lower case first on a tie; trail bytes never fold.
TEST(Compare, LstrcmpFollowsTheLocale) {
  EXPECT_LT(lstrcmpA("a", "B"), 0);
  EXPECT_LT(lstrcmpA("a", "A"), 0);
  EXPECT_EQ(lstrcmpiA("ABC", "abc"), 0);
  EXPECT_NE(lstrcmpiA("\xC4\x41", "\xC4\x61"), 0);
  EXPECT_LT(lstrcmpiA("阿", "把"), 0);  // pinyin order of level-1 characters
  EXPECT_LT(lstrcmpW(u"a", u"B"), 0);
}

}  // namespace
