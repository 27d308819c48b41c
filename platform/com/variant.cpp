/*
 * Manages the life cycle of a VARIANT: marking it empty, releasing what it owns, and copying it
 * with or without following references. The tag decides ownership: strings, arrays and interface
 * pointers belong to the variant, while a VT_BYREF value belongs to someone else, so VariantClear
 * does not free it and VariantCopy copies just the pointer. VariantCopyInd has Dereference build a
 * borrowed view of the target and then lets VariantCopy turn that view into an owned value.
 */
#include "platform/com/variant.h"

#include <cstring>

#include "platform/com/dispatch.h"
#include "platform/com/safearray.h"

namespace {

bool validScalar(VARTYPE t) {
  switch (t) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE:
    case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_VARIANT: case VT_UNKNOWN:
    case VT_DECIMAL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT:
    case VT_UINT: case VT_RECORD:
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace platform::com {
bool IsValidVartype(VARTYPE vt) {
  if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) return false;
  VARTYPE base = vt & VT_TYPEMASK;
  if (!validScalar(base)) return false;
  // A variant directly holding a variant is invalid; VT_VARIANT is accepted only together with
  // VT_ARRAY or VT_BYREF.
  if ((vt & (VT_ARRAY | VT_BYREF)) == 0 && base == VT_VARIANT) return false;
  if ((vt & VT_ARRAY) && (base == VT_EMPTY || base == VT_NULL)) return false;
  return true;
}
}  // namespace platform::com

// Releases nothing and leaves the value union as it was, so it suits fresh memory; on a variant
// that owns something it would leak.
void VariantInit(VARIANTARG* pvarg) {
  if (!pvarg) return;
  pvarg->vt = VT_EMPTY;
  pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  VARTYPE vt = pvarg->vt;
  if (!platform::com::IsValidVartype(vt)) return DISP_E_BADVARTYPE;
  if (!(vt & VT_BYREF)) {
    if (vt & VT_ARRAY) {
      if (pvarg->parray) {
        HRESULT hr = SafeArrayDestroy(pvarg->parray);
        // A failed destroy returns before the tag is reset, so the variant still refers to its
        // array.
        if (FAILED(hr)) return hr;
      }
    } else {
      switch (vt) {
        case VT_BSTR:
          SysFreeString(pvarg->bstrVal);
          break;
        case VT_DISPATCH:
          if (pvarg->pdispVal) pvarg->pdispVal->Release();
          break;
        case VT_UNKNOWN:
          if (pvarg->punkVal) pvarg->punkVal->Release();
          break;
        default:
          break;
      }
    }
  }
  pvarg->vt = VT_EMPTY;
  pvarg->llVal = 0;
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dst, const VARIANTARG* src) {
  if (!dst || !src) return E_INVALIDARG;
  // Without this exit, clearing dst would destroy the source before it was copied.
  if (dst == src) return S_OK;
  if (!platform::com::IsValidVartype(src->vt)) return DISP_E_BADVARTYPE;
  HRESULT hr = VariantClear(dst);
  if (FAILED(hr)) return hr;
  // The bitwise copy is enough for plain values and references; the branches below duplicate or
  // retain owned ones. dst is filled only at the end, so a failed duplication leaves it empty, its
  // old value already gone.
  VARIANT tmp = *src;
  VARTYPE vt = src->vt;
  if (!(vt & VT_BYREF)) {
    if (vt & VT_ARRAY) {
      tmp.parray = nullptr;
      if (src->parray) {
        hr = SafeArrayCopy(src->parray, &tmp.parray);
        if (FAILED(hr)) return hr;
      }
    } else if (vt == VT_BSTR) {
      if (src->bstrVal) {
        // Copying by byte length keeps embedded null characters and an odd trailing byte.
        tmp.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src->bstrVal), SysStringByteLen(src->bstrVal));
        if (!tmp.bstrVal) return E_OUTOFMEMORY;
      }
    } else if (vt == VT_DISPATCH) {
      if (tmp.pdispVal) tmp.pdispVal->AddRef();
    } else if (vt == VT_UNKNOWN) {
      if (tmp.punkVal) tmp.punkVal->AddRef();
    }
  }
  *dst = tmp;
  return S_OK;
}

namespace platform::com {
// A non-owning view of what a VT_BYREF variant points at.
HRESULT Dereference(const VARIANT* src, VARIANT* view) {
  *view = VARIANT{};
  VARTYPE vt = src->vt;
  if (!(vt & VT_BYREF)) {
    *view = *src;
    return S_OK;
  }
  if (!src->byref) return E_INVALIDARG;
  VARTYPE base = vt & ~VT_BYREF;
  if (base == VT_VARIANT) {
    const VARIANT* inner = src->pvarVal;
    // Stops chains: the inner variant may be a plain value or a reference to one, so the recursion
    // goes at most one level deep.
    if (inner->vt == (VT_BYREF | VT_VARIANT)) return E_INVALIDARG;
    return Dereference(inner, view);
  }
  view->vt = base;
  if (base & VT_ARRAY) {
    view->parray = *src->pparray;
    return S_OK;
  }
  switch (base) {
    // Assigning decVal overwrites vt with the source's wReserved, so the tag is set again.
    case VT_DECIMAL: view->decVal = *src->pdecVal; view->vt = VT_DECIMAL; break;
    case VT_I1: case VT_UI1: view->bVal = *src->pbVal; break;
    case VT_I2: case VT_UI2: case VT_BOOL: view->iVal = *src->piVal; break;
    // Types of equal width share a branch because only bits are moved: a VT_R4 travels through
    // lVal unchanged.
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: case VT_R4: view->lVal = *src->plVal; break;
    case VT_I8: case VT_UI8: case VT_R8: case VT_DATE: case VT_CY: view->llVal = *src->pllVal; break;
    case VT_BSTR: view->bstrVal = *src->pbstrVal; break;
    case VT_DISPATCH: view->pdispVal = *src->ppdispVal; break;
    case VT_UNKNOWN: view->punkVal = *src->ppunkVal; break;
    default: return DISP_E_BADVARTYPE;
  }
  return S_OK;
}
}  // namespace platform::com

HRESULT VariantCopyInd(VARIANT* dst, const VARIANTARG* src) {
  if (!dst || !src) return E_INVALIDARG;
  if (!platform::com::IsValidVartype(src->vt)) return DISP_E_BADVARTYPE;
  if (dst == src && !(src->vt & VT_BYREF)) return S_OK;
  VARIANT view;
  HRESULT hr = platform::com::Dereference(src, &view);
  if (FAILED(hr)) return hr;
  if (dst == src) {
    // In place: copy out first, then replace.
    VARIANT tmp;
    VariantInit(&tmp);
    // The view is borrowed, so this makes the owned duplicate. dst can then be overwritten without
    // clearing, because a VT_BYREF variant owns nothing.
    hr = VariantCopy(&tmp, &view);
    if (FAILED(hr)) return hr;
    *dst = tmp;
    return S_OK;
  }
  return VariantCopy(dst, &view);
}
