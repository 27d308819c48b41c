// Error descriptions that travel beside a failing HRESULT: the object that
// fails sets a per-thread error object (source and description), and the
// caller's _com_error picks it up.
#pragma once

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

struct IErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID* pGUID) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR* pBstrSource) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* pBstrDescription) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* pBstrHelpFile) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* pdwHelpContext) = 0;

 protected:
  ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetGUID(REFGUID rguid) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR szSource) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR szDescription) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR szHelpFile) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD dwHelpContext) = 0;

 protected:
  ~ICreateErrorInfo() = default;
};

struct ISupportErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

DECLARE_UUIDOF(IErrorInfo, "1CF2B120-547D-101B-8E65-08002B2BD119");
DECLARE_UUIDOF(ICreateErrorInfo, "22F03340-547D-101B-8E65-08002B2BD119");
DECLARE_UUIDOF(ISupportErrorInfo, "DF0B3D60-548F-101B-8E65-08002B2BD119");
inline constexpr IID IID_IErrorInfo = uuidof<IErrorInfo>();
inline constexpr IID IID_ICreateErrorInfo = uuidof<ICreateErrorInfo>();
inline constexpr IID IID_ISupportErrorInfo = uuidof<ISupportErrorInfo>();

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo);
// SetErrorInfo takes its own reference; GetErrorInfo hands the thread's error
// object over (S_FALSE and null when there is none) and clears it.
HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);

namespace platform::com {
// Sets the thread's error object to one carrying the source and description
// (GBK text); returns hr so an object can write `return ReportError(...)`.
HRESULT ReportError(HRESULT hr, const char* source, const char* description, REFGUID iid = GUID_NULL);
}  // namespace platform::com
