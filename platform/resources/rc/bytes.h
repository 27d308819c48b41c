// Little-endian writers for the binary resource layouts the statements emit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rc::bytes {

inline void Put8(std::vector<uint8_t>& d, uint8_t v) { d.push_back(v); }
inline void Put16(std::vector<uint8_t>& d, uint16_t v) {
  d.push_back((uint8_t)(v & 0xFF));
  d.push_back((uint8_t)(v >> 8));
}
inline void Put32(std::vector<uint8_t>& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d.push_back((uint8_t)(v >> (8 * i)));
}
// A terminated UTF-16 string.
inline void PutText(std::vector<uint8_t>& d, const std::u16string& s) {
  for (char16_t c : s) Put16(d, (uint16_t)c);
  Put16(d, 0);
}
// Pads with zeros to the next multiple of `n` bytes from the start of `d`.
inline void AlignTo(std::vector<uint8_t>& d, size_t n) {
  while (d.size() % n) d.push_back(0);
}

}  // namespace rc::bytes
