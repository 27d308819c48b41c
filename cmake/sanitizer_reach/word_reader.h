// A header of the product's kind with an inline function that reads a
// 32-bit word wherever it is told to, and a function of the product's own
// code that calls it at an odd address.
#pragma once

#include <cstdint>

inline uint32_t ReadWordAt(const unsigned char* p) { return *reinterpret_cast<const uint32_t*>(p); }

// The word that starts at the second byte of `bytes`.
uint32_t ReadWordAfterFirstByte(const unsigned char* bytes);
