// The forward-only, read-only recordset: runs its SELECT, describes the
// result's fields and keeps the current record's values as texts, read in
// pieces when they are long.
#include <string>

#include "platform/afx/afx_db.h"

// Open allocates a statement on the database's connection, runs the SQL, describes the result
// columns into m_fields and loads the first record through Fetch, so values can be read as soon as
// it returns. MoveNext calls Fetch again for each later record, and GetFieldValue answers from the
// cached m_values without going back to the driver. Close frees the statement and resets the
// state, both for the destructor and for an Open that fails halfway.
IMPLEMENT_DYNAMIC(CRecordset, CObject)

namespace {

// The first piece of a value is read into this much; longer values come
// in further pieces.
constexpr SQLLEN kValueChunk = 256;
// The terminator counts too, so a name of up to 127 characters needs a single call.
constexpr SQLSMALLINT kNameChunk = 128;

}  // namespace

CRecordset::CRecordset(CDatabase* pDatabase) : m_pDatabase(pDatabase), m_hstmt(SQL_NULL_HSTMT) {}

CRecordset::~CRecordset() { Close(); }

void CRecordset::Fail(LPCSTR message) const { platform::AfxThrowDBMessage(message); }

BOOL CRecordset::Open(UINT nOpenType, LPCSTR lpszSQL, DWORD) {
  if (IsOpen()) Fail("The recordset is already open.");
  if (nOpenType != forwardOnly) Fail("Only forward-only recordsets can be opened.");
  if (!m_pDatabase || !m_pDatabase->IsOpen()) Fail("The recordset's database is not open.");
  HSTMT stmt = SQL_NULL_HSTMT;
  SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, m_pDatabase->m_hdbc, &stmt);
  if (!SQL_SUCCEEDED(rc)) AfxThrowDBException(rc, m_pDatabase, SQL_NULL_HSTMT);
  // Stored before the try block so that Close finds the handle and frees it when a later step
  // throws.
  m_hstmt = stmt;
  try {
    std::string sql = lpszSQL ? lpszSQL : "";
    rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
    if (!SQL_SUCCEEDED(rc)) AfxThrowDBException(rc, m_pDatabase, stmt);
    SQLSMALLINT count = 0;
    rc = SQLNumResultCols(stmt, &count);
    if (!SQL_SUCCEEDED(rc)) AfxThrowDBException(rc, m_pDatabase, stmt);
    m_fields.assign(static_cast<size_t>(count), CODBCFieldInfo{});
    for (SQLUSMALLINT i = 0; i < static_cast<SQLUSMALLINT>(count); ++i) {
      CODBCFieldInfo& f = m_fields[i];
      std::string name(kNameChunk, '\0');
      SQLSMALLINT length = 0;
      rc = SQLDescribeCol(stmt, i + 1, reinterpret_cast<SQLCHAR*>(name.data()), kNameChunk, &length, &f.m_nSQLType,
                          &f.m_nPrecision, &f.m_nScale, &f.m_nNullability);
      // length is the full length without the terminator. A 200-character name is cut at 127 the
      // first time and read again into 201 bytes.
      if (rc == SQL_SUCCESS_WITH_INFO && length >= kNameChunk) {
        name.assign(static_cast<size_t>(length) + 1, '\0');
        rc = SQLDescribeCol(stmt, i + 1, reinterpret_cast<SQLCHAR*>(name.data()),
                            static_cast<SQLSMALLINT>(name.size()), &length, &f.m_nSQLType, &f.m_nPrecision,
                            &f.m_nScale, &f.m_nNullability);
      }
      if (!SQL_SUCCEEDED(rc)) AfxThrowDBException(rc, m_pDatabase, stmt);
      // Going through c_str() drops the zero padding left behind the name.
      f.m_strName = name.c_str();
    }
    m_bBOF = m_bEOF = FALSE;
    if (m_fields.empty())
      m_bBOF = m_bEOF = TRUE;  // no result columns: nothing to move through
    else
      Fetch();
    // An empty result stands at both ends at once, because Fetch has then set m_bEOF; otherwise
    // both flags are FALSE.
    m_bBOF = m_bEOF;
  } catch (CException*) {
    Close();
    throw;
  }
  return TRUE;
}

// Moves the cursor on and reads the new record's values.
void CRecordset::Fetch() {
  // Cleared before the fetch so that nothing of the previous record is left to read once the end
  // is reached.
  m_values.clear();
  SQLRETURN rc = SQLFetch(m_hstmt);
  if (rc == SQL_NO_DATA) {
    m_bEOF = TRUE;
    return;
  }
  if (!SQL_SUCCEEDED(rc)) AfxThrowDBException(rc, m_pDatabase, m_hstmt);
  m_values.reserve(m_fields.size());
  for (SQLUSMALLINT i = 1; i <= m_fields.size(); ++i) {
    std::string value;
    for (;;) {
      char piece[kValueChunk];
      SQLLEN indicator = 0;
      // Repeated calls for one column continue where the last one stopped: 600 characters arrive
      // as 255, 255 and 90.
      rc = SQLGetData(m_hstmt, i, SQL_C_CHAR, piece, kValueChunk, &indicator);
      if (rc == SQL_NO_DATA) break;
      if (!SQL_SUCCEEDED(rc)) AfxThrowDBException(rc, m_pDatabase, m_hstmt);
      // A NULL is stored as an empty text, so GetFieldValue does not tell the two apart.
      if (indicator == SQL_NULL_DATA) break;
      bool last = rc == SQL_SUCCESS;
      // A cut piece fills the buffer except for its terminator. The indicator does not give the
      // piece's size then, only the length that was still to come, if known.
      size_t got = last ? static_cast<size_t>(indicator) : static_cast<size_t>(kValueChunk - 1);
      value.append(piece, got);
      if (last) break;
    }
    m_values.emplace_back(value.c_str(), static_cast<int>(value.size()));
  }
}

void CRecordset::MoveNext() {
  if (!IsOpen()) Fail("The recordset is not open.");
  if (m_bEOF) Fail("The recordset is already past its last record.");
  m_bBOF = FALSE;
  Fetch();
}

void CRecordset::GetODBCFieldInfo(short nIndex, CODBCFieldInfo& fieldinfo) const {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_fields.size()) Fail("The field index is not valid.");
  fieldinfo = m_fields[static_cast<size_t>(nIndex)];
}

void CRecordset::GetFieldValue(short nIndex, CString& strValue) const {
  if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_fields.size()) Fail("The field index is not valid.");
  if (m_bEOF || m_values.empty()) Fail("There is no current record.");
  strValue = m_values[static_cast<size_t>(nIndex)];
}

void CRecordset::Close() {
  if (m_hstmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
  m_hstmt = SQL_NULL_HSTMT;
  m_fields.clear();
  m_values.clear();
  // With both flags TRUE a closed recordset looks like an empty one. A second Close changes
  // nothing.
  m_bBOF = m_bEOF = TRUE;
}
