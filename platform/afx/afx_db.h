// The class library's ODBC classes over the driver manager: a database
// connection opened with a connection text, statements run on it, and
// forward-only, read-only recordsets on a SELECT, their fields read as
// text. Every failure throws a CDBException carrying the driver's messages.
//
// Not here: data sources by name and the ODBC dialogs (none is ever
// shown, whatever the options say), transactions, record field exchange,
// scrollable or updatable recordsets.
#pragma once

#include <vector>

#include "platform/afx/afx_exception.h"
#include "platform/odbc/sql.h"

class CDatabase;

class CDBException : public CException {
  DECLARE_DYNAMIC(CDBException)
 public:
  explicit CDBException(RETCODE nRetCode = SQL_SUCCESS);

  // Takes the diagnostics of the failed call: those of the statement when
  // one is given, else those of the database's connection.
  void BuildErrorString(CDatabase* pdb, HSTMT hstmt);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

  RETCODE m_nRetCode;
  // The messages, each ended by "\n", without the names of the components
  // that raised them ("[...]" in front), which go to the Origin below.
  CString m_strError;
  // "State:%s,Native:%ld,Origin:%s\n" for each message.
  CString m_strStateNativeOrigin;
};

[[noreturn]] void AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt);

namespace platform {
// Throws a CDBException with a failure the class library finds itself.
[[noreturn]] void AfxThrowDBMessage(LPCSTR message);
}  // namespace platform

class CDatabase : public CObject {
  DECLARE_DYNAMIC(CDatabase)
 public:
  enum DbOpenOptions {
    openExclusive = 0x0001,
    openReadOnly = 0x0002,
    useCursorLib = 0x0004,
    noOdbcDialog = 0x0008,
    forceOdbcDialog = 0x0010,
  };

  CDatabase();
  ~CDatabase() override;  // closes, keeping quiet about a failure
  CDatabase(const CDatabase&) = delete;
  CDatabase& operator=(const CDatabase&) = delete;

  // Connects with a complete connection text ("DRIVER={...};..."). TRUE
  // once open; a failure throws. Already open: throws.
  virtual BOOL OpenEx(LPCSTR lpszConnectString, DWORD dwOptions = 0);
  // Runs a statement that gives no rows; a failure throws.
  virtual void ExecuteSQL(LPCSTR lpszSQL);
  // Disconnects. The driver may store what the connection changed only
  // now; when that fails the database is closed all the same and the
  // failure is thrown. Closing a closed database does nothing.
  virtual void Close();
  BOOL IsOpen() const { return m_hdbc != SQL_NULL_HDBC; }
  const CString& GetConnect() const { return m_strConnect; }

  HDBC m_hdbc;

 protected:
  CString m_strConnect;
};

struct CODBCFieldInfo {
  CString m_strName;
  SQLSMALLINT m_nSQLType = 0;
  SQLULEN m_nPrecision = 0;
  SQLSMALLINT m_nScale = 0;
  SQLSMALLINT m_nNullability = 0;
};

// Close a recordset before its database: closing the database ends the
// recordset's statement.
class CRecordset : public CObject {
  DECLARE_DYNAMIC(CRecordset)
 public:
  enum OpenType { dynaset, snapshot, forwardOnly, dynamic };
  enum OpenOptions { none = 0x0, readOnly = 0x0004 };

  explicit CRecordset(CDatabase* pDatabase = nullptr);
  ~CRecordset() override;
  CRecordset(const CRecordset&) = delete;
  CRecordset& operator=(const CRecordset&) = delete;

  // Runs the SELECT on the open database and stands on its first record
  // (or at the end when there is none). Only forwardOnly is opened; every
  // recordset is read-only. A failure throws.
  virtual BOOL Open(UINT nOpenType, LPCSTR lpszSQL, DWORD dwOptions = none);
  virtual void Close();
  BOOL IsOpen() const { return m_hstmt != SQL_NULL_HSTMT; }
  BOOL IsEOF() const { return m_bEOF; }
  BOOL IsBOF() const { return m_bBOF; }
  // To the next record; past the last one IsEOF() turns TRUE. Moving on
  // from the end throws.
  void MoveNext();

  short GetODBCFieldCount() const { return static_cast<short>(m_fields.size()); }
  // nIndex from 0; out of range throws.
  void GetODBCFieldInfo(short nIndex, CODBCFieldInfo& fieldinfo) const;
  // The current record's field as text; no current record or an index out
  // of range throws.
  void GetFieldValue(short nIndex, CString& strValue) const;

  CDatabase* m_pDatabase;
  HSTMT m_hstmt;

 private:
  void Fetch();
  void Fail(LPCSTR message) const;

  std::vector<CODBCFieldInfo> m_fields;
  std::vector<CString> m_values;  // of the current record
  BOOL m_bEOF = TRUE;
  BOOL m_bBOF = TRUE;
};
