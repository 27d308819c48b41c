// Compiled as every tests executable's code is. This unit calls the
// header's inline function too, so it carries a copy of it, and the linker
// meets that copy before the library's: the product's own call then runs
// the tests' copy. Its misaligned read must be reported all the same, which
// ends the program (the ctest entry passes on the report).
#include <gtest/gtest.h>

#include "cmake/sanitizer_reach/word_reader.h"

TEST(SanitizerReach, AProductInlineRunsCheckedWhereverItIsCompiled) {
  alignas(8) unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(ReadWordAt(bytes), 0x04030201u);
  ReadWordAfterFirstByte(bytes);
  ADD_FAILURE() << "the product's misaligned read went unreported";
}
