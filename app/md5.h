// MD5 message digest (RFC 1321) and its hexadecimal form; the card service
// derives its sector keys from it.
#pragma once

#include <cstdint>

// An MD5 context. Final() leaves it initialised again, so one object can
// hash several messages in turn.
class CMd5 {
 public:
  CMd5() { Init(); }
  void Init();
  void Update(const char* data, unsigned length);
  void Final(unsigned char digest[16]);

 private:
  void Transform(const unsigned char block[64]);

  uint32_t m_state[4];
  uint32_t m_count[2];  // message length in bits, low word first
  unsigned char m_buffer[64];
  unsigned char m_padding[64];
};

// The digest of a NUL-terminated text as 32 lower-case hex digits and a NUL;
// `out` holds at least 33 bytes.
void Md5Hex(const char* text, char* out);
