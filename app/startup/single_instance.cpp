#include "app/startup/single_instance.h"

#include "app/shown_instance.h"
#include "platform/base/error.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/timeapi.h"
#include "platform/kernel/wait.h"

bool ClaimSingleInstance(const char* name, HANDLE* held) {
  // One step: creating the object tells whether it existed already, so two
  // starts at the same moment cannot both miss each other.
  *held = nullptr;
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return false;
  }
  // Without the object the guard cannot tell; the program runs.
  *held = mutex;
  return true;
}

InstanceStart ClaimInstance(const char* name, HANDLE* held) {
  *held = nullptr;
  // The mark first: a program holds the guard only while it holds the mark
  // or after it has left the screen, never before it took the mark, so a
  // guard found held without the mark is an ending program's.
  if (!TakeShownInstanceMark()) return InstanceStart::kBesideAShownProgram;
  return ClaimSingleInstance(name, held) ? InstanceStart::kAlone : InstanceStart::kAfterAnEndingProgram;
}

bool AwaitSingleInstance(const char* name, HANDLE* held, DWORD limitMs) {
  const ULONGLONG from = GetTickCount64();
  for (;;) {
    if (ClaimSingleInstance(name, held)) return true;
    if (GetTickCount64() - from >= limitMs) return false;
    Sleep(kGuardRetryMs);
  }
}
