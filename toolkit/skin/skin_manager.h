// The centre of the skin framework: one manager per process that loads a
// skin package with one of its schemes and applies it to the program's
// windows. A package that cannot be read leaves the skin off and the
// program keeps the standard look.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CKTSkinManagerClass;
class CKTSkinManagerMetrics;
class CKTSkinManagerSchema;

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

  // Loads the package at `path` with the scheme `iniName` and applies it.
  // FALSE (and the skin off) when the display has 256 colours or fewer or
  // the package or its scheme cannot be read.
  BOOL LoadSkin(const char* path, const char* iniName);
  // Reads the package into a schema; FALSE when that fails.
  BOOL ReadSkinData(const char* path, const char* iniName);
  void GetCurrentSkinName(CString& path, CString& iniName) const;

  virtual void OnSkinChanged(BOOL prevEnabled, BOOL newEnabled);

  BOOL IsEnabled() const { return m_bEnabled; }
  CKTSkinManagerSchema* GetSchema() const { return m_pSchema; }
  void SetAutoApplyNewWindows(BOOL apply) { m_bSkinNewWindows = apply; }
  BOOL GetAutoApplyNewWindows() const { return m_bSkinNewWindows; }
  void SetAutoApplyNewThreads(BOOL apply) { m_bSkinNewThreads = apply; }
  BOOL GetAutoApplyNewThreads() const { return m_bSkinNewThreads; }
  UINT GetApplyOptions() const { return m_applyOptions; }
  DWORD GetComCtlVersion() const { return m_dwCommonControlsVersion; }

  // ---- The current schema ----
  // The class object of a visual-style class name in the current schema;
  // null without a schema or for a name that is not a class.
  CKTSkinManagerClass* GetSkinClass(LPCTSTR className);
  // The current schema's metrics, or null without a schema.
  CKTSkinManagerMetrics* GetMetrics() const;

  // ---- Colour filters ----
  // Takes the filter over; filters apply in the order added. Images keep
  // the colours they were first drawn with until their caches are emptied.
  void AddColorFilter(CKTSkinManagerColorFilter* filter);
  void RemoveColorFilters();
  void ApplyColorFilter(COLORREF& clr) const;
  BOOL HasColorFilters() const { return !m_arrColorFilters.empty(); }

 protected:
  // Makes a schema of a package that opened; the schema reader plugs in
  // here. Null when the package's contents cannot be read.
  virtual CKTSkinManagerSchema* CreateSchemaFromPackage(const char* path, const char* iniName);
  void ReleaseSchema();

  DWORD m_dwCommonControlsVersion = 0x40000;
  bool m_bWindows9x = false;
  BOOL m_bEnabled = FALSE;
  BOOL m_bSkinNewWindows = TRUE;
  BOOL m_bSkinNewThreads = TRUE;
  CKTSkinManagerSchema* m_pSchema = nullptr;
  UINT m_applyOptions = KTSkinMetrics | KTSkinBars | KTSkinColors | KTSkinPopupMenus;
  CString m_packagePath;
  CString m_schemeIniName;
  std::vector<std::unique_ptr<CKTSkinManagerColorFilter>> m_arrColorFilters;
};

// The process-wide skin manager, created on first use.
CKTSkinManager* KTSkinManager();
