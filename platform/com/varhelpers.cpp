// The VarXxxFromYyy helpers: each wraps its value in a VARIANT and converts
// it with the common rules.
#include <cmath>

#include "platform/com/varimpl.h"

// Expands to a captureless lambda that reads one member of the value union. It must be paired with
// the matching VARTYPE, such as VT_I4 with FIELD(lVal); a wrong pair would read the wrong bytes
// without an error.
#define FIELD(m) [](const VARIANT& v) { return v.m; }

namespace {

// Builds a VARIANT from a scalar: set stores the value, then the tag is written. The setters
// passed in store plain values, so the result owns nothing and needs no clearing.
template <class Set>
VARIANT make(VARTYPE vt, Set set) {
  VARIANT v;
  VariantInit(&v);
  set(v);
  v.vt = vt;
  return v;
}

// Hands the converted string over to the caller, who must free it with SysFreeString; clearing r
// here would free that same string. A failed conversion sets *out to null.
HRESULT toBstr(const VARIANT& src, ULONG flags, BSTR* out) {
  if (!out) return E_INVALIDARG;
  VARIANT r;
  VariantInit(&r);
  // The cast keeps the low 16 bits of flags, so LOCALE_NOUSEROVERRIDE (0x80000000) is dropped. The
  // locale is fixed, and the LCID given to the public helpers plays no part.
  HRESULT hr = VariantChangeTypeEx(&r, &src, LOCALE_USER_DEFAULT, static_cast<USHORT>(flags), VT_BSTR);
  *out = SUCCEEDED(hr) ? r.bstrVal : nullptr;
  return hr;
}

// Converts src to vt and hands over the value field.
HRESULT to(const VARIANT& src, ULONG flags, VARTYPE vt, VARIANT* r) {
  VariantInit(r);
  return VariantChangeTypeEx(r, &src, LOCALE_USER_DEFAULT, static_cast<USHORT>(flags), vt);
}

VARIANT str(LPCOLESTR s) {
  // A view only: the text is not owned, so it must not be cleared.
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = const_cast<BSTR>(s);
  return v;
}

// Text arguments of the helpers need not be real BSTRs, so they are copied
// into one before the length-aware conversion looks at them.
template <class Out, class Get>
HRESULT fromStr(LPCOLESTR s, ULONG flags, VARTYPE vt, Out* out, Get field) {
  if (!s || !out) return E_INVALIDARG;
  BSTR b = SysAllocString(s);
  if (!b) return E_OUTOFMEMORY;
  VARIANT src = str(b);
  VARIANT r;
  HRESULT hr = to(src, flags, vt, &r);
  // The copy is released whether or not the conversion worked. r stays readable because the types
  // requested through fromStr are plain values with no link to the source text.
  SysFreeString(b);
  if (SUCCEEDED(hr)) *out = field(r);
  return hr;
}

}  // namespace

HRESULT VarBstrFromI2(SHORT v, LCID, ULONG f, BSTR* o) { return toBstr(make(VT_I2, [&](VARIANT& x) { x.iVal = v; }), f, o); }
HRESULT VarBstrFromI4(LONG v, LCID, ULONG f, BSTR* o) { return toBstr(make(VT_I4, [&](VARIANT& x) { x.lVal = v; }), f, o); }
HRESULT VarBstrFromI8(LONGLONG v, LCID, ULONG f, BSTR* o) {
  return toBstr(make(VT_I8, [&](VARIANT& x) { x.llVal = v; }), f, o);
}
HRESULT VarBstrFromUI1(BYTE v, LCID, ULONG f, BSTR* o) { return toBstr(make(VT_UI1, [&](VARIANT& x) { x.bVal = v; }), f, o); }
HRESULT VarBstrFromUI4(ULONG v, LCID, ULONG f, BSTR* o) {
  return toBstr(make(VT_UI4, [&](VARIANT& x) { x.ulVal = v; }), f, o);
}
HRESULT VarBstrFromR4(FLOAT v, LCID, ULONG f, BSTR* o) { return toBstr(make(VT_R4, [&](VARIANT& x) { x.fltVal = v; }), f, o); }
HRESULT VarBstrFromR8(DOUBLE v, LCID, ULONG f, BSTR* o) { return toBstr(make(VT_R8, [&](VARIANT& x) { x.dblVal = v; }), f, o); }
HRESULT VarBstrFromCy(CY v, LCID, ULONG f, BSTR* o) { return toBstr(make(VT_CY, [&](VARIANT& x) { x.cyVal = v; }), f, o); }
HRESULT VarBstrFromDate(DATE v, LCID, ULONG f, BSTR* o) {
  return toBstr(make(VT_DATE, [&](VARIANT& x) { x.date = v; }), f, o);
}
// The helper always answers words ("True"/"False", or the local ones).
HRESULT VarBstrFromBool(VARIANT_BOOL v, LCID, ULONG f, BSTR* o) {
  return toBstr(make(VT_BOOL, [&](VARIANT& x) { x.boolVal = v; }), f | VARIANT_ALPHABOOL, o);
}
HRESULT VarBstrFromDec(const DECIMAL* d, LCID, ULONG f, BSTR* o) {
  if (!d) return E_INVALIDARG;
  VARIANT v;
  // decVal covers the whole VARIANT, including vt, so the tag must be written after it. In the
  // other order the DECIMAL's wReserved would replace VT_DECIMAL.
  v.decVal = *d;
  v.vt = VT_DECIMAL;
  return toBstr(v, f, o);
}

HRESULT VarI2FromStr(LPCOLESTR s, LCID, ULONG f, SHORT* o) { return fromStr(s, f, VT_I2, o, FIELD(iVal)); }
HRESULT VarI4FromStr(LPCOLESTR s, LCID, ULONG f, LONG* o) { return fromStr(s, f, VT_I4, o, FIELD(lVal)); }
HRESULT VarI8FromStr(LPCOLESTR s, LCID, ULONG f, LONGLONG* o) { return fromStr(s, f, VT_I8, o, FIELD(llVal)); }
HRESULT VarUI1FromStr(LPCOLESTR s, LCID, ULONG f, BYTE* o) { return fromStr(s, f, VT_UI1, o, FIELD(bVal)); }
HRESULT VarUI4FromStr(LPCOLESTR s, LCID, ULONG f, ULONG* o) { return fromStr(s, f, VT_UI4, o, FIELD(ulVal)); }
HRESULT VarR4FromStr(LPCOLESTR s, LCID, ULONG f, FLOAT* o) { return fromStr(s, f, VT_R4, o, FIELD(fltVal)); }
HRESULT VarR8FromStr(LPCOLESTR s, LCID, ULONG f, DOUBLE* o) { return fromStr(s, f, VT_R8, o, FIELD(dblVal)); }
HRESULT VarCyFromStr(LPCOLESTR s, LCID, ULONG f, CY* o) { return fromStr(s, f, VT_CY, o, FIELD(cyVal)); }
HRESULT VarDateFromStr(LPCOLESTR s, LCID, ULONG f, DATE* o) { return fromStr(s, f, VT_DATE, o, FIELD(date)); }
HRESULT VarBoolFromStr(LPCOLESTR s, LCID, ULONG f, VARIANT_BOOL* o) {
  return fromStr(s, f, VT_BOOL, o, FIELD(boolVal));
}
HRESULT VarDecFromStr(LPCOLESTR s, LCID, ULONG f, DECIMAL* o) {
  if (!s || !o) return E_INVALIDARG;
  BSTR b = SysAllocString(s);
  if (!b) return E_OUTOFMEMORY;
  VARIANT src = str(b);
  VARIANT r;
  HRESULT hr = to(src, f, VT_DECIMAL, &r);
  SysFreeString(b);
  if (SUCCEEDED(hr)) {
    *o = r.decVal;
    // wReserved shares its bytes with vt, so the copied DECIMAL arrives with 14 (VT_DECIMAL)
    // there. Zeroing it keeps the tag out of the caller's value.
    o->wReserved = 0;
  }
  return hr;
}

namespace {
// Counterpart of fromStr for sources that are not text: there is no copy to free, and the
// conversion runs with flags 0. *o is written only on success.
template <class Out, class Get>
HRESULT conv(const VARIANT& src, VARTYPE vt, Out* o, Get field) {
  if (!o) return E_INVALIDARG;
  VARIANT r;
  HRESULT hr = to(src, 0, vt, &r);
  if (SUCCEEDED(hr)) *o = field(r);
  return hr;
}
// Dereferences d unchecked, so both callers test it for null first.
VARIANT dec(const DECIMAL* d) {
  VARIANT v;
  v.decVal = *d;
  v.vt = VT_DECIMAL;
  return v;
}
}  // namespace

HRESULT VarR8FromDec(const DECIMAL* d, DOUBLE* o) { return d ? conv(dec(d), VT_R8, o, FIELD(dblVal)) : E_INVALIDARG; }
HRESULT VarI4FromDec(const DECIMAL* d, LONG* o) { return d ? conv(dec(d), VT_I4, o, FIELD(lVal)) : E_INVALIDARG; }
HRESULT VarDecFromR8(DOUBLE v, DECIMAL* o) {
  if (!o) return E_INVALIDARG;
  return platform::com::impl::DoubleToDecimal(v, o);
}
HRESULT VarDecFromI4(LONG v, DECIMAL* o) {
  if (!o) return E_INVALIDARG;
  // ToDecimal takes a magnitude and a separate sign, so -5 goes in as 5 with the sign set.
  // Widening before the minus lets -2147483648 become 2147483648, which a 32-bit LONG cannot hold.
  return platform::com::impl::ToDecimal(static_cast<platform::com::impl::u128>(v < 0 ? -(long long)v : v), 0, v < 0, o);
}
HRESULT VarDecFromI8(LONGLONG v, DECIMAL* o) {
  if (!o) return E_INVALIDARG;
  bool neg = v < 0;
  // The 128-bit type is needed for the lowest LONGLONG: negating -9223372036854775808 overflows 64
  // bits but fits here.
  __int128 m = neg ? -static_cast<__int128>(v) : v;
  return platform::com::impl::ToDecimal(static_cast<platform::com::impl::u128>(m), 0, neg, o);
}
HRESULT VarR8FromCy(CY v, DOUBLE* o) { return conv(make(VT_CY, [&](VARIANT& x) { x.cyVal = v; }), VT_R8, o, FIELD(dblVal)); }
HRESULT VarCyFromR8(DOUBLE v, CY* o) { return conv(make(VT_R8, [&](VARIANT& x) { x.dblVal = v; }), VT_CY, o, FIELD(cyVal)); }
HRESULT VarI4FromR8(DOUBLE v, LONG* o) { return conv(make(VT_R8, [&](VARIANT& x) { x.dblVal = v; }), VT_I4, o, FIELD(lVal)); }
HRESULT VarI2FromR8(DOUBLE v, SHORT* o) { return conv(make(VT_R8, [&](VARIANT& x) { x.dblVal = v; }), VT_I2, o, FIELD(iVal)); }
HRESULT VarR8FromI4(LONG v, DOUBLE* o) {
  if (!o) return E_INVALIDARG;
  *o = v;
  return S_OK;
}
HRESULT VarDateFromR8(DOUBLE v, DATE* o) {
  return conv(make(VT_R8, [&](VARIANT& x) { x.dblVal = v; }), VT_DATE, o, FIELD(date));
}
HRESULT VarR8FromDate(DATE v, DOUBLE* o) {
  if (!o) return E_INVALIDARG;
  *o = v;
  return S_OK;
}
// Every nonzero input becomes -1, so 2 gives VARIANT_TRUE and not a 2 that would compare unequal
// to it.
HRESULT VarBoolFromI4(LONG v, VARIANT_BOOL* o) {
  if (!o) return E_INVALIDARG;
  *o = v ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
// The sign survives the widening: VARIANT_TRUE arrives as -1, not 1.
HRESULT VarI4FromBool(VARIANT_BOOL v, LONG* o) {
  if (!o) return E_INVALIDARG;
  *o = v;
  return S_OK;
}
HRESULT VarR8Round(DOUBLE v, int cDecimals, DOUBLE* o) {
  if (!o || cDecimals < 0) return E_INVALIDARG;
  // Scales, rounds to a whole number and scales back. nearbyint follows the current rounding mode,
  // by default ties to even: 0.125 with 2 decimals becomes 12.5, then 12, then 0.12.
  double scale = std::pow(10.0, cDecimals);
  *o = std::nearbyint(v * scale) / scale;
  return S_OK;
}
