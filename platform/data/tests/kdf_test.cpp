// SHA-1, HMAC-SHA1 and PBKDF2 against the published vectors, and the key
// cache.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/data/kdf.h"

namespace platform::data {
namespace {

// The high four bits of each byte come first, so 0x0b gives "0b": two lowercase digits per byte,
// the form the expected digests are written in.
std::string Hex(const uint8_t* p, size_t n) {
  static const char kHex[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) s += {kHex[p[i] >> 4], kHex[p[i] & 15]};
  return s;
}
template <size_t N>
std::string Hex(const std::array<uint8_t, N>& a) {
  return Hex(a.data(), N);
}

std::string Sha1Hex(const std::string& message) {
  Sha1 h;
  h.Update(message.data(), message.size());
  return Hex(h.Finish());
}

TEST(Sha1, PublishedVectors) {
  struct Case {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  // A failure prints the length and not the message, since one of the messages is a million bytes
  // long.
  for (const Case& c : cases) EXPECT_EQ(Sha1Hex(c.message), c.digest) << c.message.size() << " bytes";
  // 80 times 8 bytes makes 640, exactly ten 64-byte blocks, so the padding and the length have to
  // go into an eleventh block of their own.
  std::string four;
  for (int i = 0; i < 80; ++i) four += "01234567";
  EXPECT_EQ(Sha1Hex(four), "dea356a2cddd90c7a7ecedc5ebb563934f460452");
}

// Splitting the input across Update calls, at every point around the block
// and length-field boundaries, or byte by byte, gives the one-piece digest.
TEST(Sha1, PiecewiseUpdatesMatchOneUpdate) {
  // The values wrap modulo 256, and as 7 is odd none repeats within 200 bytes; a byte lost,
  // doubled or moved at a cut therefore changes the input.
  std::string data;
  for (int i = 0; i < 200; ++i) data += char(i * 7 + 3);
  // SHA-1 appends one marker byte and an 8-byte length. 55 bytes are the most that still fit one
  // 64-byte block (55 + 1 + 8 = 64), while 56 need a second; 119 and 120 are the same edge one
  // block later.
  for (size_t total : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 200u}) {
    std::string whole = Sha1Hex(data.substr(0, total));
    // The cuts at 0 and at total make one of the two updates empty, which must leave the digest as
    // it is.
    for (size_t cut = 0; cut <= total; ++cut) {
      Sha1 h;
      h.Update(data.data(), cut);
      h.Update(data.data() + cut, total - cut);
      ASSERT_EQ(Hex(h.Finish()), whole) << total << " cut at " << cut;
    }
    Sha1 h;
    for (size_t i = 0; i < total; ++i) h.Update(&data[i], 1);
    EXPECT_EQ(Hex(h.Finish()), whole) << total << " byte by byte";
  }
}

TEST(HmacSha1, PublishedVectors) {
  struct Case {
    std::string key, message;
    const char* mac;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
  };
  // The 80-byte key is longer than SHA-1's 64-byte block, so HMAC hashes it down before use; the
  // other keys are padded instead.
  for (const Case& c : cases) {
    HmacSha1 mac(c.key.data(), c.key.size());
    EXPECT_EQ(Hex(mac.Mac(c.message.data(), c.message.size())), c.mac) << c.message;
  }
  // The digest-sized shortcut agrees with the general path.
  HmacSha1 mac("key", 3);
  // One keyed object computes all these MACs, so a call must leave the state set up from the key
  // as it found it.
  Sha1Digest d = mac.Mac("x", 1);
  EXPECT_EQ(mac.MacDigest(d), mac.Mac(d.data(), d.size()));
}

// The 16777216-iteration case is built only with NDEBUG, which spares debug builds its long run.
// The password and salt with a zero byte inside carry explicit lengths, as a plain C string would
// end at "pass".
TEST(Pbkdf2HmacSha1, Rfc6070Vectors) {
  struct Case {
    std::string password, salt;
    uint32_t iterations;
    const char* key;
  } cases[] = {
      {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
#ifdef NDEBUG
      {"password", "salt", 16777216, "ee8b5fbd5898576167fd25b99fd19a2286c8d528"},
#endif
  };
  for (const Case& c : cases) {
    uint8_t out[64];
    // The expected text sets how much key to ask for. 50 digits ask for 25 bytes, more than one
    // 20-byte SHA-1 output, so a second block is derived and cut to 5 bytes; 32 digits ask for 16,
    // a cut first block.
    size_t size = std::string(c.key).size() / 2;
    Pbkdf2HmacSha1(c.password, c.salt.data(), c.salt.size(), c.iterations, out, size);
    EXPECT_EQ(Hex(out, size), c.key) << c.password << " x" << c.iterations;
  }
}

TEST(FileKeyCache, DerivesOncePerPasswordSaltAndIterations) {
  FileSalt salt{};
  // A fresh random salt keeps an entry cached earlier in the process from answering the first
  // lookup.
  ASSERT_TRUE(RandomFileSalt(&salt));
  FileKey direct;
  Pbkdf2HmacSha1("密码", salt.data(), salt.size(), 1000, direct.data(), direct.size());

  // The counter runs on across calls, so only differences from this reading are compared.
  uint64_t before = FileKeyDerivations();
  EXPECT_EQ(CachedFileKey("密码", salt, 1000), direct);
  EXPECT_EQ(CachedFileKey("密码", salt, 1000), direct);
  EXPECT_EQ(FileKeyDerivations(), before + 1);
  // Any part of the identity differing is another key.
  FileSalt other = salt;
  other[15] ^= 1;
  EXPECT_NE(CachedFileKey("密码", other, 1000), direct);
  EXPECT_NE(CachedFileKey("密码x", salt, 1000), direct);
  EXPECT_NE(CachedFileKey("密码", salt, 1001), direct);
  // One derivation for the first key and one for each of the three variants: 1 + 3 = 4.
  EXPECT_EQ(FileKeyDerivations(), before + 4);

  // Concurrent callers all get the same key.
  FileSalt shared{};
  ASSERT_TRUE(RandomFileSalt(&shared));
  FileKey expected;
  Pbkdf2HmacSha1("pw", shared.data(), shared.size(), 500, expected.data(), expected.size());
  std::vector<std::thread> threads;
  // Sized before the threads start, so each writes an element of its own and the vector never
  // moves. Only the keys are compared here, not how many derivations the race took.
  std::vector<FileKey> got(8);
  for (size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] { got[i] = CachedFileKey("pw", shared, 500); });
  for (auto& t : threads) t.join();
  for (const FileKey& k : got) EXPECT_EQ(k, expected);
}

TEST(FileKeyCache, RandomSaltsDiffer) {
  FileSalt a{}, b{};
  ASSERT_TRUE(RandomFileSalt(&a));
  ASSERT_TRUE(RandomFileSalt(&b));
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace platform::data
