#include "app/md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The test suite of RFC 1321, appendix A.5.
TEST(Md5, Rfc1321Vectors) {
  struct Case {
    const char* text;
    const char* hex;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    char out[33];
    std::memset(out, 'x', sizeof(out));
    Md5Hex(c.text, out);
    EXPECT_STREQ(out, c.hex) << c.text;
  }
}

// Pieces that straddle the 64-byte blocks give the digest of the whole, and
// Final leaves the context ready for the next message.
TEST(Md5, PiecewiseUpdateAndReuse) {
  std::string text(1000, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + 3);
  CMd5 whole;
  unsigned char expected[16];
  whole.Update(text.data(), static_cast<unsigned>(text.size()));
  whole.Final(expected);

  for (unsigned piece : {1u, 55u, 56u, 63u, 64u, 65u, 333u}) {
    CMd5 md5;
    for (size_t pos = 0; pos < text.size(); pos += piece) {
      unsigned n = static_cast<unsigned>(std::min<size_t>(piece, text.size() - pos));
      md5.Update(text.data() + pos, n);
    }
    unsigned char digest[16];
    md5.Final(digest);
    EXPECT_EQ(0, std::memcmp(digest, expected, 16)) << "piece " << piece;
  }

  // Reused after Final: "abc" again gives its own digest.
  whole.Update("abc", 3);
  unsigned char digest[16];
  whole.Final(digest);
  const unsigned char abc[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                 0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  EXPECT_EQ(0, std::memcmp(digest, abc, 16));
}

// Bytes above 0x7F (GBK text) are hashed as unsigned bytes.
TEST(Md5, HighBytes) {
  char out[33];
  Md5Hex("\xD6\xD0\xCE\xC4", out);  // 中文 in GBK
  EXPECT_STREQ(out, "bcce109775e8e1972e9f5fcda3e12895");
}

}  // namespace
