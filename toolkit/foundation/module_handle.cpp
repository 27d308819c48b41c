/*
 * Holds a Win32 module handle together with a state that records whether it must be given back.
 * Init first looks for a module already in the process and loads one only when there is none;
 * either way, whatever was held before is released first. Entry points are then looked up on the
 * held handle, if wanted only from a minimum version of the module.
 */
#include "toolkit/foundation/module_handle.h"

CKTModuleHandle::CKTModuleHandle(LPCSTR lpszModuleName) {
  if (lpszModuleName) Init(lpszModuleName);
}

CKTModuleHandle::~CKTModuleHandle() { FreeLibrary(); }

BOOL CKTModuleHandle::Init(LPCSTR lpszModuleName) {
  if (GetModuleHandle(lpszModuleName)) return TRUE;
  return LoadLibrary(lpszModuleName);
}

BOOL CKTModuleHandle::GetModuleHandle(LPCSTR lpszModuleName) {
  FreeLibrary();
  m_hModule = ::GetModuleHandleA(lpszModuleName);
  m_name = lpszModuleName ? lpszModuleName : "";
  if (!m_hModule) return FALSE;
  m_loadState = 1;
  return TRUE;
}

BOOL CKTModuleHandle::LoadLibrary(LPCSTR lpszModuleName) {
  FreeLibrary();
  m_hModule = ::LoadLibraryA(lpszModuleName);
  m_name = lpszModuleName ? lpszModuleName : "";
  if (!m_hModule) return FALSE;
  m_loadState = 2;
  return TRUE;
}

BOOL CKTModuleHandle::FreeLibrary() {
  BOOL result = TRUE;
  // Only a handle from LoadLibrary carries a reference of its own, so one that was merely found is
  // forgotten without being freed.
  if (m_loadState == 2 && m_hModule) result = ::FreeLibrary(m_hModule);
  m_hModule = nullptr;
  m_loadState = 0;
  m_name.Empty();
  m_versionInfo = DLLVERSIONINFO{};
  return result;
}

BOOL CKTModuleHandle::GetVersionInfo() {
  m_versionInfo = DLLVERSIONINFO{};
  m_versionInfo.cbSize = 20;
  if (!m_hModule) return FALSE;
  auto fn = reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(::GetProcAddress(m_hModule, "DllGetVersion")));
  if (!fn) return FALSE;
  return SUCCEEDED(fn(&m_versionInfo));
}

DWORD CKTModuleHandle::GetVersion() {
  // A non-zero cbSize marks the version as already asked for, even when the query failed;
  // FreeLibrary clears it. Version 5.82 packs to 0x00050052.
  if (m_versionInfo.cbSize == 0) GetVersionInfo();
  return (m_versionInfo.dwMajorVersion << 16) | (m_versionInfo.dwMinorVersion & 0xFFFF);
}

BOOL CKTModuleHandle::GetProcAddress(FARPROC* ppFnPtr, LPCSTR lpszProcName, DWORD dwMinVer) {
  if (!m_hModule) return FALSE;
  if (dwMinVer != 0) {
    DWORD version = GetVersion();
    if (HIWORD(version) < HIWORD(dwMinVer) ||
        (HIWORD(version) == HIWORD(dwMinVer) && LOWORD(version) < LOWORD(dwMinVer))) {
      *ppFnPtr = nullptr;
      return FALSE;
    }
  }
  *ppFnPtr = ::GetProcAddress(m_hModule, lpszProcName);
  return *ppFnPtr != nullptr;
}
