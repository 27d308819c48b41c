// The connection wrapper and the free helpers of the data-access wrappers.
#include "app/ado_database.h"

namespace {
// Opens a connection, runs statements and transactions on it, and turns thrown COM errors into 0
// with the engine's kind kept in m_lastErrorKind. OpenJet builds a connection text and hands it to
// Open, which closes an open connection first and remembers the text for a later reopening. KindOf
// takes the engine's last error only when its code matches the caught one, so a stale error is not
// reported and the answer is Other. Two free helpers create a database file and count a
// recordset's rows.
platform::data::DbErrorKind KindOf(const _com_error& e) {
  const platform::data::DbError& last = platform::data::AdoLastError();
  if (last.code == e.Error() && last.kind != platform::data::DbErrorKind::None) return last.kind;
  return platform::data::DbErrorKind::Other;
}

// Ends the connection's innermost transaction with `end` (commit or
// rollback), which reports a refusal by throwing: 1 when it went through,
// else 0 with the refusal's kind kept in `kind`.
template <class End>
int EndTransaction(platform::data::DbErrorKind* kind, End end) {
  *kind = platform::data::DbErrorKind::None;
  try {
    end();
    return 1;
  } catch (const _com_error& e) {
    *kind = KindOf(e);
    return 0;
  }
}
}  // namespace

CADODatabase::CADODatabase() {
  // The connection is made on the constructing thread, which must have COM.
  CoInitialize(nullptr);
  if (SUCCEEDED(m_connection.CreateInstance(CLSID_ADOConnection))) OleRun(m_connection);
}

CADODatabase::~CADODatabase() {
  try {
    // An exception must not leave a destructor, so an error from closing is dropped.
    if (IsOpen()) Close();
  } catch (const _com_error&) {
  }
  // Recordsets copy this pointer and hold their own reference, so the connection object lives on
  // until the last of them lets go.
  m_connection = nullptr;
  m_connectionText.Empty();
  m_errorText.Empty();
  m_errorCode = 0;
}

bool CADODatabase::IsOpen() {
  if (!m_connection) return false;
  // Any state but closed counts as open, including one still connecting or executing.
  return m_connection->GetState() != adStateClosed;
}

void CADODatabase::Close() {
  if (IsOpen()) m_connection->Close();
}

int CADODatabase::Open(const char* connection, const char* user, const char* password) {
  m_lastErrorKind = platform::data::DbErrorKind::None;
  try {
    if (IsOpen()) Close();
    // Kept before the attempt, so a text that failed to open is also what an empty text reuses
    // next time.
    if (connection && *connection) m_connectionText = connection;
    // 0 leaves the connection's own timeout in place.
    if (m_connectTimeout != 0) m_connection->PutConnectionTimeout(m_connectTimeout);
    HRESULT hr = m_connection->Open(_bstr_t(m_connectionText.GetString()), _bstr_t(user ? user : ""),
                                    _bstr_t(password ? password : ""), 0);
    // A success code other than S_OK also answers 0, with m_lastErrorKind still None.
    return hr == S_OK ? 1 : 0;
  } catch (const _com_error& e) {
    m_lastErrorKind = KindOf(e);
    return 0;
  }
}

int CADODatabase::OpenJet(const char* path, const char* password, int cacheKb) {
  try {
    if (IsOpen()) Close();
  } catch (const _com_error& e) {
    m_lastErrorKind = KindOf(e);
    return 0;
  }
  CString text;
  text.Format("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s;Jet OLEDB:Database Password=%s", path ? path : "",
              password ? password : "");
  if (cacheKb > 0) {
    CString buffer;
    // With `cacheKb` 2048 the text ends in ";Jet OLEDB:Max Buffer Size=2048".
    buffer.Format(";Jet OLEDB:Max Buffer Size=%d", cacheKb);
    text += buffer;
  }
  return Open(text, "", "");
}

int CADODatabase::Execute(const char* statement) {
  m_lastErrorKind = platform::data::DbErrorKind::None;
  m_rowsChanged = 0;
  try {
    m_connection->PutCursorLocation(adUseClient);
    _variant_t affected;
    _RecordsetPtr rs = m_connection->Execute(_bstr_t(statement ? statement : ""), &affected, adExecuteNoRecords);
    rs = nullptr;
    m_rowsChanged = affected.vt == VT_I4 ? affected.lVal : 0;
    // Narrowed to 16 bits: 40000 changed rows read as -25536 here, while m_rowsChanged holds
    // 40000.
    m_recordsAffected = static_cast<short>(m_rowsChanged);
    return 1;
  } catch (const _com_error& e) {
    m_lastErrorKind = KindOf(e);
    return 0;
  }
}

long CADODatabase::BeginTransaction() {
  m_lastErrorKind = platform::data::DbErrorKind::None;
  try {
    return m_connection->BeginTrans();
  } catch (const _com_error& e) {
    m_lastErrorKind = KindOf(e);
    return 0;
  }
}

int CADODatabase::CommitTransaction() {
  // The call runs inside EndTransaction's try block, so a refusal becomes 0 here. No rollback
  // follows a refused commit; that is left to the caller.
  return EndTransaction(&m_lastErrorKind, [this] { m_connection->CommitTrans(); });
}

int CADODatabase::RollbackTransaction() {
  return EndTransaction(&m_lastErrorKind, [this] { m_connection->RollbackTrans(); });
}

bool CADODatabase::DataVersion(long long* version) {
  if (!m_connection || !version) return false;
  IConnectionDataVersion* look = nullptr;
  if (FAILED(m_connection->QueryInterface(uuidof<IConnectionDataVersion>(), reinterpret_cast<void**>(&look))) ||
      !look)
    return false;
  LONGLONG value = 0;
  // `*version` is written only on S_OK, so the caller's earlier number survives a failed look.
  const bool looked = look->GetDataVersion(&value) == S_OK;
  // Pairs with the reference QueryInterface added; it must run whether or not the look succeeded.
  look->Release();
  if (looked) *version = value;
  return looked;
}

int CreateJetDatabase(const char* path, const char* password) {
  try {
    _CatalogPtr catalog;
    if (FAILED(catalog.CreateInstance(CLSID_ADOXCatalog))) return 0;
    CString text;
    text.Format("Provider=Microsoft.JET.OLEDB.4.0;Data source=%s;Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=%s",
                path ? path : "", password ? password : "");
    catalog->Create(_bstr_t(text.GetString()));
    return 1;
  } catch (const _com_error&) {
    return 0;
  }
}

long CountRecords(_RecordsetPtr rowset) {
  long count = rowset->GetRecordCount();
  // -1 is ADO's way of saying that the count is not known.
  if (count != -1) return count;
  count = 0;
  if (!rowset->GetadoEOF()) rowset->MoveFirst();
  while (!rowset->GetadoEOF()) {
    ++count;
    rowset->MoveNext();
  }
  // The walk ends past the last row, so the cursor goes to the first row, not to where the caller
  // had it.
  if (count > 0) rowset->MoveFirst();
  return count;
}
