// The control container: ActiveX controls hosted as child windows of the
// library's windows, created by class id or programmatic id (from code or
// from a dialog template), and driven through their IDispatch with the
// library's parameter-type strings.
#pragma once

#include <cstdarg>

#include "platform/afx/afx_wnd.h"
#include "platform/afx/afx_olectl_members.h"
#include "platform/com/com.h"

// Parameter-type strings for InvokeHelper/SetProperty: one byte per argument,
// the argument's VARTYPE (by-reference types carry 0x40).
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_CY "\x06"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"   // a narrow string (LPCSTR), passed as a BSTR
#define VTS_WBSTR "\x0E"  // a wide string (LPCOLESTR)
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"  // const VARIANT*
#define VTS_UNKNOWN "\x0D"
#define VTS_I1 "\x10"
#define VTS_UI1 "\x11"
#define VTS_UI2 "\x12"
#define VTS_UI4 "\x13"
#define VTS_NONE ""
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUNKNOWN "\x4D"

// The in-process side of a hosted control: the stand-ins implement it so the
// container can ask for their window. Private to this platform.
struct IAfxControlWindow : public IUnknown {
  // Creates the control's window as a child of parent; persist is the saved
  // state (the template's creation data), possibly empty.
  virtual HRESULT STDMETHODCALLTYPE CreateControlWindow(HWND parent, const RECT& rect, UINT id, DWORD style,
                                                        const BYTE* persist, UINT persistSize, HWND* phwnd) = 0;
};
DECLARE_UUIDOF(IAfxControlWindow, "6A1C3E20-5B7D-4C11-9E0A-2F4B8D7C1E01");
inline constexpr IID IID_IAfxControlWindow = uuidof<IAfxControlWindow>();

// One hosted control: its object, its dispatch interface and its window.
class COleControlSite {
 public:
  COleControlSite(REFCLSID clsid, IUnknown* control);
  ~COleControlSite();
  COleControlSite(const COleControlSite&) = delete;
  COleControlSite& operator=(const COleControlSite&) = delete;

  // Dispatch through the control's IDispatch; failures throw as the
  // library's control container does (COleException / COleDispatchException).
  void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                     va_list argList);
  void SetPropertyV(DISPID dwDispID, VARTYPE vtProp, va_list argList);
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp);

  CLSID m_clsid;
  IUnknown* m_pObject = nullptr;    // one reference
  IDispatch* m_pDispatch = nullptr; // one reference, may be null
  HWND m_hWnd = nullptr;
  UINT m_nID = 0;
};

namespace platform {
// The site hosting the control whose window is hwnd, or null.
COleControlSite* AfxGetControlSite(HWND hwnd);
}  // namespace platform
