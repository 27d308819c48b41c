/*
 * Maps handle values to shared objects, so several handles can name one object. CloseHandle finds
 * the object, runs its OnClose and then removes the handle.
 */
#include "platform/kernel/handles.h"

#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Values run 0x100, 0x104, 0x108 and so on; a released value is not put back for reuse.
  uintptr_t next = 0x100;
};

// Created on first use and never destroyed: static destructors of the
// program may still close handles.
HandleTable& Table() {
  static HandleTable* t = new HandleTable;
  return *t;
}

}  // namespace

HANDLE AllocHandle(std::shared_ptr<KernelObject> obj) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  uintptr_t h = t.next;
  t.next += 4;
  t.objects.emplace(h, std::move(obj));
  return reinterpret_cast<HANDLE>(h);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE h) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
  if (it == t.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

HANDLE DuplicateHandleOf(HANDLE h) {
  auto obj = LookupHandle(h);
  if (!obj) return nullptr;
  return AllocHandle(std::move(obj));
}

BOOL ReleaseHandle(HANDLE h) {
  // Declared outside the locked scope so that a last reference dies after the mutex is released. A
  // destructor that closes another handle would otherwise deadlock.
  std::shared_ptr<KernelObject> obj;
  {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
    if (it == t.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    obj = std::move(it->second);
    t.objects.erase(it);
  }
  return TRUE;
}

}  // namespace platform

BOOL CloseHandle(HANDLE hObject) {
  auto obj = platform::LookupHandle(hObject);
  if (!obj) return FALSE;
  // Runs without the table lock and while the handle still resolves. The handle is removed even
  // when this reports failure.
  BOOL ok = obj->OnClose();
  platform::ReleaseHandle(hObject);
  return ok;
}
