// Shared helpers of the data tests: a private temporary folder, a fixed
// clock, and GBK conversion of the UTF-8 fixture files.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/base/codepage.h"
#include "platform/data/database.h"
#include "platform/data/jetdate.h"
#include "platform/kernel/tests/store_testutil.h"

namespace platform::data::test {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/tams-data-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Literals in the sources are GBK already; fixture files are UTF-8.
inline std::string G(const std::string& utf8) { return platform::Utf8ToGbk(utf8); }

// The engine's own check of the file at `path`: "ok" when it is sound, else
// what is wrong (or why it did not open).
inline std::string IntegrityOf(const std::string& path, const std::string& password) {
  DbError err;
  auto db = Database::Open(path, password, &err);
  if (!db) return "cannot open: " + err.description;
  sqlite3_stmt* st = nullptr;
  std::string result = "no answer";
  if (sqlite3_prepare_v2(db->Handle(), "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  return result;
}

// Another process holding a database file: a child that opens it and keeps
// it in an exclusive transaction, with `write` (the layer's dialect, GBK)
// made in it when given, until told to commit. Every statement of another
// connection meanwhile waits for it.
class ProcessHoldingFile {
 public:
  ProcessHoldingFile(const std::string& path, const std::string& password, const std::string& write = {})
      : child_([path, password, write](storetest::LinePipe& parent) {
          DbError err;
          auto db = Database::Open(path, password, &err);
          if (!db || sqlite3_exec(db->Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK ||
              (!write.empty() && !db->Execute(write, nullptr, &err)))
            return 1;
          parent.Say("held");
          std::string line;
          parent.Hear(&line);
          return sqlite3_exec(db->Handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 2;
        }) {}
  // Waits until the child holds the file; false when it could not.
  bool Held() { return child_.HearUntil("held"); }
  // Tells it to commit and waits for its end; true when it committed.
  bool Commit() {
    child_.Tell("commit");
    return child_.Wait() == 0;
  }

 private:
  storetest::Child child_;
};

// Runs `sql` (the layer's dialect, GBK) on the file from another process;
// true when it was stored.
inline bool RunInAnotherProcess(const std::string& path, const std::string& password, const std::string& sql) {
  storetest::Child child([&](storetest::LinePipe&) {
    DbError err;
    auto db = Database::Open(path, password, &err);
    return db && db->Execute(sql, nullptr, &err) ? 0 : 1;
  });
  return child.Wait() == 0;
}

// now() and date() answer 2024-03-05 12:00:00.
inline void FixClock() {
  SetSerialDateClock([] {
    double d = 0;
    PartsToSerial({2024, 3, 5, 12, 0, 0}, &d);
    return d;
  });
}

}  // namespace platform::data::test
