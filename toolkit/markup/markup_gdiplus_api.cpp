// The GDI+ loader: the use count, loading and starting, the entry table.
#include "toolkit/markup/markup_gdiplus_api.h"

#include <cassert>

namespace {

// The same list macro makes these names and the Entry enumerators, so an enumerator is the index
// of its own export name.
const char* const kEntryNames[] = {
#define KT_GDIPLUS_NAME(name) #name,
    KT_GDIPLUS_ENTRIES(KT_GDIPLUS_NAME)
#undef KT_GDIPLUS_NAME
};
static_assert(sizeof(kEntryNames) / sizeof(kEntryNames[0]) == CKTMarkupGdiPlusApi::entryCount);

constexpr char kModuleName[] = "GdiPlus.dll";

}  // namespace

CKTMarkupGdiPlusApi& CKTMarkupGdiPlusApi::Instance() {
  // Allocated once and never deleted, so the reference stays valid even during static destruction.
  static CKTMarkupGdiPlusApi* s_pInstance = new CKTMarkupGdiPlusApi;
  return *s_pInstance;
}

void CKTMarkupGdiPlusApi::ClearEntries() {
  for (int i = 0; i < entryCount; ++i) {
    m_entries[i] = nullptr;
    m_looked[i] = false;
  }
}

void* CKTMarkupGdiPlusApi::Lookup(Entry entry) {
  assert(entry >= 0 && entry < entryCount);
  if (!m_hModule) return nullptr;
  // A failed lookup is remembered too: the slot stays null but is marked, so GetProcAddress runs
  // once per name and load.
  if (!m_looked[entry]) {
    m_entries[entry] = reinterpret_cast<void*>(::GetProcAddress(m_hModule, kEntryNames[entry]));
    m_looked[entry] = true;
  }
  return m_entries[entry];
}

Gdiplus::Status CKTMarkupGdiPlusApi::Startup(BOOL bAcquire) {
  if (bAcquire) {
    // The count rises even when the start fails, so each acquire needs its release.
    if (++m_nUses != 1) return IsStarted() ? Gdiplus::Ok : Gdiplus::GdiplusNotInitialized;
    ClearEntries();
    m_hModule = ::LoadLibraryA(kModuleName);
    if (!m_hModule) return Gdiplus::Win32Error;
    // Without its start and its shutdown the module cannot be used at all.
    auto pfnStartup = GdiplusStartup();
    if (!pfnStartup || !GdiplusShutdown()) {
      ::FreeLibrary(m_hModule);
      m_hModule = nullptr;
      ClearEntries();
      return Gdiplus::GdiplusNotInitialized;
    }
    Gdiplus::GdiplusStartupInput input;
    const Gdiplus::Status status = pfnStartup(&m_token, &input, nullptr);
    if (status != Gdiplus::Ok) m_token = 0;
    return status;
  }
  if (m_nUses <= 0) return Gdiplus::Ok;
  if (--m_nUses == 0) {
    if (m_hModule) {
      // The shutdown pointer is non-null here, because a module lacking it is never kept. Shutdown
      // must precede FreeLibrary, which may unmap its code.
      if (m_token) GdiplusShutdown()(m_token);
      ::FreeLibrary(m_hModule);
    }
    ClearEntries();
    m_hModule = nullptr;
    m_token = 0;
  }
  return Gdiplus::Ok;
}
