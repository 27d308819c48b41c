/*
 * Implements an exception that pairs an HRESULT with an optional error object. Each exception owns
 * one reference to that object, so copies share it, while each copy builds its own message text.
 * Reading a detail asks the error object at that moment. The raising functions take the thread's
 * pending error object, which clears it there, and pass that reference into the exception they
 * throw.
 */
#include "platform/com/com_error.h"

#include <cstdio>
#include <cstring>

// With fAddRef false the exception takes over the caller's reference and releases it in the
// destructor.
_com_error::_com_error(HRESULT hr, IErrorInfo* perrinfo, bool fAddRef) : m_hresult(hr), m_perrinfo(perrinfo) {
  if (m_perrinfo && fAddRef) m_perrinfo->AddRef();
}

_com_error::_com_error(const _com_error& that) : m_hresult(that.m_hresult), m_perrinfo(that.m_perrinfo) {
  if (m_perrinfo) m_perrinfo->AddRef();
}

_com_error& _com_error::operator=(const _com_error& that) {
  if (this != &that) {
    if (that.m_perrinfo) that.m_perrinfo->AddRef();
    if (m_perrinfo) m_perrinfo->Release();
    m_hresult = that.m_hresult;
    m_perrinfo = that.m_perrinfo;
    // The cached text belonged to the old HRESULT; ErrorMessage builds a new one on demand.
    delete[] m_pszMsg;
    m_pszMsg = nullptr;
  }
  return *this;
}

_com_error::~_com_error() {
  if (m_perrinfo) m_perrinfo->Release();
  delete[] m_pszMsg;
}

IErrorInfo* _com_error::ErrorInfo() const noexcept {
  if (m_perrinfo) m_perrinfo->AddRef();
  return m_perrinfo;
}

// Without an error object b stays null and the result is a null _bstr_t; false hands the BSTR to
// the wrapper instead of copying it.
_bstr_t _com_error::Description() const {
  BSTR b = nullptr;
  if (m_perrinfo) m_perrinfo->GetDescription(&b);
  return _bstr_t(b, false);
}

_bstr_t _com_error::Source() const {
  BSTR b = nullptr;
  if (m_perrinfo) m_perrinfo->GetSource(&b);
  return _bstr_t(b, false);
}

_bstr_t _com_error::HelpFile() const {
  BSTR b = nullptr;
  if (m_perrinfo) m_perrinfo->GetHelpFile(&b);
  return _bstr_t(b, false);
}

DWORD _com_error::HelpContext() const {
  DWORD c = 0;
  if (m_perrinfo) m_perrinfo->GetHelpContext(&c);
  return c;
}

::GUID _com_error::GUID() const {
  ::GUID g{};
  if (m_perrinfo) m_perrinfo->GetGUID(&g);
  return g;
}

const char* _com_error::ErrorMessage() const {
  if (!m_pszMsg) {
    char buf[64];
    const char* text = platform::com::HResultMessage(m_hresult);
    if (!*text) {
      // For example, 0x80040205 gives code 5 and "IDispatch error #5", while 0x80040200 gives 0
      // and so takes the unknown-error form.
      if (WORD w = WCode())
        std::snprintf(buf, sizeof buf, "IDispatch error #%d", static_cast<int>(w));
      else
        std::snprintf(buf, sizeof buf, "Unknown error 0x%0lX", static_cast<unsigned long>(static_cast<DWORD>(m_hresult)));
      text = buf;
    }
    // The text may sit in buf, which ends with this block, so it is copied to the heap first.
    size_t n = std::strlen(text);
    m_pszMsg = new char[n + 1];
    std::memcpy(m_pszMsg, text, n + 1);
  }
  return m_pszMsg;
}

void _com_issue_error(HRESULT hr) { throw _com_error(hr); }

void _com_raise_error(HRESULT hr, IErrorInfo* perrinfo) { throw _com_error(hr, perrinfo); }

void _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID riid) {
  IErrorInfo* info = nullptr;
  ISupportErrorInfo* support = nullptr;
  if (punk && SUCCEEDED(punk->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)))) {
    // GetErrorInfo runs only when riid is supported; otherwise the thread's error object stays
    // where it is.
    if (support->InterfaceSupportsErrorInfo(riid) == S_OK && GetErrorInfo(0, &info) != S_OK) info = nullptr;
    support->Release();
  }
  throw _com_error(hr, info, false);
}

namespace platform::com {

void IssueError(HRESULT hr, const char* source, const char* description) {
  ReportError(hr, source, description);
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK) info = nullptr;
  throw _com_error(hr, info, false);
}

}  // namespace platform::com
