// Scrambling and unscrambling of the program's hex format.
#include "app/text_scrambler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kGroup = 5;          // positions per key cycle
constexpr int kDigitsPerPos = 4;   // key byte and data byte, two digits each

size_t ScrambledLength(size_t n) { return kGroup * kDigitsPerPos * ((n + kGroup - 1) / kGroup); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte of two hex digits, or -1 when either is not a hex digit.
int HexByte(const char* p) {
  int hi = HexValue(p[0]);
  int lo = HexValue(p[1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

WORD ScrambleHex(const char* text, char* out, WORD outSize) {
  if (outSize == 0 || !text || !out) return 0;
  out[0] = '\0';
  size_t n = std::strlen(text);
  // The length travels in one byte: a longer text would come back cut.
  if (n > 255) return 0;
  size_t len = ScrambledLength(n);
  if (outSize < len + 1) return static_cast<WORD>(len + 1);
  unsigned char key[kGroup];
  key[0] = static_cast<unsigned char>(n);
  for (int i = 1; i < kGroup; ++i) key[i] = static_cast<unsigned char>(std::rand() % 255);
  size_t positions = len / kDigitsPerPos;
  for (size_t i = 0; i < positions; ++i) {
    unsigned char k = key[i % kGroup];
    unsigned char plain = i < n ? static_cast<unsigned char>(text[i])
                                : static_cast<unsigned char>(std::rand() % 255);
    std::snprintf(out + i * kDigitsPerPos, kDigitsPerPos + 1, "%02x%02x", k,
                  static_cast<unsigned char>(k ^ plain));
  }
  out[len] = '\0';
  return static_cast<WORD>(len);
}

WORD UnscrambleHex(const char* text, char* out, WORD outSize) {
  if (outSize == 0 || !text || !out) return 0;
  out[0] = '\0';
  size_t len = std::strlen(text);
  if (len < ScrambledLength(1)) return 0;
  int n = HexByte(text);
  if (n < 0 || len != ScrambledLength(static_cast<size_t>(n))) return 0;
  if (n > outSize - 1) return static_cast<WORD>(n);
  for (int i = 0; i < n; ++i) {
    int k = HexByte(text + kDigitsPerPos * i);
    int d = HexByte(text + kDigitsPerPos * i + 2);
    if (k < 0 || d < 0) {
      out[0] = '\0';
      return 0;
    }
    out[i] = static_cast<char>(k ^ d);
  }
  out[n] = '\0';
  return static_cast<WORD>(n);
}
