// The copy compaction and the file-format conversion write, and its check
// (file_export.h).
#include "platform/data/file_export.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/data/jettypes.h"
#include "platform/data/sqlquote.h"

namespace platform::data {
namespace {

// How many steps of the engine's program a copy or check runs between two
// looks at its pages read.
constexpr int kStepsBetweenLooks = 1000;
// Pages of the target kept in memory while it is written; what does not
// fit is written out early (each page is complete once the next one is
// begun, the copy going in key order).
constexpr int kExportCacheKb = 64 * 1024;

// Pages the connection's files have read from disk so far.
int64_t PagesRead(sqlite3* db) {
  int current = 0, highest = 0;
  sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0);
  return current;
}

int64_t IntegerOf(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  int64_t value = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    value = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return value;
}

// Reports a step's share done from the pages read since it began, while
// the engine works on the connection.
class PageWatch {
 public:
  PageWatch(sqlite3* db, int64_t expectedPages, const StepProgress& progress)
      : db_(db), start_(PagesRead(db)), expected_(std::max<int64_t>(expectedPages, 1)), progress_(progress) {
    if (progress_) sqlite3_progress_handler(db_, kStepsBetweenLooks, &PageWatch::Look, this);
  }
  ~PageWatch() {
    if (progress_) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
  }
  PageWatch(const PageWatch&) = delete;
  PageWatch& operator=(const PageWatch&) = delete;

 private:
  static int Look(void* self) {
    auto* w = static_cast<PageWatch*>(self);
    const double done =
        static_cast<double>(PagesRead(w->db_) - w->start_) / static_cast<double>(w->expected_);
    w->progress_(std::clamp(done, 0.0, 1.0));
    return 0;  // go on
  }

  sqlite3* db_;
  int64_t start_;
  int64_t expected_;
  const StepProgress& progress_;
};

// The tables of the main database, the engine's own left out; false when
// the schema cannot be read or holds a virtual table, whose rows live
// elsewhere and which no copy takes (`virtualTable` tells which).
bool ReadTables(sqlite3* db, std::vector<std::string>* tables, bool* virtualTable) {
  *virtualTable = false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' ORDER BY rowid", -1,
                         &st, nullptr) != SQLITE_OK)
    return false;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 0);
    const unsigned char* sql = sqlite3_column_text(st, 1);
    if (!name) continue;
    if (sql && sqlite3_strnicmp(reinterpret_cast<const char*>(sql), "CREATE VIRTUAL TABLE ", 21) == 0)
      *virtualTable = true;
    if (sqlite3_strnicmp(reinterpret_cast<const char*>(name), "sqlite_", 7) != 0)
      tables->push_back(reinterpret_cast<const char*>(name));
  }
  return sqlite3_finalize(st) == SQLITE_OK && !*virtualTable;
}

// The engine's own tables (the autonumber counters, statistics) are made
// by the engine.
bool IsEngineTable(const std::string& name) { return sqlite3_strnicmp(name.c_str(), "sqlite_", 7) == 0; }

int RunScript(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace

int ExportMainDatabase(sqlite3* db, const char* target, TableRows* rows, const StepProgress& progress,
                       std::string* error) {
  rows->clear();
  error->clear();
  std::vector<std::string> tables;
  bool virtualTable = false;
  if (!ReadTables(db, &tables, &virtualTable)) {
    if (virtualTable) {
      *error = "a virtual table";
      return SQLITE_MISMATCH;
    }
    *error = sqlite3_errmsg(db);
    return sqlite3_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db);
  }
  const std::string to = QuoteIdentifier(target);

  // The new file is written in one transaction and without a journal: a
  // copy that fails or is killed is thrown away whole, never rolled back.
  int rc =
      RunScript(db, "PRAGMA " + to + ".journal_mode = OFF; PRAGMA " + to + ".synchronous = OFF; PRAGMA " +
                        to + ".cache_size = -" + std::to_string(kExportCacheKb));
  if (rc != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    return rc;
  }
  const int64_t pages = IntegerOf(db, "PRAGMA main.page_count") -
                        std::max<int64_t>(0, IntegerOf(db, "PRAGMA main.freelist_count"));
  PageWatch watch(db, pages, progress);
  if ((rc = RunScript(db, "BEGIN")) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    return rc;
  }
  auto fail = [&](int code) {
    *error = sqlite3_errmsg(db);
    RunScript(db, "ROLLBACK");
    return code;
  };
  // What each table holds, read in the export's own transaction, for the
  // copy's check.
  for (const std::string& t : tables) {
    const int64_t n = IntegerOf(db, "SELECT count(*) FROM main." + QuoteIdentifier(t));
    if (n < 0) return fail(sqlite3_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db));
    (*rows)[t] = n;
  }
  // The engine's export: the tables with their indexes and rows, the views,
  // triggers and autonumber counters. The user version, which tells the
  // schema's generation, is not among what it copies.
  if ((rc = RunScript(db, "SELECT sqlcipher_export(" + SqlQuote(target) + ")")) != SQLITE_OK) return fail(rc);
  const int64_t version = IntegerOf(db, "PRAGMA main.user_version");
  if ((rc = RunScript(db, "PRAGMA " + to + ".user_version = " + std::to_string(version < 0 ? 1 : version))) !=
      SQLITE_OK)
    return fail(rc);
  if ((rc = RunScript(db, "COMMIT")) != SQLITE_OK) return fail(rc);
  if (progress) progress(1.0);
  return SQLITE_OK;
}

bool VerifyCopy(sqlite3* copy, const TableRows& rows) {
  const int64_t pages = IntegerOf(copy, "PRAGMA page_count");
  const int64_t pageSize = IntegerOf(copy, "PRAGMA page_size");
  if (pages <= 0 || pageSize <= 0) return false;
  // The file holds every page its header counts, and no more.
  sqlite3_file* file = nullptr;
  sqlite3_int64 bytes = -1;
  if (sqlite3_file_control(copy, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods || file->pMethods->xFileSize(file, &bytes) != SQLITE_OK || bytes != pages * pageSize)
    return false;
  {
    // Every page read once when the copy fits the cache.
    const int64_t cacheBytes = std::min(pages * pageSize + pages * pageSize / 8, kCheckCacheLimitBytes);
    RunScript(copy, "PRAGMA cache_size = -" + std::to_string(std::max<int64_t>(cacheBytes / 1024, 2048)));
    sqlite3_stmt* st = nullptr;
    bool sound = false;
    if (sqlite3_prepare_v2(copy, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      const char* r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sound = r && std::string_view(r) == "ok";
    }
    sqlite3_finalize(st);
    if (!sound) return false;
  }
  // Every table the source had, with as many rows, and no other.
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(copy, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) !=
      SQLITE_OK)
    return false;
  while (sqlite3_step(st) == SQLITE_ROW)
    tables.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  if (sqlite3_finalize(st) != SQLITE_OK) return false;
  size_t matched = 0;
  for (const std::string& t : tables) {
    if (IsEngineTable(t)) continue;
    auto it = rows.find(t);
    if (it == rows.end() || IntegerOf(copy, "SELECT count(*) FROM " + QuoteIdentifier(t)) != it->second)
      return false;
    ++matched;
  }
  return matched == rows.size();
}

}  // namespace platform::data
