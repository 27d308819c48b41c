// The engine with other processes on the same file and with damaged files:
// opens wait for locks and compactions and tell the waiting thread so, a
// thread's waits are not waited for within its LocksNotWaitedFor and are
// passed by its passer, a
// connection sees whether another one changed the file, compaction refuses
// a file another process uses, and files that hold no database are refused
// at open.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/data/cipher_key.h"
#include "platform/data/tests/test_support.h"
#include "platform/kernel/tests/store_testutil.h"

namespace platform::data::test {
namespace {

const char kPassword[] = "ferned372";

std::string Bytes(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f << bytes;
}

class EngineSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("db.mdb");
    DbError err;
    ASSERT_TRUE(Database::Create(path_, kPassword, &err)) << err.description;
    auto db = Database::Open(path_, kPassword, &err);
    ASSERT_TRUE(db) << err.description;
    Exec(*db, "create table t (ID COUNTER PRIMARY KEY, 名字 TEXT(50), 备注 MEMO)");
    for (int i = 0; i < 20; ++i) Exec(*db, "insert into t (名字, 备注) values ('row', '" + std::string(300, 'x') + "')");
  }
  static void Exec(Database& db, const std::string& sql) {
    DbError err;
    ASSERT_TRUE(db.Execute(sql, nullptr, &err)) << sql << ": " << err.description;
  }
  long Count(const std::string& where) {
    DbError err;
    auto db = Database::Open(path_, kPassword, &err);
    if (!db) {
      ADD_FAILURE() << err.description;
      return -1;
    }
    auto rs = db->Query("select * from t where " + where, &err);
    return rs ? rs->RowCount() : -1;
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(EngineSafety, DamagedFilesAreRefusedAtOpen) {
  std::string sound = Bytes(path_);
  const size_t page = kFilePageSize;
  ASSERT_GE(sound.size(), 2 * page);
  std::mt19937 random(11);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string zeroedFirstPage = sound;
  std::fill(zeroedFirstPage.begin() + 16, zeroedFirstPage.begin() + 1024, '\0');
  const struct {
    const char* what;
    std::string bytes;
    DbErrorKind kind;
  } cases[] = {
      {"empty", "", DbErrorKind::NotADatabase},
      {"one byte", "S", DbErrorKind::NotADatabase},
      {"shorter than a page", std::string(100, 'x'), DbErrorKind::NotADatabase},
      {"cut inside a page", sound.substr(0, 1500), DbErrorKind::NotADatabase},
      {"cut after its first page", sound.substr(0, page), DbErrorKind::NotADatabase},
      {"cut after half its pages", sound.substr(0, sound.size() / (2 * page) * page), DbErrorKind::NotADatabase},
      {"its last page missing", sound.substr(0, sound.size() - page), DbErrorKind::NotADatabase},
      // Whole pages of anything look like a database under another password.
      {"noise", noise, DbErrorKind::WrongPassword},
      {"first page wiped", zeroedFirstPage, DbErrorKind::WrongPassword},
  };
  std::string damaged = dir_.File("damaged.mdb");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(damaged, c.bytes);
    DbError err;
    EXPECT_FALSE(Database::Open(damaged, kPassword, &err));
    EXPECT_EQ(err.kind, c.kind) << err.description;
    if (c.kind == DbErrorKind::NotADatabase) {
      EXPECT_EQ(err.description, "Unrecognized database format '" + damaged + "'.");
    }
    EXPECT_EQ(Bytes(damaged), c.bytes);  // refusing changes nothing
  }
  DbError err;
  EXPECT_TRUE(Database::Open(path_, kPassword, &err)) << err.description;
}

// Another process's transaction that ends within the busy time-out: the
// open waits for it rather than failing at its first statement.
TEST_F(EngineSafety, OpenWaitsForAnotherProcesssTransaction) {
  storetest::Child child([&](storetest::LinePipe& parent) {
    DbError err;
    auto db = Database::Open(path_, kPassword, &err);
    if (!db || sqlite3_exec(db->Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
    parent.Say("locked");
    std::string line;
    parent.Hear(&line);
    usleep(200 * 1000);  // still held when the parent's open starts
    return sqlite3_exec(db->Handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 2;
  });
  ASSERT_TRUE(child.HearUntil("locked"));
  child.Tell("release soon");
  DbError err;
  EXPECT_TRUE(Database::Open(path_, kPassword, &err)) << err.description;
  EXPECT_EQ(child.Wait(), 0);
}

// A compaction holds the file against every connection; an open waits for
// it, and a second compaction is refused at once.
TEST_F(EngineSafety, OpenWaitsForAnotherProcesssCompaction) {
  storetest::Child child([&](storetest::LinePipe& parent) {
    DbError err;
    auto lock = CompactionLock::Take(path_, &err);
    if (!lock) return 1;
    parent.Say("held");
    std::string line;
    parent.Hear(&line);
    usleep(200 * 1000);
    return 0;
  });
  ASSERT_TRUE(child.HearUntil("held"));
  DbError err;
  EXPECT_FALSE(Database::Compact(path_, kPassword, &err));
  EXPECT_EQ(err.kind, DbErrorKind::Busy);
  child.Tell("release soon");
  EXPECT_TRUE(Database::Open(path_, kPassword, &err)) << err.description;
  EXPECT_EQ(child.Wait(), 0);
}

// A second process in the middle of a write transaction: the compaction is
// refused and the file untouched, so the transaction commits into the file
// every connection reads, and a later compaction keeps its row.
TEST_F(EngineSafety, CompactionIsRefusedWhileAnotherProcessWrites) {
  struct Writer {
    const char* what;
    bool throughTheLayer;
    const char* refusal;
  } writers[] = {
      {"a connection of the program", true, "in use by another program"},
      // One outside the layer takes no lock file; its journal gives it away.
      {"a writer outside the program", false, "unfinished transaction"},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.what);
    storetest::Child child([&](storetest::LinePipe& parent) {
      DbError err;
      std::unique_ptr<Database> db;
      sqlite3* raw = nullptr;
      if (w.throughTheLayer) {
        db = Database::Open(path_, kPassword, &err);
        if (db) raw = db->Handle();
      } else if (sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        KeyConnection(raw, kPassword);
      }
      if (!raw || sqlite3_exec(raw, "BEGIN; INSERT INTO t (ID) VALUES (1000)", nullptr, nullptr, nullptr) !=
                      SQLITE_OK)
        return 1;
      parent.Say("pending");
      std::string line;
      parent.Hear(&line);
      int rc = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
      if (!db) sqlite3_close(raw);
      return rc == SQLITE_OK ? 0 : 2;
    });
    ASSERT_TRUE(child.HearUntil("pending"));
    std::string before = Bytes(path_);
    DbError err;
    EXPECT_FALSE(Database::Compact(path_, kPassword, &err));
    EXPECT_EQ(err.kind, DbErrorKind::Busy);
    EXPECT_NE(err.description.find(w.refusal), std::string::npos) << err.description;
    EXPECT_TRUE(Bytes(path_) == before);
    child.Tell("commit");
    ASSERT_EQ(child.Wait(), 0);
    EXPECT_EQ(Count("ID=1000"), 1);
    ASSERT_TRUE(Database::Compact(path_, kPassword, &err)) << err.description;
    EXPECT_EQ(Count("ID=1000"), 1);
    DbError clean;
    Exec(*Database::Open(path_, kPassword, &clean), "delete from t where ID=1000");
  }
}

// A connection's look at the file tells whether another connection, of
// this process or of another, committed a change since its last look; its
// own writes, reads of others and another's transaction undone do not move
// it.
TEST_F(EngineSafety, ALookTellsWhetherAnotherConnectionChangedTheFile) {
  DbError err;
  auto db = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(db) << err.description;
  auto second = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(second) << err.description;
  int64_t last = 0;
  ASSERT_TRUE(db->DataVersion(&last));
  auto otherProcess = [&](const char* sql) { EXPECT_TRUE(RunInAnotherProcess(path_, kPassword, sql)) << sql; };
  auto run = [](Database& on, const char* sql) {
    EXPECT_EQ(sqlite3_exec(on.Handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  };
  const struct {
    const char* what;
    std::function<void()> act;
    bool moves;
  } cases[] = {
      {"nothing", [] {}, false},
      {"its own write", [&] { run(*db, "INSERT INTO t (ID) VALUES (101)"); }, false},
      {"its own transaction", [&] { run(*db, "BEGIN IMMEDIATE; INSERT INTO t (ID) VALUES (102); COMMIT"); }, false},
      {"a read of the second connection", [&] { EXPECT_TRUE(second->Query("select * from t", &err)); }, false},
      {"a write of the second connection", [&] { run(*second, "INSERT INTO t (ID) VALUES (103)"); }, true},
      {"the second's transaction undone",
       [&] { run(*second, "BEGIN IMMEDIATE; INSERT INTO t (ID) VALUES (104); ROLLBACK"); }, false},
      {"another process's write", [&] { otherProcess("INSERT INTO t (ID) VALUES (105)"); }, true},
      {"another process's new table", [&] { otherProcess("CREATE TABLE u (x LONG)"); }, true},
      {"its own write after", [&] { run(*db, "INSERT INTO u (x) VALUES (1)"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    int64_t now = 0;
    ASSERT_TRUE(db->DataVersion(&now));
    EXPECT_EQ(now != last, c.moves);
    last = now;
    // A second look with nothing between stays.
    ASSERT_TRUE(db->DataVersion(&now));
    EXPECT_EQ(now, last);
  }
}

// While another connection keeps the file from being read, a look gives up
// at once instead of waiting out the busy time-out; what that connection
// committed meanwhile moves the number at the first look after.
TEST_F(EngineSafety, ALookDoesNotWaitForAnotherConnectionsLock) {
  DbError err;
  auto db = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(db) << err.description;
  int64_t before = 0;
  ASSERT_TRUE(db->DataVersion(&before));
  ProcessHoldingFile other(path_, kPassword, "INSERT INTO t (ID) VALUES (200)");
  ASSERT_TRUE(other.Held());
  const int kLongBusyMs = 60000;
  SetBusyTimeout(kLongBusyMs);
  int64_t during = before;
  const auto start = std::chrono::steady_clock::now();
  const bool looked = db->DataVersion(&during);
  const auto waited = std::chrono::steady_clock::now() - start;
  SetBusyTimeout(kDefaultBusyTimeoutMs);
  EXPECT_FALSE(looked);
  EXPECT_EQ(during, before);
  EXPECT_LT(waited, std::chrono::milliseconds(kLongBusyMs / 2));
  ASSERT_TRUE(other.Commit());
  int64_t after = 0;
  ASSERT_TRUE(db->DataVersion(&after));
  EXPECT_NE(after, before);
  // The connection reads the other's write, and goes on with its own.
  auto rows = db->Query("select * from t where ID=200", &err);
  ASSERT_TRUE(rows) << err.description;
  EXPECT_EQ(rows->RowCount(), 1);
  EXPECT_TRUE(db->Execute("INSERT INTO t (ID) VALUES (201)", nullptr, &err)) << err.description;
}

// A look leaves the connection waiting for locks as before: a statement
// after it, whether the look read the file or gave up on another's lock,
// waits while another process holds the file and goes through once that
// process commits (which it does when the statement is seen waiting).
TEST_F(EngineSafety, AStatementAfterALookStillWaitsForAnotherConnectionsLock) {
  DbError err;
  auto db = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(db) << err.description;
  struct LongBusyTimeout {
    LongBusyTimeout() { SetBusyTimeout(60000); }
    ~LongBusyTimeout() {
      SetBusyTimeout(kDefaultBusyTimeoutMs);
      SetBusyWaitListener(nullptr);
    }
  } longTimeout;
  const struct {
    const char* what;
    bool lookWhileHeld;
    int id;
  } cases[] = {
      {"after a look that read the file", false, 300},
      {"after a look that gave up on the other's lock", true, 301},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t version = 0;
    if (!c.lookWhileHeld) {
      ASSERT_TRUE(db->DataVersion(&version));
    }
    ProcessHoldingFile other(path_, kPassword, "INSERT INTO t (ID) VALUES (" + std::to_string(c.id) + ")");
    ASSERT_TRUE(other.Held());
    if (c.lookWhileHeld) {
      ASSERT_FALSE(db->DataVersion(&version));
    }
    bool waited = false, committed = false;
    SetBusyWaitListener([&](int) {
      if (waited) return;
      waited = true;
      committed = other.Commit();
    });
    auto rows = db->Query("select * from t where ID=" + std::to_string(c.id), &err);
    SetBusyWaitListener(nullptr);
    if (!waited) other.Commit();
    EXPECT_TRUE(waited) << "the statement did not wait for the other's lock";
    EXPECT_TRUE(committed);
    ASSERT_TRUE(rows) << err.description;
    EXPECT_EQ(rows->RowCount(), 1);
  }
}

// A statement that waits for another process's lock tells the listener of
// its own thread, step by step, how long it has waited; a statement that
// need not wait, and another thread's waits, tell it nothing.
TEST_F(EngineSafety, AWaitForAnotherProcesssLockIsToldToTheWaitingThread) {
  DbError err;
  auto db = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(db) << err.description;
  std::vector<int> told;
  SetBusyWaitListener([&](int waitedMs) { told.push_back(waitedMs); });
  EXPECT_TRUE(db->Query("select * from t", &err)) << err.description;
  EXPECT_TRUE(told.empty());

  ProcessHoldingFile other(path_, kPassword);
  ASSERT_TRUE(other.Held());
  const int kShortBusyMs = 200;
  SetBusyTimeout(kShortBusyMs);
  std::thread([&] {
    DbError otherErr;
    auto second = Database::Open(path_, kPassword, &otherErr);
    EXPECT_FALSE(second);
  }).join();
  EXPECT_TRUE(told.empty()) << "another thread's wait";
  EXPECT_FALSE(db->Query("select * from t", &err));
  EXPECT_EQ(err.kind, DbErrorKind::Busy);
  SetBusyTimeout(kDefaultBusyTimeoutMs);
  SetBusyWaitListener(nullptr);
  ASSERT_TRUE(other.Commit());
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told.front(), 0);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_LT(told.back(), kShortBusyMs);
  EXPECT_GE(told.back(), kShortBusyMs / 2);
}

// The busy time-out for the length of a block.
struct BusyTimeoutFor {
  explicit BusyTimeoutFor(int ms) { SetBusyTimeout(ms); }
  ~BusyTimeoutFor() {
    SetBusyTimeout(kDefaultBusyTimeoutMs);
    SetBusyWaitListener(nullptr);
  }
};

// A LocksNotWaitedFor holds for its own scope and thread: inside it this
// thread's statements fail at once on another process's lock, an inner
// one's end leaves the outer one in force, another thread's statements
// wait all the while; once the outermost ends, the thread's statements
// wait for the lock again as before it, and go through once it is free.
TEST_F(EngineSafety, LocksNotWaitedForHoldsForItsScopeAndThreadAlone) {
  DbError err;
  auto db = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(db) << err.description;
  auto anotherThreads = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(anotherThreads) << err.description;
  ProcessHoldingFile other(path_, kPassword);
  ASSERT_TRUE(other.Held());
  BusyTimeoutFor shortTimeout(60);
  // Whether a read of `connection` on the calling thread waited before it
  // failed as locked.
  auto waited = [](Database& connection) {
    bool told = false;
    SetBusyWaitListener([&](int) { told = true; });
    DbError readErr;
    const bool read = connection.Query("select * from t", &readErr) != nullptr;
    SetBusyWaitListener(nullptr);
    EXPECT_FALSE(read);
    EXPECT_EQ(readErr.kind, DbErrorKind::Busy);
    return told;
  };
  EXPECT_TRUE(waited(*db)) << "before the scope";
  {
    LocksNotWaitedFor outer;
    EXPECT_FALSE(waited(*db)) << "inside the scope";
    {
      LocksNotWaitedFor inner;
      EXPECT_FALSE(waited(*db)) << "inside a scope within it";
    }
    EXPECT_FALSE(waited(*db)) << "after the inner scope, inside the outer";
    bool anotherThreadWaited = false;
    std::thread([&] { anotherThreadWaited = waited(*anotherThreads); }).join();
    EXPECT_TRUE(anotherThreadWaited) << "another thread's statement";
  }
  EXPECT_TRUE(waited(*db)) << "after the scope";
  ASSERT_TRUE(other.Commit());
  EXPECT_TRUE(db->Query("select * from t", &err)) << err.description;
}

// A passer that notes the steps of lock waits it passes (sleeping through
// each; the steps of waits for the disk, which a loaded machine may make
// of any commit, are slept through unnoted) and the ends of the waits,
// and runs `onStep` (with the steps so far) in a step.
class NotingPasser : public LockWaitPasser {
 public:
  void PassStep(int stepMs, int waitedMs, WaitFor what) override {
    if (what == WaitFor::kOtherProgramsLock) {
      events += "step,";
      waited.push_back(waitedMs);
      ++steps;
      if (onStep) onStep(steps);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
  void WaitEnded(bool transactionGoesOn) override { events += transactionGoesOn ? "ended in transaction," : "ended,"; }

  std::string events;
  std::vector<int> waited;
  int steps = 0;
  std::function<void(int)> onStep;
};

// A thread's passer passes the steps of its statement's wait for another
// process's lock in the sleep's stead, each told what was waited before
// it; in a step the waiting connection refuses a statement at once (it is
// in the middle of one), and once the statement has taken the lock the
// passer is told, once, that the wait ended. A statement that need not
// wait, or may not, tells it nothing.
TEST_F(EngineSafety, APasserPassesTheStepsOfTheThreadsWaitAndHearsItsEnd) {
  DbError err;
  auto db = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(db) << err.description;
  NotingPasser passer;
  struct Setting {
    explicit Setting(LockWaitPasser* passer) : previous(SetLockWaitPasser(passer)) {}
    ~Setting() { SetLockWaitPasser(previous); }
    LockWaitPasser* previous;
  } setting(&passer);
  EXPECT_EQ(setting.previous, nullptr);
  EXPECT_TRUE(db->Query("select * from t", &err)) << err.description;
  EXPECT_EQ(passer.events, "") << "a statement that need not wait";

  ProcessHoldingFile other(path_, kPassword, "INSERT INTO t (ID) VALUES (500)");
  ASSERT_TRUE(other.Held());
  {
    LocksNotWaitedFor noWait;
    EXPECT_FALSE(db->Execute("insert into t (ID) values (501)", nullptr, &err));
  }
  EXPECT_EQ(passer.events, "") << "a statement that may not wait";

  BusyTimeoutFor longTimeout(10000);
  constexpr int kStepsBeforeTheOtherCommits = 3;
  bool readRefused = false, committed = false;
  int waitsInsideTheStep = -1;
  passer.onStep = [&](int steps) {
    if (steps != kStepsBeforeTheOtherCommits) return;
    int told = 0;
    SetBusyWaitListener([&](int) { ++told; });
    DbError readErr;
    readRefused = !db->Query("select * from t", &readErr) && readErr.kind == DbErrorKind::Busy;
    SetBusyWaitListener(nullptr);
    waitsInsideTheStep = told;
    committed = other.Commit();
  };
  EXPECT_TRUE(db->Execute("insert into t (ID) values (502)", nullptr, &err)) << err.description;
  EXPECT_EQ(passer.events, "step,step,step,ended,");
  EXPECT_EQ(passer.waited, (std::vector<int>{0, 1, 3}));
  EXPECT_TRUE(readRefused) << "the waiting connection ran a statement in the middle of its own";
  EXPECT_EQ(waitsInsideTheStep, 0) << "the refusal waited";
  EXPECT_TRUE(committed);
  passer.onStep = nullptr;
  EXPECT_EQ(Count("ID in (500, 502)"), 2);
  EXPECT_EQ(passer.events, "step,step,step,ended,") << "a wait's end told twice";
}

// A sync off the thread that made this held back as a slow disk holds it,
// until released; notes which thread each sync ran on.
class HeldSyncs {
 public:
  HeldSyncs() : maker_(std::this_thread::get_id()) {
    SetFileSyncGate([this] {
      std::unique_lock<std::mutex> hold(lock_);
      threads_.push_back(std::this_thread::get_id());
      if (std::this_thread::get_id() != maker_) released_.wait(hold, [this] { return !holding_; });
    });
  }
  ~HeldSyncs() {
    Release();
    SetFileSyncGate(nullptr);
  }
  void Release() {
    std::lock_guard<std::mutex> hold(lock_);
    holding_ = false;
    released_.notify_all();
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard<std::mutex> hold(lock_);
    return threads_;
  }

 private:
  const std::thread::id maker_;
  std::mutex lock_;
  std::condition_variable released_;
  bool holding_ = true;
  std::vector<std::thread::id> threads_;
};

// A commit's syncs that the disk holds run off the thread while its
// passer passes the steps of the wait, as for a lock: in a step the
// connection refuses a statement at once; once the disk is done the
// commit ends, stored, and the passer hears the wait's end once. Without
// a passer the syncs run on the thread itself.
TEST_F(EngineSafety, ACommitsWaitForTheDiskIsPassedOffTheThread) {
  DbError err;
  auto db = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(db) << err.description;
  {
    HeldSyncs disk;
    disk.Release();
    ASSERT_TRUE(db->Execute("insert into t (ID) values (600)", nullptr, &err)) << err.description;
    const std::vector<std::thread::id> threads = disk.Threads();
    ASSERT_FALSE(threads.empty()) << "the commit made no sync";
    for (std::thread::id t : threads) EXPECT_EQ(t, std::this_thread::get_id()) << "a sync without a passer went off";
  }

  constexpr int kStepsBeforeTheDiskIsDone = 3;
  class DiskPasser : public LockWaitPasser {
   public:
    void PassStep(int stepMs, int, WaitFor what) override {
      if (what == WaitFor::kDisk && ++diskSteps == kStepsBeforeTheDiskIsDone) onStep();
      std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    void WaitEnded(bool transactionGoesOn) override { events += transactionGoesOn ? "ended in transaction," : "ended,"; }
    int diskSteps = 0;
    std::string events;
    std::function<void()> onStep;
  } passer;
  LockWaitPasser* previous = SetLockWaitPasser(&passer);
  bool readRefused = false;
  {
    HeldSyncs disk;
    passer.onStep = [&] {
      DbError readErr;
      readRefused = !db->Query("select * from t", &readErr) && readErr.kind == DbErrorKind::Busy;
      disk.Release();
    };
    EXPECT_TRUE(db->Execute("insert into t (ID) values (601)", nullptr, &err)) << err.description;
    const std::vector<std::thread::id> threads = disk.Threads();
    ASSERT_FALSE(threads.empty());
    EXPECT_NE(threads.front(), std::this_thread::get_id()) << "the held sync ran on the passer's thread";
  }
  SetLockWaitPasser(previous);
  EXPECT_GE(passer.diskSteps, kStepsBeforeTheDiskIsDone);
  EXPECT_TRUE(readRefused) << "the connection ran a statement in the middle of its commit";
  EXPECT_EQ(passer.events, "ended,");
  EXPECT_EQ(Count("ID in (600, 601)"), 2);
}

// A wait for another program's lock at a transaction's begin ends for the
// passer with the begin, the transaction going on, and again with the
// commit, after the statements between.
TEST_F(EngineSafety, AWaitInATransactionEndsWithTheBeginAndAgainWithTheCommit) {
  DbError err;
  auto db = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(db) << err.description;
  NotingPasser passer;
  LockWaitPasser* previous = SetLockWaitPasser(&passer);
  ProcessHoldingFile other(path_, kPassword, "INSERT INTO t (ID) VALUES (700)");
  ASSERT_TRUE(other.Held());
  BusyTimeoutFor longTimeout(10000);
  passer.onStep = [&](int steps) {
    if (steps == 2) other.Commit();
  };
  long level = 0;
  EXPECT_TRUE(db->BeginTransaction(&level, &err)) << err.description;
  passer.onStep = nullptr;
  EXPECT_EQ(passer.events, "step,step,ended in transaction,");
  EXPECT_TRUE(db->Execute("insert into t (ID) values (701)", nullptr, &err)) << err.description;
  EXPECT_TRUE(db->Execute("insert into t (ID) values (702)", nullptr, &err)) << err.description;
  EXPECT_EQ(passer.events, "step,step,ended in transaction,") << "a statement between ended the wait";
  EXPECT_TRUE(db->CommitTransaction(&err)) << err.description;
  EXPECT_EQ(passer.events, "step,step,ended in transaction,ended,");
  EXPECT_TRUE(db->Query("select * from t", &err));
  EXPECT_EQ(passer.events, "step,step,ended in transaction,ended,") << "a wait's end told twice";
  SetLockWaitPasser(previous);
  EXPECT_EQ(Count("ID in (700, 701, 702)"), 3);
}

// A full disk fails the statement cleanly; the file keeps every row it had
// and stays sound.
TEST_F(EngineSafety, FullDiskFailsAStatementAndKeepsTheFile) {
  DbError err;
  auto db = Database::Open(path_, kPassword, &err);
  ASSERT_TRUE(db) << err.description;
  struct stat st;
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  bool inserted;
  {
    storetest::FileSizeLimit full(static_cast<rlim_t>(st.st_size));
    if (!full.Active()) GTEST_SKIP() << "the file size cannot be limited here";
    inserted = db->Execute("insert into t (备注) values ('" + std::string(20000, 'y') + "')", nullptr, &err);
  }
  EXPECT_FALSE(inserted);
  EXPECT_NE(err.kind, DbErrorKind::None);
  db.reset();
  EXPECT_EQ(Count("名字='row'"), 20);
  EXPECT_EQ(IntegrityOf(path_, kPassword), "ok");
}

}  // namespace
}  // namespace platform::data::test
