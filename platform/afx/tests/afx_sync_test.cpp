/*
 * Runs the synchronisation wrappers and the thread-local and process-local holders against real
 * threads and kernel waits. The lock tests take an object through a lock wrapper, check its state
 * with a zero-timeout wait, then let scope exit release it and check again. The holder test uses a
 * destruction counter shared by the instances, so it compares against a count taken beforehand.
 * Order matters throughout, because each wait that succeeds can consume the signal the next one
 * sees.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_sync.h"
#include "platform/afx/afx_tls.h"
#include "platform/kernel/thread.h"

TEST(AfxSync, SingleLockUnlocksOnDestruction) {
  CMutex mutex;
  {
    CSingleLock lock(&mutex, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    std::atomic<BOOL> other{TRUE};
    // The probe needs a second thread: a mutex can be taken again by its owner, so a probe here
    // would succeed even while locked.
    std::thread t([&] {
      CSingleLock probe(&mutex);
      other = probe.Lock(0);
    });
    t.join();
    EXPECT_FALSE(other);
  }
  std::atomic<BOOL> after{FALSE};
  std::thread t([&] {
    CSingleLock probe(&mutex);
    after = probe.Lock(0);
  });
  t.join();
  EXPECT_TRUE(after);

  CCriticalSection cs;
  {
    CSingleLock a(&cs, TRUE);
    CSingleLock b(&cs, TRUE);  // re-entrant on the owning thread
    EXPECT_TRUE(b.IsLocked());
    EXPECT_TRUE(b.Unlock());
    EXPECT_FALSE(b.IsLocked());
  }
  EXPECT_TRUE(TryEnterCriticalSection(cs));
  LeaveCriticalSection(cs);
  EXPECT_TRUE(cs.IsKindOf(RUNTIME_CLASS(CSyncObject)));
}

TEST(AfxSync, EventSemaphoreAndMultiLock) {
  CEvent manual(FALSE, TRUE);
  CEvent autoReset;
  CSemaphore sem(1, 2);
  CSyncObject* objects[3] = {&manual, &autoReset, &sem};
  {
    CMultiLock multi(objects, 3);
    // Only the semaphore is signalled, so wait-any answers index 2 and its count drops from 1 to
    // 0.
    EXPECT_EQ(multi.Lock(0, FALSE), WAIT_OBJECT_0 + 2);
    EXPECT_TRUE(multi.IsLocked(2));
    EXPECT_FALSE(multi.IsLocked(0));
    LONG previous = -1;
    EXPECT_TRUE(multi.Unlock(1, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(multi.IsLocked(2));
    // Both events are unsignalled, so wait-all times out and takes nothing; the semaphore keeps
    // its count of 1 for the next wait.
    EXPECT_EQ(multi.Lock(0, TRUE), WAIT_TIMEOUT);
    manual.SetEvent();
    autoReset.SetEvent();
    EXPECT_EQ(multi.Lock(0, TRUE), WAIT_OBJECT_0);
    for (DWORD i = 0; i < 3; ++i) EXPECT_TRUE(multi.IsLocked(i));
  }
  // The destructor gave the semaphore back; the auto-reset event was taken.
  LONG previous = -1;
  EXPECT_TRUE(sem.Unlock(1, &previous));
  EXPECT_EQ(previous, 1);
  CSingleLock ev(&autoReset);
  EXPECT_FALSE(ev.Lock(0));
  // A manual-reset event stays signalled after a successful wait, so it must be reset before the
  // probe below can fail.
  manual.ResetEvent();
  CSingleLock m(&manual);
  EXPECT_FALSE(m.Lock(0));

  // An impossible semaphore is a resource failure.
  bool thrown = false;
  try {
    CSemaphore bad(5, 1);
  } catch (CResourceException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
}

namespace {

struct PerThread : CNoTrackObject {
  int value;  // starts at zero: the holder's allocation is zero-filled
  ~PerThread() override { ++destroyed; }
  static std::atomic<int> destroyed;
};
std::atomic<int> PerThread::destroyed{0};

THREAD_LOCAL(PerThread, g_perThread)
PROCESS_LOCAL(PerThread, g_perProcess)

}  // namespace

TEST(AfxTls, ThreadLocalObjectsAreDeletedWithTheirThread) {
  g_perThread->value = 7;
  PerThread* mine = g_perThread;
  int before = PerThread::destroyed;
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        // A new thread has none until it asks, then one of its own, zero-filled.
        if (g_perThread.GetDataNA() != nullptr) return 1;
        if (g_perThread->value != 0) return 2;
        g_perThread->value = 9;
        return static_cast<DWORD>(g_perThread->value);
      },
      nullptr, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  CloseHandle(t);
  EXPECT_EQ(code, 9u);
  // The thread's object was deleted as the thread ended (its thread-local
  // clean-up runs just after the handle is signalled).
  for (int i = 0; i < 200 && PerThread::destroyed == before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(PerThread::destroyed, before + 1);
  EXPECT_EQ(g_perThread.GetData(), mine);
  EXPECT_EQ(mine->value, 7);

  PerThread* shared = g_perProcess;
  std::atomic<PerThread*> seen{nullptr};
  std::thread other([&] { seen = g_perProcess.GetData(); });
  other.join();
  EXPECT_EQ(seen.load(), shared);
}
