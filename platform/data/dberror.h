// Failures of the storage engine: an HRESULT-like code in the ranges the
// data-access layer reports, a kind the callers can branch on, and a text.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace platform::data {

constexpr HRESULT kDbErrFail = static_cast<HRESULT>(0x80004005);           // generic failure
constexpr HRESULT kDbErrSyntax = static_cast<HRESULT>(0x80040E14);         // bad statement, exists
constexpr HRESULT kDbErrTypeMismatch = static_cast<HRESULT>(0x80040E07);   // cannot convert
constexpr HRESULT kDbErrDataOverflow = static_cast<HRESULT>(0x80040E57);   // too long / too large
constexpr HRESULT kDbErrNoTable = static_cast<HRESULT>(0x80040E37);        // unknown table
constexpr HRESULT kDbErrNoColumn = static_cast<HRESULT>(0x80040E10);       // unknown name
constexpr HRESULT kDbErrIntegrity = static_cast<HRESULT>(0x80040E2F);      // key/NOT NULL
constexpr HRESULT kDbErrAuth = static_cast<HRESULT>(0x80040E4D);           // wrong password
constexpr HRESULT kDbErrReadOnly = static_cast<HRESULT>(0x80040E21);       // not updatable
constexpr HRESULT kDbErrNoTransaction = static_cast<HRESULT>(0x8004D00E);  // commit/rollback without one

enum class DbErrorKind {
  None,
  AlreadyExists,  // table, column or index of that name exists
  TextTooLong,    // text longer than its TEXT(n) column
  NotFound,       // no such table or column
  TypeMismatch,   // a value that does not convert to the column's type
  Overflow,       // a number outside the column's range
  Constraint,     // duplicate key, missing required value
  Syntax,         // statement not understood
  CannotOpen,     // missing or unreadable file
  WrongPassword,  // the file does not open with the password
  NotADatabase,   // empty, truncated, or no database at all
  Busy,           // in use elsewhere (locked, or open while compacting)
  NotUpdatable,   // the result cannot be written back
  Other,
};

struct DbError {
  HRESULT code = 0;
  DbErrorKind kind = DbErrorKind::None;
  std::string description;  // GBK

  explicit operator bool() const { return kind != DbErrorKind::None; }
  void Clear() {
    code = 0;
    kind = DbErrorKind::None;
    description.clear();
  }
  void Set(DbErrorKind k, HRESULT c, std::string text) {
    kind = k;
    code = c;
    description = std::move(text);
  }
};

}  // namespace platform::data
