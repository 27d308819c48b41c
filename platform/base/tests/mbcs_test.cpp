// Double-byte awareness: a GBK trail byte may be '\\' or an ASCII letter and
// must never be taken for one.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/mbcs.h"

namespace {

typedef const unsigned char* U;

// "乗" (0x81 0x5C) ends in a backslash byte; "丂" (0x81 0x40) in '@';
// 0x81 0x61 has an 'a' as trail.
const char kPath[] = "C:\\a\x81\x5C\\b\x81\x5C";

TEST(Mbcs, LeadBytes) {
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_TRUE(IsDBCSLeadByte(0xFE));
  EXPECT_FALSE(IsDBCSLeadByte(0x80));
  EXPECT_FALSE(IsDBCSLeadByte(0xFF));
  EXPECT_FALSE(IsDBCSLeadByte('\\'));
  EXPECT_TRUE(IsDBCSLeadByteEx(936, 0xB1));
  EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0xB1));
  EXPECT_TRUE(_ismbblead(0xB1));
  EXPECT_TRUE(_ismbbtrail(0x5C));
  EXPECT_FALSE(_ismbbtrail(0x7F));
}

TEST(Mbcs, WalkingNeverSplitsACharacter) {
  const char* s = kPath;
  // Forward.
  const char* p = s + 4;  // at 0x81
  EXPECT_EQ(CharNextA(p), s + 6);
  EXPECT_EQ((const char*)_mbsinc((U)p), s + 6);
  EXPECT_EQ(CharNextA(s + std::strlen(s)), s + std::strlen(s));  // stays on the terminator
  // Backward: the byte before the final '\\'-trail is a lead, so the step
  // back from the end lands on the lead, not on the trail.
  const char* end = s + std::strlen(s);
  EXPECT_EQ(CharPrevA(s, end), end - 2);
  EXPECT_EQ((const char*)_mbsdec((U)s, (U)end), end - 2);
  EXPECT_EQ(CharPrevA(s, s + 7), s + 6);
  EXPECT_EQ(CharPrevA(s, s), s);
  EXPECT_EQ(CharPrevExA(936, s, s + 6, 0), s + 4);
  EXPECT_EQ(_ismbslead((U)s, (U)s + 4), -1);
  EXPECT_EQ(_ismbstrail((U)s, (U)s + 5), -1);
  EXPECT_EQ(_ismbstrail((U)s, (U)s + 6), 0);
  // A lead byte right before the terminator is one character, not two.
  const char* odd = "a\xB1";
  EXPECT_EQ(CharNextA(odd + 1), odd + 2);
  EXPECT_EQ(_mbclen((U)odd + 1), 1u);
}

TEST(Mbcs, SearchMatchesWholeCharactersOnly) {
  U s = (U)kPath;
  // The last real separator is at index 6, not the trail byte at 9.
  EXPECT_EQ(_mbsrchr(s, '\\'), s + 6);
  EXPECT_EQ(_mbschr(s + 3, '\\'), s + 6);
  EXPECT_EQ(_mbschr(s, 0x815C), s + 4);
  EXPECT_EQ(_mbsrchr(s, 0x815C), s + 8);
  EXPECT_EQ(_mbschr((U) "\x81\x61", 'a'), nullptr);
  U t = (U) "x\x81\x5C\\y";
  EXPECT_EQ(_mbsstr(t, (U) "\\"), t + 3);
  EXPECT_EQ(_mbsstr(t, (U) "\x5C\\"), nullptr);  // would start on a trail byte
  EXPECT_EQ(_mbspbrk(t, (U) "\\y"), t + 3);
  EXPECT_EQ(_mbscspn(t, (U) "\\"), 3u);
  EXPECT_EQ(_mbsspn((U) "\x81\x5C\x81\x5C" "a", (U) "\x81\x5C"), 4u);
  EXPECT_EQ(_mbslen((U) "a表b\x81\x5C"), 4u);
  EXPECT_EQ(_mbsnextc((U) "表"), 0xB1EDu);
  EXPECT_EQ(_mbsnbcnt((U) "表a表", 2), 3u);
  EXPECT_EQ(_mbsnccnt((U) "表a表", 3), 2u);
}

TEST(Mbcs, CaseMappingLeavesDoubleByteCharactersAlone) {
  // 0x81 0x61 has 'a' as its trail byte; 0xA3 0xE1 is full-width 'ａ'.
  char s[] = "ab\x81\x61" "c\xA3\xE1" "Z";
  _mbsupr((unsigned char*)s);
  EXPECT_STREQ(s, "AB\x81\x61" "C\xA3\xE1" "Z");
  CharLowerA(s);
  EXPECT_STREQ(s, "ab\x81\x61" "c\xA3\xE1" "z");
  char b[] = "x\x81\x61y";
  EXPECT_EQ(CharUpperBuffA(b, 4), 4u);
  EXPECT_STREQ(b, "X\x81\x61Y");
  EXPECT_EQ((char)(uintptr_t)CharUpperA((LPSTR)(uintptr_t)'q'), 'Q');
  EXPECT_EQ(_mbsicmp((U) "\x81\x41", (U) "\x81\x61"), -1);  // different characters
  EXPECT_EQ(_mbsicmp((U) "AbC表", (U) "aBc表"), 0);
  EXPECT_LT(_mbsnbicmp((U) "ab\x81\x41", (U) "AB\x81\x61", 4), 0);
  EXPECT_EQ(_mbsnbicmp((U) "ab\x81\x41", (U) "AB\x81\x61", 3), 0);
  WCHAR w[] = u"aé\uFF41Ωд";
  CharUpperW(w);
  EXPECT_EQ(std::u16string(w), u"AÉ\uFF21ΩД");
}

TEST(Mbcs, CopyAndReverseKeepPairs) {
  unsigned char out[8];
  std::memset(out, 'X', sizeof out);
  _mbsnbcpy(out, (U) "ab表", 3);  // only the lead of 表 would fit
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(out[1], 'b');
  EXPECT_EQ(out[2], 0);
  char r[] = "a表\x81\x5C" "b";
  _mbsrev((unsigned char*)r);
  EXPECT_STREQ(r, "b\x81\x5C表a");
  unsigned char c[3] = {0, 0, 0};
  _mbccpy(c, (U) "表");
  EXPECT_STREQ((char*)c, "表");
  unsigned char tok[] = "a,表;b\x81\x5C";
  unsigned char* t1 = _mbstok(tok, (U) ",;\\");
  unsigned char* t2 = _mbstok(nullptr, (U) ",;\\");
  unsigned char* t3 = _mbstok(nullptr, (U) ",;\\");
  EXPECT_STREQ((char*)t1, "a");
  EXPECT_STREQ((char*)t2, "表");
  EXPECT_STREQ((char*)t3, "b\x81\x5C");
  EXPECT_EQ(_mbstok(nullptr, (U) ",;\\"), nullptr);
}

}  // namespace
