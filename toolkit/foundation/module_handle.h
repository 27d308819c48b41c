// A loaded module owned for a while: frees it only when it loaded it itself,
// and can refuse entry points of a module older than a caller needs.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/comctl/commctrl.h"

class CKTModuleHandle {
 public:
  CKTModuleHandle() = default;
  explicit CKTModuleHandle(LPCSTR lpszModuleName);
  virtual ~CKTModuleHandle();
  CKTModuleHandle(const CKTModuleHandle&) = delete;
  CKTModuleHandle& operator=(const CKTModuleHandle&) = delete;

  BOOL Init(LPCSTR lpszModuleName);
  BOOL GetModuleHandle(LPCSTR lpszModuleName);
  BOOL LoadLibrary(LPCSTR lpszModuleName);
  BOOL FreeLibrary();
  BOOL GetVersionInfo();
  DWORD GetVersion();
  // With a non-zero minimum ((major << 16) | minor) a module below it gives
  // a null entry.
  BOOL GetProcAddress(FARPROC* ppFnPtr, LPCSTR lpszProcName, DWORD dwMinVer = 0);
  template <class F>
  BOOL GetProcAddress(F* ppFn, LPCSTR lpszProcName, DWORD dwMinVer = 0) {
    FARPROC p = nullptr;
    BOOL ok = GetProcAddress(&p, lpszProcName, dwMinVer);
    *ppFn = reinterpret_cast<F>(reinterpret_cast<void*>(p));
    return ok;
  }

  operator HMODULE() const { return m_hModule; }
  HMODULE GetHandle() const { return m_hModule; }
  const CString& GetName() const { return m_name; }
  int GetHowObtained() const { return m_loadState; }
  const DLLVERSIONINFO& GetDllVersionInfo() const { return m_versionInfo; }

 private:
  CString m_name;
  HMODULE m_hModule = nullptr;
  int m_loadState = 0;  // 0 none, 1 already loaded, 2 loaded here
  DLLVERSIONINFO m_versionInfo{};
};
