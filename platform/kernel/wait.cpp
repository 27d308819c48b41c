// Compiled alone: file-local names it shares with another file of its folder.
#include "platform/kernel/wait.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "platform/kernel/thread_object.h"

namespace platform {

// One blocked call of WaitForWaitables. It lives on that call's stack and is taken out of each
// list it was put in before the call returns, so the raw pointers in the lists stay valid as long
// as the lock is respected.
struct Waiter {
  std::condition_variable cv;
  DWORD threadId = 0;
  // Asleep on cv, not yet woken to re-check (read by the tests' query).
  bool sleeping = false;
  Waitable* const* objects = nullptr;
  DWORD count = 0;
  bool waitAll = false;
  int pulsed = -1;  // index handed over by PulseWaiters

  // Under the wait lock.
  void Wake() {
    // Cleared before the thread has run again, so the tests' query does not count a woken thread
    // as blocked while it still has to re-check.
    sleeping = false;
    cv.notify_one();
  }
};

namespace {

struct WaitState {
  std::mutex lock;
  std::vector<Waiter*> active;  // every blocked waiter, for clock changes
  std::condition_variable blocked;  // a waiter went to sleep (for tests)
};

bool IsBlockedLocked(const WaitState& s, DWORD threadId) {
  return std::any_of(s.active.begin(), s.active.end(),
                     [threadId](const Waiter* w) { return w->threadId == threadId && w->sleeping; });
}

WaitState& State() {
  // Allocated once and not deleted, so the lock and the list still exist for threads that wait
  // during process exit.
  static WaitState* s = new WaitState;
  return *s;
}

// A clock change may move any deadline into the past: every blocked waiter
// re-checks.
void InstallClockListener() {
  static std::once_flag once;
  // The listener takes the wait lock itself, so it must not run on a thread that already holds it:
  // std::mutex is not recursive.
  std::call_once(once, [] {
    AddClockListener([] {
      WaitState& s = State();
      std::lock_guard<std::mutex> g(s.lock);
      for (Waiter* w : s.active) w->Wake();
    });
  });
}

// The current process's pseudo-handle object: running, so never signalled.
class ProcessObject : public Waitable {
 public:
  bool IsSignaled(DWORD) const override { return false; }
  bool Acquire(DWORD) override { return false; }
};

// Tries to end a wait without blocking, with the wait lock held; *result is written only when this
// returns true. With a count of 0 it returns false, so a wait without objects ends at its
// deadline.
bool TrySatisfy(Waitable* const* objects, DWORD count, bool waitAll, DWORD tid, DWORD* result) {
  if (count == 0) return false;
  if (waitAll) {
    // Nothing is acquired until all objects are found signalled, so a wait-all that cannot finish
    // leaves them untouched.
    for (DWORD i = 0; i < count; ++i)
      if (!objects[i]->IsSignaled(tid)) return false;
    DWORD abandoned = count;
    // Acquire stands left of && so that it runs for each object even after an abandoned one was
    // found. If objects 1 and 2 are abandoned, abandoned stays 1 and the result is 0x80 + 1 =
    // 0x81.
    for (DWORD i = 0; i < count; ++i)
      if (objects[i]->Acquire(tid) && abandoned == count) abandoned = i;
    *result = abandoned == count ? WAIT_OBJECT_0 : WAIT_ABANDONED_0 + abandoned;
    return true;
  }
  // The lowest signalled index wins, and no other object is acquired.
  for (DWORD i = 0; i < count; ++i) {
    if (objects[i]->IsSignaled(tid)) {
      *result = objects[i]->Acquire(tid) ? WAIT_ABANDONED_0 + i : WAIT_OBJECT_0 + i;
      return true;
    }
  }
  return false;
}

}  // namespace

std::mutex& WaitLock() { return State().lock; }

Waitable::~Waitable() = default;

void Waitable::WakeWaiters() {
  for (Waiter* w : waiters_) w->Wake();
}

int Waitable::PulseWaiters(bool all) {
  int released = 0;
  for (Waiter* w : waiters_) {
    // A wait-all cannot be met by one pulse. A waiter already holding a pulse is passed over, so
    // the next pulse goes to another thread, and an object listed twice by one waiter releases it
    // once.
    if (w->waitAll || w->pulsed >= 0) continue;
    for (DWORD i = 0; i < w->count; ++i) {
      if (w->objects[i] == this) {
        // The index is stored for the waiter because the object need not be signalled any more
        // when the woken thread gets the lock.
        w->pulsed = static_cast<int>(i);
        break;
      }
    }
    w->Wake();
    ++released;
    if (!all) break;
  }
  return released;
}

DWORD WaitForWaitables(Waitable* const* objects, DWORD count, bool waitAll, ClockDeadline deadline) {
  InstallClockListener();
  const DWORD tid = GetCurrentThreadId();
  WaitState& s = State();
  std::unique_lock<std::mutex> lk(s.lock);
  DWORD result = WAIT_TIMEOUT;
  // Tested before the deadline, so a time-out of 0 still takes an object that is signalled.
  if (TrySatisfy(objects, count, waitAll, tid, &result)) return result;
  if (deadline.Expired()) return WAIT_TIMEOUT;

  Waiter w;
  w.threadId = tid;
  w.objects = objects;
  w.count = count;
  w.waitAll = waitAll;
  // Registered under the same hold of the lock as the failed test above, so no signal can fall
  // between the two.
  for (DWORD i = 0; i < count; ++i) objects[i]->waiters_.push_back(&w);
  s.active.push_back(&w);
  for (;;) {
    w.sleeping = true;
    s.blocked.notify_all();
    if (deadline.IsInfinite() || IsFakeClock()) {
      // No real time-out here: an infinite wait has none, and on the fake clock the listener wakes
      // the waiter to look at its deadline again.
      w.cv.wait(lk);
    } else {
      uint64_t left = deadline.Remaining();
      if (left > 0) w.cv.wait_for(lk, std::chrono::milliseconds(left));
    }
    // A time-out or a spurious wake-up does not pass through Wake, so the flag is cleared here
    // too.
    w.sleeping = false;
    // The pulse comes first: it has already released this thread, whatever state the objects are
    // in now.
    if (w.pulsed >= 0) {
      result = WAIT_OBJECT_0 + static_cast<DWORD>(w.pulsed);
      break;
    }
    if (TrySatisfy(objects, count, waitAll, tid, &result)) break;
    if (deadline.Expired()) {
      result = WAIT_TIMEOUT;
      break;
    }
  }
  for (DWORD i = 0; i < count; ++i) {
    auto& list = objects[i]->waiters_;
    // Removes all entries of this waiter, so an object listed twice in a wait-any keeps no pointer
    // to the dead stack frame.
    list.erase(std::remove(list.begin(), list.end(), &w), list.end());
  }
  s.active.erase(std::remove(s.active.begin(), s.active.end(), &w), s.active.end());
  return result;
}

bool IsThreadBlocked(DWORD threadId) {
  WaitState& s = State();
  std::lock_guard<std::mutex> g(s.lock);
  return IsBlockedLocked(s, threadId);
}

bool WaitUntilThreadBlocked(DWORD threadId, DWORD realTimeoutMs) {
  WaitState& s = State();
  std::unique_lock<std::mutex> lk(s.lock);
  return s.blocked.wait_for(lk, std::chrono::milliseconds(realTimeoutMs),
                            [&] { return IsBlockedLocked(s, threadId); });
}

std::shared_ptr<Waitable> LookupWaitable(HANDLE h) {
  if (h == GetCurrentThread()) return CurrentThreadObject();
  if (h == GetCurrentProcess()) {
    static auto* process = new std::shared_ptr<Waitable>(std::make_shared<ProcessObject>());
    return *process;
  }
  return LookupHandleAs<Waitable>(h);
}

}  // namespace platform

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  // The shared pointer is held until the wait returns, since WaitForWaitables works on raw
  // pointers.
  auto obj = platform::LookupWaitable(hHandle);
  if (!obj) return WAIT_FAILED;
  platform::Waitable* list[1] = {obj.get()};
  return platform::WaitForWaitables(list, 1, false, platform::ClockDeadline::After(dwMilliseconds));
}

DWORD WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL) {
  return WaitForSingleObject(hHandle, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // Owns the objects that list points to for the length of the wait.
  std::vector<std::shared_ptr<platform::Waitable>> keep;
  std::vector<platform::Waitable*> list;
  for (DWORD i = 0; i < nCount; ++i) {
    auto obj = platform::LookupWaitable(lpHandles[i]);
    if (!obj) return WAIT_FAILED;
    // The same object twice cannot be taken atomically by a wait-all.
    if (bWaitAll && std::find(list.begin(), list.end(), obj.get()) != list.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return WAIT_FAILED;
    }
    list.push_back(obj.get());
    keep.push_back(std::move(obj));
  }
  return platform::WaitForWaitables(list.data(), nCount, bWaitAll != FALSE,
                                    platform::ClockDeadline::After(dwMilliseconds));
}

DWORD WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                               DWORD dwMilliseconds, BOOL) {
  return WaitForMultipleObjects(nCount, lpHandles, bWaitAll, dwMilliseconds);
}

void Sleep(DWORD dwMilliseconds) {
  if (dwMilliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  platform::WaitForWaitables(nullptr, 0, false, platform::ClockDeadline::After(dwMilliseconds));
}

DWORD SleepEx(DWORD dwMilliseconds, BOOL) {
  Sleep(dwMilliseconds);
  return 0;
}
