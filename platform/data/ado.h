// The data-access objects as callers see them: Connection, Recordset,
// Fields/Field, Command, Parameters/Parameter, the record-binding interface,
// the catalog that creates database files and the engine that compacts them.
// Each interface has its raw members (answering an HRESULT, the error text
// in the thread's error object) and, beside them, the convenient members the
// smart pointers (_ConnectionPtr, _RecordsetPtr, ...) are used through,
// which raise _com_error on failure.
#pragma once

#include <vector>

#include "platform/com/com.h"
#include "platform/data/ado_defs.h"
#include "platform/data/dberror.h"

struct _Connection;
struct _Recordset;
struct Fields;
struct Field;
struct _Command;
struct Parameters;
struct _Parameter;
struct IADORecordBinding;
struct _Catalog;
struct IJetEngine;

DECLARE_UUIDOF(_Connection, "00000550-0000-0010-8000-00AA006D2EA4");
DECLARE_UUIDOF(_Recordset, "00000556-0000-0010-8000-00AA006D2EA4");
DECLARE_UUIDOF(Fields, "00000564-0000-0010-8000-00AA006D2EA4");
DECLARE_UUIDOF(Field, "00000569-0000-0010-8000-00AA006D2EA4");
DECLARE_UUIDOF(_Command, "0000054E-0000-0010-8000-00AA006D2EA4");
DECLARE_UUIDOF(Parameters, "0000050D-0000-0010-8000-00AA006D2EA4");
DECLARE_UUIDOF(_Parameter, "0000050C-0000-0010-8000-00AA006D2EA4");
DECLARE_UUIDOF(IADORecordBinding, "00000544-0000-0010-8000-00AA006D2EA4");
DECLARE_UUIDOF(_Catalog, "00000603-0000-0010-8000-00AA006D2EA4");
DECLARE_UUIDOF(IJetEngine, "9F63D980-FF25-11D1-BB6F-00C04FAE22DA");

inline constexpr IID IID__Connection = uuidof<_Connection>();
inline constexpr IID IID__Recordset = uuidof<_Recordset>();
inline constexpr IID IID_Fields = uuidof<Fields>();
inline constexpr IID IID_Field = uuidof<Field>();
inline constexpr IID IID__Command = uuidof<_Command>();
inline constexpr IID IID_Parameters = uuidof<Parameters>();
inline constexpr IID IID__Parameter = uuidof<_Parameter>();
inline constexpr IID IID_IADORecordBinding = uuidof<IADORecordBinding>();
inline constexpr IID IID__Catalog = uuidof<_Catalog>();
inline constexpr IID IID_IJetEngine = uuidof<IJetEngine>();

_COM_SMARTPTR_TYPEDEF(_Connection, IID__Connection);
_COM_SMARTPTR_TYPEDEF(_Recordset, IID__Recordset);
_COM_SMARTPTR_TYPEDEF(Fields, IID_Fields);
_COM_SMARTPTR_TYPEDEF(Field, IID_Field);
_COM_SMARTPTR_TYPEDEF(_Command, IID__Command);
_COM_SMARTPTR_TYPEDEF(Parameters, IID_Parameters);
_COM_SMARTPTR_TYPEDEF(_Parameter, IID__Parameter);
_COM_SMARTPTR_TYPEDEF(IADORecordBinding, IID_IADORecordBinding);
_COM_SMARTPTR_TYPEDEF(_Catalog, IID__Catalog);
_COM_SMARTPTR_TYPEDEF(IJetEngine, IID_IJetEngine);
typedef _ConnectionPtr ConnectionPtr;
typedef _RecordsetPtr RecordsetPtr;
typedef _CommandPtr CommandPtr;
typedef _ParameterPtr ParameterPtr;

namespace platform::data {
// Raises hr as _com_error with the thread's error object (the raising
// members of the interfaces below use it).
[[noreturn]] void AdoRaise(HRESULT hr);
inline HRESULT AdoCheck(HRESULT hr) {
  if (FAILED(hr)) AdoRaise(hr);
  return hr;
}
// The engine's classification of the last failure an object of this layer
// reported on the calling thread (kind None when it was not the engine's).
const DbError& AdoLastError();
}  // namespace platform::data

struct _Connection : IDispatch {
  STDMETHOD(get_ConnectionString)(BSTR* pbstr) = 0;
  STDMETHOD(put_ConnectionString)(BSTR bstr) = 0;
  STDMETHOD(get_CommandTimeout)(long* pl) = 0;
  STDMETHOD(put_CommandTimeout)(long l) = 0;
  STDMETHOD(get_ConnectionTimeout)(long* pl) = 0;
  STDMETHOD(put_ConnectionTimeout)(long l) = 0;
  STDMETHOD(get_CursorLocation)(CursorLocationEnum* pl) = 0;
  STDMETHOD(put_CursorLocation)(CursorLocationEnum l) = 0;
  STDMETHOD(get_State)(long* pl) = 0;
  STDMETHOD(get_Provider)(BSTR* pbstr) = 0;
  STDMETHOD(raw_Close)() = 0;
  STDMETHOD(raw_Execute)(BSTR commandText, VARIANT* recordsAffected, long options, _Recordset** ppiRset) = 0;
  STDMETHOD(raw_Open)(BSTR connectionString, BSTR userID, BSTR password, long options) = 0;
  STDMETHOD(raw_OpenSchema)(SchemaEnum schema, VARIANT restrictions, VARIANT schemaID, _Recordset** pprset) = 0;
  // Transactions: BeginTrans gives the new nesting level (1 for the
  // outermost; a nested one undoes or keeps its own changes only), the two
  // others end the innermost one. Without an open transaction the two end
  // members fail (kDbErrNoTransaction); closing the connection undoes an
  // open one.
  STDMETHOD(raw_BeginTrans)(long* transactionLevel) = 0;
  STDMETHOD(raw_CommitTrans)() = 0;
  STDMETHOD(raw_RollbackTrans)() = 0;

  _bstr_t GetConnectionString();
  void PutConnectionString(const _bstr_t& s);
  long GetCommandTimeout();
  void PutCommandTimeout(long l);
  long GetConnectionTimeout();
  void PutConnectionTimeout(long l);
  CursorLocationEnum GetCursorLocation();
  void PutCursorLocation(CursorLocationEnum l);
  long GetState();
  _bstr_t GetProvider();
  HRESULT Close();
  _RecordsetPtr Execute(const _bstr_t& commandText, VARIANT* recordsAffected, long options);
  HRESULT Open(const _bstr_t& connectionString, const _bstr_t& userID, const _bstr_t& password, long options);
  _RecordsetPtr OpenSchema(SchemaEnum schema, const _variant_t& restrictions = vtMissing,
                           const _variant_t& schemaID = vtMissing);
  long BeginTrans();
  HRESULT CommitTrans();
  HRESULT RollbackTrans();

 protected:
  ~_Connection() = default;
};

struct _Recordset : IDispatch {
  STDMETHOD(get_Bookmark)(VARIANT* pvBookmark) = 0;
  STDMETHOD(put_Bookmark)(VARIANT vBookmark) = 0;
  STDMETHOD(get_BOF)(VARIANT_BOOL* pb) = 0;
  STDMETHOD(get_EOF)(VARIANT_BOOL* pb) = 0;
  STDMETHOD(get_AbsolutePosition)(long* pl) = 0;
  STDMETHOD(get_CursorType)(CursorTypeEnum* pl) = 0;
  STDMETHOD(put_CursorType)(CursorTypeEnum l) = 0;
  STDMETHOD(get_CursorLocation)(CursorLocationEnum* pl) = 0;
  STDMETHOD(put_CursorLocation)(CursorLocationEnum l) = 0;
  STDMETHOD(get_LockType)(LockTypeEnum* pl) = 0;
  STDMETHOD(put_LockType)(LockTypeEnum l) = 0;
  STDMETHOD(get_EditMode)(EditModeEnum* pl) = 0;
  STDMETHOD(get_Fields)(Fields** ppvObject) = 0;
  STDMETHOD(get_Filter)(VARIANT* pv) = 0;
  STDMETHOD(put_Filter)(VARIANT v) = 0;
  STDMETHOD(get_Sort)(BSTR* pbstr) = 0;
  STDMETHOD(put_Sort)(BSTR bstr) = 0;
  STDMETHOD(get_RecordCount)(long* pl) = 0;
  STDMETHOD(get_State)(long* pl) = 0;
  STDMETHOD(get_Source)(BSTR* pbstr) = 0;
  STDMETHOD(raw_AddNew)(VARIANT fieldList, VARIANT values) = 0;
  STDMETHOD(raw_CancelUpdate)() = 0;
  STDMETHOD(raw_Close)() = 0;
  STDMETHOD(raw_Delete)(AffectEnum affectRecords) = 0;
  STDMETHOD(raw_Move)(long numRecords, VARIANT start) = 0;
  STDMETHOD(raw_MoveNext)() = 0;
  STDMETHOD(raw_MovePrevious)() = 0;
  STDMETHOD(raw_MoveFirst)() = 0;
  STDMETHOD(raw_MoveLast)() = 0;
  STDMETHOD(raw_Open)(VARIANT source, VARIANT activeConnection, CursorTypeEnum cursorType, LockTypeEnum lockType,
                      long options) = 0;
  STDMETHOD(raw_Requery)(long options) = 0;
  STDMETHOD(raw_Update)(VARIANT fields, VARIANT values) = 0;
  STDMETHOD(raw_Find)(BSTR criteria, long skipRecords, SearchDirectionEnum searchDirection, VARIANT start) = 0;
  STDMETHOD(raw_GetString)(StringFormatEnum stringFormat, long numRows, BSTR columnDelimeter, BSTR rowDelimeter,
                           BSTR nullExpr, BSTR* pRetString) = 0;
  STDMETHOD(raw_Clone)(LockTypeEnum lockType, _Recordset** ppvObject) = 0;
  STDMETHOD(raw_Save)(VARIANT destination, PersistFormatEnum persistFormat) = 0;

  _variant_t GetBookmark();
  void PutBookmark(const _variant_t& v);
  VARIANT_BOOL GetBOF();
  VARIANT_BOOL GetadoEOF();
  VARIANT_BOOL GetEOF() { return GetadoEOF(); }
  long GetAbsolutePosition();
  CursorTypeEnum GetCursorType();
  void PutCursorType(CursorTypeEnum l);
  CursorLocationEnum GetCursorLocation();
  void PutCursorLocation(CursorLocationEnum l);
  LockTypeEnum GetLockType();
  void PutLockType(LockTypeEnum l);
  EditModeEnum GetEditMode();
  FieldsPtr GetFields();
  _variant_t GetFilter();
  void PutFilter(const _variant_t& v);
  _bstr_t GetSort();
  void PutSort(const _bstr_t& s);
  long GetRecordCount();
  long GetState();
  _bstr_t GetSource();
  HRESULT AddNew(const _variant_t& fieldList = vtMissing, const _variant_t& values = vtMissing);
  HRESULT CancelUpdate();
  HRESULT Close();
  HRESULT Delete(AffectEnum affectRecords = adAffectCurrent);
  HRESULT Move(long numRecords, const _variant_t& start = vtMissing);
  HRESULT MoveNext();
  HRESULT MovePrevious();
  HRESULT MoveFirst();
  HRESULT MoveLast();
  HRESULT Open(const _variant_t& source, const _variant_t& activeConnection, CursorTypeEnum cursorType,
               LockTypeEnum lockType, long options);
  HRESULT Requery(long options = adOptionUnspecified);
  HRESULT Update(const _variant_t& fields = vtMissing, const _variant_t& values = vtMissing);
  HRESULT Find(const _bstr_t& criteria, long skipRecords, SearchDirectionEnum searchDirection,
               const _variant_t& start = vtMissing);
  _bstr_t GetString(StringFormatEnum stringFormat, long numRows, const _bstr_t& columnDelimeter,
                    const _bstr_t& rowDelimeter, const _bstr_t& nullExpr);
  _RecordsetPtr Clone(LockTypeEnum lockType = adLockUnspecified);
  HRESULT Save(const _variant_t& destination, PersistFormatEnum persistFormat = adPersistADTG);

 protected:
  ~_Recordset() = default;
};

struct Fields : IDispatch {
  STDMETHOD(get_Count)(long* c) = 0;
  STDMETHOD(get_Item)(VARIANT index, Field** ppvObject) = 0;

  long GetCount();
  FieldPtr GetItem(const _variant_t& index);

 protected:
  ~Fields() = default;
};

struct Field : IDispatch {
  STDMETHOD(get_ActualSize)(long* pl) = 0;
  STDMETHOD(get_Attributes)(long* pl) = 0;
  STDMETHOD(get_DefinedSize)(long* pl) = 0;
  STDMETHOD(get_Name)(BSTR* pbstr) = 0;
  STDMETHOD(get_Type)(DataTypeEnum* pDataType) = 0;
  STDMETHOD(get_Value)(VARIANT* pvar) = 0;
  STDMETHOD(put_Value)(VARIANT val) = 0;
  STDMETHOD(get_Precision)(BYTE* pbPrecision) = 0;
  STDMETHOD(get_NumericScale)(BYTE* pbNumericScale) = 0;
  STDMETHOD(raw_AppendChunk)(VARIANT data) = 0;
  STDMETHOD(raw_GetChunk)(long length, VARIANT* pvar) = 0;

  long GetActualSize();
  long GetAttributes();
  long GetDefinedSize();
  _bstr_t GetName();
  DataTypeEnum GetType();
  _variant_t GetValue();
  void PutValue(const _variant_t& v);
  BYTE GetPrecision();
  BYTE GetNumericScale();
  HRESULT AppendChunk(const _variant_t& data);
  _variant_t GetChunk(long length);

 protected:
  ~Field() = default;
};

struct _Command : IDispatch {
  STDMETHOD(get_ActiveConnection)(_Connection** ppvObject) = 0;
  STDMETHOD(putref_ActiveConnection)(_Connection* pCon) = 0;
  STDMETHOD(put_ActiveConnection)(VARIANT vConn) = 0;
  STDMETHOD(get_CommandText)(BSTR* pbstr) = 0;
  STDMETHOD(put_CommandText)(BSTR bstr) = 0;
  STDMETHOD(get_CommandTimeout)(long* pl) = 0;
  STDMETHOD(put_CommandTimeout)(long l) = 0;
  STDMETHOD(get_CommandType)(CommandTypeEnum* plCmdType) = 0;
  STDMETHOD(put_CommandType)(CommandTypeEnum lCmdType) = 0;
  STDMETHOD(get_Parameters)(Parameters** ppvObject) = 0;
  STDMETHOD(raw_CreateParameter)(BSTR name, DataTypeEnum type, ParameterDirectionEnum direction, long size,
                                 VARIANT value, _Parameter** ppiprm) = 0;
  STDMETHOD(raw_Execute)(VARIANT* recordsAffected, VARIANT* parameters, long options, _Recordset** ppirs) = 0;

  _ConnectionPtr GetActiveConnection();
  void PutRefActiveConnection(_Connection* pCon);
  void PutActiveConnection(const _variant_t& vConn);
  _bstr_t GetCommandText();
  void PutCommandText(const _bstr_t& s);
  long GetCommandTimeout();
  void PutCommandTimeout(long l);
  CommandTypeEnum GetCommandType();
  void PutCommandType(CommandTypeEnum t);
  ParametersPtr GetParameters();
  _ParameterPtr CreateParameter(const _bstr_t& name, DataTypeEnum type, ParameterDirectionEnum direction,
                                long size, const _variant_t& value = vtMissing);
  _RecordsetPtr Execute(VARIANT* recordsAffected, VARIANT* parameters, long options);

 protected:
  ~_Command() = default;
};

struct Parameters : IDispatch {
  STDMETHOD(get_Count)(long* c) = 0;
  STDMETHOD(get_Item)(VARIANT index, _Parameter** ppvObject) = 0;
  STDMETHOD(raw_Append)(IDispatch* object) = 0;
  STDMETHOD(raw_Delete)(VARIANT index) = 0;

  long GetCount();
  _ParameterPtr GetItem(const _variant_t& index);
  HRESULT Append(IDispatch* object);
  HRESULT Delete(const _variant_t& index);

 protected:
  ~Parameters() = default;
};

struct _Parameter : IDispatch {
  STDMETHOD(get_Name)(BSTR* pbstr) = 0;
  STDMETHOD(put_Name)(BSTR bstr) = 0;
  STDMETHOD(get_Value)(VARIANT* pvar) = 0;
  STDMETHOD(put_Value)(VARIANT val) = 0;
  STDMETHOD(get_Type)(DataTypeEnum* psDataType) = 0;
  STDMETHOD(put_Type)(DataTypeEnum sDataType) = 0;
  STDMETHOD(get_Direction)(ParameterDirectionEnum* plParmDirection) = 0;
  STDMETHOD(put_Direction)(ParameterDirectionEnum lParmDirection) = 0;
  STDMETHOD(get_Size)(long* pl) = 0;
  STDMETHOD(put_Size)(long l) = 0;
  STDMETHOD(get_Precision)(BYTE* pbPrecision) = 0;
  STDMETHOD(put_Precision)(BYTE bPrecision) = 0;
  STDMETHOD(get_NumericScale)(BYTE* pbScale) = 0;
  STDMETHOD(put_NumericScale)(BYTE bScale) = 0;

  _bstr_t GetName();
  void PutName(const _bstr_t& s);
  _variant_t GetValue();
  void PutValue(const _variant_t& v);
  DataTypeEnum GetType();
  void PutType(DataTypeEnum t);
  ParameterDirectionEnum GetDirection();
  void PutDirection(ParameterDirectionEnum d);
  long GetSize();
  void PutSize(long l);
  BYTE GetPrecision();
  void PutPrecision(BYTE b);
  BYTE GetNumericScale();
  void PutNumericScale(BYTE b);

 protected:
  ~_Parameter() = default;
};

// Direct cell access of this layer's recordsets: the current row's value
// of a column, by GBK name (or by 0-based index when name is null), without
// Field objects. A text value comes as GBK bytes (valid until the recordset
// next changes) with value->vt = VT_BSTR and bstrVal null; any other value
// comes in *value. Fails as Field.Value does.
struct IRecordsetCells : IUnknown {
  STDMETHOD(GetCell)(const char* name, long index, VARIANT* value, const char** text, long* length) = 0;

 protected:
  ~IRecordsetCells() = default;
};
DECLARE_UUIDOF(IRecordsetCells, "3E7F1B52-9A0C-4D6B-8E21-5C4B7A9D0F13");

// What this layer's connections tell beside ADO's own: whether another
// connection to the file, of this process or of another, committed a
// change since this one last looked (Database::DataVersion). S_OK with the
// number; S_FALSE, the number untouched, while another connection keeps
// the file from being read (the look does not wait); a failure while the
// connection is closed.
struct IConnectionDataVersion : IUnknown {
  STDMETHOD(GetDataVersion)(LONGLONG* version) = 0;

 protected:
  ~IConnectionDataVersion() = default;
};
DECLARE_UUIDOF(IConnectionDataVersion, "A4D2C6E1-58B3-4F0E-9D7A-2C61E8B5F934");

// ---- record binding: a C++ structure whose members mirror columns ----

// Status of a bound member.
enum ADOFieldStatusEnum {
  adFldOK = 0,
  adFldBadAccessor = 1,
  adFldCantConvertValue = 2,
  adFldNull = 3,
  adFldTruncated = 4,
  adFldSignMismatch = 5,
  adFldDataOverflow = 6,
  adFldCantCreate = 7,
  adFldUnavailable = 8,
  adFldDefault = 13,
};

// One bound member: the column (1-based ordinal), the member's data type,
// where it lies in the structure and how large it is, and where its status
// (and, for variable-length members, its length) is kept (offset 0 = none).
struct ADO_BINDING_ENTRY {
  ULONG ulOrdinal;
  WORD wDataType;
  BYTE bPrecision;
  BYTE bScale;
  ULONG ulSize;
  ULONG_PTR ulBufferOffset;
  ULONG_PTR ulStatusOffset;
  ULONG_PTR ulLengthOffset;
  BOOL fModify;
};

class CADORecordBinding {
 public:
  virtual ~CADORecordBinding() = default;
  // The bound members; the list ends with an entry of ordinal 0.
  virtual std::vector<ADO_BINDING_ENTRY> GetADOBindingEntries() = 0;
};

// Declares the bindings of a class derived from CADORecordBinding.
#define BEGIN_ADO_BINDING(cls)                                           \
 public:                                                                 \
  std::vector<ADO_BINDING_ENTRY> GetADOBindingEntries() override {       \
    char* adoBase_ = reinterpret_cast<char*>(this);                      \
    (void)adoBase_;                                                      \
    return {
#define ADO_BINDING_OFFSET_(member) \
  static_cast<ULONG_PTR>(reinterpret_cast<char*>(&(member)) - adoBase_)
#define ADO_FIXED_LENGTH_ENTRY(Ordinal, DataType, Buffer, Status, Modify)                              \
  {Ordinal, DataType, 0, 0, sizeof(Buffer), ADO_BINDING_OFFSET_(Buffer), ADO_BINDING_OFFSET_(Status), 0, \
   Modify},
#define ADO_FIXED_LENGTH_ENTRY2(Ordinal, DataType, Buffer, Modify) \
  {Ordinal, DataType, 0, 0, sizeof(Buffer), ADO_BINDING_OFFSET_(Buffer), 0, 0, Modify},
#define ADO_VARIABLE_LENGTH_ENTRY2(Ordinal, DataType, Buffer, Size, Status, Modify)                \
  {Ordinal, DataType, 0, 0, Size, ADO_BINDING_OFFSET_(Buffer), ADO_BINDING_OFFSET_(Status), 0, Modify},
#define ADO_VARIABLE_LENGTH_ENTRY4(Ordinal, DataType, Buffer, Size, Modify) \
  {Ordinal, DataType, 0, 0, Size, ADO_BINDING_OFFSET_(Buffer), 0, 0, Modify},
#define END_ADO_BINDING()                   \
  {0, adEmpty, 0, 0, 0, 0, 0, 0, FALSE}};   \
  }

struct IADORecordBinding : IUnknown {
  // Binds the structure: from then on every move fills it from the current row.
  STDMETHOD(BindToRecordset)(CADORecordBinding* pAdoRecordBinding) = 0;
  // Adds a row from the structure's modifiable members.
  STDMETHOD(AddNew)(CADORecordBinding* pAdoRecordBinding) = 0;
  // Writes the structure's modifiable members into the current row.
  STDMETHOD(Update)(CADORecordBinding* pAdoRecordBinding) = 0;

 protected:
  ~IADORecordBinding() = default;
};

// ---- catalog and engine ----

struct _Catalog : IDispatch {
  // Creates a new, empty database file; the result is an open connection.
  STDMETHOD(raw_Create)(BSTR connectString, VARIANT* pvResult) = 0;
  _variant_t Create(const _bstr_t& connectString);

 protected:
  ~_Catalog() = default;
};

struct IJetEngine : IDispatch {
  // Writes a compacted copy of the source database to the destination file,
  // which must not exist; the source must not be open anywhere.
  STDMETHOD(raw_CompactDatabase)(BSTR sourceConnection, BSTR destConnection) = 0;
  STDMETHOD(raw_RefreshCache)(_Connection* connection) = 0;
  HRESULT CompactDatabase(const _bstr_t& sourceConnection, const _bstr_t& destConnection);
  HRESULT RefreshCache(_Connection* connection);

 protected:
  ~IJetEngine() = default;
};
