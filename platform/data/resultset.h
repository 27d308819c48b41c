// A static, client-side result: every row of a query fetched at once, the
// exact row count known, values typed by their columns' declared types.
// When the query read one table (rowid appended by the translator) the rows
// can be edited, added and deleted; changes are written back at once by
// rowid, and an added row is read back so its autonumber is visible.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/dbvalue.h"
#include "platform/data/jettypes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::data {

class Database;

// One typed cell of a result.
struct ResultCell {
  ValueKind kind = ValueKind::Null;
  uint32_t len = 0;
  union {
    int64_t i;
    double d;
    uint64_t off;
  };
  ResultCell() : i(0) {}
};

// The storage of the last result a connection let go, handed to its next
// result: the same memory serves query after query instead of being
// returned to the system and faulted in again.
struct ResultBuffers {
  std::vector<ResultCell> cells;
  std::vector<int64_t> rowIds;
  std::string arena;
  bool held = false;
};

struct FieldInfo {
  std::string name;          // GBK, as the query names the column
  JetColumnType type;        // declared type, or derived from the values
  bool typeDeclared = false; // false for expressions of no known type
  std::string table;         // origin table (GBK), empty for expressions
  std::string column;        // origin column (GBK)
  bool notNull = false;
  bool autoIncrement = false;
  bool primaryKey = false;
};

class ResultSet {
 public:
  ~ResultSet();
  ResultSet(const ResultSet&) = delete;
  ResultSet& operator=(const ResultSet&) = delete;

  int ColumnCount() const { return static_cast<int>(fields_.size()); }
  const FieldInfo& Field(int col) const { return fields_[static_cast<size_t>(col)]; }
  // Column index by name (ASCII case-insensitive), or -1.
  int FindColumn(std::string_view gbkName) const;

  long RowCount() const { return static_cast<long>(rowIds_.size()); }

  // Typed access; row and column must be in range.
  ValueKind Kind(long row, int col) const { return Cell(row, col).kind; }
  bool IsNull(long row, int col) const { return Cell(row, col).kind == ValueKind::Null; }
  int64_t Int(long row, int col) const;
  double Dbl(long row, int col) const;
  std::string_view Text(long row, int col) const;  // Text/Binary bytes (GBK)
  // The bytes of a Text cell; false for a cell of any other kind.
  bool TextCell(long row, int col, std::string_view* out) const {
    const Slot& s = Cell(row, col);
    if (s.kind != ValueKind::Text) return false;
    *out = std::string_view(arena_.data() + s.off, s.len);
    return true;
  }
  Value Get(long row, int col) const;
  // Appends the value's text form (see AppendValueText); Single columns use
  // 10 digits, other floats 20.
  void AppendText(long row, int col, std::string* out) const;

  // ---- writing back ----
  bool Updatable() const { return updatable_; }
  const std::string& Table() const { return table_; }
  // Checks and converts a value for a column (the per-field step of an
  // edit): false with `err` when the column cannot take it.
  bool ConvertValue(int col, const Value& in, Value* out, DbError* err) const;
  // Adds a row with the given (column, value) pairs; other columns take their
  // defaults. The row is appended to the result and its index returned (-1
  // on failure).
  long AddRow(const std::vector<std::pair<int, Value>>& values, DbError* err);
  bool UpdateRow(long row, const std::vector<std::pair<int, Value>>& values, DbError* err);
  bool DeleteRow(long row, DbError* err);

 private:
  friend class Database;
  using Slot = ResultCell;

  explicit ResultSet(Database* db, std::shared_ptr<ResultBuffers> pool = nullptr);
  const Slot& Cell(long row, int col) const {
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(dataColumns_) + static_cast<size_t>(col)];
  }
  struct TextMemo;
  // Reads the current row of `stmt` into `out` (ColumnCount slots); `memo`,
  // when given, lets texts met before share their stored bytes.
  void ReadRow(sqlite3_stmt* stmt, Slot* out, TextMemo* memo = nullptr);
  void StoreText(const char* p, size_t n, Slot* s, TextMemo* memo);
  // `dateColumns`: the expressions typed as dates (Translation::dateColumns).
  bool Prepare(sqlite3_stmt* stmt, bool rowidAppended, const std::string& table,
               const std::vector<int>& dateColumns = {});
  bool Fetch(sqlite3_stmt* stmt, DbError* err);
  bool RefreshRow(long row, int64_t rowid, DbError* err);
  bool CheckWritable(DbError* err) const;
  bool Write(const std::string& sql, const std::vector<std::pair<int, Value>>& values,
             int64_t rowid, DbError* err);

  Database* db_;
  std::shared_ptr<ResultBuffers> pool_;
  std::vector<FieldInfo> fields_;
  // Name -> column, found without case and without making a string of the
  // name asked for.
  struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const;
  };
  struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  std::unordered_map<std::string, int, NoCaseHash, NoCaseEqual> index_;
  bool namesUnique_ = false;
  // The column FindColumn found last. A result is read by one thread at a
  // time, as its connection is used.
  mutable int lastFound_ = -1;
  std::vector<Slot> cells_;
  std::vector<int64_t> rowIds_;
  std::string arena_;     // text and binary bytes of all cells
  int dataColumns_ = 0;   // columns before the appended rowid
  bool hasRowid_ = false;
  bool updatable_ = false;
  std::string table_;     // GBK
  std::string tableUtf8_;
  std::vector<std::string> origins_;  // origin column names, UTF-8
  // How each column's cells are read, from its type (see ReadRow).
  enum class CellRead : uint8_t { AsStored, Text, Number, YesNo, Float, Date, Binary };
  static CellRead CellReadOf(const FieldInfo& f);
  std::vector<CellRead> reads_;
};

}  // namespace platform::data
