// A ten-years database as the versions before the current file format
// wrote it: 1 KB cipher pages and none of the filter indexes, so that a
// start on it converts it first (file_convert_bench, felt_bench
// --earlier). Made once per database beside it
// (<name>-earlier.mdb) and reused.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/db_file.h"
#include "app/db_schema.h"
#include "platform/data/cipher_key.h"
#include "platform/data/database.h"

namespace earlierformat {

// Copies `from`, of cipher pages of `fromPageSize`, into the new file `to`
// through the engine's export, with cipher pages of `pageSize`.
inline bool ExportWithPageSize(const std::string& from, int fromPageSize, const std::string& to, int pageSize) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(from.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  platform::data::KeyConnection(db, kDbPassword, fromPageSize);
  const std::string script = "ATTACH DATABASE '" + to + "' AS copy KEY '" + std::string(kDbPassword) +
                             "'; PRAGMA copy.cipher_page_size = " + std::to_string(pageSize) +
                             "; SELECT sqlcipher_export('copy'); DETACH DATABASE copy;";
  char* message = nullptr;
  const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) std::fprintf(stderr, "earlier format: %s\n", message ? message : "export failed");
  sqlite3_free(message);
  sqlite3_close(db);
  return rc == SQLITE_OK;
}

// `current` without the filter indexes, in the earlier page size, as `to`.
inline bool MakeEarlierDatabase(const std::string& current, const std::string& to) {
  const std::string withoutIndexes = to + ".current";
  std::filesystem::copy_file(current, withoutIndexes, std::filesystem::copy_options::overwrite_existing);
  {
    platform::data::DbError err;
    auto db = platform::data::Database::Open(withoutIndexes, kDbPassword, &err);
    if (!db) {
      std::fprintf(stderr, "earlier format: %s\n", err.description.c_str());
      return false;
    }
    for (const std::string& name : FilterIndexNames())
      if (!db->Execute("DROP INDEX " + name, nullptr, &err)) {
        std::fprintf(stderr, "earlier format: %s\n", err.description.c_str());
        return false;
      }
  }
  const bool made = ExportWithPageSize(withoutIndexes, platform::data::kFilePageSize, to,
                                       platform::data::kLegacyFilePageSize);
  std::filesystem::remove(withoutIndexes);
  return made;
}

// The earlier-format copy of `current` (an .mdb file), made beside it
// under a name of this process and renamed when whole, as another
// benchmark may be reading the folder; empty when it could not be made.
inline std::string EarlierFormatOf(const std::string& current) {
  std::string earlier = current;
  if (earlier.size() > 4 && earlier.compare(earlier.size() - 4, 4, ".mdb") == 0) earlier.resize(earlier.size() - 4);
  earlier += "-earlier.mdb";
  if (std::filesystem::exists(earlier)) return earlier;
  const std::string part = earlier + ".part." + std::to_string(getpid());
  if (!MakeEarlierDatabase(current, part)) {
    std::filesystem::remove(part);
    return {};
  }
  std::filesystem::rename(part, earlier);
  return earlier;
}

}  // namespace earlierformat
