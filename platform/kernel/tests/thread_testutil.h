// A thread for tests that says who it is as soon as it runs, so that a test
// waits until the thread is blocked in one of the layer's waits ("it waits
// now") instead of sleeping on real time and hoping.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"

namespace threadtest {

class TestThread {
 public:
  explicit TestThread(std::function<void()> body) {
    auto id = std::make_shared<std::promise<DWORD>>();
    std::future<DWORD> known = id->get_future();
    thread_ = std::thread([id, body = std::move(body)] {
      id->set_value(GetCurrentThreadId());
      body();
    });
    id_ = known.get();
  }
  ~TestThread() {
    if (thread_.joinable()) thread_.join();
  }
  TestThread(const TestThread&) = delete;
  TestThread& operator=(const TestThread&) = delete;

  DWORD Id() const { return id_; }
  // True once the thread is blocked in a wait of the layer.
  bool Blocked() const { return platform::WaitUntilThreadBlocked(id_); }
  void Join() { thread_.join(); }

 private:
  std::thread thread_;
  DWORD id_ = 0;
};

// Waits (on real time, bounded) for a condition another thread makes true.
template <class F>
bool Eventually(F f) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (f()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return f();
}

}  // namespace threadtest
