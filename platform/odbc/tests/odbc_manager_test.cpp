// The driver manager: the installer's list, the exports, handles and their
// diagnostics, the connection text, fetching and reading values in pieces.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/modules.h"
#include "platform/odbc/odbc_internal.h"
#include "platform/odbc/odbcinst.h"
#include "platform/odbc/tests/odbc_fixture.h"

namespace {

using odbctest::Diagnostic;
using platform::odbc::workbook::kDriverName;

// Checks the layout of the list for one driver: the name, its 0 byte and the 0 byte that ends the
// list.
TEST(Installer, ListsTheWorkbookDriverUnderANameWithExcel) {
  char buf[2000];
  // Filled with something other than 0, so the terminators found below must have been written by
  // the call.
  std::memset(buf, 'x', sizeof buf);
  WORD used = 0;
  ASSERT_TRUE(SQLGetInstalledDrivers(buf, sizeof buf, &used));
  EXPECT_STREQ(buf, kDriverName);
  EXPECT_NE(std::strstr(buf, "Excel"), nullptr);
  // Two more than the name's length: its own 0 byte and the list's.
  EXPECT_EQ(used, std::strlen(kDriverName) + 2);
  EXPECT_EQ(buf[used - 1], '\0');
  EXPECT_EQ(buf[used - 2], '\0');

  // A buffer too small for the name leaves it out: the list is empty.
  char small[8];
  ASSERT_TRUE(SQLGetInstalledDrivers(small, sizeof small, &used));
  EXPECT_EQ(small[0], '\0');
  // Only the 0 byte that ends the list was used. The call still succeeds, so a caller must look at
  // the list itself to see that it is empty.
  EXPECT_EQ(used, 1);
  EXPECT_FALSE(SQLGetInstalledDrivers(nullptr, 10, &used));
}

TEST(Installer, TheLibrariesExportTheFunctions) {
  HMODULE installer = LoadLibraryA("odbccp32.dll");
  ASSERT_NE(installer, nullptr);
  // Both sides are cast to one plain function type, because pointers to functions of different
  // types cannot be compared. Equality shows that the lookup gives the very function linked into
  // this program.
  EXPECT_EQ(reinterpret_cast<void (*)()>(GetProcAddress(installer, "SQLGetInstalledDrivers")),
            reinterpret_cast<void (*)()>(&SQLGetInstalledDrivers));
  FreeLibrary(installer);
  // Gets the library without loading it and takes no reference, so there is no FreeLibrary to
  // match as there is for the installer above.
  HMODULE manager = GetModuleHandleA("ODBC32.dll");
  ASSERT_NE(manager, nullptr);
  for (const char* name : {"SQLAllocHandle", "SQLDriverConnect", "SQLExecDirect", "SQLFetch", "SQLGetData",
                           "SQLGetDiagRec", "SQLDisconnect", "SQLFreeHandle", "SQLNumResultCols", "SQLDescribeCol"})
    EXPECT_NE(GetProcAddress(manager, name), nullptr) << name;
}

// Each case parses a whole text but checks a single key, so a text with two attributes of interest
// appears twice. Failing cases leave key and value empty, since only the result and the error text
// are checked for them.
TEST(ConnectText, AttributesAndTheirQuoting) {
  struct Case {
    const char* text;
    bool ok;
    const char* key;
    const char* value;
  } cases[] = {
      {"DRIVER={A b};DBQ=c:\\x.xls", true, "DRIVER", "A b"},
      {"DRIVER={A b};DBQ=c:\\x.xls", true, "DBQ", "c:\\x.xls"},
      {" dbq = spaced out ;", true, "DBQ", "spaced out"},          // keys in upper case, blanks trimmed
      {"CREATE_DB=\"a;b.xls\";DBQ=x", true, "CREATE_DB", "a;b.xls"},  // ';' inside quotes
      {"DRIVER={x}}y}", true, "DRIVER", "x}y"},                      // "}}" is one '}'
      {"DSN='';DBQ=1", true, "DSN", "''"},
      {"DBQ=first;DBQ=second", true, "DBQ", "first"},  // the first one stands
      {"DRIVER={open", false, "", ""},
      {"CREATE_DB=\"open", false, "", ""},
      {"DRIVER={x} tail;", false, "", ""},
      {"novalue;DBQ=1", false, "", ""},
      {"=x", false, "", ""},
  };
  for (const auto& c : cases) {
    platform::odbc::ConnectAttributes attributes;
    std::string error;
    bool ok = platform::odbc::ParseConnectText(c.text, &attributes, &error);
    EXPECT_EQ(ok, c.ok) << c.text;
    // The value is compared only when parsing succeeded as expected; a wrong outcome has already
    // been reported above. A missing key is created empty by the lookup and so fails the
    // comparison.
    if (ok && c.ok) {
      EXPECT_EQ(attributes[c.key], c.value) << c.text;
    }
    if (!ok) {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Manager : public odbctest::ScratchFolder {};

// Goes through the refusals in the order a careless caller would meet them, using one connection
// handle that never gets connected.
TEST_F(Manager, HandlesAreCheckedAndFailuresLeaveDiagnostics) {
  // Unknown and wrong-kind handles.
  int junk = 0;
  // The address of a local variable was never given out as a handle, so the manager must refuse it
  // before using what it points to.
  EXPECT_EQ(SQLExecDirect(&junk, reinterpret_cast<SQLCHAR*>(const_cast<char*>("x")), SQL_NTS), SQL_INVALID_HANDLE);
  // A live handle named as the wrong kind is refused and stays alive: env_ is used again below and
  // freed in TearDown.
  EXPECT_EQ(SQLFreeHandle(SQL_HANDLE_DBC, env_), SQL_INVALID_HANDLE);
  HSTMT none = SQL_NULL_HSTMT;
  EXPECT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, env_, &none), SQL_INVALID_HANDLE);

  // A statement needs an open connection; freeing an environment with a
  // connection fails; each failure says why.
  HDBC dbc = SQL_NULL_HDBC;
  ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc), SQL_SUCCESS);
  // The new connection handle exists but has no driver yet, and a statement could not run without
  // one.
  EXPECT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &none), SQL_ERROR);
  EXPECT_EQ(Diagnostic(SQL_HANDLE_DBC, dbc), "08003 [Driver Manager] The connection is not open.");
  // The refused call leaves the environment and its connection intact, as the following calls on
  // both depend on them.
  EXPECT_EQ(SQLFreeHandle(SQL_HANDLE_ENV, env_), SQL_ERROR);
  EXPECT_EQ(Diagnostic(SQL_HANDLE_ENV, env_).substr(0, 5), "HY010");
  EXPECT_EQ(SQLDisconnect(dbc), SQL_ERROR);

  // No driver, or an unknown one.
  std::string text = "DSN=Somewhere";
  // The text is well formed but has no DRIVER, and a data source name does not stand in for one.
  EXPECT_EQ(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0, nullptr, 0),
            SQL_ERROR);
  EXPECT_EQ(Diagnostic(SQL_HANDLE_DBC, dbc).substr(0, 5), "IM002");
  text = "DRIVER={Another Driver};DBQ=x";
  EXPECT_EQ(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0, nullptr, 0),
            SQL_ERROR);
  EXPECT_EQ(Diagnostic(SQL_HANDLE_DBC, dbc),
            "IM002 [Driver Manager] The driver 'Another Driver' is not installed.");
  // The next call clears the records.
  HSTMT stmt = SQL_NULL_HSTMT;
  EXPECT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_ERROR);
  SQLCHAR state[6];
  // The failed allocation left one record of its own. Had the record from the failed connect
  // stayed, there would be a second one here.
  EXPECT_EQ(SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 2, state, nullptr, nullptr, 0, nullptr), SQL_NO_DATA);
  // Also needed for TearDown, which expects no connection to remain.
  EXPECT_EQ(SQLFreeHandle(SQL_HANDLE_DBC, dbc), SQL_SUCCESS);
}

TEST_F(Manager, ADriverMessageCarriesTheDriversName) {
  std::string diagnostic;
  // The text has no CREATE_DB, so the missing file is an error rather than being created, and the
  // failure comes from the driver, not the manager.
  EXPECT_EQ(Connect("DRIVER={" + std::string(kDriverName) + "};DBQ=" + Path("none.xls"), &diagnostic), nullptr);
  EXPECT_EQ(diagnostic, "08001 [" + std::string(kDriverName) + "] The file '" + Path("none.xls") + "' does not exist.");
  // A cut message says so and tells the full length.
  HDBC dbc = SQL_NULL_HDBC;
  ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc), SQL_SUCCESS);
  std::string text = "DSN=x";
  // The result is not checked because the call is only there to fail and leave a long enough
  // message.
  SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0, nullptr, 0);
  SQLCHAR shortBuf[10];
  SQLSMALLINT length = 0;
  // Outputs that are not wanted, here the state and the native number, may be null.
  EXPECT_EQ(SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, nullptr, nullptr, shortBuf, sizeof shortBuf, &length),
            SQL_SUCCESS_WITH_INFO);
  // Nine characters and the terminator fill the ten bytes.
  EXPECT_STREQ(reinterpret_cast<char*>(shortBuf), "[Driver M");
  EXPECT_GT(length, 10);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
}

// Uses a two-row table: the first row has a value longer than the read buffer, the second a cell
// left unwritten. The same statement handle is then taken through the end of the rows, a refused
// second run, closing and a new run.
TEST_F(Manager, FetchesForwardAndGivesLongValuesInPieces) {
  HDBC dbc = Connect(ConnectText(Path("p.xls")));
  ASSERT_NE(dbc, nullptr);
  std::string longText(1000, 'a');
  // A distinct ending shows that the last piece really arrived and the pieces were joined in
  // order. The value is 1003 bytes long.
  longText += "end";
  ASSERT_EQ(Exec(dbc, "CREATE TABLE [S] ([A] char(255), [B] char(255))"), "");
  ASSERT_EQ(Exec(dbc, "INSERT INTO [S$A1:IV1] ([A], [B]) VALUES ('" + longText + "', 'b1')"), "");
  // Names only column B, which leaves A of the second row without a value.
  ASSERT_EQ(Exec(dbc, "INSERT INTO [S$A1:IV2] ([B]) VALUES ('b2')"), "");

  HSTMT stmt = SQL_NULL_HSTMT;
  ASSERT_EQ(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_SUCCESS);
  std::string sql = "SELECT * FROM [S$A1:IV65536]";
  ASSERT_EQ(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), SQL_SUCCESS);
  // Leaves room for 399 bytes of text in each call.
  char piece[400];
  SQLLEN indicator = 0;
  EXPECT_EQ(SQLGetData(stmt, 1, SQL_C_CHAR, piece, sizeof piece, &indicator), SQL_ERROR);  // before the first fetch
  ASSERT_EQ(SQLFetch(stmt), SQL_SUCCESS);
  std::string whole;
  SQLRETURN rc;
  std::vector<SQLLEN> indicators;
  // The call that returns the last piece gives SQL_SUCCESS; it takes one more to get SQL_NO_DATA
  // and end the loop.
  while ((rc = SQLGetData(stmt, 1, SQL_C_CHAR, piece, sizeof piece, &indicator)) != SQL_NO_DATA) {
    ASSERT_TRUE(SQL_SUCCEEDED(rc));
    indicators.push_back(indicator);
    whole += piece;
  }
  EXPECT_EQ(whole, longText);
  // What was left before each piece: 1003, then 1003 - 399 = 604, then 604 - 399 = 205, which fits
  // whole.
  EXPECT_EQ(indicators, (std::vector<SQLLEN>{1003, 604, 205}));
  // The table has two columns, so 3 is just past the end.
  EXPECT_EQ(SQLGetData(stmt, 3, SQL_C_CHAR, piece, sizeof piece, &indicator), SQL_ERROR);
  ASSERT_EQ(SQLFetch(stmt), SQL_SUCCESS);
  // Column 1 was read to its end on the first row; success here shows that fetching starts it
  // over.
  ASSERT_EQ(SQLGetData(stmt, 1, SQL_C_CHAR, piece, sizeof piece, &indicator), SQL_SUCCESS);
  EXPECT_EQ(indicator, 0);  // a cell never written is empty
  EXPECT_EQ(SQLFetch(stmt), SQL_NO_DATA);
  // Repeated on purpose: the cursor stays past the last row and a further fetch gives the same
  // answer.
  EXPECT_EQ(SQLFetch(stmt), SQL_NO_DATA);
  // A second statement may not run while the cursor is open.
  EXPECT_EQ(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), SQL_ERROR);
  // Reaching the end of the rows did not close the cursor; it takes this call before the handle
  // can run another statement.
  EXPECT_EQ(SQLCloseCursor(stmt), SQL_SUCCESS);
  EXPECT_EQ(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), SQL_SUCCESS);
  // Disconnecting frees the statement.
  EXPECT_TRUE(Disconnect(dbc));
  // The variable still holds the old handle value, which the manager no longer knows. No
  // SQLFreeHandle is needed for it.
  EXPECT_EQ(SQLFetch(stmt), SQL_INVALID_HANDLE);
}

}  // namespace
