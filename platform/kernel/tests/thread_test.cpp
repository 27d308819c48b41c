/*
 * Checks threads from creation to exit code: suspended starts, ExitThread, observers, identity and
 * priority. Several tests share Gate: the new thread records that it ran and then sleeps on the
 * gate's event, so the test can examine a live thread and let it finish when it chooses. A Gate
 * sits on the test's stack, so the test has to wait for the thread before returning. Thread
 * procedures are plain functions or lambdas without captures, and get their data through the
 * parameter or from statics.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"

namespace {

// Polls every 5 ms for at least two seconds (400 * 5 ms) and looks once more after the last sleep.
template <class F>
bool Eventually(F f) {
  for (int i = 0; i < 400; ++i) {
    if (f()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return f();
}

// The event is manual-reset: once opened it stays open, even for a thread that reaches it later.
struct Gate {
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> ran{false};
  std::atomic<DWORD> id{0};
  ~Gate() { CloseHandle(go); }
};

DWORD WINAPI WaitForGate(LPVOID p) {
  auto* g = static_cast<Gate*>(p);
  g->ran = true;
  g->id = GetCurrentThreadId();
  WaitForSingleObject(g->go, INFINITE);
  return 42;
}

// Tells through the pointer that its destructor ran, so the target has to outlive the thread.
struct Flag {
  std::atomic<bool>* destroyed;
  ~Flag() { *destroyed = true; }
};

// ExitThread does not return, so `f` is destroyed only if ending the thread unwinds this frame.
void ExitDeepInside(std::atomic<bool>* destroyed) {
  Flag f{destroyed};
  ExitThread(7);
}

}  // namespace

TEST(Thread, ExitCodeWhileRunningAndAfter) {
  Gate gate;
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 0, WaitForGate, &gate, 0, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(GetThreadId(t), id);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(Eventually([&] { return gate.ran.load(); }));
  EXPECT_EQ(gate.id.load(), id);
  SetEvent(gate.go);
  EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_TRUE(CloseHandle(t));
  // A closed handle no longer leads to the thread, so even its exit code is out of reach.
  EXPECT_FALSE(GetExitCodeThread(t, &code));
}

TEST(Thread, SuspendedStartRunsOnlyAfterTheLastResume) {
  Gate gate;  // closed: once running, the thread blocks on it
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 0, WaitForGate, &gate, CREATE_SUSPENDED, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  // Both calls return the count before the change. The suspended start counts as 1, so this makes
  // it 2, the first resume brings it back to 1, and only the resume that returns 1 lets the thread
  // run.
  EXPECT_EQ(SuspendThread(t), 1u);
  EXPECT_EQ(ResumeThread(t), 2u);
  // Still suspended: it never reaches its gate. (That nothing happens can
  // only be seen by waiting a while for it.)
  EXPECT_FALSE(platform::WaitUntilThreadBlocked(id, 100));
  EXPECT_FALSE(gate.ran);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(ResumeThread(t), 1u);
  // Now it runs, up to its gate.
  ASSERT_TRUE(platform::WaitUntilThreadBlocked(id));
  EXPECT_TRUE(gate.ran);
  EXPECT_EQ(gate.id.load(), id);
  SetEvent(gate.go);
  EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  // Resuming an ended thread is no error; its count is simply 0.
  EXPECT_EQ(ResumeThread(t), 0u);
  // A running or ended thread cannot be suspended here.
  EXPECT_EQ(SuspendThread(t), static_cast<DWORD>(-1));
  EXPECT_FALSE(TerminateThread(t, 0));
  CloseHandle(t);
}

TEST(Thread, ExitThreadUnwindsAndSetsTheCode) {
  std::atomic<bool> destroyed{false};
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        ExitDeepInside(static_cast<std::atomic<bool>*>(p));
        return 1;
      },
      &destroyed, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  // 7 comes from ExitThread; 1 would mean that the procedure had carried on after it.
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(destroyed);
  CloseHandle(t);
}

TEST(Thread, RuntimeStarts) {
  unsigned id = 0;
  static std::atomic<int> sum;
  // Reset by hand, because a static is initialised only once even when the test is repeated in one
  // process.
  sum = 0;
  // 99 travels inside the pointer and comes back as 100, which proves both the argument and the
  // exit code.
  uintptr_t h = _beginthreadex(
      nullptr, 0, [](void* p) -> unsigned { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)) + 1; },
      reinterpret_cast<void*>(uintptr_t{99}), 0, &id);
  ASSERT_NE(h, 0u);
  HANDLE th = reinterpret_cast<HANDLE>(h);
  EXPECT_EQ(WaitForSingleObject(th, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(th, &code);
  EXPECT_EQ(code, 100u);
  EXPECT_EQ(GetThreadId(th), id);
  CloseHandle(th);

  // The test watches `sum` and not the handle, since a thread started with _beginthread closes its
  // own handle when it ends.
  uintptr_t h2 = _beginthread([](void*) { sum += 5; }, 0, nullptr);
  // The two starters fail differently: _beginthread with -1, _beginthreadex with 0.
  ASSERT_NE(h2, static_cast<uintptr_t>(-1));
  EXPECT_TRUE(Eventually([&] { return sum == 5; }));
  EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
}

TEST(Thread, ObserversSurroundTheProcedureOnTheNewThread) {
  static std::mutex lock;
  static std::vector<std::pair<char, DWORD>> events;
  events.clear();
  int id = platform::AddThreadObserver(
      [] {
        std::lock_guard<std::mutex> g(lock);
        events.push_back({'s', GetCurrentThreadId()});
      },
      [] {
        std::lock_guard<std::mutex> g(lock);
        events.push_back({'e', GetCurrentThreadId()});
      });
  DWORD tid = 0;
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        std::lock_guard<std::mutex> g(lock);
        events.push_back({'p', GetCurrentThreadId()});
        return 0;
      },
      nullptr, 0, &tid);
  ASSERT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  CloseHandle(t);
  // Removed so that threads of later tests do not add to the list.
  platform::RemoveThreadObserver(id);
  std::lock_guard<std::mutex> g(lock);
  // The end observer must have run before the thread's handle was signalled, or its event could be
  // missing here.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].first, 's');
  EXPECT_EQ(events[1].first, 'p');
  EXPECT_EQ(events[2].first, 'e');
  for (auto& e : events) EXPECT_EQ(e.second, tid);
}

TEST(Thread, IdentityPriorityAndPseudoHandles) {
  DWORD main = GetCurrentThreadId();
  EXPECT_EQ(GetCurrentThreadId(), main);
  EXPECT_EQ(main % 4, 0u);
  std::set<DWORD> ids{main};
  std::vector<std::thread> threads;
  std::mutex lock;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      DWORD id = GetCurrentThreadId();
      std::lock_guard<std::mutex> g(lock);
      ids.insert(id);
    });
  for (auto& t : threads) t.join();
  // Main plus four: the ids must differ even when one thread ends before the next one starts.
  EXPECT_EQ(ids.size(), 5u);

  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_FALSE(SetThreadPriority(GetCurrentThread(), 5));
  // Put back to normal, because later tests run on this same thread.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  // The pseudo handles can be waited on like real ones; a running thread or process is not
  // signalled.
  EXPECT_EQ(WaitForSingleObject(GetCurrentThread(), 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 0), WAIT_TIMEOUT);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  EXPECT_TRUE(SwitchToThread());
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}
