// The one quoting helper for values pasted into SQL text: the value between
// single quotes, each single quote inside doubled, so no input can end the
// literal early. Use it for every value that goes into a statement.
#pragma once

#include <string>
#include <string_view>

namespace platform::data {

// The value's characters with every ' doubled, without surrounding quotes,
// for statements whose format already writes the quotes ('%s').
inline std::string SqlEscape(std::string_view value) {
  std::string r;
  r.reserve(value.size() + 2);
  for (char c : value) {
    if (c == '\'') r += '\'';
    r += c;
  }
  return r;
}

// The complete literal: 'value' with inner quotes doubled.
inline std::string SqlQuote(std::string_view value) {
  std::string r(1, '\'');
  r += SqlEscape(value);
  r += '\'';
  return r;
}

}  // namespace platform::data
