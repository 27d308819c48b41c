// Another program holding the database: a second connection to the test's
// database file that keeps it in a write transaction, so that every
// statement of the program's own connection, a read as much as a write,
// waits and then fails as Locked. The busy time-out is short while it is
// held, so that the failure comes at once.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "app/db_file.h"
#include "platform/data/database.h"

namespace apptest {

// What the program says when a save and when a read met the held database.
inline constexpr char kBusySaveText[] = "数据库正忙，保存失败!\n另一程序正在使用数据库，请稍后再试。";
inline constexpr char kBusyReadText[] = "数据库正忙，读取记录失败!\n另一程序正在使用数据库，请稍后再试。";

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

}  // namespace apptest
