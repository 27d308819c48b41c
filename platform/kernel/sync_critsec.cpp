#include <pthread.h>

#include <atomic>

#include "platform/kernel/sync.h"
#include "platform/kernel/thread.h"

namespace {

// The lock lives outside the structure so the structure may be copied or
// zero-initialised like the platform's; a zeroed one gets its lock on first
// use.
pthread_mutex_t* LockOf(LPCRITICAL_SECTION cs) {
  auto* slot = reinterpret_cast<std::atomic<pthread_mutex_t*>*>(&cs->DebugInfo);
  pthread_mutex_t* m = slot->load(std::memory_order_acquire);
  if (m) return m;
  auto* fresh = new pthread_mutex_t;
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(fresh, &attr);
  pthread_mutexattr_destroy(&attr);
  if (slot->compare_exchange_strong(m, fresh, std::memory_order_acq_rel)) return fresh;
  pthread_mutex_destroy(fresh);
  delete fresh;
  return m;
}

HANDLE AsOwner(DWORD tid) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(tid)); }

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
  InitializeCriticalSectionAndSpinCount(lpCriticalSection, 0);
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD dwSpinCount) {
  if (!cs) return FALSE;
  cs->DebugInfo = nullptr;
  cs->LockCount = -1;
  cs->RecursionCount = 0;
  cs->OwningThread = nullptr;
  cs->LockSemaphore = nullptr;
  cs->SpinCount = dwSpinCount;
  LockOf(cs);
  return TRUE;
}

DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION cs, DWORD dwSpinCount) {
  DWORD previous = static_cast<DWORD>(cs->SpinCount);
  cs->SpinCount = dwSpinCount;
  return previous;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  pthread_mutex_lock(LockOf(cs));
  cs->OwningThread = AsOwner(GetCurrentThreadId());
  ++cs->RecursionCount;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  if (pthread_mutex_trylock(LockOf(cs)) != 0) return FALSE;
  cs->OwningThread = AsOwner(GetCurrentThreadId());
  ++cs->RecursionCount;
  return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  // Leaving a section the thread does not hold is a caller's fault; it is
  // ignored rather than corrupting the owner's state.
  if (cs->OwningThread != AsOwner(GetCurrentThreadId()) || cs->RecursionCount <= 0) return;
  if (--cs->RecursionCount == 0) cs->OwningThread = nullptr;
  pthread_mutex_unlock(LockOf(cs));
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (!cs) return;
  auto* slot = reinterpret_cast<std::atomic<pthread_mutex_t*>*>(&cs->DebugInfo);
  pthread_mutex_t* m = slot->exchange(nullptr, std::memory_order_acq_rel);
  if (m) {
    pthread_mutex_destroy(m);
    delete m;
  }
  cs->RecursionCount = 0;
  cs->OwningThread = nullptr;
}
