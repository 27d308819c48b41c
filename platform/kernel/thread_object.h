// The kernel object behind a thread handle, shared by the thread and wait code.
#pragma once

#include <functional>
#include <vector>

#include "platform/kernel/thread.h"
#include "platform/kernel/wait.h"

namespace platform {

class ThreadObject : public Waitable {
 public:
  explicit ThreadObject(DWORD id) : id(id) {}
  bool IsSignaled(DWORD) const override { return finished; }
  bool Acquire(DWORD) override { return false; }

  const DWORD id;
  // Guarded by WaitLock.
  bool started = false;
  bool finished = false;
  DWORD exitCode = STILL_ACTIVE;
  DWORD suspendCount = 0;
  int priority = THREAD_PRIORITY_NORMAL;
  // Set for threads the layer creates; cleared once the thread started.
  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID parameter = nullptr;
  SIZE_T stackSize = 0;
  // For _beginthread: the handle that closes itself when the thread ends.
  HANDLE selfClosingHandle = nullptr;
};

}  // namespace platform
