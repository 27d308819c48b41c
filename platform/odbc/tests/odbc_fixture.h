// A temporary folder for workbook files and small helpers that drive the
// driver manager's functions the way the class library does.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/odbc/sql.h"
#include "platform/odbc/workbook_driver.h"

namespace odbctest {

// "STATE message" of the handle's first diagnostic record, or empty.
inline std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
  // Five characters of state and the terminator.
  SQLCHAR state[6] = {};
  SQLCHAR message[1024] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  // A message cut to the buffer still counts as success here, so a very long one comes back
  // shortened rather than empty.
  if (!SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length))) return {};
  return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(message);
}

// Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened gives an
// empty string, the same as an empty file.
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The unnamed stream is closed at the end of the statement, so the
// bytes can be read back as soon as this returns.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives each test its own folder and environment handle. Tests open connections with Connect and
// must end them with Disconnect before they finish, because TearDown checks that the environment
// can be freed.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, since mkdtemp puts the chosen name in place of the X characters.
    char tmpl[] = "/tmp/tams-odbc-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)));
    // The version number itself travels in the pointer argument; it is not the address of a
    // number.
    ASSERT_TRUE(SQL_SUCCEEDED(SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)));
  }
  void TearDown() override {
    // The manager refuses to free an environment that still has a connection, which turns a
    // forgotten Disconnect into a test failure.
    EXPECT_EQ(SQLFreeHandle(SQL_HANDLE_ENV, env_), SQL_SUCCESS) << "a connection was left behind";
    std::error_code ec;
    // With the error code given, a failed removal is ignored instead of throwing.
    std::filesystem::remove_all(root_, ec);
  }

  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  // The class's connection text for a file, created when missing.
  static std::string ConnectText(const std::string& file, bool readOnly = false) {
    // CREATE_DB and DBQ both name the same file. Quotes let the first hold a ';', but DBQ is
    // written plain and ends at one, so the path must not contain any.
    return std::string("DRIVER={") + platform::odbc::workbook::kDriverName +
           "};DSN='';FIRSTROWHASNAMES=1;READONLY=" + (readOnly ? "TRUE" : "FALSE") + ";CREATE_DB=\"" + file +
           "\";DBQ=" + file;
  }

  // A connection, or null with *diagnostic set.
  HDBC Connect(const std::string& text, std::string* diagnostic = nullptr) {
    HDBC dbc = SQL_NULL_HDBC;
    EXPECT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc)));
    // The interface takes non-const text, so a copy is passed and the caller's string stays
    // untouched.
    std::string copy = text;
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(copy.data()), SQL_NTS, nullptr, 0,
                                    nullptr, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(rc)) return dbc;
    // The record lives in the handle and must be read before the handle is freed. Freeing it here
    // also keeps a failed connection from blocking TearDown.
    if (diagnostic) *diagnostic = Diagnostic(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    return SQL_NULL_HDBC;
  }

  // Disconnects and frees; false with *diagnostic when disconnecting failed.
  static bool Disconnect(HDBC dbc, std::string* diagnostic = nullptr) {
    // A driver's failure to store its changes still ends the connection, so the handle can be
    // freed in both cases.
    bool ok = SQL_SUCCEEDED(SQLDisconnect(dbc));
    if (!ok && diagnostic) *diagnostic = Diagnostic(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    return ok;
  }

  // Runs a statement; the diagnostic ("" on success) is returned.
  static std::string Exec(HDBC dbc, const std::string& sql, SQLLEN* changedRows = nullptr) {
    // A new statement for each call means no cursor left open by an earlier one can get in the
    // way.
    HSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return "no statement";
    std::string copy = sql;
    std::string diagnostic;
    // *changedRows is written only after success; on failure it keeps the caller's value.
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(copy.data()), SQL_NTS)))
      diagnostic = Diagnostic(SQL_HANDLE_STMT, stmt);
    else if (changedRows)
      SQLRowCount(stmt, changedRows);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return diagnostic;
  }

  // The result of a SELECT: the column names first, then the rows.
  static std::vector<std::vector<std::string>> Query(HDBC dbc, const std::string& sql) {
    // Stays empty when the statement fails. One that succeeds without columns gives a single empty
    // row, so the two cases can be told apart.
    std::vector<std::vector<std::string>> out;
    HSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return out;
    std::string copy = sql;
    SQLSMALLINT columns = 0;
    if (SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(copy.data()), SQL_NTS)) &&
        SQL_SUCCEEDED(SQLNumResultCols(stmt, &columns))) {
      out.emplace_back();
      for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        SQLCHAR name[512] = {};
        SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(stmt, c, name, sizeof name, &length, &type, &size, &digits, &nullable);
        out[0].push_back(reinterpret_cast<char*>(name));
      }
      // A statement without columns has no cursor to fetch from. The loop also ends on an error,
      // returning the rows read so far.
      while (columns > 0 && SQLFetch(stmt) == SQL_SUCCESS) {
        std::vector<std::string> row;
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
          // Each value is read with one call, so at most 65535 bytes of it arrive. Zeroing the
          // buffer makes a failed read give an empty text instead of the previous cell's.
          char value[65536] = {};
          SQLLEN indicator = 0;
          SQLGetData(stmt, c, SQL_C_CHAR, value, sizeof value, &indicator);
          row.emplace_back(value);
        }
        out.push_back(std::move(row));
      }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return out;
  }

  // Without a trailing slash; Path adds it.
  std::string root_;
  HENV env_ = SQL_NULL_HENV;
};

}  // namespace odbctest
