// The dialect translator: a tokenizer, statement-level rewrites (TOP, DDL,
// multi-table UPDATE/DELETE) and expression rewrites (functions, &, /, \,
// ^, MOD, #dates#, True/False).
#include "platform/data/jetsql.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/data/jetdate.h"

namespace platform::data {
namespace {

enum class Tok { Word, QIdent, String, Number, Date, Op };

struct Token {
  Tok kind;
  std::string text;  // Word/QIdent: the name; String: the value; Number/Op: as written
  double serial = 0;  // Date
};

struct TranslateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parentheses, function calls and sub-selects nest no deeper than this: far
// above any statement the program writes, and every level is a few frames of
// stack in the recursive translation.
constexpr int kMaxNesting = 200;

// No match for a '(' (an index past every token).
constexpr size_t kNoMatch = static_cast<size_t>(-1);

bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80 || c == '$'; }

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c == '[' || c == '`') {
      char close = c == '[' ? ']' : '`';
      size_t j = s.find(close, i + 1);
      if (j == std::string_view::npos) throw TranslateError("unterminated name");
      out.push_back({Tok::QIdent, std::string(s.substr(i + 1, j - i - 1))});
      i = j + 1;
      continue;
    }
    if (c == '\'' || c == '"') {
      std::string v;
      size_t j = i + 1;
      for (;;) {
        if (j >= s.size()) throw TranslateError("unterminated string");
        if (s[j] == static_cast<char>(c)) {
          if (j + 1 < s.size() && s[j + 1] == static_cast<char>(c)) {
            v += static_cast<char>(c);
            j += 2;
            continue;
          }
          break;
        }
        v += s[j++];
      }
      out.push_back({Tok::String, std::move(v)});
      i = j + 1;
      continue;
    }
    if (c == '#') {
      size_t j = s.find('#', i + 1);
      if (j == std::string_view::npos) throw TranslateError("unterminated date");
      double serial;
      if (!ParseDateText(s.substr(i + 1, j - i - 1), &serial))
        throw TranslateError("invalid date literal");
      Token t{Tok::Date, std::string(s.substr(i, j - i + 1))};
      t.serial = serial;
      out.push_back(std::move(t));
      i = j + 1;
      continue;
    }
    if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      }
      if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
          j = k;
          while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
        }
      }
      out.push_back({Tok::Number, std::string(s.substr(i, j - i))});
      i = j;
      continue;
    }
    if (IsWordStart(c)) {
      size_t j = i;
      while (j < s.size() && IsWordChar(static_cast<unsigned char>(s[j]))) ++j;
      out.push_back({Tok::Word, std::string(s.substr(i, j - i))});
      i = j;
      continue;
    }
    static const char* kTwo[] = {"<>", "<=", ">=", "!="};
    bool two = false;
    for (const char* op : kTwo)
      if (s.substr(i, 2) == op) {
        out.push_back({Tok::Op, op});
        i += 2;
        two = true;
        break;
      }
    if (two) continue;
    if (std::strchr("(),.;+-*/\\^&=<>!?:", c)) {
      out.push_back({Tok::Op, std::string(1, static_cast<char>(c))});
      ++i;
      continue;
    }
    throw TranslateError(std::string("unexpected character '") + static_cast<char>(c) + "'");
  }
  return out;
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

const char* const kKeywords[] = {
    "SELECT", "FROM",   "WHERE",  "GROUP",    "BY",      "HAVING",      "ORDER",  "ASC",
    "DESC",   "AS",     "ON",     "JOIN",     "INNER",   "LEFT",        "RIGHT",  "OUTER",
    "UNION",  "ALL",    "SET",    "VALUES",   "INTO",    "INSERT",      "UPDATE", "DELETE",
    "TOP",    "DISTINCT", "DISTINCTROW", "EXISTS", "ESCAPE", "AND",     "OR",     "NOT",
    "XOR",    "EQV",    "IMP",    "IS",       "LIKE",    "BETWEEN",     "IN",     "CASE",
    "WHEN",   "THEN",   "ELSE",   "END",      "PERCENT", "ANY",         "SOME",   "CREATE",
    "TABLE",  "ALTER",  "DROP",   "INDEX",    "ADD",     "COLUMN",      "CONSTRAINT",
    "PRIMARY", "KEY",   "UNIQUE", "DEFAULT",  "REFERENCES", "FOREIGN",  "WITH",   "MOD"};

// Whether `s` written in capitals (a-z only) is `upper`; no copy is made,
// since every word of every statement is checked against the keywords.
bool EqualsUpper(std::string_view s, const char* upper) {
  size_t i = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (upper[i] == '\0' || c != upper[i]) return false;
  }
  return upper[i] == '\0';
}

bool IsKeyword(const Token& t) {
  if (t.kind != Tok::Word) return false;
  for (const char* k : kKeywords)
    if (EqualsUpper(t.text, k)) return true;
  return false;
}

bool IsWord(const Token& t, const char* upper) { return t.kind == Tok::Word && EqualsUpper(t.text, upper); }
bool IsOp(const Token& t, const char* op) { return t.kind == Tok::Op && t.text == op; }

std::string FormatNumber(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  if (!std::strpbrk(buf, ".eEni")) std::strcat(buf, ".0");
  return buf;
}

std::string QuoteString(std::string_view v) {
  std::string r = "'";
  for (char c : v) {
    if (c == '\'') r += '\'';
    r += c;
  }
  r += '\'';
  return r;
}

// Output with blanks between tokens, so that "x - - 5" never becomes a
// comment and names never run together.
class Emitter {
 public:
  void Put(std::string_view text) {
    if (text.empty()) return;
    if (!out_.empty()) {
      char a = out_.back(), b = text.front();
      bool glue = a == '(' || a == '.' || b == ')' || b == ',' || b == '.';
      if (!glue && a != ' ') out_ += ' ';
    }
    out_ += text;
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

class Translator {
 public:
  Translator(std::vector<Token> toks, const TranslateOptions& opts, Translation* result)
      : t_(std::move(toks)), opts_(opts), r_(result) {
    // A trailing ';' ends the statement.
    while (!t_.empty() && IsOp(t_.back(), ";")) t_.pop_back();
    PairParentheses();
  }

  void Run() {
    if (t_.empty()) throw TranslateError("empty statement");
    const Token& first = t_[0];
    size_t n = t_.size();
    if (IsWord(first, "SELECT") || IsOp(first, "(")) {
      r_->kind = StatementKind::Select;
      r_->sql = IsOp(first, "(") ? EmitRange(0, n) : TranslateSelect(0, n, true);
    } else if (IsWord(first, "INSERT")) {
      r_->kind = StatementKind::Insert;
      r_->sql = TranslateInsert();
    } else if (IsWord(first, "UPDATE")) {
      r_->kind = StatementKind::Update;
      r_->sql = TranslateUpdate();
    } else if (IsWord(first, "DELETE")) {
      r_->kind = StatementKind::Delete;
      r_->sql = TranslateDelete();
    } else if (IsWord(first, "CREATE")) {
      TranslateCreate();
    } else if (IsWord(first, "ALTER")) {
      TranslateAlter();
    } else if (IsWord(first, "DROP")) {
      TranslateDrop();
    } else {
      r_->kind = StatementKind::Other;
      r_->sql = EmitRange(0, n);
    }
  }

 private:
  const Token& At(size_t i) const {
    static const Token kEnd{Tok::Op, ""};
    return i < t_.size() ? t_[i] : kEnd;
  }

  // Pairs every '(' with its ')' once, so that the scans below step over a
  // parenthesised group in one move, and measures the statement's nesting:
  // each open '(' is a level, and so is each SELECT after the first token,
  // up to the end of the group it stands in (a sub-select or a UNION term is
  // translated inside the one before it). Unbalanced parentheses and
  // nesting deeper than kMaxNesting are refused here, before anything
  // recurses.
  void PairParentheses() {
    match_.assign(t_.size(), kNoMatch);
    openOf_.assign(t_.size(), kNoMatch);
    std::vector<size_t> open;    // the '(' not closed yet
    std::vector<int> selects{0};  // SELECT levels begun in each open group, the statement first
    int nesting = 0;
    for (size_t k = 0; k < t_.size(); ++k) {
      if (IsOp(t_[k], "(")) {
        open.push_back(k);
        selects.push_back(0);
        ++nesting;
      } else if (IsOp(t_[k], ")")) {
        if (open.empty()) throw TranslateError("unbalanced parentheses");
        match_[open.back()] = k;
        openOf_[k] = open.back();
        open.pop_back();
        nesting -= 1 + selects.back();
        selects.pop_back();
      } else if (k > 0 && IsWord(t_[k], "SELECT")) {
        ++selects.back();
        ++nesting;
      }
      if (nesting > kMaxNesting) throw TranslateError("statement nested too deeply");
    }
    if (!open.empty()) throw TranslateError("unbalanced parentheses");
  }

  // Index of the ')' matching the '(' at i.
  size_t MatchParen(size_t i, size_t end) const {
    if (i < end && match_[i] < end) return match_[i];
    throw TranslateError("unbalanced parentheses");
  }

  // Where a scan of [.., e) at depth 0 goes on after the token at k: past
  // the group a '(' opens (to e when it does not close before e).
  size_t Skip(size_t k, size_t e) const {
    if (!IsOp(t_[k], "(")) return k + 1;
    return match_[k] < e ? match_[k] + 1 : e;
  }

  // Index of the first depth-0 token in [b,e) that is one of the words, or e.
  size_t FindWord(size_t b, size_t e, std::initializer_list<const char*> words) const {
    for (size_t k = b; k < e; k = Skip(k, e)) {
      if (IsOp(t_[k], "(") || IsOp(t_[k], ")")) continue;
      for (const char* w : words)
        if (IsWord(t_[k], w)) return k;
    }
    return e;
  }

  std::vector<std::pair<size_t, size_t>> SplitCommas(size_t b, size_t e) const {
    std::vector<std::pair<size_t, size_t>> parts;
    size_t start = b;
    for (size_t k = b; k < e; k = Skip(k, e)) {
      if (IsOp(t_[k], ",")) {
        parts.push_back({start, k});
        start = k + 1;
      }
    }
    if (start < e || !parts.empty()) parts.push_back({start, e});
    return parts;
  }

  std::string Name(const Token& t) const {
    if (t.kind != Tok::Word && t.kind != Tok::QIdent) throw TranslateError("name expected");
    return t.text;
  }

  // ---- expressions -------------------------------------------------------

  bool IsBoundary(const Token& t) const {
    if (t.kind == Tok::Op)
      return t.text == "," || t.text == "=" || t.text == "<>" || t.text == "<" ||
             t.text == ">" || t.text == "<=" || t.text == ">=" || t.text == "!=" ||
             t.text == ";";
    return IsKeyword(t) && !IsWord(t, "MOD");
  }

  bool IsSpecialOp(const Token& t) const {
    return IsOp(t, "&") || IsOp(t, "/") || IsOp(t, "\\") || IsOp(t, "^") || IsWord(t, "MOD");
  }

  std::string EmitRange(size_t b, size_t e) {
    Nested level(this);
    Emitter out;
    size_t segStart = b;
    bool special = false;
    auto flush = [&](size_t segEnd) {
      if (segStart < segEnd) {
        std::string text;
        if (special && TryArith(segStart, segEnd, &text)) out.Put(text);
        else EmitRaw(segStart, segEnd, out);
      }
      special = false;
    };
    for (size_t k = b; k < e; k = Skip(k, e)) {
      const Token& t = t_[k];
      size_t runEnd = 0;
      std::string dates;
      if ((k > 0 && IsWord(t_[k - 1], "WHERE") && TryCarriedConditions(k, e, &runEnd, &dates)) ||
          TryDateRun(k, e, &runEnd, &dates)) {
        flush(k);
        out.Put(dates);
        segStart = runEnd;
        k = runEnd - 1;  // a ')': the loop goes on after it
        continue;
      }
      if (IsOp(t, "(") || IsOp(t, ")")) continue;
      if (IsWord(t, "SELECT")) {
        // A sub-select runs to the end of the enclosing parentheses.
        flush(k);
        out.Put(TranslateSelect(k, e, false));
        segStart = e;
        break;
      } else if (IsBoundary(t) && !((IsWord(t, "LEFT") || IsWord(t, "RIGHT")) && IsOp(At(k + 1), "("))) {
        flush(k);
        EmitRaw(k, k + 1, out);
        segStart = k + 1;
      } else if (IsSpecialOp(t)) {
        special = true;
      }
    }
    flush(e);
    return out.Take();
  }

  // ---- date conditions on stored date texts ------------------------------
  //
  // Dates are stored as 'yyyy-mm-dd' texts, and the application compares
  // them as cdate(column) op cdate('a date'). Written so, the comparison
  // converts every row's text and no index on the column can answer it.
  // Where such comparisons filter rows (a WHERE, ON or HAVING term, not
  // under NOT or inside an expression), a run of them on one column ANDed
  // together is written as two branches that together give the same rows:
  //  - rows whose text has the full date's shape compare the text itself
  //    (the shape sorts as the date does, and cdate() of such a text is that
  //    date or, when it is no date, Null), which an index answers; a row
  //    the range finds is kept when is_whole_date() holds for it (the shape,
  //    and a real day);
  //  - every other row keeps the old comparison. A partial index of the
  //    column's odd texts (WHERE NOT glob(kFullDateShape, column)) lets the
  //    engine find these without a scan; without one the result is the same,
  //    only slower.
  // Literals that are no whole day (a time of day) keep the old form, and
  // so do runs bounded only from above (see TryDateRun), unless the
  // statement's other conditions can go with them (TryCarriedConditions).
  // Both branches leave out numbers (the engine sorts them before every
  // text): where the column is not known to hold texts only (a column of
  // dates stores a number for a date written as #date# or made by Now()),
  // a third branch passes its numbers to the comparison as written.

  struct DateCmp {
    std::string column;     // the column as emitted
    std::string name;       // the column's own name when unqualified
    std::string qualifier;  // the table or alias before the name, if any
    std::string bare;       // the column's own name, qualified or not
    std::string textCond;   // the comparison of the texts
    std::string oldCond;    // the comparison as written
    bool fromBelow = false; // =, >, >= or BETWEEN: the rows lie at or after a day
  };

  // The branches of a rewritten run of comparisons on one column: the
  // whole dates' comparisons of texts ending in the whole-date test, the
  // odd texts' test with the comparisons as written, and (empty where the
  // column holds texts only) the numbers' test with the comparisons as
  // written.
  struct DateBranches {
    std::string whole;
    std::string odd;
    std::string numbers;
  };
  DateBranches BranchesOf(const std::vector<DateCmp>& run) const {
    const std::string& c = run[0].column;
    DateBranches b;
    b.odd = c + " >= '' AND NOT glob(" + QuoteString(kFullDateShape) + ", " + c + ")";
    const bool texts = HoldsTexts(run[0]);
    if (!texts) b.numbers = c + " < ''";
    for (const DateCmp& d : run) {
      b.whole += d.textCond + " AND ";
      b.odd += " AND " + d.oldCond;
      if (!texts) b.numbers += " AND " + d.oldCond;
    }
    b.whole += "is_whole_date(" + c + ")";
    return b;
  }

  // Whether the compared column holds texts (or Nulls) only, as the
  // options tell of its table: an unqualified name in a SELECT of one
  // table, or a name qualified by a table or alias of the SELECT's FROM.
  bool HoldsTexts(const DateCmp& d) const {
    if (!opts_.holdsTexts || froms_.empty()) return false;
    std::string table = d.qualifier.empty() ? tables_.back() : TableOf(d.qualifier);
    return !table.empty() && opts_.holdsTexts(table, d.bare);
  }

  // The table a qualifier names in the innermost SELECT's FROM: a table
  // written without an alias, or the table an alias stands for; empty when
  // the FROM holds no such name (a name of an outer SELECT, a sub-select).
  std::string TableOf(const std::string& qualifier) const {
    auto [b, e] = froms_.back();
    auto isName = [&](size_t j) {
      return j < e && (t_[j].kind == Tok::QIdent || (t_[j].kind == Tok::Word && !IsKeyword(t_[j])));
    };
    // Each item: a name at the start of the FROM, or after a comma or JOIN,
    // with its alias after it (AS optional).
    for (size_t j = b; j < e; j = Skip(j, e)) {
      bool starts = j == b || IsOp(t_[j - 1], ",") || IsWord(t_[j - 1], "JOIN");
      if (!starts || !isName(j) || (j + 1 < e && IsOp(t_[j + 1], "("))) continue;
      size_t a = j + 1;
      if (a < e && IsWord(t_[a], "AS")) ++a;
      const bool aliased = isName(a);
      const std::string& written = aliased ? t_[a].text : t_[j].text;
      if (Upper(written) == Upper(qualifier)) return t_[j].text;
    }
    return std::string();
  }

  static bool IsCDate(const Token& t) { return IsWord(t, "CDATE") || IsWord(t, "CVDATE"); }

  // A column reference [b, e): name, or qualifier.name / qualifier!name.
  bool IsColumnRef(size_t b, size_t e) const {
    auto name = [&](size_t i) {
      return (t_[i].kind == Tok::Word && !IsKeyword(t_[i])) || t_[i].kind == Tok::QIdent;
    };
    if (e == b + 1) return name(b);
    return e == b + 3 && name(b) && (IsOp(t_[b + 1], ".") || IsOp(t_[b + 1], "!")) && name(b + 2);
  }

  // cdate(<column>) at k: the column's tokens [*cb, *ce); the index after
  // the call, or 0.
  size_t ColumnCall(size_t k, size_t e, size_t* cb, size_t* ce) const {
    if (k + 3 >= e || !IsCDate(t_[k]) || !IsOp(t_[k + 1], "(")) return 0;
    size_t close = match_[k + 1];
    if (close >= e || !IsColumnRef(k + 2, close)) return 0;
    *cb = k + 2;
    *ce = close;
    return close + 1;
  }

  // cdate('<whole day>') at k: the literal's own text and the day as
  // 'yyyy-mm-dd'; the index after the call, or 0.
  size_t DayCall(size_t k, size_t e, std::string* literal, std::string* day) const {
    if (k + 3 >= e || !IsCDate(t_[k]) || !IsOp(t_[k + 1], "(") || t_[k + 2].kind != Tok::String ||
        !IsOp(t_[k + 3], ")"))
      return 0;
    double serial = 0;
    if (!ParseDateText(t_[k + 2].text, &serial) || serial != static_cast<double>(static_cast<long long>(serial)))
      return 0;
    std::string text = FormatSerialDate(serial);
    if (text.size() < 10 || text[0] < '1' || text[0] > '9') return 0;  // years 1000 to 9999
    *literal = t_[k + 2].text;
    *day = text.substr(0, 10);
    return k + 4;
  }

  static const char* Flipped(const std::string& op) {
    if (op == "<") return ">";
    if (op == ">") return "<";
    if (op == "<=") return ">=";
    if (op == ">=") return "<=";
    return op == "!=" ? "<>" : op.c_str();
  }

  static bool IsComparison(const Token& t) {
    return IsOp(t, "=") || IsOp(t, "<>") || IsOp(t, "!=") || IsOp(t, "<") || IsOp(t, ">") || IsOp(t, "<=") ||
           IsOp(t, ">=");
  }

  // Whether a predicate may end before the token at k.
  bool EndsPredicate(size_t k, size_t e) const {
    if (k >= e) return true;
    const Token& t = t_[k];
    return IsOp(t, ")") || IsOp(t, ";") || IsWord(t, "AND") || IsWord(t, "OR") || IsWord(t, "ORDER") ||
           IsWord(t, "GROUP") || IsWord(t, "HAVING") || IsWord(t, "UNION");
  }

  // One date comparison at k, bare or in its own parentheses; the index
  // after it, or 0.
  size_t ParseDateCmp(size_t k, size_t e, DateCmp* out) {
    if (k < e && IsOp(t_[k], "(")) {
      size_t close = match_[k];
      if (close >= e) return 0;
      size_t inner = ParseDateCmp(k + 1, close, out);
      return inner == close && EndsPredicate(close + 1, e) ? close + 1 : 0;
    }
    size_t cb = 0, ce = 0, next = 0;
    std::string literal, day, literal2, day2;
    auto column = [&] {
      Emitter c;
      EmitRaw(cb, ce, c);
      out->name = ce == cb + 1 ? t_[cb].text : std::string();
      out->qualifier = ce == cb + 1 ? std::string() : t_[cb].text;
      out->bare = t_[ce - 1].text;
      return c.Take();
    };
    if ((next = ColumnCall(k, e, &cb, &ce)) != 0) {
      if (next < e && IsComparison(t_[next])) {
        std::string op = t_[next].text == "!=" ? "<>" : t_[next].text;
        size_t end = DayCall(next + 1, e, &literal, &day);
        if (!end || !EndsPredicate(end, e)) return 0;
        out->column = column();
        out->textCond = out->column + " " + op + " " + QuoteString(day);
        out->oldCond = "jet_cdate(" + out->column + ") " + op + " jet_cdate(" + QuoteString(literal) + ")";
        out->fromBelow = op == "=" || op == ">" || op == ">=";
        return end;
      }
      if (next < e && IsWord(t_[next], "BETWEEN")) {
        size_t mid = DayCall(next + 1, e, &literal, &day);
        if (!mid || mid >= e || !IsWord(t_[mid], "AND")) return 0;
        size_t end = DayCall(mid + 1, e, &literal2, &day2);
        if (!end || !EndsPredicate(end, e)) return 0;
        out->column = column();
        out->textCond = out->column + " BETWEEN " + QuoteString(day) + " AND " + QuoteString(day2);
        out->oldCond = "jet_cdate(" + out->column + ") BETWEEN jet_cdate(" + QuoteString(literal) +
                       ") AND jet_cdate(" + QuoteString(literal2) + ")";
        out->fromBelow = true;
        return end;
      }
      return 0;
    }
    if ((next = DayCall(k, e, &literal, &day)) != 0 && next < e && IsComparison(t_[next])) {
      std::string op = Flipped(t_[next].text);
      size_t end = ColumnCall(next + 1, e, &cb, &ce);
      if (!end || !EndsPredicate(end, e)) return 0;
      out->column = column();
      out->textCond = out->column + " " + op + " " + QuoteString(day);
      out->oldCond = "jet_cdate(" + out->column + ") " + op + " jet_cdate(" + QuoteString(literal) + ")";
      out->fromBelow = op == "=" || op == ">" || op == ">=";
      return end;
    }
    return 0;
  }

  // Whether a predicate starting at k filters rows: it starts a term of a
  // WHERE, ON or HAVING clause, through ANDs, ORs and grouping parentheses
  // only, so that a Null result and a false one drop the row alike.
  bool InFilterPosition(size_t k) const {
    size_t j = k;
    while (j > 0) {
      const Token& p = t_[j - 1];
      if (IsWord(p, "WHERE") || IsWord(p, "HAVING") || IsWord(p, "ON")) return true;
      if (IsOp(p, "(")) {
        // A group that is itself a term: nothing but AND, OR or the end
        // follows it.
        if (!EndsPredicate(match_[j - 1] + 1, t_.size())) return false;
        --j;
        continue;
      }
      if (!IsWord(p, "AND") && !IsWord(p, "OR")) return false;
      // Back over the previous term of this level to where it starts.
      size_t q = j - 1;
      while (q > 0) {
        const Token& x = t_[q - 1];
        if (IsOp(x, ")")) {
          q = openOf_[q - 1];
          continue;
        }
        if (IsOp(x, "(") || IsWord(x, "AND") || IsWord(x, "OR") || IsWord(x, "WHERE") || IsWord(x, "HAVING") ||
            IsWord(x, "ON"))
          break;
        if (IsWord(x, "BETWEEN") || IsWord(x, "CASE") || IsWord(x, "WHEN") || IsWord(x, "THEN") ||
            IsWord(x, "ELSE") || IsWord(x, "SELECT") || IsWord(x, "SET") || IsWord(x, "VALUES") || IsOp(x, ","))
          return false;
        --q;
      }
      j = q;
    }
    return false;
  }

  // A run of date comparisons on one column ANDed together at k, written
  // as described above; false when there is none.
  bool TryDateRun(size_t k, size_t e, size_t* runEnd, std::string* text) {
    if (!opts_.indexDates || (!IsCDate(t_[k]) && !IsOp(t_[k], "("))) return false;
    std::vector<DateCmp> run(1);
    size_t end = ParseDateCmp(k, e, &run[0]);
    if (!end || !InFilterPosition(k)) return false;
    for (;;) {
      DateCmp next;
      size_t after = end < e && IsWord(t_[end], "AND") ? ParseDateCmp(end + 1, e, &next) : 0;
      if (!after || next.column != run[0].column) break;
      run.push_back(std::move(next));
      end = after;
    }
    // Only a run bounded from below is rewritten: one bounded only from
    // above ("due up to today") takes most of ten years of rows, which a
    // scan reads faster than the index, and other conditions of the
    // statement (a status) select better.
    bool fromBelow = false;
    for (const DateCmp& d : run) fromBelow = fromBelow || d.fromBelow;
    if (!fromBelow) return false;
    const DateBranches b = BranchesOf(run);
    *text = "((" + b.whole + ") OR (" + b.odd + ")" + (b.numbers.empty() ? "" : " OR (" + b.numbers + ")") + ")";
    *runEnd = end;
    return true;
  }

  // A WHERE condition at k made of terms ANDed together, where the date
  // comparisons on one column are bounded only from above and another term
  // compares a column with a constant ("due up to today, status 0"). The
  // plain rewrite above is not used for such a run: the status then selects
  // better than a range of ten years of dates. Here the other terms go into
  // both branches, so the first can be answered by an index on (status,
  // date) and the second by the partial index of the odd texts:
  //   (dates as texts AND others) OR (odd texts as before AND others)
  // In the second branch the others are written as CASE WHEN others THEN 1
  // END, which filters alike but gives the engine no term in common to take
  // out of the OR. Only where the table has that partial index, and the
  // others hold no sub-select; false otherwise.
  bool TryCarriedConditions(size_t k, size_t e, size_t* condEnd, std::string* text) {
    if (!opts_.indexDates || !opts_.oddTextsIndexed || tables_.empty() || tables_.back().empty()) return false;
    // The condition's extent and its terms.
    size_t end = k;
    while (end < e && !IsOp(t_[end], ")") && !IsOp(t_[end], ";") && !IsWord(t_[end], "GROUP") &&
           !IsWord(t_[end], "HAVING") && !IsWord(t_[end], "ORDER") && !IsWord(t_[end], "UNION"))
      end = Skip(end, e);
    std::vector<std::pair<size_t, size_t>> terms;
    size_t start = k;
    bool inBetween = false;
    for (size_t j = k; j < end; j = Skip(j, end)) {
      if (IsWord(t_[j], "OR") || IsWord(t_[j], "SELECT")) return false;
      if (IsWord(t_[j], "BETWEEN")) inBetween = true;
      else if (IsWord(t_[j], "AND")) {
        if (inBetween) {
          inBetween = false;
          continue;
        }
        if (j == start) return false;
        terms.push_back({start, j});
        start = j + 1;
      }
    }
    if (start >= end) return false;
    terms.push_back({start, end});
    if (terms.size() < 2) return false;

    // The date comparisons on the first column met, and the other terms.
    std::vector<DateCmp> dates;
    std::vector<std::pair<size_t, size_t>> others;
    for (auto [b, f] : terms) {
      DateCmp d;
      if (ParseDateCmp(b, f, &d) == f && (dates.empty() || d.column == dates[0].column)) {
        if (d.fromBelow || d.name.empty()) return false;
        dates.push_back(std::move(d));
      } else {
        for (size_t j = b; j < f; ++j)
          if (IsWord(t_[j], "SELECT")) return false;
        others.push_back({b, f});
      }
    }
    if (dates.empty() || others.empty()) return false;
    auto isConstant = [&](size_t j) {
      return t_[j].kind == Tok::Number || t_[j].kind == Tok::String || t_[j].kind == Tok::Date;
    };
    bool equality = false;
    for (auto [b, f] : others)
      equality = equality || (f == b + 3 && IsOp(t_[b + 1], "=") &&
                              ((IsColumnRef(b, b + 1) && isConstant(b + 2)) || (isConstant(b) && IsColumnRef(b + 2, b + 3))));
    if (!equality || !opts_.oddTextsIndexed(tables_.back(), dates[0].name)) return false;

    std::string rest;
    for (auto [b, f] : others) rest += (rest.empty() ? "(" : " AND (") + EmitRange(b, f) + ")";
    const DateBranches b = BranchesOf(dates);
    const std::string carried = " AND CASE WHEN " + rest + " THEN 1 END)";
    *text = "((" + b.whole + " AND " + rest + ") OR (" + b.odd + carried +
            (b.numbers.empty() ? "" : " OR (" + b.numbers + carried) + ")";
    *condEnd = end;
    return true;
  }

  void EmitRaw(size_t b, size_t e, Emitter& out) {
    for (size_t k = b; k < e; ++k) {
      const Token& t = t_[k];
      switch (t.kind) {
        case Tok::QIdent: out.Put(QuoteIdentifier(t.text)); break;
        case Tok::String: out.Put(QuoteString(t.text)); break;
        case Tok::Number: out.Put(t.text); break;
        case Tok::Date: out.Put(FormatNumber(t.serial)); break;
        case Tok::Word: {
          if (IsOp(At(k + 1), "(") && (!IsKeyword(t) || IsWord(t, "LEFT") || IsWord(t, "RIGHT"))) {
            size_t close = MatchParen(k + 1, e);
            out.Put(EmitCall(t.text, k + 2, close));
            k = close;
          } else if (IsWord(t, "TRUE")) out.Put("-1");
          else if (IsWord(t, "FALSE")) out.Put("0");
          else if (IsWord(t, "DISTINCTROW")) out.Put("DISTINCT");
          else if (IsWord(t, "MOD")) out.Put("%");
          else out.Put(t.text);
          break;
        }
        case Tok::Op: {
          if (t.text == "(") {
            size_t close = MatchParen(k, e);
            out.Put("(");
            out.Put(EmitRange(k + 1, close));
            out.Put(")");
            k = close;
          } else if (t.text == "!") {
            out.Put(".");  // the bang qualifier t!col
          } else if (t.text == "&" || t.text == "\\" || t.text == "^") {
            throw TranslateError("operator '" + t.text + "' out of place");
          } else {
            out.Put(t.text);
          }
          break;
        }
      }
    }
  }

  // Arithmetic with the dialect's precedence:
  //   ^  >  unary -  >  * /  >  \  >  MOD  >  + -  >  &
  struct Arith {
    Translator* tr;
    size_t i, e;
    bool ok = true;

    const Token& Cur() const { return tr->At(i < e ? i : tr->t_.size()); }
    std::string Concat() {
      std::vector<std::string> parts{Add()};
      while (ok && i < e && IsOp(Cur(), "&")) {
        ++i;
        parts.push_back(Add());
      }
      if (parts.size() == 1) return parts[0];
      std::string r = "jet_concat(";
      for (size_t k = 0; k < parts.size(); ++k) r += (k ? ", " : "") + parts[k];
      return r + ")";
    }
    // A left-nested chain of one precedence level, built front and back:
    // every step adds its opening to a list and its closing to the body, so
    // a long chain costs time linear in its length.
    struct Chain {
      std::vector<const char*> heads;  // innermost first
      std::string body;
      void Step(const char* head, std::string_view middle, const std::string& right, std::string_view tail) {
        heads.push_back(head);
        body.append(middle).append(right).append(tail);
      }
      std::string Take() {
        std::string r;
        for (size_t k = heads.size(); k-- > 0;) r += heads[k];
        return r + body;
      }
    };
    std::string Add() {
      Chain c{{}, Mod()};
      while (ok && i < e && (IsOp(Cur(), "+") || IsOp(Cur(), "-"))) {
        std::string op = " " + Cur().text + " ";
        ++i;
        c.Step("(", op, Mod(), ")");
      }
      return c.Take();
    }
    std::string Mod() {
      Chain c{{}, IDiv()};
      while (ok && i < e && IsWord(Cur(), "MOD")) {
        ++i;
        c.Step("(", " % ", IDiv(), ")");
      }
      return c.Take();
    }
    std::string IDiv() {
      Chain c{{}, Mul()};
      while (ok && i < e && IsOp(Cur(), "\\")) {
        ++i;
        c.Step("jet_idiv(", ", ", Mul(), ")");
      }
      return c.Take();
    }
    std::string Mul() {
      Chain c{{}, Unary()};
      while (ok && i < e && (IsOp(Cur(), "*") || IsOp(Cur(), "/"))) {
        bool div = IsOp(Cur(), "/");
        ++i;
        // The dialect's '/' always divides as floating point.
        if (div)
          c.Step("(CAST(", " AS REAL) / ", Unary(), ")");
        else
          c.Step("(", " * ", Unary(), ")");
      }
      return c.Take();
    }
    // Signs in front of an operand, each wrapping what follows it.
    std::string Unary() {
      std::string head;
      size_t signs = 0;
      while (i < e && (IsOp(Cur(), "-") || IsOp(Cur(), "+"))) {
        head += "(" + Cur().text;
        ++signs;
        ++i;
      }
      return head + Pow() + std::string(signs, ')');
    }
    std::string Pow() {
      Chain c{{}, Primary()};
      while (ok && i < e && IsOp(Cur(), "^")) {
        ++i;
        c.Step("jet_pow(", ", ", Primary(), ")");
      }
      return c.Take();
    }
    std::string Primary() {
      if (i >= e) {
        ok = false;
        return "";
      }
      const Token& t = Cur();
      if (IsOp(t, "(")) {
        size_t close = tr->MatchParen(i, e);
        std::string inner = tr->EmitRange(i + 1, close);
        i = close + 1;
        return "(" + inner + ")";
      }
      if (t.kind == Tok::Word && IsKeyword(t)) {
        ok = false;
        return "";
      }
      if (t.kind == Tok::Op) {
        ok = false;
        return "";
      }
      // An atom, a dotted name or a function call: emit it through the raw path.
      size_t start = i;
      if (t.kind == Tok::Word && IsOp(tr->At(i + 1), "(")) {
        i = tr->MatchParen(i + 1, e) + 1;
      } else {
        ++i;
        while (i + 1 < e && (IsOp(Cur(), ".") || IsOp(Cur(), "!")) &&
               (tr->At(i + 1).kind == Tok::Word || tr->At(i + 1).kind == Tok::QIdent))
          i += 2;
      }
      Emitter out;
      tr->EmitRaw(start, i, out);
      return out.Take();
    }
  };

  bool TryArith(size_t b, size_t e, std::string* text) {
    Arith a{this, b, e};
    std::string r = a.Concat();
    if (!a.ok || a.i != e) return false;
    *text = std::move(r);
    return true;
  }

  std::vector<std::string> Args(size_t b, size_t e) {
    std::vector<std::string> args;
    if (b >= e) return args;
    for (auto [s, f] : SplitCommas(b, e)) args.push_back(EmitRange(s, f));
    return args;
  }

  static std::string Call(const char* fn, const std::vector<std::string>& args) {
    std::string r = fn;
    r += '(';
    for (size_t k = 0; k < args.size(); ++k) r += (k ? ", " : "") + args[k];
    return r + ")";
  }

  std::string EmitCall(const std::string& name, size_t b, size_t e) {
    std::vector<std::string> a = Args(b, e);
    std::string n = Upper(name);
    auto need = [&](size_t lo, size_t hi) {
      if (a.size() < lo || a.size() > hi)
        throw TranslateError("wrong number of arguments to " + name);
    };
    struct Map {
      const char* jet;
      const char* sqlite;
      size_t lo, hi;
    };
    static const Map kMap[] = {
        {"CDATE", "jet_cdate", 1, 1},       {"CVDATE", "jet_cdate", 1, 1},
        {"DATEVALUE", "jet_datevalue", 1, 1}, {"TIMEVALUE", "jet_timevalue", 1, 1},
        {"NOW", "jet_now", 0, 0},           {"DATE", "jet_date", 0, 0},
        {"TIME", "jet_time", 0, 0},         {"YEAR", "jet_year", 1, 1},
        {"MONTH", "jet_month", 1, 1},       {"DAY", "jet_day", 1, 1},
        {"HOUR", "jet_hour", 1, 1},         {"MINUTE", "jet_minute", 1, 1},
        {"SECOND", "jet_second", 1, 1},     {"WEEKDAY", "jet_weekday", 1, 1},
        {"DATEADD", "jet_dateadd", 3, 3},   {"DATEDIFF", "jet_datediff", 3, 3},
        {"DATEPART", "jet_datepart", 2, 2}, {"DATESERIAL", "jet_dateserial", 3, 3},
        {"INT", "jet_int", 1, 1},           {"FIX", "jet_fix", 1, 1},
        {"LEN", "length", 1, 1},            {"LEFT", "jet_left", 2, 2},
        {"RIGHT", "jet_right", 2, 2},       {"MID", "jet_mid", 2, 3},
        {"TRIM", "trim", 1, 1},             {"LTRIM", "ltrim", 1, 1},
        {"RTRIM", "rtrim", 1, 1},           {"UCASE", "jet_ucase", 1, 1},
        {"LCASE", "jet_lcase", 1, 1},       {"FORMAT", "jet_format", 1, 2},
        {"CSTR", "jet_cstr", 1, 1},         {"CLNG", "jet_clng", 1, 1},
        {"CINT", "jet_clng", 1, 1},         {"CBYTE", "jet_clng", 1, 1},
        {"CDBL", "jet_cdbl", 1, 1},         {"CSNG", "jet_cdbl", 1, 1},
        {"CCUR", "jet_cdbl", 1, 1},         {"CBOOL", "jet_cbool", 1, 1},
        {"VAL", "jet_val", 1, 1},           {"STR", "jet_str", 1, 1},
        {"INSTR", "jet_instr", 2, 3},       {"SPACE", "jet_space", 1, 1},
        {"SGN", "jet_sgn", 1, 1},           {"CHR", "char", 1, 1},
        {"ASC", "unicode", 1, 1},
    };
    // DateDiff's optional first-day-of-week arguments do not change the
    // counts the application asks for.
    if (n == "DATEDIFF" && a.size() > 3) a.resize(3);
    if (n == "DATEPART" && a.size() > 2) a.resize(2);
    for (const Map& m : kMap)
      if (n == m.jet) {
        need(m.lo, m.hi);
        return Call(m.sqlite, a);
      }
    if (n == "IIF") {
      need(3, 3);
      return "(CASE WHEN " + a[0] + " THEN " + a[1] + " ELSE " + a[2] + " END)";
    }
    if (n == "ISNULL") {
      need(1, 1);
      return "(-((" + a[0] + ") IS NULL))";
    }
    if (n == "NZ") {
      need(1, 2);
      return "ifnull(" + a[0] + ", " + (a.size() == 2 ? a[1] : std::string("''")) + ")";
    }
    if (n == "STRING" && a.size() == 2) return Call("jet_string", a);
    // Anything else (count, sum, min, max, avg, abs, round, replace, ...) is the
    // same function in SQLite.
    return Call(name.c_str(), a);
  }

  // ---- statements --------------------------------------------------------

  std::string TranslateSelect(size_t b, size_t e, bool topLevel) {
    size_t i = b + 1;
    std::string head = "SELECT";
    bool distinct = false;
    if (IsWord(At(i), "ALL")) ++i;
    else if (IsWord(At(i), "DISTINCT") || IsWord(At(i), "DISTINCTROW")) {
      distinct = true;
      head += " DISTINCT";
      ++i;
    }
    std::string limit;
    if (i < e && IsWord(At(i), "TOP")) {
      if (At(i + 1).kind != Tok::Number) throw TranslateError("TOP needs a number");
      limit = At(i + 1).text;
      i += 2;
      if (IsWord(At(i), "PERCENT")) throw TranslateError("TOP PERCENT is not supported");
      if (!distinct && (IsWord(At(i), "DISTINCT") || IsWord(At(i), "DISTINCTROW"))) {
        distinct = true;
        head += " DISTINCT";
        ++i;
      }
    }
    size_t from = FindWord(i, e, {"FROM"});
    size_t clauseEnd =
        FindWord(from, e, {"WHERE", "GROUP", "HAVING", "ORDER", "UNION"});
    bool grouped = FindWord(i, e, {"GROUP", "HAVING", "UNION"}) != e;

    std::string rowid;
    std::string single;
    if (from < e) {
      // A single table: name [AS] [alias].
      size_t k = from + 1;
      size_t n = clauseEnd - k;
      if ((n == 1 || n == 2 || (n == 3 && IsWord(At(k + 1), "AS"))) &&
          (At(k).kind == Tok::Word || At(k).kind == Tok::QIdent) && !IsKeyword(At(k)) &&
          (n == 1 || At(clauseEnd - 1).kind == Tok::Word || At(clauseEnd - 1).kind == Tok::QIdent))
        single = At(k).text;
    }
    if (topLevel && !single.empty()) {
      r_->table = single;
      if (opts_.appendRowid && !distinct && !grouped) {
        // The alias, when the table has one, names it in the statement.
        std::string q = QuoteIdentifier(clauseEnd - from == 2 ? single : At(clauseEnd - 1).text);
        rowid = ", " + q + ".rowid AS " + std::string(kRowidColumn);
        r_->rowidAppended = true;
      }
    }
    if (topLevel) NoteDateColumns(i, from);
    std::string sql = head + " " + EmitRange(i, from) + rowid;
    tables_.push_back(single);
    froms_.push_back({from < e ? from + 1 : e, clauseEnd});
    if (from < e) sql += " " + EmitRange(from, e);
    froms_.pop_back();
    tables_.pop_back();
    if (!limit.empty()) sql += " LIMIT " + limit;
    return sql;
  }

  // Whether the select-list item [b, e) is typed as a date: a #date# or a
  // call of a date-valued function, with or without its alias.
  bool IsDateItem(size_t b, size_t e) const {
    if (e >= b + 3 && IsWord(At(e - 2), "AS")) e -= 2;
    if (e == b + 1) return At(b).kind == Tok::Date;
    if (e < b + 3 || At(b).kind != Tok::Word || !IsOp(At(b + 1), "(") || MatchParen(b + 1, e) != e - 1) return false;
    static const char* const kDateValued[] = {"NOW",    "DATE",      "TIME",      "CDATE",   "CVDATE",
                                              "DATEVALUE", "TIMEVALUE", "DATEADD", "DATESERIAL"};
    for (const char* f : kDateValued)
      if (IsWord(At(b), f)) return true;
    return false;
  }

  bool IsStarItem(size_t b, size_t e) const {
    return (e == b + 1 && IsOp(At(b), "*")) || (e == b + 3 && IsOp(At(b + 1), ".") && IsOp(At(b + 2), "*"));
  }

  void NoteDateColumns(size_t b, size_t e) {
    std::vector<std::pair<size_t, size_t>> items = SplitCommas(b, e);
    int n = static_cast<int>(items.size());
    int firstStar = n, lastStar = -1;
    for (int k = 0; k < n; ++k)
      if (IsStarItem(items[k].first, items[k].second)) {
        if (firstStar == n) firstStar = k;
        lastStar = k;
      }
    for (int k = 0; k < n; ++k) {
      if (!IsDateItem(items[k].first, items[k].second)) continue;
      if (k < firstStar) r_->dateColumns.push_back(k);
      else if (k > lastStar) r_->dateColumns.push_back(k - n);
    }
  }

  std::string TranslateInsert() {
    size_t n = t_.size();
    if (!IsWord(At(1), "INTO")) throw TranslateError("INSERT INTO expected");
    r_->table = Name(At(2));
    std::string sql = "INSERT INTO " + QuoteIdentifier(r_->table);
    size_t i = 3;
    if (IsOp(At(i), "(")) {
      size_t close = MatchParen(i, n);
      std::string cols;
      for (auto [s, f] : SplitCommas(i + 1, close)) {
        if (f != s + 1) throw TranslateError("column name expected");
        cols += (cols.empty() ? "" : ", ") + QuoteIdentifier(Name(t_[s]));
      }
      sql += " (" + cols + ")";
      i = close + 1;
    }
    return sql + " " + EmitRange(i, n);
  }

  struct TableRef {
    std::string name, alias;
  };

  // Table list of a FROM or UPDATE clause: "a, b" or "a [INNER|LEFT|RIGHT] JOIN
  // b ON cond ...". Join conditions are collected.
  std::vector<TableRef> ParseTables(size_t b, size_t e, std::vector<std::string>* conds) {
    std::vector<TableRef> refs;
    size_t i = b;
    while (i < e) {
      if (IsOp(At(i), "(") || IsOp(At(i), ")")) {
        ++i;
        continue;
      }
      TableRef r;
      r.name = Name(At(i++));
      if (IsWord(At(i), "AS")) ++i;
      if (i < e && (At(i).kind == Tok::Word || At(i).kind == Tok::QIdent) && !IsKeyword(At(i)))
        r.alias = At(i++).text;
      refs.push_back(r);
      while (i < e && IsOp(At(i), ")")) ++i;
      if (i >= e) break;
      if (IsOp(At(i), ",")) {
        ++i;
        continue;
      }
      if (IsWord(At(i), "ON")) {
        size_t c = i + 1;
        int depth = 0;
        size_t k = c;
        for (; k < e; ++k) {
          if (IsOp(t_[k], "(")) ++depth;
          else if (IsOp(t_[k], ")")) {
            if (depth == 0) break;
            --depth;
          } else if (depth == 0 && (IsWord(t_[k], "INNER") || IsWord(t_[k], "LEFT") ||
                                    IsWord(t_[k], "RIGHT") || IsWord(t_[k], "JOIN")))
            break;
        }
        conds->push_back("(" + EmitRange(c, k) + ")");
        i = k;
        continue;
      }
      while (i < e && (IsWord(At(i), "INNER") || IsWord(At(i), "LEFT") ||
                       IsWord(At(i), "RIGHT") || IsWord(At(i), "OUTER")))
        ++i;
      if (IsWord(At(i), "JOIN")) {
        ++i;
        continue;
      }
      throw TranslateError("unexpected text in table list");
    }
    return refs;
  }

  static std::string FromList(const std::vector<TableRef>& refs, size_t skip) {
    std::string s;
    for (size_t k = 0; k < refs.size(); ++k) {
      if (k == skip) continue;
      if (!s.empty()) s += ", ";
      s += QuoteIdentifier(refs[k].name);
      if (!refs[k].alias.empty()) s += " AS " + QuoteIdentifier(refs[k].alias);
    }
    return s;
  }

  // Renames the target's alias qualifier to the table's own name (SQLite's
  // UPDATE and DELETE take no alias).
  void ReplaceQualifier(const TableRef& target) {
    if (target.alias.empty()) return;
    for (size_t k = 0; k + 1 < t_.size(); ++k)
      if ((t_[k].kind == Tok::Word || t_[k].kind == Tok::QIdent) && t_[k].text == target.alias &&
          (IsOp(t_[k + 1], ".") || IsOp(t_[k + 1], "!"))) {
        t_[k].kind = Tok::QIdent;
        t_[k].text = target.name;
      }
  }

  std::string TranslateUpdate() {
    size_t n = t_.size();
    size_t set = FindWord(1, n, {"SET"});
    if (set == n) throw TranslateError("SET expected");
    std::vector<std::string> joinConds;
    std::vector<TableRef> tables = ParseTables(1, set, &joinConds);
    if (tables.empty()) throw TranslateError("table expected");
    size_t where = FindWord(set, n, {"WHERE"});
    auto assigns = SplitCommas(set + 1, where);

    // The target: the table the first assignment qualifies, else the first.
    size_t target = 0;
    for (auto [s, f] : assigns) {
      if (f > s + 2 && (IsOp(t_[s + 1], ".") || IsOp(t_[s + 1], "!"))) {
        for (size_t k = 0; k < tables.size(); ++k)
          if (Upper(t_[s].text) == Upper(tables[k].alias.empty() ? tables[k].name : tables[k].alias) ||
              Upper(t_[s].text) == Upper(tables[k].name))
            target = k;
        break;
      }
    }
    r_->table = tables[target].name;
    ReplaceQualifier(tables[target]);

    std::string cond;
    for (auto& c : joinConds) cond += (cond.empty() ? "" : " AND ") + c;
    if (where < n) cond += (cond.empty() ? "" : " AND ") + ("(" + EmitRange(where + 1, n) + ")");

    std::string others = FromList(tables, target);
    std::string sql = "UPDATE " + QuoteIdentifier(tables[target].name) + " SET ";
    bool first = true;
    for (auto [s, f] : assigns) {
      // [qualifier.]column = expression
      size_t c = s;
      if (f > s + 2 && (IsOp(t_[s + 1], ".") || IsOp(t_[s + 1], "!"))) c = s + 2;
      if (!IsOp(At(c + 1), "=")) throw TranslateError("assignment expected");
      std::string value = EmitRange(c + 2, f);
      if (!others.empty()) {
        value = "(SELECT " + value + " FROM " + others +
                (cond.empty() ? "" : " WHERE " + cond) + " LIMIT 1)";
      }
      sql += (first ? "" : ", ") + QuoteIdentifier(Name(t_[c])) + " = " + value;
      first = false;
    }
    if (!others.empty()) {
      sql += " WHERE EXISTS (SELECT 1 FROM " + others + (cond.empty() ? "" : " WHERE " + cond) + ")";
    } else if (!cond.empty()) {
      sql += " WHERE " + cond;
    }
    return sql;
  }

  std::string TranslateDelete() {
    size_t n = t_.size();
    size_t from = FindWord(1, n, {"FROM"});
    if (from == n) throw TranslateError("FROM expected");
    size_t where = FindWord(from, n, {"WHERE"});
    std::vector<std::string> joinConds;
    std::vector<TableRef> tables = ParseTables(from + 1, where, &joinConds);
    if (tables.empty()) throw TranslateError("table expected");
    // "DELETE t.* FROM ..." names the table rows are deleted from.
    size_t target = 0;
    if (from > 1 && (At(1).kind == Tok::Word || At(1).kind == Tok::QIdent) && !IsOp(At(1), "*"))
      for (size_t k = 0; k < tables.size(); ++k)
        if (Upper(At(1).text) == Upper(tables[k].name) || Upper(At(1).text) == Upper(tables[k].alias))
          target = k;
    r_->table = tables[target].name;
    if (tables.size() == 1 && joinConds.empty()) {
      ReplaceQualifier(tables[0]);
      std::string sql = "DELETE FROM " + QuoteIdentifier(tables[0].name);
      if (where < n) sql += " WHERE " + EmitRange(where + 1, n);
      return sql;
    }
    std::string cond;
    for (auto& c : joinConds) cond += (cond.empty() ? "" : " AND ") + c;
    if (where < n) cond += (cond.empty() ? "" : " AND ") + ("(" + EmitRange(where + 1, n) + ")");
    const TableRef& t = tables[target];
    std::string q = QuoteIdentifier(t.alias.empty() ? t.name : t.alias);
    return "DELETE FROM " + QuoteIdentifier(t.name) + " WHERE rowid IN (SELECT " + q +
           ".rowid FROM " + FromList(tables, static_cast<size_t>(-1)) +
           (cond.empty() ? "" : " WHERE " + cond) + ")";
  }

  // name type[(n)] [NOT NULL|NULL] [DEFAULT x] [CONSTRAINT c] [PRIMARY KEY|UNIQUE]
  struct ParsedColumn {
    ColumnDecl decl;
    bool primaryKey = false, unique = false;
  };

  ParsedColumn ParseColumn(size_t b, size_t e) {
    ParsedColumn c;
    size_t i = b;
    c.decl.name = Name(At(i++));
    if (i >= e || At(i).kind != Tok::Word) throw TranslateError("type expected for " + c.decl.name);
    std::string typeName = At(i++).text;
    if (IsWord(At(i), "PRECISION") || IsWord(At(i), "VARYING")) ++i;
    int size = -1;
    if (IsOp(At(i), "(")) {
      size_t close = MatchParen(i, e);
      if (close > i + 1 && At(i + 1).kind == Tok::Number) size = std::atoi(At(i + 1).text.c_str());
      i = close + 1;
    }
    if (!ParseJetTypeName(typeName, size, &c.decl.type))
      throw TranslateError("unknown type " + typeName);
    if (c.decl.type.type == JetType::Text && (c.decl.type.size < 1 || c.decl.type.size > 255))
      throw TranslateError("text width out of range");
    while (i < e) {
      if (IsWord(At(i), "NOT") && IsWord(At(i + 1), "NULL")) {
        c.decl.notNull = true;
        i += 2;
      } else if (IsWord(At(i), "NULL")) {
        ++i;
      } else if (IsWord(At(i), "DEFAULT")) {
        size_t s = ++i;
        while (i < e && !IsWord(At(i), "NOT") && !IsWord(At(i), "NULL") &&
               !IsWord(At(i), "CONSTRAINT") && !IsWord(At(i), "PRIMARY") &&
               !IsWord(At(i), "UNIQUE") && !IsWord(At(i), "WITH")) {
          if (IsOp(At(i), "(")) i = MatchParen(i, e);
          ++i;
        }
        std::string v = EmitRange(s, i);
        bool literal = i == s + 1 && (t_[s].kind == Tok::String || t_[s].kind == Tok::Number);
        bool negative = i == s + 2 && IsOp(t_[s], "-") && t_[s + 1].kind == Tok::Number;
        c.decl.defaultSql = literal || negative ? v : "(" + v + ")";
      } else if (IsWord(At(i), "CONSTRAINT")) {
        i += 2;
      } else if (IsWord(At(i), "PRIMARY") && IsWord(At(i + 1), "KEY")) {
        c.primaryKey = true;
        i += 2;
      } else if (IsWord(At(i), "UNIQUE")) {
        c.unique = true;
        ++i;
      } else if (IsWord(At(i), "WITH")) {
        i += 2;  // WITH COMPRESSION / WITH COMP
      } else {
        throw TranslateError("unexpected text in the definition of " + c.decl.name);
      }
    }
    return c;
  }

  std::string ColumnSql(const ParsedColumn& c, bool withKey) {
    std::string def = SqliteColumnDefinition(c.decl.name, c.decl.type, c.decl.notNull,
                                             c.decl.defaultSql);
    if (withKey && c.primaryKey && c.decl.type.type != JetType::Counter) def += " PRIMARY KEY";
    return def;
  }

  std::string UniqueIndex(const std::string& table, const std::vector<std::string>& cols) {
    std::string name = table;
    std::string list;
    for (auto& c : cols) {
      name += "_" + c;
      list += (list.empty() ? "" : ", ") + QuoteIdentifier(c);
    }
    return "CREATE UNIQUE INDEX " + QuoteIdentifier(name + "_unique") + " ON " +
           QuoteIdentifier(table) + " (" + list + ")";
  }

  std::vector<std::string> NameList(size_t b, size_t e) {
    std::vector<std::string> names;
    for (auto [s, f] : SplitCommas(b, e)) {
      if (f < s + 1) throw TranslateError("name expected");
      names.push_back(Name(t_[s]));  // ASC/DESC after the name are dropped
    }
    return names;
  }

  void TranslateCreate() {
    size_t n = t_.size();
    size_t i = 1;
    if (IsWord(At(i), "TABLE")) {
      r_->kind = StatementKind::CreateTable;
      r_->table = Name(At(i + 1));
      if (!IsOp(At(i + 2), "(")) throw TranslateError("column list expected");
      size_t close = MatchParen(i + 2, n);
      std::vector<ParsedColumn> cols;
      std::vector<std::string> extra, tableKeys;
      std::vector<std::vector<std::string>> uniques;
      for (auto [s, f] : SplitCommas(i + 3, close)) {
        size_t k = s;
        if (IsWord(At(k), "CONSTRAINT")) k += 2;
        if (IsWord(At(k), "PRIMARY") && IsWord(At(k + 1), "KEY") && IsOp(At(k + 2), "(")) {
          size_t c = MatchParen(k + 2, f);
          tableKeys = NameList(k + 3, c);
        } else if (IsWord(At(k), "UNIQUE") && IsOp(At(k + 1), "(")) {
          size_t c = MatchParen(k + 1, f);
          uniques.push_back(NameList(k + 2, c));
        } else if (IsWord(At(k), "FOREIGN")) {
          // Relationships are not enforced.
        } else {
          cols.push_back(ParseColumn(s, f));
        }
      }
      bool hasCounter = false;
      for (auto& c : cols) hasCounter |= c.decl.type.type == JetType::Counter;
      int keyed = 0;
      for (auto& c : cols) keyed += c.primaryKey;
      // A counter always becomes the key; other keys become unique indexes.
      if (tableKeys.size() == 1)
        for (auto& c : cols)
          if (Upper(c.decl.name) == Upper(tableKeys[0])) {
            c.primaryKey = true;
            tableKeys.clear();
          }
      std::string body;
      bool counterSeen = false;
      for (auto& c : cols) {
        ParsedColumn col = c;
        if (col.decl.type.type == JetType::Counter) {
          if (counterSeen) col.decl.type = {JetType::Long, 0};
          counterSeen = true;
        }
        bool key = !hasCounter && keyed + (tableKeys.empty() ? 0 : 1) <= 1;
        if (col.primaryKey && (hasCounter && col.decl.type.type != JetType::Counter))
          uniques.push_back({col.decl.name});
        body += (body.empty() ? "" : ", ") + ColumnSql(col, key);
        if (col.unique) uniques.push_back({col.decl.name});
      }
      if (!tableKeys.empty()) {
        if (hasCounter) uniques.push_back(tableKeys);
        else {
          std::string list;
          for (auto& k : tableKeys) list += (list.empty() ? "" : ", ") + QuoteIdentifier(k);
          body += ", PRIMARY KEY (" + list + ")";
        }
      }
      std::string sql = "CREATE TABLE " + QuoteIdentifier(r_->table) + " (" + body + ")";
      for (auto& u : uniques) sql += "; " + UniqueIndex(r_->table, u);
      r_->sql = sql;
      return;
    }
    bool unique = false;
    if (IsWord(At(i), "UNIQUE")) {
      unique = true;
      ++i;
    }
    if (IsWord(At(i), "INDEX")) {
      r_->kind = StatementKind::CreateIndex;
      std::string name = Name(At(i + 1));
      if (!IsWord(At(i + 2), "ON")) throw TranslateError("ON expected");
      r_->table = Name(At(i + 3));
      if (!IsOp(At(i + 4), "(")) throw TranslateError("column list expected");
      size_t close = MatchParen(i + 4, n);
      std::string list;
      for (auto [s, f] : SplitCommas(i + 5, close)) {
        // A column, or an expression of columns (a function call) whose
        // values the index keeps.
        const bool desc = f > s + 1 && IsWord(t_[f - 1], "DESC");
        const size_t end = desc ? f - 1 : f;
        const bool expression = end > s + 1 && IsOp(t_[s + 1], "(");
        list += (list.empty() ? "" : ", ") + (expression ? EmitRange(s, end) : QuoteIdentifier(Name(t_[s])));
        if (desc) list += " DESC";
      }
      // WITH PRIMARY / DISALLOW NULL / IGNORE NULL options are dropped; a
      // WHERE makes an index of the rows it holds true for.
      r_->sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
                QuoteIdentifier(name) + " ON " + QuoteIdentifier(r_->table) + " (" + list + ")";
      if (IsWord(At(close + 1), "WHERE")) r_->sql += " WHERE " + EmitRange(close + 2, n);
      return;
    }
    throw TranslateError("CREATE TABLE or CREATE INDEX expected");
  }

  void TranslateAlter() {
    size_t n = t_.size();
    if (!IsWord(At(1), "TABLE")) throw TranslateError("ALTER TABLE expected");
    r_->table = Name(At(2));
    size_t i = 3;
    if (IsWord(At(i), "ADD")) {
      ++i;
      if (IsWord(At(i), "CONSTRAINT") || IsWord(At(i), "PRIMARY") || IsWord(At(i), "UNIQUE")) {
        if (IsWord(At(i), "CONSTRAINT")) i += 2;
        if (IsWord(At(i), "UNIQUE") && IsOp(At(i + 1), "(")) {
          r_->kind = StatementKind::CreateIndex;
          r_->sql = UniqueIndex(r_->table, NameList(i + 2, MatchParen(i + 1, n)));
          return;
        }
        throw TranslateError("only UNIQUE constraints can be added");
      }
      if (IsWord(At(i), "COLUMN")) ++i;
      r_->kind = StatementKind::AlterAddColumn;
      std::string sql;
      for (auto [s, f] : SplitCommas(i, n)) {
        ParsedColumn c = ParseColumn(s, f);
        if (c.decl.type.type == JetType::Counter) c.decl.type = {JetType::Long, 0};
        if (c.decl.notNull && c.decl.defaultSql.empty())
          c.decl.notNull = false;  // existing rows would have no value
        if (!sql.empty()) sql += "; ";
        sql += "ALTER TABLE " + QuoteIdentifier(r_->table) + " ADD COLUMN " + ColumnSql(c, false);
        if (c.unique) sql += "; " + UniqueIndex(r_->table, {c.decl.name});
      }
      r_->sql = sql;
      return;
    }
    if (IsWord(At(i), "ALTER")) {
      ++i;
      if (IsWord(At(i), "COLUMN")) ++i;
      r_->kind = StatementKind::AlterColumn;
      ParsedColumn c = ParseColumn(i, n);
      r_->column = c.decl;
      return;
    }
    if (IsWord(At(i), "DROP")) {
      ++i;
      if (IsWord(At(i), "CONSTRAINT")) {
        r_->kind = StatementKind::DropIndex;
        r_->sql = "DROP INDEX " + QuoteIdentifier(Name(At(i + 1)));
        return;
      }
      if (IsWord(At(i), "COLUMN")) ++i;
      r_->kind = StatementKind::DropColumn;
      r_->column.name = Name(At(i));
      return;
    }
    throw TranslateError("ADD, ALTER or DROP expected");
  }

  void TranslateDrop() {
    if (IsWord(At(1), "TABLE")) {
      r_->kind = StatementKind::DropTable;
      r_->table = Name(At(2));
      r_->sql = "DROP TABLE " + QuoteIdentifier(r_->table);
      return;
    }
    if (IsWord(At(1), "INDEX")) {
      r_->kind = StatementKind::DropIndex;
      if (IsWord(At(3), "ON")) r_->table = Name(At(4));
      r_->sql = "DROP INDEX " + QuoteIdentifier(Name(At(2)));
      return;
    }
    throw TranslateError("DROP TABLE or DROP INDEX expected");
  }

  // One level of the recursive translation. PairParentheses has bounded the
  // levels a statement can reach; the count checks that bound where the
  // stack is spent.
  class Nested {
   public:
    explicit Nested(Translator* tr) : tr_(tr) {
      if (tr_->depth_ > kMaxNesting) throw TranslateError("translation nested too deeply");
      ++tr_->depth_;
    }
    ~Nested() { --tr_->depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    Translator* tr_;
  };

  std::vector<Token> t_;
  std::vector<size_t> match_;   // for each '(' the index of its ')'
  std::vector<size_t> openOf_;  // for each ')' the index of its '('
  int depth_ = 0;              // levels of EmitRange now running
  TranslateOptions opts_;
  // The one table of each SELECT being written, innermost last (empty for
  // a join or a sub-select in FROM).
  std::vector<std::string> tables_;
  // The tokens of each of those SELECTs' FROM clause, innermost last.
  std::vector<std::pair<size_t, size_t>> froms_;
  Translation* r_;
};

}  // namespace

Translation TranslateJetSql(std::string_view utf8Sql, const TranslateOptions& options) {
  Translation r;
  try {
    Translator tr(Tokenize(utf8Sql), options, &r);
    tr.Run();
  } catch (const TranslateError& e) {
    r.sql.clear();
    r.error = e.what();
  }
  return r;
}

}  // namespace platform::data
