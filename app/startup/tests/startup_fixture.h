// A program folder of the test's own: the template database built from the
// schema script, the print formats' backgrounds, and the registry and lock
// files in the same temporary place, so that nothing of a real installation
// or another test is touched.
#pragma once

#include <gtest/gtest.h>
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
