#include "app/shown_instance.h"

#include <mutex>

#include "platform/base/error.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/sync.h"

namespace {

std::mutex g_markLock;
HANDLE g_mark = nullptr;

}  // namespace

bool TakeShownInstanceMark() {
  std::lock_guard<std::mutex> g(g_markLock);
  if (g_mark) return true;
  // One step, as the guard: creating the object tells whether another
  // program holds it.
  HANDLE mark = CreateMutexA(nullptr, FALSE, kShownInstanceMarkName);
  if (mark && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mark);
    return false;
  }
  // Without the object nothing can be told; the program runs as if alone.
  g_mark = mark;
  return true;
}

void DropShownInstanceMark() {
  std::lock_guard<std::mutex> g(g_markLock);
  if (!g_mark) return;
  CloseHandle(g_mark);
  g_mark = nullptr;
}

bool HoldsShownInstanceMark() {
  std::lock_guard<std::mutex> g(g_markLock);
  return g_mark != nullptr;
}
