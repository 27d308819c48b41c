// Connection, Command, Parameters and Parameter: a connection holds one
// engine connection to a password-protected file; commands run statements
// on it, with '?' markers filled from their parameters.
#include <algorithm>

#include "platform/data/ado_internal.h"
#include "platform/data/jetdate.h"
#include "platform/data/sqlquote.h"

namespace platform::data {
namespace {

constexpr const char* kConnSource = "ADODB.Connection";
constexpr const char* kCmdSource = "ADODB.Command";
constexpr HRESULT kNoCommandText = static_cast<HRESULT>(0x80040E0C);

// An omitted optional argument arrives from Automation callers as VT_ERROR with
// DISP_E_PARAMNOTFOUND, so it counts as missing just as VT_EMPTY does. VT_NULL is a real value and
// does not.
bool IsMissing(const VARIANT& v) {
  return v.vt == VT_EMPTY || (v.vt == VT_ERROR && v.scode == static_cast<SCODE>(DISP_E_PARAMNOTFOUND));
}

std::string LowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

// The statement a command text stands for under a command type.
std::string StatementFor(const std::string& text, long type) {
  // Table types hold a bare name, which becomes a query. Both Orders and [Orders] give SELECT *
  // FROM [Orders], because one outer pair of brackets is removed before new ones are added. Text
  // of the other types passes through unchanged.
  if (type == adCmdTable || type == adCmdTableDirect) {
    std::string name = text;
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    return "SELECT * FROM [" + name + "]";
  }
  return text;
}

// The connection is open exactly while session_ is set, and the methods that need the engine test
// that first. Commands and recordsets reach the session through IAdoSession, and cursors register
// here so that closing can reach them.
class ConnectionImpl final
    : public platform::com::ComObject<_Connection, IAdoSession, IConnectionDataVersion, ISupportErrorInfo> {
 public:
  ~ConnectionImpl() override { CloseNow(); }
  TAMS_NO_TYPEINFO_DISPATCH

  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }
  STDMETHODIMP GetDataVersion(LONGLONG* version) override {
    if (!version) return E_POINTER;
    if (!session_) return AdoFail(adErrObjectClosed, kConnSource, "Operation is not allowed when the object is closed.");
    int64_t value = 0;
    // S_FALSE means the engine gave no version and leaves *version untouched. It passes SUCCEEDED,
    // so callers must compare with S_OK before they read the number.
    if (!session_->db->DataVersion(&value)) return S_FALSE;
    *version = value;
    return S_OK;
  }
  // Null tells the caller that the connection is closed. A caller that keeps the returned pointer
  // keeps the Session alive, but its db is emptied when the connection closes.
  std::shared_ptr<Session> GetSession() override { return session_; }
  void RegisterCursor(Cursor* c) override { cursors_.push_back(c); }
  void UnregisterCursor(Cursor* c) override {
    cursors_.erase(std::remove(cursors_.begin(), cursors_.end(), c), cursors_.end());
  }

  STDMETHODIMP get_ConnectionString(BSTR* pb) override {
    if (!pb) return E_POINTER;
    *pb = platform::com::BstrFromGbk(connString_.c_str());
    return S_OK;
  }
  STDMETHODIMP put_ConnectionString(BSTR b) override {
    // The string cannot change while a session is open, so it keeps describing the database that
    // was opened.
    if (session_) return AdoFail(adErrObjectOpen, kConnSource, "Operation is not allowed when the object is open.");
    connString_ = GbkOf(b);
    return S_OK;
  }
  STDMETHODIMP get_CommandTimeout(long* p) override { return Get(p, commandTimeout_); }
  STDMETHODIMP put_CommandTimeout(long l) override {
    if (l < 0) return AdoFail(adErrInvalidArgument, kConnSource, "The time-out cannot be negative.");
    commandTimeout_ = l;
    return S_OK;
  }
  STDMETHODIMP get_ConnectionTimeout(long* p) override { return Get(p, connectionTimeout_); }
  STDMETHODIMP put_ConnectionTimeout(long l) override {
    if (l < 0) return AdoFail(adErrInvalidArgument, kConnSource, "The time-out cannot be negative.");
    connectionTimeout_ = l;
    return S_OK;
  }
  STDMETHODIMP get_CursorLocation(CursorLocationEnum* p) override {
    if (!p) return E_POINTER;
    *p = location_;
    return S_OK;
  }
  STDMETHODIMP put_CursorLocation(CursorLocationEnum l) override {
    // adUseClientBatch has the same value as adUseClient and therefore passes this test as well.
    if (l != adUseClient && l != adUseServer && l != adUseNone)
      return AdoFail(adErrInvalidArgument, kConnSource, "The cursor location is not valid.");
    location_ = l;
    return S_OK;
  }
  STDMETHODIMP get_State(long* p) override { return Get(p, session_ ? adStateOpen : adStateClosed); }
  STDMETHODIMP get_Provider(BSTR* pb) override {
    if (!pb) return E_POINTER;
    *pb = platform::com::BstrFromGbk(provider_.c_str());
    return S_OK;
  }
  STDMETHODIMP raw_Close() override {
    if (!session_) return AdoFail(adErrObjectClosed, kConnSource, "Operation is not allowed when the object is closed.");
    CloseNow();
    return S_OK;
  }
  STDMETHODIMP raw_Open(BSTR connectionString, BSTR, BSTR, long) override {
    if (session_) return AdoFail(adErrObjectOpen, kConnSource, "Operation is not allowed when the object is open.");
    std::string text = GbkOf(connectionString);
    // An empty argument falls back to the string stored through put_ConnectionString. The two
    // unnamed string arguments and the options are ignored, so credentials come from the
    // connection string alone.
    if (text.empty()) text = connString_;
    ConnectionParts parts;
    std::string error;
    if (!ParseConnectionString(text, &parts, &error) || parts.persistProvider)
      return AdoFail(adErrProviderNotFound, kConnSource,
                     error.empty() ? "Provider cannot be found. It may not be properly installed." : error);
    DbError err;
    OpenOptions options;
    // The size is widened before it is multiplied, so a large setting cannot overflow a 32-bit
    // long. A setting of 2048 KB becomes 2,097,152 bytes, and 0 stays 0 for a string that gives no
    // size.
    options.cacheBytes = static_cast<int64_t>(parts.cacheKb) * 1024;
    auto db = Database::Open(parts.dataSource, parts.password, &err, options);
    if (!db) return AdoFailDb(err, kConnSource);
    auto s = std::make_shared<Session>();
    s->db = std::move(db);
    s->path = parts.dataSource;
    s->password = parts.password;
    // The members change only after the database has opened. A failed open leaves the object
    // closed with its earlier connection string and provider.
    session_ = std::move(s);
    connString_ = text;
    provider_ = parts.provider;
    return S_OK;
  }
  STDMETHODIMP raw_Execute(BSTR commandText, VARIANT* recordsAffected, long options, _Recordset** out) override {
    if (out) *out = nullptr;
    if (!session_) return AdoFail(adErrObjectClosed, kConnSource, "Operation is not allowed when the object is closed.");
    // The unspecified value is -1, which has every bit set, so it is tested before masking. The
    // mask then drops the no-records flag and the bits from 0x400 up: 0x82 becomes 2, which is
    // adCmdTable.
    long type = options == adOptionUnspecified ? static_cast<long>(adCmdUnknown) : (options & 0x3FF & ~adExecuteNoRecords);
    return Run(StatementFor(GbkOf(commandText), type), GbkOf(commandText), recordsAffected,
               (options != adOptionUnspecified && (options & adExecuteNoRecords)), out);
  }
  STDMETHODIMP raw_OpenSchema(SchemaEnum schema, VARIANT restrictions, VARIANT, _Recordset** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!session_) return AdoFail(adErrObjectClosed, kConnSource, "Operation is not allowed when the object is closed.");
    std::string error;
    // A null result carries its reason in error and is reported as a feature that is not
    // available. The rows are held in memory, so the recordset does not need the engine to read
    // them.
    auto rows = SchemaRows(session_->db.get(), schema, restrictions, &error);
    if (!rows) return AdoFail(adErrFeatureNotAvailable, kConnSource, error);
    return MakeRecordset(session_, this, std::move(rows), "", adLockReadOnly, out);
  }

  STDMETHODIMP raw_BeginTrans(long* level) override {
    if (!level) return E_POINTER;
    *level = 0;
    if (!session_) return AdoFail(adErrObjectClosed, kConnSource, "Operation is not allowed when the object is closed.");
    DbError err;
    if (!session_->db->BeginTransaction(level, &err)) return AdoFailDb(err, kConnSource);
    return S_OK;
  }
  STDMETHODIMP raw_CommitTrans() override { return EndTransaction(true); }
  STDMETHODIMP raw_RollbackTrans() override { return EndTransaction(false); }

  // Runs a statement; rows come back as a read-only recordset.
  HRESULT Run(const std::string& sql, const std::string& source, VARIANT* recordsAffected, bool noRecords,
              _Recordset** out) {
    std::unique_ptr<ResultSet> rs;
    long affected = 0;
    DbError err;
    if (!session_->db->Run(sql, &affected, &rs, &err)) return AdoFailDb(err, kConnSource);
    if (recordsAffected) {
      // The caller's VARIANT is cleared first so that a string or object already in it is
      // released. It must therefore be initialised before the call.
      VariantClear(recordsAffected);
      recordsAffected->vt = VT_I4;
      recordsAffected->lVal = static_cast<LONG>(affected);
    }
    // The statement has already run by now, so skipping the records only discards the result set.
    // The count above is still reported, and *out keeps the null that raw_Execute put there.
    if (!out || noRecords) return S_OK;
    // A statement without rows, such as an UPDATE, still gives the caller a recordset object, but
    // a closed one.
    if (!rs) return MakeClosedRecordset(out);
    // EngineRows shares the session, so the rows can outlive this connection object.
    return MakeRecordset(session_, this, std::make_unique<EngineRows>(session_, std::move(rs)), source,
                         adLockReadOnly, out);
  }

 private:
  static HRESULT Get(long* p, long v) {
    if (!p) return E_POINTER;
    *p = v;
    return S_OK;
  }
  // Shared end of commit and rollback. The engine decides whether a transaction is open, and its
  // failure is passed on with its own error code.
  HRESULT EndTransaction(bool commit) {
    if (!session_) return AdoFail(adErrObjectClosed, kConnSource, "Operation is not allowed when the object is closed.");
    DbError err;
    bool ok = commit ? session_->db->CommitTransaction(&err) : session_->db->RollbackTransaction(&err);
    return ok ? S_OK : AdoFailDb(err, kConnSource);
  }
  void CloseNow() {
    // The loop walks a copy because closing a cursor may lead to UnregisterCursor, which erases
    // from cursors_ and would invalidate the iteration.
    std::vector<Cursor*> open = cursors_;
    for (Cursor* c : open) CloseCursorForConnection(c);
    cursors_.clear();
    // Recordsets may still share the Session, so db is emptied first: they then see a null db and
    // know the connection has gone. Resetting session_ alone would leave the database open for as
    // long as one of them lived.
    if (session_) session_->db.reset();
    session_.reset();
  }

  std::shared_ptr<Session> session_;
  // These pointers are not owned. A cursor must unregister before it is destroyed, or CloseNow
  // would call into freed memory.
  std::vector<Cursor*> cursors_;
  std::string connString_;
  std::string provider_;
  long commandTimeout_ = 30;
  long connectionTimeout_ = 15;
  CursorLocationEnum location_ = adUseServer;
};

// A plain holder of one parameter's settings. The command reads only the value and direction when
// it fills markers; type, size, precision and scale do not change the literal.
class ParameterImpl final : public platform::com::ComObject<_Parameter> {
 public:
  TAMS_NO_TYPEINFO_DISPATCH
  std::string name;
  _variant_t value;
  DataTypeEnum type = adEmpty;
  ParameterDirectionEnum direction = adParamInput;
  long size = 0;
  BYTE precision = 0;
  BYTE scale = 0;

  STDMETHODIMP get_Name(BSTR* pb) override {
    if (!pb) return E_POINTER;
    *pb = platform::com::BstrFromGbk(name.c_str());
    return S_OK;
  }
  STDMETHODIMP put_Name(BSTR b) override {
    name = GbkOf(b);
    return S_OK;
  }
  STDMETHODIMP get_Value(VARIANT* pv) override {
    if (!pv) return E_POINTER;
    // VariantCopy clears its destination before writing, so the caller's uninitialised memory has
    // to be made a valid empty VARIANT first.
    VariantInit(pv);
    return VariantCopy(pv, &value);
  }
  STDMETHODIMP put_Value(VARIANT v) override {
    // The _variant_t assignment makes a deep copy, so the caller still owns v and must clear it.
    value = v;
    return S_OK;
  }
  STDMETHODIMP get_Type(DataTypeEnum* p) override { return GetT(p, type); }
  STDMETHODIMP put_Type(DataTypeEnum t) override { type = t; return S_OK; }
  STDMETHODIMP get_Direction(ParameterDirectionEnum* p) override { return GetT(p, direction); }
  STDMETHODIMP put_Direction(ParameterDirectionEnum d) override { direction = d; return S_OK; }
  STDMETHODIMP get_Size(long* p) override { return GetT(p, size); }
  STDMETHODIMP put_Size(long l) override {
    if (l < 0) return AdoFail(adErrInvalidArgument, "ADODB.Parameter", "The size cannot be negative.");
    size = l;
    return S_OK;
  }
  STDMETHODIMP get_Precision(BYTE* p) override { return GetT(p, precision); }
  STDMETHODIMP put_Precision(BYTE b) override { precision = b; return S_OK; }
  STDMETHODIMP get_NumericScale(BYTE* p) override { return GetT(p, scale); }
  STDMETHODIMP put_NumericScale(BYTE b) override { scale = b; return S_OK; }

 private:
  template <class T>
  static HRESULT GetT(T* p, T v) {
    if (!p) return E_POINTER;
    *p = v;
    return S_OK;
  }
};

class ParametersImpl final : public platform::com::ComObject<Parameters> {
 public:
  ~ParametersImpl() override {
    for (_Parameter* p : items) p->Release();
  }
  TAMS_NO_TYPEINFO_DISPATCH
  // Raw pointers holding one reference each (the smart pointer's operator&
  // does not suit the container's moves).
  std::vector<_Parameter*> items;

  STDMETHODIMP get_Count(long* c) override {
    if (!c) return E_POINTER;
    *c = static_cast<long>(items.size());
    return S_OK;
  }
  STDMETHODIMP get_Item(VARIANT index, _Parameter** pp) override {
    if (!pp) return E_POINTER;
    *pp = nullptr;
    long i = Find(index);
    if (i < 0) return AdoFail(adErrItemNotFound, kCmdSource, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    *pp = items[static_cast<size_t>(i)];
    (*pp)->AddRef();
    return S_OK;
  }
  STDMETHODIMP raw_Append(IDispatch* object) override {
    _Parameter* p = nullptr;
    // The reference that QueryInterface adds is the one the collection keeps; the destructor or
    // raw_Delete releases it. A null object and one that is not a parameter both leave p null and
    // are refused.
    if (object) object->QueryInterface(IID__Parameter, reinterpret_cast<void**>(&p));
    if (!p) return AdoFail(adErrInvalidArgument, kCmdSource, "Only parameters can be appended.");
    items.push_back(p);
    return S_OK;
  }
  STDMETHODIMP raw_Delete(VARIANT index) override {
    long i = Find(index);
    if (i < 0) return AdoFail(adErrItemNotFound, kCmdSource, "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    // The collection's reference is given up before the pointer is erased, as the vector does not
    // release anything itself. The parameter survives if a caller still holds it.
    items[static_cast<size_t>(i)]->Release();
    items.erase(items.begin() + i);
    return S_OK;
  }

 private:
  // Turns a name or a number into a position, or -1 if there is none. Names ignore ASCII case and
  // the first match wins, so a later duplicate can be reached only by number.
  long Find(const VARIANT& index) const {
    _variant_t v;
    // The copy follows a by-reference VARIANT to its value, as script callers often pass variables
    // that way.
    if (FAILED(VariantCopyInd(&v, &index))) return -1;
    // A string is always taken as a name: "1" looks for a parameter called 1, not for the second
    // item.
    if (v.vt == VT_BSTR) {
      std::string want = LowerAscii(GbkOf(v.bstrVal));
      for (size_t i = 0; i < items.size(); ++i)
        if (LowerAscii(static_cast<const char*>(items[i]->GetName())) == want) return static_cast<long>(i);
      return -1;
    }
    VARIANT n;
    VariantInit(&n);
    if (FAILED(VariantChangeType(&n, &v, 0, VT_I4))) return -1;
    // Positions start at zero, so with three parameters 0 to 2 are accepted, and 3 or -1 gives -1.
    return n.lVal >= 0 && n.lVal < static_cast<long>(items.size()) ? n.lVal : -1;
  }
};

// The literal a parameter's value stands for in a statement.
bool LiteralOf(const VARIANT& v, std::string* out) {
  Value val;
  if (FAILED(VariantToValue(v, &val))) return false;
  switch (val.kind) {
    case ValueKind::Null: *out = "NULL"; return true;
    case ValueKind::Text: *out = SqlQuote(val.s); return true;
    // Binary data has no literal form here, so the command fails with a type mismatch.
    case ValueKind::Binary: return false;
    // True is written as -1, the value Jet uses for a Yes/No column, so comparing with a stored
    // True matches.
    case ValueKind::Bool: *out = val.i ? "-1" : "0"; return true;
    case ValueKind::Date:
      out->assign(1, '#');
      *out += FormatSerialDate(val.d);
      *out += '#';
      return true;
    case ValueKind::Integer: *out = std::to_string(val.i); return true;
    case ValueKind::Double: {
      out->clear();
      // Seventeen significant digits are enough to bring a double back unchanged. A point left at
      // the end is then removed, so "5." becomes "5".
      AppendGeneralFormat(val.d, 17, out);
      if (!out->empty() && out->back() == '.') out->pop_back();
      return true;
    }
  }
  return false;
}

// Holds a statement, its parameters and a connection. Execution replaces each marker with literal
// text and hands the finished SQL to ConnectionImpl::Run, so the engine sees no parameters.
class CommandImpl final : public platform::com::ComObject<_Command, ISupportErrorInfo> {
 public:
  // Attach takes over the reference the new object starts with. Assigning the pointer would add a
  // second one and the collection would never be freed.
  CommandImpl() { params_.Attach(new ParametersImpl); }
  TAMS_NO_TYPEINFO_DISPATCH
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }

  STDMETHODIMP get_ActiveConnection(_Connection** pp) override {
    if (!pp) return E_POINTER;
    *pp = conn_;
    if (*pp) (*pp)->AddRef();
    return S_OK;
  }
  STDMETHODIMP putref_ActiveConnection(_Connection* c) override {
    conn_ = c;
    return S_OK;
  }
  STDMETHODIMP put_ActiveConnection(VARIANT v) override {
    _variant_t holder;
    VariantCopyInd(&holder, &v);
    if (holder.vt == VT_DISPATCH || holder.vt == VT_UNKNOWN) {
      // Both pointer kinds are reduced to IUnknown, so one QueryInterface serves them. A null
      // object pointer skips the query and clears the command's connection without an error.
      IUnknown* u = holder.vt == VT_DISPATCH ? static_cast<IUnknown*>(holder.pdispVal) : holder.punkVal;
      _ConnectionPtr c;
      if (u) u->QueryInterface(IID__Connection, reinterpret_cast<void**>(&c));
      if (u && !c) return AdoFail(adErrInvalidConnection, kCmdSource, "The object is not a connection.");
      conn_ = c;
      return S_OK;
    }
    if (holder.vt == VT_BSTR) {
      _ConnectionPtr c;
      HRESULT hr = CreateConnection(IID__Connection, reinterpret_cast<void**>(&c));
      if (FAILED(hr)) return hr;
      // A string makes the command open a private connection of its own. conn_ is replaced only
      // after the open succeeds, so a bad string keeps the previous connection.
      hr = c->raw_Open(holder.bstrVal, nullptr, nullptr, adConnectUnspecified);
      if (FAILED(hr)) return hr;
      conn_ = c;
      return S_OK;
    }
    if (holder.vt == VT_EMPTY || holder.vt == VT_NULL) {
      conn_ = nullptr;
      return S_OK;
    }
    return AdoFail(adErrInvalidConnection, kCmdSource, "The connection is not valid.");
  }
  STDMETHODIMP get_CommandText(BSTR* pb) override {
    if (!pb) return E_POINTER;
    *pb = platform::com::BstrFromGbk(text_.c_str());
    return S_OK;
  }
  STDMETHODIMP put_CommandText(BSTR b) override {
    text_ = GbkOf(b);
    return S_OK;
  }
  STDMETHODIMP get_CommandTimeout(long* p) override {
    if (!p) return E_POINTER;
    *p = timeout_;
    return S_OK;
  }
  STDMETHODIMP put_CommandTimeout(long l) override {
    if (l < 0) return AdoFail(adErrInvalidArgument, kCmdSource, "The time-out cannot be negative.");
    timeout_ = l;
    return S_OK;
  }
  STDMETHODIMP get_CommandType(CommandTypeEnum* p) override {
    if (!p) return E_POINTER;
    *p = type_;
    return S_OK;
  }
  STDMETHODIMP put_CommandType(CommandTypeEnum t) override {
    // Only the listed types are stored; an unlisted number leaves the current type as it was.
    switch (t) {
      case adCmdUnspecified:
      case adCmdText:
      case adCmdTable:
      case adCmdStoredProc:
      case adCmdUnknown:
      case adCmdFile:
      case adCmdTableDirect: type_ = t; return S_OK;
    }
    return AdoFail(adErrInvalidArgument, kCmdSource, "The command type is not valid.");
  }
  STDMETHODIMP get_Parameters(Parameters** pp) override {
    if (!pp) return E_POINTER;
    *pp = params_;
    (*pp)->AddRef();
    return S_OK;
  }
  STDMETHODIMP raw_CreateParameter(BSTR name, DataTypeEnum type, ParameterDirectionEnum direction, long size,
                                   VARIANT value, _Parameter** pp) override {
    if (!pp) return E_POINTER;
    // The new parameter's first reference goes straight to the caller. It is not added to
    // Parameters, so the caller has to append it before it can fill a marker.
    auto* p = new ParameterImpl;
    p->name = GbkOf(name);
    p->type = type;
    p->direction = direction;
    // A negative size is stored as 0 here, whereas put_Size rejects it.
    p->size = size < 0 ? 0 : size;
    // With the value omitted, the parameter keeps its empty default instead of holding the
    // VT_ERROR marker.
    if (!IsMissing(value)) p->value = value;
    *pp = p;
    return S_OK;
  }
  STDMETHODIMP raw_Execute(VARIANT* recordsAffected, VARIANT* parameters, long options, _Recordset** out) override {
    if (out) *out = nullptr;
    IAdoSessionPtr session;
    if (conn_) conn_->QueryInterface(uuidof<IAdoSession>(), reinterpret_cast<void**>(&session));
    // The first test catches a command with no connection, the second a connection that is present
    // but closed.
    if (!session || !session->GetSession())
      return AdoFail(adErrInvalidConnection, kCmdSource,
                     "The connection cannot be used to perform this operation. It is either closed or invalid in "
                     "this context.");
    if (text_.empty()) return AdoFail(kNoCommandText, kCmdSource, "Command text was not set for the command object.");
    // The values for the '?' markers: the array given, else the parameters.
    std::vector<_variant_t> values;
    if (parameters && (parameters->vt & VT_ARRAY)) {
      // These starting bounds describe an empty array, so if a bound cannot be read the loop adds
      // no values.
      LONG lo = 0, hi = -1;
      SafeArrayGetLBound(parameters->parray, 1, &lo);
      SafeArrayGetUBound(parameters->parray, 1, &hi);
      for (LONG i = lo; i <= hi; ++i) {
        _variant_t v;
        SafeArrayGetElement(parameters->parray, &i, &v);
        values.push_back(v);
      }
    } else if (parameters && !IsMissing(*parameters)) {
      // A single value that is not an array fills the first marker, and the command's own
      // parameters are then ignored.
      values.emplace_back(*parameters);
    } else {
      // The downcast holds because params_ is set once, in the constructor, to a ParametersImpl.
      // It reaches items directly, without an index lookup for each parameter.
      auto* ps = static_cast<ParametersImpl*>(static_cast<Parameters*>(params_));
      // Output and return-value parameters are passed over, so they use up no marker. The others
      // are matched by position in the collection; their names play no part.
      for (auto& p : ps->items)
        if (p->GetDirection() == adParamInput || p->GetDirection() == adParamInputOutput ||
            p->GetDirection() == adParamUnknown)
          values.push_back(p->GetValue());
    }
    std::string sql;
    size_t next = 0;
    char quote = 0;
    // Copies the text and replaces markers outside quotes. With the single value 5, "a = ? AND b =
    // '?'" becomes "a = 5 AND b = '?'". A doubled quote inside a string closes and reopens it, so
    // the state stays right.
    for (size_t i = 0; i < text_.size(); ++i) {
      char c = text_[i];
      if (quote) {
        if (c == quote) quote = 0;
        sql += c;
        continue;
      }
      if (c == '\'' || c == '"' || c == '#') quote = c;
      if (c == '?' ) {
        // Too few values is an error, while surplus values are ignored. Nothing has reached the
        // engine yet, so a failure here changes no data.
        if (next >= values.size())
          return AdoFail(kDbErrFail, kCmdSource, "No value given for one or more required parameters.");
        std::string lit;
        if (!LiteralOf(values[next++], &lit))
          return AdoFail(DISP_E_TYPEMISMATCH, kCmdSource, "A parameter value cannot be used in the statement.");
        sql += lit;
        continue;
      }
      // A GBK lead byte is copied together with its trail byte, so the second byte is never
      // examined as a quote or marker. The bounds test leaves a lone lead byte at the end to be
      // copied by itself.
      if (static_cast<unsigned char>(c) >= 0x81 && i + 1 < text_.size()) sql += text_[i++];
      sql += c;
    }
    // A text or table bit in the options overrides the stored type for this call only; otherwise
    // type_ applies. Options of 0x82 select adCmdTable and also ask for no records.
    long type = options != adOptionUnspecified && (options & (adCmdText | adCmdTable | adCmdTableDirect))
                    ? (options & (adCmdText | adCmdTable | adCmdTableDirect))
                    : static_cast<long>(type_);
    bool noRecords = options != adOptionUnspecified && (options & adExecuteNoRecords);
    auto* impl = static_cast<ConnectionImpl*>(static_cast<_Connection*>(conn_));
    // The recordset's source is the text with its markers, not the SQL with the values filled in.
    return impl->Run(StatementFor(sql, type), text_, recordsAffected, noRecords, out);
  }

 private:
  _ConnectionPtr conn_;
  std::string text_;
  CommandTypeEnum type_ = adCmdUnknown;
  long timeout_ = 30;
  ParametersPtr params_;
};

}  // namespace

// As in the two functions below, the object's first reference is dropped after QueryInterface. The
// caller ends up with the only one, or the object is destroyed if the interface is unknown.
HRESULT CreateConnection(REFIID riid, void** ppv) {
  auto* c = new ConnectionImpl;
  HRESULT hr = c->QueryInterface(riid, ppv);
  c->Release();
  return hr;
}

HRESULT CreateCommand(REFIID riid, void** ppv) {
  auto* c = new CommandImpl;
  HRESULT hr = c->QueryInterface(riid, ppv);
  c->Release();
  return hr;
}

HRESULT CreateParameter(REFIID riid, void** ppv) {
  auto* p = new ParameterImpl;
  HRESULT hr = p->QueryInterface(riid, ppv);
  p->Release();
  return hr;
}

}  // namespace platform::data
