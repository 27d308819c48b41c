// A connection to one password-protected database file (SQLCipher). It
// takes statements in the application's SQL dialect (GBK), translates and
// runs them, keeps its prepared statements for reuse, and reports failures
// as DbError. Files are created, opened and compacted only with their
// password; a wrong password fails to open.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/data/cipher_key.h"
#include "platform/data/dberror.h"
#include "platform/data/jetsql.h"
#include "platform/data/resultset.h"
#include "platform/kernel/store_file.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::data {

// How much of the file a connection keeps decrypted in memory. By default
// the cache is sized from the file (room for all of it and some growth),
// between kMinCacheBytes and `cacheLimitBytes`; a positive `cacheBytes`
// fixes it instead (a side connection that reads one small table).
constexpr int64_t kMinCacheBytes = 16LL << 20;
constexpr int64_t kMaxCacheBytes = 256LL << 20;
struct OpenOptions {
  int64_t cacheBytes = 0;
  int64_t cacheLimitBytes = kMaxCacheBytes;
  // The file is read ahead while it is read in order (file_layer.h): for
  // a connection that reads whole tables.
  bool readAhead = false;
};

// How far a file's conversion is, in whole percents: 0 when it begins,
// then each higher value once as pages are copied and as the copy is
// checked, 100 once the converted file is in place (a failed conversion
// stops short of it). Told on the converting thread, and while the copy is
// checked on a thread of the conversion's own; never two calls at once.
using ConvertProgress = std::function<void(int percent)>;

// What the caller adds to a converted copy before it replaces the file
// (the indexes files of the earlier format lack): made on the converting
// thread, on a connection of the copy's own inside one transaction, while
// the engine checks what the copy holds on another thread. Nothing of it
// reaches the file before the check has passed; then it is written with
// the copy, or the conversion fails and the old file stays. A statement of
// it that fails leaves the others (the copy goes without that one).
class Database;
using ConvertAdditions = std::function<void(Database& copy)>;

// Where the last conversion's or compaction's time went, in seconds, from
// the start of its copy: the export into the copy; the engine's check of
// the copy and, at the same time on another thread, the additions; then
// the additions' writing and the copy's sync to the disk.
struct ConvertTimes {
  double exportSeconds = 0;
  double checkSeconds = 0;
  double additionsSeconds = 0;
  double writeSeconds = 0;
};

class Database {
 public:
  // Opens an existing file (Windows or Linux path, GBK). Null with `err` set
  // when the file is missing (CannotOpen), empty, truncated or no database
  // (NotADatabase), the password is wrong (WrongPassword), or another
  // connection's lock or a compaction held it longer than the busy time-out
  // (Busy, "database is locked"). The connection holds the file's lock file
  // "<file>.lock" shared for its life (see CompactionLock).
  static std::unique_ptr<Database> Open(std::string_view path, std::string_view password,
                                        DbError* err, const OpenOptions& options = {});
  // Creates a new, empty encrypted file; fails when the file exists.
  static bool Create(std::string_view path, std::string_view password, DbError* err);
  // Rewrites the file compactly under the same password, then replaces it
  // atomically, under the file's compaction lock. Refused (Busy) while a
  // connection of any process has the file open; on any failure the
  // original file stays as it was.
  static bool Compact(std::string_view path, std::string_view password, DbError* err);
  // Writes a compacted copy to `target` (which must not exist) keyed with
  // `targetPassword`; the source stays as it is. Refused while the source
  // is open, as Compact.
  static bool CompactTo(std::string_view path, std::string_view password, std::string_view target,
                        std::string_view targetPassword, DbError* err);
  // Connections of this process currently open on the file.
  static int OpenConnections(std::string_view path);
  // Rewrites a file of the earlier page size into the current format, as
  // Compact does (a copy made, checked by the engine and against the
  // original table by table, and renamed over it), and leaves a current
  // file alone; `converted`
  // tells which. Refused (Busy) while a connection is open on the file.
  // Killed halfway, the old file stays as it was and the next call starts
  // over. `progress` hears how far a conversion is (see ConvertProgress);
  // `additions` are made on the copy (see ConvertAdditions).
  static bool ConvertFileFormat(std::string_view path, std::string_view password, bool* converted,
                                DbError* err, const ConvertProgress& progress = {},
                                const ConvertAdditions& additions = {});
  // How long the parts of the last conversion or compaction of this process
  // took (see ConvertTimes); zeros before the first.
  static ConvertTimes LastConvertTimes();
  // The cipher page size the file was opened with (0 when not known).
  static int FilePageSize(std::string_view path, std::string_view password, DbError* err);

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs a statement. A statement that returns rows gives its result in
  // `*result` (when result is non-null); others give rows affected.
  // False with `err` set on failure.
  bool Run(std::string_view sql, long* rowsAffected, std::unique_ptr<ResultSet>* result,
           DbError* err);
  bool Execute(std::string_view sql, long* rowsAffected, DbError* err) {
    return Run(sql, rowsAffected, nullptr, err);
  }
  // A query's rows; null with `err` set on failure, null without error for a
  // statement that returns no rows.
  std::unique_ptr<ResultSet> Query(std::string_view sql, DbError* err);

  // ---- transactions ----
  // Begins a transaction, or one nested in the open one; `*level` (when
  // given) is the new nesting level, 1 for the outermost. The outermost
  // takes the file's write lock at once, waiting for another connection's
  // up to the busy time-out, so that its first write never fails as locked.
  bool BeginTransaction(long* level, DbError* err);
  // Ends the innermost transaction, keeping its changes: the outermost
  // writes them to the file, a nested one hands them to the one around it.
  // A commit the file refuses rolls the transaction back and fails.
  bool CommitTransaction(DbError* err);
  // Ends the innermost transaction, undoing its changes.
  bool RollbackTransaction(DbError* err);
  // The nesting level of the open transaction, 0 when none is open.
  long TransactionLevel() const { return transactionLevel_; }

  // A number that moves whenever another connection to the file, of this
  // process or of another, has committed a change since this connection
  // last looked; this connection's own writes leave it where it is. Only
  // whether it moved means anything, and only on this connection. A look
  // reads the file's header, microseconds, and keeps the connection's
  // cached pages unless the file changed. False, at once and without
  // waiting, while another connection keeps the file from being read: what
  // it commits meanwhile moves the number at the first look after.
  bool DataVersion(int64_t* version);

  const std::string& Path() const { return path_; }  // Linux path, UTF-8
  sqlite3* Handle() const { return db_; }
  // The last autonumber assigned on this connection.
  int64_t LastInsertId() const;
  // The cipher page size of the file and the page cache this connection
  // keeps, in bytes.
  int PageSize() const { return pageSize_; }
  int64_t CacheBytes() const;
  // Whether `table` has a partial index of `column`'s texts that are not
  // whole dates (see kFullDateShape); UTF-8 names. The translation of
  // statements asks it (TranslateOptions::oddTextsIndexed).
  bool OddTextsIndexed(std::string_view table, std::string_view column);
  // Whether `table`'s `column` holds texts and Nulls only: it is declared
  // with a type of text affinity; UTF-8 names (TranslateOptions::holdsTexts).
  bool HoldsTexts(std::string_view table, std::string_view column);

 private:
  friend class ResultSet;
  struct Cached {
    Translation translation;
    sqlite3_stmt* stmt = nullptr;
  };

  Database(sqlite3* db, std::string path, int pageSize) : db_(db), path_(std::move(path)), pageSize_(pageSize) {}
  Cached* Prepare(std::string_view sql, DbError* err);
  sqlite3_stmt* PrepareInternal(const std::string& utf8Sql, DbError* err);

  bool ExecScript(const std::string& utf8Sql, DbError* err);
  bool RebuildTable(const Translation& t, DbError* err);
  void ClearCache();
  void SetError(DbError* err, int rc, const std::string& context = {}) const;
  bool EndTransaction(bool commit, DbError* err);
  bool TransactionLost(DbError* err);

  // A statement of this layer on the connection for as long as it runs:
  // refused while the thread's passer passes a step of this connection's
  // wait (see LockWaitPasser), and when the outermost one ends, the
  // passer told that the wait it passed has ended.
  class Running {
   public:
    explicit Running(const Database* db);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    // False, with `err` set as another's lock past the busy time-out sets
    // it, when the connection may run nothing now.
    bool Allowed(DbError* err) const;

   private:
    const Database* db_;
  };

  sqlite3* db_;
  std::string path_;
  int pageSize_;
  std::unique_ptr<platform::StoreLock> useLock_;  // the file's lock, shared
  // Prepared statements by statement text, most recently used first.
  std::list<std::pair<std::string, Cached>> cache_;
  std::unordered_map<std::string_view, std::list<std::pair<std::string, Cached>>::iterator> cacheIndex_;
  std::unordered_map<std::string, sqlite3_stmt*> internal_;  // engine's own statements
  std::shared_ptr<ResultBuffers> buffers_ = std::make_shared<ResultBuffers>();
  long transactionLevel_ = 0;
};

// A database file held for compaction. Every connection holds the file's
// lock file shared, the compaction lock holds it exclusively: while one
// lives no connection of this layer, in any process, is open on the file,
// and an Open waits for it (then fails as locked). Compact and CompactTo
// take one for their run unless this process holds one for the source
// already, so that a caller can keep the file held from before the copy is
// made until it has replaced the file. A compaction killed halfway leaves
// the file as it was; its copy is removed by the next compaction.
class CompactionLock {
 public:
  // Null with `err` set (Busy) while a connection is open on the file.
  static std::unique_ptr<CompactionLock> Take(std::string_view path, DbError* err);
  // Whether this process holds the lock of the file.
  static bool HeldHere(std::string_view path);
  ~CompactionLock();
  CompactionLock(const CompactionLock&) = delete;
  CompactionLock& operator=(const CompactionLock&) = delete;

  // Renames the compacted copy `copy` over the file. Refused while a
  // rollback journal or log of either file exists (a writer outside this
  // layer is in a transaction), so that no journal of the old file is ever
  // played into the new one.
  bool ReplaceWith(std::string_view copy, DbError* err);

 private:
  CompactionLock(std::string file, std::unique_ptr<platform::StoreLock> lock);
  std::string file_;  // canonical Linux path
  std::unique_ptr<platform::StoreLock> lock_;
};

// Classifies a SQLite failure message into the engine's error (exposed for
// the rebuild and compaction paths and for tests).
void ClassifySqliteError(int rc, std::string_view utf8Message, DbError* err);

// How long a statement (an open, a read, a write or a transaction's begin)
// waits for another connection's lock on its file before it fails as
// locked (Busy), in milliseconds. Applies at once to every connection of
// the process; tests shorten it so that a refusal comes quickly.
constexpr int kDefaultBusyTimeoutMs = 5000;
void SetBusyTimeout(int ms);
int BusyTimeout();

// Told, on the thread that waits, while a statement of this thread (an
// open included) waits for another connection's lock on its file: at each
// step of the wait, with the milliseconds waited so far. Set for the
// calling thread alone (a start-up's thread or the window thread tells the
// user that it waits for another program); empty removes it. It must not
// use the database.
using BusyWaitListener = std::function<void(int waitedMs)>;
void SetBusyWaitListener(BusyWaitListener listener);

// Passes the steps of this thread's waits in place of the sleep between
// two looks, so that the thread can let its messages through while it
// waits (the user's thread paints and says what it waits for): waits for
// another connection's lock on the file, and waits for the disk while a
// statement's write (a commit's syncs, its journal's removal) reaches it
// (RunFileWait). The busy time-out and the refusal after it stay as they
// are.
class LockWaitPasser {
 public:
  enum class WaitFor {
    kOtherProgramsLock,  // another connection's lock on the file
    kDisk,               // the statement's own writes reaching the disk
  };
  virtual ~LockWaitPasser() = default;
  // One step of a wait: returns once about `stepMs` have gone by,
  // `waitedMs` having gone by in this wait before it (the first step a
  // passer is given after a wait's end begins a new wait). While it runs,
  // the connection that waits is in the middle of its statement: a
  // statement of it begun meanwhile (a read, a write, a transaction's
  // begin or end, a look at the data version) fails at once as locked
  // (Busy), and a wait of another connection of this thread is slept
  // through.
  virtual void PassStep(int stepMs, int waitedMs, WaitFor what) = 0;
  // The statement of this layer whose wait it passed steps of has ended,
  // whether it took the lock or gave up. `transactionGoesOn`: its
  // connection is in a transaction still; the transaction's end (after
  // its commit's writes, which may be waited for too) is told again, with
  // `transactionGoesOn` false.
  virtual void WaitEnded(bool transactionGoesOn) = 0;
};
// Sets the calling thread's passer (null: the thread sleeps through its
// waits, as every thread does unless it set one); returns the previous.
// The passer must outlive its setting.
LockWaitPasser* SetLockWaitPasser(LockWaitPasser* passer);

// Runs `io`, a write of the file layer for the statement of this layer
// that runs on the calling thread now (a sync, a journal's removal), on a
// thread of its own while this thread waits for it: past a first moment
// the thread's passer passes the steps of the wait (WaitFor::kDisk), as
// it passes a wait for a lock. Without a passer, outside a statement, or
// in a step passed already, it runs here. Returns what `io` returned.
int RunFileWait(const std::function<int()>& io);

// For tests: run on the thread that writes, before each sync of a
// database file's connection (RunFileWait's io), so that a test can hold
// a write on its way to the disk as a slow disk would. Empty removes it.
using FileSyncGate = std::function<void()>;
void SetFileSyncGate(FileSyncGate gate);

// While one lives, the statements of the thread that made it (an open
// included) do not wait for another connection's lock on their file: they
// fail at once as locked (Busy), as after the busy time-out. For the
// user's thread's work that a later moment can do as well.
class LocksNotWaitedFor {
 public:
  LocksNotWaitedFor();
  ~LocksNotWaitedFor();
  LocksNotWaitedFor(const LocksNotWaitedFor&) = delete;
  LocksNotWaitedFor& operator=(const LocksNotWaitedFor&) = delete;

 private:
  const bool waited_;
};

// For tests: a gate every connection of the process asks, on the thread
// that runs it, before it runs a statement (Run, Query: the text as given,
// GBK) or begins a transaction ("BEGIN IMMEDIATE", or "SAVEPOINT ..." for
// a nested one). Answering false fails that one as if another program had
// held the file past the busy time-out (Busy), without running it; the
// gate may also use another connection meanwhile, as another program
// would. It is not asked again while it runs. An empty gate removes it.
using StatementGate = std::function<bool(std::string_view statement)>;
void SetStatementGate(StatementGate gate);

// A path in any form the platform accepts (GBK) as the Linux path (UTF-8)
// of the file it names; empty when it names no place here.
std::string DatabaseFilePath(std::string_view path);

}  // namespace platform::data
