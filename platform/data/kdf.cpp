// SHA-1 (FIPS 180), HMAC (RFC 2104), PBKDF2 (RFC 8018) and the key cache.
#include "platform/data/kdf.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace platform::data {
namespace {

// Derives file keys from passwords and remembers them for the life of the process. CachedFileKey
// looks a key up and on a miss runs Pbkdf2HmacSha1, which builds one HmacSha1 and asks it for as
// many 20-byte blocks as the key needs. HmacSha1 keeps two SHA-1 states that have already absorbed
// the padded key, and its MACs continue from copies of them. Sha1 handles input of any length,
// while the long inner loop skips its buffering and works on words through OneBlock and
// CompressWords. The cache is the only state shared between threads, and its mutex guards it.
inline uint32_t Rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

// Reads byte by byte, so neither the host's byte order nor the pointer's alignment matters.
inline uint32_t LoadBe32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void StoreBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

}  // namespace

// buffer_ need not be cleared, since used_ says how many of its bytes count.
void Sha1::Reset() {
  h_[0] = 0x67452301;
  h_[1] = 0xEFCDAB89;
  h_[2] = 0x98BADCFE;
  h_[3] = 0x10325476;
  h_[4] = 0xC3D2E1F0;
  length_ = 0;
  used_ = 0;
}

// Unrolled, with the message schedule kept in a 16-word ring: key
// derivation spends nearly all of its time here. Inlined into its callers,
// the ring can live in registers.
__attribute__((always_inline)) inline void Sha1::CompressWords(uint32_t h[5], uint32_t w[16]) {
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
// Offsets 13, 8, 2 and 0 are i-3, i-8, i-14 and i-16 modulo 16: W(16) combines w[13], w[8], w[2]
// and w[0] and overwrites w[0]. Each schedule word must therefore be computed exactly once and in
// ascending order, and w no longer holds the message afterwards.
#define TAMS_SHA1_W(i) \
  (w[(i) & 15] = Rotl(w[((i) + 13) & 15] ^ w[((i) + 8) & 15] ^ w[((i) + 2) & 15] ^ w[(i) & 15], 1))
#define TAMS_SHA1_STEP(a, b, c, d, e, f, k, wi) \
  e += Rotl(a, 5) + (f) + (k) + (wi);           \
  b = Rotl(b, 30);
#define TAMS_SHA1_F1(b, c, d) (d ^ (b & (c ^ d)))
#define TAMS_SHA1_F2(b, c, d) (b ^ c ^ d)
#define TAMS_SHA1_F3(b, c, d) ((b & c) | (d & (b | c)))
// Instead of moving five values along after each step, the arguments change roles. After five
// steps each variable has its first role again, so after all 80 steps a to e line up with h[0] to
// h[4].
#define TAMS_SHA1_FIVE(i, F, k, W)                       \
  TAMS_SHA1_STEP(a, b, c, d, e, F(b, c, d), k, W(i))     \
  TAMS_SHA1_STEP(e, a, b, c, d, F(a, b, c), k, W(i + 1)) \
  TAMS_SHA1_STEP(d, e, a, b, c, F(e, a, b), k, W(i + 2)) \
  TAMS_SHA1_STEP(c, d, e, a, b, F(d, e, a), k, W(i + 3)) \
  TAMS_SHA1_STEP(b, c, d, e, a, F(c, d, e), k, W(i + 4))
// The first sixteen steps take the message words as they are; the ring formula applies from step
// 16, which is why steps 15 to 19 are written out singly.
#define TAMS_SHA1_W0(i) w[i]
  TAMS_SHA1_FIVE(0, TAMS_SHA1_F1, 0x5A827999u, TAMS_SHA1_W0)
  TAMS_SHA1_FIVE(5, TAMS_SHA1_F1, 0x5A827999u, TAMS_SHA1_W0)
  TAMS_SHA1_FIVE(10, TAMS_SHA1_F1, 0x5A827999u, TAMS_SHA1_W0)
  TAMS_SHA1_STEP(a, b, c, d, e, TAMS_SHA1_F1(b, c, d), 0x5A827999u, w[15])
  TAMS_SHA1_STEP(e, a, b, c, d, TAMS_SHA1_F1(a, b, c), 0x5A827999u, TAMS_SHA1_W(16))
  TAMS_SHA1_STEP(d, e, a, b, c, TAMS_SHA1_F1(e, a, b), 0x5A827999u, TAMS_SHA1_W(17))
  TAMS_SHA1_STEP(c, d, e, a, b, TAMS_SHA1_F1(d, e, a), 0x5A827999u, TAMS_SHA1_W(18))
  TAMS_SHA1_STEP(b, c, d, e, a, TAMS_SHA1_F1(c, d, e), 0x5A827999u, TAMS_SHA1_W(19))
  TAMS_SHA1_FIVE(20, TAMS_SHA1_F2, 0x6ED9EBA1u, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(25, TAMS_SHA1_F2, 0x6ED9EBA1u, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(30, TAMS_SHA1_F2, 0x6ED9EBA1u, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(35, TAMS_SHA1_F2, 0x6ED9EBA1u, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(40, TAMS_SHA1_F3, 0x8F1BBCDCu, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(45, TAMS_SHA1_F3, 0x8F1BBCDCu, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(50, TAMS_SHA1_F3, 0x8F1BBCDCu, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(55, TAMS_SHA1_F3, 0x8F1BBCDCu, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(60, TAMS_SHA1_F2, 0xCA62C1D6u, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(65, TAMS_SHA1_F2, 0xCA62C1D6u, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(70, TAMS_SHA1_F2, 0xCA62C1D6u, TAMS_SHA1_W)
  TAMS_SHA1_FIVE(75, TAMS_SHA1_F2, 0xCA62C1D6u, TAMS_SHA1_W)
#undef TAMS_SHA1_W0
#undef TAMS_SHA1_FIVE
#undef TAMS_SHA1_F3
#undef TAMS_SHA1_F2
#undef TAMS_SHA1_F1
#undef TAMS_SHA1_STEP
#undef TAMS_SHA1_W
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
}

void Sha1::Compress(const uint8_t* block) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) w[i] = LoadBe32(block + 4 * i);
  CompressWords(h_, w);
}

// Tops up a partly filled buffer, then compresses whole blocks straight from the caller's memory
// and keeps the rest. With 60 bytes buffered, 100 new ones split into 4, 64 and 32. On return
// used_ is below 64, which Finish relies on for its 0x80 byte.
void Sha1::Update(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  length_ += size;
  if (used_ > 0) {
    size_t take = std::min(size, kSha1BlockSize - used_);
    std::memcpy(buffer_ + used_, p, take);
    used_ += take;
    p += take;
    size -= take;
    // Without this return, the code below would set used_ to the remaining size, 0, and lose the
    // bytes just buffered.
    if (used_ < kSha1BlockSize) return;
    Compress(buffer_);
    used_ = 0;
  }
  for (; size >= kSha1BlockSize; p += kSha1BlockSize, size -= kSha1BlockSize) Compress(p);
  std::memcpy(buffer_, p, size);
  used_ = size;
}

Sha1Digest Sha1::Finish() {
  uint64_t bits = length_ * 8;
  buffer_[used_++] = 0x80;
  // The last 8 bytes of the final block are for the length. A 55-byte message still fits with its
  // 0x80 byte; one of 56 bytes needs a further block.
  if (used_ > kSha1BlockSize - 8) {
    std::memset(buffer_ + used_, 0, kSha1BlockSize - used_);
    Compress(buffer_);
    used_ = 0;
  }
  std::memset(buffer_ + used_, 0, kSha1BlockSize - 8 - used_);
  // Stores the bit count big-endian, the lowest byte at position 63.
  for (int i = 0; i < 8; ++i) buffer_[kSha1BlockSize - 1 - i] = uint8_t(bits >> (8 * i));
  Compress(buffer_);
  used_ = 0;
  Sha1Digest out;
  for (int i = 0; i < 5; ++i) StoreBe32(out.data() + 4 * i, h_[i]);
  return out;
}

HmacSha1::HmacSha1(const void* key, size_t keySize) {
  // Keys of up to 64 bytes are used as they are, filled up with zeros; a longer one is replaced by
  // its 20-byte digest.
  uint8_t block[kSha1BlockSize] = {};
  if (keySize > kSha1BlockSize) {
    Sha1 h;
    h.Update(key, keySize);
    Sha1Digest d = h.Finish();
    std::memcpy(block, d.data(), d.size());
  } else if (keySize > 0) {
    std::memcpy(block, key, keySize);
  }
  uint8_t pad[kSha1BlockSize];
  for (size_t i = 0; i < kSha1BlockSize; ++i) pad[i] = block[i] ^ 0x36;
  // One full block goes into each state, so nothing stays in their buffers and h_ alone describes
  // them. OneBlock depends on that when it starts from h_.
  inner_.Update(pad, sizeof pad);
  for (size_t i = 0; i < kSha1BlockSize; ++i) pad[i] = block[i] ^ 0x5C;
  outer_.Update(pad, sizeof pad);
  std::memset(block, 0, sizeof block);
  std::memset(pad, 0, sizeof pad);
}

namespace {

void DigestToWords(const Sha1Digest& d, uint32_t w[5]) {
  for (int i = 0; i < 5; ++i) w[i] = LoadBe32(d.data() + 4 * i);
}

void WordsToBytes(const uint32_t w[5], uint8_t* out, size_t size) {
  uint8_t bytes[kSha1DigestSize];
  for (int i = 0; i < 5; ++i) StoreBe32(bytes + 4 * i, w[i]);
  std::memcpy(out, bytes, std::min(size, sizeof bytes));
}

}  // namespace

Sha1Digest HmacSha1::Mac(const void* data, size_t size) const {
  // Working on a copy leaves the keyed state intact for the next message.
  Sha1 in = inner_;
  in.Update(data, size);
  uint32_t m[5], out[5];
  DigestToWords(in.Finish(), m);
  OneBlock(outer_.h_, m, out);
  Sha1Digest d;
  WordsToBytes(out, d.data(), d.size());
  return d;
}

Sha1Digest HmacSha1::MacDigest(const Sha1Digest& message) const {
  uint32_t m[5], mid[5], out[5];
  DigestToWords(message, m);
  OneBlock(inner_.h_, m, mid);
  OneBlock(outer_.h_, mid, out);
  Sha1Digest d;
  WordsToBytes(out, d.data(), d.size());
  return d;
}

// After the 64-byte padded key, a digest-sized message and its padding fill
// exactly one block, built here directly as words: one compression, no
// buffering, no byte shuffling.
void HmacSha1::OneBlock(const uint32_t start[5], const uint32_t message[5], uint32_t out[5]) {
  // 0x80000000 is the padding byte 0x80 at the head of its word. The last word is the length in
  // bits including the padded key: (64 + 20) * 8 = 672.
  uint32_t w[16] = {message[0], message[1], message[2], message[3], message[4], 0x80000000u, 0, 0, 0,
                    0, 0, 0, 0, 0, 0, (kSha1BlockSize + kSha1DigestSize) * 8};
  for (int i = 0; i < 5; ++i) out[i] = start[i];
  Sha1::CompressWords(out, w);
}

void HmacSha1::Pbkdf2Block(const void* salt, size_t saltSize, uint32_t index, uint32_t iterations,
                           uint32_t t[5]) const {
  // The first MAC covers the salt followed by the block index as four big-endian bytes. Its length
  // varies, so the inner hash takes the general route through Update.
  Sha1 in = inner_;
  in.Update(salt, saltSize);
  uint8_t be[4];
  StoreBe32(be, index);
  in.Update(be, sizeof be);
  uint32_t u[5], mid[5];
  DigestToWords(in.Finish(), mid);
  OneBlock(outer_.h_, mid, u);
  std::memcpy(t, u, sizeof u);
  // Starts at 1 because the first MAC is already in t. Each round costs two compressions, and with
  // 64,000 iterations the loop runs 63,999 times per block.
  for (uint32_t i = 1; i < iterations; ++i) {
    OneBlock(inner_.h_, u, mid);
    OneBlock(outer_.h_, mid, u);
    for (int j = 0; j < 5; ++j) t[j] ^= u[j];
  }
}

void Pbkdf2HmacSha1(std::string_view password, const void* salt, size_t saltSize, uint32_t iterations,
                    uint8_t* out, size_t outSize) {
  HmacSha1 prf(password.data(), password.size());
  // PBKDF2 numbers its blocks from 1. A 32-byte key takes two: 20 bytes of the first and 12 of the
  // second, so it costs two full chains.
  for (uint32_t index = 1; outSize > 0; ++index) {
    uint32_t t[5];
    prf.Pbkdf2Block(salt, saltSize, index, iterations, t);
    size_t take = std::min(outSize, kSha1DigestSize);
    WordsToBytes(t, out, take);
    out += take;
    outSize -= take;
  }
}

namespace {

struct KeyCache {
  std::mutex lock;
  std::map<std::string, FileKey> keys;
  uint64_t derivations = 0;
};

// Allocated once and never destroyed, so the cache stays usable while static objects are torn down
// at exit.
KeyCache& Cache() {
  static auto* c = new KeyCache;
  return *c;
}

// Enough for every file a session touches; past it the cache starts over.
constexpr size_t kMaxCachedKeys = 256;

}  // namespace

FileKey CachedFileKey(std::string_view password, const FileSalt& salt, uint32_t iterations) {
  std::string id;
  id.reserve(4 + salt.size() + password.size());
  uint8_t iter[4];
  StoreBe32(iter, iterations);
  // Iterations and salt have fixed widths, 4 and 16 bytes, and the password comes last, so
  // different inputs cannot run together into the same id.
  id.append(reinterpret_cast<const char*>(iter), sizeof iter);
  id.append(reinterpret_cast<const char*>(salt.data()), salt.size());
  id.append(password);
  KeyCache& cache = Cache();
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    auto it = cache.keys.find(id);
    if (it != cache.keys.end()) return it->second;
  }
  // Derived outside the lock, so other files need not wait; two threads
  // racing on the same file only derive the same key twice.
  FileKey key;
  Pbkdf2HmacSha1(password, salt.data(), salt.size(), iterations, key.data(), key.size());
  std::lock_guard<std::mutex> guard(cache.lock);
  ++cache.derivations;
  if (cache.keys.size() >= kMaxCachedKeys) cache.keys.clear();
  // If another thread stored this id meanwhile, emplace keeps that entry, which holds the same
  // key. Both derivations are counted.
  cache.keys.emplace(std::move(id), key);
  return key;
}

uint64_t FileKeyDerivations() {
  KeyCache& cache = Cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  return cache.derivations;
}

bool RandomFileSalt(FileSalt* salt) {
  size_t got = 0;
  while (got < salt->size()) {
    // getrandom may be interrupted or deliver fewer bytes than asked, so the loop goes on from got
    // until the salt is full. After a false return the salt may be partly written.
    ssize_t n = getrandom(salt->data() + got, salt->size() - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace platform::data
