// SHA-1, HMAC-SHA1 and PBKDF2-HMAC-SHA1 without heap allocation, and a
// process-wide cache of derived keys. Opening an encrypted file derives its
// key from the password with many thousand HMAC rounds; doing that here, once
// per password and salt, lets every later connection to the same file be
// keyed with the derived key directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::data {

constexpr size_t kSha1DigestSize = 20;
constexpr size_t kSha1BlockSize = 64;
using Sha1Digest = std::array<uint8_t, kSha1DigestSize>;

// Incremental SHA-1; all state lives in the object.
class Sha1 {
 public:
  Sha1() { Reset(); }
  void Reset();
  void Update(const void* data, size_t size);
  Sha1Digest Finish();  // the object must be Reset before reuse

 private:
  friend class HmacSha1;
  void Compress(const uint8_t* block);
  // One block given as big-endian words; `w` is used as scratch.
  static void CompressWords(uint32_t h[5], uint32_t w[16]);

  uint32_t h_[5];
  uint64_t length_;  // bytes hashed so far
  uint8_t buffer_[kSha1BlockSize];
  size_t used_;
};

// HMAC-SHA1 for one key: the padded key's inner and outer states are hashed
// once, so each message costs only its own blocks.
class HmacSha1 {
 public:
  HmacSha1(const void* key, size_t keySize);
  Sha1Digest Mac(const void* data, size_t size) const;
  // The MAC of exactly one digest-sized message (the PBKDF2 inner loop).
  Sha1Digest MacDigest(const Sha1Digest& message) const;

 private:
  friend void Pbkdf2HmacSha1(std::string_view, const void*, size_t, uint32_t, uint8_t*, size_t);
  // PBKDF2's block `index`: the XOR of the chain of `iterations` MACs.
  void Pbkdf2Block(const void* salt, size_t saltSize, uint32_t index, uint32_t iterations,
                   uint32_t t[5]) const;
  // Hashes one digest-sized message (as words) from a state at a block
  // boundary.
  static void OneBlock(const uint32_t start[5], const uint32_t message[5], uint32_t out[5]);

  Sha1 inner_, outer_;
};

// PBKDF2 with HMAC-SHA1 (iterations >= 1) into out[0..outSize).
void Pbkdf2HmacSha1(std::string_view password, const void* salt, size_t saltSize, uint32_t iterations,
                    uint8_t* out, size_t outSize);

// The encrypted files' key parameters: a 16-byte salt at the start of the
// file and a 32-byte key derived with 64,000 iterations.
constexpr size_t kFileSaltSize = 16;
constexpr size_t kFileKeySize = 32;
constexpr uint32_t kFileKdfIterations = 64000;
using FileSalt = std::array<uint8_t, kFileSaltSize>;
using FileKey = std::array<uint8_t, kFileKeySize>;

// The derived key for (password, salt, iterations), from the process-wide
// cache or derived now and remembered. Thread-safe.
FileKey CachedFileKey(std::string_view password, const FileSalt& salt,
                      uint32_t iterations = kFileKdfIterations);
// Derivations done so far (cache misses), for tests.
uint64_t FileKeyDerivations();

// A fresh salt from the system's random source; false when none is available.
bool RandomFileSalt(FileSalt* salt);

}  // namespace platform::data
