// COleVariant: a VARIANT that owns its value (cleared on destruction and
// assignment) with constructors from the program's types, type changes that
// throw the library's OLE exception, and the library's archive form.
#pragma once

#include "platform/afx/afx_archive.h"
#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_oledatetime.h"
#include "platform/base/cstring.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"

// Asks the string constructors for a BSTR holding the multi-byte text as it
// is, instead of its UTF-16 form.
#ifndef VT_BSTRT
#define VT_BSTRT 0x0FFF
#endif
typedef const VARIANT* LPCVARIANT;

class COleVariant : public VARIANT {
 public:
  COleVariant() { ::VariantInit(this); }
  ~COleVariant() { ::VariantClear(this); }

  COleVariant(const VARIANT& varSrc);  // NOLINT: implicit as in the library
  COleVariant(LPCVARIANT pSrc);        // NOLINT
  COleVariant(const COleVariant& varSrc);
  COleVariant(LPCSTR lpszSrc);  // NOLINT
  COleVariant(LPCSTR lpszSrc, VARTYPE vtSrc);  // VT_BSTR or VT_BSTRT
  COleVariant(const CString& strSrc);  // NOLINT
  COleVariant(BYTE nSrc);              // NOLINT
  COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);  // VT_I2 or VT_BOOL
  // VT_I4, VT_ERROR, VT_BOOL or VT_I8 (long is also LONGLONG here).
  COleVariant(long lSrc, VARTYPE vtSrc = VT_I4);
  COleVariant(int nSrc, VARTYPE vtSrc = VT_I4);
  COleVariant(UINT nSrc);  // NOLINT
  COleVariant(ULONGLONG nSrc);  // NOLINT
  COleVariant(float fltSrc);   // NOLINT
  COleVariant(double dblSrc);  // NOLINT
  COleVariant(const COleDateTime& timeSrc);  // NOLINT
  COleVariant(const CY& cySrc);              // NOLINT

  const COleVariant& operator=(const VARIANT& varSrc);
  const COleVariant& operator=(LPCVARIANT pSrc);
  const COleVariant& operator=(const COleVariant& varSrc);
  const COleVariant& operator=(LPCSTR lpszSrc);
  const COleVariant& operator=(const CString& strSrc);
  const COleVariant& operator=(BYTE nSrc);
  const COleVariant& operator=(short nSrc);
  const COleVariant& operator=(long lSrc);
  const COleVariant& operator=(int nSrc);
  const COleVariant& operator=(float fltSrc);
  const COleVariant& operator=(double dblSrc);
  const COleVariant& operator=(const COleDateTime& dateSrc);

  bool operator==(const VARIANT& varSrc) const;
  bool operator==(LPCVARIANT pSrc) const { return *this == *pSrc; }
  bool operator!=(const VARIANT& varSrc) const { return !(*this == varSrc); }

  operator LPVARIANT() { return this; }
  operator LPCVARIANT() const { return this; }

  void Clear() { ::VariantClear(this); }
  // Changes the type in place (from pSrc's value when given); a change the
  // value does not allow throws COleException with the failure code.
  void ChangeType(VARTYPE vartype, LPVARIANT pSrc = nullptr);
  void Attach(VARIANT& varSrc);
  VARIANT Detach();
  void SetString(LPCSTR lpszSrc, VARTYPE vtSrc);  // VT_BSTR or VT_BSTRT
};

// The library's archive form: the type word, then the value (a BSTR as its
// byte length and bytes; empty, null and objects nothing more).
CArchive& operator<<(CArchive& ar, const COleVariant& varSrc);
CArchive& operator>>(CArchive& ar, COleVariant& varSrc);

// Throws COleException when sc is a failure.
void AfxCheckError(SCODE sc);
