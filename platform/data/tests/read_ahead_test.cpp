// A database file read through the read-ahead layer gives the bytes the
// engine's default layer gives, read in order or not, across the end of
// the file, after its own writes and truncations and after another
// writer's change between its locks; and a file read in order costs few
// reads of the system.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/file_layer.h"
#include "platform/data/tests/test_support.h"
#include "platform/kernel/tests/store_testutil.h"

namespace platform::data::test {
namespace {

constexpr char kPassword[] = "ahead";

// What a statement's first row says, its columns joined by '|'; the
// engine's error when it fails.
std::string Answer(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  std::string row;
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (i) row += '|';
      const unsigned char* text = sqlite3_column_text(st, i);
      row += text ? reinterpret_cast<const char*>(text) : "null";
    }
  } else {
    row = sqlite3_errmsg(db);
  }
  sqlite3_finalize(st);
  return row;
}

// A file of the layer's (`vfs`), open as a main database file.
class LayerFile {
 public:
  LayerFile(sqlite3_vfs* vfs, const std::string& path)
      : vfs_(vfs),
        memory_(static_cast<size_t>(vfs->szOsFile)),
        file_(reinterpret_cast<sqlite3_file*>(memory_.data())) {
    int out = 0;
    rc_ = vfs_->xOpen(vfs_, path.c_str(), file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB, &out);
  }
  ~LayerFile() {
    if (file_->pMethods) file_->pMethods->xClose(file_);
  }
  bool Open() const { return rc_ == SQLITE_OK; }
  // What a read gives: its result, then the bytes.
  std::string Read(int amount, sqlite3_int64 offset) {
    std::string bytes(static_cast<size_t>(amount), '?');
    const int rc = file_->pMethods->xRead(file_, bytes.data(), amount, offset);
    return std::to_string(rc) + ":" + bytes;
  }
  int Write(const std::string& bytes, sqlite3_int64 offset) {
    return file_->pMethods->xWrite(file_, bytes.data(), static_cast<int>(bytes.size()), offset);
  }
  int Truncate(sqlite3_int64 size) { return file_->pMethods->xTruncate(file_, size); }
  int Lock(int level) { return file_->pMethods->xLock(file_, level); }
  int Unlock(int level) { return file_->pMethods->xUnlock(file_, level); }

 private:
  sqlite3_vfs* vfs_;
  std::vector<char> memory_;
  sqlite3_file* file_;
  int rc_ = SQLITE_ERROR;
};

// A file of `bytes` bytes, each telling its place.
void WritePattern(const std::string& path, size_t bytes) {
  std::string data(bytes, '\0');
  for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  ASSERT_EQ(std::fwrite(data.data(), 1, data.size(), f), data.size());
  std::fclose(f);
}

// Reads this process has made of the system so far.
long long SystemReads() {
  long long reads = -1;
  if (FILE* f = std::fopen("/proc/self/io", "r")) {
    char line[128];
    while (std::fgets(line, sizeof line, f)) std::sscanf(line, "syscr: %lld", &reads);
    std::fclose(f);
  }
  return reads;
}

sqlite3_vfs* AheadVfs() {
  const char* name = ReadAheadVfsName();
  return name ? sqlite3_vfs_find(name) : nullptr;
}

constexpr int kPage = 1024;
constexpr sqlite3_int64 kFileBytes = 3 * kReadAheadBytes + 5 * kPage + 100;

// One step on the layer's file; a read is checked against the default
// layer's read of the same bytes.
struct Step {
  enum Kind { kRead, kWrite, kTruncate, kOtherWrites } kind;
  int amount;  // bytes read, or written
  sqlite3_int64 offset;
};

Step ReadAt(int amount, sqlite3_int64 offset) { return {Step::kRead, amount, offset}; }

// Pages read one after the other from `first`, `count` of them.
std::vector<Step> InOrder(sqlite3_int64 first, int count, int amount = kPage) {
  std::vector<Step> steps;
  for (int i = 0; i < count; ++i) steps.push_back(ReadAt(amount, first + sqlite3_int64{i} * amount));
  return steps;
}

std::vector<Step> Join(std::vector<std::vector<Step>> parts) {
  std::vector<Step> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(ReadAhead, ReadsGiveWhatTheDefaultLayerGives) {
  sqlite3_vfs* ahead = AheadVfs();
  ASSERT_NE(ahead, nullptr);
  const sqlite3_int64 last = kFileBytes / kPage * kPage;  // the last whole page's end
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } const cases[] = {
      {"pages in order, past two pieces kept", InOrder(0, 3 * kReadAheadBytes / kPage + 5)},
      {"pages backwards",
       {ReadAt(kPage, 5 * kPage), ReadAt(kPage, 4 * kPage), ReadAt(kPage, 3 * kPage),
        ReadAt(kPage, 2 * kPage), ReadAt(kPage, kPage), ReadAt(kPage, 0)}},
      {"jumps, and in order again from each", Join({InOrder(7 * kPage, 3),
                                                    InOrder(2 * kReadAheadBytes + 11, 3, 100),
                                                    InOrder(kPage, 2),
                                                    {ReadAt(16, 24), ReadAt(kPage, 2 * kPage)}})},
      {"over the end: the last bytes short, then nothing",
       Join({InOrder(last - 3 * kPage, 4), InOrder(last + kPage, 2)})},
      {"a read larger than a kept piece", Join({InOrder(0, 2), {ReadAt(kReadAheadBytes + 1, 2 * kPage)}})},
      {"its own write into what it kept",
       Join({InOrder(0, 3), {{Step::kWrite, 300, 5 * kPage + 10}}, InOrder(3 * kPage, 4)})},
      {"its own truncation inside what it kept",
       Join({InOrder(0, 3), {{Step::kTruncate, 0, 6 * kPage + 7}}, InOrder(3 * kPage, 6)})},
      {"another writer between its locks",
       Join({InOrder(0, 3), {{Step::kOtherWrites, 500, 4 * kPage - 20}}, InOrder(3 * kPage, 3)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("db.mdb");
    WritePattern(path, static_cast<size_t>(kFileBytes));
    LayerFile file(ahead, path);
    LayerFile plain(sqlite3_vfs_find(nullptr), path);
    ASSERT_TRUE(file.Open() && plain.Open());
    ASSERT_EQ(file.Lock(SQLITE_LOCK_SHARED), SQLITE_OK);
    int written = 0;
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::kRead:
          ASSERT_EQ(file.Read(s.amount, s.offset), plain.Read(s.amount, s.offset))
              << s.amount << " bytes at " << s.offset;
          break;
        case Step::kWrite:
          ASSERT_EQ(file.Lock(SQLITE_LOCK_RESERVED), SQLITE_OK);
          ASSERT_EQ(file.Write(std::string(static_cast<size_t>(s.amount), static_cast<char>('a' + written++)),
                               s.offset),
                    SQLITE_OK);
          break;
        case Step::kTruncate:
          ASSERT_EQ(file.Truncate(s.offset), SQLITE_OK);
          break;
        case Step::kOtherWrites:
          // The other writer writes while this file holds no lock.
          ASSERT_EQ(file.Unlock(SQLITE_LOCK_NONE), SQLITE_OK);
          ASSERT_EQ(plain.Write(std::string(static_cast<size_t>(s.amount), 'z'), s.offset), SQLITE_OK);
          ASSERT_EQ(file.Lock(SQLITE_LOCK_SHARED), SQLITE_OK);
          break;
      }
    }
    file.Unlock(SQLITE_LOCK_NONE);
  }
}

// A walk through a file in order asks the system about once for each
// piece kept, where the default layer asks once for every page.
TEST(ReadAhead, AFileReadInOrderCostsAReadOfTheSystemForEachPieceKept) {
  sqlite3_vfs* ahead = AheadVfs();
  ASSERT_NE(ahead, nullptr);
  TempDir dir;
  const std::string path = dir.File("db.mdb");
  constexpr int kPages = 4096;
  WritePattern(path, size_t{kPages} * kPage);
  LayerFile file(ahead, path);
  ASSERT_TRUE(file.Open());
  const long long before = SystemReads();
  ASSERT_GE(before, 0);
  for (int i = 0; i < kPages; ++i) ASSERT_EQ(file.Read(kPage, sqlite3_int64{i} * kPage).substr(0, 2), "0:");
  const long long reads = SystemReads() - before;
  EXPECT_LE(reads, 2 * kPages * kPage / kReadAheadBytes) << "one per page would be " << kPages;
}

// Two programs on one file: a connection that reads ahead keeps nothing
// past its transaction, so the rows another connection wrote between two
// of its reads (of this process, or of another) are what its next read
// sees; the table is long enough that a whole read of it keeps pieces of
// the pages the writer changes.
TEST(ReadAhead, AConnectionSeesWhatAnotherWroteBetweenItsTransactions) {
  constexpr char kSummary[] = "select count(*), sum(length(body)), max(id) from t";
  constexpr char kLastRows[] = "select count(*), sum(length(body)), max(id) from t where id > 3950";
  constexpr char kChange[] =
      "insert into t (body) select body from t where id <= 700; "
      "update t set body = body || 'changed' where id % 5 = 0; delete from t where id % 11 = 0; "
      "PRAGMA wal_checkpoint(TRUNCATE)";
  struct Case {
    const char* what;
    bool otherProcess;
    bool logMode;  // the write-ahead log's journal mode, the writer's checkpoint writing the file
  } const cases[] = {{"another connection of this process", false, false},
                     {"another process", true, false},
                     {"another connection, in the log's mode", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("db.mdb");
    DbError err;
    ASSERT_TRUE(Database::Create(path, kPassword, &err)) << err.description;
    auto writer = Database::Open(path, kPassword, &err);
    ASSERT_TRUE(writer) << err.description;
    ASSERT_EQ(sqlite3_exec(writer->Handle(),
                           "create table first (id integer primary key); "
                           "create table t (id integer primary key, body text); "
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < 4000) "
                           "insert into t (body) select printf('%0300d', i) from n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(writer->Handle());
    if (c.logMode) {
      ASSERT_EQ(Answer(writer->Handle(), "PRAGMA journal_mode = WAL"), "wal");
    }
    OpenOptions options;
    options.readAhead = true;
    auto reader = Database::Open(path, kPassword, &err, options);
    ASSERT_TRUE(reader) << err.description;
    ASSERT_EQ(Answer(reader->Handle(), kSummary), "4000|1200000|4000");
    for (int round = 0; round < 2; ++round) {
      if (c.otherProcess) {
        storetest::Child child([&](storetest::LinePipe&) {
          DbError e;
          auto db = Database::Open(path, kPassword, &e);
          return db && sqlite3_exec(db->Handle(), kChange, nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1;
        });
        ASSERT_EQ(child.Wait(), 0);
      } else {
        ASSERT_EQ(sqlite3_exec(writer->Handle(), kChange, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(writer->Handle());
      }
      // The table's last rows first: their pages, the file's last, are the
      // piece the whole read kept; a read of the whole table from its start
      // would read ahead afresh before it came to them (its root is not the
      // page after the file's first, which every transaction reads).
      EXPECT_EQ(Answer(reader->Handle(), kLastRows), Answer(writer->Handle(), kLastRows)) << "round " << round;
      EXPECT_EQ(Answer(reader->Handle(), kSummary), Answer(writer->Handle(), kSummary)) << "round " << round;
      EXPECT_EQ(Answer(reader->Handle(), "PRAGMA integrity_check"), "ok");
    }
  }
}

}  // namespace
}  // namespace platform::data::test
