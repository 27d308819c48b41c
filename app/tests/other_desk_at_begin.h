// Another program (the other desk) that stores at the moment this
// program's next action begins its transaction: just before the
// transaction takes the write lock, on a connection of its own. A save
// that compares the row as read inside its transaction sees what the other
// desk stored; one that compared before its transaction began does not.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/db_file.h"
#include "platform/base/codepage.h"
#include "platform/data/database.h"

namespace apptest {

// While this lives, `sql` (GBK, as the program's own statements) runs once,
// at this program's next transaction's begin.
class OtherDeskAtBegin {
 public:
  OtherDeskAtBegin(const std::string& file, const std::string& sql) : sql_(platform::GbkToUtf8(sql)) {
    platform::data::DbError err;
    other_ = platform::data::Database::Open(file, kDbPassword, &err);
    EXPECT_TRUE(other_) << err.description;
    platform::data::SetStatementGate([this](std::string_view statement) {
      if (ran_ || statement != "BEGIN IMMEDIATE" || !other_) return true;
      ran_ = true;
      char* message = nullptr;
      stored_ = sqlite3_exec(other_->Handle(), sql_.c_str(), nullptr, nullptr, &message) == SQLITE_OK &&
                sqlite3_changes(other_->Handle()) > 0;
      EXPECT_TRUE(stored_) << sql_ << ": " << (message ? message : "no row changed");
      sqlite3_free(message);
      return true;
    });
  }
  ~OtherDeskAtBegin() { platform::data::SetStatementGate(nullptr); }
  OtherDeskAtBegin(const OtherDeskAtBegin&) = delete;
  OtherDeskAtBegin& operator=(const OtherDeskAtBegin&) = delete;

  // Whether the other desk's statement ran and changed a row.
  bool Stored() const { return stored_; }

 private:
  std::string sql_;
  std::unique_ptr<platform::data::Database> other_;
  bool ran_ = false;
  bool stored_ = false;
};

}  // namespace apptest
