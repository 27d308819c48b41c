/*
 * Checks waitable objects, multi-object waits, named objects and critical sections through their
 * Win32 calls. Most waits use a zero time-out, which makes them polls; a poll that succeeds still
 * consumes an auto-reset event or a semaphore unit, so the order of the polls is part of each
 * test. Where a thread has to be asleep before the next step, the test asks TestThread's Blocked()
 * first. The cross-process mutex test runs this same program again through RunProbe, which selects
 * the Probe test and reads its answer from the exit code.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/sync.h"
#include "platform/kernel/tests/child_environment.h"
#include "platform/kernel/tests/thread_testutil.h"
#include "platform/kernel/thread.h"

namespace {

using threadtest::Eventually;
using threadtest::TestThread;

}  // namespace

TEST(SyncEvent, ManualAndAutoReset) {
  // The second wait tells the two kinds apart: a manual-reset event stays set through both, while
  // an auto-reset one is used up by the first, so {FALSE, TRUE} gives WAIT_OBJECT_0 and then
  // WAIT_TIMEOUT.
  struct Case {
    BOOL manual, initial;
    DWORD first, second;  // two zero-time-out waits in a row
  } cases[] = {
      {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
      {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
      {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
      {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
  };
  for (const Case& c : cases) {
    HANDLE ev = CreateEventA(nullptr, c.manual, c.initial, nullptr);
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(WaitForSingleObject(ev, 0), c.first) << c.manual << c.initial;
    EXPECT_EQ(WaitForSingleObject(ev, 0), c.second) << c.manual << c.initial;
    // With nobody waiting, a set followed by a reset leaves nothing behind, for either kind of
    // event.
    SetEvent(ev);
    ResetEvent(ev);
    EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
    CloseHandle(ev);
  }
}

TEST(SyncEvent, AutoResetReleasesOneWaiterPerSet) {
  HANDLE ev = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> released{0};
  std::vector<std::unique_ptr<TestThread>> waiters;
  // One flag per waiter, because which of the three wakes first is not fixed. Atomics cannot be
  // moved, so the vector gets its full size at once.
  std::vector<std::atomic<bool>> done(3);
  for (int i = 0; i < 3; ++i)
    waiters.push_back(std::make_unique<TestThread>([&, i] {
      DWORD r = WaitForSingleObject(ev, 10000);  // bounded: a fault fails, never hangs
      // Set before `released` is raised: when the main thread sees the new count, the woken waiter
      // is already marked and is not asked below whether it is blocked.
      done[static_cast<size_t>(i)] = true;
      if (r == WAIT_OBJECT_0) ++released;
    }));
  // All three must sleep before the first set; a late one would take the signal without ever
  // having been woken.
  for (auto& w : waiters) ASSERT_TRUE(w->Blocked());
  for (int set = 1; set <= 3; ++set) {
    SetEvent(ev);
    ASSERT_TRUE(Eventually([&] { return released == set; }));
    // The others checked the event and went back to sleep: one per set.
    for (size_t i = 0; i < waiters.size(); ++i) {
      if (!done[i]) {
        EXPECT_TRUE(waiters[i]->Blocked()) << i;
      }
    }
    // Read again after the others were seen asleep, so a second release by the same set would show
    // here.
    EXPECT_EQ(released, set);
  }
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);  // consumed by the last waiter
  for (auto& w : waiters) w->Join();
  CloseHandle(ev);
}

TEST(SyncEvent, PulseReleasesCurrentWaitersAndLeavesItReset) {
  HANDLE ev = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_TRUE(PulseEvent(ev));  // nobody waits: nothing remembered
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  std::atomic<int> released{0};
  {
    // Bounded waits: a pulse that misses a waiter fails the test, never hangs it.
    TestThread first([&] {
      if (WaitForSingleObject(ev, 10000) == WAIT_OBJECT_0) ++released;
    });
    TestThread second([&] {
      if (WaitForSingleObject(ev, 10000) == WAIT_OBJECT_0) ++released;
    });
    // Both wait now, so the pulse reaches both and the joins return.
    ASSERT_TRUE(first.Blocked());
    ASSERT_TRUE(second.Blocked());
    PulseEvent(ev);
  }
  // Leaving the block joined both threads, so the count is final and needs no polling.
  EXPECT_EQ(released, 2);
  // The event is manual-reset, yet the pulse has to leave it unset without a ResetEvent.
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  CloseHandle(ev);
}

TEST(SyncMutex, OwnerReentersOthersWait) {
  // Created as owned, so the count starts at 1 and the wait below makes it 2. Two releases
  // therefore free it and the third has to fail.
  HANDLE m = CreateMutexA(nullptr, TRUE, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // recursion 2
  std::atomic<DWORD> other{0xFFFF};
  // This needs another thread, since the owner's own poll would just enter once more. The zero
  // time-out keeps the join from waiting for a mutex that the joining thread holds.
  std::thread t([&] { other = WaitForSingleObject(m, 0); });
  t.join();
  EXPECT_EQ(other.load(), WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(ReleaseMutex(m));
  SetLastError(0);
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  std::thread t2([&] {
    other = WaitForSingleObject(m, 0);
    // Not releasing it from here would abandon it; release properly.
    ReleaseMutex(m);
  });
  t2.join();
  EXPECT_EQ(other.load(), WAIT_OBJECT_0);
  CloseHandle(m);
}

TEST(SyncMutex, AbandonedWhenTheOwnerEnds) {
  HANDLE m = CreateMutexA(nullptr, FALSE, nullptr);
  // A thread the layer did not start, and one it did.
  std::thread foreign([&] { WaitForSingleObject(m, INFINITE); });
  // The thread ends while it owns the mutex, and that is what abandons it.
  foreign.join();
  // WAIT_ABANDONED still hands over ownership, which is why the release below succeeds.
  EXPECT_EQ(WaitForSingleObject(m, 1000), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // abandonment reported once
  EXPECT_TRUE(ReleaseMutex(m));

  HANDLE t = CreateThread(
      nullptr, 0, [](LPVOID p) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(p), INFINITE); }, m, 0,
      nullptr);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  // The ended thread's handle stays signalled, so it can take part in a second wait together with
  // the mutex it abandoned.
  HANDLE both[2] = {t, m};
  // The result carries the index of the abandoned object: t is 0 and m is 1. The wait also takes
  // m, hence the release after it.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 1000), WAIT_ABANDONED_0 + 1);
  EXPECT_TRUE(ReleaseMutex(m));
  CloseHandle(t);
  CloseHandle(m);
}

TEST(SyncSemaphore, CountsAndLimits) {
  HANDLE s = CreateSemaphoreA(nullptr, 2, 3, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
  EXPECT_EQ(previous, 0);
  SetLastError(0);
  // The count is 2 here and 2 more would make 4, above the maximum of 3. The release is refused as
  // a whole, not cut down to fit: the next one still reports 2 as the previous count.
  EXPECT_FALSE(ReleaseSemaphore(s, 2, &previous));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
  EXPECT_TRUE(ReleaseSemaphore(s, 1, &previous));
  EXPECT_EQ(previous, 2);
  EXPECT_FALSE(ReleaseSemaphore(s, 0, nullptr));
  CloseHandle(s);

  // In turn: a maximum of zero, a negative start, a start above the maximum, a negative maximum.
  struct Bad {
    LONG initial, maximum;
  } bad[] = {{0, 0}, {-1, 3}, {4, 3}, {0, -5}};
  for (const Bad& b : bad) {
    SetLastError(0);
    EXPECT_EQ(CreateSemaphoreA(nullptr, b.initial, b.maximum, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(SyncWaitMultiple, AnyAndAll) {
  // Two auto-reset events and a semaphore with one unit: whatever a wait takes is gone afterwards,
  // so a later poll shows exactly what it took.
  HANDLE a = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE b = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE s = CreateSemaphoreA(nullptr, 1, 1, nullptr);
  HANDLE list[3] = {a, b, s};
  // Wait-any reports the lowest signalled index and takes only that one.
  EXPECT_EQ(WaitForMultipleObjects(3, list, FALSE, 0), WAIT_OBJECT_0 + 2);
  // Now indexes 1 and 2 are both ready. The first wait must report 1, and the second finds the
  // semaphore's unit untouched.
  SetEvent(b);
  ReleaseSemaphore(s, 1, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(3, list, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, list, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, list, FALSE, 0), WAIT_TIMEOUT);

  // Wait-all takes nothing until everything is signalled.
  SetEvent(a);
  ReleaseSemaphore(s, 1, nullptr);
  // Only b is missing. Had the failed wait taken a on the way, the poll of a below would time out.
  EXPECT_EQ(WaitForMultipleObjects(3, list, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);  // a was still set
  // The poll just consumed a, so it is set again; the semaphore still has its unit, and b alone
  // holds the waiter back.
  SetEvent(a);
  std::atomic<DWORD> result{0xFFFF};
  {
    TestThread waiter([&] { result = WaitForMultipleObjects(3, list, TRUE, 5000); });
    ASSERT_TRUE(waiter.Blocked());
    EXPECT_EQ(result.load(), 0xFFFFu);
    SetEvent(b);
  }
  EXPECT_EQ(result.load(), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(3, list, FALSE, 0), WAIT_TIMEOUT);  // all three taken

  // The same handle twice is an error for wait-all, not a time-out.
  HANDLE dup[2] = {a, a};
  SetLastError(0);
  EXPECT_EQ(WaitForMultipleObjects(2, dup, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // One bad handle fails the whole wait, even though a is a valid one.
  HANDLE bogus[2] = {a, reinterpret_cast<HANDLE>(0x7ff0)};
  SetLastError(0);
  EXPECT_EQ(WaitForMultipleObjects(2, bogus, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForMultipleObjects(0, list, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
  CloseHandle(a);
  CloseHandle(b);
  CloseHandle(s);
}

TEST(SyncNamed, OneNameSpaceInProcess) {
  const char* name = "tams-test-named-event";
  // A stale error value, to show that creating a new object resets it to ERROR_SUCCESS. A caller
  // can then tell new from existing by GetLastError alone, as both return a handle.
  SetLastError(123);
  HANDLE e1 = CreateEventA(nullptr, TRUE, FALSE, name);
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE e2 = CreateEventA(nullptr, FALSE, TRUE, name);  // flags of an existing one are ignored
  ASSERT_NE(e2, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // e2 is the same event as e1, still unset; had its initial TRUE counted, this wait would
  // succeed.
  EXPECT_EQ(WaitForSingleObject(e2, 0), WAIT_TIMEOUT);
  HANDLE e3 = OpenEventA(EVENT_ALL_ACCESS, FALSE, "Local\\tams-test-named-event");
  ASSERT_NE(e3, nullptr);
  SetEvent(e3);
  EXPECT_EQ(WaitForSingleObject(e1, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e1, 0), WAIT_OBJECT_0);  // manual reset, as created

  SetLastError(0);
  // Events, mutexes and semaphores share one set of names, so a name held by an event cannot be
  // given to another kind.
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, name), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(CreateSemaphoreA(nullptr, 1, 1, name), nullptr);

  CloseHandle(e1);
  CloseHandle(e2);
  CloseHandle(e3);
  // The name lives as long as a handle to it does; with all three closed, opening it finds
  // nothing.
  SetLastError(0);
  EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, name), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

namespace {

// Runs this test program again as a second process that probes the named
// mutex; its exit code says what it saw.
int RunProbe(const std::string& name, const char* mode) {
  testchild::ChildEnvironment env;
  env.Set("TAMS_MUTEX_PROBE", name).Set("TAMS_MUTEX_PROBE_MODE", mode);
  std::string filter = "--gtest_filter=SyncNamedMutexChild.Probe";
  // The link is followed in the new process before it changes its image, so it still names this
  // test program.
  char exe[] = "/proc/self/exe";
  char* argv[] = {exe, filter.data(), nullptr};
  pid_t pid;
  int rc = posix_spawn(&pid, exe, nullptr, nullptr, argv, env.Block());
  // The failure results are negative, so they cannot be mistaken for an exit code: -1 when the
  // start failed, -2 when the child did not exit normally.
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

}  // namespace

TEST(SyncNamedMutexChild, Probe) {
  const char* name = std::getenv("TAMS_MUTEX_PROBE");
  const char* mode = std::getenv("TAMS_MUTEX_PROBE_MODE");
  if (!name || !mode) GTEST_SKIP() << "runs only as the second process of SyncNamedMutex";
  // Answers are 10 and 11 for open (found, not found), and 20, 21 and 22 for create (existed, new,
  // failed). None is 0 or 1, the usual results of a test program, so a skipped or failed probe is
  // not taken for an answer.
  int code;
  if (std::string(mode) == "open") {
    code = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name) ? 10 : 11;
  } else {
    HANDLE h = CreateMutexA(nullptr, FALSE, name);
    code = !h ? 22 : (GetLastError() == ERROR_ALREADY_EXISTS ? 20 : 21);
  }
  // _exit does not flush stdio, so that is done here. Returning normally would let the test
  // framework choose the exit code.
  std::fflush(nullptr);
  _exit(code);
}

TEST(SyncNamedMutex, SeenFromAnotherProcess) {
  auto dir = std::filesystem::temp_directory_path() / ("tams-sync-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  // Copied because the setenv below may invalidate what getenv returned; afterwards the old
  // pointer is only tested for null.
  std::string saved = oldRuntime ? oldRuntime : "";
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  // The process id keeps parallel runs apart, and the last characters check that a name beyond
  // ASCII means the same in both processes.
  const std::string name = "QUILL-test-guard-" + std::to_string(getpid()) + "-中文";

  EXPECT_EQ(RunProbe(name, "open"), 11);  // nobody holds it yet
  HANDLE m = CreateMutexA(nullptr, FALSE, name.c_str());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(RunProbe(name, "open"), 10);
  EXPECT_EQ(RunProbe(name, "create"), 20);
  // A second handle keeps it alive; closing the last one releases it.
  HANDLE again = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str());
  ASSERT_NE(again, nullptr);
  CloseHandle(m);
  EXPECT_EQ(RunProbe(name, "create"), 20);
  CloseHandle(again);
  // The probe creates the mutex anew and ends without closing it; the next probe finds nothing, so
  // a process's end releases its handles too.
  EXPECT_EQ(RunProbe(name, "create"), 21);
  EXPECT_EQ(RunProbe(name, "open"), 11);

  if (oldRuntime)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(dir);
}

TEST(SyncCriticalSection, ReentrantAndExclusive) {
  CRITICAL_SECTION cs;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&cs, 0));
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  EXPECT_EQ(cs.RecursionCount, 2);
  std::atomic<BOOL> otherGot{TRUE};
  // Try, not Enter: the main thread holds the section while it joins, so a blocking call would
  // never return.
  std::thread t([&] { otherGot = TryEnterCriticalSection(&cs); });
  t.join();
  EXPECT_FALSE(otherGot);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  // The owner is cleared only by the leave that matches the first enter.
  EXPECT_EQ(cs.OwningThread, nullptr);

  long counter = 0;
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i)
    workers.emplace_back([&] {
      for (int k = 0; k < 5000; ++k) {
        // Entered twice so that the inner leave is tested under contention: if it already freed
        // the section, increments of the plain counter could be lost and the sum fall short of 4 *
        // 5000.
        EnterCriticalSection(&cs);
        EnterCriticalSection(&cs);
        ++counter;
        LeaveCriticalSection(&cs);
        LeaveCriticalSection(&cs);
      }
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(counter, 20000);
  DeleteCriticalSection(&cs);
}
