// Connections, statement cache, table rebuilds and compaction.
#include "platform/data/database.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/store_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/data/cipher_key.h"
#include "platform/data/file_export.h"
#include "platform/data/jetfunctions.h"
#include "platform/data/page_cache.h"
#include "platform/data/file_layer.h"

namespace platform::data {
namespace {

constexpr size_t kCacheSize = 64;
// How long a statement, the open included, waits for another connection's
// lock before it fails as locked, unless a test has set another time.
std::atomic<int> g_busyTimeoutMs{kDefaultBusyTimeoutMs};

// The listener of this thread's waits (SetBusyWaitListener).
thread_local BusyWaitListener t_busyWaitListener;
// Whether this thread's statements wait for another connection's lock
// (LocksNotWaitedFor).
thread_local bool t_waitsForLocks = true;

// The passer of this thread's waits (SetLockWaitPasser); the connection
// whose wait it is passing a step of now; how deep this thread is in
// statements of this layer (Database::Running), and whether the passer
// passed a step since the outermost began.
thread_local LockWaitPasser* t_lockWaitPasser = nullptr;
thread_local const sqlite3* t_connectionWaiting = nullptr;
thread_local int t_statementDepth = 0;
thread_local bool t_stepsPassed = false;
// The connection of the outermost statement of this layer running on this
// thread (null outside one, or in an open); the connection whose wait's
// end waits for the end of its transaction (see Database::Running).
thread_local const Database* t_runningConnection = nullptr;
thread_local const Database* t_waitsTransaction = nullptr;

// The busy handler of every connection (`connection`, its handle): waits
// in growing steps until the steps add up to the busy time-out, which is
// read anew at every step, so that a changed time-out applies to
// connections already open. The thread's passer passes the steps, unless
// it is passing one already.
int WaitWhileLocked(void* connection, int attempt) {
  if (!t_waitsForLocks) return 0;
  static constexpr int kStepsMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
  constexpr int kSteps = static_cast<int>(sizeof kStepsMs / sizeof kStepsMs[0]);
  const int timeout = g_busyTimeoutMs.load();
  long long waited = 0;
  for (int i = 0; i < attempt && waited < timeout; ++i) waited += kStepsMs[std::min(i, kSteps - 1)];
  if (waited >= timeout) return 0;
  if (t_busyWaitListener) t_busyWaitListener(static_cast<int>(waited));
  const long long step = std::min<long long>(kStepsMs[std::min(attempt, kSteps - 1)], timeout - waited);
  if (t_lockWaitPasser && !t_connectionWaiting) {
    t_connectionWaiting = static_cast<const sqlite3*>(connection);
    t_stepsPassed = true;
    t_lockWaitPasser->PassStep(static_cast<int>(step), static_cast<int>(waited),
                               LockWaitPasser::WaitFor::kOtherProgramsLock);
    t_connectionWaiting = nullptr;
  } else {
    sqlite3_sleep(static_cast<int>(step));
  }
  return 1;
}
// The tests' statement gate (see SetStatementGate); `g_gateSet` spares
// every statement the lock while none is set.
std::atomic<bool> g_gateSet{false};
std::mutex& GateLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
StatementGate& Gate() {
  static auto* gate = new StatementGate;
  return *gate;
}
thread_local bool t_inGate = false;

// False, with `err` set as a lock held elsewhere would set it, when the
// gate refuses the statement.
bool PassesGate(std::string_view statement, DbError* err) {
  if (!g_gateSet.load() || t_inGate) return true;
  StatementGate gate;
  {
    std::lock_guard<std::mutex> hold(GateLock());
    gate = Gate();
  }
  if (!gate) return true;
  t_inGate = true;
  const bool passes = gate(statement);
  t_inGate = false;
  if (!passes) err->Set(DbErrorKind::Busy, kDbErrFail, "database is locked");
  return passes;
}

// The smallest page a database file is made of.
constexpr off_t kMinPageSize = 512;
constexpr const char* kOpenHereText = "The database is open; close every connection before compacting it.";

// Open connections per file, so compaction can refuse a file in use.
std::mutex& RegistryLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::map<std::string, int>& Registry() {
  static auto* r = new std::map<std::string, int>;
  return *r;
}

std::string LockedText(const std::string& file) {
  return "Could not use '" + platform::Utf8ToGbk(file) + "'; the database is locked by another process " +
         "(database is locked).";
}

std::string NotADatabaseText(const std::string& file) {
  return "Unrecognized database format '" + platform::Utf8ToGbk(file) + "'.";
}

std::string CanonicalPath(const std::string& file) {
  char buf[PATH_MAX];
  if (realpath(file.c_str(), buf)) return buf;
  return file;
}

bool FileExists(const std::string& file) {
  struct stat st;
  return stat(file.c_str(), &st) == 0;
}

// Opens and unlocks a file whose cipher pages are `pageSize` bytes,
// through the engine's file system layer `vfs` (null: its default);
// verifies the password by reading the schema. The check waits for another
// process's lock as every later statement does.
sqlite3* OpenKeyed(const std::string& file, std::string_view password, int flags, int pageSize, DbError* err,
                   const char* vfs = nullptr) {
  UseEnginePageCache();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, vfs);
  if (rc != SQLITE_OK) {
    err->Set(DbErrorKind::CannotOpen, kDbErrFail,
             "Could not open file '" + platform::Utf8ToGbk(file) + "'.");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_handler(db, WaitWhileLocked, db);
  KeyConnection(db, platform::GbkToUtf8(password), pageSize);
  rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    if (rc == SQLITE_NOTADB)
      err->Set(DbErrorKind::WrongPassword, kDbErrAuth, "Not a valid password.");
    else if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)
      err->Set(DbErrorKind::Busy, kDbErrFail, LockedText(file));
    else if ((rc & 0xFF) == SQLITE_CORRUPT)
      err->Set(DbErrorKind::NotADatabase, kDbErrFail, NotADatabaseText(file));
    else
      ClassifySqliteError(rc, sqlite3_errmsg(db), err);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// Opens an existing file in the current format or, failing that, in the
// earlier one; `pageSize` tells which. A file that opens in neither keeps
// the current format's failure (a wrong password, most often).
sqlite3* OpenExisting(const std::string& file, std::string_view password, int flags, int* pageSize,
                      DbError* err, const char* vfs = nullptr) {
  // A file of the current format is made of whole pages of its size; a
  // damaged one fails as such there, and is not tried as the earlier
  // format.
  struct stat st;
  bool whole = stat(file.c_str(), &st) != 0 || st.st_size == 0 || st.st_size % kFilePageSize == 0;
  *pageSize = kFilePageSize;
  if (whole) {
    sqlite3* db = OpenKeyed(file, password, flags, kFilePageSize, err, vfs);
    if (db || err->kind != DbErrorKind::WrongPassword) return db;
  }
  DbError legacy;
  sqlite3* db = OpenKeyed(file, password, flags, kLegacyFilePageSize, &legacy, vfs);
  if (db) {
    *pageSize = kLegacyFilePageSize;
    err->Clear();
  } else if (!whole || legacy.kind != DbErrorKind::WrongPassword) {
    *err = legacy;
  }
  return db;
}

// The cache a connection keeps: all of the file and half as much again for
// its growth, within the bounds, unless the caller fixed it.
int64_t CacheBytesFor(const std::string& file, const OpenOptions& options) {
  if (options.cacheBytes > 0) return options.cacheBytes;
  struct stat st;
  int64_t size = stat(file.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  int64_t want = size + size / 2;
  int64_t limit = std::max(options.cacheLimitBytes, kMinCacheBytes);
  return std::clamp(want, kMinCacheBytes, limit);
}

// An integer the connection reports for a pragma, -1 when it reports none.
int64_t PragmaValue(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  int64_t value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    value = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return value;
}

// Whether `file` can hold a database at all: a database is made of whole
// pages of at least kMinPageSize bytes, so an empty file or one cut off
// inside a page is none (the engine would take an empty file for a new
// database). A file that lacks pages its header counts the engine itself
// finds malformed.
bool CouldBeDatabase(const std::string& file) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return true;  // the open reports it
  return st.st_size >= kMinPageSize && st.st_size % kMinPageSize == 0;
}

// Whether a rollback journal or write-ahead log of `file` exists: a rename
// over the file must never let it meet one of the old file's.
bool HasJournal(const std::string& file) {
  struct stat st;
  return stat((file + "-journal").c_str(), &st) == 0 || stat((file + "-wal").c_str(), &st) == 0;
}

// This process's compaction locks, by canonical path.
std::map<std::string, int>& CompactionsHere() {
  static auto* m = new std::map<std::string, int>;
  return *m;
}

std::string QuoteLiteral(std::string_view v) {
  std::string r = "'";
  for (char c : v) {
    if (c == '\'') r += '\'';
    r += c;
  }
  return r + "'";
}

}  // namespace

void SetBusyTimeout(int ms) { g_busyTimeoutMs = std::max(ms, 0); }

int BusyTimeout() { return g_busyTimeoutMs.load(); }

void SetBusyWaitListener(BusyWaitListener listener) { t_busyWaitListener = std::move(listener); }

LockWaitPasser* SetLockWaitPasser(LockWaitPasser* passer) {
  LockWaitPasser* previous = t_lockWaitPasser;
  t_lockWaitPasser = passer;
  return previous;
}

Database::Running::Running(const Database* db) : db_(db) {
  if (t_statementDepth++ == 0) t_runningConnection = db;
}

// A wait passed in a transaction (its begin's, a write's) ends for the
// passer with the statement, and once more with the transaction, so that
// what the passer shows may last until the transaction's writes are on
// the disk. A transaction that never ends here (its connection closed in
// it) ends its wait with the next statement of the thread.
Database::Running::~Running() {
  if (--t_statementDepth > 0) return;
  t_runningConnection = nullptr;
  if (!t_stepsPassed) return;
  const bool transactionGoesOn = db_ && db_->transactionLevel_ > 0;
  if (transactionGoesOn && t_waitsTransaction == db_) return;
  if (transactionGoesOn) {
    t_waitsTransaction = db_;
  } else {
    t_stepsPassed = false;
    t_waitsTransaction = nullptr;
  }
  if (t_lockWaitPasser) t_lockWaitPasser->WaitEnded(transactionGoesOn);
}

bool Database::Running::Allowed(DbError* err) const {
  if (!db_ || t_connectionWaiting != db_->db_) return true;
  err->Set(DbErrorKind::Busy, kDbErrFail, "database is locked");
  return false;
}

int RunFileWait(const std::function<int()>& io) {
  const Database* running = t_runningConnection;
  if (!t_lockWaitPasser || !running || t_connectionWaiting) return io();
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  int result = 0;
  std::thread writer;
  try {
    writer = std::thread([&] {
      const int r = io();
      std::lock_guard<std::mutex> hold(lock);
      result = r;
      done = true;
      ended.notify_one();
    });
  } catch (const std::system_error&) {
    return io();  // no thread to be had: the write is waited for here
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point began = Clock::now();
  // A write the disk takes at once is waited for here; a longer one is
  // passed in steps, short ones first so that its end is seen soon.
  constexpr auto kFirstLook = std::chrono::milliseconds(2);
  constexpr int kShortStepMs = 1, kStepMs = 5, kShortStepsForMs = 20;
  std::unique_lock<std::mutex> hold(lock);
  if (!ended.wait_for(hold, kFirstLook, [&] { return done; })) {
    t_connectionWaiting = running->Handle();
    t_stepsPassed = true;
    while (!done) {
      hold.unlock();
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
      t_lockWaitPasser->PassStep(waited < kShortStepsForMs ? kShortStepMs : kStepMs, static_cast<int>(waited),
                                 LockWaitPasser::WaitFor::kDisk);
      hold.lock();
    }
    t_connectionWaiting = nullptr;
  }
  hold.unlock();
  writer.join();
  return result;
}

LocksNotWaitedFor::LocksNotWaitedFor() : waited_(t_waitsForLocks) { t_waitsForLocks = false; }
LocksNotWaitedFor::~LocksNotWaitedFor() { t_waitsForLocks = waited_; }

void SetStatementGate(StatementGate gate) {
  std::lock_guard<std::mutex> hold(GateLock());
  g_gateSet = static_cast<bool>(gate);
  Gate() = std::move(gate);
}

std::string DatabaseFilePath(std::string_view path) { return platform::HostPath(std::string(path).c_str()); }

void ClassifySqliteError(int rc, std::string_view utf8Message, DbError* err) {
  std::string msg(utf8Message);
  std::string text = platform::Utf8ToGbk(msg);
  int primary = rc & 0xFF;
  auto has = [&](const char* s) { return msg.find(s) != std::string::npos; };
  if (has("CHECK constraint failed") && has(std::string(kLengthCheckPrefix).c_str()))
    err->Set(DbErrorKind::TextTooLong, kDbErrDataOverflow,
             "The field is too small to accept the amount of data you attempted to add. (" + text + ")");
  else if (has("already exists") || has("duplicate column name"))
    err->Set(DbErrorKind::AlreadyExists, kDbErrSyntax, text);
  else if (has("no such table"))
    err->Set(DbErrorKind::NotFound, kDbErrNoTable, text);
  else if (has("no such column"))
    err->Set(DbErrorKind::NotFound, kDbErrNoColumn, text);
  else if (primary == SQLITE_CONSTRAINT)
    err->Set(DbErrorKind::Constraint, kDbErrIntegrity, text);
  else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    err->Set(DbErrorKind::Busy, kDbErrFail, text);
  else if (primary == SQLITE_NOTADB)
    err->Set(DbErrorKind::WrongPassword, kDbErrAuth, "Not a valid password.");
  else if (primary == SQLITE_CANTOPEN)
    err->Set(DbErrorKind::CannotOpen, kDbErrFail, text);
  else if (has("syntax error") || has("no such function") || has("wrong number of arguments") ||
           has("incomplete input") || has("unrecognized token"))
    err->Set(DbErrorKind::Syntax, kDbErrSyntax, text);
  else if (has("Data type mismatch"))
    err->Set(DbErrorKind::TypeMismatch, kDbErrTypeMismatch, text);
  else
    err->Set(DbErrorKind::Other, kDbErrFail, text);
}

std::unique_ptr<Database> Database::Open(std::string_view path, std::string_view password,
                                         DbError* err, const OpenOptions& options) {
  err->Clear();
  Running running(nullptr);
  std::string file = DatabaseFilePath(path);
  if (!FileExists(file)) {
    err->Set(DbErrorKind::CannotOpen, kDbErrFail,
             "Could not find file '" + std::string(path) + "'.");
    return nullptr;
  }
  std::string canonical = CanonicalPath(file);
  // Every connection holds the file's lock shared, so that a compaction
  // (which holds it exclusively) never runs while one is open, in any
  // process; an open during a compaction waits for it.
  auto use = std::make_unique<platform::StoreLock>(canonical, platform::StoreLock::Mode::kShared,
                                                    g_busyTimeoutMs.load());
  if (use->Available() && !use->Held()) {
    err->Set(DbErrorKind::Busy, kDbErrFail, LockedText(file));
    return nullptr;
  }
  if (!CouldBeDatabase(file)) {
    err->Set(DbErrorKind::NotADatabase, kDbErrFail, NotADatabaseText(file));
    return nullptr;
  }
  // A connection is used by one thread at a time (the Database itself is
  // not shared between threads at once), so SQLite need not lock it on
  // every call.
  int pageSize = kFilePageSize;
  sqlite3* db = OpenExisting(file, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &pageSize, err,
                             FileLayerVfsName(options.readAhead));
  if (!db) return nullptr;
  // Pages stay decrypted in memory for the next read of the same tables
  // (the pages reload and recount their lists often).
  char cache[48];
  std::snprintf(cache, sizeof cache, "PRAGMA cache_size = -%lld",
                static_cast<long long>(CacheBytesFor(file, options) / 1024));
  sqlite3_exec(db, cache, nullptr, nullptr, nullptr);
  if (!RegisterJetFunctions(db)) {
    err->Set(DbErrorKind::Other, kDbErrFail, "Could not register the database functions.");
    sqlite3_close(db);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> lock(RegistryLock());
    ++Registry()[canonical];
  }
  auto opened = std::unique_ptr<Database>(new Database(db, canonical, pageSize));
  opened->useLock_ = std::move(use);
  return opened;
}

bool Database::Create(std::string_view path, std::string_view password, DbError* err) {
  err->Clear();
  std::string file = DatabaseFilePath(path);
  if (FileExists(file)) {
    err->Set(DbErrorKind::AlreadyExists, kDbErrFail, "Database already exists.");
    return false;
  }
  sqlite3* db = OpenKeyed(file, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kFilePageSize, err);
  if (!db) return false;
  // Writing the header now makes the file exist, encrypted, from the start.
  int rc = sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) ClassifySqliteError(rc, sqlite3_errmsg(db), err);
  sqlite3_close(db);
  if (rc != SQLITE_OK) std::remove(file.c_str());
  return rc == SQLITE_OK;
}

int Database::OpenConnections(std::string_view path) {
  std::string canonical = CanonicalPath(DatabaseFilePath(path));
  std::lock_guard<std::mutex> lock(RegistryLock());
  auto it = Registry().find(canonical);
  return it == Registry().end() ? 0 : it->second;
}

// ---- compaction lock ----

// Renames the compacted copy `from` of `source` to `to` (often `source`
// itself). A journal beside any of the names belongs to a writer outside
// this layer, or to one killed mid-transaction that nobody has rolled back
// yet: renaming then could let it be played into the wrong file.
static bool MoveCompactedCopy(const std::string& from, const std::string& to, const std::string& source,
                              DbError* err) {
  if (HasJournal(source) || HasJournal(from) || HasJournal(to)) {
    err->Set(DbErrorKind::Busy, kDbErrFail, "The database has an unfinished transaction; it was not compacted.");
    return false;
  }
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    err->Set(DbErrorKind::Other, kDbErrFail, "The database could not be compacted; it is unchanged.");
    return false;
  }
  return true;
}

CompactionLock::CompactionLock(std::string file, std::unique_ptr<platform::StoreLock> lock)
    : file_(std::move(file)), lock_(std::move(lock)) {
  std::lock_guard<std::mutex> guard(RegistryLock());
  ++CompactionsHere()[file_];
}

CompactionLock::~CompactionLock() {
  std::lock_guard<std::mutex> guard(RegistryLock());
  auto it = CompactionsHere().find(file_);
  if (it != CompactionsHere().end() && --it->second <= 0) CompactionsHere().erase(it);
}

std::unique_ptr<CompactionLock> CompactionLock::Take(std::string_view path, DbError* err) {
  err->Clear();
  std::string file = DatabaseFilePath(path);
  if (!FileExists(file)) {
    err->Set(DbErrorKind::CannotOpen, kDbErrFail, "Could not find file '" + std::string(path) + "'.");
    return nullptr;
  }
  if (Database::OpenConnections(path) > 0) {
    err->Set(DbErrorKind::Busy, kDbErrFail, kOpenHereText);
    return nullptr;
  }
  std::string canonical = CanonicalPath(file);
  auto lock = std::make_unique<platform::StoreLock>(canonical, platform::StoreLock::Mode::kExclusive, 0);
  if (!lock->Held()) {
    err->Set(DbErrorKind::Busy, kDbErrFail,
             lock->Available() ? "The database is in use by another program; it was not compacted."
                               : "The database's folder cannot be written; it was not compacted.");
    return nullptr;
  }
  return std::unique_ptr<CompactionLock>(new CompactionLock(canonical, std::move(lock)));
}

bool CompactionLock::HeldHere(std::string_view path) {
  std::string canonical = CanonicalPath(DatabaseFilePath(path));
  std::lock_guard<std::mutex> guard(RegistryLock());
  return CompactionsHere().count(canonical) > 0;
}

bool CompactionLock::ReplaceWith(std::string_view copy, DbError* err) {
  err->Clear();
  return MoveCompactedCopy(DatabaseFilePath(copy), file_, file_, err);
}

// A copy's progress in whole percents, each told once and in order: the
// export reads the source, the check reads the copy and looks up every
// index entry of every row, and takes a little less time than the export;
// 100 only once the copy has replaced what it replaces. Told from the
// converting thread and from the check's clock (CheckClock), one at a time.
class CopyPercent {
 public:
  explicit CopyPercent(const ConvertProgress& progress) : progress_(progress) {}
  void Export(double done) { Tell(done * kExportShare); }
  void Check(double done) { Tell(kExportShare + done * (1 - kExportShare)); }
  void Complete() { Tell(1.0); }
  bool Heard() const { return static_cast<bool>(progress_); }

 private:
  static constexpr double kExportShare = 0.55;
  void Tell(double done) {
    if (!progress_) return;
    const int percent = done >= 1.0 ? 100 : std::clamp(static_cast<int>(done * 100), 0, 99);
    std::lock_guard<std::mutex> guard(lock_);
    if (percent <= last_) return;
    last_ = percent;
    progress_(percent);
  }
  const ConvertProgress& progress_;
  std::mutex lock_;
  int last_ = -1;
};

// The engine checks a copy in one step that tells nothing of how far it
// is, for seconds on a large file: while it lasts, the check's share of
// the percentage moves on with the time, ever more slowly, against the
// time the check is expected to take, so that it neither stands still
// nor reaches the end before the check is done and the copy on the disk.
class CheckClock {
 public:
  CheckClock(CopyPercent* percent, std::chrono::steady_clock::duration expected)
      : percent_(percent), expected_(std::max(expected, std::chrono::steady_clock::duration(kShortest))) {
    if (percent_->Heard()) thread_ = std::thread([this] { Run(); });
  }
  ~CheckClock() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  CheckClock(const CheckClock&) = delete;
  CheckClock& operator=(const CheckClock&) = delete;

  // What a check is expected to take, from the time the export of the
  // same pages took: a little less where the check reads each page once,
  // about twice as much where the copy outgrows the check's cache.
  static std::chrono::steady_clock::duration Expected(std::chrono::steady_clock::duration exportTime,
                                                      int64_t copyBytes) {
    return copyBytes <= kCheckCacheLimitBytes ? exportTime * 4 / 5 : exportTime * 8 / 5;
  }

 private:
  static constexpr std::chrono::milliseconds kStep{100};
  static constexpr std::chrono::milliseconds kShortest{500};

  void Run() {
    const auto start = std::chrono::steady_clock::now();
    const double expected = std::chrono::duration<double>(expected_).count();
    std::unique_lock<std::mutex> guard(lock_);
    while (!wake_.wait_for(guard, kStep, [this] { return done_; })) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      // 86% of the share at the expected time, 98% at twice that.
      percent_->Check(1.0 - std::exp(-2.0 * elapsed / expected));
    }
  }

  CopyPercent* percent_;
  const std::chrono::steady_clock::duration expected_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

// What the system could give the process now without swapping (its
// estimate of available memory), in bytes; 0 when it does not say.
static int64_t AvailableMemoryBytes() {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  long long kb = 0;
  char line[128];
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "MemAvailable: %lld kB", &kb) == 1) break;
  std::fclose(f);
  return kb * 1024;
}

// The engine's check of a copy (VerifyCopy), on a connection of its own;
// it walks the copy about in the order the export wrote it.
static bool CheckCopy(const std::string& copy, std::string_view password, const TableRows& rows) {
  DbError copyOpen;
  sqlite3* db =
      OpenKeyed(copy, password, SQLITE_OPEN_READWRITE, kFilePageSize, &copyOpen, ReadAheadVfsName());
  const bool sound = db && VerifyCopy(db, rows);
  if (db) sqlite3_close(db);
  return sound;
}

// Has the system begin writing the file's pages to the disk, without
// waiting for them: the sync that comes later then finds most written.
static void BeginWritingOut(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  ::close(fd);
}

// Waits until the file's pages are on the disk; false when the system
// cannot say they are.
static bool SyncFile(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// The caller's additions to a copy (ConvertAdditions), made as soon as
// this is constructed on a connection of the copy's own, in a transaction
// that leaves the file as it is until Write while the check reads it: the
// pages it changes stay in memory, however many, rather than being
// written out early. Dropped unless written.
class CopyAdditions {
 public:
  CopyAdditions(const std::string& copy, std::string_view password, int64_t copyBytes,
                const ConvertAdditions& additions) {
    if (!additions) return;
    DbError err;
    // Room for all of the copy: the additions read its tables, most often
    // a table once for every index made of it, the first time from the
    // file in its order.
    OpenOptions options;
    options.readAhead = true;
    options.cacheLimitBytes =
        std::max(kMaxCacheBytes, std::min(copyBytes + copyBytes / 4, AvailableMemoryBytes() / 2));
    db_ = Database::Open(platform::Utf8ToGbk(copy), password, &err, options);
    // Nothing needs to be on the disk before the copy is synced whole.
    if (!db_ ||
        sqlite3_exec(db_->Handle(), "PRAGMA cache_spill = OFF; PRAGMA synchronous = OFF", nullptr, nullptr,
                     nullptr) != SQLITE_OK ||
        !db_->BeginTransaction(nullptr, &err)) {
      db_.reset();  // the copy goes without them; the caller finds them missing
      return;
    }
    additions(*db_);
  }
  CopyAdditions(const CopyAdditions&) = delete;
  CopyAdditions& operator=(const CopyAdditions&) = delete;

  // Writes the additions into the copy, once the check has passed and its
  // connection is gone; false when the file refused them or they did not
  // stay in their one transaction. True when there were none.
  bool Write() {
    if (!db_) return true;
    DbError err;
    const bool written = db_->TransactionLevel() == 1 && db_->CommitTransaction(&err);
    db_.reset();
    return written;
  }

 private:
  std::unique_ptr<Database> db_;
};

namespace {
std::mutex g_convertTimesLock;
ConvertTimes g_lastConvertTimes;
double SecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}
}  // namespace

ConvertTimes Database::LastConvertTimes() {
  std::lock_guard<std::mutex> g(g_convertTimesLock);
  return g_lastConvertTimes;
}

// Writes a compacted copy of `file` keyed with `destPassword` beside `dest`,
// verifies it and moves it over `dest` in one rename, all under the
// source's compaction lock (this process's own when it holds one).
static bool CompactInto(std::string_view path, std::string_view password, const std::string& dest,
                        std::string_view destPassword, DbError* err, const ConvertProgress& progress = {},
                        const ConvertAdditions& additions = {}) {
  std::unique_ptr<CompactionLock> ownLock;
  if (!CompactionLock::HeldHere(path)) {
    ownLock = CompactionLock::Take(path, err);
    if (!ownLock) return false;
  } else if (Database::OpenConnections(path) > 0) {
    err->Set(DbErrorKind::Busy, kDbErrFail, kOpenHereText);
    return false;
  }
  CopyPercent percent(progress);
  percent.Export(0);
  std::string file = DatabaseFilePath(path);
  // No other compaction runs while the lock is held: a copy left here was
  // left by one that was killed.
  std::string temp = dest + ".compacting";
  std::remove(temp.c_str());
  std::remove((temp + "-journal").c_str());
  // CREATE lets the attached copy be made; the source exists already. The
  // export reads the source's tables and indexes each in its order, which
  // is mostly the file's.
  int sourcePageSize = kFilePageSize;
  sqlite3* db = OpenExisting(file, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &sourcePageSize, err,
                             ReadAheadVfsName());
  if (!db) return false;
  std::string key = NewFileKeyText(platform::GbkToUtf8(destPassword));
  // The copy is written in the current format, whatever the source's.
  std::string attach = "ATTACH DATABASE " + QuoteLiteral(temp) + " AS compacted KEY " + QuoteLiteral(key) +
                       "; PRAGMA compacted.cipher_page_size = " + std::to_string(kFilePageSize) + ";";
  TableRows rows;
  std::string failure;
  const auto exportStart = std::chrono::steady_clock::now();
  int rc = sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    failure = sqlite3_errmsg(db);
  else
    rc = ExportMainDatabase(db, "compacted", &rows, [&](double done) { percent.Export(done); }, &failure);
  if (rc != SQLITE_OK) {
    if (rc == SQLITE_MISMATCH)
      err->Set(DbErrorKind::Other, kDbErrFail, "The database holds objects a copy cannot take; it is unchanged.");
    else
      ClassifySqliteError(rc, failure, err);
    sqlite3_exec(db, "DETACH DATABASE compacted", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::remove(temp.c_str());
    return false;
  }
  sqlite3_exec(db, "DETACH DATABASE compacted", nullptr, nullptr, nullptr);
  // Handing a large copy to the disk waits while the disk's queue is full
  // (tenths of a second): beside the check, which reads it from memory.
  std::jthread writingOut([&temp] { BeginWritingOut(temp); });
  ConvertTimes times;
  const auto checkStart = std::chrono::steady_clock::now();
  times.exportSeconds = SecondsBetween(exportStart, checkStart);
  // The copy must open with the password in the current format, be sound
  // and hold as many rows in every table as the original before it
  // replaces the original. The engine checks it on a thread of its own
  // while the additions are made here; they reach the copy only after.
  bool sound = false;
  {
    struct stat copyStat {};
    const int64_t copyBytes = ::stat(temp.c_str(), &copyStat) == 0 ? copyStat.st_size : 0;
    CheckClock clock(&percent, CheckClock::Expected(std::chrono::steady_clock::now() - exportStart, copyBytes));
    std::jthread checker([&] {
      sound = CheckCopy(temp, destPassword, rows);
      times.checkSeconds = SecondsBetween(checkStart, std::chrono::steady_clock::now());
    });
    CopyAdditions added(temp, destPassword, copyBytes, additions);
    times.additionsSeconds = SecondsBetween(checkStart, std::chrono::steady_clock::now());
    checker.join();
    writingOut.join();
    const auto writeStart = std::chrono::steady_clock::now();
    sound = sound && added.Write() && SyncFile(temp);
    times.writeSeconds = SecondsBetween(writeStart, std::chrono::steady_clock::now());
  }
  {
    std::lock_guard<std::mutex> g(g_convertTimesLock);
    g_lastConvertTimes = times;
  }
  if (sound) percent.Check(1.0);
  if (!sound) {
    sqlite3_close(db);
    malloc_trim(0);
    std::remove(temp.c_str());
    std::remove((temp + "-journal").c_str());
    err->Set(DbErrorKind::Other, kDbErrFail, "The database could not be compacted; it is unchanged.");
    return false;
  }
  // The source's connection (and its read lock) is kept until the rename.
  bool moved = MoveCompactedCopy(temp, dest, file, err);
  sqlite3_close(db);
  // What the source's connection, the check and the additions took from
  // the heaps (pages, statements and sorts; the check's on a thread of its
  // own) goes back to the system rather than staying with the process.
  malloc_trim(0);
  if (!moved) std::remove(temp.c_str());
  if (moved) percent.Complete();
  return moved;
}

bool Database::Compact(std::string_view path, std::string_view password, DbError* err) {
  err->Clear();
  return CompactInto(path, password, DatabaseFilePath(path), password, err);
}

bool Database::CompactTo(std::string_view path, std::string_view password, std::string_view target,
                         std::string_view targetPassword, DbError* err) {
  err->Clear();
  std::string dest = DatabaseFilePath(target);
  if (FileExists(dest)) {
    err->Set(DbErrorKind::AlreadyExists, kDbErrFail, "Database '" + std::string(target) + "' already exists.");
    return false;
  }
  if (CanonicalPath(DatabaseFilePath(path)) == CanonicalPath(dest)) {
    err->Set(DbErrorKind::Other, kDbErrFail, "The source and the target of the compaction are the same file.");
    return false;
  }
  return CompactInto(path, password, dest, targetPassword, err);
}

bool Database::ConvertFileFormat(std::string_view path, std::string_view password, bool* converted,
                                 DbError* err, const ConvertProgress& progress,
                                 const ConvertAdditions& additions) {
  err->Clear();
  *converted = false;
  std::unique_ptr<CompactionLock> lock;
  if (!CompactionLock::HeldHere(path)) {
    lock = CompactionLock::Take(path, err);
    if (!lock) return false;
  }
  int pageSize = FilePageSize(path, password, err);
  if (pageSize == 0) return false;
  if (pageSize == kFilePageSize) return true;
  std::string file = DatabaseFilePath(path);
  // The copy replaces the studio's only database, so the engine checks it
  // whole (every page, index and row) first, as a compaction's copy.
  if (!CompactInto(path, password, file, password, err, progress, additions)) return false;
  *converted = true;
  return true;
}

int Database::FilePageSize(std::string_view path, std::string_view password, DbError* err) {
  err->Clear();
  std::string file = DatabaseFilePath(path);
  if (!FileExists(file)) {
    err->Set(DbErrorKind::CannotOpen, kDbErrFail, "Could not find file '" + std::string(path) + "'.");
    return 0;
  }
  if (!CouldBeDatabase(file)) {
    err->Set(DbErrorKind::NotADatabase, kDbErrFail, NotADatabaseText(file));
    return 0;
  }
  int pageSize = 0;
  sqlite3* db = OpenExisting(file, password, SQLITE_OPEN_READONLY, &pageSize, err);
  if (!db) return 0;
  sqlite3_close(db);
  return pageSize;
}

int64_t Database::CacheBytes() const {
  int64_t pages = PragmaValue(db_, "PRAGMA cache_size");
  return pages < 0 ? -pages * 1024 : pages * pageSize_;
}

Database::~Database() {
  // A wait whose end waited for this connection's transaction ends here.
  if (t_waitsTransaction == this) {
    t_waitsTransaction = nullptr;
    t_stepsPassed = false;
    if (t_lockWaitPasser) t_lockWaitPasser->WaitEnded(false);
  }
  ClearCache();
  for (auto& [sql, st] : internal_) sqlite3_finalize(st);
  sqlite3_close(db_);
  std::lock_guard<std::mutex> lock(RegistryLock());
  auto it = Registry().find(path_);
  if (it != Registry().end() && --it->second <= 0) Registry().erase(it);
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

bool Database::DataVersion(int64_t* version) {
  DbError err;
  Running running(this);
  if (!running.Allowed(&err)) return false;
  sqlite3_stmt* st = PrepareInternal("PRAGMA data_version", &err);
  if (!st) return false;
  // A look that would have to wait for another connection's lock is given
  // up instead: nothing that connection commits is missed, the next look
  // sees it.
  sqlite3_busy_handler(db_, nullptr, nullptr);
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) *version = sqlite3_column_int64(st, 0);
  sqlite3_reset(st);
  sqlite3_busy_handler(db_, WaitWhileLocked, db_);
  return rc == SQLITE_ROW;
}

void Database::SetError(DbError* err, int rc, const std::string& context) const {
  ClassifySqliteError(rc, sqlite3_errmsg(db_), err);
  if (!context.empty()) err->description = context + ": " + err->description;
}

void Database::ClearCache() {
  for (auto& [sql, c] : cache_) sqlite3_finalize(c.stmt);
  cache_.clear();
  cacheIndex_.clear();
}

sqlite3_stmt* Database::PrepareInternal(const std::string& utf8Sql, DbError* err) {
  auto it = internal_.find(utf8Sql);
  if (it != internal_.end()) return it->second;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, utf8Sql.c_str(), static_cast<int>(utf8Sql.size()), &st, nullptr);
  if (rc != SQLITE_OK) {
    SetError(err, rc);
    return nullptr;
  }
  if (internal_.size() >= kCacheSize) {
    for (auto& [sql, s] : internal_) sqlite3_finalize(s);
    internal_.clear();
  }
  internal_.emplace(utf8Sql, st);
  return st;
}

namespace {

// Whether an index's SQL ends in "WHERE NOT glob('<whole date>', <column>)",
// the column bare or quoted; ASCII letters in any case.
bool IsOddTextsIndex(std::string_view sql, std::string_view column) {
  std::string lower(sql);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const std::string head = "not glob('" + std::string(kFullDateShape) + "',";
  size_t at = lower.rfind(head);
  if (at == std::string::npos || lower.rfind("where", at) == std::string::npos) return false;
  std::string_view rest = std::string_view(lower).substr(at + head.size());
  auto skip = [&](std::string_view chars) {
    while (!rest.empty() && chars.find(rest.front()) != std::string_view::npos) rest.remove_prefix(1);
  };
  skip(" \t\n");
  skip("\"[`");
  std::string name(column);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (rest.substr(0, name.size()) != name) return false;
  rest.remove_prefix(name.size());
  skip("\"]`");
  skip(" \t\n");
  if (rest.empty() || rest.front() != ')') return false;
  rest.remove_prefix(1);
  skip(" \t\n;");
  return rest.empty();
}

}  // namespace

bool Database::OddTextsIndexed(std::string_view table, std::string_view column) {
  sqlite3_stmt* st = nullptr;
  const char* kSql = "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE";
  if (sqlite3_prepare_v2(db_, kSql, -1, &st, nullptr) != SQLITE_OK) return false;
  sqlite3_bind_text(st, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  bool found = false;
  while (!found && sqlite3_step(st) == SQLITE_ROW) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    found = text && IsOddTextsIndex(text, column);
  }
  sqlite3_finalize(st);
  return found;
}

bool Database::HoldsTexts(std::string_view table, std::string_view column) {
  sqlite3_stmt* st = nullptr;
  const std::string sql = "PRAGMA table_info(" + QuoteIdentifier(table) + ")";
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  const std::string wanted(column);
  bool texts = false;
  while (sqlite3_step(st) == SQLITE_ROW) {
    // Rows of (position, name, declared type, ...).
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (!name || sqlite3_stricmp(name, wanted.c_str()) != 0) continue;
    // The engine's rule for a declared type's affinity: a name holding INT
    // is a number's; else one holding CHAR, CLOB or TEXT is a text's, under
    // which every number stored becomes its text.
    const char* declared = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    std::string type = declared ? declared : "";
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    texts = type.find("INT") == std::string::npos &&
            (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
             type.find("TEXT") != std::string::npos);
    break;
  }
  sqlite3_finalize(st);
  return texts;
}

Database::Cached* Database::Prepare(std::string_view sql, DbError* err) {
  auto found = cacheIndex_.find(sql);
  if (found != cacheIndex_.end()) {
    cache_.splice(cache_.begin(), cache_, found->second);
    return &cache_.front().second;
  }
  Cached c;
  TranslateOptions opts;
  opts.appendRowid = true;
  opts.oddTextsIndexed = [this](std::string_view table, std::string_view column) {
    return OddTextsIndexed(table, column);
  };
  opts.holdsTexts = [this](std::string_view table, std::string_view column) { return HoldsTexts(table, column); };
  c.translation = TranslateJetSql(platform::GbkToUtf8(sql), opts);
  if (!c.translation.error.empty()) {
    err->Set(DbErrorKind::Syntax, kDbErrSyntax,
             "Syntax error in statement: " + platform::Utf8ToGbk(c.translation.error) + ".");
    return nullptr;
  }
  switch (c.translation.kind) {
    case StatementKind::Select:
    case StatementKind::Insert:
    case StatementKind::Update:
    case StatementKind::Delete:
    case StatementKind::Other: {
      const std::string& text = c.translation.sql;
      const char* tail = nullptr;
      int rc = sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &c.stmt, &tail);
      if (rc != SQLITE_OK) {
        SetError(err, rc);
        return nullptr;
      }
      if (!c.stmt) {
        err->Set(DbErrorKind::Syntax, kDbErrSyntax, "The statement is empty.");
        return nullptr;
      }
      break;
    }
    default: break;  // DDL runs as a script and is not kept
  }
  if (cache_.size() >= kCacheSize) {
    sqlite3_finalize(cache_.back().second.stmt);
    cacheIndex_.erase(cache_.back().first);
    cache_.pop_back();
  }
  cache_.emplace_front(std::string(sql), std::move(c));
  cacheIndex_[cache_.front().first] = cache_.begin();
  return &cache_.front().second;
}

bool Database::ExecScript(const std::string& utf8Sql, DbError* err) {
  ClearCache();
  if (sqlite3_exec(db_, "SAVEPOINT jet_script", nullptr, nullptr, nullptr) != SQLITE_OK) {
    SetError(err, sqlite3_errcode(db_));
    return false;
  }
  int rc = sqlite3_exec(db_, utf8Sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    SetError(err, rc);
    sqlite3_exec(db_, "ROLLBACK TO jet_script; RELEASE jet_script", nullptr, nullptr, nullptr);
    return false;
  }
  sqlite3_exec(db_, "RELEASE jet_script", nullptr, nullptr, nullptr);
  return true;
}

bool Database::Run(std::string_view sql, long* rowsAffected, std::unique_ptr<ResultSet>* result,
                   DbError* err) {
  err->Clear();
  if (rowsAffected) *rowsAffected = 0;
  if (result) result->reset();
  Running running(this);
  if (!running.Allowed(err)) return false;
  if (!PassesGate(sql, err)) return false;
  Cached* c = Prepare(sql, err);
  if (!c) return false;
  const Translation t = c->translation;  // a rebuild may clear the cache
  if (t.kind == StatementKind::AlterColumn || t.kind == StatementKind::DropColumn) {
    ClearCache();
    return RebuildTable(t, err);
  }
  if (!c->stmt) return ExecScript(t.sql, err);

  sqlite3_stmt* st = c->stmt;
  bool ok = true;
  if (sqlite3_column_count(st) > 0) {
    auto rs = std::unique_ptr<ResultSet>(new ResultSet(this, buffers_));
    rs->Prepare(st, t.rowidAppended, t.table, t.dateColumns);
    ok = rs->Fetch(st, err);
    sqlite3_reset(st);
    if (ok && result) *result = std::move(rs);
  } else {
    int rc = sqlite3_step(st);
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
      SetError(err, rc);
      ok = false;
    } else if (rowsAffected) {
      *rowsAffected = sqlite3_changes(db_);
    }
    sqlite3_reset(st);
  }
  return ok;
}

// ---- transactions ----
// The outermost level is the engine's transaction; each nested level is a
// savepoint named after its level, so that ending it ends exactly that one.

namespace {
std::string SavepointName(long level) { return "jet_transaction_" + std::to_string(level); }
constexpr const char* kNoTransactionText = "No transaction is active.";
constexpr const char* kTransactionLostText =
    "The transaction was cancelled by the database; none of its changes were kept.";
}  // namespace

// The engine rolls a transaction back by itself after some failures (a
// full disk, an I/O error): then every open level is gone.
bool Database::TransactionLost(DbError* err) {
  if (transactionLevel_ == 0 || !sqlite3_get_autocommit(db_)) return false;
  transactionLevel_ = 0;
  err->Set(DbErrorKind::Other, kDbErrFail, kTransactionLostText);
  return true;
}

bool Database::BeginTransaction(long* level, DbError* err) {
  err->Clear();
  Running running(this);
  if (!running.Allowed(err)) return false;
  if (TransactionLost(err)) return false;
  std::string sql = transactionLevel_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT " + SavepointName(transactionLevel_ + 1);
  if (!PassesGate(sql, err)) return false;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    SetError(err, rc);
    return false;
  }
  ++transactionLevel_;
  if (level) *level = transactionLevel_;
  return true;
}

bool Database::EndTransaction(bool commit, DbError* err) {
  err->Clear();
  Running running(this);
  if (!running.Allowed(err)) return false;
  if (TransactionLost(err)) return false;
  if (transactionLevel_ == 0) {
    err->Set(DbErrorKind::Other, kDbErrNoTransaction, kNoTransactionText);
    return false;
  }
  if (transactionLevel_ > 1) {
    const std::string name = SavepointName(transactionLevel_);
    std::string sql = commit ? "RELEASE " + name : "ROLLBACK TO " + name + "; RELEASE " + name;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      SetError(err, rc);
      if (TransactionLost(err)) return false;
      // A savepoint that cannot be released is rolled back instead: the
      // level ends either way.
      std::string undo = "ROLLBACK TO " + name + "; RELEASE " + name;
      sqlite3_exec(db_, undo.c_str(), nullptr, nullptr, nullptr);
    }
    --transactionLevel_;
    return rc == SQLITE_OK;
  }
  int rc = sqlite3_exec(db_, commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    SetError(err, rc);
    // A commit the file refused leaves the transaction open: it is undone,
    // so that the caller's next statement does not land in it.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  transactionLevel_ = 0;
  return rc == SQLITE_OK;
}

bool Database::CommitTransaction(DbError* err) { return EndTransaction(true, err); }

bool Database::RollbackTransaction(DbError* err) { return EndTransaction(false, err); }

std::unique_ptr<ResultSet> Database::Query(std::string_view sql, DbError* err) {
  std::unique_ptr<ResultSet> rs;
  Run(sql, nullptr, &rs, err);
  return rs;
}

namespace {

// A column's default as the engine reports it (the expression's text, without
// the parentheses it was declared in), made fit for a new definition again:
// a literal stands as it is, an expression (now()) goes back in parentheses.
std::string DefaultClauseOf(const std::string& reported) {
  if (reported.empty()) return reported;
  size_t i = reported[0] == '-' || reported[0] == '+' ? 1 : 0;
  bool number = i < reported.size() && (std::isdigit(static_cast<unsigned char>(reported[i])) || reported[i] == '.');
  bool literal = number || reported[0] == '\'' || reported[0] == '(';
  return literal ? reported : "(" + reported + ")";
}

}  // namespace

bool Database::RebuildTable(const Translation& t, DbError* err) {
  struct Col {
    std::string name, type, dflt;
    bool notNull;
    int pk;
  };
  std::vector<Col> cols;
  {
    sqlite3_stmt* st = nullptr;
    std::string q = "PRAGMA table_info(" + QuoteIdentifier(t.table) + ")";
    if (sqlite3_prepare_v2(db_, q.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      SetError(err, sqlite3_errcode(db_));
      return false;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto text = [&](int i) {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return std::string(p ? p : "");
      };
      cols.push_back({text(1), text(2), DefaultClauseOf(text(4)), sqlite3_column_int(st, 3) != 0,
                      sqlite3_column_int(st, 5)});
    }
    sqlite3_finalize(st);
  }
  if (cols.empty()) {
    err->Set(DbErrorKind::NotFound, kDbErrNoTable,
             "The table '" + platform::Utf8ToGbk(t.table) + "' does not exist.");
    return false;
  }
  int pkCount = 0;
  for (auto& c : cols) pkCount += c.pk > 0;
  auto same = [](const std::string& a, const std::string& b) {
    return sqlite3_stricmp(a.c_str(), b.c_str()) == 0;
  };
  bool found = false;
  std::string defs, kept;
  std::vector<std::string> keys(static_cast<size_t>(pkCount));
  for (auto& c : cols) {
    bool target = same(c.name, t.column.name);
    if (target) found = true;
    if (target && t.kind == StatementKind::DropColumn) continue;
    bool counter = pkCount == 1 && c.pk == 1 && same(c.type, "INTEGER");
    JetColumnType type = JetTypeFromDeclared(c.type, counter);
    bool notNull = c.notNull;
    std::string dflt = c.dflt;
    if (target) {
      JetColumnType wanted = t.column.type;
      if (wanted.type == JetType::Counter && type.type != JetType::Counter) wanted = {JetType::Long, 0};
      if (type.type == JetType::Counter && wanted.type != JetType::Counter) {
        // The key stays the key; only its autonumbering goes.
        wanted = {JetType::Long, 0};
      }
      type = wanted;
      notNull = t.column.notNull;
      if (!t.column.defaultSql.empty()) dflt = t.column.defaultSql;
    }
    std::string def = SqliteColumnDefinition(c.name, type, notNull, type.type == JetType::Counter ? "" : dflt);
    if (pkCount == 1 && c.pk == 1 && type.type != JetType::Counter) def += " PRIMARY KEY";
    if (pkCount > 1 && c.pk > 0) keys[static_cast<size_t>(c.pk - 1)] = QuoteIdentifier(c.name);
    defs += (defs.empty() ? "" : ", ") + def;
    kept += (kept.empty() ? "" : ", ") + QuoteIdentifier(c.name);
  }
  if (!found) {
    err->Set(DbErrorKind::NotFound, kDbErrNoColumn,
             "The field '" + platform::Utf8ToGbk(t.column.name) + "' does not exist.");
    return false;
  }
  if (pkCount > 1) {
    std::string list;
    for (auto& k : keys) list += (list.empty() ? "" : ", ") + k;
    defs += ", PRIMARY KEY (" + list + ")";
  }
  std::vector<std::string> indexes;
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                           "tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL",
                           -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, t.table.c_str(), -1, SQLITE_TRANSIENT);
      while (sqlite3_step(st) == SQLITE_ROW)
        indexes.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
  }
  std::string table = QuoteIdentifier(t.table);
  std::string script = "CREATE TABLE \"__jet_rebuild\" (" + defs + "); INSERT INTO \"__jet_rebuild\" (" +
                       kept + ") SELECT " + kept + " FROM " + table + "; ";
  // Keep the autonumber's high-water mark across the copy.
  bool hasSequence = false;
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'", -1,
                           &st, nullptr) == SQLITE_OK)
      hasSequence = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
  }
  std::string name = QuoteLiteral(t.table);
  if (hasSequence)
    script += "CREATE TEMP TABLE \"__jet_seq\" AS SELECT seq FROM sqlite_sequence WHERE name = " +
              name + "; ";
  script += "DROP TABLE " + table + "; ALTER TABLE \"__jet_rebuild\" RENAME TO " + table + "; ";
  for (auto& ix : indexes) script += ix + "; ";
  if (hasSequence)
    script += "UPDATE sqlite_sequence SET seq = max(seq, (SELECT max(seq) FROM \"__jet_seq\")) "
              "WHERE name = " + name + " AND EXISTS (SELECT 1 FROM \"__jet_seq\"); "
              "DROP TABLE \"__jet_seq\"; ";
  return ExecScript(script, err);
}

}  // namespace platform::data
