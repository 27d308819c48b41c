/*
 * Gives VARIANT the behaviour of a C++ value: construction, conversion to C++ types, assignment,
 * comparison, and transfer of ownership in and out. Conversion operators read the union directly
 * when the tag already matches and otherwise convert into a temporary. A failing HRESULT given to
 * check is raised as an exception through _com_issue_error. Ownership moves by copying the bits
 * and then setting the giver's tag to VT_EMPTY, so that only one side releases the value.
 */
#include "platform/com/variant_t.h"

#include <cstring>

#include "platform/com/com_error.h"

// The marker for an omitted optional argument: an error code in place of data.
const _variant_t vtMissing(DISP_E_PARAMNOTFOUND, VT_ERROR);

namespace {
void check(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
}
}  // namespace

_variant_t::_variant_t(const VARIANT& varSrc) {
  // VariantCopy clears its target first, so the tag must be valid before the call; uninitialised
  // bits could read as a string or pointer to free.
  VariantInit(this);
  check(VariantCopy(this, &varSrc));
}

_variant_t::_variant_t(const VARIANT* pSrc) {
  VariantInit(this);
  if (!pSrc) _com_issue_error(E_POINTER);
  check(VariantCopy(this, pSrc));
}

_variant_t::_variant_t(const _variant_t& varSrc) : VARIANT() {
  VariantInit(this);
  check(VariantCopy(this, &varSrc));
}

// After the bitwise copy both objects name the same resource; emptying the source leaves one
// owner.
_variant_t::_variant_t(_variant_t&& varSrc) noexcept : VARIANT(varSrc) { VariantInit(&varSrc); }

_variant_t::_variant_t(VARIANT& varSrc, bool fCopy) {
  VariantInit(this);
  if (fCopy) {
    check(VariantCopy(this, &varSrc));
  } else {
    // Takes over the caller's value without duplicating it. Emptying the source's tag below keeps
    // it from being released twice.
    static_cast<VARIANT&>(*this) = varSrc;
    varSrc.vt = VT_EMPTY;
  }
}

_variant_t::_variant_t(short sSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc != VT_I2 && vtSrc != VT_BOOL) _com_issue_error(E_INVALIDARG);
  vt = vtSrc;
  // Truth values are normalised: 5 is stored as -1.
  if (vtSrc == VT_BOOL)
    boolVal = sSrc ? VARIANT_TRUE : VARIANT_FALSE;
  else
    iVal = sSrc;
}

_variant_t::_variant_t(int lSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc != VT_I4 && vtSrc != VT_ERROR && vtSrc != VT_BOOL && vtSrc != VT_INT) _com_issue_error(E_INVALIDARG);
  vt = vtSrc;
  if (vtSrc == VT_ERROR)
    scode = lSrc;
  else if (vtSrc == VT_BOOL)
    boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
  else
    lVal = lSrc;
}

// A long is stored as 64 bits, so it does not compare equal to a VT_I4 variant with the same
// number.
_variant_t::_variant_t(long i8Src) {
  VariantInit(this);
  vt = VT_I8;
  llVal = i8Src;
}
_variant_t::_variant_t(long long i8Src) {
  VariantInit(this);
  vt = VT_I8;
  llVal = i8Src;
}
_variant_t::_variant_t(unsigned long long ui8Src) {
  VariantInit(this);
  vt = VT_UI8;
  ullVal = ui8Src;
}
_variant_t::_variant_t(unsigned long ui8Src) {
  VariantInit(this);
  vt = VT_UI8;
  ullVal = ui8Src;
}
_variant_t::_variant_t(float fltSrc) noexcept {
  VariantInit(this);
  vt = VT_R4;
  fltVal = fltSrc;
}
_variant_t::_variant_t(double dblSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc != VT_R8 && vtSrc != VT_DATE) _com_issue_error(E_INVALIDARG);
  vt = vtSrc;
  dblVal = dblSrc;
}
_variant_t::_variant_t(const CY& cySrc) noexcept {
  VariantInit(this);
  vt = VT_CY;
  cyVal = cySrc;
}
_variant_t::_variant_t(const _bstr_t& bstrSrc) {
  VariantInit(this);
  BSTR b = bstrSrc.copy();
  if (!b) b = SysAllocStringLen(nullptr, 0);  // a null text is an empty one
  if (!b) _com_issue_error(E_OUTOFMEMORY);
  vt = VT_BSTR;
  bstrVal = b;
}
_variant_t::_variant_t(const WCHAR* pSrc) {
  VariantInit(this);
  // A null pointer gives an empty string, so a null bstrVal afterwards means the allocation
  // failed.
  bstrVal = pSrc ? SysAllocString(pSrc) : SysAllocStringLen(nullptr, 0);
  if (!bstrVal) _com_issue_error(E_OUTOFMEMORY);
  vt = VT_BSTR;
}
_variant_t::_variant_t(const char* pSrc) {
  VariantInit(this);
  bstrVal = pSrc ? _com_util::ConvertStringToBSTR(pSrc) : SysAllocStringLen(nullptr, 0);
  if (!bstrVal) _com_issue_error(E_OUTOFMEMORY);
  vt = VT_BSTR;
}
// With fAddRef false the variant takes over the caller's reference; with true it adds its own. A
// null pointer is stored as it is.
_variant_t::_variant_t(IDispatch* pSrc, bool fAddRef) noexcept {
  VariantInit(this);
  vt = VT_DISPATCH;
  pdispVal = pSrc;
  if (pSrc && fAddRef) pSrc->AddRef();
}
_variant_t::_variant_t(bool boolSrc) noexcept {
  VariantInit(this);
  vt = VT_BOOL;
  boolVal = boolSrc ? VARIANT_TRUE : VARIANT_FALSE;
}
_variant_t::_variant_t(IUnknown* pSrc, bool fAddRef) noexcept {
  VariantInit(this);
  vt = VT_UNKNOWN;
  punkVal = pSrc;
  if (pSrc && fAddRef) pSrc->AddRef();
}
_variant_t::_variant_t(const DECIMAL& decSrc) noexcept {
  // decVal fills the entire base, so no VariantInit is needed; the tag comes last because decVal
  // overwrites it.
  decVal = decSrc;
  vt = VT_DECIMAL;
}
_variant_t::_variant_t(BYTE bSrc) noexcept {
  VariantInit(this);
  vt = VT_UI1;
  bVal = bSrc;
}
_variant_t::_variant_t(char cSrc) noexcept {
  VariantInit(this);
  vt = VT_I1;
  cVal = cSrc;
}
_variant_t::_variant_t(unsigned short usSrc) noexcept {
  VariantInit(this);
  vt = VT_UI2;
  uiVal = usSrc;
}
_variant_t::_variant_t(unsigned int ulSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc != VT_UI4 && vtSrc != VT_UINT) _com_issue_error(E_INVALIDARG);
  vt = vtSrc;
  ulVal = ulSrc;
}

// Converts into a temporary and copies out the first sizeof(T) bytes of its value, which works
// because the union members share one address. T must be as wide as the type t names: the text
// "42" read as int becomes a VT_I4, and 4 bytes are copied. T must also be a plain value, since r
// releases what it owns on return.
template <class T>
T _variant_t::_As(VARTYPE t) const {
  _variant_t r;
  r.ChangeType(t, this);
  T out;
  std::memcpy(&out, &r.llVal, sizeof(T));
  return out;
}

_variant_t::operator short() const { return vt == VT_I2 ? iVal : _As<short>(VT_I2); }
_variant_t::operator unsigned short() const { return vt == VT_UI2 ? uiVal : _As<unsigned short>(VT_UI2); }
_variant_t::operator int() const { return vt == VT_I4 ? lVal : _As<int>(VT_I4); }
_variant_t::operator unsigned int() const { return vt == VT_UI4 ? ulVal : _As<unsigned int>(VT_UI4); }
_variant_t::operator long() const { return vt == VT_I8 ? llVal : _As<long>(VT_I8); }
_variant_t::operator unsigned long() const { return vt == VT_UI8 ? ullVal : _As<unsigned long>(VT_UI8); }
_variant_t::operator long long() const { return static_cast<long long>(static_cast<long>(*this)); }
_variant_t::operator unsigned long long() const {
  return static_cast<unsigned long long>(static_cast<unsigned long>(*this));
}
_variant_t::operator float() const { return vt == VT_R4 ? fltVal : _As<float>(VT_R4); }
_variant_t::operator double() const { return vt == VT_R8 ? dblVal : _As<double>(VT_R8); }
_variant_t::operator CY() const { return vt == VT_CY ? cyVal : _As<CY>(VT_CY); }
// Compares with zero and not with VARIANT_TRUE, so a stored 1 also counts as true.
_variant_t::operator bool() const { return vt == VT_BOOL ? boolVal != 0 : _As<VARIANT_BOOL>(VT_BOOL) != 0; }
_variant_t::operator BYTE() const { return vt == VT_UI1 ? bVal : _As<BYTE>(VT_UI1); }
_variant_t::operator char() const { return vt == VT_I1 ? cVal : _As<char>(VT_I1); }

_variant_t::operator DECIMAL() const {
  if (vt == VT_DECIMAL) return decVal;
  _variant_t r;
  r.ChangeType(VT_DECIMAL, this);
  DECIMAL d = r.decVal;
  d.wReserved = 0;
  return d;
}

_variant_t::operator _bstr_t() const {
  if (vt == VT_BSTR) return _bstr_t(bstrVal, true);
  _variant_t r;
  r.ChangeType(VT_BSTR, this);
  BSTR b = r.bstrVal;
  // The string now belongs to the _bstr_t built below without copying; the empty tag keeps r from
  // freeing it.
  r.vt = VT_EMPTY;
  return _bstr_t(b, false);
}

// The caller receives a reference of its own and must release it. The direct path adds one; the
// converted path passes on the one r held.
_variant_t::operator IDispatch*() const {
  if (vt == VT_DISPATCH) {
    if (pdispVal) pdispVal->AddRef();
    return pdispVal;
  }
  _variant_t r;
  r.ChangeType(VT_DISPATCH, this);
  IDispatch* p = r.pdispVal;
  r.vt = VT_EMPTY;
  return p;
}

_variant_t::operator IUnknown*() const {
  if (vt == VT_UNKNOWN) {
    if (punkVal) punkVal->AddRef();
    return punkVal;
  }
  _variant_t r;
  r.ChangeType(VT_UNKNOWN, this);
  IUnknown* p = r.punkVal;
  r.vt = VT_EMPTY;
  return p;
}

_variant_t& _variant_t::operator=(const VARIANT& varSrc) {
  check(VariantCopy(this, &varSrc));
  return *this;
}
_variant_t& _variant_t::operator=(const VARIANT* pSrc) {
  if (!pSrc) _com_issue_error(E_POINTER);
  check(VariantCopy(this, pSrc));
  return *this;
}
_variant_t& _variant_t::operator=(const _variant_t& varSrc) {
  check(VariantCopy(this, &varSrc));
  return *this;
}
_variant_t& _variant_t::operator=(_variant_t&& varSrc) noexcept {
  // Without the test, moving an object onto itself would clear it and lose the value.
  if (this != &varSrc) {
    VariantClear(this);
    static_cast<VARIANT&>(*this) = varSrc;
    VariantInit(&varSrc);
  }
  return *this;
}

namespace {
// Replaces the value by a freshly built one of another type.
template <class T>
_variant_t& assignNew(_variant_t& self, const T& v) {
  // The new value is built before the old one is released. If construction throws, self is
  // unchanged, and v may even point into self's own string.
  _variant_t tmp(v);
  self = std::move(tmp);
  return self;
}
}  // namespace

// The current tag steers the result: a VT_BOOL variant stays one and stores -1 for 2, while types
// other than VT_I2 are cleared and become VT_I2.
_variant_t& _variant_t::operator=(short sSrc) {
  if (vt == VT_I2) {
    iVal = sSrc;
  } else if (vt == VT_BOOL) {
    boolVal = sSrc ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    Clear();
    vt = VT_I2;
    iVal = sSrc;
  }
  return *this;
}
// Keeps VT_INT, VT_ERROR and VT_BOOL as well as VT_I4, so assigning to a variant that holds an
// error changes the code and not the type.
_variant_t& _variant_t::operator=(int lSrc) {
  if (vt == VT_I4 || vt == VT_INT) {
    lVal = lSrc;
  } else if (vt == VT_ERROR) {
    scode = lSrc;
  } else if (vt == VT_BOOL) {
    boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    Clear();
    vt = VT_I4;
    lVal = lSrc;
  }
  return *this;
}
// Unlike short and int, a long replaces the old type as well: a VT_BOOL variant becomes VT_I8.
_variant_t& _variant_t::operator=(long v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(long long v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(unsigned long v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(unsigned long long v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(float v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(double dblSrc) {
  // A date stays a date, with the number taken as its day count.
  if (vt == VT_DATE) {
    date = dblSrc;
    return *this;
  }
  return assignNew(*this, dblSrc);
}
_variant_t& _variant_t::operator=(const CY& v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(const _bstr_t& v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(const WCHAR* v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(const char* v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(IDispatch* v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(bool v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(IUnknown* v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(const DECIMAL& v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(BYTE v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(char v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(unsigned short v) { return assignNew(*this, v); }
_variant_t& _variant_t::operator=(unsigned int ulSrc) {
  if (vt == VT_UINT) {
    uintVal = ulSrc;
    return *this;
  }
  return assignNew(*this, ulSrc);
}

bool _variant_t::operator==(const VARIANT* pSrc) const noexcept { return pSrc && *this == *pSrc; }

bool _variant_t::operator==(const VARIANT& v) const noexcept {
  if (this == &v) return true;
  // No conversion is tried: a VT_I2 1 and a VT_I4 1 are unequal.
  if (vt != v.vt) return false;
  switch (vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BOOL: return (boolVal != 0) == (v.boolVal != 0);
    case VT_I1: case VT_UI1: return bVal == v.bVal;
    case VT_I2: case VT_UI2: return iVal == v.iVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return lVal == v.lVal;
    case VT_I8: case VT_UI8: case VT_CY: return llVal == v.llVal;
    case VT_R4: return fltVal == v.fltVal;
    case VT_R8: case VT_DATE: return dblVal == v.dblVal;
    case VT_DECIMAL:
      // Compares the representation, not the amount: 10 with scale 1 and 1 with scale 0 both mean
      // 1 but are unequal here.
      return decVal.scale == v.decVal.scale && decVal.sign == v.decVal.sign && decVal.Hi32 == v.decVal.Hi32 &&
             decVal.Lo64 == v.decVal.Lo64;
    case VT_BSTR: {
      UINT a = SysStringByteLen(bstrVal), b = SysStringByteLen(v.bstrVal);
      // A null string has length 0 and so equals an empty one; the a == 0 test also keeps a null
      // pointer away from memcmp.
      return a == b && (a == 0 || std::memcmp(bstrVal, v.bstrVal, a) == 0);
    }
    case VT_DISPATCH: case VT_UNKNOWN: return punkVal == v.punkVal;
    // Arrays and references compare by pointer, so an array and its copy are unequal even with the
    // same contents.
    default: return byref == v.byref;
  }
}

void _variant_t::Clear() { check(VariantClear(this)); }

void _variant_t::Attach(VARIANT& varSrc) {
  Clear();
  static_cast<VARIANT&>(*this) = varSrc;
  varSrc.vt = VT_EMPTY;
}

// The returned VARIANT owns the value and has no destructor, so the caller must clear it or hand
// it on.
VARIANT _variant_t::Detach() {
  VARIANT v = *this;
  vt = VT_EMPTY;
  return v;
}

// Clearing first means that a function writing through the returned pointer does not overwrite,
// and so leak, an owned string or reference.
VARIANT* _variant_t::GetAddress() {
  Clear();
  return this;
}

void _variant_t::ChangeType(VARTYPE vartype, const _variant_t* pSrc) {
  // A null source means conversion in place, which is skipped when the type already matches. With
  // another source the call is made even for equal types, because the value still has to be
  // copied.
  if (!pSrc) pSrc = this;
  if (pSrc != this || vartype != vt) check(VariantChangeType(this, pSrc, 0, vartype));
}

// A null pSrc ends up as an empty string, since the assignment builds the value through the const
// char* constructor.
void _variant_t::SetString(const char* pSrc) { *this = pSrc; }
