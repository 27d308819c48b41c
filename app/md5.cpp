// MD5 as RFC 1321 defines it, written for any host byte order.
#include "app/md5.h"

#include <cstdio>
#include <cstring>

namespace {

// n must lie between 1 and 31, because a shift of a 32-bit value by 32 is undefined. The amounts
// in kShift run from 4 to 23.
inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
// A choice bit by bit: y where x has a 1, z where it has a 0.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
// The same choice steered by z: x where z has a 1, y where it has a 0.
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Per-round shift amounts and the sine-derived constants of the RFC.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
// Indexed by the step over all four rounds, 0 to 63, whereas kShift goes by round and step modulo
// 4.
constexpr uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Writes each word low byte first on any host: 0x67452301 becomes 01 23 45 67.
void Encode(unsigned char* out, const uint32_t* in, unsigned words) {
  for (unsigned i = 0; i < words; ++i) {
    out[4 * i] = static_cast<unsigned char>(in[i]);
    out[4 * i + 1] = static_cast<unsigned char>(in[i] >> 8);
    out[4 * i + 2] = static_cast<unsigned char>(in[i] >> 16);
    out[4 * i + 3] = static_cast<unsigned char>(in[i] >> 24);
  }
}

}  // namespace

void CMd5::Init() {
  m_state[0] = 0x67452301;
  m_state[1] = 0xefcdab89;
  m_state[2] = 0x98badcfe;
  m_state[3] = 0x10325476;
  m_count[0] = m_count[1] = 0;
  std::memset(m_buffer, 0, sizeof(m_buffer));
  std::memset(m_padding, 0, sizeof(m_padding));
  // One set bit and then zeros; Final takes between 1 and 64 bytes of this.
  m_padding[0] = 0x80;
}

void CMd5::Update(const char* data, unsigned length) {
  const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
  // The count is in bits, so this is the number of bytes already waiting in m_buffer, 0 to 63.
  unsigned index = (m_count[0] >> 3) & 0x3F;
  uint32_t bits = static_cast<uint32_t>(length) << 3;
  m_count[0] += bits;
  // A sum smaller than what was added has wrapped, hence the carry. The next line adds the top
  // three bits of the length, which the shift to bits pushed out.
  if (m_count[0] < bits) ++m_count[1];
  m_count[1] += static_cast<uint32_t>(length) >> 29;
  unsigned room = 64 - index;
  unsigned i = 0;
  // A waiting part block is filled up first, then whole blocks are hashed straight from the
  // caller's memory. With 60 bytes waiting and 100 new ones, 4 complete the block, 64 go directly
  // and 32 are kept.
  if (length >= room) {
    std::memcpy(m_buffer + index, in, room);
    Transform(m_buffer);
    for (i = room; i + 63 < length; i += 64) Transform(in + i);
    index = 0;
  }
  if (length > i) std::memcpy(m_buffer + index, in + i, length - i);
}

void CMd5::Final(unsigned char digest[16]) {
  unsigned char bits[8];
  // The length is saved before padding, because Update counts the padding bytes as well.
  Encode(bits, m_count, 2);
  unsigned index = (m_count[0] >> 3) & 0x3F;
  // Pads to 56 bytes modulo 64, so that the 8 length bytes end a block. With 3 bytes waiting that
  // is 53; with 56 the length no longer fits, so 64 bytes run into one more block.
  unsigned padLen = index < 56 ? 56 - index : 120 - index;
  Update(reinterpret_cast<const char*>(m_padding), padLen);
  Update(reinterpret_cast<const char*>(bits), 8);
  Encode(digest, m_state, 4);
  // Nothing of the message stays behind in the object.
  std::memset(m_state, 0, sizeof(m_state));
  std::memset(m_count, 0, sizeof(m_count));
  std::memset(m_buffer, 0, sizeof(m_buffer));
  Init();
}

void CMd5::Transform(const unsigned char block[64]) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i)
    x[i] = static_cast<uint32_t>(block[4 * i]) | static_cast<uint32_t>(block[4 * i + 1]) << 8 |
           static_cast<uint32_t>(block[4 * i + 2]) << 16 | static_cast<uint32_t>(block[4 * i + 3]) << 24;
  uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
  for (int i = 0; i < 64; ++i) {
    int round = i / 16;
    uint32_t f;
    int k;
    // Each round takes the sixteen words in another order; step 17, for example, reads word (5 *
    // 17 + 1) % 16 = 6.
    switch (round) {
      case 0: f = F(b, c, d); k = i; break;
      case 1: f = G(b, c, d); k = (5 * i + 1) % 16; break;
      case 2: f = H(b, c, d); k = (3 * i + 5) % 16; break;
      default: f = I(b, c, d); k = (7 * i) % 16; break;
    }
    uint32_t next = b + Rotl(a + f + x[k] + kT[i], kShift[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // The block's result is added to the state it started from, modulo 2^32, which chains the blocks
  // together.
  m_state[0] += a;
  m_state[1] += b;
  m_state[2] += c;
  m_state[3] += d;
}

void Md5Hex(const char* text, char* out) {
  CMd5 md5;
  md5.Update(text, static_cast<unsigned>(std::strlen(text)));
  unsigned char digest[16];
  md5.Final(digest);
  // Each call writes two digits and a NUL that the next call overwrites; the last NUL lands in
  // out[32].
  for (int i = 0; i < 16; ++i) std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
}
