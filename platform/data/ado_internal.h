// Inner workings shared by the data-access objects: the session a
// connection holds, the row stores a recordset reads (an engine result or
// rows held in memory), value conversion to and from VARIANT, filter and
// find criteria, connection strings, and error reporting.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ado.h"
#include "platform/data/database.h"

namespace platform::data {

class Cursor;

// What a connection holds open: the engine connection. Recordsets keep the
// session alive and check `db` before they write (a closed connection
// leaves their rows readable, as a disconnected recordset's are).
struct Session {
  std::unique_ptr<Database> db;
  std::string path;      // as given (GBK)
  std::string password;  // GBK
};

// The rows a recordset walks: typed cells with their column descriptions,
// and the writes back.
class RowStore {
 public:
  virtual ~RowStore() = default;
  virtual int ColumnCount() const = 0;
  virtual const FieldInfo& Field(int col) const = 0;
  virtual int FindColumn(std::string_view gbkName) const = 0;
  virtual long RowCount() const = 0;
  virtual Value Get(long row, int col) const = 0;
  virtual ValueKind Kind(long row, int col) const = 0;
  virtual void AppendText(long row, int col, std::string* out) const = 0;
  // The bytes of a cell when it is a Text cell the store keeps as such;
  // false for any other cell.
  virtual bool TextAt(long, int, std::string_view*) const { return false; }
  virtual bool Updatable() const = 0;
  virtual bool ConvertValue(int col, const Value& in, Value* out, DbError* err) const = 0;
  virtual long AddRow(const std::vector<std::pair<int, Value>>& values, DbError* err) = 0;
  virtual bool UpdateRow(long row, const std::vector<std::pair<int, Value>>& values, DbError* err) = 0;
  virtual bool DeleteRow(long row, DbError* err) = 0;

  // Cursors over the store, told when a row goes away.
  void Attach(Cursor* c);
  void Detach(Cursor* c);
  void NotifyDeleted(long row);

 private:
  std::vector<Cursor*> cursors_;
};

// A result of the engine; writes need the session's connection.
class EngineRows : public RowStore {
 public:
  EngineRows(std::shared_ptr<Session> session, std::unique_ptr<ResultSet> rs)
      : session_(std::move(session)), rs_(std::move(rs)) {}
  int ColumnCount() const override { return rs_->ColumnCount(); }
  const FieldInfo& Field(int col) const override { return rs_->Field(col); }
  int FindColumn(std::string_view n) const override { return rs_->FindColumn(n); }
  long RowCount() const override { return rs_->RowCount(); }
  Value Get(long row, int col) const override { return rs_->Get(row, col); }
  ValueKind Kind(long row, int col) const override { return rs_->Kind(row, col); }
  void AppendText(long row, int col, std::string* out) const override { rs_->AppendText(row, col, out); }
  bool TextAt(long row, int col, std::string_view* out) const override { return rs_->TextCell(row, col, out); }
  bool Updatable() const override { return rs_->Updatable(); }
  bool ConvertValue(int col, const Value& in, Value* out, DbError* err) const override {
    return rs_->ConvertValue(col, in, out, err);
  }
  long AddRow(const std::vector<std::pair<int, Value>>& values, DbError* err) override;
  bool UpdateRow(long row, const std::vector<std::pair<int, Value>>& values, DbError* err) override;
  bool DeleteRow(long row, DbError* err) override;

 private:
  bool Connected(DbError* err) const;
  std::shared_ptr<Session> session_;
  std::unique_ptr<ResultSet> rs_;
};

// Rows held in memory: a reopened persisted recordset, or a schema listing.
class MemoryRows : public RowStore {
 public:
  MemoryRows(std::vector<FieldInfo> fields, bool updatable);
  int ColumnCount() const override { return static_cast<int>(fields_.size()); }
  const FieldInfo& Field(int col) const override { return fields_[static_cast<size_t>(col)]; }
  int FindColumn(std::string_view n) const override;
  long RowCount() const override { return static_cast<long>(rows_.size()); }
  Value Get(long row, int col) const override { return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
  ValueKind Kind(long row, int col) const override {
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)].kind;
  }
  void AppendText(long row, int col, std::string* out) const override;
  bool Updatable() const override { return updatable_; }
  bool ConvertValue(int col, const Value& in, Value* out, DbError* err) const override;
  long AddRow(const std::vector<std::pair<int, Value>>& values, DbError* err) override;
  bool UpdateRow(long row, const std::vector<std::pair<int, Value>>& values, DbError* err) override;
  bool DeleteRow(long row, DbError* err) override;

  void AppendRow(std::vector<Value> row) { rows_.push_back(std::move(row)); }

 private:
  std::vector<FieldInfo> fields_;
  std::vector<std::vector<Value>> rows_;
  bool updatable_;
};

// ---- values ----

// The VARIANT a column's value is handed out as (VT_BSTR for text, VT_I4
// for a Long, VT_DATE for a date, VT_NULL for NULL, ...).
HRESULT ValueToVariant(const Value& v, const FieldInfo& f, VARIANT* out);
// A VARIANT given by a caller as an engine value; fails for objects.
HRESULT VariantToValue(const VARIANT& in, Value* out);
DataTypeEnum AdoTypeOf(const JetColumnType& t);
long DefinedSizeOf(const JetColumnType& t);
long AttributesOf(const FieldInfo& f, bool updatable);
// Text of a VARIANT as criteria and texts compare it (GBK).
std::string GbkOf(BSTR b);

// ---- criteria of Filter and Find: "col op value [AND|OR ...]" ----
class Criteria {
 public:
  // False with `error` set for text that is not a criteria expression or
  // names an unknown column.
  bool Parse(std::string_view gbk, const RowStore& rows, std::string* error);
  bool Matches(const RowStore& rows, long row) const;
  bool Empty() const { return clauses_.empty(); }

 private:
  struct Clause {
    int col = -1;
    std::string op;  // = <> < > <= >= LIKE
    Value value;
    bool orWithPrevious = false;
  };
  std::vector<Clause> clauses_;
};
// Three-way comparison of two values (texts without case, numbers by value,
// NULL first).
int CompareValues(const Value& a, const Value& b);
bool LikeMatch(std::string_view text, std::string_view pattern);

// ---- connection strings ----
struct ConnectionParts {
  std::string provider;
  std::string dataSource;
  std::string password;  // the database password
  long cacheKb = 0;      // "Jet OLEDB:Max Buffer Size": the page cache, 0 when not given
  bool persistProvider = false;  // the provider that reads saved recordsets
};
bool ParseConnectionString(std::string_view gbk, ConnectionParts* out, std::string* error);

// ---- errors ----
// Sets the thread's error object (source = the object's program id) and the
// last engine error, and answers hr.
HRESULT AdoFail(HRESULT hr, const char* source, const std::string& description);
HRESULT AdoFailDb(const DbError& err, const char* source);

// Internal interface by which objects reach a connection's session.
struct IAdoSession : IUnknown {
  virtual std::shared_ptr<Session> GetSession() = 0;
  virtual void RegisterCursor(Cursor* c) = 0;
  virtual void UnregisterCursor(Cursor* c) = 0;

 protected:
  ~IAdoSession() = default;
};

// Creates the objects (also used by the class factories).
HRESULT CreateConnection(REFIID riid, void** ppv);
HRESULT CreateRecordset(REFIID riid, void** ppv);
HRESULT CreateCommand(REFIID riid, void** ppv);
HRESULT CreateParameter(REFIID riid, void** ppv);
HRESULT CreateCatalog(REFIID riid, void** ppv);
HRESULT CreateJetEngine(REFIID riid, void** ppv);

// A recordset over rows already fetched (Execute, OpenSchema, Command).
HRESULT MakeRecordset(std::shared_ptr<Session> session, IAdoSession* connection, std::unique_ptr<RowStore> rows,
                      const std::string& source, LockTypeEnum lock, _Recordset** out);
// A closed recordset (a statement that returned no rows).
HRESULT MakeClosedRecordset(_Recordset** out);
// Closes a cursor whose connection is closing.
void CloseCursorForConnection(Cursor* c);

// Persisted recordsets: the XML form.
bool SaveRowsXml(const RowStore& rows, const std::vector<long>& view, const std::string& linuxPath,
                 std::string* error);
std::unique_ptr<MemoryRows> LoadRowsXml(const std::string& linuxPath, std::string* error);

// Schema listings of a connection.
std::unique_ptr<MemoryRows> SchemaRows(Database* db, SchemaEnum schema, const VARIANT& restrictions,
                                       std::string* error);

}  // namespace platform::data

DECLARE_UUIDOF(platform::data::IAdoSession, "6B0C8F1E-2D7A-4E53-9C41-7A1D2E5F3B90");

namespace platform::data {
using IAdoSessionPtr = _com_ptr_t<_com_IIID<IAdoSession, &::platform::com::uuid_of<IAdoSession>::value>>;
}  // namespace platform::data
