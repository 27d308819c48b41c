// The database's version record and its in-place upgrade: start-up checks
// the version in dbset before anything else reads the data, brings an older
// database up to the program's schema one step at a time, and refuses a
// database it cannot use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/cstring.h"

// How a statement of the upgrade ended.
enum class SchemaExec {
  Done,
  AlreadyExists,  // the column or table is there already: the step's work is done
  Failed,
};

// What the version check needs of a database connection.
class SchemaConnection {
 public:
  virtual ~SchemaConnection() = default;
  // The text of `column` in the first row of `sql`; false when the
  // statement yields no row (or fails).
  virtual bool QueryText(const CString& sql, const char* column, CString* value) = 0;
  virtual SchemaExec Execute(const CString& sql) = 0;
  // One upgrade step's statements and its version row are stored together:
  // BeginStep before them, EndStep after (keep false undoes the step).
  virtual bool BeginStep() { return true; }
  virtual bool EndStep(bool /*keep*/) { return true; }
};

namespace platform::data {
class Database;
}

// A connection of the data layer's own (a converted copy's) seen through
// the version check's interface; a step is one transaction.
class DatabaseSchemaConnection : public SchemaConnection {
 public:
  explicit DatabaseSchemaConnection(platform::data::Database& db) : db_(db) {}
  bool QueryText(const CString& sql, const char* column, CString* value) override;
  SchemaExec Execute(const CString& sql) override;
  bool BeginStep() override;
  bool EndStep(bool keep) override;

 private:
  platform::data::Database& db_;
};

// Messages the check returns; start-up shows them, then ends the run.
inline constexpr const char* kMsgVersionMismatch = "数据库版本不匹配！";
inline constexpr const char* kMsgProgramTooOld = "软件版本过低！";
inline constexpr const char* kMsgUpgradeFailed = "数据库升级失败!";

// Reads "%d.%d.%d.%d": the count of numbers read (0 to 4); the unread ones
// are 0.
int ParseVersion(const char* text, int parts[4]);
// a.b.c.d as one comparable value, each number taken as one byte.
uint32_t PackVersion(const int parts[4]);

// How far the making of the filter indexes is: `done` of `total`, told
// after each (made, or found in place).
using FilterIndexProgress = std::function<void(int done, int total)>;

// Checks and, when needed, upgrades the database that g_pDb is connected
// to. Empty when the database is usable, otherwise the message to show.
// An upgrade ends by making the filter indexes, told to `progress`.
std::string CheckDatabaseVersion(const FilterIndexProgress& progress = {});
// Sets g_strDbVersion and writes the version row through g_pDb; false when
// the database refused the write.
bool WriteDatabaseVersion(CString version);

// Converts a database file of the earlier storage format into the current
// one, once, before any connection opens it (the upgrade's first step);
// true when it converted the file now. A file already current, a missing
// file, and a conversion refused or failed leave the file as it was and
// usable. The filter indexes the file lacks are made on the converted copy
// before it replaces the file (see EnsureFilterIndexes). `progress` hears a
// conversion's percentages, 0 first and 100 once the converted file is in
// place, one call at a time (see platform::data::ConvertProgress).
bool ConvertDatabaseFile(const CString& path, const CString& password,
                         const std::function<void(int percent)>& progress = {});
// Makes the indexes the reminders, searches and statistics filter by that
// the database lacks (an upgrade and a conversion bring them; a database
// without them works as before, only slower, so a refusal stops nothing).
void EnsureFilterIndexes(const FilterIndexProgress& progress = {});
void EnsureFilterIndexes(SchemaConnection& db, const FilterIndexProgress& progress = {});
// The names of the indexes EnsureFilterIndexes makes (GBK), in its order.
std::vector<std::string> FilterIndexNames();

// The same over any connection.
std::string CheckDatabaseVersion(SchemaConnection& db, const FilterIndexProgress& progress = {});
bool WriteDatabaseVersion(SchemaConnection& db, CString version);
