// The workbook driver's connection: loads the file at connect, runs the
// statements on the book in memory and writes the book back when a
// connection that changed something, and had no failed statement, closes.
#include <algorithm>

#include "platform/kernel/paths.h"
#include "platform/odbc/workbook_driver.h"
#include "platform/odbc/workbook_internal.h"

namespace platform::odbc::workbook {
namespace {

// Diagnostic states.
constexpr char kStateGeneral[] = "HY000";
constexpr char kStateCannotConnect[] = "08001";
constexpr char kStateSyntax[] = "42000";
// Also used when an INSERT names a sheet that exists but has no column names.
constexpr char kStateNoSheet[] = "42S02";
constexpr char kStateSheetExists[] = "42S01";
constexpr char kStateNoColumn[] = "42S22";
constexpr char kStateColumnTwice[] = "42S21";
constexpr char kStateCountMismatch[] = "21S01";
constexpr char kStateTooLong[] = "22001";

// A value that is neither true nor false, such as "2", passes neither test, which lets Connect
// refuse it instead of guessing. An absent attribute arrives as an empty text and counts as false.
bool IsTrue(const std::string& v) { return SameName(v, "1") || SameName(v, "TRUE") || SameName(v, "YES"); }
bool IsFalse(const std::string& v) { return v.empty() || SameName(v, "0") || SameName(v, "FALSE") || SameName(v, "NO"); }

// CellAt returns a reference, so the empty text it gives for a missing cell must outlive the call.
const std::string kEmpty;

// Rows may be shorter than the header, so cells are read through this function rather than by
// index.
const std::string& CellAt(const Sheet& sheet, size_t row, size_t column) {
  if (row >= sheet.cells.size() || column >= sheet.cells[row].size()) return kEmpty;
  return sheet.cells[row][column];
}

// The column names: the first row up to its last non-empty cell.
std::vector<std::string> ColumnsOf(const Sheet& sheet) {
  if (sheet.cells.empty()) return {};
  // Empty names between others are kept, so that a position in this list is also the column's
  // position in the sheet: {"A", "", "C", ""} gives three names, with C at 2.
  std::vector<std::string> names = sheet.cells[0];
  while (!names.empty() && names.back().empty()) names.pop_back();
  return names;
}

// Holds one book for the life of the connection. Statements change it in memory, and two flags,
// changed_ and failed_, decide at the close whether it is written. The helpers report through
// error_ and return false, so a method can pass a failure straight on.
class WorkbookConnection : public DriverConnection {
 public:
  WorkbookConnection(std::string fileName, std::string hostPath, bool readOnly, Workbook book)
      : fileName_(std::move(fileName)), hostPath_(std::move(hostPath)), readOnly_(readOnly), book_(std::move(book)) {}

  bool Execute(std::string_view sql, StatementResult* result, Diagnostic* error) override {
    // Must be set before Run, because the helpers below write their message through this pointer.
    error_ = error;
    bool ok = Run(sql, result);
    // Nothing resets the flag: later statements may succeed, but the book is no longer written,
    // since it could hold half of a series of changes.
    if (!ok) failed_ = true;
    return ok;
  }

  bool Disconnect(Diagnostic* error) override {
    // Tested before failed_, so a connection that failed without changing anything closes without
    // an error, and an unchanged file is not rewritten.
    if (!changed_) return true;
    if (failed_) {
      *error = {kStateGeneral, 0,
                "The workbook '" + fileName_ + "' was not written: a statement on this connection failed."};
      return false;
    }
    std::string why;
    if (WriteWorkbookFile(hostPath_, book_, &why)) return true;
    *error = {kStateGeneral, 0, "The workbook '" + fileName_ + "' could not be written: " + why};
    return false;
  }

 private:
  bool Run(std::string_view sql, StatementResult* result) {
    ParsedStatement st;
    std::string why;
    // Parsing comes first, so a malformed statement gets the syntax state even on a read-only
    // connection.
    if (!ParseStatement(sql, &st, &why)) return Error(kStateSyntax, why);
    if (st.kind != ParsedStatement::Kind::kSelect && readOnly_)
      return Error(kStateGeneral, "The workbook is opened read-only.");
    switch (st.kind) {
      case ParsedStatement::Kind::kSelect:
        return Select(st, result);
      case ParsedStatement::Kind::kDropTable:
        return DropTable(st);
      case ParsedStatement::Kind::kCreateTable:
        return CreateTable(st);
      case ParsedStatement::Kind::kInsert:
        return Insert(st, result);
      case ParsedStatement::Kind::kUpdate:
        return Update(st, result);
    }
    return false;
  }

  bool Select(const ParsedStatement& st, StatementResult* result) {
    Sheet* sheet = FindSheet(st.sheet);
    if (!sheet) return false;
    result->columns = ColumnsOf(*sheet);
    // An emptied sheet is a valid result without columns or rows, not an error.
    if (result->columns.empty()) return true;
    for (size_t r = 1; r < sheet->cells.size(); ++r) {
      // Rows take the header's width: shorter ones are filled with empty texts, and cells to the
      // right of the last name are left out.
      std::vector<std::string> row(result->columns.size());
      for (size_t c = 0; c < row.size(); ++c) row[c] = CellAt(*sheet, r, c);
      result->rows.push_back(std::move(row));
    }
    return true;
  }

  // Empties the sheet; the sheet itself stays in the book.
  bool DropTable(const ParsedStatement& st) {
    Sheet* sheet = FindSheet(st.sheet);
    if (!sheet) return false;
    // The name goes with the cells, as it is row 0; until CREATE TABLE gives a new one, an INSERT
    // is refused.
    sheet->cells.clear();
    changed_ = true;
    return true;
  }

  // Makes the sheet, or uses an empty one, with the column names as its
  // first row.
  bool CreateTable(const ParsedStatement& st) {
    if (st.columns.size() > static_cast<size_t>(kMaxColumns))
      return Error(kStateGeneral, "A table has at most 256 columns.");
    // The checks on the columns, and the one on the sheet below, come before any change to the
    // book, so a refused statement leaves it as it was.
    for (size_t i = 0; i < st.columns.size(); ++i) {
      if (st.columns[i].empty()) return Error(kStateSyntax, "A column's name may not be empty.");
      if (!CheckLength(st.columns[i])) return false;
      for (size_t j = 0; j < i; ++j)
        if (SameName(st.columns[i], st.columns[j])) return Error(kStateColumnTwice, "The column '" + st.columns[i] + "' is named twice.");
    }
    // Lookup is used instead of FindSheet because a missing sheet is no error here.
    Sheet* sheet = Lookup(st.sheet);
    if (sheet) {
      // Rows alone do not make a table: a sheet whose cells are all empty texts may be used.
      for (const auto& row : sheet->cells)
        for (const auto& cell : row)
          if (!cell.empty()) return Error(kStateSheetExists, "The sheet '" + st.sheet + "' already holds a table.");
    } else {
      std::string why;
      if (!ValidSheetName(st.sheet, &why)) return Error(kStateSyntax, "The sheet '" + st.sheet + "' cannot be made: " + why + ".");
      book_.sheets.push_back({st.sheet, {}});
      // Taken after push_back, which may move the sheets in memory and make earlier pointers to
      // them invalid.
      sheet = &book_.sheets.back();
    }
    // Replaces whatever blank rows the sheet had, so that the next INSERT lands directly below the
    // header.
    sheet->cells.assign(1, st.columns);
    changed_ = true;
    return true;
  }

  // The row goes to the end of the sheet; the row number in the statement's range plays no part.
  bool Insert(const ParsedStatement& st, StatementResult* result) {
    Sheet* sheet = FindSheet(st.sheet);
    if (!sheet) return false;
    std::vector<std::string> columns = ColumnsOf(*sheet);
    if (columns.empty()) return Error(kStateNoSheet, "The sheet '" + st.sheet + "' holds no table.");
    // The loop below reads values by the index of the column, so the two lists must be equally
    // long before it starts.
    if (st.columns.size() != st.values.size())
      return Error(kStateCountMismatch, "The number of values does not match the number of columns.");
    // Starts with empty texts for the full header, so columns the statement does not name become
    // empty cells.
    std::vector<std::string> row(columns.size());
    std::vector<bool> named(columns.size(), false);
    for (size_t i = 0; i < st.columns.size(); ++i) {
      size_t c = 0;
      if (!FindColumn(columns, st.columns[i], &c) || !CheckLength(st.values[i])) return false;
      if (named[c]) return Error(kStateColumnTwice, "The column '" + st.columns[i] + "' is named twice.");
      named[c] = true;
      row[c] = st.values[i];
    }
    // The header is one of the stored rows, so the last row accepted is the 65,535th below it.
    if (sheet->cells.size() >= static_cast<size_t>(kMaxRows))
      return Error(kStateGeneral, "The sheet '" + st.sheet + "' is full: a table has at most 65,536 rows.");
    sheet->cells.push_back(std::move(row));
    result->changedRows = 1;
    changed_ = true;
    return true;
  }

  // First resolves the column names, then changes rows. An unknown column or a text that is too
  // long thus fails before the first row is touched.
  bool Update(const ParsedStatement& st, StatementResult* result) {
    Sheet* sheet = FindSheet(st.sheet);
    if (!sheet) return false;
    std::vector<std::string> columns = ColumnsOf(*sheet);
    // The pointers refer to texts inside st, which Run keeps alive until this method returns.
    std::vector<std::pair<size_t, const std::string*>> set, where;
    for (const auto& cv : st.set) {
      size_t c = 0;
      if (!FindColumn(columns, cv.column, &c) || !CheckLength(cv.value)) return false;
      set.emplace_back(c, &cv.value);
    }
    for (const auto& cv : st.where) {
      size_t c = 0;
      if (!FindColumn(columns, cv.column, &c)) return false;
      where.emplace_back(c, &cv.value);
    }
    SQLLEN changed = 0;
    for (size_t r = 1; r < sheet->cells.size(); ++r) {
      // A cell missing from a short row compares as empty, so WHERE ([B]='') also finds rows that
      // end before B. The row is tested in full before it is changed, so a column may be in both
      // SET and WHERE.
      bool match = std::all_of(where.begin(), where.end(),
                               [&](const auto& w) { return CellAt(*sheet, r, w.first) == *w.second; });
      if (!match) continue;
      auto& row = sheet->cells[r];
      for (const auto& s : set) {
        // A short row is widened just far enough to hold the column being set.
        if (row.size() <= s.first) row.resize(s.first + 1);
        row[s.first] = *s.second;
      }
      ++changed;
    }
    result->changedRows = changed;
    // An UPDATE that matches no row does not cause the file to be written.
    if (changed > 0) changed_ = true;
    return true;
  }

  // The pointer refers into book_.sheets and holds until a sheet is added.
  Sheet* Lookup(const std::string& name) {
    for (auto& s : book_.sheets)
      if (SameName(s.name, name)) return &s;
    return nullptr;
  }

  Sheet* FindSheet(const std::string& name) {
    Sheet* s = Lookup(name);
    if (!s) Error(kStateNoSheet, "The sheet '" + name + "' does not exist.");
    return s;
  }

  // If a file's header has the same name twice, the leftmost column is the one found.
  bool FindColumn(const std::vector<std::string>& columns, const std::string& name, size_t* index) {
    for (size_t c = 0; c < columns.size(); ++c)
      if (SameName(columns[c], name)) {
        *index = c;
        return true;
      }
    return Error(kStateNoColumn, "The column '" + name + "' does not exist.");
  }

  bool CheckLength(const std::string& text) {
    // Counts characters, not bytes: 32,767 two-byte GBK characters take 65,534 bytes and still
    // fit. Error returns false, so the expression is false exactly when the text is too long.
    return CharCount(text) <= kMaxCellChars || Error(kStateTooLong, "A text is longer than the 32,767 characters a cell holds.");
  }

  bool Error(const char* state, std::string message) {
    *error_ = {state, 0, std::move(message)};
    return false;
  }

  std::string fileName_;  // as the connection text gave it, for messages
  std::string hostPath_;
  bool readOnly_;
  Workbook book_;
  // Set once the book in memory differs from what was loaded; changes are not compared, so setting
  // a cell to its old value counts too.
  bool changed_ = false;
  bool failed_ = false;
  // Owned by the caller and replaced at each Execute; Disconnect reports through its own parameter
  // instead.
  Diagnostic* error_ = nullptr;
};

std::string Attribute(const ConnectAttributes& attributes, const char* key) {
  auto it = attributes.find(key);
  return it == attributes.end() ? std::string() : it->second;
}

}  // namespace

// Checks the connection text first and reads the file last. A failure returns null with the reason
// in *error.
std::unique_ptr<DriverConnection> Connect(const ConnectAttributes& attributes, Diagnostic* error) {
  auto fail = [&](const char* state, std::string message) {
    *error = {state, 0, std::move(message)};
    return nullptr;
  };
  std::string createPath = Attribute(attributes, "CREATE_DB");
  std::string fileName = Attribute(attributes, "DBQ");
  // DBQ wins when both are given, but a CREATE_DB that is present still allows the file to be
  // missing.
  if (fileName.empty()) fileName = createPath;
  if (fileName.empty()) return fail(kStateCannotConnect, "The connection text names no workbook file (DBQ).");
  std::string readOnly = Attribute(attributes, "READONLY");
  if (!IsTrue(readOnly) && !IsFalse(readOnly)) return fail(kStateCannotConnect, "READONLY is 0 or 1.");
  std::string firstRow = Attribute(attributes, "FIRSTROWHASNAMES");
  if (!firstRow.empty() && !IsTrue(firstRow))
    return fail(kStateCannotConnect, "Only sheets whose first row holds the column names are read (FIRSTROWHASNAMES=1).");
  std::string hostPath = HostPath(fileName.c_str());
  if (hostPath.empty()) return fail(kStateCannotConnect, "The path '" + fileName + "' names no place on this machine.");

  Workbook book;
  std::string detail;
  switch (ReadWorkbookFile(hostPath, &book, &detail)) {
    case ReadOutcome::kRead:
      break;
    case ReadOutcome::kMissing:
      // With CREATE_DB the book stays empty and the connection opens; the file appears at the
      // close if a statement changed something.
      if (createPath.empty()) return fail(kStateCannotConnect, "The file '" + fileName + "' does not exist.");
      break;  // made when something is written
    case ReadOutcome::kNotWorkbook:
      return fail(kStateCannotConnect, "The file '" + fileName + "' is not a workbook.");
    case ReadOutcome::kTooLarge:
      return fail(kStateCannotConnect,
                  "The file '" + fileName + "' holds a sheet larger than 256 columns by 65,536 rows.");
    case ReadOutcome::kFailed:
      return fail(kStateGeneral, "The file '" + fileName + "' cannot be read: " + detail);
  }
  return std::make_unique<WorkbookConnection>(fileName, hostPath, IsTrue(readOnly), std::move(book));
}

}  // namespace platform::odbc::workbook
