// Another program (the other desk) that stores at the moment this
// program's next action begins its transaction: just before the
// transaction takes the write lock, on a connection of its own. A save
// that compares the row as read inside its transaction sees what the other
// desk stored; one that compared before its transaction began does not.
// And what the question about the other desk's change said.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/db_file.h"
#include "app/row_as_read.h"
#include "platform/base/codepage.h"
#include "platform/controls/msgbox.h"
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

// What the one question about another program's change said of the row
// and its changed fields (its text before the answers), or how many boxes
// were shown, or their caption, when that was not one such question.
inline std::string QuestionAsked(const platform::MessageBoxRecorder& boxes) {
  if (boxes.Calls().size() != 1) return std::to_string(boxes.Calls().size()) + " boxes";
  const platform::MessageBoxRecorder::Call& call = boxes.Calls()[0];
  if (call.caption != kOtherChangeCaption) return "a box captioned " + call.caption;
  return call.text.substr(0, call.text.find("\n\n"));
}

// That question for the row `what` names, the other program having
// changed the field the dialog shows as `caption`.
inline std::string QuestionAbout(const std::string& what, const std::string& caption) {
  return "在本程序读取" + what + "之后，另一程序修改了其中的：\n    " + caption;
}

}  // namespace apptest
