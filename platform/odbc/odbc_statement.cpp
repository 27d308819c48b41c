// Statements: direct execution through the connection's driver, the result
// columns, fetching forward row by row and each column's text, in pieces
// when the caller's buffer is short.
#include <algorithm>
#include <cstring>

#include "platform/kernel/modules.h"
#include "platform/odbc/odbc_internal.h"

namespace platform::odbc {
namespace {

// SQL_C_DEFAULT: the column's own type, which is text for every column here.
constexpr SQLSMALLINT kDefaultTarget = 99;
// What SQLDescribeCol reports of every column: text of up to 255 bytes.
constexpr SQLULEN kColumnSize = 255;

// Each entry point below gets its statement here, after taking the manager's lock. A found handle
// loses the records of its previous call, so a record read later belongs to the latest call. Null
// means the handle is unknown or of another kind, and the caller answers SQL_INVALID_HANDLE
// without touching anything.
Statement* FindStatement(SQLHSTMT handle) {
  // The downcast is valid because the lookup returns a handle only when it has the kind asked for.
  auto* stmt = static_cast<Statement*>(FindHandle(handle, HandleKind::kStatement));
  if (stmt) stmt->diagnostics.clear();
  return stmt;
}

// Puts the statement back to the state of a new one, leaving its diagnostics and connection alone.
// The column list goes too, so SQLNumResultCols then answers 0 and SQLRowCount -1.
void CloseCursor(Statement* stmt) {
  stmt->hasResult = false;
  stmt->result = StatementResult{};
  stmt->currentRow = -1;
  stmt->dataColumn = 0;
  stmt->dataOffset = 0;
  stmt->dataDone = false;
}

// False before the first fetch, past the last row and without a cursor. The sign is tested before
// the cast to the unsigned size.
bool OnRow(const Statement* stmt) {
  return stmt->hasResult && stmt->currentRow >= 0 && static_cast<size_t>(stmt->currentRow) < stmt->result.rows.size();
}

}  // namespace
}  // namespace platform::odbc

using namespace platform::odbc;

// Runs the text through the connection's driver and keeps the whole answer in the statement, from
// which the other functions here read. An open cursor is refused before the driver is called, so a
// refused statement changes nothing.
SQLRETURN SQLExecDirect(SQLHSTMT StatementHandle, SQLCHAR* StatementText, SQLINTEGER TextLength) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  Statement* stmt = FindStatement(StatementHandle);
  if (!stmt) return SQL_INVALID_HANDLE;
  std::string sql;
  if (!TextArgument(StatementText, TextLength, &sql)) return Fail(stmt, "HY090", "The length of a text is not valid.");
  if (stmt->hasResult) return Fail(stmt, "24000", "The statement's cursor is still open.");
  Connection* dbc = stmt->connection;
  // The driver fills a local result, so a failed statement leaves what the handle held before as
  // it was.
  StatementResult result;
  Diagnostic error;
  if (!dbc->driver->Execute(sql, &result, &error)) return FailFromDriver(stmt, dbc->driverName, std::move(error));
  // Resets the row and read positions before the new result moves in; the other order would wipe
  // the result just stored.
  CloseCursor(stmt);
  stmt->result = std::move(result);
  // Columns decide, not rows: a SELECT that finds no rows still opens a cursor, while a statement
  // that gives only a changed-row count opens none and can be followed directly by another.
  stmt->hasResult = !stmt->result.columns.empty();
  return SQL_SUCCESS;
}

// Works without an open cursor too and then gives 0, which is how a caller tells a statement
// without a result from a SELECT.
SQLRETURN SQLNumResultCols(SQLHSTMT StatementHandle, SQLSMALLINT* ColumnCount) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  Statement* stmt = FindStatement(StatementHandle);
  if (!stmt) return SQL_INVALID_HANDLE;
  if (!ColumnCount) return Fail(stmt, "HY009", "No place for the answer was given.");
  *ColumnCount = static_cast<SQLSMALLINT>(stmt->result.columns.size());
  return SQL_SUCCESS;
}

// Needs an open cursor but no fetched row. The answers other than the name and its length are the
// same for every column, and each output pointer may be null.
SQLRETURN SQLDescribeCol(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLCHAR* ColumnName,
                         SQLSMALLINT BufferLength, SQLSMALLINT* NameLength, SQLSMALLINT* DataType,
                         SQLULEN* ColumnSize, SQLSMALLINT* DecimalDigits, SQLSMALLINT* Nullable) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  Statement* stmt = FindStatement(StatementHandle);
  if (!stmt) return SQL_INVALID_HANDLE;
  if (!stmt->hasResult) return Fail(stmt, "07005", "The statement has no result columns.");
  // Columns count from 1. Ruling out 0 here keeps the index ColumnNumber - 1 from wrapping.
  if (ColumnNumber < 1 || ColumnNumber > stmt->result.columns.size())
    return Fail(stmt, "07009", "The column number is not valid.");
  if (BufferLength < 0) return Fail(stmt, "HY090", "The length of a buffer is not valid.");
  SQLLEN full = 0;
  bool fitted = CopyOut(stmt->result.columns[ColumnNumber - 1], ColumnName, BufferLength, &full);
  // The full length is reported even when the name was cut, held to what the 16-bit type can
  // carry: 40000 would be given as 32767.
  if (NameLength) *NameLength = static_cast<SQLSMALLINT>(std::min<SQLLEN>(full, 0x7FFF));
  if (DataType) *DataType = SQL_VARCHAR;
  if (ColumnSize) *ColumnSize = kColumnSize;
  if (DecimalDigits) *DecimalDigits = 0;
  if (Nullable) *Nullable = SQL_NULLABLE;
  return fitted ? SQL_SUCCESS : Warn(stmt, "01004", "The column name was cut to the buffer.");
}

// Gives the count the driver reported, or -1 when it set none, when nothing has run yet or when
// the cursor was closed.
SQLRETURN SQLRowCount(SQLHSTMT StatementHandle, SQLLEN* RowCount) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  Statement* stmt = FindStatement(StatementHandle);
  if (!stmt) return SQL_INVALID_HANDLE;
  if (!RowCount) return Fail(stmt, "HY009", "No place for the answer was given.");
  *RowCount = stmt->result.changedRows;
  return SQL_SUCCESS;
}

// Moves the cursor one row on. With two rows currentRow goes -1, 0, 1, 2; at 2 it stays, so
// further calls keep answering SQL_NO_DATA. The cursor remains open there until it is closed.
SQLRETURN SQLFetch(SQLHSTMT StatementHandle) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  Statement* stmt = FindStatement(StatementHandle);
  if (!stmt) return SQL_INVALID_HANDLE;
  if (!stmt->hasResult) return Fail(stmt, "24000", "The statement has no open cursor.");
  // No column has number 0, so the next SQLGetData sees a change of column and starts at the
  // beginning of its value, even when it asks for the same column as on the previous row.
  stmt->dataColumn = 0;
  // Signed, because currentRow starts at -1; compared with an unsigned size, -1 would count as
  // larger than any row number and the first fetch would not move.
  auto rows = static_cast<SQLLEN>(stmt->result.rows.size());
  if (stmt->currentRow < rows) ++stmt->currentRow;
  return stmt->currentRow < rows ? SQL_SUCCESS : SQL_NO_DATA;
}

// Copies the next piece of a value and remembers in the statement how far it came. Only one
// column's position is kept: reading column 1, then 2, then 1 again starts column 1 afresh.
SQLRETURN SQLGetData(SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType,
                     SQLPOINTER TargetValuePtr, SQLLEN BufferLength, SQLLEN* StrLen_or_IndPtr) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  Statement* stmt = FindStatement(StatementHandle);
  if (!stmt) return SQL_INVALID_HANDLE;
  if (!OnRow(stmt)) return Fail(stmt, "24000", "The cursor is not on a row.");
  if (ColumnNumber < 1 || ColumnNumber > stmt->result.columns.size())
    return Fail(stmt, "07009", "The column number is not valid.");
  if (TargetType != SQL_C_CHAR && TargetType != kDefaultTarget)
    return Fail(stmt, "HY003", "Columns are given as text only.");
  if (BufferLength < 0 || (BufferLength > 0 && !TargetValuePtr))
    return Fail(stmt, "HY090", "The length of a buffer is not valid.");
  if (stmt->dataColumn != ColumnNumber) {
    stmt->dataColumn = ColumnNumber;
    stmt->dataOffset = 0;
    stmt->dataDone = false;
  }
  // A separate flag is needed because an empty value is complete at offset 0: it must be given
  // once with SQL_SUCCESS before SQL_NO_DATA follows.
  if (stmt->dataDone) return SQL_NO_DATA;
  const std::string& value = stmt->result.rows[static_cast<size_t>(stmt->currentRow)][ColumnNumber - 1];
  size_t remaining = value.size() - stmt->dataOffset;
  // Set before copying, so it counts the piece about to be given as well as what comes after it.
  if (StrLen_or_IndPtr) *StrLen_or_IndPtr = static_cast<SQLLEN>(remaining);
  // A call with no buffer only asks for the length; the offset stays, so the next call still gets
  // these bytes.
  if (BufferLength == 0) return Warn(stmt, "01004", "The value did not fit the buffer.");
  // One byte is kept for the terminator. A value of 10 bytes read with a buffer of 4 comes as 3,
  // 3, 3 and 1. The cut goes by bytes and can fall inside a two-byte GBK character, so pieces must
  // be joined before the text is interpreted.
  size_t piece = std::min(remaining, static_cast<size_t>(BufferLength - 1));
  auto* out = static_cast<char*>(TargetValuePtr);
  std::memcpy(out, value.data() + stmt->dataOffset, piece);
  out[piece] = '\0';
  stmt->dataOffset += piece;
  if (piece < remaining) return Warn(stmt, "01004", "The value did not fit the buffer; the rest follows.");
  stmt->dataDone = true;
  return SQL_SUCCESS;
}

// Unlike SQLFreeStmt with SQL_CLOSE, this fails when no cursor is open.
SQLRETURN SQLCloseCursor(SQLHSTMT StatementHandle) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  Statement* stmt = FindStatement(StatementHandle);
  if (!stmt) return SQL_INVALID_HANDLE;
  if (!stmt->hasResult) return Fail(stmt, "24000", "The statement has no open cursor.");
  CloseCursor(stmt);
  return SQL_SUCCESS;
}

SQLRETURN SQLFreeStmt(SQLHSTMT StatementHandle, SQLUSMALLINT Option) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  Statement* stmt = FindStatement(StatementHandle);
  if (!stmt) return SQL_INVALID_HANDLE;
  switch (Option) {
    case SQL_CLOSE:
      // Succeeds whether or not a cursor is open, so a caller may use it without knowing.
      CloseCursor(stmt);
      return SQL_SUCCESS;
    case SQL_DROP:
      // The statement is gone after this call, so nothing may touch stmt afterwards, not even to
      // add a record.
      FreeStatement(stmt);
      return SQL_SUCCESS;
    case SQL_UNBIND:
    case SQL_RESET_PARAMS:
      return SQL_SUCCESS;  // nothing is ever bound here
    default:
      return Fail(stmt, "HY092", "The option is not valid.");
  }
}

// Callers that look the functions up at run time find them by these library and function names, so
// a name here must match what they ask for exactly.
PLATFORM_EXPORT("ODBC32.dll", "SQLExecDirect", &SQLExecDirect);
PLATFORM_EXPORT("ODBC32.dll", "SQLNumResultCols", &SQLNumResultCols);
PLATFORM_EXPORT("ODBC32.dll", "SQLDescribeCol", &SQLDescribeCol);
PLATFORM_EXPORT("ODBC32.dll", "SQLRowCount", &SQLRowCount);
PLATFORM_EXPORT("ODBC32.dll", "SQLFetch", &SQLFetch);
PLATFORM_EXPORT("ODBC32.dll", "SQLGetData", &SQLGetData);
PLATFORM_EXPORT("ODBC32.dll", "SQLCloseCursor", &SQLCloseCursor);
PLATFORM_EXPORT("ODBC32.dll", "SQLFreeStmt", &SQLFreeStmt);
