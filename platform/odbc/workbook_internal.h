// The workbook driver's map. Texts in memory are GBK, as at the driver's
// interface; the file holds UTF-8.
//
// ---- The book in memory (this header) ----
// ---- Statements (workbook_sql.cpp): the five forms the driver understands ----
// ---- Running them (workbook_connection.cpp): the connection ----
// ---- Files (workbook_read.cpp, workbook_write.cpp) ----
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::odbc::workbook {

// Limits of a table: columns A to IV, rows 1 to 65,536.
constexpr int kMaxColumns = 256;
constexpr int kMaxRows = 65536;
// Characters in one cell, and in a sheet's name.
constexpr size_t kMaxCellChars = 32767;
constexpr size_t kMaxSheetNameChars = 31;

// ---- The book in memory ----

// A sheet's cells by row and column from 0; row 0 holds the column names.
// Rows may be of any width: a missing cell is empty. A file's trailing
// empty rows are not kept.
struct Sheet {
  std::string name;
  std::vector<std::vector<std::string>> cells;
};

struct Workbook {
  std::vector<Sheet> sheets;
};

// Names compare without regard to the case of ASCII letters; the two bytes
// of a GBK character compare exactly.
bool SameName(std::string_view a, std::string_view b);
// Characters in a GBK text (a two-byte character counts once).
size_t CharCount(std::string_view gbk);
// Whether a new sheet may take this name; *why tells what is wrong.
bool ValidSheetName(std::string_view gbk, std::string* why);
// The file format writes a character a text may not hold as "_xHHHH_"
// (its code in hex), and an underscore that would start such a form as
// "_x005F_". EscapeUnderscores makes a text's own "_xHHHH_" forms survive
// the writer (which escapes control characters itself); DecodeEscapes reads
// both back, in one pass from the left. UTF-8.
std::string EscapeUnderscores(std::string_view utf8);
std::string DecodeEscapes(std::string_view utf8);

// ---- Statements ----

struct ColumnValue {
  std::string column;
  std::string value;
};

struct ParsedStatement {
  enum class Kind { kSelect, kDropTable, kCreateTable, kInsert, kUpdate };
  Kind kind = Kind::kSelect;
  std::string sheet;
  // The range after "$" in the table's name: its last row (A1 to IV<n>),
  // 0 when the name has none.
  int rangeRows = 0;
  std::vector<std::string> columns;  // CREATE TABLE, INSERT
  std::vector<std::string> values;   // INSERT
  std::vector<ColumnValue> set;      // UPDATE
  std::vector<ColumnValue> where;    // UPDATE, all of them must hold
};

// Parses one statement of the five forms; false with *error (a message for
// the diagnostic) otherwise.
bool ParseStatement(std::string_view sql, ParsedStatement* out, std::string* error);

// ---- Files ----

enum class ReadOutcome {
  kRead,
  kMissing,      // no such file
  kNotWorkbook,  // not a zipped XML workbook, or a damaged one
  kTooLarge,     // a sheet has cells beyond IV65536
  kFailed,       // the file could not be read (*detail tells why)
};
// Loads every worksheet's cell values (texts, and numbers as their text)
// from a file named by its UTF-8 host path.
ReadOutcome ReadWorkbookFile(const std::string& hostPath, Workbook* book, std::string* detail);

// Writes every sheet into a temporary file beside the file and renames it
// over the file; false with *error when that failed, the old file then
// being as it was.
bool WriteWorkbookFile(const std::string& hostPath, const Workbook& book, std::string* error);

}  // namespace platform::odbc::workbook
