// _com_error: the exception a failing COM call raises. It carries the
// HRESULT and, when the failing object provided one, an IErrorInfo with the
// source and description texts.
#pragma once

#include "platform/com/bstr_t.h"
#include "platform/com/errorinfo.h"

class _com_error {
 public:
  _com_error(HRESULT hr, IErrorInfo* perrinfo = nullptr, bool fAddRef = false);
  _com_error(const _com_error& that);
  _com_error& operator=(const _com_error& that);
  virtual ~_com_error();

  HRESULT Error() const noexcept { return m_hresult; }
  // The dispatch code (HRESULTs 0x80040200..0x8004FFFF), else 0.
  WORD WCode() const noexcept { return HRESULTToWCode(m_hresult); }
  IErrorInfo* ErrorInfo() const noexcept;  // AddRef'd, may be null
  _bstr_t Description() const;
  _bstr_t Source() const;
  _bstr_t HelpFile() const;
  DWORD HelpContext() const;
  ::GUID GUID() const;
  // The system's text for the HRESULT, else "IDispatch error #n" or
  // "Unknown error 0x...". GBK; valid while the object lives.
  const char* ErrorMessage() const;

  static HRESULT WCodeToHRESULT(WORD wCode) noexcept {
    return wCode >= 0xFE00 ? (HRESULT)0x80040200 : (HRESULT)(0x80040200 + wCode);
  }
  static WORD HRESULTToWCode(HRESULT hr) noexcept {
    return (hr >= (HRESULT)0x80040200 && hr <= (HRESULT)0x8004FFFF) ? (WORD)(hr - (HRESULT)0x80040200) : 0;
  }

 private:
  HRESULT m_hresult;
  IErrorInfo* m_perrinfo;
  mutable char* m_pszMsg = nullptr;
};

[[noreturn]] void _com_issue_error(HRESULT hr);
// Raises hr with the thread's error object when punk says it reports errors
// for riid (ISupportErrorInfo).
[[noreturn]] void _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID riid);
[[noreturn]] void _com_raise_error(HRESULT hr, IErrorInfo* perrinfo = nullptr);

namespace platform::com {
// Raises a _com_error carrying the source and description (GBK).
[[noreturn]] void IssueError(HRESULT hr, const char* source, const char* description);
}  // namespace platform::com
