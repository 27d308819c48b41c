// The one door to the database: a connection, one shared row set and a
// command object, with the shared SQL text buffer and the parameter tables
// that every page uses to build statements and to add and edit rows.
// No call lets an error reach its caller; the outcome of the last statement
// or update can be asked for with LastSucceeded / LastFailure.
#pragma once

#include <vector>

#include "platform/afx/afx_sync.h"
#include "platform/base/cstring.h"

class CADODatabase;
class CADORecordset;
class CADOCommand;

// Size of the shared SQL text buffer, including the terminating NUL.
constexpr int kSqlBufferSize = 3000;
// Rows of the parameter tables and the size of one name row.
constexpr int kSqlMaxFields = 100;
constexpr int kSqlFieldNameSize = 50;

// Why the last statement or update failed.
enum class DbFailure {
  None,              // it succeeded
  AlreadyExists,     // a table, column or index of that name exists
  TextTooLong,       // a text longer than its column allows
  NotFound,          // no such table or column
  StatementTooLong,  // the statement did not fit the SQL buffer
  NotOpen,           // the manager has no open connection
  Locked,            // another process held the database longer than the busy time-out
  WrongPassword,     // the file does not open with the password
  NotADatabase,      // the file is empty, truncated or no database
  Other,             // anything else the database refused
};

class CDbManager {
 public:
  CDbManager();
  ~CDbManager();
  CDbManager(const CDbManager&) = delete;
  CDbManager& operator=(const CDbManager&) = delete;

  // 1 opened, 0 failed; LastFailure then tells Locked, WrongPassword and
  // NotADatabase from any other failure (NotOpen). An open waits for
  // another process's lock, or a compaction, up to the busy time-out.
  int Open(CString path, CString password);
  void Close();
  int Reopen();
  // Compacts the file under the same password and opens it again; 1 when
  // compacted. Every other connection to the file, in any process, must be
  // closed first; otherwise 0, the file untouched, and (once reopened)
  // LastErrorText says why.
  int CompactAndReopen();

  // Runs a statement on the shared row set (rows of a SELECT stay there
  // until the next statement).
  void Query(CString sql);
  void Execute(CString sql);
  // Runs a statement that changes rows (UPDATE, DELETE, INSERT) and answers
  // how many rows it changed, or -1 when it failed (the outcome says why,
  // and an open transaction fails as with Execute). A statement whose
  // condition asks that a row is still as the caller read it tells by this
  // count whether it was. The shared row set is left closed.
  long ExecuteCounted(CString sql);
  int GetRecordCount();
  void MoveNext();
  void GetFieldString(const CString& column, CString* value);
  int GetFieldInt(const CString& column);
  // The same for a literal column name, without making a string of it.
  void GetFieldString(const char* column, CString* value);
  int GetFieldInt(const char* column);

  // The first n entries of names/values: add a row to the shared row set's
  // table (it then stands on the new row), or write them into its current
  // row. 1 when the row set was open, else 0; whether the row was stored is
  // told by LastSucceeded.
  int InsertRecord(const char (*names)[kSqlFieldNameSize], const CString* values, int n);
  int AddRecord(const char (*names)[kSqlFieldNameSize], const CString* values, int n);
  int EditRecord(const char (*names)[kSqlFieldNameSize], const CString* values, int n);

  // The folder of the program's file, without a trailing backslash.
  void GetProgramFolder(char* buffer, int size);
  // The same read from a given command line: a quoted program path ends at
  // its closing quote, an unquoted one is the whole line; the folder is what
  // comes before the path's last backslash (the whole path when it has none).
  static void FolderOfCommandLine(const char* commandLine, char* buffer, int size);

  // ---- transactions: one user action's writes stored together or not at all ----
  // Begins a transaction on the connection, or one nested in the open one.
  // The calling thread keeps the manager's lock from here to the matching
  // CommitTransaction or RollbackTransaction, so that no other thread's
  // statement lands inside it; reads in between see the transaction's own
  // writes. False (nothing begun, the lock not kept) when the connection
  // refused, e.g. another process held the file longer than the busy time-out.
  bool BeginTransaction();
  // Ends the innermost transaction keeping its writes. A statement that
  // failed inside it (Query/Execute, Add/Insert/EditRecord without
  // success, a nested transaction that could not begin) fails it whole: the
  // commit then undoes all of its writes and answers false, with that first
  // failure as the outcome. False, with nothing stored, also when the file
  // refused the commit. A nested transaction's false is its caller's to
  // pass on: the transaction around it goes on.
  bool CommitTransaction();
  // Ends the innermost transaction undoing its writes.
  void RollbackTransaction();
  // The nesting level of the open transaction, 0 when none is open.
  int TransactionLevel() const { return static_cast<int>(m_levels.size()); }
  // Whether a failure has already doomed the innermost open transaction.
  bool TransactionFailed() const { return !m_levels.empty() && m_levels.back().failed; }
  // For measurements only: while set, transactions begin nothing on the
  // connection (the lock and the failure tracking stay), so that every
  // statement is stored by itself as it was before actions had
  // transactions; commit and rollback then store or undo nothing more.
  bool m_bWithoutTransactions = false;
  // The caller expected the last statement's failure (an upgrade step that
  // finds its column in place): it does not fail the open transaction.
  void ExcuseLastFailure();

  // ---- outcome of the last Open, Query/Execute or Add/Insert/EditRecord ----
  bool LastSucceeded() const { return m_lastFailure == DbFailure::None; }
  DbFailure LastFailure() const { return m_lastFailure; }
  // The database's description of the failure (GBK); empty after success.
  const CString& LastErrorText() const { return m_lastErrorText; }
  bool IsOpen() const;
  // Goes up with every statement or row write that may change data (each
  // statement but a SELECT, every add and edit, every open and close), and
  // when another connection to the file (another program, or this
  // program's other manager) has committed a change since the manager last
  // asked: what was computed from the data at one value still holds while
  // it stays. Asking looks at the file's header, microseconds; while
  // another program keeps the file from being read the value stays, and
  // what it commits moves it at the first question after. No two managers
  // of the process share a value.
  unsigned DataVersion();
  // The data version as a look made now tells it, for a thread that must
  // not wait for the one working through the manager: false, with nothing
  // told, while another thread holds the manager (a statement under way, a
  // transaction open), while a transaction of the calling thread is open
  // (its writes may yet be undone), and when the file could not be looked
  // at.
  bool DataVersionNow(unsigned* version);
  // Whether the file can be read at once: false while another program keeps
  // it from being read, so that a statement now would wait for it (and
  // without an open connection). Looks at the file as DataVersion does.
  bool ReadableNow();
  // What the file told at that look of the changes other connections
  // committed (another program's, or this program's other managers'): a
  // number that moves when one did, and never for this manager's own
  // writes. False, with nothing told, when the file could not be looked at.
  bool OthersVersion(long long* version);
  // A number no other manager of the process has, for what was read
  // through this one (across its reopenings).
  unsigned Serial() const { return m_nSerial; }

  CString m_strPassword;
  CString m_strPath;
  // The page cache of the connection in KB, set before Open: 0 sizes it
  // from the file (the main connection keeps the hot tables in memory); a
  // side connection that reads one small table keeps a small one.
  int m_nCacheKb = 0;
  CADOCommand* m_pCommand = nullptr;
  CADORecordset* m_pRecordset = nullptr;
  CADODatabase* m_pDatabase = nullptr;
  // Keeps the connection, its command and its row set to one thread at a
  // time (the connection has no lock of its own: see Open). Every call of
  // the manager holds it; a caller's own run of reads off the row set holds
  // it through Held.
  CCriticalSection m_lock;

  // The manager held by the calling thread for as long as this lives: for
  // reads of the row set that are not the manager's own calls (the names
  // of its columns). Held again by a thread that holds it already.
  class Held {
   public:
    explicit Held(CDbManager& db);
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    CDbManager& m_db;
  };

 private:
  void SetOutcome(DbFailure failure, const CString& text = CString());
  void SetOutcomeFromRecordset();
  int WriteRecord(bool addNew, const char (*names)[kSqlFieldNameSize], const CString* values, int n);

  void ForgetTransaction();
  // Looks at the file: the data version moves when another connection
  // changed it since the last look. False when the file could not be
  // looked at.
  bool LookAtFile();

  // One open transaction level, innermost last.
  struct TransactionLevelState {
    bool failed = false;
    DbFailure failure = DbFailure::None;  // the first failure inside it
    CString text;
  };

  DbFailure m_lastFailure = DbFailure::None;
  const unsigned m_nSerial;
  unsigned m_dataVersion = 0;
  // What the connection last told of other connections' changes to the
  // file (CADODatabase::DataVersion), once it told anything.
  long long m_fileVersion = 0;
  bool m_bFileVersionKnown = false;
  CString m_lastErrorText;
  std::vector<TransactionLevelState> m_levels;
  bool m_lastFailedTransaction = false;  // the last outcome is what failed the innermost level
};

// One action's transaction for the length of a block: begun at
// construction, rolled back when the block ends without Commit. Without a
// manager nothing is begun and Commit answers false.
class CDbTransaction {
 public:
  explicit CDbTransaction(CDbManager* db);
  ~CDbTransaction();
  CDbTransaction(const CDbTransaction&) = delete;
  CDbTransaction& operator=(const CDbTransaction&) = delete;

  // Whether the transaction was begun.
  bool IsOpen() const { return m_bOpen; }
  // True when the action's writes were stored (see CommitTransaction).
  bool Commit();
  void Rollback();

 private:
  CDbManager* m_pDb;
  bool m_bOpen = false;
};

// Compacts the database file into a temporary copy under the same password
// and replaces the file with it atomically; 1 on success. The file is held
// with its compaction lock for the whole run. On any failure (a connection
// of any process open on the file, engine refused, copy unreadable, a
// journal of a writer outside the program) the original stays untouched,
// the result is 0 and `failure` (when given) says why. What a killed
// compaction left ("<path>.bak", "<path>.bak.compacting") is removed by the
// next compaction or open.
int CompactDatabase(CString path, CString password, CString* failure = nullptr);

// The global manager, created by start-up and deleted at exit.
extern CDbManager* g_pDb;
// The shared SQL text buffer (kSqlBufferSize bytes), allocated by start-up.
extern char* g_szSql;
// The shared parameter tables for AddRecord / EditRecord.
extern char g_SqlFieldNames[kSqlMaxFields][kSqlFieldNameSize];
extern CString g_SqlValues[kSqlMaxFields];

// What a user is told when an action's read, check or write could not run
// or was refused, `failed` saying what failed ("保存失败!"): when the
// manager's last outcome is Locked (another program held the database past
// the busy time-out; after a failed commit, the failure that doomed the
// transaction), that the database is busy and to try again later; else
// `failed` itself.
constexpr char kDbBusyText[] = "数据库正忙，";
constexpr char kDbBusyAdvice[] = "另一程序正在使用数据库，请稍后再试。";
CString DbFailureMessage(const CDbManager* db, const char* failed = "保存失败!");

// Formats a statement into g_szSql, bounded by its size. When the text does
// not fit, the buffer is left empty and marked, so that the next Query or
// Execute of it fails with DbFailure::StatementTooLong instead of running a
// cut-off statement. Returns false in that case (or when there is no buffer).
bool FormatSql(const char* format, ...);
// The same for a caller's own buffer of `size` bytes (no mark is kept).
bool FormatSqlInto(char* buffer, int size, const char* format, ...);
// Allocates / frees the shared buffer (start-up and exit).
void AllocateSqlBuffer();
void FreeSqlBuffer();
