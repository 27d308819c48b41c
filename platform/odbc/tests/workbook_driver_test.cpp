// The workbook driver: the statements it understands and those it refuses,
// the files it writes (read back by an independent reader), the files it
// will not open, and what a failure leaves on the disk.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>

#include "platform/base/codepage.h"
#include "platform/kernel/tests/store_testutil.h"
#include "platform/odbc/tests/odbc_fixture.h"
#include "platform/odbc/tests/workbook_peek.h"

namespace {

using odbctest::FileBytes;
using platform::GbkToUtf8;

// Changes reach the file when the connection closes, so these tests close a connection before they
// look at the file. They then look from two sides: through a new connection of the driver, and
// through workbookpeek, which does not use the driver's reader.
class WorkbookDriver : public odbctest::ScratchFolder {
 protected:
  // A book with sheet S of columns A, B and the rows given, committed.
  void MakeBook(const std::string& file, const std::vector<std::pair<std::string, std::string>>& rows) {
    // The ASSERT macros return from this helper alone; after a failure here the calling test still
    // goes on with whatever book exists.
    HDBC dbc = Connect(ConnectText(file));
    ASSERT_NE(dbc, nullptr);
    ASSERT_EQ(Exec(dbc, "CREATE TABLE [S] ([A] char(255), [B] char(255))"), "");
    // The number counts the data rows from 1, but the driver appends at the end of the sheet
    // whatever the range says, so the order of the loop sets the order of the rows.
    int n = 1;
    for (const auto& r : rows)
      ASSERT_EQ(Exec(dbc, "INSERT INTO [S$A1:IV" + std::to_string(n++) + "] ([A], [B]) VALUES ('" + r.first + "', '" +
                              r.second + "')"),
                "");
    ASSERT_TRUE(Disconnect(dbc));
  }
};

TEST_F(WorkbookDriver, WritesARealWorkbookThatAnotherReaderOpens) {
  const std::string file = Path("客户.xls");  // GBK, as the program names files
  // The driver is given the GBK name and converts it itself; the file system and the independent
  // reader need the UTF-8 one.
  const std::string host = GbkToUtf8(file);
  HDBC dbc = Connect(ConnectText(file));
  ASSERT_NE(dbc, nullptr);
  EXPECT_FALSE(std::filesystem::exists(host));  // made only when something is written
  // Inside brackets ]] stands for one ], so the third column is named a]b, as C1 shows below.
  ASSERT_EQ(Exec(dbc, "CREATE TABLE [名单] ([姓名] char(255), [编号] char(255), [a]]b] char(255))"), "");
  SQLLEN changed = 0;
  ASSERT_EQ(Exec(dbc, "INSERT INTO [名单$A1:IV1] ([姓名], [编号], [a]]b]) VALUES ('张三', '007', 'O''Brien')", &changed), "");
  EXPECT_EQ(changed, 1);
  // The columns are named in another order than the header's and the third is left out: values
  // must land by name, and the missing one must stay empty.
  ASSERT_EQ(Exec(dbc, "INSERT INTO [名单$A1:IV2] ([编号], [姓名]) VALUES ('1.50', '李四')"), "");
  ASSERT_TRUE(Disconnect(dbc));

  auto cells = workbookpeek::SheetCells(host, GbkToUtf8("名单"));
  // There is no C3 here because SheetCells skips a cell without a value. As the whole map is
  // compared, an unexpected extra value would fail the test too.
  std::map<std::string, std::string> expected = {
      {"A1", GbkToUtf8("姓名")}, {"B1", GbkToUtf8("编号")}, {"C1", "a]b"},
      {"A2", GbkToUtf8("张三")}, {"B2", "007"},             {"C2", "O'Brien"},
      {"A3", GbkToUtf8("李四")}, {"B3", "1.50"},
  };
  EXPECT_EQ(cells, expected);

  // A second connection reads the same table back, in GBK.
  dbc = Connect(ConnectText(file, true));
  ASSERT_NE(dbc, nullptr);
  auto table = Query(dbc, "SELECT * FROM [名单$A1:IV65536]");
  std::vector<std::vector<std::string>> want = {
      {"姓名", "编号", "a]b"}, {"张三", "007", "O'Brien"}, {"李四", "1.50", ""}};
  // The result has the column names as its first row, and the cell that was not given comes back
  // as an empty text, since Select fills rows to the header's width.
  EXPECT_EQ(table, want);
  // Read-only: changes are refused.
  EXPECT_EQ(Exec(dbc, "DROP TABLE [名单$A1:IV65536]").substr(0, 5), "HY000");
  // The refused DROP marks the connection as failed, yet closing succeeds because nothing in the
  // book had changed.
  ASSERT_TRUE(Disconnect(dbc));
}

TEST_F(WorkbookDriver, StatementsAndTheirResults) {
  const std::string file = Path("book.xls");
  MakeBook(file, {{"1", "x"}, {"2", "y"}, {"1", "z"}});
  HDBC dbc = Connect(ConnectText(file));
  ASSERT_NE(dbc, nullptr);
  // UPDATE changes exactly the matching rows.
  SQLLEN changed = 0;
  // Keywords and names are matched without regard to case. Two rows have A = '1', but just the
  // last of them also has B = 'z', so one row changes and it ends up as A4 and B4.
  ASSERT_EQ(Exec(dbc, "update [s] set [B]='new' where ([a]='1' and [B]='z' )", &changed), "");
  EXPECT_EQ(changed, 1);
  ASSERT_EQ(Exec(dbc, "UPDATE [S] SET [A]='9' WHERE ([A]='nothing')", &changed), "");
  // A condition that fits no row is a success with a count of 0, not an error.
  EXPECT_EQ(changed, 0);
  // A second sheet beside the first.
  ASSERT_EQ(Exec(dbc, "CREATE TABLE [T$A1:IV65536] ([C] char(255))"), "");
  ASSERT_EQ(Exec(dbc, "INSERT INTO [T$A1:IV1] ([C]) VALUES ('c')"), "");
  ASSERT_TRUE(Disconnect(dbc));
  // A sheet that holds a table cannot be made again; once dropped it can.
  dbc = Connect(ConnectText(file));
  // [t] finds the sheet T, whose header cell is not empty, so it counts as holding a table. The
  // reconnection makes this run against the sheet as read from the file.
  EXPECT_EQ(Exec(dbc, "CREATE TABLE [t] ([D] char(255))").substr(0, 5), "42S01");
  ASSERT_TRUE(Disconnect(dbc));

  EXPECT_EQ(workbookpeek::SheetNames(file), (std::vector<std::string>{"S", "T"}));
  // Both sheets are read from the file written by one close. Row 1 is the header, so the third
  // data row is row 4.
  EXPECT_EQ(workbookpeek::SheetCells(file, "S"),
            (std::map<std::string, std::string>{
                {"A1", "A"}, {"B1", "B"}, {"A2", "1"}, {"B2", "x"}, {"A3", "2"}, {"B3", "y"}, {"A4", "1"}, {"B4", "new"}}));

  dbc = Connect(ConnectText(file));
  ASSERT_EQ(Exec(dbc, "DROP TABLE [S$A1:IV65536]"), "");
  // A dropped table leaves its sheet in the book, so SELECT still succeeds and gives a header
  // without columns and no rows, rather than state 42S02.
  EXPECT_EQ(Query(dbc, "SELECT * FROM [S$A1:IV65536]"), (std::vector<std::vector<std::string>>{{}}));
  ASSERT_EQ(Exec(dbc, "CREATE TABLE [S$A1:IV65536] ([N] char(255))"), "");
  ASSERT_TRUE(Disconnect(dbc));
  EXPECT_EQ(workbookpeek::SheetCells(file, "S"), (std::map<std::string, std::string>{{"A1", "N"}}));
  // The close writes the whole book again, so the untouched sheet T has to come through with its
  // cells intact.
  EXPECT_EQ(workbookpeek::SheetCells(file, "T"), (std::map<std::string, std::string>{{"A1", "C"}, {"A2", "c"}}));
}

TEST_F(WorkbookDriver, RefusesWhatItDoesNotUnderstand) {
  const std::string file = Path("book.xls");
  MakeBook(file, {{"1", "x"}});
  struct Case {
    const char* sql;
    const char* state;
  } cases[] = {
      {"DELETE FROM [S]", "42000"},
      {"SELECT A FROM [S$A1:IV65536]", "42000"},
      {"SELECT * FROM [S]", "42000"},              // the range is part of the form
      {"SELECT * FROM [S$A1:IV100]", "42000"},
      {"SELECT * FROM [S$A1:IV65536] WHERE", "42000"},
      {"SELECT * FROM [Nope$A1:IV65536]", "42S02"},
      {"DROP TABLE [S]", "42000"},
      {"CREATE TABLE [U] ([a] int)", "42000"},
      {"CREATE TABLE [U] ([a] char(256))", "42000"},
      {"CREATE TABLE [U] ([a] char(9), [A] char(9))", "42S21"},
      {"CREATE TABLE [U] ([] char(9))", "42000"},
      {"CREATE TABLE [a:b] ([x] char(9))", "42000"},
      {"CREATE TABLE [abcdefghijklmnopqrstuvwxyz123456] ([x] char(9))", "42000"},  // 32 characters
      {"INSERT INTO [S] ([A]) VALUES ('1')", "42000"},
      {"INSERT INTO [S$A1:IV0] ([A]) VALUES ('1')", "42000"},
      {"INSERT INTO [S$A1:IV65537] ([A]) VALUES ('1')", "42000"},
      {"INSERT INTO [S$A1:IV2] ([A], [B]) VALUES ('1')", "21S01"},
      {"INSERT INTO [S$A1:IV2] ([Z]) VALUES ('1')", "42S22"},
      {"INSERT INTO [S$A1:IV2] ([A], [a]) VALUES ('1', '2')", "42S21"},
      {"INSERT INTO [S$A1:IV2] ([A]) VALUES ('it's')", "42000"},  // an unescaped quote
      {"INSERT INTO [S$A1:IV2] ([A]) VALUES ('open)", "42000"},
      {"UPDATE [S] SET [A]='1'", "42000"},
      {"UPDATE [S] SET [A]='1' WHERE ()", "42000"},
      {"UPDATE [S] SET WHERE ([A]='1')", "42000"},
      {"UPDATE [S$A1:IV65536] SET [A]='1' WHERE ([A]='1')", "42000"},
      {"UPDATE [S] SET [Q]='1' WHERE ([A]='1')", "42S22"},
      {"SELECT * FROM [S$A1:IV65536];", "42000"},
  };
  // A new connection for each case keeps the cases apart, since a failed statement marks its
  // connection for good.
  for (const auto& c : cases) {
    HDBC dbc = Connect(ConnectText(file));
    ASSERT_NE(dbc, nullptr);
    // The first five characters of the returned text are the state; the wording of the message is
    // left free.
    EXPECT_EQ(Exec(dbc, c.sql).substr(0, 5), c.state) << c.sql;
    // Had the refused statement changed the book, the connection would be both changed and failed
    // and closing it would return false. A true result thus proves that the book was left alone.
    EXPECT_TRUE(Disconnect(dbc)) << c.sql;  // nothing was changed
  }
  // A cell holds at most 32,767 characters.
  HDBC dbc = Connect(ConnectText(file));
  // One text lies exactly on the limit and the other one character above it, so a comparison that
  // is off by one fails either way.
  std::string fits(32767, 'w'), tooLong(32768, 'w');
  EXPECT_EQ(Exec(dbc, "INSERT INTO [S$A1:IV2] ([A]) VALUES ('" + fits + "')"), "");
  EXPECT_EQ(Exec(dbc, "INSERT INTO [S$A1:IV2] ([A]) VALUES ('" + tooLong + "')").substr(0, 5), "22001");
  // The result is not checked: one insert changed the book and the next failed, so this close
  // refuses to write and the file keeps its single data row.
  Disconnect(dbc);
  // 256 columns at most.
  std::string columns;
  // Builds "[c0] char(255), [c1] char(255), ..." up to c255, which is exactly 256 columns; [last]
  // then makes 257.
  for (int i = 0; i < 256; ++i) columns += (i ? ", [c" : "[c") + std::to_string(i) + "] char(255)";
  dbc = Connect(ConnectText(file));
  EXPECT_EQ(Exec(dbc, "CREATE TABLE [Wide] (" + columns + ", [last] char(255))").substr(0, 5), "HY000");
  // This works on the same connection because the refused statement had not added a sheet named
  // Wide; the count is checked before the book is touched.
  EXPECT_EQ(Exec(dbc, "CREATE TABLE [Wide] (" + columns + ")"), "");
  Disconnect(dbc);
}

TEST_F(WorkbookDriver, TextsSurviveTheFileWhateverTheyHold) {
  const std::string file = Path("texts.xls");
  // Left unescaped in the file, "_x0041_" would be read back as "A" and "x_x005F_y" as "x_y". None
  // of the texts holds a single quote, so they can be put into a literal as they are.
  const std::vector<std::string> texts = {
      "_x0041_",           // looks like the file's own escape form
      "a\x01z",            // a control character
      "line\r\nnext",      // line ends
      "  spaced  ",        // blanks at both ends
      "<&>\"",             // XML's own characters
      "中文，全角",        // GBK
      "x_x005F_y",
  };
  HDBC dbc = Connect(ConnectText(file));
  ASSERT_EQ(Exec(dbc, "CREATE TABLE [S] ([T] char(255))"), "");
  // Each insert names the same range and still adds a new row, so text i becomes data row i.
  for (const auto& t : texts) ASSERT_EQ(Exec(dbc, "INSERT INTO [S$A1:IV1] ([T]) VALUES ('" + t + "')"), "") << t;
  ASSERT_TRUE(Disconnect(dbc));
  dbc = Connect(ConnectText(file));
  auto table = Query(dbc, "SELECT * FROM [S$A1:IV65536]");
  Disconnect(dbc);
  // The extra row is the header. This must stop the test on a mismatch, because the loop below
  // indexes the table by the number of texts.
  ASSERT_EQ(table.size(), texts.size() + 1);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(table[i + 1][0], texts[i]) << i;
}

TEST_F(WorkbookDriver, AFailedStatementKeepsTheFileAsItWas) {
  const std::string file = Path("book.xls");
  MakeBook(file, {{"1", "x"}, {"2", "y"}});
  const std::string before = FileBytes(file);
  // A rewrite as the spreadsheet class does it, refused half-way.
  HDBC dbc = Connect(ConnectText(file));
  // The first three statements succeed and change the book in memory, so by the time the fourth
  // fails the old table is already gone there. The file must not see any of this.
  ASSERT_EQ(Exec(dbc, "DROP TABLE [S$A1:IV65536]"), "");
  ASSERT_EQ(Exec(dbc, "CREATE TABLE [S$A1:IV65536] ([A] char(255), [B] char(255))"), "");
  ASSERT_EQ(Exec(dbc, "INSERT INTO [S$A1:IV1] ([A], [B]) VALUES ('1', 'x')"), "");
  EXPECT_EQ(Exec(dbc, "INSERT INTO [S$A1:IV2] ([A], [B]) VALUES ('" + std::string(40000, 'q') + "', 'y')").substr(0, 5),
            "22001");
  std::string diagnostic;
  EXPECT_FALSE(Disconnect(dbc, &diagnostic));
  EXPECT_NE(diagnostic.find("was not written: a statement on this connection failed"), std::string::npos) << diagnostic;
  // The bytes are compared, not the cells, so even a rewrite with equal contents would be noticed.
  EXPECT_EQ(FileBytes(file), before);
  // A failed statement on a connection that changed nothing closes quietly.
  dbc = Connect(ConnectText(file));
  // The connection is now failed but unchanged: there is nothing to lose, so the close has nothing
  // to report.
  EXPECT_NE(Exec(dbc, "SELECT * FROM [Nope$A1:IV65536]"), "");
  EXPECT_TRUE(Disconnect(dbc));
}

TEST_F(WorkbookDriver, AFailedWriteKeepsTheFileAsItWas) {
  const std::string file = Path("book.xls");
  MakeBook(file, {{"1", "x"}});
  const std::string before = FileBytes(file);
  HDBC dbc = Connect(ConnectText(file));
  // 30,000 characters are below the cell limit, so the statement succeeds and the failure has to
  // come from writing the file at the close.
  ASSERT_EQ(Exec(dbc, "INSERT INTO [S$A1:IV2] ([A]) VALUES ('" + std::string(30000, 'q') + "')"), "");
  std::string diagnostic;
  {
    // The limit is held for this block alone, so that the close runs under it and the checks after
    // it do not.
    storetest::FileSizeLimit limit(2000);
    EXPECT_FALSE(Disconnect(dbc, &diagnostic));
  }
  EXPECT_NE(diagnostic.find("could not be written"), std::string::npos) << diagnostic;
  EXPECT_EQ(FileBytes(file), before);
  // The writer works in a temporary file beside the book, so a failed write must also remove that
  // file from the folder.
  for (const auto& entry : std::filesystem::directory_iterator(root_))
    EXPECT_EQ(entry.path().filename(), "book.xls") << "a temporary was left behind";
}

TEST_F(WorkbookDriver, OpensOnlyWorkbooks) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"text.xls", "姓名,编号\r\n张三,1\r\n", "is not a workbook"},
      {"empty.xls", "", "is not a workbook"},
      {"zip.xls", std::string("PK\x05\x06", 4) + std::string(18, '\0'), "is not a workbook"},  // an empty zip
  };
  for (const auto& c : cases) {
    const std::string file = Path(c.name);
    odbctest::WriteBytes(file, c.bytes);
    std::string diagnostic;
    EXPECT_EQ(Connect(ConnectText(file), &diagnostic), nullptr) << c.name;
    EXPECT_NE(diagnostic.find(c.says), std::string::npos) << diagnostic;
    // Refusing a file must not alter it, whatever it holds.
    EXPECT_EQ(FileBytes(file), c.bytes) << c.name;
  }
  std::string diagnostic;
  // The text is put together by hand to give DBQ without CREATE_DB; with CREATE_DB a missing file
  // would be accepted as an empty book.
  EXPECT_EQ(Connect("DRIVER={" + std::string(platform::odbc::workbook::kDriverName) + "};DBQ=" + Path("none.xls"),
                    &diagnostic),
            nullptr);
  EXPECT_NE(diagnostic.find("does not exist"), std::string::npos) << diagnostic;
  EXPECT_FALSE(std::filesystem::exists(Path("none.xls")));
  // This is refused while the connection text is checked, before the file is looked for.
  EXPECT_EQ(Connect("DRIVER={" + std::string(platform::odbc::workbook::kDriverName) +
                        "};FIRSTROWHASNAMES=0;CREATE_DB=" + Path("x.xls"),
                    &diagnostic),
            nullptr);
  EXPECT_NE(diagnostic.find("FIRSTROWHASNAMES=1"), std::string::npos) << diagnostic;
}

// Books made by another writer: at the row limit, beyond it, numbers.
TEST_F(WorkbookDriver, HoldsTheRangeLimits) {
  // The library counts rows and columns from 0, while rows here is a count that includes the
  // header. The text "end" in the last cell is what gives the sheet its size.
  auto writeBook = [](const std::string& file, lxw_row_t rows, lxw_col_t lastColumn) {
    lxw_workbook* wb = workbook_new(file.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "S");
    worksheet_write_string(ws, 0, 0, "A", nullptr);
    worksheet_write_number(ws, 1, 0, 1.5, nullptr);
    worksheet_write_string(ws, rows - 1, lastColumn, "end", nullptr);
    return workbook_close(wb) == LXW_NO_ERROR;
  };
  const std::string full = Path("full.xls");
  ASSERT_TRUE(writeBook(full, 65536, 0));
  HDBC dbc = Connect(ConnectText(full));
  ASSERT_NE(dbc, nullptr);
  auto table = Query(dbc, "SELECT * FROM [S$A1:IV65536]");
  // The rows between the number and "end" hold nothing, but they are returned as empty rows, so
  // positions in the result match those in the sheet.
  ASSERT_EQ(table.size(), 65536u);
  EXPECT_EQ(table[1][0], "1.5");  // a number, as its text
  EXPECT_EQ(table[65535][0], "end");
  // The header counts towards the 65,536 rows, so the sheet is full with 65,535 rows below it.
  EXPECT_EQ(Exec(dbc, "INSERT INTO [S$A1:IV65536] ([A]) VALUES ('more')").substr(0, 5), "HY000");
  Disconnect(dbc);

  // Each pair breaks one limit by one: 65,537 rows in the first column, then column index 256, the
  // 257th, in a sheet of two rows.
  for (auto [rows, column] : {std::pair<lxw_row_t, lxw_col_t>{65537, 0}, {2, 256}}) {
    const std::string file = Path("large.xls");
    ASSERT_TRUE(writeBook(file, rows, column));
    const std::string before = FileBytes(file);
    std::string diagnostic;
    EXPECT_EQ(Connect(ConnectText(file), &diagnostic), nullptr);
    EXPECT_NE(diagnostic.find("larger than 256 columns by 65,536 rows"), std::string::npos) << diagnostic;
    EXPECT_EQ(FileBytes(file), before);
  }
}

}  // namespace
