// VariantChangeType(Ex): every scalar goes through one numeric form (integer,
// real, currency or decimal), which then becomes the requested type with the
// platform's rounding (half to even) and range checks.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "platform/com/dispatch.h"
#include "platform/com/safearray.h"
#include "platform/com/varimpl.h"

namespace platform::com {
bool IsValidVartype(VARTYPE vt);
HRESULT Dereference(const VARIANT* src, VARIANT* view);
}  // namespace platform::com

using namespace platform::com::impl;

namespace {

// kind says which of i, r, cy and dec holds the value; the others keep their defaults and must not
// be read.
struct Num {
  enum Kind { Int, Real, Cy, Decimal } kind = Int;
  // 128 bits hold the whole signed and unsigned 64-bit ranges, so one signed comparison can
  // range-check either, and scaling by 10000 cannot overflow.
  __int128 i = 0;
  double r = 0;
  long long cy = 0;
  Dec dec;
  // Lets numToInteger tell True from an ordinary -1, which an unsigned target refuses.
  bool fromBool = false;
  bool single = false;  // a VT_R4, printed with 7 digits
};

bool isIntegerType(VARTYPE t) {
  switch (t) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_INT: case VT_UINT:
    case VT_I8: case VT_UI8:
      return true;
    default:
      return false;
  }
}

// The default branch serves VT_UI8 but would also take a non-integer type, so check isIntegerType
// first.
void rangeOf(VARTYPE t, __int128* lo, __int128* hi) {
  switch (t) {
    case VT_I1: *lo = -128, *hi = 127; break;
    case VT_UI1: *lo = 0, *hi = 255; break;
    case VT_I2: *lo = -32768, *hi = 32767; break;
    case VT_UI2: *lo = 0, *hi = 65535; break;
    case VT_I4: case VT_INT: *lo = INT32_MIN, *hi = INT32_MAX; break;
    case VT_UI4: case VT_UINT: *lo = 0, *hi = UINT32_MAX; break;
    case VT_I8: *lo = INT64_MIN, *hi = INT64_MAX; break;
    default: *lo = 0, *hi = UINT64_MAX; break;
  }
}

const char16_t* kTrue = u"True";
const char16_t* kFalse = u"False";
const char16_t* kLocalTrue = u"真";
const char16_t* kLocalFalse = u"假";

// Folds ASCII letters only; other characters must match exactly.
bool equalsFold(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x -= 32;
    if (y >= u'a' && y <= u'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

std::u16string_view trim(std::u16string_view s) {
  while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
  return s;
}

// A null BSTR reads as empty text. The length comes from the BSTR itself, so embedded null
// characters stay in the view.
std::u16string_view bstrView(BSTR b) { return b ? std::u16string_view(b, SysStringLen(b)) : std::u16string_view(); }

// The numeric form of a scalar source. Texts are parsed; `real` asks for the
// correctly rounded double of a text rather than its exact decimal.
HRESULT toNum(const VARIANT& v, bool real, Num* n) {
  switch (v.vt) {
    case VT_EMPTY: n->i = 0; return S_OK;
    case VT_I1: n->i = v.cVal; return S_OK;
    case VT_UI1: n->i = v.bVal; return S_OK;
    case VT_I2: n->i = v.iVal; return S_OK;
    case VT_UI2: n->i = v.uiVal; return S_OK;
    case VT_I4: n->i = v.lVal; return S_OK;
    case VT_UI4: n->i = v.ulVal; return S_OK;
    case VT_INT: n->i = v.intVal; return S_OK;
    case VT_UINT: n->i = v.uintVal; return S_OK;
    case VT_I8: n->i = v.llVal; return S_OK;
    case VT_UI8: n->i = v.ullVal; return S_OK;
    case VT_BOOL: n->i = v.boolVal ? -1 : 0; n->fromBool = true; return S_OK;
    case VT_R4: n->kind = Num::Real; n->r = v.fltVal; n->single = true; return S_OK;
    case VT_R8: n->kind = Num::Real; n->r = v.dblVal; return S_OK;
    case VT_DATE: n->kind = Num::Real; n->r = v.date; return S_OK;
    case VT_CY: n->kind = Num::Cy; n->cy = v.cyVal.int64; return S_OK;
    case VT_DECIMAL: n->kind = Num::Decimal; n->dec = FromDecimal(v.decVal); return S_OK;
    case VT_BSTR: {
      ParsedNumber p;
      HRESULT hr = ParseNumber(bstrView(v.bstrVal), &p);
      if (FAILED(hr)) return hr;
      // A text with too many digits for a Dec falls back to a double even when the caller wanted
      // the exact decimal, so its low digits may be lost.
      if (real || !p.fitsDec) {
        n->kind = Num::Real;
        n->r = std::strtod(p.ascii.c_str(), nullptr);
        if (!std::isfinite(n->r)) return DISP_E_OVERFLOW;
      } else {
        n->kind = Num::Decimal;
        n->dec = p.dec;
      }
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

double numToDouble(const Num& n) {
  switch (n.kind) {
    case Num::Int: return static_cast<double>(n.i);
    case Num::Real: return n.r;
    case Num::Cy: return static_cast<double>(n.cy) / 10000.0;
    default: return DecToDouble(n.dec);
  }
}

// Rounds to a whole number, checks it against the range of t, and only then writes out, so a
// failure leaves out as it was.
HRESULT numToInteger(const Num& n, VARTYPE t, VARIANT* out) {
  __int128 v = 0;
  switch (n.kind) {
    case Num::Int: v = n.i; break;
    case Num::Real:
      // 1.7e38 lies just below 2^127, the limit of __int128; casting a larger double, a NaN or an
      // infinity would be undefined.
      if (!std::isfinite(n.r) || std::fabs(n.r) >= 1.7e38) return DISP_E_OVERFLOW;
      v = static_cast<__int128>(std::nearbyint(n.r));
      break;
    case Num::Cy: {
      __int128 m = n.cy < 0 ? -static_cast<__int128>(n.cy) : n.cy;
      __int128 q = m / 10000, r = m % 10000;
      // Half to even, done on the magnitude so both signs round alike: 2.5 is 25000, q = 2 and r =
      // 5000, and stays 2; 3.5 has the odd q = 3 and becomes 4.
      if (r > 5000 || (r == 5000 && (q & 1))) ++q;
      v = n.cy < 0 ? -q : q;
      break;
    }
    case Num::Decimal: DecToInteger(n.dec, &v); break;
  }
  __int128 lo, hi;
  rangeOf(t, &lo, &hi);
  // True converts to all bits set in an unsigned type.
  if (n.fromBool && v == -1 && lo == 0) v = hi;
  // For VT_UI1, True has become 255 by now, while a -1 from a VT_I2 is still negative and
  // overflows here.
  if (v < lo || v > hi) return DISP_E_OVERFLOW;
  out->vt = t;
  // Zeroes all eight bytes first, since the narrower stores below would leave the rest undefined.
  out->llVal = 0;
  switch (t) {
    case VT_I1: out->cVal = static_cast<CHAR>(v); break;
    case VT_UI1: out->bVal = static_cast<BYTE>(v); break;
    case VT_I2: out->iVal = static_cast<SHORT>(v); break;
    case VT_UI2: out->uiVal = static_cast<USHORT>(v); break;
    case VT_I4: case VT_INT: out->lVal = static_cast<LONG>(v); break;
    case VT_UI4: case VT_UINT: out->ulVal = static_cast<ULONG>(v); break;
    case VT_I8: out->llVal = static_cast<LONGLONG>(v); break;
    default: out->ullVal = static_cast<ULONGLONG>(v); break;
  }
  return S_OK;
}

HRESULT numToCy(const Num& n, CY* out) {
  __int128 v;
  switch (n.kind) {
    case Num::Int: v = n.i * 10000; break;
    case Num::Real: {
      double s = n.r * 10000.0;
      // A coarse bound, slightly above INT64_MAX, that keeps the cast defined; the exact check
      // follows the switch.
      if (!std::isfinite(s) || std::fabs(s) >= 9.3e18) return DISP_E_OVERFLOW;
      v = static_cast<__int128>(std::nearbyint(s));
      break;
    }
    case Num::Cy: v = n.cy; break;
    default: {
      Dec d = n.dec;
      // Multiplies by 10000 through the scale where possible. 1.23456 (mag 123456, scale 5) gets
      // scale 1, and DecToInteger rounds off the rest. 1.25 (mag 125, scale 2) has too few
      // decimals, so mag grows to 12500 with scale 0.
      if (d.scale >= 4) {
        d.scale -= 4;
      } else {
        for (int k = d.scale; k < 4; ++k) d.mag *= 10;
        d.scale = 0;
      }
      DecToInteger(d, &v);
      break;
    }
  }
  if (v < INT64_MIN || v > INT64_MAX) return DISP_E_OVERFLOW;
  out->int64 = static_cast<LONGLONG>(v);
  return S_OK;
}

HRESULT numToDecimal(const Num& n, DECIMAL* out) {
  switch (n.kind) {
    case Num::Int: {
      bool neg = n.i < 0;
      return ToDecimal(static_cast<u128>(neg ? -n.i : n.i), 0, neg, out);
    }
    case Num::Real: return DoubleToDecimal(n.r, out);
    case Num::Cy: {
      bool neg = n.cy < 0;
      // Widened before negating, because the lowest 64-bit value has no positive counterpart in 64
      // bits.
      u128 m = neg ? static_cast<u128>(-static_cast<__int128>(n.cy)) : static_cast<u128>(n.cy);
      return ToDecimal(m, 4, neg, out);
    }
    default: return ToDecimal(n.dec.mag, n.dec.scale, n.dec.neg, out);
  }
}

std::u16string numToText(const Num& n) {
  switch (n.kind) {
    case Num::Int: {
      char buf[48];
      __int128 v = n.i;
      bool neg = v < 0;
      u128 m = neg ? static_cast<u128>(-v) : static_cast<u128>(v);
      int k = sizeof buf - 1;
      buf[k] = 0;
      // Fills the buffer backwards from the terminator. The loop runs at least once, so zero gives
      // "0"; 48 characters hold the longest 128-bit number with its sign.
      do {
        buf[--k] = static_cast<char>('0' + int(m % 10));
        m /= 10;
      } while (m);
      if (neg) buf[--k] = '-';
      return Ascii(buf + k);
    }
    // A float widened to double carries binary noise past its seventh digit; 15 digits would print
    // it.
    case Num::Real: return FormatDouble(n.r, n.single ? 7 : 15);
    case Num::Cy: {
      bool neg = n.cy < 0;
      Dec d{neg ? static_cast<u128>(-static_cast<__int128>(n.cy)) : static_cast<u128>(n.cy), 4, neg};
      return FormatDec(d);
    }
    default: return FormatDec(n.dec);
  }
}

// vt is set after the allocation succeeds, so a failure does not leave a VT_BSTR without a text.
HRESULT setText(VARIANT* out, std::u16string_view text) {
  out->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!out->bstrVal) return E_OUTOFMEMORY;
  out->vt = VT_BSTR;
  return S_OK;
}

std::u16string boolText(bool value, ULONG flags, bool alphaDefault) {
  // The local words win over VARIANT_ALPHABOOL when both flags are set.
  if (flags & VARIANT_LOCALBOOL) return value ? kLocalTrue : kLocalFalse;
  if ((flags & VARIANT_ALPHABOOL) || alphaDefault) return value ? kTrue : kFalse;
  return value ? u"-1" : u"0";
}

// The value of an object: its default (DISPID_VALUE) property.
HRESULT objectValue(const VARIANT& src, VARIANT* value) {
  IDispatch* disp = nullptr;
  if (src.vt == VT_DISPATCH) {
    disp = src.pdispVal;
    // Matches the reference QueryInterface gives on the other path, so the one Release below
    // serves both.
    if (disp) disp->AddRef();
  } else if (src.punkVal) {
    if (FAILED(src.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp)))) disp = nullptr;
  }
  // value is still uninitialized on this return, so the caller may neither read nor clear it after
  // a failure.
  if (!disp) return DISP_E_TYPEMISMATCH;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VariantInit(value);
  HRESULT hr = disp->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value,
                            nullptr, nullptr);
  disp->Release();
  if (FAILED(hr)) {
    VariantClear(value);
    // An object without a readable default property counts as a type mismatch; other errors from
    // the object reach the caller unchanged.
    return hr == DISP_E_MEMBERNOTFOUND || hr == E_NOTIMPL ? DISP_E_TYPEMISMATCH : hr;
  }
  return S_OK;
}

// Declared early because convertScalar calls back into convert with the value of an object.
HRESULT convert(VARIANT* out, const VARIANT& src, ULONG flags, VARTYPE vt);

// Expects out to be initialized already, as convert does. The order of the tests matters: Empty,
// Null, errors and objects are settled first, so the numeric part at the end sees plain scalars
// and texts.
HRESULT convertScalar(VARIANT* out, const VARIANT& src, ULONG flags, VARTYPE vt) {
  VARTYPE st = src.vt;
  // out is already VT_EMPTY, so any source converts to it, Null and objects included.
  if (vt == VT_EMPTY) return S_OK;
  if (st == VT_NULL) return vt == VT_NULL ? (out->vt = VT_NULL, S_OK) : DISP_E_TYPEMISMATCH;
  if (vt == VT_NULL) {
    if (st == VT_EMPTY) return out->vt = VT_NULL, S_OK;
    return DISP_E_TYPEMISMATCH;
  }
  if (st == VT_ERROR || vt == VT_ERROR) {
    if (st == vt) return out->vt = VT_ERROR, out->scode = src.scode, S_OK;
    return DISP_E_TYPEMISMATCH;
  }
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
    if (st != VT_DISPATCH && st != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    // pdispVal and punkVal share storage and IDispatch derives from IUnknown, so this reads either
    // kind. A null pointer converts to a null pointer of the new type.
    IUnknown* p = src.punkVal;
    out->vt = vt;
    out->punkVal = nullptr;
    if (!p) return S_OK;
    const IID& iid = vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
    // The reference QueryInterface returns passes to out. On failure vt goes back to VT_EMPTY, so
    // no one releases a pointer that was not obtained.
    if (FAILED(p->QueryInterface(iid, reinterpret_cast<void**>(&out->punkVal)))) {
      out->vt = VT_EMPTY;
      return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
  }
  if (st == VT_DISPATCH || st == VT_UNKNOWN) {
    if (flags & VARIANT_NOVALUEPROP) return DISP_E_TYPEMISMATCH;
    VARIANT value;
    HRESULT hr = objectValue(src, &value);
    if (FAILED(hr)) return hr;
    // A default property that yields another object is refused, not followed, which rules out
    // endless chains. The flag passed to convert below keeps the same limit.
    if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) {
      VariantClear(&value);
      return DISP_E_TYPEMISMATCH;
    }
    hr = convert(out, value, flags | VARIANT_NOVALUEPROP, vt);
    // value belongs to this function and is cleared whether or not the conversion worked; out
    // holds its own copy.
    VariantClear(&value);
    return hr;
  }

  if (vt == VT_BSTR) {
    std::u16string text;
    if (st == VT_EMPTY) return setText(out, u"");
    if (st == VT_BOOL) return setText(out, boolText(src.boolVal != 0, flags, false));
    // Dates are formatted apart, since toNum would turn them into a plain day count: 2.5 must read
    // "1900-1-1 12:00:00", not "2.5".
    if (st == VT_DATE) {
      HRESULT hr = FormatDate(src.date, flags & (VAR_DATEVALUEONLY | VAR_TIMEVALUEONLY), &text);
      if (FAILED(hr)) return hr;
      return setText(out, text);
    }
    Num n;
    HRESULT hr = toNum(src, false, &n);
    if (FAILED(hr)) return hr;
    return setText(out, numToText(n));
  }
  if (vt == VT_BOOL) {
    // The words are tried first; a text that matches none must parse as a number, so "2" gives
    // True, "0" False, and "yes" is an error from ParseNumber.
    if (st == VT_BSTR) {
      std::u16string_view s = trim(bstrView(src.bstrVal));
      if (equalsFold(s, kTrue) || s == kLocalTrue) return out->vt = VT_BOOL, out->boolVal = VARIANT_TRUE, S_OK;
      if (equalsFold(s, kFalse) || s == kLocalFalse) return out->vt = VT_BOOL, out->boolVal = VARIANT_FALSE, S_OK;
    }
    Num n;
    HRESULT hr = toNum(src, true, &n);
    if (FAILED(hr)) return hr;
    out->vt = VT_BOOL;
    out->boolVal = numToDouble(n) != 0 || (n.kind == Num::Int && n.i != 0) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  if (vt == VT_DATE) {
    if (st == VT_BSTR) {
      DATE d;
      HRESULT hr = ParseDate(bstrView(src.bstrVal), &d);
      if (FAILED(hr)) return hr;
      return out->vt = VT_DATE, out->date = d, S_OK;
    }
    Num n;
    HRESULT hr = toNum(src, true, &n);
    if (FAILED(hr)) return hr;
    double d = numToDouble(n);
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(d >= kMinDate && d < kMaxDate + 1e-8)) return DISP_E_OVERFLOW;
    return out->vt = VT_DATE, out->date = d, S_OK;
  }
  // Only real targets ask for the double of a text. For currency, decimal and integers "0.1" stays
  // an exact decimal when it fits, and picks up no binary error.
  bool real = vt == VT_R4 || vt == VT_R8;
  Num n;
  HRESULT hr = toNum(src, real, &n);
  if (FAILED(hr)) return hr;
  if (isIntegerType(vt)) return numToInteger(n, vt, out);
  switch (vt) {
    case VT_R8:
      out->vt = VT_R8;
      out->dblVal = numToDouble(n);
      return S_OK;
    case VT_R4: {
      double d = numToDouble(n);
      // Only finite values can overflow here; an infinity or NaN in the source passes through to
      // the float.
      if (std::fabs(d) > FLT_MAX && std::isfinite(d)) return DISP_E_OVERFLOW;
      out->vt = VT_R4;
      out->fltVal = static_cast<float>(d);
      return S_OK;
    }
    case VT_CY:
      hr = numToCy(n, &out->cyVal);
      if (SUCCEEDED(hr)) out->vt = VT_CY;
      return hr;
    case VT_DECIMAL: {
      DECIMAL d;
      hr = numToDecimal(n, &d);
      if (FAILED(hr)) return hr;
      out->decVal = d;  // overlays vt: set it after
      out->vt = VT_DECIMAL;
      return S_OK;
    }
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

// Initializes out before anything can fail. Equal types are copied, arrays included; other array
// pairs fail except bytes and text; everything else goes to convertScalar.
HRESULT convert(VARIANT* out, const VARIANT& src, ULONG flags, VARTYPE vt) {
  VariantInit(out);
  if (src.vt == vt) return VariantCopy(out, &src);
  if ((vt & VT_ARRAY) || (src.vt & VT_ARRAY)) {
    // Byte arrays and texts convert into each other byte for byte.
    if (vt == (VT_ARRAY | VT_UI1) && src.vt == VT_BSTR) {
      // Counts bytes, not characters, so a BSTR of odd byte length survives. A null text has
      // length 0 and gives an empty array, and memcpy is skipped.
      UINT n = SysStringByteLen(src.bstrVal);
      SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, n);
      if (!sa) return E_OUTOFMEMORY;
      if (n) std::memcpy(sa->pvData, src.bstrVal, n);
      out->vt = vt;
      out->parray = sa;
      return S_OK;
    }
    // Only one-dimensional arrays qualify, because the length is taken from the first bound alone.
    if (vt == VT_BSTR && src.vt == (VT_ARRAY | VT_UI1) && src.parray && SafeArrayGetDim(src.parray) == 1) {
      ULONG n = src.parray->rgsabound[0].cElements;
      out->bstrVal = SysAllocStringByteLen(static_cast<LPCSTR>(src.parray->pvData), n);
      if (!out->bstrVal) return E_OUTOFMEMORY;
      out->vt = VT_BSTR;
      return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
  }
  return convertScalar(out, src, flags, vt);
}

}  // namespace

// Converts a dereferenced view of the source into a local result and replaces the destination
// last, so a failed conversion leaves the destination unchanged.
HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID, USHORT wFlags, VARTYPE vt) {
  if (!pvargDest || !pvarSrc) return E_INVALIDARG;
  // A by-reference source is followed by Dereference, but a by-reference target is refused, as
  // there is no storage for it to point to.
  if (!platform::com::IsValidVartype(pvarSrc->vt) || !platform::com::IsValidVartype(vt) || (vt & VT_BYREF))
    return DISP_E_BADVARTYPE;
  // Not cleared on any path, so it has to borrow the contents of the source, not own them.
  VARIANT view;
  HRESULT hr = platform::com::Dereference(pvarSrc, &view);
  if (FAILED(hr)) return hr;
  VARIANT result;
  hr = convert(&result, view, wFlags, vt);
  if (FAILED(hr)) return hr;
  // The destination may be the source itself: clear only after converting.
  hr = VariantClear(pvargDest);
  if (FAILED(hr)) {
    // The destination could not be released, so the finished result is freed here. On success it
    // is moved by plain assignment and must not be cleared.
    VariantClear(&result);
    return hr;
  }
  *pvargDest = result;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags, VARTYPE vt) {
  return VariantChangeTypeEx(pvargDest, pvarSrc, LOCALE_USER_DEFAULT, wFlags, vt);
}
