// Compiled alone: file-local names it shares with another file of its folder.
// The recordset wrapper: query mode with a static client-side cursor, the
// edit cycle, and reading values as text by the wrapper's own rules.
#include "app/ado_recordset.h"

#include <cstdio>
#include <cstring>

#include "app/ado_command.h"
#include "platform/data/dbvalue.h"

namespace {

// Opens a recordset on a shared connection and reads, edits, searches and exports its rows. Fields
// are picked by name or number, which NameIndex and NumberIndex turn into the variant ADO's lookup
// takes. Values come through ReadValue, except that text by name first tries the platform's direct
// cell access and long values are fetched in pieces. Field writes need AddNew or Edit first:
// m_editState is 0 for no edit, 1 for a new row and 2 for a changed one, and Update or
// CancelUpdate brings it back to 0. Where a method turns a COM error into 0 or false, RecordError
// keeps its text, code and kind.
_variant_t NameIndex(const char* column) { return _variant_t(column ? column : ""); }
_variant_t NumberIndex(short index) { return _variant_t(index); }

CString GeneralFormat(double v, int digits) {
  std::string s;
  platform::data::AppendGeneralFormat(v, digits, &s);
  return CString(s.c_str());
}

// The room a number's or a date's text takes.
constexpr int kShortCellBytes = 64;
// The dates a cell reads as a date: from the year 100 to the end of 9999.
constexpr double kFirstDate = -657434.0;
// Day 2958465 is 31 December 9999. The bound is the day after and is compared with `<`, so each
// time of that last day is still let in.
constexpr double kDateBeyondLast = 2958466.0;

// A _bstr_t without text yields a null pointer, which neither %s nor the callers' strings should
// be given.
const char* TextOr(const _bstr_t& b) {
  const char* p = static_cast<const char*>(b);
  return p ? p : "";
}

}  // namespace

// `byIndex` decides only how null reads: "NULL" when true, "" when false. The result is 0 for a
// type that has no text form here, and `value` is then left untouched.
int VariantToFieldText(const VARIANT& v, bool byIndex, const CString& dateFormat, CString& value) {
  // Numbers, and dates in the default form, are written into the value's
  // own memory: a page of rows read cell by cell into the same texts takes
  // no memory per row for them.
  char shortText[kShortCellBytes];
  // snprintf answers the length it wanted to write, so 64 or more means the text was cut; it is
  // then refused rather than stored.
  auto setShort = [&](int n) {
    if (n < 0 || n >= static_cast<int>(sizeof shortText)) return false;
    value.SetString(shortText, n);
    return true;
  };
  switch (v.vt) {
    case VT_I2: return setShort(std::snprintf(shortText, sizeof shortText, "%d", static_cast<int>(v.iVal))) ? 1 : 0;
    case VT_UI1: return setShort(std::snprintf(shortText, sizeof shortText, "%d", static_cast<int>(v.bVal))) ? 1 : 0;
    case VT_I4: return setShort(std::snprintf(shortText, sizeof shortText, "%d", static_cast<int>(v.lVal))) ? 1 : 0;
    case VT_INT: return setShort(std::snprintf(shortText, sizeof shortText, "%d", v.intVal)) ? 1 : 0;
    case VT_UI4:
      return setShort(std::snprintf(shortText, sizeof shortText, "%u", static_cast<unsigned>(v.ulVal))) ? 1 : 0;
    case VT_DATE: {
      SYSTEMTIME st;
      // A custom format, a date out of range or a failed conversion drops through to the second
      // switch, which has an answer for each of them.
      if (dateFormat.IsEmpty() && v.date >= kFirstDate && v.date < kDateBeyondLast &&
          COleDateTime(v.date).GetAsSystemTime(st) &&
          setShort(std::snprintf(shortText, sizeof shortText, "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth,
                                 st.wDay, st.wHour, st.wMinute, st.wSecond)))
        return 1;
      break;
    }
    default: break;
  }
  CString text;
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL: value = byIndex ? "NULL" : ""; return 1;
    case VT_R4: text = GeneralFormat(v.fltVal, 10); break;
    case VT_R8: text = GeneralFormat(v.dblVal, 20); break;
    case VT_DECIMAL: {
      double d = 0;
      // Decimals are written by way of a double, so digits beyond a double's precision are not
      // kept.
      VarR8FromDec(&v.decVal, &d);
      text = GeneralFormat(d, 20);
      break;
    }
    case VT_DATE: {
      COleDateTime dt(v.date);
      // A date out of range is still a success: the caller gets this wording as the cell's text
      // and the result 1.
      if (v.date < kFirstDate || v.date >= kDateBeyondLast) text = "Invalid DateTime";
      else text = dt.Format(dateFormat.IsEmpty() ? "%Y-%m-%d %H:%M:%S" : dateFormat.GetString());
      break;
    }
    case VT_BSTR: {
      // BSTRs hold UTF-16 and the wrappers hand out GBK. The length counts bytes, so two Chinese
      // characters give 4.
      std::string s = platform::com::GbkFromBstr(v.bstrVal);
      text.SetString(s.data(), static_cast<int>(s.size()));
      break;
    }
    case VT_BOOL: text = v.boolVal == VARIANT_TRUE ? "T" : "F"; break;
    default: return 0;
  }
  value = text;
  return 1;
}

// The rowset serves the ordinary opens; the command is used when a stored procedure is opened.
void CADORecordset::Init() {
  m_rowset.CreateInstance(CLSID_ADORecordset);
  m_command.CreateInstance(CLSID_ADOCommand);
  if (m_rowset) OleRun(m_rowset);
  if (m_command) OleRun(m_command);
}

CADORecordset::CADORecordset(CADODatabase* database) {
  Init();
  // Shares the database's connection. With a null database the first Open that is given a
  // connection supplies it.
  if (database) m_connection = database->m_connection;
}

CADORecordset::CADORecordset() { Init(); }

CADORecordset::~CADORecordset() {
  try {
    // Closing needs the connection and the rowset, so it comes before they are released. Its error
    // is dropped because a destructor must not throw.
    Close();
  } catch (const _com_error&) {
  }
  m_binding = nullptr;
  // This is a plain interface pointer and must be released by hand; the smart pointers around it
  // release on assignment.
  if (m_cells) m_cells->Release();
  m_cells = nullptr;
  m_rowset = nullptr;
  m_command = nullptr;
  m_connection = nullptr;
}

void CADORecordset::RecordError(const _com_error& error) {
  CString block;
  block.Format("CADORecordset Error\n\tCode = %08lx\n\tCode meaning = %s\n\tSource = %s\n\tDescription = %s\n",
               static_cast<unsigned>(error.Error()), error.ErrorMessage(), TextOr(error.Source()),
               TextOr(error.Description()));
  // The query goes in front, so the stored text shows which statement the error belongs to.
  m_lastErrorText = "Query = " + m_queryText + "\n" + block;
  m_lastErrorCode = static_cast<DWORD>(error.Error());
  const platform::data::DbError& last = platform::data::AdoLastError();
  // The engine's kind is used only if its last error has the same code as this one; otherwise it
  // may belong to an earlier call.
  m_lastErrorKind = last.code == error.Error() && last.kind != platform::data::DbErrorKind::None
                        ? last.kind
                        : platform::data::DbErrorKind::Other;
}

// ---- open and close ----

int CADORecordset::Open(_ConnectionPtr connection, const char* text, int mode) {
  // Drops a pending edit along with the old rows. It stands outside the try block, so an error
  // from it reaches the caller.
  Close();
  // An empty text runs the previous query again.
  if (text && *text) m_queryText = text;
  // The first connection stays: once one is set, the argument is ignored.
  if (!m_connection) m_connection = connection;
  m_queryText.TrimLeft();
  try {
    m_rowset->PutCursorType(adOpenStatic);
    m_rowset->PutCursorLocation(adUseClient);
    // The `true` makes the variant take its own reference, which it gives back when it goes out of
    // scope.
    _variant_t conn(static_cast<IDispatch*>(m_connection.GetInterfacePtr()), true);
    switch (mode) {
      case openUnknown:
      case openQuery:
        m_rowset->Open(_variant_t(m_queryText.GetString()), conn, adOpenStatic, adLockOptimistic, adCmdUnknown);
        break;
      case openTable:
        m_rowset->Open(_variant_t(m_queryText.GetString()), conn, adOpenKeyset, adLockOptimistic, adCmdTable);
        break;
      case openStoredProc: {
        m_command->PutRefActiveConnection(m_connection);
        m_command->PutCommandText(_bstr_t(m_queryText.GetString()));
        m_command->PutCommandType(adCmdStoredProc);
        m_connection->PutCursorLocation(adUseClient);
        // Detach and Attach move the one reference over without counting it twice. m_rowset now
        // points to a different object, which Cells notices by comparing pointers.
        m_rowset.Attach(m_command->Execute(nullptr, nullptr, adCmdText).Detach());
        break;
      }
      // An unknown mode answers 0 without recording an error.
      default: return 0;
    }
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::Open(const char* text, int mode) { return Open(m_connection, text, mode); }

void CADORecordset::Close() {
  // IsOpen is also false once the connection has closed, so the rowset is then not called at all.
  if (!IsOpen()) return;
  // ADO refuses to close a recordset in the middle of an edit, so the edit is cancelled first.
  if (m_editState != 0) CancelUpdate();
  // The same rowset object may be opened again, so its sort is cleared while it is still open.
  m_rowset->PutSort(_bstr_t(""));
  m_rowset->Close();
}

bool CADORecordset::IsOpen() {
  // Without a connection the answer is false, whatever the rowset's own state.
  if (!m_rowset || !m_connection) return false;
  if (m_connection->GetState() == adStateClosed) return false;
  return m_rowset->GetState() != adStateClosed;
}

// If the count is not known, the rows are walked and the cursor ends on the first one, so this
// does not belong inside a reading loop.
long CADORecordset::GetRecordCount() { return CountRecords(m_rowset); }

bool CADORecordset::IsEof() { return m_rowset->GetadoEOF() == VARIANT_TRUE; }

void CADORecordset::MoveNext() { m_rowset->MoveNext(); }

// ---- edit cycle ----

int CADORecordset::AddNew() {
  // Stays 0 if AddNew fails or throws, so that later field writes are refused.
  m_editState = 0;
  if (m_rowset->AddNew() != S_OK) return 0;
  m_editState = 1;
  return 1;
}

// Only marks the state: ADO has no edit call and starts changing the current row when a field is
// written.
void CADORecordset::Edit() { m_editState = 2; }

int CADORecordset::SetFieldVariant(const char* column, VARIANT value) {
  // Without AddNew or Edit the write is refused, and no error is recorded.
  if (m_editState == 0) return 0;
  try {
    // The variant is copied, so the caller keeps and clears its own.
    m_rowset->GetFields()->GetItem(NameIndex(column))->PutValue(_variant_t(value));
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::SetFieldVariant(short index, VARIANT value) {
  if (m_editState == 0) return 0;
  try {
    m_rowset->GetFields()->GetItem(NumberIndex(index))->PutValue(_variant_t(value));
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::SetFieldText(const char* column, const CString& value) {
  _variant_t v;
  // Empty text is stored as NULL, the same rule as in CADOParameter::SetValue.
  if (value.IsEmpty()) v.vt = VT_NULL;
  else v = _variant_t(value.GetString());
  return SetFieldVariant(column, v);
}

int CADORecordset::Update() {
  // With no edit under way there is nothing to store, which counts as success.
  if (m_editState == 0) return 1;
  try {
    HRESULT hr = m_rowset->Update();
    // A refused update is dropped, so the row is not left half edited; the caller must start the
    // edit again.
    if (hr != S_OK) m_rowset->CancelUpdate();
    m_editState = 0;
    return hr == S_OK ? 1 : 0;
  } catch (const _com_error& e) {
    // Recorded before CancelUpdate, because RecordError consults the engine's last error and a
    // further call could replace it.
    RecordError(e);
    m_rowset->CancelUpdate();
    m_editState = 0;
    return 0;
  }
}

void CADORecordset::CancelUpdate() {
  m_rowset->CancelUpdate();
  m_editState = 0;
}

// ---- reading ----

IRecordsetCells* CADORecordset::Cells() {
  // The cached interface belongs to one rowset. Stored procedures, schemas, clones and commands
  // put a new object into m_rowset, so the interface is fetched again when the pointer differs.
  if (m_cellsOwner != m_rowset.GetInterfacePtr()) {
    if (m_cells) m_cells->Release();
    m_cells = nullptr;
    m_cellsOwner = m_rowset.GetInterfacePtr();
    // A rowset that lacks the interface leaves m_cells null. The owner is already noted, so the
    // query is not repeated for each cell.
    if (m_cellsOwner) m_cellsOwner->QueryInterface(uuidof<IRecordsetCells>(), reinterpret_cast<void**>(&m_cells));
  }
  return m_cells;
}

FieldPtr CADORecordset::FieldAt(const _variant_t& index) { return m_rowset->GetFields()->GetItem(index); }

// An unknown column raises a COM error here, which the callers catch and turn into 0 or false.
_variant_t CADORecordset::ReadValue(const _variant_t& index) { return FieldAt(index)->GetValue(); }

int CADORecordset::GetFieldText(const char* column, CString& value, CString dateFormat) {
  try {
    // The recordsets of this platform hand text cells over directly.
    if (IRecordsetCells* cells = Cells()) {
      VARIANT v;
      const char* text = nullptr;
      long length = 0;
      HRESULT hr = cells->GetCell(column ? column : "", 0, &v, &text, &length);
      // GetCell reports failure by its result; raising it leads to the same catch as the ordinary
      // path.
      if (FAILED(hr)) platform::data::AdoRaise(hr);
      // A BSTR type with a null pointer signals that the cell's text lies in `text` and `length`,
      // with no BSTR made for it.
      if (v.vt == VT_BSTR && !v.bstrVal) {
        value.SetString(text ? text : "", static_cast<int>(length));
        return 1;
      }
      // `false` takes the value over without a copy, and `owned` frees it on leaving.
      _variant_t owned(v, false);
      return VariantToFieldText(owned, false, dateFormat, value);
    }
    // Reached only when the rowset has no direct cell access.
    _variant_t v = ReadValue(NameIndex(column));
    return VariantToFieldText(v, false, dateFormat, value);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::GetFieldText(short index, CString& value, CString dateFormat) {
  try {
    _variant_t v = ReadValue(NumberIndex(index));
    // Null reads as "NULL" by number, but as "" in the overload by name.
    return VariantToFieldText(v, true, dateFormat, value);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

namespace {
bool NullOrEmpty(const VARIANT& v) { return v.vt == VT_NULL || v.vt == VT_EMPTY; }

// Returns false and leaves `out` untouched for a type that is not a number, so the caller chooses
// the fallback.
bool NumericValue(const VARIANT& v, double* out) {
  switch (v.vt) {
    case VT_I2: *out = v.iVal; return true;
    case VT_I4: *out = v.lVal; return true;
    case VT_INT: *out = v.intVal; return true;
    case VT_UI1: *out = v.bVal; return true;
    case VT_R4: *out = v.fltVal; return true;
    case VT_R8: *out = v.dblVal; return true;
    case VT_DECIMAL: VarR8FromDec(&v.decVal, out); return true;
    default: return false;
  }
}
}  // namespace

int CADORecordset::GetFieldDouble(const char* column, double& value) {
  try {
    _variant_t v = ReadValue(NameIndex(column));
    if (NullOrEmpty(v)) value = 0;
    else if (!NumericValue(v, &value)) std::memcpy(&value, &v.llVal, sizeof(double));
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::GetFieldDouble(short index, double& value) {
  try {
    _variant_t v = ReadValue(NumberIndex(index));
    // A type NumericValue does not know, such as text, reads as 0 and still counts as success.
    if (NullOrEmpty(v) || !NumericValue(v, &value)) value = 0;
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

// Writes one reader with the usual error handling. INDEX_EXPR is not an argument but a macro
// looked up at each use, so it must be defined before a group of readers and changed between the
// groups by name and by number.
#define TAMS_READ_FIELD(Method, Type, Index, Body) \
  int CADORecordset::Method(Index, Type& value) {  \
    try {                                          \
      _variant_t v = ReadValue(INDEX_EXPR);        \
      Body;                                        \
      return 1;                                    \
    } catch (const _com_error& e) {                \
      RecordError(e);                              \
      return 0;                                    \
    }                                              \
  }

// The expression refers to the generated method's own parameter, so the Index argument must call
// it `column`.
#define INDEX_EXPR NameIndex(column)
// The number readers turn null and empty into 0 with success; GetFieldVariant passes the value on
// as it is, null included.
TAMS_READ_FIELD(GetFieldLong, LONG, const char* column, value = NullOrEmpty(v) ? 0 : v.lVal)
TAMS_READ_FIELD(GetFieldULong, ULONG, const char* column, value = NullOrEmpty(v) ? 0 : v.ulVal)
TAMS_READ_FIELD(GetFieldInt, int, const char* column,
                value = NullOrEmpty(v) ? 0 : (v.vt == VT_INT || v.vt == VT_I4 ? v.intVal : v.iVal))
TAMS_READ_FIELD(GetFieldVariant, _variant_t, const char* column, value = v)
#undef INDEX_EXPR
#define INDEX_EXPR NumberIndex(index)
TAMS_READ_FIELD(GetFieldLong, LONG, short index, value = NullOrEmpty(v) ? 0 : v.lVal)
TAMS_READ_FIELD(GetFieldULong, ULONG, short index, value = NullOrEmpty(v) ? 0 : v.ulVal)
TAMS_READ_FIELD(GetFieldInt, int, short index,
                value = NullOrEmpty(v) ? 0 : (v.vt == VT_INT || v.vt == VT_I4 ? v.intVal : v.iVal))
TAMS_READ_FIELD(GetFieldVariant, _variant_t, short index, value = v)
#undef INDEX_EXPR
#undef TAMS_READ_FIELD

namespace {
// Null gives 1 with a null status. Another type than a date gives 0, leaves `value` as it was and
// records no error.
int DateFrom(const VARIANT& v, COleDateTime& value) {
  if (NullOrEmpty(v)) {
    value.SetStatus(COleDateTime::null);
    return 1;
  }
  if (v.vt != VT_DATE) return 0;
  value = COleDateTime(v.date);
  return 1;
}
int BoolFrom(const VARIANT& v, bool& value) {
  if (NullOrEmpty(v)) {
    value = false;
    return 1;
  }
  if (v.vt != VT_BOOL) return 0;
  // VARIANT_TRUE is -1; comparing with VARIANT_FALSE accepts any non-zero value as true.
  value = v.boolVal != VARIANT_FALSE;
  return 1;
}
}  // namespace

int CADORecordset::GetFieldDate(const char* column, COleDateTime& value) {
  try {
    return DateFrom(ReadValue(NameIndex(column)), value);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}
int CADORecordset::GetFieldDate(short index, COleDateTime& value) {
  try {
    return DateFrom(ReadValue(NumberIndex(index)), value);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}
int CADORecordset::GetFieldBool(const char* column, bool& value) {
  try {
    return BoolFrom(ReadValue(NameIndex(column)), value);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}
int CADORecordset::GetFieldBool(short index, bool& value) {
  try {
    return BoolFrom(ReadValue(NumberIndex(index)), value);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

bool CADORecordset::IsFieldNull(const char* column) {
  try {
    // False is also the answer when the read fails, so it does not prove that a value is there.
    // VT_EMPTY is not counted as null.
    return ReadValue(NameIndex(column)).vt == VT_NULL;
  } catch (const _com_error& e) {
    RecordError(e);
    return false;
  }
}
bool CADORecordset::IsFieldNull(short index) {
  try {
    return ReadValue(NumberIndex(index)).vt == VT_NULL;
  } catch (const _com_error& e) {
    RecordError(e);
    return false;
  }
}
bool CADORecordset::IsFieldNullOrEmpty(const char* column) {
  try {
    _variant_t v = ReadValue(NameIndex(column));
    // Only a text of length 0 counts as empty; one made of blanks does not.
    return NullOrEmpty(v) || (v.vt == VT_BSTR && SysStringLen(v.bstrVal) == 0);
  } catch (const _com_error& e) {
    RecordError(e);
    return false;
  }
}
bool CADORecordset::IsFieldNullOrEmpty(short index) {
  try {
    _variant_t v = ReadValue(NumberIndex(index));
    return NullOrEmpty(v) || (v.vt == VT_BSTR && SysStringLen(v.bstrVal) == 0);
  } catch (const _com_error& e) {
    RecordError(e);
    return false;
  }
}

int CADORecordset::SetFieldShort(const char* column, short value) { return SetFieldVariant(column, _variant_t(value)); }
int CADORecordset::SetFieldLong(const char* column, LONG value) { return SetFieldVariant(column, _variant_t(static_cast<int>(value))); }
int CADORecordset::SetFieldULong(const char* column, ULONG value) {
  return SetFieldVariant(column, _variant_t(static_cast<unsigned int>(value)));
}
// Writes an empty variant, whereas SetFieldText writes NULL for an empty text.
int CADORecordset::SetFieldToEmpty(const char* column) { return SetFieldVariant(column, _variant_t()); }
int CADORecordset::SetFieldToEmpty(short index) { return SetFieldVariant(index, _variant_t()); }

// ---- long values in pieces ----

namespace {
constexpr long kChunk = 100;

int ReadText(FieldPtr f, CString& value) {
  long size = f->GetActualSize();
  CString text;
  long read = 0;
  while (read < size) {
    _variant_t piece = f->GetChunk(kChunk);
    // A piece that is not text ends the loop; what was read so far is still returned with 1.
    if (piece.vt != VT_BSTR) break;
    std::string s = platform::com::GbkFromBstr(piece.bstrVal);
    text.Append(s.data(), static_cast<int>(s.size()));
    // Progress is counted in the BSTR's characters, not in the GBK bytes just appended, which can
    // be twice as many.
    long n = static_cast<long>(SysStringLen(piece.bstrVal));
    // An empty piece would never move `read` forward, so the loop stops here.
    if (n == 0) break;
    read += n;
  }
  value = text;
  return 1;
}

// There is no length argument: the caller's buffer must hold the field's whole actual size. A
// field of 250 bytes arrives as pieces of 100, 100 and 50, written at offsets 0, 100 and 200.
int ReadBytes(FieldPtr f, BYTE* buffer) {
  long size = f->GetActualSize();
  long read = 0;
  while (read < size) {
    _variant_t piece = f->GetChunk(kChunk);
    if (piece.vt != (VT_ARRAY | VT_UI1)) break;
    // These starting values give a length of 0 if the bounds cannot be read, which ends the loop.
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(piece.parray, 1, &lo);
    SafeArrayGetUBound(piece.parray, 1, &hi);
    // Both bounds are inclusive: 0 to 99 is 100 bytes.
    long n = hi - lo + 1;
    if (n <= 0) break;
    void* data = nullptr;
    SafeArrayAccessData(piece.parray, &data);
    std::memcpy(buffer + read, data, static_cast<size_t>(std::min(n, kChunk)));
    SafeArrayUnaccessData(piece.parray);
    read += n;
  }
  return 1;
}

int AppendBytes(FieldPtr f, const BYTE* bytes, long length) {
  SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(length));
  if (!sa) return 0;
  for (LONG i = 0; i < length; ++i) {
    BYTE b = bytes[i];
    if (FAILED(SafeArrayPutElement(sa, &i, &b))) {
      // No variant owns the array yet, so it must be destroyed by hand on this path.
      SafeArrayDestroy(sa);
      return 0;
    }
  }
  _variant_t v;
  v.vt = VT_ARRAY | VT_UI1;
  // From here the variant owns the array and frees it, even when AppendChunk throws.
  v.parray = sa;
  f->AppendChunk(v);
  return 1;
}
}  // namespace

int CADORecordset::ReadLongText(const char* column, CString& value) {
  try {
    return ReadText(FieldAt(NameIndex(column)), value);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}
int CADORecordset::ReadLongText(short index, CString& value) {
  try {
    return ReadText(FieldAt(NumberIndex(index)), value);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}
int CADORecordset::ReadLongBytes(const char* column, BYTE* buffer) {
  try {
    return ReadBytes(FieldAt(NameIndex(column)), buffer);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}
int CADORecordset::ReadLongBytes(short index, BYTE* buffer) {
  try {
    return ReadBytes(FieldAt(NumberIndex(index)), buffer);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}
// m_editState is not checked here, yet AddNew or Edit must come first, since Update sends nothing
// while the state is 0.
int CADORecordset::AppendLongBytes(const char* column, const BYTE* bytes, long length) {
  try {
    return AppendBytes(FieldAt(NameIndex(column)), bytes, length);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}
int CADORecordset::AppendLongBytes(short index, const BYTE* bytes, long length) {
  try {
    return AppendBytes(FieldAt(NumberIndex(index)), bytes, length);
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

// ---- positions, finds and the rest ----

int CADORecordset::Requery() {
  try {
    // A closed recordset is left alone, and that counts as success.
    if (IsOpen()) m_rowset->Requery(2048);
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

// Removes the current row only. COM errors are not caught here and reach the caller.
int CADORecordset::Delete() {
  if (m_rowset->Delete(adAffectCurrent) != S_OK) return 0;
  if (m_rowset->Update() != S_OK) return 0;
  m_editState = 0;
  return 1;
}

int CADORecordset::ReturnToSavedPosition() {
  // An empty variant means that no position has been saved.
  if (m_savedPosition.vt == VT_EMPTY) return 0;
  m_rowset->PutBookmark(m_savedPosition);
  return 1;
}

int CADORecordset::FindMatch(const char* criteria, int direction) {
  // Criteria and direction are kept because FindNextMatch takes no arguments and repeats them.
  m_findCriteria = criteria ? criteria : "";
  m_findDirection = direction;
  if (direction == 1) {
    m_rowset->Find(_bstr_t(m_findCriteria.GetString()), 0, adSearchForward, _variant_t(""));
    // A forward search without a match ends past the last row, a backward one before the first, so
    // each direction has its own test.
    if (m_rowset->GetadoEOF()) return 0;
  } else if (direction == -1) {
    m_rowset->Find(_bstr_t(m_findCriteria.GetString()), 0, adSearchBackward, _variant_t(""));
    if (m_rowset->GetBOF()) return 0;
  } else {
    // Any other direction searches nothing, and forward is kept as the direction for
    // FindNextMatch.
    m_findDirection = 1;
    return 0;
  }
  m_findPosition = m_rowset->GetBookmark();
  return 1;
}

int CADORecordset::FindFirstMatch(const char* criteria) {
  // The search covers the rows from the first one on, wherever the cursor stood.
  m_rowset->MoveFirst();
  return FindMatch(criteria, 1);
}

int CADORecordset::FindNextMatch() {
  // Skipping one row from the last match keeps it from being found again. With matches in rows 3
  // and 7, the search starts after row 3 and stops at 7.
  m_rowset->Find(_bstr_t(m_findCriteria.GetString()), 1,
                 m_findDirection == -1 ? adSearchBackward : adSearchForward, m_findPosition);
  // m_findPosition keeps the last match when there is no further one.
  if (m_findDirection == -1 ? m_rowset->GetBOF() : m_rowset->GetadoEOF()) return 0;
  m_findPosition = m_rowset->GetBookmark();
  return 1;
}

namespace {
void Describe(_RecordsetPtr rs, FieldPtr f, CADOFieldInfo* info) {
  std::memset(info, 0, sizeof *info);
  std::string name = static_cast<const char*>(f->GetName()) ? static_cast<const char*>(f->GetName()) : "";
  // Copies at most 29 bytes into the zeroed array, so a longer name is cut but still ends in a
  // zero.
  std::strncpy(info->m_strName, name.c_str(), sizeof info->m_strName - 1);
  info->m_nType = static_cast<short>(f->GetType());
  info->m_lDefinedSize = f->GetDefinedSize();
  info->m_lAttributes = f->GetAttributes();
  // The actual size belongs to the current row; at the end there is none, and it stays 0.
  if (!rs->GetadoEOF()) info->m_lSize = f->GetActualSize();
}
}  // namespace

void CADORecordset::DescribeField(const char* column, CADOFieldInfo* info) {
  Describe(m_rowset, FieldAt(NameIndex(column)), info);
}
void CADORecordset::DescribeField(short index, CADOFieldInfo* info) {
  Describe(m_rowset, FieldAt(NumberIndex(index)), info);
}

void CADORecordset::GetRowsText(CString& out, const char* columnDelimiter, const char* rowDelimiter, long rows) {
  const char* col = columnDelimiter && *columnDelimiter ? columnDelimiter : "\t";
  const char* row = rowDelimiter && *rowDelimiter ? rowDelimiter : "\r";
  // 0 asks for the whole count. GetString reads on from the current row, and counting may itself
  // move the cursor to the first one.
  if (rows == 0) rows = GetRecordCount();
  // The last argument is the text for null cells, which come out empty.
  _bstr_t text = m_rowset->GetString(adClipString, rows, _bstr_t(col), _bstr_t(row), _bstr_t(""));
  out = TextOr(text);
}

void CADORecordset::BindRecord(CADORecordBinding& binding) {
  // The assignment asks the rowset for its binding interface and leaves null when it has none. The
  // error raised for that is not caught here.
  m_binding = m_rowset;
  if (!m_binding) platform::data::AdoRaise(E_NOINTERFACE);
  platform::data::AdoCheck(m_binding->BindToRecordset(&binding));
}

int CADORecordset::AddNewBound(CADORecordBinding& binding) {
  try {
    // Uses the interface BindRecord kept, or fetches one for this call only.
    IADORecordBindingPtr b = m_binding ? m_binding : IADORecordBindingPtr(m_rowset);
    if (!b) return 0;
    platform::data::AdoCheck(b->AddNew(&binding));
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::CloneInto(CADORecordset& other) {
  try {
    // The clone shows the same rows with a cursor of its own. Whatever rowset `other` held before
    // is released.
    other.m_rowset.Attach(m_rowset->Clone(adLockUnspecified).Detach());
    other.m_connection = m_connection;
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::SetFilterText(const char* filter) {
  try {
    // A null or empty text removes the filter.
    m_rowset->PutFilter(_variant_t(filter ? filter : ""));
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::SetSortText(const char* sort) {
  try {
    // A null or empty text removes the sort.
    m_rowset->PutSort(_bstr_t(sort ? sort : ""));
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::SaveToXmlFile(const char* file) {
  try {
    return m_rowset->Save(_variant_t(file ? file : ""), adPersistXML) == S_OK ? 1 : 0;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::OpenXmlFile(const char* file) {
  try {
    if (IsOpen()) Close();
    // MSPersist is the provider that reads back a saved recordset, so no database connection takes
    // part.
    return m_rowset->Open(_variant_t(file ? file : ""), _variant_t("Provider=MSPersist;"), adOpenForwardOnly,
                          adLockOptimistic, adCmdFile) == S_OK
               ? 1
               : 0;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::OpenSchema(int schema, const char* schemaId) {
  try {
    // An absent id must be passed as a missing argument, not as an empty text.
    _variant_t id = schemaId && *schemaId ? _variant_t(schemaId) : vtMissing;
    m_rowset.Attach(m_connection->OpenSchema(static_cast<SchemaEnum>(schema), vtMissing, id).Detach());
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}

int CADORecordset::OpenFromCommand(CADOCommand* command) {
  try {
    if (IsOpen()) Close();
    // Rowsets made by Execute take their cursor location from the command's connection, so this
    // must come first and counts only if the command uses the same connection.
    m_connection->PutCursorLocation(adUseClient);
    long type = 0;
    // The wrapper's stored type is handed to Execute as its option, so the command runs as the
    // kind it was set up for.
    _CommandPtr cmd = command->GetCommandObject(&type);
    m_rowset.Attach(cmd->Execute(nullptr, nullptr, type).Detach());
    return 1;
  } catch (const _com_error& e) {
    RecordError(e);
    return 0;
  }
}
