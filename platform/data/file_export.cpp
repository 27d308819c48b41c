// The copy compaction and the file-format conversion write, and its check
// (file_export.h).
#include "platform/data/file_export.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/data/jettypes.h"

namespace platform::data {
namespace {

// How many steps of the engine's program a copy or check runs between two
// looks at its pages read.
constexpr int kStepsBetweenLooks = 1000;
// Pages of the target kept in memory while it is written; what does not
// fit is written out early (each page is complete once the next one is
// begun, the copy going in key order).
constexpr int kExportCacheKb = 64 * 1024;
// The check reads each page once when the whole copy fits this cache.
constexpr int64_t kCheckCacheLimitBytes = 256LL << 20;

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

struct SchemaObject {
  std::string type, name, sql;
};

// The objects of the main database that have a statement, in the order
// they were made.
bool ReadSchema(sqlite3* db, std::vector<SchemaObject>* objects) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(
          db, "SELECT type, name, sql FROM main.sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", -1, &st,
          nullptr) != SQLITE_OK)
    return false;
  while (sqlite3_step(st) == SQLITE_ROW) {
    auto text = [&](int i) {
      const unsigned char* t = sqlite3_column_text(st, i);
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    objects->push_back({text(0), text(1), text(2)});
  }
  return sqlite3_finalize(st) == SQLITE_OK;
}

// The engine's own tables (the autonumber counters, statistics) are made
// by the engine.
bool IsEngineTable(const std::string& name) { return sqlite3_strnicmp(name.c_str(), "sqlite_", 7) == 0; }

// The statement that makes `object` in `target`: the engine keeps each as
// "CREATE <kind> <name>...", the name unqualified.
bool StatementIn(const SchemaObject& object, const std::string& target, std::string* sql) {
  static const char* const kKinds[] = {"CREATE TABLE ", "CREATE INDEX ", "CREATE UNIQUE INDEX ",
                                       "CREATE VIEW ", "CREATE TRIGGER "};
  for (const char* kind : kKinds) {
    const size_t n = std::strlen(kind);
    if (object.sql.compare(0, n, kind) != 0) continue;
    *sql = std::string(kind) + QuoteIdentifier(target) + "." + object.sql.substr(n);
    return true;
  }
  return false;
}

int RunScript(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace

int ExportMainDatabase(sqlite3* db, const char* target, TableRows* rows, const StepProgress& progress,
                       std::string* error) {
  rows->clear();
  error->clear();
  std::vector<SchemaObject> objects;
  if (!ReadSchema(db, &objects)) {
    *error = sqlite3_errmsg(db);
    return sqlite3_errcode(db) == SQLITE_OK ? SQLITE_ERROR : sqlite3_errcode(db);
  }
  const std::string to = QuoteIdentifier(target);
  // A virtual table's rows live elsewhere, and this copy would lose them:
  // such a database is not copied.
  for (const SchemaObject& o : objects) {
    if (o.type == "table" && o.sql.compare(0, 21, "CREATE VIRTUAL TABLE ") == 0) {
      *error = "a virtual table";
      return SQLITE_MISMATCH;
    }
  }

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
    *error = code == SQLITE_MISMATCH ? "a schema object of an unknown form" : sqlite3_errmsg(db);
    RunScript(db, "ROLLBACK");
    return code;
  };
  // Tables and their indexes first: with the indexes in place the engine
  // copies each index in its order too, instead of building it row by row
  // or by sorting. Views and triggers come last, so that no trigger fires
  // while rows come in.
  for (const char* kind : {"table", "index"}) {
    for (const SchemaObject& o : objects) {
      if (o.type != kind || (o.type == "table" && IsEngineTable(o.name))) continue;
      std::string sql;
      if (!StatementIn(o, target, &sql)) return fail(SQLITE_MISMATCH);
      if ((rc = RunScript(db, sql)) != SQLITE_OK) return fail(rc);
    }
  }
  for (const SchemaObject& o : objects) {
    if (o.type != "table" || IsEngineTable(o.name)) continue;
    // "SELECT *" from a table of the same definition lets the engine move
    // the stored rows as they are.
    const std::string name = QuoteIdentifier(o.name);
    if ((rc = RunScript(db, "INSERT INTO " + to + "." + name + " SELECT * FROM main." + name)) != SQLITE_OK)
      return fail(rc);
    (*rows)[o.name] = sqlite3_changes(db);
  }
  // The autonumber counters, which may stand above the highest number kept.
  if (IntegerOf(db, "SELECT count(*) FROM main.sqlite_master WHERE name = 'sqlite_sequence'") > 0 &&
      IntegerOf(db, "SELECT count(*) FROM " + to + ".sqlite_master WHERE name = 'sqlite_sequence'") > 0) {
    if ((rc = RunScript(db, "DELETE FROM " + to + ".sqlite_sequence; INSERT INTO " + to +
                                ".sqlite_sequence SELECT * FROM main.sqlite_sequence")) != SQLITE_OK)
      return fail(rc);
  }
  for (const char* kind : {"view", "trigger"}) {
    for (const SchemaObject& o : objects) {
      if (o.type != kind) continue;
      std::string sql;
      if (!StatementIn(o, target, &sql)) return fail(SQLITE_MISMATCH);
      if ((rc = RunScript(db, sql)) != SQLITE_OK) return fail(rc);
    }
  }
  // The user version tells the schema's generation.
  const int64_t version = IntegerOf(db, "PRAGMA main.user_version");
  if ((rc = RunScript(db, "PRAGMA " + to + ".user_version = " + std::to_string(version < 0 ? 1 : version))) !=
      SQLITE_OK)
    return fail(rc);
  if ((rc = RunScript(db, "COMMIT")) != SQLITE_OK) return fail(rc);
  if (progress) progress(1.0);
  return SQLITE_OK;
}

bool VerifyCopy(sqlite3* copy, const TableRows& rows, CopyCheck check, const StepProgress& progress) {
  const int64_t pages = IntegerOf(copy, "PRAGMA page_count");
  const int64_t pageSize = IntegerOf(copy, "PRAGMA page_size");
  if (pages <= 0 || pageSize <= 0) return false;
  // The file holds every page its header counts, and no more.
  sqlite3_file* file = nullptr;
  sqlite3_int64 bytes = -1;
  if (sqlite3_file_control(copy, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods || file->pMethods->xFileSize(file, &bytes) != SQLITE_OK || bytes != pages * pageSize)
    return false;
  if (check == CopyCheck::kEngine) {
    // Every page read once when the copy fits the cache.
    const int64_t cacheBytes = std::min(pages * pageSize + pages * pageSize / 8, kCheckCacheLimitBytes);
    RunScript(copy, "PRAGMA cache_size = -" + std::to_string(std::max<int64_t>(cacheBytes / 1024, 2048)));
    PageWatch watch(copy, pages, progress);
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
  if (progress) progress(1.0);
  return matched == rows.size();
}

}  // namespace platform::data
