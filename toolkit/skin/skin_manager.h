// The centre of the skin framework: one manager per process that loads a
// skin package with one of its schemes and applies it to the program's
// windows. A package that cannot be read leaves the skin off and the
// program keeps the standard look.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/user/userdefs.h"

class CKTSkinManagerClass;
class CKTSkinManagerMetrics;
class CKTSkinManagerResourceFile;
class CKTSkinManagerSchema;
class CKTSkinObject;
class CKTSkinObjectClassMap;


// Bits of the apply options.
enum KTSkinApplyOptions : UINT {
  KTSkinMetrics = 1,
  KTSkinBars = 2,
  KTSkinColors = 4,
  KTSkinPopupMenus = 8,
};

// A colour transform a client adds to the manager: every colour the skin
// gives (scheme colours, metrics colours, image pixels) passes through the
// filters in the order they were added.
class CKTSkinManagerColorFilter {
 public:
  virtual ~CKTSkinManagerColorFilter() = default;
  virtual void ApplyFilter(COLORREF& clr) = 0;
};

// The skin manager keeps a window-creation hook on every thread: each new
// window gets the skin object of its class (passive while no skin is
// loaded). While a skin is loaded, the replaceable-function table's
// replacements (skin_api_hook.h) answer colours, metrics, edges and the
// visual-style functions from it for the whole process.
class CKTSkinManager {
 public:
  CKTSkinManager();
  virtual ~CKTSkinManager();
  CKTSkinManager(const CKTSkinManager&) = delete;
  CKTSkinManager& operator=(const CKTSkinManager&) = delete;

  // Replaces the process-wide manager (see KTSkinManager). A null manager
  // changes nothing and gives null; with deleteOld the old one is deleted
  // and null returned, else the old one is handed back.
  static CKTSkinManager* SetSkinManager(CKTSkinManager* manager, BOOL deleteOld = TRUE);
  // Deletes the process-wide manager; nothing may use it afterwards.
  static void DestroySkinManager();

  // ---- Loading ----
  // Loads the package at `path` with the scheme `iniName` and applies it.
  // FALSE (and the skin off, no replacement installed) when the display has
  // 256 colours or fewer or the package or its scheme cannot be read.
  BOOL LoadSkin(const char* path, const char* iniName);
  // Reads the package into the current schema; FALSE when that fails.
  BOOL ReadSkinData(const char* path, const char* iniName);
  // A schema of a package, not applied; the caller owns one reference.
  // Null where LoadSkin would fail.
  CKTSkinManagerSchema* CreateSchema(const char* path, const char* iniName);
  // Gives the window and its descendants with skin objects their own schema
  // (null: the manager's again).
  void SetWindowSchema(HWND hwnd, CKTSkinManagerSchema* schema);
  void GetCurrentSkinName(CString& path, CString& iniName) const;
  void SetResourceFile(CKTSkinManagerResourceFile* file);
  CKTSkinManagerResourceFile* GetResourceFile() const { return m_pResourceFile; }
  // Stores the options; with a skin loaded the replacements are installed
  // again for them and everything refreshed.
  void SetApplyOptions(UINT options);
  void ReloadImages();

  BOOL IsEnabled() const { return m_bEnabled; }
  CKTSkinManagerSchema* GetSchema() const { return m_pSchema; }
  void SetAutoApplyNewWindows(BOOL apply) { m_bSkinNewWindows = apply; }
  BOOL GetAutoApplyNewWindows() const { return m_bSkinNewWindows; }
  void SetAutoApplyNewThreads(BOOL apply) { m_bSkinNewThreads = apply; }
  BOOL GetAutoApplyNewThreads() const { return m_bSkinNewThreads; }
  UINT GetApplyOptions() const { return m_applyOptions; }
  BOOL HasApplyOption(UINT bits) const { return (m_applyOptions & bits) == bits; }
  DWORD GetComCtlVersion() const { return m_dwCommonControlsVersion; }
  BOOL IsWindows9x() const { return m_bWindows9x; }
  // Never patches anything here: kept as data for the replacement table.
  void ExcludeModule(LPCSTR moduleName);

  // ---- Windows and skin objects ----
  // Chooses, registers and attaches the window's skin object; null when the
  // window gets none.
  virtual CKTSkinObject* HookWindow(HWND hwnd, LPCSTR className, CREATESTRUCTA* cs, BOOL fromCreationHook);
  // The window's object (no reference added), or null.
  CKTSkinObject* Lookup(HWND hwnd);
  // Drops the window's object: detached, and the map's reference released.
  void Remove(HWND hwnd, BOOL destroying);
  // Attaches the window and its descendants that have no object yet.
  void ApplyWindow(HWND hwnd);
  // E_INVALIDARG for a window without an object.
  HRESULT EnableThemeDialogTexture(HWND hwnd, DWORD flags);
  size_t GetObjectCount();
  CKTSkinObjectClassMap* GetClassMap() const { return m_pClassMap.get(); }

  virtual void OnSkinChanged(BOOL prevEnabled, BOOL newEnabled);

  // ---- The current schema ----
  // The class object of a visual-style class name in the object's schema
  // (or the manager's); null without a schema or for a name that is not a
  // class.
  virtual CKTSkinManagerClass* GetSkinClass(CKTSkinObject* object, const CString& className);
  CKTSkinManagerClass* GetSkinClass(LPCTSTR className);
  // The class when it belongs to the current schema, else null.
  CKTSkinManagerClass* IsValidClass(CKTSkinManagerClass* skinClass) const;
  // The current schema's metrics, or null without a schema.
  CKTSkinManagerMetrics* GetMetrics() const;
  COLORREF GetThemeSysColor(int colorId) const;
  BOOL GetThemeSysBool(int boolId) const;
  int GetThemeSysInt(int intId) const;
  HRESULT GetThemeSysFont(int fontId, LOGFONT* font) const;

  // ---- Colour filters ----
  // Takes the filter over; filters apply in the order added. Images keep
  // the colours they were first drawn with until their caches are emptied.
  void AddColorFilter(CKTSkinManagerColorFilter* filter);
  void RemoveColorFilters();
  void ApplyColorFilter(COLORREF& clr) const;
  BOOL HasColorFilters() const { return !m_arrColorFilters.empty(); }

  // ---- Threads ----
  // Gives the calling thread its creation hook unless it has one.
  static void InstallThreadHook();
  // Drops the calling thread's creation hook.
  static void RemoveThreadHook();
  static BOOL HasThreadHook();

  // ---- Test seam ----
  // Stands in for the desktop's colour depth test (null: the real one).
  static void SetLowColorTest(BOOL (*test)());

 protected:
  // Makes a schema of a package; null when the package does not open or
  // its scheme does not read.
  virtual CKTSkinManagerSchema* CreateSchemaFromPackage(const char* path, const char* iniName);
  void ReleaseSchema();
  void InstallApiHooks();
  void RemoveApiHooks();
  void Refresh();
  static void CALLBACK WinEventProc(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                                    DWORD thread, DWORD time);

  DWORD m_dwCommonControlsVersion = 0x40000;
  bool m_bWindows9x = false;
  BOOL m_bEnabled = FALSE;
  BOOL m_bSkinNewWindows = TRUE;
  BOOL m_bSkinNewThreads = TRUE;
  CKTSkinManagerSchema* m_pSchema = nullptr;
  CKTSkinManagerResourceFile* m_pResourceFile = nullptr;
  UINT m_applyOptions = KTSkinMetrics | KTSkinBars | KTSkinColors | KTSkinPopupMenus;
  HWINEVENTHOOK m_hWinEventHook = nullptr;
  std::unordered_map<HWND, CKTSkinObject*> m_mapWindows;
  std::mutex m_mapLock;
  std::vector<std::unique_ptr<CKTSkinManagerColorFilter>> m_arrColorFilters;
  std::unique_ptr<CKTSkinObjectClassMap> m_pClassMap;
  HWINEVENTHOOK(WINAPI* m_pfnSetWinEventHook)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD) = nullptr;
  BOOL(WINAPI* m_pfnUnhookWinEvent)(HWINEVENTHOOK) = nullptr;
};

// The window-map size the manager starts with.
inline constexpr size_t kSkinWindowMapBuckets = 199;
// The object-reorder event whose windows get their frames recomputed.
inline constexpr DWORD kSkinReorderEvent = 0x8004;

// The process-wide skin manager, created on first use.
CKTSkinManager* KTSkinManager();
// The process-wide skin manager when there is one; never creates it.
CKTSkinManager* KTSkinManagerIfAny();
