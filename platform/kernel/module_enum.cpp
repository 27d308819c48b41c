/*
 * Answers module queries about the current process from the list LoadedModules builds. A snapshot
 * keeps its own copy of that list with a cursor, which Module32First rewinds and Module32Next
 * moves on. The process-status calls fetch a new list each time, so their answers can change as
 * modules come and go. Process and snapshot handles both live in the shared handle table and are
 * closed with CloseHandle.
 */
#include "platform/kernel/module_enum.h"

#include <unistd.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/modules.h"

namespace platform {
namespace {

// A handle to the current process, as OpenProcess gives it.
class ProcessObject : public KernelObject {};

// A module snapshot: the list as it was when taken, and a cursor.
class ModuleSnapshot : public KernelObject {
 public:
  std::vector<ModuleInfo> modules;
  DWORD pid = 0;
  // Guards the cursor; the list is filled before the handle exists and not changed afterwards.
  std::mutex lock;
  size_t next = 0;
};

// This value is not in the handle table, so it has to be compared before any lookup.
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

bool IsCurrentProcess(HANDLE h) {
  if (h == kCurrentProcess) return true;
  // The cast turns away handles of other kinds, such as a snapshot. LookupHandle sets no error for
  // those, so it is set below.
  if (std::dynamic_pointer_cast<ProcessObject>(LookupHandle(h))) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

// Cuts the text to cap - 1 bytes and always terminates it. cap must be at least 1, since 0 would
// wrap around.
void CopyBounded(char* dst, size_t cap, const std::string& src) {
  size_t n = std::min(src.size(), cap - 1);
  std::memcpy(dst, src.data(), n);
  dst[n] = 0;
}

BOOL FillEntry(HANDLE hSnapshot, LPMODULEENTRY32 lpme, bool first) {
  auto snap = LookupHandleAs<ModuleSnapshot>(hSnapshot);
  if (!snap) return FALSE;
  // Checked before the cursor moves, so a rejected call skips no module.
  if (!lpme || lpme->dwSize < kModuleEntry32Size) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(snap->lock);
  if (first) snap->next = 0;
  // A snapshot taken without TH32CS_SNAPMODULE is empty and ends here on the first call.
  if (snap->next >= snap->modules.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  const ModuleInfo& m = snap->modules[snap->next++];
  // The caller's dwSize is kept across the clearing, so the same record can be passed to the next
  // call.
  DWORD size = lpme->dwSize;
  std::memset(lpme, 0, sizeof *lpme);
  lpme->dwSize = size;
  lpme->th32ModuleID = 1;
  lpme->th32ProcessID = snap->pid;
  lpme->GlblcntUsage = m.loadCount;
  lpme->ProccntUsage = m.loadCount;
  lpme->modBaseAddr = reinterpret_cast<BYTE*>(m.handle);
  lpme->modBaseSize = m.imageSize;
  lpme->hModule = m.handle;
  CopyBounded(lpme->szModule, sizeof lpme->szModule, m.baseName);
  CopyBounded(lpme->szExePath, sizeof lpme->szExePath, m.path);
  return TRUE;
}

// The match is copied out because the list it sits in is a temporary. Data-file modules are not
// found, as LoadedModules leaves them out.
bool FindModule(HMODULE h, ModuleInfo& out) {
  if (!h) h = original::GetModuleHandleA(nullptr);
  for (auto& m : LoadedModules())
    if (m.handle == h) {
      out = m;
      return true;
    }
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

DWORD CopyName(const std::string& s, LPSTR buf, DWORD nSize) {
  if (!buf || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The process-status library copies what fits and terminates only when
  // there is room; it answers the count copied.
  DWORD n = (DWORD)std::min<size_t>(s.size(), nSize);
  std::memcpy(buf, s.data(), n);
  // A seven-character name with nSize 7 is copied whole but not terminated; with nSize 8 it is.
  // Both return 7.
  if (n < nSize) buf[n] = 0;
  return n;
}

}  // namespace
}  // namespace platform

HANDLE OpenProcess(DWORD /*dwDesiredAccess*/, BOOL /*bInheritHandle*/, DWORD dwProcessId) {
  // Only the process's own id is accepted; the access and inherit arguments have no effect.
  if (dwProcessId != (DWORD)getpid()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return platform::AllocHandle(std::make_shared<platform::ProcessObject>());
}

HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
  DWORD self = (DWORD)getpid();
  // Zero stands for the current process. Another process's id is refused only when modules are
  // asked for.
  if (th32ProcessID != 0 && th32ProcessID != self && (dwFlags & TH32CS_SNAPMODULE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto snap = std::make_shared<platform::ModuleSnapshot>();
  snap->pid = self;
  if (dwFlags & TH32CS_SNAPMODULE) snap->modules = platform::LoadedModules();
  return platform::AllocHandle(std::move(snap));
}

BOOL Module32First(HANDLE hSnapshot, LPMODULEENTRY32 lpme) { return platform::FillEntry(hSnapshot, lpme, true); }
BOOL Module32Next(HANDLE hSnapshot, LPMODULEENTRY32 lpme) { return platform::FillEntry(hSnapshot, lpme, false); }

BOOL EnumProcessModules(HANDLE hProcess, HMODULE* lphModule, DWORD cb, LPDWORD lpcbNeeded) {
  if (!platform::IsCurrentProcess(hProcess)) return FALSE;
  if (!lpcbNeeded) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  auto list = platform::LoadedModules();
  *lpcbNeeded = (DWORD)(list.size() * sizeof(HMODULE));
  // The full size is reported and the call succeeds even when the array is too small, so the
  // caller must compare the two. With 8-byte handles, 24 modules and cb at 80, ten handles are
  // written and 192 is reported. A null array just asks for the size.
  size_t fit = lphModule ? cb / sizeof(HMODULE) : 0;
  for (size_t i = 0; i < list.size() && i < fit; ++i) lphModule[i] = list[i].handle;
  return TRUE;
}

BOOL GetModuleInformation(HANDLE hProcess, HMODULE hModule, LPMODULEINFO lpmodinfo, DWORD cb) {
  if (!platform::IsCurrentProcess(hProcess)) return FALSE;
  // 12 bytes is the record's size on the pinned system.
  if (!lpmodinfo || cb < 12) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  platform::ModuleInfo m;
  if (!platform::FindModule(hModule, m)) return FALSE;
  lpmodinfo->lpBaseOfDll = reinterpret_cast<LPVOID>(m.handle);
  lpmodinfo->SizeOfImage = m.imageSize;
  lpmodinfo->EntryPoint = nullptr;
  return TRUE;
}

DWORD GetModuleFileNameExA(HANDLE hProcess, HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  if (!platform::IsCurrentProcess(hProcess)) return 0;
  platform::ModuleInfo m;
  if (!platform::FindModule(hModule, m)) return 0;
  return platform::CopyName(m.path, lpFilename, nSize);
}

DWORD GetModuleBaseNameA(HANDLE hProcess, HMODULE hModule, LPSTR lpBaseName, DWORD nSize) {
  if (!platform::IsCurrentProcess(hProcess)) return 0;
  platform::ModuleInfo m;
  if (!platform::FindModule(hModule, m)) return 0;
  return platform::CopyName(m.baseName, lpBaseName, nSize);
}
