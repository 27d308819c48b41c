// Translator from the SQL dialect the application writes (the desktop
// database engine's dialect: TOP, #dates#, [names], "strings", & joins,
// cdate/DateAdd/DateDiff/iif..., COUNTER and TEXT(n) in DDL, multi-table
// UPDATE) to SQLite SQL. Works on UTF-8 text; the engine converts GBK at its
// boundary. Dialect functions become calls of the jet_* functions that the
// engine registers on each connection.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/jettypes.h"

namespace platform::data {

enum class StatementKind {
  Select,
  Insert,
  Update,
  Delete,
  CreateTable,
  CreateIndex,
  AlterAddColumn,
  AlterColumn,  // change of a column's type: the engine rebuilds the table
  DropColumn,   // the engine rebuilds the table
  DropTable,
  DropIndex,
  Other,
};

struct ColumnDecl {
  std::string name;
  JetColumnType type;
  bool notNull = false;
  std::string defaultSql;  // SQLite syntax, empty when none
};

struct Translation {
  StatementKind kind = StatementKind::Other;
  // SQLite text; DDL may produce several statements separated by ';'.
  std::string sql;
  // The statement's table: the FROM table of a single-table SELECT, the
  // target of INSERT/UPDATE/DELETE and of DDL.
  std::string table;
  // A SELECT over one table without DISTINCT, GROUP BY or UNION: its last
  // result column is that table's rowid (when asked for), so rows can be
  // written back.
  bool rowidAppended = false;
  // SELECT: the result columns the dialect types as dates (a #date#, Now(),
  // Date(), DateAdd, DateSerial, CDate... as a whole select-list item).
  // Positions count from the start, or from the end when negative (-1 is
  // the last column before the rowid), where a '*' comes before the item.
  std::vector<int> dateColumns;
  // ALTER COLUMN / DROP COLUMN: the column and (for ALTER) its new type.
  ColumnDecl column;
  // Non-empty when the text could not be translated.
  std::string error;
};

struct TranslateOptions {
  bool appendRowid = false;
  // Date conditions on stored date texts written so that an index can
  // answer them (same rows; see jetsql.cpp); false keeps them as written.
  bool indexDates = true;
  // Whether the table holds a partial index of the column's odd texts (made
  // with "WHERE NOT glob(<kFullDateShape>, column)"); names in UTF-8. With
  // it, a date condition bounded only from above takes the statement's other
  // conditions into both of its branches, so that an index on (status,
  // date) can answer the whole condition. Unset: never.
  std::function<bool(std::string_view table, std::string_view column)> oddTextsIndexed;
  // Whether every value of the table's column is a text or Null: a column
  // declared with a text type, which the engine stores numbers in as their
  // texts; names in UTF-8. A date condition on another column (one of dates
  // holds numbers) is rewritten so that its numbers are compared as
  // written too. Unset: no column is known to.
  std::function<bool(std::string_view table, std::string_view column)> holdsTexts;
};

Translation TranslateJetSql(std::string_view utf8Sql, const TranslateOptions& options = {});

// The shape of a whole date as stored, 'yyyy-mm-dd' with a year from 1000,
// as a glob pattern. Date conditions are answered from a column's index for
// texts of this shape; a partial index of the other texts, made with
// "WHERE NOT glob(<this pattern>, column)", serves the rest.
constexpr std::string_view kFullDateShape = "[1-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]";

// Name of the hidden rowid column appended to single-table SELECTs.
constexpr std::string_view kRowidColumn = "__jet_rowid";

}  // namespace platform::data
