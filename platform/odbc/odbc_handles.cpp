// Handles and diagnostics of the driver manager: allocating and freeing the
// three kinds of handle, the environment's version attribute, and the
// diagnostic records a failed call leaves behind.
#include <algorithm>
#include <cstring>
#include <set>

#include "platform/kernel/modules.h"
#include "platform/odbc/odbc_internal.h"

namespace platform::odbc {
namespace {

// Holds the handles that have been given out and not yet freed, which is how FindHandle tells a
// real handle from a stray pointer. It has no lock of its own, so use it only while holding
// ManagerLock.
std::set<Handle*>& LiveHandles() {
  static auto* live = new std::set<Handle*>;
  return *live;
}

constexpr char kManagerPrefix[] = "[Driver Manager] ";

}  // namespace

// One lock covers the handle set, the handles and their counts. The exported functions take it
// once on entry and the helpers below expect it to be held; std::mutex is not recursive, so a
// helper that locked it again would hang or worse.
std::mutex& ManagerLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// Returns null for a null, unknown or freed handle and for one of another kind. The address is
// looked up before kind is read, so a pointer that is not in the set is never followed.
Handle* FindHandle(SQLHANDLE handle, HandleKind kind) {
  auto* h = static_cast<Handle*>(handle);
  if (!h || !LiveHandles().count(h) || h->kind != kind) return nullptr;
  return h;
}

void RegisterHandle(Handle* handle) { LiveHandles().insert(handle); }

void UnregisterHandle(Handle* handle) { LiveHandles().erase(handle); }

// Adds a record and returns the code for the caller to pass on, so a check can fail in one
// statement. Records pile up: an entry point clears the old ones before its first check that can
// fail this way.
SQLRETURN Fail(Handle* handle, const char* state, std::string message) {
  handle->diagnostics.push_back({state, 0, kManagerPrefix + std::move(message)});
  return SQL_ERROR;
}

// Keeps the state and native code the driver gave and only puts the driver's name before the
// message, where Fail and Warn put the manager's own prefix.
SQLRETURN FailFromDriver(Handle* handle, const std::string& driverName, Diagnostic diagnostic) {
  diagnostic.message = "[" + driverName + "] " + diagnostic.message;
  handle->diagnostics.push_back(std::move(diagnostic));
  return SQL_ERROR;
}

SQLRETURN Warn(Handle* handle, const char* state, std::string message) {
  handle->diagnostics.push_back({state, 0, kManagerPrefix + std::move(message)});
  return SQL_SUCCESS_WITH_INFO;
}

// Copies as much as fits, always ending it with a zero byte when there is room for one, and
// returns whether the whole text fitted. *fullLength is the uncut length without the terminator,
// so a caller can come back with a larger buffer.
bool CopyOut(const std::string& text, SQLCHAR* buffer, SQLLEN size, SQLLEN* fullLength) {
  if (fullLength) *fullLength = static_cast<SQLLEN>(text.size());
  if (!buffer) return true;  // only the length was asked for
  if (size <= 0) return false;
  // One byte is kept for the terminator: a text of 10 bytes and a size of 6 copy 5 bytes and
  // return false.
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return n == text.size();
}

// The count is lowered first because the connection is reached through the statement, which is
// gone after the delete. The handle must also leave the set before its memory is released.
void FreeStatement(Statement* stmt) {
  --stmt->connection->statements;
  UnregisterHandle(stmt);
  delete stmt;
}

void FreeStatementsOf(Connection* dbc) {
  // The statements are collected before any is freed, since FreeStatement erases from the very set
  // this loop walks and would break its iterator.
  std::vector<Statement*> mine;
  for (Handle* h : LiveHandles())
    if (h->kind == HandleKind::kStatement && static_cast<Statement*>(h)->connection == dbc)
      mine.push_back(static_cast<Statement*>(h));
  for (Statement* stmt : mine) FreeStatement(stmt);
}

// Reads a text argument given with a length. SQL_NTS means it ends at a zero byte, other negative
// lengths are refused, and zero gives an empty text. A null pointer is refused whatever the
// length.
bool TextArgument(const SQLCHAR* text, SQLLEN length, std::string* out) {
  if (!text) return false;
  const char* p = reinterpret_cast<const char*>(text);
  if (length == SQL_NTS) {
    out->assign(p);
    return true;
  }
  if (length < 0) return false;
  out->assign(p, static_cast<size_t>(length));
  return true;
}

}  // namespace platform::odbc

using namespace platform::odbc;

// Handles are made from the top down: an environment, a connection once the ODBC version is set,
// and a statement once the connection is open. Each child raises a count in its parent, which
// SQLFreeHandle and FreeStatement lower again. The output is set to null first, so a later failure
// leaves no old handle in it.
SQLRETURN SQLAllocHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle, SQLHANDLE* OutputHandle) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  if (!OutputHandle) return SQL_ERROR;
  *OutputHandle = SQL_NULL_HANDLE;
  switch (HandleType) {
    case SQL_HANDLE_ENV: {
      auto* env = new Environment;
      RegisterHandle(env);
      *OutputHandle = env;
      return SQL_SUCCESS;
    }
    case SQL_HANDLE_DBC: {
      auto* env = static_cast<Environment*>(FindHandle(InputHandle, HandleKind::kEnvironment));
      if (!env) return SQL_INVALID_HANDLE;
      env->diagnostics.clear();
      // Zero means SQLSetEnvAttr has not yet succeeded on this environment.
      if (env->version == 0) return Fail(env, "HY010", "The environment's ODBC version has not been set.");
      auto* dbc = new Connection(env);
      ++env->connections;
      RegisterHandle(dbc);
      *OutputHandle = dbc;
      return SQL_SUCCESS;
    }
    case SQL_HANDLE_STMT: {
      auto* dbc = static_cast<Connection*>(FindHandle(InputHandle, HandleKind::kConnection));
      if (!dbc) return SQL_INVALID_HANDLE;
      dbc->diagnostics.clear();
      if (!dbc->driver) return Fail(dbc, "08003", "The connection is not open.");
      auto* stmt = new Statement(dbc);
      ++dbc->statements;
      RegisterHandle(stmt);
      *OutputHandle = stmt;
      return SQL_SUCCESS;
    }
    default:
      return SQL_ERROR;
  }
}

// Frees from the bottom up: an environment must have no connections left, and a connection must
// have been closed by SQLDisconnect. A statement can go at any time. The parameter Handle hides
// the type of the same name in here, so the type cannot be named plainly.
SQLRETURN SQLFreeHandle(SQLSMALLINT HandleType, SQLHANDLE Handle) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  switch (HandleType) {
    case SQL_HANDLE_ENV: {
      auto* env = static_cast<Environment*>(FindHandle(Handle, HandleKind::kEnvironment));
      if (!env) return SQL_INVALID_HANDLE;
      env->diagnostics.clear();
      if (env->connections > 0) return Fail(env, "HY010", "The environment still has connections.");
      UnregisterHandle(env);
      delete env;
      return SQL_SUCCESS;
    }
    case SQL_HANDLE_DBC: {
      auto* dbc = static_cast<Connection*>(FindHandle(Handle, HandleKind::kConnection));
      if (!dbc) return SQL_INVALID_HANDLE;
      dbc->diagnostics.clear();
      if (dbc->driver) return Fail(dbc, "HY010", "The connection is still open.");
      // The parent's count is lowered while dbc can still be read; without this the environment
      // could never be freed.
      --dbc->environment->connections;
      UnregisterHandle(dbc);
      delete dbc;
      return SQL_SUCCESS;
    }
    case SQL_HANDLE_STMT: {
      auto* stmt = static_cast<Statement*>(FindHandle(Handle, HandleKind::kStatement));
      if (!stmt) return SQL_INVALID_HANDLE;
      FreeStatement(stmt);
      return SQL_SUCCESS;
    }
    default:
      return SQL_ERROR;
  }
}

SQLRETURN SQLSetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value, SQLINTEGER) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  auto* env = static_cast<Environment*>(FindHandle(EnvironmentHandle, HandleKind::kEnvironment));
  if (!env) return SQL_INVALID_HANDLE;
  env->diagnostics.clear();
  if (Attribute != SQL_ATTR_ODBC_VERSION) return Fail(env, "HY092", "The attribute is not supported.");
  // The version is carried in the pointer itself, not in memory it points to, so Value must not be
  // followed.
  auto version = static_cast<SQLUINTEGER>(reinterpret_cast<uintptr_t>(Value));
  if (version != SQL_OV_ODBC2 && version != SQL_OV_ODBC3) return Fail(env, "HY024", "The ODBC version is not valid.");
  // The version cannot change under connections that exist already. Once the last one is freed it
  // may be set again.
  if (env->connections > 0) return Fail(env, "HY010", "The environment already has connections.");
  env->version = version;
  return SQL_SUCCESS;
}

// Reads one record left by the last call on a handle, counted from 1. It does not clear the
// records or add its own, so a caller can read them repeatedly and step through them until
// SQL_NO_DATA.
SQLRETURN SQLGetDiagRec(SQLSMALLINT HandleType, SQLHANDLE Handle, SQLSMALLINT RecNumber, SQLCHAR* Sqlstate,
                        SQLINTEGER* NativeErrorPtr, SQLCHAR* MessageText, SQLSMALLINT BufferLength,
                        SQLSMALLINT* TextLengthPtr) {
  std::lock_guard<std::mutex> hold(ManagerLock());
  if (HandleType < SQL_HANDLE_ENV || HandleType > SQL_HANDLE_STMT) return SQL_ERROR;
  // The cast relies on HandleKind using the same numbers as the SQL_HANDLE constants, and the
  // range check above keeps other values out.
  auto* h = FindHandle(Handle, static_cast<HandleKind>(HandleType));
  if (!h) return SQL_INVALID_HANDLE;
  if (RecNumber <= 0 || BufferLength < 0) return SQL_ERROR;
  if (static_cast<size_t>(RecNumber) > h->diagnostics.size()) return SQL_NO_DATA;
  const Diagnostic& d = h->diagnostics[static_cast<size_t>(RecNumber - 1)];
  // The state is cut to its fixed length first, so the caller's buffer needs that many bytes and
  // one for the terminator.
  if (Sqlstate) CopyOut(d.state.substr(0, SQL_SQLSTATE_SIZE), Sqlstate, SQL_SQLSTATE_SIZE + 1, nullptr);
  if (NativeErrorPtr) *NativeErrorPtr = d.native;
  SQLLEN full = 0;
  bool fitted = CopyOut(d.message, MessageText, BufferLength, &full);
  // Gives the full message length even when the buffer was too small, limited to what a signed
  // 16-bit number holds.
  if (TextLengthPtr) *TextLengthPtr = static_cast<SQLSMALLINT>(std::min<SQLLEN>(full, 0x7FFF));
  return fitted ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO;
}

PLATFORM_EXPORT("ODBC32.dll", "SQLAllocHandle", &SQLAllocHandle);
PLATFORM_EXPORT("ODBC32.dll", "SQLFreeHandle", &SQLFreeHandle);
PLATFORM_EXPORT("ODBC32.dll", "SQLSetEnvAttr", &SQLSetEnvAttr);
PLATFORM_EXPORT("ODBC32.dll", "SQLGetDiagRec", &SQLGetDiagRec);
