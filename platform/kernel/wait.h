// Waiting: WaitForSingleObject, WaitForMultipleObjects, Sleep, and the
// mechanism under them.
//
// Every waitable kernel object (event, mutex, semaphore, thread, and later a
// thread's message queue) derives from Waitable. Their state is guarded by one
// process-wide wait lock, which makes wait-all atomic and keeps signalling
// simple; the layer has a handful of threads, so one lock costs nothing. A
// blocked thread registers a Waiter with each object it waits on; an object
// that becomes signalled wakes its waiters, which re-check under the lock.
// Time-outs are ClockDeadlines: on the fake clock a waiter sleeps until a clock
// change wakes it (never on real time), on the real clock until the deadline.
//
// A new wakeup source (the window manager's message queue) is one more
// Waitable: IsSignaled says whether input is there for the waiting thread, and
// the queue calls WakeWaiters (under WaitLock) when input arrives.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/handles.h"

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_IO_COMPLETION 0x000000C0u
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define MAXIMUM_WAIT_OBJECTS 64
#define STATUS_WAIT_0 ((DWORD)0x00000000L)
#define STATUS_ABANDONED_WAIT_0 ((DWORD)0x00000080L)
#define STATUS_TIMEOUT ((DWORD)0x00000102L)

namespace platform {

struct Waiter;

// The lock that guards the state of every Waitable.
std::mutex& WaitLock();

class Waitable : public KernelObject {
 public:
  ~Waitable() override;
  // Under WaitLock: whether a wait by thread `threadId` is satisfied now.
  virtual bool IsSignaled(DWORD threadId) const = 0;
  // Under WaitLock, only after IsSignaled returned true: takes the object for
  // the thread (resets an auto-reset event, counts a semaphore down, makes a
  // mutex owned). True when the thread got an abandoned mutex.
  virtual bool Acquire(DWORD threadId) = 0;

  // Under WaitLock: wakes every thread waiting on this object so it re-checks.
  void WakeWaiters();
  // Under WaitLock: satisfies threads blocked in a wait-any on this object
  // without the object staying signalled (PulseEvent); all of them or the
  // first. Returns how many were released.
  int PulseWaiters(bool all);

 private:
  friend DWORD WaitForWaitables(Waitable* const* objects, DWORD count, bool waitAll,
                                ClockDeadline deadline);
  std::vector<Waiter*> waiters_;
};

// The general wait of the calling thread on `count` objects (0 to
// MAXIMUM_WAIT_OBJECTS; the caller keeps them alive). Returns WAIT_OBJECT_0+i
// or WAIT_ABANDONED_0+i (for wait-all the index of the first abandoned mutex,
// or 0), or WAIT_TIMEOUT. With no objects it simply sleeps to the deadline.
DWORD WaitForWaitables(Waitable* const* objects, DWORD count, bool waitAll, ClockDeadline deadline);

// The waitable object behind a handle (including the pseudo handles of the
// current thread and process), or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<Waitable> LookupWaitable(HANDLE h);

// ---- For tests ----
// Whether thread `threadId` is blocked in one of the layer's waits (Sleep,
// WaitFor..., a message wait): nothing it waits for was there, and it sleeps
// until an object is signalled or the clock passes its deadline. A thread
// woken to check again (a clock change, a signal taken by another) counts
// as blocked only once it has checked and gone back to sleep. Tests ask this
// instead of sleeping on real time for "the other thread waits now".
bool IsThreadBlocked(DWORD threadId);
// Returns true as soon as thread `threadId` is blocked so; false when it was
// not within `realTimeoutMs` of real time (a guard against a test hanging,
// never a pause).
bool WaitUntilThreadBlocked(DWORD threadId, DWORD realTimeoutMs = 20000);

}  // namespace platform

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable);
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);
DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                               DWORD dwMilliseconds, BOOL bAlertable);
// Sleeps on the layer's clock; Sleep(0) yields the processor. No
// asynchronous procedure calls exist, so SleepEx always returns 0.
void Sleep(DWORD dwMilliseconds);
DWORD SleepEx(DWORD dwMilliseconds, BOOL bAlertable);
