/*
 * Checks the hex format shared by ScrambleHex and UnscrambleHex: each position is four digits, a
 * key byte and then the text byte XORed with it, in groups of five positions. The first key byte
 * is the text length, which tells the decoder how many digits to expect. The tests go from the
 * shape of the output through round trips to refusals, which leave an empty string in a buffer
 * that can be written.
 */
#include "app/text_scrambler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Scramble(const std::string& text) {
  // The longest accepted text, 255 characters, needs 1020 digits and a terminator.
  char buf[1100];
  WORD n = ScrambleHex(text.c_str(), buf, sizeof(buf));
  EXPECT_EQ(n, std::strlen(buf));
  return buf;
}

TEST(TextScrambler, LengthsAndLengthByte) {
  struct Case {
    std::string text;
    // Whole groups are written: 5 characters still fit in 20 digits, while 6 open a second group
    // and take 40.
    size_t digits;
  } cases[] = {{"abc", 20}, {"abcde", 20}, {"abcdef", 40}, {std::string(255, 'z'), 1020}};
  for (const auto& c : cases) {
    std::string s = Scramble(c.text);
    ASSERT_EQ(s.size(), c.digits) << c.text.size();
    char lengthByte[3];
    std::snprintf(lengthByte, sizeof(lengthByte), "%02x", static_cast<unsigned>(c.text.size()));
    EXPECT_EQ(s.substr(0, 2), lengthByte);
    EXPECT_EQ(s.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

TEST(TextScrambler, RoundTripWithFreshKeys) {
  std::srand(7);
  for (const std::string& text :
       std::vector<std::string>{"x", "abc", "hello world", "会员卡密钥", std::string(255, '\xB0')}) {
    std::string a = Scramble(text);
    std::string b = Scramble(text);
    EXPECT_NE(a, b) << "the key is drawn anew for each call";
    for (const std::string& s : {a, b}) {
      char out[300];
      WORD n = UnscrambleHex(s.c_str(), out, sizeof(out));
      EXPECT_EQ(n, text.size());
      EXPECT_EQ(std::string(out), text);
    }
  }
}

TEST(TextScrambler, ScrambleRefusals) {
  char out[64];
  std::memset(out, 'x', sizeof(out));
  // One group is 20 digits, so with the terminator 21 bytes are needed.
  EXPECT_EQ(ScrambleHex("abc", out, 20), 21) << "needed size returned";
  EXPECT_STREQ(out, "");
  EXPECT_EQ(ScrambleHex("abc", out, 21), 20);
  EXPECT_EQ(ScrambleHex("abc", out, 0), 0);
  EXPECT_EQ(ScrambleHex(nullptr, out, 10), 0);
  EXPECT_EQ(ScrambleHex("abc", nullptr, 10), 0);
  std::memset(out, 'x', sizeof(out));
  // An empty text needs no group, so its result is 0 as well, the same value as a refusal.
  EXPECT_EQ(ScrambleHex("", out, sizeof(out)), 0);
  EXPECT_STREQ(out, "");
  // A text whose length does not fit the length byte would come back cut.
  std::string tooLong(256, 'a');
  char big[1100];
  EXPECT_EQ(ScrambleHex(tooLong.c_str(), big, sizeof(big)), 0);
  EXPECT_STREQ(big, "");
}

TEST(TextScrambler, UnscrambleRefusals) {
  std::string five = Scramble("12345");
  char out[64];
  std::memset(out, 'x', sizeof(out));
  EXPECT_EQ(UnscrambleHex(five.substr(0, 19).c_str(), out, sizeof(out)), 0);
  EXPECT_STREQ(out, "");
  // Length byte 06 announces 40 digits, but there are 20.
  std::string wrongLength = "06" + five.substr(2);
  EXPECT_EQ(UnscrambleHex(wrongLength.c_str(), out, sizeof(out)), 0);
  EXPECT_EQ(UnscrambleHex((five + "0000").c_str(), out, sizeof(out)), 0);
  // Too small a buffer: the length, nothing written.
  std::memset(out, 'x', sizeof(out));
  EXPECT_EQ(UnscrambleHex(five.c_str(), out, 3), 5);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(UnscrambleHex(five.c_str(), out, 6), 5);
  EXPECT_STREQ(out, "12345");
  // Non-hex digits are not a scrambled text.
  std::string bad = five;
  // Digit 5 lies in the key byte of the second position. The first character is already decoded by
  // then, so the output has to be emptied again.
  bad[5] = 'g';
  EXPECT_EQ(UnscrambleHex(bad.c_str(), out, sizeof(out)), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(UnscrambleHex(five.c_str(), out, 0), 0);
  EXPECT_EQ(UnscrambleHex(nullptr, out, 10), 0);
}

// The filler positions after the text are not read back.
TEST(TextScrambler, FillerIgnored) {
  std::string s = Scramble("abc");
  // Three characters take 3 * 4 = 12 digits. The overwritten ones stay valid hex and the total
  // length stays 20.
  for (size_t i = 12; i < s.size(); ++i) s[i] = 'f';
  char out[16];
  EXPECT_EQ(UnscrambleHex(s.c_str(), out, sizeof(out)), 3);
  EXPECT_STREQ(out, "abc");
}

}  // namespace
