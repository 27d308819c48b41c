// The database classes over the workbook driver: opening, statements,
// forward-only recordsets, and the exceptions that carry the driver's
// messages.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/afx/afx_db.h"
#include "platform/odbc/workbook_driver.h"

namespace {

// Runs the database classes against workbook files in a temporary folder made for each test.
// Connect builds the connection text, and Thrown turns the exception a call must raise into a
// pointer that the test inspects and then frees with Delete. The tests lead from opening through
// statements and recordsets to Close, which can itself throw: after failed statements it reports
// that nothing was written.
class DatabaseClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tams-afxdb-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // CREATE_DB names the same file as DBQ. Leaving it out, with create false, makes opening a file
  // that does not exist fail.
  std::string Connect(const std::string& name, bool create = true) const {
    std::string file = root_ + "/" + name;
    std::string text = std::string("DRIVER={") + platform::odbc::workbook::kDriverName + "};DBQ=" + file;
    if (create) text += ";CREATE_DB=\"" + file + "\"";
    return text;
  }
  // Runs the body, which must throw a CDBException; returns it (the
  // caller deletes it).
  template <class Body>
  static CDBException* Thrown(Body body) {
    try {
      body();
    } catch (CDBException* e) {
      return e;
    }
    ADD_FAILURE() << "nothing was thrown";
    // Callers use the result at once, so after the recorded failure they get an empty exception
    // rather than a null pointer.
    return new CDBException;
  }

  std::string root_;
};

TEST_F(DatabaseClasses, AFailedOpenThrowsTheDriversMessage) {
  CDatabase db;
  CDBException* e = Thrown([&] { db.OpenEx(Connect("none.xls", false).c_str(), CDatabase::noOdbcDialog); });
  EXPECT_EQ(e->m_nRetCode, SQL_ERROR);
  EXPECT_STREQ(e->m_strError, ("The file '" + root_ + "/none.xls' does not exist.\n").c_str());
  EXPECT_STREQ(e->m_strStateNativeOrigin,
               ("State:08001,Native:0,Origin:[" + std::string(platform::odbc::workbook::kDriverName) + "]\n").c_str());
  // Sixteen bytes hold 15 characters and the terminator, so the message is cut right after /tmp/.
  char text[16];
  EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
  EXPECT_STREQ(text, "The file '/tmp/");
  e->Delete();
  EXPECT_FALSE(db.IsOpen());
}

TEST_F(DatabaseClasses, StatementsAndAForwardOnlyRecordset) {
  CDatabase db;
  ASSERT_TRUE(db.OpenEx(Connect("a.xls").c_str(), CDatabase::noOdbcDialog));
  EXPECT_TRUE(db.IsOpen());
  // Longer than the declared char(255), yet it must come back whole from GetFieldValue.
  std::string longText(700, 'z');
  db.ExecuteSQL("CREATE TABLE [S] ([名字] char(255), [值] char(255))");
  db.ExecuteSQL("INSERT INTO [S$A1:IV1] ([名字], [值]) VALUES ('一', '1')");
  db.ExecuteSQL(("INSERT INTO [S$A1:IV2] ([名字], [值]) VALUES ('二', '" + longText + "')").c_str());

  CRecordset rs(&db);
  // A snapshot is refused with an exception, and the same recordset object can still be opened
  // forward-only afterwards.
  CDBException* e = Thrown([&] { rs.Open(CRecordset::snapshot, "SELECT * FROM [S$A1:IV65536]"); });
  e->Delete();
  ASSERT_TRUE(rs.Open(CRecordset::forwardOnly, "SELECT * FROM [S$A1:IV65536]", CRecordset::readOnly));
  ASSERT_EQ(rs.GetODBCFieldCount(), 2);
  CODBCFieldInfo info;
  // Fields count from 0, so 1 is the second column; with two fields, index 2 further down is the
  // first invalid one.
  rs.GetODBCFieldInfo(1, info);
  EXPECT_STREQ(info.m_strName, "值");
  EXPECT_FALSE(rs.IsEOF());
  EXPECT_FALSE(rs.IsBOF());  // BOF only for an empty result
  CString value;
  rs.GetFieldValue(0, value);
  EXPECT_STREQ(value, "一");
  rs.MoveNext();
  rs.GetFieldValue(1, value);
  EXPECT_EQ(std::string(value.GetString()), longText);
  e = Thrown([&] { rs.GetFieldValue(2, value); });
  e->Delete();
  // Leaves the second and last record. Reaching the end is no error, but reading a field or moving
  // on from there throws.
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  e = Thrown([&] { rs.GetFieldValue(0, value); });
  e->Delete();
  e = Thrown([&] { rs.MoveNext(); });
  e->Delete();
  rs.Close();

  // An emptied sheet has no fields and no records.
  db.ExecuteSQL("DROP TABLE [S$A1:IV65536]");
  ASSERT_TRUE(rs.Open(CRecordset::forwardOnly, "SELECT * FROM [S$A1:IV65536]"));
  EXPECT_EQ(rs.GetODBCFieldCount(), 0);
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_TRUE(rs.IsBOF());
  rs.Close();
  db.Close();
  EXPECT_FALSE(db.IsOpen());
  db.Close();  // closing again does nothing
}

TEST_F(DatabaseClasses, AFailedStatementThrowsAndTheCloseSaysNothingWasWritten) {
  CDatabase db;
  db.OpenEx(Connect("b.xls").c_str(), CDatabase::noOdbcDialog);
  db.ExecuteSQL("CREATE TABLE [S] ([A] char(255))");
  CDBException* e = Thrown([&] { db.ExecuteSQL("INSERT INTO [S$A1:IV1] ([B]) VALUES ('x')"); });
  EXPECT_STREQ(e->m_strError, "The column 'B' does not exist.\n");
  e->Delete();
  CRecordset rs(&db);
  e = Thrown([&] { rs.Open(CRecordset::forwardOnly, "SELECT * FROM [T$A1:IV65536]"); });
  EXPECT_STREQ(e->m_strError, "The sheet 'T' does not exist.\n");
  e->Delete();
  EXPECT_FALSE(rs.IsOpen());
  // The successful CREATE TABLE is lost too: after the failures above Close throws, no file
  // appears on disk, and the database still counts as closed.
  e = Thrown([&] { db.Close(); });
  EXPECT_NE(std::string(e->m_strError.GetString()).find("was not written"), std::string::npos);
  e->Delete();
  EXPECT_FALSE(db.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(root_ + "/b.xls"));
  e = Thrown([&] { db.ExecuteSQL("DROP TABLE [S$A1:IV65536]"); });
  EXPECT_STREQ(e->m_strError, "The database is not open.\n");
  e->Delete();
}

}  // namespace
