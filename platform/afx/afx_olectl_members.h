// The container's entry points as the window class needs them before its
// own definition: free functions over a CWnd, and the member forwarders the
// window class takes in with AFX_CWND_CONTROL_CONTAINER_MEMBERS.
#pragma once

#include <cstdarg>

#include "platform/com/dispatch.h"
#include "platform/com/variant.h"

class CWnd;
class CFile;

namespace platform {

// Creates a control as a child of pParent and attaches it to pWnd (when not
// null: pWnd's m_hWnd becomes the control's window, subclassed). FALSE when
// the class is not registered or its object cannot host a window.
BOOL AfxCreateControl(CWnd* pWnd, REFCLSID clsid, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParent, UINT nID, const BYTE* persist = nullptr, UINT persistSize = 0);
BOOL AfxCreateControl(CWnd* pWnd, LPCSTR pszClassOrProgId, LPCSTR pszWindowName, DWORD dwStyle,
                      const RECT& rect, CWnd* pParent, UINT nID, CFile* pPersist = nullptr);
// The hosted control of a window through its site (null when the window
// hosts none). AddRef is not done, as with the library's accessor.
IUnknown* AfxGetControlUnknown(const CWnd* pWnd);
// Dispatch on the control behind pWnd; without a site, as the library does
// on a window that hosts no control (an assertion on the platform) it throws
// COleException(E_UNEXPECTED).
void AfxInvokeHelperV(CWnd* pWnd, DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                      const BYTE* pbParamInfo, va_list argList);
void AfxInvokeHelper(CWnd* pWnd, DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                     const BYTE* pbParamInfo, ...);
void AfxSetPropertyV(CWnd* pWnd, DISPID dwDispID, VARTYPE vtProp, va_list argList);
void AfxSetProperty(CWnd* pWnd, DISPID dwDispID, VARTYPE vtProp, ...);
void AfxGetProperty(const CWnd* pWnd, DISPID dwDispID, VARTYPE vtProp, void* pvProp);

// Called by a hosted control's window as it goes: the site releases the
// control object.
void AfxOnControlWindowDestroyed(HWND hwnd);

}  // namespace platform

// The members CWnd declares for the container, written as forwarders so the
// window class can take them in with one line in its body.
#define AFX_CWND_CONTROL_CONTAINER_MEMBERS                                                                     \
  BOOL CreateControl(REFCLSID clsid, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, \
                     UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE, BSTR bstrLicKey = nullptr) {  \
    (void)pPersist; (void)bStorage; (void)bstrLicKey;                                                          \
    return platform::AfxCreateControl(this, clsid, pszWindowName, dwStyle, rect, pParentWnd, nID);            \
  }                                                                                                            \
  BOOL CreateControl(LPCSTR pszClass, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, \
                     UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE, BSTR bstrLicKey = nullptr) {  \
    (void)bStorage; (void)bstrLicKey;                                                                          \
    return platform::AfxCreateControl(this, pszClass, pszWindowName, dwStyle, rect, pParentWnd, nID,          \
                                      pPersist);                                                               \
  }                                                                                                            \
  IUnknown* GetControlUnknown() { return platform::AfxGetControlUnknown(this); }                               \
  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...) {  \
    va_list args;                                                                                              \
    va_start(args, pbParamInfo);                                                                               \
    platform::AfxInvokeHelperV(this, dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);                       \
    va_end(args);                                                                                              \
  }                                                                                                            \
  void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {                                                     \
    va_list args;                                                                                              \
    va_start(args, vtProp);                                                                                    \
    platform::AfxSetPropertyV(this, dwDispID, vtProp, args);                                                   \
    va_end(args);                                                                                              \
  }                                                                                                            \
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {                                      \
    platform::AfxGetProperty(this, dwDispID, vtProp, pvProp);                                                  \
  }
