// The kernel objects behind event, mutex and semaphore handles, and the
// name space of named objects. Their state is guarded by WaitLock.
#pragma once

#include <memory>
#include <string>

#include "platform/kernel/sync.h"

namespace platform {

class EventObject : public Waitable {
 public:
  EventObject(bool manual, bool signaled) : manual(manual), signaled(signaled) {}
  bool IsSignaled(DWORD) const override { return signaled; }
  bool Acquire(DWORD) override {
    if (!manual) signaled = false;
    return false;
  }
  const bool manual;
  bool signaled;
};

class MutexObject : public Waitable {
 public:
  ~MutexObject() override;
  bool IsSignaled(DWORD tid) const override { return owner == 0 || owner == tid; }
  bool Acquire(DWORD tid) override;
  DWORD owner = 0;
  DWORD recursion = 0;
  bool abandoned = false;
  int presenceFd = -1;  // the cross-process lock of a named mutex
};

class SemaphoreObject : public Waitable {
 public:
  SemaphoreObject(LONG count, LONG maximum) : count(count), maximum(maximum) {}
  bool IsSignaled(DWORD) const override { return count > 0; }
  bool Acquire(DWORD) override {
    --count;
    return false;
  }
  LONG count;
  const LONG maximum;
};

// The canonical form of an object name ("Local\" and "Global\" dropped).
std::string NormalizeObjectName(const char* name);

// The cross-process presence lock of a named mutex. With openOnly, the lock
// is taken only when another process holds it already. Returns the lock's
// file descriptor (or -1: no lock taken, or lock files unavailable) and tells
// whether another process held it.
int AcquirePresenceLock(const std::string& name, bool openOnly, bool* heldElsewhere);

}  // namespace platform
