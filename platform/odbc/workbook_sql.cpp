// The statements the workbook driver understands, read into a
// ParsedStatement: a tokenizer (words, numbers, bracketed names, quoted
// literals, punctuation) and one parse function per form. Keywords are read
// without regard to case. Bytes are stepped over a GBK character at a time,
// so the second byte of a character is never taken for a bracket.
#include <cstring>
#include <string>

#include "platform/base/mbcs.h"
#include "platform/odbc/workbook_internal.h"

namespace platform::odbc::workbook {
namespace {

struct Token {
  enum class Kind { kEnd, kWord, kNumber, kName, kText, kSymbol };
  Kind kind = Kind::kEnd;
  std::string text;  // the word in upper case, the number's digits, the name or literal unquoted, the symbol
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view sql) : sql_(sql) {}

  // The next token; false with *error for text that is no token.
  bool Next(Token* t, std::string* error) {
    while (pos_ < sql_.size() && IsSpace(sql_[pos_])) ++pos_;
    t->text.clear();
    if (pos_ >= sql_.size()) {
      t->kind = Token::Kind::kEnd;
      return true;
    }
    char c = sql_[pos_];
    if (IsLetter(c)) {
      t->kind = Token::Kind::kWord;
      while (pos_ < sql_.size() && (IsLetter(sql_[pos_]) || IsDigit(sql_[pos_]))) {
        char w = sql_[pos_++];
        t->text += (w >= 'a' && w <= 'z') ? static_cast<char>(w - 'a' + 'A') : w;
      }
      return true;
    }
    if (IsDigit(c)) {
      t->kind = Token::Kind::kNumber;
      while (pos_ < sql_.size() && IsDigit(sql_[pos_])) t->text += sql_[pos_++];
      return true;
    }
    if (c == '[') return Quoted(']', Token::Kind::kName, t, error);
    if (c == '\'') return Quoted('\'', Token::Kind::kText, t, error);
    if (std::strchr("(),=*", c)) {
      t->kind = Token::Kind::kSymbol;
      t->text = c;
      ++pos_;
      return true;
    }
    *error = "Syntax error: unexpected character in the statement.";
    return false;
  }

 private:
  // A bracketed name or a literal; the closing character written twice
  // stands for itself.
  bool Quoted(char close, Token::Kind kind, Token* t, std::string* error) {
    t->kind = kind;
    for (++pos_; pos_ < sql_.size(); ++pos_) {
      char c = sql_[pos_];
      if (IsGbkLead(static_cast<unsigned char>(c)) && pos_ + 1 < sql_.size()) {
        t->text += c;
        t->text += sql_[++pos_];
        continue;
      }
      if (c != close) {
        t->text += c;
        continue;
      }
      if (pos_ + 1 < sql_.size() && sql_[pos_ + 1] == close) {
        t->text += close;
        ++pos_;
        continue;
      }
      ++pos_;
      return true;
    }
    *error = kind == Token::Kind::kName ? "Syntax error: a bracketed name is not closed."
                                        : "Syntax error: a text literal is not closed.";
    return false;
  }

  std::string_view sql_;
  size_t pos_ = 0;
};

// Reads the statement token by token, with one token of lookahead.
class Parser {
 public:
  explicit Parser(std::string_view sql) : tokens_(sql) {}

  bool Parse(ParsedStatement* out, std::string* error) {
    error_ = error;
    if (!Advance()) return false;
    if (IsWord("SELECT")) return Select(out);
    if (IsWord("DROP")) return Drop(out);
    if (IsWord("CREATE")) return Create(out);
    if (IsWord("INSERT")) return Insert(out);
    if (IsWord("UPDATE")) return Update(out);
    return Error("The driver understands SELECT, DROP TABLE, CREATE TABLE, INSERT and UPDATE statements only.");
  }

 private:
  // SELECT * FROM [sheet$A1:IV65536]
  bool Select(ParsedStatement* out) {
    out->kind = ParsedStatement::Kind::kSelect;
    return Advance() && Symbol("*") && Word("FROM") && Table(out) && FullRange(out) && End();
  }

  // DROP TABLE [sheet$A1:IV65536]
  bool Drop(ParsedStatement* out) {
    out->kind = ParsedStatement::Kind::kDropTable;
    return Advance() && Word("TABLE") && Table(out) && FullRange(out) && End();
  }

  // CREATE TABLE [sheet] ([f] char(255), ...), the range optional
  bool Create(ParsedStatement* out) {
    out->kind = ParsedStatement::Kind::kCreateTable;
    if (!Advance() || !Word("TABLE") || !Table(out)) return false;
    if (out->rangeRows != 0 && !FullRange(out)) return false;
    if (!Symbol("(")) return false;
    do {
      std::string name;
      if (!Name(&name) || !ColumnType()) return false;
      out->columns.push_back(std::move(name));
    } while (Comma());
    return Symbol(")") && End();
  }

  // INSERT INTO [sheet$A1:IVn] ([f], ...) VALUES ('v', ...)
  bool Insert(ParsedStatement* out) {
    out->kind = ParsedStatement::Kind::kInsert;
    if (!Advance() || !Word("INTO") || !Table(out)) return false;
    if (out->rangeRows == 0) return Error("INSERT names its sheet with a range A1:IV<row>.");
    if (!Symbol("(")) return false;
    do {
      std::string name;
      if (!Name(&name)) return false;
      out->columns.push_back(std::move(name));
    } while (Comma());
    if (!Symbol(")") || !Word("VALUES") || !Symbol("(")) return false;
    do {
      std::string value;
      if (!Literal(&value)) return false;
      out->values.push_back(std::move(value));
    } while (Comma());
    return Symbol(")") && End();
  }

  // UPDATE [sheet] SET [f]='v', ... WHERE ([f]='v' AND ...)
  bool Update(ParsedStatement* out) {
    out->kind = ParsedStatement::Kind::kUpdate;
    if (!Advance() || !Table(out)) return false;
    if (out->rangeRows != 0) return Error("UPDATE names its sheet without a range.");
    if (!Word("SET")) return false;
    do {
      ColumnValue cv;
      if (!Name(&cv.column) || !Symbol("=") || !Literal(&cv.value)) return false;
      out->set.push_back(std::move(cv));
    } while (Comma());
    if (!Word("WHERE") || !Symbol("(")) return false;
    do {
      ColumnValue cv;
      if (!Name(&cv.column) || !Symbol("=") || !Literal(&cv.value)) return false;
      out->where.push_back(std::move(cv));
    } while (IsWord("AND") && Advance());
    return Symbol(")") && End();
  }

  // A bracketed table name: the sheet, and the range after its last '$'
  // when that reads as one starting at A1.
  bool Table(ParsedStatement* out) {
    std::string name;
    if (!Name(&name)) return false;
    size_t dollar = name.rfind('$');
    int rows = 0;
    if (dollar != std::string::npos && Range(std::string_view(name).substr(dollar + 1), &rows)) {
      out->sheet = name.substr(0, dollar);
      out->rangeRows = rows;
    } else {
      out->sheet = std::move(name);
    }
    return true;
  }

  // "A1:IV<n>" with 1 <= n <= 65536.
  static bool Range(std::string_view r, int* rows) {
    constexpr std::string_view kStart = "A1:IV";
    if (r.size() <= kStart.size()) return false;
    for (size_t i = 0; i < kStart.size(); ++i) {
      char c = r[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != kStart[i]) return false;
    }
    long n = 0;
    for (size_t i = kStart.size(); i < r.size(); ++i) {
      if (!IsDigit(r[i]) || n > kMaxRows) return false;
      n = n * 10 + (r[i] - '0');
    }
    if (n < 1 || n > kMaxRows) return false;
    *rows = static_cast<int>(n);
    return true;
  }

  bool FullRange(const ParsedStatement* out) {
    return out->rangeRows == kMaxRows || Error("The sheet is named with the range A1:IV65536 here.");
  }

  // char(n), 1 <= n <= 255
  bool ColumnType() {
    if (!Word("CHAR") || !Symbol("(")) return false;
    if (token_.kind != Token::Kind::kNumber || token_.text.size() > 3 || std::stoi(token_.text) < 1 ||
        std::stoi(token_.text) > 255)
      return Error("Columns are of type char(n), n from 1 to 255.");
    return Advance() && Symbol(")");
  }

  bool Name(std::string* name) {
    if (token_.kind != Token::Kind::kName) return Error("Syntax error: a bracketed name was expected.");
    *name = std::move(token_.text);
    return Advance();
  }

  bool Literal(std::string* value) {
    if (token_.kind != Token::Kind::kText) return Error("Syntax error: a quoted text was expected.");
    *value = std::move(token_.text);
    return Advance();
  }

  bool IsWord(const char* w) const { return token_.kind == Token::Kind::kWord && token_.text == w; }

  bool Word(const char* w) {
    if (!IsWord(w)) return Error(std::string("Syntax error: ") + w + " was expected.");
    return Advance();
  }

  bool Symbol(const char* s) {
    if (token_.kind != Token::Kind::kSymbol || token_.text != s)
      return Error(std::string("Syntax error: '") + s + "' was expected.");
    return Advance();
  }

  // Takes a comma when one follows.
  bool Comma() {
    if (token_.kind != Token::Kind::kSymbol || token_.text != ",") return false;
    return Advance();
  }

  bool End() { return token_.kind == Token::Kind::kEnd || Error("Syntax error: text follows the statement."); }

  bool Advance() { return tokens_.Next(&token_, error_); }

  bool Error(std::string message) {
    if (error_->empty()) *error_ = std::move(message);
    return false;
  }

  Tokenizer tokens_;
  Token token_;
  std::string* error_ = nullptr;
};

}  // namespace

bool ParseStatement(std::string_view sql, ParsedStatement* out, std::string* error) {
  *out = ParsedStatement{};
  error->clear();
  return Parser(sql).Parse(out, error);
}

}  // namespace platform::odbc::workbook
