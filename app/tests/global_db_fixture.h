// A fresh copy of the template database opened in the global manager, with
// the shared SQL buffer, for code that works through g_pDb; and small
// helpers that run statements and read a value back through it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/tests/db_test_support.h"

namespace apptest {

class GlobalDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string file = dir_.File("db.mdb");
    ASSERT_TRUE(CopyOfScriptDatabase("schema.jet.sql", file));
    g_pDb = new CDbManager;
    ASSERT_EQ(g_pDb->Open(file.c_str(), kDbPassword), 1);
    AllocateSqlBuffer();
  }
  void TearDown() override {
    delete g_pDb;
    g_pDb = nullptr;
    FreeSqlBuffer();
  }

  // Runs a statement that must succeed.
  static void Run(const CString& sql) {
    g_pDb->Execute(sql);
    EXPECT_TRUE(g_pDb->LastSucceeded()) << sql.GetString() << ": " << g_pDb->LastErrorText().GetString();
  }
  // The first row's text of `column`, "<no row>" when there is none.
  static std::string Value(const CString& sql, const char* column) {
    g_pDb->Query(sql);
    if (g_pDb->GetRecordCount() <= 0) return "<no row>";
    CString v;
    g_pDb->GetFieldString(column, &v);
    return v.GetString();
  }
  static int Rows(const CString& sql) {
    g_pDb->Query(sql);
    return g_pDb->GetRecordCount();
  }

  TempDir dir_;
};

// The data layer's statement gate, set for as long as this lives.
class ScopedStatementGate {
 public:
  explicit ScopedStatementGate(platform::data::StatementGate gate) {
    platform::data::SetStatementGate(std::move(gate));
  }
  ~ScopedStatementGate() { platform::data::SetStatementGate(nullptr); }
  ScopedStatementGate(const ScopedStatementGate&) = delete;
  ScopedStatementGate& operator=(const ScopedStatementGate&) = delete;
};

// While this lives, counts the statements `counts` answers true for; every
// statement runs as usual.
class CountedStatements {
 public:
  explicit CountedStatements(std::function<bool(std::string_view statement)> counts)
      : gate_([this, counts = std::move(counts)](std::string_view statement) {
          if (counts(statement)) ++counted_;
          return true;
        }) {}
  int Count() const { return counted_; }

 private:
  int counted_ = 0;
  ScopedStatementGate gate_;
};

// While this lives, every statement that begins with `prefix` (GBK) fails as
// if another program held the database just then, and every other one runs
// as usual: one read of an action fails alone.
class RefusedStatements {
 public:
  explicit RefusedStatements(std::string prefix)
      : gate_([this, prefix = std::move(prefix)](std::string_view statement) {
          if (statement.substr(0, prefix.size()) != prefix) return true;
          ++refused_;
          return false;
        }) {}
  // How many statements were refused.
  int Refused() const { return refused_; }

 private:
  int refused_ = 0;
  ScopedStatementGate gate_;
};

}  // namespace apptest
