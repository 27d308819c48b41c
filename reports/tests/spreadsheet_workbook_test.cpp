// CSpreadSheet on workbooks: the files it writes (opened here by an
// independent reader), several sheets, the backup sheet, deleting and
// updating, the header rules, conversion to and from text files, and the
// files it must leave alone.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "controls/list_helpers.h"
#include "platform/base/codepage.h"
#include "platform/kernel/paths.h"
#include "platform/odbc/tests/workbook_peek.h"
#include "platform/odbc/workbook_driver.h"
#include "reports/tests/spreadsheet_fixture.h"

namespace {

using platform::GbkToUtf8;
using spreadsheettest::AllRows;
using spreadsheettest::Fields;
using spreadsheettest::Row;
using spreadsheettest::Table;
using Cells = std::map<std::string, std::string>;

// Tests that need an existing table start from Sample() and then open the same path with a
// CSpreadSheet of their own, so what they see has come through the file. Sample() returns a value,
// so it checks with EXPECT_*: gtest's ASSERT_* can only be used in functions that return void.
class WorkbookSpreadsheet : public spreadsheettest::ScratchFolder {
 protected:
  // Sheet "Orders" with a header and two rows, written.
  std::string Sample() {
    std::string file = Path("orders.xls");
    CSpreadSheet sheet(file.c_str(), "Orders", false);
    // The three additions wait in memory until Commit() writes them together; the object is gone
    // before the caller opens the path.
    sheet.BeginTransaction();
    EXPECT_TRUE(sheet.AddHeaders(Fields({"No", "Name", "Tel"})));
    EXPECT_TRUE(sheet.AddRow(Fields({"1", "Tom", "555"})));
    EXPECT_TRUE(sheet.AddRow(Fields({"2", "Ann", "666"})));
    EXPECT_TRUE(sheet.Commit()) << sheet.LastError().GetString();
    return file;
  }
};

TEST_F(WorkbookSpreadsheet, ANameEndingInXlsSelectsTheWorkbookDriver) {
  EXPECT_STREQ(FindExcelDriverName(), platform::odbc::workbook::kDriverName);
  // The ending is compared without regard to case and must be the last characters: BOOK.XLS is a
  // workbook, book.xlsx a text file. For a text file the second argument is the separator, here a
  // comma, where a workbook takes its sheet name.
  CSpreadSheet upper(Path("BOOK.XLS").c_str(), "S", false);
  EXPECT_TRUE(upper.IsWorkbook());
  EXPECT_STREQ(upper.DriverName(), platform::odbc::workbook::kDriverName);
  CSpreadSheet text(Path("book.xlsx").c_str(), ",", false);
  EXPECT_FALSE(text.IsWorkbook());

  // The program names its files in Windows form.
  const std::string windowsName = platform::WindowsPath(Path("export.xls"));
  // Checks the premise: unless the name really is in Windows form, the lines below say nothing
  // about such names. The cells are then read through the plain path, which shows that both names
  // lead to one file.
  ASSERT_EQ(windowsName.substr(0, 3), "Z:\\");
  CSpreadSheet exported(windowsName.c_str(), "S", false);
  ASSERT_TRUE(exported.AddHeaders(Fields({"A"}))) << exported.LastError().GetString();
  EXPECT_EQ(workbookpeek::SheetCells(Path("export.xls"), "S"), (Cells{{"A1", "A"}}));
}

// The values are ones that careless handling damages: "007" loses its zeros if taken for a number,
// a quote can end an SQL string early, and a ']' can end a bracketed column name, even as the
// second byte of a GBK character.
TEST_F(WorkbookSpreadsheet, ACommittedTableIsInTheFileAndReadsBack) {
  const std::string file = Path("new.xls");
  const Table table = {
      {"编号", "姓名", "备注]"},
      {"007", "张三", "O'Brien's"},
      {"8", "誡蕓", "it''s"},  // 誡 ends in the byte of ']'
  };
  {
    CSpreadSheet sheet(file.c_str(), "客户", false);
    EXPECT_FALSE(sheet.HasHeader());
    sheet.BeginTransaction();
    ASSERT_TRUE(sheet.AddHeaders(Fields({table[0][0].c_str(), table[0][1].c_str(), table[0][2].c_str()})));
    for (size_t r = 1; r < table.size(); ++r)
      ASSERT_TRUE(sheet.AddRow(Fields({table[r][0].c_str(), table[r][1].c_str(), table[r][2].c_str()})));
    // Inside a transaction not even the new file itself may appear before Commit().
    EXPECT_FALSE(Exists(file));
    ASSERT_TRUE(sheet.Commit()) << sheet.LastError().GetString();
    EXPECT_TRUE(sheet.HasHeader());
  }
  // Row and column indexes become cell names, so r = 1, c = 2 gives "C2" with O'Brien's. The
  // reader returns UTF-8 while the sheet is given GBK, hence the conversion of the values and the
  // sheet name.
  Cells expected;
  const char* columns = "ABC";
  for (size_t r = 0; r < table.size(); ++r)
    for (size_t c = 0; c < 3; ++c)
      expected[std::string(1, columns[c]) + std::to_string(r + 1)] = GbkToUtf8(table[r][c]);
  EXPECT_EQ(workbookpeek::SheetCells(file, GbkToUtf8("客户")), expected);

  // A fresh object has nothing but the file to read from. The header counts as the first row, so
  // the result compares with the whole table.
  CSpreadSheet again(file.c_str(), "客户", false);
  EXPECT_TRUE(again.HasHeader());
  EXPECT_EQ(again.ColumnCount(), 3);
  EXPECT_EQ(AllRows(again), table);
}

// The steps build on one another in one file, so their order matters: later row numbers count on
// the rows added earlier.
TEST_F(WorkbookSpreadsheet, SheetsBackupDeletingAndUpdating) {
  const std::string file = Sample();
  // A second sheet keeps the first.
  {
    CSpreadSheet second(file.c_str(), "Staff", false);
    ASSERT_TRUE(second.AddHeaders(Fields({"Who"})));
    ASSERT_TRUE(second.AddRow(Fields({"Li"})));
  }
  EXPECT_EQ(workbookpeek::SheetNames(file), (std::vector<std::string>{"Orders", "Staff"}));
  // A header and two rows of three cells: 3 x 3 = 9.
  EXPECT_EQ(workbookpeek::SheetCells(file, "Orders").size(), 9u);

  // The backup sheet, made again at each opening that asks for it.
  {
    CSpreadSheet withBackup(file.c_str(), "Orders", true);
    EXPECT_TRUE(withBackup.KeepsBackup()) << withBackup.LastError().GetString();
    ASSERT_TRUE(withBackup.AddRow(Fields({"3", "Eve", "777"})));
  }
  {
    // Eve was added after the first backup had been made, so only a backup made anew at this
    // opening can hold her in B4; the old one ended at row 3.
    CSpreadSheet withBackup(file.c_str(), "Orders", true);
    EXPECT_TRUE(withBackup.KeepsBackup()) << withBackup.LastError().GetString();
  }
  EXPECT_EQ(workbookpeek::SheetNames(file), (std::vector<std::string>{"Orders", "Staff", "CSpreadSheetBackup"}));
  EXPECT_EQ(workbookpeek::SheetCells(file, "CSpreadSheetBackup"), workbookpeek::SheetCells(file, "Orders"));
  EXPECT_EQ(workbookpeek::SheetCells(file, "CSpreadSheetBackup").at("B4"), "Eve");

  // UpdateRows changes exactly the rows whose every field matches, the
  // last one included.
  CSpreadSheet sheet(file.c_str(), "Orders", false);
  // Shares two of its three fields with the row to be changed. The new values come first in
  // UpdateRows and the conditions second, so the row ending in 555 becomes 123 while 999 stays.
  ASSERT_TRUE(sheet.AddRow(Fields({"1", "Tom", "999"})));
  ASSERT_TRUE(sheet.UpdateRows(Fields({"1", "Tom", "123"}), Fields({"1", "Tom", "555"})));
  EXPECT_EQ(AllRows(sheet),
            (Table{{"No", "Name", "Tel"}, {"1", "Tom", "123"}, {"2", "Ann", "666"}, {"3", "Eve", "777"}, {"1", "Tom", "999"}}));
  ASSERT_TRUE(sheet.UpdateRows(Fields({"x", "it's", "y"}), Fields({"3", "Eve", "777"})));
  CString cell;
  // Column first, then row, both from 1 with the header as row 1: Tom is row 2, Ann 3 and the
  // changed row 4.
  ASSERT_TRUE(sheet.ReadCell(cell, 2, 4));
  EXPECT_STREQ(cell, "it's");
  // Without conditions nothing says which rows are meant. The call has to fail, and the driver's
  // own message has to reach LastError().
  CStringArray noConditions;
  EXPECT_FALSE(sheet.UpdateRows(Fields({"a"}), noConditions));  // refused by the driver
  EXPECT_NE(sheet.LastError().Find("Syntax error"), -1) << sheet.LastError().GetString();

  // DeleteSheet empties the sheet; the other sheets stay.
  ASSERT_TRUE(sheet.DeleteSheet());
  // The header goes too, which is why AddHeaders() below can start a table with a different field.
  EXPECT_EQ(sheet.RowCount(), 0);
  EXPECT_TRUE(workbookpeek::SheetCells(file, "Orders").empty());
  EXPECT_EQ(workbookpeek::SheetCells(file, "Staff"), (Cells{{"A1", "Who"}, {"A2", "Li"}}));
  // And the emptied sheet takes a new table.
  ASSERT_TRUE(sheet.AddHeaders(Fields({"New"})));
  EXPECT_EQ(workbookpeek::SheetCells(file, "Orders"), (Cells{{"A1", "New"}}));
}

TEST_F(WorkbookSpreadsheet, TheHeaderRules) {
  const std::string file = Sample();
  CSpreadSheet sheet(file.c_str(), "Orders", false);
  struct Case {
    const char* what;
    // The changes run one after another on one sheet, captured by reference, so a refused change
    // that left something behind could disturb the next case. Field names are compared without
    // regard to case, as "name" with "Name", and the message repeats the new spelling.
    std::function<bool()> change;
    const char* error;
  } refused[] = {
      {"a header field twice", [&] { return sheet.AddHeaders(Fields({"Fax", "name"})); },
       "Duplicate header row field:name\n"},
      {"a new header row with a field twice", [&] { return sheet.AddRow(Fields({"A", "B", "a"}), 1, true); },
       "Duplicate header row field:a\n"},
      {"a narrower header row", [&] { return sheet.AddRow(Fields({"A", "B"}), 1, true); },
       "Number of columns in new header row cannot be less than the number of columns in previous header row"},
      {"a row wider than the header", [&] { return sheet.AddRow(Fields({"1", "2", "3", "4"})); },
       "Number of columns to be added cannot be greater than the number of fields\n"},
      {"a cell two columns beyond the header", [&] { return sheet.AddCell("x", 5, 1); },
       "Cell column to be added cannot be greater than the number of fields\n"},
      {"a data cell beyond the header", [&] { return sheet.AddCell("x", 4, 2); },
       "Cell column to be added cannot be greater than the number of fields\n"},
      {"a header cell equal to another", [&] { return sheet.AddCell("No", 4, 1); },
       "Duplicate header row field:No\n"},
  };
  // Seven refusals must leave the file the same byte for byte, and the table in memory at its
  // header and two rows.
  const std::string before = Bytes(file);
  for (const auto& c : refused) {
    EXPECT_FALSE(c.change()) << c.what;
    EXPECT_STREQ(sheet.LastError(), c.error) << c.what;
  }
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(sheet.RowCount(), 3);

  // A cell one column beyond the header makes a new header field; a short
  // row gets empty cells for the rest.
  ASSERT_TRUE(sheet.AddCell("Fax", 4, 1)) << sheet.LastError().GetString();
  // One value for a header that now has four fields. It lands in row 4, after the header and the
  // two rows of the sample.
  ASSERT_TRUE(sheet.AddRow(Fields({"9"})));
  EXPECT_EQ(workbookpeek::SheetCells(file, "Orders").at("D1"), "Fax");
  EXPECT_EQ(workbookpeek::SheetCells(file, "Orders").at("A4"), "9");

  // Without a header no row may be added.
  CSpreadSheet empty(file.c_str(), "Blank", false);
  EXPECT_FALSE(empty.AddRow(Fields({"1"}), 2));
  EXPECT_STREQ(empty.LastError(), "No header row. Add header row first\n");
  EXPECT_FALSE(empty.AddCell("1", 1, 3));
  EXPECT_STREQ(empty.LastError(), "No header row. Add header row first\n");
}

TEST_F(WorkbookSpreadsheet, ConvertsToATextFileAndBack) {
  const std::string file = Sample();
  // Convert() writes the other kind of file under the same base name. A workbook is given the
  // separator for the new text file, a text file the name of the new sheet.
  CSpreadSheet book(file.c_str(), "Orders", false);
  ASSERT_TRUE(book.Convert(";")) << book.LastError().GetString();
  const std::string csv = Path("orders.csv");
  EXPECT_EQ(Bytes(csv), "\"No\";\"Name\";\"Tel\"\r\n\"1\";\"Tom\";\"555\"\r\n\"2\";\"Ann\";\"666\"\r\n");
  // The target now holds a table: a second conversion is refused.
  EXPECT_FALSE(book.Convert(";"));

  // With the old workbook gone, what `back` reads can only come from this conversion.
  std::filesystem::remove(file);
  CSpreadSheet text(csv.c_str(), ";", false);
  ASSERT_TRUE(text.Convert("Back")) << text.LastError().GetString();
  CSpreadSheet back(file.c_str(), "Back", false);
  EXPECT_EQ(AllRows(back), AllRows(text));

  // Repeated header fields become the column numbers.
  const std::string repeated = Path("repeated.txt");
  // One repeated name replaces the whole header: a, b, a becomes 1, 2, 3, the unique b included.
  // The data row holds the same digits and passes through unchanged.
  Write(repeated, "a\tb\ta\r\n1\t2\t3\r\n");
  CSpreadSheet source(repeated.c_str(), "\t", false);
  ASSERT_TRUE(source.Convert("R")) << source.LastError().GetString();
  CSpreadSheet numbered(Path("repeated.xls").c_str(), "R", false);
  EXPECT_EQ(AllRows(numbered), (Table{{"1", "2", "3"}, {"1", "2", "3"}}));
}

TEST_F(WorkbookSpreadsheet, LeavesAFileThatIsNotAWorkbookAlone) {
  const std::string file = Path("text.xls");
  const std::string bytes = "\"Name\",\"Tel\"\r\n\"Tom\",\"555\"\r\n";
  Write(file, bytes);
  // Asks for a backup sheet too, so that opening alone would be a reason to write. The failure
  // shows in LastError() and an empty table, and the object can still be called.
  CSpreadSheet sheet(file.c_str(), "Sheet1", true);
  EXPECT_NE(sheet.LastError().Find("is not a workbook"), -1) << sheet.LastError().GetString();
  EXPECT_EQ(sheet.RowCount(), 0);
  EXPECT_FALSE(sheet.AddHeaders(Fields({"A"})));
  EXPECT_FALSE(sheet.DeleteSheet());
  EXPECT_NE(sheet.LastError().Find("is not a workbook"), -1) << sheet.LastError().GetString();
  EXPECT_EQ(Bytes(file), bytes);
}

TEST_F(WorkbookSpreadsheet, ACommitThatFailsPartWayLeavesTheFileAsItWas) {
  const std::string file = Sample();
  const std::string before = Bytes(file);
  CSpreadSheet sheet(file.c_str(), "Orders", false);
  sheet.BeginTransaction();
  // The row is accepted in memory; its 40,000 characters exceed the limit of 32,767 only when
  // Commit() writes it. The valid row after it has to stay out of the file as well.
  ASSERT_TRUE(sheet.AddRow(Fields({"3", std::string(40000, 'x').c_str(), "1"})));  // more than a cell holds
  ASSERT_TRUE(sheet.AddRow(Fields({"4", "after", "2"})));
  EXPECT_FALSE(sheet.Commit());
  EXPECT_NE(sheet.LastError().Find("32,767 characters"), -1) << sheet.LastError().GetString();
  // The transaction stays open, so the caller can correct the data and commit again without
  // entering the rows anew.
  EXPECT_TRUE(sheet.InTransaction());
  EXPECT_EQ(Bytes(file), before);
  // The table in memory is still whole; mending the cell lets it through.
  ASSERT_TRUE(sheet.AddCell("Eve", 2, 4));
  ASSERT_TRUE(sheet.Commit()) << sheet.LastError().GetString();
  Cells cells = workbookpeek::SheetCells(file, "Orders");
  EXPECT_EQ(cells.at("B4"), "Eve");
  EXPECT_EQ(cells.at("B5"), "after");
}

}  // namespace
