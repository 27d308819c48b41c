// Integer expressions of resource scripts and of #if lines: numbers,
// parentheses, unary - ~ ! and NOT, and the C binary operators with their
// usual precedence (| and + are what ids and styles use).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/resources/rc/tokens.h"

namespace rc {

struct Value {
  int64_t v = 0;
  bool isLong = false;  // a number with an L suffix took part
};

// Parses one expression starting at tokens[pos] and advances pos past it.
// In a #if line (`preprocessor`), identifiers left after expansion are 0;
// in a script they are an error. Throws rc::Error.
Value ParseExpression(const std::vector<Token>& tokens, size_t& pos, bool preprocessor);

// True when tokens[pos] can start an expression.
bool StartsExpression(const std::vector<Token>& tokens, size_t pos);

}  // namespace rc
