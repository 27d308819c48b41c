// IDispatch, the late-bound interface of automation objects, and the
// enumerator of VARIANT collections. The type-information side is declared
// only as far as the signatures need it.
#pragma once

#include "platform/com/variant.h"

typedef LONG DISPID;
typedef DISPID MEMBERID;

// Reserved member numbers: DISPID_UNKNOWN marks a name that was not found, DISPID_VALUE the
// default member.
#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)
#define DISPID_NEWENUM (-4)
#define DISPID_EVALUATE (-5)
// Bit flags for Invoke's wFlags; they can be combined, as 0x1 | 0x2 = 0x3 for a call that may be a
// method or a property read.
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

// Arguments are stored last to first: for f(a, b, c), rgvarg[0] is c and rgvarg[2] is a. Named
// arguments come first in the array. A property put names its new value DISPID_PROPERTYPUT.
struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

// Filled in by a failing Invoke; the caller frees the three strings.
struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  PVOID pvReserved;
  HRESULT(STDMETHODCALLTYPE* pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};
typedef EXCEPINFO* LPEXCEPINFO;

struct ITypeInfo;  // type libraries are not provided

struct IDispatch : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                                  DISPID* rgDispId) = 0;
  virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                           UINT* puArgErr) = 0;

 protected:
  // Protected and non-virtual, so outside code cannot delete through the interface and must use
  // Release.
  ~IDispatch() = default;
};
typedef IDispatch* LPDISPATCH;

struct IEnumVARIANT : IUnknown {
  // May deliver fewer than celt items; pCeltFetched tells how many.
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG celt) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** ppEnum) = 0;

 protected:
  ~IEnumVARIANT() = default;
};

DECLARE_UUIDOF(IDispatch, "00020400-0000-0000-C000-000000000046");
DECLARE_UUIDOF(IEnumVARIANT, "00020404-0000-0000-C000-000000000046");
inline constexpr IID IID_IDispatch = uuidof<IDispatch>();
inline constexpr IID IID_IEnumVARIANT = uuidof<IEnumVARIANT>();
inline constexpr IID IID_ITypeInfo = platform::com::ParseGuid("00020401-0000-0000-C000-000000000046");
