// Pictures loaded by path: no picture format is known here, so a readable
// file fails as a picture the system cannot decode.
#include <cstdio>

#include "platform/afx/afx_commdlg.h"
#include "platform/base/codepage.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/paths.h"

HRESULT OleLoadPicturePath(LPOLESTR szURLorPath, IUnknown* /*punkCaller*/, DWORD /*dwReserved*/,
                           OLE_COLOR /*clrReserved*/, REFIID /*riid*/, void** ppvRet) {
  if (!ppvRet) return E_POINTER;
  *ppvRet = nullptr;
  if (!szURLorPath) return E_INVALIDARG;
  std::string host = platform::HostPath(szURLorPath);
  if (host.empty()) return E_FAIL;
  FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return E_FAIL;
  std::fclose(f);
  return CTL_E_INVALIDPICTURE;
}

PLATFORM_EXPORT("oleaut32.dll", "OleLoadPicturePath", &OleLoadPicturePath);
