// _variant_t: a VARIANT that owns its value. Conversions that fail throw
// _com_error. Integer widths follow the platform's types: int (LONG) is
// VT_I4, unsigned int (ULONG, UINT) VT_UI4, and the 64-bit long (LONGLONG)
// VT_I8.
#pragma once

#include "platform/com/bstr_t.h"
#include "platform/com/dispatch.h"

class _variant_t : public VARIANT {
 public:
  _variant_t() noexcept { VariantInit(this); }
  _variant_t(const VARIANT& varSrc);
  _variant_t(const VARIANT* pSrc);
  _variant_t(const _variant_t& varSrc);
  _variant_t(_variant_t&& varSrc) noexcept;
  _variant_t(VARIANT& varSrc, bool fCopy);
  _variant_t(short sSrc, VARTYPE vtSrc = VT_I2);  // VT_I2 or VT_BOOL
  _variant_t(int lSrc, VARTYPE vtSrc = VT_I4);    // VT_I4, VT_ERROR or VT_INT
  _variant_t(long i8Src);                          // VT_I8
  _variant_t(long long i8Src);                     // VT_I8
  _variant_t(unsigned long long ui8Src);           // VT_UI8
  _variant_t(unsigned long ui8Src);                // VT_UI8
  _variant_t(float fltSrc) noexcept;
  _variant_t(double dblSrc, VARTYPE vtSrc = VT_R8);  // VT_R8 or VT_DATE
  _variant_t(const CY& cySrc) noexcept;
  _variant_t(const _bstr_t& bstrSrc);
  _variant_t(const WCHAR* pSrc);
  _variant_t(const char* pSrc);  // GBK text
  _variant_t(IDispatch* pSrc, bool fAddRef = true) noexcept;
  _variant_t(bool boolSrc) noexcept;
  _variant_t(IUnknown* pSrc, bool fAddRef = true) noexcept;
  _variant_t(const DECIMAL& decSrc) noexcept;
  _variant_t(BYTE bSrc) noexcept;
  _variant_t(char cSrc) noexcept;
  _variant_t(unsigned short usSrc) noexcept;
  _variant_t(unsigned int ulSrc, VARTYPE vtSrc = VT_UI4);  // VT_UI4 or VT_UINT
  ~_variant_t() { VariantClear(this); }

  operator short() const;
  operator unsigned short() const;
  operator int() const;
  operator unsigned int() const;
  operator long() const;
  operator unsigned long() const;
  operator long long() const;
  operator unsigned long long() const;
  operator float() const;
  operator double() const;
  operator CY() const;
  operator _bstr_t() const;
  operator IDispatch*() const;  // AddRef'd
  operator bool() const;
  operator IUnknown*() const;  // AddRef'd
  operator DECIMAL() const;
  operator BYTE() const;
  operator char() const;

  _variant_t& operator=(const VARIANT& varSrc);
  _variant_t& operator=(const VARIANT* pSrc);
  _variant_t& operator=(const _variant_t& varSrc);
  _variant_t& operator=(_variant_t&& varSrc) noexcept;
  _variant_t& operator=(short sSrc);  // keeps VT_BOOL
  _variant_t& operator=(int lSrc);    // keeps VT_ERROR and VT_INT
  _variant_t& operator=(long i8Src);
  _variant_t& operator=(long long i8Src);
  _variant_t& operator=(unsigned long ui8Src);
  _variant_t& operator=(unsigned long long ui8Src);
  _variant_t& operator=(float fltSrc);
  _variant_t& operator=(double dblSrc);  // keeps VT_DATE
  _variant_t& operator=(const CY& cySrc);
  _variant_t& operator=(const _bstr_t& bstrSrc);
  _variant_t& operator=(const WCHAR* pSrc);
  _variant_t& operator=(const char* pSrc);
  _variant_t& operator=(IDispatch* pSrc);
  _variant_t& operator=(bool boolSrc);
  _variant_t& operator=(IUnknown* pSrc);
  _variant_t& operator=(const DECIMAL& decSrc);
  _variant_t& operator=(BYTE bSrc);
  _variant_t& operator=(char cSrc);
  _variant_t& operator=(unsigned short usSrc);
  _variant_t& operator=(unsigned int ulSrc);  // keeps VT_UINT

  // Same type and value (VARIANT comparison rules: texts by content,
  // objects by pointer).
  bool operator==(const VARIANT& varSrc) const noexcept;
  bool operator==(const VARIANT* pSrc) const noexcept;
  bool operator!=(const VARIANT& varSrc) const noexcept { return !(*this == varSrc); }
  bool operator!=(const VARIANT* pSrc) const noexcept { return !(*this == pSrc); }

  void Clear();
  void Attach(VARIANT& varSrc);
  VARIANT Detach();
  VARIANT& GetVARIANT() noexcept { return *this; }
  VARIANT* GetAddress();
  // Converts in place (or from pSrc into this); throws _com_error on failure.
  void ChangeType(VARTYPE vartype, const _variant_t* pSrc = nullptr);
  void SetString(const char* pSrc);

 private:
  template <class T>
  T _As(VARTYPE vt) const;
};

// The value that stands for an omitted optional argument.
extern const _variant_t vtMissing;
