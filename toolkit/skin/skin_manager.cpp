#include "toolkit/skin/skin_manager.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/thread.h"
#include "platform/user/user.h"
#include "toolkit/foundation/toolkit_exit.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_schema.h"

namespace {

CKTSkinManager*& Instance() {
  static CKTSkinManager* manager = nullptr;
  return manager;
}

// A desktop of 256 colours or fewer cannot show a skin's images.
bool LowColorDisplay() {
  HDC dc = GetDC(nullptr);
  if (!dc) return false;
  int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  ReleaseDC(nullptr, dc);
  return bits <= 8;
}

// The toolkit's exit teardown deletes the manager in its place among the
// other subsystems' objects.
[[maybe_unused]] const bool kExitHandlerSet =
    (KTSetExitSlotHandler(KTExitSkinManager, &CKTSkinManager::DestroySkinManager), true);

}  // namespace

CKTSkinManager* KTSkinManager() {
  CKTSkinManager*& m = Instance();
  if (!m) m = new CKTSkinManager;
  return m;
}

CKTSkinManager::CKTSkinManager() = default;

CKTSkinManager::~CKTSkinManager() {
  RemoveColorFilters();
  ReleaseSchema();
}

CKTSkinManager* CKTSkinManager::SetSkinManager(CKTSkinManager* manager, BOOL deleteOld) {
  if (!manager) return nullptr;
  CKTSkinManager* old = Instance();
  Instance() = manager;
  if (old && deleteOld) {
    delete old;
    return nullptr;
  }
  return old;
}

void CKTSkinManager::DestroySkinManager() {
  delete Instance();
  Instance() = nullptr;
}

void CKTSkinManager::ReleaseSchema() {
  if (m_pSchema) m_pSchema->InternalRelease();
  m_pSchema = nullptr;
}

CKTSkinManagerClass* CKTSkinManager::GetSkinClass(LPCTSTR className) {
  return m_pSchema ? m_pSchema->GetSkinClass(className) : nullptr;
}

CKTSkinManagerMetrics* CKTSkinManager::GetMetrics() const { return m_pSchema ? m_pSchema->GetMetrics() : nullptr; }

void CKTSkinManager::AddColorFilter(CKTSkinManagerColorFilter* filter) {
  if (filter) m_arrColorFilters.emplace_back(filter);
}

void CKTSkinManager::RemoveColorFilters() { m_arrColorFilters.clear(); }

void CKTSkinManager::ApplyColorFilter(COLORREF& clr) const {
  for (const auto& filter : m_arrColorFilters) filter->ApplyFilter(clr);
}

CKTSkinManagerSchema* CKTSkinManager::CreateSchemaFromPackage(const char*, const char*) {
  // The package reader and the schema are here (skin_reader.h,
  // skin_schema.h), but a skin is plugged in only together with the
  // replacements that draw the windows from it: until then no package
  // yields a skin, and the program keeps the standard look.
  return nullptr;
}

BOOL CKTSkinManager::ReadSkinData(const char* path, const char* iniName) {
  ReleaseSchema();
  m_packagePath = path ? path : "";
  m_schemeIniName = iniName ? iniName : "";
  if (!path || !*path || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return FALSE;
  m_pSchema = CreateSchemaFromPackage(path, iniName ? iniName : "");
  return m_pSchema != nullptr;
}

BOOL CKTSkinManager::LoadSkin(const char* path, const char* iniName) {
  ReleaseSchema();
  BOOL previous = m_bEnabled;
  if (!LowColorDisplay() && ReadSkinData(path, iniName)) {
    m_bEnabled = TRUE;
    m_pSchema->RefreshMetrics();
    OnSkinChanged(previous, TRUE);
    return TRUE;
  }
  m_bEnabled = FALSE;
  ReleaseSchema();
  OnSkinChanged(previous, FALSE);
  return FALSE;
}

void CKTSkinManager::GetCurrentSkinName(CString& path, CString& iniName) const {
  path = m_packagePath;
  iniName = m_schemeIniName;
}

void CKTSkinManager::OnSkinChanged(BOOL prevEnabled, BOOL newEnabled) {
  // Nothing was skinned and nothing is: the windows need no repaint.
  if (!prevEnabled && !newEnabled) return;
  EnumWindows(
      [](HWND hwnd, LPARAM) -> BOOL {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid == GetCurrentProcessId()) PostMessageA(hwnd, WM_SYSCOLORCHANGE, 0, 0);
        return TRUE;
      },
      0);
}
