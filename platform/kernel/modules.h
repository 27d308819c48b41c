// Modules of the process: the program itself, the system libraries the
// platform layer stands in for (each with the exports the pinned system's
// library has, registered by the library that implements them), and resource
// modules loaded from files. Callers look functions up by name and take
// another branch when one is missing, so a module registers only what the
// pinned system exports and a library the pinned system lacks does not load.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/wintypes.h"

#ifndef ERROR_BAD_LENGTH
#define ERROR_BAD_LENGTH 24L
#endif
#ifndef ERROR_DLL_NOT_FOUND
#define ERROR_DLL_NOT_FOUND 1157L
#endif

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_IGNORE_CODE_AUTHZ_LEVEL 0x00000010

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)

HMODULE LoadLibraryA(LPCSTR lpLibFileName);
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
BOOL FreeLibrary(HMODULE hLibModule);
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
BOOL GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
BOOL GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
BOOL DisableThreadLibraryCalls(HMODULE hLibModule);

#define LoadLibrary LoadLibraryA
#define LoadLibraryEx LoadLibraryExA
#define GetModuleHandle GetModuleHandleA
#define GetModuleHandleEx GetModuleHandleExA
#define GetModuleFileName GetModuleFileNameA

namespace platform {

// Adds an export to the table of a system module (canonical file name, e.g.
// "USER32.dll"); the module is created on the first export. Ordinal 0 means
// the export has a name only. Safe from static initialisers. Returns true so
// it can initialise a static.
bool RegisterExport(const char* module, const char* name, FARPROC proc, WORD ordinal = 0);
template <class F>
bool RegisterExportFn(const char* module, const char* name, F* fn, WORD ordinal = 0) {
  // Through the generic function-pointer type, which any function type may
  // be cast to and from without a warning.
  return RegisterExport(module, name, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(fn)), ordinal);
}

// Adds embedded resource data (the standard .res layout) to the program's
// module. The bytes must live as long as the process (static data).
bool RegisterProgramResources(const BYTE* data, size_t size);

// The resource data blocks of a module, each in the .res layout: the
// program's embedded blocks, or a resource module's file. Empty for a system
// module or an unknown handle. The pointers stay valid while the module is
// loaded.
std::vector<std::pair<const BYTE*, size_t>> ModuleResourceData(HMODULE hModule);

// A per-module cache slot for the resources library's index of those data:
// built once by `build` under the module's lock and dropped when the module is
// unloaded. Null for an unknown handle.
std::shared_ptr<const void> ModuleResourceIndex(
    HMODULE hModule, std::shared_ptr<const void> (*build)(const std::vector<std::pair<const BYTE*, size_t>>&));

// True for a handle the registry knows (loaded or not).
bool IsKnownModule(HMODULE hModule);

// One entry of the process's module list, in load order with the program
// first (what PSAPI and ToolHelp enumerate).
struct ModuleInfo {
  HMODULE handle;
  std::string baseName;  // canonical file name, GBK
  std::string path;      // Windows form, GBK
  DWORD imageSize;
  DWORD loadCount;
};
std::vector<ModuleInfo> LoadedModules();

// The implementations behind the public entry points, bypassing the
// replaceable-function table: the layer's internals call these, and the
// table's original entries point at them.
namespace original {
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
}  // namespace original

}  // namespace platform

#define PLATFORM_EXPORT_CAT2(a, b) a##b
#define PLATFORM_EXPORT_CAT(a, b) PLATFORM_EXPORT_CAT2(a, b)
// PLATFORM_EXPORT("USER32.dll", "UpdateLayeredWindow", &UpdateLayeredWindow);
// at namespace scope in the file that defines the function.
#define PLATFORM_EXPORT(module, name, fn)                                          \
  [[maybe_unused]] static const bool PLATFORM_EXPORT_CAT(platform_export_, __COUNTER__) = \
      ::platform::RegisterExportFn(module, name, fn)
#define PLATFORM_EXPORT_ORDINAL(module, name, ordinal, fn)                         \
  [[maybe_unused]] static const bool PLATFORM_EXPORT_CAT(platform_export_, __COUNTER__) = \
      ::platform::RegisterExportFn(module, name, fn, ordinal)
