// Kernel object handles: files, find handles, events, mutexes, semaphores,
// threads, processes, snapshots. One process-wide table maps HANDLE values to
// reference-counted objects; CloseHandle drops the table's reference, so an
// object a thread is still using (a waited-on event, say) lives until it is
// done with it.
#pragma once

#include <memory>

#include "platform/base/error.h"
#include "platform/base/wintypes.h"

namespace platform {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Called when the handle is closed through CloseHandle; a file flushes here.
  virtual BOOL OnClose() { return TRUE; }
};

// Registers an object and returns its new handle (never NULL nor
// INVALID_HANDLE_VALUE). Handles are multiples of 4, as on the platform.
HANDLE AllocHandle(std::shared_ptr<KernelObject> obj);

// The object behind a handle, or null (with ERROR_INVALID_HANDLE set) when the
// handle is unknown or of another type.
std::shared_ptr<KernelObject> LookupHandle(HANDLE h);
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE h) {
  auto p = std::dynamic_pointer_cast<T>(LookupHandle(h));
  if (!p) SetLastError(ERROR_INVALID_HANDLE);
  return p;
}

// A second handle to the same object (DuplicateHandle).
HANDLE DuplicateHandleOf(HANDLE h);

// Removes the handle; false if it was unknown.
BOOL ReleaseHandle(HANDLE h);

}  // namespace platform

BOOL CloseHandle(HANDLE hObject);
