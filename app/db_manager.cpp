// The database manager, the shared SQL buffer and parameter tables, and the
// compaction of the database file.
#include "app/db_manager.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "app/ado_command.h"
#include "app/ado_recordset.h"
#include "platform/base/format.h"
#include "platform/base/mbcs.h"
#include "platform/data/database.h"
#include "platform/kernel/cmdline.h"
#include "platform/kernel/fileapi.h"
#include "app/file_stream.h"
#include "app/program_paths.h"

CDbManager* g_pDb = nullptr;
char* g_szSql = nullptr;
char g_SqlFieldNames[kSqlMaxFields][kSqlFieldNameSize] = {};
CString g_SqlValues[kSqlMaxFields];

namespace {

// Data versions are drawn from one sequence for every manager of the
// process: a figure kept at one version of one manager's data can never
// be taken for another manager's (or another file's) at the same number.
std::atomic<unsigned> g_lastDataVersion{0};
unsigned NextDataVersion() { return ++g_lastDataVersion; }

// Whether a statement only reads: it starts with SELECT (after blanks and
// opening parentheses).
bool IsSelect(const CString& sql) {
  const char* p = sql.GetString();
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '(') ++p;
  return _strnicmp(p, "select", 6) == 0;
}

// The manager's critical section held for one call, entered directly: the
// field readers run once for every cell of a list.
class SectionLock {
 public:
  explicit SectionLock(CCriticalSection& cs) : cs_(cs) { ::EnterCriticalSection(&cs_.m_sect); }
  ~SectionLock() { ::LeaveCriticalSection(&cs_.m_sect); }
  SectionLock(const SectionLock&) = delete;
  SectionLock& operator=(const SectionLock&) = delete;

 private:
  CCriticalSection& cs_;
};

// Set when a statement did not fit the shared buffer; the next run of the
// (emptied) buffer then fails as a too-long statement.
std::atomic<bool> g_sqlOverflow{false};

DbFailure FailureOf(platform::data::DbErrorKind kind) {
  using platform::data::DbErrorKind;
  switch (kind) {
    case DbErrorKind::None: return DbFailure::Other;
    case DbErrorKind::AlreadyExists: return DbFailure::AlreadyExists;
    case DbErrorKind::TextTooLong: return DbFailure::TextTooLong;
    case DbErrorKind::NotFound: return DbFailure::NotFound;
    case DbErrorKind::Busy: return DbFailure::Locked;
    case DbErrorKind::WrongPassword: return DbFailure::WrongPassword;
    case DbErrorKind::NotADatabase: return DbFailure::NotADatabase;
    default: return DbFailure::Other;
  }
}

// Why an open failed: what the engine said when it told, else NotOpen.
DbFailure OpenFailureOf(platform::data::DbErrorKind kind) {
  DbFailure failure = FailureOf(kind);
  return failure == DbFailure::Locked || failure == DbFailure::WrongPassword || failure == DbFailure::NotADatabase
             ? failure
             : DbFailure::NotOpen;
}

// What an interrupted compaction of `path` can leave beside it: the copy
// being written and the finished copy not yet renamed. Only called while no
// compaction of the file can run (under its lock, or with a connection open).
void RemoveCompactionLeftovers(const CString& path) {
  CString leftover;
  leftover.Format("%s.bak.compacting", path.GetString());
  DeleteFileA(leftover);
  leftover.Format("%s.bak", path.GetString());
  DeleteFileA(leftover);
}

// Why a statement must not run, or DbFailure::None: a statement longer than
// the buffer holds (kSqlBufferSize - 1 bytes) never came whole through it,
// and one that FormatSql could not fit arrives empty and marked; neither
// runs as a shorter statement.
DbFailure RefusalOf(const CString& sql) {
  const bool tooLong = sql.GetLength() >= kSqlBufferSize;
  if (!sql.IsEmpty() && !tooLong) return DbFailure::None;
  return g_sqlOverflow.exchange(false) || tooLong ? DbFailure::StatementTooLong : DbFailure::Other;
}

const char* RefusalText(DbFailure refused) {
  return refused == DbFailure::StatementTooLong ? "The statement does not fit the SQL buffer."
                                                : "The statement is empty.";
}

}  // namespace

// ---- the shared buffer ----

void AllocateSqlBuffer() {
  if (!g_szSql) g_szSql = new char[kSqlBufferSize]();
  g_sqlOverflow = false;
}

void FreeSqlBuffer() {
  delete[] g_szSql;
  g_szSql = nullptr;
}

bool FormatSqlInto(char* buffer, int size, const char* format, ...) {
  if (!buffer || size <= 0) return false;
  va_list args;
  va_start(args, format);
  int n = platform::VFormat(buffer, static_cast<size_t>(size), format, args);
  va_end(args);
  if (n < 0 || n >= size) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

bool FormatSql(const char* format, ...) {
  if (!g_szSql) return false;
  va_list args;
  va_start(args, format);
  int n = platform::VFormat(g_szSql, kSqlBufferSize, format, args);
  va_end(args);
  if (n < 0 || n >= kSqlBufferSize) {
    g_szSql[0] = '\0';
    g_sqlOverflow = true;
    return false;
  }
  g_sqlOverflow = false;
  return true;
}

// ---- the manager ----

CDbManager::CDbManager() : m_nSerial(NextDataVersion()) {}

CDbManager::~CDbManager() { Close(); }

bool CDbManager::IsOpen() const {
  try {
    return m_pDatabase && m_pDatabase->IsOpen();
  } catch (...) {
    return false;
  }
}

void CDbManager::SetOutcome(DbFailure failure, const CString& text) {
  m_lastFailure = failure;
  m_lastErrorText = text;
  m_lastFailedTransaction = false;
  if (failure != DbFailure::None && !m_levels.empty() && !m_levels.back().failed) {
    m_levels.back() = {true, failure, text};
    m_lastFailedTransaction = true;
  }
}

// ---- transactions ----

bool CDbManager::BeginTransaction() {
  ::EnterCriticalSection(&m_lock.m_sect);
  const bool open = m_pDatabase && IsOpen();
  const long level = !open ? 0 : m_bWithoutTransactions ? 1 : m_pDatabase->BeginTransaction();
  if (level <= 0) {
    ::LeaveCriticalSection(&m_lock.m_sect);
    // A nested level that cannot begin fails the transaction around it.
    SetOutcome(open ? FailureOf(m_pDatabase->m_lastErrorKind) : DbFailure::NotOpen,
               open ? CString(platform::data::AdoLastError().description.c_str())
                    : CString("The database is not open."));
    return false;
  }
  m_levels.emplace_back();
  SetOutcome(DbFailure::None);
  return true;
}

bool CDbManager::CommitTransaction() {
  if (m_levels.empty() || !m_pDatabase) {
    SetOutcome(DbFailure::Other, "No transaction is open.");
    return false;
  }
  TransactionLevelState level = m_levels.back();
  m_levels.pop_back();
  // A level that had a failure is undone whole; the connection ends a
  // level whose commit the file refuses by undoing it too.
  // What failed is the caller's to report, not a failure of the
  // transaction around it: the outcome is set without touching that one.
  bool stored = false;
  if (level.failed) {
    if (!m_bWithoutTransactions) m_pDatabase->RollbackTransaction();
    m_lastFailure = level.failure;
    m_lastErrorText = level.text;
  } else if (m_bWithoutTransactions || m_pDatabase->CommitTransaction()) {
    stored = true;
    SetOutcome(DbFailure::None);
  } else {
    m_lastErrorText = platform::data::AdoLastError().description.c_str();
    m_lastFailure = FailureOf(m_pDatabase->m_lastErrorKind);
  }
  m_lastFailedTransaction = false;
  ::LeaveCriticalSection(&m_lock.m_sect);
  return stored;
}

void CDbManager::RollbackTransaction() {
  if (m_levels.empty() || !m_pDatabase) return;
  m_levels.pop_back();
  if (!m_bWithoutTransactions) m_pDatabase->RollbackTransaction();
  ::LeaveCriticalSection(&m_lock.m_sect);
}

void CDbManager::ExcuseLastFailure() {
  if (m_lastFailedTransaction && !m_levels.empty()) m_levels.back() = TransactionLevelState();
  m_lastFailedTransaction = false;
}

// The connection is going: closing it undoes what a transaction left open,
// and the lock the transaction kept is given back.
void CDbManager::ForgetTransaction() {
  for (; !m_levels.empty(); m_levels.pop_back()) ::LeaveCriticalSection(&m_lock.m_sect);
  m_lastFailedTransaction = false;
}

CDbTransaction::CDbTransaction(CDbManager* db) : m_pDb(db) { m_bOpen = m_pDb && m_pDb->BeginTransaction(); }

CDbTransaction::~CDbTransaction() { Rollback(); }

bool CDbTransaction::Commit() {
  if (!m_bOpen) return false;
  m_bOpen = false;
  return m_pDb->CommitTransaction();
}

void CDbTransaction::Rollback() {
  if (!m_bOpen) return;
  m_bOpen = false;
  m_pDb->RollbackTransaction();
}

void CDbManager::SetOutcomeFromRecordset() {
  SetOutcome(FailureOf(m_pRecordset->m_lastErrorKind), m_pRecordset->m_lastErrorText);
}

CDbManager::Held::Held(CDbManager& db) : m_db(db) { ::EnterCriticalSection(&m_db.m_lock.m_sect); }
CDbManager::Held::~Held() { ::LeaveCriticalSection(&m_db.m_lock.m_sect); }

int CDbManager::Open(CString path, CString password) {
  // The connection opened here takes no lock of its own on its calls (one
  // thread at a time, the data layer assumes). What keeps it so is m_lock:
  // every use of the connection, its command and its row set, by any
  // thread, holds it: each call of the manager for its length, a
  // transaction from its begin to its end, and a caller's own reads off
  // the row set through Held. Nothing may reach m_pDatabase, m_pCommand or
  // m_pRecordset without it. Another thread's look at the file
  // (DataVersionNow) finds the connection whole, or none.
  SectionLock lock(m_lock);
  ForgetTransaction();
  m_dataVersion = NextDataVersion();
  m_bFileVersionKnown = false;
  try {
    delete m_pDatabase;
    m_pDatabase = new CADODatabase;
    m_strPath = path;
    m_strPassword = password;
    if (!m_pDatabase->OpenJet(path, password, m_nCacheKb)) {
      // The old command and row set belong to the connection just closed.
      delete m_pCommand;
      delete m_pRecordset;
      m_pCommand = nullptr;
      m_pRecordset = nullptr;
      // Locked, wrong password and no database at all are told apart.
      DbFailure failure = OpenFailureOf(m_pDatabase->m_lastErrorKind);
      const std::string& text = platform::data::AdoLastError().description;
      SetOutcome(failure, failure != DbFailure::NotOpen && !text.empty() ? CString(text.c_str())
                                                                          : CString("The database could not be opened."));
      return 0;
    }
    delete m_pCommand;
    delete m_pRecordset;
    m_pCommand = nullptr;
    m_pRecordset = nullptr;
    m_pCommand = new CADOCommand(m_pDatabase, "", adCmdStoredProc);
    m_pRecordset = new CADORecordset(m_pDatabase);
    // With this connection open no compaction of the file can run: what a
    // killed one left goes now.
    RemoveCompactionLeftovers(path);
    m_bFileVersionKnown = m_pDatabase->DataVersion(&m_fileVersion);
    SetOutcome(DbFailure::None);
    return 1;
  } catch (...) {
    SetOutcome(DbFailure::NotOpen, "The database could not be opened.");
    return 0;
  }
}

void CDbManager::Close() {
  SectionLock lock(m_lock);
  ForgetTransaction();
  m_dataVersion = NextDataVersion();
  m_bFileVersionKnown = false;
  try {
    delete m_pCommand;
  } catch (...) {
  }
  m_pCommand = nullptr;
  try {
    delete m_pRecordset;
  } catch (...) {
  }
  m_pRecordset = nullptr;
  try {
    delete m_pDatabase;
  } catch (...) {
  }
  m_pDatabase = nullptr;
}

int CDbManager::Reopen() {
  CString path = m_strPath, password = m_strPassword;
  return Open(path, password);
}

int CDbManager::CompactAndReopen() {
  if (!IsOpen()) return 0;
  Close();
  CString failure;
  int result = CompactDatabase(m_strPath, m_strPassword, &failure);
  // The reopen waits for a lock as every open does; when it succeeds the
  // outcome tells why a compaction was refused.
  if (Open(m_strPath, m_strPassword) && !result) SetOutcome(DbFailure::Other, failure);
  return result;
}

bool CDbManager::LookAtFile() {
  // Only a connection that opened has a file to look at.
  if (!m_pRecordset || !m_pDatabase) return false;
  SectionLock lock(m_lock);
  long long file = 0;
  try {
    if (!m_pDatabase->DataVersion(&file)) return false;
  } catch (...) {
    return false;
  }
  if (!m_bFileVersionKnown || file != m_fileVersion) {
    // Another connection changed the file since the last look (or nothing
    // was known of it yet): what was computed before may no longer hold.
    m_fileVersion = file;
    m_bFileVersionKnown = true;
    m_dataVersion = NextDataVersion();
  }
  return true;
}

unsigned CDbManager::DataVersion() {
  SectionLock lock(m_lock);
  LookAtFile();
  return m_dataVersion;
}

bool CDbManager::DataVersionNow(unsigned* version) {
  if (!::TryEnterCriticalSection(&m_lock.m_sect)) return false;
  const bool looked = m_levels.empty() && LookAtFile();
  if (looked) *version = m_dataVersion;
  ::LeaveCriticalSection(&m_lock.m_sect);
  return looked;
}

bool CDbManager::ReadableNow() { return LookAtFile(); }

bool CDbManager::OthersVersion(long long* version) {
  if (!LookAtFile()) return false;
  *version = m_fileVersion;
  return true;
}

void CDbManager::Query(CString sql) {
  if (!m_pRecordset) {
    SetOutcome(DbFailure::NotOpen);
    return;
  }
  CSingleLock lock(&m_lock, TRUE);
  if (!IsSelect(sql)) m_dataVersion = NextDataVersion();
  try {
    if (m_pRecordset->IsOpen()) m_pRecordset->Close();
    if (const DbFailure refused = RefusalOf(sql); refused != DbFailure::None) {
      SetOutcome(refused, RefusalText(refused));
      return;
    }
    if (m_pRecordset->Open(sql, CADORecordset::openQuery)) SetOutcome(DbFailure::None);
    else SetOutcomeFromRecordset();
  } catch (const _com_error& e) {
    m_pRecordset->RecordError(e);
    SetOutcomeFromRecordset();
  } catch (...) {
    SetOutcome(DbFailure::Other, "Unexpected failure.");
  }
}

void CDbManager::Execute(CString sql) { Query(sql); }

long CDbManager::ExecuteCounted(CString sql) {
  if (!m_pRecordset || !m_pDatabase) {
    SetOutcome(DbFailure::NotOpen);
    return -1;
  }
  CSingleLock lock(&m_lock, TRUE);
  m_dataVersion = NextDataVersion();
  try {
    if (m_pRecordset->IsOpen()) m_pRecordset->Close();
    if (const DbFailure refused = RefusalOf(sql); refused != DbFailure::None) {
      SetOutcome(refused, RefusalText(refused));
      return -1;
    }
    if (!m_pDatabase->Execute(sql)) {
      const std::string& text = platform::data::AdoLastError().description;
      SetOutcome(FailureOf(m_pDatabase->m_lastErrorKind), CString(text.c_str()));
      return -1;
    }
    SetOutcome(DbFailure::None);
    return m_pDatabase->m_rowsChanged;
  } catch (...) {
    SetOutcome(DbFailure::Other, "Unexpected failure.");
    return -1;
  }
}

int CDbManager::GetRecordCount() {
  if (!m_pRecordset) return 0;
  CSingleLock lock(&m_lock, TRUE);
  try {
    if (!m_pRecordset->IsOpen()) return 0;
    return static_cast<int>(m_pRecordset->GetRecordCount());
  } catch (...) {
    return 0;
  }
}

void CDbManager::MoveNext() {
  if (!m_pRecordset) return;
  CSingleLock lock(&m_lock, TRUE);
  try {
    if (m_pRecordset->IsOpen() && !m_pRecordset->IsEof()) m_pRecordset->MoveNext();
  } catch (...) {
  }
}

void CDbManager::GetFieldString(const CString& column, CString* value) { GetFieldString(column.GetString(), value); }

int CDbManager::GetFieldInt(const CString& column) { return GetFieldInt(column.GetString()); }

void CDbManager::GetFieldString(const char* column, CString* value) {
  if (!m_pRecordset || !value) return;
  SectionLock lock(m_lock);
  try {
    // Read first, ask only after a failure whether a row set is open: with
    // none the value stays as it was; a failed read of an open one gives
    // the empty text.
    if (m_pRecordset->GetFieldText(column, *value, CString())) return;
    if (m_pRecordset->IsOpen()) value->Empty();
  } catch (...) {
    value->Empty();
  }
}

int CDbManager::GetFieldInt(const char* column) {
  if (!m_pRecordset) return 0;
  SectionLock lock(m_lock);
  try {
    if (!m_pRecordset->IsOpen()) return 0;
    CString text;
    m_pRecordset->GetFieldText(column, text, CString());
    // The run time's long is 32 bits: a number beyond its range gives the
    // nearest end of the range, never a wrapped value.
    long long value = std::strtoll(text.GetString(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
  } catch (...) {
    return 0;
  }
}

int CDbManager::WriteRecord(bool addNew, const char (*names)[kSqlFieldNameSize], const CString* values, int n) {
  if (!m_pRecordset) {
    SetOutcome(DbFailure::NotOpen);
    return 0;
  }
  CSingleLock lock(&m_lock, TRUE);
  m_dataVersion = NextDataVersion();
  try {
    if (!m_pRecordset->IsOpen()) {
      SetOutcome(DbFailure::NotOpen, "No row set is open.");
      return 0;
    }
    if (n < 0) n = 0;
    if (n > kSqlMaxFields) n = kSqlMaxFields;
    DbFailure first = DbFailure::None;
    CString firstText;
    auto note = [&] {
      if (first != DbFailure::None) return;
      first = FailureOf(m_pRecordset->m_lastErrorKind);
      firstText = m_pRecordset->m_lastErrorText;
    };
    if (addNew) {
      if (!m_pRecordset->AddNew()) {
        SetOutcome(DbFailure::Other, "The row set refused a new row.");
        return 1;
      }
    } else {
      m_pRecordset->Edit();
    }
    for (int i = 0; i < n; ++i) {
      // A name row without its terminator is read to its end, never past it.
      char name[kSqlFieldNameSize + 1];
      size_t len = strnlen(names[i], kSqlFieldNameSize);
      std::memcpy(name, names[i], len);
      name[len] = '\0';
      if (!m_pRecordset->SetFieldText(name, values[i])) note();
    }
    // A row is stored whole or not at all: after a refused value the table
    // stays as it was, so that a caller's retry cannot store it twice.
    if (first != DbFailure::None) m_pRecordset->CancelUpdate();
    else if (!m_pRecordset->Update()) note();
    SetOutcome(first, firstText);
    return 1;
  } catch (const _com_error& e) {
    m_pRecordset->RecordError(e);
    SetOutcomeFromRecordset();
    try {
      if (m_pRecordset->m_editState != 0) m_pRecordset->CancelUpdate();
    } catch (...) {
      m_pRecordset->m_editState = 0;
    }
    return 1;
  } catch (...) {
    SetOutcome(DbFailure::Other, "Unexpected failure.");
    return 1;
  }
}

int CDbManager::InsertRecord(const char (*names)[kSqlFieldNameSize], const CString* values, int n) {
  return WriteRecord(true, names, values, n);
}

int CDbManager::AddRecord(const char (*names)[kSqlFieldNameSize], const CString* values, int n) {
  CSingleLock lock(&m_lock, TRUE);
  return InsertRecord(names, values, n);
}

int CDbManager::EditRecord(const char (*names)[kSqlFieldNameSize], const CString* values, int n) {
  return WriteRecord(false, names, values, n);
}

void CDbManager::GetProgramFolder(char* buffer, int size) {
  // The folder every data file of the program is found in (the folder of
  // the program's file, or a test's own); it is the command line's program
  // path cut at its last backslash.
  if (!buffer || size <= 0) return;
  const CString folder = ProgramFolder();
  std::strncpy(buffer, folder.GetString(), static_cast<size_t>(size - 1));
  buffer[size - 1] = '\0';
}

void CDbManager::FolderOfCommandLine(const char* commandLine, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  std::strncpy(buffer, commandLine ? commandLine : "", static_cast<size_t>(size - 1));
  buffer[size - 1] = '\0';
  char* text = buffer;
  bool quoted = text[0] == '"';
  if (quoted) ++text;
  size_t len = std::strlen(text);
  if (quoted) {
    // A quoted program path ends at its closing quote, whatever arguments
    // (with backslashes of their own) follow.
    if (char* close = std::strchr(text, '"')) len = static_cast<size_t>(close - text);
  } else {
    for (int k = 0; k < 3 && len > 0 && text[len - 1] == '"'; ++k) --len;
  }
  text[len] = '\0';
  // The last backslash that is not the second byte of a double-byte character.
  char* lastSlash = nullptr;
  for (size_t i = 0, step = 0; i < len; i += step) {
    step = platform::MbCharLen(text + i);
    if (step == 1 && text[i] == '\\') lastSlash = text + i;
  }
  if (lastSlash) *lastSlash = '\0';
  std::memmove(buffer, text, std::strlen(text) + 1);
}

CString DbFailureMessage(const CDbManager* db, const char* failed) {
  CString text = failed;
  if (db && db->LastFailure() == DbFailure::Locked) text.Format("%s%s\n%s", kDbBusyText, failed, kDbBusyAdvice);
  return text;
}

// ---- compaction ----

int CompactDatabase(CString path, CString password, CString* failure) {
  auto fail = [failure](const CString& text) {
    if (failure) *failure = text;
    return 0;
  };
  try {
    // The file is held from before the copy is made until it has replaced
    // the file: no connection of any process is open on it meanwhile, and
    // no other compaction runs.
    platform::data::DbError err;
    auto hold = platform::data::CompactionLock::Take(path.GetString(), &err);
    if (!hold) return fail(err.description.c_str());
    RemoveCompactionLeftovers(path);
    // The compacted copy is written beside the database and only replaces it
    // in one rename once it is complete and readable.
    CString temp;
    temp.Format("%s.bak", path.GetString());
    CString source, target;
    source.Format("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s;Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=%s",
                  path.GetString(), password.GetString());
    target.Format("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%s.bak;Jet OLEDB:Engine Type=5;Jet OLEDB:Database Password=%s",
                  path.GetString(), password.GetString());
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(u"JRO.JetEngine", &clsid))) return fail("The compaction engine is not available.");
    IJetEnginePtr engine;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IJetEngine, reinterpret_cast<void**>(&engine))))
      return fail("The compaction engine is not available.");
    if (engine->raw_CompactDatabase(_bstr_t(source.GetString()).copy(false),
                                    _bstr_t(target.GetString()).copy(false)) != S_OK) {
      CString text = platform::data::AdoLastError().description.c_str();
      DeleteFileA(temp);
      return fail(text);
    }
    bool readable = false;
    {
      CFileStream copy;
      readable = copy.Open(temp, 3);
    }
    if (!readable) {
      DeleteFileA(temp);
      return fail("The compacted copy cannot be read; the database is unchanged.");
    }
    if (!hold->ReplaceWith(temp.GetString(), &err)) {
      DeleteFileA(temp);
      return fail(err.description.c_str());
    }
    return 1;
  } catch (...) {
    return fail("Unexpected failure.");
  }
}
