// CSpreadSheet on delimited text files: splitting lines, reading rows,
// columns and cells, column letters, writing at once and in transactions,
// the backup, and tables that come back as they were written.
#include <gtest/gtest.h>

#include <functional>

#include "reports/tests/spreadsheet_fixture.h"

namespace {

using spreadsheettest::AllRows;
using spreadsheettest::Fields;
using spreadsheettest::Row;
using spreadsheettest::Table;
using spreadsheettest::ToRow;

// The tests open a CSpreadSheet on a small text file in the scratch folder, read or change it, and
// compare the parsed rows or the raw bytes on disk. Outside a transaction a change reaches the
// file at once; inside one it stays in memory until Commit, and Rollback loads the file again.
// Rows and columns count from 1, the header being row 1, and a row number of 0 means the current
// row when reading.
class TextSpreadsheet : public spreadsheettest::ScratchFolder {
 protected:
  // A file of a header and three rows, separator ",".
  std::string Sample() {
    // The last row has two fields under a header of three; the short-row checks depend on that.
    std::string file = Path("sample.csv");
    Write(file,
          "\"Name\",\"Age\",\"City\"\r\n"
          "\"Tom\",\"30\",\"Rome, Italy\"\r\n"  // quoted: split at each quote-comma-quote only
          "Ann,41,Oslo\r\n"                     // unquoted: at every comma
          "\"Bob\",\"7\"\n");                    // a plain LF ends a line too
    return file;
  }
};

TEST_F(TextSpreadsheet, SplitsQuotedAndPlainLinesAndTakesTheHeader) {
  CSpreadSheet sheet(Sample().c_str(), ",", false);
  EXPECT_FALSE(sheet.IsWorkbook());
  EXPECT_TRUE(sheet.HasHeader());
  // The header counts as a row: one header and three data rows.
  EXPECT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(sheet.ColumnCount(), 3);
  EXPECT_EQ(ToRow(sheet.HeaderFields()), (Row{"Name", "Age", "City"}));
  EXPECT_EQ(AllRows(sheet), (Table{{"Name", "Age", "City"}, {"Tom", "30", "Rome, Italy"}, {"Ann", "41", "Oslo"}, {"Bob", "7"}}));
}

TEST_F(TextSpreadsheet, ReadsRowsColumnsAndCells) {
  CSpreadSheet sheet(Sample().c_str(), ",", false);
  CStringArray fields;
  // Beyond the last row.
  EXPECT_FALSE(sheet.ReadRow(fields, sheet.RowCount() + 1));
  EXPECT_STREQ(sheet.LastError(), "Desired row is greater than total number of rows in spreadsheet\n");
  // Row 0 reads the current row and moves on.
  ASSERT_TRUE(sheet.ReadRow(fields, 2));
  // Reading row 2 left the current row at 3, so this returns Ann and the next call Bob.
  ASSERT_TRUE(sheet.ReadRow(fields, 0));
  EXPECT_EQ(ToRow(fields), (Row{"Ann", "41", "Oslo"}));
  ASSERT_TRUE(sheet.ReadRow(fields, 0));
  EXPECT_EQ(ToRow(fields), (Row{"Bob", "7"}));
  // One past the last of four rows, which is why the next read of the current row fails.
  EXPECT_EQ(sheet.CurrentRow(), 5);
  EXPECT_FALSE(sheet.ReadRow(fields, 0));

  sheet.ReadRow(fields, 2);  // current row 3
  CStringArray column;
  // Reading a column visits all rows but must leave the current row at 3, as checked below.
  ASSERT_TRUE(sheet.ReadColumn(column, 3));
  EXPECT_EQ(ToRow(column), (Row{"City", "Rome, Italy", "Oslo", ""}));  // a short row gives an empty text
  ASSERT_TRUE(sheet.ReadColumn(column, "Age", false));
  EXPECT_EQ(ToRow(column), (Row{"Age", "30", "41", "7"}));
  EXPECT_EQ(sheet.CurrentRow(), 3);
  CString cell;
  // The column comes before the row here: column 1 of row 4.
  ASSERT_TRUE(sheet.ReadCell(cell, 1, 4));
  EXPECT_STREQ(cell, "Bob");
  // The failed read also empties the cell text, so "Bob" from the call before does not linger.
  EXPECT_FALSE(sheet.ReadCell(cell, 3, 4));  // a short row
  EXPECT_STREQ(cell, "");
  // Letter b is column 2 and the current row is 3, hence Ann's 41. Unlike ReadRow with row 0, this
  // does not move on to the next row.
  ASSERT_TRUE(sheet.ReadCell(cell, "b", true));  // row 0: the current row
  EXPECT_STREQ(cell, "41");
  EXPECT_EQ(sheet.CurrentRow(), 3);
  // Row 9 of 4. ReadCell reports its own message in place of the one ReadRow gives for a row
  // beyond the end.
  EXPECT_FALSE(sheet.ReadCell(cell, 1, 9));
  EXPECT_STREQ(sheet.LastError(), "Error reading row\n");

  // Column 0, in each of its forms.
  EXPECT_FALSE(sheet.ReadColumn(column, 0));
  EXPECT_STREQ(sheet.LastError(), "Column cannot be zero\n");
  EXPECT_FALSE(sheet.ReadCell(cell, 0, 1));
  EXPECT_STREQ(sheet.LastError(), "Column cannot be zero\n");
  EXPECT_FALSE(sheet.AddCell("x", 0, 1));
  EXPECT_STREQ(sheet.LastError(), "Column cannot be zero\n");
}

TEST_F(TextSpreadsheet, ColumnNamesAndLetters) {
  CSpreadSheet sheet(Sample().c_str(), ",", false);
  // Letters count in base 26 without a zero digit and ignore case: AA is 1 * 26 + 1 = 27, IV is 9
  // * 26 + 22 = 256, ZZ is 26 * 26 + 26 = 702. Empty text, three letters or a digit give 0. Header
  // names must match in case, so City is 3 and city is 0.
  struct Case {
    const char* text;
    bool letters;
    int index;
  } cases[] = {
      {"A", true, 1},     {"B", true, 2},     {"z", true, 26},    {"AA", true, 27}, {"AB", true, 28},
      {"ab", true, 28},   {"IV", true, 256},  {"ZZ", true, 702},  {"", true, 0},    {"ABC", true, 0},
      {"A1", true, 0},    {"Name", false, 1}, {"City", false, 3}, {"city", false, 0}, {"Zip", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sheet.ColumnIndex(c.text, c.letters), c.index) << c.text;
    if (c.index == 0) {
      EXPECT_STREQ(sheet.LastError(), "Invalid field name or column alphabet\n") << c.text;
    }
  }
  // An unknown name fails before the column is looked at.
  CStringArray column;
  // The unknown name resolves to index 0, yet the error stays the one about the name and not
  // "Column cannot be zero".
  EXPECT_FALSE(sheet.ReadColumn(column, "Zip", false));
  EXPECT_STREQ(sheet.LastError(), "Invalid field name or column alphabet\n");
}

TEST_F(TextSpreadsheet, WritesEveryChangeAtOnceWithCrLf) {
  const std::string file = Path("new.csv");
  CSpreadSheet sheet(file.c_str(), ",", false);
  // A missing file leaves an error text but a usable empty sheet; the first change creates the
  // file.
  EXPECT_STREQ(sheet.LastError(), "Error in opening file\n");
  EXPECT_EQ(sheet.RowCount(), 0);

  // The steps run in order on one sheet, so each expected text is the whole file after all changes
  // so far. AddRow without a row appends; with a row it inserts before it, or overwrites it when
  // the last argument is true. Rows added to fill a gap take the header's width: with 2 rows,
  // adding at row 5 first makes rows 3 and 4 of three empty fields, while the new row keeps its
  // single field.
  struct Step {
    const char* what;
    // The call is deferred, so a row computed from RowCount() uses the count at that step and not
    // the one when the table is built.
    std::function<bool()> change;
    // In the step for row 8 the sheet has 6 rows: row 7 is added empty and row 8 gets "far" in
    // column 2 of three. Changing the headers afterwards leaves the width of the data rows alone.
    const char* bytes;
  } steps[] = {
      {"header", [&] { return sheet.AddHeaders(Fields({"A", "B", "C"})); }, "\"A\",\"B\",\"C\"\r\n"},
      {"append", [&] { return sheet.AddRow(Fields({"1", "2", "3"})); }, "\"A\",\"B\",\"C\"\r\n\"1\",\"2\",\"3\"\r\n"},
      {"two rows of empty fields first",
       [&] { return sheet.AddRow(Fields({"x"}), sheet.RowCount() + 3); },
       "\"A\",\"B\",\"C\"\r\n\"1\",\"2\",\"3\"\r\n\"\",\"\",\"\"\r\n\"\",\"\",\"\"\r\n\"x\"\r\n"},
      {"replace", [&] { return sheet.AddRow(Fields({"r"}), 3, true); },
       "\"A\",\"B\",\"C\"\r\n\"1\",\"2\",\"3\"\r\n\"r\"\r\n\"\",\"\",\"\"\r\n\"x\"\r\n"},
      {"insert before", [&] { return sheet.AddRow(Fields({"i", "j"}), 2); },
       "\"A\",\"B\",\"C\"\r\n\"i\",\"j\"\r\n\"1\",\"2\",\"3\"\r\n\"r\"\r\n\"\",\"\",\"\"\r\n\"x\"\r\n"},
      {"a cell grows its row", [&] { return sheet.AddCell("c", 3, 2); },
       "\"A\",\"B\",\"C\"\r\n\"i\",\"j\",\"c\"\r\n\"1\",\"2\",\"3\"\r\n\"r\"\r\n\"\",\"\",\"\"\r\n\"x\"\r\n"},
      {"a cell far below builds the rows up to it", [&] { return sheet.AddCell("far", "B", true, 8); },
       "\"A\",\"B\",\"C\"\r\n\"i\",\"j\",\"c\"\r\n\"1\",\"2\",\"3\"\r\n\"r\"\r\n\"\",\"\",\"\"\r\n\"x\"\r\n"
       "\"\",\"\",\"\"\r\n\"\",\"far\",\"\"\r\n"},
      {"headers appended", [&] { return sheet.AddHeaders(Fields({"D"})); },
       "\"A\",\"B\",\"C\",\"D\"\r\n\"i\",\"j\",\"c\"\r\n\"1\",\"2\",\"3\"\r\n\"r\"\r\n\"\",\"\",\"\"\r\n\"x\"\r\n"
       "\"\",\"\",\"\"\r\n\"\",\"far\",\"\"\r\n"},
      {"headers replaced", [&] { return sheet.AddHeaders(Fields({"P", "Q"}), true); },
       "\"P\",\"Q\"\r\n\"i\",\"j\",\"c\"\r\n\"1\",\"2\",\"3\"\r\n\"r\"\r\n\"\",\"\",\"\"\r\n\"x\"\r\n"
       "\"\",\"\",\"\"\r\n\"\",\"far\",\"\"\r\n"},
      {"deleted", [&] { return sheet.DeleteSheet(); }, ""},
  };
  for (const auto& s : steps) {
    // A failed step stops the test, since the later expectations build on its result.
    ASSERT_TRUE(s.change()) << s.what << ": " << sheet.LastError().GetString();
    EXPECT_EQ(Bytes(file), s.bytes) << s.what;
  }
  // Deleting the sheet empties the file but does not remove it.
  EXPECT_EQ(sheet.RowCount(), 0);
  EXPECT_FALSE(sheet.HasHeader());
  // Nothing but the file itself is left in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(root_)) EXPECT_EQ(entry.path().filename(), "new.csv");
}

TEST_F(TextSpreadsheet, ATransactionWritesAtCommitAndRollbackReloads) {
  const std::string file = Sample();
  const std::string before = Bytes(file);
  CSpreadSheet sheet(file.c_str(), ",", false);
  sheet.BeginTransaction();
  ASSERT_TRUE(sheet.AddRow(Fields({"Eve", "5", "Graz"})));
  ASSERT_TRUE(sheet.AddCell("Paris", 3, 2));
  ASSERT_TRUE(sheet.AddHeaders(Fields({"Zip"})));
  // Three changes are pending in memory and none has touched the disk.
  EXPECT_EQ(Bytes(file), before);
  // Rollback ends the transaction as well as restoring the four rows and the old header, so a new
  // one has to be begun below.
  ASSERT_TRUE(sheet.Rollback());
  EXPECT_FALSE(sheet.InTransaction());
  EXPECT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(ToRow(sheet.HeaderFields()), (Row{"Name", "Age", "City"}));

  sheet.BeginTransaction();
  // The delete is held back too. It clears the rows in memory first, so the commit writes just the
  // new header and row in place of the old four.
  ASSERT_TRUE(sheet.DeleteSheet());
  ASSERT_TRUE(sheet.AddHeaders(Fields({"K"})));
  ASSERT_TRUE(sheet.AddRow(Fields({"v"})));
  EXPECT_EQ(Bytes(file), before);
  ASSERT_TRUE(sheet.Commit());
  EXPECT_FALSE(sheet.InTransaction());
  EXPECT_EQ(Bytes(file), "\"K\"\r\n\"v\"\r\n");

  // Rolling back a file that is gone.
  std::filesystem::remove(file);
  // Rollback depends on the file on disk. When that cannot be read it fails and leaves the sheet
  // empty, dropping the K and v rows it held.
  EXPECT_FALSE(sheet.Rollback());
  EXPECT_STREQ(sheet.LastError(), "Error in returning to previous state\n");
  EXPECT_EQ(sheet.RowCount(), 0);
}

TEST_F(TextSpreadsheet, ABackupIsMadeWhenAskedAndThereIsAHeader) {
  const std::string file = Sample();
  { CSpreadSheet sheet(file.c_str(), ",", true); EXPECT_TRUE(sheet.KeepsBackup()); }
  CSpreadSheet backup((file + ".bak").c_str(), ",", false);
  CSpreadSheet original(file.c_str(), ",", false);
  // Compared as parsed rows, not as bytes.
  EXPECT_EQ(AllRows(backup), AllRows(original));
  // The first 22 bytes are the quoted header of 19, its CR LF, and the quote that opens the next
  // line.
  EXPECT_EQ(Bytes(file + ".bak").substr(0, 22), "\"Name\",\"Age\",\"City\"\r\n\"");

  const std::string empty = Path("empty.csv");
  Write(empty, "");
  // A backup is asked for, but an empty file has no header, so none is made.
  CSpreadSheet none(empty.c_str(), ",", true);
  EXPECT_FALSE(Exists(empty + ".bak"));
}

TEST_F(TextSpreadsheet, ATableWrittenAndReadBackIsTheSame) {
  // The separator "|" is also the second byte of some GBK characters (蕓 is
  // CA 7C): one inside a character must not split a field.
  const Table table = {
      {"编号", "名字", "备注"},
      {"1", "张三", "蕓皘"},
      {"2", "", "x,y"},
      {"3", "\"quoted\"", " "},
  };
  const std::string file = Path("round.txt");
  {
    CSpreadSheet sheet(file.c_str(), "|", false);
    // The rows are gathered in memory and written together at Commit. The sheet starts empty, so
    // the first row added ends up as the header line.
    sheet.BeginTransaction();
    CStringArray fields;
    for (const auto& row : table) {
      // The array is reused for each row; without this the fields of earlier rows would pile up in
      // later ones.
      fields.RemoveAll();
      for (const auto& f : row) fields.Add(f.c_str());
      ASSERT_TRUE(sheet.AddRow(fields));
    }
    ASSERT_TRUE(sheet.Commit());
  }
  // A second sheet parses the file afresh, so the comparison covers what was written and not what
  // the first sheet held in memory.
  CSpreadSheet back(file.c_str(), "|", false);
  EXPECT_EQ(AllRows(back), table);

  // A table of one column.
  const std::string single = Path("single.csv");
  {
    CSpreadSheet sheet(single.c_str(), ",", false);
    ASSERT_TRUE(sheet.AddHeaders(Fields({"Only"})));
    ASSERT_TRUE(sheet.AddRow(Fields({"one"})));
    // With one column no line contains a separator. The empty text must still come back as a row
    // of one empty field, neither dropped nor read as a row without fields.
    ASSERT_TRUE(sheet.AddRow(Fields({""})));
  }
  CSpreadSheet singleBack(single.c_str(), ",", false);
  EXPECT_EQ(AllRows(singleBack), (Table{{"Only"}, {"one"}, {""}}));
}

TEST_F(TextSpreadsheet, UpdatingRowsIsForWorkbooksOnly) {
  CSpreadSheet sheet(Sample().c_str(), ",", false);
  // The refusal depends on the kind of file: the sheet itself opened normally and has rows.
  EXPECT_FALSE(sheet.UpdateRows(Fields({"a"}), Fields({"b"})));
  EXPECT_STREQ(sheet.LastError(), "Function not available for text delimited file\n");
}

TEST_F(TextSpreadsheet, AFileThatCannotBeWrittenSaysSo) {
  // The parent folder does not exist, so the file can be neither read nor created.
  const std::string file = Path("no-such-folder/x.csv");
  CSpreadSheet sheet(file.c_str(), ",", false);
  // No transaction is open, so the write is tried, and fails, within the call itself. AddHeaders
  // replaces the error text with its own, while AddRow below lets the plain write error through.
  EXPECT_FALSE(sheet.AddHeaders(Fields({"A"})));
  EXPECT_STREQ(sheet.LastError(), "Problems with adding headers\n");
  EXPECT_FALSE(sheet.AddRow(Fields({"1"})));
  EXPECT_STREQ(sheet.LastError(), "Error writing file\n");
}

}  // namespace
