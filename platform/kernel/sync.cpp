/*
 * Creates, opens and signals events, mutexes and semaphores. A Create call with a name searches
 * one table under its lock, reuses a live object of the same kind or makes one, and returns a
 * handle; without a name it skips the table. The signalling calls turn a handle back into a shared
 * object, change its state under WaitLock and wake its waiters. Owned mutexes are also kept in a
 * set, so that a thread's end can free what it still holds. Named mutexes add a presence lock,
 * which lets other processes see that the name is in use.
 */
#include "platform/kernel/sync.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <unordered_set>

#include "platform/kernel/sync_objects.h"
#include "platform/kernel/thread.h"

namespace platform {
namespace {

// Named objects of this process. Entries are weak: an object leaves the name
// space when its last handle is closed.
struct NameTable {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<Waitable>> objects;
};

NameTable& Names() {
  // Allocated once and not deleted, so the table stays usable for code that still runs while
  // static objects are destroyed at exit.
  static NameTable* t = new NameTable;
  return *t;
}

// Mutexes currently owned by some thread, for abandonment. Under WaitLock.
std::unordered_set<MutexObject*>& OwnedMutexes() {
  static auto* s = new std::unordered_set<MutexObject*>;
  return *s;
}

enum class Lookup { kCreated, kExisted, kWrongType };

// Finds the named object of type T, or makes one with `make` and enters it.
// The handle is allocated here too, so the object is never unreferenced
// between lookup and use.
template <class T, class Make>
HANDLE CreateNamed(const char* rawName, Make make, Lookup* outcome, std::shared_ptr<T>* made) {
  *outcome = Lookup::kCreated;
  std::string name = NormalizeObjectName(rawName);
  NameTable& t = Names();
  // Held until the handle exists, so two threads creating the same name cannot both miss and make
  // two objects. `make` runs under this lock too and must not come back to the name table.
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.objects.find(name);
  if (it != t.objects.end()) {
    // An expired entry counts as absent: the code falls through, makes a new object and overwrites
    // the entry below.
    if (auto existing = it->second.lock()) {
      auto typed = std::dynamic_pointer_cast<T>(existing);
      if (!typed) {
        *outcome = Lookup::kWrongType;
        return nullptr;
      }
      *outcome = Lookup::kExisted;
      return AllocHandle(std::move(typed));
    }
  }
  std::shared_ptr<T> obj = make(name);
  // `make` may refuse by returning null. Nothing is entered then, and the outcome stays kCreated,
  // so callers have to test the handle as well.
  if (!obj) return nullptr;
  t.objects[name] = obj;
  *outcome = Lookup::kCreated;
  if (made) *made = obj;
  return AllocHandle(std::move(obj));
}

template <class T>
HANDLE OpenNamed(const char* rawName) {
  if (!rawName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string name = NormalizeObjectName(rawName);
  NameTable& t = Names();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.objects.find(name);
  if (it != t.objects.end()) {
    if (auto existing = it->second.lock()) {
      auto typed = std::dynamic_pointer_cast<T>(existing);
      if (!typed) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      return AllocHandle(std::move(typed));
    }
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

// Common tail of the Create functions: the platform's last-error contract.
HANDLE Finish(HANDLE h, Lookup outcome) {
  // Tested before the null handle, because a kind mismatch also yields null but needs its own
  // error code.
  if (outcome == Lookup::kWrongType) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!h) return nullptr;
  // Success writes the last error too. Callers detect an existing object through it, so a stale
  // value would mislead them.
  SetLastError(outcome == Lookup::kExisted ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

}  // namespace

std::string NormalizeObjectName(const char* name) {
  std::string s = name ? name : "";
  // The prefix counts only at position 0 and one is removed at most: "Global\app" gives "app",
  // while "Local\Global\app" gives "Global\app".
  if (s.rfind("Local\\", 0) == 0) return s.substr(6);
  if (s.rfind("Global\\", 0) == 0) return s.substr(7);
  return s;
}

MutexObject::~MutexObject() {
  {
    // The set holds raw pointers, so the object must leave it before its memory goes. Since this
    // takes WaitLock, the last reference to a mutex must not be dropped by code already holding
    // that lock.
    std::lock_guard<std::mutex> g(WaitLock());
    OwnedMutexes().erase(this);
  }
  if (presenceFd >= 0) close(presenceFd);
}

// Takes the mutex for the thread and returns true if its previous owner ended while holding it.
// The caller holds WaitLock and has checked that the mutex is free or already owned by this
// thread. Two acquires by thread 7 give owner 7 and recursion 2, so two releases are needed.
bool MutexObject::Acquire(DWORD tid) {
  if (owner == tid) {
    ++recursion;
    return false;
  }
  owner = tid;
  recursion = 1;
  OwnedMutexes().insert(this);
  // Read and cleared together, so only the first acquirer after an abandonment is told of it.
  bool wasAbandoned = abandoned;
  abandoned = false;
  return wasAbandoned;
}

void AbandonMutexesOf(DWORD threadId) {
  std::lock_guard<std::mutex> g(WaitLock());
  auto& owned = OwnedMutexes();
  for (auto it = owned.begin(); it != owned.end();) {
    MutexObject* m = *it;
    if (m->owner == threadId) {
      // The state is cleared before the wake, because IsSignaled lets other threads in only when
      // the owner is 0. All recursion levels are dropped at once.
      m->owner = 0;
      m->recursion = 0;
      m->abandoned = true;
      m->WakeWaiters();
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      it = owned.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform

using platform::EventObject;
using platform::MutexObject;
using platform::SemaphoreObject;

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName) {
  if (!lpName || !*lpName) {
    SetLastError(ERROR_SUCCESS);
    return platform::AllocHandle(std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE));
  }
  platform::Lookup outcome;
  HANDLE h = platform::CreateNamed<EventObject>(
      lpName,
      [&](const std::string&) {
        // Runs only when the name is new; for an existing event both state arguments are ignored.
        return std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE);
      },
      &outcome, nullptr);
  return platform::Finish(h, outcome);
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR lpName) { return platform::OpenNamed<EventObject>(lpName); }

BOOL SetEvent(HANDLE hEvent) {
  auto e = platform::LookupHandleAs<EventObject>(hEvent);
  if (!e) return FALSE;
  std::lock_guard<std::mutex> g(platform::WaitLock());
  // Set before the wake and under the same lock. With nobody waiting the event stays signaled for
  // a later wait.
  e->signaled = true;
  e->WakeWaiters();
  return TRUE;
}

BOOL ResetEvent(HANDLE hEvent) {
  auto e = platform::LookupHandleAs<EventObject>(hEvent);
  if (!e) return FALSE;
  std::lock_guard<std::mutex> g(platform::WaitLock());
  e->signaled = false;
  return TRUE;
}

BOOL PulseEvent(HANDLE hEvent) {
  auto e = platform::LookupHandleAs<EventObject>(hEvent);
  if (!e) return FALSE;
  std::lock_guard<std::mutex> g(platform::WaitLock());
  e->PulseWaiters(e->manual);
  e->signaled = false;
  return TRUE;
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
  const DWORD self = GetCurrentThreadId();
  auto own = [&](const std::shared_ptr<MutexObject>& m) {
    if (!bInitialOwner) return;
    std::lock_guard<std::mutex> g(platform::WaitLock());
    m->Acquire(self);
  };
  if (!lpName || !*lpName) {
    auto m = std::make_shared<MutexObject>();
    // No other thread can know this mutex before its handle is returned, so the creator gets it
    // uncontended.
    own(m);
    SetLastError(ERROR_SUCCESS);
    return platform::AllocHandle(std::move(m));
  }
  bool heldElsewhere = false;
  platform::Lookup outcome;
  std::shared_ptr<MutexObject> made;
  HANDLE h = platform::CreateNamed<MutexObject>(
      lpName,
      [&](const std::string& name) {
        auto m = std::make_shared<MutexObject>();
        // A result of -1 is accepted: the mutex then works inside this process but is not
        // announced to others.
        m->presenceFd = platform::AcquirePresenceLock(name, false, &heldElsewhere);
        return m;
      },
      &outcome, &made);
  // The object is new here but the name is in use in another process, so the caller must see
  // ERROR_ALREADY_EXISTS.
  if (outcome == platform::Lookup::kCreated && heldElsewhere) outcome = platform::Lookup::kExisted;
  // Initial ownership only for the creator; another process's mutex is not
  // owned across processes, so there it is not taken either.
  if (made && outcome == platform::Lookup::kCreated) own(made);
  return platform::Finish(h, outcome);
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR lpName) {
  if (!lpName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE h = platform::OpenNamed<MutexObject>(lpName);
  // Only a name not found goes on to the other processes; a kind mismatch or another failure is
  // final.
  if (h || GetLastError() != ERROR_FILE_NOT_FOUND) return h;
  // Not in this process: another process may hold it.
  bool heldElsewhere = false;
  platform::Lookup outcome;
  h = platform::CreateNamed<MutexObject>(
      lpName,
      [&](const std::string& name) -> std::shared_ptr<MutexObject> {
        int fd = platform::AcquirePresenceLock(name, true, &heldElsewhere);
        // No descriptor means no other process holds the name, so no object is made and the open
        // fails.
        if (fd < 0) return nullptr;
        auto m = std::make_shared<MutexObject>();
        m->presenceFd = fd;
        return m;
      },
      &outcome, nullptr);
  if (!h && outcome != platform::Lookup::kWrongType) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // Another thread may have entered the name with another kind since the first lookup.
  if (outcome == platform::Lookup::kWrongType) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return h;
}

BOOL ReleaseMutex(HANDLE hMutex) {
  auto m = platform::LookupHandleAs<MutexObject>(hMutex);
  if (!m) return FALSE;
  const DWORD self = GetCurrentThreadId();
  // Declared after `m`, so the lock is released before that reference goes. Were it the last one,
  // the mutex destructor would need WaitLock again.
  std::lock_guard<std::mutex> g(platform::WaitLock());
  if (m->owner != self) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  // Inner releases only lower the count; the last one gives up ownership and wakes waiters.
  if (--m->recursion == 0) {
    m->owner = 0;
    platform::OwnedMutexes().erase(m.get());
    m->WakeWaiters();
  }
  return TRUE;
}

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount, LPCSTR lpName) {
  // Checked before the name lookup, so bad counts fail even if the semaphore already exists.
  if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!lpName || !*lpName) {
    SetLastError(ERROR_SUCCESS);
    return platform::AllocHandle(std::make_shared<SemaphoreObject>(lInitialCount, lMaximumCount));
  }
  platform::Lookup outcome;
  HANDLE h = platform::CreateNamed<SemaphoreObject>(
      lpName,
      [&](const std::string&) { return std::make_shared<SemaphoreObject>(lInitialCount, lMaximumCount); },
      &outcome, nullptr);
  return platform::Finish(h, outcome);
}

HANDLE OpenSemaphoreA(DWORD, BOOL, LPCSTR lpName) { return platform::OpenNamed<SemaphoreObject>(lpName); }

BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
  auto s = platform::LookupHandleAs<SemaphoreObject>(hSemaphore);
  if (!s) return FALSE;
  if (lReleaseCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(platform::WaitLock());
  // Comparing with the free room avoids overflow in an addition. With count 2 and maximum 5,
  // releasing 3 succeeds, while releasing 4 fails and changes nothing.
  if (lReleaseCount > s->maximum - s->count) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  if (lpPreviousCount) *lpPreviousCount = s->count;
  s->count += lReleaseCount;
  s->WakeWaiters();
  return TRUE;
}
