/*
 * Pins down the edge cases of the text helpers: splitting and joining for both string types,
 * number and URL formatting, code page conversion, and the CHeapString class. Most tests run a
 * table of inputs or a chain of calls on one object, so in a chain each expectation depends on the
 * steps before it. The two families of split and join differ on purpose-built cases such as empty
 * pieces and a target that already holds something.
 */
#include "app/text_utils.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

// Copies the list into a vector of std::string so that a mismatch can be compared and printed as a
// whole.
std::vector<std::string> Pieces(const std::list<CString>& l) {
  std::vector<std::string> v;
  for (const auto& s : l) v.emplace_back(s.GetString());
  return v;
}

TEST(SplitString, Cases) {
  using V = std::vector<std::string>;
  // Empty pieces at the start and in the middle are kept, but a separator at the very end adds
  // none. An empty separator leaves the text in one piece.
  struct Case {
    const char* text;
    const char* sep;
    V pieces;
  } cases[] = {
      {"a|b", "|", {"a", "b"}},
      {"a||b", "|", {"a", "", "b"}},
      {"|a", "|", {"", "a"}},
      {"a|", "|", {"a"}},
      {"", "|", {}},
      {"朋友介绍|网络", "|", {"朋友介绍", "网络"}},
      {"a<>b<>", "<>", {"a", "b"}},
      {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) {
    std::list<CString> out;
    SplitString(c.text, c.sep, out);
    EXPECT_EQ(Pieces(out), c.pieces) << c.text;
  }
}

// "|" (0x7C) can be the second byte of a GBK character; it splits only where
// it stands on its own.
TEST(SplitString, DoubleByteTrailIsNotASeparator) {
  std::list<CString> out;
  SplitString("\x81\x7C|b", "|", out);
  EXPECT_EQ(Pieces(out), (std::vector<std::string>{"\x81\x7C", "b"}));
}

TEST(SplitString, AppendsToTheList) {
  // The list is not cleared first, so a caller who reuses one keeps its earlier pieces.
  std::list<CString> out{"x"};
  SplitString("a|b", "|", out);
  EXPECT_EQ(Pieces(out), (std::vector<std::string>{"x", "a", "b"}));
}

TEST(JoinStrings, Cases) {
  CString out = "old";
  JoinStrings({"a", "b", "c"}, "|", out);
  EXPECT_STREQ(out, "a|b|c");
  JoinStrings({}, "|", out);
  EXPECT_STREQ(out, "a|b|c") << "an empty list leaves the target";
  JoinStrings({"", "x"}, ",", out);
  EXPECT_STREQ(out, ",x");
  JoinStrings({"only"}, ",", out);
  EXPECT_STREQ(out, "only");
}

TEST(StdStrings, JoinAndSplit) {
  std::string out;
  JoinStdStrings(out, {"x", "y", "z"}, ',');
  EXPECT_EQ(out, "x,y,z");
  out.clear();
  // The empty first element leaves no separator behind, whereas JoinStrings turns a similar list
  // into ",x".
  JoinStdStrings(out, {"", "y"}, ',');
  EXPECT_EQ(out, "y");
  std::string a, b;
  JoinStdStringPairs(a, b, {{"1", "one"}, {"2", "two"}}, ';');
  EXPECT_EQ(a, "1;2");
  EXPECT_EQ(b, "one;two");

  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    V fields;
  } cases[] = {{"a,,b", {"a", "", "b"}}, {",a", {"", "a"}}, {"a,b,", {"a", "b"}}, {"", {}}};
  for (const auto& c : cases) {
    // Unlike SplitString, this split replaces what the target held, even when the text is empty.
    V out2{"stale"};
    std::string text = c.text;
    SplitStdString(text, out2, ',');
    EXPECT_EQ(out2, c.fields) << c.text;
    EXPECT_EQ(text, c.text);
  }
}

TEST(StdStrings, IntAndHex) {
  EXPECT_EQ(IntToStdString(-5), "-5");
  EXPECT_EQ(IntToStdString(0), "0");
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(IntToStdString(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(HexDigitUpper(0), '0');
  EXPECT_EQ(HexDigitUpper(9), '9');
  EXPECT_EQ(HexDigitUpper(10), 'A');
  EXPECT_EQ(HexDigitUpper(15), 'F');
}

TEST(UrlEncode, AsciiAndGbk) {
  // Letters and digits pass unchanged, whitespace becomes "+", and the other bytes become %XX,
  // even "-_.~". The explicit length 5 keeps the inner NUL in the input, where encoding stops.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a b", "a+b"},
      {"a&b=c", "a%26b%3Dc"},
      {"中", "%D6%D0"},  // GBK bytes D6 D0
      {"", ""},
      {"-_.~", "%2D%5F%2E%7E"},
      {"\t\r\n\v\f", "+++++"},
      {"Az09", "Az09"},
      {"13800000000,13900000000", "13800000000%2C13900000000"},
      {std::string("ab\0cd", 5), "ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.in), c.out) << c.in;
}

TEST(CodePages, RoundTrips) {
  const char* gbk = "会员卡 abc";  // GBK at run time
  std::string utf8 = AnsiToUtf8(gbk);
  EXPECT_EQ(utf8, "\xE4\xBC\x9A\xE5\x91\x98\xE5\x8D\xA1 abc");
  EXPECT_EQ(Utf8ToAnsi(utf8), gbk);
  EXPECT_EQ(AnsiToWide(gbk), u"会员卡 abc");
  EXPECT_EQ(AnsiToUtf8(std::string()), "");
  // The cast makes the argument a typed null pointer, which converts to an empty string.
  EXPECT_EQ(AnsiToWide(static_cast<const char*>(nullptr)), u"");
  std::string big(100000, 'x');
  EXPECT_EQ(AnsiToUtf8(big).size(), big.size());
}

TEST(CHeapString, Operations) {
  CHeapString s;
  // A new object holds no text at all, which differs from an empty one: the length is -1 and only
  // a null pointer equals it.
  EXPECT_EQ(s.Length(), -1);
  EXPECT_EQ(s.Get(), nullptr);
  EXPECT_TRUE(s.Equals(nullptr));
  EXPECT_FALSE(s.Equals(""));

  s.Append("ab");
  EXPECT_STREQ(s.Get(), "ab");
  s.Append(nullptr);
  EXPECT_STREQ(s.Get(), "ab");
  CHeapString t("cd");
  s.Append(t);
  EXPECT_STREQ(s.Get(), "abcd");
  EXPECT_EQ(s.Length(), 4);
  EXPECT_FALSE(s.Equals(nullptr));
  EXPECT_TRUE(s.Equals("abcd"));
  EXPECT_FALSE(s.Equals("abc"));

  s = "xx--yy--";
  // Only the run at the end goes; the dashes between the letters stay.
  s.TrimRight('-');
  EXPECT_STREQ(s.Get(), "xx--yy");
  s.TrimLeft('x');
  EXPECT_STREQ(s.Get(), "--yy");
  // The cut falls at the first 'y' and takes that character too, so "--yy" becomes "--".
  s.CutAt('y');
  EXPECT_STREQ(s.Get(), "--");

  // Assigning a text from inside the own buffer, and self-assignment.
  s = "hello";
  // The source points into the buffer being replaced, so its text must be copied before that
  // buffer is released or overwritten.
  s = s.Get() + 2;
  EXPECT_STREQ(s.Get(), "llo");
  s = s;
  EXPECT_STREQ(s.Get(), "llo");
  // The copy has its own buffer: appending to it must not show in the source.
  CHeapString copy(s);
  copy.Append("!");
  EXPECT_STREQ(s.Get(), "llo");
  EXPECT_STREQ(copy.Get(), "llo!");

  // Freeing returns to the state without text, in which trimming and cutting do nothing.
  s.Free();
  EXPECT_EQ(s.Get(), nullptr);
  s.TrimLeft('a');
  s.TrimRight('a');
  s.CutAt('a');
  EXPECT_EQ(s.Length(), -1);
}

}  // namespace
