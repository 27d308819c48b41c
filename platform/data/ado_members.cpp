// The raising members of the data-access interfaces: each calls the raw
// member and turns a failure into _com_error with the thread's error object.
#include "platform/data/ado.h"

using platform::data::AdoCheck;

namespace {
template <class T, class I, class M>
T GetProp(I* self, M member) {
  // Value-initialised to zero, so a getter that reports success without writing its result yields
  // 0 rather than whatever was on the stack.
  T v{};
  // The address of v must have exactly the pointer type the raw member expects, so a wrong T stops
  // the build instead of converting quietly.
  AdoCheck((self->*member)(&v));
  return v;
}
// Finishes a string getter. Because b is taken by value, the raw call must be complete before
// GetText is called; see the separate hr statement in the callers.
_bstr_t GetText(HRESULT hr, BSTR b) {
  AdoCheck(hr);
  // False attaches the BSTR without copying it, so the _bstr_t becomes its owner and frees it.
  // With true the wrapper would hold a copy and the original would leak. A null BSTR becomes an
  // empty _bstr_t.
  return _bstr_t(b, false);
}
// Finishes a variant getter. The variant comes by reference because its contents are moved out:
// the returned _variant_t takes over the string, array or interface inside, and the caller must
// not clear the VARIANT afterwards.
_variant_t GetVar(HRESULT hr, VARIANT& v) {
  // FAILED looks at the sign of hr only, so S_FALSE and other success codes go on to the result.
  if (FAILED(hr)) platform::data::AdoRaise(hr);
  return _variant_t(v, false);
}
}  // namespace

// ---- _Connection ----
_bstr_t _Connection::GetConnectionString() {
  // Starts as null so that a call which succeeds without setting it gives an empty string, not a
  // stray pointer that would later be freed.
  BSTR b = nullptr;
  // The call has its own statement because C++ does not fix the order in which arguments are
  // evaluated. Written as GetText(get_ConnectionString(&b), b), the null b could be read before
  // the call fills it. The other string getters keep the same two steps.
  HRESULT hr = get_ConnectionString(&b);
  return GetText(hr, b);
}
// copy(false) lends the BSTR that s already holds. s stays the owner and outlives the call, so
// nothing is freed here; copy(true) would allocate a second string that no one releases. The same
// holds for the other string arguments passed to raw members.
void _Connection::PutConnectionString(const _bstr_t& s) { AdoCheck(put_ConnectionString(s.copy(false))); }
long _Connection::GetCommandTimeout() { return GetProp<long>(this, &_Connection::get_CommandTimeout); }
void _Connection::PutCommandTimeout(long l) { AdoCheck(put_CommandTimeout(l)); }
long _Connection::GetConnectionTimeout() { return GetProp<long>(this, &_Connection::get_ConnectionTimeout); }
void _Connection::PutConnectionTimeout(long l) { AdoCheck(put_ConnectionTimeout(l)); }
CursorLocationEnum _Connection::GetCursorLocation() {
  return GetProp<CursorLocationEnum>(this, &_Connection::get_CursorLocation);
}
void _Connection::PutCursorLocation(CursorLocationEnum l) { AdoCheck(put_CursorLocation(l)); }
long _Connection::GetState() { return GetProp<long>(this, &_Connection::get_State); }
_bstr_t _Connection::GetProvider() {
  BSTR b = nullptr;
  HRESULT hr = get_Provider(&b);
  return GetText(hr, b);
}
// A failure leaves by exception, so callers need not test the returned HRESULT. The other members
// that return HRESULT work the same way.
HRESULT _Connection::Close() { return AdoCheck(raw_Close()); }
// The caller owns the variant behind recordsAffected. The pointer is passed on unchecked, so what
// null means is up to the raw member.
_RecordsetPtr _Connection::Execute(const _bstr_t& commandText, VARIANT* recordsAffected, long options) {
  _Recordset* rs = nullptr;
  AdoCheck(raw_Execute(commandText.copy(false), recordsAffected, options, &rs));
  // False means no AddRef: the raw call already handed over one reference, and the smart pointer
  // takes that one. With true the count would stay one too high and the recordset would not be
  // released. A null rs gives an empty pointer. The other members that return an interface follow
  // this rule.
  return _RecordsetPtr(rs, false);
}
HRESULT _Connection::Open(const _bstr_t& connectionString, const _bstr_t& userID, const _bstr_t& password,
                          long options) {
  return AdoCheck(raw_Open(connectionString.copy(false), userID.copy(false), password.copy(false), options));
}
// The two variants are lent, not deep-copied, so the caller's _variant_t objects remain
// responsible for clearing them. This applies to the variant arguments of the later members too.
_RecordsetPtr _Connection::OpenSchema(SchemaEnum schema, const _variant_t& restrictions,
                                      const _variant_t& schemaID) {
  _Recordset* rs = nullptr;
  AdoCheck(raw_OpenSchema(schema, restrictions, schemaID, &rs));
  return _RecordsetPtr(rs, false);
}
// A method rather than a property, but it fits GetProp because its single out parameter is a long.
// In ADO that number is the nesting level of the new transaction, 1 for an outermost one.
long _Connection::BeginTrans() { return GetProp<long>(this, &_Connection::raw_BeginTrans); }
HRESULT _Connection::CommitTrans() { return AdoCheck(raw_CommitTrans()); }
HRESULT _Connection::RollbackTrans() { return AdoCheck(raw_RollbackTrans()); }

// ---- _Recordset ----
_variant_t _Recordset::GetBookmark() {
  VARIANT v;
  // Sets the type to VT_EMPTY before the call. GetVar wraps whatever the variant holds, and with a
  // random type the _variant_t destructor could try to free a garbage pointer. The other variant
  // getters need this step as well.
  VariantInit(&v);
  HRESULT hr = get_Bookmark(&v);
  return GetVar(hr, v);
}
void _Recordset::PutBookmark(const _variant_t& v) { AdoCheck(put_Bookmark(v)); }
// VARIANT_TRUE is -1, not 1, so callers should compare the answer with zero or VARIANT_FALSE.
// GetadoEOF answers in the same form.
VARIANT_BOOL _Recordset::GetBOF() { return GetProp<VARIANT_BOOL>(this, &_Recordset::get_BOF); }
VARIANT_BOOL _Recordset::GetadoEOF() { return GetProp<VARIANT_BOOL>(this, &_Recordset::get_EOF); }
long _Recordset::GetAbsolutePosition() { return GetProp<long>(this, &_Recordset::get_AbsolutePosition); }
CursorTypeEnum _Recordset::GetCursorType() { return GetProp<CursorTypeEnum>(this, &_Recordset::get_CursorType); }
void _Recordset::PutCursorType(CursorTypeEnum l) { AdoCheck(put_CursorType(l)); }
CursorLocationEnum _Recordset::GetCursorLocation() {
  return GetProp<CursorLocationEnum>(this, &_Recordset::get_CursorLocation);
}
void _Recordset::PutCursorLocation(CursorLocationEnum l) { AdoCheck(put_CursorLocation(l)); }
LockTypeEnum _Recordset::GetLockType() { return GetProp<LockTypeEnum>(this, &_Recordset::get_LockType); }
void _Recordset::PutLockType(LockTypeEnum l) { AdoCheck(put_LockType(l)); }
EditModeEnum _Recordset::GetEditMode() { return GetProp<EditModeEnum>(this, &_Recordset::get_EditMode); }
FieldsPtr _Recordset::GetFields() {
  Fields* f = nullptr;
  AdoCheck(get_Fields(&f));
  return FieldsPtr(f, false);
}
// Variant rather than text, since ADO lets a filter be a criteria string, an array of bookmarks or
// a filter constant. Callers must look at vt before reading it.
_variant_t _Recordset::GetFilter() {
  VARIANT v;
  VariantInit(&v);
  HRESULT hr = get_Filter(&v);
  return GetVar(hr, v);
}
void _Recordset::PutFilter(const _variant_t& v) { AdoCheck(put_Filter(v)); }
_bstr_t _Recordset::GetSort() {
  BSTR b = nullptr;
  HRESULT hr = get_Sort(&b);
  return GetText(hr, b);
}
void _Recordset::PutSort(const _bstr_t& s) { AdoCheck(put_Sort(s.copy(false))); }
long _Recordset::GetRecordCount() { return GetProp<long>(this, &_Recordset::get_RecordCount); }
long _Recordset::GetState() { return GetProp<long>(this, &_Recordset::get_State); }
_bstr_t _Recordset::GetSource() {
  BSTR b = nullptr;
  HRESULT hr = get_Source(&b);
  return GetText(hr, b);
}
HRESULT _Recordset::AddNew(const _variant_t& fieldList, const _variant_t& values) {
  return AdoCheck(raw_AddNew(fieldList, values));
}
HRESULT _Recordset::CancelUpdate() { return AdoCheck(raw_CancelUpdate()); }
HRESULT _Recordset::Close() { return AdoCheck(raw_Close()); }
HRESULT _Recordset::Delete(AffectEnum a) { return AdoCheck(raw_Delete(a)); }
HRESULT _Recordset::Move(long n, const _variant_t& start) { return AdoCheck(raw_Move(n, start)); }
HRESULT _Recordset::MoveNext() { return AdoCheck(raw_MoveNext()); }
HRESULT _Recordset::MovePrevious() { return AdoCheck(raw_MovePrevious()); }
HRESULT _Recordset::MoveFirst() { return AdoCheck(raw_MoveFirst()); }
HRESULT _Recordset::MoveLast() { return AdoCheck(raw_MoveLast()); }
HRESULT _Recordset::Open(const _variant_t& source, const _variant_t& activeConnection, CursorTypeEnum cursorType,
                         LockTypeEnum lockType, long options) {
  return AdoCheck(raw_Open(source, activeConnection, cursorType, lockType, options));
}
HRESULT _Recordset::Requery(long options) { return AdoCheck(raw_Requery(options)); }
HRESULT _Recordset::Update(const _variant_t& fields, const _variant_t& values) {
  return AdoCheck(raw_Update(fields, values));
}
HRESULT _Recordset::Find(const _bstr_t& criteria, long skip, SearchDirectionEnum dir, const _variant_t& start) {
  return AdoCheck(raw_Find(criteria.copy(false), skip, dir, start));
}
// The three strings follow one another with the same type, so the compiler cannot catch a swap:
// column separator first, then row separator, then the text that stands for null. They are lent
// for the call, while the result is owned by the returned _bstr_t.
_bstr_t _Recordset::GetString(StringFormatEnum f, long numRows, const _bstr_t& col, const _bstr_t& row,
                              const _bstr_t& nullExpr) {
  BSTR b = nullptr;
  HRESULT hr = raw_GetString(f, numRows, col.copy(false), row.copy(false), nullExpr.copy(false), &b);
  return GetText(hr, b);
}
_RecordsetPtr _Recordset::Clone(LockTypeEnum lockType) {
  _Recordset* rs = nullptr;
  AdoCheck(raw_Clone(lockType, &rs));
  return _RecordsetPtr(rs, false);
}
HRESULT _Recordset::Save(const _variant_t& destination, PersistFormatEnum f) {
  return AdoCheck(raw_Save(destination, f));
}

// ---- Fields / Field ----
long Fields::GetCount() { return GetProp<long>(this, &Fields::get_Count); }
// The index is a variant so that a field can be asked for by position or by name. A lookup that
// the raw member refuses surfaces as an exception, not as an empty FieldPtr.
FieldPtr Fields::GetItem(const _variant_t& index) {
  Field* f = nullptr;
  AdoCheck(get_Item(index, &f));
  return FieldPtr(f, false);
}
long Field::GetActualSize() { return GetProp<long>(this, &Field::get_ActualSize); }
long Field::GetAttributes() { return GetProp<long>(this, &Field::get_Attributes); }
long Field::GetDefinedSize() { return GetProp<long>(this, &Field::get_DefinedSize); }
_bstr_t Field::GetName() {
  BSTR b = nullptr;
  HRESULT hr = get_Name(&b);
  return GetText(hr, b);
}
DataTypeEnum Field::GetType() { return GetProp<DataTypeEnum>(this, &Field::get_Type); }
// ADO delivers a database null as VT_NULL with a success code, which passes GetVar without an
// exception. Callers should check vt before converting to a number or a string.
_variant_t Field::GetValue() {
  VARIANT v;
  VariantInit(&v);
  HRESULT hr = get_Value(&v);
  return GetVar(hr, v);
}
void Field::PutValue(const _variant_t& v) { AdoCheck(put_Value(v)); }
// BYTE, not long, because the raw getter writes exactly one byte through the pointer it gets.
BYTE Field::GetPrecision() { return GetProp<BYTE>(this, &Field::get_Precision); }
BYTE Field::GetNumericScale() { return GetProp<BYTE>(this, &Field::get_NumericScale); }
HRESULT Field::AppendChunk(const _variant_t& data) { return AdoCheck(raw_AppendChunk(data)); }
_variant_t Field::GetChunk(long length) {
  VARIANT v;
  VariantInit(&v);
  HRESULT hr = raw_GetChunk(length, &v);
  return GetVar(hr, v);
}

// ---- _Command / Parameters / _Parameter ----
_ConnectionPtr _Command::GetActiveConnection() {
  _Connection* c = nullptr;
  AdoCheck(get_ActiveConnection(&c));
  return _ConnectionPtr(c, false);
}
// Sets the connection object itself, lent as a plain pointer with no AddRef here.
// PutActiveConnection below takes a variant instead, which in ADO may also carry a connection
// string.
void _Command::PutRefActiveConnection(_Connection* pCon) { AdoCheck(putref_ActiveConnection(pCon)); }
void _Command::PutActiveConnection(const _variant_t& v) { AdoCheck(put_ActiveConnection(v)); }
_bstr_t _Command::GetCommandText() {
  BSTR b = nullptr;
  HRESULT hr = get_CommandText(&b);
  return GetText(hr, b);
}
void _Command::PutCommandText(const _bstr_t& s) { AdoCheck(put_CommandText(s.copy(false))); }
long _Command::GetCommandTimeout() { return GetProp<long>(this, &_Command::get_CommandTimeout); }
void _Command::PutCommandTimeout(long l) { AdoCheck(put_CommandTimeout(l)); }
CommandTypeEnum _Command::GetCommandType() { return GetProp<CommandTypeEnum>(this, &_Command::get_CommandType); }
void _Command::PutCommandType(CommandTypeEnum t) { AdoCheck(put_CommandType(t)); }
ParametersPtr _Command::GetParameters() {
  Parameters* p = nullptr;
  AdoCheck(get_Parameters(&p));
  return ParametersPtr(p, false);
}
// Only makes the parameter; in ADO it joins a command when the caller hands it to
// Parameters::Append. The name and value are lent for the call, and the returned pointer owns the
// one reference received.
_ParameterPtr _Command::CreateParameter(const _bstr_t& name, DataTypeEnum type, ParameterDirectionEnum direction,
                                        long size, const _variant_t& value) {
  _Parameter* p = nullptr;
  AdoCheck(raw_CreateParameter(name.copy(false), type, direction, size, value, &p));
  return _ParameterPtr(p, false);
}
_RecordsetPtr _Command::Execute(VARIANT* recordsAffected, VARIANT* parameters, long options) {
  _Recordset* rs = nullptr;
  AdoCheck(raw_Execute(recordsAffected, parameters, options, &rs));
  return _RecordsetPtr(rs, false);
}
long Parameters::GetCount() { return GetProp<long>(this, &Parameters::get_Count); }
_ParameterPtr Parameters::GetItem(const _variant_t& index) {
  _Parameter* p = nullptr;
  AdoCheck(get_Item(index, &p));
  return _ParameterPtr(p, false);
}
// No reference is added here, so the caller keeps its own and still has to release it.
HRESULT Parameters::Append(IDispatch* object) { return AdoCheck(raw_Append(object)); }
HRESULT Parameters::Delete(const _variant_t& index) { return AdoCheck(raw_Delete(index)); }
_bstr_t _Parameter::GetName() {
  BSTR b = nullptr;
  HRESULT hr = get_Name(&b);
  return GetText(hr, b);
}
void _Parameter::PutName(const _bstr_t& s) { AdoCheck(put_Name(s.copy(false))); }
_variant_t _Parameter::GetValue() {
  VARIANT v;
  VariantInit(&v);
  HRESULT hr = get_Value(&v);
  return GetVar(hr, v);
}
void _Parameter::PutValue(const _variant_t& v) { AdoCheck(put_Value(v)); }
DataTypeEnum _Parameter::GetType() { return GetProp<DataTypeEnum>(this, &_Parameter::get_Type); }
void _Parameter::PutType(DataTypeEnum t) { AdoCheck(put_Type(t)); }
ParameterDirectionEnum _Parameter::GetDirection() {
  return GetProp<ParameterDirectionEnum>(this, &_Parameter::get_Direction);
}
void _Parameter::PutDirection(ParameterDirectionEnum d) { AdoCheck(put_Direction(d)); }
long _Parameter::GetSize() { return GetProp<long>(this, &_Parameter::get_Size); }
void _Parameter::PutSize(long l) { AdoCheck(put_Size(l)); }
BYTE _Parameter::GetPrecision() { return GetProp<BYTE>(this, &_Parameter::get_Precision); }
void _Parameter::PutPrecision(BYTE b) { AdoCheck(put_Precision(b)); }
BYTE _Parameter::GetNumericScale() { return GetProp<BYTE>(this, &_Parameter::get_NumericScale); }
void _Parameter::PutNumericScale(BYTE b) { AdoCheck(put_NumericScale(b)); }

// ---- catalog and engine ----
_variant_t _Catalog::Create(const _bstr_t& connectString) {
  VARIANT v;
  VariantInit(&v);
  HRESULT hr = raw_Create(connectString.copy(false), &v);
  return GetVar(hr, v);
}
HRESULT IJetEngine::CompactDatabase(const _bstr_t& src, const _bstr_t& dst) {
  return AdoCheck(raw_CompactDatabase(src.copy(false), dst.copy(false)));
}
HRESULT IJetEngine::RefreshCache(_Connection* connection) { return AdoCheck(raw_RefreshCache(connection)); }
