// GBK to UTF-16 into a caller's buffer, for the hot paths that decode a
// character or two at a time (drawing and measuring text) without making a
// string for each.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// What GbkToUtf16 gives, into a buffer of at least gbk.size() units;
// returns the units written.
size_t GbkToUtf16(std::string_view gbk, char16_t* out);

}  // namespace platform
