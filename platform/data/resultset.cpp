// Fetching, typed reading and writing back of a static result.
#include "platform/data/resultset.h"

#include <sqlite3.h>

#include <charconv>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/data/database.h"
#include "platform/data/jetdate.h"

namespace platform::data {
namespace {

// Turns a stepped SQLite statement into a table of typed cells in memory and writes edits of that
// table back by rowid. Prepare works out the columns' names, types and whether the rows can be
// edited; it must run before Fetch, because it fills the per-column read modes that ReadRow
// switches on. Cells lie row after row in one vector, while text and binary cells hold just an
// offset and a length into arena_, which edits append to and do not compact. An edit runs one
// statement through Write and, for an added or changed row, reloads the cells with RefreshRow, so
// they show what the database stored.
char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Compared in place: a query's columns are compared pairwise, and copies
// made for each comparison cost more than the rest of the query.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  return true;
}

// SQLite answers null for a name it does not have, such as the origin table of an expression;
// std::string cannot be built from null, so that becomes the empty string Prepare tests for.
std::string Utf8(const char* s) { return s ? s : ""; }

// Whether all `n` bytes are below 0x80, read eight at a time.
bool AllAscii(const char* p, size_t n) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  uint64_t seen = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    // memcpy rather than a cast pointer, since p + i need not be aligned for a uint64_t.
    std::memcpy(&word, p + i, 8);
    seen |= word;
  }
  // The tail of up to seven bytes lands in the lowest byte of `seen`, whose top bit is in the mask
  // too. For n = 11 the loop above takes bytes 0 to 7 and this one 8 to 10.
  for (; i < n; ++i) seen |= static_cast<unsigned char>(p[i]);
  return (seen & kHighBits) == 0;
}

}  // namespace

// The short non-ASCII texts a fetch has converted lately (names of staff,
// kinds, yes and no repeat from row to row), by their UTF-8 bytes: a text
// met again takes the GBK bytes already in the arena instead of being
// converted and stored once more. Cells never change their bytes in place,
// so sharing them is safe.
struct ResultSet::TextMemo {
  static constexpr size_t kMaxBytes = 24;  // eight CJK characters
  static constexpr size_t kSlots = 256;
  struct Entry {
    // Zero matches no lookup, as an empty text counts as ASCII and StoreText returns before it
    // asks the memo. The other bytes of a fresh entry are therefore not compared.
    uint8_t len = 0;  // 0: empty
    char utf8[kMaxBytes];
    uint32_t gbkLen = 0;
    // An offset and not a pointer, so it stays right when arena_ grows and moves.
    uint64_t off = 0;
  };
  Entry entries[kSlots];

  // Texts of 1 to kMaxBytes bytes are read as whole words that may
  // overlap: no byte-by-byte copies, which would stall the loads after them.
  static uint64_t Load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  static uint64_t Load4(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  // Needs n of at least 1. From 8 bytes on, the first and last eight are mixed; a text of 17 to 24
  // bytes leaves its middle out, which costs at most a shared slot because Holds compares
  // everything. For n = 2 the three bytes taken are p[0], p[1] and p[1] again.
  static size_t SlotOf(const char* p, size_t n) {
    uint64_t a, b;
    if (n >= 8) a = Load8(p), b = Load8(p + n - 8);
    else if (n >= 4) a = Load4(p), b = Load4(p + n - 4);
    else a = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
             static_cast<unsigned char>(p[n - 1]) << 16, b = 0;
    uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull) ^ n) * 0xFF51AFD7ED558CCDull;
    // The top 8 bits give 0 to 255, exactly the slots there are; a change of kSlots has to change
    // this shift as well.
    return static_cast<size_t>(h >> 56);  // kSlots == 256
  }
  // Whether `e` holds the `n` bytes at p.
  static bool Holds(const Entry& e, const char* p, size_t n) {
    if (e.len != n) return false;
    const char* q = e.utf8;
    // The first and last eight bytes overlap or meet up to n = 16; beyond that bytes 8 to 15 are
    // compared as well. For n = 20 the three loads cover 0-7, 8-15 and 12-19, which is the whole
    // text.
    if (n >= 8)
      return Load8(p) == Load8(q) && Load8(p + n - 8) == Load8(q + n - 8) && (n <= 16 || Load8(p + 8) == Load8(q + 8));
    if (n >= 4) return Load4(p) == Load4(q) && Load4(p + n - 4) == Load4(q + n - 4);
    for (size_t i = 0; i < n; ++i)
      if (p[i] != q[i]) return false;
    return true;
  }
};

// A cell's text into the arena in GBK. Bytes below 0x80 are the same in
// both, so all-ASCII text (dates, numbers, codes) is copied as it stands.
void ResultSet::StoreText(const char* p, size_t n, Slot* s, TextMemo* memo) {
  s->kind = ValueKind::Text;
  if (AllAscii(p, n)) {
    s->off = arena_.size();
    s->len = static_cast<uint32_t>(n);
    arena_.append(p, n);
    return;
  }
  TextMemo::Entry* e = nullptr;
  if (memo && n <= TextMemo::kMaxBytes) {
    // Each text has one possible slot. A different text found there is overwritten below, which
    // does no harm to earlier cells: they hold their own offsets, and the bytes stay in the arena.
    e = &memo->entries[TextMemo::SlotOf(p, n)];
    if (TextMemo::Holds(*e, p, n)) {
      s->off = e->off;
      s->len = e->gbkLen;
      return;
    }
  }
  // The GBK length is not known before the conversion, so it is taken from how far the arena grew.
  size_t start = arena_.size();
  platform::AppendUtf8ToGbk(arena_, std::string_view(p, n));
  s->off = start;
  s->len = static_cast<uint32_t>(arena_.size() - start);
  if (e) {
    e->len = static_cast<uint8_t>(n);
    std::memcpy(e->utf8, p, n);
    e->off = s->off;
    e->gbkLen = s->len;
  }
}

ResultSet::ResultSet(Database* db, std::shared_ptr<ResultBuffers> pool) : db_(db), pool_(std::move(pool)) {
  // Swapping takes over the pool's capacity without copying. The contents were already cleared by
  // the destructor that filled the pool, so the cells start out empty. Clearing `held` keeps a
  // second result alive at the same time from expecting the same buffers.
  if (pool_ && pool_->held) {
    cells_.swap(pool_->cells);
    rowIds_.swap(pool_->rowIds);
    arena_.swap(pool_->arena);
    pool_->held = false;
  }
}

ResultSet::~ResultSet() {
  // Buffers beyond this size go back to the system.
  constexpr size_t kKeepBytes = size_t{64} << 20;
  // The pool keeps one set of buffers. If another result has handed its set back first, this one's
  // are simply freed with it.
  if (!pool_ || pool_->held) return;
  // Capacity is weighed, not size: a result with few rows may still hold the large buffers it took
  // over from an earlier one.
  if (cells_.capacity() * sizeof(Slot) + arena_.capacity() > kKeepBytes) return;
  // Emptied before the handover because the next result swaps the buffers in and appends to them
  // at once; clearing drops the contents but leaves the capacity worth keeping.
  cells_.clear();
  rowIds_.clear();
  arena_.clear();
  pool_->cells.swap(cells_);
  pool_->rowIds.swap(rowIds_);
  pool_->arena.swap(arena_);
  pool_->held = true;
}

// Must fold case exactly as SameName does: names that compare equal have to hash alike, or index_
// would miss them.
size_t ResultSet::NoCaseHash::operator()(std::string_view s) const {
  uint64_t h = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
  for (char c : s) h = (h ^ static_cast<unsigned char>(LowerChar(c))) * 1099511628211ull;
  return static_cast<size_t>(h);
}

bool ResultSet::NoCaseEqual::operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }

int ResultSet::FindColumn(std::string_view gbkName) const {
  // A row is read column after column: the one after the last found is
  // tried first (names are then all distinct).
  if (namesUnique_ && dataColumns_ > 0) {
    // Wraps to column 0 after the last one, ready for the next row. With 3 columns and 2 found
    // last, 0 is tried; after Prepare lastFound_ is -1, which also gives 0. A wrong guess costs
    // one comparison before the hash lookup.
    int next = lastFound_ + 1 < dataColumns_ ? lastFound_ + 1 : 0;
    if (SameName(fields_[static_cast<size_t>(next)].name, gbkName)) {
      lastFound_ = next;
      return next;
    }
  }
  auto it = index_.find(gbkName);
  if (it == index_.end()) return -1;
  lastFound_ = it->second;
  return it->second;
}

bool ResultSet::Prepare(sqlite3_stmt* stmt, bool rowidAppended, const std::string& table,
                        const std::vector<int>& dateColumns) {
  int n = sqlite3_column_count(stmt);
  // The appended rowid is the statement's last column. It is left out of fields_ and dataColumns_,
  // so callers do not see it as a column; Fetch reads it at index dataColumns_.
  hasRowid_ = rowidAppended && n > 0;
  dataColumns_ = hasRowid_ ? n - 1 : n;
  tableUtf8_ = table;
  table_ = platform::Utf8ToGbk(table);
  fields_.resize(static_cast<size_t>(dataColumns_));
  origins_.resize(static_cast<size_t>(dataColumns_));
  // Without a rowid there is nothing to address a row by when writing back, so such a result
  // starts out as not updatable.
  bool allFromTable = hasRowid_;
  sqlite3* db = sqlite3_db_handle(stmt);
  for (int c = 0; c < dataColumns_; ++c) {
    FieldInfo& f = fields_[static_cast<size_t>(c)];
    f.name = platform::Utf8ToGbk(Utf8(sqlite3_column_name(stmt, c)));
    std::string originTable = Utf8(sqlite3_column_table_name(stmt, c));
    std::string originColumn = Utf8(sqlite3_column_origin_name(stmt, c));
    const char* declared = sqlite3_column_decltype(stmt, c);
    if (!originTable.empty()) {
      const char *dt = nullptr, *coll = nullptr;
      int notNull = 0, pk = 0, autoinc = 0;
      const char* dbName = sqlite3_column_database_name(stmt, c);
      if (sqlite3_table_column_metadata(db, dbName, originTable.c_str(), originColumn.c_str(), &dt,
                                        &coll, &notNull, &pk, &autoinc) == SQLITE_OK) {
        // In SQLite a sole primary key declared INTEGER stands for the rowid and numbers itself
        // even without AUTOINCREMENT, so it is passed on as a counter too.
        bool counter = autoinc || (pk && dt && sqlite3_stricmp(dt, "INTEGER") == 0);
        f.type = JetTypeFromDeclared(dt ? dt : "", counter);
        f.typeDeclared = true;
        f.notNull = notNull != 0;
        f.primaryKey = pk != 0;
        f.autoIncrement = f.type.type == JetType::Counter;
      }
      f.table = platform::Utf8ToGbk(originTable);
      f.column = platform::Utf8ToGbk(originColumn);
      origins_[static_cast<size_t>(c)] = originColumn;
    } else if (declared) {
      f.type = JetTypeFromDeclared(declared, false);
      f.typeDeclared = true;
    }
    // One expression, or one column of another table, makes the whole result read-only, because
    // AddRow, UpdateRow and RefreshRow name every column they use in a single table.
    if (originTable.empty() || !SameName(originTable, table)) allFromTable = false;
  }
  // Expressions the dialect types as dates read back as Date/Time fields.
  for (int k : dateColumns) {
    // A negative index counts back from the last data column: with 5 columns, -1 means column 4.
    // Indexes that still fall outside are skipped.
    int c = k >= 0 ? k : dataColumns_ + k;
    if (c < 0 || c >= dataColumns_) continue;
    FieldInfo& f = fields_[static_cast<size_t>(c)];
    // A column that comes straight from a table keeps the type declared there.
    if (!f.table.empty()) continue;
    f.type = JetColumnType{JetType::DateTime, 0};
    f.typeDeclared = true;
  }
  updatable_ = allFromTable && dataColumns_ > 0;
  // Has to follow the date pass above, which changes types that CellReadOf looks at.
  reads_.resize(fields_.size());
  for (size_t c = 0; c < fields_.size(); ++c) reads_[c] = CellReadOf(fields_[c]);
  index_.clear();
  index_.reserve(static_cast<size_t>(dataColumns_));
  // With every name distinct (the usual case) no column needs its table.
  bool unique = true;
  for (int c = 0; c < dataColumns_ && unique; ++c)
    unique = index_.emplace(fields_[static_cast<size_t>(c)].name, c).second;
  namesUnique_ = unique;
  lastFound_ = -1;
  if (unique) return true;
  // Columns of the same name from different tables are told apart by table.
  for (int c = 0; c < dataColumns_; ++c)
    for (int k = 0; k < dataColumns_; ++k)
      if (k != c && SameName(fields_[static_cast<size_t>(c)].name, fields_[static_cast<size_t>(k)].name) &&
          !fields_[static_cast<size_t>(c)].table.empty() &&
          !SameName(fields_[static_cast<size_t>(c)].table, fields_[static_cast<size_t>(k)].table)) {
        fields_[static_cast<size_t>(c)].name =
            fields_[static_cast<size_t>(c)].table + "." + fields_[static_cast<size_t>(c)].column;
        break;
      }
  index_.clear();
  // emplace does not replace an entry, so a name that still occurs twice finds its leftmost
  // column.
  for (int c = 0; c < dataColumns_; ++c) index_.emplace(fields_[static_cast<size_t>(c)].name, c);
  return true;
}

// Picks once per column how ReadRow treats its cells, so the type need not be examined again for
// each row. Columns of no declared type are read as stored, and stay so even after Fetch has
// derived a type for them.
ResultSet::CellRead ResultSet::CellReadOf(const FieldInfo& f) {
  if (!f.typeDeclared) return CellRead::AsStored;
  switch (f.type.type) {
    case JetType::Text:
    case JetType::Memo: return CellRead::Text;
    case JetType::Byte:
    case JetType::Short:
    case JetType::Long:
    case JetType::Counter: return CellRead::Number;
    case JetType::YesNo: return CellRead::YesNo;
    case JetType::Single:
    case JetType::Double:
    case JetType::Currency: return CellRead::Float;
    case JetType::DateTime: return CellRead::Date;
    case JetType::Binary:
    case JetType::LongBinary: return CellRead::Binary;
  }
  return CellRead::AsStored;
}

// Fills one slot for each data column and appends text and binary bytes to arena_. SQLite lets a
// cell hold a value that does not fit its column's declared type; such a cell keeps a kind of its
// own, so Kind may differ from what the field's type suggests. A Long column holding 2.5, for one,
// yields a Double cell.
void ResultSet::ReadRow(sqlite3_stmt* stmt, Slot* out, TextMemo* memo) {
  for (int c = 0; c < dataColumns_; ++c) {
    Slot& s = out[c];
    s = Slot();
    // The column's value is read through one handle rather than a call per
    // question: the connection is used by one thread at a time, which is
    // all an unprotected value asks.
    sqlite3_value* v = sqlite3_column_value(stmt, c);
    // Asked before any text or blob read, since those may convert the value and leave its type
    // undefined.
    int ct = sqlite3_value_type(v);
    if (ct == SQLITE_NULL) continue;
    auto text = [&] {
      // The text is fetched before its length: the call may convert the value to UTF-8, and the
      // byte count is the one for that form.
      const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
      size_t n = static_cast<size_t>(sqlite3_value_bytes(v));
      StoreText(p ? p : "", n, &s, memo);
    };
    auto blob = [&] {
      const char* p = static_cast<const char*>(sqlite3_value_blob(v));
      size_t n = static_cast<size_t>(sqlite3_value_bytes(v));
      s.kind = ValueKind::Binary;
      s.off = arena_.size();
      s.len = static_cast<uint32_t>(n);
      if (n) arena_.append(p, n);
    };
    // Blobs are taken as binary whatever the column's type, so the cases below do not meet them.
    if (ct == SQLITE_BLOB) {
      blob();
      continue;
    }
    switch (reads_[static_cast<size_t>(c)]) {
      case CellRead::AsStored:
        if (ct == SQLITE_INTEGER) s.kind = ValueKind::Integer, s.i = sqlite3_value_int64(v);
        else if (ct == SQLITE_FLOAT) s.kind = ValueKind::Double, s.d = sqlite3_value_double(v);
        else text();
        break;
      case CellRead::Text: text(); break;
      case CellRead::Number:
        if (ct == SQLITE_INTEGER) s.kind = ValueKind::Integer, s.i = sqlite3_value_int64(v);
        else if (ct == SQLITE_FLOAT) s.kind = ValueKind::Double, s.d = sqlite3_value_double(v);
        else text();
        break;
      case CellRead::YesNo:
        if (ct == SQLITE_TEXT) text();
        else s.kind = ValueKind::Bool, s.i = sqlite3_value_double(v) != 0;
        break;
      case CellRead::Float:
        if (ct == SQLITE_TEXT) text();
        else s.kind = ValueKind::Double, s.d = sqlite3_value_double(v);
        break;
      case CellRead::Date:
        if (ct == SQLITE_TEXT) {
          double d;
          const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
          // Text that does not parse as a date is kept as text instead of being lost.
          if (p && ParseDateText(p, &d)) s.kind = ValueKind::Date, s.d = d;
          else text();
        } else {
          s.kind = ValueKind::Date;
          s.d = sqlite3_value_double(v);
        }
        break;
      case CellRead::Binary: blob(); break;
    }
  }
}

// Steps the statement to its end, adding a row of cells and a rowid for each result row. On an
// error it returns false and the rows read so far stay in place.
bool ResultSet::Fetch(sqlite3_stmt* stmt, DbError* err) {
  size_t n = fields_.size();
  // Lives for this fetch alone, since its offsets refer to this result's arena.
  auto memo = std::make_unique<TextMemo>();
  for (;;) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      ClassifySqliteError(rc, sqlite3_errmsg(sqlite3_db_handle(stmt)), err);
      return false;
    }
    size_t at = cells_.size();
    cells_.resize(at + n);
    // The pointer is taken after the resize, which may have moved the cells; ReadRow itself grows
    // only the arena.
    ReadRow(stmt, cells_.data() + at, memo.get());
    // A zero is stored for results without rowids too, because RowCount is the size of this
    // vector.
    rowIds_.push_back(hasRowid_ ? sqlite3_column_int64(stmt, dataColumns_) : 0);
  }
  // Expressions take the type of their first value.
  for (size_t c = 0; c < n; ++c) {
    FieldInfo& f = fields_[c];
    if (f.typeDeclared) continue;
    // Stays Memo when there are no rows or every value is null. Otherwise the first value that is
    // not null decides: null, 5, 2.5 gives Long, and the later 2.5 keeps its Double cell without
    // changing the field.
    f.type = {JetType::Memo, 0};
    for (size_t r = 0; r < rowIds_.size(); ++r) {
      ValueKind k = cells_[r * n + c].kind;
      if (k == ValueKind::Null) continue;
      f.type = k == ValueKind::Integer ? JetColumnType{JetType::Long, 0}
               : k == ValueKind::Double ? JetColumnType{JetType::Double, 0}
               : k == ValueKind::Binary ? JetColumnType{JetType::LongBinary, 0}
                                        : JetColumnType{JetType::Memo, 0};
      break;
    }
  }
  return true;
}

// Numbers with a fraction are cut toward zero: 2.9 gives 2, and a date loses its time of day.
// Null, text and binary cells give 0, so use IsNull or Kind to tell them from a real zero.
int64_t ResultSet::Int(long row, int col) const {
  const Slot& s = Cell(row, col);
  switch (s.kind) {
    case ValueKind::Integer:
    case ValueKind::Bool: return s.i;
    case ValueKind::Double:
    case ValueKind::Date: return static_cast<int64_t>(s.d);
    default: return 0;
  }
}

double ResultSet::Dbl(long row, int col) const {
  const Slot& s = Cell(row, col);
  switch (s.kind) {
    case ValueKind::Integer:
    case ValueKind::Bool: return static_cast<double>(s.i);
    case ValueKind::Double:
    case ValueKind::Date: return s.d;
    default: return 0;
  }
}

// The view points into arena_ and lasts only until that next grows or goes away; AddRow and
// UpdateRow may both append to it. Use Get for a copy that is to be kept. Other kinds of cell give
// an empty view.
std::string_view ResultSet::Text(long row, int col) const {
  const Slot& s = Cell(row, col);
  if (s.kind != ValueKind::Text && s.kind != ValueKind::Binary) return {};
  return std::string_view(arena_).substr(s.off, s.len);
}

Value ResultSet::Get(long row, int col) const {
  const Slot& s = Cell(row, col);
  Value v;
  v.kind = s.kind;
  switch (s.kind) {
    case ValueKind::Integer:
    case ValueKind::Bool: v.i = s.i; break;
    case ValueKind::Double:
    case ValueKind::Date: v.d = s.d; break;
    case ValueKind::Text:
    case ValueKind::Binary: v.s = std::string(Text(row, col)); break;
    case ValueKind::Null: break;
  }
  return v;
}

void ResultSet::AppendText(long row, int col, std::string* out) const {
  const Slot& s = Cell(row, col);
  switch (s.kind) {
    case ValueKind::Null: return;
    case ValueKind::Text:
    case ValueKind::Binary: out->append(arena_, s.off, s.len); return;
    case ValueKind::Integer: {
      // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no
      // terminating zero, hence the append up to p.
      char buf[24];
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, s.i);
      out->append(buf, p);
      return;
    }
    case ValueKind::Double:
      AppendGeneralFormat(s.d, Field(col).type.type == JetType::Single ? 10 : 20, out);
      return;
    case ValueKind::Bool: *out += s.i ? 'T' : 'F'; return;
    case ValueKind::Date: {
      char buf[32];
      int n = FormatSerialDate(s.d, buf);
      if (n == 0) *out += "Invalid DateTime";
      else out->append(buf, static_cast<size_t>(n));
      return;
    }
  }
}

bool ResultSet::CheckWritable(DbError* err) const {
  if (updatable_) return true;
  err->Set(DbErrorKind::NotUpdatable, kDbErrReadOnly,
           "The result of this query cannot be updated.");
  return false;
}

// Refusals run from the result to the column to the value: a read-only result, a column out of
// range, an autonumber, and last whatever ConvertForColumn rejects. Write calls it for each value,
// so a caller that did not check beforehand meets the same rules.
bool ResultSet::ConvertValue(int col, const Value& in, Value* out, DbError* err) const {
  if (!CheckWritable(err)) return false;
  if (col < 0 || col >= ColumnCount()) {
    err->Set(DbErrorKind::NotFound, kDbErrNoColumn, "Item cannot be found in the collection.");
    return false;
  }
  const FieldInfo& f = Field(col);
  if (f.autoIncrement) {
    err->Set(DbErrorKind::NotUpdatable, kDbErrReadOnly,
             "Field '" + f.name + "' is an autonumber and cannot be changed.");
    return false;
  }
  return ConvertForColumn(in, f.type, f.name, out, err);
}

// Binds the values in the order given, from parameter 1, with the rowid last: two values put it at
// parameter 3. The SQL's placeholders must follow that order. Each value is converted as it is
// bound, so if one is refused the statement has not been run and the table is unchanged.
bool ResultSet::Write(const std::string& sql, const std::vector<std::pair<int, Value>>& values,
                      int64_t rowid, DbError* err) {
  Database::Running running(db_);
  if (!running.Allowed(err)) return false;
  sqlite3_stmt* st = db_->PrepareInternal(sql, err);
  if (!st) return false;
  int k = 1;
  for (auto& [col, raw] : values) {
    Value v;
    if (!ConvertValue(col, raw, &v, err)) {
      // The statement is reset and not finalized here, and a reset leaves bindings in place;
      // clearing them lets go of the copied values.
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
      return false;
    }
    switch (v.kind) {
      case ValueKind::Null: sqlite3_bind_null(st, k); break;
      case ValueKind::Integer: sqlite3_bind_int64(st, k, v.i); break;
      // True is written as -1, although a Bool cell read from a nonzero number holds 1.
      case ValueKind::Bool: sqlite3_bind_int(st, k, v.i ? -1 : 0); break;
      case ValueKind::Double:
      case ValueKind::Date: sqlite3_bind_double(st, k, v.d); break;
      case ValueKind::Text: {
        std::string u = platform::GbkToUtf8(v.s);
        // `u` is gone at the end of this case and `v` at the end of the iteration, both before the
        // step, so SQLite is told to make its own copy.
        sqlite3_bind_text(st, k, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        break;
      }
      case ValueKind::Binary:
        sqlite3_bind_blob(st, k, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
        break;
    }
    ++k;
  }
  // AddRow passes 0, as its INSERT has no placeholder for a rowid.
  if (rowid) sqlite3_bind_int64(st, k, rowid);
  int rc = sqlite3_step(st);
  // The message is read before the reset below, while it still belongs to this step.
  if (rc != SQLITE_DONE) ClassifySqliteError(rc, sqlite3_errmsg(db_->Handle()), err);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc == SQLITE_DONE;
}

long ResultSet::AddRow(const std::vector<std::pair<int, Value>>& values, DbError* err) {
  if (!CheckWritable(err)) return -1;
  std::string sql = "INSERT INTO " + QuoteIdentifier(tableUtf8_);
  if (values.empty()) {
    // SQLite's INSERT does not accept an empty column list, so a row made of defaults alone needs
    // this form.
    sql += " DEFAULT VALUES";
  } else {
    std::string cols, marks;
    for (auto& [col, v] : values) {
      if (col < 0 || col >= ColumnCount()) {
        err->Set(DbErrorKind::NotFound, kDbErrNoColumn, "Item cannot be found in the collection.");
        return -1;
      }
      cols += (cols.empty() ? "" : ", ") + QuoteIdentifier(origins_[static_cast<size_t>(col)]);
      marks += marks.empty() ? "?" : ", ?";
    }
    sql += " (" + cols + ") VALUES (" + marks + ")";
  }
  if (!Write(sql, values, 0, err)) return -1;
  int64_t rowid = sqlite3_last_insert_rowid(db_->Handle());
  long row = RowCount();
  // The new row's slots must exist before RefreshRow, which writes straight into cells_ at that
  // row.
  cells_.resize(cells_.size() + fields_.size());
  rowIds_.push_back(rowid);
  if (!RefreshRow(row, rowid, err)) return -1;
  return row;
}

bool ResultSet::UpdateRow(long row, const std::vector<std::pair<int, Value>>& values,
                          DbError* err) {
  if (!CheckWritable(err)) return false;
  if (row < 0 || row >= RowCount()) {
    err->Set(DbErrorKind::NotFound, kDbErrFail, "Either BOF or EOF is True, or the current record has been deleted.");
    return false;
  }
  if (values.empty()) return true;
  std::string sets;
  for (auto& [col, v] : values) {
    if (col < 0 || col >= ColumnCount()) {
      err->Set(DbErrorKind::NotFound, kDbErrNoColumn, "Item cannot be found in the collection.");
      return false;
    }
    sets += (sets.empty() ? "" : ", ") + QuoteIdentifier(origins_[static_cast<size_t>(col)]) + " = ?";
  }
  std::string sql = "UPDATE " + QuoteIdentifier(tableUtf8_) + " SET " + sets + " WHERE rowid = ?";
  int64_t rowid = rowIds_[static_cast<size_t>(row)];
  if (!Write(sql, values, rowid, err)) return false;
  // SQLite counts a row the WHERE clause matched even if its values stay the same, so zero means
  // that no row has this rowid any more.
  if (sqlite3_changes(db_->Handle()) == 0) {
    err->Set(DbErrorKind::NotFound, kDbErrFail, "The row was deleted by another user.");
    return false;
  }
  return RefreshRow(row, rowid, err);
}

// A DELETE that matches nothing still ends in SQLITE_DONE, so a row already gone from the table is
// dropped from the result as well. Later rows move up by one, which makes row indexes kept by the
// caller stale.
bool ResultSet::DeleteRow(long row, DbError* err) {
  if (!CheckWritable(err)) return false;
  if (row < 0 || row >= RowCount()) {
    err->Set(DbErrorKind::NotFound, kDbErrFail, "Either BOF or EOF is True, or the current record has been deleted.");
    return false;
  }
  if (!Write("DELETE FROM " + QuoteIdentifier(tableUtf8_) + " WHERE rowid = ?", {},
             rowIds_[static_cast<size_t>(row)], err))
    return false;
  size_t n = fields_.size();
  // With 3 columns, row 2 covers cells 6 to 8. The row's text stays in arena_, where other cells
  // may share the bytes.
  cells_.erase(cells_.begin() + static_cast<long>(static_cast<size_t>(row) * n),
               cells_.begin() + static_cast<long>(static_cast<size_t>(row + 1) * n));
  rowIds_.erase(rowIds_.begin() + row);
  return true;
}

// Selects the columns in the order of origins_, so that each meets its own slot and read mode. New
// text is appended to the arena without a memo, and the row's former bytes stay there unused by
// it.
bool ResultSet::RefreshRow(long row, int64_t rowid, DbError* err) {
  Database::Running running(db_);
  if (!running.Allowed(err)) return false;
  std::string cols;
  for (auto& o : origins_) cols += (cols.empty() ? "" : ", ") + QuoteIdentifier(o);
  std::string sql = "SELECT " + cols + " FROM " + QuoteIdentifier(tableUtf8_) + " WHERE rowid = ?";
  sqlite3_stmt* st = db_->PrepareInternal(sql, err);
  if (!st) return false;
  sqlite3_bind_int64(st, 1, rowid);
  int rc = sqlite3_step(st);
  bool ok = rc == SQLITE_ROW;
  // Has to come before the reset, which ends the row whose values are being read.
  if (ok) ReadRow(st, cells_.data() + static_cast<size_t>(row) * fields_.size());
  else if (rc == SQLITE_DONE) err->Set(DbErrorKind::NotFound, kDbErrFail, "The row cannot be found.");
  else ClassifySqliteError(rc, sqlite3_errmsg(db_->Handle()), err);
  sqlite3_reset(st);
  return ok;
}

}  // namespace platform::data
