// Another program (the other desk) that stores at the moment this
// program's next action begins its transaction: just before the
// transaction takes the write lock, on a connection of its own. A save
// that compares the row as read inside its transaction sees what the other
// desk stored; one that compared before its transaction began does not.
// And what the question about the other desk's change said.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/columns.h"
#include "app/db_file.h"
#include "app/row_as_read.h"
#include "platform/base/codepage.h"
#include "platform/controls/msgbox.h"
#include "platform/data/database.h"

namespace apptest {

// While this lives, `sql` (GBK, as the program's own statements) runs once,
// at this program's next transaction's begin.
class OtherDeskAtBegin {
 public:
  OtherDeskAtBegin(const std::string& file, const std::string& sql) : sql_(platform::GbkToUtf8(sql)) {
    platform::data::DbError err;
    other_ = platform::data::Database::Open(file, kDbPassword, &err);
    EXPECT_TRUE(other_) << err.description;
    platform::data::SetStatementGate([this](std::string_view statement) {
      if (ran_ || statement != "BEGIN IMMEDIATE" || !other_) return true;
      ran_ = true;
      char* message = nullptr;
      stored_ = sqlite3_exec(other_->Handle(), sql_.c_str(), nullptr, nullptr, &message) == SQLITE_OK &&
                sqlite3_changes(other_->Handle()) > 0;
      EXPECT_TRUE(stored_) << sql_ << ": " << (message ? message : "no row changed");
      sqlite3_free(message);
      return true;
    });
  }
  ~OtherDeskAtBegin() { platform::data::SetStatementGate(nullptr); }
  OtherDeskAtBegin(const OtherDeskAtBegin&) = delete;
  OtherDeskAtBegin& operator=(const OtherDeskAtBegin&) = delete;

  // Whether the other desk's statement ran and changed a row.
  bool Stored() const { return stored_; }

 private:
  std::string sql_;
  std::unique_ptr<platform::data::Database> other_;
  bool ran_ = false;
  bool stored_ = false;
};

// What the one question about another program's change said of the row
// and its changed fields (its text before the answers), or how many boxes
// were shown, or their caption, when that was not one such question.
inline std::string QuestionAsked(const platform::MessageBoxRecorder& boxes) {
  if (boxes.Calls().size() != 1) return std::to_string(boxes.Calls().size()) + " boxes";
  const platform::MessageBoxRecorder::Call& call = boxes.Calls()[0];
  if (call.caption != kOtherChangeCaption) return "a box captioned " + call.caption;
  return call.text.substr(0, call.text.find("\n\n"));
}

// That question for the row `what` names, the other program having
// changed the field the dialog shows as `caption`.
inline std::string QuestionAbout(const std::string& what, const std::string& caption) {
  return "在本程序读取" + what + "之后，另一程序修改了其中的：\n    " + caption;
}

// ---- every column of a stored row, changed one at a time ----

// A column of a table as the file holds it: its name (GBK) and whether it
// holds numbers; the caption a list shows it by and its entry in the
// list's column table (ListedColumns).
struct StoredColumn {
  std::string name;
  bool number = false;
  std::string caption;
  int entry = -1;
};

// The columns of `table` (GBK), the key column ID left out.
inline std::vector<StoredColumn> StoredColumns(const std::string& file, const char* table) {
  std::vector<StoredColumn> columns;
  platform::data::DbError err;
  std::unique_ptr<platform::data::Database> db = platform::data::Database::Open(file, kDbPassword, &err);
  EXPECT_TRUE(db) << err.description;
  if (!db) return columns;
  const std::string sql = "PRAGMA table_info(\"" + platform::GbkToUtf8(table) + "\")";
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db->Handle(), sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
  while (statement && sqlite3_step(statement) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
    std::string upper = type ? type : "";
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    StoredColumn column{platform::Utf8ToGbk(name ? name : ""), upper.find("INT") != std::string::npos ||
                                                                   upper.find("LONG") != std::string::npos ||
                                                                   upper.find("REAL") != std::string::npos ||
                                                                   upper.find("DOUBLE") != std::string::npos};
    std::string key = column.name;
    for (char& c : key) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (key != "ID") columns.push_back(column);
  }
  sqlite3_finalize(statement);
  return columns;
}

// The columns of `table` that a list's column table names, each with the
// entry's caption, the key column ID left out.
inline std::vector<StoredColumn> ListedColumns(const std::string& file, const char* table, const ColumnDef* entries,
                                               int count) {
  std::vector<StoredColumn> listed;
  for (StoredColumn& column : StoredColumns(file, table)) {
    for (int i = 0; i < count; ++i) {
      if (column.name != entries[i].szField) continue;
      column.caption = entries[i].szCaption;
      column.entry = i;
      listed.push_back(column);
      break;
    }
  }
  return listed;
}

// The other desk's statement (GBK) that changes `column` of row `id` of
// `table`: a number goes up by 7, a text gains a character.
inline std::string ChangeOfColumn(const char* table, const StoredColumn& column, long id) {
  const std::string quoted = "\"" + column.name + "\"";
  const std::string value =
      column.number ? "coalesce(" + quoted + ",0)+7" : "coalesce(" + quoted + ",'')||'改'";
  return std::string("update ") + table + " set " + quoted + "=" + value + " where ID=" + std::to_string(id);
}

// The fields the question about the other desk's change named, with their
// separators, on one line: the box at `index` of those recorded, or what
// was shown instead.
inline std::string FieldsNamed(const platform::MessageBoxRecorder& boxes, size_t index) {
  if (boxes.Calls().size() <= index) return std::to_string(boxes.Calls().size()) + " boxes";
  const platform::MessageBoxRecorder::Call& call = boxes.Calls()[index];
  if (call.caption != kOtherChangeCaption) return "a box captioned " + call.caption;
  const std::string lead = "另一程序修改了其中的：\n";
  const size_t from = call.text.find(lead);
  if (from == std::string::npos) return call.text;
  std::string names;
  std::string rest = call.text.substr(from + lead.size(), call.text.find("\n\n") - from - lead.size());
  for (size_t at = 0; at <= rest.size();) {
    size_t end = rest.find('\n', at);
    if (end == std::string::npos) end = rest.size();
    std::string line = rest.substr(at, end - at);
    if (line.compare(0, 4, "    ") == 0) line.erase(0, 4);
    names += line;
    at = end + 1;
  }
  return names;
}

}  // namespace apptest
