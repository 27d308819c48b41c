// The driver manager's map: what a handle holds, how the manager talks to a
// driver, and the one installed driver.
//
// ---- Handles and diagnostics (odbc_handles.cpp) ----
// Every handle given out is registered; a call with an unknown handle, or
// one of the wrong kind, answers SQL_INVALID_HANDLE. Each call on a handle
// first clears that handle's diagnostics; a failure leaves its records for
// SQLGetDiagRec. Calls are serialised by one lock (the class library calls
// from one thread; the lock only keeps a second thread from tearing a
// handle apart).
//
// ---- Connecting (odbc_connect.cpp) ----
// The connection text's DRIVER names the driver; it is looked up among the
// installed drivers (SQLGetInstalledDrivers lists them). Data sources by
// name do not exist here.
//
// ---- Statements (odbc_statement.cpp) ----
// A driver answers a statement with its whole result at once; the manager
// hands it out row by row (SQLFetch) and column by column (SQLGetData).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/odbc/sql.h"

namespace platform::odbc {

// One diagnostic record: a five-character state, a native error number and
// the message, GBK.
struct Diagnostic {
  std::string state;
  SQLINTEGER native = 0;
  std::string message;
};

// What one statement gave: result columns and rows (texts, GBK; every row
// as wide as the columns), or the number of rows it changed.
struct StatementResult {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  SQLLEN changedRows = -1;
};

// A driver's side of one connection. The manager calls it under its lock.
class DriverConnection {
 public:
  virtual ~DriverConnection() = default;
  // Runs one statement; false with *error filled when it failed.
  virtual bool Execute(std::string_view sql, StatementResult* result, Diagnostic* error) = 0;
  // Ends the connection, storing what it changed. False with *error filled
  // when that failed; the connection is over either way.
  virtual bool Disconnect(Diagnostic* error) = 0;
};

// Connection-text attributes by key in upper case, values as written
// (braces and double quotes around a value removed).
using ConnectAttributes = std::map<std::string, std::string>;
// "KEY=value;KEY={value};KEY=\"value\";..." with blanks around keys and
// plain values ignored; inside braces "}}" stands for one '}'. False with
// *error when a value is not closed or a key is empty.
bool ParseConnectText(std::string_view text, ConnectAttributes* out, std::string* error);

struct InstalledDriver {
  const char* name;
  std::unique_ptr<DriverConnection> (*connect)(const ConnectAttributes& attributes, Diagnostic* error);
};
// The drivers this system has, in the order SQLGetInstalledDrivers lists
// them.
const std::vector<InstalledDriver>& InstalledDrivers();

// ---- handles ----

enum class HandleKind : SQLSMALLINT { kEnvironment = SQL_HANDLE_ENV, kConnection = SQL_HANDLE_DBC, kStatement = SQL_HANDLE_STMT };

struct Handle {
  explicit Handle(HandleKind k) : kind(k) {}
  virtual ~Handle() = default;
  HandleKind kind;
  std::vector<Diagnostic> diagnostics;
};

struct Environment : Handle {
  Environment() : Handle(HandleKind::kEnvironment) {}
  SQLUINTEGER version = 0;  // 0 until the application says which it follows
  int connections = 0;      // live connection handles
};

struct Connection : Handle {
  explicit Connection(Environment* e) : Handle(HandleKind::kConnection), environment(e) {}
  Environment* environment;
  std::string driverName;  // of the connected driver, for messages
  std::unique_ptr<DriverConnection> driver;  // null while not connected
  int statements = 0;                        // live statement handles
};

struct Statement : Handle {
  explicit Statement(Connection* c) : Handle(HandleKind::kStatement), connection(c) {}
  Connection* connection;
  bool hasResult = false;  // a SELECT ran and its cursor is open
  StatementResult result;
  // The current row: -1 before the first fetch, rows.size() past the end.
  SQLLEN currentRow = -1;
  // Piecewise SQLGetData: the column last read and how far.
  SQLUSMALLINT dataColumn = 0;
  size_t dataOffset = 0;
  bool dataDone = false;
};

// The lock every entry point holds.
std::mutex& ManagerLock();
// The live handle of that kind, or null.
Handle* FindHandle(SQLHANDLE handle, HandleKind kind);
void RegisterHandle(Handle* handle);
void UnregisterHandle(Handle* handle);
// Frees a statement handle, or every statement of a connection (as
// disconnecting does); the lock held.
void FreeStatement(Statement* statement);
void FreeStatementsOf(Connection* connection);

// Adds a record to the handle's diagnostics; returns SQL_ERROR for
// `return Fail(...)`.
SQLRETURN Fail(Handle* handle, const char* state, std::string message);
// The same, for a record a driver made (its message gets the driver's name
// in front).
SQLRETURN FailFromDriver(Handle* handle, const std::string& driverName, Diagnostic diagnostic);
// A warning record; returns SQL_SUCCESS_WITH_INFO.
SQLRETURN Warn(Handle* handle, const char* state, std::string message);

// Copies text into a caller's buffer of `size` bytes (terminated, cut when
// it does not fit) and stores the full length; true when it fitted or no
// buffer was given (only the length asked for).
bool CopyOut(const std::string& text, SQLCHAR* buffer, SQLLEN size, SQLLEN* fullLength);

// Text given with a length or SQL_NTS; false for a negative length other
// than SQL_NTS or a null pointer with a length.
bool TextArgument(const SQLCHAR* text, SQLLEN length, std::string* out);

}  // namespace platform::odbc
