// The entries of the skin's replacements and their installation into the
// platform's replaceable-function table.
#include "toolkit/skin/skin_api_hook.h"

#include <cstring>

#include "platform/base/crt.h"
#include "platform/kernel/modules.h"
#include "platform/user/user.h"
#include "platform/user/winclass.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_module_list.h"

namespace {

// Module and function names are matched without regard to case, so "uxtheme.dll" finds the rows
// stored under kUxTheme.
bool SameAscii(const char* a, const char* b) { return _stricmp(a, b) == 0; }

// A prefix longer than the text can't match and is turned away first. An empty prefix matches
// every text.
bool StartsWithAscii(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  return _strnicmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// The UXTHEME rows share this constant because AddApiFunction and FindThemeReplacement treat the
// module specially: its functions are kept for lookup by name, not put into the platform table.
constexpr const char* kUxTheme = "UXTHEME.DLL";

// One row of the entry table: the module that exports the function, and
// the apply option it needs (0: always).
struct EntryRow {
  int index;
  const char* module;
  const char* function;
};

// InstallHooks reads this array by position and stores the result in m_entries under the same
// number, so the rows must stay in entry order. A row out of place would pair one function's name
// with another's replacement.
constexpr EntryRow kEntries[ktApiEntryCount] = {
    {ktApiLoadLibraryA, "KERNEL32.DLL", "LoadLibraryA"},
    {ktApiLoadLibraryW, "KERNEL32.DLL", "LoadLibraryW"},
    {ktApiLoadLibraryExA, "KERNEL32.DLL", "LoadLibraryExA"},
    {ktApiLoadLibraryExW, "KERNEL32.DLL", "LoadLibraryExW"},
    {ktApiGetProcAddress, "KERNEL32.DLL", "GetProcAddress"},
    {ktApiGetModuleHandleA, "KERNEL32.DLL", "GetModuleHandleA"},
    {ktApiRegisterClassA, "USER32.DLL", "RegisterClassA"},
    {ktApiRegisterClassW, "USER32.DLL", "RegisterClassW"},
    {ktApiGetSysColor, "USER32.DLL", "GetSysColor"},
    {ktApiGetSysColorBrush, "USER32.DLL", "GetSysColorBrush"},
    {ktApiDrawEdge, "USER32.DLL", "DrawEdge"},
    {ktApiDrawFrameControl, "USER32.DLL", "DrawFrameControl"},
    {ktApiSetScrollInfo, "USER32.DLL", "SetScrollInfo"},
    {ktApiSetScrollPos, "USER32.DLL", "SetScrollPos"},
    {ktApiGetScrollInfo, "USER32.DLL", "GetScrollInfo"},
    {ktApiEnableScrollBar, "USER32.DLL", "EnableScrollBar"},
    {ktApiOpenThemeData, kUxTheme, "OpenThemeData"},
    {ktApiDrawThemeBackground, kUxTheme, "DrawThemeBackground"},
    {ktApiCloseThemeData, kUxTheme, "CloseThemeData"},
    {ktApiGetThemeColor, kUxTheme, "GetThemeColor"},
    {ktApiGetThemeInt, kUxTheme, "GetThemeInt"},
    {ktApiIsAppThemed, kUxTheme, "IsAppThemed"},
    {ktApiIsThemeActive, kUxTheme, "IsThemeActive"},
    {ktApiGetCurrentThemeName, kUxTheme, "GetCurrentThemeName"},
    {ktApiGetThemeSysBool, kUxTheme, "GetThemeSysBool"},
    {ktApiGetThemeSysColor, kUxTheme, "GetThemeSysColor"},
    {ktApiGetThemePartSize, kUxTheme, "GetThemePartSize"},
    {ktApiSystemParametersInfoA, "USER32.DLL", "SystemParametersInfoA"},
    {ktApiDefWindowProcA, "USER32.DLL", "DefWindowProcA"},
    {ktApiDefWindowProcW, "USER32.DLL", "DefWindowProcW"},
    {ktApiDefMDIChildProcA, "USER32.DLL", "DefMDIChildProcA"},
    {ktApiDefMDIChildProcW, "USER32.DLL", "DefMDIChildProcW"},
    {ktApiDefFrameProcA, "USER32.DLL", "DefFrameProcA"},
    {ktApiDefFrameProcW, "USER32.DLL", "DefFrameProcW"},
    {ktApiDefDlgProcA, "USER32.DLL", "DefDlgProcA"},
    {ktApiDefDlgProcW, "USER32.DLL", "DefDlgProcW"},
    {ktApiCallWindowProcA, "USER32.DLL", "CallWindowProcA"},
    {ktApiCallWindowProcW, "USER32.DLL", "CallWindowProcW"},
    {ktApiCreateThread, "KERNEL32.DLL", "CreateThread"},
    {ktApiFillRect, "USER32.DLL", "FillRect"},
    {ktApiDeleteObject, "GDI32.DLL", "DeleteObject"},
    {ktApiAdjustWindowRectEx, "USER32.DLL", "AdjustWindowRectEx"},
    {ktApiAdjustWindowRect, "USER32.DLL", "AdjustWindowRect"},
    {ktApiGetSystemMetrics, "USER32.DLL", "GetSystemMetrics"},
    {ktApiTrackPopupMenu, "USER32.DLL", "TrackPopupMenu"},
    {ktApiTrackPopupMenuEx, "USER32.DLL", "TrackPopupMenuEx"},
    {ktApiDrawMenuBar, "USER32.DLL", "DrawMenuBar"},
    {ktApiLoadLibraryExWCore, "API-MS-WIN-CORE-LIBRARYLOADER-L1-1-0.DLL", "LoadLibraryExW"},
};

// The install order, by option (0: always). Entry 47 belongs to systems
// later than the pinned one and is never installed.
constexpr int kAlwaysFirst[] = {0, 1, 2, 3, 4, 5, 38, 6, 7};
// The numbers are row positions in kEntries: 8 to 10 are GetSysColor, GetSysColorBrush and
// DrawEdge, 39 and 40 FillRect and DeleteObject, 16 to 26 the UXTHEME rows, 11 DrawFrameControl.
constexpr int kColorEntries[] = {8, 9, 10, 39, 40, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 11};
// The four scroll bar rows, then row 46, DrawMenuBar.
constexpr int kBarEntries[] = {12, 13, 14, 15, 46};
// SystemParametersInfoA, the two AdjustWindowRect forms and GetSystemMetrics.
constexpr int kMetricEntries[] = {27, 41, 42, 43};
constexpr int kPopupMenuEntries[] = {ktApiTrackPopupMenu, ktApiTrackPopupMenuEx};
// The default window, frame, dialog and MDI child procedures, then the two CallWindowProc forms.
constexpr int kAlwaysLast[] = {28, 29, 32, 33, 34, 35, 30, 31, 36, 37};

}  // namespace

// ---- One entry ----

CKTSkinManagerApiFunction::CKTSkinManagerApiFunction(CKTSkinManagerApiHook* hook, LPCSTR module,
                                                     LPCSTR function, void* original, void* replacement)
    : m_pOriginal(original), m_pReplacement(replacement), m_pHook(hook) {
  // Both copies stop one byte short of the buffer and leave that last byte untouched, so a name
  // that fills the buffer needs it to be zero already.
  std::strncpy(m_szModule, module, sizeof m_szModule - 1);
  std::strncpy(m_szFunction, function, sizeof m_szFunction - 1);
}

// Deleting an entry is enough to take its replacement out; AddApiFunction and UnhookAllFunctions
// both rely on this.
CKTSkinManagerApiFunction::~CKTSkinManagerApiFunction() { Unhook(); }

// An entry without an original, as the UXTHEME ones are, returns FALSE here and never reaches the
// platform table.
BOOL CKTSkinManagerApiFunction::Hook() {
  if (!m_pOriginal || !m_pReplacement) return FALSE;
  // Only receives what the call hands back; the address given to callers as the original is
  // m_pOriginal, fixed at construction.
  void* previous = nullptr;
  m_bHooked = platform::ReplaceFunction(m_szModule, m_szFunction, m_pReplacement, &previous);
  return m_bHooked;
}

// Succeeds at once for an entry that was never hooked, so it can be called repeatedly and from the
// destructor.
BOOL CKTSkinManagerApiFunction::Unhook() {
  if (!m_bHooked) return TRUE;
  platform::ReplaceableSlot* slot = platform::FindReplaceableSlot(m_szModule, m_szFunction);
  // Someone replaced the function after us: their replacement stays, and
  // what they call as "previous" is no longer ours to take away.
  if (slot && slot->Current() == m_pReplacement) platform::RestoreFunction(m_szModule, m_szFunction);
  m_bHooked = FALSE;
  return TRUE;
}

// ---- The hook ----

CKTSkinManagerApiHook::CKTSkinManagerApiHook() {
  static const struct {
    const char* name;
    BOOL win9xOnly;
  } kDefaultExcluded[] = {{"SHLWAPI.DLL", TRUE},  {"COMCTL32.DLL", TRUE}, {"KERNEL32.DLL", FALSE},
                          {"USER32.DLL", FALSE},  {"GDI32.DLL", FALSE},   {"WININET.DLL", FALSE},
                          {"MSCTF.DLL", FALSE}};
  // The two entries flagged TRUE count only while the skin manager reports Windows 9x; the other
  // five count always.
  for (const auto& e : kDefaultExcluded) ExcludeModule(e.name, e.win9xOnly);
}

CKTSkinManagerApiHook::~CKTSkinManagerApiHook() { UnhookAllFunctions(); }

CKTSkinManagerApiHook* CKTSkinManagerApiHook::Instance() {
  // Lives to the end of the process; its destructor puts every original
  // back.
  static CKTSkinManagerApiHook hook;
  return &hook;
}

// Fills one entry and hooks it. A bad index, a null replacement or a module and function pair
// already held under any index leaves the table as it was. It takes no lock itself; InstallHooks
// calls it with m_lock held.
void CKTSkinManagerApiHook::AddApiFunction(int index, LPCSTR module, LPCSTR function, void* replacement) {
  if (index < 0 || index >= ktApiEntryCount || !replacement) return;
  if (FindApiFunction(module, function)) return;
  void* original = nullptr;
  if (!SameAscii(module, kUxTheme)) {
    original = platform::OriginalFunction(module, function);
    if (!original) return;  // no slot: the function is not replaceable here
  }
  // Deleting the old occupant unhooks it before the new entry takes the index. On an empty index
  // this does nothing.
  delete m_entries[index];
  m_entries[index] = new CKTSkinManagerApiFunction(this, module, function, original, replacement);
  // The result is not checked: an entry whose hook fails stays in m_entries and still answers
  // lookups for its original and replacement.
  m_entries[index]->Hook();
}

// Runs once until UnhookAllFunctions clears m_bInstalled; a second call returns early, whatever
// its options. To change the options, unhook first and install again.
void CKTSkinManagerApiHook::InstallHooks(UINT options) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_bInstalled) return;
  // Exact names are turned into handles before any entry goes in, GetModuleHandleA being itself
  // one of the functions replaced below. A module not loaded yet leaves a null handle. Names
  // ending in '*' are skipped and compared by file name in IsModuleExcluded.
  for (EXCLUDEDMODULE& e : m_excluded)
    if (!e.name.empty() && e.name.back() != '*') e.handle = GetModuleHandleA(e.name.c_str());
  // An index for which KTSkinReplacementOf gives null is passed over by AddApiFunction.
  auto add = [this](int index) { AddApiFunction(index, kEntries[index].module, kEntries[index].function,
                                                KTSkinReplacementOf(index)); };
  for (int i : kAlwaysFirst) add(i);
  if (options & KTSkinColors)
    for (int i : kColorEntries) add(i);
  if (options & KTSkinBars)
    for (int i : kBarEntries) add(i);
  if (options & KTSkinMetrics)
    for (int i : kMetricEntries) add(i);
  if (options & KTSkinPopupMenus)
    for (int i : kPopupMenuEntries) add(i);
  for (int i : kAlwaysLast) add(i);
  m_bInstalled = TRUE;
}

void CKTSkinManagerApiHook::UnhookAllFunctions() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (!m_bInstalled) return;
  for (CKTSkinManagerApiFunction*& entry : m_entries) {
    delete entry;  // unhooks
    // Cleared so that lookups and a later InstallHooks don't meet a deleted entry.
    entry = nullptr;
  }
  m_bInstalled = FALSE;
}

CKTSkinManagerApiFunction* CKTSkinManagerApiHook::GetApiFunction(int index) const {
  return index >= 0 && index < ktApiEntryCount ? m_entries[index] : nullptr;
}

CKTSkinManagerApiFunction* CKTSkinManagerApiHook::FindApiFunction(LPCSTR module, LPCSTR function) const {
  for (CKTSkinManagerApiFunction* entry : m_entries)
    if (entry && SameAscii(entry->m_szModule, module) && SameAscii(entry->m_szFunction, function)) return entry;
  return nullptr;
}

// Null means either that no entry is installed at the index or that it has no original, as with
// the UXTHEME functions.
void* CKTSkinManagerApiHook::GetUnpatchedAddress(int index) const {
  CKTSkinManagerApiFunction* entry = GetApiFunction(index);
  return entry ? entry->m_pOriginal : nullptr;
}

// The way to the UXTHEME replacements, which are held by name only. Null when the colour entries
// were not installed or the name is not among them.
void* CKTSkinManagerApiHook::FindThemeReplacement(LPCSTR function) const {
  CKTSkinManagerApiFunction* entry = FindApiFunction(kUxTheme, function);
  return entry ? entry->m_pReplacement : nullptr;
}

// A name ending in '*' takes effect at the next query. An exact name has no handle until
// InstallHooks looks it up, so it must be added before that call.
void CKTSkinManagerApiHook::ExcludeModule(LPCSTR name, BOOL win9xOnly) {
  if (!name) return;
  m_excluded.push_back({nullptr, name, win9xOnly});
}

BOOL CKTSkinManagerApiHook::IsModuleExcluded(HMODULE module) const {
  const CKTSkinManager* manager = KTSkinManagerIfAny();
  // Without a skin manager this is FALSE and the entries meant for Windows 9x are passed over.
  const BOOL win9x = manager && manager->IsWindows9x();
  for (const EXCLUDEDMODULE& e : m_excluded) {
    if (e.win9xOnly && !win9x) continue;
    if (e.handle && e.handle == module) return TRUE;
    if (!e.name.empty() && e.name.back() == '*') {
      char path[MAX_PATH + 1] = {};
      // A null module gives the path of the executable here, so wildcard entries are then tested
      // against the program itself.
      if (!GetModuleFileNameA(module, path, MAX_PATH)) continue;
      const char* file = std::strrchr(path, '\\');
      file = file ? file + 1 : path;
      // The '*' is cut off and the rest compared with the bare file name: "ABC*" matches
      // "C:\dir\abcdef.dll". A lone "*" leaves an empty prefix and matches any module whose path
      // can be read.
      if (StartsWithAscii(file, e.name.substr(0, e.name.size() - 1))) return TRUE;
    }
  }
  return FALSE;
}

void CKTSkinManagerApiHook::HookModule(HMODULE, DWORD) {
  // The replacements live in the process-wide table, which every module
  // calls through: a new library needs no patching of its own.
}

BOOL CKTSkinManagerApiHook::IsModuleEnumerationAvailable() { return CKTSkinManagerModuleList::IsAvailable(); }

BOOL CKTSkinManagerApiHook::IsSystemProcedure(const void* address) {
  if (!address) return FALSE;
  // The handles the system gives out in place of procedures.
  if (reinterpret_cast<ULONG_PTR>(address) >= 0xFFFF0000u && reinterpret_cast<ULONG_PTR>(address) <= 0xFFFFFFFFu)
    return TRUE;
  return platform::IsSystemWindowProc(reinterpret_cast<WNDPROC>(const_cast<void*>(address)));
}
