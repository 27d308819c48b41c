// Compiled as the product's code is.
#include "cmake/sanitizer_reach/word_reader.h"

uint32_t ReadWordAfterFirstByte(const unsigned char* bytes) { return ReadWordAt(bytes + 1); }
