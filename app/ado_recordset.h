// The recordset wrapper of the database manager: opens a query (or a table,
// or a stored procedure) with a static client-side cursor, moves, reads
// values as text and writes rows from text. Failures of the data-access
// objects are caught where noted, kept as the last error and answered 0.
#pragma once

#include "app/ado_database.h"

class CADORecordset {
 public:
  enum OpenMode { openUnknown = 0, openQuery = 1, openTable = 2, openStoredProc = 3 };

  explicit CADORecordset(CADODatabase* database);
  CADORecordset();
  virtual ~CADORecordset();

  // ---- the members the database manager uses ----
  int Open(_ConnectionPtr connection, const char* text, int mode);
  int Open(const char* text, int mode);
  void Close();
  bool IsOpen();
  long GetRecordCount();
  bool IsEof();
  void MoveNext();
  int AddNew();
  void Edit();
  int SetFieldText(const char* column, const CString& value);
  int SetFieldVariant(const char* column, VARIANT value);
  int SetFieldVariant(short index, VARIANT value);
  int Update();
  void CancelUpdate();
  int GetFieldText(const char* column, CString& value, CString dateFormat);
  int GetFieldText(short index, CString& value, CString dateFormat);
  void RecordError(const _com_error& error);

  // ---- further members ----
  int Requery();
  int Delete();
  int ReturnToSavedPosition();
  int FindMatch(const char* criteria, int direction);
  int FindFirstMatch(const char* criteria);
  int FindNextMatch();
  void DescribeField(const char* column, CADOFieldInfo* info);
  void DescribeField(short index, CADOFieldInfo* info);
  int GetFieldDouble(const char* column, double& value);
  int GetFieldDouble(short index, double& value);
  int GetFieldLong(const char* column, LONG& value);
  int GetFieldLong(short index, LONG& value);
  int GetFieldULong(const char* column, ULONG& value);
  int GetFieldULong(short index, ULONG& value);
  int GetFieldInt(const char* column, int& value);
  int GetFieldInt(short index, int& value);
  int GetFieldDate(const char* column, COleDateTime& value);
  int GetFieldDate(short index, COleDateTime& value);
  int GetFieldBool(const char* column, bool& value);
  int GetFieldBool(short index, bool& value);
  int GetFieldVariant(const char* column, _variant_t& value);
  int GetFieldVariant(short index, _variant_t& value);
  bool IsFieldNull(const char* column);
  bool IsFieldNull(short index);
  bool IsFieldNullOrEmpty(const char* column);
  bool IsFieldNullOrEmpty(short index);
  int SetFieldShort(const char* column, short value);
  int SetFieldLong(const char* column, LONG value);
  int SetFieldULong(const char* column, ULONG value);
  int SetFieldToEmpty(const char* column);
  int SetFieldToEmpty(short index);
  int ReadLongText(const char* column, CString& value);
  int ReadLongText(short index, CString& value);
  int ReadLongBytes(const char* column, BYTE* buffer);
  int ReadLongBytes(short index, BYTE* buffer);
  int AppendLongBytes(const char* column, const BYTE* bytes, long length);
  int AppendLongBytes(short index, const BYTE* bytes, long length);
  void GetRowsText(CString& out, const char* columnDelimiter, const char* rowDelimiter, long rows);
  void BindRecord(CADORecordBinding& binding);
  int AddNewBound(CADORecordBinding& binding);
  int CloneInto(CADORecordset& other);
  int SetFilterText(const char* filter);
  int SetSortText(const char* sort);
  int SaveToXmlFile(const char* file);
  int OpenXmlFile(const char* file);
  int OpenSchema(int schema, const char* schemaId);
  int OpenFromCommand(CADOCommand* command);

  _RecordsetPtr m_rowset;
  _CommandPtr m_command;
  _ConnectionPtr m_connection;
  LONG m_findDirection = 1;
  CString m_findCriteria;
  _variant_t m_findPosition;
  _variant_t m_savedPosition;
  LONG m_editState = 0;
  CString m_lastErrorText;
  DWORD m_lastErrorCode = 0;
  IADORecordBindingPtr m_binding;
  CString m_queryText;
  // The engine's kind of the last recorded error (None when it was not the
  // engine's); kept beside the text for callers that must tell failures apart.
  platform::data::DbErrorKind m_lastErrorKind = platform::data::DbErrorKind::None;

 private:
  IRecordsetCells* Cells();
  _variant_t ReadValue(const _variant_t& index);
  // The row set's cell access, asked for once per row set object.
  IRecordsetCells* m_cells = nullptr;
  _Recordset* m_cellsOwner = nullptr;
  FieldPtr FieldAt(const _variant_t& index);
  void Init();
};

// The text of a value as the recordset wrapper gives it (see GetFieldText):
// 1 when converted, 0 (value unchanged) for types it does not convert.
int VariantToFieldText(const VARIANT& v, bool byIndex, const CString& dateFormat, CString& value);
