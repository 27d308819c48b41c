// The wide forms of the named-object functions: names are converted to the
// multi-byte form, the one name space of the layer.
#include <string>

#include "platform/base/codepage.h"
#include "platform/kernel/sync.h"

namespace {

// Holds the converted name; null stays null.
struct NarrowName {
  explicit NarrowName(LPCWSTR name) : valid(name != nullptr) {
    if (name) text = platform::Utf16ToGbk(name);
  }
  LPCSTR get() const { return valid ? text.c_str() : nullptr; }
  bool valid;
  std::string text;
};

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES sa, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
  return CreateEventA(sa, bManualReset, bInitialState, NarrowName(lpName).get());
}

HANDLE OpenEventW(DWORD access, BOOL inherit, LPCWSTR lpName) {
  return OpenEventA(access, inherit, NarrowName(lpName).get());
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES sa, BOOL bInitialOwner, LPCWSTR lpName) {
  return CreateMutexA(sa, bInitialOwner, NarrowName(lpName).get());
}

HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR lpName) {
  return OpenMutexA(access, inherit, NarrowName(lpName).get());
}

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES sa, LONG lInitialCount, LONG lMaximumCount, LPCWSTR lpName) {
  return CreateSemaphoreA(sa, lInitialCount, lMaximumCount, NarrowName(lpName).get());
}

HANDLE OpenSemaphoreW(DWORD access, BOOL inherit, LPCWSTR lpName) {
  return OpenSemaphoreA(access, inherit, NarrowName(lpName).get());
}
