// The database exception and the database connection. One ODBC
// environment serves every connection of the process; it is made on first
// use and never freed.
#include "platform/afx/afx_db.h"

#include <algorithm>
#include <cstring>
#include <string>

// Opens a connection, runs statements on it and turns ODBC failures into thrown, heap-made
// exceptions. m_hdbc is the open flag as well as the handle, so OpenEx and Close must reset it on
// their way out. Diagnostics hang on the handle that failed, which sets the order in each error
// path: build the exception, free the handle, then throw. Whoever catches the pointer disposes of
// it with Delete().
IMPLEMENT_DYNAMIC(CDBException, CException)
IMPLEMENT_DYNAMIC(CDatabase, CObject)

namespace {

HENV SharedEnvironment() {
  // The static's initializer runs once, even with several threads calling. A failed allocation is
  // remembered too: later calls get the same SQL_NULL_HENV.
  static HENV env = [] {
    HENV h = SQL_NULL_HENV;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
      SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return h;
  }();
  return env;
}

// The names in brackets in front of a message ("[a][b] text") and the rest.
void SplitOrigin(const std::string& message, std::string* origin, std::string* text) {
  size_t pos = 0;
  while (pos < message.size() && message[pos] == '[') {
    // For "[x][y] text" pos goes from 0 to 3 to 6, so the origin is "[x][y]" and the text "text".
    // A bracket that is never closed stays in the text.
    size_t close = message.find(']', pos);
    if (close == std::string::npos) break;
    pos = close + 1;
  }
  *origin = message.substr(0, pos);
  size_t start = pos;
  while (start < message.size() && message[start] == ' ') ++start;
  *text = message.substr(start);
}

}  // namespace

CDBException::CDBException(RETCODE nRetCode) : m_nRetCode(nRetCode) {}

void CDBException::BuildErrorString(CDatabase* pdb, HSTMT hstmt) {
  SQLSMALLINT type = SQL_HANDLE_STMT;
  SQLHANDLE handle = hstmt;
  // Without a statement the connection's diagnostics are read; with neither handle the strings
  // stay empty.
  if (handle == SQL_NULL_HSTMT) {
    type = SQL_HANDLE_DBC;
    handle = pdb ? pdb->m_hdbc : SQL_NULL_HDBC;
  }
  if (handle == SQL_NULL_HANDLE) return;
  // Diagnostic records count from 1; the loop ends when the driver has no record of that number.
  for (SQLSMALLINT rec = 1;; ++rec) {
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    std::string message(SQL_MAX_MESSAGE_LENGTH, '\0');
    SQLRETURN rc = SQLGetDiagRec(type, handle, rec, state, &native, reinterpret_cast<SQLCHAR*>(message.data()),
                                 static_cast<SQLSMALLINT>(message.size()), &length);
    // length excludes the terminator. If a 600-character message meets a 512-byte buffer, the
    // record is read again with 601 bytes.
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
      message.assign(static_cast<size_t>(length) + 1, '\0');
      rc = SQLGetDiagRec(type, handle, rec, state, &native, reinterpret_cast<SQLCHAR*>(message.data()),
                         static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(rc)) break;
    message.resize(std::strlen(message.c_str()));
    std::string origin, text;
    SplitOrigin(message, &origin, &text);
    m_strError += text.c_str();
    m_strError += "\n";
    m_strStateNativeOrigin.AppendFormat("State:%s,Native:%ld,Origin:%s\n", reinterpret_cast<const char*>(state),
                                        static_cast<long>(native), origin.c_str());
  }
}

BOOL CDBException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  // One byte is kept for the terminator: a 10-byte buffer takes at most 9 characters.
  size_t n = std::min(static_cast<size_t>(m_strError.GetLength()), static_cast<size_t>(nMaxError - 1));
  std::memcpy(lpszError, m_strError.GetString(), n);
  lpszError[n] = '\0';
  return !m_strError.IsEmpty();
}

void AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt) {
  auto* e = new CDBException(nRetCode);
  e->BuildErrorString(pdb, hstmt);
  throw e;
}

namespace platform {
void AfxThrowDBMessage(LPCSTR message) {
  auto* e = new CDBException(SQL_ERROR);
  e->m_strError = message;
  e->m_strError += "\n";
  throw e;
}
}  // namespace platform

CDatabase::CDatabase() : m_hdbc(SQL_NULL_HDBC) {}

CDatabase::~CDatabase() {
  // An exception leaving a destructor would end the process, so a failed disconnect is dropped
  // here.
  try {
    Close();
  } catch (CException* e) {
    e->Delete();
  }
}

BOOL CDatabase::OpenEx(LPCSTR lpszConnectString, DWORD) {
  if (IsOpen()) platform::AfxThrowDBMessage("The database is already open.");
  HENV env = SharedEnvironment();
  if (env == SQL_NULL_HENV) platform::AfxThrowDBMessage("The ODBC environment cannot be made.");
  HDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
    platform::AfxThrowDBMessage("A connection handle cannot be made.");
  // Set before connecting because BuildErrorString finds the connection through this member; the
  // failure path clears it again, or IsOpen() would report TRUE.
  m_hdbc = dbc;
  std::string text = lpszConnectString ? lpszConnectString : "";
  // The connection text completed by the driver; ours is the same text.
  std::string completed(text.size() + 1, '\0');
  SQLSMALLINT completedLength = 0;
  SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS,
                                  reinterpret_cast<SQLCHAR*>(completed.data()),
                                  static_cast<SQLSMALLINT>(std::min<size_t>(completed.size(), 0x7FFF)),
                                  &completedLength, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    auto* e = new CDBException(rc);
    e->BuildErrorString(this, SQL_NULL_HSTMT);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    m_hdbc = SQL_NULL_HDBC;
    throw e;
  }
  m_strConnect = completed.c_str();
  return TRUE;
}

void CDatabase::ExecuteSQL(LPCSTR lpszSQL) {
  if (!IsOpen()) platform::AfxThrowDBMessage("The database is not open.");
  HSTMT stmt = SQL_NULL_HSTMT;
  SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_hdbc, &stmt);
  if (!SQL_SUCCEEDED(rc)) AfxThrowDBException(rc, this, SQL_NULL_HSTMT);
  std::string sql = lpszSQL ? lpszSQL : "";
  rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) {
    // The messages belong to stmt and vanish with it, so they are copied before it is freed.
    auto* e = new CDBException(rc);
    e->BuildErrorString(this, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    throw e;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

void CDatabase::Close() {
  if (!IsOpen()) return;
  HDBC dbc = m_hdbc;
  SQLRETURN rc = SQLDisconnect(dbc);
  // Held back until the handle is freed and the members are reset; throwing at once would leave
  // IsOpen() TRUE.
  CDBException* failure = nullptr;
  if (!SQL_SUCCEEDED(rc)) {
    failure = new CDBException(rc);
    failure->BuildErrorString(this, SQL_NULL_HSTMT);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  m_hdbc = SQL_NULL_HDBC;
  m_strConnect.Empty();
  if (failure) throw failure;
}
