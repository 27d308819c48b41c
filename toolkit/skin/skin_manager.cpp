// The skin manager: the singleton, loading a package into a schema,
// installing and removing the replacements, the apply options, the
// visual-style answers and the colour filters. The window map, the
// creation hooks and the window-event hook are in skin_manager_windows.cpp.
#include "toolkit/skin/skin_manager.h"

#include "platform/comctl/commctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/fileapi.h"
#include "platform/kernel/sysinfo.h"
#include "platform/kernel/thread.h"
#include "platform/user/user.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/menu_sound.h"
#include "toolkit/foundation/toolkit_exit.h"
#include "toolkit/skin/skin_api_hook.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_object.h"
#include "toolkit/skin/skin_reader.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// Returned by reference to a function-local static, so the same call reads the manager and
// replaces it, and the pointer is null until something stores one.
CKTSkinManager*& Instance() {
  static CKTSkinManager* manager = nullptr;
  return manager;
}

BOOL (*&LowColorTest())() {
  static BOOL (*test)() = nullptr;
  return test;
}

// A desktop of 256 colours or fewer cannot show a skin's images.
BOOL LowColorDisplay() {
  // A test that has been set decides alone; the display is asked only when there is none.
  if (BOOL (*test)() = LowColorTest()) return test();
  return CKTColorManager::IsLowColor(nullptr);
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

CKTSkinManager* KTSkinManagerIfAny() { return Instance(); }

void CKTSkinManager::SetLowColorTest(BOOL (*test)()) { LowColorTest() = test; }

CKTSkinManager* CKTSkinManager::SetSkinManager(CKTSkinManager* manager, BOOL deleteOld) {
  if (!manager) return nullptr;
  CKTSkinManager* old = Instance();
  // The new manager is in place before the old one is deleted, so code run by the old destructor
  // that asks for the process-wide manager gets the new one.
  Instance() = manager;
  if (old && deleteOld) {
    delete old;
    return nullptr;
  }
  return old;
}

void CKTSkinManager::DestroySkinManager() {
  CKTSkinManager* manager = Instance();
  // Cleared before the delete, so KTSkinManagerIfAny gives null while the destructor runs. A later
  // KTSkinManager call would create a fresh manager.
  Instance() = nullptr;
  delete manager;
}

// ---- Schemas ----

void CKTSkinManager::ReleaseSchema() {
  if (m_pSchema) m_pSchema->InternalRelease();
  m_pSchema = nullptr;
}

void CKTSkinManager::SetResourceFile(CKTSkinManagerResourceFile* file) {
  if (!file) return;
  if (m_pResourceFile) m_pResourceFile->InternalRelease();
  // The caller's reference is taken over, not added to; it is released when another file replaces
  // this one.
  m_pResourceFile = file;
  file->SetManager(this);
}

CKTSkinManagerSchema* CKTSkinManager::CreateSchemaFromPackage(const char* path, const char* iniName) {
  // One reader serves package after package, so what it holds from the last one is closed first.
  m_pResourceFile->Close();
  if (!m_pResourceFile->Open(path, iniName)) return nullptr;
  CKTSkinManagerSchema* schema = m_pResourceFile->CreateSchema();
  if (!schema) return nullptr;
  if (FAILED(schema->ReadProperties())) {
    // A schema whose properties do not read is released here, so the caller gets either a usable
    // schema or null.
    schema->InternalRelease();
    return nullptr;
  }
  return schema;
}

BOOL CKTSkinManager::ReadSkinData(const char* path, const char* iniName) {
  // The old schema goes before the path is looked at, so a null or empty path also leaves the
  // manager without one. The replacements and m_bEnabled are not touched here; LoadSkin sees to
  // those.
  ReleaseSchema();
  if (!path || !*path) return FALSE;
  m_pSchema = CreateSchemaFromPackage(path, iniName ? iniName : "");
  return m_pSchema != nullptr;
}

CKTSkinManagerSchema* CKTSkinManager::CreateSchema(const char* path, const char* iniName) {
  if (LowColorDisplay() || !CKTSkinManagerApiHook::IsModuleEnumerationAvailable()) return nullptr;
  // A reader of its own keeps m_pResourceFile, and so the name GetCurrentSkinName reports, on the
  // manager's package.
  CKTSkinManagerResourceFile* reader = new CKTSkinManagerResourceFile(this);
  CKTSkinManagerSchema* schema = nullptr;
  if (reader->Open(path, iniName ? iniName : "")) {
    schema = reader->CreateSchema();
    if (schema && FAILED(schema->ReadProperties())) {
      schema->InternalRelease();
      schema = nullptr;
    }
  }
  reader->InternalRelease();  // the schema keeps its own reference
  // Refresh only reaches m_pSchema, so a schema handed out separately gets its metrics computed
  // here.
  if (schema) schema->RefreshMetrics();
  return schema;
}

void CKTSkinManager::GetCurrentSkinName(CString& path, CString& iniName) const {
  if (!m_pResourceFile) return;
  path = m_pResourceFile->GetPath();
  iniName = m_pResourceFile->GetIniName();
}

// ---- Loading ----

void CKTSkinManager::InstallApiHooks() { CKTSkinManagerApiHook::Instance()->InstallHooks(m_applyOptions); }

void CKTSkinManager::RemoveApiHooks() { CKTSkinManagerApiHook::Instance()->UnhookAllFunctions(); }

void CKTSkinManager::Refresh() {
  if (m_pSchema) m_pSchema->RefreshMetrics();
  GetColorManager()->RefreshColors();
}

BOOL CKTSkinManager::LoadSkin(const char* path, const char* iniName) {
  // The running skin is taken down before the new package is tried, so a failed load cannot fall
  // back to it.
  ReleaseSchema();
  RemoveApiHooks();
  GetMenuSoundPlayer()->StopThread();
  // Read before m_bEnabled changes, so OnSkinChanged gets the real transition: TRUE, TRUE when one
  // skin replaces another, FALSE, TRUE for a first load, TRUE, FALSE when a reload fails.
  const BOOL previous = m_bEnabled;
  if (!LowColorDisplay() && CKTSkinManagerApiHook::IsModuleEnumerationAvailable() && ReadSkinData(path, iniName)) {
    // Set before the replacements go in and the change is announced, so code reached from those
    // steps already sees the skin as on.
    m_bEnabled = TRUE;
    InstallApiHooks();
    Refresh();
    OnSkinChanged(previous, TRUE);
    return TRUE;
  }
  // The hooks stay removed: a failed load leaves the process unskinned.
  m_bEnabled = FALSE;
  ReleaseSchema();
  GetColorManager()->RefreshColors();
  OnSkinChanged(previous, FALSE);
  return FALSE;
}

void CKTSkinManager::SetApplyOptions(UINT options) {
  // Stored even with no skin loaded: the next LoadSkin passes them to InstallHooks.
  m_applyOptions = options;
  if (!m_bEnabled || !m_pSchema) return;
  // The options reach the replacements only through InstallHooks, so a change means removing and
  // installing them again.
  RemoveApiHooks();
  InstallApiHooks();
  Refresh();
  OnSkinChanged(m_bEnabled, m_bEnabled);
}

void CKTSkinManager::ReloadImages() {
  if (!m_bEnabled || !m_pSchema) return;
  // Emptied before the refresh and the notice, so that images drawn afterwards are built anew with
  // the current colour filters.
  m_pSchema->ResetClassCaches();
  Refresh();
  OnSkinChanged(TRUE, TRUE);
}

void CKTSkinManager::ExcludeModule(LPCSTR moduleName) {
  CKTSkinManagerApiHook::Instance()->ExcludeModule(moduleName, FALSE);
}

// ---- The current schema ----

CKTSkinManagerClass* CKTSkinManager::GetSkinClass(CKTSkinObject* object, const CString& className) {
  // An object's own schema wins; a null object or one without its own schema uses the manager's.
  CKTSkinManagerSchema* schema = object && object->GetOwnSchema() ? object->GetOwnSchema() : m_pSchema;
  return schema ? schema->GetSkinClass(className) : nullptr;
}

CKTSkinManagerClass* CKTSkinManager::GetSkinClass(LPCTSTR className) {
  return m_pSchema ? m_pSchema->GetSkinClass(className) : nullptr;
}

CKTSkinManagerClass* CKTSkinManager::IsValidClass(CKTSkinManagerClass* skinClass) const {
  return m_pSchema && m_pSchema->OwnsClass(skinClass) ? skinClass : nullptr;
}

CKTSkinManagerMetrics* CKTSkinManager::GetMetrics() const { return m_pSchema ? m_pSchema->GetMetrics() : nullptr; }

COLORREF CKTSkinManager::GetThemeSysColor(int colorId) const {
  if (!m_pSchema) {
    using Fn = DWORD(WINAPI*)(int);
    // With no schema the system's original function answers, not its replacement. Ids are offset
    // by kSkinSysColorFirst: kSkinSysColorFirst + 5 asks for index 5, COLOR_WINDOW.
    return KTSkinOriginal<Fn>("USER32.DLL", "GetSysColor")(colorId - kSkinSysColorFirst);
  }
  if (colorId < kSkinSysColorFirst || colorId >= kSkinSysColorFirst + kSkinSysColorCount) return (COLORREF)-1;
  return m_pSchema->GetMetricsColor(colorId - kSkinSysColorFirst);
}

BOOL CKTSkinManager::GetThemeSysBool(int boolId) const {
  BOOL value = FALSE;
  // A failed lookup and a stored FALSE look the same to the caller.
  if (!m_pSchema ||
      m_pSchema->GetBoolProperty(CKTSkinManagerSchema::GetClassCode("SYSMETRICS"), 0, 0, boolId, value) < 0)
    return FALSE;
  return value;
}

int CKTSkinManager::GetThemeSysInt(int intId) const {
  int value = 0;
  if (!m_pSchema ||
      m_pSchema->GetIntProperty(CKTSkinManagerSchema::GetClassCode("SYSMETRICS"), 0, 0, intId, value) < 0)
    return 0;
  return value;
}

HRESULT CKTSkinManager::GetThemeSysFont(int fontId, LOGFONT* font) const {
  // Unlike the bool and int getters, failure is reported to the caller through the HRESULT.
  if (!m_pSchema || !font) return E_FAIL;
  return m_pSchema->GetFontProperty(CKTSkinManagerSchema::GetClassCode("SYSMETRICS"), 0, 0, fontId, *font);
}

// ---- Colour filters ----

void CKTSkinManager::AddColorFilter(CKTSkinManagerColorFilter* filter) {
  // The list's unique_ptr owns the filter from here on, so the caller must neither delete it nor
  // add it twice.
  if (filter) m_arrColorFilters.emplace_back(filter);
}

// Deletes the filters too, so pointers a client kept to them are dead afterwards.
void CKTSkinManager::RemoveColorFilters() { m_arrColorFilters.clear(); }

void CKTSkinManager::ApplyColorFilter(COLORREF& clr) const {
  // Each filter gets the previous one's result, so order matters: halving a red of 100 and then
  // adding 10 gives 60, the other way round 55.
  for (const auto& filter : m_arrColorFilters) filter->ApplyFilter(clr);
}
