// Another program on the test's database file: a connection of its own
// that runs its statements; and one holding the database, a second
// connection that keeps it in a write transaction, so that every
// statement of the program's own connection, a read as much as a write,
// waits and then fails as Locked. The busy time-out is short while it is
// held, so that the failure comes at once. And another program's step put
// between two of this program's statements, and a watch on this thread's
// waits for another connection's lock.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/db_file.h"
#include "platform/data/database.h"

namespace apptest {

// What the program says when a save and when a read met the held database.
inline constexpr char kBusySaveText[] = "数据库正忙，保存失败!\n另一程序正在使用数据库，请稍后再试。";
inline constexpr char kBusyReadText[] = "数据库正忙，读取记录失败!\n另一程序正在使用数据库，请稍后再试。";

// Another program's connection to the test's database file, running
// statements of its own (UTF-8, straight to the engine).
class OtherConnection {
 public:
  explicit OtherConnection(const std::string& file) {
    platform::data::DbError err;
    db_ = platform::data::Database::Open(file, kDbPassword, &err);
    EXPECT_TRUE(db_) << err.description;
  }
  bool Exec(const char8_t* sql) {
    char* message = nullptr;
    const int rc = db_ ? sqlite3_exec(db_->Handle(), reinterpret_cast<const char*>(sql), nullptr, nullptr, &message)
                       : SQLITE_ERROR;
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "no connection");
    sqlite3_free(message);
    return rc == SQLITE_OK;
  }

 private:
  std::unique_ptr<platform::data::Database> db_;
};

// Another program's statement (UTF-8) with a number appended, as in
// "... where ID=" and the row's ID.
inline std::u8string WithNumber(const char8_t* sql, long number) {
  const std::string digits = std::to_string(number);
  return sql + std::u8string(digits.begin(), digits.end());
}

// Another program's step between this program's steps: while this lives,
// `sql` (UTF-8) runs once on a connection of its own just before the
// statement `step` (0 the first) this program runs, a transaction's begin
// counted. A statement that needs a lock this program holds then fails at
// once (the busy time-out is short meanwhile), as the other program's
// write refused while this one's transaction holds the file.
class AnotherProgramsStep {
 public:
  static constexpr int kShortBusyMs = 50;
  AnotherProgramsStep(const std::string& file, int step, const char8_t* sql) {
    platform::data::DbError err;
    other_ = platform::data::Database::Open(file, kDbPassword, &err);
    EXPECT_TRUE(other_) << err.description;
    platform::data::SetBusyTimeout(kShortBusyMs);
    platform::data::SetStatementGate([this, step, sql](std::string_view) {
      if (seen_++ != step || !other_) return true;
      ran_ = true;
      stored_ = sqlite3_exec(other_->Handle(), reinterpret_cast<const char*>(sql), nullptr, nullptr, nullptr) ==
                    SQLITE_OK &&
                sqlite3_changes(other_->Handle()) > 0;
      return true;
    });
  }
  ~AnotherProgramsStep() {
    platform::data::SetStatementGate(nullptr);
    platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
  }
  AnotherProgramsStep(const AnotherProgramsStep&) = delete;
  AnotherProgramsStep& operator=(const AnotherProgramsStep&) = delete;

  // Whether this program ran as many statements as `step` and more, so
  // that the other program's step came between them.
  bool Ran() const { return ran_; }
  // Whether the other program's statement ran and changed a row.
  bool Stored() const { return stored_; }

 private:
  std::unique_ptr<platform::data::Database> other_;
  int seen_ = 0;
  bool ran_ = false;
  bool stored_ = false;
};

class HeldDatabase {
 public:
  static constexpr int kShortBusyMs = 50;
  explicit HeldDatabase(const std::string& file) {
    platform::data::DbError err;
    other_ = platform::data::Database::Open(file, kDbPassword, &err);
    EXPECT_TRUE(other_) << err.description;
    held_ = other_ && sqlite3_exec(other_->Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    EXPECT_TRUE(held_) << "the other connection could not take the database";
    platform::data::SetBusyTimeout(kShortBusyMs);
  }
  ~HeldDatabase() { Release(); }
  HeldDatabase(const HeldDatabase&) = delete;
  HeldDatabase& operator=(const HeldDatabase&) = delete;

  // Lets the database go before the end of the scope.
  void Release() {
    platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
    if (held_) sqlite3_exec(other_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
  }

 private:
  std::unique_ptr<platform::data::Database> other_;
  bool held_ = false;
};

// While it lives, notes every wait of this thread's statements for another
// connection's lock.
class WaitsSeen {
 public:
  WaitsSeen() {
    platform::data::SetBusyWaitListener([this](int) { waited_ = true; });
  }
  ~WaitsSeen() { platform::data::SetBusyWaitListener(nullptr); }
  WaitsSeen(const WaitsSeen&) = delete;
  WaitsSeen& operator=(const WaitsSeen&) = delete;
  bool Waited() const { return waited_; }

 private:
  bool waited_ = false;
};

}  // namespace apptest
