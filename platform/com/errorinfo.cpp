/*
 * Keeps one pending error object per thread and provides the object that holds its texts.
 * ReportError fills a new object through its writing interface, then queries the reading interface
 * and stores that in the thread's slot. GetErrorInfo later moves it out, so an error is collected
 * once, and only on the thread that set it.
 */
#include "platform/com/errorinfo.h"

#include "platform/com/object.h"

namespace {

// The error object CreateErrorInfo hands out: written through
// ICreateErrorInfo, read through IErrorInfo.
class ErrorObject final : public platform::com::ComObject<IErrorInfo, ICreateErrorInfo> {
 public:
  ~ErrorObject() override {
    SysFreeString(m_source);
    SysFreeString(m_description);
    SysFreeString(m_helpFile);
  }
  HRESULT STDMETHODCALLTYPE GetGUID(GUID* p) override {
    if (!p) return E_INVALIDARG;
    *p = m_guid;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSource(BSTR* p) override { return copyOut(m_source, p); }
  HRESULT STDMETHODCALLTYPE GetDescription(BSTR* p) override { return copyOut(m_description, p); }
  HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* p) override { return copyOut(m_helpFile, p); }
  HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* p) override {
    if (!p) return E_INVALIDARG;
    *p = m_helpContext;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetGUID(REFGUID g) override {
    m_guid = g;
    return S_OK;
  }
  // A null s counts as success whatever SysReAllocString answers; only a failed copy of real text
  // gives E_OUTOFMEMORY.
  HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR s) override { return SysReAllocString(&m_source, s) || !s ? S_OK : E_OUTOFMEMORY; }
  HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR s) override {
    return SysReAllocString(&m_description, s) || !s ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR s) override {
    return SysReAllocString(&m_helpFile, s) || !s ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD c) override {
    m_helpContext = c;
    return S_OK;
  }

 private:
  // The caller owns the returned copy. Copying by length keeps embedded nulls, and an unset text
  // comes back as null.
  static HRESULT copyOut(BSTR s, BSTR* p) {
    if (!p) return E_INVALIDARG;
    *p = s ? SysAllocStringLen(s, SysStringLen(s)) : nullptr;
    return S_OK;
  }
  GUID m_guid{};
  BSTR m_source = nullptr;
  BSTR m_description = nullptr;
  BSTR m_helpFile = nullptr;
  DWORD m_helpContext = 0;
};

// The thread's current error object (one reference held).
struct ThreadError {
  IErrorInfo* p = nullptr;
  // Runs at thread exit and releases an error nobody collected.
  ~ThreadError() {
    if (p) p->Release();
  }
};
thread_local ThreadError t_error;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  *pperrinfo = new ErrorObject;
  return S_OK;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* perrinfo) {
  // The new reference is taken before the old one is dropped, so setting the same object again is
  // harmless. Null just clears the slot.
  if (perrinfo) perrinfo->AddRef();
  IErrorInfo* old = t_error.p;
  t_error.p = perrinfo;
  if (old) old->Release();
  return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  *pperrinfo = t_error.p;
  // The slot's reference passes to the caller, so no AddRef is needed; a second call returns
  // S_FALSE.
  t_error.p = nullptr;
  return *pperrinfo ? S_OK : S_FALSE;
}

namespace platform::com {

HRESULT ReportError(HRESULT hr, const char* source, const char* description, REFGUID iid) {
  ICreateErrorInfo* create = nullptr;
  if (FAILED(CreateErrorInfo(&create))) return hr;
  BSTR s = BstrFromGbk(source ? source : "");
  BSTR d = BstrFromGbk(description ? description : "");
  create->SetSource(s);
  create->SetDescription(d);
  create->SetGUID(iid);
  // The setters made their own copies, so these can go now.
  SysFreeString(s);
  SysFreeString(d);
  IErrorInfo* info = nullptr;
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    SetErrorInfo(0, info);
    // The slot holds its own reference; this one and create's are dropped, leaving the thread as
    // owner.
    info->Release();
  }
  create->Release();
  return hr;
}

}  // namespace platform::com
