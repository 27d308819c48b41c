// Another desk on the program's database file: the benchmark's own process
// beside the program's child process, on a connection of its own. It
// either holds the file in a write transaction when the child asks
// (BEGIN IMMEDIATE and a customer added, held for a given time, then
// committed), or changes one customer's 备注 at a steady pace.
//
// The child asks for a hold through files in a folder both see: it makes
// `hold-<k>`, the desk takes the lock, adds its customer and makes
// `held-<k>`; once it has committed, `committed-<k>`.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/db_file.h"
#include "platform/data/database.h"

namespace otherdesk {

using DeskClock = std::chrono::steady_clock;

// How often either side looks for the other's file.
constexpr int kLookEveryMs = 1;

inline std::string RequestFile(const std::string& folder, const char* what, int k) {
  return folder + "/" + what + "-" + std::to_string(k);
}

inline void MakeFile(const std::string& path) { std::ofstream(path).put('\n'); }

// Waits for `path` to exist while `going` says so, at most `timeoutMs`.
inline bool WaitForFile(const std::string& path, int timeoutMs, const std::function<bool()>& going) {
  const auto until = DeskClock::now() + std::chrono::milliseconds(timeoutMs);
  std::error_code ec;
  while (!std::filesystem::exists(path, ec)) {
    if (DeskClock::now() >= until || !going()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kLookEveryMs));
  }
  return true;
}

class OtherDesk {
 public:
  // Its connection is opened at its first statement: the program's start
  // finds the file as it left it.
  OtherDesk(std::string database, std::string folder) : database_(std::move(database)), folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
  }
  ~OtherDesk() { Stop(); }
  OtherDesk(const OtherDesk&) = delete;
  OtherDesk& operator=(const OtherDesk&) = delete;

  // Answers the child's requests: each holds the file `holdMs` from the
  // moment the lock is taken, a customer of its own added meanwhile.
  void StartHolding(int holdMs) {
    thread_ = std::thread([this, holdMs] {
      for (int k = 1; !stop_; ++k) {
        if (!WaitForFile(RequestFile(folder_, "hold", k), 1 << 30, [this] { return !stop_.load(); })) return;
        const bool begun = Exec("BEGIN IMMEDIATE");
        const bool held = begun && Exec(Utf8(u8"INSERT INTO list (客户编号,先生姓名) VALUES ('OD") +
                                        std::to_string(k) + Utf8(u8"','另一台')"));
        if (begun && !held) Exec("ROLLBACK");
        MakeFile(RequestFile(folder_, held ? "held" : "refused", k));
        if (!held) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        Exec("COMMIT");
        MakeFile(RequestFile(folder_, "committed", k));
      }
    });
  }

  // Changes the 备注 of the customer `id` every `everyMs`, each change a
  // transaction of its own.
  void StartWriting(long id, int everyMs) {
    thread_ = std::thread([this, id, everyMs] {
      auto next = DeskClock::now() + std::chrono::milliseconds(everyMs);
      for (int n = 1; !stop_; ++n) {
        while (!stop_ && DeskClock::now() < next) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stop_) return;
        if (Exec(Utf8(u8"UPDATE list SET 备注='另一台改 ") + std::to_string(n) + "' WHERE ID=" + std::to_string(id)))
          ++writes_;
        next += std::chrono::milliseconds(everyMs);
      }
    });
  }

  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

  int Writes() const { return writes_; }

  // The ID of the customer with the lowest one, or 0; read on a
  // connection closed again, before the program starts.
  long FirstCustomer() {
    long id = 0;
    if (!Open()) return id;
    sqlite3_exec(
        db_->Handle(), "SELECT MIN(ID) FROM list",
        [](void* out, int, char** values, char**) {
          if (values[0]) *static_cast<long*>(out) = std::atol(values[0]);
          return 0;
        },
        &id, nullptr);
    db_.reset();
    return id;
  }

 private:
  static std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
  bool Open() {
    platform::data::DbError err;
    if (!db_) db_ = platform::data::Database::Open(database_, kDbPassword, &err);
    return db_ != nullptr;
  }
  bool Exec(const std::string& sql) {
    return Open() && sqlite3_exec(db_->Handle(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  std::string database_;
  std::string folder_;
  std::unique_ptr<platform::data::Database> db_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> writes_{0};
};

// The child's side: asks the desk for its `k`th hold (from 1) and returns
// once the desk holds the file; false when it did not within `timeoutMs`.
inline bool AskToHold(const std::string& folder, int k, int timeoutMs, const std::function<bool()>& going) {
  MakeFile(RequestFile(folder, "hold", k));
  return WaitForFile(RequestFile(folder, "held", k), timeoutMs, going);
}

// Whether the desk has committed its `k`th hold.
inline bool Committed(const std::string& folder, int k) {
  std::error_code ec;
  return std::filesystem::exists(RequestFile(folder, "committed", k), ec);
}

}  // namespace otherdesk
