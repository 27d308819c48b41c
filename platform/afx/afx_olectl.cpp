// The control container: sites by window, creation, and dispatch with the
// library's parameter-type strings.
#include "platform/afx/afx_olectl.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/afx/afx.h"
#include "platform/afx/afx_dialog.h"
#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_file.h"
#include "platform/base/codepage.h"
#include "platform/user/user.h"

namespace platform {
namespace {

// Hosts COM controls as child windows and drives them through IDispatch. Both creation routes,
// code and dialog template, end in CreateSiteWindow, which enters a COleControlSite in a
// process-wide table keyed by window handle. Later calls go from a CWnd to its m_hWnd, look up the
// site there and end in InvokeHelperV, which turns a variable argument list into VARIANTs and
// converts the result back. The entry lasts until AfxOnControlWindowDestroyed removes and deletes
// the site; the table's mutex guards the map, not the sites it points to.
struct SiteTable {
  std::mutex lock;
  std::map<HWND, COleControlSite*> sites;
};

// The table is allocated on first use and not deleted, so windows that go away during static
// destruction can still look up their site.
SiteTable& Sites() {
  static SiteTable* p = new SiteTable;
  return *p;
}

// Hosting needs the object run time on the creating thread; a program that
// never called AfxOleInit still gets its controls, as its users expect.
void EnsureComOnThread() {
  // The flag is set only when OleInitialize succeeds here; after a failure, or when the thread was
  // initialised elsewhere, the next call checks again.
  thread_local bool done = false;
  if (done || com::IsInitializedOnThread()) return;
  done = SUCCEEDED(::OleInitialize(nullptr));
}

// A null string becomes an empty BSTR, not a null one. The length is passed explicitly, and the
// caller owns the result.
BSTR NarrowToBstr(LPCSTR s) {
  std::u16string w = GbkToUtf16(s ? s : "");
  return ::SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// Fills one argument from the variable list; BSTRs it allocated are cleared
// by the caller with VariantClear.
void ReadArgument(BYTE type, va_list& args, VARIANT& v) {
  // Bit 0x40 in the type byte stands for VT_BYREF, which does not fit in a byte: 0x43 becomes
  // VT_I4 | VT_BYREF. The caller's pointer is then passed through unchanged, so the control writes
  // straight into the caller's variable.
  VARTYPE vt = type & 0x40 ? static_cast<VARTYPE>((type & ~0x40) | VT_BYREF) : type;
  if (vt & VT_BYREF) {
    v.vt = vt;
    v.byref = va_arg(args, void*);
    return;
  }
  switch (vt) {
    // Variable arguments arrive promoted: small integers as int and float as double. Each must be
    // read at its promoted type and then narrowed, or the arguments after it would be misread.
    case VT_I2: v.vt = VT_I2; v.iVal = static_cast<SHORT>(va_arg(args, int)); break;
    case VT_I4: v.vt = VT_I4; v.lVal = va_arg(args, int); break;
    case VT_R4: v.vt = VT_R4; v.fltVal = static_cast<float>(va_arg(args, double)); break;
    case VT_R8: v.vt = VT_R8; v.dblVal = va_arg(args, double); break;
    case VT_DATE: v.vt = VT_DATE; v.date = va_arg(args, double); break;
    case VT_CY: v.vt = VT_CY; v.cyVal = va_arg(args, CY); break;
    case VT_BSTR: v.vt = VT_BSTR; v.bstrVal = NarrowToBstr(va_arg(args, LPCSTR)); break;
    case 0x0E: {  // a wide string
      LPCOLESTR s = va_arg(args, LPCOLESTR);
      v.vt = VT_BSTR;
      v.bstrVal = ::SysAllocString(s ? s : u"");
      break;
    }
    // Interface pointers are borrowed from the caller without AddRef, which is why InvokeHelperV
    // does not clear them afterwards.
    case VT_DISPATCH: v.vt = VT_DISPATCH; v.pdispVal = va_arg(args, IDispatch*); break;
    case VT_UNKNOWN: v.vt = VT_UNKNOWN; v.punkVal = va_arg(args, IUnknown*); break;
    case VT_ERROR: v.vt = VT_ERROR; v.scode = va_arg(args, int); break;
    // Any non-zero BOOL becomes VARIANT_TRUE, which is -1 and not 1.
    case VT_BOOL: v.vt = VT_BOOL; v.boolVal = va_arg(args, int) ? VARIANT_TRUE : VARIANT_FALSE; break;
    // The caller's VARIANT is passed by reference, not copied, so it must stay alive for the whole
    // call and remains the caller's to clear.
    case VT_VARIANT: {
      const VARIANT* p = va_arg(args, const VARIANT*);
      v.vt = VT_VARIANT | VT_BYREF;
      v.pvarVal = const_cast<VARIANT*>(p);
      break;
    }
    case VT_I1: v.vt = VT_I1; v.cVal = static_cast<CHAR>(va_arg(args, int)); break;
    case VT_UI1: v.vt = VT_UI1; v.bVal = static_cast<BYTE>(va_arg(args, int)); break;
    case VT_UI2: v.vt = VT_UI2; v.uiVal = static_cast<USHORT>(va_arg(args, int)); break;
    case VT_UI4: v.vt = VT_UI4; v.ulVal = va_arg(args, unsigned); break;
    default: AfxThrowOleException(E_INVALIDARG);
  }
}

// Stores a result of the requested type where the caller points.
void StoreResult(VARTYPE vtRet, VARIANT& result, void* pvRet) {
  // No conversion is done for VT_VARIANT. The bits are moved out and the source is marked empty,
  // so the later VariantClear in InvokeHelperV does not free what the caller now owns. The old
  // content of the target is overwritten without being cleared.
  if (vtRet == VT_VARIANT) {
    *static_cast<VARIANT*>(pvRet) = result;  // ownership moves to the caller
    result.vt = VT_EMPTY;
    return;
  }
  // Conversion goes into a second variant, so result stays intact and InvokeHelperV can clear it
  // whether this succeeds or throws.
  VARIANT converted;
  ::VariantInit(&converted);
  HRESULT hr = ::VariantChangeType(&converted, &result, 0, vtRet);
  if (FAILED(hr)) AfxThrowOleException(hr);
  switch (vtRet) {
    case VT_I2: *static_cast<SHORT*>(pvRet) = converted.iVal; break;
    case VT_I4: *static_cast<LONG*>(pvRet) = converted.lVal; break;
    case VT_R4: *static_cast<float*>(pvRet) = converted.fltVal; break;
    case VT_R8: *static_cast<double*>(pvRet) = converted.dblVal; break;
    case VT_DATE: *static_cast<double*>(pvRet) = converted.date; break;
    case VT_CY: *static_cast<CY*>(pvRet) = converted.cyVal; break;
    case VT_ERROR: *static_cast<SCODE*>(pvRet) = converted.scode; break;
    // The target is a full BOOL, not a VARIANT_BOOL, and receives 1 or 0.
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = converted.boolVal != VARIANT_FALSE; break;
    case VT_I1: *static_cast<CHAR*>(pvRet) = converted.cVal; break;
    case VT_UI1: *static_cast<BYTE*>(pvRet) = converted.bVal; break;
    case VT_UI2: *static_cast<USHORT*>(pvRet) = converted.uiVal; break;
    case VT_UI4: *static_cast<ULONG*>(pvRet) = converted.ulVal; break;
    // The target must be a constructed CString, not a BSTR. The text is converted to GBK, and a
    // null BSTR gives an empty string.
    case VT_BSTR: {
      BSTR b = converted.bstrVal;
      *static_cast<CString*>(pvRet) =
          CString(Utf16ToGbk(std::u16string_view(b ? b : u"", b ? ::SysStringLen(b) : 0)).c_str());
      break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
      *static_cast<IUnknown**>(pvRet) = converted.punkVal;  // the reference moves to the caller
      // Marking the variant empty keeps the VariantClear below from releasing the reference just
      // handed over.
      converted.vt = VT_EMPTY;
      break;
    default: ::VariantClear(&converted); AfxThrowOleException(E_INVALIDARG);
  }
  ::VariantClear(&converted);
}

// A null CWnd, one without a window and one whose window has no site all end in the same
// exception, so callers can use the result unchecked.
COleControlSite* RequireSite(const CWnd* pWnd) {
  COleControlSite* site = pWnd ? AfxGetControlSite(pWnd->m_hWnd) : nullptr;
  if (!site) AfxThrowOleException(E_UNEXPECTED);
  return site;
}

// Returns null on any failure, with the object released. The site is entered only after the
// control's window exists, so a look-up made while the window is being created finds nothing.
HWND CreateSiteWindow(REFCLSID clsid, HWND parent, const RECT& rect, UINT id, DWORD style, const BYTE* persist,
                      UINT persistSize) {
  if (!parent) return nullptr;
  EnsureComOnThread();
  IUnknown* object = nullptr;
  if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(&object))))
    return nullptr;
  // The host interface is needed only to create the window and is released right after; the site
  // keeps the object through IUnknown.
  IAfxControlWindow* host = nullptr;
  HWND hwnd = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IAfxControlWindow, reinterpret_cast<void**>(&host)))) {
    if (FAILED(host->CreateControlWindow(parent, rect, id, style | WS_CHILD, persist, persistSize, &hwnd)))
      hwnd = nullptr;
    host->Release();
  }
  if (!hwnd) {
    object->Release();
    return nullptr;
  }
  auto* site = new COleControlSite(clsid, object);
  object->Release();  // the site holds its own reference
  site->m_hWnd = hwnd;
  site->m_nID = id;
  SiteTable& t = Sites();
  std::lock_guard<std::mutex> guard(t.lock);
  t.sites[hwnd] = site;
  return hwnd;
}

HWND CreateFromTemplate(const DialogControlRequest& r) {
  CLSID clsid;
  if (FAILED(::CLSIDFromString(r.classId, &clsid))) return nullptr;
  HWND hwnd = CreateSiteWindow(clsid, r.dialog, r.rect, static_cast<UINT>(r.id), r.style, r.creationData,
                               r.creationDataSize);
  if (hwnd && r.title && *r.title) ::SetWindowTextW(hwnd, r.title);
  return hwnd;
}

// Runs during static initialisation, so dialog templates that name these two class ids reach
// CreateFromTemplate without any set-up call.
[[maybe_unused]] const bool g_registered = [] {
  AfxRegisterDialogControl(u"{D27CDB6E-AE6D-11CF-96B8-444553540000}", &CreateFromTemplate);
  AfxRegisterDialogControl(u"{8856F961-340A-11D0-A96B-00C04FD705A2}", &CreateFromTemplate);
  return true;
}();

}  // namespace

// The returned site is owned by the table and is valid only until its window is destroyed.
COleControlSite* AfxGetControlSite(HWND hwnd) {
  if (!hwnd) return nullptr;
  SiteTable& t = Sites();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.sites.find(hwnd);
  return it == t.sites.end() ? nullptr : it->second;
}

// A window without a site, or a second call for the same one, is ignored.
void AfxOnControlWindowDestroyed(HWND hwnd) {
  COleControlSite* site = nullptr;
  {
    SiteTable& t = Sites();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.sites.find(hwnd);
    if (it == t.sites.end()) return;
    site = it->second;
    t.sites.erase(it);
  }
  // Deleted outside the lock because the destructor releases the control, whose own code may call
  // back into the table; the mutex is not recursive.
  delete site;
}

BOOL AfxCreateControl(CWnd* pWnd, REFCLSID clsid, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParent, UINT nID, const BYTE* persist, UINT persistSize) {
  if (pWnd && pWnd->m_hWnd) return FALSE;  // already bound to a window
  HWND parent = pParent ? pParent->m_hWnd : nullptr;
  HWND hwnd = CreateSiteWindow(clsid, parent, rect, nID, dwStyle, persist, persistSize);
  if (!hwnd) return FALSE;
  if (pszWindowName && *pszWindowName) ::SetWindowTextA(hwnd, pszWindowName);
  // With a null pWnd the control is created but not attached. If subclassing fails the window is
  // destroyed, since the caller gets FALSE and no handle to it.
  if (pWnd && !pWnd->SubclassWindow(hwnd)) {
    ::DestroyWindow(hwnd);
    return FALSE;
  }
  return TRUE;
}

BOOL AfxCreateControl(CWnd* pWnd, LPCSTR pszClassOrProgId, LPCSTR pszWindowName, DWORD dwStyle,
                      const RECT& rect, CWnd* pParent, UINT nID, CFile* pPersist) {
  if (!pszClassOrProgId) return FALSE;
  // Needed before the class id look-up below, not just before creation.
  EnsureComOnThread();
  std::u16string name = GbkToUtf16(pszClassOrProgId);
  CLSID clsid;
  // A leading brace selects parsing as a class id; anything else is looked up as a programmatic
  // id.
  HRESULT hr = name.starts_with(u"{") ? ::CLSIDFromString(name.c_str(), &clsid)
                                      : ::CLSIDFromProgID(name.c_str(), &clsid);
  if (FAILED(hr)) return FALSE;
  std::vector<BYTE> persist;
  if (pPersist) {
    // Only the part of the file from its current position onward is taken as saved state, and the
    // buffer is then cut to the bytes actually read.
    ULONGLONG left = pPersist->GetLength() - pPersist->GetPosition();
    persist.resize(static_cast<size_t>(left));
    if (!persist.empty()) persist.resize(pPersist->Read(persist.data(), static_cast<UINT>(persist.size())));
  }
  return AfxCreateControl(pWnd, clsid, pszWindowName, dwStyle, rect, pParent, nID,
                          persist.empty() ? nullptr : persist.data(), static_cast<UINT>(persist.size()));
}

IUnknown* AfxGetControlUnknown(const CWnd* pWnd) {
  COleControlSite* site = pWnd ? AfxGetControlSite(pWnd->m_hWnd) : nullptr;
  return site ? site->m_pObject : nullptr;
}

void AfxInvokeHelperV(CWnd* pWnd, DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                      const BYTE* pbParamInfo, va_list argList) {
  RequireSite(pWnd)->InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
}

void AfxInvokeHelper(CWnd* pWnd, DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                     const BYTE* pbParamInfo, ...) {
  va_list args;
  va_start(args, pbParamInfo);
  // The call throws on failure, so va_end has to run on both paths.
  try {
    AfxInvokeHelperV(pWnd, dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void AfxSetPropertyV(CWnd* pWnd, DISPID dwDispID, VARTYPE vtProp, va_list argList) {
  RequireSite(pWnd)->SetPropertyV(dwDispID, vtProp, argList);
}

void AfxSetProperty(CWnd* pWnd, DISPID dwDispID, VARTYPE vtProp, ...) {
  va_list args;
  va_start(args, vtProp);
  try {
    AfxSetPropertyV(pWnd, dwDispID, vtProp, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void AfxGetProperty(const CWnd* pWnd, DISPID dwDispID, VARTYPE vtProp, void* pvProp) {
  RequireSite(pWnd)->GetProperty(dwDispID, vtProp, pvProp);
}

}  // namespace platform

// ---- COleControlSite ----------------------------------------------------------------------------

COleControlSite::COleControlSite(REFCLSID clsid, IUnknown* control) : m_clsid(clsid), m_pObject(control) {
  // The site takes its own reference, and the creator still has to release the one it holds. A
  // control without IDispatch can be hosted, but InvokeHelperV then throws E_NOINTERFACE.
  m_pObject->AddRef();
  if (FAILED(m_pObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch))))
    m_pDispatch = nullptr;
}

COleControlSite::~COleControlSite() {
  if (m_pDispatch) m_pDispatch->Release();
  m_pObject->Release();
}

// Reads one argument per type byte, invokes the member, frees the temporary strings, then either
// throws or stores the result. For the types "\x03\x08" the integer is read first and goes to
// args[1], and the string goes to args[0].
void COleControlSite::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                    const BYTE* pbParamInfo, va_list argList) {
  if (!m_pDispatch) AfxThrowOleException(E_NOINTERFACE);
  size_t count = pbParamInfo ? std::strlen(reinterpret_cast<const char*>(pbParamInfo)) : 0;
  std::vector<VARIANT> args(count);
  // All variants are initialised before any is read, so clearArgs can run over the whole vector
  // when ReadArgument throws halfway.
  for (VARIANT& v : args) ::VariantInit(&v);
  auto clearArgs = [&] {
    for (VARIANT& v : args)
      if (v.vt == VT_BSTR) ::VariantClear(&v);  // only our own copies of strings are owned
  };
  va_list ap;
  va_copy(ap, argList);
  try {
    // The dispatch convention lists arguments last to first.
    for (size_t i = 0; i < count; ++i) platform::ReadArgument(pbParamInfo[i], ap, args[count - 1 - i]);
  } catch (...) {
    va_end(ap);
    clearArgs();
    throw;
  }
  va_end(ap);

  DISPPARAMS params{};
  params.rgvarg = count ? args.data() : nullptr;
  params.cArgs = static_cast<UINT>(count);
  DISPID putId = DISPID_PROPERTYPUT;
  // IDispatch requires the new value of a property put to be a named argument with the id
  // DISPID_PROPERTYPUT. It is the last argument in caller order, and so rgvarg[0].
  if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  VARIANT result;
  ::VariantInit(&result);
  EXCEPINFO excep{};
  UINT argErr = 0;
  HRESULT hr = m_pDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &params, pvRet ? &result : nullptr, &excep,
                                   &argErr);
  // Argument strings and exception strings are freed before the result is checked, so the throw
  // below leaks neither.
  clearArgs();
  if (excep.bstrSource) ::SysFreeString(excep.bstrSource);
  if (excep.bstrDescription) ::SysFreeString(excep.bstrDescription);
  if (excep.bstrHelpFile) ::SysFreeString(excep.bstrHelpFile);
  if (FAILED(hr)) {
    ::VariantClear(&result);
    // The control's own error code is preferred when it raised an exception and supplied one;
    // otherwise the code from Invoke is thrown.
    AfxThrowOleException(hr == DISP_E_EXCEPTION && excep.scode ? excep.scode : hr);
  }
  if (vtRet != VT_EMPTY && pvRet) {
    try {
      platform::StoreResult(vtRet, result, pvRet);
    } catch (...) {
      ::VariantClear(&result);
      throw;
    }
  }
  ::VariantClear(&result);
}

void COleControlSite::SetPropertyV(DISPID dwDispID, VARTYPE vtProp, va_list argList) {
  // Builds a one-entry type string. VT_BYREF is folded into bit 0x40, so VT_I4 | VT_BYREF (0x4003)
  // becomes 0x43, which ReadArgument expands again.
  BYTE info[2] = {static_cast<BYTE>(vtProp & VT_BYREF ? (vtProp & 0xFF) | 0x40 : vtProp), 0};
  InvokeHelperV(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, argList);
}

void COleControlSite::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) {
  // The null type string gives a count of zero, so nothing is read from this list.
  va_list none{};
  InvokeHelperV(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr, none);
}
