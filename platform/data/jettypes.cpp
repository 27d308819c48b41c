// Compiled alone: file-local names it shares with another file of its folder.
// Dialect types <-> SQLite declared types.
#include "platform/data/jettypes.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace platform::data {
namespace {

// Converts column types between three forms: a type name in the dialect's DDL, a JetColumnType,
// and the declared type kept in the SQLite schema. DDL names go through ParseJetTypeName, and
// SqliteColumnDefinition writes a column's text around the name DeclaredTypeFor gives. On the way
// back, JetTypeFromDeclared splits a declaration into base name and size and hands both to the
// same parser. The names DeclaredTypeFor writes must therefore stay among those the parser
// accepts, or a column would be read back as another type.
std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// Compares exactly, so the name has to be through Upper first and the lists have to be in
// capitals.
bool In(const std::string& s, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (s == n) return true;
  return false;
}

}  // namespace

// Apart from case the name must equal a listed word, so blanks and a "(n)" have to be cut off by
// the caller. On false, *out is left untouched.
bool ParseJetTypeName(std::string_view name, int size, JetColumnType* out) {
  std::string n = Upper(name);
  JetColumnType t;
  if (In(n, {"TEXT", "CHAR", "CHARACTER", "VARCHAR", "STRING", "NCHAR", "NVARCHAR",
             "ALPHANUMERIC", "GUID", "UNIQUEIDENTIFIER"})) {
    t.type = JetType::Text;
    // A missing size arrives as -1 and becomes 255: VARCHAR alone is Text(255), VARCHAR(50) is
    // Text(50). The two GUID names ignore the size and take 38.
    t.size = n == "GUID" || n == "UNIQUEIDENTIFIER" ? 38 : (size > 0 ? size : 255);
  } else if (In(n, {"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "NTEXT"})) {
    t = {JetType::Memo, 0};
  } else if (In(n, {"BYTE", "INTEGER1", "TINYINT"})) {
    t = {JetType::Byte, 0};
  } else if (In(n, {"SHORT", "SMALLINT", "INTEGER2"})) {
    t = {JetType::Short, 0};
  } else if (In(n, {"LONG", "INT", "INTEGER", "INTEGER4"})) {
    t = {JetType::Long, 0};
  } else if (In(n, {"COUNTER", "AUTOINCREMENT", "IDENTITY"})) {
    t = {JetType::Counter, 0};
  } else if (In(n, {"SINGLE", "REAL", "FLOAT4", "IEEESINGLE"})) {
    t = {JetType::Single, 0};
  } else if (In(n, {"DOUBLE", "FLOAT", "FLOAT8", "IEEEDOUBLE", "NUMBER", "NUMERIC", "DECIMAL",
                    "DEC"})) {
    t = {JetType::Double, 0};
  } else if (In(n, {"CURRENCY", "MONEY"})) {
    t = {JetType::Currency, 0};
  } else if (In(n, {"DATETIME", "DATE", "TIME", "TIMESTAMP"})) {
    t = {JetType::DateTime, 0};
  } else if (In(n, {"YESNO", "BIT", "LOGICAL", "LOGICAL1", "BOOLEAN"})) {
    t = {JetType::YesNo, 0};
  } else if (In(n, {"BINARY", "VARBINARY"})) {
    t = {JetType::Binary, size > 0 ? size : 510};
  } else if (In(n, {"LONGBINARY", "GENERAL", "OLEOBJECT", "IMAGE", "BLOB"})) {
    t = {JetType::LongBinary, 0};
  } else {
    return false;
  }
  *out = t;
  return true;
}

JetColumnType JetTypeFromDeclared(std::string_view declared, bool integerPrimaryKey) {
  std::string d = Upper(declared);
  while (!d.empty() && d.back() == ' ') d.pop_back();
  // Has to come before the parser, which turns INTEGER into Long and knows nothing of keys.
  if (integerPrimaryKey && d == "INTEGER") return {JetType::Counter, 0};
  size_t paren = d.find('(');
  int size = -1;
  std::string base = d.substr(0, paren);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  // atoi stops at the first character that is no digit: "TEXT(50)" gives 50, "DECIMAL(10,2)" gives
  // 10, which Double then drops.
  if (paren != std::string::npos) size = std::atoi(d.c_str() + paren + 1);
  // "DOUBLE PRECISION" and similar two-word names.
  size_t blank = base.find(' ');
  if (blank != std::string::npos) base = base.substr(0, blank);
  JetColumnType t;
  if (ParseJetTypeName(base, size, &t)) return t;
  // A type some other tool wrote: follow SQLite's affinity rules.
  if (d.find("INT") != std::string::npos) return {JetType::Long, 0};
  // Tested after INT, as in SQLite: "FLOATING POINT" is already Long by then, through the INT in
  // POINT.
  if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos ||
      d.find("DOUB") != std::string::npos)
    return {JetType::Double, 0};
  if (d.find("BLOB") != std::string::npos) return {JetType::LongBinary, 0};
  return {JetType::Memo, 0};
}

std::string DeclaredTypeFor(const JetColumnType& t) {
  char buf[32];
  switch (t.type) {
    case JetType::Text:
      std::snprintf(buf, sizeof buf, "TEXT(%d)", t.size);
      return buf;
    case JetType::Memo: return "LONGTEXT";
    case JetType::Byte: return "BYTE";
    case JetType::Short: return "SHORT";
    case JetType::Long: return "LONG";
    // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY. Long is
    // written as LONG, so the two stay distinguishable when read back.
    case JetType::Counter: return "INTEGER";
    case JetType::Single: return "SINGLE";
    case JetType::Double: return "DOUBLE";
    case JetType::Currency: return "CURRENCY";
    case JetType::DateTime: return "DATETIME";
    case JetType::YesNo: return "BIT";
    case JetType::Binary:
      std::snprintf(buf, sizeof buf, "BINARY(%d)", t.size);
      return buf;
    case JetType::LongBinary: return "LONGBINARY";
  }
  return "LONGTEXT";
}

std::string QuoteIdentifier(std::string_view name) {
  std::string r = "\"";
  for (char c : name) {
    // A quote inside the name is written twice, so a"b becomes "a""b" and cannot end the
    // identifier early.
    if (c == '"') r += '"';
    r += c;
  }
  r += '"';
  return r;
}

std::string SqliteColumnDefinition(std::string_view name, const JetColumnType& t, bool notNull,
                                   std::string_view defaultSql) {
  std::string def = QuoteIdentifier(name);
  def += ' ';
  def += DeclaredTypeFor(t);
  // A counter's definition ends here, so notNull and defaultSql have no effect on it.
  if (t.type == JetType::Counter) {
    def += " PRIMARY KEY AUTOINCREMENT";
    return def;
  }
  if (notNull) def += " NOT NULL";
  if (!defaultSql.empty()) {
    def += " DEFAULT ";
    def += defaultSql;
  } else if (t.type == JetType::YesNo) {
    def += " DEFAULT 0";  // a Yes/No field is never Null
  }
  if (IsTextType(t.type)) def += " COLLATE NOCASE";
  // A required Text(50) column called city ends up as "city" TEXT(50) NOT NULL COLLATE NOCASE
  // CONSTRAINT "jet_len_city" CHECK(length("city")<=50). Memo gets the collation but no check.
  if (t.type == JetType::Text) {
    char buf[32];
    std::snprintf(buf, sizeof buf, ")<=%d)", t.size);
    def += " CONSTRAINT ";
    def += QuoteIdentifier(std::string(kLengthCheckPrefix) + std::string(name));
    def += " CHECK(length(";
    def += QuoteIdentifier(name);
    def += buf;
  }
  return def;
}

bool IsTextType(JetType t) { return t == JetType::Text || t == JetType::Memo; }
bool IsIntegerType(JetType t) {
  return t == JetType::Byte || t == JetType::Short || t == JetType::Long ||
         t == JetType::Counter || t == JetType::YesNo;
}
// Currency and DateTime count as floating point here. Binary and LongBinary belong to none of the
// three groups.
bool IsFloatType(JetType t) {
  return t == JetType::Single || t == JetType::Double || t == JetType::Currency ||
         t == JetType::DateTime;
}

}  // namespace platform::data
