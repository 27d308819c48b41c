/*
 * Loads, finds, names and frees modules on top of the shared registry, behind the Windows entry
 * points. A load first asks the registry for the name; one it does not know is searched for on
 * disk and read in as a resource file. Wide names are converted to GBK and handled by the narrow
 * functions. The registry's lock is a plain std::mutex, so code holding it must not call a
 * function here that takes it again.
 */
#include "platform/kernel/modules.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/codepage.h"
#include "platform/base/mbcs.h"
#include "platform/kernel/module_enum.h"
#include "platform/kernel/module_registry.h"
#include "platform/kernel/paths.h"
#include "platform/kernel/replaceable.h"

namespace platform {
namespace {

using modules::Module;
using modules::Registry;

// Changes ASCII letters only. GBK pairs are skipped whole, because a trail byte can equal a
// lower-case letter and changing it would make another character.
std::string UpperAscii(std::string s) {
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = (unsigned char)s[i];
    if (IsGbkLead(c) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') s[i] = (char)(c - 'a' + 'A');
  }
  return s;
}

// Z:\lib\a.dll gives a.dll, and a name ending in a separator gives an empty string. GBK pairs are
// skipped because a trail byte may equal a backslash.
std::string LastComponent(const std::string& s) {
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = (unsigned char)s[i];
    if (IsGbkLead(c) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') start = i + 1;
  }
  return s.substr(start);
}

bool IsRelative(const std::string& s) {
  if (s.empty()) return true;
  if (s[0] == '\\' || s[0] == '/') return false;
  return !(s.size() >= 2 && s[1] == ':');
}

bool IsRegularFile(const std::string& host) {
  struct stat st;
  return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file a library name refers to, searched as the loader does for a
// relative name: the program's folder first, then the current folder.
std::string FindLibraryFile(const std::string& gbkName) {
  if (!IsRelative(gbkName)) {
    std::string host = HostPath(gbkName.c_str());
    return IsRegularFile(host) ? host : std::string();
  }
  std::string progDir = ProgramWindowsPath();
  size_t cut = progDir.rfind('\\');
  if (cut != std::string::npos) {
    std::string host = HostPath((progDir.substr(0, cut + 1) + gbkName).c_str());
    if (IsRegularFile(host)) return host;
  }
  std::string host = HostPath(gbkName.c_str());
  return IsRegularFile(host) ? host : std::string();
}

// A resource module file opens with the empty 32-byte record of the
// standard resource layout.
bool LooksLikeResourceFile(const std::vector<BYTE>& d) {
  // Only these 16 bytes are compared, and the size test comes first so that memcmp cannot read
  // past a short or empty file.
  static const BYTE kHead[16] = {0, 0, 0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
  return d.size() >= 32 && std::memcmp(d.data(), kHead, sizeof kHead) == 0;
}

// Searches the loaded records, reads the file with the lock released, then locks again to publish
// it. The registry may change during the read, so without the second search two threads could make
// two records for one file.
HMODULE LoadFile(const std::string& gbkName, DWORD flags) {
  std::string host = FindLibraryFile(gbkName);
  if (host.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  bool datafile = (flags & LOAD_LIBRARY_AS_DATAFILE) != 0;
  Registry& r = modules::Get();
  {
    std::lock_guard<std::mutex> g(r.lock);
    // Host path and data-file flag together identify a record, so one file loaded both ways has
    // two handles. Records without references are passed over: FreeLibrary has emptied them, and
    // the file must be read again.
    for (Module* m : r.modules)
      if (m->kind == Module::Kind::File && m->hostPath == host && m->datafile == datafile && m->refs > 0) {
        ++m->refs;
        return modules::HandleOf(m);
      }
  }
  std::ifstream in(host, std::ios::binary);
  std::vector<BYTE> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read the stream buffer directly and leave the stream's flags alone, so a file
  // that opened is still good here and one that failed to open is not.
  if (!in.good() && !in.eof()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (!LooksLikeResourceFile(data)) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(r.lock);
  Module* slot = nullptr;
  // This search accepts unloaded records too: reusing one gives a reloaded file its former handle.
  for (Module* m : r.modules)
    if (m->kind == Module::Kind::File && m->hostPath == host && m->datafile == datafile) slot = m;
  if (slot && slot->refs > 0) {  // another thread loaded it meanwhile
    ++slot->refs;
    return modules::HandleOf(slot);
  }
  if (!slot) {
    slot = new Module;
    slot->kind = Module::Kind::File;
    slot->hostPath = host;
    slot->datafile = datafile;
    r.modules.push_back(slot);
  }
  slot->path = WindowsPath(host);
  slot->name = LastComponent(slot->path);
  slot->upperName = UpperAscii(slot->name);
  slot->fileData = std::move(data);
  slot->resourceIndex.reset();
  slot->refs = 1;
  slot->loadSeq = r.nextSeq++;
  return modules::HandleOf(slot);
}

// A loaded module that is not a system one, named by its file name or path.
Module* FindLoadedFile(Registry& r, const std::string& gbkName) {
  // The caller holds the registry lock, as the walk reads records that other threads change. Both
  // sides are upper-cased the same way, so ASCII case does not matter.
  std::string upper = UpperAscii(gbkName);
  std::string base = UpperAscii(LastComponent(gbkName));
  for (Module* m : r.modules)
    if (m->kind == Module::Kind::File && !m->datafile && m->refs > 0 &&
        (m->upperName == base || UpperAscii(m->path) == upper))
      return m;
  return nullptr;
}

// Returns the length without the terminator when all fits, and nSize when the text was cut. Five
// bytes need nSize 6 and return 5; with nSize 5 the result equals nSize, which signals the cut.
DWORD CopyTruncated(const std::string& src, LPSTR buf, DWORD nSize) {
  if (!buf || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (src.size() < nSize) {
    std::memcpy(buf, src.data(), src.size());
    buf[src.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return (DWORD)src.size();
  }
  // Too small: as much as fits with the terminator, never half a character.
  size_t n = 0;
  // Takes whole characters while they fit in nSize - 1 bytes. For a letter, two GBK pairs and
  // nSize 3, the letter gives n = 1, the next pair would reach 3, past the limit of 2, and one
  // byte is copied.
  while (n < src.size()) {
    size_t step = (IsGbkLead((unsigned char)src[n]) && n + 1 < src.size()) ? 2 : 1;
    if (n + step > nSize - 1) break;
    n += step;
  }
  std::memcpy(buf, src.data(), n);
  buf[n] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return nSize;
}

// Here nSize counts UTF-16 units, not bytes. Ten units with nSize 4 copy three, put the terminator
// at index 3 and return 4.
DWORD CopyTruncatedW(const std::u16string& src, LPWSTR buf, DWORD nSize) {
  if (!buf || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (src.size() < nSize) {
    std::memcpy(buf, src.data(), src.size() * sizeof(WCHAR));
    buf[src.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return (DWORD)src.size();
  }
  std::memcpy(buf, src.data(), (nSize - 1) * sizeof(WCHAR));
  buf[nSize - 1] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return nSize;
}

// Copies the path out under the lock, since LoadFile rewrites that field on a reload. A null
// handle means the program; on failure the output is left untouched.
bool ModulePath(HMODULE hModule, std::string& path) {
  Registry& r = modules::Get();
  std::lock_guard<std::mutex> g(r.lock);
  Module* m = hModule ? modules::FromHandle(r, hModule) : r.program;
  if (!m || !m->Loaded()) return false;
  path = m->path;
  return true;
}

}  // namespace

namespace original {

HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE /*hFile*/, DWORD dwFlags) {
  if (!lpLibFileName || !*lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string name = lpLibFileName;
  Registry& r = modules::Get();
  {
    std::lock_guard<std::mutex> g(r.lock);
    if (Module* m = modules::FindByName(r, name)) {
      // These are present for the whole run and are not counted; FreeLibrary likewise leaves their
      // count alone.
      if (m->kind == Module::Kind::Program || m->preloaded) return modules::HandleOf(m);
      // A known system module without exports yet still exists on the
      // pinned system, so it loads.
      if (m->refs == 0) m->loadSeq = r.nextSeq++;
      ++m->refs;
      return modules::HandleOf(m);
    }
  }
  // The block above has released the lock by now; LoadFile takes it itself and would deadlock if
  // called with it held.
  return LoadFile(name, dwFlags);
}

HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  if (!lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string gbk = Utf16ToGbk(lpLibFileName);
  return original::LoadLibraryExA(gbk.c_str(), hFile, dwFlags);
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  Registry& r = modules::Get();
  std::lock_guard<std::mutex> g(r.lock);
  if (!lpModuleName) return modules::HandleOf(r.program);
  std::string name = lpModuleName;
  Module* m = modules::FindByName(r, name);
  // The registry also knows modules that are not loaded; such a record is no match, and the search
  // goes on among the loaded files.
  if (m && m->Loaded()) return modules::HandleOf(m);
  if (Module* f = FindLoadedFile(r, name)) return modules::HandleOf(f);
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
  if (!lpModuleName) return original::GetModuleHandleA(nullptr);
  std::string gbk = Utf16ToGbk(lpModuleName);
  return original::GetModuleHandleA(gbk.c_str());
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  Registry& r = modules::Get();
  std::lock_guard<std::mutex> g(r.lock);
  Module* m = hModule ? modules::FromHandle(r, hModule) : r.program;
  if (!m || !m->Loaded()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // A data-file load offers no functions, so it goes straight to the not-found error, as does a
  // null name.
  if (lpProcName && !m->datafile) {
    // A value that fits in 16 bits is an ordinal: 0x0011 means 17. This is tested first, since the
    // name lookup would read memory at that address.
    if (IS_INTRESOURCE(lpProcName)) {
      WORD ord = (WORD)(ULONG_PTR)lpProcName;
      // Ordinal 0 marks an export with a name only, so asking for it must not return the first
      // such export.
      for (const auto& e : m->exports)
        if (ord != 0 && e.ordinal == ord) return e.proc;
    } else {
      auto it = m->byName.find(lpProcName);
      if (it != m->byName.end()) return m->exports[it->second].proc;
    }
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName) { return original::LoadLibraryExA(lpLibFileName, nullptr, 0); }
HMODULE LoadLibraryW(LPCWSTR lpLibFileName) { return original::LoadLibraryExW(lpLibFileName, nullptr, 0); }

}  // namespace original
}  // namespace platform

// Public entry points, through the replaceable-function table.
PLATFORM_REPLACEABLE("KERNEL32.dll", HMODULE, LoadLibraryA, (LPCSTR lpLibFileName), (lpLibFileName))
PLATFORM_REPLACEABLE("KERNEL32.dll", HMODULE, LoadLibraryW, (LPCWSTR lpLibFileName), (lpLibFileName))
PLATFORM_REPLACEABLE("KERNEL32.dll", HMODULE, LoadLibraryExA, (LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags),
                     (lpLibFileName, hFile, dwFlags))
PLATFORM_REPLACEABLE("KERNEL32.dll", HMODULE, LoadLibraryExW, (LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags),
                     (lpLibFileName, hFile, dwFlags))
PLATFORM_REPLACEABLE("KERNEL32.dll", HMODULE, GetModuleHandleA, (LPCSTR lpModuleName), (lpModuleName))
PLATFORM_REPLACEABLE("KERNEL32.dll", HMODULE, GetModuleHandleW, (LPCWSTR lpModuleName), (lpModuleName))
PLATFORM_REPLACEABLE("KERNEL32.dll", FARPROC, GetProcAddress, (HMODULE hModule, LPCSTR lpProcName),
                     (hModule, lpProcName))

BOOL FreeLibrary(HMODULE hLibModule) {
  using platform::modules::Module;
  auto& r = platform::modules::Get();
  std::vector<BYTE> dropped;  // freed outside the lock
  std::shared_ptr<const void> droppedIndex;
  // Declared after the two holders and so destroyed before them: the lock is released first, then
  // the bytes and index are freed.
  std::lock_guard<std::mutex> g(r.lock);
  Module* m = platform::modules::FromHandle(r, hLibModule);
  if (!m || !m->Loaded()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (m->kind == Module::Kind::Program || m->preloaded || m->pinned) return TRUE;
  // The checks above leave refs at 1 or more, so it cannot wrap. After two loads the first call
  // leaves 1 and keeps the data, the second reaches 0 and drops it; the record stays.
  if (--m->refs == 0 && m->kind == Module::Kind::File) {
    dropped.swap(m->fileData);
    droppedIndex.swap(m->resourceIndex);
  }
  return TRUE;
}

// Finds the handle first, then locks again to pin the module or add a reference. A failed lookup
// leaves null in the output and the last error from GetModuleHandleA.
BOOL GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule) {
  if (!phModule) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *phModule = nullptr;
  HMODULE h;
  if (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
    h = platform::original::GetModuleHandleA(nullptr);  // all code is linked into the program
  else
    h = platform::original::GetModuleHandleA(lpModuleName);
  if (!h) return FALSE;
  if (!(dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
    auto& r = platform::modules::Get();
    std::lock_guard<std::mutex> g(r.lock);
    if (auto* m = platform::modules::FromHandle(r, h)) {
      if (dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN)
        m->pinned = true;
      else if (m->refs > 0)
        ++m->refs;
    }
  }
  *phModule = h;
  return TRUE;
}

// With the from-address flag the parameter is an address, not text, so it must not be converted;
// the narrow form does not read it then.
BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
  if ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) || !lpModuleName)
    return GetModuleHandleExA(dwFlags, reinterpret_cast<LPCSTR>(lpModuleName), phModule);
  std::string gbk = platform::Utf16ToGbk(lpModuleName);
  return GetModuleHandleExA(dwFlags, gbk.c_str(), phModule);
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  std::string path;
  if (!platform::ModulePath(hModule, path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return platform::CopyTruncated(path, lpFilename, nSize);
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::string path;
  if (!platform::ModulePath(hModule, path)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return platform::CopyTruncatedW(platform::GbkToUtf16(path), lpFilename, nSize);
}

// Checks the handle and changes nothing; a known module passes even while it is not loaded.
BOOL DisableThreadLibraryCalls(HMODULE hLibModule) {
  if (!platform::IsKnownModule(hLibModule)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

// The module functions are exports of the kernel library; the module
// enumeration of the process-status library is a separate module that
// loads on demand.
PLATFORM_EXPORT("KERNEL32.dll", "LoadLibraryA", &LoadLibraryA);
// Static initialisers that take the addresses of the public entry points, so a pointer got from
// GetProcAddress also passes through the replaceable-function table where the function has an
// entry.
PLATFORM_EXPORT("KERNEL32.dll", "LoadLibraryW", &LoadLibraryW);
PLATFORM_EXPORT("KERNEL32.dll", "LoadLibraryExA", &LoadLibraryExA);
PLATFORM_EXPORT("KERNEL32.dll", "LoadLibraryExW", &LoadLibraryExW);
PLATFORM_EXPORT("KERNEL32.dll", "FreeLibrary", &FreeLibrary);
PLATFORM_EXPORT("KERNEL32.dll", "GetModuleHandleA", &GetModuleHandleA);
PLATFORM_EXPORT("KERNEL32.dll", "GetModuleHandleW", &GetModuleHandleW);
PLATFORM_EXPORT("KERNEL32.dll", "GetModuleHandleExA", &GetModuleHandleExA);
PLATFORM_EXPORT("KERNEL32.dll", "GetModuleHandleExW", &GetModuleHandleExW);
PLATFORM_EXPORT("KERNEL32.dll", "GetProcAddress", &GetProcAddress);
PLATFORM_EXPORT("KERNEL32.dll", "GetModuleFileNameA", &GetModuleFileNameA);
PLATFORM_EXPORT("KERNEL32.dll", "GetModuleFileNameW", &GetModuleFileNameW);
PLATFORM_EXPORT("KERNEL32.dll", "DisableThreadLibraryCalls", &DisableThreadLibraryCalls);
PLATFORM_EXPORT("KERNEL32.dll", "CreateToolhelp32Snapshot", &CreateToolhelp32Snapshot);
PLATFORM_EXPORT("KERNEL32.dll", "Module32First", &Module32First);
PLATFORM_EXPORT("KERNEL32.dll", "Module32Next", &Module32Next);
PLATFORM_EXPORT("PSAPI.DLL", "EnumProcessModules", &EnumProcessModules);
PLATFORM_EXPORT("PSAPI.DLL", "GetModuleInformation", &GetModuleInformation);
PLATFORM_EXPORT("PSAPI.DLL", "GetModuleFileNameExA", &GetModuleFileNameExA);
PLATFORM_EXPORT("PSAPI.DLL", "GetModuleBaseNameA", &GetModuleBaseNameA);
