// Thin wrappers over the data-access objects that the database manager
// uses: CADODatabase owns a connection, CADORecordset a recordset on it.
// Members take and give multi-byte (GBK) strings; most catch the COM
// errors of the objects, keep them as the last error and answer 0.
#pragma once

#include "platform/afx/afx_oledatetime.h"
#include "platform/base/cstring.h"
#include "platform/data/ado.h"
#include "platform/data/dberror.h"

class CADOCommand;

class CADODatabase {
 public:
  CADODatabase();
  virtual ~CADODatabase();

  bool IsOpen();
  void Close();
  // 1 when opened. An empty connection text reopens the last one.
  int Open(const char* connection, const char* user, const char* password);
  // `cacheKb` above 0 fixes the connection's page cache (the provider's
  // "Max Buffer Size"); 0 lets it be sized from the file.
  int OpenJet(const char* path, const char* password, int cacheKb = 0);
  // Runs a statement that returns no rows; 1 done.
  int Execute(const char* statement);
  // Transactions of the connection: the new nesting level (0 failed), and
  // 1 when the innermost one was committed or rolled back.
  long BeginTransaction();
  int CommitTransaction();
  int RollbackTransaction();
  // Whether another connection to the file committed a change since this
  // one last looked: a number that moves when one did. False, at once,
  // while the connection is closed or another one keeps the file from
  // being read (its changes are seen at the first look after).
  bool DataVersion(long long* version);

  _ConnectionPtr m_connection;
  CString m_connectionText;
  CString m_errorText;
  CString m_errorDescription;
  DWORD m_errorCode = 0;
  LONG m_recordsAffected = 0;
  // The rows the last Execute changed, whole (m_recordsAffected keeps the
  // provider's short count).
  long m_rowsChanged = 0;
  LONG m_connectTimeout = 0;
  // The engine's kind of the last failure of Open or Execute.
  platform::data::DbErrorKind m_lastErrorKind = platform::data::DbErrorKind::None;
};

// Creates an empty password-protected database file; 1 when created.
int CreateJetDatabase(const char* path, const char* password);
// The recordset's row count, counting by moving when it is not known.
long CountRecords(_RecordsetPtr rowset);

// What DescribeField fills in.
struct CADOFieldInfo {
  char m_strName[30];
  short m_nType;
  LONG m_lSize;
  LONG m_lDefinedSize;
  LONG m_lAttributes;
};
