// The module list: the two enumerators and the probe that picks one, with
// every entry point looked up by name.
#include "toolkit/skin/skin_module_list.h"

#include <cstring>

#include "platform/kernel/handles.h"
#include "platform/kernel/modules.h"

namespace {

// Walks the modules of one process and answers for the base address and image size of one of them.
// GetEnumeratorKind settles once which enumerator the constructor makes, and the list class
// forwards its calls there, answering null or FALSE when there is none. A walk starts with
// GetFirstModule and goes on with GetNextModule until null. The first enumerator copies the whole
// list at the start, while the second keeps a snapshot handle open between calls.
constexpr DWORD kQueryAndRead = 0x410;  // PROCESS_QUERY_INFORMATION | PROCESS_VM_READ

// A null module and a name the module lacks both give a null pointer, which the enumerators test
// before they call through it.
template <class Fn>
Fn Lookup(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

class CKTSkinManagerModuleList::CPsapiModuleEnumerator : public CModuleEnumerator {
 public:
  using EnumFn = BOOL (*)(HANDLE, HMODULE*, DWORD, LPDWORD);
  using InfoFn = BOOL (*)(HANDLE, HMODULE, LPMODULEINFO, DWORD);
  explicit CPsapiModuleEnumerator(DWORD processId) : CModuleEnumerator(processId) {
    HMODULE psapi = LoadLibraryA("PSAPI.DLL");
    m_enum = Lookup<EnumFn>(psapi, "EnumProcessModules");
    m_info = Lookup<InfoFn>(psapi, "GetModuleInformation");
  }
  HMODULE GetFirstModule() override {
    m_modules.clear();
    m_next = 0;
    if (!m_enum) return nullptr;
    HANDLE process = OpenProcess(kQueryAndRead, FALSE, m_dwProcessId);
    if (!process) return nullptr;
    HMODULE one = nullptr;
    DWORD needed = 0;
    // The first call has room for one handle and is made for the byte count: 64 bytes at 8 bytes a
    // handle give a list of 8. Modules can come or go before the second call. The slots start out
    // null, so a shorter list ends the walk at its first unused slot, and a failed second call
    // leaves the list empty.
    if (m_enum(process, &one, sizeof one, &needed) && needed) {
      m_modules.assign(needed / sizeof(HMODULE), nullptr);
      if (!m_enum(process, m_modules.data(), (DWORD)(m_modules.size() * sizeof(HMODULE)), &needed))
        m_modules.clear();
    }
    CloseHandle(process);
    return GetNextModule();
  }
  HMODULE GetNextModule() override { return m_next < m_modules.size() ? m_modules[m_next++] : nullptr; }
  BOOL GetModuleInformation(HMODULE module, MODULEINFO* info) override {
    if (!m_info || !info) return FALSE;
    HANDLE process = OpenProcess(kQueryAndRead, FALSE, m_dwProcessId);
    if (!process) return FALSE;
    const BOOL ok = m_info(process, module, info, sizeof *info);
    CloseHandle(process);
    return ok;
  }

 private:
  EnumFn m_enum = nullptr;
  InfoFn m_info = nullptr;
  std::vector<HMODULE> m_modules;
  size_t m_next = 0;
};

class CKTSkinManagerModuleList::CToolHelpModuleEnumerator : public CModuleEnumerator {
 public:
  using SnapshotFn = HANDLE (*)(DWORD, DWORD);
  using WalkFn = BOOL (*)(HANDLE, LPMODULEENTRY32);
  explicit CToolHelpModuleEnumerator(DWORD processId) : CModuleEnumerator(processId) {
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    m_snapshot = Lookup<SnapshotFn>(kernel, "CreateToolhelp32Snapshot");
    m_first = Lookup<WalkFn>(kernel, "Module32First");
    m_nextFn = Lookup<WalkFn>(kernel, "Module32Next");
  }
  ~CToolHelpModuleEnumerator() override { Close(); }
  HMODULE GetFirstModule() override {
    // A new walk closes the snapshot of the one before, whose handle would otherwise be lost.
    Close();
    if (!m_snapshot || !m_first) return nullptr;
    m_handle = m_snapshot(TH32CS_SNAPMODULE, m_dwProcessId);
    if (!m_handle || m_handle == INVALID_HANDLE_VALUE) return nullptr;
    MODULEENTRY32 entry = {};
    // The size must be set before the call, since the ToolHelp functions refuse an entry without
    // it.
    entry.dwSize = kModuleEntry32Size;
    return m_first(m_handle, &entry) ? entry.hModule : nullptr;
  }
  HMODULE GetNextModule() override {
    if (!m_handle || !m_nextFn) return nullptr;
    MODULEENTRY32 entry = {};
    entry.dwSize = kModuleEntry32Size;
    return m_nextFn(m_handle, &entry) ? entry.hModule : nullptr;
  }
  BOOL GetModuleInformation(HMODULE module, MODULEINFO* info) override {
    if (!m_snapshot || !m_first || !m_nextFn || !info) return FALSE;
    // A snapshot of its own leaves the position of a walk in m_handle undisturbed.
    HANDLE snapshot = m_snapshot(TH32CS_SNAPMODULE, m_dwProcessId);
    if (!snapshot || snapshot == INVALID_HANDLE_VALUE) return FALSE;
    MODULEENTRY32 entry = {};
    entry.dwSize = kModuleEntry32Size;
    BOOL found = FALSE;
    for (BOOL more = m_first(snapshot, &entry); more; more = m_nextFn(snapshot, &entry)) {
      if (entry.hModule != module) continue;
      info->lpBaseOfDll = entry.modBaseAddr;
      info->SizeOfImage = entry.modBaseSize;
      // A snapshot entry carries no entry point, so callers get null here even on success.
      info->EntryPoint = nullptr;
      found = TRUE;
      break;
    }
    CloseHandle(snapshot);
    return found;
  }

 private:
  void Close() {
    if (m_handle && m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    m_handle = nullptr;
  }
  SnapshotFn m_snapshot = nullptr;
  WalkFn m_first = nullptr;
  WalkFn m_nextFn = nullptr;
  HANDLE m_handle = nullptr;
};

int CKTSkinManagerModuleList::GetEnumeratorKind() {
  // The static runs the probe on the first call only, so every list in the process gets the same
  // kind.
  static const int kind = [] {
    if (LoadLibraryA("PSAPI.DLL")) return 1;
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    return kernel && GetProcAddress(kernel, "CreateToolhelp32Snapshot") ? 2 : 0;
  }();
  return kind;
}

CKTSkinManagerModuleList::CKTSkinManagerModuleList(DWORD processId) {
  switch (GetEnumeratorKind()) {
    case 1: m_pEnumerator = std::make_unique<CPsapiModuleEnumerator>(processId); break;
    case 2: m_pEnumerator = std::make_unique<CToolHelpModuleEnumerator>(processId); break;
    default: break;
  }
}

CKTSkinManagerModuleList::~CKTSkinManagerModuleList() = default;
