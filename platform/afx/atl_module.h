// The template library's module object of an executable COM server: it
// keeps the program's instance, registers the class objects of its object
// map with the COM run time while the program runs, and writes or removes
// the program's registry entries from a registry script resource.
//
// A registry script is text of this shape (the resource type "REGISTRY"):
//
//   HKCR
//   {
//       NoRemove AppID
//       {
//           '{...}' = s 'Name'
//           'PROG.EXE' { val AppID = s '{...}' }
//       }
//   }
//
// Roots: HKCR, HKCU, HKLM, HKU, HKCC and their long names. A key may carry
// NoRemove (kept when unregistering; only what is inside is removed),
// ForceRemove (its old tree is removed before registering) or Delete (removed
// when registering). "= s 'text'" sets the key's default value, "val Name =
// s 'text'" a named one; types s (text), d (number), b (hex bytes), m (texts
// separated by "\0"). In quoted text '' stands for one quote; %NAME% is
// replaced by a replacement of the caller or %MODULE% (the program file),
// and %% stands for one percent sign.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/runtime.h"
#include "platform/com/unknown.h"
#include "platform/base/wintypes.h"

namespace ATL {

// One class of the object map: its class id, how its registry entries are
// written and how its class object is made. The module fills in the
// registration cookie and the class object while they are registered.
struct _ATL_OBJMAP_ENTRY {
  const CLSID* pclsid;
  HRESULT (*pfnUpdateRegistry)(BOOL bRegister);
  // Makes the class object (the factory) of the class.
  HRESULT (*pfnGetClassObject)(REFIID riid, LPVOID* ppv);
  IUnknown* pCF;
  DWORD dwRegister;
};

// A replacement of a registry script: %szKey% becomes szData.
struct _ATL_REGMAP_ENTRY {
  LPCSTR szKey;
  LPCSTR szData;
};

class CComModule {
 public:
  CComModule() = default;
  virtual ~CComModule() = default;
  CComModule(const CComModule&) = delete;
  CComModule& operator=(const CComModule&) = delete;

  // `p` may be null or end with an entry whose pclsid is null.
  HRESULT Init(_ATL_OBJMAP_ENTRY* p, HINSTANCE h, const GUID* plibid = nullptr);
  void Term();

  // Registers the class object of every entry of the object map.
  HRESULT RegisterClassObjects(DWORD dwClsContext, DWORD dwFlags);
  HRESULT RevokeClassObjects();

  // Runs the registry script of the resource (type "REGISTRY") of the
  // module's resource instance: registers with bRegister, else removes.
  HRESULT UpdateRegistryFromResource(UINT nResID, BOOL bRegister, _ATL_REGMAP_ENTRY* pMapEntries = nullptr);
  HRESULT UpdateRegistryFromResource(LPCSTR lpszRes, BOOL bRegister, _ATL_REGMAP_ENTRY* pMapEntries = nullptr);

  // Registers / unregisters every class of the object map (all of them, or
  // the one of pCLSID). Type libraries are not kept: bRegTypeLib is ignored.
  HRESULT RegisterServer(BOOL bRegTypeLib = FALSE, const CLSID* pCLSID = nullptr);
  HRESULT UnregisterServer(BOOL bUnRegTypeLib, const CLSID* pCLSID = nullptr);
  HRESULT UnregisterServer(const CLSID* pCLSID = nullptr) { return UnregisterServer(FALSE, pCLSID); }

  HINSTANCE GetModuleInstance() const { return m_hInst; }
  HINSTANCE GetResourceInstance() const { return m_hInstResource; }
  HINSTANCE GetTypeLibInstance() const { return m_hInstTypeLib; }

  LONG Lock();
  LONG Unlock();
  LONG GetLockCount() const { return m_nLockCnt; }

  HINSTANCE m_hInst = nullptr;
  HINSTANCE m_hInstResource = nullptr;
  HINSTANCE m_hInstTypeLib = nullptr;
  _ATL_OBJMAP_ENTRY* m_pObjMap = nullptr;
  GUID m_libid = {};
  LONG m_nLockCnt = 0;
  // The thread that runs the server's message loop (set by the program).
  DWORD dwThreadID = 0;
};

}  // namespace ATL

using ATL::_ATL_OBJMAP_ENTRY;
using ATL::_ATL_REGMAP_ENTRY;
using ATL::CComModule;

#define BEGIN_OBJECT_MAP(x) static ATL::_ATL_OBJMAP_ENTRY x[] = {
#define END_OBJECT_MAP() {nullptr, nullptr, nullptr, nullptr, 0}};

namespace platform::atl {

// Runs a registry script held in text (GBK). The replacements are tried
// before %MODULE%. S_OK when every statement was carried out; a script that
// does not parse changes nothing and gives E_FAIL (DISP_E_EXCEPTION is not
// used); a registry call that fails gives its error as an HRESULT.
HRESULT RunRegistryScript(const std::string& script, bool registering,
                          const std::vector<std::pair<std::string, std::string>>& replacements);

}  // namespace platform::atl
