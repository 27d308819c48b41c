// Column types of the database dialect and how they are recorded in the
// SQLite schema: each column's declared type names its dialect type, so the
// file itself is the catalogue and any SQLCipher tool shows sensible types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::data {

enum class JetType : uint8_t {
  Text,        // TEXT(n): at most n characters
  Memo,        // long text
  Byte,        // 0..255
  Short,       // 16-bit
  Long,        // 32-bit
  Counter,     // 32-bit autonumber key
  Single,
  Double,
  Currency,    // kept to four decimals
  DateTime,    // serial date (see jetdate.h)
  YesNo,       // -1 true, 0 false
  Binary,      // BINARY(n)
  LongBinary,  // OLE object / long binary
};

struct JetColumnType {
  JetType type = JetType::Text;
  int size = 255;  // characters of a Text column, bytes of a Binary one; else 0
};

// A type name of the dialect's DDL (TEXT, string, varchar, Memo, LONG, INTEGER,
// SHORT, BYTE, DOUBLE, SINGLE, CURRENCY, DATETIME, YESNO, BIT, COUNTER, ...);
// `size` is the "(n)" that followed it, or -1. False for an unknown name.
bool ParseJetTypeName(std::string_view name, int size, JetColumnType* out);

// The declared type of a SQLite column back to its dialect type. An INTEGER
// primary key is the counter; an empty or unknown declaration is Memo-like
// text unless it names a numeric SQLite type.
JetColumnType JetTypeFromDeclared(std::string_view declared, bool integerPrimaryKey);

// The declared type written for a column (without PRIMARY KEY etc.).
std::string DeclaredTypeFor(const JetColumnType& t);

// The full SQLite column definition: quoted name, declared type, key for a
// counter, NOT NULL, DEFAULT (already in SQLite syntax, may be empty), text
// columns compare without case, a Text(n) column refuses longer text.
std::string SqliteColumnDefinition(std::string_view name, const JetColumnType& t, bool notNull,
                                   std::string_view defaultSql);

// Name of the CHECK constraint that enforces a Text column's width; the
// engine recognises refusals by it.
constexpr std::string_view kLengthCheckPrefix = "jet_len_";

bool IsTextType(JetType t);
bool IsIntegerType(JetType t);
bool IsFloatType(JetType t);

// "name" with embedded double quotes doubled.
std::string QuoteIdentifier(std::string_view name);

}  // namespace platform::data
