// CSpreadSheet's map and the pieces its files share.
//
// ---- Construction, reading, column letters (spreadsheet.cpp) ----
// ---- Headers, rows, cells, deleting, updating, transactions, conversion
//      (spreadsheet_edit.cpp) ----
// ---- Loading and writing both kinds of file, the backup
//      (spreadsheet_store.cpp) ----
// ---- Row lines and the texts put into statements (spreadsheet_lines.cpp,
//      below) ----
#pragma once

#include "platform/afx/afx_coll.h"
#include "platform/base/cstring.h"

namespace spreadsheet {

// The separator of a workbook's row lines.
inline constexpr char kWorkbookSeparator[] = ",;.?";
// The sheet a workbook's backup goes to, and the text file's name for it.
inline constexpr char kBackupSheet[] = "CSpreadSheetBackup";
inline constexpr char kBackupFileFormat[] = "%s.bak";
// The range that stands for a whole sheet.
inline constexpr char kWholeSheetRange[] = "$A1:IV65536";

// The messages left in LastError().
inline constexpr char kRowBeyondTable[] = "Desired row is greater than total number of rows in spreadsheet\n";
inline constexpr char kColumnZero[] = "Column cannot be zero\n";
inline constexpr char kErrorReadingRow[] = "Error reading row\n";
inline constexpr char kInvalidColumn[] = "Invalid field name or column alphabet\n";
inline constexpr char kDuplicateHeader[] = "Duplicate header row field:%s\n";
inline constexpr char kAddingHeaders[] = "Problems with adding headers\n";
inline constexpr char kHeaderShrinks[] =
    "Number of columns in new header row cannot be less than the number of columns in previous header row";
inline constexpr char kNoHeader[] = "No header row. Add header row first\n";
inline constexpr char kRowTooWide[] = "Number of columns to be added cannot be greater than the number of fields\n";
inline constexpr char kCellTooFar[] = "Cell column to be added cannot be greater than the number of fields\n";
inline constexpr char kDeletingSheet[] = "Error deleting sheet\n";
inline constexpr char kTextFileOnly[] = "Function not available for text delimited file\n";
inline constexpr char kRollback[] = "Error in returning to previous state\n";
inline constexpr char kOpeningFile[] = "Error in opening file\n";
inline constexpr char kWritingFile[] = "Error writing file\n";
inline constexpr char kNegativeRow[] = "Row cannot be negative\n";
inline constexpr char kTargetNotEmpty[] = "The file to convert to already holds a table\n";

// ---- Row lines ----

// Each field in double quotes, the separator between two fields.
CString JoinFields(const CStringArray& fields, const CString& separator);
// A row of `count` empty fields: "" each in a text file, " " (a blank)
// each in a workbook.
CString EmptyFieldsLine(int count, bool workbook, const CString& separator);
// A line's fields: split at each quote-separator-quote when the line holds
// one, the outer quotes taken off; else, a line in quotes is one field
// without them; else the line is split at each separator.
void SplitLine(const CString& line, const CString& separator, CStringArray& fields);

// ---- Texts put into statements ----

// "[name]" with each ']' of the name written twice.
CString BracketName(const CString& name);
// The value with each single quote written twice, for between quotes.
CString QuotedValue(const CString& value);

// ---- File names ----

// Whether the name's last four characters are ".xls" in any case.
bool NamesWorkbook(const CString& fileName);
// The name with its extension (after the last '.' of its last part)
// replaced by `extension`, or `extension` added.
CString WithExtension(const CString& fileName, LPCSTR extension);

}  // namespace spreadsheet
