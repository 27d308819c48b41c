// Raw-key keying of SQLCipher connections.
#include "platform/data/cipher_key.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

#include "platform/data/kdf.h"
#include "platform/data/page_cache.h"

namespace platform::data {
namespace {

// SQLCipher reads "x'<64 hex key><32 hex salt>'" as the page key itself and
// the salt to write into (or expect at the start of) the file.
std::string RawKeyText(const FileKey& key, const FileSalt& salt) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text = "x'";
  text.reserve(3 + 2 * (key.size() + salt.size()));
  for (uint8_t b : key) text += {kHex[b >> 4], kHex[b & 15]};
  for (uint8_t b : salt) text += {kHex[b >> 4], kHex[b & 15]};
  text += '\'';
  return text;
}

void Wipe(std::string* s) {
  volatile char* p = s->data();
  for (size_t i = 0; i < s->size(); ++i) p[i] = 0;
  s->clear();
}

// One text value of a statement on a private in-memory connection.
std::string QueryOne(sqlite3* db, const char* sql) {
  std::string out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* p = sqlite3_column_text(st, 0);
    if (p) out = reinterpret_cast<const char*>(p);
  }
  sqlite3_finalize(st);
  return out;
}

// The derivation matches the library only for SQLCipher 3 (PBKDF2 with
// HMAC-SHA1) at its default iteration count; the defaults are only read.
bool CheckLibraryDefaults() {
  UseEnginePageCache();
  sqlite3* db = nullptr;
  bool ok = false;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    std::string version = QueryOne(db, "PRAGMA cipher_version");
    std::string iterations = QueryOne(db, "PRAGMA cipher_default_kdf_iter");
    ok = version.rfind("3.", 0) == 0 && iterations == std::to_string(kFileKdfIterations);
  }
  sqlite3_close(db);
  return ok;
}

// The salt at the start of the connection's main file, read through the
// handle SQLite itself holds. 1: a salt; 0: the file is empty; -1: neither.
int ReadFileSalt(sqlite3* db, FileSalt* salt) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return -1;
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return -1;
  if (size == 0) return 0;
  if (size < static_cast<sqlite3_int64>(salt->size())) return -1;
  return file->pMethods->xRead(file, salt->data(), static_cast<int>(salt->size()), 0) == SQLITE_OK ? 1
                                                                                                 : -1;
}

}  // namespace

bool RawKeyingAvailable() {
  static const bool available = CheckLibraryDefaults();
  return available;
}

namespace {

void KeyWithPassword(sqlite3* db, std::string_view utf8Password) {
  FileSalt salt;
  int found = -1;
  if (!utf8Password.empty() && RawKeyingAvailable()) {
    found = ReadFileSalt(db, &salt);
    if (found == 0 && !RandomFileSalt(&salt)) found = -1;
  }
  if (found < 0) {
    sqlite3_key(db, utf8Password.data(), static_cast<int>(utf8Password.size()));
    return;
  }
  FileKey key = CachedFileKey(utf8Password, salt);
  std::string text = RawKeyText(key, salt);
  sqlite3_key(db, text.data(), static_cast<int>(text.size()));
  Wipe(&text);
  std::memset(key.data(), 0, key.size());
}

}  // namespace

void KeyConnection(sqlite3* db, std::string_view utf8Password, int pageSize) {
  KeyWithPassword(db, utf8Password);
  char pragma[48];
  std::snprintf(pragma, sizeof pragma, "PRAGMA cipher_page_size = %d", pageSize);
  sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
}

std::string NewFileKeyText(std::string_view utf8Password) {
  FileSalt salt;
  if (utf8Password.empty() || !RawKeyingAvailable() || !RandomFileSalt(&salt))
    return std::string(utf8Password);
  return RawKeyText(CachedFileKey(utf8Password, salt), salt);
}

}  // namespace platform::data
