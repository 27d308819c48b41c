/*
 * Collects start-up functions for groups of controls and runs each at most once, when a program
 * first asks for one of its ICC_ bits. AddCommonControlsInit fills the table, and
 * InitCommonControls and InitCommonControlsEx go through RunInits. An entry added after its group
 * was asked for waits for the next such call.
 */
#include <mutex>
#include <vector>

#include "platform/comctl/commctrl.h"

namespace platform {

namespace {

struct InitEntry {
  DWORD icc;
  void (*init)();
  bool done;
};

struct Inits {
  std::mutex mu;
  std::vector<InitEntry> entries;
};

Inits& TheInits() {
  static Inits* i = new Inits;
  return *i;
}

void RunInits(DWORD icc) {
  Inits& t = TheInits();
  std::vector<void (*)()> run;
  {
    std::lock_guard<std::mutex> g(t.mu);
    for (auto& e : t.entries)
      if (!e.done && (e.icc & icc)) {
        e.done = true;
        run.push_back(e.init);
      }
  }
  // Run after the lock is released, since the mutex is not recursive and a function that called
  // AddCommonControlsInit would otherwise deadlock.
  for (auto* f : run) f();
}

}  // namespace

void AddCommonControlsInit(DWORD icc, void (*init)()) {
  if (!init) return;
  Inits& t = TheInits();
  std::lock_guard<std::mutex> g(t.mu);
  t.entries.push_back(InitEntry{icc, init, false});
}

HRESULT ComctlDllGetVersion(DLLVERSIONINFO* pdvi) {
  if (!pdvi) return E_POINTER;
  // The two record forms are told apart by their size, the same on every build.
  constexpr DWORD kSize1 = 20, kSize2 = 32;
  if (pdvi->cbSize != kSize1 && pdvi->cbSize != kSize2) return E_INVALIDARG;
  pdvi->dwMajorVersion = 6;
  pdvi->dwMinorVersion = 0;
  pdvi->dwBuildNumber = 2900;
  pdvi->dwPlatformID = DLLVER_PLATFORM_NT;
  // Only the 32-byte form has room for these two fields.
  if (pdvi->cbSize == kSize2) {
    auto* v2 = reinterpret_cast<DLLVERSIONINFO2*>(pdvi);
    v2->dwFlags = 0;
    v2->ullVersion = MAKEDLLVERULL(6, 0, 2900, 5512);
  }
  return S_OK;
}

}  // namespace platform

void InitCommonControls() { platform::RunInits(ICC_WIN95_CLASSES); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  platform::RunInits(picce->dwICC);
  return TRUE;
}
