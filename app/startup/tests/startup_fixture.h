// A program folder of the test's own: the template database built from the
// schema script, the print formats' backgrounds, and the registry and lock
// files in the same temporary place, so that nothing of a real installation
// or another test is touched.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/db_file.h"
#include "app/db_manager.h"
#include "app/program_paths.h"
#include "app/tests/db_test_support.h"
#include "platform/base/codepage.h"
#include "platform/data/cipher_key.h"
#include "platform/data/database.h"
#include "platform/kernel/clock.h"

#ifndef TAMS_DATA_DIR
#define TAMS_DATA_DIR "../../data"
#endif

namespace startuptest {

// The fake clock, moved on in small steps while it lives, so that code which
// sleeps or waits for timers runs through without real waiting; Elapsed()
// tells how much fake time passed. Made held, it stands still until
// Release: a thread that sleeps stays asleep meanwhile.
class ClockPusher {
 public:
  enum Start { kMoving, kHeld };
  explicit ClockPusher(unsigned stepMs = 20, Start start = kMoving) : held_(start == kHeld) {
    platform::FakeClock::Enable({2026, 6, 1, 10, 9, 0, 0, 0});
    start_ = platform::TickNow();
    thread_ = std::thread([this, stepMs] {
      while (!stop_) {
        if (!held_) platform::FakeClock::Advance(stepMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  void Release() { held_ = false; }
  ~ClockPusher() {
    stop_ = true;
    thread_.join();
    platform::FakeClock::Disable();
  }
  uint64_t Elapsed() const { return platform::TickNow() - start_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> held_;
  uint64_t start_ = 0;
  std::thread thread_;
};

inline const char* U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The program's database as an earlier version kept it: the template in
// the cipher's earlier 1 KB pages, with `customers` customer records of
// about a kilobyte each (enough pages for the conversion to take a while).
inline void WriteEarlierFormatDatabase(const std::string& templ, const std::string& database, int customers) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(templ.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  platform::data::KeyConnection(db, platform::GbkToUtf8(kDbPassword));
  const std::string script = "ATTACH DATABASE '" + database + "' AS earlier KEY '" +
                             platform::GbkToUtf8(kDbPassword) + "'; PRAGMA earlier.cipher_page_size = " +
                             std::to_string(platform::data::kLegacyFilePageSize) +
                             "; SELECT sqlcipher_export('earlier'); DETACH DATABASE earlier;";
  ASSERT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  platform::data::DbError err;
  auto earlier = platform::data::Database::Open(database, kDbPassword, &err);
  ASSERT_TRUE(earlier) << err.description;
  ASSERT_EQ(earlier->PageSize(), platform::data::kLegacyFilePageSize);
  const std::string fill = std::string(U8(u8"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ")) +
                           std::to_string(customers) +
                           U8(u8") INSERT INTO list (先生姓名, 备注) SELECT '张' || i, printf('%.1000c', 'x') FROM n");
  ASSERT_EQ(sqlite3_exec(earlier->Handle(), fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(earlier->Handle());
}

class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = dir_.File("prog");
    std::filesystem::create_directories(folder_);
    SetProgramFolderForTesting(folder_.c_str());
    setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir_.File("share").c_str(), 1);
  }
  void TearDown() override {
    SetProgramFolderForTesting(nullptr);
    delete g_pDb;
    g_pDb = nullptr;
    FreeSqlBuffer();
  }

  std::string File(const std::string& relative) const { return folder_ + "/" + relative; }
  void AddTemplate(const char* script = "schema.jet.sql") {
    ASSERT_TRUE(apptest::CopyOfScriptDatabase(script, File(kDbTemplateFile)));
  }
  void AddBackgrounds(bool voucher = true, bool order = true) {
    std::filesystem::create_directories(File("P_FMT"));
    if (voucher)
      std::filesystem::copy_file(std::string(TAMS_DATA_DIR) + "/P_FMT/PING_ZHENG.png", File("P_FMT/PING_ZHENG.png"));
    if (order)
      std::filesystem::copy_file(std::string(TAMS_DATA_DIR) + "/P_FMT/DING_DAN.png", File("P_FMT/DING_DAN.png"));
  }
  // Opens the folder's database in the global manager.
  void OpenDatabase() {
    delete g_pDb;
    g_pDb = new CDbManager;
    ASSERT_EQ(g_pDb->Open(File("data/db.mdb").c_str(), kDbPassword), 1);
    if (!g_szSql) AllocateSqlBuffer();
  }

  apptest::TempDir dir_;
  std::string folder_;
};

}  // namespace startuptest
