/*
 * Evaluates integer expressions over a token list by recursive descent, computing values while it
 * parses and building no tree. Each binary level takes its operands from the next tighter one and
 * folds equal operators from left to right, down to Unary, which goes back to Conditional for
 * parentheses. All levels move the caller's pos, which ends at the first token that does not
 * continue the expression.
 */
#include "platform/resources/rc/expr.h"

#include <strings.h>

#include "platform/resources/rc/rc.h"

namespace rc {
namespace {

class ExprParser {
 public:
  ExprParser(const std::vector<Token>& t, size_t& pos, bool pp) : t_(t), pos_(pos), pp_(pp) {}

  Value Conditional() {
    Value c = LogicalOr();
    if (!IsPunct("?")) return c;
    const Token& q = t_[pos_++];
    Value a = Conditional();
    if (!IsPunct(":")) Fail(q, "expected ':' in conditional expression");
    ++pos_;
    Value b = Conditional();
    // Both branches are parsed whichever is chosen, as pos_ must end past them. The result keeps
    // the isLong of the chosen branch alone.
    return c.v ? a : b;
  }

 private:
  bool IsPunct(const char* p) const { return pos_ < t_.size() && t_[pos_].kind == Tok::Punct && t_[pos_].text == p; }
  bool IsNot() const {
    return pos_ < t_.size() && t_[pos_].kind == Tok::Ident && strcasecmp(t_[pos_].text.c_str(), "NOT") == 0;
  }
  [[noreturn]] void Fail(const Token& at, const std::string& msg) const { throw Error(at.file, at.line, msg); }
  // The place to report when input may have run out: the current token, or the final one at the
  // end. It needs a non-empty list, which ParseExpression checks first.
  const Token& Last() const { return t_[pos_ < t_.size() ? pos_ : t_.size() - 1]; }

  // isLong sticks once either operand has it, even through comparisons. Parser::DataBlock relies
  // on it to pick the size: 1L + 2 is written as 4 bytes, 1 + 2 as 2.
  static Value Make(int64_t v, const Value& a, const Value& b) { return {v, a.isLong || b.isLong}; }

  Value LogicalOr() {
    Value a = LogicalAnd();
    while (IsPunct("||")) {
      ++pos_;
      Value b = LogicalAnd();
      a = Make((a.v || b.v) ? 1 : 0, a, b);
    }
    return a;
  }
  Value LogicalAnd() {
    Value a = BitOr();
    while (IsPunct("&&")) {
      ++pos_;
      Value b = BitOr();
      a = Make((a.v && b.v) ? 1 : 0, a, b);
    }
    return a;
  }
  // "a | NOT b" clears b's bits, as style expressions write it.
  Value BitOr() {
    Value a = BitXor();
    while (IsPunct("|")) {
      ++pos_;
      if (IsNot()) {
        ++pos_;
        Value b = BitXor();
        // For example 0x50 | NOT 0x10 gives 0x40.
        a = Make(a.v & ~b.v, a, b);
      } else {
        Value b = BitXor();
        a = Make(a.v | b.v, a, b);
      }
    }
    return a;
  }
  Value BitXor() {
    Value a = BitAnd();
    while (IsPunct("^")) {
      ++pos_;
      Value b = BitAnd();
      a = Make(a.v ^ b.v, a, b);
    }
    return a;
  }
  Value BitAnd() {
    Value a = Equality();
    while (IsPunct("&")) {
      ++pos_;
      Value b = Equality();
      a = Make(a.v & b.v, a, b);
    }
    return a;
  }
  Value Equality() {
    Value a = Relational();
    while (IsPunct("==") || IsPunct("!=")) {
      bool eq = t_[pos_++].text == "==";
      Value b = Relational();
      a = Make(eq ? a.v == b.v : a.v != b.v, a, b);
    }
    return a;
  }
  Value Relational() {
    Value a = Shift();
    while (IsPunct("<") || IsPunct(">") || IsPunct("<=") || IsPunct(">=")) {
      std::string op = t_[pos_++].text;
      Value b = Shift();
      int64_t r = op == "<" ? a.v < b.v : op == ">" ? a.v > b.v : op == "<=" ? a.v <= b.v : a.v >= b.v;
      a = Make(r, a, b);
    }
    return a;
  }
  Value Shift() {
    Value a = Additive();
    while (IsPunct("<<") || IsPunct(">>")) {
      bool left = t_[pos_++].text == "<<";
      Value b = Additive();
      // The count is taken modulo 64, since a larger shift is undefined in C++: 1 << 65 gives 2.
      // Left shifts go through unsigned; right shifts keep the sign, so -8 >> 1 is -4.
      int64_t s = b.v & 63;
      a = Make(left ? (int64_t)((uint64_t)a.v << s) : (a.v >> s), a, b);
    }
    return a;
  }
  Value Additive() {
    Value a = Multiplicative();
    while (IsPunct("+") || IsPunct("-")) {
      bool plus = t_[pos_++].text == "+";
      Value b = Multiplicative();
      // Unsigned arithmetic makes an overflow wrap instead of being undefined.
      a = Make(plus ? (int64_t)((uint64_t)a.v + (uint64_t)b.v) : (int64_t)((uint64_t)a.v - (uint64_t)b.v), a, b);
    }
    return a;
  }
  Value Multiplicative() {
    Value a = Unary();
    while (IsPunct("*") || IsPunct("/") || IsPunct("%")) {
      const Token& op = t_[pos_++];
      Value b = Unary();
      if (op.text != "*" && b.v == 0) Fail(op, "division by zero");
      a = Make(op.text == "*" ? (int64_t)((uint64_t)a.v * (uint64_t)b.v) : op.text == "/" ? a.v / b.v : a.v % b.v, a,
               b);
    }
    return a;
  }
  Value Unary() {
    if (pos_ >= t_.size()) Fail(Last(), "expression expected");
    const Token& tok = t_[pos_];
    if (tok.kind == Tok::Punct) {
      if (tok.text == "-" || tok.text == "~" || tok.text == "!" || tok.text == "+") {
        ++pos_;
        Value a = Unary();
        if (tok.text == "-") a.v = (int64_t)(0 - (uint64_t)a.v);
        if (tok.text == "~") a.v = ~a.v;
        if (tok.text == "!") a.v = !a.v;
        return a;
      }
      if (tok.text == "(") {
        ++pos_;
        Value a = Conditional();
        if (!IsPunct(")")) Fail(Last(), "expected ')'");
        ++pos_;
        return a;
      }
    }
    // A NOT that does not directly follow '|' is a plain complement. This test must come before
    // the identifier case, which would take NOT for a symbol.
    if (IsNot()) {
      ++pos_;
      Value a = Unary();
      a.v = ~a.v;
      return a;
    }
    if (tok.kind == Tok::Number) {
      ++pos_;
      return {(int64_t)tok.number, tok.isLong};
    }
    if (tok.kind == Tok::Ident) {
      if (!pp_) Fail(tok, "undefined symbol '" + tok.text + "'");
      ++pos_;
      return {0, false};
    }
    Fail(tok, "expression expected, found '" + (tok.kind == Tok::Punct ? tok.text : std::string("string")) + "'");
  }

  const std::vector<Token>& t_;
  size_t& pos_;
  bool pp_;
};

}  // namespace

Value ParseExpression(const std::vector<Token>& tokens, size_t& pos, bool preprocessor) {
  if (tokens.empty()) throw Error("", 0, "expression expected");
  return ExprParser(tokens, pos, preprocessor).Conditional();
}

// Kept in step with what Unary accepts in a script; an identifier other than NOT gives false, so
// the parser can take it as a name.
bool StartsExpression(const std::vector<Token>& tokens, size_t pos) {
  if (pos >= tokens.size()) return false;
  const Token& t = tokens[pos];
  if (t.kind == Tok::Number) return true;
  if (t.kind == Tok::Punct) return t.text == "(" || t.text == "-" || t.text == "~" || t.text == "!" || t.text == "+";
  return t.kind == Tok::Ident && strcasecmp(t.text.c_str(), "NOT") == 0;
}

}  // namespace rc
