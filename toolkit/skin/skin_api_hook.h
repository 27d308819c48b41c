// The skin's replacements of platform functions. The platform keeps one
// process-wide table of replaceable functions (platform/kernel/replaceable.h);
// while a skin is loaded, the hook puts each replacement of the current
// apply options into its slot and keeps the original, which the replacement
// calls for everything the skin does not answer. Removing the hooks writes an
// original back only where the slot still holds the skin's replacement, so a
// later replacer keeps its own.
//
// The visual-style entries (16 to 26) go into no slot: the GetProcAddress
// and GetModuleHandleA replacements hand them out for the visual-style
// module. Module enumeration and the excluded modules are kept as data:
// nothing here patches a module.
//
// Slots are read and written atomically; the lock guards installing and
// removing only.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/kernel/replaceable.h"

class CKTSkinManagerApiHook;
class CKTWinThemeWrapper;

// The entries, by number.
enum KTSkinApiEntry {
  ktApiLoadLibraryA = 0, ktApiLoadLibraryW, ktApiLoadLibraryExA, ktApiLoadLibraryExW, ktApiGetProcAddress,
  ktApiGetModuleHandleA, ktApiRegisterClassA, ktApiRegisterClassW, ktApiGetSysColor, ktApiGetSysColorBrush,
  ktApiDrawEdge, ktApiDrawFrameControl, ktApiSetScrollInfo, ktApiSetScrollPos, ktApiGetScrollInfo,
  ktApiEnableScrollBar, ktApiOpenThemeData, ktApiDrawThemeBackground, ktApiCloseThemeData, ktApiGetThemeColor,
  ktApiGetThemeInt, ktApiIsAppThemed, ktApiIsThemeActive, ktApiGetCurrentThemeName, ktApiGetThemeSysBool,
  ktApiGetThemeSysColor, ktApiGetThemePartSize, ktApiSystemParametersInfoA, ktApiDefWindowProcA,
  ktApiDefWindowProcW, ktApiDefMDIChildProcA, ktApiDefMDIChildProcW, ktApiDefFrameProcA, ktApiDefFrameProcW,
  ktApiDefDlgProcA, ktApiDefDlgProcW, ktApiCallWindowProcA, ktApiCallWindowProcW, ktApiCreateThread,
  ktApiFillRect, ktApiDeleteObject, ktApiAdjustWindowRectEx, ktApiAdjustWindowRect, ktApiGetSystemMetrics,
  ktApiTrackPopupMenu, ktApiTrackPopupMenuEx, ktApiDrawMenuBar, ktApiLoadLibraryExWCore,
  ktApiEntryCount
};

// One replaced function.
class CKTSkinManagerApiFunction {
 public:
  CKTSkinManagerApiFunction(CKTSkinManagerApiHook* hook, LPCSTR module, LPCSTR function, void* original,
                            void* replacement);
  virtual ~CKTSkinManagerApiFunction();

  // Puts the replacement into its slot (nothing for the visual-style
  // entries, which have none).
  BOOL Hook();
  // Puts the original back where the slot still holds the replacement;
  // TRUE when the entry is no longer hooked.
  BOOL Unhook();

  BOOL m_bHooked = FALSE;
  char m_szModule[50] = {};
  char m_szFunction[30] = {};
  void* m_pOriginal;     // null for the visual-style entries
  void* m_pReplacement;

 private:
  CKTSkinManagerApiHook* m_pHook;
};

class CKTSkinManagerApiHook {
 public:
  struct EXCLUDEDMODULE {
    HMODULE handle;
    std::string name;  // ending in '*': a prefix of file names
    BOOL win9xOnly;
  };

  CKTSkinManagerApiHook();
  virtual ~CKTSkinManagerApiHook();

  // The process's one hook, made on first use.
  static CKTSkinManagerApiHook* Instance();

  // Installs the entries of `options` (KTSkinApplyOptions), once.
  void InstallHooks(UINT options);
  void UnhookAllFunctions();
  BOOL IsInstalled() const { return m_bInstalled; }

  CKTSkinManagerApiFunction* GetApiFunction(int index) const;
  CKTSkinManagerApiFunction* FindApiFunction(LPCSTR module, LPCSTR function) const;
  // The entry's original, or null when the entry is not installed.
  void* GetUnpatchedAddress(int index) const;
  // The replacement the visual-style module hands out for a function name,
  // or null.
  void* FindThemeReplacement(LPCSTR function) const;

  void ExcludeModule(LPCSTR name, BOOL win9xOnly);
  BOOL IsModuleExcluded(HMODULE module) const;
  const std::vector<EXCLUDEDMODULE>& GetExcludedModules() const { return m_excluded; }
  // A library was loaded: with the table there is nothing to patch in it.
  void HookModule(HMODULE module, DWORD loadFlags);

  // A procedure of the system (the platform's own window procedures).
  static BOOL IsSystemProcedure(const void* address);
  // Whether the process's modules can be listed (skin_module_list.h).
  static BOOL IsModuleEnumerationAvailable();

 private:
  void AddApiFunction(int index, LPCSTR module, LPCSTR function, void* replacement);

  CKTSkinManagerApiFunction* m_entries[ktApiEntryCount] = {};
  BOOL m_bInstalled = FALSE;
  std::vector<EXCLUDEDMODULE> m_excluded;
  mutable std::recursive_mutex m_lock;
};

// The original of an entry through the hook: the replacement's way to the
// platform. Null when the entry is not installed.
template <class Fn>
Fn KTSkinUnpatched(int index) {
  return reinterpret_cast<Fn>(CKTSkinManagerApiHook::Instance()->GetUnpatchedAddress(index));
}

// The original implementation of a platform function whatever the table
// holds: the skin's own calls go here so that nothing recurses.
template <class Fn>
Fn KTSkinOriginal(const char* module, const char* name) {
  return reinterpret_cast<Fn>(platform::OriginalFunction(module, name));
}

// Gives a theme wrapper a private table with the skin's visual-style
// functions.
void ProvideThemeEntries(CKTWinThemeWrapper* wrapper);

// The replacement functions the table installs (skin_api_replacements.cpp),
// by entry number; null for the entry that is never installed.
void* KTSkinReplacementOf(int index);
