// The printf engine: Win32 widths, string widths, and floating text in the
// platform run time's form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/base/format.h"

namespace {

// Reports a refused format as text, so one string comparison covers both outcomes. The result is
// built from the returned count and not from a terminator.
std::string F(const char* fmt, ...) {
  char buf[512];
  va_list a;
  va_start(a, fmt);
  int n = platform::VFormat(buf, sizeof buf, fmt, a);
  va_end(a);
  return n < 0 ? std::string("<refused>") : std::string(buf, (size_t)n);
}

std::u16string W(const WCHAR* fmt, ...) {
  WCHAR buf[256];
  va_list a;
  va_start(a, fmt);
  // The capacity is in WCHARs, not bytes.
  int n = platform::VFormat(buf, 256, fmt, a);
  va_end(a);
  return n < 0 ? u"<refused>" : std::u16string(buf, (size_t)n);
}

TEST(Format, IntegersUseThePlatformWidths) {
  DWORD big = 0xFFFFFFFFu;
  LONG neg = -5;
  EXPECT_EQ(F("%ld|%lu|%lx|%d", neg, big, big, 7), "-5|4294967295|ffffffff|7");
  EXPECT_EQ(F("%I64d|%I64u|%lld", (long long)-1234567890123LL, 18446744073709551615ULL, 1LL << 40),
            "-1234567890123|18446744073709551615|1099511627776");
  EXPECT_EQ(F("%Iu|%I32d", (size_t)1 << 33, -3), "8589934592|-3");
  // Only the low 16 bits are used: 70000 - 65536 = 4464.
  EXPECT_EQ(F("%hd|%hu", 70000, 70000), "4464|4464");
  EXPECT_EQ(F("[%5d][%-5d][%05d][%+d][% d][%.3d][%5.3d]", 42, 42, -42, 42, 42, 7, -7),
            "[   42][42   ][-0042][+42][ 42][007][ -007]");
  // The # prefix is left out for zero.
  EXPECT_EQ(F("%#x|%#X|%#o|%o|%X|%#x", 255, 255, 8, 8, 0xABCDu, 0), "0xff|0XFF|010|10|ABCD|0");
  EXPECT_EQ(F("%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 5), "   1|2  |005");
  // Precision 0 prints nothing at all for the value 0.
  EXPECT_EQ(F("%.0d|%u", 0, -1), "|4294967295");
  // Pointers print zero-padded to their full width, in hexadecimal without a prefix.
  EXPECT_EQ(F("%p", (void*)0x1234), sizeof(void*) == 8 ? "0000000000001234" : "00001234");
  // An unknown conversion prints its own letter.
  EXPECT_EQ(F("100%%|%y"), "100%|y");
}

TEST(Format, StringWidthsFollowTheFunction) {
  const char* n = "表格";
  const WCHAR* w = u"表格";
  // %s takes the width of the function's own strings and %S the other one, while %hs, %ls and %ws
  // fix it. In the wide call below, %s and %S therefore change roles.
  EXPECT_EQ(F("%s|%S|%ls|%hs|%ws", n, w, w, n, w), "表格|表格|表格|表格|表格");
  EXPECT_EQ(W(u"%s|%S|%ls|%hs|%hS", w, n, w, n, n), u"表格|表格|表格|表格|表格");
  EXPECT_EQ(F("[%-10s][%10s][%.3s][%.1S]", "ab", "ab", "abcdef", w), "[ab        ][        ab][abc][]");
  // Precision never ends inside a double-byte character.
  EXPECT_EQ(F("[%.3s]", n), "[表]");
  // Precision counts GBK bytes after conversion: 2 holds one character, and width 5 adds three
  // spaces. With precision 1, as above, nothing fits.
  EXPECT_EQ(F("[%5.2S]", w), "[   表]");
  EXPECT_EQ(F("%s|%S", (const char*)nullptr, (const WCHAR*)nullptr), "(null)|(null)");
  EXPECT_EQ(W(u"%s", (const WCHAR*)nullptr), u"(null)");
  EXPECT_EQ(F("%c%c%C|%3c|%-3c|", 'a', '\\', (int)u'表', 'x', 'y'), "a\\表|  x|y  |");
  EXPECT_EQ(W(u"%c%C%hc", (int)u'表', 'z', 'q'), u"表zq");
}

// Ties are decided on the value the double holds: 0.125 is exact and rounds up to 0.13, while
// 2.675 lies just below the tie and gives 2.67. Zero padding goes after the sign, as in -0003.14.
TEST(Format, FloatingPointLikeThePlatformRunTime) {
  struct Case {
    const char* fmt;
    double v;
    const char* want;
  } cases[] = {
      {"%e", 1000.0, "1.000000e+003"},
      {"%E", 0.00012345, "1.234500E-004"},
      {"%.2e", 1.5e-300, "1.50e-300"},
      {"%g", 1e20, "1e+020"},
      {"%g", 1e-5, "1e-005"},
      {"%g", 0.0001, "0.0001"},
      {"%g", 123456.0, "123456"},
      {"%g", 1234567.0, "1.23457e+006"},
      {"%G", 1e-10, "1E-010"},
      {"%#g", 1.0, "1.00000"},
      {"%g", 0.0, "0"},
      {"%f", 3.14159265, "3.141593"},
      {"%05.2f", 3.14159, "03.14"},
      {"%05.2f", -3.14159, "-3.14"},
      {"%08.2f", -3.14159, "-0003.14"},
      {"%+.1f", 2.0, "+2.0"},
      {"%.0f", 0.5, "1"},  // halves round away from zero
      {"%.0f", 2.5, "3"},
      {"%.2f", 0.125, "0.13"},
      {"%.2f", 2.675, "2.67"},  // 2.67499999... in binary
      {"%.1f", 0.05, "0.1"},
      {"%.2f", 0.001, "0.00"},
      {"%.0f", 0.4, "0"},
      {"%#.0f", 3.0, "3."},
      {"%.3f", 999.9996, "1000.000"},
      {"%.20f", 0.1, "0.10000000000000001000"},  // 17 digits, then zeros
      {"%f", 1e17, "100000000000000000.000000"},
      {"%-10.1f|", 1.25, "1.3       |"},
      {"%f", -0.0, "-0.000000"},
      {"%f", INFINITY, "1.#INF00"},
      {"%f", -INFINITY, "-1.#INF00"},
      {"%e", INFINITY, "1.#INF00e+000"},
  };
  for (const Case& c : cases) EXPECT_EQ(F(c.fmt, c.v), c.want) << c.fmt << " " << c.v;
  // Each * takes an int ahead of its value: 2 is a precision, then 6 and 1 are width and
  // precision.
  EXPECT_EQ(F("%.*f|%*.*f", 2, 1.005, 6, 1, 2.25), "1.00|   2.3");  // 1.00499999... in binary
  EXPECT_EQ(F("%Lf", 1.5), "1.500000");
}

TEST(Format, PercentNIsRefused) {
  int n = 0;
  EXPECT_EQ(F("abc%n", &n), "<refused>");
  // The refusal must come before anything is stored through the pointer.
  EXPECT_EQ(n, 0);
}

TEST(Format, SnprintfTruncationContract) {
  char buf[8];
  // The fill shows which positions each call leaves alone.
  std::memset(buf, 'X', sizeof buf);
  EXPECT_EQ(_snprintf(buf, 4, "%s", "abcdef"), -1);
  EXPECT_EQ(std::string(buf, 5), "abcdX");  // no terminator, nothing past count
  std::memset(buf, 'X', sizeof buf);
  EXPECT_EQ(_snprintf(buf, 4, "%d", 1234), 4);  // exactly fits: no terminator
  EXPECT_EQ(std::string(buf, 5), "1234X");
  EXPECT_EQ(_snprintf(buf, 8, "%d", 12), 2);
  EXPECT_STREQ(buf, "12");
  WCHAR w[4];
  EXPECT_EQ(_snwprintf(w, 4, u"%s", u"abcdef"), -1);
  EXPECT_EQ(std::u16string(w, 4), u"abcd");
  EXPECT_EQ(_snwprintf(w, 4, u"%d", 7), 1);
  EXPECT_EQ(std::u16string(w), u"7");
  EXPECT_EQ(_scprintf("%05d", 3), 5);
  // With no buffer and count 0 the call only measures.
  EXPECT_EQ(_snprintf(nullptr, 0, "%d", 123), 3);
  // Unlike _snprintf, this one leaves an empty string when the text does not fit.
  EXPECT_EQ(sprintf_s(buf, 4, "%s", "abcdef"), -1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(sprintf_s(buf, 8, "%s", "abc"), 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(swprintf(w, 4, u"%d", 12345), -1);
  // Three digits and the terminator exactly fill the four elements.
  EXPECT_EQ(swprintf(w, 4, u"%d", 123), 3);
  EXPECT_EQ(std::u16string(w), u"123");
}

TEST(Format, WsprintfCapsAndHasNoFloatingPoint) {
  char buf[2048];
  // %f is not known here, so its letter is printed in place of 1.5.
  EXPECT_EQ(wsprintfA(buf, "%d-%s-%f", 5, "x", 1.5), 5);
  EXPECT_STREQ(buf, "5-x-f");
  std::string longText(3000, 'a');
  // The limit is 1024 characters with the terminator.
  EXPECT_EQ(wsprintfA(buf, "%s", longText.c_str()), 1023);
  EXPECT_EQ(std::strlen(buf), 1023u);
  WCHAR w[64];
  EXPECT_EQ(wsprintfW(w, u"%s=%hs %lu", u"键", "值", 0xFFFFFFFFu), 14);
  EXPECT_EQ(std::u16string(w), u"键=值 4294967295");
}

}  // namespace
